/*
 * Lays out the compressor's window and ties each knob and button to a parameter through an
 * attachment. Each band gets a column of five knobs, a meter reading the processor's published
 * gain reduction and a solo button. Three crossover knobs and the lock button sit above the
 * columns. With lock on, dragging a knob in one band moves the same knob in every other band by
 * the same change. That change is measured from per-band last values the processor keeps, and a
 * double-click reset is copied to the other bands. Crossover knobs are held inside limits the
 * engine publishes.
 */
#include "MultiBandCompAudioProcessorEditor.h"
#include "MultiBandCompAudioProcessor.h"
#include "DisplayErrors.h"
#include "ParameterIds.h"

#include <algorithm>
#include <utility>

namespace
{
    constexpr int editorWidth = 730;
    constexpr int editorHeight = 480;

    // Left to right: the lowest, middle and highest crossover.
    constexpr const char* crossoverIds[] { ParameterIds::crossoverLow,
                                           ParameterIds::crossoverMid,
                                           ParameterIds::crossoverHigh };

    // The five per-band knobs and their column.
    constexpr int firstColumnX = 60;
    // Band b's column starts at 60 + 170·b pixels, so band 1's threshold knob sits at x 230.
    constexpr int columnSpacing = 170;
    constexpr int thresholdKnobY = 170;
    constexpr int thresholdKnobWidth = 62;
    constexpr int thresholdKnobHeight = 75;
    constexpr int smallKnobWidth = 50;
    constexpr int smallKnobHeight = 70;
    constexpr int knobGap = 10;

    constexpr int crossoverKnobY = 60;
    constexpr int crossoverKnobWidth = 62;
    constexpr int crossoverKnobHeight = 80;

    constexpr int buttonWidth = 50;

    // Each make (index) returns a prvalue, so C++17's guaranteed copy elision builds every array
    // element in place, neither copied nor moved.
    template <typename Widget, typename Make, std::size_t... index>
    std::array<Widget, sizeof... (index)> makeEach (Make make, std::index_sequence<index...>)
    {
        return { make ((int) index)... };
    }

    // An array of widgets that cannot be copied, each built in place by make (index).
    template <typename Widget, std::size_t count, typename Make>
    std::array<Widget, count> makeWidgets (Make make)
    {
        return makeEach<Widget> (make, std::make_index_sequence<count>());
    }

    template <std::size_t count>
    std::array<SmallKnob, count> makeKnobs (const char* name, const char* unit)
    {
        return makeWidgets<SmallKnob, count> ([=] (int) { return SmallKnob { name, unit }; });
    }
}

MultiBandCompAudioProcessorEditor::MultiBandCompAudioProcessorEditor (MultiBandCompAudioProcessor& p,
                                                                      juce::AudioProcessorValueTreeState& vts)
    : juce::AudioProcessorEditor (p),
      audioProcessor (p),
      valueTreeState (vts),
      logo ("KST"),
      bandLabels (makeWidgets<MultiLabel, numBands> ([] (int b) { return MultiLabel { "Band " + juce::String (b + 1) }; })),
      meters (makeWidgets<GainReductionMeter, numBands> ([&p] (int b)
      {
          // The meter is given the band's left-channel value and reads the right one as the next
          // element of the same inner array.
          return GainReductionMeter { &p.gainReductionDb[(size_t) b][0] };
      })),
      crossoverKnobs (makeKnobs<numCrossovers> ("Cross", "Hz")),
      thresholdKnobs (makeKnobs<numBands> ("Threshold", "dB")),
      attackKnobs (makeKnobs<numBands> ("Attack", "ms")),
      releaseKnobs (makeKnobs<numBands> ("Release", "ms")),
      gainKnobs (makeKnobs<numBands> ("Gain", "dB")),
      ratioKnobs (makeKnobs<numBands> ("Ratio", "")),
      soloLabel ("Solo"),
      soloButtons (makeWidgets<SmallButton, numBands> ([] (int) { return SmallButton { juce::String() }; })),
      lockButton ("Lock"),
      lastThreshold (&p.lastThreshold[0]),
      lastRatio (&p.lastRatio[0]),
      lastAttack (&p.lastAttack[0]),
      lastRelease (&p.lastRelease[0]),
      lastMakeUp (&p.lastMakeUp[0])
{
    DisplayErrors::keepOnJuceDisplay();

    addAndMakeVisible (bgImage);
    addAndMakeVisible (logo);
    addAndMakeVisible (soloLabel);

    for (int j = 0; j < numCrossovers; ++j)
    {
        addAndMakeVisible (crossoverKnobs[(size_t) j]);
        addAndMakeVisible (crossoverLabels[(size_t) j]);
        // On a crossover knob, bandIndex is its position from low to high, which
        // clampCrossoverKnob uses to pick the limits it obeys.
        crossoverKnobs[(size_t) j].bandIndex = j;
    }

    for (size_t j = 0; j < numCrossovers; ++j)
        crossoverAttachments[j] = std::make_unique<SliderAttachment> (valueTreeState, crossoverIds[j], crossoverKnobs[j]);

    // The labels are set by hand here because the callback that keeps them current is installed
    // only at the end of the constructor.
    for (size_t j = 0; j < numCrossovers; ++j)
        crossoverLabels[j].setFrequency (crossoverKnobs[j].getValue());

    for (int b = 0; b < numBands; ++b)
    {
        const auto i = (size_t) b;
        const auto id = [b] (const char* stem) { return ParameterIds::forBand (stem, b); };

        for (auto* child : std::initializer_list<juce::Component*> { &bandLabels[i], &meters[i], &ratioKnobs[i],
                                                                    &thresholdKnobs[i], &attackKnobs[i], &releaseKnobs[i],
                                                                    &gainKnobs[i], &soloButtons[i] })
            addAndMakeVisible (child);

        thresholdAttachments[i] = std::make_unique<SliderAttachment> (valueTreeState, id (ParameterIds::threshold), thresholdKnobs[i]);
        ratioAttachments[i] = std::make_unique<SliderAttachment> (valueTreeState, id (ParameterIds::ratio), ratioKnobs[i]);
        attackAttachments[i] = std::make_unique<SliderAttachment> (valueTreeState, id (ParameterIds::attack), attackKnobs[i]);
        releaseAttachments[i] = std::make_unique<SliderAttachment> (valueTreeState, id (ParameterIds::release), releaseKnobs[i]);
        makeUpAttachments[i] = std::make_unique<SliderAttachment> (valueTreeState, id (ParameterIds::makeUp), gainKnobs[i]);
        soloAttachments[i] = std::make_unique<ButtonAttachment> (valueTreeState, id (ParameterIds::solo), soloButtons[i]);

        // Tells the lock callbacks which band's column a knob belongs to and which last value to
        // use.
        for (auto* knob : { &thresholdKnobs[i], &ratioKnobs[i], &attackKnobs[i], &releaseKnobs[i], &gainKnobs[i] })
            knob->bandIndex = b;
    }

    addAndMakeVisible (lockButton);
    lockAttachment = std::make_unique<ButtonAttachment> (valueTreeState, ParameterIds::lock, lockButton);

    // The lock mode measures every drag from these values, so they must match the knobs before
    // the first callback can run, whatever an earlier window left in them.
    for (size_t b = 0; b < numBands; ++b)
    {
        lastThreshold[b] = (float) thresholdKnobs[b].getValue();
        lastRatio[b] = (float) ratioKnobs[b].getValue();
        lastAttack[b] = (float) attackKnobs[b].getValue();
        lastRelease[b] = (float) releaseKnobs[b].getValue();
        lastMakeUp[b] = (float) gainKnobs[b].getValue();
    }

    // Installed only after the attachments have put the parameter values into the knobs, so that
    // loading fires none of the lock logic.
    installRowCallbacks (thresholdKnobs, &MultiBandCompAudioProcessorEditor::thresholdKnobChanged);
    installRowCallbacks (ratioKnobs, &MultiBandCompAudioProcessorEditor::ratioKnobChanged);
    installRowCallbacks (attackKnobs, &MultiBandCompAudioProcessorEditor::attackKnobChanged);
    installRowCallbacks (releaseKnobs, &MultiBandCompAudioProcessorEditor::releaseKnobChanged);
    installRowCallbacks (gainKnobs, &MultiBandCompAudioProcessorEditor::gainKnobChanged);

    // The captured reference points into a member array, so it stays valid as long as the editor
    // and its knobs do.
    for (auto& knob : crossoverKnobs)
        knob.onValueChange = [this, &knob] { clampCrossoverKnob (knob); };

    setSize (editorWidth, editorHeight);
}

MultiBandCompAudioProcessorEditor::~MultiBandCompAudioProcessorEditor() = default;

void MultiBandCompAudioProcessorEditor::paint (juce::Graphics&)
{
}

void MultiBandCompAudioProcessorEditor::resized()
{
    bgImage.setBounds (0, 0, getWidth(), getHeight());
    logo.setBounds (590, 36, 100, 100);

    for (size_t b = 0; b < numBands; ++b)
    {
        const int x = firstColumnX + columnSpacing * (int) b;

        thresholdKnobs[b].setBounds (x, thresholdKnobY, thresholdKnobWidth, thresholdKnobHeight);
        const auto threshold = thresholdKnobs[b].getBounds();

        attackKnobs[b].setBounds (threshold.getX() - 25, threshold.getBottom() + knobGap, smallKnobWidth, smallKnobHeight);
        const auto attack = attackKnobs[b].getBounds();

        releaseKnobs[b].setBounds (attack.getRight() + knobGap, attack.getY(), smallKnobWidth, smallKnobHeight);
        ratioKnobs[b].setBounds (attack.getX(), attack.getBottom() + knobGap, smallKnobWidth, smallKnobHeight);
        gainKnobs[b].setBounds (attack.getRight() + knobGap, attack.getBottom() + knobGap, smallKnobWidth, smallKnobHeight);
        const auto gain = gainKnobs[b].getBounds();

        // The meter's size follows its own bar areas: 20 pixels past the right bar's edge and 28
        // below the left bar.
        meters[b].setBounds (threshold.getRight() + 30, threshold.getY() - 20,
                             meters[b].rightBarArea.getRight() + 20, meters[b].leftBarArea.getBottom() + 28);
        bandLabels[b].setBounds (threshold.getX() - 30, threshold.getY() - 30, 160, 15);
        soloButtons[b].setBounds (gain.getX() - 5, gain.getBottom() + 30, buttonWidth, 50);
    }

    for (size_t j = 0; j < numCrossovers; ++j)
    {
        // Each crossover knob sits over the gap before band j + 1's column; for j = 0 the ratio
        // knob is at 205, so the crossover knob starts at 162. The index j + 1 needs one more band
        // than there are crossovers.
        crossoverKnobs[j].setBounds (ratioKnobs[j + 1].getX() - 43, crossoverKnobY, crossoverKnobWidth, crossoverKnobHeight);
        const auto knob = crossoverKnobs[j].getBounds();
        crossoverLabels[j].setBounds (knob.getX() - 4, knob.getY() - 32, 70, 22);
    }

    lockButton.setBounds (55, crossoverKnobs[0].getY() + 15, buttonWidth, 60);

    // The label runs from the first solo button's centre to the last one's; band 0's solo button
    // starts at 90 and is 50 wide, so the label starts at 114.
    const int soloLeft = soloButtons[0].getBounds().getCentreX() - 1;
    soloLabel.setBounds (soloLeft, soloButtons[0].getY() - 20,
                         soloButtons[numBands - 1].getBounds().getCentreX() - soloLeft + 1, 13);
}

// The lock mode's callbacks on one knob row, knob after knob.
void MultiBandCompAudioProcessorEditor::installRowCallbacks (KnobRow& row,
                                                             void (MultiBandCompAudioProcessorEditor::*changed) (SmallKnob&))
{
    for (auto& knob : row)
    {
        // One member-function pointer per row lets a single installer serve all five rows; the
        // knob itself is passed so the handler knows its band.
        knob.onValueChange = [this, &knob, changed] { (this->*changed) (knob); };
        knob.onDragStart = [this, &knob] { knobDragStarted (knob); };
        // Any drag's end clears the dragged band, whichever knob it was on.
        knob.onDragEnd = [this] { knobDragEnded(); };
    }
}

void MultiBandCompAudioProcessorEditor::thresholdKnobChanged (SmallKnob& knob)
{
    rowKnobChanged (thresholdKnobs, ParameterIds::threshold, lastThreshold, knob);
}

void MultiBandCompAudioProcessorEditor::ratioKnobChanged (SmallKnob& knob)
{
    rowKnobChanged (ratioKnobs, ParameterIds::ratio, lastRatio, knob);
}

void MultiBandCompAudioProcessorEditor::attackKnobChanged (SmallKnob& knob)
{
    rowKnobChanged (attackKnobs, ParameterIds::attack, lastAttack, knob);
}

void MultiBandCompAudioProcessorEditor::releaseKnobChanged (SmallKnob& knob)
{
    rowKnobChanged (releaseKnobs, ParameterIds::release, lastRelease, knob);
}

void MultiBandCompAudioProcessorEditor::gainKnobChanged (SmallKnob& knob)
{
    rowKnobChanged (gainKnobs, ParameterIds::makeUp, lastMakeUp, knob);
}

void MultiBandCompAudioProcessorEditor::rowKnobChanged (KnobRow& row, const char* idStem,
                                                        float* lastValues, SmallKnob& knob)
{
    // The lock switch is read from its raw parameter value, where any nonzero value counts as on.
    const auto lock = valueTreeState.getRawParameterValue (ParameterIds::lock)->load (std::memory_order_relaxed);
    const bool lockOn = lock != 0.0f;
    const int band = knob.bandIndex;

    // A double-click reset is copied to the other bands. A change spreads as a delta only from the
    // band being dragged, so values set by the host, an attachment or this same propagation are
    // not spread again.
    if (lockOn && knob.resetByDoubleClick)
        copyResetToOtherBands (row, knob);
    else if (lockOn && draggedBand == band)
        applyLockedDelta (row, idStem, lastValues, knob);

    // These run after the propagation, so applyLockedDelta still sees the dragged knob's previous
    // value. The other bands' knobs, set with notification, re-enter here and store their own new
    // values, but their band is not the dragged one, so nothing recurses.
    knob.resetByDoubleClick = false;
    lastValues[band] = (float) knob.getValue();
}

void MultiBandCompAudioProcessorEditor::copyResetToOtherBands (KnobRow& row, SmallKnob& knob)
{
    // Every other band's knob is set to this knob's double-click value, which also moves their
    // parameters through the attachments.
    for (int i = 0; i < numBands; ++i)
        if (i != knob.bandIndex)
            row[(size_t) i].setValue (knob.getDoubleClickReturnValue(), juce::sendNotification);
}

void MultiBandCompAudioProcessorEditor::applyLockedDelta (KnobRow& row, const char* idStem,
                                                          float* lastValues, SmallKnob& knob)
{
    const int band = knob.bandIndex;
    // Example: threshold band 0 stored at -24 and dragged to -20 gives a delta of 4; a band stored
    // at -30 moves to -26, and one at -2 is held at 0, the range's end.
    const auto delta = (float) (knob.getValue() - (double) lastValues[band]);

    const auto range = valueTreeState.getParameterRange (ParameterIds::forBand (idStem, band));
    const auto lower = range.start;
    // Guards against a range whose end is below its start, so jlimit always gets lower ≤ upper.
    const auto upper = range.end > range.start ? range.end : range.start;

    for (int i = 0; i < numBands; ++i)
    {
        if (i == band)
            continue;

        // Each band shifts from its own stored value, not a common one. A band pinned at a limit
        // stays there while others move on, so the gaps between bands change.
        const auto shifted = juce::jlimit (lower, upper, lastValues[i] + delta);
        lastValues[i] = shifted;
        row[(size_t) i].setValue ((double) shifted, juce::sendNotification);
    }
}

void MultiBandCompAudioProcessorEditor::knobDragStarted (SmallKnob& knob)
{
    // Only value changes from the knob in this band are spread by the lock mode until the drag
    // ends.
    draggedBand = knob.bandIndex;
}

void MultiBandCompAudioProcessorEditor::knobDragEnded()
{
    // -1 matches no band, so no change is spread while nothing is being dragged.
    draggedBand = -1;
}

void MultiBandCompAudioProcessorEditor::clampCrossoverKnob (SmallKnob& knob)
{
    // The engine writes these limits while blocks run; relaxed loads suffice because each is read
    // on its own, and a stale one is corrected on the next change.
    const auto& limits = audioProcessor.engine.crossoverLimits;
    const auto lowerOfMiddle = (double) limits[0].load (std::memory_order_relaxed);
    const auto lowerOfHighest = (double) limits[1].load (std::memory_order_relaxed);
    const auto upperOfMiddle = (double) limits[2].load (std::memory_order_relaxed);
    const auto upperOfLowest = (double) limits[3].load (std::memory_order_relaxed);

    const int position = knob.bandIndex;
    const auto value = knob.getValue();

    // The lowest crossover is only held under its upper limit; with that limit at 900 Hz, a drag
    // to 1200 sets the knob to 900.
    if (position == 0)
    {
        if (value > upperOfLowest)
            knob.setValue (upperOfLowest, juce::sendNotification);
    }
    else if (position == 1)
    {
        // Raised to the lower limit first, then held under the upper one, as the engine clamps
        // it: limits that a crossover pushed past its neighbour has left inverted give the upper
        // limit from every side, and the knob settles there instead of flipping between the two.
        const auto clamped = std::min (upperOfMiddle, std::max (lowerOfMiddle, value));

        // Setting the knob re-enters this callback with the clamped value, which then passes
        // unchanged; the exact comparison stops the loop.
        if (clamped != value)
            knob.setValue (clamped, juce::sendNotification);
    }
    else if (value < lowerOfHighest)
    {
        // The highest crossover is only held above its lower limit.
        knob.setValue (lowerOfHighest, juce::sendNotification);
    }

    // The label shows the knob's value after any clamping, not the value that was dragged to.
    crossoverLabels[(size_t) position].setFrequency (knob.getValue());
}

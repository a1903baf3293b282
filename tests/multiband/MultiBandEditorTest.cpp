/*
 * Drives the multiband compressor's editor with simulated mouse events and host parameter changes.
 * It checks the editor's layout, its parameter bindings and meters, the lock mode that moves a
 * whole row of band knobs together, and the clamping of crossover knobs to the engine's limits.
 * Each test gets a new fixture, so a new processor, opens the editor with open() and then acts
 * through KnobDrag, the click helpers or setParam. Each of these runs the message loop afterwards,
 * so the editor's queued updates land before the checks. Children are found only by their position
 * in the editor's child list, and the lock tests read the processor's last-value arrays through
 * Row.
 */
#include <gtest/gtest.h>

#include "WidgetTestSupport.h"
#include "HostCallWatchdog.h"
#include "MultiBandCompAudioProcessor.h"
#include "MultiBandCompAudioProcessorEditor.h"

#include <array>
#include <cmath>
#include <memory>
#include <vector>

namespace
{
    using widgettest::mouseEventFor;
    using widgettest::pumpMessages;

    // Children from the bottom of the stack up.
    constexpr int bgImageIndex = 0;
    constexpr int logoIndex = 1;
    constexpr int soloLabelIndex = 2;
    constexpr int firstCrossoverIndex = 3; // knob j at 3 + 2j, its read-out right above it
    constexpr int firstBandIndex = 9;      // band b's eight children from 9 + 8b
    // Three fixed children plus three knob and read-out pairs give 3 + 6 = 9 for the first band.
    // Four bands of eight then end at 9 + 32 = 41, where the lock button sits, so there are 42
    // children in all.
    constexpr int lockButtonIndex = 41;
    constexpr int numChildren = 42;

    // Position of each child within its band's group of eight.
    enum BandChild
    {
        // The order must match the editor's order within a band, since bandChild adds the value to
        // the band's base: band 1's threshold knob is child 9 + 8 + 3 = 20.
        bandLabel,
        meter,
        ratioKnob,
        thresholdKnob,
        attackKnob,
        releaseKnob,
        gainKnob,
        soloButton
    };

    // Ordered by knob position from left to right, not by letter, so crossoverIds[j] is the
    // parameter bound to crossoverKnob (j).
    const char* const crossoverIds[] { "crossoverFreqB", "crossoverFreqA", "crossoverFreqC" };

    // Parameter ids number bands from one, so stem threshold with band index 0 gives threshold1.
    juce::String bandId (const char* stem, int band) { return stem + juce::String (band + 1); }

    // A vertical drag on a knob, one pixel per mouse move, with the message loop run after
    // every move as it would between two real mouse events.
    class KnobDrag
    {
    public:
        // Presses at the fixed point 25,30 and passes it as the mouse-down position of every later
        // event, so each drag in a test is measured from the same spot.
        explicit KnobDrag (juce::Slider& knobToDrag) : knob (knobToDrag)
        {
            knob.mouseDown (mouseEventFor (knob, start, juce::ModifierKeys::leftButtonModifier, start));
            pumpMessages();
        }

        // Releases a drag the test left held when the object leaves scope; the released flag stops
        // a second mouse-up after an explicit release().
        ~KnobDrag() { release(); }

        // Moves the mouse to the given number of pixels above the press.
        void moveTo (int pixelsUp)
        {
            // offset persists across calls, so moveTo (0) after moveTo (25) walks back down to the
            // press point, and a negative target moves below it.
            while (offset != pixelsUp)
            {
                offset += pixelsUp > offset ? 1 : -1;
                knob.mouseDrag (mouseEventFor (knob, start.translated (0.0f, (float) -offset),
                                               juce::ModifierKeys::leftButtonModifier, start));
                pumpMessages();
            }
        }

        // One mouse move straight to the given number of pixels above the press, without running
        // the message loop: a busy message thread gets several moves in a row.
        void jumpTo (int pixelsUp)
        {
            // The next move may follow before the editor has handled this one, so the editor must
            // fold both into one result.
            offset = pixelsUp;
            knob.mouseDrag (mouseEventFor (knob, start.translated (0.0f, (float) -offset),
                                           juce::ModifierKeys::leftButtonModifier, start));
        }

        void release()
        {
            if (released)
                return;

            released = true;
            // The mouse-up carries no button modifiers, because the button has just been let go,
            // and it lands where the last move left the pointer.
            knob.mouseUp (mouseEventFor (knob, start.translated (0.0f, (float) -offset), {}, start));
            pumpMessages();
        }

    private:
        juce::Slider& knob;
        const juce::Point<float> start { 25.0f, 30.0f };
        int offset = 0;
        bool released = false;
    };

    void dragKnob (juce::Slider& knob, int pixelsUp)
    {
        // The destructor of drag releases the mouse, so one call is a whole press, move and
        // release.
        KnobDrag drag (knob);
        drag.moveTo (pixelsUp);
    }

    void doubleClickKnob (juce::Slider& knob)
    {
        const juce::Point<float> position { 25.0f, 20.0f };
        // The trailing 2 is the click count that makes this event a double click.
        knob.mouseDoubleClick (mouseEventFor (knob, position, juce::ModifierKeys::leftButtonModifier, position, 2));
        pumpMessages();
    }

    void altClickKnob (juce::Slider& knob)
    {
        const juce::Point<float> position { 25.0f, 20.0f };
        // The press carries alt with the left button and the release alt alone; no move lies
        // between them.
        const juce::ModifierKeys altLeft (juce::ModifierKeys::leftButtonModifier | juce::ModifierKeys::altModifier);
        knob.mouseDown (mouseEventFor (knob, position, altLeft, position));
        knob.mouseUp (mouseEventFor (knob, position, juce::ModifierKeys::altModifier, position));
        pumpMessages();
    }

    class ParameterChangeCounter : public juce::AudioProcessorListener
    {
    public:
        // Counts every parameter change reported to the processor's listeners; the opening test
        // expects zero.
        void audioProcessorParameterChanged (juce::AudioProcessor*, int, float) override { ++changes; }
        void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails&) override {}

        int changes = 0;
    };

    // One per-band knob row: where its knobs sit in a band's group, its parameter stem and the
    // processor's last values the lock mode keeps for it.
    struct Row
    {
        const char* name;
        BandChild child;
        const char* stem;
        // The captureless lambdas below convert to this function pointer. Each returns the first
        // element of one of the processor's last-value arrays, which last() then indexes by band.
        float* (*last) (MultiBandCompAudioProcessor&);
    };

    const Row thresholdRow { "threshold", thresholdKnob, "threshold", [] (MultiBandCompAudioProcessor& p) { return &p.lastThreshold[0]; } };
    const Row ratioRow { "ratio", ratioKnob, "ratio", [] (MultiBandCompAudioProcessor& p) { return &p.lastRatio[0]; } };
    const Row attackRow { "attack", attackKnob, "attack", [] (MultiBandCompAudioProcessor& p) { return &p.lastAttack[0]; } };
    const Row releaseRow { "release", releaseKnob, "release", [] (MultiBandCompAudioProcessor& p) { return &p.lastRelease[0]; } };
    // The gain knobs drive the makeUp parameters, so this row's name and stem differ.
    const Row gainRow { "gain", gainKnob, "makeUp", [] (MultiBandCompAudioProcessor& p) { return &p.lastMakeUp[0]; } };
    const Row allRows[] { thresholdRow, ratioRow, attackRow, releaseRow, gainRow };

    class MultiBandEditor : public ::testing::Test
    {
    protected:
        void TearDown() override
        {
            // The editor goes first and the loop is pumped while the processor member still
            // exists.
            editor.reset();
            pumpMessages();
        }

        void open()
        {
            // unique_ptr takes ownership of the raw editor from createEditor. The pump lets
            // anything the editor queued while being built run before a test looks at it.
            editor.reset (processor.createEditor());
            pumpMessages();
        }

        // Paints the whole window, twice: a knob's first paint switches its text box off and lays
        // it out again, and the buttons only take clicks once they have been drawn.
        juce::Image snapshot()
        {
            editor->createComponentSnapshot (editor->getLocalBounds());
            return editor->createComponentSnapshot (editor->getLocalBounds());
        }

        // The index must be below the editor's child count, as the returned pointer is
        // dereferenced unchecked.
        juce::Component& child (int index) { return *editor->getChildComponent (index); }
        juce::Component& bandChild (int band, BandChild which) { return child (firstBandIndex + 8 * band + which); }
        // A dynamic_cast on a reference throws std::bad_cast when the child at that position has
        // another type, so a reordered editor fails here instead of reading the wrong widget.
        SmallKnob& knob (const Row& row, int band) { return dynamic_cast<SmallKnob&> (bandChild (band, row.child)); }
        SmallKnob& crossoverKnob (int j) { return dynamic_cast<SmallKnob&> (child (firstCrossoverIndex + 2 * j)); }
        SmallButton& lockButton() { return dynamic_cast<SmallButton&> (child (lockButtonIndex)); }

        juce::String readout (int j)
        {
            // A read-out sits right after its knob, and its text lives in the LabelKnob's first
            // child, a Label.
            auto& labelKnob = dynamic_cast<LabelKnob&> (child (firstCrossoverIndex + 2 * j + 1));
            return dynamic_cast<juce::Label&> (*labelKnob.getChildComponent (0)).getText();
        }

        // Plain value in the parameter's own units, read from the tree's atomic.
        float param (const juce::String& id) { return processor.apvts.getRawParameterValue (id)->load(); }

        // A change from the host (automation), on the message thread.
        void setParam (const juce::String& id, float value)
        {
            auto* parameter = processor.apvts.getParameter (id);
            // setValueNotifyingHost takes a normalized value, so the plain value is mapped into 0
            // to 1 first.
            parameter->setValueNotifyingHost (parameter->convertTo0to1 (value));
            pumpMessages();
        }

        void setRow (const Row& row, std::array<float, 4> values)
        {
            // Each band gets its own pump, so the editor sees four separate host changes in band
            // order.
            for (int b = 0; b < 4; ++b)
                setParam (bandId (row.stem, b), values[(size_t) b]);
        }

        // Every parameter but the one at index still holds its value from before.
        void expectOnlyChanged (const std::vector<float>& before, int index)
        {
            // Normalized values are compared for exact equality, so even a tiny drift in another
            // parameter fails.
            const auto after = allParams();

            for (size_t i = 0; i < after.size(); ++i)
            {
                if ((int) i != index)
                {
                    EXPECT_EQ (after[i], before[i]) << "parameter " << i << " changed too";
                }
            }
        }

        // Returns a reference, so tests can also overwrite the processor's stored last value
        // directly.
        float& last (const Row& row, int band) { return row.last (processor)[band]; }

        std::vector<float> allParams()
        {
            std::vector<float> values;

            // A parameter's index is its position in getParameters, which lets the tests use
            // getParameterIndex as an index into this vector.
            for (auto* parameter : processor.getParameters())
                values.push_back (parameter->getValue());

            return values;
        }

        void setLimits (std::array<float, 4> limits)
        {
            // Writes straight into the engine's four atomic crossover limits without touching any
            // parameter.
            for (size_t i = 0; i < limits.size(); ++i)
                processor.engine.crossoverLimits[i].store (limits[i]);
        }

        // Knob, parameter and last value of each band agree with the expected row.
        void expectRow (const Row& row, std::array<float, 4> expected)
        {
            for (int b = 0; b < 4; ++b)
            {
                SCOPED_TRACE (juce::String (row.name) + " band " + juce::String (b + 1));
                // The knob holds a double and the parameter a float, hence the tolerance instead
                // of exact equality.
                EXPECT_NEAR (knob (row, b).getValue(), expected[(size_t) b], 1.0e-3);
                EXPECT_NEAR (param (bandId (row.stem, b)), expected[(size_t) b], 1.0e-3);
                EXPECT_NEAR (last (row, b), expected[(size_t) b], 1.0e-3);
            }
        }

        MultiBandCompAudioProcessor processor;
        std::unique_ptr<juce::AudioProcessorEditor> editor;
    };
}

//==============================================================================
TEST_F (MultiBandEditor, StacksEveryChildInOrderAtItsBounds)
{
    open();
    ASSERT_EQ (editor->getWidth(), 730);
    ASSERT_EQ (editor->getHeight(), 480);
    ASSERT_EQ (editor->getNumChildComponents(), numChildren);

    struct Expected
    {
        int index;
        juce::Rectangle<int> bounds;
        bool typeMatches;
    };

    // Each type check is evaluated while the list is built and reported later under its child's
    // trace.
    std::vector<Expected> expected {
        { bgImageIndex, { 0, 0, 730, 480 }, dynamic_cast<BgImage*> (&child (bgImageIndex)) != nullptr },
        { logoIndex, { 590, 36, 100, 100 }, dynamic_cast<Logo*> (&child (logoIndex)) != nullptr },
        { soloLabelIndex, { 114, 415, 512, 13 }, dynamic_cast<MultiLabel*> (&child (soloLabelIndex)) != nullptr },
        { lockButtonIndex, { 55, 75, 50, 60 }, dynamic_cast<SmallButton*> (&child (lockButtonIndex)) != nullptr },
    };

    const juce::Rectangle<int> crossoverKnobBounds[] { { 162, 60, 62, 80 }, { 332, 60, 62, 80 }, { 502, 60, 62, 80 } };
    const juce::Rectangle<int> readoutBounds[] { { 158, 28, 70, 22 }, { 328, 28, 70, 22 }, { 498, 28, 70, 22 } };

    for (int j = 0; j < 3; ++j)
    {
        const int knobIndex = firstCrossoverIndex + 2 * j;
        expected.push_back ({ knobIndex, crossoverKnobBounds[j], dynamic_cast<SmallKnob*> (&child (knobIndex)) != nullptr });
        expected.push_back ({ knobIndex + 1, readoutBounds[j], dynamic_cast<LabelKnob*> (&child (knobIndex + 1)) != nullptr });
    }

    for (int b = 0; b < 4; ++b)
    {
        // Each band column repeats band 0's layout 170 pixels further right; band 3's meter, for
        // example, starts at 152 + 510 = 662.
        const int dx = 170 * b;
        const auto index = [b] (BandChild which) { return firstBandIndex + 8 * b + which; };
        const auto isKnob = [&] (BandChild which) { return dynamic_cast<SmallKnob*> (&bandChild (b, which)) != nullptr; };

        expected.push_back ({ index (bandLabel), { 30 + dx, 140, 160, 15 }, dynamic_cast<MultiLabel*> (&bandChild (b, bandLabel)) != nullptr });
        expected.push_back ({ index (meter), { 152 + dx, 150, 51, 248 }, dynamic_cast<GainReductionMeter*> (&bandChild (b, meter)) != nullptr });
        expected.push_back ({ index (ratioKnob), { 35 + dx, 335, 50, 70 }, isKnob (ratioKnob) });
        expected.push_back ({ index (thresholdKnob), { 60 + dx, 170, 62, 75 }, isKnob (thresholdKnob) });
        expected.push_back ({ index (attackKnob), { 35 + dx, 255, 50, 70 }, isKnob (attackKnob) });
        expected.push_back ({ index (releaseKnob), { 95 + dx, 255, 50, 70 }, isKnob (releaseKnob) });
        expected.push_back ({ index (gainKnob), { 95 + dx, 335, 50, 70 }, isKnob (gainKnob) });
        expected.push_back ({ index (soloButton), { 90 + dx, 435, 50, 50 }, dynamic_cast<SmallButton*> (&bandChild (b, soloButton)) != nullptr });
    }

    // Four fixed children, six crossover children and 32 band children must add up to the child
    // count.
    ASSERT_EQ ((int) expected.size(), numChildren);

    for (const auto& e : expected)
    {
        SCOPED_TRACE ("child " + juce::String (e.index));
        EXPECT_TRUE (e.typeMatches);
        EXPECT_EQ (child (e.index).getBounds(), e.bounds);
        EXPECT_TRUE (child (e.index).isVisible());
    }

    // Each knob is named for its row, so its texts and ring follow; the lock button alone has a caption.
    for (int b = 0; b < 4; ++b)
    {
        EXPECT_EQ (knob (thresholdRow, b).getName(), "Threshold");
        EXPECT_EQ (knob (ratioRow, b).getName(), "Ratio");
        EXPECT_EQ (knob (attackRow, b).getName(), "Attack");
        EXPECT_EQ (knob (releaseRow, b).getName(), "Release");
        EXPECT_EQ (knob (gainRow, b).getName(), "Gain");
        EXPECT_EQ (bandChild (b, soloButton).getName(), "");
    }

    for (int j = 0; j < 3; ++j)
        EXPECT_EQ (crossoverKnob (j).getName(), "Cross");

    EXPECT_EQ (lockButton().getName(), "Lock");
}

TEST_F (MultiBandEditor, KnobsCarryTheirColumnAsBandIndex)
{
    open();

    // A band knob's bandIndex is its column, and crossover knob j carries j.
    for (int b = 0; b < 4; ++b)
        for (const auto& row : allRows)
            EXPECT_EQ (knob (row, b).bandIndex, b) << row.name << " band " << b + 1;

    for (int j = 0; j < 3; ++j)
        EXPECT_EQ (crossoverKnob (j).bandIndex, j);
}

TEST_F (MultiBandEditor, EachKnobIsBoundToItsOwnParameterOnly)
{
    open();

    struct Binding
    {
        juce::Slider* knob;
        juce::String id;
        float fromKnob;
        float fromHost;
    };

    std::vector<Binding> bindings {
        { &crossoverKnob (0), "crossoverFreqB", 250.0f, 180.0f },
        { &crossoverKnob (1), "crossoverFreqA", 2500.0f, 1800.0f },
        { &crossoverKnob (2), "crossoverFreqC", 12000.0f, 9000.0f },
    };

    for (int b = 0; b < 4; ++b)
    {
        bindings.push_back ({ &knob (thresholdRow, b), bandId ("threshold", b), -12.5f, -33.0f });
        bindings.push_back ({ &knob (ratioRow, b), bandId ("ratio", b), 9.0f, 2.0f });
        bindings.push_back ({ &knob (attackRow, b), bandId ("attack", b), 20.5f, 60.0f });
        bindings.push_back ({ &knob (releaseRow, b), bandId ("release", b), 400.0f, 900.0f });
        bindings.push_back ({ &knob (gainRow, b), bandId ("makeUp", b), 3.3f, -7.5f });
    }

    // setValue with a synchronous notification is a programmatic change, not a mouse gesture, so
    // only the bound parameter may move. The host then sets a different value, and the knob must
    // follow it.
    for (const auto& binding : bindings)
    {
        SCOPED_TRACE (binding.id);
        const auto before = allParams();
        const int index = processor.apvts.getParameter (binding.id)->getParameterIndex();

        binding.knob->setValue (binding.fromKnob, juce::sendNotificationSync);
        pumpMessages();

        expectOnlyChanged (before, index);

        EXPECT_NEAR (param (binding.id), binding.fromKnob, 1.0e-3);

        setParam (binding.id, binding.fromHost);
        EXPECT_NEAR (binding.knob->getValue(), binding.fromHost, 1.0e-3);
    }
}

TEST_F (MultiBandEditor, ButtonsFlipTheirSwitchesBothWays)
{
    open();
    // The buttons are painted before any click, for the reason given at snapshot().
    snapshot();

    std::vector<std::pair<juce::Button*, juce::String>> buttons { { &lockButton(), "lock" } };

    for (int b = 0; b < 4; ++b)
        buttons.push_back ({ &dynamic_cast<juce::Button&> (bandChild (b, soloButton)), bandId ("solo", b) });

    for (auto& [button, id] : buttons)
    {
        SCOPED_TRACE (id);
        const auto before = allParams();
        const int index = processor.apvts.getParameter (id)->getParameterIndex();
        const bool wasOn = param (id) != 0.0f;
        EXPECT_EQ (button->getToggleState(), wasOn);

        // triggerClick delivers the click through the message loop, so the parameter changes only
        // after the pump.
        button->triggerClick();
        pumpMessages();

        EXPECT_EQ (param (id) != 0.0f, ! wasOn);
        expectOnlyChanged (before, index);

        // Restoring the old state from the host checks that the button follows the host and leaves
        // every switch as found for the next button.
        setParam (id, wasOn ? 1.0f : 0.0f);
        EXPECT_EQ (button->getToggleState(), wasOn);
    }
}

TEST_F (MultiBandEditor, OpeningChangesNothingAndSeedsTheLastValues)
{
    setParam ("crossoverFreqB", 250.0f);
    setParam ("crossoverFreqA", 2460.0f);
    setRow (thresholdRow, { -30.0f, -20.0f, -10.0f, -5.0f });
    setRow (releaseRow, { 10.0f, 20.0f, 30.0f, 40.0f });

    // A marker in every band of every row; after opening, each must have been replaced by the
    // value its knob shows.
    for (const auto& row : allRows)
        for (int b = 0; b < 4; ++b)
            last (row, b) = 123.0f;

    // The clamp would pull the lowest crossover down to 50 Hz if it ran while the window opens.
    setLimits ({ 20.0f, 20.0f, 15000.0f, 50.0f });

    ParameterChangeCounter counter;
    // The listener spans opening and both paints, so a change made by any of them is counted.
    processor.addListener (&counter);
    const auto before = allParams();

    open();
    snapshot();

    processor.removeListener (&counter);
    EXPECT_EQ (counter.changes, 0);
    EXPECT_EQ (allParams(), before);

    // Values below 1000 Hz show in whole hertz, higher ones in kHz with one decimal, so 2460 reads
    // 2.5 kHz; crossoverFreqC is left untouched.
    EXPECT_EQ (readout (0), "250 Hz");
    EXPECT_EQ (readout (1), "2.5 kHz");
    EXPECT_EQ (readout (2), "10.0 kHz");
    // Knob 0 still shows 250 although its limit is 50, so no clamp ran while the window opened.
    EXPECT_EQ (crossoverKnob (0).getValue(), 250.0);

    for (const auto& row : allRows)
        for (int b = 0; b < 4; ++b)
            EXPECT_EQ (last (row, b), (float) knob (row, b).getValue()) << row.name << " band " << b + 1;

    expectRow (thresholdRow, { -30.0f, -20.0f, -10.0f, -5.0f });
}

TEST_F (MultiBandEditor, MetersShowTheirOwnBandAndChannel)
{
    open();

    // Band 3's left channel alone reduces by 20 dB: its left bar is coloured down to 100 pixels, clear of the segment lines at row 45.
    processor.gainReductionDb[2][0].store (20.0f);
    const auto image = snapshot();

    for (int b = 0; b < 4; ++b)
    {
        const auto meterBounds = bandChild (b, meter).getBounds();

        for (int channel = 0; channel < 2; ++channel)
        {
            // The left and right bars lie 15 and 26 pixels in from the meter's left edge, and the
            // sample is taken 20 + 45 pixels below its top.
            const int barX = meterBounds.getX() + (channel == 0 ? 15 : 26);
            const auto colour = image.getPixelAt (barX, meterBounds.getY() + 20 + 45);
            // Lit means red above 128 together with green above 64; an unlit bar fails at least
            // one of them.
            const bool lit = colour.getRed() > 128 && colour.getGreen() > 64;
            EXPECT_EQ (lit, b == 2 && channel == 0) << "band " << b + 1 << " channel " << channel;
        }
    }
}

//==============================================================================
TEST_F (MultiBandEditor, LockedDragMovesTheRowByTheSameChange)
{
    setRow (thresholdRow, { -30.0f, -24.0f, -24.0f, -10.0f });
    open();

    // Band 2 starts at -24 dB, and 25 pixels up raise it to -20, a change of +4 dB. The other
    // bands copy it: -30 to -26, -24 to -20 and -10 to -6.
    KnobDrag drag (knob (thresholdRow, 1));
    drag.moveTo (25);
    drag.release();

    expectRow (thresholdRow, { -26.0f, -20.0f, -20.0f, -6.0f });
}

TEST_F (MultiBandEditor, LockedDragFollowsMovesThatArriveBeforeTheMessageLoopRuns)
{
    setRow (thresholdRow, { -30.0f, -24.0f, -24.0f, -10.0f });
    open();

    KnobDrag drag (knob (thresholdRow, 1));
    // Two moves arrive before any message is handled, yet the row must end exactly where the
    // stepwise drag of the test above ends.
    drag.jumpTo (10);
    drag.jumpTo (25);
    drag.release();

    expectRow (thresholdRow, { -26.0f, -20.0f, -20.0f, -6.0f });
}

TEST_F (MultiBandEditor, LockedDragStopsAtTheRangeAndForgetsTheLostOffset)
{
    setRow (thresholdRow, { -2.0f, -30.0f, -30.0f, -30.0f });
    open();

    KnobDrag drag (knob (thresholdRow, 1));
    drag.moveTo (25);
    // Band 1 can rise only 2 dB before the 0 dB ceiling stops it, while the other bands take the
    // full +4.
    expectRow (thresholdRow, { 0.0f, -26.0f, -26.0f, -26.0f });

    // Back at the press point the whole row falls by 4 dB from where it stood. Band 1 drops from 0
    // to -4 instead of returning to -2, since the 2 dB it could not take are not kept.
    drag.moveTo (0);
    drag.release();
    expectRow (thresholdRow, { -4.0f, -30.0f, -30.0f, -30.0f });
}

TEST_F (MultiBandEditor, LockedDragWorksOnEveryRowWithinItsOwnRange)
{
    // Worked from the cases below: 25 pixels move a threshold by 4 dB, so -25 pixels take band 1
    // from -38 to its floor of -40. Fifty pixels move ratio by 3, attack by 20, release by 220 and
    // gain by 6, with the values stopping at 16, 100, 1100 and 20 respectively.
    struct Case
    {
        Row row;
        std::array<float, 4> start;
        int draggedBand;
        int pixelsUp;
        std::array<float, 4> expected;
    };

    // 250 pixels sweep a knob's whole range.
    const Case cases[] {
        { thresholdRow, { -38.0f, -20.0f, -10.0f, -5.0f }, 3, -25, { -40.0f, -24.0f, -14.0f, -9.0f } },
        { ratioRow, { 4.0f, 4.0f, 14.0f, 2.0f }, 0, 50, { 7.0f, 7.0f, 16.0f, 5.0f } },
        { attackRow, { 3.5f, 10.0f, 90.0f, 0.5f }, 1, 50, { 23.5f, 30.0f, 100.0f, 20.5f } },
        { releaseRow, { 150.0f, 1000.0f, 500.0f, 1.0f }, 0, 50, { 370.0f, 1100.0f, 720.0f, 221.0f } },
        { gainRow, { 12.0f, 0.0f, -10.0f, 18.0f }, 2, 50, { 18.0f, 6.0f, -4.0f, 20.0f } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.row.name);
        // The editor is closed before the host sets the row, so each case reopens it and seeds the
        // last values afresh.
        editor.reset();
        setRow (c.row, c.start);
        open();

        dragKnob (knob (c.row, c.draggedBand), c.pixelsUp);
        expectRow (c.row, c.expected);

        // The other rows stay where they were.
        for (const auto& other : allRows)
        {
            // Compares stem pointers, which match because cases and allRows both copy the same Row
            // constants.
            if (other.stem == c.row.stem)
                continue;

            for (int b = 0; b < 4; ++b)
                EXPECT_EQ (last (other, b), (float) knob (other, b).getValue());
        }
    }
}

TEST_F (MultiBandEditor, LockOffMovesOneKnobAndItsLastValueFollows)
{
    setRow (thresholdRow, { -30.0f, -24.0f, -24.0f, -10.0f });
    // The host switches the lock off before the window opens.
    setParam ("lock", 0.0f);
    open();

    dragKnob (knob (thresholdRow, 1), 25);
    // Only band 2 moves, from -24 to -20, and its last value follows.
    expectRow (thresholdRow, { -30.0f, -20.0f, -24.0f, -10.0f });

    setParam ("lock", 1.0f);
    dragKnob (knob (thresholdRow, 1), 25);
    // Relocked, the drag adds 4 dB to every band from where each now stands, band 2 included: -20
    // to -16.
    expectRow (thresholdRow, { -26.0f, -16.0f, -20.0f, -6.0f });
}

TEST_F (MultiBandEditor, DoubleClickResetsTheWholeRowOnlyWhileLocked)
{
    struct Case
    {
        const char* name;
        bool lockOn;
        std::array<float, 4> start;
        std::array<float, 4> expected;
    };

    // The ratio default is 4. Locked, the double-click sets every band to it; unlocked, only band
    // 3 changes; and a knob already at the default moves nothing.
    const Case cases[] {
        { "locked", true, { 2.0f, 8.0f, 10.0f, 16.0f }, { 4.0f, 4.0f, 4.0f, 4.0f } },
        { "unlocked", false, { 2.0f, 8.0f, 10.0f, 16.0f }, { 2.0f, 8.0f, 4.0f, 16.0f } },
        { "already at default", true, { 2.0f, 8.0f, 4.0f, 16.0f }, { 2.0f, 8.0f, 4.0f, 16.0f } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        editor.reset();
        setRow (ratioRow, c.start);
        setParam ("lock", c.lockOn ? 1.0f : 0.0f);
        open();

        doubleClickKnob (knob (ratioRow, 2));

        expectRow (ratioRow, c.expected);

        for (int b = 0; b < 4; ++b)
            EXPECT_FALSE (knob (ratioRow, b).resetByDoubleClick);
    }
}

TEST_F (MultiBandEditor, DragAfterAnUnlockedResetMovesByTheDragOnly)
{
    setRow (ratioRow, { 2.0f, 8.0f, 10.0f, 13.0f });
    setParam ("lock", 0.0f);
    open();

    // Unlocked, only band 3 resets, from 10 to 4.
    doubleClickKnob (knob (ratioRow, 2));
    expectRow (ratioRow, { 2.0f, 8.0f, 4.0f, 13.0f });

    setParam ("lock", 1.0f);
    dragKnob (knob (ratioRow, 2), 50);
    // Fifty pixels add 3 to every band from its current value: 2 to 5, 8 to 11, 4 to 7 and 13 to
    // 16.
    expectRow (ratioRow, { 5.0f, 11.0f, 7.0f, 16.0f });
}

TEST_F (MultiBandEditor, AltClickCountsAsALockedDrag)
{
    setRow (thresholdRow, { -30.0f, -20.0f, -10.0f, -5.0f });
    open();

    // Band 4 would reach +1 dB but stops at the row's 0 dB ceiling.
    altClickKnob (knob (thresholdRow, 0));

    // Band 1 goes to its default, -24 dB, a change of +6 dB that the others follow.
    expectRow (thresholdRow, { -24.0f, -14.0f, -4.0f, 0.0f });
}

TEST_F (MultiBandEditor, HostChangesMoveOneKnobUnlessABandIsBeingDragged)
{
    setRow (attackRow, { 10.0f, 20.0f, 30.0f, 40.0f });
    setRow (ratioRow, { 2.0f, 4.0f, 6.0f, 8.0f });
    open();

    // With no drag in progress a host change moves only its own band.
    setParam ("attack3", 55.0f);
    expectRow (attackRow, { 10.0f, 20.0f, 55.0f, 40.0f });

    // While band 2's threshold is held, an automated change of band 2's ratio counts as its drag.
    KnobDrag drag (knob (thresholdRow, 1));
    // Going from 4 to 7 is +3, so the other bands follow: 2 to 5, 6 to 9 and 8 to 11.
    setParam ("ratio2", 7.0f);
    drag.release();
    expectRow (ratioRow, { 5.0f, 7.0f, 9.0f, 11.0f });

    // After the release, a host change again moves only band 2.
    setParam ("ratio2", 5.0f);
    expectRow (ratioRow, { 5.0f, 5.0f, 9.0f, 11.0f });
}

TEST_F (MultiBandEditor, ReopeningMeasuresTheFirstDragFromTheKnobsShownAtOpening)
{
    open();
    // A first session drag leaves the last values set before the window closes.
    dragKnob (knob (thresholdRow, 0), 10);
    editor.reset();

    // While the window is closed the host moves two bands and the last values are left stale.
    setRow (thresholdRow, { -30.0f, -24.0f, -12.0f, -8.0f });
    // Band 1's stored last value no longer matches its parameter of -30.
    processor.lastThreshold[0] = 5.0f;

    open();
    expectRow (thresholdRow, { -30.0f, -24.0f, -12.0f, -8.0f });

    // The +4 dB drag on band 4 moves every band from the value shown at opening, not from the
    // stale 5 dB.
    dragKnob (knob (thresholdRow, 3), 25);
    expectRow (thresholdRow, { -26.0f, -20.0f, -8.0f, -4.0f });
}

//==============================================================================
TEST_F (MultiBandEditor, CrossoverKnobsStayWithinTheEngineLimits)
{
    struct Case
    {
        const char* name;
        int knob;
        std::array<float, 4> limits;
        float requested;
        float expected;
        const char* readout;
    };

    // As the cases show, knob 0's upper limit is limits[3], knob 1 lies between limits[0] and
    // limits[2], and knob 2's lower limit is limits[1]. Limits round to the nearest hertz, so
    // 400.4 gives 400 and 400.6 gives 401. When the lower limit exceeds the upper, the upper wins:
    // between 12310 and 8000 the knob settles at 8000.
    const Case cases[] {
        { "lowest above its upper limit", 0, { 20, 20, 15000, 400 }, 800, 400, "400 Hz" },
        { "lowest equal to its upper limit", 0, { 20, 20, 15000, 400 }, 400, 400, "400 Hz" },
        { "lowest is never raised", 0, { 200, 300, 15000, 400 }, 30, 30, "30 Hz" },
        { "middle below its lower limit", 1, { 500, 20, 4000, 15000 }, 300, 500, "500 Hz" },
        { "middle above its upper limit", 1, { 500, 20, 4000, 15000 }, 6000, 4000, "4.0 kHz" },
        { "middle inside its limits", 1, { 500, 20, 4000, 15000 }, 2000, 2000, "2.0 kHz" },
        { "middle equal to its lower limit", 1, { 500, 20, 4000, 15000 }, 500, 500, "500 Hz" },
        { "highest below its lower limit", 2, { 20, 5000, 15000, 15000 }, 3000, 5000, "5.0 kHz" },
        { "highest is never lowered", 2, { 20, 5000, 12000, 3000 }, 15000, 15000, "15.0 kHz" },
        { "fraction below half a hertz", 0, { 20, 20, 15000, 400.4f }, 800, 400, "400 Hz" },
        { "fraction above half a hertz", 0, { 20, 20, 15000, 400.6f }, 800, 401, "401 Hz" },
        { "middle below inverted limits", 1, { 12310, 1250, 8000, 12310 }, 600, 8000, "8.0 kHz" },
        { "middle between inverted limits", 1, { 12310, 1250, 8000, 12310 }, 10000, 8000, "8.0 kHz" },
        { "middle above inverted limits", 1, { 12310, 1250, 8000, 12310 }, 14000, 8000, "8.0 kHz" },
        { "middle at the lower of inverted limits", 1, { 125, 20, 20, 800 }, 125, 20, "20 Hz" },
        { "middle between inverted fractional limits", 1, { 1250.7f, 20, 1000.4f, 15000 }, 1100, 1000, "1.0 kHz" },
    };

    open();

    // A clamp that flips between two limits never lets the message loop run dry.
    HostCallWatchdog watchdog (std::chrono::seconds (30));

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // The label names the case that was running if the watchdog fires.
        watchdog.run (std::string ("clamping the crossover knobs: ") + c.name, [&]
        {
            // Widening the limits and moving the knob to a start inside them (100, 1000 or 10000
            // Hz) keeps the previous case's clamped value from being the starting point.
            setLimits ({ 20, 20, 15000, 15000 });
            setParam (crossoverIds[c.knob], c.knob == 0 ? 100.0f : (c.knob == 1 ? 1000.0f : 10000.0f));
            setLimits (c.limits);

            setParam (crossoverIds[c.knob], c.requested);
        });

        // Clamped results are whole hertz, so exact equality holds.
        EXPECT_EQ (crossoverKnob (c.knob).getValue(), c.expected);
        EXPECT_EQ (param (crossoverIds[c.knob]), c.expected);
        EXPECT_EQ (readout (c.knob), c.readout);
    }
}

TEST_F (MultiBandEditor, DraggedCrossoverKnobSettlesOnItsLimitAndTheReadoutFollows)
{
    open();
    // limits[3] = 700 is the upper limit of knob 0.
    setLimits ({ 20, 20, 15000, 700 });

    KnobDrag drag (crossoverKnob (0));
    drag.moveTo (30);
    // Below the limit the read-out shows the knob's own value followed by Hz.
    EXPECT_EQ (readout (0), juce::String (crossoverKnob (0).getValue()) + " Hz");
    // The target is absolute: 200 pixels above the press, far past the limit.
    drag.moveTo (200);
    drag.release();

    EXPECT_EQ (crossoverKnob (0).getValue(), 700.0);
    EXPECT_EQ (param ("crossoverFreqB"), 700.0f);
    EXPECT_EQ (readout (0), "700 Hz");

    // Inside the limits the read-out follows without any clamp.
    dragKnob (crossoverKnob (0), -100);
    EXPECT_LT (crossoverKnob (0).getValue(), 700.0);
    EXPECT_EQ (readout (0), juce::String (crossoverKnob (0).getValue()) + " Hz");
}

TEST_F (MultiBandEditor, SavesAPictureOfTheWindow)
{
    setRow (thresholdRow, { -30.0f, -24.0f, -18.0f, -12.0f });
    // Solo on band 2 and gain reduction on bands 1 and 3 put lit widgets into the saved picture.
    setParam ("solo2", 1.0f);
    processor.gainReductionDb[0][0].store (6.0f);
    processor.gainReductionDb[0][1].store (6.0f);
    processor.gainReductionDb[2][0].store (15.0f);
    processor.gainReductionDb[2][1].store (15.0f);
    open();

    const auto image = snapshot();
    // EDITOR_TEST_OUTPUT_DIR is a string literal joined to the file name at compile time.
    const juce::File file (EDITOR_TEST_OUTPUT_DIR "/multiband_editor_snapshot.png");
    // A juce::FileOutputStream on an existing file appends, so the old picture is removed first.
    file.deleteFile();
    juce::FileOutputStream stream (file);
    ASSERT_TRUE (stream.openedOk());
    ASSERT_TRUE (juce::PNGImageFormat().writeImageToStream (image, stream));

    // The background fills the window wherever no widget lies.
    EXPECT_EQ (image.getPixelAt (5, 470), juce::Colour (0xff555555));
}

/*
 * Declares the compressor's editor window: controls, the parameter attachments that bind them, and
 * the handlers that react to knob changes. Per-band knobs come in rows of four, each row with a
 * matching row of slider attachments. installRowCallbacks wires a row to its handler, and the row
 * handlers share rowKnobChanged, which takes the row, an ID stem and a last-values array. Drag
 * start and end are reported through knobDragStarted and knobDragEnded.
 */
#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>
#include <memory>

#include "widgets/BgImage.h"
#include "widgets/GainReductionMeter.h"
#include "widgets/LabelKnob.h"
#include "widgets/Logo.h"
#include "widgets/MultiLabel.h"
#include "widgets/SmallButton.h"
#include "widgets/SmallKnob.h"

// A forward declaration is enough because the editor holds the processor only by reference.
class MultiBandCompAudioProcessor;

// The multiband compressor's fixed-size window: every control bound to its parameter, four
// gain-reduction meters, the lock mode that moves a knob row across all bands, and the crossover
// knobs held within the engine's limits.
class MultiBandCompAudioProcessorEditor : public juce::AudioProcessorEditor
{
public:
    MultiBandCompAudioProcessorEditor (MultiBandCompAudioProcessor&, juce::AudioProcessorValueTreeState&);
    ~MultiBandCompAudioProcessorEditor() override;

    void paint (juce::Graphics&) override;
    void resized() override;

private:
    // Matches MultiBandCompressor::numBands; the three crossovers sit between these four bands.
    static constexpr int numBands = 4;
    static constexpr int numCrossovers = 3;

    using SliderAttachment = juce::AudioProcessorValueTreeState::SliderAttachment;
    using ButtonAttachment = juce::AudioProcessorValueTreeState::ButtonAttachment;
    using KnobRow = std::array<SmallKnob, numBands>;
    using SliderAttachmentRow = std::array<std::unique_ptr<SliderAttachment>, numBands>;

    void thresholdKnobChanged (SmallKnob& knob);
    void ratioKnobChanged (SmallKnob& knob);
    void attackKnobChanged (SmallKnob& knob);
    void releaseKnobChanged (SmallKnob& knob);
    void gainKnobChanged (SmallKnob& knob);
    void rowKnobChanged (KnobRow& row, const char* idStem, float* lastValues, SmallKnob& knob);
    void copyResetToOtherBands (KnobRow& row, SmallKnob& knob);
    void applyLockedDelta (KnobRow& row, const char* idStem, float* lastValues, SmallKnob& knob);
    void knobDragStarted (SmallKnob& knob);
    void knobDragEnded();
    void clampCrossoverKnob (SmallKnob& knob);

    // A member-function pointer lets one installer give each row its own handler, for example
    // thresholdKnobs with thresholdKnobChanged.
    void installRowCallbacks (KnobRow& row, void (MultiBandCompAudioProcessorEditor::*changed) (SmallKnob&));

    MultiBandCompAudioProcessor& audioProcessor;
    juce::AudioProcessorValueTreeState& valueTreeState;

    BgImage bgImage;
    Logo logo;
    std::array<MultiLabel, numBands> bandLabels;
    std::array<GainReductionMeter, numBands> meters;

    std::array<SmallKnob, numCrossovers> crossoverKnobs;
    // Attachments are declared after the controls they bind, so they are destroyed first, since
    // members are destroyed in reverse order.
    std::array<std::unique_ptr<SliderAttachment>, numCrossovers> crossoverAttachments;
    std::array<LabelKnob, numCrossovers> crossoverLabels;

    KnobRow thresholdKnobs;
    KnobRow attackKnobs;
    KnobRow releaseKnobs;
    KnobRow gainKnobs;
    KnobRow ratioKnobs;

    SliderAttachmentRow thresholdAttachments;
    SliderAttachmentRow ratioAttachments;
    SliderAttachmentRow attackAttachments;
    SliderAttachmentRow releaseAttachments;
    // Binds gainKnobs; these attachment rows do not follow the order of the knob rows.
    SliderAttachmentRow makeUpAttachments;

    MultiLabel soloLabel;
    std::array<SmallButton, numBands> soloButtons;
    std::array<std::unique_ptr<ButtonAttachment>, numBands> soloAttachments;

    SmallButton lockButton;
    std::unique_ptr<ButtonAttachment> lockAttachment;

    // Starts at -1, outside the band indices 0..3.
    int draggedBand = -1;
    float* lastThreshold;
    float* lastRatio;
    float* lastAttack;
    float* lastRelease;
    float* lastMakeUp;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MultiBandCompAudioProcessorEditor)
};

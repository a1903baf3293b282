// The parameter classes that keep their value on NaN behave like JUCE's for every finite number.

#include "MultiBandCompAudioProcessor.h"
#include "NanRejectingParameterBool.h"
#include "NanRejectingParameterFloat.h"
#include "OverflowingNumbers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <iterator>
#include <limits>
#include <memory>
#include <vector>

namespace
{
    // Quiet NaN, passed both as a new value and to convertFrom0to1; each use expects our parameter
    // to keep the value it had.
    constexpr float notANumber = std::numeric_limits<float>::quiet_NaN();
    constexpr float infinity = std::numeric_limits<float>::infinity();

    // Values inside 0..1, values outside it and both infinities, each given to both parameters and
    // compared. The 0.3 repeated at the end, coming after the infinities, checks that both
    // parameters return to the same finite value.
    const float numbers[] { 0.0f, 0.3f, 0.5f, 0.77f, 1.0f, -0.5f, 1.5f, infinity, -infinity, 0.3f };

    // Texts a float parameter takes for no value: words for values that are not numbers or not
    // finite, and numbers that overflow.
    const std::vector<const char*> notFiniteTexts = [] {
        // The lambda runs once, at static initialisation, and appends the shared overflowing texts
        // after the three words.
        std::vector<const char*> texts { "nan", "inf", "-inf" };
        texts.insert (texts.end(), std::begin (overflowingNumbers), std::end (overflowingNumbers));
        return texts;
    }();

    // JUCE's parameter beside ours; neither belongs to a processor.
    struct TwoParameters
    {
        // The owners are declared before the references, so they are filled before the references
        // bind to them; declaring the references first would dereference empty pointers.
        TwoParameters (std::unique_ptr<juce::RangedAudioParameter> juceParameter, std::unique_ptr<juce::RangedAudioParameter> ourParameter)
            : firstOwned (std::move (juceParameter)), secondOwned (std::move (ourParameter)),
              first (*firstOwned), second (*secondOwned)
        {
        }

        // They keep both parameters alive for the life of the pair; neither parameter has a
        // processor to own it.
        std::unique_ptr<juce::RangedAudioParameter> firstOwned, secondOwned;
        // first is always JUCE's parameter and second always ours, in the constructor's argument
        // order.
        juce::RangedAudioParameter& first;
        juce::RangedAudioParameter& second;
    };

    // Every number gives ours what it gives JUCE's; NaN leaves ours where it was.
    void expectSameForNumbersAndUnchangedOnNaN (TwoParameters& pair)
    {
        auto& juceParameter = pair.first;
        auto& ours = pair.second;
        // Checked before anything is set: the defaults and the step counts must already agree.
        EXPECT_EQ (ours.getValue(), juceParameter.getValue());
        EXPECT_EQ (ours.getNumSteps(), juceParameter.getNumSteps());

        for (const auto number : numbers)
        {
            juceParameter.setValueNotifyingHost (number);
            ours.setValueNotifyingHost (number);
            EXPECT_EQ (ours.getValue(), juceParameter.getValue()) << number;
            // Compared on the raw number, so out-of-range and infinite inputs must convert the
            // same way too.
            EXPECT_EQ (ours.convertFrom0to1 (number), juceParameter.convertFrom0to1 (number)) << number;
            EXPECT_EQ (ours.getCurrentValueAsText(), juceParameter.getCurrentValueAsText()) << number;

            // A switch reads any text that is not a number or a word for on as off, as JUCE's does.
            if (ours.isBoolean() || std::isfinite (number))
            {
                // The text is the number times 100; for example, 0.3 gives the text of 30.
                // Infinite numbers reach a float parameter here only as numbers, never as text.
                EXPECT_EQ (ours.getValueForText (juce::String (number * 100.0f)), juceParameter.getValueForText (juce::String (number * 100.0f))) << number;
            }

            // This is ours' value after the finite or infinite number, and it is the value that
            // NaN must leave in place.
            const auto before = ours.getValue();
            ours.setValueNotifyingHost (notANumber);
            EXPECT_EQ (ours.getValue(), before) << "NaN after " << number;
            // NaN converts as the kept value does, so NaN never reaches a denormalised result.
            EXPECT_EQ (ours.convertFrom0to1 (notANumber), ours.convertFrom0to1 (before)) << "NaN after " << number;

            // Switches are left out: as the comment above states, they read such texts as off,
            // which need not equal before.
            if (! ours.isBoolean())
            {
                for (const auto* text : notFiniteTexts)
                    EXPECT_EQ (ours.getValueForText (text), before) << text << " after " << number;
            }
        }
    }
}

// Skewed range from 20 to 15000 in steps of 1, with skew 0.25, not symmetric, a label and a
// default of 1000.
TEST (NanRejectingParameter, FloatWithSkewedRangeAndLabel)
{
    const juce::NormalisableRange<float> range { 20.0f, 15000.0f, 1.0f, 0.25f, false };
    const auto attributes = juce::AudioParameterFloatAttributes().withLabel ("Hz");
    TwoParameters pair (std::make_unique<juce::AudioParameterFloat> (juce::ParameterID { "a", 1 }, "A", range, 1000.0f, attributes),
                        std::make_unique<NanRejectingParameterFloat> (juce::ParameterID { "b", 1 }, "B", range, 1000.0f, attributes));

    // Our parameter must keep the range and label it was given, field by field.
    const auto& ourRange = pair.second.getNormalisableRange();
    EXPECT_EQ (ourRange.start, range.start);
    EXPECT_EQ (ourRange.end, range.end);
    EXPECT_EQ (ourRange.interval, range.interval);
    EXPECT_EQ (ourRange.skew, range.skew);
    EXPECT_EQ (ourRange.symmetricSkew, range.symmetricSkew);
    EXPECT_EQ (pair.second.getLabel(), "Hz");

    expectSameForNumbersAndUnchangedOnNaN (pair);
}

TEST (NanRejectingParameter, FloatWithFractionalInterval)
{
    // Interval 0.1 from a start of 0.01, so the snapped values are fractional.
    const juce::NormalisableRange<float> range { 0.01f, 60.0f, 0.1f, 1.0f };
    TwoParameters pair (std::make_unique<juce::AudioParameterFloat> (juce::ParameterID { "a", 0 }, "A", range, 0.5f),
                        std::make_unique<NanRejectingParameterFloat> (juce::ParameterID { "b", 0 }, "B", range, 0.5f));
    expectSameForNumbersAndUnchangedOnNaN (pair);
}

TEST (NanRejectingParameter, Switch)
{
    TwoParameters pair (std::make_unique<juce::AudioParameterBool> (juce::ParameterID { "a", 1 }, "A", true),
                        std::make_unique<NanRejectingParameterBool> (juce::ParameterID { "b", 1 }, "B", true));
    // isBoolean decides which checks the shared helper skips, so it is asserted first.
    EXPECT_TRUE (pair.second.isBoolean());
    expectSameForNumbersAndUnchangedOnNaN (pair);
}

// In the multiband processor's parameter tree, the raw value the engine reads and the tree's
// listeners never see NaN.
TEST (NanRejectingParameter, ParameterTreeListenersSeeNoNaN)
{
    // Keeps JUCE's GUI layer initialised for as long as the processor and its tree exist.
    juce::ScopedJuceInitialiser_GUI gui;
    MultiBandCompAudioProcessor processor;

    // sawNaN latches and is never reset, so a NaN seen for one id also fails the checks for the
    // ids after it.
    struct Recorder : juce::AudioProcessorValueTreeState::Listener
    {
        void parameterChanged (const juce::String&, float value) override { sawNaN = sawNaN || std::isnan (value); }
        bool sawNaN = false;
    } recorder;

    for (const auto* id : { "attack1", "lock" })
    {
        processor.apvts.addParameterListener (id, &recorder);
        auto& parameter = *processor.apvts.getParameter (id);
        // A known finite value goes in first, so the raw value compared after NaN is not just the
        // default.
        parameter.setValueNotifyingHost (0.25f);
        // The denormalised value the engine reads, captured so it can be compared after NaN.
        const auto raw = processor.apvts.getRawParameterValue (id)->load();

        parameter.setValueNotifyingHost (notANumber);
        EXPECT_EQ (processor.apvts.getRawParameterValue (id)->load(), raw) << id;
        EXPECT_FALSE (recorder.sawNaN) << id;
        // The recorder is declared after the processor and so is destroyed first; removing it
        // keeps the tree from holding a pointer to it.
        processor.apvts.removeParameterListener (id, &recorder);
    }
}

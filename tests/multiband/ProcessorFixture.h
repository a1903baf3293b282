#pragma once

#include <gtest/gtest.h>

#include "MultiBandCompAudioProcessor.h"

#include <cmath>
#include <functional>

// A processor with its parameter tree, prepared for 48 kHz blocks of 512 samples, and the small
// helpers the engine and processor tests share.
class ProcessorFixture : public ::testing::Test
{
protected:
    static constexpr double sampleRate = 48000.0;
    static constexpr int blockSize = 512;

    ProcessorFixture() { prepare (processor); }

    static void prepare (MultiBandCompAudioProcessor& p, double rate = sampleRate, int size = blockSize)
    {
        p.setRateAndBufferSizeDetails (rate, size);
        p.prepareToPlay (rate, size);
    }

    // Sets a parameter the way the host or an attachment does: through its normalised value.
    static void setParameter (MultiBandCompAudioProcessor& p, const juce::String& id, float value)
    {
        auto* parameter = p.apvts.getParameter (id);
        ASSERT_NE (parameter, nullptr) << id;
        parameter->setValueNotifyingHost (parameter->convertTo0to1 (value));
    }

    void setParameter (const juce::String& id, float value) { setParameter (processor, id, value); }

    // Sets the value the engine reads, bypassing the parameter's interval.
    void setRawValue (const juce::String& id, float value)
    {
        processor.apvts.getRawParameterValue (id)->store (value);
    }

    float rawValue (const juce::String& id) const
    {
        return processor.apvts.getRawParameterValue (id)->load();
    }

    static juce::String band (const char* stem, int bandNumber) { return stem + juce::String (bandNumber); }

    void setForAllBands (const char* stem, float value)
    {
        for (int n = 1; n <= MultiBandCompressor::numBands; ++n)
            setParameter (band (stem, n), value);
    }

    // One block through a processor's engine, as processBlock runs it, under the denormal guard.
    static void runEngine (MultiBandCompAudioProcessor& p, juce::AudioBuffer<float>& block)
    {
        juce::ScopedNoDenormals noDenormals;
        p.engine.updateParameters (p.apvts);
        p.engine.process (block);
    }

    void runEngine (juce::AudioBuffer<float>& block) { runEngine (processor, block); }

    // Fills every channel with source (sample index from the start of the signal).
    static void fill (juce::AudioBuffer<float>& block, int firstSample, const std::function<float (int)>& source)
    {
        for (int c = 0; c < block.getNumChannels(); ++c)
            for (int i = 0; i < block.getNumSamples(); ++i)
                block.setSample (c, i, source (firstSample + i));
    }

    static std::function<float (int)> sine (double frequency, float amplitude)
    {
        return [=] (int i) {
            return amplitude * static_cast<float> (std::sin (juce::MathConstants<double>::twoPi * frequency * i / sampleRate));
        };
    }

    // White noise from a fixed seed, uniform in [-amplitude, amplitude].
    static std::function<float (int)> noise (float amplitude, juce::int64 seed = 1234)
    {
        auto random = std::make_shared<juce::Random> (seed);
        return [=] (int) { return amplitude * (2.0f * random->nextFloat() - 1.0f); };
    }

    juce::ScopedJuceInitialiser_GUI gui;
    juce::MidiBuffer midi;
    MultiBandCompAudioProcessor processor;
    MultiBandCompressor& engine = processor.engine;
};

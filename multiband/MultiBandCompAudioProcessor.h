#pragma once

#include "MultiBandCompressor.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>
#include <atomic>

// The audio processor of the multiband compressor: owns the 28 parameters, the signal engine,
// the published gain reduction and the lock mode's last knob values, writes the state chunk and
// creates the editor.
class MultiBandCompAudioProcessor : public juce::AudioProcessor
{
public:
    static constexpr int numBands = MultiBandCompressor::numBands;
    static constexpr int numChannels = MultiBandCompressor::numChannels;

    MultiBandCompAudioProcessor();
    ~MultiBandCompAudioProcessor() override;

    const juce::String getName() const override;

    void prepareToPlay (double sampleRate, int samplesPerBlock) override;
    void releaseResources() override;
    void processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midiMessages) override;
    using juce::AudioProcessor::processBlock;

    double getTailLengthSeconds() const override;
    bool acceptsMidi() const override;
    bool producesMidi() const override;
    bool isMidiEffect() const override;

    juce::AudioProcessorEditor* createEditor() override;
    bool hasEditor() const override;

    int getNumPrograms() override;
    int getCurrentProgram() override;
    void setCurrentProgram (int index) override;
    const juce::String getProgramName (int index) override;
    void changeProgramName (int index, const juce::String& newName) override;

    void getStateInformation (juce::MemoryBlock& destData) override;
    void setStateInformation (const void* data, int sizeInBytes) override;

    bool isBusesLayoutSupported (const BusesLayout& layouts) const override;

    juce::AudioProcessorValueTreeState apvts;

    // Gain reduction of the last processed block in dB (zero or more), [band][channel], left first.
    std::array<std::array<std::atomic<float>, numChannels>, numBands> gainReductionDb;

    // Last knob values of the editor's lock mode; only the message thread touches them.
    std::array<float, numBands> lastThreshold {};
    std::array<float, numBands> lastRatio {};
    std::array<float, numBands> lastAttack {};
    std::array<float, numBands> lastRelease {};
    std::array<float, numBands> lastMakeUp {};

    MultiBandCompressor engine;

private:
    using GainChanges = float[numBands][numChannels];

    void addParameters();
    void processInPieces (juce::AudioBuffer<float>& buffer, GainChanges& deepest);
    void publishGainReduction (const GainChanges& deepest);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MultiBandCompAudioProcessor)
};

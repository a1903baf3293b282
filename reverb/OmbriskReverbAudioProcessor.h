#pragma once

#include "ListenerGate.h"
#include "ReverbNetwork.h"

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_dsp/juce_dsp.h>

#include <atomic>

// The reverb plug-in: one reverb network per channel, tone filters and soft clip on the wet signal,
// a wet/dry mix, and "decay" and "masterBypass" handed to the networks by the parameter listener.
class OmbriskReverbAudioProcessor : public juce::AudioProcessor,
                                    public juce::AudioProcessorValueTreeState::Listener
{
public:
    OmbriskReverbAudioProcessor();
    ~OmbriskReverbAudioProcessor() override;

    const juce::String getName() const override;

    void prepareToPlay (double sampleRate, int maximumExpectedSamplesPerBlock) override;
    void releaseResources() override;

    bool isBusesLayoutSupported (const BusesLayout& layouts) const override;

    using juce::AudioProcessor::processBlock;
    using juce::AudioProcessor::processBlockBypassed;
    void processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midiMessages) override;
    void processBlockBypassed (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midiMessages) override;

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

    void parameterChanged (const juce::String& parameterID, float newValue) override;

    // The networks as they stand; a reference holds until the next prepareToPlay.
    const ReverbNetwork& getReverbLeft() const { return *reverbLeft.load(); }
    const ReverbNetwork& getReverbRight() const { return *reverbRight.load(); }

    juce::AudioProcessorValueTreeState apvts;

private:
    void followLatestSettings();

    // The mix parameter's raw value, looked up once; the audio thread reads it every block.
    const std::atomic<float>& mix;

    juce::dsp::IIR::Filter<float> toneLowPassLeft;
    juce::dsp::IIR::Filter<float> toneLowPassRight;
    juce::dsp::IIR::Filter<float> toneHighPassLeft;
    juce::dsp::IIR::Filter<float> toneHighPassRight;

    // Owned. prepareToPlay replaces them while a parameter listener may be using them on another
    // thread, so they are published atomically and retired through listenerGate. The hand-over
    // (these pointers, the gate and the latest settings below) uses sequentially consistent
    // atomics: each side must see the other's store before its own next load.
    std::atomic<ReverbNetwork*> reverbLeft;
    std::atomic<ReverbNetwork*> reverbRight;
    ListenerGate listenerGate;

    // The settings the listener was last given; prepareToPlay carries them over to new networks.
    // The listener counts each setting it stores, so prepareToPlay can tell whether one came in
    // while it was carrying them over.
    std::atomic<float> latestRt60;
    std::atomic<bool> latestBypass { false };
    std::atomic<unsigned> settingsStored { 0 };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (OmbriskReverbAudioProcessor)
};

#pragma once

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_dsp/juce_dsp.h>

#include <array>
#include <atomic>
#include <mutex>

// The four-band signal engine: keeps the three crossovers apart, splits each block into four
// Linkwitz-Riley bands that add up to an all-pass copy of the input, compresses and saturates
// every band with a linked stereo detector and sums the bands back into the block.
class MultiBandCompressor
{
public:
    static constexpr int numBands = 4;
    static constexpr int numChannels = 2;

    using Filter = juce::dsp::LinkwitzRileyFilter<float>;
    using FilterChain = juce::dsp::ProcessorChain<Filter, Filter>;

    MultiBandCompressor();

    // Keeps the parameter look-ups of the given tree, so that no block has to search for them.
    void linkParameters (juce::AudioProcessorValueTreeState& parameters);

    void prepare (double newSampleRate, int maximumBlockSize);

    // Held by a restore while it writes the parameters. It gives the crossover limits their values
    // from construction again before the restore writes anything, so that the editor's crossover
    // knobs hold each restored value inside limits that no earlier value drew, and the first block
    // after the restore keeps the restored crossovers apart from their own values alone, as a fresh
    // engine does. Meanwhile every block keeps the crossovers it has and writes none back, without
    // waiting.
    [[nodiscard]] std::unique_lock<std::mutex> beginRestore();

    void updateParameters (juce::AudioProcessorValueTreeState& parameters);
    void process (juce::AudioBuffer<float>& block);

    double sampleRate = 0.0;
    int blockSize = 0;
    bool anySolo = false;

    float crossoverMid = 0.0f;
    float crossoverLow = 0.0f;
    float crossoverHigh = 0.0f;

    float thresholdDb[numBands] {};
    float attackCoeff[numBands] {};
    float releaseCoeff[numBands] {};
    float ratioFactor[numBands] {};
    float makeUpDb[numBands] {};
    bool soloed[numBands] {};

    // [0] lower limit of the middle crossover, [1] lower limit of the highest,
    // [2] upper limit of the middle crossover, [3] upper limit of the lowest.
    std::array<std::atomic<float>, 4> crossoverLimits;
    juce::NormalisableRange<float> crossoverRange { 20.0f, 15000.0f, 1.0f, 0.25f, false };

    float bandEnvelope[numBands] {};
    float gainReductionMin[numBands][numChannels] {};

    juce::AudioBuffer<float> lowPath;
    juce::AudioBuffer<float> highPath;
    juce::AudioBuffer<float> bandBuffers[numBands];
    juce::AudioBuffer<float> envelopeBuffers[numBands];

    FilterChain lowChain;
    FilterChain highChain;
    Filter bandFilters[numBands];

private:
    struct BandParameters
    {
        std::atomic<float>* threshold = nullptr;
        std::atomic<float>* makeUp = nullptr;
        std::atomic<float>* attack = nullptr;
        std::atomic<float>* release = nullptr;
        std::atomic<float>* ratio = nullptr;
        std::atomic<float>* solo = nullptr;
    };

    struct ParameterLinks
    {
        const juce::AudioProcessorValueTreeState* tree = nullptr;
        std::atomic<float>* crossoverMid = nullptr;
        std::atomic<float>* crossoverLow = nullptr;
        std::atomic<float>* crossoverHigh = nullptr;
        juce::RangedAudioParameter* crossoverMidParameter = nullptr;
        juce::RangedAudioParameter* crossoverLowParameter = nullptr;
        juce::RangedAudioParameter* crossoverHighParameter = nullptr;
        BandParameters bands[numBands];
    };

    void resetCrossoverLimits();
    void updateCrossovers (juce::AudioProcessorValueTreeState& parameters);
    void splitLowHigh();
    void splitBands();
    void detectEnvelopes();
    void applyGain();
    void sumBands (juce::AudioBuffer<float>& block);

    ParameterLinks links;

    // A block only tries it.
    std::mutex restoreLock;
};

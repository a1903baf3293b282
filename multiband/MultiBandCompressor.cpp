#include "MultiBandCompressor.h"

#include "FilterLimits.h"
#include "ParameterIds.h"
#include "Saturation.h"

#include <algorithm>
#include <cmath>

namespace
{
    constexpr float upperSpacing = 1.25f;   // a crossover stays at least this far above the next lower one
    constexpr float lowerSpacing = 0.8f;    // ... and at most this fraction of the next higher one
    constexpr int gainStretch = 64;         // samples whose gains are worked out before they are applied

    float millisecondsToCoefficient (float milliseconds, float sampleRate) noexcept
    {
        return std::exp (-1.0f / ((milliseconds / 1000.0f) * sampleRate));
    }

    // A magnitude that is not a number counts as silence.
    float magnitude (float sample) noexcept
    {
        const auto m = std::abs (sample);
        return std::isnan (m) ? 0.0f : m;
    }

    // The crossovers keep their values; a filter takes one at or above its highest stable cutoff
    // as that cutoff.
    void configure (MultiBandCompressor::Filter& filter, juce::dsp::LinkwitzRileyFilterType type,
                    float cutoff, double sampleRate)
    {
        filter.setType (type);
        filter.setCutoffFrequency (FilterLimits::stableCorner (cutoff, sampleRate));
    }
}

MultiBandCompressor::MultiBandCompressor()
{
    resetCrossoverLimits();
}

void MultiBandCompressor::resetCrossoverLimits()
{
    crossoverLimits[0].store (crossoverRange.start, std::memory_order_relaxed);
    crossoverLimits[1].store (crossoverRange.start, std::memory_order_relaxed);
    crossoverLimits[2].store (crossoverRange.end, std::memory_order_relaxed);
    crossoverLimits[3].store (crossoverRange.end, std::memory_order_relaxed);
}

std::unique_lock<std::mutex> MultiBandCompressor::beginRestore()
{
    std::unique_lock<std::mutex> restoring (restoreLock);
    resetCrossoverLimits();
    return restoring;
}

void MultiBandCompressor::linkParameters (juce::AudioProcessorValueTreeState& parameters)
{
    links.tree = &parameters;
    links.crossoverMid = parameters.getRawParameterValue (ParameterIds::crossoverMid);
    links.crossoverLow = parameters.getRawParameterValue (ParameterIds::crossoverLow);
    links.crossoverHigh = parameters.getRawParameterValue (ParameterIds::crossoverHigh);
    links.crossoverMidParameter = parameters.getParameter (ParameterIds::crossoverMid);
    links.crossoverLowParameter = parameters.getParameter (ParameterIds::crossoverLow);
    links.crossoverHighParameter = parameters.getParameter (ParameterIds::crossoverHigh);

    // The crossovers the filters take until a block has clamped them (also when the first block
    // comes during a restore).
    crossoverMid = links.crossoverMid->load (std::memory_order_relaxed);
    crossoverLow = links.crossoverLow->load (std::memory_order_relaxed);
    crossoverHigh = links.crossoverHigh->load (std::memory_order_relaxed);

    for (int i = 0; i < numBands; ++i)
    {
        auto& band = links.bands[i];
        band.threshold = parameters.getRawParameterValue (ParameterIds::forBand (ParameterIds::threshold, i));
        band.makeUp = parameters.getRawParameterValue (ParameterIds::forBand (ParameterIds::makeUp, i));
        band.attack = parameters.getRawParameterValue (ParameterIds::forBand (ParameterIds::attack, i));
        band.release = parameters.getRawParameterValue (ParameterIds::forBand (ParameterIds::release, i));
        band.ratio = parameters.getRawParameterValue (ParameterIds::forBand (ParameterIds::ratio, i));
        band.solo = parameters.getRawParameterValue (ParameterIds::forBand (ParameterIds::solo, i));
    }
}

void MultiBandCompressor::prepare (double newSampleRate, int maximumBlockSize)
{
    const juce::dsp::ProcessSpec spec { newSampleRate, static_cast<juce::uint32> (maximumBlockSize),
                                        static_cast<juce::uint32> (numChannels) };

    lowPath.setSize (numChannels, maximumBlockSize);
    highPath.setSize (numChannels, maximumBlockSize);

    for (int i = 0; i < numBands; ++i)
    {
        bandBuffers[i].setSize (numChannels, maximumBlockSize);
        envelopeBuffers[i].setSize (numChannels, maximumBlockSize);
        bandFilters[i].prepare (spec);
    }

    lowChain.prepare (spec);
    highChain.prepare (spec);
}

void MultiBandCompressor::updateParameters (juce::AudioProcessorValueTreeState& parameters)
{
    if (links.tree != &parameters)
        linkParameters (parameters);

    updateCrossovers (parameters);

    anySolo = false;
    const auto fs = static_cast<float> (sampleRate);

    for (int i = 0; i < numBands; ++i)
    {
        const auto& band = links.bands[i];
        thresholdDb[i] = band.threshold->load (std::memory_order_relaxed);
        makeUpDb[i] = band.makeUp->load (std::memory_order_relaxed);
        attackCoeff[i] = millisecondsToCoefficient (band.attack->load (std::memory_order_relaxed), fs);
        releaseCoeff[i] = millisecondsToCoefficient (band.release->load (std::memory_order_relaxed), fs);
        ratioFactor[i] = 1.0f - 1.0f / band.ratio->load (std::memory_order_relaxed);
        soloed[i] = band.solo->load (std::memory_order_relaxed) != 0.0f;

        if (soloed[i])
            anySolo = true;
    }
}

// Clamps each crossover against the limits the previous block left, derives this block's limits
// from the clamped values, clamps again and hands the results back to the parameters. While a
// restore writes the parameters, the block keeps the crossovers it has and writes nothing back:
// otherwise it would clamp the restored crossovers against limits drawn from a mix of old and new
// values and hand those back to the parameters.
void MultiBandCompressor::updateCrossovers (juce::AudioProcessorValueTreeState&)
{
    const std::unique_lock<std::mutex> noRestore (restoreLock, std::try_to_lock);

    if (! noRestore.owns_lock())
        return;

    const auto a = links.crossoverMid->load (std::memory_order_relaxed);
    const auto b = links.crossoverLow->load (std::memory_order_relaxed);
    const auto c = links.crossoverHigh->load (std::memory_order_relaxed);

    auto limit0 = crossoverLimits[0].load (std::memory_order_relaxed);
    auto limit1 = crossoverLimits[1].load (std::memory_order_relaxed);
    auto limit2 = crossoverLimits[2].load (std::memory_order_relaxed);
    auto limit3 = crossoverLimits[3].load (std::memory_order_relaxed);

    const auto bClamped = std::min (limit3, b);
    const auto aClamped = std::min (limit2, std::max (limit0, a));
    const auto cClamped = std::max (limit1, c);

    limit0 = std::min (limit3, upperSpacing * bClamped);
    limit3 = std::max (limit0, lowerSpacing * aClamped);
    limit2 = std::max (limit1, lowerSpacing * cClamped);
    limit1 = std::min (limit2, upperSpacing * aClamped);

    crossoverLimits[0].store (limit0, std::memory_order_relaxed);
    crossoverLimits[1].store (limit1, std::memory_order_relaxed);
    crossoverLimits[2].store (limit2, std::memory_order_relaxed);
    crossoverLimits[3].store (limit3, std::memory_order_relaxed);

    crossoverLow = std::min (limit3, bClamped);
    crossoverMid = std::min (limit2, std::max (limit0, aClamped));
    crossoverHigh = std::max (limit1, cClamped);

    links.crossoverMidParameter->setValueNotifyingHost (crossoverRange.convertTo0to1 (crossoverMid));
    links.crossoverLowParameter->setValueNotifyingHost (crossoverRange.convertTo0to1 (crossoverLow));
    links.crossoverHighParameter->setValueNotifyingHost (crossoverRange.convertTo0to1 (crossoverHigh));
}

void MultiBandCompressor::process (juce::AudioBuffer<float>& block)
{
    lowPath.makeCopyOf (block, true);
    highPath.makeCopyOf (block, true);
    splitLowHigh();

    bandBuffers[0].makeCopyOf (lowPath, true);
    bandBuffers[1].makeCopyOf (lowPath, true);
    bandBuffers[2].makeCopyOf (highPath, true);
    bandBuffers[3].makeCopyOf (highPath, true);
    splitBands();

    detectEnvelopes();
    applyGain();
    sumBands (block);
}

// The filters run one sample at a time with every channel, and every filter that does not wait
// for another, side by side: each filter still sees its samples in the order of a block-wise run
// and, like one, snaps its state to zero at the end of the block, so the results are the same;
// only the latencies of the independent filters overlap. A sample that is not finite enters as 0
// and one near the end of the float range as the largest safe input, so that the filters' state
// stays finite and the detectors go on as if 0 (or that input) had been there.
void MultiBandCompressor::splitLowHigh()
{
    using Type = juce::dsp::LinkwitzRileyFilterType;

    configure (lowChain.get<0>(), Type::lowpass, crossoverMid, sampleRate);
    configure (lowChain.get<1>(), Type::allpass, crossoverHigh, sampleRate);
    configure (highChain.get<0>(), Type::highpass, crossoverMid, sampleRate);
    configure (highChain.get<1>(), Type::allpass, crossoverLow, sampleRate);

    const auto numSamples = lowPath.getNumSamples();
    const auto numPathChannels = std::min (lowPath.getNumChannels(), numChannels);
    float* low[numChannels] {};
    float* high[numChannels] {};

    for (int c = 0; c < numPathChannels; ++c)
    {
        low[c] = lowPath.getWritePointer (c);
        high[c] = highPath.getWritePointer (c);
    }

    for (int i = 0; i < numSamples; ++i)
    {
        for (int c = 0; c < numPathChannels; ++c)
        {
            const auto lowInput = FilterLimits::safeInput (low[c][i]);
            const auto highInput = FilterLimits::safeInput (high[c][i]);
            low[c][i] = lowChain.get<1>().processSample (c, lowChain.get<0>().processSample (c, lowInput));
            high[c][i] = highChain.get<1>().processSample (c, highChain.get<0>().processSample (c, highInput));
        }
    }

    lowChain.get<0>().snapToZero();
    lowChain.get<1>().snapToZero();
    highChain.get<0>().snapToZero();
    highChain.get<1>().snapToZero();
}

void MultiBandCompressor::splitBands()
{
    using Type = juce::dsp::LinkwitzRileyFilterType;

    configure (bandFilters[0], Type::lowpass, crossoverLow, sampleRate);
    configure (bandFilters[1], Type::highpass, crossoverLow, sampleRate);
    configure (bandFilters[2], Type::lowpass, crossoverHigh, sampleRate);
    configure (bandFilters[3], Type::highpass, crossoverHigh, sampleRate);

    const auto numSamples = bandBuffers[0].getNumSamples();
    const auto numBandChannels = std::min (bandBuffers[0].getNumChannels(), numChannels);
    float* samples[numBands][numChannels] {};

    for (int n = 0; n < numBands; ++n)
        for (int c = 0; c < numBandChannels; ++c)
            samples[n][c] = bandBuffers[n].getWritePointer (c);

    for (int i = 0; i < numSamples; ++i)
        for (int c = 0; c < numBandChannels; ++c)
            for (int n = 0; n < numBands; ++n)
                samples[n][c][i] = bandFilters[n].processSample (c, samples[n][c][i]);

    for (auto& filter : bandFilters)
        filter.snapToZero();
}

// A peak follower per band, linked across both channels: rises with the attack coefficient,
// falls (or holds) with the release coefficient, and carries over from block to block.
void MultiBandCompressor::detectEnvelopes()
{
    for (int n = 0; n < numBands; ++n)
    {
        const auto& band = bandBuffers[n];
        const auto numSamples = band.getNumSamples();
        const auto* left = band.getReadPointer (0);
        const auto* right = band.getNumChannels() > 1 ? band.getReadPointer (1) : nullptr;
        auto* envelopeLeft = envelopeBuffers[n].getWritePointer (0);
        auto* envelopeRight = envelopeBuffers[n].getWritePointer (1);
        const auto attack = attackCoeff[n];
        const auto release = releaseCoeff[n];
        auto envelope = bandEnvelope[n];

        for (int i = 0; i < numSamples; ++i)
        {
            auto x = magnitude (left[i]);

            if (right != nullptr)
                x = std::max (x, magnitude (right[i]));

            const auto coefficient = x > envelope ? attack : release;
            envelope = (envelope - x) * coefficient + x;
            envelopeLeft[i] = envelope;
            envelopeRight[i] = envelope;
        }

        bandEnvelope[n] = envelope;
    }
}

// Hard-knee gain computer in decibels, make-up gain and band saturation. The detector is linked,
// so both envelope channels hold the same value and both channels of a sample share one gain. The
// gains of a stretch of samples are worked out first and then applied, channel by channel, so that
// the saturation runs over whole rows of samples.
void MultiBandCompressor::applyGain()
{
    for (auto& band : gainReductionMin)
        std::fill (std::begin (band), std::end (band), 0.0f);

    for (int n = 0; n < numBands; ++n)
    {
        auto& band = bandBuffers[n];
        const auto numSamples = band.getNumSamples();

        if (numSamples == 0)
            continue;

        const auto* envelope = envelopeBuffers[n].getReadPointer (0);
        const auto threshold = thresholdDb[n];
        const auto ratio = ratioFactor[n];
        const auto makeUp = makeUpDb[n];
        const auto numBandChannels = std::min (band.getNumChannels(), numChannels);
        auto deepest = 0.0f;

        for (int start = 0; start < numSamples; start += gainStretch)
        {
            const auto count = std::min (gainStretch, numSamples - start);
            float gains[gainStretch];

            for (int i = 0; i < count; ++i)
            {
                const auto level = juce::Decibels::gainToDecibels (envelope[start + i]);
                const auto change = std::min ((threshold - level) * ratio, 0.0f);
                deepest = std::min (deepest, change);
                gains[i] = std::pow (10.0f, (change + makeUp) * 0.05f);
            }

            for (int c = 0; c < numBandChannels; ++c)
            {
                auto* samples = band.getWritePointer (c, start);

                for (int i = 0; i < count; ++i)
                    samples[i] = Saturation::saturate (gains[i] * samples[i], Saturation::bandDrive);
            }
        }

        for (auto& channelMin : gainReductionMin[n])
            channelMin = deepest;
    }
}

// Adds the audible bands (all of them, or the soloed ones while any solo is on) back into the
// block and saturates the sum.
void MultiBandCompressor::sumBands (juce::AudioBuffer<float>& block)
{
    block.clear();

    const auto numSamples = block.getNumSamples();
    const auto numBlockChannels = std::min (block.getNumChannels(), numChannels);

    for (int c = 0; c < numBlockChannels; ++c)
        for (int n = 0; n < numBands; ++n)
            if (! anySolo || soloed[n])
                block.addFrom (c, 0, bandBuffers[n].getReadPointer (c), numSamples);

    for (int c = 0; c < block.getNumChannels(); ++c)
    {
        auto* samples = block.getWritePointer (c);

        for (int i = 0; i < numSamples; ++i)
            samples[i] = Saturation::saturate (samples[i], Saturation::outputDrive);
    }
}

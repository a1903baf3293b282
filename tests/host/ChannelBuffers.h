#pragma once

#include <cmath>
#include <vector>

namespace vsthost
{

// Non-interleaved sample buffers in the shape the VST 2 process calls take (one pointer per
// channel). Sized once; handing them to a process call allocates nothing.
template <typename Sample>
class ChannelBuffers
{
public:
    ChannelBuffers (int numChannels, int numFrames, Sample fill = Sample (0))
        : frames (numFrames),
          samples ((std::size_t) numChannels, std::vector<Sample> ((std::size_t) numFrames, fill))
    {
        for (auto& channel : samples)
            pointers.push_back (channel.data());
    }

    int numChannels() const { return (int) samples.size(); }
    int numFrames() const { return frames; }

    Sample* channel (int index) { return samples[(std::size_t) index].data(); }
    const Sample* channel (int index) const { return samples[(std::size_t) index].data(); }
    Sample** data() { return pointers.data(); }

    void fill (Sample value)
    {
        for (auto& channel : samples)
            for (auto& s : channel)
                s = value;
    }

private:
    int frames;
    std::vector<std::vector<Sample>> samples;
    std::vector<Sample*> pointers;
};

// True when every sample of every channel is a finite number.
template <typename Sample>
bool allFinite (const ChannelBuffers<Sample>& buffers)
{
    for (int c = 0; c < buffers.numChannels(); ++c)
        for (int i = 0; i < buffers.numFrames(); ++i)
            if (! std::isfinite (buffers.channel (c)[i]))
                return false;

    return true;
}

using FloatBuffers = ChannelBuffers<float>;
using DoubleBuffers = ChannelBuffers<double>;

}

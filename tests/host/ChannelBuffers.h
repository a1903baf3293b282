#pragma once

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

using FloatBuffers = ChannelBuffers<float>;
using DoubleBuffers = ChannelBuffers<double>;

}

// The multiband compressor's window as a host shows it: the built plug-in library, loaded by the
// test host, with its editor open in the host's X11 window.

#include "VstHost.h"
#include "HostCallWatchdog.h"

#include <gtest/gtest.h>

#include <X11/Xlib.h>

#include <array>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <string>
#include <thread>
#include <vector>

using vsthost::VstHost;

namespace
{
    constexpr float sampleRate = 44100.0f;
    constexpr VstInt32 blockSize = 512;

    // Band b's left bar, five pixels below its top row: between the bar's segment lines, and lit
    // from about 1 dB of gain reduction on.
    int leftBarX (int band) { return 152 + 170 * band + 15; }
    constexpr int barProbeY = 150 + 20 + 5;

    std::uint32_t red (std::uint32_t rgb) { return (rgb >> 16) & 0xff; }
    std::uint32_t green (std::uint32_t rgb) { return (rgb >> 8) & 0xff; }
    std::uint32_t blue (std::uint32_t rgb) { return rgb & 0xff; }

    bool isLit (std::uint32_t rgb) { return red (rgb) > 200 && green (rgb) > 60 && blue (rgb) < 80; }
    bool isDark (std::uint32_t rgb) { return red (rgb) < 40 && green (rgb) < 40 && blue (rgb) < 40; }

    std::string hex (std::uint32_t rgb)
    {
        char text[8];
        std::snprintf (text, sizeof (text), "%06x", (unsigned) rgb);
        return text;
    }

    // One tone in each band, each well above the default threshold of -24 dB.
    class FourTones
    {
    public:
        void fill (vsthost::FloatBuffers& buffers)
        {
            const float frequencies[] { 50.0f, 400.0f, 4000.0f, 13000.0f };

            for (int i = 0; i < buffers.numFrames(); ++i, ++frame)
            {
                float sample = 0.0f;

                for (auto f : frequencies)
                    sample += 0.2f * std::sin (2.0f * 3.14159265f * f * (float) frame / sampleRate);

                for (int c = 0; c < buffers.numChannels(); ++c)
                    buffers.channel (c)[i] = sample;
            }
        }

    private:
        long frame = 0;
    };

    // Runs blocks of the four tones through the plug-in on a thread of its own, as a host's audio
    // thread does, until it is destroyed.
    class AudioThread
    {
    public:
        explicit AudioThread (VstHost& host)
            : thread ([this, &host]
              {
                  FourTones tones;
                  vsthost::FloatBuffers in { 2, blockSize };
                  vsthost::FloatBuffers out { 2, blockSize };

                  while (running.load())
                  {
                      tones.fill (in);
                      host.processReplacing (in, out);
                      std::this_thread::sleep_for (std::chrono::milliseconds (2));
                  }
              })
        {
        }

        ~AudioThread()
        {
            running.store (false);
            thread.join();
        }

    private:
        std::atomic<bool> running { true };
        std::thread thread;
    };

    // The windows directly inside the host's window, and the size of the first.
    struct ChildWindows
    {
        unsigned int count = 0;
        unsigned int width = 0;
        unsigned int height = 0;
    };

    bool showsBackground (const vsthost::RgbImage& image) { return image.pixel (5, 470) == 0x555555u; }

    bool allBarsAre (bool (*state) (std::uint32_t), const vsthost::RgbImage& image)
    {
        for (int b = 0; b < 4; ++b)
            if (! state (image.pixel (leftBarX (b), barProbeY)))
                return false;

        return true;
    }

    // A rectangle of the window, (x, y, width, height), and the number of its pixels that show
    // something other than the background.
    using Area = std::array<int, 4>;

    int drawnPixels (const vsthost::RgbImage& image, const Area& area)
    {
        int drawn = 0;

        for (int y = area[1]; y < area[1] + area[3]; ++y)
            for (int x = area[0]; x < area[0] + area[2]; ++x)
                drawn += image.pixel (x, y) != 0x555555u ? 1 : 0;

        return drawn;
    }

    ChildWindows childWindows (VstHost& host)
    {
        auto& window = host.editorWindow();
        Window root = 0, parent = 0;
        Window* children = nullptr;
        ChildWindows result;
        XQueryTree (window.display(), window.id(), &root, &parent, &children, &result.count);

        if (children != nullptr)
        {
            int x = 0, y = 0;
            unsigned int border = 0, depth = 0;
            XGetGeometry (window.display(), children[0], &root, &x, &y, &result.width, &result.height, &border, &depth);
            XFree (children);
        }

        return result;
    }

    class MultiBandEditorHost : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            ASSERT_TRUE (host.load (VANTORQ_PLUGIN)) << host.error();
            host.prepare (sampleRate, blockSize);
            host.resume();
        }

        void process (int blocks, bool loud)
        {
            for (int i = 0; i < blocks; ++i)
            {
                if (loud)
                    tones.fill (input);
                else
                    input.fill (0.0f);

                ASSERT_TRUE (host.processReplacing (input, output));
            }
        }

        // Idles the editor until what it shows passes check, for at most 600 idle spells of a
        // tenth of a second: a minute on an idle machine, and as many chances to paint on a
        // loaded machine or in a sanitizer build, where each spell takes longer. Returns the
        // last capture.
        template <typename Check>
        vsthost::RgbImage captureWhen (Check check)
        {
            auto image = host.captureEditor();

            for (int i = 0; i < 600 && ! check (image); ++i)
            {
                host.idleEditor (100);
                image = host.captureEditor();
            }

            return image;
        }

        VstHost host;
        FourTones tones;
        vsthost::FloatBuffers input { 2, blockSize };
        vsthost::FloatBuffers output { 2, blockSize };
    };
}

TEST_F (MultiBandEditorHost, ReportsItsFixedSizeBeforeAndAfterOpening)
{
    ERect rect {};
    ASSERT_TRUE (host.editorRect (rect));
    EXPECT_EQ (rect.right - rect.left, 730);
    EXPECT_EQ (rect.bottom - rect.top, 480);

    ASSERT_TRUE (host.openEditor()) << host.error();
    host.idleEditor();
    EXPECT_EQ (host.editorWindow().width(), 730);
    EXPECT_EQ (host.editorWindow().height(), 480);

    // The editor's own window sits inside the host's.
    const auto children = childWindows (host);
    EXPECT_EQ (children.count, 1u);
    EXPECT_EQ (children.width, 730u);
    EXPECT_EQ (children.height, 480u);

    ASSERT_TRUE (host.editorRect (rect));
    EXPECT_EQ (rect.right - rect.left, 730);
    EXPECT_EQ (rect.bottom - rect.top, 480);
}

TEST_F (MultiBandEditorHost, ShowsNothingButBackgroundBesideTheKnobs)
{
    ASSERT_TRUE (host.openEditor()) << host.error();

    // Knobs, and strips beside them that only the background covers. A knob's first paint
    // reaches into its strips, and the window then redraws them: the test waits until every knob
    // has been drawn and its strips are clean again, and fails when they stay marked.
    struct Neighbourhood
    {
        const char* what;
        Area knob;
        Area strip;
    };

    std::vector<Neighbourhood> neighbourhoods;

    for (int b = 0; b < 4; ++b)
    {
        const int thresholdX = 60 + 170 * b;
        const Area threshold { thresholdX, 170, 62, 75 };
        neighbourhoods.push_back ({ "left of a threshold knob", threshold, { thresholdX - 10, 170, 10, 75 } });
        neighbourhoods.push_back ({ "right of a threshold knob", threshold, { thresholdX + 62, 170, 10, 75 } });
    }

    neighbourhoods.push_back ({ "left of band 1's attack knob", { 35, 255, 50, 70 }, { 25, 255, 10, 70 } });
    neighbourhoods.push_back ({ "left of band 1's release knob", { 95, 255, 50, 70 }, { 85, 255, 10, 70 } });
    neighbourhoods.push_back ({ "left of band 1's ratio knob", { 35, 335, 50, 70 }, { 25, 335, 10, 70 } });
    neighbourhoods.push_back ({ "left of band 1's gain knob", { 95, 335, 50, 70 }, { 85, 335, 10, 70 } });
    neighbourhoods.push_back ({ "left of the lowest crossover knob", { 162, 60, 62, 80 }, { 152, 60, 10, 80 } });

    // A knob drawn covers far more than this many of its pixels.
    constexpr int drawnKnob = 500;

    const auto image = captureWhen ([&] (const vsthost::RgbImage& i)
    {
        if (! showsBackground (i))
            return false;

        for (const auto& n : neighbourhoods)
            if (drawnPixels (i, n.knob) < drawnKnob || drawnPixels (i, n.strip) != 0)
                return false;

        return true;
    });

    for (const auto& n : neighbourhoods)
    {
        EXPECT_GE (drawnPixels (image, n.knob), drawnKnob) << "knob " << n.what << " at x " << n.strip[0];
        EXPECT_EQ (drawnPixels (image, n.strip), 0) << n.what << " at x " << n.strip[0];
    }
}

TEST_F (MultiBandEditorHost, MetersFollowTheGainReductionOfTheAudio)
{
    ASSERT_TRUE (host.openEditor()) << host.error();

    auto image = captureWhen (showsBackground);
    ASSERT_EQ (image.width(), 730);
    ASSERT_EQ (image.height(), 480);
    EXPECT_EQ (image.pixel (5, 470), 0x555555u) << "background";

    for (int b = 0; b < 4; ++b)
        EXPECT_TRUE (isDark (image.pixel (leftBarX (b), barProbeY))) << "band " << b + 1 << " before audio: "
                                                                      << hex (image.pixel (leftBarX (b), barProbeY));

    process (40, true);
    image = captureWhen ([] (const vsthost::RgbImage& i) { return allBarsAre (isLit, i); });
    EXPECT_TRUE (image.savePng (EDITOR_TEST_OUTPUT_DIR "/multiband_editor_host.png"));

    for (int b = 0; b < 4; ++b)
        EXPECT_TRUE (isLit (image.pixel (leftBarX (b), barProbeY))) << "band " << b + 1 << " while compressing: "
                                                                     << hex (image.pixel (leftBarX (b), barProbeY));

    // Silence: once the bands' release has run out the bars fall back, one halving per repaint.
    process (200, false);
    image = captureWhen ([] (const vsthost::RgbImage& i) { return allBarsAre (isDark, i); });

    for (int b = 0; b < 4; ++b)
        EXPECT_TRUE (isDark (image.pixel (leftBarX (b), barProbeY))) << "band " << b + 1 << " after the audio: "
                                                                      << hex (image.pixel (leftBarX (b), barProbeY));
}

TEST_F (MultiBandEditorHost, OpensAndClosesManyTimesWhileAudioRuns)
{
    vsthost::RgbImage image;

    {
        AudioThread audio (host);

        for (int i = 0; i < 20; ++i)
        {
            ASSERT_TRUE (host.openEditor()) << "opening " << i << ": " << host.error();
            host.idleEditor (40);
            EXPECT_EQ (childWindows (host).count, 1u) << "opening " << i;
            host.closeEditor();
            EXPECT_FALSE (host.editorOpen());
        }

        ASSERT_TRUE (host.openEditor()) << host.error();
        image = captureWhen ([] (const vsthost::RgbImage& i)
        {
            return showsBackground (i) && isLit (i.pixel (leftBarX (1), barProbeY));
        });
        host.closeEditor();
    }

    EXPECT_EQ (image.pixel (5, 470), 0x555555u);
    EXPECT_TRUE (isLit (image.pixel (leftBarX (1), barProbeY))) << hex (image.pixel (leftBarX (1), barProbeY));

    // The plug-in still answers after all that.
    EXPECT_EQ (host.effectName(), "Vantorq");
}

// Automation that pushes a crossover past its neighbour on the first block leaves the engine with
// limits of the middle crossover that are inverted (lower above upper). The middle knob settles on
// the value the engine gives it, and the editor goes on answering.
struct CrossoverPush
{
    const char* name;
    VstInt32 index;
    float value;
    float middleHz;   // what the engine makes of the middle crossover
};

void PrintTo (const CrossoverPush& push, std::ostream* out) { *out << push.name; }

class CrossoverPushedPastItsNeighbour : public MultiBandEditorHost,
                                        public ::testing::WithParamInterface<CrossoverPush>
{
};

TEST_P (CrossoverPushedPastItsNeighbour, MiddleKnobSettlesAndTheEditorKeepsAnswering)
{
    constexpr VstInt32 middleIndex = 1;
    const auto middle = [] (float hz) { return std::pow ((hz - 20.0f) / 14980.0f, 0.25f); };

    ASSERT_TRUE (host.openEditor()) << host.error();

    HostCallWatchdog watchdog (std::chrono::seconds (120));
    watchdog.run ("the editor's idle after the crossover push", [&]
    {
        host.setParameter (GetParam().index, GetParam().value);
        host.idleEditor (100);

        vsthost::FloatBuffers in { 2, 170 };
        vsthost::FloatBuffers out { 2, 170 };
        ASSERT_TRUE (host.processReplacing (in, out));
        host.idleEditor (100);
    });

    EXPECT_NEAR (host.getParameter (middleIndex), middle (GetParam().middleHz), 1.0e-6f);

    // Settled: more idle time moves no knob, so the host hears of no further change.
    host.callLog().clear();
    host.idleEditor (200);
    EXPECT_EQ (host.callLog().count (audioMasterAutomate), 0u);
    EXPECT_NEAR (host.getParameter (middleIndex), middle (GetParam().middleHz), 1.0e-6f);
}

INSTANTIATE_TEST_SUITE_P (Pushes, CrossoverPushedPastItsNeighbour,
    ::testing::Values (CrossoverPush { "lowestToTheTop", 0, 0.9f, 8000.0f },
                       CrossoverPush { "highestToTheBottom", 2, 0.0f, 20.0f }),
    [] (const auto& info) { return std::string (info.param.name); });

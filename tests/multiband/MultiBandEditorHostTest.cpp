// The multiband compressor's window as a host shows it: the built plug-in library, loaded by the
// test host, with its editor open in the host's X11 window.

#include "VstHost.h"

#include <gtest/gtest.h>

#include <X11/Xlib.h>

#include <atomic>
#include <cmath>
#include <cstdint>
#include <string>
#include <thread>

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

    // The windows directly inside the host's window, and the size of the first.
    struct ChildWindows
    {
        unsigned int count = 0;
        unsigned int width = 0;
        unsigned int height = 0;
    };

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

TEST_F (MultiBandEditorHost, MetersFollowTheGainReductionOfTheAudio)
{
    ASSERT_TRUE (host.openEditor()) << host.error();
    host.idleEditor (300);

    auto image = host.captureEditor();
    ASSERT_EQ (image.width(), 730);
    ASSERT_EQ (image.height(), 480);
    EXPECT_EQ (image.pixel (5, 470), 0x555555u) << "background";

    for (int b = 0; b < 4; ++b)
        EXPECT_TRUE (isDark (image.pixel (leftBarX (b), barProbeY))) << "band " << b + 1 << " before audio: "
                                                                      << hex (image.pixel (leftBarX (b), barProbeY));

    process (40, true);
    host.idleEditor (300);
    image = host.captureEditor();
    EXPECT_TRUE (image.savePng (EDITOR_TEST_OUTPUT_DIR "/multiband_editor_host.png"));

    for (int b = 0; b < 4; ++b)
        EXPECT_TRUE (isLit (image.pixel (leftBarX (b), barProbeY))) << "band " << b + 1 << " while compressing: "
                                                                     << hex (image.pixel (leftBarX (b), barProbeY));

    // Silence: once the bands' release has run out the bars fall back, one halving per repaint.
    process (200, false);
    host.idleEditor (600);
    image = host.captureEditor();

    for (int b = 0; b < 4; ++b)
        EXPECT_TRUE (isDark (image.pixel (leftBarX (b), barProbeY))) << "band " << b + 1 << " after the audio: "
                                                                      << hex (image.pixel (leftBarX (b), barProbeY));
}

TEST_F (MultiBandEditorHost, OpensAndClosesManyTimesWhileAudioRuns)
{
    std::atomic<bool> running { true };

    std::thread audio ([this, &running]
    {
        FourTones audioTones;
        vsthost::FloatBuffers in { 2, blockSize };
        vsthost::FloatBuffers out { 2, blockSize };

        while (running.load())
        {
            audioTones.fill (in);
            host.processReplacing (in, out);
            std::this_thread::sleep_for (std::chrono::milliseconds (2));
        }
    });

    for (int i = 0; i < 20; ++i)
    {
        ASSERT_TRUE (host.openEditor()) << "opening " << i << ": " << host.error();
        host.idleEditor (40);
        EXPECT_EQ (childWindows (host).count, 1u) << "opening " << i;
        host.closeEditor();
        EXPECT_FALSE (host.editorOpen());
    }

    ASSERT_TRUE (host.openEditor()) << host.error();
    host.idleEditor (300);
    const auto image = host.captureEditor();
    host.closeEditor();

    running.store (false);
    audio.join();

    EXPECT_EQ (image.pixel (5, 470), 0x555555u);
    EXPECT_TRUE (isLit (image.pixel (leftBarX (1), barProbeY))) << hex (image.pixel (leftBarX (1), barProbeY));

    // The plug-in still answers after all that.
    EXPECT_EQ (host.effectName(), "Vantorq");
}

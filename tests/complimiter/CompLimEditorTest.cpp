// The compressor/limiter's editor inside a real X11 parent window: what its painting leaves in the
// window's raster, and what the messages an X event would produce do to the effect.

#include <gtest/gtest.h>

#include "CompLimEditor.h"
#include "CompLimEffect.h"
#include "X11TestSupport.h"

#include <EditorWindow.h>
#include <RgbImage.h>

#include <win32/Win32.h>
#include <win32/Win32Testing.h>

#include <cstring>
#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace
{
    // Size of the editor window and of its background bitmap; the parent X11 window is created at
    // the same size.
    constexpr int editorWidth = 550;
    constexpr int editorHeight = 170;
    // Colour of the reference read-out text; painted read-outs must match it pixel for pixel.
    constexpr COLORREF textColour = 0x614434;

    // Reports host version 2400 and answers 0 to every other request.
    VstIntPtr VSTCALLBACK hostCallback(AEffect*, VstInt32 opcode, VstInt32, VstIntPtr, void*, float)
    {
        return opcode == audioMasterVersion ? 2400 : 0;
    }

    // Everything ShellExecuteA was asked to open, instead of a browser.
    std::vector<std::string> launchedAddresses;

    // Installed as the shell launcher in SetUp, so pressing the link appends its address here and
    // opens nothing.
    bool recordLaunch(const char* address)
    {
        launchedAddresses.emplace_back(address);
        return true;
    }

    // Packs each coordinate as a 16-bit value, so a negative y such as -5 reaches the window
    // procedure as 65531.
    LPARAM at(int x, int y)
    {
        return MAKELPARAM(static_cast<WORD>(x), static_cast<WORD>(y));
    }

    // An area of an image as rows of COLORREF values.
    std::vector<COLORREF> region(const win32::Image& image, int left, int top, int width, int height)
    {
        // Pixels are collected row by row, so two regions compare equal only when every pixel
        // matches at the same place.
        std::vector<COLORREF> pixels;
        for (int y = top; y < top + height; ++y)
            for (int x = left; x < left + width; ++x)
                pixels.push_back(image.colourAt(x, y));
        return pixels;
    }

    // One editor of one effect, open in a host-like X11 parent window.
    class OpenEditor
    {
    public:
        OpenEditor()
        {
            std::string error;
            // A failed parent window is reported as a test failure, but construction goes on.
            if (!parent.create(editorWidth, editorHeight, error))
                ADD_FAILURE() << error;
            effect = std::make_unique<CompLimEffect>(hostCallback);
            // The effect owns the editor; this pointer does not, and it is cleared in the test
            // that destroys the effect.
            editor = static_cast<CompLimEditor*>(effect->getEditor());
            // The X11 window id is passed through the pointer-sized parent argument.
            editor->open(reinterpret_cast<void*>(static_cast<VstIntPtr>(parent.id())));
        }

        ~OpenEditor()
        {
            // Skips close when the effect, and with it the editor, has already been destroyed.
            if (effect != nullptr)
                editor->close();
        }

        std::atomic<float>& value(CompLimProgram::Slot slot)
        {
            // Slot of the program the effect currently uses, written directly so tests can store
            // values the editor itself never produces.
            return effect->programs[effect->currentProgram.load()].value[slot];
        }

        float get(CompLimProgram::Slot slot) { return value(slot).load(); }

        LRESULT send(UINT message, int x = 0, int y = 0)
        {
            // Calls the window procedure directly with wParam 0 instead of going through an event
            // queue.
            return editorWndProc(editor->window, message, 0, at(x, y));
        }

        win32::Image paint()
        {
            // Paints synchronously, then reads back what the window holds.
            send(WM_PAINT);
            return win32::windowImage(editor->window);
        }

        vsthost::EditorWindow parent;
        std::unique_ptr<CompLimEffect> effect;
        CompLimEditor* editor = nullptr;
    };

    class EditorTest : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            launchedAddresses.clear();
            win32::setShellLauncher(recordLaunch);
            // Images of the editor's own bitmaps serve as the expected pixels.
            background = win32::bitmapImage(editor.editor->backgroundBitmap);
            knobStrip = win32::bitmapImage(editor.editor->knobStripBitmap);
            light = win32::bitmapImage(editor.editor->ledBitmap);
            ASSERT_EQ(background.width, editorWidth);
            // The strip holds 129 frames of 55 pixels side by side, numbered 0 to 128.
            ASSERT_EQ(knobStrip.width, 55 * 129);
            ASSERT_EQ(light.width, 20);
        }

        // Removes the recorder so later code gets the default launcher back.
        void TearDown() override { win32::setShellLauncher(nullptr); }

        // The background with one read-out line drawn over it the way the editor draws it.
        win32::Image backgroundWithLine(const char* text, int top)
        {
            // Builds the expected picture off-screen: the background is copied in, then the text
            // is drawn at x 240 in the editor's font, colour and transparent mode.
            HDC screen = CreateCompatibleDC(nullptr);
            HBITMAP canvas = CreateCompatibleBitmap(screen, editorWidth, editorHeight);
            HGDIOBJ keptCanvas = SelectObject(screen, canvas);
            HDC source = CreateCompatibleDC(screen);
            HGDIOBJ keptSource = SelectObject(source, editor.editor->backgroundBitmap);
            BitBlt(screen, 0, 0, editorWidth, editorHeight, source, 0, 0, SRCCOPY);
            // Each device context gets its previous object back before the new object is deleted,
            // since a selected GDI object must not be deleted.
            SelectObject(source, keptSource);
            DeleteDC(source);

            HFONT font = CreateFontA(10, 0, 0, 0, 0, 0, 0, 0, ANSI_CHARSET, 0, 0, 0, 0, "Lucida Console");
            HGDIOBJ keptFont = SelectObject(screen, font);
            SetBkMode(screen, TRANSPARENT);
            SetTextColor(screen, textColour);
            TextOutA(screen, 240, top, text, static_cast<int>(std::strlen(text)));
            SelectObject(screen, keptFont);
            DeleteObject(font);

            // The image is read while the canvas bitmap still exists.
            win32::Image image = win32::bitmapImage(canvas);
            SelectObject(screen, keptCanvas);
            DeleteObject(canvas);
            DeleteDC(screen);
            return image;
        }

        // The read-out window's band for the line starting at `top`.
        static std::vector<COLORREF> lineBand(const win32::Image& image, int top)
        {
            // A band 97 pixels wide and 12 high from x 229; the lines are 12 apart, so a band
            // holds exactly one line.
            return region(image, 229, top, 326 - 229, 12);
        }

        OpenEditor editor;
        win32::Image background;
        win32::Image knobStrip;
        win32::Image light;
    };

    // Tops of the seven read-out lines, 12 pixels apart from y 40.
    constexpr int lineTops[] = {40, 52, 64, 76, 88, 100, 112};

    //==============================================================================================
    // Painting

    TEST_F(EditorTest, DefaultProgramReadsOutItsSevenLines)
    {
        // 6.6 ms and 5.2 dB match the default attack coefficient and output gain checked in
        // BlockQuantitiesTest.
        const char* const expected[] = {"Thr -11.8 dB", "Rat 5.8:1", "Atk 6.6 ms", "Rls 206 ms",
                                        "Dph 0%",       "Out 5.2 dB", "Softclip"};
        const win32::Image painted = editor.paint();

        for (int line = 0; line < 7; ++line)
        {
            const win32::Image reference = backgroundWithLine(expected[line], lineTops[line]);
            // Guards against a font that draws nothing, in which case a blank painted band would
            // still match a blank reference.
            ASSERT_NE(lineBand(reference, lineTops[line]), lineBand(background, lineTops[line]))
                << "the read-out font draws nothing";
            EXPECT_EQ(lineBand(painted, lineTops[line]), lineBand(reference, lineTops[line]))
                << "line " << line << " should read " << expected[line];
        }
    }

    struct ReadOutCase
    {
        CompLimProgram::Slot slot;
        float value;
        int line;
        const char* text;
    };

    TEST_F(EditorTest, ReadOutsFollowTheProgramValues)
    {
        // Limiter and Auto Make-Up replace the Ratio and Output lines, and Softclip at 0 reads
        // Normal; each case checks only the line it changes.
        const ReadOutCase cases[] = {
            {CompLimProgram::threshold, 1.0f, 0, "Thr -0.0 dB"},
            {CompLimProgram::threshold, 0.0f, 0, "Thr -40.0 dB"},
            {CompLimProgram::limiter, 1.0f, 1, "Limiter"},
            {CompLimProgram::ratio, 1.0f, 1, "Rat 20.0:1"},
            {CompLimProgram::release, 1.0f, 3, "Rls 3000 ms"},
            {CompLimProgram::depth, 0.5f, 4, "Dph 50%"},
            {CompLimProgram::autoMakeUp, 1.0f, 5, "Auto Make-Up"},
            // The block routine's own gain here is -19.7499996 dB: single-precision arithmetic in
            // the read-out would round it to -19.75 and show -19.8.
            {CompLimProgram::output, 0.00625000894f, 5, "Out -19.7 dB"},
            {CompLimProgram::softclip, 0.0f, 6, "Normal"},
        };

        for (const ReadOutCase& c : cases)
        {
            // A fresh editor per case, so one case's value does not carry into the next.
            OpenEditor fresh;
            fresh.value(c.slot) = c.value;
            const win32::Image painted = fresh.paint();
            EXPECT_EQ(lineBand(painted, lineTops[c.line]),
                      lineBand(backgroundWithLine(c.text, lineTops[c.line]), lineTops[c.line]))
                << c.text;
        }
    }

    TEST_F(EditorTest, AutoMakeUpHidesTheOutputValue)
    {
        editor.value(CompLimProgram::autoMakeUp) = 1.0f;
        editor.value(CompLimProgram::output) = 0.95f;
        EXPECT_EQ(lineBand(editor.paint(), 100), lineBand(backgroundWithLine("Auto Make-Up", 100), 100));
    }

    TEST_F(EditorTest, KnobShowsTheFrameOfItsValue)
    {
        const struct
        {
            // Frames follow value × 128, truncated and clamped to 0..128. 0.5 gives 64, 0.999
            // gives 127.87 and so 127, anything from 1 up gives 128, and NaN or any negative value
            // gives 0.
            float value;
            int frame;
        } cases[] = {{0.0f, 0},    {0.5f, 64},   {0.999f, 127}, {1.0f, 128},
                     {1.5f, 128},  {-0.2f, 0},   // values only the host can set show the nearest end
                     {1e9f, 128},  {1e30f, 128}, {std::numeric_limits<float>::infinity(), 128},
                     {-1e30f, 0},  {-std::numeric_limits<float>::infinity(), 0},
                     {std::numeric_limits<float>::quiet_NaN(), 0}};

        for (const auto& c : cases)
        {
            editor.value(CompLimProgram::attack) = c.value;
            const win32::Image painted = editor.paint();
            EXPECT_EQ(region(painted, 14, 56, 55, 54), region(knobStrip, 55 * c.frame, 0, 55, 54))
                << "value " << c.value << " should show frame " << c.frame;
        }
        // Frames 127 and 128 must differ, or the 0.999 and 1.0 cases could not tell them apart.
        ASSERT_NE(region(knobStrip, 55 * 127, 0, 55, 54), region(knobStrip, 55 * 128, 0, 55, 54));
    }

    TEST_F(EditorTest, EachKnobLandsAtItsPlace)
    {
        const struct
        {
            // Attack, Release and Output sit 60 pixels apart from x 14, Ratio, Threshold and Depth
            // from x 368. Each value times 128 is a whole frame: 0, 32, 64, 96, 128 and 16.
            CompLimProgram::Slot slot;
            int x;
            float value;
        } knobs[] = {{CompLimProgram::attack, 14, 0.0f},     {CompLimProgram::release, 74, 0.25f},
                     {CompLimProgram::output, 134, 0.5f},    {CompLimProgram::ratio, 368, 0.75f},
                     {CompLimProgram::threshold, 428, 1.0f}, {CompLimProgram::depth, 488, 0.125f}};
        for (const auto& knob : knobs)
            editor.value(knob.slot) = knob.value;

        const win32::Image painted = editor.paint();
        for (const auto& knob : knobs)
            EXPECT_EQ(region(painted, knob.x, 56, 55, 54),
                      region(knobStrip, 55 * static_cast<int>(knob.value * 128), 0, 55, 54))
                << "knob at x " << knob.x;
        // The strip's bottom row is never shown: the row under the knobs is the background's.
        EXPECT_EQ(region(painted, 14, 110, 55, 1), region(background, 14, 110, 55, 1));
    }

    TEST_F(EditorTest, LightsShowOnlyForTogglesAboveZero)
    {
        const struct
        {
            CompLimProgram::Slot slot;
            int x;
        } lights[] = {{CompLimProgram::autoMakeUp, 154}, {CompLimProgram::limiter, 385}, {CompLimProgram::softclip, 503}};
        const struct
        {
            float value;
            bool lit;
        } values[] = {{1.0f, true}, {0.3f, true}, {0.0f, false}, {-0.5f, false}};

        // 0.3 lights and -0.5 does not: any value above zero counts as on.
        for (const auto& l : lights)
            for (const auto& v : values)
            {
                editor.value(l.slot) = v.value;
                const win32::Image painted = editor.paint();
                // A lit toggle shows the whole 20×16 light bitmap; an unlit one shows the
                // background in that place.
                EXPECT_EQ(region(painted, l.x, 131, 20, 16),
                          v.lit ? region(light, 0, 0, 20, 16) : region(background, l.x, 131, 20, 16))
                    << "light at x " << l.x << " with value " << v.value;
            }
    }

    // The colours of one bar row from x 17 to 98, as the spans the bar covers.
    struct BarCase
    {
        const char* name;
        // The four effect values the editor reads when painting the bars.
        float inputPeak;
        float thresholdLin;
        float gain;
        float outputPeak;
        int y;           // a row of the bar under test
        int firstX;      // its first and last filled pixel; firstX > lastX for no bar
        int lastX;
        COLORREF colour;
    };

    TEST_F(EditorTest, BarsHaveTheirLengthsAndColours)
    {
        constexpr COLORREF red = 0x3C3CFF, orange = 0x3C9CFF, grey = 0xE7DBD3, white = 0xFCFCFC;
        // The input bar (row 127) grows right from x 18 and is coloured by its peak against the
        // threshold and full scale. The gain bar (row 136) grows left from x 96 as the gain falls,
        // with half gain reaching x 58. The output bar (row 145) grows right like the input bar.
        // Empty cases use firstX > lastX, so their colour is never compared.
        const BarCase cases[] = {
            {"no input", 0.0f, 0.26f, 1.0f, 0.0f, 127, 18, 17, 0},
            {"input above the threshold", 0.8f, 0.5f, 1.0f, 0.0f, 127, 18, 96, orange},
            {"input below the threshold", 0.8f, 0.9f, 1.0f, 0.0f, 127, 18, 96, grey},
            {"input over full scale", 1.2f, 0.26f, 1.0f, 0.0f, 127, 18, 96, red},
            {"small input", 0.1f, 0.26f, 1.0f, 0.0f, 127, 18, 32, grey},
            {"no gain reduction", 0.0f, 0.26f, 1.0f, 0.0f, 136, 97, 96, 0},
            {"half gain", 0.0f, 0.26f, 0.5f, 0.0f, 136, 58, 96, white},
            {"no gain", 0.0f, 0.26f, 0.0f, 0.0f, 136, 19, 96, white},
            {"output peak", 0.0f, 0.26f, 1.0f, 0.8f, 145, 18, 96, grey},
            {"output over full scale", 0.0f, 0.26f, 1.0f, 1.5f, 145, 18, 96, red},
        };

        for (const BarCase& c : cases)
        {
            // Stored straight into the effect's atomics, bypassing any processing.
            editor.effect->inputPeak = c.inputPeak;
            editor.effect->thresholdLin = c.thresholdLin;
            editor.effect->envelope.gain = c.gain;
            editor.effect->outputPeak = c.outputPeak;
            const win32::Image painted = editor.paint();

            for (int x = 17; x <= 98; ++x)
            {
                // Outside the span the row must still show the background, so a bar neither
                // overshoots nor leaves pixels from an earlier case.
                const bool filled = x >= c.firstX && x <= c.lastX;
                EXPECT_EQ(painted.colourAt(x, c.y), filled ? c.colour : background.colourAt(x, c.y))
                    << c.name << " at x " << x;
            }
        }
    }

    TEST_F(EditorTest, BarsAreThreeRowsHigh)
    {
        editor.effect->inputPeak = 0.8f;
        editor.effect->envelope.gain = 0.0f;
        editor.effect->outputPeak = 0.8f;
        const win32::Image painted = editor.paint();

        // The bars start at rows 126, 135 and 144; at x 50 each must fill exactly three rows, with
        // background just above and below.
        for (const int top : {126, 135, 144})
        {
            EXPECT_EQ(painted.colourAt(50, top - 1), background.colourAt(50, top - 1)) << "bar at " << top;
            for (int y = top; y < top + 3; ++y)
                EXPECT_NE(painted.colourAt(50, y), background.colourAt(50, y)) << "bar at " << top;
            EXPECT_EQ(painted.colourAt(50, top + 3), background.colourAt(50, top + 3)) << "bar at " << top;
        }
    }

    TEST_F(EditorTest, MissingBitmapsAndFontLeaveTheirPlacesUndrawn)
    {
        editor.paint(); // a missing part must not leave an earlier picture behind either
        // Each bitmap and the font is deleted and its handle nulled, so painting has to check each
        // handle before using it.
        DeleteObject(editor.editor->knobStripBitmap);
        editor.editor->knobStripBitmap = nullptr;
        DeleteObject(editor.editor->ledBitmap);
        editor.editor->ledBitmap = nullptr;
        DeleteObject(editor.editor->textFont);
        editor.editor->textFont = nullptr;

        const win32::Image painted = editor.paint();
        // The knob, the Softclip light and the first read-out line all keep the background's
        // pixels.
        EXPECT_EQ(region(painted, 14, 56, 55, 54), region(background, 14, 56, 55, 54));
        EXPECT_EQ(region(painted, 503, 131, 20, 16), region(background, 503, 131, 20, 16));
        EXPECT_EQ(lineBand(painted, 40), lineBand(background, 40));

        DeleteObject(editor.editor->backgroundBitmap);
        editor.editor->backgroundBitmap = nullptr;
        editor.paint(); // nothing left to draw but the bars: no crash
    }

    TEST_F(EditorTest, IdleRepaintsTheWindow)
    {
        editor.value(CompLimProgram::attack) = 1.0f;
        // idle() repaints without a WM_PAINT from the test: the knob shows frame 128, then frame 0
        // after the next idle.
        editor.editor->idle();
        EXPECT_EQ(region(win32::windowImage(editor.editor->window), 14, 56, 55, 54),
                  region(knobStrip, 55 * 128, 0, 55, 54));

        editor.value(CompLimProgram::attack) = 0.0f;
        editor.editor->idle();
        EXPECT_EQ(region(win32::windowImage(editor.editor->window), 14, 56, 55, 54), region(knobStrip, 0, 0, 55, 54));
    }

    TEST_F(EditorTest, PictureIsSavedForLooking)
    {
        editor.effect->inputPeak = 0.5f;
        editor.effect->envelope.gain = 0.7f;
        editor.effect->outputPeak = 0.9f;
        editor.value(CompLimProgram::limiter) = 1.0f;
        const win32::Image painted = editor.paint();

        // Copies the painted pixels into an RGB image and saves it as PNG for a person to look at;
        // only the save's success is checked.
        vsthost::RgbImage picture(painted.width, painted.height);
        for (int y = 0; y < painted.height; ++y)
            for (int x = 0; x < painted.width; ++x)
                picture.setPixel(x, y, painted.pixels[static_cast<std::size_t>(y) * painted.width + x]);
        EXPECT_TRUE(picture.savePng(std::string(EDITOR_TEST_OUTPUT_DIR) + "/lumaverd_editor_painted.png"));
    }

    //==============================================================================================
    // Mouse

    TEST_F(EditorTest, PressPicksTheKnobWhoseHitRectangleHoldsIt)
    {
        const struct
        {
            // (18,59) and (73,113) hit Attack while (14,56) and (74,113) hit nothing, so the hit
            // rectangle is not the painted 55×54 area. Targets 1 to 6 are Attack, Release, Output,
            // Ratio, Threshold and Depth, and 0 is none.
            int x;
            int y;
            int dragTarget;
        } presses[] = {
            {18, 59, 1},  {14, 56, 0},  {73, 113, 1}, {74, 113, 0}, {78, 59, 2},  {193, 113, 3},
            {368, 59, 0}, {369, 59, 4}, {429, 59, 5}, {544, 113, 6}, {300, 80, 0},
        };

        for (const auto& press : presses)
        {
            editor.send(WM_LBUTTONDOWN, press.x, press.y);
            EXPECT_EQ(editor.effect->dragTarget, press.dragTarget) << "press at " << press.x << ", " << press.y;
            EXPECT_EQ(editor.effect->lastMouseY, press.y);
            // Every press captures the mouse, even one that hits no knob.
            EXPECT_EQ(win32::captureWindow(), editor.editor->window);
            editor.send(WM_LBUTTONUP, press.x, press.y);
            // Release clears both the drag target and the capture.
            EXPECT_EQ(editor.effect->dragTarget, 0);
            EXPECT_EQ(win32::captureWindow(), nullptr);
        }
    }

    TEST_F(EditorTest, DraggingUpRaisesTheKnobUntilOneAndTheReleaseEndsIt)
    {
        editor.value(CompLimProgram::attack) = 0.18f;
        editor.send(WM_LBUTTONDOWN, 40, 90);
        editor.send(WM_MOUSEMOVE, 40, 75);
        editor.send(WM_MOUSEMOVE, 44, 60);
        // Each pixel upward adds 0.01, and horizontal motion is ignored: 30 pixels from y 90 to 60
        // take 0.18 to 0.48.
        EXPECT_NEAR(editor.get(CompLimProgram::attack), 0.48f, 1e-5f);
        EXPECT_EQ(editor.effect->lastMouseY, 60);

        editor.send(WM_MOUSEMOVE, 44, 0);
        // Another 60 pixels would give 1.08, but the value stops at 1.0 and the next move counts
        // from there, so 20 pixels down give 0.8.
        EXPECT_EQ(editor.get(CompLimProgram::attack), 1.0f);
        editor.send(WM_MOUSEMOVE, 44, 20);
        EXPECT_NEAR(editor.get(CompLimProgram::attack), 0.8f, 1e-5f);

        editor.send(WM_LBUTTONUP, 44, 20);
        editor.send(WM_MOUSEMOVE, 44, 100);
        // After release, moves change nothing, and Release keeps its default 0.23.
        EXPECT_NEAR(editor.get(CompLimProgram::attack), 0.8f, 1e-5f);
        EXPECT_EQ(editor.get(CompLimProgram::release), 0.23f);
    }

    TEST_F(EditorTest, DraggingDownStopsAtZeroAndMovesOnlyTheDraggedKnob)
    {
        editor.send(WM_LBUTTONDOWN, 450, 70); // Threshold
        editor.send(WM_MOUSEMOVE, 450, 170);
        // 100 pixels down would take Threshold far below 0, so it stops at 0 while Ratio and Depth
        // keep their values.
        EXPECT_EQ(editor.get(CompLimProgram::threshold), 0.0f);
        EXPECT_EQ(editor.get(CompLimProgram::ratio), 0.5f);
        EXPECT_EQ(editor.get(CompLimProgram::depth), 0.0f);
        editor.send(WM_LBUTTONUP, 450, 170);
    }

    TEST_F(EditorTest, PointerAboveOrBelowTheWindowChangesNothing)
    {
        editor.send(WM_LBUTTONDOWN, 40, 90);
        const HCURSOR cursorBefore = win32::currentCursor();
        // -5 and -200 arrive as large 16-bit numbers, and 171 and 400 lie below the 170-pixel
        // window. None of them moves the knob, updates lastMouseY or changes the cursor.
        for (const int y : {-5, -200, 171, 400})
        {
            editor.send(WM_MOUSEMOVE, 40, y); // above the window y arrives as a large unsigned number
            EXPECT_EQ(editor.get(CompLimProgram::attack), 0.18f) << "y " << y;
            EXPECT_EQ(editor.effect->lastMouseY, 90) << "y " << y;
            EXPECT_EQ(win32::currentCursor(), cursorBefore);
        }
        editor.send(WM_MOUSEMOVE, 40, 170); // back at the bottom edge, the drag goes on
        // From y 90 to 170 is 80 pixels down, 0.8 below the 0.18 start, so the value clamps at 0.
        EXPECT_EQ(editor.get(CompLimProgram::attack), 0.0f);
        editor.send(WM_LBUTTONUP, 40, 170);
    }

    TEST_F(EditorTest, PressOnAToggleFlipsItBetweenExactlyZeroAndOne)
    {
        const struct
        {
            // Any value above 0 flips to exactly 0 and 0 flips to exactly 1, as 0.3 → 0 shows. The
            // press at y 131, the light's top row, leaves Softclip unchanged.
            CompLimProgram::Slot slot;
            int x;
            int y;
            float before;
            float after;
        } presses[] = {
            {CompLimProgram::limiter, 385, 132, 0.0f, 1.0f}, {CompLimProgram::limiter, 405, 148, 0.3f, 0.0f},
            {CompLimProgram::limiter, 395, 140, 1.0f, 0.0f}, {CompLimProgram::autoMakeUp, 160, 140, 0.0f, 1.0f},
            {CompLimProgram::softclip, 510, 140, 1.0f, 0.0f}, {CompLimProgram::softclip, 510, 131, 1.0f, 1.0f},
        };

        for (const auto& press : presses)
        {
            editor.value(press.slot) = press.before;
            editor.send(WM_LBUTTONDOWN, press.x, press.y);
            editor.send(WM_LBUTTONUP, press.x, press.y);
            EXPECT_EQ(editor.get(press.slot), press.after) << "press at " << press.x << ", " << press.y;
        }
    }

    TEST_F(EditorTest, CursorIsAHandOverTheLink)
    {
        const HCURSOR hand = LoadCursorA(nullptr, IDC_HAND);
        const HCURSOR arrow = LoadCursorA(nullptr, IDC_ARROW);
        ASSERT_NE(hand, arrow);

        const struct
        {
            // The hand shows inside x 2 to 105 and y 161 to 169; each move just outside an edge
            // gets the arrow.
            int x;
            int y;
            HCURSOR cursor;
        } moves[] = {{2, 161, hand}, {105, 169, hand}, {50, 165, hand}, {1, 165, arrow}, {106, 165, arrow},
                     {50, 160, arrow}, {50, 170, arrow}, {300, 20, arrow}};

        for (const auto& move : moves)
        {
            editor.send(WM_MOUSEMOVE, move.x, move.y);
            EXPECT_EQ(win32::currentCursor(), move.cursor) << move.x << ", " << move.y;
        }
    }

    TEST_F(EditorTest, PressOnTheLinkOpensTheWebPageOnce)
    {
        editor.send(WM_MOUSEMOVE, 50, 165);
        editor.send(WM_LBUTTONDOWN, 50, 165);
        // A move while pressed, a release elsewhere and a later press away from the link must not
        // open the page again.
        editor.send(WM_MOUSEMOVE, 52, 166);
        editor.send(WM_LBUTTONUP, 52, 166);
        editor.send(WM_LBUTTONDOWN, 300, 20);
        editor.send(WM_LBUTTONUP, 300, 20);

        ASSERT_EQ(launchedAddresses.size(), 1u);
        // The recorded address is the one the build defines.
        EXPECT_EQ(launchedAddresses[0], KESTRUNE_WEB_ADDRESS);
    }

    //==============================================================================================
    // Window and window class

    TEST(EditorWindowClass, IsRegisteredOnceForTwoOpenEditorsAndGoesWithTheLast)
    {
        // No editor may be open and the window class must not exist before the first open.
        ASSERT_EQ(openEditorCount, 0);
        ASSERT_FALSE(win32::isClassRegistered("VSTEditorClass"));

        auto first = std::make_unique<OpenEditor>();
        EXPECT_TRUE(win32::isClassRegistered("VSTEditorClass"));
        auto second = std::make_unique<OpenEditor>();
        EXPECT_EQ(openEditorCount, 2);
        ASSERT_NE(second->editor->window, nullptr);

        // Closing one of two editors keeps the class registered; on idle the remaining editor
        // still paints its background.
        first->editor->close();
        EXPECT_EQ(first->editor->window, nullptr);
        EXPECT_TRUE(win32::isClassRegistered("VSTEditorClass"));
        second->effect->programs[0].value[CompLimProgram::attack] = 1.0f;
        second->editor->idle();
        EXPECT_EQ(win32::windowImage(second->editor->window).colourAt(0, 0),
                  win32::bitmapImage(second->editor->backgroundBitmap).colourAt(0, 0));

        second->editor->close();
        EXPECT_EQ(openEditorCount, 0);
        // The last close unregisters the class.
        EXPECT_FALSE(win32::isClassRegistered("VSTEditorClass"));

        // Opening again registers it again.
        first->editor->open(reinterpret_cast<void*>(static_cast<VstIntPtr>(first->parent.id())));
        EXPECT_TRUE(win32::isClassRegistered("VSTEditorClass"));
        EXPECT_NE(first->editor->window, nullptr);
        first->editor->close();
        EXPECT_FALSE(win32::isClassRegistered("VSTEditorClass"));
    }

    TEST(EditorWindowLife, OpensAChildOfTheHostWindowAndCloseRemovesIt)
    {
        OpenEditor open;
        // The editor's window is the parent X11 window's only child and has a native X window
        // behind it.
        EXPECT_EQ(childWindows(open.parent.display(), open.parent.id()).size(), 1u);
        EXPECT_NE(win32::nativeWindowOf(open.editor->window), 0ul);

        open.editor->close();
        EXPECT_EQ(childWindows(open.parent.display(), open.parent.id()).size(), 0u);
        open.editor->close(); // a second close from the host changes nothing
        open.editor->idle();  // nor does idle without a window
        EXPECT_EQ(openEditorCount, 0);
    }

    TEST(EditorWindowLife, DestroyingTheEditorWithItsWindowOpenClosesTheWindow)
    {
        OpenEditor open;
        open.editor->postUpdate();
        open.editor->idle();
        // Destroying the effect must close the window, lower the count and unregister the class
        // with no close() call in between.
        open.effect.reset(); // deletes the editor, window still open
        open.editor = nullptr;

        EXPECT_EQ(childWindows(open.parent.display(), open.parent.id()).size(), 0u);
        EXPECT_EQ(openEditorCount, 0);
        EXPECT_FALSE(win32::isClassRegistered("VSTEditorClass"));
    }

    TEST(EditorRect, Is550By170)
    {
        CompLimEffect effect(hostCallback);
        ERect* rect = nullptr;
        // The editor reports 550 by 170 from the origin, and the effect advertises that it has an
        // editor.
        ASSERT_TRUE(effect.getEditor()->getRect(&rect));
        ASSERT_NE(rect, nullptr);
        EXPECT_EQ(rect->left, 0);
        EXPECT_EQ(rect->top, 0);
        EXPECT_EQ(rect->right, 550);
        EXPECT_EQ(rect->bottom, 170);
        EXPECT_EQ(effect.getAeffect()->flags & effFlagsHasEditor, effFlagsHasEditor);
    }
}

// The Win32 layer under the editor: GDI drawing as Windows defines it, X events turned into window
// messages, the window's raster reaching the X11 window, text through fontconfig, and the shell's
// launcher.

#include <gtest/gtest.h>

#include "FakePointer.h"

#include <EditorWindow.h>
#include <RgbImage.h>

#include <win32/EmbeddedResources.h>
#include <win32/Win32.h>
#include <win32/Win32Testing.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace
{
    // A memory context with a bitmap of its own selected, as the editor makes them.
    class MemoryCanvas
    {
    public:
        // Members initialise in declaration order, so context exists before the bitmap is made
        // from it, and kept receives the context's original bitmap.
        MemoryCanvas(int width, int height)
            : context(CreateCompatibleDC(nullptr)),
              bitmap(CreateCompatibleBitmap(context, width, height)),
              kept(SelectObject(context, bitmap))
        {
        }

        ~MemoryCanvas()
        {
            // The original bitmap is selected back first, so the canvas bitmap is no longer in the
            // context when it is deleted.
            SelectObject(context, kept);
            DeleteObject(bitmap);
            DeleteDC(context);
        }

        win32::Image image() const { return win32::bitmapImage(bitmap); }

        HDC context;
        HBITMAP bitmap;
        HGDIOBJ kept;
    };

    // The brush lives only for one fill.
    void fill(HDC context, RECT rect, COLORREF colour)
    {
        HBRUSH brush = CreateSolidBrush(colour);
        FillRect(context, &rect, brush);
        DeleteObject(brush);
    }

    TEST(Gdi, FillRectLeavesOutTheRightAndBottomEdgesAndCutsAtTheBitmap)
    {
        MemoryCanvas canvas(10, 10);
        // Fills x 2..4 and y 3..6, since the right and bottom edges are left out.
        fill(canvas.context, {2, 3, 5, 7}, 0x00563412);
        // This rectangle reaches past the top and right edges, so only x 8..9 and y 0..1 are
        // painted.
        fill(canvas.context, {8, -4, 20, 2}, 0x000000FF);
        const win32::Image image = canvas.image();

        for (int y = 0; y < 10; ++y)
            for (int x = 0; x < 10; ++x)
            {
                COLORREF expected = 0;
                if (x >= 2 && x < 5 && y >= 3 && y < 7)
                    expected = 0x00563412;
                if (x >= 8 && y < 2)
                    expected = 0x000000FF;
                EXPECT_EQ(image.colourAt(x, y), expected) << x << ", " << y;
            }
        // Colour references keep red in the lowest byte; the raster holds 0x00RRGGBB.
        EXPECT_EQ(image.pixels[3 * 10 + 2], 0x00123456u);
    }

    // Bitmaps and fonts occupy separate slots in a context: selecting a font answers the stock
    // font, not the bitmap.
    TEST(Gdi, SelectObjectAnswersWhatItReplaced)
    {
        HDC context = CreateCompatibleDC(nullptr);
        HBITMAP first = CreateCompatibleBitmap(context, 4, 4);
        HBITMAP second = CreateCompatibleBitmap(context, 4, 4);
        HFONT font = CreateFontA(10, 0, 0, 0, 0, 0, 0, 0, ANSI_CHARSET, 0, 0, 0, 0, "Lucida Console");

        HGDIOBJ stockBitmap = SelectObject(context, first);
        ASSERT_NE(stockBitmap, nullptr);
        EXPECT_EQ(SelectObject(context, second), static_cast<HGDIOBJ>(first));
        HGDIOBJ stockFont = SelectObject(context, font);
        ASSERT_NE(stockFont, nullptr);
        EXPECT_EQ(SelectObject(context, stockFont), static_cast<HGDIOBJ>(font));
        // Putting the stock bitmap back frees second, so second can be deleted after the context.
        EXPECT_EQ(SelectObject(context, stockBitmap), static_cast<HGDIOBJ>(second));

        EXPECT_FALSE(DeleteObject(stockBitmap)); // stock objects stay
        DeleteDC(context);
        EXPECT_TRUE(DeleteObject(first));
        EXPECT_TRUE(DeleteObject(second));
        EXPECT_TRUE(DeleteObject(font));
    }

    TEST(Gdi, BitBltCopiesOnlyWhatLiesInsideBothBitmaps)
    {
        MemoryCanvas source(4, 4);
        fill(source.context, {0, 0, 4, 4}, 0x0000FF00);
        fill(source.context, {1, 1, 2, 2}, 0x00FF0000);
        MemoryCanvas target(6, 6);

        // Destination (3, -1) lines source row r up with destination row r - 1 and source column c
        // with destination column c + 3. Only destination rows 0..2 and columns 3..5 overlap both
        // bitmaps, so the red source pixel at (1, 1) lands at (4, 0).
        EXPECT_TRUE(BitBlt(target.context, 3, -1, 10, 10, source.context, 0, 0, SRCCOPY));
        const win32::Image image = target.image();
        for (int y = 0; y < 6; ++y)
            for (int x = 0; x < 6; ++x)
            {
                COLORREF expected = 0;
                if (x >= 3 && y <= 2)
                    expected = x == 4 && y == 0 ? 0x00FF0000 : 0x0000FF00;
                EXPECT_EQ(image.colourAt(x, y), expected) << x << ", " << y;
            }
        EXPECT_FALSE(BitBlt(target.context, 0, 0, 1, 1, source.context, 0, 0, 0x00EE0086)); // only SRCCOPY
    }

    // Lists every pixel that is not black, row by row.
    std::vector<std::pair<int, int>> inkedPixels(const win32::Image& image)
    {
        std::vector<std::pair<int, int>> inked;
        for (int y = 0; y < image.height; ++y)
            for (int x = 0; x < image.width; ++x)
                if (image.colourAt(x, y) != 0)
                    inked.emplace_back(x, y);
        return inked;
    }

    // Draws the text in red on a transparent background and answers the rightmost inked column, or
    // -1 if nothing was drawn.
    int rightmostInk(const char* text)
    {
        MemoryCanvas canvas(200, 20);
        HFONT font = CreateFontA(10, 0, 0, 0, 0, 0, 0, 0, ANSI_CHARSET, 0, 0, 0, 0, "Lucida Console");
        HGDIOBJ kept = SelectObject(canvas.context, font);
        // With a transparent background only glyph pixels change, so every inked pixel belongs to
        // the text.
        SetBkMode(canvas.context, TRANSPARENT);
        SetTextColor(canvas.context, 0x000000FF);
        TextOutA(canvas.context, 0, 0, text, static_cast<int>(std::strlen(text)));
        SelectObject(canvas.context, kept);
        DeleteObject(font);

        int right = -1;
        for (const auto& [x, y] : inkedPixels(canvas.image()))
        {
            const COLORREF colour = canvas.image().colourAt(x, y);
            // The colour reference keeps red in its low byte, so any green or blue bits would show
            // above it.
            EXPECT_EQ(colour & 0x00FFFF00, 0u) << "red text has no green or blue";
            EXPECT_LT(y, 10) << "the glyphs stay in the 10-pixel cell";
            right = std::max(right, x);
        }
        return right;
    }

    TEST(Gdi, LucidaConsoleIsDrawnWithAMonospaceFace)
    {
        const int narrow = rightmostInk("iiiiiiiiii");
        const int wide = rightmostInk("WWWWWWWWWW");
        ASSERT_GT(narrow, 0) << "no text was drawn";
        // Ten characters of a fixed pitch end in the same place, whatever their shapes.
        EXPECT_NEAR(narrow, wide, 3);
        // Over 40 pixels for ten characters means more than four pixels each, so the glyphs were
        // not drawn at a tiny fallback size.
        EXPECT_GT(wide, 40);
    }

    TEST(Resources, BitmapsAreFoundByNumberOnly)
    {
        // Id 999 has no bitmap, and lookup by a name string finds nothing.
        EXPECT_EQ(LoadBitmapA(nullptr, MAKEINTRESOURCEA(999)), nullptr);
        EXPECT_EQ(LoadBitmapA(nullptr, "IDB_BACKGROUND"), nullptr);

        const struct
        {
            WORD id;
            int width;
            int height;
            int bitsPerPixel;
        } bitmaps[] = {{101, 7095, 55, 32}, {111, 550, 170, 24}, {113, 20, 16, 24}};
        for (const auto& expected : bitmaps)
        {
            const win32::EmbeddedResource* resource = win32::findBitmapResource(expected.id);
            ASSERT_NE(resource, nullptr) << expected.id;
            // More than 30 bytes ensures that bytes 28 and 29 exist.
            ASSERT_GT(resource->size, 30u);
            std::uint16_t bitsPerPixel = 0;
            // Offset 28 is where a .bmp file, with its 14-byte file header, keeps the bit count.
            std::memcpy(&bitsPerPixel, resource->bytes + 28, sizeof bitsPerPixel);
            EXPECT_EQ(bitsPerPixel, expected.bitsPerPixel) << expected.id;

            HBITMAP bitmap = LoadBitmapA(nullptr, MAKEINTRESOURCEA(expected.id));
            const win32::Image image = win32::bitmapImage(bitmap);
            EXPECT_EQ(image.width, expected.width) << expected.id;
            EXPECT_EQ(image.height, expected.height) << expected.id;
            DeleteObject(bitmap);
        }
    }

    //==============================================================================================
    // Windows on X11

    struct Recorded
    {
        UINT message;
        WPARAM wParam;
        LPARAM lParam;
    };

    // Both globals are shared with the window procedure and reset in SetUp.
    std::vector<Recorded> recorded;
    int paints = 0;

    LRESULT CALLBACK recordingProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
    {
        // Paint messages are counted and answered by painting the invalid area red; every other
        // message is recorded.
        if (message == WM_PAINT)
        {
            ++paints;
            PAINTSTRUCT paint;
            HDC context = BeginPaint(window, &paint);
            // The COLORREF 0x000000FF is red, which the X window shows as 0xFF0000.
            fill(context, paint.rcPaint, 0x000000FF);
            EndPaint(window, &paint);
        }
        else
        {
            recorded.push_back({message, wParam, lParam});
        }
        return DefWindowProcA(window, message, wParam, lParam);
    }

    LRESULT CALLBACK defaultProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
    {
        return DefWindowProcA(window, message, wParam, lParam);
    }

    // A host-like top-level X11 window holding one child window of ours.
    class ChildWindowTest : public ::testing::Test
    {
    protected:
        static constexpr int childX = 10;
        static constexpr int childY = 20;

        void SetUp() override
        {
            std::string error;
            ASSERT_TRUE(parent.create(300, 200, error)) << error;

            recorded.clear();
            paints = 0;
            WNDCLASSA windowClass{};
            windowClass.lpfnWndProc = recordingProcedure;
            windowClass.lpszClassName = "RecordingClass";
            ASSERT_NE(RegisterClassA(&windowClass), 0);
            // The parent's X window id is passed as the parent HWND, so the child is placed inside
            // that X window at (10, 20), 100 by 50.
            window = CreateWindowExA(0, "RecordingClass", "", WS_CHILD | WS_VISIBLE, childX, childY, 100, 50,
                                     reinterpret_cast<HWND>(static_cast<ULONG_PTR>(parent.id())), nullptr,
                                     nullptr, nullptr);
            ASSERT_NE(window, nullptr);
        }

        void TearDown() override
        {
            // The window is destroyed before its class is unregistered.
            DestroyWindow(window);
            UnregisterClassA("RecordingClass", nullptr);
        }

        // Delivers the window's messages, as idle calls do, until `done` holds or a few seconds
        // have passed; answers whether it holds.
        template <typename Condition>
        bool dispatchUntil(Condition done)
        {
            // Polls every 5 ms for up to 5 s. The final call re-evaluates the condition, so a
            // condition that becomes true on the last pass is still reported.
            const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
            while (!done() && std::chrono::steady_clock::now() < deadline)
            {
                MSG message;
                while (PeekMessageA(&message, window, 0, 0, PM_REMOVE))
                    DispatchMessageA(&message);
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
            }
            return done();
        }

        vsthost::EditorWindow parent;
        HWND window = nullptr;
    };

    TEST_F(ChildWindowTest, RealPointerEventsArriveAsMouseMessagesWithWindowsPacking)
    {
        FakePointer pointer;
        std::string reason;
        ASSERT_TRUE(pointer.available(reason)) << reason;
        pointer.bringToStage(parent.display(), parent.id());

        const auto pointerTo = [&](int x, int y) { pointer.moveTo(childX + x, childY + y); };
        pointerTo(20, 30);
        pointer.leftButton(true);
        // The pointer is still held after leaving the window, so the move and release keep
        // arriving here with coordinates relative to the child.
        pointerTo(25, -20); // above the window: the press keeps the pointer ours
        pointer.leftButton(false);

        const auto find = [](UINT message, LPARAM lParam) {
            for (std::size_t i = 0; i < recorded.size(); ++i)
                if (recorded[i].message == message && recorded[i].lParam == lParam)
                    return static_cast<int>(i);
            return -1;
        };
        // Waits for the release, the last of the three messages.
        dispatchUntil([&] { return find(WM_LBUTTONUP, MAKELPARAM(25, static_cast<WORD>(-20))) >= 0; });
        const int down = find(WM_LBUTTONDOWN, MAKELPARAM(20, 30));
        const int above = find(WM_MOUSEMOVE, MAKELPARAM(25, static_cast<WORD>(-20)));
        const int up = find(WM_LBUTTONUP, MAKELPARAM(25, static_cast<WORD>(-20)));
        ASSERT_GE(down, 0);
        ASSERT_GT(above, down);
        ASSERT_GT(up, above);
        // A y of -20 packs into the high word as 0xFFEC, its 16-bit two's complement.
        EXPECT_EQ(HIWORD(static_cast<ULONG_PTR>(recorded[above].lParam)), 0xFFECu);
        EXPECT_EQ(recorded[down].wParam, MK_LBUTTON);
        EXPECT_EQ(recorded[above].wParam, MK_LBUTTON);
        // After the release no button is held, so wParam is 0.
        EXPECT_EQ(recorded[up].wParam, 0u);
    }

    TEST_F(ChildWindowTest, WmPaintWaitsUntilTheWindowIsPaintedAndReachesTheXWindow)
    {
        // The window's first exposure must be painted and counted before the queue is examined.
        ASSERT_TRUE(dispatchUntil([] { return paints > 0; })) << "the first exposure";
        paints = 0;

        MSG message;
        // Once painted, the window has no message waiting.
        EXPECT_FALSE(PeekMessageA(&message, window, 0, 0, PM_REMOVE));
        InvalidateRect(window, nullptr, FALSE);
        // InvalidateRect alone makes WM_PAINT available.
        ASSERT_TRUE(PeekMessageA(&message, window, 0, 0, PM_REMOVE));
        EXPECT_EQ(message.message, WM_PAINT);
        ASSERT_TRUE(PeekMessageA(&message, window, 0, 0, PM_REMOVE)) << "WM_PAINT stays until painted";
        DispatchMessageA(&message);
        EXPECT_EQ(paints, 1);
        // BeginPaint and EndPaint validated the window, so no further WM_PAINT is queued.
        EXPECT_FALSE(PeekMessageA(&message, window, 0, 0, PM_REMOVE));

        // What the window procedure painted reaches the X11 window (the server may take a moment).
        const auto shown = [&] { return parent.capture().pixel(childX + 50, childY + 25); };
        // Polls the captured centre of the child (50, 25 inside it) up to 100 times, 10 ms apart.
        for (int wait = 0; wait < 100 && shown() != 0xFF0000u; ++wait)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        EXPECT_EQ(shown(), 0xFF0000u);
    }

    TEST_F(ChildWindowTest, DefaultProcedureValidatesAWindowItLeavesUnpainted)
    {
        WNDCLASSA windowClass{};
        windowClass.lpfnWndProc = defaultProcedure;
        windowClass.lpszClassName = "PlainClass";
        ASSERT_NE(RegisterClassA(&windowClass), 0);
        // Registering the same class name a second time fails.
        EXPECT_EQ(RegisterClassA(&windowClass), 0) << "a class name is registered once";
        // The lowercase name still finds PlainClass, so class names match regardless of case.
        HWND plain = CreateWindowExA(0, "plainclass", "", WS_CHILD, 0, 0, 10, 10, window, nullptr, nullptr, nullptr);
        ASSERT_NE(plain, nullptr);

        InvalidateRect(plain, nullptr, FALSE);
        MSG message;
        ASSERT_TRUE(PeekMessageA(&message, plain, 0, 0, PM_REMOVE));
        DispatchMessageA(&message);
        // DefWindowProcA validated the window without painting it, so WM_PAINT is gone.
        EXPECT_FALSE(PeekMessageA(&message, plain, 0, 0, PM_REMOVE));

        EXPECT_TRUE(DestroyWindow(plain));
        // A destroyed window or an unregistered class cannot be removed twice.
        EXPECT_FALSE(DestroyWindow(plain));
        EXPECT_TRUE(UnregisterClassA("PlainClass", nullptr));
        EXPECT_FALSE(UnregisterClassA("PlainClass", nullptr));
    }

    //==============================================================================================
    // Shell

    std::string readFile(const std::string& path)
    {
        // A missing file reads as an empty string.
        std::ifstream file(path);
        std::stringstream text;
        text << file.rdbuf();
        return text.str();
    }

    bool hasChildProcesses()
    {
        siginfo_t info{};
        // With WNOWAIT and WNOHANG this succeeds whenever any child exists, running or finished,
        // and reaps none.
        return waitid(P_ALL, 0, &info, WEXITED | WNOHANG | WNOWAIT) == 0;
    }

    TEST(Shell, OpensTheAddressWithXdgOpenAsOneArgumentAndLeavesNoZombie)
    {
        char directory[] = "/tmp/lumaverd-xdg-XXXXXX";
        ASSERT_NE(mkdtemp(directory), nullptr);
        const std::string record = std::string(directory) + "/record";
        const std::string script = std::string(directory) + "/xdg-open";
        // The fake handler writes its argument count and first argument to a .part file, then
        // renames it, so the record appears whole or not at all.
        std::ofstream(script) << "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$1\" > \"" << record << ".part\"\nmv \""
                              << record << ".part\" \"" << record << "\"\n";
        ASSERT_EQ(chmod(script.c_str(), 0755), 0);

        const std::string oldPath = std::getenv("PATH") != nullptr ? std::getenv("PATH") : "";
        // The temporary directory goes first on PATH, so the fake xdg-open is found before any
        // other; the old PATH is restored right after the call.
        setenv("PATH", (std::string(directory) + ":" + oldPath).c_str(), 1);
        win32::setShellLauncher(nullptr);
        // The address holds a space, '&', '$(...)' and ';'. Any shell splitting or substitution
        // would change the argument count or the recorded text.
        const char address[] = "https://kestrune.example/a b?x=1&y=$(true);echo";
        const auto answer = reinterpret_cast<ULONG_PTR>(
            ShellExecuteA(nullptr, "open", address, nullptr, nullptr, SW_SHOWNORMAL));
        setenv("PATH", oldPath.c_str(), 1);
        // Answers above 32 mean the call succeeded.
        EXPECT_GT(answer, 32u);

        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        bool reaped = false;
        while (std::chrono::steady_clock::now() < deadline && !reaped)
        {
            MSG message;
            PeekMessageA(&message, nullptr, 0, 0, PM_NOREMOVE); // reading messages reaps finished handlers
            // Done only once the handler has written its record and no child process, finished or
            // not, remains.
            reaped = !readFile(record).empty() && !hasChildProcesses();
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        EXPECT_TRUE(reaped) << "the handler did not run, or was left as a zombie";
        // Exactly one argument, equal to the address byte for byte.
        EXPECT_EQ(readFile(record), std::string("1\n") + address + "\n");

        std::remove(record.c_str());
        std::remove(script.c_str());
        rmdir(directory);
    }
}

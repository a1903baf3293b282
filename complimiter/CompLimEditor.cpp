/*
 * Draws and drives the effect's editor window, a child of the host's window. The window class is
 * registered on the first open and unregistered on the last close across all editors. The window
 * procedure finds the editor through the window's user data and passes paint and left-button
 * messages to the helpers here. Those helpers read and write the current program's values and the
 * effect's meters directly. A paint composes the background, knob frames, toggle lights, seven
 * read-out lines and three bars in an offscreen bitmap, then copies it in one blit. The host's
 * idle calls invalidate the window and pump its messages, so painting happens inside idle.
 */
#include "CompLimEditor.h"

#include "BlockQuantities.h"
#include "CompLimEffect.h"
#include "ModuleInstance.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <iterator>

// Counts editors whose window is open, across every instance in the module; the window class stays
// registered while this is above zero.
std::int32_t openEditorCount = 0;

namespace
{
    constexpr char windowClassName[] = "VSTEditorClass";
    constexpr char windowTitle[] = "Window";
    constexpr char makerWebPage[] = KESTRUNE_WEB_ADDRESS;

    // Bitmap resources
    constexpr WORD IDB_KNOBSTRIP = 101;
    constexpr WORD IDB_BACKGROUND = 111;
    constexpr WORD IDB_LED = 113;

    constexpr int fontHeight = 10;
    constexpr char fontFace[] = "Lucida Console";

    // ERect fields run top, left, bottom, right, so this spans width by height from the origin.
    // Every editor hands the host this same rectangle.
    ERect editorRect{0, 0, CompLimEditor::height, CompLimEditor::width};

    // A rectangle given by its corner and size; as a hit area it includes its right and bottom edges.
    struct Area
    {
        int left;
        int top;
        int width;
        int height;
    };

    // A knob or a toggle: the program value it shows, where its bitmap is drawn (a knob's frame, a
    // toggle's light) and where a press picks it.
    struct Control
    {
        CompLimProgram::Slot slot;
        int x;
        int y;
        Area hit;
    };

    // In drag-target order: the knob dragged while `dragTarget` is n is knobs[n - 1].
    constexpr Control knobs[] = {
        {CompLimProgram::attack, 14, 56, {18, 59, 55, 54}},
        {CompLimProgram::release, 74, 56, {78, 59, 55, 54}},
        {CompLimProgram::output, 134, 56, {138, 59, 55, 54}},
        {CompLimProgram::ratio, 368, 56, {369, 59, 55, 54}},
        {CompLimProgram::threshold, 428, 56, {429, 59, 55, 54}},
        {CompLimProgram::depth, 488, 56, {489, 59, 55, 54}},
    };
    // 0 means no drag, which is why knob n is stored as n + 1.
    constexpr std::uint8_t noDragTarget = 0;
    constexpr int knobFrameSize = 55;
    constexpr int knobDrawnHeight = 54; // the bottom row of a frame is never shown
    // A value of 1 picks frame 128, so the strip is read at x offsets from 0 to 128 x 55 = 7040.
    constexpr int lastKnobFrame = 128;

    constexpr Control toggles[] = {
        {CompLimProgram::autoMakeUp, 154, 131, {154, 132, 20, 16}},
        {CompLimProgram::limiter, 385, 131, {385, 132, 20, 16}},
        {CompLimProgram::softclip, 503, 131, {503, 132, 20, 16}},
    };
    constexpr int lightWidth = 20;
    constexpr int lightHeight = 16;

    // The link's hit area covers x 2 to 105 and y 161 to 169, edges included.
    constexpr Area webPageLink{2, 161, 103, 8};

    constexpr int textX = 240;
    // There are seven line tops, one per case of formatLine.
    constexpr int textLineTops[] = {40, 52, 64, 76, 88, 100, 112};
    constexpr COLORREF textColour = 0x614434;
    // The read-out buffer size; formatLine keeps the length it returns below this.
    constexpr int textCapacity = 64;

    constexpr int barLengthLimit = 79;
    constexpr COLORREF peakOverColour = 0x3C3CFF;
    constexpr COLORREF peakAboveThresholdColour = 0x3C9CFF;
    constexpr COLORREF peakColour = 0xE7DBD3;
    constexpr COLORREF gainReductionColour = 0xFCFCFC;

    // While dragging, moving the mouse 10 pixels up adds 0.1 to the knob's value.
    constexpr float dragStepPerPixel = 0.01f;

    bool pointInArea(int x, int y, const Area& area)
    {
        // Uses pointInRect's inclusive test: {18, 59, 55, 54} accepts x 18 to 73 and y 59 to 113.
        return pointInRect(x, y, area.left, area.top, area.width, area.height);
    }

    float valueOf(const CompLimProgram& program, CompLimProgram::Slot slot)
    {
        return program.value[slot].load(std::memory_order_relaxed);
    }

    CompLimProgram& currentProgramOf(CompLimEffect& effect)
    {
        // Reads the index the effect holds as current, so edits from the editor go to that
        // program.
        return effect.programs[effect.currentProgram.load(std::memory_order_relaxed)];
    }

    // Values outside 0..1, which only the host can set, show the nearest end of the strip. They are
    // limited before the conversion: a value like 1e30 has no int.
    int knobFrame(float value)
    {
        // The negated test also sends NaN to frame 0, since every comparison with NaN is false.
        if (!(value > 0.0f))
            return 0;
        // 0.5 x 128 = 64, so frame 64, which starts at x 3520 in the strip.
        return static_cast<int>(std::min(value, 1.0f) * lastKnobFrame);
    }

    // A length of 79 times a factor, truncated towards zero and limited to 79.
    int barLength(double factor)
    {
        const double length = barLengthLimit * factor;
        // A factor of 0.5 gives 39.5, drawn as 39; any factor of 1 or more gives 79.
        return length < barLengthLimit ? static_cast<int>(length) : barLengthLimit;
    }

    int peakBarLength(float peak)
    {
        // atan bends the scale so that low levels still show: peak 0.5 gives atan 1 = 0.785, or 62
        // pixels. The bar is full once atan reaches 1, from a peak near 0.78.
        return barLength(std::atan(2.0 * peak));
    }

    // Copies part of a bitmap through a temporary memory context; a bitmap that failed to load
    // leaves its place as it was.
    void copyBitmap(HDC target, int x, int y, int width, int height, HBITMAP bitmap, int sourceX, int sourceY)
    {
        if (bitmap == nullptr)
            return;
        HDC source = CreateCompatibleDC(target);
        HGDIOBJ previous = SelectObject(source, bitmap);
        BitBlt(target, x, y, width, height, source, sourceX, sourceY, SRCCOPY);
        // The earlier object is selected back before DeleteDC, which leaves the bitmap free to be
        // selected again on the next paint.
        SelectObject(source, previous);
        DeleteDC(source);
    }

    void fillBar(HDC target, const RECT& rect, COLORREF colour)
    {
        // A brush is made and deleted for each bar, so no GDI object outlives the call.
        HBRUSH brush = CreateSolidBrush(colour);
        FillRect(target, &rect, brush);
        DeleteObject(brush);
    }

    // The text of read-out line `line` (0 to 6, top to bottom); answers its length.
    int formatLine(int line, const CompLimProgram& program, char* text)
    {
        const float threshold = valueOf(program, CompLimProgram::threshold);
        const float ratio = valueOf(program, CompLimProgram::ratio);
        const float attack = valueOf(program, CompLimProgram::attack);
        const float release = valueOf(program, CompLimProgram::release);
        const float depth = valueOf(program, CompLimProgram::depth);
        const float output = valueOf(program, CompLimProgram::output);

        int length = 0;
        switch (line)
        {
            case 0:
            {
                // A value of 0 gives 0.01, shown as -40.0 dB.
                const float scaled = 0.99232501f * threshold;
                length = std::snprintf(text, textCapacity, "Thr %.1f dB",
                                       20.0 * std::log10(static_cast<double>(scaled * scaled + 0.01f)));
                break;
            }
            case 1:
                // With the limiter toggle on, the ratio read-out is replaced by the word.
                length = valueOf(program, CompLimProgram::limiter) != 0.0f
                             ? std::snprintf(text, textCapacity, "Limiter")
                             : std::snprintf(text, textCapacity, "Rat %.1f:1", BlockQuantities::ratio(ratio));
                break;
            case 2:
                length = std::snprintf(text, textCapacity, "Atk %.1f ms", BlockQuantities::attackTimeMs(attack));
                break;
            case 3:
                // 0 gives 50 ms and 1 gives 3000 ms.
                length = std::snprintf(text, textCapacity, "Rls %.0f ms", BlockQuantities::releaseTimeMs(release));
                break;
            case 4:
                // A depth of 0.25 shows as 25%.
                length = std::snprintf(text, textCapacity, "Dph %.0f%%", 100.0 * depth);
                break;
            case 5:
                // An output value of 0.5 gives gain 1, shown as 0.0 dB; a value of 1 shows +20.0
                // dB.
                length = valueOf(program, CompLimProgram::autoMakeUp) != 0.0f
                             ? std::snprintf(text, textCapacity, "Auto Make-Up")
                             : std::snprintf(text, textCapacity, "Out %.1f dB",
                                             20.0 * std::log10(BlockQuantities::manualOutputGain(output)));
                break;
            default:
                length = std::snprintf(text, textCapacity, "%s",
                                       valueOf(program, CompLimProgram::softclip) != 0.0f ? "Softclip" : "Normal");
                break;
        }
        // snprintf answers the full length it wanted, or a negative number on failure. Clamping
        // keeps the length TextOutA receives within what the buffer holds.
        return std::clamp(length, 0, textCapacity - 1);
    }

    void paint(CompLimEditor& editor, HWND window)
    {
        CompLimEffect& effect = *editor.plugin;
        const CompLimProgram& program = currentProgramOf(effect);

        PAINTSTRUCT paintStruct;
        HDC paintContext = BeginPaint(window, &paintStruct);
        HDC memory = CreateCompatibleDC(paintContext);
        // The offscreen bitmap is made on the first paint and kept until the editor is destroyed.
        if (editor.offscreenBitmap == nullptr)
            editor.offscreenBitmap = CreateCompatibleBitmap(paintContext, CompLimEditor::width, CompLimEditor::height);

        HGDIOBJ keptBitmap = SelectObject(memory, editor.offscreenBitmap);
        // Both earlier objects are kept, so each can be selected back before the context is
        // deleted.
        HGDIOBJ keptFont = SelectObject(memory, editor.textFont);

        // Everything is drawn into memory first, so the window gets one copy per paint rather than
        // each piece separately.
        copyBitmap(memory, 0, 0, CompLimEditor::width, CompLimEditor::height, editor.backgroundBitmap, 0, 0);

        // Each knob draws one 55-pixel-wide frame of the strip, chosen by its value.
        for (const Control& knob : knobs)
            copyBitmap(memory, knob.x, knob.y, knobFrameSize, knobDrawnHeight, editor.knobStripBitmap,
                       knobFrameSize * knobFrame(valueOf(program, knob.slot)), 0);

        // A light is drawn only for a value above 0; otherwise the background is left at that
        // spot.
        for (const Control& toggle : toggles)
            if (valueOf(program, toggle.slot) > 0.0f)
                copyBitmap(memory, toggle.x, toggle.y, lightWidth, lightHeight, editor.ledBitmap, 0, 0);

        // Without a font, no text is drawn.
        if (editor.textFont != nullptr)
        {
            char text[textCapacity];
            for (int line = 0; line < static_cast<int>(std::size(textLineTops)); ++line)
            {
                SetBkMode(memory, TRANSPARENT);
                SetTextColor(memory, textColour);
                // formatLine runs as an argument, so the text is filled before TextOutA reads it.
                TextOutA(memory, textX, textLineTops[line], text, formatLine(line, program, text));
            }
        }

        // The meters and the envelope gain are read once per paint with relaxed loads.
        const float inputPeak = effect.inputPeak.load(std::memory_order_relaxed);
        const float outputPeak = effect.outputPeak.load(std::memory_order_relaxed);
        const float gain = effect.envelope.gain.load(std::memory_order_relaxed);
        const float thresholdLin = effect.thresholdLin.load(std::memory_order_relaxed);

        const int inputLength = peakBarLength(inputPeak);
        // Above 1 the bar uses peakOverColour; above the effect's linear threshold it uses
        // peakAboveThresholdColour.
        fillBar(memory, {18, 126, 18 + inputLength, 129},
                inputPeak > 1.0f ? peakOverColour : inputPeak > thresholdLin ? peakAboveThresholdColour : peakColour);

        const int gainLength = barLength(gain);
        // The bar fills from 19 + length up to 97. Gain 1 gives 98, an empty bar; gain 0.5 gives
        // length 39 and fills 58 to 97.
        fillBar(memory, {gainLength + 19, 135, 97, 138}, gainReductionColour);

        const int outputLength = peakBarLength(outputPeak);
        fillBar(memory, {18, 144, 18 + outputLength, 147}, outputPeak > 1.0f ? peakOverColour : peakColour);

        // The font is restored before the blit and the bitmap after it, so memory holds neither
        // when it is deleted.
        SelectObject(memory, keptFont);
        BitBlt(paintContext, 0, 0, CompLimEditor::width, CompLimEditor::height, memory, 0, 0, SRCCOPY);
        SelectObject(memory, keptBitmap);
        EndPaint(window, &paintStruct);
        DeleteDC(memory);
    }

    void mouseMove(CompLimEffect& effect, HWND window, int x, int y)
    {
        float delta = 0.0f;
        // delta is measured from the last point the drag used: moving up 5 pixels gives +0.05.
        if (effect.dragTarget != noDragTarget)
            delta = static_cast<float>(effect.lastMouseY - y) * dragStepPerPixel;

        // LOWORD and HIWORD are unsigned, so a captured point above the window also arrives as a
        // large y and ends here. lastMouseY then keeps the last point inside the window.
        if (y > CompLimEditor::height)
            return;

        SetCursor(LoadCursorA(nullptr, pointInArea(x, y, webPageLink) ? IDC_HAND : IDC_ARROW));

        // The range check keeps knobs[dragTarget - 1] inside the array.
        if (effect.dragTarget >= 1 && effect.dragTarget <= std::size(knobs))
        {
            dragValue(&currentProgramOf(effect).value[knobs[effect.dragTarget - 1].slot], delta);
            // lastMouseY moves only during a drag; buttonDown sets it at each press.
            effect.lastMouseY = y;
            InvalidateRect(window, nullptr, FALSE);
        }
    }

    void buttonDown(CompLimEffect& effect, HWND window, int x, int y)
    {
        // The press point is where the first drag step is measured from.
        effect.lastMouseY = y;

        if (pointInArea(x, y, webPageLink))
            openWebPage(makerWebPage, SW_SHOWNORMAL);

        // The knobs' hit areas do not overlap, so a press picks at most one knob.
        for (std::size_t i = 0; i < std::size(knobs); ++i)
            if (pointInArea(x, y, knobs[i].hit))
                effect.dragTarget = static_cast<std::uint8_t>(i + 1);

        CompLimProgram& program = currentProgramOf(effect);
        // Any nonzero value, including one the host set between 0 and 1, turns the toggle off; 0
        // turns it on with 1.
        for (const Control& toggle : toggles)
            if (pointInArea(x, y, toggle.hit))
                program.value[toggle.slot].store(valueOf(program, toggle.slot) == 0.0f ? 1.0f : 0.0f,
                                                 std::memory_order_relaxed);

        // Capture sends moves and the release to this window even outside it, so a drag ends only
        // at the button's release.
        SetCapture(window);
        InvalidateRect(window, nullptr, FALSE);
    }

    void buttonUp(CompLimEffect& effect)
    {
        // Clearing the target stops mouseMove from changing any value.
        effect.dragTarget = noDragTarget;
        ReleaseCapture();
    }
}

CompLimEditor::CompLimEditor(CompLimEffect* effect)
    : AEffEditor(effect),
      plugin(effect),
      textFont(CreateFontA(fontHeight, 0, 0, 0, 0, 0, 0, 0, ANSI_CHARSET, 0, 0, 0, 0, fontFace))
{
    // A resource that fails to load leaves a null handle, which copyBitmap skips.
    backgroundBitmap = LoadBitmapA(moduleInstance, MAKEINTRESOURCEA(IDB_BACKGROUND));
    knobStripBitmap = LoadBitmapA(moduleInstance, MAKEINTRESOURCEA(IDB_KNOBSTRIP));
    ledBitmap = LoadBitmapA(moduleInstance, MAKEINTRESOURCEA(IDB_LED));
}

CompLimEditor::~CompLimEditor()
{
    // Hosts close the window before they close the effect; one that did not gets it closed here,
    // so the window never outlives the editor its procedure reaches.
    close();

    // The offscreen bitmap and font live for the editor's lifetime, so they are deleted only here.
    DeleteObject(offscreenBitmap);
    DeleteObject(textFont);
    DeleteObject(backgroundBitmap);
    DeleteObject(knobStripBitmap);
    DeleteObject(ledBitmap);
}

bool CompLimEditor::getRect(ERect** rect)
{
    *rect = &editorRect;
    // This editor always has a rectangle to report.
    return true;
}

bool CompLimEditor::open(void* ptr)
{
    // A host that opens the editor again without closing it first gets the open window closed
    // here, as its close would, so that no window is left behind in the earlier parent.
    close();
    systemWindow = ptr;

    // Only the first open editor registers the class; later ones reuse it.
    if (++openEditorCount == 1)
    {
        WNDCLASSA windowClass{};
        windowClass.style = 0;
        windowClass.lpfnWndProc = editorWndProc;
        windowClass.hInstance = moduleInstance;
        windowClass.lpszClassName = windowClassName;
        RegisterClassA(&windowClass);
    }

    // The window fills the editor rectangle as a visible child of the host's window.
    window = CreateWindowExA(0, windowClassName, windowTitle, WS_CHILD | WS_VISIBLE, 0, 0, width, height,
                             static_cast<HWND>(systemWindow), nullptr, moduleInstance, nullptr);
    // Until this runs, the procedure finds no editor and applies only default handling.
    SetWindowLongPtrA(window, GWL_USERDATA, reinterpret_cast<LONG_PTR>(this));
    return true;
}

void CompLimEditor::close()
{
    // A close without an open (hosts send one now and then) must not unbalance the class count.
    if (systemWindow == nullptr)
        return;
    // Cleared first, so a second close returns at once.
    systemWindow = nullptr;

    DestroyWindow(window);
    window = nullptr;

    // The last editor to close unregisters the class. This must come after DestroyWindow, because
    // a class that still has windows cannot be unregistered.
    if (--openEditorCount == 0)
        UnregisterClassA(windowClassName, moduleInstance);
}

void CompLimEditor::idle()
{
    // Between close and the next open there is no window to paint.
    if (window == nullptr)
        return;

    // Each idle call repaints the whole window, so the meters follow the audio without postUpdate.
    InvalidateRect(window, nullptr, FALSE);
    // exchange reads and clears the flag in one step, so a postUpdate between the read and the
    // clear is not lost.
    if (updateFlag.exchange(false, std::memory_order_relaxed))
        update();

    // Painting happens here, because PeekMessageA also hands out WM_PAINT for the window
    // invalidated above.
    dispatchMessages();
}

void CompLimEditor::update()
{
    if (window != nullptr)
        InvalidateRect(window, nullptr, FALSE);
}

void CompLimEditor::dispatchMessages()
{
    MSG message;
    // Only messages for this window are taken, and the loop ends when none are left.
    while (PeekMessageA(&message, window, 0, 0, PM_REMOVE))
        DispatchMessageA(&message);
}

LRESULT CALLBACK editorWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    // Messages that arrive while the window is being made find no editor yet.
    auto* editor = reinterpret_cast<CompLimEditor*>(GetWindowLongPtrA(window, GWL_USERDATA));
    if (editor != nullptr)
    {
        const int x = LOWORD(static_cast<ULONG_PTR>(lParam));
        const int y = HIWORD(static_cast<ULONG_PTR>(lParam));
        CompLimEffect& effect = *editor->plugin;

        switch (message)
        {
            case WM_PAINT:
                paint(*editor, window);
                break;
            case WM_MOUSEMOVE:
                mouseMove(effect, window, x, y);
                break;
            case WM_LBUTTONDOWN:
                buttonDown(effect, window, x, y);
                break;
            case WM_LBUTTONUP:
                buttonUp(effect);
                break;
            default:
                break;
        }
    }
    // Every message, whether handled here or not, also goes to DefWindowProcA.
    return DefWindowProcA(window, message, wParam, lParam);
}

void dragValue(std::atomic<float>* value, float delta)
{
    const float moved = value->load(std::memory_order_relaxed) + delta;
    // The sum is clamped, so 0.95 plus 0.1 stores 1 and 0.05 minus 0.1 stores 0.
    value->store(std::clamp(moved, 0.0f, 1.0f), std::memory_order_relaxed);
}

bool pointInRect(int x, int y, int left, int top, int width, int height)
{
    // Both far edges count: left 18 with width 55 accepts x from 18 to 73.
    return x >= left && x <= left + width && y >= top && y <= top + height;
}

void openWebPage(const char* address, INT showCommand)
{
    // The shell opens the address with its default handler; the result is not checked.
    ShellExecuteA(nullptr, "open", address, nullptr, nullptr, showCommand);
}

#pragma once

#include "AEffEditor.h"

#include <win32/Win32.h>

#include <atomic>
#include <cstdint>

class CompLimEffect;

// The number of editor windows open in the process; the window class exists while it is above 0.
extern std::int32_t openEditorCount;

// The compressor/limiter's window: a 550 by 170 child of the host's window, drawn from three
// bitmaps, with six knobs dragged vertically, three toggles with lights, seven text read-outs,
// three level bars and a link to the maker's web page. The effect owns the editor for its whole
// life; only the window comes and goes. The window procedure reads and writes the effect's
// program values, drag state and meters directly.
class CompLimEditor : public AEffEditor
{
public:
    static constexpr int width = 550;
    static constexpr int height = 170;

    explicit CompLimEditor(CompLimEffect* effect);
    ~CompLimEditor() override;

    CompLimEditor(const CompLimEditor&) = delete;
    CompLimEditor& operator=(const CompLimEditor&) = delete;

    bool getRect(ERect** rect) override;
    bool open(void* ptr) override;
    void close() override;
    // Repaints the window on every call and, since the host's idle calls stand in for a Windows
    // message loop, delivers the window's messages.
    void idle() override;
    void update() override;

    CompLimEffect* plugin;
    HWND window = nullptr;
    HBITMAP backgroundBitmap;
    HBITMAP knobStripBitmap;
    HBITMAP ledBitmap;
    HFONT textFont;
    // Made at the first paint and kept until the editor is destroyed.
    HBITMAP offscreenBitmap = nullptr;

private:
    void dispatchMessages();
};

// The editor window's procedure: painting, knob drags, toggles and the link.
LRESULT CALLBACK editorWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// Adds delta to a program value, limited to 0..1.
void dragValue(std::atomic<float>* value, float delta);

// Whether (x, y) lies in the rectangle, its right and bottom edges included.
bool pointInRect(int x, int y, int left, int top, int width, int height);

void openWebPage(const char* address, INT showCommand);

// The X11 side of the windows: one connection to the display, opened for the first window and
// closed with the last, on which the child windows are made, drawn, given cursors and read for
// events. The errors of its requests stay with the connection (XRequestErrors). No X11 header leaks
// past this class.

#ifndef KESTRUNE_WIN32_XCONNECTION_H
#define KESTRUNE_WIN32_XCONNECTION_H

#include "Raster.h"

#include <vector>

namespace win32
{

using NativeWindow = unsigned long;

enum class PointerShape
{
    arrow,
    hand
};

struct NativeEvent
{
    enum class Type
    {
        destroyed, // the X window is gone, as when someone destroyed its parent
        exposed,
        pointerMoved,
        leftButtonDown,
        leftButtonUp
    };

    Type type;
    NativeWindow window;
    int x;
    int y;
    bool leftButtonHeld;
    unsigned long time;
};

class XConnection
{
public:
    // The connection, opened when there is none; null when no display can be reached. Every
    // successful acquire needs a release.
    static XConnection* acquire();
    static void release();

    // The connection while one is open, else null.
    static XConnection* current();

    NativeWindow createChild(NativeWindow parent, int x, int y, int width, int height, bool visible);
    void destroy(NativeWindow window);

    // Copies the raster to the window in one transfer.
    void show(NativeWindow window, const Raster& raster);

    void setCursor(NativeWindow window, PointerShape shape);

    // The events that have arrived for the windows made here, in order.
    std::vector<NativeEvent> takeEvents();

    XConnection(const XConnection&) = delete;
    XConnection& operator=(const XConnection&) = delete;

private:
    struct State;
    State* state;

    explicit XConnection(State* state);
    ~XConnection();
};

} // namespace win32

#endif

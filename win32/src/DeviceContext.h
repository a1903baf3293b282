// A GDI device context: where drawing lands (a window's raster while it paints, or the bitmap
// selected into a memory context), with the selected font and the text settings.

#ifndef KESTRUNE_WIN32_DEVICECONTEXT_H
#define KESTRUNE_WIN32_DEVICECONTEXT_H

#include "Bitmap.h"
#include "Brush.h"
#include "Font.h"
#include "Raster.h"

namespace win32
{

class DeviceContext
{
public:
    // A context drawing on a window's raster.
    explicit DeviceContext(Raster& windowRaster);

    // A memory context, drawing on its selected bitmap (at first a 1 by 1 stock bitmap).
    DeviceContext();

    Raster& getSurface();

    // Selects the object in place of the one of its kind; answers the replaced one.
    GdiObject* select(GdiObject& object);

    Font& getFont() { return *font; }

    int setBackgroundMode(int mode);
    int getBackgroundMode() const { return backgroundMode; }
    COLORREF setTextColour(COLORREF colour);
    COLORREF getTextColour() const { return textColour; }
    COLORREF getBackgroundColour() const { return backgroundColour; }

    HDC toHandle() { return reinterpret_cast<HDC>(this); }
    static DeviceContext* fromHandle(HDC handle) { return reinterpret_cast<DeviceContext*>(handle); }

private:
    Raster* windowRaster;
    Bitmap* bitmap;
    Font* font;
    int backgroundMode = OPAQUE;
    COLORREF textColour = 0x000000;
    COLORREF backgroundColour = 0xFFFFFF;
};

} // namespace win32

#endif

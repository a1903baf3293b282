#include "DeviceContext.h"

namespace win32
{

namespace
{
// The objects every context starts with; they go when the library is unloaded.
Bitmap& stockBitmap()
{
    static Bitmap bitmap(1, 1, true);
    return bitmap;
}

Font& stockFont()
{
    static Font font(0, nullptr, true);
    return font;
}
} // namespace

DeviceContext::DeviceContext(Raster& windowRaster) : windowRaster(&windowRaster), bitmap(nullptr), font(&stockFont())
{
}

DeviceContext::DeviceContext() : windowRaster(nullptr), bitmap(&stockBitmap()), font(&stockFont())
{
}

Raster& DeviceContext::getSurface()
{
    return windowRaster != nullptr ? *windowRaster : bitmap->getRaster();
}

GdiObject* DeviceContext::select(GdiObject& object)
{
    GdiObject* replaced = nullptr;
    switch (object.getKind())
    {
    case GdiObject::Kind::bitmap:
        if (windowRaster != nullptr)
            return nullptr; // bitmaps go into memory contexts only
        replaced = bitmap;
        bitmap = static_cast<Bitmap*>(&object);
        break;
    case GdiObject::Kind::font:
        replaced = font;
        font = static_cast<Font*>(&object);
        break;
    case GdiObject::Kind::brush:
        return nullptr; // brushes are handed to FillRect, never selected
    }
    return replaced;
}

int DeviceContext::setBackgroundMode(int mode)
{
    if (mode != TRANSPARENT && mode != OPAQUE)
        return 0;
    const int previous = backgroundMode;
    backgroundMode = mode;
    return previous;
}

COLORREF DeviceContext::setTextColour(COLORREF colour)
{
    const COLORREF previous = textColour;
    textColour = colour;
    return previous;
}

} // namespace win32

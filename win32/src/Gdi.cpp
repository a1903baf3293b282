// GDI: device contexts, bitmaps, brushes, fonts, copies and text.

#include <win32/Win32.h>

#include "Bitmap.h"
#include "Brush.h"
#include "DeviceContext.h"
#include "Font.h"

using namespace win32;

HDC WINAPI CreateCompatibleDC(HDC)
{
    return (new DeviceContext())->toHandle();
}

BOOL WINAPI DeleteDC(HDC dc)
{
    if (dc == nullptr)
        return FALSE;
    delete DeviceContext::fromHandle(dc);
    return TRUE;
}

HBITMAP WINAPI CreateCompatibleBitmap(HDC dc, int width, int height)
{
    if (dc == nullptr || width <= 0 || height <= 0)
        return nullptr;
    return (new Bitmap(width, height))->toBitmapHandle();
}

HGDIOBJ WINAPI SelectObject(HDC dc, HGDIOBJ object)
{
    if (dc == nullptr || object == nullptr)
        return nullptr;
    GdiObject* replaced = DeviceContext::fromHandle(dc)->select(*GdiObject::fromHandle(object));
    return replaced != nullptr ? replaced->toHandle() : nullptr;
}

BOOL WINAPI DeleteObject(HGDIOBJ handle)
{
    GdiObject* object = GdiObject::fromHandle(handle);
    if (object == nullptr || object->isStock())
        return FALSE;
    delete object;
    return TRUE;
}

BOOL WINAPI BitBlt(HDC dest, int x, int y, int width, int height, HDC source, int sourceX, int sourceY,
                   DWORD rasterOperation)
{
    if (dest == nullptr || source == nullptr || rasterOperation != SRCCOPY)
        return FALSE;
    DeviceContext::fromHandle(dest)->getSurface().copy(x, y, width, height,
                                                       DeviceContext::fromHandle(source)->getSurface(), sourceX,
                                                       sourceY);
    return TRUE;
}

HBRUSH WINAPI CreateSolidBrush(COLORREF colour)
{
    return (new Brush(colour & 0x00FFFFFF))->toBrushHandle();
}

HFONT WINAPI CreateFontA(int height, int, int, int, int, DWORD, DWORD, DWORD, DWORD, DWORD, DWORD, DWORD, DWORD,
                         LPCSTR faceName)
{
    return (new Font(height, faceName))->toFontHandle();
}

int WINAPI SetBkMode(HDC dc, int mode)
{
    return dc != nullptr ? DeviceContext::fromHandle(dc)->setBackgroundMode(mode) : 0;
}

COLORREF WINAPI SetTextColor(HDC dc, COLORREF colour)
{
    constexpr COLORREF invalidColour = 0xFFFFFFFF;
    return dc != nullptr ? DeviceContext::fromHandle(dc)->setTextColour(colour & 0x00FFFFFF) : invalidColour;
}

BOOL WINAPI TextOutA(HDC dc, int x, int y, LPCSTR text, int length)
{
    if (dc == nullptr || (text == nullptr && length > 0) || length < 0)
        return FALSE;

    DeviceContext& context = *DeviceContext::fromHandle(dc);
    Font& font = context.getFont();
    Raster& surface = context.getSurface();
    if (context.getBackgroundMode() == OPAQUE)
        surface.fill({ x, y, x + font.measureWidth(text, length), y + font.getCellHeight() },
                     pixelFromColorref(context.getBackgroundColour()));
    font.draw(surface, x, y, text, length, pixelFromColorref(context.getTextColour()));
    return TRUE;
}

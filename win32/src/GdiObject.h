// What every GDI handle (bitmap, brush, font) points at. Handles carry the address of this base,
// so an untyped handle can be turned back into its object.

#ifndef KESTRUNE_WIN32_GDIOBJECT_H
#define KESTRUNE_WIN32_GDIOBJECT_H

#include <win32/Win32.h>

namespace win32
{

class GdiObject
{
public:
    enum class Kind
    {
        bitmap,
        brush,
        font
    };

    virtual ~GdiObject() = default;

    Kind getKind() const { return kind; }

    // Stock objects belong to the system: device contexts start with them, and deleting one does nothing.
    bool isStock() const { return stock; }

    HGDIOBJ toHandle() { return this; }
    static GdiObject* fromHandle(HGDIOBJ handle) { return static_cast<GdiObject*>(handle); }

protected:
    GdiObject(Kind kind, bool stock) : kind(kind), stock(stock) {}

private:
    Kind kind;
    bool stock;
};

} // namespace win32

#endif

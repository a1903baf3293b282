// A GDI solid brush.

#ifndef KESTRUNE_WIN32_BRUSH_H
#define KESTRUNE_WIN32_BRUSH_H

#include "GdiObject.h"

namespace win32
{

// Holds only a colour. A device context's select never takes a brush, so it is passed to drawing
// calls by handle.
class Brush final : public GdiObject
{
public:
    explicit Brush(COLORREF colour) : GdiObject(Kind::brush, false), colour(colour) {}

    COLORREF getColour() const { return colour; }

    HBRUSH toBrushHandle() { return static_cast<HBRUSH>(toHandle()); }
    static Brush* fromBrushHandle(HBRUSH handle)
    {
        GdiObject* object = fromHandle(handle);
        // Null for a null handle or for one whose object is another kind of GDI object.
        return object != nullptr && object->getKind() == Kind::brush ? static_cast<Brush*>(object) : nullptr;
    }

private:
    COLORREF colour;
};

} // namespace win32

#endif

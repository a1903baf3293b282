// A GDI font: a FreeType face at the size CreateFontA asks for, looked up and loaded when the font
// is first measured or drawn. A font whose face could not be loaded exists but draws nothing.

#ifndef KESTRUNE_WIN32_FONT_H
#define KESTRUNE_WIN32_FONT_H

#include "GdiObject.h"
#include "Raster.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <string>

namespace win32
{

class Font final : public GdiObject
{
public:
    // A height above 0 is the character cell's height (ascent and descent), below 0 the em height,
    // 0 a default; all in pixels.
    Font(int height, const char* faceName, bool stock = false);
    ~Font() override;

    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    // The width of the text and the height of its cell, in pixels.
    int measureWidth(const char* text, int length);
    int getCellHeight();

    // Draws the text with its cell's top left corner at (x, y), anti-aliased in the colour.
    void draw(Raster& raster, int x, int y, const char* text, int length, std::uint32_t pixel);

    HFONT toFontHandle() { return static_cast<HFONT>(toHandle()); }

private:
    int height;
    std::string faceName;
    bool lookedUp = false; // whether the face was looked for
    FT_Face face = nullptr;
    int ascent = 0;
    int descent = 0;

    // Loads the face at the first call; false when there is none to draw with.
    bool hasFace();
    void loadFace();
    bool loadGlyph(char character, FT_Int32 flags);
};

} // namespace win32

#endif

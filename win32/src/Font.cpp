/*
 * Implements GDI fonts on FreeType. The face is located through FontLocator and opened on the
 * first measure, cell-height query or draw. It is sized so that its cell (or em, for negative
 * heights) matches the requested height, then its glyphs are advanced and blended into a raster.
 * Each opened face holds one reference on the shared FreeType library, taken in loadFace and
 * returned in the destructor, or at once when opening fails.
 */
#include "Font.h"

#include "FontLocator.h"
#include "FreeTypeLibrary.h"

#include FT_TRUETYPE_TABLES_H

#include <algorithm>
#include <cmath>

namespace win32
{

namespace
{
constexpr int defaultCellHeight = 16;

// Windows measures a face's cell with the OS/2 table's Windows ascent and descent where the face has them.
void cellInFontUnits(FT_Face face, double& ascent, double& descent)
{
    const auto* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
    // Falls back to FreeType's ascender and descender when there is no OS/2 table or its Windows
    // ascent and descent sum to zero.
    if (os2 != nullptr && os2->usWinAscent + os2->usWinDescent > 0)
    {
        ascent = os2->usWinAscent;
        descent = os2->usWinDescent;
    }
    else
    {
        ascent = face->ascender;
        // FreeType gives the descender as a negative number, so it is negated to get a downward
        // extent.
        descent = -face->descender;
    }
}
} // namespace

Font::Font(int height, const char* faceName, bool stock)
    : GdiObject(Kind::font, stock), height(height), faceName(faceName != nullptr ? faceName : "")
{
}

bool Font::hasFace()
{
    if (!lookedUp)
    {
        // Set before loading, so a face that fails to load is not looked for again on every call.
        lookedUp = true;
        loadFace();
    }
    return face != nullptr;
}

void Font::loadFace()
{
    FT_Library library = FreeTypeLibrary::acquire();
    if (library == nullptr)
        return;

    const FontFile file = FontLocator::find(faceName.c_str());
    // Only scalable faces are kept, since the size is set from a computed em rather than picked
    // from fixed strikes.
    if (file.path.empty() || FT_New_Face(library, file.path.c_str(), file.index, &face) != 0
        || !FT_IS_SCALABLE(face))
    {
        if (face != nullptr)
            FT_Done_Face(face);
        face = nullptr;
        // Balances the acquire above, because no face will hold the library.
        FreeTypeLibrary::release();
        return;
    }

    const double unitsPerEm = face->units_per_EM;
    double ascentUnits = 0.0;
    double descentUnits = 0.0;
    cellInFontUnits(face, ascentUnits, descentUnits);
    if (file.cellPerEm > 0.0)
    {
        ascentUnits = file.ascentPerEm * unitsPerEm;
        descentUnits = (file.cellPerEm - file.ascentPerEm) * unitsPerEm;
    }
    const double cellHeight = height == 0 ? defaultCellHeight : std::abs(height);
    // Example: height 20 with 2048 units per em and an ascent plus descent of 2400 units gives 20
    // * 2048 / 2400 ≈ 17.07 em pixels. Height -20 gives 20, and height 0 gives a 16-pixel cell.
    const double emPixels =
        height < 0 ? cellHeight : cellHeight * unitsPerEm / std::max(ascentUnits + descentUnits, 1.0);
    // FreeType takes 26.6 fixed point, and at 72 dpi a point is a pixel, so 17.07 pixels becomes
    // 1092.
    FT_Set_Char_Size(face, 0, static_cast<FT_F26Dot6>(std::lround(emPixels * 64.0)), 72, 72);
    // With 1900 ascent units at 17.07 em pixels, the ascent is 1900 * 17.07 / 2048 ≈ 15.8, rounded
    // to 16.
    ascent = static_cast<int>(std::lround(ascentUnits * emPixels / unitsPerEm));
    descent = static_cast<int>(std::lround(descentUnits * emPixels / unitsPerEm));
}

Font::~Font()
{
    if (face != nullptr)
    {
        FT_Done_Face(face);
        FreeTypeLibrary::release();
    }
}

bool Font::loadGlyph(char character, FT_Int32 flags)
{
    // The unsigned char cast maps bytes above 127 to codes 128–255 instead of negative values.
    const FT_UInt glyph = FT_Get_Char_Index(face, static_cast<unsigned char>(character));
    return FT_Load_Glyph(face, glyph, flags) == 0;
}

int Font::getCellHeight()
{
    return hasFace() ? ascent + descent : 0;
}

int Font::measureWidth(const char* text, int length)
{
    if (!hasFace())
        return 0;

    FT_Pos pen = 0;
    // A glyph that fails to load adds nothing to the width.
    for (int i = 0; i < length; ++i)
        if (loadGlyph(text[i], FT_LOAD_DEFAULT))
            pen += face->glyph->advance.x;
    // Advances are in 26.6 units, and adding 32 before the shift rounds to the nearest pixel; for
    // example, 1000 gives 1032 >> 6 = 16.
    return static_cast<int>((pen + 32) >> 6);
}

void Font::draw(Raster& raster, int x, int y, const char* text, int length, std::uint32_t pixel)
{
    if (!hasFace())
        return;

    // y is the cell's top, so the baseline lies ascent pixels below it.
    const int baseline = y + ascent;
    FT_Pos pen = static_cast<FT_Pos>(x) * 64;
    for (int i = 0; i < length; ++i)
    {
        if (!loadGlyph(text[i], FT_LOAD_RENDER))
            continue;

        const FT_GlyphSlot slot = face->glyph;
        const FT_Bitmap& coverage = slot->bitmap;
        // Only 8-bit grey coverage is blended; glyphs in other pixel modes still advance the pen.
        if (coverage.pixel_mode == FT_PIXEL_MODE_GRAY)
        {
            const int left = static_cast<int>((pen + 32) >> 6) + slot->bitmap_left;
            // bitmap_top counts upward from the baseline, while raster rows grow downward, hence
            // the subtraction.
            const int top = baseline - slot->bitmap_top;
            for (unsigned row = 0; row < coverage.rows; ++row)
                for (unsigned column = 0; column < coverage.width; ++column)
                    raster.blend(left + static_cast<int>(column), top + static_cast<int>(row), pixel,
                                 coverage.buffer[static_cast<int>(row) * coverage.pitch + static_cast<int>(column)]);
        }
        pen += slot->advance.x;
    }
}

} // namespace win32

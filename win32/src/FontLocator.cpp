/*
 * Resolves a GDI face name to a font file through the shared fontconfig configuration. The name,
 * plus monospace for a known Windows fixed-pitch face, goes into a pattern; fontconfig fills in
 * substitutions and defaults and picks the best match, whose file and index are returned. When a
 * fixed-pitch face was asked for but the match is another family, the answer also carries that
 * face's cell and ascent in ems.
 */
#include "FontLocator.h"

#include "FontConfiguration.h"

#include <strings.h>

namespace win32
{

namespace
{
struct FixedPitchFace
{
    const char* name;
    // Ascent plus descent, in ems.
    double cellPerEm;
    double ascentPerEm;
};

// Windows' fixed-pitch faces with their vertical metrics (Lucida Console's cell is one em high).
const FixedPitchFace fixedPitchFaces[] = { { "Lucida Console", 2048.0 / 2048.0, 1616.0 / 2048.0 } };

const FixedPitchFace* fixedPitchFace(const char* faceName)
{
    if (faceName == nullptr)
        return nullptr;
    for (const FixedPitchFace& face : fixedPitchFaces)
        if (strcasecmp(face.name, faceName) == 0)
            return &face;
    return nullptr;
}
} // namespace

FontFile FontLocator::find(const char* faceName)
{
    FontFile file;
    FcConfig* configuration = FontConfiguration::get();
    if (configuration == nullptr)
        return file;

    FcPattern* pattern = FcPatternCreate();
    if (pattern == nullptr)
        return file;

    // A null or empty name adds no family, leaving the choice to fontconfig's defaults.
    if (faceName != nullptr && faceName[0] != '\0')
        FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(faceName));
    const FixedPitchFace* fixedPitch = fixedPitchFace(faceName);
    // Added after the requested name, so the requested family is preferred when installed.
    if (fixedPitch != nullptr)
        FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>("monospace"));
    // Substitution runs before matching so the pattern carries the configured aliases and default
    // properties.
    FcConfigSubstitute(configuration, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);

    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(configuration, pattern, &result);
    if (match != nullptr)
    {
        FcChar8* path = nullptr;
        int index = 0;
        if (FcPatternGetString(match, FC_FILE, 0, &path) == FcResultMatch)
        {
            file.path = reinterpret_cast<const char*>(path);
            // The face index within a collection file; it stays 0 when the match has none.
            if (FcPatternGetInteger(match, FC_INDEX, 0, &index) == FcResultMatch)
                file.index = index;
        }
        FcChar8* family = nullptr;
        if (fixedPitch != nullptr
            && (FcPatternGetString(match, FC_FAMILY, 0, &family) != FcResultMatch
                || strcasecmp(reinterpret_cast<const char*>(family), faceName) != 0))
        {
            file.cellPerEm = fixedPitch->cellPerEm;
            file.ascentPerEm = fixedPitch->ascentPerEm;
        }
        FcPatternDestroy(match);
    }
    FcPatternDestroy(pattern);
    return file;
}

} // namespace win32

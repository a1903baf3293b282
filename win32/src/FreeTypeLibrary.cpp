#include "FreeTypeLibrary.h"

namespace win32
{

namespace
{
FT_Library library = nullptr;
int users = 0;
} // namespace

// Shares one process-wide FreeType library among counted users, created on first acquire and freed
// when the last user releases it.
FT_Library FreeTypeLibrary::acquire()
{
    // A failed init leaves it null and uncounted, so the next acquire tries again.
    if (library == nullptr && FT_Init_FreeType(&library) != 0)
        library = nullptr;
    if (library != nullptr)
        ++users;
    return library;
}

void FreeTypeLibrary::release()
{
    // A release without a matching acquire leaves the count at zero.
    if (users > 0 && --users == 0)
    {
        FT_Done_FreeType(library);
        library = nullptr;
    }
}

} // namespace win32

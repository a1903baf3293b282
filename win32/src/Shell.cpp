// Shell: opening an address with the desktop's handler.

#include <win32/Win32.h>

#include "ShellLauncher.h"

#include <cstring>

using namespace win32;

HINSTANCE WINAPI ShellExecuteA(HWND, LPCSTR operation, LPCSTR file, LPCSTR, LPCSTR, INT)
{
    // Windows answers a number above 32 for success and an error number up to 32 otherwise.
    constexpr ULONG_PTR started = 42;
    constexpr ULONG_PTR fileNotFound = 2;
    constexpr ULONG_PTR noAssociation = 31;

    if (file == nullptr || file[0] == '\0')
        return reinterpret_cast<HINSTANCE>(fileNotFound);
    if (operation != nullptr && std::strcmp(operation, "open") != 0)
        return reinterpret_cast<HINSTANCE>(noAssociation);
    return reinterpret_cast<HINSTANCE>(ShellLauncher::launch(file) ? started : fileNotFound);
}

#pragma once

#include <win32/Win32.h>

// The library's module handle (its load address), recorded when the library is loaded. The editor
// loads its bitmaps and registers and creates its window with it.
extern HINSTANCE moduleInstance;

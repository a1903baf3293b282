// The registered window classes, by name (compared without regard to case, as Windows does).

#ifndef KESTRUNE_WIN32_WINDOWCLASSTABLE_H
#define KESTRUNE_WIN32_WINDOWCLASSTABLE_H

#include <win32/Win32.h>

#include <string>
#include <vector>

namespace win32
{

class WindowClassTable
{
public:
    // Answers the class's atom, or 0 when the name is taken or missing.
    static ATOM add(const WNDCLASSA& windowClass);
    static bool remove(LPCSTR name);

    // The class's window procedure, or null when there is no such class.
    static WNDPROC find(LPCSTR name);

private:
    struct Entry
    {
        std::string name;
        WNDPROC procedure;
        ATOM atom;
    };

    static std::vector<Entry>& entries();
    // The entry of the class with that name, or the end when there is none.
    static std::vector<Entry>::iterator locate(LPCSTR name);
};

} // namespace win32

#endif

/*
 * Keeps the registered classes in a vector of name, procedure and atom. Lookup is a linear search
 * by name that ignores case, so classes are only ever found by name, never by atom.
 */
#include "WindowClassTable.h"

#include <strings.h>

#include <algorithm>

namespace win32
{

namespace
{
constexpr ATOM firstAtom = 0xC000; // the range Windows gives registered classes
ATOM nextAtom = firstAtom;

// Classes are registered by name here, never by atom.
bool isClassName(LPCSTR name)
{
    return name != nullptr && !IS_INTRESOURCE(name);
}
} // namespace

std::vector<WindowClassTable::Entry>& WindowClassTable::entries()
{
    // A function-local static, created on first use.
    static std::vector<Entry> table;
    return table;
}

std::vector<WindowClassTable::Entry>::iterator WindowClassTable::locate(LPCSTR name)
{
    if (!isClassName(name))
        return entries().end();
    return std::find_if(entries().begin(), entries().end(), [name](const Entry& entry) {
        // strcasecmp ignores case, so "MyClass" and "MYCLASS" name the same class.
        return strcasecmp(entry.name.c_str(), name) == 0;
    });
}

ATOM WindowClassTable::add(const WNDCLASSA& windowClass)
{
    // A duplicate name, a missing procedure, or an integer atom given as the name all fail with 0.
    if (!isClassName(windowClass.lpszClassName) || windowClass.lpfnWndProc == nullptr
        || locate(windowClass.lpszClassName) != entries().end())
        return 0;

    const ATOM atom = nextAtom;
    // Atoms count up and wrap from 0xFFFF back to 0xC000 instead of overflowing to 0, which
    // callers would read as failure.
    nextAtom = nextAtom == 0xFFFF ? firstAtom : static_cast<ATOM>(nextAtom + 1);
    // The name is copied into a std::string, so the caller's string need not outlive the call.
    entries().push_back({ windowClass.lpszClassName, windowClass.lpfnWndProc, atom });
    return atom;
}

bool WindowClassTable::remove(LPCSTR name)
{
    const auto entry = locate(name);
    if (entry == entries().end())
        return false;
    entries().erase(entry);
    return true;
}

WNDPROC WindowClassTable::find(LPCSTR name)
{
    const auto entry = locate(name);
    return entry == entries().end() ? nullptr : entry->procedure;
}

} // namespace win32

#pragma once

#include <string>

// Records the X errors of every connection in the process while installed, in place of whatever
// handler was there (the test host's counter, or the desktop session's, which hands every error but
// one on to Xlib's default handler, and that would end the program).
// A plug-in's own requests must not cause any: a host that leaves Xlib's default handler in place,
// or treats X errors as fatal, ends on the first one.
//
// One error is not the plug-in's: JUCE asks the server about the window that has the keyboard
// focus, which can belong to another program on the shared test display and be gone by then.
// That one is not recorded.
class XErrorRecord
{
public:
    // Installs the recorder (again: opening the test host's window installs the host's own).
    static void install();

    static int count();
    static std::string last();   // "BadWindow on request 4" or empty
};

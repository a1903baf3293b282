#pragma once

#include <string>

struct _XDisplay;

// The X server's pointer, moved and clicked through XTest as a person's mouse would be, on a stage:
// a place on the screen that no other test's window reaches, where the test puts the window the
// pointer works in.
//
// There is one pointer for the whole display, so the tests that use it take turns: CTest runs them
// one at a time through the resource lock `xpointer`, which each test folder gives its tests with
// kestrune_hold_pointer_lock (cmake/Kestrune.cmake): the tests that move the pointer, and the tests
// whose editor windows must see no stray pointer event. A FakePointer also holds a lock file per
// display for its whole life, for test programs started by hand side by side.
class FakePointer
{
public:
    FakePointer();
    ~FakePointer();

    FakePointer(const FakePointer&) = delete;
    FakePointer& operator=(const FakePointer&) = delete;

    // Whether the display and its XTest extension are there; why not, otherwise.
    bool available(std::string& reason) const;

    // Moves a top-level window (on its own connection) to the stage and raises it above the others.
    void bringToStage(_XDisplay* windowDisplay, unsigned long window);

    // Coordinates relative to the top-left corner of the window on the stage.
    void moveTo(int x, int y);
    void leftButton(bool down);

private:
    // The stage's top-left corner on the screen.
    static constexpr int stageX = 640;
    static constexpr int stageY = 700;

    _XDisplay* display = nullptr;
    int lockFile = -1;
};

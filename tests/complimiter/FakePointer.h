#pragma once

#include <string>

struct _XDisplay;

// The X server's pointer, moved and clicked through XTest as a person's mouse would be. The pointer
// is one for the whole display, so tests that move it take turns: a FakePointer holds a lock (per
// display) for its whole life, and other test processes wait for it.
class FakePointer
{
public:
    FakePointer();
    ~FakePointer();

    FakePointer(const FakePointer&) = delete;
    FakePointer& operator=(const FakePointer&) = delete;

    // Whether the display and its XTest extension are there; why not, otherwise.
    bool available(std::string& reason) const;

    // Screen coordinates.
    void moveTo(int x, int y);
    void leftButton(bool down);

private:
    _XDisplay* display = nullptr;
    int lockFile = -1;
};

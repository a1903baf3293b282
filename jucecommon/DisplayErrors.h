#pragma once

// The X errors of JUCE's own display connection, kept to that connection. When the host destroys
// the window it opened the editor in (the window manager closed it), the editor's window goes with
// it, and JUCE's later requests on it fail; those errors must not reach the host's process-wide
// error handler, which may end the process. The host's handler itself is never touched.
class DisplayErrors
{
public:
    // Puts the hook on JUCE's display, once per connection; call it on the message thread before
    // the editor's window exists (the editor's constructor).
    static void keepOnJuceDisplay();
};

/*
 * Finds JUCE's X display connection and, when one exists, hands it to the per-connection error
 * hook.
 */
#include "DisplayErrors.h"

#define JUCE_GUI_BASICS_INCLUDE_XHEADERS 1
#include <juce_gui_basics/juce_gui_basics.h>

#include <XRequestErrors.h>

void DisplayErrors::keepOnJuceDisplay()
{
    if (auto* display = juce::XWindowSystem::getInstance()->getDisplay())
        xerrors::XRequestErrors::keepOnConnection (display);
}

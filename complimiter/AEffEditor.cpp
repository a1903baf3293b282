/*
 * Default editor behaviour: it reports no rectangle, records or clears the host's parent window
 * and turns down keys, wheel and knob mode. postUpdate only raises a flag, which a subclass's idle
 * can read and clear.
 */
#include "AEffEditor.h"

AEffEditor::AEffEditor(AudioEffect* effect)
    : effect(effect)
{
}

bool AEffEditor::getRect(ERect** rect)
{
    *rect = nullptr;
    return false;
}

bool AEffEditor::open(void* ptr)
{
    systemWindow = ptr;
    return false;
}

void AEffEditor::close()
{
    systemWindow = nullptr;
}

void AEffEditor::idle()
{
}

void AEffEditor::update()
{
}

void AEffEditor::postUpdate()
{
    // Relaxed order is enough because no other data is published along with the flag.
    updateFlag.store(true, std::memory_order_relaxed);
}

VstInt32 AEffEditor::onKeyDown(VstInt32, unsigned char, unsigned char)
{
    return -1;
}

VstInt32 AEffEditor::onKeyUp(VstInt32, unsigned char, unsigned char)
{
    return -1;
}

bool AEffEditor::setKnobMode(VstInt32)
{
    return false;
}

bool AEffEditor::onWheel(float)
{
    return false;
}

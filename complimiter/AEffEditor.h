#pragma once

#include <pluginterfaces/vst2.x/aeffectx.h>

#include <atomic>

class AudioEffect;

// Base of a plug-in's editor: the host's editor requests reach these operations through the
// effect's dispatcher. The effect owns its editor and deletes it in its own destructor.
class AEffEditor
{
public:
    explicit AEffEditor(AudioEffect* effect);
    virtual ~AEffEditor() = default;

    // Hands the host a pointer to the editor's rectangle; answers whether there is one.
    virtual bool getRect(ERect** rect);
    // Opens the editor window inside the host's parent window `ptr`.
    virtual bool open(void* ptr);
    virtual void close();
    // The host's idle step while the editor is open.
    virtual void idle();
    virtual void update();
    // Asks for an update at the next idle step.
    virtual void postUpdate();
    // Key requests from the host; -1 means the key is not handled.
    virtual VstInt32 onKeyDown(VstInt32 character, unsigned char virtualKey, unsigned char modifiers);
    virtual VstInt32 onKeyUp(VstInt32 character, unsigned char virtualKey, unsigned char modifiers);
    virtual bool setKnobMode(VstInt32 mode);
    virtual bool onWheel(float distance);

    AudioEffect* getEffect() const { return effect; }

protected:
    AudioEffect* effect;
    void* systemWindow = nullptr;
    std::atomic<bool> updateFlag{false};
};

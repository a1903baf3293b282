/*
 * Loads a VST 2 plug-in from a shared library and acts as its host. It answers and logs each
 * callback, drives the dispatcher, processes audio while keeping a transport clock, and opens the
 * editor in an EditorWindow. A plain C callback cannot carry the host pointer, so CallbackSlots
 * gives each loaded host one of 32 template-generated callbacks, each tied to an atomic slot. The
 * expected order is load, then prepare (sample rate, block size, resume), then processing or
 * editor calls. The destructor closes the editor, closes the effect, unloads the library and frees
 * the slot.
 */
#include "VstHost.h"

#include <dlfcn.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstring>
#include <thread>
#include <utility>

namespace vsthost
{
namespace
{
    constexpr const char* hostVendor = "Kestrune";
    constexpr const char* hostProduct = "Kestrune Test Host";
    constexpr VstIntPtr hostVersion = 1;
    constexpr float defaultSampleRate = 44100.0f;
    constexpr double defaultTempo = 120.0;
    // Guard bytes go after every text buffer, so a plug-in that writes past the given size is
    // detected inside memory the host owns. textFill marks bytes the plug-in left untouched.
    constexpr std::size_t textGuardSize = 256;
    constexpr unsigned char textFill = 0xa5;
    constexpr auto idleInterval = std::chrono::milliseconds (10);
    constexpr auto shortestSettleSpell = std::chrono::milliseconds (100);
    constexpr int fallbackEditorSize = 100;

    // The flag is per thread. A callback from the thread inside a process call sees true, while
    // one from another thread at the same moment sees false.
    thread_local bool insideProcessCall = false;

    // Sets the flag for the length of one process call, and the destructor clears it on every
    // exit.
    struct ProcessScope
    {
        ProcessScope() { insideProcessCall = true; }
        ~ProcessScope() { insideProcessCall = false; }
    };

    bool hostCanDo (const char* query)
    {
        // Only these two capabilities are claimed. Every other audioMasterCanDo query is answered
        // 0.
        return std::strcmp (query, "sizeWindow") == 0 || std::strcmp (query, "sendVstTimeInfo") == 0;
    }

    void copyText (void* destination, const char* text, std::size_t size)
    {
        auto* out = static_cast<char*> (destination);
        // Copies at most size - 1 characters and always writes a terminator, which strncpy omits
        // when the text is too long. size must be at least 1.
        std::strncpy (out, text, size - 1);
        out[size - 1] = 0;
    }
}

//==================================================================================================
// A plain C callback has no place for the host object, so each loaded plug-in gets one of a fixed
// set of callbacks, each bound to a slot that points at its host.
struct CallbackSlots
{
    static constexpr int count = 32;
    // A non-null entry is the host that answers through that slot's callback. A null entry marks
    // the slot as free.
    static std::atomic<VstHost*> hosts[count];

    template <int Slot>
    static VstIntPtr VSTCALLBACK callback (AEffect* effect, VstInt32 opcode, VstInt32 index, VstIntPtr value,
                                           void* ptr, float opt)
    {
        // A call through a slot that has been freed finds null and answers 0 without touching any
        // host.
        auto* host = hosts[Slot].load (std::memory_order_acquire);
        return host != nullptr ? host->answerCallback (effect, opcode, index, value, ptr, opt) : 0;
    }

    template <int... Slots>
    static constexpr std::array<audioMasterCallback, sizeof...(Slots)> table (std::integer_sequence<int, Slots...>)
    {
        // Expands to one instantiation per slot, so slot i's function reads hosts[i] with no
        // context pointer.
        return { &callback<Slots>... };
    }

    static int acquire (VstHost* host)
    {
        for (int i = 0; i < count; ++i)
        {
            VstHost* expected = nullptr;

            // Claims the first free slot atomically, so hosts loading on different threads never
            // share one. Returns -1 when all 32 are taken.
            if (hosts[i].compare_exchange_strong (expected, host))
                return i;
        }

        return -1;
    }

    static void release (int slot)
    {
        // A host that never got a slot holds -1, which is ignored here.
        if (slot >= 0)
            hosts[slot].store (nullptr, std::memory_order_release);
    }

    static audioMasterCallback callbackFor (int slot)
    {
        // The table is built once at compile time. slot must lie in 0..31, which acquire ensures.
        static constexpr auto callbacks = table (std::make_integer_sequence<int, count>());
        return callbacks[(std::size_t) slot];
    }
};

std::atomic<VstHost*> CallbackSlots::hosts[CallbackSlots::count] {};

//==================================================================================================
VstHost::VstHost()
{
    // Defaults are 44.1 kHz, 120 BPM and 4/4. The flags mark which fields the plug-in may use.
    time.sampleRate = defaultSampleRate;
    time.tempo = defaultTempo;
    time.timeSigNumerator = 4;
    time.timeSigDenominator = 4;
    time.flags = kVstNanosValid | kVstPpqPosValid | kVstTempoValid | kVstTimeSigValid;
}

VstHost::~VstHost()
{
    // The editor closes while the effect still exists, then the effect closes. Only after that is
    // the library unloaded, because its code must stay mapped while any of its functions can still
    // be called.
    closeEditor();

    if (plugin != nullptr)
        close();

    if (library != nullptr)
        dlclose (library);

    // The slot is freed last, so a callback arriving after this finds null.
    CallbackSlots::release (callbackSlot);
}

void VstHost::setVersionAnswer (VstIntPtr answer)
{
    versionAnswer.store (answer, std::memory_order_relaxed);
}

void VstHost::setProcessLevel (VstInt32 level)
{
    processLevel.store (level, std::memory_order_relaxed);
}

void VstHost::setAutomationHandler (const std::function<void()>* handler)
{
    // Only the pointer is stored, so the caller must keep the function alive while it is set. The
    // release store pairs with the acquire load in answerCallback.
    automationHandler.store (handler, std::memory_order_release);
}

VstTimeInfo& VstHost::timeInfo()
{
    return time;
}

//==================================================================================================
bool VstHost::load (const std::string& path)
{
    if (library != nullptr)
    {
        lastError = "a plug-in is already loaded";
        return false;
    }

    // Clears any earlier dlerror message, so the one read on failure belongs to this dlopen.
    dlerror();
    // RTLD_NOW resolves every symbol at load time, so missing ones fail here. RTLD_LOCAL keeps the
    // plug-in's symbols out of other libraries' lookups.
    library = dlopen (path.c_str(), RTLD_NOW | RTLD_LOCAL);

    if (library == nullptr)
    {
        const char* reason = dlerror();
        lastError = "not a loadable library: " + path + (reason != nullptr ? std::string (" (") + reason + ")" : "");
        return false;
    }

    void* entry = nullptr;

    // VSTPluginMain is tried before the older main export.
    for (const char* name : { "VSTPluginMain", "main" })
    {
        entry = dlsym (library, name);

        if (entry != nullptr)
        {
            entryName = name;
            break;
        }
    }

    if (entry == nullptr)
    {
        lastError = "no entry point: " + path + " exports neither VSTPluginMain nor main";
        // Failures after dlopen leave library set, so a later load reports that a plug-in is
        // already loaded, and the destructor unloads it.
        return false;
    }

    // The slot must be held before the entry point runs, because the plug-in may call the host
    // from inside it.
    callbackSlot = CallbackSlots::acquire (this);

    if (callbackSlot < 0)
    {
        lastError = "too many plug-ins loaded at once";
        return false;
    }

    auto* mainProc = reinterpret_cast<VstPluginMainProc> (entry);
    AEffect* result = mainProc (CallbackSlots::callbackFor (callbackSlot));

    if (result == nullptr)
    {
        lastError = "the entry point " + entryName + " returned no effect";
        return false;
    }

    if (result->magic != kEffectMagic)
    {
        lastError = "the effect record lacks the VST magic";
        return false;
    }

    plugin = result;
    return true;
}

const std::string& VstHost::error() const
{
    return lastError;
}

AEffect* VstHost::effect() const
{
    return plugin;
}

const std::string& VstHost::entryPoint() const
{
    return entryName;
}

HostCallLog& VstHost::callLog()
{
    return log;
}

//==================================================================================================
VstIntPtr VstHost::answerCallback (AEffect* effect, VstInt32 opcode, VstInt32 index, VstIntPtr value, void* ptr,
                                   float opt)
{
    HostCall call;
    call.opcode = opcode;
    call.index = index;
    call.value = value;
    call.ptr = ptr;
    call.opt = opt;

    // Only audioMasterCanDo has its pointer read as a string. For every other opcode the pointer
    // is logged as an address.
    if (opcode == audioMasterCanDo && ptr != nullptr)
        copyText (call.text, static_cast<const char*> (ptr), sizeof (call.text));

    // Every call is logged before it is answered, unknown opcodes included.
    log.record (call);

    switch (opcode)
    {
        case audioMasterVersion:
            return versionAnswer.load (std::memory_order_relaxed);

        case audioMasterCurrentId:
            return effect != nullptr ? effect->uniqueID : 0;

        case audioMasterGetTime:
            // The plug-in receives a pointer to this host's own time record, which advanceTime
            // updates after every process call.
            return reinterpret_cast<VstIntPtr> (&time);

        case audioMasterGetSampleRate:
            // The rate is truncated to an integer, so 44100.0 gives 44100.
            return (VstIntPtr) time.sampleRate;

        case audioMasterGetBlockSize:
            return blockSize.load (std::memory_order_relaxed);

        case audioMasterGetCurrentProcessLevel:
        {
            const auto level = processLevel.load (std::memory_order_relaxed);

            if (level >= 0)
                return level;

            // A level set with setProcessLevel at 0 or above wins. A negative setting means the
            // level is derived: realtime inside a process call on this thread, user otherwise.
            return insideProcessCall ? kVstProcessLevelRealtime : kVstProcessLevelUser;
        }

        case audioMasterGetAutomationState:
            return kVstAutomationOff;

        case audioMasterGetLanguage:
            return kVstLangEnglish;

        case audioMasterGetVendorString:
            // The size is the VST maximum plus one for the terminator, so longer strings are cut.
            copyText (ptr, hostVendor, kVstMaxVendorStrLen + 1);
            return 1;

        case audioMasterGetProductString:
            copyText (ptr, hostProduct, kVstMaxProductStrLen + 1);
            return 1;

        case audioMasterGetVendorVersion:
            return hostVersion;

        case audioMasterCanDo:
            return ptr != nullptr && hostCanDo (static_cast<const char*> (ptr)) ? 1 : 0;

        case audioMasterSizeWindow:
            if (index <= 0 || value <= 0)
                return 0;

            // Width and height are packed into one 64-bit atomic, so the pair is always read
            // together. For example, 640x480 becomes 0x00000280000001E0. Rejecting non-positive
            // sizes keeps 0 free to mean "no request".
            requestedSize.store (((std::uint64_t) (std::uint32_t) index << 32) | (std::uint32_t) value,
                                 std::memory_order_relaxed);
            return 1;

        case audioMasterAutomate:
            // The handler runs only outside process calls, so automation sent during processing is
            // logged but not acted on.
            if (! insideProcessCall)
                if (const auto* handler = automationHandler.load (std::memory_order_acquire))
                    (*handler)();

            return 1;

        case audioMasterBeginEdit:
        case audioMasterEndEdit:
        case audioMasterUpdateDisplay:
            return 1;

        default:
            return 0;
    }
}

//==================================================================================================
VstIntPtr VstHost::dispatch (VstInt32 opcode, VstInt32 index, VstIntPtr value, void* ptr, float opt)
{
    if (plugin == nullptr)
        return 0;

    // Every dispatcher call passes through here. With no plug-in loaded, each one answers 0
    // without calling anything.
    return plugin->dispatcher (plugin, opcode, index, value, ptr, opt);
}

VstIntPtr VstHost::close()
{
    const auto answer = dispatch (effClose);
    // The pointer is dropped whatever effClose answers, so every later call does nothing.
    plugin = nullptr;
    return answer;
}

void VstHost::setSampleRate (float sampleRate)
{
    // The rate is stored before dispatching, so a plug-in that asks for it while handling
    // effSetSampleRate gets the new value.
    time.sampleRate = sampleRate;
    dispatch (effSetSampleRate, 0, 0, nullptr, sampleRate);
}

void VstHost::setBlockSize (VstInt32 size)
{
    // The size is stored first for the same reason, so an audioMasterGetBlockSize asked during
    // effSetBlockSize sees it.
    blockSize.store (size, std::memory_order_relaxed);
    dispatch (effSetBlockSize, 0, size);
}

void VstHost::resume()
{
    dispatch (effMainsChanged, 0, 1);
}

void VstHost::suspend()
{
    dispatch (effMainsChanged, 0, 0);
}

void VstHost::prepare (float sampleRate, VstInt32 blockSize)
{
    setSampleRate (sampleRate);
    setBlockSize (blockSize);
    // Rate and size are sent before effMainsChanged 1, so the plug-in already holds both when it
    // is resumed.
    resume();
}

TextAnswer VstHost::text (VstInt32 opcode, VstInt32 index, std::size_t bufferSize, VstIntPtr value)
{
    std::vector<unsigned char> buffer (bufferSize + textGuardSize, textFill);

    TextAnswer result;
    result.answer = dispatch (opcode, index, value, buffer.data());

    // Scans from the end for the last byte the plug-in changed, and written is one past it. A
    // 5-character name plus its terminator gives 6. A plug-in that itself writes textFill at the
    // end is counted as shorter.
    for (std::size_t i = buffer.size(); i > 0; --i)
    {
        if (buffer[i - 1] != textFill)
        {
            result.written = i;
            break;
        }
    }

    // The buffer counts as overrun when any guard byte past bufferSize was changed.
    result.overran = result.written > bufferSize;

    // The text stops at the first zero within the written range. With no zero, all written bytes
    // are taken, guard bytes included.
    const auto end = std::find (buffer.begin(), buffer.begin() + (std::ptrdiff_t) result.written, 0);
    result.text.assign (buffer.begin(), end);
    return result;
}

std::string VstHost::effectName()             { return text (effGetEffectName).text; }
std::string VstHost::vendorString()           { return text (effGetVendorString).text; }
std::string VstHost::productString()          { return text (effGetProductString).text; }
std::string VstHost::programName()            { return text (effGetProgramName).text; }
std::string VstHost::paramName (VstInt32 i)    { return text (effGetParamName, i).text; }
std::string VstHost::paramLabel (VstInt32 i)   { return text (effGetParamLabel, i).text; }
std::string VstHost::paramDisplay (VstInt32 i) { return text (effGetParamDisplay, i).text; }

VstIntPtr VstHost::setProgram (VstInt32 program)
{
    return dispatch (effSetProgram, 0, program);
}

VstIntPtr VstHost::getProgram()
{
    return dispatch (effGetProgram);
}

VstIntPtr VstHost::setProgramName (const std::string& name)
{
    // The string is copied into a writable, terminated buffer, because the dispatcher takes a
    // non-const pointer.
    std::vector<char> buffer (name.begin(), name.end());
    buffer.push_back (0);
    return dispatch (effSetProgramName, 0, 0, buffer.data());
}

VstIntPtr VstHost::canDo (const std::string& query)
{
    std::vector<char> buffer (query.begin(), query.end());
    buffer.push_back (0);
    return dispatch (effCanDo, 0, 0, buffer.data());
}

std::vector<char> VstHost::getChunk (bool presetOnly)
{
    void* data = nullptr;
    // The plug-in fills data with a pointer to memory it owns, and the bytes are copied out at
    // once. Index 1 asks for the current program only.
    const auto size = dispatch (effGetChunk, presetOnly ? 1 : 0, 0, &data);

    if (data == nullptr || size <= 0)
        return {};

    const auto* bytes = static_cast<const char*> (data);
    return std::vector<char> (bytes, bytes + size);
}

VstIntPtr VstHost::setChunk (const std::vector<char>& data, bool presetOnly)
{
    // A copy is passed so the plug-in gets writable memory and cannot change the caller's vector.
    auto copy = data;
    return dispatch (effSetChunk, presetOnly ? 1 : 0, (VstIntPtr) copy.size(), copy.data());
}

bool VstHost::editorRect (ERect& rect)
{
    ERect* answer = nullptr;

    // The plug-in answers with a pointer to its own ERect, which is copied before returning.
    if (dispatch (effEditGetRect, 0, 0, &answer) == 0 || answer == nullptr)
        return false;

    rect = *answer;
    return true;
}

//==================================================================================================
void VstHost::setParameter (VstInt32 index, float value)
{
    if (plugin != nullptr)
        plugin->setParameter (plugin, index, value);
}

float VstHost::getParameter (VstInt32 index)
{
    return plugin != nullptr ? plugin->getParameter (plugin, index) : 0.0f;
}

//==================================================================================================
bool VstHost::processReplacing (float** inputs, float** outputs, VstInt32 frames)
{
    if (plugin == nullptr || plugin->processReplacing == nullptr)
        return false;

    ProcessScope scope;
    plugin->processReplacing (plugin, inputs, outputs, frames);
    // Time advances only after the block has run, so during the block the plug-in sees the
    // position of its start.
    advanceTime (frames);
    return true;
}

bool VstHost::process (float** inputs, float** outputs, VstInt32 frames)
{
    if (plugin == nullptr || plugin->process == nullptr)
        return false;

    ProcessScope scope;
    plugin->process (plugin, inputs, outputs, frames);
    advanceTime (frames);
    return true;
}

bool VstHost::processDoubleReplacing (double** inputs, double** outputs, VstInt32 frames)
{
    if (plugin == nullptr || plugin->processDoubleReplacing == nullptr)
        return false;

    ProcessScope scope;
    plugin->processDoubleReplacing (plugin, inputs, outputs, frames);
    advanceTime (frames);
    return true;
}

bool VstHost::processReplacing (FloatBuffers& inputs, FloatBuffers& outputs)
{
    // The frame count is the shorter of the two buffers. Channel counts are not compared with the
    // plug-in's.
    return processReplacing (inputs.data(), outputs.data(), std::min (inputs.numFrames(), outputs.numFrames()));
}

bool VstHost::process (FloatBuffers& inputs, FloatBuffers& outputs)
{
    return process (inputs.data(), outputs.data(), std::min (inputs.numFrames(), outputs.numFrames()));
}

bool VstHost::processDoubleReplacing (DoubleBuffers& inputs, DoubleBuffers& outputs)
{
    return processDoubleReplacing (inputs.data(), outputs.data(),
                                   std::min (inputs.numFrames(), outputs.numFrames()));
}

void VstHost::advanceTime (VstInt32 frames)
{
    time.samplePos += frames;
    // nanoSeconds is the steady clock's reading, not derived from the sample count.
    time.nanoSeconds = (double) std::chrono::duration_cast<std::chrono::nanoseconds> (
                           std::chrono::steady_clock::now().time_since_epoch()).count();

    // The guard avoids dividing by zero. ppqPos is seconds times beats per second: 88200 samples
    // at 44100 Hz and 120 BPM gives 2 s * 2 = 4 quarter notes.
    if (time.sampleRate > 0.0)
        time.ppqPos = time.samplePos / time.sampleRate * time.tempo / 60.0;
}

//==================================================================================================
bool VstHost::openEditor()
{
    if (plugin == nullptr)
    {
        lastError = "no plug-in loaded";
        return false;
    }

    // Opening an editor that is already open succeeds without doing anything.
    if (editorIsOpen)
        return true;

    ERect rect {};
    const bool hasRect = editorRect (rect);
    // When the plug-in gives no rect, the window starts at 100x100.
    const int width = hasRect ? rect.right - rect.left : fallbackEditorSize;
    const int height = hasRect ? rect.bottom - rect.top : fallbackEditorSize;

    if (! window.create (width, height, lastError))
        return false;

    // Stale size requests are cleared, and the opening time is recorded for the settle spells in
    // captureSettledEditor.
    requestedSize.store (0, std::memory_order_relaxed);
    editorOpenedAt = std::chrono::steady_clock::now();

    // The window id is passed as the pointer argument, which is how VST 2 hands an editor its X11
    // parent.
    if (dispatch (effEditOpen, 0, 0, reinterpret_cast<void*> ((VstIntPtr) window.id())) == 0)
    {
        lastError = "the plug-in answered 0 to effEditOpen";
        window.destroy();
        return false;
    }

    editorIsOpen = true;

    // The rect is asked for again after effEditOpen, since its answer may differ once the editor
    // exists.
    if (editorRect (rect))
        window.resize (rect.right - rect.left, rect.bottom - rect.top);

    window.pump();
    return true;
}

void VstHost::idleEditor (int milliseconds)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds (milliseconds);

    do
    {
        // The window is pumped and size requests applied even with no editor open. The loop body
        // runs at least once, even for 0 ms.
        if (editorIsOpen)
            dispatch (effEditIdle);

        window.pump();
        applyRequestedSize();
        std::this_thread::sleep_for (idleInterval);
    }
    while (std::chrono::steady_clock::now() < end);
}

void VstHost::applyRequestedSize()
{
    // exchange reads and clears in one step, so a request arriving meanwhile is applied either now
    // or on the next pass, and none is lost.
    const auto size = requestedSize.exchange (0, std::memory_order_relaxed);

    if (size != 0)
        window.resize ((int) (size >> 32), (int) (size & 0xffffffffu));
}

RgbImage VstHost::captureEditor()
{
    window.pump();
    return window.capture();
}

RgbImage VstHost::captureSettledEditor (std::chrono::milliseconds timeout)
{
    using Clock = std::chrono::steady_clock;
    const auto end = Clock::now() + timeout;
    RgbImage previous = captureEditor();

    while (Clock::now() < end)
    {
        const auto now = Clock::now();
        // Each spell idles for as long as the editor has been open, at least 100 ms and at most
        // the time left. Opened 30 ms ago, the spell is 100 ms. Opened 2 s ago with 500 ms left,
        // it is 500 ms.
        const auto spell = std::min<Clock::duration> (std::max<Clock::duration> (now - editorOpenedAt, shortestSettleSpell),
                                                      end - now);
        idleEditor ((int) std::chrono::duration_cast<std::chrono::milliseconds> (spell).count());
        RgbImage next = captureEditor();

        // Settled means two consecutive captures are equal and not all one colour. If the timeout
        // ends first, an empty image is returned.
        if (! next.oneColour() && next == previous)
            return next;

        previous = std::move (next);
    }

    return {};
}

bool VstHost::saveEditorPng (const std::string& path)
{
    return captureEditor().savePng (path);
}

void VstHost::closeEditor()
{
    // effEditClose is sent only after a successful effEditOpen. The window is destroyed either
    // way.
    if (editorIsOpen)
    {
        dispatch (effEditClose);
        editorIsOpen = false;
    }

    window.destroy();
}

bool VstHost::editorOpen() const
{
    return editorIsOpen;
}

EditorWindow& VstHost::editorWindow()
{
    return window;
}

}

/*
 * Wraps a vsthost::VstHost so that each call into the plug-in goes through guarded, which names
 * the call with the library name, runs it under the shared HostCallWatchdog and expects the
 * XErrorRecord count to be unchanged afterwards. The object keeps two things the plug-in's answers
 * do not give: the block size last announced, which process reports in its description, and
 * whether the editor is open, which openEditor, closeEditor and the destructor consult. The
 * destructor closes an open editor before it destroys the parent window and sends effClose, so the
 * plug-in always sees its editor closed first.
 */
#include "GuardedHost.h"

#include "XErrorRecord.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>

namespace
{
    std::string number (double value)
    {
        char text[64];
        // Nine significant digits are enough to tell floats apart: 0.1f prints as 0.100000001, and
        // NaN as nan.
        std::snprintf (text, sizeof (text), "%.9g", value);
        return text;
    }

    std::string quoted (const std::string& text)
    {
        constexpr std::size_t shown = 40;
        // Long texts are cut to their first 40 characters with the full length appended, so a
        // 400-character text shows as 40 characters followed by ..." (400 characters).
        return "\"" + text.substr (0, shown) + (text.size() > shown ? "...\" (" + std::to_string (text.size()) + " characters)" : "\"");
    }
}

template <typename Call>
auto GuardedHost::guarded (const std::string& description, Call&& call) -> decltype (call())
{
    // Counted before the call so only X errors raised while it runs fail the expectation.
    const auto xErrorsBefore = XErrorRecord::count();
    const auto full = name + ": " + description;

    // A void call has no result to keep, so it gets its own branch; otherwise the result is held
    // until the X error check has run and then returned.
    if constexpr (std::is_void_v<decltype (call())>)
    {
        watchdog.run (full, std::forward<Call> (call));
        EXPECT_EQ (XErrorRecord::count(), xErrorsBefore) << XErrorRecord::last() << " during " << full;
    }
    else
    {
        auto result = watchdog.run (full, std::forward<Call> (call));
        EXPECT_EQ (XErrorRecord::count(), xErrorsBefore) << XErrorRecord::last() << " during " << full;
        return result;
    }
}

GuardedHost::GuardedHost (HostCallWatchdog& callWatchdog, const std::string& libraryName)
    : watchdog (callWatchdog), name (libraryName)
{
}

GuardedHost::~GuardedHost()
{
    if (editorIsOpen)
        closeEditor();

    // Destroying the parent window happens inside the guard, so X errors it provokes in the
    // plug-in are counted too.
    guarded ("effClose and unload", [this] { host.editorWindow().destroy(); host.close(); });
}

bool GuardedHost::load (const std::string& path)
{
    return guarded ("load", [&] { return host.load (path); });
}

const std::string& GuardedHost::error() const
{
    return host.error();
}

int GuardedHost::numParameters() const
{
    // 0 while no library is loaded, so loops over the parameters then do nothing.
    return host.effect() != nullptr ? host.effect()->numParams : 0;
}

bool GuardedHost::hasChunks() const
{
    return host.effect() != nullptr && (host.effect()->flags & effFlagsProgramChunks) != 0;
}

VstInt32 GuardedHost::blockSize() const
{
    return announcedBlockSize;
}

VstIntPtr GuardedHost::dispatch (VstInt32 opcode, VstInt32 index, VstIntPtr value, void* ptr, float opt)
{
    // ptr is left out of the description; opt goes through number so NaN and infinities read
    // plainly in the log.
    const auto description = "dispatcher (opcode " + std::to_string (opcode) + ", index " + std::to_string (index)
                             + ", value " + std::to_string (value) + ", opt " + number (opt) + ")";
    return guarded (description, [&] { return host.dispatch (opcode, index, value, ptr, opt); });
}

void GuardedHost::setSampleRate (float sampleRate)
{
    guarded ("effSetSampleRate " + number (sampleRate), [&] { host.setSampleRate (sampleRate); });
}

void GuardedHost::setBlockSize (VstInt32 size)
{
    // Recorded before the call whatever the value, including 0 or negative sizes, so blockSize
    // reports what the plug-in was told.
    announcedBlockSize = size;
    guarded ("effSetBlockSize " + std::to_string (size), [&] { host.setBlockSize (size); });
}

void GuardedHost::resume()
{
    guarded ("effMainsChanged 1 (resume)", [&] { host.resume(); });
}

void GuardedHost::suspend()
{
    guarded ("effMainsChanged 0 (suspend)", [&] { host.suspend(); });
}

void GuardedHost::setParameter (VstInt32 index, float value)
{
    guarded ("setParameter (" + std::to_string (index) + ", " + number (value) + ")",
             [&] { host.setParameter (index, value); });
}

float GuardedHost::getParameter (VstInt32 index)
{
    return guarded ("getParameter (" + std::to_string (index) + ")", [&] { return host.getParameter (index); });
}

VstIntPtr GuardedHost::string2Parameter (VstInt32 index, const std::string& text)
{
    // A copy with a terminating 0 hands the plug-in a C string of the text's length plus one byte.
    std::vector<char> buffer (text.begin(), text.end());
    buffer.push_back (0);
    return guarded ("effString2Parameter (" + std::to_string (index) + ", " + quoted (text) + ")",
                    [&] { return host.dispatch (effString2Parameter, index, 0, buffer.data()); });
}

std::vector<char> GuardedHost::getChunk()
{
    return guarded ("effGetChunk", [&] { return host.getChunk(); });
}

VstIntPtr GuardedHost::setChunk (const std::vector<char>& chunk, const std::string& what)
{
    return guarded ("effSetChunk (" + std::to_string (chunk.size()) + " bytes: " + what + ")",
                    [&] { return host.setChunk (chunk); });
}

void GuardedHost::process (vsthost::FloatBuffers& inputs, vsthost::FloatBuffers& outputs, int frames,
                           const std::string& what)
{
    // Never more frames than either buffer holds: 2048 requested with 512-frame buffers processes
    // 512.
    frames = std::min ({ frames, inputs.numFrames(), outputs.numFrames() });
    guarded ("processReplacing (" + std::to_string (frames) + " frames of " + what + ", announced "
                 + std::to_string (announcedBlockSize) + ")",
             [&] { host.processReplacing (inputs.data(), outputs.data(), frames); });
}

bool GuardedHost::openEditor()
{
    // A second call while open sends no second effEditOpen.
    if (editorIsOpen)
        return true;

    ERect* rect = nullptr;
    guarded ("effEditGetRect", [&] { return host.dispatch (effEditGetRect, 0, 0, &rect); });

    std::string problem;
    // With no rectangle from the plug-in the parent window is requested at 0 by 0.
    const int width = rect != nullptr ? rect->right - rect->left : 0;
    const int height = rect != nullptr ? rect->bottom - rect->top : 0;

    if (! host.editorWindow().create (width, height, problem))
    {
        ADD_FAILURE() << problem;
        return false;
    }

    // Installed before effEditOpen so X errors the editor raises from its opening on reach the
    // count guarded checks.
    XErrorRecord::install();
    const auto parent = reinterpret_cast<void*> ((VstIntPtr) host.editorWindow().id());
    editorIsOpen = guarded ("effEditOpen", [&] { return host.dispatch (effEditOpen, 0, 0, parent); }) != 0;

    // A failed open takes its parent window with it, so no empty window is left and a later
    // openEditor creates a new one.
    if (! editorIsOpen)
        host.editorWindow().destroy();

    return editorIsOpen;
}

void GuardedHost::idleEditor (int times)
{
    for (int i = 0; i < times; ++i)
    {
        guarded ("effEditIdle", [&] { return host.dispatch (effEditIdle); });
        // Pumps the parent's event queue after each idle so the editor's X traffic is handled
        // between idles.
        host.editorWindow().pump();
    }
}

void GuardedHost::closeEditor()
{
    // Sent whatever editorIsOpen says; the window is destroyed only after the plug-in has had the
    // chance to remove its editor from it.
    guarded ("effEditClose", [&] { return host.dispatch (effEditClose); });
    editorIsOpen = false;
    host.editorWindow().destroy();
}

void GuardedHost::destroyEditorParent()
{
    // editorIsOpen stays true, so a later closeEditor still sends effEditClose to the plug-in.
    host.editorWindow().destroy();
}

bool GuardedHost::editorOpen() const
{
    return editorIsOpen;
}

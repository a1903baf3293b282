// vsthost-cli <plugin.so> [--png out.png]: shows what a VST 2 library tells a host, and optionally
// opens its editor and saves a picture of it.

#include "VstHost.h"

#include <cstdio>
#include <cstring>
#include <string>

namespace
{
    void printRecord (const AEffect& e)
    {
        // The ID is made unsigned so the shifts below take its four bytes cleanly, printed from
        // the highest byte to the lowest.
        const auto id = (unsigned) e.uniqueID;
        std::printf ("magic        0x%08x\n", (unsigned) e.magic);
        std::printf ("uniqueID     0x%08x '%c%c%c%c'\n", id, (int) (id >> 24) & 0xff, (int) (id >> 16) & 0xff,
                     (int) (id >> 8) & 0xff, (int) id & 0xff);
        std::printf ("version      %d\n", e.version);
        std::printf ("flags        0x%x\n", (unsigned) e.flags);
        std::printf ("programs     %d\nparameters   %d\ninputs       %d\noutputs      %d\n", e.numPrograms,
                     e.numParams, e.numInputs, e.numOutputs);
        std::printf ("initialDelay %d\nioRatio      %g\n", e.initialDelay, (double) e.ioRatio);
        std::printf ("entries      process %s, processReplacing %s, processDoubleReplacing %s\n",
                     e.process != nullptr ? "yes" : "no", e.processReplacing != nullptr ? "yes" : "no",
                     e.processDoubleReplacing != nullptr ? "yes" : "no");
    }
}

int main (int argc, char** argv)
{
    // The command accepts either just the library, or the library followed by --png and a file
    // name; anything else prints the usage line and exits with 2.
    if (argc != 2 && ! (argc == 4 && std::strcmp (argv[2], "--png") == 0))
    {
        std::fprintf (stderr, "usage: %s <plugin.so> [--png out.png]\n", argv[0]);
        return 2;
    }

    vsthost::VstHost host;

    if (! host.load (argv[1]))
    {
        std::fprintf (stderr, "%s\n", host.error().c_str());
        return 1;
    }

    // effOpen goes first, and then prepare sends the sample rate, the block size and resume, in
    // that order.
    host.dispatch (effOpen);
    host.prepare (44100.0f, 512);

    std::printf ("entry point  %s\n", host.entryPoint().c_str());
    printRecord (*host.effect());
    std::printf ("effect name  \"%s\"\nvendor       \"%s\"\nproduct      \"%s\"\n", host.effectName().c_str(),
                 host.vendorString().c_str(), host.productString().c_str());
    std::printf ("category     %ld\nvst version  %ld\n", (long) host.dispatch (effGetPlugCategory),
                 (long) host.dispatch (effGetVstVersion));

    // numParams is read from the effect record on every pass of the loop.
    for (VstInt32 i = 0; i < host.effect()->numParams; ++i)
        std::printf ("param %3d    \"%s\" = %g -> \"%s\" \"%s\"\n", i, host.paramName (i).c_str(),
                     (double) host.getParameter (i), host.paramDisplay (i).c_str(), host.paramLabel (i).c_str());

    for (VstInt32 i = 0; i < host.effect()->numPrograms; ++i)
        std::printf ("program %3d  \"%s\"\n", i, host.text (effGetProgramNameIndexed, i).text.c_str());

    if (argc == 4)
    {
        if (! host.openEditor())
        {
            std::fprintf (stderr, "%s\n", host.error().c_str());
            return 1;
        }

        // Half a second of idling gives the editor time to paint before the single capture, since
        // no settling check is made here.
        host.idleEditor (500);
        const auto image = host.captureEditor();
        std::printf ("editor       %d x %d\n", image.width(), image.height());

        // An early return here leaves the editor open; the host's destructor then closes it, sends
        // effClose and unloads the library.
        if (! image.savePng (argv[3]))
        {
            std::fprintf (stderr, "cannot write %s\n", argv[3]);
            return 1;
        }

        host.closeEditor();
    }

    // suspend sends effMainsChanged 0 before exit; effClose and unloading are left to the
    // destructor.
    host.suspend();
    return 0;
}

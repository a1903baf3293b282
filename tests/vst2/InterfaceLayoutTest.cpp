// The records of our VST 2 interface have the sizes and field offsets that hosts and plug-ins
// built elsewhere use: 8-byte packing, natural alignment, on x86_64 and on i386.

#include <pluginterfaces/vst2.x/aeffectx.h>

#include <gtest/gtest.h>

#include <cstddef>

namespace
{
    // Picks which column each entry is compared with. Any pointer size other than 8 uses the i386
    // column.
    constexpr bool is64Bit = sizeof (void*) == 8;

    struct Layout
    {
        const char* what;
        // The size or offset measured in this build.
        std::size_t actual;
        // The expected value on a 64-bit build.
        std::size_t onX86_64;
        std::size_t onI386; // not "i386": the i386 compiler predefines that name as a macro
    };
}

TEST (InterfaceLayout, RecordSizesAndOffsetsMatchTheBinaryInterface)
{
    // Records that hold pointers differ between the columns. For example, processReplacing is at
    // 120 against 80, and processDoubleReplacing follows it 8 bytes later on x86_64 but 4 bytes
    // later on i386. Records made only of fixed-size fields, such as VstTimeInfo at 88 bytes,
    // match on both.
    const Layout layouts[] = {
        { "sizeof AEffect", sizeof (AEffect), 192, 144 },
        { "AEffect::dispatcher", offsetof (AEffect, dispatcher), 8, 4 },
        { "AEffect::numPrograms", offsetof (AEffect, numPrograms), 40, 20 },
        { "AEffect::flags", offsetof (AEffect, flags), 56, 36 },
        { "AEffect::resvd1", offsetof (AEffect, resvd1), 64, 40 },
        { "AEffect::initialDelay", offsetof (AEffect, initialDelay), 80, 48 },
        { "AEffect::ioRatio", offsetof (AEffect, ioRatio), 92, 60 },
        { "AEffect::object", offsetof (AEffect, object), 96, 64 },
        { "AEffect::uniqueID", offsetof (AEffect, uniqueID), 112, 72 },
        { "AEffect::processReplacing", offsetof (AEffect, processReplacing), 120, 80 },
        { "AEffect::processDoubleReplacing", offsetof (AEffect, processDoubleReplacing), 128, 84 },
        { "AEffect::future", offsetof (AEffect, future), 136, 88 },
        { "sizeof ERect", sizeof (ERect), 8, 8 },
        { "sizeof VstTimeInfo", sizeof (VstTimeInfo), 88, 88 },
        { "VstTimeInfo::timeSigNumerator", offsetof (VstTimeInfo, timeSigNumerator), 64, 64 },
        { "VstTimeInfo::flags", offsetof (VstTimeInfo, flags), 84, 84 },
        { "sizeof VstEvent", sizeof (VstEvent), 32, 32 },
        { "sizeof VstMidiEvent", sizeof (VstMidiEvent), 32, 32 },
        { "VstMidiEvent::midiData", offsetof (VstMidiEvent, midiData), 24, 24 },
        { "sizeof VstMidiSysexEvent", sizeof (VstMidiSysexEvent), 48, 32 },
        { "VstMidiSysexEvent::sysexDump", offsetof (VstMidiSysexEvent, sysexDump), 32, 24 },
        { "sizeof VstEvents", sizeof (VstEvents), 32, 16 },
        { "VstEvents::events", offsetof (VstEvents, events), 16, 8 },
        { "sizeof VstPinProperties", sizeof (VstPinProperties), 128, 128 },
        { "VstPinProperties::shortLabel", offsetof (VstPinProperties, shortLabel), 72, 72 },
        { "sizeof VstSpeakerProperties", sizeof (VstSpeakerProperties), 112, 112 },
        { "sizeof VstSpeakerArrangement", sizeof (VstSpeakerArrangement), 904, 904 },
    };

    for (const auto& l : layouts)
        EXPECT_EQ (l.actual, is64Bit ? l.onX86_64 : l.onI386) << l.what;
}

TEST (InterfaceLayout, EffectMagicIsVstPInCharacterOrder)
{
    // Together, the two expectations require CCONST to put its first character in the most
    // significant byte.
    EXPECT_EQ (kEffectMagic, CCONST ('V', 's', 't', 'P'));
    EXPECT_EQ (kEffectMagic, 0x56737450);
}

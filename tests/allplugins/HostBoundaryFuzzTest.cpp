// What hosts and damaged projects throw at a plug-in, through the test host on the three built
// libraries: random dispatcher calls, parameter values and texts that are not numbers or out of
// range, damaged state chunks, blocks of odd lengths with odd samples, sample rates and block sizes
// no host should send, and an editor opened, idled and closed in between, whose parent window may
// disappear first. Every call runs under a watchdog that ends the test with the call's name when
// it hangs or dies. After each run the plug-in must still answer, play a finite sine finitely
// within a few seconds and restore its own state exactly.
//
// Everything is deterministic: each test draws from its own fixed seed and does a bounded number
// of calls. What no host does stays out, because any VST 2 plug-in may rely on it: calls after
// effClose, pointers that do not point at the structure an opcode takes, blocks longer than the
// buffers passed, and process calls while the plug-in is suspended.

#include "BuiltPlugins.h"
#include "DamagedChunks.h"
#include "GuardedHost.h"

#include <gtest/gtest.h>

#include <sys/resource.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <random>
#include <string>
#include <vector>

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
 // Sanitizer builds reserve large amounts of address space for their own bookkeeping, so they cap
 // allocations through the sanitizer options below instead of through RLIMIT_AS.
 #define FUZZ_UNDER_SANITIZER 1
#else
 #define FUZZ_UNDER_SANITIZER 0
#endif

namespace
{
    // Handed to the shared watchdog as the time a single plug-in call may take.
    constexpr auto callLimit = std::chrono::seconds (10);
    constexpr float sampleRate = 44100.0f;
    constexpr VstInt32 blockSize = 512;
    constexpr float sineFrequency = 440.0f;
    constexpr float sineAmplitude = 0.5f;
    constexpr double recoverySeconds = 5.0;         // a finite sine must give finite output within this
    constexpr double finiteStretchSeconds = 0.5;    // ... for this long without a break
    constexpr std::size_t textBufferSize = 4096;    // more than any VST 2 text or structure a pointer opcode fills
    // 8 << 30 bytes is 8 GiB.
    constexpr std::size_t addressSpaceLimit = std::size_t (8) << 30;

    constexpr float notANumber = std::numeric_limits<float>::quiet_NaN();
    constexpr float infinity = std::numeric_limits<float>::infinity();
    constexpr float largest = std::numeric_limits<float>::max();
    // denorm_min times 1000 is still below the smallest normal float, so the value stays subnormal
    // but is not zero.
    constexpr float subnormal = std::numeric_limits<float>::denorm_min() * 1000.0f;

    // A plug-in that asks for gigabytes gets a failed allocation instead of the machine's memory:
    // the sanitizers report it (with the host call named by the watchdog), a plain build throws
    // std::bad_alloc, which the watchdog reports as an exception escaping the plug-in.
#if FUZZ_UNDER_SANITIZER
    const bool memoryLimited = true;
}

extern "C" const char* __asan_default_options()
{
    // The sanitizer runtime reads this at startup; any single allocation above 4096 MB then fails.
    return "max_allocation_size_mb=4096";
}

extern "C" const char* __tsan_default_options()
{
    return "max_allocation_size_mb=4096";
}

namespace
{
#else
    // Runs during static initialisation and sets both the soft and the hard limit, so the limit
    // holds for the whole test process; false makes every SetUp fail.
    const bool memoryLimited = []
    {
        const rlimit limit { addressSpaceLimit, addressSpaceLimit };
        return setrlimit (RLIMIT_AS, &limit) == 0;
    }();
#endif

    HostCallWatchdog& watchdog()
    {
        // One watchdog for every test and every GuardedHost, created on first use.
        static HostCallWatchdog instance (callLimit);
        return instance;
    }

    // Both signs of NaN and infinity, values outside 0..1, huge and subnormal values, and negative
    // zero.
    const float specialValues[] = { notANumber, -notANumber, infinity, -infinity, -1.0f, 2.0f, 1.0e9f, 1.0e30f, largest, -largest, subnormal, -0.0f };

    const char* const specialTexts[] = { "nan", "NaN", "-nan", "inf", "-inf", "infinity", "1e309", "-1e309", "-1", "2",
                                         "1e30", "0x1p128", "", "abc", " ", "1e", "--1" };

    std::string describe (float value)
    {
        char text[32];
        // %g keeps the log short: 1e30 prints as 1e+30.
        std::snprintf (text, sizeof (text), "%g", (double) value);
        return text;
    }

    class HostBoundaryFuzz : public ::testing::TestWithParam<BuiltPlugin>
    {
    protected:
        // The seed comes from the library name and the test name, so each pair draws the same
        // sequence whatever order or subset of tests runs.
        void SetUp() override
        {
            ASSERT_TRUE (memoryLimited);
            const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
            const std::string seedText = std::string (GetParam().name) + "/" + test->name();
            std::seed_seq seed (seedText.begin(), seedText.end());
            random.seed (seed);

            host = std::make_unique<GuardedHost> (watchdog(), GetParam().name);
            ASSERT_TRUE (host->load (GetParam().path)) << host->error();
            host->dispatch (effOpen, 0, 0, nullptr, 0.0f);
            prepare (sampleRate, blockSize);

            // The starting values are kept so expectStillWorking can put back any parameter left
            // outside 0..1.
            for (VstInt32 i = 0; i < host->numParameters(); ++i)
                initialValues.push_back (host->getParameter (i));
        }

        void TearDown() override
        {
            // Destroying the GuardedHost closes the editor, sends effClose and unloads the library
            // under the watchdog before the next test.
            host.reset();
        }

        //==========================================================================================
        void prepare (float rate, VstInt32 size)
        {
            // Mirrors the order hosts use: suspend if running, then rate, block size and resume.
            if (resumed)
                suspend();

            setSampleRate (rate);
            host->setBlockSize (size);
            resume();
        }

        void setSampleRate (float rate)
        {
            currentRate = rate;
            host->setSampleRate (rate);
        }

        void resume()
        {
            host->resume();
            resumed = true;
        }

        void suspend()
        {
            host->suspend();
            resumed = false;
        }

        // One block of frames of a sine; with a special value other than 0 in its middle frame, or
        // throughout.
        void processBlock (int frames, float special = 0.0f, bool throughout = false)
        {
            // Plays nothing while suspended, since no host processes a suspended plug-in.
            if (! resumed)
                return;

            // Hosts hand real buffers even for an empty block.
            vsthost::FloatBuffers inputs (2, std::max (frames, 1)), outputs (2, std::max (frames, 1));
            std::string what = "a sine";

            for (int c = 0; c < 2; ++c)
                for (int i = 0; i < frames; ++i)
                    inputs.channel (c)[i] = sineAt (sinePosition + i);

            // 0 means no special value; NaN compares unequal to 0, so it counts as special.
            if (special != 0.0f && frames > 0)
            {
                what = throughout ? describe (special) + " throughout" : "a sine with one " + describe (special);

                // The middle frame alone unless throughout: 7 frames replace only index 3, 1 frame
                // index 0.
                for (int c = 0; c < 2; ++c)
                    for (int i = throughout ? 0 : frames / 2; i < (throughout ? frames : frames / 2 + 1); ++i)
                        inputs.channel (c)[i] = special;
            }

            // Advances by the block's length so the next block continues the sine where this one
            // ended.
            sinePosition += frames;
            host->process (inputs, outputs, frames, what);
        }

        float sineAt (long position) const
        {
            // NaN, infinite or rates up to 1 fall back to 44100, so the modulo never divides by
            // zero and the sine stays finite.
            const auto rate = std::isfinite (currentRate) && currentRate > 1.0f ? currentRate : sampleRate;
            // Wrapping the position every second keeps the float argument small; at 44100 that is
            // exactly 440 whole cycles, so the wrap leaves no jump.
            return sineAmplitude * std::sin (2.0f * (float) M_PI * sineFrequency * (float) (position % (long) rate) / rate);
        }

        void idleEditor (int times)
        {
            if (host->editorOpen())
                host->idleEditor (times);
        }

        float anyOf (const float* values, std::size_t count)
        {
            // count must be at least 1 for the range to be valid.
            return values[std::uniform_int_distribution<std::size_t> (0, count - 1) (random)];
        }

        float randomParameterValue()
        {
            return std::uniform_real_distribution<float> (0.0f, 1.0f) (random);
        }

        VstInt32 randomParameterIndex()
        {
            // With no parameters the range would be 0 to -1; clamping makes it 0 to 0.
            return std::uniform_int_distribution<VstInt32> (0, std::max (0, host->numParameters() - 1)) (random);
        }

        //==========================================================================================
        // After a run: the plug-in still answers, plays a finite sine finitely within a few
        // seconds once its parameters are back in 0..1 and the host plays at a sane rate, and
        // restores its own state exactly.
        void expectStillWorking()
        {
            // The editor is idled twice and closed first, so the checks below run with no editor
            // open.
            if (host->editorOpen())
            {
                idleEditor (2);
                host->closeEditor();
            }

            std::vector<char> vendor (textBufferSize, 0);
            // The plug-in must still answer a plain query with its expected vendor string.
            EXPECT_NE (host->dispatch (effGetVendorString, 0, 0, vendor.data(), 0.0f), 0);
            EXPECT_STREQ (vendor.data(), "Kestrune");

            for (VstInt32 i = 0; i < host->numParameters(); ++i)
            {
                const auto value = host->getParameter (i);

                // Written as a negation so NaN, which fails both comparisons, is caught too.
                if (! (value >= 0.0f && value <= 1.0f))
                    host->setParameter (i, initialValues[(std::size_t) i]);
            }

            // Prepares again when suspended, when the raw dispatcher sent a rate or block size, or
            // when either lies outside 8000..384000 Hz or 1..8192 frames.
            if (! resumed || settingsUnknown || ! (currentRate >= 8000.0f && currentRate <= 384000.0f) || host->blockSize() < 1
                || host->blockSize() > 8192)
                prepare (sampleRate, blockSize);

            expectFiniteOutputForASine();

            if (host->hasChunks())
                expectOwnChunkRestored();
            else
                expectOwnParametersRestored();
        }

        void expectFiniteOutputForASine()
        {
            // Blocks are capped at 4096 frames; at 44100 Hz and 512 frames, 44 finite blocks in a
            // row are needed within 431 blocks.
            const auto frames = std::min (host->blockSize(), 4096);
            const auto blocksNeeded = (long) std::ceil (finiteStretchSeconds * currentRate / frames);
            const auto blocksAllowed = (long) std::ceil (recoverySeconds * currentRate / frames);
            vsthost::FloatBuffers inputs (2, frames), outputs (2, frames);
            long finiteInARow = 0;

            for (long block = 0; block < blocksAllowed && finiteInARow < blocksNeeded; ++block)
            {
                for (int c = 0; c < 2; ++c)
                    for (int i = 0; i < frames; ++i)
                        inputs.channel (c)[i] = sineAt (sinePosition + i);

                sinePosition += frames;
                host->process (inputs, outputs, frames, "a sine");
                // Any block with a non-finite sample starts the run of finite blocks over.
                finiteInARow = allFinite (outputs) ? finiteInARow + 1 : 0;
            }

            EXPECT_GE (finiteInARow, blocksNeeded)
                << GetParam().name << " does not give " << finiteStretchSeconds << " s of finite output within "
                << recoverySeconds << " s of a finite sine";
        }

        void expectOwnChunkRestored()
        {
            const auto own = host->getChunk();
            ASSERT_FALSE (own.empty());
            // A block is played between restoring and reading back so state that changes only on
            // processing shows up in the comparison.
            host->setChunk (own, "its own");
            processBlock (blockSize);
            const auto again = host->getChunk();
            EXPECT_EQ (std::string (again.begin(), again.end()), std::string (own.begin(), own.end()))
                << GetParam().name << " does not restore its own chunk";
        }

        void expectOwnParametersRestored()
        {
            std::vector<float> own;

            for (VstInt32 i = 0; i < host->numParameters(); ++i)
                own.push_back (host->getParameter (i));

            for (VstInt32 i = 0; i < host->numParameters(); ++i)
                host->setParameter (i, own[(std::size_t) i]);

            processBlock (blockSize);

            // Exact float equality: each value must come back bit for bit as it was read.
            for (VstInt32 i = 0; i < host->numParameters(); ++i)
                EXPECT_EQ (host->getParameter (i), own[(std::size_t) i]) << GetParam().name << " parameter " << i;
        }

        std::mt19937 random;
        std::unique_ptr<GuardedHost> host;
        std::vector<float> initialValues;
        float currentRate = sampleRate;
        bool resumed = false;
        // Set by raw effSetSampleRate, effSetBlockSizeAndSampleRate or effSetBlockSize, which the
        // GuardedHost does not record.
        bool settingsUnknown = false;   // the host sent a block size or rate it does not keep track of
        long sinePosition = 0;
    };

    //==============================================================================================
    // The structures the pointer opcodes take, valid, and zeroed buffers for everything else.
    struct DispatchArguments
    {
        // Zeroed before each dispatch, so no text from an earlier call is seen.
        std::vector<char> buffer = std::vector<char> (textBufferSize, 0);
        VstSpeakerArrangement inputArrangement {};
        VstSpeakerArrangement outputArrangement {};
        // effGetSpeakerArrangement receives pointers to these two slots for the plug-in to fill.
        VstSpeakerArrangement* arrangementSlots[2] {};
        VstMidiEvent midiEvents[4] {};
        // Laid out like VstEvents with room for four event pointers.
        struct
        {
            VstInt32 numEvents;
            VstIntPtr reserved;
            VstEvent* events[4];
        } events {};
    };
}

//==================================================================================================
TEST_P (HostBoundaryFuzz, RandomDispatcherCallsOverTheWholeOpcodeRange)
{
    constexpr int calls = 3000;
    constexpr VstInt32 highestOpcode = 100;
    const float opts[] = { 0.0f, 1.0f, 0.5f, -1.0f, 44100.0f, notANumber, infinity, -infinity, largest, subnormal };
    // Taken before any damage so effSetChunk always hands the state the plug-in started with.
    const auto ownChunk = host->hasChunks() ? host->getChunk() : std::vector<char>();
    DispatchArguments arguments;

    std::uniform_int_distribution<int> percent (0, 99);
    std::uniform_int_distribution<VstInt32> anyInt32 (std::numeric_limits<VstInt32>::min(), std::numeric_limits<VstInt32>::max());
    std::uniform_int_distribution<VstInt32> smallInt (-2, 64);
    std::uniform_int_distribution<VstIntPtr> anyIntPtr (std::numeric_limits<VstIntPtr>::min(), std::numeric_limits<VstIntPtr>::max());

    for (int call = 0; call < calls; ++call)
    {
        // 97 percent of opcodes fall in 0..100 and the rest anywhere in the 32-bit range.
        const VstInt32 opcode = percent (random) < 97 ? std::uniform_int_distribution<VstInt32> (0, highestOpcode) (random)
                                                      : anyInt32 (random);
        // 80 percent of indices and values are small, from -2 to 64, the rest anywhere in their
        // type's range.
        const VstInt32 index = percent (random) < 80 ? smallInt (random) : anyInt32 (random);
        VstIntPtr value = percent (random) < 80 ? smallInt (random) : anyIntPtr (random);
        // Half of the opt values come from the special table, half uniformly from -1e6 to 1e6.
        const float opt = percent (random) < 50 ? anyOf (opts, std::size (opts)) : std::uniform_real_distribution<float> (-1.0e6f, 1.0e6f) (random);
        std::fill (arguments.buffer.begin(), arguments.buffer.end(), 0);
        void* ptr = arguments.buffer.data();

        switch (opcode)
        {
            case effClose:
                // continue also skips the block that every sixteenth call plays.
                continue;   // nothing reaches a plug-in after this

            // Editor opcodes go through GuardedHost so its open flag and parent window stay in
            // step with the plug-in.
            case effEditOpen:
                host->openEditor();
                continue;

            case effEditClose:
                if (host->editorOpen())
                    host->closeEditor();

                continue;

            case effEditIdle:
                // Idling with no editor open is dispatched as a plain call.
                if (host->editorOpen())
                {
                    idleEditor (1);
                    continue;
                }

                break;

            case effMainsChanged:
                // Any nonzero value counts as a resume, as the plug-in receives it, so
                // processBlock plays only while the plug-in is resumed.
                resumed = value != 0;
                break;

            case effSetSampleRate:
            case effSetBlockSizeAndSampleRate:
                // The rate may be NaN, negative or huge; sineAt falls back to 44100 for unusable
                // ones.
                currentRate = opt;
                settingsUnknown = true;
                break;

            case effSetBlockSize:
                settingsUnknown = true;
                break;

            case effSetChunk:
                // Hosts hand chunks only to plug-ins that keep them.
                if (! ownChunk.empty())
                    host->setChunk (ownChunk, "its own, as at the start");

                continue;

            case effProcessEvents:
            {
                // 0 to 4 events are announced, but all four slots are always filled with valid
                // MIDI events.
                arguments.events.numEvents = std::uniform_int_distribution<VstInt32> (0, 4) (random);

                for (int e = 0; e < 4; ++e)
                {
                    auto& midi = arguments.midiEvents[e];
                    midi = {};
                    midi.type = kVstMidiType;
                    midi.byteSize = sizeof (VstMidiEvent);
                    midi.deltaFrames = std::uniform_int_distribution<VstInt32> (0, blockSize - 1) (random);

                    for (auto& byte : midi.midiData)
                        byte = (char) std::uniform_int_distribution<int> (0, 255) (random);

                    // Passed as VstEvent pointers through the header a VstMidiEvent starts with.
                    arguments.events.events[e] = reinterpret_cast<VstEvent*> (&midi);
                }

                ptr = &arguments.events;
                break;
            }

            case effSetSpeakerArrangement:
                for (auto* arrangement : { &arguments.inputArrangement, &arguments.outputArrangement })
                {
                    *arrangement = {};
                    // Types from -2 to 30 and 0 to 8 channels; value carries the input arrangement
                    // and ptr the output one.
                    arrangement->type = std::uniform_int_distribution<VstInt32> (-2, 30) (random);
                    arrangement->numChannels = std::uniform_int_distribution<VstInt32> (0, 8) (random);
                }

                value = reinterpret_cast<VstIntPtr> (&arguments.inputArrangement);
                ptr = &arguments.outputArrangement;
                break;

            case effGetSpeakerArrangement:
                // Cleared before each call so each call starts from null pointers for the plug-in
                // to fill.
                arguments.arrangementSlots[0] = arguments.arrangementSlots[1] = nullptr;
                value = reinterpret_cast<VstIntPtr> (&arguments.arrangementSlots[0]);
                ptr = &arguments.arrangementSlots[1];
                break;

            default:
                break;
        }

        host->dispatch (opcode, index, value, ptr, opt);

        // Calls 0, 16, 32 and so on play a block of 0 to 1024 frames, which can be longer than the
        // announced block size.
        if (call % 16 == 0)
            processBlock (std::uniform_int_distribution<int> (0, 2 * blockSize) (random));
    }

    expectStillWorking();
}

TEST_P (HostBoundaryFuzz, ParameterValuesThatAreNotNumbersOrOutOfRange)
{
    // Half of the values arrive with the editor open: its controls follow the parameters.
    for (VstInt32 index = 0; index < host->numParameters(); ++index)
    {
        // Even indices open the editor, which does nothing when it is already open; odd ones close
        // it.
        if (index % 2 == 0)
            host->openEditor();
        else if (host->editorOpen())
            host->closeEditor();

        for (const auto value : specialValues)
        {
            // Each value is undone after its block so the next one starts from an ordinary
            // setting.
            const auto before = host->getParameter (index);
            host->setParameter (index, value);
            idleEditor (1);
            processBlock (blockSize);
            // Only the read-back call itself is under test; its result is not checked.
            host->getParameter (index);
            host->setParameter (index, before);
            processBlock (blockSize);
        }

        for (const auto* text : specialTexts)
        {
            const auto before = host->getParameter (index);
            host->string2Parameter (index, text);
            idleEditor (1);
            processBlock (blockSize);
            host->setParameter (index, before);
        }

        // Texts of 400 digits: the first two overflow a float, and the fraction is in range but
        // far longer than usual.
        host->string2Parameter (index, std::string (400, '9'));
        host->string2Parameter (index, "0." + std::string (400, '3'));
        host->string2Parameter (index, "-" + std::string (400, '7'));
        idleEditor (1);
        processBlock (blockSize);
    }

    expectStillWorking();
}

TEST_P (HostBoundaryFuzz, DamagedStateChunks)
{
    if (! host->hasChunks())
        GTEST_SKIP() << GetParam().name << " keeps no chunks: hosts save its parameters";

    const auto own = host->getChunk();
    ASSERT_FALSE (own.empty());
    // The short chunk keeps the truncation and notUtf8 cases few while still valid.
    const auto small = damagedchunks::shortened (own);

    std::vector<damagedchunks::Case> cases { { "valid, short", small }, { "valid, its own", own } };

    // Truncations of the short chunk only: one case per byte of it.
    for (auto&& more : { damagedchunks::truncations (small), damagedchunks::notUtf8 (small), damagedchunks::notUtf8 (own),
                         damagedchunks::attributeValueChanges (own), damagedchunks::singleByteChanges (own, random, 400),
                         damagedchunks::randomAfterHeader (own, random, 40) })
        cases.insert (cases.end(), more.begin(), more.end());

    for (std::size_t i = 0; i < cases.size(); ++i)
    {
        host->setChunk (cases[i].bytes, cases[i].what);

        // Cases 0, 8, 16 and so on are followed by a 64-frame block so the plug-in processes
        // between damaged states.
        if (i % 8 == 0)
            processBlock (64);
    }

    expectStillWorking();
}

// A valid chunk restored into a running instance gives what it gives in a fresh one.
TEST_P (HostBoundaryFuzz, ValidChunksRestoreAlikeInRunningAndFreshInstances)
{
    if (! host->hasChunks())
        GTEST_SKIP() << GetParam().name << " keeps no chunks: hosts save its parameters";

    constexpr int states = 6;

    const auto restoredInto = [this] (GuardedHost& instance, const std::vector<char>& chunk)
    {
        instance.setChunk (chunk, "a state of another instance");
        // Both instances process the same 512 frames of 0.1 before the chunk is read back.
        vsthost::FloatBuffers inputs (2, blockSize, 0.1f), outputs (2, blockSize);
        instance.process (inputs, outputs, blockSize, "a constant");
        return instance.getChunk();
    };

    const auto freshInstance = [] (const char* name, const char* path)
    {
        // Prepared like SetUp but without touching the fixture's own rate and resume tracking.
        auto instance = std::make_unique<GuardedHost> (watchdog(), name);
        EXPECT_TRUE (instance->load (path)) << instance->error();
        instance->dispatch (effOpen, 0, 0, nullptr, 0.0f);
        instance->setSampleRate (sampleRate);
        instance->setBlockSize (blockSize);
        instance->resume();
        return instance;
    };

    for (int state = 0; state < states; ++state)
    {
        // 20 blocks, about 0.23 s at 44100 Hz, give the running instance a history the fresh one
        // lacks.
        for (int block = 0; block < 20; ++block)
            processBlock (blockSize);

        std::vector<char> chunk;
        {
            // Scoped so the source instance is closed and unloaded before its chunk is used.
            auto source = freshInstance (GetParam().name, GetParam().path);

            for (VstInt32 i = 0; i < source->numParameters(); ++i)
                source->setParameter (i, state == 0 ? 0.0f : state == 1 ? 1.0f : randomParameterValue());

            chunk = source->getChunk();
        }

        // The temporary instance lives until the end of this statement, so restoredInto works on a
        // loaded instance.
        const auto fresh = restoredInto (*freshInstance (GetParam().name, GetParam().path), chunk);
        const auto running = restoredInto (*host, chunk);
        EXPECT_EQ (std::string (running.begin(), running.end()), std::string (fresh.begin(), fresh.end()))
            << "state " << state;
    }

    expectStillWorking();
}

TEST_P (HostBoundaryFuzz, BlocksOfOddLengthsWithSamplesThatAreNotFiniteOrHuge)
{
    const float samples[] = { notANumber, infinity, -infinity, subnormal, -subnormal, 1.0e30f, largest, -largest };
    // From an empty block to four times the announced 512 frames.
    const int lengths[] = { 0, 1, 7, blockSize, 4 * blockSize };

    for (const auto frames : lengths)
    {
        for (const auto sample : samples)
        {
            // Each sample once in the middle frame and once throughout, each time followed by a
            // clean block.
            processBlock (frames, sample, false);
            processBlock (frames);
            processBlock (frames, sample, true);
            processBlock (frames);
        }

        // After each length the plug-in must recover before the next one starts.
        expectFiniteOutputForASine();
    }

    expectStillWorking();
}

TEST_P (HostBoundaryFuzz, SampleRatesAndBlockSizesNoHostShouldSend)
{
    const float rates[] = { 44100.0f, 8000.0f, 384000.0f, 1.0f, 0.5f, 0.0f, -1.0f, -44100.0f, notANumber, infinity, -infinity, 1.0e9f, subnormal };
    const VstInt32 sizes[] = { 512, 1, 7, 0, -1, 8192, 1 << 16, 1 << 20, std::numeric_limits<VstInt32>::max() };

    for (const auto rate : rates)
    {
        for (const auto size : sizes)
        {
            prepare (rate, size);
            // Blocks are clamped to 0..2048 frames so the buffers stay bounded while the plug-in
            // is told sizes up to the 32-bit maximum; negative sizes play an empty block.
            processBlock (std::clamp (size, 0, 4 * blockSize));
            processBlock (7);
        }

        // Hosts that change the rate without suspending first.
        setSampleRate (rate);
        // A full block at the changed rate, unannounced by a suspend and resume.
        processBlock (blockSize);
    }

    expectStillWorking();
}

TEST_P (HostBoundaryFuzz, EditorOpenedIdledAndClosedInBetweenOtherCalls)
{
    constexpr int steps = 300;
    constexpr int oddBlock = 170;
    // Ten actions; 9 falls to default and plays a block.
    std::uniform_int_distribution<int> action (0, 9);

    // Automation that moves every parameter to both ends and somewhere between while the editor is
    // open, a block played after each move.
    ASSERT_TRUE (host->openEditor());

    for (VstInt32 index = 0; index < host->numParameters(); ++index)
    {
        // Both ends, a random value, then the starting value again.
        for (const auto value : { 1.0f, 0.0f, randomParameterValue(), initialValues[(std::size_t) index] })
        {
            host->setParameter (index, value);
            idleEditor (1);
            processBlock (oddBlock);
            idleEditor (1);
        }
    }

    for (int step = 0; step < steps; ++step)
    {
        switch (action (random))
        {
            case 0:
                host->openEditor();
                break;

            case 1:
                idleEditor (std::uniform_int_distribution<int> (1, 5) (random));
                break;

            case 2:
                if (host->editorOpen())
                    host->closeEditor();

                break;

            case 3:
                // The window manager closed the host's window: it goes first, the editor after it.
                if (host->editorOpen())
                {
                    // The parent goes while the editor is still open; the editor is idled and only
                    // then closed.
                    host->destroyEditorParent();
                    idleEditor (2);
                    host->closeEditor();
                }

                break;

            case 4:
                host->setParameter (randomParameterIndex(), randomParameterValue());
                break;

            case 5:
                host->setParameter (randomParameterIndex(), anyOf (specialValues, std::size (specialValues)));
                idleEditor (1);
                processBlock (blockSize);
                break;

            case 6:
                // Programs 0 to 15 in the value argument, some of which the plug-in may not have.
                host->dispatch (effSetProgram, 0, std::uniform_int_distribution<int> (0, 15) (random), nullptr, 0.0f);
                break;

            case 7:
                if (host->hasChunks())
                    host->setChunk (host->getChunk(), "its own");

                break;

            case 8:
                // A proper suspend, rate of 44100 or 96000 Hz, block size of 1 to 2048 and resume.
                prepare (std::uniform_int_distribution<int> (0, 1) (random) == 0 ? 44100.0f : 96000.0f,
                         std::uniform_int_distribution<int> (1, 2048) (random));
                break;

            default:
                processBlock (std::uniform_int_distribution<int> (1, 2 * blockSize) (random));
                break;
        }
    }

    // An editor whose window went away opens again in a new one.
    ASSERT_TRUE (host->openEditor());
    // Open, lose the parent, close, then open once more into a freshly created parent.
    host->destroyEditorParent();
    idleEditor (2);
    host->closeEditor();
    ASSERT_TRUE (host->openEditor());
    idleEditor (3);

    expectStillWorking();
}

INSTANTIATE_TEST_SUITE_P (, HostBoundaryFuzz, ::testing::ValuesIn (builtPlugins),
                          [] (const ::testing::TestParamInfo<BuiltPlugin>& info) { return std::string (info.param.name); });

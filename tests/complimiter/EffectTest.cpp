/*
 * Tests CompLimEffect against a host callback that answers 1 to everything. It checks that host
 * parameter indices reach the right program storage slot in both directions and that program names
 * are cut to 31 characters. It also checks that an effect whose editor was removed reports no
 * editor and answers 0 to editor opcodes, and that effClose deletes the effect together with its
 * editor. The fixture reads the current program through the atomic currentProgram index, so each
 * check looks at the same program that setParameter wrote.
 */
#include "AEffEditor.h"
#include "CompLimEffect.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
    // Answers 1 to every opcode, so no host request the effect makes during construction or use
    // fails.
    VstIntPtr VSTCALLBACK silentHost(AEffect*, VstInt32, VstInt32, VstIntPtr, void*, float)
    {
        return 1;
    }

    struct Effect : ::testing::Test
    {
        const CompLimProgram& current() const { return effect.programs[effect.currentProgram.load()]; }

        CompLimEffect effect{silentHost};
    };
}

// Host parameter order against storage slots.
TEST_F(Effect, HostIndicesAddressTheirStorageSlots)
{
    // slotOf[i] is the storage slot that host index i must reach; for example, index 3 is attack
    // and index 9 is softclip.
    const CompLimProgram::Slot slotOf[10] = {
        CompLimProgram::threshold, CompLimProgram::ratio, CompLimProgram::limiter,    CompLimProgram::attack,
        CompLimProgram::release,   CompLimProgram::depth, CompLimProgram::output,     CompLimProgram::active,
        CompLimProgram::autoMakeUp, CompLimProgram::softclip};

    effect.setProgram(3);
    for (VstInt32 index = 0; index < 10; ++index)
    {
        // The values 2 to 11 lie outside 0..1, and the exact equality shows each is stored as
        // given. The negation written straight into storage then shows that getParameter reads
        // that same slot.
        const float value = 2.0f + static_cast<float>(index);
        effect.setParameter(index, value);
        EXPECT_EQ(current().value[slotOf[index]].load(), value) << "host index " << index;
        effect.programs[3].value[slotOf[index]].store(-value);
        EXPECT_EQ(effect.getParameter(index), -value) << "host index " << index;
    }
    // Programs 0 and 15 were never touched, so every slot of one must equal the same slot of the
    // other.
    for (int slot = 0; slot < CompLimProgram::numSlots; ++slot)
        EXPECT_EQ(effect.programs[0].value[slot].load(), effect.programs[15].value[slot].load());
}

TEST_F(Effect, ProgramNamesAreStoredWithUpTo31Characters)
{
    // The string holds 40 characters; only the first 31 (the ten digits and 'a' to 'u') must be
    // kept.
    char forty[] = "0123456789abcdefghijklmnopqrstuvwxyzABCD";
    effect.setProgram(9);
    effect.setProgramName(forty);
    EXPECT_EQ(std::string(effect.programs[9].name), std::string(forty).substr(0, 31));
    // The neighbouring program keeps "Default", so only the current program is renamed.
    EXPECT_EQ(std::string(effect.programs[8].name), "Default");
}

// When no editor object could be made, the host sees no editor and the editor requests answer 0.
TEST(EffectWithoutEditor, EditorRequestsAnswerZero)
{
    struct EditorlessEffect : CompLimEffect
    {
        EditorlessEffect() : CompLimEffect(silentHost)
        {
            // The constructor has already made an editor; deleting it and setting null gives an
            // effect with no editor object.
            delete getEditor();
            setEditor(nullptr);
        }
    } effect;

    AEffect* record = effect.getAeffect();
    // Only mono and replacing are flagged, so no editor flag reaches the host.
    EXPECT_EQ(record->flags, effFlagsCanMono | effFlagsCanReplacing);
    const VstInt32 editorOpcodes[] = {effEditGetRect, effEditOpen,    effEditClose,      effEditIdle,
                                      effEditKeyDown, effEditKeyUp, effSetEditKnobMode};
    for (const VstInt32 opcode : editorOpcodes)
    {
        ERect* rect = nullptr;
        // The rect pointer must stay null, so effEditGetRect hands out no rectangle when there is
        // no editor.
        EXPECT_EQ(record->dispatcher(record, opcode, 'a', 0, &rect, 0.0f), 0) << "opcode " << opcode;
        EXPECT_EQ(rect, nullptr);
    }
}

TEST(EffectLifetime, CloseDeletesTheEffectAndItsEditor)
{
    struct Deletions
    {
        bool effect = false;
        bool editor = false;
    } deleted;

    struct ProbeEditor : AEffEditor
    {
        ProbeEditor(AudioEffect* effect, bool& deleted) : AEffEditor(effect), deleted(deleted) {}
        ~ProbeEditor() override { deleted = true; }
        bool& deleted;
    };

    struct ProbeEffect : CompLimEffect
    {
        explicit ProbeEffect(Deletions& deleted) : CompLimEffect(silentHost), deleted(deleted)
        {
            delete getEditor();
            // The probe editor replaces the default one and records its own destruction in
            // deleted.editor.
            setEditor(new ProbeEditor(this, deleted.editor));
        }
        ~ProbeEffect() override { deleted.effect = true; }
        Deletions& deleted;
    };

    // Only the AEffect record is kept and nothing else owns the effect, so effClose must delete
    // the effect and, through it, the editor.
    AEffect* record = (new ProbeEffect(deleted))->getAeffect();
    EXPECT_EQ(record->dispatcher(record, effClose, 0, 0, nullptr, 0.0f), 1);
    EXPECT_TRUE(deleted.effect);
    EXPECT_TRUE(deleted.editor);
}

/*
 * Tests the reverb's JUCE editor in-process against its processor: layout, captions, colours,
 * slider ranges, how widgets and parameters follow each other, and painted pixels. Each test gets
 * a fresh processor and editor; the helpers find children by name and type and parameters by ID,
 * and report a missing one as a failure before throwing to end the test. Tests that click must
 * call showInWindow first, because click sends its events through the editor's peer.
 * tailEnergyAfterImpulse re-prepares the processor on every call, so readings taken before and
 * after a change start from the same cleared networks.
 */
#include "JuceEnvironment.h"
#include "OmbriskReverbAudioProcessor.h"
#include "OmbriskReverbAudioProcessorEditor.h"
#include "X11SessionEnvironment.h"

#include <BinaryData.h>

#include <gtest/gtest.h>
#include <juce_audio_processors/juce_audio_processors.h>

#include <cstdlib>
#include <stdexcept>
#include <vector>

namespace juce
{
// JUCE's Linux message loop step (juce_events), which its modal loops use.
bool dispatchNextMessageOnSystemQueue (bool returnIfNoPendingMessages);
} // namespace juce

namespace
{
// The display gets the atoms of a desktop session before JUCE starts; JUCE's message thread is
// this one. Environments are torn down in reverse order.
const auto* const sessionEnvironment = ::testing::AddGlobalTestEnvironment (new X11SessionEnvironment);
const auto* const juceEnvironment = ::testing::AddGlobalTestEnvironment (new JuceEnvironment);

// Delivers what JUCE has posted to its message queue (text editors post their return key).
void runPendingMessages()
{
    // Passing true makes the call return false once nothing is pending instead of waiting, which
    // ends the loop; each pass dispatches one message.
    while (juce::dispatchNextMessageOnSystemQueue (true))
    {
    }
}

// Records what the host would be told about parameter changes.
struct HostRecorder : juce::AudioProcessorListener
{
    // One change notification: the parameter's index and the normalised value reported with it.
    struct Change
    {
        int index;
        float value;
    };

    // Each override appends in arrival order, so a test can check the last change and compare
    // whole gesture lists; audioProcessorChanged is deliberately ignored.
    void audioProcessorParameterChanged (juce::AudioProcessor*, int index, float value) override { changes.push_back ({ index, value }); }
    void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails&) override {}
    void audioProcessorParameterChangeGestureBegin (juce::AudioProcessor*, int index) override { gestureBegins.push_back (index); }
    void audioProcessorParameterChangeGestureEnd (juce::AudioProcessor*, int index) override { gestureEnds.push_back (index); }

    std::vector<Change> changes;
    std::vector<int> gestureBegins, gestureEnds;
};

// Compares red, green and blue with a per-channel tolerance and ignores alpha, so a translucent
// pixel can still match an opaque colour.
bool sameColour (juce::Colour a, juce::Colour b, int tolerance)
{
    return std::abs (a.getRed() - b.getRed()) <= tolerance
        && std::abs (a.getGreen() - b.getGreen()) <= tolerance
        && std::abs (a.getBlue() - b.getBlue()) <= tolerance;
}

class OmbriskEditorTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // createEditor hands over ownership; editor is declared after processor, so it is
        // destroyed before the processor it refers to.
        editor.reset (processor.createEditor());
        ASSERT_NE (editor, nullptr);
    }

    // Returns the first direct child whose name matches and whose dynamic type is ComponentType; a
    // same-named child of another type is passed over, and grandchildren are not searched.
    template <typename ComponentType>
    ComponentType& child (const juce::String& name)
    {
        for (auto* c : editor->getChildren())
            if (c->getName() == name)
                if (auto* typed = dynamic_cast<ComponentType*> (c))
                    return *typed;

        // A reference must be returned, so after recording the failure the helper throws;
        // GoogleTest reports the exception and ends the test.
        ADD_FAILURE() << "no child " << name;
        throw std::runtime_error ("missing child");
    }

    juce::RangedAudioParameter& parameter (const juce::String& id)
    {
        if (auto* p = processor.apvts.getParameter (id))
            return *p;

        ADD_FAILURE() << "no parameter " << id;
        throw std::runtime_error ("missing parameter");
    }

    // Converts the normalised value back to the parameter's own range, so decay at 1.0 reads as
    // its maximum of 60.
    float plainValue (const juce::String& id)
    {
        auto& p = parameter (id);
        return p.convertFrom0to1 (p.getValue());
    }

    // The slider's first Label child is taken as its text box.
    static juce::Label& textBoxOf (juce::Slider& slider)
    {
        for (auto* c : slider.getChildren())
            if (auto* label = dynamic_cast<juce::Label*> (c))
                return *label;

        ADD_FAILURE() << "slider has no text box";
        throw std::runtime_error ("missing text box");
    }

    // Puts the editor in a window of its own, so that mouse events travel the real route through
    // the window's peer to the component under the pointer.
    void showInWindow()
    {
        // addToDesktop creates the window peer that click sends its mouse events to.
        editor->addToDesktop (0);
        editor->setVisible (true);
        ASSERT_NE (editor->getPeer(), nullptr);
    }

    void click (juce::Component& target, juce::Point<int> local)
    {
        auto& peer = *editor->getPeer();
        // Converts the point from target's coordinates into the editor's, since the peer takes
        // positions relative to the component it hosts.
        const auto position = editor->getLocalPoint (&target, local).toFloat();
        const auto send = [&] (juce::ModifierKeys mods)
        {
            // Every event is stamped 20 ms after the previous one, so the two clicks that the
            // double-click test sends in a row fall close enough together to count as one double
            // click.
            clickTime += 20;
            peer.handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse, position, mods,
                                   juce::MouseInputSource::defaultPressure,
                                   juce::MouseInputSource::defaultOrientation, clickTime);
        };

        // A move, a press and a release at the same point: the move first puts the pointer over
        // the target, and only the middle event holds the left button.
        send (juce::ModifierKeys::noModifiers);
        send (juce::ModifierKeys::leftButtonModifier);
        send (juce::ModifierKeys::noModifiers);
    }

    // Energy of the output between 25 ms and 93 ms after a unit impulse, from freshly cleared
    // networks: the combs' first echoes land there, a pass-through leaves nothing.
    float tailEnergyAfterImpulse()
    {
        // At 44.1 kHz, tailStart 1103 is 25 ms and the 4096-sample block ends at about 92.9 ms.
        constexpr int blockSize = 4096;
        constexpr int tailStart = 1103;
        // Re-preparing clears the networks, so every call measures one impulse from silence and
        // the results can be compared.
        processor.prepareToPlay (44100.0, blockSize);

        juce::AudioBuffer<float> buffer (2, blockSize);
        buffer.clear();
        buffer.setSample (0, 0, 1.0f);
        buffer.setSample (1, 0, 1.0f);
        juce::MidiBuffer midi;
        processor.processBlock (buffer, midi);

        // Sums squares over both channels from tailStart to the end of the block; the impulse at
        // sample 0 is outside the window, so a pass-through scores close to zero.
        float energy = 0.0f;
        for (int channel = 0; channel < 2; ++channel)
            for (int i = tailStart; i < blockSize; ++i)
                energy += buffer.getSample (channel, i) * buffer.getSample (channel, i);
        return energy;
    }

    OmbriskReverbAudioProcessor processor;
    std::unique_ptr<juce::AudioProcessorEditor> editor;
    // Starts at the wall clock and only ever increases, so event times keep moving forward across
    // the clicks of one test.
    juce::int64 clickTime = juce::Time::currentTimeMillis();
};

TEST_F (OmbriskEditorTest, OpensAtFixedSizeWithChildrenStackedAndPlacedProportionally)
{
    EXPECT_EQ (editor->getBounds(), juce::Rectangle<int> (0, 0, 464, 464));
    EXPECT_FALSE (editor->isResizable());

    const struct
    {
        const char* name;
        juce::Rectangle<int> bounds;
    } expected[] = {
        { "Decay Label",   { 40, 311, 56, 31 } },
        { "Mix Label",     { 40, 351, 56, 31 } },
        { "Mix Knob",      { 104, 350, 348, 31 } },
        { "Bypass Button", { 174, 430, 116, 24 } },
        { "Decay Knob",    { 104, 311, 348, 31 } },
    };

    // expected is listed in z-order: child 0 is the backmost, so the decay slider is expected
    // frontmost.
    ASSERT_EQ (editor->getNumChildComponents(), (int) std::size (expected));
    for (int z = 0; z < (int) std::size (expected); ++z)
    {
        auto* c = editor->getChildComponent (z);
        SCOPED_TRACE (expected[z].name);
        EXPECT_EQ (c->getName(), expected[z].name);
        EXPECT_EQ (c->getBounds(), expected[z].bounds);
        EXPECT_TRUE (c->isVisible());
    }
}

TEST_F (OmbriskEditorTest, CaptionsHaveTheirTextsFontAndColours)
{
    // The decay caption keeps its trailing newline; the next test shows that it changes nothing
    // visible.
    const struct
    {
        const char* name;
        const char* text;
        const char* tooltip;
    } captions[] = {
        { "Decay Label", "DECAY\n", "" },
        { "Mix Label",   "MIX",     "Wet/Dry Mix" },
    };

    for (const auto& caption : captions)
    {
        SCOPED_TRACE (caption.name);
        auto& label = child<juce::Label> (caption.name);
        EXPECT_EQ (label.getText(), caption.text);
        EXPECT_EQ (label.getTooltip(), caption.tooltip);

        EXPECT_EQ (label.getFont().getTypefaceName(), "Helvetica Neue");
        EXPECT_EQ (label.getFont().getTypefaceStyle(), "Bold");
        EXPECT_FLOAT_EQ (label.getFont().getHeight(), 14.0f);
        EXPECT_EQ (label.getJustificationType(), juce::Justification::centredLeft);

        EXPECT_FALSE (label.isEditableOnSingleClick());
        EXPECT_FALSE (label.isEditableOnDoubleClick());
        EXPECT_FALSE (label.doesLossOfFocusDiscardChanges());

        // The caption text is azure; the label's own text editor, if it were shown, would use
        // black text on a background with alpha 0.
        EXPECT_EQ (label.findColour (juce::Label::textColourId).getARGB(), 0xfff0ffffu);
        EXPECT_EQ (label.findColour (juce::TextEditor::textColourId).getARGB(), 0xff000000u);
        EXPECT_EQ (label.findColour (juce::TextEditor::backgroundColourId).getARGB(), 0x00ffffffu);
    }
}

// JUCE centres a caption by the lines that hold ink, so the decay caption's trailing newline adds
// no visible second line: both words are drawn in azure at the same height.
TEST_F (OmbriskEditorTest, CaptionsDrawTheirWordsInAzureAtTheSameHeight)
{
    // Paints the label alone onto a cleared ARGB image and returns the alpha-weighted mean row of
    // its ink, with each row counted at its centre (y + 0.5). Fully opaque pixels must be exactly
    // azure; anti-aliased edge pixels are only weighed.
    const auto inkCentreY = [] (juce::Label& label)
    {
        juce::Image image (juce::Image::ARGB, label.getWidth(), label.getHeight(), true);
        {
            juce::Graphics g (image);
            label.paintEntireComponent (g, false);
        }

        double sum = 0.0, weight = 0.0;
        for (int y = 0; y < image.getHeight(); ++y)
            for (int x = 0; x < image.getWidth(); ++x)
            {
                const auto pixel = image.getPixelAt (x, y);
                const auto alpha = pixel.getFloatAlpha();
                sum += alpha * (y + 0.5);
                weight += alpha;
                if (pixel.getAlpha() == 255)
                {
                    EXPECT_EQ (pixel.getARGB(), 0xfff0ffffu);
                }
            }

        // Less than 10 pixels' worth of alpha means nothing was drawn, and the division below
        // would then mean nothing.
        EXPECT_GT (weight, 10.0) << "no text drawn";
        return sum / weight;
    };

    const auto decay = inkCentreY (child<juce::Label> ("Decay Label"));
    const auto mix = inkCentreY (child<juce::Label> ("Mix Label"));
    // The two ink centres may differ by one pixel, and both must lie within 3 pixels of the
    // 31-pixel label's middle, 15.5.
    EXPECT_NEAR (decay, mix, 1.0);
    EXPECT_NEAR (mix, 31 / 2.0, 3.0);
}

TEST_F (OmbriskEditorTest, SlidersHaveStyleTextBoxFocusOrderAndColours)
{
    for (auto* name : { "Mix Knob", "Decay Knob" })
    {
        SCOPED_TRACE (name);
        auto& slider = child<juce::Slider> (name);
        EXPECT_EQ (slider.getExplicitFocusOrder(), 1);
        EXPECT_EQ (slider.getSliderStyle(), juce::Slider::LinearHorizontal);
        EXPECT_EQ (slider.getTextBoxPosition(), juce::Slider::TextBoxRight);
        EXPECT_TRUE (slider.isTextBoxEditable());
        EXPECT_EQ (slider.getTextBoxWidth(), 80);
        EXPECT_EQ (slider.getTextBoxHeight(), 20);
        // The 80 by 20 box sits at the right end of the 348 by 31 slider: x = 348 - 80 = 268, y =
        // (31 - 20) / 2 = 5 in integers.
        EXPECT_EQ (textBoxOf (slider).getBounds(), juce::Rectangle<int> (268, 5, 80, 20));

        // The text box outline colour has alpha 0, so the outline is invisible although its RGB is
        // set.
        const struct
        {
            int id;
            juce::uint32 argb;
        } colours[] = {
            { juce::Slider::thumbColourId,               0xff808080u },
            { juce::Slider::trackColourId,               0xffff7f50u },
            { juce::Slider::rotarySliderFillColourId,    0xffff7f50u },
            { juce::Slider::rotarySliderOutlineColourId, 0xff808080u },
            { juce::Slider::textBoxHighlightColourId,    0xffff7f50u },
            { juce::Slider::textBoxOutlineColourId,      0x008e989bu },
        };
        for (const auto& colour : colours)
            EXPECT_EQ (slider.findColour (colour.id).getARGB(), colour.argb) << "colour id " << std::hex << colour.id;
    }
}

TEST_F (OmbriskEditorTest, PassthruButtonIsAnUnlitToggleAtFirst)
{
    auto& button = child<juce::TextButton> ("Bypass Button");
    EXPECT_EQ (button.getButtonText(), "PASSTHRU");
    EXPECT_TRUE (button.getClickingTogglesState());
    EXPECT_FALSE (button.getToggleState());
    // Unlit, the button colour is coral with alpha 0, so only the background shows; lit, the same
    // coral is opaque.
    EXPECT_EQ (button.findColour (juce::TextButton::buttonColourId).getARGB(), 0x00ff7f50u);
    EXPECT_EQ (button.findColour (juce::TextButton::buttonOnColourId).getARGB(), 0xffff7f50u);
}

TEST_F (OmbriskEditorTest, SlidersTakeRangeStepDefaultAndTextFromTheirParameters)
{
    // "decay" snaps to steps of 0.1 counted from 0.01, so JUCE holds its default 0.5 as 0.51.
    const struct
    {
        const char* name;
        double minimum, maximum, interval, value;
        const char* text;
    } sliders[] = {
        { "Mix Knob",   0.0,  1.0,  0.01, 0.5,  "0.50" },
        { "Decay Knob", 0.01, 60.0, 0.1,  0.51, "0.5" },
    };

    // The double-click return value must equal the default too, and the text shows two decimals
    // for mix and one for decay.
    for (const auto& expected : sliders)
    {
        SCOPED_TRACE (expected.name);
        auto& slider = child<juce::Slider> (expected.name);
        EXPECT_NEAR (slider.getMinimum(), expected.minimum, 1e-6);
        EXPECT_NEAR (slider.getMaximum(), expected.maximum, 1e-6);
        EXPECT_NEAR (slider.getInterval(), expected.interval, 1e-6);
        EXPECT_NEAR (slider.getValue(), expected.value, 1e-6);
        EXPECT_NEAR (slider.getDoubleClickReturnValue(), expected.value, 1e-6);
        EXPECT_EQ (textBoxOf (slider).getText(), expected.text);
    }
}

TEST_F (OmbriskEditorTest, HostChangesMoveTheWidgets)
{
    // Values are normalised: mix 0.25 stays 0.25 in its 0 to 1 range, decay 1.0 is its maximum of
    // 60, and bypass 1.0 is on. No messages are dispatched before the checks, so the widgets must
    // follow at once.
    parameter ("mix").setValueNotifyingHost (0.25f);
    parameter ("decay").setValueNotifyingHost (1.0f);
    parameter ("masterBypass").setValueNotifyingHost (1.0f);

    EXPECT_NEAR (child<juce::Slider> ("Mix Knob").getValue(), 0.25, 1e-6);
    EXPECT_EQ (textBoxOf (child<juce::Slider> ("Decay Knob")).getText(), "60.0");
    EXPECT_TRUE (child<juce::TextButton> ("Bypass Button").getToggleState());
}

TEST_F (OmbriskEditorTest, ClickingPassthruSwitchesTheNetworksToPassThroughAndBack)
{
    auto& button = child<juce::TextButton> ("Bypass Button");
    showInWindow();
    HostRecorder host;
    processor.addListener (&host);

    // Taken before any click, with the networks active, as the reference for the bypassed and
    // restored measurements.
    const float reverbTail = tailEnergyAfterImpulse();
    ASSERT_GT (reverbTail, 1e-3f);

    // Samples point (4, 12) of a snapshot limited to the button's bounds; isCoral allows hue
    // within 0.03 of coral, saturation above 0.6 and brightness above 0.9, which leaves room for
    // the look-and-feel's shading.
    const auto buttonPixel = [&] { return editor->createComponentSnapshot (button.getBounds()).getPixelAt (4, 12); };
    const auto isCoral = [] (juce::Colour c)
    {
        return std::abs (c.getHue() - juce::Colours::coral.getHue()) < 0.03f && c.getSaturation() > 0.6f && c.getBrightness() > 0.9f;
    };
    EXPECT_FALSE (isCoral (buttonPixel())) << buttonPixel().toDisplayString (true);

    // One click should set masterBypass to 1 and report exactly one gesture begin and one end,
    // both for that parameter.
    click (button, { 10, 12 });
    EXPECT_TRUE (button.getToggleState());
    EXPECT_EQ (parameter ("masterBypass").getValue(), 1.0f);
    ASSERT_FALSE (host.changes.empty());
    EXPECT_EQ (host.changes.back().index, parameter ("masterBypass").getParameterIndex());
    EXPECT_EQ (host.changes.back().value, 1.0f);
    const std::vector<int> bypassGesture { parameter ("masterBypass").getParameterIndex() };
    EXPECT_EQ (host.gestureBegins, bypassGesture);
    EXPECT_EQ (host.gestureEnds, bypassGesture);

    // Lit in coral; the look-and-feel deepens the saturation while the button has the focus.
    EXPECT_TRUE (isCoral (buttonPixel())) << buttonPixel().toDisplayString (true);

    // In pass-through the window must hold less than a millionth of the reverb's tail energy.
    EXPECT_LT (tailEnergyAfterImpulse(), reverbTail * 1e-6f);

    click (button, { 10, 12 });
    EXPECT_FALSE (button.getToggleState());
    EXPECT_EQ (parameter ("masterBypass").getValue(), 0.0f);
    EXPECT_EQ (host.changes.back().value, 0.0f);
    EXPECT_FALSE (isCoral (buttonPixel())) << buttonPixel().toDisplayString (true);
    // Switched back, the tail must return to within 0.1 % of the first reading, as every reading
    // starts from cleared networks.
    EXPECT_NEAR (tailEnergyAfterImpulse(), reverbTail, reverbTail * 1e-3f);

    // The recorder lives on the stack, so it must be detached before it goes out of scope.
    processor.removeListener (&host);
}

TEST_F (OmbriskEditorTest, DoubleClickReturnsASliderToItsDefault)
{
    const struct
    {
        const char* name;
        const char* parameterID;
        float movedValue, defaultValue;
    } sliders[] = {
        { "Mix Knob",   "mix",   0.8f,  0.5f },
        { "Decay Knob", "decay", 48.0f, 0.51f },
    };

    showInWindow();
    for (const auto& expected : sliders)
    {
        SCOPED_TRACE (expected.name);
        auto& slider = child<juce::Slider> (expected.name);
        // The x where the moved value sits along the slider, at the slider's mid-height, so a
        // single click jumps the thumb there.
        const juce::Point<int> spot ((int) std::lround (slider.getPositionOfValue (expected.movedValue)),
                                     slider.getHeight() / 2);

        click (slider, spot);
        // The loose tolerance of 1 absorbs pixel rounding and decay's steps; the next check makes
        // sure the value really left the default.
        EXPECT_NEAR (plainValue (expected.parameterID), expected.movedValue, 1.0f);
        EXPECT_GT (std::abs (plainValue (expected.parameterID) - expected.defaultValue), 0.2f);

        // A second click at the same spot follows within click's 20 ms spacing, so JUCE treats it
        // as a double click and restores the default: 0.5 for mix and 0.51 for decay.
        click (slider, spot);
        EXPECT_NEAR (slider.getValue(), expected.defaultValue, 1e-5);
        EXPECT_NEAR (plainValue (expected.parameterID), expected.defaultValue, 1e-5f);
    }
}

TEST_F (OmbriskEditorTest, TypedValueIsKeptInsideTheParameterRange)
{
    // Out-of-range input is clamped: 7 gives 1.00 for mix, and -1 gives decay's minimum 0.01,
    // shown as 0.0 at one decimal. 12.3 snaps to 12.31 because decay's steps of 0.1 start at 0.01
    // (0.01 + 123 x 0.1).
    const struct
    {
        const char* name;
        const char* parameterID;
        const char* typed;
        float value;
        const char* shown;
    } cases[] = {
        { "Mix Knob",   "mix",   "0.25", 0.25f, "0.25" },
        { "Mix Knob",   "mix",   "7",    1.0f,  "1.00" },
        { "Mix Knob",   "mix",   "-3",   0.0f,  "0.00" },
        { "Decay Knob", "decay", "99",   60.0f, "60.0" },
        { "Decay Knob", "decay", "-1",   0.01f, "0.0" },
        { "Decay Knob", "decay", "12.3", 12.31f, "12.3" },
    };

    showInWindow();
    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.name) + " <- " + c.typed);
        auto& box = textBoxOf (child<juce::Slider> (c.name));
        // The return key is posted as a message, so runPendingMessages has to run before the new
        // value can be read.
        box.showEditor();
        auto* textEditor = box.getCurrentTextEditor();
        ASSERT_NE (textEditor, nullptr);
        textEditor->setText (c.typed);
        textEditor->keyPressed (juce::KeyPress (juce::KeyPress::returnKey));
        runPendingMessages();

        EXPECT_NEAR (plainValue (c.parameterID), c.value, 1e-4f);
        EXPECT_NEAR (child<juce::Slider> (c.name).getValue(), c.value, 1e-4);
        EXPECT_EQ (box.getText(), c.shown);
    }
}

TEST_F (OmbriskEditorTest, BackgroundPictureIsOpaqueAndCoversTheWholeEditor)
{
    // An 8-bit RGB PNG: bit depth 8 and colour type 2 in its header chunk.
    ASSERT_GT (BinaryData::backgroundPngSize, 26);
    const auto* header = reinterpret_cast<const unsigned char*> (BinaryData::backgroundPng);
    EXPECT_EQ (juce::String::fromUTF8 (BinaryData::backgroundPng + 1, 3), "PNG");
    EXPECT_EQ (header[24], 8);
    EXPECT_EQ (header[25], 2);

    const auto picture = juce::ImageFileFormat::loadFrom (BinaryData::backgroundPng, (size_t) BinaryData::backgroundPngSize);
    ASSERT_TRUE (picture.isValid());
    EXPECT_EQ (picture.getWidth(), 928);
    EXPECT_EQ (picture.getHeight(), 928);
    // 928 square is twice the editor's size, and without alpha nothing beneath the picture can
    // show through.
    EXPECT_FALSE (picture.hasAlphaChannel());

    // What the editor itself paints, without its children, on a transparent canvas.
    juce::Image painted (juce::Image::ARGB, 464, 464, true);
    {
        juce::Graphics g (painted);
        // Calling paint directly draws only the editor's own background, without any children.
        editor->paint (g);
    }

    // Every pixel opaque, none left black, and each close to the picture's 2 x 2 block beneath it:
    // the picture is drawn at half size over the whole editor.
    int blackPixels = 0, translucentPixels = 0;
    double difference = 0.0;
    for (int y = 0; y < 464; ++y)
        for (int x = 0; x < 464; ++x)
        {
            const auto p = painted.getPixelAt (x, y);
            translucentPixels += p.getAlpha() != 255;
            // A pixel counts as black when all three colour bytes are zero, whatever its alpha.
            blackPixels += (p.getARGB() & 0xffffffu) == 0;

            // Pointers to Colour's channel getters let one loop treat red, green and blue alike.
            for (auto channel : { &juce::Colour::getRed, &juce::Colour::getGreen, &juce::Colour::getBlue })
            {
                int sum = 0;
                for (int dy = 0; dy < 2; ++dy)
                    for (int dx = 0; dx < 2; ++dx)
                        sum += (picture.getPixelAt (2 * x + dx, 2 * y + dy).*channel)();
                // Each painted pixel is compared with the mean of the 2 by 2 block it covers; for
                // example, pixel (10, 5) is compared with picture pixels x 20 to 21, y 10 to 11.
                difference += std::abs ((p.*channel)() - sum / 4.0);
            }
        }

    EXPECT_EQ (translucentPixels, 0);
    EXPECT_EQ (blackPixels, 0);
    // The mean absolute difference per channel must stay under 3 of 255.
    EXPECT_LT (difference / (464.0 * 464.0 * 3.0), 3.0);
}

// The finished window as the user sees it, saved for a look, with the colours that matter checked.
TEST_F (OmbriskEditorTest, RendersTheWindowWithGreyThumbsAndCoralTrackUpToTheMixThumb)
{
    const auto window = editor->createComponentSnapshot (editor->getLocalBounds());
    const auto folder = juce::File (OMBRISK_EDITOR_PICTURES_DIR);
    // The folder is created if needed, and any old picture is deleted, so a failed write leaves no
    // stale file behind.
    folder.createDirectory();
    const auto file = folder.getChildFile ("ombrisk-editor.png");
    file.deleteFile();
    {
        // The stream is scoped, so it is flushed and closed before the checks below.
        juce::FileOutputStream out (file);
        ASSERT_TRUE (out.openedOk());
        ASSERT_TRUE (juce::PNGImageFormat().writeImageToStream (window, out));
    }

    const auto thumbCentre = [&] (const char* name)
    {
        auto& slider = child<juce::Slider> (name);
        // The thumb centre in editor coordinates: the slider's x plus the position of its current
        // value, at the slider's vertical middle.
        return juce::Point<int> (slider.getX() + (int) slider.getPositionOfValue (slider.getValue()),
                                 slider.getBounds().getCentreY());
    };

    for (auto* name : { "Mix Knob", "Decay Knob" })
        EXPECT_TRUE (sameColour (window.getPixelAt (thumbCentre (name).x, thumbCentre (name).y), juce::Colours::grey, 8)) << name;

    // Mix sits half way: its track is coral up to the thumb and unlit after it.
    const auto mix = thumbCentre ("Mix Knob");
    const auto before = window.getPixelAt (mix.x - 30, mix.y);
    const auto after = window.getPixelAt (mix.x + 30, mix.y);
    EXPECT_TRUE (sameColour (before, juce::Colours::coral, 8)) << before.toDisplayString (true);
    // 30 pixels left of the mix thumb must be coral within 8 per channel; 30 pixels right must
    // differ from coral by more than 60 in some channel, so even a faintly lit track fails.
    EXPECT_FALSE (sameColour (after, juce::Colours::coral, 60)) << after.toDisplayString (true);
}
} // namespace

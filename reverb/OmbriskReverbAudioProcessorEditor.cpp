/*
 * Lays out and draws the plug-in window. The constructor creates and styles two captions, two
 * horizontal sliders and a toggle button, loads the background picture, binds the sliders and
 * button to the parameter tree, and sets the size last. resized places every child from fixed
 * proportions of the window, and paint stretches the picture over a black fill. The destructor
 * removes the attachments before the widgets they watch.
 */
#include "OmbriskReverbAudioProcessorEditor.h"
#include "OmbriskReverbAudioProcessor.h"
#include "DisplayErrors.h"
#include "ParameterIDs.h"

#include <BinaryData.h>

namespace
{
// The window is square, and every child's bounds are proportions of these sides.
constexpr int editorWidth = 464;
constexpr int editorHeight = 464;

constexpr float captionFontHeight = 14.0f;
constexpr int textBoxWidth = 80;
constexpr int textBoxHeight = 20;
// Both sliders get this same explicit focus order.
constexpr int sliderFocusOrder = 1;

// JUCE colours are ARGB, so the leading zero alpha byte makes each of these colours fully
// transparent.
const juce::Colour transparentWhite { 0x00ffffffu };
const juce::Colour transparentTextBoxOutline { 0x008e989bu };
const juce::Colour transparentCoral { 0x00ff7f50u };

// A child's bounds as proportions of the editor's width and height.
struct ProportionalBounds
{
    float x, y, width, height;
};

// At 464 by 464 these give 40, 311, 56 and 31 pixels; for example 0.0862 × 464 ≈ 39.997 rounds to
// 40.
constexpr ProportionalBounds decayLabelBounds   { 0.0862f, 0.6703f, 0.1207f, 0.0668f };
constexpr ProportionalBounds mixLabelBounds     { 0.0862f, 0.7565f, 0.1207f, 0.0668f };
constexpr ProportionalBounds mixKnobBounds      { 0.2241f, 0.7543f, 0.75f,   0.0668f };
// A width of 116 starting at x 174 leaves 174 pixels on each side, so the button is centred
// horizontally.
constexpr ProportionalBounds bypassButtonBounds { 0.375f,  0.9267f, 0.25f,   0.0517f };
constexpr ProportionalBounds decayKnobBounds    { 0.2241f, 0.6703f, 0.75f,   0.0668f };

void styleCaption (juce::Label& label)
{
    label.setFont (juce::Font ("Helvetica Neue", captionFontHeight, juce::Font::plain).withTypefaceStyle ("Bold"));
    label.setJustificationType (juce::Justification::centredLeft);
    // Captions cannot be edited by either a single or a double click.
    label.setEditable (false, false, false);
    label.setColour (juce::Label::textColourId, juce::Colours::azure);
    label.setColour (juce::TextEditor::textColourId, juce::Colours::black);
    label.setColour (juce::TextEditor::backgroundColourId, transparentWhite);
}

void styleSlider (juce::Slider& slider)
{
    slider.setExplicitFocusOrder (sliderFocusOrder);
    slider.setSliderStyle (juce::Slider::LinearHorizontal);
    slider.setTextBoxStyle (juce::Slider::TextBoxRight, false, textBoxWidth, textBoxHeight);
    slider.setColour (juce::Slider::thumbColourId, juce::Colours::grey);
    slider.setColour (juce::Slider::trackColourId, juce::Colours::coral);
    slider.setColour (juce::Slider::rotarySliderFillColourId, juce::Colours::coral);
    slider.setColour (juce::Slider::rotarySliderOutlineColourId, juce::Colours::grey);
    slider.setColour (juce::Slider::textBoxHighlightColourId, juce::Colours::coral);
    slider.setColour (juce::Slider::textBoxOutlineColourId, transparentTextBoxOutline);
}
} // namespace

OmbriskReverbAudioProcessorEditor::OmbriskReverbAudioProcessorEditor (OmbriskReverbAudioProcessor& owner,
                                                                      juce::AudioProcessorValueTreeState& tree)
    : juce::AudioProcessorEditor (owner),
      valueTreeState (tree)
{
    DisplayErrors::keepOnJuceDisplay();

    decayLabel = std::make_unique<juce::Label> ("Decay Label", juce::translate ("DECAY\n"));
    addAndMakeVisible (*decayLabel);
    styleCaption (*decayLabel);

    mixLabel = std::make_unique<juce::Label> ("Mix Label", juce::translate ("MIX"));
    addAndMakeVisible (*mixLabel);
    mixLabel->setTooltip (juce::translate ("Wet/Dry Mix"));
    styleCaption (*mixLabel);

    mixKnob = std::make_unique<juce::Slider> ("Mix Knob");
    addAndMakeVisible (*mixKnob);
    styleSlider (*mixKnob);

    bypassButton = std::make_unique<juce::TextButton> ("Bypass Button");
    addAndMakeVisible (*bypassButton);
    bypassButton->setButtonText (juce::translate ("PASSTHRU"));
    bypassButton->setColour (juce::TextButton::buttonColourId, transparentCoral);
    bypassButton->setColour (juce::TextButton::buttonOnColourId, juce::Colours::coral);

    decayKnob = std::make_unique<juce::Slider> ("Decay Knob");
    addAndMakeVisible (*decayKnob);
    styleSlider (*decayKnob);

    backgroundImage = juce::ImageCache::getFromMemory (BinaryData::backgroundPng, BinaryData::backgroundPngSize);

    // Each attachment takes its slider's range and value from the parameter, so it is made after
    // the slider exists and has been styled.
    mixAttachment = std::make_unique<SliderAttachment> (valueTreeState, ParameterIDs::mix, *mixKnob);
    bypassAttachment = std::make_unique<ButtonAttachment> (valueTreeState, ParameterIDs::masterBypass, *bypassButton);
    decayAttachment = std::make_unique<SliderAttachment> (valueTreeState, ParameterIDs::decay, *decayKnob);

    // setSize triggers resized, which dereferences every child, so it must come after all the
    // children exist.
    setSize (editorWidth, editorHeight);

    bypassButton->setClickingTogglesState (true);
}

OmbriskReverbAudioProcessorEditor::~OmbriskReverbAudioProcessorEditor()
{
    // The attachments watch the widgets, so they go first.
    mixAttachment.reset();
    decayAttachment.reset();
    bypassAttachment.reset();

    // Members are declared with the attachments first, so default destruction would remove the
    // widgets before the attachments; these explicit resets keep the required order.
    decayLabel.reset();
    mixLabel.reset();
    mixKnob.reset();
    bypassButton.reset();
    decayKnob.reset();
}

void OmbriskReverbAudioProcessorEditor::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colours::black);
    // The whole picture is scaled to the component's current bounds, and the black fill shows
    // through wherever the picture is transparent.
    g.drawImage (backgroundImage,
                 0, 0, proportionOfWidth (1.0f), proportionOfHeight (1.0f),
                 0, 0, backgroundImage.getWidth(), backgroundImage.getHeight(),
                 false);
}

void OmbriskReverbAudioProcessorEditor::resized()
{
    // proportionOfWidth and proportionOfHeight round to whole pixels, so the children follow the
    // window's current size.
    const auto place = [this] (juce::Component& child, const ProportionalBounds& bounds)
    {
        child.setBounds (proportionOfWidth (bounds.x), proportionOfHeight (bounds.y),
                         proportionOfWidth (bounds.width), proportionOfHeight (bounds.height));
    };

    place (*decayLabel, decayLabelBounds);
    place (*mixLabel, mixLabelBounds);
    place (*mixKnob, mixKnobBounds);
    place (*bypassButton, bypassButtonBounds);
    place (*decayKnob, decayKnobBounds);
}

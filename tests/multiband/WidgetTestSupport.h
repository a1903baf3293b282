#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <string>

// Helpers for the widget and editor tests: the framework's GUI side on the shared test display,
// painting components into images, reading pixels, saving pictures for a person to look at, and
// mouse events, built directly or delivered to a window through its peer.
namespace widgettest
{
    // Paints the component into a transparent image of its size, times paints in a row (a knob
    // settles its layout on its first paint); returns the last picture.
    juce::Image paint (juce::Component&, int times = 1);

    // Runs every message that is waiting: deferred notifications, timers that are due, X events.
    void pumpMessages();

    // Saves the picture as <build>/widget-pictures/<name>.png.
    void save (const juce::Image&, const juce::String& name);

    // Channel differences of at most tolerance count as the same colour.
    bool near (juce::Colour actual, juce::Colour expected, int tolerance = 2);
    std::string describe (juce::Colour);

    // A window on the desktop whose peer takes synthetic mouse presses, as the windowing system
    // would deliver them.
    class DesktopWindow
    {
    public:
        explicit DesktopWindow (juce::Component& content);
        ~DesktopWindow();

        void press (juce::Point<float> position);
        void release (juce::Point<float> position);
        void click (juce::Point<float> position);

    private:
        void send (juce::Point<float> position, juce::ModifierKeys buttons);

        juce::Component& content;
        juce::int64 time;
    };

    // A mouse event on component at position, built directly, with mods held, for a press that
    // went down at downPosition.
    juce::MouseEvent mouseEventFor (juce::Component&, juce::Point<float> position, juce::ModifierKeys mods,
                                    juce::Point<float> downPosition, int numberOfClicks = 1);

    // The same for a press where the event is, without modifiers.
    juce::MouseEvent mouseEventFor (juce::Component&, juce::Point<float> position, int numberOfClicks = 1);

    // A processor with a few parameters shaped like the plug-in's, for binding widgets with the
    // framework's attachments.
    class ParameterFixture : public juce::AudioProcessor
    {
    public:
        ParameterFixture();

        using juce::AudioProcessor::processBlock;

        const juce::String getName() const override { return "fixture"; }
        void prepareToPlay (double, int) override {}
        void releaseResources() override {}
        void processBlock (juce::AudioBuffer<float>&, juce::MidiBuffer&) override {}
        juce::AudioProcessorEditor* createEditor() override { return nullptr; }
        bool hasEditor() const override { return false; }
        bool acceptsMidi() const override { return false; }
        bool producesMidi() const override { return false; }
        double getTailLengthSeconds() const override { return 0.0; }
        int getNumPrograms() override { return 1; }
        int getCurrentProgram() override { return 0; }
        void setCurrentProgram (int) override {}
        const juce::String getProgramName (int) override { return {}; }
        void changeProgramName (int, const juce::String&) override {}
        void getStateInformation (juce::MemoryBlock&) override {}
        void setStateInformation (const void*, int) override {}

        juce::AudioProcessorValueTreeState apvts;
    };
}

/*
 * Registers the test program's display session and then JUCE's GUI side as global test
 * environments, and provides the helpers the widget tests share. These paint components into
 * images, compare and describe colours, and save pictures. They also build mouse events by hand or
 * feed them to a desktop window's peer, and supply a processor with four parameters. Every helper
 * that touches components relies on the GUI environment already being up.
 */
#include "WidgetTestSupport.h"
#include "X11SessionEnvironment.h"

#include <gtest/gtest.h>

#include <memory>

namespace juce
{
    // JUCE's own Linux message loop step (its plug-in client declares it the same way).
    bool dispatchNextMessageOnSystemQueue (bool returnIfNoPendingMessages);
}

namespace widgettest
{
    namespace
    {
        // The display is a desktop session for the whole test program, so that the windows open
        // as they would on a desktop and the test programs that share it cannot end each other.
        [[maybe_unused]] auto* const session = ::testing::AddGlobalTestEnvironment (new X11SessionEnvironment);

        // The framework's GUI side lives once for the whole test program, after the session: the
        // widgets' timers and peers need it, and it cannot be brought up again after shutting down.
        class GuiEnvironment : public ::testing::Environment
        {
        public:
            // Static objects in one file are built in order, so this environment registers after
            // the session and is set up after it and torn down before it.
            void SetUp() override { gui = std::make_unique<juce::ScopedJuceInitialiser_GUI>(); }
            void TearDown() override { gui.reset(); }

        private:
            std::unique_ptr<juce::ScopedJuceInitialiser_GUI> gui;
        };

        [[maybe_unused]] auto* const environment = ::testing::AddGlobalTestEnvironment (new GuiEnvironment);

        constexpr int clickSpacingMs = 1000; // far apart, so no two presses make a double-click

        // Four parameters with the IDs, ranges and defaults the widgets bind to; each carries
        // version 1 in its ParameterID.
        juce::AudioProcessorValueTreeState::ParameterLayout fixtureLayout()
        {
            juce::AudioProcessorValueTreeState::ParameterLayout layout;
            layout.add (std::make_unique<juce::AudioParameterFloat> (juce::ParameterID { "threshold1", 1 }, "Band 1 Threshold",
                                                                     juce::NormalisableRange<float> (-40.0f, 0.0f, 0.1f), -24.0f));
            layout.add (std::make_unique<juce::AudioParameterFloat> (juce::ParameterID { "ratio1", 1 }, "Band 1 Ratio",
                                                                     juce::NormalisableRange<float> (1.0f, 16.0f, 1.0f), 4.0f));
            // The 0.25 skew, as on the gallery's crossover knob, gives lower frequencies more of
            // the normalised range.
            layout.add (std::make_unique<juce::AudioParameterFloat> (juce::ParameterID { "crossoverFreqB", 1 }, "Crossover Frequency 1",
                                                                     juce::NormalisableRange<float> (20.0f, 15000.0f, 1.0f, 0.25f), 100.0f));
            layout.add (std::make_unique<juce::AudioParameterBool> (juce::ParameterID { "solo1", 1 }, "Band 1 Solo", false));
            return layout;
        }
    }

    void pumpMessages()
    {
        // Passing true makes the call return false instead of blocking once the queue is empty, so
        // the loop ends when nothing is left to run.
        while (juce::dispatchNextMessageOnSystemQueue (true))
        {
        }
    }

    juce::Image paint (juce::Component& component, int times)
    {
        juce::Image image;

        for (int i = 0; i < times; ++i)
        {
            // A fresh image cleared to transparent on every pass, so each paint starts from
            // nothing and only the last one is returned.
            image = juce::Image (juce::Image::ARGB, component.getWidth(), component.getHeight(), true);
            juce::Graphics g (image);
            // Passing true paints at full opacity whatever alpha the component has been given.
            component.paintEntireComponent (g, true);
        }

        return image;
    }

    void save (const juce::Image& image, const juce::String& name)
    {
        // WIDGET_PICTURE_DIR comes from the build; createDirectory does nothing when the folder
        // already exists.
        const juce::File folder (WIDGET_PICTURE_DIR);
        folder.createDirectory();

        auto file = folder.getChildFile (name + ".png");
        // FileOutputStream writes after any existing content, so the old file is deleted first to
        // keep the PNG whole.
        file.deleteFile();

        juce::FileOutputStream out (file);
        juce::PNGImageFormat().writeImageToStream (image, out);
    }

    bool near (juce::Colour actual, juce::Colour expected, int tolerance)
    {
        // Channels are widened to int before subtracting so the difference cannot wrap: with
        // tolerance 2, 100 against 103 gives 3 and fails.
        const auto close = [tolerance] (juce::uint8 a, juce::uint8 b) { return std::abs ((int) a - (int) b) <= tolerance; };
        return close (actual.getAlpha(), expected.getAlpha()) && close (actual.getRed(), expected.getRed())
            && close (actual.getGreen(), expected.getGreen()) && close (actual.getBlue(), expected.getBlue());
    }

    std::string describe (juce::Colour colour)
    {
        // Passing true includes the alpha channel in the text.
        return colour.toDisplayString (true).toStdString();
    }

    DesktopWindow::DesktopWindow (juce::Component& c)
        : content (c), time (juce::Time::currentTimeMillis())
    {
        // Putting the content on the desktop gives it the peer that send needs; without it getPeer
        // returns null.
        content.addToDesktop (0);
        content.setVisible (true);
    }

    DesktopWindow::~DesktopWindow()
    {
        content.removeFromDesktop();
    }

    void DesktopWindow::send (juce::Point<float> position, juce::ModifierKeys buttons)
    {
        content.getPeer()->handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse, position, buttons,
                                             juce::MouseInputSource::defaultPressure,
                                             juce::MouseInputSource::defaultOrientation, time);
    }

    void DesktopWindow::press (juce::Point<float> position)
    {
        // Each press moves the event clock a second ahead, and the release reuses that time.
        time += clickSpacingMs;
        send (position, juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier));
    }

    void DesktopWindow::release (juce::Point<float> position)
    {
        send (position, juce::ModifierKeys());
    }

    void DesktopWindow::click (juce::Point<float> position)
    {
        press (position);
        release (position);
    }

    juce::MouseEvent mouseEventFor (juce::Component& component, juce::Point<float> position, juce::ModifierKeys mods,
                                    juce::Point<float> downPosition, int numberOfClicks)
    {
        const auto now = juce::Time::getCurrentTime();
        // The component is both the event's target and its originator, and press and event share
        // one time stamp; the last argument says the mouse was not dragged.
        return { juce::Desktop::getInstance().getMainMouseSource(), position, mods,
                 juce::MouseInputSource::defaultPressure, juce::MouseInputSource::defaultOrientation,
                 juce::MouseInputSource::defaultRotation, juce::MouseInputSource::defaultTiltX,
                 juce::MouseInputSource::defaultTiltY, &component, &component, now, downPosition, now,
                 numberOfClicks, false };
    }

    juce::MouseEvent mouseEventFor (juce::Component& component, juce::Point<float> position, int numberOfClicks)
    {
        // No modifiers, and the press went down where the event is.
        return mouseEventFor (component, position, {}, position, numberOfClicks);
    }

    // The value tree belongs to this processor, has no undo manager, and holds the four fixture
    // parameters.
    ParameterFixture::ParameterFixture()
        : apvts (*this, nullptr, "fixture", fixtureLayout())
    {
    }
}

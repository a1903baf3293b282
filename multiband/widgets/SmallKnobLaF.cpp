/*
 * Paints the knob with a drop shadow, a six-lobed body turned to the value angle, an inner ring
 * and a white pointer. The ring is red for the knob named Gain and grey otherwise. The knob's name
 * is drawn as a caption below. Each paint also configures the slider: a value popup for every knob
 * but Cross, no text box, and image buffering. It records the drawn circle into SmallKnob for hit
 * testing. On a paint made before the slider has an image buffer, it also repaints the parent over
 * everything drawn.
 */
#include "SmallKnob.h"

#include <cmath>

namespace
{
    constexpr float pi = juce::MathConstants<float>::pi;

    // Six lobes, each a wedge that leaves a gap of 2 * lobeGap to its neighbours.
    constexpr int lobeCount = 6;
    constexpr float lobeGap = 0.15f;
    // Sixty degrees per lobe, so six steps make a full turn.
    constexpr float lobeStep = pi / 3.0f;
    constexpr float chordBarDepth = 10.0f;

    constexpr float ringInset = 4.0f;
    // The share of the component's width and height given to the knob and its caption.
    constexpr float knobAreaScale = 0.85f;
    constexpr int captionSpace = 12;

    const juce::Colour bodyTop { 0xffb0b0b0 };
    const juce::Colour bodyBottom { 0xff303030 };
    const juce::Colour pointerColour { 0xfffefefe };
    const juce::Colour captionColour { 0xffd3d3d3 };
    const juce::Colour bubbleColour { 0xff000000 };

    struct RingColours
    {
        juce::Colour fillEdge, fillMiddle, rimTop, rimBottom;
    };

    const RingColours greyRing { juce::Colour (0xff303030), juce::Colour (0xff202020),
                                 juce::Colour (0xff505050), juce::Colour (0xff101010) };
    const RingColours redRing { juce::Colour (0xff75312e), juce::Colour (0xff572522),
                                juce::Colour (0xffc5524d), juce::Colour (0xff3d1917) };

    // The knob square shrunk by 4 pixels on each side, clamped at zero size; both the ring and the
    // shadow shape use it.
    juce::Rectangle<float> innerCircle (juce::Rectangle<float> knob)
    {
        return { knob.getX() + ringInset, knob.getY() + ringInset,
                 juce::jmax (knob.getWidth() - 2.0f * ringInset, 0.0f),
                 juce::jmax (knob.getHeight() - 2.0f * ringInset, 0.0f) };
    }
}

SmallKnob::SmallKnobLaF::~SmallKnobLaF() = default;

void SmallKnob::SmallKnobLaF::drawBubble (juce::Graphics& g, juce::BubbleComponent&,
                                          const juce::Point<float>&, const juce::Rectangle<float>& body)
{
    g.setColour (bubbleColour);
    // Only the body is filled, and the tip point is ignored, so the bubble has no pointer.
    g.fillRoundedRectangle (body, 10.0f);
}

void SmallKnob::SmallKnobLaF::drawRotarySlider (juce::Graphics& g, int x, int, int width, int height,
                                                float sliderPos, float startAngle, float endAngle,
                                                juce::Slider& slider)
{
    const bool isCross = slider.getName() == crossName;
    // The Cross knob gets no popup. Other knobs show one while dragging and on hover, with a 2000
    // ms timeout.
    slider.setPopupDisplayEnabled (! isCross, ! isCross, nullptr, 2000);
    slider.setTextBoxStyle (juce::Slider::NoTextBox, true, 0, 0);

    const int w85 = (int) (knobAreaScale * (float) width);
    const int h85 = (int) (knobAreaScale * (float) height);
    // Take an 80 by 100 component: 85% gives 68 and 85, and 12 rows are kept for the caption. The
    // diameter is min(68, 73) = 68, and the knob sits at the top, starting at x 6.
    const auto diameter = (float) juce::jmin (w85, h85 - captionSpace);
    const auto radius = diameter / 2.0f;
    const auto left = (float) x + (float) width / 2.0f - radius;
    const juce::Rectangle<float> knob { left, 0.0f, diameter, diameter };
    // The caption box is twice the diameter wide, starts 0.37 diameters left of the component, and
    // sits 10 pixels below the knob.
    const juce::Rectangle<float> caption { -0.37f * diameter, diameter + 10.0f, 2.0f * diameter, 12.0f };
    // The angle maps linearly, so a sliderPos of 0.5 lands halfway between the start and end
    // angles.
    const auto angle = startAngle + sliderPos * (endAngle - startAngle);

    juce::Path shadowShape;
    shadowShape.addEllipse (innerCircle (knob));
    shadow.drawForPath (g, shadowShape);

    drawKnobBody (g, knob, angle);
    drawKnobRing (g, knob, slider.getName() == gainName);
    drawKnobPointer (g, knob, angle);

    g.setColour (captionColour);
    g.setFont (juce::Font (12.0f, juce::Font::plain));
    g.drawText (slider.getName(), caption, juce::Justification::centredTop, false);

    // Until the knob has an image buffer, its unclipped drawing lands straight on the window, and
    // the shadow and the caption reach past the knob's bounds, which the knob's own repaints do
    // not cover: the window redraws that neighbourhood once the knob draws into its buffer.
    const bool drewOntoParent = slider.getCachedComponentImage() == nullptr;

    slider.setBufferedToImage (true);

    if (auto* smallKnob = dynamic_cast<SmallKnob*> (&slider))
        smallKnob->hitCircle = { left + radius, radius, radius };

    if (auto* parent = slider.getParentComponent(); parent != nullptr && drewOntoParent)
    {
        // The shadow's bounds are moved by its offset and grown by its radius plus one pixel. They
        // are joined with the caption and knob boxes, then moved into the parent's coordinates.
        const auto shadowArea = (shadowShape.getBounds().getSmallestIntegerContainer() + shadow.offset)
                                    .expanded (shadow.radius + 1);
        const auto drawn = shadowArea.getUnion (caption.getSmallestIntegerContainer())
                                     .getUnion (knob.getSmallestIntegerContainer());
        parent->repaint (drawn + slider.getPosition());
    }
}

juce::Font SmallKnob::SmallKnobLaF::getSliderPopupFont (juce::Slider&)
{
    return juce::Font (14.0f, juce::Font::plain);
}

int SmallKnob::SmallKnobLaF::getSliderPopupPlacement (juce::Slider&)
{
    return juce::BubbleComponent::above;
}

void SmallKnob::SmallKnobLaF::drawKnobBody (juce::Graphics& g, juce::Rectangle<float> knob, float angle)
{
    const auto radius = knob.getWidth() / 2.0f;
    const auto centre = knob.getCentre();

    // The bar under the chord of the lobe that follows the first gap, reaching inward from it.
    const auto chordAngle = lobeStep + lobeGap;
    // The second lobe runs from lobeStep + lobeGap to 2 * lobeStep - lobeGap. Those angles sum to
    // pi, so its chord is vertical, and the bar spans from centre.y - r cos to centre.y + r cos at
    // the chord's x.
    const juce::Rectangle<float> chordBar { centre.x + radius * std::sin (chordAngle) - chordBarDepth,
                                            centre.y - radius * std::cos (chordAngle),
                                            chordBarDepth,
                                            2.0f * radius * std::cos (chordAngle) };

    juce::Path body;

    for (int lobe = 0; lobe < lobeCount; ++lobe)
    {
        // Each pass adds the first lobe's full wedge and the bar, then turns everything so far by
        // one step. After six passes the copies sit at six distinct positions, so every lobe has a
        // wedge and a chord bar.
        body.addPieSegment (knob, lobeGap, lobeStep - lobeGap, 0.0f);
        body.addRectangle (chordBar);
        body.applyTransform (juce::AffineTransform::rotation (lobeStep, centre.x, centre.y));
    }

    // Turning the finished body by the value angle makes the lobes rotate with the pointer.
    body.applyTransform (juce::AffineTransform::rotation (angle, centre.x, centre.y));

    // The knob's top is at 0, so this gradient runs from the knob's top to its bottom.
    g.setGradientFill (juce::ColourGradient (bodyTop, 0.0f, 0.0f, bodyBottom, 0.0f, knob.getHeight(), false));
    g.fillPath (body);
}

void SmallKnob::SmallKnobLaF::drawKnobRing (juce::Graphics& g, juce::Rectangle<float> knob, bool isGain)
{
    const auto circle = innerCircle (knob);
    // Only the knob named Gain gets the red ring.
    const auto& ring = isGain ? redRing : greyRing;

    // Drawn in the body's gradient, which is still the current fill.
    g.drawEllipse (circle, 4.0f);

    // The fill runs from the edge colour through the middle colour at halfway and back to the edge
    // colour.
    juce::ColourGradient fill (ring.fillEdge, 0.0f, 0.0f, ring.fillEdge, 0.0f, knob.getHeight(), false);
    fill.addColour (0.5, ring.fillMiddle);
    g.setGradientFill (fill);
    g.fillEllipse (circle);

    g.setGradientFill (juce::ColourGradient (ring.rimTop, 0.0f, 0.0f, ring.rimBottom, 0.0f, knob.getHeight(), false));
    g.drawEllipse (circle, 2.0f);
}

void SmallKnob::SmallKnobLaF::drawKnobPointer (juce::Graphics& g, juce::Rectangle<float> knob, float angle)
{
    const auto centre = knob.getCentre();

    juce::Path pointer;
    // The pointer is a 4-pixel-wide bar from y 4 down 0.8 of the radius. At angle 0 it reaches
    // from near the top edge toward the centre without touching it: for radius 34 it spans y 4 to
    // 31.2.
    pointer.addRectangle (centre.x - 2.0f, 4.0f, 4.0f, 0.8f * centre.y);
    pointer.applyTransform (juce::AffineTransform::rotation (angle, centre.x, centre.y));

    g.setColour (pointerColour);
    g.fillPath (pointer);
}

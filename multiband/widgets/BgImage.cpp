/*
 * Fills the whole component with one solid colour, cached in an image buffer.
 */
#include "BgImage.h"

BgImage::BgImage()
{
    setPaintingIsUnclipped (true);
    setBufferedToImage (true);
}

BgImage::~BgImage() = default;

void BgImage::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (0xff555555));
}

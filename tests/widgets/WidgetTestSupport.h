#pragma once
#include "tests/SavePicture.h"
#include "tests/TestSupport.h"
#include "tests/canvas/kit/CanvasTestSupport.h"
#include "tests/widgets/WidgetHarness.h"

#include <gtest/gtest.h>

// What the widget tests share besides the harness: pictures in both themes and pixel counts.
namespace widgettest
{
/** The canvas behind the widgets in the dark and the light theme. */
inline const juce::Colour canvasColour (0xFF0C0C0F), lightCanvasColour (0xFFF7F7F9);

/** C E G B from middle C. */
inline const juce::Array<int> cMajorSeventh { 60, 64, 67, 71 };

/** Paints once per theme and writes <name>-dark.png and <name>-light.png into the test output. */
inline void savePicturesInBothThemes (const juce::String& name, const std::function<juce::Image (bool light)>& paint)
{
    for (const bool light : { false, true })
        EXPECT_TRUE (testsupport::savePicture (paint (light), name + (light ? "-light.png" : "-dark.png"))) << name;
}

using Attributes = std::vector<std::pair<const char*, const char*>>;

/** A Widget element with these attributes, in order. */
inline juce::XmlElement widgetElement (const Attributes& attributes)
{
    juce::XmlElement element ("Widget");
    for (const auto& [name, value] : attributes)
        element.setAttribute (name, value);
    return element;
}

/** The element as one line of text, without the XML declaration. */
inline juce::String singleLine (const juce::XmlElement& element)
{
    return element.toString (juce::XmlElement::TextFormat().singleLine().withoutHeader());
}

/** A left press at a point of the component, as the mouse would send it. */
inline juce::MouseEvent clickAt (juce::Component& component, int x, int y)
{
    const auto now = juce::Time::getCurrentTime();
    const juce::Point<float> position ((float) x, (float) y);
    return { juce::Desktop::getInstance().getMainMouseSource(), position, {}, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f,
             &component, &component, now, position, now, 1, false };
}

/** How many pixels of the area satisfy the test. */
inline int countPixels (const juce::Image& image, juce::Rectangle<int> area, const std::function<bool (juce::Colour)>& test)
{
    int count = 0;
    area = area.getIntersection (image.getBounds());
    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
            count += test (image.getPixelAt (x, y)) ? 1 : 0;
    return count;
}

/** The largest difference of any channel (premultiplied) between two pictures of one size. */
inline int largestDifference (const juce::Image& a, const juce::Image& b)
{
    const juce::Image::BitmapData first (a, juce::Image::BitmapData::readOnly), second (b, juce::Image::BitmapData::readOnly);
    int largest = 0;
    for (int y = 0; y < a.getHeight(); ++y)
        for (int x = 0; x < a.getWidth(); ++x)
        {
            const auto p = *reinterpret_cast<const juce::PixelARGB*> (first.getPixelPointer (x, y));
            const auto q = *reinterpret_cast<const juce::PixelARGB*> (second.getPixelPointer (x, y));
            largest = juce::jmax (largest, std::abs (p.getRed() - q.getRed()), std::abs (p.getGreen() - q.getGreen()),
                                  juce::jmax (std::abs (p.getBlue() - q.getBlue()), std::abs (p.getAlpha() - q.getAlpha())));
        }
    return largest;
}

/** How many pixels of the area differ between two pictures of one size. */
inline int differingPixels (const juce::Image& a, const juce::Image& b, juce::Rectangle<int> area)
{
    int count = 0;
    area = area.getIntersection (a.getBounds()).getIntersection (b.getBounds());
    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
            count += a.getPixelAt (x, y) != b.getPixelAt (x, y) ? 1 : 0;
    return count;
}
} // namespace widgettest

#include "canvas/WidgetCanvas.h"
#include "canvas/layout/LayoutText.h"
#include "tests/fuzz/FuzzProcessor.h"
#include "widgets/WidgetFactory.h"

#include <cstdint>

// Hands arbitrary bytes to the layout reader as a layout file's text: the safety check and JUCE's
// parser, then a canvas of the factory's widgets reads the document, lays it out, writes it again
// and paints. Nothing may crash or overflow.

namespace
{
std::unique_ptr<WidgetCanvas> canvas;
juce::Image picture;
} // namespace

extern "C" int LLVMFuzzerInitialize (int*, char***)
{
    auto& processor = fuzzprocessor::start();
    fuzzprocessor::parts().cleanUp = []
    {
        canvas.reset();
        picture = {};
    };
    canvas = std::make_unique<WidgetCanvas> ([services = WidgetServices::of (processor, {})] (const juce::String& kind)
                                             { return createWidget (kind, services); });
    canvas->setBounds (0, 0, 320, 200);
    picture = juce::Image (juce::Image::ARGB, 320, 200, true, juce::SoftwareImageType());
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, std::size_t size)
{
    const auto root = parseLayoutText (reinterpret_cast<const char*> (data), size);
    if (root == nullptr)
        return 0;

    canvas->loadFromXml (*root, true);
    canvas->layoutFrames();
    const auto written = layoutText (*canvas->toXml (true));
    if (parseLayoutText (written) == nullptr)
        __builtin_trap();

    juce::Graphics g (picture);
    canvas->paintEntireComponent (g, false);
    return 0;
}

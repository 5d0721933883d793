#include "canvas/WidgetCanvas.h"
#include "canvas/WidgetKinds.h"
#include "tests/canvas/NamedWidget.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>

// Reads arbitrary bytes as up to 200 frames' cells (any floats the layout reader can give: huge
// values and infinities, but a number where the text was not one) and runs the arrange commands
// that sort or move every frame, then undoes them. Nothing may crash, overflow or read out of
// bounds.

namespace
{
std::unique_ptr<WidgetCanvas> canvas;
constexpr size_t bytesPerFrame = 4 * sizeof (float);
constexpr size_t maximumFrames = 200;

/** What the layout reader makes of a value: a text that is not a number reads as the default. */
float asRead (float value, float fallback)
{
    return std::isnan (value) ? fallback : value;
}
} // namespace

extern "C" int LLVMFuzzerInitialize (int*, char***)
{
    juce::initialiseJuce_GUI();
    canvas = std::make_unique<WidgetCanvas> ([] (const juce::String& kind) -> std::unique_ptr<VizWidget>
                                             {
                                                 const auto* info = findWidgetKind (kind);
                                                 return info != nullptr ? std::make_unique<NamedWidget> (info->displayName) : nullptr;
                                             });
    canvas->setBounds (0, 0, 320, 200);
    canvas->setEditMode (true);

    // Widgets start timers, which make JUCE's list of objects deleted at shutdown; made now, that
    // list outlives the clean-up below, which runs before it goes at exit.
    canvas->addWidget ("keyBadge", 0.0f, 0.0f, 2.0f, 1.0f, {});
    canvas->clear();
    std::atexit ([]
    {
        canvas.reset();
        juce::shutdownJuce_GUI();
    });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, std::size_t size)
{
    canvas->clear();
    const auto& kinds = widgetKinds();
    const auto count = std::min (size / bytesPerFrame, maximumFrames);
    for (size_t i = 0; i < count; ++i)
    {
        float cells[4];
        std::memcpy (cells, data + i * bytesPerFrame, sizeof (cells));
        canvas->addWidget (kinds[i % kinds.size()].id, asRead (cells[0], 0.0f), asRead (cells[1], 0.0f),
                           asRead (cells[2], 2.0f), asRead (cells[3], 1.0f), {});
    }

    canvas->tidyUp();
    canvas->distribute (0);
    canvas->distribute (1);
    canvas->selectAll();
    canvas->alignSelection (1);
    canvas->reorderFrame (canvas->getFrames().getFirst(), 0);
    for (int i = 0; i < 5; ++i)
        canvas->undo();
    return 0;
}

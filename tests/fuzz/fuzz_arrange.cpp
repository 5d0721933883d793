#include "canvas/WidgetCanvas.h"
#include "canvas/WidgetKinds.h"
#include "widgets/PlaceholderWidget.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>

// Reads arbitrary bytes as up to 200 frames' cells (any floats: not numbers, infinities, huge
// values) and runs the arrange commands that sort or move every frame, then undoes them. Nothing
// may crash, overflow or read out of bounds.

namespace
{
std::unique_ptr<WidgetCanvas> canvas;
constexpr size_t bytesPerFrame = 4 * sizeof (float);
constexpr size_t maximumFrames = 200;
} // namespace

extern "C" int LLVMFuzzerInitialize (int*, char***)
{
    juce::initialiseJuce_GUI();
    canvas = std::make_unique<WidgetCanvas> ([] (const juce::String& kind) -> std::unique_ptr<VizWidget>
                                             {
                                                 const auto* info = findWidgetKind (kind);
                                                 return info != nullptr ? std::make_unique<PlaceholderWidget> (info->displayName) : nullptr;
                                             });
    canvas->setBounds (0, 0, 320, 200);
    canvas->setEditMode (true);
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
        canvas->addWidget (kinds[i % kinds.size()].id, cells[0], cells[1], cells[2], cells[3], {});
    }

    canvas->tidyUp();
    canvas->distribute (0);
    canvas->distribute (1);
    canvas->selectAll();
    canvas->alignSelection (1);
    canvas->reorderSelection (0);
    for (int i = 0; i < 4; ++i)
        canvas->undo();
    return 0;
}

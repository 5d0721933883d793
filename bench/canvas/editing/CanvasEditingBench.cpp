#include "bench/BenchSupport.h"
#include "canvas/WidgetCanvas.h"
#include "canvas/WidgetKinds.h"
#include "canvas/kit/Theme.h"
#include "tests/canvas/NamedWidget.h"

#include <benchmark/benchmark.h>

// What editing costs on a full stage layout (20 frames filling a 20 x 12 grid at 1920 x 1080):
// one drag of a frame with grid snap off, from the press through 30 steps of live snapping to the
// release with its layout, save and undo entry; and one edit-mode paint with three frames
// selected, as each drag step repaints the canvas.
namespace
{
struct EditingBench
{
    EditingBench()
    {
        applyTheme (0, juce::Colour (0xFFFF5B5B));
        juce::XmlElement layout ("SonolumeLayout");
        layout.setAttribute ("cols", 20);
        layout.setAttribute ("rows", 12);
        const auto& kinds = widgetKinds();
        for (int i = 0; i < 20; ++i)
        {
            auto* widget = layout.createNewChildElement ("Widget");
            widget->setAttribute ("type", kinds[(size_t) i % kinds.size()].id);
            widget->setAttribute ("gx", (i % 5) * 4);
            widget->setAttribute ("gy", (i / 5) * 3);
            widget->setAttribute ("gw", 4);
            widget->setAttribute ("gh", 3);
        }
        canvas.setBounds (0, 0, 1920, 1080);
        canvas.loadFromXml (layout, false);
        canvas.setGutter (6);
        canvas.setEditMode (true);
        canvas.setSnapEnabled (false);
    }

    static juce::MouseEvent mouseAt (WidgetFrame& frame, juce::Point<int> inCanvas, juce::Point<int> pressInCanvas, bool dragged)
    {
        const auto now = juce::Time::getCurrentTime();
        return { juce::Desktop::getInstance().getMainMouseSource(), (inCanvas - frame.getPosition()).toFloat(),
                 juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier), 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, &frame, &frame,
                 now, (pressInCanvas - frame.getPosition()).toFloat(), now, 1, dragged };
    }

    /** Press at the frame's centre, drag in 30 steps by the offset, release. */
    void gesture (WidgetFrame& frame, juce::Point<int> offset)
    {
        const auto pressAt = frame.getBounds().getCentre();
        frame.mouseDown (mouseAt (frame, pressAt, pressAt, false));
        for (int step = 1; step <= 30; ++step)
            frame.mouseDrag (mouseAt (frame, pressAt + offset * step / 30, pressAt, true));
        frame.mouseUp (mouseAt (frame, pressAt + offset, pressAt, true));
    }

    const benchsupport::TemporaryHome home;
    const juce::ScopedJuceInitialiser_GUI juce;
    WidgetCanvas canvas { [] (const juce::String& kind) -> std::unique_ptr<VizWidget>
                          {
                              return std::make_unique<NamedWidget> (findWidgetKind (kind)->displayName);
                          } };
};

void BM_DragGestureWithSnapOff (benchmark::State& state)
{
    EditingBench bench;
    auto& frame = *bench.canvas.getFrames()[7];
    // there and back, so that every gesture starts from the same place
    int direction = 1;
    for (auto _ : state)
    {
        bench.gesture (frame, juce::Point<int> (130, 70) * direction);
        direction = -direction;
    }
}

void BM_PaintInEditModeWithThreeSelected (benchmark::State& state)
{
    EditingBench bench;
    bench.canvas.selectOnly (bench.canvas.getFrames()[2]);
    bench.canvas.toggleSelection (bench.canvas.getFrames()[8]);
    bench.canvas.toggleSelection (bench.canvas.getFrames()[15]);
    juce::Image image (juce::Image::ARGB, 1920, 1080, true, juce::SoftwareImageType());
    juce::Graphics g (image);
    for (auto _ : state)
        bench.canvas.paintEntireComponent (g, false);
}
} // namespace

BENCHMARK (BM_DragGestureWithSnapOff)->Unit (benchmark::kMillisecond);
BENCHMARK (BM_PaintInEditModeWithThreeSelected)->Unit (benchmark::kMillisecond);

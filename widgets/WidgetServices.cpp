#include "widgets/WidgetServices.h"
#include "processor/Processor.h"

WidgetServices WidgetServices::of (AudioPluginAudioProcessor& processor, std::function<void()> repaintCanvas)
{
    return {
        processor.noteTracker.keyboardState,
        processor.metronome,
        processor.routing.scopeBuffer,
        [&processor] { return processor.noteTracker.sustainEnabled.load(); },
        [&processor, repaint = std::move (repaintCanvas)] (bool on)
        {
            processor.noteTracker.sustainEnabled = on;
            if (repaint)
                repaint();
        },
        [&processor] (int note) { return processor.getNoteVelocity (note); },
    };
}

/*
 * Bundles references to the processor's objects with functions that reach its settings when
 * called.
 */
#include "widgets/WidgetServices.h"
#include "processor/Processor.h"

WidgetServices WidgetServices::of (AudioPluginAudioProcessor& processor, std::function<void()> repaintCanvas)
{
    return {
        processor.keyboardState,
        processor.metronome,
        processor.scopeBuffer,
        [&processor] { return processor.sustainEnabled.load(); },
        [&processor, repaint = std::move (repaintCanvas)] (bool on)
        {
            // The setting is stored before the repaint, so the canvas is redrawn with the new
            // state. An empty repaintCanvas is skipped.
            processor.sustainEnabled = on;
            if (repaint)
                repaint();
        },
        [&processor] (int note) { return processor.getNoteVelocity (note); },
    };
}

#include "tests/widgets/AudioPictures.h"
#include "widgets/waveform/WaveformWidget.h"

#include <gtest/gtest.h>

using namespace widgettest;

namespace
{
std::function<void (VizWidget&)> setUp (int colourMode, int secondSource, float speed)
{
    return [=] (VizWidget& widget)
    {
        auto& waveform = dynamic_cast<WaveformWidget&> (widget);
        waveform.setColourMode (colourMode);
        waveform.setSecondSource (secondSource);
        waveform.setSpeed (speed);
    };
}

// More than the default width of columns, of a chord that swells twice a second, so that the
// history shows its shape.
constexpr int ticksToFill = 800;
constexpr double swellHz = 2.0;
} // namespace

TEST (WaveformPictures, TwoMultibandLanesOneMappedLaneAndTheAccent)
{
    saveAudioPictures ("waveform", "waveform-two-lanes-multiband", ticksToFill, setUp (WaveformWidget::multibandColumns, WaveformWidget::rightSource, 1.0f), swellHz);
    saveAudioPictures ("waveform", "waveform-viridis", ticksToFill, setUp (3, WaveformWidget::noSource, 1.0f), swellHz);
    saveAudioPictures ("waveform", "waveform-accent-fast", ticksToFill, setUp (WaveformWidget::accentColumns, WaveformWidget::noSource, 2.0f), swellHz);
}

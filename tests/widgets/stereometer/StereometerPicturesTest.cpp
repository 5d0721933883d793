/*
 * Renders the stereometer in four set-ups and saves pictures of each, one set-up per mode, with
 * dots, lines and several colourings between them; the test body states no expectation of its own.
 */
#include "tests/widgets/AudioPictures.h"
#include "widgets/stereometer/StereometerWidget.h"

#include <gtest/gtest.h>

using namespace widgettest;

namespace
{
// Captures by value, as the returned function runs after these parameters are gone. The reference
// cast throws if the widget is no stereometer.
std::function<void (VizWidget&)> setUp (int mode, int style, int dotMode, bool unipolar = false)
{
    return [=] (VizWidget& widget)
    {
        auto& meter = dynamic_cast<StereometerWidget&> (widget);
        meter.setMode (mode);
        meter.setStyle (style);
        meter.setDotMode (dotMode);
        meter.setUnipolar (unipolar);
    };
}
} // namespace

TEST (StereometerPictures, ScaledLinearLissajousAndCorrelation)
{
    using S = StereometerWidget;
    saveAudioPictures ("stereometer", "stereometer-scaled-multiband-dots", 30, setUp (S::scaledMode, S::dotStyle, S::multibandDots));
    saveAudioPictures ("stereometer", "stereometer-linear-unipolar-magma", 30, setUp (S::linearMode, S::dotStyle, 2, true));
    saveAudioPictures ("stereometer", "stereometer-lissajous-rgb-lines", 30, setUp (S::lissajousMode, S::lineStyle, S::rgbDots));
    saveAudioPictures ("stereometer", "stereometer-correlation", 30, setUp (S::correlationMode, S::dotStyle, S::staticDots));
}

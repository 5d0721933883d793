/*
 * Saves pictures of the VU meter with its default settings, on a colour map, and with a single
 * channel on another map.
 */
#include "tests/widgets/AudioPictures.h"
#include "widgets/vuMeter/VuMeterWidget.h"

#include <gtest/gtest.h>

using namespace widgettest;

TEST (VuMeterPictures, StereoInTheAccentAndOnAMap)
{
    // The empty set-up leaves the defaults: stereo in the accent.
    saveAudioPictures ("vuMeter", "vuMeter-stereo-accent", 40, [] (VizWidget&) {});
    saveAudioPictures ("vuMeter", "vuMeter-stereo-magma", 40, [] (VizWidget& widget) { dynamic_cast<VuMeterWidget&> (widget).setColourMap (1); });
    saveAudioPictures ("vuMeter", "vuMeter-mid-viridis", 40, [] (VizWidget& widget)
    {
        auto& meter = dynamic_cast<VuMeterWidget&> (widget);
        meter.setChannel (VuMeterWidget::midChannel);
        meter.setColourMap (2);
    });
}

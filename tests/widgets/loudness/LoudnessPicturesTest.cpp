/*
 * Draws the loudness widget in modes 1 and 2 to one picture set each; the lambda's reference cast
 * throws if another widget arrives.
 */
#include "tests/widgets/AudioPictures.h"
#include "widgets/loudness/LoudnessWidget.h"

#include <gtest/gtest.h>

using namespace widgettest;

TEST (LoudnessPictures, ShortTermLoudnessAndFastRms)
{
    saveAudioPictures ("loudness", "loudness-lufs-s", 200, [] (VizWidget& widget) { dynamic_cast<LoudnessWidget&> (widget).setMode (1); });
    saveAudioPictures ("loudness", "loudness-rms-fast", 200, [] (VizWidget& widget) { dynamic_cast<LoudnessWidget&> (widget).setMode (2); });
}

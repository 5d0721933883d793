#include "tests/widgets/WidgetTestSupport.h"
#include "widgets/musicStaff/MusicStaffWidget.h"

#include <gtest/gtest.h>

using namespace widgettest;

// The staff as a person sees it: C major seventh on the grand staff in D major, in both music fonts.

namespace
{
juce::Image paintStaff (bool light, const juce::String& font, bool withNotes)
{
    WidgetHarness harness ("musicStaff", { .light = light, .keyIndex = 2 });
    harness.setSize (550, 323);
    harness.as<MusicStaffWidget>().setStaffFont (font);
    if (withNotes)
        harness.notes ({ 60, 64, 67, 71 }, { 60, 64, 67, 71 });
    return harness.paint (light ? lightCanvasColour : canvasColour);
}
} // namespace

TEST (MusicStaffPictures, CMajorSeventhOnTheGrandStaffInDMajor)
{
    for (const auto* font : { "Bravura", "Petaluma" })
    {
        const auto name = "musicStaff-cmaj7-dmajor-" + juce::String (font).toLowerCase();
        savePicturesInBothThemes (name, [font] (bool light) { return paintStaff (light, font, true); });

        const auto silent = paintStaff (false, font, false), played = paintStaff (false, font, true);
        EXPECT_GT (differingPixels (silent, played, silent.getBounds()), 300) << font << ": the notes show";
    }

    // the two fonts draw differently
    EXPECT_GT (differingPixels (paintStaff (false, "Bravura", true), paintStaff (false, "Petaluma", true), { 0, 0, 550, 323 }), 300);
}

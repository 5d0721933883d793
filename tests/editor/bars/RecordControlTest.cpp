/*
 * Checks the record control on its own: which callback a release calls, what the tag says, how
 * wide the control wants to be and how its body is painted. Format, recording state and elapsed
 * seconds are set directly through its setters, as no recorder is involved. The recording state
 * decides most results, since it swaps the format tag for the time and tints the body. Both
 * callbacks append to one string, so a test sees which of them ran, and also if neither or both
 * did.
 */
#include "canvas/kit/look/EmbeddedFonts.h"
#include "editor/bars/RecordControl.h"
#include "tests/canvas/kit/CanvasTestSupport.h"

#include <gtest/gtest.h>

namespace
{
class RecordControlTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        canvastest::resetLook();
        ensureEmbeddedFontsLoaded();
        control.onClick = [this] { calls += "record "; };
        control.onFormatClick = [this] { calls += "format "; };
    }

    // Sends a release without a press before it, so the position of the release alone decides. The
    // string is cleared first and holds only this release's calls; the result is empty if there
    // were none.
    juce::String releaseAt (int x, int y)
    {
        calls.clear();
        control.mouseUp (canvastest::mouseUpAt (control, (float) x, (float) y));
        return calls.trim();
    }

    RecordControl control;
    juce::String calls;
};
} // namespace

TEST_F (RecordControlTest, TheRightHand26PixelsPickTheFormat)
{
    control.setSize (160, 28);
    struct Row { int width, x, y; const char* called; };
    // At 160 wide the format part starts at 160 - 26 = 134, so 133 still records. Points just
    // outside any edge call nothing. At 26 wide or less the format part takes the whole control,
    // while at 27 a single column, x = 0, is left for recording.
    const Row rows[] {
        { 160, 134, 14, "format" }, { 160, 159, 0, "format" }, { 160, 133, 14, "record" }, { 160, 0, 27, "record" },
        { 160, 160, 14, "" }, { 160, -1, 14, "" }, { 160, 50, 28, "" }, { 160, 50, -1, "" },
        { 20, 0, 10, "format" }, { 26, 0, 10, "format" }, { 27, 0, 10, "record" },
    };
    for (const auto& row : rows)
    {
        control.setSize (row.width, 28);
        EXPECT_EQ (releaseAt (row.x, row.y), row.called) << row.width << " wide at " << row.x << ", " << row.y;
    }

    // Calling an empty std::function throws, so the control has to test each callback first. The
    // two releases below hit the record part and the format part in turn.
    control.onClick = {};
    control.onFormatClick = {};
    control.setSize (160, 28);
    EXPECT_EQ (releaseAt (10, 10), "") << "unset callbacks are skipped";
    EXPECT_EQ (releaseAt (150, 10), "");
}

TEST_F (RecordControlTest, TheTagShowsTheFormatWhileIdleAndTheTimeWhileRecording)
{
    struct Row { int format; const char* tag; };
    // Values out of range go to the nearest end: 5 reads as 2 and -1 as 0.
    for (const auto& row : { Row { 0, "AUDIO" }, Row { 1, "VIDEO" }, Row { 2, "MIDI" }, Row { 5, "MIDI" }, Row { -1, "AUDIO" } })
    {
        control.setFormat (row.format);
        EXPECT_EQ (control.getTagText(), row.tag) << row.format;
    }

    control.setElapsedSeconds (75);
    EXPECT_EQ (control.getElapsedSeconds(), 0) << "ignored while idle";

    control.setRecording (true);
    struct Time { int seconds; const char* tag; };
    // Minutes do not roll over into hours: 6000 / 60 gives 100, and the tag grows to three digits.
    for (const auto& row : { Time { 0, "00:00" }, Time { 75, "01:15" }, Time { 3599, "59:59" }, Time { 6000, "100:00" } })
    {
        control.setElapsedSeconds (row.seconds);
        EXPECT_EQ (control.getTagText(), row.tag) << row.seconds;
    }
}

TEST_F (RecordControlTest, ItsIdealWidthFollowsLabelAndTag)
{
    const auto idle = control.getIdealWidth();
    control.setFormat (2);
    const auto midi = control.getIdealWidth();
    EXPECT_LT (midi, idle) << "MIDI is shorter than AUDIO";

    control.setRecording (true);
    control.setElapsedSeconds (6000);
    EXPECT_NE (control.getIdealWidth(), midi) << "Stop and the time replace Record and the format";
    EXPECT_GT (idle, 85);
}

TEST_F (RecordControlTest, RecordingTintsTheBodyWithTheAccent)
{
    control.setSize (160, 28);
    // Painted over the bar's own background, because the recording tint is translucent and its
    // final colour depends on what lies beneath.
    const auto idle = canvastest::paintComponent (control, theme().barBackground);
    EXPECT_TRUE (canvastest::coloursNear (idle.getPixelAt (100, 4), theme().fieldBackground, 2));
    EXPECT_TRUE (canvastest::coloursNear (idle.getPixelAt (15, 14), theme().accent, 2)) << "the record dot";

    control.setRecording (true);
    const auto recording = canvastest::paintComponent (control, theme().barBackground);
    // Alpha 0x24 is 36 of 255, so about 14 percent accent over the bar's background.
    const auto tint = theme().barBackground.overlaidWith (theme().accent.withAlpha ((juce::uint8) 0x24));
    EXPECT_TRUE (canvastest::coloursNear (recording.getPixelAt (100, 4), tint, 3));
}

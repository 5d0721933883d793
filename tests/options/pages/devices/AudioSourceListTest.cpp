/*
 * Checks the list of audio sources from its layout arithmetic up to clicks and painted pixels. The
 * fixture puts an AudioSourceListModel into a real juce::ListBox and records what the model
 * reports. A release on a row's component goes to the model, which edits its own copy of the row
 * and then reports the source with its new value, so the tests look at both the report and the
 * row. Handing over new rows replaces those edits.
 */
#include "options/OptionsStyle.h"
#include "options/pages/devices/AudioSourceListModel.h"
#include "options/pages/devices/SourceRowComponent.h"
#include "tests/options/OptionsTestSupport.h"

using namespace optionstest;

namespace
{
using Rect = juce::Rectangle<int>;

/** The three rows the editor hands over: app audio, desktop audio and the input, which alone
    has the "M" button. */
std::vector<AudioSourceRow> editorRows()
{
    // The rows differ on purpose: only the desktop row starts off, only the microphone has a gain
    // other than 1.0 among the rows that are on, and the desktop row alone goes to track 2 (mask
    // 2).
    return { { "App audio (synth)", 0, true, true, 1.0f, 1, false, false, false },
             { "Desktop audio", 1, false, true, 0.8f, 2, false, false, false },
             { "Microphone / audio input", 2, true, true, 1.2f, 1, false, true, true } };
}

/** The model in a list of three 500 px rows, with every report recorded. */
class AudioSourceListTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        resetLook();
        model.listBox = &list;
        list.setModel (&model);
        list.setRowHeight (34);
        // High enough for all three rows at once. A ListBox has components only for the rows in
        // view, and rowComponent() needs one for each.
        list.setBounds (0, 0, 500, 3 * 34 + 2);
        list.setVisible (true); // a hidden list leaves its rows as they are
        model.onToggle = [this] (int source, bool on) { toggles.emplace_back (source, on); };
        model.onGain = [this] (int source, float gain) { gains.emplace_back (source, gain); };
        model.onTracks = [this] (int source, juce::uint32 mask) { tracks.emplace_back (source, mask); };
        model.onMono = [this] (int source, bool mono) { monos.emplace_back (source, mono); };
        model.setRows (editorRows());
    }

    // The model is declared after the list and so destroyed before it; the list has to let go of
    // it first.
    void TearDown() override { list.setModel (nullptr); }

    SourceRowComponent& rowComponent (int row)
    {
        auto* component = dynamic_cast<SourceRowComponent*> (list.getComponentForRowNumber (row));
        EXPECT_NE (component, nullptr) << "row " << row;
        return *component;
    }

    /** A click (press and release in place) at the point of the row's component. */
    void clickRow (int row, juce::Point<int> point, bool dragged = false)
    {
        auto& component = rowComponent (row);
        // Only the release is sent, as the row acts on mouseUp. The dragged flag marks it as the
        // end of a drag, which the row must ignore.
        component.mouseUp (releaseAt (component, point.toFloat(), dragged));
    }

    juce::ListBox list;
    AudioSourceListModel model;
    std::vector<std::pair<int, bool>> toggles, monos;
    std::vector<std::pair<int, float>> gains;
    std::vector<std::pair<int, juce::uint32>> tracks;
};
} // namespace

TEST (SourceRowLayoutTest, TheGainSliderWidensWithTheRowBetween60And130)
{
    struct Row { int width, slider; };
    // Between the limits the slider takes the row's width less 276: 350 gives 74, 336 just reaches
    // 60 and 406 just reaches 130.
    for (const auto& row : { Row { 300, 60 }, Row { 500, 130 }, Row { 200, 60 }, Row { 336, 60 }, Row { 350, 74 }, Row { 406, 130 },
                             Row { 900, 130 } })
    {
        SCOPED_TRACE ("row " + juce::String (row.width) + " px wide");
        const auto layout = sourceRowLayout (row.width, 34);
        EXPECT_EQ (layout.slider.getWidth(), row.slider);
        EXPECT_EQ (layout.slider.getRight(), row.width - 6);
    }
}

TEST (SourceRowLayoutTest, PiecesGoFromTheRightThenFromTheLeft)
{
    // Worked from the right: the slider ends at 494 and starts at 364, the track buttons end at
    // 354 and start at 269, "M" ends at 259 and starts at 240. The name gets what lies between 34,
    // 8 px after the check box, and 230, 10 px before "M".
    const auto layout = sourceRowLayout (500, 34);
    EXPECT_EQ (layout.slider, Rect (364, 8, 130, 18));
    EXPECT_EQ (layout.tracks[0], Rect (269, 8, 19, 19));
    EXPECT_EQ (layout.tracks[3], Rect (335, 8, 19, 19)) << "85 px ending 10 px before the slider";
    EXPECT_EQ (layout.mono, Rect (240, 8, 19, 19));
    EXPECT_EQ (layout.checkBox, Rect (6, 7, 20, 20));
    EXPECT_EQ (layout.name, Rect (34, 2, 196, 30));

    // At 150 px the slider keeps its 60 px and the track buttons would start left of the row, so
    // the pieces are held at the 6 px margin instead of getting negative positions.
    const auto narrow = sourceRowLayout (150, 34);
    EXPECT_TRUE (narrow.name.isEmpty()) << "a piece that does not fit gets what is left";
    EXPECT_GE (narrow.mono.getX(), 6);
}

TEST_F (AudioSourceListTest, TrackButtonsFlipTheirBitAndDoNothingWhileATakeRuns)
{
    // tracks[1] stands for bit 1: the mask goes from 1 to 3 and back to 1.
    const auto button2 = rowComponent (0).getLayout().tracks[1].getCentre();
    clickRow (0, button2);
    clickRow (0, button2);
    EXPECT_EQ (tracks, (std::vector<std::pair<int, juce::uint32>> { { 0, 3u }, { 0, 1u } }));
    EXPECT_EQ (rowComponent (0).getRow().trackMask, 1u) << "the row shows the edited record";

    auto rows = editorRows();
    for (auto& row : rows)
        row.locked = true; // a WAV or video take runs
    model.setRows (rows);
    clickRow (0, button2);
    // Still the two reports from before the lock; the click on the locked row added none.
    EXPECT_EQ (tracks.size(), 2u);
    EXPECT_TRUE (toggles.empty()) << "a click on a track button never toggles the row";
    EXPECT_EQ (model.getRows()[0].trackMask, 1u);
}

TEST_F (AudioSourceListTest, AClickOnAnOffRowsNameSwitchesItOn)
{
    ASSERT_FALSE (rowComponent (1).getGainSlider().isEnabled()) << "an off row's slider";
    clickRow (1, rowComponent (1).getLayout().name.getCentre());
    EXPECT_EQ (toggles, (std::vector<std::pair<int, bool>> { { 1, true } }));
    EXPECT_TRUE (rowComponent (1).getRow().enabled);
    EXPECT_TRUE (rowComponent (1).getGainSlider().isEnabled());

    // The row is on by now, so the check box switches it off again: the same toggle as the name,
    // in the other direction.
    clickRow (1, rowComponent (1).getLayout().checkBox.getCentre());
    EXPECT_EQ (toggles.back(), (std::pair<int, bool> { 1, false }));
}

TEST_F (AudioSourceListTest, ADragThatEndsOnTheRowDoesNotToggleIt)
{
    // Released on a spot that would act on a plain click, once on a name and once on a track
    // button, so only the dragged flag can hold the edit back.
    clickRow (1, rowComponent (1).getLayout().name.getCentre(), true);
    clickRow (0, rowComponent (0).getLayout().tracks[2].getCentre(), true);
    EXPECT_TRUE (toggles.empty());
    EXPECT_TRUE (tracks.empty());
    EXPECT_FALSE (model.getRows()[1].enabled);
}

TEST_F (AudioSourceListTest, OnlyTheInputRowHasTheMonoButton)
{
    const auto mono = rowComponent (2).getLayout().mono.getCentre();
    clickRow (2, mono);
    // The input row starts with mono on, so the first click reports false.
    EXPECT_EQ (monos, (std::vector<std::pair<int, bool>> { { 2, false } }));
    EXPECT_FALSE (rowComponent (2).getRow().mono);
    clickRow (2, mono);
    EXPECT_EQ (monos.back(), (std::pair<int, bool> { 2, true }));

    // Where the input's "M" is, the other rows have nothing: a click there toggles the row.
    clickRow (0, mono);
    EXPECT_EQ (monos.size(), 2u);
    EXPECT_EQ (toggles, (std::vector<std::pair<int, bool>> { { 0, false } }));

    const auto background = optionsStyle::recessedSurface();
    const auto drawnOn = [&] (int row)
    {
        auto& component = rowComponent (row);
        const auto image = canvastest::paintComponent (component, background);
        const auto area = component.getLayout().mono;
        // One pixel that differs from the background by more than the tolerance of 12 is enough to
        // count as drawn.
        for (int y = area.getY(); y < area.getBottom(); ++y)
            for (int x = area.getX(); x < area.getRight(); ++x)
                if (! canvastest::coloursNear (image.getPixelAt (x, y), background, 12))
                    return true;
        return false;
    };
    EXPECT_TRUE (drawnOn (2));
    EXPECT_FALSE (drawnOn (1));
}

TEST_F (AudioSourceListTest, DoubleClickingAGainSliderSendsUnity)
{
    auto& slider = rowComponent (2).getGainSlider();
    // 1.2f widened to double misses 1.2 by about 5e-8, more than this tolerance, so the value has
    // to be rounded on its way into the slider.
    ASSERT_NEAR (slider.getValue(), 1.2, 1e-9);
    slider.mouseDoubleClick (pressAt (slider, slider.getLocalBounds().getCentre().toFloat()));
    ASSERT_EQ (gains.size(), 1u);
    EXPECT_EQ (gains[0].first, 2);
    EXPECT_FLOAT_EQ (gains[0].second, 1.0f);
    EXPECT_FLOAT_EQ (model.getRows()[2].gain, 1.0f);
    EXPECT_FALSE (slider.isScrollWheelEnabled());
}

TEST_F (AudioSourceListTest, TrackDigitsDrawAt35PercentWhileATakeRuns)
{
    // The filled button of track 1 over a transparent background: its opacity shows as alpha.
    struct Row { bool enabled, locked; float opacity; };
    // The lock decides over the off state and the two do not multiply: an off, locked row shows
    // 0.35, not 0.5 times 0.35.
    for (const auto& row : { Row { true, false, 1.0f }, Row { false, false, 0.5f }, Row { true, true, 0.35f }, Row { false, true, 0.35f } })
    {
        SCOPED_TRACE (juce::String (row.enabled ? "on" : "off") + (row.locked ? ", locked" : ""));
        auto rows = editorRows();
        rows[0].enabled = row.enabled;
        rows[0].locked = row.locked;
        model.setRows (rows);

        auto& component = rowComponent (0);
        const auto image = canvastest::paintComponent (component);
        const auto button = component.getLayout().tracks[0];
        // Three pixels in from the corner is inside the fill and clear of the digit. Its alpha
        // gives the opacity; set back to full alpha, its colour must be the accent.
        const auto corner = image.getPixelAt (button.getX() + 3, button.getY() + 3);
        EXPECT_NEAR (corner.getFloatAlpha(), row.opacity, 0.02f);
        EXPECT_TRUE (canvastest::coloursNear (corner.withAlpha (1.0f), optionsStyle::accent(), 3));
    }
}

TEST_F (AudioSourceListTest, AnEnabledRowIsChecked)
{
    // The check mark's lowest corner, at (0.42, 0.78) of the box less a pixel.
    const auto markCorner = [&] (int row)
    {
        auto& component = rowComponent (row);
        const auto image = canvastest::paintComponent (component, optionsStyle::recessedSurface());
        // With the box at (6, 7), 20 px wide, the reduced one starts at (7, 8) and is 18 px wide:
        // x = 14.56 rounds to 15, y = 22.04 to 22, less one is 21.
        const auto box = component.getLayout().checkBox.toFloat().reduced (1.0f);
        return image.getPixelAt (juce::roundToInt (box.getX() + 0.42f * box.getWidth()),
                                 juce::roundToInt (box.getY() + 0.78f * box.getHeight()) - 1);
    };
    EXPECT_TRUE (canvastest::coloursNear (markCorner (0), optionsStyle::accent(), 60));
    EXPECT_TRUE (canvastest::coloursNear (markCorner (1), optionsStyle::recessedSurface(), 4)) << "an off row";
}

TEST_F (AudioSourceListTest, ARowThatIsGoneTakesNoEdit)
{
    auto& last = rowComponent (2);
    // Copied while row 2 exists and called once the list has shrunk to one row, like a click that
    // arrives late. The model has to check the row number before it edits.
    const auto toggle = last.onToggle;
    model.setRows ({ editorRows()[0] });
    toggle();
    EXPECT_TRUE (toggles.empty());
    EXPECT_EQ (model.refreshComponentForRow (3, false, nullptr), nullptr);

    auto unavailable = editorRows();
    unavailable[1].available = false;
    model.setRows (unavailable);
    clickRow (1, rowComponent (1).getLayout().name.getCentre());
    EXPECT_TRUE (toggles.empty()) << "an unavailable source stays as it is";
}

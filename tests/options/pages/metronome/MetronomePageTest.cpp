/*
 * Exercises the Metronome page against a real Metronome object whose atomic fields the page both
 * shows and writes. The panel starts without a metronome and shows only a note; setMetronome then
 * supplies the object, with a flag that is false for standalone and true for the plug-in, and the
 * page builds its cards. From there a change to a control goes straight into the matching field,
 * while handing over the object must change no field and fire no callback.
 */
#include "engine/dsp/Metronome.h"
#include "options/pages/metronome/MetronomePage.h"
#include "tests/options/OptionsTestSupport.h"

using namespace optionstest;

namespace
{
class MetronomePageTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        resetLook();
        panel.setSize (820, 640);
        // The page is selected before any metronome is set, so each test begins in the starting-up
        // state and calls setMetronome itself when it needs the controls.
        panel.selectPage (1);
    }

    MetronomePage& page()
    {
        auto* found = dynamic_cast<MetronomePage*> (panel.getPage (1));
        EXPECT_NE (found, nullptr);
        return *found;
    }

    /** The titles of the toggle rows in the card of that title. */
    juce::StringArray toggleTitlesIn (const juce::String& card)
    {
        const auto& layout = panel.getPageLayout();
        // A row's item does not name its card here, so the card is found by its title and its rows
        // by their bounds lying inside it.
        const auto section = std::find_if (layout.getSections().begin(), layout.getSections().end(),
                                           [&] (const OptionsSection& s) { return s.title == card; });
        EXPECT_NE (section, layout.getSections().end()) << card;
        juce::StringArray titles;
        for (const auto& item : layout.getItems())
            if (item.kind == OptionsRowItem::toggleRow && section->bounds.contains (item.bounds))
                titles.add (item.title);
        return titles;
    }

    // Declared before the panel, so it is destroyed after it: the page works on this object
    // through the pointer given to setMetronome.
    Metronome metronome;
    OptionsPanel panel;
};
} // namespace

TEST_F (MetronomePageTest, WithoutAMetronomeThePageSaysItIsStarting)
{
    const auto& items = panel.getPageLayout().getItems();
    ASSERT_EQ (items.size(), 1u);
    EXPECT_EQ (items[0].kind, OptionsRowItem::noteBox);
    EXPECT_EQ (items[0].title, "The metronome is still starting up.");
    EXPECT_TRUE (panel.getPageLayout().getSections().empty());
    EXPECT_EQ (page().getMetronomeBar(), nullptr);

    // The synchronous notification runs the change handler before this call returns. Nothing is
    // asserted afterwards: the test holds if the handler copes with having no metronome.
    page().soundBox.setSelectedId (4, juce::sendNotificationSync); // no metronome to write
}

TEST_F (MetronomePageTest, TheControlsShowTheMetronomeWithoutWritingIt)
{
    // The fields are filled before the page sees the object. The checks at the end read two of
    // them again, to show that filling the controls did not write back.
    metronome.sound = 2;
    metronome.volume = 0.25f;
    metronome.subdivision = 4;
    metronome.accent = false;
    metronome.inCapture = true;
    panel.setMetronome (&metronome, false);

    auto& p = page();
    EXPECT_EQ (p.soundBox.getText(), "Wood");
    EXPECT_NEAR (p.volumeSlider.getValue(), 0.25, 1e-6);
    EXPECT_EQ (p.subdivisionBox.getText(), "Sixteenths");
    EXPECT_FALSE (p.accentSwitch.isOn());
    EXPECT_TRUE (p.audibleSwitch.isOn());
    EXPECT_TRUE (p.inCaptureSwitch.isOn());
    ASSERT_NE (p.getMetronomeBar(), nullptr);
    EXPECT_TRUE (p.getMetronomeBar()->isVisible());
    EXPECT_EQ (p.getMetronomeBar()->getHeight(), 44);
    EXPECT_FALSE (p.volumeSlider.isScrollWheelEnabled());
    EXPECT_EQ (metronome.sound.load(), 2);
    EXPECT_FLOAT_EQ (metronome.volume.load(), 0.25f);
}

TEST_F (MetronomePageTest, ChoicesAreStoredInTheMetronome)
{
    panel.setMetronome (&metronome, false);
    auto& p = page();

    // References to the box and to the field let one loop drive both boxes and compare each with
    // its own atomic.
    struct Row { juce::ComboBox& box; const char* item; std::atomic<int>& field; int stored; };
    // Subdivision is stored as clicks per beat, 3 for triplets and 1 for beats, while sound is
    // stored as a number from 0. Each box is first moved to 3 and only later to its low value, so
    // that the last two rows are real changes as well.
    for (const auto& row : { Row { p.subdivisionBox, "Triplets", metronome.subdivision, 3 }, Row { p.soundBox, "Tick", metronome.sound, 3 },
                             Row { p.subdivisionBox, "Beats", metronome.subdivision, 1 }, Row { p.soundBox, "Click", metronome.sound, 0 } })
    {
        // The item is looked up by its text, so the test doesn't depend on the ids the page gave
        // its items.
        for (int i = 0; i < row.box.getNumItems(); ++i)
            if (row.box.getItemText (i) == row.item)
                row.box.setSelectedId (row.box.getItemId (i), juce::sendNotificationSync);
        EXPECT_EQ (row.field.load(), row.stored) << row.item;
    }

    p.volumeSlider.setValue (0.4, juce::sendNotificationSync);
    EXPECT_FLOAT_EQ (metronome.volume.load(), 0.4f);
    // A double click puts the slider back to its default of 0.7, and that value must be stored
    // like any other.
    p.volumeSlider.mouseDoubleClick (pressAt (p.volumeSlider, p.volumeSlider.getLocalBounds().getCentre().toFloat()));
    EXPECT_FLOAT_EQ (metronome.volume.load(), 0.7f);

    // The switches, and the accent row's text, which flips its switch.
    auto& content = panel.getContent();
    const auto& areas = panel.getPageLayout().getToggleAreas();
    // The area is matched by the address of its switch, since the order of the toggle rows may
    // change. The accent is on at this point, so a single press must leave it false.
    const auto accentArea = std::find_if (areas.begin(), areas.end(), [&] (const ToggleArea& a) { return a.toggle == &p.accentSwitch; });
    ASSERT_NE (accentArea, areas.end());
    content.mouseDown (pressAt (content, accentArea->bounds.getCentre().toFloat()));
    EXPECT_FALSE (metronome.accent.load());
    p.audibleSwitch.setOn (false, true);
    p.inCaptureSwitch.setOn (true, true);
    p.hostSyncSwitch.setOn (false, true);
    EXPECT_FALSE (metronome.audible.load());
    EXPECT_TRUE (metronome.inCapture.load());
    EXPECT_FALSE (metronome.hostSync.load());
}

TEST_F (MetronomePageTest, OutputHasTwoRowsStandaloneAndThreeInThePlugIn)
{
    panel.setMetronome (&metronome, false);
    EXPECT_EQ (toggleTitlesIn ("Output"), juce::StringArray ({ "Play click out loud", "Include in recordings & meters" }));
    EXPECT_FALSE (page().hostSyncSwitch.isVisible());
    EXPECT_EQ (toggleTitlesIn ("Click"), juce::StringArray ({ "Accent downbeat" }));

    // The same object is passed again with only the flag changed, and the page must still lay
    // itself out anew to add the host row.
    panel.setMetronome (&metronome, true);
    EXPECT_EQ (toggleTitlesIn ("Output"),
               juce::StringArray ({ "Play click out loud", "Include in recordings & meters", "Follow host tempo" }));
    EXPECT_TRUE (page().hostSyncSwitch.isVisible());

    const auto& sections = panel.getPageLayout().getSections();
    ASSERT_EQ (sections.size(), 3u);
    EXPECT_EQ (sections[0].title, "Transport");
    EXPECT_EQ (sections[1].title, "Click");
    // Three dividers part four rows.
    EXPECT_EQ (sections[1].dividers.size(), 3u);
}

TEST_F (MetronomePageTest, SetMetronomeFiresNothingAndKeepsOneBar)
{
    RecordingCallbacks recorded (panel);
    panel.setMetronome (&metronome, true);
    // The address is kept for comparison: a second call must reuse the existing bar, not build
    // another one.
    auto* bar = page().getMetronomeBar();
    panel.setMetronome (&metronome, false);
    EXPECT_EQ (page().getMetronomeBar(), bar);
    EXPECT_EQ (recorded.total(), 0);
    EXPECT_EQ (metronome.subdivision.load(), 1);
}

/*
 * Checks how the base widget keeps its settings, when it repaints, and which notes it delivers
 * from a MIDI input of its own. The probe widgets need no window: a cached component image hears
 * of their repaints, and overridden methods record the calls they get. The MIDI tests send
 * messages to fake devices by id, then poll the widget by hand and look at the snapshots that
 * arrived. App-wide settings for glow, naming and fonts are shared by the tests, so they have to
 * be reset between them.
 */
#include "canvas/VizWidget.h"
#include "canvas/kit/look/EmbeddedFonts.h"
#include "engine/theory/NoteNaming.h"
#include "tests/canvas/kit/CanvasTestSupport.h"
#include "tests/engine/devices/midi/FakeMidiDevices.h"

#include <gtest/gtest.h>

namespace
{
// Counts whole-widget repaints: a component with a cached image reports every repaint to it.
struct RepaintCounter : public juce::CachedComponentImage
{
    void paint (juce::Graphics&) override {}
    bool invalidateAll() override { ++count; return true; }
    // Partial repaints go into the same count, so a test that expects one repaint also fails when
    // an area is repainted besides.
    bool invalidate (const juce::Rectangle<int>&) override { ++count; return true; }
    void releaseResources() override {}
    int count = 0;
};

struct ProbeWidget : public VizWidget
{
    ProbeWidget()
    {
        setSize (100, 40);
        // JUCE passes on the repaints of visible components only; a hidden probe would count none.
        setVisible (true);
        setCachedComponentImage (counter);   // owned by the component
        // Attaching the image repaints the component once, so the count starts over after it.
        counter->count = 0;
    }

    void onNotes (const NoteSnapshot& snapshot) override { snapshots.push_back (snapshot); }
    void namingChanged() override { ++namingCalls; }
    void fontChanged() override { ++fontCalls; }

    int repaints() const { return counter->count; }

    RepaintCounter* counter = new RepaintCounter();
    std::vector<NoteSnapshot> snapshots;
    int namingCalls = 0, fontCalls = 0;
};

class VizWidgetTest : public ::testing::Test
{
protected:
    void SetUp() override { canvastest::resetLook(); }
};

class WidgetMidi : public ::testing::Test
{
protected:
    WidgetMidi()
    {
        fakes.addInput ("Pads", "pads-1");
        fakes.addInput ("Keys", "keys-1");
        // This runs after both members are built. That is early enough, because the widget opens
        // no port until a test names a device.
        fakes.install();
    }

    void play (const juce::String& device, std::initializer_list<int> notes)
    {
        // A failed ASSERT leaves only this helper, and the calling test goes on.
        for (auto note : notes)
            ASSERT_TRUE (fakes.send (device, juce::MidiMessage::noteOn (1, note, (juce::uint8) 90))) << note;
    }

    // Members are destroyed in reverse order, so the widget goes first, while the fakes it may
    // have a port open on still exist.
    FakeMidiDevices fakes;   // before the widget, which opens its ports
    ProbeWidget widget;
};
} // namespace

TEST_F (VizWidgetTest, StartsFollowingTheAppInEverythingWithNeutralAnswers)
{
    ProbeWidget widget;
    EXPECT_EQ (widget.host, nullptr);
    EXPECT_TRUE (widget.uid.isEmpty());
    EXPECT_TRUE (widget.getFontFamily().isEmpty());
    // For the glow mode and the note names, -1 means that the app's setting applies.
    EXPECT_EQ (widget.getGlowMode(), -1);
    EXPECT_FLOAT_EQ (widget.getGlowAmount(), 1.0f);
    EXPECT_EQ (widget.getNoteNames(), -1);
    EXPECT_EQ (widget.getKeyIndex(), 0);
    EXPECT_TRUE (widget.getMidiDeviceId().isEmpty());
    EXPECT_FALSE (widget.getMidiInput().isDeviceOpen());

    EXPECT_EQ (widget.getKeyOverride(), -1);
    EXPECT_TRUE (widget.getAnchorUid().isEmpty());
    EXPECT_FALSE (widget.usesMidiDevice());
    EXPECT_TRUE (widget.showsFontAndGlow());
    EXPECT_FALSE (widget.hasNoteNameOption());

    bool called = false;
    EXPECT_EQ (widget.createSettingsEditor ([&] { called = true; }), nullptr);
    EXPECT_FALSE (called);

    // The three attribute calls must leave a stranger's attribute alone and add none: kbLow goes
    // in as the number 21 and is still the only one, read back as "21".
    juce::XmlElement element ("Widget");
    element.setAttribute ("kbLow", 21);
    widget.saveAttributes (element);
    widget.removeInstanceAttributes (element);
    widget.loadAttributes (element);
    EXPECT_EQ (element.getNumAttributes(), 1);
    EXPECT_EQ (element.getStringAttribute ("kbLow"), "21");
}

TEST_F (VizWidgetTest, SettersClampIgnoreRepeatsAndRepaintOnChange)
{
    enum Setter { key, names, glow, font };
    // The amounts matter to the glow rows only. The font rows are checked against family itself,
    // so their expectedValue stays unused.
    struct Row
    {
        const char* what;
        Setter setter;
        int value;
        float amount;
        const char* family;
        int expectedValue;
        float expectedAmount;
        int namingCalls, fontCalls;
    };
    // applied in order to one widget; every row is also applied a second time, which must do nothing
    const Row rows[] = {
        { "key 99 clamps to the last row", key, 99, 0, "", 23, 0, 1, 0 },
        { "key -4 clamps to row 0", key, -4, 0, "", 0, 0, 1, 0 },
        { "key 14", key, 14, 0, "", 14, 0, 1, 0 },
        { "names 2", names, 2, 0, "", 2, 0, 1, 0 },
        { "names -1 after 2 follows the app again", names, -1, 0, "", -1, 0, 1, 0 },
        { "names 7 clamps to 2", names, 7, 0, "", 2, 0, 1, 0 },
        { "names -9 clamps to -1", names, -9, 0, "", -1, 0, 1, 0 },
        { "glow (5, 3.0) clamps to (1, 2.0)", glow, 5, 3.0f, "", 1, 2.0f, 0, 0 },
        { "glow (-7, -1) clamps to (-1, 0.0)", glow, -7, -1.0f, "", -1, 0.0f, 0, 0 },
        { "glow amount alone", glow, -1, 0.5f, "", -1, 0.5f, 0, 0 },
        { "glow mode alone", glow, 0, 0.5f, "", 0, 0.5f, 0, 0 },
        { "glow NaN keeps the amount", glow, 1, std::numeric_limits<float>::quiet_NaN(), "", 1, 0.5f, 0, 0 },
        { "font family", font, 0, 0, "DejaVu Serif", 0, 0, 0, 1 },
        { "font family compared exactly", font, 0, 0, "dejavu serif", 0, 0, 0, 1 },
        { "font back to the app's", font, 0, 0, "", 0, 0, 0, 1 },
    };

    // Each row starts from what the one before it left. The amount 0.5, for instance, is set by
    // "glow amount alone", stays through the change of mode to 0, and is what the NaN row must
    // still find when it changes the mode to 1.
    ProbeWidget widget;
    for (const auto& row : rows)
    {
        for (const auto repeat : { false, true })
        {
            const auto before = widget.repaints();
            const auto naming = widget.namingCalls, fonts = widget.fontCalls;
            switch (row.setter)
            {
                case key:   widget.setKeyIndex (row.value); break;
                case names: widget.setNoteNames (row.value); break;
                case glow:  widget.setGlow (row.value, row.amount); break;
                case font:  widget.setFontFamily (row.family); break;
            }

            // The repeat must cause no repaint and no call. Key 99 shows why the setter has to
            // compare after clamping: 23 is stored by then, and 99 compared with it unclamped
            // would look like a change each time.
            const auto changes = repeat ? 0 : 1;
            EXPECT_EQ (widget.repaints() - before, changes) << row.what << (repeat ? " (repeat)" : "");
            EXPECT_EQ (widget.namingCalls - naming, row.namingCalls * changes) << row.what << (repeat ? " (repeat)" : "");
            EXPECT_EQ (widget.fontCalls - fonts, row.fontCalls * changes) << row.what << (repeat ? " (repeat)" : "");
        }

        switch (row.setter)
        {
            case key:   EXPECT_EQ (widget.getKeyIndex(), row.expectedValue) << row.what; break;
            case names: EXPECT_EQ (widget.getNoteNames(), row.expectedValue) << row.what; break;
            case glow:
                EXPECT_EQ (widget.getGlowMode(), row.expectedValue) << row.what;
                EXPECT_FLOAT_EQ (widget.getGlowAmount(), row.expectedAmount) << row.what;
                break;
            case font:  EXPECT_EQ (widget.getFontFamily(), juce::String (row.family)) << row.what; break;
        }
    }
}

TEST_F (VizWidgetTest, GlowWithinTheTolerance)
{
    ProbeWidget widget;
    widget.setGlow (1, 1.0f);
    const auto before = widget.repaints();

    // The next float above 1.0 is only about 0.00000012 larger, which counts as equal; the 0.001
    // added further down does not.
    widget.setGlow (1, std::nextafter (1.0f, 2.0f));
    EXPECT_EQ (widget.repaints(), before) << "one step of float precision is the same amount";
    widget.setGlow (1, 1.001f);
    EXPECT_EQ (widget.repaints(), before + 1);
}

TEST_F (VizWidgetTest, RefreshNamingAlwaysRespells)
{
    ProbeWidget widget;
    // Unlike the setters, this call compares nothing: two calls in a row, with no setting changed,
    // give two respellings and two repaints.
    widget.refreshNaming();
    widget.refreshNaming();
    EXPECT_EQ (widget.namingCalls, 2);
    EXPECT_EQ (widget.repaints(), 2);
}

TEST_F (VizWidgetTest, InheritedSettingsFollowTheAppUntilTheWidgetChoosesItsOwn)
{
    ProbeWidget widget;
    // The widget's own glow mode and note names are still -1 here, so the effective values must
    // come from these two app settings.
    appGlowSetting() = { false, 0.3f };
    setNoteNamingScheme (1);

    EXPECT_FALSE (widget.getEffectiveGlow().enabled);
    EXPECT_FLOAT_EQ (widget.getEffectiveGlow().amount, 0.3f);
    EXPECT_EQ (widget.getEffectiveNoteNames(), 1);

    widget.setGlow (1, 1.5f);
    widget.setNoteNames (2);
    EXPECT_TRUE (widget.getEffectiveGlow().enabled);
    EXPECT_FLOAT_EQ (widget.getEffectiveGlow().amount, 1.5f);
    EXPECT_EQ (widget.getEffectiveNoteNames(), 2);

    widget.setGlow (0, 1.5f);
    EXPECT_FALSE (widget.getEffectiveGlow().enabled);
    // The scheme belongs to the whole app, so it is put back for later tests. The checks above are
    // EXPECTs, which let the test reach this line even after a failure.
    setNoteNamingScheme (0);
}

TEST_F (VizWidgetTest, FontIsTheWidgetFamilyThenTheAppFamilyThenTheEmbeddedSans)
{
    ensureEmbeddedFontsLoaded();
    const auto slot = [] (EmbeddedFonts::Slot s) { return embeddedFonts().getTypeface (s); };
    ProbeWidget widget;

    // A row with an embedded typeface is checked by that pointer; one with nullptr is checked by
    // the installed name instead.
    struct Row { const char* what; juce::String widgetFamily; juce::String appFamily; int weight; juce::Typeface::Ptr embedded; const char* installed; };
    const Row rows[] = {
        { "nothing chosen: the embedded sans by weight", "", "", 600, slot (EmbeddedFonts::sansSemiBold), "" },
        { "nothing chosen, regular", "", "", 400, slot (EmbeddedFonts::sansRegular), "" },
        { "the app's family", "", "DejaVu Sans", 400, nullptr, "DejaVu Sans" },
        { "the widget's family before the app's", "DejaVu Serif", "DejaVu Sans", 700, nullptr, "DejaVu Serif" },
        { "the widget naming the embedded mono", embeddedMonoFamilyName(), "DejaVu Sans", 500, slot (EmbeddedFonts::monoMedium), "" },
    };
    for (const auto& row : rows)
    {
        // Both families are set in each row, empty ones included, so no choice carries over from
        // the row before.
        setInterfaceFontFamily (row.appFamily);
        widget.setFontFamily (row.widgetFamily);
        const auto font = widget.getFont (17.0f, row.weight);
        // Comparing pointers proves that the very typeface of the slot is used, weight included,
        // where a family name alone could not tell semibold from regular.
        if (row.embedded != nullptr)
            EXPECT_EQ (font.getTypefacePtr(), row.embedded) << row.what;
        else
            EXPECT_EQ (font.getTypefaceName(), row.installed) << row.what;
        EXPECT_NEAR (font.getHeight(), 17.0f, 0.01f) << row.what;
    }
}

//==============================================================================
TEST_F (WidgetMidi, SnapshotOfTheOwnInputHasDistinctPitchClassesAndNoKeysDown)
{
    widget.setMidiDevice ("pads-1", "Pads");
    // Modulo 12 these notes are 0, 4, 7 and 0 again: 72 is 60 an octave up, so four sounding notes
    // give three pitch classes.
    play ("pads-1", { 60, 64, 67, 72 });
    widget.pollMidiInput();

    ASSERT_EQ (widget.snapshots.size(), 1u);
    const auto& snapshot = widget.snapshots.back();
    EXPECT_EQ (snapshot.sounding, juce::Array<int> ({ 60, 64, 67, 72 }));
    EXPECT_EQ (snapshot.pitchClasses, juce::Array<int> ({ 0, 4, 7 }));
    EXPECT_TRUE (snapshot.held.isEmpty());
    EXPECT_EQ (snapshot.chordRoot, 0);
    EXPECT_EQ (snapshot.chord.root, 0);

    widget.pollMidiInput();
    EXPECT_EQ (widget.snapshots.size(), 1u) << "nothing changed since the last poll";

    // With 60 gone the lowest note is 64, so the classes now start at 4, and 0 comes last, from
    // 72.
    fakes.send ("pads-1", juce::MidiMessage::noteOff (1, 60));
    widget.pollMidiInput();
    ASSERT_EQ (widget.snapshots.size(), 2u);
    EXPECT_EQ (widget.snapshots.back().sounding, juce::Array<int> ({ 64, 67, 72 }));
    EXPECT_EQ (widget.snapshots.back().pitchClasses, juce::Array<int> ({ 4, 7, 0 })) << "from the bass up";
}

TEST_F (WidgetMidi, AWidgetWithoutADeviceNeverGetsNotesFromItsInput)
{
    // The getter hands out a const reference. The widget itself is not const, so the cast may be
    // used to call the input's other methods.
    auto& input = const_cast<WidgetMidiInput&> (widget.getMidiInput());
    for (int i = 0; i < 3; ++i)
    {
        // Each close looks like news to the next poll, so the silence must come from having no
        // device, not from an unchanged counter.
        input.close();   // moves the counter
        widget.pollMidiInput();
    }
    EXPECT_TRUE (widget.snapshots.empty());
}

TEST_F (WidgetMidi, ChoosingADeviceDeliversAtTheNextPollWithoutANote)
{
    widget.setMidiDevice ("keys-1", "Keys");
    EXPECT_TRUE (widget.getMidiInput().isDeviceOpen());
    EXPECT_EQ (fakes.openPortCount ("keys-1"), 1);
    EXPECT_EQ (widget.repaints(), 1);

    // Choosing a device is a change in itself: one empty snapshot arrives although nothing was
    // played, with a chordRoot of -1 for no chord.
    widget.pollMidiInput();
    ASSERT_EQ (widget.snapshots.size(), 1u);
    EXPECT_TRUE (widget.snapshots[0].sounding.isEmpty());
    EXPECT_EQ (widget.snapshots[0].chordRoot, -1);

    widget.setMidiDevice ("keys-1", "Keys");
    // This counts openings over time. The number of open ports would be 1 even if the input had
    // been closed and opened again.
    EXPECT_EQ (fakes.timesOpened ("keys-1"), 1) << "the same device again is no change";
    EXPECT_EQ (widget.repaints(), 1);
}

TEST_F (WidgetMidi, ADeviceThenNoneLeavesTheInputClosedAndSilent)
{
    widget.setMidiDevice ("pads-1", "Pads");
    play ("pads-1", { 62 });
    widget.pollMidiInput();
    // Closing the input must not add a snapshot either, so the number so far is kept for the last
    // check.
    const auto delivered = widget.snapshots.size();

    widget.setMidiDevice ({}, {});
    EXPECT_FALSE (widget.getMidiInput().isDeviceOpen());
    EXPECT_EQ (fakes.openPortCount ("pads-1"), 0);

    // Called by hand, so the test need not wait for the timer.
    const_cast<WidgetMidiInput&> (widget.getMidiInput()).timerCallback();   // the once-a-second check
    EXPECT_EQ (fakes.openPortCount ("pads-1"), 0) << "no device wanted: nothing reopens";
    EXPECT_FALSE (fakes.send ("pads-1", juce::MidiMessage::noteOn (1, 65, (juce::uint8) 80)));
    widget.pollMidiInput();
    EXPECT_EQ (widget.snapshots.size(), delivered);
}

TEST_F (WidgetMidi, AMissingDeviceIsFoundByNameAndAnUnknownOneStaysClosed)
{
    // No device has this id, so the name decides, and the port opened is that of "pads-1".
    widget.setMidiDevice ("pads-old-id", "Pads");
    EXPECT_EQ (widget.getMidiInput().getOpenId(), "pads-1");

    widget.setMidiDevice ("gone", "Gone");
    EXPECT_FALSE (widget.getMidiInput().isDeviceOpen());
    EXPECT_EQ (widget.getMidiDeviceId(), "gone") << "kept, so the input opens once it appears";

    fakes.addInput ("Gone", "gone");
    // The device is there now, but the input learns of it only at its regular check, which is run
    // by hand here.
    const_cast<WidgetMidiInput&> (widget.getMidiInput()).timerCallback();
    EXPECT_TRUE (widget.getMidiInput().isDeviceOpen());
}

namespace
{
// A widget whose tick shows what the test hands it, with a counter of its repaints and their areas.
struct ShowingWidget : public VizWidget
{
    // Whole and partial repaints are kept apart here, since the tests below must tell which of the
    // two a tick asked for.
    struct Repaints : public juce::CachedComponentImage
    {
        void paint (juce::Graphics&) override {}
        bool invalidateAll() override { ++whole; return true; }
        bool invalidate (const juce::Rectangle<int>& area) override { areas.add (area); return true; }
        void releaseResources() override {}
        int whole = 0;
        juce::RectangleList<int> areas;
    };

    ShowingWidget()
    {
        setSize (200, 100);
        setVisible (true);
        setCachedComponentImage (repaints);   // owned by the component
        // Attaching the image has just caused a whole repaint, which must not count.
        repaints->whole = 0;
    }

    using VizWidget::repaintWhenChanged;
    Repaints* repaints = new Repaints();
};
} // namespace

TEST_F (VizWidgetTest, ATickRepaintsOnlyWhenWhatItShowsChanged)
{
    ShowingWidget widget;
    struct Step
    {
        juce::uint64 signature;
        // The total since the start, not the repaints of this step.
        int wholeRepaints;
    };
    // the first signature always repaints; a repeat never does; a change (or a return) does
    for (const auto& step : { Step { 7, 1 }, Step { 7, 1 }, Step { 7, 1 }, Step { 8, 2 }, Step { 7, 3 }, Step { 7, 3 } })
    {
        widget.repaintWhenChanged (step.signature);
        // Only the last signature counts, not all those seen before: going from 8 back to 7
        // repaints again and brings the total to 3.
        EXPECT_EQ (widget.repaints->whole, step.wholeRepaints) << "signature " << step.signature;
    }
    EXPECT_TRUE (widget.repaints->areas.isEmpty());
}

TEST_F (VizWidgetTest, ATickThatKnowsWhereThingsMoveRepaintsWhereTheyWereAndWhereTheyAre)
{
    ShowingWidget widget;
    // The two lie apart inside the 200 by 100 widget: the first ends at x 30, the second begins at
    // x 100.
    const juce::Rectangle<int> first (10, 10, 20, 20), second (100, 50, 30, 30);

    // nothing is known of the last paint at first: the whole widget
    widget.repaintWhenChanged (1, first);
    EXPECT_TRUE (widget.repaints->areas.containsRectangle (widget.getLocalBounds()));

    // The full repaint from before would otherwise satisfy the checks that follow.
    widget.repaints->areas.clear();
    // The signature decides alone: a new area with the old signature repaints nothing.
    widget.repaintWhenChanged (1, second);
    EXPECT_TRUE (widget.repaints->areas.isEmpty()) << "the same picture";

    // The call before painted nothing, so the last painted place is still the first rectangle. Had
    // that call replaced the remembered area with the second, the old picture would stay on
    // screen.
    widget.repaintWhenChanged (2, second);
    EXPECT_TRUE (widget.repaints->areas.containsRectangle (first)) << "where it was";
    EXPECT_TRUE (widget.repaints->areas.containsRectangle (second)) << "where it is";
    // This part begins at x 150, right of both rectangles, as the second ends at x 130. A single
    // box around the two would pass as well, but a repaint of the whole widget would not.
    EXPECT_FALSE (widget.repaints->areas.intersectsRectangle ({ 150, 0, 50, 40 })) << "the still rest";
    // This covers the test from its start, so the first, full repaint was also asked for as an
    // area.
    EXPECT_EQ (widget.repaints->whole, 0);
}

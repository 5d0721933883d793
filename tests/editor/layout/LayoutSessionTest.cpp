/*
 * Drives a layout session directly against a hand-set millisecond counter and checks when it
 * saves, what it reports and where it puts its canvas. The fixture below builds the session,
 * counts its state notices and opens the startup layout, so a test begins with a canvas in place
 * and one notice already counted. Time moves when a test writes the counter, and a due save
 * happens when the test then calls for it.
 */
#include "canvas/layout/LayoutLibrary.h"
#include "editor/bars/RecordOverlay.h"
#include "editor/dialogs/PromptDialog.h"
#include "editor/layout/LayoutSession.h"
#include "tests/editor/EditorHarness.h"

#include <gtest/gtest.h>

// The layout session on its own: a canvas in a plain component, with a prompt card and a toast,
// on a clock the test sets; no editor.

namespace
{
// The order of the members matters: the session is declared after the clock, processor, owner and
// cards it is given, so it is destroyed before them.
struct Session
{
    Session() : processor (testsupport::makeProcessor (juce::AudioProcessor::wrapperType_VST3))
    {
        useNoLayouts();
        clock.millisecondCounter = [this] { return counterMs; };
        owner.setSize (800, 500);
        session = std::make_unique<LayoutSession> (*processor, clock, owner, prompt, overlay);
        // Set before the startup layout opens, so the notice from opening is counted and later
        // counts start from 1.
        session->onStateChanged = [this] { ++stateChanges; };
        session->openStartupLayout();
    }

    juce::uint32 counterMs = 10000;
    EditorClock clock;
    std::unique_ptr<AudioPluginAudioProcessor> processor;
    juce::Component owner;
    PromptDialog prompt;
    RecordOverlay overlay;
    std::unique_ptr<LayoutSession> session;
    int stateChanges = 0;
};
} // namespace

TEST (LayoutSession, OpensTheBuiltInLayoutIntoItsOwnerAsNoChange)
{
    Session s;
    ASSERT_NE (s.session->getCanvas(), nullptr);
    EXPECT_EQ (s.session->getCanvas()->getParentComponent(), &s.owner);
    EXPECT_FALSE (s.session->isLayoutModified());
    EXPECT_TRUE (s.session->getActiveLayoutName().isEmpty());
    EXPECT_EQ (s.stateChanges, 1) << "the layout button learns the state once the layout is open";

    s.session->placeCanvas ({ 0, 46, 800, 400 });
    EXPECT_EQ (s.session->getCanvas()->getBounds(), juce::Rectangle<int> (0, 46, 800, 400));
    EXPECT_EQ (s.session->getCanvas()->layoutWidth, 800);
}

TEST (LayoutSession, SavesTheWorkingLayoutHalfASecondAfterTheLastChange)
{
    Session s;
    // Removes any working layout file first, so the file found later can only come from the
    // delayed save.
    widgetLayoutPath().deleteFile();
    s.session->scheduleLayoutSave();
    // The second change comes 400 ms after the first and restarts the wait: due at 10400 + 500 =
    // 10900, not at 10500.
    s.counterMs = 10400;
    s.session->markLayoutModified();

    struct Check { juce::uint32 at; bool pending; };
    for (const auto& check : { Check { 10500, true }, Check { 10899, true }, Check { 10900, false } })
    {
        s.counterMs = check.at;
        s.session->saveLayoutWhenDue();
        EXPECT_EQ (s.session->isLayoutSavePending(), check.pending) << "at " << check.at;
        EXPECT_EQ (widgetLayoutPath().existsAsFile(), ! check.pending) << "at " << check.at;
    }
    // Saving the working layout does not count as saving the changes into a named layout.
    EXPECT_TRUE (s.session->isLayoutModified());
}

TEST (LayoutSession, TellsOnlyOfAChangedNameOrChangedChanges)
{
    Session s;
    // The counts are running totals, so the order of the steps matters and a repeated number means
    // that no notice came.
    struct Step { std::function<void (LayoutSession&)> act; int changes; const char* what; };
    const Step steps[] = {
        { [] (LayoutSession& l) { l.setLayoutModified (true); }, 2, "modified" },
        { [] (LayoutSession& l) { l.setLayoutModified (true); }, 2, "modified again" },
        { [] (LayoutSession& l) { l.markLayoutModified(); }, 2, "marked while modified" },
        { [] (LayoutSession& l) { l.saveLayoutChanges(); }, 2, "no active layout: a name is asked for" },
        { [] (LayoutSession& l) { l.setActiveLayoutName ("Stage"); }, 3, "a name" },
        { [] (LayoutSession& l) { l.saveLayoutChanges(); }, 4, "saved into it" },
    };

    for (const auto& step : steps)
    {
        step.act (*s.session);
        EXPECT_EQ (s.stateChanges, step.changes) << step.what;
    }
    EXPECT_TRUE (s.prompt.isVisible());
    EXPECT_FALSE (s.session->isLayoutModified());
    EXPECT_TRUE (presetFile ("Stage").existsAsFile());
    EXPECT_EQ (readActivePresetName(), "Stage");
}

TEST (LayoutSession, ANameWithoutFileCharactersIsAToastAndKeepsTheChanges)
{
    Session s;
    s.session->markLayoutModified();
    // The slashes are dropped from a file name, which leaves nothing to name the file by.
    s.session->setActiveLayoutName ("///");
    s.session->saveLayoutChanges();

    EXPECT_TRUE (s.session->isLayoutModified());
    EXPECT_TRUE (s.overlay.getToast().isVisible());
    EXPECT_EQ (s.overlay.getToast().getText(), "Layout not saved: \"///\" has no characters a file name can hold");
}

/*
 * Runs the editor's update checks against a fake library that records its calls. The fake has to
 * exist before the harness, because the first standalone editor sets the library up while it is
 * being built. From there a check either reaches the library, seen in the recorded calls, or ends
 * in a toast on the record overlay. The updater belongs to the processor, so it outlives an
 * editor, and its cleanup is expected only when the processor goes.
 */
#include "tests/SavePicture.h"
#include "tests/LogWatch.h"
#include "tests/editor/EditorHarness.h"
#include "tests/engine/updates/FakeUpdateBackend.h"

#include <gtest/gtest.h>

// The editor's side of update checks: who sets the library up, the checks it asks for, the toasts
// it shows and the library's cleanup when the processor goes.

using namespace updatestest;

namespace
{
using testsupport::standalone;
using testsupport::plugin;
const juce::String notAvailableText = "Update checks are not available in this build.";
const juce::String foundText = "A new version of Sonolume is available - see Settings";

void expectToast (AudioPluginAudioProcessorEditor& editor, const juce::String& text, const juce::String& label)
{
    const auto& toast = editor.overlays.recordOverlay.getToast();
    EXPECT_TRUE (toast.isVisible()) << label;
    EXPECT_EQ (toast.getText(), text) << label;
    // A JUCE timer that is not running reports an interval of 0, so this also shows that the
    // toast's timer is running.
    EXPECT_EQ (toast.getTimerInterval(), 3000) << label;
}
} // namespace

TEST (EditorUpdates, OnlyTheFirstStandaloneEditorSetsTheLibraryUp)
{
    FakeUpdates fake;
    EditorHarness harness (standalone);
    EXPECT_EQ (fake.record->calls, setUpCalls());
    EXPECT_TRUE (harness.processor->autoUpdater.isInitialised());

    // The first editor is deleted before the second is built, so the two never exist together.
    harness.editor.reset();
    harness.editor = std::make_unique<AudioPluginAudioProcessorEditor> (*harness.processor);
    EXPECT_EQ (fake.record->calls, setUpCalls()) << "a second editor of the processor";
}

TEST (EditorUpdates, ThePluginNeverTouchesTheLibrary)
{
    FakeUpdates fake;
    const LogWatch log;
    EditorHarness harness (plugin);
    harness.editor->updates.checkForUpdates();
    // Editor and processor are deleted inside the test, so that the checks below cover their
    // teardown too: not even a cleanup call may be recorded.
    harness.editor.reset();
    harness.processor.reset();

    EXPECT_TRUE (fake.record->calls.isEmpty()) << fake.record->calls.joinIntoString (", ");
    EXPECT_EQ (log.newLinesStartingWith ("Updates: "), juce::StringArray());
}

TEST (EditorUpdates, ACheckReachesTheLibraryOnlyWhenItIsSetUp)
{
    struct Case { const char* name; juce::AudioProcessor::WrapperType wrapper; juce::String key; bool reaches; };
    const Case cases[] = {
        { "standalone", standalone, validKey, true },
        { "standalone without a signing key", standalone, {}, false },
        { "plug-in", plugin, validKey, false },
    };
    for (const auto& c : cases)
    {
        FakeUpdates fake (c.key);
        EditorHarness harness (c.wrapper);
        auto& editor = *harness.editor;
        // Drops the calls made during set-up, so that only those caused by the check remain.
        fake.record->calls.clear();

        editor.updates.checkForUpdates();
        if (c.reaches)
        {
            EXPECT_EQ (fake.record->calls, juce::StringArray ("check")) << c.name;
            EXPECT_FALSE (editor.overlays.recordOverlay.getToast().isVisible()) << "the library shows its own windows";
        }
        else
        {
            EXPECT_TRUE (fake.record->calls.isEmpty()) << c.name;
            expectToast (editor, notAvailableText, c.name);
        }
    }
}

TEST (EditorUpdates, OnThisSystemTheStandaloneProgramHasNoUpdateLibrary)
{
    // There is no fake in this test, so the updater works with what the program itself finds.
    const LogWatch log;
    EditorHarness harness (standalone);
    EXPECT_FALSE (harness.processor->autoUpdater.isInitialised());
    harness.editor->updates.checkForUpdates();
    expectToast (*harness.editor, notAvailableText, "first editor");

    // The new editor is built before the assignment deletes the old one. The log line must still
    // appear just once for both editors and the check.
    harness.editor = std::make_unique<AudioPluginAudioProcessorEditor> (*harness.processor);
    EXPECT_EQ (log.newLinesStartingWith ("Updates: "),
               juce::StringArray ("Updates: update library not available -- update checks are off."));
}

TEST (EditorUpdates, TheProcessorCleansTheLibraryUpOnceBetweenItsUpdaterLines)
{
    FakeUpdates fake;
    const LogWatch log;
    {
        EditorHarness harness (standalone);
        harness.editor.reset();
        EXPECT_EQ (fake.record->calls.indexOf ("cleanup"), -1) << "the library outlives the editor";
    }
    // indexOf gives the first match. If that is also the last entry, there was one cleanup and
    // nothing followed it.
    EXPECT_EQ (fake.record->calls.indexOf ("cleanup"), fake.record->calls.size() - 1) << "once, last";
    const auto lines = log.newLines();
    const auto begin = lines.indexOf ("shutdown: auto-updater begin");
    const auto text = lines.joinIntoString ("\n");
    EXPECT_GE (begin, 0) << text;
    // A JUCE StringArray returns an empty string for an index past its end, so a missing line
    // fails the comparison and nothing is read out of range.
    EXPECT_EQ (lines[begin + 1], "test: update library cleanup") << text;
    EXPECT_EQ (lines[begin + 2], "shutdown: auto-updater done") << text;
    EXPECT_EQ (lines.indexOf ("test: update library cleanup"), begin + 1) << "cleaned up once";
}

TEST (EditorUpdates, TeardownDisconnectsEveryUpdateCallback)
{
    EditorHarness harness (standalone);
    auto& updater = harness.processor->autoUpdater;
    EXPECT_TRUE (updater.onUpdateFound);
    // Filled by hand so that teardown has something to clear in each of the three callbacks. The
    // updater lives on after the editor, so a callback left connected could call into a deleted
    // editor.
    updater.onNoUpdate = [] {};
    updater.onError = [] {};

    harness.editor.reset();
    EXPECT_FALSE (updater.onUpdateFound);
    EXPECT_FALSE (updater.onNoUpdate);
    EXPECT_FALSE (updater.onError);
}

TEST (EditorUpdates, PicturesOfTheUpdateToast)
{
    for (const auto mode : { 0, 1 })
    {
        FakeUpdates fake;
        ThemedEditor themed (mode);
        auto& editor = themed.editor;
        // The callback fires on another thread, so the posted messages have to be delivered before
        // the toast can be checked.
        fireFromThread (fake.record->found);
        ASSERT_TRUE (deliverPostedMessages());
        expectToast (editor, foundText, themeName (mode));

        const auto image = canvastest::paintComponent (editor);
        EXPECT_TRUE (testsupport::savePicture (image, "update-toast-" + themeName (mode) + ".png"));
        // The toast's bounds are relative to the overlay, while the picture is of the whole
        // editor, so they are converted before pixels are looked up.
        const auto toast = editor.getLocalArea (&editor.overlays.recordOverlay, editor.overlays.recordOverlay.getToast().getBounds());
        EXPECT_EQ (toast.getRight(), 1100 - 12);
        EXPECT_EQ (toast.getWidth(), editor.overlays.recordOverlay.getToast().getIdealWidth()) << "room for the whole message";
        EXPECT_TRUE (canvastest::coloursNear (image.getPixelAt (toast.getRight() - 12, toast.getY() + 5), theme().cardBackground, 2));
    }
    // The loop leaves the look in mode 1, which later tests in the same process would otherwise
    // inherit.
    canvastest::resetLook();
}

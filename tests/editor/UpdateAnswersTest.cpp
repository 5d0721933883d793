#include "engine/updates/AutoUpdater.h"
#include "tests/editor/EditorHarness.h"
#include "tests/engine/updates/FakeUpdateBackend.h"

#include <gtest/gtest.h>

// The library's answers, fired from a thread of their own as the library does: they reach the
// callbacks on the message thread, and nothing once the editor or the processor has gone. Run
// under ThreadSanitizer too.

using namespace updatestest;

namespace
{
using testsupport::standalone;
} // namespace

TEST (UpdateAnswers, TwoFoundAnswersToastOnce)
{
    FakeUpdates fake;
    EditorHarness harness (standalone);
    auto& editor = *harness.editor;
    auto& toast = editor.overlays.recordOverlay.getToast();
    ASSERT_NE (fake.record->found, nullptr);

    fireFromThread (fake.record->found);
    EXPECT_FALSE (editor.updates.isUpdateNoticeShown()) << "the answer waits for the message thread";
    ASSERT_TRUE (deliverPostedMessages());
    EXPECT_TRUE (editor.updates.isUpdateNoticeShown());
    EXPECT_TRUE (toast.isVisible());
    EXPECT_EQ (toast.getText(), "A new version of Sonolume is available - see Settings");
    EXPECT_EQ (toast.getTimerInterval(), 3000);

    toast.setVisible (false);
    fireFromThread (fake.record->found);
    ASSERT_TRUE (deliverPostedMessages());
    EXPECT_FALSE (toast.isVisible()) << "the second answer shows no toast";
    EXPECT_TRUE (editor.updates.isUpdateNoticeShown());
}

TEST (UpdateAnswers, NoUpdateAndErrorReachTheirCallbacksOnTheMessageThread)
{
    FakeUpdates fake;
    AutoUpdater updater;
    updater.initialise();

    juce::StringArray answers;
    const auto note = [&answers] (const char* answer)
    {
        return [&answers, answer] { answers.add (answer + juce::String (juce::MessageManager::existsAndIsCurrentThread() ? "" : " off the message thread")); };
    };
    updater.onUpdateFound = note ("found");
    updater.onNoUpdate = note ("no update");
    updater.onError = note ("error");

    fireFromThread (fake.record->noUpdate);
    fireFromThread (fake.record->error, 2);
    ASSERT_TRUE (deliverPostedMessages());
    EXPECT_EQ (answers, juce::StringArray ({ "no update", "error", "error" }));
}

TEST (UpdateAnswers, AnAnswerAfterTheEditorHasGoneReachesNothing)
{
    FakeUpdates fake;
    EditorHarness harness (standalone);

    // One answer posted while the editor lives, one after it has gone; both arrive after.
    fireFromThread (fake.record->found);
    harness.editor.reset();
    fireFromThread (fake.record->found);
    ASSERT_TRUE (deliverPostedMessages());

    // A new editor of the processor starts without the notice and shows it on the next answer.
    harness.editor = std::make_unique<AudioPluginAudioProcessorEditor> (*harness.processor);
    EXPECT_FALSE (harness.editor->updates.isUpdateNoticeShown());
    EXPECT_FALSE (harness.editor->overlays.recordOverlay.getToast().isVisible());
    fireFromThread (fake.record->found);
    ASSERT_TRUE (deliverPostedMessages());
    EXPECT_TRUE (harness.editor->updates.isUpdateNoticeShown());
}

TEST (UpdateAnswers, AnAnswerAfterTheProcessorHasGoneReachesNothing)
{
    FakeUpdates fake;
    auto heard = std::make_shared<std::atomic<int>> (0);
    {
        EditorHarness harness (standalone);
        harness.editor.reset();
        harness.processor->autoUpdater.onUpdateFound = [heard] { ++*heard; };
        harness.processor->autoUpdater.onError = [heard] { ++*heard; };
        fireFromThread (fake.record->found);
    }
    EXPECT_EQ (activeAutoUpdater().get(), nullptr);

    fireFromThread (fake.record->error);
    ASSERT_TRUE (deliverPostedMessages());
    EXPECT_EQ (heard->load(), 0);
}

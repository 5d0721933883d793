#include "tests/editor/clipboard/ClipboardTestSupport.h"

#include <mutex>
#include <thread>

using namespace cliptest;

// Copies on the message thread hand each list to a new owner thread while another client reads
// the clipboard without pause: run under ThreadSanitizer, the hand-over must be free of races,
// and every read gets one whole list, never a refusal or a mix.
using ClipboardThreads = OnOwnDisplay;

TEST_F (ClipboardThreads, CopiesWhileAnotherClientReadsInALoop)
{
    JUCE_ASSERT_MESSAGE_THREAD
    const juce::StringArray lists[] = { makeFiles ({ "a one.wav", "a two.wav" }), makeFiles ({ "b.wav" }) };
    const std::string texts[] = { lists[0].joinIntoString ("\n").toStdString(), lists[1].joinIntoString ("\n").toStdString() };
    ASSERT_TRUE (copyFilesToX11Clipboard (lists[0]));

    std::atomic<bool> stop { false };
    std::atomic<int> readCount { 0 };
    std::mutex readsLock;
    std::vector<Output> reads;
    std::thread reader ([&]
                        {
                            while (! stop)
                            {
                                auto read = readClipboard ("UTF8_STRING");
                                const std::lock_guard hold (readsLock);
                                reads.push_back (std::move (read));
                                ++readCount;
                            }
                        });

    // At least this many copies, and on until the reader has read a few times, however slow.
    constexpr int leastCopies = 40, leastReads = 10;
    const auto end = juce::Time::getMillisecondCounter() + 20000;
    int copies = 0, copied = 0;
    while (copies < leastCopies || (readCount < leastReads && juce::Time::getMillisecondCounter() < end))
    {
        ++copies;
        copied += copyFilesToX11Clipboard (lists[copies % 2]) ? 1 : 0;
        juce::Thread::sleep (10 + copies % 7);
    }
    stop = true;
    reader.join();

    EXPECT_EQ (copied, copies);
    EXPECT_EQ (clipboardThreads(), 1);
    EXPECT_GE (reads.size(), (size_t) leastReads);
    for (const auto& read : reads)
    {
        EXPECT_EQ (read.exitCode, 0);
        EXPECT_TRUE (read.bytes == texts[0] || read.bytes == texts[1]) << read.bytes;
    }
    EXPECT_EQ (readClipboard ("UTF8_STRING").bytes, texts[copies % 2]);
}

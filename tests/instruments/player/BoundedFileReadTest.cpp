#include "instruments/player/BoundedFileRead.h"
#include "tests/PeakMemory.h"

#include <gtest/gtest.h>

// The bounded read under the player's loader, with a limit of four kilobytes: files whose stated
// size tells the truth, and files of /proc, which state no size.
TEST (BoundedFileRead, ReadsNoMoreThanOneBytePastTheLimitWhateverSizeTheFileStates)
{
    constexpr juce::int64 limit = 4096;
    const auto home = juce::File::getSpecialLocation (juce::File::userHomeDirectory);
    const auto sized = [&home] (const juce::String& name, juce::int64 size)
    {
        const auto file = home.getChildFile (name);
        juce::FileOutputStream (file).writeRepeatedByte ('x', (size_t) size);
        return file;
    };

    struct Row { juce::File file; juce::String error; size_t bytes; };
    const Row rows[] {
        { sized ("at-the-limit.mid", limit), "", (size_t) limit },
        { sized ("past-the-limit.mid", limit + 1), "past-the-limit.mid is too large (over 4 KB)", 0 },
        { sized ("empty.mid", 0), "", 0 },
        // the libraries a JUCE program maps take more than 4 KB to list
        { juce::File ("/proc/self/maps"), "maps is too large (over 4 KB)", 0 },
        // goes on for the whole address space, in 8-byte entries: the kernel refuses a read of
        // the one byte past the limit
        { juce::File ("/proc/self/pagemap"), "Could not read pagemap: Invalid argument", 0 },
        // states no size, and fails where nothing is mapped
        { juce::File ("/proc/self/mem"), "Could not read mem: Input/output error", 0 },
    };
    for (const auto& row : rows)
    {
        ASSERT_TRUE (testsupport::resetPeakMemory());
        const auto before = testsupport::residentMemory();
        FileReadProgress progress;
        const auto read = readRegularFile (row.file, limit, &progress);
        EXPECT_EQ (read.error, row.error) << row.file.getFullPathName();
        EXPECT_EQ (read.bytes.getSize(), row.bytes) << row.file.getFullPathName();
        EXPECT_LT (testsupport::peakMemory() - before, 1024 * 1024) << row.file.getFullPathName();
        EXPECT_FALSE (progress.waitingOnFile.load()) << row.file.getFullPathName();
    }
}

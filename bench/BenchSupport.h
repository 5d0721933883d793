#pragma once
#include <juce_core/juce_core.h>

#include <cstdlib>
#include <vector>

// Helpers shared by the benchmark programs.
namespace benchsupport
{
/** A fresh folder in /tmp of this benchmark's own, deleted afterwards. */
struct TemporaryFolder
{
    TemporaryFolder()
    {
        char pattern[] = "/tmp/sonolume-bench-XXXXXX";
        folder = juce::File (juce::String (mkdtemp (pattern)));
    }

    ~TemporaryFolder() { folder.deleteRecursively(); }

    juce::File folder;
};

/** Keeps what the program writes (log, layouts) out of the real home folder. */
struct TemporaryHome : TemporaryFolder
{
    TemporaryHome()
    {
        setenv ("HOME", folder.getFullPathName().toRawUTF8(), 1);
        setenv ("XDG_CONFIG_HOME", folder.getChildFile (".config").getFullPathName().toRawUTF8(), 1);
    }
};

/** Chords of four notes from that note up, each set of four pitch classes once (495 of them), so
    that a widget shown one after another never meets one it showed lately: what a paint costs
    the first time a chord shows. */
inline std::vector<std::vector<int>> chordsNeverSeenLately (int lowest)
{
    std::vector<std::vector<int>> chords;
    for (int a = 0; a < 12; ++a)
        for (int b = a + 1; b < 12; ++b)
            for (int c = b + 1; c < 12; ++c)
                for (int d = c + 1; d < 12; ++d)
                    chords.push_back ({ lowest + a, lowest + b, lowest + c, lowest + d });
    return chords;
}
} // namespace benchsupport

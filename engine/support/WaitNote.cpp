/*
 * Keeps one list of what threads wait on, under one mutex: begin adds or renames a note's entry,
 * end erases it, and describeWaits reduces the list to one text per thread.
 */
#include "engine/support/WaitNote.h"

#include <algorithm>
#include <mutex>
#include <thread>
#include <vector>

namespace
{
struct Entry
{
    const WaitNote* note;
    std::thread::id thread;
    juce::String what;
};

// Oldest first. Made once and never destroyed: notes held by static objects end at exit.
struct Notes
{
    std::mutex lock;
    std::vector<Entry> entries;
};

Notes& notes()
{
    static auto* const made = new Notes();
    return *made;
}
} // namespace

WaitNote::WaitNote (const juce::String& what)
{
    begin (what);
}

WaitNote::~WaitNote()
{
    end();
}

void WaitNote::begin (const juce::String& what)
{
    auto& all = notes();
    const std::lock_guard hold (all.lock);
    for (auto& entry : all.entries)
    {
        if (entry.note == this)
        {
            // The entry keeps its place and thread, so renaming an outer note does not put it
            // ahead of a nested one.
            entry.what = what;
            return;
        }
    }
    all.entries.push_back ({ this, std::this_thread::get_id(), what });
}

void WaitNote::end()
{
    auto& all = notes();
    const std::lock_guard hold (all.lock);
    // Erases nothing when the note was never begun or has already ended, so the destructor may
    // follow an end().
    std::erase_if (all.entries, [this] (const Entry& entry) { return entry.note == this; });
}

juce::String describeWaits()
{
    auto& all = notes();
    const std::lock_guard hold (all.lock);
    std::vector<std::thread::id> threads;
    juce::StringArray newest;
    for (const auto& entry : all.entries)
    {
        const auto known = std::find (threads.begin(), threads.end(), entry.thread);
        if (known == threads.end())
        {
            threads.push_back (entry.thread);
            newest.add (entry.what);
        }
        else
        {
            // A later entry of a known thread replaces its text in the same slot: A "load", B
            // "scan", A "close" gives "close; scan".
            newest.set ((int) (known - threads.begin()), entry.what);
        }
    }
    return newest.joinIntoString ("; ");
}

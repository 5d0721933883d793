/*
 * Keeps a process-wide list of named notes under one mutex: a note's constructor appends its
 * address and text, its destructor erases the entry with that address, and describeLeftBehind
 * joins the texts that remain.
 */
#include "engine/support/LeftBehind.h"

#include <algorithm>
#include <mutex>
#include <vector>

namespace
{
// Oldest first. Made once and never destroyed: the threads holding notes outlive the static objects.
struct LeftBehindNotes
{
    std::mutex lock;
    std::vector<std::pair<const LeftBehindNote*, juce::String>> entries;
};

LeftBehindNotes& leftBehindNotes()
{
    static auto* const made = new LeftBehindNotes();
    return *made;
}
} // namespace

LeftBehindNote::LeftBehindNote (const juce::String& what)
{
    auto& all = leftBehindNotes();
    const std::lock_guard hold (all.lock);
    all.entries.emplace_back (this, what);
}

LeftBehindNote::~LeftBehindNote()
{
    auto& all = leftBehindNotes();
    const std::lock_guard hold (all.lock);
    // Matched by address and not by text, since two notes may carry the same words.
    std::erase_if (all.entries, [this] (const auto& entry) { return entry.first == this; });
}

juce::String describeLeftBehind()
{
    auto& all = leftBehindNotes();
    const std::lock_guard hold (all.lock);
    juce::StringArray names;
    for (const auto& entry : all.entries)
        names.add (entry.second);
    return names.joinIntoString ("; ");
}

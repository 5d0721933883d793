#pragma once
#include <juce_core/juce_core.h>

#include <atomic>
#include <memory>

// A text setting that one thread replaces while others read it: the shared text is swapped in one
// atomic exchange, so a reader sees either the old or the new text, never a torn one. Not for
// the audio thread (reading copies the text).
class AtomicString
{
public:
    AtomicString() = default;
    explicit AtomicString (const juce::String& initial) : text (std::make_shared<const juce::String> (initial)) {}

    juce::String get() const { return *text.load(); }
    void set (const juce::String& newText) { text.store (std::make_shared<const juce::String> (newText)); }

private:
    std::atomic<std::shared_ptr<const juce::String>> text { std::make_shared<const juce::String>() };

    JUCE_DECLARE_NON_COPYABLE (AtomicString)
};

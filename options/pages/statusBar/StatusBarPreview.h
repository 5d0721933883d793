#pragma once
#include <array>
#include <juce_graphics/juce_graphics.h>

// The Status bar page's painting: each item's tag beside its switch and the mock-up of the status
// bar under the switches, which follows them as they change. Colours by role at paint time.
// Message thread only.

/** One of the status bar's seven optional items: its row label, its tag and its mock-up text. */
struct StatusBarItemText
{
    const char* label;
    const char* tag;
    /** UTF-8. */
    const char* preview;
};

inline constexpr int numStatusBarItems = 7;

inline constexpr std::array<StatusBarItemText, numStatusBarItems> statusBarItemTexts { {
    { "Record", "BUTTON", "\xe2\x97\x8f Record \xe2\x96\xbe" },
    { "Grab clip", "CLIP", "Grab clip" },
    { "Sustain", "PEDAL", "Sustain" },
    { "MIDI in", "INDICATOR", "\xe2\x97\x8f MIDI in" },
    { "Key", "PICKER", "Key \xe2\x96\xbe" },
    { "Metronome", "TEMPO", "Tap 120 \xe2\x97\x8b\xe2\x97\x8f" },
    { "Player", "MIDI FILE", "\xe2\x96\xb6 1:03 / 3:24" },
} };

using StatusBarItems = std::array<bool, numStatusBarItems>;

/** The mock-up texts of the items that are on, in order, four spaces apart. */
juce::String statusPreviewText (const StatusBarItems& itemsOn);

/** The opacity of an item's tag: half when the item is off, times 0.45 when the bar is hidden. */
float statusTagOpacity (bool itemOn, bool barShown);

/** The tags, right-aligned 50 px short of each row's right edge. */
void paintStatusBarTags (juce::Graphics& g, const std::array<juce::Rectangle<int>, numStatusBarItems>& rows,
                         const StatusBarItems& itemsOn, bool barShown);

/** "PREVIEW" above the strip, then the strip: the texts of the items that are on and "LIVE" at
    the right, the texts cut short with an ellipsis before they reach "LIVE"; or, with the bar
    hidden, a line that says so. */
void paintStatusBarPreview (juce::Graphics& g, juce::Rectangle<int> strip, const StatusBarItems& itemsOn, bool barShown);

/** Where the strip's texts go: the items' texts at the left, "LIVE" at the right. */
struct PreviewAreas
{
    juce::Rectangle<float> text, live;
};

PreviewAreas statusPreviewAreas (juce::Rectangle<int> strip);

/** The glyphs the strip shows of the items' texts in that width, as a string. */
juce::String curtailedPreviewText (const juce::String& text, float width);

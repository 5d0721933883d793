/*
 * Builds the panel from constant tables: makeSections() copies the tile rows into sections, and
 * Content turns them into buttons inside a viewport below a painted header. A tile click travels
 * through Content's onPick to onAddWidget, while a release inside closeArea calls onClose.
 * resized() sets closeArea, which both paint() and the hit test read. getPreferredHeight() repeats
 * the spacing of Content::layOut(), so the two must change together.
 */
#include "canvas/editing/WidgetPalette.h"
#include "canvas/kit/look/Fonts.h"
#include "canvas/kit/look/Theme.h"

#include <span>

namespace
{
struct TileRow
{
    const char* label;
    const char* kind;
};

struct SectionRow
{
    const char* title;
    std::span<const TileRow> tiles;
};

// The palette's own short labels; the registry's display names are used everywhere else.
constexpr TileRow notesAndTheory[] {
    { "Keyboard", "keyboard" }, { "Piano Roll", "pianoRoll" }, { "Chord Name", "chordName" },
    { "Circle", "circleOfFifths" }, { "Now Playing", "notePills" }, { "Chromatic", "chromaticStrip" },
    { "Key Badge", "keyBadge" }, { "Staff", "musicStaff" }, { "Pad Grid", "padGrid" },
};
constexpr TileRow rhythmAndTiming[] {
    { "Metronome", "metronome" }, { "Beat Bar", "beatBar" },
};
constexpr TileRow audioAndMetering[] {
    { "Scope", "oscilloscope" }, { "Spectrum", "spectrum" }, { "Spectrogram", "spectrogram" },
    { "Waveform", "waveform" }, { "VU", "vuMeter" }, { "Loudness", "loudness" },
    { "Stereometer", "stereometer" }, { "Camera", "camera" },
};
// Sections and their tiles appear on the panel in table order.
constexpr SectionRow sectionRows[] {
    { "Notes & theory", notesAndTheory },
    { "Rhythm & timing", rhythmAndTiming },
    { "Audio & metering", audioAndMetering },
};

constexpr int headerHeight = 45, bottomMargin = 8;

struct InkRow
{
    // A pointer to member lets ink() fill each colour in one loop; the values are ARGB, so
    // 0x17FFFFFF is white at about 9 % opacity.
    juce::Colour WidgetPalette::Ink::* entry;
    juce::uint32 dark, light;
};

constexpr InkRow inkRows[] {
    { &WidgetPalette::Ink::tileLabel, 0xFFC9C9D0, 0xFF36363D },
    { &WidgetPalette::Ink::tileOutline, 0x17FFFFFF, 0x2E000000 },
    { &WidgetPalette::Ink::tileOutlineOver, 0x24FFFFFF, 0x33000000 },
    { &WidgetPalette::Ink::headerLine, 0x12FFFFFF, 0x1F000000 },
};

std::vector<WidgetPalette::Section> makeSections()
{
    std::vector<WidgetPalette::Section> sections;
    for (const auto& row : sectionRows)
    {
        auto& section = sections.emplace_back();
        section.title = row.title;
        for (const auto& tile : row.tiles)
            section.items.push_back ({ tile.label, tile.kind });
    }
    return sections;
}
} // namespace

// Content keeps a reference to sections, so sections must stay declared before content in the
// class.
WidgetPalette::WidgetPalette()
    : sections (makeSections()),
      content (std::make_unique<Content> (sections))
{
    // onAddWidget is looked up at click time, so the owner may set it after construction.
    content->onPick = [this] (const juce::String& kind)
    {
        if (onAddWidget)
            onAddWidget (kind);
    };

    viewport.setScrollBarsShown (true, false);
    viewport.setScrollBarThickness (8);
    // Passing false leaves ownership with the content pointer; the viewport is declared after it
    // and so is destroyed first.
    viewport.setViewedComponent (content.get(), false);
    addAndMakeVisible (viewport);
}

WidgetPalette::~WidgetPalette() = default;

WidgetPalette::Ink WidgetPalette::ink()
{
    Ink result;
    for (const auto& row : inkRows)
        result.*row.entry = juce::Colour (isLightTheme() ? row.light : row.dark);
    return result;
}

int WidgetPalette::getPreferredHeight() const
{
    // Odd counts round up to a full row: 9, 2 and 8 tiles give 5, 1 and 4 rows, so 8 + 3 * 26 + 10
    // * 53 = 616, and 675 with header and margins.
    int height = 8;
    for (const auto& section : sections)
        height += 26 + 53 * (((int) section.items.size() + 1) / 2);
    return height + headerHeight + 6 + bottomMargin;
}

//==============================================================================
void WidgetPalette::paint (juce::Graphics& g)
{
    const auto w = (float) getWidth(), h = (float) getHeight();
    g.setColour (theme().cardBackground);
    g.fillRoundedRectangle (0.0f, 0.0f, w, h, 11.0f);
    g.setColour (theme().panelBorder);
    g.drawRoundedRectangle (0.5f, 0.5f, w - 1, h - 1, 11.0f, 1.0f);

    g.setColour (theme().textPrimary);
    g.setFont (getInterfaceFont (13.0f, 600));
    g.drawText ("Add widget", juce::Rectangle<int> (14, 0, juce::jmax (getWidth() - 28, 0), juce::jmin (getHeight(), 44)),
                juce::Justification::centredLeft, false);

    g.setColour (theme().textLabel);
    g.setFont (getInterfaceFont (13.0f, 400));
    g.drawText ("X", closeArea, juce::Justification::centred, false);

    g.setColour (ink().headerLine);
    g.fillRect (1.0f, 44.0f, w - 2, 1.0f);
}

void WidgetPalette::resized()
{
    const auto w = getWidth(), h = getHeight();
    closeArea = { w - 30, 12, 20, 20 };

    // The header and then the bottom margin are clipped to what is left, so a very short panel
    // gives a viewport of height 0, not a negative one.
    const auto top = juce::jmin (h, headerHeight);
    viewport.setBounds (2, top, juce::jmax (w - 4, 0), juce::jmax (h - top - juce::jmin (h - top, bottomMargin), 0));

    const auto viewWidth = viewport.getWidth();
    // The 10 px held back keep the tiles clear of the 8 px scroll bar.
    content->layOut (viewWidth - 10 > 120 ? viewWidth - 10 : 120);
}

// Only the release position counts, not where the press began.
void WidgetPalette::mouseUp (const juce::MouseEvent& event)
{
    if (closeArea.contains (event.getPosition()) && onClose)
        onClose();
}

/*
 * Turns the canvas into a layout document and back. Reading empties the canvas, sets the grid
 * before any widget is added, and collects old glow values on the way, since they can only be
 * compared once all widgets are there. The frames are then laid out and the same root goes to the
 * owner's hook. The flag readingLayout stays set throughout, so that saveWorkingLayout does
 * nothing meanwhile.
 */
#include "canvas/WidgetCanvas.h"
#include "canvas/layout/LayoutReading.h"
#include "canvas/layout/LayoutText.h"
#include "canvas/layout/LegacyGlow.h"

// The canvas's part of a layout document: the grid and window size on the root, and one Widget
// element per frame. The owner writes and applies the rest through its two hooks.

namespace
{
constexpr int maximumCols = 48, maximumRows = 32, minimumCells = 2;

/** A grid size of 1 or less reads as 2. */
int readGridSize (const juce::XmlElement& root, const char* name, int current, int maximum)
{
    // With a maximum of 48, a stored 60 reads as 48 and a stored 0 as 2.
    const auto value = readLayoutInt (root, name, current);
    return value <= 1 ? minimumCells : juce::jmin (value, maximum);
}

/** The widget's own MIDI input, under its present name or the pad grid's older one. */
juce::String readDeviceAttribute (const juce::XmlElement& element, const char* name, const char* olderName)
{
    // The older name counts only when the present attribute is missing; one that is there but
    // empty still wins.
    return element.getStringAttribute (name, element.getStringAttribute (olderName));
}
} // namespace

std::unique_ptr<juce::XmlElement> WidgetCanvas::toXml (bool includeInstrument) const
{
    auto root = std::make_unique<juce::XmlElement> (layoutRootTag);
    root->setAttribute ("schemaVersion", 1);
    root->setAttribute ("cols", cols);
    root->setAttribute ("rows", rows);

    const auto* holder = getParentComponent();
    // The size comes from the owner, else from the parent component, else from the last layout
    // that carried one. A source with a zero or negative side is passed over, and when none is
    // left the document gets no size.
    auto size = getWindowSize ? getWindowSize() : juce::Point<int>();
    if (size.x <= 0 || size.y <= 0)
        size = holder != nullptr && holder->getWidth() > 0 && holder->getHeight() > 0
             ? juce::Point<int> (holder->getWidth(), holder->getHeight())
             : juce::Point<int> (layoutWidth, layoutHeight);
    if (size.x > 0 && size.y > 0)
    {
        root->setAttribute ("width", size.x);
        root->setAttribute ("height", size.y);
    }

    for (const auto* frame : frames)
    {
        const auto& widget = *frame->getWidget();
        auto* element = root->createNewChildElement ("Widget");
        element->setAttribute ("type", frame->kind);
        element->setAttribute ("gx", (double) frame->gx);
        element->setAttribute ("gy", (double) frame->gy);
        element->setAttribute ("gw", (double) frame->gw);
        element->setAttribute ("gh", (double) frame->gh);
        element->setAttribute ("font", widget.getFontFamily());
        element->setAttribute ("uid", widget.uid);
        element->setAttribute ("glowMode", widget.getGlowMode());
        element->setAttribute ("glowAmount", (double) widget.getGlowAmount());
        element->setAttribute ("noteNames", widget.getNoteNames());
        element->setAttribute ("midiDeviceId", widget.getMidiDeviceId());
        element->setAttribute ("midiDeviceName", widget.getMidiDeviceName());
        // This runs after the shared attributes, so a widget that writes one of those names
        // replaces the value above.
        widget.saveAttributes (*element);
    }

    if (onWriteLayoutExtras)
        onWriteLayoutExtras (*root, includeInstrument);
    return root;
}

void WidgetCanvas::loadFromXml (const juce::XmlElement& root, bool restoreWindowSize)
{
    // The setter puts the old value back on every way out of the function.
    const juce::ScopedValueSetter<bool> reading (readingLayout, true);
    clear();
    cols = readGridSize (root, "cols", cols, maximumCols);
    rows = readGridSize (root, "rows", rows, maximumRows);

    std::vector<LegacyGlow> legacyGlows;
    for (const auto* element : root.getChildIterator())
    {
        // JUCE's hasTagName would complain about a tag in another case; any case is fine here
        if (! element->getTagName().equalsIgnoreCase ("Widget"))
            continue;

        auto* widget = addWidget (element->getStringAttribute ("type"),
                                  (float) readLayoutReal (*element, "gx", 0.0), (float) readLayoutReal (*element, "gy", 0.0),
                                  (float) readLayoutReal (*element, "gw", 2.0), (float) readLayoutReal (*element, "gh", 1.0),
                                  element->getStringAttribute ("font"));
        if (widget == nullptr)
            continue;

        if (const auto uid = element->getStringAttribute ("uid"); uid.isNotEmpty())
            widget->uid = uid;
        widget->loadAttributes (*element);

        // Read after loadAttributes, so a missing amount falls back to what the widget holds by
        // then.
        const auto amount = (float) readLayoutReal (*element, "glowAmount", widget->getGlowAmount());
        // A numeric glowMode wins over the old "glow" flag; with neither, the widget's glow is
        // left alone.
        if (hasLayoutNumber (*element, "glowMode"))
            widget->setGlow (readLayoutInt (*element, "glowMode", -1), amount);
        else if (element->hasAttribute ("glow"))
            legacyGlows.push_back ({ widget, element->getBoolAttribute ("glow"), amount });

        widget->setNoteNames (readLayoutInt (*element, "noteNames", widget->getNoteNames()));
        widget->setMidiDevice (readDeviceAttribute (*element, "midiDeviceId", "padDeviceId"),
                               readDeviceAttribute (*element, "midiDeviceName", "padDeviceName"));
    }
    if (! legacyGlows.empty())
        applyLegacyGlow (legacyGlows);

    layoutFrames();
    setKeyIndex (appKeyIndex);

    if (onApplyLayoutSettings)
        onApplyLayoutSettings (root);

    // Both sides must be positive, or the earlier layoutWidth and layoutHeight stay. They are what
    // toXml falls back on, so they are kept even when the window is not to be resized.
    const auto width = readLayoutInt (root, "width", 0), height = readLayoutInt (root, "height", 0);
    if (width > 0 && height > 0)
    {
        layoutWidth = width;
        layoutHeight = height;
        if (restoreWindowSize && onRestoreWindowSize)
            onRestoreWindowSize (width, height);
    }
    selectionChanged();
}

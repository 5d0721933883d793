/*
 * Keeps a row of labels with one selected index, and draws it in one of two styles. Each label has
 * a TabStop at the same index, which lies over its segment and takes the keys, while the mouse
 * goes through to the control. A key press goes by setSelectedIndex() and a click by mouseUp();
 * both store the index before they call onChange, so the callback already reads the new selection.
 * Segments are only added, so an index stays valid once given.
 */
#include "canvas/kit/controls/SegmentedControl.h"
#include "canvas/kit/look/Fonts.h"
#include "canvas/kit/look/Theme.h"

namespace
{
// However narrow the control, nothing is drawn with a negative size.
juce::Rectangle<float> area (float x, float y, float w, float h)
{
    return { x, y, juce::jmax (w, 0.0f), juce::jmax (h, 0.0f) };
}
} // namespace

void SegmentedControl::addSegment (const juce::String& label)
{
    // Taken before the label is added, so it is the new segment's own index. The first segment
    // gets 0, which is selected from the start without a call to onChange.
    const auto index = segments.size();
    segments.add (label);
    // Held by pointer, so the stops stay where they are as the vector grows; the component tree
    // refers to them by address.
    auto& stop = *stops.emplace_back (std::make_unique<TabStop> (label));
    stop.onPress = [this, index] { setSelectedIndex (index, true); };
    // Added hidden; place() shows it once it has an area.
    addChildComponent (stop);
    // One more segment narrows the share of all the others, so every stop is placed again.
    resized();
    repaint();
}

// Each stop covers the part of the width that a click selects its segment in.
void SegmentedControl::resized()
{
    const auto n = (int) stops.size();
    // Multiplying before dividing gives neighbours the same edge and loses no pixel: 100 px in
    // three parts has edges at 0, 33, 66 and 100.
    for (int i = 0; i < n; ++i)
        stops[(size_t) i]->place (juce::Rectangle<int>::leftTopRightBottom (i * getWidth() / n, 0, (i + 1) * getWidth() / n, getHeight()));
}

void SegmentedControl::setSelectedIndex (int index, bool notify)
{
    // The inner jmax keeps the upper limit from being -1 with no segments. With three, 5 becomes 2
    // and -1 becomes 0.
    index = juce::jlimit (0, juce::jmax (segments.size() - 1, 0), index);
    if (index == selected)
        return;

    selected = index;
    repaint();
    if (notify && onChange)
        onChange (selected);
}

void SegmentedControl::setMonoStyle (bool useNoteFontLabels)
{
    boxed = true;
    noteFontLabels = useNoteFontLabels;
    repaint();
}

// Read only by paintBoxed(), so it shows once setMonoStyle() has been called.
void SegmentedControl::setJoinedSegments()
{
    joined = true;
    repaint();
}

// Takes effect only with both the boxed style and joined segments.
void SegmentedControl::setAccentSelection()
{
    accentSelection = true;
    repaint();
}

void SegmentedControl::mouseUp (const juce::MouseEvent& event)
{
    const int n = segments.size();
    // The width is the divisor below.
    if (n == 0 || getWidth() <= 0)
        return;

    // At 300 px with three segments, x = 150 gives 1. The mouse may be released outside after a
    // drag: x = 300 would give 3 and is held to 2, and a negative x ends at 0.
    const auto index = juce::jlimit (0, n - 1, (int) (event.position.x * (float) n / (float) getWidth()));
    if (index != selected)
    {
        selected = index;
        repaint();
        if (onChange)
            onChange (selected);
    }
}

void SegmentedControl::paint (juce::Graphics& g)
{
    if (boxed)
        paintBoxed (g);
    else
        paintPlain (g);
}

void SegmentedControl::paintPlain (juce::Graphics& g)
{
    const auto w = (float) getWidth();
    const auto h = (float) getHeight();
    const auto pad = badgeStyle ? 4.0f : 2.0f;
    const auto outerRadius = badgeStyle ? 8.0f : 1.0f;
    const auto segmentRadius = badgeStyle ? 7.0f : 0.0f;
    // A badge stands out above the track, so the track starts 9 px lower. The badge is 16 px high
    // from the top edge and overlaps it by 7.
    const auto top = badgeStyle && recSegment >= 0 ? 9.0f : 0.0f;
    const auto f = h - top;

    g.setColour (theme().plotBackground);
    g.fillRoundedRectangle (area (0.0f, top, w, f), outerRadius);
    g.setColour (theme().outline);
    g.drawRoundedRectangle (area (0.5f, top + 0.5f, w - 1, f - 1), outerRadius, 1.0f);

    const int n = segments.size();
    if (n == 0)
        return;

    const auto u = w / (float) n;
    for (int i = 0; i < n; ++i)
    {
        // At 300 px with three segments and a pad of 4, segment 1 starts at 104 and is 92 wide.
        const auto segment = area ((float) i * u + pad, top + pad, u - 2 * pad, f - 2 * pad);
        const bool isSelected = i == selected;
        const bool isRec = i == recSegment;

        auto labelColour = theme().textSecondary;
        if (isSelected)
        {
            g.setColour (isRec ? theme().accent : theme().controlBackground);
            g.fillRoundedRectangle (segment, segmentRadius);
            labelColour = isRec ? juce::Colours::white : theme().textPrimary;
        }
        else if (isRec)
        {
            // The recording segment keeps a half-transparent accent outline while another one is
            // selected.
            g.setColour (theme().accent.withAlpha ((juce::uint8) 0x80));
            g.drawRoundedRectangle (segment, segmentRadius, 1.0f);
        }

        g.setColour (labelColour);
        g.setFont (getInterfaceFont (14.0f, isSelected ? 600 : 500));
        g.drawText (segments[i], segment, juce::Justification::centred, true);

        if (! isRec)
            continue;

        if (badgeStyle)
        {
            const auto badge = area (segment.getRight() - 44, 0.0f, 42.0f, 16.0f);
            g.setColour (theme().accent);
            g.fillRoundedRectangle (badge, 4.0f);
            // An edge in the window's colour sets the badge off from the track it overlaps.
            g.setColour (theme().windowBackground);
            g.drawRoundedRectangle (badge.reduced (0.5f), 4.0f, 1.5f);
            g.setColour (juce::Colours::white);
            g.setFont (getNoteFont (9.0f, 600));
            g.drawText ("REC", badge, juce::Justification::centred, false);
        }
        else
        {
            g.setColour (isSelected ? juce::Colours::white.withAlpha ((juce::uint8) 0xD9) : theme().accent);
            g.setFont (getNoteFont (8.0f, 500));
            g.drawText ("REC", area (segment.getRight() - 30, top + pad + 1, 28.0f, 11.0f), juce::Justification::centredRight, false);
        }
    }
}

void SegmentedControl::paintBoxed (juce::Graphics& g)
{
    const auto w = (float) getWidth();
    const auto h = (float) getHeight();

    g.setColour (theme().fieldBackground);
    g.fillRoundedRectangle (area (0.0f, 0.0f, w, h), 4.0f);
    g.setColour (theme().controlBorder);
    g.drawRoundedRectangle (area (0.5f, 0.5f, w - 1, h - 1), 4.0f, 1.0f);

    const int n = segments.size();
    if (n == 0)
        return;

    g.setFont (noteFontLabels ? getNoteFont (11.5f, 500) : getInterfaceFont (12.5f, 500));
    // Joined segments leave room only for the 1 px border; padded ones stand 3 px in.
    const auto inset = joined ? 1.0f : 3.0f;
    const auto u = (w - 2 * inset) / (float) n;

    for (int i = 0; i < n; ++i)
    {
        const auto segment = area (inset + (float) i * u, inset, u, h - 2 * inset);
        const bool isSelected = i == selected;

        if (isSelected && joined)
        {
            const bool first = i == 0, last = i == n - 1;
            juce::Path fill;
            // The flags go top left, top right, bottom left, bottom right: the first segment
            // rounds its left corners, the last its right ones, a middle one none, and a single
            // segment all four.
            fill.addRoundedRectangle (segment.getX(), segment.getY(), segment.getWidth(), segment.getHeight(), 3.0f, 3.0f,
                                      first, last, first, last);
            g.setColour (accentSelection ? theme().accent : theme().controlHover);
            g.fillPath (fill);
        }
        else if (isSelected)
        {
            g.setColour (theme().controlHover);
            g.fillRoundedRectangle (area (segment.getX() + 0.5f, 3.5f, u - 1, h - 7), 5.0f);
        }

        // One divider between each two neighbours and none after the last. It lies in the last
        // pixel of its own segment, so the next one's fill does not cover it.
        if (joined && i < n - 1)
        {
            const auto x = segment.getRight() - 0.5f;
            g.setColour (theme().divider);
            g.drawLine (x, 2.0f, x, juce::jmax (2.0f, h - 2), 1.0f);
        }

        auto labelColour = isSelected ? theme().textPrimary : theme().textLabel;
        // A fixed near-black on the accent fill, whatever the theme's text colours.
        if (isSelected && joined && accentSelection)
            labelColour = juce::Colour (0xFF0A0A0C);
        g.setColour (labelColour);
        g.drawText (segments[i], segment, juce::Justification::centred, true);
    }
}

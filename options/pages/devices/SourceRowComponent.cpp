/*
 * Lays out and paints one source row and reports what is pressed on it. setRow stores a copy of
 * the record and resized works out the rectangles; both then call placeStops, because the key
 * stops depend on the record and the layout alike. A mouse click and a key on a stop end in the
 * same three press methods. Those only call the callbacks: the stored record changes with the next
 * setRow.
 */
#include "options/pages/devices/SourceRowComponent.h"
#include "options/OptionsStyle.h"
#include "options/pages/devices/ListRowPainting.h"

namespace
{
constexpr int insetX = 6, insetY = 2, gap = 10, buttonSize = 19, buttonPitch = 22, trackGroupWidth = 85;
constexpr int rowSliderHeight = 18, checkBoxMaximum = 20, nameGap = 8;

/** A rectangle of that size centred on the place, cut to it. */
juce::Rectangle<int> centredIn (juce::Rectangle<int> place, int width, int height)
{
    return juce::Rectangle<int> (width, height).withCentre (place.getCentre()).getIntersection (place);
}
} // namespace

SourceRowLayout sourceRowLayout (int width, int height)
{
    // Each removeFrom call shrinks inner, so the order of the calls sets both the order of the
    // parts and who loses in a narrow row: the slider is served first, the name gets the
    // remainder.
    auto inner = juce::Rectangle<int> (width, height).reduced (insetX, insetY);
    SourceRowLayout layout;

    // The slider takes up the change between widths 336 and 406, where it grows from 60 to 130. At
    // width 400 it gets 124, and with a check box of 20 the name runs from 34 to 136; at 350 the
    // slider gets 74 and the name is still 102 wide.
    const auto sliderPlace = inner.removeFromRight (juce::jlimit (60, 130, width - 276));
    layout.slider = centredIn (sliderPlace, sliderPlace.getWidth(), rowSliderHeight);

    inner.removeFromRight (gap);
    const auto trackPlace = inner.removeFromRight (trackGroupWidth);
    for (int i = 0; i < 4; ++i)
    {
        // The last button starts at 3 * 22 = 66 and ends at 85, the full group width. Counting
        // from the right edge means that a place narrower than the group cuts the leftmost buttons
        // first.
        const juce::Rectangle<int> button (trackPlace.getRight() - trackGroupWidth + i * buttonPitch,
                                           trackPlace.getCentreY() - buttonSize / 2, buttonSize, buttonSize);
        layout.tracks[(size_t) i] = button.getIntersection (trackPlace);
    }

    inner.removeFromRight (gap);
    layout.mono = centredIn (inner.removeFromRight (buttonSize), buttonSize, buttonSize);

    inner.removeFromRight (gap);
    // The 4 is the top and bottom inset together, so the box stays square in a low row: height 20
    // gives 16, and from height 24 on it stays at 20.
    const auto side = juce::jmin (height - 4, checkBoxMaximum);
    layout.checkBox = centredIn (inner.removeFromLeft (side), side, side);

    inner.removeFromLeft (nameGap);
    layout.name = inner;
    return layout;
}

//==============================================================================
SourceRowComponent::SourceRowComponent()
{
    gain.setRange (0.0, 1.5, 0.01);
    gain.setDoubleClickReturnValue (true, 1.0);
    // With the wheel off, the slider passes wheel movement to its parents, so scrolling with the
    // pointer over a row does not change its gain.
    gain.setScrollWheelEnabled (false);
    gain.setValue (row.gain, juce::dontSendNotification);
    gain.onValueChange = [this]
    {
        if (onGain)
            onGain ((float) gain.getValue());
    };
    addAndMakeVisible (gain);

    switchStop.onPress = [this] { pressSwitch(); };
    monoStop.onPress = [this] { pressMono(); };
    for (int i = 0; i < 4; ++i)
        trackStops[(size_t) i].onPress = [this, i] { pressTrack (i); };
    for (auto* stop : { &switchStop, &monoStop, &trackStops[0], &trackStops[1], &trackStops[2], &trackStops[3] })
        addChildComponent (stop);
}

SourceRowComponent::~SourceRowComponent() = default;

void SourceRowComponent::setRow (const AudioSourceRow& newRow)
{
    row = newRow;
    // A notification here would send the value back through onGain as if the user had moved the
    // slider.
    gain.setValue (row.gain, juce::dontSendNotification);
    gain.setEnabled (row.enabled && row.available);
    switchStop.setName (row.name);
    // The new record may differ in available, hasMono or locked, which decide what each stop
    // covers.
    placeStops();
    repaint();
}

//==============================================================================
void SourceRowComponent::mouseUp (const juce::MouseEvent& event)
{
    // The press counts on release, so a drag that began on the row does not switch the source.
    if (! row.available || event.mouseWasDraggedSinceMouseDown())
        return;

    const auto point = event.getPosition();
    for (int i = 0; i < 4; ++i)
    {
        // A hit on a track button ends the search even in a locked row: pressTrack then does
        // nothing, and the click does not go on to toggle the source.
        if (layout.tracks[(size_t) i].contains (point))
        {
            pressTrack (i);
            return;
        }
    }

    // Without the mono button its kept place belongs to the rest of the row, so a click there
    // toggles.
    if (row.hasMono && layout.mono.contains (point))
        pressMono();
    else
        pressSwitch();
}

void SourceRowComponent::pressTrack (int track)
{
    // The lock is tested here rather than in mouseUp, so it holds for clicks and keys alike.
    if (! row.locked && onTracks)
        onTracks (track);
}

void SourceRowComponent::pressMono()
{
    // Sends the state wanted, the opposite of the one shown; pressTrack and pressSwitch send no
    // new state and leave it to the receiver.
    if (onMono)
        onMono (! row.mono);
}

void SourceRowComponent::pressSwitch()
{
    if (onToggle)
        onToggle();
}

// An unavailable source takes no press; a locked one's tracks none either.
void SourceRowComponent::placeStops()
{
    // An empty rectangle stands for a part that takes no press. The switch's stop covers the check
    // box, the name and the gap between them.
    const auto shown = [this] (bool pressable, juce::Rectangle<int> part) { return row.available && pressable ? part : juce::Rectangle<int>(); };
    switchStop.place (shown (true, layout.checkBox.getUnion (layout.name)));
    monoStop.place (shown (row.hasMono, layout.mono));
    for (size_t i = 0; i < trackStops.size(); ++i)
        trackStops[i].place (shown (! row.locked, layout.tracks[i]));
}

void SourceRowComponent::paint (juce::Graphics& g)
{
    const auto on = row.enabled && row.available;
    paintListCheckBox (g, layout.checkBox.toFloat().reduced (1.0f), on, row.available ? 1.0f : 0.4f);

    g.setFont (getInterfaceFont (13.0f, 400));
    g.setColour (on ? optionsStyle::primaryText() : row.available ? optionsStyle::secondaryText() : optionsStyle::dimText());
    g.drawText (row.available ? row.name : row.name + "  (unavailable)", layout.name, juce::Justification::centredLeft, true);

    if (! row.available)
        return;

    g.setFont (getInterfaceFont (11.0f, 600));
    if (row.hasMono)
        paintSmallButton (g, layout.mono, "M", row.mono, on ? 1.0f : 0.5f);

    // The lock comes before the on state, so the track buttons of a locked row are faint even
    // while its source is on.
    const auto trackOpacity = row.locked ? 0.35f : on ? 1.0f : 0.5f;
    // Bit i of the mask is button i + 1: a mask of 5, binary 101, lights buttons 1 and 3.
    for (int i = 0; i < 4; ++i)
        paintSmallButton (g, layout.tracks[(size_t) i], juce::String (i + 1), (row.trackMask & (1u << i)) != 0, trackOpacity);
}

void SourceRowComponent::paintSmallButton (juce::Graphics& g, juce::Rectangle<int> button, const juce::String& text, bool selected,
                                           float opacity) const
{
    const auto bounds = button.toFloat();
    if (selected)
    {
        g.setColour (optionsStyle::accent().withMultipliedAlpha (opacity));
        g.fillRoundedRectangle (bounds, 1.0f);
        g.setColour (optionsStyle::recessedSurface().withMultipliedAlpha (opacity));
    }
    else
    {
        g.setColour (optionsStyle::cardBorder().withMultipliedAlpha (opacity));
        // The inset of 0.6 keeps the stroke, which reaches 0.5 to each side of its path, within
        // the button.
        g.drawRoundedRectangle (bounds.reduced (0.6f), 1.0f, 1.0f);
        g.setColour (optionsStyle::dimText().withMultipliedAlpha (opacity));
    }
    g.drawText (text, bounds, juce::Justification::centred, false);
}

void SourceRowComponent::resized()
{
    // The layout has to be renewed first, as the slider's bounds and the stops are both read from
    // it.
    layout = sourceRowLayout (getWidth(), getHeight());
    gain.setBounds (layout.slider);
    placeStops();
}

/*
 * Turns the frames' fractional cells into pixel bounds and keeps the widgets in step with app-wide
 * state. addWidget builds a widget through the factory, wires its callbacks to the canvas and
 * gives it the stored colour map and key; setColourMap and setKeyIndex update those stored values
 * and the widgets already present. Notes take two paths: pushNotes serves widgets without a device
 * of their own, while tickWidgets polls the devices of those showing. A frame's gx, gy, gw and gh
 * are what layoutFrames works from, so a change to them reaches the screen only after a layout.
 */
#include "canvas/WidgetCanvas.h"
#include "canvas/kit/look/Theme.h"

namespace
{
// Far beyond any screen, and small enough that JUCE's edge tables, which work in 1/256 px, never
// overflow an int while painting such a frame.
constexpr float pixelLimit = (float) (1 << 20);
constexpr float gridDotRadius = 1.9f / 2.0f;
// The disc's area, about 2.84 square pixels, shared among four pixels: about 0.71 of each.
constexpr float gridDotPixelCoverage = juce::MathConstants<float>::pi * gridDotRadius * gridDotRadius / 4.0f;
constexpr int minimumGridStep = 8;

int toPixels (float value)
{
    // NaN and infinity become 0, since neither can be rounded to an int; a finite 5,000,000 is
    // held at 1,048,576.
    return std::isfinite (value) ? juce::roundToInt (juce::jlimit (-pixelLimit, pixelLimit, value)) : 0;
}
} // namespace

WidgetCanvas::WidgetCanvas (WidgetFactory factory)
    : widgetFactory (std::move (factory))
{
}

WidgetCanvas::~WidgetCanvas()
{
    // the windows only borrow the widgets, which go with their frames afterwards
    popOuts.clear();
}

//==============================================================================
VizWidget* WidgetCanvas::addWidget (const juce::String& kind, float gx, float gy, float gw, float gh,
                                    const juce::String& fontFamily)
{
    jassert (widgetFactory != nullptr);
    auto widget = widgetFactory (kind);
    // A kind the factory cannot make leaves the canvas unchanged, so callers must check for null.
    if (widget == nullptr)
        return nullptr;

    if (fontFamily.isNotEmpty())
        widget->setFontFamily (fontFamily);

    widget->onSettingsChanged = [this] { saveWorkingLayout(); };
    // The kind is captured by value because the callback outlives this call. The canvas's own
    // callback is looked up when it fires, so the owner may set it after adding widgets.
    widget->onSaveAsDefault = [this, kind] (const juce::XmlElement& attributes)
    {
        if (onSaveWidgetDefaults)
            onSaveWidgetDefaults (kind, attributes);
    };
    widget->onKeyChosen = [this] (int keyIndex)
    {
        if (onKeyChosen)
            onKeyChosen (keyIndex);
    };
    widget->host = this;
    widget->uid = juce::Uuid().toDashedString();

    // Taken before the move below, which leaves the unique_ptr empty.
    auto* added = widget.get();
    auto* frame = frames.add (std::make_unique<WidgetFrame> (kind, std::move (widget)));
    frame->gx = gx;
    frame->gy = gy;
    frame->gw = gw;
    frame->gh = gh;

    wireFrame (*frame);

    frame->setEditMode (editMode);
    addAndMakeVisible (frame);
    // The frame fills its cells without an inset here; the gutter is applied by the next
    // layoutFrames.
    frame->setBounds (framePixels (*frame, 0));

    // A negative id means that no app-wide map was set, so the widget keeps its own colours.
    if (appColourMap >= 0)
        added->applyColourMap (appColourMap);
    added->setKeyIndex (appKeyIndex);
    // setKeyIndex ignores a repeat, and a new widget already starts at key 0, so this makes sure
    // that its labels are spelled in that case too.
    added->refreshNaming();
    return added;
}

void WidgetCanvas::layoutFrames()
{
    for (auto* frame : frames)
    {
        const auto anchorUid = frame->getWidget()->getAnchorUid();
        if (anchorUid.isEmpty())
            continue;

        // A follower takes over only the anchor's column and width; its row and height stay its
        // own. If no other frame has that uid, it keeps the columns it had.
        for (const auto* anchor : frames)
        {
            if (anchor != frame && anchor->getWidget()->uid == anchorUid)
            {
                frame->gx = anchor->gx;
                frame->gw = anchor->gw;
                break;
            }
        }
    }

    // A separate pass, so that bounds are set only once the followers' columns are settled.
    for (auto* frame : frames)
        frame->setBounds (framePixels (*frame, gutter / 2));
}

juce::Rectangle<int> WidgetCanvas::framePixels (const WidgetFrame& frame, int inset) const
{
    // No frame needs more pixels than the canvas has: a broken layout's huge cells would otherwise
    // make a widget that paints through an image ask for hundreds of megabytes.
    const auto cell = cellsToPixels (frame.gx, frame.gy, frame.gw, frame.gh);
    // The inset comes off both sides: a 200 px cell with an inset of 4 gives 192 px. A cell
    // smaller than twice the inset ends at 0 instead of a negative size.
    return { cell.getX() + inset, cell.getY() + inset,
             juce::jlimit (0, getWidth(), cell.getWidth() - 2 * inset),
             juce::jlimit (0, getHeight(), cell.getHeight() - 2 * inset) };
}

juce::Rectangle<int> WidgetCanvas::cellsToPixels (float gx, float gy, float gw, float gh) const
{
    const auto cellWidth = (float) getWidth() / (float) cols;
    const auto cellHeight = (float) getHeight() / (float) rows;
    // Position and size are rounded separately: with cells 83.33 px wide, gx 1 gives 83 and gw 2
    // gives 167.
    return { toPixels (cellWidth * gx), toPixels (cellHeight * gy), toPixels (cellWidth * gw), toPixels (cellHeight * gh) };
}

void WidgetCanvas::selectionChanged()
{
    for (auto* frame : frames)
    {
        const auto selected = selection.contains (frame);
        // Only frames whose state differs are touched, so the rest cost no repaint.
        if (frame->selected != selected)
        {
            frame->selected = selected;
            frame->updateGearVisibility();
            frame->repaint();
        }
    }

    // Two or more selected frames are reported like none, as a cleared selection, because the
    // callback can describe just one widget.
    if (selection.size() == 1)
    {
        if (onWidgetSelected)
        {
            const auto* frame = selection.getFirst();
            onWidgetSelected (frame->getWidget(), frame->kind, frame->getWidget()->getFontFamily());
        }
    }
    else if (onSelectionCleared)
    {
        onSelectionCleared();
    }
}

//==============================================================================
void WidgetCanvas::setColourMap (int mapId)
{
    // A negative id is stored too: widgets already here keep their map, and later ones receive
    // none.
    appColourMap = mapId;
    if (mapId >= 0)
        for (auto* frame : frames)
            frame->getWidget()->applyColourMap (mapId);
    saveWorkingLayout();
}

void WidgetCanvas::setKeyIndex (int keyIndex)
{
    appKeyIndex = keyIndex;
    for (auto* frame : frames)
        frame->getWidget()->setKeyIndex (keyIndex);
}

int WidgetCanvas::findKeyOverride() const
{
    // The first frame in order that pins a key wins. Key 0 is a valid pin, hence the test against
    // 0 and not for a non-zero value.
    for (const auto* frame : frames)
        if (const auto key = frame->getWidget()->getKeyOverride(); key >= 0)
            return key;
    return -1;
}

void WidgetCanvas::tickWidgets()
{
    for (auto* frame : frames)
    {
        auto* widget = frame->getWidget();
        // A hidden widget's change count is left behind, so its first poll after it shows again
        // delivers the notes sounding then. Polling comes before the tick so that the tick works
        // with current notes.
        if (windowShowing.shows (*widget))
        {
            widget->pollMidiInput();
            widget->tick();
        }
    }
}

void WidgetCanvas::pushNotes (const NoteSnapshot& snapshot)
{
    // Widgets with their own device are skipped, or the editor's notes would replace theirs.
    // Hidden widgets are served too, as this snapshot is not sent again by the tick.
    for (auto* frame : frames)
        if (auto* widget = frame->getWidget(); widget->getMidiDeviceId().isEmpty())
            widget->onNotes (snapshot);
}

void WidgetCanvas::refreshNaming()
{
    for (auto* frame : frames)
        frame->getWidget()->refreshNaming();
    repaint();
}

void WidgetCanvas::repaintWidgets()
{
    for (auto* frame : frames)
        frame->getWidget()->repaint();
    repaint();
}

//==============================================================================
juce::Array<WidgetLocation> WidgetCanvas::findWidgetsOfKind (const juce::String& kind)
{
    juce::Array<WidgetLocation> found;
    for (auto* frame : frames)
        if (frame->kind == kind)
            found.add ({ frame->getWidget(), frame->getWidget()->uid, frame->gx, frame->gy });
    return found;
}

VizWidget* WidgetCanvas::findWidgetByUid (const juce::String& uid)
{
    // Without this, an empty uid would match a widget whose own uid is empty.
    if (uid.isEmpty())
        return nullptr;

    for (auto* frame : frames)
        if (frame->getWidget()->uid == uid)
            return frame->getWidget();
    return nullptr;
}

void WidgetCanvas::requestLayout()
{
    // Laid out before saving, because the layout may change the cells of frames that follow an
    // anchor.
    layoutFrames();
    saveAndReport();
}

//==============================================================================
void WidgetCanvas::paint (juce::Graphics& g)
{
    // outside edit mode the owner's backdrop shows through
    if (! editMode)
        return;

    // A dot is a disc 1.9 px across centred on a pixel corner, so it covers the same quarter of
    // each of the four pixels around that corner: filling those pixels at that coverage looks the
    // same as filling the disc and costs a small fraction of it.
    g.setColour (theme().textPrimary.withAlpha ((juce::uint8) 71).withMultipliedAlpha (gridDotPixelCoverage));
    // The floor also keeps the loops below advancing if gridSize is 0 or negative.
    const auto step = juce::jmax (gridSize, minimumGridStep);
    const auto clip = g.getClipBounds();
    // Rounds up to a multiple of the step by integer division: with a step of 20, edge 45 gives
    // 60. Edge 0 would give 0 but is raised to 20, so no dots lie on the canvas's left or top
    // edge.
    const auto firstAtOrAfter = [step] (int edge) { return juce::jmax (step, (juce::jmax (edge, 0) + step - 1) / step * step); };
    // The clip's right edge is included because a dot there still covers the pixel to its left,
    // which is inside the clip.
    const auto lastX = juce::jmin (getWidth() - 1, clip.getRight());
    const auto lastY = juce::jmin (getHeight() - 1, clip.getBottom());
    for (auto y = firstAtOrAfter (clip.getY()); y <= lastY; y += step)
        for (auto x = firstAtOrAfter (clip.getX()); x <= lastX; x += step)
            g.fillRect (x - 1, y - 1, 2, 2);
}

void WidgetCanvas::paintOverChildren (juce::Graphics& g)
{
    // Drawn after the children, so the guides and spacing marks lie on top of the frames.
    if (editMode)
        paintDragFeedback (g, guides, spacingMarks);
}

void WidgetCanvas::resized()
{
    // Cell sizes depend on the canvas size, so the frames need new bounds although their cells are
    // unchanged.
    layoutFrames();
}

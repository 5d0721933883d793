#include "canvas/WidgetCanvas.h"
#include "canvas/kit/Theme.h"

namespace
{
// Far beyond any screen, and small enough that JUCE's edge tables, which work in 1/256 px, never
// overflow an int while painting such a frame.
constexpr float pixelLimit = (float) (1 << 20);
constexpr float gridDotSize = 1.9f;
constexpr int minimumGridStep = 8;

int toPixels (float value)
{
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
    if (widget == nullptr)
        return nullptr;

    if (fontFamily.isNotEmpty())
        widget->setFontFamily (fontFamily);

    widget->onSettingsChanged = [this] { saveWorkingLayout(); };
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

    auto* added = widget.get();
    auto* frame = frames.add (std::make_unique<WidgetFrame> (kind, std::move (widget)));
    frame->gx = gx;
    frame->gy = gy;
    frame->gw = gw;
    frame->gh = gh;

    frame->onPopOut = [this] (WidgetFrame& f) { popOut (&f); };
    frame->onBringBack = [this] (WidgetFrame& f) { popBack (&f); };

    frame->setEditMode (editMode);
    addAndMakeVisible (frame);
    const auto bounds = cellsToPixels (gx, gy, gw, gh);
    frame->setBounds (bounds.withSize (juce::jmax (bounds.getWidth(), 0), juce::jmax (bounds.getHeight(), 0)));

    if (appColourMap >= 0)
        added->applyColourMap (appColourMap);
    added->setKeyIndex (appKeyIndex);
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

    const auto half = gutter / 2;
    for (auto* frame : frames)
    {
        const auto cell = cellsToPixels (frame->gx, frame->gy, frame->gw, frame->gh);
        frame->setBounds (cell.getX() + half, cell.getY() + half,
                          juce::jmax (cell.getWidth() - 2 * half, 0), juce::jmax (cell.getHeight() - 2 * half, 0));
    }
}

juce::Rectangle<int> WidgetCanvas::cellsToPixels (float gx, float gy, float gw, float gh) const
{
    const auto cellWidth = (float) getWidth() / (float) cols;
    const auto cellHeight = (float) getHeight() / (float) rows;
    return { toPixels (cellWidth * gx), toPixels (cellHeight * gy), toPixels (cellWidth * gw), toPixels (cellHeight * gh) };
}

void WidgetCanvas::selectionChanged()
{
    for (auto* frame : frames)
    {
        const auto selected = selection.contains (frame);
        if (frame->selected != selected)
        {
            frame->selected = selected;
            frame->updateGearVisibility();
            frame->repaint();
        }
    }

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
        if (widget->isShowing())
        {
            widget->pollMidiInput();
            widget->tick();
        }
    }
}

void WidgetCanvas::pushNotes (const NoteSnapshot& snapshot)
{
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
    if (uid.isEmpty())
        return nullptr;

    for (auto* frame : frames)
        if (frame->getWidget()->uid == uid)
            return frame->getWidget();
    return nullptr;
}

void WidgetCanvas::requestLayout()
{
    layoutFrames();
    saveWorkingLayout();
    if (onLayoutChanged)
        onLayoutChanged();
}

//==============================================================================
void WidgetCanvas::paint (juce::Graphics& g)
{
    // outside edit mode the owner's backdrop shows through
    if (! editMode)
        return;

    g.setColour (theme().textPrimary.withAlpha ((juce::uint8) 71));
    const auto step = juce::jmax (gridSize, minimumGridStep);
    for (int y = step; y < getHeight(); y += step)
        for (int x = step; x < getWidth(); x += step)
            g.fillEllipse ((float) x - gridDotSize / 2, (float) y - gridDotSize / 2, gridDotSize, gridDotSize);
}

void WidgetCanvas::resized()
{
    layoutFrames();
}

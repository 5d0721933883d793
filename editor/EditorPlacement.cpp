#include "canvas/kit/look/Fonts.h"
#include "canvas/kit/look/Theme.h"
#include "editor/Editor.h"
#include "editor/TopBarMetrics.h"
#include "engine/support/Log.h"

// Where the editor's children go when it is resized (the top bar's controls, the bars, the canvas,
// the editing panels and the overlays), whether a resize marks the layout changed, and the
// painting of the top bar and its wordmark. Message thread.

namespace
{
using TopBarMetrics::controlHeight;
using TopBarMetrics::narrowWidth;
using TopBarMetrics::compactWidth;
constexpr float chromeScales[] = { 0.9f, 1.0f, 1.1f };
constexpr int buttonGap = 6;
constexpr int frameIcon = 14, downloadIcon = 18;
constexpr int sourceTabsRoom = 97, narrowSourceTabsRoom = 253;    // what the layout button leaves them

juce::Font wordmarkFont()
{
    return getNoteFont (13.0f, 600);
}

/** A short vertical bar that sets a group of top-bar controls apart. */
void paintSeparator (juce::Graphics& g, int x, juce::Rectangle<int> topBar)
{
    g.setColour (theme().divider);
    g.fillRect (x, topBar.getY() + topBar.getHeight() / 2 - 9, 1, 18);
}
} // namespace

void AudioPluginAudioProcessorEditor::resized()
{
    uiScale = chromeScales[juce::jlimit (0, 2, uiSize)];
    aspectConstrainer.titleBarHeight = getTitleBarHeight();
    aspectConstrainer.sideBorder = getSideBorder();
    if (chromeHidden)
    {
        layOutFocusMode();
        return;
    }

    if (floatingControls != nullptr)
        floatingControls->hide();
    topBarArea = getLocalBounds().withHeight (juce::jmin (getHeight(), TopBarMetrics::height));
    layoutSourceControls (layOutLayoutButtons (layOutEditButton (layOutWindowButtons (layOutMoreButton()))));
    auto belowTopBar = getLocalBounds().withTrimmedTop (topBarArea.getHeight());
    layOutEditBar (belowTopBar);
    layOutStatusBar (belowTopBar);
    placeCanvas (belowTopBar);
    layOutEditingPanels (belowTopBar);
    layOutOverlays (belowTopBar);
    persistResize();
}

// Right-aligned at the edge, Save (while there are changes to save) and then the layout button,
// which gets what the wordmark and the source tabs leave, but at least 40 px. Returns the edge
// left of them.
int AudioPluginAudioProcessorEditor::layOutLayoutButtons (int rightEdge)
{
    const auto narrow = getWidth() < narrowWidth, compact = getWidth() < compactWidth;
    const auto y = (topBarArea.getHeight() - controlHeight) / 2;
    auto edge = rightEdge;
    const auto place = [&] (IconTextButton& button, int width)
    {
        button.setBounds (edge - width, y, width, controlHeight);
        edge -= width + buttonGap;
    };

    saveButton.setVisible (layoutModified);
    saveButton.setIconOnly (narrow);
    saveButton.setIcon (narrow ? downloadIcon : 0);
    if (saveButton.isVisible())
        place (saveButton, juce::jmax (saveButton.getIdealWidth(), narrow ? 30 : 52));

    layoutButton.setIconOnly (compact);
    layoutButton.setIcon (compact ? frameIcon : 0);
    const auto wanted = juce::jmax (layoutButton.getIdealWidth(), compact ? 40 : 110);
    const auto available = juce::jmax (40, edge - 12 - wordmarkWidth() - (narrow ? narrowSourceTabsRoom : sourceTabsRoom));
    place (layoutButton, juce::jmin (wanted, available));
    return edge;
}

void AudioPluginAudioProcessorEditor::placeCanvas (juce::Rectangle<int> area)
{
    if (canvas == nullptr)
        return;

    canvas->setBounds (area);
    canvas->layoutWidth = getWidth();
    canvas->layoutHeight = getHeight();
}

void AudioPluginAudioProcessorEditor::persistResize()
{
    const juce::Point<int> size (getWidth(), getHeight());
    if (! constructed || size == lastPersistedSize)
        return;

    const auto first = lastPersistedSize.isOrigin();
    lastPersistedSize = size;
    if (first)
        return;

    if (windowSettled && ! resizeSuppressed)
        markLayoutModified();
    else
        logLine ("Resize NOT persisted (" + juce::String (size.x) + "x" + juce::String (size.y) + "): settled="
                 + juce::String ((int) windowSettled) + " suppressed=" + juce::String ((int) resizeSuppressed) + ".");
}

void AudioPluginAudioProcessorEditor::paint (juce::Graphics& g)
{
    // A see-through window shows the desktop, or the canvas backdrop, outside edit mode.
    if (! transparencyApplied || (canvas != nullptr && canvas->isInEditMode()))
        paintBackground (g);
    if (topBarArea.isEmpty())
        return;

    paintTopBar (g);
    if (getWidth() >= narrowWidth)
        paintWordmark (g);
    for (const auto* control : std::initializer_list<const juce::Component*> { &sourceModeSelector, &focusButton })
        if (control->isVisible())
            paintSeparator (g, control->getX() - 7, topBarArea);
}

int AudioPluginAudioProcessorEditor::wordmarkWidth() const
{
    return getWidth() < narrowWidth ? 8 : juce::roundToInt (wordmarkFont().getStringWidthFloat ("SONOLUME")) + 15;
}

void AudioPluginAudioProcessorEditor::paintTopBar (juce::Graphics& g)
{
    g.setColour (theme().barBackground);
    g.fillRect (topBarArea);

    g.setColour (theme().separator);
    g.fillRect (topBarArea.withTop (topBarArea.getBottom() - 1));

    g.setColour (theme().accent);
    g.fillRoundedRectangle (12.0f, (float) (topBarArea.getY() + topBarArea.getHeight() / 2 - 4), 8.0f, 8.0f, 2.0f);
}

void AudioPluginAudioProcessorEditor::paintWordmark (juce::Graphics& g)
{
    g.setColour (theme().textPrimary);
    g.setFont (wordmarkFont().withExtraKerningFactor (0.02f));
    g.drawText ("SONOLUME", juce::Rectangle<int> (27, topBarArea.getY(), juce::jmax (getWidth() - 39, 0), topBarArea.getHeight()),
                juce::Justification::centredLeft, false);
}

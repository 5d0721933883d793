/*
 * Divides the window from top to bottom and paints the top bar. resized() sets topBarArea first,
 * because the layout and paint methods take their positions from it, then hands the space below to
 * the status bar, the canvas and the overlays. Last, persistResize decides whether the new size
 * counts as a layout change to be saved.
 */
#include "canvas/kit/Fonts.h"
#include "canvas/kit/Theme.h"
#include "editor/Editor.h"
#include "engine/support/Log.h"

namespace
{
constexpr int topBarHeight = 46;
constexpr int narrowWidth = 620;        // below it the wordmark gives way to the controls
constexpr float chromeScales[] = { 0.9f, 1.0f, 1.1f };
constexpr int rightMargin = 12, groupGap = 7;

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
    // A uiSize outside 0 to 2 is clamped and cannot read past the table: 5 gives 1.1.
    uiScale = chromeScales[juce::jlimit (0, 2, uiSize)];
    topBarArea = getLocalBounds().withHeight (juce::jmin (getHeight(), topBarHeight));
    layoutSourceControls (getWidth() - rightMargin - groupGap);
    auto belowTopBar = getLocalBounds().withTrimmedTop (topBarArea.getHeight());
    layOutStatusBar (belowTopBar);
    placeCanvas (belowTopBar);
    layOutOverlays (belowTopBar);
    persistResize();
}

void AudioPluginAudioProcessorEditor::placeCanvas (juce::Rectangle<int> area)
{
    if (canvas == nullptr)
        return;

    canvas->setBounds (area);
    canvas->layoutWidth = getWidth();
    canvas->layoutHeight = getHeight();
}

// The first size after construction is only remembered, as a stored (0, 0) means that none was
// seen yet. Later sizes mark the layout only once the window has settled and resizing is not
// suppressed. A refused size is remembered too, so the same size is not handled again on the next
// layout.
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
    g.fillAll (theme().appBackground);
    if (topBarArea.isEmpty())
        return;

    paintTopBar (g);
    if (getWidth() >= narrowWidth)
        paintWordmark (g);
    if (sourceModeSelector.isVisible())
        paintSeparator (g, sourceModeSelector.getX() - 7, topBarArea);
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
    // In a bar 46 high the square spans y 19 to 27; it ends at x 20, 7 pixels before the wordmark
    // starts.
    g.fillRoundedRectangle (12.0f, (float) (topBarArea.getY() + topBarArea.getHeight() / 2 - 4), 8.0f, 8.0f, 2.0f);
}

void AudioPluginAudioProcessorEditor::paintWordmark (juce::Graphics& g)
{
    g.setColour (theme().textPrimary);
    g.setFont (wordmarkFont().withExtraKerningFactor (0.02f));
    g.drawText ("SONOLUME", juce::Rectangle<int> (27, topBarArea.getY(), juce::jmax (getWidth() - 39, 0), topBarArea.getHeight()),
                juce::Justification::centredLeft, false);
}

#include "editor/topbar/TopBar.h"
#include "canvas/kit/controls/ClickFocus.h"
#include "canvas/kit/look/Fonts.h"
#include "canvas/kit/look/Theme.h"
#include "canvas/kit/text/Capitals.h"
#include "editor/topbar/TopBarMetrics.h"
#include "processor/Processor.h"

namespace
{
using TopBarMetrics::controlHeight;
using TopBarMetrics::narrowWidth;
using TopBarMetrics::compactWidth;
using TopBarMetrics::fieldStyle;
using TopBarMetrics::activeStyle;
constexpr int frameIcon = 14, downloadIcon = 18;
constexpr int buttonGap = 6, editButtonMinimumWidth = 56;
constexpr int layoutButtonMinimumWidth = 110, layoutButtonMaximumWidth = 200;   // with its name; a longer name is elided
constexpr int sourceTabsRoom = 97, narrowSourceTabsRoom = 253;    // what the layout button leaves them
constexpr int sourceGroupRoom = 181, leastSourceGroupRoom = 34;

juce::Font wordmarkFont()
{
    return getNoteFont (13.0f, 600);
}

/** A short vertical bar that sets a group of the bar's controls apart. */
void paintSeparator (juce::Graphics& g, int x, juce::Rectangle<int> bar)
{
    g.setColour (theme().divider);
    g.fillRect (x, bar.getY() + bar.getHeight() / 2 - 9, 1, 18);
}
} // namespace

TopBar::TopBar (AudioPluginAudioProcessor& processor)
    : sources (processor, *this), soundSource (processor, *this), midiFile (processor, *this), windowButtons (processor, *this),
      audioProcessor (processor)
{
    connectGroups();
    windowButtons.moreButton.onClick = [this] { showMainMenu(); };
    windowButtons.optionsButton.onClick = [this] { call (onShowSettings); };

    layoutButton.setStyle (fieldStyle);
    layoutButton.setNoteFontLabel();
    layoutButton.setDropDownArrow();
    addAndMakeVisible (layoutButton);

    saveButton.setStyle (activeStyle);
    saveButton.setTooltip ("Save layout  (Ctrl-S)");
    addChildComponent (saveButton);

    editButton.setStyle (fieldStyle);
    editButton.setNoteFontLabel();
    addAndMakeVisible (editButton);
    // Return after a click must not press the clicked button again, nor the one beside a slider.
    takeNoFocusFromClicks (*this);

    refreshSourceControls();
}

void TopBar::connectGroups()
{
    sources.onTabChosen = [this] (int index) { setSourceMode (index); };
    soundSource.onPluginModeChosen = [this]
    {
        refreshSourceControls();
        call (onLayoutChoiceChanged);
    };
    soundSource.onLayoutChoiceChanged = [this] { call (onLayoutChoiceChanged); };
    soundSource.onMenuCommand = [this] (const MenuCommand& command) { runMenuCommand (command); };
    midiFile.onMenuCommand = [this] (const MenuCommand& command) { runMenuCommand (command); };
}

//==============================================================================
// Showing a file is no change of the layout: only a choice between the other tabs marks it.
void TopBar::setSourceMode (int index)
{
    const auto old = sources.getSourceMode();
    sources.setSourceMode (index);
    refreshSourceControls();
    if (old != SourceTabs::fileTab && index != SourceTabs::fileTab)
        call (onLayoutChoiceChanged);
}

void TopBar::refreshSourceControls()
{
    JUCE_ASSERT_MESSAGE_MANAGER_IS_LOCKED
    sources.refresh();
    soundSource.refresh();
    resized();
}

void TopBar::showLayoutState (const juce::String& activeLayoutName, bool modified)
{
    layoutModified = modified;
    const auto text = inCapitals (activeLayoutName.isEmpty() ? juce::String ("Layout") : activeLayoutName);
    if (layoutButton.getButtonText() != text)
        layoutButton.setButtonText (text);
    // The whole name, which the button may elide.
    layoutButton.setTooltip (activeLayoutName);
}

void TopBar::setChromeHidden (bool hidden, bool exitControlFloatsInAWindow)
{
    chromeHidden = hidden;
    exitControlFloats = exitControlFloatsInAWindow;
    windowButtons.fullScreenButton.setVisible (audioProcessor.isStandalone() && ! hidden);
    windowButtons.focusButton.setVisible (true);
    windowButtons.optionsButton.setVisible (! hidden);
    sources.sourceModeSelector.setVisible (! hidden);
    layoutButton.setVisible (! hidden);
    editButton.setVisible (! hidden);
    saveButton.setVisible (! hidden && layoutModified);
    if (hidden)
    {
        sources.hideButtons();
        soundSource.hide();
        for (auto* control : { &midiFile.midiFileButton, &midiFile.ejectButton, &windowButtons.moreButton })
            control->setVisible (false);
    }

    // Clicks beside the way out reach the canvas beneath.
    setInterceptsMouseClicks (! hidden, true);
    repaint();
}

//==============================================================================
void TopBar::resized()
{
    if (chromeHidden)
    {
        layOutFocusMode();
        return;
    }

    layOutSourceControls (layOutLayoutButtons (layOutEditButton (windowButtons.layOutWindowButtons (windowButtons.layOutMoreButton()))));
}

void TopBar::layOutFocusMode()
{
    windowButtons.layOutFocusMode (exitControlFloats);
    if (! exitControlFloats)
        toFront (false);
}

int TopBar::layOutEditButton (int rightEdge)
{
    if (! editButton.isVisible())
        return rightEdge;

    const auto width = juce::jmax (editButton.getIdealWidth(), editButtonMinimumWidth);
    editButton.setBounds (rightEdge - width, (getHeight() - controlHeight) / 2, width, controlHeight);
    return rightEdge - width - buttonGap;
}

// Right-aligned at the edge, Save (while there are changes to save) and then the layout button,
// which gets what the wordmark and the source tabs leave, but at least 40 px, and at most 200 px
// with its name. Returns the edge left of them.
int TopBar::layOutLayoutButtons (int rightEdge)
{
    const auto narrow = getWidth() < narrowWidth, compact = getWidth() < compactWidth;
    const auto y = (getHeight() - controlHeight) / 2;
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
    const auto wanted = compact ? juce::jmax (layoutButton.getIdealWidth(), 40)
                                : juce::jlimit (layoutButtonMinimumWidth, layoutButtonMaximumWidth, layoutButton.getIdealWidth());
    const auto available = juce::jmax (40, edge - 12 - wordmarkWidth() - (narrow ? narrowSourceTabsRoom : sourceTabsRoom));
    place (layoutButton, juce::jmin (wanted, available));
    return edge;
}

// The selector and the current tab's group; the group keeps to the left of rightEdge and is left
// out where it does not fit, and the main menu then offers what it holds.
void TopBar::layOutSourceControls (int rightEdge)
{
    const auto mark = wordmarkWidth();
    const TopBarRow row { mark, (getHeight() - controlHeight) / 2, getWidth() < compactWidth, rightEdge, rightEdge - mark - sourceGroupRoom };
    sources.hideButtons();
    soundSource.hide();
    sourceControlsCollapsed = row.available < leastSourceGroupRoom;

    const auto tab = getSourceMode();
    sources.layOut (row, sourceControlsCollapsed);
    midiFile.layOut (row, tab == SourceTabs::fileTab && ! sourceControlsCollapsed);
    if (tab == SourceTabs::pluginTab && ! sourceControlsCollapsed)
        soundSource.layOut (row);
}

int TopBar::wordmarkWidth() const
{
    return getWidth() < narrowWidth ? 8 : juce::roundToInt (wordmarkFont().getStringWidthFloat ("SONOLUME")) + 15;
}

//==============================================================================
void TopBar::call (const std::function<void()>& callback)
{
    if (callback)
        callback();
}

void TopBar::paint (juce::Graphics& g)
{
    if (chromeHidden)
        return;

    const auto bar = getLocalBounds();
    g.setColour (theme().barBackground);
    g.fillRect (bar);

    g.setColour (theme().separator);
    g.fillRect (bar.withTop (bar.getBottom() - 1));

    g.setColour (theme().accent);
    g.fillRoundedRectangle (12.0f, (float) (bar.getHeight() / 2 - 4), 8.0f, 8.0f, 2.0f);

    if (getWidth() >= narrowWidth)
    {
        g.setColour (theme().textPrimary);
        g.setFont (wordmarkFont().withExtraKerningFactor (0.02f));
        g.drawText ("SONOLUME", juce::Rectangle<int> (27, 0, juce::jmax (getWidth() - 39, 0), bar.getHeight()),
                    juce::Justification::centredLeft, false);
    }

    for (const auto* control : std::initializer_list<const juce::Component*> { &sources.sourceModeSelector, &windowButtons.focusButton })
        if (control->isVisible())
            paintSeparator (g, control->getX() - 7, bar);
}

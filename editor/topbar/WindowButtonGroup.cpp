/*
 * Creates the buttons at the right end of the top bar and places them right to left from an edge
 * that each placing method returns for whatever comes next. The bar's width alone decides the
 * form: below narrowWidth the More button shows and the options and full-screen buttons are
 * hidden, while focus mode has a single control as its way out. Both layout methods test that
 * width for themselves, so the two forms must keep switching at the same value.
 */
#include "editor/topbar/WindowButtonGroup.h"
#include "canvas/kit/look/Theme.h"
#include "editor/topbar/TopBarMetrics.h"
#include "processor/Processor.h"

namespace
{
using TopBarMetrics::controlHeight;
using TopBarMetrics::narrowWidth;
using TopBarMetrics::rightMargin;
using TopBarMetrics::fieldStyle;
constexpr int moreIcon = 16, optionsIcon = 2, fullScreenIcon = 10, focusIcon = 11;
// The button's 28 pixels end 12 from the bar's right side (40 - 28), which matches rightMargin;
// the edge at 46 leaves a gap of 6 to its left.
constexpr int moreButtonInset = 40, edgeLeftOfMoreButton = 46;
// A step is the 28-pixel button and a gap of 6.
constexpr int windowButtonStep = 34, groupGap = 7;
constexpr int exitControlInset = 40, exitControlTop = 8;
} // namespace

WindowButtonGroup::WindowButtonGroup (AudioPluginAudioProcessor& processor, juce::Component& topBar)
    : audioProcessor (processor), bar (topBar)
{
    // Icons alone: the names say which button has the keyboard.
    moreButton.setName ("More");
    optionsButton.setName ("Settings");
    focusButton.setName ("Focus mode");
    fullScreenButton.setName ("Full screen");

    moreButton.setStyle (fieldStyle);
    moreButton.setIcon (moreIcon);
    moreButton.setTooltip ("More");
    bar.addChildComponent (moreButton);

    optionsButton.setStyle (fieldStyle);
    optionsButton.setIcon (optionsIcon);
    optionsButton.setTooltip ("Settings");
    bar.addAndMakeVisible (optionsButton);

    focusButton.setStyle (fieldStyle);
    focusButton.setIcon (focusIcon);
    bar.addAndMakeVisible (focusButton);

    // The host owns the plug-in's window: no full screen there.
    fullScreenButton.setStyle (fieldStyle);
    fullScreenButton.setIcon (fullScreenIcon);
    if (audioProcessor.isStandalone())
        bar.addAndMakeVisible (fullScreenButton);
}

void WindowButtonGroup::layOutFocusMode (bool exitControlFloats)
{
    // Full screen is never made visible in the plug-in, so the focus button is the way out there.
    // The choice rests on the visibility left by earlier layout.
    auto& exitControl = fullScreenButton.isVisible() ? fullScreenButton : focusButton;
    if (exitControlFloats)
    {
        exitControl.setVisible (false);
        return;
    }

    exitControl.setBounds (bar.getWidth() - exitControlInset, exitControlTop, controlHeight, controlHeight);
    // False raises the control without giving it the keyboard focus.
    exitControl.toFront (false);
}

int WindowButtonGroup::layOutMoreButton()
{
    const auto narrow = bar.getWidth() < narrowWidth;
    moreButton.setVisible (narrow);
    if (! narrow)
        return bar.getWidth() - rightMargin;

    moreButton.setBounds (bar.getWidth() - moreButtonInset, (bar.getHeight() - controlHeight) / 2, controlHeight, controlHeight);
    return bar.getWidth() - edgeLeftOfMoreButton;
}

void WindowButtonGroup::showUpdateDot (bool shown)
{
    optionsButton.setColourDot (shown ? theme().accent.getARGB() : 0u);
}

int WindowButtonGroup::layOutWindowButtons (int rightEdge)
{
    const auto narrow = bar.getWidth() < narrowWidth;
    optionsButton.setVisible (! narrow);
    // Visibility has to be settled before the loop below, which skips hidden buttons and so leaves
    // no hole in the row.
    fullScreenButton.setVisible (audioProcessor.isStandalone() && ! narrow);
    focusButton.setVisible (true);

    const auto y = (bar.getHeight() - controlHeight) / 2;
    auto edge = rightEdge;
    // With a right edge of 988 and all three shown, the buttons start at 960, 926 and 892, and the
    // method returns 988 - 3 * 34 - 7 = 879.
    for (auto* button : { &optionsButton, &fullScreenButton, &focusButton })
    {
        if (! button->isVisible())
            continue;
        button->setBounds (edge - controlHeight, y, controlHeight, controlHeight);
        edge -= windowButtonStep;
    }
    return edge - groupGap;
}

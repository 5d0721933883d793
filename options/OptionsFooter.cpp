/*
 * Places the footer's four buttons, wires their clicks to the options callbacks and tracks the
 * state of the update button. The geometry and the choice of what to reveal are free functions
 * that depend only on their arguments and, for the log, on the disk. Visibility feeds the layout:
 * setUpdateState shows or hides the update button but moves nothing, so layOut has to run after
 * it.
 */
#include "options/OptionsFooter.h"
#include "engine/support/Log.h"

namespace
{
// Buttons sit 12 px above the panel's bottom edge (46 - 34), which centres them in the 58 px band.
constexpr int buttonHeight = 34, buttonBottom = 46;
constexpr int doneWidth = 92, doneFromRight = 108, cancelWidth = 88, cancelFromRight = 206;
constexpr int leftStart = 148, checkWidth = 168, revealWidth = 108, leftGap = 8;
} // namespace

FooterBounds footerBounds (int width, int height, bool checkShown)
{
    const auto y = height - buttonBottom;
    const auto row = [y] (int x, int w) { return juce::Rectangle<int> (x, y, w, buttonHeight); };

    FooterBounds bounds;
    bounds.done = row (width - doneFromRight, doneWidth);
    bounds.cancel = row (width - cancelFromRight, cancelWidth);

    // Keeps 10 px clear before Cancel; a narrow panel gives 0, never a negative width.
    const auto available = juce::jmax (0, bounds.cancel.getX() - leftStart - 10);
    if (! checkShown)
    {
        bounds.revealLog = row (leftStart, juce::jmin (revealWidth, available));
        return bounds;
    }

    auto check = checkWidth, reveal = revealWidth;
    if (available < checkWidth + revealWidth + leftGap)
    {
        const auto shared = juce::jmax (0, available - leftGap);
        // Shares the width in the ratio 168 to 108. A 600 px panel has 236 available and 228
        // without the gap: check gets 168 * 228 / 276 = 138, and reveal takes the remaining 90, so
        // rounding loses no pixel.
        check = checkWidth * shared / (checkWidth + revealWidth);
        reveal = shared - check;
    }
    bounds.checkForUpdates = row (leftStart, check);
    bounds.revealLog = row (leftStart + check + leftGap, reveal);
    return bounds;
}

juce::File logRevealTarget (const juce::File& logFile)
{
    // An empty file comes back unchanged, which the Reveal log click takes as nothing to show.
    if (logFile == juce::File() || logFile.existsAsFile())
        return logFile;
    return logFile.getParentDirectory();
}

//==============================================================================
OptionsFooter::OptionsFooter (juce::Component& panel, const OptionsCallbacks& callbacksToUse,
                              const std::function<void (const juce::File&)>& revealInFileBrowser)
    : callbacks (callbacksToUse)
{
    checkForUpdates.setStyle (1);
    revealLog.setStyle (1);
    cancel.setStyle (1);
    done.setStyle (0);
    // Added hidden: it appears once setUpdateState reports that updates are supported.
    panel.addChildComponent (checkForUpdates);
    for (auto* button : { &revealLog, &cancel, &done })
        panel.addAndMakeVisible (button);

    checkForUpdates.onClick = [this]
    {
        // Disabled before the callback, so that an answer arriving within the call is not
        // overwritten; this also blocks a second click meanwhile.
        checkForUpdates.setEnabled (false);
        checkForUpdates.setButtonText ("Checking...");
        callIfSet (callbacks.onCheckForUpdates);
    };
    // Captures the caller's function by reference, so it must outlive the button; a function
    // assigned to it later is used.
    revealLog.onClick = [&revealInFileBrowser]
    {
        const auto target = logRevealTarget (getLogFile());
        if (target != juce::File())
            callIfSet (revealInFileBrowser, target);
    };
    cancel.onClick = [this] { callIfSet (callbacks.onClose); };
    done.onClick = [this] { callIfSet (callbacks.onClose); };
}

//==============================================================================
void OptionsFooter::setUpdateState (bool supported, bool available)
{
    updateSupported = supported;
    updateAvailable = available;
    checkForUpdates.setVisible (supported);
    checkForUpdates.setEnabled (true);
    checkForUpdates.setStyle (available ? 0 : 1);
    checkForUpdates.setButtonText (updateText());
}

void OptionsFooter::resetUpdateButton()
{
    checkForUpdates.setEnabled (true);
    checkForUpdates.setButtonText (updateText());
}

juce::String OptionsFooter::updateText() const
{
    return updateAvailable ? "Update available" : "Check for updates";
}

void OptionsFooter::layOut (int panelWidth, int panelHeight)
{
    const auto bounds = footerBounds (panelWidth, panelHeight, checkForUpdates.isVisible());
    checkForUpdates.setBounds (bounds.checkForUpdates);
    revealLog.setBounds (bounds.revealLog);
    cancel.setBounds (bounds.cancel);
    done.setBounds (bounds.done);
}

#pragma once
#include "canvas/kit/controls/IconTextButton.h"
#include "options/OptionsCallbacks.h"

/** Where the footer's four buttons go in a panel of that size. */
struct FooterBounds
{
    juce::Rectangle<int> checkForUpdates, revealLog, cancel, done;
};

/** Done and Cancel at the right; Reveal log at x 148, after Check for updates when that is shown,
    the two sharing what is left of the width when it is short. */
FooterBounds footerBounds (int panelWidth, int panelHeight, bool checkForUpdatesShown);

/** What "Reveal log" shows: the log file when it exists, else its folder; nothing without a log. */
juce::File logRevealTarget (const juce::File& logFile);

// The options panel's footer buttons: Check for updates (shown only where update checks are
// supported), Reveal log, Cancel and Done. Cancel and Done only close the window: every setting
// took effect when it was changed. Message thread only.
class OptionsFooter
{
public:
    /** Adds the buttons to the panel; reveals go through the panel's file-browser function. */
    OptionsFooter (juce::Component& panel, const OptionsCallbacks& callbacks,
                   const std::function<void (const juce::File&)>& revealInFileBrowser);

    /** The band's height at the bottom of the panel. */
    static constexpr int bandHeight = 58;

    //==============================================================================
    /** Shows Check for updates when supported and enables it, in the main style and reading
        "Update available" when an update is available. The panel lays out again. */
    void setUpdateState (bool supported, bool available);

    /** Enables Check for updates again with the text the last update state implies. */
    void resetUpdateButton();

    bool isUpdateSupported() const noexcept { return updateSupported; }
    bool isUpdateAvailable() const noexcept { return updateAvailable; }

    void layOut (int panelWidth, int panelHeight);

    //==============================================================================
    IconTextButton checkForUpdates { "Check for updates" }, revealLog { "Reveal log" }, cancel { "Cancel" }, done { "Done" };

private:
    juce::String updateText() const;

    const OptionsCallbacks& callbacks;
    bool updateSupported = false, updateAvailable = false;

    JUCE_DECLARE_NON_COPYABLE (OptionsFooter)
};

#pragma once
#include "canvas/kit/controls/IconTextButton.h"
#include "options/pages/shared/OptionsPage.h"
#include "options/pages/about/ThirdPartyNotices.h"

class OptionsPanel;

// The About page (page 9): the credits of what this build contains, and a button that opens the
// notices file shipped with the program, shown only while the file is there. Message thread only.
class AboutPage : public OptionsPage
{
public:
    /** Adds the credits and the button to the panel's content. */
    explicit AboutPage (OptionsPanel& panel);
    ~AboutPage() override;

    void layOut (OptionsPageLayout& layout) override;
    void applyColours() override;

    /** Where the notices are looked for; the running module's folder. */
    juce::File moduleFolder = runningModuleFolder();

    /** Opens the notices in the desktop's default application; replaceable, so that tests can
        watch it. */
    std::function<void (const juce::File&)> openNotices;

    //==============================================================================
    juce::Label credits;
    IconTextButton noticesButton { "Third-party notices" };

private:
    void openFoundNotices();

    JUCE_DECLARE_NON_COPYABLE (AboutPage)
};

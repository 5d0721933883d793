#include "options/pages/about/AboutPage.h"
#include "options/OptionsPanel.h"
#include "canvas/kit/text/TextMeasure.h"
#include "engine/support/DefaultApplication.h"
#include "options/pages/shared/RowLabels.h"

namespace
{
constexpr int creditsPadding = 12, buttonRowHeight = 38, aboutButtonWidth = 190, aboutButtonHeight = 34;

// What the build contains is named in the notices file; the fonts are the one credit shown here.
constexpr const char* creditsText = "Fonts: IBM Plex + Bravura & Petaluma (SIL Open Font License 1.1)";
} // namespace

AboutPage::AboutPage (OptionsPanel& panel)
    : openNotices ([] (const juce::File& file) { openWithDefaultApplication (file); })
{
    credits.setText (creditsText, juce::dontSendNotification);
    credits.setFont (getInterfaceFont (12.0f, 400));
    credits.setJustificationType (juce::Justification::topLeft);
    credits.setBorderSize ({ 1, 0, 1, 0 }); // the text lines up with the card's title and the button
    colourRowLabel (credits);

    noticesButton.setStyle (1);
    noticesButton.onClick = [this] { openFoundNotices(); };

    panel.getContent().addChildComponent (credits);
    panel.getContent().addChildComponent (noticesButton);
}

AboutPage::~AboutPage() = default;

void AboutPage::layOut (OptionsPageLayout& layout)
{
    auto& cursor = layout.cursor;
    cursor.beginSection ("Acknowledgments");
    // As high as the credits' lines: the one line this build credits here leaves no gap under it.
    const auto textHeight = measureTextHeight (credits.getFont(), credits.getText(), cursor.getArea().getWidth() - 32);
    layout.placeControl (credits, cursor.takePlainRow (textHeight + creditsPadding));
    if (findThirdPartyNotices (moduleFolder) != juce::File())
    {
        const auto row = cursor.takePlainRow (buttonRowHeight);
        layout.placeControl (noticesButton, row.withWidth (juce::jmin (row.getWidth(), aboutButtonWidth)).withHeight (aboutButtonHeight));
    }
    cursor.endSection();
}

void AboutPage::applyColours()
{
    colourRowLabel (credits);
}

void AboutPage::openFoundNotices()
{
    // Looked for again: the file may have gone since the page was laid out.
    const auto notices = findThirdPartyNotices (moduleFolder);
    if (notices != juce::File() && notices.existsAsFile() && openNotices)
        openNotices (notices);
}

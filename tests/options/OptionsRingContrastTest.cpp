#include "options/ColourPresets.h"
#include "options/pages/interface/InterfaceSwatches.h"
#include "tests/SavePicture.h"
#include "tests/canvas/kit/RingContrast.h"
#include "tests/options/OptionsInAWindow.h"

// The keyboard's ring stands out by 3 : 1 on every kind of control of the Options window, in both
// themes and whatever accent the user chose: against what it stands on, against the control it
// goes round, and against the control's look without the keyboard. Measured on the window's own
// pictures (canvastest::measureRing).

namespace optionsringcontrast
{
using namespace optionstest;

namespace
{
/** The presets, then colours a user may mix: white, a middle grey (which black and white both
    stand out from least) and the light theme's text colour. */
std::vector<juce::uint32> accentsToTry()
{
    std::vector<juce::uint32> accents (accentPresets.begin(), accentPresets.end());
    accents.insert (accents.end(), { 0xFFFFFFFF, 0xFF777777, 0xFF1A1A1E });
    return accents;
}

bool isPreset (juce::uint32 accent)
{
    return std::find (accentPresets.begin(), accentPresets.end(), accent) != accentPresets.end();
}

/** The swatch of the accent in force: its preset, or the first saved one. */
juce::String chosenSwatch (juce::uint32 accent)
{
    const auto preset = std::find (accentPresets.begin(), accentPresets.end(), accent);
    if (preset != accentPresets.end())
        return InterfaceSwatches::nameOf ({ InterfaceSwatches::Kind::accentPreset, (int) (preset - accentPresets.begin()) });
    return InterfaceSwatches::nameOf ({ InterfaceSwatches::Kind::savedAccent, 0 });
}

struct Kind
{
    const char* name;
    int page;
    std::function<juce::String (int mode, juce::uint32 accent)> stop;
};

std::function<juce::String (int, juce::uint32)> named (const char* stop)
{
    return [stop] (int, juce::uint32) { return juce::String (stop); };
}

/** One control of each kind, as the window shows it: the chosen ones chosen. */
const Kind kinds[] {
    { "filled button", 2, named ("Record") },
    { "button", 2, named ("Reveal log") },
    { "chosen accent swatch", 4, [] (int, juce::uint32 accent) { return chosenSwatch (accent); } },
    { "chosen backdrop swatch", 4, named ("No backdrop") },
    { "chosen gradient tile", 5, named ("Accent") },
    { "chosen naming tile", 6, named ("English") },
    { "switch, on", 4, named ("Glow") },
    { "switch, off", 4, named ("Transparent background") },
    { "combo box", 2, named ("Clip length") },
    { "chosen segment", 4, [] (int mode, juce::uint32) { return juce::String (mode == 0 ? "Dark" : "Light"); } },
    { "part of a control, on", 0, named ("M") },
    { "slider", 1, named ("Volume") },
    { "list", 0, named ("list") },
    { "sidebar row, current", 2, named ("Audio recording") },
    { "text field", 2, named ("Search") },
};

/** The showing stop of Tab of that name, in the window's order of children. */
juce::Component* findStop (OptionsPanel& panel, juce::Component& root, const juce::String& name)
{
    for (auto* child : root.getChildren())
    {
        if (child->getWantsKeyboardFocus() && child->isShowing() && describe (panel, child) == name)
            return child;
        if (auto* inside = findStop (panel, *child, name))
            return inside;
    }
    return nullptr;
}

/** The theme and accent as the program applies them, the accent the panel's too; a custom accent
    is a saved one. */
void applyLook (OptionsInAWindow& w, int mode, juce::uint32 accent)
{
    applyTheme (mode, juce::Colour (accent));
    w.lookAndFeel.refreshColours();
    w.panel.setTheme (mode, accent);
    w.panel.setSavedAccents (isPreset (accent) ? std::vector<juce::uint32>() : std::vector<juce::uint32> { accent });
    w.panel.sendLookAndFeelChange();
    w.window->repaint();
    flushMessages();
}

/** The window's picture round the stop, and where the stop lies in it. */
struct Around
{
    Around (juce::Component& window, juce::Component& stop)
        : area (window.getLocalArea (&stop, stop.getLocalBounds()).expanded (24, 16).getIntersection (window.getLocalBounds())),
          control (window.getLocalArea (&stop, stop.getLocalBounds()) - area.getPosition()),
          image (window.createComponentSnapshot (area, true, 1.0f))
    {
    }

    juce::Rectangle<int> area, control;
    juce::Image image;
};

/** The stop's ring: the window's picture with the keyboard on another stop (the search box, whose
    own outline stays within it, or for the search box the footer's Done), then on the stop. */
std::pair<canvastest::RingContrast, juce::Image> measure (OptionsInAWindow& w, juce::Component& stop)
{
    auto& search = w.panel.getSearch().getBox();
    auto* away = &stop == &search ? findStop (w.panel, *w.window, "Done") : &search;
    stop.grabKeyboardFocus(); // the page scrolls to it
    flushMessages();
    away->grabKeyboardFocus();
    flushMessages();
    const Around without (*w.window, stop);

    stop.grabKeyboardFocus();
    std::optional<Around> with;
    testsupport::await ([&]
                        {
                            with.emplace (*w.window, stop);
                            return canvastest::measureRing (without.image, with->image, with->control).sides == 4;
                        },
                        5000, 20);
    return { canvastest::measureRing (without.image, with->image, with->control), with->image };
}

juce::String figures (const canvastest::RingContrast& ring)
{
    return juce::String (ring.outside, 1) + " / " + juce::String (ring.inside, 1) + " / " + juce::String (ring.unfocused, 1);
}
} // namespace

//==============================================================================
// A table of every kind of control by every accent: the ring round the control with the keyboard
// reaches 3 : 1 against the pixels beyond it, against the control's own pixels it goes round,
// and, over a band 2 px thick, against the same pixels without the keyboard, across each of the
// control's four edges. A sheet per theme, a row per kind and a column per accent, each picture
// with its three figures under it (outside / inside / unfocused). Before, the ring was the accent
// 1.5 px wide: in the light theme it stood 2.6 : 1 against the card round the red Record button and
// changed the button's look by 1.7 : 1, and on the chosen swatch by 1 : 1, lying over the swatch's
// own ring in the same colour.
class OptionsRingContrast : public ::testing::TestWithParam<int>
{
};

TEST_P (OptionsRingContrast, TheRingStandsOutOnEveryKindOfControlInEveryAccent)
{
    constexpr int cellWidth = 230, cellHeight = 96, labelWidth = 170;
    const auto mode = GetParam();
    const auto accents = accentsToTry();
    OptionsInAWindow w (mode);
    ASSERT_TRUE (w.focused) << "the window did not get the focus";
    w.panel.setColourMap (0); // the accent's tile chosen

    auto sheet = canvastest::blankImage (labelWidth + (int) accents.size() * cellWidth, (int) std::size (kinds) * cellHeight,
                                         optionsStyle::windowBackground());
    juce::Graphics g (sheet);
    juce::String table;
    for (size_t column = 0; column < accents.size(); ++column)
    {
        const auto accent = accents[column];
        SCOPED_TRACE (juce::Colour (accent).toDisplayString (false).toStdString());
        applyLook (w, mode, accent);
        for (size_t row = 0; row < std::size (kinds); ++row)
        {
            const auto& kind = kinds[row];
            const auto name = kind.stop (mode, accent);
            SCOPED_TRACE (std::string (kind.name) + ": " + name.toStdString());
            w.showPage (kind.page);
            auto* stop = findStop (w.panel, *w.window, name);
            ASSERT_NE (stop, nullptr) << "no stop of that name on the page";

            const auto [ring, picture] = measure (w, *stop);
            EXPECT_EQ (ring.sides, 4) << "the ring did not show across every edge";
            EXPECT_GE (ring.outside, 3.0) << figures (ring);
            EXPECT_GE (ring.inside, 3.0) << figures (ring);
            EXPECT_GE (ring.unfocused, 3.0) << figures (ring);

            table << kind.name << "\t" << juce::Colour (accent).toDisplayString (false) << "\t" << figures (ring) << "\n";
            juce::Rectangle<int> cell (labelWidth + (int) column * cellWidth, (int) row * cellHeight, cellWidth, cellHeight);
            g.drawImage (picture, cell.withTrimmedBottom (18).reduced (4).toFloat(), juce::RectanglePlacement::centred);
            g.setFont (getInterfaceFont (12.0f, 500));
            g.setColour (ring.lowest() >= 3.0 ? optionsStyle::primaryText() : juce::Colour (0xFFD92D20));
            g.drawText (figures (ring), cell.removeFromBottom (18), juce::Justification::centred);
            if (column == 0)
            {
                g.setColour (optionsStyle::primaryText());
                g.drawText (kind.name, juce::Rectangle<int> (8, cell.getY(), labelWidth - 8, cellHeight), juce::Justification::centredLeft);
            }
        }
    }
    const auto name = juce::String ("ring-contrast-") + (mode == 0 ? "dark" : "light");
    EXPECT_TRUE (testsupport::savePicture (sheet, name + ".png"));
    EXPECT_TRUE (testsupport::outputFolder().getChildFile (name + ".txt").replaceWithText (table));
}

INSTANTIATE_TEST_SUITE_P (Themes, OptionsRingContrast, ::testing::Values (0, 1),
                          [] (const ::testing::TestParamInfo<int>& theme) { return theme.param == 0 ? "Dark" : "Light"; });
} // namespace optionsringcontrast

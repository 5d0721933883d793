/*
 * Paints the kit's controls, icons, fonts, colour maps and glow styles on one page and saves it as
 * a PNG, once for each theme. The Gallery constructor creates the real controls as children at
 * fixed places, and paint draws beneath them what is not a component. writeGallery sets the global
 * theme and default look and feel first, since both the children and the direct drawing read them.
 * The test itself checks only that a file of some size was written; the picture is judged by eye.
 */
#include "canvas/kit/controls/ButtonIcons.h"
#include "canvas/kit/look/ColourMaps.h"
#include "canvas/kit/look/EmbeddedFonts.h"
#include "canvas/kit/glow/GlowPainter.h"
#include "canvas/kit/controls/IconTextButton.h"
#include "canvas/kit/look/OndelaLookAndFeel.h"
#include "canvas/kit/controls/SegmentedControl.h"
#include "canvas/kit/controls/ToggleSwitch.h"
#include "tests/SavePicture.h"
#include "tests/TestSupport.h"
#include "tests/canvas/kit/CanvasTestSupport.h"

#include <gtest/gtest.h>

namespace
{
// Every control of the kit on one page, for a person to look at in both themes.
class Gallery : public juce::Component
{
public:
    // The look and feel is kept by reference and must outlive the gallery. The size set last is
    // also the size of the saved picture, so anything placed beyond 1120 x 1000 is cut off.
    explicit Gallery (OndelaLookAndFeel& lookAndFeelToUse)
        : lookAndFeel (lookAndFeelToUse)
    {
        setLookAndFeel (&lookAndFeel);
        addIcons();
        addButtons();
        addSwitchesAndSegments();
        addJuceControls();
        setSize (1120, 1000);
    }

    // Lets go of the look and feel before the component is destroyed, as JUCE expects of one that
    // was set explicitly.
    ~Gallery() override { setLookAndFeel (nullptr); }

    // Nothing here is laid out automatically: each area is a fixed rectangle that has to keep
    // clear of the others and of the children, which JUCE paints on top afterwards.
    void paint (juce::Graphics& g) override
    {
        g.fillAll (theme().appBackground);
        paintCaptions (g);
        paintMenuItems (g, { 20, 520, 260, 150 });
        paintLargeIcons (g, { 20, 436, 1080, 40 });
        paintFonts (g, 300, 500);
        paintMusic (g, { 20, 820, 640, 160 });
        paintColourMaps (g, { 700, 740, 400, 120 });
        paintGlow (g, { 700, 860, 400, 140 });
    }

private:
    // Takes the reference before the pointer is moved away. The component itself does not move, so
    // the reference stays valid while the owned list grows, and callers can go on setting it up.
    template <typename ComponentType>
    ComponentType& add (std::unique_ptr<ComponentType> component, juce::Rectangle<int> bounds)
    {
        auto& ref = *component;
        ref.setBounds (bounds);
        addAndMakeVisible (ref);
        owned.push_back (std::move (component));
        return ref;
    }

    void addIcons()
    {
        // Icon numbers start at 1, so icon 3 sits at 20 + 2 * 44 = 108. Each one appears twice in
        // its column, at 28 px and at 36 px high.
        for (int icon = 1; icon <= ButtonIcons::count; ++icon)
        {
            auto& button = add (std::make_unique<IconTextButton> (juce::String (icon)), { 20 + (icon - 1) * 44, 40, 36, 28 });
            button.setIcon (icon);
            button.setIconOnly (true);
            button.setStyle (3);

            auto& big = add (std::make_unique<IconTextButton> (""), { 20 + (icon - 1) * 44, 76, 36, 36 });
            big.setIcon (icon);
            big.setStyle (1);
        }
    }

    void addButtons()
    {
        // The arrow, dashed and noteFont flags decide whether a setter is called at all; the other
        // values are passed on for every sample.
        struct Sample { const char* text; int style; int icon; juce::uint32 dot; bool arrow; bool dashed; bool noteFont; bool enabled; };
        const Sample samples[] = {
            { "Filled", 0, 1, 0, false, false, false, true },
            { "Outlined", 1, 9, 0, false, false, false, true },
            { "Accent", 2, 4, 0, false, false, false, true },
            { "Field", 3, 0, 0xFF3DDC8A, true, false, false, true },
            { "Dashed field", 3, 18, 0, false, true, false, true },
            { "NOTE FONT", 1, 0, 0, true, false, true, true },
            { "Disabled", 0, 3, 0, false, false, false, false },
            { "Disabled", 1, 7, 0, false, false, false, false },
        };
        int x = 20;
        for (const auto& s : samples)
        {
            auto button = std::make_unique<IconTextButton> (s.text);
            button->setStyle (s.style);
            button->setIcon (s.icon);
            button->setColourDot (s.dot);
            if (s.arrow)
                button->setDropDownArrow();
            if (s.dashed)
                button->setDashedBorder();
            if (s.noteFont)
                button->setNoteFontLabel();
            button->setEnabled (s.enabled);
            // The width is read once the button is fully set up, and before the move below leaves
            // the pointer empty. The next button starts 12 px after it: a width of 90 at x = 20
            // puts the next at 122.
            const auto width = button->getIdealWidth();
            add (std::move (button), { x, 150, width, 30 });
            x += width + 12;
        }
    }

    void addSwitchesAndSegments()
    {
        add (std::make_unique<ToggleSwitch>(), { 20, 220, 38, 21 });
        add (std::make_unique<ToggleSwitch>(), { 70, 220, 38, 21 }).setOn (true, false);

        // Returns std::ref because a lambda with a deduced return type would drop the reference
        // and try to copy the control, which a component does not allow. Hence the get() at the
        // calls.
        const auto segments = [this] (juce::Rectangle<int> bounds, int selected)
        {
            auto& control = add (std::make_unique<SegmentedControl>(), bounds);
            for (const auto* label : { "Auto", "Off", "On" })
                control.addSegment (label);
            control.setSelectedIndex (selected, false);
            return std::ref (control);
        };
        segments ({ 140, 215, 240, 30 }, 0);
        // Here segment 2, the On label, is the record segment but not the selected one; plainRec
        // below shows it selected and without the badge style.
        auto& rec = segments ({ 400, 206, 240, 40 }, 1).get();
        rec.recSegment = 2;
        rec.badgeStyle = true;
        auto& plainRec = segments ({ 660, 215, 240, 30 }, 2).get();
        plainRec.recSegment = 2;
        segments ({ 140, 265, 240, 28 }, 1).get().setMonoStyle (false);
        segments ({ 400, 265, 240, 28 }, 2).get().setMonoStyle (true);
        auto& joined = segments ({ 660, 265, 240, 28 }, 0).get();
        joined.setMonoStyle (false);
        joined.setJoinedSegments();
        joined.setAccentSelection();
    }

    void addJuceControls()
    {
        auto& combo = add (std::make_unique<juce::ComboBox>(), { 20, 330, 220, 30 });
        // The items get ids from 1 upwards, so id 1 selects "IBM Plex Sans".
        combo.addItemList ({ "IBM Plex Sans", "IBM Plex Mono", "Magma" }, 1);
        combo.setSelectedId (1, juce::dontSendNotification);

        auto& slider = add (std::make_unique<juce::Slider> (juce::Slider::LinearHorizontal, juce::Slider::NoTextBox), { 260, 330, 220, 30 });
        slider.setRange (0.0, 1.0);
        slider.setValue (0.65);

        add (std::make_unique<juce::TextButton> ("Text button"), { 500, 330, 140, 30 });
        add (std::make_unique<juce::ToggleButton> ("Toggle off"), { 660, 330, 160, 30 });
        add (std::make_unique<juce::ToggleButton> ("Toggle on"), { 840, 330, 160, 30 }).setToggleState (true, juce::dontSendNotification);

        auto& editor = add (std::make_unique<juce::TextEditor>(), { 20, 380, 220, 30 });
        editor.setText ("Text field");
        auto& label = add (std::make_unique<juce::Label> ("label", "Label in the default font"), { 260, 380, 300, 30 });
        // Names no family, so JUCE takes the typeface from the default look and feel, which
        // writeGallery has set.
        label.setFont (juce::Font (15.0f));
    }

    // Captions stand about 24 px above what they describe and have coordinates of their own, so
    // moving a group means moving its caption as well. The glow caption is different: it lies
    // inside its area, whose bars start 40 px down.
    void paintCaptions (juce::Graphics& g)
    {
        g.setColour (theme().textMuted);
        g.setFont (getNoteFont (11.0f, 500));
        g.drawText ("ICONS 1-18 (FIELD ICON-ONLY, OUTLINED)", 20, 16, 600, 20, juce::Justification::centredLeft);
        g.drawText ("BUTTON STYLES", 20, 126, 600, 20, juce::Justification::centredLeft);
        g.drawText ("SWITCHES AND SEGMENTED CONTROLS", 20, 190, 600, 20, juce::Justification::centredLeft);
        g.drawText ("JUCE CONTROLS", 20, 306, 600, 20, juce::Justification::centredLeft);
        g.drawText ("POPUP MENU ITEMS", 20, 496, 260, 20, juce::Justification::centredLeft);
        g.drawText ("EMBEDDED FONTS", 300, 476, 400, 20, juce::Justification::centredLeft);
        g.drawText ("MUSIC FONTS AT AN EM OF 48 PX (BAR = 48 PX, STAFF SPACE = 12 PX)", 20, 796, 640, 20, juce::Justification::centredLeft);
        g.drawText ("ICONS AT 36 PX", 20, 414, 600, 16, juce::Justification::centredLeft);
        g.drawText ("COLOUR MAPS", 700, 718, 400, 20, juce::Justification::centredLeft);
        g.drawText ("GLOW STYLES 0-5", 700, 862, 400, 20, juce::Justification::centredLeft);
    }

    void paintLargeIcons (juce::Graphics& g, juce::Rectangle<int> area)
    {
        // Steps of 58 px keep the row inside the page: icon 18, the last one the caption names,
        // starts at 20 + 17 * 58 = 1006.
        for (int icon = 1; icon <= ButtonIcons::count; ++icon)
            ButtonIcons::draw (g, icon, juce::Rectangle<float> ((float) area.getX() + (float) (icon - 1) * 58.0f, (float) area.getY(), 36.0f, 36.0f),
                               theme().textPrimary);
    }

    // Calls the look and feel's item drawing directly, so the menu states appear in the picture
    // without a popup window. The heights add up to 4 * 28 + 8 = 120 of the 150 px background.
    void paintMenuItems (juce::Graphics& g, juce::Rectangle<int> area)
    {
        struct Item { const char* text; bool separator, active, highlighted, ticked; };
        const Item items[] = {
            { "Plain item", false, true, false, false },
            { "Highlighted item", false, true, true, false },
            { "Ticked item", false, true, false, true },
            { "", true, true, false, false },
            { "Inactive item", false, false, false, false },
        };
        g.setColour (theme().popupBackground);
        g.fillRect (area);
        int y = area.getY();
        for (const auto& item : items)
        {
            const int h = item.separator ? 8 : 28;
            // Every item gets a shortcut text and none has a submenu, an icon or a text colour of
            // its own.
            lookAndFeel.drawPopupMenuItem (g, { area.getX(), y, area.getWidth(), h }, item.separator, item.active, item.highlighted,
                                           item.ticked, false, item.text, "Ctrl+K", nullptr, nullptr);
            y += h;
        }
    }

    void paintFonts (juce::Graphics& g, int x, int y)
    {
        using Slot = EmbeddedFonts::Slot;
        // Typefaces are fetched by slot, so each line shows exactly that embedded face whatever
        // font families are chosen. Seven lines of 30 px end at y = 710, just above the colour map
        // caption.
        const std::pair<Slot, const char*> faces[] = {
            { Slot::sansRegular, "Sans Regular" }, { Slot::sansMedium, "Sans Medium" }, { Slot::sansSemiBold, "Sans SemiBold" },
            { Slot::sansBold, "Sans Bold" }, { Slot::monoRegular, "Mono Regular" }, { Slot::monoMedium, "Mono Medium" },
            { Slot::monoSemiBold, "Mono SemiBold" },
        };
        g.setColour (theme().textPrimary);
        for (const auto& [slot, name] : faces)
        {
            g.setFont (fontFromTypeface (embeddedFonts().getTypeface (slot), 20.0f));
            g.drawText (juce::String (name) + juce::String::fromUTF8 (": Sonolume 0123 Ag \xe2\x80\x94 the quick brown fox"),
                        x, y, 780, 30, juce::Justification::centredLeft);
            y += 30;
        }
    }

    // A hand-drawn staff with a space of em / 4, so that a correctly sized notehead fills one space.
    void paintMusic (juce::Graphics& g, juce::Rectangle<int> area)
    {
        const auto em = 48.0f;
        auto x = (float) area.getX();
        const auto bottomLine = (float) area.getY() + 100.0f;
        for (const auto* name : { "Bravura", "Petaluma" })
        {
            g.setColour (theme().accent);
            // A bar exactly one em high, from the top staff line to the bottom one, to compare the
            // glyph sizes with.
            g.fillRect (x, bottomLine - em, 4.0f, em);

            g.setColour (theme().textSecondary);
            // With an em of 48 the lines are 12 px apart: 920, 908, 896, 884 and 872. The half
            // pixel taken off in the next line centres each 1 px line on its position.
            for (int line = 0; line < 5; ++line)
                g.fillRect (x + 10, bottomLine - (float) line * em / 4 - 0.5f, 260.0f, 1.0f);

            g.setColour (theme().textPrimary);
            g.setFont (getMusicFont (em, name));
            // Draws a character with its baseline the given number of staff spaces above the
            // bottom line: 2 gives 920 - 24 = 896, the middle line, and 2.5 gives 890, halfway to
            // the next. It uses the current font of g, so the music font must still be set when it
            // is called.
            const auto glyph = [&] (juce::juce_wchar c, float gx, float staffSpacesUp)
            {
                g.drawSingleLineText (juce::String::charToString (c), (int) (x + gx), (int) (bottomLine - staffSpacesUp * em / 4));
            };
            glyph (0xE050, 20, 1);      // G clef on the second line
            glyph (0xE0A4, 110, 2);     // black notehead on the middle line
            glyph (0xE0A4, 150, 2.5f);  // and in the space above it
            glyph (0xE1D5, 200, 1);     // quarter note on the second line

            // Replaces the music font, so it has to come after the last glyph; the next pass sets
            // the music font again.
            g.setFont (getNoteFont (12.0f, 500));
            g.drawText (name, (int) x, (int) bottomLine + 30, 200, 20, juce::Justification::centredLeft);
            x += 320.0f;
        }
    }

    void paintColourMaps (juce::Graphics& g, juce::Rectangle<int> area)
    {
        const auto names = colourMapNames();
        for (int id = 0; id < names.size(); ++id)
        {
            const auto row = area.getY() + id * 20;
            // Dividing by 299 and not 300 makes the first column exactly 0 and the last exactly 1,
            // so both ends of the map are visible.
            for (int i = 0; i < 300; ++i)
            {
                g.setColour (colourMapColour (id, (float) i / 299.0f));
                g.fillRect (area.getX() + 60 + i, row, 1, 16);
            }
            g.setColour (theme().textSecondary);
            g.setFont (getInterfaceFont (12.0f, 400));
            g.drawText (names[id], area.getX(), row, 56, 16, juce::Justification::centredLeft);
        }
    }

    void paintGlow (juce::Graphics& g, juce::Rectangle<int> area)
    {
        // The bars stand 64 px apart, the last at 700 + 20 + 5 * 64 = 1040. The glow is drawn
        // first and the solid bar over it, so only what spreads past the edge is seen around the
        // bar.
        for (int style = 0; style < 6; ++style)
        {
            juce::Path bar;
            const auto x = (float) area.getX() + 20.0f + (float) style * 64.0f;
            bar.addRoundedRectangle (x, (float) area.getY() + 40.0f, 24.0f, 60.0f, 3.0f);
            glows[(size_t) style].setStyle (style);
            drawGlowFill (glows[(size_t) style], g, bar, theme().accent, 16.0f, 1.0f);
            g.setColour (theme().accent);
            g.fillPath (bar);
        }
    }

    OndelaLookAndFeel& lookAndFeel;
    // Adding a child to a JUCE component does not pass on ownership, so the controls are kept
    // alive here.
    std::vector<std::unique_ptr<juce::Component>> owned;
    // One painter for each style; the size has to match the loop in paintGlow and its caption.
    std::array<GlowPainter, 6> glows;
};

// Mode 0 is the dark theme and 1 the light one, each with an accent of its own. The function
// returns void because ASSERT_TRUE leaves it with a plain return.
void writeGallery (int mode, const char* fileName)
{
    // Must come before applyTheme, as it applies the dark theme itself and would undo the chosen
    // mode.
    canvastest::resetLook();
    applyTheme (mode, juce::Colour (mode == 0 ? 0xFFFF5B5B : 0xFF2F6FED));
    OndelaLookAndFeel lookAndFeel;
    juce::LookAndFeel::setDefaultLookAndFeel (&lookAndFeel);
    {
        // The inner scope destroys the gallery and its children while the look and feel they use
        // still exists and is still the default.
        Gallery gallery (lookAndFeel);
        const auto image = canvastest::paintComponent (gallery);
        ASSERT_TRUE (testsupport::savePicture (image, fileName));
    }
    juce::LookAndFeel::setDefaultLookAndFeel (nullptr);
    // A rough check on the file size in bytes, which says nothing about whether the picture looks
    // right.
    EXPECT_GT (testsupport::outputFolder().getChildFile (fileName).getSize(), 10000);
}
} // namespace

TEST (Gallery, WritesEveryControlInTheDarkTheme)
{
    writeGallery (0, "gallery-dark.png");
}

TEST (Gallery, WritesEveryControlInTheLightTheme)
{
    writeGallery (1, "gallery-light.png");
}

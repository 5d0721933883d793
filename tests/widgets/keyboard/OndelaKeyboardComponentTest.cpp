/*
 * Checks the keyboard component itself: where its keys lie, which colours lit keys and labels
 * take, which areas it repaints and how the mouse plays it. The fixture reaches it through a
 * keyboard widget, which passes on style, key and colour mode. Notes come from a MidiKeyboardState
 * or, in their place, from a list of displayed notes, while the keys held by hand arrive
 * separately. The repaint tests attach a counter, clear it of what the setup caused, and then look
 * at the areas that one step adds.
 */
#include "canvas/kit/glow/GlowPainter.h"
#include "tests/canvas/kit/DesktopHost.h"
#include "tests/widgets/WidgetTestSupport.h"
#include "widgets/common/NoteColours.h"
#include "widgets/keyboard/KeyboardWidget.h"

#include <gtest/gtest.h>

using namespace widgettest;

namespace
{
// Builds a single click without modifiers or dragging; the press position and time equal the
// current ones. The position is relative to the component given.
juce::MouseEvent mouseAt (juce::Component& component, float x, float y)
{
    const auto now = juce::Time::getCurrentTime();
    return { juce::Desktop::getInstance().getMainMouseSource(), { x, y }, {}, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f,
             &component, &component, now, { x, y }, now, 1, false };
}

::testing::AssertionResult near (juce::Rectangle<float> actual, juce::Rectangle<float> expected)
{
    // An absolute tolerance in pixels, because the expected rectangles are worked out with their
    // own float arithmetic and need not match bit for bit.
    const auto close = [] (float a, float b) { return std::abs (a - b) < 1.0e-4f; };
    if (close (actual.getX(), expected.getX()) && close (actual.getY(), expected.getY()) && close (actual.getWidth(), expected.getWidth())
        && close (actual.getHeight(), expected.getHeight()))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << actual.toString() << " is not " << expected.toString();
}

// A keyboard widget 1040 px wide: 88 keys of 1039 / 52 px, the component right under its header.
class KeyboardComponent : public ::testing::Test
{
protected:
    explicit KeyboardComponent (Look look = {}) : harness ("keyboard", look)
    {
        harness.setSize (1040, 120);
        // The sustain button is off on a fresh widget, so without the names nothing asks for a
        // header.
        widget().setShowNoteNames (false);   // no header: the keys fill the widget
    }

    KeyboardWidget& widget() { return harness.as<KeyboardWidget>(); }
    OndelaKeyboardComponent& keys() { return widget().getKeyboard(); }
    juce::MidiKeyboardState& state() { return harness.services.keyboardState; }

    WidgetHarness harness;
};
} // namespace

TEST_F (KeyboardComponent, KeysSitOnWholePixelsAndFillTheWidthLessOnePixel)
{
    ASSERT_EQ (keys().getBounds(), juce::Rectangle<int> (0, 0, 1040, 120));
    EXPECT_FLOAT_EQ (keys().getKeyWidth(), 1039.0f / 52.0f);

    struct Row { int note; float left, right; bool black; };
    // A white key is 19.98 px wide on average, yet its edges are whole pixels. The 52 white keys
    // have to add up to 1039, so they cannot all be 20 px wide, and the loop below makes sure that
    // the uneven widths leave no gap.
    const Row rows[] = {
        { 21, 0, 20, false }, { 22, 16, 30, true }, { 23, 20, 40, false }, { 24, 40, 60, false },
        { 60, 459, 479, false }, { 61, 471, 485, true }, { 108, 1019, 1039, false },
    };
    for (const auto& row : rows)
    {
        const auto key = keys().getRectangleForKey (row.note);
        EXPECT_FLOAT_EQ (key.getX(), row.left) << row.note;
        EXPECT_FLOAT_EQ (key.getRight(), row.right) << row.note;
        EXPECT_FLOAT_EQ (key.getY(), 0.0f) << row.note;
        EXPECT_FLOAT_EQ (key.getHeight(), row.black ? 0.7f * 120.0f : 120.0f) << row.note;
    }

    // every white key starts where the one below it ends
    for (int note = 22; note <= 108; ++note)
    {
        if (OndelaKeyboardComponent::isBlackKey (note))
            continue;
        // The next white key down is two semitones away when a black key lies between, as from 62
        // to 60, and otherwise one, as from 24 to 23. The loop starts at 22 because 21 has nothing
        // below it.
        const auto below = OndelaKeyboardComponent::isBlackKey (note - 1) ? note - 2 : note - 1;
        EXPECT_FLOAT_EQ (keys().getRectangleForKey (note).getX(), keys().getRectangleForKey (below).getRight()) << note;
    }
}

TEST_F (KeyboardComponent, AutoColoursAreTheAccentExceptOnNeonWhichIsTheRainbowOfTheKey)
{
    for (const auto& skin : getKeyboardSkins())
    {
        // The colour mode stays at its initial -1 here, so the skin alone decides. The accent
        // comes with alpha 0xBB, the rainbow opaque.
        widget().setStyle (skin.name);
        for (const int note : { 60, 61, 67 })
        {
            if (skin.isNeon())
                EXPECT_EQ (keys().noteColour (note), fifthsRainbowColour (note, 0, 0.95f, 1.0f, 1.0f)) << skin.name;
            else
                EXPECT_EQ (keys().noteColour (note), juce::Colour (0xBBFF5B5B)) << skin.name;
        }
    }

    // the rainbow's reference is the tonic of the widget's key: G major makes G blue
    widget().setKeyIndex (7);
    // The loop ended on Neon, so the rainbow still applies. Key indices 7 and 19 both have the
    // tonic 19 % 12 = 7, so major and minor give the same blue.
    EXPECT_EQ (keys().noteColour (67), juce::Colour (0.6667f, 0.95f, 1.0f, 1.0f));
    widget().setKeyIndex (19);   // G minor
    EXPECT_EQ (keys().noteColour (67), juce::Colour (0.6667f, 0.95f, 1.0f, 1.0f));

    // a chosen mode holds on every skin
    widget().setKeyColourMode (4);
    widget().setStyle ("Graphite");
    EXPECT_EQ (keys().noteColour (62), noteColourForMode (4, 62, 0));
}

TEST_F (KeyboardComponent, LitFillsAreTranslucentOnSkinsAndSaturatedOnNeon)
{
    EXPECT_EQ (keys().noteFill (60), juce::Colour (0xBBFF5B5B));
    widget().setKeyColourMode (0);
    // On a plain skin the fill is the note's colour with its alpha set to 0xBB; with full alpha
    // put back, the two have to be equal.
    EXPECT_EQ (keys().noteFill (64).getAlpha(), 0xBB);
    EXPECT_EQ (keys().noteFill (64).withAlpha ((juce::uint8) 0xFF), keys().noteColour (64));

    widget().setStyle ("Neon");
    EXPECT_EQ (keys().noteFill (64), keys().noteColour (64)) << "the neon skin's saturation factor is 1";
    // The lookup returns a copy, so halving the saturation changes only the skin handed to this
    // keyboard. The tolerance is for rounding to 8-bit colour channels.
    auto neon = findKeyboardSkin ("Neon");
    neon.neonSaturation = 0.5f;
    keys().setSkin (neon);
    EXPECT_NEAR (keys().noteFill (64).getSaturation(), 0.5f * keys().noteColour (64).getSaturation(), 0.01f);
}

TEST_F (KeyboardComponent, OnlyAKeyThatThePedalAloneHoldsIsWashedOut)
{
    widget().setSustainFade (true);
    state().noteOn (1, 60, 1.0f);
    state().noteOn (1, 64, 1.0f);
    // The first list holds the sounding notes, the second the keys held by hand. Note 64 is only
    // in the first, which marks it as held by the pedal.
    harness.notes ({ 60, 64 }, { 60 });   // 64 sounds through the pedal only

    const juce::Colour fill (0xBBFF5B5B);
    // Half the saturation and a little more brightness, with the alpha unchanged. The neon skin
    // takes the saturation down further, to 0.26.
    const auto washed = fill.withMultipliedSaturation (0.5f).withMultipliedBrightness (1.15f);
    EXPECT_EQ (keys().litColour (60, fill), fill);
    EXPECT_EQ (keys().litColour (64, fill), washed);
    EXPECT_EQ (washed.getAlpha(), 0xBB);
    EXPECT_EQ (keys().litColour (62, fill), fill) << "a key that is not down";

    // Lit keys are listed from low to high, so index 0 is note 60 and index 1 is note 64.
    const auto lit = keys().litKeys();
    ASSERT_EQ (lit.size(), 2u);
    EXPECT_FALSE (lit[0].sustainedOnly);
    EXPECT_TRUE (lit[1].sustainedOnly);

    widget().setStyle ("Neon");
    EXPECT_EQ (keys().litColour (64, fill), fill.withMultipliedSaturation (0.26f).withMultipliedBrightness (1.15f));

    widget().setSustainFade (false);
    EXPECT_EQ (keys().litColour (64, fill), fill);
    EXPECT_FALSE (keys().litKeys()[1].sustainedOnly);
}

TEST_F (KeyboardComponent, AnOwnDevicesNotesReplaceTheStatesAndAreNeverWashedOut)
{
    widget().setSustainFade (true);
    state().noteOn (1, 48, 1.0f);
    keys().setDisplayedNotes ({ 67, 60 });
    EXPECT_TRUE (keys().isKeyDown (60));
    EXPECT_TRUE (keys().isKeyDown (67));
    EXPECT_FALSE (keys().isKeyDown (48)) << "the state's notes are not shown meanwhile";
    // The fade is on, but the displayed notes carry no word of which keys are held, so none may be
    // taken for a pedal note.
    EXPECT_EQ (keys().litColour (60, juce::Colours::red), juce::Colours::red);
    for (const auto& key : keys().litKeys())
        EXPECT_FALSE (key.sustainedOnly) << key.note;

    // Clearing the list shows the state again, where note 48 has been on all along.
    keys().clearDisplayedNotes();
    EXPECT_TRUE (keys().isKeyDown (48));
    EXPECT_FALSE (keys().isKeyDown (60));
}

TEST_F (KeyboardComponent, ALitWhiteKeyClosesItsGapsOnlyWhileGlowIsOn)
{
    state().noteOn (1, 60, 1.0f);
    // The lit key loses its inset and so touches its neighbours, while an unlit one keeps the 0.6
    // of the skin. After the change of glow below, the lit key has the 0.6 as well.
    EXPECT_FLOAT_EQ (keys().whiteKeyInset (60), 0.0f);
    EXPECT_FLOAT_EQ (keys().whiteKeyInset (62), 0.6f);

    widget().setGlow (0, 1.0f);
    const auto glow = widget().getEffectiveGlow();
    // A named object, so that the override lasts until the check below has run.
    const ScopedGlowOverride frame (glow.enabled, glow.amount);
    EXPECT_FLOAT_EQ (keys().whiteKeyInset (60), 0.6f);
}

TEST_F (KeyboardComponent, TheLabelColourContrastsWithEveryLitKeyOfTheSkin)
{
    // the darkest and the lightest lit key decide: black when even the darkest is lighter than
    // the lightest is dark
    struct Row { const char* skin; juce::uint32 accent; juce::uint32 expected; };
    // The skin matters because lit fills are translucent: alpha 0xBB is 187 / 255, about 73 %, so
    // roughly a quarter of the key shows through. The same accent therefore asks for black on the
    // light keys of Console Light and for white on the dark ones of Graphite.
    const Row rows[] = {
        { "Console Light", 0xFFFF5B5B, 0xFF000000 }, { "Classic Ivory", 0xFFFF5B5B, 0xFF000000 },
        { "Graphite", 0xFFFF5B5B, 0xFFFFFFFF }, { "Flat Mono", 0xFFFF5B5B, 0xFF000000 },
        { "Neon", 0xFFFF5B5B, 0xFF000000 },   // black reads better on its darkest colour than white on its yellow
        { "Console Light", 0xFF2040C0, 0xFFFFFFFF }, { "Flat Mono", 0xFF2040C0, 0xFFFFFFFF },
        { "Console Light", 0xFFFFE066, 0xFF000000 }, { "Graphite", 0xFFFFE066, 0xFF000000 },
    };
    for (const auto& row : rows)
    {
        applyTheme (0, juce::Colour (row.accent));
        widget().setStyle (row.skin);
        EXPECT_EQ (keys().labelContrastColour().getARGB(), row.expected) << row.skin << " with " << juce::String::toHexString ((int) row.accent);
    }
}

TEST_F (KeyboardComponent, ARefreshRepaintsOnlyTheKeysWhoseLightChangedAndTheirGlow)
{
    auto& counter = RepaintCounter::attach (keys());
    // Brings the record of lit keys up to date, so that the first step measures its own change and
    // nothing older.
    keys().refreshLitKeys();
    counter.reset();

    // the key's full height, as far as its glow reaches to each side
    const auto around = GlowPainter::reach (0, keys().getKeyWidth());
    ASSERT_GT (around, 0);
    const auto c4 = keys().getRectangleForKey (60).getSmallestIntegerContainer().withY (0).withHeight (keys().getHeight()).expanded (around, 0);

    struct Step { const char* what; std::function<void()> change; int repaints; };
    // The steps run on one state. A second channel on the same key changes nothing, as a key is
    // lit or not whatever the number of channels. The step with the colour mode clears the counter
    // itself, since the setter may repaint and only the refresh is to be counted. Note 12 lies
    // below the lowest key, 21. Channel 0 in allNotesOff means every channel, which still makes
    // one repaint, for the one visible key.
    const Step steps[] = {
        { "nothing changed", [] {}, 0 },
        { "a note on", [&] { state().noteOn (1, 60, 1.0f); }, 1 },
        { "the same note", [] {}, 0 },
        { "another channel's note on the same key", [&] { state().noteOn (5, 60, 1.0f); }, 0 },
        { "a colour mode that changes the colour", [&] { keys().setNoteColourMode (0); counter.reset(); }, 1 },
        { "a key below the range", [&] { state().noteOn (1, 12, 1.0f); }, 0 },
        { "notes off", [&] { state().allNotesOff (0); }, 1 },
    };
    for (const auto& step : steps)
    {
        step.change();
        keys().refreshLitKeys();
        EXPECT_EQ (counter.whole, 0) << step.what;
        EXPECT_EQ ((int) counter.areas.size(), step.repaints) << step.what;
        for (const auto& area : counter.areas)
            EXPECT_EQ (area, c4) << step.what;
        counter.reset();
    }
}

TEST_F (KeyboardComponent, HeldKeysRepaintTheirKeysOnlyWhileTheFadeIsOn)
{
    state().noteOn (1, 60, 1.0f);
    state().noteOn (1, 64, 1.0f);
    keys().refreshLitKeys();
    auto& counter = RepaintCounter::attach (keys());
    keys().setHeldKeys ({ 64, 60 });
    EXPECT_TRUE (counter.areas.empty());

    // Switching the fade on may repaint lit keys by itself, so the counter is cleared before the
    // lists are compared.
    keys().setSustainFade (true);
    counter.reset();
    keys().setHeldKeys ({ 60, 64 });
    EXPECT_TRUE (counter.areas.empty()) << "the same keys in another order";
    keys().setHeldKeys ({ 60 });
    ASSERT_EQ (counter.areas.size(), 1u) << "E4 now sounds through the pedal only";
    // The area may be wider than the key because of the glow, so the check is for containing it,
    // not for equality.
    EXPECT_TRUE (counter.areas.front().contains (keys().getRectangleForKey (64).getSmallestIntegerContainer()));
    EXPECT_FALSE (counter.areas.front().contains (keys().getRectangleForKey (60).getSmallestIntegerContainer()));
}

TEST_F (KeyboardComponent, TheMouseHoversPlaysAndReleasesKeys)
{
    // the base finds keys under the mouse only in a component that is on the screen
    canvastest::DesktopHost host (1040, 120);
    host.addAndMakeVisible (widget());
    auto& counter = RepaintCounter::attach (keys());
    const auto c4 = keys().getRectangleForKey (60);
    const auto e4 = keys().getRectangleForKey (64);

    // At y = 110 the pointer is below the black keys, which end at 0.7 * 120 = 84, so only white
    // keys can be hit.
    keys().mouseMove (mouseAt (keys(), c4.getCentreX(), 110.0f));
    EXPECT_EQ (keys().getHoverNote(), 60);
    EXPECT_NE (std::find (counter.areas.begin(), counter.areas.end(), c4.getSmallestIntegerContainer()), counter.areas.end())
        << "the hovered key repaints at once";

    counter.reset();
    keys().mouseMove (mouseAt (keys(), e4.getCentreX(), 110.0f));
    EXPECT_EQ (keys().getHoverNote(), 64);
    // Moving on has to repaint the key that was left as well as the new one, or the old highlight
    // would stay visible.
    for (const auto key : { c4, e4 })
        EXPECT_NE (std::find (counter.areas.begin(), counter.areas.end(), key.getSmallestIntegerContainer()), counter.areas.end());

    keys().mouseDown (mouseAt (keys(), e4.getCentreX(), 110.0f));
    EXPECT_TRUE (state().isNoteOn (1, 64)) << "a click plays into the keyboard state";
    EXPECT_TRUE (keys().isKeyDown (64));
    keys().mouseUp (mouseAt (keys(), e4.getCentreX(), 110.0f));
    EXPECT_FALSE (state().isNoteOn (1, 64));

    counter.reset();
    keys().mouseExit (mouseAt (keys(), -5.0f, -5.0f));
    EXPECT_EQ (keys().getHoverNote(), -1);
    EXPECT_EQ (counter.whole, 0) << "leaving repaints only the key it left";
    EXPECT_NE (std::find (counter.areas.begin(), counter.areas.end(), e4.getSmallestIntegerContainer()), counter.areas.end());
}

TEST_F (KeyboardComponent, NeonKeysLeaveAMarginAndWhiteKeysReachAroundTheirBlackNeighbours)
{
    widget().setStyle ("Neon");
    const auto keyWidth = keys().getKeyWidth();
    // Here the margin is the smaller of 13.2 and 13.99, so 93.6 px remain and a black key is 65.52
    // px long.
    const auto margin = juce::jmin (0.11f * 120.0f, 0.7f * keyWidth);
    const auto available = 120.0f - 2.0f * margin;
    const auto blackLength = 0.7f * available;

    // A black key is a single rectangle that ignores the inset passed in, so its upper part is
    // empty.
    const auto black = keys().keyShape (61, 0.75f);
    EXPECT_TRUE (black.upper.isEmpty());
    EXPECT_TRUE (near (black.body, { keys().getRectangleForKey (61).getX(), margin, keys().getRectangleForKey (61).getWidth(), blackLength }));

    // D4 between C#4 and D#4
    const auto d4 = keys().keyShape (62, 0.75f);
    // A white key has two parts: a narrow one between its black neighbours and a body of the key's
    // full width, both drawn in by the inset. The narrow part is 1 px longer than the black keys,
    // so it overlaps the body and no seam opens between them.
    const auto key = keys().getRectangleForKey (62);
    EXPECT_FLOAT_EQ (d4.upper.getX(), keys().getRectangleForKey (61).getRight() + 0.75f);
    EXPECT_FLOAT_EQ (d4.upper.getRight(), keys().getRectangleForKey (63).getX() - 0.75f);
    EXPECT_FLOAT_EQ (d4.upper.getY(), margin);
    EXPECT_FLOAT_EQ (d4.upper.getHeight(), blackLength + 1.0f);
    EXPECT_TRUE (near (d4.body, { key.getX() + 0.75f, margin + blackLength, key.getWidth() - 1.5f, available - blackLength }));

    // the lowest key has no black key below it in range
    const auto a0 = keys().keyShape (21, 0.75f);
    EXPECT_FLOAT_EQ (a0.upper.getX(), 0.75f);

    // without the neon skin there is no margin
    widget().setStyle ("Console Light");
    EXPECT_FLOAT_EQ (keys().keyShape (62, 0.0f).body.getY(), 0.7f * 120.0f);
}

TEST_F (KeyboardComponent, EdgesThickenWithTheKeyWidthFromOneToThreePixels)
{
    struct Row { int width; int thickness; };
    // The white keys are about 20, 29, 42, 77 and 4 px wide in these rows. The last one shows that
    // the edge stays at 1 px even on very narrow keys.
    for (const auto row : { Row { 1040, 1 }, Row { 1500, 1 }, Row { 2200, 2 }, Row { 4000, 3 }, Row { 200, 1 } })
    {
        harness.setSize (row.width, 120);
        EXPECT_EQ (keys().edgeThickness(), row.thickness) << row.width;
    }
}

TEST_F (KeyboardComponent, OctaveLabelsNameTheCsInTheKeyAndScheme)
{
    // Only a C gets a text; other white keys give an empty one. With middle C in octave 4 the
    // number is note / 12 - 1, so 24 is C1 and 72 is in octave 5.
    EXPECT_EQ (keys().getWhiteNoteText (60), "C4");
    EXPECT_EQ (keys().getWhiteNoteText (24), "C1");
    EXPECT_EQ (keys().getWhiteNoteText (62), "");
    widget().setNoteNames (1);
    EXPECT_EQ (keys().getWhiteNoteText (72), "Do5");
}

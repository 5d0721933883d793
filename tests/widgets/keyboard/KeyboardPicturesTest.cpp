/*
 * Paints keyboard widgets offscreen and compares pixels, mostly between two keyboards that differ
 * in one setting or in their lit keys, so that the difference shows what that setting draws. A
 * note has to be entered twice: in the keyboard state, which makes it sound, and in the snapshot,
 * which also says which keys are still down. Expected colours are worked out by laying a
 * translucent fill over the pixel of an idle keyboard. The tests named Write save pictures in both
 * themes without judging them, and the last test compares a much used keyboard with a fresh one.
 */
#include "tests/canvas/kit/DesktopHost.h"
#include "tests/canvas/kit/PlainRenderer.h"
#include "tests/engine/devices/midi/FakeMidiDevices.h"
#include "tests/widgets/WidgetTestSupport.h"
#include "widgets/keyboard/KeyboardWidget.h"

#include <gtest/gtest.h>

using namespace widgettest;

namespace
{
/** A keyboard widget without a header (its keys fill it), showing notes the processor holds:
    sounding through the state, held as the snapshot says. */
struct LitKeyboard
{
    explicit LitKeyboard (Look look, int width = 1100, int height = 120) : harness ("keyboard", look)
    {
        harness.setSize (width, height);
        widget().setShowNoteNames (false);
    }

    // Adds to what already sounds: nothing is released here, so a second chord on the same
    // keyboard needs the state cleared first. A note in sounding but not in held counts as kept up
    // by the pedal.
    void play (juce::Array<int> sounding, juce::Array<int> held)
    {
        for (const auto note : sounding)
            harness.services.keyboardState.noteOn (1, note, 0.8f);
        harness.notes (sounding, held);
    }

    KeyboardWidget& widget() { return harness.as<KeyboardWidget>(); }
    OndelaKeyboardComponent& keys() { return widget().getKeyboard(); }

    /** A point low on the key: below the black keys, above the octave label. */
    juce::Point<int> probe (int note)
    {
        // The key's rectangle is relative to the keyboard component, while pictures are of the
        // whole widget; adding the component's position converts between the two. A black key is
        // probed at 60 percent of its own, shorter length.
        const auto key = keys().getRectangleForKey (note);
        const auto y = OndelaKeyboardComponent::isBlackKey (note) ? key.getBottom() * 0.6f : key.getBottom() * 0.8f;
        return keys().getPosition() + juce::Point<float> (key.getCentreX(), y).roundToInt();
    }

    WidgetHarness harness;
};

const juce::Array<int> heldWithoutThirdAndSeventh { 60, 67 };
} // namespace

TEST (KeyboardPictures, ALitKeyIsTheAccentAt0xBBOverItsBody)
{
    for (const auto& skin : getKeyboardSkins())
    {
        // Neon keys have no body when idle, so there is nothing to lay the accent over; they have
        // a test of their own.
        if (skin.isNeon())
            continue;
        for (const bool glow : { false, true })
        {
            // Both keyboards share skin and glow and differ only in the lit notes, so the idle
            // picture supplies the key body at the very pixel that is probed later.
            LitKeyboard idle ({ .glow = glow }), lit ({ .glow = glow });
            idle.widget().setStyle (skin.name);
            lit.widget().setStyle (skin.name);
            lit.play ({ 64, 66 }, { 64, 66 });
            const auto before = idle.harness.paint();
            const auto after = lit.harness.paint();

            for (const int note : { 64, 66 })
            {
                const auto at = lit.probe (note);
                // 0xBB is 187 of 255, so about 73 percent accent and 27 percent key body. The same
                // result is expected with the glow on, which must not add to the key's own colour.
                const auto expected = before.getPixelAt (at.x, at.y).overlaidWith (juce::Colour (0xBBFF5B5B));
                EXPECT_TRUE (canvastest::coloursNear (after.getPixelAt (at.x, at.y), expected, 2))
                    << skin.name << (glow ? " with glow, note " : ", note ") << note;
            }
        }
    }
}

TEST (KeyboardPictures, IdleNeonKeysAreTransparentAndLitOnesAreNot)
{
    LitKeyboard neon ({ .glow = false });
    neon.widget().setStyle ("Neon");
    // Octave labels are drawn on idle keys too and would make the count of visible pixels
    // non-zero.
    neon.widget().setShowOctaves (false);
    const auto idle = neon.harness.paint();
    EXPECT_EQ (countPixels (idle, idle.getBounds(), [] (juce::Colour c) { return c.getAlpha() != 0; }), 0);

    neon.play ({ 60, 61 }, { 60, 61 });
    const auto lit = neon.harness.paint();
    for (const int note : { 60, 61 })
    {
        const auto at = neon.probe (note);
        // With nothing painted behind a neon key, the pixel is the fill itself, alpha included,
        // and needs no overlay to compare with.
        EXPECT_TRUE (canvastest::coloursNear (lit.getPixelAt (at.x, at.y), neon.keys().noteFill (note), 2)) << note;
    }
    const auto d4 = neon.probe (62);
    EXPECT_EQ (lit.getPixelAt (d4.x, d4.y).getAlpha(), 0) << "an idle neighbour stays transparent without glow";

    // octave labels are the only idle marks the neon skin draws
    neon.widget().setShowOctaves (true);
    // Channel 0 stands for all channels in JUCE's keyboard state. The empty snapshot that follows
    // is needed as well, since the notes were entered in both places.
    neon.harness.services.keyboardState.allNotesOff (0);
    neon.harness.notes ({}, {});
    const auto labelled = neon.harness.paint();
    const auto keysHeight = neon.keys().getHeight();
    // The labels sit low on the keys: the upper 60 percent has to stay fully transparent, and the
    // marks are looked for below that.
    EXPECT_EQ (countPixels (labelled, { 0, 0, 1100, keysHeight * 6 / 10 }, [] (juce::Colour c) { return c.getAlpha() != 0; }), 0);
    EXPECT_GT (countPixels (labelled, { 0, keysHeight * 6 / 10, 1100, keysHeight }, [] (juce::Colour c) { return c.getAlpha() != 0; }), 50);
}

TEST (KeyboardPictures, AKeyThatOnlyThePedalHoldsIsWashedOutWithTheFadeOn)
{
    // Three keyboards separate the effects: one gives the bare key bodies, the other two play the
    // same notes with the same keys down and differ only in the fade setting.
    LitKeyboard idle ({ .glow = false }), faded ({ .glow = false }), unfaded ({ .glow = false });
    faded.widget().setSustainFade (true);
    faded.play (cMajorSeventh, heldWithoutThirdAndSeventh);
    unfaded.play (cMajorSeventh, heldWithoutThirdAndSeventh);
    const auto reference = idle.harness.paint();
    const auto withFade = faded.harness.paint();
    const auto withoutFade = unfaded.harness.paint();

    const juce::Colour fill (0xBBFF5B5B);
    // Halving the saturation lifts green and blue from 91 to about 173. Red is at its maximum
    // already, so the brightness factor cannot raise it. The alpha stays 0xBB, so the body shows
    // through as much as before.
    const auto washed = fill.withMultipliedSaturation (0.5f).withMultipliedBrightness (1.15f);
    for (const int note : cMajorSeventh)
    {
        const auto at = faded.probe (note);
        const auto body = reference.getPixelAt (at.x, at.y);
        const auto pedalOnly = ! heldWithoutThirdAndSeventh.contains (note);
        EXPECT_TRUE (canvastest::coloursNear (withFade.getPixelAt (at.x, at.y), body.overlaidWith (pedalOnly ? washed : fill), 2)) << note;
        EXPECT_TRUE (canvastest::coloursNear (withoutFade.getPixelAt (at.x, at.y), body.overlaidWith (fill), 2)) << note;
    }
}

TEST (KeyboardPictures, KeysOfAnOwnDeviceAreNeverWashedOut)
{
    // Declared before the keyboards, so the fake devices outlive the widget that listens to one of
    // them. They are installed before the widget is given its device.
    FakeMidiDevices fakes;
    fakes.addInput ("Keys", "keys-1");
    fakes.install();
    LitKeyboard idle ({ .glow = false }), device ({ .glow = false });
    device.widget().setSustainFade (true);
    // Fade on and pedal down are the conditions for washing out. If the device's lack of a
    // keys-down list were taken for an empty one, note 64 would count as held by the pedal alone
    // and turn pale.
    device.harness.services.sustainOn = true;
    device.widget().setMidiDevice ("keys-1", "Keys");
    ASSERT_TRUE (fakes.send ("keys-1", juce::MidiMessage::noteOn (1, 64, (juce::uint8) 90)));
    device.harness.tick();   // a device's snapshot has no keys-down list

    const auto at = device.probe (64);
    const auto expected = idle.harness.paint().getPixelAt (at.x, at.y).overlaidWith (juce::Colour (0xBBFF5B5B));
    EXPECT_TRUE (canvastest::coloursNear (device.harness.paint().getPixelAt (at.x, at.y), expected, 2));
}

TEST (KeyboardPictures, APedalHeldKeyGlowsWeaker)
{
    // C4 held, C6 only through the pedal: the glow each casts on the key just below it
    LitKeyboard plain ({ .glow = false }), glowing ({ .glow = true });
    for (auto* keyboard : { &plain, &glowing })
    {
        keyboard->widget().setSustainFade (true);
        // Both notes sound, but only 60 is listed as down, which leaves 84 to the pedal.
        keyboard->play ({ 60, 84 }, { 60 });
    }
    const auto without = plain.harness.paint();
    const auto with = glowing.harness.paint();

    const auto glowBelow = [&] (int note)
    {
        const auto key = glowing.keys().getRectangleForKey (note - 1);
        // Three columns and ten rows on the white key to the left, ending one pixel short of its
        // right edge so that the border between the keys is left out. For notes 60 and 84 the
        // strips lie on 59 and 83, at the same height and the same distance from the lit key, so
        // their sums can be compared.
        const juce::Rectangle<int> strip { (int) key.getRight() - 4, (int) (key.getBottom() * 0.75f), 3, 10 };
        int sum = 0;
        // The two pictures differ only in the glow, so the summed red and green differences
        // measure its strength; an unlit strip would add up to 0.
        for (int y = strip.getY(); y < strip.getBottom(); ++y)
            for (int x = strip.getX(); x < strip.getRight(); ++x)
                sum += std::abs (with.getPixelAt (x, y).getRed() - without.getPixelAt (x, y).getRed())
                     + std::abs (with.getPixelAt (x, y).getGreen() - without.getPixelAt (x, y).getGreen());
        return sum;
    };
    const auto held = glowBelow (60), pedal = glowBelow (84);
    EXPECT_GT (held, 0);
    // The pedal's glow has to stay below 70 percent of the held one: for a held sum of 100, 69
    // passes and 70 fails.
    EXPECT_LT (pedal, held * 7 / 10) << held << " vs " << pedal;
}

TEST (KeyboardPictures, TheGlowShowsAroundLitKeysAndNeverOverThem)
{
    // a height whose black keys end between pixels; amount 0 keeps the glow's geometry, not its light
    LitKeyboard faint ({ .glow = true, .glowAmount = 0.0f }, 1100, 107), bright ({ .glow = true }, 1100, 107);
    for (auto* keyboard : { &faint, &bright })
        keyboard->play ({ 61, 76 }, { 61, 76 });   // too far apart for one's glow to reach the other
    const auto without = faint.harness.paint();
    const auto with = bright.harness.paint();
    const auto differing = [&] (juce::Rectangle<int> area) { return differingPixels (with, without, area); };

    // One black key and one white key, as their shapes differ.
    for (const int note : { 61, 76 })
    {
        // every pixel of the key's visible parts, their antialiased edges and round corners aside,
        // the rows where the round corners begin included
        const auto offset = bright.keys().getPosition().toFloat();
        const auto shape = bright.keys().keyShape (note, 0.0f);
        const auto corner = OndelaKeyboardComponent::isBlackKey (note) ? 2.0f : 2.5f;
        // Shrinks an area to pixels it covers completely, with one more column dropped at each
        // side. From x 10.3 to 20.7 the columns 12 to 18 remain. Top and bottom are only rounded
        // inwards, so no whole row is lost there.
        const auto inside = [] (juce::Rectangle<float> area)
        {
            return juce::Rectangle<int>::leftTopRightBottom ((int) std::ceil (area.getX()) + 1, (int) std::ceil (area.getY()),
                                                             (int) area.getRight() - 1, (int) std::floor (area.getBottom()));
        };
        // The upper part can be empty, and then the body alone is checked.
        if (! shape.upper.isEmpty())
        {
            EXPECT_EQ (differing (inside (shape.upper + offset)), 0) << note;
        }
        const auto body = shape.body + offset;
        // The body is checked in two pieces because its lower corners are round: at full width
        // down to where the corners begin, then the bottom rows with the corner radius taken off
        // both sides. Rounding the second piece's top down makes the pieces meet without a gap.
        EXPECT_EQ (differing (inside (body.withTrimmedBottom (corner))), 0) << note;
        EXPECT_EQ (differing (inside (body.reduced (corner, 0.0f)).withTop ((int) std::floor (body.getBottom() - corner))), 0) << note;
        const auto key = bright.keys().getRectangleForKey (note) + offset;

        // while the key's surroundings do light up
        EXPECT_GT (differing ({ (int) key.getRight() + 1, (int) key.getBottom() - 12, 3, 8 }), 0) << note;
    }
}

TEST (KeyboardPictures, EdgesAreTheBackgroundAtTheirOpacityAndNeonHasNone)
{
    LitKeyboard plain ({ .glow = false }), edged ({ .glow = false });
    // At opacity 1 the line covers the key completely, so the pixel can be compared exactly with
    // the background colour instead of with a blend.
    edged.widget().setKeyEdge (1.0f);
    const auto without = plain.harness.paint();
    const auto with = edged.harness.paint();

    // the line on C4's left edge, low on the key
    const auto c4 = edged.keys().getRectangleForKey (60);
    const auto y = (int) (c4.getBottom() * 0.8f);
    EXPECT_EQ (with.getPixelAt ((int) c4.getX(), y), juce::Colour (0xFF0A0A0C));
    EXPECT_NE (without.getPixelAt ((int) c4.getX(), y), juce::Colour (0xFF0A0A0C));
    // The middle of the key has to be the same in both pictures, which shows that the setting
    // draws a line and does not tint the key.
    EXPECT_EQ (with.getPixelAt ((int) c4.getCentreX(), y), without.getPixelAt ((int) c4.getCentreX(), y));

    LitKeyboard neon ({ .glow = false });
    neon.widget().setStyle ("Neon");
    neon.widget().setKeyEdge (1.0f);
    neon.widget().setShowOctaves (false);
    const auto image = neon.harness.paint();
    EXPECT_EQ (countPixels (image, image.getBounds(), [] (juce::Colour c) { return c.getAlpha() != 0; }), 0);
}

TEST (KeyboardPictures, TheHoveredKeyIsTintedWithTheAccent)
{
    LitKeyboard plain ({ .glow = false }), hovered ({ .glow = false });
    // Declared after the keyboards, so the host goes away before the widget it shows, which
    // belongs to the harness.
    canvastest::DesktopHost host (1100, 120);
    host.addAndMakeVisible (hovered.widget());
    const auto at = hovered.probe (64);
    const auto now = juce::Time::getCurrentTime();
    // The probe is in widget coordinates, whereas a mouse event wants a position relative to the
    // component that receives it, so the keyboard's offset is taken off again.
    const auto position = (at - hovered.keys().getPosition()).toFloat();
    hovered.keys().mouseMove ({ juce::Desktop::getInstance().getMainMouseSource(), position, {}, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f,
                                &hovered.keys(), &hovered.keys(), now, position, now, 0, false });
    // Stops here if the hover did not register; the colour comparison below would otherwise fail
    // without saying why.
    ASSERT_EQ (hovered.keys().getHoverNote(), 64);

    // 0x33 is 51 of 255, a tint of 20 percent, much weaker than the fill of a lit key.
    const auto expected = plain.harness.paint().getPixelAt (at.x, at.y).overlaidWith (juce::Colour (0x33FF5B5B));
    EXPECT_TRUE (canvastest::coloursNear (hovered.harness.paint().getPixelAt (at.x, at.y), expected, 2));
}

TEST (KeyboardPictures, LabelsTooWideForBlackKeysGoOnWhiteKeysOnlyAndTooNarrowKeysGetNone)
{
    // degree labels are sized by "bVII": at a key width of 15 px that fits white keys only
    struct Picture
    {
        juce::Image image;
        juce::Rectangle<int> blackKey, whiteKey;   // C#4 and E4, lit
    };
    // Notes 48 to 72 cover 15 white keys and one pixel of the width stays free, so 15 * k + 1
    // gives keys k pixels wide: 226 for 15, 286 for 19, 91 for 6. The flag switches only the
    // labels, so any difference within a pair of pictures is text. The key areas are copied out
    // because the keyboard ends with the call.
    const auto paintLabels = [] (int width, bool labelled)
    {
        LitKeyboard keyboard ({ .glow = false }, width, 120);
        keyboard.widget().setRange (48, 72);
        keyboard.widget().setShowNoteNames (labelled);
        keyboard.widget().setLabelPlacement (1);
        keyboard.widget().setNoteLabelMode (1);
        keyboard.play ({ 61, 64 }, { 61, 64 });
        return Picture { keyboard.harness.paint(), keyboard.keys().getRectangleForKey (61).getSmallestIntegerContainer(),
                         keyboard.keys().getRectangleForKey (64).getSmallestIntegerContainer() };
    };

    const auto labelled = paintLabels (15 * 15 + 1, true), plain = paintLabels (15 * 15 + 1, false);
    EXPECT_EQ (differingPixels (labelled.image, plain.image, labelled.blackKey), 0) << "no label on the black key";
    EXPECT_GT (differingPixels (labelled.image, plain.image, labelled.whiteKey), 0) << "a label on the white key";

    // wider keys label both
    const auto wide = paintLabels (15 * 19 + 1, true), widePlain = paintLabels (15 * 19 + 1, false);
    EXPECT_GT (differingPixels (wide.image, widePlain.image, wide.blackKey), 0);

    // at 6 px a key, even white keys are too narrow for 8 px text
    const auto narrowLabelled = paintLabels (15 * 6 + 1, true), narrowPlain = paintLabels (15 * 6 + 1, false);
    // The whole picture is compared, black keys and white keys alike, so a label anywhere would
    // show.
    EXPECT_EQ (differingPixels (narrowLabelled.image, narrowPlain.image, narrowLabelled.image.getBounds()), 0);
}

TEST (KeyboardPictures, EveryStandardSizePaintsAndTheKeysFillTheWidthLessOnePixel)
{
    const auto sizes = standardSizes ("keyboard");
    EXPECT_EQ (sizes[1].width, 153);
    EXPECT_EQ (sizes[1].height, 26);
    EXPECT_EQ (sizes[2].width, 1100);
    EXPECT_EQ (sizes[2].height, 81);

    for (const bool light : { false, true })
    {
        for (const auto& size : sizes)
        {
            WidgetHarness harness ("keyboard", { .light = light });
            auto& widget = harness.as<KeyboardWidget>();
            widget.setShowSustain (true);
            widget.setKeyEdge (1.0f);
            harness.setSize (size.width, size.height);
            harness.services.keyboardState.noteOn (1, 60, 1.0f);
            harness.notes ({ 60, 61, 64 }, { 60 });
            const auto image = harness.paint();
            // A size of zero width still yields a picture, one pixel wide; the key geometry is
            // then skipped below.
            EXPECT_EQ (image.getWidth(), juce::jmax (1, size.width)) << size.name;

            if (size.width > 0)
            {
                const auto& keys = widget.getKeyboard();
                EXPECT_EQ (keys.getBounds().getBottom(), size.height) << size.name;
                // The full range has 52 white keys, which share the width less one pixel, but none
                // gets narrower than 4. Width 1100 gives 1099 / 52, about 21.1; width 153 gives
                // about 2.9, raised to 4.
                const auto fitted = (float) (size.width - 1) / 52.0f;
                EXPECT_FLOAT_EQ (keys.getKeyWidth(), juce::jmax (4.0f, fitted)) << size.name;
            }
        }
    }

    // at the default size the 88 keys end one pixel short of the right edge
    WidgetHarness harness ("keyboard");
    harness.setSize (1100, 81);
    EXPECT_FLOAT_EQ (harness.as<KeyboardWidget>().getKeyboard().getRectangleForKey (108).getRight(), 1099.0f);
    // and 25 keys at the minimum do too
    harness.as<KeyboardWidget>().setRange (48, 72);
    harness.setSize (153, 26);
    EXPECT_FLOAT_EQ (harness.as<KeyboardWidget>().getKeyboard().getRectangleForKey (72).getRight(), 152.0f);
}

//==============================================================================
// Pictures for a person to look at.

namespace
{
// The theme is read at the moment of painting, so the background is that of the look in force
// then.
juce::Image pictureOnCanvas (WidgetHarness& harness)
{
    return harness.paint (theme().canvasBackground);
}
} // namespace

TEST (KeyboardPictures, WriteCMajorSeventhWithThirdAndSeventhHeldByThePedal)
{
    savePicturesInBothThemes ("keyboard-cmaj7-pedal", [] (bool light)
    {
        WidgetHarness harness ("keyboard", { .light = light });
        harness.setSize (1100, 140);
        auto& widget = harness.as<KeyboardWidget>();
        widget.setSustainFade (true);
        widget.setShowSustain (true);
        harness.services.sustainOn = true;
        for (const auto note : cMajorSeventh)
            harness.services.keyboardState.noteOn (1, note, 0.8f);
        // All the chord's notes sound, but only 60 and 67 are passed as down, so the picture shows
        // both kinds of lit key side by side with the pedal on.
        harness.notes (cMajorSeventh, heldWithoutThirdAndSeventh);
        return pictureOnCanvas (harness);
    });
}

TEST (KeyboardPictures, WriteEverySkinWithGlow)
{
    for (const auto& skin : getKeyboardSkins())
    {
        // Turns the skin's name into a file-friendly one: "Console Light" becomes
        // "keyboard-skin-console-light".
        const auto name = "keyboard-skin-" + skin.name.toLowerCase().replaceCharacter (' ', '-');
        savePicturesInBothThemes (name, [&] (bool light)
        {
            WidgetHarness harness ("keyboard", { .light = light, .glow = true, .keyIndex = 9 });
            harness.setSize (1100, 140);
            auto& widget = harness.as<KeyboardWidget>();
            widget.setStyle (skin.name);
            widget.setKeyEdge (0.6f);
            const juce::Array<int> notes { 45, 57, 60, 64, 66, 69, 73, 78 };
            for (const auto note : notes)
                harness.services.keyboardState.noteOn (1, note, 0.8f);
            harness.notes (notes, notes);
            return pictureOnCanvas (harness);
        });
    }
}

TEST (KeyboardPictures, WriteLabelsOnTheKeysInRainbowColours)
{
    savePicturesInBothThemes ("keyboard-labels-on-keys", [] (bool light)
    {
        WidgetHarness harness ("keyboard", { .light = light });
        harness.setSize (1100, 160);
        auto& widget = harness.as<KeyboardWidget>();
        widget.setRange (48, 84);
        widget.setKeyColourMode (0);
        widget.setLabelPlacement (1);
        widget.setNoteLabelMode (2);
        widget.setShowSustain (true);
        // Seven different pitch classes, four on white keys and three on black ones, so no colour
        // or label stands for an octave of another.
        const juce::Array<int> notes { 50, 53, 57, 60, 63, 66, 70 };
        for (const auto note : notes)
            harness.services.keyboardState.noteOn (1, note, 0.8f);
        harness.notes (notes, notes);
        return pictureOnCanvas (harness);
    });
}

TEST (KeyboardPictures, KeysLitAfterOtherChordsShowWhatPaintingWithoutKeptPicturesShows)
{
    // The kept pictures of the keys with nothing lit, the key sprites and the glows' kept masks
    // leave nothing of the chords before: each row's last chord looks as painting a fresh keyboard
    // through JUCE's own calls shows it, within the two steps by which a key body kept as a
    // picture rounds its soft parts otherwise.
    struct Row
    {
        const char* what;
        // Played in order on one keyboard; only the last is compared, and it may be empty, which
        // asks for a keyboard with nothing lit.
        std::vector<juce::Array<int>> chords;
        Look look;
        const char* style;
        bool labelsOnKeys;
    };
    const Row rows[] = {
        { "a chord after another", { { 48, 52, 55 }, { 60, 64, 67, 71 } }, {}, "Console Light", false },
        { "white keys after black keys", { { 61, 63, 66, 68, 70 }, { 60, 62, 64, 65 } }, {}, "Console Light", false },
        { "black keys after white keys, labelled", { { 60, 64, 67 }, { 61, 66, 70 } }, {}, "Classic Ivory", true },
        { "nothing lit after a chord", { { 60, 64, 67, 71 }, {} }, {}, "Graphite", false },
        { "a chord after another, glow off", { { 48, 52, 55 }, { 61, 64, 68 } }, { .glow = false }, "Flat Mono", false },
        { "a chord after another, light theme", { { 36, 40, 43 }, { 38, 41, 45, 48 } }, { .light = true }, "Console Light", false },
    };
    // Replaces the chord instead of adding to it: the state is cleared on all channels before the
    // new notes go in. The lit keys are refreshed last, once state and snapshot agree.
    const auto play = [] (WidgetHarness& harness, const juce::Array<int>& notes)
    {
        harness.services.keyboardState.allNotesOff (0);
        for (const auto note : notes)
            harness.services.keyboardState.noteOn (1, note, 0.8f);
        harness.notes (notes, notes);
        harness.as<KeyboardWidget>().getKeyboard().refreshLitKeys();
    };
    // Both sides of the comparison are built here with the same look, size, skin and label
    // setting, so they differ only in what was painted before and in how it is drawn.
    const auto keyboard = [] (const Row& row)
    {
        auto harness = std::make_unique<WidgetHarness> ("keyboard", row.look);
        harness->setSize (1100, 160);
        auto& widget = harness->as<KeyboardWidget>();
        widget.setStyle (row.style);
        if (row.labelsOnKeys)
            widget.setLabelPlacement (1);
        return harness;
    };

    for (const auto& row : rows)
    {
        auto used = keyboard (row);
        for (const auto& chord : row.chords)
        {
            play (*used, chord);
            // The picture is thrown away, but painting each chord is what lets it leave kept
            // pictures behind for the next one to trip over.
            used->paint (juce::Colours::black);
        }
        // The last chord is painted a second time, so the picture compared can draw on what the
        // first painting of that same chord kept.
        const auto actual = used->paint (juce::Colours::black);

        auto plain = keyboard (row);
        play (*plain, row.chords.back());
        auto expected = canvastest::blankImage (actual.getWidth(), actual.getHeight(), juce::Colours::black);
        {
            // The fresh keyboard plays the last chord alone and paints through this renderer onto
            // the same black as the other side. The block ends both the graphics and the renderer
            // before the pixels are read.
            canvastest::PlainRenderer renderer (expected);
            juce::Graphics g (renderer);
            plain->paintInto (g);
        }

        // Counts the pixels that are off by more than two steps instead of checking each one, so a
        // failure gives a single number for the whole picture.
        int apart = 0;
        for (int y = 0; y < expected.getHeight(); ++y)
            for (int x = 0; x < expected.getWidth(); ++x)
                apart += canvastest::coloursNear (actual.getPixelAt (x, y), expected.getPixelAt (x, y), 2) ? 0 : 1;
        EXPECT_EQ (apart, 0) << row.what;
    }
}

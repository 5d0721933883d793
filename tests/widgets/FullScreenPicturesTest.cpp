#include "tests/widgets/WidgetTestSupport.h"
#include "widgets/common/NoteColours.h"
#include "widgets/keyboard/KeyboardWidget.h"
#include "widgets/padGrid/PadGridWidget.h"

#include <gtest/gtest.h>

// The glowing note widgets at full screen (1920 x 1080), as the benches paint them, each after
// another chord was painted first: the glows' kept masks and pictures are in use. Pictures for a
// person to look at and to compare between versions.

using namespace widgettest;

namespace
{
constexpr int fullWidth = 1920, fullHeight = 1080;

const juce::Array<int> dMinorSeventh { 62, 65, 69, 72 };
// ten pitch classes in ten colours, white and black keys, as the keyboard bench plays them
const juce::Array<int> tenNotes { 48, 50, 52, 54, 56, 58, 61, 63, 65, 67 };
const juce::Array<int> tenOtherNotes { 49, 51, 53, 55, 57, 60, 62, 64, 66, 68 };
// a bass, neighbouring white keys and a black key in one colour
const juce::Array<int> spreadChord { 36, 52, 53, 55, 59, 61, 84 };

struct Scene
{
    const char* name;
    const char* kind;
    std::function<void (WidgetHarness&)> setUp;
    juce::Array<int> first, shown;
};

void play (WidgetHarness& harness, const juce::Array<int>& notes)
{
    auto& state = harness.services.keyboardState;
    state.allNotesOff (0);
    for (const auto note : notes)
        state.noteOn (1, note, 0.8f);
    harness.notes (notes, notes);
    if (auto* keyboard = dynamic_cast<KeyboardWidget*> (&harness.widget()))
        keyboard->getKeyboard().refreshLitKeys();
}

const std::vector<Scene>& scenes()
{
    static const std::vector<Scene> all {
        { "keyboard-ten-rainbow-keys", "keyboard", [] (WidgetHarness& h) { h.as<KeyboardWidget>().setKeyColourMode (rainbowNoteColours); },
          tenOtherNotes, tenNotes },
        { "keyboard-spread-chord", "keyboard", [] (WidgetHarness&) {}, cMajorSeventh, spreadChord },
        { "keyboard-neon", "keyboard", [] (WidgetHarness& h) { h.as<KeyboardWidget>().setStyle ("Neon"); }, cMajorSeventh, spreadChord },
        { "circleOfFifths-cmaj7", "circleOfFifths", [] (WidgetHarness&) {}, dMinorSeventh, cMajorSeventh },
        { "circleOfFifths-dm7", "circleOfFifths", [] (WidgetHarness&) {}, cMajorSeventh, dMinorSeventh },
        { "chromaticStrip-cmaj7", "chromaticStrip", [] (WidgetHarness&) {}, dMinorSeventh, cMajorSeventh },
        { "padGrid-cmaj7", "padGrid",
          [] (WidgetHarness& h)
          {
              auto& pads = h.as<PadGridWidget>();
              pads.setGridSize (8, 8);
              pads.setBaseNote (48);
              pads.setLabels (2);
          },
          dMinorSeventh, cMajorSeventh },
    };
    return all;
}

juce::Image paintScene (const Scene& scene, bool light)
{
    WidgetHarness harness (scene.kind, { .light = light });
    harness.setSize (fullWidth, fullHeight);
    scene.setUp (harness);
    play (harness, scene.first);
    harness.paint (theme().canvasBackground);
    play (harness, scene.shown);
    return harness.paint (theme().canvasBackground);
}
} // namespace

TEST (FullScreenPictures, WriteTheGlowingNoteWidgetsAfterAnotherChord)
{
    for (const auto& scene : scenes())
        savePicturesInBothThemes (juce::String ("fullhd-") + scene.name, [&] (bool light) { return paintScene (scene, light); });
}

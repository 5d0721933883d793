/*
 * Checks that an editor takes its look from its processor's settings or from the working layout
 * while it is being made. The look is program-wide state, read back through calls such as theme()
 * and appGlowSetting(). So each test prepares the settings or the layout first, makes the editor
 * next, and only then reads the look.
 */
#include "canvas/kit/look/Fonts.h"
#include "canvas/kit/glow/GlowSetting.h"
#include "canvas/kit/look/Theme.h"
#include "editor/window/SharedWindowLookAndFeel.h"
#include "engine/theory/NoteNaming.h"
#include "tests/editor/EditorHarness.h"
#include "tests/processor/MakeProcessor.h"

#include <gtest/gtest.h>

TEST (EditorLook, TakesTheProcessorsLookSettingsBeforeItPaints)
{
    useNoLayouts();
    auto processor = testsupport::makeProcessor (juce::AudioProcessor::wrapperType_VST3);
    processor->settings.themeMode = 1;
    processor->settings.accentColour = juce::Colour (0xff12ab34);
    processor->settings.glowEnabled = false;
    processor->settings.glowAmount = 0.4f;
    processor->settings.globalFont = "DejaVu Sans";
    // Deliberately out of range: 7 must come back from getNoteNamingScheme() as 2.
    processor->settings.noteNames = 7;

    AudioPluginAudioProcessorEditor editor (*processor);

    EXPECT_TRUE (isLightTheme());
    EXPECT_EQ (theme().accent.getARGB(), 0xff12ab34u);
    EXPECT_FALSE (appGlowSetting().enabled);
    EXPECT_FLOAT_EQ (appGlowSetting().amount, 0.4f);
    EXPECT_EQ (getInterfaceFontFamily(), "DejaVu Sans");
    EXPECT_EQ (getNoteNamingScheme(), 2) << "clamped to the last scheme";

    const auto image = editor.createComponentSnapshot (editor.getLocalBounds());
    // With no layouts in use, this point has to show the bare background in the theme set above.
    EXPECT_EQ (image.getPixelAt (600, 400).getARGB(), theme().appBackground.getARGB());
}

TEST (EditorLook, TheProgramsOtherWindowsTakeTheWorkingLayoutsThemeFromTheStart)
{
    testsupport::prepareDisplayForWindows();
    useNoLayouts();
    // Written before the harness makes its editor, which reads the theme from here; themeMode 1 is
    // the light theme asserted below.
    writeTextFile (widgetLayoutPath(), R"(<SonolumeLayout schemaVersion="1" cols="12" rows="8" themeMode="1"/>)");
    EditorHarness harness (juce::AudioProcessor::wrapperType_Standalone);
    auto& editor = *harness.editor;
    ASSERT_TRUE (isLightTheme());

    // the Options window's fields, not only after the first change of the look
    EXPECT_EQ (sharedWindowLookAndFeel().findColour (juce::ComboBox::backgroundColourId).getARGB(), theme().fieldBackground.getARGB());
    EXPECT_EQ (sharedWindowLookAndFeel().findColour (juce::TextEditor::backgroundColourId).getARGB(), theme().controlBackground.getARGB());

    // and the Options window's own fields, whose colours its panel sets as the look changes
    editor.options.showOptions();
    auto& panel = editor.options.panel;
    std::vector<juce::TextEditor*> fields;
    // Fields are found by type among the panel's direct children; a field nested deeper would be
    // missed.
    for (auto* child : panel.getChildren())
        if (auto* field = dynamic_cast<juce::TextEditor*> (child))
            fields.push_back (field);
    ASSERT_FALSE (fields.empty()) << "the search field";
    EXPECT_EQ (fields.front()->findColour (juce::TextEditor::backgroundColourId).getARGB(), theme().fieldBackground.getARGB());
    editor.options.closeOptions();
}

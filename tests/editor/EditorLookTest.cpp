#include "canvas/kit/look/Fonts.h"
#include "canvas/kit/glow/GlowSetting.h"
#include "canvas/kit/look/Theme.h"
#include "engine/theory/NoteNaming.h"
#include "tests/editor/EditorHarness.h"
#include "tests/processor/MakeProcessor.h"

#include <gtest/gtest.h>

TEST (EditorLook, TakesTheProcessorsLookSettingsBeforeItPaints)
{
    useNoLayouts();
    auto processor = testsupport::makeProcessor (juce::AudioProcessor::wrapperType_VST3);
    processor->themeMode = 1;
    processor->accentColour = juce::Colour (0xff12ab34);
    processor->glowEnabled = false;
    processor->glowAmount = 0.4f;
    processor->globalFont = "DejaVu Sans";
    processor->noteNames = 7;

    AudioPluginAudioProcessorEditor editor (*processor);

    EXPECT_TRUE (isLightTheme());
    EXPECT_EQ (theme().accent.getARGB(), 0xff12ab34u);
    EXPECT_FALSE (appGlowSetting().enabled);
    EXPECT_FLOAT_EQ (appGlowSetting().amount, 0.4f);
    EXPECT_EQ (getInterfaceFontFamily(), "DejaVu Sans");
    EXPECT_EQ (getNoteNamingScheme(), 2) << "clamped to the last scheme";

    const auto image = editor.createComponentSnapshot (editor.getLocalBounds());
    EXPECT_EQ (image.getPixelAt (600, 400).getARGB(), theme().appBackground.getARGB());
}

/*
 * Builds small component trees, none of them on the desktop, and checks which button the search
 * returns and that hiding acts on that same button.
 */
#include "editor/window/OptionsButtonHook.h"

#include <gtest/gtest.h>

TEST (OptionsButtonHook, FindsOnlyATextButtonLabelledExactlyOptions)
{
    struct Case { juce::String label; bool toggle; bool found; };
    const Case cases[] = {
        { "Options", false, true },
        { "Options...", false, false },
        { "options", false, false },
        { " Options", false, false },
        { "Options", true, false },
    };

    for (const auto& c : cases)
    {
        // Each case needs a fresh tree, since a successful hide leaves its button invisible.
        juce::Component window, titleBar;
        window.addAndMakeVisible (titleBar);
        juce::TextButton text (c.label);
        juce::ToggleButton toggle (c.label);
        juce::Button& button = c.toggle ? static_cast<juce::Button&> (toggle) : text;
        titleBar.addAndMakeVisible (button);

        EXPECT_EQ (findOptionsButton (&window) == &button, c.found) << c.label << (c.toggle ? " toggle" : "");
        EXPECT_EQ (hideStandaloneOptionsButton (&window), c.found) << c.label;
        EXPECT_EQ (button.isVisible(), ! c.found) << c.label;
    }
}

TEST (OptionsButtonHook, SearchesDepthFirstInChildOrder)
{
    // addChildComponent leaves the children invisible, so the search must not depend on
    // visibility.
    juce::Component window, first, nested;
    juce::TextButton deep ("Options"), shallow ("Options");
    window.addChildComponent (first);
    first.addChildComponent (nested);
    nested.addChildComponent (deep);
    window.addChildComponent (shallow);

    // deep lies three levels down yet beats the direct child shallow, because first was added
    // earlier.
    EXPECT_EQ (findOptionsButton (&window), &deep);
    EXPECT_EQ (findOptionsButton (&first), &deep);
    // The component passed in is not itself a candidate, though its label matches.
    EXPECT_EQ (findOptionsButton (&shallow), nullptr);
    EXPECT_EQ (findOptionsButton (nullptr), nullptr);
    EXPECT_FALSE (hideStandaloneOptionsButton (nullptr));
}

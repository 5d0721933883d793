#include "canvas/kit/controls/TabOrder.h"

#include <gtest/gtest.h>

// The order Tab takes through a window: each part given to read line by line from the top, each
// line left to right, whatever its controls' heights; the parts in JUCE's order; parts left out
// passed by; and the first stop as a part's default only where asked for.

namespace
{
struct Control
{
    const char* name;
    juce::Rectangle<int> bounds;
};

/** A window of two parts side by side (JUCE orders the left one first, by its lower top), each
    holding its controls, and a part left out. */
struct Window
{
    Window (std::initializer_list<Control> inRead, std::initializer_list<Control> inPlain)
    {
        root.setBounds (0, 0, 800, 600);
        for (auto* part : { &plain, &read, &leftOut })
            root.addAndMakeVisible (part);
        plain.setBounds (0, 10, 200, 500);
        read.setBounds (200, 20, 500, 500);
        leftOut.setBounds (0, 520, 800, 80);
        add (read, inRead);
        add (plain, inPlain);
        add (leftOut, { { "left out", { 10, 10, 40, 20 } } });
    }

    void add (juce::Component& part, std::initializer_list<Control> found)
    {
        for (const auto& c : found)
        {
            auto& control = *controls.emplace_back (std::make_unique<juce::Component> (c.name));
            control.setWantsKeyboardFocus (true);
            control.setBounds (c.bounds);
            part.addAndMakeVisible (control);
        }
    }

    TabOrder order (TabOrder::Default defaultStop = TabOrder::Default::none)
    {
        return TabOrder (root, { &read }, { &leftOut }, defaultStop);
    }

    juce::StringArray names()
    {
        juce::StringArray found;
        for (auto* c : order().getAllComponents (&root))
            found.add (c->getName());
        return found;
    }

    juce::Component root, plain, read, leftOut;
    std::vector<std::unique_ptr<juce::Component>> controls;
};
} // namespace

TEST (TabOrder, APartIsReadLineByLineEachLineLeftToRight)
{
    struct Case
    {
        const char* what;
        std::initializer_list<Control> controls;
        const char* order;
    };
    const Case cases[] {
        { "a bar's controls, a taller one placed higher",
          { { "c", { 300, 10, 40, 20 } }, { "b", { 200, 4, 40, 34 } }, { "a", { 10, 12, 60, 18 } } }, "a b c" },
        { "rows of a page, their controls centred on each",
          { { "switch", { 400, 112, 38, 21 } }, { "box", { 150, 60, 160, 30 } }, { "rate", { 100, 160, 100, 30 } },
            { "buffer", { 300, 160, 100, 30 } }, { "slider", { 40, 65, 100, 20 } } }, "slider box switch rate buffer" },
        { "a grid of tiles",
          { { "5", { 100, 100, 80, 60 } }, { "2", { 100, 10, 80, 60 } }, { "4", { 10, 100, 80, 60 } }, { "1", { 10, 10, 80, 60 } },
            { "3", { 190, 10, 80, 60 } } }, "1 2 3 4 5" },
        { "a tall list beside short rows: the rows beside it read after it",
          { { "list", { 10, 10, 100, 200 } }, { "beside", { 120, 14, 60, 20 } }, { "below", { 120, 150, 60, 20 } },
            { "under", { 10, 220, 60, 20 } } }, "list beside below under" },
    };
    for (const auto& c : cases)
    {
        Window window (c.controls, { { "plain 2", { 10, 60, 40, 20 } }, { "plain 1", { 100, 10, 40, 20 } } });
        EXPECT_EQ (window.names().joinIntoString (" "), juce::String ("plain 1 plain 2 ") + c.order) << c.what;
    }
}

TEST (TabOrder, GoesRoundBothWaysAndDefaultsToTheFirstStopOnlyWhereAsked)
{
    Window window ({ { "a", { 10, 10, 40, 20 } }, { "b", { 60, 10, 40, 20 } } }, { { "p", { 10, 10, 40, 20 } } });
    auto order = window.order();
    auto* p = window.controls[2].get();
    auto* a = window.controls[0].get();
    auto* b = window.controls[1].get();
    EXPECT_EQ (order.getNextComponent (p), a);
    EXPECT_EQ (order.getNextComponent (b), p) << "round from the last to the first";
    EXPECT_EQ (order.getPreviousComponent (p), b);
    EXPECT_EQ (order.getNextComponent (window.controls[3].get()), p) << "a control left out goes to the first";
    EXPECT_EQ (order.getDefaultComponent (&window.root), nullptr);
    EXPECT_EQ (window.order (TabOrder::Default::firstStop).getDefaultComponent (&window.root), p);
    EXPECT_EQ (window.order (TabOrder::Default::firstStop).getDefaultComponent (&window.read), a) << "the part's first";
}

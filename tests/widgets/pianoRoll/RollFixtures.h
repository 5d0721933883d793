#pragma once
#include "tests/widgets/WidgetHarness.h"
#include "widgets/keyboard/KeyboardWidget.h"
#include "widgets/pianoRoll/PianoRollWidget.h"

// What the piano roll tests share: a roll on a clock the test moves, alone or on a canvas under
// the keyboard it follows.
namespace rolltest
{
/** Seconds on a clock that stands still until the test moves it. */
struct FakeClock
{
    void attach (PianoRollWidget& roll)
    {
        roll.clock = [this] { return now; };
    }

    double now = 100.0;
};

/** A roll from the factory on its own, 350 x 300 (a window of 3 s is 100 px a second). */
struct FreeRoll
{
    explicit FreeRoll (widgettest::Look look = {}, int width = 350, int height = 300) : harness ("pianoRoll", look)
    {
        harness.setSize (width, height);
        clock.attach (roll());
    }

    PianoRollWidget& roll() { return harness.as<PianoRollWidget>(); }

    /** A snapshot of these sounding notes at the clock's time. */
    void play (juce::Array<int> sounding)
    {
        harness.notes (sounding, sounding);
    }

    widgettest::WidgetHarness harness;
    FakeClock clock;
};

/** A canvas with a keyboard in its bottom row and a roll above it that follows the keyboard. */
struct RollOverKeyboard
{
    RollOverKeyboard()
    {
        canvas.setSize (widgettest::defaultCanvas.first, widgettest::defaultCanvas.second);
        keyboard = dynamic_cast<KeyboardWidget*> (canvas.addWidget ("keyboard", 0.0f, 3.0f, 12.0f, 1.0f, {}));
        roll = dynamic_cast<PianoRollWidget*> (canvas.addWidget ("pianoRoll", 1.0f, 0.0f, 9.0f, 3.0f, {}));
        jassert (keyboard != nullptr && roll != nullptr);
        roll->setAnchor (keyboard->uid);
        canvas.layoutFrames();
        clock.attach (*roll);
    }

    WidgetFrame& frameOf (VizWidget& widget)
    {
        for (auto* frame : canvas.getFrames())
            if (frame->getWidget() == &widget)
                return *frame;
        jassertfalse;
        return *canvas.getFrames().getFirst();
    }

    /** The key's rectangle in the roll's pixels. */
    juce::Rectangle<float> keyInRoll (int note) const
    {
        const auto& keys = keyboard->getKeyboard();
        return roll->getLocalArea (&keys, keys.getRectangleForKey (note));
    }

    widgettest::FakeServices services;
    WidgetCanvas canvas { [this] (const juce::String& kind) { return createWidget (kind, services.get()); } };
    KeyboardWidget* keyboard = nullptr;
    PianoRollWidget* roll = nullptr;
    FakeClock clock;
};
} // namespace rolltest

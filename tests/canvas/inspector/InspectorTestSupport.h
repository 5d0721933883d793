#pragma once
#include "canvas/VizWidget.h"
#include "canvas/inspector/SettingsStack.h"
#include "canvas/inspector/WidgetInspector.h"
#include "tests/canvas/kit/CanvasTestSupport.h"

// Widgets and helpers shared by the inspector tests: widgets that answer the inspector's questions
// like the real kinds do, and the inspector's controls found the way a user sees them.
namespace inspectortest
{
/** Offers its own MIDI input and a naming scheme, like the keyboard. */
struct DeviceWidget : public VizWidget
{
    bool usesMidiDevice() const override { return true; }
    bool hasNoteNameOption() const override { return true; }
};

/** Has no font and glow of its own, like the camera. */
struct CameraLikeWidget : public VizWidget
{
    bool showsFontAndGlow() const override { return false; }
};

/** A device widget whose options are a section, a choice, a switch and a slider linked to it,
    then the backdrop rows. */
struct StackWidget : public DeviceWidget
{
    std::unique_ptr<SettingsEditorBase> createSettingsEditor (std::function<void()> onChanged) override
    {
        auto stack = makeSettingsStack();
        stack->addSection ("Display");
        stack->addChoice ("Mode", { "Bars", "Line", "Filled" }, mode, [this, onChanged] (int index) { mode = index; onChanged(); });
        const int labels = stack->addToggle ("Show labels", showLabels, [this, onChanged] (bool on) { showLabels = on; onChanged(); });
        const int size = stack->addSlider ("Label size", 0.0, 1.0, 0.05, labelSize, [this] (double v) { labelSize = v; repaint(); },
                                           onChanged, [] (double v) { return juce::String (juce::roundToInt (v * 100)) + "%"; });
        stack->linkRow (size, labels);
        stack->addSection ("Look");
        stack->addBackdropRows (backdrop, *this, onChanged, true);
        return stack;
    }

    int mode = 1;
    bool showLabels = true;
    double labelSize = 0.7;
    BackdropFlags backdrop;
};

/** The inspector's controls, found by their captions in the scrolling body. */
struct Parts
{
    explicit Parts (WidgetInspector& inspector)
    {
        for (auto* child : inspector.getChildren())
        {
            if (auto* view = dynamic_cast<juce::Viewport*> (child))
                viewport = view;
            if (auto* button = dynamic_cast<IconTextButton*> (child))
                buttons.push_back (button);
        }
        body = viewport->getViewedComponent();
        font = dynamic_cast<juce::ComboBox*> (controlAfter ("Font"));
        glow = dynamic_cast<SegmentedControl*> (controlAfter ("Glow"));
        amount = dynamic_cast<juce::Slider*> (controlAfter ("Amt"));
        midi = dynamic_cast<RefreshingComboBox*> (controlAfter ("MIDI"));
        names = dynamic_cast<juce::ComboBox*> (controlAfter ("Names"));
    }

    juce::Component* controlAfter (const juce::String& caption) const
    {
        for (int i = 0; i + 1 < body->getNumChildComponents(); ++i)
            if (auto* label = dynamic_cast<juce::Label*> (body->getChildComponent (i)); label != nullptr && label->getText() == caption)
                return body->getChildComponent (i + 1);
        return nullptr;
    }

    juce::Label* labelOf (const juce::String& caption) const
    {
        for (auto* child : body->getChildren())
            if (auto* label = dynamic_cast<juce::Label*> (child); label != nullptr && label->getText() == caption)
                return label;
        return nullptr;
    }

    IconTextButton* button (const juce::String& textStart) const
    {
        for (auto* b : buttons)
            if (b->getButtonText().startsWith (textStart))
                return b;
        return nullptr;
    }

    /** A click on the inherited block's header, which sits below the settings editor. */
    void clickInheritedHeader (int settingsHeight) const
    {
        body->mouseUp (canvastest::mouseUpAt (*body, 40.0f, (float) (12 + settingsHeight + 20)));
    }

    bool blockOpen() const { return font->isVisible(); }

    juce::Viewport* viewport = nullptr;
    juce::Component* body = nullptr;
    juce::ComboBox* font = nullptr;
    SegmentedControl* glow = nullptr;
    juce::Slider* amount = nullptr;
    RefreshingComboBox* midi = nullptr;
    juce::ComboBox* names = nullptr;
    std::vector<IconTextButton*> buttons;
};
} // namespace inspectortest

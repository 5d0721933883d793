#pragma once
#include "canvas/kit/controls/IconTextButton.h"

#include <juce_gui_basics/juce_gui_basics.h>

// The tool strip across the top of the canvas in edit mode: arrange commands, snapping and its
// grid, the palette button, the window's ratio lock and size. Every control ends in one of the
// callbacks; the editor sends the window's size, limits and ratio back. Message thread only.
class EditBar : public juce::Component
{
public:
    /** One of the five arrange tools, drawn as a small vector icon (0..4, the tool's row). */
    class ToolButton : public juce::Button
    {
    public:
        explicit ToolButton (int iconNumber);

        int getIconNumber() const noexcept { return icon; }
        void paintButton (juce::Graphics& g, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;

    private:
        const int icon;

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ToolButton)
    };

    /** A field for one window side: Up and Down nudge it through onNudge, by 10 with Shift. */
    class NumberField : public juce::TextEditor
    {
    public:
        NumberField() = default;

        std::function<void (int delta)> onNudge;

        bool keyPressed (const juce::KeyPress& key) override;

    private:
        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (NumberField)
    };

    //==============================================================================
    EditBar();
    ~EditBar() override;

    //==============================================================================
    std::function<void (int mode)> onAlign;        // 0 left, 1 centres, 2 right
    std::function<void (int axis)> onDistribute;   // 0 horizontally, 1 vertically
    std::function<void()> onTidyUp;
    std::function<void (bool on)> onSnapChanged;
    std::function<void (int pixels)> onGridChanged;
    std::function<void()> onAddWidget;
    std::function<void (double ratio)> onRatioChanged; // width over height, 0 free
    std::function<void (int width, int height)> onSizeChanged;

    //==============================================================================
    /** What fits the editor's width; unchanged flags change nothing. */
    void setLayoutFlags (bool showArrangeLabel, bool showButtonText, bool showGrid, bool showRatioAndSize);
    void setSizeLimits (int minW, int minH, int maxW, int maxH);
    /** The window's size, shown in the fields that nobody is typing in. */
    void setShownSize (int w, int h);
    void setLockedRatio (double ratio);
    void setAddWidgetActive (bool active);

    /** The ratio menu for a locked ratio: one item per preset (id = row + 1), the matching one
        ticked. */
    static juce::PopupMenu makeRatioMenu (double lockedRatio);

    //==============================================================================
    void paint (juce::Graphics& g) override;
    void resized() override;
    void lookAndFeelChanged() override;

private:
    void styleLabels();
    void setupSizeField (NumberField& field, bool isWidth);
    void setSnapState (bool on);
    void updateRatioLabel();
    void updateSizeFields (bool force);
    void commitSize (bool widthEdited);
    void showRatioMenu();
    void chooseRatio (int menuItemId);

    //==============================================================================
    juce::Label arrangeLabel;
    juce::Rectangle<int> arrangeGroupBox;
    std::vector<std::unique_ptr<ToolButton>> toolButtons;
    IconTextButton tidyUpButton { "TIDY UP" }, snapButton { "SNAP" };
    juce::Label gridLabel;
    juce::Slider gridSlider { juce::Slider::LinearHorizontal, juce::Slider::NoTextBox };
    juce::Label gridValueLabel;
    IconTextButton addWidgetButton { "ADD WIDGET" };
    juce::Label ratioLabel;
    IconTextButton ratioButton { "Free" };
    double lockedRatio = 0.0;
    juce::Label sizeLabel;
    NumberField widthField, heightField;
    juce::Label timesLabel;
    int shownWidth = 0, shownHeight = 0;
    int minWidth = 200, minHeight = 200, maxWidth = 4096, maxHeight = 4096;
    bool snapOn = true, showArrangeLabel = true, showButtonText = true, showGrid = true, showRatioAndSize = true;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (EditBar)
};

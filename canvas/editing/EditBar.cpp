/*
 * Builds the edit bar's controls and turns clicks, slider moves and typed sizes into optional
 * callbacks. The bar keeps its own snap state, locked ratio, shown size and limits. setShownSize
 * and setLockedRatio update that state silently, while the user's edits pass through commitSize
 * and chooseRatio, which store the new value before they call back. The size limits must be set
 * before a commit can give a useful size. resized hands out the width through one BarRow, so the
 * order of its calls decides which controls keep their room in a narrow bar.
 */
#include "canvas/editing/EditBar.h"
#include "canvas/editing/RatioPresets.h"
#include "canvas/kit/look/Fonts.h"
#include "canvas/kit/look/Theme.h"

namespace
{
// The arrange tools' tooltips in bar order: rows 0..2 align, rows 3 and 4 distribute.
constexpr std::array<const char*, 5> toolTooltips {
    "Align left", "Align centres", "Align right", "Distribute horizontally", "Distribute vertically",
};

constexpr int firstDistributeRow = 3;
constexpr int tidyUpIcon = 13, addWidgetIcon = 9, snapIcon = 15;
constexpr int styleActive = 0, styleAccent = 2, styleField = 3;

// UTF-8 (they hold dashes).
const char* const sizeTooltip = "Window size, including the title bar \xe2\x80\x94 the rect a video take records. With a ratio "
                                "locked the other side follows. Up/Down nudges, Shift+Up/Down by 10.";
const char* const ratioTooltip = "Lock the window's shape so it always resizes in this aspect ratio \xe2\x80\x94 drag it to "
                                 "whatever size suits your screen and recordings stay in format.";

// A side computed from the other through a ratio; a wild ratio cannot overflow the int.
int roundSide (double side)
{
    // The upper limit of 1.0e9 still fits an int; a width of 1000 over a ratio of 1.0e-7 would be
    // 1.0e10, which does not.
    return juce::roundToInt (juce::jlimit (0.0, 1.0e9, side));
}

// Lays elements out along the bar: each takes a cell no wider than what remains and sits centred
// in it at its own size, so that in a tight row neighbours overlap evenly instead of shrinking.
class BarRow
{
public:
    // Each end has 12 px of padding. Below 25 px the right edge is put at 12 too, so the remaining
    // width starts at 0 instead of going negative.
    BarRow (int barWidth, int barHeight)
        : left (12), right (barWidth < 25 ? 12 : barWidth - 12), height (barHeight)
    {
    }

    int remaining() const noexcept { return right - left; }

    juce::Rectangle<int> takeLeft (int width, int elementHeight, int gap)
    {
        // Only the cell shrinks; the returned area keeps the full width. With 20 px remaining, a
        // 60 px element gets a 20 px cell and sticks out 20 px on each side of it.
        const auto cell = juce::jmin (width, remaining());
        const juce::Rectangle<int> area (left, 0, cell, height);
        left += cell;
        left += juce::jmin (gap, remaining());
        return area.withSizeKeepingCentre (width, elementHeight);
    }

    juce::Rectangle<int> takeRight (int width, int elementHeight, int gap)
    {
        const auto cell = juce::jmin (width, remaining());
        // The right edge moves before the cell is made, because the cell starts at the new edge;
        // takeLeft makes its cell first and moves its edge afterwards.
        right -= cell;
        const juce::Rectangle<int> area (right, 0, cell, height);
        right -= juce::jmin (gap, remaining());
        return area.withSizeKeepingCentre (width, elementHeight);
    }

private:
    int left, right;
    const int height;
};

void giveAwayFocus()
{
    // Acts on whichever component has the keyboard focus, so callers need not pass the field;
    // without a focused component nothing happens.
    if (auto* focused = juce::Component::getCurrentlyFocusedComponent())
        focused->giveAwayKeyboardFocus();
}
} // namespace

EditBar::EditBar()
{
    // The layout sizes each label to its text: no inner border ("×" has 14 px).
    for (auto* label : { &arrangeLabel, &gridLabel, &ratioLabel, &sizeLabel, &gridValueLabel, &timesLabel })
    {
        label->setBorderSize ({});
        label->setInterceptsMouseClicks (false, false);
    }
    arrangeLabel.setText ("ARRANGE", juce::dontSendNotification);
    gridLabel.setText ("GRID", juce::dontSendNotification);
    ratioLabel.setText ("RATIO", juce::dontSendNotification);
    sizeLabel.setText ("SIZE", juce::dontSendNotification);
    gridValueLabel.setText ("24px", juce::dontSendNotification);
    timesLabel.setText (juce::String::fromUTF8 ("\xc3\x97"), juce::dontSendNotification);
    styleLabels();
    addAndMakeVisible (arrangeLabel);

    // The vector ends up in row order. paint and resized rely on this: index 2 must be the last
    // align tool, with the divider after it.
    for (int row = 0; row < (int) toolTooltips.size(); ++row)
    {
        auto button = std::make_unique<ToolButton> (row);
        button->setTooltip (toolTooltips[(size_t) row]);
        button->onClick = [this, row]
        {
            // The callbacks are looked up at click time, so they can be set after construction.
            // onDistribute counts from 0: row 3 sends 0 and row 4 sends 1.
            if (row < firstDistributeRow)
            {
                if (onAlign)
                    onAlign (row);
            }
            else if (onDistribute)
            {
                onDistribute (row - firstDistributeRow);
            }
        };
        addAndMakeVisible (*button);
        toolButtons.push_back (std::move (button));
    }

    tidyUpButton.setStyle (styleField);
    tidyUpButton.setNoteFontLabel();
    tidyUpButton.setIcon (tidyUpIcon);
    tidyUpButton.setTooltip ("Auto-arrange into a balanced grid");
    tidyUpButton.onClick = [this] { if (onTidyUp) onTidyUp(); };
    addAndMakeVisible (tidyUpButton);

    snapButton.setStyle (styleField);
    snapButton.setNoteFontLabel();
    snapButton.setIcon (snapIcon);
    snapButton.setTooltip ("Snap to grid + alignment guides");
    snapButton.onClick = [this]
    {
        // The state flips before the callback runs, so a handler sees the button and the value
        // already agreeing.
        setSnapState (! snapOn);
        if (onSnapChanged)
            onSnapChanged (snapOn);
    };
    addAndMakeVisible (snapButton);
    // Starts with snapping on; setSnapState itself calls no handler.
    setSnapState (true);

    addAndMakeVisible (gridLabel);
    gridSlider.setRange (8.0, 48.0, 1.0);
    // No notification is sent and the handler is not attached yet, so the label's starting text of
    // 24px has to be kept equal to this value by hand.
    gridSlider.setValue (24.0, juce::dontSendNotification);
    gridSlider.onValueChange = [this]
    {
        const auto pixels = juce::roundToInt (gridSlider.getValue());
        gridValueLabel.setText (juce::String (pixels) + "px", juce::dontSendNotification);
        if (onGridChanged)
            onGridChanged (pixels);
    };
    addAndMakeVisible (gridSlider);
    addAndMakeVisible (gridValueLabel);

    addWidgetButton.setStyle (styleField);
    addWidgetButton.setNoteFontLabel();
    addWidgetButton.setIcon (addWidgetIcon);
    addWidgetButton.setTooltip ("Add a widget");
    addWidgetButton.onClick = [this] { if (onAddWidget) onAddWidget(); };
    addAndMakeVisible (addWidgetButton);

    addAndMakeVisible (ratioLabel);
    ratioButton.setStyle (styleField);
    ratioButton.setNoteFontLabel();
    ratioButton.setDropDownArrow();
    ratioButton.setTooltip (juce::String::fromUTF8 (ratioTooltip));
    ratioButton.onClick = [this] { showRatioMenu(); };
    addAndMakeVisible (ratioButton);

    addAndMakeVisible (sizeLabel);
    addAndMakeVisible (timesLabel);
    setupSizeField (widthField, true);
    setupSizeField (heightField, false);
}

EditBar::~EditBar() = default;

//==============================================================================
void EditBar::styleLabels()
{
    for (auto* label : { &arrangeLabel, &gridLabel, &ratioLabel, &sizeLabel })
    {
        label->setColour (juce::Label::textColourId, theme().iconMuted);
        label->setJustificationType (juce::Justification::centredLeft);
        label->setFont (getNoteFont (10.0f, 500).withExtraKerningFactor (0.14f));
    }
    for (auto* label : { &gridValueLabel, &timesLabel })
    {
        label->setColour (juce::Label::textColourId, theme().iconMuted);
        label->setFont (getNoteFont (11.5f, 400));
    }
    gridValueLabel.setJustificationType (juce::Justification::centredLeft);
    timesLabel.setJustificationType (juce::Justification::centred);

    // setFont affects only text added later; the digits already in the fields need this call.
    for (auto* field : { &widthField, &heightField })
        field->applyFontToAllText (getNoteFont (11.5f, 400));
}

// Return, focus loss and nudges all end in commitSize, and isWidth tells it which side leads when
// a ratio is locked. Escape puts the shown size back first, so its focus loss commits nothing that
// was typed.
void EditBar::setupSizeField (NumberField& field, bool isWidth)
{
    field.setMultiLine (false);
    field.setReturnKeyStartsNewLine (false);
    field.setJustification (juce::Justification::centred);
    // Digits only, five at most, so a typed value lies between 0 and 99999 and has no sign.
    field.setInputRestrictions (5, "0123456789");
    field.setSelectAllWhenFocused (true);
    field.setFont (getNoteFont (11.5f, 400));
    field.setTooltip (juce::String::fromUTF8 (sizeTooltip));

    field.onReturnKey = [this, isWidth]
    {
        commitSize (isWidth);
        giveAwayFocus(); // the focus loss commits the same values once more
    };
    field.onFocusLost = [this, isWidth] { commitSize (isWidth); };
    field.onEscapeKey = [this]
    {
        updateSizeFields (true);
        giveAwayFocus(); // the focus loss commits the restored values
    };
    field.onNudge = [this, &field, isWidth] (int delta)
    {
        // Counts from the text in the field, even when it is not committed yet: 80 typed and a
        // delta of 10 give 90. Going below 0 stops at 0, which commitSize replaces with the shown
        // side.
        field.setText (juce::String (juce::jmax (0, field.getText().getIntValue() + delta)), false);
        commitSize (isWidth);
    };
    addAndMakeVisible (field);
}

//==============================================================================
void EditBar::setLayoutFlags (bool arrangeLabelShown, bool buttonTextShown, bool gridShown, bool ratioAndSizeShown)
{
    // Unchanged flags return here, so repeated calls cause no new layout.
    if (arrangeLabelShown == showArrangeLabel && buttonTextShown == showButtonText && gridShown == showGrid
        && ratioAndSizeShown == showRatioAndSize)
        return;

    showArrangeLabel = arrangeLabelShown;
    showButtonText = buttonTextShown;
    showGrid = gridShown;
    showRatioAndSize = ratioAndSizeShown;

    arrangeLabel.setVisible (showArrangeLabel);
    for (auto* component : std::initializer_list<juce::Component*> { &gridLabel, &gridSlider, &gridValueLabel })
        component->setVisible (showGrid);
    for (auto* button : { &tidyUpButton, &snapButton, &addWidgetButton })
    {
        button->setIconOnly (! showButtonText);
        button->repaint();
    }
    // JUCE calls resized only when the size changes; new flags change the layout within the same
    // bounds, so it is called directly.
    resized();
}

void EditBar::setSizeLimits (int minW, int minH, int maxW, int maxH)
{
    // Minimums below 1 become 1, and a maximum below its minimum is raised to it, because jlimit
    // needs an ordered range. The shown size is not fitted to new limits until the next commit.
    minWidth = minW < 2 ? 1 : minW;
    minHeight = minH < 2 ? 1 : minH;
    maxWidth = juce::jmax (maxW, minWidth);
    maxHeight = juce::jmax (maxH, minHeight);
}

void EditBar::setShownSize (int w, int h)
{
    // commitSize stores its result before calling out, so a handler that reports the same size
    // back ends here.
    if (w == shownWidth && h == shownHeight)
        return;
    shownWidth = w;
    shownHeight = h;
    // A field with keyboard focus keeps the text being typed; pressing Escape there then brings up
    // this new size.
    updateSizeFields (false);
}

void EditBar::setLockedRatio (double ratio)
{
    if (ratiosMatch (ratio, lockedRatio))
        return;
    lockedRatio = ratio;
    updateRatioLabel();
}

void EditBar::setAddWidgetActive (bool active)
{
    addWidgetButton.setStyle (active ? styleActive : styleField);
    addWidgetButton.repaint();
}

juce::PopupMenu EditBar::makeRatioMenu (double ratio)
{
    juce::PopupMenu menu;
    for (size_t row = 0; row < ratioPresets.size(); ++row)
    {
        // Ids start at 1 because a popup menu reports 0 when it is dismissed; chooseRatio takes
        // the 1 off again.
        menu.addItem ((int) row + 1, ratioPresets[row].label, true, ratiosMatch (ratioPresets[row].ratio, ratio));
        if (row == 0)
            menu.addSeparator();
    }
    return menu;
}

//==============================================================================
void EditBar::setSnapState (bool on)
{
    snapOn = on;
    snapButton.setStyle (on ? styleAccent : styleField);
    snapButton.repaint();
}

void EditBar::updateRatioLabel()
{
    const auto row = findRatioPreset (lockedRatio);
    // A ratio that matches no preset shows the label of the first one.
    const juce::String text (row >= 0 ? ratioPresets[(size_t) row].label : ratioPresets[0].label);
    if (text != ratioButton.getButtonText())
    {
        ratioButton.setButtonText (text);
        ratioButton.repaint();
    }
}

void EditBar::updateSizeFields (bool force)
{
    // Without force, a field in use is left alone so that typing is not overwritten. Passing false
    // to setText keeps it from sending a change message.
    if (force || ! widthField.hasKeyboardFocus (true))
        widthField.setText (juce::String (shownWidth), false);
    if (force || ! heightField.hasKeyboardFocus (true))
        heightField.setText (juce::String (shownHeight), false);
}

// Reads both fields, clamps the edited side and, under a locked ratio of width to height, derives
// the other from it. The result is written back over both fields, even the focused one. Return
// runs this twice, the second time through the focus loss.
void EditBar::commitSize (bool widthEdited)
{
    auto w = widthField.getText().getIntValue();
    auto h = heightField.getText().getIntValue();
    // An empty field reads as 0, so clearing a field and leaving it brings back the shown side.
    if (w <= 0)
        w = shownWidth;
    if (h <= 0)
        h = shownHeight;

    // A ratio of 0 or less means that the sides are free.
    const bool locked = lockedRatio > 0.0;
    if (widthEdited)
    {
        w = juce::jlimit (minWidth, maxWidth, w);
        if (locked)
            h = roundSide (w / lockedRatio);
    }
    else
    {
        h = juce::jlimit (minHeight, maxHeight, h);
        if (locked)
            w = roundSide (h * lockedRatio);
    }

    // At ratio 2 with maximums of 1920 x 800, typing a width of 1920 gives a height of 960, so the
    // height drops to 800 and the width to 1600. Testing the width first is enough, since the
    // height step can only make the width smaller.
    if (locked)
    {
        if (w > maxWidth)
        {
            w = maxWidth;
            h = roundSide (maxWidth / lockedRatio);
        }
        if (h > maxHeight)
        {
            h = maxHeight;
            w = roundSide (maxHeight * lockedRatio);
        }
    }

    // The limits win over the ratio.
    w = juce::jlimit (minWidth, maxWidth, w);
    // At ratio 4, a width of 400 gives a height of 100; with a minimum height of 200 the result is
    // 400 x 200. Without a lock, the side that was not edited is clamped only here.
    h = juce::jlimit (minHeight, maxHeight, h);

    shownWidth = w;
    shownHeight = h;
    updateSizeFields (true);
    // Called even when the size is unchanged, so handlers must accept repeats.
    if (onSizeChanged)
        onSizeChanged (w, h);
}

void EditBar::showRatioMenu()
{
    // The menu returns at once and answers later, when the bar may be gone; the SafePointer is
    // null by then and the choice is dropped.
    makeRatioMenu (lockedRatio)
        .showMenuAsync (juce::PopupMenu::Options().withTargetComponent (&ratioButton),
                        [bar = juce::Component::SafePointer<EditBar> (this)] (int itemId)
                        {
                            if (bar != nullptr)
                                bar->chooseRatio (itemId);
                        });
}

void EditBar::chooseRatio (int menuItemId)
{
    // A dismissed menu arrives as 0 and stops here.
    if (menuItemId < 1 || menuItemId > (int) ratioPresets.size())
        return;
    const auto ratio = ratioPresets[(size_t) menuItemId - 1].ratio;
    // Picking the ratio already locked causes no callback.
    if (ratiosMatch (ratio, lockedRatio))
        return;
    lockedRatio = ratio;
    updateRatioLabel();
    if (onRatioChanged)
        onRatioChanged (ratio);
}

//==============================================================================
void EditBar::paint (juce::Graphics& g)
{
    g.fillAll (theme().barBackground);

    const auto w = getWidth();
    const auto h = juce::jmax (getHeight(), 0);
    if (w > 0)
    {
        g.setColour (theme().separator);
        g.fillRect (0, h - 1, w, 1);
    }

    const auto box = arrangeGroupBox.toFloat();
    g.setColour (theme().fieldBackground);
    g.fillRoundedRectangle (box, 6.0f);
    g.setColour (theme().controlBorder);
    // The half-pixel inset keeps the 1 px outline inside the box and on whole pixels. The sizes
    // are held at 0 or more for a box that is still empty.
    g.drawRoundedRectangle (box.getX() + 0.5f, box.getY() + 0.5f, juce::jmax (box.getWidth() - 1.0f, 0.0f),
                            juce::jmax (box.getHeight() - 1.0f, 0.0f), 6.0f, 1.0f);

    // The divider is placed from button 2, so it waits for the full set. It sits 3 px past that
    // button, in the 6 px gap that resized leaves there.
    if (toolButtons.size() == toolTooltips.size())
    {
        g.setColour (theme().divider);
        g.fillRect (toolButtons[2]->getRight() + 3, arrangeGroupBox.getY() + arrangeGroupBox.getHeight() / 2 - 7, 1, 15);
    }
}

void EditBar::resized()
{
    const auto h = juce::jmax (getHeight(), 0);
    BarRow row (getWidth(), h);

    const auto addWidth = addWidgetButton.getIdealWidth();
    // Taken first, from the right, so this button keeps its place while the others compete for
    // what remains.
    addWidgetButton.setBounds (row.takeRight (showButtonText ? juce::jmax (addWidth, 120) : addWidth, 30, 10));

    if (showArrangeLabel)
        arrangeLabel.setBounds (row.takeLeft (60, 14, 4));

    arrangeGroupBox = row.takeLeft (147, 30, 10);
    auto x = arrangeGroupBox.getX() + 3;
    for (size_t i = 0; i < toolButtons.size(); ++i)
    {
        // The group's 147 px are 3 px of padding, five buttons of 27, the 6 px divider gap and 3
        // px of padding.
        toolButtons[i]->setBounds (x, h / 2 - 12, 27, 24);
        x += 27 + (i == 2 ? 6 : 0);
    }

    tidyUpButton.setBounds (row.takeLeft (tidyUpButton.getIdealWidth(), 30, 10));
    const auto snapWidth = snapButton.getIdealWidth();
    snapButton.setBounds (row.takeLeft (showButtonText ? juce::jmax (snapWidth, 64) : snapWidth, 30, 10));

    if (showGrid)
    {
        gridLabel.setBounds (row.takeLeft (34, 14, 2));
        gridSlider.setBounds (row.takeLeft (84, 20, 8));
        gridValueLabel.setBounds (row.takeLeft (38, 16, 10));
    }

    if (! showRatioAndSize)
        return;

    const auto buttonWidth = juce::jmax (ratioButton.getIdealWidth(), 72);
    const auto room = row.remaining();
    // The 42 px are the label's 38 and its gap of 4. In a tight bar the label goes first and the
    // button stays; when the label is taken, at least buttonWidth still remains, so testing the
    // earlier room below stays right.
    ratioLabel.setVisible (room >= buttonWidth + 42);
    if (ratioLabel.isVisible())
        ratioLabel.setBounds (row.takeLeft (38, 14, 4));
    ratioButton.setVisible (room >= buttonWidth);
    if (ratioButton.isVisible())
        ratioButton.setBounds (row.takeLeft (buttonWidth, 30, 10));

    // The size group needs 30 + 4 + 52 + 14 + 52 = 152 px and is shown whole or not at all, so its
    // fields never overlap.
    const bool sizeShown = row.remaining() > 151;
    for (auto* component : std::initializer_list<juce::Component*> { &sizeLabel, &widthField, &timesLabel, &heightField })
        component->setVisible (sizeShown);
    if (sizeShown)
    {
        sizeLabel.setBounds (row.takeLeft (30, 14, 4));
        widthField.setBounds (row.takeLeft (52, 26, 0));
        timesLabel.setBounds (row.takeLeft (14, 14, 0));
        heightField.setBounds (row.takeLeft (52, 26, 0));
    }
}

void EditBar::lookAndFeelChanged()
{
    // Styles come first, so that the layout which follows asks the buttons for their widths under
    // the new look.
    styleLabels();
    resized();
}

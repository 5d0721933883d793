/*
 * Builds and lays out a column of captioned controls under section headings. The add functions
 * create a control, hand it to components and append a SettingsRow, whose index is the caller's
 * handle for later calls. isRowShown() decides visibility from a row's own flag and its chain of
 * links, and updateHeight(), resized() and paint() all follow it, so they agree on which rows take
 * up space. Changes of visibility or links go through relayout(), which also tells the owner.
 */
#include "canvas/inspector/SettingsStack.h"
#include "canvas/kit/look/Fonts.h"
#include "canvas/kit/look/Theme.h"
#include "canvas/kit/controls/ToggleSwitch.h"

namespace
{
constexpr int sectionHeight = 30;
constexpr int rowHeight = 40;
constexpr int stackMinimumWidth = 220;
constexpr int linkIndent = 18;
constexpr int labelWidth = 112;
constexpr int minimumControlWidth = 80;
constexpr int maximumControlWidth = 200;
// The 38 px read-out is centred in this 46 px strip, which leaves 4 px on each side.
constexpr int readoutArea = 46;
constexpr int readoutWidth = 38;
constexpr int switchWidth = 38;
constexpr int switchHeight = 21;
constexpr float disabledAlpha = 0.45f;

bool isSwitch (const juce::Component* control)
{
    return dynamic_cast<const ToggleSwitch*> (control) != nullptr;
}

/** Switch captions read as primary text, the others as secondary. */
juce::Colour rowLabelColour (const juce::Component* control)
{
    return isSwitch (control) ? theme().textPrimary : theme().textSecondary;
}

/** Item i gets the id i + 1; an empty text leaves its id unused. */
void fillChoice (juce::ComboBox& box, const juce::StringArray& items, int selected)
{
    // ComboBox reserves id 0 for no selection, hence the shift by one; a selected index of -1
    // becomes id 0 and leaves the box without a choice.
    for (int i = 0; i < items.size(); ++i)
        if (items[i].isNotEmpty())
            box.addItem (items[i], i + 1);
    box.setSelectedId (selected + 1, juce::dontSendNotification);
}
} // namespace

//==============================================================================
SettingsStack::SettingsStack()
{
    updateHeight();
}

template <typename ComponentType>
ComponentType* SettingsStack::own (std::unique_ptr<ComponentType> component)
{
    // The raw pointer is taken before release() empties the unique_ptr; rows and callbacks keep
    // using it while components owns the object.
    auto* raw = component.get();
    components.add (component.release());
    addAndMakeVisible (raw);
    return raw;
}

int SettingsStack::addRow (const juce::String& labelText, juce::Component* control, juce::Label* valueLabel)
{
    auto label = std::make_unique<juce::Label> (juce::String(), labelText);
    label->setFont (getInterfaceFont (12.5f, 400));
    label->setColour (juce::Label::textColourId, rowLabelColour (control));

    SettingsRow row;
    row.label = own (std::move (label));
    row.control = control;
    row.valueLabel = valueLabel;
    rows.push_back (row);
    // A new row is visible and unlinked, so the height grows and setSize() triggers resized(),
    // which places it. onHeightChanged is not called here.
    updateHeight();
    return (int) rows.size() - 1;
}

int SettingsStack::addSection (const juce::String& title)
{
    SettingsRow row;
    row.isSection = true;
    row.title = title;
    rows.push_back (row);
    updateHeight();
    return (int) rows.size() - 1;
}

int SettingsStack::addChoice (const juce::String& labelText, const juce::StringArray& items, int selected,
                              std::function<void (int)> onChoice)
{
    jassert (onChoice != nullptr);   // a choice that nobody hears is a mistake of the caller

    auto* box = own (std::make_unique<juce::ComboBox>());
    fillChoice (*box, items, selected);
    // Turns the id back into an item index; with nothing selected the callback gets -1.
    box->onChange = [box, onChoice = std::move (onChoice)] { onChoice (box->getSelectedId() - 1); };
    return addRow (labelText, box);
}

int SettingsStack::addToggle (const juce::String& labelText, bool value, std::function<void (bool)> onToggle)
{
    auto* toggle = own (std::make_unique<ToggleSwitch>());
    toggle->setOn (value, false);
    // Taken before addRow() appends, so it equals the index that call returns. The callback keeps
    // the index and not a reference, because rows may reallocate as it grows.
    const int index = (int) rows.size();
    toggle->onChange = [this, index, onToggle = std::move (onToggle)] (bool on)
    {
        if (onToggle)
            onToggle (on);
        // Runs after the owner's callback, and only when linked rows may have to appear or
        // disappear.
        if (rows[(size_t) index].controlsOthers)
            relayout();
    };
    return addRow (labelText, toggle);
}

int SettingsStack::addSlider (const juce::String& labelText, double minimum, double maximum, double step, double value,
                              std::function<void (double)> onChange, std::function<void()> onCommit,
                              std::function<juce::String (double)> valueToText)
{
    auto* slider = own (std::make_unique<juce::Slider> (juce::Slider::LinearHorizontal, juce::Slider::NoTextBox));
    slider->setRange (minimum, maximum, step);
    slider->setValue (value, juce::dontSendNotification);

    juce::Label* readout = nullptr;
    if (valueToText)
    {
        // Uses the slider's own value, which setRange() and setValue() have already limited and
        // snapped to the step.
        readout = own (std::make_unique<juce::Label> (juce::String(), valueToText (slider->getValue())));
        readout->setFont (getNoteFont (11.5f, 400));
        readout->setColour (juce::Label::textColourId, theme().textLabel);
        readout->setJustificationType (juce::Justification::centredRight);
    }

    // onCommit is copied here and moved only into onDragEnd below; swapping the two statements
    // would leave this copy empty.
    slider->onValueChange = [slider, readout, onChange = std::move (onChange), onCommit, valueToText]
    {
        const auto newValue = slider->getValue();
        if (readout != nullptr)
            readout->setText (valueToText (newValue), juce::dontSendNotification);
        if (onChange)
            onChange (newValue);
        // While a thumb is dragged only onChange runs, and onDragEnd commits once at the end.
        // Changes without a drag, such as from the mouse wheel, commit at once.
        if (onCommit && slider->getThumbBeingDragged() < 0)
            onCommit();
    };
    slider->onDragEnd = [onCommit = std::move (onCommit)]
    {
        if (onCommit)
            onCommit();
    };
    return addRow (labelText, slider, readout);
}

// Returns the index of the Background row; the Guides row, if added, is the next one. The
// callbacks hold references into backdrop, so it must live as long as the widget they check for.
int SettingsStack::addBackdropRows (BackdropFlags& backdrop, juce::Component& widget, std::function<void()> onChanged,
                                    bool withGuides)
{
    // The stack may outlive its widget for a moment; a flip after that changes nothing.
    const auto bind = [target = juce::Component::SafePointer<juce::Component> (&widget), onChanged] (bool& flag)
    {
        return [target, onChanged, &flag] (bool on)
        {
            if (target == nullptr)
                return;
            flag = on;
            target->repaint();
            if (onChanged)
                onChanged();
        };
    };

    const int background = addToggle ("Background", backdrop.showBg, bind (backdrop.showBg));
    if (withGuides)
        addToggle ("Guides", backdrop.showGuides, bind (backdrop.showGuides));
    return background;
}

//==============================================================================
bool SettingsStack::dependsOn (int row, int other) const
{
    // Climbs from row to row until one has no link (-1). This ends only because linkRow() refuses
    // loops.
    for (int r = rows[(size_t) row].linkedTo; r >= 0; r = rows[(size_t) r].linkedTo)
        if (r == other)
            return true;
    return false;
}

// With row 2 linked to row 1, a call to link 1 to 2 finds that 2 already depends on 1 and is
// refused. A loop would also make isRowShown() recurse without end.
void SettingsStack::linkRow (int row, int controllingRow)
{
    if (! isValidRow (row) || ! isValidRow (controllingRow))
        return;

    // A row that ends up depending on itself could never be decided.
    if (row == controllingRow || dependsOn (controllingRow, row))
    {
        jassertfalse;
        return;
    }

    rows[(size_t) row].linkedTo = controllingRow;
    rows[(size_t) controllingRow].controlsOthers = true;
    relayout();
}

void SettingsStack::setRowEnabled (int row, bool enabled)
{
    if (! isValidRow (row))
        return;

    const auto& r = rows[(size_t) row];
    // The casts give the list a single element type; parts a row lacks are null and skipped, so a
    // section is left unchanged.
    for (auto* part : { (juce::Component*) r.label, r.control, (juce::Component*) r.valueLabel })
    {
        if (part != nullptr)
        {
            part->setEnabled (enabled);
            part->setAlpha (enabled ? 1.0f : disabledAlpha);
        }
    }
}

// An unchanged flag returns early, so the owner gets no needless onHeightChanged.
void SettingsStack::setRowVisible (int row, bool visible)
{
    if (! isValidRow (row) || rows[(size_t) row].visible == visible)
        return;

    rows[(size_t) row].visible = visible;
    relayout();
}

void SettingsStack::setChoiceItems (int row, const juce::StringArray& items, int selected)
{
    if (! isValidRow (row))
        return;

    if (auto* box = dynamic_cast<juce::ComboBox*> (rows[(size_t) row].control))
    {
        // Refilling sends no notification, so the choice callback does not run as if the user had
        // picked something.
        box->clear (juce::dontSendNotification);
        fillChoice (*box, items, selected);
    }
}

// Gives -1 for an invalid row, a row without a combo box and a box with nothing selected.
int SettingsStack::getChoiceIndex (int row) const
{
    if (! isValidRow (row))
        return -1;

    if (auto* box = dynamic_cast<juce::ComboBox*> (rows[(size_t) row].control))
        return box->getSelectedId() - 1;
    return -1;
}

// A linked row needs its whole chain shown and switched on. If row 3 hangs on row 2 and that on
// row 1, switching 1 off hides both, even with 2 still on. A controlling row without a switch
// counts as on.
bool SettingsStack::isRowShown (int row) const
{
    if (! isValidRow (row))
        return false;

    const auto& r = rows[(size_t) row];
    if (! r.visible)
        return false;
    if (r.linkedTo < 0)
        return true;
    if (! isRowShown (r.linkedTo))
        return false;

    auto* controlling = dynamic_cast<ToggleSwitch*> (rows[(size_t) r.linkedTo].control);
    return controlling == nullptr || controlling->isOn();
}

void SettingsStack::updateHeight()
{
    int height = 0;
    for (int i = 0; i < (int) rows.size(); ++i)
        if (isRowShown (i))
            height += rows[(size_t) i].isSection ? sectionHeight : rowHeight;

    // Never narrows the stack; a heading with two shown rows is 30 + 2 * 40 = 110 high.
    setSize (juce::jmax (getWidth(), stackMinimumWidth), height);
}

void SettingsStack::relayout()
{
    updateHeight();
    // setSize() calls resized() only when the size changes. Linking a row to a switch that is on
    // alters its indent but not the height, so the call must be made here.
    resized();
    if (onHeightChanged)
        onHeightChanged();
}

//==============================================================================
void SettingsStack::layOutRow (SettingsRow& row, int y)
{
    const int width = getWidth();
    const int indent = row.linkedTo >= 0 ? linkIndent : 0;
    const int available = width - indent;
    const int readout = row.valueLabel != nullptr ? readoutArea : 0;
    // The control keeps at least 80 px at the caption's expense. In a linked slider row with a
    // read-out at width 220, available is 202 and 202 - 46 - 112 = 44 is raised to 80, so area is
    // 126 and the caption gets 76 instead of 112.
    const int area = juce::jmin (juce::jlimit (minimumControlWidth, maximumControlWidth, available - readout - labelWidth) + readout,
                                 available);

    int share = area;
    if (row.valueLabel != nullptr)
    {
        const int m = juce::jmin (area, readoutArea);
        row.valueLabel->setBounds (width - m + (m - readoutWidth) / 2, y, readoutWidth, 34);
        share = area - m;
    }

    if (isSwitch (row.control))
    {
        // Aligns the switch with the right end of its share: at width 300 area and share are 188,
        // so x is 262. With a share under 38 the switch is centred on it and overhangs both sides.
        const int x = width - area + share - juce::jmin (share, switchWidth) + (share < switchWidth ? (share - switchWidth) / 2 : 0);
        row.control->setBounds (x, y + 6, switchWidth, switchHeight);
    }
    else
    {
        row.control->setBounds (width - area, y + 2, share, 30);
    }

    row.label->setBounds (indent, y, available - area, 34);
}

void SettingsStack::resized()
{
    int y = 0;
    bool sectionShown = false;
    for (int i = 0; i < (int) rows.size(); ++i)
    {
        auto& row = rows[(size_t) i];
        const bool shown = isRowShown (i);
        // Hidden rows get only this; their y and bounds stay as they were.
        for (auto* part : { (juce::Component*) row.label, row.control, (juce::Component*) row.valueLabel })
            if (part != nullptr)
                part->setVisible (shown);

        // Counts only shown headings, so when the first one is hidden the next takes over its role
        // and draws no separator.
        row.firstSection = shown && row.isSection && ! sectionShown;
        if (! shown)
            continue;

        row.y = y;
        if (row.isSection)
        {
            sectionShown = true;
            y += sectionHeight;
            continue;
        }

        layOutRow (row, y);
        y += rowHeight;
    }
}

void SettingsStack::paint (juce::Graphics& g)
{
    const auto& palette = theme();
    for (int i = 0; i < (int) rows.size(); ++i)
    {
        // The y of a hidden row may be out of date, so it must not be drawn.
        if (! isRowShown (i))
            continue;

        const auto& row = rows[(size_t) i];
        if (row.isSection)
        {
            if (! row.firstSection)
            {
                g.setColour (palette.separator);
                g.fillRect (0, row.y + 4, getWidth(), 1);
            }
            auto font = getNoteFont (10.0f, 500);
            font.setExtraKerningFactor (0.16f);
            g.setColour (palette.textMuted);
            g.setFont (font);
            g.drawText (row.title.toUpperCase(), 0, row.y + 12, getWidth(), 14, juce::Justification::centredLeft, false);
        }
        else if (row.linkedTo >= 0)
        {
            g.setColour (palette.divider);
            // Draws an elbow from the row's top down to the middle of its 34 px caption, then
            // right to x 14, inside the 18 px indent.
            g.fillRect (9, row.y, 1, 17);
            g.fillRect (9, row.y + 17, 5, 1);
        }
    }
}

// The labels hold colours copied from the theme when their rows were added, so a theme change has
// to set them again; paint() reads the theme afresh.
void SettingsStack::lookAndFeelChanged()
{
    for (const auto& row : rows)
    {
        if (row.label != nullptr)
            row.label->setColour (juce::Label::textColourId, rowLabelColour (row.control));
        if (row.valueLabel != nullptr)
            row.valueLabel->setColour (juce::Label::textColourId, theme().textLabel);
    }
}

//==============================================================================
std::unique_ptr<SettingsStack> makeSettingsStack()
{
    return std::make_unique<SettingsStack>();
}

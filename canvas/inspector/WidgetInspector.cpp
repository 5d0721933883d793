/*
 * Builds and runs the panel that shows one selected widget's options: a fixed header, a scrolling
 * body and a fixed footer of buttons. setWidget loads the controls from the widget without
 * notifying, takes over its settings editor, then runs updateSummary and a layout. User input goes
 * the other way: a control's handler refreshes the summary where the choice affects it, then
 * passes the value to a callback. updateSummary must run before heights are read, because
 * getContentHeight uses the row count it leaves behind. Body draws the inherited block and toggles
 * it, sharing the header rectangle, the open flag and the summary with the panel.
 */
#include "canvas/inspector/WidgetInspector.h"
#include "canvas/VizWidget.h"
#include "canvas/kit/look/Fonts.h"
#include "canvas/kit/glow/GlowSetting.h"
#include "canvas/kit/look/Theme.h"
#include "engine/devices/midi/MidiDevices.h"

namespace
{
// ComboBox reserves id 0 for "nothing selected", so the fixed entry takes 1 and list entry i takes
// i + 2; entry 3 has id 5.
constexpr int followAppId = 1;
constexpr int firstListedId = 2;
// Must stay clear of the listed ids, which holds for fewer than 899 inputs.
constexpr int disconnectedId = 900;

constexpr int inspectorHeaderHeight = 62;
constexpr int footerHeight = 104;
// The height of a panel with no settings editor and a closed block: 62 header + 24 padding + 46
// block + 104 footer = 236.
constexpr int inspectorMinimumHeight = 236;
constexpr int closedBlockHeight = 46;
constexpr int inheritedRowHeight = 26;
// Row height 26 plus the 6 pixel gap that layOutBody leaves after each row; the three numbers must
// change together.
constexpr int inheritedRowStep = 32;

/** Sliders inside a settings editor leave the mouse wheel to the panel's scrolling. */
void disableWheelOnSliders (juce::Component& component)
{
    if (auto* slider = dynamic_cast<juce::Slider*> (&component))
        slider->setScrollWheelEnabled (false);
    for (auto* child : component.getChildren())
        disableWheelOnSliders (*child);
}

juce::String summaryJoin (const juce::StringArray& names)
{
    return names.joinIntoString (juce::String::fromUTF8 (" \xc2\xb7 "));
}
} // namespace

//==============================================================================
WidgetInspector::WidgetInspector()
{
    // false keeps ownership here: body is a member, so the viewport must not delete it.
    viewport.setViewedComponent (&body, false);
    viewport.setScrollBarsShown (true, false);
    viewport.setScrollBarThickness (8);
    addAndMakeVisible (viewport);

    titleLabel.setFont (getInterfaceFont (13.5f, 600));
    titleLabel.setJustificationType (juce::Justification::centredLeft);
    addAndMakeVisible (titleLabel);

    // The box ids are positions in this list, so it must not be reordered or refilled without
    // rebuilding the box. An empty name is skipped but still uses up its id.
    fontFamilies = fontFamilyChoices();
    fontBox.addItem ("Default (global)", followAppId);
    for (int i = 0; i < fontFamilies.size(); ++i)
        if (fontFamilies[i].isNotEmpty())
            fontBox.addItem (fontFamilies[i], i + firstListedId);
    fontBox.setSelectedId (followAppId, juce::dontSendNotification);
    fontBox.onChange = [this]
    {
        // Font, MIDI and name changes never alter the number of rows, so these handlers redraw the
        // summary without a new layout.
        updateSummary();
        repaint();
        if (onFontChanged)
            onFontChanged (fontBox.getSelectedId() >= firstListedId ? fontFamilies[fontBox.getSelectedId() - firstListedId]
                                                                    : juce::String());
    };

    for (const auto* segment : { "Auto", "Off", "On" })
        glowSegments.addSegment (segment);
    glowSegments.setMonoStyle (false);
    glowSegments.onChange = [this] (int index)
    {
        // The summary first: the new row count is part of the height that is reported.
        const bool on = index == 2;
        // Only entering or leaving "On" shows or hides the amount row. Going from Auto to Off
        // keeps the height, so no layout or height report is needed, but the new mode is still
        // sent below.
        const bool changed = on != glowOn;
        glowOn = on;
        updateSummary();
        if (changed)
        {
            resized();
            if (onHeightChanged)
                onHeightChanged();
        }
        repaint();
        notifyGlow();
    };

    amountSlider.setRange (0.2, 1.0, 0.05);
    amountSlider.setScrollWheelEnabled (false);
    amountSlider.onValueChange = [this] { notifyGlow(); };

    // The device list is rebuilt each time the popup is about to open, so inputs plugged in since
    // setWidget are offered.
    midiBox.onBeforePopup = [this] { refreshMidiDevices(); };
    midiBox.onChange = [this]
    {
        updateSummary();
        repaint();
        chooseMidiDevice();
    };

    namesBox.addItem ("Use app setting", followAppId);
    namesBox.addItem ("English", 2);
    // The literal is split before "ais" because a hex escape takes every hex digit that follows,
    // and the "a" would become part of it.
    namesBox.addItem (juce::String::fromUTF8 ("Solf\xc3\xa8ge (fran\xc3\xa7" "ais)"), 3);
    namesBox.addItem (juce::String::fromUTF8 ("Solf\xc3\xa8ge (English)"), 4);
    namesBox.onChange = [this]
    {
        updateSummary();
        repaint();
        // Ids are the scheme plus 2: "Use app setting" (1) sends -1 and "English" (2) sends 0. Id
        // 0, no selection, sends nothing.
        if (namesBox.getSelectedId() > 0 && onNoteNamesChanged)
            onNoteNamesChanged (namesBox.getSelectedId() - 2);
    };

    addRow (fontLabel, fontBox, true);
    addRow (glowLabel, glowSegments, true);
    addRow (amountLabel, amountSlider, false);
    addRow (midiLabel, midiBox, false);
    addRow (namesLabel, namesBox, false);

    saveDefaultButton.setStyle (3);
    duplicateButton.setStyle (3);
    removeButton.setStyle (2);
    // Each callback is tested at click time, so the owner can assign it after construction or
    // leave it empty.
    saveDefaultButton.onClick = [this] { if (onSaveAsDefault) onSaveAsDefault(); };
    duplicateButton.onClick = [this] { if (onDuplicate) onDuplicate(); };
    removeButton.onClick = [this] { if (onRemove) onRemove(); };
    for (auto* button : { &saveDefaultButton, &duplicateButton, &removeButton })
        addAndMakeVisible (button);

    // JUCE calls this only when the look changes, so the first label colours have to be set by
    // hand.
    lookAndFeelChanged();
    updateSummary();
}

// Sets only the starting visibility; layOutBody decides it again at every layout.
void WidgetInspector::addRow (juce::Label& label, juce::Component& control, bool visible)
{
    label.setJustificationType (juce::Justification::centredLeft);
    body.addChildComponent (label);
    body.addChildComponent (control);
    label.setVisible (visible);
    control.setVisible (visible);
}

//==============================================================================
void WidgetInspector::setWidget (const juce::String& title, const juce::String& fontFamily,
                                 std::unique_ptr<SettingsEditorBase> editor, VizWidget* widget)
{
    titleLabel.setText (title, juce::dontSendNotification);
    saveDefaultButton.setButtonText ("Save as default for new " + title.toLowerCase() + " widgets");

    // A family that is not in the list shows as "Default (global)". Nothing is sent, so showing
    // the widget does not change its stored font.
    const int fontIndex = fontFamily.isEmpty() ? -1 : fontFamilies.indexOf (fontFamily);
    fontBox.setSelectedId (fontIndex >= 0 ? fontIndex + firstListedId : followAppId, juce::dontSendNotification);

    showGlow = true;
    if (widget != nullptr)
    {
        // Modes -1, 0 and 1 become segments 0 (Auto), 1 (Off) and 2 (On); notifyGlow subtracts the
        // 1 again.
        glowSegments.setSelectedIndex (widget->getGlowMode() + 1, false);
        // A widget that follows the app shows the app's current amount, so switching it to On
        // starts from the glow already in use. The slider's range limits the shown value to 0.2 to
        // 1.0.
        amountSlider.setValue (widget->getGlowMode() < 0 ? currentGlowAmount() : widget->getGlowAmount(), juce::dontSendNotification);
        showGlow = widget->showsFontAndGlow();
    }
    glowOn = showGlow && glowSegments.getSelectedIndex() == 2;

    showMidi = widget != nullptr && widget->usesMidiDevice();
    if (showMidi)
    {
        // The id and name must be stored before the refresh, which uses them to pick the selected
        // entry.
        midiDeviceId = widget->getMidiDeviceId();
        midiDeviceName = widget->getMidiDeviceName();
        refreshMidiDevices();
    }

    showNames = widget != nullptr && widget->hasNoteNameOption();
    if (showNames)
        namesBox.setSelectedId (widget->getNoteNames() + 2, juce::dontSendNotification);

    adoptSettingsEditor (std::move (editor));

    // Order matters: the summary needs the controls and show flags set above, the open state needs
    // overriddenCount, and the layout needs both. onHeightChanged is not called here, nor is the
    // panel made visible, so the caller has to ask for getIdealHeight and show it.
    updateSummary();
    inheritedExpanded = overriddenCount > 0;   // opens by itself when the widget overrides something

    viewport.setViewPosition (0, 0);
    resized();
}

void WidgetInspector::adoptSettingsEditor (std::unique_ptr<SettingsEditorBase> editor)
{
    // The previous editor is destroyed here, and with that JUCE removes it from body.
    settingsEditor = std::move (editor);
    if (settingsEditor == nullptr)
    {
        settingsHeight = 0;
        return;
    }

    // The editor must arrive with its height already set; its width is replaced at the next
    // layout.
    settingsHeight = settingsEditor->getHeight();
    body.addAndMakeVisible (*settingsEditor);
    settingsEditor->onHeightChanged = [this]
    {
        // Reports without a real height change stop here, which also keeps a report made during a
        // layout from starting another one.
        if (settingsEditor->getHeight() == settingsHeight)
            return;
        settingsHeight = settingsEditor->getHeight();
        resized();
        if (onHeightChanged)
            onHeightChanged();
    };
    // Reaches only the sliders that exist now; ones an editor adds later keep their wheel.
    disableWheelOnSliders (*settingsEditor);
}

void WidgetInspector::clearWidget()
{
    // Destroys the editor at once. The font and glow rows keep their state, as setWidget sets
    // showGlow and the open state afresh.
    settingsEditor.reset();
    settingsHeight = 0;
    showMidi = showNames = glowOn = false;
    // The casts give the braced list one element type; the loop could not deduce it from mixed
    // pointer types.
    for (juce::Component* part : { (juce::Component*) &amountLabel, (juce::Component*) &amountSlider, (juce::Component*) &midiLabel,
                                   (juce::Component*) &midiBox, (juce::Component*) &namesLabel, (juce::Component*) &namesBox })
        part->setVisible (false);
    setVisible (false);
}

int WidgetInspector::getContentHeight() const
{
    // 24 is the body's padding, 12 above and 12 below. An open block needs 32 per row plus 70: the
    // 46 pixel header and 24 for the hint line at the bottom. With a 120 pixel editor and 4 rows
    // that is 24 + 120 + 128 + 70 = 342.
    const int settings = 24 + (settingsEditor != nullptr ? settingsHeight : 0);
    const int block = inheritedExpanded ? inheritedRowCount * inheritedRowStep + 70 : closedBlockHeight;
    return settings + block;
}

int WidgetInspector::getIdealHeight (int available) const
{
    // Content of 342 asks for 508; with 400 available the result is 400 and the body scrolls, with
    // 100 available it is 236.
    return juce::jmin (getContentHeight() + inspectorHeaderHeight + footerHeight, juce::jmax (available, inspectorMinimumHeight));
}

//==============================================================================
void WidgetInspector::updateSummary()
{
    juce::StringArray overridden, following;
    // Each visible setting lands in exactly one list, so the two sizes together give the row
    // count. Glow set to Off counts as overridden, since only Auto follows the app.
    const auto sort = [&] (const char* name, bool follows) { (follows ? following : overridden).add (name); };

    sort ("Font", fontBox.getSelectedId() == followAppId);
    if (showGlow)
        sort ("Glow", glowSegments.getSelectedIndex() == 0);
    if (showMidi)
        sort ("MIDI", midiBox.getSelectedId() == followAppId);   // a disconnected device counts as overridden
    if (showNames)
        sort ("Note names", namesBox.getSelectedId() == followAppId);

    // The amount row has no name in the summary but takes up a row. This count must match the rows
    // layOutBody shows; a row added only there would leave the body 32 pixels short.
    inheritedRowCount = overridden.size() + following.size() + (glowOn ? 1 : 0);
    overriddenCount = overridden.size();
    inheritedSummary = overriddenCount > 0 ? summaryJoin (overridden) + " -- overridden"
                                           : summaryJoin (following) + " -- following app settings";
}

void WidgetInspector::refreshMidiDevices()
{
    // Rebuilds the entries and both lists silently, so a refresh never reaches the widget as a
    // choice.
    midiBox.clear (juce::dontSendNotification);
    midiBox.addItem ("All devices", followAppId);
    midiDeviceIds.clear();
    midiDeviceNames.clear();

    const auto inputs = MidiDevices::get().getInputs();
    for (int i = 0; i < inputs.size(); ++i)
    {
        // Unnamed inputs are stored too, so list position and id stay in step: with the second of
        // three inputs unnamed, the box holds ids 2 and 4.
        midiDeviceIds.add (inputs[i].identifier);
        midiDeviceNames.add (inputs[i].name);
        if (inputs[i].name.isNotEmpty())
            midiBox.addItem (inputs[i].name, i + firstListedId);
    }

    int id = followAppId;
    if (midiDeviceId.isNotEmpty())
    {
        auto index = midiDeviceIds.indexOf (midiDeviceId);
        if (index < 0)
            index = midiDeviceNames.indexOf (midiDeviceName);   // the same device under a new identifier

        if (index >= 0)
        {
            id = index + firstListedId;
        }
        else
        {
            // Keep the widget's device on show; picking it sends nothing.
            midiBox.addItem (midiDeviceName + " (disconnected)", disconnectedId);
            id = disconnectedId;
        }
    }
    midiBox.setSelectedId (id, juce::dontSendNotification);
}

void WidgetInspector::chooseMidiDevice()
{
    const int id = midiBox.getSelectedId();
    // Covers an empty selection (id 0) and the disconnected entry; both leave the stored device as
    // it is.
    if (id < followAppId || id == disconnectedId)
        return;

    if (id == followAppId)
    {
        midiDeviceId = {};
        midiDeviceName = {};
    }
    else
    {
        const int index = id - firstListedId;
        if (index >= midiDeviceIds.size())
            return;
        // Remembered here so that the next refresh selects the new device again, not the one
        // setWidget loaded.
        midiDeviceId = midiDeviceIds[index];
        midiDeviceName = midiDeviceNames[index];
    }

    if (onMidiDeviceChanged)
        onMidiDeviceChanged (midiDeviceId, midiDeviceName);
}

void WidgetInspector::notifyGlow()
{
    // The slider's amount goes out in every mode, including Auto and Off, where its row is hidden.
    if (onGlowChanged)
        onGlowChanged (glowSegments.getSelectedIndex() - 1, (float) amountSlider.getValue());
}

//==============================================================================
void WidgetInspector::resized()
{
    const int w = getWidth(), h = getHeight();
    closeRect = { w - 32, 15, 18, 18 };
    // Header first, then footer, then the viewport gets what is left. At height 236 that is 62,
    // 104 and 70.
    const int hh = juce::jmin (h, inspectorHeaderHeight);
    titleLabel.setBounds (33, 9, w - 60, 18);

    const int fh = juce::jmin (h - hh, footerHeight);
    const int innerWidth = w < 29 ? 0 : w - 28;
    // 36 is the two 14 pixel margins plus the 8 pixel gap. At width 300 both lower buttons are 132
    // wide and end at 286; an odd width leaves the spare pixel at the right so they stay equal.
    const int half = w < 29 ? -4 : (w - 36) / 2;
    // The rows share the footer minus 13 pixels above and below. A full footer gives 34 + 8 + 34;
    // one cut to 50 gives the first row 24 and the second nothing.
    const int firstRow = fh - 26 < 1 ? 0 : juce::jmin (fh - 26, 34);
    saveDefaultButton.setBounds (14, h - fh + 13, innerWidth, firstRow);

    const int gap = juce::jlimit (0, 8, fh - 26 - firstRow);
    const int secondY = h - fh + 13 + firstRow + gap;
    const int secondRow = juce::jmin (fh - 26 - firstRow - gap, 34);
    const int duplicateWidth = juce::jmin (innerWidth, half);
    const int rest = innerWidth - duplicateWidth;
    const int buttonGap = juce::jmin (rest, 8);
    duplicateButton.setBounds (14, secondY, duplicateWidth, secondRow);
    removeButton.setBounds (14 + duplicateWidth + buttonGap, secondY, juce::jmin (rest - buttonGap, half), secondRow);

    viewport.setBounds (0, hh, w, h - hh - fh);
    layOutBody();
}

void WidgetInspector::layOutBody()
{
    const int content = getContentHeight();
    const int viewWidth = viewport.getWidth(), viewHeight = viewport.getHeight();
    // The body gives up 8 pixels, the scroll bar's thickness, only when it must scroll. It is at
    // least as tall as the viewport, so a click or the bottom hint works across the whole area.
    body.setSize (juce::jmax (80, content > viewHeight ? viewWidth - 8 : viewWidth), juce::jmax (content, viewHeight));

    const int bw = body.getWidth(), bh = body.getHeight();
    const int columnWidth = bw < 29 ? 0 : bw - 28;
    int y = 12;
    int remaining = bh < 25 ? 0 : bh - 24;
    const auto advance = [&] (int amount) { y += amount; remaining -= amount; };

    if (settingsEditor != nullptr)
    {
        const int a = juce::jmin (remaining, settingsHeight);
        settingsEditor->setBounds (14, 12, columnWidth, a);
        // setBounds calls resized only when the size changes, so this makes the editor lay itself
        // out even at unchanged bounds.
        settingsEditor->resized();
        advance (a);
    }

    // In body coordinates; Body::paint draws from it and Body::mouseUp tests clicks against it.
    inheritedHeader = { 14, y, columnWidth, juce::jmin (remaining, closedBlockHeight) };
    advance (inheritedHeader.getHeight());

    struct Row { juce::Label& label; juce::Component& control; int controlHeight; bool wanted; };
    const Row rows[] = {
        { fontLabel, fontBox, 26, true },
        { glowLabel, glowSegments, 24, showGlow },
        { amountLabel, amountSlider, 20, glowOn },
        { midiLabel, midiBox, 26, showMidi },
        { namesLabel, namesBox, 26, showNames },
    };
    for (const auto& row : rows)
    {
        const bool shown = inheritedExpanded && row.wanted;
        row.label.setVisible (shown);
        row.control.setVisible (shown);
        if (! shown)
            continue;

        const int rh = juce::jmin (remaining, inheritedRowHeight);
        const int labelWidth = juce::jmin (columnWidth, 84);
        row.label.setBounds (14, y, labelWidth, rh);
        // Centres each control in its row: the 20 pixel slider sits 3 pixels down, the 24 pixel
        // segments 1.
        row.control.setBounds (14 + labelWidth, y + (rh - row.controlHeight) / 2, columnWidth - labelWidth, row.controlHeight);
        advance (rh);
        advance (juce::jmin (remaining, 6));
    }
}

//==============================================================================
void WidgetInspector::paint (juce::Graphics& g)
{
    const auto& palette = theme();
    const auto w = (float) getWidth(), h = (float) getHeight();
    // The half pixel inset puts the one pixel outline on whole pixels, so it stays sharp.
    const juce::Rectangle<float> card (0.5f, 0.5f, juce::jmax (w - 1, 0.0f), juce::jmax (h - 1, 0.0f));
    g.setColour (palette.cardBackground);
    g.fillRoundedRectangle (card, 11.0f);
    g.setColour (palette.panelBorder);
    g.drawRoundedRectangle (card, 11.0f, 1.0f);

    g.setColour (palette.accent);
    g.fillRoundedRectangle (14.0f, juce::jmin (h, (float) inspectorHeaderHeight) / 2 - 4.5f, 9.0f, 9.0f, 2.0f);

    auto caption = getNoteFont (10.0f, 500);
    caption.setExtraKerningFactor (0.12f);
    g.setFont (caption);
    g.setColour (palette.iconMuted);
    g.drawText ("WIDGET OPTIONS", 33, 27, getWidth() - 60, 12, juce::Justification::topLeft);

    // The cross is drawn 9 pixels wide inside the 18 pixel click area.
    const auto cross = closeRect.toFloat().reduced (4.5f);
    g.setColour (palette.textLabel);
    g.drawLine ({ cross.getTopLeft(), cross.getBottomRight() }, 1.4f);
    g.drawLine ({ cross.getTopRight(), cross.getBottomLeft() }, 1.4f);

    if (getWidth() > 3)
    {
        g.setColour (palette.divider);
        g.fillRect (1.5f, (float) inspectorHeaderHeight, w - 3, 1.0f);
        g.fillRect (1.5f, h - (float) footerHeight, w - 3, 1.0f);
    }
}

void WidgetInspector::mouseUp (const juce::MouseEvent& event)
{
    if (closeRect.contains (event.getPosition()) && onClose)
        onClose();
}

void WidgetInspector::lookAndFeelChanged()
{
    // Labels store their colours, so they need setting again when the look changes; paint reads
    // the theme each time.
    titleLabel.setColour (juce::Label::textColourId, theme().textPrimary);
    for (auto* label : { &fontLabel, &glowLabel, &amountLabel, &midiLabel, &namesLabel })
        label->setColour (juce::Label::textColourId, theme().textSecondary);
}

//==============================================================================
void WidgetInspector::Body::paint (juce::Graphics& g)
{
    const auto header = inspector.inheritedHeader;
    if (header.isEmpty())
        return;

    const auto& palette = theme();
    const auto x = (float) header.getX(), y = (float) header.getY();
    // Leaves 16 for the chevron and 58 for the word at the right, with 2 to spare.
    const int textWidth = header.getWidth() - 76;
    const bool open = inspector.inheritedExpanded;

    g.setColour (palette.separator);
    g.fillRect (header.withHeight (1));

    juce::Path chevron;
    if (open)
    {
        chevron.startNewSubPath (x + 1, y + 19);
        chevron.lineTo (x + 5, y + 23.5f);
        chevron.lineTo (x + 9, y + 19);
    }
    else
    {
        chevron.startNewSubPath (x + 3, y + 17);
        chevron.lineTo (x + 7.5f, y + 21);
        chevron.lineTo (x + 3, y + 25);
    }
    g.setColour (palette.textLabel);
    g.strokePath (chevron, juce::PathStrokeType (1.4f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));

    auto caption = getNoteFont (10.0f, 500);
    caption.setExtraKerningFactor (0.16f);
    g.setFont (caption);
    g.setColour (palette.textMuted);
    g.drawText ("INHERITED FROM OPTIONS", header.getX() + 16, header.getY() + 10, textWidth, 12, juce::Justification::topLeft);

    g.setFont (getInterfaceFont (11.5f, 400));
    g.setColour (inspector.overriddenCount == 0 ? palette.iconMuted : palette.textSecondary);
    g.drawText (inspector.inheritedSummary, header.getX() + 16, header.getY() + 25, textWidth, 14, juce::Justification::topLeft);

    g.setColour (palette.textLabel);
    g.drawText (open ? "Hide" : "Override", header.getRight() - 58, header.getY() + 16, 58, 14, juce::Justification::centredRight);

    if (open)
    {
        g.setColour (palette.iconMuted);
        // Placed from the bottom edge, in the 24 pixels getContentHeight reserves below the rows.
        g.drawText ("Changing one of these affects this widget only.", header.getX(), getHeight() - 26, getWidth() - 14, 14,
                    juce::Justification::topLeft);
    }
}

void WidgetInspector::Body::mouseUp (const juce::MouseEvent& event)
{
    if (! inspector.inheritedHeader.contains (event.getPosition()))
        return;

    inspector.inheritedExpanded = ! inspector.inheritedExpanded;
    inspector.updateSummary();
    // Lays out at the current size first; the owner then hears of the new ideal height and may
    // resize the panel.
    inspector.resized();
    repaint();
    if (inspector.onHeightChanged)
        inspector.onHeightChanged();
}

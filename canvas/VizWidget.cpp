/*
 * Supplies the neutral defaults a kind may override and holds the settings the kinds share. The
 * setters compare the clamped value with the stored one, store it, call the matching hook and then
 * repaint, so a hook can already read the new value. Notes from a widget's own device go from
 * setMidiDevice through pollMidiInput to onNotes. The two repaintWhenChanged overloads share one
 * remembered signature and area, so a widget may switch between them.
 */
#include "canvas/VizWidget.h"
#include "canvas/kit/look/Fonts.h"
#include "engine/theory/KeyTable.h"
#include "engine/theory/NoteNaming.h"

void VizWidget::onNotes (const NoteSnapshot&) {}
void VizWidget::tick() {}
void VizWidget::applyColourMap (int) {}
int VizWidget::getKeyOverride() const { return -1; }
void VizWidget::saveAttributes (juce::XmlElement&) const {}
void VizWidget::loadAttributes (const juce::XmlElement&) {}
void VizWidget::removeInstanceAttributes (juce::XmlElement&) const {}
juce::String VizWidget::getAnchorUid() const { return {}; }
bool VizWidget::usesMidiDevice() const { return false; }
bool VizWidget::showsFontAndGlow() const { return true; }
bool VizWidget::hasNoteNameOption() const { return false; }
void VizWidget::namingChanged() {}
void VizWidget::fontChanged() {}

std::unique_ptr<SettingsEditorBase> VizWidget::createSettingsEditor (std::function<void()>)
{
    return {};
}

void VizWidget::setMidiDevice (const juce::String& identifier, const juce::String& name)
{
    if (identifier == midiDeviceId && name == midiDeviceName)
        return;

    midiDeviceId = identifier;
    midiDeviceName = name;
    midiInput.setWantedDevice (identifier, name);

    // one behind the counter, so that the next poll delivers the new device's notes at once
    lastMidiChange = midiInput.getChangeCount() - 1;
    repaint();
}

//==============================================================================
void VizWidget::setKeyIndex (int index)
{
    // Clamped before the comparison, so an out-of-range index counts as a repeat of the nearest
    // row: with row 0 in use, -3 becomes 0 and nothing is repainted.
    const auto clamped = juce::jlimit (0, (int) getKeyTable().size() - 1, index);
    if (clamped == keyIndex)
        return;

    keyIndex = clamped;
    namingChanged();
    repaint();
}

void VizWidget::setFontFamily (const juce::String& family)
{
    if (family == font)
        return;

    font = family;
    fontChanged();
    repaint();
}

void VizWidget::setGlow (int mode, float amount)
{
    // a layout's "nan" keeps the amount instead of spreading into every glow computation
    const auto newAmount = std::isnan (amount) ? glowAmount : juce::jlimit (0.0f, 2.0f, amount);
    // Out-of-range modes keep their meaning: -4 becomes -1 and follows the app, 7 becomes 1 and
    // switches the glow on.
    const auto newMode = juce::jlimit (-1, 1, mode);
    if (newMode == glowMode && juce::approximatelyEqual (newAmount, glowAmount))
        return;

    glowMode = newMode;
    glowAmount = newAmount;
    repaint();
}

void VizWidget::setNoteNames (int scheme)
{
    const auto clamped = juce::jlimit (-1, 2, scheme);
    if (clamped == noteNames)
        return;

    noteNames = clamped;
    namingChanged();
    repaint();
}

void VizWidget::refreshNaming()
{
    namingChanged();
    repaint();
}

void VizWidget::pollMidiInput()
{
    if (midiDeviceId.isEmpty())
        return;

    const auto changeCount = midiInput.getChangeCount();
    // Tested for inequality rather than order, so the one-behind value from setMidiDevice still
    // works at a count of 0, where it wraps to the largest uint32.
    if (changeCount == lastMidiChange)
        return;
    lastMidiChange = changeCount;

    juce::Array<int> sounding;
    for (int note = 0; note < 128; ++note)
        if (midiInput.getVelocity (note) != 0)
            sounding.add (note);

    // The snapshot holds the full set of sounding notes, not the change, so several changes
    // between two polls arrive as one; an empty set tells the widget that its notes have ended.
    onNotes (NoteSnapshot::fromNotes (std::move (sounding), {}));
}

void VizWidget::repaintWhenChanged (juce::uint64 signature)
{
    // The flag is needed because a first signature of 0 would equal the initial shownSignature and
    // never be painted.
    if (signatureShown && signature == shownSignature)
        return;

    shownSignature = signature;
    signatureShown = true;
    // The whole widget counts as moving here, so a later call with areas repaints everything once.
    shownMovingAreas = getLocalBounds();
    repaint();
}

void VizWidget::repaintWhenChanged (juce::uint64 signature, const juce::RectangleList<int>& movingAreas)
{
    if (signatureShown && signature == shownSignature)
        return;

    // The old areas are needed to erase what has moved away: a bar going from x 10 to x 30
    // repaints both places.
    auto changed = signatureShown ? shownMovingAreas : juce::RectangleList<int> (getLocalBounds());
    changed.add (movingAreas);
    shownSignature = signature;
    signatureShown = true;
    // Only the new areas are kept, not the union, or the repainted region would grow with every
    // change.
    shownMovingAreas = movingAreas;
    for (const auto& area : changed)
        repaint (area);
}

juce::Font VizWidget::getFont (float height, int weight) const
{
    return fontForFamily (font.isNotEmpty() ? font : getInterfaceFontFamily(), height, weight);
}

GlowSetting VizWidget::getEffectiveGlow() const
{
    return glowMode < 0 ? appGlowSetting() : GlowSetting { glowMode == 1, glowAmount };
}

int VizWidget::getEffectiveNoteNames() const
{
    return noteNames < 0 ? getNoteNamingScheme() : noteNames;
}

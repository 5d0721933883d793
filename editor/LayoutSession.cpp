/*
 * Buttons, prompts and menu results lead into a few editor methods that read or write a named
 * layout through the canvas and then update two shared values, activeLayoutName and
 * layoutModified. An empty name stands for a layout that has not been saved under a name. Named
 * files are written on an explicit save; the canvas's working layout is saved separately, at once
 * or when autosaveDeadline passes. createCanvas has to run before openStartupLayout and
 * setUpLayoutCommands, which use the canvas without a null check.
 */
#include "canvas/layout/LayoutLibrary.h"
#include "editor/Editor.h"
#include "engine/support/Log.h"

// The layout library's commands: the active layout and its unsaved changes, the "Save" button,
// the name prompts and the layouts menu. A command that writes or opens nothing says so in a
// toast and keeps the active layout and its changes as they were. Message thread.

namespace
{
// Layouts menu items; the listed layout i is firstLayoutItem + i.
constexpr int saveChangesItem = 1, saveAsItem = 2, renameItem = 3, duplicateItem = 4, defaultItem = 5,
              deleteItem = 6, newLayoutItem = 7, bringAllBackItem = 8, firstLayoutItem = 1000;

juce::String quoted (const juce::String& text)
{
    return "\"" + text + "\"";
}
} // namespace

void AudioPluginAudioProcessorEditor::setUpLayoutCommands()
{
    layoutButton.setStyle (3);
    layoutButton.setNoteFontLabel();
    layoutButton.setDropDownArrow();
    layoutButton.onClick = [this] { showLayoutsMenu(); };
    addAndMakeVisible (layoutButton);

    saveButton.setStyle (0);
    saveButton.setTooltip ("Save layout  (Ctrl-S)");
    saveButton.onClick = [this] { saveLayoutChanges(); };
    addChildComponent (saveButton);

    // Connected once the start-up layout is open: opening it is no change.
    canvas->onLayoutChanged = [this] { setLayoutModified (true); };
    // openStartupLayout sets activeLayoutName without touching the button, so the button gets its
    // first label here.
    updateLayoutButton();
}

//==============================================================================
void AudioPluginAudioProcessorEditor::setActiveLayoutName (const juce::String& name)
{
    JUCE_ASSERT_MESSAGE_THREAD
    activeLayoutName = name;
    // Stored for the next start, when openStartupLayout reads it back. An empty name is stored
    // too, which makes the layout unnamed then as well.
    writeActivePresetName (name);
    updateLayoutButton();
}

void AudioPluginAudioProcessorEditor::updateLayoutButton()
{
    const auto text = activeLayoutName.isEmpty() ? juce::String ("Layout") : activeLayoutName;
    if (layoutButton.getButtonText() != text.toUpperCase())
        layoutButton.setButtonText (text.toUpperCase());
    resized();      // which shows Save while there are changes
}

void AudioPluginAudioProcessorEditor::setLayoutModified (bool modified)
{
    // Edits call this again and again, and updateLayoutButton lays out the whole editor, so an
    // unchanged state must stop here.
    if (modified == layoutModified)
        return;

    layoutModified = modified;
    updateLayoutButton();
    repaint();
}

//==============================================================================
void AudioPluginAudioProcessorEditor::saveLayoutChanges()
{
    // An unnamed layout has no file to write to and has to get a name first.
    if (activeLayoutName.isNotEmpty())
        saveActiveLayout();
    else
        promptSaveLayoutAs ({});
}

void AudioPluginAudioProcessorEditor::saveActiveLayout()
{
    if (writeLayoutFile (activeLayoutName))
        setLayoutModified (false);
}

void AudioPluginAudioProcessorEditor::promptSaveLayoutAs (const juce::String& suggestedName)
{
    // The one prompt card serves several commands, so each sets both callbacks; one left from an
    // earlier prompt would otherwise answer this one.
    promptDialog.onSubmit = [this] (const juce::String& name) { saveLayoutAs (name); };
    promptDialog.onCancel = nullptr;
    promptDialog.showTextPrompt ("Save Layout As", "Name this layout", suggestedName.isEmpty() ? "My Layout" : suggestedName, "Save");
}

void AudioPluginAudioProcessorEditor::promptRenameLayout()
{
    if (activeLayoutName.isEmpty())
        return;

    // The name the prompt opened with, whatever is active when it is answered.
    promptDialog.onSubmit = [this, oldName = activeLayoutName] (const juce::String& name)
    {
        // An unchanged name writes nothing, so confirming the prompt as it stands does not save
        // pending changes by the way.
        if (name != oldName)
            saveLayoutAs (name);
    };
    promptDialog.onCancel = nullptr;
    promptDialog.showTextPrompt ("Rename Layout", "New name for this layout", activeLayoutName, "Rename");
}

// An existing layout of that name is replaced without asking; a rename leaves the old file.
void AudioPluginAudioProcessorEditor::saveLayoutAs (const juce::String& name)
{
    // An empty name ends here silently, before writeLayoutFile could report it. Other failures
    // have had their toast by the time this returns.
    if (name.isEmpty() || ! writeLayoutFile (name))
        return;

    setLayoutModified (false);
    setActiveLayoutName (name);
}

bool AudioPluginAudioProcessorEditor::writeLayoutFile (const juce::String& name)
{
    // The trimmed name serves for the check and the message; savePreset is given the name as
    // typed.
    const auto fileName = trimmedPresetFileName (name);
    if (fileName.isEmpty())
    {
        reportLayoutFailure ("Layout not saved: " + quoted (name) + " has no characters a file name can hold");
        return false;
    }
    if (! canvas->savePreset (name))
    {
        reportLayoutFailure ("Layout not saved: could not write " + quoted (fileName + ".xml"));
        return false;
    }
    return true;
}

void AudioPluginAudioProcessorEditor::reportLayoutFailure (const juce::String& text)
{
    logLine (text);
    recordOverlay.showToast (text, RecordOverlay::noticeMs);
}

//==============================================================================
void AudioPluginAudioProcessorEditor::startNewLayout()
{
    // The emptied canvas takes the default preset's look and is saved as the working layout, so
    // the next start does not bring the old one back. The modified mark is cleared after these
    // calls, so that a change reported through onLayoutChanged meanwhile does not leave it set.
    canvas->clear();
    canvas->applyPresetLook (readDefaultPresetName());
    canvas->repaint();
    canvas->saveWorkingLayout();

    setLayoutModified (false);
    setActiveLayoutName ({});
}

void AudioPluginAudioProcessorEditor::openListedLayout (const juce::String& name)
{
    // The file can vanish while the menu is open, which gets a message of its own. Both failures
    // return before the name and the modified mark are touched.
    if (! presetFile (name).existsAsFile())
    {
        reportLayoutFailure ("Layout not found: " + quoted (name));
        return;
    }
    if (! canvas->loadPreset (name))
    {
        reportLayoutFailure ("Layout not opened: " + quoted (name) + " could not be read");
        return;
    }

    setLayoutModified (false);
    setActiveLayoutName (name);
}

void AudioPluginAudioProcessorEditor::toggleDefaultLayout()
{
    if (activeLayoutName.isEmpty())
        return;

    // With "A" as the default, toggling while "A" is active stores an empty name; toggling while
    // "B" is active makes "B" the default instead, so there is one at most.
    writeDefaultPresetName (readDefaultPresetName() == activeLayoutName ? juce::String() : activeLayoutName);
    updateLayoutButton();
}

// Without asking. The working layout keeps the deleted layout until the next edit saves it.
void AudioPluginAudioProcessorEditor::deleteActiveLayout()
{
    if (activeLayoutName.isEmpty())
        return;

    deletePreset (activeLayoutName);
    canvas->resetToDefaultLayout();
    setLayoutModified (false);
    setActiveLayoutName ({});
}

//==============================================================================
void AudioPluginAudioProcessorEditor::showLayoutsMenu()
{
    // The menu and its callback get the same list, so an item number still means the same layout
    // if files come or go while the menu is open.
    const auto names = listPresetNames();
    createLayoutsMenu (names, readDefaultPresetName())
        .showMenuAsync (juce::PopupMenu::Options().withTargetComponent (&layoutButton), layoutsMenuCallback (names));
}

juce::PopupMenu AudioPluginAudioProcessorEditor::createLayoutsMenu (const juce::StringArray& names, const juce::String& defaultName)
{
    const auto hasActive = activeLayoutName.isNotEmpty();
    juce::PopupMenu menu;
    menu.addSectionHeader ("Your layouts");
    // Three layouts get the items 1000, 1001 and 1002, well clear of the command numbers. The tick
    // marks the active layout, the suffix the default one.
    for (int i = 0; i < names.size(); ++i)
        menu.addItem (firstLayoutItem + i, names[i] + (names[i] == defaultName ? "   (default)" : ""), true,
                      names[i] == activeLayoutName);

    menu.addSeparator();
    menu.addItem (newLayoutItem, "New layout");
    // Needs a name as well as changes: an unnamed layout is saved through "Save as new...".
    menu.addItem (saveChangesItem, "Save changes", layoutModified && hasActive);
    menu.addItem (saveAsItem, "Save as new...");
    menu.addItem (renameItem, "Rename...", hasActive);
    menu.addItem (duplicateItem, "Duplicate", hasActive);
    menu.addItem (defaultItem, hasActive && activeLayoutName == defaultName ? "Unset as default" : "Set as default", hasActive);
    menu.addSeparator();
    menu.addItem (deleteItem, "Delete layout", hasActive);
    menu.addSeparator();
    menu.addItem (bringAllBackItem, "Bring all back", canvas->anyPoppedOut());
    return menu;
}

std::function<void (int)> AudioPluginAudioProcessorEditor::layoutsMenuCallback (juce::StringArray listed)
{
    // The menu answers later, when the editor may be closed: the safe pointer is then null, and
    // the list is a copy that the callback owns.
    return [editor = SafePointer (this), listed] (int result)
    {
        if (editor != nullptr)
            editor->handleLayoutsMenuResult (result, listed);
    };
}

void AudioPluginAudioProcessorEditor::handleLayoutsMenuResult (int result, const juce::StringArray& listed)
{
    // With three layouts listed, 1002 gives index 2 and opens the third. An index past the list is
    // ignored.
    if (result >= firstLayoutItem)
    {
        if (const auto index = result - firstLayoutItem; index < listed.size())
            openListedLayout (listed[index]);
        return;
    }

    // A dismissed menu gives 0, which falls to the default case. The commands that need a name
    // check it again, since the active layout can have changed while the menu was open.
    switch (result)
    {
        case newLayoutItem:     startNewLayout(); break;
        case saveChangesItem:   if (activeLayoutName.isNotEmpty()) saveActiveLayout(); break;
        case saveAsItem:        promptSaveLayoutAs ({}); break;
        case renameItem:        promptRenameLayout(); break;
        case duplicateItem:     if (activeLayoutName.isNotEmpty()) promptSaveLayoutAs (activeLayoutName + " copy"); break;
        case defaultItem:       toggleDefaultLayout(); break;
        case deleteItem:        deleteActiveLayout(); break;
        case bringAllBackItem:  canvas->bringAllBack(); break;
        default:                break;
    }
}

void AudioPluginAudioProcessorEditor::saveLayoutWhenDue()
{
    // A deadline of 0 means that no save is pending.
    if (autosaveDeadline == 0 || clock.millisecondCounter() < autosaveDeadline)
        return;

    saveWorkingLayoutNow();
}

void AudioPluginAudioProcessorEditor::saveWorkingLayoutNow()
{
    // Cleared so that saveLayoutWhenDue does not write the same change again.
    autosaveDeadline = 0;
    canvas->saveWorkingLayout();
}

void AudioPluginAudioProcessorEditor::placeCanvas (juce::Rectangle<int> area)
{
    // Does nothing until createCanvas has run.
    if (canvas == nullptr)
        return;

    canvas->setBounds (area);
    // The layout records the size of the whole editor, not of the area the canvas gets.
    canvas->layoutWidth = getWidth();
    canvas->layoutHeight = getHeight();
}

void AudioPluginAudioProcessorEditor::commitLayoutChange()
{
    // Written at once, without the autosave delay; a deadline already set stays in force.
    if (canvas != nullptr)
        canvas->saveWorkingLayout();
    setLayoutModified (true);
}

void AudioPluginAudioProcessorEditor::createCanvas()
{
    // The canvas makes its widgets through this factory, by kind. The repaint callback checks the
    // pointer because it can be called while the canvas is still being constructed and the member
    // is not yet set.
    canvas = std::make_unique<WidgetCanvas> (
        [services = WidgetServices::of (audioProcessor, [this] { if (canvas != nullptr) canvas->repaint(); })]
        (const juce::String& kind) { return createWidget (kind, services); });
    addAndMakeVisible (*canvas);

    // Connected before a layout is opened, so that loading one can already reach the editor's
    // settings and window size.
    canvas->onRestoreWindowSize = [this] (int width, int height) { restoreLayoutWindowSize (width, height); };
    canvas->onWriteLayoutExtras = [this] (juce::XmlElement& root, bool includeInstrument) { writeLayoutSettings (root, includeInstrument); };
    canvas->onApplyLayoutSettings = [this] (const juce::XmlElement& root) { applyLayoutSettings (root); };
    canvas->onKeyChosen = [this] (int key) { setGlobalKey (key); };
}

void AudioPluginAudioProcessorEditor::openStartupLayout()
{
    // Seeded first, so that a default name that means a factory preset finds its file.
    seedFactoryPresets();
    if (! canvas->loadWorkingLayout())
    {
        const auto defaultName = readDefaultPresetName();
        // Reached when there is no working layout to load. The tests run left to right: loadPreset
        // is tried only for a default that is named and exists, and if it fails too, the built-in
        // layout is used.
        if (defaultName.isEmpty() || ! presetExists (defaultName) || ! canvas->loadPreset (defaultName))
            canvas->resetToDefaultLayout();
    }

    // Set directly, since setActiveLayoutName would write the same name back and lay out the
    // editor. A name whose file is gone is dropped, leaving the layout unnamed.
    if (const auto active = readActivePresetName(); active.isNotEmpty() && presetExists (active))
        activeLayoutName = active;
}

void AudioPluginAudioProcessorEditor::scheduleLayoutSave()
{
    // Each change moves the deadline, so a run of edits ends in one save: after changes at 1000
    // and 1300 ms, it is due layoutSaveDelayMs after 1300.
    autosaveDeadline = clock.millisecondCounter() + layoutSaveDelayMs;
}

void AudioPluginAudioProcessorEditor::markLayoutModified()
{
    scheduleLayoutSave();
    setLayoutModified (true);
}

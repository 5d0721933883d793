/*
 * Keeps what is on the canvas in two places: a working layout, written after a short delay or at
 * once, and a named layout file, written when a save is asked for. Edits set the modified flag;
 * saving, opening, starting or deleting a layout sets it back, except while the working layout
 * could not be written. Menu choices and prompt answers arrive later through callbacks and end in
 * the same methods. The delayed write happens only if saveLayoutWhenDue is called repeatedly.
 */
#include "editor/layout/LayoutSession.h"
#include "canvas/layout/LayoutLibrary.h"
#include "editor/bars/RecordOverlay.h"
#include "editor/dialogs/PromptDialog.h"
#include "editor/layout/LayoutNameCheck.h"
#include "editor/menus/WeakMenuCallback.h"
#include "engine/support/Log.h"
#include "widgets/WidgetFactory.h"

namespace
{
constexpr juce::uint32 layoutSaveDelayMs = 500;

// Layouts menu items; the listed layout i is firstLayoutItem + i.
constexpr int saveChangesItem = 1, saveAsItem = 2, renameItem = 3, duplicateItem = 4, defaultItem = 5,
              deleteItem = 6, newLayoutItem = 7, bringAllBackItem = 8, firstLayoutItem = 1000;

juce::String quoted (const juce::String& text)
{
    return "\"" + text + "\"";
}

/** "could not write "Stage.xml" (No space left on device)" */
juce::String couldNotWrite (const juce::String& fileName, const juce::Result& written)
{
    return "could not write " + quoted (fileName) + " (" + written.getErrorMessage() + ")";
}
} // namespace

LayoutSession::LayoutSession (AudioPluginAudioProcessor& processor, const EditorClock& clockToRead, juce::Component& editorToFill,
                              PromptDialog& prompt, RecordOverlay& overlay)
    : audioProcessor (processor), clock (clockToRead), editor (editorToFill), promptDialog (prompt), recordOverlay (overlay)
{
    // The repaint callback tests canvas because the pointer is still null while the WidgetCanvas
    // constructor runs.
    canvas = std::make_unique<WidgetCanvas> (
        [services = WidgetServices::of (audioProcessor, [this] { if (canvas != nullptr) canvas->repaint(); })]
        (const juce::String& kind) { return createWidget (kind, services); });
    editor.addAndMakeVisible (*canvas);
}

void LayoutSession::openStartupLayout()
{
    seedFactoryPresets();
    if (! canvas->loadWorkingLayout())
    {
        // With no working layout to load, the default layout is next, and the built-in one is the
        // last resort. A default name whose file is gone is passed over.
        const auto defaultName = readDefaultPresetName();
        if (defaultName.isEmpty() || ! presetExists (defaultName) || ! canvas->loadPreset (defaultName))
            canvas->resetToDefaultLayout();
    }

    // Assigned directly, since the name was just read and need not be written back. If its file is
    // gone the layout stays unnamed, and saveLayoutChanges will ask for a name.
    if (const auto active = readActivePresetName(); active.isNotEmpty() && presetExists (active))
        activeLayoutName = active;

    // Connected once the layout is open: opening it is no change, and a failure to write the
    // layout it opened loses nothing of the user's.
    canvas->onLayoutChanged = [this] { setLayoutModified (true); };
    canvas->onWorkingLayoutWritten = [this] (const juce::Result& written) { workingLayoutWritten (written); };
    stateChanged();
}

void LayoutSession::placeCanvas (juce::Rectangle<int> area)
{
    canvas->setBounds (area);
    canvas->layoutWidth = editor.getWidth();
    canvas->layoutHeight = editor.getHeight();
}

//==============================================================================
void LayoutSession::scheduleLayoutSave()
{
    // Each call moves the deadline on, so a run of changes is written once: changes at 1000 and
    // 1300 ms set it to 1500 and then 1800, and the first check from 1800 on writes both.
    autosaveDeadline = clock.millisecondCounter() + layoutSaveDelayMs;
}

void LayoutSession::markLayoutModified()
{
    scheduleLayoutSave();
    setLayoutModified (true);
}

void LayoutSession::commitLayoutChange()
{
    // Writes without the delay. A deadline already set stays, so a pending delayed save still runs
    // later.
    if (canvas != nullptr)
        canvas->saveWorkingLayout();
    setLayoutModified (true);
}

void LayoutSession::saveLayoutWhenDue()
{
    // Zero means that no save is pending.
    if (autosaveDeadline == 0 || clock.millisecondCounter() < autosaveDeadline)
        return;

    saveWorkingLayoutNow();
}

void LayoutSession::saveWorkingLayoutNow()
{
    // Cleared before the write, so a failed write is not tried again at every check; it waits for
    // the next change or save.
    autosaveDeadline = 0;
    canvas->saveWorkingLayout();
}

void LayoutSession::workingLayoutWritten (const juce::Result& written)
{
    if (written.wasOk())
    {
        // The exchange returns the earlier state, so only the first success after a failure is
        // logged, not every write.
        if (std::exchange (workingLayoutUnwritten, false))
            logLine ("Layout: layout.xml written again");
        return;
    }

    // The changes stay on the canvas, and the next change or save writes them all.
    setLayoutModified (true);
    // Only the first of a run of failures is shown: fail, fail, success, fail gives two toasts,
    // not three.
    if (std::exchange (workingLayoutUnwritten, true))
        return;
    const auto text = "Layout changes not saved: " + couldNotWrite ("layout.xml", written);
    logLine (text + " -- they stay on the canvas until a write works");
    recordOverlay.showToast (text, RecordOverlay::noticeMs);
}

//==============================================================================
void LayoutSession::setActiveLayoutName (const juce::String& name)
{
    JUCE_ASSERT_MESSAGE_THREAD
    activeLayoutName = layoutName (name);
    // Stored for the next start, where openStartupLayout reads it back. An empty name stands for a
    // layout without a file of its own.
    writeActivePresetName (activeLayoutName);
    stateChanged();
}

void LayoutSession::stateChanged()
{
    if (onStateChanged)
        onStateChanged();
}

void LayoutSession::setLayoutModified (bool modified)
{
    // Without this return every edit of an already modified layout would notify and repaint the
    // editor again.
    if (modified == layoutModified)
        return;

    // Set before the notification, so that a listener reading the flag sees the new value.
    layoutModified = modified;
    stateChanged();
    editor.repaint();
}

//==============================================================================
void LayoutSession::saveLayoutChanges()
{
    if (activeLayoutName.isNotEmpty())
        saveActiveLayout();
    else
        promptSaveLayoutAs ({});
}

void LayoutSession::saveActiveLayout()
{
    // A failed write leaves the flag alone. After a good one it still stays set while the working
    // layout is unwritten.
    if (writeLayoutFile (activeLayoutName))
        setLayoutModified (workingLayoutUnwritten);
}

void LayoutSession::promptSaveLayoutAs (const juce::String& suggestedName)
{
    promptDialog.onSubmit = [this] (const juce::String& name) { saveLayoutAs (name); };
    // The dialog is shared between prompts, so each one sets all three callbacks; a cancel handler
    // left from another prompt would otherwise run here.
    promptDialog.onCancel = nullptr;
    promptDialog.onCheck = whyLayoutNameIsRefused;
    promptDialog.showTextPrompt ("Save Layout As", "Name this layout", suggestedName.isEmpty() ? "My Layout" : suggestedName, "Save");
}

void LayoutSession::promptRenameLayout()
{
    if (activeLayoutName.isEmpty())
        return;

    // The name the prompt opened with, whatever is active when it is answered.
    promptDialog.onSubmit = [this, oldName = activeLayoutName] (const juce::String& name)
    {
        if (layoutName (name) != oldName)
            saveLayoutAs (name);
    };
    promptDialog.onCancel = nullptr;
    promptDialog.onCheck = [oldName = activeLayoutName] (const juce::String& name)
    {
        // The old name passes unchecked, because answering with it writes nothing.
        return layoutName (name) == oldName ? juce::String() : whyLayoutNameIsRefused (name);
    };
    promptDialog.showTextPrompt ("Rename Layout", "New name for this layout", activeLayoutName, "Rename");
}

// An existing layout of that name is replaced without asking; a rename leaves the old file.
void LayoutSession::saveLayoutAs (const juce::String& name)
{
    // On failure the active name stays, so later saves still go to the layout that was active
    // before.
    if (! writeLayoutFile (name))
        return;

    setLayoutModified (workingLayoutUnwritten);
    setActiveLayoutName (name);
}

bool LayoutSession::writeLayoutFile (const juce::String& name)
{
    // A save also writes the changes that the working layout could not take.
    if (workingLayoutUnwritten)
        saveWorkingLayoutNow();

    // Tested here as well as in the prompt, because saveActiveLayout gets here without the
    // prompt's check.
    const auto fileName = presetFileName (name);
    if (fileName.isEmpty())
    {
        reportLayoutFailure ("Layout not saved: " + quoted (name) + " has no characters a file name can hold");
        return false;
    }
    if (const auto written = canvas->savePreset (name); written.failed())
    {
        reportLayoutFailure ("Layout not saved: " + couldNotWrite (fileName + ".xml", written));
        return false;
    }
    return true;
}

void LayoutSession::reportLayoutFailure (const juce::String& text)
{
    logLine (text);
    recordOverlay.showToast (text, RecordOverlay::noticeMs);
}

//==============================================================================
void LayoutSession::startNewLayout()
{
    canvas->clear();
    canvas->applyPresetLook (readDefaultPresetName());
    canvas->repaint();
    canvas->saveWorkingLayout();

    // Set after the canvas work, so that a change reported during it does not leave the new layout
    // marked as modified.
    setLayoutModified (workingLayoutUnwritten);
    setActiveLayoutName ({});
}

void LayoutSession::openListedLayout (const juce::String& name)
{
    // The file can vanish while the menu is open, and that gets its own message, apart from a file
    // that cannot be read.
    if (! presetFile (name).existsAsFile())
    {
        reportLayoutFailure ("Layout not found: " + quoted (name));
        return;
    }
    // A failed load returns before the flag and the active name are touched.
    if (! canvas->loadPreset (name))
    {
        reportLayoutFailure ("Layout not opened: " + quoted (name) + " could not be read");
        return;
    }

    setLayoutModified (workingLayoutUnwritten);
    setActiveLayoutName (name);
}

void LayoutSession::toggleDefaultLayout()
{
    if (activeLayoutName.isEmpty())
        return;

    // Choosing the layout that is already the default writes an empty name, which leaves no
    // default.
    writeDefaultPresetName (isSamePreset (readDefaultPresetName(), activeLayoutName) ? juce::String() : activeLayoutName);
    stateChanged();
}

// Without asking. The working layout keeps the deleted layout until the next edit saves it.
void LayoutSession::deleteActiveLayout()
{
    if (activeLayoutName.isEmpty())
        return;

    // The file goes first, while activeLayoutName still names it; the name is emptied last, which
    // also clears the one stored for the next start.
    deletePreset (activeLayoutName);
    canvas->resetToDefaultLayout();
    setLayoutModified (workingLayoutUnwritten);
    setActiveLayoutName ({});
}

//==============================================================================
void LayoutSession::showLayoutsMenu (juce::Component& target)
{
    // The same list builds the menu and reads its answer, so an item number still means the same
    // layout if the folder changes meanwhile.
    const auto names = listPresetNames();
    createLayoutsMenu (names, readDefaultPresetName())
        .showMenuAsync (juce::PopupMenu::Options().withTargetComponent (&target), layoutsMenuCallback (names));
}

juce::PopupMenu LayoutSession::createLayoutsMenu (const juce::StringArray& names, const juce::String& defaultName)
{
    const auto hasActive = activeLayoutName.isNotEmpty();
    // Entries are matched by their files, found with the folder read once: the active layout's
    // entry shows the name it was opened or saved under, each other one the name its file holds.
    const PresetListing listing;
    const auto activeFile = listing.fileOf (activeLayoutName), defaultFile = listing.fileOf (defaultName);
    juce::PopupMenu menu;
    menu.addSectionHeader ("Your layouts");
    for (int i = 0; i < names.size(); ++i)
    {
        const auto listedFile = listing.fileOf (names[i]);
        const auto active = listedFile == activeFile;
        // The first flag enables the item, the second ticks the active layout.
        menu.addItem (firstLayoutItem + i, (active ? activeLayoutName : names[i]) + (listedFile == defaultFile ? "   (default)" : ""),
                      true, active);
    }

    menu.addSeparator();
    menu.addItem (newLayoutItem, "New layout");
    // Greyed out for an unnamed layout, which has no file to save to; "Save as new..." serves
    // there.
    menu.addItem (saveChangesItem, "Save changes", layoutModified && hasActive);
    menu.addItem (saveAsItem, "Save as new...");
    menu.addItem (renameItem, "Rename...", hasActive);
    menu.addItem (duplicateItem, "Duplicate", hasActive);
    menu.addItem (defaultItem, isSamePreset (activeLayoutName, defaultName) ? "Unset as default" : "Set as default", hasActive);
    menu.addSeparator();
    menu.addItem (deleteItem, "Delete layout", hasActive);
    menu.addSeparator();
    menu.addItem (bringAllBackItem, "Bring all back", canvas->anyPoppedOut());
    return menu;
}

std::function<void (int)> LayoutSession::layoutsMenuCallback (juce::StringArray listed)
{
    // The list is copied into the callback, because the menu answers after showLayoutsMenu has
    // returned.
    return weakMenuCallback (*this, [listed] (auto& session, int result) { session.handleLayoutsMenuResult (result, listed); });
}

void LayoutSession::handleLayoutsMenuResult (int result, const juce::StringArray& listed)
{
    if (result >= firstLayoutItem)
    {
        // Item 1002 opens listed[2]; a number past the end of the list does nothing.
        if (const auto index = result - firstLayoutItem; index < listed.size())
            openListedLayout (listed[index]);
        return;
    }

    switch (result)
    {
        case newLayoutItem:     startNewLayout(); break;
        // The name is tested again, since it can have changed after the menu was built.
        case saveChangesItem:   if (activeLayoutName.isNotEmpty()) saveActiveLayout(); break;
        case saveAsItem:        promptSaveLayoutAs ({}); break;
        case renameItem:        promptRenameLayout(); break;
        // For a layout named Stage the prompt suggests "Stage copy"; once saved, the copy becomes
        // the active layout.
        case duplicateItem:     if (activeLayoutName.isNotEmpty()) promptSaveLayoutAs (activeLayoutName + " copy"); break;
        case defaultItem:       toggleDefaultLayout(); break;
        case deleteItem:        deleteActiveLayout(); break;
        case bringAllBackItem:  canvas->bringAllBack(); break;
        // A menu dismissed without a choice returns 0 and ends here.
        default:                break;
    }
}

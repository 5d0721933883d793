#include "tests/AwaitMessages.h"
#include "tests/SavePicture.h"
#include "tests/editor/EditorHarness.h"

#include <gtest/gtest.h>

// A layout named in a script the embedded fonts lack, as the user sees it on the LAYOUT button, in
// the layouts menu and in the name prompt: drawn with an installed font (DejaVu Sans for Hebrew and
// Arabic, VL Gothic for Japanese, as scripts/setup installs them), not as the boxes that as many
// characters no font holds are drawn as; and in the order and the forms a reader reads it in.

namespace
{
struct Name
{
    const char* label;
    juce::String text;
};

juce::String unheld (int count)
{
    juce::String boxes;
    for (int i = 0; i < count; ++i)
        boxes += juce::String::charToString ((juce::juce_wchar) (0xF0001 + i % 4));
    return boxes;
}

const Name namesInEveryScript[] = {
    { "hebrew", juce::String::fromUTF8 ("\xd7\xa9\xd7\x9c\xd7\x95\xd7\x9d") },
    { "arabic", juce::String::fromUTF8 ("\xd8\xb3\xd9\x84\xd8\xa7\xd9\x85") },
    { "japanese", juce::String::fromUTF8 ("\xe5\x90\x8d\xe5\x89\x8d\xe3\x81\xae\xe3\x83\xac\xe3\x82\xa4\xe3\x82\xa2\xe3\x82\xa6\xe3\x83\x88") },
};

/** The parts of the editor that show a layout's name, each as a picture. */
struct Seen
{
    juce::Image button, menu, prompt;
};

juce::Component* openMenuWindow()
{
    auto& desktop = juce::Desktop::getInstance();
    for (int i = 0; i < desktop.getNumComponents(); ++i)
        if (auto* window = desktop.getComponent (i); juce::String (typeid (*window).name()).contains ("MenuWindow"))
            return window;
    return nullptr;
}

/** The name on the LAYOUT button, in the layouts menu and in the name prompt, in the theme: as the
    library gives it, saved into the library (as the canvas fills it first) and listed, then made
    the active layout; or, as given, shown by the button and listed in the menu as it is, as a
    reader's reference drawn with direction controls, which the library takes out of a name. */
Seen seenWithLayoutNamed (const juce::String& name, int mode, const std::function<void (WidgetCanvas&)>& fillLibrary = {}, bool asGiven = false)
{
    ThemedEditor themed (mode);
    auto& editor = themed.editor;
    editor.stopTimer();
    editor.refreshLook();    // the menu's window takes the shared look, which outlives the last editor's theme
    editor.setSize (1100, 740);
    if (fillLibrary)
        fillLibrary (*editor.getCanvas());
    juce::StringArray listed { name };
    if (! asGiven)
    {
        EXPECT_TRUE (editor.getCanvas()->savePreset (name));
        listed = listPresetNames();
    }

    Seen seen;
    auto& button = editor.topBar.layoutButton;
    // Listed while no layout is active, as the reference cannot be.
    editor.layouts.createLayoutsMenu (listed, readDefaultPresetName())
        .showMenuAsync (juce::PopupMenu::Options().withTargetComponent (&button));
    juce::Component* menu = nullptr;
    EXPECT_TRUE (testsupport::await ([&] { return (menu = openMenuWindow()) != nullptr; }));
    if (menu != nullptr)
        seen.menu = canvastest::paintComponent (*menu, theme().popupBackground);
    juce::PopupMenu::dismissAllActiveMenus();
    testsupport::await ([] { return openMenuWindow() == nullptr; });

    if (asGiven)
        editor.topBar.showLayoutState (name, false);
    else
        editor.layouts.setActiveLayoutName (name);
    seen.button = canvastest::paintComponent (editor).getClippedImage (editor.getLocalArea (&button, button.getLocalBounds()));

    auto& prompt = editor.overlays.promptDialog;
    editor.layouts.promptSaveLayoutAs ({});
    prompt.textField.setText (name, false);
    seen.prompt = canvastest::paintComponent (editor).getClippedImage (editor.getLocalArea (&prompt.textField, prompt.textField.getLocalBounds()));

    presetsFolder().deleteRecursively();
    return seen;
}

/** The pictures of each name beside those of its boxes, a row each. */
juce::Image sheetOf (const std::vector<std::pair<Seen, Seen>>& rows)
{
    int width = 0, height = 0;
    const auto rowWidth = [] (const Seen& s) { return s.button.getWidth() + s.menu.getWidth() + s.prompt.getWidth() + 24; };
    const auto rowHeight = [] (const Seen& s) { return juce::jmax (s.button.getHeight(), s.menu.getHeight(), s.prompt.getHeight()) + 8; };
    for (const auto& [name, boxes] : rows)
    {
        width = juce::jmax (width, rowWidth (name) + rowWidth (boxes));
        height += rowHeight (name);
    }

    auto sheet = canvastest::blankImage (width, height, theme().windowBackground);
    juce::Graphics g (sheet);
    int y = 0;
    for (const auto& [name, boxes] : rows)
    {
        int x = 0;
        for (const auto* seen : { &name, &boxes })
            for (const auto* image : { &seen->button, &seen->menu, &seen->prompt })
            {
                g.drawImageAt (*image, x, y);
                x += image->getWidth() + 8;
            }
        y += rowHeight (name);
    }
    return sheet;
}
} // namespace

TEST (LayoutNamesInEveryScript, TheButtonMenuAndPromptDrawTheNameNotBoxes)
{
    startFromScratch();
    for (const auto mode : { 0, 1 })
    {
        std::vector<std::pair<Seen, Seen>> rows;
        for (const auto& name : namesInEveryScript)
        {
            SCOPED_TRACE (juce::String (name.label) + " " + (mode == 0 ? "dark" : "light"));
            auto seen = seenWithLayoutNamed (name.text, mode);
            auto boxes = seenWithLayoutNamed (unheld (name.text.length()), mode);
            ASSERT_TRUE (seen.menu.isValid() && boxes.menu.isValid());
            EXPECT_FALSE (canvastest::samePicture (seen.button, boxes.button)) << "the LAYOUT button draws boxes";
            EXPECT_FALSE (canvastest::samePicture (seen.menu, boxes.menu)) << "the layouts menu draws boxes";
            EXPECT_FALSE (canvastest::samePicture (seen.prompt, boxes.prompt)) << "the name prompt draws boxes";
            rows.emplace_back (std::move (seen), std::move (boxes));
        }
        EXPECT_TRUE (testsupport::savePicture (sheetOf (rows), juce::String ("layout-names-in-every-script-") + (mode == 0 ? "dark" : "light") + ".png"));
    }
    canvastest::resetLook();
}

namespace
{
/** The characters laid out from the left in the order given, whatever their direction. */
juce::String leftToRightAsGiven (std::initializer_list<juce::juce_wchar> characters)
{
    return canvastest::textOf ({ 0x202d }) + canvastest::textOf (characters) + canvastest::textOf ({ 0x202c });
}

/** A name and the same name as a reader sees it: its characters, or those of its presentation
    forms, from the left in the order they are seen, or its letters precomposed with their marks.
    The LAYOUT button shows both in capitals, a precomposed letter's capital precomposed. */
struct AsRead
{
    Name name;
    juce::String seen;
};

const AsRead asRead[] = {
    { { "hebrew", canvastest::textOf ({ 0x5e9, 0x5dc, 0x5d5, 0x5dd }) }, leftToRightAsGiven ({ 0x5dd, 0x5d5, 0x5dc, 0x5e9 }) },
    { { "arabic", canvastest::textOf ({ 0x633, 0x644, 0x627, 0x645 }) }, leftToRightAsGiven ({ 0xfee1, 0xfefc, 0xfeb3 }) },
    { { "an acute after its letter", canvastest::textOf ({ 'C', 'a', 'f', 'e', 0x301 }) }, canvastest::textOf ({ 'C', 'a', 'f', 0xe9 }) },
    { { "a diaeresis after its letter", canvastest::textOf ({ 'N', 'o', 'e', 0x308, 'l' }) }, canvastest::textOf ({ 'N', 'o', 0xeb, 'l' }) },
};
} // namespace

TEST (LayoutNamesInEveryScript, TheButtonMenuAndPromptShowANameAsAReaderReadsIt)
{
    startFromScratch();
    for (const auto mode : { 0, 1 })
    {
        std::vector<std::pair<Seen, Seen>> rows;
        for (const auto& row : asRead)
        {
            SCOPED_TRACE (juce::String (row.name.label) + " " + (mode == 0 ? "dark" : "light"));
            auto seen = seenWithLayoutNamed (row.name.text, mode);
            auto read = seenWithLayoutNamed (row.seen, mode, {}, true);
            ASSERT_TRUE (seen.menu.isValid() && read.menu.isValid());
            EXPECT_TRUE (canvastest::samePicture (seen.button, read.button)) << "the LAYOUT button";
            EXPECT_TRUE (canvastest::samePicture (seen.menu, read.menu)) << "the layouts menu";
            EXPECT_TRUE (canvastest::samePicture (seen.prompt, read.prompt)) << "the name prompt";
            rows.emplace_back (std::move (seen), std::move (read));
        }
        EXPECT_TRUE (testsupport::savePicture (sheetOf (rows), juce::String ("layout-names-as-read-") + (mode == 0 ? "dark" : "light") + ".png"));
    }
    canvastest::resetLook();
}

TEST (LayoutNamesInEveryScript, ANameTypedWithItsLetterAndMarkApartIsTheSameOneRowInTheMenu)
{
    const auto composed = canvastest::textOf ({ 'C', 'a', 'f', 0xe9 }), decomposed = canvastest::textOf ({ 'C', 'a', 'f', 'e', 0x301 });
    const auto savedApart = [&decomposed] (WidgetCanvas& canvas) { EXPECT_TRUE (canvas.savePreset (decomposed)); };
    // as the build before wrote it: the file named by the name as typed, and holding it
    const auto savedApartBefore = [&decomposed] (WidgetCanvas&)
    {
        writeTextFile (juce::File (presetsFolder().getFullPathName() + "/" + decomposed + ".xml"),
                       "<SonolumeLayout layoutName=\"" + decomposed + "\"/>");
    };
    startFromScratch();
    for (const auto mode : { 0, 1 })
    {
        SCOPED_TRACE (mode == 0 ? "dark" : "light");
        auto once = seenWithLayoutNamed (composed, mode);
        auto alsoApart = seenWithLayoutNamed (composed, mode, savedApart);
        auto apartBefore = seenWithLayoutNamed (composed, mode, savedApartBefore);
        ASSERT_TRUE (once.menu.isValid() && alsoApart.menu.isValid() && apartBefore.menu.isValid());
        EXPECT_TRUE (canvastest::samePicture (once.menu, alsoApart.menu)) << "saved again with its mark apart";
        EXPECT_TRUE (canvastest::samePicture (once.menu, apartBefore.menu)) << "saved by the build before with its mark apart";
        std::vector<std::pair<Seen, Seen>> rows;
        rows.emplace_back (std::move (once), std::move (alsoApart));
        rows.emplace_back (seenWithLayoutNamed (composed, mode), std::move (apartBefore));
        EXPECT_TRUE (testsupport::savePicture (sheetOf (rows), juce::String ("layout-name-composed-") + (mode == 0 ? "dark" : "light") + ".png"));
    }
    canvastest::resetLook();
}

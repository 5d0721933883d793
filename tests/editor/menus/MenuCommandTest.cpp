/*
 * Checks, table by table, the three functions that turn a menu's result id into an action and an
 * index. They work from the id and a few facts about what was listed, so no editor or menu is
 * built. Each menu has its own numbering: 100 is the first plug-in in the sound-source menu but
 * nothing in the main menu, where plug-ins start at 10000. An id that is unknown or beyond its
 * list must give the default command, so that a stale result does nothing.
 */
#include "editor/menus/MenuCommand.h"

#include <gtest/gtest.h>

// The result ids of the top bar's menus, decoded one row at a time.

namespace
{
using Action = MenuCommand::Action;

// Rows that give only an action leave the index at its default, and the comparison covers both, so
// a stray index fails too.
struct Row
{
    int id;
    MenuCommand expected;
};

constexpr MenuCommand nothing {};
} // namespace

// Found by GoogleTest next to the type, so that a failing row names the command.
static void PrintTo (const MenuCommand& command, std::ostream* out)
{
    *out << "action " << (int) command.action << " index " << command.index;
}

TEST (MenuCommand, DecodesTheMainMenuIds)
{
    // The standalone program with three MIDI inputs listed and 150 plug-ins.
    const MainMenuContext standalone { true, 3, 150 };
    // Inputs sit at 200 + i, outputs at 300 + i and plug-ins at 10000 + i. Three inputs make 202
    // the last valid one, and 150 plug-ins make it 10149. The context holds no count of outputs,
    // so the whole range up to 399 decodes, the last as index 99.
    const Row rows[] = {
        { 0, nothing },
        { -1, nothing },
        { 1, { Action::toggleFullScreen } },
        { 2, { Action::showSettings } },
        { 3, { Action::followDefaultOutput } },
        { 4, { Action::resetStuckNotes } },
        { 5, nothing },
        { 20, { Action::choosePluginMode, 0 } },
        { 21, { Action::choosePluginMode, 1 } },
        { 30, { Action::openPluginEditor } },
        { 31, { Action::startFastScan } },
        { 32, { Action::startThoroughScan } },
        { 100, nothing },       // no plug-in entry sits at 100 + i any more
        { 120, nothing },
        { 200, { Action::toggleMidiInput, 0 } },
        { 202, { Action::toggleMidiInput, 2 } },
        { 203, nothing },       // beyond the three listed inputs
        { 220, nothing },       // never plug-in 120
        { 300, { Action::pinOutput, 0 } },
        { 357, { Action::pinOutput, 57 } },
        { 399, { Action::pinOutput, 99 } },
        { 400, { Action::importMidiFile } },
        { 401, { Action::togglePlaying } },
        { 402, { Action::stopPlaying } },
        { 403, { Action::toggleLoop } },
        { 404, nothing },       // the MIDI file menu's own
        { 405, nothing },
        { 406, { Action::ejectMidiFile } },
        { 407, nothing },
        { 9999, nothing },
        { 10000, { Action::loadPlugin, 0 } },
        { 10120, { Action::loadPlugin, 120 } },
        { 10149, { Action::loadPlugin, 149 } },
        { 10150, nothing },
    };
    // All rows share this one expectation, so the id in the message is what tells a failing row.
    for (const auto& row : rows)
        EXPECT_EQ (decodeMainMenuResult (row.id, standalone), row.expected) << "id " << row.id;
}

TEST (MenuCommand, TheMainMenuKeepsEachHundredApartAndNeedsADeviceManagerForDevices)
{
    struct Case { const char* name; int id; MainMenuContext context; MenuCommand expected; };
    // The context gives, in order, whether there is a device manager, the inputs listed and the
    // plug-ins listed. Id 299 is the last input, 200 + 99, and 300 is already the first output. Id
    // 10300 is plug-in 300, which needs 301 listed. Id 202 lies within three inputs and is still
    // refused when the first field is false.
    const Case cases[] = {
        { "the hundredth input", 299, { true, 100, 0 }, { Action::toggleMidiInput, 99 } },
        { "input 20 of 21", 220, { true, 21, 300 }, { Action::toggleMidiInput, 20 } },
        { "plug-in 120 of 300 is no input", 10120, { true, 200, 300 }, { Action::loadPlugin, 120 } },
        { "plug-in 300 is no import", 10300, { true, 0, 301 }, { Action::loadPlugin, 300 } },
        { "no input without a device manager", 202, { false, 3, 0 }, nothing },
        { "no output without a device manager", 300, { false, 3, 0 }, nothing },
        { "the default needs no device manager", 3, { false, 0, 0 }, { Action::followDefaultOutput } },
        { "no plug-ins listed", 10000, { true, 3, 0 }, nothing },
    };
    for (const auto& c : cases)
        EXPECT_EQ (decodeMainMenuResult (c.id, c.context), c.expected) << c.name;
}

TEST (MenuCommand, DecodesTheSoundSourceMenuIds)
{
    // Plug-ins start at 100 here. With five listed, 104 gives index 4, the last, and 105 is
    // refused.
    const Row rows[] = {
        { 0, nothing },
        { -1, nothing },
        { 1, nothing },         // "No plugins found"
        { 2, { Action::openPluginEditor } },
        { 3, { Action::startFastScan } },
        { 4, { Action::startThoroughScan } },
        { 10, { Action::choosePluginMode, 0 } },
        { 11, { Action::choosePluginMode, 1 } },
        { 20, nothing },
        { 99, nothing },
        { 100, { Action::loadPlugin, 0 } },
        { 104, { Action::loadPlugin, 4 } },
        { 105, nothing },       // the list shrank to five while the menu was open
        { 10000, nothing },
    };
    for (const auto& row : rows)
        EXPECT_EQ (decodeSourceMenuResult (row.id, 5), row.expected) << "id " << row.id;
    // With an empty list even the first plug-in id means nothing.
    EXPECT_EQ (decodeSourceMenuResult (100, 0), nothing);
}

TEST (MenuCommand, DecodesTheMidiFileMenuIds)
{
    // This menu holds no list of varying length, so the id alone decides: 400 to 406 each act, and
    // their neighbours 399 and 407 do not.
    const Row rows[] = {
        { 0, nothing },
        { 1, nothing },
        { 399, nothing },
        { 400, { Action::importMidiFile } },
        { 401, { Action::togglePlaying } },
        { 402, { Action::stopPlaying } },
        { 403, { Action::toggleLoop } },
        { 404, { Action::toggleDrumMute } },
        { 405, { Action::revealMidiFile } },
        { 406, { Action::ejectMidiFile } },
        { 407, nothing },
    };
    for (const auto& row : rows)
        EXPECT_EQ (decodeMidiPlayerMenuResult (row.id), row.expected) << "id " << row.id;
}

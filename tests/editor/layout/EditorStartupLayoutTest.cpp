/*
 * These tests put files into an emptied data folder, start an editor on them, and compare what
 * opened with the settings, files and log lines left behind. The order of steps matters because
 * the layout is chosen while the editor is being constructed: presets, default name, active name
 * and layout.xml must all be in place before the harness exists. An editor that opens a default
 * layout also writes it as layout.xml, so a second editor in the same test finds that file and
 * opens it instead.
 */
#include "canvas/layout/LayoutLibrary.h"
#include "canvas/layout/LayoutText.h"
#include "engine/support/Log.h"
#include "tests/editor/EditorHarness.h"
#include "tests/processor/MakeProcessor.h"

#include <gtest/gtest.h>

// What a new editor opens: the working layout, else the default library layout, else the built-in
// arrangement; and what it does with a working layout that it cannot read.

namespace
{
using Wrapper = juce::AudioProcessor::WrapperType;

class EditorStartup : public ::testing::Test
{
protected:
    // Leaves the editor to each test, since one built here would have read the folder before the
    // test could fill it.
    EditorStartup()
    {
        ensureLogging();
        getDataFolder().getChildFile ("presets").deleteRecursively();
        // The pattern takes both layout.xml and the layout.unreadable.xml copy that a bad file
        // leaves, so neither carries over from an earlier test.
        for (const auto& file : getDataFolder().findChildFiles (juce::File::findFiles, false, "layout*"))
            file.deleteFile();
        // The seed marker has to go as well: while it exists an editor does not fill the library,
        // and the first-start test would find no presets.
        for (const auto& file : { activePresetPath(), defaultPresetPath(), factorySeedMarkerPath() })
            file.deleteFile();
    }

    // Keeps the order of getFrames() and any duplicates, so comparing with a list checks order and
    // count as well as the kinds.
    static juce::StringArray kinds (const WidgetCanvas& canvas)
    {
        juce::StringArray found;
        for (const auto* frame : canvas.getFrames())
            found.add (frame->kind);
        return found;
    }

    static const juce::StringArray builtIn, wideLayout;
};

const juce::StringArray EditorStartup::builtIn { "keyBadge", "chordName", "circleOfFifths", "chromaticStrip", "notePills", "keyboard" };
const juce::StringArray EditorStartup::wideLayout { "chordName", "circleOfFifths", "keyboard", "musicStaff" };
} // namespace

TEST_F (EditorStartup, AFirstStartSeedsTheLibraryAndOpensTheWideLayout)
{
    // Created before the harness because the line checked below is logged while the editor is
    // constructed.
    const LogWatcher log;
    EditorHarness h (Wrapper::wrapperType_Standalone);
    const auto& canvas = *h.editor->getCanvas();

    EXPECT_EQ (listPresetNames(), juce::StringArray ({ "Meter Layout", "Mobile Layout", "Teaching Layout", "Wide Layout" }));
    EXPECT_EQ (readDefaultPresetName(), "Wide Layout");
    EXPECT_EQ (factorySeedMarkerPath().loadFileAsString(), "1");

    EXPECT_EQ (kinds (canvas), wideLayout);
    EXPECT_EQ (canvas.getCols(), 12);
    EXPECT_EQ (canvas.getRows(), 8);
    EXPECT_EQ (h.editor->getBounds(), juce::Rectangle<int> (0, 0, 1265, 821));
    EXPECT_EQ (h.editor->layouts.getActiveLayoutName(), "") << "opening the default does not make it active";
    EXPECT_FALSE (h.editor->layouts.isLayoutModified());
    // every factory widget follows the app's glow
    for (const auto* frame : canvas.getFrames())
        EXPECT_EQ (frame->getWidget()->getGlowMode(), -1);
    // The 4 matches the four widgets of wideLayout: their old values agree, so each ends with -1,
    // which means following the app.
    EXPECT_TRUE (log.newText().contains ("Glow: layout has no glowMode; 4 legacy value(s) uniform (1) -> inherit the app setting"));

    // and it is the working layout now
    EXPECT_EQ (widgetLayoutPath().loadFileAsString(), layoutText (*canvas.toXml (true)));
}

TEST_F (EditorStartup, TheDefaultLayoutBringsItsInstrumentAndLook)
{
    // Seeding comes before the default name is written, so the editor starts with a filled library
    // and with Meter Layout as the default it finds.
    seedFactoryPresets();
    writeDefaultPresetName ("Meter Layout");
    EditorHarness h (Wrapper::wrapperType_VST3);
    EXPECT_EQ (h.processor->soundSources.internalInstrument.get(), "wurlitzer");
    EXPECT_EQ (h.editor->getCanvas()->getCols(), 20);
    EXPECT_EQ (h.processor->settings.vizColorMap, 1);
    EXPECT_EQ (h.editor->getCanvas()->appColourMap, 1);
}

TEST_F (EditorStartup, WithoutALibraryOrAnOpenableDefaultTheBuiltInArrangementOpensAt1100By740)
{
    // A null defaultName is written as an empty name, and a null presetText means that no Broken
    // file is made.
    struct Case { const char* name; const char* defaultName; const char* presetText; };
    const Case cases[] {
        { "no default, no presets", nullptr, nullptr },
        { "a default that no longer exists", "Gone", nullptr },
        { "a default that does not parse", "Broken", "<SonolumeLayout><Widget" },
        { "a default refused before parsing", "Broken", "<SonolumeLayout><?x?>text</SonolumeLayout>" },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // Marks the library as already seeded. Without it the editor would add the factory presets
        // and open the Wide Layout, and the built-in arrangement would never be reached.
        writeTextFile (factorySeedMarkerPath(), "1");
        presetsFolder().deleteRecursively();
        writeDefaultPresetName (c.defaultName != nullptr ? c.defaultName : "");
        if (c.presetText != nullptr)
            writeTextFile (presetFile ("Broken"), c.presetText);

        EditorHarness h (Wrapper::wrapperType_Standalone);
        EXPECT_EQ (kinds (*h.editor->getCanvas()), builtIn);
        EXPECT_EQ (h.editor->getBounds(), juce::Rectangle<int> (0, 0, 1100, 740));
        // The loop relies on this too: a layout.xml left by one case would be opened as the
        // working layout by the next.
        EXPECT_FALSE (widgetLayoutPath().exists()) << "the built-in arrangement is not saved on its own";
    }
}

TEST_F (EditorStartup, TheActiveLayoutNameIsTakenOnlyWhenItsFileExists)
{
    seedFactoryPresets();
    writeActivePresetName ("Gone");
    {
        // With no layout.xml yet, this editor opens the default Wide Layout and stores it as the
        // working layout, which the second editor below then opens.
        EditorHarness h (Wrapper::wrapperType_VST3);
        EXPECT_EQ (h.editor->layouts.getActiveLayoutName(), "");
    }
    writeActivePresetName ("Teaching Layout");
    EditorHarness h (Wrapper::wrapperType_VST3);
    EXPECT_EQ (h.editor->layouts.getActiveLayoutName(), "Teaching Layout");
    EXPECT_EQ (kinds (*h.editor->getCanvas()), wideLayout) << "the working layout still opens";
    EXPECT_EQ (readActivePresetName(), "Teaching Layout") << "not rewritten";
}

TEST_F (EditorStartup, TheKeyIsTheProcessorsElseTheFirstPinnedElseC)
{
    struct Case { int stored; int expected; };
    // For 99 the two checks differ: the processor's setting stays 99 while the widgets report 23.
    // Negative values become 0 in both places.
    for (const auto& c : { Case { 5, 5 }, Case { -1, 0 }, Case { -7, 0 }, Case { 99, 23 } })
    {
        SCOPED_TRACE (c.stored);
        // Built without the harness, because the key must be stored before the editor's
        // constructor reads it. The processor is declared first so that it outlives the editor.
        auto processor = testsupport::makeProcessor (Wrapper::wrapperType_VST3);
        processor->settings.globalKeyIndex = c.stored;
        AudioPluginAudioProcessorEditor editor (*processor);
        editor.stopTimer();
        EXPECT_EQ (processor->settings.globalKeyIndex, c.stored < 0 ? 0 : c.stored);
        for (const auto* frame : editor.getCanvas()->getFrames())
            EXPECT_EQ (frame->getWidget()->getKeyIndex(), c.expected);
    }
}

TEST_F (EditorStartup, ABadWorkingLayoutIsKeptAsideOrReadAsFarAsItIsUnderstood)
{
    struct Case
    {
        const char* name;
        juce::MemoryBlock bytes;
        bool keptAside;
        juce::StringArray opened;
    };
    const auto text = [] (const char* t) { return juce::MemoryBlock (t, strlen (t)); };
    juce::MemoryBlock invalidUtf8 = text ("<SonolumeLayout><Widget type=\"keyBadge\" font=\"ab\"/></SonolumeLayout>");
    // Counting back from the end, the closing tag takes 17 bytes, the quote and slash-bracket 3,
    // the value 2, then a quote and an equals sign, so byte 25 is the last letter of the attribute
    // name. Changing the text means recounting. 0xff occurs nowhere in valid UTF-8.
    static_cast<char*> (invalidUtf8.getData())[invalidUtf8.getSize() - 25] = '\xff';

    const juce::String keyBadge = "<Widget type=\"keyBadge\"/>";
    // Opening wideLayout does not by itself mean the file was rejected: a readable layout with
    // only unknown kinds also falls back to it, but without a kept copy or a log line.
    const Case cases[] {
        { "empty", text (""), true, wideLayout },
        { "not XML", text ("this is not a layout\n"), true, wideLayout },
        { "cut inside a Widget element", text ("<?xml version=\"1.0\"?>\r\n<SonolumeLayout cols=\"20\">\r\n  <Widget type=\"keyBa"), true, wideLayout },
        { "an instruction inside an element", text ("<a><?x?>text</a>"), true, wideLayout },
        { "invalid UTF-8", invalidUtf8, true, wideLayout },
        { "another root", text ("<Layout cols=\"14\"><Widget type=\"keyBadge\"/></Layout>"), true, wideLayout },
        { "a document of another kind", text ("<Foo><Bar/></Foo>"), true, wideLayout },
        { "the root in another case", text ("<SONOLUMELAYOUT><WIDGET type=\"keyBadge\"/></SONOLUMELAYOUT>"), false, { "keyBadge" } },
        { "schema version 2", text ("<SonolumeLayout schemaVersion=\"2\"><Widget type=\"spectrum\"/><Thing/></SonolumeLayout>"), false, { "spectrum" } },
        { "only unknown kinds", text ("<SonolumeLayout><Widget type=\"hologram\"/><Widget type=\"\"/></SonolumeLayout>"), false, wideLayout },
        { "not-a-number values", text ("<SonolumeLayout cols=\"nan\" width=\"nan\" height=\"inf\" uiSize=\"nan\" canvasBgDim=\"nan\" aspectRatio=\"inf\">"
                                       "<Widget type=\"keyBadge\" gx=\"nan\" gy=\"inf\" gw=\"-inf\" gh=\"NaN\" glowAmount=\"nan\"/></SonolumeLayout>"),
          false, { "keyBadge" } },
        { "huge and negative cells", text ("<SonolumeLayout cols=\"99999999999\" rows=\"-99999999999\" width=\"99999999999\" height=\"-5\">"
                                           "<Widget type=\"keyBadge\" gx=\"1e38\" gy=\"-1e38\" gw=\"3e38\" gh=\"-1e300\"/>"
                                           "<Widget type=\"chordName\" gx=\"-40\" gy=\"-2\" gw=\"-6\" gh=\"-1\"/></SonolumeLayout>"),
          false, { "keyBadge", "chordName" } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // Also removes the copy kept by the previous case, which could otherwise pass for this
        // one's.
        for (const auto& file : getDataFolder().findChildFiles (juce::File::findFiles, false, "layout*"))
            file.deleteFile();
        // JUCE deletes a file given no data
        ASSERT_TRUE (c.bytes.isEmpty() ? widgetLayoutPath().create().wasOk()
                                       : widgetLayoutPath().replaceWithData (c.bytes.getData(), c.bytes.getSize()));

        const LogWatcher log;
        EditorHarness h (Wrapper::wrapperType_Standalone);
        // The heartbeat test below sees a save within 32 ticks of a change, so 40 let a pending
        // one run before the kept copy is compared.
        h.tick (40);
        EXPECT_EQ (kinds (*h.editor->getCanvas()), c.opened);
        // Painting takes the not-a-number and huge cells through the drawing code too, so an
        // assertion raised there is caught by the log check at the end of the case.
        const auto picture = h.editor->createComponentSnapshot (h.editor->getLocalBounds());
        EXPECT_EQ (picture.getWidth(), h.editor->getWidth());

        const auto kept = getDataFolder().getChildFile ("layout.unreadable.xml");
        int layoutLines = 0;
        for (const auto& line : juce::StringArray::fromLines (log.newText()))
            layoutLines += line.contains (" | Layout: ") ? 1 : 0;
        if (c.keptAside)
        {
            juce::MemoryBlock keptBytes;
            ASSERT_TRUE (kept.loadFileAsData (keptBytes));
            EXPECT_EQ (keptBytes, c.bytes) << "byte for byte";
            // One line in total, together with the exact message found once, means nothing else
            // was logged under this prefix.
            EXPECT_EQ (layoutLines, 1);
            EXPECT_EQ (log.count ("Layout: layout.xml could not be read -- kept as layout.unreadable.xml; opening the default layout"), 1);
        }
        else
        {
            EXPECT_FALSE (kept.exists());
            EXPECT_EQ (layoutLines, 0);
        }
        EXPECT_FALSE (log.newText().contains ("JUCE Assertion")) << log.newText();
        // the layout on screen is the working layout from now on
        h.editor->getCanvas()->saveWorkingLayout();
        EXPECT_NE (readLayoutFile (widgetLayoutPath()), nullptr);
    }
}

TEST_F (EditorStartup, TheHeartbeatSavesTheWorkingLayoutHalfASecondAfterTheLastChange)
{
    EditorHarness h (Wrapper::wrapperType_VST3);
    // Starting the editor has already written this file, so it is removed to let its return prove
    // the heartbeat's save.
    widgetLayoutPath().deleteFile();

    h.editor->markLayoutModified();
    h.tick (20);
    h.editor->scheduleLayoutSave();   // a later change pushes the save back
    // Now 50 ticks after the first change but 30 after the second. Counted from the first, the
    // save would already have come, since it takes at most 32.
    h.tick (30);
    EXPECT_FALSE (widgetLayoutPath().exists());
    h.tick (2);
    EXPECT_EQ (widgetLayoutPath().loadFileAsString(), layoutText (*h.editor->getCanvas()->toXml (true)));
    EXPECT_FALSE (h.editor->layouts.isLayoutSavePending());
}

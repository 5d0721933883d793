/*
 * Tests the layout library on real files: which names are listed, which file a name leads to, and
 * what seeding, saving, loading and deleting leave on disk. The data folder is the state that the
 * library functions share, so the order of writes and deletes within a test matters. A table of
 * the factory layouts is checked twice, against the built-in texts and against the files that
 * seeding makes of them. Tests that save or load go through the canvas, which also keeps a working
 * layout outside the library.
 */
#include "canvas/layout/FactoryLayouts.h"
#include "canvas/layout/LayoutLibrary.h"
#include "canvas/layout/LayoutRootKeys.h"
#include "canvas/layout/LayoutText.h"
#include "engine/support/Log.h"
#include "tests/canvas/CanvasFixture.h"
#include "tests/canvas/kit/CanvasTestSupport.h"
#include "tests/CaseFoldingFolder.h"
#include "tests/FileFaults.h"
#include "tests/Xmllint.h"

// The layout files in a temporary data folder (each test runs in its own process and home).

namespace
{
// Starts without a library, a working layout, a default name, an active name or a seeding marker,
// so what a test finds on disk comes from the test itself.
class LayoutLibrary : public CanvasFixture
{
protected:
    LayoutLibrary()
    {
        ensureLogging();
        getDataFolder().getChildFile ("presets").deleteRecursively();
        for (const auto& file : { widgetLayoutPath(), activePresetPath(), defaultPresetPath(), factorySeedMarkerPath() })
            file.deleteFile();
        canvas.setBounds (0, 0, 1200, 800);
    }

    /** Writes a file into the library as another program would; the name may begin with '~'. */
    static void writePreset (const juce::String& fileName, const juce::String& text)
    {
        // The path is joined as text because getChildFile would take a name beginning with '~' for
        // an absolute path and leave the library. Behind the folder's full path the '~' is an
        // ordinary character.
        writeTextFile (juce::File (presetsFolder().getFullPathName() + "/" + fileName), text);
    }
};

// Numbers are kept as text, so the comparison covers the exact digits in the factory layout and
// not just a value close to it.
struct FactoryWidget
{
    const char* kind;
    const char* gx;
    const char* gy;
    const char* gw;
    const char* gh;
    const char* font;
    const char* glow;
    // The keys that belong to this kind alone, in the order in which the element holds them.
    std::vector<std::pair<const char*, const char*>> own;
};

struct FactoryCase
{
    const char* name;
    int cols, rows, width, height;
    // Both groups are in the built-in text. Seeding writes the first group into the user's file
    // and leaves the second out.
    std::vector<std::pair<const char*, const char*>> kept, perUser;
    std::vector<FactoryWidget> widgets;
};

// Shared by the two layouts whose keyboards agree in every key. The Teaching Layout differs in
// kbNoteLabelMode, so it spells out its own list.
const std::vector<std::pair<const char*, const char*>> consoleKeyboard {
    { "kbLow", "21" }, { "kbHigh", "108" }, { "kbStyle", "Console Light" }, { "kbShowSustain", "1" },
    { "kbShowNoteNames", "1" }, { "kbNoteLabelMode", "0" }, { "kbShowOctaves", "1" }
};

// The four factory layouts as their table gives them.
const std::vector<FactoryCase>& factoryCases()
{
    // Built on the first call, which comes from a running test, so consoleKeyboard is already
    // initialised. The entries must stay in the order of factoryLayouts, because the two are
    // paired by index.
    static const std::vector<FactoryCase> cases {
        { "Wide Layout", 12, 8, 1265, 821,
          { { "themeMode", "0" }, { "accentColour", "4294925147" }, { "canvasBgColour", "0" }, { "vizColorMap", "1" }, { "noteFont", "" },
            { "uiSize", "1" }, { "canvasGutter", "0" }, { "internalInstrument", "cp80" }, { "aspectRatio", "0.0" } },
          { { "winX", "61" }, { "winY", "97" }, { "canvasBgImage", "" }, { "canvasBgFit", "0" }, { "canvasBgDim", "0.699999988079071" },
            { "sourceMode", "1" }, { "pluginMode", "1" } },
          { { "chordName", "2.948344230651855", "0.3388960063457489", "6.103311061859131", "1.232349157333374", "IBM Plex Sans", "1", { { "chordLabelMode", "0" } } },
            { "circleOfFifths", "3.806622505187988", "1.643132209777832", "4.386754989624023", "4.189987182617188", "", "1", { { "cofHighlightRoot", "0" } } },
            { "keyboard", "0.0", "6.028241157531738", "12.0", "1.971758723258972", "", "1", consoleKeyboard },
            { "musicStaff", "0.2463576048612595", "2.403080940246582", "3.433112621307373", "3.204107761383057", "", "1", { { "keyIndex", "0" }, { "staffFont", "Bravura" } } } } },
        { "Meter Layout", 20, 20, 1290, 842,
          { { "themeMode", "0" }, { "accentColour", "4294925147" }, { "canvasBgColour", "0" }, { "vizColorMap", "1" }, { "noteFont", "" },
            { "uiSize", "1" }, { "canvasGutter", "0" }, { "internalInstrument", "wurlitzer" }, { "aspectRatio", "0.0" } },
          { { "canvasBgImage", "" }, { "canvasBgFit", "0" }, { "canvasBgDim", "0.6000000238418579" }, { "sourceMode", "2" }, { "pluginMode", "1" } },
          { { "keyboard", "0.0", "16.0", "20.0", "4.0", "", "1", consoleKeyboard },
            { "spectrum", "1.116279125213623", "1.363636374473572", "6.69767427444458", "5.454545497894287", "", "1",
              { { "autoFFT", "1" }, { "fftOrder", "11" }, { "scale", "0" }, { "showNote", "1" }, { "colorMap", "1" } } },
            { "oscilloscope", "1.116279125213623", "11.59090900421143", "6.69767427444458", "3.409090757369995", "", "1",
              { { "timeMs", "20.0" }, { "trigger", "1" }, { "colorMode", "2" } } },
            { "spectrogram", "1.116279125213623", "6.81818151473999", "6.69767427444458", "4.772727012634277", "", "1",
              { { "reassign", "1" }, { "smoothAlpha", "0.75" }, { "autoFft", "1" }, { "fftOrder", "11" }, { "tilt", "3.0" }, { "colorMap", "1" } } },
            { "stereometer", "7.813953399658203", "1.363636374473572", "10.79069805145264", "13.63636302947998", "", "1",
              { { "mode", "0" }, { "style", "0" }, { "dotMode", "2" } } } } },
        { "Mobile Layout", 20, 20, 513, 916,
          { { "themeMode", "0" }, { "accentColour", "4294967295" }, { "canvasBgColour", "0" }, { "vizColorMap", "1" }, { "noteFont", "" },
            { "uiSize", "1" }, { "canvasGutter", "0" }, { "internalInstrument", "wurlitzer" }, { "aspectRatio", "0.5625" } },
          { { "canvasBgImage", "" }, { "canvasBgFit", "0" }, { "canvasBgDim", "0.6000000238418579" }, { "sourceMode", "2" }, { "pluginMode", "1" } },
          { { "chordName", "2.012072324752808", "2.080443859100342", "16.0160961151123", "2.99583911895752", "IBM Plex Sans", "1", { { "chordLabelMode", "0" } } },
            { "keyboard", "0.0", "13.95284366607666", "20.0", "2.99583911895752", "", "1",
              { { "kbLow", "48" }, { "kbHigh", "84" }, { "kbStyle", "Graphite" }, { "kbShowSustain", "0" }, { "kbShowNoteNames", "0" },
                { "kbNoteLabelMode", "0" }, { "kbShowOctaves", "0" } } },
            { "circleOfFifths", "3.742454767227173", "5.076282978057861", "12.55533218383789", "8.266297340393066", "", "1", { { "cofHighlightRoot", "0" } } } } },
        { "Teaching Layout", 12, 8, 1263, 821,
          { { "themeMode", "1" }, { "accentColour", "4284189951" }, { "canvasBgColour", "0" }, { "vizColorMap", "1" }, { "noteFont", "IBM Plex Mono" },
            { "uiSize", "1" }, { "canvasGutter", "0" }, { "internalInstrument", "cp80" }, { "aspectRatio", "0.0" } },
          { { "canvasBgImage", "" }, { "canvasBgFit", "0" }, { "canvasBgDim", "0.699999988079071" }, { "sourceMode", "2" }, { "pluginMode", "1" } },
          { { "keyboard", "0.0", "6.280596733093262", "12.0", "1.719403028488159", "", "0",
              { { "kbLow", "21" }, { "kbHigh", "108" }, { "kbStyle", "Console Light" }, { "kbShowSustain", "1" }, { "kbShowNoteNames", "1" },
                { "kbNoteLabelMode", "2" }, { "kbShowOctaves", "1" } } },
            { "circleOfFifths", "4.00288200378418", "2.0", "4.00288200378418", "4.0", "", "0", { { "cofHighlightRoot", "0" } } },
            { "chordName", "3.259150743484497", "0.5850746035575867", "5.481698036193848", "1.146268606185913", "IBM Plex Sans", "0", { { "chordLabelMode", "2" } } },
            { "musicStaff", "0.3976945281028748", "2.433333396911621", "3.536023139953613", "3.133333444595337", "", "0", { { "keyIndex", "0" } } },
            { "notePills", "7.994143486022949", "3.725373029708862", "4.005856513977051", "0.5731343030929565", "", "0",
              { { "notePillsAlign", "0" }, { "notePillsLabel", "2" } } } } },
    };
    return cases;
}
} // namespace

TEST_F (LayoutLibrary, EachFactoryTextMatchesItsTable)
{
    // Fatal, because the loop uses one index for both lists and would run past the end of the
    // shorter one.
    ASSERT_EQ (factoryLayouts.size(), factoryCases().size());
    for (size_t i = 0; i < factoryLayouts.size(); ++i)
    {
        const auto& c = factoryCases()[i];
        SCOPED_TRACE (c.name);
        EXPECT_STREQ (factoryLayouts[i].name, c.name);

        const auto text = factoryLayoutText (factoryLayouts[i]);
        // The built-in text has single quotes in its declaration and one line end after it. Seeded
        // files have double quotes and an empty line, so they are written anew and not copied.
        EXPECT_TRUE (text.startsWith ("<?xml version='1.0' encoding='UTF-8'?>\r\n"));
        // Once the CRLF pairs are taken out, a line feed or carriage return that is left must have
        // stood alone.
        EXPECT_EQ (text.replace ("\r\n", "").indexOfChar ('\n'), -1) << "CRLF line ends only";
        EXPECT_EQ (text.replace ("\r\n", "").indexOfChar ('\r'), -1);

        const auto root = parseLayoutText (text);
        ASSERT_NE (root, nullptr);
        EXPECT_EQ (root->getTagName(), "SonolumeLayout");
        // Root attributes are compared without regard to their order: the count shows extra ones,
        // and the loop below shows missing or different ones.
        juce::StringPairArray expectedRoot;
        expectedRoot.set ("schemaVersion", "1");
        expectedRoot.set ("cols", juce::String (c.cols));
        expectedRoot.set ("rows", juce::String (c.rows));
        expectedRoot.set ("width", juce::String (c.width));
        expectedRoot.set ("height", juce::String (c.height));
        for (const auto& [key, value] : c.kept)
            expectedRoot.set (key, value);
        for (const auto& [key, value] : c.perUser)
            expectedRoot.set (key, value);
        EXPECT_EQ (root->getNumAttributes(), expectedRoot.size());
        for (const auto& key : expectedRoot.getAllKeys())
        {
            EXPECT_TRUE (root->hasAttribute (key)) << key;
            EXPECT_EQ (root->getStringAttribute (key), expectedRoot[key]) << key;
        }

        ASSERT_EQ (root->getNumChildElements(), (int) c.widgets.size());
        for (int w = 0; w < root->getNumChildElements(); ++w)
        {
            const auto* element = root->getChildElement (w);
            const auto& expected = c.widgets[(size_t) w];
            SCOPED_TRACE (expected.kind);
            EXPECT_EQ (element->getTagName(), "Widget");
            std::vector<std::pair<juce::String, juce::String>> attributes;
            for (int a = 0; a < element->getNumAttributes(); ++a)
                attributes.emplace_back (element->getAttributeName (a), element->getAttributeValue (a));
            // Unlike the root, a widget's attributes are compared in order. The factory widgets
            // carry the old glow flag with amount 1.0 and an empty MIDI device, so these stand
            // here once instead of in the table.
            std::vector<std::pair<juce::String, juce::String>> wanted {
                { "type", expected.kind }, { "gx", expected.gx }, { "gy", expected.gy }, { "gw", expected.gw }, { "gh", expected.gh },
                { "font", expected.font }, { "glow", expected.glow }, { "glowAmount", "1.0" }, { "midiDeviceId", "" }, { "midiDeviceName", "" }
            };
            for (const auto& [key, value] : expected.own)
                wanted.emplace_back (key, value);
            EXPECT_EQ (attributes, wanted);
        }
    }
}

TEST_F (LayoutLibrary, AFirstSeedingWritesTheFourFactoryLayoutsWithoutPerUserKeysOrSources)
{
    seedFactoryPresets();

    // The list is sorted by name, so it differs from the order of the table, where the Wide Layout
    // comes first.
    EXPECT_EQ (listPresetNames(), juce::StringArray ({ "Meter Layout", "Mobile Layout", "Teaching Layout", "Wide Layout" }));
    EXPECT_EQ (readDefaultPresetName(), "Wide Layout");
    EXPECT_EQ (defaultPresetPath().loadFileAsString(), "Wide Layout");
    EXPECT_EQ (factorySeedMarkerPath().loadFileAsString(), "1");
    // Seeding picks a default but does not mark a layout as the active one.
    EXPECT_FALSE (activePresetPath().exists());

    for (const auto& c : factoryCases())
    {
        SCOPED_TRACE (c.name);
        const auto file = presetsFolder().getChildFile (juce::String (c.name) + ".xml");
        ASSERT_TRUE (file.existsAsFile());

        // read back by another parser: the kept keys only, in their order, and no sources
        juce::StringArray expected { "schemaVersion", "cols", "rows", "width", "height" };
        for (const auto& [key, value] : c.kept)
            expected.add (key);
        // A second parser reads the names from the file, so a mistake shared by the app's own
        // reading and writing cannot hide here.
        const auto names = testsupport::rootAttributeNamesByXmllint (file, "SonolumeLayout");
        for (const auto* key : perUserLayoutKeys)
            EXPECT_FALSE (names.contains (key)) << key;
        // With equal counts, finding each expected name below means that the two sets are the
        // same.
        EXPECT_EQ (names.size(), expected.size()) << names.joinIntoString (" ");
        for (const auto& key : expected)
            EXPECT_TRUE (names.contains (key)) << key;
        // The XPath count looks at any depth, so an Audio element would be found inside a widget
        // too.
        EXPECT_EQ (testsupport::runXmllint ({ "--xpath", "count(//Audio)", file.getFullPathName() }).trim(), "0");
        EXPECT_EQ (testsupport::runXmllint ({ "--xpath", "count(/SonolumeLayout/Widget)", file.getFullPathName() }).trim(),
                   juce::String ((int) c.widgets.size()));

        // the stored form of a layout file
        const auto text = file.loadFileAsString();
        EXPECT_TRUE (text.startsWith ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n\r\n<SonolumeLayout "));
        // Reading the file and writing it again gives the same text, so a seeded file already has
        // the form that a later save would give it.
        EXPECT_EQ (text, layoutText (*parseLayoutText (text)));
    }
    EXPECT_TRUE (presetsFolder().getChildFile ("Meter Layout.xml").loadFileAsString().contains ("internalInstrument=\"wurlitzer\""));
}

TEST_F (LayoutLibrary, SeedingAgainWritesOnlyWhatIsMissingAndKeepsTheUsersFilesAndDefault)
{
    seedFactoryPresets();
    const auto wide = presetFile ("Wide Layout");
    // Stands for a layout that the user has changed under a factory name; its short text makes an
    // overwrite easy to see.
    writeTextFile (wide, "<SonolumeLayout cols=\"5\"/>");
    presetFile ("Mobile Layout").deleteFile();
    writeDefaultPresetName ("Mine");

    seedFactoryPresets();
    EXPECT_FALSE (presetFile ("Mobile Layout").exists()) << "the marker stops it";

    // Without the marker, seeding runs again but decides file by file: the missing Mobile Layout
    // is written, the changed Wide Layout stays, and the default stays "Mine" instead of going
    // back to "Wide Layout".
    factorySeedMarkerPath().deleteFile();
    seedFactoryPresets();
    EXPECT_TRUE (presetFile ("Mobile Layout").existsAsFile());
    EXPECT_EQ (wide.loadFileAsString(), "<SonolumeLayout cols=\"5\"/>");
    EXPECT_EQ (readDefaultPresetName(), "Mine");
    EXPECT_EQ (factorySeedMarkerPath().loadFileAsString(), "1");
}

TEST_F (LayoutLibrary, NamesAreWrittenTrimmedAndABlankNameDeletesTheFile)
{
    writeDefaultPresetName ("  Stage  ");
    EXPECT_EQ (defaultPresetPath().loadFileAsString(), "Stage");
    // Reading trims as well as writing, so a name file edited by hand with line ends and spaces
    // around the name still gives the plain name.
    writeTextFile (defaultPresetPath(), "\r\n  Stage two \r\n");
    EXPECT_EQ (readDefaultPresetName(), "Stage two");

    // A name of spaces counts as no name. The file is removed, not left empty, and reading then
    // gives an empty string.
    writeDefaultPresetName ("  ");
    EXPECT_FALSE (defaultPresetPath().exists());
    EXPECT_EQ (readDefaultPresetName(), "");

    writeActivePresetName ("Live");
    EXPECT_EQ (readActivePresetName(), "Live");
    writeActivePresetName ({});
    EXPECT_FALSE (activePresetPath().exists());

    // a folder in the file's place reads as empty
    activePresetPath().createDirectory();
    EXPECT_EQ (readActivePresetName(), "");
}

TEST_F (LayoutLibrary, APresetExistsByItsLegalTrimmedFileName)
{
    writePreset ("Stage.xml", "<SonolumeLayout/>");
    // The file that "A/B" and "A:B?" lead to once the characters not allowed in a file name are
    // gone.
    writePreset ("AB.xml", "<SonolumeLayout/>");
    // A folder with a preset's name, to show that only a real file counts as a preset.
    presetsFolder().getChildFile ("Folder.xml").createDirectory();

    struct Case { const char* name; bool exists; };
    // The name is cleaned first and looked up afterwards, so "?/" becomes empty and matches
    // nothing. "stage" is not found because the folder here tells upper from lower case.
    const Case cases[] {
        { "Stage", true }, { "  Stage  ", true }, { "A/B", true }, { "A:B?", true }, { "stage", false },
        { "", false }, { "   ", false }, { "?/", false }, { "Folder", false }, { "Missing", false },
    };
    for (const auto& c : cases)
        EXPECT_EQ (presetExists (c.name), c.exists) << "'" << c.name << "'";
}

TEST_F (LayoutLibrary, TheListHoldsTheXmlFilesDirectlyInPresetsSortedIgnoringCase)
{
    // Beta tells the two sort orders apart: by plain character codes its capital would put it
    // before alpha. notes.txt is there to be left out, as is the file in the subfolder.
    for (const auto* name : { "gamma.xml", "alpha.xml", "Beta.xml", "notes.txt" })
        writePreset (name, "<SonolumeLayout/>");
    presetsFolder().getChildFile ("sub").createDirectory();
    writeTextFile (presetsFolder().getChildFile ("sub/delta.xml"), "<SonolumeLayout/>");

    EXPECT_EQ (listPresetNames(), juce::StringArray ({ "alpha", "Beta", "gamma" }));
}

TEST_F (LayoutLibrary, DeletingAPresetForgetsItAsDefaultAndActive)
{
    writePreset ("Stage.xml", "<SonolumeLayout/>");
    writePreset ("Other.xml", "<SonolumeLayout/>");
    writeDefaultPresetName ("Stage");
    writeActivePresetName ("Stage");
    // Deleting another layout first shows that the marks go only when they name the layout that is
    // deleted.
    deletePreset ("Other");
    EXPECT_EQ (readDefaultPresetName(), "Stage");
    EXPECT_EQ (readActivePresetName(), "Stage");

    deletePreset ("Stage");
    EXPECT_FALSE (presetExists ("Stage"));
    EXPECT_FALSE (defaultPresetPath().exists());
    EXPECT_FALSE (activePresetPath().exists());
}

TEST_F (LayoutLibrary, InAFolderThatIgnoresCaseADeleteForgetsTheMarksThatLeadToTheFileItRemoves)
{
    const CaseFoldingFolder folding (presetsFolder());
    // The helper gives its reason as text, and an empty text means that it worked. Comparing it
    // with "" prints the reason when the test stops here.
    ASSERT_EQ (folding.whyNotMounted(), "");
    // The marks and the delete name the layout "Foo" (its file Foo.xml) in any case, or "Bar" beside it.
    struct Case { const char* mark; const char* deleted; bool forgotten; };
    // What counts is the file, not the spelling. With the mark on "foo" and a delete of "FOO",
    // both lead to Foo.xml, so the marks go. With the mark on "Foo" and a delete of "Bar", Bar.xml
    // goes and the marks stay.
    const Case cases[] = {
        { "Foo", "foo", true },
        { "foo", "Foo", true },
        { "Foo", "FOO", true },
        { "foo", "FOO", true },
        { "Foo", "Foo", true },
        { "Foo", "Bar", false },
        { "Bar", "foo", false },
    };
    for (const auto& c : cases)
    {
        const auto label = juce::String ("marks on ") + c.mark + ", delete of " + c.deleted;
        writePreset ("Foo.xml", "<SonolumeLayout layoutName=\"Foo\"/>");
        writePreset ("Bar.xml", "<SonolumeLayout layoutName=\"Bar\"/>");
        writeDefaultPresetName (c.mark);
        writeActivePresetName (c.mark);

        deletePreset (c.deleted);
        // One of the two files is left in every row, which shows that the delete found its file
        // whatever the case of the name.
        EXPECT_EQ (listPresetNames().size(), 1) << label;
        EXPECT_EQ (defaultPresetPath().exists(), ! c.forgotten) << label;
        EXPECT_EQ (activePresetPath().exists(), ! c.forgotten) << label;
        // Empties the folder so that the next row creates Foo.xml and Bar.xml afresh. The folder
        // itself stays, since the case folding set up above applies to it for the whole loop.
        for (const auto& file : presetsFolder().findChildFiles (juce::File::findFiles, false))
            file.deleteFile();
    }
}

TEST_F (LayoutLibrary, SavingUnderNamesThatShareALegalFileNameWritesOneFile)
{
    add ("keyBadge", 0, 0, 2, 1);
    EXPECT_TRUE (canvas.savePreset ("A/B"));
    // A second widget makes the two saves differ, so finding "keyboard" in the file proves that
    // the later save replaced the earlier one.
    add ("keyboard", 0, 6, 12, 1);
    EXPECT_TRUE (canvas.savePreset ("AB"));
    EXPECT_EQ (listPresetNames(), juce::StringArray ({ "AB" }));
    EXPECT_TRUE (presetFile ("AB").loadFileAsString().contains ("keyboard"));

    // Nothing is left of these names after cleaning, so the save fails and adds no file.
    EXPECT_FALSE (canvas.savePreset ("   "));
    EXPECT_FALSE (canvas.savePreset ("?"));
    EXPECT_EQ (listPresetNames().size(), 1);
}

TEST_F (LayoutLibrary, ANameKeepsTheFileItHadWhileJucesLegalFileNameHeldItWholeAndALongerOneIsWhole)
{
    // The colons go before the length is measured, so 140 characters become 70 and JUCE has no
    // need to shorten the name.
    const auto removed = juce::String::repeatedString ("a:", 70);            // 140 characters, 70 left
    const auto fits = juce::String::repeatedString ("b", 128);
    const auto longer = juce::String::repeatedString ("c", 129);
    // Each of these letters takes two bytes in UTF-8, so 125 of them and ".xml" make 254 bytes,
    // just within the 255 checked at the end. The limit of a file name is counted in bytes, not
    // characters.
    const auto accented = juce::String::repeatedString (juce::String::fromUTF8 ("\xc3\xa9"), 125);
    struct Case { juce::String name, fileName; };
    const Case cases[] {
        { "Stage", "Stage" }, { "Song #1", "Song 1" }, { "A/B:C?", "ABC" }, { "  Stage  ", "Stage" },
        { fits, fits }, { removed, removed.removeCharacters (":") }, { accented, accented },
        { longer, longer },
        { fits + ".layout", fits + ".layout" },
    };
    // JUCE cuts a legal file name at 128 characters. At 128 the library's name and JUCE's agree;
    // at 129 the library keeps the whole name while JUCE's is one character short, so two long
    // names with the same beginning do not end up in one file.
    for (const auto& c : cases)
    {
        const auto legal = juce::File::createLegalFileName (c.name);
        SCOPED_TRACE (c.name);
        EXPECT_EQ (presetFileName (c.name), c.fileName);
        EXPECT_EQ (presetFile (c.name), presetsFolder().getChildFile (c.fileName + ".xml"));
        // where JUCE's legal file name holds the name whole, the file is the one it has always
        // been saved to, trimmed
        if (c.fileName.length() <= 128)
            EXPECT_EQ (c.fileName, legal.trim());
        else
            EXPECT_EQ (legal.length(), 128);
    }
    EXPECT_EQ (longestFileNameBytes(), 255);
}

TEST_F (LayoutLibrary, ANameIsAFileInTheLibraryWhateverItsFirstCharacter)
{
    // JUCE reads a path that begins with '~' as one from a home folder, and "./" or "../" as
    // steps from its folder.
    struct Case { const char* name; const char* fileName; };
    // The characters that a file name may not hold go first, then the spaces at the ends.
    // "~/Stage" loses its slash and becomes "~Stage", "* Live" becomes "Live", and ".." gives
    // "...xml", which is the two dots followed by ".xml".
    const Case cases[] {
        { "~Stage", "~Stage.xml" }, { "~", "~.xml" }, { "~/Stage", "~Stage.xml" }, { "~root", "~root.xml" },
        { "./Stage", ".Stage.xml" }, { "../Stage", "..Stage.xml" }, { "..", "...xml" }, { "/Stage", "Stage.xml" },
        { "What now ?", "What now.xml" }, { "* Live", "Live.xml" }, { " ? ~ ", "~.xml" },
    };
    add ("keyBadge", 0, 0, 2, 1);
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        const auto file = presetFile (c.name);
        // Compares full paths as text, so a name that led to a home folder or out of the library
        // would show at once.
        EXPECT_EQ (file.getFullPathName(), presetsFolder().getFullPathName() + "/" + c.fileName);
        EXPECT_TRUE (canvas.savePreset (c.name));
        EXPECT_TRUE (file.existsAsFile());
        EXPECT_TRUE (presetExists (c.name));
        EXPECT_TRUE (canvas.loadPreset (c.name));
        // The file keeps the name as typed, only trimmed: "* Live" comes back with its star
        // although it is stored in Live.xml.
        EXPECT_EQ (presetNameInFile (file), juce::String (c.name).trim());
        deletePreset (c.name);
        EXPECT_FALSE (file.exists());
    }
    // Counts folders as well as files, so a name whose slash had been read as a step into a
    // subfolder would leave something to find.
    EXPECT_EQ (presetsFolder().getNumberOfChildFiles (juce::File::findFilesAndDirectories), 0);

    for (const auto* name : { "", "  ", "?*|/", " : " })
    {
        // A name with nothing left leads to an empty File, not to a file called ".xml" in the
        // library.
        EXPECT_EQ (presetFile (name), juce::File()) << "'" << name << "'";
        EXPECT_FALSE (presetExists (name)) << "'" << name << "'";
    }
}

TEST_F (LayoutLibrary, TheListHoldsOnlyFilesThatTheirNamesLeadTo)
{
    // Files named by hand with what a layout's file name never holds: a layout of the listed name
    // would be another file. One an earlier build named with a letter and its mark apart is listed
    // under its composed name, which leads to it.
    for (const auto* fileName : { "~Live.xml", "Stage.xml", "Stage .xml", " Stage.xml", "Song #1.xml", ".xml", "a?b.xml", "Cafe\xcc\x81.xml" })
        writePreset (juce::String::fromUTF8 (fileName), "<SonolumeLayout/>");

    // The accent is a single composed character here, while the file on disk has the letter and
    // its mark apart.
    const juce::StringArray names { juce::String::fromUTF8 ("Caf\xc3\xa9"), "Stage", "~Live" };
    EXPECT_EQ (listPresetNames(), names) << listPresetNames().joinIntoString (", ");
    for (const auto& name : names)
        EXPECT_EQ (presetFile (name).getParentDirectory(), presetsFolder()) << name;
}

TEST_F (LayoutLibrary, ANameKeepsNoCharacterThatIsNeverSeenAndAFileAnEarlierBuildNamedWithOneListsWithout)
{
    using canvastest::textOf;
    struct Case { juce::String typed, kept; };
    // The order of the steps shows in two rows. Trimming first would leave the spaces beside the
    // unseen characters in the fourth row, and composing first would leave the fifth row's letter
    // and accent apart, because the character between them goes only later.
    const Case cases[] {
        { textOf ({ 'a', 'b', 0x200b, 'c', 'd' }), "abcd" },
        { textOf ({ 0xfeff, 'a', 'b', 0x200c, 0x200d, 'c', 'd', 0x2060 }), "abcd" },
        { textOf ({ 'a', 'b', 0xad, 'c', 'd' }), "abcd" },
        { textOf ({ ' ', 0x200b, ' ', 'a', 'b', 'c', 'd', 0x200e, ' ' }), "abcd" },                         // trimmed once they go
        { textOf ({ 'C', 'a', 'f', 'e', 0x34f, 0x301 }), textOf ({ 'C', 'a', 'f', 0xe9 }) },                  // composed once they go
        { textOf ({ 0x3164, 0xffa0 }), "" },
        { textOf ({ 0x200b }), "" },
    };
    for (const auto& c : cases)
    {
        // The shown name and the file name are cleaned alike, so what the user sees is what the
        // file is called.
        EXPECT_EQ (layoutName (c.typed), c.kept) << c.typed;
        EXPECT_EQ (presetFileName (c.typed), c.kept) << c.typed;
    }

    // Files an earlier build named as typed: listed under the name as kept, which leads to the
    // first by name where there are several, and to the kept name's own file where it is there.
    writePreset (textOf ({ 'a', 0xad, 'b', 'c', 'd', '.', 'x', 'm', 'l' }), "<SonolumeLayout/>");
    // Shares the kept name "abcd" with the file above. In the second place 'b' sorts before the
    // soft hyphen, so this file comes first by name and is the one that "abcd" leads to.
    writePreset (textOf ({ 'a', 'b', 0x200b, 'c', 'd', '.', 'x', 'm', 'l' }), "<SonolumeLayout/>");
    writePreset (textOf ({ 'W', 0x2060, 'J', '.', 'x', 'm', 'l' }), "<SonolumeLayout/>");
    writePreset ("WJ.xml", "<SonolumeLayout/>");
    // Nothing is left of this file's name, so it has no entry in the list.
    writePreset (textOf ({ 0x200b, '.', 'x', 'm', 'l' }), "<SonolumeLayout/>");
    EXPECT_EQ (listPresetNames(), juce::StringArray ({ "abcd", "WJ" }));
    EXPECT_EQ (presetFile ("abcd").getFileName(), textOf ({ 'a', 'b', 0x200b, 'c', 'd', '.', 'x', 'm', 'l' }));
    // The typed name holds yet another unseen character and still leads to the same file, because
    // both sides are cleaned before they are compared.
    EXPECT_EQ (presetFile (textOf ({ 'a', 'b', 0xfeff, 'c', 'd' })), presetFile ("abcd"));
    EXPECT_EQ (presetFile ("WJ").getFileName(), "WJ.xml");
    EXPECT_EQ (presetFile (textOf ({ 'W', 0x2060, 'J' })).getFileName(), "WJ.xml");
    // Made after the last file is written. It must give the same answers as presetFile, also for a
    // name without a file and for one with no legal character.
    const PresetListing listing;
    for (const auto& name : { juce::String ("abcd"), juce::String ("WJ"), juce::String ("Missing"), juce::String ("?") })
        EXPECT_EQ (listing.fileOf (name), presetFile (name)) << name;
}

// The recorded name is believed only if it leads back to the file it stands in. "Live: 2" cleans
// to "Live 2" and so counts in Live 2.xml; "Song #1" cleans to "Song 1", which is not Gig, so the
// file's own name is used.
TEST_F (LayoutLibrary, ALibraryFileRecordsTheNameItWasSavedUnderWhichCountsWhileItLeadsThere)
{
    add ("keyBadge", 0, 0, 2, 1);
    ASSERT_TRUE (canvas.savePreset ("  Song #1 "));
    EXPECT_EQ (testsupport::runXmllint ({ "--xpath", "string(/SonolumeLayout/@layoutName)",
                                          presetFile ("Song 1").getFullPathName() }).trim(), "Song #1");
    EXPECT_EQ (presetNameInFile (presetFile ("Song 1")), "Song #1");

    struct Case { const char* fileName; const char* text; const char* name; };
    // Files without a recorded name, with an empty one, with broken XML or with a foreign root
    // also fall back to the file name, so a file gets a usable name whatever it holds.
    const Case cases[] {
        { "Older.xml", "<SonolumeLayout/>", "Older" },
        { "Gig.xml", "<SonolumeLayout layoutName=\"Song #1\"/>", "Gig" },               // renamed by hand
        { "Live 2.xml", "<SonolumeLayout layoutName=\"Live: 2\"/>", "Live: 2" },
        { "Empty.xml", "<SonolumeLayout layoutName=\"\"/>", "Empty" },
        { "Broken.xml", "<SonolumeLayout layoutName=\"Broken\"><Widget", "Broken" },
        { "Foreign.xml", "<Foo layoutName=\"Foreign: 2\"/>", "Foreign" },
    };
    for (const auto& c : cases)
    {
        writePreset (c.fileName, c.text);
        EXPECT_EQ (presetNameInFile (presetsFolder().getChildFile (c.fileName)), c.name) << c.fileName;
    }
}

TEST_F (LayoutLibrary, SavingReportsAFileThatCouldNotBeWrittenAndKeepsTheOldOne)
{
    add ("keyBadge", 0, 0, 2, 1);
    ASSERT_TRUE (canvas.savePreset ("Stage"));
    const auto stored = presetFile ("Stage").loadFileAsString();
    // The canvas now differs from the stored file, so a save that went through in part would
    // change the text that is compared below.
    add ("keyboard", 0, 6, 12, 1);
    {
        // Lasts for this block only; the folder has to be writable again when it is deleted
        // further down.
        const filefaults::ReadOnlyFolder readOnly (presetsFolder());
        EXPECT_EQ (canvas.savePreset ("Stage").getErrorMessage(), "Permission denied");
        EXPECT_EQ (canvas.savePreset ("Live").getErrorMessage(), "Permission denied");
    }
    // Compares the whole folder, so a temporary file or a half-made Live.xml left by a failed save
    // would show as well.
    EXPECT_EQ (filefaults::snapshotFiles (presetsFolder()), (std::map<juce::String, juce::String> { { "Stage.xml", stored } }));

    // A file where the library's folder should be.
    presetsFolder().deleteRecursively();
    // The save cannot create its folder here. It has to report that and must not remove or
    // overwrite the file in the way.
    ASSERT_TRUE (writeTextFile (getDataFolder().getChildFile ("presets"), "not a folder"));
    EXPECT_FALSE (canvas.savePreset ("Stage"));
    EXPECT_EQ (getDataFolder().getChildFile ("presets").loadFileAsString(), "not a folder");
}

TEST_F (LayoutLibrary, LoadingAPresetReplacesTheCanvasAndSavesItAsTheWorkingLayout)
{
    writePreset ("Stage.xml", "<SonolumeLayout cols=\"20\"><Widget type=\"spectrum\" gx=\"3\"/></SonolumeLayout>");
    writePreset ("Broken.xml", "<SonolumeLayout cols=\"20\"><Widget");
    add ("keyBadge", 0, 0, 2, 1);

    // A missing file and one that cannot be parsed are both refused before the canvas is touched,
    // and the working layout is not written either.
    EXPECT_FALSE (canvas.loadPreset ("Missing"));
    EXPECT_FALSE (canvas.loadPreset ("Broken"));
    EXPECT_EQ (canvas.getFrames().size(), 1) << "nothing changed";
    EXPECT_FALSE (widgetLayoutPath().exists());

    EXPECT_TRUE (canvas.loadPreset ("Stage"));
    ASSERT_EQ (canvas.getFrames().size(), 1);
    EXPECT_EQ (frame (0).kind, "spectrum");
    EXPECT_EQ (canvas.getCols(), 20);
    // Loading a preset also saves the canvas, so the working layout on disk already matches what
    // is shown.
    EXPECT_EQ (widgetLayoutPath().loadFileAsString(), layoutText (*canvas.toXml (true)));
}

TEST_F (LayoutLibrary, TheWorkingLayoutCountsOnlyWithAWidget)
{
    EXPECT_FALSE (canvas.loadWorkingLayout()) << "no file";

    // Both kinds are unknown, so no widget is made and the result is false, yet the grid has
    // already been taken over. A caller that gets false cannot assume an unchanged canvas.
    writeTextFile (widgetLayoutPath(), "<SonolumeLayout cols=\"16\"><Widget type=\"futureKind\"/><Widget type=\"other\"/></SonolumeLayout>");
    EXPECT_FALSE (canvas.loadWorkingLayout());
    EXPECT_EQ (canvas.getCols(), 16) << "read all the same";

    add ("keyBadge", 0, 0, 2, 1);
    canvas.saveWorkingLayout();
    // Clearing does not save, so the widget is still in the file and the load below brings it
    // back.
    canvas.clear();
    EXPECT_TRUE (canvas.loadWorkingLayout());
    EXPECT_EQ (canvas.getFrames().size(), 1);

    // as another text editor may save it: with a byte-order mark
    const char withMark[] = "\xef\xbb\xbf<SonolumeLayout><Widget type=\"spectrum\"/></SonolumeLayout>";
    // Written as raw bytes so that the mark reaches the file exactly; the 1 taken off leaves out
    // the zero that ends the string.
    widgetLayoutPath().replaceWithData (withMark, sizeof (withMark) - 1);
    EXPECT_TRUE (canvas.loadWorkingLayout());
    EXPECT_EQ (frame (0).kind, "spectrum");
}

TEST_F (LayoutLibrary, AnUnreadableWorkingLayoutIsKeptAsideUnderAFreeName)
{
    const juce::String broken = "<SonolumeLayout><Widget type=\"keyBadge\"";
    // Takes the first choice of name, so the broken layout has to go to "layout.unreadable(2).xml"
    // and the older file keeps its text.
    writeTextFile (getDataFolder().getChildFile ("layout.unreadable.xml"), "older");
    writeTextFile (widgetLayoutPath(), broken);

    const auto before = testsupport::readLog().length();
    EXPECT_FALSE (canvas.loadWorkingLayout());
    // The file is moved, not copied, so a later save of the working layout cannot overwrite the
    // text that was kept.
    EXPECT_FALSE (widgetLayoutPath().exists());
    EXPECT_EQ (getDataFolder().getChildFile ("layout.unreadable.xml").loadFileAsString(), "older");
    const auto kept = getDataFolder().getChildFile ("layout.unreadable(2).xml");
    EXPECT_EQ (kept.loadFileAsString(), broken);
    EXPECT_TRUE (testsupport::readLog().substring (before).contains (
        "Layout: layout.xml could not be read -- kept as layout.unreadable(2).xml; opening the default layout"));
}

// The owner's hook gets the canvas's current state with the preset's look keys laid over it. Grid,
// size, widgets and source settings of the preset are ignored, and the Audio element of the
// current state is left out.
TEST_F (LayoutLibrary, ApplyingALayoutsLookTakesOnlyItsLookKeys)
{
    writePreset ("Light.xml", "<SonolumeLayout themeMode=\"1\" cols=\"30\" width=\"10\" height=\"10\"><Widget type=\"keyboard\"/></SonolumeLayout>");
    writePreset ("Full.xml", "<SonolumeLayout themeMode=\"1\" accentColour=\"1\" canvasBgColour=\"2\" canvasTransparent=\"1\" canvasBgImage=\"/a.png\" "
                             "canvasBgFit=\"3\" canvasBgDim=\"0.5\" noteFont=\"F\" uiSize=\"2\" canvasGutter=\"7\" vizColorMap=\"4\" sourceMode=\"0\"/>");
    add ("keyBadge", 0, 0, 2, 1);
    // Plays the owner writing its current state. Its values differ from those in the presets, so
    // each check can tell which side a value came from.
    canvas.onWriteLayoutExtras = [] (juce::XmlElement& root, bool)
    {
        root.setAttribute ("themeMode", 0);
        root.setAttribute ("sourceMode", 2);
        root.createNewChildElement ("Audio")->setAttribute ("appOn", 1);
    };

    std::vector<std::unique_ptr<juce::XmlElement>> applied;
    // The root is passed by reference, so a copy is kept to look at after the call has ended.
    canvas.onApplyLayoutSettings = [&] (const juce::XmlElement& root) { applied.push_back (std::make_unique<juce::XmlElement> (root)); };

    canvas.applyPresetLook ("Light");
    ASSERT_EQ (applied.size(), 1u);
    const auto& light = *applied[0];
    EXPECT_EQ (light.getStringAttribute ("themeMode"), "1");
    // 12 is the canvas's own column count; the 30 in Light.xml must not reach the owner.
    EXPECT_EQ (light.getStringAttribute ("cols"), "12");
    EXPECT_FALSE (light.hasAttribute ("width"));
    EXPECT_EQ (light.getStringAttribute ("sourceMode"), "2");
    EXPECT_EQ (light.getNumChildElements(), 1) << "the widgets stay, the sources go";
    EXPECT_EQ (light.getChildElement (0)->getStringAttribute ("type"), "keyBadge");
    EXPECT_EQ (canvas.getFrames().size(), 1);
    EXPECT_EQ (canvas.getCols(), 12);

    canvas.applyPresetLook ("Full");
    const auto& full = *applied[1];
    // Full.xml has to hold each key in presetLookKeys, so a key added to that list needs a value
    // there too.
    for (const auto* key : presetLookKeys)
        EXPECT_TRUE (full.hasAttribute (key)) << key;
    EXPECT_EQ (full.getStringAttribute ("canvasGutter"), "7");
    EXPECT_EQ (full.getStringAttribute ("sourceMode"), "2") << "not a look key";

    // A name without a file and an empty name do nothing: the hook is not called, and the count
    // stays at 2.
    canvas.applyPresetLook ("Missing");
    canvas.applyPresetLook ({});
    EXPECT_EQ (applied.size(), 2u);
}

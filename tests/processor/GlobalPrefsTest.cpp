/*
 * Checks how processors share one preferences file through their constructor, loadGlobalPrefs and
 * saveGlobalPrefs. A processor reads the file when made, or creates it from its initial values; a
 * test then rewrites the file by hand, loads again and compares the fields, or saves and parses
 * the result. Missing attributes leave fields alone, numbers are clamped, and text that is no
 * valid preferences document is ignored until the next save replaces it. Later tests cover the
 * output pin, widget defaults and precedence over the project state.
 */
#include "processor/Processor.h"
#include "tests/processor/MakeProcessor.h"
#include "tests/TestSupport.h"
#include "tests/processor/StateTestSupport.h"

#include <gtest/gtest.h>

using namespace statetest;
using testsupport::rootAttributeNamesByXmllint;
using testsupport::runXmllint;
using testsupport::makeProcessor;

namespace
{
std::unique_ptr<AudioPluginAudioProcessor> makePlugIn()
{
    return makeProcessor (juce::AudioProcessor::wrapperType_VST3);
}

std::unique_ptr<juce::XmlElement> prefsXml()
{
    return juce::parseXML (prefsFile());
}

void writePrefs (const juce::String& text)
{
    ASSERT_TRUE (prefsFile().replaceWithText (text));
}
} // namespace

TEST (GlobalPrefs, FirstProcessorCreatesTheFileFromItsInitialValues)
{
    // A leftover file would be read instead of created, and the values below would not be the
    // initial ones.
    ASSERT_FALSE (prefsFile().exists());
    auto processor = makePlugIn();

    const auto xml = prefsXml();
    ASSERT_NE (xml, nullptr);
    EXPECT_EQ (xml->getTagName(), "SonolumePrefs");
    const std::pair<const char*, const char*> expected[] = {
        { "savedAccents", "" }, { "glowEnabled", "1" }, { "glowAmount", "1.0" }, { "globalFont", "" },
        { "audioOutputDevicePin", "" }, { "noteNames", "0" }, { "recordFormat", "0" },
    };
    // Compared by index, so both the set of attributes and their order are fixed.
    ASSERT_EQ (xml->getNumAttributes(), (int) std::size (expected));
    for (int i = 0; i < xml->getNumAttributes(); ++i)
    {
        EXPECT_EQ (xml->getAttributeName (i), expected[i].first);
        EXPECT_EQ (xml->getAttributeValue (i), expected[i].second) << expected[i].first;
    }
    // The new file holds a pin attribute, though an empty one, and only a missing attribute leaves
    // an adoption pending.
    EXPECT_FALSE (processor->adoptOutputPinPending);

    // JUCE's default text format: UTF-8 declaration and CR LF line ends
    const auto text = prefsFile().loadFileAsString();
    EXPECT_TRUE (text.startsWith ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"));
    // With each CR LF pair removed, a remaining line feed would be a bare one.
    EXPECT_FALSE (text.replace ("\r\n", "").containsChar ('\n'));
}

TEST (GlobalPrefs, XmllintReadsTheFileWithItsAttributesInTableOrder)
{
    auto processor = makePlugIn();
    // The element's own tag does not matter: it is stored under the kind, as the name query below
    // shows.
    processor->setWidgetDefaults ("keyboard", juce::XmlElement ("anything"));
    processor->saveGlobalPrefs();

    EXPECT_TRUE (runXmllint ({ "--noout", prefsFile().getFullPathName() }).isEmpty());
    EXPECT_EQ (rootAttributeNamesByXmllint (prefsFile(), "SonolumePrefs"),
               juce::StringArray ({ "savedAccents", "glowEnabled", "glowAmount", "globalFont", "audioOutputDevicePin",
                                    "noteNames", "recordFormat" }));
    EXPECT_EQ (runXmllint ({ "--xpath", "name(/SonolumePrefs/WidgetDefaults/*[1])", prefsFile().getFullPathName() }).trim(),
               "keyboard");
}

TEST (GlobalPrefs, ReadsWithClampsAndKeepsWhatTheFileLacks)
{
    struct Case { const char* attributes; float glowAmount; int noteNames; int recordFormat; int accents; };
    // Each row starts from 0.5, 1, 1 and two accents, set below. glowAmount is held to 0..2, so 3
    // gives 2 and -1 gives 0; noteNames 5 becomes 2 and recordFormat -4 becomes 0. Text that is no
    // number reads as 0 rather than keeping the old value. An empty savedAccents clears the list,
    // while a missing one keeps both colours.
    const Case cases[] = {
        { "glowAmount=\"3\"", 2.0f, 1, 1, 2 },
        { "glowAmount=\"-1\"", 0.0f, 1, 1, 2 },
        { "noteNames=\"5\" recordFormat=\"-4\"", 0.5f, 2, 0, 2 },
        { "noteNames=\"many\"", 0.5f, 0, 1, 2 },
        { "savedAccents=\"\"", 0.5f, 1, 1, 0 },
        { "savedAccents=\" 4294925147,,4294967295 \"", 0.5f, 1, 1, 2 },
        { "savedAccents=\"7\"", 0.5f, 1, 1, 1 },
    };

    for (const auto& c : cases)
    {
        auto processor = makePlugIn();
        // Set after construction, because the constructor itself reads the file that the row
        // before left behind.
        processor->glowAmount = 0.5f;
        processor->noteNames = 1;
        processor->recordFormat = 1;
        processor->savedAccents = { juce::Colour (0xff000001), juce::Colour (0xff000002) };

        writePrefs ("<SonolumePrefs " + juce::String (c.attributes) + "/>");
        processor->loadGlobalPrefs();
        EXPECT_FLOAT_EQ (processor->glowAmount, c.glowAmount) << c.attributes;
        EXPECT_EQ (processor->noteNames, c.noteNames) << c.attributes;
        EXPECT_EQ (processor->recordFormat, c.recordFormat) << c.attributes;
        EXPECT_EQ (processor->savedAccents.size(), c.accents) << c.attributes;
    }
}

TEST (GlobalPrefs, SavedAccentsSkipBlanksAndEmptyEntries)
{
    auto processor = makePlugIn();
    writePrefs ("<SonolumePrefs savedAccents=\" 4294925147,,4294967295\"/>");
    processor->loadGlobalPrefs();

    ASSERT_EQ (processor->savedAccents.size(), 2);
    // The colours are stored as decimal ARGB: 4294925147 is 0xffff5b5b and 4294967295 is opaque
    // white.
    EXPECT_EQ (processor->savedAccents[0].getARGB(), 0xffff5b5bu);
    EXPECT_EQ (processor->savedAccents[1].getARGB(), 0xffffffffu);

    processor->saveGlobalPrefs();
    EXPECT_EQ (prefsXml()->getStringAttribute ("savedAccents"), "4294925147,4294967295");
}

TEST (GlobalPrefs, AFileThatIsNotPreferencesIsNeitherReadNorRewritten)
{
    // A wrong root, a document cut off inside an attribute, plain text, and a root holding a
    // processing instruction and text are each refused whole, although three of them carry a
    // glowAmount of 2.
    for (const auto* text : { "<SonolumeState glowAmount=\"2\"/>", "<SonolumePrefs glowAmount=\"2", "not XML",
                             "<SonolumePrefs glowAmount=\"2\"><?x?>text</SonolumePrefs>" })
    {
        auto processor = makePlugIn();
        writePrefs (text);
        processor->loadGlobalPrefs();
        EXPECT_FLOAT_EQ (processor->glowAmount, 1.0f) << text;
        EXPECT_EQ (prefsFile().loadFileAsString(), text);

        // the next save replaces it
        processor->saveGlobalPrefs();
        ASSERT_NE (prefsXml(), nullptr);
        EXPECT_EQ (prefsXml()->getTagName(), "SonolumePrefs");
    }
}

TEST (GlobalPrefs, AFileThatIsNotUtf8IsNotRead)
{
    auto processor = makePlugIn();
    // The bytes ff and fe never occur in UTF-8. They are written as raw data, less the terminating
    // zero, since going through a juce::String could re-encode them.
    const char text[] = "<SonolumePrefs glowAmount=\"2\" globalFont=\"\xff\xfe\"/>";
    ASSERT_TRUE (prefsFile().replaceWithData (text, sizeof (text) - 1));
    processor->loadGlobalPrefs();
    EXPECT_FLOAT_EQ (processor->glowAmount, 1.0f);
}

TEST (GlobalPrefs, RootAndChildrenAreMatchedWithoutRegardToCase)
{
    auto processor = makePlugIn();
    writePrefs ("<sonolumeprefs glowAmount=\"1.5\"><widgetdefaults><Keyboard a=\"1\"/></widgetdefaults></sonolumeprefs>");
    processor->loadGlobalPrefs();

    EXPECT_FLOAT_EQ (processor->glowAmount, 1.5f);
    ASSERT_NE (processor->getWidgetDefaults ("keyboard"), nullptr);
    EXPECT_EQ (processor->getWidgetDefaults ("KEYBOARD")->getStringAttribute ("a"), "1");
    EXPECT_EQ (processor->getWidgetDefaults ("pianoRoll"), nullptr);
}

TEST (GlobalPrefs, AMissingPinIsAdoptedLaterAndNeverSavedEmptyMeanwhile)
{
    struct Case { const char* file; bool pending; };
    for (const auto& c : { Case { "<SonolumePrefs/>", true },
                           Case { "<SonolumePrefs audioOutputDevicePin=\"\"/>", false },
                           Case { "<SonolumePrefs audioOutputDevicePin=\"Speakers\"/>", false } })
    {
        // Without a file the constructor writes one with an empty pin, so the flag starts false
        // and the load below has to set it for the first case.
        prefsFile().deleteFile();
        auto processor = makePlugIn();
        writePrefs (c.file);
        processor->loadGlobalPrefs();
        EXPECT_EQ (processor->adoptOutputPinPending, c.pending) << c.file;

        // a save before the adoption must not end it: the next reader still finds no pin
        processor->saveGlobalPrefs();
        // The pin is written only when no adoption is pending: an empty one in the file would
        // count as a choice already made, as the second case shows.
        EXPECT_EQ (prefsXml()->hasAttribute ("audioOutputDevicePin"), ! c.pending) << c.file;
        auto another = makePlugIn();
        EXPECT_EQ (another->adoptOutputPinPending, c.pending) << c.file;
    }

    // the adoption itself stores the pin, clears the flag and saves
    auto processor = makePlugIn();
    processor->audioOutputDevicePin = "USB Speakers";
    // Cleared before the save, since a save with the flag set would leave the pin out of the file.
    processor->adoptOutputPinPending = false;
    processor->saveGlobalPrefs();
    EXPECT_EQ (prefsXml()->getStringAttribute ("audioOutputDevicePin"), "USB Speakers");
    EXPECT_FALSE (makePlugIn()->adoptOutputPinPending);
}

TEST (GlobalPrefs, LegacyKeyboardDefaultsReplaceTheKeyboardEntryAndAreNeverWritten)
{
    writePrefs ("<SonolumePrefs><WidgetDefaults><keyboard from=\"new\"/><pianoRoll zoom=\"2\"/></WidgetDefaults>"
                "<KeyboardDefaults from=\"legacy\"/></SonolumePrefs>");
    auto processor = makePlugIn();

    ASSERT_NE (processor->widgetDefaults, nullptr);
    ASSERT_EQ (processor->widgetDefaults->getNumChildElements(), 2);
    // The old keyboard entry is gone and the legacy one stands at the end, so pianoRoll comes
    // first.
    EXPECT_EQ (processor->widgetDefaults->getChildElement (0)->getTagName(), "pianoRoll");
    EXPECT_EQ (processor->widgetDefaults->getChildElement (1)->getTagName(), "keyboard");
    EXPECT_EQ (processor->getWidgetDefaults ("keyboard")->getStringAttribute ("from"), "legacy");

    processor->saveGlobalPrefs();
    const auto xml = prefsXml();
    // Once saved, the legacy settings live on inside WidgetDefaults, the only child left.
    EXPECT_EQ (xml->getNumChildElements(), 1);
    EXPECT_EQ (xml->getChildByName ("KeyboardDefaults"), nullptr);
    EXPECT_EQ (xml->getChildByName ("WidgetDefaults")->getChildByName ("keyboard")->getStringAttribute ("from"), "legacy");
}

TEST (GlobalPrefs, WidgetDefaultsKeepOneEntryPerKindInTheOrderOfTheLastSave)
{
    auto processor = makePlugIn();
    EXPECT_EQ (processor->getWidgetDefaults ("keyboard"), nullptr);

    juce::XmlElement settings ("WidgetSettings");
    settings.setAttribute ("octaves", 3);
    processor->setWidgetDefaults ("keyboard", settings);
    processor->setWidgetDefaults ("spectrum", juce::XmlElement ("Whatever"));
    settings.setAttribute ("octaves", 5);
    // Kinds match without regard to case, so this replaces the entry of 3 octaves with one of 5,
    // and the tag takes the newer spelling.
    processor->setWidgetDefaults ("Keyboard", settings);
    // handing over the stored element itself is safe
    processor->setWidgetDefaults ("spectrum", *processor->getWidgetDefaults ("spectrum"));

    // Two entries remain, in the order each kind was last handed over: Keyboard, then spectrum.
    ASSERT_EQ (processor->widgetDefaults->getNumChildElements(), 2);
    EXPECT_EQ (processor->widgetDefaults->getChildElement (0)->getTagName(), "Keyboard");
    EXPECT_EQ (processor->widgetDefaults->getChildElement (1)->getTagName(), "spectrum");
    EXPECT_EQ (processor->getWidgetDefaults ("keyboard")->getIntAttribute ("octaves"), 5);

    processor->saveGlobalPrefs();
    auto reader = makePlugIn();
    EXPECT_EQ (reader->getWidgetDefaults ("keyboard")->getIntAttribute ("octaves"), 5);
}

TEST (GlobalPrefs, WinOverTheProjectStateAndAreCreatedFromItWhenMissing)
{
    auto processor = makePlugIn();
    writePrefs ("<SonolumePrefs glowAmount=\"1.5\"/>");
    // The file wins where it has a value: glowAmount is 1.5 there and 0.2 in the state, so 1.5
    // stays, while noteNames, absent from the file, comes from the state as 2.
    readState (*processor, "<SonolumeState glowAmount=\"0.2\" noteNames=\"2\"/>");
    EXPECT_FLOAT_EQ (processor->glowAmount, 1.5f);
    // the file's missing attributes keep the document's values, and the file is completed
    EXPECT_EQ (processor->noteNames, 2);
    EXPECT_EQ (prefsXml()->getIntAttribute ("noteNames"), 2);

    // With no file to win, the state's values stand and a new file is written from them.
    prefsFile().deleteFile();
    readState (*processor, "<SonolumeState glowAmount=\"0.2\" globalFont=\"Plex Serif\"/>");
    EXPECT_FLOAT_EQ (processor->glowAmount, 0.2f);
    EXPECT_FLOAT_EQ ((float) prefsXml()->getDoubleAttribute ("glowAmount"), 0.2f);
    EXPECT_EQ (prefsXml()->getStringAttribute ("globalFont"), "Plex Serif");
}

/*
 * Builds processors for a chosen wrapper type, writes their state as a binary block or XML, and
 * reads that or a handwritten document into the same or another processor. The results are
 * compared as attributes, as live fields and as log lines. changeEverySetting provides values that
 * differ from the initial ones, and stateAttributeOrder is the list the comparisons walk. The
 * preferences file outranks the state for the attributes it holds, so many tests delete it before
 * they read. The later tests follow the player file, whose load can be refused, can fail, or can
 * finish after the read has returned.
 */
#include "processor/Processor.h"
#include "tests/processor/MakeProcessor.h"
#include "tests/TestSupport.h"
#include "tests/LogWatch.h"
#include "tests/processor/StateTestSupport.h"
#include "tests/AwaitMessages.h"
#include "tests/PeakMemory.h"
#include "tests/instruments/player/MidiFileFixtures.h"
#include "tests/instruments/player/StalledReads.h"
#include "tests/processor/LoadMidiFile.h"

#include <cmath>
#include <gtest/gtest.h>
#include <sys/stat.h>

using namespace statetest;
using testsupport::rootAttributeNamesByXmllint;
using testsupport::runXmllint;
using Wrapper = juce::AudioProcessor::WrapperType;
using testsupport::makeProcessor;

namespace
{
// The attributes of "SonolumeState" in the order they must be written.
const juce::StringArray stateAttributeOrder {
    "schemaVersion", "soundSource", "synthVolume", "internalInstrument", "hardwareMidiOutId", "themeMode",
    "accentColour", "canvasBgColour", "canvasTransparent", "canvasBgImage", "canvasBgFit", "canvasBgDim",
    "savedAccents", "glowEnabled", "glowAmount", "globalFont", "vizColorMap", "noteNames", "globalKeyIndex",
    "statusBarVisible", "statusBarItem0", "statusBarItem1", "statusBarItem2", "statusBarItem3",
    "statusBarItem4", "statusBarItem5", "statusBarItem6", "sustainEnabled", "analysisSource",
    "passInputToOutput", "srcAppGain", "srcDesktopGain", "srcInputGain", "srcAppTracks", "srcDesktopTracks",
    "srcInputTracks", "inputDevice", "inputMono", "recClipSeconds", "recBitDepth", "recSaveDir", "videoRes",
    "videoFps", "videoFormat", "videoMaxSizeMB", "videoTargetSeconds", "videoAlpha", "videoAlphaCodec",
    "videoSaveDir", "syphonEnabled", "syphonAlphaMode", "copyRecordingToClipboard", "captureSyncMs",
    "recordFormat", "metroBpm", "metroNum", "metroDen", "metroSubdiv", "metroVolume", "metroSound",
    "metroAccent", "metroAudible", "metroInCapture", "metroHostSync", "playerFile", "playerTempoScale",
    "playerLoop", "playerTrackMute", "playerTrackSolo", "playerMuteCh10", "playerProgramChanges",
    "playerSyncMetronomeTempo", "playerSendToPluginOut", "playerInMidiTakes"
};

/** Moves every setting away from its initial value, within the ranges the reader allows. */
void changeEverySetting (AudioPluginAudioProcessor& p)
{
    // The two save folders must be absolute, because the reader ignores a relative one and the
    // round trip would then lose it. Building them from the home folder gives an absolute path on
    // the machine that runs the test.
    const auto home = juce::File::getSpecialLocation (juce::File::userHomeDirectory);
    p.soundSources.soundSource = 2;
    p.soundSources.synth.gain = 0.5f;
    p.soundSources.setInternalInstrument ("wurlitzer");
    // The two bytes c3 a9 are one non-ASCII character, so the round trip also covers text whose
    // byte count differs from its character count.
    p.soundSources.hardwareMidiOutId = juce::String::fromUTF8 ("Port \xc3\xa9 2");
    p.settings.themeMode = 1;
    p.settings.accentColour = juce::Colour (0xff3366cc);
    // An alpha of 0x80 shows that the transparency of this colour is written and read back along
    // with its red, green and blue.
    p.settings.canvasBgColour = juce::Colour (0x80102030);
    p.settings.canvasTransparent = true;
    p.settings.canvasBgImage = home.getChildFile ("stage.png").getFullPathName();
    p.settings.canvasBgFit = 2;
    p.settings.canvasBgDim = 0.5f;
    p.settings.savedAccents = { juce::Colour (0xff112233), juce::Colour (0xffaabbcc) };
    p.settings.glowEnabled = false;
    p.settings.glowAmount = 1.5f;
    p.settings.globalFont = "Plex Serif";
    p.settings.vizColorMap = 3;
    p.settings.noteNames = 2;
    p.settings.globalKeyIndex = 14;
    p.settings.statusBarVisible = false;
    p.settings.statusBarItems.fill (false);
    p.noteTracker.sustainEnabled = true;
    p.routing.analysisSource = 1;
    p.routing.passInputToOutput = true;
    // Each source gets its own gain, so two sources swapped on the way out or in would show. The
    // values stay inside the 0 to 1.5 that the reader accepts and have exact float forms.
    const float gains[] = { 0.5f, 0.75f, 1.25f };
    for (int source = 0; source < 3; ++source)
    {
        p.routing.audioBridge.setGain (source, gains[source]);
        // Gives the masks 2, 4 and 8 for sources 0, 1 and 2: one different bit each, and within
        // the upper limit of 15 that the reader applies.
        p.routing.audioBridge.setTrackMask (source, 2 << source);
    }
    p.externalSources.inputDevice.set ("Studio Interface");
    p.externalSources.setInputMono (false);
    p.takes.recorder->recClipSeconds = 30.0;
    p.takes.recorder->recBitDepth = 24;
    p.takes.recorder->recSaveDir.set (home.getChildFile ("Takes").getFullPathName());
    p.settings.videoRes = 1;
    p.settings.videoFps = 30;
    p.settings.videoFormat = 1;
    p.settings.videoMaxSizeMB = 100;
    p.settings.videoTargetSeconds = 120;
    p.settings.videoAlpha = true;
    p.settings.videoAlphaCodec = 3;
    p.settings.videoSaveDir = home.getChildFile ("Films").getFullPathName();
    p.settings.syphonEnabled = true;
    p.settings.syphonAlphaMode = 2;
    p.settings.copyRecordingToClipboard = false;
    // Must stay between -100 and 200, or reading would clamp it and the written and restored
    // blocks would differ. The negative value also covers the sign.
    p.routing.captureSyncMs = -40;
    p.settings.recordFormat = 2;
    p.metronome.bpm = 96.5;
    p.metronome.numerator = 7;
    p.metronome.denominator = 8;
    p.metronome.subdivision = 3;
    p.metronome.volume = 0.4f;
    p.metronome.sound = 2;
    p.metronome.accent = false;
    p.metronome.audible = false;
    p.metronome.inCapture = true;
    p.metronome.hostSync = false;
    // The speed has to lie between 0.25 and 2 to survive reading. The player's file is not set in
    // this function, which is why the round trip makes an exception for "playerFile" when it
    // checks that the attributes have changed.
    p.filePlayback.midiFilePlayer.tempoScale = 1.5;
    p.filePlayback.midiFilePlayer.looping = true;
    p.filePlayback.midiFilePlayer.trackMute = 5;
    p.filePlayback.midiFilePlayer.trackSolo = 3;
    p.filePlayback.midiFilePlayer.muteChannel10 = false;
    p.filePlayback.midiFilePlayer.programChanges = true;
    p.settings.playerSyncMetronomeTempo = false;
    p.filePlayback.playerSendToPluginOut = true;
    p.filePlayback.playerInMidiTakes = true;
}

// Plays one note through four blocks of 256 samples and tells whether the result has neither
// not-a-number nor an infinity. The same buffer goes through each call, so the check sees what it
// holds after the fourth block. prepareToPlay has to come first, as JUCE requires it before
// processBlock.
bool outputIsFinite (AudioPluginAudioProcessor& processor)
{
    processor.prepareToPlay (48000.0, 256);
    juce::AudioBuffer<float> buffer (2, 256);
    buffer.clear();
    juce::MidiBuffer midi;
    midi.addEvent (juce::MidiMessage::noteOn (1, 60, (juce::uint8) 100), 0);
    for (int block = 0; block < 4; ++block)
        processor.processBlock (buffer, midi);

    for (int channel = 0; channel < buffer.getNumChannels(); ++channel)
        for (int i = 0; i < buffer.getNumSamples(); ++i)
            if (! std::isfinite (buffer.getSample (channel, i)))
                return false;
    return true;
}
} // namespace

// Writes a fully changed processor, reads the block into a new one and expects that one to write
// the same bytes. Comparing whole blocks also covers the attribute order and the number
// formatting, which a comparison by value would miss.
TEST (ProcessorState, RoundTripsEverySettingByteForByte)
{
    // The preferences win over the state for their attributes: either there is no preferences
    // file when the state is read, or it holds the same values.
    struct Case { Wrapper wrapper; bool prefsHoldTheSameValues; };
    for (const auto& c : { Case { juce::AudioProcessor::wrapperType_VST3, false },
                           Case { juce::AudioProcessor::wrapperType_VST3, true },
                           Case { juce::AudioProcessor::wrapperType_Standalone, false } })
    {
        SCOPED_TRACE (juce::String (juce::AudioProcessor::getWrapperTypeDescription (c.wrapper))
                      + (c.prefsHoldTheSameValues ? ", same preferences" : ", no preferences"));
        // The starting values must come from a processor built without preferences; a file left by
        // an earlier case would put changed values into them.
        prefsFile().deleteFile();
        const auto initial = stateXmlOf (*makeProcessor (c.wrapper));

        auto original = makeProcessor (c.wrapper);
        changeEverySetting (*original);
        const auto written = stateOf (*original);
        const auto writtenXml = juce::AudioProcessor::getXmlFromBinary (written.getData(), (int) written.getSize());
        // Starts at 1 because entry 0 is "schemaVersion", which belongs to the format and does not
        // change with the settings.
        for (int i = 1; i < stateAttributeOrder.size(); ++i)
        {
            const auto& name = stateAttributeOrder[i];
            if (name != "playerFile")
            {
                // Guards the round trip itself: a setting still at its initial value would come
                // back equal even if the reader ignored it. A new attribute in the list therefore
                // also needs a changed value in changeEverySetting.
                EXPECT_NE (writtenXml->getStringAttribute (name), initial->getStringAttribute (name)) << name;
            }
        }

        // With the same values saved as preferences, it makes no difference to the expected result
        // that they win over the state.
        if (c.prefsHoldTheSameValues)
            original->saveGlobalPrefs();
        auto restored = makeProcessor (c.wrapper);
        // The deletion comes after the new processor is built and directly before the state is
        // read, so that no preferences are there to override the block.
        if (! c.prefsHoldTheSameValues)
            prefsFile().deleteFile();
        restored->setStateInformation (written.getData(), (int) written.getSize());

        EXPECT_EQ (stateOf (*restored), written);
    }
}

// The plug-in writes one child element even when the processor is used just as makeProcessor
// returns it, while the standalone application writes none.
TEST (ProcessorState, OnlyThePlugInWritesTheHostedInstrumentAsLastChild)
{
    struct Case { Wrapper wrapper; bool hasInstrument; };
    for (const auto& c : { Case { juce::AudioProcessor::wrapperType_VST3, true },
                           Case { juce::AudioProcessor::wrapperType_Standalone, false } })
    {
        const auto xml = stateXmlOf (*makeProcessor (c.wrapper));
        ASSERT_NE (xml, nullptr);
        EXPECT_EQ (xml->getNumChildElements(), c.hasInstrument ? 1 : 0);
        if (c.hasInstrument)
        {
            EXPECT_EQ (xml->getChildElement (xml->getNumChildElements() - 1)->getTagName(), "ExternalInstrument");
        }
    }
}

// Reads the state with a parser other than JUCE's, so that a mistake shared by JUCE's writer and
// reader would not stay hidden. The order is compared as a whole list, and a missing, additional
// or moved attribute fails.
TEST (ProcessorState, XmllintReadsTheStateWithItsAttributesInTableOrder)
{
    auto processor = makeProcessor (juce::AudioProcessor::wrapperType_VST3);
    changeEverySetting (*processor);
    const auto block = stateOf (*processor);

    // The text between the 8-byte header and the terminating zero.
    const auto* bytes = static_cast<const char*> (block.getData());
    // The size is unsigned, so without this check the subtraction of 9 below could wrap around to
    // a huge length.
    ASSERT_GT (block.getSize(), 9u);
    EXPECT_EQ (bytes[block.getSize() - 1], 0);
    const auto file = testsupport::outputFolder().getNonexistentChildFile ("state", ".xml");
    // JUCE's block starts with a 4-byte marker and a 4-byte length and ends with a zero. Taking
    // off 8 + 1 = 9 bytes leaves plain XML text, which is what xmllint can read.
    ASSERT_TRUE (file.replaceWithData (bytes + 8, block.getSize() - 9));

    // With "--noout" xmllint prints nothing for a well-formed document, so empty output means that
    // it was accepted.
    EXPECT_TRUE (runXmllint ({ "--noout", file.getFullPathName() }).isEmpty());
    EXPECT_EQ (rootAttributeNamesByXmllint (file, "SonolumeState"), stateAttributeOrder);
    EXPECT_EQ (runXmllint ({ "--xpath", "name(/SonolumeState/*[last()])", file.getFullPathName() }).trim(),
               "ExternalInstrument");
    file.deleteFile();
}

// Reads one out-of-range attribute at a time and looks at what the processor then writes. For
// example, metroNum="40" comes back as 16 and "0" as 1, so a value is moved to the nearest limit
// instead of being dropped.
TEST (ProcessorState, ClampsValuesThatNoControlOffers)
{
    struct Case { const char* attribute; const char* text; double expected; };
    const Case cases[] = {
        { "metroNum", "0", 1 },          { "metroNum", "40", 16 },         { "metroDen", "64", 32 },
        { "metroDen", "-3", 1 },         { "metroSubdiv", "9", 4 },        { "metroBpm", "5", 20 },
        { "metroBpm", "1000", 400 },     { "metroVolume", "2", 1 },        { "metroSound", "9", 3 },
        { "canvasBgDim", "1.5", 0.8 },   { "canvasBgFit", "7", 3 },        { "srcAppTracks", "31", 15 },
        { "videoTargetSeconds", "0", 1 }, { "videoMaxSizeMB", "-5", 0 },   { "syphonAlphaMode", "7", 2 },
        { "recClipSeconds", "0", 1 },    { "recClipSeconds", "999", 300 }, { "playerTempoScale", "0.1", 0.25 },
        { "playerTempoScale", "3", 2 },  { "noteNames", "5", 2 },          { "recordFormat", "-3", 0 },
        // a foreign or hand-edited state must not blast the output
        { "synthVolume", "5", 1 },       { "synthVolume", "-1", 0 },       { "srcAppGain", "10", 1.5 },
        { "srcDesktopGain", "-2", 0 },   { "srcInputGain", "1e9", 1.5 },   { "captureSyncMs", "100000", 200 },
        { "captureSyncMs", "-5000", -100 },
    };

    auto processor = makeProcessor (juce::AudioProcessor::wrapperType_VST3);
    for (const auto& c : cases)
    {
        // without a preferences file, the preferences keep what the state gave
        prefsFile().deleteFile();
        readState (*processor, "<SonolumeState " + juce::String (c.attribute) + "=\"" + c.text + "\"/>");
        // The tolerance is for limits such as 0.8, which have no exact binary form and may be
        // rounded on the way through a float and text.
        EXPECT_NEAR (stateXmlOf (*processor)->getDoubleAttribute (c.attribute), c.expected, 1e-6)
            << c.attribute << "=" << c.text;
    }

    // the objects that make the sound hold the clamped values
    readState (*processor, "<SonolumeState synthVolume=\"5\" srcInputGain=\"9\" captureSyncMs=\"1000\"/>");
    // Looks at the live fields as well, since a clamp applied while writing would satisfy the loop
    // above and still let a gain of 5 reach the sound. Source index 2 is the one that srcInputGain
    // sets.
    EXPECT_FLOAT_EQ (processor->soundSources.synth.gain, 1.0f);
    EXPECT_FLOAT_EQ (processor->routing.audioBridge.getGain (2), 1.5f);
    EXPECT_EQ (processor->routing.captureSyncMs.load(), 200);
}

// Reads an empty root into a processor with changed settings. This separates three rules for an
// absent attribute: go back to the initial value, keep the current one, or, for the key, become
// -1. Starting from a fresh processor would not show the difference between the first two.
TEST (ProcessorState, MissingAttributesTakeTheirDefaultsOrKeepTheCurrentValue)
{
    // These attributes leave the setting alone when they are absent. Moving a name in or out of
    // this list changes what an older or shorter document does to a running processor.
    const juce::StringArray keepCurrent { "internalInstrument", "canvasTransparent", "canvasBgImage", "canvasBgFit",
                                          "canvasBgDim", "glowEnabled", "glowAmount", "globalFont", "noteNames",
                                          "recSaveDir", "videoSaveDir", "syphonEnabled", "recordFormat",
                                          "playerFile" };
    const auto initial = stateXmlOf (*makeProcessor (juce::AudioProcessor::wrapperType_VST3));

    auto processor = makeProcessor (juce::AudioProcessor::wrapperType_VST3);
    changeEverySetting (*processor);
    const auto changed = stateXmlOf (*processor);
    prefsFile().deleteFile();
    readState (*processor, "<SonolumeState/>");
    const auto read = stateXmlOf (*processor);

    for (const auto& name : stateAttributeOrder)
    {
        // The key is tested first because it fits neither group: it goes from 14 to -1, which
        // stands for no key.
        const auto expected = name == "globalKeyIndex" ? juce::String ("-1")
                            : keepCurrent.contains (name) ? changed->getStringAttribute (name)
                                                          : initial->getStringAttribute (name);
        EXPECT_EQ (read->getStringAttribute (name), expected) << name;
    }
    // Reads the fields directly, so the two defaults are also pinned as numbers and not just as
    // equal to those of a fresh processor.
    EXPECT_EQ (processor->settings.accentColour.getARGB(), 0xffff5b5bu);
    EXPECT_EQ (processor->settings.globalKeyIndex, -1);
}

// Feeds damaged, foreign and extreme documents to setStateInformation. Input that cannot be read
// must leave the initial values untouched; input that can be read changes what it names and falls
// back for the rest. In both cases the processor must still produce finite output afterwards.
TEST (ProcessorState, BadInputLeavesTheProcessorRunningWithWhatWasUnderstood)
{
    juce::MemoryBlock valid;
    {
        auto source = makeProcessor (juce::AudioProcessor::wrapperType_VST3);
        changeEverySetting (*source);
        valid = stateOf (*source);
    }
    // JUCE's parser accepts an element cut after a whole attribute, but not one cut inside a value.
    const auto cutAt = [&valid] (const char* text, int offset)
    {
        // Copies the block up to a place in its text; the length in the header still gives the
        // full text. indexOf counts characters while the copy counts bytes. The two agree here
        // because the text before synthVolume is ASCII, and the non-ASCII port name comes later in
        // the order.
        const auto xmlText = juce::String::fromUTF8 (static_cast<const char*> (valid.getData()) + 8, (int) valid.getSize() - 9);
        return juce::MemoryBlock (valid.getData(), (size_t) (8 + xmlText.indexOf (text) + offset));
    };
    // The searched text is 13 characters long, so an offset of 15 keeps two characters of the
    // value and loses its closing quote.
    const auto cutInsideValue = cutAt ("synthVolume=\"", 15);
    // The leading space is part of the search, so the cut falls right behind the closing quote of
    // soundSource. That is why this case still yields soundSource 2.
    const auto cutAfterAttribute = cutAt (" synthVolume=", 0);
    juce::MemoryBlock randomBytes (300);
    // The fixed seed gives the same 300 bytes on each run, so a failure can be repeated.
    juce::Random (8).fillBitsRandomly (randomBytes.getData(), randomBytes.getSize());

    // A document that is read gives "no key" for its missing globalKeyIndex; every other
    // attribute it lacks keeps its initial value here.
    struct Case
    {
        const char* name;
        juce::MemoryBlock data;
        // Whether the document is accepted as a whole. This decides if the key is expected to
        // become -1 or to keep its initial value.
        bool isRead;
        // A line that the log must contain, or null where the case makes no demand on the log.
        const char* logLine;
        // The attributes expected to differ from the initial state, with the exact text that is
        // written back. What a case leaves out here is expected at its initial value, so a value
        // that was wrongly taken over fails too.
        std::vector<std::pair<juce::String, juce::String>> understood;
    };
    // In "absurd numbers", metroNum 2147483648 is one more than a 32-bit int can hold, yet must
    // give the upper limit 16 and not a wrapped negative number. videoFps has no smaller limit and
    // stops at 2147483647. The accent colour -1 becomes 4294967295, which is all 32 bits set.
    // synthVolume "nan" is absent from the expected list, since it must leave the initial value.
    const Case cases[] = {
        { "empty block", {}, false, nullptr, {} },
        { "random bytes", randomBytes, false, nullptr, {} },
        { "state cut inside a value", cutInsideValue, false, nullptr, {} },
        { "state cut after an attribute", cutAfterAttribute, true, nullptr, { { "soundSource", "2" } } },
        { "header without text", juce::MemoryBlock (valid.getData(), 8), false, nullptr, {} },
        { "invalid UTF-8", [] {
              auto block = binaryOf ("<SonolumeState metroBpm=\"90\" inputDevice=\"ab\"/>");
              // The byte 0xff cannot occur in UTF-8. One such byte makes the whole document
              // unreadable, so the well-formed metroBpm in front of it is not taken either.
              static_cast<char*> (block.getData())[block.getSize() - 6] = '\xff';
              return block;
          }(), false, nullptr, {} },
        { "a length that cuts a character in two", [] {
              const std::string text = "<SonolumeState metroBpm=\"90\" inputDevice=\"a\xcf\x8a\"/>";
              auto block = binaryOf (juce::String::fromUTF8 (text.data(), (int) text.size()));
              const auto cut = (juce::uint32) text.find ('\xcf') + 1;   // the text ends inside the character
              // The length is stored at byte 4, lowest byte first. The character's first byte is
              // at index 43, so the length becomes 44, written as 2c 00 00 00. The second byte is
              // still in the block but lies outside the declared text.
              auto* length = static_cast<juce::uint8*> (block.getData()) + 4;
              for (int i = 0; i < 4; ++i)
                  length[i] = (juce::uint8) (cut >> (8 * i));
              return block;
          }(), false, nullptr, {} },
        // JUCE's parser would never return from this one
        { "instruction inside the root", binaryOf ("<SonolumeState metroBpm=\"90\"><?x?>text</SonolumeState>"), false,
          nullptr, {} },
        { "wrong root", binaryOf ("<SonolumePrefs glowAmount=\"2\" metroBpm=\"90\"/>"), false, nullptr, {} },
        { "root in lower case", binaryOf ("<sonolumestate metroBpm=\"90\"/>"), true, nullptr, { { "metroBpm", "90.0" } } },
        { "newer schema", binaryOf ("<SonolumeState schemaVersion=\"2\" metroBpm=\"90\" futureThing=\"7\"/>"), true,
          "Processor state was written by a newer Sonolume (schema 2 > 1); reading what is understood and ignoring the rest.",
          { { "metroBpm", "90.0" } } },
        // not-a-number counts as absent; infinities and overflowing integers are clamped
        { "absurd numbers",
          binaryOf ("<SonolumeState metroBpm=\"1e3081111111111111111111\" playerTempoScale=\"2e-77777777777777777\" synthVolume=\"nan\" captureSyncMs=\"-99999999999999999999999\" "
                    "metroNum=\"2147483648\" videoFps=\"99999999999\" accentColour=\"-1\" srcAppGain=\"-inf\" "
                    "recClipSeconds=\"NaN\" glowAmount=\"inf\" soundSource=\"-2147483648\" schemaVersion=\"-9\"/>"),
          true, nullptr,
          { { "metroBpm", "400.0" }, { "playerTempoScale", "0.25" }, { "captureSyncMs", "-100" }, { "metroNum", "16" }, { "videoFps", "2147483647" },
            { "accentColour", "4294967295" }, { "srcAppGain", "0.0" }, { "soundSource", "-2147483648" } } },
        { "non-absolute saved path", binaryOf ("<SonolumeState recSaveDir=\"Recordings/Mine\"/>"), true,
          "State: ignoring a non-absolute saved path 'Recordings/Mine' (written on another platform?)", {} },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        prefsFile().deleteFile();
        // The comparison values come from a separate processor built under the same conditions, so
        // the table does not have to repeat the defaults.
        const auto defaults = stateXmlOf (*makeProcessor (juce::AudioProcessor::wrapperType_VST3));
        auto processor = makeProcessor (juce::AudioProcessor::wrapperType_VST3);
        processor->setStateInformation (c.data.getData(), (int) c.data.getSize());

        juce::StringPairArray expected;
        // The expectation is built in layers, and the order matters: first the initial values,
        // then the key for a document that was read, and last what the case names, which may
        // replace either.
        for (int i = 0; i < defaults->getNumAttributes(); ++i)
            expected.set (defaults->getAttributeName (i), defaults->getAttributeValue (i));
        if (c.isRead)
            expected.set ("globalKeyIndex", "-1");
        for (const auto& [name, value] : c.understood)
            expected.set (name, value);

        const auto read = stateXmlOf (*processor);
        for (const auto& name : stateAttributeOrder)
            EXPECT_EQ (read->getStringAttribute (name), expected[name]) << name;
        if (c.logLine != nullptr)
        {
            EXPECT_TRUE (testsupport::readLog().contains (c.logLine)) << c.logLine;
        }
        EXPECT_TRUE (outputIsFinite (*processor));
    }
    // A schema version below the current one must not be reported as newer. This is checked after
    // the loop, when the case with version -9 has been read.
    EXPECT_FALSE (testsupport::readLog().contains ("(schema -9"));
}

// The text has a leading blank and an empty entry between two commas, and neither may become a
// colour. The numbers are ARGB values in decimal: 4294925147 is 0xffff5b5b. Writing the list again
// gives the cleaned form.
TEST (ProcessorState, SavedAccentsSkipBlanksAndEmptyEntries)
{
    auto processor = makeProcessor (juce::AudioProcessor::wrapperType_VST3);
    prefsFile().deleteFile();
    readState (*processor, "<SonolumeState savedAccents=\" 4294925147,,4294967295\"/>");

    ASSERT_EQ (processor->settings.savedAccents.size(), 2);
    EXPECT_EQ (processor->settings.savedAccents[0].getARGB(), 0xffff5b5bu);
    EXPECT_EQ (processor->settings.savedAccents[1].getARGB(), 0xffffffffu);
    EXPECT_EQ (stateXmlOf (*processor)->getStringAttribute ("savedAccents"), "4294925147,4294967295");
}

TEST (ProcessorState, SavedFoldersChangeOnlyForAbsolutePaths)
{
    const auto folder = juce::File::getSpecialLocation (juce::File::userHomeDirectory).getChildFile ("Takes");
    struct Case { juce::String text; juce::String expected; bool logged; };
    // The order of the cases matters, as one processor goes through them all. The first sets the
    // folder, the next three must leave it as it is, and the last replaces it. An empty text is
    // ignored without a log line, while a relative path or one with a drive letter is ignored with
    // one.
    const Case cases[] = {
        { folder.getFullPathName(), folder.getFullPathName(), false },
        { "", folder.getFullPathName(), false },
        { "Recordings/Mine", folder.getFullPathName(), true },
        { "C:\\Users\\me\\Music", folder.getFullPathName(), true },
        { "/tmp/Other", "/tmp/Other", false },
    };

    auto processor = makeProcessor (juce::AudioProcessor::wrapperType_VST3);
    for (const auto& c : cases)
    {
        readState (*processor, "<SonolumeState recSaveDir=\"" + c.text + "\" videoSaveDir=\"" + c.text + "\"/>");
        EXPECT_EQ (processor->takes.recorder->recSaveDir.get(), c.expected) << c.text;
        EXPECT_EQ (processor->settings.videoSaveDir, c.expected.isEmpty() ? juce::String() : c.expected) << c.text;
        const auto line = "State: ignoring a non-absolute saved path '" + c.text + "' (written on another platform?)";
        // The text is part of the expected line, so a line logged for one case is not mistaken for
        // that of another although the whole log is searched.
        EXPECT_EQ (testsupport::readLog().contains (line), c.logged) << c.text;
    }
}

TEST (ProcessorState, PlayerFileLoadsOnlyFromAnExistingAbsoluteMidiFile)
{
    const auto home = juce::File::getSpecialLocation (juce::File::userHomeDirectory);
    // The file carries its own tempo of 90, unlike the 150 in the state read below, so the
    // metronome shows which of the two was applied last.
    const auto song = midifixtures::writeMidiFile (home.getChildFile ("song.mid"),
                                                   { { { 0.0, midifixtures::tempo (90.0) } },
                                                     { { 0.0, juce::MidiMessage::noteOn (1, 60, (juce::uint8) 90) } } });
    const auto broken = home.getChildFile ("broken.mid");
    // Just the four letters that open a MIDI header, with nothing behind them: the file exists and
    // can be read, but its content has to be refused.
    ASSERT_TRUE (broken.replaceWithText ("MThd"));
    const auto dash = juce::String::fromUTF8 (" \xe2\x80\x94 ");
    struct Case { juce::String text; bool loads; juce::StringArray logLines; };
    const Case cases[] = {
        { "", false, {} },
        { song.getFullPathName(), true, {} },
        { "/no/such/song.mid", false,
          { "MidiFilePlayer: load failed" + dash + "File not found: song.mid",
            "MidiFilePlayer: could not restore /no/such/song.mid" + dash + "File not found: song.mid" } },
        { home.getFullPathName(), false,
          { "MidiFilePlayer: load failed" + dash + home.getFileName() + " is a folder, not a file",
            "MidiFilePlayer: could not restore " + home.getFullPathName() + dash + home.getFileName() + " is a folder, not a file" } },
        { "songs/song.mid", false,
          { "State: ignoring a non-absolute saved path 'songs/song.mid' (written on another platform?)",
            "MidiFilePlayer: could not restore songs/song.mid" + dash + "file missing" } },
        { broken.getFullPathName(), false,
          { "MidiFilePlayer: load failed" + dash + "broken.mid is not a MIDI file",
            "MidiFilePlayer: could not restore " + broken.getFullPathName() + dash + "broken.mid is not a MIDI file" } },
    };

    for (const auto& c : cases)
    {
        // A new processor for each case, because a song that is already loaded stays loaded when a
        // later file fails.
        auto processor = makeProcessor (juce::AudioProcessor::wrapperType_VST3);
        // Created before the state is read, so that newLines returns just what this case logged.
        const LogWatch log;
        readState (*processor, "<SonolumeState playerFile=\"" + c.text + "\" metroBpm=\"150\"/>");
        // This field names a file that did load and is empty after a failure. The written state is
        // different: it keeps the path that failed, as later tests check through stateXmlOf.
        EXPECT_EQ (processor->settings.playerFile, c.loads ? c.text : juce::String()) << c.text;
        EXPECT_EQ (processor->filePlayback.midiFilePlayer.fileLoaded, c.loads) << c.text;
        // MIDI stores a tempo as whole microseconds per quarter note. 60000000 / 90 is rounded to
        // 666667, which reads back as about 89.99996, hence the tolerance.
        EXPECT_NEAR (processor->metronome.bpm.load(), c.loads ? 90.0 : 150.0, 1.0e-3) << "the file's tempo wins: " << c.text;
        juce::StringArray logged;
        // Drops the message about a successful load, so the good file expects an empty list. The
        // other lines are compared in order: the reason for the refusal comes before the failed
        // restore.
        for (const auto& line : log.newLines())
            if (! line.startsWith ("MidiFilePlayer: loaded") && (line.startsWith ("MidiFilePlayer: ") || line.startsWith ("State: ")))
                logged.add (line);
        EXPECT_EQ (logged, c.logLines) << c.text;
    }
}

// The element from the state waits as the pending instrument. A state without one must not clear
// it, and a state that has one replaces it.
TEST (ProcessorState, KeepsTheLastHostedInstrumentElementUntilItIsRestored)
{
    auto processor = makeProcessor (juce::AudioProcessor::wrapperType_VST3);
    EXPECT_EQ (processor->soundSources.getPendingExternalInstrument(), nullptr);

    readState (*processor, "<SonolumeState><ExternalInstrument pluginState=\"first\"/></SonolumeState>");
    ASSERT_NE (processor->soundSources.getPendingExternalInstrument(), nullptr);
    EXPECT_EQ (processor->soundSources.getPendingExternalInstrument()->getStringAttribute ("pluginState"), "first");

    readState (*processor, "<SonolumeState/>");
    ASSERT_NE (processor->soundSources.getPendingExternalInstrument(), nullptr);
    EXPECT_EQ (processor->soundSources.getPendingExternalInstrument()->getStringAttribute ("pluginState"), "first");

    // Of several matching children the first counts, and the tag's case is ignored: "second" is
    // taken although "third" has the exact spelling. The unrelated element in front is skipped.
    readState (*processor, "<SonolumeState><Other/><externalinstrument pluginState=\"second\"/>"
                           "<ExternalInstrument pluginState=\"third\"/></SonolumeState>");
    EXPECT_EQ (processor->soundSources.getPendingExternalInstrument()->getStringAttribute ("pluginState"), "second");
}

TEST (ProcessorState, ReadingRoutesTheSourcesAndSetsUpTheInput)
{
    auto processor = makeProcessor (juce::AudioProcessor::wrapperType_Standalone);
    // The mask 4 has just its third bit set, which is T3 in the log line below. T1 has to come
    // from the other two sources, whose masks are absent and so take their initial values.
    readState (*processor, "<SonolumeState srcDesktopTracks=\"4\" inputMono=\"0\" inputDevice=\"Line In\"/>");

    EXPECT_EQ (processor->routing.getRoutedTrackCount(), 2);
    EXPECT_TRUE (testsupport::readLog().contains ("Record tracks: 2 active (T1, T3), ring 4 ch (reallocated)"));
    EXPECT_FALSE (processor->externalSources.inputMeterTap->mono.load());
    EXPECT_EQ (processor->externalSources.inputDevice.get(), "Line In");
    // the reader opens nothing
    EXPECT_FALSE (processor->externalSources.inputMeterTap->isOpen.load());
    EXPECT_FALSE (processor->externalSources.desktopCaptureActive.load());
}

// The expected speed is the metronome's tempo divided by the file's, held between 0.25 and 2. So
// 120 / 100 gives 1.2, 120 / 30 = 4 becomes 2, and 60 / 400 = 0.15 becomes 0.25. Without a loaded
// file, or with a file tempo of zero or less, the speed stays as it was.
TEST (ProcessorState, PlayerSpeedFollowsTheMetronomeOnlyWhenAFileHasATempo)
{
    struct Case { bool loaded; double fileBpm; double metronomeBpm; double expected; };
    const Case cases[] = {
        { true, 0.0, 120.0, 1.3 }, { true, -5.0, 120.0, 1.3 }, { true, 60.0, 120.0, 2.0 }, { true, 100.0, 120.0, 1.2 },
        { true, 30.0, 120.0, 2.0 }, { true, 400.0, 60.0, 0.25 }, { false, 100.0, 120.0, 1.3 },
    };

    auto processor = makeProcessor (juce::AudioProcessor::wrapperType_VST3);
    for (const auto& c : cases)
    {
        // Set again for each case, since the call leaves it alone in some of them. 1.3 is a result
        // that none of the divisions gives, so an untouched speed can be told from a computed one.
        processor->filePlayback.midiFilePlayer.tempoScale = 1.3;
        processor->filePlayback.midiFilePlayer.fileLoaded = c.loaded;
        processor->filePlayback.midiFilePlayer.fileTempoBpm = c.fileBpm;
        processor->metronome.bpm = c.metronomeBpm;
        processor->filePlayback.syncPlayerTempoToMetronome();
        EXPECT_DOUBLE_EQ (processor->filePlayback.midiFilePlayer.tempoScale, c.expected) << c.loaded << " " << c.fileBpm << " " << c.metronomeBpm;
    }
}

TEST (ProcessorState, APlayerFileThatIsNoRegularFileIsRefusedAtOnceInBoundedMemoryAndStaysSaved)
{
    const auto home = juce::File::getSpecialLocation (juce::File::userHomeDirectory);
    // no writer: opened to be read, it would wait for one for good
    const auto pipe = home.getChildFile ("pipe.mid");
    // mkfifo fails if the name already exists, so the test needs a home folder that has no
    // pipe.mid yet.
    ASSERT_EQ (::mkfifo (pipe.getFullPathName().toRawUTF8(), 0600), 0);
    const auto folder = home.getChildFile ("folder.mid");
    ASSERT_TRUE (folder.createDirectory());
    const auto dash = juce::String::fromUTF8 (" \xe2\x80\x94 ");

    struct Case { juce::File file; juce::String reason; };
    // The three kinds fail in different ways if they are simply opened and read: the pipe blocks,
    // the device delivers zeros without end, and the folder has no bytes to read. The name
    // pipe.mid or folder.mid must not be enough to have it accepted.
    const Case cases[] {
        { pipe, "pipe.mid is a named pipe, not a file" },
        { juce::File ("/dev/zero"), "zero is a device, not a file" },
        { folder, "folder.mid is a folder, not a file" },
    };
    for (const auto& c : cases)
    {
        const auto path = c.file.getFullPathName();
        auto processor = makeProcessor (juce::AudioProcessor::wrapperType_Standalone);
        const LogWatch log;
        // The peak is reset and the baseline taken after the processor is built, so the difference
        // below covers reading the state and not the processor's own memory.
        ASSERT_TRUE (testsupport::resetPeakMemory());
        const auto memoryBefore = testsupport::residentMemory();
        const auto started = juce::Time::getMillisecondCounterHiRes();
        readState (*processor, "<SonolumeState playerFile=\"" + path + "\"/>");

        // A refusal made before any reading takes far less than a second, whereas a restore stuck
        // on the pipe or the device would exceed it.
        EXPECT_LT (juce::Time::getMillisecondCounterHiRes() - started, 1000.0) << path;
        EXPECT_LT (testsupport::peakMemory() - memoryBefore, 32 * 1024 * 1024) << path;
        EXPECT_EQ (log.newLinesStartingWith ("MidiFilePlayer: "),
                   juce::StringArray ("MidiFilePlayer: load failed" + dash + c.reason, "MidiFilePlayer: could not restore " + path + dash + c.reason))
            << path;
        EXPECT_FALSE (processor->filePlayback.midiFilePlayer.fileLoaded) << path;
        EXPECT_EQ (stateXmlOf (*processor)->getStringAttribute ("playerFile"), path) << path << ": the saved file stays saved";
    }
}

TEST (ProcessorState, ASavedPlayerFileThatDoesNotLoadStaysSavedUntilAnotherLoadsOrTheFileIsEjected)
{
    const auto home = juce::File::getSpecialLocation (juce::File::userHomeDirectory);
    const auto song = midifixtures::writeMidiFile (home.getChildFile ("song.mid"), { { { 0.0, juce::MidiMessage::noteOn (1, 60, (juce::uint8) 90) } } });
    // Asks the written state and not settings.playerFile, because that field is empty while the
    // saved file has failed to load.
    const auto playerFileSaved = [] (AudioPluginAudioProcessor& processor) { return stateXmlOf (processor)->getStringAttribute ("playerFile"); };
    const juce::String gone ("/no/such/song.mid");

    auto processor = makeProcessor (juce::AudioProcessor::wrapperType_Standalone);
    readState (*processor, "<SonolumeState playerFile=\"" + gone + "\"/>");
    EXPECT_EQ (playerFileSaved (*processor), gone);
    // a failed load of another file leaves it saved
    EXPECT_EQ (testsupport::loadMidiFileAndWait (processor->filePlayback, home.getChildFile ("gone too.mid")), "File not found: gone too.mid");
    // Only a successful load may replace the remembered path. Otherwise one mistaken choice would
    // lose a file that is just temporarily out of reach, for example on a drive that is not
    // connected.
    EXPECT_EQ (playerFileSaved (*processor), gone);
    EXPECT_EQ (testsupport::loadMidiFileAndWait (processor->filePlayback, song), "");
    EXPECT_EQ (playerFileSaved (*processor), song.getFullPathName());

    readState (*processor, "<SonolumeState playerFile=\"" + gone + "\"/>");
    EXPECT_EQ (playerFileSaved (*processor), song.getFullPathName()) << "the playing file stays, and is the one saved";
    // Ejecting must clear both the song and the missing path that was read a moment ago. If that
    // path were still remembered, it would turn up in the state again here.
    processor->filePlayback.unloadMidiFile();
    EXPECT_EQ (playerFileSaved (*processor), "");
}

TEST (ProcessorState, ARestoredPlayerFileThatDoesNotAnswerHoldsTheRestoreOnlyForItsWaitAndLoadsWhenItAnswers)
{
    const auto home = juce::File::getSpecialLocation (juce::File::userHomeDirectory);
    const auto song = midifixtures::writeMidiFile (home.getChildFile ("song.mid"), { { { 0.0, juce::MidiMessage::noteOn (1, 60, (juce::uint8) 90) } } });
    auto processor = makeProcessor (juce::AudioProcessor::wrapperType_Standalone);
    stalledreads::StalledReader stalled;
    // The stalled reader has to be in place before the state is read, as that is what starts
    // reading the file.
    processor->filePlayback.reading.reader = stalled.reader();

    readState (*processor, "<SonolumeState playerFile=\"" + song.getFullPathName() + "\"/>");
    // If the restore waited for the reader without a limit, readState would not get here, because
    // letGo is called further down.
    EXPECT_FALSE (stalled.hasReturned()) << "the restore returned while the read still waited";
    EXPECT_FALSE (processor->filePlayback.midiFilePlayer.fileLoaded);
    EXPECT_EQ (stateXmlOf (*processor)->getStringAttribute ("playerFile"), song.getFullPathName());

    stalled.letGo();
    // The load finishes some time after the reader is released, so the test waits for it, up to
    // midiFileReadWaitMs, and does not look just once. No second readState is needed for the file
    // to load.
    ASSERT_TRUE (testsupport::await ([&] { return processor->filePlayback.midiFilePlayer.fileLoaded; }, testsupport::midiFileReadWaitMs));
    EXPECT_EQ (processor->settings.playerFile, song.getFullPathName());
}

/*
 * Checks the bytes of a scan request and the XML of its reply, with no process or pipe involved.
 * Requests are written out and compared byte by byte, then read back from good and malformed
 * messages. Replies are built or typed by hand, parsed, and filtered against the request, which
 * keeps only the types that belong to it. The helpers at the top turn text into blocks and blocks
 * into hex.
 */
#include "instruments/scanning/ScanReply.h"

#include <gtest/gtest.h>

#include <string>

// The payloads of the scanner pipe: requests both ways, and what the program takes from a reply.
namespace
{
// Takes the length from the string, so zeros inside the text survive. The block copies the bytes
// and does not depend on the string's lifetime.
juce::MemoryBlock bytes (const std::string& text)
{
    return { text.data(), text.size() };
}

// Blocks are compared as hex so that a failing check prints the bytes.
juce::String hexOf (const juce::MemoryBlock& block)
{
    return juce::String::toHexString (block.getData(), (int) block.getSize());
}

juce::PluginDescription typeOf (const juce::String& file, const juce::String& format, const juce::String& name = "Type")
{
    juce::PluginDescription type;
    type.name = name;
    type.fileOrIdentifier = file;
    type.pluginFormatName = format;
    type.isInstrument = true;
    return type;
}
} // namespace

TEST (ScanRequest, IsTheFormatThePathAndTheBudgetInLittleEndian)
{
    const ScanRequest lane { "VST3", "/p/a.vst3", 31500 };
    // The length is given because a plain literal would end at its first zero. The 19 bytes are 4
    // for the format, 1 zero, 9 for the path, 1 zero and 4 for the budget.
    EXPECT_EQ (hexOf (lane.toMessage()), hexOf (bytes (std::string ("VST3\0/p/a.vst3\0\x0c\x7b\x00\x00", 19))));

    const ScanRequest retry { "VST3", "/p/a.vst3", 91500 };
    // 91500 is 0x0001656c, so its lowest byte, 6c, comes first.
    EXPECT_TRUE (hexOf (retry.toMessage()).endsWith ("00 6c 65 01 00"));

    const ScanRequest withoutBudget { "VST3", "/p/a.vst3", std::nullopt };
    // An absent budget adds nothing: the message stops after the path's zero, at 15 bytes.
    EXPECT_EQ (hexOf (withoutBudget.toMessage()), hexOf (bytes (std::string ("VST3\0/p/a.vst3\0", 15))));

    const ScanRequest accented { "VST3", juce::String::fromUTF8 ("/home/Zo\xc3\xab/\xc3\x89tude.vst3"), 1 };
    const auto message = accented.toMessage();
    // The two accented letters take two bytes each, so the path's 20 characters fill 22 bytes, and
    // 5 + 22 + 1 + 4 makes 32.
    EXPECT_EQ (hexOf (message), hexOf (bytes (std::string ("VST3\0/home/Zo\xc3\xab/\xc3\x89tude.vst3\0\x01\0\0\0", 32)))) << "UTF-8";
}

TEST (ScanRequest, IsReadBackOnlyFromAWholeWellFormedMessage)
{
    // A budget is either absent or exactly four bytes, so three or five bytes spoil the message.
    // The overlong bytes c0 ae are a forbidden spelling of a dot, which a lax decoder would turn
    // into "/p/../a.vst3". Four ff bytes are -1 as a signed number.
    const struct
    {
        const char* name;
        std::string message;
        bool valid;
        // Empty means that no budget was sent, which differs from a budget of 0: that one is read
        // back as 0.
        std::optional<int> budget;
    } rows[] {
        { "with a budget", std::string ("VST3\0/p/a.vst3\0\x0c\x7b\0\0", 19), true, 31500 },
        { "without a budget", std::string ("VST3\0/p/a.vst3\0", 15), true, std::nullopt },
        { "a zero budget", std::string ("VST3\0/p/a.vst3\0\0\0\0\0", 19), true, 0 },
        { "overlong UTF-8", std::string ("VST3\0/p/\xc0\xae\xc0\xae/a.vst3\0", 20), false, std::nullopt },
        { "a surrogate", std::string ("VST3\0/p/\xed\xa0\x80.vst3\0", 17), false, std::nullopt },
        { "no format", std::string ("\0/p/a.vst3\0", 11), false, std::nullopt },
        { "no path", std::string ("VST3\0\0", 6), false, std::nullopt },
        { "the path not ended", std::string ("VST3\0/p/a.vst3", 14), false, std::nullopt },
        { "nothing at all", std::string(), false, std::nullopt },
        { "three bytes of budget", std::string ("VST3\0/p/a.vst3\0\x0c\x7b\0", 18), false, std::nullopt },
        { "five bytes after the path", std::string ("VST3\0/p/a.vst3\0\x0c\x7b\0\0\0", 20), false, std::nullopt },
        { "a negative budget", std::string ("VST3\0/p/a.vst3\0\xff\xff\xff\xff", 19), false, std::nullopt },
    };

    for (const auto& row : rows)
    {
        const auto request = ScanRequest::fromMessage (bytes (row.message));
        // An assertion, because the checks further down read through the optional, which must hold
        // a value by then.
        ASSERT_EQ (request.has_value(), row.valid) << row.name;
        if (! row.valid)
            continue;

        EXPECT_EQ (request->formatName, "VST3") << row.name;
        EXPECT_EQ (request->identifier, "/p/a.vst3") << row.name;
        EXPECT_EQ (request->budgetMs, row.budget) << row.name;
        // Writing the request again must give the same bytes, so reading loses nothing, not even
        // the difference between no budget and zero.
        EXPECT_EQ (hexOf (request->toMessage()), hexOf (bytes (row.message))) << row.name << ": written back the same";
    }
}

TEST (ScanRequest, KeepsOnlyTypesOfTheRequestedFileInTheRequestedFormat)
{
    const ScanRequest request { "VST3", "/p/a.vst3", std::nullopt };
    const struct
    {
        // Path and format must match exactly; a shared beginning or a different case is not
        // enough.
        const char* name;
        juce::PluginDescription type;
        bool kept;
    } rows[] {
        { "the requested file and format", typeOf ("/p/a.vst3", "VST3"), true },
        { "another file", typeOf ("/p/b.vst3", "VST3"), false },
        { "a file that only starts the same", typeOf ("/p/a.vst3x", "VST3"), false },
        { "another format", typeOf ("/p/a.vst3", "AudioUnit"), false },
        { "the format in other case", typeOf ("/p/a.vst3", "vst3"), false },
    };

    for (const auto& row : rows)
    {
        EXPECT_EQ (request.isAnsweredBy (row.type), row.kept) << row.name;

        // The same type also goes through a written and parsed reply, so the filter is tested on
        // what survives the XML as well as on the original.
        juce::OwnedArray<juce::PluginDescription> found;
        found.add (new juce::PluginDescription (row.type));
        const auto reply = parseScanReply (makeScanReply (found));
        ASSERT_NE (reply, nullptr) << row.name;
        EXPECT_EQ (typesAnswering (request, reply.get()).size(), row.kept ? 1 : 0) << row.name;
    }
}

TEST (ScanReply, CarriesTheTypesAndLeavesOutWhatIsNotOne)
{
    const ScanRequest request { "VST3", "/p/a.vst3", std::nullopt };
    juce::OwnedArray<juce::PluginDescription> found;
    found.add (new juce::PluginDescription (typeOf ("/p/a.vst3", "VST3", "One")));
    // The accent, the ampersand and the angle brackets would come back changed if the reply were
    // not encoded and escaped properly.
    found.add (new juce::PluginDescription (typeOf ("/p/a.vst3", "VST3", juce::String::fromUTF8 ("T\xc3\xa9 & <Two>"))));

    const auto types = typesAnswering (request, parseScanReply (makeScanReply (found)).get());
    ASSERT_EQ (types.size(), 2);
    EXPECT_TRUE (types[0].isDuplicateOf (*found[0]) && types[0].name == "One");
    EXPECT_EQ (types[1].name, juce::String::fromUTF8 ("T\xc3\xa9 & <Two>"));
    EXPECT_TRUE (types[1].isInstrument);

    const auto plugin = R"(<PLUGIN name="X" format="VST3" file="/p/a.vst3" isInstrument="1"/>)";
    const struct
    {
        const char* name;
        std::string text;
        // Kept apart from the number of types: a well-formed document without a usable child still
        // parses and gives 0 types, while text that is refused gives no document at all.
        bool parses;
        int types;
    } rows[] {
        { "a root of any name", std::string ("<ANYTHING>") + plugin + "</ANYTHING>", true, 1 },
        { "a root without children", "<PLUGINS/>", true, 0 },
        { "a child in lower case", R"(<PLUGINS><plugin name="X" format="VST3" file="/p/a.vst3"/></PLUGINS>)", true, 0 },
        { "a child of another kind", R"(<PLUGINS><KNOWNPLUGINS/></PLUGINS>)", true, 0 },
        { "not XML", "garbage", false, 0 },
        { "empty", "", false, 0 },
        { "a reply that would hang the parser", std::string ("<PLUGINS>") + plugin + "<?x?>text</PLUGINS>", false, 0 },
        { "a reference cut short", "<PLUGINS>&#x", false, 0 },
    };

    for (const auto& row : rows)
    {
        const auto reply = parseScanReply (bytes (row.text));
        EXPECT_EQ (reply != nullptr, row.parses) << row.name;
        // The reply is null in the rows that do not parse, so this also checks that a null reply
        // gives no types.
        EXPECT_EQ (typesAnswering (request, reply.get()).size(), row.types) << row.name;
    }
}

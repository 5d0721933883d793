/*
 * Runs tables of byte strings through two checks, one for strict UTF-8 and one for text that may
 * go to the XML parser, and then tests parsing itself. The second check also refuses bad UTF-8,
 * and parseXmlText returns null for what it refuses. Passing the check does not make a text
 * well-formed XML; the parser still decides that. The last tests cover a round trip of awkward
 * text and inputs that give no element.
 */
#include "engine/settings/XmlReading.h"

#include <gtest/gtest.h>

#include <string>

// The guard in front of JUCE's XML parser, which layouts, states, preferences and the scanner
// helper's replies all pass.
namespace
{
struct Row
{
    const char* name;
    // A std::string carries its length, so a row can contain a 0 byte.
    std::string bytes;
    bool expected;
};

juce::String printable (const std::string& bytes)
{
    juce::String text;
    // Bytes outside printable ASCII appear as hexadecimal escapes, which keeps failure messages
    // readable for malformed input.
    for (const auto c : bytes)
        text << ((unsigned char) c >= 0x20 && (unsigned char) c < 0x7f ? juce::String::charToString (c)
                                                                       : "\\x" + juce::String::toHexString ((int) (unsigned char) c));
    return text;
}

// The row count is deduced from the array, so a table can grow without a number to update.
template <size_t numRows>
void expectEachRow (const Row (&rows)[numRows], bool (*check) (const char*, size_t))
{
    for (const auto& row : rows)
        EXPECT_EQ (check (row.bytes.data(), row.bytes.size()), row.expected) << row.name << ": " << printable (row.bytes);
}
} // namespace

TEST (XmlReading, AcceptsOnlyTheShortestUtf8)
{
    const Row rows[] {
        { "ASCII", "plain <text> & more", true },
        { "two, three and four bytes", "\xc3\xa9 \xe2\x82\xac \xf0\x9f\x8e\xb9", true },
        { "the largest code point", "\xf4\x8f\xbf\xbf", true },
        { "a 0 byte", std::string ("a\0b", 3), true },
        { "nothing", "", true },
        { "overlong ampersand", "\xc0\xa6", false },
        { "overlong less-than in three bytes", "\xe0\x80\xbc", false },
        { "overlong slash in four bytes", "\xf0\x80\x80\xaf", false },
        { "a lead that never leads", "\xc1\xbf", false },
        { "surrogate", "\xed\xa0\x80", false },
        { "beyond U+10FFFF", "\xf4\x90\x80\x80", false },
        { "lead byte F5", "\xf5\x80\x80\x80", false },
        { "stray continuation byte", "a\x80", false },
        { "cut short at the end", "ok \xe2\x82", false },
        { "continuation missing in the middle", "\xe2\x82z", false },
        { "byte FF", "\xff", false },
    };

    expectEachRow (rows, isStrictUtf8);
}

TEST (XmlReading, RefusesWhatJucesParserCannotReadSafely)
{
    const Row rows[] {
        { "a document", R"(<?xml version="1.0" encoding="UTF-8"?><A b="1"><C/>text</A>)", true },
        { "instructions and a DTD before the root", R"(<?xml version="1.0"?><?style x?><!DOCTYPE A><!-- c --><A/>)", true },
        { "an instruction inside an element", "<A><?x?></A>", false },
        { "an instruction after the root's start", "<A b=\"1\"/><?x?>", false },
        { "XML's five named entities", R"(<A b="&amp;&lt;&gt;&quot;&apos;">&amp;&lt;&gt;&quot;&apos;</A>)", true },
        { "references to characters", "<A b=\"&#65;&#x41;&#X41;\">&#9;&#x1F3B9;&#0000065;</A>", true },
        { "the largest character", "<A>&#x10FFFF;&#1114111;</A>", true },
        { "a reference cut short at the end", "<A>&#x", false },
        { "a decimal reference cut short", "<A>&#12", false },
        { "a reference without digits", "<A>&#;</A>", false },
        { "a hexadecimal reference without digits", "<A>&#x;</A>", false },
        { "letters in a decimal reference", "<A>&#1a;</A>", false },
        { "a reference to character 0", "<A>&#0;</A>", false },
        { "a reference to a surrogate", "<A>&#xD800;</A>", false },
        { "a reference beyond U+10FFFF", "<A>&#x110000;</A>", false },
        { "more hexadecimal digits than JUCE reads", "<A>&#x000000041;</A>", false },
        { "more decimal digits than JUCE reads", "<A>&#0000000000065;</A>", false },
        { "an unknown entity", "<A>&nbsp;</A>", false },
        { "an entity in capitals", "<A>&AMP;</A>", false },
        { "a named entity without its semicolon", "<A>&amp</A>", false },
        { "a lone ampersand", "<A>a & b</A>", false },
        { "an ampersand at the end", "<A/>&", false },
        { "an overlong ampersand", "<A>\xc0\xa6lt;</A>", false },
        { "an overlong question mark after a less-than", "<A><\xc0\xbfx?></A>", false },
        { "not UTF-8", "<A b=\"\xff\"/>", false },
    };

    expectEachRow (rows, isSafeToParse);
}

TEST (XmlReading, WhatTheProgramWritesPassesAndReadsBack)
{
    juce::XmlElement root ("SonolumeLayout");
    const auto awkward = juce::String::fromUTF8 ("Tom & Jerry's \"<best>\"\ttake Zo\xc3\xab \xf0\x9f\x8e\xb9");
    // The tab, carriage return and line feed in this attribute must survive the round trip too.
    root.setAttribute ("name", awkward + "\r\n");
    root.createNewChildElement ("Widget")->addTextElement (awkward);

    const auto text = root.toString();
    ASSERT_TRUE (isSafeToParse (text.toRawUTF8(), text.getNumBytesAsUTF8())) << text;
    const auto read = parseXmlText (text.toRawUTF8(), text.getNumBytesAsUTF8());
    ASSERT_NE (read, nullptr);
    // With false the order of the attributes counts as well.
    EXPECT_TRUE (read->isEquivalentTo (&root, false)) << read->toString();
}

TEST (XmlReading, ParsesNothingFromTextItRefusesOrThatIsNotXml)
{
    // The first three pass no usable document to the parser, while the last two are refused by the
    // check: a cut-off reference and an instruction inside an element.
    for (const std::string bytes : { "", "not XML", "<A>", "<A>&#x", "<A><?x?>text</A>" })
        EXPECT_EQ (parseXmlText (bytes.data(), bytes.size()), nullptr) << bytes;
    EXPECT_EQ (parseXmlText (nullptr, 0), nullptr);
}

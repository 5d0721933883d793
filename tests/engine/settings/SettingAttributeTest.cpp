/*
 * Puts setting attributes through tables of cases in both directions, from XML text to a typed
 * value and from a value to text. An attribute is described by its name, kind, pass, fallback and
 * the two limits of its range. Reading gives a void value when the current setting is to be kept,
 * so void has to stay distinct from zero, false or an empty list.
 */
#include "engine/settings/SettingAttribute.h"
#include "engine/support/Log.h"
#include "tests/TestSupport.h"

#include <gtest/gtest.h>

// A setting attribute on its own, without the processor whose tables hold it: what an attribute's
// text reads as, and what a value writes.
namespace
{
using enum SettingAttribute::Kind;
using enum SettingAttribute::Pass;

constexpr auto keep = SettingAttribute::keepCurrent;
constexpr auto any = SettingAttribute::unlimited;

struct ReadRow
{
    SettingAttribute attribute;
    const char* text; // nullptr: the attribute is absent
    juce::var expected; // void: the setting stays as it is
};

juce::XmlElement elementWith (const SettingAttribute& attribute, const char* text)
{
    // A null text leaves the attribute out altogether, which is a different case from an empty
    // one.
    juce::XmlElement xml ("S");
    if (text != nullptr)
        xml.setAttribute (attribute.name, text);
    return xml;
}
} // namespace

TEST (SettingAttribute, ReadsEachKindClampedOrFallsBackToWhatAnAbsentAttributeGives)
{
    const juce::Array<juce::var> twoColours { (juce::int64) 4278190080LL, (juce::int64) 16711680 };
    // The fourth field is the fallback and the last two are the limits: with 4, 1 and 16, "99" is
    // clamped to 16 and an absent attribute gives 4. NaN cannot be clamped, so it takes the
    // fallback too, or void with keep. The colour "-1" reads as its unsigned 32-bit value
    // 4294967295. A trailing comma adds no colour to a list, and an absent list is empty rather
    // than void.
    const ReadRow rows[] {
        { { "a", integer, firstPass, 0, -any, any }, "42", 42 },
        { { "a", integer, firstPass, 4, 1, 16 }, "99", 16 },
        { { "a", integer, firstPass, 4, 1, 16 }, nullptr, 4 },
        { { "a", integer, firstPass, keep, 1, 16 }, nullptr, {} },
        { { "a", boolean, firstPass, 1, -any, any }, "0", false },
        { { "a", boolean, firstPass, 1, -any, any }, nullptr, true },
        { { "a", real, firstPass, 0.7, 0.0, 1.0 }, "2.5", 1.0 },
        { { "a", real, firstPass, 0.7, 0.0, 1.0 }, "NaN", 0.7 },
        { { "a", real, firstPass, keep, 0.0, 1.0 }, "nan", {} },
        { { "a", colour, firstPass, 0, -any, any }, "-1", (juce::int64) 4294967295LL },
        { { "a", colourList, firstPass, 0, -any, any }, "4278190080, 16711680,", twoColours },
        { { "a", colourList, firstPass, 0, -any, any }, nullptr, juce::Array<juce::var>() },
        { { "a", text, firstPass, keep, -any, any }, "Plex", "Plex" },
        { { "a", path, firstPass, keep, -any, any }, "/tmp/takes", "/tmp/takes" },
        { { "a", path, firstPass, keep, -any, any }, "takes", {} },
    };

    for (const auto& row : rows)
    {
        const auto read = row.attribute.read (elementWith (row.attribute, row.text));
        // The type has to match as well, so a boolean must read as true and not as the integer 1.
        EXPECT_TRUE (read.equalsWithSameType (row.expected))
            << "kind " << row.attribute.kind << ", text " << (row.text != nullptr ? row.text : "(absent)")
            << ": read " << read.toString() << ", expected " << row.expected.toString();
    }
}

TEST (SettingAttribute, ARelativePathIsRefusedWithALogLine)
{
    ensureLogging();
    const SettingAttribute attribute { "recSaveDir", path, secondPass, keep, -any, any };
    // This path differs from the relative one in the table above, whose own log line could
    // otherwise satisfy the check below.
    EXPECT_TRUE (attribute.read (elementWith (attribute, "Music/takes")).isVoid());
    EXPECT_TRUE (testsupport::readLog().contains ("State: ignoring a non-absolute saved path 'Music/takes'"));
}

TEST (SettingAttribute, WritesEachKindAsItsText)
{
    const struct
    {
        SettingAttribute attribute;
        juce::var value;
        const char* expected;
    } rows[] {
        { { "a", integer, firstPass, 0, -any, any }, 7, "7" },
        { { "a", boolean, firstPass, 0, -any, any }, true, "1" },
        { { "a", real, firstPass, 0, -any, any }, 0.25, "0.25" },
        { { "a", colour, firstPass, 0, -any, any }, (juce::int64) 4294926171LL, "4294926171" },
        { { "a", colourList, firstPass, 0, -any, any }, juce::Array<juce::var> { (juce::int64) 1, (juce::int64) 2 }, "1,2" },
        { { "a", text, firstPass, 0, -any, any }, "Plex Mono", "Plex Mono" },
        { { "a", path, firstPass, 0, -any, any }, "/tmp/takes", "/tmp/takes" },
    };

    for (const auto& row : rows)
    {
        juce::XmlElement xml ("S");
        row.attribute.write (xml, row.value);
        EXPECT_EQ (xml.getStringAttribute ("a"), row.expected) << "kind " << row.attribute.kind;
    }
}

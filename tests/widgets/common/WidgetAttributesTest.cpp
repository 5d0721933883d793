#include "widgets/common/WidgetAttributes.h"

#include <gtest/gtest.h>

namespace
{
juce::XmlElement elementWith (const char* value)
{
    juce::XmlElement element ("Widget");
    if (value != nullptr)
        element.setAttribute ("v", value);
    return element;
}
} // namespace

// A value that is not a finite number would pass the clamps (NaN) or reach integer conversions
// (an infinity): both read as if the attribute were absent.
TEST (WidgetAttributes, NonFiniteValuesCountAsAbsentAndTheRestIsLimited)
{
    struct Row { const char* text; int asInt; float asFloat; };
    // current values 5 and 0.25, ranges -1..7 and 0..1
    const Row rows[] = {
        { nullptr, 5, 0.25f },
        { "nan", 5, 0.25f }, { "NaN", 5, 0.25f }, { "-nan", 5, 0.25f },
        { "inf", 5, 0.25f }, { "-inf", 5, 0.25f }, { "Infinity", 5, 0.25f }, { "1e999", 5, 0.25f }, { "-1e999", 5, 0.25f },
        { "3", 3, 1.0f }, { " 6", 6, 1.0f }, { "2.9", 2, 1.0f }, { "0.35", 0, 0.35f },
        { "9", 7, 1.0f }, { "-5", -1, 0.0f },
        { "99999999999999999999999", 7, 1.0f }, { "-99999999999999999999999", -1, 0.0f }, { "1e300", 1, 1.0f },
        { "abc", 0, 0.0f }, { "", 0, 0.0f }, { "4 keys", 4, 1.0f },
    };
    for (const auto& row : rows)
    {
        const auto element = elementWith (row.text);
        const auto label = row.text == nullptr ? juce::String ("(absent)") : "\"" + juce::String (row.text) + "\"";
        EXPECT_EQ (readIntAttribute (element, "v", 5, -1, 7), row.asInt) << label;
        EXPECT_FLOAT_EQ (readFloatAttribute (element, "v", 0.25f, 0.0f, 1.0f), row.asFloat) << label;
    }

    // the current value is limited too, and a float never becomes infinite on the way
    EXPECT_EQ (readIntAttribute (elementWith (nullptr), "v", 40, 0, 2), 2);
    EXPECT_FLOAT_EQ (readFloatAttribute (elementWith ("1e300"), "v", 0.0f, -1.0e6f, 1.0e6f), 1.0e6f);
}

TEST (WidgetAttributes, NumbersAreWrittenShortAndReadBackExactly)
{
    struct Row { float value; const char* text; };
    for (const auto row : { Row { 0.35f, "0.35" }, Row { 1.0f, "1" }, Row { 0.0f, "0" }, Row { 0.05f, "0.05" }, Row { -2.5f, "-2.5" } })
    {
        juce::XmlElement element ("Widget");
        writeFloatAttribute (element, "v", row.value);
        EXPECT_EQ (element.getStringAttribute ("v"), row.text);
        EXPECT_EQ (readFloatAttribute (element, "v", 9.0f, -10.0f, 10.0f), row.value) << row.text;
    }

    juce::XmlElement flags ("Widget");
    writeFlagAttribute (flags, "on", true);
    writeFlagAttribute (flags, "off", false);
    EXPECT_EQ (flags.toString (juce::XmlElement::TextFormat().singleLine().withoutHeader()), R"(<Widget on="1" off="0"/>)");
}

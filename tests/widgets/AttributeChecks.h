#pragma once
#include "tests/widgets/WidgetTestSupport.h"

#include <gtest/gtest.h>

// Checks of how a widget kind reads and writes its own layout attributes.
namespace widgettest
{
/** One value read and what the widget writes for it. */
struct ReadBackRow
{
    const char* key;
    const char* value;
    const char* readBack;
};

/** What a fresh widget of the kind writes under key after reading these attributes. */
inline juce::String readBack (const juce::String& kind, const Attributes& attributes, const char* key)
{
    WidgetHarness harness (kind);
    harness.widget().loadAttributes (widgetElement (attributes));
    juce::XmlElement saved ("Widget");
    harness.widget().saveAttributes (saved);
    return saved.getStringAttribute (key);
}

/** Each row's value, read alone by a fresh widget, writes back as the row says. */
inline void expectReadBack (const juce::String& kind, std::initializer_list<ReadBackRow> rows)
{
    for (const auto& row : rows)
        EXPECT_EQ (readBack (kind, { { row.key, row.value } }, row.key), row.readBack) << kind << ": " << row.key << "=" << row.value;
}

/** The element's attributes, all of the kind's own and in the order it writes them, come back
    unchanged through a canvas layout. */
inline void expectRoundTripInOrder (const juce::String& kind, const juce::XmlElement& element)
{
    const LayoutRoundTrip trip (kind, element);
    ASSERT_NE (trip.restored, nullptr) << kind;
    const auto attributes = kindAttributes (trip.rewrittenWidget());
    ASSERT_EQ ((int) attributes.size(), element.getNumAttributes()) << singleLine (trip.rewrittenWidget());
    for (int i = 0; i < element.getNumAttributes(); ++i)
    {
        EXPECT_EQ (attributes[(size_t) i].first, element.getAttributeName (i)) << kind;
        EXPECT_EQ (attributes[(size_t) i].second, element.getAttributeValue (i)) << kind << " " << element.getAttributeName (i);
    }
}
} // namespace widgettest

/*
 * Turns a constant table of looks into skins on first use, and holds the arithmetic by which a
 * range of keys is resized or moved. Ranges include both ends, so n keys from low end at low + n -
 * 1, the sum that is checked against the highest key. Looking up an unknown skin name or key count
 * gives the first entry instead of failing.
 */
#include "widgets/keyboard/KeyboardSkins.h"

#include <algorithm>

namespace
{
// Plain literals keep the table constexpr; getKeyboardSkins converts them to strings and colours.
struct SkinRow
{
    const char* name;
    juce::uint32 whiteTop, whiteBottom, blackTop, blackBottom, labelColour, backgroundColour;
    float whiteInset, whiteCorner, blackCorner;
    int neonStyle;
    juce::uint32 labelColourOverride;
    float hoverAlpha, neonSaturation;
};

constexpr SkinRow skinRows[] = {
    { "Console Light", 0xFFFFFFFF, 0xFFDDDDE1, 0xFF2C2C30, 0xFF121215, 0xFF6A6A70, 0xFF0A0A0C, 0.6f, 2.5f, 2.0f, 0, 0, 0.16f, 1.0f },
    { "Classic Ivory", 0xFFFDFBF2, 0xFFE8E2CF, 0xFF2A2622, 0xFF0E0B08, 0xFF8A7F66, 0xFF0A0A0C, 0.6f, 2.5f, 2.0f, 0, 0, 0.16f, 1.0f },
    { "Graphite",      0xFF3C3C42, 0xFF232328, 0xFF101013, 0xFF050506, 0xFF9A9AA4, 0xFF0A0A0C, 0.8f, 1.5f, 1.5f, 0, 0, 0.16f, 1.0f },
    { "Flat Mono",     0xFFEDEDED, 0xFFEDEDED, 0xFF1A1A1A, 0xFF1A1A1A, 0xFF777777, 0xFF000000, 1.0f, 1.0f, 1.0f, 0, 0, 0.16f, 1.0f },
    { "Neon",          0x00000000, 0x00000000, 0x00000000, 0x00000000, 0x99FFFFFF, 0x00000000, 0.75f, 2.0f, 2.0f, 1, 0, 0.16f, 1.0f },
};

constexpr int highestKey = 108;
constexpr int lowestKey = 21;
constexpr int firstOfferedC = 24;

bool isC (int note) { return note % 12 == 0; }
} // namespace

const std::vector<KeyboardSkin>& getKeyboardSkins()
{
    static const std::vector<KeyboardSkin> skins = []
    {
        std::vector<KeyboardSkin> rows;
        for (const auto& row : skinRows)
            rows.push_back ({ row.name, juce::Colour (row.whiteTop), juce::Colour (row.whiteBottom), juce::Colour (row.blackTop),
                              juce::Colour (row.blackBottom), juce::Colour (row.labelColour), juce::Colour (row.backgroundColour),
                              row.whiteInset, row.whiteCorner, row.blackCorner, row.neonStyle, row.labelColourOverride,
                              row.hoverAlpha, row.neonSaturation });
        return rows;
    }();
    return skins;
}

KeyboardSkin findKeyboardSkin (const juce::String& name)
{
    const auto& skins = getKeyboardSkins();
    const auto found = std::find_if (skins.begin(), skins.end(), [&] (const KeyboardSkin& skin) { return skin.name == name; });
    return found != skins.end() ? *found : skins.front();
}

KeyRange rangeForPreset (const KeyboardSizePreset& preset, int currentLow)
{
    // 61 keys from 24 end at 84, so the start stays; 88 keys from 24 would end at 111, so the
    // preset's own 21..108 is used.
    const auto keepsStart = isC (currentLow) && currentLow >= lowestKey && currentLow + preset.keys - 1 <= highestKey;
    const auto low = keepsStart ? currentLow : preset.lowestNote;
    return { low, low + preset.keys - 1 };
}

std::vector<int> startNoteChoices (int keyCount, int currentLow)
{
    std::vector<int> starts;
    for (const auto& preset : keyboardSizePresets)
        if (preset.keys == keyCount && ! isC (preset.lowestNote))
            starts.push_back (preset.lowestNote);
    // For 76 keys this adds only 24, ending at 99, because 36 would end at 111; the preset's 28
    // was added above.
    for (int c = firstOfferedC; c + keyCount - 1 <= highestKey; c += 12)
        starts.push_back (c);
    // Added even if it is no C or its range ends too high, so that the current start can be shown
    // as selected.
    starts.push_back (currentLow);

    std::sort (starts.begin(), starts.end());
    // unique removes only neighbouring duplicates, which is why the sort comes first.
    starts.erase (std::unique (starts.begin(), starts.end()), starts.end());
    return starts;
}

int presetIndexForRange (int low, int high)
{
    for (size_t i = 0; i < keyboardSizePresets.size(); ++i)
        if (keyboardSizePresets[i].keys == high - low + 1)
            return (int) i;
    return 0;
}

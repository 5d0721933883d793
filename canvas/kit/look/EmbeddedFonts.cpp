#include "canvas/kit/look/EmbeddedFonts.h"
#include "canvas/kit/text/FallbackTypeface.h"

#include "BinaryData.h"

namespace
{
struct SlotRow
{
    const char* resource;
    bool drawsNames; // falls back to an installed font for a character it lacks
    bool monospaced;
    int weight;
};

// In slot order.
constexpr SlotRow slotRows[] = {
    { "IBMPlexSansRegular_ttf", true, false, 400 },
    { "IBMPlexSansMedium_ttf", true, false, 500 },
    { "IBMPlexSansSemiBold_ttf", true, false, 600 },
    { "IBMPlexSansBold_ttf", true, false, 700 },
    { "IBMPlexMonoRegular_ttf", true, true, 400 },
    { "IBMPlexMonoMedium_ttf", true, true, 500 },
    { "IBMPlexMonoSemiBold_ttf", true, true, 600 },
    { "Bravura_otf", false, false, 400 },
    { "Petaluma_otf", false, false, 400 },
};
static_assert (std::size (slotRows) == EmbeddedFonts::numSlots);

int readBigEndian16 (const juce::uint8* p) { return (p[0] << 8) | p[1]; }

// JUCE scales a glyph so that the font's ascent plus descent (from the 'hhea' table) spans the
// font height; the em is 'head' unitsPerEm. Their ratio converts an em size into a font height.
float fontHeightPerEm (const char* data, int size)
{
    const auto* bytes = reinterpret_cast<const juce::uint8*> (data);
    const auto findTable = [&] (const char* tag) -> const juce::uint8*
    {
        const int numTables = size >= 12 ? readBigEndian16 (bytes + 4) : 0;
        for (int i = 0; i < numTables && 12 + 16 * (i + 1) <= size; ++i)
        {
            const auto* record = bytes + 12 + 16 * i;
            const auto offset = (int) juce::ByteOrder::bigEndianInt (record + 8);
            if (std::memcmp (record, tag, 4) == 0 && offset >= 0 && offset + 20 <= size)
                return bytes + offset;
        }
        return nullptr;
    };

    const auto* head = findTable ("head");
    const auto* hhea = findTable ("hhea");
    if (head == nullptr || hhea == nullptr)
        return 1.0f;

    const int unitsPerEm = readBigEndian16 (head + 18);
    const int ascent = (juce::int16) readBigEndian16 (hhea + 4);
    const int descent = (juce::int16) readBigEndian16 (hhea + 6);
    if (unitsPerEm <= 0 || ascent - descent <= 0)
        return 1.0f;
    return (float) (ascent - descent) / (float) unitsPerEm;
}

// JUCE's leak detector counts typefaces until the process ends, after this process-wide set
// would let go of them: they go when JUCE shuts down instead, and load again if it restarts.
struct ReleaseAtShutdown : juce::DeletedAtShutdown
{
    ~ReleaseAtShutdown() override { embeddedFonts() = {}; }
};
} // namespace

void EmbeddedFonts::load()
{
    if (loaded)
        return;

    for (size_t slot = 0; slot < typefaces.size(); ++slot)
    {
        int size = 0;
        const auto& row = slotRows[slot];
        if (const auto* data = BinaryData::getNamedResource (row.resource, size); data != nullptr && size > 0)
        {
            typefaces[slot] = juce::Typeface::createSystemTypefaceFor (data, (size_t) size);
            heightPerEm[slot] = fontHeightPerEm (data, size);
            if (row.drawsNames)
                typefaces[slot] = new FallbackTypeface (typefaces[slot], data, (size_t) size, FontCoverage::ofFontData (data, (size_t) size),
                                                        heightPerEm[slot], row.monospaced, row.weight);
        }
    }
    loaded = true;
    new ReleaseAtShutdown();
}

juce::Typeface::Ptr EmbeddedFonts::lightestLoadedFrom (Slot slot, Slot lightest) const
{
    for (int s = slot; s > lightest; --s)
        if (typefaces[(size_t) s] != nullptr)
            return typefaces[(size_t) s];
    return typefaces[(size_t) lightest];
}

juce::Typeface::Ptr EmbeddedFonts::sansTypeface (int weight) const
{
    const auto slot = weight >= 700 ? sansBold : weight >= 600 ? sansSemiBold : weight >= 500 ? sansMedium : sansRegular;
    return lightestLoadedFrom (slot, sansRegular);
}

juce::Typeface::Ptr EmbeddedFonts::monoTypeface (int weight) const
{
    const auto slot = weight >= 600 ? monoSemiBold : weight >= 500 ? monoMedium : monoRegular;
    return lightestLoadedFrom (slot, monoRegular);
}

EmbeddedFonts& embeddedFonts()
{
    static EmbeddedFonts fonts;
    return fonts;
}

void ensureEmbeddedFontsLoaded()
{
    embeddedFonts().load();
}

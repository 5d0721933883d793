/*
 * Chooses a typeface for a family and weight and makes a juce::Font of it. Embedded names lead to
 * the typefaces in embeddedFonts(), other names to a system font. The two user families are
 * process-wide strings read at each request, so a change shows in the next font asked for. Nothing
 * here loads the embedded fonts; until that is done their typefaces are null and fontFromTypeface
 * uses the fallback family.
 */
#include "canvas/kit/look/Fonts.h"
#include "canvas/kit/look/EmbeddedFonts.h"

namespace
{
const juce::String fallbackFamily { "Avenir Next" };
const juce::String plexSans { "IBM Plex Sans" };
const juce::String plexMono { "IBM Plex Mono" };

juce::String familyOf (EmbeddedFonts::Slot slot, const juce::String& whileMissing)
{
    if (auto typeface = embeddedFonts().getTypeface (slot))
        return typeface->getName();
    return whileMissing;
}

// The fixed name is tested too, so "IBM Plex Sans" is recognised before loading, when the reported
// name is still the fallback family.
bool isEmbeddedSans (const juce::String& family) { return family == embeddedSansFamilyName() || family == plexSans; }
bool isEmbeddedMono (const juce::String& family) { return family == embeddedMonoFamilyName() || family == plexMono; }

int weightOfStyle (const juce::String& style)
{
    // "Semi Bold", "Semi-Bold" and "SemiBold" all become "semibold", which must be tested before
    // the "bold" it contains.
    const auto name = style.removeCharacters (" -").toLowerCase();
    if (name.contains ("semibold"))
        return 600;
    if (name.contains ("bold"))
        return 700;
    if (name.contains ("medium"))
        return 500;
    return 400;
}
} // namespace

juce::String& interfaceFontFamily()
{
    static juce::String family;
    return family;
}

juce::String getInterfaceFontFamily() { return interfaceFontFamily(); }
void setInterfaceFontFamily (const juce::String& family) { interfaceFontFamily() = family; }

juce::String& noteFontFamily()
{
    static juce::String family;
    return family;
}

void setNoteFontFamily (const juce::String& family) { noteFontFamily() = family; }

juce::String embeddedSansFamilyName() { return familyOf (EmbeddedFonts::sansRegular, fallbackFamily); }
juce::String embeddedMonoFamilyName() { return familyOf (EmbeddedFonts::monoRegular, plexMono); }

juce::Font fontFromTypeface (juce::Typeface::Ptr typeface, float height)
{
    if (typeface == nullptr)
        return juce::Font (fallbackFamily, height, juce::Font::plain);
    // Made from the typeface itself, not its name, so the chosen weight is kept.
    return juce::Font (typeface).withHeight (height);
}

juce::Font fontForFamily (const juce::String& family, float height, int weight)
{
    if (family.isEmpty() || isEmbeddedSans (family))
        return fontFromTypeface (embeddedFonts().sansTypeface (weight), height);
    if (isEmbeddedMono (family))
        return fontFromTypeface (embeddedFonts().monoTypeface (weight), height);
    // A system family has two weights here: 500 is plain, 600 bold.
    return juce::Font (family, height, weight >= 600 ? juce::Font::bold : juce::Font::plain);
}

juce::Font getInterfaceFont (float height, int weight)
{
    return fontForFamily (interfaceFontFamily(), height, weight);
}

juce::Font getInterfaceFontSemiBold (float height)
{
    return getInterfaceFont (height, 600);
}

juce::Font getNoteFont (float height, int weight)
{
    // Emptiness is tested here because fontForFamily turns an empty family into the sans, while
    // notes should end at the mono.
    if (noteFontFamily().isNotEmpty())
        return fontForFamily (noteFontFamily(), height, weight);
    if (interfaceFontFamily().isNotEmpty())
        return fontForFamily (interfaceFontFamily(), height, weight);
    return fontFromTypeface (embeddedFonts().monoTypeface (weight), height);
}

juce::Font getMusicFont (float height, const juce::String& name)
{
    const auto slot = name == "Petaluma" ? EmbeddedFonts::petaluma : EmbeddedFonts::bravura;
    auto& fonts = embeddedFonts();
    // A slot that was not loaded has a heightPerEm of 0, so the height is passed on unscaled.
    if (fonts.getTypeface (slot) == nullptr)
        return fontFromTypeface (nullptr, height);
    // If ascent plus descent make 1.5 em, an em of 20 needs a JUCE height of 30.
    return fontFromTypeface (fonts.getTypeface (slot), fonts.heightForEm (slot, height));
}

juce::StringArray musicFontNames()
{
    return { "Bravura", "Petaluma" };
}

juce::StringArray fontFamilyChoices()
{
    juce::StringArray choices { embeddedSansFamilyName(), embeddedMonoFamilyName() };
    for (const auto& family : juce::Font::findAllTypefaceNames())
        if (! choices.contains (family))
            choices.add (family);
    return choices;
}

juce::Typeface::Ptr findEmbeddedTypeface (const juce::String& family, const juce::String& style)
{
    auto& fonts = embeddedFonts();
    if (isEmbeddedSans (family))
        return fonts.sansTypeface (weightOfStyle (style));
    if (isEmbeddedMono (family))
        return fonts.monoTypeface (weightOfStyle (style));
    // The style plays no part here, as each music font has a single face.
    for (const auto slot : { EmbeddedFonts::bravura, EmbeddedFonts::petaluma })
        if (family == familyOf (slot, {}))
            return fonts.getTypeface (slot);
    return nullptr;
}

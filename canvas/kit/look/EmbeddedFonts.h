#pragma once
#include <juce_graphics/juce_graphics.h>

#include <array>

// The nine typefaces compiled into the program: IBM Plex Sans in four weights and IBM Plex Mono in
// three, each drawing a character it lacks with an installed font, and the music fonts Bravura and
// Petaluma. Loaded on first use, released when JUCE shuts down. Message thread only.
class EmbeddedFonts
{
public:
    enum Slot
    {
        sansRegular, sansMedium, sansSemiBold, sansBold,
        monoRegular, monoMedium, monoSemiBold,
        bravura, petaluma,
        numSlots
    };

    /** Creates the typefaces from the resources on the first call only. */
    void load();
    bool isLoaded() const noexcept { return loaded; }

    /** The slot's typeface, null before load or when the resource is missing. */
    juce::Typeface::Ptr getTypeface (Slot slot) const { return typefaces[(size_t) slot]; }

    /** 700 and above Bold, 600 SemiBold, 500 Medium, else Regular; a missing face falls back to
        the next lighter one. */
    juce::Typeface::Ptr sansTypeface (int weight) const;

    /** 600 and above SemiBold, 500 Medium, else Regular, falling back like sansTypeface. */
    juce::Typeface::Ptr monoTypeface (int weight) const;

    /** The JUCE font height (ascent plus descent) at which the slot's em has the given size. */
    float heightForEm (Slot slot, float em) const { return em * heightPerEm[(size_t) slot]; }

private:
    juce::Typeface::Ptr lightestLoadedFrom (Slot slot, Slot lightest) const;

    std::array<juce::Typeface::Ptr, numSlots> typefaces;
    std::array<float, numSlots> heightPerEm {};
    bool loaded = false;
};

/** The process-wide set, made empty on first use. */
EmbeddedFonts& embeddedFonts();

void ensureEmbeddedFontsLoaded();

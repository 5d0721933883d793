#pragma once
#include "canvas/kit/glow/PieceGlow.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>

// Twelve cells, C to B, with the sounding pitch classes and the chord root lit in the accent and
// glowing around, and each cell's name, spelled in a key, beneath it. The chromatic strip widget's
// one child. Message thread only.
class ChromaticStrip : public juce::Component
{
public:
    ChromaticStrip();

    //==============================================================================
    /** The chord root (-1 none) and the sounding pitch classes, bass first; repaints. */
    void setNotes (int chordRoot, std::vector<int> soundingPitchClasses);

    /** Each repaints when its value changes. */
    void setScheme (int namingScheme);
    void setKeyIndex (int index);
    void setFontFamily (const juce::String& family);

    int getRoot() const noexcept { return root; }
    const std::vector<int>& getPitchClasses() const noexcept { return pitchClasses; }
    int getScheme() const noexcept { return scheme; }
    int getKeyIndex() const noexcept { return keyIndex; }
    const juce::String& getFontFamily() const noexcept { return fontFamily; }

    /** Lit when it is the root or sounds. */
    bool isLit (int pitchClass) const;

    /** The cell rows and label row for the glow in force now. */
    struct Geometry
    {
        int labelHeight, glowMargin;
        float cellWidth, cellHeight;

        /** Without room for a cell the strip draws nothing at all. */
        bool hasCells() const noexcept { return cellWidth > 0.0f && cellHeight > 0.0f; }
        juce::Rectangle<float> cell (int pitchClass) const;
    };

    Geometry geometry() const;

    /** The names under the cells, C first. */
    const std::array<juce::String, 12>& getNames() const noexcept { return names; }

    void paint (juce::Graphics& g) override;

private:
    void refreshNames();
    void paintGlow (juce::Graphics& g, const Geometry& geometry);

    int root = -1;
    std::vector<int> pitchClasses;
    juce::String fontFamily;
    int scheme = 0;
    int keyIndex = 0;
    PieceGlow glow;
    std::array<juce::String, 12> names;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ChromaticStrip)
};

#pragma once
#include "canvas/kit/glow/PieceGlow.h"
#include "canvas/kit/layers/SpriteCache.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>

// Twelve nodes on a ring in circle-of-fifths order, C at the top and clockwise G, D, A and so on:
// the sounding pitch classes lit and joined into a polygon, the chord root optionally enlarged.
// The circle of fifths widget's one child; it swallows clicks. Message thread only.
class CircleOfFifthsChart : public juce::Component
{
public:
    CircleOfFifthsChart();

    //==============================================================================
    /** Distinct pitch classes 0..11, ascending, and the chord root (-1 none); repaints when either
        changed. */
    void setNotes (std::vector<int> newPitchClasses, int newRoot);

    /** Each repaints when its value changes. */
    void setHighlightRoot (bool shouldHighlight);
    void setFontFamily (const juce::String& family);
    void setScheme (int namingScheme);
    void setUseSharps (bool sharps);

    const std::vector<int>& getPitchClasses() const noexcept { return pitchClasses; }
    int getRoot() const noexcept { return root; }
    bool getHighlightRoot() const noexcept { return highlightRoot; }
    const juce::String& getFontFamily() const noexcept { return fontFamily; }
    int getScheme() const noexcept { return scheme; }
    bool getUseSharps() const noexcept { return useSharps; }

    //==============================================================================
    /** The ring position (0 at the top, clockwise) of a pitch class 0..11, and the reverse. */
    static int positionOf (int pitchClass) noexcept { return 7 * pitchClass % 12; }
    static int pitchClassAt (int position) noexcept { return 7 * position % 12; }

    /** The ring at the chart's size; nothing is drawn when it is not drawable. */
    struct Geometry
    {
        bool drawable;
        juce::Point<float> centre;
        float nodeRadius, rootRadius, ringRadius;

        juce::Point<float> nodeCentre (int position) const;
    };

    Geometry geometry() const;

    bool isLitAt (int position) const;
    /** Lit and drawn in the full accent: every lit node, or only the root while it is highlighted. */
    bool isStrongAt (int position) const;
    /** The enlarged radius for the root while it is highlighted, else the node radius. */
    float radiusAt (int position) const;

    /** The lines between lit nodes in ring order: one for two, a closed polygon for three or more. */
    const juce::Path& getLines() const noexcept { return lines; }
    /** The name on the node at that position. */
    const juce::String& labelAt (int position) const { return labels[(size_t) position]; }

    //==============================================================================
    void paint (juce::Graphics& g) override;
    void resized() override;

private:
    void rebuildShapes();
    void refreshLabels();
    void paintNode (juce::Graphics& g, int position);
    static void paintDisc (juce::Graphics& g, juce::Rectangle<float> box, bool lit, bool strong);

    std::vector<int> pitchClasses;
    int root = -1;
    bool highlightRoot = false;
    juce::String fontFamily;
    int scheme = 0;
    bool useSharps = false;
    PieceGlow nodeGlow, lineGlow;
    SpriteCache nodeDiscs;   // a node's disc and ring unlit, lit and strong, by size and place

    Geometry shape {};
    juce::Path lines;
    std::vector<juce::Path> lineSegments, litNodes;   // the glows' pieces
    std::array<juce::String, 12> labels;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CircleOfFifthsChart)
};

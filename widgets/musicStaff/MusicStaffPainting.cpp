/*
 * Paints the staff in one pass from a StaffGeometry rebuilt on every paint, so sizes and positions
 * follow the current bounds, clef and key. Lines and barlines are filled as they are met, while
 * glyphs gather in two runs, one per font size, and are drawn last, over the lines. Painting also
 * records where the caption stands, and the widget's mouse handling relies on that rectangle.
 */
#include "canvas/kit/look/Fonts.h"
#include "canvas/kit/text/TextMeasure.h"
#include "canvas/kit/look/Theme.h"
#include "engine/theory/KeyTable.h"
#include "engine/theory/NoteNaming.h"
#include "widgets/musicStaff/MusicStaffWidget.h"
#include "widgets/musicStaff/StaffGeometry.h"
#include "widgets/musicStaff/StaffNotes.h"

// The staff's picture: caption, lines, barlines, clefs, key signature, then the notes with their
// ledger lines and accidentals. Every symbol is a glyph of the music font.

namespace
{
constexpr float emInSteps = 8.0f;       // a SMuFL em is four staff spaces
constexpr float clefScale = 0.82f;
constexpr float ledgerOverhang = 1.2f;  // steps beyond the head on each side
constexpr float grandBarlineWeight = 1.6f;

/** Lays glyphs out with their baseline origins at fractional positions, then draws them at once. */
class GlyphRun
{
public:
    explicit GlyphRun (const juce::Font& fontToUse) : font (fontToUse) {}

    void add (juce::juce_wchar glyph, float x, float baselineY)
    {
        glyphs.addLineOfText (font, juce::String::charToString (glyph), x, baselineY);
    }

    void draw (juce::Graphics& g) const { glyphs.draw (g); }

private:
    juce::Font font;
    juce::GlyphArrangement glyphs;
};

/** The ink of a glyph whose baseline origin is at 0, 0. */
juce::Rectangle<float> glyphInk (const juce::Font& font, juce::juce_wchar glyph)
{
    // The bounds come from the glyph's outline, not from font metrics, so they give the drawn
    // shape's real edges relative to the origin.
    juce::GlyphArrangement arrangement;
    arrangement.addLineOfText (font, juce::String::charToString (glyph), 0.0f, 0.0f);
    juce::Path outline;
    arrangement.createPath (outline);
    return outline.getBounds();
}

juce::juce_wchar accidentalGlyph (int accidental)
{
    return accidental < 0 ? SmuflGlyph::accidentalFlat : accidental > 0 ? SmuflGlyph::accidentalSharp : SmuflGlyph::accidentalNatural;
}

void fillHorizontalLine (juce::Graphics& g, float x0, float x1, float y, float thickness)
{
    // The line is centred on y: at y 50 with thickness 2 it fills 49 to 51.
    g.fillRect (juce::Rectangle<float> (x0, y - thickness / 2.0f, x1 - x0, thickness));
}
} // namespace

void MusicStaffWidget::paint (juce::Graphics& g)
{
    const auto& layout = staffLayouts[(size_t) staffClef];
    const auto& key = getKeyInfo (getKeyIndex());
    // Seven is the length of the clefs' sign tables, which the loop below indexes by sign; whether
    // the signature is positive or negative tells sharps from flats.
    const auto signs = juce::jmin (std::abs (key.signature), 7);
    const StaffGeometry staff (getWidth(), getHeight(), layout, signs);
    const auto h = staff.h;
    const auto t = staff.thickness;

    // the caption, which opens the key menu
    const auto captionWidth = juce::jmax (getWidth() - 16, 0);
    const auto captionFont = getFont (0.72f * staff.caption, 500);
    const auto caption = "Key: " + keyName (getKeyIndex(), namingScheme());
    g.setColour (theme().textSecondary);
    g.setFont (captionFont);
    g.drawText (caption, juce::Rectangle<int> (8, 8, captionWidth, staff.header), juce::Justification::centredLeft, false);
    // The clickable area reaches 12 px past the text but no further than the strip; until the
    // first paint it is empty.
    keyLabelArea = { 8, 8, juce::jmin (measureTextWidth (captionFont, caption) + 12, captionWidth), staff.header };

    g.setColour (theme().textPrimary);
    const auto& top = *layout.staves[0];
    const auto& bottom = *layout.staves[(size_t) layout.staffCount() - 1];
    for (int i = 0; i < layout.staffCount(); ++i)
        for (int line = layout.staves[(size_t) i]->bottomLine; line <= layout.staves[(size_t) i]->topLine; line += 2)
            fillHorizontalLine (g, staff.left, staff.right, staff.y (line), t);

    // On a grand staff the barlines run from the treble's top line to the bass's bottom line,
    // crossing the gap between the staves.
    const auto barTop = staff.y (top.topLine), barBottom = staff.y (bottom.bottomLine);
    const auto leftBar = staffClef == grandStaff ? grandBarlineWeight * t : t;
    g.fillRect (juce::Rectangle<float> (staff.left - leftBar / 2.0f, barTop, leftBar, barBottom - barTop));
    g.fillRect (juce::Rectangle<float> (staff.right - t / 2.0f, barTop, t, barBottom - barTop));

    const auto musicFont = getMusicFont (emInSteps * h, staffFont);
    GlyphRun clefs (getMusicFont (clefScale * emInSteps * h, staffFont)), symbols (musicFont);
    for (int i = 0; i < layout.staffCount(); ++i)
    {
        const auto& clef = *layout.staves[(size_t) i];
        clefs.add (clef.glyph, staff.clefX, staff.y (clef.clefLine));
        // Signs follow the table's order: two sharps in the treble go on steps 38 and 35, one
        // advance apart.
        for (int k = 0; k < signs; ++k)
            symbols.add (key.signature > 0 ? SmuflGlyph::accidentalSharp : SmuflGlyph::accidentalFlat,
                         staff.signatureX + (float) k * StaffGeometry::signatureAdvance * h,
                         staff.y ((key.signature > 0 ? clef.sharpSteps : clef.flatSteps)[(size_t) k]));
    }

    const auto head = glyphInk (musicFont, SmuflGlyph::noteheadWhole);
    // The ink's centre may lie off the baseline, so heads are moved by this amount to centre them
    // on their step.
    const auto headCentre = head.getCentreY();
    for (const auto& note : layOutStaffNotes (soundingNotes, key))
    {
        const auto x = staff.notesX + (note.shifted ? head.getWidth() : 0.0f);
        // The overhang is added to both ink edges, so a shifted head takes its ledger lines along.
        // Middle C, step 28, gets one line in the treble, two steps below the bottom line at 30.
        for (const auto line : ledgerLineSteps (note.step, layout))
            fillHorizontalLine (g, x + head.getX() - ledgerOverhang * h, x + head.getRight() + ledgerOverhang * h, staff.y (line), t);
        symbols.add (SmuflGlyph::noteheadWhole, x, staff.y (note.step) - headCentre);

        // accidentals stay in their columns whatever the head's shift
        if (note.column >= 0)
            symbols.add (accidentalGlyph (note.shownAccidental),
                         staff.notesX - StaffGeometry::accidentalAdvance * h * (float) (note.column + 1), staff.y (note.step));
    }

    clefs.draw (g);
    symbols.draw (g);
}

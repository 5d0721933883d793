#pragma once
#include <juce_graphics/juce_graphics.h>

// Text widths and wrapped heights measured from the laid-out glyphs, and the eliding that keeps a
// path's end, for the bars, toasts and option pages that size their parts from their text.
// Message thread only.

/** The rounded width of the union of the glyphs' boxes (advance by the font's height) laid
    out on one line; glyphs without a positive width and height add nothing. 0 for an empty
    text. */
int measureTextWidth (const juce::Font& font, const juce::String& text);

/** The height of the text wrapped as fitted text (at most 20 lines, never squeezed) into a box of
    that width: its number of lines times round (1.22 x the font's height). 0 for an empty text or
    a width that is not positive. */
int measureTextHeight (const juce::Font& font, const juce::String& text, int wrapWidth);

/** The width of the glyphs laid out on one line, white space included (a trailing space counts);
    0 for an empty text. */
float measureLineWidth (const juce::Font& font, const juce::String& text);

/** The text when maxWidth is 0 or less or the text fits; otherwise "…" followed by as much of
    the text's end as fits (at least one character). */
juce::String elideFromStart (const juce::String& text, const juce::Font& font, int maxWidth);

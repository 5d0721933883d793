#pragma once
#include <juce_graphics/juce_graphics.h>

// Text widths and wrapped heights measured from the laid-out glyphs, the eliding that keeps a
// path's end and the one that keeps a name's start, for the bars, toasts, buttons, menus and option
// pages that size their parts from their text. Message thread only.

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

/** The text when maxWidth is 0 or less or the text fits; otherwise as much of the text's start as
    fits (at least one character) followed by "…", which a right-to-left line shows on its left. */
juce::String elideEnd (const juce::String& text, const juce::Font& font, int maxWidth);

/** Draws the text on one line in the area in the graphics' font, elided where it does not fit: a
    line with right-to-left text keeps its start (elideEnd), where JUCE's own ellipsis would keep
    the part drawn on the left; any other line is drawn as JUCE draws it. */
void drawElidedLine (juce::Graphics& g, const juce::String& text, juce::Rectangle<float> area, juce::Justification justification);

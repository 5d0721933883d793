/*
 * Runs FriBidi's steps over one line, each fed by the one before: character types, bracket types,
 * embedding levels, then the reordering. The result starts out as plain left to right and is
 * overwritten only once every step has succeeded, so an early return still gives a usable order.
 */
#include "canvas/kit/text/TextOrder.h"

#include <fribidi.h>

#include <numeric>

TextOrder TextOrder::of (std::u32string_view line)
{
    const auto length = (FriBidiStrIndex) line.size();
    const auto* text = reinterpret_cast<const FriBidiChar*> (line.data());

    TextOrder order;
    order.levels.assign (line.size(), 0);
    order.visualIndex.resize (line.size());
    std::iota (order.visualIndex.begin(), order.visualIndex.end(), 0);
    if (length == 0)
        return order;

    std::vector<FriBidiCharType> types (line.size());
    std::vector<FriBidiBracketType> brackets (line.size());
    std::vector<FriBidiLevel> levels (line.size());
    fribidi_get_bidi_types (text, length, types.data());
    fribidi_get_bracket_types (text, length, types.data(), brackets.data());

    // A neutral start lets FriBidi find the direction from the text and write it back here.
    FriBidiParType direction = FRIBIDI_PAR_ON;
    if (fribidi_get_par_embedding_levels_ex (types.data(), brackets.data(), length, &direction, levels.data()) == 0)
        return order;    // out of memory: left to right as typed

    // The line's visual order, with the white space at its end at the paragraph's level.
    std::vector<FriBidiStrIndex> logicalAt (line.size());
    std::iota (logicalAt.begin(), logicalAt.end(), 0);
    if (fribidi_reorder_line (0, types.data(), length, 0, direction, levels.data(), nullptr, logicalAt.data()) == 0)
        return order;

    order.rightToLeft = FRIBIDI_IS_RTL (direction);
    // Turns the map round, from position to character into character to position: two Hebrew
    // letters followed by "abc" give logicalAt 2,3,4,1,0 and so visualIndex 4,3,0,1,2.
    for (size_t i = 0; i < line.size(); ++i)
    {
        order.levels[i] = levels[i];
        order.visualIndex[(size_t) logicalAt[i]] = (int) i;
    }
    return order;
}

bool TextOrder::endsParagraph (char32_t character)
{
    return fribidi_get_bidi_type ((FriBidiChar) character) == FRIBIDI_TYPE_BS;
}

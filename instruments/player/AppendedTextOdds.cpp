#include "instruments/player/AppendedTextOdds.h"

#include <array>
#include <cmath>
#include <cstring>

namespace
{
using Byte = juce::uint8;

enum CharacterKind
{
    lower,
    upper,
    digit,
    space,
    mark, // punctuation of words, names and addresses
    rareMark,
    lineEnd, // and tabs
    noText,
    characterKinds = noText
};

constexpr const char* marks = ".,-'()/:&!?\";_@";
/** How often each of the marks above stands among them. */
constexpr std::array<double, 15> markShares { .25, .12, .15, .05, .08, .08, .07, .06, .02, .03, .02, .03, .01, .02, .01 };
constexpr int rareMarks = 17; // the printable characters left: # $ % * + < = > [ \ ] ^ ` { | } ~
constexpr int lineEnds = 3; // tab, line feed, carriage return

/** How often each letter stands in English words, in per cent. */
constexpr std::array<double, 26> letterShares { 8.2, 1.5, 2.8, 4.3, 12.7, 2.2, 2.0, 6.1, 7.0, 0.15, 0.77, 4.0, 2.4,
                                                6.7, 7.5, 1.9, 0.095, 6.0, 6.3, 9.1, 2.8, 0.98, 2.4, 0.15, 2.0, 0.074 };

/** What kind of character text starts with, and what kind follows each kind. */
constexpr std::array<double, characterKinds> firstCharacterKind { .25, .30, .10, .05, .15, .10, .05 };
constexpr std::array<std::array<double, characterKinds>, characterKinds> nextCharacterKind { {
    // lower upper digit space mark rare  line end
    { .800, .030, .020, .100, .040, .005, .005 }, // after lower
    { .550, .250, .030, .080, .070, .010, .010 }, // after upper
    { .050, .030, .600, .150, .150, .010, .010 }, // after digit
    { .350, .350, .120, .040, .120, .010, .010 }, // after space
    { .250, .150, .150, .300, .120, .020, .010 }, // after a mark
    { .200, .200, .100, .200, .100, .150, .050 }, // after a rare mark
    { .200, .300, .050, .050, .050, .050, .300 }, // after a line end
} };

/** The marks of rights that copyright lines carry: "(C)", "(c)", "(P)". */
constexpr const char* rightsLetters = "CcPp";
constexpr double rightsMarkShare = .5;

/** One character again, as "www" or a line of dashes writes it: after two alike, likelier. */
constexpr double repeatedCharacterShare = .08, repeatedCharacterShareInARun = .6;

CharacterKind characterKindOf (Byte byte) noexcept
{
    if (byte >= 'a' && byte <= 'z')
        return lower;
    if (byte >= 'A' && byte <= 'Z')
        return upper;
    if (byte >= '0' && byte <= '9')
        return digit;
    if (byte == ' ')
        return space;
    if (byte == '\t' || byte == '\n' || byte == '\r')
        return lineEnd;
    if (byte < 0x20 || byte >= 0x7f)
        return noText;
    return std::strchr (marks, byte) != nullptr ? mark : rareMark;
}

/** How likely the character is among those of its kind. */
double shareInItsKind (Byte byte, CharacterKind kind) noexcept
{
    switch (kind)
    {
        case lower: return .5 * letterShares[(size_t) (byte - 'a')] / 100.0 + .5 / 26.0;
        case upper: return .5 * letterShares[(size_t) (byte - 'A')] / 100.0 + .5 / 26.0;
        case digit: return 1.0 / 10.0;
        case space: return 1.0;
        case mark: return markShares[(size_t) (std::strchr (marks, byte) - marks)];
        case rareMark: return 1.0 / rareMarks;
        case lineEnd: return 1.0 / lineEnds;
        case noText: break;
    }
    return 0.0;
}

double bitsOfOdds (double probability) noexcept
{
    return probability > 0.0 ? -std::log2 (probability) : HUGE_VAL;
}
} // namespace

double AppendedTextOdds::firstBits (Byte byte) noexcept
{
    const auto kind = characterKindOf (byte);
    return kind == noText ? HUGE_VAL : bitsOfOdds (firstCharacterKind[kind] * shareInItsKind (byte, kind));
}

double AppendedTextOdds::nextBits (Byte beforeLast, Byte last, Byte byte) noexcept
{
    const auto kind = characterKindOf (byte), lastKind = characterKindOf (last);
    if (kind == noText)
        return HUGE_VAL;
    const auto follows = lastKind == noText ? firstCharacterKind[kind] : nextCharacterKind[lastKind][kind];
    const auto repeat = last == beforeLast ? repeatedCharacterShareInARun : repeatedCharacterShare;
    auto odds = (1.0 - repeat) * follows * shareInItsKind (byte, kind) + (byte == last ? repeat : 0.0);
    const auto isRightsLetter = [] (Byte b) { return b != 0 && std::strchr (rightsLetters, b) != nullptr; };
    const auto marksRights = (last == '(' && isRightsLetter (byte)) || (beforeLast == '(' && isRightsLetter (last) && byte == ')');
    if (marksRights)
        odds = (1.0 - rightsMarkShare) * odds + rightsMarkShare * (byte == ')' ? 1.0 : 1.0 / (double) std::strlen (rightsLetters));
    else if (last == '(' || (beforeLast == '(' && isRightsLetter (last)))
        odds *= 1.0 - rightsMarkShare;
    return bitsOfOdds (odds);
}

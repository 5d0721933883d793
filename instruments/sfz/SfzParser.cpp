/*
 * Turns SFZ text into regions in one pass. A Reader moves a position through the UTF-8 bytes:
 * headers choose the scope, and opcodes are looked up in a table that says how to parse, clamp and
 * store their values. Defaults travel by copying, from global to group when a group opens and from
 * group to region when a region opens. A region joins the result when the next header or the end
 * of the text closes it, so it is judged after its last opcode. Unusable input becomes a warning
 * and reading goes on.
 */
#include "instruments/sfz/SfzParser.h"
#include "engine/support/LogText.h"

#include <charconv>
#include <cmath>
#include <string_view>

namespace
{
// Selects the branch of set() that reads the value. A note goes into the row's one field, while a
// key goes into three fields at once.
enum class Kind { integer, number, note, key, sample, trigger, loopMode };

// One row of the table. The integer and note kinds write through intField and the number kind
// through floatField, without a null check, so a new row must fill the pointer that its kind uses.
struct Opcode
{
    std::string_view name;
    Kind kind;
    // Values outside this range are clamped, not refused: lovel=200 is stored as 127.
    float low, high;
    int SfzRegion::* intField;
    float SfzRegion::* floatField;
};

constexpr Opcode opcodes[] {
    { "sample",          Kind::sample,   0, 0,       nullptr, nullptr },
    { "key",             Kind::key,      0, 127,     nullptr, nullptr },
    { "lokey",           Kind::note,     0, 127,     &SfzRegion::loKey, nullptr },
    { "hikey",           Kind::note,     0, 127,     &SfzRegion::hiKey, nullptr },
    { "pitch_keycenter", Kind::note,     0, 127,     &SfzRegion::keyCenter, nullptr },
    { "lovel",           Kind::integer,  0, 127,     &SfzRegion::loVel, nullptr },
    { "hivel",           Kind::integer,  0, 127,     &SfzRegion::hiVel, nullptr },
    { "lorand",          Kind::number,   0, 1,       nullptr, &SfzRegion::loRand },
    { "hirand",          Kind::number,   0, 1,       nullptr, &SfzRegion::hiRand },
    { "seq_length",      Kind::integer,  1, 100,     &SfzRegion::seqLength, nullptr },
    { "seq_position",    Kind::integer,  1, 100,     &SfzRegion::seqPosition, nullptr },
    { "trigger",         Kind::trigger,  0, 0,       nullptr, nullptr },
    { "tune",            Kind::number,   -9600, 9600, nullptr, &SfzRegion::tuneCents },
    { "transpose",       Kind::integer,  -127, 127,  &SfzRegion::transpose, nullptr },
    { "volume",          Kind::number,   -144, 24,   nullptr, &SfzRegion::volumeDb },
    { "pan",             Kind::number,   -100, 100,  nullptr, &SfzRegion::pan },
    { "amp_veltrack",    Kind::number,   -100, 100,  nullptr, &SfzRegion::ampVeltrack },
    { "ampeg_attack",    Kind::number,   0, 100,     nullptr, &SfzRegion::attack },
    { "ampeg_hold",      Kind::number,   0, 100,     nullptr, &SfzRegion::hold },
    { "ampeg_decay",     Kind::number,   0, 100,     nullptr, &SfzRegion::decay },
    { "ampeg_sustain",   Kind::number,   0, 100,     nullptr, &SfzRegion::sustain },
    { "ampeg_release",   Kind::number,   0, 100,     nullptr, &SfzRegion::release },
    { "loop_mode",       Kind::loopMode, 0, 0,       nullptr, nullptr },
};

// Spellings that are accepted without a bad-value warning. Regions with a trigger other than
// "attack" are still dropped when they close.
constexpr std::string_view triggers[] { "attack", "release", "first", "legato", "release_key" };
// nothing loops: the looping modes play as no_loop
constexpr std::string_view loopModes[] { "no_loop", "one_shot", "loop_continuous", "loop_sustain" };

// A letter's index here is its index in letterPitchClasses, so the two must stay in step: 'e' is
// at 2, which gives 4 semitones above c.
constexpr std::string_view noteLetters = "cdefgab";
constexpr int letterPitchClasses[] { 0, 2, 4, 5, 7, 9, 11 };

bool isNameChar (char c) noexcept
{
    return std::isalnum ((unsigned char) c) != 0 || c == '_';
}

bool isBlank (char c) noexcept
{
    return c == ' ' || c == '\t';
}

// Succeeds when the number uses up the whole text: "12" passes, while "12x", an empty text and an
// overflowing number fail. "12x" has already written 12 by then, so the result counts only after
// true.
template <typename Number>
bool parseWhole (std::string_view text, Number& result)
{
    // from_chars takes no leading plus
    if (! text.empty() && text.front() == '+')
        text.remove_prefix (1);
    const auto* end = text.data() + text.size();
    const auto [last, error] = std::from_chars (text.data(), end, result);
    return error == std::errc() && last == end;
}

bool parseNumber (std::string_view text, float& result)
{
    double value = 0.0;
    // from_chars also reads "inf" and "nan", which must not get into a region's fields.
    if (! parseWhole (text, value) || ! std::isfinite (value))
        return false;
    result = (float) value;
    return true;
}

// Tries a plain number first, then letter, accidental and octave. "f#3" is 5 + 1 = 6, plus (3 + 1)
// * 12, which makes 54. The result is not limited to 0 to 127: "b9" gives 131 and "200" gives 200,
// and set() clamps them.
int parseNoteText (std::string_view text)
{
    if (int number = 0; parseWhole (text, number))
        return number;
    if (text.empty())
        return -1;

    const auto letter = noteLetters.find ((char) std::tolower ((unsigned char) text.front()));
    if (letter == std::string_view::npos)
        return -1;
    auto pitch = letterPitchClasses[letter];
    text.remove_prefix (1);

    // The first letter is already consumed, so a 'b' here is a flat: "bb3" is 11 - 1 + 48 = 58.
    if (! text.empty() && (text.front() == '#' || text.front() == 'b'))
    {
        pitch += text.front() == '#' ? 1 : -1;
        text.remove_prefix (1);
    }

    int octave = 0;
    if (text.empty() || ! parseWhole (text, octave) || octave < -1 || octave > 9)
        return -1;
    return (octave + 1) * 12 + pitch;
}

//==============================================================================
/** Walks the text once, header by header and opcode by opcode. */
class Reader
{
public:
    // Keeps a view of the text, not a copy, so the caller's string must outlive the reader.
    Reader (std::string_view textToRead, const juce::String& name) : text (textToRead), fileName (name) {}

    SfzParser::Result read()
    {
        // Each branch moves position forward by at least one byte, which is what ends the loop.
        // Comments are tested before opcodes, as readOpcode() would take their slashes for a stray
        // token.
        while (position < text.size())
        {
            const auto c = text[position];
            if (std::isspace ((unsigned char) c))
                ++position;
            else if (startsWith ("//"))
                skipPast ("\n");
            else if (startsWith ("/*"))
                skipPast ("*/");
            else if (c == '<')
                readHeader();
            else if (c == '#')
                readDirective();
            else
                readOpcode();
        }

        // No header follows the last region, so it is closed here.
        closeRegion();
        // Moves the result out, so a reader is good for one read().
        return std::move (result);
    }

private:
    // For storing opcodes, outside, control and global act alike: they set the defaults. Opcodes
    // under an unknown header are read but not stored.
    enum class Scope { outside, control, global, group, region, unknown };

    bool startsWith (std::string_view prefix) const noexcept
    {
        return text.substr (position).starts_with (prefix);
    }

    void skipPast (std::string_view end) noexcept
    {
        const auto found = text.find (end, position);
        // Without the end marker the rest of the text is skipped, so an unclosed block comment
        // swallows everything after it.
        position = found == std::string_view::npos ? text.size() : found + end.size();
    }

    std::string_view readWhile (bool (*accept) (char)) noexcept
    {
        const auto start = position;
        while (position < text.size() && accept (text[position]))
            ++position;
        return text.substr (start, position - start);
    }

    static juce::String toString (std::string_view part)
    {
        // Reports stay one short line of text, whatever the file holds: cut at a character's start.
        auto length = std::min (part.size(), (size_t) 64);
        // Bytes of the form 10xxxxxx continue a UTF-8 character. If a two-byte character starts at
        // byte 63, the cut at 64 would split it, so the length becomes 63.
        while (length < part.size() && length > 0 && (part[length] & 0xc0) == 0x80)
            --length;
        return textForTheLog (juce::String::fromUTF8 (part.data(), (int) length));
    }

    void warnOnce (juce::StringArray& reported, const juce::String& what, const juce::String& name)
    {
        // Compares the shortened name, so names that share their first 64 bytes are reported as
        // one.
        if (reported.contains (name))
            return;
        reported.add (name);
        result.warnings.add ("SFZ: ignoring unsupported " + what + " '" + name + "' in " + fileName);
    }

    //==============================================================================
    void readHeader()
    {
        ++position;
        // Also stops at a line end or another '<', so that a header without its '>' cannot swallow
        // the lines below it.
        const auto name = readWhile ([] (char c) { return c != '>' && c != '\n' && c != '<'; });
        if (position < text.size() && text[position] == '>')
            ++position;

        // Must run before the scope changes, because closeRegion() uses the scope to tell whether
        // a region is open.
        closeRegion();
        if (name == "control")
            scope = Scope::control;
        else if (name == "global")
        {
            scope = Scope::global;
            // Resets the group as well, so that defaults of an earlier group do not reach regions
            // after this header.
            global = group = SfzRegion();
        }
        else if (name == "group")
        {
            scope = Scope::group;
            group = global;
        }
        else if (name == "region")
        {
            scope = Scope::region;
            // A copy, so a region's own opcodes do not leak into the next one. After a group with
            // volume=-6, each of its regions starts at -6 and may change it for itself.
            region = group;
        }
        else
        {
            // what an unknown header holds is not a region's
            scope = Scope::unknown;
            warnOnce (reportedHeaders, "header", toString (name));
        }
    }

    // Drops the whole line and reports the directive under the headers. An "#include" therefore
    // brings in no other file.
    void readDirective()
    {
        ++position;
        const auto name = readWhile (isNameChar);
        skipPast ("\n");
        warnOnce (reportedHeaders, "header", "#" + toString (name));
    }

    void readOpcode()
    {
        const auto name = readWhile (isNameChar);
        if (name.empty() || position >= text.size() || text[position] != '=')
        {
            // A token that starts with no name character is read up to the next space; without
            // that, position would stay put and read() would loop forever.
            const auto token = name.empty() ? readWhile ([] (char c) { return ! std::isspace ((unsigned char) c); })
                                            : name;
            if (scope != Scope::unknown)
                warnOnce (reportedOpcodes, "opcode", toString (token));
            return;
        }

        ++position;
        // Read even under an unknown header, so that position gets past the value and its words
        // are not taken for opcodes.
        const auto value = readValue();
        if (scope != Scope::unknown)
            apply (name, value);
    }

    /** A value runs to the end of the line, a header, a comment or the next "name=", so that
        sample paths may hold spaces. */
    std::string_view readValue() noexcept
    {
        const auto start = position;
        // The end of what surely belongs to the value; position may run ahead of it to look at the
        // next word.
        auto end = position;
        while (position < text.size())
        {
            const auto c = text[position];
            if (c == '\n' || c == '\r' || c == '<' || startsWith ("//") || startsWith ("/*"))
                break;
            if (! isBlank (c))
            {
                ++position;
                end = position;
                continue;
            }

            readWhile (isBlank);
            // After blanks, the next word decides. In "sample=Grand Piano.wav key=60", "Piano" is
            // followed by '.', so the value goes on; "key" is followed by '=', so position returns
            // to its 'k' and the value is "Grand Piano.wav".
            const auto next = position;
            const auto word = readWhile (isNameChar);
            if (! word.empty() && position < text.size() && text[position] == '=')
            {
                position = next;
                break;
            }
            end = position;
        }
        auto value = text.substr (start, end - start);
        while (! value.empty() && isBlank (value.front()))
            value.remove_prefix (1);
        // Blanks before a line end or a comment were counted in, as no "name=" followed them.
        while (! value.empty() && isBlank (value.back()))
            value.remove_suffix (1);
        return value;
    }

    //==============================================================================
    void apply (std::string_view name, std::string_view value)
    {
        // Taken in any scope but an unknown header's, and used when a region closes, so a path set
        // inside a region already counts for that region.
        if (name == "default_path")
        {
            defaultPath = juce::String::fromUTF8 (value.data(), (int) value.size()).replaceCharacter ('\\', '/');
            return;
        }

        const auto* opcode = std::find_if (std::begin (opcodes), std::end (opcodes),
                                           [name] (const Opcode& o) { return o.name == name; });
        if (opcode == std::end (opcodes))
        {
            warnOnce (reportedOpcodes, "opcode", toString (name));
            return;
        }

        // Outside a region, an opcode is a default for what follows: the global one also
        // becomes the current group's.
        const auto setAll = [this, opcode, value] (auto&& set)
        {
            auto ok = true;
            if (scope == Scope::region)
                ok = set (region);
            else if (scope == Scope::group)
                ok = set (group);
            else
                ok = set (global) && set (group);

            // Remembered by opcode, not by value: a second bad value of the same opcode adds no
            // line.
            if (! ok && ! reportedValues.contains (toString (opcode->name)))
            {
                reportedValues.add (toString (opcode->name));
                result.warnings.add ("SFZ: ignoring the bad value '" + toString (value) + "' of opcode '"
                                     + toString (opcode->name) + "' in " + fileName);
            }
        };
        setAll ([opcode, value] (SfzRegion& r) { return set (*opcode, value, r); });
    }

    // Returns false when the value cannot be read; one that is merely out of range is clamped and
    // counts as good.
    static bool set (const Opcode& opcode, std::string_view value, SfzRegion& r)
    {
        const auto clampInt = [&opcode] (int v) { return juce::jlimit ((int) opcode.low, (int) opcode.high, v); };
        switch (opcode.kind)
        {
            case Kind::sample:
                r.samplePath = juce::String::fromUTF8 (value.data(), (int) value.size());
                return r.samplePath.isNotEmpty();

            case Kind::integer:
            {
                int v = 0;
                if (! parseWhole (value, v))
                    return false;
                r.*opcode.intField = clampInt (v);
                return true;
            }

            case Kind::number:
            {
                float v = 0.0f;
                if (! parseNumber (value, v))
                    return false;
                r.*opcode.floatField = juce::jlimit (opcode.low, opcode.high, v);
                return true;
            }

            case Kind::note:
            case Kind::key:
            {
                const auto note = parseNoteText (value);
                // A negative number ends here too, so pitch_keycenter=-1 is reported as a bad
                // value instead of being clamped to 0.
                if (note < 0)
                    return false;
                if (opcode.kind == Kind::note)
                    r.*opcode.intField = clampInt (note);
                else
                    r.loKey = r.hiKey = r.keyCenter = clampInt (note);
                return true;
            }

            case Kind::trigger:
                // The comparison is exact, so "Attack" is refused.
                if (std::find (std::begin (triggers), std::end (triggers), value) == std::end (triggers))
                    return false;
                r.trigger = juce::String::fromUTF8 (value.data(), (int) value.size());
                return true;

            case Kind::loopMode:
                if (std::find (std::begin (loopModes), std::end (loopModes), value) == std::end (loopModes))
                    return false;
                // The other modes clear the flag, which lets a region undo a one_shot inherited
                // from its group.
                r.oneShot = value == "one_shot";
                return true;
        }
        return false;
    }

    void closeRegion()
    {
        if (scope != Scope::region)
            return;
        // Keeps a second call from adding or reporting the same region again.
        scope = Scope::outside;

        if (region.trigger != "attack")
        {
            if (! reportedTriggers.contains (region.trigger))
            {
                reportedTriggers.add (region.trigger);
                result.warnings.add ("SFZ: dropping regions with trigger '" + region.trigger
                                     + "' in " + fileName + " (only note-on regions play)");
            }
            return;
        }
        if (region.samplePath.isEmpty())
        {
            result.warnings.add ("SFZ: dropping a region without a sample in " + fileName);
            return;
        }

        // Joined as plain text with no separator: "samples/" and "c4.wav" make "samples/c4.wav",
        // so the default path must bring its own slash.
        region.samplePath = defaultPath + region.samplePath;
        result.regions.push_back (region);
    }

    //==============================================================================
    std::string_view text;
    const juce::String fileName;
    // The first byte not yet consumed, shared by all the reading methods.
    size_t position = 0;

    Scope scope = Scope::outside;
    SfzRegion global, group, region;
    juce::String defaultPath;

    SfzParser::Result result;
    juce::StringArray reportedOpcodes, reportedHeaders, reportedValues, reportedTriggers;
};
} // namespace

SfzParser::Result SfzParser::parse (const juce::String& text, const juce::String& fileName)
{
    // Named so that the bytes live until read() has returned; the reader only views them.
    const auto utf8 = text.toStdString();
    return Reader (utf8, fileName).read();
}

int SfzParser::parseNote (const juce::String& text)
{
    return parseNoteText (text.trim().toStdString());
}

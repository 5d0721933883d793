#include "engine/devices/pulse/PulseConfigParser.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <langinfo.h>
#include <regex.h>
#include <strings.h>
#include <unistd.h>
#include <vector>

namespace
{
enum class Kind
{
    text,
    boolean,
    size
};

struct Setting
{
    const char* name;
    Kind kind;
};

/** The settings of the library's client configuration: it stops reading a file at any other, and
    at a value it cannot take. */
constexpr Setting clientSettings[] = {
    { "autospawn", Kind::boolean },
    { "daemon-binary", Kind::text },
    { "extra-arguments", Kind::text },
    { "default-sink", Kind::text },
    { "default-source", Kind::text },
    { "default-server", Kind::text },
    { "default-dbus-server", Kind::text },
    { "cookie-file", Kind::text },
    { "disable-shm", Kind::boolean },
    { "enable-shm", Kind::boolean },
    { "enable-memfd", Kind::boolean },
    { "shm-size-bytes", Kind::size },
    { "auto-connect-localhost", Kind::boolean },
    { "auto-connect-display", Kind::boolean },
};

/** The words the library takes for a boolean, in any case. */
constexpr const char* booleanWords[] = { "1", "0", "y", "n", "t", "f", "yes", "no", "true", "false", "on", "off" };

constexpr const char* whitespace = " \t\n\r";

/** The library's line buffer holds this many bytes of a line, and a zero. */
constexpr size_t lineLimit = 4095;

std::string strip (const std::string& text)
{
    const auto first = text.find_first_not_of (whitespace);
    if (first == std::string::npos)
        return {};
    return text.substr (first, text.find_last_not_of (whitespace) - first + 1);
}

bool matchesLocaleExpression (const std::string& value, nl_item expression)
{
    const auto* pattern = nl_langinfo (expression);
    regex_t compiled;
    if (pattern == nullptr || *pattern == 0 || regcomp (&compiled, pattern, REG_EXTENDED | REG_NOSUB) != 0)
        return false;
    const auto matches = regexec (&compiled, value.c_str(), 0, nullptr, 0) == 0;
    regfree (&compiled);
    return matches;
}

/** A boolean as the library takes one: one of its words, or an answer that the process's locale
    reads as yes or no ("nope" in C's). */
bool isBoolean (const std::string& value)
{
    return std::any_of (std::begin (booleanWords), std::end (booleanWords), [&] (const char* word) { return strcasecmp (value.c_str(), word) == 0; })
           || matchesLocaleExpression (value, YESEXPR) || matchesLocaleExpression (value, NOEXPR);
}

/** A size as the library takes one: decimal digits, or hexadecimal ones after "0x", within 32 bits. */
bool isSize (const std::string& value)
{
    const auto hexadecimal = value.rfind ("0x", 0) == 0;
    const auto digits = value.substr (hexadecimal ? 2 : 0);
    if (digits.empty())
        return false;

    unsigned long long number = 0;
    for (const auto c : digits)
    {
        const auto digit = juce::CharacterFunctions::getHexDigitValue ((juce::juce_wchar) (unsigned char) c);
        if (digit < 0 || (! hexadecimal && digit > 9))
            return false;
        number = number * (hexadecimal ? 16 : 10) + (unsigned) digit;
        if (number > 0xffffffffULL)
            return false;
    }
    return true;
}

bool takesValue (Kind kind, const std::string& value)
{
    switch (kind)
    {
        case Kind::boolean: return isBoolean (value);
        case Kind::size: return isSize (value);
        case Kind::text: return true;
    }
    return false;
}

/** An include's path: a relative one is taken from the including file's folder, as the library
    joins them (through the process's working folder for a file named without one). */
std::string includedPath (const std::string& name, const std::string& includingFile)
{
    if (name.rfind ('/', 0) == 0)
        return name;
    const auto slash = includingFile.rfind ('/');
    return slash == std::string::npos ? name : includingFile.substr (0, slash + 1) + name;
}

//==============================================================================
/** A file's lines as the library's fgets() into its line buffer cuts them: up to the limit's
    bytes, through the newline; the rest of a longer line is the next one. */
class LineReader
{
public:
    explicit LineReader (int fd) : file (fd) {}

    ~LineReader() { ::close (file); }

    enum class Result
    {
        line,
        end,
        failed
    };

    Result next (std::string& line)
    {
        line.clear();
        while (line.size() < lineLimit)
        {
            if (start == filled && ! refill())
                return failed ? Result::failed : (line.empty() ? Result::end : Result::line);

            const auto* begin = buffer.data() + start;
            const auto wanted = std::min (filled - start, lineLimit - line.size());
            const auto* newline = static_cast<const char*> (std::memchr (begin, '\n', wanted));
            const auto taken = newline != nullptr ? (size_t) (newline - begin) + 1 : wanted;
            line.append (begin, taken);
            start += taken;
            if (newline != nullptr)
                break;
        }
        return Result::line;
    }

private:
    bool refill()
    {
        ssize_t got;
        do
            got = ::read (file, buffer.data(), buffer.size());
        while (got < 0 && errno == EINTR);

        failed = got < 0;
        start = 0;
        filled = got > 0 ? (size_t) got : 0;
        return got > 0;
    }

    int file;
    std::vector<char> buffer = std::vector<char> (8192);
    size_t start = 0, filled = 0;
    bool failed = false;

    JUCE_DECLARE_NON_COPYABLE (LineReader)
};
} // namespace

//==============================================================================
PulseConfigParser::PulseConfigParser (FileStamps& stampsToNote) : stamps (stampsToNote) {}

int PulseConfigParser::open (const std::string& path)
{
    return ::open (path.c_str(), O_RDONLY | O_CLOEXEC);
}

void PulseConfigParser::readOpenedFile (const std::string& path, int fileDescriptor)
{
    readFrom (path, fileDescriptor, 0);
}

void PulseConfigParser::readFolderOf (const std::string& path)
{
    const auto folder = path + ".d";
    stamps.note (folder);
    auto* listing = pastBounds ? nullptr : ::opendir (folder.c_str());
    if (listing == nullptr)
        return;

    std::vector<std::string> names;
    while (const auto* entry = ::readdir (listing))
    {
        const std::string name (entry->d_name);
        if (! spend (name.size() + 1))
            break;
        if (name.size() >= 5 && name.compare (name.size() - 5, 5, ".conf") == 0)
            names.push_back (name);
    }
    ::closedir (listing);

    // Sorted as the library's scandir() sorts them, by the process's collation.
    std::sort (names.begin(), names.end(), [] (const std::string& a, const std::string& b) { return std::strcoll (a.c_str(), b.c_str()) < 0; });
    for (const auto& name : names)
        if (! pastBounds)
            readFile (folder + "/" + name, 0);
}

bool PulseConfigParser::spend (size_t bytes)
{
    bytesRead += bytes;
    pastBounds = pastBounds || bytesRead > maxBytes;
    return ! pastBounds;
}

/** False where the file could not be read or had a line that the library rejects: that ends
    every file that includes it too. A missing file is passed over. */
bool PulseConfigParser::readFile (const std::string& path, int depth)
{
    stamps.note (path);
    const auto fd = open (path);
    if (fd < 0)
        return errno == ENOENT;
    return readFrom (path, fd, depth);
}

bool PulseConfigParser::readFrom (const std::string& path, int fileDescriptor, int depth)
{
    LineReader reader (fileDescriptor); // closes the file, read or not
    if (depth > maxIncludeDepth)
    {
        pastBounds = true;
        return false;
    }

    filesRead.push_back (juce::String::fromUTF8 (path.c_str()));
    for (std::string line;;)
    {
        const auto result = reader.next (line);
        if (result != LineReader::Result::line)
            return result == LineReader::Result::end;
        if (! spend (line.size()) || ! readLine (line, path, depth))
            return false;
    }
}

/** The line as the library's parser takes it: false where it rejects it. */
bool PulseConfigParser::readLine (const std::string& line, const std::string& path, int depth)
{
    // The library reads its buffer as a C string, up to a zero byte, and cuts a comment at '#'
    // or ';' and the line at its newline before it looks at a section header's end.
    const std::string whole (line.c_str());
    const auto first = whole.find_first_not_of (whitespace);
    if (first == std::string::npos)
        return true;
    auto text = whole.substr (first);
    text = text.substr (0, text.find_first_of ("#;\n"));
    if (text.empty())
        return true;

    if (text.rfind (".include ", 0) == 0)
        return readFile (includedPath (strip (text.substr (9)), path), depth + 1);

    if (text.front() == '[')
        return text.back() == ']' && text != "[Properties]"; // no properties in a client configuration

    const auto equals = text.find ('=');
    if (equals == std::string::npos)
        return false;

    const auto key = strip (text.substr (0, equals));
    const auto value = strip (text.substr (equals + 1));
    const auto* setting = std::find_if (std::begin (clientSettings), std::end (clientSettings), [&] (const Setting& s) { return key == s.name; });
    if (setting == std::end (clientSettings) || ! takesValue (setting->kind, value))
        return false;

    if (key == "default-server")
        defaultServer = value;
    return true;
}

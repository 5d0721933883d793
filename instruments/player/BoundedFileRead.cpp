/*
 * Reads a regular file into memory under a size limit, or returns a refusal worded for the user.
 * The path is checked first, then opened, and the open descriptor is checked again before any byte
 * is read in chunks. An optional progress object is told each time the file answers, and the
 * public read function marks it finished whatever the outcome. A failure leaves the bytes empty
 * and the error set.
 */
#include "instruments/player/BoundedFileRead.h"
#include "instruments/player/FileText.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace
{
// One read asks for no more than this, so a large file reports progress between chunks.
constexpr size_t readChunkBytes = 1 << 20;
constexpr size_t firstCapacity = 1 << 16;

juce::String reasonOf (int error)
{
    return std::generic_category().message (error);
}

juce::String sizeInWords (juce::int64 bytes)
{
    // Only exact multiples use a unit: 1572864 bytes is no whole number of MB and becomes "1536
    // KB", while 1000 stays "1000 bytes".
    for (const auto& [size, unit] : { std::pair { juce::int64 { 1 } << 20, " MB" }, std::pair { juce::int64 { 1 } << 10, " KB" } })
        if (bytes >= size && bytes % size == 0)
            return juce::String (bytes / size) + unit;
    return juce::String (bytes) + " bytes";
}

/** What a file that is no regular file is, in words after "is"; empty for a regular file. */
juce::String kindOfNonRegular (mode_t mode)
{
    if (S_ISREG (mode))
        return {};
    if (S_ISDIR (mode))
        return "a folder";
    if (S_ISFIFO (mode))
        return "a named pipe";
    if (S_ISCHR (mode) || S_ISBLK (mode))
        return "a device";
    if (S_ISSOCK (mode))
        return "a socket";
    return "no regular file";
}

BoundedFileRead refusal (const juce::String& error)
{
    return { {}, error };
}

// Owns the descriptor, so every early return after the open closes it.
class ScopedDescriptor
{
public:
    explicit ScopedDescriptor (int fd) : descriptor (fd) {}
    ~ScopedDescriptor()
    {
        if (descriptor >= 0)
            ::close (descriptor);
    }
    int get() const noexcept { return descriptor; }

private:
    int descriptor;
    JUCE_DECLARE_NON_COPYABLE (ScopedDescriptor)
};

/** Reads to the end of the file, or to the limit: 0, or the error of a read that failed. */
int readUpTo (int fd, juce::MemoryBlock& bytes, size_t& filled, size_t limit, FileReadProgress* progress)
{
    for (;;)
    {
        // Doubles the room once it is full, up to the limit: 65536 bytes, then 131072 and so on.
        // ensureSize keeps what was already read.
        if (filled == bytes.getSize())
            bytes.ensureSize (juce::jmin (limit, juce::jmax (firstCapacity, bytes.getSize() * 2)));
        const auto wanted = juce::jmin (readChunkBytes, bytes.getSize() - filled);
        // No room is left even after growing, so the limit is reached. This returns 0 just as the
        // end of the file does; the caller tells them apart by the filled count.
        if (wanted == 0)
            return 0;

        const auto got = ::read (fd, static_cast<char*> (bytes.getData()) + filled, wanted);
        // A signal interrupted the read before it gave any bytes, so it is simply tried again.
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return errno;
        if (got == 0)
            return 0;
        filled += (size_t) got;
        if (progress != nullptr)
            progress->fileAnswered();
    }
}

BoundedFileRead readFile (const juce::File& file, juce::int64 maxBytes, FileReadProgress* progress)
{
    const auto name = file.getFileName();
    const auto path = file.getFullPathName();
    const auto notRead = [&name] (int error) { return refusal ("Could not read " + name + ": " + reasonOf (error)); };
    const auto notAFile = [&name] (const juce::String& kind) { return refusal (name + " is " + kind + ", not a file"); };
    const auto tooLarge = [&name, maxBytes] { return refusal (name + " is too large (over " + sizeInWords (maxBytes) + ")"); };

    // Asked before the file is opened: opening a device may do something, and a named pipe's
    // open waits for a writer.
    struct stat info {};
    // An empty path never reaches stat, so errno is consulted only after a real failure. ENOTDIR
    // means that a part of the path meant as a folder is something else, which also counts as not
    // found.
    if (path.isEmpty() || ::stat (path.toRawUTF8(), &info) != 0)
        return path.isEmpty() || errno == ENOENT || errno == ENOTDIR ? refusal ("File not found: " + name) : notRead (errno);
    if (const auto kind = kindOfNonRegular (info.st_mode); kind.isNotEmpty())
        return notAFile (kind);
    // Spares reading a file that already states it is too large; the count after the read catches
    // the ones that state too little.
    if (info.st_size > maxBytes)
        return tooLarge();

    // Without waiting, in case another kind of file took its place meanwhile.
    const ScopedDescriptor fd (::open (path.toRawUTF8(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (fd.get() < 0)
        return notRead (errno);
    // Fills info anew from the open descriptor, so the kind and size used from here on belong to
    // the file being read, whatever the path names by now.
    if (::fstat (fd.get(), &info) != 0)
        return notRead (errno);
    if (const auto kind = kindOfNonRegular (info.st_mode); kind.isNotEmpty())
        return notAFile (kind);
    ::fcntl (fd.get(), F_SETFL, ::fcntl (fd.get(), F_GETFL) & ~O_NONBLOCK);
    if (progress != nullptr)
        progress->fileAnswered();

    // One byte more than allowed makes an excess visible: with a maximum of 100, a count of 100
    // passes and 101 is refused.
    const auto limit = (size_t) maxBytes + 1;
    juce::MemoryBlock bytes;
    // Room for the stated size and the byte that would show it wrong.
    bytes.ensureSize (juce::jmin (limit, juce::jmax (firstCapacity, (size_t) juce::jmax ((off_t) 0, info.st_size) + 1)));
    size_t filled = 0;
    if (const auto error = readUpTo (fd.get(), bytes, filled, limit, progress); error != 0)
        return notRead (error);
    if (filled > (size_t) maxBytes)
        return tooLarge();

    // Cuts off the unused room, which would otherwise count as part of the file.
    bytes.setSize (filled);
    return { std::move (bytes), {} };
}
} // namespace

juce::String kindOfNonRegularFile (const juce::File& file)
{
    struct stat info {};
    const auto path = file.getFullPathName();
    if (path.isEmpty() || ::stat (path.toRawUTF8(), &info) != 0)
        return {};
    return kindOfNonRegular (info.st_mode);
}

BoundedFileRead readRegularFile (const juce::File& file, juce::int64 maxBytes, FileReadProgress* progress)
{
    auto read = readFile (file, maxBytes, progress);
    // Cleared here, after every way out of readFile, so that a watcher does not go on timing a
    // read that has failed or ended.
    if (progress != nullptr)
        progress->waitingOnFile = false;
    return read;
}

juce::String BoundedFileRead::text() const
{
    // A refused read gives an empty string, as an empty file does; only the error tells them
    // apart.
    return decodeFileText (static_cast<const juce::uint8*> (bytes.getData()), bytes.getSize());
}

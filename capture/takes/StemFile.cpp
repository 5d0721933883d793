#include "capture/takes/StemFile.h"
#include "engine/support/WaitNote.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>
#include <vector>

namespace
{
juce::uint32 readLittleEndian32 (const unsigned char* bytes)
{
    return (juce::uint32) bytes[0] | ((juce::uint32) bytes[1] << 8) | ((juce::uint32) bytes[2] << 16) | ((juce::uint32) bytes[3] << 24);
}

bool writeLittleEndian32 (int fd, juce::uint32 value, off_t at)
{
    const unsigned char bytes[] { (unsigned char) value, (unsigned char) (value >> 8), (unsigned char) (value >> 16), (unsigned char) (value >> 24) };
    return ::pwrite (fd, bytes, sizeof (bytes), at) == (ssize_t) sizeof (bytes);
}

/** After a failed write the header may count audio that never reached the disk, or miss some that
    did: it is made to tell the whole frames the file holds, and the file ends after them. */
void fitHeaderToFile (const juce::File& file, int bytesPerFrame)
{
    const auto fd = ::open (file.getFullPathName().toRawUTF8(), O_RDWR | O_CLOEXEC);
    if (fd < 0)
        return;

    unsigned char head[512];
    const auto got = ::pread (fd, head, sizeof (head), 0);
    struct stat status {};
    if (got >= 12 && ::fstat (fd, &status) == 0 && std::memcmp (head, "RIFF", 4) == 0 && std::memcmp (head + 8, "WAVE", 4) == 0)
    {
        // the chunks before the audio all lie in the header's first bytes
        for (ssize_t chunk = 12; chunk + 8 <= got;)
        {
            const auto size = readLittleEndian32 (head + chunk + 4);
            if (std::memcmp (head + chunk, "data", 4) != 0)
            {
                chunk += 8 + (ssize_t) size + (ssize_t) (size & 1);
                continue;
            }

            const auto start = (off_t) chunk + 8;
            const auto frames = juce::jmax ((off_t) 0, (status.st_size - start) / bytesPerFrame);
            const auto audioBytes = (juce::uint32) (frames * bytesPerFrame);
            if (writeLittleEndian32 (fd, (juce::uint32) start - 8 + audioBytes, 4) && writeLittleEndian32 (fd, audioBytes, start - 4))
                juce::ignoreUnused (::ftruncate (fd, start + (off_t) audioBytes));
            break;
        }
    }
    ::close (fd);
}
} // namespace

// The WAV writer's stream: a file descriptor behind a buffer. A failed write drops what it could
// not write and goes on, so that the header can still be written at the file's start afterwards
// and the audio before the failure stays readable.
class StemFile::Output : public juce::OutputStream
{
public:
    Output (const juce::File& file, juce::String& firstErrorToKeep)
        : firstError (firstErrorToKeep),
          fd (::open (file.getFullPathName().toRawUTF8(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644))
    {
        if (fd < 0)
            keep (errno);
    }

    /** Writes out the buffer, has the owner sync the file when it asked for that, and closes it. */
    ~Output() override
    {
        if (fd < 0)
            return;
        writeOutBuffer();
        if (syncingOwner != nullptr)
            if (const auto error = syncingOwner->syncToDisk (fd); error != 0)
                keep (error);
        if (::close (fd) != 0)
            keep (errno);
    }

    /** The owner that syncs the file as it is closed. */
    StemFile* syncingOwner = nullptr;

    bool isOpen() const noexcept { return fd >= 0; }

    bool write (const void* data, size_t numBytes) override
    {
        if (fd < 0)
            return false;
        if (buffered + numBytes > buffer.size() && ! writeOutBuffer())
            return false;
        if (numBytes >= buffer.size())
            return writeOut (data, numBytes);

        std::memcpy (buffer.data() + buffered, data, numBytes);
        buffered += numBytes;
        return true;
    }

    void flush() override { writeOutBuffer(); }

    juce::int64 getPosition() override { return offset + (juce::int64) buffered; }

    bool setPosition (juce::int64 newPosition) override
    {
        if (newPosition == getPosition())
            return true;
        if (fd < 0)
            return false;

        // a failed write-out is kept; the seek still goes ahead for the header
        writeOutBuffer();
        const auto reached = ::lseek (fd, (off_t) newPosition, SEEK_SET);
        if (reached < 0)
        {
            keep (errno);
            return false;
        }
        offset = reached;
        return true;
    }

private:
    bool writeOutBuffer()
    {
        const auto count = buffered;
        buffered = 0;
        return writeOut (buffer.data(), count);
    }

    /** Writes every byte, asking again after a partial write: the second ask gives the error. */
    bool writeOut (const void* data, size_t numBytes)
    {
        auto* bytes = static_cast<const char*> (data);
        while (numBytes > 0)
        {
            const auto written = ::write (fd, bytes, numBytes);
            if (written < 0 && errno == EINTR)
                continue;
            if (written <= 0)
            {
                keep (written < 0 ? errno : EIO);
                if (const auto now = ::lseek (fd, 0, SEEK_CUR); now >= 0)
                    offset = now;
                return false;
            }
            bytes += written;
            numBytes -= (size_t) written;
            offset += written;
        }
        return true;
    }

    void keep (int errorNumber)
    {
        if (firstError.isEmpty())
            firstError = std::generic_category().message (errorNumber);
    }

    juce::String& firstError;
    int fd = -1;
    std::vector<char> buffer = std::vector<char> (StemFile::bufferBytes);
    size_t buffered = 0;
    juce::int64 offset = 0;
};

//==============================================================================
StemFile::StemFile (const juce::File& fileToWrite, double sampleRate, int bitsPerSample)
    : file (fileToWrite), bytesPerFrame (2 * bitsPerSample / 8)
{
    if (file.getParentDirectory().createDirectory().failed())
        return;
    file.deleteFile();

    auto stream = std::make_unique<Output> (file, firstError);
    if (! stream->isOpen())
        return;

    // JUCE 7 takes the stream over only when it gives a writer (it refuses 12 bits, say)
    writer.reset (juce::WavAudioFormat().createWriterFor (stream.get(), sampleRate, 2, bitsPerSample, {}, 0));
    if (writer != nullptr)
        output = stream.release();
}

StemFile::~StemFile() = default;

bool StemFile::write (const float* const* sides, int numFrames)
{
    if (writer != nullptr && writer->writeFromFloatArrays (sides, 2, numFrames))
        return true;

    // the stream has kept the disk's reason, unless the writer itself refused
    if (firstError.isEmpty())
        firstError = "the file did not take the audio";
    return false;
}

juce::String StemFile::flush()
{
    // the header's write and the stream's write-out report into firstError
    if (writer != nullptr && ! writer->flush() && firstError.isEmpty())
        firstError = "the header could not be written";
    return firstError;
}

juce::String StemFile::close()
{
    if (writer == nullptr)
        return firstError;

    // named for the quit's watch: a disk that does not answer holds the closer here
    const WaitNote syncing ("the sync of " + file.getFileName());
    // the writer's last header and the stream's last write-out, sync and close all report into firstError
    output->syncingOwner = this;
    writer.reset();
    output = nullptr;
    if (firstError.isNotEmpty())
        fitHeaderToFile (file, bytesPerFrame);
    return firstError;
}

int StemFile::syncToDisk (int fd)
{
    return ::fsync (fd) == 0 ? 0 : errno;
}

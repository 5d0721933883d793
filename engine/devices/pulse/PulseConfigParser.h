#pragma once
#include "engine/devices/FileStamps.h"

#include <juce_core/juce_core.h>

#include <string>
#include <vector>

// The files of the sound server's client configuration read as its client library reads them: a
// line at a time as its 4 KB line buffer cuts them, a file read up to the first line it rejects,
// its includes and its ".d" folder, and within bounds that the library does not have: a
// configuration with more bytes or deeper includes than any has (an endless file, an include
// loop) is left unread. Made and used on one thread.
class PulseConfigParser
{
public:
    /** Notes every path it opens or looks for in the stamps. */
    explicit PulseConfigParser (FileStamps& stampsToNote);

    //==============================================================================
    /** Reads a configuration file already opened (and closes it), with its includes. */
    void readOpenedFile (const std::string& path, int fileDescriptor);

    /** Reads the files of the file's ".d" folder whose names end in ".conf", in name order, each
        on its own. */
    void readFolderOf (const std::string& path);

    //==============================================================================
    /** Whether the configuration went past the bounds: what the library makes of it is unknown. */
    bool isPastBounds() const { return pastBounds; }

    /** The last default-server read; empty for none. */
    juce::String getDefaultServer() const { return juce::String::fromUTF8 (defaultServer.c_str()); }

    /** The files read, in order. */
    const std::vector<juce::String>& getFilesRead() const { return filesRead; }

    /** Opens a configuration file as the library does: -1, with errno set, where it cannot. */
    static int open (const std::string& path);

    /** More bytes than this, of files and folder listings, are more than any configuration has. */
    static constexpr size_t maxBytes = 1 << 20;

    /** Deeper includes than this are more than any configuration has; the library follows an
        include loop until it runs out of files or stack. */
    static constexpr int maxIncludeDepth = 8;

private:
    bool readFile (const std::string& path, int depth);
    bool readFrom (const std::string& path, int fileDescriptor, int depth);
    bool readLine (const std::string& line, const std::string& path, int depth);
    bool spend (size_t bytes);

    FileStamps& stamps;
    size_t bytesRead = 0;
    bool pastBounds = false;
    std::string defaultServer;
    std::vector<juce::String> filesRead;

    JUCE_DECLARE_NON_COPYABLE (PulseConfigParser)
};

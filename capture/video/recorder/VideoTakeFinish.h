#pragma once
#include "capture/video/recorder/VideoTakeParts.h"

#include <functional>
#include <thread>

// The end of one video take, on a thread of its own so that the message thread never waits for
// ffmpeg: the last picture goes once more, the audio writer stops, ffmpeg's inputs end and it gets
// the time it needs to write the file (AlphaVideoEncoder::finish); then the empty file made to try
// the folder goes if ffmpeg wrote nothing, and onDone is called on that thread. Made, hurried and
// destroyed on the message thread.
class VideoTakeFinish
{
public:
    /** Called with this finish and whether ffmpeg ended a non-empty file. */
    using OnDone = std::function<void (const VideoTakeFinish& finish, bool written)>;

    /** Starts the finish. madeFile: the take made the file, which goes if ffmpeg leaves it empty;
        prefix: of the log lines; logKeepAlive: the take ran, and its keep-alive line is due. */
    VideoTakeFinish (VideoTakeParts parts, const juce::File& file, bool madeFile, const juce::String& prefix,
                     bool logKeepAlive, OnDone onDone);

    /** Waits for the finish to end. */
    ~VideoTakeFinish();

    /** Cuts the finish short, for a recorder that closes: the writes in progress end, and ffmpeg gets
        2 s to end by itself before it is asked to end its file. */
    void hurry();

    /** Deletes the file when the take made it and it is still empty. Any thread. */
    static void removeIfEmpty (const juce::File& file, bool madeFile);

private:
    void run();

    VideoTakeParts parts;
    const juce::File file;
    const bool madeFile;
    const juce::String prefix;
    const bool logKeepAlive;
    const OnDone onDone;
    std::thread thread;

    JUCE_DECLARE_NON_COPYABLE (VideoTakeFinish)
};

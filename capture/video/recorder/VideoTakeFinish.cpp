#include "capture/video/recorder/VideoTakeFinish.h"
#include "engine/support/Log.h"

VideoTakeFinish::VideoTakeFinish (VideoTakeParts partsToEnd, const juce::File& takeFile, bool takeMadeFile, const juce::String& logPrefix,
                                  bool keepAliveLine, OnDone done)
    : parts (std::move (partsToEnd)), file (takeFile), madeFile (takeMadeFile), prefix (logPrefix), logKeepAlive (keepAliveLine),
      onDone (std::move (done))
{
    thread = std::thread ([this] { run(); });
}

VideoTakeFinish::~VideoTakeFinish()
{
    if (thread.joinable())
        thread.join();
}

void VideoTakeFinish::hurry()
{
    if (parts.encoder != nullptr)
        parts.encoder->hurry();
}

void VideoTakeFinish::removeIfEmpty (const juce::File& file, bool madeFile)
{
    if (madeFile && file.existsAsFile() && file.getSize() == 0)
        file.deleteFile();
}

void VideoTakeFinish::run()
{
    juce::Thread::setCurrentThreadName ("Sonolume Video Finish");

    if (parts.pictureWriter != nullptr)
    {
        // Before ffmpeg has a picture there is nothing to end the file with: no waiting for it.
        if (! parts.pictureWriter->firstPictureSent().load())
            parts.encoder->cancel();
        parts.pictureWriter->stop();
        parts.pictureWriter->writeLastPicture();
        if (logKeepAlive)
            logLine (parts.counters->describeKeepAlive (prefix));
    }

    // Stopping the audio cancels the encoder's writes, so that one waiting for ffmpeg returns.
    if (parts.audioWriter != nullptr)
        parts.audioWriter->stop();

    const auto written = parts.encoder != nullptr && parts.encoder->finish();
    removeIfEmpty (file, madeFile);
    if (onDone)
        onDone (*this, written);
}

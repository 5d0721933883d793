/*
 * Polls a file's size from a thread of its own, sleeping in short steps so that stop() need not
 * wait out a whole reading interval.
 */
#include "capture/video/recorder/VideoSizeWatch.h"

namespace
{
constexpr int stepMs = 10;
constexpr int stepsPerReading = 25;
} // namespace

VideoSizeWatch::~VideoSizeWatch()
{
    stop();
}

void VideoSizeWatch::start (const juce::File& file, juce::int64 maxBytes, std::function<void()> onLimit)
{
    // Joins an earlier watch first: assigning to a thread that is still joinable would end the
    // program.
    stop();
    limitReached = false;
    running = true;
    thread = std::thread ([this, file, maxBytes, onLimit = std::move (onLimit)]
                          {
                              juce::Thread::setCurrentThreadName ("Sonolume Video Size");
                              while (running)
                              {
                                  for (int step = 0; step < stepsPerReading && running; ++step)
                                      juce::Thread::sleep (stepMs);
                                  if (running && file.getSize() >= maxBytes)
                                  {
                                      // Set before the callback, so that onLimit already finds
                                      // reachedLimit() true. onLimit must not call stop() or
                                      // start() itself, as this thread would then join itself.
                                      limitReached = true;
                                      running = false;
                                      onLimit();
                                  }
                              }
                          });
}

void VideoSizeWatch::stop()
{
    running = false;
    if (thread.joinable())
        thread.join();
}

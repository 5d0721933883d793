#include "tests/capture/video/ffmpeg/EncoderTestSupport.h"

#include <future>

// A cancel from the message thread frees a write that waits for an ffmpeg that does not read.
TEST_F (FakeEncodeTest, ACancelFromTheMessageThreadReturnsABlockedWriteAtOnce)
{
    // Holds the video pipe open without reading for a second, so that only a cancel can end the write.
    AlphaVideoEncoder encoder (fake ("exec 3<\"$in1\"; sleep 1"), 1.0);
    juce::String error;
    ASSERT_TRUE (encoder.start (smallTake (1920, 1080), error)) << error;

    const auto picture = flatPicture (1920, 1080);
    std::atomic<bool> returned { false };
    auto writing = std::async (std::launch::async, [&]
                               {
                                   const auto written = encoder.writeVideo (picture.data(), 1920 * 4);
                                   returned = true;
                                   return written;
                               });

    juce::Thread::sleep (200);
    ASSERT_FALSE (returned.load()) << "the write should wait for room in the pipe";
    encoder.cancel();
    ASSERT_EQ (writing.wait_for (std::chrono::milliseconds (100)), std::future_status::ready);
    EXPECT_FALSE (writing.get());
    EXPECT_FALSE (encoder.writeVideo (picture.data(), 1920 * 4)) << "cancelled: fails at once";
    encoder.finish();
}

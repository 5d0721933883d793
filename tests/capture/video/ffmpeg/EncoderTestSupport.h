#pragma once
#include "capture/video/ffmpeg/AlphaVideoEncoder.h"
#include "engine/support/Log.h"
#include "tests/LogWatch.h"
#include "tests/capture/video/ffmpeg/FakeFfmpeg.h"

#include <gtest/gtest.h>

// A test folder with fake ffmpeg scripts, the system's temporary folder pointed into it (so that
// an encode's private folder can be seen), and short waits.
class FakeEncodeTest : public ::testing::Test
{
protected:
    // 10 s become 0.5 s, 30 s 1.5 s, 5 s 0.25 s.
    static constexpr double waitScale = 0.05;

    void SetUp() override
    {
        ensureLogging();
        temp.createDirectory();
        ::setenv ("TMPDIR", temp.getFullPathName().toRawUTF8(), 1);
        takes.createDirectory();
    }

    void TearDown() override { ::unsetenv ("TMPDIR"); }

    /** A probe of a fake ffmpeg with that script body, which offers every encoder. */
    FfmpegProbe fake (const juce::String& body) const
    {
        FfmpegProbe probe;
        probe.path = fakes.writeScript ("bin/ffmpeg-" + juce::String (++scripts), readInputs() + body).getFullPathName();
        probe.hasQtrle = probe.hasProres = probe.hasLibx264 = probe.ran = true;
        return probe;
    }

    /** A small qtrle take with one audio track into the takes folder. */
    AlphaEncoderConfig smallTake (int width = 64, int height = 36) const
    {
        AlphaEncoderConfig config;
        config.captureWidth = width;
        config.captureHeight = height;
        config.fps = 30;
        config.trackCount = 1;
        config.outputFile = takes.getChildFile ("take.mov").getFullPathName();
        return config;
    }

    /** The names in the temporary folder: an encode's private folder while it runs. */
    juce::StringArray tempEntries() const
    {
        juce::StringArray names;
        for (const auto& entry : temp.findChildFiles (juce::File::findFilesAndDirectories, false))
            names.add (entry.getFileName());
        return names;
    }

    /** The file the scripts note things in: "$dir/name". */
    juce::File noted (const juce::String& name) const { return fakes.folder.getChildFile (name); }
    juce::String dir() const { return "dir='" + fakes.folder.getFullPathName() + "'\n"; }

    FakeFfmpegFolder fakes;
    juce::File temp { fakes.folder.getChildFile ("tmp") };
    juce::File takes { fakes.folder.getChildFile ("takes") };
    mutable int scripts = 0;
};

/** A picture of BGRA pixels, all of one value. */
inline std::vector<juce::uint8> flatPicture (int width, int height, juce::uint8 value = 0x40)
{
    return std::vector<juce::uint8> ((size_t) width * (size_t) height * 4, value);
}

/** Whether the process is gone (or only a zombie waiting to be reaped). */
inline bool processGone (const juce::String& pid)
{
    const auto stat = juce::File ("/proc/" + pid + "/stat").loadFileAsString();
    return stat.isEmpty() || stat.fromLastOccurrenceOf (")", false, false).trim().startsWith ("Z");
}

#pragma once
#include "tests/TestSupport.h"

#include <juce_graphics/juce_graphics.h>

namespace testsupport
{
/** Writes the image as a PNG of that name into the output folder, in place of an older one. */
inline bool savePicture (const juce::Image& image, const juce::String& fileName)
{
    const auto file = outputFolder().getChildFile (fileName);
    file.deleteFile();
    juce::FileOutputStream out (file);
    return out.openedOk() && juce::PNGImageFormat().writeImageToStream (image, out);
}
} // namespace testsupport

#pragma once
#include <juce_graphics/juce_graphics.h>

// Decodes one MJPEG frame into an opaque ARGB image with libjpeg. Frames that leave out their
// Huffman tables, as many webcams send them, are read with the standard tables. A frame that is
// cut short, fails to decode or is not of the expected size gives a null image. Any thread; each
// call stands alone.
juce::Image decodeCameraJpeg (const juce::uint8* data, size_t size, int expectedWidth, int expectedHeight);

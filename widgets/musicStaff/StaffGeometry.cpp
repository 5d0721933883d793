/*
 * Fits a step range into the height left under the caption, then places the columns in multiples
 * of the step height.
 */
#include "widgets/musicStaff/StaffGeometry.h"

namespace
{
constexpr float margin = 8.0f;
constexpr float smallestStep = 2.0f, largestStep = 13.0f;
} // namespace

StaffGeometry::StaffGeometry (int width, int height, const StaffLayout& layout, int signatureSigns)
{
    const auto inside = (float) juce::jmax (height - 16, 0);
    caption = juce::jlimit (18.0f, 64.0f, inside * 0.08f);
    header = juce::jmin (juce::roundToInt (caption), (int) inside);
    staffArea = inside - (float) header;

    const auto span = (float) (layout.topStep - layout.bottomStep);
    h = juce::jlimit (smallestStep, largestStep, staffArea / span);
    // Height left over once h reaches its limit is split evenly: 368 px for a treble's 28 steps
    // gives h 13 and 2 px above and below.
    origin = (float) header + margin + juce::jmax ((staffArea - h * span) / 2.0f, 0.0f);
    topStep = layout.topStep;

    left = 2.0f * h + margin;
    right = width - 16 > 0 ? (float) width - margin : margin;
    clefX = left + 1.5f * h;
    signatureX = clefX + 6.0f * h;
    // In a narrow widget the notes start three steps past the signature's space instead.
    notesX = juce::jmax (right - 10.4f * h, signatureX + (float) signatureSigns * signatureAdvance * h + 3.0f * h);
    thickness = juce::jmax (0.18f * h, 1.0f);
}

#pragma once
#include "options/pages/shared/FolderRow.h"
#include "options/pages/videoStreaming/VideoAlphaRows.h"
#include "options/pages/videoStreaming/VideoLimitRows.h"

// The Video and streaming page's "Video" card, in the standalone program: the take button and its
// status, resolution, frame rate and format, the alpha rows, the size limit with its estimate, the
// folder and the note on the last take. Its hints follow every change of what they depend on.
// Message thread only.
class VideoTakeCard
{
public:
    /** rowsMayChange is called after a control changed what the card shows. */
    VideoTakeCard (OptionsPageHost host, std::function<void()> rowsMayChange);

    void layOut (OptionsPageLayout& layout);
    void showMirrors (const OptionsMirrors& mirrors);
    void applyColours();

    /** The Format box's alpha form and the enabling of the boxes a lossless alpha codec makes
        meaningless; the alpha hint and the size and bit-rate estimate. */
    void updateVideoHints();

    /** Whether a hint's text no longer fits its row. */
    bool hintsNeedRelayout();

    //==============================================================================
    IconTextButton recordButton { "Record video" };
    juce::Label statusLabel, resolutionLabel { {}, "Resolution" }, frameRateLabel { {}, "Frame rate" }, formatLabel { {}, "Format" };
    juce::ComboBox resolutionBox, frameRateBox, formatBox;
    VideoAlphaRows alpha;
    VideoLimitRows limits;
    FolderRow folder;
    juce::Label takeNoteLabel;

private:
    void hintsChanged();
    void showTakeNote (const juce::File& savedFile);

    OptionsPageHost host;
    std::function<void()> rowsMayChange;
    bool statusHighlighted = false, takeSaved = false;

    JUCE_DECLARE_NON_COPYABLE (VideoTakeCard)
};

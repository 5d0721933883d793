#pragma once
#include "options/pages/videoStreaming/LiveOutputCard.h"
#include "options/pages/shared/OptionsPage.h"
#include "options/pages/videoStreaming/VideoTakeCard.h"

#include <tuple>

// The options panel's Video and streaming page: in the standalone program the Video card and,
// where the system can publish the window live, the Live output card; in the plug-in, whose host
// owns the window, only a note that both are the standalone program's. Message thread only.
class VideoStreamingPage : public OptionsPage
{
public:
    static constexpr int pageIndex = 3;

    explicit VideoStreamingPage (OptionsPageHost host);

    //==============================================================================
    void layOut (OptionsPageLayout& layout) override;
    /** Also lays the page out again, when it is shown, if its rows or a hint's height change. */
    void showMirrors (const OptionsMirrors& mirrors) override;
    void applyColours() override;

    //==============================================================================
    VideoTakeCard video;
    LiveOutputCard live;

private:
    /** What decides the page's rows: standalone, alpha offered, alpha active, live output offered
        and on. */
    using Rows = std::tuple<bool, bool, bool, bool, bool>;
    static Rows rowsFor (const OptionsMirrors& mirrors);
    void relayoutIfRowsChanged();

    OptionsPageHost host;
    Rows laidOutRows;
};

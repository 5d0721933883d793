/*
 * Puts the two cards on the page and decides when it must be laid out anew. layOut records the set
 * of rows it was made for; after a change, relayoutIfRowsChanged compares that record with the
 * mirrors and asks the cards whether a hint needs another height.
 */
#include "options/pages/videoStreaming/VideoStreamingPage.h"

namespace
{
const char* const pluginNote = "Window recording and live output are Standalone features -- in a plugin the host owns the window, "
                               "so there is nothing here to capture.";
} // namespace

VideoStreamingPage::VideoStreamingPage (OptionsPageHost pageHost)
    : video (pageHost, [this] { relayoutIfRowsChanged(); }),
      live (pageHost, [this] { relayoutIfRowsChanged(); }),
      host (pageHost),
      laidOutRows (rowsFor (pageHost.mirrors))
{
}

void VideoStreamingPage::layOut (OptionsPageLayout& layout)
{
    const auto& mirrors = host.mirrors;
    // Recorded before the early return too, or the comparison would keep asking for a layout.
    laidOutRows = rowsFor (mirrors);

    // The plug-in's host owns the window, so neither feature has anything to capture there.
    if (! mirrors.videoStandalone)
    {
        layout.addNoteBox (pluginNote);
        return;
    }

    video.layOut (layout);
    if (mirrors.liveOutputAvailable)
        live.layOut (layout);
}

void VideoStreamingPage::showMirrors (const OptionsMirrors& mirrors)
{
    video.showMirrors (mirrors);
    live.showMirrors (mirrors);
    relayoutIfRowsChanged();
}

void VideoStreamingPage::applyColours()
{
    video.applyColours();
    live.applyColours();
}

//==============================================================================
VideoStreamingPage::Rows VideoStreamingPage::rowsFor (const OptionsMirrors& mirrors)
{
    return { mirrors.videoStandalone, mirrors.alphaAvailable, VideoAlphaRows::isActive (mirrors), mirrors.liveOutputAvailable,
             mirrors.liveOutputOn };
}

void VideoStreamingPage::relayoutIfRowsChanged()
{
    // A hidden page keeps its old record.
    if (! host.isShown (pageIndex))
        return;
    if (rowsFor (host.mirrors) != laidOutRows || video.hintsNeedRelayout() || live.hintsNeedRelayout())
        host.relayout();
}

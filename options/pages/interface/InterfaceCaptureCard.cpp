/*
 * Builds a section with a switch and a button whose row is there only while the switch is on. The
 * switch's handler updates the mirror, lays the page out again and reports; showMirrors sets the
 * switch from the mirrors instead.
 */
#include "options/pages/interface/InterfaceCaptureCard.h"

namespace
{
const char* const transparentHint = "Renders the canvas with a real alpha channel, so a window capture composites over your footage "
                                    "with no green screen. A checkerboard shows what will be transparent.";
const char* const focusText = "The toolbar and status bar are still captured -- use focus mode for a clean take.";
constexpr int focusIcon = 11;
} // namespace

InterfaceCaptureCard::InterfaceCaptureCard (OptionsPageHost pageHost)
    : host (pageHost)
{
    auto& content = host.content();
    transparentSwitch.onChange = [this] (bool on)
    {
        // The mirror is written first because layOut reads it to add or drop the focus row. It
        // also precedes the report, so an answer that changes the mirror during the callback is
        // not overwritten.
        host.mirrors.transparentBackground = on;
        host.relayout();
        callIfSet (host.callbacks().onTransparentBackgroundChange, on);
    };
    content.addChildComponent (transparentSwitch);

    focusButton.setStyle (3);
    focusButton.setIcon (focusIcon);
    focusButton.onClick = [this] { callIfSet (host.callbacks().onFocusMode); };
    content.addChildComponent (focusButton);
}

void InterfaceCaptureCard::layOut (OptionsPageLayout& layout)
{
    if (! host.mirrors.transparencySupported)
        return;

    auto& cursor = layout.cursor;
    cursor.beginSection ("Capture");
    // The hint's text needs more height in a narrower row, so the width is worked out before the
    // row is taken.
    const auto rowWidth = cursor.getArea().getWidth() - 32;
    layout.addToggleRow (cursor.takeRow (OptionsPageLayout::toggleRowHeight (transparentHint, rowWidth)), "Transparent background",
                         transparentHint, transparentSwitch);
    if (host.mirrors.transparentBackground)
        layout.addTextButtonRow (focusText, focusButton);
    cursor.endSection();
}

void InterfaceCaptureCard::showMirrors (const OptionsMirrors& mirrors)
{
    transparentSwitch.setOn (mirrors.transparentBackground, false);
}

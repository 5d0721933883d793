/*
 * Keeps the size a layout asks for apart from the size the editor really has, which a small
 * screen, full screen or the window manager may change. Sizes from a layout go through
 * setLayoutSize() to the standalone window, fitted to the work area, or straight to the editor in
 * the plug-in. Resizes come back through takeResize(), which accepts only those made after the
 * window has settled, outside a ProgramResize, and not matching a late answer to one. Code that
 * moves the window for the program's own reasons must therefore hold a ProgramResize while it
 * does.
 */
#include "editor/window/ContentSizing.h"
#include "canvas/window/WindowFrame.h"
#include "canvas/window/WindowGeometry.h"
#include "canvas/window/WorkArea.h"
#include "engine/support/Log.h"
#include "processor/Processor.h"

namespace
{
constexpr int fallbackDisplayWidth = 1920, fallbackDisplayHeight = 1080;
constexpr int openingWidth = 1100, openingHeight = 740;
constexpr int floorTolerance = 8;

/** Limits a size computed in doubles, the minimum winning over the maximum. */
int limitSize (double value, int minimum, int maximum)
{
    // The maximum is applied while the value is still a double, so a huge product cannot overflow
    // the conversion to int.
    return juce::jmax (minimum, (int) juce::jmin ((double) maximum, std::round (value)));
}
} // namespace

// The plug-in's size is the host's: every resize there counts.
ContentSizing::ContentSizing (AudioPluginAudioProcessor& processor, juce::Component& editorToSize)
    : audioProcessor (processor), editor (editorToSize), windowSettled (! processor.isStandalone())
{
}

juce::DocumentWindow* ContentSizing::findStandaloneWindow() const
{
    return audioProcessor.isStandalone() ? editor.findParentComponentOfClass<juce::DocumentWindow>() : nullptr;
}

int ContentSizing::getTitleBarHeight() const
{
    const auto* window = editor.findParentComponentOfClass<juce::DocumentWindow>();
    return window != nullptr ? juce::jmax (window->getHeight() - editor.getHeight(), 0) : 0;
}

int ContentSizing::getSideBorder() const
{
    const auto* window = editor.findParentComponentOfClass<juce::DocumentWindow>();
    // The whole difference in width, so the borders of both sides together.
    return window != nullptr ? juce::jmax (window->getWidth() - editor.getWidth(), 0) : 0;
}

void ContentSizing::setContentSize (int width, int height, bool keepCentre)
{
    auto* window = findStandaloneWindow();
    if (window == nullptr)
    {
        editor.setSize (width, height);
        return;
    }

    // Read before the resize, which keeps the top-left corner and so moves the centre.
    const auto centre = window->getBounds().getCentre();
    window->setBoundsConstrained ({ window->getX(), window->getY(), juce::jmax (width + getSideBorder(), 0),
                                    juce::jmax (height + getTitleBarHeight(), 0) });
    if (keepCentre)
        window->setCentrePosition (centre);
    // Comes last, since both the new size and the recentring can push the window off the work
    // area.
    keepWindowOnScreen();
}

void ContentSizing::keepWindowOnScreen()
{
    if (! audioProcessor.isStandalone())
        return;

    auto* window = editor.getTopLevelComponent();
    if (window == nullptr || ! window->isOnDesktop())
        return;

    const auto area = findWorkArea (window);
    if (! area)
        return;

    const auto position = WindowGeometry::positionOnScreen (window->getBounds(), *area);
    if (position != window->getPosition())
        window->setTopLeftPosition (position);
}

// Fits wantedContentSize, which must be set beforehand. False covers several cases: no standalone
// window, no known work area, or a layout that is shown at its full size.
bool ContentSizing::fitToScreen (double ratio)
{
    auto* window = findStandaloneWindow();
    if (window == nullptr)
        return false;

    const auto area = findWorkArea (window);
    if (! area)
        return false;

    auto opening = openingFor (wantedContentSize, ratio);
    opening.frame = findWindowFrame (*window).value_or (juce::BorderSize<int>());
    return placeFitted (WindowGeometry::openingBounds (window->getBounds(), opening, *area), wantedContentSize);
}

WindowGeometry::Opening ContentSizing::openingFor (juce::Point<int> size, double ratio) const
{
    // The window manager's frame is left empty here; fitToScreen() fills it in.
    return { size, ratio, { getSideBorder(), getTitleBarHeight() }, {}, { minimumWidth, minimumHeight } };
}

bool ContentSizing::placeFitted (juce::Rectangle<int> bounds, juce::Point<int> layoutSize)
{
    auto* window = findStandaloneWindow();
    if (window == nullptr)
        return false;

    // Lives until the method returns, so each setBounds() below counts as the program's resize.
    const auto notTheUsers = suspendResizeTracking();
    if (heldLayoutSize)
    {
        window->setBounds (bounds);
        return false;
    }

    const auto moved = bounds != window->getBounds();
    wantedContentSize = layoutSize;
    // Kept already as the editor lays itself out at the new size.
    sizeKeptFromScreen = wantedContentSize;
    if (moved)
        window->setBounds (bounds);

    // The editor's actual size decides, not the requested bounds. For a 1920 x 1080 layout shown
    // at 1280 x 720 the kept size stays set, and getLayoutSize() goes on returning 1920 x 1080.
    const juce::Point<int> shown (editor.getWidth(), editor.getHeight());
    if (shown == wantedContentSize)
    {
        sizeKeptFromScreen.reset();
        return false;
    }

    if (moved)
    {
        const auto frame = findWindowFrame (*window).value_or (juce::BorderSize<int>());
        logLine ("Window fitted to the work area " + findWorkArea (window).value_or (juce::Rectangle<int>()).toString()
                 + ": the layout's " + juce::String (wantedContentSize.x) + "x" + juce::String (wantedContentSize.y)
                 + " shown at " + juce::String (shown.x) + "x" + juce::String (shown.y) + ", window " + bounds.toString()
                 + ", frame " + juce::String (frame.getTop()) + " " + juce::String (frame.getLeft()) + " "
                 + juce::String (frame.getBottom()) + " " + juce::String (frame.getRight()) + ".");
    }
    return true;
}

//==============================================================================
// A size typed or laid out for a larger screen (a stream's 1920 x 1080 made on a laptop) is the
// layout's all the same: the window shows it at the largest size that fits.
ContentSizing::SizeLimits ContentSizing::getSizeLimits() const
{
    const auto area = findWorkArea (editor.isShowing() ? &editor : nullptr)
                          .value_or (juce::Rectangle<int> (fallbackDisplayWidth, fallbackDisplayHeight));
    // Each axis has its own lower bound: a work area of 2560 x 1040 allows 2560 x 1080.
    return { minimumWidth, minimumHeight, juce::jmax (area.getWidth(), fallbackDisplayWidth),
             juce::jmax (area.getHeight(), fallbackDisplayHeight) };
}

bool ContentSizing::restoreLayoutWindowSize (int width, int height, double ratio, bool applyNow)
{
    auto corrected = false;
    auto size = juce::Point<int> (width, height);
    // One side on the floor is enough. A size with a zero or negative side is passed on as it is.
    if (width > 0 && height > 0 && (width <= minimumWidth || height <= minimumHeight))
    {
        const auto limits = getSizeLimits();
        int w = 0, h = 0;
        if (ratio > 0.0)
        {
            h = limitSize (openingHeight, limits.minHeight, limits.maxHeight);
            // The lower limit is 0 so that the test below can see a width that is too small. At
            // ratio 0.5, height 740 gives width 370; the width is then raised to 460 and the
            // height becomes 920.
            w = limitSize (h * ratio, 0, limits.maxWidth);
            if (w < limits.minWidth)
            {
                w = limits.minWidth;
                h = limitSize (w / ratio, limits.minHeight, limits.maxHeight);
            }
            w = juce::jmin (w, limits.maxWidth);
        }
        else
        {
            // With a free ratio only the side on the floor is replaced: 460 x 600 becomes 1100 x
            // 600.
            w = limitSize (width <= minimumWidth ? openingWidth : width, limits.minWidth, limits.maxWidth);
            h = limitSize (height <= minimumHeight ? openingHeight : height, limits.minHeight, limits.maxHeight);
        }

        // Spares sizes that are on the floor because their ratio puts them there. For 460 x 740 at
        // ratio 0.62 the result is 460 x 742, within the tolerance, so the saved size stands.
        if (w > width + floorTolerance || h > height + floorTolerance)
        {
            logLine ("Layout resolution " + juce::String (width) + "x" + juce::String (height)
                     + " is on the minimum-size floor (ratio " + juce::String (ratio, 4)
                     + ") -- that is a clamp, not a saved choice. Opening at " + juce::String (w) + "x"
                     + juce::String (h) + " and rewriting the working layout.");
            corrected = true;
            size = { w, h };
        }
    }

    // Stored even when it is not applied now, as getRestoredSize() hands it to whoever opens the
    // editor later.
    wantedContentSize = size;
    if (applyNow)
        setLayoutSize (size, ratio);
    return corrected;
}

void ContentSizing::setLayoutSize (juce::Point<int> size, double ratio)
{
    wantedContentSize = size;
    // A false result also means that there is no window to fit, as in the plug-in, so the size is
    // then set directly.
    if (! fitToScreen (ratio))
        setContentSize (size.x, size.y, false);
}

juce::Point<int> ContentSizing::getLayoutSize() const
{
    // The held size wins over the one kept from the screen, and the editor's own size counts only
    // when neither is set.
    if (heldLayoutSize)
        return *heldLayoutSize;
    return sizeKeptFromScreen.value_or (juce::Point<int> (editor.getWidth(), editor.getHeight()));
}

void ContentSizing::holdLayoutSize (bool hold)
{
    // Reset first, or getLayoutSize() would return the old held size instead of the current one.
    heldLayoutSize.reset();
    if (hold)
        heldLayoutSize = getLayoutSize();
}

//==============================================================================
bool ContentSizing::takeResize()
{
    const juce::Point<int> size (editor.getWidth(), editor.getHeight());
    if (size == lastPersistedSize)
        return false;

    // A recorded size of 0 x 0 stands for none yet.
    const auto first = lastPersistedSize.isOrigin();
    // Recorded before the decision, so a rejected size is not judged again while it stays the
    // same.
    lastPersistedSize = size;
    if (first)
        return false;
    if (windowSettled && ! resizeSuppressed)
    {
        if (isManagersAnswer (size))
        {
            logLine ("Resize NOT persisted (" + juce::String (size.x) + "x" + juce::String (size.y)
                     + "): the window manager answering the program's resize.");
            return false;
        }
        // The user's size, from now on the layout's.
        sizeKeptFromScreen.reset();
        return true;
    }

    logLine ("Resize NOT persisted (" + juce::String (size.x) + "x" + juce::String (size.y) + "): settled="
             + juce::String ((int) windowSettled) + " suppressed=" + juce::String ((int) resizeSuppressed) + ".");
    return false;
}

// The answers end with the size asked for, or with any size but the one before.
bool ContentSizing::isManagersAnswer (juce::Point<int> size)
{
    if (! managerAnswers)
        return false;
    // A copy, because the reset below destroys the stored pair while both sizes are still needed.
    const auto [before, asked] = *managerAnswers;
    // After a program resize from 1100 x 740 to 1280 x 720, an answer of 1100 x 740 leaves the
    // pair waiting, and 1280 x 720 is accepted as an answer and ends the wait. Any other size ends
    // it too, but counts as the user's.
    if (size != before)
        managerAnswers.reset();
    return size == before || size == asked;
}

// Remembers the earlier state, so that the end of a nested instance does not lift the suspension
// of the outer one.
ContentSizing::ProgramResize::ProgramResize (ContentSizing& sizingToSuspend)
    : sizing (sizingToSuspend), wasSuppressed (sizing.resizeSuppressed), sizeBefore (sizing.editor.getWidth(), sizing.editor.getHeight())
{
    sizing.resizeSuppressed = true;
}

ContentSizing::ProgramResize::~ProgramResize()
{
    sizing.resizeSuppressed = wasSuppressed;
    const juce::Point<int> asked (sizing.editor.getWidth(), sizing.editor.getHeight());
    // Without a change there is nothing to answer, and a pair still waiting from an earlier resize
    // is left alone.
    if (asked != sizeBefore)
        sizing.managerAnswers = std::make_pair (sizeBefore, asked);
}

void ContentSizing::recordSize()
{
    lastPersistedSize = { editor.getWidth(), editor.getHeight() };
}

void ContentSizing::armResizeTracking()
{
    if (windowSettled)
        return;
    // Recorded before tracking starts, so the size the window settled at is not taken for a user's
    // resize. In the plug-in tracking is on from construction and this is never reached.
    recordSize();
    windowSettled = true;
}

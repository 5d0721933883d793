/*
 * Checks a timed message bubble against JUCE's component tree, timer and animator, and against the
 * pixels it paints. The end of its time is brought about by calling the timer callback by hand, so
 * no test sits through the seconds given to show. A toast without a parent simply disappears at
 * that point, while one inside the desktop host leaves a fading picture behind, which is the state
 * FadingToast builds. The fixture resets the shared look and loads the embedded fonts before each
 * test, because the width and picture checks depend on them.
 */
#include "canvas/kit/look/EmbeddedFonts.h"
#include "canvas/kit/text/TextMeasure.h"
#include "canvas/kit/controls/Toast.h"
#include "tests/AwaitMessages.h"
#include "tests/canvas/kit/CanvasTestSupport.h"
#include "tests/canvas/kit/DesktopHost.h"
#include "tests/SavePicture.h"

#include <gtest/gtest.h>

// The message bubble: its text and time, its fade, its size and its picture.

namespace
{
juce::ComponentAnimator& animator()
{
    return juce::Desktop::getInstance().getAnimator();
}

/** A toast on the screen whose time is up: a picture of it is fading. */
struct FadingToast
{
    // The order matters: the toast joins the host hidden, gets its bounds and is shown before the
    // callback ends its time, because only a toast on the screen leaves a picture to fade.
    FadingToast()
    {
        host.addChildComponent (toast);
        toast.setBounds (300, 12, 200, 44);
        toast.show ("Saved", 3000);
        toast.timerCallback();
    }

    // Declared before the toast and so destroyed after it: the toast still has a living parent
    // when it goes.
    canvastest::DesktopHost host;
    Toast toast;
};

class ToastTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        canvastest::resetLook();
        ensureEmbeddedFontsLoaded();
    }
};
} // namespace

TEST_F (ToastTest, StartsHiddenAndLetsClicksThrough)
{
    Toast toast;
    EXPECT_FALSE (toast.isVisible());
    EXPECT_TRUE (toast.getText().isEmpty());

    juce::Component below;
    below.setSize (300, 100);
    below.setVisible (true);
    below.addChildComponent (toast);
    toast.setBounds (20, 20, 200, 44);
    toast.show ("Saved", 3000);

    // Both start as true, so the call has to write false into each for the checks to hold.
    bool childClicks = true, ownClicks = true;
    toast.getInterceptsMouseClicks (ownClicks, childClicks);
    EXPECT_FALSE (ownClicks);
    EXPECT_FALSE (childClicks);
    EXPECT_EQ (below.getComponentAt (100, 40), &below) << "a click on the toast reaches what lies beneath";
    EXPECT_FALSE (toast.getWantsKeyboardFocus());
}

TEST_F (ToastTest, ASecondShowReplacesTheTextAndRestartsTheTime)
{
    Toast toast;
    toast.show ("First", 3000);
    EXPECT_TRUE (toast.isVisible());
    EXPECT_EQ (toast.getText(), "First");
    EXPECT_EQ (toast.getTimerInterval(), 3000);

    toast.show ("Second", 6000);
    EXPECT_EQ (toast.getText(), "Second");
    EXPECT_TRUE (toast.isTimerRunning());
    EXPECT_EQ (toast.getTimerInterval(), 6000) << "the time counts from the second show";
}

TEST_F (ToastTest, HidesWhenItsTimeIsUpAndKeepsItsText)
{
    Toast toast;
    toast.show ("Saved", 3000);
    toast.timerCallback();
    EXPECT_FALSE (toast.isVisible());
    EXPECT_FALSE (toast.isTimerRunning());
    EXPECT_EQ (toast.getText(), "Saved");
    EXPECT_FALSE (animator().isAnimating (&toast)) << "nothing to fade off screen";
}

TEST_F (ToastTest, AShowDuringTheFadeCancelsItAtFullOpacity)
{
    FadingToast fading;
    auto& toast = fading.toast;
    auto& host = fading.host;
    // The toast is hidden at once while its picture still fades, so its visibility alone does not
    // tell whether the fade has ended.
    EXPECT_FALSE (toast.isVisible());
    EXPECT_TRUE (animator().isAnimating (&toast)) << "a picture of the toast fades";
    EXPECT_EQ (host.getNumChildComponents(), 2) << "the toast and the picture that fades";

    toast.show ("Again", 3000);
    EXPECT_FALSE (animator().isAnimating (&toast));
    EXPECT_EQ (host.getNumChildComponents(), 1) << "the fading picture is gone";
    EXPECT_TRUE (toast.isVisible());
    EXPECT_EQ (toast.getAlpha(), 1.0f);
    EXPECT_EQ (toast.getText(), "Again");
}

TEST_F (ToastTest, TheNextShowAfterAFinishedFadeIsFullyOpaque)
{
    FadingToast fading;
    auto& toast = fading.toast;
    auto& host = fading.host;
    // Ends the test if the fade outlasts the wait, since the transparency and the child count
    // below hold only once it is over.
    ASSERT_TRUE (testsupport::await ([&] { return ! animator().isAnimating (&toast); }, 3000));
    EXPECT_EQ (toast.getAlpha(), 0.0f) << "the animator leaves the faded toast transparent";
    EXPECT_EQ (host.getNumChildComponents(), 1);

    toast.show ("Again", 3000);
    EXPECT_EQ (toast.getAlpha(), 1.0f);
    EXPECT_TRUE (toast.isVisible());
}

TEST_F (ToastTest, IdealWidthIsTheTextWidthPlusRoomForTheMark)
{
    Toast toast;
    EXPECT_EQ (toast.getIdealWidth(), 58) << "no text";
    for (const auto* text : { "OK", "No stuck notes", "Released 12 stuck notes" })
    {
        toast.show (text, 3000);
        // Repeats the toast's font, 13 px at weight 500, so a change of font there has to be made
        // here too.
        EXPECT_EQ (toast.getIdealWidth(), measureTextWidth (getInterfaceFont (13.0f, 500), text) + 58) << text;
    }
}

TEST_F (ToastTest, PaintsACardWithAGreenCheckMarkAndItsText)
{
    for (const auto mode : { 0, 1 })
    {
        applyTheme (mode, juce::Colour (0xFFFF5B5B));
        Toast toast;
        toast.show ("Released 2 stuck notes", 3000);
        // The text has to be set before this, as the ideal width grows with it.
        toast.setSize (toast.getIdealWidth(), 44);

        // The toast as it shows in the top-right corner of the canvas.
        auto image = canvastest::blankImage (toast.getWidth() + 24, 68, theme().appBackground);
        {
            juce::Graphics g (image);
            g.setOrigin (12, 12);
            toast.paintEntireComponent (g, false);
        }
        const auto themeName = juce::String (mode == 0 ? "dark" : "light");
        EXPECT_TRUE (testsupport::savePicture (image, "toast-" + themeName + ".png"));

        EXPECT_TRUE (canvastest::coloursNear (image.getPixelAt (12 + 30, 12 + 4), theme().cardBackground, 2)) << themeName;
        EXPECT_TRUE (canvastest::coloursNear (image.getPixelAt (4, 4), theme().appBackground, 0)) << themeName;

        int green = 0, text = 0;
        for (int y = 12; y < 56; ++y)
            for (int x = 12; x < 12 + toast.getWidth(); ++x)
            {
                const auto pixel = image.getPixelAt (x, y);
                // In the toast's own coordinates the mark is sought left of x = 30 and the text
                // from x = 34 on; the wide tolerance of 40 also lets in softened edge pixels.
                green += (x < 12 + 30 && canvastest::coloursNear (pixel, juce::Colour (0xFF3DDC8A), 40)) ? 1 : 0;
                text += (x >= 12 + 34 && canvastest::coloursNear (pixel, theme().textPrimary, 40)) ? 1 : 0;
            }
        EXPECT_GT (green, 8) << themeName;
        EXPECT_GT (text, 40) << themeName;
    }
    // The last pass leaves the light theme in place, and the look is shared with tests outside
    // this fixture.
    canvastest::resetLook();
}

#include "canvas/kit/controls/Toast.h"
#include "canvas/kit/look/Fonts.h"
#include "canvas/kit/text/TextMeasure.h"
#include "canvas/kit/look/Theme.h"

namespace
{
constexpr int fadeMs = 250;
constexpr int textLeft = 34, textRightMargin = 8;
constexpr float cornerRadius = 11.0f;
constexpr juce::uint32 checkMarkColour = 0xFF3DDC8A;    // the same green in every theme

juce::Font toastFont()
{
    return getInterfaceFont (13.0f, 500);
}

juce::ComponentAnimator& animator()
{
    return juce::Desktop::getInstance().getAnimator();
}
} // namespace

Toast::Toast()
{
    setInterceptsMouseClicks (false, false);
    setVisible (false);
}

Toast::~Toast()
{
    // A fade still running would go on drawing its picture of this toast.
    animator().cancelAnimation (this, false);
}

void Toast::show (const juce::String& newText, int milliseconds)
{
    JUCE_ASSERT_MESSAGE_THREAD
    text = newText;

    // A finished fade leaves the toast transparent; one still running is cut short.
    animator().cancelAnimation (this, false);
    if (getAlpha() < 1.0f)
        setAlpha (1.0f);

    setVisible (true);
    toFront (false);
    if (auto* parent = getParentComponent())
        parent->resized();
    repaint();
    startTimer (milliseconds);
}

int Toast::getIdealWidth() const
{
    return measureTextWidth (toastFont(), text) + 58;
}

void Toast::paint (juce::Graphics& g)
{
    const auto w = (float) getWidth(), h = (float) getHeight();
    const juce::Rectangle<float> card (0.5f, 0.5f, w - 1.0f, h - 1.0f);
    g.setColour (theme().cardBackground);
    g.fillRoundedRectangle (card, cornerRadius);
    g.setColour (theme().panelBorder);
    g.drawRoundedRectangle (card, cornerRadius, 1.0f);

    juce::Path check;
    check.startNewSubPath (16.0f, h / 2 + 0.5f);
    check.lineTo (19.5f, h / 2 + 4.0f);
    check.lineTo (25.5f, h / 2 - 4.5f);
    g.setColour (juce::Colour (checkMarkColour));
    g.strokePath (check, juce::PathStrokeType (1.8f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));

    // What does not fit is dropped, not elided.
    g.setColour (theme().textPrimary);
    g.setFont (toastFont());
    g.drawText (text, juce::Rectangle<int> (textLeft, 0, juce::jmax (0, getWidth() - textLeft - textRightMargin), getHeight()),
                juce::Justification::centredLeft, false);
}

void Toast::timerCallback()
{
    stopTimer();
    // Hides the toast at once; while it is on screen a picture of it fades in its place.
    animator().fadeOut (this, fadeMs);
}

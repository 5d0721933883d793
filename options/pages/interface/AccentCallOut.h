#pragma once
#include <juce_gui_extra/juce_gui_extra.h>

// The colour picker that the Interface page's "+" cell opens: a colour selector in a call-out on
// the desktop, pointing at the cell. It reports every change of the selector and, once, that the
// call-out closed. Message thread only.
class AccentCallOut : private juce::ChangeListener,
                      private juce::ComponentListener
{
public:
    AccentCallOut() = default;
    /** Stops listening to a selector that is still open. */
    ~AccentCallOut() override;

    /** Opens the call-out at that screen area with the colour shown; the call-out owns the
        selector and closes when the user clicks outside it. */
    void open (juce::Rectangle<int> screenArea, juce::Colour current);

    /** The open call-out's selector; null when none is open. */
    juce::ColourSelector* getSelector() const noexcept { return selector.getComponent(); }

    /** The selector's colour, opaque, at each change it sends. */
    std::function<void (juce::Colour)> onColourChange;
    /** The call-out is gone. */
    std::function<void()> onClosed;

private:
    void changeListenerCallback (juce::ChangeBroadcaster* source) override;
    void componentBeingDeleted (juce::Component& component) override;
    void stopListening();

    juce::Component::SafePointer<juce::ColourSelector> selector;

    JUCE_DECLARE_NON_COPYABLE (AccentCallOut)
};

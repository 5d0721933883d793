#pragma once
#include "editor/bars/RecordOverlay.h"
#include "editor/dialogs/PromptDialog.h"

class AudioPluginAudioProcessor;

// What the editor shows over its content: the prompt card over the whole editor, which asks for a
// name or explains a refused permission, and the record overlay over the canvas, which carries
// the toast. Both stay hidden until something is shown; each brings itself to the front then.
// Message thread only.
class Overlays
{
public:
    /** Both join the editor, hidden. */
    Overlays (AudioPluginAudioProcessor& processor, juce::Component& editor);

    /** The record overlay over the area, its toast topInset pixels below the area's top; the card
        over the whole editor. */
    void layOut (juce::Rectangle<int> canvasArea, int topInset);

    /** Explains a refused permission (the processor's notice kinds 1 to 3) in the prompt card;
        other kinds do nothing. */
    void showPermissionNotice (int kind);
    /** Heartbeat step: a notice waiting in the processor, once the card is free. */
    void showPendingPermissionNotice();

    /** Opens a system settings page by its address. This system has no such pages: it logs that
        and opens nothing. Tests set a fake. */
    std::function<void (const juce::String& address)> openSettingsPage;

    PromptDialog promptDialog;
    RecordOverlay recordOverlay;

private:
    AudioPluginAudioProcessor& audioProcessor;
    juce::Component& editor;

    JUCE_DECLARE_NON_COPYABLE (Overlays)
};

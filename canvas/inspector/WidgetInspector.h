#pragma once
#include "canvas/SettingsEditorBase.h"
#include "canvas/inspector/RefreshingComboBox.h"
#include "canvas/kit/controls/IconTextButton.h"
#include "canvas/kit/controls/SegmentedControl.h"

class VizWidget;

// The "WIDGET OPTIONS" panel beside the canvas: the selected widget's own settings editor, the
// block of settings it inherits from the app (font, glow, MIDI input, note names) and the footer
// buttons. It changes nothing itself: every choice goes out through a callback. Message thread only.
class WidgetInspector : public juce::Component
{
public:
    WidgetInspector();

    //==============================================================================
    /** An empty family follows the app's font. */
    std::function<void (const juce::String& family)> onFontChanged;
    /** Mode -1 follows the app's glow, 0 off, 1 on with the amount. */
    std::function<void (int glowMode, float glowAmount)> onGlowChanged;
    /** Both empty: follow the shared MIDI input. */
    std::function<void (const juce::String& identifier, const juce::String& name)> onMidiDeviceChanged;
    /** -1 follows the app's scheme, else 0 English, 1 French solfège, 2 English solfège. */
    std::function<void (int scheme)> onNoteNamesChanged;
    std::function<void()> onClose, onDuplicate, onRemove, onSaveAsDefault;
    /** The ideal height changed. */
    std::function<void()> onHeightChanged;

    //==============================================================================
    /** Shows one widget: its title, font, own settings editor (may be null) and inherited rows;
        without a widget only the title, font and settings editor are set. */
    void setWidget (const juce::String& title, const juce::String& fontFamily,
                    std::unique_ptr<SettingsEditorBase> editor, VizWidget* widget);

    /** Drops the settings editor and the widget's own rows, and hides the panel. */
    void clearWidget();

    /** The height the content needs, capped by the larger of the available height and 236. */
    int getIdealHeight (int available) const;

    /** The inherited block's second line, e.g. "Glow -- overridden". */
    const juce::String& getInheritedSummary() const noexcept { return inheritedSummary; }

    //==============================================================================
    void paint (juce::Graphics& g) override;
    void resized() override;
    void mouseUp (const juce::MouseEvent& event) override;
    void lookAndFeelChanged() override;

private:
    //==============================================================================
    // The scrolling content: settings editor, inherited block and its rows.
    class Body : public juce::Component
    {
    public:
        explicit Body (WidgetInspector& owner) : inspector (owner) {}

        void paint (juce::Graphics& g) override;
        void mouseUp (const juce::MouseEvent& event) override;

    private:
        WidgetInspector& inspector;
    };

    void addRow (juce::Label& label, juce::Component& control, bool visible);
    void updateSummary();
    void refreshMidiDevices();
    void notifyGlow();
    void chooseMidiDevice();
    void adoptSettingsEditor (std::unique_ptr<SettingsEditorBase> editor);
    int getContentHeight() const;
    void layOutBody();

    //==============================================================================
    Body body { *this };
    juce::Viewport viewport;
    juce::Label titleLabel;

    juce::Label fontLabel { {}, "Font" };
    juce::ComboBox fontBox;
    juce::StringArray fontFamilies;

    juce::Label glowLabel { {}, "Glow" };
    SegmentedControl glowSegments;

    juce::Label amountLabel { {}, "Amt" };
    juce::Slider amountSlider { juce::Slider::LinearHorizontal, juce::Slider::NoTextBox };

    juce::Label midiLabel { {}, "MIDI" };
    RefreshingComboBox midiBox;
    juce::StringArray midiDeviceIds, midiDeviceNames;

    juce::Label namesLabel { {}, "Names" };
    juce::ComboBox namesBox;

    bool showMidi = false, showNames = false, showGlow = true, glowOn = false;
    juce::String midiDeviceId, midiDeviceName;

    std::unique_ptr<SettingsEditorBase> settingsEditor;

    IconTextButton saveDefaultButton { "Save as default" }, duplicateButton { "Duplicate" }, removeButton { "Remove" };

    juce::Rectangle<int> closeRect;
    int settingsHeight = 0;
    bool inheritedExpanded = false;
    juce::Rectangle<int> inheritedHeader;
    juce::String inheritedSummary;
    int inheritedRowCount = 0, overriddenCount = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (WidgetInspector)
};

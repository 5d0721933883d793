/*
 * Connects drop-downs, a slider and switches to the atomic settings of a metronome that may not be
 * attached yet. The constructor installs handlers that write the user's changes straight into
 * those settings, and showMirrors carries values the other way. layOut depends on the metronome,
 * the bar and the plugin flag that showMirrors stored, so showMirrors has to run with a metronome
 * before the full page can appear.
 */
#include "options/pages/metronome/MetronomePage.h"
#include "engine/dsp/Metronome.h"
#include "options/OptionsPanel.h"
#include "options/pages/shared/RowLabels.h"

namespace
{
constexpr int metronomeLabelWidth = 120, metronomeBoxWidth = 160, sliderWidth = 240;
constexpr int transportHeight = 52, barHeight = 44;
constexpr float volumeOnDoubleClick = 0.7f;

struct ToggleRowText
{
    const char* title;
    const char* hint;
};

constexpr ToggleRowText accentRow { "Accent downbeat", "Louder click on beat 1." };
constexpr ToggleRowText outputRows[] {
    { "Play click out loud", "Through your monitoring output." },
    { "Include in recordings & meters", "Off keeps the click out of your bounces and out of the visualizers." },
    { "Follow host tempo", "Take the tempo from the DAW instead of the tap control above." },
};
} // namespace

MetronomePage::MetronomePage (OptionsPanel& owner)
    : panel (owner)
{
    // Ids start at 1 because a ComboBox uses 0 for no selection. The handlers below rely on this
    // numbering and on the order of the items.
    soundBox.addItemList ({ "Click", "Beep", "Wood", "Tick" }, 1);
    subdivisionBox.addItemList ({ "Beats", "Eighths", "Triplets", "Sixteenths" }, 1);
    volumeSlider.setRange (0.0, 1.0, 0.01);
    volumeSlider.setDoubleClickReturnValue (true, volumeOnDoubleClick);

    // The handlers write the metronome only while one is attached.
    soundBox.onChange = [this]
    {
        // Sounds are stored from 0, one below the item id: "Wood" has id 3 and is stored as 2. Id
        // 0 is ignored, so clearing the box leaves the sound as it was.
        if (metronome != nullptr && soundBox.getSelectedId() >= 1)
            metronome->sound = juce::jlimit (0, 3, soundBox.getSelectedId() - 1);
    };
    subdivisionBox.onChange = [this]
    {
        // Here the id itself is the stored value, so "Triplets" is 3, with no shift as there is
        // for the sound.
        if (metronome != nullptr && subdivisionBox.getSelectedId() >= 1)
            metronome->subdivision = juce::jlimit (1, 4, subdivisionBox.getSelectedId());
    };
    volumeSlider.onValueChange = [this]
    {
        if (metronome != nullptr)
            metronome->volume = juce::jlimit (0.0f, 1.0f, (float) volumeSlider.getValue());
    };
    // The table is a temporary that ends with the loop, so each handler keeps its own copy of the
    // member pointer.
    for (const auto& [toggle, flag] : switchFlags())
        toggle->onChange = [this, flag = flag] (bool on)
        {
            if (metronome != nullptr)
                (metronome->*flag) = on;
        };

    auto& content = panel.getContent();
    for (auto* label : { &soundLabel, &volumeLabel, &subdivisionLabel })
    {
        styleRowLabel (*label);
        content.addChildComponent (label);
    }
    // The list needs its element type spelled out, since pointers to different control classes
    // have no single type to deduce.
    for (auto* component : std::initializer_list<juce::Component*> { &soundBox, &volumeSlider, &subdivisionBox, &accentSwitch,
                                                                    &audibleSwitch, &inCaptureSwitch, &hostSyncSwitch })
        content.addChildComponent (component);
}

MetronomePage::~MetronomePage() = default;

std::array<std::pair<ToggleSwitch*, std::atomic<bool> Metronome::*>, 4> MetronomePage::switchFlags()
{
    // The constructor and showMirrors both walk this table, so a switch listed here is wired in
    // both directions. The array size in the return type has to grow with it.
    return { { { &accentSwitch, &Metronome::accent },
               { &audibleSwitch, &Metronome::audible },
               { &inCaptureSwitch, &Metronome::inCapture },
               { &hostSyncSwitch, &Metronome::hostSync } } };
}

//==============================================================================
void MetronomePage::layOut (OptionsPageLayout& layout)
{
    auto& cursor = layout.cursor;
    // Returns before a section is opened, so the note is all that gets placed and no control is
    // positioned.
    if (metronome == nullptr || bar == nullptr)
    {
        layout.addNoteBox ("The metronome is still starting up.");
        return;
    }

    cursor.beginSection ("Transport");
    const auto block = cursor.takeRow (transportHeight);
    // The bar is centred in its row, which leaves 4 pixels above and below it.
    layout.placeControl (*bar, block.withSizeKeepingCentre (block.getWidth(), barHeight));
    cursor.endSection();

    const auto addToggleRow = [&] (const ToggleRowText& text, ToggleSwitch& toggle)
    {
        // The row's height depends on its hint and the width available, so both must be known
        // before the cursor hands out the row.
        const auto rowWidth = cursor.getArea().getWidth() - 32;
        layout.addToggleRow (cursor.takeRow (OptionsPageLayout::toggleRowHeight (text.hint, rowWidth)), text.title, text.hint, toggle);
    };

    cursor.beginSection ("Click");
    layout.placeLabelAndControl (cursor.takeRow (OptionsPageLayout::rowHeight), soundLabel, metronomeLabelWidth, soundBox, metronomeBoxWidth);
    layout.placeLabelAndControl (cursor.takeRow (OptionsPageLayout::rowHeight), volumeLabel, metronomeLabelWidth, volumeSlider, sliderWidth);
    layout.placeLabelAndControl (cursor.takeRow (OptionsPageLayout::rowHeight), subdivisionLabel, metronomeLabelWidth, subdivisionBox, metronomeBoxWidth);
    addToggleRow (accentRow, accentSwitch);
    cursor.endSection();

    cursor.beginSection ("Output");
    addToggleRow (outputRows[0], audibleSwitch);
    addToggleRow (outputRows[1], inCaptureSwitch);
    // Only a plugin has a host tempo to follow, so elsewhere the switch is left out of the layout.
    if (isPlugin)
        addToggleRow (outputRows[2], hostSyncSwitch);
    cursor.endSection();
}

void MetronomePage::showMirrors (const OptionsMirrors& shown)
{
    isPlugin = shown.isPlugin;
    // Stored even when null, so that the handlers stop writing and the next layOut falls back to
    // the note.
    metronome = shown.metronome;
    if (metronome == nullptr)
        return;

    // A bar is built for one metronome, so another one needs a new bar. Replacing it destroys the
    // old component, and a pointer obtained earlier from getMetronomeBar is then no longer valid.
    if (bar == nullptr || barMetronome != metronome)
    {
        bar = std::make_unique<MetronomeBar> (*metronome);
        barMetronome = metronome;
        panel.getContent().addChildComponent (*bar);
    }

    // Shows the stored values without running the handlers. Otherwise the slider's 0.01 steps
    // would write a rounded volume back, turning 0.333 into 0.33.
    soundBox.setSelectedId (metronome->sound.load() + 1, juce::dontSendNotification);
    volumeSlider.setValue (metronome->volume.load(), juce::dontSendNotification);
    subdivisionBox.setSelectedId (metronome->subdivision.load(), juce::dontSendNotification);
    for (const auto& [toggle, flag] : switchFlags())
        toggle->setOn ((metronome->*flag).load(), false);
}

void MetronomePage::applyColours()
{
    for (auto* label : { &soundLabel, &volumeLabel, &subdivisionLabel })
        colourRowLabel (*label);
}

#include "canvas/inspector/SettingsStack.h"
#include "canvas/kit/look/Fonts.h"
#include "engine/theory/KeyTable.h"
#include "engine/theory/NoteNaming.h"
#include "widgets/common/SettingsRowAction.h"
#include "widgets/musicStaff/MusicStaffWidget.h"

// The staff's rows in the inspector: clef, the key by mode and tonic, and the music font.

namespace
{
constexpr int keysPerMode = 12;

/** The twelve keys of a mode (0 major, 1 minor) by tonic, named in the scheme. */
juce::StringArray keyNames (int mode, int scheme)
{
    juce::StringArray names;
    for (int tonic = 0; tonic < keysPerMode; ++tonic)
        names.add (localiseNoteName (getKeyInfo (mode * keysPerMode + tonic).name, scheme));
    return names;
}
} // namespace

std::unique_ptr<SettingsEditorBase> MusicStaffWidget::createSettingsEditor (std::function<void()> onChanged)
{
    auto stack = makeSettingsStack();
    auto* rows = stack.get();

    // The stack may outlive the widget for a moment: a row used then changes nothing.
    const juce::Component::SafePointer<MusicStaffWidget> widget (this);
    const auto apply = settingsRowAction (*this, onChanged);

    rows->addSection ("Notation");
    rows->addChoice ("Clef", { "Grand staff", "Treble", "Bass", "Alto" }, staffClef,
                     apply ([] (MusicStaffWidget& w, int index) { w.setClef (index); }));

    // The key is the "Key" row's tonic in the "Mode" row's mode; nothing is chosen without a tonic.
    const auto modeRow = std::make_shared<int> (-1);
    const auto keyRow = std::make_shared<int> (-1);
    const auto applyKey = [rows, modeRow, keyRow, widget, onChanged]
    {
        const auto tonic = rows->getChoiceIndex (*keyRow);
        if (widget == nullptr || tonic < 0)
            return;
        widget->chooseKey (tonic + (rows->getChoiceIndex (*modeRow) == 1 ? keysPerMode : 0));
        if (onChanged)
            onChanged();
    };

    const auto& key = getKeyInfo (getKeyIndex());
    const auto scheme = namingScheme();
    *modeRow = rows->addChoice ("Mode", { "Major", "Minor" }, key.mode == 1 ? 1 : 0, [rows, keyRow, applyKey, scheme] (int mode)
    {
        rows->setChoiceItems (*keyRow, keyNames (mode, scheme), juce::jmax (rows->getChoiceIndex (*keyRow), 0));
        applyKey();
    });
    *keyRow = rows->addChoice ("Key", keyNames (key.mode == 1 ? 1 : 0, scheme), getKeyIndex() % keysPerMode,
                               [applyKey] (int) { applyKey(); });

    rows->addSection ("Look");
    const auto fonts = musicFontNames();
    rows->addChoice ("Staff font", fonts, juce::jmax (0, fonts.indexOf (staffFont)),
                     apply ([fonts] (MusicStaffWidget& w, int index) { w.setStaffFont (fonts[juce::jlimit (0, fonts.size() - 1, index)]); }));
    return stack;
}

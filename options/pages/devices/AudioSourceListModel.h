#pragma once
#include "options/AudioSourceRow.h"

#include <juce_gui_basics/juce_gui_basics.h>
#include <vector>

// The model of the audio source list: it keeps the rows the editor handed over, shows each in a
// SourceRowComponent, edits a row in place as the user changes it (so that it redraws at once)
// and reports the change through its callbacks. Message thread only.
class AudioSourceListModel : public juce::ListBoxModel
{
public:
    AudioSourceListModel();
    ~AudioSourceListModel() override;

    /** Replaces the rows and updates the list. */
    void setRows (std::vector<AudioSourceRow> newRows);
    const std::vector<AudioSourceRow>& getRows() const noexcept { return rows; }

    /** The list that shows the model, set by its owner; null until then. */
    juce::ListBox* listBox = nullptr;

    std::function<void (int source, bool enabled)> onToggle;
    std::function<void (int source, float gain)> onGain;
    std::function<void (int source, juce::uint32 trackMask)> onTracks;
    std::function<void (int source, bool mono)> onMono;

    //==============================================================================
    int getNumRows() override;
    /** Draws nothing: the row components draw themselves. */
    void paintListBoxItem (int rowNumber, juce::Graphics& g, int width, int height, bool rowIsSelected) override;
    /** A SourceRowComponent for the row (the existing one when it is one), none beyond the rows. */
    juce::Component* refreshComponentForRow (int rowNumber, bool isRowSelected, juce::Component* existing) override;

private:
    void updateList();
    /** Runs the edit on the row when it is still there; false otherwise. */
    bool editRow (int rowNumber, const std::function<bool (AudioSourceRow&)>& edit);

    std::vector<AudioSourceRow> rows;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (AudioSourceListModel)
};

/*
 * Keeps the rows of a list and binds each visible row component to them by row number. A
 * component's callback edits the stored row through editRow(), and only an accepted edit is
 * reported onwards. Toggle, track and mono edits then call updateList(), which makes the list ask
 * refreshComponentForRow() again and so hands the new values to the components.
 */
#include "options/pages/devices/AudioSourceListModel.h"
#include "options/pages/devices/SourceRowComponent.h"

AudioSourceListModel::AudioSourceListModel() = default;
AudioSourceListModel::~AudioSourceListModel() = default;

void AudioSourceListModel::setRows (std::vector<AudioSourceRow> newRows)
{
    rows = std::move (newRows);
    updateList();
}

//==============================================================================
int AudioSourceListModel::getNumRows()
{
    return (int) rows.size();
}

void AudioSourceListModel::paintListBoxItem (int, juce::Graphics&, int, int, bool)
{
}

juce::Component* AudioSourceListModel::refreshComponentForRow (int rowNumber, bool, juce::Component* existing)
{
    // The list hands over ownership of the existing component here, so it must be either returned
    // or deleted.
    if (! juce::isPositiveAndBelow (rowNumber, (int) rows.size()))
    {
        delete existing;
        return nullptr;
    }

    auto* component = dynamic_cast<SourceRowComponent*> (existing);
    // The cast also gives null when there was no component, and deleting null does nothing.
    if (component == nullptr)
    {
        delete existing;
        component = new SourceRowComponent();
    }

    // A component is reused for other rows, so the callbacks are set anew each time. They capture
    // the row number and not a reference, which setRows() would leave dangling when it replaces
    // the vector.
    component->onToggle = [this, rowNumber]
    {
        if (editRow (rowNumber, [] (AudioSourceRow& row)
                     {
                         // Refusing the edit for an unavailable source stops both the report and
                         // the redraw.
                         if (! row.available)
                             return false;
                         row.enabled = ! row.enabled;
                         return true;
                     }))
        {
            const auto& row = rows[(size_t) rowNumber];
            if (onToggle)
                onToggle (row.source, row.enabled);
            updateList();
        }
    };
    component->onGain = [this, rowNumber] (float value)
    {
        // Unlike the other edits, a gain change does not update the list, so the component is not
        // given its row again for each value.
        if (editRow (rowNumber, [value] (AudioSourceRow& row)
                     {
                         row.gain = value;
                         return true;
                     })
            && onGain)
            onGain (rows[(size_t) rowNumber].source, value);
    };
    component->onTracks = [this, rowNumber] (int track)
    {
        if (editRow (rowNumber, [track] (AudioSourceRow& row)
                     {
                         if (row.locked || ! juce::isPositiveAndBelow (track, 4))
                             return false;
                         // Flips one track's bit and leaves the others: a mask of 5 (tracks 0 and
                         // 2) with track 1 becomes 5 ^ 2 = 7, and a second click gives 5 again.
                         row.trackMask ^= 1u << track;
                         return true;
                     }))
        {
            const auto& row = rows[(size_t) rowNumber];
            if (onTracks)
                onTracks (row.source, row.trackMask);
            updateList();
        }
    };
    component->onMono = [this, rowNumber] (bool mono)
    {
        if (editRow (rowNumber, [mono] (AudioSourceRow& row)
                     {
                         row.mono = mono;
                         return true;
                     }))
        {
            if (onMono)
                onMono (rows[(size_t) rowNumber].source, mono);
            updateList();
        }
    };

    component->setRow (rows[(size_t) rowNumber]);
    component->setInterceptsMouseClicks (true, true);
    return component;
}

//==============================================================================
void AudioSourceListModel::updateList()
{
    if (listBox != nullptr)
    {
        // Updating the content refreshes the row components even when the number of rows is
        // unchanged.
        listBox->updateContent();
        listBox->repaint();
    }
}

bool AudioSourceListModel::editRow (int rowNumber, const std::function<bool (AudioSourceRow&)>& edit)
{
    // A callback may run after the rows have become fewer, so the number is checked before the row
    // is touched. The result is also false when the edit itself declines.
    return juce::isPositiveAndBelow (rowNumber, (int) rows.size()) && edit (rows[(size_t) rowNumber]);
}

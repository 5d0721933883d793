/*
 * Keeps two values, the query and the scroll offset, from which the sidebar's rows are computed
 * anew at each request, so no list has to be kept in step with them. Edits in the box reach the
 * query through queryChanged, which then tells the panel.
 */
#include "options/OptionsSearch.h"
#include "options/OptionsStyle.h"

OptionsSearch::OptionsSearch (juce::Component& panel)
{
    box.setFont (getInterfaceFont (12.5f, 400));
    box.setJustification (juce::Justification::centredLeft);
    box.setIndents (26, 6);
    box.onTextChange = [this] { queryChanged(); };
    // The notification makes queryChanged run; without it the box would be empty while the list
    // stayed filtered.
    box.onEscapeKey = [this] { box.setText ({}, juce::sendNotification); };
    box.onReturnKey = [this] { returnPressed(); };
    panel.addAndMakeVisible (box);
}

//==============================================================================
std::vector<SidebarRow> OptionsSearch::rows (int panelHeight)
{
    return findSidebarRows (query, scrollOffset, panelHeight);
}

//==============================================================================
void OptionsSearch::layOut()
{
    box.setBounds (10, 12, 188, 30);
}

void OptionsSearch::applyColours()
{
    box.setColour (juce::TextEditor::backgroundColourId, optionsStyle::inputBackground());
    box.setColour (juce::TextEditor::outlineColourId, optionsStyle::inputOutline());
    box.setColour (juce::TextEditor::focusedOutlineColourId, optionsStyle::focusRing());
    box.setColour (juce::TextEditor::textColourId, optionsStyle::primaryText());
    // The text colour set above applies to text typed later, so what is already in the box is
    // recoloured here.
    box.applyColourToAllText (optionsStyle::primaryText());
    box.setTextToShowWhenEmpty ("Search settings", optionsStyle::dimText());
}

bool OptionsSearch::Box::keyPressed (const juce::KeyPress& key)
{
    // An empty box leaves Escape unhandled, so the key travels on to the parent components; the
    // editor would otherwise consume it.
    if (key.isKeyCode (juce::KeyPress::escapeKey) && isEmpty())
        return false;
    return juce::TextEditor::keyPressed (key);
}

//==============================================================================
void OptionsSearch::queryChanged()
{
    // " MIDI " becomes "midi", so case and outer spaces don't affect the match.
    query = box.getText().trim().toLowerCase();
    // The old offset belonged to a list of another length and could hide the first matches.
    scrollOffset = 0;
    if (onSidebarChanged)
        onSidebarChanged();
}

void OptionsSearch::returnPressed()
{
    // The matches are collected, not just the first one taken, because two or more must leave the
    // current page alone.
    std::vector<int> matching;
    for (const auto& page : optionsPages)
        if (pageMatchesQuery (page, query))
            matching.push_back (page.index);

    if (matching.size() == 1 && onPageChosen)
        onPageChosen (matching.front());
}

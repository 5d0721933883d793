/*
 * Searches a component tree for a button by its label and makes it invisible. The button stays in
 * the tree, so a repeated call finds it again and still returns true.
 */
#include "editor/window/OptionsButtonHook.h"

bool (*hideOptionsButtonHook) (juce::Component* root) = nullptr;

juce::TextButton* findOptionsButton (juce::Component* root)
{
    if (root == nullptr)
        return nullptr;

    for (auto* child : root->getChildren())
    {
        // The label must match exactly, case included; root itself is not tested, only what lies
        // below it.
        if (auto* button = dynamic_cast<juce::TextButton*> (child); button != nullptr && button->getButtonText() == "Options")
            return button;
        if (auto* found = findOptionsButton (child))
            return found;
    }
    return nullptr;
}

bool hideStandaloneOptionsButton (juce::Component* root)
{
    auto* button = findOptionsButton (root);
    if (button == nullptr)
        return false;

    button->setVisible (false);
    return true;
}

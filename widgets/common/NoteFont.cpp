/*
 * Chooses between a widget's own font family and the shared note font.
 */
#include "widgets/common/NoteFont.h"
#include "canvas/kit/look/Fonts.h"

juce::Font noteFontFor (const juce::String& family, float height, int weight)
{
    return family.isNotEmpty() ? fontForFamily (family, height, weight) : getNoteFont (height, weight);
}

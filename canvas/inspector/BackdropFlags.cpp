/*
 * Stores the two backdrop flags as XML attributes and reads them back.
 */
#include "canvas/inspector/BackdropFlags.h"

namespace
{
// Writing and reading share these names; after a rename, values stored under the old name are no
// longer found.
constexpr const char* showBgKey = "showBg";
constexpr const char* showGuidesKey = "showGuides";
} // namespace

void writeBackdropFlags (juce::XmlElement& element, const BackdropFlags& flags)
{
    element.setAttribute (showBgKey, flags.showBg ? "1" : "0");
    element.setAttribute (showGuidesKey, flags.showGuides ? "1" : "0");
}

void readBackdropFlags (const juce::XmlElement& element, BackdropFlags& flags)
{
    flags.showBg = element.getBoolAttribute (showBgKey, flags.showBg);
    flags.showGuides = element.getBoolAttribute (showGuidesKey, flags.showGuides);
}

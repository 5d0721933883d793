#include "options/pages/about/ThirdPartyNotices.h"

juce::File runningModuleFolder()
{
    // In the plug-in JUCE names the plug-in's own library here, not the host's program.
    return juce::File::getSpecialLocation (juce::File::currentExecutableFile).getParentDirectory();
}

juce::File findThirdPartyNotices (const juce::File& moduleFolder)
{
    if (moduleFolder == juce::File())
        return {};

    for (const auto* place : { "../Resources", ".", "../share/doc/sonolume" })
    {
        const auto candidate = moduleFolder.getChildFile (place).getChildFile (thirdPartyNoticesFileName);
        if (candidate.existsAsFile())
            return candidate;
    }
    return {};
}

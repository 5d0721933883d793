#pragma once
#include <juce_core/juce_core.h>

// Where the notices file that ships with the program is found: beside the program, in the
// plug-in bundle's Resources folder, or where an installation keeps its documents.

/** The file's name, as the build installs it. */
inline constexpr const char* thirdPartyNoticesFileName = "THIRD-PARTY-NOTICES.txt";

/** The folder of the module holding this code: the program's, or the plug-in library's
    (Contents/x86_64-linux in the bundle). */
juce::File runningModuleFolder();

/** The first of D/../Resources, D and D/../share/doc/sonolume (D the module's folder) that holds
    the notices as a file; a folder of that name is passed over. An empty File when none does. */
juce::File findThirdPartyNotices (const juce::File& moduleFolder = runningModuleFolder());

#include "engine/support/DefaultApplication.h"
#include "engine/support/Log.h"

#include <cerrno>
#include <sys/wait.h>
#include <unistd.h>

namespace
{
/** The executable of that name in the first folder of PATH that has one; empty when none does. */
juce::String findOnSearchPath (const juce::String& name)
{
    const auto* path = std::getenv ("PATH");
    for (const auto& folder : juce::StringArray::fromTokens (path != nullptr ? juce::String::fromUTF8 (path) : juce::String(), ":", {}))
    {
        const auto candidate = juce::File::isAbsolutePath (folder) ? juce::File (folder).getChildFile (name) : juce::File();
        if (candidate.existsAsFile() && ::access (candidate.getFullPathName().toRawUTF8(), X_OK) == 0)
            return candidate.getFullPathName();
    }
    return {};
}
} // namespace

bool openWithDefaultApplication (const juce::File& file)
{
    const auto opener = findOnSearchPath ("xdg-open");
    if (opener.isEmpty())
    {
        logLine ("Desktop: no xdg-open on the search path to open " + file.getFullPathName());
        return false;
    }

    // Everything the children use is made before they fork: after a fork only async-signal-safe
    // calls may run.
    const std::string program = opener.toStdString(), argument = file.getFullPathName().toStdString();
    char* const arguments[] { const_cast<char*> ("xdg-open"), const_cast<char*> (argument.c_str()), nullptr };

    // The first child starts the opener and leaves at once, so that init adopts the opener.
    const auto child = ::fork();
    if (child == 0)
    {
        const auto grandchild = ::fork();
        if (grandchild == 0)
        {
            ::setsid();
            ::closefrom (3);
            ::execve (program.c_str(), arguments, environ);
            ::_exit (127);
        }
        ::_exit (grandchild > 0 ? 0 : 1);
    }

    int status = 0;
    while (child > 0 && ::waitpid (child, &status, 0) < 0 && errno == EINTR) {}
    const auto started = child > 0 && WIFEXITED (status) && WEXITSTATUS (status) == 0;
    if (! started)
        logLine ("Desktop: could not start xdg-open for " + file.getFullPathName());
    return started;
}

bool revealWithDefaultApplication (const juce::File& fileOrFolder)
{
    return openWithDefaultApplication (fileOrFolder.isDirectory() ? fileOrFolder : fileOrFolder.getParentDirectory());
}

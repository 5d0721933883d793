#pragma once
#include <juce_core/juce_core.h>

// Where the program looks for new versions, and the public key that verifies what it downloads:
// the maker's own server and key, kept in this one place. This build has neither, so update
// checks stay off. Tests replace them. Message thread.
struct UpdateServer
{
    juce::String host;
    juce::String publicKey;

    /** The feed on the server: "https://" + host + "/appcast-win.xml". */
    juce::String getFeedAddress() const;

    /** Whether the key is 44 base64 characters that decode to 32 bytes and encode back to
        themselves; without such a key no download could be verified. */
    bool hasValidSigningKey() const;

    /** The server the program uses. */
    static const UpdateServer& current();
    static void replace (UpdateServer newServer);
};

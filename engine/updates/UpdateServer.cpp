#include "engine/updates/UpdateServer.h"

namespace
{
// The maker's update server and signing key; this build has none.
constexpr const char* builtInHost = "";
constexpr const char* builtInPublicKey = "";

constexpr int signingKeyCharacters = 44;
constexpr size_t signingKeyBytes = 32;

UpdateServer& currentServer()
{
    static UpdateServer server { builtInHost, builtInPublicKey };
    return server;
}
} // namespace

juce::String UpdateServer::getFeedAddress() const
{
    return "https://" + host + "/appcast-win.xml";
}

bool UpdateServer::hasValidSigningKey() const
{
    if (publicKey.length() != signingKeyCharacters)
        return false;

    // JUCE's decoder is lenient (padding inside the text, stray bits in the last character):
    // only a key that encodes back to the same text is the key it seems to be.
    juce::MemoryOutputStream decoded;
    if (! juce::Base64::convertFromBase64 (decoded, publicKey) || decoded.getDataSize() != signingKeyBytes)
        return false;
    return juce::Base64::toBase64 (decoded.getData(), decoded.getDataSize()) == publicKey;
}

const UpdateServer& UpdateServer::current()
{
    return currentServer();
}

void UpdateServer::replace (UpdateServer newServer)
{
    currentServer() = std::move (newServer);
}

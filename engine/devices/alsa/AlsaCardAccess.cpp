#include "engine/devices/alsa/AlsaCardAccess.h"

#include <alsa/asoundlib.h>

#include <vector>

namespace
{
/** One PCM as JUCE's "ALSA" type lists it. */
struct ListedPcm
{
    juce::String name, id;
};

juce::String hintOf (const void* hint, const char* field)
{
    auto* text = snd_device_name_get_hint (hint, field);
    const auto value = juce::String::fromUTF8 (text);
    ::free (text);
    return value;
}

/** The PCMs of one direction in the order, and under the names, that JUCE's type lists them:
    every hint but the card defaults, plughw and null, named by its description, its lines joined
    by "; ", or by its own name; numbered where names repeat. */
std::vector<ListedPcm> listedPcms (bool forInput)
{
    std::vector<ListedPcm> pcms;
    void** hints = nullptr;
    if (snd_device_name_hint (-1, "pcm", &hints) != 0)
        return pcms;

    juce::StringArray names;
    for (auto** hint = hints; *hint != nullptr; ++hint)
    {
        const auto id = hintOf (*hint, "NAME");
        if (id.isEmpty() || id.startsWith ("default:") || id.startsWith ("sysdefault:") || id.startsWith ("plughw:") || id == "null")
            continue;
        const auto direction = hintOf (*hint, "IOID");
        const auto listed = forInput ? direction != "Output" && ! id.startsWith ("dmix") : direction != "Input" && ! id.startsWith ("dsnoop");
        if (! listed)
            continue;
        const auto description = hintOf (*hint, "DESC").replace ("\n", "; ");
        names.add (description.isNotEmpty() ? description : id);
        pcms.push_back ({ {}, id });
    }
    snd_device_name_free_hint (hints);

    names.appendNumbersToDuplicates (false, true);
    for (int i = 0; i < names.size(); ++i)
        pcms[(size_t) i].name = names[i];
    return pcms;
}
} // namespace

namespace AlsaCardAccess
{
std::optional<int> openError (const juce::String& deviceName, bool forInput)
{
    for (const auto& pcm : listedPcms (forInput))
    {
        if (pcm.name != deviceName)
            continue;
        // A sound card's PCMs name the card they open; others may stand before a sound server.
        if (! pcm.id.contains ("CARD="))
            return std::nullopt;

        snd_pcm_t* handle = nullptr;
        const auto error = snd_pcm_open (&handle, pcm.id.toRawUTF8(), forInput ? SND_PCM_STREAM_CAPTURE : SND_PCM_STREAM_PLAYBACK,
                                         SND_PCM_NONBLOCK);
        if (error == 0)
            snd_pcm_close (handle);
        return error;
    }
    return std::nullopt;
}
} // namespace AlsaCardAccess

/*
 * Turns a fixed table of ids, names and relative paths into catalogue entries by probing the disk.
 * For each row the roots are tried in the order the caller gives, so with the roots from
 * internalInstrumentRoots a copy beside the module is preferred to one in the data folder. A row
 * found under no root is left out.
 */
#include "instruments/sampled/InternalInstruments.h"
#include "engine/support/Log.h"

namespace
{
struct SampledRow
{
    const char* id;
    const char* displayName;
    const char* relativeSfzPath;
};

constexpr SampledRow sampledRows[] {
    { "cp80",      "CP80 El. Grand",  "E-Pianos/CP80/CP80.sfz" },
    { "wurlitzer", "Wurlitzer EP200", "E-Pianos/Wurlitzer EP200/Wurlitzer EP200.sfz" },
    { "pianet",    "Pianet T",        "E-Pianos/Pianet T/Pianet T.sfz" },
};
} // namespace

juce::Array<InternalInstrumentEntry> listInternalInstruments (const juce::Array<juce::File>& searchRoots)
{
    juce::Array<InternalInstrumentEntry> entries;
    entries.add ({ "synth", "Synth", juce::File() });
    for (const auto& row : sampledRows)
    {
        for (const auto& root : searchRoots)
        {
            if (const auto file = root.getChildFile (row.relativeSfzPath); file.existsAsFile())
            {
                entries.add ({ row.id, row.displayName, file });
                // A copy under a later root would otherwise add the same id twice.
                break;
            }
        }
    }
    return entries;
}

juce::Array<juce::File> internalInstrumentRoots()
{
    // In the plug-in JUCE names the plug-in's own library here, not the host's program.
    const auto module = juce::File::getSpecialLocation (juce::File::currentExecutableFile);
    return { module.getParentDirectory().getChildFile ("Instruments"),
             getDataFolder().getChildFile ("Instruments") };
}

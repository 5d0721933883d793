#include "tests/fuzz/FuzzProcessor.h"

#include <cstdint>

// Puts arbitrary bytes in "prefs.xml" and has the processor read it and write it back.

namespace
{
AudioPluginAudioProcessor* processor = nullptr;
} // namespace

extern "C" int LLVMFuzzerInitialize (int*, char***)
{
    processor = &fuzzprocessor::start();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, std::size_t size)
{
    AudioPluginAudioProcessor::getGlobalPrefsFile().replaceWithData (data, size);
    processor->loadGlobalPrefs();
    processor->saveGlobalPrefs();
    return 0;
}

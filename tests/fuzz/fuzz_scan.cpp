#include "instruments/scanning/ScanReply.h"
#include "instruments/scanning/ScannerSuperprocess.h"

#include <cstdint>
#include <cstdlib>

// Hands arbitrary bytes to both ends of the scanner pipe. As a request, as the helper reads it:
// one it takes writes back as the same bytes. As a reply, as the program's connection thread
// hands it to a waiting lane: nothing may crash or hang, what the lane takes is of the requested
// file and format, and it survives a reply of its own.

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, std::size_t size)
{
    const juce::MemoryBlock message (data, size);

    if (const auto request = ScanRequest::fromMessage (message))
        if (request->toMessage() != message)
            std::abort();

    ScannerSuperprocess worker;
    worker.handleMessageFromWorker (message);
    const auto reply = worker.waitForReply();
    if (reply.kind != ReplyKind::replyArrived)
        std::abort();

    const ScanRequest asked { "VST3", "/p/a.vst3", std::nullopt };
    const auto types = typesAnswering (asked, reply.xml.get());
    juce::OwnedArray<juce::PluginDescription> kept;
    for (const auto& type : types)
    {
        if (! asked.isAnsweredBy (type))
            std::abort();
        kept.add (new juce::PluginDescription (type));
    }

    const auto again = parseScanReply (makeScanReply (kept));
    if (again == nullptr || typesAnswering (asked, again.get()).size() != types.size())
        std::abort();
    return 0;
}

#pragma once
#include <juce_core/juce_core.h>

#include <memory>

// Publishes the program's window live to other programs on the machine. Started, stopped and
// asked on the message thread; setTopCrop is cheap enough for every editor tick.
class LiveOutput
{
public:
    virtual ~LiveOutput() = default;

    /** alphaMode: 0 straight, 1 premultiplied, 2 both. False with a text in error on failure. */
    virtual bool start (void* nativeWindow, int topCrop, const juce::String& senderName, int alphaMode,
                        juce::String& error) = 0;
    virtual void stop() = 0;
    virtual bool isRunning() const = 0;
    virtual bool isConnected() const = 0;
    /** Whether isConnected carries information. */
    virtual bool reportsConnections() const = 0;
    virtual bool isPublishing() const = 0;
    virtual void setTopCrop (int pixels) = 0;
};

/** Whether this system can publish the window live. */
bool isLiveOutputAvailable();

/** A new live output, or nothing when it is unavailable or cannot be made. */
std::unique_ptr<LiveOutput> createLiveOutput();

/** The kind of live output, for messages: "Spout". */
juce::String getLiveOutputName();

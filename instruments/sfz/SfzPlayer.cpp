/*
 * Plays a loaded SFZ instrument by mixing a fixed pool of voices into stereo blocks. Notes,
 * controllers and wheel moves are queued by frame; renderBlock() renders up to each event, applies
 * it and goes on, so changes fall on their exact frame. A note-on starts one voice for each
 * matching region and steals the oldest voice when none is free. Nothing here locks, so loading
 * and the setters must not overlap with queueing or rendering.
 */
#include "instruments/sfz/SfzPlayer.h"
#include "engine/support/Log.h"
#include "engine/support/LogText.h"
#include "instruments/player/BoundedFileRead.h"
#include "instruments/sfz/SfzParser.h"
#include "instruments/sfz/SfzSampleLoader.h"

namespace
{
constexpr int sustainPedal = 64;
constexpr int minEventCapacity = 1024;
} // namespace

SfzPlayer::SfzPlayer()
{
    events.reserve (minEventCapacity);
}

SfzPlayer::~SfzPlayer() = default;

//==============================================================================
void SfzPlayer::setSampleRate (double rate)
{
    // A rate of zero or less is ignored. Sounding voices were started for the old rate, so they
    // are stopped before it changes.
    if (rate > 0.0 && rate != sampleRate)
    {
        stopAllVoices();
        sampleRate = rate;
    }
}

// Allocates, so it belongs outside rendering. 512 frames make room for 2048 events; 128 frames
// would need 512 and get the minimum of 1024. Room already reserved is not given back.
void SfzPlayer::setSamplesPerBlock (int frames)
{
    // room for four events a frame
    events.reserve ((size_t) juce::jmax (minEventCapacity, 4 * frames));
}

void SfzPlayer::setNumVoices (int count)
{
    // Replacing the pool cuts off whatever sounds; an unchanged count leaves the voices alone.
    if (count != (int) voices.size())
        voices.assign ((size_t) juce::jmax (0, count), SfzVoice());
}

// Returns true when at least one region can play. The old instrument is gone from the start, so
// any failure leaves the player without regions. Voices are stopped first, before the regions and
// samples they were started from are cleared.
bool SfzPlayer::loadSfzFile (const juce::String& path, SfzLoadProgress* progress)
{
    stopAllVoices();
    events.clear();
    regions.clear();
    samples.clear();
    turns.fill (0);
    pedalDown = false;
    bendCents = 0.0f;

    const juce::File file (path);
    const auto fileName = file.getFileName();
    const auto text = readRegularFile (file, maxSfzFileBytes);
    if (progress != nullptr)
        progress->files.fileAnswered();
    if (text.error.isNotEmpty())
    {
        logLine ("SFZ: cannot read " + path + ": " + text.error);
        return false;
    }

    auto parsed = SfzParser::parse (text.text(), fileName);
    for (const auto& warning : parsed.warnings)
        logLine (warning);

    SfzSampleLoader loader (file, progress);
    int regionsLeftOut = 0;
    for (auto& region : parsed.regions)
    {
        // Asked before each region's sample, so a load that is no longer wanted ends without
        // reading the remaining ones.
        if (progress != nullptr && progress->abandoned.load())
        {
            logLine ("SFZ: the load of " + fileName + " is given up");
            regions.clear();
            return false;
        }

        juce::String error;
        region.sample = loader.load (region.samplePath, error);
        if (region.sample != nullptr)
        {
            regions.push_back (std::move (region));
            continue;
        }
        ++regionsLeftOut;
        logLine ("SFZ: dropping a region whose sample '" + textForTheLog (region.samplePath) + "' is " + error + " in " + fileName);
    }
    samples = loader.takeSamples();

    if (regions.empty())
    {
        logLine ("SFZ: no region of " + fileName + " can play");
        samples.clear();
        return false;
    }

    const auto count = [] (size_t n, const char* what) { return juce::String ((int) n) + " " + what + (n == 1 ? "" : "s"); };
    auto line = "SFZ: loaded " + fileName + ": " + count (regions.size(), "region") + " of " + count (samples.size(), "sample") + ", "
                + SfzSampleLoader::inMegabytes (loader.getBytesUsed());
    if (regionsLeftOut > 0)
        line << "; left out " << count ((size_t) regionsLeftOut, "region") << " for " << (regionsLeftOut == 1 ? "its sample" : "their samples");
    if (const auto cut = loader.getNumCutShort(); cut > 0)
        line << "; cut short " << count ((size_t) cut, "sample");
    logLine (line);
    return true;
}

//==============================================================================
void SfzPlayer::noteOn (int note, int velocity, int delay) noexcept
{
    queue ({ delay, EventType::noteOn, note, velocity });
}

void SfzPlayer::noteOff (int note, int velocity, int delay) noexcept
{
    queue ({ delay, EventType::noteOff, note, velocity });
}

void SfzPlayer::cc (int number, int value, int delay) noexcept
{
    queue ({ delay, EventType::controller, number, value });
}

void SfzPlayer::pitchWheel (int value, int delay) noexcept
{
    queue ({ delay, EventType::pitchWheel, value, 0 });
}

void SfzPlayer::allSoundOff (int delay) noexcept
{
    queue ({ delay, EventType::allSoundOff, 0, 0 });
}

void SfzPlayer::queue (const Event& event) noexcept
{
    // A full queue drops the event rather than allocate on the audio thread.
    if (events.size() == events.capacity())
        return;

    auto at = events.end();
    // Searches from the back and stops at an equal delay, so events on the same frame keep their
    // arrival order. With 0, 10, 10 queued, a new 5 goes after the 0 and a new 10 goes last.
    while (at != events.begin() && (at - 1)->delay > event.delay)
        --at;
    events.insert (at, event);
}

//==============================================================================
bool SfzPlayer::renderBlock (float* const* outputs, int numFrames) noexcept
{
    // Needs two channels, each with room for numFrames; neither pointer is checked.
    auto* left = outputs[0];
    auto* right = outputs[1];
    const auto frames = juce::jmax (0, numFrames);
    std::fill (left, left + frames, 0.0f);
    std::fill (right, right + frames, 0.0f);

    int done = 0;
    bool played = false;
    for (const auto& event : events)
    {
        // Late events are pulled into the block. With 512 frames and events at 100 and 600, it
        // renders 0 to 100, plays the first, renders 100 to 512 and plays the second at the end,
        // to be heard from the next block on.
        const auto at = juce::jlimit (done, frames, event.delay);
        // The call stands before the ||, as the other order would skip rendering once something
        // had played.
        played = renderVoices (left + done, right + done, at - done) || played;
        done = at;
        play (event);
    }
    events.clear();
    return renderVoices (left + done, right + done, frames - done) || played;
}

bool SfzPlayer::renderVoices (float* left, float* right, int numFrames) noexcept
{
    bool played = false;
    if (numFrames > 0)
        for (auto& voice : voices)
            if (voice.isActive())
            {
                voice.render (left, right, numFrames);
                played = true;
            }
    return played;
}

void SfzPlayer::play (const Event& event) noexcept
{
    switch (event.type)
    {
        case EventType::noteOn:
            startNote (event.first, event.second);
            break;

        case EventType::noteOff:
            // One note may have started several regions, so the search goes on after a match. Each
            // voice learns whether the pedal is down.
            for (auto& voice : voices)
                if (voice.isActive() && voice.getNote() == event.first)
                    voice.keyUp (pedalDown);
            break;

        case EventType::controller:
            if (event.first == sustainPedal)
            {
                const auto down = event.second >= 64;
                // Voices are told only when the pedal goes from down to up; repeated values on the
                // same side of 64 change nothing for them.
                if (pedalDown && ! down)
                    for (auto& voice : voices)
                        voice.pedalUp();
                pedalDown = down;
            }
            break;

        case EventType::pitchWheel:
            // The wheel has one more step below the centre than above, so each side has its own
            // divisor: -8192 gives -1 and 8191 gives +1, both the full range. The result is kept
            // for voices that start later.
            bendCents = (float) event.first / (event.first < 0 ? 8192.0f : 8191.0f) * bendRangeCents;
            bendCents = juce::jlimit (-bendRangeCents, bendRangeCents, bendCents);
            for (auto& voice : voices)
                voice.setBend (bendCents);
            break;

        case EventType::allSoundOff:
            stopAllVoices();
            break;
    }
}

void SfzPlayer::startNote (int note, int velocity) noexcept
{
    // takeVoice() needs at least one voice, and the note indexes turns below.
    if (regions.empty() || voices.empty() || note < 0 || note > 127)
        return;

    // one random number and one round-robin turn for every region of this note-on
    const auto randomValue = random.nextFloat();
    // Counted separately for each note, from 0 after a load, and used up even when no region
    // matches.
    const auto turn = turns[(size_t) note]++;
    for (const auto& region : regions)
        if (region.matches (note, velocity, randomValue, turn))
            takeVoice().start (region, note, velocity, sampleRate, bendCents, ++voicesStarted);
}

// Takes the first idle voice, or else the one with the lowest start order: among active voices
// numbered 7, 4 and 9 it stops 4. When more regions match than there are voices, later regions of
// a note therefore replace its earlier ones.
SfzVoice& SfzPlayer::takeVoice() noexcept
{
    auto* oldest = &voices.front();
    for (auto& voice : voices)
    {
        if (! voice.isActive())
            return voice;
        if (voice.getStartOrder() < oldest->getStartOrder())
            oldest = &voice;
    }
    oldest->stop();
    return *oldest;
}

void SfzPlayer::stopAllVoices() noexcept
{
    for (auto& voice : voices)
        voice.stop();
}

int SfzPlayer::getNumActiveVoices() const noexcept
{
    return (int) std::count_if (voices.begin(), voices.end(), [] (const SfzVoice& v) { return v.isActive(); });
}

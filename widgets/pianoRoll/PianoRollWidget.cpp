/*
 * Keeps the roll's history of notes and works out where each note's lane lies. Each snapshot of
 * sounding notes closes the entries that stopped and opens entries for those that began; every
 * tick drops what has scrolled out of the window and asks for a repaint. Lanes come either from
 * the keyboard the roll is attached to or, without one, from its own range spread over its width.
 * Painting reads the history and lanes, and is told through the historyCut and notesChanged flags
 * when its kept picture needs more than scrolling. Settings pass through setters that limit them,
 * also on loading.
 */
#include "widgets/pianoRoll/PianoRollWidget.h"
#include "canvas/CanvasHost.h"
#include "widgets/common/NoteColours.h"
#include "widgets/common/WidgetAttributes.h"
#include "widgets/keyboard/KeyboardWidget.h"

#include <array>

namespace
{
constexpr int rollHighestNote = 127;

// Where each pitch class's lane starts on a keyboard, in white-key widths from its octave's C.
constexpr std::array<double, 12> lanePositions { 0.0, 0.7, 1.0, 1.7, 2.0, 3.0, 3.7, 4.0, 4.7, 5.0, 5.7, 6.0 };
// In white-key widths too: C sharp covers 0.7 to 1.4 and so overlaps the lanes of both C and D.
constexpr double blackLaneWidth = 0.7;
// A floor for the free roll's key unit, from which painting derives glow spread and corner radius;
// the lanes themselves may be narrower.
constexpr float minimumKeyUnit = 4.0f;

// The layout keys, in the order they are written.
constexpr const char* anchorKey = "rollAnchor";
constexpr const char* rollLowKey = "rollLow";
constexpr const char* rollHighKey = "rollHigh";
constexpr const char* directionKey = "rollDir";
constexpr const char* speedKey = "rollSpeed";
constexpr const char* fadeKey = "rollFade";
constexpr const char* colourKey = "rollColor";
constexpr const char* blackDarkKey = "rollBlackDark";
constexpr const char* borderKey = "rollBorder";
constexpr const char* cornerKey = "rollCorner";

// Counts both ends, so 36 to 47 gives 7. Since no two black keys are neighbours, a range of at
// least two notes has at least one white key.
int whiteKeysIn (int low, int high)
{
    int count = 0;
    for (int note = low; note <= high; ++note)
        count += OndelaKeyboardComponent::isBlackKey (note) ? 0 : 1;
    return count;
}

/** FNV-style: each value xored in, then a multiply. */
struct SignatureHash
{
    void add (juce::int64 value) noexcept
    {
        // Xor followed by a multiply makes the result depend on the order of the values, so
        // callers must add them in a fixed order.
        hash ^= (juce::uint64) value;
        hash *= 0x100000001B3ull;
    }

    /** In sixteenths of a pixel, so that a move below that does not count. */
    void addPixels (float value) noexcept { add ((juce::int64) std::llround ((double) value * 16.0)); }

    juce::uint64 hash = 0xcbf29ce484222325ull;
};
} // namespace

// The clock gives seconds, the unit in which note starts, note ends and the window are compared.
PianoRollWidget::PianoRollWidget()
    : clock ([] { return juce::Time::getMillisecondCounterHiRes() / 1000.0; })
{
}

PianoRollWidget::~PianoRollWidget() = default;

//==============================================================================
void PianoRollWidget::setRange (int low, int high)
{
    // The low end stops at 126 to leave room for a higher note. A call with 127 and 10 therefore
    // becomes 126 to 127, and the range never has fewer than two notes.
    low = juce::jlimit (0, rollHighestNote - 1, low);
    high = high < low + 1 ? low + 1 : juce::jmin (high, rollHighestNote);
    if (low == rollLow && high == rollHigh)
        return;

    rollLow = low;
    rollHigh = high;
    repaint();
}

void PianoRollWidget::setAnchor (const juce::String& keyboardUid)
{
    if (keyboardUid == rollAnchor)
        return;
    rollAnchor = keyboardUid;
    repaint();
}

void PianoRollWidget::setDirection (int direction)
{
    rollDir = juce::jlimit (0, 1, direction);
    repaint();
}

void PianoRollWidget::setWindowSeconds (float seconds)
{
    // NaN compares false with both limits and would pass through jlimit, so it is turned away here
    // and the old window stays.
    if (! std::isnan (seconds))
        rollSpeed = juce::jlimit (minimumWindow, maximumWindow, seconds);
    repaint();
}

void PianoRollWidget::setFade (bool fade)
{
    rollFade = fade;
    repaint();
}

void PianoRollWidget::setColourMode (int mode)
{
    rollColor = juce::jlimit (autoNoteColours, lastNoteColourMode, mode);
    repaint();
}

void PianoRollWidget::setBlackKeysDarker (bool darker)
{
    rollBlackDark = darker;
    repaint();
}

void PianoRollWidget::setBorder (bool border)
{
    rollBorder = border;
    repaint();
}

void PianoRollWidget::setCorner (float corner)
{
    // The same guard as for the window, as a NaN would otherwise reach every bar's corner radius.
    if (! std::isnan (corner))
        rollCorner = juce::jlimit (0.0f, 1.0f, corner);
    repaint();
}

//==============================================================================
double PianoRollWidget::windowSeconds() const noexcept
{
    // Painting divides by this to get pixels per second, hence the lower limit even though the
    // setter applies one as well.
    return juce::jmax ((double) rollSpeed, (double) minimumWindow);
}

void PianoRollWidget::prune (double now)
{
    const auto window = windowSeconds();
    // Only released notes age out: with a 3 s window, a note released at 10.0 goes once the time
    // is past 13.0. A held note stays however long ago it began.
    std::erase_if (history, [now, window] (const RollNote& entry) { return ! entry.active && now - entry.end > window; });

    // a very dense passage may lose held notes here, oldest first
    if (history.size() > (size_t) maxHistory)
    {
        // Keeps the newest maxHistory entries. The lost bars may have been anywhere in the
        // picture, while scrolling redraws only its edges, so the flag makes the next paint from
        // the picture start a new one.
        history.erase (history.begin(), history.end() - maxHistory);
        historyCut = true;
    }
}

void PianoRollWidget::onNotes (const NoteSnapshot& snapshot)
{
    // Read once, so that all notes ending or starting with this snapshot share the same moment.
    const auto now = clock();
    const auto& sounding = snapshot.sounding;

    for (auto& entry : history)
    {
        // The binary search needs the snapshot's sounding notes in ascending order.
        if (entry.active && ! std::binary_search (sounding.begin(), sounding.end(), entry.note))
        {
            entry.end = now;
            entry.active = false;
        }
    }

    // a note struck again after its release gets a bar of its own; the old one scrolls on
    for (const auto note : sounding)
    {
        // A note that already has an active entry keeps it, so at most one bar per note grows at a
        // time. The end time given to a new entry has no meaning until its release, as painting
        // takes the now-line for active notes.
        const auto held = std::any_of (history.begin(), history.end(),
                                       [note] (const RollNote& entry) { return entry.active && entry.note == note; });
        if (! held)
            history.push_back ({ note, now, now, true });
    }

    prune (now);
    // Makes the next paint redraw the now-line edge even when the picture has not yet moved by a
    // whole row.
    notesChanged = true;
    repaint();
}

void PianoRollWidget::tick()
{
    // Taken before pruning: when the last entry goes, the size falls from 1 to 0 and one more
    // repaint clears its bar. From then on an empty roll rests.
    const auto sizeBefore = history.size();
    prune (clock());

    const auto signature = geometrySignature (currentLanes());
    const auto moved = signature != lastSignature;
    lastSignature = signature;

    // bars move on every tick; an empty roll repaints only for its last bar and its keyboard
    if (history.empty() && history.size() == sizeBefore && ! moved)
        return;
    repaint();
}

//==============================================================================
KeyboardWidget* PianoRollWidget::findAnchorKeyboard() const
{
    if (rollAnchor.isEmpty() || host == nullptr)
        return nullptr;

    // The cast also gives null when the uid belongs to a widget of another kind.
    auto* keyboard = dynamic_cast<KeyboardWidget*> (host->findWidgetByUid (rollAnchor));
    // a keyboard popped out into a window of its own, or collapsed, leaves the roll free
    if (keyboard == nullptr || keyboard->getTopLevelComponent() != getTopLevelComponent() || keyboard->getWidth() <= 0)
        return nullptr;
    return keyboard;
}

PianoRollWidget::Lanes PianoRollWidget::currentLanes() const
{
    Lanes lanes;
    if (const auto* keyboard = findAnchorKeyboard())
    {
        const auto& keys = keyboard->getKeyboard();
        // A strip 100 wide from the keyboard's left edge shows how its x coordinates map into the
        // roll. If it lands at 20 and is 50 wide, the scale is 0.5 and the offset 20, and a key at
        // 60 starts at 50.
        const auto mapped = getLocalArea (&keys, juce::Rectangle<float> (0.0f, 0.0f, 100.0f, 1.0f));
        lanes.keyboard = keyboard;
        lanes.scale = mapped.getWidth() / 100.0f;
        lanes.offset = mapped.getX();
        lanes.low = keys.getRangeStart();
        lanes.high = keys.getRangeEnd();
        lanes.keyUnit = keys.getKeyWidth() * lanes.scale;
        return lanes;
    }

    lanes.low = rollLow;
    lanes.high = rollHigh;
    lanes.width = (float) getWidth();
    lanes.whiteKeys = whiteKeysIn (rollLow, rollHigh);
    // Has to come last, because the lane lookup reads the range, width and white key count set
    // above.
    lanes.keyUnit = juce::jmax (lanes.of (rollLow).getLength(), minimumKeyUnit);
    return lanes;
}

juce::Range<float> PianoRollWidget::Lanes::of (int note) const
{
    // An empty range means there is no lane, and painting skips such notes.
    if (note < low || note > high)
        return {};

    if (keyboard != nullptr)
    {
        const auto key = keyboard->getKeyboard().getRectangleForKey (note);
        if (key.getWidth() <= 0.0f || key.getHeight() <= 0.0f)
            return {};
        const auto x0 = scale * key.getX() + offset;
        return { x0, juce::jmax (scale * key.getRight() + offset, x0) };
    }

    if (whiteKeys <= 0 || width <= 0.0f)
        return {};
    const auto unit = (double) width / whiteKeys;
    // White-key widths from the lowest note's lane, with seven to each octave. From F 41 to C 48
    // this is 0 - 3 + 7 = 4, for the white keys F, G, A and B between them.
    const auto place = lanePositions[(size_t) (note % 12)] - lanePositions[(size_t) (low % 12)] + 7.0 * (note / 12 - low / 12);
    const auto p = place * unit;
    const auto laneWidth = OndelaKeyboardComponent::isBlackKey (note) ? blackLaneWidth * unit : unit;
    // Rounds both edges instead of the width, so that neighbouring white lanes meet without a gap.
    // At 33.4 px per key the lanes run 0 to 33, 33 to 67 and 67 to 100.
    const auto x0 = std::round (p);
    return { (float) x0, (float) juce::jmax (std::round (p + laneWidth), x0) };
}

juce::Range<float> PianoRollWidget::noteLane (int note) const
{
    // Finds the keyboard anew on each call; loops over many notes take currentLanes once instead,
    // as buildBars does with the lanes it is given.
    return currentLanes().of (note);
}

juce::uint64 PianoRollWidget::geometrySignature (const Lanes& lanes) const
{
    // A free roll needs no watching, as setRange repaints by itself and the picture's key takes
    // the range directly.
    if (lanes.keyboard == nullptr)
        return 0;

    SignatureHash signature;
    signature.add (lanes.low);
    signature.add (lanes.high);
    // The two outer edges and the key width stand in for all the lanes, which spares measuring
    // every key on each tick.
    signature.addPixels (lanes.of (lanes.low).getStart());
    signature.addPixels (lanes.of (lanes.high).getEnd());
    signature.addPixels (lanes.keyUnit);
    return signature.hash;
}

//==============================================================================
void PianoRollWidget::saveAttributes (juce::XmlElement& element) const
{
    element.setAttribute (anchorKey, rollAnchor);
    element.setAttribute (rollLowKey, rollLow);
    element.setAttribute (rollHighKey, rollHigh);
    element.setAttribute (directionKey, rollDir);
    writeFloatAttribute (element, speedKey, rollSpeed);
    writeFlagAttribute (element, fadeKey, rollFade);
    element.setAttribute (colourKey, rollColor);
    writeFlagAttribute (element, blackDarkKey, rollBlackDark);
    writeFlagAttribute (element, borderKey, rollBorder);
    writeFloatAttribute (element, cornerKey, rollCorner);
    writeBackdropFlags (element, backdrop);
}

void PianoRollWidget::loadAttributes (const juce::XmlElement& element)
{
    // A missing attribute keeps the present anchor, whereas an empty one detaches the roll.
    setAnchor (element.getStringAttribute (anchorKey, rollAnchor));
    // Both ends go in with one call, since limiting them one at a time would measure a new end
    // against an old one.
    setRange (readLayoutInt (element, rollLowKey, rollLow), readLayoutInt (element, rollHighKey, rollHigh));
    setDirection (readIntAttribute (element, directionKey, rollDir, 0, 1));
    setWindowSeconds (readFloatAttribute (element, speedKey, rollSpeed, minimumWindow, maximumWindow));
    setFade (readLayoutFlag (element, fadeKey, rollFade));
    setColourMode (readIntAttribute (element, colourKey, rollColor, autoNoteColours, lastNoteColourMode));
    setBlackKeysDarker (readLayoutFlag (element, blackDarkKey, rollBlackDark));
    setBorder (readLayoutFlag (element, borderKey, rollBorder));
    setCorner (readFloatAttribute (element, cornerKey, rollCorner, 0.0f, 1.0f));
    readBackdropFlags (element, backdrop);
}

// Needed because saveAttributes writes the anchor along with the settings that new rolls may
// share.
void PianoRollWidget::removeInstanceAttributes (juce::XmlElement& element) const
{
    // defaults for new rolls never follow one particular keyboard
    element.removeAttribute (anchorKey);
}

/*
 * Turns a kind id into a new widget through a chain of exact, case-sensitive comparisons, and
 * hands over just the services that widget needs. The ids are distinct, so the order of the tests
 * does not matter. Audio displays take the scope buffer, beat displays the metronome, and the
 * keyboard and pads the keyboard state; the rest are built with nothing. The caller owns the
 * result.
 */
#include "widgets/WidgetFactory.h"
#include "widgets/beatBar/BeatBarWidget.h"
#include "widgets/camera/CameraWidget.h"
#include "widgets/chordName/ChordNameWidget.h"
#include "widgets/chromaticStrip/ChromaticStripWidget.h"
#include "widgets/circleOfFifths/CircleOfFifthsWidget.h"
#include "widgets/keyBadge/KeyBadgeWidget.h"
#include "widgets/keyboard/KeyboardWidget.h"
#include "widgets/loudness/LoudnessWidget.h"
#include "widgets/metronome/MetronomeStripWidget.h"
#include "widgets/musicStaff/MusicStaffWidget.h"
#include "widgets/notePills/NotePillsWidget.h"
#include "widgets/oscilloscope/OscilloscopeWidget.h"
#include "widgets/padGrid/PadGridWidget.h"
#include "widgets/pianoRoll/PianoRollWidget.h"
#include "widgets/spectrogram/SpectrogramWidget.h"
#include "widgets/spectrum/SpectrumWidget.h"
#include "widgets/stereometer/StereometerWidget.h"
#include "widgets/vuMeter/VuMeterWidget.h"
#include "widgets/waveform/WaveformWidget.h"

std::unique_ptr<VizWidget> createWidget (const juce::String& kind, const WidgetServices& services)
{
    // Sustain is passed as two functions rather than a value, so the keyboard can ask for the
    // current setting whenever it needs it.
    if (kind == "keyboard")
        return std::make_unique<KeyboardWidget> (services.keyboardState, services.isSustainOn, services.onSustainToggled);
    if (kind == "chordName")
        return std::make_unique<ChordNameWidget>();
    if (kind == "circleOfFifths")
        return std::make_unique<CircleOfFifthsWidget>();
    if (kind == "notePills")
        return std::make_unique<NotePillsWidget>();
    if (kind == "chromaticStrip")
        return std::make_unique<ChromaticStripWidget>();
    if (kind == "keyBadge")
        return std::make_unique<KeyBadgeWidget>();
    // Pads get the same keyboard state as the keyboard widget, so notes from either meet in one
    // place.
    if (kind == "padGrid")
        return std::make_unique<PadGridWidget> (services.keyboardState, services.noteVelocity);
    if (kind == "metronome")
        return makeMetronomeStripWidget (services.metronome);
    if (kind == "beatBar")
        return makeBeatBarWidget (services.metronome);
    if (kind == "pianoRoll")
        return std::make_unique<PianoRollWidget>();
    if (kind == "musicStaff")
        return std::make_unique<MusicStaffWidget>();
    if (kind == "spectrum")
        return makeSpectrumWidget (services.scopeBuffer);
    if (kind == "spectrogram")
        return makeSpectrogramWidget (services.scopeBuffer);
    if (kind == "oscilloscope")
        return makeOscilloscopeWidget (services.scopeBuffer);
    if (kind == "waveform")
        return std::make_unique<WaveformWidget> (services.scopeBuffer);
    if (kind == "vuMeter")
        return std::make_unique<VuMeterWidget> (services.scopeBuffer);
    if (kind == "loudness")
        return std::make_unique<LoudnessWidget> (services.scopeBuffer);
    if (kind == "stereometer")
        return std::make_unique<StereometerWidget> (services.scopeBuffer);
    if (kind == "camera")
        return std::make_unique<CameraWidget>();
    // A null pointer, which the caller must test for before use. An id that differs only in case,
    // such as "Keyboard", ends here too.
    return {};
}

#pragma once
#include "canvas/LayoutWidgetKeys.h"
#include "canvas/WidgetCanvas.h"
#include "canvas/WidgetKinds.h"
#include "canvas/kit/look/EmbeddedFonts.h"
#include "canvas/kit/look/Fonts.h"
#include "canvas/kit/glow/GlowSetting.h"
#include "canvas/kit/look/Theme.h"
#include "engine/theory/NoteNaming.h"
#include "tests/SavePicture.h"
#include "widgets/WidgetFactory.h"

#include <array>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

/*  The widget harness: one widget of a kind, made by the program's factory from services the
    harness owns, fed notes or audio, ticked and painted the way its frame on the canvas paints it.
    Header only and free of GoogleTest, so that the benchmarks in bench/ use it as the tests do.
    Message thread (the test's or the benchmark's thread, with JUCE's GUI initialised).

    A widget test:

        using namespace widgettest;
        WidgetHarness h ("keyboard", { .light = true, .glow = true, .keyIndex = 7 });
        h.setSize (1100, 81);
        h.services.keyboardState.noteOn (1, 60, 1.0f);   // what the processor would show
        h.notes ({ 60, 64, 67 }, { 60, 67 });            // a NoteSnapshot: sounding, then held
        h.audio ([] (int frame, int channel) { ... }, 4800);  // frames into the ScopeBuffer
        h.tick (3);                                      // pollMidiInput and tick, three times
        const auto image = h.paint();                    // software renderer, the widget's own glow
        auto& keyboard = h.as<KeyboardWidget>();

    The look (theme, accent, glow, naming) is process-wide: the harness applies its own when it is
    made and again before every paint, so harnesses with different looks can be compared; the key
    is the widget's own.

    Sizes every widget must paint at: standardSizes (kind) gives 0 x 0, the minimum (the kind's
    minimum cells on the smallest editor's canvas) and the default (default cells on the default
    editor's canvas), in pixels, through the canvas's own cell rule.

    Attributes: LayoutRoundTrip trip (kind, element) loads the element into a widget on a canvas,
    writes that canvas as a layout, reads the layout into a second canvas and keeps what it writes
    again; kindAttributes (element) lists the kind's own keys in their order.

    Repaints: auto& counter = RepaintCounter::attach (component) counts whole and partial repaints
    of a visible component (the component owns the counter; painting still works).

    Pictures: tests write theirs with testsupport::savePicture, named after the kind and what they
    show, one for each theme. WidgetTestSupport.h (tests only) adds savePicturesInBothThemes,
    countPixels and differingPixels; SettingsRows.h reads and works a widget's settings stack by
    its captions.
*/
namespace widgettest
{
/** The app-wide look a widget paints under. */
struct Look
{
    bool light = false;
    juce::Colour accent { 0xFFFF5B5B };
    bool glow = true;
    float glowAmount = 1.0f;
    int keyIndex = 0;        // the program's key, given to the widget as the canvas does
    int namingScheme = 0;    // the app-wide scheme
};

/** Theme, accent, glow, naming and default fonts at scale 1, as a fresh program has them. */
inline void applyLook (const Look& look)
{
    ensureEmbeddedFontsLoaded();    // the program's own fonts, so pictures do not follow the machine's
    applyTheme (look.light ? 1 : 0, look.accent);
    uiScale = 1.0f;
    appGlowSetting() = { look.glow, look.glowAmount };
    glowOverride() = {};
    setNoteNamingScheme (look.namingScheme);
    setInterfaceFontFamily ({});
    setNoteFontFamily ({});
}

/** What the processor lends the widgets, owned here: keyboard state, metronome, scope history,
    a sustain switch and the last velocities. */
struct FakeServices
{
    FakeServices() { velocities.fill (0); }

    WidgetServices get()
    {
        return { keyboardState, metronome, *scopeBuffer,
                 [this] { return sustainOn; },
                 [this] (bool on)
                 {
                     sustainOn = on;
                     ++sustainToggles;
                 },
                 [this] (int note) { return juce::isPositiveAndBelow (note, 128) ? velocities[(size_t) note] : 100; } };
    }

    juce::MidiKeyboardState keyboardState;
    Metronome metronome;
    std::unique_ptr<ScopeBuffer> scopeBuffer = std::make_unique<ScopeBuffer>();   // 256 KB: not on the stack
    bool sustainOn = false;
    int sustainToggles = 0;
    std::array<int, 128> velocities {};
};

/** Counts the repaints of a component through a cached image that paints the component as usual.
    Repaints reach it only while the component is visible. */
class RepaintCounter : public juce::CachedComponentImage
{
public:
    /** The component takes ownership of the counter. */
    static RepaintCounter& attach (juce::Component& component)
    {
        auto* counter = new RepaintCounter (component);
        component.setCachedComponentImage (counter);
        counter->reset();   // attaching repaints
        return *counter;
    }

    void reset()
    {
        whole = 0;
        areas.clear();
    }

    int whole = 0;                             // repaint()
    std::vector<juce::Rectangle<int>> areas;   // repaint (area), also a child's repaint

    void paint (juce::Graphics& g) override { owner.paintEntireComponent (g, false); }
    bool invalidateAll() override
    {
        ++whole;
        return true;
    }
    bool invalidate (const juce::Rectangle<int>& area) override
    {
        areas.push_back (area);
        return true;
    }
    void releaseResources() override {}

private:
    explicit RepaintCounter (juce::Component& component) : owner (component) {}
    juce::Component& owner;
};

/** One widget of a kind from the factory, shown, with the look applied and the key set. */
class WidgetHarness
{
public:
    explicit WidgetHarness (const juce::String& kind, const Look& lookToUse = {})
        : look (lookToUse)
    {
        applyLook (look);
        widgetPointer = createWidget (kind, services.get());
        jassert (widgetPointer != nullptr);
        widgetPointer->setVisible (true);
        widgetPointer->setKeyIndex (look.keyIndex);
        widgetPointer->refreshNaming();
    }

    VizWidget& widget() { return *widgetPointer; }

    /** The widget as its class; the kind must make that class. */
    template <typename Kind>
    Kind& as()
    {
        auto* widget = dynamic_cast<Kind*> (widgetPointer.get());
        jassert (widget != nullptr);
        return *widget;
    }

    void setSize (int width, int height) { widgetPointer->setBounds (0, 0, width, height); }

    /** The widget gets a snapshot of these notes (each list sorted) and the chord they form. */
    void notes (juce::Array<int> sounding, juce::Array<int> held)
    {
        widgetPointer->onNotes (NoteSnapshot::fromNotes (std::move (sounding), std::move (held)));
    }

    /** Pushes frames of signal (frame, channel 0 or 1) into the scope history at that rate. */
    void audio (const std::function<float (int frame, int channel)>& signal, int frames, double sampleRate = 48000.0)
    {
        services.scopeBuffer->setSampleRate (sampleRate);
        constexpr int block = 512;
        std::array<float, block> left {}, right {};
        for (int start = 0; start < frames; start += block)
        {
            const auto count = juce::jmin (block, frames - start);
            for (int i = 0; i < count; ++i)
            {
                left[(size_t) i] = signal (start + i, 0);
                right[(size_t) i] = signal (start + i, 1);
            }
            services.scopeBuffer->push (left.data(), right.data(), count);
        }
    }

    /** As the editor's heartbeat: the widget's own MIDI input, then its per-frame tick. */
    void tick (int count = 1)
    {
        for (int i = 0; i < count; ++i)
        {
            widgetPointer->pollMidiInput();
            widgetPointer->tick();
        }
    }

    /** The widget painted over the background with the software renderer, under its own glow as
        its frame sets it, with the harness's look. An empty widget paints into a 1 x 1 image. */
    juce::Image paint (juce::Colour background = juce::Colours::transparentBlack)
    {
        juce::Image image (juce::Image::ARGB, juce::jmax (1, widgetPointer->getWidth()), juce::jmax (1, widgetPointer->getHeight()),
                           true, juce::SoftwareImageType());
        image.clear (image.getBounds(), background);
        juce::Graphics g (image);
        paintInto (g);
        return image;
    }

    /** The same into a context of the caller's, for benchmarks that reuse one image. Applies the
        harness's look first, so that harnesses with different looks can be used side by side. */
    void paintInto (juce::Graphics& g)
    {
        applyLook (look);
        const auto glow = widgetPointer->getEffectiveGlow();
        const ScopedGlowOverride frameGlow (glow.enabled, glow.amount);
        // as the frame paints its child: through the picture the widget keeps, when it has one
        if (auto* picture = widgetPointer->getCachedComponentImage())
            picture->paint (g);
        else
            widgetPointer->paintEntireComponent (g, false);
    }

    Look look;
    FakeServices services;

private:
    std::unique_ptr<VizWidget> widgetPointer;
};

//==============================================================================
/** The canvas of the smallest editor (460 x 300) and of the default one (1100 x 740). */
constexpr std::pair<int, int> smallestCanvas { 460, 206 };
constexpr std::pair<int, int> defaultCanvas { 1100, 646 };

/** Cells on a canvas of that size, in pixels, by the canvas's own rule. */
inline juce::Point<int> cellsInPixels (int cellsWide, int cellsHigh, std::pair<int, int> canvasSize)
{
    WidgetCanvas canvas ([] (const juce::String&) { return std::unique_ptr<VizWidget>(); });
    canvas.setSize (canvasSize.first, canvasSize.second);
    return canvas.cellsToPixels (0.0f, 0.0f, (float) cellsWide, (float) cellsHigh).getBottomRight();
}

struct StandardSize
{
    const char* name;
    int width, height;
};

/** 0 x 0, the kind's minimum and its default size in pixels. */
inline std::array<StandardSize, 3> standardSizes (const juce::String& kind)
{
    const auto* info = findWidgetKind (kind);
    jassert (info != nullptr);
    const auto minimum = cellsInPixels (info->minW, info->minH, smallestCanvas);
    const auto standard = cellsInPixels (info->defaultW, info->defaultH, defaultCanvas);
    return { { { "empty", 0, 0 }, { "minimum", minimum.x, minimum.y }, { "default", standard.x, standard.y } } };
}

//==============================================================================
/** The kind's own attributes of a Widget element (not the layout's keys), in order. */
inline std::vector<std::pair<juce::String, juce::String>> kindAttributes (const juce::XmlElement& element)
{
    std::vector<std::pair<juce::String, juce::String>> attributes;
    for (int i = 0; i < element.getNumAttributes(); ++i)
        if (! isLayoutWidgetKey (element.getAttributeName (i)))
            attributes.emplace_back (element.getAttributeName (i), element.getAttributeValue (i));
    return attributes;
}

/** A widget of the kind on a canvas reads the attributes; the canvas's layout document goes into a
    second canvas, whose widget and the Widget element it writes again are kept. */
struct LayoutRoundTrip
{
    LayoutRoundTrip (const juce::String& kind, const juce::XmlElement& attributes)
    {
        for (auto* canvas : { &first, &second })
            canvas->setSize (defaultCanvas.first, defaultCanvas.second);
        original = first.addWidget (kind, 0.0f, 0.0f, 12.0f, 1.0f, {});
        jassert (original != nullptr);
        original->loadAttributes (attributes);

        layout = first.toXml (false);
        second.loadFromXml (*layout, false);
        restored = second.getFrames().isEmpty() ? nullptr : second.getFrames().getFirst()->getWidget();
        rewritten = second.toXml (false);
    }

    /** The Widget element that the second canvas writes. */
    const juce::XmlElement& rewrittenWidget() const { return *rewritten->getChildByName ("Widget"); }

    FakeServices services;
    WidgetCanvas first { [this] (const juce::String& kind) { return createWidget (kind, services.get()); } };
    WidgetCanvas second { [this] (const juce::String& kind) { return createWidget (kind, services.get()); } };
    VizWidget* original = nullptr;
    VizWidget* restored = nullptr;
    std::unique_ptr<juce::XmlElement> layout, rewritten;
};
} // namespace widgettest

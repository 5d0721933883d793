#pragma once
#include "canvas/VizWidget.h"
#include "canvas/inspector/BackdropFlags.h"
#include "canvas/kit/glow/GlowPainter.h"
#include "widgets/common/BandColourFilters.h"
#include "widgets/common/ScopeFrames.h"
#include "widgets/waveform/WaveformPicture.h"

// The canvas widget of kind "waveform": a scrolling history of the analysed mix, one pixel column
// per slice of audio from the slice's minimum to its maximum, newest at the right, for one or two
// sources in stacked lanes; columns in the accent, a colour map by the slice's peak, or the band
// balance at a brightness that follows the slice's energy. It reads the scope history in its
// tick. Message thread only.
class WaveformWidget : public VizWidget
{
public:
    enum Source
    {
        noSource, leftSource, rightSource, midSource, sideSource
    };

    /** Colour modes 2..6 are the colour maps Magma..Neon (map id colorMode - 1); other values
        draw as Accent. */
    enum ColourMode
    {
        accentColumns = 0, multibandColumns = 1
    };

    /** The column history of one source. */
    struct Track
    {
        std::vector<float> mins, maxs;
        std::vector<juce::Colour> colours;   // transparent where written under Accent
        float low = 0.0f, mid = 0.0f, high = 0.0f;
        bool bandsStarted = false;
        BandColourFilters bandFilters;
    };

    /** Columns a tick may add at most (no widget is that wide). */
    static constexpr float fastestSpeed = 32768.0f;

    explicit WaveformWidget (const ScopeBuffer& scopeBuffer);
    ~WaveformWidget() override;

    //==============================================================================
    /** Columns per tick, limited to 0..32768; not a number keeps the speed. */
    void setSpeed (float columnsPerTick);
    /** Any value is kept; one outside 0..6 draws as Accent. */
    void setColourMode (int mode);
    /** Lane 1's source (1..4; others read Mid); clears the history. */
    void setFirstSource (int source);
    /** Lane 2's source, 0 for one lane only; clears the history. */
    void setSecondSource (int source);

    float getSpeed() const noexcept { return speed; }
    int getColourMode() const noexcept { return colorMode; }
    int getFirstSource() const noexcept { return wfSource1; }
    int getSecondSource() const noexcept { return wfSource2; }
    const BackdropFlags& getBackdrop() const noexcept { return backdrop; }

    int getColumns() const noexcept { return columns; }
    /** The next column to be written, which is also the oldest. */
    int getWriteIndex() const noexcept { return writeIndex; }
    const Track& getTrack (int lane) const noexcept { return lane == 0 ? track1 : track2; }
    int laneCount() const noexcept { return wfSource2 != noSource ? 2 : 1; }

    /** Empties both tracks at one column a pixel of width (at least 1). */
    void resetHistory();

    //==============================================================================
    void tick() override;
    void applyColourMap (int mapId) override;
    void saveAttributes (juce::XmlElement& element) const override;
    void loadAttributes (const juce::XmlElement& element) override;
    std::unique_ptr<SettingsEditorBase> createSettingsEditor (std::function<void()> onChanged) override;

    void paint (juce::Graphics& g) override;
    void resized() override;

private:
    //==============================================================================
    bool drawsMapColours() const noexcept { return colorMode >= 2 && colorMode <= 6; }
    bool colourMatters() const noexcept { return colorMode == multibandColumns || drawsMapColours(); }
    void computeColumn (Track& track, int source, int begin, int end);
    /** Whether the entry just written looks like the one before it in every lane. */
    bool newestMatchesPrevious() const noexcept;

    /** The picture as painting makes it, with the contents of these columns only. */
    void paintColumns (juce::Graphics& g, juce::Range<int> shown, GlowPainter& painter);
    /** What the kept picture must have been made for at that physical scale. */
    WaveformPicture::Look currentLook (int scale) const;
    /** Brings the kept picture up to date after that many new entries. */
    void updatePicture (int added);

    //==============================================================================
    const ScopeBuffer& scope;
    float speed = 1.0f;
    int colorMode = multibandColumns;
    BackdropFlags backdrop;
    int wfSource1 = leftSource;
    int wfSource2 = noSource;
    Track track1, track2;
    int columns = 0;
    int writeIndex = 0;
    float columnFraction = 0.0f;
    ScopeFrames frames;
    GlowPainter glow;   // for a scale the kept picture cannot follow

    // the picture kept between frames, the scale the last paint had, how many of the newest
    // entries look alike, and how many were written in all
    WaveformPicture picture;
    int paintScale = 1;
    int alikeEntries = 0;
    juce::uint64 written = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (WaveformWidget)
};

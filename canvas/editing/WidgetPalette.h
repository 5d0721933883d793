#pragma once
#include <juce_gui_basics/juce_gui_basics.h>

// The floating "Add widget" panel over the canvas in edit mode: every widget kind as a tile in
// three sections; a click on a tile asks for a widget of that kind. Its content never changes.
// Message thread only.
class WidgetPalette : public juce::Component
{
public:
    struct Item
    {
        juce::String label, kind;
    };

    struct Section
    {
        juce::String title;
        std::vector<Item> items;
    };

    /** One kind's button: its text is the tile label. */
    class Tile : public juce::Button
    {
    public:
        Tile (const juce::String& label, const juce::String& kind);

        const juce::String& getKind() const noexcept { return kind; }
        void paintButton (juce::Graphics& g, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;

    private:
        const juce::String kind;

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Tile)
    };

    /** The scrolled part: section headings and the tiles, two per row. */
    class Content : public juce::Component
    {
    public:
        explicit Content (const std::vector<Section>& sectionsToShow);

        std::function<void (const juce::String& kind)> onPick;

        /** Places headings and tiles for a content width and takes the height they need. */
        void layOut (int contentWidth);

        const std::vector<std::unique_ptr<Tile>>& getTiles() const noexcept { return tiles; }

        void paint (juce::Graphics& g) override;

    private:
        struct Heading
        {
            juce::Rectangle<int> area;
            juce::String title;
        };

        const std::vector<Section>& sections;
        std::vector<std::unique_ptr<Tile>> tiles;
        std::vector<Heading> headings;

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Content)
    };

    //==============================================================================
    WidgetPalette();
    ~WidgetPalette() override;

    //==============================================================================
    std::function<void (const juce::String& kind)> onAddWidget;
    std::function<void()> onClose;

    /** The palette's own colours, which do not come from the theme palette: the light theme's
        are dark so that they show on its white card. */
    struct Ink
    {
        juce::Colour tileLabel, tileOutline, tileOutlineOver, headerLine;
    };
    static Ink ink();

    /** The height that shows every tile: the header, the sections and the bottom margin. */
    int getPreferredHeight() const;

    Content& getContent() noexcept { return *content; }
    juce::Viewport& getViewport() noexcept { return viewport; }
    juce::Rectangle<int> getCloseArea() const noexcept { return closeArea; }

    //==============================================================================
    void paint (juce::Graphics& g) override;
    void resized() override;
    void mouseUp (const juce::MouseEvent& event) override;

private:
    const std::vector<Section> sections;
    std::unique_ptr<Content> content;
    juce::Viewport viewport;
    juce::Rectangle<int> closeArea;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (WidgetPalette)
};

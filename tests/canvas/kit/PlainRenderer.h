/*
 * Hands drawing, clipping and state calls to a software renderer kept as a member, so the pixels
 * come from JUCE's own rasteriser. The clip, transform, fill, font and stack of saved states live
 * in that member alone. A call that changes state must therefore reach it, or later drawing would
 * use the wrong state. isVectorDevice changes nothing and is the one call answered here.
 */
#pragma once
#include <juce_graphics/juce_graphics.h>

// A Graphics context that draws into an image through JUCE's software renderer without being one:
// whatever takes a software renderer's pixels straight (kept pictures, blits, rows blended as they
// are made) does not recognise it and draws through the context's calls instead, as painting
// without any kept picture does. A reference for the faster paths.
namespace canvastest
{
// The renderer is held, not inherited from: a dynamic_cast from the context to
// LowLevelGraphicsSoftwareRenderer gives null here, and would succeed if this class derived from
// it.
class PlainRenderer : public juce::LowLevelGraphicsContext
{
public:
    // A juce::Image is a shared handle to its pixels, so what target draws appears in the caller's
    // image with no copying back.
    explicit PlainRenderer (const juce::Image& image) : target (image) {}

    bool isVectorDevice() const override { return false; }
    void setOrigin (juce::Point<int> origin) override { target.setOrigin (origin); }
    void addTransform (const juce::AffineTransform& transform) override { target.addTransform (transform); }
    float getPhysicalPixelScaleFactor() override { return target.getPhysicalPixelScaleFactor(); }
    bool clipToRectangle (const juce::Rectangle<int>& r) override { return target.clipToRectangle (r); }
    bool clipToRectangleList (const juce::RectangleList<int>& list) override { return target.clipToRectangleList (list); }
    void excludeClipRectangle (const juce::Rectangle<int>& r) override { target.excludeClipRectangle (r); }
    void clipToPath (const juce::Path& path, const juce::AffineTransform& transform) override { target.clipToPath (path, transform); }
    void clipToImageAlpha (const juce::Image& image, const juce::AffineTransform& transform) override { target.clipToImageAlpha (image, transform); }
    bool clipRegionIntersects (const juce::Rectangle<int>& r) override { return target.clipRegionIntersects (r); }
    juce::Rectangle<int> getClipBounds() const override { return target.getClipBounds(); }
    bool isClipEmpty() const override { return target.isClipEmpty(); }
    void saveState() override { target.saveState(); }
    void restoreState() override { target.restoreState(); }
    void beginTransparencyLayer (float opacity) override { target.beginTransparencyLayer (opacity); }
    void endTransparencyLayer() override { target.endTransparencyLayer(); }
    void setFill (const juce::FillType& fill) override { target.setFill (fill); }
    void setOpacity (float opacity) override { target.setOpacity (opacity); }
    void setInterpolationQuality (juce::Graphics::ResamplingQuality quality) override { target.setInterpolationQuality (quality); }
    // The flag must go through as given: with true the fill replaces the pixels, alpha included,
    // with false it blends over them, which differs for a translucent fill.
    void fillRect (const juce::Rectangle<int>& r, bool replaceExistingContents) override { target.fillRect (r, replaceExistingContents); }
    void fillRect (const juce::Rectangle<float>& r) override { target.fillRect (r); }
    void fillRectList (const juce::RectangleList<float>& list) override { target.fillRectList (list); }
    void fillPath (const juce::Path& path, const juce::AffineTransform& transform) override { target.fillPath (path, transform); }
    void drawImage (const juce::Image& image, const juce::AffineTransform& transform) override { target.drawImage (image, transform); }
    void drawLine (const juce::Line<float>& line) override { target.drawLine (line); }
    void setFont (const juce::Font& font) override { target.setFont (font); }
    // The reference is to a font held inside target, so it must not be kept beyond this object.
    const juce::Font& getFont() override { return target.getFont(); }
    void drawGlyph (int glyphNumber, const juce::AffineTransform& transform) override { target.drawGlyph (glyphNumber, transform); }

private:
    juce::LowLevelGraphicsSoftwareRenderer target;
};
} // namespace canvastest

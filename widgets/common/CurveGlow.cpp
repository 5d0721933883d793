#include "widgets/common/CurveGlow.h"
#include "canvas/kit/glow/GlowSetting.h"
#include "canvas/kit/glow/MaskBlur.h"
#include "canvas/kit/layers/LayerBlit.h"
#include "canvas/kit/layers/PixelBlend.h"
#include "widgets/common/SpanWidening.h"

#include <array>
#include <numbers>

namespace
{
struct GlowPass
{
    float thickness;   // times the curve's width
    float alpha;
};

// The five strokes of a stroked glow, widest first: those of strokeGlowPasses.
constexpr std::array<GlowPass, 5> strokePasses { { { 6.0f, 0.04f }, { 4.6f, 0.06f }, { 3.4f, 0.085f }, { 2.4f, 0.115f }, { 1.7f, 0.15f } } };

constexpr int bandHeight = 16;
constexpr int runGap = 8;   // lit runs of a band closer than this many columns are drawn as one
constexpr auto unreached = std::numeric_limits<float>::max();

// Blurred rings are sampled this finely and kept where the light changes by a step at least.
constexpr float sampleStep = 0.25f;
constexpr float lightStep = 2.0f / 255.0f;
constexpr float widestRing = 2.0f;

/** Each pixel's opacity (0..256): its light (0..1) times the weaker fade, as
    PixelARGB::multiplyAlpha takes it; a light of 0 leaves its pixel as it is. */
VECTOR_CLONES
void lightOpacities (juce::uint32* __restrict out, const float* __restrict light, const float* __restrict fadeAcross, float fadeDown,
                     int count) noexcept
{
    for (int i = 0; i < count; ++i)
        out[i] = (juce::uint32) ((int) (light[i] * std::min (fadeAcross[i], fadeDown) * 255.0f) + 1);
}

float smoothstep (float t)
{
    t = juce::jlimit (0.0f, 1.0f, t);
    return t * t * (3.0f - 2.0f * t);
}
} // namespace

//==============================================================================
std::vector<CurveGlow::Ring> CurveGlow::strokeRings (float lineWidth, float strength)
{
    std::vector<Ring> rings;
    const auto amount = currentGlowAmount() * strength;
    auto dark = 1.0f;
    for (const auto& pass : strokePasses)
    {
        dark *= 1.0f - juce::jlimit (0.0f, 1.0f, amount * pass.alpha);
        rings.push_back ({ pass.thickness * lineWidth / 2.0f, 1.0f - dark });
    }
    return rings;
}

std::vector<CurveGlow::Ring> CurveGlow::shadowRings (const DropShadow& shadow, float lineWidth)
{
    // each layer: the line's coverage (a box of its width) blurred by a Gaussian
    struct Blur
    {
        float alpha, deviation;
    };
    std::vector<Blur> blurs;
    const auto halfLine = lineWidth / 2.0f;
    auto reach = halfLine;
    for (int i = 0; i < shadow.getNumLayers(); ++i)
    {
        const auto& layer = shadow.getLayer (i);
        if (layer.colour.getAlpha() == 0)
            continue;
        // the deviation of the mask blur's three boxes, each about a third of its extent
        const auto extent = (float) MaskBlur::extent ((float) layer.radius);
        const auto deviation = juce::jmax (0.3f, std::sqrt (extent * extent / 9.0f + extent / 3.0f));
        blurs.push_back ({ layer.colour.getFloatAlpha(), deviation });
        reach = juce::jmax (reach, halfLine + 3.0f * deviation + 1.0f);
    }

    const auto lightAt = [&] (float distance)
    {
        auto dark = 1.0f;
        for (const auto& blur : blurs)
        {
            const auto scale = 1.0f / (blur.deviation * std::numbers::sqrt2_v<float>);
            const auto covered = 0.5f * (std::erf ((distance + halfLine) * scale) - std::erf ((distance - halfLine) * scale));
            dark *= 1.0f - blur.alpha * covered;
        }
        return 1.0f - dark;
    };

    std::vector<Ring> rings;
    for (auto distance = std::ceil (reach / sampleStep) * sampleStep; distance > 0.0f; distance -= sampleStep)
    {
        const Ring ring { distance, lightAt (juce::jmax (0.0f, distance - sampleStep / 2.0f)) };
        if (rings.empty() || ring.light - rings.back().light >= lightStep || rings.back().reach - distance >= widestRing
            || distance <= sampleStep)
            rings.push_back (ring);
    }
    return rings;
}

//==============================================================================
void CurveGlow::clearColumns (int width)
{
    tops.assign ((size_t) juce::jmax (width, 0), unreached);
    bottoms.assign ((size_t) juce::jmax (width, 0), -unreached);
}

void CurveGlow::addToColumn (float x, float y)
{
    const auto column = (int) std::floor (x);
    if (column < 0 || column >= (int) tops.size())
        return;
    tops[(size_t) column] = juce::jmin (tops[(size_t) column], y);
    bottoms[(size_t) column] = juce::jmax (bottoms[(size_t) column], y);
}

void CurveGlow::addPiece (juce::Point<float> from, juce::Point<float> to)
{
    // each column the straight piece crosses gets the heights where it enters and leaves it
    const auto first = juce::jmax (-1, (int) std::floor (from.x));
    const auto last = juce::jmin ((int) tops.size(), (int) std::floor (to.x));
    const auto yAt = [&] (float x) { return to.x > from.x ? from.y + (to.y - from.y) * (x - from.x) / (to.x - from.x) : from.y; };
    for (int column = first; column <= last; ++column)
    {
        const auto left = juce::jmax (from.x, (float) column), right = juce::jmin (to.x, (float) column + 1.0f);
        addToColumn ((float) column, yAt (left));
        addToColumn ((float) column, yAt (right));
    }
}

void CurveGlow::traceCurve (const std::vector<juce::Point<float>>& points, int width)
{
    clearColumns (width);
    if (points.size() < 2)
        return;

    // quadratic segments sampled at least twice a pixel across
    auto start = points.front();
    for (size_t i = 1; i + 1 < points.size(); ++i)
    {
        const auto control = points[i];
        const auto end = (points[i] + points[i + 1]) * 0.5f;
        const auto steps = juce::jmax (1, (int) std::ceil ((end.x - start.x) * 2.0f));
        auto previous = start;
        for (int step = 1; step <= steps; ++step)
        {
            const auto t = (float) step / (float) steps;
            const auto next = start * ((1.0f - t) * (1.0f - t)) + control * (2.0f * t * (1.0f - t)) + end * (t * t);
            addPiece (previous, next);
            previous = next;
        }
        start = end;
    }
    addPiece (start, points.back());
}

void CurveGlow::traceLines (const std::vector<juce::Point<float>>& points, int width)
{
    clearColumns (width);
    for (size_t i = 1; i < points.size(); ++i)
        addPiece (points[i - 1], points[i]);
}

juce::Range<float> CurveGlow::columnRange (int x) const
{
    if (! juce::isPositiveAndBelow (x, (int) tops.size()) || tops[(size_t) x] > bottoms[(size_t) x])
        return {};
    return { tops[(size_t) x], bottoms[(size_t) x] };
}

//==============================================================================
void CurveGlow::draw (juce::Graphics& g, juce::Colour colour, const std::vector<Ring>& rings, int height, int fadeWidth)
{
    const auto width = (int) tops.size();
    if (! isGlowEnabled() || rings.empty() || width < 1 || height < 1)
        return;

    // how far down each ring reaches in a column a whole number of pixels from the curve, the
    // rings of one distance side by side, and how many rings reach each distance (the widest
    // ones, as they come first)
    const auto count = rings.size();
    const auto widest = (int) std::ceil (rings.front().reach);
    halves.resize (count * (size_t) (widest + 1));
    reaching.assign ((size_t) (widest + 1), 0);
    for (int dx = 0; dx <= widest; ++dx)
        for (size_t k = 0; k < count; ++k)
        {
            const auto reach = rings[k].reach, across = (float) dx;
            halves[(size_t) dx * count + k] = across <= reach ? std::sqrt (reach * reach - across * across) : -1.0f;
            if (across <= reach)
                reaching[(size_t) dx] = k + 1;
        }

    const auto bands = (height + bandHeight - 1) / bandHeight;
    lit.resize ((size_t) bands);
    for (auto& runs : lit)
        runs.clear();
    litRows.assign ((size_t) width, {});

    // each ring's span in each column, once a frame: the curve in the columns it reaches, widened
    // by the ring's reach at that distance (a pass per distance and ring, along all the columns)
    const auto ringLength = (size_t) width;
    ringTops.assign (count * ringLength, unreached);
    ringBottoms.assign (count * ringLength, -unreached);
    for (int d = -widest; d <= widest; ++d)
    {
        const auto dx = (size_t) std::abs (d);
        const auto begin = juce::jmax (0, -d), end = juce::jmin (width, width - d);
        for (size_t k = 0; k < reaching[dx]; ++k)
            SpanWidening::widen (ringTops.data() + k * ringLength + (size_t) begin, ringBottoms.data() + k * ringLength + (size_t) begin,
                                 tops.data() + begin + d, bottoms.data() + begin + d, end - begin, halves[dx * count + k]);
    }

    // the rows the widest ring lights, and the runs of lit columns per band
    for (int x = 0; x < width; ++x)
    {
        const auto top = ringTops[(size_t) x], bottom = ringBottoms[(size_t) x];
        if (top > bottom)
            continue;
        const auto first = juce::jmax (0, (int) std::floor (top)), last = juce::jmin (height, (int) std::ceil (bottom));
        if (first >= last)
            continue;
        litRows[(size_t) x] = { first, last };
        for (int band = first / bandHeight; band <= (last - 1) / bandHeight; ++band)
        {
            auto& runs = lit[(size_t) band];
            if (! runs.empty() && x - runs.back().getEnd() < runGap)
                runs.back().setEnd (x + 1);
            else
                runs.emplace_back (x, x + 1);
        }
    }

    // the light of each lit pixel, a column at a time: each ring adds its step of light over the
    // part of each row its span covers (partly at its ends, whole between them)
    lightStarts.resize ((size_t) width);
    size_t lighted = 0;
    for (int x = 0; x < width; ++x)
    {
        lightStarts[(size_t) x] = lighted;
        lighted += (size_t) litRows[(size_t) x].getLength();
    }
    light.assign (lighted, 0.0f);
    for (int x = 0; x < width; ++x)
    {
        const auto rows = litRows[(size_t) x];
        const auto length = rows.getLength();
        if (length == 0)
            continue;
        auto* out = light.data() + lightStarts[(size_t) x];
        lightSteps.assign ((size_t) length + 1, 0.0f);
        for (size_t k = 0; k < count; ++k)
        {
            const auto step = rings[k].light - (k > 0 ? rings[k - 1].light : 0.0f);
            const auto a = juce::jlimit (0.0f, (float) length, ringTops[k * ringLength + (size_t) x] - (float) rows.getStart());
            const auto b = juce::jlimit (0.0f, (float) length, ringBottoms[k * ringLength + (size_t) x] - (float) rows.getStart());
            if (a >= b)
                continue;
            const auto first = (int) a, last = (int) b;
            if (first == last)
            {
                out[first] += step * (b - a);
                continue;
            }
            out[first] += step * ((float) (first + 1) - a);
            lightSteps[(size_t) first + 1] += step;
            lightSteps[(size_t) last] -= step;
            if (last < length)
                out[last] += step * (b - (float) last);
        }
        auto whole = 0.0f;
        for (int i = 0; i < length; ++i)
        {
            whole += lightSteps[(size_t) i];
            out[i] += whole;
        }
    }

    // the fade at a pixel is the weaker of its column's and its row's, as the fade rises with the
    // distance from the nearest edge
    const auto fadeAt = [fadeWidth] (int edge) { return fadeWidth > 0 && edge < fadeWidth ? smoothstep ((float) edge / (float) fadeWidth) : 1.0f; };
    fadeAcross.resize ((size_t) width);
    for (int x = 0; x < width; ++x)
        fadeAcross[(size_t) x] = fadeAt (juce::jmin (x, width - 1 - x));
    fadeDown.resize ((size_t) height);
    for (int y = 0; y < height; ++y)
        fadeDown[(size_t) y] = fadeAt (juce::jmin (y, height - 1 - y));
    const auto base = colour.withAlpha (1.0f).getPixelARGB();
    const auto pixelAt = [&] (int x, int y, const float* columnLight)
    {
        auto pixel = base;
        pixel.multiplyAlpha (columnLight[y] * juce::jmin (fadeAcross[(size_t) x], fadeDown[(size_t) y]));
        return pixel;
    };

    // at whole device pixels, the lit pixels blend straight into the renderer's target
    if (auto landing = LayerBlit::landing (g, { 0, 0, width, height }, {}, 1.0f))
    {
        if (landing->clip == nullptr || landing->area.isEmpty())
            return;
        juce::Image::BitmapData target (landing->device, landing->area.getX(), landing->area.getY(), landing->area.getWidth(),
                                        landing->area.getHeight(), juce::Image::BitmapData::readWrite);
        if (target.pixelStride == 4)
        {
            // a band at a time, its light laid out a row at a time first, so that the target is
            // walked along its rows (a column at a time, each pixel is a line of memory of its own)
            const auto origin = landing->area.getPosition() - landing->shift;   // picture pixel p lies at target's p - origin
            const auto premultiplied = base.getNativeARGB();
            bandLight.resize ((size_t) (width * bandHeight));
            opacities.resize ((size_t) width);
            for (int band = 0; band < bands; ++band)
            {
                const auto& runs = lit[(size_t) band];
                if (runs.empty())
                    continue;
                const auto bandTop = band * bandHeight, bandRows = juce::jmin (bandHeight, height - bandTop);
                for (const auto& across : runs)
                {
                    for (int row = 0; row < bandRows; ++row)
                        std::fill_n (bandLight.begin() + row * width + across.getStart(), across.getLength(), 0.0f);
                    for (int x = across.getStart(); x < across.getEnd(); ++x)
                    {
                        const auto rows = litRows[(size_t) x];
                        const auto shown = rows.getIntersectionWith ({ bandTop, bandTop + bandRows });
                        const auto* columnLight = light.data() + lightStarts[(size_t) x];
                        for (int y = shown.getStart(); y < shown.getEnd(); ++y)
                            bandLight[(size_t) ((y - bandTop) * width + x)] = columnLight[y - rows.getStart()];
                    }
                }

                for (const auto& rectangle : *landing->clip)
                {
                    const auto part = rectangle.getIntersection (landing->area) - landing->shift;
                    const auto partRows = part.getVerticalRange().getIntersectionWith ({ bandTop, bandTop + bandRows });
                    for (const auto& across : runs)
                    {
                        const auto columns = across.getIntersectionWith (part.getHorizontalRange());
                        if (columns.isEmpty())
                            continue;
                        for (int y = partRows.getStart(); y < partRows.getEnd(); ++y)
                        {
                            lightOpacities (opacities.data(), bandLight.data() + (y - bandTop) * width + columns.getStart(),
                                            fadeAcross.data() + columns.getStart(), fadeDown[(size_t) y], columns.getLength());
                            PixelBlend::colourRowAt (reinterpret_cast<juce::uint32*> (target.getPixelPointer (columns.getStart() - origin.x, y - origin.y)),
                                                     premultiplied, opacities.data(), columns.getLength(), landing->keptBits);
                        }
                    }
                }
            }
            return;
        }
    }

    // elsewhere the lit bands one at a time through a strip of one band's height, each in the runs of
    // columns it is lit in: a picture of the whole widget would cost more to make, clear and draw
    // than to fill, and a curve crosses a band here and there
    if (strip.getWidth() != width || strip.getHeight() != bandHeight)
        strip = juce::Image (juce::Image::ARGB, width, bandHeight, false, juce::SoftwareImageType());
    for (int band = 0; band < bands; ++band)
    {
        const auto bandTop = band * bandHeight, bandRows = juce::jmin (bandHeight, height - bandTop);
        for (const auto& across : lit[(size_t) band])
        {
            const juce::Image::BitmapData pixels (strip, juce::Image::BitmapData::writeOnly);
            for (int row = 0; row < bandRows; ++row)
                std::fill_n (reinterpret_cast<juce::PixelARGB*> (pixels.getPixelPointer (across.getStart(), row)), across.getLength(), juce::PixelARGB());

            for (int x = across.getStart(); x < across.getEnd(); ++x)
            {
                const auto rows = litRows[(size_t) x].getIntersectionWith ({ bandTop, bandTop + bandRows });
                if (rows.isEmpty())
                    continue;
                const auto* columnLight = light.data() + lightStarts[(size_t) x] - litRows[(size_t) x].getStart();
                for (int y = rows.getStart(); y < rows.getEnd(); ++y)
                    *reinterpret_cast<juce::PixelARGB*> (pixels.getPixelPointer (x, y - bandTop)) = pixelAt (x, y, columnLight);
            }
            LayerBlit::draw (g, strip, { across.getStart(), 0, across.getLength(), bandRows }, { (float) across.getStart(), (float) bandTop }, 1.0f);
        }
    }
}

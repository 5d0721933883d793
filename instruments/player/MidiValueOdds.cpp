#include "instruments/player/MidiValueOdds.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <numeric>

namespace
{
/** The odds of a value at a distance from where it is looked for, falling off in steps of the
    scale: a two-sided geometric distribution. */
double oddsNear (int distance, double scale) noexcept
{
    // past 40 steps of the scale the odds are below 2^-57: none, and no time spent on them
    scale = std::max (scale, 0.5);
    if (std::abs (distance) > 40.0 * scale)
        return 0.0;
    const auto ratio = std::exp (-1.0 / scale);
    return (1.0 - ratio) / (1.0 + ratio) * std::pow (ratio, std::abs (distance));
}

/** How the odds are shared: a value played before, one oddsNear the values played, one oddsNear the
    last, one where the last two point, one on the grid, and any value at all. */
constexpr double repeatedValueShare = .30, nearPlayedValueShare = .20, nearLastValueShare = .15, trendValueShare = .15, gridValueShare = .30,
                 anyValueShare = .10;
/** How much a running mean moves to the newest value. */
constexpr double newestValueShare = .3;
} // namespace

MidiValueOdds::MidiValueOdds (int valueRange, bool grid) noexcept
    : range (valueRange), onAGrid (grid), step (valueRange / 16.0), error (valueRange / 16.0)
{
}

void MidiValueOdds::learn (int value) noexcept
{
    if (last >= 0)
    {
        const auto distance = std::abs (value - last);
        step = count == 1 ? distance : (1.0 - newestValueShare) * step + newestValueShare * distance;
        const auto pointedAt = previous >= 0 ? 2 * last - previous : last;
        error = count == 1 ? distance : (1.0 - newestValueShare) * error + newestValueShare * std::abs (value - pointedAt);
    }
    previous = last;
    last = value;
    recent[next] = value;
    next = (next + 1) % kept;
    count = std::min (count + 1, kept);
}

int MidiValueOdds::gridStep() const noexcept
{
    int divisor = 0, notZero = 0;
    for (size_t i = 0; i < count; ++i)
        if (recent[i] != 0)
        {
            divisor = std::gcd (divisor, recent[i]);
            ++notZero;
        }
    return notZero >= 2 ? std::max (divisor, 1) : 1;
}

double MidiValueOdds::probability (int value) const noexcept
{
    const auto any = 1.0 / range;
    if (count == 0)
        return any;

    double repeated = 0.0, nearPlayed = 0.0;
    for (size_t i = 0; i < count; ++i)
    {
        repeated += recent[i] == value ? 1.0 : 0.0;
        nearPlayed += oddsNear (value - recent[i], range / 64.0);
    }
    repeated /= (double) count;
    nearPlayed /= (double) count;
    const auto nearLast = oddsNear (value - last, step);
    const auto trend = previous >= 0 ? oddsNear (value - (2 * last - previous), error) : nearLast;

    auto shares = repeatedValueShare + nearPlayedValueShare + nearLastValueShare + trendValueShare + anyValueShare;
    auto odds = repeatedValueShare * repeated + nearPlayedValueShare * nearPlayed + nearLastValueShare * nearLast + trendValueShare * trend + anyValueShare * any;
    if (onAGrid)
    {
        if (const auto grid = gridStep(); grid > 1)
        {
            shares += gridValueShare;
            odds += value % grid == 0 ? gridValueShare / (double) ((range - 1) / grid + 1) : 0.0;
        }
    }
    return odds / shares;
}

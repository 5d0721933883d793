#pragma once
#include <array>
#include <cstddef>

/** How likely the next value of one of a track's columns is (a delta, a key, a velocity, a
    controller's value, a bend), learned from the values before it: music repeats values (a
    drum's key, a velocity, a grid's delta), keeps near those it played (a melody's keys, played
    velocities) and moves by steps (a ramp, a bend, pressure rising). Any thread.
*/
class MidiValueOdds
{
public:
    /** Values from 0 to range - 1; a grid of deltas where `onAGrid`. */
    explicit MidiValueOdds (int range, bool onAGrid = false) noexcept;

    void learn (int value) noexcept;

    /** The probability of the value as the next. */
    double probability (int value) const noexcept;

private:
    static constexpr size_t kept = 64;
    std::array<int, kept> recent {};
    size_t count = 0, next = 0;
    int range;
    bool onAGrid;
    int last = -1, previous = -1;
    /** How far values move from the last, and from where the last two point: running means. */
    double step, error;

    /** Where the values kept lie on a grid (the greatest divisor of those not 0): its step; 1
        where they do not. */
    int gridStep() const noexcept;
};

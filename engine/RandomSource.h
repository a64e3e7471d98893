// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>

// The program's one pseudo-random generator: a 32-bit linear congruential
// generator, so a deal is a function of the seed alone.
class RandomSource
{
public:
    // A fast-running monotonic counter; only its lower 32 bits are used.
    using Clock = std::uint64_t (*)();

    static std::uint64_t SteadyClockNanoseconds();

    explicit RandomSource(Clock clock = &SteadyClockNanoseconds) : m_clock(clock) {}

    // Advances Seed one step and returns 0 .. range - 1; range is 1 or more.
    std::uint32_t NextRandom(std::uint32_t range)
    {
        Seed = Seed * 134775813u + 1u;
        // The high bits of the product, not the remainder: a remainder deals other tests.
        return static_cast<std::uint32_t>((std::uint64_t{range} * Seed) >> 32);
    }

    void ReseedFromClock() { Seed = static_cast<std::uint32_t>(m_clock()); }

    std::uint32_t Seed = 0;

private:
    Clock m_clock;
};

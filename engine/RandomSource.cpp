// SPDX-License-Identifier: GPL-3.0-or-later
#include "RandomSource.h"

#include <chrono>

// Reads the monotonic clock as a nanosecond count, the default source for reseeding.
std::uint64_t RandomSource::SteadyClockNanoseconds()
{
    using namespace std::chrono;
    return static_cast<std::uint64_t>(duration_cast<nanoseconds>(steady_clock::now().time_since_epoch()).count());
}

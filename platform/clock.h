// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <functional>

namespace bb {

// Time passing, behind an interface so that a seven-second wait runs instantly in a test.
class Clock {
public:
    virtual ~Clock() = default;
    // Seconds since an arbitrary start, unaffected by the time of day.
    virtual double now() = 0;
    // Lets pending events run until `seconds` have passed or `stop` says so; blocks in the
    // event loop between events instead of spinning.
    virtual void waitEvents(double seconds, const std::function<bool()>& stop) = 0;
};

class SteadyClock : public Clock {
public:
    SteadyClock();
    double now() override;
    void waitEvents(double seconds, const std::function<bool()>& stop) override;

private:
    long long m_start;
};

} // namespace bb

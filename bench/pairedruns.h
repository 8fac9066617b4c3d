// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Pieces the whole-process benchmarks share: a child that prints its own nanoseconds, and the
// figures of paired runs (medians, min/median/max as counters).

#include <QProcess>
#include <QString>
#include <QStringList>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <string>
#include <vector>

namespace pairedruns {

inline double median(std::vector<double> v) {
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

// Runs `program` with `args`; the nanoseconds it printed, or -1 when it failed.
inline double childNanoseconds(const QString& program, const QStringList& args) {
    QProcess p;
    p.start(program, args);
    p.waitForFinished(600000);
    const QByteArray out = p.readAllStandardOutput().trimmed();
    if (p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0 || out.isEmpty())
        return -1;
    return out.toDouble();
}

// `name`_min_ms, `name`_ms (the median) and `name`_max_ms of nanosecond values.
inline void reportSpread(benchmark::State& state, const std::string& name,
                         const std::vector<double>& ns) {
    if (ns.empty())
        return;
    const auto [lo, hi] = std::minmax_element(ns.cbegin(), ns.cend());
    state.counters[name + "_min_ms"] = *lo / 1e6;
    state.counters[name + "_ms"] = median(ns) / 1e6;
    state.counters[name + "_max_ms"] = *hi / 1e6;
}

// The ratios of paired runs: "ratio" is their median, with their least and greatest beside.
inline void reportRatios(benchmark::State& state, const std::vector<double>& ratios) {
    if (ratios.empty())
        return;
    const auto [lo, hi] = std::minmax_element(ratios.cbegin(), ratios.cend());
    state.counters["ratio_min"] = *lo;
    state.counters["ratio"] = median(ratios);
    state.counters["ratio_max"] = *hi;
}

} // namespace pairedruns

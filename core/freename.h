// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include <functional>

namespace bb {

// The names a rename tries in turn: number 0 is the plain name + ext, from 1 on the name with a
// blank and a number of at least three digits before ext ("Urlaub 001.jpg", "Urlaub 1000.jpg").
QString numberedName(const QString& name, const QString& ext, qint64 number);

// The first number from `from` on whose name `taken` does not report: the plain name first when
// `from` is 0. `taken` is the caller's existence test on a name of its folder.
qint64 firstFreeNumber(const QString& name, const QString& ext, qint64 from,
                       const std::function<bool(const QString& candidate)>& taken);

} // namespace bb

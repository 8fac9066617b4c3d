// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/freename.h"

#include "platform/numbertext.h"

namespace bb {

QString numberedName(const QString& name, const QString& ext, qint64 number) {
    if (number == 0)
        return name + ext;
    return name + formatNumber(double(number), QStringLiteral(" 000")) + ext;
}

qint64 firstFreeNumber(const QString& name, const QString& ext, qint64 from,
                       const std::function<bool(const QString& candidate)>& taken) {
    qint64 number = from;
    while (taken(numberedName(name, ext, number)))
        ++number;
    return number;
}

} // namespace bb

// SPDX-License-Identifier: GPL-3.0-or-later
// libFuzzer entry for the settings file reader: any bytes must read to an outcome without a
// fault, with at most twelve key buttons and no control character in a button's text.

#include "core/settingsreader.h"

#include <QByteArray>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const bb::SettingsOutcome out = bb::parseSettings(bytes);
    if (out.keys.size() > 12)
        std::abort();
    for (const bb::KeyButtonSetting& k : out.keys)
        for (const QChar c : k.tag)
            if (c.unicode() < 0x20)
                std::abort();
    return 0;
}

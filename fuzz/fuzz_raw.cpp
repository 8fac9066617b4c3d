// SPDX-License-Identifier: GPL-3.0-or-later
// libFuzzer entry for the camera RAW image plugin (fuzz/pluginfuzz.h).

#include "pluginfuzz.h"

#include <QtPlugin>

Q_IMPORT_PLUGIN(RawImagePlugin)

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    startPluginFuzzing(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzPlugin(data, size, "raw");
    return 0;
}

// SPDX-License-Identifier: GPL-3.0-or-later
#include "imaging/photocodecs.h"

#include "platform/filereaders.h"

#include <QtGlobal>

#include <dlfcn.h>
#include <unistd.h>

#include <string>

namespace bb {

namespace {

// The program's own folder, without the toolkit: a decode may start before the application.
std::string programFolder() {
    char path[4096];
    const ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1);
    if (n <= 0)
        return ".";
    const std::string exe(path, size_t(n));
    const size_t slash = exe.rfind('/');
    return slash == std::string::npos ? std::string(".") : exe.substr(0, slash);
}

const PhotoCodecs* load() {
    const std::string module = programFolder() + "/../lib/bildbetrachter/codecs/" BB_PHOTO_MODULE;
    void* handle = dlopen(module.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        qWarning("HEIF, AVIF und RAW nicht lesbar: %s", dlerror());
        return nullptr;
    }
    using Entry = const PhotoCodecs* (*)(const PhotoHost*);
    const auto entry = reinterpret_cast<Entry>(dlsym(handle, "bbPhotoCodecs"));
    static const PhotoHost host{openOrdinaryFile};
    return entry ? entry(&host) : nullptr;
}

} // namespace

const PhotoCodecs* photoCodecs() {
    // Loaded once and kept for the whole process; the first caller loads it, any others wait.
    static const PhotoCodecs* const codecs = load();
    return codecs;
}

bool looksLikeHeifStill(const QByteArray& head) {
    if (head.size() < 12 || head.mid(4, 4) != "ftyp")
        return false;
    const PhotoCodecs* codecs = photoCodecs();
    return codecs && codecs->looksLikeHeif(head);
}

} // namespace bb

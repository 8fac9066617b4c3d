#include "platform/files/textencoding.h"

#include <langinfo.h>

namespace bb {

QByteArray systemCodesetName() {
    const char* name = ::nl_langinfo(CODESET);
    return name ? QByteArray(name) : QByteArray();
}

} // namespace bb

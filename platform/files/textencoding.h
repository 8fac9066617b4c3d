#pragma once

#include <QByteArray>

namespace bb {

// The name of the system locale's character set ("UTF-8", "ISO-8859-1", ...), as the C library
// reports it for the locale the program was started in.
QByteArray systemCodesetName();

} // namespace bb

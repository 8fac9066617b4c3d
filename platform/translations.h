// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class QCoreApplication;

namespace bb {

// The toolkit's own texts (the context menu of text fields, standard dialogs) in German, like the
// rest of the program, whatever the user's language: Qt's German translation from the system
// (Debian's qt6-translations-l10n). False when it is not installed; the texts then stay English.
bool installToolkitTranslations(QCoreApplication& app);

} // namespace bb

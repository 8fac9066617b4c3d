// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QHash>
#include <QString>

#include <climits>
#include <functional>

namespace bb {

// The batch rename's options, as the batch dialog's controls hold them. A default value equals
// the dialog's design values: date "MMDD", time "hhmm", running number "falls nötig" with a blank
// before it, no part of the old name.
struct BatchOptions {
    enum class NamePlace { Anfang = 1, Ende = 2 };              // Nameformat(1), (2)
    enum class DateLayout { JJJJMMDD = 1, MMDD = 2, DDMM = 3 }; // Datumformat(1) .. (3)
    enum class TimeLayout { hhmmss = 1, hhmm = 2, hh_mm = 3 };  // Zeitformat(1) .. (3)
    enum class NumberLayout { Digits = 0, TwoDigits = 1, ThreeDigits = 2, IfNeeded = 3 };

    bool original = false; // Original: a part of the old name goes into the new one
    NamePlace namePlace = NamePlace::Anfang;
    bool nameBlank = true;              // NameTrennzeichen
    QString von = QStringLiteral("1");  // ZeichenVon, as typed
    QString bis = QStringLiteral("50"); // Zeichenbis, as typed
    bool datum = true;
    DateLayout dateLayout = DateLayout::MMDD;
    bool zeit = true;
    TimeLayout timeLayout = TimeLayout::hhmm;
    bool laufnummer = true;
    NumberLayout numberLayout = NumberLayout::IfNeeded;
    bool numberBlank = true; // NummerLeerschlag
    // The file types the run renames.
    bool typJpg = true;
    bool typMpg = false;
    bool typMov = false;
    // ExifDatum: the date and time come from the photo's EXIF capture time where it has one.
    bool exifDatum = false;
};

// The largest running number: the number is a 16-bit signed whole number.
inline constexpr int kMaxRunningNumber = 32767;

// One family of numbered names: prefix + number text + extension, e.g. "0828_1430 " + "2" +
// ".JPG". `width` is the least count of digits (1, 2 or 3), padded with zeros.
struct NumberedSeries {
    QString prefix;
    QString ext;
    int width = 1;

    QString nameFor(int n) const;
};

// Finds the smallest free number of a series without starting at 1 on every call. The numbers
// below the point where the last search of a series stopped were all taken then; the only ones
// that can be free again are names the caller gives back with released(), the old names of
// files it renamed. So a run over 10,000 photos of one minute costs one test per file instead of
// a test for every number below it. Files that another program deletes meanwhile are not seen.
class FreeNumberSearch {
public:
    // The smallest n in 1 .. kMaxRunningNumber for which `taken(series.nameFor(n))` is false;
    // 0 when every number is taken. `taken` ignores letter case, as the existence test does.
    int find(const NumberedSeries& series, const std::function<bool(const QString&)>& taken);
    // `name` (without folder) may be free now: the file that held it was renamed.
    void released(const QString& name);
    void clear() {
        m_next.clear();
        m_shortestPrefix = INT_MAX;
        m_longestPrefix = -1;
    }

private:
    static QString keyOf(const QString& prefix, const QString& ext, int width);
    static QString foldedKey(const QString& prefix, const QString& ext, int width);
    QHash<QString, int> m_next; // series key -> lowest number that may be free
    // The lengths of the series' folded prefixes: a name whose digits cannot follow a prefix of
    // such a length belongs to no series, which most released names show without a look-up.
    int m_shortestPrefix = INT_MAX;
    int m_longestPrefix = -1;
};

// The new name of one file and how it came about.
struct NewName {
    QString name;      // stem + extension in lower case; empty when no number was free
    QString datumtext; // the date part in the chosen layout, whether or not it is in the name
    int number = 0;    // the running number given; 0 for none
    // The name tested last before the free one: the plain name when it was taken, else the
    // numbered name just below `number`. Empty when the first name tried was free.
    QString takenBefore;
    bool noFreeNumber = false; // every number up to kMaxRunningNumber was taken
};

// Composes the batch rename's new name for the file `altername` (a name without folder, with its
// extension) from the options and the file's modification time as Zeitstempeltext
// ("DD.MM.YYYY hh:mm:ss"). `taken(name)` tells whether a file of that name (without folder)
// exists in the folder, letter case ignored; the file itself counts. With `search` the number
// search goes on where the last one for the same names stopped (see FreeNumberSearch); without
// it every search starts at 1.
NewName neuerNameRechnen(const QString& altername, const BatchOptions& options,
                         const QString& zeitstempel,
                         const std::function<bool(const QString&)>& taken,
                         FreeNumberSearch* search = nullptr);

} // namespace bb

// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/settingsreader.h"

#include "platform/fileservice.h"
#include "platform/numbertext.h"
#include "platform/runtimeerror.h"

#include <QStringDecoder>

#include <cfloat>
#include <cmath>

namespace bb {

namespace {

const QChar kCut(0x2026); // "…"

// Characters p to q (1-based) of a line, fewer when it is shorter. A cut never leaves half of a
// surrogate pair behind: that half would be no character at all in a button or a file name.
QStringView characters(QStringView line, qsizetype p, qsizetype q) {
    if (p > line.size())
        return {};
    qsizetype from = p - 1;
    qsizetype to = std::min(q, line.size()); // exclusive, 0-based
    if (from > 0 && line.at(from).isLowSurrogate() && line.at(from - 1).isHighSurrogate())
        ++from;
    if (to < line.size() && to > from && line.at(to - 1).isHighSurrogate() &&
        line.at(to).isLowSurrogate())
        --to;
    return from < to ? line.mid(from, to - from) : QStringView();
}

bool isControl(QChar c) {
    return c.category() == QChar::Other_Control;
}

// Values that reach a button's tag (and from there the name field) or the printer font end at
// the first control character, so a NUL or similar cannot be carried along unseen.
QString untilControl(QStringView value) {
    for (qsizetype i = 0; i < value.size(); ++i) {
        if (isControl(value.at(i)))
            return value.left(i).toString();
    }
    return value.toString();
}

// Appends text to the panel with control characters made visible (U+2400 pictures for C0 and
// DEL, U+FFFD for the rest); tabs stay. The panel is a text field: a NUL must not cut it short.
void appendVisible(QString& out, QStringView text) {
    qsizetype plain = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c == QLatin1Char('\t') || !isControl(c))
            continue;
        out.append(text.mid(plain, i - plain));
        if (c.unicode() < 0x20)
            out.append(QChar(0x2400 + c.unicode()));
        else if (c.unicode() == 0x7f)
            out.append(QChar(0x2421));
        else
            out.append(QChar(QChar::ReplacementCharacter));
        plain = i + 1;
    }
    out.append(text.mid(plain));
}

// The byte values 0x80…0x9F of Windows-1252; the rest of the code page is Latin-1. The five
// unassigned values keep their C1 code, as Windows itself maps them.
const char16_t kCp1252High[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

QString decodeWindows1252(const QByteArray& bytes) {
    QStringDecoder decoder("windows-1252");
    if (decoder.isValid())
        return decoder.decode(bytes);
    // Qt without ICU knows no code pages: the table is small enough to carry.
    QString text(bytes.size(), Qt::Uninitialized);
    QChar* out = text.data();
    for (const char b : bytes) {
        const auto u = static_cast<unsigned char>(b);
        *out++ = QChar(u >= 0x80 && u < 0xA0 ? kCp1252High[u - 0x80] : char16_t(u));
    }
    return text;
}

enum class Key {
    Debug,
    KeyButton,
    Autoprint,
    Autoexport,
    Autodelete,
    Mailrefresh,
    Windowsize,
    Startimage,
    Datapath,
    Datafile,
    Dataextension,
    Logpath,
    Refresh,
    PrinterFont,
    PrinterSize,
};

struct KeyText {
    QLatin1String text;
    Key key;
};

// Tested in this order; the texts differ in their beginnings, so at most one matches.
const KeyText kKeys[] = {
    {QLatin1String("Debug=1"), Key::Debug},
    {QLatin1String("Key="), Key::KeyButton},
    {QLatin1String("Autoprint=1"), Key::Autoprint},
    {QLatin1String("Autoexport=1"), Key::Autoexport},
    {QLatin1String("Autodelete=1"), Key::Autodelete},
    {QLatin1String("Mailrefresh="), Key::Mailrefresh},
    {QLatin1String("Windowsize"), Key::Windowsize},
    {QLatin1String("Startimage"), Key::Startimage},
    {QLatin1String("Datapath="), Key::Datapath},
    {QLatin1String("Datafile="), Key::Datafile},
    {QLatin1String("Dataextension="), Key::Dataextension},
    {QLatin1String("Logpath="), Key::Logpath},
    {QLatin1String("Refresh="), Key::Refresh},
    {QLatin1String("pr_font="), Key::PrinterFont},
    {QLatin1String("pr_size="), Key::PrinterSize},
};

constexpr int kKeyButtons = 12;

QString number(double v) {
    return countingText(v);
}
QString number(qint64 v) {
    return countingText(v);
}

class Reading {
public:
    explicit Reading(SettingsOutcome& out) : m_out(out) {}

    // One line; throws RuntimeError when the line ends the reading.
    void line(QStringView text) {
        ++m_n;
        m_echo.clear();
        bool echoed = false;
        if (!text.isEmpty() && text.front() != QLatin1Char('\'')) {
            for (const KeyText& k : kKeys) {
                if (text.startsWith(k.text)) {
                    echoed = apply(k.key, text);
                    break;
                }
            }
        }
        if (!m_debug)
            return;
        QString& panel = m_out.panelAppend;
        if (echoed) {
            panel.append(m_echo);
        } else {
            panel.append(number(m_n));
            panel.append(QLatin1Char(' '));
            const bool cut = text.size() > kMaxEchoedLineChars;
            appendVisible(panel, characters(text, 1, kMaxEchoedLineChars));
            if (cut)
                panel.append(kCut);
        }
        panel.append(QLatin1String("\r\n"));
    }

    int lineNumber() const { return int(m_n); }

private:
    // Carries out one key; returns whether it left an echo text.
    bool apply(Key key, QStringView line) {
        const QString n = number(m_n);
        QString& panel = m_out.panelAppend;
        switch (key) {
        case Key::Debug:
            m_debug = true;
            m_out.debugShown = true;
            m_echo = n + QLatin1String(" Debug: ") + number(qint64(1));
            return true;
        case Key::KeyButton: {
            if (m_out.keys.size() >= kKeyButtons)
                return false;
            const int k = int(m_out.keys.size());
            KeyButtonSetting s;
            s.index = k;
            s.tag = untilControl(characters(line, 5, 34));
            s.caption =
                s.tag.size() < 7 ? s.tag : characters(s.tag, 1, 5).toString() + QLatin1Char('.');
            s.tooltip = QStringLiteral("Fügt den Text \"") + s.tag +
                        QStringLiteral("\" an den Dateinamen an");
            m_echo = n + QLatin1String(" Taste Nr. ") + number(qint64(k)) + QLatin1String(": ");
            appendVisible(m_echo, s.tag);
            m_out.keys.append(std::move(s));
            return true;
        }
        case Key::Autoprint:
            m_echo = n + QLatin1String(" Autoprint eingeschaltet");
            return true;
        case Key::Autoexport:
            m_echo = n + QLatin1String(" Autoexport eingeschaltet");
            return true;
        case Key::Autodelete:
            m_echo = n + QLatin1String(" Autodelete eingeschaltet");
            return true;
        case Key::Mailrefresh:
            m_echo = n + QLatin1String(" Mailrefresh = ") +
                     number(readNumber(characters(line, 13, 17).toString()));
            return true;
        case Key::Windowsize:
            panel.append(n + QLatin1String(" Windowsize: ") +
                         number(readNumber(characters(line, 12, 16).toString())) +
                         QLatin1Char('/') +
                         number(readNumber(characters(line, 19, 23).toString())));
            return false;
        case Key::Startimage:
            appendPanelValue(n + QLatin1String(" Startimage: "), characters(line, 12, 41));
            return false;
        case Key::Datapath:
            appendPanelValue(n + QLatin1String(" DatenPfad: "), characters(line, 10, 209));
            return false;
        case Key::Datafile:
            appendPanelValue(n + QLatin1String(" Datendatei: "), characters(line, 10, 209));
            return false;
        case Key::Dataextension:
            appendPanelValue(n + QLatin1String(" Dateierweiterung: "), characters(line, 15, 214));
            return false;
        case Key::Logpath:
            appendPanelValue(n + QLatin1String(" Logpath: "), characters(line, 9, 208));
            return false;
        case Key::Refresh:
            panel.append(n + QLatin1String(" Refresh: ") +
                         number(readNumber(characters(line, 9, 13).toString())));
            return false;
        case Key::PrinterFont:
            m_out.printerFontName = untilControl(characters(line, 9, 28));
            return false;
        case Key::PrinterSize: {
            const double v = strictNumber(characters(line, 9, 28).toString());
            // The size is kept in single precision, which holds less than a double.
            if (std::fabs(v) > double(FLT_MAX))
                throw RuntimeError::fromNumber(6);
            m_out.printerFontSize = double(float(v));
            return false;
        }
        }
        return false;
    }

    void appendPanelValue(const QString& head, QStringView value) {
        m_out.panelAppend.append(head);
        appendVisible(m_out.panelAppend, value);
    }

    SettingsOutcome& m_out;
    qint64 m_n = 0;
    bool m_debug = false;
    QString m_echo;
};

SettingsOutcome failure(int number, int line = 0) {
    SettingsOutcome out;
    out.failed = true;
    out.errorNumber = number;
    out.errorDescription = RuntimeError::descriptionOf(number);
    out.failedLine = line;
    return out;
}

} // namespace

QString settingsFileName() {
    return QStringLiteral("tolmara.ini");
}

QString settingsFilePath(const QString& programFolder) {
    return joinPath(programFolder, settingsFileName());
}

QString debugPanelInitialText() {
    return QStringLiteral("Debuginformationen\r\n");
}

QString missingSettingsTitle() {
    return QStringLiteral("Datei nicht gefunden");
}

QString missingSettingsPrompt(const QString& programFolder) {
    return QStringLiteral("Keine Voreinstellungsdatei 'tolmara.ini' in Verzeichnis '") +
           programFolder + QStringLiteral("' gefunden");
}

QString irregularSettingsTitle() {
    return QStringLiteral("Keine normale Datei");
}

QString irregularSettingsPrompt(const QString& path) {
    return irregularSettingsTitle() + QStringLiteral(": ") + path;
}

QString decodeSettingsText(const QByteArray& content) {
    // A byte order mark says it all (Notepad's "Unicode" is UTF-16 with one).
    if (const auto bom = QStringConverter::encodingForData(content)) {
        QStringDecoder decoder(*bom);
        return decoder.decode(content);
    }
    QStringDecoder utf8(QStringDecoder::Utf8);
    QString text = utf8.decode(content);
    if (!utf8.hasError())
        return text;
    return decodeWindows1252(content);
}

SettingsOutcome parseSettings(const QByteArray& content) {
    const QString text = decodeSettingsText(content);
    SettingsOutcome out;
    Reading reading(out);
    try {
        const qsizetype size = text.size();
        qsizetype start = 0;
        while (start < size) {
            qsizetype end = start;
            const QChar* p = text.constData();
            while (end < size && p[end] != QLatin1Char('\r') && p[end] != QLatin1Char('\n'))
                ++end;
            reading.line(QStringView(text).mid(start, end - start));
            // CR LF, LF and CR each end a line; the end of the file after a line end is no
            // further line.
            if (end < size && p[end] == QLatin1Char('\r') && end + 1 < size &&
                p[end + 1] == QLatin1Char('\n'))
                ++end;
            start = end + 1;
        }
    } catch (const RuntimeError& e) {
        out.failed = true;
        out.errorNumber = e.number();
        out.errorDescription = e.description();
        out.failedLine = reading.lineNumber();
    }
    return out;
}

SettingsOutcome parseSettingsFile(const WholeFile& file) {
    if (file.errorNumber != 0)
        return failure(file.errorNumber);
    return parseSettings(file.bytes);
}

} // namespace bb

// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/batchrun.h"

#include "platform/fileservice.h"

#include <QDateTime>
#include <QSet>

#include <cstdlib>
#include <utility>

namespace bb {

namespace {

QDateTime fromZeitstempel(const QString& text) {
    // Both texts are local times; read as UTC they compare without a daylight-saving jump.
    QDateTime t = QDateTime::fromString(text, QStringLiteral("dd.MM.yyyy HH:mm:ss"));
    t.setTimeSpec(Qt::UTC);
    return t;
}

} // namespace

QString BatchStep::why() const {
    switch (result) {
    case Result::Renamed:
        if (takenBefore.isEmpty())
            return QStringLiteral("frei");
        return QStringLiteral("Nummer %1: %2 existiert bereits").arg(number).arg(takenBefore);
    case Result::Unchanged:
        return QStringLiteral("unverändert: die Datei hat diesen Namen schon");
    case Result::Taken:
        return QStringLiteral("übersprungen: Name vergeben");
    case Result::NoFreeNumber:
        return QStringLiteral("übersprungen: keine freie Nummer bis %1").arg(kMaxRunningNumber);
    case Result::Hidden:
        return QStringLiteral("übersprungen: ein Name mit einem Punkt am Anfang macht die Datei "
                              "unsichtbar");
    case Result::Failed:
        return QStringLiteral("nicht umbenannt: ") + reason;
    case Result::Stopped:
        return QStringLiteral("nicht umbenannt, die Umbenennung wurde angehalten: ") + reason;
    }
    return QString();
}

int BatchResult::renamed() const {
    int n = 0;
    for (const BatchStep& s : steps)
        n += s.result == BatchStep::Result::Renamed;
    return n;
}

QStringList batchTypes(const BatchOptions& o) {
    QStringList types;
    if (o.typJpg)
        types << QStringLiteral("jpg");
    if (o.typMpg)
        types << QStringLiteral("mpg");
    if (o.typMov)
        types << QStringLiteral("mov");
    return types;
}

BatchResult runBatch(const BatchOptions& o, BatchFolder& folder,
                     const std::function<void(const BatchStep&)>& afterEach) {
    BatchResult result;
    FreeNumberSearch search;
    // Names the rename refused as taken although the folder did not show them yet.
    QSet<QString> refused;
    const auto taken = [&](const QString& name) {
        return (!refused.isEmpty() && refused.contains(name.toCaseFolded())) || folder.exists(name);
    };

    // Every pass is listed first, so no file comes up again under its new name and the run
    // knows its size before the first rename.
    QVector<QVector<BatchFile>> passes;
    for (const QString& type : batchTypes(o)) {
        passes.append(folder.list(type, o.exifDatum));
        result.files += int(passes.last().size());
    }
    folder.runStarts(result.files);
    for (const QVector<BatchFile>& files : std::as_const(passes)) {
        for (const BatchFile& file : files) {
            BatchStep step;
            step.oldName = file.name;
            step.zeitstempel = file.zeitstempel;
            step.capture = file.capture;
            step.byCapture = o.exifDatum && !file.capture.isEmpty();
            const QString& time = step.byCapture ? file.capture : file.zeitstempel;
            for (;;) {
                const NewName nn = neuerNameRechnen(file.name, o, time, taken, &search);
                result.datumtext = nn.datumtext;
                result.composed = true;
                step.newName = nn.name;
                step.number = nn.number;
                step.takenBefore = nn.takenBefore;
                if (nn.noFreeNumber) {
                    step.result = BatchStep::Result::NoFreeNumber;
                    break;
                }
                if (nn.name == file.name) {
                    step.result = BatchStep::Result::Unchanged;
                    break;
                }
                if (nn.name.startsWith(QLatin1Char('.'))) {
                    step.result = BatchStep::Result::Hidden;
                    break;
                }
                const BatchFolder::Outcome out = folder.rename(file.name, nn.name);
                if (out.ok) {
                    step.result = BatchStep::Result::Renamed;
                    search.released(file.name);
                    break;
                }
                // Taken since the test: with a running number the numbering goes on past it.
                // Each refusal moves the search one name on, so it ends at the last number.
                if (out.taken && o.laufnummer && !out.stop) {
                    refused.insert(nn.name.toCaseFolded());
                    continue;
                }
                step.result = out.stop    ? BatchStep::Result::Stopped
                              : out.taken ? BatchStep::Result::Taken
                                          : BatchStep::Result::Failed;
                step.reason = out.reason;
                break;
            }
            result.steps.append(step);
            if (afterEach)
                afterEach(result.steps.last());
            if (step.result == BatchStep::Result::Stopped) {
                result.stopped = true;
                return result;
            }
        }
    }
    return result;
}

FolderNames::FolderNames(const QStringList& names) {
    m_count.reserve(names.size());
    for (const QString& name : names)
        ++m_count[name.toCaseFolded()];
}

bool FolderNames::contains(const QString& name) const {
    return m_count.value(name.toCaseFolded()) > 0;
}

int FolderNames::othersHolding(const QString& name, const QString& self) const {
    const QString key = name.toCaseFolded();
    return m_count.value(key) - (key == self.toCaseFolded() ? 1 : 0);
}

void FolderNames::renamed(const QString& from, const QString& to) {
    const QString fromKey = from.toCaseFolded();
    if (--m_count[fromKey] <= 0)
        m_count.remove(fromKey);
    ++m_count[to.toCaseFolded()];
}

void FolderNames::add(const QString& name) {
    ++m_count[name.toCaseFolded()];
}

PlannedFolder::PlannedFolder(const QStringList& allFiles,
                             QHash<QString, QVector<BatchFile>> listings,
                             const QStringList& otherEntries)
    : m_names(allFiles), m_listings(std::move(listings)),
      m_otherEntries(otherEntries.cbegin(), otherEntries.cend()) {}

QVector<BatchFile> PlannedFolder::list(const QString& type, bool capture) {
    // The copy was made with the capture times the plan asked for.
    (void)capture;
    return m_listings.value(type);
}

bool PlannedFolder::exists(const QString& name) {
    return m_names.contains(name);
}

BatchFolder::Outcome PlannedFolder::rename(const QString& from, const QString& to) {
    Outcome out;
    const FileResult check = checkFileName(to);
    if (!check.ok) {
        out.ok = false;
        out.reason = check.reason;
        return out;
    }
    // As the real rename: a name that differs only in letter case from the file's own is free.
    if (m_names.othersHolding(to, from) > 0 || m_otherEntries.contains(to)) {
        out.ok = false;
        out.taken = true;
        out.reason = QStringLiteral("Eine Datei mit diesem Namen ist bereits vorhanden.");
        return out;
    }
    m_names.renamed(from, to);
    return out;
}

bool capturedAtOtherTime(const QString& exifZeitstempel, const QString& zeitstempel) {
    const QDateTime a = fromZeitstempel(exifZeitstempel);
    const QDateTime b = fromZeitstempel(zeitstempel);
    if (!a.isValid() || !b.isValid())
        return false;
    return std::llabs(a.secsTo(b)) > 60;
}

} // namespace bb

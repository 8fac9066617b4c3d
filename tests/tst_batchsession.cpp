// SPDX-License-Identifier: GPL-3.0-or-later
// The batch session on its own: the folder and file lists, the dialog, no main window.
#include "core/batchjournal.h"
#include "platform/files/journalfile.h"
#include "support/fakeservices.h"
#include "support/files.h"
#include "ui/batch/batchfolders.h"
#include "ui/batch/batchsession.h"
#include "ui/batch/frmbatchrename.h"
#include "ui/batch/planlist.h"
#include "ui/viewerstate.h"

#include "widgets/borderedlabel.h"
#include "widgets/dirlistbox.h"
#include "widgets/filelistbox.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QCheckBox>
#include <QDateTime>
#include <QDeadlineTimer>
#include <QLabel>
#include <QMutex>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <QtTest>

#include <atomic>
#include <memory>

#include <fcntl.h>
#include <sys/stat.h>

namespace {

const QDateTime kMinute(QDate(2002, 8, 28), QTime(14, 30, 5));

// The session with the lists it reads and refreshes, and its dialog made on first touch.
// restart() makes the session again, as the program's next start would.
struct Session {
    QTemporaryDir dir;
    TestServices t;
    bb::Services services = t.make(dir.path());
    bb::ViewerState viewer;
    QWidget window; // the lists' and the dialog's parent
    bb::DirListBox* folder = new bb::DirListBox(&t.volumes, &window);
    bb::FileListBox* files = new bb::FileListBox(&window);
    QPointer<frmBatchrename> dialog;
    int dialogsMade = 0;
    std::unique_ptr<bb::BatchSession> session;

    Session() {
        folder->setPath(dir.path());
        files->setFolder(dir.path());
        make();
    }
    void make() {
        session = std::make_unique<bb::BatchSession>(services, viewer, folder, files, [this] {
            if (!dialog) {
                dialog = new frmBatchrename(
                    [this](const QString& name) { return session->newName(name); }, viewer,
                    &window);
                QObject::connect(dialog, &frmBatchrename::planRequested, session.get(),
                                 &bb::BatchSession::showPlan);
                ++dialogsMade;
            }
            return dialog.data();
        });
    }
    // The program ends (its journal lock with it) and starts again.
    void restart() {
        session.reset();
        make();
        session->resumeJournals();
    }
    QString path(const QString& name) const { return dir.filePath(name); }
    // Photos of one minute in the folder, listed.
    void addPhotos(const QStringList& names) {
        for (const QString& name : names)
            writeFileModified(path(name), kMinute);
        files->refresh();
    }
    // Runs with OK and cuts the run off, as a crash would, after `k` renames; true when it was.
    bool cutOffAfter(int k);
    QStringList listed() const {
        QStringList names;
        for (int i = 0; i < files->listCount(); ++i)
            names << files->item(i);
        return names;
    }
    // Runs the session and ends its dialog by `button`, after reading its preview; `options`
    // changes the dialog first.
    QString runWith(const char* button, const std::function<void(frmBatchrename*)>& options = {}) {
        QString preview;
        QTimer::singleShot(0, &window, [&] {
            QVERIFY(dialog && dialog->isVisible());
            if (options)
                options(dialog);
            preview = dialog->Vorher->text() + " → " + dialog->Nachher->text() + " (" +
                      dialog->geaendert->text() + ")";
            dialog->findChild<QPushButton*>(button)->click();
        });
        session->run();
        return preview;
    }
};

// The run journals in the state folder.
QStringList journals() {
    return bb::filesEndingIn(bb::stateFolder(), QStringLiteral(".journal"));
}

bb::journal::Contents journalContents() {
    const QStringList names = journals();
    if (names.size() != 1)
        return {};
    return bb::journal::parse(readFile(bb::stateFolder() + "/" + names[0]));
}

// Thrown from inside a rename, as the program's end in a crash: nothing after it runs.
struct CutOff {};

bool Session::cutOffAfter(int k) {
    int renames = 0;
    t.fileOps.beforeRename = [&](const QString&, const QString&) {
        if (renames++ == k)
            throw CutOff{};
    };
    bool cut = false;
    try {
        runWith("OKButton");
    } catch (const CutOff&) {
        cut = true;
    }
    t.fileOps.beforeRename = {};
    return cut;
}

// The capture times read through the session's seam, with the thread each was read on. The
// reads off the window's thread are held until release(), so a test can look at the window
// meanwhile; one on the window's thread is not held (it would hold up the window itself).
class CaptureReads {
public:
    bb::CaptureRead function() {
        return [this](const QString& path) {
            const bool onWindow = QThread::currentThread() == qApp->thread();
            {
                QMutexLocker lock(&m_mutex);
                m_reads.append({QFileInfo(path).fileName(), onWindow});
            }
            const QDeadlineTimer deadline(10000);
            while (!onWindow && m_held && !deadline.hasExpired())
                QThread::msleep(1);
            return bb::captureTimeOf(path);
        };
    }
    void release() { m_held = false; }
    void clear() {
        QMutexLocker lock(&m_mutex);
        m_reads.clear();
    }
    QStringList names(bool onWindow) {
        QMutexLocker lock(&m_mutex);
        QStringList names;
        for (const Read& r : std::as_const(m_reads))
            if (r.onWindow == onWindow)
                names << r.name;
        return names;
    }

private:
    struct Read {
        QString name;
        bool onWindow;
    };
    QMutex m_mutex;
    QVector<Read> m_reads;
    std::atomic_bool m_held{true};
};

QStringList photos(int count) {
    QStringList names;
    for (int i = 1; i <= count; ++i)
        names << QStringLiteral("IMG_%1.jpg").arg(i, 4, 10, QLatin1Char('0'));
    return names;
}

} // namespace

class TestBatchSession : public QObject {
    Q_OBJECT
private slots:
    void cleanup() {
        QVERIFY(QApplication::topLevelWidgets().isEmpty());
        QVERIFY(QDir(bb::stateFolder()).removeRecursively());
    }

    // The state folder is the test's own, never the user's.
    void stateFolderIsTheTests() {
        QVERIFY(!bb::stateFolder().startsWith(QDir::homePath() + "/.local"));
        QVERIFY(bb::stateFolder().endsWith("/state/bildbetrachter"));
    }

    // "OK": every photo renamed in listing order, the list refreshed, the dialog gone, and the
    // whole run undone by one Undo.
    void runAndUndo() {
        Session s;
        s.addPhotos({"IMG_0001.jpg", "IMG_0002.jpg", "IMG_0003.jpg"});
        QCOMPARE(s.runWith("OKButton"),
                 QStringLiteral("IMG_0001.jpg → 0828_1430.jpg (28.08.2002 14:30:05)"));
        const QStringList renamed{"0828_1430 1.jpg", "0828_1430 2.jpg", "0828_1430.jpg"};
        QCOMPARE(fileEntries(s.dir.path()), renamed);
        QCOMPARE(s.listed(), renamed);
        QVERIFY(!s.dialog);
        QCOMPARE(s.viewer.datumtext, QStringLiteral("0828"));
        QVERIFY(s.t.prompts.asked.isEmpty());
        QCOMPARE(s.session->undoRecord().size(), 3);
        QCOMPARE(s.session->undoRecord()[1].from, s.path("IMG_0002.jpg"));
        QCOMPARE(s.session->undoRecord()[1].to, s.path("0828_1430 1.jpg"));

        s.session->undo();
        QCOMPARE(s.t.prompts.asked.size(), 1);
        QCOMPARE(s.t.prompts.asked[0].prompt,
                 QStringLiteral("Wollen Sie die letzte Stapelumbenennung (3 Dateien) wirklich "
                                "rückgängig machen?"));
        const QStringList before{"IMG_0001.jpg", "IMG_0002.jpg", "IMG_0003.jpg"};
        QCOMPARE(fileEntries(s.dir.path()), before);
        QCOMPARE(s.listed(), before);
        QVERIFY(!s.session->canUndo());
    }

    // "Abbrechen" renames nothing, whatever the go-ahead held, and the settings are lost.
    void cancelRenamesNothing() {
        Session s;
        writeFileModified(s.path("a.jpg"), kMinute);
        s.viewer.paused = -1;
        s.runWith("CancelButton");
        QCOMPARE(fileEntries(s.dir.path()), QStringList({"a.jpg"}));
        QVERIFY(!s.dialog);
        QVERIFY(!s.session->canUndo());
        QCOMPARE(s.dialogsMade, 1);
    }

    // Without a photo or film nothing is shown but the reason.
    void nothingToRename() {
        Session s;
        writeFile(s.path("a.gif"));
        s.session->run();
        QCOMPARE(s.t.prompts.titles(), QStringList({"Automatische Umbenennung"}));
        QCOMPARE(s.t.prompts.asked[0].prompt,
                 QStringLiteral("Keine Dateien zum Umbenennen gefunden"));
        QCOMPARE(s.dialogsMade, 0);
    }

    // The journal after a run: the folder and each rename as bytes, in the run's order, and its
    // end mark; the undo record is what it holds.
    void journalAfterRun() {
        Session s;
        writeFileModified(s.path("IMG_0001.jpg"), kMinute);
        writeRawName(s.dir.path(), "\xE4rger.jpg", "latin-1");
        const timespec times[2] = {{kMinute.toSecsSinceEpoch(), 0},
                                   {kMinute.toSecsSinceEpoch(), 0}};
        QCOMPARE(::utimensat(AT_FDCWD, QFile::encodeName(s.dir.path()) + "/\xE4rger.jpg", times, 0),
                 0);
        s.files->refresh();
        s.runWith("OKButton");
        QCOMPARE(journals().size(), 1);
        const bb::journal::Contents c = journalContents();
        QVERIFY(!c.damaged);
        QCOMPARE(c.folder, QFile::encodeName(s.dir.path()));
        QCOMPARE(c.files, 2);
        QVERIFY(c.ended);
        QCOMPARE(c.renames.size(), 2);
        QCOMPARE(c.renames[0].from, QByteArray("IMG_0001.jpg"));
        QCOMPARE(c.renames[0].to, QByteArray("0828_1430.jpg"));
        QCOMPARE(c.renames[1].from, QByteArray("\xE4rger.jpg"));
        QCOMPARE(c.renames[1].to, QByteArray("0828_1430 1.jpg"));
        QCOMPARE(s.session->undoRecord().size(), 2);
        QCOMPARE(s.session->journal().path(), bb::stateFolder() + "/" + journals()[0]);

        // Undo of the whole run leaves no journal behind.
        s.session->undo();
        QVERIFY(QFileInfo::exists(s.path("IMG_0001.jpg")));
        const QByteArray raw = QFile::encodeName(s.dir.path()) + "/\xE4rger.jpg";
        QCOMPARE(::unlink(raw.constData()), 0);
        QCOMPARE(fileEntries(s.dir.path()), QStringList({"IMG_0001.jpg"}));
        QVERIFY(journals().isEmpty());
    }

    // A run cut off after k renames: the next start asks, and OK reverts exactly those k.
    void cutOffRunRevertedAtStart_data() {
        QTest::addColumn<int>("k");
        QTest::newRow("after the first") << 1;
        QTest::newRow("after four") << 4;
    }
    void cutOffRunRevertedAtStart() {
        QFETCH(int, k);
        Session s;
        const QStringList before = photos(6);
        s.addPhotos(before);
        QVERIFY(s.cutOffAfter(k));
        QCOMPARE(fileEntries(s.dir.path()).filter("0828_1430").size(), k);

        s.restart();
        QCOMPARE(s.t.prompts.asked.size(), 1);
        QCOMPARE(s.t.prompts.asked[0].prompt,
                 QStringLiteral("Die letzte Stapelumbenennung in %1 wurde unterbrochen (%2 von 6 "
                                "Dateien umbenannt). Wollen Sie sie rückgängig machen?")
                     .arg(s.dir.path())
                     .arg(k));
        QCOMPARE(s.t.prompts.asked[0].buttons, bb::PromptButtons::OkCancel);
        QCOMPARE(fileEntries(s.dir.path()), before);
        QVERIFY(journals().isEmpty());
        QVERIFY(!s.session->canUndo());
        // Nothing is asked again.
        s.restart();
        QCOMPARE(s.t.prompts.asked.size(), 1);
    }

    // "Abbrechen" keeps the cut-off run for Undo, across a further restart, without asking again.
    void cutOffRunKeptForUndo() {
        Session s;
        s.addPhotos(photos(3));
        QVERIFY(s.cutOffAfter(2));
        const QStringList cutOff = fileEntries(s.dir.path());
        QCOMPARE(cutOff, QStringList({"0828_1430 1.jpg", "0828_1430.jpg", "IMG_0003.jpg"}));

        s.t.prompts.answers = {bb::PromptAnswer::Cancel};
        s.restart();
        QCOMPARE(s.t.prompts.asked.size(), 1);
        QCOMPARE(fileEntries(s.dir.path()), cutOff);
        QCOMPARE(s.session->undoRecord().size(), 2);
        s.restart();
        QCOMPARE(s.t.prompts.asked.size(), 1);
        QCOMPARE(s.session->undoRecord().size(), 2);

        s.session->undo();
        QCOMPARE(s.t.prompts.asked.size(), 2);
        QCOMPARE(s.t.prompts.asked[1].prompt,
                 QStringLiteral("Wollen Sie die letzte Stapelumbenennung (2 Dateien) wirklich "
                                "rückgängig machen?"));
        QCOMPARE(fileEntries(s.dir.path()), photos(3));
        QVERIFY(journals().isEmpty());
    }

    // A finished run stays the undo record across restarts, until Undo reverts it; what fails
    // stays for another try, after a further restart too.
    void finishedRunUndoneAfterRestart() {
        Session s;
        s.addPhotos(photos(3));
        s.runWith("OKButton");
        s.restart();
        QVERIFY(s.t.prompts.asked.isEmpty());
        QCOMPARE(s.session->undoRecord().size(), 3);
        // Another program took one of the old names meanwhile.
        writeFile(s.path("IMG_0002.jpg"), "other");
        s.session->undo();
        QCOMPARE(s.t.prompts.titles(),
                 QStringList({"Wiederrufen bestätigen", "Wiederrufen nicht möglich"}));
        QCOMPARE(readFile(s.path("IMG_0002.jpg")), QByteArray("other"));
        QCOMPARE(s.session->undoRecord().size(), 1);
        s.restart();
        QCOMPARE(s.session->undoRecord().size(), 1);
        QCOMPARE(s.session->undoRecord()[0].to, s.path("0828_1430 1.jpg"));
        QVERIFY(QFile::remove(s.path("IMG_0002.jpg")));
        s.session->undo();
        QCOMPARE(fileEntries(s.dir.path()), photos(3));
        QVERIFY(journals().isEmpty());
    }

    // A later run takes Undo over only once it renamed a file; a single rename drops the journal.
    void laterRunTakesUndoOver() {
        Session s;
        writeFileModified(s.path("IMG_0001.jpg"), kMinute);
        s.files->refresh();
        s.runWith("OKButton");
        const QString first = journals().value(0);
        // A run the file system refuses renames nothing: the first run stays what Undo reverts.
        s.t.fileOps.refuseRename = true;
        s.runWith("OKButton");
        s.t.fileOps.refuseRename = false;
        QCOMPARE(s.t.prompts.titles(), QStringList({"Automatische Umbenennung"}));
        QCOMPARE(journals(), QStringList({first}));
        QCOMPARE(s.session->undoRecord().size(), 1);
        writeFileModified(s.path("IMG_0002.jpg"), kMinute);
        s.runWith("OKButton");
        QCOMPARE(journals().size(), 1);
        QVERIFY(journals()[0] != first);
        // Both photos renamed again: 0828_1430.jpg collides with itself.
        QCOMPARE(s.session->undoRecord().size(), 2);
        QCOMPARE(s.session->undoRecord()[1].from, s.path("IMG_0002.jpg"));
        s.session->forgetUndo();
        QVERIFY(journals().isEmpty());
        QVERIFY(!s.session->canUndo());
    }

    // A damaged journal and one of a folder that is gone: each reported once, set aside, and
    // nothing renamed.
    void damagedAndVanishedJournals() {
        Session s;
        writeFile(s.path("0828_1430.jpg"), "photo");
        QVERIFY(bb::makeStateFolder().ok);
        const QString state = bb::stateFolder();
        QByteArray broken = bb::journal::start(0, 1, QFile::encodeName(s.dir.path())) +
                            bb::journal::rename("IMG_0001.jpg", "0828_1430.jpg") +
                            bb::journal::end();
        broken[broken.indexOf("IMG")] = 'J';
        writeFile(state + "/stapel-20020828-143005000-1.journal", broken);
        writeFile(state + "/stapel-20020828-143006000-1.journal",
                  bb::journal::start(0, 1, "/gibt/es/nicht") +
                      bb::journal::rename("IMG_0001.jpg", "0828_1430.jpg"));
        s.restart();
        QCOMPARE(s.t.prompts.titles(),
                 QStringList({"Automatische Umbenennung", "Automatische Umbenennung"}));
        QCOMPARE(s.t.prompts.asked[0].prompt,
                 QStringLiteral("Die Aufzeichnung der Stapelumbenennung in /gibt/es/nicht wird "
                                "nicht verwendet: Der Ordner ist nicht mehr vorhanden.") +
                     QChar::LineSeparator + "Sie wurde beiseitegelegt: " + state +
                     "/stapel-20020828-143006000-1.beiseite");
        QCOMPARE(s.t.prompts.asked[1].prompt,
                 QStringLiteral("Die Aufzeichnung einer Stapelumbenennung ist beschädigt und wird "
                                "nicht verwendet: ") +
                     state + "/stapel-20020828-143005000-1.journal" + QChar::LineSeparator +
                     "Sie wurde beiseitegelegt: " + state +
                     "/stapel-20020828-143005000-1.beiseite");
        QVERIFY(!s.session->canUndo());
        QCOMPARE(fileEntries(s.dir.path()), QStringList({"0828_1430.jpg"}));
        QCOMPARE(bb::filesEndingIn(state, ".beiseite").size(), 2);
        QCOMPARE(readFile(state + "/stapel-20020828-143005000-1.beiseite"), broken);
        s.restart();
        QCOMPARE(s.t.prompts.asked.size(), 2);
    }

    // Another running copy of the program holds its run's journal: the start leaves it alone.
    void journalOfARunningProgramIsLeftAlone() {
        Session s;
        s.addPhotos(photos(2));
        QVERIFY(s.cutOffAfter(1));
        bb::JournalFile other;
        bool busy = false;
        QVERIFY(other.open(bb::stateFolder() + "/" + journals().value(0), &busy).ok);
        s.restart();
        QVERIFY(s.t.prompts.asked.isEmpty());
        QVERIFY(!s.session->canUndo());
        QCOMPARE(journals().size(), 1);
    }

    // A rival takes the next 2,000 names while numbering is on: no file skipped, none replaced.
    void rivalTakingTwoThousandNames() {
        Session s;
        s.addPhotos(photos(3));
        int made = 0;
        s.t.fileOps.beforeRename = [&](const QString&, const QString& to) {
            if (made < 2000 && !QFileInfo::exists(to)) {
                writeFile(to, "rival");
                ++made;
            }
        };
        s.runWith("OKButton");
        QCOMPARE(made, 2000);
        QVERIFY(s.t.prompts.asked.isEmpty());
        const QStringList all = fileEntries(s.dir.path());
        QCOMPARE(all.size(), 2003);
        QCOMPARE(all.filter("IMG_").size(), 0);
        QStringList ours;
        for (const QString& name : all) {
            const QByteArray content = readFile(s.path(name));
            if (content != "rival")
                ours << QString::fromUtf8(content) + " → " + name;
        }
        QCOMPARE(ours, QStringList({"IMG_0001.jpg → 0828_1430 2000.jpg",
                                    "IMG_0002.jpg → 0828_1430 2001.jpg",
                                    "IMG_0003.jpg → 0828_1430 2002.jpg"}));
        QCOMPARE(s.session->undoRecord().size(), 3);
    }

    // A real crash: the run in a process of its own, killed with SIGKILL in its middle. The next
    // start asks with the count on the disk and reverts every rename.
    void killedRunRevertedAtStart() {
        Session s;
        const QStringList before = photos(3000);
        for (const QString& name : before)
            writeFileModified(s.path(name), kMinute);
        QProcess child;
        child.start(QStringLiteral(BB_BATCHRUN_CHILD), {s.dir.path()});
        QVERIFY(child.waitForStarted());
        QDir folder(s.dir.path());
        QTRY_VERIFY_WITH_TIMEOUT(folder.entryList({"0828_1430*"}, QDir::Files).size() >= 200,
                                 20000);
        child.kill(); // SIGKILL
        QVERIFY(child.waitForFinished());
        QCOMPARE(child.exitStatus(), QProcess::CrashExit);
        const int renamed = int(folder.entryList({"0828_1430*"}, QDir::Files).size());
        QVERIFY2(renamed < 3000, "the run was to be killed in its middle");
        QCOMPARE(journals().size(), 1);
        QVERIFY(!journalContents().ended);

        s.restart();
        QCOMPARE(s.t.prompts.asked.size(), 1);
        QCOMPARE(s.t.prompts.asked[0].prompt,
                 QStringLiteral("Die letzte Stapelumbenennung in %1 wurde unterbrochen (%2 von "
                                "3000 Dateien umbenannt). Wollen Sie sie rückgängig machen?")
                     .arg(s.dir.path())
                     .arg(renamed));
        QCOMPARE(fileEntries(s.dir.path()), before);
        QVERIFY(journals().isEmpty());
    }

    // "Aufnahmedatum (EXIF)": camera photos named by their capture time, a made file without
    // EXIF by its modification time; the plan says so for each and equals the run.
    void namesFromCaptureDate() {
        const QString corpus = QStringLiteral(BB_PHOTO_CORPUS);
        if (corpus.isEmpty() || !QFileInfo::exists(corpus + "/jpeg_nikon_d90_orient1.jpg"))
            QSKIP("the photo corpus is not here");
        Session s;
        writeFileModified(s.path("DSC_0003.JPG"), kMinute,
                          readFile(corpus + "/jpeg_nikon_d90_orient1.jpg"));
        writeFileModified(s.path("IMG_4204.JPG"), kMinute,
                          readFile(corpus + "/jpeg_canon_s70_orient8.jpg"));
        writeFileModified(s.path("_MG_9381.JPG"), kMinute,
                          readFile(corpus + "/jpeg_canon_rebelxt_orient8.jpg"));
        writeFileModified(s.path("made.jpg"), kMinute, "no EXIF here");
        s.files->refresh();

        QStringList planned;
        QStringList marks;
        QString preview;
        QString summary;
        s.runWith("OKButton", [&](frmBatchrename* d) {
            QVERIFY(!d->ExifDatum->isChecked());
            d->ExifDatum->click();
            preview = d->Nachher->text() + " (" + d->geaendert->text() + ")";
            d->AlleAnzeigen->click();
            auto* list = d->findChild<PlanList*>();
            QVERIFY(list);
            QTRY_VERIFY(list->exifChecked());
            QAbstractItemModel* m = list->view()->model();
            for (int row = 0; row < m->rowCount(); ++row) {
                planned << m->index(row, PlanList::OldName).data().toString() + " → " +
                               m->index(row, PlanList::NewName).data().toString();
                marks << m->index(row, PlanList::Capture).data().toString();
            }
            summary = list->findChild<QLabel*>("Zusammenfassung")->text();
            list->close();
        });
        QCOMPARE(preview, QStringLiteral("0305_0941.jpg (05.03.2020 09:41:29)"));
        const QStringList expected{"_MG_9381.JPG → 0305_0941.jpg", "DSC_0003.JPG → 0625_1032.jpg",
                                   "IMG_4204.JPG → 0202_0858.jpg", "made.jpg → 0828_1430.jpg"};
        QCOMPARE(planned, expected);
        QCOMPARE(marks, QStringList({"Aufnahme laut EXIF: 05.03.2020 09:41:29; der Name nimmt "
                                     "das Aufnahmedatum",
                                     "Aufnahme laut EXIF: 25.06.2021 10:32:57; der Name nimmt "
                                     "das Aufnahmedatum",
                                     "Aufnahme laut EXIF: 02.02.2022 08:58:21; der Name nimmt "
                                     "das Aufnahmedatum",
                                     "kein Aufnahmedatum: Änderungsdatum"}));
        QVERIFY2(summary.endsWith("Bei 3 Fotos weicht das Aufnahmedatum laut EXIF vom "
                                  "Änderungsdatum ab. Eine Datei hat kein Aufnahmedatum und wird "
                                  "nach dem Änderungsdatum benannt."),
                 qPrintable(summary));
        // The run does what the plan showed.
        QStringList done;
        for (const bb::BatchSession::Renamed& r : s.session->undoRecord())
            done << QFileInfo(r.from).fileName() + " → " + QFileInfo(r.to).fileName();
        QCOMPARE(done, expected);
        QCOMPARE(fileEntries(s.dir.path()),
                 QStringList({"0202_0858.jpg", "0305_0941.jpg", "0625_1032.jpg", "0828_1430.jpg"}));
    }

    // No rename without its record: a state folder that cannot be made stops the run before its
    // first rename, and the report says why.
    void runStopsWithoutAJournal() {
        Session s;
        s.addPhotos(photos(2));
        const QByteArray saved = qgetenv("XDG_STATE_HOME");
        writeFile(s.path("state-is-a-file"));
        qputenv("XDG_STATE_HOME", QFile::encodeName(s.path("state-is-a-file")));
        s.runWith("OKButton");
        const QString stateFolder = bb::stateFolder();
        qputenv("XDG_STATE_HOME", saved);
        QCOMPARE(fileEntries(s.dir.path()),
                 QStringList({"IMG_0001.jpg", "IMG_0002.jpg", "state-is-a-file"}));
        QCOMPARE(s.t.prompts.asked.size(), 1);
        QCOMPARE(s.t.prompts.asked[0].prompt,
                 QStringLiteral("0 von 2 Dateien wurden umbenannt. Nicht umbenannt:") +
                     QChar::LineSeparator +
                     "IMG_0001.jpg → 0828_1430.jpg: nicht umbenannt, die Umbenennung wurde "
                     "angehalten: Die Aufzeichnung für Undo in " +
                     stateFolder +
                     " kann nicht geschrieben werden. Der Ordner wurde nicht gefunden.");
        QVERIFY(!s.session->canUndo());
    }

    // With "Aufnahmedatum (EXIF)" the plan needs every photo's capture time first: the photos
    // are read beside the window's thread, the list is up and waiting meanwhile, and the plan
    // once read is what the run does.
    void planByCaptureReadsBesideTheWindow() {
        Session s;
        const QStringList heads{"head-2004.jpg", "lens-info.jpg", "year-2216.jpg",
                                "no-capture-date.jpg"};
        for (int i = 0; i < heads.size(); ++i)
            writeFileModified(s.path(QStringLiteral("IMG_000%1.JPG").arg(i + 1)), kMinute,
                              readFile(BB_TESTDATA "/exif/" + heads[i]));
        // A film has no capture time to read; it is named by its modification time.
        writeFileModified(s.path("MVI_0005.MOV"), kMinute, "film");
        s.files->refresh();
        CaptureReads reads;
        s.session->setCaptureRead(reads.function());

        QStringList planned;
        QStringList marks;
        QString waiting;
        s.runWith("OKButton", [&](frmBatchrename* d) {
            d->ExifDatum->click();
            d->Typ_mov->click();
            reads.clear(); // the preview's sample
            d->AlleAnzeigen->click();
            auto* list = d->findChild<PlanList*>();
            QVERIFY(list && list->isVisible());
            waiting = list->findChild<QLabel*>("Zusammenfassung")->text();
            QCOMPARE(list->view()->model()->rowCount(), 0);
            QVERIFY(!list->exifChecked());
            reads.release();
            QTRY_VERIFY(list->exifChecked());
            QAbstractItemModel* m = list->view()->model();
            for (int row = 0; row < m->rowCount(); ++row) {
                planned << m->index(row, PlanList::OldName).data().toString() + " → " +
                               m->index(row, PlanList::NewName).data().toString();
                marks << m->index(row, PlanList::Capture).data().toString();
            }
            list->close();
        });
        QCOMPARE(waiting, QStringLiteral("Die Aufnahmedaten der Fotos werden gelesen … (0 von 4)"));
        const QStringList expected{"IMG_0001.JPG → 0111_2245.jpg", "IMG_0002.JPG → 0901_1503.jpg",
                                   "IMG_0003.JPG → 1115_1146.jpg", "IMG_0004.JPG → 0828_1430.jpg",
                                   "MVI_0005.MOV → 0828_1430.mov"};
        QCOMPARE(planned, expected);
        QCOMPARE(marks, QStringList({"Aufnahme laut EXIF: 11.01.2004 22:45:15; der Name nimmt "
                                     "das Aufnahmedatum",
                                     "Aufnahme laut EXIF: 01.09.2014 15:03:47; der Name nimmt "
                                     "das Aufnahmedatum",
                                     "Aufnahme laut EXIF: 15.11.2216 11:46:51; der Name nimmt "
                                     "das Aufnahmedatum",
                                     "kein Aufnahmedatum: Änderungsdatum",
                                     "kein Aufnahmedatum: Änderungsdatum"}));
        // Each photo read once for the plan, none of them on the window's thread.
        QCOMPARE(reads.names(false),
                 QStringList({"IMG_0001.JPG", "IMG_0002.JPG", "IMG_0003.JPG", "IMG_0004.JPG"}));
        QCOMPARE(reads.names(true), QStringList());
        QStringList done;
        for (const bb::BatchSession::Renamed& r : s.session->undoRecord())
            done << QFileInfo(r.from).fileName() + " → " + QFileInfo(r.to).fileName();
        QCOMPARE(done, expected);
    }

    // The list closed while it waits for the photos: the reading stops, no plan comes, and the
    // dialog goes on.
    void planClosedWhileReading() {
        Session s;
        for (const QString& name : photos(3))
            writeFileModified(s.path(name), kMinute, readFile(BB_TESTDATA "/exif/lens-info.jpg"));
        s.files->refresh();
        CaptureReads reads;
        s.session->setCaptureRead(reads.function());
        s.runWith("CancelButton", [&](frmBatchrename* d) {
            d->ExifDatum->click();
            reads.clear(); // the preview's sample
            d->AlleAnzeigen->click();
            QPointer<PlanList> list = d->findChild<PlanList*>();
            QVERIFY(list);
            list->close();
            reads.release();
            QTRY_VERIFY(!list);
            QVERIFY(d->isVisible());
        });
        QCOMPARE(fileEntries(s.dir.path()), photos(3));
        QCOMPARE(reads.names(true), QStringList());
    }
};

int main(int argc, char* argv[]) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    TestBatchSession tc;
    return QTest::qExec(&tc, argc, argv);
}
#include "tst_batchsession.moc"

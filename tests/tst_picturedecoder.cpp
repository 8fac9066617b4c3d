// SPDX-License-Identifier: GPL-3.0-or-later
#include "imaging/picturedecoder.h"
#include "imaging/pictureloader.h"
#include "support/files.h"
#include "support/pictures.h"

#include <QFile>
#include <QImage>
#include <QMutex>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QWaitCondition>
#include <QtTest>

#include <memory>

namespace {

// A decode that records what it was asked and holds every call until the test opens the gate.
struct Gate {
    QMutex mutex;
    QWaitCondition opened;
    bool open = false;
    QStringList calls;
    QStringList stopped; // told to stop by the time the gate opened

    void release() {
        QMutexLocker lock(&mutex);
        open = true;
        opened.wakeAll();
    }
    int started() {
        QMutexLocker lock(&mutex);
        return int(calls.size());
    }
    QStringList asked() {
        QMutexLocker lock(&mutex);
        return calls;
    }
    QStringList toldToStop() {
        QMutexLocker lock(&mutex);
        return stopped;
    }
};

QRgb colourOf(const QString& path) {
    return QRgb(qHash(path)) | 0xff000000u;
}

bb::DecodeFunction gated(const std::shared_ptr<Gate>& gate) {
    return [gate](const QString& path, QSize target, const std::atomic<bool>& stop) {
        {
            QMutexLocker lock(&gate->mutex);
            gate->calls.append(QFileInfo(path).fileName());
            while (!gate->open)
                gate->opened.wait(&gate->mutex);
            if (stop)
                gate->stopped.append(QFileInfo(path).fileName());
        }
        QImage img(target.isValid() ? target : QSize(8, 6), QImage::Format_RGB32);
        img.fill(colourOf(path));
        return img;
    };
}

} // namespace

class TestPictureDecoder : public QObject {
    Q_OBJECT

    QTemporaryDir dir;
    QString file(const char* name) { return dir.filePath(QLatin1String(name)); }

private slots:
    void initTestCase() {
        for (const char* n : {"a.bmp", "b.bmp", "c.bmp", "d.bmp"})
            writePicture(file(n), QSize(40, 30), Qt::red);
    }

    // Four requests in a row while the decodes hang: only the last is answered, and the one that
    // had not begun when it was overtaken is never decoded; those running are told to stop.
    void onlyTheNewestRequestIsAnswered() {
        auto gate = std::make_shared<Gate>();
        bb::PictureDecoder decoder;
        decoder.setDecodeFunction(gated(gate));
        const auto opener = qScopeGuard([&] { gate->release(); }); // before the decoder goes
        QSignalSpy ready(&decoder, &bb::PictureDecoder::ready);

        decoder.request(file("a.bmp"), QSize(10, 10));
        QTRY_COMPARE(gate->started(), 1);
        decoder.request(file("b.bmp"), QSize(10, 10));
        QTRY_COMPARE(gate->started(), 2); // both workers busy
        decoder.request(file("c.bmp"), QSize(10, 10));
        const quint64 last = decoder.request(file("d.bmp"), QSize(10, 10));
        gate->release();

        QTRY_COMPARE(ready.size(), 1);
        QTRY_COMPARE(decoder.decodesInFlight(), 0);
        QCOMPARE(ready.first().at(0).toULongLong(), last);
        QCOMPARE(ready.first().at(1).value<QImage>().pixel(0, 0), colourOf(file("d.bmp")));
        QStringList stopped = gate->toldToStop();
        stopped.sort();
        QCOMPARE(gate->asked(), QStringList({"a.bmp", "b.bmp", "d.bmp"}));
        QCOMPARE(stopped, QStringList({"a.bmp", "b.bmp"}));
        QVERIFY(!decoder.requestPending());
    }

    // A request for a picture being prefetched waits for that decode instead of starting another.
    void requestJoinsTheRunningPrefetch() {
        auto gate = std::make_shared<Gate>();
        bb::PictureDecoder decoder;
        decoder.setDecodeFunction(gated(gate));
        const auto opener = qScopeGuard([&] { gate->release(); }); // before the decoder goes
        QSignalSpy ready(&decoder, &bb::PictureDecoder::ready);
        decoder.prefetch(file("a.bmp"), QSize(10, 10));
        QTRY_COMPARE(gate->started(), 1);
        const quint64 ticket = decoder.request(file("a.bmp"), QSize(10, 10));
        gate->release();
        QTRY_COMPARE(ready.size(), 1);
        QCOMPARE(ready.first().at(0).toULongLong(), ticket);
        QCOMPARE(gate->asked(), QStringList({"a.bmp"}));
        QVERIFY(gate->toldToStop().isEmpty());
        QCOMPARE(decoder.cached(file("a.bmp"), QSize(10, 10)).size(), QSize(10, 10));
    }

    void cacheServesOnlyTheFileAsItStands() {
        const QString path = file("changing.bmp");
        writePicture(path, QSize(40, 30), Qt::red);
        bb::PictureDecoder decoder;
        decoder.prefetch(path, QSize(20, 15));
        QTRY_COMPARE(decoder.decodesInFlight(), 0);
        QCOMPARE(decoder.cached(path, QSize(20, 15)).pixelColor(5, 5), QColor(Qt::red));
        // A smaller size comes from the kept decode; a larger one or the own size does not.
        QCOMPARE(decoder.cached(path, QSize(12, 9)).size(), QSize(12, 9));
        QVERIFY(decoder.cached(path, QSize(30, 20)).isNull());
        QVERIFY(decoder.cached(path, QSize()).isNull());

        // Rewritten with other pixels and another length: the old decode must not show.
        writePicture(path, QSize(44, 30), Qt::blue);
        QVERIFY(decoder.cached(path, QSize(20, 15)).isNull());
        QVERIFY(decoder.cached(path, QSize(12, 9)).isNull());
        QCOMPARE(decoder.cachedPictures(), 0);
        QFile::remove(path);
        QVERIFY(decoder.cached(path, QSize(20, 15)).isNull());
    }

    void cacheKeepsTheNewestWithinItsLimits() {
        bb::PictureDecoder decoder;
        decoder.setCacheLimits(3, 1 << 30);
        for (const char* n : {"a.bmp", "b.bmp", "c.bmp", "d.bmp"}) {
            decoder.prefetch(file(n), QSize(16, 12));
            QTRY_COMPARE(decoder.decodesInFlight(), 0);
        }
        QCOMPARE(decoder.cachedPictures(), 3);
        QVERIFY(decoder.cached(file("a.bmp"), QSize(16, 12)).isNull());
        QVERIFY(!decoder.cached(file("d.bmp"), QSize(16, 12)).isNull());
        QCOMPARE(decoder.cacheBytes(), 3 * 16 * 12 * 4);

        // A byte limit below one picture still keeps the newest, which is on screen.
        decoder.setCacheLimits(3, 1);
        decoder.prefetch(file("a.bmp"), QSize(16, 12));
        QTRY_COMPARE(decoder.decodesInFlight(), 0);
        QCOMPARE(decoder.cachedPictures(), 1);
        QVERIFY(!decoder.cached(file("a.bmp"), QSize(16, 12)).isNull());
    }

    // A kept picture asked for again ahead of need (the next entry while keys are held) counts
    // as wanted now: the decode that comes in next pushes out an older one, not it.
    void prefetchOfAKeptPictureKeepsIt() {
        bb::PictureDecoder decoder;
        decoder.setCacheLimits(3, 1 << 30);
        for (const char* n : {"a.bmp", "b.bmp", "c.bmp"}) {
            decoder.prefetch(file(n), QSize(16, 12));
            QTRY_COMPARE(decoder.decodesInFlight(), 0);
        }
        decoder.prefetch(file("a.bmp"), QSize(16, 12)); // kept: no decode, but wanted again
        QCOMPARE(decoder.decodesInFlight(), 0);
        decoder.prefetch(file("d.bmp"), QSize(16, 12));
        QTRY_COMPARE(decoder.decodesInFlight(), 0);
        QCOMPARE(decoder.cachedPictures(), 3);
        QVERIFY(decoder.cached(file("b.bmp"), QSize(16, 12)).isNull());
        QVERIFY(!decoder.cached(file("a.bmp"), QSize(16, 12)).isNull());
    }

    // The loader behind the decoder gives up once told to stop, and decodes as usual otherwise.
    void loaderStopsWhenTold() {
        std::atomic<bool> stop{false};
        const QImage whole = bb::loadPicture(file("a.bmp"), QSize(20, 15), stop);
        QCOMPARE(whole.size(), QSize(20, 15));
        QCOMPARE(whole.pixelColor(3, 3), QColor(Qt::red));
        stop = true;
        QVERIFY(bb::loadPicture(file("a.bmp"), QSize(20, 15), stop).isNull());
    }

    void undecodableFileIsAnsweredWithNothing() {
        const QString path = file("kaputt.jpg");
        writeFile(path, "no picture at all");
        bb::PictureDecoder decoder;
        QSignalSpy ready(&decoder, &bb::PictureDecoder::ready);
        decoder.request(path, QSize(10, 10));
        QTRY_COMPARE(ready.size(), 1);
        QVERIFY(ready.first().at(1).value<QImage>().isNull());
        QCOMPARE(decoder.cachedPictures(), 0);
    }
};

QTEST_GUILESS_MAIN(TestPictureDecoder)
#include "tst_picturedecoder.moc"

#include "support/pictures.h"
#include "ui/slideshow/slideprefetch.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

class TestSlidePrefetch : public QObject {
    Q_OBJECT

private slots:
    // The file is gone by the time the picture is wanted: only a picture decoded beforehand,
    // at the asked size, can be there.
    void takesThePictureDecodedBeforehand() {
        QTemporaryDir dir;
        const QString path = dir.filePath("a.jpg");
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(encodedImage(1600, 1200, "JPG"));
        f.close();

        SlidePrefetch prefetch;
        prefetch.start(path, QSize(1024, 768));
        QTRY_VERIFY(prefetch.ready());
        QVERIFY(QFile::remove(path));
        const QImage shown = prefetch.take(path, QSize(1024, 768));
        QCOMPARE(shown.size(), QSize(1024, 768));
        QVERIFY(prefetch.ready());
        // Taken once: a second wish decodes afresh, and the file is gone.
        QVERIFY(prefetch.take(path, QSize(1024, 768)).isNull());
    }

    void anotherSizeOrFileIsDecodedNow() {
        QTemporaryDir dir;
        const QString a = dir.filePath("a.jpg");
        const QString b = dir.filePath("b.jpg");
        for (const QString& path : {a, b}) {
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(encodedImage(800, 600, "JPG"));
        }
        SlidePrefetch prefetch;
        prefetch.start(a, QSize(400, 300));
        QCOMPARE(prefetch.take(a, QSize(200, 150)).size(), QSize(200, 150));
        prefetch.start(a, QSize(400, 300));
        QCOMPARE(prefetch.take(b, QSize()).size(), QSize(800, 600));
        prefetch.start(a, QSize(400, 300));
        prefetch.clear();
        QVERIFY(prefetch.ready());
    }
};

QTEST_GUILESS_MAIN(TestSlidePrefetch)
#include "tst_slideprefetch.moc"

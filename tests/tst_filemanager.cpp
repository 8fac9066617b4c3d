// SPDX-License-Identifier: GPL-3.0-or-later
// "Im Dateimanager zeigen": the desktop's file manager over the session bus, else the folder
// opened with the desktop's default.
#include "support/sessionbus.h"
#include "ui/mainwindow/filemanager.h"

#include "platform/files/namebytes.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDesktopServices>
#include <QGuiApplication>
#include <QUrl>
#include <QtTest>

// Stands in for the desktop's file manager and records what it was asked.
class FakeFileManager : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.FileManager1")
public:
    QStringList calls;

public slots:
    void ShowItems(const QStringList& uris, const QString& startupId) {
        calls << QStringLiteral("ShowItems %1 [%2]").arg(uris.join(' '), startupId);
    }
    void ShowFolders(const QStringList& uris, const QString& startupId) {
        calls << QStringLiteral("ShowFolders %1 [%2]").arg(uris.join(' '), startupId);
    }
};

// Takes what the desktop's default would open.
class OpenedUrls : public QObject {
    Q_OBJECT
public:
    QStringList urls;
public slots:
    void open(const QUrl& url) { urls << QString::fromLatin1(url.toEncoded()); }
};

class TestFileManager : public QObject {
    Q_OBJECT

    TestSessionBus m_bus;
    OpenedUrls m_opened;

private slots:
    void initTestCase() {
        m_bus.start();
        // Nothing is handed to a real program.
        QDesktopServices::setUrlHandler(QStringLiteral("file"), &m_opened, "open");
    }
    void cleanupTestCase() { QDesktopServices::unsetUrlHandler(QStringLiteral("file")); }
    void init() { m_opened.urls.clear(); }

    void fileUrls_data() {
        QTest::addColumn<QByteArray>("path");
        QTest::addColumn<QByteArray>("expected");
        QTest::newRow("plain") << QByteArray("/home/ute/Bilder/IMG_0042.JPG")
                               << QByteArray("file:///home/ute/Bilder/IMG_0042.JPG");
        QTest::newRow("blank and umlaut") << QByteArray("/home/ute/Münster Dom.jpg")
                                          << QByteArray("file:///home/ute/M%C3%BCnster%20Dom.jpg");
        QTest::newRow("no valid UTF-8") << QByteArray("/media/karte/caf\xe9.jpg")
                                        << QByteArray("file:///media/karte/caf%E9.jpg");
        QTest::newRow("signs an URL would read")
            << QByteArray("/tmp/a#b?c%d.jpg") << QByteArray("file:///tmp/a%23b%3Fc%25d.jpg");
        QTest::newRow("root") << QByteArray("/") << QByteArray("file:///");
    }
    void fileUrls() {
        QFETCH(QByteArray, path);
        QFETCH(QByteArray, expected);
        QCOMPARE(bb::fileUrl(bb::nameFromBytes(path)), expected);
    }

    // The file manager on the bus is asked; nothing is opened besides.
    void fileManagerShowsTheFile() {
        QDBusConnection service = QDBusConnection::connectToBus(m_bus.address(), "fm1");
        FakeFileManager fm;
        QVERIFY(service.registerObject("/org/freedesktop/FileManager1", &fm,
                                       QDBusConnection::ExportAllSlots));
        QVERIFY(service.registerService("org.freedesktop.FileManager1"));

        bb::showInFileManager(bb::nameFromBytes("/home/ute/Bilder/Münster \xe9.jpg"),
                              QStringLiteral("/home/ute/Bilder"));
        QTRY_COMPARE(fm.calls, QStringList{"ShowItems "
                                           "file:///home/ute/Bilder/M%C3%BCnster%20%E9.jpg []"});
        bb::showInFileManager(QString(), QStringLiteral("/home/ute/Bilder"));
        QTRY_COMPARE(fm.calls.size(), 2);
        QCOMPARE(fm.calls[1], QStringLiteral("ShowFolders file:///home/ute/Bilder []"));
        // A call after them is answered after them: their answers are in, and opened nothing.
        QDBusConnection::sessionBus().call(
            QDBusMessage::createMethodCall("org.freedesktop.FileManager1",
                                           "/org/freedesktop/FileManager1",
                                           "org.freedesktop.DBus.Peer", "Ping"),
            QDBus::BlockWithGui);
        QCoreApplication::processEvents();
        QCOMPARE(m_opened.urls, QStringList());

        service.unregisterService("org.freedesktop.FileManager1");
        QDBusConnection::disconnectFromBus("fm1");
    }

    // No file manager on the bus: the folder opens with the desktop's default.
    void withoutFileManagerTheFolderOpens() {
        bb::showInFileManager(QStringLiteral("/home/ute/Bilder/IMG_0042.JPG"),
                              QStringLiteral("/home/ute/Bilder"));
        QTRY_COMPARE(m_opened.urls, QStringList{"file:///home/ute/Bilder"});
    }
};

QTEST_MAIN(TestFileManager)
#include "tst_filemanager.moc"

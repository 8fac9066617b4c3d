// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/sessionbus.h"
#include "ui/slideshow/screensaver.h"

#include <QDBusConnection>
#include <QDBusContext>
#include <QDBusMessage>
#include <QtTest>

// Stands in for the desktop's screen saver and records what it was asked.
class FakeScreenSaver : public QObject, protected QDBusContext {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.ScreenSaver")
public:
    QStringList calls;
    quint32 nextCookie = 41;

public slots:
    quint32 Inhibit(const QString& application, const QString& reason) {
        calls << QStringLiteral("Inhibit %1 %2").arg(application, reason);
        return ++nextCookie;
    }
    void UnInhibit(quint32 cookie) { calls << QStringLiteral("UnInhibit %1").arg(cookie); }
};

class TestScreenSaver : public QObject {
    Q_OBJECT

    TestSessionBus m_bus;

private slots:
    void initTestCase() { m_bus.start(); }
    void noScreenSaverOnTheBusIsQuiet() {
        bb::ScreenSaverInhibitor inhibitor;
        inhibitor.inhibit(QStringLiteral("Diaschau"));
        QVERIFY(inhibitor.isHeld());
        inhibitor.release();
        QVERIFY(!inhibitor.isActive());
        QVERIFY(!inhibitor.isHeld());
    }

    void inhibitsAndReleasesWithTheCookie() {
        QDBusConnection service = QDBusConnection::connectToBus(m_bus.address(), "saver1");
        FakeScreenSaver saver;
        QVERIFY(service.registerObject("/org/freedesktop/ScreenSaver", &saver,
                                       QDBusConnection::ExportAllSlots));
        QVERIFY(service.registerService("org.freedesktop.ScreenSaver"));

        {
            bb::ScreenSaverInhibitor inhibitor;
            inhibitor.inhibit(QStringLiteral("Diaschau"));
            inhibitor.inhibit(QStringLiteral("Diaschau")); // held once, asked once
            QTRY_COMPARE(saver.calls.size(), 1);
            QCOMPARE(saver.calls[0], QStringLiteral("Inhibit ") +
                                         QCoreApplication::applicationName() +
                                         QStringLiteral(" Diaschau"));
            QTRY_VERIFY(inhibitor.isActive());
            inhibitor.release();
            QTRY_COMPARE(saver.calls.size(), 2);
            QCOMPARE(saver.calls[1], QStringLiteral("UnInhibit 42"));

            // Released before the answer came: the late cookie is given back all the same.
            inhibitor.inhibit(QStringLiteral("Diaschau"));
            inhibitor.release();
            QTRY_COMPARE(saver.calls.size(), 4);
            QCOMPARE(saver.calls[3], QStringLiteral("UnInhibit 43"));

            inhibitor.inhibit(QStringLiteral("Diaschau"));
            QTRY_COMPARE(saver.calls.size(), 5);
        }
        // The destructor releases what is held.
        QTRY_COMPARE(saver.calls.size(), 6);
        QCOMPARE(saver.calls[5], QStringLiteral("UnInhibit 44"));
        service.unregisterService("org.freedesktop.ScreenSaver");
        QDBusConnection::disconnectFromBus("saver1");
    }
};

QTEST_GUILESS_MAIN(TestScreenSaver)
#include "tst_screensaver.moc"

// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/slideshow/screensaver.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>

namespace bb {

namespace {

const QString kService = QStringLiteral("org.freedesktop.ScreenSaver");
const QString kPath = QStringLiteral("/org/freedesktop/ScreenSaver");
const QString kInterface = QStringLiteral("org.freedesktop.ScreenSaver");

QDBusMessage screenSaverCall(const QString& method) {
    QDBusMessage call = QDBusMessage::createMethodCall(kService, kPath, kInterface, method);
    // Only a screen saver that already runs is asked; none is started for us.
    call.setAutoStartService(false);
    return call;
}

void uninhibit(quint32 cookie) {
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        return;
    QDBusMessage call = screenSaverCall(QStringLiteral("UnInhibit"));
    call << cookie;
    bus.send(call);
}

} // namespace

ScreenSaverInhibitor::ScreenSaverInhibitor(QObject* parent) : QObject(parent) {}

ScreenSaverInhibitor::~ScreenSaverInhibitor() {
    release();
}

void ScreenSaverInhibitor::inhibit(const QString& reason) {
    State& s = *m_state;
    if (s.held)
        return;
    s.held = true;
    const quint64 request = ++s.request;
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        return;
    QDBusMessage call = screenSaverCall(QStringLiteral("Inhibit"));
    call << QCoreApplication::applicationName() << reason;
    // The watcher outlives this object if need be, so that a late cookie is still given back.
    auto* watcher = new QDBusPendingCallWatcher(bus.asyncCall(call));
    const std::shared_ptr<State> state = m_state;
    QObject::connect(watcher, &QDBusPendingCallWatcher::finished, watcher,
                     [state, request](QDBusPendingCallWatcher* w) {
                         w->deleteLater();
                         const QDBusPendingReply<quint32> reply = *w;
                         if (reply.isError())
                             return;
                         if (request != state->request || !state->held) {
                             uninhibit(reply.value()); // released before the answer came
                             return;
                         }
                         state->cookie = reply.value();
                         state->haveCookie = true;
                     });
}

void ScreenSaverInhibitor::release() {
    State& s = *m_state;
    if (!s.held)
        return;
    s.held = false;
    ++s.request;
    if (s.haveCookie) {
        s.haveCookie = false;
        uninhibit(s.cookie);
    }
}

} // namespace bb

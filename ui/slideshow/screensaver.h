#pragma once

#include <QObject>
#include <QString>

namespace bb {

// Keeps the desktop's screen saver from blanking the screen while held, through the
// freedesktop ScreenSaver interface on the session bus. Where no desktop offers it (no session
// bus, no such service) it quietly does nothing. Calls never wait for the bus.
class ScreenSaverInhibitor : public QObject {
    Q_OBJECT
public:
    explicit ScreenSaverInhibitor(QObject* parent = nullptr);
    ~ScreenSaverInhibitor() override; // releases a held inhibition

    void inhibit(const QString& reason);
    void release();

    // True while an inhibition has been asked for and not released.
    bool isHeld() const { return m_held; }
    // True once the screen saver has answered that it is held off.
    bool isActive() const { return m_held && m_haveCookie; }

private:
    void uninhibit(quint32 cookie);

    bool m_held = false;
    // Bumped on every inhibit and release, so a late answer to an old request is given back.
    quint64 m_request = 0;
    quint32 m_cookie = 0;
    bool m_haveCookie = false;
};

} // namespace bb

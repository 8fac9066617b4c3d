// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QString>

#include <memory>

namespace bb {

// Keeps the desktop's screen saver from blanking the screen while held, through the
// freedesktop ScreenSaver interface on the session bus. Where no desktop offers it (no session
// bus, no such service) it quietly does nothing. Calls never wait for the bus.
class ScreenSaverInhibitor : public QObject {
    Q_OBJECT
public:
    explicit ScreenSaverInhibitor(QObject* parent = nullptr);
    ~ScreenSaverInhibitor() override; // releases a held inhibition, even one not yet answered

    void inhibit(const QString& reason);
    void release();

    // True while an inhibition has been asked for and not released.
    bool isHeld() const { return m_state->held; }
    // True once the screen saver has answered that it is held off.
    bool isActive() const { return m_state->held && m_state->haveCookie; }

private:
    // Shared with the answers still on their way, which may come after this object is gone.
    struct State {
        bool held = false;
        // Bumped on every inhibit and release, so a late answer to an old request is given back.
        quint64 request = 0;
        quint32 cookie = 0;
        bool haveCookie = false;
    };
    std::shared_ptr<State> m_state = std::make_shared<State>();
};

} // namespace bb

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// A display of our own when the caller has none, so the benchmarked windows are real X windows;
// on request with a window manager on it (openbox), which frames and maps them as a desktop does.

#include <QtGlobal>

#include <cstdlib>
#include <string>
#include <vector>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

class XServer {
public:
    XServer() = default;
    ~XServer() {
        for (pid_t pid : {m_windowManager, m_pid})
            if (pid > 0) {
                kill(pid, SIGTERM);
                waitpid(pid, nullptr, 0);
            }
    }
    XServer(const XServer&) = delete;
    XServer& operator=(const XServer&) = delete;

    // True when a display is there: the caller's, or an Xvfb of 1280 × 1024 started here, whose
    // number DISPLAY then names. `windowManager`: openbox is started on our own Xvfb too, when
    // installed; windowManagerStarted() tells whether it was (the caller waits for it to be up).
    bool start(bool windowManager = false) {
        if (qEnvironmentVariableIsSet("DISPLAY"))
            return true;
        int fds[2];
        if (pipe(fds) != 0)
            return false;
        const std::string fd = std::to_string(fds[1]);
        m_pid = spawnQuietly(
            {"Xvfb", "-displayfd", fd, "-screen", "0", "1280x1024x24", "-nolisten", "tcp"}, fds[0]);
        close(fds[1]);
        std::string display;
        char c = 0;
        while (m_pid > 0 && read(fds[0], &c, 1) == 1 && c != '\n')
            display += c;
        close(fds[0]);
        if (display.empty())
            return false;
        setenv("DISPLAY", (":" + display).c_str(), 1);
        if (windowManager)
            startWindowManager();
        return true;
    }

    bool windowManagerStarted() const { return m_windowManager > 0; }

private:
    // Openbox complains of the Debian menu it does not find.
    void startWindowManager() { m_windowManager = spawnQuietly({"openbox", "--sm-disable"}); }

    // Starts `args` with its errors to /dev/null and `closeFd` closed in it; -1 when it cannot.
    static pid_t spawnQuietly(std::vector<std::string> args, int closeFd = -1) {
        std::vector<char*> argv;
        for (std::string& a : args)
            argv.push_back(a.data());
        argv.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        if (closeFd >= 0)
            posix_spawn_file_actions_addclose(&actions, closeFd);
        posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
        pid_t pid = -1;
        if (posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ) != 0)
            pid = -1;
        posix_spawn_file_actions_destroy(&actions);
        return pid;
    }

    pid_t m_pid = -1;
    pid_t m_windowManager = -1;
};

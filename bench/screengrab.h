// SPDX-License-Identifier: GPL-3.0-or-later
// What a user sees of a starting program: the X server's root window grabbed every few
// milliseconds while the program starts. "Window" is the first grab that differs from the empty
// screen, "photo" the first with more distinct colours than any interface has.
#pragma once

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <time.h>

#include <cstring>
#include <string>
#include <vector>

extern char** environ;

class ScreenGrab {
public:
    ScreenGrab() : m_display(XOpenDisplay(nullptr)) {
        if (!m_display)
            return;
        m_root = DefaultRootWindow(m_display);
        XWindowAttributes a{};
        XGetWindowAttributes(m_display, m_root, &a);
        m_width = a.width;
        m_height = a.height;
        m_seen.assign(size_t(1) << 24 >> 6, 0);
    }
    ~ScreenGrab() {
        if (m_display)
            XCloseDisplay(m_display);
    }
    bool ok() const { return m_display != nullptr; }

    struct Times {
        double windowNs = -1;
        double photoNs = -1;
    };

    // Starts `argv`, grabs until the photo is shown (or only the window when `photo` is false)
    // or `limitMs` passed, then ends the program and waits for it.
    Times run(const std::vector<std::string>& args, bool photo, double limitMs = 5000) {
        Times t;
        std::vector<unsigned char> empty = grab();
        std::vector<char*> argv;
        for (const std::string& a : args)
            argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        const double start = nowNs();
        pid_t pid = 0;
        if (posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0)
            return t;
        while (nowNs() - start < limitMs * 1e6) {
            const std::vector<unsigned char> now = grab();
            const double at = nowNs() - start;
            if (t.windowNs < 0 && now != empty)
                t.windowNs = at;
            if (t.windowNs >= 0 && (!photo || distinctColours(now) > kPhotoColours)) {
                if (photo)
                    t.photoNs = at;
                break;
            }
        }
        kill(pid, SIGTERM);
        int status = 0;
        waitpid(pid, &status, 0);
        return t;
    }

private:
    // Counted over every second pixel of every second line: an interface stays far below, a
    // photo fitted to a few hundred pixels each way far above.
    static constexpr int kPhotoColours = 5000;

    static double nowNs() {
        timespec t{};
        clock_gettime(CLOCK_MONOTONIC, &t);
        return double(t.tv_sec) * 1e9 + double(t.tv_nsec);
    }

    std::vector<unsigned char> grab() {
        XImage* image = XGetImage(m_display, m_root, 0, 0, unsigned(m_width), unsigned(m_height),
                                  AllPlanes, ZPixmap);
        if (!image)
            return {};
        std::vector<unsigned char> pixels(size_t(image->bytes_per_line) * size_t(m_height));
        std::memcpy(pixels.data(), image->data, pixels.size());
        m_stride = image->bytes_per_line;
        XDestroyImage(image);
        return pixels;
    }

    int distinctColours(const std::vector<unsigned char>& pixels) {
        std::fill(m_seen.begin(), m_seen.end(), 0);
        int n = 0;
        for (int y = 0; y < m_height; y += 2) {
            const auto* line =
                reinterpret_cast<const unsigned*>(pixels.data() + size_t(y) * m_stride);
            for (int x = 0; x < m_width; x += 2) {
                const unsigned c = line[x] & 0xffffff;
                unsigned long long& word = m_seen[c >> 6];
                const unsigned long long bit = 1ULL << (c & 63);
                if (!(word & bit)) {
                    word |= bit;
                    ++n;
                }
            }
        }
        return n;
    }

    Display* m_display = nullptr;
    Window m_root = 0;
    int m_width = 0;
    int m_height = 0;
    int m_stride = 0;
    std::vector<unsigned long long> m_seen;
};

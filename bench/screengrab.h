// SPDX-License-Identifier: GPL-3.0-or-later
// What a user sees of a starting program: the X server's root window grabbed every few
// milliseconds while the program starts. "Mapped" is the first grab that differs from the empty
// screen (with a window manager: its frame around a window not yet drawn), "window" the first in
// which the program's own window differs from the empty screen (its first frame drawn), "photo"
// the first with more distinct colours than any interface has.
#pragma once

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>

#include <signal.h>
#include <spawn.h>
#include <sys/ipc.h>
#include <sys/shm.h>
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
        attachSharedImage(a);
    }
    ~ScreenGrab() {
        if (!m_display)
            return;
        if (m_shared) {
            XShmDetach(m_display, &m_segment);
            XDestroyImage(m_shared);
            shmdt(m_segment.shmaddr);
        }
        XCloseDisplay(m_display);
    }
    ScreenGrab(const ScreenGrab&) = delete;
    ScreenGrab& operator=(const ScreenGrab&) = delete;

    bool ok() const { return m_display != nullptr; }
    // Whether the grabs go through the shared-memory extension (else one XGetImage each).
    bool sharedMemory() const { return m_shared != nullptr; }

    // Waits up to `limitMs` for a window manager to announce itself on the root window.
    bool waitForWindowManager(double limitMs = 5000) {
        const Atom check = XInternAtom(m_display, "_NET_SUPPORTING_WM_CHECK", False);
        const double start = nowNs();
        while (nowNs() - start < limitMs * 1e6) {
            Atom type = 0;
            int format = 0;
            unsigned long items = 0, after = 0;
            unsigned char* data = nullptr;
            const bool found =
                XGetWindowProperty(m_display, m_root, check, 0, 1, False, XA_WINDOW, &type, &format,
                                   &items, &after, &data) == Success &&
                items == 1;
            if (data)
                XFree(data);
            if (found)
                return true;
            pause(20e6);
        }
        return false;
    }

    struct Times {
        double mappedNs = -1;
        double windowNs = -1;
        double photoNs = -1;
    };

    // Starts `argv`, grabs until the photo is shown (or only the window when `photo` is false)
    // or `limitMs` passed, then ends the program and waits for it and for its window to leave
    // the screen.
    Times run(const std::vector<std::string>& args, bool photo, double limitMs = 5000) {
        Times t;
        if (!grab())
            return t;
        const std::vector<unsigned char> empty(m_pixels, m_pixels + frameBytes());
        std::vector<char*> argv;
        for (const std::string& a : args)
            argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        const double start = nowNs();
        pid_t pid = 0;
        if (posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0)
            return t;
        double next = start;
        Area client;
        while (nowNs() - start < limitMs * 1e6) {
            // One grab every kPeriodNs at most: grabbing without pause would take the X server
            // from the program it is watching.
            pause(next - nowNs());
            next = nowNs() + kPeriodNs;
            if (!grab())
                break;
            const double at = nowNs() - start;
            if (t.mappedNs < 0 && std::memcmp(m_pixels, empty.data(), empty.size()) != 0)
                t.mappedNs = at;
            if (t.mappedNs >= 0 && t.windowNs < 0) {
                // Without a window manager's list of windows the first change is the window.
                if (!client.valid && !windowOf(pid, client))
                    client = {0, 0, m_width, m_height, !m_managed};
                if (client.valid && differs(client, empty))
                    t.windowNs = at;
            }
            if (photo && t.mappedNs >= 0 && distinctColours() > kPhotoColours) {
                // A window that does not name its process is drawn by now.
                if (t.windowNs < 0)
                    t.windowNs = at;
                t.photoNs = at;
                break;
            }
            if (!photo && t.windowNs >= 0)
                break;
        }
        kill(pid, SIGTERM);
        int status = 0;
        waitpid(pid, &status, 0);
        // The next program starts on the empty screen again.
        const double gone = nowNs();
        while (nowNs() - gone < 2e9 && grab() &&
               std::memcmp(m_pixels, empty.data(), empty.size()) != 0)
            pause(5e6);
        return t;
    }

private:
    struct Area {
        int x = 0, y = 0, width = 0, height = 0;
        bool valid = false;
    };

    // The window of process `pid` on the screen, from the window manager's list of the windows
    // it manages (_NET_CLIENT_LIST) and their _NET_WM_PID.
    bool windowOf(pid_t pid, Area& where) {
        const Atom list = XInternAtom(m_display, "_NET_CLIENT_LIST", False);
        const Atom pidAtom = XInternAtom(m_display, "_NET_WM_PID", False);
        Atom type = 0;
        int format = 0;
        unsigned long count = 0, after = 0;
        unsigned char* data = nullptr;
        if (XGetWindowProperty(m_display, m_root, list, 0, 1024, False, XA_WINDOW, &type, &format,
                               &count, &after, &data) != Success)
            return false;
        m_managed = type == XA_WINDOW;
        bool found = false;
        const auto* windows = reinterpret_cast<const Window*>(data);
        for (unsigned long i = 0; i < count && !found; ++i) {
            unsigned char* p = nullptr;
            unsigned long n = 0;
            if (XGetWindowProperty(m_display, windows[i], pidAtom, 0, 1, False, XA_CARDINAL, &type,
                                   &format, &n, &after, &p) == Success &&
                n == 1 && pid_t(*reinterpret_cast<const unsigned long*>(p)) == pid) {
                Window root = 0, child = 0;
                int x = 0, y = 0;
                unsigned w = 0, h = 0, border = 0, depth = 0;
                XGetGeometry(m_display, windows[i], &root, &x, &y, &w, &h, &border, &depth);
                XTranslateCoordinates(m_display, windows[i], m_root, 0, 0, &x, &y, &child);
                where = {x, y, int(w), int(h), true};
                found = true;
            }
            if (p)
                XFree(p);
        }
        if (data)
            XFree(data);
        return found;
    }

    // Whether the grab differs from `empty` anywhere in `r` (on the screen's part of it).
    bool differs(const Area& r, const std::vector<unsigned char>& empty) const {
        const int left = r.x < 0 ? 0 : r.x;
        const int right = r.x + r.width > m_width ? m_width : r.x + r.width;
        for (int y = r.y < 0 ? 0 : r.y; y < r.y + r.height && y < m_height; ++y) {
            const size_t at = size_t(y) * size_t(m_stride) + size_t(left) * 4;
            if (right > left &&
                std::memcmp(m_pixels + at, empty.data() + at, size_t(right - left) * 4) != 0)
                return true;
        }
        return false;
    }

    // Counted over every second pixel of every second line: an interface stays far below, a
    // photo fitted to a few hundred pixels each way far above.
    static constexpr int kPhotoColours = 5000;
    static constexpr double kPeriodNs = 2.5e6;

    static double nowNs() {
        timespec t{};
        clock_gettime(CLOCK_MONOTONIC, &t);
        return double(t.tv_sec) * 1e9 + double(t.tv_nsec);
    }

    static void pause(double ns) {
        if (ns <= 0)
            return;
        const timespec t{time_t(ns / 1e9), long(ns - double(time_t(ns / 1e9)) * 1e9)};
        nanosleep(&t, nullptr);
    }

    size_t frameBytes() const { return size_t(m_stride) * size_t(m_height); }

    // The root window into one shared segment, grabbed by the server without a copy through the
    // socket; without the extension (a remote display) every grab is an XGetImage.
    void attachSharedImage(const XWindowAttributes& a) {
        int major = 0, minor = 0;
        Bool pixmaps = False;
        if (!XShmQueryVersion(m_display, &major, &minor, &pixmaps))
            return;
        m_shared = XShmCreateImage(m_display, a.visual, unsigned(a.depth), ZPixmap, nullptr,
                                   &m_segment, unsigned(m_width), unsigned(m_height));
        if (!m_shared)
            return;
        m_segment.shmid = shmget(IPC_PRIVATE, size_t(m_shared->bytes_per_line) * size_t(m_height),
                                 IPC_CREAT | 0600);
        void* at = m_segment.shmid >= 0 ? shmat(m_segment.shmid, nullptr, 0) : (void*)-1;
        if (at == (void*)-1) {
            XDestroyImage(m_shared);
            m_shared = nullptr;
            return;
        }
        m_segment.shmaddr = m_shared->data = static_cast<char*>(at);
        m_segment.readOnly = False;
        XShmAttach(m_display, &m_segment);
        XSync(m_display, False);
        // Marked for removal now: it goes when both sides have let go, even after a crash.
        shmctl(m_segment.shmid, IPC_RMID, nullptr);
    }

    // The screen now, at m_pixels.
    bool grab() {
        if (m_shared) {
            if (!XShmGetImage(m_display, m_root, m_shared, 0, 0, AllPlanes))
                return false;
            m_pixels = reinterpret_cast<const unsigned char*>(m_shared->data);
            m_stride = m_shared->bytes_per_line;
            return true;
        }
        XImage* image = XGetImage(m_display, m_root, 0, 0, unsigned(m_width), unsigned(m_height),
                                  AllPlanes, ZPixmap);
        if (!image)
            return false;
        m_stride = image->bytes_per_line;
        m_copy.assign(image->data, image->data + frameBytes());
        m_pixels = m_copy.data();
        XDestroyImage(image);
        return true;
    }

    int distinctColours() {
        std::fill(m_seen.begin(), m_seen.end(), 0);
        int n = 0;
        for (int y = 0; y < m_height; y += 2) {
            const auto* line = reinterpret_cast<const unsigned*>(m_pixels + size_t(y) * m_stride);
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
    XImage* m_shared = nullptr;
    XShmSegmentInfo m_segment{};
    std::vector<unsigned char> m_copy;
    const unsigned char* m_pixels = nullptr;
    bool m_managed = false; // a window manager lists the windows it manages
    std::vector<unsigned long long> m_seen;
};

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// A user at a real X display, for the whole-window benchmarks: finds a program's window by its
// title, moves the pointer and clicks through XTest (the server takes it as the user's own
// input), and grabs the window's part of the screen through shared memory, as fast as the
// server can hand it over. Include it last: Xlib's macros (Status, Bool) break headers after it.

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>
#include <X11/extensions/XTest.h>

#include <sys/ipc.h>
#include <sys/shm.h>
#include <time.h>

#include <algorithm>
#include <cstring>
#include <vector>

namespace windowclick {

inline double nowNs() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return double(t.tv_sec) * 1e9 + double(t.tv_nsec);
}

inline void sleepMs(int ms) {
    const timespec t{ms / 1000, long(ms % 1000) * 1000000L};
    nanosleep(&t, nullptr);
}

struct Rect {
    int x = 0, y = 0, width = 0, height = 0;
};

class Screen {
public:
    Screen() : m_display(XOpenDisplay(nullptr)) {
        if (m_display)
            m_root = DefaultRootWindow(m_display);
    }
    ~Screen() {
        dropImage();
        if (m_display)
            XCloseDisplay(m_display);
    }
    Screen(const Screen&) = delete;
    Screen& operator=(const Screen&) = delete;

    bool ok() const { return m_display != nullptr; }

    // The place on the screen of the inside of the viewable window whose title begins with
    // `title`, searched below the root (a window manager puts its frame between them); empty when
    // there is none.
    Rect findWindow(const char* title) {
        Rect r;
        const Window w = search(m_root, title);
        XWindowAttributes a{};
        if (!w || !XGetWindowAttributes(m_display, w, &a))
            return r;
        Window child = 0;
        XTranslateCoordinates(m_display, w, m_root, 0, 0, &r.x, &r.y, &child);
        // Only what is on the screen can be grabbed.
        XWindowAttributes screen{};
        XGetWindowAttributes(m_display, m_root, &screen);
        const int right = std::min(r.x + a.width, screen.width);
        const int bottom = std::min(r.y + a.height, screen.height);
        r.x = std::max(r.x, 0);
        r.y = std::max(r.y, 0);
        r.width = std::max(right - r.x, 0);
        r.height = std::max(bottom - r.y, 0);
        return r;
    }

    void movePointer(int x, int y) {
        XTestFakeMotionEvent(m_display, -1, x, y, 0);
        XFlush(m_display);
    }

    // Presses and releases the left button where the pointer is; the server has both once this
    // returns.
    void click() {
        XTestFakeButtonEvent(m_display, 1, True, 0);
        XTestFakeButtonEvent(m_display, 1, False, 0);
        XSync(m_display, False);
    }

    // Grabs `area` of the screen; the pixels stay valid until the next grab.
    bool grab(const Rect& area) {
        if (!m_image || m_area.width != area.width || m_area.height != area.height) {
            dropImage();
            const int screen = DefaultScreen(m_display);
            m_image = XShmCreateImage(m_display, DefaultVisual(m_display, screen),
                                      unsigned(DefaultDepth(m_display, screen)), ZPixmap, nullptr,
                                      &m_shm, unsigned(area.width), unsigned(area.height));
            if (!m_image)
                return false;
            m_shm.shmid = shmget(IPC_PRIVATE, size_t(m_image->bytes_per_line) * size_t(area.height),
                                 IPC_CREAT | 0600);
            m_shm.shmaddr = m_image->data = static_cast<char*>(shmat(m_shm.shmid, nullptr, 0));
            m_shm.readOnly = False;
            XShmAttach(m_display, &m_shm);
            XSync(m_display, False);
            shmctl(m_shm.shmid, IPC_RMID, nullptr); // gone with the last detach
        }
        m_area = area;
        return XShmGetImage(m_display, m_root, m_image, area.x, area.y, AllPlanes) != 0;
    }

    const char* pixels() const { return m_image ? m_image->data : nullptr; }
    size_t byteCount() const {
        return m_image ? size_t(m_image->bytes_per_line) * size_t(m_area.height) : 0;
    }
    std::vector<char> copy() const { return {pixels(), pixels() + byteCount()}; }
    bool shows(const std::vector<char>& picture) const {
        return picture.size() == byteCount() &&
               std::memcmp(picture.data(), pixels(), picture.size()) == 0;
    }

    // Grabs `area` every few milliseconds until it stayed the same for `quietMs`; false when it
    // did not within `limitMs`.
    bool waitUntilStill(const Rect& area, int quietMs, int limitMs) {
        const double start = nowNs();
        std::vector<char> last;
        double since = start;
        while (nowNs() - start < limitMs * 1e6) {
            if (!grab(area))
                return false;
            if (!shows(last)) {
                last = copy();
                since = nowNs();
            } else if (nowNs() - since >= quietMs * 1e6) {
                return true;
            }
            sleepMs(5);
        }
        return false;
    }

private:
    Window search(Window w, const char* title) {
        XWindowAttributes a{};
        if (w != m_root && (!XGetWindowAttributes(m_display, w, &a) || a.map_state != IsViewable))
            return 0;
        if (w != m_root && titled(w, title))
            return w;
        Window rootReturn = 0, parent = 0;
        Window* children = nullptr;
        unsigned count = 0;
        if (!XQueryTree(m_display, w, &rootReturn, &parent, &children, &count))
            return 0;
        Window found = 0;
        for (unsigned i = count; i-- > 0 && !found;) // the topmost first
            found = search(children[i], title);
        if (children)
            XFree(children);
        return found;
    }

    // WM_NAME begins with `title`, of any type: Qt writes it as UTF8_STRING, which XFetchName
    // passes over.
    bool titled(Window w, const char* title) {
        Atom type = 0;
        int format = 0;
        unsigned long count = 0, after = 0;
        unsigned char* name = nullptr;
        if (XGetWindowProperty(m_display, w, XA_WM_NAME, 0, 256, False, AnyPropertyType, &type,
                               &format, &count, &after, &name) != Success ||
            !name)
            return false;
        const bool same = format == 8 && count >= std::strlen(title) &&
                          std::memcmp(name, title, std::strlen(title)) == 0;
        XFree(name);
        return same;
    }

    void dropImage() {
        if (!m_image)
            return;
        XShmDetach(m_display, &m_shm);
        XDestroyImage(m_image);
        shmdt(m_shm.shmaddr);
        m_image = nullptr;
    }

    Display* m_display = nullptr;
    Window m_root = 0;
    XImage* m_image = nullptr;
    XShmSegmentInfo m_shm{};
    Rect m_area;
};

} // namespace windowclick

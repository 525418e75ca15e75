// Test support: private X server, window manager and XTest input.
#include "xvfb.h"

#include <X11/XKBlib.h>
#include <X11/keysym.h>
#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <vector>
#include <poll.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace zvtest {

namespace {

// Runs a private X server and mwm as child processes and sends fake input through XTest. The
// constructor starts the server, reads its display number from a pipe and exports it as DISPLAY;
// the window manager needs that name, and is stopped before the server. Both end through one
// helper, which sends SIGTERM, polls for about two seconds (200 waits of 10 ms), then turns to
// SIGKILL; it resets the pid to -1, so stopping twice does nothing. The input functions flush the
// caller's Display but do not wait for the server to handle the events.
void stop(pid_t& pid)
{
    if (pid <= 0) return;
    kill(pid, SIGTERM);
    for (int i = 0; i < 200; ++i) {
        if (waitpid(pid, nullptr, WNOHANG) == pid) { pid = -1; return; }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
    pid = -1;
}

// Returns the child's pid, or -1 when fork fails, a value that stop ignores and ok() rejects.
// keep_fd is left open in the child for the server to write its display number on.
pid_t spawn(const std::vector<std::string>& args, int keep_fd = -1)
{
    pid_t pid = fork();
    if (pid != 0) return pid;
    int null = open("/dev/null", O_RDWR);
    dup2(null, 0);
    dup2(null, 1);
    dup2(null, 2);
    for (int fd = 3; fd < 256; ++fd)
        if (fd != keep_fd) close(fd);
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    execvp(argv[0], argv.data());
    _exit(127);
}

bool wm_running(Display* d)
{
    Atom info = XInternAtom(d, "_MOTIF_WM_INFO", True);
    if (info == None) return false;
    Atom type;
    int format;
    unsigned long n, after;
    unsigned char* data = nullptr;
    // Reading an absent property also returns Success, with type None, so both are tested.
    bool found = XGetWindowProperty(d, DefaultRootWindow(d), info, 0, 2, False, AnyPropertyType, &type, &format,
                                    &n, &after, &data) == Success && type != None;
    if (data) XFree(data);
    return found;
}

}  // namespace

Xvfb::Xvfb(int depth, int width, int height)
{
    int fds[2];
    if (pipe(fds) != 0) return;
    std::string screen = std::to_string(width) + "x" + std::to_string(height) + "x" + std::to_string(depth);
    pid_ = spawn({"Xvfb", "-displayfd", std::to_string(fds[1]), "-screen", "0", screen, "-nolisten", "tcp",
                  // No auto-repeat: on a loaded machine a key held between two fake events would repeat.
                  "-noreset", "-r"},
                 fds[1]);
    // The parent must drop its write end, or read would never see end of file when the server dies
    // before giving a number.
    close(fds[1]);
    std::string number;
    pollfd p{fds[0], POLLIN, 0};
    auto end = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (std::chrono::steady_clock::now() < end) {
        // The wait is cut to 200 ms so that the 30 second limit is checked again. Bytes are
        // gathered up to the newline: "99\n" makes the name ":99".
        if (poll(&p, 1, 200) <= 0) continue;
        char c;
        ssize_t r = read(fds[0], &c, 1);
        if (r <= 0) break;
        if (c == '\n') break;
        number += c;
    }
    close(fds[0]);
    if (number.empty()) { stop(pid_); return; }
    name_ = ":" + number;
    setenv("DISPLAY", name_.c_str(), 1);
}

Xvfb::~Xvfb()
{
    stop(wm_);
    stop(pid_);
}

void Xvfb::kill_server() { stop(pid_); }

bool Xvfb::start_wm()
{
    if (!ok()) return false;
    // wm_ stays set even when this method returns false, so the destructor still stops the
    // process.
    wm_ = spawn({"mwm", "-display", name_});
    Display* d = XOpenDisplay(name_.c_str());
    if (!d) return false;
    bool up = false;
    for (int i = 0; i < 1000 && !up; ++i) {
        up = wm_running(d);
        if (!up) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    XCloseDisplay(d);
    return up;
}

namespace {

// Each press needs a later release with the same mask, or the keys stay held down in the server
// for the events that follow.
void modifiers_keys(Display* d, unsigned modifiers, bool press)
{
    const struct { unsigned mask; KeySym key; } mods[] = {
        {ShiftMask, XK_Shift_L}, {ControlMask, XK_Control_L}, {Mod1Mask, XK_Alt_L}, {Mod2Mask, XK_Num_Lock}};
    for (auto& m : mods)
        if (modifiers & m.mask) XTestFakeKeyEvent(d, XKeysymToKeycode(d, m.key), press, CurrentTime);
}

}  // namespace

void fake_key(Display* d, unsigned long keysym, unsigned modifiers)
{
    KeyCode code = XKeysymToKeycode(d, keysym);
    // Num Lock is a lock: one press and release turns it on, another turns it off.
    if (modifiers & Mod2Mask) {
        KeyCode nl = XKeysymToKeycode(d, XK_Num_Lock);
        XTestFakeKeyEvent(d, nl, True, CurrentTime);
        XTestFakeKeyEvent(d, nl, False, CurrentTime);
    }
    // Num Lock is left out because the tap above has already switched it. ShiftMask | Mod2Mask
    // thus gives: Num Lock tap, Shift down, key, Shift up, Num Lock tap.
    modifiers_keys(d, modifiers & ~Mod2Mask, true);
    XTestFakeKeyEvent(d, code, True, CurrentTime);
    XTestFakeKeyEvent(d, code, False, CurrentTime);
    modifiers_keys(d, modifiers & ~Mod2Mask, false);
    if (modifiers & Mod2Mask) {
        KeyCode nl = XKeysymToKeycode(d, XK_Num_Lock);
        XTestFakeKeyEvent(d, nl, True, CurrentTime);
        XTestFakeKeyEvent(d, nl, False, CurrentTime);
    }
    XFlush(d);
}

void fake_motion(Display* d, int x, int y)
{
    XTestFakeMotionEvent(d, DefaultScreen(d), x, y, CurrentTime);
    XFlush(d);
}

void fake_button(Display* d, unsigned button, bool press)
{
    XTestFakeButtonEvent(d, button, press, CurrentTime);
    XFlush(d);
}

void send_close_request(Display* d, Window shell)
{
    XEvent e{};
    e.xclient.type = ClientMessage;
    e.xclient.window = shell;
    e.xclient.message_type = XInternAtom(d, "WM_PROTOCOLS", False);
    e.xclient.format = 32;
    e.xclient.data.l[0] = static_cast<long>(XInternAtom(d, "WM_DELETE_WINDOW", False));
    e.xclient.data.l[1] = CurrentTime;
    // With NoEventMask the server delivers the event to the client that created the window,
    // whatever events it selected.
    XSendEvent(d, shell, False, NoEventMask, &e);
    XFlush(d);
}

void fake_click(Display* d, int x, int y, unsigned button, unsigned modifiers)
{
    // The pointer moves first because an XTest button event carries no position: it happens
    // wherever the pointer is.
    fake_motion(d, x, y);
    modifiers_keys(d, modifiers, true);
    XTestFakeButtonEvent(d, button, True, CurrentTime);
    XTestFakeButtonEvent(d, button, False, CurrentTime);
    modifiers_keys(d, modifiers, false);
    XFlush(d);
}

unsigned long read_pixel(Display* d, Window w, int x, int y)
{
    XImage* im = XGetImage(d, w, x, y, 1, 1, AllPlanes, ZPixmap);
    // All bits set marks a failed read; at depth 24 a pixel is at most 0xFFFFFF and cannot be
    // mistaken for it.
    if (!im) return ~0UL;
    unsigned long p = XGetPixel(im, 0, 0);
    XDestroyImage(im);
    return p;
}

}  // namespace zvtest

// Test support: a private X server (Xvfb) on a free display, a window manager on it, and input
// through the XTest extension.
#pragma once

#include <X11/Xlib.h>

#include <string>
#include <sys/types.h>

namespace zvtest {

class Xvfb {
public:
    // Starts Xvfb on a display number it picks itself; depth 8 gives a PseudoColor screen.
    explicit Xvfb(int depth = 24, int width = 1280, int height = 1024);
    ~Xvfb();
    Xvfb(const Xvfb&) = delete;
    Xvfb& operator=(const Xvfb&) = delete;

    bool ok() const { return pid_ > 0 && !name_.empty(); }
    // ":N", and DISPLAY set to it for this process.
    const std::string& name() const { return name_; }
    // Starts mwm on the display and waits until it manages windows; false when it did not.
    bool start_wm();
    // Stops the server at once (the clients see the connection break).
    void kill_server();

private:
    pid_t pid_ = -1;
    pid_t wm_ = -1;
    std::string name_;
};

// Input through XTest, flushed. Coordinates are those of the root window.
void fake_key(Display* d, unsigned long keysym, unsigned modifiers = 0);
void fake_click(Display* d, int x, int y, unsigned button = 1, unsigned modifiers = 0);
void fake_motion(Display* d, int x, int y);
void fake_button(Display* d, unsigned button, bool press);
// The close request (WM_DELETE_WINDOW) that a window manager sends to a top-level window.
void send_close_request(Display* d, Window shell);

// Pixel of a window read back from the server.
unsigned long read_pixel(Display* d, Window w, int x, int y);

}  // namespace zvtest

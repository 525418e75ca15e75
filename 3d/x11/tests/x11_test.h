// Shared fixture of the window layer's tests: a private X server, the state blocks, the window
// and button bases and the layer started on that server; a second client for input and pixels.
#pragma once

// Before the X headers, whose macros (None, Bool) clash with its names.
#include <gtest/gtest.h>

#include "x11_xt.h"

#include "ba_sta.h"
#include "bd_loc.h"
#include "xvfb.h"
#include "zvtest.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace x11test {

// Text of each record field by name, for messages.
std::string describe(const _GRX_EVENEMENT& e);

// State blocks and bases without a display.
void prepare_state(const std::string& config_dir);

// Every child of a composite widget, managed or not.
inline std::vector<Widget> children(Widget w)
{
    WidgetList l = nullptr;
    Cardinal n = 0;
    XtVaGetValues(w, XmNchildren, &l, XmNnumChildren, &n, nullptr);
    return std::vector<Widget>(l, l + n);
}

class Layer : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    virtual int depth() const { return 24; }
    virtual bool window_manager() const { return false; }
    // Runs before the layer opens the display (the depth-8 tests take colour cells there).
    virtual void before_start() {}

    // Lets both connections catch up with the server, then hands back every record made from
    // the events that are queued.
    std::vector<_GRX_EVENEMENT> drain();
    // Pumps until a record satisfies `pred` or `seconds` pass; the record, or type 0.
    _GRX_EVENEMENT wait_for(const std::function<bool(const _GRX_EVENEMENT&)>& pred, double seconds = 10);
    // A top-level window, mapped and exposed; its number.
    int window(int type, int attrib, int x, int y, int w, int h, const char* title = "test");
    Window xwindow(int nofen) const;
    // Root coordinates of a window pixel (y downward).
    void root_of(int nofen, int x, int y, int* rx, int* ry) const;
    void sync_all();
    // The close request a window manager sends to a top-level window's shell, from the peer.
    void close_request(int nofen);

    std::string demarrage_;  // what the start-up printed
    std::unique_ptr<zvtest::Xvfb> server_;
    Display* peer_ = nullptr;
    zvtest::TempDir dir_;
};

}  // namespace x11test

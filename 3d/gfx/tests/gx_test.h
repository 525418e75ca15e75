// Shared fixture of the graphics tests: a private X server, the state blocks and the window
// layer started on it, and a second client that reads pixels back.
#pragma once

// Before the X headers, whose macros (None, Bool) clash with its names.
#include <gtest/gtest.h>

#include "x11_xt.h"

#include "ba_sta.h"
#include "bd_loc.h"
#include "xvfb.h"
#include "zvgfx.h"
#include "zvtest.h"

#include <array>
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace gxtest {

// The start-up's defaults of the screen settings, for a 1280 x 1024 screen.
void reglages_ecran();
// A viewable window of that name under w, or 0.
Window cherche(Display* d, Window w, const char* nom);
// The error window on the screen, a user's error ("Error") or a system one ("System error"); 0.
Window cherche_erreur(Display* d);

// The state blocks, the bases and the window layer started on $DISPLAY as the program starts
// them; avant_application runs after the screen settings are read, before the X application.
void demarre_application(const std::function<void()>& avant_application);

class Graphics : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    virtual bool window_manager() const { return false; }
    // The server's depth: 24 (TrueColor) or 8 (PseudoColor).
    virtual int depth() const { return 24; }
    // Runs after the screen settings are read and before the X application starts.
    virtual void before_application() {}

    // Lets the layer's events through and both connections catch up with the server.
    void settle();
    // The X window behind a graphic window number.
    Window xwindow(int n) const;
    // Screen rectangle of graphic window n read from the server (absolute, y up): its shell;
    // x left, x right, y bottom, y top.
    std::array<int, 4> geometrie(int n);
    // Pixels of the X window of graphic window n, rows top-down, from the second client.
    std::vector<unsigned long> grab(int n);
    unsigned long pixel(int n, int x, int y_down);
    // A main window of the application over most of the screen, made the window layer's main
    // window; its auxiliary window number, or FEN_NON_OUVERTE.
    int open_main_window();
    // The whole screen into ZV_SHOT_DIR/name.png when that variable names a directory.
    void screenshot(const char* name);
    // One user unit per pixel in window n, origin at its bottom-left drawable pixel.
    static void pixel_units(int n);

    // The error and message files of a directory bound as the start-up binds them, and the
    // calculator configured from its words; false with a failure recorded.
    bool ouvre_messages(const std::string& repertoire);

    // Panels of a panel file written into dir (with its messages and an empty canonical file)
    // loaded over a main window of the application; the main window's number, or
    // FEN_NON_OUVERTE with a failure recorded. decharge_panels gives them back.
    int charge_panels(const zvtest::TempDir& dir, const char* panels, const char* messages);
    void decharge_panels();
    // The panel files of the directory in sstate[15] loaded as the start-up loads them, with the
    // shipped messages and calculator words, and the panel of that reference shown; false with a
    // failure recorded.
    bool montre_panels(int reference);
    // The widget of the first button of a panel item, or null.
    static Widget widget_item(int item);

    // The user, through XTest on the second client: the pointer to the middle of a button of the
    // window layer, a click, a key (with Shift when its key's first level is another symbol),
    // each character of a text.
    void vers_bouton(int nobou);
    // The screen pixel of user point (x, y) of graphic window n, by the window's scale (from the
    // test's thread: it selects the window), and the pointer moved there (from a script).
    std::array<int, 2> racine_user(int n, double x, double y);
    void vers_racine(std::array<int, 2> p);
    void clic(unsigned bouton = 1);
    void touche(unsigned long keysym, unsigned modificateurs = 0);
    void tape(const char* texte);
    // A push button with a function code in a small auxiliary window of its own; its number.
    int bouton_fonction(int no_fo);
    // The user clicks into the band's entry field, types the text and ends it with Return.
    void saisit(const char* texte);
    // Waits, up to 20 s, until a viewable window of that name is there (or gone); whether it came.
    bool attend_presence(const char* nom, bool presente);
    // A viewable window of that name, waited for up to a minute; 0 then.
    Window attend_fenetre(const char* nom);
    // Waits for the error window and closes it with a click in its middle; its width (the text
    // shown decides it), 0 when none came.
    int ferme_fenetre_erreur();
    // Runs the routine here while a second thread plays the script, started delai_script_ after
    // (events that come before a request waits are taken by the toolkit while its prompt is
    // shown). When the script's events were lost on a loaded machine the routine would wait for
    // ever: a watchdog presses Escape from a third client 30 s after the script ended.
    template <class F>
    auto joue(F routine, const std::function<void()>& script) -> decltype(routine())
    {
        decltype(routine()) r{};
        joue_avec([&] { r = routine(); }, script);
        return r;
    }
    void joue_avec(const std::function<void()>& routine, const std::function<void()>& script);
    std::chrono::milliseconds delai_script_{0};

    std::unique_ptr<zvtest::Xvfb> server_;
    Display* peer_ = nullptr;
    std::vector<int> ouvertes_;
};

}  // namespace gxtest

// The program as a user starts it, on an X server and a work directory of its own: the run,
// the gestures played once its main window is up, and the looks at the screen between them.
#pragma once

#include <gtest/gtest.h>

#include "xvfb.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <csignal>
#include <cstring>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

struct Execution {
    int status = -1;
    std::string sortie;
    std::vector<std::string> journal;
};

// The title of a window, whatever its encoding (the file chooser's comes as compound text).
inline std::string nom_fenetre(Display* d, Window w)
{
    XTextProperty p;
    std::string r;
    if (XGetWMName(d, w, &p) && p.value) {
        char** l = nullptr;
        int n = 0;
        if (XmbTextPropertyToTextList(d, &p, &l, &n) >= 0 && l) {
            for (int i = 0; i < n; ++i)
                r += l[i];
            XFreeStringList(l);
        }
        XFree(p.value);
    }
    return r;
}

// A viewable window under w whose name holds the text, or 0.
inline Window fenetre(Display* d, Window w, const char* texte)
{
    if (nom_fenetre(d, w).find(texte) != std::string::npos) {
        XWindowAttributes a;
        if (XGetWindowAttributes(d, w, &a) && a.map_state == IsViewable)
            return w;
    }
    Window racine, parent, *enfants = nullptr;
    unsigned nb = 0;
    Window r = 0;
    if (XQueryTree(d, w, &racine, &parent, &enfants, &nb)) {
        for (unsigned i = 0; i < nb && !r; ++i)
            r = fenetre(d, enfants[i], texte);
        if (enfants)
            XFree(enfants);
    }
    return r;
}

// What the user does once the main window is up: type a text into the entry field of the band
// and Return, pick an entry of the menu bar, click at a place of the main window, or press a key.
struct Geste {
    std::string frappe;
    int menu = 0, entree = 0;  // File = 1 ...; entry row of the pull-down from the top
    int cx = 0, cy = 0;        // a click, from the main window's top-left corner
    unsigned long touche = 0;
    // A line the journal gains by the gesture: the next gesture waits for it.
    std::string attendu;
    // A look at the screen instead: the display and the main window's top-left corner.
    std::function<void(Display*, int, int)> regarde;
};

// The gestures of a script: a click at (x, y) from the main window's corner, a text typed with
// its Return, a key, a look at the screen.
inline Geste clic(int x, int y)
{
    Geste g;
    g.cx = x;
    g.cy = y;
    return g;
}
inline Geste frappe(const char* t)
{
    Geste g;
    g.frappe = t;
    return g;
}
inline Geste touche(unsigned long k)
{
    Geste g;
    g.touche = k;
    return g;
}
inline Geste regarde(std::function<void(Display*, int, int)> f)
{
    Geste g;
    g.regarde = std::move(f);
    return g;
}

// Pixels of the 15 x 15 square about (x, y) of the root window that are not the colour of its
// corner: a mark drawn there.
inline int marques(Display* d, int x, int y)
{
    XImage* im = XGetImage(d, DefaultRootWindow(d), x - 7, y - 7, 15, 15, AllPlanes, ZPixmap);
    if (!im)
        return -1;
    const unsigned long fond = XGetPixel(im, 0, 0);
    int n = 0;
    for (int j = 0; j < 15; ++j)
        for (int i = 0; i < 15; ++i)
            n += XGetPixel(im, i, j) != fond;
    XDestroyImage(im);
    return n;
}

// Pixels of a rectangle of the root window, read back once; coordinates are the root's.
class Image {
public:
    Image(Display* d, int x, int y, int w, int h) : x0_(x), y0_(y), w_(w), h_(h)
    {
        im_ = XGetImage(d, DefaultRootWindow(d), x, y, unsigned(w), unsigned(h), AllPlanes, ZPixmap);
        if (!im_) return;
        // The background is the most frequent colour.
        std::map<unsigned long, int> n;
        for (int j = 0; j < h; j += 3)
            for (int i = 0; i < w; i += 3)
                n[XGetPixel(im_, i, j)]++;
        fond_ = std::max_element(n.begin(), n.end(), [](auto& a, auto& b) { return a.second < b.second; })->first;
    }
    ~Image()
    {
        if (im_) XDestroyImage(im_);
    }
    Image(const Image&) = delete;
    Image& operator=(const Image&) = delete;
    bool ok() const { return im_ != nullptr; }
    bool lit(int x, int y) const
    {
        return x >= x0_ && y >= y0_ && x < x0_ + w_ && y < y0_ + h_ && XGetPixel(im_, x - x0_, y - y0_) != fond_;
    }
    // Some pixel within r of (x, y) is lit.
    bool lit_near(int x, int y, int r) const
    {
        for (int j = -r; j <= r; ++j)
            for (int i = -r; i <= r; ++i)
                if (lit(x + i, y + j)) return true;
        return false;
    }
    // The sides of a frame drawn in the image: the first and last rows with more than n lit
    // pixels, the first and last columns with more than m; a mark smaller than that is left out.
    bool frame(int n, int m, int* g, int* h, int* d, int* b) const
    {
        *g = *h = *d = *b = -1;
        for (int y = y0_; y < y0_ + h_; ++y) {
            int k = 0;
            for (int x = x0_; x < x0_ + w_; ++x)
                k += lit(x, y);
            if (k > n) *b = y, *h = *h < 0 ? y : *h;
        }
        for (int x = x0_; x < x0_ + w_; ++x) {
            int k = 0;
            for (int y = y0_; y < y0_ + h_; ++y)
                k += lit(x, y);
            if (k > m) *d = x, *g = *g < 0 ? x : *g;
        }
        return *h >= 0 && *g >= 0;
    }

private:
    XImage* im_ = nullptr;
    int x0_, y0_, w_, h_;
    unsigned long fond_ = 0;
};

// The view of the main window at (x, y), measured on a segment typed from (-80, -40) to (-10, -40):
// the longest lit row of the lower left quarter of the window, away from the axes and the grid,
// gives the scale *s and the screen point (*x0, *y0) of the user origin. Waits up to 10 s for the
// segment to be drawn; *s stays 0 when it never is.
inline void mesure_vue(Display* d, int x, int y, double* s, double* x0, double* y0)
{
    for (int essai = 0; essai < 100 && *s <= 0; ++essai) {
        Image im(d, x + 110, y + 580, 500, 300);
        int meilleure = -1, nb = 0, g = -1, dr = -1;
        for (int j = y + 580; j < y + 880; ++j) {
            int k = 0, a = -1, b = -1;
            for (int i = x + 110; i < x + 610; ++i)
                if (im.lit(i, j)) ++k, b = i, a = a < 0 ? i : a;
            if (k > nb) nb = k, meilleure = j, g = a, dr = b;
        }
        if (nb > 200) {
            *s = (dr - g) / 70.0;
            *x0 = g + 80 * *s;
            *y0 = meilleure - 40 * *s;
        } else {
            usleep(100000);
        }
    }
}

// Whether a pull-down is on the screen: a viewable top-level window the manager leaves alone.
inline bool menu_deroule(Display* d)
{
    Window racine, parent, *enfants = nullptr;
    unsigned nb = 0;
    bool vu = false;
    if (XQueryTree(d, DefaultRootWindow(d), &racine, &parent, &enfants, &nb)) {
        for (unsigned i = 0; i < nb && !vu; ++i) {
            XWindowAttributes a;
            vu = XGetWindowAttributes(d, enfants[i], &a) && a.override_redirect && a.map_state == IsViewable &&
                 a.width > 20;
        }
        if (enfants)
            XFree(enfants);
    }
    return vu;
}

// How many lines of the journal are `ligne`.
inline size_t occurrences(const fs::path& journal, const std::string& ligne)
{
    std::ifstream in(journal);
    size_t n = 0;
    for (std::string l; std::getline(in, l);)
        n += l == ligne;
    return n;
}

class Program : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        x_ = new zvtest::Xvfb();
        x_->start_wm();
    }
    static void TearDownTestSuite()
    {
        delete x_;
        x_ = nullptr;
    }
    void SetUp() override
    {
        ASSERT_TRUE(x_->ok());
        dir_ = fs::path("/tmp") / ("zvcam" + std::to_string(getpid()));
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }

    // Runs zvcam as make run starts it, on this test's X server and work directory; plays the
    // gestures once its main window is up and waits for it to end (60 s at most).
    Execution run(const std::string& arguments, const std::string& echec = "",
                  const std::vector<Geste>& gestes = {}, const std::string& affichage = "",
                  const std::vector<std::string>& env = {})
    {
        const fs::path journal = dir_ / "journal", sortie = dir_ / "sortie";
        fs::remove(journal);
        const std::string ecran = affichage.empty() ? x_->name() : affichage;
        pid_t pid = fork();
        if (pid == 0) {
            int f = open(sortie.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
            dup2(f, 1);
            dup2(f, 2);
            setenv("ZZCUR", dir_.c_str(), 1);
            setenv("ZV_JOURNAL", journal.c_str(), 1);
            setenv("ZV_ECHEC", echec.c_str(), 1);
            setenv("DISPLAY", ecran.c_str(), 1);
            setenv("ZVCAM", ZVCAM_FILE, 1);
            for (const std::string& e : env)
                putenv(strdup(e.c_str()));
            std::vector<std::string> mots = {"/bin/sh", ZVCAM_RUN};
            std::istringstream a(arguments);
            for (std::string m; a >> m;)
                mots.push_back(m);
            std::vector<char*> argv;
            for (auto& m : mots)
                argv.push_back(m.data());
            argv.push_back(nullptr);
            execv(argv[0], argv.data());
            _exit(127);
        }
        if (!gestes.empty())
            joue(gestes, journal);
        int s = 0;
        bool fini = false;
        for (int i = 0; i < 6000 && !fini; ++i) {
            fini = waitpid(pid, &s, WNOHANG) == pid;
            if (!fini)
                usleep(10000);
        }
        if (!fini) {
            kill(pid, SIGKILL);
            waitpid(pid, &s, 0);
        }
        Execution r;
        r.status = fini && WIFEXITED(s) ? WEXITSTATUS(s) : -1;
        std::ifstream o(sortie);
        std::stringstream t;
        t << o.rdbuf();
        r.sortie = t.str();
        std::ifstream j(journal);
        for (std::string l; std::getline(j, l);)
            r.journal.push_back(l);
        return r;
    }

    // Waits for the main window, then plays each gesture as a user would with the mouse and
    // the keyboard.
    void joue(const std::vector<Geste>& gestes, const fs::path& journal)
    {
        // The gestures go once the start-up has reached its last redraw, however loaded the
        // machine is.
        for (int i = 0; i < 3000 && occurrences(journal, "redessine_toutes_fenetres") == 0; ++i)
            usleep(10000);
        Display* d = XOpenDisplay(x_->name().c_str());
        ASSERT_NE(d, nullptr);
        // Windows come and go while the tree is walked: a window gone is no error here.
        XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });
        Window w = 0;
        for (int i = 0; i < 3000 && !w; ++i) {
            w = fenetre(d, DefaultRootWindow(d), "Copyright");
            if (!w)
                usleep(10000);
        }
        ASSERT_NE(w, 0u) << "no main window";
        usleep(500000);
        XWindowAttributes a;
        XGetWindowAttributes(d, w, &a);
        int x = 0, y = 0;
        Window enfant;
        XTranslateCoordinates(d, w, DefaultRootWindow(d), 0, 0, &x, &y, &enfant);
        std::map<std::string, size_t> vus;
        for (const Geste& g : gestes) {
            if (g.regarde) {
                g.regarde(d, x, y);
                continue;
            }
            if (g.touche) {
                zvtest::fake_key(d, g.touche);
            } else if (g.cx) {
                zvtest::fake_click(d, x + g.cx, y + g.cy);
            } else if (g.menu) {
                // The menu bar's titles stand about 45 pixels apart from its left end.
                zvtest::fake_click(d, x + 25 + 43 * (g.menu - 1), y + 16);
                for (int i = 0; i < 300 && !menu_deroule(d); ++i)
                    usleep(10000);
                usleep(200000);
                zvtest::fake_click(d, x + 35 + 43 * (g.menu - 1), y + 15 + 23 * g.entree);
            } else {
                // The entry field of the band, low on the right of the message line.
                zvtest::fake_click(d, x + a.width * 6 / 10, y + a.height - 12);
                usleep(100000);
                for (char c : g.frappe) {
                    unsigned long k = c == '!' ? XK_exclam : static_cast<unsigned long>(c);
                    zvtest::fake_key(d, k, c == '!' ? ShiftMask : 0);
                }
                zvtest::fake_key(d, XK_Return);
            }
            usleep(300000);
            if (!g.attendu.empty()) {
                const size_t avant = vus[g.attendu]++;
                for (int i = 0; i < 1500 && occurrences(journal, g.attendu) <= avant; ++i)
                    usleep(10000);
            }
        }
        XCloseDisplay(d);
    }
    static zvtest::Xvfb* x_;
    fs::path dir_;
};

zvtest::Xvfb* Program::x_ = nullptr;

// The end of work: File, Quit.
const Geste FIN = [] {
    Geste g;
    g.menu = 1;
    g.entree = 2;
    return g;
}();

}  // namespace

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
#include <array>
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

// The title of a window, whatever its encoding (Motif writes the titles of its dialogs as
// compound text).
inline std::string nom_fenetre(Display* d, Window w)
{
    XTextProperty p{};
    std::string r;
    if (XGetWMName(d, w, &p) && p.value) {
        char** l = nullptr;
        int n = 0;
        if (Xutf8TextPropertyToTextList(d, &p, &l, &n) >= Success && l) {
            for (int i = 0; i < n; ++i)
                r += l[i];
            XFreeStringList(l);
        }
        XFree(p.value);
    }
    return r;
}

// A viewable window under w whose name holds the text, or 0; narrower than `moins_large`
// pixels when that is not 0.
inline Window fenetre(Display* d, Window w, const char* texte, int moins_large = 0)
{
    XWindowAttributes a;
    if (nom_fenetre(d, w).find(texte) != std::string::npos && XGetWindowAttributes(d, w, &a) &&
        a.map_state == IsViewable && (!moins_large || a.width < moins_large))
        return w;
    Window racine, parent, *enfants = nullptr;
    unsigned nb = 0;
    Window r = 0;
    if (XQueryTree(d, w, &racine, &parent, &enfants, &nb)) {
        for (unsigned i = 0; i < nb && !r; ++i)
            r = fenetre(d, enfants[i], texte, moins_large);
        if (enfants)
            XFree(enfants);
    }
    return r;
}

// A window's place on the screen, root coordinates.
struct Place {
    Window w = 0;
    int x = 0, y = 0, l = 0, h = 0;
    bool coupe(const Place& o) const { return x < o.x + o.l && o.x < x + l && y < o.y + o.h && o.y < y + h; }
};

inline Place place(Display* d, Window w)
{
    Place p;
    p.w = w;
    XWindowAttributes a;
    if (!w || !XGetWindowAttributes(d, w, &a)) return p;
    Window enfant;
    XTranslateCoordinates(d, w, DefaultRootWindow(d), 0, 0, &p.x, &p.y, &enfant);
    p.l = a.width;
    p.h = a.height;
    return p;
}

// The viewable windows under w that have no viewable child.
inline void feuilles(Display* d, Window w, std::vector<Window>* out)
{
    Window racine, parent, *enfants = nullptr;
    unsigned nb = 0;
    bool aucun = true;
    if (XQueryTree(d, w, &racine, &parent, &enfants, &nb)) {
        for (unsigned i = 0; i < nb; ++i) {
            XWindowAttributes a;
            if (XGetWindowAttributes(d, enfants[i], &a) && a.map_state == IsViewable) {
                aucun = false;
                feuilles(d, enfants[i], out);
            }
        }
        if (enfants) XFree(enfants);
    }
    if (aucun) out->push_back(w);
}

// A viewable window named by the text other than `autre` (narrower than `moins_large` when
// that is not 0), waited for 10 s at most; 0 if none.
inline Window attend_fenetre(Display* d, const char* texte, Window autre = 0, int moins_large = 0)
{
    for (int i = 0; i < 100; ++i) {
        Window w = fenetre(d, DefaultRootWindow(d), texte, moins_large);
        if (w && w != autre) return w;
        usleep(100000);
    }
    return 0;
}

// Polls f every 100 ms for up to 10 s; whether it came true.
inline bool attend(const std::function<bool()>& f)
{
    for (int i = 0; i < 100; ++i) {
        if (f()) return true;
        usleep(100000);
    }
    return false;
}

// A path typed key by key into the window that has the keyboard.
inline void tape_chemin(Display* d, const std::string& t)
{
    for (char c : t) {
        unsigned long k = static_cast<unsigned char>(c);
        unsigned m = 0;
        if (c == '/') k = XK_slash;
        else if (c == '.') k = XK_period;
        else if (c == '_') k = XK_underscore, m = ShiftMask;
        else if (c == '-') k = XK_minus;
        else if (c >= 'A' && c <= 'Z') m = ShiftMask;
        zvtest::fake_key(d, k, m);
    }
}

// A screenshot of the whole screen into ZV_SHOT_DIR, when it is set.
inline void capture(const std::string& ecran, const char* nom)
{
    if (const char* dir = getenv("ZV_SHOT_DIR")) {
        const std::string c = "import -display " + ecran + " -window root " + dir + "/" + nom;
        if (system(c.c_str()) != 0) ADD_FAILURE() << c;
    }
}

inline void clique_centre(Display* d, const Place& p) { zvtest::fake_click(d, p.x + p.l / 2, p.y + p.h / 2); }

// The fields of the panel of that title (narrower than `moins_large` when that is not 0), in
// its right half, one a row, top to bottom. Empty without the panel.
inline std::vector<Place> champs_panneau(Display* d, const char* titre, int moins_large = 0)
{
    std::vector<Place> champs;
    Window w = attend_fenetre(d, titre, 0, moins_large);
    if (!w) return champs;
    const Place p = place(d, w);
    std::vector<Window> f;
    feuilles(d, w, &f);
    for (Window c : f)
        if (Place q = place(d, c); q.x > p.x + p.l / 2 && q.h > 10) champs.push_back(q);
    std::sort(champs.begin(), champs.end(), [](auto& a, auto& b) { return a.y < b.y; });
    return champs;
}

// Replaces the text of a panel field and validates it with Return.
inline void remplit_champ(Display* d, const Place& champ, const std::string& texte)
{
    clique_centre(d, champ);
    usleep(100000);
    zvtest::fake_key(d, XK_End);
    for (int i = 0; i < 16; ++i) zvtest::fake_key(d, XK_BackSpace);
    for (char c : texte)
        zvtest::fake_key(d, c == '.' ? XK_period : c == '-' ? XK_minus : static_cast<unsigned long>(c));
    zvtest::fake_key(d, XK_Return);
    usleep(300000);
}

// Clicks the leftmost button of question q, or its rightmost one; false when it has none.
inline bool clique_bouton(Display* d, Window q, bool dernier)
{
    std::vector<Window> f;
    feuilles(d, q, &f);
    std::vector<Place> boutons;
    for (Window w : f)
        if (Place p = place(d, w); p.l > 20 && p.h > 10) boutons.push_back(p);
    if (boutons.empty()) return false;
    const auto gauche = [](auto& a, auto& b) { return a.x < b.x; };
    clique_centre(d, dernier ? *std::max_element(boutons.begin(), boutons.end(), gauche)
                             : *std::min_element(boutons.begin(), boutons.end(), gauche));
    return true;
}

// Answers the question on the screen with its leftmost button (Accept), or its rightmost one
// (Cancel), and waits until it goes.
inline bool repond(Display* d, bool dernier)
{
    Window q = attend_fenetre(d, "Question");
    if (!q || !clique_bouton(d, q, dernier)) return false;
    for (int i = 0; i < 100 && fenetre(d, DefaultRootWindow(d), "Question") == q; ++i)
        usleep(100000);
    return true;
}

inline bool accepte(Display* d) { return repond(d, false); }

// The Elevation panel's flag set, for the vector typed.
inline void coche_vecteur(Display* d)
{
    Window w = attend_fenetre(d, "Elevation");
    if (!w) return;
    const Place p = place(d, w);
    std::vector<Window> f;
    feuilles(d, w, &f);
    Place drapeau{};
    for (Window c : f)
        if (Place q = place(d, c); q.h > 10 && q.x < p.x + p.l / 2 && (drapeau.w == 0 || q.y < drapeau.y))
            drapeau = q;
    if (drapeau.l > 0) clique_centre(d, drapeau);
    usleep(300000);
}

// What the user does once the main window is up: type a text into the entry field of the band
// and Return, pick an entry of the menu bar, click at a place of the main window, or press a key.
struct Geste {
    std::string frappe;
    int menu = 0, entree = 0;  // File = 1 ...; entry row of the pull-down from the top
    int cx = 0, cy = 0;        // a click, from the main window's top-left corner
    unsigned long touche = 0;
    // A line the journal gains by the gesture: the next gesture waits for it, that many seconds
    // at most.
    std::string attendu;
    int secondes = 15;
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
// A pick of the menu bar: title m (File = 1 ...), entry e from the top.
inline Geste menu_barre(int m, int e)
{
    Geste g;
    g.menu = m;
    g.entree = e;
    return g;
}

// A drag inside the window w with the first button, from a third of its width and height,
// ten steps of (dx, dy).
inline void glisse_dans(Display* d, Window w, int dx, int dy)
{
    XWindowAttributes a;
    XGetWindowAttributes(d, w, &a);
    int x = 0, y = 0;
    Window e;
    XTranslateCoordinates(d, w, DefaultRootWindow(d), 0, 0, &x, &y, &e);
    zvtest::fake_motion(d, x + a.width / 3, y + a.height / 3);
    usleep(200000);
    zvtest::fake_button(d, 1, true);
    for (int i = 1; i <= 10; ++i) {
        zvtest::fake_motion(d, x + a.width / 3 + dx * i, y + a.height / 3 + dy * i);
        usleep(60000);
    }
    zvtest::fake_button(d, 1, false);
    usleep(300000);
}

// The button pressed on a main icon at (x, y) of the screen and dragged a few pixels, held, so
// that its pull-down opens.
inline void presse_et_deroule(Display* d, int x, int y)
{
    zvtest::fake_motion(d, x, y);
    usleep(200000);
    zvtest::fake_button(d, 1, true);
    usleep(200000);
    for (int k = 1; k <= 3; ++k) {
        zvtest::fake_motion(d, x + 3 * k, y);
        usleep(100000);
    }
}

// The whole path typed into the file chooser's selection field, which lies across the dialog
// above its row of buttons, then Return; false when no chooser came up.
inline bool tape_au_choix(Display* d, const fs::path& chemin)
{
    Window w = 0;
    if (!attend([&] { return (w = fenetre(d, DefaultRootWindow(d), " a file")) != 0; })) return false;
    usleep(500000);
    const Place p = place(d, w);
    zvtest::fake_click(d, p.x + p.l / 2, p.y + p.h - 93);
    usleep(200000);
    for (int i = 0; i < 80; ++i) zvtest::fake_key(d, XK_Delete);
    for (int i = 0; i < 80; ++i) zvtest::fake_key(d, XK_BackSpace);
    tape_chemin(d, chemin.string());
    zvtest::fake_key(d, XK_Return);
    return true;
}

// The file chooser answered with chemin, and gone; false when no chooser came up.
inline bool repond_au_choix(Display* d, const fs::path& chemin)
{
    if (!tape_au_choix(d, chemin)) return false;
    attend([&] { return fenetre(d, DefaultRootWindow(d), " a file") == 0; });
    return true;
}

// The file chooser's answer as a gesture; *vu says whether the chooser came up.
inline Geste choisit_fichier(const fs::path& chemin, bool* vu, useconds_t apres = 800000)
{
    return regarde([=](Display* d, int, int) {
        *vu = repond_au_choix(d, chemin);
        if (*vu) usleep(apres);
    });
}

// The tolerance panel of the export, looked at, then answered by one of the buttons along its
// bottom (Apply, Cancel, Validate): V validates, C cancels.
inline Geste tolerance(char reponse, bool* vu, const char* photo_nom)
{
    return regarde([=](Display* d, int, int) {
        Window w = 0;
        *vu = attend([&] { return (w = fenetre(d, DefaultRootWindow(d), "DWG/DXF export")) != 0; });
        usleep(500000);
        capture(DisplayString(d), photo_nom);
        std::vector<Window> f;
        feuilles(d, w, &f);
        std::vector<Place> bas;
        int y = 0;
        for (Window x : f)
            if (Place q = place(d, x); q.l > 20 && q.h > 10) {
                if (q.y > y + 5) bas.clear(), y = q.y;
                if (q.y >= y - 5) bas.push_back(q);
            }
        std::sort(bas.begin(), bas.end(), [](const Place& a, const Place& b) { return a.x < b.x; });
        if (bas.size() >= 2)
            clique_centre(d, bas[bas.size() - (reponse == 'V' ? 1 : 2)]);
        attend([&] { return fenetre(d, DefaultRootWindow(d), "DWG/DXF export") == 0; });
        usleep(500000);
    });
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
    // The pixel at root point (x, y), 0 outside the image.
    unsigned long pixel(int x, int y) const
    {
        return x >= x0_ && y >= y0_ && x < x0_ + w_ && y < y0_ + h_ ? XGetPixel(im_, x - x0_, y - y0_) : 0;
    }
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

// The drawing area of the main window, between its titles and its message lines.
inline std::vector<unsigned long> pixels_fenetres(Display* d)
{
    const int x0 = 40, y0 = 80, l = 1200, h = 860;
    Image im(d, x0, y0, l, h);
    std::vector<unsigned long> p;
    if (!im.ok()) return p;
    p.reserve(size_t(l) * h);
    for (int y = y0; y < y0 + h; y++)
        for (int x = x0; x < x0 + l; x++) p.push_back(im.pixel(x, y));
    return p;
}

// The windows as the last command left them, then as a redraw (Ctrl+R) draws them, both
// photographed (nom_left, nom_redrawn): *ecarts the pixels that differ, -1 when a read failed.
inline Geste compare_redessin(long* ecarts, const std::string& nom)
{
    return regarde([ecarts, nom](Display* d, int, int) {
        sleep(1);
        const std::vector<unsigned long> avant = pixels_fenetres(d);
        capture(DisplayString(d), (nom + "_left.png").c_str());
        zvtest::fake_key(d, XK_r, ControlMask);
        sleep(2);
        const std::vector<unsigned long> apres = pixels_fenetres(d);
        capture(DisplayString(d), (nom + "_redrawn.png").c_str());
        *ecarts = avant.size() == apres.size() && !avant.empty() ? 0 : -1;
        for (size_t i = 0; *ecarts >= 0 && i < avant.size(); ++i) *ecarts += avant[i] != apres[i];
    });
}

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

// The entries of the pull-down the view window shows during a drag, left to right, the
// pull-down waited for 5 s at most; empty when none shows. The pull-down is a low top-level
// window wider than `plus_large` pixels.
inline std::vector<Place> entrees_deroulees(Display* d, int plus_large = 300)
{
    Window deroule = 0;
    for (int essai = 0; essai < 50 && !deroule; ++essai) {
        Window racine, parent, *enfants = nullptr;
        unsigned nb = 0;
        if (XQueryTree(d, DefaultRootWindow(d), &racine, &parent, &enfants, &nb)) {
            for (unsigned i = 0; i < nb && !deroule; ++i) {
                XWindowAttributes a;
                if (XGetWindowAttributes(d, enfants[i], &a) && a.map_state == IsViewable && a.width > plus_large &&
                    a.height < 80)
                    deroule = enfants[i];
            }
            if (enfants) XFree(enfants);
        }
        if (!deroule) usleep(100000);
    }
    std::vector<Window> f;
    if (deroule) feuilles(d, deroule, &f);
    std::vector<Place> boutons;
    for (Window w : f)
        if (Place q = place(d, w); q.l >= 16 && q.l < 60 && q.h >= 16) boutons.push_back(q);
    std::sort(boutons.begin(), boutons.end(), [](const Place& a, const Place& b) { return a.x < b.x; });
    return boutons;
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
            std::vector<std::string> mots = {"/bin/sh", lanceur_};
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
                // The entry field of the band, low on the right after the message field.
                zvtest::fake_click(d, x + a.width * 7 / 10, y + a.height - 12);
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
                for (int i = 0; i < 100 * g.secondes && occurrences(journal, g.attendu) <= avant; ++i)
                    usleep(10000);
            }
        }
        XCloseDisplay(d);
    }
    static zvtest::Xvfb* x_;
    fs::path dir_;
    // The starter: make run's, or one of an installation copied for the test.
    std::string lanceur_ = ZVCAM_RUN;
};

zvtest::Xvfb* Program::x_ = nullptr;

// The automatic save, by its code typed at the command prompt.
const Geste SAUVE_AUTO = [] {
    Geste g = frappe("!98");
    g.attendu = "sauv_bdd_elt";
    return g;
}();

// The same typed while a blend is made: the save waits on it (slow under the sanitizers), and
// an Escape pressed before it is done would stop it.
const Geste SAUVE_APRES_CALCUL = [] {
    Geste g = SAUVE_AUTO;
    g.secondes = 180;
    return g;
}();

// The end of work: File, Quit, below Open, Save, Save as and a separator.
const Geste FIN = [] {
    Geste g;
    g.menu = 1;
    g.entree = 4;
    return g;
}();

// The drawing as the user sees it: the view measured on the segment typed from (-80, -40) to
// (-10, -40), clicks of a button at user points, the prompt's pixels and screenshots.
using P = std::array<double, 2>;

class DessinOnScreen : public Program {
protected:
    // The screen point of user point (u, v), root coordinates.
    P ecran(double u, double v) const { return {x0_ + s_ * u, y0_ - s_ * v}; }

    // The pixels of the whole screen, row after row.
    static std::vector<unsigned long> ecran_entier(Display* d)
    {
        Image im(d, 0, 0, 1280, 1024);
        std::vector<unsigned long> p;
        for (int y = 0; y < 1024; y++)
            for (int x = 0; x < 1280; x++) p.push_back(im.pixel(x, y));
        return p;
    }

    // The segment typed from (-80, -40) to (-10, -40), and the view measured on it: the lit row
    // of the lower left quarter of the window, away from the axes and the grid.
    std::vector<Geste> segment()
    {
        return {frappe("!213"), frappe("-80,-40"), frappe("70,0"), touche(XK_Escape),
                regarde([this](Display* d, int x, int y) {
                    mesure_vue(d, x, y, &s_, &x0_, &y0_);
                })};
    }

    // The piece the automatic save wrote, kept under that name in the work directory.
    Geste garde(const char* nom) const
    {
        const fs::path ici = dir_;
        return regarde([ici, nom](Display*, int, int) {
            attend([&] { return fs::exists(ici / "SAUV_BDD"); });
            usleep(800000);
            fs::copy_file(ici / "SAUV_BDD", ici / nom, fs::copy_options::overwrite_existing);
            fs::remove(ici / "SAUV_BDD");
        });
    }

    // The prompt's part of the message line, low on the left of the main window (found by a
    // word of its title).
    static std::vector<unsigned long> invite(Display* d, int x, int y, const char* titre = "Copyright")
    {
        Window w = fenetre(d, DefaultRootWindow(d), titre);
        XWindowAttributes a;
        if (!w || !XGetWindowAttributes(d, w, &a)) return {};
        XImage* im = XGetImage(d, DefaultRootWindow(d), x + 200, y + a.height - 22, 240, 20, AllPlanes, ZPixmap);
        if (!im) return {};
        std::vector<unsigned long> p;
        for (int j = 0; j < 20; ++j)
            for (int i = 0; i < 240; ++i) p.push_back(XGetPixel(im, i, j));
        XDestroyImage(im);
        return p;
    }

    // A click of the button at user point (u, v). With `suite` the click leads to another
    // prompt, which is waited for; otherwise the program is given a moment.
    Geste clic(double u, double v, unsigned bouton, bool suite)
    {
        return regarde([this, u, v, bouton, suite](Display* d, int x, int y) {
            if (s_ <= 0) return;
            const P p = ecran(u, v);
            const std::vector<unsigned long> avant = invite(d, x, y);
            zvtest::fake_click(d, int(std::lround(p[0])), int(std::lround(p[1])), bouton);
            if (!suite) {
                usleep(400000);
                return;
            }
            bool change = false;
            for (int i = 0; i < 200 && !change; ++i) {
                usleep(50000);
                change = invite(d, x, y) != avant;
            }
            if (!change) ADD_FAILURE() << "no new prompt after the click at " << u << ", " << v;
            usleep(200000);
        });
    }

    // Lit pixels inside the loop of the measuring segment and the three going on from its end
    // (x from -80 to -10, y from -40 to 10), off the view's X axis (y = 0).
    int dans_la_boucle(Display* d) const
    {
        Image im(d, 0, 0, 1280, 1024);
        const P a = ecran(-75, 5), b = ecran(-15, -35), axe = ecran(0, 0);
        int n = 0;
        for (int y = int(a[1]); y <= int(b[1]); ++y)
            for (int x = int(a[0]); x <= int(b[0]); ++x)
                if (std::abs(y - axe[1]) > 3) n += im.lit_near(x, y, 0);
        return n;
    }

    // The cursor moved to user point (u, v), then a moment for the figure to follow.
    Geste vers(double u, double v)
    {
        return regarde([this, u, v](Display* d, int, int) {
            if (s_ <= 0) return;
            const P p = ecran(u, v);
            zvtest::fake_motion(d, int(std::lround(p[0])) - 3, int(std::lround(p[1])) - 3);
            usleep(100000);
            zvtest::fake_motion(d, int(std::lround(p[0])), int(std::lround(p[1])));
            usleep(800000);
        });
    }

    // What is drawn along the segment from a to b, user coordinates, in one image: how many of
    // its samples are lit (or dark, `sombre`), and how many were looked at. Samples near the
    // Y axis, drawn itself, are left out.
    struct Trait {
        int vus = 0, testes = 0;
    };
    Trait trait(const Image& im, P a, P b, bool sombre) const
    {
        Trait t;
        for (int k = 0; k <= 20; ++k) {
            const P p = ecran(a[0] + (b[0] - a[0]) * k / 20, a[1] + (b[1] - a[1]) * k / 20);
            if (std::fabs(p[0] - x0_) < 6) continue;
            ++t.testes;
            t.vus += im.lit_near(int(std::lround(p[0])), int(std::lround(p[1])), sombre ? 1 : 2) != sombre;
        }
        return t;
    }
    // The samples f(k / 20), k = 1 to 19, of a user curve in one image: how many are lit within
    // 2 pixels, and how many were looked at (those near the Y axis, drawn itself, are left out).
    Trait le_long(const Image& im, const std::function<P(double)>& f) const
    {
        Trait t;
        for (int k = 1; k < 20; ++k) {
            const P q = f(k / 20.0);
            const P e = ecran(q[0], q[1]);
            if (std::fabs(e[0] - x0_) < 6) continue;
            ++t.testes;
            t.vus += im.lit_near(int(std::lround(e[0])), int(std::lround(e[1])), 2);
        }
        return t;
    }
    // Lit pixels on the row of user ordinate v outside the abscissas u1..u2 and the Y axis.
    int hors(const Image& im, double v, double u1, double u2) const
    {
        const int j = int(std::lround(ecran(0, v)[1]));
        const double g = ecran(u1, 0)[0] - 4, dr = ecran(u2, 0)[0] + 4;
        int n = 0;
        for (int i = int(ecran(-95, 0)[0]); i < int(ecran(95, 0)[0]); ++i)
            if ((i < g || i > dr) && std::fabs(i - x0_) > 4) n += im.lit(i, j) || im.lit(i, j - 1) || im.lit(i, j + 1);
        return n;
    }
    // Waits until every sample of the segments `lus` is lit and every sample of `sombres` dark
    // (10 s at most), then keeps the last look.
    struct Vue {
        std::vector<Trait> lus, sombres;
        std::vector<int> hors;
    };
    Vue vue(Display* d, const std::vector<std::array<P, 2>>& lus, const std::vector<std::array<P, 2>>& sombres) const
    {
        Vue v;
        for (int essai = 0; essai < 100; ++essai) {
            Image im(d, 0, 0, 1280, 1024);
            v = {};
            bool fait = im.ok();
            for (const auto& s : lus) {
                v.lus.push_back(trait(im, s[0], s[1], false));
                v.hors.push_back(hors(im, s[0][1], s[0][0], s[1][0]));
                fait = fait && v.lus.back().vus == v.lus.back().testes;
            }
            for (const auto& s : sombres) {
                v.sombres.push_back(trait(im, s[0], s[1], true));
                fait = fait && v.sombres.back().vus == v.sombres.back().testes;
            }
            if (fait) break;
            usleep(100000);
        }
        return v;
    }
    static void verifie(const Vue& v, const char* quoi)
    {
        for (size_t i = 0; i < v.lus.size(); ++i) {
            EXPECT_GE(v.lus[i].testes, 18) << quoi << ", segment " << i;
            EXPECT_EQ(v.lus[i].vus, v.lus[i].testes) << quoi << ": segment " << i << " lit along its length";
            EXPECT_EQ(v.hors[i], 0) << quoi << ": nothing lit on its row beyond its ends, segment " << i;
        }
        for (size_t i = 0; i < v.sombres.size(); ++i) {
            EXPECT_GE(v.sombres[i].testes, 18) << quoi << ", place " << i;
            EXPECT_EQ(v.sombres[i].vus, v.sombres[i].testes) << quoi << ": place " << i << " left as background";
        }
    }
    void photo(const char* nom)
    {
        if (const char* dir = getenv("ZV_SHOT_DIR")) {
            const std::string c = "import -display " + x_->name() + " -window root " + dir + "/" + nom + ".png";
            if (system(c.c_str()) != 0) ADD_FAILURE() << c;
        }
    }
    double s_ = 0, x0_ = 0, y0_ = 0;
};

}  // namespace

// The plot command on the shared X server: the frame placed by the user through XTest, plots
// written to a plot file and rendered by hp2xx, the preview in window 17 read back from the
// server, and the refusals that leave everything as it was.
#include "ba_att.h"
#include "ba_fen_test.h"
#include "ba_plt.h"
#include "bd_loc.h"
#include "gr_plt.h"
#include "io_dev.h"
#include "x11_ini.h"
#include "x11_ope.h"
#include "zvtest.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

namespace {

namespace fs = std::filesystem;
using batest::Clic;

// One stroke of the plot: its pen and its points in plotter steps.
struct Trait {
    int plume;
    std::vector<std::pair<long, long>> points;
};

// The strokes of an HP-GL text from its IN: SP selects a pen, PU lifts it, PD lowers it, and
// the points of PU, PD and PA go where the pen is (one stroke per run of the pen down).
std::vector<Trait> traits(const std::string& hpgl)
{
    std::vector<Trait> t;
    int plume = 0;
    bool bas = false;
    std::pair<long, long> ici{0, 0};
    size_t k = hpgl.find("IN");
    if (k == std::string::npos) return t;
    auto lettre = [](char c) { return c >= 'A' && c <= 'Z'; };
    while (k + 1 < hpgl.size()) {
        if (!lettre(hpgl[k]) || !lettre(hpgl[k + 1])) {
            ++k;
            continue;
        }
        const std::string op = hpgl.substr(k, 2);
        k += 2;
        std::string args;
        while (k < hpgl.size() && std::strchr("0123456789,.-+ ", hpgl[k])) args += hpgl[k++];
        std::vector<long> v;
        std::stringstream a(args);
        std::string n;
        while (std::getline(a, n, ','))
            if (!n.empty()) v.push_back(std::lround(std::atof(n.c_str())));
        if (op == "SP") {
            plume = v.empty() ? 0 : int(v[0]);
            bas = false;
            continue;
        }
        if (op != "PU" && op != "PD" && op != "PA") continue;
        if (op == "PU") bas = false;
        if (op == "PD" && !bas) {
            t.push_back({plume, {ici}});
            bas = true;
        }
        for (size_t i = 0; i + 1 < v.size(); i += 2) {
            ici = {v[i], v[i + 1]};
            if (bas) t.back().points.push_back(ici);
        }
    }
    return t;
}

class PlotCommand : public batest::Fenetres {
protected:
    void SetUp() override
    {
        Fenetres::SetUp();
        if (HasFatalFailure()) return;
        w_ = ouvre_fen(40, 640, 200, 600);
        select_fenetre(w_);
        setscale(-300, 300, -200, 200);
        // A plotter of 420 x 297 mm at 40 steps a millimetre.
        plot = PLOTTER{};
        plot.language = LANG_HPGL2;
        plot.dim[2] = 16800;
        plot.dim[3] = 11880;
        plot.pas = 25;
        plot.nbpen = 8;
        // The device's pen count, which opening the device reads again.
        istate[IS_COULEURS_PERIPHERIQUE] = 8;
        bstate[BS_SORTIE_TRACEUR] = 1;
        istate[IS_PORT_TRACEUR] = 0;
        istate[IS_OUVERTURE_TRACEUR] = 16;
        istate[IS_ECHELLE_NUMERATEUR] = istate[IS_ECHELLE_DENOMINATEUR] = 1;
        rstate[RS_COEF_UNITE] = 1;
        istate[IS_COULEUR] = 5;
        bstate[BS_CADRE_SORTIE] = 1;
        bstate[BS_TEXTURES_TRACEUR] = 0;
        snprintf(sstate[48], LONG_SSTATE, "%s", sortie_.path().c_str());
        // Temporary names need a work directory.
        setenv("ZZCUR", "/tmp", 1);
        const double aucun[4] = {0, 0, 0, 0};
        affecte_cadre_traceur(-1, aucun);
    }
    void TearDown() override
    {
        if (fenetre_speciale_existe()) close_fenetre_speciale();
        desalloue_equivalences_plotter();
        bstate[BS_TEXTURES_TRACEUR] = 0;
        plot = PLOTTER{};
        unsetenv("ZZCUR");
        Fenetres::TearDown();
    }
    // Two segments of two colours, neither the background nor the neutral colour.
    void dessin()
    {
        c1_ = 3, c2_ = 6;
        for (int* c : {&c1_, &c2_})
            while (*c == grx_recup_couleur_fond() || *c == recup_couleur_neutre() || (c == &c2_ && *c == c1_)) ++*c;
        element(2, {-100, -50, 0, 100, -50, 0}, 0, c1_);
        element(2, {-100, 50, 0, 100, 80, 0}, 0, c2_);
        for (int n = 4; n <= dernier_elt(); ++n) {
            e_trait(1, n);
            e_exis(n);
        }
        traite_bdd_dra(0, dernier_elt());
    }
    // Screen colour c1 to pen 2, c2 to pen 5, used by the plot.
    void equivalences()
    {
        desalloue_equivalences_plotter();
        tab_textures_traceur = static_cast<TEXTURE_TRACEUR*>(mallocC(2 * unsigned(sizeof(TEXTURE_TRACEUR))));
        ASSERT_NE(tab_textures_traceur, nullptr);
        tab_textures_traceur[0] = {0, c1_, 1, 2, 1};
        tab_textures_traceur[1] = {0, c2_, 1, 5, 1};
        nb_textures_traceur = 2;
        istate[IS_COULEURS_PERIPHERIQUE] = 8;
        bstate[BS_TEXTURES_TRACEUR] = 1;
    }
    std::vector<fs::path> fichiers() const
    {
        std::vector<fs::path> f;
        for (const auto& e : fs::directory_iterator(sortie_.path())) f.push_back(e.path());
        std::sort(f.begin(), f.end());
        return f;
    }
    std::string plot_ecrit()
    {
        const auto f = fichiers();
        EXPECT_EQ(f.size(), 1u);
        return f.empty() ? "" : zvtest::read_file(f[0]);
    }
    // Everything the command may change, whole.
    struct Etat {
        std::vector<int32_t> i, b;
        std::vector<double> r, cadre;
        std::vector<std::string> s, fic;
        int fen;
        bool operator==(const Etat&) const = default;
    };
    Etat etat() const
    {
        Etat e;
        e.i.assign(istate, istate + nbt_istate);
        e.b.assign(bstate, bstate + nbt_bstate);
        e.r.assign(rstate, rstate + nbt_rstate);
        for (int k = 0; k < nbt_sstate; ++k) e.s.push_back(sstate[k]);
        double c[4];
        e.fen = recup_cadre_traceur(c);
        e.cadre.assign(c, c + 4);
        for (const auto& f : fichiers()) e.fic.push_back(f.string() + ":" + zvtest::read_file(f));
        return e;
    }
    // The first items that differ, to say what changed.
    static std::string difference(const Etat& a, const Etat& b)
    {
        std::ostringstream o;
        for (size_t k = 0; k < a.i.size(); ++k) if (a.i[k] != b.i[k]) o << "istate " << k << ": " << a.i[k] << " -> " << b.i[k] << "\n";
        for (size_t k = 0; k < a.b.size(); ++k) if (a.b[k] != b.b[k]) o << "bstate " << k << ": " << a.b[k] << " -> " << b.b[k] << "\n";
        for (size_t k = 0; k < a.r.size(); ++k) if (a.r[k] != b.r[k]) o << "rstate " << k << ": " << a.r[k] << " -> " << b.r[k] << "\n";
        for (size_t k = 0; k < a.s.size(); ++k) if (a.s[k] != b.s[k]) o << "sstate " << k << ": " << a.s[k] << " -> " << b.s[k] << "\n";
        if (a.fen != b.fen || a.cadre != b.cadre) o << "frame\n";
        if (a.fic != b.fic) o << "files\n";
        return o.str();
    }
    int w_ = 0, c1_ = 3, c2_ = 6;
    zvtest::TempDir sortie_;
};

// The frame stands on the window picked, centred on the point typed or picked, as large as the
// paper at the scale: numerator / denominator / unit factor paper units per user unit.
TEST_F(PlotCommand, FramePlacedOnTheWindowAtTheScale)
{
    const auto b = boutons({124, 83});
    const struct {
        const char* nom;
        int num, den;
        double unite;
        bool tape;
        double x, y;
    } cas[] = {
        {"1:1 typed centre", 1, 1, 1, true, 0, 0},
        {"1:2 typed centre", 1, 2, 1, true, 0, 0},
        {"2:1 in tenths, picked centre", 2, 1, 10, false, 20, -30},
        {"1:1 picked centre", 1, 1, 1, false, -40, 60},
    };
    for (const auto& c : cas) {
        istate[IS_ECHELLE_NUMERATEUR] = c.num, istate[IS_ECHELLE_DENOMINATEUR] = c.den, rstate[RS_COEF_UNITE] = c.unite;
        const Clic ici = clic_user(w_, c.x, c.y);
        const int r = joue([] { return moniteurtraceur(78, 0); }, [&] {
            pause();
            vers_bouton(b[0]);
            clic();
            pause();
            if (c.tape) {
                saisit("0;0");
                pause();
            }
            clique(ici);
            pause();
            vers_bouton(b[1]);
            clic();
        });
        EXPECT_EQ(r, 83) << c.nom;
        double f[4];
        EXPECT_EQ(recup_cadre_traceur(f), w_) << c.nom;
        const double ratio = double(c.num) / c.den / c.unite;
        const double cx = c.tape ? 0 : ici.xu, cy = c.tape ? 0 : ici.yu;
        const double attendu[4] = {cx - 210 / ratio, cy - 148.5 / ratio, cx + 210 / ratio, cy + 148.5 / ratio};
        for (int k = 0; k < 4; ++k) EXPECT_NEAR(f[k], attendu[k], 1e-9) << c.nom << " side " << k;
    }
}

// A scale of no size (a denominator or unit factor at or below zero, a null numerator) gives
// message 7 and no placement: the command ends with everything as it was.
TEST_F(PlotCommand, ScaleWithoutSizeGivesMessage7)
{
    const auto b = boutons({124, 83});
    const struct {
        int num, den;
        double unite;
    } cas[] = {{1, 0, 1}, {1, -2, 1}, {1, 1, 0}, {1, 1, -1}, {0, 1, 1}};
    for (const auto& c : cas) {
        istate[IS_ECHELLE_NUMERATEUR] = c.num, istate[IS_ECHELLE_DENOMINATEUR] = c.den, rstate[RS_COEF_UNITE] = c.unite;
        const Etat avant = etat();
        bool message = false;
        const int r = joue([] { return moniteurtraceur(78, 0); }, [&] {
            pause();
            vers_bouton(b[0]);
            clic();
            message = ferme_erreur();
            pause();
            vers_bouton(b[1]);
            clic();
        });
        EXPECT_EQ(r, 83) << c.num << "/" << c.den << "/" << c.unite;
        EXPECT_TRUE(message) << c.num << "/" << c.den << "/" << c.unite;
        const Etat apres = etat();
        EXPECT_TRUE(apres == avant) << c.num << "/" << c.den << "/" << c.unite << "\n" << difference(avant, apres);
    }
}

// Preview and plot before any placement: message 370, nothing written, nothing changed.
TEST_F(PlotCommand, PreviewOrPlotWithoutFrame)
{
    for (int code : {81, 82}) {
        const Etat avant = etat();
        bool message = false;
        const int r = joue([code] { return moniteurtraceur(code, 0); }, [&] { message = ferme_erreur(); });
        EXPECT_EQ(r, 0) << code;
        EXPECT_TRUE(message) << code;
        const Etat apres = etat();
        EXPECT_TRUE(apres == avant) << code << "\n" << difference(avant, apres);
        EXPECT_FALSE(fenetre_speciale_existe()) << code;
    }
    // Any other code of the command ends as cancelled.
    EXPECT_EQ(moniteurtraceur(83, 0), 0);
}

// The placed frame fills the paper; each colour is drawn with the pen the equivalence table
// gives it, each element once; hp2xx draws it where the frame maps it.
TEST_F(PlotCommand, PlotSelectsThePensAndFillsTheFrame)
{
    dessin();
    equivalences();
    const double cadre[4] = {-210, -148.5, 210, 148.5};
    affecte_cadre_traceur(w_, cadre);
    const int haut = grx_recup_hauteur_fenetre(get_nofen_systeme(w_));
    const int large = grx_recup_largeur_fenetre(get_nofen_systeme(w_));
    const int bornes[4] = {get_xfen_g(w_), get_xfen_d(w_), get_yfen_b(w_), get_yfen_h(w_)};
    bstate[BS_STOPTRAJET] = 1, bstate[BS_SIMOUTIL] = 1, bstate[BS_ONOFFOUTIL] = 0;
    EXPECT_EQ(moniteurtraceur(82, 0), 0);
    // The window and the switches are given back.
    EXPECT_EQ(grx_recup_hauteur_fenetre(get_nofen_systeme(w_)), haut);
    EXPECT_EQ(grx_recup_largeur_fenetre(get_nofen_systeme(w_)), large);
    const int apres[4] = {get_xfen_g(w_), get_xfen_d(w_), get_yfen_b(w_), get_yfen_h(w_)};
    EXPECT_TRUE(std::equal(bornes, bornes + 4, apres));
    EXPECT_EQ(bstate[BS_STOPTRAJET], 1);
    EXPECT_EQ(bstate[BS_SIMOUTIL], 1);
    EXPECT_EQ(bstate[BS_ONOFFOUTIL], 0);
    const std::string hpgl = plot_ecrit();
    const auto t = traits(hpgl);
    ASSERT_FALSE(t.empty()) << hpgl;
    // User point to plotter steps: the frame onto 16800 x 11880 steps.
    auto pas = [&](double x, double y) {
        return std::pair<double, double>{(x - cadre[0]) / 420 * 16800, (y - cadre[1]) / 297 * 11880};
    };
    auto proche = [](std::pair<long, long> p, std::pair<double, double> q) {
        return std::hypot(p.first - q.first, p.second - q.second) <= 45;
    };
    struct Attendu {
        const char* nom;
        std::pair<double, double> a, b;
        int plume;
    } segments[] = {
        {"first colour", pas(-100, -50), pas(100, -50), 2},
        {"second colour", pas(-100, 50), pas(100, 80), 5},
    };
    for (const auto& s : segments) {
        int vus = 0;
        for (const Trait& k : t) {
            if (k.points.size() < 2) continue;
            const bool aller = proche(k.points.front(), s.a) && proche(k.points.back(), s.b);
            const bool retour = proche(k.points.front(), s.b) && proche(k.points.back(), s.a);
            if (aller || retour) {
                ++vus;
                EXPECT_EQ(k.plume, s.plume) << s.nom;
            }
        }
        EXPECT_EQ(vus, 1) << s.nom << " drawn once\n" << hpgl;
    }
    // The frame: its four corners are the paper's.
    std::vector<std::pair<double, double>> coins = {{0, 0}, {0, 11880}, {16800, 11880}, {16800, 0}};
    for (const auto& c : coins) {
        bool vu = false;
        for (const Trait& k : t)
            for (const auto& p : k.points) vu = vu || proche(p, c);
        EXPECT_TRUE(vu) << "frame corner " << c.first << "," << c.second;
    }
    // Rendered: ink of pen 2 on the first segment, of pen 5 on the second, on the frame's sides.
    const fs::path plt = sortie_.path() / "rendu.hpgl", png = sortie_.path() / "rendu.png";
    {
        std::ofstream(plt) << hpgl;
    }
    for (const auto& f : fichiers())
        if (f != plt) fs::remove(f);
    auto r = zvtest::run_program({"hp2xx", "-q", "-m", "png", "-f", png.string(), "-c", "12345671", "-x", "0", "-X",
                                  "16800", "-y", "0", "-Y", "11880", "-w", "420", "-h", "297", "-d", "40",
                                  plt.string()});
    ASSERT_EQ(r.status, 0) << r.err;
    const fs::path ppm = sortie_.path() / "rendu.ppm";
    r = zvtest::run_program({"convert", png.string(), "-depth", "8", "ppm:" + ppm.string()});
    ASSERT_EQ(r.status, 0) << r.err;
    std::ifstream f(ppm, std::ios::binary);
    std::string magique;
    int w = 0, h = 0, max = 0;
    f >> magique >> w >> h >> max;
    f.get();
    ASSERT_EQ(magique, "P6");
    std::vector<unsigned char> img(size_t(3 * w * h));
    f.read(reinterpret_cast<char*>(img.data()), std::streamsize(img.size()));
    ASSERT_GT(w, 100);
    auto couleur = [&](double sx, double sy) {
        // Steps to pixels of the rendering, rows top-down; the nearest inked pixel around.
        const long cx = std::lround(sx / 16800 * (w - 1)), cy = std::lround((1 - sy / 11880) * (h - 1));
        for (int d = 0; d <= 3; ++d)
            for (long y = cy - d; y <= cy + d; ++y)
                for (long x = cx - d; x <= cx + d; ++x) {
                    if (x < 0 || y < 0 || x >= w || y >= h) continue;
                    const unsigned char* p = &img[size_t(3 * (y * w + x))];
                    if (p[0] != 255 || p[1] != 255 || p[2] != 255) return (unsigned(p[0]) << 16) | (p[1] << 8) | p[2];
                }
        return 0xffffffu;
    };
    // hp2xx's colours: pen 2 red, pen 5 cyan.
    for (int k = 1; k < 10; ++k) {
        const double u = -100 + 20.0 * k;
        const auto p1 = pas(u, -50), p2 = pas(u, 50 + 30 * (u + 100) / 200);
        EXPECT_EQ(couleur(p1.first, p1.second), 0xff0000u) << "first segment at x " << u;
        EXPECT_EQ(couleur(p2.first, p2.second), 0x00ffffu) << "second segment at x " << u;
        EXPECT_NE(couleur(16800.0 * k / 10, 0), 0xffffffu) << "bottom side";
        EXPECT_NE(couleur(16800.0 * k / 10, 11880), 0xffffffu) << "top side";
        EXPECT_NE(couleur(0, 11880.0 * k / 10), 0xffffffu) << "left side";
        EXPECT_NE(couleur(16800, 11880.0 * k / 10), 0xffffffu) << "right side";
    }
    // Nothing else is inked: the middle between the segments and the frame stays white.
    EXPECT_EQ(couleur(pas(0, 0).first, pas(0, 0).second), 0xffffffu);
    EXPECT_EQ(couleur(pas(0, 120).first, pas(0, 120).second), 0xffffffu);
}

// Without the frame switch the plot holds the elements only.
TEST_F(PlotCommand, PlotWithoutTheFrame)
{
    dessin();
    equivalences();
    const double cadre[4] = {-210, -148.5, 210, 148.5};
    affecte_cadre_traceur(w_, cadre);
    bstate[BS_CADRE_SORTIE] = 0;
    EXPECT_EQ(moniteurtraceur(82, 0), 0);
    const auto t = traits(plot_ecrit());
    int dessines = 0;
    for (const Trait& k : t) dessines += k.points.size() >= 2;
    EXPECT_EQ(dessines, 2);
}

// A plot the device refuses (no plot file can be made): message 198, nothing written, nothing
// changed.
TEST_F(PlotCommand, RefusedPlotChangesNothing)
{
    dessin();
    const double cadre[4] = {-210, -148.5, 210, 148.5};
    affecte_cadre_traceur(w_, cadre);
    snprintf(sstate[48], LONG_SSTATE, "%s/absent", sortie_.path().c_str());
    const Etat avant = etat();
    const int haut = grx_recup_hauteur_fenetre(get_nofen_systeme(w_));
    bool message = false;
    const int r = joue([] { return moniteurtraceur(82, 0); }, [&] { message = ferme_erreur(); });
    EXPECT_EQ(r, 0);
    EXPECT_TRUE(message);
    const Etat apres = etat();
    EXPECT_TRUE(apres == avant) << difference(avant, apres);
    EXPECT_EQ(grx_recup_hauteur_fenetre(get_nofen_systeme(w_)), haut);
}

// The preview: window 17 centred on the screen at half its size, the paper as large as it fits,
// the frame on its edges and the elements where the frame maps them, read back from the server.
TEST_F(PlotCommand, PreviewShowsThePaperInWindow17)
{
    dessin();
    const double cadre[4] = {-210, -148.5, 210, 148.5};
    affecte_cadre_traceur(w_, cadre);
    bstate[BS_STOPTRAJET] = 1;
    EXPECT_EQ(moniteurtraceur(81, 0), 0);
    ASSERT_TRUE(fenetre_speciale_existe());
    EXPECT_EQ(bstate[BS_STOPTRAJET], 1);
    settle();
    // The paper rectangle in the window's pixels, from the screen size alone.
    const int W = grx_recup_lar_ecran() / 2 - 2, H = grx_recup_hau_ecran() / 2 - 2;
    const double s = double(H) / W < 297.0 / 420 ? H / 297.0 : W / 420.0;
    const double g = W / 2 - 420 * s / 2, b = H / 2 - 297 * s / 2;
    const auto im = grab(17);
    XWindowAttributes a;
    XGetWindowAttributes(peer_, xwindow(17), &a);
    ASSERT_EQ(im.size(), size_t(a.width) * size_t(a.height));
    const unsigned long fond = im[size_t(a.width) * size_t(a.height / 2) + 2];
    auto encre = [&](double x, double y) {
        // User point of the plot window to a pixel of window 17, rows top-down.
        const double px = g + (x - cadre[0]) / 420 * 420 * s, py = b + (y - cadre[1]) / 297 * 297 * s;
        const long cx = std::lround(px), cy = std::lround(a.height - 1 - py);
        for (int d = 0; d <= 3; ++d)
            for (long yy = cy - d; yy <= cy + d; ++yy)
                for (long xx = cx - d; xx <= cx + d; ++xx)
                    if (xx >= 0 && yy >= 0 && xx < a.width && yy < a.height &&
                        im[size_t(yy) * size_t(a.width) + size_t(xx)] != fond)
                        return true;
        return false;
    };
    for (int k = 1; k < 10; ++k) {
        const double u = -100 + 20.0 * k;
        EXPECT_TRUE(encre(u, -50)) << "first segment at " << u;
        EXPECT_TRUE(encre(u, 50 + 30 * (u + 100) / 200)) << "second segment at " << u;
        EXPECT_TRUE(encre(-210 + 42.0 * k, -148.5)) << "frame bottom";
        EXPECT_TRUE(encre(-210 + 42.0 * k, 148.5)) << "frame top";
        EXPECT_TRUE(encre(-210, -148.5 + 29.7 * k)) << "frame left";
    }
    EXPECT_FALSE(encre(0, 0));
    EXPECT_FALSE(encre(0, 120));
    if (const char* d = getenv("ZV_SHOT_DIR")) screenshot("apercu_trace"), (void)d;
}

// The copy of a window: the current one, or window 1 when none is current, whole on the paper.
TEST_F(PlotCommand, WindowCopyTakesTheCurrentWindowOrWindow1)
{
    dessin();
    ASSERT_EQ(w_, 1);
    for (int courante : {w_, 0}) {
        for (const auto& f : fichiers()) fs::remove(f);
        select_fenetre(courante);
        EXPECT_EQ(copy2plotter(88, 0), 0);
        const auto t = traits(plot_ecrit());
        int dessines = 0;
        for (const Trait& k : t) dessines += k.points.size() >= 2;
        EXPECT_EQ(dessines, 2) << courante;
        EXPECT_EQ(get_fenetre(), courante > 0 ? courante : w_);
    }
}

}  // namespace

namespace {

// Answer 124 takes the frame off the window it stood on (the window's pixels come back as they
// were) and leaves no plot window; the code the user then picks ends the placement.
TEST_F(PlotCommand, NewPlacementTakesTheOldFrameAway)
{
    const auto b = boutons({124, 83});
    const double cadre[4] = {-100, -80, 100, 80};
    affecte_cadre_traceur(w_, cadre);
    select_fenetre(w_);
    sysclearall();
    settle();
    const auto avant = grab(w_);
    std::vector<unsigned long> pendant;
    const int r = joue([] { return moniteurtraceur(78, 0); }, [&] {
        pause();
        pendant = grab(w_);
        vers_bouton(b[0]);
        clic();
        pause();
        vers_bouton(b[1]);
        clic();
    });
    EXPECT_EQ(r, 83);
    double f[4];
    EXPECT_EQ(recup_cadre_traceur(f), -1);
    EXPECT_NE(pendant, avant) << "the frame was shown when the placement began";
    EXPECT_EQ(grab(w_), avant);
}

// Choosing a plotter (123) then cancelling (580) gives back the plotter name, plotter, format,
// open mode and orientation exactly, and the catalogue is no longer loaded.
TEST_F(PlotCommand, CancelledPlotterChoiceRestoresIt)
{
    snprintf(sstate[1], LONG_SSTATE, "%s/", (zvtest::source_dir() / "data").c_str());
    snprintf(sstate[34], LONG_SSTATE, "%s", "FIRST");
    istate[IS_TRACEUR_CHOISI] = 0, istate[IS_FORMAT_TRACEUR] = 1, istate[IS_OUVERTURE_TRACEUR] = 16, bstate[BS_ORIENTATION_TRACEUR] = 0;
    const auto b = boutons({123, 580, 83});
    int charge = -1;
    const int r = joue([] { return moniteurtraceur(78, 0); }, [&] {
        pause();
        vers_bouton(b[0]);
        clic();
        pause(800);
        charge = traceur.nbplotter;
        // The user's changes in the plotter panel.
        snprintf(sstate[34], LONG_SSTATE, "%s", "OTHER");
        istate[IS_TRACEUR_CHOISI] = 1, istate[IS_FORMAT_TRACEUR] = 3, istate[IS_OUVERTURE_TRACEUR] = 4, bstate[BS_ORIENTATION_TRACEUR] = 1;
        vers_bouton(b[1]);
        clic();
        pause();
        vers_bouton(b[2]);
        clic();
    });
    EXPECT_EQ(r, 83);
    EXPECT_GT(charge, 0) << "the catalogue is loaded while the plotter is chosen";
    EXPECT_EQ(traceur.nbplotter, 0);
    EXPECT_STREQ(sstate[34], "FIRST");
    EXPECT_EQ(istate[IS_TRACEUR_CHOISI], 0);
    EXPECT_EQ(istate[IS_FORMAT_TRACEUR], 1);
    EXPECT_EQ(istate[IS_OUVERTURE_TRACEUR], 16);
    EXPECT_EQ(bstate[BS_ORIENTATION_TRACEUR], 0);
}

}  // namespace

// A wall with a door and a window opened in the program and shaded in the OpenGL window
// (!30601), turned by a drag to face the viewer: the window is a hole through the wall and the
// door a notch from its foot, both showing the ground.
#include "zvcam_program.h"
#include "zvcam_base.h"

#include "ba_cal.h"
#include "ba_ini.h"
#include "ba_pce.h"
#include "ba_mem.h"
#include "ba_sta.h"
#include "ba_vue.h"
#include "bd_gen.h"
#include "bd_geo.h"
#include "bd_his.h"
#include "bd_loc.h"
#include "ge_blo_mat.h"
#include "zvacis.h"

#include <cmath>
#include <queue>

namespace {

class ShadedWallOnScreen : public Program {};

using C8 = std::array<std::array<double, 3>, 8>;

int bloc(int type, const C8& c)
{
    const int n = aj_bdd_elt();
    e_type(type, n);
    e_plan(1, n);
    e_couche(1, n);
    e_color(6, n);
    auto* p = static_cast<double*>(mallocC(24 * sizeof(double)));
    double boite[6] = {1e30, 1e30, 1e30, -1e30, -1e30, -1e30};
    for (int k = 0; k < 8; k++)
        for (int j = 0; j < 3; j++) {
            p[3 * k + j] = c[size_t(k)][size_t(j)];
            boite[j] = std::min(boite[j], p[3 * k + j]);
            boite[3 + j] = std::max(boite[3 + j], p[3 * k + j]);
        }
    EXPECT_EQ(ecrit_specifiques_aretes_faces(p, n), 0);
    EXPECT_EQ(e_tabfca(3, 2, boite, n), 1);
    e_exis(n);
    e_visu(n);
    return n;
}

// The wall: 4000 along x from (-2000, -100), 200 thick, 2500 high; the door from 400 to 1300
// along it and up to 2100, the window from 2000 to 3400 and from 900 to 2000.
constexpr double L = 4000, T = 200, H = 2500, X0 = -2000, Y0 = -100;
struct Trou {
    double x0, x1, z0, z1;
};
constexpr Trou PORTE{400, 1300, 0, 2100}, FENETRE{2000, 3400, 900, 2000};

void ecrit_piece_mur(const fs::path& dir, const char* nom)
{
    const std::string rep = dir.string() + "/";
    ouvre_base_sans_fenetre(rep);
    while (dernier_elt() < 11)
        ASSERT_GE(aj_bdd_elt(), 0);
    // Corners 0 to 3 at the bottom (3 and 2 on the front), k + 4 above k.
    const C8 mur = {{{X0, Y0 + T, 0}, {X0 + L, Y0 + T, 0}, {X0 + L, Y0, 0}, {X0, Y0, 0},
                     {X0, Y0 + T, H}, {X0 + L, Y0 + T, H}, {X0 + L, Y0, H}, {X0, Y0, H}}};
    const int m = bloc(200, mur);
    for (const Trou& h : {PORTE, FENETRE}) {
        // Corners 0 to 3 on the front, 4 to 7 behind them.
        const double x[4] = {h.x0, h.x1, h.x1, h.x0}, z[4] = {h.z0, h.z0, h.z1, h.z1};
        C8 c;
        for (int k = 0; k < 4; k++)
            c[size_t(k)] = {X0 + x[k], Y0, z[k]}, c[size_t(k + 4)] = {X0 + x[k], Y0 + T, z[k]};
        const int e = bloc(201, c);
        ASSERT_TRUE(cre_his(e) && all_tri_his(1, e));
        TRIPLET tr;
        init_triplet(&tr);
        tr.p0 = m;
        e_tri_his(0, tr, e);
    }
    creation_liste_ouvertures();
    ASSERT_EQ(ecrit_bdd_elt(rep.c_str(), nom, "MUR.SAT", ""), 1);
    desalloue_ouvertures();
    desalloue_init();
    desalloue_typevue();
    ferme_desalloue_bdd();
}

Geste choisit(const fs::path& chemin, bool* vu) { return choisit_fichier(chemin, vu); }

TEST_F(ShadedWallOnScreen, TheDoorAndTheWindowAreSeenThroughTheShadedWall)
{
    ecrit_piece_mur(dir_, "MUR.PCE");
    if (const char* d = getenv("ZV_SHOT_DIR"))
        fs::copy_file(dir_ / "MUR.PCE", fs::path(d) / "MUR.PCE", fs::copy_options::overwrite_existing);
    bool choix = false, ouverte = false;
    int l = 0, h = 0;
    std::vector<unsigned long> im;
    const Geste ouvert = regarde([&](Display* d, int, int) {
        attend([&] { return nom_fenetre(d, fenetre(d, DefaultRootWindow(d), "Window #1")).find("MUR.PCE") !=
                            std::string::npos; });
        usleep(500000);
    });
    const Geste ombre = regarde([&](Display* d, int, int) {
        Window w = 0;
        ouverte = attend([&] { return (w = fenetre(d, DefaultRootWindow(d), "ZORVAN OpenGL")) != 0; });
        if (!ouverte) return;
        usleep(1500000);
        const Place p = place(d, w);
        // Upward by 90 pixels: the view turns from the top to the front.
        const int x = p.x + p.l / 2, y = p.y + p.h / 2 + 45;
        zvtest::fake_motion(d, x, y);
        usleep(200000);
        zvtest::fake_button(d, 1, true);
        for (int i = 1; i <= 15; ++i) {
            zvtest::fake_motion(d, x, y - 6 * i);
            usleep(60000);
        }
        zvtest::fake_button(d, 1, false);
        usleep(1500000);
        capture(DisplayString(d), "shaded_wall_front.png");
        XImage* x_im = XGetImage(d, w, 0, 0, unsigned(p.l), unsigned(p.h), AllPlanes, ZPixmap);
        if (!x_im) return;
        l = p.l, h = p.h;
        for (int j = 0; j < h; ++j)
            for (int i = 0; i < l; ++i) im.push_back(XGetPixel(x_im, i, j));
        XDestroyImage(x_im);
    });
    const Execution r = run("", "", {frappe("!1030"), choisit(dir_ / "MUR.PCE", &choix), ouvert, frappe("!30601"), ombre,
                                     FIN, touche(XK_n)});
    EXPECT_EQ(r.status, 0) << r.sortie;
    EXPECT_TRUE(choix);
    ASSERT_TRUE(ouverte) << "no OpenGL window";
    ASSERT_FALSE(im.empty());
    const unsigned long sol = im[0];
    auto fond = [&](int i, int j) { return im[size_t(j) * size_t(l) + size_t(i)] == sol; };
    // The wall's front: the box of what is drawn.
    int bx0 = l, by0 = h, bx1 = -1, by1 = -1;
    for (int j = 0; j < h; ++j)
        for (int i = 0; i < l; ++i)
            if (!fond(i, j)) bx0 = std::min(bx0, i), bx1 = std::max(bx1, i), by0 = std::min(by0, j), by1 = std::max(by1, j);
    ASSERT_GT(bx1 - bx0, 50) << "nothing drawn";
    const double bl = bx1 - bx0 + 1, bh = by1 - by0 + 1;
    EXPECT_NEAR(bh / bl, H / L, 0.1) << "the wall seen from the front";
    // The ground seen through, or the wall, at a point of the wall's front given along it and up.
    auto vu_a_travers = [&](double x, double z) {
        return fond(int(std::lround(bx0 + x / L * (bl - 1))), int(std::lround(by1 - z / H * (bh - 1))));
    };
    struct Point {
        double x, z;
        bool trou;
    } points[] = {
        {850, 200, true},    {850, 1000, true},   {850, 1900, true},    // the door, from its foot
        {2700, 1450, true},  {2200, 1100, true},  {3200, 1800, true},   // the window
        {850, 2350, false},  {200, 1000, false},  {1650, 1000, false},  // about the door
        {2700, 500, false},  {2700, 2300, false}, {3700, 1450, false},  // about the window
    };
    for (const Point& q : points)
        EXPECT_EQ(vu_a_travers(q.x, q.z), q.trou) << q.x << ", " << q.z;
}

}  // namespace

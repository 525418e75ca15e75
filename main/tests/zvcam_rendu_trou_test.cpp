// The render command on a piece opened in the program: a patch with a round hole and a closed
// polyhedron beside it. The hole shows the ground of the rendering; the patch and the
// polyhedron are drawn as two bodies apart.
#include "zvcam_program.h"
#include "zvcam_base.h"

#include "ba_cal.h"
#include "ba_ini.h"
#include "ba_pce.h"
#include "ba_sta.h"
#include "ba_vue.h"
#include "bd_cou.h"
#include "bd_elr.h"
#include "bd_gen.h"
#include "bd_geo.h"
#include "bd_his.h"
#include "bd_loc.h"
#include "zvacis.h"

#include <cmath>
#include <cstring>
#include <queue>

namespace {

class RenderedHoleOnScreen : public Program {};

template <class T>
T* copie(const std::vector<T>& v)
{
    auto* p = static_cast<T*>(mallocC(unsigned(v.size() * sizeof(T))));
    std::memcpy(p, v.data(), v.size() * sizeof(T));
    return p;
}

void visible(int n, int couleur, const std::vector<double>& boite)
{
    e_plan(1, n);
    e_color(couleur, n);
    EXPECT_EQ(e_tabfca(3, 2, boite.data(), n), 1);
    e_exis(n);
    e_visu(n);
}

// The piece, written by the program's writer from a database without windows: a flat patch
// over (-90, -60)-(-10, 20) less the disc of radius 20 about its middle, and an octahedron about
// (40, -20) of half-diagonal 20.
void ecrit_piece(const fs::path& dir, const char* nom)
{
    const std::string rep = dir.string() + "/";
    ouvre_base_sans_fenetre(rep);

    const int s = aj_bdd_elt();
    e_type(110, s);
    ASSERT_TRUE(cre_sur(s));
    SURF sf;
    init_surface(&sf);
    sf.nbcu = sf.nbcv = 1, sf.rat = 0, sf.cas = 1, sf.nb = 10, sf.nbu = 4, sf.nbv = 4;
    ASSERT_EQ(e_struct_surface(&sf, s), 1);
    CARREAU c;
    init_carreau(&c);
    c.cas = 1, c.nbpu = c.nbpv = 2, c.degu = c.degv = 1;
    ASSERT_EQ(alloue_adpts_car(2, 2, 0, &c.adrpts), 1);
    const double coins[12] = {-90, -60, 0, -10, -60, 0, -90, 20, 0, -10, 20, 0};
    std::memcpy(c.adrpts, coins, sizeof coins);
    std::vector<double> carre = {0, 0, 1, 0, 1, 1, 0, 1, 0, 0}, cercle;
    for (int k = 0; k <= 64; ++k) {
        const double a = 2 * M_PI * (k % 64) / 64;
        cercle.insert(cercle.end(), {0.5 + 0.25 * std::cos(a), 0.5 + 0.25 * std::sin(a)});
    }
    c.nbcl = 2;
    c.adrnbp = copie(std::vector<int32_t>{int32_t(carre.size() / 2), int32_t(cercle.size() / 2)});
    c.adrlim = static_cast<double**>(mallocC(2 * sizeof(double*)));
    c.adrlim[0] = copie(carre);
    c.adrlim[1] = copie(cercle);
    ASSERT_EQ(e_carreau_surface(&c, 0, 0, s), 1);
    visible(s, 3, {-90, -60, 0, -10, 20, 0});

    const int p = aj_bdd_elt();
    e_type(80, p);
    cre_pol(p);
    const std::vector<double> pts = {60, -20, 0, 20, -20, 0, 40, 0, 0, 40, -40, 0, 40, -20, 20, 40, -20, -20};
    const int tri[8][3] = {{0, 2, 4}, {2, 1, 4}, {1, 3, 4}, {3, 0, 4}, {2, 0, 5}, {1, 2, 5}, {3, 1, 5}, {0, 3, 5}};
    std::vector<int32_t> aretes, faces;
    for (int k = 0; k < 8; ++k) {
        const int e = int(aretes.size() / 2);
        for (int j = 0; j < 3; ++j)
            aretes.insert(aretes.end(), {3 * tri[k][j], 3 * tri[k][(j + 1) % 3]});
        faces.insert(faces.end(), {2 * e, 2 * (e + 1), 2 * (e + 2)});
    }
    e_adrpol(0, 6, copie(pts), p);
    e_adrpol(1, 24, copie(aretes), p);
    e_adrpol(2, 8, copie(faces), p);
    visible(p, 5, {20, -40, -20, 60, 0, 20});

    ASSERT_EQ(ecrit_bdd_elt(rep.c_str(), nom, "TROU.SAT", ""), 1);
    desalloue_init();
    desalloue_typevue();
    ferme_desalloue_bdd();
}

Geste choisit(const fs::path& chemin, bool* vu) { return choisit_fichier(chemin, vu); }

// The regions of one kind of pixel of an image: ground (the colour of its corner) or drawn.
struct Region {
    int pixels = 0, x0 = 1 << 30, y0 = 1 << 30, x1 = -1, y1 = -1;
    bool bord = false;  // touches the image's border
};

std::vector<Region> regions(const std::vector<unsigned long>& im, int l, int h, bool fond)
{
    const unsigned long sol = im[0];
    std::vector<char> vu(im.size(), 0);
    std::vector<Region> r;
    for (int j = 0; j < h; ++j)
        for (int i = 0; i < l; ++i) {
            const size_t k = size_t(j) * size_t(l) + size_t(i);
            if (vu[k] || (im[k] == sol) != fond) continue;
            Region g;
            std::queue<std::pair<int, int>> q;
            q.push({i, j});
            vu[k] = 1;
            while (!q.empty()) {
                auto [x, y] = q.front();
                q.pop();
                ++g.pixels;
                g.x0 = std::min(g.x0, x), g.x1 = std::max(g.x1, x);
                g.y0 = std::min(g.y0, y), g.y1 = std::max(g.y1, y);
                g.bord = g.bord || x == 0 || y == 0 || x == l - 1 || y == h - 1;
                for (auto [dx, dy] : {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}}) {
                    const int u = x + dx, v = y + dy;
                    if (u < 0 || v < 0 || u >= l || v >= h) continue;
                    const size_t m = size_t(v) * size_t(l) + size_t(u);
                    if (!vu[m] && (im[m] == sol) == fond) vu[m] = 1, q.push({u, v});
                }
            }
            // A few stray pixels of the shading's edges are no region.
            if (g.pixels > 20) r.push_back(g);
        }
    return r;
}

TEST_F(RenderedHoleOnScreen, TheHoleOfATrimmedPatchShowsTheGround)
{
    ecrit_piece(dir_, "TROU.PCE");
    if (const char* d = getenv("ZV_SHOT_DIR"))
        fs::copy_file(dir_ / "TROU.PCE", fs::path(d) / "TROU.PCE", fs::copy_options::overwrite_existing);
    bool choix = false, rendu = false;
    std::vector<Region> corps, trous;
    const Geste ouvert = regarde([&](Display* d, int, int) {
        attend([&] { return nom_fenetre(d, fenetre(d, DefaultRootWindow(d), "Window #1")).find("TROU.PCE") !=
                            std::string::npos; });
        usleep(500000);
    });
    const Geste regarde_rendu = regarde([&](Display* d, int, int) {
        Window w = 0;
        rendu = attend([&] { return (w = fenetre(d, DefaultRootWindow(d), "Rendering")) != 0; });
        if (!rendu) return;
        // The image is complete when two looks a second apart agree.
        std::vector<unsigned long> im, avant;
        XWindowAttributes a{};
        for (int essai = 0; essai < 20 && (im.empty() || im != avant); ++essai) {
            avant = im;
            usleep(1000000);
            XGetWindowAttributes(d, w, &a);
            XImage* x = XGetImage(d, w, 0, 0, unsigned(a.width), unsigned(a.height), AllPlanes, ZPixmap);
            if (!x) continue;
            im.clear();
            for (int j = 0; j < a.height; ++j)
                for (int i = 0; i < a.width; ++i) im.push_back(XGetPixel(x, i, j));
            XDestroyImage(x);
        }
        capture(DisplayString(d), "render_trimmed_hole.png");
        if (im.empty()) return;
        corps = regions(im, a.width, a.height, false);
        for (const Region& g : regions(im, a.width, a.height, true))
            if (!g.bord) trous.push_back(g);
    });
    const Execution r =
        run("-m", "", {frappe("!1030"), choisit(dir_ / "TROU.PCE", &choix), ouvert, frappe("!30300"), regarde_rendu, FIN,
                       touche(XK_n)});
    EXPECT_EQ(r.status, 0) << r.sortie;
    EXPECT_TRUE(choix);
    ASSERT_TRUE(rendu) << "no rendering window";
    // Two bodies apart; the patch, on the left, is the wider.
    ASSERT_EQ(corps.size(), 2u);
    std::sort(corps.begin(), corps.end(), [](const Region& a, const Region& b) { return a.x0 < b.x0; });
    const Region &patch = corps[0], &octaedre = corps[1];
    EXPECT_LT(patch.x1, octaedre.x0);
    const double lp = patch.x1 - patch.x0 + 1, hp = patch.y1 - patch.y0 + 1;
    EXPECT_GT(lp, 40);
    EXPECT_NEAR(hp / lp, 1.0, 0.15) << "the 80 x 80 patch";
    EXPECT_NEAR((octaedre.x1 - octaedre.x0 + 1) / lp, 0.5, 0.1) << "the octahedron is 40 wide";
    // One hole, through to the ground, in the patch's middle: half its width, and round.
    ASSERT_EQ(trous.size(), 1u);
    const Region& t = trous[0];
    const double lt = t.x1 - t.x0 + 1, ht = t.y1 - t.y0 + 1;
    EXPECT_NEAR(lt / lp, 0.5, 0.06);
    EXPECT_NEAR(ht / lt, 1.0, 0.1);
    EXPECT_NEAR((t.x0 + t.x1) / 2.0, (patch.x0 + patch.x1) / 2.0, 0.05 * lp);
    EXPECT_NEAR((t.y0 + t.y1) / 2.0, (patch.y0 + patch.y1) / 2.0, 0.05 * lp);
    // A disc fills pi / 4 of its box.
    EXPECT_NEAR(t.pixels / (lt * ht), M_PI / 4, 0.05);
}

}  // namespace

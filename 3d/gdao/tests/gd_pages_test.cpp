// Pages and printing of a sheet with two view windows showing the piece, on a real X server:
// pages added, changed and compacted with their zones kept, each window drawn at its zone's
// extent, and the page printed through the plotting device into a real HP-GL file that is parsed
// here and rendered to PostScript by hp2xx.
#include "gd_feuille_test.h"

#include "gd_impression.h"
#include "gd_vues.h"

#include "ba_dra.h"
#include "gr_plt.h"
#include "io_dev.h"
#include "ba_att.h"

#include <X11/Xutil.h>

#include <array>
#include <cctype>
#include <cstring>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <vector>

namespace {

namespace fs = std::filesystem;

struct Trait {
    bool bas;  // pen down
    int pen;
    double x, y;
};

// The pen moves of an HP-GL plot as a plotter carries them out: PU and PD lift and lower the pen,
// PA and PR move it to absolute or relative coordinates with the pen as it is, each with any
// number of coordinate pairs; SP takes a pen, IN starts afresh; moves inside a polygon's
// definition (PM0 to PM2) only define it; LB's text runs to its terminator; every other command
// is passed over with its parameters.
std::vector<Trait> traits_hpgl(const std::string& texte)
{
    std::vector<Trait> t;
    int pen = 0;
    bool bas = false, relatif = false, polygone = false;
    double x = 0, y = 0;
    size_t i = 0;
    const size_t n = texte.size();
    while (i < n) {
        const unsigned char c = static_cast<unsigned char>(texte[i]);
        if (c == 0x1b) {  // a device command: ESC . ( , ESC . ), ESC % -1 B ...
            i++;
            while (i < n && !std::isupper(static_cast<unsigned char>(texte[i])))
                i++;
            i++;
            continue;
        }
        if (!std::isupper(c) || i + 1 >= n || !std::isupper(static_cast<unsigned char>(texte[i + 1]))) {
            i++;
            continue;
        }
        const std::string ordre = texte.substr(i, 2);
        i += 2;
        if (ordre == "LB") {
            while (i < n && texte[i] != '\x03')
                i++;
            i++;
            continue;
        }
        size_t fin = i;
        while (fin < n && (std::isdigit(static_cast<unsigned char>(texte[fin])) || std::strchr("-+., ", texte[fin])))
            fin++;
        std::vector<double> v;
        std::stringstream s(texte.substr(i, fin - i));
        for (std::string a; std::getline(s, a, ',');)
            if (a.find_first_not_of(' ') != std::string::npos)
                v.push_back(std::stod(a));
        i = fin;
        if (ordre == "SP") {
            pen = v.empty() ? 0 : int(v[0]);
        } else if (ordre == "IN") {
            pen = 0, bas = false, relatif = false, polygone = false, x = y = 0;
        } else if (ordre == "PM") {
            polygone = v.empty() || v[0] != 2;
        } else if (ordre == "PU" || ordre == "PD" || ordre == "PA" || ordre == "PR") {
            if (ordre == "PU" || ordre == "PD")
                bas = ordre == "PD";
            else
                relatif = ordre == "PR";
            for (size_t k = 0; k + 1 < v.size(); k += 2) {
                x = relatif ? x + v[k] : v[k];
                y = relatif ? y + v[k + 1] : v[k + 1];
                if (!polygone)
                    t.push_back({bas, pen, x, y});
            }
        }
    }
    return t;
}

class SheetPages : public gdtest::Document {
protected:
    void SetUp() override
    {
        Document::SetUp();
        if (HasFatalFailure())
            return;
        bstate[BS_COULEURS_PROPRES] = 1;  // elements in their own colours
        bstate[BS_TRACE_CONTENU] = 1;   // the elements drawn on a redraw
        istate[IS_COULEUR] = 5;    // the border's colour, not the background's
        base_ = ouvre_base(100, 1100, 100, 600);
        ASSERT_GT(base_, 0);
        // The piece: two crossing segments in plane 1.
        passerelle_bdd(0);
        ouvre_bdd_dra();
        seg_ = {segment(-50, -30, 50, 30), segment(-50, 30, 50, -30)};
        traite_bdd_dra(0, dernier_elt());
        passerelle_bdd(3);
        e1_ = fenetre(5, -90, 20, -10, 120, 1);
        e2_ = fenetre(5, 10, -120, 90, -20, 2);
        GD_SBDDGDAO m;
        gd_init_membre_liste_bdd(&m);
        m.famille = 1;
        m.no_bdd = 0;
        // With the uniqueness control on, as the program keeps it, the blank database listed next
        // takes an index of its own.
        gd_set_controle_unicite_bdd();
        gd_append_membre_liste_bdd(&m);
        piece_ = m.ind_rep;
        gd_init_remplissage();
        ASSERT_GE(gd_ind_bdd_vierge(), 0);
        ASSERT_NE(gd_ind_bdd_vierge(), piece_);
        // Both windows show the piece on page 1, each at an extent of its own.
        int nb = 0;
        ASSERT_EQ(gd_maj_liste_fen(1, 5, 1, 0, 0, piece_, 1, &nb), 0);
        ASSERT_EQ(gd_maj_liste_fen(1, 5, 2, 0, 0, piece_, 1, &nb), 0);
        gd_affecte_fenetre_remplie(1);
        w_ = {vue(e1_), vue(e2_)};
        ASSERT_GT(w_[0], 0);
        ASSERT_GT(w_[1], 0);
        // Seen from above, as the piece's own first window.
        const double vue[12] = {1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0};
        for (int w : w_)
            memcpy(ma[w], vue, sizeof vue);
        gd_ecrit_zoom_fenetre_gdao(w_[0], -100, 100, -100, 100);
        gd_ecrit_zoom_fenetre_gdao(w_[1], -60, 60, -60, 60);
        gd_recup_attrib_fenetre(1);
        settle();
    }
    // The plotter writes HP-GL into the test's directory.
    void traceur()
    {
        plot = PLOTTER{};
        gdtest::traceur_hpgl(plots_.path().c_str());
    }
    std::string dernier_trace()
    {
        std::string texte;
        for (const auto& e : fs::directory_iterator(plots_.path()))
            if (e.path().extension() == ".PL") {
                texte = zvtest::read_file(e.path());
                fs::rename(e.path(), e.path().string() + ".lu");
                if (getenv("GD_GARDE_TRACES"))
                    fs::copy_file(e.path().string() + ".lu", fs::path(getenv("GD_GARDE_TRACES")) / e.path().filename(),
                                  fs::copy_options::overwrite_existing);
            }
        return texte;
    }
    void TearDown() override
    {
        plot = PLOTTER{};
        unsetenv("ZZCUR");
        Document::TearDown();
    }
    int base_ = 0, e1_ = 0, e2_ = 0, piece_ = -1;
    std::array<int, 2> seg_{}, w_{};
    zvtest::TempDir plots_;
};

TEST_F(SheetPages, PagesAddedChangedAndCompactedKeepTheirZones)
{
    EXPECT_EQ(gd_cherche_derniere_page(), 1);
    EXPECT_EQ(istate[IS_PAGE_DOCUMENT], 1);
    const struct {
        int code, page, pages;
    } pas[] = {{25127, 2, 2}, {25126, 1, 2}, {25126, 1, 2}, {25125, 2, 2}, {25127, 3, 3}, {25124, 1, 3}};
    for (const auto& p : pas) {
        EXPECT_EQ(appel_gdao(p.code, 0), 0) << p.code;
        EXPECT_EQ(istate[IS_PAGE_DOCUMENT], p.page) << p.code;
        EXPECT_EQ(gd_cherche_derniere_page(), p.pages) << p.code;
    }
    // Page 1 still shows the piece at its own extents; the new pages the blank database.
    int ind = -1;
    gd_trouve_bdd2(5, 1, 1, 0, 0, &ind);
    EXPECT_EQ(ind, piece_);
    gd_trouve_bdd2(5, 3, 2, 0, 0, &ind);
    EXPECT_EQ(ind, gd_ind_bdd_vierge());
    EXPECT_EQ(bd[w_[0]], 0);
    EXPECT_NEAR(get_xut_min(w_[1]), -60, 1e-6);
    gd_modif_page(7);
    EXPECT_EQ(gd_cherche_derniere_page(), 7);
    // Blank trailing pages dropped: one page left, page 1 still showing the piece.
    EXPECT_EQ(appel_gdao(25128, 0), 0);
    EXPECT_EQ(gd_cherche_derniere_page(), 1);
    EXPECT_EQ(istate[IS_PAGE_DOCUMENT], 1);
    EXPECT_EQ(bstate[BS_PIECE_MODIFIEE], 1);
    gd_trouve_bdd2(5, 1, 2, 0, 0, &ind);
    EXPECT_EQ(ind, piece_);
    EXPECT_NEAR(get_xut_max(w_[0]), 100, 1e-6);
}

// A page 3 whose zone shows the piece stays, the blank pages after it go.
TEST_F(SheetPages, CompactionKeepsAPageThatShowsADatabase)
{
    gd_modif_page(7);
    int nb = 0, ind = -1;
    ASSERT_EQ(gd_maj_liste_fen(3, 5, 2, 0, 0, piece_, 1, &nb), 0);
    gd_trouve_bdd2(5, 3, 2, 0, 0, &ind);
    ASSERT_EQ(ind, piece_);
    EXPECT_EQ(appel_gdao(25128, 0), 0);
    EXPECT_EQ(gd_cherche_derniere_page(), 3);
}

// Each view window draws the piece at its own extent: the crossing of the two segments, the
// piece's origin, lies at each window's centre pixel, and a segment end at its closed-form pixel.
TEST_F(SheetPages, RedrawShowsEachWindowsDatabaseAtItsExtent)
{
    gd_redessine_toutes_fenetres();
    settle();
    screenshot("gd_pages");
    for (int k = 0; k < 2; k++) {
        const int w = w_[k];
        int W = 0, H = 0;
        grx_recup_taille_fenetre(get_nofen_systeme(w), &W, &H);
        const std::vector<unsigned long> px = grab(w);
        const double x1 = get_xut_min(w), x2 = get_xut_max(w), y1 = get_yut_min(w), y2 = get_yut_max(w);
        auto pixel = [&](double x, double y) {
            const int i = int(std::lround((x - x1) / (x2 - x1) * (W - 1)));
            const int j = int(std::lround((y2 - y) / (y2 - y1) * (H - 1)));
            return std::array<int, 2>{i, j};
        };
        auto trace_pres = [&](std::array<int, 2> p) {
            const unsigned long fond = px[0];
            for (int dj = -2; dj <= 2; dj++)
                for (int di = -2; di <= 2; di++) {
                    const int i = p[0] + di, j = p[1] + dj;
                    if (i >= 0 && j >= 0 && i < W && j < H && px[size_t(j) * size_t(W) + size_t(i)] != fond)
                        return true;
                }
            return false;
        };
        EXPECT_TRUE(trace_pres(pixel(0, 0))) << "window " << k;
        EXPECT_TRUE(trace_pres(pixel(25, 15))) << "window " << k;
        EXPECT_FALSE(trace_pres(pixel(0, 25))) << "window " << k << ": nothing off the segments";
    }
}

// The page printed on portrait paper: the piece's segments (pen 3, their colour) in each window's
// frame, centred on it, halving about the paper's centre at half scale, and the plot read by hp2xx.
// The other strokes are the planes' point markers, of fixed size on the paper.
TEST_F(SheetPages, PrintedPageHoldsEachWindowInsideItsFrame)
{
    traceur();
    istate[IS_ECHELLE_NUMERATEUR] = 1, istate[IS_ECHELLE_DENOMINATEUR] = 1;
    ASSERT_EQ(gd_imprim_page(), 0);
    const std::string plan = dernier_trace();
    ASSERT_FALSE(plan.empty());
    const double pas = 1000.0 / plot.pas;
    double xmin = 0, ymin = 0, xmax = 0, ymax = 0;
    GetDimensionPeriphe(PERIPH_TRACEUR, &xmin, &ymin, &xmax, &ymax);
    const double lx = xmax - xmin, ly = ymax - ymin;
    ASSERT_LT(lx, ly) << "portrait paper";
    // Sheet units to device steps at a scale.
    auto device = [&](double x, double y, double e) {
        return std::array<double, 2>{(lx / 2 + x * e) * pas, (ly / 2 + y * e) * pas};
    };
    const std::array<std::array<double, 4>, 2> cadres = {{{-90, 20, -10, 120}, {10, -120, 90, -20}}};
    auto cadre = [&](const Trait& t, double e) {
        for (int k = 0; k < 2; k++) {
            const auto a = device(cadres[k][0], cadres[k][1], e), b = device(cadres[k][2], cadres[k][3], e);
            if (t.x >= a[0] - 1 && t.x <= b[0] + 1 && t.y >= a[1] - 1 && t.y <= b[1] + 1)
                return k;
        }
        return -1;
    };
    // Each segment is one stroke of pen 3 whose middle is its frame's centre.
    auto segments = [&](const std::vector<Trait>& t, double e) {
        std::array<int, 2> vus = {0, 0};
        for (size_t i = 1; i < t.size(); i++) {
            const Trait &p = t[i - 1], &q = t[i];
            if (!q.bas || q.pen != 3)
                continue;
            const int k = cadre(q, e);
            EXPECT_GE(k, 0) << q.x << " " << q.y;
            EXPECT_EQ(cadre(p, e), k) << p.x << " " << p.y;
            if (k < 0)
                continue;
            const auto a = device(cadres[k][0], cadres[k][1], e), b = device(cadres[k][2], cadres[k][3], e);
            EXPECT_NEAR((p.x + q.x) / 2, (a[0] + b[0]) / 2, 2) << "window " << k;
            EXPECT_NEAR((p.y + q.y) / 2, (a[1] + b[1]) / 2, 2) << "window " << k;
            vus[size_t(k)]++;
        }
        return vus;
    };
    const std::vector<Trait> t1 = traits_hpgl(plan);
    EXPECT_EQ(segments(t1, 1), (std::array<int, 2>{2, 2}));
    // Scale 1 / 2: every stroke of the segments halves about the paper's centre.
    istate[IS_ECHELLE_DENOMINATEUR] = 2;
    ASSERT_EQ(gd_imprim_page(), 0);
    const std::vector<Trait> t2 = traits_hpgl(dernier_trace());
    ASSERT_EQ(t2.size(), t1.size());
    EXPECT_EQ(segments(t2, 0.5), (std::array<int, 2>{2, 2}));
    const double cx = lx / 2 * pas, cy = ly / 2 * pas;
    for (size_t i = 0; i < t1.size(); i++) {
        const bool trace = t1[i].bas || (i + 1 < t1.size() && t1[i + 1].bas);
        if (t1[i].pen != 3 || !trace)
            continue;
        EXPECT_NEAR(t2[i].x - cx, (t1[i].x - cx) / 2, 1.0) << i;
        EXPECT_NEAR(t2[i].y - cy, (t1[i].y - cy) / 2, 1.0) << i;
    }
    // The same plot rendered to PostScript by hp2xx: it strokes the pen-down moves and fits their
    // extent.
    istate[IS_ECHELLE_DENOMINATEUR] = 1;
    ASSERT_EQ(gd_imprim_page(), 0);
    const fs::path hp = plots_.file("page.hp"), eps = plots_.file("page.eps");
    {
        std::ofstream f(hp);
        f << dernier_trace();
    }
    const std::string cmd = "hp2xx -q -m eps -f " + eps.string() + " " + hp.string() + " >/dev/null 2>&1";
    ASSERT_EQ(std::system(cmd.c_str()), 0);
    const std::string ps = zvtest::read_file(eps);
    ASSERT_NE(ps.find("%!PS"), std::string::npos);
    // Its strokes, a move (M) and a draw (D) in its own units: their extent has the plot's proportions and
    // every pen-down move is drawn (the dashed ones in several pieces).
    double x0 = 1e9, y0 = 1e9, x1 = -1e9, y1 = -1e9;
    for (size_t i = 1; i < t1.size(); i++)
        if (t1[i].bas)
            for (const Trait* t : {&t1[i - 1], &t1[i]})
                x0 = std::min(x0, t->x), x1 = std::max(x1, t->x), y0 = std::min(y0, t->y), y1 = std::max(y1, t->y);
    double u0 = 1e9, v0 = 1e9, u1 = -1e9, v1 = -1e9;
    size_t traces = 0;
    const std::regex mouvement("(-?[0-9.]+) +(-?[0-9.]+) +M +(-?[0-9.]+) +(-?[0-9.]+) +D\\b");
    for (auto it = std::sregex_iterator(ps.begin(), ps.end(), mouvement); it != std::sregex_iterator(); ++it) {
        traces++;
        for (int k : {1, 3}) {
            const double u = std::stod((*it)[k]), v = std::stod((*it)[k + 1]);
            u0 = std::min(u0, u), u1 = std::max(u1, u), v0 = std::min(v0, v), v1 = std::max(v1, v);
        }
    }
    size_t bas = 0;
    for (const Trait& t : t1)
        bas += t.bas;
    EXPECT_GE(traces, bas) << "the strokes of the plot";
    ASSERT_GT(u1, u0);
    EXPECT_NEAR((v1 - v0) / (u1 - u0), (y1 - y0) / (x1 - x0), 0.03);
}

// What the plotter writes for a square drawn as one line, read back whole: a move with the pen
// up continued by PA, the four sides as PD and three PA, a polygon's outline that only defines
// it; every side where it was drawn, nothing more.
TEST_F(SheetPages, TheReaderFollowsEveryMoveThePlotterWrites)
{
    traceur();
    ASSERT_EQ(plt_open(plots_.path().c_str(), "CARRE.PL", 16), 0);
    plt_select_pen(4);
    plt_move(100, 100);
    plt_move(1000, 1000);  // the pen already up: PA
    for (const auto& [x, y] : {std::pair{3000, 1000}, {3000, 3000}, {1000, 3000}, {1000, 1000}})
        plt_draw(x, y);
    plt_move(5000, 5000);
    plt_open_polygone();
    plt_draw(6000, 5000);
    plt_draw(6000, 6000);
    plt_close_polygone();
    plt_close();
    const std::string texte = dernier_trace();
    ASSERT_NE(texte.find("PA"), std::string::npos) << "[" << texte << "]";
    const std::vector<Trait> t = traits_hpgl(texte);
    std::vector<std::array<double, 4>> cotes;
    for (size_t i = 1; i < t.size(); i++)
        if (t[i].bas)
            cotes.push_back({t[i - 1].x, t[i - 1].y, t[i].x, t[i].y});
    const std::vector<std::array<double, 4>> attendus = {
        {1000, 1000, 3000, 1000}, {3000, 1000, 3000, 3000}, {3000, 3000, 1000, 3000}, {1000, 3000, 1000, 1000}};
    EXPECT_EQ(cotes, attendus) << texte;
    for (const Trait& m : t)
        EXPECT_EQ(m.pen, 4);
    // A relative move from where the pen is, the pen as it was.
    const std::vector<Trait> r = traits_hpgl("IN;SP2;PU10,10;PD;PR5,0,0,5;PU;PA0,0;");
    ASSERT_EQ(r.size(), 4u);
    EXPECT_TRUE(r[1].bas && r[1].x == 15 && r[1].y == 10);
    EXPECT_TRUE(r[2].bas && r[2].x == 15 && r[2].y == 15);
    EXPECT_FALSE(r[3].bas);
}

// A device that cannot be opened: message 197 and the whole display state as before.
TEST_F(SheetPages, DeviceThatCannotBeOpenedChangesNothing)
{
    ASSERT_TRUE(ouvre_messages(zvtest::data_file("msg").string()));
    traceur();
    bstate[BS_SORTIE_TRACEUR] = 0;
    device_output = 0;
    bstate[BS_VISUEXT] = 1, bstate[BS_MARQUE_TEXTES_VOCAB] = 1;
    gd_montre_petite_fenetre(0, 0);
    auto etat = [&] {
        GD_ATT_FEN_GDAO a;
        gd_init_att_fen(&a);
        gd_fen_copie_att_fgx(base_, &a);
        std::vector<double> v = {double(bstate[BS_VISUEXT]), double(bstate[BS_MARQUE_TEXTES_VOCAB]), double(get_xfen_g(base_)),
                                 double(get_xfen_d(base_)), double(get_yfen_b(base_)), double(get_yfen_h(base_)),
                                 get_xut_min(base_), get_xut_max(base_), get_yut_min(base_), get_yut_max(base_),
                                 double(a.nc), double(a.np), double(a.tp), a.cf0, a.cf1, double(a.gl), double(a.ax)};
        v.insert(v.end(), a.cv, a.cv + 8);
        v.insert(v.end(), a.pv, a.pv + 8);
        return v;
    };
    const auto avant = etat();
    const std::string feuille = etat_feuille();
    int r = 0, largeur = 0;
    joue_avec([&] { r = gd_imprim_page(); }, [&] { largeur = ferme_fenetre_erreur(); });
    EXPECT_EQ(r, 197);
    EXPECT_GT(largeur, 0) << "the error window of message 197";
    EXPECT_EQ(etat(), avant);
    EXPECT_EQ(etat_feuille(), feuille);
    EXPECT_TRUE(fs::is_empty(plots_.path()));
}

}  // namespace

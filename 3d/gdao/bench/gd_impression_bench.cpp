// A sheet page holding one view window of a 10,000-segment piece, laid out and printed through the
// plotting device, against the piece's element drawing plotted directly through the same device
// into the same frame at the same scale: the strokes of the piece must be the same. And a page of
// 16 windows (the base window and 15 view windows, as many as the kernel opens) redrawn, against
// the kernel's redraw of the same windows one by one: the same pixels, with the X requests of each
// counted.
#include "gd_banc.h"

#include "gd_impression.h"
#include "gd_int.h"
#include "gd_vues.h"

#include "ba_att.h"
#include "ba_dra.h"
#include "ba_trc.h"
#include "gr_plt.h"
#include "io_dev.h"

#include <filesystem>
#include <random>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

constexpr int NB_SEGMENTS = 10000;

// The piece: NB_SEGMENTS segments of colour 3 in plane 1, at random in -100..100.
bool piece()
{
    passerelle_bdd(0);
    ouvre_bdd_dra();
    std::mt19937 g(131);
    std::uniform_real_distribution<double> u(-100, 100);
    const int premier = dernier_elt() + 1;
    for (int i = 0; i < NB_SEGMENTS; i++) {
        const int n = aj_bdd_elt();
        if (n < 0 || n >= MAXELT_gen)
            return false;
        double p[6] = {u(g), u(g), 0, u(g), u(g), 0};
        e_type(2, n);
        e_plan(1, n);
        e_color(3, n);
        e_trait(1, n);
        e_tabfca(3, 2, p, n);
        e_exis(n);
        e_stock(n);
    }
    traite_bdd_dra(premier, dernier_elt());
    return true;
}

// A sheet whose view windows (type 5, zones 1 to the number of frames) all show the piece at the
// extent -100..100, seen from above; their window numbers, empty when it could not be laid.
std::vector<int> feuille(gdbench::Banc& b, const std::vector<std::array<double, 4>>& cadres)
{
    b.vide();
    bstate[BS_COULEURS_PROPRES] = 1;
    bstate[BS_TRACE_CONTENU] = 1;
    istate[IS_COULEUR] = 5;
    if (b.base() <= 0 || !piece())
        return {};
    std::vector<int> elts;
    for (size_t k = 0; k < cadres.size(); k++)
        elts.push_back(b.fenetre(5, cadres[k][0], cadres[k][1], cadres[k][2], cadres[k][3], int(k) + 1));
    GD_SBDDGDAO m;
    gd_init_membre_liste_bdd(&m);
    m.famille = 1;
    m.no_bdd = 0;
    gd_set_controle_unicite_bdd();
    gd_append_membre_liste_bdd(&m);
    gd_init_remplissage();
    int nb = 0;
    for (size_t k = 0; k < cadres.size(); k++)
        gd_maj_liste_fen(1, 5, int(k) + 1, 0, 0, m.ind_rep, 1, &nb);
    gd_affecte_fenetre_remplie(1);
    std::vector<int> w;
    const double vue[12] = {1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0};
    for (int e : elts) {
        const int n = b.vue(e);
        if (n <= 0)
            return {};
        // Every plane, kind and colour shown: an earlier sheet's end gave the windows the piece's.
        gxbench::montre_tout(n);
        memcpy(ma[n], vue, sizeof vue);
        gd_ecrit_zoom_fenetre_gdao(n, -100, 100, -100, 100);
        w.push_back(n);
    }
    gd_recup_attrib_fenetre(1);
    b.settle();
    return w;
}

// The plotter writes HP-GL into that directory, on portrait paper, over the device read at start.
void traceur(const fs::path& d)
{
    gdtest::traceur_hpgl(d.c_str());
    istate[IS_ECHELLE_NUMERATEUR] = 1, istate[IS_ECHELLE_DENOMINATEUR] = 1;
}

// The pen-down strokes of pen 3 in the plots written into d, which are removed: each stroke its
// two ends in device steps.
std::vector<std::array<double, 4>> traits(const fs::path& d)
{
    std::string texte;
    for (const auto& e : fs::directory_iterator(d))
        if (e.path().extension() == ".PL") {
            texte += zvtest::read_file(e.path());
            fs::remove(e.path());
        }
    std::vector<std::array<double, 4>> t;
    const std::regex ordre("(PU|PD|SP)([-0-9.,]*)");
    int pen = 0;
    double x = 0, y = 0;
    for (auto it = std::sregex_iterator(texte.begin(), texte.end(), ordre); it != std::sregex_iterator(); ++it) {
        if ((*it)[1] == "SP") {
            pen = (*it)[2].length() ? std::stoi((*it)[2].str()) : 0;
            continue;
        }
        const bool bas = (*it)[1] == "PD";
        std::stringstream s((*it)[2].str());
        std::string a, c;
        while (std::getline(s, a, ',') && std::getline(s, c, ',')) {
            const double nx = std::stod(a), ny = std::stod(c);
            if (bas && pen == 3)
                t.push_back({x, y, nx, ny});
            x = nx, y = ny;
        }
    }
    return t;
}

// The plain way: the device opened, the view window itself made the device's surface with its
// frame's device bounds and its own extent, the piece drawn in device colours, the device closed.
int trace_direct(int w, const std::array<double, 4>& cadre)
{
    const int periph = OpenPeriphe(GetCurrentOutputType());
    if (periph < 0)
        return periph;
    double dx0 = 0, dy0 = 0, dx1 = 0, dy1 = 0, sx = 1, sy = 1;
    GetDimensionPeriphe(periph, &dx0, &dy0, &dx1, &dy1);
    GetNbStepMMPeriphe(periph, &sx, &sy);
    const double lx = dx1 - dx0, ly = dy1 - dy0, e = double(istate[IS_ECHELLE_NUMERATEUR]) / istate[IS_ECHELLE_DENOMINATEUR] / gd_get_rstate9(istate[IS_FENETRE_FEUILLE]);
    const int sysw = get_nofen_systeme(w);
    select_fenetre(w);
    const double u0 = get_xut_min(w), u1 = get_xut_max(w), v0 = get_yut_min(w), v1 = get_yut_max(w);
    int xg = 0, yb = 0, xd = 0, yh = 0;
    double x0 = 0, x1 = 0, y0 = 0, y1 = 0;
    sauve_param_nof(&xg, &yb, &xd, &yh, &x0, &x1, &y0, &y1);
    const int haut = grx_recup_hauteur_fenetre(sysw), large = grx_recup_largeur_fenetre(sysw);
    grx_affecte_hauteur_fenetre(sysw, int(ly * sy));
    grx_affecte_largeur_fenetre(sysw, int(lx * sx));
    init_grafix(periph);
    put_cte_croix(2.5 * sx);
    put_cte_croix_fixe(1);
    put_xfen_g(w, int((lx / 2 + cadre[0] * e) * sx));
    put_xfen_d(w, int((lx / 2 + cadre[2] * e) * sx));
    put_yfen_b(w, int((ly / 2 + cadre[1] * e) * sy));
    put_yfen_h(w, int((ly / 2 + cadre[3] * e) * sy));
    setscale(u0, u1, v0, v1);
    passerelle_bdd(0);
    gd_redess_une_fen_bdd(2, w);
    grx_affecte_hauteur_fenetre(sysw, haut);
    grx_affecte_largeur_fenetre(sysw, large);
    select_fenetre(w);
    restitue_param_nof(xg, yb, xd, yh, x0, x1, y0, y1);
    init_grafix(1);
    passerelle_bdd(GD_BDD_FEUILLE);
    return ClosePeriphe(periph);
}

const std::array<double, 4> CADRE = {-90, -120, 90, 120};

// The anchor alone, on the same sheet and the same device.
void BM_PlotPiece10000(benchmark::State& state)
{
    gdbench::Banc* b = gdbench::banc();
    const std::vector<int> w = b ? feuille(*b, {CADRE}) : std::vector<int>{};
    if (w.size() != 1) {
        state.SkipWithError("no sheet");
        return;
    }
    zvtest::TempDir plots;
    const PLOTTER garde = plot;
    traceur(plots.path());
    size_t n = 0;
    for (auto _ : state) {
        if (trace_direct(w[0], CADRE) != 0) {
            state.SkipWithError("the device did not plot");
            break;
        }
        state.PauseTiming();
                n = traits(plots.path()).size();
        state.ResumeTiming();
    }
    state.counters["strokes"] = double(n);
    plot = garde;
    unsetenv("ZZCUR");
}
BENCHMARK(BM_PlotPiece10000)->Unit(benchmark::kMillisecond)->Iterations(10);

// The subject: the page's zones applied and the page printed (its fields recomputed there).
void BM_PrintSheetPage10000(benchmark::State& state)
{
    gdbench::Banc* b = gdbench::banc();
    const std::vector<int> w = b ? feuille(*b, {CADRE}) : std::vector<int>{};
    if (w.size() != 1) {
        state.SkipWithError("no sheet");
        return;
    }
    zvtest::TempDir plots;
    const PLOTTER garde = plot;
    traceur(plots.path());
    gxbench::Alternance a(state);
    size_t n = 0;
    for (auto _ : state) {
        const int r = a.sujet([&] {
            gd_affecte_fenetre_remplie(1);
            return gd_imprim_page();
        });
        const auto vu = a.hors_mesure([&] { return traits(plots.path()); });
        const int ra = a.ancre([&] { return trace_direct(w[0], CADRE); });
        const auto attendu = a.hors_mesure([&] { return traits(plots.path()); });
        if (r != 0 || ra != 0 || vu.empty() || vu != attendu) {
            state.SkipWithError("the printed page's strokes differ from the piece plotted directly");
            break;
        }
        n = vu.size();
    }
    state.counters["strokes"] = double(n);
    plot = garde;
    unsetenv("ZZCUR");
}
BENCHMARK(BM_PrintSheetPage10000)->Unit(benchmark::kMillisecond)->Iterations(10);

// 15 frames in a grid of 4 by 4 over the portrait sheet, the last place left empty: with the base
// window, the 16 windows the kernel can open.
std::vector<std::array<double, 4>> grille()
{
    std::vector<std::array<double, 4>> c;
    for (int j = 0; j < 4; j++)
        for (int i = 0; i < 4 && c.size() < 15; i++)
            c.push_back({-100 + 50.0 * i + 2, -140 + 70.0 * j + 2, -100 + 50.0 * (i + 1) - 2, -140 + 70.0 * (j + 1) - 2});
    return c;
}

// The pixels of the base window and of every view window.
std::vector<std::vector<unsigned long>> ecran(const std::vector<int>& w)
{
    std::vector<std::vector<unsigned long>> v = {gxbench::image(XtWindow(grx_recup_objet_fen(get_nofen_systeme(istate[IS_FENETRE_FEUILLE]))))};
    for (int n : w)
        v.push_back(gxbench::image(XtWindow(grx_recup_objet_fen(get_nofen_systeme(n)))));
    return v;
}

// The plain way: the kernel's redraw of each window with its database, the base window first,
// with the display switches that the sheet's redraw sets, once for all.
void redessine_fenetres(const std::vector<int>& w)
{
    const int items[] = {1, 5, 18, 23, 25, 26, 29};
    int memo[7];
    for (int k = 0; k < 7; k++)
        memo[k] = bstate[items[k]], bstate[items[k]] = 0;
    const int memo9 = istate[IS_GENRE_GRILLE];
    istate[IS_GENRE_GRILLE] = 1;
    passerelle_bdd(GD_BDD_FEUILLE);
    redessine_c(istate[IS_FENETRE_FEUILLE], 1);
    for (int n : w) {
        passerelle_bdd(bd[n]);
        redessine_c(n, 1);
    }
    for (int k = 0; k < 7; k++)
        bstate[items[k]] = memo[k];
    istate[IS_GENRE_GRILLE] = memo9;
    passerelle_bdd(GD_BDD_FEUILLE);
}

void BM_RedrawPage16Windows(benchmark::State& state)
{
    gdbench::Banc* b = gdbench::banc();
    const std::vector<int> w = b ? feuille(*b, grille()) : std::vector<int>{};
    if (w.size() != 15) {
        state.SkipWithError("no sheet of 16 windows");
        return;
    }
    gxbench::Alternance a(state);
    unsigned long requetes = 0, requetes_ancre = 0;
    for (auto _ : state) {
        const unsigned long r0 = XNextRequest(x11_disp);
        a.sujet([&] {
            gd_redessine_toutes_fenetres();
            XSync(x11_disp, False);
            return 0;
        });
        const unsigned long r1 = XNextRequest(x11_disp);
        const auto vu = a.hors_mesure([&] { return ecran(w); });
        const unsigned long r2 = XNextRequest(x11_disp);
        a.ancre([&] {
            redessine_fenetres(w);
            XSync(x11_disp, False);
            return 0;
        });
        const unsigned long r3 = XNextRequest(x11_disp);
        const bool pareil = a.hors_mesure([&] { return ecran(w) == vu; });
        if (!pareil) {
            state.SkipWithError("the page's redraw and the windows' redraw give different pixels");
            break;
        }
        requetes = r1 - r0, requetes_ancre = r3 - r2;
    }
    state.counters["x_requests"] = double(requetes);
    state.counters["anchor_x_requests"] = double(requetes_ancre);
}
BENCHMARK(BM_RedrawPage16Windows)->Unit(benchmark::kMillisecond)->Iterations(10);

void BM_Redraw16GraphicWindows(benchmark::State& state)
{
    gdbench::Banc* b = gdbench::banc();
    const std::vector<int> w = b ? feuille(*b, grille()) : std::vector<int>{};
    if (w.size() != 15) {
        state.SkipWithError("no sheet of 16 windows");
        return;
    }
    unsigned long requetes = 0;
    for (auto _ : state) {
        const unsigned long r0 = XNextRequest(x11_disp);
        redessine_fenetres(w);
        XSync(x11_disp, False);
        requetes = XNextRequest(x11_disp) - r0;
    }
    state.counters["x_requests"] = double(requetes);
}
BENCHMARK(BM_Redraw16GraphicWindows)->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace

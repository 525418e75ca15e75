// The heavy pickers per call on a private X server: the circle of three constraints, the block
// along the rubber band, the block picker's lines with their parallels and the spline of 1,000 poles being built, each against the same figure's
// device lines drawn by a plain client with one exclusive-or XDrawSegments. Each call is checked:
// the first draws, the second gives every pixel back. The linear dimension and a text of 200
// characters are timed against the very device lines their call sends, caught on their way to
// the server and replayed as one request.
#include "gx_bench.h"

#include <dlfcn.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "ap_svc.h"
#include "ba_cal.h"
#include "ba_cot.h"
#include "ba_txt.h"
#include "ba_sta.h"
#include "bd_pla.h"
#include "ge_blo.h"
#include "ge_cot11.h"
#include "ge_txt.h"
#include "gr_ent.h"
#include "gr_fen.h"
#include "gr_gfx.h"
#include "x11_ini.h"
#include "x11_ope.h"
#include "zvco.h"
#include "zvmi.h"

namespace {

struct Scene {
    bool ok = false;
    int n = 0;
    Scene()
    {
        auto& f = gxbench::fenetre();
        if (!f.ok) return;
        n = f.n;
        gxbench::montre_tout(n);
        affecte_tolc(0.0001, 1e-8, M_PI, 1e10);
        istate[IS_NB_FENETRES] = 1;
        ordfen[1] = n;
        indfen[n] = 0;
        istate[IS_MODE_FENETRE_UNIQUE] = 0;
        istate[IS_PLAN_ACTIF] = 0;
        np[n] = 0;
        tp[n] = 0;
        bf[n] = gl[n] = gi[n] = di[n] = cl[n] = ax[n] = 1;
        bp[n] = 0;
        for (int b : {1, 2, 3, 13, 14, 19, 40, 72, 96}) bstate[b] = 0;
        rstate[RS_ALTITUDE] = 0;
        ok = true;
    }
};

Scene& scene()
{
    static Scene s;
    return s;
}

// One picker call at user point (X, Y) of the window.
void appel(double X, double Y)
{
    select_fenetre(scene().n);
    double x, y;
    usertosys(X, Y, &x, &y);
    appel_mires(mactuel.t, &x, &y, scene().n);
    XSync(x11_disp, False);
}

// The anchor: the same device segments through one exclusive-or XDrawSegments.
void ancre(const std::vector<XSegment>& s)
{
    static GC gc = XCreateGC(x11_disp, scene().n > 0 ? gxbench::fenetre().window() : 0, 0, nullptr);
    XSetFunction(x11_disp, gc, GXxor);
    XSetForeground(x11_disp, gc, 0xffffff);
    XDrawSegments(x11_disp, gxbench::fenetre().window(), gc, const_cast<XSegment*>(s.data()), int(s.size()));
    XSync(x11_disp, False);
}

// The device height the pixel primitives turn y about.
int hauteur_device()
{
    return grx_recup_hauteur_fenetre(get_nofen_systeme(scene().n));
}

std::vector<XSegment> polyligne(const std::vector<double>& p, bool fermee)
{
    const int H = hauteur_device();
    std::vector<XSegment> v;
    const size_t n = p.size() / 3;
    for (size_t i = 0; i + 1 < n + (fermee ? 1 : 0); i++) {
        const size_t j = (i + 1) % n;
        gxbench::ajoute_segment(v, p[3 * i], p[3 * i + 1], p[3 * j], p[3 * j + 1], H);
    }
    return v;
}

// Times the picker at one place (two calls: draw and erase) against the anchor twice; the
// picker's calls are checked to leave the window as it was and to draw in between.
void mesure(benchmark::State& state, double X, double Y, const std::vector<XSegment>& figure)
{
    if (!scene().ok) {
        state.SkipWithError("no X server");
        return;
    }
    const Drawable d = gxbench::fenetre().window();
    sysclearall();
    const auto blanc = gxbench::image(d);
    appel(X, Y);
    const bool dessine = gxbench::image(d) != blanc;
    appel(X, Y);
    if (!dessine || gxbench::image(d) != blanc) {
        state.SkipWithError("the picker does not draw and erase its figure");
        return;
    }
    const PARAM_MIRE garde = mactuel;
    gxbench::Alternance a(state);
    for (auto _ : state) {
        a.sujet([&] {
            appel(X, Y);
            appel(X, Y);
            return 0;
        });
        a.ancre([&] {
            ancre(figure);
            ancre(figure);
            return 0;
        });
    }
    mactuel = garde;
    if (gxbench::image(d) != blanc) state.SkipWithError("a call left pixels behind");
    state.SetItemsProcessed(state.iterations() * 2);
}

// The circle through two picked points and the cursor (family D, three points).
void BM_CircleOfThreeConstraints(benchmark::State& state)
{
    // The program starts first: its start-up sets the picker's parameters.
    if (!scene().ok) {
        state.SkipWithError("no X server");
        return;
    }
    init_param_mire(&mactuel);
    mactuel.t = 112;
    const double a[3] = {300, 300, 0}, b[3] = {600, 400, 0};
    std::copy(a, a + 3, mactuel.e1);
    std::copy(b, b + 3, mactuel.e2);
    std::copy(a, a + 3, mactuel.e3);
    std::copy(b, b + 3, mactuel.e3 + 3);
    mactuel.e3[6] = 0, mactuel.e3[7] = mactuel.e3[8] = 1e10;
    // The circumscribed circle as 64 chords.
    double cer[9];
    const double p[3] = {450, 700, 0};
    cerc_3pts(a, b, p, cer);
    const double r = std::hypot(cer[0] - cer[6], cer[1] - cer[7]);
    std::vector<double> pts;
    for (int i = 0; i < 64; i++)
        pts.insert(pts.end(), {cer[6] + r * std::cos(i * 2 * M_PI / 64), cer[7] + r * std::sin(i * 2 * M_PI / 64), 0});
    mesure(state, 450, 700, polyligne(pts, true));
}

// The block of the first kind along the rubber band: its twelve edges.
void BM_BlockAlongTheRubberBand(benchmark::State& state)
{
    if (!scene().ok) {
        state.SkipWithError("no X server");
        return;
    }
    init_param_mire(&mactuel);
    mactuel.t = 127;
    mactuel.e1[0] = 200, mactuel.e1[1] = 200;
    bstate[BS_SEGMENT_BORNE] = 1;
    istate[IS_MODE_SAISIE_BLOC] = 1, istate[IS_CHOIX_224_226] = 2;
    rstate[RS_LARGEUR_BLOC_DEPART] = rstate[RS_LARGEUR_BLOC_ARRIVEE] = 40, rstate[RS_HAUTEUR_BLOC_DEPART] = rstate[RS_HAUTEUR_BLOC_ARRIVEE] = 30;
    for (int i = 49; i <= 52; i++) rstate[i] = 0;
    double seg[6] = {200, 200, 0, 700, 500, 0}, coins[24], ang[4] = {0, 0, 0, 0};
    calcule_bloc(coins, seg, 2, 30, 30, 40, 40, ang);
    const int H = hauteur_device();
    static const int aretes[12][2] = {{0, 1}, {1, 2}, {2, 3}, {3, 0}, {4, 5}, {5, 6}, {6, 7}, {7, 4}, {0, 4}, {1, 5}, {2, 6}, {3, 7}};
    std::vector<XSegment> v;
    for (const auto& e : aretes)
        gxbench::ajoute_segment(v, coins[3 * e[0]], coins[3 * e[0] + 1], coins[3 * e[1]], coins[3 * e[1] + 1], H);
    mesure(state, 700, 500, v);
    bstate[BS_SEGMENT_BORNE] = 0;
    istate[IS_MODE_SAISIE_BLOC] = 0;
}

// The pixels two drawings change, as a mask.
std::vector<bool> changes(const std::vector<unsigned long>& a, const std::vector<unsigned long>& b)
{
    std::vector<bool> m(a.size());
    for (size_t k = 0; k < a.size() && k < b.size(); k++) m[k] = a[k] != b[k];
    return m;
}

// The block picker of a line mode that draws its parallels: from the first point towards the
// cursor, the line (mode 0 unbounded, mode 3 of fixed length) and four parallels through the
// cursor and the first point. The anchor's segments are the same lines; the picker's figure
// must light the pixels the anchor lights.
void BM_BlockWithParallels(benchmark::State& state)
{
    const int mode = int(state.range(0));
    if (!scene().ok) {
        state.SkipWithError("no X server");
        return;
    }
    init_param_mire(&mactuel);
    mactuel.t = 121;
    const double q[3] = {200, 200, 0}, P[3] = {700, 500, 0};
    mactuel.e1[0] = q[0], mactuel.e1[1] = q[1];
    bstate[BS_SEGMENT_BORNE] = 0;
    istate[IS_MODE_SAISIE_BLOC] = mode, istate[IS_CHOIX_224_226] = 1;
    rstate[RS_LONGUEUR_SEGMENT] = 300;
    bstate[BS_DROITES_MULTIPLES] = 1;
    istate[IS_NB_DECALAGES_SEGMENT] = 4;
    const double decalages[4] = {10, 25, -15, 40};
    for (int j = 0; j < 4; j++) rstate[RS_DECALAGE_SEGMENT_1 + j] = decalages[j];
    const double l = std::hypot(P[0] - q[0], P[1] - q[1]);
    const double u[2] = {(P[0] - q[0]) / l, (P[1] - q[1]) / l}, n[2] = {-u[1], u[0]};
    const int H = hauteur_device();
    // Unbounded lines reach far past the window on both sides; the clipping keeps what shows.
    const double loin = 1e5;
    std::vector<XSegment> v;
    auto ligne = [&](const double* a, const double* b) {
        if (mode == 3) {
            gxbench::ajoute_segment(v, a[0], a[1], b[0], b[1], H);
        } else {
            gxbench::ajoute_segment(v, a[0] - loin * u[0], a[1] - loin * u[1], a[0] + loin * u[0], a[1] + loin * u[1], H);
        }
    };
    const double fin[2] = {q[0] + rstate[RS_LONGUEUR_SEGMENT] * u[0], q[1] + rstate[RS_LONGUEUR_SEGMENT] * u[1]};
    ligne(q, fin);
    for (double o : decalages) {
        const double a[2] = {P[0] + o * n[0], P[1] + o * n[1]}, b[2] = {q[0] + o * n[0], q[1] + o * n[1]};
        ligne(a, b);
    }
    {
        const Drawable d = gxbench::fenetre().window();
        sysclearall();
        const auto blanc = gxbench::image(d);
        appel(P[0], P[1]);
        const auto mire = changes(blanc, gxbench::image(d));
        appel(P[0], P[1]);
        ancre(v);
        const auto plain = changes(blanc, gxbench::image(d));
        ancre(v);
        XWindowAttributes wa;
        XGetWindowAttributes(x11_disp, d, &wa);
        const long W = wa.width, N = long(plain.size());
        // Each pixel the anchor lights has one the picker lights within a pixel of it (the two
        // round their device coordinates apart), and the two light as many.
        auto voisin = [&](long k) {
            for (long dy = -1; dy <= 1; dy++)
                for (long dx = -1; dx <= 1; dx++) {
                    const long j = k + dy * W + dx;
                    if (j >= 0 && j < N && mire[size_t(j)]) return true;
                }
            return false;
        };
        size_t manque = 0, allumes = 0, allumes_mire = 0;
        for (long k = 0; k < N; k++) {
            allumes += plain[size_t(k)];
            allumes_mire += mire[size_t(k)];
            manque += plain[size_t(k)] && !voisin(k);
        }
        const bool meme_nombre = allumes_mire + allumes / 50 >= allumes && allumes + allumes / 50 >= allumes_mire;
        if (allumes == 0 || manque > 0 || !meme_nombre) {
            state.SkipWithError("the picker does not draw the block's lines and parallels");
            return;
        }
    }
    mesure(state, P[0], P[1], v);
    for (int b : {392, 96}) bstate[b] = 0;
    istate[IS_MODE_SAISIE_BLOC] = istate[IS_NB_DECALAGES_SEGMENT] = 0;
}

// The spline of 999 picked points and the cursor: its polygon and its curve.
void BM_SplineOfAThousandPoles(benchmark::State& state)
{
    if (!scene().ok) {
        state.SkipWithError("no X server");
        return;
    }
    static std::vector<double> poles, noeuds;
    poles.clear();
    for (int i = 0; i < 1000; i++) poles.insert(poles.end(), {50 + 0.9 * i, 500 + 300 * std::sin(i * 0.05), 0});
    noeuds.assign(size_t(determine_nombre_noeuds(1000, 3)), 0);
    determine_vecteur_nodal(1000, 3, noeuds.data());
    static MIRE_POINTS_COURBE r;
    r = {poles.data(), noeuds.data(), 999, int(noeuds.size()), 3};
    init_param_mire(&mactuel);
    mactuel.t = 195;
    mactuel.ptr = reinterpret_cast<char*>(&r);
    const double X = poles[3 * 999], Y = poles[3 * 999 + 1];
    std::vector<double> courbe;
    for (int i = 0; i <= 20; i++) {
        double q[3];
        pt_courbe(poles.data(), 1000, 3, noeuds.data(), int(noeuds.size()), 3, std::min(1.0, i / 20.0), q);
        courbe.insert(courbe.end(), q, q + 3);
    }
    std::vector<XSegment> v = polyligne(poles, false), w = polyligne(courbe, false);
    v.insert(v.end(), w.begin(), w.end());
    mesure(state, X, Y, v);
}


// The device lines the pickers send while `capture` is on, caught on their way to the server
// (this program's definitions come first) and passed on.
std::vector<XSegment> capture_lignes;
int capture_autres = 0;
bool capture = false;

}  // namespace

int XDrawLine(Display* d, Drawable w, GC gc, int x1, int y1, int x2, int y2)
{
    if (capture) capture_lignes.push_back(XSegment{short(x1), short(y1), short(x2), short(y2)});
    static auto suite = reinterpret_cast<int (*)(Display*, Drawable, GC, int, int, int, int)>(dlsym(RTLD_NEXT, "XDrawLine"));
    return suite(d, w, gc, x1, y1, x2, y2);
}

int XDrawLines(Display* d, Drawable w, GC gc, XPoint* p, int n, int mode)
{
    if (capture) {
        int x = p[0].x, y = p[0].y;
        for (int i = 1; i < n; i++) {
            const int nx = mode == CoordModePrevious ? x + p[i].x : p[i].x;
            const int ny = mode == CoordModePrevious ? y + p[i].y : p[i].y;
            capture_lignes.push_back(XSegment{short(x), short(y), short(nx), short(ny)});
            x = nx, y = ny;
        }
    }
    static auto suite = reinterpret_cast<int (*)(Display*, Drawable, GC, XPoint*, int, int)>(dlsym(RTLD_NEXT, "XDrawLines"));
    return suite(d, w, gc, p, n, mode);
}

int XDrawSegments(Display* d, Drawable w, GC gc, XSegment* s, int n)
{
    if (capture) capture_lignes.insert(capture_lignes.end(), s, s + n);
    static auto suite = reinterpret_cast<int (*)(Display*, Drawable, GC, XSegment*, int)>(dlsym(RTLD_NEXT, "XDrawSegments"));
    return suite(d, w, gc, s, n);
}

int XDrawPoint(Display* d, Drawable w, GC gc, int x, int y)
{
    if (capture) ++capture_autres;
    static auto suite = reinterpret_cast<int (*)(Display*, Drawable, GC, int, int)>(dlsym(RTLD_NEXT, "XDrawPoint"));
    return suite(d, w, gc, x, y);
}

int XDrawArc(Display* d, Drawable w, GC gc, int x, int y, unsigned l, unsigned h, int a1, int a2)
{
    if (capture) ++capture_autres;
    static auto suite =
        reinterpret_cast<int (*)(Display*, Drawable, GC, int, int, unsigned, unsigned, int, int)>(dlsym(RTLD_NEXT, "XDrawArc"));
    return suite(d, w, gc, x, y, l, h, a1, a2);
}

namespace {

// The device lines of one picker call at (X, Y), and whether the call sent only lines. The
// window is given back by a second call.
bool lignes_d_un_appel(double X, double Y, std::vector<XSegment>* v)
{
    capture_lignes.clear();
    capture_autres = 0;
    capture = true;
    appel(X, Y);
    capture = false;
    appel(X, Y);
    *v = capture_lignes;
    return capture_autres == 0 && !v->empty();
}

// The replayed lines light the pixels the picker lights.
bool memes_pixels(double X, double Y, const std::vector<XSegment>& v)
{
    const Drawable d = gxbench::fenetre().window();
    sysclearall();
    const auto blanc = gxbench::image(d);
    appel(X, Y);
    const auto mire = changes(blanc, gxbench::image(d));
    appel(X, Y);
    ancre(v);
    const auto plain = changes(blanc, gxbench::image(d));
    ancre(v);
    return mire == plain && gxbench::image(d) == blanc;
}

void mesure_capturee(benchmark::State& state, double X, double Y)
{
    std::vector<XSegment> v;
    if (!lignes_d_un_appel(X, Y, &v) || !memes_pixels(X, Y, v)) {
        state.SkipWithError("the caught lines are not the picker's figure");
        return;
    }
    state.counters["lines"] = double(v.size());
    short x1 = 0;
    for (const XSegment& e : v) x1 = std::max({x1, e.x1, e.x2});
    XWindowAttributes wa;
    XGetWindowAttributes(x11_disp, gxbench::fenetre().window(), &wa);
    if (x1 >= wa.width) {
        state.SkipWithError("the figure runs out of the window");
        return;
    }
    mesure(state, X, Y, v);
}

// The linear dimension of two points at its position question, the cursor as its position.
void BM_LinearDimension(benchmark::State& state)
{
    if (!scene().ok) {
        state.SkipWithError("no X server");
        return;
    }
    rstate[RS_HAUTEUR_TEXTE_COTE] = 10, rstate[RS_DECALAGE_TEXTE_COTE] = 0, istate[IS_GENRE_COTE_LINEAIRE] = 2, istate[IS_CAS_COTE_REFERENCE] = 2, istate[IS_JUSTIFICATION_COTE] = istate[IS_FORMAT_COTE_LINEAIRE] = 0;
    rstate[RS_COEF_UNITE] = rstate[RS_COEF_DIMENSION] = 1;
    bstate[BS_SUITE] = bstate[BS_SERIEPARALLEL] = 0;
    bstate[BS_COTE_TRAIT_BIT4] = bstate[BS_COTE_TRAIT_BIT1] = bstate[BS_COTE_TRAIT_BIT2] = 1;
    rstate[RS_DECALAGE_ATTACHE_COTE] = rstate[RS_DECALAGE_LIGNE_COTE] = 2, rstate[RS_DECALAGE_RETRAIT_COTE] = 0, rstate[RS_TAILLE_FLECHE_COTE] = 5;
    static COTATION_LIN c;
    initialise_cote_lin(420, MAXELT_gen, &c);
    for (int i = 0; i < 2; i++) {
        initialise_elt_cotation(&c.elt[i]);
        c.elt[i].typdef = 2, c.elt[i].nplan = 0;
        c.elt[i].trip.pt[0] = i ? 700 : 200, c.elt[i].trip.pt[1] = 300;
    }
    c.numques = 104;
    traitement_cote_lin(&c);
    mactuel = c.entree.mire;
    mesure_capturee(state, 450, 550);
}

// A simple text of 200 characters at the cursor.
void BM_TextOf200Characters(benchmark::State& state)
{
    if (!scene().ok) {
        state.SkipWithError("no X server");
        return;
    }
    static TEXTE t;
    if (t.stxt.len_texte > 0) freeC(t.stxt.texte, unsigned(t.stxt.len_texte));
    std::memset(&t, 0, sizeof t);
    std::string texte;
    for (int i = 0; i < 200; i++) texte += char('A' + i % 26);
    snprintf(sstate[23], LONG_SSTATE, "%s", texte.c_str());
    sstate[85][0] = '\0';
    rstate[RS_HAUTEUR_CAR_TEXTE] = 30, rstate[RS_RAPPORT_CAR_TEXTE] = 0.35, rstate[RS_TEXTE_REEL_194] = rstate[RS_INCLINAISON_TEXTE] = 0;
    istate[IS_ATTACHE_TEXTE_LIGNE] = 1, istate[IS_CADRE_TEXTE] = 1;
    bstate[BS_ROTATION_INSTANTANEE] = bstate[BS_TEXTE_VOCAB] = bstate[BS_DECOMPOSE_BLOC_TEXTE] = 0;
    initialise_texte_simple(TXT_NOFO_SIMPLE, MAXELT_gen, &t);
    t.entree.mire.t = 144;
    t.entree.mire.fen = -1;
    t.entree.mire.ptr = reinterpret_cast<char*>(&t);
    mactuel = t.entree.mire;
    mesure_capturee(state, 20, 500);
}

BENCHMARK(BM_CircleOfThreeConstraints)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BlockAlongTheRubberBand)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BlockWithParallels)->Arg(0)->Arg(3)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SplineOfAThousandPoles)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LinearDimension)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TextOf200Characters)->Unit(benchmark::kMicrosecond);

}  // namespace

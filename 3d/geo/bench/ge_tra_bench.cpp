// The redraw of a window of 100,000 mixed elements (arcs, circles, texts and linear dimensions)
// on a private X server, through the program's path, against a plain client replaying the very
// primitives the modeller draws for them, batched: one XDrawSegments a run of segments of one
// colour, one XDrawLines a polyline. The two are measured in turn; the drawing is checked against
// a redraw element by element, and the anchor's pixels against the drawing's.
#include "x11_xt.h"

#include "ba_cal.h"
#include "ba_cot.h"
#include "ba_dra.h"
#include "ba_sta.h"
#include "ba_trc.h"
#include "ba_txt.h"
#include "bdd.h"
#include "ge_tra.h"
#include "io_dev.h"
#include "x11_des.h"
#include "zvgfx.h"

#include <benchmark/benchmark.h>

#include "gx_bench.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

// The two points of each dimension come on top of these, so the 25,000 passes of the constructor
// write 150,000 elements. The table is asked for 200,000.
constexpr int NB = 100000;  // a quarter of each kind

// The drawing both benchmarks share. The constructor returns early at the first failure and sets
// ok only on its last line, so a half-built piece makes the benchmarks skip rather than measure
// less than they claim.
struct Piece {
    bool ok = false;
    // mkdtemp replaces the six X in place, so the template has to be a writable array and not a
    // string literal.
    char rep[64] = "/tmp/zvtraXXXXXX";
    Piece()
    {
        gxbench::Fenetre& f = gxbench::fenetre();
        if (!f.ok || !mkdtemp(rep)) {
            fprintf(stderr, "no window\n");
            return;
        }
        if (!gxbench::table_elements(2 * NB))
            return;
        snprintf(sstate[33], LONG_SSTATE, "%s", rep);
        rstate[RS_COEF_UNITE] = rstate[RS_COEF_DIMENSION] = 1;
        // Each pass fills one cell of a grid 160 columns wide with a pitch of 6: i = 161 falls in
        // column 1, row 1, with x = y = 26. The last pass, i = 24999, reaches row 156, y = 956.
        for (int i = 0; i < NB / 4; i++) {
            const double x = 20 + (i % 160) * 6.0, y = 20 + (i / 160) * 6.0;
            const double arc[9] = {x + 4, y, 0, x, y + 4, 0, x, y, 0};
            element(3, arc, 3, 2 + i % 4);
            // The first two points coincide, one unit from the third: a closed turn of radius 1.
            // The colour is one step ahead of the arc's, so the two differ in every cell: for i =
            // 3 the arc takes 5 and the circle 2.
            const double cercle[9] = {x + 2, y + 2, 0, x + 2, y + 2, 0, x + 1, y + 2, 0};
            element(6, cercle, 3, 2 + (i + 1) % 4);
            if (!texte(x, y, i) || !cote(x, y, i)) return;
        }
        if (ouvre_bdd_dra() != 0) {
            fprintf(stderr, "no display cache\n");
            return;
        }
        // The elements were written before the display cache was opened, so the whole range is
        // passed to it here in one go.
        traite_bdd_dra(0, dernier_elt());
        const int w = f.n;
        for (int k = -7; k <= 17; k++) ordfen[k] = k;
        istate[IS_NB_FENETRES] = 1;
        // The loop above gives every entry its own index. Entry 1 is then overwritten, so that
        // with a count of one window the order holds just w.
        ordfen[1] = w;
        istate[IS_FENETRE_ACTIVE] = w;
        istate[IS_MODE_FENETRE_UNIQUE] = 0;
        istate[IS_GENRE_GRILLE] = 0;
        indfen[w] = 0;
        bd[w] = indice_passerelle_bdd();
        np[w] = bp[w] = bc[w] = bn[w] = bt[w] = 0;
        bf[w] = gl[w] = gi[w] = di[w] = 1;
        gxbench::montre_tout(w);
        bstate[BS_TRACE_CONTENU] = 1;
        bstate[BS_AXES_VISIBLES] = bstate[BS_AXES_ORIGINE_PLANS] = bstate[BS_POLES] = 0;
        select_fenetre(w);
        ok = true;
    }
    // The piece is a static of piece(), so this runs at program exit and removes the directory
    // with whatever was put in it.
    ~Piece() { std::system((std::string("rm -rf ") + rep).c_str()); }
    // Writes one element and returns its number, which cote() uses to refer to its points. f must
    // hold 3 * nb doubles, that is 9 for an arc or a circle and 3 for a point.
    static int element(int type, const double* f, int nb, int couleur)
    {
        const int n = aj_bdd_elt();
        e_type(type, n);
        e_plan(0, n);
        e_color(couleur, n);
        e_tabfca(3, nb, f, n);
        e_exis(n);
        e_visu(n);
        e_stock(n);
        return n;
    }
    static bool texte(double x, double y, int i)
    {
        TXT t{};
        t.type_texte = TXT_SIMPLE;
        t.typdef = TXT_TYPDEF_LIGNE;
        t.nofo_exec = TXT_NOFO_EXEC;
        t.nb_triplet = 1;
        init_triplet(&t.t0);
        t.t0.pt[0] = x, t.t0.pt[1] = y + 4.5, t.t0.pt[2] = 0;
        t.hautc = 1.2, t.ratiot = 0.8, t.anglet = 0, t.mod_attache = 1;
        char s[16];
        snprintf(s, sizeof s, "T%d", i % 100);
        // The length counts the terminating zero: "T7" gives 3. The record points into the local
        // buffer s, which is valid only until this method returns.
        t.len_texte = int(strlen(s)) + 1;
        t.texte = s;
        int n = -1;
        // The record is written first and yields n; exec_texte then builds the text from that
        // number. The order of the || keeps it from running with n still at -1.
        if (ecrit_texte(1, &t, &n) != 0 || exec_texte(492, n) != 0) {
            fprintf(stderr, "text %d not written\n", i);
            return false;
        }
        e_visu(n);
        return true;
    }
    static bool cote(double x, double y, int i)
    {
        const double pa[3] = {x + 3, y + 1, 0}, pb[3] = {x + 5.5, y + 1, 0};
        const int a = element(1, pa, 1, 3), b = element(1, pb, 1, 3);
        COTATION r;
        initialise_cotation(&r);
        r.type_cote_general = 20;
        r.type_cote_specif = 1;
        r.type_cote_format = 0;
        r.typdef = 7922;
        r.nofo_exec = 420;
        r.nplan = 0;
        r.nb_triplets = 2;
        // The dimension refers to its ends by element number, not by coordinates, so both points,
        // 2.5 apart, must be in the table before the record is written.
        r.t0.p0 = a, r.t1.p0 = b;
        r.flag_trait = 1 | 2 | 4;
        r.offset_attache = 1, r.offset_ligne_cote = 2, r.offset_retrait = 0;
        r.nb_double = 2;
        r.dou[0] = 1.5, r.dou[1] = 0;
        r.tailfleche = 0.5, r.typfleche1 = r.typfleche2 = 2;
        r.justif = 0, r.dx = r.dy = 0;
        r.norme = 0, r.nb_car_ap = 1, r.flag_texte = 0;
        r.prfx[0] = r.cotnom[0] = r.sufx[0] = 0;
        r.tl1 = r.tl2 = 0;
        r.hautc = 0.8, r.ratiot = 1, r.anglet = 0, r.inclint = 0;
        snprintf(r.nom_font, 80, "%s", "ISO.ASC");
        r.typcadre = 0;
        int n = -1;
        if (ecrit_cote(1, &r, &n) != 0 || exec_cote(420, n) != 0) {
            fprintf(stderr, "dimension %d not written\n", i);
            return false;
        }
        e_visu(n);
        return true;
    }
};

Piece& piece()
{
    static Piece p;
    return p;
}

// The primitives of the window's kept pass, as a plain client would send them.
struct Primitives {
    // One drawing request. The flag says which of the two vectors is filled; the other stays
    // empty.
    struct Lot {
        unsigned long couleur;
        bool segments;
        std::vector<XSegment> s;
        std::vector<XPoint> p;
    };
    std::vector<Lot> lots;
    long nombre = 0;
    bool ok = true;
    // Walks the pass entry by entry until grx_entree_traces returns zero. The coordinates are
    // copied, so later redraws cannot change what trace() replays.
    explicit Primitives(const GRX_TRACES* t)
    {
        int sorte = 0, n = 0;
        GRX_ATTRIBUTS_TRACER a{};
        const int16_t *s = nullptr, *p = nullptr;
        for (int i = 0; grx_entree_traces(t, i, &sorte, &a, &s, &p, &n); i++) {
            // Solid thin lines in plain copy are all these elements give.
            ok = ok && (sorte == 0 || sorte == 6) && a.mode != 2048 && a.mode != -1 && a.type_trait == 0 &&
                 a.epaisseur == 0;
            Lot l{static_cast<unsigned long>(grx_recup_couleur(a.coul_trace)), sorte == 0, {}, {}};
            // The pass holds plain 16-bit values. An XSegment is four of them and an XPoint two,
            // so n counts segments here and points in the other branch.
            if (sorte == 0)
                l.s.assign(reinterpret_cast<const XSegment*>(s), reinterpret_cast<const XSegment*>(s) + n);
            else
                l.p.assign(reinterpret_cast<const XPoint*>(p), reinterpret_cast<const XPoint*>(p) + n);
            // A polyline of n points draws n - 1 segments: 33 points add 32.
            nombre += sorte == 0 ? n : n - 1;
            lots.push_back(std::move(l));
        }
    }
    void trace(Drawable d) const
    {
        // Created at the first call and reused afterwards, so each later drawable needs the same
        // root and depth. An empty value mask leaves the X defaults, solid lines of width 0 in
        // copy mode, which is what the constructor checks for.
        static GC gc = XCreateGC(x11_disp, d, 0, nullptr);
        for (const Lot& l : lots) {
            XSetForeground(x11_disp, gc, l.couleur);
            if (l.segments)
                XDrawSegments(x11_disp, d, gc, const_cast<XSegment*>(l.s.data()), int(l.s.size()));
            else
                XDrawLines(x11_disp, d, gc, const_cast<XPoint*>(l.p.data()), int(l.p.size()), CoordModeOrigin);
        }
        // Waits until the server has processed the requests; without it they could still be queued
        // when the call returns.
        XSync(x11_disp, False);
    }
};

void BM_RedrawMixedElements(benchmark::State& state)
{
    if (!piece().ok) {
        state.SkipWithError("no X server or no memory for the piece");
        return;
    }
    const int w = gxbench::fenetre().n;
    const Window x = gxbench::fenetre().window();
    // Element by element once, for the check; then the kept pass.
    change_elts();
    redessine_c(w, 1);
    const std::vector<unsigned long> attendu = gxbench::image(x);
    // No change_elts comes between this call and the one above, so this one replays the kept pass,
    // and passe_gardee is read after it.
    redessine_c(w, 1);
    const Primitives prim(passe_gardee(w));
    if (!prim.ok || prim.lots.empty()) {
        state.SkipWithError("the pass holds other primitives than thin solid lines");
        return;
    }
    if (gxbench::image(x) != attendu) {
        state.SkipWithError("the kept pass does not give the pixels of a redraw element by element");
        return;
    }
    // The window is cleared first, so the lines left by the previous redraw cannot pass for the
    // anchor's own.
    auto ancre = [&] {
        sysattribut_tracer(0, 0, 0, 0, 0);
        sysclearall();
        prim.trace(x);
    };
    gxbench::alterne_images(state, x, [&] { redessine_c(w, 1); }, ancre);
    state.counters["segments"] = double(prim.nombre);
    // The rate is per mixed element, not per segment; the counter above gives the segments.
    state.SetItemsProcessed(state.iterations() * NB);
}
// The server draws in another process, whose work does not show in this one's CPU time, hence the
// wall clock.
BENCHMARK(BM_RedrawMixedElements)->Unit(benchmark::kMillisecond)->UseRealTime();

// The same redraw element by element: what a change of every element costs.
void BM_RedrawMixedElementsDrawnAnew(benchmark::State& state)
{
    if (!piece().ok) {
        state.SkipWithError("no X server or no memory for the piece");
        return;
    }
    const int w = gxbench::fenetre().n;
    const Window x = gxbench::fenetre().window();
    redessine_c(w, 1);
    redessine_c(w, 1);
    // Copied once before the loop, so the change_elts calls of the subject leave the anchor's
    // primitives as they are.
    const Primitives prim(passe_gardee(w));
    auto ancre = [&] {
        sysattribut_tracer(0, 0, 0, 0, 0);
        sysclearall();
        prim.trace(x);
    };
    // The marking belongs to the measured subject, and it is repeated each time because a redraw
    // without it would use the kept pass.
    gxbench::alterne_images(state, x, [&] { change_elts(); redessine_c(w, 1); }, ancre);
    state.SetItemsProcessed(state.iterations() * NB);
}
BENCHMARK(BM_RedrawMixedElementsDrawnAnew)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

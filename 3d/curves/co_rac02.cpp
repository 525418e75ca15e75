// The blend, break and Bezier blend commands: their dialogues, the blend elements, trimmed copies
// and Bezier blends they write with their history records, and the re-execution of each.
#include "zvco.h"

#include <cmath>
#include <cstring>
#include <vector>

#include "ba_cal.h"
#include "ba_dmo.h"
#include "ba_mon.h"
#include "bd_cou.h"
#include "bd_geo.h"
#include "bd_his.h"
#include "bd_max.h"
#include "bd_olg.h"
#include "bd_pla.h"
#include "ba_cnv.h"
#include "co_int.h"
#include "ge_rch.h"
#include "ge_tgt.h"
#include "ge_tra.h"
#include "ge_vec.h"
#include "gr_ent.h"
#include "gr_uti.h"
#include "io_fer.h"
#include "io_fic.h"
#include "io_fmn.h"

namespace {

// Stored as the second history entry of a blend and of a trimmed copy. The first entry holds the
// variant (20010 + variant) or the side code (20100 + side), which re-execution subtracts back
// out.
constexpr int CODE_CALC_RAC = 20013, CODE_LIMI_RAC = 20014;
// Undo codes: one new element, a blend or break.
constexpr int DMOINS_CREATION = 150, DMOINS_RACCORD = 162;

// A curve tuple owning its arrays (from the tracked allocator).
struct CourbeCo {
    double *p = nullptr, *k = nullptr;
    int np = 0, deg = 0, nk = 0, kind = 0;
    // Both sizes are worked out again from np, kind and nk at release, so these must describe the
    // arrays held and must not be changed once p and k are set.
    ~CourbeCo()
    {
        libere_reels_co(p, size_t(np) * dim_pole_co(kind));
        libere_reels_co(k, size_t(nk));
    }
};

// Element e as a curve in the frame of work plane `plan`; 0 or an error code.
int charge_courbe(int plan, int e, CourbeCo& c)
{
    // The element is read into the one shared buffer, and the l_ calls below that take no element
    // number read from there. Anything a caller still needs from a previously buffered element
    // must be copied out beforehand.
    if (litout_elt(e) != 1) return 158;
    int32_t plan_e = 0;
    int err = 0;
    l_long(1, &plan_e, &err);
    err = 0;
    // The result says whether the poles must be projected into `plan`, while err says that the two
    // planes do not go together. The projection itself waits until the poles are loaded.
    const int proj = validite_projection(plan, plan_e, &err);
    if (err) return err;
    const int type = l_type(e);
    double f[9] = {};
    l_fca(f);
    // A segment becomes a degree 1 curve with two Cartesian poles and no knots, so its parameter
    // runs from 0 at the first end to 1 at the second.
    if (type == 2) {
        c.kind = 1, c.np = 2, c.deg = 1;
        if (!(c.p = copie_reels_co(f, 6))) return 83;
    } else if (type == 3) {
        int t = 0;
        if (cercle2nurbs(f, &c.p, &c.np, &c.deg, &c.k, &c.nk, &t) != 0) return 259;
        // Brings an element type into the range of curve kinds: 101, the type given to Bezier
        // blends, would become 2, the kind those blends are stored with.
        c.kind = t - 99;
    } else {
        COURBE cb;
        init_courbe(&cb);
        if (!l_struct_courbe(&cb, e) || !cb.adrpts || cb.cas < 1 || cb.cas > 4) return 324;
        c.kind = cb.cas, c.np = cb.nbp, c.deg = cb.deg, c.nk = cb.nbn;
        // Copies are taken because the destructor frees these arrays and the projection below
        // overwrites the poles in place.
        c.p = copie_reels_co(cb.adrpts, size_t(cb.nbp) * dim_pole_co(cb.cas));
        c.k = cb.nbn > 0 ? copie_reels_co(cb.adrnod, size_t(cb.nbn)) : nullptr;
        if (!c.p || (cb.nbn > 0 && !c.k)) return 324;
    }
    if (proj) {
        const int dim = dim_pole_co(c.kind);
        for (int i = 0; i < c.np; i++) {
            double* q = c.p + size_t(i) * dim;
            // A weighted pole is projected in Cartesian form and weighted again: (4, 2, 0, 2) is
            // projected as the point (2, 1, 0), then multiplied by 2. A weight within tolmC of
            // zero is replaced by 1, so there is no division by it.
            const double w = dim == 4 && std::fabs(q[3]) > tolmC ? q[3] : 1;
            for (int j = 0; j < 3; j++) q[j] /= w;
            proj_3d(1, q);
            for (int j = 0; j < 3; j++) q[j] *= w;
        }
    }
    return 0;
}

// The history member tri[0] of the buffered element.
struct Entree {
    // What the fields hold depends on the record. For a blend, pt is u1, u2 and the radius, p0 and
    // p1 the two elements, m0 and m1 the sides. For a trimmed copy, p0 is the source and p1 the
    // blend. For a Bezier blend, m0 and m1 are the picked ends.
    double pt[3] = {};
    int p0 = 0, p1 = 0, m0 = 0, m1 = 0;
};
Entree lit_entree()
{
    Entree t;
    l_touthys(0, t.pt, &t.p0, &t.p1, &t.m0, &t.m1);
    // The references serve as element numbers afterwards, so a sign stored with them is dropped.
    t.p0 = std::abs(t.p0), t.p1 = std::abs(t.p1);
    return t;
}

// A new element from the history buffer: its number, or 6 / a negative code into *r.
int ajoute(int* element)
{
    *element = ajoute_elt();
    if (*element == 0) return 6;
    if (*element < 0) return *element;
    return 0;
}

// The bite flag from the error, the buffer written back into element e, a deleted one deleted
// again; the error, or -9997 when it cannot be written.
int termine_elt(int e, int erreur, bool supprime)
{
    if (erreur)
        a_bite();
    else
        e_bite();
    // A failed write is reported only when nothing failed earlier, so the caller gets the first
    // cause.
    if (ecrit_elt(e) != 1 && !erreur) erreur = -9997;
    if (supprime) supprime_elt(e);
    return erreur;
}

// The elements a command made, deleted again when it fails.
struct Crees {
    // The order matters: construit puts the blend first, and publie takes front() as the blend and
    // draws the rest as copies.
    std::vector<int> elts;
    void supprime() const
    {
        for (int e : elts) sup_bdd_elt(e);
    }
};

// One pick: window, point, the step's answer.
struct Clic {
    int fen = 0;
    double x = 0, y = 0;
};

// The mask is withdrawn before the answer is looked at, so that going back or cancelling does not
// leave it in force.
int entree_point(int message, PARAM_MIRE& m, int second, Clic& c)
{
    init_mask_flying_enculator(0, 0, 66, 0, 0, second);
    const int r = entreed(message, 4, &m, &c.fen, &c.x, &c.y);
    annule_mask_flying_enculator();
    return r;
}

// True when the click was consumed as an information request or fell in no window. The dialogue
// steps then return 0 without advancing, which makes the command loop ask the same question again.
bool clic_refuse(const Clic& c)
{
    int modf = 0;
    return traitement_infos_clic(1, &modf, 0) != 0 || c.fen <= 0;
}

// The plane of element e tried against work plane `plan`: false with the error shown.
bool plan_accepte(int plan, int e)
{
    // Only err decides here. Whether a projection is needed is ignored, since charge_courbe finds
    // that out again when it loads the element.
    int err = 0;
    validite_projection(plan, l_plan(e), &err);
    if (err) dispe(err, 0, 1);
    return err == 0;
}

// --- Curve blend dialogue ---
struct Raccord {
    // Variant 1 is the tangent segment, 4 the plain crossing, 2 and 3 the fillet. Variant 3 is
    // turned into 2 by finit_raccord, which exchanges the two elements.
    Raccord(int c, int v) : code(c), variante(v) {}
    int code, variante;
    double rayon = 0;
    Clic c1, c2;
    int e1 = -1, e2 = -1, plan = 0;
    // u1 and u2 are the picked parameters, from 0 to 1. s1 and s2 choose the part to keep: above
    // 0.5 the part before the blend, otherwise the part after it.
    double u1 = 0, u2 = 0, s1 = 0, s2 = 0;
    PasCo pas;
};

// One click near two elements can supply both and skip the second pick. Each early return of 0
// leaves the step unchanged, so the pick is asked for again.
int raccord_premier(Raccord& d)
{
    PARAM_MIRE m;
    init_param_mire(&m);
    m.t = 0;
    const int r = entree_point(7, m, 0, d.c1);
    if (r != 0) return r;
    if (clic_refuse(d.c1)) return 0;
    int t1 = 0, t2 = 0, x1 = 0, x2 = 0, e2 = -1;
    const int n = search2_3d_c(0, d.c1.x, d.c1.y, 66, 4, d.c1.fen, &t1, &t2, &d.e1, &e2, &x1, &x2);
    if (n == 0) return 0;
    d.plan = istate[IS_PLAN_ACTIF];
    if (!plan_accepte(d.plan, d.e1)) return 0;
    // The radius step shows a point for each element. When one click gives both elements, no
    // second pick will fill c2, so it starts as the first.
    d.c2 = d.c1;
    if (n == 1) {
        // The search gives the position along the element in ten-thousandths: 2500 becomes
        // parameter 0.25.
        d.u1 = x1 / 10000.0;
        d.pas.avance(2);
        return 0;
    }
    if (!plan_accepte(d.plan, e2)) return 0;
    d.e2 = e2;
    d.u1 = x1 / 10000.0, d.u2 = x2 / 10000.0;
    // Step 3 asks for the radius. It is skipped for the segment and the crossing, which have none,
    // and when the panel supplies the radius, which finit_raccord then reads.
    d.pas.avance(d.variante == 1 || d.variante == 4 || bstate[BS_RAYON_CONGE_PANEL] ? 10 : 3);
    return 0;
}

int raccord_second(Raccord& d)
{
    PARAM_MIRE m;
    init_param_mire(&m);
    m.t = 0;
    if (d.variante == 1) {
        m.t = 1;
        m.fen = d.c1.fen;
        m.e1[0] = d.c1.x, m.e1[1] = d.c1.y;
    }
    Clic c;
    const int r = entree_point(7, m, 0, c);
    if (r == RETOUR) return d.pas.recule(), 0;
    if (r != 0) return r;
    if (clic_refuse(c)) return 0;
    int t = 0, e = -1, x = 0;
    if (!search_3d_c(0, c.x, c.y, 66, 4, c.fen, &t, &e, &x)) return 0;
    if (!plan_accepte(d.plan, e)) return 0;
    // A second pick on the first element is refused with a message and asked for again; the step
    // does not advance.
    if (e == d.e1) return dispe(84, 0, 1), 0;
    d.e2 = e, d.c2 = c;
    d.u2 = x / 10000.0;
    d.pas.avance(d.variante == 1 || d.variante == 4 || bstate[BS_RAYON_CONGE_PANEL] ? 10 : 3);
    return 0;
}

int raccord_rayon(Raccord& d)
{
    PARAM_MIRE m;
    init_param_mire(&m);
    m.t = 11;
    m.fen = d.c1.fen;
    m.e1[0] = d.c1.x, m.e1[1] = d.c1.y, m.e1[2] = rstate[RS_ALTITUDE];
    m.e2[0] = d.c2.x, m.e2[1] = d.c2.y, m.e2[2] = rstate[RS_ALTITUDE];
    m.e3[6] = 0, m.e3[7] = d.plan;
    int fen = 0;
    double r = 0;
    const int rep = entreevn(327, 0, &m, &fen, &r);
    if (rep == RETOUR) return d.pas.recule(), 0;
    if (rep != 0) return rep;
    // A radius below tolC is refused here because phase1_conge would reject it too; the question
    // is put again.
    if (r < tolC) return dispe(43, 0, 1), 0;
    d.rayon = r;
    d.variante = bstate[BS_HORAIRE] ? 2 : 3;
    d.pas.avance(10);
    return 0;
}

// Steps 10 and 11: the part of the first or second element to keep. A pick on the element keeps
// the part it lies in; a typed answer or nothing picked keeps the default.
int raccord_cote(Raccord& d, bool premier)
{
    PARAM_MIRE m;
    init_param_mire(&m);
    m.t = 0;
    Clic c;
    double vals[NB_VAL_ENTREE] = {};
    int nv = 0;
    init_mask_flying_enculator(0, 0, 66, 0, 0, 0);
    const int r = entreedvn(premier ? 15 : 16, 4, &m, &c.fen, &c.x, &c.y, vals, &nv);
    annule_mask_flying_enculator();
    if (r == RETOUR) return d.pas.recule(), 0;
    if (r != 0) return r;
    double& s = premier ? d.s1 : d.s2;
    const double u = premier ? d.u1 : d.u2;
    // By default the longer part, measured in parameter from the pick, is kept: u = 0.7 keeps the
    // part before the blend, u = 0.3 the part after it.
    s = u;
    // Step 11 asks the same for the second element; step 0 ends the dialogue loop.
    const int suivante = premier ? 11 : 0;
    if (nv > 0) return d.pas.avance(suivante), 0;
    if (clic_refuse(c)) return 0;
    int t = 0, e = -1, x = 0;
    if (!search_3d_c(0, c.x, c.y, 66, 4, c.fen, &t, &e, &x)) {
        dispe(22, 4, 1);
        return d.pas.avance(suivante), 0;
    }
    if (e != (premier ? d.e1 : d.e2)) return dispe(9, 4, 1), 0;
    // A pick before u keeps the beginning: with u = 0.6, a pick at 3000 gives 0.3 and s = 1, which
    // finit_raccord turns into side 0, the range [0, u].
    s = x / 10000.0 < u ? 1 : 0;
    d.pas.avance(suivante);
    return 0;
}

// The mode selects the phase 1 calculation and is also the type of the blend element: 1 for a
// point, 2 for a segment, 3 for an arc. cree_limite_courbe relies on this match when it passes the
// blend's type on as the mode.
int mode_variante(int variante) { return variante == 4 ? 1 : variante == 1 ? 2 : 3; }

// Writes and computes a blend element and its trimmed copies (side codes), the blend first; 0 or
// the first error, the elements made into `crees`.
int construit(int code, int variante, int e1, int e2, int plan, int k1, int k2, double u1, double u2, double rayon,
              const std::vector<std::pair<int, int>>& copies, Crees& crees)
{
    int blend = 0;
    int r = ecrit_calc_rac_courbe(variante, mode_variante(variante), istate[IS_TRAIT], istate[IS_COUCHE], istate[IS_COULEUR], e1, e2, plan, k1,
                                  k2, u1, u2, rayon, &blend);
    // Noted before r is tested, so that an element added by a call that then failed is still
    // deleted by the caller. Zero, negative codes and MAXELT_gen are not new elements.
    if (blend > 0 && blend != MAXELT_gen) crees.elts.push_back(blend);
    // The blend must be computed before any copy is made: this call replaces the picked parameters
    // in its record with the blend parameters, and each copy is cut at those.
    if (r == 0) r = exec_calc_rac_courbe(code, blend);
    for (const auto& [cote, source] : copies) {
        if (r != 0) break;
        int copie = 0;
        r = ecrit_limi_rac_courbe(cote, source, blend, istate[IS_NB_COURBES], &copie);
        if (copie > 0 && copie != MAXELT_gen) crees.elts.push_back(copie);
        if (r == 0) r = exec_limi_rac_courbe(code, copie);
    }
    return r;
}

// After a blend or break: the undo record, the sources erased and deleted, the blend element
// deleted (a point) or drawn, the copies drawn.
void publie(int code, int fen, int e1, int e2, bool garde_raccord, const Crees& crees)
{
    const int blend = crees.elts.front();
    // The undo record is prepared before the sources are deleted. They are also drawn in mode -4
    // while they still exist, and the mode goes back to 0 before the new elements are drawn.
    prep_dmoins(code, DMOINS_RACCORD, fen, blend);
    istate[IS_MODE_TRACE] = -4;
    pleltgeo_c(fen, e1, 0, 0);
    pleltgeo_c(fen, e2, 0, 0);
    sup_bdd_elt(e1);
    sup_bdd_elt(e2);
    istate[IS_MODE_TRACE] = 0;
    if (garde_raccord)
        pleltgeo_c(fen, blend, 0, 0);
    else
        sup_bdd_elt(blend);
    for (size_t i = 1; i < crees.elts.size(); i++) pleltgeo_c(fen, crees.elts[i], 0, 0);
}

int finit_raccord(Raccord& d)
{
    // Turns the choice into a side: 0 keeps [0, u] and 1 keeps [u, 1]. A value of exactly 0.5
    // gives 1.
    int k1 = 2 * d.s1 > 1 ? 0 : 1, k2 = 2 * d.s2 > 1 ? 0 : 1;
    // A radius taken from the panel is the panel's, whichever way the sides were given.
    if (d.variante != 1 && d.variante != 4 && bstate[BS_RAYON_CONGE_PANEL]) {
        d.rayon = rstate[RS_RAYON_CONGE];
        d.variante = bstate[BS_HORAIRE] ? 2 : 3;
    }
    if (d.variante != 1 && d.variante != 4 && d.rayon < tolC) return 43;
    int e1 = d.e1, e2 = d.e2;
    double u1 = d.u1, u2 = d.u2;
    // The sides were computed above from s1 and s2, so they must be exchanged together with the
    // elements and parameters. From here on the local values count, not those in d.
    if (d.variante == 3) {
        std::swap(e1, e2), std::swap(u1, u2), std::swap(k1, k2);
        d.variante = 2;
    }
    Crees crees;
    // In a side code the units digit says which element of the blend is cut and the tens digit
    // which part stays: 11 keeps [u, 1] of the first element, 2 keeps [0, u] of the second.
    const int r = construit(d.code, d.variante, e1, e2, d.plan, k1, k2, u1, u2, d.rayon,
                            {{k1 * 10 + 1, e1}, {k2 * 10 + 2, e2}}, crees);
    if (r == 0)
        publie(d.code, d.c1.fen, e1, e2, d.variante != 4, crees);
    else
        crees.supprime();
    return r;
}

// --- Bezier blend dialogue ---
struct Bezier {
    Clic c1;
    // m1 and m2 are the ends to join, 1 for the start and 2 for the end, not parameters as in the
    // curve blend.
    int e1 = -1, e2 = -1, m1 = 0, m2 = 0, plan = 0;
    double bout[3] = {};
    PasCo pas;
};

int bezier_premier(Bezier& d)
{
    PARAM_MIRE m;
    init_param_mire(&m);
    m.t = 0;
    init_mask_flying_enculator(0, 0, 66, 0, 0, 1);
    const int r = entreed(7, 4, &m, &d.c1.fen, &d.c1.x, &d.c1.y);
    annule_mask_flying_enculator();
    if (r != 0) return r;
    if (clic_refuse(d.c1)) return 0;
    int t1 = 0, t2 = 0, e2 = -1;
    const int n = search2_3d_c(1, d.c1.x, d.c1.y, 66, 4, d.c1.fen, &t1, &t2, &d.e1, &e2, &d.m1, &d.m2);
    if (n == 0) return 0;
    d.plan = istate[IS_PLAN_ACTIF];
    if (!plan_accepte(d.plan, d.e1)) return 0;
    if (n == 2) {
        if (!plan_accepte(d.plan, e2)) return 0;
        d.e2 = e2;
        // Both ends came from one click, so the dialogue ends here; the first end point is needed
        // only to show the second step.
        d.pas.etape = 0;
        return 0;
    }
    double ext[9] = {};
    lit_extrema_eltgeo(ext, d.e1);
    std::memcpy(d.bout, d.m1 == 2 ? ext + 3 : ext, sizeof d.bout);
    int err = 0;
    // The end is moved into the work plane for display. The error is not looked at again because
    // plan_accepte has already passed this pair of planes.
    if (validite_projection(d.plan, l_plan(d.e1), &err)) proj_3d(1, d.bout);
    d.pas.avance(2);
    return 0;
}

int bezier_second(Bezier& d)
{
    PARAM_MIRE m;
    init_param_mire(&m);
    m.t = 164;
    // Here fen carries the work plane, not a window.
    m.fen = d.plan;
    std::memcpy(m.e1, d.bout, sizeof d.bout);
    Clic c;
    init_mask_flying_enculator(0, 0, 66, 0, 0, 0);
    const int r = entreed(7, 4, &m, &c.fen, &c.x, &c.y);
    annule_mask_flying_enculator();
    if (r == RETOUR) return d.pas.recule(), 0;
    if (r != 0) return r;
    if (clic_refuse(c)) return 0;
    int t = 0, e = -1, x = 0;
    if (!search_3d_c(1, c.x, c.y, 66, 4, c.fen, &t, &e, &x)) return 0;
    if (!plan_accepte(d.plan, e)) return 0;
    d.e2 = e, d.m2 = x;
    d.pas.etape = 0;
    return 0;
}

// The extents of the poles (weighted form) into reals 0 to 5 of the element buffer.
void ecrit_extremes(const double* poles, int n)
{
    // The bounds start inverted so that the first pole sets both. Poles are divided by their
    // weight first, because the extents are Cartesian.
    double mn[3] = {infiniC, infiniC, infiniC}, mx[3] = {-infiniC, -infiniC, -infiniC};
    for (int i = 0; i < n; i++) {
        const double* q = poles + 4 * i;
        const double w = std::fabs(q[3]) > tolmC ? q[3] : 1;
        for (int j = 0; j < 3; j++) mn[j] = std::min(mn[j], q[j] / w), mx[j] = std::max(mx[j], q[j] / w);
    }
    int err = 0;
    for (int j = 0; j < 3; j++) e_reel(j, mn[j], &err), e_reel(3 + j, mx[j], &err);
}

// An arc runs counter-clockwise from its start to its end: a fillet whose first tangency point
// is not the start of its short arc is held from the second, marked clockwise, so that it is
// drawn as the fillet and each trimmed copy still finds its own end (cree_limite_courbe).
void oriente_arc(double* f)
{
    // f holds start, end and centre. With the start at 0 degrees and the end at -90, the
    // counter-clockwise sweep is 270 degrees, so the ends are exchanged and the arc marked
    // clockwise; with the end at 90 it stays as it is. A half turn also stays.
    const double a0 = std::atan2(f[1] - f[7], f[0] - f[6]), a1 = std::atan2(f[4] - f[7], f[3] - f[6]);
    double balayage = a1 - a0;
    if (balayage < 0) balayage += 2 * M_PI;
    if (balayage <= M_PI) {
        e_senst();
        return;
    }
    for (int j = 0; j < 3; j++) std::swap(f[j], f[3 + j]);
    e_sensh();
}

// The history buffer opened on a cleared element buffer with ent[0..2]; 0, -9900 or the first
// e_lhys error.
int ouvre_histoire(int ent0, int ent1)
{
    // Must come before any e_touthys or e_long of a new record, since it clears both the element
    // buffer and the history.
    raz_elt();
    if (!cree_hys()) return -9900;
    raz_hys();
    int err = 0;
    const int32_t ent[3] = {ent0, ent1, 1};
    for (int i = 0; i < 3 && !err; i++) e_lhys(i, ent[i], &err);
    return err;
}

}  // namespace

int ecrit_calc_rac_courbe(int variante, int mode, int trait, int couche, int couleur, int e1, int e2, int plan,
                          int k1, int k2, double u1, double u2, double rayon, int* blend)
{
    *blend = 0;
    int err = ouvre_histoire(20010 + variante, CODE_CALC_RAC);
    if (err) return err;
    // The picked parameters are only starting values. exec_calc_rac_courbe overwrites the first
    // two with the blend parameters and leaves the radius.
    const double v[3] = {u1, u2, rayon};
    e_touthys(0, v, e1, e2, k1, k2);
    for (int j = 0; j < 3 && !err; j++) e_rhys(0, j, v[j], &err);
    if (!err) e_long(1, plan, &err);
    if (err) return err;
    if (const int r = ajoute(blend)) return r;
    e_type(mode, *blend);
    e_couche(couche, *blend);
    e_color(couleur, *blend);
    e_trait(trait, *blend);
    return 0;
}

int ecrit_limi_rac_courbe(int cote, int source, int blend, int segments, int* copie)
{
    *copie = 0;
    int err = ouvre_histoire(20100 + cote, CODE_LIMI_RAC);
    if (err) return err;
    const double zero[3] = {};
    // The source goes first and the blend second; exec_limi_rac_courbe reads them back in that
    // order as p0 and p1.
    e_touthys(0, zero, source, blend, 0, 0);
    if (const int r = ajoute(copie)) return r;
    const int type = l_type(source);
    if (!e_type(type, *copie)) return -9003;
    if (!e_couche(l_couche(source), *copie)) return -9005;
    if (!e_color(l_color(source), *copie) || !e_plan(l_plan(source), *copie)) return -9007;
    // A curve copy gets a structure with only its segment count; the poles and knots come when
    // cree_limite_courbe replaces it.
    if (type_courbe(type)) {
        cre_cou(*copie);
        COURBE c;
        init_courbe(&c);
        c.nb = segments;
        e_struct_courbe(&c, *copie);
    }
    return 0;
}

int ecrit_calc_rac_bezier(int code, int code_calcul, int trait, int couche, int couleur, int segments, int plan,
                          int e1, int e2, int m1, int m2, int* element)
{
    *element = 0;
    // The computing code is passed one too high and brought back here: 20025 is stored as 20024,
    // 20027 as 20026.
    int err = ouvre_histoire(code, code_calcul - 1);
    if (err) return err;
    const double zero[3] = {};
    e_touthys(0, zero, e1, e2, m1, m2);
    e_long(1, plan, &err);
    if (err) return err;
    if (const int r = ajoute(element)) return r;
    e_type(101, *element);
    e_couche(couche, *element);
    e_color(couleur, *element);
    e_trait(trait, *element);
    cre_cou(*element);
    COURBE c;
    init_courbe(&c);
    c.nb = segments;
    e_struct_courbe(&c, *element);
    return 0;
}

// u1 and u2 are starting values on entry and blend parameters on return. They may have been
// changed even on failure, so use them only when the result is 0. points receives the two blend
// points, then the centre for a fillet only. Any phase 1 failure becomes 307.
int calc_2pts_courbe(int plan, int mode, int e1, int e2, double* u1, double* u2, double rayon, double* points)
{
    CourbeCo a, b;
    if (const int r = charge_courbe(plan, e1, a)) return r;
    if (const int r = charge_courbe(plan, e2, b)) return r;
    if (phase1_raccord_courbe(mode, a.p, a.np, a.deg, a.k, a.nk, a.kind, b.p, b.np, b.deg, b.k, b.nk, b.kind, *u1, *u2,
                              rayon, u1, u2, points) != 0)
        return 307;
    return 0;
}

// Expects the element's record in the buffer already. Everything is read from it first, because
// loading the two sources overwrites the buffer; litact_elt then brings the element back for
// writing.
int exec_calc_rac_courbe(int, int element)
{
    if (!test_hys()) return 119;
    int err = 0;
    int32_t plan = 0, ent0 = 0;
    l_long(1, &plan, &err);
    l_lhys(0, &ent0, &err);
    const int variante = ent0 - 20010;
    const Entree t = lit_entree();
    double u1 = t.pt[0], u2 = t.pt[1], pts[9] = {};
    const int erreur = calc_2pts_courbe(plan, mode_variante(variante), t.p0, t.p1, &u1, &u2, t.pt[2], pts);
    err = 0;
    const bool supprime = litact_elt(element, &err) == 1;
    if (err) return err;
    // On failure the stored parameters and geometry stay as they were and only the bite flag
    // changes. On success the new parameters also become the starting values of the next
    // re-execution.
    if (!erreur) {
        e_rhys(0, 0, u1, &err);
        e_rhys(0, 1, u2, &err);
        if (mode_variante(variante) == 3) oriente_arc(pts);
        e_fca(pts);
    }
    return termine_elt(element, erreur, supprime);
}

// Reads the blend, then the source, then the copy through the same buffer, keeping in locals what
// is needed later. *supprime is set only once the copy has been loaded, which is how the caller
// knows which element the buffer holds.
int cree_limite_courbe(int cote, int element, int* supprime, int source, int blend)
{
    const int type_blend = l_type(blend);
    if (type_blend < 1 || type_blend > 3) return 231;
    if (litout_elt(blend) != 1) return 158;
    int err = 0;
    int32_t plan_blend = 0, plan = 0;
    l_long(1, &plan_blend, &err);
    double f[9] = {}, u = 0;
    l_fca(f);
    const bool premier = cote % 10 == 1;
    // Slot 0 or 1 of the blend's record holds the parameter on the first or second source.
    l_rhys(0, premier ? 0 : 1, &u, &err);
    const bool trigo = type_blend == 3 && l_sens() == 1;
    // The blend point belonging to this source. The first source takes f and the second f + 3,
    // except on a clockwise arc, whose ends oriente_arc exchanged, and on a crossing, where both
    // take the single point f.
    double p[3];
    if (premier)
        std::memcpy(p, type_blend <= 2 || trigo ? f : f + 3, sizeof p);
    else
        std::memcpy(p, type_blend == 1 ? f : type_blend == 2 || trigo ? f + 3 : f, sizeof p);
    if (litout_elt(source) != 1) return 158;
    l_long(1, &plan, &err);
    err = 0;
    // The blend was computed in its own plane, so its three points and the cut point are brought
    // into the plane of the source before they are used with its geometry.
    if (validite_projection(plan, plan_blend, &err)) {
        proj_3d(3, f);
        proj_3d(1, p);
    }
    if (err) return err;
    const int type = l_type(source);
    const bool debut = cote / 10 == 0;
    if (type == 2 || type == 3) {
        double g[9] = {};
        l_fca(g);
        // Segments and arcs need no parameter: the end cut off is replaced by the blend point,
        // while the other end and an arc's centre come unchanged from the source.
        std::memcpy(debut ? g + 3 : g, p, sizeof p);
        *supprime = litact_elt(element, &err) == 1;
        if (err) return err;
        e_long(1, plan, &err);
        e_fca(g);
        // 66 reports a copy shorter than tolC, for instance a break at the very end of a segment;
        // exec_limi_rac_courbe does not treat it as a failure.
        return dist_2pts_3d(g, g + 3) < tolC ? 66 : 0;
    }
    if (!type_courbe(type)) return 231;
    COURBE c;
    init_courbe(&c);
    if (!l_struct_courbe(&c, source)) return 324;
    // The source's reals are kept because loading the copy replaces the buffer; they are written
    // into the copy at the end.
    double h[9] = {};
    l_fca(h);
    *supprime = litact_elt(element, &err) == 1;
    if (err) return err;
    COURBE n;
    init_courbe(&n);
    n.nb = c.nb;
    sup_cou(element);
    // The kind is set before the cut because the failure paths below use it to work out the size
    // of the poles to free.
    n.rat = c.rat, n.cas = c.cas;
    // The blend's type serves as the mode. Only a tangent segment (2) makes phase 2 use f, to
    // align the cut end with the segment; otherwise the curve is just cut at u.
    if (phase2_raccord_courbe(type_blend, cote, c.adrpts, c.nbp, c.deg, c.adrnod, c.nbn, c.cas, u, &n.adrpts, &n.nbp,
                              &n.deg, &n.adrnod, &n.nbn, f) != 0) {
        libere_reels_co(n.adrpts, size_t(n.nbp) * dim_pole_co(n.cas));
        libere_reels_co(n.adrnod, size_t(n.nbn));
        return 308;
    }
    cre_cou(element);
    // Until this succeeds the new arrays belong to this method, which frees them on failure;
    // afterwards they are left to the element.
    if (!e_struct_courbe(&n, element)) {
        libere_reels_co(n.adrpts, size_t(n.nbp) * dim_pole_co(n.cas));
        libere_reels_co(n.adrnod, size_t(n.nbn));
        return 324;
    }
    e_fca(h);
    e_long(1, plan, &err);
    return 0;
}

int exec_limi_rac_courbe(int, int element)
{
    if (!test_hys()) return 119;
    int err = 0;
    int32_t ent0 = 0;
    l_lhys(0, &ent0, &err);
    const Entree t = lit_entree();
    int supprime = -1;
    // The code 20111, for example, gives side 11.
    int erreur = cree_limite_courbe(ent0 - 20100, element, &supprime, t.p0, t.p1);
    // A failure before the element was taken up again leaves another element in the buffer.
    if (supprime < 0) {
        err = 0;
        supprime = litact_elt(element, &err) == 1;
        if (err) return erreur ? erreur : err;
    }
    erreur = termine_elt(element, erreur, supprime == 1);
    // An empty part is flagged and written like an error by termine_elt, but 0 is returned so that
    // the command goes on with the other copies.
    return erreur == 66 ? 0 : erreur;
}

int exec_calc_rac_bezier(int code, int element)
{
    if (!test_hys()) return 119;
    int err = 0;
    int32_t plan = 0;
    l_long(1, &plan, &err);
    const Entree t = lit_entree();
    double tg[6], pts[6];
    int erreur = calcul_vecteur(t.p0, t.m0, plan, tg, pts);
    if (!erreur) erreur = calcul_vecteur(t.p1, t.m1, plan, tg + 3, pts + 3);
    double span[16] = {};
    int k = 0;
    if (!erreur) {
        const double dx = pts[0] - pts[3], dy = pts[1] - pts[4], dz = pts[2] - pts[5];
        // Ends closer than tolC leave no curve to build. Unlike in exec_limi_rac_courbe, 66 is a
        // real failure here.
        if (dx * dx + dy * dy + dz * dz < tolC * tolC) erreur = 66;
    }
    if (!erreur) {
        int garde[2] = {1, 1};
        // With tangents running from start to end, these reversals make the blend leave the first
        // element outwards and enter the second inwards, whichever ends were picked.
        if (t.m0 == 1)
            for (int j = 0; j < 3; j++) tg[j] = -tg[j];
        if (t.m1 == 2)
            for (int j = 3; j < 6; j++) tg[j] = -tg[j];
        erreur = calcul_poles_beziers(2, pts, garde, tg, &k, span, code == 20024 ? tolC : 1 + tolC);
    }
    err = 0;
    const bool supprime = litact_elt(element, &err) == 1;
    if (err && !erreur) return err;
    COURBE c;
    init_courbe(&c);
    // The segment count is read before the old curve is removed, as it is the one value carried
    // over to the new one.
    const int nb = l_struct_courbe(&c, element) ? c.nb : 0;
    sup_cou(element);
    init_courbe(&c);
    if (!erreur) {
        c.cas = 2, c.rat = 1, c.nbp = k;
        if (!alloue_adpts_cou(k, 1, &c.adrpts)) erreur = -12010;
    }
    if (!erreur) {
        for (int i = 0; i < k - 1; i++) std::memcpy(c.adrpts + 4 * i, span + 4 * i, 4 * sizeof(double));
        // The last pole is taken from the fourth place of span whatever k is: k = 4 copies all
        // four, while k = 3 takes places 0, 1 and 3.
        std::memcpy(c.adrpts + 4 * (k - 1), span + 12, 4 * sizeof(double));
        ecrit_extremes(c.adrpts, k);
        c.deg = k - 1;
        c.nb = nb;
        cre_cou(element);
        if (!e_struct_courbe(&c, element)) {
            // The element has not taken the poles, so they are released here. It is then written
            // without a curve and with its bite flag set.
            desalloue_adpts_cou(k, 1, c.adrpts);
            erreur = 324;
        }
    }
    return termine_elt(element, erreur, supprime);
}

int cree_raccord_courbe(int code, int)
{
    // 20015 makes the tangent segment and 20011 the crossing; any other code starts as a fillet,
    // whose direction is settled later from BS_HORAIRE.
    Raccord d(code, code == 20015 ? 1 : code == 20011 ? 4 : 2);
    allumefctm(code, istate[IS_COULEUR_FONCTION]);
    int reponse = 0;
    while (d.pas.etape != 0 && reponse == 0) {
        switch (d.pas.etape) {
        case 1: reponse = raccord_premier(d); break;
        case 2: reponse = raccord_second(d); break;
        case 3: reponse = raccord_rayon(d); break;
        case 10: reponse = raccord_cote(d, true); break;
        default: reponse = raccord_cote(d, false); break;
        }
        // Going back from the first step has nowhere to go, so the answer is cleared and the step
        // is asked again instead of ending the command.
        if (reponse == RETOUR && d.pas.etape == 1) reponse = 0;
    }
    int r = reponse;
    if (reponse == 0) {
        const int erreur = finit_raccord(d);
        if (erreur == 43)
            dispe(43, 0, 1);
        else
            montre_erreur_co(erreur, 0);
        // A failed calculation has been shown already, so the command still returns its own code.
        r = code;
    }
    allumefctm(code, 15);
    return r == ANNULE ? 0 : r;
}

int casse_courbe(int code, int)
{
    allumefctm(code, istate[IS_COULEUR_FONCTION]);
    Raccord d(code, 4);
    int reponse = 0;
    while (d.pas.etape != 0 && reponse == 0) {
        PARAM_MIRE m;
        init_param_mire(&m);
        m.t = 0;
        Clic c;
        reponse = entree_point(7, m, 1, c);
        if (reponse == RETOUR) {
            reponse = 0;
            d.pas.recule();
            continue;
        }
        // Either the answer ends the loop through its condition, or the refused click makes it ask
        // again.
        if (reponse != 0 || clic_refuse(c)) continue;
        int t1 = 0, t2 = 0, x1 = 0, x2 = 0, e = -1, e2 = -1;
        if (d.pas.etape == 1) {
            const int n = search2_3d_c(0, c.x, c.y, 66, 4, c.fen, &t1, &t2, &e, &e2, &x1, &x2);
            if (n == 0) continue;
            // The break works in the plane of the first element, not in the active plane as the
            // blends do.
            d.e1 = e, d.c1 = c, d.plan = l_plan(e), d.u1 = x1 / 10000.0;
            if (n == 1) {
                d.pas.avance(2);
                continue;
            }
            if (!plan_accepte(d.plan, e2)) continue;
            d.e2 = e2, d.u2 = x2 / 10000.0;
        } else {
            if (!search_3d_c(0, c.x, c.y, 66, 4, c.fen, &t1, &e, &x1)) continue;
            if (e == d.e1) {
                dispe(84, 0, 1);
                continue;
            }
            if (!plan_accepte(d.plan, e)) continue;
            d.e2 = e, d.u2 = x1 / 10000.0;
        }
        d.pas.etape = 0;
    }
    int r = reponse;
    if (reponse == 0) {
        Crees crees;
        // Both parts of both curves are kept: 1 and 11 are [0, u] and [u, 1] of the first, 2 and
        // 12 those of the second. The crossing element only carries the parameters, and publie
        // deletes it afterwards.
        const int erreur = construit(code, 4, d.e1, d.e2, d.plan, 0, 0, d.u1, d.u2, 0,
                                     {{1, d.e1}, {11, d.e1}, {2, d.e2}, {12, d.e2}}, crees);
        if (erreur == 0)
            publie(code, d.c1.fen, d.e1, d.e2, false, crees);
        else
            crees.supprime(), montre_erreur_co(erreur, 0);
        r = code;
    }
    allumefctm(code, 15);
    return r == ANNULE ? 0 : r;
}

int cree_raccord_bezier(int code, int)
{
    allumefctm(code, istate[IS_COULEUR_FONCTION]);
    Bezier d;
    int reponse = 0;
    while (d.pas.etape != 0 && reponse == 0) {
        reponse = d.pas.etape == 1 ? bezier_premier(d) : bezier_second(d);
        if (reponse == RETOUR && d.pas.etape == 1) reponse = 0;
    }
    int r = reponse;
    if (reponse == 0) {
        // The record keeps the code the curve is computed with, so that it is rebuilt the same.
        const int calcul = bstate[BS_NURBSBSPLINE] ? 20026 : 20024;
        int e = 0;
        Crees crees;
        int erreur = ecrit_calc_rac_bezier(code, calcul + 1, istate[IS_TRAIT], istate[IS_COUCHE], istate[IS_COULEUR], istate[IS_NB_COURBES], d.plan, d.e1,
                                           d.e2, d.m1, d.m2, &e);
        if (e > 0 && e != MAXELT_gen) crees.elts.push_back(e);
        // On failure the element just added is deleted again, so nothing is drawn and no undo
        // record is prepared.
        if (erreur == 0) erreur = exec_calc_rac_bezier(calcul, e);
        if (erreur == 0) {
            prep_dmoins(code, DMOINS_CREATION, d.c1.fen, e);
            pleltgeo_c(d.c1.fen, e, 0, 0);
        } else {
            crees.supprime();
            montre_erreur_co(erreur, 0);
        }
        r = code;
    }
    allumefctm(code, 15);
    return r == ANNULE ? 0 : r;
}

void montre_erreur_co(int r, int groupe)
{
    // A code that has its words in the error messages is shown in them.
    char texte[256];
    int longueur = 0;
    // The text is looked up under the positive number, -9900 as 9900. xerreur takes over when
    // there is none, and a result of 0 shows nothing.
    if (r < 0 && f_er_lire(0, -r, texte, &longueur) == 0)
        dispe(-r, 0, 0);
    else if (r < 0)
        xerreur(r);
    else if (r > 0)
        dispe(r, groupe, 0);
}

// Draft offsets of element-buffer contours: neighbours' draft data, offsets and junctions,
// connection-radius arcs, and the drafted contour appended to the buffer.
#include "po_dep.h"

#include "ba_cal.h"
#include "bd_max.h"
#include "bd_olt.h"
#include "bd_tam.h"

#include <algorithm>
#include <cmath>

namespace {

// Module state of one calc_elt_tam: closure of the contour, height, inherited end angle.
bool ferme_dep = false;
// Set by calc_elt_tam before its loop. depouille_elt_tam and raccord_elt_tam take no height
// argument and read it here, so the neighbours' offsets they compute belong to the current
// calc_elt_tam call.
double haut_dep = 0.0;
// Holds the end angle of the last element that was not a connection-radius arc. angles_calc gives
// it to elements without a draft type, so elements must be processed in contour order.
double angle_mem_dep = 0.0;

// Buffer indices start at 0, so -1 cannot be mistaken for a neighbour.
constexpr int AUCUN = -1;

// Result codes of inter_elt that decale_elt_tam accepts as a tangent junction. Code 51 stays out
// because it is handled there on its own, by a straight link.
bool lisse(int j)
{
    return j == 52 || j == 53 || j == 55 || j == 56 || j == 59;
}

double dist2(const double* a, const double* b)
{
    const double dx = a[0] - b[0], dy = a[1] - b[1];
    return dx * dx + dy * dy;
}

// The test is per axis and ignores z, so two points tolC apart in both x and y still count as
// equal.
bool pres(const double* a, const double* b)
{
    return std::fabs(a[0] - b[0]) <= tolC && std::fabs(a[1] - b[1]) <= tolC;
}

void copie3(double* d, const double* s)
{
    d[0] = s[0], d[1] = s[1], d[2] = s[2];
}

// Zero gives 1, so the side arguments built from it are always 1 or -1, even for a centre lying
// exactly on the line.
double sgn(double v)
{
    return v < 0.0 ? -1.0 : 1.0;
}

// Draft data of one element read from the buffer, in the direction of travel.
struct Dep {
    int type = 2, sens = 1, tydep = 0, tyray = 0, rac1 = 1, rac2 = 1;
    bool ordres = false;
    // Start, end and centre, three coordinates each, at indices 0, 3 and 6. After lit_dep the
    // start is where travel enters the element, also for a clockwise arc.
    double c[9] = {};
    // Angles carry their sign, and a2 differs from a1 only for draft type 3.
    double a1 = 0.0, a2 = 0.0, valray = 0.0;
};

// Reads element n; false when it cannot be read. Angles follow the draft type: 3 varying,
// other non-zero types the start angle along the whole element; 0 leaves them to the caller.
bool lit_dep(int n, Dep* e)
{
    *e = Dep{};
    // Taken by index before the load, so the type is filled in even when lit_tam fails; the other
    // fields then keep their defaults.
    e->type = l_typetam(n);
    if (!lit_tam(n))
        return false;
    l_fcatam(e->c);
    // A clockwise arc is stored counter-clockwise. Swapping it here lets the other functions treat
    // c as travel order, with sens = -1 remembering the swap for the moment of writing.
    if (e->type == 3 && !l_senstam()) {
        inv_sens(e->c);
        e->sens = -1;
    }
    e->ordres = test_filtam() != 0;
    if (!e->ordres)
        return true;
    int err = 0;
    double r13 = 0.0, r14 = 0.0, r15 = 0.0;
    l_rtam(13, &r13, &err);
    l_rtam(14, &r14, &err);
    l_rtam(15, &r15, &err);
    e->tydep = l_tydeptam();
    e->rac1 = l_rac1tam();
    e->rac2 = l_rac2tam();
    e->a1 = r13 * sdep1tam();
    e->a2 = e->tydep == 3 ? r14 * sdep2tam() : e->a1;
    if (e->type == 3) {
        e->tyray = l_tyraytam();
        e->valray = r15;
    }
    return true;
}

bool a_type(const Dep& e)
{
    return e.ordres && e.tydep != 0;
}

// The end angle of the nearest element from n down to first with a draft type; 0 without.
double angle_herite(int n, int first)
{
    // The step count bounds the walk as well as the index test, and prec_tam passes over type 30
    // entries.
    for (int k = n, pas = 0; k >= first && k >= 0 && pas <= MAXTAM; k = prec_tam(k), pas++) {
        Dep e;
        if (lit_dep(k, &e) && a_type(e))
            return e.a2;
    }
    return 0.0;
}

// Wraps to first after last, so the contour is walked as a ring whatever lies next to it in the
// buffer.
int suivant(int n, int first, int last)
{
    const int k = proc_tam(n);
    return k > last || k < first ? first : k;
}

// Offsets a copy of element e (type t, direction s) by d1 at its start and d2 at its end.
void decale(int t, int s, double d1, double d2, const double* e, double* out)
{
    // dec_elt works in place, so the offset is made on a copy and e can be offset again with other
    // distances.
    std::copy(e, e + 9, out);
    int it = t;
    dec_elt(s, d1, d2, &it, out);
}

// Unit tangent of the travel copy e at its start (fin false) or end.
void tangente(int t, const double* e, int s, bool fin, double* T)
{
    // A zero-length line gives the null vector instead of a division by zero.
    if (t == 2) {
        double u[2] = {e[3] - e[0], e[4] - e[1]};
        const double l = std::hypot(u[0], u[1]);
        T[0] = l > 0 ? u[0] / l : 0.0, T[1] = l > 0 ? u[1] / l : 0.0;
        return;
    }
    // The tangent is the radius vector turned a quarter turn in the direction s. With centre
    // (0,0), point (1,0) and s = 1 it is (0,1); s = -1 gives (0,-1).
    const double* p = fin ? e + 3 : e;
    double r[2] = {p[0] - e[6], p[1] - e[7]};
    const double l = std::hypot(r[0], r[1]);
    T[0] = l > 0 ? -s * r[1] / l : 0.0, T[1] = l > 0 ? s * r[0] / l : 0.0;
}

// Neighbour data of one side (traite_depouille_tam).
void voisin(int k, int first, double h, bool prec, int* sens, int* tydep, int* tyray, double* c,
            int* rac, double* dd1, double* dd2, double* ray)
{
    Dep e;
    lit_dep(k, &e);
    *sens = e.sens;
    std::copy(e.c, e.c + 9, c);
    if (!e.ordres) {
        *rac = 1, *tydep = 0, *tyray = 0;
    } else {
        *rac = prec ? e.rac2 : e.rac1;
        *tydep = e.tydep;
        *tyray = e.tyray;
        *ray = e.valray;
    }
    // A neighbour without a draft type takes its angle from the nearest earlier element that has
    // one, or 0, so its offset agrees with an inherited draft.
    double a1 = e.a1, a2 = e.a2;
    if (!a_type(e))
        a1 = a2 = angle_herite(k, first);
    *dd1 = calcul_vdep(a1, h);
    *dd2 = calcul_vdep(a2, h);
    // Types 0 and 1 are decided again from the offsets really obtained: 1 when they differ by tolC
    // or more, else 0. Types 2 and 3 mark connection-radius arcs and must survive.
    if (e.type == 3 && (*tyray == 0 || *tyray == 1))
        *tyray = std::fabs(*dd1 - *dd2) >= tolC ? 1 : 0;
}

}  // namespace

// Returns dernier_tam() + 1 when only type 30 entries or nothing follows, so callers must compare
// the result with their own last index.
int proc_tam(int n)
{
    const int fin = dernier_tam() + 1;
    int k = n + 1;
    while (k < fin && l_typetam(k) == 30)
        k++;
    return std::min(k, fin);
}

// Returns -1 when nothing but type 30 entries precedes n.
int prec_tam(int n)
{
    int k = n - 1;
    while (k >= 0 && l_typetam(k) == 30)
        k--;
    return std::max(k, -1);
}

// vp and vs work both ways: on entry they ask for the previous and next neighbour, on return they
// are 0 if there is none. All other outputs are cleared first, so an absent neighbour reads as
// index -1 with zero data.
int traite_depouille_tam(int n, int first, int last, int* vp, int* vs, double h, int* np,
                         int* ns, int* sn, int* sp, int* ss, int* tdp, int* tds, int* trp,
                         int* trs, double* cp, double* cs, int* racp, int* racs, double* d1p,
                         double* d2p, double* d1s, double* d2s, double* rayp, double* rays)
{
    *np = *ns = AUCUN;
    *sn = *sp = *ss = 0;
    *tdp = *tds = *trp = *trs = 0;
    std::fill(cp, cp + 9, 0.0);
    std::fill(cs, cs + 9, 0.0);
    *racp = *racs = 0;
    *d1p = *d2p = *d1s = *d2s = *rayp = *rays = 0.0;
    Dep e;
    lit_dep(n, &e);
    *sn = e.sens;
    if (*vp) {
        const int k = prec_tam(n);
        // With first = 3, last = 6 and n = 3, prec_tam falls below 3 and element 6 becomes the
        // candidate. It is kept only if its end meets the start of 3.
        int p = k < first || k > last ? last : k;
        if (k < first || k > last) {  // n is the first: the last counts when the contour closes
            Dep q;
            lit_dep(last, &q);
            if (!pres(q.c + 3, e.c))
                p = AUCUN;
        }
        // A contour made of one closed element would be its own neighbour; it is treated as having
        // none.
        if (p == AUCUN || p == n)
            *vp = 0;
        else {
            *np = p;
            voisin(p, first, h, true, sp, tdp, trp, cp, racp, d1p, d2p, rayp);
        }
    }
    if (*vs) {
        const int k = proc_tam(n);
        int s = k > last || k < first ? first : k;
        // Mirror case at the end of the contour: first follows last only if its start meets the
        // end of n.
        if (k > last || k < first) {
            Dep q;
            lit_dep(first, &q);
            if (!pres(e.c + 3, q.c))
                s = AUCUN;
        }
        if (s == AUCUN || s == n)
            *vs = 0;
        else {
            *ns = s;
            voisin(s, first, h, false, ss, tds, trs, cs, racs, d1s, d2s, rays);
        }
    }
    return 0;
}

// Fills the current element, appends it, then sets type, layer and colour, which need the index
// ajoute_tam returns. Kinds 3 to 6 are arcs, 2 and 7 lines. If several of the last three settings
// fail, the last failure is returned, and the element stays in the buffer with *next moved on.
int cree_elt_tam(int, int kind, int sens, int ref, int couche, int couleur, double a1, double a2,
                 double zbase, double h, const double* start, const double* end,
                 const double* src, int* next)
{
    double c[9];
    std::copy(src, src + 9, c);
    copie3(c, start);
    copie3(c + 3, end);
    raz_tam();
    // With a base given, both ends land at zbase + h; otherwise each end is raised by h from its
    // own z. The centre's z stays that of src.
    if (zbase < infiniC)
        c[2] = c[5] = zbase + h;
    else
        c[2] += h, c[5] += h;
    int err = 0;
    e_ltam(1, ref, &err);
    const bool arc = kind >= 3 && kind <= 6;
    if (arc && sens == -1)
        e_senshtam();
    e_fcatam(c);
    cree_filtam();
    // Both tables are indexed by kind, hence the unused zeros in front. Kinds 3 and 4 share one
    // code and differ by their radius type, and so do 5 and 6.
    static const int code[8] = {0, 0, 5002, 5003, 5003, 5300, 5300, 5200};
    static const int rayon[8] = {0, 0, 0, 1, 2, 1, 2, 0};
    if (kind >= 2 && kind <= 7) {
        e_typtamreel(code[kind]);
        if (rayon[kind] != 0)
            e_tyraytam(rayon[kind]);
    }
    // Kind 7, the straight link between two offsets, carries no draft angles.
    if (kind != 7) {
        e_rtam(13, a1, &err);
        e_rtam(14, a2, &err);
    }
    const int n = ajoute_tam();
    // On this return nothing was added and *next keeps its value.
    if (n < 0 || n >= MAXTAM)
        return DEP_PLEIN;
    // The element just appended takes type, layer and colour, whatever *next said.
    int r = 0;
    if (e_typetam(arc ? 3 : 2, n) <= 0)
        r = DEP_E_TYPE;
    if (e_couchetam(couche, n) <= 0)
        r = DEP_E_COUCHE;
    if (e_colortam(couleur, n) <= 0)
        r = DEP_E_COULEUR;
    *next = n + 1;
    return r;
}

// Offsets element n and finds its start junction. Returns 0 with A as the end of the previous
// element, B as the start of this one and kind 1 (shared point), 2 (straight link) or 3 (arc); 1
// when there is no previous offset to join, leaving A, B and kind unset; any other value is an
// error.
int decale_elt_tam(int first, int, int n, int np, int ns, int sn, int sp, int ss, int td, int,
                   int, int trp, int racp, int, double d1, double d2, double d2p, double d1s,
                   double* c, const double* cp, const double* cs, double* pjs, double* A,
                   double* B, int* kind)
{
    const int t = l_typetam(n);
    double brut[9], dec[9];
    std::copy(c, c + 9, brut);
    // The start junction depends only on the offset at the start, so the whole element is shifted
    // by d1 here; a varying end is put in afterwards.
    decale(t, sn, d1, d1, brut, dec);
    if (np == AUCUN || trp == 2 || trp == 3) {
        decale(t, sn, d1, td == 3 ? d2 : d1, brut, c);
        return 1;
    }
    const int tp = l_typetam(np);
    double pt[3] = {};
    // Junction of the elements before offsetting. Only the code matters, as it tells whether the
    // contour is tangent there; the point is discarded.
    const int J = inter_elt(tp, t, cp, brut, pt);
    double decp[9], decs[9];
    decale(tp, sp, d2p, d2p, cp, decp);
    const int ts = ns != AUCUN ? l_typetam(ns) : 2;
    if (ns != AUCUN)
        decale(ts, ss, d1s, d1s, cs, decs);
    // At a tangent start whose offset differs from the previous one, the two offset curves run
    // side by side and do not meet, so the first element is treated as type 2 and gets a straight
    // link.
    if (n == first && td == 1 && lisse(J) && std::fabs(d2p - d1) > tolC)
        td = 2;
    if (td == 2 && !lisse(J))
        return DEP_PAS_TANGENT;
    if (td == 2 || (td == 3 && lisse(J) && std::fabs(d2p - d1) > tolC)) {
        *kind = 2;
        copie3(A, decp + 3);
        copie3(B, dec);
    } else {
        const int code = inter_elt(tp, t, decp, dec, A);
        bool arc = false;
        if (racp && (code == 0 || code == 53 || code == 55 || code == 56 || code == 59)) {
            // Membership is tested on each element in its stored (counter-clockwise) order.
            double vp[9], vn[9];
            std::copy(decp, decp + 9, vp);
            std::copy(dec, dec + 9, vn);
            if (tp == 3 && sp == -1)
                inv_sens(vp);
            if (t == 3 && sn == -1)
                inv_sens(vn);
            // An arc is needed only where the offsets have moved apart. If they end at (10,-1) and
            // start at (11,0), their extensions meet at (11,-1), which is on neither, so an arc
            // joins the ends. If they meet at a point both contain, that point is the corner.
            if (!pappa_elt(A, tp, 1, vp) && !pappa_elt(A, t, 1, vn) &&
                dist2(decp + 3, dec) > tolC * tolC)
                arc = true;
        }
        if (arc) {
            *kind = 3;
            copie3(A, decp + 3);
            copie3(B, dec);
        } else if (code == 0 || lisse(code)) {
            *kind = 1;
            // For these two codes the start of the offset element is used as the junction instead
            // of the computed point.
            if (code == 52 || code == 59)
                copie3(A, dec);
            copie3(B, A);
        } else if (code == 51) {
            *kind = 2;
            copie3(A, decp + 3);
            copie3(B, dec);
        } else {
            return code;
        }
    }
    std::copy(dec, dec + 9, c);
    // A varying element keeps the start offset by d1 and takes its end from a second copy offset
    // by d2.
    if (td == 3) {
        double fin[9];
        decale(t, sn, d2, d2, brut, fin);
        if (ns != AUCUN) {
            // A junction with the next element that gives an unusable code stops the calculation.
            // The end stored in c still comes from fin; the junction point is only handed back
            // through pjs.
            const int code = inter_elt(t, ts, fin, decs, pjs);
            if (code == 51 || code == 52 || code == 59)
                copie3(pjs, decs);
            else if (code != 0 && !lisse(code))
                return code;
        }
        copie3(c + 3, fin + 3);
    }
    return 0;
}

// Looks up the neighbours at the module height, then lets decale_elt_tam do the junction; its
// return values pass through unchanged.
int depouille_elt_tam(int rac1, int first, int last, int n, int td, double d1, double d2,
                      double* c, double* A, double* B, int* kind)
{
    int vp = 1, vs = 1, np, ns, sn, sp, ss, tdp, tds, trp, trs, racp, racs;
    double cp[9], cs[9], d1p, d2p, d1s, d2s, rayp, rays, pjs[3] = {};
    traite_depouille_tam(n, first, last, &vp, &vs, haut_dep, &np, &ns, &sn, &sp, &ss, &tdp,
                         &tds, &trp, &trs, cp, cs, &racp, &racs, &d1p, &d2p, &d1s, &d2s, &rayp,
                         &rays);
    // A connecting arc needs the consent of both sides: the previous element's end flag and this
    // element's start flag.
    if (!rac1)
        racp = 0;
    return decale_elt_tam(first, last, n, np, ns, sn, sp, ss, td, tdp, tds, trp, racp, 0, d1,
                          d2, d2p, d1s, c, cp, cs, pjs, A, B, kind);
}

// Rebuilds a connection-radius arc between the offset neighbours. c, start and end are written
// only on success, in travel order, with kind 4. A missing neighbour, or one that is itself such
// an arc, gives DEP_SANS_VOISINS because there is no independent curve to connect to.
int raccord_elt_tam(int, int first, int last, int n, int tyray, double ray, double d1,
                    double* c, double* start, double* end, int* kind)
{
    (void)d1;
    int vp = 1, vs = 1, np, ns, sn, sp, ss, tdp, tds, trp, trs, racp, racs;
    double cp[9], cs[9], d1p, d2p, d1s, d2s, rayp, rays;
    traite_depouille_tam(n, first, last, &vp, &vs, haut_dep, &np, &ns, &sn, &sp, &ss, &tdp,
                         &tds, &trp, &trs, cp, cs, &racp, &racs, &d1p, &d2p, &d1s, &d2s, &rayp,
                         &rays);
    // A next element of draft type 2 starts with a straight link, so it counts as no neighbour and
    // the call ends in DEP_SANS_VOISINS.
    if (tds == 2)
        vs = 0;
    if (!vp || !vs || trp == 2 || trp == 3 || trs == 2 || trs == 3)
        return DEP_SANS_VOISINS;
    if (tyray != 2 && tyray != 3)
        return DEP_TYPE_RAYON;
    double brut[9];
    std::copy(c, c + 9, brut);
    const double own = std::hypot(brut[0] - brut[6], brut[1] - brut[7]);
    // Type 2 keeps the arc's own radius, type 3 takes the one passed in.
    const double k = tyray == 2 ? own : ray;
    int tp = l_typetam(np), ts = l_typetam(ns);
    // Neighbours offset at the junction; a varying one at its far end too, unless it ends an
    // open contour.
    const bool ouv_p = !ferme_dep && np == first, ouv_s = !ferme_dep && ns == last;
    double op[9], os[9];
    decale(tp, sp, tdp == 3 && !ouv_p ? d1p : d2p, d2p, cp, op);
    decale(ts, ss, d1s, tds == 3 && !ouv_s ? d2s : d1s, cs, os);
    const double* ce = brut + 6;
    int sens = sn, typ = 0, r = 0;
    double out[9];
    std::copy(brut, brut + 9, out);
    // Side of the line on which the original centre lies, 1 for left. For a line from (0,0) to
    // (10,0) and a centre at (5,3) the cross product is 30, so 1.
    auto cote = [&](const double* l) {
        return sgn((l[3] - l[0]) * (ce[1] - l[1]) - (l[4] - l[1]) * (ce[0] - l[0]));
    };
    // Tells inner tangency (1) from outer (-1). With a neighbour of radius 10 and k = 2, centres 8
    // apart give 1 and 12 apart give -1.
    auto tang = [&](const double* m) {
        const double rho = std::hypot(m[0] - m[6], m[1] - m[7]);
        return std::hypot(ce[0] - m[6], ce[1] - m[7]) < std::max(rho, k) ? 1 : -1;
    };
    // The solvers receive the offset neighbours, while the side and tangency signs come from the
    // original ones, so the arc stays on the side it had before the offset.
    if (tp == 2 && ts == 2) {
        const double v1[2] = {op[3] - op[0], op[4] - op[1]}, v2[2] = {os[3] - os[0], os[4] - os[1]};
        const double l = std::hypot(v1[0], v1[1]) * std::hypot(v2[0], v2[1]);
        // The quotient is the sine of the angle between the lines. Parallel lines have no crossing
        // to round, so they go to the solver for that case.
        if (l > 0 && std::fabs(v1[0] * v2[1] - v1[1] * v2[0]) / l < tolC)
            r = cercle_2dp(tyray, sn, op, os, own, k, d1, d2p, d1s, out);
        else
            r = cracc_dr_dr(op, os, 1, sn, (int)cote(cp), (int)cote(cs), k, out, &typ);
    } else if (tp != ts) {
        const double *ul = cs, *uc = cp, *ol = os, *oc = op;
        double rl[9], rc[9], orl[9], orc[9];
        if (tp == 3) {  // the line first: both swapped and reversed, the direction negated
            std::copy(cs, cs + 9, rl), std::copy(cp, cp + 9, rc);
            std::copy(os, os + 9, orl), std::copy(op, op + 9, orc);
            inv_sens(rl), inv_sens(rc), inv_sens(orl), inv_sens(orc);
            ul = rl, uc = rc, ol = orl, oc = orc;
            sens = -sens;
        } else {
            ul = cp, uc = cs, ol = op, oc = os;
        }
        // 1 when the centre lies behind the neighbour arc's centre along the line's direction, or
        // level with it; otherwise -1.
        const double proj =
            sgn(-((ul[3] - ul[0]) * (ce[0] - uc[6]) + (ul[4] - ul[1]) * (ce[1] - uc[7])));
        r = cracc_dr_cr(ol, oc, 1, sens, tang(uc), (int)proj, (int)cote(ul), k, out, &typ);
    } else {
        // Side of the line from the next arc's centre to the previous one's on which the original
        // centre lies.
        const double side = sgn((cp[6] - cs[6]) * (ce[1] - cs[7]) - (cp[7] - cs[7]) * (ce[0] - cs[6]));
        r = cracc_cr_cr(op, os, 1, sn, tang(cp), tang(cs), (int)side, k, out, &typ);
    }
    if (r != 0)
        return r;
    if (sn == -1)
        inv_sens(out);
    // The construction is plane, so the heights are taken back from the element itself.
    out[2] = brut[2], out[5] = brut[5], out[8] = brut[8];
    std::copy(out, out + 9, c);
    copie3(start, out);
    copie3(end, out + 3);
    *kind = 4;
    return 0;
}

namespace {

// The element waiting for its end junction.
struct Attente {
    // An element's end is known only when the next one has found their junction. Until then it is
    // held here with its start settled, and la tells whether anything is held.
    bool la = false;
    int kind = 2, sens = 1;
    double a1 = 0.0, a2 = 0.0;
    double c[9] = {};
    double debut[3] = {};
};

struct Ecriture {
    int ref, couche, couleur;
    double zbase, h;
    int* next;
    int err = 0;
    void ecrit(int kind, int sens, double a1, double a2, const double* s, const double* e,
               const double* src)
    {
        // A clockwise arc is written with its ends in counter-clockwise order.
        const bool inverse = kind != 2 && kind != 7 && sens == -1;
        const int r = cree_elt_tam(0, kind, sens, ref, couche, couleur, a1, a2, zbase, h,
                                   inverse ? e : s, inverse ? s : e, src, next);
        // Keeps the first error; later writes cannot replace it, and calc_elt_tam tests it at the
        // end of each step.
        if (r != 0 && err == 0)
            err = r;
    }
    void ecrit(const Attente& a, const double* fin)
    {
        ecrit(a.kind, a.sens, a.a1, a.a2, a.debut, fin, a.c);
    }
};

// The connecting arc between A and B around the unshifted vertex V.
void arc_liaison(Ecriture& w, const Dep& prec, const Dep& cour, double a2p, double a1,
                 const double* A, const double* B, const double* src)
{
    const double* V = cour.c;
    const double t2 = tolC * tolC;
    double T[2], c[9];
    std::copy(src, src + 9, c);
    copie3(c + 6, V);
    const double dA = dist2(A, V), dB = dist2(B, V);
    // The sweep follows the travel direction on leaving A. With V = (0,0), A = (0,-1) and T =
    // (1,0) the cross product is 1, so the arc runs counter-clockwise. Kind 6 is used when A and B
    // lie at different distances from V, kind 5 when they agree.
    if (dA > t2) {
        tangente(prec.type, prec.c, prec.sens, true, T);
        const int kind = std::fabs(dA - dB) > t2 ? 6 : 5;
        const int s = (A[0] - V[0]) * T[1] - (A[1] - V[1]) * T[0] > 0 ? 1 : -1;
        w.ecrit(kind, s, a2p, a1, A, B, c);
    } else if (dB > t2) {
        // A is on the vertex, so it gives no radius and the sense is taken from B and the current
        // element's start tangent. If B is on the vertex too, nothing is written.
        tangente(cour.type, cour.c, cour.sens, false, T);
        const int s = (B[0] - V[0]) * T[1] - (B[1] - V[1]) * T[0] > 0 ? 1 : -1;
        w.ecrit(6, s, a2p, a1, A, B, c);
    }
}

// Angles and offsets of element e as calc_elt_tam takes them; the connection radius blended.
void angles_calc(Dep& e, bool premier, double ratio, double* ray)
{
    // The first element has nothing to inherit and takes 0.
    if (!a_type(e))
        e.a1 = e.a2 = premier ? 0.0 : angle_mem_dep;
    if (e.type == 3) {
        // ratio 0 keeps the drawn radius and 1 gives the full requested one: radius 10, requested
        // 4 and ratio 0.5 give 7.
        const double own = std::hypot(e.c[0] - e.c[6], e.c[1] - e.c[7]);
        *ray = own + ratio * (e.valray - own);
    }
    // Connection-radius arcs leave the memory alone, so the element after one inherits from the
    // element before it.
    if (e.tyray != 2 && e.tyray != 3)
        angle_mem_dep = e.a2;
    // Without draft data the start flag allows a connecting arc; the first element with draft data
    // never asks for one.
    if (!e.ordres || premier)
        e.rac1 = !e.ordres ? 1 : 0;
}

}  // namespace

// Walks the contour once, holding each ordinary element until the next one gives its end. The
// return value is always 0; the outcome is in *err, and elements appended before an error stay in
// the buffer.
int calc_elt_tam(double ratio, int first, int last, int ref, int couche, int couleur,
                 double zbase, double h, int* next, int* err)
{
    *err = 0;
    Dep e0, en;
    if (!lit_dep(first, &e0) || !lit_dep(last, &en)) {
        *err = DEP_PLEIN;
        return 0;
    }
    // Closure and height must be set before the loop, since the neighbour calculations read them.
    ferme_dep = pres(e0.c, en.c + 3);
    haut_dep = h;
    angle_mem_dep = 0.0;
    Ecriture w{ref, couche, couleur, zbase, h, next};
    Attente att;
    // Before the first element stands the last one (it counts only when the contour closes).
    Dep prec = en;
    if (!a_type(prec))
        prec.a1 = prec.a2 = angle_herite(last, first);
    bool prec_rayon = false;  // the previous element was a connection-radius arc, written
    double fin_rayon[3] = {}, fermeture[3] = {};
    bool a_fermeture = false;
    int erreur = 0;
    int n = first;
    // The loop normally leaves at n == last; the count only bounds it if the walk never reaches
    // that index.
    for (int pas = 0; pas <= last - first + 1; pas++) {
        Dep e;
        lit_dep(n, &e);
        double ray = 0.0;
        angles_calc(e, n == first, ratio, &ray);
        const double d1 = calcul_vdep(e.a1, h), d2v = calcul_vdep(e.a2, h);
        if (e.tyray == 2 || e.tyray == 3) {
            double c[9], s[3], f[3];
            std::copy(e.c, e.c + 9, c);
            int kind = 0;
            const int r = raccord_elt_tam(0, first, last, n, e.tyray, ray, d1, c, s, f, &kind);
            if (r != 0) {
                erreur = r;
                break;
            }
            if (att.la)
                w.ecrit(att, s);
            else if (n == first)
                copie3(fermeture, s), a_fermeture = true;
            att.la = false;
            // Both ends of this arc are already known, so it is written at once and never waits.
            // The element held before it is written first, to keep contour order.
            w.ecrit(4, e.sens, e.a1, e.a2, s, f, c);
            copie3(fin_rayon, f);
            prec_rayon = true;
        } else {
            double c[9], A[3] = {}, B[3] = {};
            std::copy(e.c, e.c + 9, c);
            int kind = 0;
            const int r = depouille_elt_tam(e.rac1, first, last, n, e.tydep, d1, d2v, c, A, B,
                                            &kind);
            Attente nouv;
            nouv.la = true;
            nouv.kind = e.type == 2 ? 2 : (e.tydep == 3 ? 4 : 3);
            nouv.sens = e.sens, nouv.a1 = e.a1, nouv.a2 = e.a2;
            std::copy(c, c + 9, nouv.c);
            // A closes the waiting element. On the first element nothing waits, so A is kept as
            // the point where the last element will end if the contour closes.
            if (r == 0) {
                if (att.la)
                    w.ecrit(att, A);
                else if (n == first)
                    copie3(fermeture, kind == 1 ? B : A), a_fermeture = true;
                // The link is written after the previous element and before this one, which starts
                // at B.
                if (kind == 2)
                    w.ecrit(7, 1, 0.0, 0.0, A, B, c);
                else if (kind == 3)
                    arc_liaison(w, prec, e, prec.a2, e.a1, A, B, c);
                copie3(nouv.debut, B);
            } else if (r == 1) {
                // No junction was computed because the previous element is a connection arc, so
                // this one starts exactly where that arc ended.
                if (prec_rayon) {
                    copie3(nouv.debut, fin_rayon);
                } else if (n == first && ferme_dep && (en.tyray == 2 || en.tyray == 3)) {
                    // The closing arc is rebuilt ahead to know where the first element starts.
                    Dep l = en;
                    double rl = 0.0, cl[9], s[3], f[3];
                    const double mem = angle_mem_dep;
                    angles_calc(l, false, ratio, &rl);
                    angle_mem_dep = mem;
                    std::copy(l.c, l.c + 9, cl);
                    int k = 0;
                    if (raccord_elt_tam(0, first, last, last, l.tyray, rl, 0.0, cl, s, f, &k) == 0)
                        copie3(nouv.debut, f);
                    else
                        copie3(nouv.debut, c);
                } else {
                    copie3(nouv.debut, c);
                }
            } else {
                erreur = r;
                break;
            }
            att = nouv;
            prec_rayon = false;
        }
        // Keeps the angles as settled by angles_calc, inherited ones included, since arc_liaison
        // needs the previous end angle.
        prec = e;
        if (w.err != 0 || n == last)
            break;
        n = suivant(n, first, last);
    }
    // The last element is still waiting unless it was a connection arc. It ends at the first
    // junction if the contour is closed, otherwise at its own offset end.
    if (erreur == 0 && w.err == 0 && att.la) {
        if (ferme_dep && a_fermeture)
            w.ecrit(att, fermeture);
        else
            w.ecrit(att, att.c + 3);
    }
    *err = w.err != 0 ? w.err : erreur;
    return 0;
}

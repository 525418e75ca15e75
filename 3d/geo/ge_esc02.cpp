// Composite staircase layout: the replay of a staircase record (function code 752), heights and
// step counts, the two side outlines, the tread and riser records of straight flights, quarter
// turns with winders and quarter landings, the stringer segments and the clipping of the steps.
#include "ge_err.h"
#include "ge_esc.h"

#include "ba_cal.h"
#include "ba_dra.h"
#include "ba_sta.h"
#include "bd_geo.h"
#include "bd_his.h"
#include "bdd.h"
#include "ge_blo.h"
#include "ge_cmd.h"
#include "ge_rgn.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

using PT3 = std::array<double, 3>;

// Falls back to 1 when the stored coefficient is zero or negative, so that lengths multiplied by
// it never collapse or change sign.
double unite() { return rstate[RS_COEF_UNITE] > 0 ? rstate[RS_COEF_UNITE] : 1.0; }

PT3 dir(double a) { return {std::cos(a), std::sin(a), 0}; }
PT3 plus(const PT3& a, const PT3& b, double k = 1) { return {a[0] + k * b[0], a[1] + k * b[1], a[2] + k * b[2]}; }
PT3 moins(const PT3& a, const PT3& b) { return {a[0] - b[0], a[1] - b[1], a[2] - b[2]}; }
double angle(const PT3& a, const PT3& b) { return std::atan2(b[1] - a[1], b[0] - a[0]); }
double dist2d(const PT3& a, const PT3& b) { return std::hypot(b[0] - a[0], b[1] - a[1]); }
bool egaux(const PT3& a, const PT3& b)
{
    // equalpt gets copies through writable pointers, so the caller's points stay as they are
    // whatever it does with its arguments.
    PT3 x = a, y = b;
    return equalpt(x.data(), y.data()) != 0;
}

// Only neighbours are compared: the first point of a run is kept, and a point that comes back
// later in the outline stays.
void elimine_points_confondus(ESC_COTE& c)
{
    ESC_COTE r;
    for (const PT3& p : c)
        if (r.empty() || !egaux(r.back(), p)) r.push_back(p);
    c.swap(r);
}

// The difference of two angles brought into (-pi, pi].
double ecart(double a, double b)
{
    double d = std::fmod(a - b, 2 * M_PI);
    if (d > M_PI) d -= 2 * M_PI;
    if (d <= -M_PI) d += 2 * M_PI;
    return d;
}

// Corner order used throughout: 0 and 1 are the front edge, 2 and 3 the back edge, with 0 and 3 on
// the ctd side and 1 and 2 on the ctg side. Clipping and nosing rely on it.
ESC_QUAD quad(const PT3& c0, const PT3& c1, const PT3& c2, const PT3& c3)
{
    ESC_QUAD q{};
    const PT3* c[4] = {&c0, &c1, &c2, &c3};
    for (int k = 0; k < 4; k++) std::memcpy(q.p[k], c[k]->data(), sizeof q.p[k]);
    return q;
}
PT3 coin(const ESC_QUAD& q, int k) { return {q.p[k][0], q.p[k][1], q.p[k][2]}; }
void pose(ESC_QUAD& q, int k, const PT3& p) { std::memcpy(q.p[k], p.data(), sizeof q.p[k]); }

// The missing side built along the given one, at distance longm across the flight.
int autre_cote(const ESC_PARAMS& p, const std::vector<int>& el, int ctt, ESC_COTE& G, ESC_COTE& N)
{
    // With ctt 2 the given side is ctg and sens is -1, so the other side lies to the right of the
    // walking direction; with ctt 1 it is ctd and sens is +1, to the left.
    const double sens = 3 - 2 * ctt, l = p.longm;
    if (G.size() < 2) return ERR_COMPTE;
    double dc = angle(G[0], G[1]);
    N.assign(1, plus(G[0], dir(dc + sens * M_PI / 2), l));
    size_t g = 0;
    for (int c : el) {
        if (c > 14) break;
        if (g + 1 >= G.size()) return ERR_COMPTE;
        // Bit 1 of an element code is a right turn, bit 2 a left turn, and 0 a straight flight.
        const double tour = (c & 1) ? -M_PI / 2 : M_PI / 2;
        if (c == 0) {
            N.push_back(plus(N.back(), moins(G[g + 1], G[g])));
            dc = angle(G[g], G[g + 1]);
            g++;
        } else if ((c & 3) == ctt) {
            // The given side is inside the turn: two outer corners.
            N.push_back(plus(N.back(), dir(dc), l));
            // g does not move here: the given side has only the pivot point in this turn, while
            // the new side gains two segments of length l.
            dc += tour;
            N.push_back(plus(N.back(), dir(dc), l));
        } else {
            // The given side is outside: one inner corner, and the given side's segment in the
            // turned direction found and ended square with the flight.
            const double ds = angle(G[g], G[g + 1]);
            // The inner corner faces G[g], where the turn begins. With ctt 2, l = 1000, G[g] =
            // (0,0) and a heading along x, nc is (0,-1000).
            const PT3 nc = plus(G[g], dir(ds + sens * M_PI / 2), l);
            N.push_back(nc);
            const double td = ds + sens * M_PI / 2;
            size_t k = g + 1;
            while (k + 1 < G.size() && std::fabs(ecart(angle(G[k], G[k + 1]), td)) > tolC) k++;
            if (k + 1 >= G.size()) return ERR_COMPTE;
            // Continuing that example with G[k] = (1000,0), fin is (1000,-1000), the outer end of
            // the turn. If the given side runs straight on to (1000,-4000), fin is inserted, so
            // that the next flight starts at a point of its own.
            const PT3 fin = plus(nc, moins(G[k], G[k - 1]));
            if (!egaux(fin, G[k + 1])) G.insert(G.begin() + long(k + 1), fin);
            g = k + 1;
            dc = td;
        }
    }
    // An inner corner is often the point where the preceding flight ended. Merging such pairs
    // keeps the point indices of both sides in step with the elements, which the tread loop counts
    // on.
    elimine_points_confondus(G);
    elimine_points_confondus(N);
    return 0;
}

// The side point P moved toward Q by the stringer thickness ep (flight width l).
PT3 interieur(const PT3& P, const PT3& Q, double ep, double l)
{
    // The shift is a fraction of PQ, not a fixed length. With ep = 50 and l = 1000 a square
    // crossing moves by 50, while a turn's outer corner, 1414 from the pivot, moves by 70.7 along
    // the diagonal, which is again 50 from both outer segments.
    return plus(P, moins(Q, P), l > 0 ? ep / l : 0);
}

}  // namespace

// The cast truncates toward zero, so halves go away from zero: 2.5 gives 3 and -2.5 gives -3.
int arrondit(double x) { return x >= 0 ? int(x + 0.5) : int(x - 0.5); }

void altitude_marche(ESC_QUAD* m, double z)
{
    for (auto& c : m->p) c[2] = z;
}

// Corners 2 and 3 are derived from 1 and 0, heights included, so the front edge must be set first.
// The angle a is the walking direction.
void calcul_recul23(ESC_QUAD* m, double longueur, double a)
{
    for (int j = 0; j < 2; j++) {
        m->p[2][j] = m->p[1][j] + longueur * (j ? std::sin(a) : std::cos(a));
        m->p[3][j] = m->p[0][j] + longueur * (j ? std::sin(a) : std::cos(a));
    }
    m->p[2][2] = m->p[1][2];
    m->p[3][2] = m->p[0][2];
}

// Only the front edge moves, against the walking direction, so the tread gets deeper by nez.
// Calling calcul_recul23 afterwards would drag the back edge along too.
void nez_marche(ESC_QUAD* m, double nez, double a)
{
    for (int k = 0; k < 2; k++) {
        m->p[k][0] -= nez * std::cos(a);
        m->p[k][1] -= nez * std::sin(a);
    }
}

// Mode 0 clips on both sides, 1 on the ctgl side only and 2 on the ctdl side only. The lines have
// nctl points each, and the records are changed in place.
int clip_marches(int mode, ESC_QUAD* marche, ESC_QUAD* cm, double (*ctgl)[3], double (*ctdl)[3], int nmarche,
                 int ncm, int nctl)
{
    double out[2];
    int fl = 0;
    // One side's line: the front corner f and back corner b of each record, clipped.
    auto cote = [&](double(*ligne)[3], int f, int b, ESC_QUAD* rec, int nrec, bool speciaux) {
        for (int t = nrec - 1; t >= 0; t--) {
            ESC_QUAD& m = rec[t];
            // Segments are tried from the last to the first, and each hit writes its corner at
            // once, so later tests see the moved edge. The search ends when one segment cuts both
            // front and back edges.
            for (int s = nctl - 2; s >= 0; s--) {
                bool avant = false, arriere = false;
                intdroit(m.p[0], m.p[1], ligne[s], ligne[s + 1], out, &fl);
                // Saved because the test on the back edge writes into the same out array.
                double cf[2] = {out[0], out[1]};
                if (fl == 11) avant = true;
                intdroit(m.p[3], m.p[2], ligne[s], ligne[s + 1], out, &fl);
                const int flb = fl;
                if (flb == 11) arriere = true;
                if (avant) m.p[f][0] = cf[0], m.p[f][1] = cf[1];
                if (arriere) m.p[b][0] = out[0], m.p[b][1] = out[1];
                if (speciaux && t == nrec - 1 && avant && flb == 99) {
                    // The last tread meets the line on its front edge only: a triangle.
                    ESC_QUAD q = m;
                    // The cut point becomes the doubled back corner, and the former right-hand
                    // edge 3-0 becomes the front edge. On the other side it is enough to fold
                    // corner 3 onto corner 0.
                    if (f == 1) {
                        const double o3[3] = {m.p[3][0], m.p[3][1], m.p[3][2]}, o0[3] = {m.p[0][0], m.p[0][1], m.p[0][2]};
                        std::memcpy(q.p[0], o3, sizeof o3);
                        std::memcpy(q.p[1], o0, sizeof o0);
                        q.p[2][0] = q.p[3][0] = cf[0], q.p[2][1] = q.p[3][1] = cf[1];
                        q.p[2][2] = q.p[3][2] = m.p[0][2];
                    } else {
                        std::memcpy(q.p[3], q.p[0], sizeof q.p[0]);
                    }
                    m = q;
                }
                if (avant && arriere) break;
            }
        }
    };
    if (mode == 0 || mode == 1) cote(ctgl, 1, 2, marche, nmarche, true);
    if (mode == 0 || mode == 2) cote(ctdl, 0, 3, marche, nmarche, true);
    if (mode == 0 || mode == 1) cote(ctgl, 1, 2, cm, ncm, false);
    if (mode == 0 || mode == 2) cote(ctdl, 0, 3, cm, ncm, false);
    if (mode == 0 && nmarche > 0 && nctl >= 2) {
        // The first tread's front edge against the extension of each line's first segment.
        ESC_QUAD& m = marche[0];
        // The nosing pulls this edge back before the start of the line, where no segment can meet
        // it, hence the separate test that accepts a point on the edge but outside the segment.
        intdroit(m.p[0], m.p[1], ctgl[0], ctgl[1], out, &fl);
        if (fl == 1) m.p[1][0] = out[0], m.p[1][1] = out[1];
        intdroit(m.p[0], m.p[1], ctdl[0], ctdl[1], out, &fl);
        if (fl == 1) m.p[0][0] = out[0], m.p[0][1] = out[1];
    }
    return 0;
}

// The element list and both sides are taken by value and reworked freely, but the counts and
// heights found here are written back into p for the caller. Returns 0 or an error code.
int decompo_escalier_compo(ESC_PARAMS* p, std::vector<int> el, ESC_COTE ctg, ESC_COTE ctd, ESC_DECOMPO* d)
{
    *d = ESC_DECOMPO{};
    const double u = unite();
    // Heights and counts.
    if (!p->hauteursol && (p->nbm_compo + p->hauteurm) < 2) {
        p->hautsolsol = std::fabs(p->p2[2] - p->p0[2]);
        p->hauteursol = 1;
        if (p->hauteurm && !p->nbm_compo) {
            p->nbmarches = p->hautm > 0 ? int(p->hautsolsol / p->hautm) : 0;
            // The truncated count is kept and the height stretched to fit: 2800 at 170 gives 16
            // steps, then 175 each. Setting nbm_compo next stops the later test from dividing
            // again, where rounding could lose a step.
            if (p->nbmarches > 0) p->hautm = p->hautsolsol / p->nbmarches;
            p->nbm_compo = 1;
        } else if (p->nbm_compo && !p->hauteurm) {
            if (p->nbmarches > 0) p->hautm = p->hautsolsol / p->nbmarches;
            p->hauteurm = 1;
        }
    }
    // Must follow the height block, since a staircase created from the top has its base one total
    // height below the reference level.
    const double altitude = (p->type_altitude ? p->altitude_base_forcee : p->p0[2]) -
                            (p->type_creation ? p->hautsolsol : 0);
    if (!p->nbm_compo && p->hauteursol && p->hauteurm)
        p->nbmarches = p->hautm > 0 ? int(p->hautsolsol / p->hautm) : 0;
    if (p->nbmarches <= 0) return ERR_COMPTE;
    if (el.empty()) el.push_back(0);
    int nbdroites = 0, nbquart = 0, nbpaliers = 0;
    for (int c : el) {
        if (c == 0) nbdroites++;
        else if (c <= 14 && !(c & 4)) nbquart++;
        else if (c <= 14) nbpaliers++;
    }
    if (p->type_creation) {
        // Walking the staircase the other way swaps right and left turns and reverses their order:
        // {0,1} becomes {2,0}. Code 0 is skipped because the exclusive or would turn a straight
        // flight into 3.
        for (int& c : el)
            if (c) c ^= 3;
        std::reverse(el.begin(), el.end());
    }
    const double l = p->longm;
    int ctt = p->ctt;
    if (ctt == 0) {
        double ang = angle({p->p0[0], p->p0[1], 0}, {p->p1[0], p->p1[1], 0});
        PT3 depart = {p->p0[0], p->p0[1], altitude};
        if (p->justification && !p->type_creation)
            depart = {p->p0[0] - l * std::sin(ang), p->p0[1] + l * std::cos(ang), altitude};
        // Radius of the walking line: half the width, capped at 500 units for wide flights. The
        // winder loop applies the same rule, so the steps set aside here match those it creates.
        const double r = l > 1000 * u ? 500 * u : l / 2;
        const int nbmpartie = p->largm > 0 ? arrondit(M_PI / 2 * r / p->largm) : 0;
        // A landing uses one step and a quarter turn nbmpartie. With width 900 and tread 250 a
        // turn takes 3 (2.83 rounded), so 16 steps with one such turn leave 13 for the straight
        // flights.
        int nbmdroite = p->nbmarches - nbpaliers - nbmpartie * nbquart;
        if (nbmdroite <= 0) return ERR_MARCHES;
        // Integer division, with the remainder left to the last flight: 13 steps over two flights
        // give 6, then 7.
        int nbmpardroite = nbdroites ? nbmdroite / nbdroites : 0;
        int droites_restantes = nbdroites;
        ctg.assign(1, depart);
        for (int c : el) {
            if (c > 14) break;
            if (c & 1) {
                // In a right turn ctg is the outer side and gets two segments. In a left turn it
                // is the pivot, so only the direction changes.
                ctg.push_back(plus(ctg.back(), dir(ang), l));
                ang -= M_PI / 2;
                ctg.push_back(plus(ctg.back(), dir(ang), l));
            } else if (c == 0) {
                // The last flight takes every step left, so that the top tread is at the floor.
                if (--droites_restantes == 0 || nbmpardroite <= 0 || double(nbmdroite) / nbmpardroite < 2)
                    nbmpardroite = nbmdroite;
                if (nbmpardroite <= 0) return ERR_MARCHES;
                ctg.push_back(plus(ctg.back(), dir(ang), nbmpardroite * p->largm));
                nbmdroite -= nbmpardroite;
            } else if (c & 2) {
                ang += M_PI / 2;
            }
        }
        // Only ctg has been built, so the code below now treats it as the given side and derives
        // ctd from it.
        ctt = 2;
    }
    elimine_points_confondus(ctg);
    elimine_points_confondus(ctd);
    if (ctt == 2 || ctt == 1) {
        ESC_COTE& G = ctt == 2 ? ctg : ctd;
        ESC_COTE& N = ctt == 2 ? ctd : ctg;
        if (int r = autre_cote(*p, el, ctt, G, N)) return r;
    }
    if (ctg.size() < 2 || ctd.size() < 2) return ERR_COMPTE;
    if (p->type_creation) {
        int c1 = 0, c2 = 0;
        for (int c : el) c1 += (c & 1) != 0, c2 += (c & 2) != 0;
        // Net right turns are undone, then half a turn is added, so that the last flight arrives
        // opposite to the starting direction. One right turn gives -90 degrees.
        const double a = (c1 - c2) * M_PI / 2 - M_PI;
        // The end point chosen here is carried onto the old first point of ctg. Both centre and
        // vers are copies taken before the loop, which overwrites those very points.
        const PT3 centre = p->justification ? ctg.back() : ctd.back();
        const PT3 vers = moins(ctg.front(), centre);
        for (ESC_COTE* c : {&ctg, &ctd})
            for (PT3& q : *c) {
                const double x = q[0] - centre[0], y = q[1] - centre[1];
                q[0] = centre[0] + x * std::cos(a) - y * std::sin(a) + vers[0];
                q[1] = centre[1] + x * std::sin(a) + y * std::cos(a) + vers[1];
            }
    }
    // Treads and risers.
    const double epl_g = (p->limon & 2) ? p->epaisseurlimon : 0, epl_d = (p->limon & 1) ? p->epaisseurlimon : 0;
    const double ecm = p->epaisseurcm, nez = p->nezm, hm = p->hautm;
    int nqg = 0, nqd = 0, nspecial = 0;
    // Height of the last tread laid, or of the next one with decal 1. A landing or a winder at a
    // corner stores two records for one step, and nspecial takes the extra ones out: 4 records
    // with 1 extra give 4 * hm for the next tread.
    auto hauteur = [&](int decal) { return altitude + (int(d->marche.size()) - nspecial + decal) * hm; };
    // Stringer boundaries and the heights of each segment's ends, per side.
    std::vector<std::array<PT3, 2>> bornes;
    // One entry per segment between two successive bornes, so each push to bornes after the first
    // needs one push to both zg and zd.
    std::vector<std::array<double, 2>> zg, zd;
    bornes.push_back({ctg[0], ctd[0]});
    const int nel = int(std::find_if(el.begin(), el.end(), [](int c) { return c > 14; }) - el.begin());
    for (int i = 0; i < nel; i++) {
        const int c = el[size_t(i)];
        // Each element moves one point along a side, except that a turn moves two on its outer
        // side and none on its pivot side. For {0,1,0} the last flight starts at ctg[3] and
        // ctd[1].
        const int il = i + nqd - nqg, ir = i + nqg - nqd;
        const bool dernier = i == nel - 1;
        const double avant = hauteur(0);
        if (c == 0) {
            const ESC_COTE& S = (i > 0 && (el[size_t(i - 1)] & 2)) ? ctd : ctg;
            const int is = &S == &ctg ? il : ir;
            if (is + 1 >= int(S.size()) || il + 1 >= int(ctg.size()) || ir + 1 >= int(ctd.size())) return ERR_COMPTE;
            const double a = angle(S[size_t(is)], S[size_t(is + 1)]);
            // Rounding rather than truncating absorbs the small errors of a length that was itself
            // built as a multiple of largm.
            const int n = p->largm > 0 ? arrondit(dist2d(S[size_t(is)], S[size_t(is + 1)]) / p->largm) : 0;
            if (n <= 0) return ERR_MARCHES;
            ESC_QUAD m{};
            for (int j = 0; j < n; j++) {
                if (j == 0) {
                    pose(m, 0, ctd[size_t(ir)]);
                    pose(m, 1, ctg[size_t(il)]);
                } else {
                    const PT3 c3 = coin(m, 3), c2 = coin(m, 2);
                    // Each tread runs ecm under the next riser, so the next one starts that much
                    // before its back edge. With largm 250 and ecm 20 the first covers 0 to 270
                    // and the second starts at 250, keeping the pitch.
                    pose(m, 0, plus(c3, dir(a), -ecm));
                    pose(m, 1, plus(c2, dir(a), -ecm));
                }
                const bool fin = dernier && j == n - 1;
                // The last tread of the staircase has no riser behind it and so no overlap.
                calcul_recul23(&m, fin ? p->largm : p->largm + ecm, a);
                const double z = hauteur(1);
                altitude_marche(&m, z);
                if (ecm > 0) {
                    ESC_QUAD r = m;
                    calcul_recul23(&r, ecm, a);
                    // The riser stops at the underside of the tread it carries.
                    altitude_marche(&r, z - p->epaisseurm);
                    d->cm.push_back(r);
                }
                // The nosing goes on a copy: m is the base of the next step, and a nosed edge
                // there would shift the flight.
                ESC_QUAD t = m;
                nez_marche(&t, nez, a);
                d->marche.push_back(t);
            }
            bornes.push_back({ctg[size_t(il + 1)], ctd[size_t(ir + 1)]});
            zg.push_back({avant, hauteur(0)});
            zd.push_back({avant, hauteur(0)});
            continue;
        }
        const bool droite = (c & 1) != 0;
        const ESC_COTE& in = droite ? ctd : ctg;
        const ESC_COTE& ex = droite ? ctg : ctd;
        const int ii = droite ? ir : il, ie = droite ? il : ir;
        if (ii >= int(in.size()) || ie + 2 >= int(ex.size())) return ERR_COMPTE;
        const PT3 P = in[size_t(ii)];
        // Corners of a record from the pivot side and the outer side.
        auto enreg = [&](const PT3& pf, const PT3& of, const PT3& ob, const PT3& pb) {
            // The pivot is on the ctd side in a right turn and on the ctg side in a left one. The
            // swap keeps the corner order the same for both.
            return droite ? quad(pf, of, ob, pb) : quad(of, pf, pb, ob);
        };
        // Positions, in the order enreg produces, of the outer front and back corners and of the
        // pivot front and back corners.
        const int kf = droite ? 1 : 0, kb = droite ? 2 : 3, kpf = droite ? 0 : 1, kpb = droite ? 3 : 2;
        // The riser board under a winder's front edge, epaisseurcm deep along w; the nosing.
        auto contremarche = [&](const ESC_QUAD& t, double w, double z) {
            if (ecm <= 0) return;
            ESC_QUAD rc = t;
            pose(rc, kb, plus(coin(t, kf), dir(w), ecm));
            pose(rc, kpb, plus(coin(t, kpf), dir(w), ecm));
            altitude_marche(&rc, z - p->epaisseurm);
            d->cm.push_back(rc);
        };
        auto nez_avant = [&](ESC_QUAD& t, double w) {
            pose(t, kf, plus(coin(t, kf), dir(w), -nez));
            pose(t, kpf, plus(coin(t, kpf), dir(w), -nez));
        };
        if (c & 4) {
            // Quarter landing: two triangles one step up.
            const PT3 O = ex[size_t(ie)], C = ex[size_t(ie + 1)], N = ex[size_t(ie + 2)];
            const double a = angle(O, C), an = a + (droite ? -M_PI / 2 : M_PI / 2);
            // Taken once before either triangle is stored, because each push would raise the next
            // height.
            const double z = hauteur(1);
            ESC_QUAD t1 = enreg(P, O, C, P), t2 = enreg(P, C, N, P);
            altitude_marche(&t1, z);
            altitude_marche(&t2, z);
            if (ecm > 0 && !dernier) {
                pose(t2, kb, plus(coin(t2, kb), dir(an), ecm));
                pose(t2, kpb, plus(coin(t2, kpb), dir(an), ecm));
                ESC_QUAD r = t1;
                calcul_recul23(&r, ecm, a);
                altitude_marche(&r, z - p->epaisseurm);
                d->cm.push_back(r);
            }
            // Only the first triangle has a real front edge. The front of the second is the
            // diagonal inside the landing.
            nez_marche(&t1, nez, a);
            d->marche.push_back(t1);
            d->marche.push_back(t2);
            nspecial++;
        } else {
            // Quarter turn with winders about the pivot.
            const PT3 O = ex[size_t(ie)];
            const double dist = dist2d(P, O);
            const double r = dist > 1000 * u ? 500 * u : dist / 2;
            const int n = p->largm > 0 ? arrondit(M_PI * r / 2 / p->largm) : 0;
            if (n < 2) return ERR_MARCHES;
            // The rays turn clockwise for a right turn. With n = 3 they lie 30, 60 and 90 degrees
            // from the line P-O, and the second winder spans the outer corner at 45.
            const double a0 = angle(P, O), pas = (droite ? -1 : 1) * (M_PI / 2) / n;
            int ko = ie;
            PT3 Q = O;
            for (int k = 1; k <= n; k++) {
                const double a = a0 + k * pas;
                PT3 X = plus(P, dir(a), r), P2 = X;
                bool coupe = false, coin_ext = false;
                // With at least two winders a step turns 45 degrees at most, so its ray ends on
                // the current outer segment or on the next one. A hit on the next one means that
                // the corner was passed.
                for (int essai = 0; essai < 2 && !coupe; essai++) {
                    const int s = ko + essai;
                    if (s + 1 >= int(ex.size())) break;
                    PT3 A = ex[size_t(s)], B = ex[size_t(s + 1)], p0 = P;
                    double o[2];
                    int fl = 0;
                    intdroit(p0.data(), P2.data(), A.data(), B.data(), o, &fl);
                    // The intersection is computed on whole lines, so a point behind the pivot has
                    // to be rejected.
                    const bool devant = (o[0] - P[0]) * std::cos(a) + (o[1] - P[1]) * std::sin(a) > 0;
                    if ((fl == 10 || fl == 11) && devant) {
                        X = {o[0], o[1], 0};
                        coupe = true;
                        coin_ext = essai == 1;
                    }
                }
                // Direction of the outer segment where this winder starts, used for its riser and
                // nosing. It is read before ko advances.
                const double w = angle(ex[size_t(ko)], ex[size_t(std::min(ko + 1, int(ex.size()) - 1))]);
                const bool final = dernier && k == n;
                const bool decale = ecm > 0 && !final;
                const double z = hauteur(1);
                if (!coin_ext) {
                    ESC_QUAD t = enreg(P, Q, X, P);
                    altitude_marche(&t, z);
                    if (decale) {
                        pose(t, kb, plus(coin(t, kb), dir(w), ecm));
                        pose(t, kpb, plus(coin(t, kpb), dir(w), ecm));
                    } else if (nez <= 0 && ecm <= 0) {
                        // Both pivot corners are P here, and with no nosing or riser depth nothing
                        // else would separate them.
                        pose(t, kpb, plus(coin(t, kpb), dir(w), 1.0));
                    }
                    // The riser is taken from the front edge before the nosing moves it.
                    contremarche(t, w, z);
                    nez_avant(t, w);
                    d->marche.push_back(t);
                    if (egaux(X, ex[size_t(ko + 1)])) ko++;
                } else {
                    // The winder spans the outer corner: two records at one height.
                    const PT3 C = ex[size_t(ko + 1)];
                    const double w2 = angle(C, ex[size_t(std::min(ko + 2, int(ex.size()) - 1))]);
                    ESC_QUAD t1 = enreg(P, Q, C, P), t2 = enreg(P, C, X, P);
                    altitude_marche(&t1, z);
                    altitude_marche(&t2, z);
                    if (nez <= 0) pose(t1, kpb, plus(coin(t1, kpb), dir(w), 1.0));
                    if (decale) {
                        pose(t2, kb, plus(coin(t2, kb), dir(w2), ecm));
                        pose(t2, kpb, plus(coin(t2, kpb), dir(w2), ecm));
                    } else if (ecm <= 0) {
                        pose(t2, kpb, plus(coin(t2, kpb), dir(w2), 1.0));
                    }
                    // Riser and nosing apply to the first record only, as the edge P-C is inside
                    // the winder.
                    contremarche(t1, w, z);
                    nez_avant(t1, w);
                    d->marche.push_back(t1);
                    d->marche.push_back(t2);
                    nspecial++;
                    ko++;
                    if (egaux(X, ex[size_t(std::min(ko + 1, int(ex.size()) - 1))])) ko++;
                }
                Q = X;
            }
        }
        // The outer side climbs in two halves, while the pivot side has two level pieces at the
        // same point, before and after the turn. Three winders of 175 from 1050 give 1312.5 and
        // 1575.
        const double apres = hauteur(0), moyen = (avant + apres) / 2;
        if (droite) {
            bornes.push_back({ctg[size_t(il + 1)], ctd[size_t(ir)]});
            bornes.push_back({ctg[size_t(il + 2)], ctd[size_t(ir)]});
            zg.push_back({avant, moyen}), zg.push_back({moyen, apres});
            zd.push_back({avant, avant}), zd.push_back({apres, apres});
            nqd++;
        } else {
            bornes.push_back({ctg[size_t(il)], ctd[size_t(ir + 1)]});
            bornes.push_back({ctg[size_t(il)], ctd[size_t(ir + 2)]});
            zd.push_back({avant, moyen}), zd.push_back({moyen, apres});
            zg.push_back({avant, avant}), zg.push_back({apres, apres});
            nqg++;
        }
    }
    // Stringer inner lines and segment records.
    const size_t nb = bornes.size();
    std::vector<std::array<double, 3>> lg(nb), ld(nb);
    for (size_t k = 0; k < nb; k++) {
        const PT3 A = bornes[k][0], B = bornes[k][1];
        lg[k] = interieur(A, B, epl_g, l);
        ld[k] = interieur(B, A, epl_d, l);
    }
    for (size_t s = 0; s + 1 < nb; s++) {
        ESC_QUAD g = quad(bornes[s][0], lg[s], lg[s + 1], bornes[s + 1][0]);
        ESC_QUAD dr = quad(bornes[s][1], ld[s], ld[s + 1], bornes[s + 1][1]);
        g.p[0][2] = g.p[1][2] = zg[s][0], g.p[2][2] = g.p[3][2] = zg[s][1];
        dr.p[0][2] = dr.p[1][2] = zd[s][0], dr.p[2][2] = dr.p[3][2] = zd[s][1];
        d->limong.push_back(g);
        d->limond.push_back(dr);
    }
    d->altitude = altitude;
    // Clipping comes last because it needs all the inner lines. The casts read each array of three
    // doubles as one row of a plain table.
    clip_marches(0, d->marche.data(), d->cm.data(), reinterpret_cast<double(*)[3]>(lg.data()),
                 reinterpret_cast<double(*)[3]>(ld.data()), int(d->marche.size()), int(d->cm.size()), int(nb));
    return 0;
}

int exec_escalier_geom_new(int nofo, int pos)
{
    if (pos < 0 || pos >= MAXELT_gen || !valid_elt(pos)) return 158;
    if (!tes_his(pos)) {
        a_exis(pos);
        return 119;
    }
    ESC_PARAMS p;
    p.plan = l_plan(pos), p.couche = l_couche(pos), p.couleur = l_color(pos), p.trait = l_trait(pos);
    p.groupe = l_groupe(pos);
    const int nent = tes_ent_his(pos);
    int e[26] = {};
    for (int i = 0; i < 26 && i < nent; i++) l_ent_his(i, &e[i], pos);
    const int nctg = e[13], nctd = e[14], nbel = e[19];
    // The counts are checked before they size anything, since a negative one would become a huge
    // vector length. The record holds 26 integers followed by the element codes, 14 reals, and
    // three points followed by both contours.
    if (nent < 26 || nbel < 0 || nbel > nent - 26 || tes_dou_his(pos) < 14 || nctg < 0 || nctd < 0 ||
        tes_tri_his(pos) < 3 + nctg + nctd) {
        a_exis(pos);
        return 119;
    }
    p.limon = e[3], p.mainc = e[4], p.nbmarches = e[7], p.nbm_compo = e[8], p.hauteurm = e[9];
    p.hauteursol = e[10], p.cm = e[15], p.ccm = e[16], p.cl = e[17], p.ctt = e[18];
    p.type_creation = e[23], p.justification = e[24], p.type_altitude = e[25];
    p.nbmarches_hel = e[20], p.nbm_hel = e[21], p.sens = e[22], p.diamext = e[11], p.nbtour = e[12];
    p.largeur = e[5];
    std::vector<int> el(size_t(nbel), 0);
    for (int i = 0; i < nbel; i++) l_ent_his(26 + i, &el[size_t(i)], pos);
    // The position in this table is the index of the real in the record, so the order must not
    // change.
    double* dv[14] = {&p.largm,          &p.longm,        &p.hautm,        &p.epaisseurm, &p.epaisseurcm,
                      &p.hautsolsol,     &p.diametreext,  &p.nbtours,      &p.epaisseurlimon, &p.hauteurlimon,
                      &p.hauteurmainc,   &p.nezm,         &p.diametreint,  &p.altitude_base_forcee};
    for (int i = 0; i < 14; i++) l_dou_his(i, dv[i], pos);
    // Point references: the contours first, then tri2, tri1, tri0.
    ESC_COTE ctg(static_cast<size_t>(nctg)), ctd(static_cast<size_t>(nctd));
    int r = 0;
    for (int i = 0; i < nctg + nctd && !r; i++) {
        TRIPLET t;
        l_tri_his(3 + i, &t, pos);
        r = point_reference_geo(p.plan, t, (i < nctg ? ctg[size_t(i)] : ctd[size_t(i - nctg)]).data());
    }
    double* pts[3] = {p.p2, p.p1, p.p0};
    for (int i = 0; i < 3 && !r; i++) {
        TRIPLET t;
        l_tri_his(2 - i, &t, pos);
        r = point_reference_geo(p.plan, t, pts[i]);
    }
    if (r) {
        a_exis(pos);
        return r;
    }
    // Without a stringer on either side a stored thickness must not reach the later steps.
    if (!(p.limon & 3)) p.epaisseurlimon = 0;
    ESC_DECOMPO d;
    // A first code above 14 selects the helical layout. Either routine may update p, and the calls
    // below use the updated values.
    if (!el.empty() && el[0] > 14) r = decompo_escalier_helic_spir(&p, el[0], ctg, &d);
    else r = decompo_escalier_compo(&p, el, ctg, ctd, &d);
    if (!r) {
        esc_hauteurs_limons(p, &d);
        r = esc_cree_membres(nofo, pos, p, &d);
    }
    if (r) a_exis(pos);
    return r;
}

// Angular dimensions: the vertex of two lines, the radius and angle of a picked position, the arc
// record with its extension-line starts, the chords of an arc and the built drawing of a stored
// dimension.
#include "ge_cotang.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <initializer_list>
#include <utility>

#include "ba_cal.h"
#include "bd_loc.h"
#include "ge_cotcon.h"

namespace {

using V = V_COTE;
// Positive when b lies counterclockwise of a, zero when they are parallel; the side tests below
// rest on this sign.
double vect(V a, V b) { return a.x * b.y - a.y * b.x; }
double norme(V a) { return std::sqrt(scal(a, a)); }
void pose(double* p, V a) { p[0] = a.x, p[1] = a.y; }

// Unit direction of a line (start, end: 3 doubles each); false when shorter than tolC.
bool unitaire(const double* ligne, V* u)
{
    const V d = vpt(ligne + 3) - vpt(ligne);
    const double l = norme(d);
    // Tested before the division, so a line reduced to a point never yields a direction; *u then
    // keeps the caller's value.
    if (l < tolC)
        return false;
    *u = (1 / l) * d;
    return true;
}

// Vertex of the two lines: their intersection, or the shared end of two segments of one line.
// 0 or the code of dintd.
int sommet(double* l1, double* l2, V* I)
{
    double p[3] = {};
    const int r = dintd(l1, l2, p);
    // Lines on one support have no single intersection, so only a shared end can fix the vertex.
    // Without one, the code BA_INT_CONFONDUES goes back to the caller.
    if (r == BA_INT_CONFONDUES) {
        int bout = 0;
        if (!verif_si_adjacent(l1, l2, &bout))
            return r;
        *I = vpt(l1 + 3 * bout);
        return 0;
    }
    if (r != 0)
        return r;
    *I = vpt(p);
    return 0;
}

// Compares each axis on its own: the tolerance is a square of half-side tolC, not a circle.
bool egaux_tol(V a, V b) { return std::fabs(a.x - b.x) <= tolC && std::fabs(a.y - b.y) <= tolC; }

}  // namespace

// The result runs towards increasing x whatever the sign of (dx, dy), so the direction of the
// given line is lost: (1, 2) and (-1, -2) give the same segment. The inputs come by value, so seg
// may be the very array they were read from.
int rend_seg_infini(double x, double y, double dx, double dy, double* seg)
{
    if (std::fabs(dx) > tolmC) {
        seg[0] = x - infiniC;
        seg[1] = y - dy * infiniC / dx;
        seg[3] = x + infiniC;
        seg[4] = y + dy * infiniC / dx;
    } else {
        // Near-vertical line: dividing by dx would blow up, so the segment is laid along y. A null
        // direction also ends here and gives a vertical line.
        seg[0] = seg[3] = x;
        seg[1] = y - infiniC;
        seg[4] = y + infiniC;
    }
    seg[2] = seg[5] = 0;
    return 0;
}

// Returns 1 when the lines share an end. *end is then the index of that end in line1 (0 start, 1
// end), so 3 * *end is its offset; without a match *end is not written.
int verif_si_adjacent(double* line1, double* line2, int* end)
{
    // Each pair is an end of line1, then an end of line2. The first match wins, so two lines with
    // a common start give 0.
    const int paires[4][2] = {{0, 0}, {1, 0}, {0, 1}, {1, 1}};
    for (const auto& p : paires) {
        if (egaux_tol(vpt(line1 + 3 * p[0]), vpt(line2 + 3 * p[1]))) {
            *end = p[0];
            return 1;
        }
    }
    return 0;
}

// Outputs are zeroed first and stay zero on failure. Returns the code of sommet, 1 or 2 for a line
// too short to have a direction, 3 when the offset d reaches the vertex, 4 for a null radius, 0
// when all is set.
int calcul_distmod_ang(double x, double y, double d, double* line1, double* line2, double* r, double* ang,
                       double* rmod, double* angmod, int* side1, int* side2)
{
    *r = *ang = *rmod = *angmod = 0;
    *side1 = *side2 = 0;
    V I{};
    if (int e = sommet(line1, line2, &I))
        return e;
    V u1{}, u2{};
    if (!unitaire(line1, &u1))
        return 1;
    if (!unitaire(line2, &u2))
        return 2;
    const V P{x, y};
    const double R = norme(P - I);
    if (std::fabs(d) >= R)
        return 3;
    const double A = angle(P.x - I.x, P.y - I.y);
    double ta, off;
    // The text angle is the tangent at A, turned by a half turn between the two halves of the
    // circle, and the offset changes sign with it. With R = 10 and d = 2, a position straight
    // above the vertex gives radius 8 and one straight below gives 12: in both the arc passes 2
    // under the position.
    if (A > 0 && A < piC)
        ta = A - piC / 2, off = d;
    else
        ta = A + piC / 2, off = -d;
    const double rayon = R - off;
    if (std::fabs(rayon) <= tolC)
        return 4;
    // W points from the vertex to the arc at angle A; its cross product with each line's direction
    // gives the side of that line on which the dimension sits.
    const V W = rayon * dir(A);
    *r = rayon;
    *ang = A;
    *rmod = off;
    *angmod = ta;
    *side1 = signe(vect(u1, W));
    *side2 = signe(vect(u2, W));
    return 0;
}

// Places pa at distance d from p along u, and pb opposite it. The sense is the one that puts pa on
// the requested side of the line of direction v; w is the unit vector from p to pa, or null when d
// is null.
int calc_extrem_cot(int mode, double* p, double* u, double* v, double d, int side, double* pa, double* pb,
                    double* w)
{
    const V U = vpt(u), Vv = vpt(v), w0 = d * U;
    V vec = w0;
    // Parallel directions have no side. If both are also equal, mode 2 turns its point round, so
    // the calls in modes 1 and 2 give opposite ends and the arc is a half turn instead of empty.
    if (std::fabs(vect(Vv, w0)) < tolmC) {
        if (mode == 2 && egaux_tol(w0, d * Vv))
            vec = -1.0 * w0;
    } else if (signe(vect(Vv, w0)) != side) {
        vec = -1.0 * w0;
    }
    pose(w, std::fabs(d) > tolC ? (1 / d) * vec : V{0, 0});
    pose(pb, vpt(p) - vec);
    pose(pa, vpt(p) + vec);
    return 0;
}

// Gives in *len the distance from the vertex, signed along w, at which the extension line starts.
int calc_ligne_dattache(int mode, double* vertex, double* a, double* w, double* line, double r, double* len)
{
    const double pa[3] = {a[0], a[1], 0};
    // When pappad accepts the arc end on the line, mode 0 answers r: start and arc then coincide,
    // and construit_cote_angle draws no extension line.
    if (pappad(pa, line, 1)) {
        *len = mode == 0 ? r : norme(vpt(line + 3) - vpt(line));
        return 0;
    }
    const V O = vpt(vertex), W = vpt(w);
    const V S = vpt(line) - O, E = vpt(line + 3) - O;
    const int sS = signe(scal(W, S)), sE = signe(scal(W, E));
    // Distances of both line ends from the vertex, negative when the end lies on the side opposite
    // to w.
    const double dS = sS * norme(S), dE = sE * norme(E);
    double loin = dS, pres = dE;
    int s_loin = sS;
    if (std::fabs(dS) < std::fabs(dE))
        loin = dE, pres = dS, s_loin = sE;
    // Mode 0 with r = 10: ends at 2 and 6 give 6, the end nearest the arc; ends at 12 and 20 give
    // 12; ends at -8 and 3 give 3, as the farther one is behind the vertex. Mode 1 takes the other
    // end in each case.
    if (mode == 0)
        *len = std::fabs(loin) < r ? (s_loin == 1 ? loin : pres) : pres;
    else
        *len = std::fabs(loin) < r ? (s_loin == 1 ? pres : loin) : loin;
    return 0;
}

// Fills arc with centre (0, 1), radius (2), extension starts at the arc's start and end (3, 4),
// the three-point mark (5), start angle, end angle and text angle (6 to 8). Without a vertex or a
// direction it also returns 0, with arc left at zero.
int struct_cot_angle(int specif, int threepts, double* line1, double* line2, double r, double ang, int side1,
                     int side2, double* arc)
{
    std::fill(arc, arc + 9, 0.0);
    V I{};
    if (sommet(line1, line2, &I))
        return 0;
    V u1{}, u2{};
    if (!unitaire(line1, &u1) || !unitaire(line2, &u2))
        return 0;
    double i[2] = {I.x, I.y}, du1[2] = {u1.x, u1.y}, du2[2] = {u2.x, u2.y};
    double A[2], B[2], C[2], D[2], w1[2], w2[2], L1 = 0, L2 = 0;
    calc_extrem_cot(1, i, du1, du2, r, side2, A, B, w1);
    calc_ligne_dattache(0, i, A, w1, line1, r, &L1);
    calc_extrem_cot(2, i, du2, du1, r, side1, C, D, w2);
    calc_ligne_dattache(0, i, C, w2, line2, r, &L2);
    if (specif == 1) {
        int bout = 0;
        const bool adj = verif_si_adjacent(line1, line2, &bout) != 0;
        // An end on the wrong side of the vertex moves to the other point of its line.
        auto corrige = [&](double* P, const double* Q, double* w, double* ligne, double* L) {
            const V W = vpt(w), v = *L * W;
            // W is a unit vector, so this product is L itself. A negative L means that the line's
            // material lies behind the vertex; lines sharing an end are moved only when L is null.
            if ((!adj && signe(scal(W, v)) != 1) || (adj && std::fabs(scal(W, v)) < tolC)) {
                P[0] = Q[0], P[1] = Q[1];
                pose(w, std::fabs(r) > tolC ? (1 / r) * (vpt(P) - I) : V{0, 0});
                calc_ligne_dattache(0, i, P, w, ligne, r, L);
            }
        };
        corrige(A, B, w1, line1, &L1);
        corrige(C, D, w2, line2, &L2);
        if (threepts == 1) {
            calc_ligne_dattache(1, i, A, w1, line1, r, &L1);
            calc_ligne_dattache(1, i, C, w2, line2, r, &L2);
        }
    }
    const int k1 = signe(scal(u1, vpt(w1))) * side1, k2 = signe(scal(u2, vpt(w2))) * side2;
    bool echange;
    if (specif == 0)
        echange = k1 != 1;
    else if (k1 == k2)
        echange = k1 != signe(-k2 * vect(vpt(w1), vpt(w2)));
    else
        echange = k1 == -1 && k2 == 1;
    if (echange) {
        std::swap(A[0], C[0]);
        std::swap(A[1], C[1]);
        std::swap(L1, L2);
    }
    const double a0 = angle(A[0] - I.x, A[1] - I.y);
    double a1 = angle(C[0] - I.x, C[1] - I.y);
    // Keeps the end after the start, so the sweep is not negative: 300 and 30 degrees become 300
    // and 390.
    if (a1 < a0)
        a1 += 2 * piC;
    double t = ang;
    const double m = (a0 + a1) / 2;
    // Brings the text angle into the turn of the arc so that plain comparisons work. For an arc
    // from 10 to 50 degrees, 350 becomes -10, just before the start; for one from 300 to 390, 20
    // becomes 380, inside.
    if (a1 - 2 * piC < 0) {
        if (a1 < t && m + piC < t)
            t -= 2 * piC;
    } else if (t < a0 && t < m - piC) {
        t += 2 * piC;
    }
    arc[0] = I.x, arc[1] = I.y, arc[2] = r, arc[3] = L1, arc[4] = L2, arc[5] = threepts;
    arc[6] = a0, arc[7] = a1, arc[8] = t;
    return 0;
}

// Appends chords at segs[*n] and advances *n; the caller provides the room. An arc reaches its
// extreme x and y at quarter turns or at its ends, so the chord ends have the same bounding box as
// the arc.
int decompo_simple_arc(double* centre, double r, double a0, double a1, int* n, double (*segs)[9])
{
    const V O = vpt(centre);
    V debut = O + r * dir(a0);
    // The quarter-turn points in between, exactly on the axes.
    const V quart[4] = {{r, 0}, {0, r}, {-r, 0}, {0, -r}};
    // Starts at the first quarter turn strictly after a0, which avoids an empty chord: from 30 to
    // 200 degrees the cuts are 90 and 180, giving three chords.
    for (long k = static_cast<long>(std::floor(a0 / (piC / 2))) + 1; k * (piC / 2) < a1; k++) {
        // The double modulo keeps the index in 0 to 3 for negative angles, where k % 4 may be
        // negative: k = -1 gives 3, the point at -90 degrees.
        const V fin = O + quart[((k % 4) + 4) % 4];
        std::fill(segs[*n], segs[*n] + 9, 0.0);
        pose(segs[*n], debut);
        pose(segs[*n] + 2, fin);
        ++*n;
        debut = fin;
    }
    std::fill(segs[*n], segs[*n] + 9, 0.0);
    pose(segs[*n], debut);
    pose(segs[*n] + 2, O + r * dir(a1));
    ++*n;
    return 0;
}

int cree_seg_decomp_arc(int outside, double* arc, int* n, double (*segs)[9])
{
    double a0 = arc[6], a1 = arc[7];
    // A text outside the arc lengthens it up to the text angle, on whichever side that angle lies.
    if (outside) {
        if (arc[8] <= arc[6])
            a0 = arc[8];
        else
            a1 = arc[8];
    }
    return decompo_simple_arc(arc, arc[2], a0, a1, n, segs);
}

namespace {

// The direction of an arrow at the end of the arc (first) or at its start, turned by the angle
// an arrow of size s spans on the arc for the tangent-corrected kinds (50 and up, less 100).
V fleche_tangente(bool premier, int kind, bool dehors, double a, double r, double s)
{
    const double sg = dehors ? -1 : 1;
    // Both base directions are tangents pointing into the arc, towards the other end; an arrow
    // placed outside is reversed.
    V d = premier ? sg * dir(a - piC / 2) : sg * dir(a + piC / 2);
    if (kind >= 100)
        kind -= 100;
    if (kind < 50)
        return d;
    const int k = kind - 50;
    // A chord of length s on radius r makes the angle asin(s / 2r) with the tangent: s = 2 and r =
    // 10 give about 5.7 degrees. From q = 1 no such chord exists, and the angle is held at a
    // quarter turn to keep asin in its domain.
    const double q = s / (2 * r);
    const double beta = q >= 1 ? piC / 2 : std::asin(q);
    auto dans = [k](std::initializer_list<int> l) { return std::find(l.begin(), l.end(), k) != l.end(); };
    if (premier) {
        bool f;
        if (dans({0, 2, 8, 10}))
            f = dehors;
        else if (dans({3, 9, 11}))
            f = !dehors;
        else
            return d;
        // Without f this is the chord going back into the arc from its end; with f, the chord
        // leaving the arc beyond it.
        return (f ? -1.0 : 1.0) * dir(a + (f ? beta : -beta) - piC / 2);
    }
    bool f;
    // Compared with the other end, the groups 2, 8, 10 and 3, 9, 11 exchange their senses, while 0
    // behaves alike at both.
    if (dans({2, 8, 10}))
        f = !dehors;
    else if (dans({0, 3, 9, 11}))
        f = dehors;
    else
        return d;
    return (f ? -1.0 : 1.0) * dir(a + (f ? -beta : beta) + piC / 2);
}

// p turned by a about o.
V tourne(V p, V o, double a)
{
    const double c = std::cos(a), s = std::sin(a);
    const V q = p - o;
    return o + V{c * q.x - s * q.y, s * q.x + c * q.y};
}

}  // namespace

// Returns 6 when memory is lacking, 51 when the lines give no usable angle, or the error of
// range_traits_cote_geo. P1, typfleche1 and ext2 belong to the arc's end at a1; P2, typfleche2 and
// ext1 to its start at a0.
int construit_cote_angle(COTATION* cot, ELT_COTATION e0, ELT_COTATION e1, ELT_COTATION e2)
{
    if (!alloue_pnt_cote_geo(cot, 12))
        return 6;
    // In the three-point form e0 is the vertex and both lines start from it; otherwise e0 and e2
    // are the lines and e1 is not read.
    const bool trois = cot->typdef >= 8101;
    double l1[6], l2[6];
    if (trois) {
        std::copy(e0.fcaproj, e0.fcaproj + 3, l1);
        std::copy(e1.fcaproj, e1.fcaproj + 3, l1 + 3);
        std::copy(e0.fcaproj, e0.fcaproj + 3, l2);
        std::copy(e2.fcaproj, e2.fcaproj + 3, l2 + 3);
    } else {
        std::copy(e0.fcaproj, e0.fcaproj + 6, l1);
        std::copy(e2.fcaproj, e2.fcaproj + 6, l2);
    }
    {
        double r, a, rm, am;
        int s1, s2;
        // Only the return code counts here: it rejects lines without vertex or direction, which
        // struct_cot_angle would not report. The real radius, angle and sides come from the stored
        // values.
        if (calcul_distmod_ang(infiniC, infiniC, cot->dy, l1, l2, &r, &a, &rm, &am, &s1, &s2) != 0)
            return 51;
    }
    double arc[9];
    struct_cot_angle(cot->type_cote_specif, trois ? 1 : 0, l1, l2, cot->dou[1], cot->dou[0], cot->mod0, cot->mod1,
                     arc);
    const V I = vpt(arc);
    const double r = arc[2], L1 = arc[3], L2 = arc[4], a0 = arc[6], a1 = arc[7];
    bool ext1 = (cot->flag_trait & 1) && std::fabs(L1 - r) > tolC;
    bool ext2 = (cot->flag_trait & 2) && std::fabs(L2 - r) > tolC;
    bool debut_garde = (cot->flag_trait & 4) != 0, fin_garde = debut_garde;
    const V d1 = dir(a0), d2 = dir(a1);
    // An extension line runs inward when the element starts beyond the arc. With L = 14, r = 10, a
    // gap of 1 and an overrun of 2, it goes from 13 to 8.
    const double sg1 = r < L1 ? -1 : 1, sg2 = r < L2 ? -1 : 1;

    if (cot->type_cote_format == 1) {
        double b = angle(l2[3] - l2[0], l2[4] - l2[1]);
        auto meme = [](double x, double y) {
            const double e = std::fmod(std::fabs(x - y), 2 * piC);
            return e < tolmC || 2 * piC - e < tolmC;
        };
        if (meme(b, a0) || meme(b + piC, a0)) {
            fin_garde = false;
            ext2 = false;
            cot->typfleche1 = 1;
        } else {
            debut_garde = false;
            ext1 = false;
            cot->typfleche2 = 1;
        }
    }
    const V P1 = I + r * d2, P2 = I + r * d1, M = I + r * dir((a0 + a1) / 2);
    const double valeur = (a1 - a0) * 180 / piC;
    double p1[2] = {P1.x, P1.y}, p2[2] = {P2.x, P2.y}, m[2] = {M.x, M.y};
    double tx = 0, ty = 0;
    construit_texte_cote(cot, valeur, 0.0, p1, p2, m, cot->dou[0], 0.0, 0.0, arc, &tx, &ty);
    const double* cadre = cot->tab_pnt + 6;

    double t = arc[8];
    bool dehors;
    if (cot->justif != 0) {
        t = angle(tx - I.x, ty - I.y);
        // A text after the end or before the start is read on that side of the arc.
        if (cot->justif == 1 && t < a1)
            t += 2 * piC;
        else if (cot->justif == 7 && t > a1)
            t -= 2 * piC;
        dehors = cot->justif == 1 || cot->justif == 7;
    } else {
        dehors = !(a0 <= t && t <= a1);
    }
    const V T = I + r * dir(t);

    GE_TABLE_COTE segs(10), arcs(10);
    if (!segs.t || !arcs.t)
        return 6;
    const double retrait = (cot->flag_trait & 8) ? cot->offset_retrait : 0;
    auto attache = [&](double L, V d, double sg, V P) {
        const V a = (trois ? I : I + L * d) + (sg * retrait) * d, b = P + (sg * cot->offset_attache) * d;
        const double s[4] = {a.x, a.y, b.x, b.y};
        segs.ajoute(s, 4);
    };
    if (ext2)
        attache(L2, d2, sg2, P1);
    if (debut_garde || fin_garde) {
        V s = debut_garde ? P2 : T, e = fin_garde ? P1 : T;
        if (cot->offset_ligne_cote != 0) {
            // Lengthens the arc at both ends by the angle that the overrun, laid on the tangent,
            // subtends at the centre.
            const double da = std::atan(cot->offset_ligne_cote / r);
            s = tourne(s, I, -da);
            e = tourne(e, I, da);
        }
        // The line has to be joined to the text when that lies outside or when half of the arc is
        // dropped. The end replaced by Q is the one on the text's side of the middle, and arc is
        // rewritten so that the extent computed below follows.
        if (dehors || !debut_garde || !fin_garde) {
            const double b0 = debut_garde ? a0 : t, b1 = fin_garde ? a1 : t;
            double n = t;
            calc_arc_cadre_proj(b0, b1, t, arc, cadre, &n);
            const V Q = I + r * dir(n);
            const double mil = (b0 + b1) / 2;
            if (mil < n && n < mil + piC)
                e = Q;
            else
                s = Q;
            arc[6] = b0, arc[7] = b1, arc[8] = n;
        }
        const double a[6] = {s.x, s.y, e.x, e.y, I.x, I.y};
        arcs.ajoute(a, 6);
    }
    if (ext1)
        attache(L1, d1, sg1, P2);

    if (int err = range_traits_cote_geo(cot, segs, &arcs))
        return err;
    cot->tab_reel[0] = cot->altitude;
    // A separate table, filled after the strokes are stored, so the chords serve the extent
    // without being drawn. They are written straight into the rows, past ajoute, hence the ten
    // spare ones.
    GE_TABLE_COTE etendue(segs.n + 10);
    if (!etendue.t)
        return 6;
    for (int k = 0; k < segs.n; k++)
        etendue.ajoute(segs.t[k], 4);
    cree_seg_decomp_arc(dehors ? 1 : 0, arc, &etendue.n, etendue.t);
    calc_maxi_mini_cote(cot, etendue.n, etendue.t);

    cot->tab_bit[3] = static_cast<char>(fleche_hors_cadre_geo(cot, cot->typfleche1, p1));
    cot->tab_bit[4] = static_cast<char>(fleche_hors_cadre_geo(cot, cot->typfleche2, p2));
    const V f1 = fleche_tangente(true, cot->typfleche1, dehors, a1, r, cot->tailfleche);
    const V f2 = fleche_tangente(false, cot->typfleche2, dehors, a0, r, cot->tailfleche);
    pose(cot->tab_pnt + 22, f2);
    range_ligne_cote_geo(cot, f1, P1, P2);
    return 0;
}

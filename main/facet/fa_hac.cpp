// Hatching of parameter-plane zones with the hatcher of the element buffer, and the moves of
// polygons between lists and the buffer.
#include "fa_hac.h"

#include "ba_cal.h"
#include "ba_tam.h"
#include "bd_gen.h"
#include "bd_loc.h"
#include "bd_olt.h"
#include "bd_tam.h"
#include "tk.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr int COUCHE = 1, COULEUR = 1;

// The coordinates are set before the append, whose arguments carry just the type, layer and
// colour.
int ajoute_entree(int type, const double v[9], int* last)
{
    e_fcatam(v);
    return ajoute_elt_tam(type, COUCHE, COULEUR, last);
}

// Frees a list and makes it empty, for an output left half-built by a failure.
void vide(LPG3* l)
{
    PG3lpgfree(l);
    *l = PG3lpg0;
}

// The buffer of one hatching: the caller's when it holds one (its entries, its current element
// and its count of entries are given back as they were), else one of our own.
class TAMPON {
public:
    // Must run before the buffer is used. prete_ records whether a buffer already existed, and the
    // destructor relies on it to choose between freeing the buffer and restoring it.
    int ouvre()
    {
        prete_ = buf_tam != nullptr;
        if (!prete_)
            return allocation_tampon(nullptr);
        // Entries above this index are the hatching's own and are deleted at the end.
        base_ = dernier_tam();
        // Read before the hatching adds anything, because the deletions in the destructor make
        // holes of their own.
        avait_trous_ = utilite_compact_tam();
        courant_ = *buf_tam;
        return 0;
    }
    ~TAMPON()
    {
        if (!prete_) {
            desallocation_tampon(nullptr);
            return;
        }
        // Runs from the last entry down, so that base_ and everything below it stay untouched.
        for (int n = dernier_tam(); n > base_; n--)
            sup_bdd_tam(n);
        // Compaction renumbers only when the caller's own entries hold no deleted one.
        if (!avait_trous_)
            compact_tam();
        *buf_tam = courant_;
    }

private:
    bool prete_ = false;
    int base_ = -1, avait_trous_ = 0;
    BUF_TAM courant_{};
};

// Sets tolC to tolmC for its lifetime.
class TOLERANCE_FINE {
public:
    // The destructor restores tolC at the end of the scope, whatever the result of the work
    // inside.
    TOLERANCE_FINE() : tol_(tolC) { tolC = tolmC; }
    ~TOLERANCE_FINE() { tolC = tol_; }

private:
    double tol_;
};

// Entries first .. last as polylines: a gap ends one, each runs from the start of its first
// segment through the ends of the segments. out empty on failure.
int lit_polylignes(int first, int last, LPG3* out)
{
    *out = PG3lpg0;
    PG3 cur = PG3pg0;
    int r = 0;
    // Also ends at the first entry that lit_tam cannot read.
    for (int n = first; n <= last && !r && lit_tam(n); n++) {
        if (l_typetam(n) == 0) {
            // Type 0 is a gap. Several in a row, or one at the start, add no empty polyline.
            if (cur.n)
                r = PG3lpgappend(&cur, out);
            PG3pgfree(&cur);
            continue;
        }
        double v[9];
        l_fcatam(v);
        // Only the first segment gives its start; the later ones are taken to begin where the one
        // before ended. Segments (0,0)-(1,0) and (1,0)-(1,1) thus become three points.
        if (!cur.n)
            r = PG3pgappend({v[0], v[1], v[2]}, &cur);
        if (!r)
            r = PG3pgappend({v[3], v[4], v[5]}, &cur);
    }
    // The last polyline has no gap after it and is added here.
    if (!r && cur.n)
        r = PG3lpgappend(&cur, out);
    PG3pgfree(&cur);
    if (r)
        vide(out);
    return r;
}

}  // namespace

// *first is fixed before anything is added. Two closed squares of five points each give 4
// segments, a gap and 4 segments, nine entries in all. With nothing to add, both ends of the range
// name the entry after the last one.
int lpg_tam(LPG3 lpg, int* first, int* last)
{
    *first = *last = dernier_tam() + 1;
    raz_tam();
    for (int k = 0; k < lpg.n; k++) {
        // The gap separates two polygons, and lit_polylignes reads it as the end of a polyline.
        if (k > 0) {
            const double zero[9] = {};
            if (int r = ajoute_entree(0, zero, last))
                return r;
        }
        const PG3& p = lpg.l[k];
        // No closing segment is added, so a polygon must repeat its first point to be closed. One
        // with fewer than two points adds no segment.
        for (int i = 1; i < p.n; i++) {
            const double v[9] = {p.p[i - 1].x, p.p[i - 1].y, p.p[i - 1].z, p.p[i].x, p.p[i].y, p.p[i].z, 0, 0, 0};
            if (int r = ajoute_entree(2, v, last))
                return r;
        }
    }
    return 0;
}

int tam_lpg(int first, int last, double tol, LPG3* out)
{
    *out = PG3lpg0;
    // The cutting gives a range of its own, and that range is read, not the one passed in.
    int f = 0, l = 0;
    if (int r = decoupe_arcs_tam(first, last, tol, &f, &l))
        return r;
    return lit_polylignes(f, l, out);
}

// Marks count from the first entry of the range.
int tam_llpg(int first, int last, LLPG3* lines, int mark_flag, PG3* marks)
{
    *lines = PG3llpg0;
    // A mark about every tenth of the range, at least one entry apart: for entries 0 to 49 the
    // step is 4 and the marks fall at 0, 4, up to 48.
    const int pas = std::max(1, (last - first) / 10);
    int marque = 0, r = 0;
    LPG3 ligne = PG3lpg0;
    P3 S0 = {0, 0, 0};
    for (int n = first; n <= last && !r && lit_tam(n); n++) {
        double v[9];
        l_fcatam(v);
        const P3 S = {v[0], v[1], v[2]}, E = {v[3], v[4], v[5]};
        if (mark_flag == 1 && n - first >= marque) {
            r = PG3pgappend({(S.x + E.x) / 2, (S.y + E.y) / 2, 0}, marks);
            marque += pas;
        }
        if (!r && n > first) {
            // Zero when this segment continues the line of the one before. After a start at (0,0),
            // the segment (2,0)-(3,0) gives 0 and stays on the line, while (0,1)-(3,1) gives -3
            // and begins a new one.
            const double croix = (S.x - S0.x) * (E.y - S.y) - (S.y - S0.y) * (E.x - S.x);
            if (std::fabs(croix) > tolmC && ligne.n) {
                r = PG3llpgappend(&ligne, lines);
                PG3lpgfree(&ligne);
            }
        }
        // Each segment is a polyline of its own, so the interruptions of a hatch line at holes are
        // preserved.
        PG3 morceau = PG3pg0;
        if (!r)
            r = PG3pgappend(S, &morceau);
        if (!r)
            r = PG3pgappend(E, &morceau);
        if (!r)
            r = PG3lpgappend(&morceau, &ligne);
        PG3pgfree(&morceau);
        S0 = S;
    }
    if (!r && ligne.n)
        r = PG3llpgappend(&ligne, lines);
    PG3lpgfree(&ligne);
    // A failure returns no partial lines.
    if (r) {
        PG3llpgfree(lines);
        *lines = PG3llpg0;
    }
    return r;
}

int hachure_uv(LPG3 zone, int link_factor, double angle, int with_paths, LD spacings, LPG3* paths, LLPG3* lines)
{
    // Its destructor gives the buffer back on every return, so the results have to be read into
    // lists before the function ends.
    TAMPON tampon;
    int r = tampon.ouvre();
    if (r)
        return r;
    int first = 0, last = 0, hf = 0, hl = 0;
    r = lpg_tam(zone, &first, &last);
    if (!r) {
        // The fine tolerance covers the hatching alone; reading the result and linking the paths
        // use the caller's tolC.
        TOLERANCE_FINE fine;
        r = hachure_tam(angle, spacings.n, spacings.l, first, last, &hf, &hl);
    }
    if (!r)
        r = tam_llpg(hf, hl, lines, 0, nullptr);
    if (r || !with_paths)
        return r;
    // The linking gets the smallest spacing and ten times the largest one multiplied by
    // link_factor: spacings 1, 2, 3 with factor 2 give 1 and 60.
    double pmin = infiniC, pmax = 0;
    for (int k = 0; k < spacings.n; k++) {
        pmin = std::min(pmin, spacings.l[k]);
        pmax = std::max(pmax, spacings.l[k]);
    }
    const double zero[3] = {0, 0, 0};
    int pf = 0, pl = 0;
    r = parcours_hachures(0, 0, pmin, 10 * pmax * link_factor, 0, zero, 0, 0, 0, hf, hl, first, last, first, last,
                          &pf, &pl);
    if (!r)
        r = lit_polylignes(pf, pl, paths);
    return r;
}

namespace {

// Spacings between absolute positions across [debut, fin], starting with 0.
int espacements_absolus(PG3 positions, double debut, double fin, LD* pas)
{
    int r = Tldappend(0, pas);
    // Positions 0, 1, 2, 3 across [0.5, 2.5] give 0, 0.5, 1, 0.5: the first step is measured from
    // the zone's start, and the first position past its end closes the list with the remainder.
    for (int i = 1; i < positions.n && !r; i++) {
        const double x = positions.p[i].x, x0 = positions.p[i - 1].x;
        if (x > fin) {
            r = Tldappend(fin - x0, pas);
            break;
        }
        if (x > debut)
            r = Tldappend(x - std::max(debut, x0), pas);
    }
    return r;
}

int espacements(PG3 positions, LPG3 zone, double angle, int from_positions, LD* pas)
{
    // Without from_positions the spacings are plain differences, one fewer than the positions, and
    // the zone is not read.
    if (!from_positions) {
        int r = 0;
        for (int i = 1; i < positions.n && !r; i++)
            r = Tldappend(positions.p[i].x - positions.p[i - 1].x, pas);
        return r;
    }
    double debut = 1000000, fin = -1000000;
    // Positions are read as x, unless the sine of the angle is about zero, when they are y. The
    // first polygon alone sets the bounds.
    const bool selon_x = std::fabs(std::sin(angle)) > tolmC;
    if (zone.n > 0)
        for (int i = 0; i < zone.l[0].n; i++) {
            const double t = selon_x ? zone.l[0].p[i].x : zone.l[0].p[i].y;
            debut = std::min(debut, t);
            fin = std::max(fin, t);
        }
    return espacements_absolus(positions, debut, fin, pas);
}

void echelle(LPG3* l, double f)
{
    for (int k = 0; k < l->n; k++)
        for (int i = 0; i < l->l[k].n; i++) {
            l->l[k].p[i].x *= f;
            l->l[k].p[i].y *= f;
        }
}

// Undoes the factor 100, then clamps, because rounding can push a point on the border slightly
// outside the parameter square.
void ramene(LPG3* l)
{
    echelle(l, 0.01);
    for (int k = 0; k < l->n; k++)
        for (int i = 0; i < l->l[k].n; i++) {
            P3& p = l->l[k].p[i];
            p.x = std::clamp(p.x, 0.0, 1.0);
            p.y = std::clamp(p.y, 0.0, 1.0);
        }
}

}  // namespace

// The scaled run hatches a copy of the zone: scaling the caller's points by 100 and back would
// not give them back exactly.
int hachurer_lpg(PG3 positions, LPG3 zone, int link_factor, double angle, int from_positions, int with_paths,
                 int scaled, LPG3* paths, LLPG3* lines)
{
    *paths = PG3lpg0;
    *lines = PG3llpg0;
    LD pas = Tld0;
    LPG3 copie = PG3lpg0;
    int r = espacements(positions, zone, angle, from_positions, &pas);
    // A very short last step is widened to half the one before: 0, 1, 1, 0.2 becomes 0, 1, 1, 0.5.
    // This must precede the reversal below, which moves the last step.
    if (!r && pas.n > 1 && pas.l[pas.n - 1] < pas.l[pas.n - 2] / 2)
        pas.l[pas.n - 1] = pas.l[pas.n - 2] / 2;
    if (!r && scaled) {
        r = PG3lpgduplic(&zone, &copie);
        if (!r) {
            echelle(&copie, 100);
            // zone is a by-value parameter, so this redirects the local name and not the caller's
            // list; copie keeps the ownership.
            zone = copie;
            for (int k = 0; k < pas.n; k++)
                pas.l[k] *= 100;
        }
    }
    if (!r) {
        // The floor is applied after the scaling, in the units the hatcher sees. It also lifts the
        // leading 0 of the absolute spacings.
        for (int k = 0; k < pas.n; k++)
            pas.l[k] = std::max(pas.l[k], tolmC * 10000);
        // The first entry stays in place: a, b, c, d becomes a, d, c, b. Negative angles fall
        // under this test too.
        if (angle < tolmC && pas.n > 2)
            std::reverse(pas.l + 1, pas.l + pas.n);
        r = hachure_uv(zone, link_factor, angle, with_paths, pas, paths, lines);
    }
    if (!r && scaled) {
        ramene(paths);
        for (int k = 0; k < lines->n; k++)
            ramene(&lines->l[k]);
    }
    PG3lpgfree(&copie);
    Tldfree(&pas);
    return r;
}

// freeC is given a byte count worked out from kind: 32 a point (four doubles) for kinds 2 and 4,
// otherwise 24. Kinds 3 and 4 alone have knots to free. The caller's pointers are not cleared.
int iso_free(int kind, double* points, double* knots, int point_count, int knot_count)
{
    const unsigned largeur = kind == 2 || kind == 4 ? 32 : 24;
    if (kind >= 1 && kind <= 5 && point_count > 0)
        freeC(points, point_count * largeur);
    if ((kind == 3 || kind == 4) && knot_count > 0)
        freeC(knots, knot_count * 8u);
    return 0;
}

// Line drawings of the renderer cleaned of superposed segments, and the visibility of a line of a
// block against the block's box edges.
#include "lw_rnd.h"

#include "ba_cal.h"
#include "ba_mem.h"
#include "ba_sta.h"
#include "ba_str.h"
#include "bd_geo.h"
#include "bd_pla.h"
#include "ge_blo_mat.h"
#include "io_fer.h"
#include "io_fic.h"
#include "x11_evt.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

namespace {

// How many preceding element numbers each segment is compared with.
int PROFONDEUR = 500;

struct Segment {
    double x0, y0, x1, y1;
};

// The segments of the drawing read once, by element number: a deletion clears `valide` and
// deletes the element, so that the walks below never read the database again.
struct Dessin {
    // The three arrays are indexed by element number and not resized later, so the walks may hold
    // references into `s` while they delete. An element that is not a segment keeps `valide` at 0.
    std::vector<Segment> s;
    std::vector<int> trait;
    std::vector<char> valide;

    explicit Dessin(int nb_tot) : s(size_t(nb_tot) + 1), trait(size_t(nb_tot) + 1), valide(size_t(nb_tot) + 1, 0)
    {
        for (int n = 5; n <= nb_tot; n++) {
            if (!valid_elt(n) || l_type(n) != 2)
                continue;
            double p[6] = {};
            int32_t nb = 2;
            l_tabfca(3, &nb, p, n);
            if (nb < 2)
                continue;
            s[size_t(n)] = {p[0], p[1], p[3], p[4]};
            trait[size_t(n)] = l_trait(n);
            valide[size_t(n)] = 1;
        }
    }
    void supprime(int n)
    {
        valide[size_t(n)] = 0;
        sup_bdd_elt(n);
    }
};

// Chords of the arc or circle i among the segments numbered ind_ep down to 5.
void supprime_cordes(Dessin& d, int i, int ind_ep, double tolerance)
{
    double p[9] = {};
    int32_t nb = 3;
    l_tabfca(3, &nb, p, i);
    if (nb < 3)
        return;
    const double cx = p[6], cy = p[7];
    const double r2 = (p[0] - cx) * (p[0] - cx) + (p[1] - cy) * (p[1] - cy);
    for (int j = std::min(ind_ep, int(d.s.size()) - 1); j >= 5; j--) {
        if (!d.valide[size_t(j)])
            continue;
        const Segment& s = d.s[size_t(j)];
        const double d0 = (s.x0 - cx) * (s.x0 - cx) + (s.y0 - cy) * (s.y0 - cy);
        const double d1 = (s.x1 - cx) * (s.x1 - cx) + (s.y1 - cy) * (s.y1 - cy);
        // The tolerance applies to squared distances, so it tightens as the radius grows: with
        // radius 10 and tolerance 0.01, an end at 10.0004 differs by about 0.008 and passes, one
        // at 10.001 differs by about 0.02 and fails.
        if (std::fabs(d0 - r2) < tolerance && std::fabs(d1 - r2) < tolerance)
            d.supprime(j);
    }
}

// Segment i against the PROFONDEUR segments before it; true when i itself was deleted.
bool compare_segment(Dessin& d, int i, int ind_ep, double tolerance, double tolp)
{
    const Segment s = d.s[size_t(i)];
    const double dx = s.x1 - s.x0, dy = s.y1 - s.y0, l = std::sqrt(dx * dx + dy * dy);
    // A segment shorter than tolC has no usable direction; deleting it here also keeps l away from
    // zero in the divisions below.
    if (l < tolC) {
        d.supprime(i);
        return true;
    }
    const double ux = dx / l, uy = dy / l;
    // Extents are measured along the dominant axis, so that a vertical segment does not shrink to
    // a single value.
    const bool axe_y = std::fabs(dy) > std::fabs(dx);
    const double a0 = axe_y ? s.y0 : s.x0, a1 = axe_y ? s.y1 : s.x1;
    const double mn = std::fmin(a0, a1), mx = std::fmax(a0, a1);
    const int trait1 = d.trait[size_t(i)];
    // The line style packs type and thickness: 203 is type 3, thickness 2. From ind_ep upward
    // segment i competes as thickness 2 whatever it stores, while j keeps its stored thickness.
    const int typ1 = trait1 % 100, ep1 = i < ind_ep ? trait1 / 100 : 2;
    for (int j = i - 1; j > i - PROFONDEUR && j >= 5; j--) {
        if (!d.valide[size_t(j)])
            continue;
        const Segment& t = d.s[size_t(j)];
        bool alignes = true;
        for (const double* q : {&t.x0, &t.x1}) {
            const double vx = q[0] - s.x0, vy = q[1] - s.y0, uv = ux * vx + uy * vy;
            // By Pythagoras this is the squared distance from the end of t to the line through s.
            // The negated comparison also rejects a NaN.
            if (!(std::fabs(vx * vx + vy * vy - uv * uv) < tolerance))
                alignes = false;
        }
        if (!alignes)
            continue;
        const double b0 = axe_y ? t.y0 : t.x0, b1 = axe_y ? t.y1 : t.x1;
        const double mn1 = std::fmin(b0, b1), mx1 = std::fmax(b0, b1);
        if (std::fabs(mx1 - mn) < tolerance || std::fabs(mn1 - mx) < tolerance)
            continue;
        // A segment shifted along the line is kept, overlapping or not: against 0 to 10, one from
        // -5 to 5 is skipped. Past this test one of the two contains the other within tolp, which
        // the choices below rely on.
        if ((mn1 < mn - tolp && mx1 < mx - tolp) || (mn + tolp < mn1 && mx + tolp < mx1))
            continue;
        const int trait2 = d.trait[size_t(j)], typ2 = trait2 % 100, ep2 = trait2 / 100;
        const bool j_couvre_i = mn1 < mn + tolp && mx1 > mx - tolp;
        // With the same style the contained segment is redundant: i goes when j covers it, and the
        // walk stops because i no longer exists; otherwise j lies inside i and goes.
        if (typ1 == typ2 && ep1 == ep2) {
            if (j_couvre_i) {
                d.supprime(i);
                return true;
            }
            d.supprime(j);
            continue;
        }
        // With equal extents one of them has to go: j when its type number is higher or its
        // thickness smaller, otherwise i.
        const bool same1 = std::fabs(mn1 - mn) < tolp, same2 = std::fabs(mx1 - mx) < tolp;
        if (same1 && same2) {
            if (typ1 < typ2 || ep2 < ep1) {
                d.supprime(j);
                continue;
            }
            d.supprime(i);
            return true;
        }
        // With different extents the contained segment goes only if it is thinner or has the
        // higher type number. A short segment of style 300 inside a long one of style 100
        // therefore stays.
        if (j_couvre_i) {
            if (ep1 < ep2 || typ2 < typ1) {
                d.supprime(i);
                return true;
            }
        } else if (ep2 < ep1 || typ1 < typ2) {
            d.supprime(j);
        }
    }
    return false;
}

void progression(const char* prefixe, int i, int nb_tot)
{
    char a[64] = "", b[64] = "", ligne[400];
    str_ftoa(a, i, 5, 0);
    str_ftoa(b, nb_tot, 5, 0);
    snprintf(ligne, sizeof ligne, "%s%s/%s", prefixe, a, b);
    outmsg(0, 0, ligne, 0);
    grx_flush_tous_evenements();
}

} // namespace

// Returns 1 when fca1 lies within fca2 on the same line. The test is not symmetric: 2 to 5 within
// 0 to 10 gives 1, the reverse 0. The caller supplies (a, b) as the unit direction of fca1; vec
// only picks the dominant axis and need not be normalised.
int lwk_test_deux_segments_confondus(double tolerance, double* fca1, double* fca2, double* vec, double a, double b)
{
    for (int k : {0, 3}) {
        const double dx = fca2[k] - fca1[k], dy = fca2[k + 1] - fca1[k + 1], c = a * dx + b * dy;
        if (!(std::fabs(dx * dx + dy * dy - c * c) < tolerance))
            return 0;
    }
    const int axe = std::fabs(vec[1]) > std::fabs(vec[0]) ? 1 : 0;
    const double min1 = std::fmin(fca1[axe], fca1[3 + axe]), max1 = std::fmax(fca1[axe], fca1[3 + axe]);
    const double min2 = std::fmin(fca2[axe], fca2[3 + axe]), max2 = std::fmax(fca2[axe], fca2[3 + axe]);
    return min1 > min2 - tolerance && max1 < max2 + tolerance ? 1 : 0;
}

int lwk_suppress_confondus(double tolerance, int ind_ep)
{
    if (passerelle_bdd(2) != 2)
        return 0;
    const double tolp = tolerance * 1.414;
    const int nb_tot = dernier_elt();
    char texte[256] = "", prefixe[256] = "";
    int longueur = 0;
    f_me_lire(8, 15, texte, &longueur);
    outmsg(0, 0, texte, 0);
    grx_flush_tous_evenements();
    f_me_lire(8, 13, prefixe, &longueur);
    // Elements above ind_ep are compared with all the segments before them; from ind_ep down the
    // reach drops to 500 numbers, which bounds the work on the rest of the drawing.
    PROFONDEUR = nb_tot;
    Dessin dessin(nb_tot);
    for (int i = nb_tot; i >= 5; i--) {
        if (i % 100 == 0)
            progression(prefixe, i, nb_tot);
        if (i == ind_ep)
            PROFONDEUR = 500;
        if (dessin.valide[size_t(i)])
            compare_segment(dessin, i, ind_ep, tolerance, tolp);
        else if (valid_elt(i) && (l_type(i) == 3 || l_type(i) == 6))
            supprime_cordes(dessin, i, ind_ep, tolerance);
    }
    // The loop may never meet ind_ep, so the default depth is put back here.
    PROFONDEUR = 500;
    return 0;
}

// Returns 1 for visible, 0 for hidden. A block whose points or edges cannot be read leaves the
// line visible.
int lwk_test_segment_visible(int fen, int indbdd, double* lig)
{
    int nbp = 0, nba = 0;
    double* points = nullptr;
    int16_t* extra = nullptr;
    unsigned char* bits = nullptr;
    if (!lit_adr_liste_points_matiere_bloc(&nbp, &points, indbdd) || nbp < 8 ||
        !lit_adrs_aretes_bits_matiere_bloc(&nba, &extra, &bits, indbdd))
        return 1;
    // The projections work in place, so they get a copy and the block's own points stay untouched.
    std::vector<double> p(points, points + 3 * nbp);
    int err = 0;
    if (validite_projection(1, l_plan(indbdd), &err))
        proj_3d(nbp, p.data());
    // Visibility of each edge, box edges first.
    const int nb_extra = nba > 12 ? nba - 12 : 0;
    std::vector<int> visible(size_t(12 + nb_extra), 0);
    switch (l_blov(indbdd)) {
    case 1:
        for (int k = 0; k < 12; k++)
            visible[size_t(k)] = 1;
        break;
    case 2:
        for (int k = 0; k < 12; k++)
            visible[size_t(k)] = bits && bits[k];
        // Here the entries after the twelfth are box edge numbers counted from 1, not flags: a
        // value of 5 makes edge index 4 visible.
        for (int e = 0; e < nb_extra; e++)
            if (bits && bits[12 + e] >= 1 && bits[12 + e] <= 12)
                visible[size_t(bits[12 + e] - 1)] = 1;
        break;
    default:
        for (int k = 0; k < 12 + nb_extra; k++)
            visible[size_t(k)] = bits && bits[k];
        break;
    }
    const bool avec_extra = l_blov(indbdd) == 0;
    // The edges as segments in the window's frame.
    std::vector<double> aretes;
    for (int k = 0; k < 12; k++) {
        int c1 = 0, c2 = 0;
        lit_caracs_arete(k, &c1, &c2);
        aretes.insert(aretes.end(), {p[size_t(3 * c1)], p[size_t(3 * c1 + 1)], p[size_t(3 * c1 + 2)],
                                      p[size_t(3 * c2)], p[size_t(3 * c2 + 1)], p[size_t(3 * c2 + 2)]});
    }
    for (int e = 0; avec_extra && e < nb_extra; e++) {
        const int a = extra[2 * e], b = extra[2 * e + 1];
        if (a < 0 || b < 0 || a >= nbp || b >= nbp) {
            // A zero segment holds the place of an unusable edge, so that index e still matches
            // `visible`.
            aretes.insert(aretes.end(), 6, 0.0);
            continue;
        }
        aretes.insert(aretes.end(), {p[size_t(3 * a)], p[size_t(3 * a + 1)], p[size_t(3 * a + 2)], p[size_t(3 * b)],
                                      p[size_t(3 * b + 1)], p[size_t(3 * b + 2)]});
    }
    if (validite_projection_fen_forcee(ma[fen], np[fen], 1, &err))
        proj_3d(int(aretes.size() / 3), aretes.data());
    double vec[2] = {lig[3] - lig[0], lig[4] - lig[1]};
    const double l = std::sqrt(vec[0] * vec[0] + vec[1] * vec[1]);
    if (l <= tolC)
        return 0;
    const double a = vec[0] / l, b = vec[1] / l;
    bool contenue = false, toutes_visibles = true;
    // Several box edges can fall on one line once projected, so all those containing lig are
    // looked at; one hidden edge among them is enough to go on to the extra edges.
    for (int k = 0; k < 12; k++)
        if (lwk_test_deux_segments_confondus(tolC, lig, &aretes[size_t(6 * k)], vec, a, b)) {
            contenue = true;
            toutes_visibles = toutes_visibles && visible[size_t(k)];
        }
    if (!contenue || toutes_visibles)
        return 1;
    // A visible extra edge covering the line can still show it. When l_blov is not 0 no extra edge
    // was added and the loop does not run.
    for (size_t e = 12; e < aretes.size() / 6; e++)
        if (visible[e] && lwk_test_deux_segments_confondus(tolC, lig, &aretes[6 * e], vec, a, b))
            return 1;
    return 0;
}

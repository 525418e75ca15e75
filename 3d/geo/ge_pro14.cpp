// Profile-on-profile re-execution: positions walked along the guide profile, copies of the
// object written into the buffer table, then stored as the head's profile cycle.
#include "ge_pps.h"

#include "ba_cal.h"
#include "bd_gen.h"
#include "bd_geo.h"
#include "bd_his.h"
#include "bd_max.h"
#include "bd_olt.h"
#include "bd_tam.h"
#include "ba_tam.h"
#include "ge_cmd.h"
#include "ge_cyc.h"
#include "ge_ecr_arc.h"
#include "ge_blo.h"
#include "ge_pro.h"
#include "ge_pts.h"
#include "ge_tgt.h"
#include "tk_lis.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

constexpr int SANS_HISTOIRE = 119, INUTILISABLE = 120, PLEIN = 6;

bool marchable(int ind)
{
    if (ind < 0 || ind >= MAXELT_gen || !valid_elt(ind))
        return false;
    const int t = l_type(ind);
    return t == 2 || t == 3 || t == 63;  // curves: the curve services refuse them
}

int type_calcul(int t) { return t == 2 ? 2 : 3; }

bool fca9(int ind, double* v)
{
    std::memset(v, 0, 9 * sizeof(double));
    int32_t nb = 3;
    return l_tabfca(3, &nb, v, ind) != 0;
}

// The next element of a chain, none at its end or when the chain comes back on itself.
class Chaine {
public:
    Chaine() : vu_(std::size_t(std::max(MAXELT_gen, 0)), false) {}
    // A link of 0 or MAXELT_gen ends the chain, and its sign is dropped. The caller has to pass
    // the start to marque first: for a closed chain 5, 6, 7 the step from 7 then ends instead of
    // giving 5 a second time.
    int suivant(int ind)
    {
        const int s = l_prosu(ind);
        if (s == MAXELT_gen || s == 0)
            return MAXELT_gen;
        const int a = std::abs(s);
        if (a >= MAXELT_gen || vu_[std::size_t(a)])
            return MAXELT_gen;
        vu_[std::size_t(a)] = true;
        return a;
    }
    void marque(int ind)
    {
        if (ind >= 0 && ind < MAXELT_gen)
            vu_[std::size_t(ind)] = true;
    }

private:
    std::vector<bool> vu_;
};

// Appends one buffer element with plane nplan; its index in *ftam.
int ajoute(int type, int couche, int couleur, int nplan, const double* v, bool trigo, int* ftam)
{
    e_fcatam(v);
    if (trigo)
        e_sensttam();
    else
        e_senshtam();
    int err = 0;
    e_ltam(1, nplan, &err);
    return ajoute_elt_tam(type, couche, couleur, ftam);
}

// A block copy: its eight corners as three buffer elements.
int ajoute_bloc(const double* c, int couche, int couleur, int nplan, int* ftam)
{
    double v[9] = {0, 0, 0, 0, 0, 0, 0, 0, 0};
    int err = ajoute(3, couche, couleur, nplan, c, true, ftam);
    if (err == 0)
        err = ajoute(3, couche, couleur, nplan, c + 9, true, ftam);
    std::memcpy(v, c + 18, 6 * sizeof(double));
    if (err == 0)
        err = ajoute(2, couche, couleur, nplan, v, true, ftam);
    return err;
}

struct Travail {
    int nplan = 0, couche = 0, couleur = 0;
    int ftam = 0;
};

}  // namespace

// Finds the point at distance long1 along the element, from the end that sinv selects. A return of
// 0 means the element cannot be used. With 1 and *res 0 the distance runs past it and *long2 is
// the excess; with *res 1, *long2 is what remains of the element. On a length of 10, a distance of
// 12 leaves 2 over, and 4 gives a point with 6 remaining.
int parcours_long_sur_elt(int ind, int sinv, int, int der, double long1, int* res, double* pt, double* vt,
                          double* long2)
{
    *res = 0;
    *long2 = 0;
    if (!marchable(ind))
        return 0;
    const int t = type_calcul(l_type(ind));
    double e[9];
    if (!fca9(ind, e))
        return 0;
    const double l = longueur_3d(t, e);
    // der decides who gets a point falling on the element's end. Non-zero, for an open guide, this
    // element takes it, so the guide's last point is reached; zero passes it to the next element,
    // so a closed guide gets no second copy on its start.
    const bool au_dela = der ? l + tolmC < long1 : l < long1 + tolmC;
    if (au_dela) {
        *long2 = long1 - l;
        return 1;
    }
    const double r = l > 0 ? long1 / l : 0;
    if (pt_sur_elt_pourc(sinv ? 1 : 0, r, t, e, pt) != 0 || vt_sur_elt_pourc(sinv ? 1 : 0, r, t, e, vt) != 0)
        return 0;
    *res = 1;
    *long2 = l - long1;
    return 1;
}

// Finds a point of the element at straight distance long1 from the current point pts[3..5], as a
// crossing with a circle of that radius; pts[0..2] is the point before it. pts changes only when
// *res becomes 1, so after a miss the caller can go on from the same point with the next element.
int cherche_ptdist_sur_elt(int ind, int, int, double long1, double*, int* res, double* pts, double* long2)
{
    *res = 0;
    *long2 = 0;
    if (!marchable(ind))
        return 0;
    const int t = type_calcul(l_type(ind));
    double e[9];
    if (!fca9(ind, e))
        return 0;
    const double* c = pts + 3;
    const double cercle[9] = {c[0] + long1, c[1], c[2], c[0] + long1, c[1], c[2], c[0], c[1], c[2]};
    double p1[3] = {0, 0, 0}, p2[3] = {0, 0, 0};
    int nb = 0;
    const int code = intersec(t, 6, e, cercle, p1, p2, &nb);
    if (code == -30003)
        return 0;
    if (nb <= 0)
        return 1;
    if (nb > 2)
        return 0;
    traite_alt_intersec(nb, t, 6, l_sarc(ind), e, cercle, p1, p2);
    const double* pris = nullptr;
    // A crossing that falls on the previous point would walk backwards, so it is passed over.
    if (dist_2pts_3d(p1, pts) > tolC)
        pris = p1;
    else if (nb == 2 && dist_2pts_3d(p2, pts) > tolC)
        pris = p2;
    if (!pris)
        return 1;
    double q[3] = {pris[0], pris[1], pris[2]};
    // The current point moves down before the new one replaces it; the other order would lose it.
    std::memcpy(pts, pts + 3, 3 * sizeof(double));
    std::memcpy(pts + 3, q, 3 * sizeof(double));
    *res = 1;
    return 1;
}

// Rebuilds the copies from the head's record alone. A point or a block is laid at distances
// measured along the guide; another object is laid chord by chord, each copy turned to the line
// between two successive guide points. The checks on the input come before the buffer table is
// allocated, so their returns need no release.
int exec_deplace_prof_sur_prof(int, int indref)
{
    if (!tes_his(indref))
        return SANS_HISTOIRE;
    int typdef = 0, cas = 0;
    l_ent_his(0, &typdef, indref);
    if (!(tes_ent_his(indref) > 3 && l_ent_his(3, &cas, indref)) && tes_pnt_his(indref) > 1)
        l_pnt_his(1, &cas, indref);
    double pas = 0;
    l_dou_his(0, &pas, indref);
    TRIPLET tri1, tri2;
    init_triplet(&tri1);
    init_triplet(&tri2);
    l_tri_his(0, &tri1, indref);
    l_tri_his(1, &tri2, indref);
    const int o0 = std::abs(tri1.p0), o1 = std::abs(tri1.p1), g0 = std::abs(tri2.p0);
    Travail w;
    w.couleur = l_color(indref);
    w.couche = l_couche(indref);
    w.nplan = l_plan(indref);
    const int nombre = cas >= 10 ? 1 : 0;
    if (nombre)
        cas -= 10;
    if (o0 >= MAXELT_gen || g0 >= MAXELT_gen || !valid_elt(o0) || !valid_elt(g0))
        return INUTILISABLE;

    // The guide: its length, and whether its end comes back to its start.
    double long_pro = 0, court = 0;
    int trouve = 0;
    calcul_long_profil(g0, l_type(g0), 1.0, &long_pro, &trouve, &court);
    double a[9], b[9];
    const int premier = std::abs(pre_pro(g0)), der = std::abs(der_pro(g0));
    lit_extrema_eltgeo(a, premier < MAXELT_gen ? premier : g0);
    lit_extrema_eltgeo(b, der < MAXELT_gen ? der : g0);
    const double* debut = premier < MAXELT_gen && l_sinv(premier) ? a + 3 : a;
    const double* fin = der < MAXELT_gen && l_sinv(der) ? b : b + 3;
    // 1 for an open guide. It takes one off the count when the step is computed and lets the walk
    // accept the far end.
    const int dernier = dist_2pts_3d(debut, fin) > tolC ? 1 : 0;

    // The object chain holds no curve.
    {
        Chaine ch;
        ch.marque(o0);
        for (int e = o0; e != MAXELT_gen; e = ch.suivant(e)) {
            const int t = l_type(e);
            if (type_courbe(t))
                return INUTILISABLE;
            if (!l_prof(e))
                break;
        }
    }
    const int t0 = l_type(o0);
    const int typecal = t0 == 1 ? 1 : t0 == 200 ? 3 : 2;
    std::vector<double> pts;  // block corners, relative to the reference point
    double elt1[6] = {0, 0, 0, 0, 0, 0}, ang1 = 0;
    if (typecal != 2) {
        if (pas < tolC)
            return INUTILISABLE;
        if (nombre) {
            // Five positions on an open guide of length 100 give 100 / (5 - 1) = 25, both ends
            // included; a closed one gives 100 / 5 = 20.
            pas = long_pro / (pas - dernier);
            if (!(pas >= tolC))
                return INUTILISABLE;
        }
        if (typecal == 3) {
            int nb = 0;
            double* p = nullptr;
            if (!lit_adr_liste_points_matiere_bloc(&nb, &p, o0) || nb < 8)
                return INUTILISABLE;
            pts.assign(p, p + 24);
            // For cases 0 and 1 the corner named by the reference becomes the origin, so that it
            // lands on each position.
            if (cas == 0 || cas == 1) {
                double ref[3] = {0, 0, 0};
                lit_point_modif(o0, tri1.m0, ref);
                for (int i = 0; i < 8; i++)
                    for (int k = 0; k < 3; k++)
                        pts[std::size_t(3 * i + k)] -= ref[k];
            }
        }
    } else {
        if (!profil_ouvert(o0, tri1.m0, o1, tri1.m1))
            return INUTILISABLE;
        // An inverted first element starts at its point 2, an inverted last one ends at its point
        // 1.
        int m = tri1.m0 ? 2 : 1;
        point_extrem1elt(0, l_plan(o0), o0, &m, elt1);
        m = tri1.m1 ? 1 : 2;
        point_extrem1elt(0, l_plan(o1), o1, &m, elt1 + 3);
        ang1 = angle(elt1[3] - elt1[0], elt1[4] - elt1[1]);
        if (nombre) {
            pas = long_pro / (pas - dernier);
            if (!(pas >= tolC))
                return INUTILISABLE;
        } else {
            // Without a count the step is the object's own chord, so the copies join end to end on
            // the guide; the distance in the record is not used.
            pas = dist_2pts_3d(elt1, elt1 + 3);
            if (pas < tolC)
                return INUTILISABLE;
        }
    }
    // A step longer than the guide is refused, which also stops the infinite step that a count of
    // 1 on an open guide gives.
    if (long_pro + tolC < pas)
        return INUTILISABLE;

    int ind = g0;
    // pas_max keeps the full step; pas is the distance still to run on the current element.
    const double pas_max = pas;
    // Holds the previous point, the current point and the tangent; both walks start with the first
    // two equal.
    double elt2[9] = {0, 0, 0, 0, 0, 0, 0, 0, 0};
    {
        int m = tri2.m0 ? 2 : 1;
        point_extrem1elt(0, l_plan(g0), g0, &m, elt2 + 3);
        std::memcpy(elt2, elt2 + 3, 3 * sizeof(double));
    }
    const double Q[3] = {elt2[3], elt2[4], elt2[5]};

    int err = allocation_tampon(nullptr);
    if (err != 0)
        return err;
    // This entry only marks the place: copies are added after it, which is why the range stored
    // below begins at dtam + 1.
    const int dtam = ajoute_tam();
    if (dtam < 0 || dtam >= MAXTAM) {
        desallocation_tampon(nullptr);
        return PLEIN;
    }
    w.ftam = dtam;

    // A block copy turned by rot about the origin and moved to p.
    auto copie_bloc = [&](const double* p, double rot) {
        double c[24];
        const double cs = std::cos(rot), sn = std::sin(rot);
        // A corner (2, 0, 1) turned by 90 degrees and moved to (10, 5, 0) becomes (10, 7, 1); the
        // turn does not affect z.
        for (int i = 0; i < 8; i++) {
            const double x = pts[std::size_t(3 * i)], y = pts[std::size_t(3 * i + 1)], z = pts[std::size_t(3 * i + 2)];
            c[3 * i] = x * cs - y * sn + p[0];
            c[3 * i + 1] = x * sn + y * cs + p[1];
            c[3 * i + 2] = z + p[2];
        }
        return ajoute_bloc(c, w.couche, w.couleur, w.nplan, &w.ftam);
    };
    auto copie_point = [&](const double* p) {
        const double v[9] = {p[0], p[1], p[2], 0, 0, 0, 0, 0, 0};
        return ajoute(1, w.couche, w.couleur, w.nplan, v, true, &w.ftam);
    };

    Chaine guide;
    guide.marque(g0);
    if (typecal == 1 || typecal == 3) {
        bool premiere = true;
        // Points and case 0 get their first copy here, and the loop goes on from one step. Case 1
        // starts the loop at distance 0 because its first copy needs the tangent there.
        if (typecal == 1)
            err = copie_point(Q);
        else if (cas == 0)
            err = copie_bloc(Q, 0);
        else if (cas == 1)
            pas = 0;
        else {
            // In the other cases the corners are taken relative to the guide's start, whose
            // tangent gives the zero angle: the object where it stands already is the copy at
            // distance 0, so the loop begins one step further.
            int res = 0;
            double p0[3], vt[3], l2 = 0;
            if (parcours_long_sur_elt(g0, l_sinv(g0), 0, dernier, 0.0, &res, p0, vt, &l2) && res) {
                ang1 = angle(vt[0], vt[1]);
                for (int i = 0; i < 8; i++)
                    for (int k = 0; k < 3; k++)
                        pts[std::size_t(3 * i + k)] -= p0[k];
            }
        }
        // One copy at the current position.
        auto place = [&]() {
            const double ang = angle(elt2[6], elt2[7]);
            if (typecal == 1)
                return copie_point(elt2 + 3);
            if (cas == 0)
                return copie_bloc(elt2 + 3, 0);
            if (cas == 1 && premiere) {
                ang1 = ang;
                premiere = false;
                return copie_bloc(elt2 + 3, 0);
            }
            return copie_bloc(elt2 + 3, ang - ang1);
        };
        while (ind != MAXELT_gen && err == 0) {
            for (;;) {
                int res = 0;
                double l2 = 0;
                const int r = parcours_long_sur_elt(ind, l_sinv(ind), 0, dernier, pas, &res, elt2 + 3, elt2 + 6, &l2);
                if (r == 0) {
                    ind = guide.suivant(ind);
                    pas = pas_max;
                    break;
                }
                if (res == 0) {
                    ind = guide.suivant(ind);
                    pas = l2;
                    break;
                }
                err = place();
                if (err != 0)
                    break;
                // Step 30 on an open guide with elements of length 50 and 40: a copy at 30 leaves
                // 20, so the next element starts with 30 - 20 = 10; there 30 remain, the step
                // fits, and the last copy falls at 40.
                if (pas_max < l2 + tolmC) {
                    pas += pas_max;
                } else {
                    ind = guide.suivant(ind);
                    pas = pas_max - l2;
                    break;
                }
            }
        }
    } else {
        double u[2] = {0, 0};
        while (ind != MAXELT_gen && err == 0) {
            for (;;) {
                int res = 0;
                double l2 = 0;
                const int r = cherche_ptdist_sur_elt(ind, l_sinv(ind), 0, pas, u, &res, elt2, &l2);
                // The search goes on from the same point on the next element, so a chord may cut
                // across a corner of the guide.
                if (r == 0 || res == 0) {
                    ind = guide.suivant(ind);
                    break;
                }
                // After the search elt2[0..2] is the point this copy starts from and elt2[3..5]
                // the one it points to.
                const double vtrans[3] = {elt2[0] - elt1[0], elt2[1] - elt1[1], elt2[2] - elt1[2]};
                const double centre[3] = {elt2[0], elt2[1], elt2[2]};
                const double angrot = angle(elt2[3] - elt2[0], elt2[4] - elt2[1]) - ang1;
                Chaine objet;
                objet.marque(o0);
                for (int e = o0; e != MAXELT_gen && err == 0;) {
                    const int t = l_type(e);
                    double v[9];
                    // Read afresh for each copy, so that the moves do not add up.
                    fca9(e, v);
                    translation(vtrans, t, v);
                    // The turn is about the new start, so it has to follow the translation.
                    rotat2d(centre, angrot, t, v);
                    err = ajoute(t, w.couche, w.couleur, w.nplan, v, l_sarc(e) != 0, &w.ftam);
                    e = l_prof(e) ? objet.suivant(e) : MAXELT_gen;
                }
                if (err != 0)
                    break;
            }
        }
    }

    if (err == 0) {
        err = ge_stocke_cycle_tam_geo(indref, typdef, dtam + 1, w.ftam, typecal == 3, w.couche, w.couleur, w.nplan);
    } else {
        LI li = Tli0;
        ge_abandonne_cycle_geo(indref, {}, false, &li);
    }
    desallocation_tampon(nullptr);
    return err;
}

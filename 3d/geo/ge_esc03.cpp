// Staircase members: stringer heights, tread and riser blocks, handrail segments, stringer blocks
// cut at the floor height, and the group of member copies held by the staircase element.
#include "ge_esc.h"

#include "ba_cal.h"
#include "ba_dra.h"
#include "bd_geo.h"
#include "bd_grp.h"
#include "bd_loc.h"
#include "bdd.h"
#include "ge_blo.h"
#include "ge_blo_mat.h"
#include "ge_cmd.h"
#include "ge_ecr.h"
#include "ge_rgn.h"

#include <cmath>
#include <cstring>
#include <vector>

namespace {

bool memes(const double* a, const double* b)
{
    double x[3] = {a[0], a[1], a[2]}, y[3] = {b[0], b[1], b[2]};
    return equalpt(x, y) != 0;
}

// A segment record the stringers and handrails skip: unused, or of no length along the side.
bool ignore(const ESC_QUAD& s) { return s.vide || memes(s.p[0], s.p[3]); }

// A four-points block on the four corners q lowered by dz, of height h, with the attributes and
// corners its writer and replay would give it. The group keeps no member's history, so none is
// written. The corners are turned so that the first three differ (a triangle's repeated corner
// comes last). 0 or the error; the element made, even when its corners failed, is appended to
// liste.
int bloc4(const ESC_PARAMS& p, const double (*q)[3], double dz, double h, int niveau, std::vector<int>& liste)
{
    int debut = 0;
    for (int k = 0; k < 4; k++) {
        const double *a = q[k], *b = q[(k + 1) % 4], *c = q[(k + 2) % 4];
        if (!memes(a, b) && !memes(b, c) && !memes(a, c)) {
            debut = k;
            break;
        }
    }
    double P[4][3];
    for (int k = 0; k < 4; k++) {
        std::memcpy(P[k], q[(debut + k) % 4], sizeof P[k]);
        P[k][2] -= dz;
    }
    int n = MAXELT_gen;
    if (!element_a_ecrire_geo(1, &n)) return 6;
    liste.push_back(n);
    e_type(200, n);
    e_trait(p.trait, n);
    e_couche(p.couche, n);
    e_ngda(niveau, n);
    e_groupe(p.groupe, n);
    e_color(p.couleur, n);
    e_plan(p.plan, n);
    double c[24];
    int r = coins_bloc_4_points(P, h, c);
    double* coins = nullptr;
    if (!r && !(coins = static_cast<double*>(mallocC(sizeof c)))) r = 8;
    if (!r) {
        std::memcpy(coins, c, sizeof c);
        r = ecrit_specifiques_aretes_faces(coins, n);
    }
    if (r) {
        a_exis(n);
        return r;
    }
    e_util(n);
    e_exis(n);
    traitebdddra(n);
    return 0;
}

// A block made directly from its base (4 points at height z) and the tops above each base point.
int bloc_plat(const ESC_PARAMS& p, const double (*base)[3], const double* hauts, std::vector<int>& liste)
{
    const int n = aj_bdd_elt();  // 0 when the piece is full
    if (n <= 0 || n >= MAXELT_gen) return 6;
    liste.push_back(n);
    e_type(200, n);
    e_plan(p.plan, n);
    e_ngda(p.cl, n);
    e_trait(p.trait, n);
    e_couche(p.couche, n);
    e_groupe(p.groupe, n);
    e_color(p.couleur, n);
    // The base clockwise seen from above.
    double aire = 0;
    for (int k = 0; k < 4; k++) {
        const double* a = base[k];
        const double* b = base[(k + 1) % 4];
        aire += a[0] * b[1] - b[0] * a[1];
    }
    const int ordre[2][4] = {{0, 1, 2, 3}, {0, 3, 2, 1}};
    const int* o = ordre[aire > 0 ? 1 : 0];
    auto* coins = static_cast<double*>(mallocC(24 * sizeof(double)));
    if (!coins) return 8;
    for (int k = 0; k < 4; k++)
        for (int j = 0; j < 3; j++) {
            coins[3 * k + j] = base[o[k]][j];
            coins[12 + 3 * k + j] = j == 2 ? hauts[o[k]] : base[o[k]][j];
        }
    if (const int r = ecrit_specifiques_aretes_faces(coins, n)) return r;
    e_util(n);
    e_exis(n);
    traitebdddra(n);
    return 0;
}

int rampe(const ESC_PARAMS& p, int nofo, const ESC_QUAD& s, std::vector<int>& liste)
{
    if (ignore(s)) return 0;
    const double dh = p.hauteurlimon + p.hauteurmainc;
    double a[3] = {s.p[1][0], s.p[1][1], s.p[0][2] + dh}, b[3] = {s.p[2][0], s.p[2][1], s.p[3][2] + dh};
    if (equalpt(a, b)) return 0;
    const double zero[3] = {0, 0, 0};
    int n = MAXELT_gen;
    int r = ecrit_segmentgeom(1, 1400, 2, p.trait, p.couche, 0, p.groupe, p.couleur, p.plan, 0, 0, 0, 0, 0, 0, -1,
                              -1, -1, -1, 0, 0, 0, 0, a, b, zero, zero, 0, 0, &n);
    if (n >= 0 && n < MAXELT_gen) liste.push_back(n);
    if (!r) r = exec_segmentgeom(nofo, n);
    return r;
}

}  // namespace

void esc_hauteurs_limons(const ESC_PARAMS& p, ESC_DECOMPO* d)
{
    const double baisse = (p.hauteurlimon - p.epaisseurm - p.hautm) / 2 + p.epaisseurm;
    for (auto* cote : {&d->limong, &d->limond})
        for (ESC_QUAD& s : *cote) {
            if (s.vide) continue;
            s.p[0][2] -= baisse;
            s.p[3][2] -= baisse;
            s.p[1][2] = s.p[0][2];
            s.p[2][2] = s.p[3][2];
            // Points 1 and 2 on the plane through 0, 3 and the level point across from 0.
            const double u[3] = {s.p[3][0] - s.p[0][0], s.p[3][1] - s.p[0][1], s.p[3][2] - s.p[0][2]};
            const double v[3] = {u[1], -u[0], 0};
            const double nrm[3] = {u[1] * v[2] - u[2] * v[1], u[2] * v[0] - u[0] * v[2], u[0] * v[1] - u[1] * v[0]};
            if (std::fabs(nrm[2]) <= 1e-12) continue;
            for (int k : {1, 2})
                s.p[k][2] = s.p[0][2] - (nrm[0] * (s.p[k][0] - s.p[0][0]) + nrm[1] * (s.p[k][1] - s.p[0][1])) / nrm[2];
        }
}

int stocke_limon(const ESC_PARAMS& p, const ESC_QUAD* seg, int i, double E, int, int* liste, int* nb)
{
    std::vector<int> faits;
    int r = 0;
    for (int k = i; k >= 0 && !r; k--) {
        const ESC_QUAD& s = seg[k];
        if (ignore(s)) continue;
        const double z0 = s.p[0][2], z3 = s.p[3][2];
        double plat[4][3];
        double hauts[4];
        bool aplatir = false;
        if (z0 >= E) {
            if (std::fabs(z0 - z3) > tolC) r = bloc4(p, s.p, 0, p.hauteurlimon, p.cl, faits);
        } else if (z3 > E) {
            // Cut where the segment crosses the floor height.
            const double t0 = (E - z0) / (z3 - z0);
            const double z1 = s.p[1][2], z2 = s.p[2][2];
            const double t1 = std::fabs(z2 - z1) > 1e-12 ? (E - z1) / (z2 - z1) : t0;
            double haut[4][3], a[3], b[3];
            for (int j = 0; j < 3; j++) {
                a[j] = s.p[0][j] + t0 * (s.p[3][j] - s.p[0][j]);
                b[j] = s.p[1][j] + t1 * (s.p[2][j] - s.p[1][j]);
            }
            std::memcpy(haut[0], a, sizeof a);
            std::memcpy(haut[1], b, sizeof b);
            std::memcpy(haut[2], s.p[2], sizeof haut[2]);
            std::memcpy(haut[3], s.p[3], sizeof haut[3]);
            r = bloc4(p, haut, 0, p.hauteurlimon, p.cl, faits);
            std::memcpy(plat[0], s.p[0], sizeof plat[0]);
            std::memcpy(plat[1], s.p[1], sizeof plat[1]);
            std::memcpy(plat[2], b, sizeof b);
            std::memcpy(plat[3], a, sizeof a);
            aplatir = true;
        } else {
            std::memcpy(plat, s.p, sizeof plat);
            aplatir = true;
        }
        if (aplatir && !r) {
            for (int j = 0; j < 4; j++) {
                hauts[j] = plat[j][2] + p.hauteurlimon;
                plat[j][2] = E;
            }
            r = bloc_plat(p, plat, hauts, faits);
        }
    }
    for (int n : faits) liste[(*nb)++] = n;
    return r;
}

int esc_cree_membres(int nofo, int pos, const ESC_PARAMS& p, ESC_DECOMPO* d)
{
    std::vector<int> liste;
    int r = 0;
    for (int t = int(d->marche.size()) - 1; t >= 0 && !r; t--)
        r = bloc4(p, d->marche[size_t(t)].p, p.epaisseurm, p.epaisseurm, p.cm, liste);
    for (int t = int(d->cm.size()) - 1; t >= 0 && !r; t--)
        r = bloc4(p, d->cm[size_t(t)].p, p.hautm - p.epaisseurm, p.hautm - p.epaisseurm, p.ccm, liste);
    if (p.mainc & 1)
        for (int k = int(d->limond.size()) - 1; k >= 0 && !r; k--) r = rampe(p, nofo, d->limond[size_t(k)], liste);
    if (p.mainc & 2)
        for (int k = int(d->limong.size()) - 1; k >= 0 && !r; k--) r = rampe(p, nofo, d->limong[size_t(k)], liste);
    for (int cote = 0; cote < 2 && !r; cote++) {
        const std::vector<ESC_QUAD>& seg = cote == 0 ? d->limong : d->limond;
        if (!(p.limon & (cote == 0 ? 2 : 1)) || seg.empty()) continue;
        std::vector<int> faits(seg.size() * 2 + 2);
        int nb = 0;
        r = stocke_limon(p, seg.data(), int(seg.size()) - 1, d->altitude, nofo, faits.data(), &nb);
        liste.insert(liste.end(), faits.begin(), faits.begin() + nb);
    }
    // Group of the valid, existing members; the staircase's box around them.
    std::vector<int> membres;
    if (!r)
        for (int m : liste)
            if (valid_elt(m) && l_exis(m)) membres.push_back(m);
    const bool groupe_refait = !r;
    if (!r) {
        if (tes_grp(pos)) sup_grp(pos);
        if (!cre_grp(int32_t(membres.size()), pos)) r = 8;
    }
    double mini[3] = {infiniC, infiniC, infiniC}, maxi[3] = {-infiniC, -infiniC, -infiniC};
    for (size_t i = 0; i < membres.size() && !r; i++) {
        double b[6] = {};
        int32_t nbp = 2;
        l_tabfca(3, &nbp, b, membres[i]);
        for (int k = 0; k < 2 && k < nbp; k++)
            for (int j = 0; j < 3; j++) {
                mini[j] = std::fmin(mini[j], b[3 * k + j]);
                maxi[j] = std::fmax(maxi[j], b[3 * k + j]);
            }
        if (!e_eltgrp(int(i), membres[i], pos)) r = 8;
    }
    // Every member made leaves the piece: copied into the group, or dropped on a failure.
    for (int m : liste)
        if (valid_elt(m)) sup_bdd_elt(m);
    if (r) {
        if (groupe_refait && tes_grp(pos)) sup_grp(pos);
        a_exis(pos);
        return r;
    }
    const double boite[6] = {mini[0], mini[1], mini[2], maxi[0], maxi[1], maxi[2]};
    e_tabfca(3, 2, boite, pos);
    e_exis(pos);
    traitebdddra(pos);
    return 0;
}

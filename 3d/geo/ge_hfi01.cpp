// Fictitious history records: an element without history gets the record of the simplest
// command of its kind, built from its stored points.
#include <cmath>
#include <cstring>
#include <vector>

#include "agc_svc.h"
#include "ba_cal.h"
#include "ba_cnv.h"
#include "bd_cou.h"
#include "bd_geo.h"
#include "bd_glo.h"
#include "bd_his.h"
#include "bd_olg.h"
#include "bd_olm.h"
#include "bdd.h"
#include "ba_txt.h"
#include "ge_err.h"
#include "ge_man.h"
#include "ge_pla.h"
#include "ge_blo.h"
#include "zvacis.h"

namespace {

// The element's coordinates as points of three doubles, with room for the thirteen values that
// a work-plane element holds.
struct POINTS {
    // Padded to at least 13 values by cree_historique_fictif, so p(0) to p(3) and v[12] can be
    // read whatever the element stores.
    std::vector<double> v;
    const double* p(int k) const { return v.data() + 3 * k; }
};

TRIPLET reference(const double* pt)
{
    TRIPLET t;
    init_triplet(&t);
    if (pt) memcpy(t.pt, pt, sizeof t.pt);
    return t;
}

// A record of the given kind, code and count, with point references (free points, null ones
// left empty) and doubles; 8 when an array cannot be allocated.
int ecrit_record(int elt, int kind, int code, int compte, const std::vector<const double*>& pts,
                 const std::vector<double>& dou)
{
    // Three integer slots are allocated first because the kind, code and count below fill indices
    // 0 to 2.
    if (!cre_his(elt) || !all_ent_his(3, elt)) return ERR_MEMOIRE;
    e_ent_his(0, kind, elt);
    e_ent_his(1, code, elt);
    e_ent_his(2, compte, elt);
    if (!pts.empty()) {
        if (!all_tri_his(int32_t(pts.size()), elt)) return ERR_MEMOIRE;
        for (size_t i = 0; i < pts.size(); i++) e_tri_his(int(i), reference(pts[i]), elt);
    }
    if (!dou.empty()) {
        if (!all_dou_his(int32_t(dou.size()), elt)) return ERR_MEMOIRE;
        for (size_t i = 0; i < dou.size(); i++) e_dou_his(int(i), dou[i], elt);
    }
    return 0;
}

int ligne(int elt, int type, const POINTS& q)
{
    cree_hys();
    raz_hys();
    // A type 5 line is recorded as a point and a direction, unless its points coincide in x and y
    // within tolC; no direction exists then, and the two-point form is used.
    const bool droite = type == 5 && !(fabs(q.p(1)[0] - q.p(0)[0]) < tolC && fabs(q.p(1)[1] - q.p(0)[1]) < tolC);
    if (!droite) {
        // The ninth stored value travels as the x of a third reference. The local array is enough,
        // since ecrit_record copies it before returning.
        const double tiers[3] = {q.p(2)[2], 0, 0};
        if (type == 1011 || type == 1012) return ecrit_record(elt, 1400, 212, 3, {q.p(0), q.p(1), tiers}, {});
        return ecrit_record(elt, 1400, 212, 2, {q.p(0), q.p(1)}, {});
    }
    // A failure here does not stop the record from being written; it is returned only if the
    // writing itself succeeds.
    const int r0 = e_touthys(0, q.p(0), 0, -1, 0, 0) ? 0 : ERR_REFERENCE_TAMPON;
    // Stored in degrees: a line along (1, 1) gives 45.
    const double dir = angle(q.p(1)[0] - q.p(0)[0], q.p(1)[1] - q.p(0)[1]) * 180.0 / piC;
    const int r = ecrit_record(elt, 1200, 210, 2, {q.p(0), nullptr}, {dir});
    return r ? r : r0;
}

// Work-plane elements take the older record form of the element buffer.
int plan(int elt, int type, const POINTS& q)
{
    // The element must be loaded before the edits below and is stored by ecrit_elt after them.
    lit_elt(elt);
    cree_hys();
    raz_hys();
    int r = 0, err = 0;
    // The fourth point takes slot 0, and the first three move up to slots 1 to 3.
    if (!e_touthys(0, q.p(3), -1, -1, 0, 0)) r = ERR_REFERENCE_TAMPON;
    for (int k = 0; k < 3; k++)
        if (!e_touthys(k + 1, q.p(k), -1, -1, 0, 0)) r = ERR_REFERENCE_TAMPON;
    e_vhys(0, q.v[12], &err);
    // The type is folded into the code, so type 12 gives 10012.
    e_lhys(0, 10000 + type, &err);
    e_lhys(1, 301, &err);
    e_lhys(2, 4, &err);
    ecrit_elt(elt);
    return r;
}

int courbe(int elt, int kind)
{
    COURBE c{};
    // A curve that cannot be read or has no poles gets no record, yet 0 makes the caller treat it
    // as a success.
    if (!l_struct_courbe(&c, elt) || c.nbp <= 0 || !c.adrpts) return 0;
    std::vector<const double*> poles;
    // Rational poles occupy four doubles, so pole 2 starts at index 8 instead of 6.
    for (int k = 0; k < c.nbp; k++) poles.push_back(c.adrpts + (c.rat ? 4 : 3) * k);
    return ecrit_record(elt, kind, 20002, c.nbp, poles, {});
}

}  // namespace

int cree_historique_fictif(int elt)
{
    const int type = l_type(elt);
    int32_t nb = 0;
    double* fca = nullptr;
    if (!l_adrfca(1, &nb, &fca, elt) || !fca || nb <= 0) return ERR_SANS_COORDONNEES;
    POINTS q;
    // Copied so that the references do not depend on the element's storage while history is being
    // allocated for it.
    q.v.assign(fca, fca + nb);
    if (q.v.size() < 13) q.v.resize(13, 0.0);
    int r = 0;
    switch (type) {
    case 1:
        r = ecrit_record(elt, 1000, 202, 1, {q.p(0)}, {});
        break;
    case 2:
    case 5:
    case 1011:
    case 1012:
        r = ligne(elt, type, q);
        break;
    case 3:
        // The third stored point goes first, followed by the arc's two ends; the double is the
        // radius, measured in x and y.
        r = ecrit_record(elt, 1700, 297, 3, {q.p(2), q.p(0), q.p(1)}, {dist_2pts_2d(q.p(0), q.p(2))});
        if (!r) e_sarc(elt);
        break;
    case 6:
        // The count is given separately from the array size: it is 2 here although three
        // references are allocated, the last two left empty.
        r = ecrit_record(elt, 1600, 230, 2, {q.p(2), nullptr, nullptr}, {dist_2pts_2d(q.p(0), q.p(2))});
        break;
    case 9:
    case 19:
        r = ecrit_record(elt, 3400, 289, 3, {q.p(0), q.p(2), q.p(1)}, {dist_2pts_2d(q.p(0), q.p(2))});
        break;
    case 63:
    case 66:
        r = ecrit_record(elt, 20000, 20001, 3, {q.p(0), q.p(1), q.p(2)}, {});
        break;
    case 100:
        r = courbe(elt, 20001);
        break;
    case 102:
        r = courbe(elt, 20002);
        break;
    case 10:
    case 11:
    case 12:
    case 14:
        r = plan(elt, type, q);
        break;
    case 26:
    case 27:
    case 28:
        r = cree_historique_fictif_texte(elt);
        break;
    case 160:
    case 161:
    case 162:
    case 163:
        r = a6_cree_historique_fictif(elt);
        break;
    case 200:
        r = cree_historique_fictif_bloc(elt);
        break;
    // These types get no record but still reach kill_geo below, unlike unknown types, which return
    // at once.
    case 101:
    case 103:
    case 1013:
        break;
    default:
        return 0;
    }
    if (!r) kill_geo();
    return r;
}

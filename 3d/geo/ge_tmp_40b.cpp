// Temporary trimming re-execution (function code 244) for the loops, until the corner records'
// own family holds it; listed in doc/interim.md.
#include <cstdlib>
#include <cstring>

#include "ap_cmd.h"
#include "ba_cal.h"
#include "ba_dra.h"
#include "bdd.h"
#include "ge_int.h"
#include "ge_pts.h"

// Rebuilds the trimmed element ind from its history: the points of source O are read, one end is
// replaced by the point K or by the intersection with K, then O is removed and ind stored and
// redrawn. The early error returns come before any of these writes.
int exec_lim_elt(int, int ind)
{
    if (!tes_his(ind)) return 119;
    const int plan = l_plan(ind);
    TRIPLET t;
    l_tri_his(0, &t, ind);
    const int O = std::abs(t.p0), K = std::abs(t.p1);
    int m0 = t.m0, m1 = t.m1, k = 0;
    l_mod_his(0, &k, ind);
    double W[9] = {0}, Kp[9] = {0}, T[3] = {0, 0, 0};
    // The replaced element is read although it is deleted.
    if (!carac_1elt(-1, plan, O, m0, W) || !carac_1elt(1, plan, K, m1, Kp)) return 158;
    double W0[9];
    std::memcpy(W0, W, sizeof W0);
    const bool point = l_type(K) == 1;
    if (point) {
        std::memcpy(T, Kp, sizeof T);
    } else if (const int r = point_inter2elts(-1, plan, O, &m0, K, &m1, T)) {
        return r;
    }
    e_exis(ind);
    // The stored mode selects the end to replace: 0 the first point, anything else the second.
    std::memcpy(W + 3 * (k ? 1 : 0), T, sizeof T);
    int res = 0;
    if (l_type(ind) == 2 && !point) {
        const double a[3] = {W[3] - W[0], W[4] - W[1], W[5] - W[2]};
        const double b[3] = {W0[3] - W0[0], W0[4] - W0[1], W0[5] - W0[2]};
        // A negative product means the trim reversed the segment: (0, 0)-(10, 0) with its end
        // moved to (-2, 0) gives -20, hence 100.
        if (scal_3d(a, b) < -tolmC) {
            res = 100;
            a_exis(ind);
        }
    }
    const double dx = W[3] - W[0], dy = W[4] - W[1], dz = W[5] - W[2];
    if (dx * dx + dy * dy + dz * dz < tolC * tolC) a_exis(ind);
    sup_bdd_elt(O);
    if (!res) {
        e_tabfca(3, 3, W, ind);
        traitebdddra(ind);
    }
    return res;
}

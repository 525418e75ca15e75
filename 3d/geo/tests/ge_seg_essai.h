// A stand-in for the segment executor (function code 212) while the segment family is being
// written elsewhere: the record's start and end by the input kinds 0 (a stored point), 2 (a point
// element, or a point of one element, plus an offset), 5 (an intersection plus an offset) and 6
// (a point of one element); the tests and the benchmark route code 212 to it through the
// dispatcher's test hook.
#pragma once

#include <cmath>
#include <cstdlib>
#include <cstring>

#include "ba_cal.h"
#include "ba_dra.h"
#include "ba_svc.h"
#include "bdd.h"
#include "ge_int.h"
#include "ge_pts.h"

namespace getest {

// A segment end by its input kind: 0 the stored point, 2 a point element (start) or a point of
// one element (end) plus the offset, 5 an intersection plus the offset, 6 a point of one element.
inline int extremite_segment(int kind, bool start, int plan, const TRIPLET& t, double* p)
{
    int p0 = std::abs(t.p0), p1 = std::abs(t.p1), m0 = t.m0, m1 = t.m1;
    double car[10] = {0};
    int r = 0;
    switch (kind) {
    case 0:
        std::memcpy(p, t.pt, 3 * sizeof(double));
        return 0;
    case 2:
        if (start) {
            if (!carac_1elt(1, plan, p0, m0, car)) return refer_elt(p0) ? 71 : 158;
            std::memcpy(p, car, 3 * sizeof(double));
        } else if ((r = point_extrem1elt(1, plan, p0, &m0, p))) {
            return r;
        }
        break;
    case 5:
        if ((r = point_inter2elts(1, plan, p0, &m0, p1, &m1, p))) return r;
        break;
    case 6:
        return point_extrem1elt(1, plan, p0, &m0, p);
    default:
        return -30003;
    }
    p[0] += t.pt[0];
    p[1] += t.pt[1];
    return 0;
}

inline int exec_segment_essai(int, int e)
{
    if (!tes_his(e)) return 119;
    int typdef = 0, alt = 0;
    l_ent_his(0, &typdef, e);
    l_mod_his(1, &alt, e);
    TRIPLET t0, t1;
    l_tri_his(0, &t0, e);
    l_tri_his(1, &t1, e);
    const int plan = l_plan(e);
    double L[6] = {0};
    int r = extremite_segment((typdef - 1400) / 10, true, plan, t0, L);
    if (!r) r = extremite_segment((typdef - 1400) % 10, false, plan, t1, L + 3);
    if (alt & 1) L[2] = t0.pt[2];
    if (alt & 2) L[5] = t1.pt[2];
    if (!r && std::hypot(L[3] - L[0], L[4] - L[1], L[5] - L[2]) < tolC) r = 100;
    if (r) {
        a_exis(e);
        return r;
    }
    e_tabfca(3, 2, L, e);
    e_exis(e);
    traitebdddra(e);
    return 0;
}

// The dispatcher as the tests run it: code 212 by the stand-in, every other code as it is.
inline int exec_essai(int code, int e) { return code == 212 ? exec_segment_essai(code, e) : exec_fonction(code, e); }

}  // namespace getest

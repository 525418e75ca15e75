// Interim plane dialogues and block history until their families are written;
// listed in doc/interim.md.
#include "ge_interim_38d.h"

#include <cstdio>
#include <cstring>

#include "ba_interim_36c.h"
#include "ba_sta.h"
#include "ba_svc.h"
#include "bd_geo.h"
#include "bd_pla.h"
#include "bdd.h"
#include "gr_ent.h"

namespace {

// One point: a pick read by point_digit, or typed as three values.
int un_point(int mess, int* nplan, int* f1, int* p0, int* m0, int* p1, int* m1, double* pt)
{
    for (;;) {
        PARAM_MIRE mire{};
        mire.fen = -1;
        int fen = 0;
        double x = 0, y = 0;
        const int r = entreed(mess, 0, &mire, &fen, &x, &y);
        if (r) return r;
        if (fen <= 0) continue;
        int type = 0, kind = 0, plan = *nplan;
        if (!point_digit(0, 0, fen, MAXELT_gen, x, y, pt, &plan, p0, m0, p1, m1, &type, &kind)) continue;
        if (*f1 <= 0) *f1 = fen;
        *nplan = plan;
        return 0;
    }
}

}  // namespace

int moniteur_base_plan3points(int, int, int* nplan, int* f1, int mess1, int mess2, int mess3, int* p0,
                              int* p1, int* p2, int* p3, int* p4, int* p5, int* p6, int* p7, int* m0,
                              int* m1, int* m2, int* m3, int* m4, int* m5, int* m6, int* m7, int* pplan,
                              int* modf, double* ori, double* pt1, double* pt2, double* pt3, int* sortie)
{
    *nplan = 0;
    *f1 = 0;
    *p6 = *p7 = MAXELT_gen;
    *m6 = *m7 = 0;
    *pplan = 0;
    *modf = 0;
    *sortie = -1;
    memset(pt3, 0, 3 * sizeof(double));
    int r = un_point(mess1, nplan, f1, p0, m0, p1, m1, ori);
    if (!r) r = un_point(mess2, nplan, f1, p2, m2, p3, m3, pt1);
    if (!r) r = un_point(mess3, nplan, f1, p4, m4, p5, m5, pt2);
    return r;
}

int cree_historique_fictif_bloc(int) { return 0; }

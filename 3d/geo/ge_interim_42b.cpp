// Interim constructions of the dimension kinds: each notes its call and references in the
// journal and leaves the built drawing empty (9 when ZV_ECHEC names it); listed in doc/interim.md.
#include "ge_interim_42b.h"

#include <cmath>
#include <cstdio>
#include <initializer_list>
#include <string>

#include "ba_cal.h"
#include "ba_dem.h"
#include "ba_interim.h"

namespace {

int construit(const char* nom, std::initializer_list<const ELT_COTATION*> refs)
{
    std::string l = nom;
    for (const ELT_COTATION* e : refs) {
        char t[160];
        snprintf(t, sizeof t, " [%d %.6g,%.6g,%.6g]", e->typdef, e->fcaproj[0], e->fcaproj[1], e->fcaproj[2]);
        l += t;
    }
    journal_demarrage(l.c_str());
    return interim_echec(nom) ? 9 : 0;
}

}  // namespace

int construit_cote_lin(COTATION*, ELT_COTATION e1, ELT_COTATION e2, ELT_COTATION e3)
{
    return construit("construit_cote_lin", {&e1, &e2, &e3});
}

int construit_cote_angle(COTATION*, ELT_COTATION e1, ELT_COTATION e2, ELT_COTATION e3)
{
    return construit("construit_cote_angle", {&e1, &e2, &e3});
}

int construit_cote_axe(COTATION*, ELT_COTATION e1, ELT_COTATION e2)
{
    return construit("construit_cote_axe", {&e1, &e2});
}

int construit_cote_pro(COTATION*)
{
    return construit("construit_cote_pro", {});
}

int rend_seg_infini(double x, double y, double dx, double dy, double* seg)
{
    if (std::fabs(dx) > tolmC) {
        seg[0] = x - infiniC;
        seg[1] = y - dy * infiniC / dx;
        seg[3] = x + infiniC;
        seg[4] = y + dy * infiniC / dx;
    } else {
        seg[0] = seg[3] = x;
        seg[1] = y - infiniC;
        seg[4] = y + infiniC;
    }
    seg[2] = seg[5] = 0;
    return 0;
}

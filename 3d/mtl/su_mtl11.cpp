// The engine's patch view: the patch record with its offset and normal side, its queries, and
// the two memory wrappers of the engine.
#include <cmath>

#include "ba_cal.h"
#include "bd_loc.h"
#include "su_mtl_f.h"

void* ads_alloc(unsigned taille) { return mallocC(taille); }
void ads_dispose(char* adr, unsigned taille) { freeC(adr, taille); }

// Null when the allocator refuses.
t_surface* su_copie(t_surface* s_ref)
{
    t_surface* s = static_cast<t_surface*>(ads_alloc(sizeof(t_surface)));
    if (s) *s = *s_ref;
    return s;
}

void su_dispose(t_surface** s)
{
    ads_dispose(reinterpret_cast<char*>(*s), sizeof(t_surface));
    *s = nullptr;
}

void su_set_offset(t_surface* s, real offs)
{
    if (!petit(offs)) s->rp = offs;
}

short su_nb_poles(t_surface* pt_s, short uv)
{
    const CARREAU& c = pt_s->c;
    switch (c.cas) {
    case 1:
    case 2:
    case 3:
    case 4:
        return (short)(uv == 1 ? c.nbpu : c.nbpv);
    case 5:
        return (short)(uv == 1 ? maxiint(c.nbpi[0], c.nbpi[2]) : maxiint(c.nbpi[1], c.nbpi[3]));
    case 11:
        return 16;
    case 14:
        return 24;
    default:
        return 8;
    }
}

boolean_mtl su_rat(t_surface* s) { return s->c.rat ? 1 : 0; }

// Pole (i, j) starts at (i nbpv + j)(rat + 3): the net's own pole (u index j, v index i) only
// when nbpu = nbpv.
void su_pole(t_surface* s, int i, int j, t_v* result)
{
    const int w = s->c.rat + 3;
    const double* p = s->c.adrpts + (size_t)(i * s->c.nbpv + j) * w;
    t_v r = {{p[0], p[1], p[2]}};
    if (s->c.rat && std::fabs(p[3]) > eps) vscalaire(1 / p[3], r, &r);
    *result = r;
}

void su_poid(t_surface* s, int i, int j, real* result)
{
    if (!s->c.rat) return;
    *result = s->c.adrpts[(size_t)(i * s->c.nbpv + j) * 4 + 3];
}

boolean_mtl presence_bspline(t_surface* s1, t_surface*) { return s1->c.cas == 3; }

void gere_vect_normal(t_surface* s, t_v* vn)
{
    if (s->inv) vopp(vn);
}

void su_sous(t_surface* s1, real, real, real, real, t_surface** s2) { *s2 = s1; }

void exec_surf_limite(void) {}

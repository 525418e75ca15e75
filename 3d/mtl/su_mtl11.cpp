// The engine's patch view: the patch record with its offset and normal side, its queries, and
// the two memory wrappers of the engine.
#include <cmath>
#include <cstdio>

#include "ba_cal.h"
#include "bd_loc.h"
#include "su_cal_f.h"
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

// ---- Evaluation -----------------------------------------------------------------------------

namespace {

// The codes of a failed evaluation: the derivative that failed, or the point.
const int ECHEC_POINT = 6;

// The point of the patch itself at (u, v); 0, or ECHEC_POINT with *p left as it was.
int point_patch(t_surface* s, real u, real v, t_v* p)
{
    double x[3];
    if (point_carreau(s->c, u, v, x) != 1) return ECHEC_POINT;
    *p = t_v{{x[0], x[1], x[2]}};
    return 0;
}

typedef int (*t_derivee)(CARREAU, double, double, double*);

// The unit normal Su x Sv (a near-null product is kept as it is), on the side inv asks for.
t_v normale(t_surface* s, t_v su, t_v sv)
{
    t_v n;
    vectoriel(su, sv, &n);
    if (!vnul(n)) vnormalise(&n);
    gere_vect_normal(s, &n);
    return n;
}

// Evaluates the point and the derivatives in order into r[0..n]; the code of the last failure,
// 0 when none failed.
int evalue(t_surface* s, real u, real v, const t_derivee* d, int n, t_v* r)
{
    int code = 0;
    double x[3] = {0, 0, 0};
    if (point_carreau(s->c, u, v, x) != 1) code = ECHEC_POINT;
    r[0] = t_v{{x[0], x[1], x[2]}};
    for (int k = 0; k < n; k++) {
        double w[3] = {0, 0, 0};
        if (d[k](s->c, u, v, w) != 0) code = k + 1;
        r[k + 1] = t_v{{w[0], w[1], w[2]}};
    }
    return code;
}

}  // namespace

int su_derivee_interne(t_surface* s, real u, real v, t_v* x, t_v* du, t_v* dv, t_v* vn)
{
    *x = *du = *dv = *vn = vzero;
    static const t_derivee d[2] = {point_derivee_u, point_derivee_v};
    t_v r[3];
    const int code = evalue(s, u, v, d, 2, r);
    if (code) {
        std::printf("Ier derivee interne =%d\n", code);
        return code;
    }
    *x = r[0], *du = r[1], *dv = r[2];
    *vn = normale(s, r[1], r[2]);
    return 0;
}

int su_derivee_2_interne(t_surface* s, real u, real v, t_v* x, t_v* du, t_v* dv, t_v* vn, t_v* ddu,
                         t_v* duv, t_v* ddv)
{
    *x = *du = *dv = *vn = *ddu = *duv = *ddv = vzero;
    static const t_derivee d[5] = {point_derivee_u, point_derivee_v, point_derivee_seconde_u,
                                   point_derivee_seconde_v, point_derivee_croisee};
    t_v r[6];
    const int code = evalue(s, u, v, d, 5, r);
    if (code) {
        std::printf("Ier derivee 2 interne =%d\n", code);
        return code;
    }
    *x = r[0], *du = r[1], *dv = r[2], *ddu = r[3], *ddv = r[4], *duv = r[5];
    *vn = normale(s, r[1], r[2]);
    return 0;
}

int su_evl_ray(t_surface* s, real ray, real u, real v, t_v* p)
{
    t_v x, du, dv, n;
    const int code = su_derivee_interne(s, u, v, &x, &du, &dv, &n);
    if (code) return code;
    vcomblin(x, n, 1, ray, p);
    return 0;
}

int su_evl(t_surface* s, real u, real v, t_v* p)
{
    if (petit(s->rp)) return point_patch(s, u, v, p);
    return su_evl_ray(s, s->rp, u, v, p);
}

// First derivatives of the offset surface, approximated by scaling the patch derivatives with
// the normal curvature of the iso-curves.
int su_derivee(t_surface* s, real u, real v, t_v* x, t_v* du, t_v* dv, t_v* vn)
{
    if (petit(s->rp)) return su_derivee_interne(s, u, v, x, du, dv, vn);
    t_v p, su, sv, n, suu, suv, svv;
    const int code = su_derivee_2_interne(s, u, v, &p, &su, &sv, &n, &suu, &suv, &svv);
    if (code) {
        *x = *du = *dv = *vn = vzero;
        return code;
    }
    auto facteur = [&](t_v d, t_v dd, t_v autre, real sens) {
        t_v w;
        vectoriel(d, dd, &w);
        real sigma = sens * signe_loc(vps(w, autre));
        if (s->inv) sigma = -sigma;
        real k = v_norme(d);
        if (!petit(k)) k = v_norme(w) / (k * k * k);
        return 1 + sigma * s->rp * k;
    };
    vscalaire(facteur(su, suu, sv, 1), su, du);
    vscalaire(facteur(sv, svv, su, -1), sv, dv);
    vcomblin(p, n, 1, s->rp, x);
    *vn = n;
    return 0;
}

int su_derivee_2(t_surface* s, real u, real v, t_v* x, t_v* du, t_v* dv, t_v* vn, t_v* ddu, t_v* duv,
                 t_v* ddv)
{
    return su_derivee_2_interne(s, u, v, x, du, dv, vn, ddu, duv, ddv);
}

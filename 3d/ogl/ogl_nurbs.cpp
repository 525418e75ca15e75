// Surface patches as trimmed NURBS surfaces handed to the GLU NURBS renderer; GLU tessellates
// them when the display list is compiled.
#include "ogl_nurbs.h"

#include "ba_cal.h"
#include "ba_sta.h"
#include "bd_cou.h"
#include "bd_loc.h"
#include "bd_pla.h"
#include "fa_lim.h"
#include "ogl_compose.h"
#include "ogl_int.h"
#include "su_cal_f.h"
#include "tk_lpg.h"

#include <GL/gl.h>
#include <GL/glu.h>

#include <algorithm>
#include <cmath>

OglGluNurbs ogl_glu_nurbs = {gluNewNurbsRenderer, gluPwlCurve, gluDeleteNurbsRenderer};

namespace {

// Floats from the tracked allocator, freed with their size.
struct Flottants {
    GLfloat* p = nullptr;
    size_t n = 0;
    explicit Flottants(size_t taille) : n(taille)
    {
        if (n) p = static_cast<GLfloat*>(mallocC(static_cast<unsigned>(n * sizeof(GLfloat))));
    }
    ~Flottants()
    {
        if (p) freeC(p, static_cast<unsigned>(n * sizeof(GLfloat)));
    }
    Flottants(const Flottants&) = delete;
    Flottants& operator=(const Flottants&) = delete;
};

// What one call owns; every return gives it all back.
struct Ressources {
    GLUnurbs* rendu = nullptr;
    CARREAU copie{};
    bool copie_faite = false;
    LPG3 polygones = PG3lpg0;
    LLPG3 zones = PG3llpg0;
    ~Ressources()
    {
        PG3llpgfree(&zones);
        PG3lpgfree(&polygones);
        if (copie_faite) su_desalloc_transforme_carreau_nurbs(&copie);
        if (rendu) ogl_glu_nurbs.detruit(rendu);
    }
};

// The limitation is the whole unit square: one zone of one closed 5-point polygon whose first
// four points are the square's four corners (each within tolmC, in any order).
bool carre_unite(const LLPG3& zones)
{
    if (zones.n != 1 || zones.l[0].n != 1 || zones.l[0].l[0].n != 5)
        return false;
    const P3* p = zones.l[0].l[0].p;
    const double coins[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    bool vu[4] = {false, false, false, false};
    for (int k = 0; k < 4; k++) {
        int trouve = -1;
        for (int c = 0; c < 4; c++)
            if (!vu[c] && std::fabs(p[k].x - coins[c][0]) <= tolmC && std::fabs(p[k].y - coins[c][1]) <= tolmC)
                trouve = c;
        if (trouve < 0)
            return false;
        vu[trouve] = true;
    }
    return true;
}

// One trimming loop from the polygon's last point back to its first; the outer contour of the
// first zone is densified to nine points an edge (at 0 to 8/10 of each, from its far end).
void boucle(GLUnurbs* rendu, const PG3& pg, bool dense)
{
    const int n = pg.n;
    if (n < 1) return;
    const size_t nb = dense ? static_cast<size_t>(9 * n - 8) : static_cast<size_t>(n);
    Flottants pts(2 * nb);
    if (!pts.p) return;  // left out: the other loops still trim the surface
    size_t i = 0;
    for (int k = n - 1; k >= 0; k--) {
        if (dense && k > 0) {
            const P3 &a = pg.p[k], &b = pg.p[k - 1];
            for (int s = 0; s < 9; s++) {
                const double t = s / 10.0;
                pts.p[i++] = static_cast<GLfloat>(a.x + t * (b.x - a.x));
                pts.p[i++] = static_cast<GLfloat>(a.y + t * (b.y - a.y));
            }
        } else {
            pts.p[i++] = static_cast<GLfloat>(pg.p[k].x);
            pts.p[i++] = static_cast<GLfloat>(pg.p[k].y);
        }
    }
    gluBeginTrim(rendu);
    ogl_glu_nurbs.pwl(rendu, static_cast<GLint>(nb), pts.p, 2, GLU_MAP1_TRIM_2);
    gluEndTrim(rendu);
}

}  // namespace

int ogl_compose_carreau_nurbs(int ind)
{
    Ressources r;
    r.rendu = ogl_glu_nurbs.nouveau();
    if (!r.rendu) return 1;
    const int p = std::clamp(static_cast<int>(istate[IS_PRECISION_OGL]), 0, 100);
    gluNurbsProperty(r.rendu, GLU_SAMPLING_TOLERANCE, static_cast<GLfloat>(101 - p));
    gluNurbsProperty(r.rendu, GLU_DISPLAY_MODE, GLU_FILL);
    CARREAU car;
    init_carreau(&car);
    const bool lu = l_carreau_surface(&car, 0, 0, ind) != 0;
    if (car.cas < 1 || car.cas > 4) {
        ogl_compose_carreau(ind, 10000 * tolC);
        return 0;
    }
    // A patch the database refuses to hand out.
    if (!lu) return 2;
    if (su_alloc_transforme_carreau_nurbs(&car, &r.copie) != 0) return 2;
    r.copie_faite = true;
    const CARREAU& c = r.copie;
    if (!c.adrpts || !c.adrnou || !c.adrnov || (c.nbcl > 0 && (!c.adrnbp || !c.adrlim))) return 1;
    if (c.nbpu < 1 || c.nbpv < 1 || c.nbnu != c.nbpu + c.degu + 1 || c.nbnv != c.nbpv + c.degv + 1) return 2;
    Flottants ctl(4 * static_cast<size_t>(c.nbpu) * c.nbpv);
    if (!ctl.p) return 1;
    int err = 0;
    const bool projete = validite_projection(1, c.nplan, &err) != 0;
    if (err) return 2;
    // Poles stored u fastest; the control points v fastest.
    for (int i = 0; i < c.nbpu; i++)
        for (int j = 0; j < c.nbpv; j++) {
            const double* h = c.adrpts + 4 * (static_cast<size_t>(j) * c.nbpu + i);
            const double w = h[3];
            double x[3] = {h[0] / w, h[1] / w, h[2] / w};
            if (projete) proj_3d(1, x);
            GLfloat* d = ctl.p + 4 * (static_cast<size_t>(i) * c.nbpv + j);
            for (int k = 0; k < 3; k++) d[k] = static_cast<GLfloat>(w * x[k]);
            d[3] = static_cast<GLfloat>(w);
        }
    Flottants nu(c.nbnu), nv(c.nbnv);
    if (!nu.p || !nv.p) return 1;
    std::copy(c.adrnou, c.adrnou + c.nbnu, nu.p);
    std::copy(c.adrnov, c.adrnov + c.nbnv, nv.p);
    if (int e = crblim_lpgcl(1, c.nbcl, c.adrnbp, c.adrlim, &r.polygones)) return e;
    if (int e = lpgcl_lzon_direct(r.polygones, &r.zones)) return e;
    PG3lpgfree(&r.polygones);
    gluBeginSurface(r.rendu);
    gluNurbsSurface(r.rendu, c.nbnu, nu.p, c.nbnv, nv.p, 4 * c.nbpv, 4, ctl.p, c.degu + 1, c.degv + 1,
                    GL_MAP2_VERTEX_4);
    if (!carre_unite(r.zones))
        for (int z = 0; z < r.zones.n; z++)
            for (int k = 0; k < r.zones.l[z].n; k++) boucle(r.rendu, r.zones.l[z].l[k], z == 0 && k == 0);
    gluEndSurface(r.rendu);
    return 0;
}

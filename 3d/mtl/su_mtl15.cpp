// Facet grids of patches: the facet plane, the marks and the shortest edge.
#include <cmath>

#include "su_mtl_f.h"

void face_evl_pl(t_su_face* f)
{
    if (f->plan_connu) return;
    const t_v q0 = f->p.l[0], q3 = f->p.l[3];
    vsub(f->p.l[1], q0, &f->p.l[0]);
    vsub(f->p.l[2], q0, &f->p.l[1]);
    vectoriel(f->p.l[0], f->p.l[1], &f->p.l[2]);
    f->p.l[3] = q0;
    boolean_mtl fait = 0;
    t_l inverse;
    if (vnormalise(&f->p.l[2]) == 1 && ainverse(f->p, &inverse) == 1) {
        t_v c;
        affine(inverse, q3, &c);
        f->c4 = t_c{{c.x[0], c.x[1]}};
        fait = 1;
    }
    if (!fait) {
        // A degenerate facet: its fourth corner is taken as that of the parallelogram.
        f->c4 = t_c{{1, 1}};
        gen_message(1204, 1, 86);
    }
    f->plan_connu = 1;
}

boolean_mtl face_marque(t_su_face* f, short indic)
{
    if (f->vu == 0) {
        f->vu = indic;
        return 1;
    }
    return f->vu == indic;
}

// The facet index of a parameter: u in [1, 1 + eps) belongs to the last facet.
static int indice_face(real u, int n)
{
    int i = (int)(u * n);
    if (i >= n) i = n - 1;
    if (i < 0) i = 0;
    return i;
}

boolean_mtl faces_marque(t_faces* faces, short indic, real u, real v, real marge)
{
    if (!faces || !(u > -eps) || !(u < r_un + eps) || !(v > -eps) || !(v < r_un + eps) || faces->nx < 1 ||
        faces->ny < 1) {
        gen_abort(1204, 2);
        return 0;
    }
    const int nx = faces->nx, ny = faces->ny;
    const int i = indice_face(u, nx), j = indice_face(v, ny);
    boolean_mtl r = face_marque(&faces->t[i][j], indic);
    if (r && marge > u * nx - i && i > 0) r = face_marque(&faces->t[i - 1][j], indic);
    if (r && marge > v * ny - j && j > 0) r = face_marque(&faces->t[i][j - 1], indic);
    if (r && marge > (i + 1) - u * nx && i < nx - 1) r = face_marque(&faces->t[i + 1][j], indic);
    if (r && marge > (j + 1) - v * ny && j < ny - 1) r = face_marque(&faces->t[i][j + 1], indic);
    return r;
}

void faces_demarque(t_faces* f, short indice)
{
    for (int i = 0; i < f->nx; i++)
        for (int j = 0; j < f->ny; j++)
            if (indice == 0 || f->t[i][j].vu == indice) f->t[i][j].vu = 0;
}

// The four corners of a facet, from its frame once that is known.
static void coins_face(const t_su_face& f, t_v c[4])
{
    if (!f.plan_connu) {
        for (int k = 0; k < 4; k++) c[k] = f.p.l[k];
        return;
    }
    c[0] = f.p.l[3];
    vadd(f.p.l[3], f.p.l[0], &c[1]);
    vadd(f.p.l[3], f.p.l[1], &c[2]);
    t_v d;
    vcomblin(f.p.l[0], f.p.l[1], f.c4.x[0], f.c4.x[1], &d);
    vadd(f.p.l[3], d, &c[3]);
}

real faces_l_min(t_faces* f)
{
    static const int aretes[4][2] = {{0, 1}, {1, 3}, {2, 0}, {3, 2}};
    real r = aleph;
    for (int i = 0; i < f->nx; i++)
        for (int j = 0; j < f->ny; j++) {
            t_v c[4];
            coins_face(f->t[i][j], c);
            for (const auto& a : aretes) {
                const real d = vdistance(c[a[0]], c[a[1]]);
                if (!petit(d)) r = rmin(r, d);
            }
        }
    if (!(r > eps)) gen_abort(1204, 3);
    return r;
}

void faces_dump(t_faces*) {}
void faces_dsi(t_faces*) {}

// Builds the grid from the (nu + 1) x (nv + 1) points of the offset surface, each evaluated
// once. A grid of more than 24 facets a side, or a point that cannot be evaluated, raises the
// abort flag and leaves *faces as it was.
void su_facet(t_surface* s, short min_seg, short max_seg, t_faces* faces)
{
    if (max_seg >= 25) max_seg = 24;
    short nu, pasu, nv, pasv;
    su_nfacet_borne(s, min_seg, max_seg, &nu, &pasu, &nv, &pasv);
    if (min_seg > 24 || nu < 1 || nv < 1 || nu > 24 || nv > 24) {
        gen_abort(1204, 4);
        return;
    }
    t_v p[25][25];
    for (int i = 0; i <= nu; i++)
        for (int j = 0; j <= nv; j++)
            if (su_evl(s, (real)(i * pasu) / 48, (real)(j * pasv) / 48, &p[i][j]) != 0) {
                gen_abort(1204, 5);
                return;
            }
    cube_ini(&faces->grand_cube);
    for (int i = 0; i <= nu; i++)
        for (int j = 0; j <= nv; j++) {
            if (i > 0 && j > 0) {
                t_su_face& f = faces->t[i - 1][j - 1];
                f.p.l[0] = p[i - 1][j - 1];
                f.p.l[1] = p[i][j - 1];
                f.p.l[2] = p[i - 1][j];
                f.p.l[3] = p[i][j];
                f.plan_connu = 0;
                f.di = f.dgn = f.vu = 0;
                cube_ini(&f.cube);
                for (int k = 0; k < 4; k++) cube_contient(f.p.l[k], &f.cube);
            }
            cube_contient(p[i][j], &faces->grand_cube);
        }
    faces->nx = nu;
    faces->ny = nv;
    faces->pasx = pasu;
    faces->pasy = pasv;
}

// Composition of model objects into OpenGL primitives with their normals.
#include "ogl_compose.h"

#include "ba_cal.h"
#include "ba_mem.h"
#include "bd_geo.h"
#include "bd_grp.h"
#include "bd_pla.h"
#include "ge_blo_mat.h"
#include "ge_rch.h"
#include "ogl_int.h"
#include "ogl_ouvertures.h"

#include <GL/gl.h>

#include <cstdlib>
#include <cstring>

namespace {

// Corners Pa, Pb, Pc, Pd of each block face, by the indices of the eight corner points.
const int faces_bloc[6][4] = {{3, 2, 6, 7}, {1, 0, 4, 5}, {0, 3, 7, 4},
                              {2, 1, 5, 6}, {0, 1, 2, 3}, {4, 7, 6, 5}};

}  // namespace

void ogl_normale_face(const double* pa, const double* pb, const double* pc, const double* pd, double n[3])
{
    double u[3], v[3];
    for (int k = 0; k < 3; k++) {
        u[k] = pa[k] - pb[k];
        v[k] = pa[k] - pd[k];
    }
    if (vect_3d(u, v, n) < tolC) {
        for (int k = 0; k < 3; k++) {
            u[k] = pc[k] - pb[k];
            v[k] = pc[k] - pd[k];
        }
        vect_3d(u, v, n);
    }
}

namespace {

// The face normal, made unit when it has a length.
void comp_norm(const double* pa, const double* pb, const double* pc, const double* pd, double n[3])
{
    ogl_normale_face(pa, pb, pc, pd, n);
    double l = norme_3d(n);
    if (l > tolmC)
        for (int k = 0; k < 3; k++)
            n[k] /= l;
}

// An opening of the block's root block that window 0 shows.
bool a_ouverture(int ind)
{
    int aieul = std::abs(trouve_trisaieul_bloc(ind));
    if (ind < aieul || !tab_ouvertures)
        return false;
    for (int i = 0; i < nbt_ouvertures; i++)
        if (elt_filtre(0, tab_ouvertures[i].ind, 0) && std::abs(tab_ouvertures[i].aieul) == aieul)
            return true;
    return false;
}

}  // namespace

int ogl_compose_bloc(int ind, int nch)
{
    int type = nch == -1 ? l_type(ind) : l_type_grp(nch, ind);
    if (type < 200 || type > 202)
        return 2;
    if (a_ouverture(ind) && ogl_compose_bloc_ouvertures(ind, nch) == 0)
        return 0;
    int nb = 0;
    double* adr = nullptr;
    int lu = nch == -1 ? lit_adr_liste_points_matiere_bloc(&nb, &adr, ind)
                       : lit_adr_liste_points_matiere_bloc_grp(&nb, &adr, nch, ind);
    if (!lu || !adr || nb < 8)
        return 2;
    double p[8][3];
    std::memcpy(p, adr, sizeof p);
    int plan = nch == -1 ? l_plan(ind) : l_plan_grp(nch, ind);
    int err = 0;
    if (validite_projection(1, plan, &err))
        proj_3d(8, &p[0][0]);
    glBegin(GL_QUADS);
    for (const auto& f : faces_bloc) {
        double n[3];
        comp_norm(p[f[0]], p[f[1]], p[f[2]], p[f[3]], n);
        if (norme_3d(n) < tolC)
            continue;  // a degenerate face is left out
        for (int c : f) {
            glNormal3f(static_cast<float>(n[0]), static_cast<float>(n[1]), static_cast<float>(n[2]));
            glVertex3f(static_cast<float>(p[c][0]), static_cast<float>(p[c][1]), static_cast<float>(p[c][2]));
        }
    }
    glEnd();
    return 0;
}

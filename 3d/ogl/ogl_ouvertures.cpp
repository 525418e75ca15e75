// Blocks with openings: the faces of the block cut around its openings, drawn as lit quadrilaterals.
#include "ogl_ouvertures.h"

#include "ogl_int.h"

#include "ba_cal.h"
#include "bd_geo.h"
#include "bd_loc.h"
#include "dw_ouv.h"

#include <GL/gl.h>

#include <cstdlib>

namespace {

enum { OUV_MEMOIRE = -1, OUV_LECTURE = -2 };

// Openings deleted or hidden since they were placed leave no hole.
void verifie_ouvertures(TabDyn* tab_ent)
{
    auto* items = static_cast<DArchi3d*>(tab_ent->mem);
    for (int i = 1; i < tab_ent->nbok; i++) {
        int32_t& ind = items[i].ouverture.indBDD;
        if (ind > 0 && (!valid_elt(ind) || !l_exis(ind)))
            ind = -std::abs(ind);
    }
}

// Walks the face records, never past the ints written; the quadrilaterals' corners go to tab_pts
// (room for nb_face faces). 0, or OUV_LECTURE for a record of another kind or one cut short.
int lit_faces(const TabDyn* tab_faces, const DPoint3d* tab_points, int nb_points, int nb_face,
              DPoint3d* tab_pts, int* ind_tab_pts)
{
    const auto* rec = static_cast<const int32_t*>(tab_faces->mem);
    const int n = rec ? tab_faces->nbok : 0;
    int i = 0;
    while (nb_face > 0) {
        if (i >= n)
            return OUV_LECTURE;
        if (rec[i] == 1) {
            i += 3;
            continue;
        }
        if (rec[i] != 2 || i + 1 >= n)
            return OUV_LECTURE;
        const int nbpf = rec[i + 1];
        if (nbpf < 0 || i + 2 + 2 * static_cast<long>(nbpf) > n)
            return OUV_LECTURE;
        nb_face--;
        if (nbpf == 4) {
            for (int k = 0; k < 4; k++) {
                int ip = rec[i + 2 + 2 * k];
                if (ip < 0 || ip >= nb_points)
                    return OUV_LECTURE;
                tab_pts[(*ind_tab_pts)++] = tab_points[ip];
            }
        }
        i += 2 + 2 * nbpf;
    }
    return 0;
}

void normale(const DPoint3d* p, double n[3])
{
    const double c[4][3] = {{p[0].x, p[0].y, p[0].z}, {p[1].x, p[1].y, p[1].z},
                            {p[2].x, p[2].y, p[2].z}, {p[3].x, p[3].y, p[3].z}};
    ogl_normale_face(c[0], c[1], c[2], c[3], n);
}

// Normals are left unnormalised: every OpenGL window turns GL_NORMALIZE on.
void dessine_quads(const DPoint3d* tab_pts, int ind_tab_pts)
{
    for (int q = 0; q + 4 <= ind_tab_pts; q += 4) {
        double n[3];
        normale(tab_pts + q, n);
        glBegin(GL_QUADS);
        for (int k = 0; k < 4; k++) {
            const DPoint3d& c = tab_pts[q + k];
            glNormal3f(static_cast<float>(n[0]), static_cast<float>(n[1]), static_cast<float>(n[2]));
            glVertex3f(static_cast<float>(c.x), static_cast<float>(c.y), static_cast<float>(c.z));
        }
        glEnd();
    }
}

int compose(int ind, int ind_groupe, TabDyn* tab_ent, TabDyn* tab_faces)
{
    int err = 0;
    if (!lecture_bloc_ouvertures(ind, ind_groupe, tab_ent, &err))
        return OUV_LECTURE;
    verifie_ouvertures(tab_ent);
    int nb_face = 0, taille_points = 0;
    DPoint3d* tab_points = faces_bloc_ouvertures(tab_ent, tab_faces, &nb_face, &err, &taille_points, 1, 1);
    if (!tab_points)
        return err;
    int r = 0;
    DPoint3d* tab_pts = nullptr;
    int ind_tab_pts = 0;
    if (nb_face > 0) {
        tab_pts = static_cast<DPoint3d*>(mallocC(static_cast<unsigned>(nb_face) * 4 * sizeof(DPoint3d)));
        if (!tab_pts)
            r = OUV_MEMOIRE;
    }
    if (r == 0 && nb_face > 0)
        r = lit_faces(tab_faces, tab_points, taille_points / static_cast<int>(sizeof(DPoint3d)), nb_face,
                      tab_pts, &ind_tab_pts);
    freeC(tab_points, static_cast<unsigned>(taille_points));
    // A failed walk draws nothing: the caller draws the plain block in its place.
    if (r == 0)
        dessine_quads(tab_pts, ind_tab_pts);
    if (tab_pts)
        freeC(tab_pts, static_cast<unsigned>(nb_face) * 4 * sizeof(DPoint3d));
    return r;
}

}  // namespace

int ogl_compose_bloc_ouvertures(int ind, int ind_groupe)
{
    TabDyn* tab_ent = init_tab_dyn();
    if (!tab_ent)
        return OUV_MEMOIRE;
    TabDyn* tab_faces = init_tab_dyn();
    if (!tab_faces) {
        libere_tab_dyn(tab_ent);
        return OUV_MEMOIRE;
    }
    int r = compose(ind, ind_groupe, tab_ent, tab_faces);
    libere_tab_dyn(tab_faces);
    libere_tab_dyn(tab_ent);
    return r;
}

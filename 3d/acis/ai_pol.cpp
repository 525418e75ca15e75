// Facet polygons of a solid for shading: a copy of its body faceted, polygon by polygon, with the
// vertex normals where they matter; a section body comes twice, the second time reversed.
#include "ai_att.h"
#include "ai_tracee.h"
#include "ai_dra.h"
#include "bd_elr.h"
#include "bd_his.h"
#include "bd_loc.h"
#include "zvacis.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// A copy of the solid's body is faceted under settings chosen by mode_plan, and its polygons are
// gathered in vectors before being copied into arrays the caller owns. regle sets two refinements,
// passe gives one of them to each face, facets the body and reads the polygons back. A section
// body is reversed between two passes that add to the same vectors. The mesh manager and the
// default vertex template are global to the kit, so they are put aside only around the passes.
constexpr int SANS_CORPS = -1, ECHEC = -2, COPIE_RESTEE = 2;
constexpr int TYPE_PLAN = 1, TYPE_SPLINE = 10;

// The polygons gathered before they are handed out, exactly sized, through the tracked allocator.
struct Polygones {
    // One entry per polygon in both: its vertex count, and the number of its normals, which is 0
    // or that same count. A reader must advance through nor by npn, not by npg.
    std::vector<int> npg, npn;
    std::vector<double> pol, nor;
};

// The two refinements of the mode: A for every face but splines, B for splines.
void regle(REFINEMENT& a, REFINEMENT& b, bool affichage, double tol, double diagonale)
{
    a.set_surf_mode(AF_SURF_ALL);
    b.set_surf_mode(affichage ? AF_SURF_SPLINE : AF_SURF_ALL);
    for (REFINEMENT* r : {&a, &b}) {
        r->set_normal_tol(30.0);
        // Outside display the caller's tolerance is ignored and the size of the body decides: a
        // box diagonal of 500 gives 2.5.
        r->set_surface_tol(affichage ? tol : diagonale / 200);
        r->set_grid_mode(affichage ? AF_GRID_INTERIOR : AF_GRID_TO_EDGES);
    }
    a.set_triang_mode(affichage ? AF_TRIANG_FRINGE_1 : AF_TRIANG_NONE);
    b.set_triang_mode(affichage ? AF_TRIANG_ALL : AF_TRIANG_NONE);
    if (!affichage) b.set_max_grid_lines(7);
}

int type_surface(FACE* f)
{
    SURFACE* s = f->geometry();
    return s ? s->equation().type() : 0;
}

// One pass over the copy's faces: refinements given, the body faceted, each face's polygons read.
int passe(BODY* copie, REFINEMENT* a, REFINEMENT* b, bool affichage, Polygones& out)
{
    ENTITY_LIST faces;
    if (!api_get_faces(copie, faces).ok()) return ECHEC;
    for (int i = 0; i < faces.count(); ++i) {
        FACE* f = static_cast<FACE*>(faces[i]);
        const int t = type_surface(f);
        // A face without geometry has type 0 and gets no refinement of its own.
        if (t != 0) api_set_face_refinement(f, t == TYPE_SPLINE ? b : a);
    }
    if (!api_facet_body(copie).ok()) return ECHEC;
    faces.clear();
    if (!api_get_faces(copie, faces).ok()) return ECHEC;
    int r = 0;
    for (int i = 0; i < faces.count() && r == 0; ++i) {
        FACE* f = static_cast<FACE*>(faces[i]);
        // Outside display a plane's normals are left out: a square on a plane adds 4 to npg, 0 to
        // npn, 12 doubles to pol and none to nor.
        const bool normales = affichage || type_surface(f) != TYPE_PLAN;
        POLYGON_POINT_MESH* mesh = nullptr;
        if (!api_get_face_facets(f, mesh, 0).ok() || !mesh) {
            r = ECHEC;
            break;
        }
        for (const POLYGON* p = mesh->first(); p; p = p->next()) {
            int k = 0;
            for (const POLYGON_VERTEX* v = p->first(); v; v = v->next(), ++k) {
                for (int c = 0; c < 3; ++c) out.pol.push_back(v->point().coordinate(c));
                if (normales)
                    for (int c = 0; c < 3; ++c) out.nor.push_back(v->normal().component(c));
            }
            out.npg.push_back(k);
            out.npn.push_back(normales ? k : 0);
        }
        delete mesh;
    }
    api_delete_body_facets(copie);
    return r;
}

}  // namespace

int decompose_objet_acis_poly(int ind_bdd, double tol_decoupe, int mode_plan, int* nbg, int* nbfg, int* nbfn,
                              int** t_npg, int** t_npn, double** t_pol, double** t_nor)
{
    ACISBODY corps;
    init_acisbody(&corps);
    if (!tes_aci_elt(ind_bdd) || !l_struct_aci_elt(&corps, ind_bdd) || !corps.pnt) return SANS_CORPS;
    BODY* copie = nullptr;
    if (!api_copy_body(static_cast<BODY*>(corps.pnt), copie).ok() || !copie) return SANS_CORPS;
    const bool affichage = mode_plan == 1;
    Polygones out;
    int r = 0;
    {
        const int passes = ai_est_une_coupe(copie) == 1 ? 2 : 1;
        cadre_api cadre;
        MESH_MANAGER* avant = nullptr;
        api_get_mesh_manager(avant);
        // passe reads the facets from the faces through api_get_face_facets, so the manager in
        // place is set aside and put back after the last pass.
        api_set_mesh_manager(nullptr);
        const int jetons[2] = {POSITION_TOKEN, NORMAL_TOKEN};
        VERTEX_TEMPLATE modele(2, jetons);
        REFINEMENT *a = nullptr, *b = nullptr;
        if (!api_create_refinement(a).ok() || !a || !api_create_refinement(b).ok() || !b) r = ECHEC;
        if (r == 0) {
            const box bx = get_body_box(copie);
            const double diagonale = (bx.high() - bx.low()).len();
            regle(*a, *b, affichage, tol_decoupe, diagonale);
            if (!api_set_default_vertex_template(&modele).ok()) r = ECHEC;
        }
        for (int k = 0; k < passes && r == 0; ++k) {
            r = passe(copie, a, b, affichage, out);
            // The body is turned only between passes, never after the last: a section giving 6
            // polygons a pass ends with 12 entries.
            if (r == 0 && k + 1 < passes && !api_reverse_body(copie).ok()) r = ECHEC;
        }
        api_set_default_vertex_template(nullptr);
        api_set_mesh_manager(avant);
        delete a;
        delete b;
        if (cadre.fin() != 0 && r == 0) r = ECHEC;
    }
    // The copy goes on every path.
    if (!api_delent(copie).ok() && r == 0) r = COPIE_RESTEE;
    int *npg = nullptr, *npn = nullptr;
    double *pol = nullptr, *nor = nullptr;
    // The copy is made whatever r is, so polygons gathered before a failed face still reach the
    // caller along with ECHEC.
    if (!copie_tracee(out.npg, npg) || !copie_tracee(out.npn, npn) || !copie_tracee(out.pol, pol) ||
        !copie_tracee(out.nor, nor)) {
        libere_tracee(npg, out.npg.size());
        libere_tracee(npn, out.npn.size());
        libere_tracee(pol, out.pol.size());
        libere_tracee(nor, out.nor.size());
        // The releases above take their sizes from these vectors, so emptying them comes last; it
        // also brings the three counts to 0.
        out = Polygones{};
        r = ECHEC;
    }
    *nbg = static_cast<int>(out.npg.size());
    *nbfg = static_cast<int>(out.pol.size());
    *nbfn = static_cast<int>(out.nor.size());
    *t_npg = npg;
    *t_npn = npn;
    *t_pol = pol;
    *t_nor = nor;
    return r;
}

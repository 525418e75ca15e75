// The STL file of a solid: a copy of its body faceted in triangles while the kit's STL mesh
// manager writes them as ASCII STL text.
#include "ai_att.h"
#include "ai_sel.h"
#include "bd_elr.h"
#include "bd_geo.h"
#include "bd_his.h"
#include "bd_pla.h"
#include "bd_unx.h"
#include "zvacis.h"

#include <cstdio>

namespace {

constexpr int SANS_CORPS = -1, SANS_COPIE = 1, ECHEC_FACETTES = -2;

// The faceting of the copy into the opened file through the STL manager; 0 or -2.
int facette_stl(BODY* copie, double tol, FILE* fic)
{
    STL_MESH_MANAGER stl;
    stl.output_stream = fic;
    api_set_mesh_manager(&stl);
    REFINEMENT* raf = nullptr;
    const int jetons[1] = {POSITION_TOKEN};
    VERTEX_TEMPLATE modele(1, jetons);
    int r = 0;
    if (!api_create_refinement(raf).ok() || !raf) r = ECHEC_FACETTES;
    if (r == 0 && !api_set_default_vertex_template(&modele).ok()) r = ECHEC_FACETTES;
    if (r == 0) {
        raf->set_grid_mode(AF_GRID_TO_EDGES);
        raf->set_triang_mode(AF_TRIANG_ALL);
        raf->set_surf_mode(AF_SURF_ALL);
        raf->set_normal_tol(0);
        raf->set_surface_tol(tol);
        raf->set_max_grid_lines(0);
        if (!api_set_body_refinement(copie, raf, 0).ok()) r = ECHEC_FACETTES;
    }
    if (r == 0 && !api_facet_body(copie).ok()) r = ECHEC_FACETTES;
    INDEXED_MESH* maillage = nullptr;
    if (r == 0 && af_query(copie, KIT_IDX_ID, KIT_IDX_ID, maillage) && maillage) {
        std::printf("numb vert = %d \n", maillage->m_nVertex);
        std::printf("numb pol  = %d \n", maillage->m_nPolygon);
    }
    // The template and the manager live here: the kit forgets them before they go.
    api_set_default_vertex_template(nullptr);
    api_set_mesh_manager(nullptr);
    delete raf;
    return r;
}

}  // namespace

int STL_objet_acis(int elt, double tol, int plan, char* repertoire, char* nom)
{
    MESH_MANAGER* avant = nullptr;
    api_get_mesh_manager(avant);
    ACISBODY a;
    init_acisbody(&a);
    if (!tes_aci_elt(elt) || !l_struct_aci_elt(&a, elt) || !a.pnt) return SANS_CORPS;
    BODY* copie = nullptr;
    if (!api_copy_body(static_cast<BODY*>(a.pnt), copie).ok() || !copie) return SANS_COPIE;
    int err = 0;
    const bool change = validite_projection(plan, l_plan(elt), &err) != 0;
    int r = err;
    if (r == 0) {
        cadre_api cadre;
        if (change && (a6_proj_3d(copie) != 0 || !api_change_body_trans(copie, nullptr, 0).ok()))
            r = ECHEC_FACETTES;
        FILE* fic = nullptr;
        if (r == 0 && ftext_open(&fic, repertoire ? repertoire : "", nom ? nom : "", MODE_FIC_W) != 0) r = SANS_CORPS;
        if (r == 0) r = facette_stl(copie, tol, fic);
        cadre.fin();
        api_set_mesh_manager(avant);
        if (fic) ftext_close(fic);
    }
    // Outside the frame: a failed frame would take the deletion back with the rest.
    api_delent(copie);
    api_set_mesh_manager(avant);
    return r;
}

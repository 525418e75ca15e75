// Faceting of opening blocks: the body of a block less the bodies of its openings, faceted into
// points, four-index facets and facet sizes for the OpenGL display.
#include "ai_att.h"
#include "ai_tracee.h"
#include "bd_geo.h"
#include "bd_loc.h"
#include "bd_pla.h"
#include "dw_vol.h"
#include "zvacis.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace {

constexpr int ECHEC_KIT = -2, ECHEC_MEMOIRE = -3;

// The corners P0 to P7 of a block and of an opening, as cree_bloc_acis takes them.
void coins_bloc(const DArchi3d& d, double* c)
{
    for (int k = 0; k < 4; ++k) {
        const DPoint3d& i = d.bloc.inf.pf[k];
        const DPoint3d& s = d.bloc.sup.pf[k];
        c[3 * k] = i.x, c[3 * k + 1] = i.y, c[3 * k + 2] = i.z;
        c[3 * (k + 4)] = s.x, c[3 * (k + 4) + 1] = s.y, c[3 * (k + 4) + 2] = s.z;
    }
}

void coins_ouverture(const DArchi3d& d, double* c)
{
    const DFace3d& av = d.ouverture.av;
    const DFace3d& ar = d.ouverture.ar;
    const DPoint3d* p[8] = {&av.pf[1], &av.pf[0], &ar.pf[0], &ar.pf[1],
                            &av.pf[2], &av.pf[3], &ar.pf[3], &ar.pf[2]};
    for (int k = 0; k < 8; ++k) c[3 * k] = p[k]->x, c[3 * k + 1] = p[k]->y, c[3 * k + 2] = p[k]->z;
}

// The corners brought from the element's work plane into model space.
void en_espace(int elt, double* c)
{
    int code = 0;
    if (validite_projection(1, l_plan(elt), &code) != 0) proj_3d(8, c);
}

// The facets of a faceting, exactly sized once done.
struct Facettes {
    std::vector<double> pts;
    std::vector<int> ind, tailles;
};

// The current mesh manager replaced by an indexed one while the object lives.
class GestionnaireIndexe {
  public:
    GestionnaireIndexe()
    {
        api_get_mesh_manager(avant_);
        api_set_mesh_manager(&indexe_);
    }
    ~GestionnaireIndexe() { api_set_mesh_manager(avant_); }
    GestionnaireIndexe(const GestionnaireIndexe&) = delete;
    GestionnaireIndexe& operator=(const GestionnaireIndexe&) = delete;

  private:
    MESH_MANAGER* avant_ = nullptr;
    INDEXED_MESH_MANAGER indexe_;
};

// The faces of the copy faceted; each face's polygons handed out by their corners (a triangle
// a, b, c as a, b, c, c), whatever the number of mesh vertices. The largest vertex count of a
// face mesh, or -2.
int facette_copie(BODY* copie, int mode, Facettes& f)
{
    GestionnaireIndexe gestionnaire;
    cadre_api cadre;
    REFINEMENT* raf = nullptr;
    if (!api_create_refinement(raf).ok() || !raf) return ECHEC_KIT;
    const int jetons[2] = {POSITION_TOKEN, NORMAL_TOKEN};
    VERTEX_TEMPLATE modele(2, jetons);
    api_set_default_vertex_template(&modele);
    raf->set_grid_mode(AF_GRID_INTERIOR);
    raf->set_triang_mode(mode == 0 ? AF_TRIANG_FRINGE_1 : AF_TRIANG_ALL);
    if (mode != 0) raf->set_adjust_mode(AF_ADJUST_ALL);
    raf->set_surf_mode(AF_SURF_ALL);
    raf->set_normal_tol(30.0);
    raf->set_surface_tol(1.0);
    int r = 0;
    ENTITY_LIST faces;
    if (!api_set_entity_refinement(copie, raf, 1).ok() || !api_facet_entity(copie).ok() ||
        !api_get_faces(copie, faces).ok())
        r = ECHEC_KIT;
    int plus_grand = 0;
    for (int i = 0; i < faces.count() && r == 0; ++i) {
        INDEXED_MESH* m = nullptr;
        if (!af_query(faces[i], KIT_IDX_ID, KIT_IDX_ID, m) || !m) {
            r = ECHEC_KIT;
            break;
        }
        const int base = static_cast<int>(f.pts.size() / 3), n = m->m_nVertex;
        plus_grand = std::max(plus_grand, n);
        for (int k = 0; k < n; ++k) {
            const position p = m->get_position(k);
            f.pts.insert(f.pts.end(), {p.x(), p.y(), p.z()});
        }
        for (int k = 0; k < m->m_nPolygon; ++k) {
            const indexed_polygon* pg = m->get_polygon(k);
            const int c = pg ? pg->num_vertex() : 0;
            if (c != 3 && c != 4) {
                f.tailles.push_back(0);
                continue;
            }
            f.tailles.push_back(4);
            for (int j = 0; j < 4; ++j) f.ind.push_back(base + m->get_vertex_index(pg->get_vertex(std::min(j, c - 1))));
        }
    }
    api_delete_body_facets(copie);
    api_set_default_vertex_template(nullptr);
    delete raf;
    if (cadre.fin() != 0 && r == 0) r = ECHEC_KIT;
    return r == 0 ? plus_grand : r;
}

// The body faceted on a copy in the mode's settings into the six outputs (null and 0 unless it
// succeeds); the largest vertex count of a face mesh, -2 or -3.
int decompose_bloc_acis(BODY* corps, int mode, double** pts, int* nbp, int** ind, int* nbi, int** tailles, int* nbf)
{
    *pts = nullptr;
    *ind = *tailles = nullptr;
    *nbp = *nbi = *nbf = 0;
    BODY* copie = nullptr;
    if (!api_copy_body(corps, copie).ok() || !copie) return ECHEC_KIT;
    api_change_body_trans(copie, nullptr, 0);
    Facettes f;
    const int r = facette_copie(copie, mode, f);
    if (!api_delent(copie).ok()) return ECHEC_KIT;
    if (r < 0) return r;
    double* p = nullptr;
    int *i = nullptr, *t = nullptr;
    if (!copie_tracee(f.pts, p) || !copie_tracee(f.ind, i) || !copie_tracee(f.tailles, t)) {
        libere_tracee(p, f.pts.size());
        libere_tracee(i, f.ind.size());
        libere_tracee(t, f.tailles.size());
        return ECHEC_MEMOIRE;
    }
    *pts = p;
    *nbp = static_cast<int>(f.pts.size() / 3);
    *ind = i;
    *nbi = static_cast<int>(f.ind.size());
    *tailles = t;
    *nbf = static_cast<int>(f.tailles.size());
    return r;
}

// The block less its openings; 0, -1 or -2, the body the caller's on 0.
int bloc_moins_ouvertures(const TabDyn& td, BODY** corps)
{
    const auto* items = static_cast<const DArchi3d*>(td.mem);
    double c[24];
    coins_bloc(items[0], c);
    en_espace(items[0].bloc.indBDD, c);
    BODY* bloc = nullptr;
    if (cree_bloc_acis(c, &bloc) != 0) return -1;
    for (int k = 1; k < td.nbok; ++k) {
        coins_ouverture(items[k], c);
        en_espace(std::abs(items[k].ouverture.indBDD), c);
        BODY* ouverture = nullptr;
        if (cree_bloc_acis(c, &ouverture) != 0) {
            if (bloc) api_delent(bloc);
            return -1;
        }
        if (api_boolean(ouverture, bloc, SUBTRACTION).error_number() != 0) {
            if (ouverture) api_delent(ouverture);
            if (bloc) api_delent(bloc);
            return -2;
        }
    }
    *corps = bloc;
    return 0;
}

}  // namespace

int ai_facetise_bloc_ouvertures(TabDyn* td, double** pts, int* nbp, int** ind, int* nbi, int** tailles, int* nbf)
{
    *nbp = *nbi = *nbf = 0;
    if (!td || td->nbok < 1 || !td->mem) return -1;
    BODY* bloc = nullptr;
    if (const int r = bloc_moins_ouvertures(*td, &bloc)) return r;
    int r = bloc ? decompose_bloc_acis(bloc, 0, pts, nbp, ind, nbi, tailles, nbf) : ECHEC_KIT;
    if (r >= 0 && r <= 8) {
        if (bloc) api_delent(bloc);
        return 1;
    }
    libere_tracee(*pts, static_cast<size_t>(*nbp) * 3);
    libere_tracee(*ind, static_cast<size_t>(*nbi));
    libere_tracee(*tailles, static_cast<size_t>(*nbf));
    *nbp = *nbi = *nbf = 0;
    r = bloc ? decompose_bloc_acis(bloc, 1, pts, nbp, ind, nbi, tailles, nbf) : ECHEC_KIT;
    if (bloc) api_delent(bloc);
    return r < 0 ? -3 : 1;
}

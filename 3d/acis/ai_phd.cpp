// Polyhedron arrays of a solid: each face of a copy of its body meshed into triangles, the
// meshes merged into vertex, edge and face arrays in the frame of a work plane.
#include "ai_att.h"
#include "ai_fac.h"
#include "ba_cal.h"
#include "bd_elr.h"
#include "bd_geo.h"
#include "bd_his.h"
#include "bd_loc.h"
#include "bd_pla.h"
#include "zvacis.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <unordered_map>

namespace {

// Each face is meshed on its own and appended to one growing polyhedron, whose faces refer to
// edges and edges to vertices by array offset. The solid's body is copied, moved if the output
// plane calls for it, and its faces are passed one by one through decompose_face_acis_mesh and
// fusionne. Edges are shared between triangles of one face but not between neighbouring faces, so
// a common border is stored for each of them. Meshing changes the kit's global mesh manager and
// default vertex template, then restores the first and clears the second.
constexpr int ECHEC_KIT = -2, ECHEC_MEMOIRE = -1010;

// The arrays of a polyhedron as they grow: nv vertices (3 doubles), ne edges (2 ints: vertex
// positions in doubles), nf faces (3 ints: edge positions in ints).
struct Polyedre {
    int nv = 0, ne = 0, nf = 0;
    double* v = nullptr;
    int* e = nullptr;
    int* f = nullptr;

    // freeC is given sizes computed from the counts, so nv, ne and nf must match the allocated
    // blocks. The reset makes a second call do nothing.
    void libere()
    {
        if (v) freeC(v, static_cast<unsigned>(nv) * 3 * sizeof(double));
        if (e) freeC(e, static_cast<unsigned>(ne) * 2 * sizeof(int));
        if (f) freeC(f, static_cast<unsigned>(nf) * 3 * sizeof(int));
        *this = Polyedre{};
    }
};

template <class T>
bool agrandit(T*& p, int avant, int apres, int largeur)
{
    auto* q = static_cast<T*>(reallocC(p, static_cast<unsigned>(avant) * largeur * sizeof(T),
                                       static_cast<unsigned>(apres) * largeur * sizeof(T)));
    if (!q && apres > 0) return false;
    p = q;
    return true;
}

// One face mesh appended: its own vertices, its edges found once among the face's own.
bool fusionne(Polyedre& ph, int n, const double* pts, int t, const int* tris)
{
    // Each count is raised right after its array grows, so libere has the right sizes if a later
    // growth fails. Edges first get the worst case of three per triangle: triangles 0 1 2 and 0 2
    // 3 reserve 6 and keep 5.
    const int V = ph.nv, E = ph.ne, F = ph.nf;
    if (!agrandit(ph.v, V, V + n, 3)) return false;
    ph.nv = V + n;
    std::memcpy(ph.v + 3 * V, pts, static_cast<size_t>(n) * 3 * sizeof(double));
    if (!agrandit(ph.f, F, F + t, 3)) return false;
    ph.nf = F + t;
    if (!agrandit(ph.e, E, E + 3 * t, 2)) return false;
    ph.ne = E + 3 * t;
    // The face's own edges by their two ends, either way round: one lookup per triangle side.
    std::unordered_map<uint64_t, int> deja;
    deja.reserve(static_cast<size_t>(3 * t));
    int nouvelles = 0;
    for (int k = 0; k < t; ++k) {
        const int c[3] = {tris[3 * k], tris[3 * k + 1], tris[3 * k + 2]};
        for (int s = 0; s < 3; ++s) {
            const int a = 3 * (V + c[s]), b = 3 * (V + c[(s + 1) % 3]);
            // The smaller end goes in the high half, so a side met as 0 to 6 or as 6 to 0 gives
            // one key. The edge keeps the direction of the triangle that met it first.
            const uint64_t cle = (uint64_t(uint32_t(std::min(a, b))) << 32) | uint32_t(std::max(a, b));
            auto [it, neuve] = deja.emplace(cle, E + nouvelles);
            if (neuve) {
                ph.e[2 * it->second] = a;
                ph.e[2 * it->second + 1] = b;
                ++nouvelles;
            }
            // The value is an offset in ints, not an edge number: in an empty polyhedron,
            // triangles 0 1 2 and 0 2 3 are stored as 0 2 4 and 4 6 8, their common edge 2 lying
            // at offset 4.
            ph.f[3 * (F + k) + s] = 2 * it->second;
        }
    }
    if (nouvelles < 3 * t) {
        auto* q = static_cast<int*>(reallocC(ph.e, static_cast<unsigned>(E + 3 * t) * 2 * sizeof(int),
                                             static_cast<unsigned>(E + nouvelles) * 2 * sizeof(int)));
        if (q || E + nouvelles == 0) ph.e = q;
    }
    ph.ne = E + nouvelles;
    return true;
}

// The copy brought from the element's plane into the target plane's frame; 0 or -20000.
int vers_plan_cible(BODY* copie)
{
    double m[9], v[3], inv[9];
    lecture_matrice_3d(m, v);
    int err = 0;
    mat_moins1(m, inv, &err);
    if (err) return err;
    // The constructor takes rows, and each is filled with every third value of inv: the matrix is
    // transposed because the kit multiplies a position as a row vector.
    const matrix rot(vector(inv[0], inv[3], inv[6]), vector(inv[1], inv[4], inv[7]),
                     vector(inv[2], inv[5], inv[8]));
    api_apply_transf(copie, restore_transf(rot, vector(v[0], v[1], v[2]), 1.0, 1, 0, 0));
    // A null new transform works the move into the geometry itself, from which the face meshes
    // take their positions.
    api_change_body_trans(copie, nullptr, 0);
    return 0;
}

// The current mesh manager replaced by an indexed one for the life of the object.
class GestionnaireIndexe {
  public:
    GestionnaireIndexe()
    {
        api_get_mesh_manager(avant_);
        api_set_mesh_manager(&indexe_);
    }
    // The previous manager comes back before indexe_ is destroyed, on every return path of the
    // function that holds the object.
    ~GestionnaireIndexe() { api_set_mesh_manager(avant_); }
    GestionnaireIndexe(const GestionnaireIndexe&) = delete;
    GestionnaireIndexe& operator=(const GestionnaireIndexe&) = delete;

  private:
    MESH_MANAGER* avant_ = nullptr;
    INDEXED_MESH_MANAGER indexe_;
};

}  // namespace

// The outputs are written only when a mesh is found, so the caller presets them to 0 and null; a
// face without a mesh can still return 0. The arrays may be set even when the code is not 0, so
// the caller frees them whatever is returned.
int decompose_face_acis_mesh(FACE* face, double tol, int max_grille, int* nbp, int* nbt, double** pts, int** tris)
{
    GestionnaireIndexe gestionnaire;
    cadre_api cadre;
    REFINEMENT* raf = nullptr;
    if (!api_create_refinement(raf).ok() || !raf) return ECHEC_KIT;
    const int jetons[1] = {POSITION_TOKEN};
    VERTEX_TEMPLATE modele(1, jetons);
    int r = 0;
    if (!api_set_default_vertex_template(&modele).ok()) r = ECHEC_KIT;
    raf->set_grid_mode(AF_GRID_TO_EDGES);
    raf->set_triang_mode(AF_TRIANG_ALL);
    raf->set_surf_mode(AF_SURF_ALL);
    raf->set_normal_tol(0);
    raf->set_surface_tol(tol);
    raf->set_max_grid_lines(max_grille);
    if (r == 0 && !api_set_face_refinement(face, raf).ok()) r = ECHEC_KIT;
    if (r == 0 && !api_facet_face(face).ok()) r = ECHEC_KIT;
    INDEXED_MESH* mesh = nullptr;
    if (r == 0 && af_query(face, KIT_IDX_ID, KIT_IDX_ID, mesh) && mesh) {
        const int n = mesh->m_nVertex, t = mesh->m_nPolygon;
        *nbp = n;
        *nbt = t;
        *pts = n > 0 ? static_cast<double*>(mallocC(static_cast<unsigned>(n) * 3 * sizeof(double))) : nullptr;
        *tris = t > 0 ? static_cast<int*>(mallocC(static_cast<unsigned>(t) * 3 * sizeof(int))) : nullptr;
        if ((n > 0 && !*pts) || (t > 0 && !*tris)) {
            if (*pts) freeC(*pts, static_cast<unsigned>(n) * 3 * sizeof(double));
            if (*tris) freeC(*tris, static_cast<unsigned>(t) * 3 * sizeof(int));
            *pts = nullptr;
            *tris = nullptr;
            r = ECHEC_MEMOIRE;
        } else {
            for (int i = 0; i < n; ++i) {
                const position p = mesh->get_position(i);
                for (int c = 0; c < 3; ++c) (*pts)[3 * i + c] = p.coordinate(c);
            }
            for (int k = 0; k < t; ++k) {
                const indexed_polygon* pg = mesh->get_polygon(k);
                for (int c = 0; c < 3; ++c)
                    (*tris)[3 * k + c] = pg && c < pg->num_vertex() ? mesh->get_vertex_index(pg->get_vertex(c)) : 0;
            }
        }
    }
    api_delete_face_facets(face);
    // modele is local, so the kit must stop pointing to it before the return.
    api_set_default_vertex_template(nullptr);
    delete raf;
    if (cadre.fin() != 0 && r == 0) r = ECHEC_KIT;
    return r;
}

int polyedrisation_objet_acis(int elt, double tol, int plan_sortie, int* nv, double** sommets, int* ne, int** aretes,
                              int* nf, int** faces)
{
    ACISBODY a;
    init_acisbody(&a);
    if (!tes_aci_elt(elt) || !l_struct_aci_elt(&a, elt) || !a.pnt) return -1;
    BODY* copie = nullptr;
    if (!api_copy_body(static_cast<BODY*>(a.pnt), copie).ok() || !copie) return 1;
    int err = 0;
    const bool change = validite_projection(plan_sortie, l_plan(elt), &err) != 0;
    int r = err;
    Polyedre ph;
    {
        cadre_api cadre;
        if (r == 0 && change) r = vers_plan_cible(copie);
        ENTITY_LIST liste;
        if (r == 0) api_get_faces(copie, liste);
        for (int i = 0; i < liste.count() && r == 0; ++i) {
            int n = 0, t = 0;
            double* pts = nullptr;
            int* tris = nullptr;
            r = decompose_face_acis_mesh(static_cast<FACE*>(liste[i]), tol, 0, &n, &t, &pts, &tris);
            if (r == 0 && n > 0 && t > 0 && !fusionne(ph, n, pts, t, tris)) r = ECHEC_MEMOIRE;
            if (pts) freeC(pts, static_cast<unsigned>(n) * 3 * sizeof(double));
            if (tris) freeC(tris, static_cast<unsigned>(t) * 3 * sizeof(int));
        }
        cadre.fin();
    }
    api_delent(copie);
    // Running out of memory empties the result. After other errors the arrays of the faces merged
    // so far are handed out with the code, and the caller owns them.
    if (r == ECHEC_MEMOIRE) ph.libere();
    *nv = ph.nv;
    *sommets = ph.v;
    *ne = ph.ne;
    *aretes = ph.e;
    *nf = ph.nf;
    *faces = ph.f;
    return r;
}

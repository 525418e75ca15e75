// Solids and surface bodies faceted into rendering meshes with normals, and the view, camera and
// clipping of the solid kit's rendering interface.
#include "lw_rnd.h"

#include "ai_att.h"
#include "ai_dra.h"
#include "ai_sel.h"
#include "ba_sta.h"
#include "bd_elr.h"
#include "bd_geo.h"
#include "bd_grp.h"
#include "bd_loc.h"
#include "bd_pla.h"
#include "kit.h"

#include <algorithm>
#include <cmath>

namespace {

// Vertex template of the faceting: positions and normals.
const int ptoken[2] = {POSITION_TOKEN, NORMAL_TOKEN};

// The scratch arrays of one faceting: positions and normals grown to the largest mesh, the
// counts and indices of one face.
struct Tableaux {
    double* positions = nullptr;
    double* normales = nullptr;
    unsigned taille_p = 0, taille_n = 0; // bytes of each
    ~Tableaux()
    {
        freeC(positions, taille_p);
        freeC(normales, taille_n);
    }
    static bool grandit(double*& t, unsigned& taille, unsigned voulu)
    {
        if (voulu <= taille)
            return true;
        double* p = static_cast<double*>(t ? reallocC(t, taille, voulu) : mallocC(voulu));
        if (!p)
            return false;
        t = p;
        taille = voulu;
        return true;
    }
    bool grandit(unsigned sommets)
    {
        return grandit(positions, taille_p, 24u * sommets) && grandit(normales, taille_n, 24u * sommets);
    }
};

// The chain of one call: its primitives, appended to the handle at ob.
struct Chaine {
    LiReference* ob;
    LiReference avant;
    bool premier = true;
    void ajoute(LiPrimitive p)
    {
        const LiReference r = LiPrimitiveReferenceCreate(p);
        *ob = premier ? r : LiPrimitiveReferenceAppend(*ob, r);
        premier = false;
    }
    // Drops every primitive of the call; the handle holds what it held before.
    void abandonne()
    {
        if (premier)
            return;
        LiPrimitiveReferenceDestroy(*ob, 1);
        *ob = avant;
        premier = true;
    }
};

} // namespace

double lwk_tolerance_facettes(double d)
{
    double boite[6], taille = 0;
    if (lwk_get_box_gen(boite, &taille) != 0)
        return std::max(std::min(taille, d / 50), d / 600);
    const double q = istate[281] / 100.0;
    return d / 400 * (2 - 1.9 * q);
}

namespace {

// One face's indexed mesh as a mesh primitive: 0 when made or when the face has none.
int maille_face(FACE* face, Tableaux& t, Chaine& chaine, bool double_face)
{
    INDEXED_MESH* m = nullptr;
    if (!af_query(face, KIT_IDX_ID, KIT_IDX_ID, m) || !m || m->m_nPolygon <= 0)
        return 0;
    if (!t.grandit(unsigned(m->m_nVertex)))
        return 10;
    for (int i = 0; i < m->m_nVertex; i++) {
        const position p = m->get_position(i);
        const unit_vector n = m->get_normal(i);
        for (int c = 0; c < 3; c++)
            t.positions[3 * i + c] = p.coordinate(c), t.normales[3 * i + c] = n.component(c);
    }
    unsigned total = 0;
    for (int i = 0; i < m->m_nPolygon; i++)
        total += unsigned(m->get_polygon(i)->num_vertex());
    const unsigned octets_comptes = 4u * unsigned(m->m_nPolygon), octets_indices = 4u * std::max(1u, total);
    auto* comptes = static_cast<uint32_t*>(mallocC(octets_comptes));
    auto* indices = static_cast<uint32_t*>(mallocC(octets_indices));
    if (!comptes || !indices) {
        if (comptes)
            freeC(comptes, octets_comptes);
        if (indices)
            freeC(indices, octets_indices);
        return 10;
    }
    unsigned k = 0;
    for (int i = 0; i < m->m_nPolygon; i++) {
        const indexed_polygon* p = m->get_polygon(i);
        comptes[i] = uint32_t(p->num_vertex());
        for (int j = 0; j < p->num_vertex(); j++)
            indices[k++] = uint32_t(m->get_vertex_index(p->get_vertex(j)));
    }
    const int32_t jetons[2] = {LI_TOKEN_POSITION, LI_TOKEN_NORMAL};
    _data donnees[2] = {};
    donnees[0].type = donnees[1].type = LI_DATA_TRIPLES;
    donnees[0].value.p = t.positions;
    donnees[1].value.p = t.normales;
    const LiPrimitive prim = LiPrimitiveCreateMesh(m->m_nPolygon, nullptr, comptes, indices, 2, jetons, donnees);
    freeC(comptes, octets_comptes);
    freeC(indices, octets_indices);
    if (!prim)
        return 10;
    // The kit's sidedness: 2 seen from both sides, 1 from the front only.
    LiPrimitiveSetSidedness(prim, double_face || face->sides() == 1 ? 2 : 1);
    chaine.ajoute(prim);
    return 0;
}

// A copy of ours deleted; false when the kit refused, the deletion tried once more so that the
// copy does not stay.
bool supprime(BODY* copie)
{
    if (api_delent(copie).ok())
        return true;
    api_delent(copie);
    return false;
}

} // namespace

int facet_objet_acis(BODY* bo, void* ob, int8_t vue_dependante, int8_t coupe, double*)
{
    if (!bo || !ob)
        return 10;
    BODY* copie = nullptr;
    if (!api_copy_body(bo, copie).ok() || !copie)
        return 10;
    if (!api_change_body_trans(copie, nullptr, 0).ok()) {
        supprime(copie);
        return 10;
    }
    MESH_MANAGER* ancien = nullptr;
    api_get_mesh_manager(ancien);
    Chaine chaine{static_cast<LiReference*>(ob), *static_cast<LiReference*>(ob)};
    Tableaux t;
    int resultat = 0;
    INDEXED_MESH_MANAGER* gestionnaire = new INDEXED_MESH_MANAGER();
    REFINEMENT *r1 = nullptr, *r2 = nullptr;
    VERTEX_TEMPLATE* modele = nullptr;
    {
        cadre_api cadre;
        api_set_mesh_manager(gestionnaire);
        if (!api_create_refinement(r1).ok() || !api_create_refinement(r2).ok())
            resultat = 10;
        if (resultat == 0) {
            modele = new VERTEX_TEMPLATE(2, ptoken);
            api_set_default_vertex_template(modele);
            const box b = get_body_box(copie);
            const double d = (b.high() - b.low()).len();
            const double tol = lwk_tolerance_facettes(d);
            for (REFINEMENT* r : {r1, r2}) {
                r->set_grid_mode(AF_GRID_TO_EDGES);
                r->set_triang_mode(AF_TRIANG_NONE);
                r->set_surf_mode(AF_SURF_ALL);
                r->set_normal_tol(0.0);
                r->set_surface_tol(tol);
            }
            r2->set_max_grid_lines(7);
            ENTITY_LIST faces;
            if (!api_get_faces(copie, faces).ok())
                resultat = 10;
            for (int i = 0; resultat == 0 && i < faces.count(); i++) {
                FACE* f = static_cast<FACE*>(faces[i]);
                if (SURFACE* g = f->geometry())
                    api_set_face_refinement(f, g->equation().type() == 10 ? r2 : r1);
            }
            if (resultat == 0 && !api_facet_body(copie).ok())
                resultat = 10;
            const bool double_face = ai_est_une_coupe(copie) || (vue_dependante && coupe == 1);
            for (int i = 0; resultat == 0 && cadre.erreur() == 0 && i < faces.count(); i++) {
                FACE* f = static_cast<FACE*>(faces[i]);
                if (f->geometry())
                    resultat = maille_face(f, t, chaine, double_face);
            }
        }
        // An error of the kit inside the block is a failure: nothing made stays.
        if (cadre.fin() != 0 && resultat == 0)
            resultat = 10;
    }
    api_set_mesh_manager(ancien);
    if (!supprime(copie) && resultat == 0)
        resultat = 10;
    delete modele;
    delete r1;
    delete r2;
    delete gestionnaire;
    if (resultat != 0)
        chaine.abandonne();
    return resultat;
}

int facettise_objet_acis(int pos_bdd, int nch, void* ob, int nplan, int8_t vue_dependante, int8_t coupe,
                         double* dir_vue)
{
    if (!ob)
        return 10;
    ACISBODY a{};
    const int lu = nch == -1 ? l_struct_aci_elt(&a, pos_bdd) : l_struct_aci_elt_grp(&a, nch, pos_bdd);
    if (!lu || !a.pnt)
        return -1;
    const int plan = nch == -1 ? l_plan(pos_bdd) : l_plan_grp(nch, pos_bdd);
    int erreur = 0;
    const int differe = validite_projection(nplan, plan, &erreur);
    BODY* corps = static_cast<BODY*>(a.pnt);
    if (differe == 0)
        return facet_objet_acis(corps, ob, vue_dependante, coupe, dir_vue);
    // The element's body stays as it is: a copy is brought into the target plane.
    BODY* copie = nullptr;
    {
        cadre_api cadre;
        if (!api_copy_body(corps, copie).ok() || !copie || a6_proj_3d(copie) != 0) {
            cadre.fin();
            if (copie)
                supprime(copie);
            return 10;
        }
        if (cadre.fin() != 0) {
            supprime(copie);
            return 10;
        }
    }
    const LiReference avant = *static_cast<LiReference*>(ob);
    const int r = facet_objet_acis(copie, ob, vue_dependante, coupe, dir_vue);
    if (!supprime(copie) && r == 0) {
        LiPrimitiveReferenceDestroy(*static_cast<LiReference*>(ob), 1);
        *static_cast<LiReference*>(ob) = avant;
        return 10;
    }
    return r;
}

int facettise_surface_zor(int pos_bdd, void* objet, int)
{
    BODY* corps = nullptr;
    const int r = transforme_surface_body_acis(pos_bdd, &corps);
    if (r != 0 || !corps)
        return r != 0 ? r : 1;
    const int f = facet_objet_acis(corps, objet, 0, 0, nullptr);
    api_delent(corps);
    return f;
}

int lwk_set_clipping_acis(double pres, double loin)
{
    api_rh_set_clipping(pres, loin);
    return 0;
}

namespace {

int resolution_acis(unsigned lar, unsigned hau)
{
    const int l = bstate[94] ? istate[104] : int(lar), h = bstate[94] ? istate[105] : int(hau);
    return api_rh_set_resolution(l, h, 1.0, 1.0).ok() ? 0 : 11;
}

} // namespace

int lwk_vue_render_acis(unsigned lar, unsigned hau, double* pe, double* pt, double* v, double fov)
{
    if (!api_rh_set_view(position(pe[0], pe[1], pe[2]), position(pt[0], pt[1], pt[2]), vector(v[0], v[1], v[2]), 0, fov)
             .ok())
        return 11;
    return resolution_acis(lar, hau);
}

int lwk_camera_acis(unsigned lar, unsigned hau, double* pe, double* pt, double taille, double focale)
{
    const vector haut(0, 0, 1);
    const bool perspective = bstate[79] != 0;
    if (!api_rh_set_view(position(pe[0], pe[1], pe[2]), position(pt[0], pt[1], pt[2]), haut, perspective ? 1 : 0,
                         perspective ? focale : taille)
             .ok())
        return 11;
    return resolution_acis(lar, hau);
}

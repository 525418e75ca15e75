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
#include "lw_tab.h"

#include "ai_fac.h"
#include "ai_pro.h"
#include "ba_cal.h"
#include "ba_ini.h"
#include "ba_mat.h"
#include "ba_mem.h"
#include "bd_cou.h"
#include "tk_pg3.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>
#include <vector>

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

// ---- Section of a solid by the section plane.

namespace {

// The elements of database 2 after mark taken out again.
void retire_releve(int marque)
{
    if (passerelle_bdd(2) == 2)
        for (int n = dernier_elt(); n > marque; n--)
            if (valid_elt(n))
                sup_bdd_elt(n);
    passerelle_bdd(0);
}

int dernier_releve()
{
    const int d = passerelle_bdd(2) == 2 ? dernier_elt() : 0;
    passerelle_bdd(0);
    return d;
}

void copie_point(const position& p, double* d)
{
    d[0] = p.x(), d[1] = p.y(), d[2] = p.z();
}

// One edge of the slice handed to the section drawing by the kind of its curve; false when the
// kit failed on it. tol_fit: the fit tolerance asked, then achieved, by every fit of the call.
bool remet_arete(EDGE* e, int fen, int nplan, int ind_bdd, double& tol_fit)
{
    const CURVE* g = e->geometry();
    if (!g)
        return false;
    const curve& c = g->equation();
    // The edge's range in its curve's parameters (the kit's ranges always run along the curve).
    const double t0 = e->start_param(), t1 = e->end_param();
    const int type = c.type();
    if (type == 1) {
        double seg[6];
        copie_point(e->start_pos(), seg);
        copie_point(e->end_pos(), seg + 3);
        traite_segment_coupe(nplan, seg, ind_bdd);
        return true;
    }
    if (type == 2 && std::fabs(c.radius_ratio() - 1) < tolC) {
        double arc[9], centre[3];
        copie_point(c.centre(), centre);
        if (std::fabs(t1 - t0 - 2 * piC) < tolC) {
            // A third and two thirds of the way round from the start, whatever the start.
            copie_point(c.eval_position(t0 + 2 * (t1 - t0) / 3), arc);
            copie_point(c.eval_position(t0), arc + 3);
            copie_point(c.eval_position(t0 + (t1 - t0) / 3), arc + 6);
            traite_arc_coupe(fen, nplan, 'B', arc, centre, ind_bdd);
        } else {
            copie_point(c.eval_position(t1), arc);
            copie_point(c.eval_position(t0), arc + 3);
            copie_point(c.eval_position((t0 + t1) / 2), arc + 6);
            traite_arc_coupe(fen, nplan, '?', arc, centre, ind_bdd);
        }
        return true;
    }
    if (type == 2 || type == 11) {
        double atteinte = 0;
        bs3_curve b = type == 2 ? bs3_curve_make_ell(c, t0, t1, tol_fit, atteinte)
                                : bs3_curve_make_cur(c, t0, t1, tol_fit, atteinte);
        if (!b)
            return false;
        tol_fit = atteinte;
        COURBE cou{};
        const bool ok = transforme_bs3_courbe(b, &cou) == 0;
        bs3_curve_delete(b);
        if (!ok)
            return false;
        traite_courbe_coupe(fen, nplan, &cou, ind_bdd);
        libere_courbe(cou);
        return true;
    }
    constexpr int MAXI = 500;
    std::vector<position> p(MAXI);
    int n = 0;
    if (!api_facet_curve(c, t0, t1, 0.1, MAXI, n, p.data(), nullptr).ok())
        return false;
    for (int k = 0; k + 1 < n; k++) {
        double seg[6];
        copie_point(p[size_t(k)], seg);
        copie_point(p[size_t(k + 1)], seg + 3);
        traite_segment_coupe(nplan, seg, ind_bdd);
    }
    return true;
}

// Polygon of a loop of face f; empty when it has fewer than 2 points.
std::vector<double> anneau(FACE* f, LOOP* l)
{
    PG3 pg = PG3pg0;
    acis_loop_pg3d(f, l, rstate[285], &pg);
    std::vector<double> r;
    if (pg.n >= 2)
        for (int k = 0; k < pg.n; k++)
            r.insert(r.end(), {pg.p[k].x, pg.p[k].y, pg.p[k].z});
    PG3pgfree(&pg);
    return r;
}

// Hatches the faces covering the wires of the slice: 0 nothing to hatch, 1 no memory, else
// the last hatching's result.
int lwk_cree_hachure_acis(int nplan, int ind_bdd, BODY** body)
{
    char nom[256] = {};
    if (!indique_hachure_materiau(l_ngda(ind_bdd), nom) || !nom[0])
        return 0;
    const lw_composite* c = nullptr;
    for (int i = 0; i < nb_comp && !c; i++)
        if (std::strncmp(tab_comp[i].nom, nom, sizeof tab_comp[i].nom) == 0)
            c = &tab_comp[i];
    if (!c)
        return 0;
    ENTITY_LIST faces;
    if (!api_cover_wires(*body, nullptr, faces).ok())
        return 0;
    const double coef = coef_bdd_uni_gen[indpiece_bdd];
    int r = 0;
    try {
        for (int i = 0; i < faces.count(); i++) {
            FACE* f = static_cast<FACE*>(faces[i]);
            ENTITY_LIST boucles;
            api_get_loops(f, boucles);
            LOOP* externe = nullptr;
            for (int k = 0; k < boucles.count() && !externe; k++) {
                logical ext = 0;
                if (api_loop_external(static_cast<LOOP*>(boucles[k]), &ext).ok() && ext)
                    externe = static_cast<LOOP*>(boucles[k]);
            }
            std::vector<double> pts = externe ? anneau(f, externe) : std::vector<double>{};
            // The outline runs round the external ring, then each hole, and comes back from the
            // last hole through the start of every earlier ring.
            std::vector<double> ponts;
            size_t precedent = 0;
            for (int k = 0; k < boucles.count(); k++) {
                if (boucles[k] == externe)
                    continue;
                const std::vector<double> trou = anneau(f, static_cast<LOOP*>(boucles[k]));
                if (trou.empty())
                    continue;
                const size_t debut = pts.size();
                pts.insert(pts.end(), trou.begin(), trou.end());
                ponts.insert(ponts.end(), pts.begin() + long(precedent), pts.begin() + long(precedent) + 3);
                precedent = debut;
            }
            if (pts.empty())
                continue;
            for (size_t k = ponts.size(); k >= 3; k -= 3)
                pts.insert(pts.end(), ponts.begin() + long(k - 3), ponts.begin() + long(k));
            double pt0[3] = {c->pt_off[0] * coef, c->pt_off[1] * coef, c->pt_off[2] * coef};
            char fon[sizeof c->fon];
            std::memcpy(fon, c->fon, sizeof fon);
            fon[sizeof fon - 1] = 0;
            r = traite_hachure_bloc(nplan, c->col, c->tra, l_couche(ind_bdd), c->typ, pt0, c->pas * coef, c->ang,
                                    c->tai * coef, char(c->car & 0xff), fon, int(pts.size() / 3), pts.data());
        }
    } catch (const std::bad_alloc&) {
        return 1;
    }
    return r;
}

} // namespace

int lwk_coupe_objet_acis(int ind_bdd, int fen, double* origine, double* normale, int nplan)
{
    ACISBODY a{};
    if (!l_struct_aci_elt(&a, ind_bdd) || !a.pnt)
        return 1;
    const int marque = dernier_releve();
    int erreur = 0;
    BODY* copie = nullptr;
    BODY* tranche = nullptr;
    int r = 0;
    {
        cadre_api cadre;
        // The element's body stays where it is: a copy is brought into the target plane.
        if (!api_copy_body(static_cast<BODY*>(a.pnt), copie).ok() || !copie)
            r = 1;
        if (r == 0 && validite_projection(nplan, l_plan(ind_bdd), &erreur) && a6_proj_3d(copie) != 0)
            r = 1;
        if (r == 0 && (!api_planar_slice(copie, position(origine[0], origine[1], origine[2]),
                                         unit_vector(normale[0], normale[1], normale[2]), tranche)
                            .ok() ||
                       !tranche))
            r = 1;
        ENTITY_LIST aretes;
        if (r == 0 && (!api_change_body_trans(tranche, nullptr, 0).ok() || !api_get_edges(tranche, aretes).ok()))
            r = 1;
        double tol_fit = 0;
        for (int i = 0; r == 0 && i < aretes.count(); i++) {
            EDGE* e = static_cast<EDGE*>(aretes[i]);
            if (e->has_curve() && (!remet_arete(e, fen, nplan, ind_bdd, tol_fit) || cadre.erreur() != 0))
                r = 1;
        }
        if (cadre.fin() != 0)
            r = 1;
    }
    if (copie)
        api_delent(copie);
    if (r == 0)
        lwk_cree_hachure_acis(nplan, ind_bdd, &tranche);
    if (tranche)
        api_delent(tranche);
    // A failed section leaves nothing of it in the recorded drawing.
    if (r != 0)
        retire_releve(marque);
    return r;
}

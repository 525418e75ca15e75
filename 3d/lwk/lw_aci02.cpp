// Solids and surface bodies faceted into rendering meshes with normals, and the view, camera and
// clipping of the solid kit's rendering interface; solids handed over as one mesh a body,
// trimmed quadrics and trimmed B-spline patches, and the callbacks through which the renderer
// may evaluate a solid face itself.
#include "lw_rnd.h"
#include "lw_aci.h"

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

// The faces of one body gathered into a mesh: each face keeps its own vertices and normals, one
// polygon a facet, so that the kit cuts and shades every triangle as it would the face alone.
struct Maille {
    std::vector<double> positions, normales;
    std::vector<uint32_t> comptes, indices;
    int cotes = 0; // the kit's sidedness of the faces gathered
    bool vide() const { return comptes.empty(); }
    void vide_tout()
    {
        positions.clear();
        normales.clear();
        comptes.clear();
        indices.clear();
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
    const double q = istate[IS_QUALITE_FACETTES] / 100.0;
    return d / 400 * (2 - 1.9 * q);
}

namespace {

// The gathered faces as one mesh primitive appended to the chain: 0 when made or when none.
int envoie(Maille& m, Chaine& chaine)
{
    if (m.vide())
        return 0;
    const int32_t jetons[2] = {LI_TOKEN_POSITION, LI_TOKEN_NORMAL};
    _data donnees[2] = {};
    donnees[0].type = donnees[1].type = LI_DATA_TRIPLES;
    donnees[0].value.p = m.positions.data();
    donnees[1].value.p = m.normales.data();
    const LiPrimitive prim = LiPrimitiveCreateMesh(int32_t(m.comptes.size()), nullptr, m.comptes.data(),
                                                   m.indices.data(), 2, jetons, donnees);
    m.vide_tout();
    if (!prim)
        return 10;
    LiPrimitiveSetSidedness(prim, m.cotes);
    chaine.ajoute(prim);
    return 0;
}

// One face's indexed mesh added to the body's mesh; a face of another sidedness than those
// gathered before it sends them first, so that the triangles keep the faces' order. 0 when
// added or when the face has none.
int maille_face(FACE* face, Maille& m, Chaine& chaine, bool double_face)
{
    INDEXED_MESH* im = nullptr;
    if (!af_query(face, KIT_IDX_ID, KIT_IDX_ID, im) || !im || im->m_nPolygon <= 0)
        return 0;
    // The kit's sidedness: 2 seen from both sides, 1 from the front only.
    const int cotes = double_face || face->sides() == 1 ? 2 : 1;
    if (cotes != m.cotes) {
        if (envoie(m, chaine) != 0)
            return 10;
        m.cotes = cotes;
    }
    const size_t base = m.positions.size() / 3;
    if (base + size_t(im->m_nVertex) > (size_t(1) << 26))
        return 10;
    try {
        for (int i = 0; i < im->m_nVertex; i++) {
            const position p = im->get_position(i);
            const unit_vector n = im->get_normal(i);
            for (int c = 0; c < 3; c++)
                m.positions.push_back(p.coordinate(c)), m.normales.push_back(n.component(c));
        }
        for (int i = 0; i < im->m_nPolygon; i++) {
            const indexed_polygon* p = im->get_polygon(i);
            m.comptes.push_back(uint32_t(p->num_vertex()));
            for (int j = 0; j < p->num_vertex(); j++)
                m.indices.push_back(uint32_t(base + size_t(im->get_vertex_index(p->get_vertex(j)))));
        }
    } catch (const std::bad_alloc&) {
        return 10;
    }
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
    Maille m;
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
                    resultat = maille_face(f, m, chaine, double_face);
            }
            if (resultat == 0 && cadre.erreur() == 0)
                resultat = envoie(m, chaine);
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
    const int l = bstate[BS_TAILLE_IMAGE_ETAT] ? istate[IS_LARGEUR_IMAGE] : int(lar), h = bstate[BS_TAILLE_IMAGE_ETAT] ? istate[IS_HAUTEUR_IMAGE] : int(hau);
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
    const bool perspective = bstate[BS_CAMERA_FOCALE] != 0;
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
    acis_loop_pg3d(f, l, rstate[RS_CACHE_AFFICHAGE_REGLAGE], &pg);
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

// --- Solid faces as exact primitives and trimmed patches ------------------------------------

bool lwk_noeuds_patch(const double* knots, int count, int wanted, double* out)
{
    if (!knots || count <= 0 || wanted <= 0)
        return false;
    if (count >= wanted) {
        std::memcpy(out, knots, size_t(wanted) * sizeof(double));
        return true;
    }
    // Without its repeated end knots: one more of each end, then the last one to the length.
    const int manque = wanted - count, debut = manque >= 2 ? 1 : 0;
    for (int i = 0; i < debut; i++)
        out[i] = knots[0];
    std::memcpy(out + debut, knots, size_t(count) * sizeof(double));
    for (int i = debut + count; i < wanted; i++)
        out[i] = knots[count - 1];
    return true;
}

int limitation_lpg_lwktrimcv(void* lpg, unsigned& nloops, unsigned*& counts, double*& points, int& total)
{
    const LPG3* l = static_cast<const LPG3*>(lpg);
    nloops = l ? unsigned(std::max(0, l->n)) : 0;
    total = 0;
    for (unsigned i = 0; i < nloops; i++)
        total += std::max(0, l->l[i].n);
    if (total == 0)
        return 0;
    const unsigned octets_comptes = 4u * nloops, octets_points = 16u * unsigned(total);
    auto* c = static_cast<unsigned*>(mallocC(octets_comptes));
    auto* p = c ? static_cast<double*>(mallocC(octets_points)) : nullptr;
    if (!c || !p) {
        freeC(c, octets_comptes);
        return 1;
    }
    unsigned k = 0;
    for (unsigned i = 0; i < nloops; i++) {
        c[i] = unsigned(std::max(0, l->l[i].n));
        for (int j = 0; j < l->l[i].n; j++) {
            p[k++] = l->l[i].p[j].x;
            p[k++] = l->l[i].p[j].y;
        }
    }
    counts = c;
    points = p;
    return 0;
}

int acisface_limitee(FACE* face)
{
    cadre_api cadre;
    ENTITY_LIST boucles;
    api_get_loops(face, boucles);
    const int n = boucles.count();
    return cadre.fin() == 0 && n > 0 ? 1 : 0;
}

int trans_acisentity_plan1_plan2(int plan1, int plan2, void* body)
{
    BODY* b = static_cast<BODY*>(body);
    int erreur = 0;
    if (validite_projection(plan1, plan2, &erreur) != 0) {
        cadre_api cadre;
        double mat[9], vec[3], inv[9];
        lecture_matrice_3d(mat, vec);
        mat_moins1(mat, inv, &erreur);
        // Rows of the kit's matrix: the columns of the inverse (the kit maps row vectors).
        const matrix m(vector(inv[0], inv[3], inv[6]), vector(inv[1], inv[4], inv[7]),
                       vector(inv[2], inv[5], inv[8]));
        api_apply_transf(b, restore_transf(m, vector(vec[0], vec[1], vec[2]), 1.0, 1, 0, 0));
        cadre.fin();
    }
    api_change_body_trans(b, nullptr, 0);
    return 0;
}

namespace {

// The trimming arrays of one call, freed with it.
struct Limitation {
    unsigned nloops = 0, *comptes = nullptr;
    double* points = nullptr;
    int total = 0;
    ~Limitation()
    {
        if (total > 0) {
            freeC(comptes, 4u * nloops);
            freeC(points, 16u * unsigned(total));
        }
    }
    // The polygons flattened; false when an allocation failed.
    bool remplit(LPG3* lpg)
    {
        if (limitation_lpg_lwktrimcv(lpg, nloops, comptes, points, total) != 0) {
            total = 0;
            return false;
        }
        return true;
    }
    LiStatus applique(LiPrimitive p) const
    {
        return LiPrimitiveLinearTrimming(p, int32_t(nloops), reinterpret_cast<const int32_t*>(comptes), points);
    }
};

// The patch arrays of one face, freed with it.
struct Patch {
    double *poles = nullptr, *nu = nullptr, *nv = nullptr;
    unsigned tp = 0, tu = 0, tv = 0;
    ~Patch()
    {
        freeC(poles, tp);
        freeC(nu, tu);
        freeC(nv, tv);
    }
};

} // namespace

int acisbs3face_lwk_prim_lin_trim(FACE* face, LiPrimitive& prim)
{
    if (!face)
        return 1;
    LiPrimitive patch = 0;
    cadre_api cadre;
    SURFACE* g = face->geometry();
    bs3_surface lent = g ? spline(g->equation()).sur() : nullptr;
    if (!lent) {
        cadre.fin();
        return 1;
    }
    // A periodic surface is taken over one period, its knots clamped, on a copy of ours.
    struct Ouverte {
        bs3_surface s = nullptr;
        ~Ouverte() { bs3_surface_delete(s); }
    } ouverte;
    bs3_surface bs = lent;
    if (bs3_surface_periodic_u(lent) || bs3_surface_periodic_v(lent)) {
        ouverte.s = bs3_surface_copy(lent);
        if (!ouverte.s) {
            cadre.fin();
            return 1;
        }
        bs3_surface_open(ouverte.s);
        bs = ouverte.s;
    }
    const par_box boite = bs3_surface_range(bs);
    const double umin = boite.u_range().start_pt(), umax = boite.u_range().end_pt();
    const double vmin = boite.v_range().start_pt(), vmax = boite.v_range().end_pt();
    const int rationnel = bs3_surface_rational_u(bs) || bs3_surface_rational_v(bs) ? 1 : 0;
    const int ncu = bs3_surface_ncu(bs), ncv = bs3_surface_ncv(bs);
    const int ordre_u = bs3_surface_degree_u(bs) + 1, ordre_v = bs3_surface_degree_v(bs) + 1;
    int dim, forme_u, forme_v, pole_u, pole_v, nu, nv, du, dv, nku, nkv;
    logical ru, rv;
    position* pts = nullptr;
    double *poids = nullptr, *ku = nullptr, *kv = nullptr;
    bs3_surface_to_array(bs, dim, ru, rv, forme_u, forme_v, pole_u, pole_v, nu, nv, pts, poids, du, nku, ku, dv, nkv,
                         kv);
    if (cadre.erreur() != 0 || ncu <= 0 || ncv <= 0 || !pts || nu != ncu || nv != ncv) {
        cadre.fin();
        return 1;
    }
    const unsigned largeur = rationnel ? 4 : 3;
    Patch t;
    t.tp = 8u * largeur * unsigned(ncu) * unsigned(ncv);
    t.tu = 8u * unsigned(ncu + ordre_u);
    t.tv = 8u * unsigned(ncv + ordre_v);
    t.poles = static_cast<double*>(mallocC(t.tp));
    t.nu = static_cast<double*>(mallocC(t.tu));
    t.nv = static_cast<double*>(mallocC(t.tv));
    if (!t.poles || !t.nu || !t.nv) {
        cadre.fin();
        return 1;
    }
    unsigned k = 0;
    for (int iv = 0; iv < ncv; iv++)
        for (int iu = 0; iu < ncu; iu++) {
            const int q = iu * ncv + iv;
            const double w = rationnel && poids ? poids[q] : 1;
            for (int c = 0; c < 3; c++)
                t.poles[k++] = pts[q].coordinate(c) * (rationnel ? w : 1);
            if (rationnel)
                t.poles[k++] = w;
        }
    if (!lwk_noeuds_patch(ku, nku, ncu + ordre_u, t.nu) || !lwk_noeuds_patch(kv, nkv, ncv + ordre_v, t.nv)) {
        cadre.fin();
        return 1;
    }
    patch = LiPrimitiveCreateBSplinePatch(rationnel, ncu, ordre_u, t.nu, umin, umax, ncv, ordre_v, t.nv, vmin, vmax,
                                          t.poles);
    if (!patch) {
        cadre.fin();
        return 1;
    }
    ENTITY_LIST boucles;
    api_get_loops(face, boucles);
    LPG3 lpg = PG3lpg0;
    // Loops the converter could not make would leave the patch's holes unmade.
    bool bon = transforme_acis_loops_lpgcl(face, boucles, 0.1, &lpg) == 0;
    if (bon && lpg.n > 0) {
        // Only loops that hold points trim; a failed allocation or a refused trimming is a
        // failure, never the whole surface shown.
        Limitation lim;
        bon = lim.remplit(&lpg) && (lim.total == 0 || lim.applique(patch) == LI_STATUS_OK);
    }
    PG3lpgfree(&lpg);
    LiPrimitiveSetSidedness(patch, 1);
    if (cadre.fin() != 0 || !bon) {
        LiPrimitiveDestroy(patch);
        return 1;
    }
    prim = patch;
    return 0;
}

int lwk_recup_spline_acis(void* face, void* prim)
{
    if (!prim)
        return 1;
    return acisbs3face_lwk_prim_lin_trim(static_cast<FACE*>(face), *static_cast<LiPrimitive*>(prim));
}

int lwk_recup_plan_acis(FACE* fa, LiPrimitive* pr, double toldec)
{
    ENTITY_LIST boucles;
    LPG3 lpg = PG3lpg0;
    {
        cadre_api cadre;
        api_get_loops(fa, boucles);
        if (cadre.fin() != 0)
            return 1;
    }
    const int r = acis_loops_lpg3d(fa, boucles, toldec, &lpg);
    if (r != 0 || lpg.n == 0) {
        PG3lpgfree(&lpg);
        return r != 0 ? r : 1;
    }
    unsigned total = 0;
    for (int i = 0; i < lpg.n; i++)
        total += unsigned(std::max(0, lpg.l[i].n - 1));
    if (total < 3) {
        PG3lpgfree(&lpg);
        return 1;
    }
    const unsigned ts = 24u * total, tc = 4u * unsigned(lpg.n), ti = 4u * total;
    auto* sommets = static_cast<double*>(mallocC(ts));
    auto* comptes = static_cast<uint32_t*>(mallocC(tc));
    auto* indices = static_cast<uint32_t*>(mallocC(ti));
    int resultat = 1;
    if (sommets && comptes && indices) {
        unsigned k = 0;
        for (int i = 0; i < lpg.n; i++) {
            const int n = std::max(0, lpg.l[i].n - 1);
            comptes[i] = uint32_t(n);
            for (int j = 0; j < n; j++, k++) {
                sommets[3 * k] = lpg.l[i].p[j].x, sommets[3 * k + 1] = lpg.l[i].p[j].y;
                sommets[3 * k + 2] = lpg.l[i].p[j].z;
                indices[k] = k;
            }
        }
        const uint32_t boucles_face = uint32_t(lpg.n);
        const int32_t jeton = LI_TOKEN_POSITION;
        _data d{};
        d.type = LI_DATA_TRIPLES;
        d.value.p = sommets;
        const LiPrimitive p = LiPrimitiveCreateMesh(1, &boucles_face, comptes, indices, 1, &jeton, &d);
        if (p) {
            LiPrimitiveSetSidedness(p, 1);
            *pr = p;
            resultat = 0;
        }
    }
    freeC(sommets, ts);
    freeC(comptes, tc);
    freeC(indices, ti);
    PG3lpgfree(&lpg);
    return resultat;
}

namespace {

// Scales the second coordinate of every trimming point onto the primitive's v range.
void sur_plage_v(LiPrimitive p, Limitation& lim)
{
    _data d{};
    if (LiPrimitiveGetProperty(p, LI_PROPERTY_BOUNDS, &d) != LI_STATUS_OK || !d.value.p)
        return;
    const double* b = static_cast<const double*>(d.value.p);
    const double debut = b[2], plage = b[3] - b[2];
    for (int k = 0; k < lim.total; k++)
        lim.points[2 * k + 1] = lim.points[2 * k + 1] * plage + debut;
}

position plus(const position& p, double k, const vector& v) { return p + k * v; }

// The sidedness of a quadric primitive of the face: 1 when the face looks out of its axis (or
// centre, or tube) as the kit's quadrics do, 2 when it looks in, as a hole's wall does. The
// face's side is the same at every parameter of its surface.
int cotes(FACE* f, const surface& s, const par_pos& uv)
{
    position p;
    unit_vector n;
    s.eval_position_normal(uv, p, n);
    const vector dehors = f->sense() == REVERSED ? -n : vector(n);
    const position c = s.centre();
    vector d = p - c;
    if (s.type() == 2 || s.type() == 4) {
        // From the axis, or from the tube's middle circle.
        const vector a = s.normal(), r = d - dot(d, a) * a;
        d = s.type() == 2 ? r : d - s.major_radius() * normalise(r);
    }
    return dot(dehors, d) >= 0 ? 1 : 2;
}

// Whether the torus's first (tube) angle turns from its outer equator towards its axis, as
// the rendering torus's does.
bool tube_direct(const surface& s)
{
    const position c = s.centre();
    const vector n = s.normal();
    const vector d = s.eval_position(par_pos(piC / 2, 0)) - c;
    const vector e = d - dot(d, n) * n;
    const vector q = d - s.major_radius() * normalise(e);
    return dot(q, n) > 0;
}

// Whether its second (meridian) angle turns right-handed about its axis.
bool tour_direct(const surface& s)
{
    const position c = s.centre();
    const vector a = s.eval_position(par_pos(0, 0)) - c, b = s.eval_position(par_pos(0, piC / 2)) - c;
    return dot(cross(a, b), s.normal()) > 0;
}

// One conversion: the copy, the chain and how it went.
struct Conversion {
    Chaine chaine;
    bool echec = false;
    // Bodies of ours, deleted once the block is closed: inside a block a kit error refuses
    // every call, deletions too.
    std::vector<BODY*> corps;
    void supprime_corps(BODY*& b)
    {
        if (b)
            corps.push_back(b);
        b = nullptr;
    }
    // A refused deletion is a failure.
    void supprime_tout()
    {
        for (BODY* b : corps)
            if (!supprime(b))
                echec = true;
        corps.clear();
    }
    // A one-face body of the face, unhooked from the copy.
    BODY* decroche(FACE* f)
    {
        BODY* b = nullptr;
        if (!api_unhook_face(f, b).ok() || !b)
            echec = true;
        return b;
    }
    // The faces of the body, a failure when it has none.
    bool faces_de(ENTITY* e, ENTITY_LIST& l)
    {
        if (!api_get_faces(e, l).ok()) {
            echec = true;
            return false;
        }
        return true;
    }
    // Each face of the one-face body converted to B-splines as a trimmed patch.
    void repli(BODY*& un)
    {
        if (!un || echec)
            return;
        BODY* bs = nullptr;
        ENTITY_LIST faces;
        if (!api_split_periodic_faces(un).ok() || !api_convert_to_spline(un, bs).ok() || !bs) {
            echec = true;
        } else if (faces_de(bs, faces)) {
            for (int i = 0; i < faces.count(); i++) {
                LiPrimitive p = 0;
                if (acisbs3face_lwk_prim_lin_trim(static_cast<FACE*>(faces[i]), p) == 0)
                    chaine.ajoute(p);
            }
        }
        supprime_corps(bs);
        supprime_corps(un);
    }
    // A cone or cylinder face: a trimmed primitive a piece. False sends it to the fallback.
    bool cone(BODY* un)
    {
        BODY* copie = nullptr;
        ENTITY_LIST pieces;
        if (!api_copy_body(un, copie).ok() || !copie || !api_split_periodic_faces(copie).ok() ||
            !faces_de(copie, pieces)) {
            echec = true;
            supprime_corps(copie);
            return true;
        }
        bool fait = true;
        for (int i = 0; i < pieces.count() && fait && !echec; i++) {
            FACE* f = static_cast<FACE*>(pieces[i]);
            // A failing kit may not give the geometry twice: it is read once.
            const SURFACE* g = f->geometry();
            if (!g)
                break;
            const surface& s = g->equation();
            // An elliptic cone has no primitive of the kit.
            if (std::fabs(s.radius_ratio() - 1) > tolmC) {
                fait = false;
                break;
            }
            const vector grand = s.major_axis();
            const double R = grand.len(), sn = s.sine_angle(), cs = s.cosine_angle();
            ENTITY_LIST boucles;
            LPG3 lpg = PG3lpg0;
            if (!api_get_loops(f, boucles).ok() || transforme_acis_loops_lpgcl1(f, boucles, 0.1, &lpg) != 0) {
                    PG3lpgfree(&lpg);
                fait = false;
                break;
            }
            double umin = infiniC, umax = -infiniC;
            for (int a = 0; a < lpg.n; a++)
                for (int b = 0; b < lpg.l[a].n; b++)
                    umin = std::min(umin, lpg.l[a].p[b].x), umax = std::max(umax, lpg.l[a].p[b].x);
            if (!(umax > umin)) {
                PG3lpgfree(&lpg);
                fait = false;
                break;
            }
            const position c = s.centre();
            const vector n = s.normal();
            const double h1 = std::fabs(cs) * umin * R, h2 = std::fabs(cs) * umax * R;
            const position p1 = plus(c, h1, n), p2 = plus(c, h2, n), ref = c - grand;
            for (int a = 0; a < lpg.n; a++)
                for (int b = 0; b < lpg.l[a].n; b++) {
                    P3& q = lpg.l[a].p[b];
                    q.x = (q.x - umin) / (umax - umin);
                    q.y = (q.y + piC) / (2 * piC);
                }
            Limitation lim;
            if (!lim.remplit(&lpg)) {
                PG3lpgfree(&lpg);
                echec = true;
                break;
            }
            for (int k = 0; k < lim.total; k++) {
                const double u = lim.points[2 * k], v = lim.points[2 * k + 1];
                lim.points[2 * k] = v;
                lim.points[2 * k + 1] = cs > 0 ? u : 1 - u;
            }
            const double a1[3] = {p1.x(), p1.y(), p1.z()}, a2[3] = {p2.x(), p2.y(), p2.z()};
            const double r0[3] = {ref.x(), ref.y(), ref.z()};
            LiPrimitive p;
            const bool cylindre = std::fabs(sn) < tolmC;
            if (cylindre) {
                p = LiPrimitiveCreateCylinder(a1, a2, R);
            } else {
                const double r1 = std::fabs(cs > 0 ? R + umin * R * sn : R - umin * R * sn);
                const double r2 = std::fabs(cs > 0 ? R + umax * R * sn : R - umax * R * sn);
                p = LiPrimitiveCreateCone(a1, a2, r1, r2);
            }
            if (!p) {
                PG3lpgfree(&lpg);
                echec = true;
                break;
            }
            chaine.ajoute(p);
            if (cylindre)
                LiPrimitiveSectionCylinder(p, r0, 360.0);
            else
                LiPrimitiveSectionCone(p, r0, 360.0);
            LiPrimitiveSetSidedness(p, cotes(f, s, par_pos(0.5 * (umin + umax), 0)));
            if (lim.total > 0) {
                sur_plage_v(p, lim);
                if (lim.applique(p) != LI_STATUS_OK)
                    echec = true;
            }
            PG3lpgfree(&lpg);
        }
        supprime_corps(copie);
        return fait;
    }
    // A bounded torus face: a trimmed torus a piece. False sends it to the fallback.
    bool tore(BODY* un)
    {
        BODY* copie = nullptr;
        ENTITY_LIST pieces;
        if (!api_copy_body(un, copie).ok() || !copie || !api_split_periodic_faces(copie).ok() ||
            !faces_de(copie, pieces)) {
            echec = true;
            supprime_corps(copie);
            return true;
        }
        LLPG3 toutes = PG3llpg0;
        bool fait = true;
        for (int i = 0; i < pieces.count() && fait; i++) {
            FACE* f = static_cast<FACE*>(pieces[i]);
            ENTITY_LIST boucles;
            LPG3 lpg = PG3lpg0;
            if (!api_get_loops(f, boucles).ok() || transforme_acis_loops_lpgcl1(f, boucles, 0.1, &lpg) != 0 ||
                PG3llpgappend(&lpg, &toutes) != 0)
                fait = false;
            PG3lpgfree(&lpg);
        }
        for (int j = 0; fait && !echec && j < pieces.count() && j < toutes.n; j++) {
            FACE* f = static_cast<FACE*>(pieces[j]);
            // A failing kit may not give the geometry twice: it is read once.
            const SURFACE* g = f->geometry();
            if (!g)
                break;
            const surface& s = g->equation();
            const position ref = s.eval_position(par_pos(-piC, -piC));
            const bool tube = tube_direct(s), tour = tour_direct(s);
            LPG3& lpg = toutes.l[j];
            for (int a = 0; a < lpg.n; a++)
                for (int b = 0; b < lpg.l[a].n; b++) {
                    P3& q = lpg.l[a].p[b];
                    q.x = (q.x + piC) / (2 * piC);
                    q.y = (q.y + piC) / (2 * piC);
                    // The rendering torus turns its tube from the outer equator towards its
                    // axis and its meridians right-handed about it.
                    if (!tube)
                        q.x = 1 - q.x;
                    if (!tour)
                        q.y = 1 - q.y;
                }
            Limitation lim;
            if (!lim.remplit(&lpg)) {
                echec = true;
                break;
            }
            const position c = s.centre();
            const vector n = s.normal();
            const double c0[3] = {c.x(), c.y(), c.z()}, a0[3] = {n.x(), n.y(), n.z()}, r0[3] = {ref.x(), ref.y(), ref.z()};
            const LiPrimitive p = LiPrimitiveCreateTorus(c0, a0, s.minor_radius(), s.major_radius());
            if (!p) {
                echec = true;
                break;
            }
            chaine.ajoute(p);
            LiPrimitiveSetSidedness(p, cotes(f, s, par_pos(0, 0)));
            LiPrimitiveSectionTorus(p, r0, 360.0, 180.0, 539.999);
            if (lim.total > 0) {
                for (int k = 0; k < lim.total; k++)
                    std::swap(lim.points[2 * k], lim.points[2 * k + 1]);
                sur_plage_v(p, lim);
                if (lim.applique(p) != LI_STATUS_OK)
                    echec = true;
            }
        }
        PG3llpgfree(&toutes);
        supprime_corps(copie);
        return fait;
    }
    // One face of the copy by its kind; faces that cannot be made exactly go to the fallback.
    void face(FACE* f, const SURFACE* g)
    {
        const surface& s = g->equation();
        const int sorte = s.type();
        BODY* un = nullptr;
        bool fait = false;
        switch (sorte) {
        case 1: {
            LiPrimitive p = 0;
            if (lwk_recup_plan_acis(f, &p, 0.05) == 0) {
                chaine.ajoute(p);
                fait = true;
            }
            break;
        }
        case 2:
            un = decroche(f);
            fait = echec || cone(un);
            break;
        case 3:
            if (!acisface_limitee(f)) {
                const position c = s.centre();
                const double c0[3] = {c.x(), c.y(), c.z()};
                if (const LiPrimitive p = LiPrimitiveCreateSphere(c0, s.radius())) {
                    chaine.ajoute(p);
                    LiPrimitiveSetSidedness(p, cotes(f, s, par_pos(0, 0)));
                    fait = true;
                } else {
                    echec = true;
                }
            }
            break;
        case 4:
            if (!acisface_limitee(f)) {
                const position c = s.centre();
                const vector n = s.normal();
                const double c0[3] = {c.x(), c.y(), c.z()}, a0[3] = {n.x(), n.y(), n.z()};
                if (const LiPrimitive p = LiPrimitiveCreateTorus(c0, a0, s.minor_radius(), s.major_radius())) {
                    chaine.ajoute(p);
                    LiPrimitiveSetSidedness(p, cotes(f, s, par_pos(0, 0)));
                    fait = true;
                } else {
                    echec = true;
                }
                break;
            }
            un = decroche(f);
            if (!echec && s.major_radius() > s.minor_radius() && s.minor_radius() >= 0 && s.major_radius() >= 0)
                fait = tore(un);
            break;
        case 10: {
            LiPrimitive p = 0;
            if (acisbs3face_lwk_prim_lin_trim(f, p) == 0)
                chaine.ajoute(p);
            fait = true;
            break;
        }
        default: break;
        }
        if (echec || fait) {
            supprime_corps(un);
            return;
        }
        // The fallback converts the face's own one-face body.
        if (!un)
            un = decroche(f);
        repli(un);
    }
};

// The body converted in a copy brought from plane nplan into plane nplan1. 0 done, 1 not.
int acis_lwk_prim(BODY* bo, void* ob, int nplan, int nplan1)
{
    if (!bo || !ob)
        return 1;
    Conversion conv{Chaine{static_cast<LiReference*>(ob), *static_cast<LiReference*>(ob)}, false, {}};
    BODY* copie = nullptr;
    {
        cadre_api cadre;
        if (!api_copy_body(bo, copie).ok() || !copie) {
            cadre.fin();
            if (copie)
                supprime(copie);
            return 1;
        }
        // The element's body is never moved: the copy is.
        trans_acisentity_plan1_plan2(nplan1, nplan, copie);
        ENTITY_LIST faces;
        if (!conv.faces_de(copie, faces) || faces.count() == 0)
            conv.echec = true;
        for (int i = 0; i < faces.count() && !conv.echec && cadre.erreur() == 0; i++) {
            FACE* f = static_cast<FACE*>(faces[i]);
            if (const SURFACE* g = f->geometry())
                conv.face(f, g);
        }
        // A kit error inside the block is a failure: the chain made so far goes.
        if (cadre.fin() != 0)
            conv.echec = true;
    }
    conv.supprime_corps(copie);
    conv.supprime_tout();
    if (conv.echec) {
        conv.chaine.abandonne();
        return 1;
    }
    return 0;
}

} // namespace

int acisbody_lwk_prim(int pos_bdd, void* liprim, int npl)
{
    ACISBODY a{};
    if (!liprim || !l_struct_aci_elt(&a, pos_bdd) || !a.pnt)
        return 1;
    return acis_lwk_prim(static_cast<BODY*>(a.pnt), liprim, l_plan(pos_bdd), npl);
}

// --- Functional-surface callbacks -----------------------------------------------------------

namespace {

const surface& equation_de(void* data) { return static_cast<FACE*>(data)->geometry()->equation(); }

} // namespace

int ltfuncsurfdestroy(void*)
{
    std::printf(" ltfuncsurfdestroy \n");
    return 0;
}

int ltfuncsurfpoint(void* data, double* uv, double* point)
{
    std::printf(" ltfuncsurfpoint \n");
    const surface& s = equation_de(data);
    const position p = s.eval_position(par_pos(uv[0], uv[1]));
    point[0] = p.x(), point[1] = p.y(), point[2] = p.z();
    if (s.type() == 2) {
        std::printf(" ------------\n");
        std::printf(" pos: %f  %f  %f\n", point[0], point[1], point[2]);
        std::printf(" uv : %f   %f\n", uv[0], uv[1]);
        double n[3];
        ltfuncsurfnormal(data, uv, n);
    }
    return 0;
}

int ltfuncsurfnormal(void* data, double* uv, double* normal)
{
    std::printf(" ltfuncsurfnormal \n");
    position p;
    vector du, dv;
    equation_de(data).eval(par_pos(uv[0], uv[1]), p, &du, &dv);
    const vector n = cross(du, dv);
    normal[0] = n.x(), normal[1] = n.y(), normal[2] = n.z();
    return 0;
}

int ltfuncsurfderivs1(void* data, double* uv, double* point, double* du, double* dv)
{
    std::printf(" ltfuncsurfderivs1 \n");
    position p;
    vector a, b;
    equation_de(data).eval(par_pos(uv[0], uv[1]), p, &a, &b);
    for (int c = 0; c < 3; c++)
        point[c] = p.coordinate(c), du[c] = a.component(c), dv[c] = b.component(c);
    return 0;
}

int ltfuncsurfbound(void* data, double* range, double*)
{
    const par_box b = equation_de(data).param_range();
    range[0] = b.u_range().start_pt(), range[1] = b.u_range().end_pt();
    range[2] = b.v_range().start_pt(), range[3] = b.v_range().end_pt();
    return 0;
}

int ltfuncsurfprop(void*, double*, unsigned int, _data*)
{
    std::printf(" ltfuncsurfprop \n");
    return 0;
}

void* ltfuncsurfcopy(void* data)
{
    std::printf(" ltfuncsurfcopy \n");
    return data;
}

int ltfuncsurfdebug(void*)
{
    std::printf(" ltfuncsurfdebug \n");
    return 0;
}

int ltfuncsurfcurvdestroy(void*)
{
    std::printf(" ltfuncsurfcurvdestroy\n");
    return 0;
}

namespace {

// The surface parameters of the coedge's start vertex, for an edge without curve.
par_pos sommet_uv(COEDGE* c, const surface& s)
{
    EDGE* e = c->edge();
    const position p = c->sense() == FORWARD ? e->start_pos() : e->end_pos();
    return s.param(p);
}

} // namespace

int ltfuncsurfcurvpoint(void* data, double t, double* uv)
{
    std::printf(" ltfuncsurfcurvpoint\n");
    COEDGE* c = static_cast<COEDGE*>(data);
    FACE* f = c->loop()->face();
    const surface& s = f->geometry()->equation();
    if (!c->edge()->has_curve()) {
        const par_pos q = sommet_uv(c, s);
        uv[0] = q.u, uv[1] = q.v;
        return 0;
    }
    const int sens = f->sense() == REVERSED ? 1 : 0;
    const int r = s.left_handed_uv() ? 1 - sens : sens;
    const pcurve& pc = c->geometry()->equation();
    const interval plage = pc.param_range();
    double a = plage.start_pt(), b = plage.end_pt();
    if (r == 1)
        std::swap(a, b);
    par_pos q;
    pc.eval(b < a ? -t : t, q);
    uv[0] = q.u, uv[1] = q.v;
    const position p = s.eval_position(q);
    std::printf(" t  : %f\n", t);
    std::printf(" pos: %f  %f  %f\n", p.x(), p.y(), p.z());
    std::printf(" uv : %f   %f\n", uv[0], uv[1]);
    return 0;
}

int ltfuncsurfcurvderiv(void* data, double t, double* uv, double* duv)
{
    std::printf(" ltfuncsurfcurvderiv\n");
    COEDGE* c = static_cast<COEDGE*>(data);
    if (!c->edge()->has_curve()) {
        const par_pos q = sommet_uv(c, c->loop()->face()->geometry()->equation());
        uv[0] = q.u, uv[1] = q.v, duv[0] = duv[1] = 0;
        return 0;
    }
    par_pos q;
    par_vec d;
    c->geometry()->equation().eval(c->sense() == REVERSED ? -t : t, q, &d);
    uv[0] = q.u, uv[1] = q.v, duv[0] = d.du, duv[1] = d.dv;
    return 0;
}

int ltfuncsurfcurvdebug(void*)
{
    std::printf(" ltfuncsurfcurvdebug\n");
    return 0;
}

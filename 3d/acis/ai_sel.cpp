// Faces and edges of solids drawn in the graphic windows and picked under the cursor.
#include "ai_att.h"
#include "ai_sel.h"
#include "ba_att.h"
#include "ba_cal.h"
#include "ba_sta.h"
#include "ba_trc.h"
#include "bd_geo.h"
#include "bd_his.h"
#include "bd_pla.h"
#include "gr_ent.h"
#include "x11_sys.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <utility>
#include <vector>

namespace {

constexpr int MAX_POINTS = 500;
constexpr double TOL_SEQUENCE = 0.1;

// The points of one edge, kept between highlights: a pick draws its candidate's edges each time.
std::vector<position>& tampon_points()
{
    static thread_local std::vector<position> pts(MAX_POINTS);
    return pts;
}

// The edge as points within tol (none without geometry or when the faceting fails).
int facette_arete(EDGE* e, double tol, std::vector<position>& pts)
{
    CURVE* c = e->geometry();  // none for a degenerate edge
    if (!c) return 0;
    double a = e->start_param(), b = e->end_param();
    if (e->sense() == REVERSED) std::tie(a, b) = std::make_pair(-b, -a);
    int k = 0;
    if (!api_facet_curve(c->equation(), a, b, tol, MAX_POINTS, k, pts.data(), nullptr).ok()) return 0;
    return k;
}

void attributs(int couleur, int style, int epaisseur)
{
    istate[IS_ATTR_COULEUR] = couleur;
    istate[IS_ATTR_TYPE_TRAIT] = style;
    istate[IS_ATTR_EPAISSEUR] = epaisseur;
    init_attribut_tracer();
}

// Each pair of consecutive points as one segment of the first window, in plane plan.
void trace_points(const std::vector<position>& pts, int k, int plan)
{
    char vide[1] = "";
    for (int i = 0; i + 1 < k; ++i) {
        double s[9] = {pts[i].x(), pts[i].y(), pts[i].z(), pts[i + 1].x(), pts[i + 1].y(), pts[i + 1].z(), 0, 0, 0};
        plelement(2, ordfen[1], plan, s, vide);
    }
}

int genre_de(ENTITY* e)
{
    const char* t = e->type_name();
    if (std::strcmp(t, "vertex") == 0) return 0;
    if (std::strcmp(t, "edge") == 0) return 1;
    if (std::strcmp(t, "face") == 0) return 2;
    return -1;
}

int numero_de(ENTITY* e)
{
    ATTRIB* a = find_attrib(e, ATTRIB_VEK_TYPE, ATTRIB_PTR_TYPE, -1, -1);
    return a ? static_cast<ATTRIB_PTR*>(a)->ref_value : -1;
}

// The start of the pick ray: beyond the body's box along the window's normal n, so that the
// nearest parts of any model are hit first. The box is the element's own (its two points), in
// the frame of plane 1 when the body was moved there; the cast body's when the element has none.
position depart_rayon(int elt, bool deplace, BODY* cible, const double* pt, const double* n)
{
    double b[6];
    int32_t nb = 2;
    if (l_tabfca(3, &nb, b, elt) == 0 || nb != 2) {
        const box x = get_body_box(cible);
        const double c[6] = {x.low().x(), x.low().y(), x.low().z(), x.high().x(), x.high().y(), x.high().z()};
        std::copy(c, c + 6, b);
        deplace = false;
    }
    double avance = 0;
    for (int k = 0; k < 8; ++k) {
        double c[3] = {b[(k & 1) ? 3 : 0], b[(k & 2) ? 4 : 1], b[(k & 4) ? 5 : 2]};
        if (deplace) proj_3d(1, c);
        avance = std::max(avance, (c[0] - pt[0]) * n[0] + (c[1] - pt[1]) * n[1] + (c[2] - pt[2]) * n[2]);
    }
    avance += 1;
    return position(pt[0] + avance * n[0], pt[1] + avance * n[1], pt[2] + avance * n[2]);
}

// The user's choice among the hits, the first one highlighted: the index chosen (-1 for none)
// and the function code that ended the question (0 for an answer).
std::pair<int, int> choisit(ENTITY_LIST& touches, int elt, int c, int fen)
{
    const int n = touches.count();
    int i = 0;
    trace_face_acis(touches[0], 1, -c, elt, 5, 0, 0);
    for (;;) {
        int f = fen, reponse = 0;
        const int code = question_mess(92, 0, &f, &reponse);
        if (code == RETOUR) {
            i = -1;
            continue;
        }
        if (code != 0) {
            if (i >= 0) trace_face_acis(touches[i], 1, c, elt, 5, 0, 0);
            return {-1, code};
        }
        if (reponse == 2) return {i, 0};
        if (reponse != 1 && reponse != 3) continue;
        if (i >= 0) trace_face_acis(touches[i], 1, c, elt, 5, 0, 0);
        if (reponse == 1) {
            i = -1;
            continue;
        }
        // The next hit, round to the first; the first when there was none.
        i = (i + 1) % n;
        trace_face_acis(touches[i], 1, -c, elt, 5, 0, 0);
    }
}

}  // namespace

int a6_proj_3d(void* entite)
{
    if (!entite) return 1;
    double mat[9], vec[3], inv[9];
    int err = 0;
    lecture_matrice_3d(mat, vec);
    mat_moins1(mat, inv, &err);
    // Rows of the kit's matrix: the columns of the inverse (the kit maps row vectors).
    const matrix m(vector(inv[0], inv[3], inv[6]), vector(inv[1], inv[4], inv[7]), vector(inv[2], inv[5], inv[8]));
    const transf t = restore_transf(m, vector(vec[0], vec[1], vec[2]), 1, 1, 0, 0);
    return api_apply_transf(static_cast<ENTITY*>(entite), t).ok() ? 0 : 1;
}

void trace_face_acis(ENTITY* entite, int plan, int mode, int elt, int couleur, int style, int epaisseur)
{
    const double tol = 10 * rstate[RS_CACHE_AFFICHAGE_REGLAGE];
    ENTITY_LIST aretes;
    api_get_edges(entite, aretes);
    {
        cadre_api cadre;
        std::vector<position>& pts = tampon_points();
        for (int i = 0; i < aretes.count() && cadre.erreur() == 0; ++i) {
            const int k = facette_arete(static_cast<EDGE*>(aretes[i]), tol, pts);
            if (mode < 0) {
                attributs(couleur, style, epaisseur);
                trace_points(pts, k, plan);
                continue;
            }
            istate[IS_MODE_TRACE] = -4;
            attributs(5, 0, 0);
            trace_points(pts, k, plan);
            istate[IS_MODE_TRACE] = 0;
            const int trait = l_trait(elt);
            attributs(l_color(elt), trait % 100, trait / 100);
            trace_points(pts, k, plan);
        }
    }
    grx_sync_server();
}

void a6_trace_sequence_edge(ENTITY_LIST& aretes, int plan, int couleur, int style, int epaisseur)
{
    {
        cadre_api cadre;
        std::vector<position> pts(MAX_POINTS);
        char vide[1] = "";
        for (int i = 0; i < aretes.count() && cadre.erreur() == 0; ++i) {
            const int k = facette_arete(static_cast<EDGE*>(aretes[i]), TOL_SEQUENCE, pts);
            for (int j = 0; j + 1 < k; ++j) {
                attributs(couleur, style, epaisseur);
                double s[9] = {pts[j].x(), pts[j].y(), pts[j].z(), pts[j + 1].x(), pts[j + 1].y(), pts[j + 1].z(), 0, 0, 0};
                plelement(2, ordfen[1], plan, s, vide);
            }
        }
    }
    grx_sync_server();
}

int a6_select_face(int elt, int fen, double x, double y, int* genre, int* numero)
{
    const int c = l_color(elt);
    BODY* corps = corps_elt(elt);
    if (!corps) return ANNULE;
    double pt[3] = {x, y, 0};
    int err = 0;
    if (validite_projection_fen_forcee(ma[fen], np[fen], 1, &err)) invproj_3d(1, pt);
    const double n[3] = {ma[fen][6], ma[fen][7], ma[fen][8]};
    // The ray is cast on a copy moved into plane 1 when the element lies in another plane,
    // on the body itself otherwise.
    const bool deplace = validite_projection(1, l_plan(elt), &err) != 0;
    BODY* copie = nullptr;
    if (deplace) {
        api_copy_body(corps, copie);
        if (copie) {
            a6_proj_3d(copie);
            api_change_body_trans(copie, nullptr, 0);
        }
    }
    BODY* cible = deplace ? copie : corps;
    ENTITY_LIST touches;
    double* params = nullptr;
    bool touche = false;
    if (cible) {
        cadre_api cadre;
        const position depart = depart_rayon(elt, deplace, cible, pt, n);
        touche = api_ray_test_body(depart, unit_vector(-n[0], -n[1], -n[2]), tolC, 0, cible, touches, params).ok() &&
                 cadre.fin() == 0 && touches.count() > 0;
    }
    int code = 0, choix = -1;
    if (touche) std::tie(choix, code) = choisit(touches, elt, c, fen);
    *genre = choix >= 0 ? genre_de(touches[choix]) : -1;
    *numero = choix >= 0 ? numero_de(touches[choix]) : -1;
    if (params) std::free(params);
    // The copy goes whatever happened: a refused deletion is asked once more.
    if (copie && !api_delent(copie).ok()) api_delent(copie);
    return code;
}

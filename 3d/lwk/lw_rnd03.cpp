// Facades: the facade vector from two points or a block face, the facade command, and the
// parallel hidden-line rendering of a window's scene along the vector, framed on its box.
#include "lw_cmd.h"
#include "lw_drv.h"
#include "lw_rnd.h"
#include "zvlwk.h"

#include "ba_att.h"
#include "ba_cal.h"
#include "ba_dem.h"
#include "ba_ini.h"
#include "ba_mem.h"
#include "ba_mon.h"
#include "ba_sta.h"
#include "ba_svc.h"
#include "bd_geo.h"
#include "bd_loc.h"
#include "bd_max.h"
#include "bd_pla.h"
#include "ge_blo_mat.h"
#include "ge_int.h"
#include "ge_pts.h"
#include "gr_ent.h"
#include "gr_fen.h"
#include "gr_fen_trav.h"
#include "io_fer.h"
#include "io_fmn.h"
#include "io_pan.h"
#include "x11_des.h"
#include "x11_sys.h"

#include <cmath>
#include <cstring>

namespace {

constexpr int MIRE_SEGMENT = 192;

// Units per pixel across the last facade image.
double rapx = 0;

// lit_point turns a missing element, -1, into MAXELT_gen, so both forms of "no element" fail this
// test and only a stored element number passes.
bool reel(int n) { return n >= 0 && n < MAXELT_gen; }

void produit(const double* a, const double* b, double* r)
{
    r[0] = a[1] * b[2] - a[2] * b[1];
    r[1] = a[2] * b[0] - a[0] * b[2];
    r[2] = a[0] * b[1] - a[1] * b[0];
}

double longueur(const double* v) { return std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]); }

// One answer of a facade point: 0 with the point (or a block face in *face), 1 to ask again,
// or the answer that ends the step.
struct Reponse {
    int code;
    int face;
    int bloc;
    double p[3];
};

// Asks for a point, then refines it from the elements found under it. Only the first point may
// answer with a block face or with typdef 3; the second must give a point. A non-zero code from
// the entry itself is passed up untouched, while a point that cannot be resolved becomes 1, so the
// caller asks again.
Reponse lit_point(int message, int groupe, PARAM_MIRE* mire, bool premier)
{
    Reponse a{0, -1, -1, {0, 0, 0}};
    int fen = 0, nb = 0;
    double x = 0, y = 0, val[NB_VAL_ENTREE] = {};
    a.code = entreedvnm(message, groupe, mire, &fen, &x, &y, val, &nb);
    if (a.code)
        return a;
    int plan = 0, e1 = -1, m1 = 0, e2 = -1, m2 = 0, typdef = 0, nbelt = 0;
    if (!commun_point(bstate[BS_ATTACHE], fen, MAXELT_gen, x, y, nb, val, a.p, &plan, &e1, &m1, &e2, &m2, &typdef, &nbelt) ||
        typdef == 4 || (!premier && typdef == 3)) {
        a.code = 1;
        return a;
    }
    if (e1 == -1)
        e1 = MAXELT_gen;
    if (e2 == -1)
        e2 = MAXELT_gen;
    // This return comes before the point is refined: with face set, the caller must use bloc and
    // face and leave p alone. It also wins over a second element found at the same place.
    if (premier && reel(e1) && l_type(e1) == 200) {
        int f = 0, b = 0, c = 0;
        decode_modificateur_bloc(m1, &f, &b, &c);
        a.face = f, a.bloc = e1;
        return a;
    }
    // Two elements give their intersection and one alone gives its extremity. With neither, the
    // point from commun_point stands as it is.
    if (reel(e2)) {
        if (point_inter2elts(0, 1, e1, &m1, e2, &m2, a.p) != 0)
            a.code = 1;
    } else if (reel(e1)) {
        if (point_extrem1elt(0, 1, e1, &m1, a.p) != 0)
            a.code = 1;
    }
    return a;
}

// The normal of a block face, 100 long, into the facade vector; nothing when its frame fails.
void vecteur_face(int bloc, int face)
{
    double mat[9] = {};
    if (calcul_matrice_face_bloc(bloc, face, mat) == 0)
        return;
    double n[3] = {mat[6], mat[7], mat[8]};
    const double l = longueur(n);
    // A normal this short has no usable direction and would be divided by almost zero below; the
    // facade vector keeps its former value.
    if (l <= tolmC)
        return;
    // Dividing by l / 100 sets the length to 100: a normal of length 2 is divided by 0.02.
    for (double& c : n)
        c /= l / 100;
    int err = 0;
    if (validite_projection(1, l_plan(bloc), &err))
        proj_3d(1, n);
    rstate[RS_FACADE_X] = n[0], rstate[RS_FACADE_Y] = n[1], rstate[RS_FACADE_Z] = n[2];
}

// Despite its name the view is a parallel one, so taille is the width seen and the distance from e
// to t does not change the scale.
void pinhole(const double* e, const double* t, const double* u, double taille)
{
    LiViewSetPinhole(0, e, t, u, LI_VIEW_PARALLEL, taille);
}

} // namespace

// Runs as two steps. RETOUR in the second step goes back to the first, and in the first it merely
// asks again. Any other ending code leaves the vector as it was.
int lwk_saisie_facade(int, int)
{
    double p1[3] = {0, 0, 0};
    int etape = 1;
    for (;;) {
        if (etape == 1) {
            PARAM_MIRE m;
            init_param_mire(&m);
            const Reponse a = lit_point(0, 1, &m, true);
            if (a.code == RETOUR || a.code == 1)
                continue;
            if (a.code)
                break;
            if (a.face >= 0) {
                vecteur_face(a.bloc, a.face);
                break;
            }
            std::memcpy(p1, a.p, sizeof p1);
            etape = 2;
            continue;
        }
        PARAM_MIRE m;
        init_param_mire(&m);
        m.t = MIRE_SEGMENT;
        m.fen = istate[IS_PLAN_ACTIF];
        std::memcpy(m.e1, p1, sizeof p1);
        const Reponse a = lit_point(5, 8, &m, false);
        if (a.code == RETOUR) {
            etape = 1;
            continue;
        }
        if (a.code == 1)
            continue;
        if (a.code)
            break;
        // The vector runs from the second point to the first, so the viewer stands on the first
        // point's side: (10,0,0) then (4,0,0) gives (6,0,0). The three RS_FACADE indices must stay
        // consecutive for this loop. Two equal points give a null vector, which lwk_rendu_facade
        // refuses.
        for (int k = 0; k < 3; k++)
            rstate[RS_FACADE_X + k] = p1[k] - a.p[k];
        break;
    }
    for (int item = 207; item <= 209; item++)
        reaffiche_un_item_panels(FAM_RSTATE, item);
    return 0;
}

int lwk_facade(int nofo, int)
{
    int w = 0;
    if (istate[IS_NB_FENETRES] >= 2) {
        for (;;) {
            PARAM_MIRE_REDUIT m{0, 0, 0, 0};
            int fen = 0, nb = 0;
            double x = 0, y = 0, val[NB_VAL_ENTREE] = {};
            const int r = entidvn(223, 0, &m, &fen, &x, &y, val, &nb);
            if (r == RETOUR)
                continue;
            if (r)
                return 0;
            // The rendering window itself is refused, and so is a window showing another database
            // than 0; the question is then asked again.
            if (fen > 0 && fen != fen_visu && bd[fen] == 0) {
                w = fen;
                break;
            }
        }
    } else if (istate[IS_NB_FENETRES] == 1) {
        w = ordfen[1];
        if (bd[w] != 0)
            return 0;
    } else {
        return 0;
    }
    passerelle_bdd(0);
    dispm(134, 0);
    // The primitives go before the window they were made for, and both before a new rendering
    // window is opened.
    if (fenetre_speciale_existe()) {
        detruit_primitives_lwk();
        close_fenetre_speciale();
    }
    // Both bounds belong to the window, hence the + 1: columns 0 to 799 make 800 pixels.
    istate[IS_LARGEUR_IMAGE] = get_xfen_d(w) - get_xfen_g(w) + 1;
    istate[IS_HAUTEUR_IMAGE] = get_yfen_h(w) - get_yfen_b(w) + 1;
    lwk_ouvre_fenetre_rendu(20, 1);
    if (fen_visu == -1) {
        allumefctm(nofo, 15);
        return 1;
    }
    memo_visu();
    // When recording, the annex is reopened before the rendering writes to it, with the same
    // coefficient as database 0.
    if (bstate[BS_COUPE_VERS_DESSIN]) {
        ferme_multi_bdd_annexe(2);
        ouvre_multi_bdd_annexe(2);
        coef_bdd_uni_gen[2] = coef_bdd_uni_gen[0];
    }
    double v[3] = {rstate[RS_FACADE_X], rstate[RS_FACADE_Y], rstate[RS_FACADE_Z]};
    lwk_rendu_facade(v, istate[IS_LARGEUR_IMAGE], istate[IS_HAUTEUR_IMAGE]);
    if (bstate[BS_COUPE_VERS_DESSIN]) {
        bd[w] = 2;
        istate[IS_BDD_FENETRE] = bd[w] + 1;
        redessine_c(w, 0);
    }
    grx_reinit_gc();
    return 0;
}

// The view is set three times: provisionally, then framed on the box of the objects, then with the
// eye moved to the near clipping distance. The caller must have opened fen_visu, and the annex too
// when recording.
int lwk_rendu_facade(double* vect, int lar, int hau)
{
    // A null vector gives no direction to look along: nothing is rendered.
    if (longueur(vect) < tolC)
        return 0;
    select_fenetre(fen_visu);
    lwk_set_control_values(4, 1);
    lwk_set_control_values(0, fen_visu);
    istate[IS_ATTR_TYPE_TRAIT] = 0;
    init_attribut_tracer();
    lwk_set_control_values(3, 0);
    lwk_set_control_values(11, 0);
    lwk_set_control_values(5, 1);

    double e[3] = {vect[0], vect[1], vect[2]}, t[3] = {0, 0, 0}, d[3], u[3];
    for (int k = 0; k < 3; k++)
        d[k] = t[k] - e[k];
    const double z[3] = {0, 0, 1};
    double a[3];
    produit(z, d, a);
    // Looking straight up or down makes z parallel to d and the product null, so Y serves as the
    // up vector. Otherwise u is the part of z perpendicular to the view: d = (0,-1,0) gives a =
    // (1,0,0) and u = (0,0,1).
    if (longueur(a) < tolC) {
        u[0] = 0, u[1] = 1, u[2] = 0;
    } else {
        produit(d, a, u);
        const double l = longueur(u);
        for (double& c : u)
            c /= l;
    }
    pinhole(e, t, u, 1000.0);
    LiViewSetResolution(0, lar, hau, 1.0);

    lwk_vue_dependante(0);
    passerelle_bdd(0);
    double box[6];
    lwk_boite_objets_rendus(istate[IS_FENETRE_ACTIVE] > 0 ? istate[IS_FENETRE_ACTIVE] : ordfen[1], 1, box);
    const double c[3] = {(box[0] + box[3]) / 2, (box[1] + box[4]) / 2, (box[2] + box[5]) / 2};
    double r[3];
    produit(d, u, r);
    const double lr = longueur(r);
    for (double& q : r)
        q /= lr;
    double xmin = infiniC, xmax = -infiniC, ymin = infiniC, ymax = -infiniC;
    // Each bit of k picks the low or high bound of one axis: k = 5 is the corner (box[3], box[1],
    // box[5]). All eight are needed because the view may be oblique to the box.
    for (int k = 0; k < 8; k++) {
        const double p[3] = {box[k & 1 ? 3 : 0], box[k & 2 ? 4 : 1], box[k & 4 ? 5 : 2]};
        const double x = p[0] * r[0] + p[1] * r[1] + p[2] * r[2];
        const double y = p[0] * u[0] + p[1] * u[1] + p[2] * u[2];
        xmin = std::fmin(xmin, x), xmax = std::fmax(xmax, x);
        ymin = std::fmin(ymin, y), ymax = std::fmax(ymax, y);
    }
    // The larger extent is kept so that the box fits both ways: 30 by 12 gives 30.
    const double taille = std::fmax(xmax - xmin, ymax - ymin);
    for (int k = 0; k < 3; k++)
        e[k] = vect[k] + c[k], t[k] = c[k];
    pinhole(e, t, u, taille);

    def_mode_primitive(1);
    creation_primitives_lwk(1);
    if (def_primitives(0) == 0)
        return 0;
    def_mode_primitive(0);
    lwk_set_clipping(0, 0);
    double pres = 0, loin = 0;
    LiViewGetClipping(0, &pres, &loin);
    // The eye slides along the vector until it lies on the near plane just read: with lv = 100 and
    // pres = -40 it ends 140 from the centre. Clipping is then set again, since its distances were
    // measured from the former eye.
    const double lv = longueur(vect);
    for (int k = 0; k < 3; k++)
        e[k] = c[k] + vect[k] / lv * (lv - pres);
    pinhole(e, t, u, taille);
    lwk_set_clipping(0, 0);

    setscale(xmin, xmax, ymin, ymax);
    lwk_set_control_values(1, fen_visu);
    rapx = rstate[RS_ECHELLE_X_RENDU] = (xmax - xmin) / lar;
    LiExecute(LI_EXECUTE_HIDDEN_LINES);
    lwk_libere_image();
    grx_flush_server();
    if (bstate[BS_COUPE_VERS_DESSIN]) {
        // Database 2 must be current before dernier_elt is evaluated and the coincident elements
        // are removed.
        passerelle_bdd(2);
        lwk_suppress_confondus(tolC, dernier_elt());
    }
    return 0;
}

// Base solids: spheres, cylinders, cones and tori, full or hollow; their monitor, writer,
// re-execution, re-edit and dialog state.
#include "agc_bdd.h"
#include "agc_dia.h"
#include "ai_att.h"
#include "ai_cmd.h"
#include "ai_err.h"
#include "ai_mon.h"
#include "ai_obj.h"
#include "ba_cal.h"
#include "ba_eta.h"
#include "ba_mem.h"
#include "ba_mon.h"
#include "ba_sta.h"
#include "ba_svc.h"
#include "bd_eta.h"
#include "bd_gen.h"
#include "bd_geo.h"
#include "bd_his.h"
#include "ge_int.h"
#include "ge_pts.h"
#include "gr_ent.h"
#include "io_fer.h"
#include "io_fmn.h"
#include "zvacis.h"

#include <cmath>
#include <cstdlib>

namespace {

// Builds the base solids from a record kept in each element's history. The commands run moniteur,
// whose steps gather points, radius and height into a Saisie; ecrit_acis_objet_base then stores
// them with a type number, and exec_acis_objet_base reads them back to make the body through
// construit. As the body is made from the record alone, the writer and the re-execution must agree
// on every index and on the digits of the type number. Two further functions carry the same values
// between the record and the dialog state.
constexpr int REEXEC = 30230;
// The numbers go into the records: the type number starts with 31 plus the shape and the element
// type is 160 plus it. Changing their order would make stored solids re-execute as another shape.
constexpr int SPHERE = 0, CYLINDRE = 1, CONE = 2, TORE = 3;
// POINT_VALEUR marks a top given by a height instead of a point and ends up as the units digit of
// the type number. FIN matches no numbered step, so it reaches the default case of moniteur.
constexpr int POINT_VALEUR = 8, FIN = 99;

// A point of the record: two elements and their modifiers, or stored coordinates.
struct RefPoint {
    int p0 = -1, m0 = 0, p1 = -1, m1 = 0;
    double pt[3] = {0, 0, 0};
    // Unset references name no element.
    void complete()
    {
        // This must run before a reference is stored: resout_point takes absolute values, so a -1
        // left in place would be read as element 1. MAXELT_gen and above mean no element there.
        if (p0 == -1) p0 = MAXELT_gen;
        if (p1 == -1) p1 = MAXELT_gen;
    }
};

// Codes 50 apart give the same shape: 30131 and 30181 both give 1, the cylinder.
int forme_du_code(int nofo) { return (nofo - 30130) % 50; }

// The point of a reference in plan's frame: the crossing of its two elements, a point of its one
// element, or its coordinates. 0 or the point service's error.
int resout_point(int plan, const TRIPLET& t, double pt[3])
{
    // The history can hand a reference back negated; the absolute value recovers the element
    // number. A second element without a first is an error, while with neither the stored
    // coordinates are used.
    const int p0 = std::abs(t.p0), p1 = std::abs(t.p1);
    int m0 = t.m0, m1 = t.m1;
    if (p1 < MAXELT_gen && p0 >= MAXELT_gen) return ERR_SECOND_SANS_PREMIER;
    if (p1 < MAXELT_gen) return point_inter2elts(1, plan, p0, &m0, p1, &m1, pt);
    if (p0 < MAXELT_gen) return point_extrem1elt(1, plan, p0, &m0, pt);
    for (int i = 0; i < 3; ++i) pt[i] = t.pt[i];
    return 0;
}

// The kit's solid of the shape between bottom and top; hollow by the thickness when it is above
// 0. Every failed outcome gives 438 and leaves no body.
int construit(int forme, const double bas[3], const double haut[3], double rayon, double tube, double epaisseur,
              BODY** corps)
{
    *corps = nullptr;
    // On success the caller owns the body in corps; on failure corps stays null. The thickness
    // must be below the radius, which exec_acis_objet_base checks before calling.
    const position b(bas[0], bas[1], bas[2]), h(haut[0], haut[1], haut[2]);
    BODY* plein = nullptr;
    BODY* creux = nullptr;
    bool ok = true;
    switch (forme) {
    case SPHERE:
        ok = api_solid_sphere(b, rayon, plein).ok();
        // The inner sphere shares the centre, so the hollow is a closed cavity.
        if (ok && epaisseur > 0) ok = api_solid_sphere(b, rayon - epaisseur, creux).ok();
        break;
    case CYLINDRE:
        ok = api_solid_cylinder_cone(b, h, rayon, rayon, rayon, nullptr, plein).ok();
        if (ok && epaisseur > 0) {
            const double r = rayon - epaisseur;
            // The inner cylinder has the same two end centres, so the result is a tube open at
            // both ends.
            ok = api_solid_cylinder_cone(b, h, r, r, r, nullptr, creux).ok();
        }
        break;
    case CONE:
        ok = api_solid_cylinder_cone(b, h, rayon, rayon, 0, nullptr, plein).ok();
        if (ok && epaisseur > 0) {
            // The inner cone keeps the base centre and the apex angle.
            const double k = 1 - epaisseur / rayon, r = rayon - epaisseur;
            // With radius 10, thickness 2 and height 20, k is 0.8: the inner cone has radius 8 and
            // height 16, the same slope as 10 over 20. The two share the base plane, so the hollow
            // opens there.
            const position hi(bas[0] + (haut[0] - bas[0]) * k, bas[1] + (haut[1] - bas[1]) * k,
                              bas[2] + (haut[2] - bas[2]) * k);
            ok = api_solid_cylinder_cone(b, hi, r, r, 0, nullptr, creux).ok();
        }
        break;
    default: ok = api_solid_torus(b, rayon, tube, plein).ok(); break;
    }
    if (ok && creux) {
        // The subtraction uses up the inner body.
        ok = api_subtract(creux, plein).ok();
        // Only a failed subtraction leaves the inner body to delete. The pointer is then cleared
        // in both cases, so that the deletion below cannot touch it a second time.
        if (!ok) api_delent(creux);
        creux = nullptr;
    }
    // Reached with a body only when making the inner solid failed but still left something in
    // creux.
    if (creux) api_delent(creux);
    if (!ok) {
        if (plein) api_delent(plein);
        return ERR_MODELEUR;
    }
    *corps = plein;
    return 0;
}

int moniteur(int nofo, int ind);

}  // namespace

// Writes the record and the attributes, not the body. Integers: type number, re-execution code,
// number of points, vertical axis flag. Reals: radius, height or tube diameter, altitude,
// thickness, then the three vector components when the hundreds digit of typdef is set. With
// ajoutbdd the new element's number comes back in noelt; otherwise the history of the element in
// noelt is replaced.
int ecrit_acis_objet_base(int ajoutbdd, int typdef, int p0, int m0, int p1, int m1, double* pt1, double rayon,
                          int p2, int m2, int p3, int m3, double* pt2, double rayha, double altitude,
                          double epaisseur, int col, double* vecteur, int trait, int couche, int couleur, int plan,
                          ETAT etat, int type, int niveau, int groupe, int* noelt)
{
    if (const int err = ai_debut_ecriture(ajoutbdd, noelt)) return err;
    const int e = *noelt;
    // A height of about 0 means that the top is given by a second point, so two points are stored.
    // A sphere with no height also gets a second one, which its re-execution does not read.
    const int nbtri = std::fabs(rayha) < tolC ? 2 : 1;
    const bool vecteur_mode = (typdef % 1000) / 100 != 0;
    all_ent_his(4, e);
    e_ent_his(0, typdef, e);
    e_ent_his(1, REEXEC, e);
    e_ent_his(2, nbtri, e);
    e_ent_his(3, col, e);
    all_tri_his(nbtri, e);
    TRIPLET t;
    init_triplet(&t);
    t.p0 = p0, t.m0 = m0, t.p1 = p1, t.m1 = m1;
    for (int i = 0; i < 3; ++i) t.pt[i] = pt1[i];
    e_tri_his(0, t, e);
    if (nbtri == 2) {
        init_triplet(&t);
        t.p0 = p2, t.m0 = m2, t.p1 = p3, t.m1 = m3;
        for (int i = 0; i < 3; ++i) t.pt[i] = pt2[i];
        e_tri_his(1, t, e);
    }
    all_dou_his(vecteur_mode ? 7 : 4, e);
    e_dou_his(0, rayon, e);
    e_dou_his(1, rayha, e);
    e_dou_his(2, altitude, e);
    e_dou_his(3, epaisseur, e);
    if (vecteur_mode)
        for (int i = 0; i < 3; ++i) e_dou_his(4 + i, vecteur[i], e);
    ai_attributs_ecriture(e, trait, couche, couleur, plan, etat, type, niveau, groupe);
    return 0;
}

// Rebuilds the body from the history alone and hands it to ai_fin_reexecution, which stores it in
// the element or, on an error, deletes it and leaves the element's former body in place.
int exec_acis_objet_base(int, int ind)
{
    if (!tes_his(ind)) return ERR_PAS_HISTOIRE;
    int typdef = 0, nbtri = 0, col = 0;
    double rayon = 0, rayha = 0, epaisseur = 0;
    l_ent_his(0, &typdef, ind);
    l_ent_his(2, &nbtri, ind);
    l_ent_his(3, &col, ind);
    l_dou_his(0, &rayon, ind);
    l_dou_his(1, &rayha, ind);
    l_dou_his(3, &epaisseur, ind);
    // 32128 gives 32 - 31 = 1, a cylinder, and its hundreds digit 1 says that the size comes from
    // the vector.
    const int forme = typdef / 1000 - 31;
    const bool vecteur_mode = (typdef % 1000) / 100 != 0;
    const int plan = l_plan(ind);
    TRIPLET t;
    l_tri_his(0, &t, ind);
    double pt[3] = {0, 0, 0};
    int err = forme >= SPHERE && forme <= TORE ? resout_point(plan, t, pt) : ERR_MODELEUR;
    double vecteur[3] = {0, 0, 0};
    if (vecteur_mode) {
        for (int i = 0; i < 3; ++i) l_dou_his(4 + i, &vecteur[i], ind);
        // The vector is a diameter starting at the picked point. From (0,0,0) with vector (10,0,0)
        // the radius is 5 and the centre, set below, is (5,0,0). The stored radius is not used in
        // this mode.
        rayon = norme_3d(vecteur) / 2;
    }
    double bas[3], haut[3];
    for (int i = 0; i < 3; ++i) bas[i] = haut[i] = pt[i] + vecteur[i] / 2;
    // The steps take a panel radius or vector without checking its size, so a null one is stopped
    // here.
    if (err == 0 && rayon < tolC) err = ERR_MODELEUR;
    BODY* corps = nullptr;
    if (err == 0) {
        // The record holds the tube's diameter, the kit takes its radius.
        if (forme == TORE) rayha /= 2;
        if ((forme == CYLINDRE || forme == CONE) && std::fabs(rayha) < tolC) {
            // The height can become 0 after the record was written, through
            // reinjecte_state_acis_objet_base, which does not add a point. There is then no second
            // point to read.
            if (nbtri < 2) {
                err = ERR_MODELEUR;
            } else {
                l_tri_his(1, &t, ind);
                err = resout_point(plan, t, haut);
            }
        } else if (forme != SPHERE) {
            // The height runs along Z of the plan's frame, and a negative one puts the top below
            // the base.
            haut[2] += rayha;
        }
    }
    if (err == 0) {
        // Keeps the axis along Z by taking only the height of the top: base (0,0,0) and top
        // (3,4,10) give (0,0,10).
        if (col) haut[0] = bas[0], haut[1] = bas[1];
        if (epaisseur < tolC || forme == TORE) epaisseur = 0;
        // A wall as thick as the radius would leave no inner solid to subtract.
        if (forme != TORE && rayon <= epaisseur) err = ERR_MODELEUR;
    }
    if (err == 0) err = construit(forme, bas, haut, rayon, rayha, epaisseur, &corps);
    if (err == 0) {
        api_change_body_trans(corps, nullptr, 0);
        // The result counts the edges and faces that could not be numbered; a single one makes err
        // non-zero and the body is dropped.
        err = cree_attrib_body(corps);
    }
    return ai_fin_reexecution(ind, err, corps);
}

int acis_objet_base(int nofo, int)
{
    affiche_panel_nofo(nofo);
    return moniteur(nofo, MAXELT_gen);
}

// The state must be loaded from the record before the panels are shown again and the steps run,
// since the steps take their values from it.
int acis_objet_base_modif(int nofo, int ind)
{
    affecte_state_acis_objet_base(ind);
    reaffiche_panels_complets();
    return moniteur(nofo, ind);
}

// Loads the dialog state from the record, choosing the fields by the range of the type number. A
// number outside the ranges changes nothing, but is still returned.
int affecte_state_acis_objet_base(int ind)
{
    int typdef = 0;
    l_ent_his(0, &typdef, ind);
    double d[7] = {0, 0, 0, 0, 0, 0, 0};
    for (int i = 0; i < 7; ++i) l_dou_his(i, &d[i], ind);
    const double &rayon = d[0], &rayha = d[1], &altitude = d[2], &epaisseur = d[3];
    auto vecteur = [&](bool du_record) {
        // In radius mode the components are set to 0, so that no vector from an earlier solid
        // stays in the panel.
        for (int i = 0; i < 3; ++i) rstate[RS_NORMALE_X + i] = du_record ? d[4 + i] : 0;
    };
    if (typdef >= 31000 && typdef <= 31060) {
        rstate[RS_RAYON_OBJET] = rayon, rstate[RS_EPAISSEUR_OBJET] = epaisseur, bstate[BS_OBJET_PAR_RAYON] = 1, bstate[BS_RAYON_OBJET_PANEL] = 1;
        vecteur(false);
    } else if (typdef >= 31100 && typdef <= 31160) {
        vecteur(true);
        rstate[RS_EPAISSEUR_OBJET] = epaisseur, rstate[RS_RAYON_OBJET] = 0, bstate[BS_OBJET_PAR_RAYON] = 0;
    } else if ((typdef >= 32000 && typdef <= 32068) || (typdef >= 33000 && typdef <= 33068)) {
        rstate[RS_RAYON_OBJET] = rayon, rstate[RS_RAYHA_OBJET] = rayha, rstate[RS_ALTITUDE] = altitude, rstate[RS_EPAISSEUR_OBJET] = epaisseur;
        bstate[BS_HAUTEUR_OBJET_PANEL] = bstate[BS_RAYON_OBJET_PANEL] = bstate[BS_OBJET_PAR_RAYON] = 1;
        vecteur(false);
    } else if ((typdef >= 32100 && typdef <= 32168) || (typdef >= 33100 && typdef <= 33168)) {
        rstate[RS_RAYHA_OBJET] = rayha, rstate[RS_ALTITUDE] = altitude, bstate[BS_HAUTEUR_OBJET_PANEL] = bstate[BS_RAYON_OBJET_PANEL] = 1;
        vecteur(true);
        rstate[RS_EPAISSEUR_OBJET] = epaisseur, bstate[BS_OBJET_PAR_RAYON] = 0, rstate[RS_RAYON_OBJET] = 0;
    } else if (typdef >= 34000 && typdef <= 34060) {
        // The panel holds the ring's diameter: a recorded radius of 25 shows as 50, and the
        // function below halves it again.
        rstate[RS_RAYON_OBJET] = 2 * rayon, rstate[RS_DIAMETRE_TUBE_TORE] = rayha, bstate[BS_RAYON_OBJET_PANEL] = 1;
    }
    return typdef;
}

// The way back: dialog values replace those in the record, while the type number and the points
// stay. The body does not change until the element is re-executed.
int reinjecte_state_acis_objet_base(int ind)
{
    int typdef = 0;
    l_ent_his(0, &typdef, ind);
    auto vecteur = [&] {
        for (int i = 0; i < 3; ++i) e_dou_his(4 + i, rstate[RS_NORMALE_X + i], ind);
    };
    if (typdef >= 31000 && typdef <= 31060) {
        e_dou_his(0, rstate[RS_RAYON_OBJET], ind);
        e_dou_his(3, rstate[RS_EPAISSEUR_OBJET], ind);
    } else if (typdef >= 31100 && typdef <= 31160) {
        // The radius is not written here, because re-execution derives it from the vector.
        vecteur();
        e_dou_his(3, rstate[RS_EPAISSEUR_OBJET], ind);
    } else if ((typdef >= 32000 && typdef <= 32068) || (typdef >= 33000 && typdef <= 33068)) {
        e_dou_his(0, rstate[RS_RAYON_OBJET], ind);
        e_dou_his(1, rstate[RS_RAYHA_OBJET], ind);
        e_dou_his(2, rstate[RS_ALTITUDE], ind);
        e_dou_his(3, rstate[RS_EPAISSEUR_OBJET], ind);
    } else if ((typdef >= 32100 && typdef <= 32168) || (typdef >= 33100 && typdef <= 33168)) {
        vecteur();
        e_dou_his(1, rstate[RS_RAYHA_OBJET], ind);
        e_dou_his(3, rstate[RS_EPAISSEUR_OBJET], ind);
    } else if (typdef >= 34000 && typdef <= 34060) {
        e_dou_his(0, rstate[RS_RAYON_OBJET] / 2, ind);
        e_dou_his(1, rstate[RS_DIAMETRE_TUBE_TORE], ind);
    }
    return typdef;
}

namespace {

// What the steps gather.
struct Saisie {
    int forme = SPHERE;
    int fen = 0, plan = 0;
    int genre_base = 0, genre_haut = 0;
    RefPoint base, haut;
    double rayon = 0, rayha = 0, epaisseur = 0;
    double vecteur[3] = {0, 0, 0};
};

// A point picked or typed into r: false when none came, or one of a kind that is refused.
bool point_saisi(int fen, double x, double y, int nombre, double* valeurs, RefPoint& r, int* genre)
{
    r = RefPoint{};
    int plan = 0, nbelt = 0;
    if (!commun_point(bstate[BS_ATTACHE], fen, MAXELT_gen, x, y, nombre, valeurs, r.pt, &plan, &r.p0, &r.m0, &r.p1, &r.m1,
                      genre, &nbelt))
        return false;
    if (*genre == 3 || *genre == 4) return false;
    r.complete();
    // Three typed values are coordinates, so the first reference is dropped and resout_point falls
    // back on pt.
    if (nombre == 3) r.p0 = MAXELT_gen;
    return true;
}

// Step 1 takes the base point, then skips the steps whose values the panel already supplies. A
// refused point returns without advancing, so the step is asked again.
void etape_base(EtapesSolide& m, Saisie& s)
{
    PARAM_MIRE mire;
    init_param_mire(&mire);
    mire.t = 0;
    double x = 0, y = 0, valeurs[NB_VAL_ENTREE] = {};
    int nombre = 0;
    s.fen = 0;
    const int r = entreedvnm(3, 8, &mire, &s.fen, &x, &y, valeurs, &nombre);
    if (r == RETOUR) return m.recule();
    if (r) {
        m.reponse = r;
        return;
    }
    if (!point_saisi(s.fen, x, y, nombre, valeurs, s.base, &s.genre_base)) return;
    // Cleared because the user may come back to this step after values were gathered in another
    // mode.
    s.rayon = 0;
    for (double& v : s.vecteur) v = 0;
    s.epaisseur = rstate[RS_EPAISSEUR_OBJET];
    if (s.forme == TORE) {
        // For a torus the state holds a diameter, halved here; for the other shapes it holds the
        // radius itself.
        if (bstate[BS_RAYON_OBJET_PANEL]) s.rayon = rstate[RS_RAYON_OBJET] / 2;
        m.avance(bstate[BS_RAYON_OBJET_PANEL] ? 3 : 2);
    } else if (bstate[BS_OBJET_PAR_RAYON]) {
        if (bstate[BS_RAYON_OBJET_PANEL]) s.rayon = rstate[RS_RAYON_OBJET];
        // Without a panel radius, step 2 asks for it. With one, a sphere is complete, while a
        // cylinder or cone still needs its top.
        m.avance(!bstate[BS_RAYON_OBJET_PANEL] ? 2 : s.forme == SPHERE ? FIN : 3);
    } else {
        for (int i = 0; i < 3; ++i) s.vecteur[i] = rstate[RS_NORMALE_X + i];
        m.avance(s.forme == SPHERE ? FIN : 3);
    }
}

void etape_rayon(int nofo, EtapesSolide& m, Saisie& s)
{
    PARAM_MIRE mire;
    init_param_mire(&mire);
    int fen = 0;
    double v = 0;
    const int r = entreevn(nofo - 30020, 8, &mire, &fen, &v);
    if (r == RETOUR) return m.recule();
    if (r) {
        m.reponse = r;
        return;
    }
    if (v < tolC) return;
    // The height is given a value too, so that a sphere's record holds a single point. For the
    // other shapes step 3 replaces it.
    s.rayon = s.rayha = v;
    m.avance(s.forme == SPHERE ? FIN : 3);
}

// A height of 0 would take the top to the empty second point, the origin: the panel's is asked
// for again, a typed one refused.
void etape_hauteur(EtapesSolide& m, Saisie& s)
{
    if (bstate[BS_HAUTEUR_OBJET_PANEL] == 1 && std::fabs(rstate[RS_RAYHA_OBJET]) >= tolC) {
        s.rayha = rstate[RS_RAYHA_OBJET];
        s.genre_haut = POINT_VALEUR;
        return m.avance(FIN);
    }
    PARAM_MIRE mire;
    init_param_mire(&mire);
    mire.t = 192;
    mire.fen = istate[IS_PLAN_ACTIF];
    for (int i = 0; i < 3; ++i) mire.e1[i] = s.base.pt[i];
    int fen = 0, nombre = 0;
    double x = 0, y = 0, valeurs[NB_VAL_ENTREE] = {};
    const int r = entreedvnm(4, 8, &mire, &fen, &x, &y, valeurs, &nombre);
    if (r == RETOUR) return m.recule();
    if (r) {
        m.reponse = r;
        return;
    }
    // One typed number is a height; anything else is taken as the top point.
    if (nombre == 1) {
        if (std::fabs(valeurs[0]) < tolC) return;
        s.rayha = valeurs[0];
        s.haut = RefPoint{};
        s.haut.complete();
        s.genre_haut = POINT_VALEUR;
        return m.avance(FIN);
    }
    if (!point_saisi(fen, x, y, nombre, valeurs, s.haut, &s.genre_haut)) return;
    // The 0 is the signal to ecrit_acis_objet_base to store the second point, and to the
    // re-execution to use it.
    s.rayha = 0;
    m.avance(FIN);
}

void etape_tube(int nofo, EtapesSolide& m, Saisie& s)
{
    // A tube of the panel too thin to make is asked for.
    if (bstate[BS_RAYON_OBJET_PANEL] && rstate[RS_DIAMETRE_TUBE_TORE] / 2 >= tolC) {
        s.rayha = rstate[RS_DIAMETRE_TUBE_TORE];
    } else {
        PARAM_MIRE mire;
        init_param_mire(&mire);
        int fen = 0;
        double v = 0;
        const int r = entreevn(nofo - 30045, 4, &mire, &fen, &v);
        if (r == RETOUR) return m.recule();
        if (r) {
            m.reponse = r;
            return;
        }
        if (v / 2 < tolC) return;
        s.rayha = v;
    }
    // The ring's radius must exceed the tube's, or the torus would close on itself: radius 10 with
    // a tube diameter of 20 is refused.
    if (s.rayon < s.rayha / 2 + tolC) {
        dispe(42, 0, 0);
        m.reponse = ANNULE;
        return;
    }
    m.avance(FIN);
}

// Runs the steps, then writes and executes the element. Returns what ai_fin_tour gives on success,
// 0 after a cancel or an error, and other replies unchanged.
int moniteur(int nofo, int ind)
{
    allumefctm(nofo, istate[IS_COULEUR_FONCTION]);
    Saisie s;
    s.forme = forme_du_code(nofo);
    acis_maj_state(1, 131, bstate[BS_RAYON_OBJET_PANEL], 0, const_cast<char*>(""), 0);
    acis_maj_state(1, 391, bstate[BS_OBJET_PAR_RAYON], 0, const_cast<char*>(""), 0);
    EtapesSolide m;
    while (m.en_cours()) {
        switch (m.etape) {
        case 1: etape_base(m, s); break;
        case 2: etape_rayon(nofo, m, s); break;
        case 3:
            if (s.forme == TORE)
                etape_tube(nofo, m, s);
            else
                etape_hauteur(m, s);
            break;
        default:
            caracteristiques_plan_fenetre(&s.fen, &s.plan);
            m.commande = nofo;
            break;
        }
    }
    if (m.reponse == 0) {
        // A sphere, a torus or a height from the panel picks no top, so its references may still
        // be -1.
        s.haut.complete();
        const int col = istate[IS_CHOIX_AXE_OBJET] == 3 ? 1 : 0;
        const bool vecteur_mode = !bstate[BS_OBJET_PAR_RAYON] && s.forme != TORE;
        const bool axe = s.forme == CYLINDRE || s.forme == CONE;
        // A cylinder by radius, base kind 2, with a typed height gives 32000 + 20 + 8 = 32028; a
        // cone by vector with the same kinds gives 33128.
        const int typdef = 1000 * (31 + s.forme) + (vecteur_mode ? 100 : 0) + 10 * s.genre_base +
                           (axe ? s.genre_haut : 0);
        const double altitude = s.forme == SPHERE || s.forme == CYLINDRE ? rstate[RS_ALTITUDE] : 0;
        ETAT etat;
        initialise_etats_a_t(s.fen, 0, &etat);
        int e = MAXELT_gen;
        const int nouveau = ai_element_a_ecrire(ind, &e);
        HistoireSolide avant;
        // The history must be read before the writer erases it; ai_fin_tour puts this copy back if
        // the new values fail.
        if (!nouveau) avant.lit(e);
        int err = ecrit_acis_objet_base(nouveau, typdef, s.base.p0, s.base.m0, s.base.p1, s.base.m1, s.base.pt,
                                        s.rayon, s.haut.p0, s.haut.m0, s.haut.p1, s.haut.m1, s.haut.pt, s.rayha,
                                        altitude, s.epaisseur, col, s.vecteur, istate[IS_TRAIT], istate[IS_COUCHE], istate[IS_COULEUR],
                                        istate[IS_PLAN_ACTIF], etat, 160 + s.forme, istate[IS_MATERIAU], istate[IS_GROUPE], &e);
        if (err == 0) err = exec_acis_objet_base(nofo, e);
        // Error 6 means that no element was added, so there is none to delete and the new flag is
        // withheld. For an existing element the saved history is restored instead.
        m.reponse = ai_fin_tour(nofo, err, nouveau && err != 6, e, &avant);
        if (err != 0) m.reponse = 0;
    }
    allumefctm(nofo, 15);
    return m.reponse == ANNULE ? 0 : m.reponse;
}

}  // namespace

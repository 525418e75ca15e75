// Camera elements of the drawing: the eye (206) and the target (207) placed, moved, found,
// rebuilt from the dialog and redrawn; the camera view shown; the stored cameras.
#include "lw_cam.h"
#include "lw_cmd.h"
#include "lw_drv.h"
#include "lw_rnd.h"
#include "lw_tab.h"
#include "zvlwk.h"

#include "agc_bdd.h"
#include "agc_dia.h"
#include "ba_dmo.h"
#include "ba_dra.h"
#include "ba_mem.h"
#include "ba_mon.h"
#include "ba_sta.h"
#include "bd_geo.h"
#include "bd_grp.h"
#include "bd_his.h"
#include "bd_loc.h"
#include "bd_max.h"
#include "bd_olg.h"
#include "bd_pla.h"
#include "ge_int.h"
#include "ge_pts.h"
#include "ge_rch.h"
#include "ge_tra.h"
#include "gr_ent.h"
#include "gr_fen.h"
#include "gr_fen_trav.h"
#include "io_fmn.h"
#include "io_pan.h"
#include "x11_lst.h"
#include "x11_ope.h"

#include <cstdio>
#include <cstring>

namespace {

// Keeps the camera as two linked drawing elements, an eye and a target, in step with the dialog's
// items in rstate. Points entered by the user go to the items first; the exec functions then copy
// them into the elements' point tables, and the elements are drawn again. The items are named
// crosswise: RS_CAMERA_CIBLE_X, Y and Z hold the eye, RS_CAMERA_OEIL_X, Y and Z the target. An
// element is erased before its table changes, and the eye is rebuilt before the target, which
// copies its position. Stored cameras live in tab_camera and are listed in list 19.
constexpr int TYPE_OEIL = 206, TYPE_CIBLE = 207;
constexpr int GROUPE = 8;
constexpr int MIRE_SEGMENT = 192;
constexpr int LISTE_CAMERAS = 19;
// Placeholder for "no name": lwk_supp_camera writes it and lwk_aj_camera refuses to store a camera
// under it.
constexpr char SANS_NOM[] = "******";

// The values the camera elements were last drawn with.
struct VueMemo {
    double oeil[3] = {0, 0, 0}, cible[3] = {0, 0, 0};
    double focale = 0, taille = 0, clip_n = 0, clip_f = 0;
};
// Compared by maj_vue_lwk to detect a change, and used there to erase with the old optical values.
VueMemo memo;

// MAXELT_gen stands for "no element" throughout, so it fails this test just as a negative index
// does.
bool reel(int n) { return n >= 0 && n < MAXELT_gen; }

bool premier_point(int n, double p[3])
{
    double* t = nullptr;
    int32_t nb = 0;
    if (!l_adrfca(3, &nb, &t, n) || !t || nb < 1)
        return false;
    // The point is copied out, so callers may project or change it without touching the element's
    // table.
    std::memcpy(p, t, 3 * sizeof(double));
    return true;
}

// Stores a point into the eye (80) or target (77) items, the locked coordinates kept.
void range_point(int premier_item, const double p[3])
{
    const int verrou[3] = {bstate[BS_VERROU_CAMERA_1], bstate[BS_VERROU_CAMERA_2], bstate[BS_VERROU_CAMERA_3]};
    for (int k = 0; k < 3; k++)
        if (!verrou[k])
            rstate[premier_item + k] = p[k];
}

// One point of the camera commands: 0 with p filled, 1 to ask again, or the answer that ends
// the step (35 included).
int lit_point(int message, PARAM_MIRE* mire, double p[3])
{
    int fen = 0, nb = 0;
    double x = 0, y = 0, val[9] = {0};
    const int r = entreedvnm(message, GROUPE, mire, &fen, &x, &y, val, &nb);
    if (r)
        return r;
    // Coordinates returned directly by the entry are the point itself; the search for drawing
    // elements is skipped.
    if (nb > 0) {
        std::memcpy(p, val, 3 * sizeof(double));
        return 0;
    }
    double trnum[9] = {0}, pt[3] = {0, 0, 0};
    int plan = 0, e1 = -1, m1 = 0, e2 = -1, m2 = 0, typdef = 0, nbelt = 0;
    if (!commun_point(bstate[BS_ATTACHE], fen, MAXELT_gen, x, y, nb, trnum, pt, &plan, &e1, &m1, &e2, &m2, &typdef, &nbelt))
        return 1;
    if (typdef == 3 || typdef == 4)
        return 1;
    // The -1 of commun_point becomes MAXELT_gen, the marker for no element used in the rest of the
    // code.
    if (e1 == -1)
        e1 = MAXELT_gen;
    if (e2 == -1)
        e2 = MAXELT_gen;
    // Two elements give their intersection, a single one its end point, and none leaves pt as
    // commun_point set it. A failed construction returns 1, so the user is asked again.
    if (reel(e2)) {
        if (point_inter2elts(0, 1, e1, &m1, e2, &m2, pt) != 0)
            return 1;
    } else if (reel(e1)) {
        if (point_extrem1elt(0, 1, e1, &m1, pt) != 0)
            return 1;
    }
    std::memcpy(p, pt, 3 * sizeof(double));
    return 0;
}

PARAM_MIRE mire_segment(const double depuis[3])
{
    PARAM_MIRE m;
    init_param_mire(&m);
    m.t = MIRE_SEGMENT;
    m.fen = istate[IS_PLAN_ACTIF];
    // The segment starts at the point given, so the user sees the line of sight while choosing its
    // other end.
    for (int k = 0; k < 3; k++)
        m.e1[k] = depuis[k];
    return m;
}

void apres_point()
{
    // With the memo equal to the items, a later maj_vue_lwk finds no change and doesn't redraw.
    memo_vue_lwk();
    reaffiche_panels();
}

// The eye and the target written, rebuilt and linked; 6 when an element could not be written
// (what was written then goes again), else 0.
int cree_camera(int nofo, int* oeil, int* cible)
{
    *oeil = *cible = MAXELT_gen;
    const int r = ecrit_lwk_camera_oeil(1, 0, istate[IS_PLAN_ACTIF], istate[IS_TRAIT], istate[IS_COULEUR], istate[IS_GROUPE], istate[IS_COUCHE], istate[IS_MATERIAU],
                                        TYPE_OEIL, oeil);
    if (r)
        return r;
    // The eye's table must be filled before the target is built, because exec_lwk_camera_cible
    // reads the eye's position from it.
    exec_lwk_camera_oeil(nofo, *oeil);
    if (ecrit_lwk_camera_cible(1, 0, istate[IS_PLAN_ACTIF], istate[IS_TRAIT], istate[IS_COULEUR], istate[IS_GROUPE], istate[IS_COUCHE], istate[IS_MATERIAU], TYPE_CIBLE,
                               cible) != 0) {
        // Deletes from the eye to the end of the table, so a failed target never leaves an eye
        // alone in the drawing.
        for (int n = *oeil; !fin_elt(n); n++)
            supprime_elt(n);
        *oeil = MAXELT_gen;
        return 6;
    }
    exec_lwk_camera_cible(nofo, *cible);
    const int aucun = MAXELT_gen;
    // The link runs both ways: the eye carries its target as the following element, the target its
    // eye as the preceding one. lwk_camera_cible_de relies on the first.
    e_lien(*oeil, aucun, *cible);
    e_lien(*cible, *oeil, aucun);
    pleltgeo_c(1, *oeil, 0, 0);
    pleltgeo_c(1, *cible, 0, 0);
    annule_dmoins();
    return 0;
}

void efface(int fen, int n)
{
    // Drawing in mode -4 removes the element from the screen. It works from the element's present
    // geometry, so it has to come before any exec call that changes the table. The mode is 0
    // afterwards.
    istate[IS_MODE_TRACE] = -4;
    pleltgeo_c(fen, n, 0, 0);
    istate[IS_MODE_TRACE] = 0;
}

void signale_table_pleine()
{
    bufi[1] = 0;
    agt_erreur(6);
}

} // namespace

int lwk_camera_cible_de(int oeil)
{
    // The argument must be a valid eye and its link a valid target; anything else gives
    // MAXELT_gen, which callers test with reel.
    if (!reel(oeil) || !valid_elt(oeil) || l_type(oeil) != TYPE_OEIL)
        return MAXELT_gen;
    const int t = l_liesu(oeil);
    return reel(t) && valid_elt(t) && l_type(t) == TYPE_CIBLE ? t : MAXELT_gen;
}

int ecrit_lwk_camera_oeil(int ajoutbdd, int, int plan, int trait, int couleur, int groupe, int couche, int niveau,
                          int type, int* noelt)
{
    if (ajoutbdd) {
        // An index of 0 or less means no element could be added; 6 is returned and no attribute is
        // written.
        const int n = aj_bdd_elt();
        if (n <= 0) {
            *noelt = MAXELT_gen;
            return 6;
        }
        *noelt = n;
    } else {
        // Without ajoutbdd, the element already named by *noelt is rewritten under the same index.
        sup_his(*noelt);
    }
    const int n = *noelt;
    e_plan(plan, n);
    e_type(type, n);
    e_trait(trait, n);
    e_color(couleur, n);
    e_groupe(groupe, n);
    e_couche(couche, n);
    e_ngda(niveau, n);
    return 0;
}

int ecrit_lwk_camera_cible(int ajoutbdd, int typdef, int plan, int trait, int couleur, int groupe, int couche,
                           int niveau, int type, int* noelt)
{
    // Eye and target have the same attributes and differ only by the type passed in; their points
    // come later from the exec functions.
    return ecrit_lwk_camera_oeil(ajoutbdd, typdef, plan, trait, couleur, groupe, couche, niveau, type, noelt);
}

int exec_lwk_camera_oeil(int, int ind)
{
    // These items hold the eye despite their name. The eye's table has this single point.
    const double p[3] = {rstate[RS_CAMERA_CIBLE_X], rstate[RS_CAMERA_CIBLE_Y], rstate[RS_CAMERA_CIBLE_Z]};
    e_tabfca(3, 1, p, ind);
    e_exis(ind);
    traitebdddra(ind);
    return 0;
}

int exec_lwk_camera_cible(int, int ind)
{
    // The target's table has two points: its own position, then the eye's. The item values for the
    // eye serve only when no eye is found below or its table can't be read.
    double p[6] = {rstate[RS_CAMERA_OEIL_X], rstate[RS_CAMERA_OEIL_Y], rstate[RS_CAMERA_OEIL_Z], rstate[RS_CAMERA_CIBLE_X], rstate[RS_CAMERA_CIBLE_Y], rstate[RS_CAMERA_CIBLE_Z]};
    // Searches downwards for the nearest eye at or before ind. With the eye at 12 and its target
    // at 13, the search stops at 12.
    for (int n = ind; n >= 0; n--)
        if (valid_elt(n) && l_type(n) == TYPE_OEIL) {
            premier_point(n, p + 3);
            break;
        }
    e_tabfca(3, 2, p, ind);
    e_exis(ind);
    traitebdddra(ind);
    return 0;
}

int recup_position_camera(double* oeil, double* cible, int* filtre)
{
    bool vu_oeil = false, vu_cible = false;
    // Stops as soon as both kinds have been seen. If two eyes precede the first target, the later
    // one overwrites the earlier. One output may be filled even when the result is 0, so callers
    // must test the result first.
    for (int n = 4; !fin_elt(n) && !(vu_oeil && vu_cible); n++) {
        if (!l_exis(n) || !valid_elt(n))
            continue;
        const int t = l_type(n);
        if (t != TYPE_OEIL && t != TYPE_CIBLE)
            continue;
        double p[3];
        if (!premier_point(n, p))
            continue;
        int err = 0;
        // Positions are brought into plane 1 when the element's plane allows it, so both points
        // are in the same coordinates.
        if (validite_projection(1, l_plan(n), &err))
            proj_3d(1, p);
        // Only the eye decides filtre, that is, whether the camera passes the active window's
        // filter.
        if (t == TYPE_OEIL) {
            std::memcpy(oeil, p, sizeof p);
            vu_oeil = true;
            *filtre = elt_filtre(istate[IS_FENETRE_ACTIVE], n, 0) ? 1 : 0;
        } else {
            std::memcpy(cible, p, sizeof p);
            vu_cible = true;
        }
    }
    return vu_oeil && vu_cible ? 1 : 0;
}

void memo_vue_lwk(void)
{
    // The crossing is deliberate here: the RS_CAMERA_CIBLE items go to memo.oeil and the
    // RS_CAMERA_OEIL items to memo.cible.
    for (int k = 0; k < 3; k++)
        memo.cible[k] = rstate[RS_CAMERA_OEIL_X + k], memo.oeil[k] = rstate[RS_CAMERA_CIBLE_X + k];
    memo.focale = rstate[RS_FOCALE];
    memo.taille = rstate[RS_TAILLE_CAMERA];
    memo.clip_n = rstate[RS_CLIP_PROCHE];
    memo.clip_f = rstate[RS_COUPE_LOIN];
}

int maj_vue_lwk(void)
{
    const double focale = rstate[RS_FOCALE], taille = rstate[RS_TAILLE_CAMERA], clip_n = rstate[RS_CLIP_PROCHE], clip_f = rstate[RS_COUPE_LOIN];
    double oeil[3], cible[3];
    int filtre = 0;
    // Without a complete camera, or with its eye filtered out of the active window, nothing is
    // redrawn and the memo stays unchanged.
    if (!recup_position_camera(oeil, cible, &filtre) || !filtre)
        return 0;
    // The comparison is exact, with no tolerance: the smallest change in any of the ten values
    // causes a redraw.
    bool pareil = focale == memo.focale && taille == memo.taille && clip_n == memo.clip_n && clip_f == memo.clip_f;
    for (int k = 0; k < 3; k++)
        pareil = pareil && rstate[RS_CAMERA_OEIL_X + k] == memo.cible[k] && rstate[RS_CAMERA_CIBLE_X + k] == memo.oeil[k];
    if (pareil)
        return 0;
    int e = MAXELT_gen;
    for (int n = 4; !fin_elt(n); n++)
        if (l_exis(n) && valid_elt(n) && l_type(n) == TYPE_OEIL) {
            e = n;
            break;
        }
    // The target is the eye's own, as its link gives it: never another element.
    const int t = lwk_camera_cible_de(e);
    if (!reel(e))
        return 0;
    // The old focal length, size and clipping go back into the items while the elements are
    // erased, so that the erasing pass uses the values they were drawn with. The positions need no
    // such step, since they still stand in the elements' tables.
    rstate[RS_FOCALE] = memo.focale, rstate[RS_TAILLE_CAMERA] = memo.taille, rstate[RS_CLIP_PROCHE] = memo.clip_n, rstate[RS_COUPE_LOIN] = memo.clip_f;
    if (reel(t))
        efface(0, t);
    efface(0, e);
    // The new values return before the rebuild and the redraw.
    rstate[RS_FOCALE] = focale, rstate[RS_TAILLE_CAMERA] = taille, rstate[RS_CLIP_PROCHE] = clip_n, rstate[RS_COUPE_LOIN] = clip_f;
    // Eye first: the target then picks up the new eye position from the eye's table. The function
    // code passed is not used.
    exec_lwk_camera_oeil(30315, e);
    if (reel(t))
        exec_lwk_camera_cible(30316, t);
    pleltgeo_c(0, e, 0, 0);
    if (reel(t))
        pleltgeo_c(0, t, 0, 0);
    // Done last, because the erasing above needed the former values.
    memo_vue_lwk();
    return 0;
}

int moniteur_deplace_camera(int nofo, int)
{
    allumefctm(nofo, istate[IS_COULEUR_FONCTION]);
    // State 1 picks an element, state 2 asks for a new eye, state 3 for a new target. One
    // successful move ends the command.
    int etat = 1, elt = MAXELT_gen, resultat = 0;
    while (true) {
        if (etat == 1) {
            bufi[2] = TYPE_OEIL;
            AGT_RECHERCHE q;
            const int r = agt_elt_reference(&q);
            // There is no earlier step to go back to, so RETOUR simply asks for the element again.
            if (r == RETOUR)
                continue;
            if (r) {
                resultat = r;
                break;
            }
            if (!reel(q.pos1) || !valid_elt(q.pos1))
                continue;
            const int t = l_type(q.pos1);
            if (t == TYPE_OEIL)
                etat = 2;
            else if (t == TYPE_CIBLE)
                etat = 3;
            else
                continue;
            elt = q.pos1;
            continue;
        }
        double p[3];
        const bool oeil = etat == 2;
        const double depuis[3] = {oeil ? rstate[RS_CAMERA_OEIL_X] : rstate[RS_CAMERA_CIBLE_X], oeil ? rstate[RS_CAMERA_OEIL_Y] : rstate[RS_CAMERA_CIBLE_Y],
                                  oeil ? rstate[RS_CAMERA_OEIL_Z] : rstate[RS_CAMERA_CIBLE_Z]};
        PARAM_MIRE m = mire_segment(depuis);
        const int r = lit_point(oeil ? 6 : 7, &m, p);
        // RETOUR here repeats the request for the point; the element picked is kept.
        if (r == RETOUR || r == 1)
            continue;
        if (r) {
            resultat = r;
            break;
        }
        // Locked coordinates are left out, so an eye with its third coordinate locked moves in the
        // other two only.
        range_point(oeil ? 80 : 77, p);
        apres_point();
        const int w = 0;
        if (oeil) {
            // The target is the eye's own, as its link gives it: never another element.
            const int t = lwk_camera_cible_de(elt);
            // Moving the eye also changes the target, whose table contains the eye's position.
            // Both are erased before either is rebuilt, then both are drawn.
            efface(w, elt);
            if (reel(t))
                efface(w, t);
            exec_lwk_camera_oeil(nofo, elt);
            if (reel(t))
                exec_lwk_camera_cible(nofo, t);
            pleltgeo_c(w, elt, 0, 0);
            if (reel(t))
                pleltgeo_c(w, t, 0, 0);
        } else {
            // Moving the target leaves the eye's table as it is, so only the target is redrawn.
            efface(w, elt);
            exec_lwk_camera_cible(nofo, elt);
            pleltgeo_c(w, elt, 0, 0);
        }
        resultat = nofo;
        break;
    }
    allumefctm(nofo, 15);
    return resultat;
}

int lwk_camera(int nofo, int ind)
{
    double oeil[3], cible[3];
    int filtre = 0;
    // An eye and a target already present turn the command into a move, so it doesn't create a
    // second camera.
    if (recup_position_camera(oeil, cible, &filtre))
        return moniteur_deplace_camera(nofo, ind);
    allumefctm(nofo, istate[IS_COULEUR_FONCTION]);
    int etape = 1, resultat = 0;
    bool complet = false;
    while (true) {
        double p[3];
        int r;
        if (etape == 1) {
            PARAM_MIRE m;
            init_param_mire(&m);
            m.t = 0;
            r = lit_point(6, &m, p);
            if (r == RETOUR || r == 1)
                continue;
        } else {
            const double depuis[3] = {rstate[RS_CAMERA_CIBLE_X], rstate[RS_CAMERA_CIBLE_Y], rstate[RS_CAMERA_CIBLE_Z]};
            PARAM_MIRE m = mire_segment(depuis);
            r = lit_point(5, &m, p);
            // From the target step, RETOUR goes back to the eye, whereas in the eye step it only
            // repeats the question.
            if (r == RETOUR) {
                etape = 1;
                continue;
            }
            if (r == 1)
                continue;
        }
        if (r) {
            resultat = r;
            break;
        }
        // Each point reaches the items at once; leaving the command at the target step keeps the
        // eye already given, but creates no element.
        range_point(etape == 1 ? 80 : 77, p);
        apres_point();
        if (etape == 1) {
            etape = 2;
            continue;
        }
        complet = true;
        break;
    }
    // Elements are written only when both points have been entered.
    if (complet) {
        int e = 0, t = 0;
        if (cree_camera(nofo, &e, &t) != 0) {
            // A camera that cannot be written is said so; the command ends.
            signale_table_pleine();
            resultat = 0;
        } else {
            lwk_camera_affiche();
            resultat = nofo;
        }
    }
    allumefctm(nofo, 15);
    // A cancel is reported as 0; other codes pass through.
    return resultat == NOFO_ANNULE ? 0 : resultat;
}

void lwk_camera_affiche(void)
{
    // Three cases: a matching window is reused, a window of state 1 that doesn't match is closed
    // and reopened, and any other state gets a new window with its own view and primitives. A
    // failed opening leaves fen_visu at -1 and stops before the rendering.
    if (fenetre_speciale_existe() == 1) {
        if (fenetre_identique()) {
            // Pixel bounds are inclusive, hence the + 1: columns 0 to 639 give a width of 640.
            istate[IS_LARGEUR_IMAGE] = get_xfen_d(fen_visu) - get_xfen_g(fen_visu) + 1;
            istate[IS_HAUTEUR_IMAGE] = get_yfen_h(fen_visu) - get_yfen_b(fen_visu) + 1;
            reaffiche_un_item_panels(3, 104);
            reaffiche_un_item_panels(3, 105);
            grx_reaffiche_fenetre(get_nofen_systeme(fen_visu));
        } else {
            close_fenetre_speciale();
            lwk_ouvre_fenetre_rendu(21, 1);
            if (fen_visu == -1)
                return;
        }
    } else {
        if (fenetre_speciale_existe())
            close_fenetre_speciale();
        lwk_ouvre_fenetre_rendu(21, 1);
        if (fen_visu == -1)
            return;
        // Only a newly created rendering window needs its view set and the primitives built.
        lwk_vue_independante();
        creation_primitives_lwk(1);
    }
    memo_visu();
    lwk_set_control_values(13, 1);
    reaffiche_rendu(0, -1);
}

void lwk_cam_maj_lst(void)
{
    for (int i = 0; i < nb_camera; i++) {
        // The list is one block of LONG_SSTATE-byte lines, grown by a line at a time: with two
        // lines present, the third starts at 2 * LONG_SSTATE. The list is not emptied here, so
        // names already in it would appear twice.
        const unsigned avant = unsigned(lnstate[LISTE_CAMERAS]) * LONG_SSTATE;
        char* l = static_cast<char*>(lsstate[LISTE_CAMERAS] ? reallocC(lsstate[LISTE_CAMERAS], avant, avant + LONG_SSTATE)
                                                            : mallocC(LONG_SSTATE));
        // The pointer and the count change only after a successful allocation, so on failure the
        // lines already added remain usable.
        if (!l)
            return;
        lsstate[LISTE_CAMERAS] = l;
        char* ligne = l + avant;
        std::memset(ligne, 0, LONG_SSTATE);
        // The precision limits the read to the record's field, even if the name fills it.
        std::snprintf(ligne, LONG_SSTATE, "%.*s", int(sizeof tab_camera[i].nom - 1), tab_camera[i].nom);
        lnstate[LISTE_CAMERAS]++;
    }
}

void lwk_cam_maj_sst(int ind)
{
    // Kept so that the elements can be erased with the values in force before the stored camera
    // was applied.
    const double focale_avant = rstate[RS_FOCALE], clip_avant = rstate[RS_CLIP_PROCHE];
    double oeil[3], cible[3];
    int filtre = 0;
    const bool camera = recup_position_camera(oeil, cible, &filtre) != 0;
    // A camera filtered out of the active window blocks the whole change, including the dialog's
    // items.
    if (camera && !filtre)
        return;
    if (ind < 0 || ind >= nb_camera)
        return;
    const lw_camera& c = tab_camera[ind];
    std::memset(sstate[84], 0, LONG_SSTATE);
    std::snprintf(sstate[84], LONG_SSTATE, "%.*s", int(sizeof c.nom - 1), c.nom);
    // Crossed as in the memo: the stored target goes to the RS_CAMERA_OEIL items and the stored
    // eye to the RS_CAMERA_CIBLE items.
    for (int k = 0; k < 3; k++)
        rstate[RS_CAMERA_OEIL_X + k] = c.cible[k], rstate[RS_CAMERA_CIBLE_X + k] = c.oeil[k];
    bstate[BS_CAMERA_FOCALE] = c.type_pers;
    rstate[RS_CLIP_PROCHE] = c.clipping;
    // The single fov field holds the focal length in perspective and the view size in parallel.
    // Only the matching item, 83 or 107, stays active in panel 4.
    if (c.type_pers) {
        rstate[RS_FOCALE] = c.fov;
        change_activite_un_item_panels(4, 83, 1);
        change_activite_un_item_panels(4, 107, 0);
    } else {
        rstate[RS_TAILLE_CAMERA] = c.fov;
        change_activite_un_item_panels(4, 83, 0);
        change_activite_un_item_panels(4, 107, 1);
    }
    const double focale = rstate[RS_FOCALE], clip = rstate[RS_CLIP_PROCHE];
    for (int i = 77; i <= 83; i++)
        reaffiche_un_item_panels(4, i);
    reaffiche_un_item_panels(4, 107);
    reaffiche_un_item_panels(4, 108);
    reaffiche_un_item_panels(2, 79);
    if (camera) {
        const int w = istate[IS_FENETRE_ACTIVE];
        // Visits each eye of the drawing, so with several cameras all of them take the stored
        // position.
        for (int e = 0; !fin_elt(e); e++) {
            if (!valid_elt(e) || l_type(e) != TYPE_OEIL)
                continue;
            const int t = lwk_camera_cible_de(e);
            // The former values are in place only during the erasing; the new ones return before
            // the rebuild.
            rstate[RS_FOCALE] = focale_avant, rstate[RS_CLIP_PROCHE] = clip_avant;
            efface(w, e);
            if (reel(t))
                efface(w, t);
            rstate[RS_FOCALE] = focale, rstate[RS_CLIP_PROCHE] = clip;
            exec_lwk_camera_oeil(0, e);
            if (reel(t))
                exec_lwk_camera_cible(0, t);
            pleltgeo_c(w, e, 0, 0);
            if (reel(t))
                pleltgeo_c(w, t, 0, 0);
        }
    } else {
        // With no complete camera in the drawing, one is created from the items just filled.
        int e = 0, t = 0;
        if (cree_camera(0, &e, &t) != 0)
            return;
    }
    lwk_camera_affiche();
}

int lwk_aj_camera(void)
{
    // Eye and target at the same point give no viewing direction, so nothing is stored.
    if (rstate[RS_CAMERA_OEIL_X] == rstate[RS_CAMERA_CIBLE_X] && rstate[RS_CAMERA_OEIL_Y] == rstate[RS_CAMERA_CIBLE_Y] && rstate[RS_CAMERA_OEIL_Z] == rstate[RS_CAMERA_CIBLE_Z])
        return 0;
    if (!sstate[84][0] || !std::strcmp(sstate[84], SANS_NOM)) {
        bufi[1] = GROUPE;
        agt_erreur(16);
        return 0;
    }
    int place = -1;
    // Only a name that fits the record can match. A 25-character name is added as a new record
    // even if its first 19 characters equal a stored name. With several matches, the last one is
    // taken.
    for (int i = 0; i < nb_camera; i++)
        if (!std::strncmp(tab_camera[i].nom, sstate[84], sizeof tab_camera[i].nom - 1) &&
            std::strlen(sstate[84]) < sizeof tab_camera[i].nom)
            place = i;
    if (place >= 0) {
        int fen = 0, reponse = 0;
        // An existing camera is overwritten only on answer 2; any other reply leaves it unchanged.
        if (question_mess(11, GROUPE, &fen, &reponse) != 0 || reponse != 2)
            return 0;
    } else {
        const unsigned avant = unsigned(nb_camera) * sizeof(lw_camera);
        // The table grows by exactly one record. On failure, both tab_camera and nb_camera keep
        // their former values.
        void* t = tab_camera ? reallocC(tab_camera, avant, avant + sizeof(lw_camera)) : mallocC(sizeof(lw_camera));
        if (!t)
            return 0;
        tab_camera = static_cast<lw_camera*>(t);
        place = nb_camera++;
        note_table_cameras();
    }
    lw_camera& c = tab_camera[place];
    // The zero fill also supplies the name's terminator, since the copy below stops one byte short
    // of the field.
    std::memset(&c, 0, sizeof c);
    // A name longer than the record holds is cut to its first 19 characters.
    std::strncpy(c.nom, sstate[84], sizeof c.nom - 1);
    for (int k = 0; k < 3; k++)
        c.oeil[k] = rstate[RS_CAMERA_CIBLE_X + k], c.cible[k] = rstate[RS_CAMERA_OEIL_X + k];
    c.type_pers = bstate[BS_CAMERA_FOCALE];
    // Stored according to the projection, the way lwk_cam_maj_sst reads it back.
    c.fov = bstate[BS_CAMERA_FOCALE] ? rstate[RS_FOCALE] : rstate[RS_TAILLE_CAMERA];
    c.clipping = rstate[RS_CLIP_PROCHE];
    maj_liste_state(LISTE_CAMERAS);
    grx_modif_items_liste(LISTE_CAMERAS);
    return 0;
}

int lwk_supp_camera(void)
{
    // Needs a selection in the list; its first entry is the index in tab_camera, so list and table
    // must stay in the same order.
    if (listate[LISTE_CAMERAS] <= 0 || !lcstate[LISTE_CAMERAS])
        return 0;
    const int i = lcstate[LISTE_CAMERAS][0];
    if (i < 0 || i >= nb_camera)
        return 0;
    // Closes the gap while keeping the order: with 5 cameras and i = 1, the 3 records after it
    // move down. For the last record the count is 0 and nothing moves.
    std::memmove(&tab_camera[i], &tab_camera[i + 1], size_t(nb_camera - i - 1) * sizeof(lw_camera));
    // The size is taken before nb_camera drops, because freeC and reallocC are given the block's
    // former size.
    const unsigned avant = unsigned(nb_camera) * sizeof(lw_camera);
    if (nb_camera == 1) {
        freeC(tab_camera, avant);
        // A null pointer makes the next lwk_aj_camera allocate a new table instead of growing a
        // freed one.
        tab_camera = nullptr;
    } else {
        tab_camera = static_cast<lw_camera*>(reallocC(tab_camera, avant, avant - sizeof(lw_camera)));
    }
    nb_camera--;
    // The placeholder keeps the removed camera from being stored again until a name is entered.
    std::strcpy(sstate[84], SANS_NOM);
    reaffiche_un_item_panels(1, 84);
    maj_liste_state(LISTE_CAMERAS);
    grx_modif_items_liste(LISTE_CAMERAS);
    return 0;
}

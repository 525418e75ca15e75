// Turning the piece with the numeric keypad: the key interpreter and the motion engine shared by
// the instantaneous rotation of a window's view and the piece rotation in window 17, the memory
// of the windows' views during a rotation run, and the commands.
#include "ba_pie.h"

#include "agc_dia.h"
#include "ap_cmd.h"
#include "ba_cal.h"
#include "ba_dmo.h"
#include "ba_mon.h"
#include "ge_blo.h"
#include "ba_sta.h"
#include "ba_str.h"
#include "ba_svc.h"
#include "ba_vue.h"
#include "ba_zom.h"
#include "bd_geo.h"
#include "bd_pla.h"
#include "ge_pla.h"
#include "gr_ent.h"
#include "gr_fen.h"
#include "gr_uti.h"
#include "io_fer.h"
#include "io_fmn.h"
#include "io_ini.h"
#include "x11_fen.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>
#include <iterator>
#include <thread>

namespace {

// Window 17 shows the piece being turned. The tests against this bound keep picked and
// instantaneously rotated windows in the range 1 to 16, so window 17 is never its own reference.
constexpr int FEN_PIECE = 17;
// A window whose tp has this value refuses the turning steps of the engine, while zoom and pan
// still work in it.
constexpr int SANS_ROTATION = 12;
constexpr int CURSEUR_ROTATION = 4;

// Break keys of brkkbd.
enum {
    // These codes share one switch with plain characters such as '5' or '.', so a new code must
    // not equal a character already used there. The loops read 0 as no key waiting.
    T_ECHAP = 1, T_RETOUR = 2, T_ESPACE = 3, T_MOINS = 4, T_PLUS = 5, T_FOIS = 17, T_DIVISE = 18,
    T_EFFACE = 19
};
// Actions of the motion engine.
enum { A_RIEN = 0, A_RETOUR_DEBUT = 13, A_ARRET = 50, A_SANS_PLAN = 57, A_ISOMETRIE = 58, A_PLAN_COURANT = 99 };
// Must stay non-zero and different from ANNULE: the loops run while the exit value is zero, then
// compare it with ANNULE to drop or keep the result.
enum { SORTIE_VALIDE = 1 };

// Views of the windows in the last rotation run: before it, and at its start after re-centring.
double memo_scale_piece[NB_FENETRES_STATE][4];
double memo_mat_piece[NB_FENETRES_STATE][12];
double mat_xyz_piece[NB_FENETRES_STATE][12];
double cad_xyz_piece[NB_FENETRES_STATE][4];
// Windows memorised by the rotation run under way: a window only gets back or keeps a view that
// its run memorised, and a run ends with its return or its keep.
bool en_cours[NB_FENETRES_STATE];

const double IDENTITE[12] = {1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0};

// The order is x min, x max, y min, y max, the same order in which setscale takes its arguments,
// so a saved extent can be handed back entry by entry.
void lit_etendue(int w, double e[4])
{
    e[0] = get_xut_min(w), e[1] = get_xut_max(w), e[2] = get_yut_min(w), e[3] = get_yut_max(w);
}

// The waiting loops sleep between polls when nothing moves.
void attend_touche(void) { std::this_thread::sleep_for(std::chrono::milliseconds(10)); }

// Turns the matrix by angle (degrees) about axis 0 (x), 1 (y) or 2 (z): matrix = R x matrix.
void tourne(double* matrix, int axe, double degres)
{
    const double a = degres * M_PI / 180;
    double r[9];
    // mat_dir2 takes the angles in the order z, y, x. Only the chosen axis gets a non-zero angle,
    // so r is a rotation about a single axis.
    mat_dir2(axe == 2 ? a : 0, axe == 1 ? a : 0, axe == 0 ? a : 0, r);
    mat_pro(matrix, r, matrix);
}

// Action 1 to 6 (or 51 to 56): axis and sign.
void tourne_action(double* matrix, int action, double pas)
{
    // Odd actions turn negatively and even ones positively, two per axis. Action 4 gives k = 3, so
    // axis 1 and +pas; action 54 gives 53 % 50 = 3, the same turn with the caller's other step.
    const int k = (action - 1) % 50;
    tourne(matrix, k / 2, k % 2 ? pas : -pas);
}

// The canonical form of plane p's position element into the first 12 entries; identity for none.
void matrice_plan(int p, double* matrix)
{
    // Identity goes in first, so each early way out leaves a usable matrix: no plane, no position
    // element, or a read that does not give exactly 12 values.
    memcpy(matrix, IDENTITE, sizeof IDENTITE);
    const int pos = p > 0 ? lire_pos_pla(p) : 0;
    if (pos <= 0)
        return;
    // The capacity in, the count read out.
    int32_t nb = 12;
    // The read goes to a local array, so an incomplete one cannot leave the caller with half a
    // matrix.
    double t[12];
    if (l_tabfca(1, &nb, t, pos) && nb == 12)
        memcpy(matrix, t, sizeof t);
}

// Returns the window under the cursor only if it is listed in ordfen, whose entries are used from
// 1; otherwise 0, which the caller replaces with the first window.
int fenetre_sous_curseur(void)
{
    const int w = recup_fenetre_curseur();
    for (int k = 1; k <= istate[IS_NB_FENETRES]; ++k)
        if (ordfen[k] == w)
            return w;
    return 0;
}

}  // namespace

// Only updates the state: it neither draws nor moves anything. Mode 0 sets actions that stay in
// force, so passes with key 0 carry the motion on; mode 1 sets single steps that the engine ends
// itself. The result is always 0, so callers read action and exit instead.
int traite_touche_manipulation(int key, int* mode, int source, int* action, int* exit, double* rotation_step,
                               double* zoom_step, double* pan_step, double* step_rotation)
{
    switch (key) {
    // For source 0, Escape works in two stages: while an action is set it asks for the return to
    // the start, which leaves A_RIEN, and a second Escape then cancels. Sources 1 and 2 cancel at
    // once.
    case T_ECHAP:
        if (source == 1 || source == 2 || *action == A_RIEN)
            *exit = ANNULE;
        else
            *action = A_RETOUR_DEBUT;
        return 0;
    // The stop is set together with the exit so that the view loop makes its final redraw in the
    // same pass.
    case T_RETOUR:
        *action = A_ARRET;
        *exit = SORTIE_VALIDE;
        return 0;
    case T_ESPACE:
        if (source != 2)
            *action = A_ARRET;
        return 0;
    case '5':
        *action = A_PLAN_COURANT;
        return 0;
    default:
        break;
    }
    if (*mode == 0) {
        switch (key) {
        case '2': *action = 1; break;
        case '8': *action = 2; break;
        case '6': *action = 3; break;
        case '4': *action = 4; break;
        case '7': *action = 5; break;
        case '9': *action = 6; break;
        case T_MOINS: *action = 7; break;
        case T_PLUS: *action = 8; break;
        case '.': *action = 9; break;
        case '0': *action = 10; break;
        case '3': *action = 11; break;
        case '1': *action = 12; break;
        // The key changes the step of the motion under way and leaves the action alone. With
        // action 3 and a step of 2 degrees, multiply gives 4 and divide gives 1; with no motion
        // set, nothing changes.
        case T_FOIS:
        case T_DIVISE: {
            const double f = key == T_FOIS ? 2.0 : 0.5;
            if (*action >= 1 && *action <= 6)
                *rotation_step *= f;
            else if (*action == 7 || *action == 8)
                *zoom_step *= f;
            else if (*action >= 9 && *action <= 12)
                *pan_step *= f;
            break;
        }
        // Switches to single steps. The action is cleared too, otherwise the continuous motion
        // would go on in a mode whose keys no longer control its speed.
        case T_EFFACE:
            *action = A_RIEN;
            *mode = 1;
            break;
        default:
            break;
        }
        return 0;
    }
    switch (key) {
    case '2': *action = 51; break;
    case '8': *action = 52; break;
    case '6': *action = 53; break;
    case '4': *action = 54; break;
    case '7': *action = 55; break;
    case '9': *action = 56; break;
    case '0': *action = A_SANS_PLAN; break;
    case '.': *action = A_ISOMETRIE; break;
    // Single steps have their own angle, so the continuous speed is kept: from 90 degrees,
    // multiply gives 180 and divide gives 45. It can be changed before any turn is made.
    case T_FOIS: *step_rotation *= 2; break;
    case T_DIVISE: *step_rotation /= 2; break;
    case T_EFFACE:
        *action = A_RIEN;
        *mode = 0;
        break;
    default:
        break;
    }
    return 0;
}

// Interprets the key, then carries out one step of the resulting action. It must be called on
// every pass, even with key 0, for a continuous motion to advance. Returns 1 when the action was
// handled, including a stop, and 0 when there is nothing to do. The action may be changed on
// return, so callers test it after the call.
int caracteristiques_rotationxyx_piece(int source, int window, int* mode, int key, int* action, int* exit,
                                       double starting_matrix[12], double matrix[12], double starting_x,
                                       double starting_y, double* ratio, double* centre_x, double* centre_y,
                                       double* rotation_step, double* zoom_step, double* pan_step,
                                       double* step_rotation)
{
    *centre_x = (get_xut_min(window) + get_xut_max(window)) / 2;
    *centre_y = (get_yut_min(window) + get_yut_max(window)) / 2;
    traite_touche_manipulation(key, mode, source, action, exit, rotation_step, zoom_step, pan_step, step_rotation);
    const bool fixe = tp[window] == SANS_ROTATION;
    const int a = *action;
    if (a >= 1 && a <= 6) {
        if (!fixe)
            tourne_action(matrix, a, *rotation_step);
    } else if (a == A_ARRET) {
    } else if (a == 7) {
        // The ratio follows the extent: it changes only with a stretching.
        const double r = *ratio / (1 - *zoom_step);
        if (r < 20) {
            *ratio = r;
            stretching(window, *centre_x, *centre_y, 1 - *zoom_step);
        } else {
            *action = 8;
        }
    } else if (a == 8) {
        // The mirror of action 7: the ratio falls, and at 0.05 the direction reverses without a
        // stretching.
        const double r = *ratio / (1 + *zoom_step);
        if (r > 0.05) {
            *ratio = r;
            stretching(window, *centre_x, *centre_y, 1 + *zoom_step);
        } else {
            *action = 7;
        }
    } else if (a >= 9 && a <= 12) {
        const double demi = (get_xut_max(window) - get_xut_min(window)) / 2;
        double x = *centre_x, y = *centre_y;
        switch (a) {
        case 9:
            // The limit is tested before the move, and the present step is still made in the old
            // direction; the reversed action counts from the next call. The three other directions
            // work the same way.
            if (starting_x - demi > x - *pan_step)
                *action = 10;
            x -= *pan_step;
            break;
        case 10:
            if (starting_x + demi < x + *pan_step)
                *action = 9;
            x += *pan_step;
            break;
        case 11:
            if (starting_y - demi > y - *pan_step)
                *action = 12;
            y -= *pan_step;
            break;
        default:
            if (starting_y + demi < y + *pan_step)
                *action = 11;
            y += *pan_step;
            break;
        }
        // A factor of 1 moves the centre and keeps the size, so the zoom ratio needs no update.
        stretching(window, x, y, 1.0);
        // Moves the pan from the extent into the origin of ma[window]. In a view rotation that is
        // the very matrix being turned, so later steps start from the new centre.
        recentre_fenetrexyz_piece(window);
    } else if (a == A_RETOUR_DEBUT) {
        // All twelve entries are copied, so the origin shifted by pans comes back along with the
        // orientation.
        memcpy(matrix, starting_matrix, 12 * sizeof(double));
        // The accumulated ratio cancels the zoom: after one step by 0.99 it is 1 / 0.99, and the
        // product is 1. It must be used before it is reset.
        stretching(window, starting_x, starting_y, *ratio);
        *ratio = 1;
        *action = A_RIEN;
    } else if (a >= 51 && a <= 56) {
        // One turn, then the action becomes a stop; left as it was, it would repeat on each pass.
        if (!fixe)
            tourne_action(matrix, a, *step_rotation);
        *action = A_ARRET;
    } else if (a == A_SANS_PLAN || a == A_ISOMETRIE || a == A_PLAN_COURANT) {
        // These orientations bring the centre back to the start but keep the current zoom, since
        // the factor is 1 and the ratio is untouched.
        stretching(window, starting_x, starting_y, 1.0);
        *centre_x = starting_x, *centre_y = starting_y;
        // Plane 0 makes matrice_plan give the identity, which is what A_SANS_PLAN relies on.
        int p = 0;
        if (a == A_ISOMETRIE) {
            // The test used depends on the kind of work; when it finds no plane, plane 1 stands
            // in, so this action never falls back to the identity for want of a number.
            p = istate[IS_GENRE_TRAVAIL] == 1 ? test_isometrique() : test_axonometrique();
            if (p == 0)
                p = 1;
        } else if (a == A_PLAN_COURANT) {
            p = istate[IS_PLAN_ACTIF];
        }
        matrice_plan(p, matrix);
        *action = A_ARRET;
    } else {
        return 0;
    }
    return 1;
}

// Opens a run for the listed windows. Each view is saved twice, before and after re-centring: the
// first copy is what a cancel restores, the second is what comp_fenetrexyz_piece measures movement
// against.
int init_fenetrexyz_piece(void)
{
    for (int k = 1; k <= istate[IS_NB_FENETRES]; ++k) {
        const int w = ordfen[k];
        // The window number indexes all the memory tables, so an entry outside them is skipped and
        // takes no part in the run.
        if (w < 0 || w >= NB_FENETRES_STATE)
            continue;
        en_cours[w] = true;
        lit_etendue(w, memo_scale_piece[w]);
        memcpy(memo_mat_piece[w], ma[w], sizeof memo_mat_piece[w]);
        recentre_fenetrexyz_piece(w);
        memcpy(mat_xyz_piece[w], ma[w], sizeof mat_xyz_piece[w]);
        lit_etendue(w, cad_xyz_piece[w]);
    }
    return 0;
}

// Makes the middle of the window the origin of its frame: the extent becomes symmetric about zero
// and the origin in ma moves to the matching point in space.
int recentre_fenetrexyz_piece(int window)
{
    if (window < 0 || window >= NB_FENETRES_STATE)
        return 0;
    // setscale takes no window number, so the window has to be selected first.
    select_fenetre(window);
    double e[4];
    lit_etendue(window, e);
    double c[3] = {(e[0] + e[1]) / 2, (e[2] + e[3]) / 2, rstate[RS_ALTITUDE]};
    // An extent from 100 to 300 has its centre at 200 and becomes -100 to 100. The centre was
    // taken from the copy in e, so the new scale does not disturb it.
    setscale(e[0] - c[0], e[1] - c[0], e[2] - c[1], e[3] - c[1]);
    // The frame is computed from the old matrix, and invproj_3d turns the centre into a space
    // point with it. Writing the new origin first would convert the centre in the wrong frame.
    calcule_repere_fen_forcee_3d(ma[window], np[window], 0);
    invproj_3d(1, c);
    memcpy(ma[window] + 9, c, sizeof c);
    return 0;
}

// Returns 1 if the window belongs to the run and its matrix or extent has moved by more than tolC
// since the re-centring. Comparing with the view saved before it would report windows that nobody
// turned.
int comp_fenetrexyz_piece(int window)
{
    if (window < 0 || window >= NB_FENETRES_STATE || !en_cours[window])
        return 0;
    double e[4];
    lit_etendue(window, e);
    for (int i = 0; i < 12; ++i)
        if (std::fabs(ma[window][i] - mat_xyz_piece[window][i]) > tolC)
            return 1;
    for (int i = 0; i < 4; ++i)
        if (std::fabs(e[i] - cad_xyz_piece[window][i]) > tolC)
            return 1;
    return 0;
}

// Cancels the run. Windows that moved get back the view saved before the re-centring and are
// redrawn; the others are skipped and keep their re-centred frame.
int retour_fenetrexyz_piece(void)
{
    for (int k = 1; k <= istate[IS_NB_FENETRES]; ++k) {
        const int w = ordfen[k];
        if (!comp_fenetrexyz_piece(w))
            continue;
        memcpy(ma[w], memo_mat_piece[w], sizeof ma[w]);
        select_fenetre(w);
        const double* e = memo_scale_piece[w];
        setscale(e[0], e[1], e[2], e[3]);
        redessine_c(w, 0);
    }
    // Closing the run stops a later call from restoring or keeping views that are out of date.
    std::fill(std::begin(en_cours), std::end(en_cours), false);
    return 0;
}

// Keeps the run's result: only windows that moved have their view type updated from the new matrix
// and are named afresh.
int majvue_fenetrexyz_piece(void)
{
    for (int k = 1; k <= istate[IS_NB_FENETRES]; ++k) {
        const int w = ordfen[k];
        if (!comp_fenetrexyz_piece(w))
            continue;
        maj_typevue(w, ma[w]);
        affecte_nom_fenetre(w);
    }
    std::fill(std::begin(en_cours), std::end(en_cours), false);
    return 0;
}

// Runs the interactive loop on a window from 1 to 16, turning ma[window] in place, and returns how
// it ended. The views are kept or restored for the whole run, and the former cursor is put back in
// both cases.
int calcul_rotation_instantanneexyz_piece(int window)
{
    if (window < 1 || window >= FEN_PIECE)
        return ANNULE;
    const int curseur = grx_recup_curseur_graphique();
    change_curseur_graphique(CURSEUR_ROTATION);
    init_fenetrexyz_piece();
    double depart[12];
    // Taken after init_fenetrexyz_piece, so the starting matrix and the centre read below both
    // belong to the re-centred frame.
    memcpy(depart, ma[window], sizeof depart);
    double ratio = 1;
    const double sx = (get_xut_min(window) + get_xut_max(window)) / 2;
    const double sy = (get_yut_min(window) + get_yut_max(window)) / 2;
    double cx = sx, cy = sy;
    // The pan step follows the window's height: a height of 200 gives steps of 2.
    double pas_rot = 2, pas_zoom = 0.01, pas_pan = (get_yut_max(window) - get_yut_min(window)) / 100, pas_tour = 90;
    // Mode 1 means the keys first give single steps of 90 degrees; the erase key switches to
    // continuous motion.
    int mode = 1, action = A_RIEN, sortie = 0;
    while (!sortie) {
        const int key = brkkbd();
        const int connue = caracteristiques_rotationxyx_piece(1, window, &mode, key, &action, &sortie, depart,
                                                              ma[window], sx, sy, &ratio, &cx, &cy, &pas_rot,
                                                              &pas_zoom, &pas_pan, &pas_tour);
        // A stop gets one redraw with argument 0, then becomes A_RIEN so that idle passes do not
        // redraw. Passes in motion use argument 2.
        if (connue && action == A_ARRET) {
            redessine_c(window, 0);
            action = A_RIEN;
        } else if (connue && action != A_RIEN) {
            redessine_c(window, 2);
        }
        // Sleeps only when no key came and nothing moves, so a continuous motion runs without
        // added delay.
        if (!key && (action == A_RIEN || action == A_ARRET) && !sortie)
            attend_touche();
    }
    if (sortie == ANNULE)
        retour_fenetrexyz_piece();
    else
        majvue_fenetrexyz_piece();
    change_curseur_graphique(curseur);
    return sortie;
}

int rotation_instantanneexyz_piece(int code, int)
{
    // The former flag is kept and put back at the end, so a call made while it is already set does
    // not clear it.
    const int memo193 = bstate[BS_ROTATION_INSTANTANEE];
    bstate[BS_ROTATION_INSTANTANEE] = 1;
    allumefctm(code, istate[IS_COULEUR_FONCTION]);
    dispm(978, 0);
    const int sous = fenetre_sous_curseur();
    // With a single window the cursor position does not matter; with several, the first listed one
    // serves when the cursor is over none of them.
    const int w = istate[IS_NB_FENETRES] == 1 || sous == 0 ? ordfen[1] : sous;
    // The range is checked before tp is indexed; a window outside it gets type 0, which the next
    // test refuses.
    const int t = w >= 1 && w < FEN_PIECE ? tp[w] : 0;
    if (istate[IS_NB_FENETRES] >= 1 && (t == 10 || t == 11 || t == 13 || t == 14)) {
        // The loop turns the window checked here, which becomes the current one.
        istate[IS_FENETRE_ACTIVE] = w;
        calcul_rotation_instantanneexyz_piece(w);
    } else {
        dispe(102, 0, 0);
    }
    allumefctm(code, 15);
    bstate[BS_ROTATION_INSTANTANEE] = memo193;
    return 0;
}

namespace {

// Reference of a piece rotation: the window and its plane, orientation and centre.
struct Reference {
    // Selects between the two families of calls that create, draw and destroy the turned piece.
    // When false, the reference is the identity orientation with a zero centre.
    bool specifique = false;
    int fenetre = 1;
    int pos = 0;  // the reference plane's position element
    double matrice[12];
    double centre[3] = {0, 0, 0};
    double decalage[2] = {0, 0};
};

// Step 1: 0 with the reference, else the answer that ends the command.
int choisit_reference(Reference* ref)
{
    for (;;) {
        PARAM_MIRE mire{};
        int fen = 0, nb = 0;
        double x = 0, y = 0, v = 0;
        const int r = entreedvn(727, 0, &mire, &fen, &x, &y, &v, &nb);
        if (r != 0)
            return r;
        // A typed number is accepted only if it is zero within tolmC: 0 selects the general
        // reference, 5 asks again.
        if (nb > 0) {
            if (std::fabs(v) >= tolmC)
                continue;
            *ref = Reference{};
            memcpy(ref->matrice, IDENTITE, sizeof IDENTITE);
            return 0;
        }
        if (fen < 1 || fen >= FEN_PIECE)
            continue;
        const int pos = lire_pos_pla(np[fen]);
        const int t = pos > 0 ? l_type(pos) : 0;
        if (t != 10 && t != 13 && t != 14) {
            dispe(102, 0, 0);
            continue;
        }
        Reference r2;
        r2.specifique = true;
        r2.fenetre = fen;
        r2.pos = pos;
        int32_t n = 12;
        double t14[12];
        if (!l_tabfca(1, &n, t14, pos) || n != 12)
            continue;
        memcpy(r2.matrice, t14, 12 * sizeof(double));
        const double* origine = t14 + 9;
        double pt[3] = {0, 0, 0};
        int plan = 0, p0 = 0, m0 = 0, p1 = 0, m1 = 0, type = 0, genre = 0;
        // A digitised point becomes the centre of rotation once converted through the frame of its
        // own plane; without one, the origin of the reference plane is used.
        if (point_digit(0, -1, fen, 0, x, y, pt, &plan, &p0, &m0, &p1, &m1, &type, &genre) && genre > 0) {
            calcule_repere_3d(0, plan);
            proj_3d(1, pt);
            memcpy(r2.centre, pt, sizeof pt);
        } else {
            memcpy(r2.centre, origine, 3 * sizeof(double));
        }
        // The shift in the reference plane's axes: the centre seen from the plane origin.
        double d[3] = {r2.centre[0] - origine[0], r2.centre[1] - origine[1], r2.centre[2] - origine[2]};
        double inv[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
        int err = 0;
        // The inverse orientation turns a space vector into components along the plane's axes.
        // With the plane's X axis along space Y, a centre 5 further along space Y gives a shift of
        // (5, 0).
        mat_moins1(r2.matrice, inv, &err);
        mat_coo(inv, d, d);
        r2.decalage[0] = d[0], r2.decalage[1] = d[1];
        // The orientation stays that of the plane, but its origin becomes the chosen centre.
        memcpy(r2.matrice + 9, r2.centre, sizeof r2.centre);
        *ref = r2;
        return 0;
    }
}

// Step 3: the plane of the turned orientation given to the reference window.
void cree_plan_tourne(const Reference& ref, const double* matrix)
{
    // Marks the end of the database before anything is written; the clean-up relies on it.
    const int avant = dernier_elt();
    int plan = lit_max_pla() + 1;
    char num[64];
    str_ftoa(num, plan, 2, 0);
    char nom[96];
    snprintf(nom, sizeof nom, "Plan ROTXYZ %s", num);
    const int nc_ref = ref.specifique ? nc[ref.fenetre] : 0;
    // A plane by three typed points, given in the reference plane's frame: the centre, then one
    // step along the turned X and Y axes.
    double axes[9], centre[3];
    memcpy(axes, matrix, sizeof axes);
    memcpy(centre, ref.centre, sizeof centre);
    int32_t n = 4;
    double rep[12];
    if (ref.pos > 0 && l_tabfca(3, &n, rep, ref.pos) && n == 4) {
        double inv[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
        int err = 0;
        mat_moins1(rep, inv, &err);
        // The origin is removed before the inverse orientation is applied. With an origin at (10,
        // 0, 0) and unturned axes, a centre at (12, 3, 0) becomes (2, 3, 0). Without a reference
        // element the coordinates stay as they are.
        for (int i = 0; i < 3; ++i)
            centre[i] -= rep[9 + i];
        mat_coo(inv, centre, centre);
        mat_pro(inv, axes, axes);
    }
    double pts[3][3];
    // Point 0 is the centre, points 1 and 2 add the first and second axis. With a centre at (2, 3,
    // 0) and unturned axes they are (2, 3, 0), (3, 3, 0) and (2, 4, 0).
    for (int k = 0; k < 3; ++k)
        for (int i = 0; i < 3; ++i)
            pts[k][i] = centre[i] + (k == 0 ? 0.0 : axes[3 * (k - 1) + i]);
    static const double ANGLES[3] = {0, 0, 0};
    int pos = 0;
    int r = ecrit_plan(13110, &plan, 0, nc_ref, -1, -1, -1, -1, -1, -1, -1, -1, ref.pos, 0, 0, 0, 0, 0, 0, 0, 0,
                       0, ANGLES, centre, pts[0], pts[1], pts[2], nom, &pos);
    if (r == 0)
        r = exec_plan(317, pos);
    if (r == 0) {
        maj_tab_pla();
        prep_dmoins(76, 150, plan, pos);
        trace_plan_specif(ref.fenetre, plan, 10, 1.0, 1.0);
        return;
    }
    // Only what this command added goes.
    for (int e = dernier_elt(); e > avant; --e)
        sup_bdd_elt(e);
    if (r > 0)
        dispe(r, 0, 0);
    else
        xerreur(r);
}

}  // namespace

// Code 30051 goes to the instantaneous rotation of a view; the others turn the piece in window 17,
// shaded for 30050. The reference is chosen first, then the window is created, turned and
// destroyed, and the plane is written last.
int rotationxyz_piece(int code, int elt)
{
    if (code == 30051)
        return rotation_instantanneexyz_piece(code, elt);
    const int shaded = code == 30050;
    if (shaded) {
        // A result of -1 ends the command, a positive one replaces the number of colours, and 0
        // keeps the present number, which is still clamped.
        const int r = init_palette_rendu(1, 1, NBCOUL_FAC);
        if (r == -1) {
            agt_erreur(73);
            return ANNULE;
        }
        if (r > 0)
            NBCOUL_FAC = r;
        // Never more bands than the band tables hold.
        NBCOUL_FAC = std::clamp(NBCOUL_FAC, 1, NBCOUL_FAC_MAX);
    }
    Reference ref;
    const int r = choisit_reference(&ref);
    if (r != 0)
        return r == ANNULE ? 0 : r;
    // The engine turns this copy; ref.matrice keeps the orientation of the reference.
    double matrix[12];
    memcpy(matrix, ref.matrice, sizeof matrix);
    int m1 = 0, m2 = 0, m3 = 0, m4 = 0;
    const int ok = ref.specifique ? cree_xyz_specif(shaded, ref.fenetre, &m1, &m2, &m3, &m4, matrix, ref.centre,
                                                    ref.decalage)
                                  : cree_xyz(shaded, ref.fenetre, &m1, &m2, &m3, &m4, matrix);
    if (!ok) {
        dispe(327, 0, 0);
        return 0;
    }
    // Window 17 is tied to no plane while the piece turns.
    np[FEN_PIECE] = -1;
    double ratio = 1;
    const double sx = (get_xut_min(FEN_PIECE) + get_xut_max(FEN_PIECE)) / 2;
    const double sy = (get_yut_min(FEN_PIECE) + get_yut_max(FEN_PIECE)) / 2;
    double cx = sx, cy = sy;
    double pas_rot = 1, pas_zoom = 0.01, pas_pan = (get_yut_max(FEN_PIECE) - get_yut_min(FEN_PIECE)) / 200,
           pas_tour = 90;
    double depart[12];
    // Copied after the creation call, which receives the matrix too, so a return to the start
    // gives the orientation first shown.
    memcpy(depart, matrix, sizeof depart);
    // Here the keys start in continuous mode, unlike the rotation of a view.
    int mode = 0, action = A_RIEN, sortie = 0;
    while (!sortie) {
        const int key = brkkbd();
        const int connue =
            caracteristiques_rotationxyx_piece(0, FEN_PIECE, &mode, key, &action, &sortie, depart, matrix, sx, sy,
                                               &ratio, &cx, &cy, &pas_rot, &pas_zoom, &pas_pan, &pas_tour);
        const bool immobile = action == A_RIEN || action == A_ARRET;
        // The stop action stays set in this loop, so the key test is what prevents a redraw on
        // each idle pass. It also covers the return to the start, which leaves A_RIEN but comes
        // with a key and must be shown.
        if (connue && !sortie && (key || !immobile)) {
            if (ref.specifique)
                plxyz_specif(shaded, 1, matrix, ref.centre);
            else
                plxyz(shaded, 1, matrix);
        }
        if (!key && immobile && !sortie)
            attend_touche();
    }
    // The same family that created the display destroys it, using the four values the creation
    // filled in.
    if (ref.specifique)
        kill_xyz_specif(shaded, ref.fenetre, &m1, &m2, &m3, &m4);
    else
        kill_xyz(shaded, &m1, &m2, &m3, &m4);
    // Only a validated exit creates the plane; a cancelled one leaves the database without it, and
    // both return 0.
    if (sortie != ANNULE)
        cree_plan_tourne(ref, matrix);
    return 0;
}

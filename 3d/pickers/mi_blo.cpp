// Block and opening pickers: an opening on the edge of a wall block under the cursor or by a
// second point, a block deformed by dragging one of its points, a highlighted block face and
// the four points of a block built from four points.
#include "zvmi.h"
#include "mi_int.h"

#include <cstring>

#include "ba_cal.h"
#include "ba_mon.h"
#include "ba_sta.h"
#include "ba_trc.h"
#include "bd_geo.h"
#include "ge_blo.h"
#include "gr_ent.h"
#include "gr_fen.h"
#include "gr_gfx.h"
#include "gr_uti.h"

namespace {

char texte_mire[80];

constexpr int TYPE_BLOC = 200;

// The block and edge modifier of the last opening placed under the cursor; 0 is no block. They
// outlive the command: the opening by a second point reads them.
int bloc_ouverture = 0;
int modif_ouverture = 0;

int ouverture(int mode, int flag, double ratio, double* R, int bloc, int modif, double* coins)
{
    return calcule_ouverture_complete(istate[IS_MODF_OUVERTURE] - 1, mode, flag, rstate[RS_HAUTEUR_SOUS_OUVERTURE], rstate[RS_HAUTEUR_DESSUS_OUVERTURE], rstate[RS_BLOC_CADRE_LONGUEUR], 2 - istate[IS_JUSTIFICATION_OUVERTURE],
                                      ratio, rstate[RS_DISTANCE_OUVERTURE], R, bloc, modif, coins);
}

// 211: the opening on the edge of the pre-highlighted block under the cursor.
void ouverture_arete(MireCtx& c, double* x, double* y)
{
    double R[9] = {0};
    R[0] = c.X, R[1] = c.Y;
    int modif = 0;
    const int bloc = get_element0_mire(&modif);
    if (l_type(bloc) == TYPE_BLOC) {
        if (determine_pt_sur_arete(c.fen, bloc, modif, istate[IS_MODF_OUVERTURE] - 1, R) == 0) return;
        double ratio = rstate[RS_POURCENT_OUVERTURE] / 100;
        int mode = 0, flag = 0;
        switch (istate[IS_GENRE_OUVERTURE]) {
        case 2: break;
        case 3: {
            mode = 1;
            int face = 0, arete = 0, code = 0;
            decode_modificateur_bloc(modif, &face, &arete, &code);
            double P1[3] = {0}, P2[3] = {0};
            lit_points_arete(bloc, arete, P1, P2);
            ratio = calcule_pourcentage_3d(P1, P2, R);
            break;
        }
        case 4: mode = 2; break;
        default: flag = 1; break;
        }
        double coins[24];
        if (ouverture(mode, flag, ratio, R, bloc, modif, coins) != 0) plbloc(c.fen, c.w, coins);
        bloc_ouverture = bloc, modif_ouverture = modif;
    }
    affichage(c.k, 1, R[0], R[1]);
    gril(c.k, &R[0], &R[1]);
    if (bstate[BS_GRILLE]) retour_mire(c, R, x, y);
}

// 212: the opening of the remembered block placed by the cursor; the cursor is never moved.
void ouverture_second_point(const MireCtx& c)
{
    double R[9] = {0};
    R[0] = c.X, R[1] = c.Y, R[2] = rstate[RS_ALTITUDE];
    if (l_type(bloc_ouverture) == TYPE_BLOC) {
        if (point_projete_fen_forcee(c.fen, c.w, R, R) == 0) return;
        double coins[24];
        if (ouverture(istate[IS_GENRE_OUVERTURE] == 7 ? 3 : 0, 1, rstate[RS_POURCENT_OUVERTURE] / 100, R, bloc_ouverture, modif_ouverture, coins) != 0)
            plbloc(c.fen, c.w, coins);
    }
    affichage(c.k, 1, R[0], R[1]);
}

// 214: the block of e1[0] with its point e1[1] dragged to the cursor. The grid origin moves to
// the grabbed point and stays there.
void deformation(MireCtx& c, double* x, double* y)
{
    double R[9] = {0};
    R[0] = c.X, R[1] = c.Y;
    const int bloc = int(mactuel.e1[0]), modif = int(mactuel.e1[1]);
    if (carac_deformation_bloc(c.fen, bloc, modif, R, R) == 0) return;
    rstate[RS_ORIGINE_GRILLE_X] = R[0], rstate[RS_ORIGINE_GRILLE_Y] = R[1];
    gril(c.k, &R[3], &R[4]);
    affichage(c.k, 1, R[3], R[4]);
    if (bstate[BS_GRILLE_RETICULAIRE] && !bstate[BS_GRILLE]) grille_angulaire_reticule(c.fen, 0, R, R);
    double coins[24];
    if (calcule_bloc_deforme(bloc, modif, R, coins) == 0) return;
    trace_segment_mire(c, R, R + 3);
    plbloc(c.fen, c.w, coins);
    if (bstate[BS_GRILLE]) retour_mire(c, R + 3, x, y);
}

// 222: the face of the deformed block the question is about.
void face_bloc(const MireCtx& c)
{
    int face = 0, arete = 0, code = 0;
    decode_modificateur_bloc(int(mactuel.e1[1]), &face, &arete, &code);
    traceface_bloc(c.fen, 1, 2, int(mactuel.e1[0]), face, arete, code);
}

// 224: the four-point block: the last point E and D to E thick, then D A, D C, B C, B A.
void quatre_points(const MireCtx& c)
{
    const double* A = mactuel.e1;
    const double* B = mactuel.e1 + 3;
    const double* C = mactuel.e1 + 6;
    const double* D = mactuel.e2;
    const double* E = mactuel.e2 + 3;
    sysattribut_tracer_epaisseur(2);
    double p[9] = {E[0], E[1], E[2], 0, 0, 0, 0, 0, 0};
    plelement(1, c.fen, c.w, p, texte_mire);
    trace_segment_mire(c, D, E);
    sysattribut_tracer_epaisseur(0);
    trace_segment_mire(c, D, A);
    trace_segment_mire(c, D, C);
    trace_segment_mire(c, B, C);
    trace_segment_mire(c, B, A);
}

}  // namespace

int mire_blo3d(double* x, double* y, int fen)
{
    MireCtx c;
    prepare_mire_3d(c, fen);
    if (fen < 1 || fen >= NB_FENETRES_STATE) return 0;
    const int t = mactuel.t;
    const bool connu = t == 211 || t == 212 || t == 214 || t == 222 || t == 224;
    if (!connu && !bstate[BS_AFFICHAGE_COORDONNEES] && !bstate[BS_GRILLE]) return 0;
    c.courante = get_fenetre();
    select_fenetre(fen);
    systouser(*x, *y, &c.X, &c.Y);
    switch (t) {
    case 211: ouverture_arete(c, x, y); break;
    case 212: ouverture_second_point(c); break;
    case 214: deformation(c, x, y); break;
    case 222: face_bloc(c); break;
    case 224: quatre_points(c); break;
    default: {
        c.P[0] = c.X, c.P[1] = c.Y, c.P[2] = rstate[RS_ALTITUDE];
        if (point_projete_fen_forcee(fen, c.w, c.P, c.P) == 0) break;
        affiche_mire(c.k, 1, &c.P[0], &c.P[1]);
        if (bstate[BS_GRILLE]) retour_mire(c, c.P, x, y);
        break;
    }
    }
    fin_mire(c);
    return 0;
}

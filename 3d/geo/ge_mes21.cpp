// The distance measurement command: two picks, the shortest segment between them, its
// distance and components in the panel, the measurement box and each value shown in turn.
#include "ge_mes.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "ap_cmd.h"
#include "ba_att.h"
#include "ba_cal.h"
#include "ba_msg.h"
#include "ba_clc.h"
#include "ba_sta.h"
#include "ba_str.h"
#include "ba_trc.h"
#include "gr_ent.h"
#include "gr_fen.h"
#include "gr_uti.h"
#include "io_fer.h"
#include "io_fic.h"
#include "io_fmn.h"
#include "io_pan.h"
#include "x11_ini.h"

// Runs the distance command: mesure_dist_elt takes two picks, gets the nearest points from
// determine_points_mesure, and shows the results in the panel, as a box and one by one. The values
// pass through rstate, so affecte_var_panel must store them before montre_valeurs reads them. The
// box is drawn over windows saved beforehand, and the save status from affiche_cube must reach
// efface_cube, which chooses between restoring and redrawing. Drawing settings are shared through
// istate and are followed by init_attribut_tracer when they change the colour.
int affecte_var_panel(int raz, double x1, double y1, double z1, double x2, double y2, double z2)
{
    if (raz) {
        rstate[RS_MESURE_DISTANCE] = rstate[RS_MESURE_DX] = rstate[RS_MESURE_DY] = rstate[RS_MESURE_DZ] = 0.0;
    } else {
        rstate[RS_MESURE_DISTANCE] = distance3dmes(x1, y1, z1, x2, y2, z2);
        rstate[RS_MESURE_DX] = std::fabs(x2 - x1);
        rstate[RS_MESURE_DY] = std::fabs(y2 - y1);
        rstate[RS_MESURE_DZ] = std::fabs(z2 - z1);
    }
    // The panel items are refreshed after rstate is written, on a reset as well, so that old
    // values do not stay visible.
    for (int item = 171; item <= 174; item++)
        reaffiche_un_item_panels(4, item);
    return 0;
}

namespace {

char texte_mes[256];

void segment_mes(int f1, int nplan, double x1, double y1, double z1, double x2, double y2, double z2)
{
    // The nine-value record of a straight element: two points, with the last three values zero.
    double s[9] = {x1, y1, z1, x2, y2, z2, 0, 0, 0};
    plelement(2, f1, nplan, s, texte_mes);
}

// Colour of the value segments: it must stand out from the picker's.
int couleur_valeur()
{
    return recup_couleur_mire() == 6 ? 20 : 22;
}

void efface_ligne()
{
    char blanc[41];
    str_blanc(blanc, 40);
    outmsg(0, 0, blanc, 0);
}

// What each value is, on the message line before it: the distance, then its x, y and z parts.
const int libelles[4] = {1291, 1292, 1293, 1294};

// Shows one value on the message line after the name of what it is, offers the bare value as the
// default answer, and waits for the user.
void montre_valeur(int quoi, double v)
{
    // A residue below tolC is shown as a plain zero.
    if (v < tolC) v = 0.0;
    efface_ligne();
    // The extra 96 characters leave room for the separating space and up to 79 characters of
    // number, so a label of full length cannot cut the value short.
    char valeur[80] = "", libelle[TAILLE_TEXTE_MSG] = "", message[TAILLE_TEXTE_MSG + 96] = "";
    clc_convert_to_string(v, valeur, 1, istate[IS_UNITES_NOMBRES], 8, istate[IS_DECIMALES_NOMBRES]);
    litmess(libelles[quoi], 0, libelle);
    char nom[TAILLE_TEXTE_MSG] = "", chiffres[80] = "";
    str_trim(nom, libelle);
    str_trim(chiffres, valeur);
    // The space is added only after a label that is not empty, so a lone value starts at the
    // margin.
    snprintf(message, sizeof message, "%s%s%s", nom, nom[0] ? " " : "", chiffres);
    outmsg(0, 0, message, 0);
    entree_default(valeur);
    xwait();
}

}  // namespace

int trace_cube(double x1, double y1, double z1, double x2, double y2, double z2, int f1, int nplan,
               int couleur)
{
    istate[IS_ATTR_COULEUR] = couleur;
    init_attribut_tracer();
    // Edges along a direction whose extent is at most tolmC are skipped as having no length. With
    // all three extents present the box has two rectangles of four edges and four uprights, twelve
    // in all.
    const bool dx = std::fabs(x1 - x2) > tolmC, dy = std::fabs(y1 - y2) > tolmC, dz = std::fabs(z1 - z2) > tolmC;
    for (double z : {z1, z2}) {
        if (dx) segment_mes(f1, nplan, x1, y1, z, x2, y1, z);
        if (dy) segment_mes(f1, nplan, x2, y1, z, x2, y2, z);
        if (dx) segment_mes(f1, nplan, x2, y2, z, x1, y2, z);
        if (dy) segment_mes(f1, nplan, x1, y2, z, x1, y1, z);
    }
    if (dz) {
        const double coins[4][2] = {{x1, y1}, {x2, y1}, {x1, y2}, {x2, y2}};
        for (const auto& c : coins)
            segment_mes(f1, nplan, c[0], c[1], z1, c[0], c[1], z2);
    }
    return 0;
}

int affiche_cube(double x1, double y1, double z1, double x2, double y2, double z2, int f1, int nplan,
                 int* errs)
{
    *errs = 0;
    // The windows are saved before the box is drawn, otherwise the saved images would contain it.
    // ordfen is read from 1 up to the number of windows.
    for (int n = istate[IS_NB_FENETRES]; n >= 1; n--) {
        const int r = sauve_fenetre(ordfen[n]);
        if (r != 0) {
            *errs = r;
            // One failed save is enough to stop: efface_cube then redraws all the windows and uses
            // none of the saved images. The box is still drawn, and the failure is reported
            // through errs, not through the return value.
            break;
        }
    }
    trace_cube(x1, y1, z1, x2, y2, z2, f1, nplan, recup_couleur_mire());
    return 0;
}

// The coordinates are not used, as the box is not erased edge by edge; errs must be the status
// that affiche_cube gave for the same display.
int efface_cube(double, double, double, double, double, double, int, int, int errs)
{
    for (int n = istate[IS_NB_FENETRES]; n >= 1; n--) {
        if (errs == 0)
            restore_fenetre(ordfen[n]);
        else
            redessine_c(ordfen[n], 1);
    }
    return 0;
}

namespace {

// The distance, then each component above tolmC, each with its segment and a wait.
void montre_valeurs(const double* p1, const double* p2, int fen, int nplan)
{
    const int coul = couleur_valeur();
    // Mode 128 is set only while init_attribut_tracer runs and returns to 0 before the segment is
    // drawn; the same sequence is repeated after the wait.
    istate[IS_MODE_TRACE] = 128;
    istate[IS_ATTR_COULEUR] = coul;
    init_attribut_tracer();
    istate[IS_MODE_TRACE] = 0;
    segment_mes(fen, nplan, p1[0], p1[1], p1[2], p2[0], p2[1], p2[2]);
    montre_valeur(0, rstate[RS_MESURE_DISTANCE]);
    istate[IS_MODE_TRACE] = 128;
    istate[IS_ATTR_COULEUR] = coul;
    init_attribut_tracer();
    istate[IS_MODE_TRACE] = 0;
    segment_mes(fen, nplan, p1[0], p1[1], p1[2], p2[0], p2[1], p2[2]);
    efface_ligne();
    for (int k = 0; k < 3; k++) {
        // Adding k to RS_MESURE_DX requires the x, y and z entries of rstate to be consecutive and
        // in that order.
        const double v = rstate[RS_MESURE_DX + k];
        if (!(v > tolmC)) continue;
        double q[3] = {p1[0], p1[1], p1[2]};
        // Each component starts from p1 and changes one coordinate. For p1 = (1,2,3) and p2 =
        // (4,6,3) the segments end at (4,2,3) and (1,6,3), and z is skipped because its value is
        // 0.
        q[k] = p2[k];
        istate[IS_ATTR_COULEUR] = coul;
        istate[IS_MODE_TRACE] = 0;
        init_attribut_tracer();
        segment_mes(fen, nplan, p1[0], p1[1], p1[2], q[0], q[1], q[2]);
        montre_valeur(1 + k, v);
        // The component segment lies along an edge of the box, so after the wait it is redrawn in
        // the colour affiche_cube gave the box.
        istate[IS_ATTR_COULEUR] = recup_couleur_mire();
        init_attribut_tracer();
        segment_mes(fen, nplan, p1[0], p1[1], p1[2], q[0], q[1], q[2]);
        efface_ligne();
    }
}

}  // namespace

int mesure_dist_elt(int nofo, int)
{
    allumefctm(nofo, istate[IS_COULEUR_FONCTION]);
    // The panel is cleared before the picks, so a cancelled or refused measure leaves zeros there,
    // not the previous result.
    affecte_var_panel(1, 0, 0, 0, 0, 0, 0);
    double e1[9], e2[9], clic[9] = {};
    int t1, t2, pl1, pl2, f1, f2, c1, c2, plan, fen;
    int res = saisie_elt(e1, e2, &t1, &t2, &pl1, &pl2, &f1, &f2, &c1, &c2, &plan, &fen, clic);
    if (res == 0) {
        double p1[3], p2[3];
        const int code = determine_points_mesure(e1, &t1, &pl1, e2, &t2, &pl2, plan, clic, p1, p2);
        if (code != 0) {
            dispe(code, 0, 1);
        } else {
            affecte_var_panel(0, p1[0], p1[1], p1[2], p2[0], p2[1], p2[2]);
            // Carries the save status from affiche_cube to efface_cube.
            int sauve = 0;
            affiche_cube(p1[0], p1[1], p1[2], p2[0], p2[1], p2[2], fen, plan, &sauve);
            const struct {
                int type, fen, plan, couleur;
                double* e;
            } picks[2] = {{t1, f1, pl1, c1, e1}, {t2, f2, pl2, c2, e2}};
            for (const auto& p : picks) {
                istate[IS_ATTR_COULEUR] = p.couleur;
                istate[IS_ATTR_INTENSITE] = 8;
                init_attribut_tracer();
                istate[IS_MODE_TRACE] = 0;
                plelement(p.type, p.fen, p.plan, p.e, texte_mes);
            }
            // The intensity goes back to 0 before montre_valeurs, whose init_attribut_tracer calls
            // would otherwise still find the 8 set for the picks.
            istate[IS_ATTR_INTENSITE] = 0;
            montre_valeurs(p1, p2, fen, plan);
            efface_cube(p1[0], p1[1], p1[2], p2[0], p2[1], p2[2], fen, plan, sauve);
        }
        // Once both picks are made the command returns its own number, whether the measure
        // succeeded or was refused with a message. A cancelled pick returns 0, and any other code
        // from saisie_elt is passed on unchanged.
        res = nofo;
    }
    allumefctm(nofo, 15);
    return res == ANNULE ? 0 : res;
}

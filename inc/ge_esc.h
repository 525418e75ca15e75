// Staircases (element type 50): the parameters and their checks, the element list, the history
// record, the layout of composite stairs into step records and the member elements grouped in
// the staircase element. The replay is exec_escalier_geom_new (ge_blo.h), function code 752.
#pragma once

#include "bd_glo.h"

#include <array>
#include <vector>

// ---- Model

// The element list: codes 0 straight flight, 1 and 2 quarter turns right and left with winders,
// 5 and 6 quarter landings right and left, 15 circular helical, 31 helical in an outline.
extern int* elem;
extern int nbelem;
// Composite material numbers of the treads, the riser boards and the stringers.
extern int compositem, compositecm, compositel;
// 1 while an existing staircase is loaded into the dialog; the last staircase monitor's code.
extern int escalier_edition, nofo_preced;
// Point references being picked and the contour counts.
extern TRIPLET tri0, tri1, tri2;
extern int nbctg, nbctd;

// The staircase panel last opened (93 composite, 94 helical); the dialog sets it.
int esc_panel_courant(void);
void esc_change_panel(int panel);

// Solves the three heights from n steps, riser h and floor height H; 1 accepted, 0 refused.
int calcul_composants(int nbmarche, double pas_hauteur_marche, double haut_ss_fini);
// The flag coupling of items 294, 295 (or 303) and 296.
void esc_couple_drapeaux(void);
// The parameter checks: 0 or the first failure's message number.
int control_params(int nofo);
int control_params_compo(void);
int control_params_hel_spir(void);
void affiche_esc_err(int indice);

// The element list: append a code, delete the entries chosen in list 11, rebuild list 11.
int esc_remplit_tab_elem(int val, int ind);
int esc_detruit_tab_elem(void);
// escalier_maj_lst and desalloue_escaliers are declared in ge_blo.h.

int maj_mat_esc(int no);
int affecte_ind_mat(void);

// Writes staircase *noelt (ajoutbdd 1 appends one) with its whole record; 0 or 6.
int ecrit_escalier_geom_new(int ajoutbdd, const TRIPLET* ctg, int nbctg, const TRIPLET* ctd, int nbctd, int ctt,
                            double largm, int largeur, double longm, int largvolee, int nbmarches_compo,
                            int nbm_compo, int nbmarches_spirhelic, int nbm_spirhelic, double hautm, int hauteurm,
                            double epaisseurm, double nezm, double epaisseurcm, double hautsolsol, int hauteursol,
                            double diametreext, int diamext, double diametreint, double nbtours, int nbtour,
                            double epaisseurlimon, double hauteurlimon, int limon, double hauteurmainc, int mainc,
                            TRIPLET t0, TRIPLET t1, TRIPLET t2, int nplan, int couleur, int couche, int trait,
                            int groupe, int cm, int ccm, int cl, const int* el, int nbel, int sens,
                            int type_creation, int justification, int type_altitude, double altitude_base_forcee,
                            int* noelt);
// Writes the staircase from the dialog state (items of the panels, elem, tri0..2, contours).
int ecrit_escalier_depuis_state(int ajoutbdd, const TRIPLET* ctg, const TRIPLET* ctd, int ctt, int* noelt);

// ---- Layout

// A step record (tread or riser board: corners 0 front right, 1 front left, 2 back left, 3 back
// right) or a stringer segment (0 outer start, 1 inner start, 2 inner end, 3 outer end).
struct ESC_QUAD {
    double p[4][3];
    int vide;  // 1: an unused stringer segment
};

// Everything a replay reads from the record, resolved.
struct ESC_PARAMS {
    int plan = 0, couche = 0, couleur = 0, trait = 0, groupe = 0;
    int limon = 0, mainc = 0, nbmarches = 0, nbm_compo = 0, hauteurm = 0, hauteursol = 0;
    int cm = 0, ccm = 0, cl = 0, ctt = 0, type_creation = 0, justification = 0, type_altitude = 0;
    // The helical family: steps and their flag, direction (history int 22), outer diameter,
    // turns and going given.
    int nbmarches_hel = 0, nbm_hel = 0, sens = 0, diamext = 0, nbtour = 0, largeur = 0;
    double largm = 0, longm = 0, hautm = 0, epaisseurm = 0, epaisseurcm = 0, hautsolsol = 0;
    double diametreext = 0, nbtours = 0, epaisseurlimon = 0, hauteurlimon = 0, hauteurmainc = 0;
    double nezm = 0, diametreint = 0, altitude_base_forcee = 0;
    double p0[3] = {}, p1[3] = {}, p2[3] = {};
};

// What a layout hands to the member stage: treads and riser boards in construction order (bottom
// first), the stringer segments of both sides, the floor height the stair starts from.
struct ESC_DECOMPO {
    std::vector<ESC_QUAD> marche, cm, limong, limond;
    double altitude = 0;
};

using ESC_COTE = std::vector<std::array<double, 3>>;
// The composite layout of the list el with the side outlines given (ctt: 2 left given, 1 right
// given, 3 both, 0 none: built from the list): step records and stringer segments into *d,
// tread and riser records clipped to the stringers. 0 or the message number.
int decompo_escalier_compo(ESC_PARAMS* p, std::vector<int> el, ESC_COTE ctg, ESC_COTE ctd, ESC_DECOMPO* d);
// The helical replay (code 15 circular, 31 in the outline ctg): the helix parameters prepared,
// then laid out; 0 or the message number.
int decompo_escalier_helic_spir(ESC_PARAMS* p, int code, const ESC_COTE& ctg, ESC_DECOMPO* d);
// The helical layout around centre from the access point accesbas (sens +1 turns toward the
// right side, which is then inner): tread, riser and stringer records into *d, the outer edge
// the circle of diameter diamext, or the outline ct when it has 2 points or more (then diamext
// is unused). Stringer thicknesses are 0.1 on a side without stringer. 0 or 405.
int esc_helice(const double* centre, const double* accesbas, int sens, double diamint, double diamext,
               double nbtours, double hautm, int nbmarches, double epaisseurcm, double epaisseurm, double nezm,
               double epaislg, double epaisld, const ESC_COTE& ct, ESC_DECOMPO* d);

// Trims the tread and riser records to the stringers' inner lines (mode 0 both, 1 left, 2 right).
int clip_marches(int mode, ESC_QUAD* marche, ESC_QUAD* cm, double (*ctgl)[3], double (*ctdl)[3], int nmarche,
                 int ncm, int nctl);
int arrondit(double x);
void altitude_marche(ESC_QUAD* m, double z);
void calcul_recul23(ESC_QUAD* m, double longueur, double angle);
void nez_marche(ESC_QUAD* m, double nez, double angle);

// ---- Members

// The stringer heights of both sides of *d lowered under the treads (both families).
void esc_hauteurs_limons(const ESC_PARAMS& p, ESC_DECOMPO* d);
// The stringer blocks of one side (segments i down to 0), appended to liste; 0 or the first
// failure (the members of liste then stay for the caller to delete).
int stocke_limon(const ESC_PARAMS& p, const ESC_QUAD* seg, int i, double altitude, int nofo, int* liste, int* nb);
// Treads, risers, handrails and stringers of *d made, grouped into staircase pos with its box.
// 0, or the first failure: every member made deleted, pos marked not existing.
int esc_cree_membres(int nofo, int pos, const ESC_PARAMS& p, ESC_DECOMPO* d);

// ---- Command and dialog (escalier_geom_new, escalier_modif and maj_state_escalier are declared
// in ge_blo.h)

// Frees the strings and the selection of list 11 and the two contour tables (nbctg and nbctd
// TRIPLETs from mallocC), the counts set to 0.
int desalloc_var_esc(TRIPLET* tabctg, TRIPLET* tabctd);
// Points asked (question 229) into *tabct (mallocC, *nbct TRIPLETs; an earlier table freed
// first) until back (0) or another answer (returned; a single point is then dropped).
int esc_contours_acquisition(TRIPLET** tabct, int* nbct);
// Question 132 asked until an answer other than 0, 120 and 121 (back counts as 0); for 751 and
// 753 the missing height quantity is recomputed and the panel of nofo removed. The answer.
int ger_entreed_esc(int* inter, int nofo);

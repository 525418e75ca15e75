// Import of QUINTARLOV 5.8 drawings: the import run and one writer per record kind. Writers
// scale lengths by gCoeffV58toV60, create elements the way the commands do, remove what they
// made when a later step fails and widen the box x min, x max, y min, y max after success.
#pragma once

#include <cstdio>

// A mutable global rather than an argument: a change affects only the lengths scaled afterwards,
// so it has to be settled before the first record is written or one drawing mixes two scales.
extern double gCoeffV58toV60;

// Opening comes first, then trait_quintarlov, then ferme_fic_quintarlov. The last two receive
// neither a directory nor a FILE, so they depend on what the opening left behind, and two imports
// cannot be interleaved.
int ouvre_fic_quintarlov(char* adr, char* nom_fic);
int trait_quintarlov(double* tab_r, char* fic);
int ferme_fic_quintarlov(void);

int ecrit_bloc_quintarlov_58(double* xdim, int couche, int couleur, int compos, double* ptblo,
                             int* noelt);
int ecrit_ouv_quintarlov_58(double* xdim, int couche, int couleur, double* ptblo, double* ptouv,
                            int noblo, char* nomhui, int* noelt);
int ecrit_seg_quintarlov_58(double* xdim, int couche, int trait, int coul, double x1, double y1,
                            double x2, double y2, double decal, double larg, double epai,
                            double haut, int* noelt);
// Unlike the segment writer, this one has no noelt, so the caller gets no element number back
// through its arguments.
int ecrit_arc_quintarlov_58(double* xdim, int couche, int trait, int coul, double xc, double yc,
                            double r, double ad, double af, double decal, double larg,
                            double epai, double haut);
int ecrit_txt_quintarlov_58(double* xdim, int couche, int trait, int coul, double x, double y,
                            double angle, double haut, double interligne, double ratio,
                            int attache, int justif, char* texte, double decal, int typdef,
                            int* ref_prem_txt);
// The height of the second point comes before everything about the first. int and double convert
// silently into each other, so swapped arguments still compile; check calls against this order.
int ecrit_cote_lin_quintarlov_58(double* xdim, int couche, int trait, int coul, int pcot1_hauteur,
                                 int pcot0_attache, double pcot0_x, double pcot0_y,
                                 double pcot0_x1, double pcot0_y1, int pcot1_attache,
                                 double pcot1_x, double pcot1_y, double pcot1_x1,
                                 double pcot1_y1);
int ecrit_cote_ang_quintarlov_58(double* xdim, int couche, int trait, int coul, int pcot1_hauteur,
                                 int pcot0_attache, double pcot0_x, double pcot0_y,
                                 double pcot0_x1, double pcot0_y1, int pcot1_attache,
                                 double pcot1_x, double pcot1_y, double pcot1_x1,
                                 double pcot1_y1, double alfa);
int ecrit_cote_dia_quintarlov_58(double* xdim, int couche, int trait, int coul, int pcot1_hauteur,
                                 double pcot0_x, double pcot0_y, double pcot1_x, double pcot1_y,
                                 int cote_rayon, double pcot1_valeur, double pcot1_depart);
// pt carries no size of its own, so nbPt must match what the caller filled in. nochar is a plain
// char: where char is signed, a code above 127 does not fit.
int ecrit_hac_quintarlov_58(double* xdim, int couche, int trait, int coul, int type, double x1,
                            double y1, double* pt, int nbPt, double pas, double angle,
                            double taille, char* fonte, char nochar, double decal, double larg,
                            double epai, double haut, int* noelt);
int ecrit_acc_quintarlov_58(double* xdim, int couche, int trait, int coul, double xMilieu,
                            double yMilieu, int vue, double angle, int mode, double defX,
                            double defY, char* nomAcc);
int ecrit_hui_quintarlov_58(double* xdim, int couche, int trait, int coul, double xMilieu,
                            double yMilieu, int vue, double angle, int mode, double defX,
                            double defY, char* nomHui);
// noms_couches is one flat buffer, not an array of pointers; caller and writer must agree on the
// width of a name, which nb_noms does not tell.
int ecrit_couches_nom_quintarlov_58(char* adr, char* nom, char* noms_couches, int nb_noms);
// The callback gets a buffer without its size, so a name it writes must fit what the caller of the
// callback reserved. With a void result, a failure is not reported by return value.
void sauver_calques_noms(int nb_familles, int nb_calques, int (*num2nomcalque)(int, char*),
                         char* layfilename);

double dist_pt_droite(double x0, double y0, double x1, double y1, double x, double y);
int donne_modific_point(int zor_couche, double* pt, double larg, double epai, double haut);
int Manipulation(double xMilieu, double yMilieu, double zMilieu, int plan_ref, double angle,
                 int* noelt);
// The box is ordered by axis, not by corner: 0, 4, 0, 6 widened by the point (5, 7) becomes 0, 5,
// 0, 7.
int MiseJourEncombrement(double* xdim, double* pt);

// The recogniser and the six record readers by file kind; the tests put fakes in their place.
struct LECTEUR_QUINTARLOV {
    // Runs before any record reader, since it supplies through type and vers the file kind that
    // picks the reader and the version passed to it.
    int (*reconnait)(char* adr, char* nom, int* type, int* vers);
    // Valid indices are 0 to 5; a kind must be checked before it is used to index this table.
    int (*lecteurs[6])(FILE* f, double* xdim, int vers, char* fic);
};
// Hidden visibility keeps the symbol inside its own shared library, so tests that replace the
// pointers must be linked into the same module. The replacement is global and lasts until the
// pointers are put back.
__attribute__((visibility("hidden"))) extern LECTEUR_QUINTARLOV fi_lecteur_quintarlov;

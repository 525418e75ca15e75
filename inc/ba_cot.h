// The dimension record, one reference of a dimension, and the services that fill, store and
// rebuild them.
#pragma once

#include <cstdint>

#include "bd_eta.h"
#include "bd_glo.h"

// One dimension: its kind, settings, references and built drawing.
struct COTATION {
    int32_t type_cote_general;  // 20 linear, 21 diameter or fillet, 22 angular, 23 axial, 24 profile
    int32_t type_cote_specif;
    int32_t type_cote_format;
    int32_t typdef;
    int32_t nofo_exec;
    int32_t trait, couche, niveau, groupe, couleur, nplan;
    int32_t nb_triplets;
    TRIPLET t0, t1, t2;
    int32_t nb_etats;
    ETAT etat;
    int32_t nb_modif;
    int32_t mod0, mod1;
    double altitude;
    int32_t flag_trait;
    double offset_attache, offset_ligne_cote, offset_retrait;
    int32_t nb_double;
    double dou[4];
    double tailfleche;
    int32_t typfleche1, typfleche2;
    int32_t justif;
    double dx, dy;
    int32_t norme;
    int32_t nb_car_ap;
    char prfx[80];
    char cotnom[80];
    char sufx[80];
    double tl1, tl2;
    int32_t flag_texte;
    double hautc, ratiot, anglet, inclint;
    int32_t couleurt;
    char nom_font[80];
    int32_t typcadre;
    double fca[6];
    // The built drawing; handed to the element database when the dimension is written.
    char* tab_bit;  // 7 bytes
    double* tab_seg;
    int32_t nb_seg;
    double* tab_arc;
    int32_t nb_arc;
    double* tab_pnt;
    int32_t nb_pnt;
    double* tab_reel;  // 3 values
    char* tab_ch80;    // one text of 80
    char* tab_ch20;    // two texts of 20
};

// One reference of a dimension: how it is obtained, its plane, the pick, and its canonical form
// in space and projected into the dimension's plane.
struct ELT_COTATION {
    int32_t typdef;
    int32_t nplan;
    TRIPLET trip;
    double fca[9];
    double fcaproj[9];
};

typedef char CH80[80];
typedef char CH20[20];
struct AGT_ENTREE;

// Errors of the dimension services (returned; the caller shows them): 119 no history record,
// 71 a characteristic point cannot be computed or the element is not a dimension, 6 the element,
// its display state, its built drawing or the arrays of that drawing cannot be made, -30003 a
// reference code that the kind does not allow.

// ---- record and settings ----
int initialise_cotation(COTATION* cote);
int initialise_elt_cotation(ELT_COTATION* elt);
// Panels into the record; the kind is set before the call.
int init_state_cotation(COTATION* cote);
// Record into the panels.
int transfert_state_cotation(COTATION* cote);
// Only the panel items that select the kind's variant.
int state_cote_type_specif(COTATION* cote);
// Arrow choice to arrow code, and back.
int init_state_fleche(int istate_fleche);
int transfert_state_fleche(int typ_fleche);
// The dimension settings into state file nfic of directory adr: 0, or 1 when not written.
int ecriture_state_cotation(char* adr, char* nfic);
// Code of the modification command of dimension element ind; 0 when it cannot be read.
int get_nofo_edit_cotation(int ind);
// Dimension element ind into the panels: affecte_state_generales's result, 0 when not read.
int affecte_state_cotation(int ind);
// The panels into the history of dimension element ind (not rebuilt): its typdef, 0 when not read.
int reinjecte_state_cotation(int ind);
// One reference from the answer of a pick in window fen; mask 1 a direction, 2 the position of
// the dimension line. The point interpreter's status, or 0 when the pick gives no such reference.
int commun_point_cote(int mask, int fen, int indelt, AGT_ENTREE entree, ELT_COTATION* elt);

// ---- storage and re-execution ----
// Adds an element (ajoutbdd non-zero) or rewrites the history of *noelt; 0 or 6.
int ecrit_cote(int ajoutbdd, COTATION* cot, int* noelt);
int ecrit_histo_cote(COTATION* cot, int* noelt);
// Element ind into cot, its references into e1 to e3; 0 or an error, shown by lit_param_cote only.
int lit_histo_cote(int ind, COTATION* cot, ELT_COTATION* e1, ELT_COTATION* e2, ELT_COTATION* e3);
int lit_param_cote(int indelt, COTATION* scot, ELT_COTATION* e1, ELT_COTATION* e2, ELT_COTATION* e3);
// fca and fcaproj of a reference from its code and triplet, in plane plan_cote; 0 or an error.
int lire_elt_cotation(int type_cote, ELT_COTATION* elt, int plan_cote);
// The fixed arrays of the built drawing, cleared; 1 when memory runs out (nothing then held).
int alloc_fca_cote(COTATION* cot);
// Frees every array of the built drawing that the record holds; 0.
int desalloc_fca_cote(COTATION* cot);
// Replaces the built drawing of element ind; takes over the arrays whatever the result (freed when
// they cannot be stored). 0, or 6 when the drawing cannot be stored.
int ecrit_fca_cote(int ind, double* fca, unsigned char* tab_bit, int nb_seg, double* tab_seg, int nb_arc,
                   double* tab_arc, int nb_pnt, double* tab_pnt, double* tab_reel, CH80* tab_ch80, CH20* tab_ch20);
// The extent copied into fca and the element's own arrays (not copies); 1 when ind holds no built
// drawing.
int lit_fca_cote(int ind, double* fca, unsigned char** ent, int* nb_seg, double** seg, int* nb_arc, double** arc,
                 int* nb_pnt, double** pnt, double** reel, CH80** c80, CH20** c20);
// The points of the built drawing as 3D points (the point array ends with the origin), each array
// from mallocC (3 doubles a point); ecrit_pnt_cote stores them back and frees them. 0, or 1 when
// memory runs out (ecrit_pnt_cote then frees them too and changes nothing).
int lit_pnt_cote(int ind, double** t1, int* nb1, double** t2, int* nb2, double** t3, int* nb3);
int ecrit_pnt_cote(int ind, double** t1, int* nb1, double** t2, int* nb2, double** t3, int* nb3);
// Rebuilds dimension element ind from its history; 0 or an error.
int exec_cote(int nofo, int ind);

// Programming interface: display, dialogue, input and search, with their request records and the
// exchange buffers.
#pragma once

#include "agc_bdd.h"
#include "gr_ent.h"

// The exchange buffers bufi, bufr, bufs (agc_bdd.h): a caller fills slots just before an agt_*
// call that reads them; that call clears all three when it is done, so a slot left alone is 0.

// Drawing request, passed by value. fen, npl and npl1 are replaced by bufi[0], bufi[2] and
// bufi[3] at the call; type is not consulted (the kind is the call's first argument).
struct AGT_TRACER {
    int fen;
    int npl;
    int npl1;
    int type;
    AGC_ELT* elt;
    COURBE* cou;
    CARREAU* car;
    double* pt;  // three doubles
    double* ps;  // three doubles: second point or vector
};

// Input request and answer; the caller owns it.
#define NB_TABVN 9
#define LONG_CHAINE_AGT 256
struct AGT_ENTREE {
    PARAM_MIRE mire;  // picker; switched off by agt_entree unless bufi[2] is set
    int fen;
    int iclav;        // how the answer was given, as the input routine reports it
    int ires;         // answer to a question
    double xut, yut;  // point given, user coordinates
    double tabvn[NB_TABVN];
    char chaine[LONG_CHAINE_AGT];
};

// Search result; the caller owns it. pos1, pos2 are the element limit (MAXELT_gen) when nothing
// was found; for the trajectory search they are the profile and the trajectory.
struct AGT_RECHERCHE {
    int pos1, pos2;
    int typ1, typ2;
    int ext1, ext2;
    int npl1, npl2;
    int sup1, sup2;
    int cact;
    int nbelt;
    int typdef;
    int trouve;
    int valid;
    double pt[3];
};

// ---- Window queries (the graphics kernel's answers unchanged).
int agt_get_fenetre(void);
int agt_get_xfen_g(int fen);
int agt_get_xfen_d(int fen);
int agt_get_yfen_b(int fen);
int agt_get_yfen_h(int fen);
double agt_get_xut_min(int fen);
double agt_get_yut_min(int fen);
double agt_get_xut_max(int fen);
double agt_get_yut_max(int fen);
int agt_recup_position_fenetre_pix(int fen, int* gauche, int* droite, int* bas, int* haut);
int agt_recup_position_fenetre_uti(int fen, double* xmin, double* xmax, double* ymin, double* ymax);
int agt_position_fenetre_travail(int* a, int* b, int* c, int* d);

// ---- Drawing. bufi: [0] window, [1] drawing mode, [2] plane, [3] second plane, [4] kind,
// [5] redraw mode, [6] label or cycle parameter / framing switch.
int agt_trace_segment(int mode3d, double* p1, double* p2, int couleur);
int agt_trace_arc(int mode, double* p1, double* p2, double* p3, int couleur);
int agt_trace_arc3pts(int mode, double* p1, double* p2, double* p3, int couleur);
int agt_trace_elt(int elt);
int agt_trace(int genre, int couleur, AGT_TRACER trace);
int agt_trace_profil(int profil);
int agt_redessine(int fen);
int agt_sauve_image(int fen);
int agt_restore_image(int fen);
int agt_libere_image(void);

// ---- Dialogue. bufi: [0] wait switch of agt_affiche (0 waits), [1] message group, or keep
// switch of agt_affiche (0 blanks the line afterwards).
int agt_pause(void);
int agt_temporisation(double secondes);
int agt_inter_clavier(void);
int agt_affiche(const char* texte);
int agt_affichenelt(int n);
int agt_message(int numero);
int agt_erreur(int numero);
int agt_warning(int numero);
int agt_error(int code);
int agt_allumefctm(int nofo, int couleur);
int agt_sysmire(int a, int b, int c, int d);

// ---- Input and search. Input kinds: 1 question, 2 point, 3 point or values, 4 point or values
// (several), 5 text, 6 point or text, 7 values, 8 question of three answers, 9 text without
// picker, 10 question with its message. Results: 0 answered, 35 back one step, or the function
// code chosen instead.
int init_entrees(AGT_ENTREE* e);
int agt_entree_default(const char* texte);
int agt_entree(int genre, AGT_ENTREE* e);
int agt_elt_illimite(int elt);
int init_recherche(AGT_RECHERCHE* r);
int agt_recherche(int fen, double x, double y, AGT_RECHERCHE* r);
int agt_elt_reference(AGT_RECHERCHE* r);
int agt_ref_volee_ret(AGT_ENTREE* e, AGT_RECHERCHE* r);
int agt_point_commun(AGT_RECHERCHE* r);

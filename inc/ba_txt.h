// The text entity: the text records, their transfer to and from the panel state, the text-block
// editing file, and the metrics, attachment points and frames of texts.
#pragma once

#include <cstdint>

#include "agc_dia.h"
#include "bd_glo.h"

// Text kinds (the element type) and the history kinds they start from.
#define TXT_SIMPLE 26
#define TXT_VOCAB 27
#define TXT_BLOC 28
#define TXT_TYPDEF_LIGNE 8000
#define TXT_TYPDEF_BLOC 8030
#define TXT_NOFO_EXEC 492

// Separator of the lines of a text block inside its joined text.
#define TXT_SEPARATEUR 3

// One text. It owns `texte` (len_texte bytes, 0 when there is none) and the three canonical
// arrays; whoever replaces `texte` frees the old block first, with freeC and len_texte.
struct TXT {
    int type_texte;  // TXT_SIMPLE, TXT_VOCAB or TXT_BLOC
    int typdef;      // history kind: base of the kind + position kind
    int nofo_exec;
    int trait, couleur, groupe, couche;
    int niveau;  // drawing-sheet level (ngda)
    int nplan;
    char nom_font[80];
    int nb_triplet;  // always 1
    TRIPLET t0;
    double altitude;
    int alt_forcee;
    int balt;  // bit 0: altitude forced
    double hautc, ratiot;
    double anglet;  // radians
    int mod_attache;  // 1 to 9
    double inclint;   // radians
    int typ_cadre;    // counted from 0
    int text_rempli;
    double interligne;  // blocks only; its sign gives the side of the next line
    int justif;         // blocks only
    double long_cadre;  // 0: none
    char* texte;        // block lines joined by TXT_SEPARATEUR
    int len_texte;      // text length + 1, or 0
    double fca[9];
    unsigned char* tab_bit;
    int nb_bit;
    double* tab_reel;
    int nb_reel;
    double* tab_pnt;  // 3 doubles a point
    int nb_pnt;
};

// The placing reference of a text.
struct ELT_TEXTE {
    int typdef;  // position kind 0 to 7; -1 not set
    int nplan;   // -1 not set
    TRIPLET trip;
    double ptproj[9];  // attachment point in the first three
};

// Working record of the text dialogue.
struct TEXTE {
    int iq, numques, inter, sortie;
    int tq[10];
    int nplan_e;
    int nplan_f;  // -1 none
    int ier;
    int noelt;   // -1 none yet
    int indelt;  // MAXELT_gen when creating
    int nofo;
    int f1;
    ELT_TEXTE elt;
    AGT_ENTREE entree;
    TXT stxt;
};

// ---- records and state transfer ----

// String item 48 into adrs, "SAUV_EDI" into nomfic.
int recup_fichier_tmp(char* adrs, char* nomfic);
// Fills stxt from the state; its type_texte is set first. Takes a new text only when flag item
// 529 says it changed (then clears it).
int init_state_texte(TXT* stxt);
int transfert_state_texte(TXT* stxt);
int transfert_state_texte_simple(TXT* stxt);
int transfert_state_texte_vocab(TXT* stxt);
int transfert_state_texte_bloc(TXT* stxt);
int maj_state_texte(TEXTE* txt);
int initialise_elt_texte(ELT_TEXTE* elt);
int initialise_texte(int nofo, int indelt, TEXTE* txt);
// The lines of file nomfic of adrs joined by TXT_SEPARATEUR into a new block *texte (the caller
// frees it with freeC and the size returned); text length + 1, or 0 with *texte unchanged when
// nothing could be read.
int transforme_fichier_chaine(char* adrs, char* nomfic, char** texte);
// The pieces of the joined texte as the lines of file nomfic of adrs. 0.
int transforme_chaine_fichier(char* adrs, char* nomfic, char* texte);

// ---- canonical arrays ----

// Counts from the kind and the three arrays from mallocC; 0, or 1 at the first failure (the
// arrays obtained stay in txt).
int alloc_fca_texte(TXT* txt);
// Frees the arrays txt still owns and leaves them null with counts 0. 0.
int desalloc_fca_texte(TXT* txt);
// Element ind takes over the three arrays (no copy) and a copy of the frame; sets its existence
// flag and refreshes its display record. 0.
int ecrit_fca_texte(int ind, double* fca, int nb_bit, unsigned char* tab_bit, int nb_reel, double* tab_reel,
                    int nb_pnt, double* tab_pnt);
// The frame copied into fca; the element's own arrays handed out (never freed by the caller),
// null and 0 when missing. 0.
int lit_fca_texte(int ind, double* fca, int* nb_bit, unsigned char** tab_bit, int* nb_reel, double** tab_reel,
                  int* nb_pnt, double** tab_pnt);
// The origin of text ind (its first point). 0.
int recup_position_texte(int ind, double* posx, double* posy);
// The creation parameters of text ind rebuilt from its element and arrays; its text is a new
// block of the caller's. 0, or 1 with stxt unchanged when the arrays are missing, the base line
// is shorter than tolmC or the character cell has no height.
int recup_param_texte(int ind, TXT* stxt);

// ---- metrics, attachment points and frames ----

// Frames are 9 doubles: lower-left corner, height, upper-right corner, character width,
// lower-right corner, attachment mode. Enlarged frames carry the z of each corner in 2, 5, 8.

double calc_long_text(char* text, double hautc, double ratiot, char* font, int flag_cote);
int calc_long_text_bloc(char* text, double hautc, double ratiot, char* font, double interligne, double* lmaxi,
                        double* hmaxi);
int determ_pt_attach(int mod_att, double hautc, double longd, double anglet, double xref, double yref, double* xt,
                     double* yt);
int calcul_cadre(double xr, double yr, double hautc, double ratiot, double anglet, double dist, int mod_attache,
                 double elt1[9]);
int prepa_cadre_texte(double elt[9], double hautc, double direction, double italic, int flag_expo, int flag_indice,
                      double cadre[9]);
int calcul_cadre_exact(double fcae[9], double hautc, double fcas[9]);
int calcul_hra(int type_calc, int mod_att, double xdig, double ydig, double xref, double yref, double elt[9],
               double* hautc, double* ratiot, double* delt_angle, double* longd);
int masque(char* s, char c1, char c2);
int conv_dms(double angl, int flag_zero, char* s);
// ch holds at least 80 bytes.
int ajust_long_text(char* ch, int mod_att, int nbcar);
int ajust_texte_lfixe(double lfixe, double ratiot, double hautc, int mod_attache, char* text, double* lon);

// ---- history, writing and re-execution ----

// Writes the history and attributes of a text (not its geometry: exec_texte builds it).
// ajoutbdd 1: a new element, its number into *noelt; 0: *noelt's history is replaced. 0, or 6
// when no element is available or its history cannot be made (a new element is then removed).
int ecrit_texte(int ajoutbdd, TXT* txt, int* noelt);
// Fills txt and e1 from element ind and its history and computes the attachment point. 0, 119
// without history, 6 without memory, or the status of lire_elt_texte. txt->texte is a new block
// of the caller's (len_texte bytes), even on a failure of the point.
int lit_histo_texte(int ind, TXT* txt, ELT_TEXTE* e1);
// The attachment point into elt->ptproj, in plane plan_texte: 0, 71 (kind 4 without a point),
// -30003 (invalid kind, or a kind-7 text unreadable or closing a loop), or the point service's.
int lire_elt_texte(ELT_TEXTE* elt, int plan_texte);
// The attachment point of text pt and the plane of its reference; 1 when found.
int recup_pos_text(int type_lecture, int pt, int* nplan, double* xtext, double* ytext);
// Rebuilds text ind from its history; on a failure of the rebuilding its existence flag is
// cleared. 0 or the first error.
int exec_texte(int nofo, int ind);

// ---- version 4.1 texts and fictitious histories ----

// Old text pt loaded (type_lecture 1: litout_elt, else lit_elt) and read: text holds 255 bytes,
// nom_font 80. 158 when it cannot be loaded, else the status of the last read (1 read).
int recup_param_texte_41(int type_lecture, int pt, int* nplan, int* niveau, int* mod_attache, int* flag_lforce,
                         char* text, double* xt, double* yt, double* hautc, double* ratiot, double* anglet,
                         double* lfixe, char* nom_font, double* inclint, int* typcadre, double elt[9]);
// From a derived text up to its source text, each text visited losing one reference: 0, or 1
// when the chain cannot be read or comes back on itself.
int remonte_pere_texte(int* noelt, int* typdef, int* nofo_exec);
// Old text noelt rewritten as a simple text with a present history and rebuilt: 0, or 1 (the
// element is then deleted).
int traite_anciens_textes(int noelt);
// Text ind given a history from its display arrays: a free point at its attachment point, the
// altitude forced; 0 or the first error.
int cree_historique_fictif_texte(int ind);

// Expression calculator, its configuration and number formatting, ISO fits, dates, times and
// fractions of the base library.
#pragma once

// Error codes of the calculator (vek_errno, calcul_str, compilst).
enum {
    CLC_OK = 0,
    CLC_DIV_ZERO = 1,     // division, reciprocal, MOD or a negative power of zero
    CLC_RACINE = 2,       // square root of a negative value
    CLC_ARC = 3,          // arc sine or cosine outside -1 .. 1
    CLC_TANGENTE = 4,     // tangent of an odd multiple of 90 degrees
    CLC_DEPASSEMENT = 5,  // beyond +-1e308, or not a finite number
    CLC_SYNTAXE = 7,      // unknown word, parentheses, memory number, feet and inches
    CLC_PILE = 8,         // a stack, the pending functions or the entry text full; DMS lock
    CLC_LOG = 9,          // logarithm of zero or of a negative value
};

#define CLC_NB_TOUCHES 68
#define CLC_LONG_NOM 80     // an operator name holds at most 79 characters
#define CLC_TAILLE_PILE 32
#define CLC_NB_ATTENTE 31   // pending functions
#define CLC_TAILLE_TEXTE 256

typedef int (*clc_touche)(int indice);

typedef struct {
    const char* st;    // label; the text a digit key appends
    const char* ist;   // second label (inverse function), also read in texts
    int code;          // operation code
    clc_touche fun;    // handler, called with the entry's index
    int plx, ply;      // keypad position
    char ps[CLC_LONG_NOM];  // name read in texts, "@" for none; set from "MSG_CALC.DAT"
    const char* reco;  // key word naming the entry in "MSG_CALC.DAT", "@" for none
} type_fkey;

extern type_fkey ckeys[CLC_NB_TOUCHES];

// Calculator state: one global instance.
extern char cal_str[CLC_TAILLE_TEXTE];
extern char dum_str[CLC_TAILLE_TEXTE];
extern double dnum, acc;
extern int opstack[CLC_TAILLE_PILE], opsp;
extern double numstack[CLC_TAILLE_PILE];
extern int numsp;
extern double mem[10];
extern int roll_flg, entered, clr_flg, dec_flg, expo, par_flg, inv_flg, mem_flg;
extern int dms_flg, dms_con, ang_flg, mesagl_flg, nb_space;
extern int mapied_flg, mapouce_flg, mafpouce_flg, lastop, vek_errno;
extern double drg2rad, rad2drg;

// compilst compacts the caller's text in place (upper case, single blanks); returns 0.
int compilst(char* texte, double* valeur, int* erreur);
int calcul_str(const char* texte);
int initcompilst(void);
int clear_all(void);
int verif_variable(const char* texte);
int est_un_mot_reserve_calc(const char* mot);
int decompose_chaine_tableau_double(const char* texte, const char* separateur, int* n,
                                    double* valeurs);
int blancs_out(char* texte);

int numbre(int i);
int decf(int i);
int eef(int i);
int negf(int i);
int lparf(int i);
int rparf(int i);
int equf(int i);
int deuxop(int i);
int uneop(int i);
int angl(int i);
int mesagl(int i);
int lroll(int i);
int rroll(int i);
double hms2h(double x);
double h2hms(double x);

// Configuration and formatting.
int config_calculatrice(void);
int clc_convert_to_string(double x, char* texte, int genre, int unites, int largeur,
                          int decimales);
char clc_carac_separation(void);

// ISO fits: 0 understood, 1 not.
int tolerance_iso(const char* designation, double* nominal, double* inf, double* sup,
                  double* moyen);
int recup_diam_lettre_qualite(const char* designation, double* diametre, char* lettres,
                              int* qualite);
int recup_ecart_it(double diametre, const char* lettres, int qualite, double* inf, double* sup,
                   double* it);
int cherche_it(double diametre, int qualite, double* it);
int cherche_lettre(const char* liste, const char* lettres, int* colonne);

// Dates: stored date (year - 1900) * 10000 + month * 100 + day; stored time hour * 100 + minute.
// Texts "dd/mm/yy hh:mm" (format 0) or "mm/dd/yy hh:mm AM" (format 1) with yy = year - 1900, so
// three digits from 2000 on; date_2_re reads the fields between their separators, so every text
// the writers give reads back. A text holds at most 255 characters.
int encode_temps_formate(int an, int mois, int jour, int heure, int minute, int seconde,
                         int centiemes, int format, char* texte);
int encode_temps(int an, int mois, int jour, int heure, int minute, int seconde, int centiemes,
                 char* texte);
int getnumero_format(void);
int recup_temps(char* texte);
int recup_temps_format(char* texte, int inutilise);
int recup_date_heure(char* date, char* heure);
int recup_date_heure_format(char* date, char* heure);
int decomp_date(double date, int temps, int* an, int* mois, int* jour, int* heure, int* minute);
int date_2_tc_formate(double date, int temps, int format, char* texte);
int date_2_tc(double date, int temps, char* texte);
int date_2_re(const char* texte, unsigned long* date, unsigned short* temps);
int verif_date(double date, int temps);
// The reduced fraction of x: exact for a decimal of up to six places below 10^7 (at least 1, or
// whose inverse is one) and for a scale 1/k; other values are rounded at three places of x or of
// 1/x. 0 gives 0/1. Returns 0, or 1 with num and den untouched when x is negative or not finite,
// when x scaled by its power of ten does not fit an unsigned long, or when the factor lists
// cannot be had from the tracked allocator.
int decomp_nomi_denomi(double x, unsigned long* num, unsigned long* den);
int decomp(double x, unsigned long* num, unsigned long* den);
int liste_mulp(unsigned long* n, unsigned long* facteurs, int* nb);

// Services of other libraries that these use.
// State blocks: rstate item 9 working units per millimetre; istate 132 unit system, 180 decimals
// shown; sstate item 6 the message directory.
#include "ba_sta.h"
// Error window of the interaction layer.
int disperr(const char* texte);
// Local date and time of the window layer.
void gettimedate(int* annee, int* mois, int* jour, int* heure, int* minute, int* seconde,
                 int* centiemes);

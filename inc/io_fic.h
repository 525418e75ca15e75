// Configuration files read by zone, the six message files of the interaction layer, menu lines
// and the two fixed-record tables.
#pragma once

#include <cstdio>

#define LONG_LIGNE_CONFIG 255
// lec_sval writes at most LONG_VALEUR_CONFIG characters and a NUL.
#define LONG_VALEUR_CONFIG 79

typedef struct {
    char nom_fonction[80];
    char nom_icone[80];
    int no_fo;
    int niveau;
    int page;
} LIGNE_MENU;

extern char edit_f_me[40][80];
extern int debut_trouve;

// One line without its line end (a CR before the LF is dropped), at most max - 1 characters;
// 0, or -1 at the end of the file, at a Ctrl-Z, or for a last line without its LF.
int getline(char* ligne, int max, FILE* f);
int txt_open(const char* dir, const char* nom);
int txt_close(void);
int txt_lect(char* ligne, int max);
// 0 with the file open just after the line "#:zone"; 1 with it closed.
int openconfig(const char* dir, const char* nom, const char* zone);
int lec_ligne(char* ligne);
int lec_chaine(char* ligne);
int lec_str32(char* ligne);
int lec_entier(int* v);
int lec_reel(double* v);
int lec_ival(int* v, char** courant, char* ligne);
int lec_sval(char* v, char** courant, char* ligne);

int init_msg_std(void);
int f_me_open(const char* dir, char* texte);
int f_er_open(const char* dir, char* texte);
int f_proc_open(const char* dir, char* texte);
int f_mess_menu_open(const char* dir, char* texte);
int f_mess_pane_open(const char* dir, char* texte);
int f_mess_fcan_open(const char* dir, char* texte);
int f_me_lire(int groupe, int numero, char* texte, int* longueur);
int f_er_lire(int groupe, int numero, char* texte, int* longueur);
int f_proc_lire(int groupe, int numero, char* texte, int* longueur);
int f_mess_menu_lire(int groupe, int numero, char* texte, int* longueur);
int f_mess_pane_lire(int groupe, int numero, char* texte, int* longueur);
int f_mess_fcan_lire(int groupe, int numero, char* texte, int* longueur);
int f_me_close(void);
int f_er_close(void);
int f_proc_close(void);
int f_mess_menu_close(void);
int f_mess_pane_close(void);
int f_mess_fcan_close(void);
// Message numero of group groupe of the message file; empty when there is none.
void litmess(int numero, int groupe, char* texte);

int decode_ligne_menu(char* ligne, LIGNE_MENU* menu, int* niveau);
int decode_chaine_dans_ligne(char* ligne, LIGNE_MENU* menu);

int edit_open(const char* dir);
int edit_close(void);
int edit_lire(int n, int* a, int* b, int* c);
int f_menu_open(const char* dir, const char* nom);
int f_menu_close(void);
int f_menu_lire(int n, int nb, int* tab, char* textes);

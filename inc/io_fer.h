// Error window, message line of the information band and question boxes.
#pragma once

#include "x11_rec.h"

// The information band's fields; a field whose nobou is negative is absent.
extern GRX_ZONE_INFO Zone_info;

// Error window: its number while it is open, FEN_NON_OUVERTE otherwise.
extern int no_fen_err;
int dispe(int numero, int groupe, int genre);
int dispetc(int numero, int groupe, int genre, const char* suite);
int xerreur(int erreur);
int disperr(const char* texte);
int ouvre_fenetre_erreur(const char* texte);

// Message line: the texts last written into the message and function fields.
extern char memo_mess[256];
extern char memo_fonction[256];
extern int gMsgFonctionSpecial;
void change_message(const char* texte);
void dispm(int numero, int groupe);
void dispmtc(int numero, int groupe, const char* suite);
void outmsg(int, int, const char* texte, int);
void efface_anc_mess(void);
void change_message_fonction(const char* texte);
void change_message2(const char* texte);
int affecte_message_fenetre(int code, const char* texte);

// Question boxes. Answer numbers: 1 the question itself (and Return), 2 the first answer, ...
void affiche_question(int code, int genres, const char* texte, int separateur);
void ouvre_question(int code, int genres, const char* question, char reponses[][80], int nombre);
int recherche_no_reponse_carac(int touche);
int recherche_no_reponse_digit(int fenetre, int code);
void efface_question(int);
int test_question_panel(void);
int affecte_position_fenetre_question(int x, int y);
int recup_position_fenetre_question(int* x, int* y);

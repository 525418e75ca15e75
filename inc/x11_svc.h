// Services of the interaction layer that the window layer calls.
#pragma once

#include "x11_rec.h"

// Services of the interaction layer that the layer calls.
int f_mess_menu_lire(int groupe, int numero, char* texte, int* longueur);

// Action procedure of a spreadsheet window.
struct TB_ACTION;
typedef int (*TBL_PROC)(TB_ACTION*);

// One spreadsheet window of the interaction layer; the layer writes nb_choix and tbou_choix.
struct TBL_TABLEUR_AFF {
    int nofen, nb_col, nb_lig, nb_fonc, nb_choix, nb_val_choix;
    char ichoix;
    int *tbou_col, *tbou_lig, *tbou_fonc, *tbou_champ, *tbou_choix;
    char mchoix[20][20];
    int nobou_scroll;
    int *ibdd_col, *ibdd_lig, *ibdd_fonc;
    TBL_PROC tproc;
};
// The spreadsheet being worked on (0 to 9) and the table of spreadsheets.
extern int Itbl;
extern TBL_TABLEUR_AFF* Taffiche;

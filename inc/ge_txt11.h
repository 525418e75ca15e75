// Font preview: every character of the current text font in a grid of cells in the graphic
// zones of a panel; a click on a cell appends that character to the current text (sstate[23]).
#pragma once

// Layout of one preview zone, in pixels of the zone.
struct INFO_APERCU {
    int lar_apercu, hau_apercu;
    int dep_car_x, dep_car_y;        // margins of the grid
    int dec_car_x, dec_car_y;        // gap inside a cell
    int taille_car_x, taille_car_y;  // cell size, gaps included
    int nb_lig, nb_col;
    int nb_car_sup;                  // characters on the last row
    int nb_carac_affiche;            // 254, the end of the character range
    int nb_carac_ligne;              // 32 characters a row
    int premier_carac_affiche;       // 32, the first code shown
};

// The command (function code 473): shows its panel; 0.
int apercu_font(int nofo, int fen);
// Panel handler: a click in zone item 11 (type 5), the preview panel shown (type 6); 1 when the
// event was its own, *inter then 0.
int maj_state_apercu_font(int type, int ind, int ival, double rval, char* sval, int lect, int* inter);
// Draws every preview zone shown; 0.
int affiche_apercu_font(void);
// Lays out zone nobou of lar_bou x hau_bou pixels for the current label font; 0.
int calcule_apercu_font(int nobou, int lar_bou, int hau_bou, INFO_APERCU* apercu);
// Lower left corner of cell `indice` (y up); 0.
int calcule_position_carac(const INFO_APERCU* apercu, int indice, int* x, int* y);
// The cell under pixel (x, y), or -1; 0.
int calcule_index_carac(const INFO_APERCU* apercu, int x, int y, int* index);

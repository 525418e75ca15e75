// Stroke fonts: the font record and the menu and label fonts.
#pragma once

#include <cstdint>

typedef struct {
    int32_t signature;  // 2345 new format, 1234 older format, 0 while loading
    int32_t h, l, e;    // cell height, width and spacing in font units
    int32_t pointeur_tab[255];
    uint16_t tab_car[51255];
    int32_t taille_adr_car;
} ENR_JEU;

extern ENR_JEU engmenu;
extern ENR_JEU* englabel;
extern char fontlabel[80];
extern short typeflabel;

int init_tab_font(void);
int desalloue_tab_font(void);
int lirefont_defaut(ENR_JEU* jeu);

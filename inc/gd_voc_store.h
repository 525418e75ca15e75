// The vocabulary store: the keys the sheet's vocabulary fields declare and their responses, by
// kind, version, key, page and zone. One static tree of growable arrays.
#pragma once

#include "ba_str.h"
#include "tk_typ.h"

#include <cstdint>

// One response of a zone on a page; the store owns the text.
struct GD_REPONSE {
    int8_t no_zone;
    int8_t type;    // 1 text, 3 integer or flag, 4 real
    int8_t format;
    tabchar msg;
    double val;
};

// The responses of one key on one page.
struct GD_LISTE_PAGE {
    uint16_t no_page;
    uint16_t max_reponse;
    GD_REPONSE* reponse;
};

// One key as one field declares it; a constant key (cst 1) keeps its responses on page 1.
struct GD_CLEF {
    uint16_t no_ch;
    int8_t qu_rep;
    int8_t cst;
    int8_t no_att;
    int type;
    int no_clef;
    uint16_t max_page;
    GD_LISTE_PAGE* page;
};

// One version of a kind.
struct GD_LISTE_CLEF {
    int8_t no_ver;
    uint16_t max_clef;
    GD_CLEF* clef;
};

// One vocabulary kind: 1 user, 2 sheet, 3 system, 10, 11, 12 technical.
struct GD_LISTE_VERSION {
    int8_t no_type;
    uint16_t max_version;
    GD_LISTE_CLEF* version;
};

// The root.
struct GD_LISTE_TYPE {
    uint16_t max_type;
    GD_LISTE_VERSION* type;
};

int gd_init_liste_voc(void);
int gd_libere_voc(void);
int gd_free_liste_voc(void);
int gd_nb_liste_voc_type(void);
// Shallow copies: the arrays stay the store's, valid until it changes. 1 past the count.
int gd_get_membre_liste_voc_type(int ind, GD_LISTE_VERSION* membre);
int gd_get_membre_liste_voc_version(GD_LISTE_VERSION* lversion, int ind, GD_LISTE_CLEF* membre);
int gd_get_membre_liste_voc_clef(GD_LISTE_CLEF* lclef, int ind, GD_CLEF* membre);
int gd_get_membre_liste_voc_page(GD_CLEF* clef, int ind, GD_LISTE_PAGE* membre);
int gd_get_membre_liste_voc_reponse(GD_LISTE_PAGE* lpage, int ind, GD_REPONSE* membre);
// 1 declared, 0 no room.
int gd_nouvelle_clef(int typeg, int version, int no_champ, int quest_rep, int voc_cst, int no_attach, int type,
                     int clef);
// 1 stored, 0 key not declared or no room.
int gd_nouvelle_reponse(int type, int version, int no_ch, int quest_rep, int clef, int page, int no_zone,
                        int type_ch, int format, const char* msg, double val);
// 1 found (msg holds at least 256 characters and gets at most 255), else 0 with the outputs kept.
int gd_retourne_reponse(int type, int version, int no_ch, int quest_rep, int clef, int page, int no_zone,
                        int* type_ch, int* format, char* msg, double* val);
// Version -1 visits every version; 1 when the page was found in one of them.
int gd_annule_reponse(int type, int version, int no_ch, int quest_rep, int clef, int page, int no_zone);
int gd_copie_liste_clef(int type, int version, LI* lnoch, LI* lqrep, LI* latt, LI* ltype, LI* lclef);
int gd_affiche_reponse(void);

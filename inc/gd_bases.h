// Vocabulary bases (named lists of fields) and keyed entry lists, with their versions, the eight
// globals of the base store and the lookups by vocabulary kind.
#pragma once

#include "ba_str.h"

#include <cstdint>

typedef tabchar STRING;

// One field of a base.
struct GD_VOCAB {
    STRING msg;
    STRING domaine;
    STRING val_def;
    char unite;  // '0' none; '1' on a 'B' or 'I' field marks a switch
    char type;   // 'S' text, 'I' integer, 'R' real, 'B' switch or boolean
    int clef;
};

struct GD_LISTE_VOCAB {
    int nb_champ;
    GD_VOCAB* liste_champ;
};

// Base type codes.
#define GD_BASE_TECHNIC 1
#define GD_BASE_STDBDD 2
#define GD_BASE_CSVBDD 3
#define GD_BASE_GDAO 4
#define GD_BASE_SYSTEM 5

struct GD_BASE {
    int16_t type_base;
    STRING nom_base;
    GD_LISTE_VOCAB contenu_base;
};

struct GD_LISTE_BASE {
    int nb_base;
    GD_BASE* liste_base;
};

struct GD_LIBASE_VERSION {
    int nb_version;
    GD_LISTE_BASE* liste_version;
};

// A keyed entry: type (-1 a plain field reference), message, key (0 no field).
struct GD_SPECIF {
    int type;
    char msg[40];
    int clef;
};

struct GD_LISTE_SPEC {
    int nb_spec;
    GD_SPECIF* liste_spec;
};

struct GD_LISPEC_VERSION {
    int nb_version;
    GD_LISTE_SPEC* liste_version;
};

// The base store.
extern GD_LIBASE_VERSION butil, bgdao, bsyst, bgene, btech;
extern GD_LISTE_BASE btecspe, btecs;
extern GD_LISPEC_VERSION lspec;

int gd_init_liste_champ(GD_LISTE_VOCAB* l);
int gd_ajoute_champ(GD_LISTE_VOCAB* l, const char* msg, const char* domaine, const char* val_def,
                    const char* unite, const char* type, int clef);
int gd_desalloue_liste_champ(GD_LISTE_VOCAB* l);
int gd_cmp_nom_champ(const void* a, const void* b);
int gd_tri_liste_champ(GD_LISTE_VOCAB* l);
int gd_trouve_clef_champ(GD_LISTE_VOCAB* l, int clef);
int gd_verifie_clef_champ(GD_LISTE_VOCAB* l, int clef);
int gd_get_param_clef_champ(GD_LISTE_VOCAB* l, int clef, char* msg, char* domaine, char* val_def, char* unite,
                            char* type);

int gd_init_liste_base(GD_LISTE_BASE* l);
int gd_ajoute_base(GD_LISTE_BASE* l, int16_t type_base, const char* nom);
int gd_desalloue_liste_base(GD_LISTE_BASE* l);
int gd_recherche_base(GD_LISTE_BASE* l, int16_t type_base, const char* nom);
int gd_cmp_nom_base(const void* a, const void* b);
int gd_tri_liste_base(GD_LISTE_BASE* l);
int gd_tri_base(GD_LISTE_BASE* l);
int gd_init_libase_version(GD_LIBASE_VERSION* v);
int gd_ajoute_libase_version(GD_LIBASE_VERSION* v);
int gd_desalloue_libase_version(GD_LIBASE_VERSION* v);

int gd_init_liste_spec(GD_LISTE_SPEC* l);
int gd_alloue_liste_spec(GD_LISTE_SPEC* l, int n);
int gd_desalloue_liste_spec(GD_LISTE_SPEC* l);
int gd_cmp_nom_spec(const void* a, const void* b);
int gd_tri_liste_spec(GD_LISTE_SPEC* l);
int gd_init_lispec_version(GD_LISPEC_VERSION* v);
int gd_ajoute_lispec_version(GD_LISPEC_VERSION* v);
int gd_desalloue_lispec_version(GD_LISPEC_VERSION* v);
int gd_simplifie_lispec_version(GD_LISPEC_VERSION* source, GD_LISPEC_VERSION* dest);

// Kinds: 1 user, 2 sheet, 3 system, 10, 11, 12 technical; codes 25101 to 25106.
int gd_convert_nofo_type_vocab(int nofo);
int gd_convert_type_vocab_nofo(int type);
// 0 found, 1 no base or no field (always for kind 12).
int gd_param_clef_champ(int type, int version, const char* nom_base, int clef, char* msg, char* domaine,
                        char* val_def, char* unite, char* type_champ);
int gd_printf(const char* texte);

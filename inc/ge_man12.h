#pragma once
// Transformation input monitors, element information records, internal discontinuities.

// Element information records

struct INFO_GEOM {
    char designation[40];   // at most 39 characters
    unsigned char type;     // 3 = text, otherwise a number
    char valeur[256];       // at most 255 characters
};

int lit_info_elt(int noelt, INFO_GEOM* infos);
int ecrit_info_elt(int noelt, INFO_GEOM infos);
int init_info_geom(INFO_GEOM* infos);
int affecte_info_panel(INFO_GEOM infos);
int recup_info_panel(INFO_GEOM* infos);
int monit_info_geom(int nofo, int cas);
int colle_infos_geom(int nofo, int fen);
int supp_infos_geom(int nofo, int fen);
int compte_infos_geom(int nofo, int fen);

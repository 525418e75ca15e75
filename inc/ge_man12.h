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

// Transformation input monitors

// Each asks for the parameters of one transformation and fills: point[0], point[1] the elements
// of the first point (the second only for a crossing), point[2], point[3] those of the second
// point (translation only), -1 where no element defines a point; modif the modes of the same
// layout; *creat the kind code (tens digit the first point, units digit the second: 0 free or
// typed, 2 a point element, 3 a line, 5 a crossing, 6 another element); *plan_ref the plane of
// the picks (in and out). reels: translation vector [0..2]; rotation centre [0..2] and angle
// in degrees [3]; scaling centre [0..2] and factors [3..5]. They return 0 when complete, else
// the answer that ended the input (35 at the first step, 17 cancelled, a function code).
int moniteur_trans(int* point, int* modif, double* reels, int* creat, int* plan_ref);
// The symmetry axis: a picked line (kind 30, *plan_ref its plane) or empty space (kind 0, the
// window's plane), either replaced by the reference plane of its view with flag item 39.
int moniteur_symet(int* point, int* modif, double* reels, int* creat, int* plan_ref);
int moniteur_rotat(int* point, int* modif, double* reels, int* creat, int* plan_ref);
int moniteur_homot(int* point, int* modif, double* reels, int* creat, int* plan_ref);

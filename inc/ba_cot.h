// The dimension record, one reference of a dimension, and the services that fill, store and
// rebuild them.
#pragma once

#include <cstdint>

#include "bd_eta.h"
#include "bd_glo.h"

// One dimension: its kind, settings, references and built drawing.
struct COTATION {
    int32_t type_cote_general;  // 20 linear, 21 diameter or fillet, 22 angular, 23 axial, 24 profile
    int32_t type_cote_specif;
    int32_t type_cote_format;
    int32_t typdef;
    int32_t nofo_exec;
    int32_t trait, couche, niveau, groupe, couleur, nplan;
    int32_t nb_triplets;
    TRIPLET t0, t1, t2;
    int32_t nb_etats;
    ETAT etat;
    int32_t nb_modif;
    int32_t mod0, mod1;
    double altitude;
    int32_t flag_trait;
    double offset_attache, offset_ligne_cote, offset_retrait;
    int32_t nb_double;
    double dou[4];
    double tailfleche;
    int32_t typfleche1, typfleche2;
    int32_t justif;
    double dx, dy;
    int32_t norme;
    int32_t nb_car_ap;
    char prfx[80];
    char cotnom[80];
    char sufx[80];
    double tl1, tl2;
    int32_t flag_texte;
    double hautc, ratiot, anglet, inclint;
    int32_t couleurt;
    char nom_font[80];
    int32_t typcadre;
    double fca[6];
    // The built drawing; handed to the element database when the dimension is written.
    char* tab_bit;  // 7 bytes
    double* tab_seg;
    int32_t nb_seg;
    double* tab_arc;
    int32_t nb_arc;
    double* tab_pnt;
    int32_t nb_pnt;
    double* tab_reel;  // 3 values
    char* tab_ch80;    // one text of 80
    char* tab_ch20;    // two texts of 20
};

// One reference of a dimension: how it is obtained, its plane, the pick, and its canonical form
// in space and projected into the dimension's plane.
struct ELT_COTATION {
    int32_t typdef;
    int32_t nplan;
    TRIPLET trip;
    double fca[9];
    double fcaproj[9];
};

// Catalogue files ".CAT": a 32-byte header of four counts, then records of int32, doubles,
// 40- and 80-byte strings, all numbers little-endian. Record 0 is the title record; record r
// holds the entry of index r + 1, whose file lies in the same directory under the disc name
// `format_new` builds. One catalogue is current at a time.
#pragma once

#include <cstdint>
#include <cstdio>

// Counts of every catalogue this system creates: 236-byte records.
#define CAT_NB_LONG 7
#define CAT_NB_DOUBLE 1
#define CAT_NB_CHAR40 5
#define CAT_NB_CHAR80 0
#define CAT_TAILLE_ENTETE 32
#define CAT_NO_VERSION 4000
// Entries lie in records 1 to CAT_DERNIER_ENREG (indices 2 to 999): the record after it would
// get a four-digit index that no disc name reader accepts.
#define CAT_DERNIER_ENREG 998
// A disc name "!OU_NAME.002" and its NUL fit in this.
#define CAT_TAILLE_NOM_DISC 16

typedef struct {
    int32_t* p_tab_long;
    double* p_tab_double;
    char (*p_tab_ch40)[40];
    char (*p_tab_ch80)[80];
} enr_dir;

// Results: 0 success; -1, -2, -3, -10, -11 failures (see the header's table in the code).
// Names passed in are trimmed in place, file names also upper-cased. Name buffers given for
// output hold 40 bytes, disc names CAT_TAILLE_NOM_DISC.
int creer_dir(char* ad, char* nom, char* nom_produit, int no_version);
int ouvre_dir_new(char* ad, char* nom, int mode);
int ouvre_dir(char* ad, char* nom);
int ouvre_dir2(char* ad, char* nom);
int ouvre_dir2_new(char* ad, char* nom);
int ferme_dir(void);
int ferme_dir2(FILE* fd);
int init_catalog_mkcat(int maxfield);

int recupdir_new(int itype, int typsymb, char* nom, char* nom_disc, int* jtype);
int recupdir(int itype, char* nom, char* nom_disc, int* jtype);
int recupnom(char* ad, char* nom_disc, char* nom_log, int* itype);
int lectdir_new(int itype, char* nom, char* nom_disc, int* jtype, int* norec);
int lectdir2(int itype, char* nom, char* nom_disc, int* norec);
int getdir2(int norec, char* nom, int* jtype);
int getdir_new(int norec);
int extrait_indice(char* nom_disc, int* indice);
int verif_type(int type, int valbuf);

int stockdir_new(char* nom, int itype, int itypesymb, char* date, int flag_date,
                 int flag_compress, char* nom_disc);
int stockdir_pos(char* nom, int itype, int no, char* date, int flag_compress, double taille);
int supdir_new(int itype, int itypesymb, char* nom);
int supdir(int itype, char* nom);
int sup_norec(int norec);
int maj_catalogue_new(char* nom_disc, int flag_modif, double tailfic_new, int nb_new,
                      int nb_c_new, int nb_t_new, int type_bdd_new, char* prov_new,
                      char* util_new, int flag_comp_new);
int maj_dir_taille(char* nom_disc);

// 1 when `nom` is a disc name of the catalogue's form: "!" or "@", two capitals and "_", up to
// four letters, digits or "_", "." and three digits. Nothing else may name an entry's file.
int verif_nom_disc(const char* nom);

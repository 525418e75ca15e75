// Data files "NEW TECHNIC FILE": a header section (version, type, title, date) and a values
// section of int32, doubles and 80-byte strings, all numbers little-endian; and the older
// generation of fixed offsets, read as it is and converted when values are stored.
#pragma once

#include <cstdint>
#include <cstdio>

// Capacity of the caller's buffers, and the counts of the values section this module writes.
#define ZOR_NB_ENTIERS 40
#define ZOR_NB_REELS 40
#define ZOR_NB_STRINGS 30
#define ZOR_LONG_STRING 80
// Older generation: 30 integers, 30 reals and 20 strings of values.
#define ZOR_OLD_NB_VALEURS 30
#define ZOR_OLD_NB_STRINGS 20

typedef char ZOR_STRING[ZOR_LONG_STRING];

// Every operation gives 0 for success unless said otherwise. Names given are trimmed in place,
// file names also upper-cased.
int init_zor(ZOR_STRING* tab_s, int32_t* tab_i, double* tab_r);
int creer_zor(char* adr, char* nom, char* nom_produit, int no_version, int itype);
int ouvre_zor_new(char* adr, char* nom, int mode);
int ouvre_zor(char* adr, char* nom);
int ferme_zor(void);
// 1 when the file cannot be opened, 2 when it cannot be read.
int lectzor(char* adr, char* nom, ZOR_STRING* string, int32_t* entier, double* reel);
int typezor(char* adr, char* nom_g, int* itype);
// One value of the values section of the open file by 1-based index; 1 when there is no open
// file or the index lies outside the section.
int recup_entier(int indice, int32_t* entier);
int recup_reel(int indice, double* reel);
int recup_string(int indice, char* s);
int stockzor(ZOR_STRING* string, int32_t* entier, double* reel);
int catal_zor(ZOR_STRING* string, int32_t* entier, double* reel, int* ierr);
// Result 2 or 3 (the index of the matching string or pair), -1 nothing examined, -2 no match.
int recup_cdc(int itype, char* adr_cat, char* nom_matiere, char* matout_trav, char* nom_disc_mat,
              int no_fam, int no_type);

// Building blocks.
int lit_signature(FILE* fd);
int get_pos_valeurs(FILE* fd, long* taille);
int lit_nb_zor(FILE* fd, int no, int32_t* nb_i, int32_t* nb_r, int32_t* nb_s);
int ecrit_nb_zor(FILE* fd, int no, int32_t nb_i, int32_t nb_r, int32_t nb_s);
int lit_val_zor(FILE* fd, int32_t* tab_i, int nb_i, double* tab_r, int nb_r, ZOR_STRING* tab_s,
                int nb_s);
int ecrit_val_zor(FILE* fd, const int32_t* tab_i, int nb_i, const double* tab_r, int nb_r,
                  const ZOR_STRING* tab_s, int nb_s);
int lit_zor(FILE* fd, int section, int32_t* tab_i, int32_t* nb_i, double* tab_r, int32_t* nb_r,
            ZOR_STRING* tab_s, int32_t* nb_s);
int ecrit_zor(FILE* fd, int section, const int32_t* tab_i, int nb_i, const double* tab_r,
              int nb_r, const ZOR_STRING* tab_s, int nb_s);
int fwzor_ent(FILE* fd, const int32_t* tab, int nb);
int frzor_ent(FILE* fd, int32_t* tab, int nb);
int fwzor_dou(FILE* fd, const double* tab, int nb);
int frzor_dou(FILE* fd, double* tab, int nb);
int fwzor_cha(FILE* fd, const ZOR_STRING* tab, int nb);
int frzor_cha(FILE* fd, ZOR_STRING* tab, int nb);
int strcomp(char* s1, char* s2);

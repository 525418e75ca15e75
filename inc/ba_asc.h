// ASCII dump of the piece and the reader of interface files, the DWG and DXF exports, and the
// store of the drawing area as an image.
#pragma once

#include <cstdint>

#include "bd_cou.h"

// Work memory of the writer, from the tracked allocator.
#define ASC_MEMOIRE_TRAVAIL 10584
// No work memory for the writer.
#define ASC_ERR_TRAVAIL -46
// Names read back from a file: buffers of this size.
#define ASC_TAILLE_NOM 256

// 1 written (or writing switched off by istate[IS_SANS_ECRITURE_PIECE]), 0 failed (the error shown).
int ecrit_bdd_asc(const char* repertoire, const char* nom, const char* nom_dump);
// logo: version and date; echelle: 7 doubles. 1 written, or a negative code. The counts are
// not used.
int ecritbddasc(const char* repertoire, const char* nom, const int32_t* logo, int nb_logo, const double* echelle,
                int nb_echelle, const char* nom_dump, int nb_nom);
int ecriture_fichier_ascii(int nofo, int elt);

// nom_lu holds ASC_TAILLE_NOM bytes. 1 read, 0 failed (the error shown).
int lire_bdd_asc(const char* repertoire, const char* nom, char* nom_lu);
// logo: 2 ints out, echelle: 7 doubles out, nom_lu ASC_TAILLE_NOM bytes. 1 read, 0 when the
// reading stopped on a positive code, or a negative code.
int lirebddasc(const char* repertoire, const char* nom, const char* texte_logo, int courbe_defaut, int u_defaut,
               int v_defaut, int32_t* logo, int* nb1, int* nb2, int* nb3, double* echelle, char* nom_lu,
               int projection);

// Interface files: kind 1 an ASCII exchange file open for reading, 0 none.
int ouvre_fichier_interface(int* genre, const char* repertoire, const char* nom);
int ferme_fichier_interface(int genre);
// fca holds 11 doubles, nom ASC_TAILLE_NOM bytes. The polyhedron arrays and the patch's arrays
// are handed to the caller (tracked allocator).
int lire_element_interface(int genre, int* fin, int* type, int* couleur, int* couche, double* fca, char* nom,
                           int* nbpts, int* nbare, int* nbfac, double** pts, int32_t** aretes, int32_t** faces,
                           CARREAU* car);
int traite_interface(int genre, int plan, int courbe_defaut, int u_defaut, int v_defaut, double* xmin,
                     double* xmax, double* ymin, double* ymax, double* tolerance, double* unite,
                     double* dimension);
int traite_elt_unitaire_interface(int genre, int plan, int courbe_defaut, int u_defaut, int v_defaut, int* fin);

int export_fic_dwg(const char* repertoire, const char* nom, int version);
int export_fic_dxf(const char* repertoire, const char* nom, int version);
int mac_stocke_image(int nofo, int elt);

// The image store's steps after the name was given: the name as stored (with "/" and the
// extension "BMP"), and the copy of a stored image to a floppy disc ("doscpvek"), which removes
// the local file only when the copy succeeded; the status of the copy.
__attribute__((visibility("hidden"))) int stocke_image_nom(char* nom);
__attribute__((visibility("hidden"))) int copie_image_disquette(const char* repertoire, const char* nom);

// Services of other families.
int traite_texte_v41_v42(int elt, int type);

// Readers of old ASCII geometry, tell and VELMORAN drawing files. Every element they make is a
// plain 2D element with a fictitious history. All return 0 on success.
#pragma once

#include <cstdint>

// Old ASCII geometry: the name with ".TXT" (else ".txt"), opened read-only.
int ouvre_fic_ascii_zor(char* adr, char* nom_fic);
int trait_geoa(double* tab_r);
int ferme_fic_ascii_zor(void);
int lecture_entier(int* valeur, int* err);
int lecture_reel(double* valeur, int* err);
int lecture_boolean(unsigned char flags[16], int* err);
int e_carac_asc(unsigned char* flags, int n);
int a_carac_asc(unsigned char* flags, int n);
int l_carac_asc(unsigned char* flags, int n);
int whattypeel(unsigned char* flags);
int whatcolor(unsigned char* flags);

// tell files through the outside reader's four operations.
int ouvre_fic_tell(char* adr, char* nom_fic);
int trait_tell(double* tab_r);
int ferme_fic_tell(char* adr, char* nom_fic);

// VELMORAN: machine kind (".TXT"), elements (".DSA", 28-byte records) and profiles (".PMA").
int ouvre_fic_velmoran(char* adr, char* nom_fic);
int trait_velmoran(double* tab_r);
int ferme_fic_velmoran(void);
int elt_arc_zor(int code, double x, double y, double a, double d, double r, int* type,
                double* coord);
int change_plan(int vue, int* plan, double* coord);
int cree_elt_zor(int type, double* coord, int plan, int couche, int couleur, int trait);

// Machine kind read by the last VELMORAN open (0 none, 1 to 5).
__attribute__((visibility("hidden"))) extern int usi;

// The tell reader's operations; the tests put fakes in their place.
struct LECTEUR_TELL {
    int (*ouvre)(char* chemin);
    int (*limite)(double* xmin, double* xmax, double* ymin, double* ymax);
    int (*entite)(int* code, int* plume, int* trait, int* couche, double* p1, double* p2,
                  double* p3, double* p4, double* p5);
    int (*ferme)(void);
};
__attribute__((visibility("hidden"))) extern LECTEUR_TELL fi_lecteur_tell;

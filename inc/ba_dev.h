// The device description file "DEV.ZOR": printers, plotters with their paper formats and the
// digitising tablet, rebuilt from "CONFIG.DAT" and "VEKTAB.DAT" at start-up; and the start-up
// steps around it (device file, zoom memories, application context).
#pragma once

#include <cstdint>

#define DEV_TYPE_IMP 1
#define DEV_TYPE_TRAC 2
#define DEV_TYPE_TAB 3
#define DEV_LONG_TEXTE 80
// The largest record: the tablet's ints, the plotter's doubles and texts.
#define DEV_MAX_ENT 10
#define DEV_MAX_REE 64
#define DEV_MAX_TXT 15

typedef char DEV_TEXTE[DEV_LONG_TEXTE];

int init_nom_fic_device(char* dir);
// The start-up step, once per process: 0, or the code that makes start-up stop with error 3.
int init_trait_fic_device(void);

int get_type_dev_imp(void);
int get_type_dev_trac(void);
int get_type_dev_tab(void);
// Slots and counts of a kind (all 0 for another kind); 0, or 106.
int recup_nbre_para(int type, int* slots, int* nent, int* nree, int* ntxt);
int raz_tab_dev(int32_t* ent, double* ree, DEV_TEXTE* txt);
// Clears slot k (from 1) of a memo table of nent ints, nree doubles and ntxt texts a slot.
int init_tableau_memo(int k, int32_t* ent, int nent, double* ree, int nree, DEV_TEXTE* txt, int ntxt);

int lect_param_entete(int type, int* slots, int* utilises, int32_t* premier);
int lect_nom_device(int type, int k, char* nom);
int lect_param_device(int type, int k, int32_t* ent, int* nent, double* ree, int* nree, DEV_TEXTE* txt,
                      int* ntxt);
int recup_param_imp(int k, char* nom, double* p1, double* p2, double* p3, double* p4, int* i0, int* i1);
// Plotter k and its format f (1 to 12); plumes: 8 ints, paires: 16 doubles.
int recup_param_format(int k, int f, char* nom, char* format, char* langage, char* raster, double* xmin,
                       double* ymin, double* xmax, double* ymax, int* plumes, double* paires, int* i0);
// The tablet: its name, 10 ints and 4 doubles.
int recup_param_tab(int k, char* nom, int* ent, double* ree);
int create_maj_device(int nouveau, int k, int type, int32_t* ent, double* ree, DEV_TEXTE* txt);
int supp_device(int type, int k);

// Fill the memo table of one kind (every slot of it) from its text file.
int maj_imp_a_partir_config_dat(int32_t* ent, double* ree, DEV_TEXTE* txt);
int maj_trac_a_partir_config_dat(int32_t* ent, double* ree, DEV_TEXTE* txt);
int maj_tab_a_partir_vektab_dat(int32_t* ent, double* ree, DEV_TEXTE* txt);

// The application context started at start-up.
struct AGP_STRUCT_APPLIC;
extern AGP_STRUCT_APPLIC sapplic;

// For the tests: the next start-up step runs again.
__attribute__((visibility("hidden"))) void dev_demarrage_a_refaire(void);

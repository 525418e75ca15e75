// Display states (ETAT) shared between elements, and the environment of a database: its records
// by kind (materials, machines, tools, obstacles) and its label point.
#pragma once

#include <cstdint>

#include "bd_glo.h"
#include "bd_mac.h"
#include "bd_max.h"
#include "bd_obs.h"

// Selection and display criteria. Flags are 0 or 1 (only "non-zero" is stored); the seven
// character fields are flag arrays, one character per entry, not terminated texts.
struct ETAT {
    int couche;   // -1: any
    int plan;     // -1: any
    int niveau;   // -1: any
    int couleur;
    int profil;
    int oui_3d;
    int tripts, triseg, tridro, triarc, tricer, triplg, trihac, tribez, trisur, tripol, trivol;
    int triblo, triouv, tritxt, tricot, trihui, trisym, trigil, trigli, tritex, tricyc;
    int trialt;
    int colill;
    double alt;
    char cv[256];
    char qk[256];
    char pv[128];
    char fc[256];
    char fn[256];
    char fp[128];
    char cl[256];
};

// Per slot: the display states (record 0 is the default state) and the index of the last one
// (-1 when the table is empty). The array holds pos_glo_eta_gen + 1 blocks exactly.
extern GLOBALE* tab_glo_eta_gen[NB_BDD];
extern int32_t pos_glo_eta_gen[NB_BDD];

// Per slot: the environment, 5 fields; fields 0 to 3 hold the records of kinds 0 to 3, field 4
// the label point (one TRIPLET, references stored as slots and counted).
extern GLOBALE sta_glo_env_gen[NB_BDD];

#define ENV_MATIERE 0
#define ENV_MACHINE 1
#define ENV_OUTIL 2
#define ENV_OBSTACLE 3
#define ENV_LABEL 4
#define NB_CHAMPS_ENV 5
#define NB_CHAMPS_ETA 5

// Display states, on the current database.
int init_trietat(ETAT* e);                  // 0
int comp_trietat(ETAT* a, ETAT* b);         // 1 when equal
int e_tout_eta(GLOBALE* glo, ETAT* e);
int l_tout_eta(GLOBALE* glo, ETAT* e);
int alloue_glo_eta(void);                   // 1, or 0 when the default state cannot be stored
int desalloue_glo_eta(void);                // 0
int aj_bdd_eta(void);                       // the new index, -1 when memory runs out
int e_struct_eta(ETAT* e);                  // index of the equal state; 0 when it cannot be added
int l_struct_eta(ETAT* e, int indice);
int e_struct_eta_elt(ETAT* e, int n);
int l_struct_eta_elt(ETAT* e, int n);

// Environment, on the current database; a kind is 0 to 3. Results 1 done, 0 not done unless said.
int init_bdd_env(GLOBALE* env);             // 0
int alloue_glo_env(void);
int desalloue_glo_env(void);                // 0
int tes_glo_env(int genre);                 // number of records of the kind
int cre_glo_env(int genre, int nb, GLOBALE** premier);
int sup_glo_env(int genre);
int ann_glo_env(int genre, int num);
int lit_glo_env(int genre, GLOBALE** glo, int num);
int e_tri_label_env(TRIPLET* t);
int l_tri_label_env(TRIPLET* t);
int lit_old_env(GLOBALE* env, int genre, GLOBALE** glo, int num);
int maj_environnement(GLOBALE* env);

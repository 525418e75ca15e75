// The configuration (68 items of the installation and the interface, "DEFAULT.CFG") and the
// initialisation files (the whole regular state, "DEFAULT.INI" and named ones).
#pragma once

#define NB_CFG_BSTATE 17
#define NB_CFG_ISTATE 14
#define NB_CFG_RSTATE 4
#define NB_CFG_SSTATE 33

// The copy of the configuration items that the configuration panels edit against.
struct TAMPON_STATE_GFX {
    int nb_bstate, nb_istate, nb_rstate, nb_sstate;
    int* bstate;
    int* istate;
    double* rstate;
    char (*sstate)[80];
    char (*var_sys)[20];
    int *index_bstate, *index_istate, *index_rstate, *index_sstate;
};
extern TAMPON_STATE_GFX tampon_state_gfx;

struct TAMPON_STATE_NOM {
    int nb_sstate;
    char (*sstate)[80];
};

int alloue_tampon_state_gfx(void);
int desalloue_tampon_state_gfx(void);
int transfert_state_vers_tampon_state_gfx(void);
int transfert_tampon_state_gfx_vers_state(void);
// The position of the item among the configuration items of its kind (0 directories, 1 flags,
// 2 integers, 3 reals), -1 when it is none.
int state_de_config(int item, int genre);

int ecrit_fichier_config_nom(const char* repertoire, const char* nom);
int ecrit_fichier_config(void);
int lit_fichier_config_nom(const char* repertoire, const char* nom, int mode);
int lit_fichier_config(void);
int init_config(void);
int mise_a_jour_configuration(void);
int maj_state_config(int genre, int item, int fenetre, int valeur, double reel, char* texte,
                     int silencieux, int* resultat);

int lit_init_nom(const char* repertoire, const char* nom);
int lit_init(void);
int lecture_init_nom(const char* repertoire, const char* nom);
int lit_nom_fichier_ini(void);
int lecture_init_stocke(void);
int ecrit_init_nom(const char* repertoire, const char* nom);
int ecrit_init(void);
int ecriture_init_stocke(void);
int reinit_init_default(int nofo, int elt);
void stocke_nom_fichier_ini(const char* nom);
int memorise_noms_fichiers_ini(void);
int reinjecte_noms_fichiers_ini(void);
// At the start, before any is read: each settings file of the work directory that cannot be read
// whole (empty, cut inside a line, without its header or holding bytes no writer puts) is
// renamed beside itself with ".DAMAGED" and replaced by the installation's copy when it ships a
// whole one (otherwise its reader takes its own defaults); the end of work writes it anew.
// Returns how many were set aside.
int ecarte_reglages_illisibles(const char* repertoire);
// Says, once the windows are up, which files the start set aside (nothing when none).
int dit_reglages_ecartes(void);

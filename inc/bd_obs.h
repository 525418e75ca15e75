// Obstacles: named shapes of contours in eight slots, polygonal faces and placements, kept as
// records of kind 3 of the environment of the current database.
#pragma once

#include <cstdint>

#include "bd_glo.h"

#define NB_SLOTS_OBS 8
#define NB_FCA_OBS 9

// Per slot k: nbc[k] contours, each with one cou, tra, lay, frc and nbp value; pts holds the points
// of all its contours in turn, 3 doubles a point. Faces: nbg of them, pol and nor holding the
// sum of npg vertices and the sum of npn normals, 3 doubles each.
struct OBSTACLE {
    char nom[80];
    int32_t typ;
    double fca[NB_FCA_OBS];
    int32_t nbc[NB_SLOTS_OBS];
    int32_t* cou[NB_SLOTS_OBS];
    int16_t* tra[NB_SLOTS_OBS];
    int16_t* lay[NB_SLOTS_OBS];
    int16_t* frc[NB_SLOTS_OBS];
    int32_t* nbp[NB_SLOTS_OBS];
    double* pts[NB_SLOTS_OBS];
    int32_t nbg;
    int16_t* fce;
    int32_t* npg;
    int32_t* npn;
    double* pol;
    double* nor;
    int32_t nbt;
    MTXCONV* mtx;
};

// Fields of an obstacle record and of the block of one contour slot.
#define OBS_NB_CHAMPS 10
#define OBS_ENT 0      // GLO_INT2 x 2: typ, nbg
#define OBS_NOM 1      // GLO_TXT80 x 1
#define OBS_FCA 2      // GLO_REEL8 x 9
#define OBS_SLOTS 3    // GLO_GLOBALE x 8
#define OBS_MTX 4      // GLO_MTXCONV x nbt, references as counted element slots
#define OBS_NPG 5      // GLO_INT4 x nbg
#define OBS_POL 6      // GLO_REEL8 x 3 * sum of npg
#define OBS_NPN 7      // GLO_INT4 x nbg
#define OBS_NOR 8      // GLO_REEL8 x 3 * sum of npn
#define OBS_FCE 9      // GLO_INT2 x nbg
#define OBS_SLOT_NB_CHAMPS 6
#define OBS_SLOT_NBP 0 // GLO_INT4 x n
#define OBS_SLOT_PTS 1 // GLO_REEL8 x 3 * sum of nbp
#define OBS_SLOT_COU 2 // GLO_COUL x n
#define OBS_SLOT_TRA 3 // GLO_INT2 x n
#define OBS_SLOT_LAY 4 // GLO_INT2 x n
#define OBS_SLOT_FRC 5 // GLO_INT2 x n

// Comparison modes: without the name, whole, short (typ, fca 6 to 8, name up to its first '|').
#define COMP_OBS_SSNOM 0
#define COMP_OBS_COMPLET 1
#define COMP_OBS_MINIMUM 2

// Shortage of copie_obstacle.
#define ERR_OBS_MEMOIRE (-93)

// Record level. Results 1 done, 0 not done unless said.
int init_obstacle(OBSTACLE* o);                                // 0
int comp_obstacle(int mode, const OBSTACLE* a, const OBSTACLE* b);
// Deep copy without placements into new mallocC arrays, released by libere_obstacle; 1, or
// ERR_OBS_MEMOIRE (the destination then holds its initial values and nothing to release).
int copie_obstacle(OBSTACLE* dest, const OBSTACLE* source);
// Releases the arrays of an obstacle made by copie_obstacle (not one read from a record) and the
// placements when mtx was sized by nbt; sets the initial values. 0.
int libere_obstacle(OBSTACLE* o);
// Copies every array into the block (its former content released); on shortage the block is left
// empty.
int e_struct_obs(GLOBALE* glo, OBSTACLE* o);
// Hands out the record's arrays (never freed by the caller), mtx null and nbt the placement count;
// 0 for a block without fields or not of the obstacle layout.
int l_struct_obs(GLOBALE* glo, OBSTACLE* o);
int e_struct_obs_mtx(GLOBALE* glo, MTXCONV* m, int k);
int l_struct_obs_mtx(GLOBALE* glo, MTXCONV* m, int k);
int a_struct_obs_mtx(GLOBALE* glo, int k);

// Environment level, record i of the current database.
int tes_obs_env(void);
int cre_obs_env(int nb);
int sup_obs_env(void);
int e_struct_obs_env(OBSTACLE* o, int i);
int l_struct_obs_env(OBSTACLE* o, int i);
int a_struct_obs_env(int i);
int e_struct_obs_mtx_env(MTXCONV* m, int k, int i);
int l_struct_obs_mtx_env(MTXCONV* m, int k, int i);
int a_struct_obs_mtx_env(int k, int i);
int e_nom_struct_obs_env(int i, const char* nom);
int l_struct_nom_obs_env(OBSTACLE* o, const char* nom);     // record number, or -1
// Add or merge: the number of the equal record (o's placements appended to it) or of the new
// record (equal to the former count); -1 when the obstacle could not be stored (nothing changed).
int maj_obstacle_env(OBSTACLE* o);                          // full comparison
int maj_obstacle_env_ssnom(OBSTACLE* o);                    // without the name
int maj_obstacle_env_minimum(OBSTACLE* o);                  // short comparison
int maj_obstacle_env_gen(int mode, OBSTACLE* o);

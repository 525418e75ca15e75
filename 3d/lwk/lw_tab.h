// The rendering tables: the shader vocabulary of "RES_SHAD.DAT" with its field pages, the
// texture, composite and camera tables and their text files, their file commands, and the
// per-colour and texture materials they are built with.
#pragma once

#include "rkit.h"

#include <cstdint>

// One field of a vocabulary shader. type: 1 integer, 2 real, 3 colour, 4 vector, 5 text,
// 6 length (times the piece's unit coefficient).
struct t_shader_unit {
    char chp[40];
    int type;
    double tri[3];
    char str[80];
    char typ_st;
    int no_st;
};

struct t_shader {
    int ind_istate;
    int no_panel;
    char nom_shader[40];
    int nb_chp;
    t_shader_unit comp[11];
};

// A field page: nb_chp lines of the panel-file syntax.
struct t_pan_lwk {
    int nb_chp;
    char (*chp_pan)[80];
};

// The shader of one category of a texture and its argument lists.
struct t_shader_unitaire {
    char nom_shader[40];
    uint8_t nb_int, nb_dou, nb_str;
    int* arg_int;
    double* arg_dou;
    char (*arg_str)[80];
};

struct t_instance_shader {
    char nom_text[20];
    int16_t ind_icone;
    int8_t modele;
    t_shader_unitaire comp[4];
};

struct t_texture_space {
    int8_t ex;
    LiShader ts;
};

struct lw_composite {
    char nom[20];
    int col, tra, typ;
    double pt_off[3];
    double pas, ang, tai;
    int car;
    char fon[80];
};

struct lw_camera {
    char nom[20];
    double oeil[3], cible[3];
    double fov, clipping;
    int type_pers;
};

// Categories: 0 colour "COL", 1 transparency "TRA", 2 reflectance "REF", 3 bump "BUM".
extern t_shader* shaders[4];
extern int nb_shader[4];
extern t_pan_lwk* panel_lwk;
extern int nb_panel_lwk;
extern float texture_space_factor;
extern t_instance_shader* tab_inst;
extern LiMaterial* tab_text;
extern t_texture_space* tab_space;
extern int nb_textures;
extern lw_composite* tab_comp;
extern int nb_comp;
extern lw_camera* tab_camera;
extern int nb_camera;

// The kit shader class of a category.
int32_t classe_categorie(int categorie);

int init_tableau_textures(void);
int init_tableau_composites(void);
int init_tableau_cameras(void);
// Readers: 0 when the file was read and its table replaced the current one; 1 when the file
// cannot be opened, has not its header or is cut short: the current table is kept (a texture
// table that does not exist yet is made with its built-in entry alone).
int lit_tableau_shaders(const char* repertoire);
int lit_tableau_textures(const char* repertoire, const char* nom);
int lit_tableau_composites(const char* repertoire, const char* nom);
int lit_tableau_cameras(const char* repertoire, const char* nom);
int libere_tableau_shaders(void);
// The argument lists of one category of a texture, or of all four, freed and emptied.
void libere_categorie_shader(t_shader_unitaire& u);
void libere_arguments_shader(t_instance_shader& inst);
int libere_tableau_textures(void);
// The composite or camera table was made anew under the allocator in use (the tables of a
// former allocator are forgotten, not freed).
void note_table_composites(void);
void note_table_cameras(void);
int libere_tableau_composite(void);
int libere_tableau_cameras(void);

// The file commands of the rendering dialog: code 0 save, 1 load; 0.
int fichier_textures(int code);
int fichier_composites(int code);
int fichier_cameras(int code);
int fichier_batch(int code);

// Materials of the textures and of the drawing colours.
int init_def_colors(void);
int libere_def_colors(void);
int init_text_light(void);
int cree_state_shader(t_instance_shader* instance, LiMaterial* materiau, t_texture_space* espace);
// Destroys the material's colour, transparency, reflectance and bump shaders, then the
// material; the handle becomes 0 (null or 0: nothing).
int lwk_delete_materiau(LiMaterial* materiau);

// The batch table: field 0 the kinds (0 facade, 1 section), 1 the parameter blocks, 2 the
// display states, nb_batch values each; typ_batch the code that last opened the batch panel.
struct GLOBALE;
extern GLOBALE glo;
extern int16_t nb_batch;
extern int typ_batch;
// The batch table's file, the field blocks' encoding. 0, or the open's or the block coder's code
// (FIC_ERR_FORME for a block that is not a batch table); a failed read keeps the table.
int lwk_lit_fichier_batch(const char* repertoire, const char* nom);
int lwk_ecrit_fichier_batch(const char* repertoire, const char* nom);

// Textures of the rendering dialog: the texture table's entries added, replaced and removed with
// their icon images, the texture list, the icon mosaic, and the helpers of the drawing's
// materials.
#pragma once

#include "rkit.h"

#include <cstdint>

// The texture named in string state 53: -1 for no name, "DEFAUT" or "******"; else the first
// texture of that name from 1 upward, 0 when none has it.
int texture_existe(void);
// Stores the dialog's texture into entry k (k > 0, replaced) or as a new last entry (k 0); 0.
int ajoute_liste_shader(int k);
// The add and remove buttons of the material dialog; 0.
int lwk_aj_textures(void);
int lwk_supp_texture(void);
// Appends the names of textures 1 onwards to string list 8; 0.
int lwk_txt_maj_lst(void);
// The icon name of icon n: base and n in at least three digits ("" when base is ""); 0.
int lwk_compose_nom_texture(const char* base, int n, char* out);
// Shows page `page` of the icon mosaic in zone 7 of the mosaic panel (reference 110); 0.
int lwk_affiche_mosaique(int page);
// 1 when real argument k of the named shader of the category is a length (type 6), else 0.
int lwk_test_valeur_coef(int categorie, int k, char* nom);

// The first texture of that name from 1 upward, 0 for none.
int texture_nommee(const char* nom);
// Word 0 of "prop_zor": colour, layer, line type and thickness, each held to 8 bits.
uint32_t mot_propriete(int couleur, int couche, int trait);
// The per-colour materials: their count and the material of drawing colour c (0 outside).
int nb_def_colors_lwk(void);
LiMaterial def_color_lwk(int couleur);

// The material dialog: its command (30321), OK and abandon, the page about to open (1 to 4).
int lwk_ok_textures(void);
int lwk_abandon_textures(void);
int fin_edit_shader(void);
int lwk_type_fen2(int page);
// The temporary texture: started, ended, a vocabulary shader chosen for a category, a field
// page's values taken (commit 0: into the texture and the preview; 1: also into the vocabulary),
// the texture named in string state 53 loaded (1 when not active or no texture has that name),
// copied into a table entry, given to a preview primitive.
int init_shader_tmp(void);
int detruit_shader_tmp(void);
int maj_shader_init(int categorie, int shader);
int maj_shader_tmp(int categorie, int shader, int commit);
int charge_shader_tmp(void);
struct t_instance_shader;
struct t_texture_space;
int recup_shader_tmp(LiMaterial* materiau, t_instance_shader* instance, t_texture_space* espace);
int affecte_shader_tmp(LiPrimitive primitive);
// The field page of a shader: 1 when it has none, else 0 once the page is closed; its items'
// callback; the colour window of colour field k.
int lwk_page_shader(int categorie, int shader);
int shader_general(int genre, int item, int* ival, double* dval, char* texte);
int lwk_page_couleur(int k);
// Selection of position p of the texture list: texture p + 1 loaded into the dialog.
int lwk_txt_maj_sst(int position);
// String state 1 memorised as the directory of the preview's images; the page window given the
// input again.
int lwk_memorise_sst(void);
int lwk_active_fenetre_memo(void);
__attribute__((visibility("hidden"))) const char* lwk_repertoire_memo(void);
// The preview scene: made once per dialog, its model rebuilt for a model kind, destroyed; a
// preview shown in a graphic zone (icon 0 the temporary texture saved as "IMGTMP", n > 0 icon n,
// rendered first when its file cannot be read, -n the temporary texture saved as icon n).
int cree_prim_preview(void);
int change_prim_preview(int genre);
int detruit_prim_preview(void);
int affiche_prim_preview(int icone, int zone);
// The page of the texture (0) or composite (1) mosaic (rendering dialog state).
int lwk_set_decalage(int genre, int page);

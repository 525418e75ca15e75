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

// The material dialog's temporary texture (material dialog).
int init_shader_tmp(void);
int detruit_shader_tmp(void);
struct t_instance_shader;
struct t_texture_space;
int recup_shader_tmp(LiMaterial* materiau, t_instance_shader* instance, t_texture_space* espace);
// The material dialog's pages and texture list, and its preview (material dialog and preview).
int lwk_ok_textures(void);
int lwk_type_fen2(int page);
// 1 when the shader has no field page, else 0 once the page is closed.
int lwk_page_shader(int categorie, int shader);
int lwk_txt_maj_sst(int position);
int maj_shader_init(int categorie, int shader);
int change_prim_preview(int genre);
int affiche_prim_preview(int icone, int zone);
// The page of the texture (0) or composite (1) mosaic (rendering dialog state).
int lwk_set_decalage(int genre, int page);

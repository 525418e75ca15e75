// Interim services of the material dialog and its preview that the rendering dialog reaches,
// until the dialog is written; listed in doc/interim.md. Each answers the test's script.
#include "ba_interim.h"
#include "lw_txt.h"

int lwk_ok_textures(void) { return appel_interim_etat("lwk_ok_textures", 0, 0, 0); }
int lwk_type_fen2(int page) { return appel_interim_etat("lwk_type_fen2", page, 0, 0); }
// No field page: 1.
int lwk_page_shader(int categorie, int shader) { return appel_interim_etat("lwk_page_shader", categorie, shader, 1); }
int lwk_txt_maj_sst(int position) { return appel_interim_etat("lwk_txt_maj_sst", position, 0, 0); }
int maj_shader_init(int categorie, int shader) { return appel_interim_etat("maj_shader_init", categorie, shader, 0); }
int change_prim_preview(int genre) { return appel_interim_etat("change_prim_preview", genre, 0, 0); }
// Shows nothing.
int affiche_prim_preview(int icone, int zone) { return appel_interim_etat("affiche_prim_preview", icone, zone, 0); }

// Interim texture table until the textures are written; listed in doc/interim.md. No texture can
// be loaded: every material is drawn in its element's colour.
#include "ogl_materiel.h"
#include "ogl_textures.h"

int ogl_ajoute_bdd_texture(int) { return -2; }
int ogl_cherche_bdd_texture(int) { return -1; }
int ogl_cherche_map_texture(int, double*, int*, int*, int*) { return -1; }
int ogl_detruit_textures(void) { return 0; }

int ogl_affecte_texture(int, int couleur, int)
{
    ogl_affecte_materiel(couleur);
    return 0;
}

int ogl_affecte_uv_mapping(int, GLfloat, GLfloat, GLfloat, GLfloat, GLfloat, GLfloat) { return -1; }

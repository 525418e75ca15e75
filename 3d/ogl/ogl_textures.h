// Textures of materials: the table of loaded textures and their application to display lists.
#pragma once

#include <GL/gl.h>

// The new texture list of material force; -1 the table cannot grow, -2 no loadable texture.
int ogl_ajoute_bdd_texture(int force);
// The texture list of material force, or -1.
int ogl_cherche_bdd_texture(int force);
int ogl_cherche_map_texture(int force, double* scale, int* scx, int* scy, int* angle);
// Every texture list deleted, the table emptied; 0.
int ogl_detruit_textures(void);
// The material's texture applied, or the colour when it has none: its texture list, or 0 or less.
int ogl_affecte_texture(int force, int couleur, int old_dl_text);
// Texture matrix and object planes of the material's texture; 0, or -1 without a loaded texture.
int ogl_affecte_uv_mapping(int force, GLfloat s1, GLfloat s2, GLfloat s3, GLfloat t1, GLfloat t2, GLfloat t3);

// Materials of colours, the clear colour, boxes grown by elements and drawn, in the current
// OpenGL context. Included only by 3d/ogl.
#pragma once

#include <GL/gl.h>

void ogl_affecte_materiel_rgb(float r, float g, float b);
void ogl_affecte_materiel(int couleur);
void ogl_affecte_couleur_fond(void);
// Grows boite_max (xmin, ymin, zmin, xmax, ymax, zmax in model space) by element ind, or by
// member nch of group ind.
void ogl_affecte_boite(int ind, int nch, double boite_max[6]);
void ogl_boite(double x0, double x1, double y0, double y1, double z0, double z1, GLenum type);

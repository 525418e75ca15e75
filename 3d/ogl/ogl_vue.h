// View and interaction of the rendering window (slot 17): orbit and walk views, drawing, drags
// and keys.
#pragma once

#include <GL/gl.h>

// The box of the shown elements (xmin, ymin, zmin, xmax, ymax, zmax) and its sphere.
void ogl_fixe_espace(const double boite[6]);
// Initial view and switches; the reshape callback installed and run.
void ogl_init_variables_rendu(void);
// Bindings and callbacks of slot 17 installed for the list range and light list; drawn.
void ogl_genere_rendu(GLint debut_liste, GLint max_elt, GLint liste_lumiere);
// The OpenGL switches from the panel items; 0.
int ogl_valide_params_dyn(void);

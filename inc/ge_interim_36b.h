// Services the element search and drawing call in subsystems not written yet; interim bodies
// (see doc/interim.md), declared here until their owners' headers exist.
#pragma once

// Blocks (zvgeo).
int lit_adr_liste_points_matiere_bloc(int* nb, double** pts, int n);
int lit_points_arete(int n, int arete, double* debut, double* fin);
int lit_arete_modif(int elt, int modif, double* pts);
int plbloc_uni(int mode, int elt, int fen, int couleur);
int plbloc_grp(int mode, int membre, int elt, int fen, int couleur);
// Element drawers (zvgeo).
int plrevolution(int zero, int mode, double* cadre, int elt, int fen);
int plhelice(int zero, int mode, double* cadre, int elt, int fen);
int dessin_hachure(int fen, int elt);
int trace_texte(int mode, double* cadre, int elt, int fen);
int trace_texte_bloc(int mode, double* cadre, int elt, int fen, int zero);
int trace_cote(int mode, double* cadre, int elt, int fen);
// Extremity points of a group member (zvgeo): start, end, third point.
int lit_extrema_eltgeo_grp(double* pts, int membre, int groupe);
// Solid bridge (zvacis): the canonical form of the designated part of a solid and its type.
int a6_lit_fca(int n, int modif, int* type, double* pts);
// Curves (zvco): the curve point at parameter t.
int pt_courbe(double* pts, int nbp, int deg, double* noeuds, int nbn, int cas, double t, double* pt);
// Surfaces (zvsu).
int plsur_3d(int mode, double* cadre, int elt, int type, int fen);
// OpenGL display (zvogl).
int ogl_flush_trace(void);
int ogl_get_type_fen(int fen);
int ogl_get_validite_bdd(int elt);
int ogl_prepare_vue_opengl(int fen);
int ogl_trace_elt(int fen, int elt, int couleur);

// The render family: the render command and the primitive list of the drawing, the converters
// it hands elements to, the kit's view from cameras; line drawings cleaned of superposed
// segments of the annex database 2, and the visibility of a block's line against its box edges.
#pragma once

#include "rkit.h"

#include <cstdint>

class BODY;
struct CARREAU;
struct LPG3;

// Deletes the redundant superposed segments, and the chords of arcs and circles, of database 2
// (made current); ind_ep is the last element that existed before the drawing. 0.
int lwk_suppress_confondus(double tolerance, int ind_ep);
// 1 when the 2D segment lig (x, y at 0, 1 and 3, 4) of window fen lies on a visible part of
// block indbdd, 0 when not.
int lwk_test_segment_visible(int fen, int indbdd, double* lig);
// 1 when the segment fca2 lies on the line of fca1 and contains it; vec is fca1's direction and
// (a, b) its unit direction.
int lwk_test_deux_segments_confondus(double tolerance, double* fca1, double* fca2, double* vec, double a, double b);

// ---- The render command and the primitive list of the drawing.
// Primitives made by the converters of the render in progress.
extern int nb_pol;
// Builds the primitive list of the drawing in work plane nplan: 0, or -73 when a converter
// stopped the build (the entries made so far stay).
int creation_primitives_lwk(int nplan);
// Makes the kit's scene list: 0 all entries, 1 those of altitude class below 3, 2 those of
// class 3. 0 when there are no entries, else 1.
int def_primitives(int kind);
// One element (membre -1) or group member to its converter, its chain into *slot.
int lwk_cree_toutes_primitives(int elt, int membre, int window, int nplan, int8_t dependent, int8_t refwindow,
                               int8_t classe, double* direction, int8_t creation, LiReference* slot);
// The box (x, y, z minima, then maxima) of the rendered elements of window, in plane; their count.
int lwk_boite_objets_rendus(int window, int plane, double* box);
// The box of the rendered elements and a faceting tolerance; whether the view is dependent.
int lwk_get_box_gen(double* box, double* tolerance);
// 1 when element elt lies wholly outside the reference window's user rectangle.
int lwk_test_clipping(int elt, double xmin, double ymin, double xmax, double ymax);
double lwk_vue_dependante(int window);
int lwk_vue_independante(void);
int def_mode_primitive(int mode);
int definit_grounds(void);
// The execution code of a rendering type.
int code_execution_lwk(int type);
int rendu_lightworks(int type, int gauche, int droite, int bas, int haut);
int reaffiche_rendu(int type, int view_window);
int memo_visu(void);
int fenetre_identique(void);
int lwk_recup_couleur(int code);
int lwk_set_couleur(int code);
int set_primitive_disp_state_lwk(void);

// ---- Converters of the elements, each writing the chain it makes into the handle at slot.
// A solid element (nch -1) or group member faceted into one mesh a face, with normals, in work
// plane nplan; its chain into the handle at ob. -1 without body, 10 when a kit step failed (the
// handle then holds what it held), else 0. The element's body is never changed.
int facettise_objet_acis(int pos_bdd, int nch, void* ob, int nplan, int8_t vue_dependante, int8_t coupe,
                         double* dir_vue);
// The faceter's surface tolerance for a body of box diagonal d: the scene's size clamped to
// [d / 600, d / 50] in a view-dependent rendering, else d / 400 x (2 - 1.9 x quality / 100).
double lwk_tolerance_facettes(double d);
// The faceting of a body (copied, never changed): 0, or 10 with nothing made.
int facet_objet_acis(BODY* bo, void* ob, int8_t vue_dependante, int8_t coupe, double* dir_vue);
// A surface element through its body: the body builder's code when it makes none.
int facettise_surface_zor(int pos_bdd, void* objet, int nplan);
int transf_blocs_lwk(int ind, int nch, void* bl, int fen, int nplan, int8_t vue_dependante, int8_t coupe,
                     double* dir_vue);
int lwk_test_ouverture_vue(int nplan, int ind, double* dir_vue);
// For each of the 12 box edges whose flag in tbit is 0, the points of the visible extra edges
// (tare: nba - 12 pairs of point numbers, flags from tbit[12]) that lie on it, sorted along it:
// seg[i] of them in (*ps)[i]. (*ps)[i] holds 50 shorts, 50 more for every 50 beyond the first;
// (*scal)[i] the nbp distances along the edge. The caller frees all of it with freeC. 0.
int dresse_table_aretes_visible(double* pts, int nba, int nbp, short* tare, unsigned char* tbit, short* seg,
                                short*** ps, double*** scal);
int passe_bloc_acis(int pos_bdd, int nch, void* ob, int fen, int nplan);
// Surface element pos_bdd (member of group nch, or nch -1) as one kit primitive, or a list for
// a Coons patch, whose reference goes into *(LiReference*)liprim; its points seen in work plane
// nplan. 0 (also for a patch kind that gives none); 155 the surface or its patch cannot be
// read; the contours' error; -12350 no memory for the loops; 1 none for the B-spline arrays;
// the NURBS conversion's error; a Coons patch's faceting result. Nothing stored on failure.
int surface_zor_lwk_prim(int pos_bdd, int nch, void* liprim, int nplan);
// A patch (its poles in the view) faceted into triangles, their list into *(LiReference*)ob: 0;
// 1 no triangle or no memory; the faceting's error.
int facet_carreau_zor(CARREAU car, void* ob);
// The repeated boundaries of the unit square taken out of the limitation polygons, last first.
int preparer_lpgcl_pour_lwk(LPG3* lpgcl);
// Polyhedron element pos_bdd as one mesh of its triangles into *(LiReference*)liprim: 0, or the
// projection's error flag; 1 fewer than 3 points or edges, no face or a missing array; -1010 no
// memory. Nothing stored on failure.
int lwk_transf_polyhedres(int pos_bdd, int nch, void* liprim, int nplan);
int lwk_prim_obs(int ind_bdd, int nch, void* bl, int nplan, int8_t vue_dependante, int8_t fen_ref, int8_t coupe,
                 double* dir_vue, int8_t type_creation);
// The wire picture of the frame or symbol of block ind_bdd (member nch of the group, or -1) for
// window fen, cut by the current section in plane nplan: 0, 1 when the block names no record,
// or the projection test's error.
int lwk_trace_obstacle(int ind_bdd, int nch, int fen, int nplan);
// Material, texture space and "prop_zor" record of every primitive of the chain *primitives.
int affecte_texture_light(LiReference* primitives, int element, int materiau, int couleur, int couche, int trait);
// Lights of a rendering (ombre: shadows allowed), and their release.
int definit_lwk_lampes(int ombre);
int libere_lwk_lampes(void);
// The clipping, view and camera of the solid kit's rendering interface: 0, or 11 when the kit
// refuses the view or the resolution (the clipping's answer is not looked at).
int lwk_set_clipping_acis(double pres, double loin);
int lwk_vue_render_acis(unsigned lar, unsigned hau, double* pe, double* pt, double* v, double fov);
int lwk_camera_acis(unsigned lar, unsigned hau, double* pe, double* pt, double taille, double focale);

// ---- Cameras: the kit's view from the camera elements or from a graphic window.
// 1 when the drawing has an eye and a target element; *filtre 1 when the eye is shown in the
// current window.
int recup_position_camera(double* oeil, double* cible, int* filtre);
int init_camera_lwk(unsigned lar, unsigned hau, double* oeil, double* cible, double taille, double focale);
int init_vue_render_lwk(unsigned lar, unsigned hau, double* pe, double* pt, double* v, double fov);
int lwk_cree_camera_fen(int numfen, int nplan, double dist_eye, double min_eye, double* oeil, double* cible, double* up,
                        double* fov, double* dist);
int lwk_set_clipping(double pres, double loin);

// ---- Output of the pieces of a section.
struct COURBE;
// Window the pieces are drawn into (0: no section output, nothing recorded); window whose frame
// gives the 2D view coordinates; thickness added to every cut line (0 or 1).
extern unsigned char ftracer;
extern unsigned char ptracer;
extern int epaisseur;
// Segment p1-p2 against the plane through origine of unit normal normale: 0, 1 or 2 with the
// point in pinter (inside, at p1, at p2), 5 when it lies in the plane, 10 when it misses it.
int lwk_inters_plan_segment(double* origine, double* normale, double* p1, double* p2, double* pinter);
// One cut segment (start, end) of element ind_bdd in plane nplan; seg is not changed. 0.
int traite_segment_coupe(int nplan, double* seg, int ind_bdd);
// One cut arc ('?') or full circle ('B'): arc holds start, end and a third point; they and the
// centre are changed in place. 0.
int traite_arc_coupe(int fen, int nplan, int type, double* arc, double* centre, int ind_bdd);
// One cut curve; cou is not changed. 0.
int traite_courbe_coupe(int fen, int nplan, COURBE* cou, int ind_bdd);
// One cut polyline of nbp points with its own colour, trait and layer, recorded as a segment,
// an arc or a polyline; the points are changed in place. Nothing without section output. 0.
int traite_polyline_coupe(int nplan, int nbp, double* adr, long cou, short trait, int couche);
// One hatching of a cut face, its closed contour of nb_pt points changed in place: 0, 6 when
// the element cannot be added, 1 when its hatching record cannot be made.
int traite_hachure_bloc(int nplan, int color, int trait, int couche, int type, double* pt0, double pas, double angle,
                        double taille, char car, char* font, int nb_pt, double* pt_hac);

// ---- Sections of blocks and solids.
// Cuts block ind_bdd (nch -1) or member nch of group ind_bdd, shown in window fen, by the plane
// (origine, unit normale), in plane nplan: its visible cut lines and the hatching of its cut
// faces. 0, or 1 when the block's points cannot be read.
int lwk_coupe_bloc(int ind_bdd, int nch, int fen, double* origine, double* normale, int nplan);
// Hatches the closed outlines that the nb_seg segments (6 doubles each) of the cut of block ind
// form, with the composite of its material: 0 done or nothing to do, -73 no memory, else the
// hatching writer's error.
int lwk_cree_hachure_bloc(int nplan, int ind, int nch, int nb_seg, double* seg);
// The section of solid ind_bdd by the plane: 0 drawn, 1 no body, or the kit failed (what the
// call recorded into database 2 is then taken out again). The element's body is never changed.
int lwk_coupe_objet_acis(int ind_bdd, int fen, double* origine, double* normale, int nplan);

// ---- Sections of the scene and of surfaces.
// Cuts every element of window fen that reaches the plane by its kind's cutter; ep is the extra
// thickness of the cut lines; coupe 1 draws into the rendering window and allows recording, 0
// draws into the graphic windows only. The last solid cutter's result, 0 when none ran.
int lwk_coupe_entites(int fen, int nplan, double* origine, double* normale, int ep, int coupe);
// Copies into database 2 the plane elements of window fen lying in planes parallel to the
// section, between altitudes ab and ah: 0, or 6 when a copy fails (the copying stops).
int recup_element_2d(int fen, double* normale, double ah, double ab);
// Cuts the first patch of surface ind_bdd, faceted at toldecoupe, by the planes through
// pt + k x pas x vt (k = 1 to nb_dec, or 1) of unit normal vt: 0, 155 when the surface or its
// patch cannot be read, or the faceting's error.
int lwk_coupe_carreau(int ind_bdd, int fen, double* pt, double* vt, double toldecoupe, double pas, int nb_dec,
                      int nplan);

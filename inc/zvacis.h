// Solid bridge (zvacis) for its callers: the modeller's start and stop, the solid bodies of the
// piece, solid parts, parents, modifiers, copies, moves, display and the SAT import. Calls on the
// kit's entities: ai_att.h.
#pragma once

#include "x11_rec.h"

// The modeller started (0, or 1 when it cannot be), stopped (0) and given the piece tolerance.
int ouvre_acis(void);
int ferme_acis(void);
int init_tol_acis(double tol);

// The solid bodies of the piece in its companion file: written, read (for the elements from
// premier on), compacted. A read gives 0, or 1 when the file is missing and 2 when it is foreign
// or a body of it cannot be restored: it is read body by body, and the solids whose bodies could
// not be read are kept without them.
int ecrit_bdd_objets_acis(const char* repertoire, const char* nom);
// Why the last write of the solid file did not save the bodies, in the kit's words; empty when
// it saved them (or failed on the file alone).
const char* refus_objets_acis(void);
int lire_bdd_objets_acis(const char* repertoire, const char* nom, int premier);
// The solids from element premier on that have no body.
int nb_solides_sans_corps(int premier);
int compact_acis(void);
// While the vertex blend shows the piece's solids in their corner display: their own types put
// back (montre 0) for a save to write them, or the corner display's type again (montre 1). The
// number of solids changed; 0 when none is in that display.
int a6_types_coins(int montre);
// Every attribute of the body of element elt taken off, its edges and faces numbered again.
void a6_nettoie_volume(int elt);

// The solid commands, reached by the dispatcher.
int appel_aci_geo(int nofo, int elt);
// State handler of the solid panels: 1 when the change was its own, else 0.
int acis_maj_state(int genre, int item, int valeur, double reel, char* texte, int silencieux);
// The history of solid element elt converted from version 4.1 to 4.2.
int a6_histo_v41_v42(int elt);
// The canonical-form body of a solid element.
int formes_canonique_objet_acis(int elt);

// Display decompositions of a solid (the display cache's form): its wires, blends and corners.
int decompose_objetacis_bdd_dra(int nch, int ind, int* nbc, int** nbp, double** pts, GRX_POINT_POLY** pol);
int decompose_objetacis_blend_bdd_dra(int nch, int ind, int* nbc, int** nbp, double** pts,
                                      GRX_POINT_POLY** pol);
int decompose_objetacis_coins_bdd_dra(int nch, int ind, int* nbc, int** nbp, double** pts,
                                      GRX_POINT_POLY** pol);

// The polylines of a solid's edges and iso-curves (member nch of group ind, or ind itself when
// nch < 0): *nbc polylines, *nbp their point counts, *pts their points (3 doubles each), from
// mallocC and the caller's; -1 without a body (nothing written), else 0.
int decompose_objet_acis_pts(int nch, int ind, int* nbc, int** nbp, double** pts);
// A copy of the body of element ind_bdd faceted into polygons for shading. With mode_plan 1
// the faceter works within tol_decoupe and every vertex gets a normal; in any other mode within
// the body's diagonal / 200, and plane faces get none. nbg polygons of t_npg[i] vertices and
// t_npn[i] normals (0 or t_npg[i]); nbfg and nbfn doubles in t_pol and t_nor, three a vertex or
// normal; a section body comes twice, the second time reversed. The four arrays come from
// mallocC (null when empty); the caller frees them with their sizes, on every result but -1.
// 0; -1 no body or no copy (nothing written); -2 a kit step or an allocation failed; 2 the
// working copy could not be deleted.
int decompose_objet_acis_poly(int ind_bdd, double tol_decoupe, int mode_plan, int* nbg, int* nbfg, int* nbfn,
                              int** t_npg, int** t_npn, double** t_pol, double** t_nor);

// Import of a foreign solid file: 0 when "body" is in its first 255 bytes; its bodies as new
// solid elements, xdim their x and y extent (0, 1 unreadable, 6 table full).
int ouvre_fic_sat(char* adr, char* nom);
int trait_sat(double* xdim);
int ferme_fic_sat(void);

// Edges of a solid designated by a pick modifier (edge number x 10 + end code; ai_are.h for the
// whole family): *type the type code of the edge's shape (2, 63, 66, 103); 0, or 1 when it
// cannot be read.
int a6_lit_type(int e, int m, int* type);

// Gives element ind its own copy of the body of element p0 (a null body when the kit cannot
// copy); a body ind held of its own goes. ind.
int ecrit_struct_acis(int ind, int p0);
// Transforms the body of solid element ind by manipulation kind manip with the 3x3 matrix and
// vector of mat, in the frame of plane nplan_ref (np the element's plane), numbers its edges
// and faces, stores it with its box and refreshes its display. 0; 3 without a body or when a
// kit step failed, 117 when the planes cannot be related: the element then keeps its body and
// is marked not existing (not on a failed first change of frame, which changes nothing).
int manip_objet_acis(int ind, int manip, int nplan_ref, int np, double* mat);

// The designated edge of a solid: its type and the nine coordinates of an element of that
// shape; its ends in the modifier's order; its point at ratio coef. 0 when read, else 1.
int a6_lit_fca(int n, int modif, int* type, double* pts);
int a6_lit_modf(int elt, int mod, double* pt, double* work);
int a6_point_coef(int elt, int mod, double coef, double* pt);
// Parents of solid objects.
int trouve_aieul_acis(int elt, int option);
int trouve_trisaieul_acis(int elt, int option);
// The base solids of elt through its Booleans and limitations, first operands first (at most
// 100, in leaves, their count in *count): 0, or 1 + the number of blocks among them when a
// Boolean was crossed.
int cherche_aieux_acis(int elt, int* count, int* leaves);

// A solid pick modifier: a = modifier / 10, b = modifier % 10.
int a6_decode_modificateur(int modifier, int* a, int* b);

// The history record a basic solid (types 160 to 163) without one would have had, made up by
// measuring its body and written on the element; nothing without a body or the expected faces.
// 0.
int a6_cree_historique_fictif(int elt);

// Edge number `edge` (every edge when flag 454 is set) of solid element elt turned into wire
// elements (segments, arcs, circles, curves) on its plane, drawn at once. 0; 1 no body, no edges,
// `edge` out of range or a kit failure; 6 table full, 324 curve refused, the circle conversion's
// or the plane check's code. Elements made before a failure stay.
int a6_transf_body_2d(int elt, int edge);
// The ASCII STL file repertoire/nom of a copy of the body of element elt faceted within tol, in
// the frame of plane plan. 0; -1 no body or the file cannot be opened; 1 no copy; 117 the planes
// cannot be related; -2 a faceting step failed (the file as far as it got). The kit's mesh
// manager is the caller's again afterwards.
int STL_objet_acis(int elt, double tol, int plan, char* repertoire, char* nom);

// Panel transfers of solids; the modification code of a solid (0: not a solid).
int affecte_state_acis(int ind);
int reinjecte_state_acis(int ind);
int determine_nofo_acis(int ind);

// The faces of a copy of the body of solid element elt meshed in triangles at tol, in the
// frame of plane plan_sortie: vertex (3 doubles), edge (2 ints, vertex number x 3) and face
// (3 ints, edge number x 2) arrays from mallocC, owned by the caller; faces share nothing. 0;
// -1 no body, 1 no copy (nothing written); 117 or -20000 the planes cannot be related; -2 a
// face failed (the faces before it stay); -1010 out of memory (no arrays).
int polyedrisation_objet_acis(int elt, double tol, int plan_sortie, int* nv, double** sommets, int* ne, int** aretes,
                              int* nf, int** faces);

struct TabDyn;
// The facets of a block less its openings (td: item 0 the block, then its openings, as
// DArchi3d): *nbp points (3 doubles, model space), *nbi indices (four a facet of size 4) and
// *nbf facet sizes (4, or 0 for a polygon left out), from mallocC and the caller's. 1 when
// filled; -1 a block or opening body could not be made, -2 an opening could not be
// subtracted, -3 the faceting failed.
int ai_facetise_bloc_ouvertures(TabDyn* td, double** pts, int* nbp, int** ind, int* nbi, int** tailles, int* nbf);

// Solid bridge inside: faces and bodies of the kit back to the program's polyhedra, polygons and
// patches, and face meshes for the polyhedron arrays.
#pragma once

#include "kit.h"
#include "tk_lis.h"
#include "tk_lpg.h"
#include "tk_ph.h"

struct CARREAU;

// One face faceted within tol into ph (overwritten, not freed: the caller passes an empty or
// freed one and frees it with PHphfree). Mode 0 model-space vertices, 1 (u, v, 0). 0, or 1 when
// a kit step failed (ph as far as it got).
int facet_a_face(int mode, FACE* face, double tol, PH* ph);
// Every face of the body faceted into lph (emptied first, not freed), one PH per face in the
// body's face order. 0, 1 when a kit step failed, or the toolkit's code.
int facet_a_body(int mode, BODY* body, double tol, LPH* lph);
// The polygons of a face mesh as a polyhedron: vertices not shared, the polygons' edges, then
// triangle faces (a polygon of more than three vertices triangulated in its own plane). The
// face, template and tokens serve mode 1 only. 0 or -12350.
int acis_facets_ph(int mode, FACE* face, POLYGON_POINT_MESH* mesh, VERTEX_TEMPLATE* tpl, int* tokens, PH* ph);
// One patch faceted within tol through its body into lph; the body is written to "acisbody.sat"
// in the current directory only under the debug word "ACIS". The result of building the body,
// then of the faceting.
int get_acis_facets(CARREAU* patch, double tol, LPH* lph);

// The points in space of one coedge within tol appended to pg (its first point dropped when pg
// has points already); 0.
int acis_edge_pg3d(FACE* face, COEDGE* coedge, double tol, PG3* pg);
// One loop as a polygon in space (pg emptied first); 0.
int acis_loop_pg3d(FACE* face, LOOP* loop, double tol, PG3* pg);
// The loops as closed polygons in space, the outer loop first (lpg emptied first); 0 or 1.
int acis_loops_lpg3d(FACE* face, ENTITY_LIST& loops, double tol, LPG3* lpg);
// The loops as closed polygons (u, v, 0) in the face's parameters, following the edges'
// faceting; reversed on a reversed face. 0, a toolkit code, or ECHEC_KIT for a kit error.
int transforme_acis_loops_lpgcl(FACE* face, ENTITY_LIST& loops, double tol, LPG3* lpg);
// The same by even steps of the parameter curves; 1 with the output freed when the loops leave
// one period of a cone, sphere or torus.
int transforme_acis_loops_lpgcl1(FACE* face, ENTITY_LIST& loops, double tol, LPG3* lpg);
// A spline surface as a rational patch record (its arrays from mallocC); 0 or -12350.
int transforme_bs3_surface_carreau(bs3_surf_def* surface, CARREAU* patch);
// Polygons of the unit square as the patch's limitation: outer contours clockwise, each hole
// counter-clockwise after a unit square. 0, -12350 or an error of the nesting or conversion.
int ajouter_limitation(LPG3 lpg, CARREAU* patch);
// Every face of the body as a limited patch: *n patches in *patches (mallocC, the caller's with
// their arrays) and their senses (+1 forward, -1 reversed) in *senses. The body is not changed.
// 0, 1 for a kit or allocation failure, or the first error of a face (the patches filled before
// it stay, *n counts them).
int transforme_ent_acis_carreaux(ENTITY* body, double tol, int* n, CARREAU** patches, LI* senses);
// The part (0 negative, 1 positive) of a periodic range where the polygon's points lie in v on a
// cone (type 2: the result) and in u and v on a torus (type 4).
int def_num_partie_periodic(int type, PG3 pg, double marge, int& partie_u, int& partie_v);

// One face meshed in triangles (mode of the polyhedron arrays): *nbp points (3 doubles) and
// *nbt triangles (3 point indices), from mallocC and the caller's. 0 (nothing written when the
// face has no mesh), -2 a kit step failed, -1010 out of memory (the counts written, no arrays).
int decompose_face_acis_mesh(FACE* face, double tol, int max_grille, int* nbp, int* nbt, double** pts, int** tris);

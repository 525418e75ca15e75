// Polyhedra: faces of signed edge references, edges, vertices; their derived data; lists of
// them; plane sections, Boolean intersection, boundaries and vertex merging.
#pragma once

#include "tk_typ.h"

// Edge from iv1 to iv2 (0-based vertex indices).
struct PH_EDGE { int iv1, iv2; };
struct PH_LEDGE { int n; PH_EDGE* e; };   // exact storage
// A face: its loops, each an LI of signed 1-based edge references (+k edge k-1 from iv1 to iv2).
typedef LLI PH_FACE;
typedef PG3 PH_LVERT;

struct PH {
    int close, solid, limit;   // -1 after init and free
    int nface;
    PH_FACE* face;
    PH_LEDGE ledge;
    PH_LVERT lvert;
};

struct PH_MORE {
    int integrity, dirty_status, close, limit;   // -1 after init and free
    P3 phbxmn, phbxmx;       // box of the vertices
    PG3 fcbxmn, fcbxmx;      // per face: box corners
    PG3 fcnv;                // per face: unit normal, z >= 0
    PG3 fcov;                // per face: offset to the tool's reference point
    LI edfc;
    PG3 edtv;                // per edge: unit direction iv1 -> iv2
    LI edst, eded, veve;
    LLI veed;
};

struct LPH { int n; P3 pmn, pmx; PH* ph; PH_MORE* phm; };
struct LLPH { int n; LPH* l; };

extern PH_LEDGE PHledge0;
extern PH_FACE PHface0;
extern PH_LVERT PHlvert;
extern LLPH PHllph0;

// Results 0 or TK_MEMOIRE. Storage is exact everywhere.
int PHphinit(PH* ph);
int PHphalloc(int nface, int nedge, int nvert, PH* ph);
int PHphfree(PH* ph);
int PHphduplic(PH src, PH* dst);
int PHphappend(LLI l, PH* ph);                   // reserved: 0
int PHphputlf(LLLI l, PG3 v, PH* ph);            // reserved: 0
int PHphextract(void);                           // reserved: 0
int PHphextractl(void);                          // reserved: 0

int PHfacealloc(int n, PH_FACE** face);
int PHfacefree(int n, PH_FACE** face);
int PHledgealloc(int n, PH_LEDGE* le);
int PHledgefree(PH_LEDGE* le);
int PHledgeduplic(PH_LEDGE src, PH_LEDGE* dst);
int PHledgeappend(PH_EDGE e, PH_LEDGE* le);
int PHlvertalloc(int n, PG3* lv);
int PHlvertfree(PG3* lv);

int PHmoreinit(PH_MORE* m);
int PHmorefree(PH_MORE* m);
int PHmoreduplic(PH_MORE src, PH_MORE* dst);
int PHmorephbxfcbx(PH ph, PH_MORE* m);
int PHmorefcnv(PH ph, PH_MORE* m);
int PHmoreedtv(PH ph, PH_MORE* m);

int PHlphinit(LPH* l);
int PHlphalloc(int n, LPH* l);
int PHlphfree(LPH* l);
int PHlphappend(PH ph, PH_MORE m, LPH* l);
int PHlphduplic(LPH* src, LPH* dst);
int PHllphalloc(int n, LLPH* l);
int PHllphfree(LLPH* l);
int PHllphappend(LPH* src, LLPH* l);

// Sections. Segment codes: 0 none, 1 crossing, 2 start on the plane, 3 end on it, 4 both.
// Triangle codes: 0 none, 1 one point (P1), 2 a segment (P1, P2).
// debut, fin: the segment's ends; dir its unit direction; the plane through point_plan with the
// unit normal normale (or z = h). a0, a1, a2: a triangle's corners; d0, d1, d2: the unit vectors
// of its sides a0 -> a1, a1 -> a2, a2 -> a0.
int segplan3d(P3 debut, P3 fin, P3 dir, P3 point_plan, P3 normale, P3* point, int* code);
int segplanh(P3 debut, P3 fin, P3 dir, double h, P3* point, int* code);
int plan_triang(P3 a0, P3 a1, P3 a2, P3 d0, P3 d1, P3 d2, P3 point_plan, P3 normale, P3* p1, P3* p2,
                int* code);
int planh_triang(P3 a0, P3 a1, P3 a2, P3 d0, P3 d1, P3 d2, double h, P3* p1, P3* p2, int* code);
// Both need fcbxmn, fcbxmx, fcnv, edtv (and the box of b); the result is set empty on entry.
// Faces whose normals have a scalar product of cos_limite or more (in absolute value) are not
// intersected.
int PHboolintph(PH a, PH_MORE ma, PH b, PH_MORE mb, double cos_limite, double inutile, LPG3* res);
int PHboolintphpl(PH ph, PH_MORE m, double h, double cos_limite, double inutile, LPG3* res);
int enchaine_pgs_carreaux(LPG3 in, double tol, LPG3* out);
int enchaine_pgs_carreaux_proche(LPG3 in, double seuil, LPG3* out);

// Boundaries and merging. The map must own as many ints as there are vertices and edges.
int PHledgecompress(PH_LEDGE* le, int* nb, LI* map);
int PHcleanvertexedge(int nface, LLI* faces, double tol, LI* map, PG3* vert, PH_LEDGE* le,
                      int* nbv, int* nbe);
// Closed boundary loops of an open triangulated polyhedron, face on the left seen from +z.
int PHphextractbound(PH ph, LPG3* loops);

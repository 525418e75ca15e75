// Tables of patch records and the poles of a surface's first patch in another work plane.
#pragma once

struct CARREAU;

// Room for nu x nv patch records from mallocC; 0, or -12350 with *table null.
int tabadr_alloc(int nu, int nv, CARREAU** table);
// Frees the table at the size of nu x nv records; the records' own arrays stay. 0.
int tabadr_free(int nu, int nv, CARREAU* table);
// Patch (0, 0) of the surface element (group -1) or of member element of the group element,
// its poles copied and seen in the work plane; the copy (also in *poles) replaces adrpts, and
// the caller frees it with freeC((rat + 3) nbpu nbpv doubles). The other arrays stay the
// element's. 0; 1 when the surface or its patch cannot be read, -12350 when the copy cannot be
// allocated; on failure *patch and *poles are unchanged.
int trans_carreaux(int element, int group, int plane, CARREAU* patch, double** poles);

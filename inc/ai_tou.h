// Bodies of a turning simulation: a store of bodies in three kinds (1 raw stock, 2 and 3 the
// simulation's `env` and `coll` bodies), and makers of solid bodies and of 2D regions from
// element lists. An element list is a count, a type per element (2 segment, 3 arc; others are
// skipped) and nine doubles per element (start, end, then 0 0 0 or the arc's centre, the arc
// running counter-clockwise about +z from start to end). Bodies are handed out as untyped
// handles of the solid kit's BODY, the caller's (the kit's api_delent) unless given to the store.
#pragma once

// The store emptied of every kind (its bodies deleted); 0.
int a6_init_bdd_simu_tour(void);
// The bodies of kind cas (1 to 3; 0 all three) deleted and its table freed; any other cas
// changes nothing. 0.
int a6_libere_bdd_simu_tour(int cas);
// The store takes body bo into kind cas (1 to 3): 0, 1 for another kind or no body, 8 when memory
// is short (the body stays the caller's then).
int a6_ajoute_bdd_simu_tour(int cas, void* bo);
// The number of bodies of kind cas (1 to 3), 0 for another.
int a6_nombre_bdd_simu_tour(int cas);

// The profile turned a full turn about the axis through pt along dir (a unit vector) into *bo:
// 0, 437 when no wire is made of it, 438 when the kit cannot turn it (*bo none then).
int a6_cree_revolution(int nbelt, int* typ, double* fca, double* pt, double* dir, void** bo);
// The closed profile swept along the vector dir into *bo: 0, 3 (dir shorter than tolC), 437 (no
// wire or cover) or 438 (a face not swept); *bo none on failure.
int a6_cree_elevation(int nbelt, int* typ, double* fca, double* dir, void** bo);
// The block of eight corners fca (24 doubles) swept along dir into *bo: 0, or 1 when the block
// or the sweep cannot be made (*bo none then).
int a6_cree_balayage(double* fca, double* dir, void** bo);
// The boundary of the union (operation 1) or of the difference (2, the second profile taken from
// the first) of two closed planar profiles, or of the first alone (any other operation), as an
// element list: its tables from mallocC (*typ *nbelt ints, *fca 9 x *nbelt doubles, none for a
// count of 0), the caller's to free with freeC; edges neither straight nor circular are rows of
// type 0 with zero coordinates. The outputs are zeroed first. 0, 437 (a profile gives no wire or
// region), 440 (the Boolean operation failed) or 8 (no memory for the tables).
int a6_operation_filaire(int operation, int nbelt1, int* typ1, double* fca1, int nbelt2, int* typ2, double* fca2,
                         int* nbelt, int** typ, double** fca);

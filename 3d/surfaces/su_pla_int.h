// Helpers of the topological-plane commands shared by the family's files (hidden from the other
// libraries).
#pragma once

#include <cstdint>

#include "bd_cou.h"
#include "su_cal_int.h"

// Contours of a patch as the patch fields hold them (mallocC arrays).
struct SU_INTERNE SU_CONTOURS {
    int nb = 0;
    int32_t* nbp = nullptr;
    double** lim = nullptr;
};
SU_INTERNE void su_libere_contours(int nb, int32_t* nbp, double** lim);

// Finds the open plane: its surface's plane and patch (the element's own arrays), and the first
// element after the marker. Mode 1 leaves the piece current, mode 2 annex database 2; 0 after
// a message.
SU_INTERNE int test_existence_topologique(int mode, int* plan, CARREAU* c, int* premier);
// Profiles of the current database from premier on into contours (coordinates / 100), closed
// ones counter-clockwise; false when memory ran out.
SU_INTERNE bool determine_limites_manuelles(int premier, SU_CONTOURS* k);
// Every window shows database mode (2 the plane in view 1, 0 the piece); 1.
SU_INTERNE int retrace_fenetre_topo_normale(int mode);
// The function lit, the busy cursor and the working message shown before a long step.
SU_INTERNE void su_occupe(int code);
// The surface whose plane is open.
SU_INTERNE int su_surface_topologique();

// Pieces shared by the surface commands inside the library.
#pragma once

#include "bd_cou.h"

#define SU_CMD_INTERNE __attribute__((visibility("hidden")))

// Replaces the patches of element elt by the nv rows of nu patches of the list (taken over; the
// list itself freed), the header's counts, kind and rational flag set, its other values kept.
SU_CMD_INTERNE void su_remplace_carreaux(int elt, int nu, int nv, CARREAU** patches, int cas, int rat);
// Shows an executor's failure: a positive code as its error message, a negative one as a
// system error.
SU_CMD_INTERNE void su_montre_erreur(int code);
// One profile picked with the profile input under prompt message (group 4): its first and last
// elements with their reversal flags and the window; the input's status (code when taken, 35
// back, 0 nothing taken, or another function code).
SU_CMD_INTERNE int su_lit_profil(int code, int message, int* debut, int* invdeb, int* fin, int* invfin, int* fen);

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
// The end of a creation or modification once written (r the writer's, then the executor's
// result): on success the profile chains dissolved when asked (dissout and bstate item 32), the
// undo of a new element recorded and the element drawn; on failure a new element deleted and
// the error shown. r.
SU_CMD_INTERNE int su_acheve(int code, bool nouveau, bool undo, bool dissout, int fen, int e, int r);
// A new element (*elt) or the record of the existing one dropped: 0, or 6 when the table is full.
SU_CMD_INTERNE int su_element(int nouveau, int* elt);
// An executor's element without a history record: 119, the element (when valid) no longer
// existing; 0 when it has its record.
SU_CMD_INTERNE int su_sans_historique(int elt);
// The element's surface header (one patch announced, nb, nbu, nbv) and attributes.
SU_CMD_INTERNE void su_attributs(int e, int type, int trait, int couche, int niveau, int couleur, int nb, int nbu,
                                 int nbv, int plan);
// Stores the built patches (the list taken over), the type, the box; marks the element existing
// and updates its display cache.
SU_CMD_INTERNE void su_stocke(int elt, int nu, int nv, CARREAU** patches, int type, int cas, int rat,
                              const double* boite);

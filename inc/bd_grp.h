// Element links (chains threaded through field 14), group elements with their members
// (field 11), readers of a group member, and the cps sub-record (field 9).
#pragma once

#include <cstdint>

#include "bd_glo.h"

struct ACISBODY;

// Every operation works on the current database. An element number is accepted when it lies in
// 0 to pos_fin_elt_gen and its record slot is in use; otherwise the result is 0.

// ---------------------------------------------------------------------------------------------
// Links: field 14 holds the previous and the next element as counted slots (-1 for none). A
// record of fewer than 15 fields is first grown to 15 by every link operation.

// Replaces n's links (the former ones released). A neighbour v is taken when v != 0 and
// |v| <= pos_fin_elt_gen (one reference added to |v|), otherwise none; 0 when memory runs out
// (n then has no links).
int e_lien(int n, int precedent, int suivant);
int a_lien(int n);  // 0 when n had no links
int l_lien(int n);  // 1 when n has links
// n's neighbours: 0 for n outside the table; MAXELT_gen for a free slot, no links or none;
// a deleted neighbour reads as its positive number, a slot without element as -MAXELT_gen.
int l_liepr(int n);
int l_liesu(int n);
// 1 when *b follows *a; when *b precedes *a, swaps them and gives 1; else 0.
int ord_lie(int* a, int* b);
// First (last) element of n's chain; n when it has no previous (next) element; -n when the
// walk comes back to n (closed chain) or runs into a loop that does not pass through n. With
// flag 1 (the _blien forms) the walk also stops before an element whose blie flag is clear.
int pre_lie_glb(int flag, int n);
int der_lie_glb(int flag, int n);
int pre_lie(int n);
int pre_lie_blien(int n);
int der_lie(int n);
int der_lie_blien(int n);
// Removes the links of every element of n's chain; 0.
int annule_lien(int n);
// For a chain headed by n: 1 when it is kept (or there is nothing to do), 0 when it was
// dissolved (links and histories of its members removed) because only its own members and dead
// elements still reference it.
int valid_lie(int n);

// ---------------------------------------------------------------------------------------------
// Groups: field 11 of a group element holds one element record per member.

int tes_grp(int n);                 // the number of members
int cre_grp(int32_t nb, int n);     // frees field 11, then nb empty members
int sup_grp(int n);
// Member i becomes a copy of element m's record (without its profile chain, history and links).
int e_eltgrp(int i, int m, int g);
// Hands out member i's record itself.
int l_eltgrp_glb(int i, GLOBALE** membre, int g);

// Readers of member i of group g: the record-level reader of the same name applied to the member;
// 0 when the member does not exist (after clearing the outputs said).
int l_sinv_grp(int i, int g);
int l_manip_grp(int i, int g);
int l_sarc_grp(int i, int g);
int l_type_grp(int i, int g);
int l_couche_grp(int i, int g);
int l_trait_grp(int i, int g);
int l_ngda_grp(int i, int g);
int l_blov_grp(int i, int g);
int l_plan_grp(int i, int g);
int l_color_grp(int i, int g);
long l_colorlong_grp(int i, int g);
int l_snom_grp(char* nom, int i, int g);    // the name is emptied first
int l_font_grp(char* font, int i, int g);   // the font is emptied first
int l_adrfca_grp(int dim, int32_t* nbpt, double** tab, int i, int g);       // *nbpt = 0 first
int l_adrelt_grp(int unite, int32_t* nb, double** valeurs, int i, int g);   // *nb = 0 first
int tes_spe_grp(int i, int g);
int max_spe_grp(int i, int g);
int l_tout_adrspe_grp(int unite, int k, int* type, int32_t* nb, void** valeurs, int i, int g);
int l_struct_aci_elt_grp(ACISBODY* corps, int i, int g);  // handle set to none first

// ---------------------------------------------------------------------------------------------
// The cps sub-record: as the special sub-record, on field 9 (shared with the draft orders;
// tes_cps is 1 for either).

int tes_cps(int n);
int tes_cps_glb(const GLOBALE* elt);
int cre_cps(int nbchamps, int n);
int cre_cps_glb(int nbchamps, GLOBALE** bloc, int n);
int lit_cps_glb(GLOBALE** bloc, int n);
int sup_cps(int n);
int max_cps(int n);
int max_cps_glb(const GLOBALE* elt);
int e_tout_adrcps(int unite, int k, int type, int32_t nb, void* valeurs, int n);
int l_tout_adrcps(int unite, int k, int* type, int32_t* nb, void** valeurs, int n);
int l_tout_adrcps_glb(int unite, int k, int* type, int32_t* nb, void** valeurs, const GLOBALE* elt);

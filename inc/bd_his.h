// History records of elements, and the element sub-records (display-state link, special, solid,
// draft-order, attribute, geometry), element reals and colours.
#pragma once

#include <cstddef>
#include <cstdint>

#include "bd_glo.h"

// Every accessor works on the current database and takes the element number last. An element
// number is accepted when it lies in 0 to pos_fin_elt_gen and its record slot is in use;
// otherwise the accessor answers 0 and changes nothing. Results are 1 done, 0 not done, unless
// said. Element references are element numbers at the interface (MAXELT_gen = none) and record
// slots inside the record (-1 = none); writing one releases the reference held before and takes
// the new one, so the target's reference count follows.

// ---------------------------------------------------------------------------------------------
// History record: element field 6 holds one nested block of 8 typed arrays.

#define HIS_TRI 0   // GLO_TRIPLET
#define HIS_ENT 1   // GLO_INT4
#define HIS_DOU 2   // GLO_REEL8
#define HIS_STR 3   // GLO_TXT256
#define HIS_PNT 4   // GLO_PNTELT
#define HIS_MOD 5   // GLO_INT4
#define HIS_MTX 6   // GLO_MTXCONV
#define HIS_BIT 7   // GLO_OCTET
#define HIS_NB_CHAMPS 8
#define HIS_LONG_STR 256  // l_str_his copies this many bytes; e_str_his keeps 255 characters

int tes_his(int n);
// Replaces any history of n (its references released) by 8 empty arrays; 0 when memory runs out
// (n then has no history).
int cre_his(int n);
int sup_his(int n);

// For each array X: raz_X_his resets every value (a reset reference is none; the references
// the values held are released); rea_X_his resizes keeping the first values (added values hold
// no reference); all_X_his resizes and resets (count 0 empties, negative fails); des_X_his
// empties; tes_X_his gives the count (0 without history); e_X_his writes value i (0 <= i < count);
// l_X_his first stores the read default, then copies value i (1) or leaves the default (0).
int raz_tri_his(int n);
int rea_tri_his(int32_t nb, int n);
int all_tri_his(int32_t nb, int n);
int des_tri_his(int n);
int tes_tri_his(int n);
int e_tri_his(int i, TRIPLET valeur, int n);
int l_tri_his(int i, TRIPLET* valeur, int n);  // default: init_triplet
// Triplets premier to premier + nb - 1 at once, init_triplet where there is none; the number found.
int l_tab_tri_his(int premier, int nb, TRIPLET* valeurs, int n);

int raz_ent_his(int n);
int rea_ent_his(int32_t nb, int n);
int all_ent_his(int32_t nb, int n);
int des_ent_his(int n);
int tes_ent_his(int n);
int e_ent_his(int i, int valeur, int n);
int l_ent_his(int i, int* valeur, int n);
int l_tab_ent_his(int premier, int nb, int* valeurs, int n);  // as l_tab_dou_his

int raz_dou_his(int n);
int rea_dou_his(int32_t nb, int n);
int all_dou_his(int32_t nb, int n);
int des_dou_his(int n);
int tes_dou_his(int n);
int e_dou_his(int i, double valeur, int n);
int l_dou_his(int i, double* valeur, int n);
// Values premier to premier + nb - 1 at once, 0 where there is none; the number found.
int l_tab_dou_his(int premier, int nb, double* valeurs, int n);

int raz_str_his(int n);
int rea_str_his(int32_t nb, int n);
int all_str_his(int32_t nb, int n);
int des_str_his(int n);
int tes_str_his(int n);
int e_str_his(int i, const char* texte, int n);  // cut to 255 characters
int l_str_his(int i, char* texte, int n);        // texte holds HIS_LONG_STR bytes

int raz_pnt_his(int n);
int rea_pnt_his(int32_t nb, int n);
int all_pnt_his(int32_t nb, int n);
int des_pnt_his(int n);
int tes_pnt_his(int n);
int e_pnt_his(int i, int numero, int n);
int l_pnt_his(int i, int* numero, int n);  // default: MAXELT_gen

int raz_mod_his(int n);
int rea_mod_his(int32_t nb, int n);
int all_mod_his(int32_t nb, int n);
int des_mod_his(int n);
int tes_mod_his(int n);
int e_mod_his(int i, int valeur, int n);
int l_mod_his(int i, int* valeur, int n);
int l_tab_mod_his(int premier, int nb, int* valeurs, int n);  // as l_tab_dou_his

// A reset placement has a zero matrix; the read default (init_mtxconv) has the identity.
int raz_mtx_his(int n);
int rea_mtx_his(int32_t nb, int n);
int all_mtx_his(int32_t nb, int n);
int des_mtx_his(int n);
int tes_mtx_his(int n);
int e_mtx_his(int i, MTXCONV valeur, int n);
int l_mtx_his(int i, MTXCONV* valeur, int n);

int raz_bit_his(int n);
int rea_bit_his(int32_t nb, int n);
int all_bit_his(int32_t nb, int n);
int des_bit_his(int n);
int tes_bit_his(int n);
int e_bit_his(int i, unsigned char valeur, int n);
int l_bit_his(int i, unsigned char* valeur, int n);

#ifndef BDD_INTERNE
#define BDD_INTERNE __attribute__((visibility("hidden")))
#endif

// Typed arrays of a nested block, shared by the history and geometry accessors (internal to the
// library). `type` is the field's layout type code. A field beyond the block's field count is
// empty: sizing and writing fail.
BDD_INTERNE int raz_tab_bloc(GLOBALE* bloc, int champ, int type);
BDD_INTERNE int rea_tab_bloc(GLOBALE* bloc, int champ, int type, int32_t nb);
BDD_INTERNE int des_tab_bloc(GLOBALE* bloc, int champ, int type);
// Address of value i of the field, or null outside 0 to count - 1.
inline char* val_tab_bloc(GLOBALE* bloc, int champ, int type, int32_t i)
{
    if (bloc == nullptr || champ < 0 || champ >= bloc->nbt)
        return nullptr;
    if (i < 0 || i >= bloc->nbe[champ] || bloc->chp[champ] == nullptr)
        return nullptr;
    return bloc->chp[champ] + static_cast<size_t>(i) * static_cast<size_t>(taille_globale(type));
}
// Replaces the stored references *places[k] (slots) by the numbers nouv[k]: every old one is
// released first, then every new one converted and taken, in order.
BDD_INTERNE void e_refs_bloc(int32_t* const places[], const int nouv[], int nb);
// Stored reference (slot) to element number: MAXELT_gen for none, negated when not valid.
BDD_INTERNE int l_ref_bloc(int32_t enr);

// Container fields holding one nested block (fields 8, 9, 11, 12), internal to the library.
// The nested block of field `champ` of a record, or null when the field is empty or missing.
inline GLOBALE* lit_bloc_champ(const GLOBALE* elt, int champ)
{
    if (elt == nullptr || champ < 0 || champ >= elt->nbt)
        return nullptr;
    if (elt->nbe[champ] < 1 || elt->typ[champ] != GLO_GLOBALE || elt->chp[champ] == nullptr)
        return nullptr;
    return reinterpret_cast<GLOBALE*>(elt->chp[champ]);
}
// Frees whatever field `champ` held, then gives it one nested block of nbchamps empty fields.
BDD_INTERNE GLOBALE* cre_bloc_champ(GLOBALE* elt, int champ, int nbchamps);
BDD_INTERNE void vide_champ_elt(GLOBALE* elt, int champ);
// Field k of a nested block: install the caller's array, or hand it out (see e_tout_adrspe).
BDD_INTERNE int e_tout_adrbloc(GLOBALE* bloc, int unite, int k, int type, int32_t nb, void* valeurs);
BDD_INTERNE int l_tout_adrbloc(const GLOBALE* bloc, int unite, int k, int* type, int32_t* nb, void** valeurs);

// ---------------------------------------------------------------------------------------------
// Element sub-records. tes_ gives 1 when the field is in use; cre_ frees whatever the field held
// (references released) and makes it anew; sup_ frees it (1 also when empty); lit_ hands out the
// nested block itself, which stays the element's.

// Display-state link (field 7; not counted).
int tes_eta_elt(int n);
int cre_eta_elt(int n);  // the link starts at 0
int sup_eta_elt(int n);
int e_eta_elt(int eta, int n);  // 0 when n has no link
int l_eta_elt(int n);           // 0 when n has no link

// Special sub-record (field 8), a block of a caller-chosen number of fields.
int tes_spe(int n);
int tes_spe_glb(const GLOBALE* elt);
int cre_spe(int nbchamps, int n);
int cre_spe_glb(int nbchamps, GLOBALE** bloc, int n);
int lit_spe_glb(GLOBALE** bloc, int n);
int sup_spe(int n);
int max_spe(int n);  // its number of fields, 0 without one
int max_spe_glb(const GLOBALE* elt);
// Installs field k: type code, nbe = unite * nb, and the caller's array itself (from mallocC with
// the size the type and count give; the element takes it over). Field k's former values are not
// released: the caller takes them out first.
int e_tout_adrspe(int unite, int k, int type, int32_t nb, void* valeurs, int n);
// Hands out field k: type code, nbe / unite, and its values (not a copy; never freed by the caller).
int l_tout_adrspe(int unite, int k, int* type, int32_t* nb, void** valeurs, int n);
int l_tout_adrspe_glb(int unite, int k, int* type, int32_t* nb, void** valeurs, const GLOBALE* elt);

// Solid sub-record (field 8, shared with the special one; a record of fewer than 9 fields is first
// grown to 9).
int tes_aci_elt(int n);
int cre_aci_elt(int n);
int sup_aci_elt(int n);
int lit_aci_elt(GLOBALE** bloc, int n);
int lit_aci_elt_glb(GLOBALE** bloc, const GLOBALE* elt);  // 0 for an empty record

// Draft-order sub-record (field 9, shared with the cps sub-record).
int tes_edm_elt(int n);
int cre_edm_elt(int n);
int sup_edm_elt(int n);
int lit_edm_elt(GLOBALE** bloc, int n);

// Attribute sub-record (field 12; a record of fewer than 13 fields is first grown to 13).
int tes_att_elt(int n);
int cre_att_elt(int n);
int sup_att_elt(int n);
int lit_att_elt(GLOBALE** bloc, int n);

// Element reals (field 10), as items of `unite` doubles (unite > 0).
// Copies unite * nb doubles to the start of the field, growing it to exactly that when it is
// smaller; a larger field keeps its count and the values beyond.
int e_tabelt(int unite, int32_t nb, const double* valeurs, int n);
// *nb on entry is the room of `dest` in items; copies at most that many items (all the doubles
// when they fit) and sets *nb to the items copied. *nb is 0 when n is not accepted.
int l_tabelt(int unite, int32_t* nb, double* dest, int n);
// Installs the caller's array (from mallocC) as the field, taken over; the former one is not freed.
int e_adrelt(int unite, int32_t nb, double* valeurs, int n);
// Sets *nb to 0, then hands out the field: nbe / unite and its values (not a copy).
int l_adrelt(int unite, int32_t* nb, double** valeurs, int n);
int l_adrelt_glb(int unite, int32_t* nb, double** valeurs, const GLOBALE* elt);

// Geometry sub-record (field 11): a block of 6 fields.
#define GEO_ENT 1   // GLO_INT4
#define GEO_DOU 2   // GLO_REEL8
#define GEO_STR 3   // GLO_TXT80
#define GEO_PNT 4   // GLO_PNTELT
#define GEO_MOD 5   // GLO_INT4
#define GEO_NB_CHAMPS 6
#define GEO_LONG_STR 80  // l_str_geo copies this many bytes; e_str_geo keeps 79 characters

int tes_geo(int n);
int cre_geo(int n);
int sup_geo(int n);
// As the history arrays, but a failed read leaves the destination untouched.
int raz_ent_geo(int n);
int all_ent_geo(int32_t nb, int n);
int des_ent_geo(int n);
int e_ent_geo(int i, int valeur, int n);
int l_ent_geo(int i, int* valeur, int n);
int raz_dou_geo(int n);
int all_dou_geo(int32_t nb, int n);
int des_dou_geo(int n);
int e_dou_geo(int i, double valeur, int n);
int l_dou_geo(int i, double* valeur, int n);
int raz_str_geo(int n);
int all_str_geo(int32_t nb, int n);
int des_str_geo(int n);
int e_str_geo(int i, const char* texte, int n);
int l_str_geo(int i, char* texte, int n);  // texte holds GEO_LONG_STR bytes
int raz_pnt_geo(int n);
int all_pnt_geo(int32_t nb, int n);
int des_pnt_geo(int n);
int e_pnt_geo(int i, int numero, int n);
int l_pnt_geo(int i, int* numero, int n);
int raz_mod_geo(int n);
int all_mod_geo(int32_t nb, int n);
int des_mod_geo(int n);
int e_mod_geo(int i, int valeur, int n);
int l_mod_geo(int i, int* valeur, int n);

// Colour (field 13): one 32-bit value; the short and long forms are the same 4 bytes.
int e_color(int couleur, int n);
int e_colorlong(long couleur, int n);
int l_color(int n);        // 0 when n is not accepted
long l_colorlong(int n);
long l_colorlong_glb(const GLOBALE* elt);  // 0 for an empty record

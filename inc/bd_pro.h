// Profile table of a database slot: records by number and slot, their chain, counts and nested lists.
#pragma once

#include <cstdint>

#include "bd_glo.h"
#include "bd_max.h"

// Per slot. The capacity MAXPRO_gen (bd_max.h) also stands for no profile. Every number
// 0 .. pos_fin_pro_gen maps to an occupied slot and back; a slot is free when its record has no
// fields, and then maps to MAXPRO_gen. Chain links and the references other records hold are
// slots, which only the packing of compact_pro changes, and only for profiles nothing references.
extern GLOBALE* tab_glo_pro_gen_bdd[NB_BDD];  // MAXPRO_gen records, one per slot
extern int32_t* tab_pos_pro_gen_bdd[NB_BDD];  // number -> slot
extern int32_t* tab_enr_pro_gen_bdd[NB_BDD];  // slot -> number
extern int32_t pos_glo_pro_gen_bdd[NB_BDD];   // highest slot in use; -1 when empty
extern int32_t pos_fin_pro_gen_bdd[NB_BDD];   // last number; -1 when empty
// The same of the current slot (assignable).
#define tab_glo_pro_gen (tab_glo_pro_gen_bdd[indpiece_bdd])
#define tab_pos_pro_gen (tab_pos_pro_gen_bdd[indpiece_bdd])
#define tab_enr_pro_gen (tab_enr_pro_gen_bdd[indpiece_bdd])
#define pos_glo_pro_gen (pos_glo_pro_gen_bdd[indpiece_bdd])
#define pos_fin_pro_gen (pos_fin_pro_gen_bdd[indpiece_bdd])

// Fields of a profile record.
#define PRO_NB_CHAMPS 8
#define PRO_FLAGS 0   // GLO_OCTET x 3: deleted, manip, bit flag (stored inverted: 0 = set)
#define PRO_COMPT 1   // GLO_INT2 x 1: reference count
#define PRO_LIEN 2    // GLO_LIENPRO x 2: previous and next slot in the chain, -1 for none
#define PRO_PAS 3     // GLO_GLOBALE: named pitches
#define PRO_TEC 4     // GLO_GLOBALE: technology records
#define PRO_PRF 5     // GLO_GLOBALE: profile references
#define PRO_REF 6     // GLO_GLOBALE: references
#define PRO_CYC 7     // GLO_GLOBALE: machining cycles

// Table life (current slot). alloue_glo_pro: 1, or 0 when memory runs out. desalloue_glo_pro: 0.
int alloue_glo_pro();
int desalloue_glo_pro();
// Builds an empty profile record in `glo` (which must be empty): 1, or 0 when memory runs out.
int alloue_bdd_pro(GLOBALE* glo);
// Resets flags, count and links of a record; 0.
int init_bdd_pro(GLOBALE* glo);

// Adding, deleting, restoring. aj_bdd_pro: the new number, 0 when the table is full or memory
// runs out (profile 0 itself is also returned as 0). sup_bdd_pro refuses profile 0.
int aj_bdd_pro();
int sup_bdd_pro(int n);
int recup_bdd_pro(int n);

// Queries.
int valid_pro(int n);
int noenr_pro(int n);      // slot of n (1..last), negated when deleted; MAXPRO_gen otherwise
int posno_pro(int slot);   // number in the slot, negated when deleted; MAXPRO_gen when free
int fin_pro(int n);        // 1 when n < 0 or n > last
int dernier_pro();
int denorec_pro();
int total_pro();           // valid profiles among 1..last

// Flags: l_ gives 1 when set; e_ sets, a_ clears, each 0 when nothing changes.
int l_manippro(int n);
int e_manippro(int n);
int a_manippro(int n);
int l_bitpro(int n);
int e_bitpro(int n);
int a_bitpro(int n);

// Reference count (16-bit, unchecked). Profile 0 reads as 1 and never changes.
int e_comptpro(int valeur, int n);
int i_comptpro(int n);
int d_comptpro(int n);
int l_comptpro(int n);
int i_comptpro_enr(int slot);  // called by the field-block layer for type-13 fields
int d_comptpro_enr(int slot);

// Chain. e_lien_pro takes numbers, e_lien_pro_enr slots; a value out of range stores none.
// precedent_pro / suivant_pro: the nearest valid profile, MAXPRO_gen for none, 0 for n > last.
int e_lien_pro(int n, int precedent, int suivant);
int e_lien_pro_enr(int n, int slot_precedent, int slot_suivant);
int precedent_pro(int n);
int suivant_pro(int n);

// Nested records of field 3..7. cre_glo_pro resizes the list and hands out its array in *glo
// (null for a count of 0); the array belongs to the profile. e_glo_pro / l_glo_pro copy `taille`
// bytes at byte index * taille of field `sous_champ` of nested record `enr`.
int tes_glo_pro(int champ, int n);
int cre_glo_pro(int champ, int nombre, GLOBALE** glo, int n);
int sup_glo_pro(int champ, int n);
int e_glo_pro(int champ, int sous_champ, int index, int taille, const void* source, int enr, int n);
int l_glo_pro(int champ, int sous_champ, int index, int taille, void* destination, int enr, int n);
int lit_glo_pro(int champ, GLOBALE** glo, int enr, int n);

// Compaction: removes deleted profiles that nothing references, then packs slots of profiles
// without references. utilite_compact_pro: 1 when there is something to remove. compact_pro: 1.
int utilite_compact_pro();
int compact_pro();

// Element table of the current database: records in slots, numbers mapped to slots, and the
// accessors of the element flags, short attributes, plane, coordinates, reals, name, font and profile chain.
#pragma once

#include <cstddef>
#include <cstdint>

#include "bd_glo.h"
#include "bd_max.h"

// Names shared by the files of the library, not exported.
#ifndef BDD_INTERNE
#define BDD_INTERNE __attribute__((visibility("hidden")))
#endif

// Fields of the element record.
#define ELT_NB_CHAMPS 15
#define ELT_FLAGS 0     // GLO_OCTET x 9
#define ELT_ATTR 1      // GLO_INT2 x 7
#define ELT_PLAN 2      // GLO_NOPLAN x 1
#define ELT_FCA 3       // GLO_REEL8 coordinates
#define ELT_NOM 4       // GLO_CAR name and font
#define ELT_PROF 5      // GLO_LIENELT profile chain (previous, next)
#define ELT_HIS 6       // GLO_GLOBALE history record
#define ELT_ETA 7       // GLO_PNTETA display state
#define ELT_SPE 8       // GLO_GLOBALE special or solid sub-record
#define ELT_EDM 9       // GLO_GLOBALE draft-order sub-record
#define ELT_REE 10      // GLO_REEL8 element reals
#define ELT_GEO 11      // GLO_GLOBALE geometry record
#define ELT_ATT 12      // GLO_GLOBALE attribute sub-record
#define ELT_COUL 13     // GLO_COUL x 1 colour
#define ELT_LIEN 14     // GLO_PNTELT link chain (previous, next), counted

// Flag bytes of field 0.
#define FLAG_SUP 0
#define FLAG_SINV 1
#define FLAG_SARC 2
#define FLAG_MANIP 3
#define FLAG_STOCK 4
#define FLAG_EXIS 5
#define FLAG_VISU 6
#define FLAG_UTIL 7
#define FLAG_BLIE 8
#define ELT_NB_FLAGS 9

// Short attributes of field 1.
#define ATTR_COMPT 0
#define ATTR_TYPE 1
#define ATTR_COUCHE 2
#define ATTR_TRAIT 3
#define ATTR_GROUPE 4
#define ATTR_NGDA 5
#define ATTR_BLOV 6
#define ELT_NB_ATTR 7

// Elements 0 to 3 (origin, axes) and 4 to 11 (reference work plane) exist in every database.
#define NB_ELT_FIXES 4
#define NB_ELT_RESERVES 12

// Reference counts saturate below this value.
#define COMPT_MAX 32767

// Per slot: records, number -> slot, slot -> number, highest slot in use, last number.
extern GLOBALE* tab_glo_elt_gen_bdd[NB_BDD];
extern int32_t* tab_pos_elt_gen_bdd[NB_BDD];
extern int32_t* tab_enr_elt_gen_bdd[NB_BDD];
extern int32_t pos_glo_elt_gen_bdd[NB_BDD];
extern int32_t pos_fin_elt_gen_bdd[NB_BDD];
// The same of the current slot (assignable).
#define tab_glo_elt_gen (tab_glo_elt_gen_bdd[indpiece_bdd])
#define tab_pos_elt_gen (tab_pos_elt_gen_bdd[indpiece_bdd])
#define tab_enr_elt_gen (tab_enr_elt_gen_bdd[indpiece_bdd])
#define pos_glo_elt_gen (pos_glo_elt_gen_bdd[indpiece_bdd])
#define pos_fin_elt_gen (pos_fin_elt_gen_bdd[indpiece_bdd])

// Entries of the two maps filled so far (MAXELT_gen where nothing is mapped); those above were
// never used and stand for nothing. Every number up to pos_fin_elt_gen and slot up to
// pos_glo_elt_gen lies below.
BDD_INTERNE extern int32_t borne_elt_gen_bdd[NB_BDD];
// Fills the maps up to entry i at least: before a number or slot i is entered.
BDD_INTERNE void etend_elt(int32_t i);
// After the maps were copied back whole from a copy taken when the fill stood at `borne`.
BDD_INTERNE void reprend_borne_elt(int32_t borne);

// Table and record.
int alloue_glo_elt(void);
int desalloue_glo_elt(void);
int alloue_bdd_elt(GLOBALE* glo);
int init_bdd_elt(GLOBALE* glo);
int aj_bdd_elt(void);
// A count that grows at each write to an element of any database, and at each addition, deletion
// or recovery of one: a drawing made from the elements holds while the count stays the same.
uint64_t generation_elts(void);
void change_elts(void);
// The same for a change of element n of the current database alone, which version_elt(n) tells.
void change_elt(int n);
// A change of the display alone (records of the display cache, a drawing): generation_elts grows,
// generation_table_elts does not.
void change_dessin_elts(void);
void change_dessin_elt(int n);
// The generation_elts of the last change of element n of the current database or of a change
// that may have touched every element (a load, a compaction, a plane, a change of unknown
// element): what was taken from element n alone holds while it stays the same.
uint64_t version_elt(int n);
// The same without the changes that may have touched every element's record (a load, a
// compaction, a change of unknown element): what was taken from element n alone holds while it
// stays the same and empreinte_elt(n) gives what it gave when taken.
uint64_t version_propre_elt(int n);
// A 64-bit fingerprint of element n's record, nested blocks included; 0 for no record.
uint64_t empreinte_elt(int n);
// A count that grows with generation_elts at each change of the elements, and also at each change
// of a reference count, but not at display changes: what is taken from the element records alone
// (the plane table, the usage of layers, whether a compaction removes anything) holds while it
// stays the same.
uint64_t generation_table_elts(void);
BDD_INTERNE void change_table_elts(void);
// The current element table as its records stand: two equal states have the same records with
// the same contents, so that what was taken from them still holds.
struct ETAT_TABLE_ELTS {
    int32_t bdd = -1;
    const GLOBALE* tab = nullptr;
    int32_t fin = -1, haut = -1;
    uint64_t generation = 0;
    bool operator==(const ETAT_TABLE_ELTS&) const = default;
};
ETAT_TABLE_ELTS etat_table_elts(void);
// The same, but for writes of coordinates: which elements are deleted, with their references, is
// the same while it stays the same.
BDD_INTERNE ETAT_TABLE_ELTS etat_validite_elts(void);
int sup_bdd_elt(int n);
int recup_bdd_elt(int n);

// Queries.
int valid_elt(int n);
// valid_elt and l_compt of element n whose record is g (glo_elt(n)), without looking it up again.
BDD_INTERNE int valid_glb(const GLOBALE* g);
BDD_INTERNE int l_compt_glb(const GLOBALE* g, int n);
int refer_elt(int n);
int noenr_elt(int n);
int posno_elt(int enr);
int fin_elt(int n);
int dernier_elt(void);
int total_elt(void);
int denorec_elt(void);

// A reference to store in a record for element number n (slot, or -1), and back from a stored
// value to a number (negated when not valid, MAXELT_gen for none).
BDD_INTERNE int32_t num_vers_enr_elt(int n);
BDD_INTERNE int enr_vers_num_elt(int32_t enr);
// The record of element n, or null for a number outside the table or an empty record. Inline:
// every reader of the library goes through it.
__attribute__((always_inline)) inline GLOBALE* glo_elt(int n)
{
    const int32_t b = indpiece_bdd;
    GLOBALE* const tab = tab_glo_elt_gen_bdd[b];
    const int32_t* const pos = tab_pos_elt_gen_bdd[b];
    const int32_t max = MAXELT_gen_bdd[b];
    if (!tab || !pos || n < 0 || n > pos_fin_elt_gen_bdd[b] || n >= max) return nullptr;
    const int32_t s = pos[n];
    if (s < 0 || s >= max) return nullptr;
    GLOBALE* g = &tab[s];
    return g->nbt > 0 ? g : nullptr;
}

// What the window filters read of element n, from its record at once: each field as its own
// reader gives it (valid_elt, l_exis, l_visu, l_sarc, l_type, l_couche, l_trait, l_ngda, l_plan,
// l_color), all 0 for a number without a record.
struct ENTETE_ELT {
    int32_t valide, exis, visu, sarc;
    int32_t type, couche, trait, ngda, plan, couleur;
};
int l_entete_elt(int n, ENTETE_ELT* e);  // 1, or 0 when n has no record
BDD_INTERNE void l_entete_glb(const GLOBALE* g, ENTETE_ELT* e);
// l_snom and l_font of record g together; the lengths copied.
BDD_INTERNE void l_nom_font_glb(const GLOBALE* g, char* nom, char* font, size_t* lnom, size_t* lfont);
// l_tabfca of record g.
BDD_INTERNE int l_tabfca_glb(int dim, int32_t* nbpt, double* tab, const GLOBALE* g);

// Whole fields and sub-fields of the first nested block of a type 1 field.
int e_tout_adrelt(int nbval, int champ, int32_t nbitem, void* donnees, int n);
int l_tout_adrelt(int nbval, int champ, int32_t* nbitem, void** donnees, int n);
int glo_tout_elt(int champ, GLOBALE** bloc, int n);
int all_tout_elt(int champ, int sous_champ, int32_t nbe, int n);
int des_tout_elt(int champ, int sous_champ, int n);
int tes_tout_elt(int champ, int sous_champ, int n);
int e_tout_elt(int champ, int sous_champ, int32_t indice, int taille, const void* donnees, int n);
int l_tout_elt(int champ, int sous_champ, int32_t indice, int taille, void* donnees, int n);

// Flags: readers 1 when set; setters and clearers 1 when they changed the byte.
int l_sinv(int n);
int e_sinv(int n);
int a_sinv(int n);
int l_sinv_glb(const GLOBALE* glo);
int l_sarc(int n);
int e_sarc(int n);
int a_sarc(int n);
int l_sarc_glb(const GLOBALE* glo);
int l_manip(int n);
int e_manip(int n);
int a_manip(int n);
int l_manip_glb(const GLOBALE* glo);
// a_manip on every element from premier to the last, in one walk of the table; the number of
// marks cleared.
int a_manip_elts(int premier);
int l_stock(int n);
int e_stock(int n);
int a_stock(int n);
int l_exis(int n);
int e_exis(int n);
int a_exis(int n);
int l_visu(int n);
int e_visu(int n);
int a_visu(int n);
int l_util(int n);
int e_util(int n);
int a_util(int n);
int l_blie(int n);
int e_blie(int n);
int a_blie(int n);

// Short attributes: writers store the low 16 bits (1); readers give the signed 16-bit value.
int e_type(int valeur, int n);
int l_type(int n);
int l_type_glb(const GLOBALE* glo);
// Families of element types: curves 100 to 103, patches 110 to 125, solids 150 to 169.
inline bool type_courbe(int type) { return type >= 100 && type <= 103; }
inline bool type_carreau(int type) { return type >= 110 && type <= 125; }
inline bool type_solide(int type) { return type >= 150 && type <= 169; }
// The types of elements 0 to the last (*nb of them, 0 for a number without a record), as the
// table stands: read in one walk for each state of the table, shared by the walks that look
// for elements of some types. Null (*nb 0) when there is no memory for them.
const int16_t* types_elts(int32_t* nb);
int e_couche(int valeur, int n);
int l_couche(int n);
int l_couche_glb(const GLOBALE* glo);
int e_trait(int valeur, int n);
int l_trait(int n);
int l_trait_glb(const GLOBALE* glo);
int e_groupe(int valeur, int n);
int l_groupe(int n);
int e_ngda(int valeur, int n);
int l_ngda(int n);
int l_ngda_glb(const GLOBALE* glo);
int e_blov(int valeur, int n);
int l_blov(int n);
int l_blov_glb(const GLOBALE* glo);

// What the shown elements use: each distinct layer, material and plane, in the order first met.
// Every value is a short attribute, so that no list holds more than USAGE_NB_VALEURS values.
#define USAGE_NB_VALEURS 65536
struct USAGE_ELTS {
    int32_t nb_couches, nb_materiaux, nb_plans;
    int16_t couches[USAGE_NB_VALEURS];
    int16_t materiaux[USAGE_NB_VALEURS];
    int16_t plans[USAGE_NB_VALEURS];
};
// One walk of the elements from `premier` on that are valid, existing and visible: their layers,
// materials and planes, a plane's own elements (test_axe_plan) not counting for it. The number of
// elements shown.
int usage_elts(int premier, USAGE_ELTS* u);

// Reference count.
int e_compt(int valeur, int n);
int i_compt(int n);
int d_compt(int n);
int l_compt(int n);
int i_compt_enr(int enr);
int d_compt_enr(int enr);

// Work-plane number.
int e_plan(int valeur, int n);
int l_plan(int n);
int l_plan_glb(const GLOBALE* glo);

// Coordinates (field 3) as points of `dim` doubles; dim -1 reads the negated count of doubles.
int e_tabfca(int dim, int32_t nbpt, const double* tab, int n);
int l_tabfca(int dim, int32_t* nbpt, double* tab, int n);
// Takes over `tab` (from mallocC); the former values are not freed.
int e_adrfca(int dim, int32_t nbpt, double* tab, int n);
// Hands out the stored values: the caller may change them but never frees them.
int l_adrfca(int dim, int32_t* nbpt, double** tab, int n);
int l_adrfca_glb(int dim, int32_t* nbpt, double** tab, const GLOBALE* glo);

// Element reals (field 10), only below its count.
int e_ree(int indice, double valeur, int n);
int l_ree(int indice, double* valeur, int n);

// Name and font: field 4 holds name, 0, font, 0, 2. encode and decode work on buffers the caller
// sizes (taille_nom_font gives name length + 1 and font length + 1); l_snom, l_font and their
// _glb forms copy at most LONG_NOM_MAX characters into buffers of LONG_NOM_MAX + 1 bytes.
int encode_nom_font(char* dest, const char* nom, const char* font);
int decode_nom_font(const char* source, char* nom, char* font);
int taille_nom_font(const char* source, int* tnom, int* tfont);
int e_snom(const char* nom, int n);
int l_snom(char* nom, int n);
int l_snom_glb(char* nom, const GLOBALE* glo);
int l_longsnom(int n);
int l_longsnom_glb(const GLOBALE* glo);
int e_font(const char* font, int n);
int l_font(char* font, int n);
int l_font_glb(char* font, const GLOBALE* glo);

// Profile chain (field 5).
int e_prof(int n, int precedent, int suivant);
int e_prof_enr(int n, int enr_precedent, int enr_suivant);
int a_prof(int n);
int l_prof(int n);
int l_propr(int n);
int l_prosu(int n);
int ord_pro(int* premier, int* second);
int pre_pro(int n);
int der_pro(int n);
int a_profil(void);
int annule_profil(int n);

// Inside the library: enters the built record of slot enr under the next element number, and
// gives that number.
BDD_INTERNE int inscrit_elt(int32_t enr);

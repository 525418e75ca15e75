// Field blocks (GLOBALE), their field type codes and the value records TRIPLET, PNTSENS, MTXCONV.
#pragma once

#include <cstdint>

// References to an element, profile, trajectory or display state; a work-plane number.
// Inside a field they are table slots (-1 for none); handed to or from an accessor they are numbers.
typedef int32_t PNTELT;
typedef int32_t PNTPRO;
typedef int32_t PNTTRA;
typedef int32_t PNTETA;
typedef int16_t NOPLAN;

// Field type codes; determine_taille_globale gives the size of one value.
#define GLO_VIDE 0      // no value
#define GLO_GLOBALE 1   // nested GLOBALE
#define GLO_INT4 2      // int32_t
#define GLO_REEL8 3     // double
#define GLO_INT2 4      // int16_t
#define GLO_COUL 5      // int32_t colour value
#define GLO_REEL4 6     // float
#define GLO_TRIPLET 7   // TRIPLET, both references counted
#define GLO_OCTET 8     // flag byte
#define GLO_CAR 9       // character
#define GLO_TXT80 10    // text of 80 characters
#define GLO_TXT256 11   // text of 256 characters
#define GLO_PNTELT 12   // PNTELT, counted
#define GLO_PNTPRO 13   // PNTPRO, counted
#define GLO_HANDLE 14   // run-time handle (a whole pointer): zeroed on allocation, shared by copies, never on file
#define GLO_BLOC256 15  // 256 raw bytes
#define GLO_TXT20 16    // text of 20 characters
#define GLO_TXT40 17    // text of 40 characters
#define GLO_LIENELT 18  // PNTELT, not counted (chain links)
#define GLO_LIENPRO 19  // PNTPRO, not counted (chain links)
#define GLO_PNTTRA 20   // PNTTRA, not counted
#define GLO_NOPLAN 21   // NOPLAN
#define GLO_PNTETA 22   // PNTETA, not counted
#define GLO_PNTSENS 23  // PNTSENS, its reference counted
#define GLO_MTXCONV 24  // MTXCONV, the two references of its origin counted
#define GLO_NB_TYPES 25

// A field block: nbt fields, each nbe[i] values of type typ[i] at chp[i].
// The three arrays are one tracked allocation of nbt * (sizeof(char*) + 4 + 2) bytes laid out as
// chp, then nbe, then typ, and freed through chp with that size (TAILLE_TABLEAUX_GLOBALE).
// Each field's values are a second allocation of nbe[i] * determine_taille_globale(typ[i]) bytes.
struct GLOBALE {
    int16_t nbt;
    int32_t* nbe;
    int16_t* typ;
    char** chp;
};
#define TAILLE_TABLEAUX_GLOBALE(n) ((unsigned int)(n) * (unsigned int)(sizeof(char*) + sizeof(int32_t) + sizeof(int16_t)))

// A pick or point with up to two element references.
struct TRIPLET {
    PNTELT p0;
    int32_t m0;
    PNTELT p1;
    int32_t m1;
    double pt[3];
};

// An element reference with a direction or mode.
struct PNTSENS {
    PNTELT p0;
    int32_t m0;
};

// A placement: origin with its references, and a 3x3 row-major matrix.
struct MTXCONV {
    TRIPLET ori;
    double mat[9];
};

// Size in bytes of one value of the type code; 0 for an unknown code.
int determine_taille_globale(int type);
// The same, inline for the library's readers.
constexpr int taille_globale(int type)
{
    switch (type) {
    case GLO_GLOBALE: return (int)sizeof(GLOBALE);
    case GLO_INT4: return 4;
    case GLO_REEL8: return 8;
    case GLO_INT2: return 2;
    case GLO_COUL: return 4;
    case GLO_REEL4: return 4;
    case GLO_TRIPLET: return (int)sizeof(TRIPLET);
    case GLO_OCTET: return 1;
    case GLO_CAR: return 1;
    case GLO_TXT80: return 80;
    case GLO_TXT256: return 256;
    case GLO_PNTELT: return 4;
    case GLO_PNTPRO: return 4;
    case GLO_HANDLE: return (int)sizeof(void*);
    case GLO_BLOC256: return 256;
    case GLO_TXT20: return 20;
    case GLO_TXT40: return 40;
    case GLO_LIENELT: return 4;
    case GLO_LIENPRO: return 4;
    case GLO_PNTTRA: return 4;
    case GLO_NOPLAN: return 2;
    case GLO_PNTETA: return 4;
    case GLO_PNTSENS: return (int)sizeof(PNTSENS);
    case GLO_MTXCONV: return (int)sizeof(MTXCONV);
    default: return 0;
    }
}

// Blocks. Results 1 done, 0 not done (no memory, or a null block where said).
int alloue_stucture_globale(int nbt, GLOBALE* glo);
int desalloue_stucture_globale(GLOBALE* glo);
int realloue_stucture_globale(int nbt, GLOBALE* glo);
// Deep copy of `source` into `dest` (dest's former content is not freed); counted references gain one.
int copie_stucture_globale(const GLOBALE* source, GLOBALE* dest);

// Fields: the caller sets nbe[i] and typ[i] and passes &chp[i].
int alloue_champs_globale(int32_t nbe, int type, char** champ);
int desalloue_champs_globale(int32_t nbe, int type, char* valeurs);
int realloue_champs_globale(int32_t ancien, int32_t nouveau, int type, char** champ);

// Used inside the library only.
#ifndef BDD_INTERNE
#define BDD_INTERNE __attribute__((visibility("hidden")))
#endif
// desalloue_stucture_globale of blocks whose memory goes back through the group g (bd_loc.h):
// the records of a table released one after the other give their memory back in a few runs.
struct RENDU_GROUPE;
BDD_INTERNE void desalloue_stucture_globale_groupe(GLOBALE* glo, RENDU_GROUPE* g);
// The records tab[haut] down to tab[0] released as desalloue_stucture_globale_groupe releases
// them one after the other; the records of a large table are looked over by several threads first.
BDD_INTERNE void desalloue_table_globale_groupe(GLOBALE* tab, int32_t haut, RENDU_GROUPE* g);
// The threads that look over a table, this one included (1: none); the former setting.
BDD_INTERNE int glo_fils_max(int nb);
// Sets field c of g to `nb` values of type `type`, zeroed; false when memory runs out.
BDD_INTERNE bool alloue_champ(GLOBALE* g, int c, int type, int32_t nb);

// Values by type: initialise [premier, fin), release [premier, nbe) from the last down,
// add one reference for every counted reference of the first nbe values.
int alloue_chps_par_chps(int32_t premier, int32_t fin, int type, char* valeurs);
int desalloue_chps_par_chps(int32_t nbe, int32_t premier, int type, char* valeurs);
int compt_chps_par_chps(int32_t nbe, int type, char* valeurs);

// Initial values (references = MAXELT_gen of the current database); each returns 0.
int init_triplet(TRIPLET* t);
int init_pntsens(PNTSENS* p);
int init_mtxconv(MTXCONV* m);

// Names are at most 255 characters.
#define LONG_NOM_MAX 255
// Trims blanks and turns a-z into capitals in place (cut at LONG_NOM_MAX); the new length.
int bd_trim_upc(char* texte);
// Finds an element by name (normalised in place): 1 with type, number and slot, else 0.
int nomentite_(char* nom, int* type, int* numero, int* enr);

// Tracked memory allocator: increments from the system carved into header-less blocks.
#pragma once

#include <cstdint>

// Names shared by the files of the library, not exported.
#ifndef BDD_INTERNE
#define BDD_INTERNE __attribute__((visibility("hidden")))
#endif

// Fallbacks and accepted ranges of the two creation limits.
#define MAXLOC_DEFAUT 8000000
#define MAXLOC_MIN 32000
#define MAXLOC_MAX 128000000
#define MAXBOC_DEFAUT 10
#define MAXBOC_MIN 1
#define MAXBOC_MAX 30000

// Codes of alloue_allocC and freeC.
#define ERR_LOC_NB_INCR -20500     // the count of increments plus one reaches MAXBOC
#define ERR_LOC_SYS_INCR -20501    // the system refused an increment or the table of increments
#define ERR_LOC_FRONTIERE -20502   // no descriptor for the frontier
#define ERR_LOC_TROU_AVANT -20504  // no descriptor for a new hole before the first one
#define ERR_LOC_TROU_APRES -20505  // no descriptor for a new hole after a descriptor
#define ERR_LOC_FUSION -20506      // the merged hole's descriptor could not be released
#define ERR_LOC_SYS_DESC -20507    // the system refused a descriptor block or the table of blocks
#define ERR_LOC_SYS_PILE -20508    // the system refused the stack of released descriptors

// Region descriptor: a hole of the increments, or the frontier (t = 0) whose never-carved tail
// length is the allocator's rest. Besides the address-ordered list (s, p), every hole is a node of
// a search tree on its address (g, d, h), in heap order of `pr`, whose `m` is the largest hole of
// its subtree: the first fit and the hole below an address are found without walking the list.
struct llalloc {
    uint32_t t;
    char* a;
    llalloc* s;
    llalloc* p;
    llalloc* g;   // lower addresses
    llalloc* d;   // higher addresses
    llalloc* h;   // parent; none for the root
    uint32_t m;   // largest t of the subtree
    uint32_t pr;  // tree priority
};

// Creates the allocator (a second creation first releases the first one). 0 or a code above.
int alloue_allocC(int maxloc, int maxboc);
// Gives every increment and descriptor block back to the system; 0.
int desalloue_allocC(void);
// Changes at every creation and release: a block taken under another value no longer exists.
uint32_t generation_allocC(void);

// A block of at least `taille` bytes, 8-aligned, not cleared; null for 0 (silently) or on failure
// (with a warning). The caller frees it with freeC and the size it asked for.
void* mallocC(unsigned int taille);
// The same, every byte zero; the whole pages inside a large block are handed back to the system
// instead of written, so that they cost memory only once the caller writes them.
void* mallocC_vierge(unsigned int taille);
// Gives back `taille` bytes at `bloc` (a whole block or its tail); null or 0 does nothing. 0 or a code.
int freeC(void* bloc, unsigned int taille);
// Resizes, keeping min(ancienne, nouvelle) bytes; null on failure with the old block kept.
void* reallocC(void* bloc, unsigned int ancienne, unsigned int nouvelle);
// Copies `nb` bytes between non-overlapping blocks; 0.
int memcpyC(void* dest, const void* source, int nb);

// Releases given back together: a range that touches the run gathered so far (just below or
// just above it) joins it, any other first gives the run back with freeC and starts a new one.
// The same as freeC of each range, in fewer calls when they follow each other in memory, as the
// blocks of a record read do. fin_groupe_allocC gives back what is left.
struct RENDU_GROUPE {
    char* a = nullptr;
    uint64_t n = 0;
    uint64_t plafond = 0;  // the longest run, set when one starts
};
void rend_groupe_allocC(RENDU_GROUPE* g, void* bloc, unsigned int taille);
void fin_groupe_allocC(RENDU_GROUPE* g);

// Joins the range of n bytes at x to the run at either end when the run stays within its
// ceiling: true when joined.
inline bool joint_groupe_allocC(RENDU_GROUPE* g, char* x, uint64_t n)
{
    if (!(g->n > 0 && g->n + n <= g->plafond))
        return false;
    if (x + n == g->a) {
        g->a = x;
        g->n += n;
        return true;
    }
    if (x == g->a + g->n) {
        g->n += n;
        return true;
    }
    return false;
}

// rend_groupe_allocC without a call when the range joins the run at either end.
inline void rend_groupe_allocC_joint(RENDU_GROUPE* g, void* bloc, unsigned int taille)
{
    const uint64_t n = ((uint64_t)taille + 7) & ~uint64_t(7);
    char* x = static_cast<char*>(bloc);
    if (x && n && joint_groupe_allocC(g, x, n))
        return;
    rend_groupe_allocC(g, bloc, taille);
}

// Range checks of freeC and reallocC: a range that is not wholly handed-out memory aborts with a
// message. On by default in debug and sanitizer builds. Returns the former setting.
BDD_INTERNE int verif_plages_allocC(int actif);

// Baseline of the benchmarks: while on, mallocC, freeC and reallocC are the C library's malloc,
// free and realloc. Switched only while no block of either kind is held. The former setting.
BDD_INTERNE int systeme_allocC(int actif);

// The largest block of mallocC that may be given back in pieces, each a multiple of 8 bytes
// starting a multiple of 8 bytes into it (the tracked allocator keeps no header: the increment
// size); 0 while blocks go to the C library or no allocator exists.
BDD_INTERNE uint32_t decoupable_allocC(void);
// 1 when mallocC of n bytes would be served without a new increment (a hole or the tail holds it).
BDD_INTERNE int sans_increment_allocC(uint32_t n);
// Gives back the newest increments, down to `nb` of them, while nothing is carved from the newest:
// the tail of the one before, left as a hole when it was taken, becomes the tail again. For an
// operation that failed and must leave the allocator as it found it. The increments kept.
BDD_INTERNE int rend_increments_allocC(int nb);

// Snapshot of the allocator, for tests and diagnostics.
struct ETAT_ALLOC {
    int32_t cree;          // 1 between creation and release
    int32_t maxloc;        // increment size in use
    int32_t maxboc;        // increment slots in use
    int32_t nb_incr;       // increments obtained
    uint32_t reste;        // never-carved bytes of the newest increment
    char* frontiere;       // first never-carved byte of the newest increment
    int32_t nb_trous;      // holes in the region list
    int32_t nb_trous_joints;  // pairs of touching holes, or a hole touching the tail (always 0)
    uint32_t plus_grand_trou;
    int32_t nb_blocs_desc; // descriptor blocks held
    int32_t nb_desc_libres; // descriptors on the stack of released ones
};
int lit_etat_allocC(ETAT_ALLOC* etat);
// Hole i (0 = lowest address) of the region list: 1 with its address and size, 0 past the last.
int lit_trou_allocC(int i, char** adresse, uint32_t* taille);

// Opening and closing of the databases: the allocator and the main database at start and end,
// annex databases in slots 1 to 49, the buffer table, and the first records of a new database.
#pragma once

// Codes of the openings (0 is success).
#define ERR_OUV_ALLOC -1000    // allocator not created, slot already open, or no buffer table
#define ERR_OUV_ELT -1001      // element table
#define ERR_OUV_PRO -1002      // profile table; also the buffer-table buffer (allocation_tampon)
#define ERR_OUV_TRA -1003      // trajectory table
#define ERR_OUV_ETA -1004      // display-state table
#define ERR_OUV_ENV -1005      // environment record
#define ERR_OUV_TMP -1010      // temporary geometry-process records (slot 0)
#define ERR_OUV_BUF_ELT -1011  // element buffer (slot 0)
#define ERR_OUV_BUF_TRA -1012  // trajectory buffer (slot 0)
#define ERR_OUV_PREMELTS -1020 // first elements or reference plane

// Whole library: limits from `repertoire`, allocator, main database. 0 or a code above; after a
// code the caller calls ferme_desalloue_bdd.
int ouvre_alloue_bdd(const char* repertoire);
int ferme_desalloue_bdd(void);   // 0

// All slots closed, then slot 0 opened / slots 49 down to 0 closed.
int ouvre_bdd(void);
int ferme_bdd(void);             // 0

// Slots 0 (the piece) to 49; any other slot is refused (0, nothing done). Opening makes the slot
// current (0 or a code); closing gives 1, or 0 when it was not open, and makes slot 0 current.
int ouvre_bdd_annexe(int slot);
int ferme_bdd_annexe(int slot);

// Trajectory table of the current slot: 0 or ERR_OUV_TRA / 0.
int ouvre_bdd_tra(void);
int ferme_bdd_tra(void);

// The process-wide buffer table and its buffer, around a computation; the text is not used.
int allocation_tampon(const char* texte);     // 0, ERR_OUV_ALLOC or ERR_OUV_PRO
int desallocation_tampon(const char* texte);  // 0

// First records of the current slot.
int cree_4premelts(void);   // origin, three axes and the reference plane: 1 or 0
int cree_prempro(void);     // profile 0; 1
int cree_eltgdao(void);     // drawing-sheet element: 1, or 0
int supp_eltgdao(int n, int mode);   // 1

// Field blocks on the current binary file: whole blocks and single fields, written and read back.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>

#include "bd_bin.h"
#include "bd_glo.h"

// Codes of the field blocks on file (besides those of bd_bin.h).
#define FIC_ERR_MEM -50          // no memory for the type codes (writing) or a field's values (reading)
#define FIC_ERR_MEM_ECR -107     // no memory for a scratch array while writing a field
#define FIC_ERR_COMPTE16 -108    // a count of nested blocks or handles does not fit its 16-bit field
#define FIC_ERR_MEM_BLOC -194    // no memory for the fields of a block read
#define FIC_ERR_FORME -195       // a block read disagrees with itself (stored counts, record arrays, depth)

// Nesting depth beyond which a block read is refused (FIC_ERR_FORME).
#define FIC_PROFONDEUR_MAX 64

// One block at the current position. The byte count is set to 0 and then grows by every array.
// Reading fills an empty block (fresh allocations; the caller frees it with desalloue_stucture_globale)
// and converts its references for the current database. A failed read gives the block back empty
// and the field reader no values: nothing half-read or unconverted is ever handed out.
int bin_ecrit_structure_globale(GLOBALE* glo, int32_t* octets);
int bin_lire_structure_globale(GLOBALE* glo, int32_t* octets);
// One field's values; the byte count is added to. For types 1 and 14 the count read is given in.
int bin_ecrit_champs_globale(int32_t nbe, int type, char* valeurs, int32_t* octets);
int bin_lire_champs_globale(int32_t* nbe, int type, char** valeurs, int32_t* octets);

// What the piece file's writer and reader take of the coding, inside the library.
#ifndef BDD_INTERNE
#define BDD_INTERNE __attribute__((visibility("hidden")))
#endif

// On a little-endian host a value in memory has the bytes it has on file, so a block can be coded
// in one pass into a buffer.
constexpr bool HOTE_LE = std::endian::native == std::endian::little;

// Room being filled by the one-pass coder: from o up to fin.
struct Codeur {
    unsigned char* o;
    unsigned char* fin;
    bool place(size_t n) const { return (size_t)(fin - o) >= n; }
};
// Codes a whole block at c.o, advancing it; false (c.o left anywhere) when the room does not
// suffice or a count does not fit, and the block must be written the array-by-array way.
BDD_INTERNE bool code_bloc(Codeur& c, const GLOBALE* glo);

// A set of fields of a block to convert, field f as bit f; every field that may need it when the
// block has more than 32.
constexpr uint32_t TOUS_LES_CHAMPS = ~0u;

// Reads one block as stored, nothing converted: whole from the bytes read ahead when it can be,
// else field by field. `champs`, when given, receives the fields its conversion must look at.
// A failed read leaves the block empty.
BDD_INTERNE int lit_bloc(GLOBALE* glo, int32_t* octets, int profondeur, uint32_t* champs = nullptr);
// Up to n blocks read one after the other as lit_bloc reads them, decoded on several threads into
// glo[0..] (empty blocks on entry), champs[k] for each; apres(c, k) runs, on the thread that
// decoded it, for each block k read. Gives how many were read: the reading goes on from the next
// block, which lit_bloc must read; *suite then says whether the blocks after it may again be read
// so (a block too large for the way), else they are read as before. Sections of fewer blocks than
// the threshold are read as before.
BDD_INTERNE int32_t lit_blocs_paralleles(int32_t n, GLOBALE* glo, uint32_t* champs, int32_t* octets, bool* suite,
                                         void (*apres)(void*, int32_t), void* c);
BDD_INTERNE int32_t seuil_lecture_paralleles_bdd();
// Sets the threshold and the bytes read ahead at once, giving back the former values (tests).
BDD_INTERNE void regle_lecture_paralleles_bdd(int32_t* seuil, size_t* fenetre);
// Converts a block read for the current database: all of it, or the fields `champs` only.
BDD_INTERNE void convertit_bloc(GLOBALE* glo);
BDD_INTERNE void convertit_champs(GLOBALE* glo, uint32_t champs);
// Frees a block read from a file that was never part of a database: its references were never
// counted, so no count is given back (desalloue_stucture_globale would decrement them).
BDD_INTERNE void libere_bloc_lu(GLOBALE* glo);

// While a section is read its blocks share room taken for many of them; what is left of it goes
// back when the last reader ends.
BDD_INTERNE void debut_lecture_section();
BDD_INTERNE void fin_lecture_section();
struct LectureDeSection {
    LectureDeSection() { debut_lecture_section(); }
    ~LectureDeSection() { fin_lecture_section(); }
    LectureDeSection(const LectureDeSection&) = delete;
    LectureDeSection& operator=(const LectureDeSection&) = delete;
};

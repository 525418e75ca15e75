// The current binary file: typed arrays with their tags and numbered records, little-endian on file.
#pragma once

#include <cstdint>
#include <cstdio>

// Names shared by the files of the library, not exported.
#ifndef BDD_INTERNE
#define BDD_INTERNE __attribute__((visibility("hidden")))
#endif

// Array kinds, stored in the first byte of an array tag.
#define BIN_INT2 1
#define BIN_INT4 2
#define BIN_REE4 3
#define BIN_REE8 4
#define BIN_CHAR 5
#define BIN_STR 6

// First byte of a tag: kind + offset of the form. Plain tags hold D <= BIN_MAX_COURT as 16 bits.
#define BIN_TAG_VIDE 0x68
#define BIN_TAG_TRONQUE 0x28
#define BIN_TAG_LONG 0x40
#define BIN_MAX_COURT 32000

// Codes of the typed arrays. Values not written: BIN_ERR_ECR_VAL(kind), -102 .. -107; values
// not read: BIN_ERR_LEC_VAL(kind), -112 .. -117.
#define BIN_ERR_ECR_TAG -101     // the tag could not be written
#define BIN_ERR_ECR_VAL(k) (-101 - (k))
#define BIN_ERR_LEC_TAG -111     // the tag could not be read, or holds impossible counts
#define BIN_ERR_LEC_VAL(k) (-111 - (k))
#define BIN_ERR_MEM_LEC -117     // no memory for the array read
#define BIN_ERR_GENRE -119       // the tag's kind is not the reader's (or the record's type)
#define BIN_ERR_TEXTE -118       // a stored text longer than its slot, or a record larger than the caller's arrays

// Codes of the records.
#define BIN_ERR_MEM_TEXTES -50   // no memory for the text buffer
#define BIN_ERR_MARQUE -112      // the marker is neither ".." nor "::"
#define BIN_ERR_MEM_CHR -116     // bin_lire_chr: no memory for one of its arrays
// Other codes.
#define BIN_ERR_OUVERTURE -1
#define BIN_ERR_POSITION -110

// Record headers: after ".." five 32-bit fields, after "::" the same as 16-bit fields.
struct ENRFIC {
    int32_t taille;  // bytes of the body
    int32_t type;
    int32_t ni;
    int32_t nr;
    int32_t ns;
};
struct ENRFIC_OLD {
    int16_t taille;
    int16_t type;
    int16_t ni;
    int16_t nr;
    int16_t ns;
};
#define BIN_LONG_ENRFIC 20
#define BIN_LONG_ENRFIC_OLD 10

// The one current binary file, null when none is open: a descriptor with a buffer of its own
// (one system call per BIN_TAILLE_TAMPON bytes), the bytes on file being those written.
struct FIC_BIN;
extern FIC_BIN* fic_bin;
#define BIN_TAILLE_TAMPON 65536

// Opens directory/name in mode 1 "w", 2 "r", 3 "r+", 4 "a+", 5 "w+"; null for an empty name or
// another mode (the file system is not touched). The caller closes the stream itself.
FILE* bin_open_fic_global(const char* repertoire, const char* nom, int mode);
// A stream written beside directory/name as mode 1 writes (the name below, the former file's
// permissions), opened "w+"; null when it cannot be made. bin_ferme_a_cote closes it: when
// `garde` and every write, the sync and the close held, the file takes the name's place (0);
// else it is removed and the former file stays as it was (-1). A name a set gave
// (bin_lot_temporaire) is written directly, and the set syncs and renames it.
FILE* bin_ouvre_a_cote(const char* repertoire, const char* nom);
int bin_ferme_a_cote(FILE* flux, int garde);
// Syncs the closed file `temp`, renames it over `cible` and makes the rename durable: 0, or -1
// with `temp` left to the caller.
int bin_remplace_par(const char* temp, const char* cible);
// The same as bin_open_fic_global, the file becoming the current binary file; 0 or -1.
// Modes 1 and 5 write a new file beside the file: its name + BIN_SUFFIXE_TEMP + "." + the process
// number + "." + a number, created exclusively (never through a link) with the former file's
// permissions. Files of that form left by saves killed part way (their process is gone) are
// removed first. The file itself is replaced only by a bin_close_fic that finds every write, the
// sync and the close sound.
int bin_open_fic(const char* repertoire, const char* nom, int mode);
#define BIN_SUFFIXE_TEMP ".~ecr"
// Files that belong together (a piece and the files beside it) are written as a set: between
// bin_lot_ouvre and bin_lot_valide, a binary file written beside is synced and closed by
// bin_close_fic but put in its place only by bin_lot_valide, last; the other files of the set
// are written under names bin_lot_temporaire gives. bin_lot_valide syncs them, keeps each former
// file under its name + BIN_SUFFIXE_ANCIEN, syncs the folder, renames the others, then the
// binary file, syncs the folder and removes the former files: a reader that finds a file of the
// set unlike what the binary file records of it puts back the former one, or takes the new one
// still beside it (bin_lot_controle). A set that fails, or is given up
// (bin_lot_abandonne), leaves every former file as it was and no file written beside.
// In a set, the variable ZV_ARRET_FIC=n ends the process at its n-th system call (tests).
#define BIN_SUFFIXE_ANCIEN ".~anc"
int bin_lot_ouvre(void);
// Creates an empty file beside directory/name for a writer of the set; its name (without the
// directory) in `temp`, of `taille` bytes. 0, or -1.
int bin_lot_temporaire(const char* repertoire, const char* nom, char* temp, int taille);
// The last file given by bin_lot_temporaire is not part of the set (its writer wrote nothing):
// it is removed and the former file kept. 0.
int bin_lot_retire(void);
// The last file given failed in its writer: the set fails with that file and `erreur` (errno).
int bin_lot_echec(int erreur);
// Puts the set in its place; 0, or -1 with the file that failed and the errno in bin_lot_erreur.
int bin_lot_valide(void);
int bin_lot_abandonne(void);
// After a failed set: the name of the file that failed (its directory too) and why (errno).
int bin_lot_erreur(char* nom, int taille, int* erreur);
// The size and a 64-bit fingerprint of a file's bytes; 0, or -1 when it cannot be read.
int bin_empreinte(const char* adresse, int64_t* taille, uint64_t* empreinte);
// A file of a set as a reader finds it, given what the binary file records of it (`connu` 0
// when it records nothing): 0 when it is the one recorded (a former file kept beside is then
// removed), 1 when the former file kept beside was the one recorded, or nothing is recorded, and
// it was put back in its place (or the recorded one a save that no longer runs left beside it),
// -1 when none is the file recorded.
int bin_lot_controle(const char* adresse, int connu, int64_t taille, uint64_t empreinte);
// Writes what the buffer holds and closes the current binary file. 0 when every byte reached
// the file (and, for a file written beside, it was synced to the disk and renamed over the
// former one, whose folder is then synced too); otherwise non-zero, and a file written beside is
// removed, leaving the former file whole.
int bin_close_fic(void);
// Closes the current binary file; a file written beside is removed and the former file kept. 0.
BDD_INTERNE int bin_abandon_fic(void);
// 1 when a write of the current file has failed since it was opened.
BDD_INTERNE int bin_erreur_fic(void);
// A system call of a set's text writers, for the end the tests ask (ZV_ARRET_FIC).
BDD_INTERNE void bin_lot_appel(void);
// Faults for the tests. Writes fail once `octets` more bytes have been written (-1: never). 0.
BDD_INTERNE int bin_panne_ecriture(int32_t octets);
// The `rang`-th next system call of a kind fails (0: none). 0, or -1 for an unknown kind.
#define BIN_APPEL_ECRITURE 0      // a write of a full buffer
#define BIN_APPEL_VIDAGE 1        // the write of the last bytes at the close
#define BIN_APPEL_SYNC 2          // the sync of a file written beside
#define BIN_APPEL_FERMETURE 3     // the close
#define BIN_APPEL_RENOMMAGE 4     // the rename over the former file
#define BIN_APPEL_SYNC_DOSSIER 5  // the sync of the folder after the rename
#define BIN_APPEL_LIEN 6          // the link that keeps a former file of a set while it is replaced
#define BIN_NB_APPELS 7
BDD_INTERNE int bin_panne_appel(int genre, int32_t rang);
// The two halves of a typed-array read, for a reader that places the values itself: the tag, which
// must be of `genre` (0, or the codes of the readers), then the `ecrit` stored 16-bit values into
// `dest` in host order, the rest of its `declare` values cleared (0, or the kind's read code).
BDD_INTERNE int bin_lire_tag_genre(int genre, int32_t* octets, int32_t* declare, int32_t* ecrit);
BDD_INTERNE int bin_lire_valeurs_int2(int16_t* dest, int32_t declare, int32_t ecrit);
// Consumes the empty tag of the kind when it is the next byte read ahead; false, nothing read, else.
BDD_INTERNE bool bin_saute_tag_vide(int genre);
// One typed array of kind 1 to 5 read as bin_lire_int2 ... bin_lire_char read it.
BDD_INTERNE int bin_lire_valeurs(int genre, int32_t* octets, int32_t* nb, char** valeurs);
// Writes n bytes as they are at the current position: true when the file took them.
BDD_INTERNE bool bin_ecrit_octets(const void* octets, size_t n);
// The file buffer itself, for a coder of whole blocks. Writing: the room left after the bytes
// waiting to be written (null while the buffer cannot take bytes directly: bytes read ahead, no
// file, or injected faults); bin_avance_ecriture commits the first n bytes of it.
BDD_INTERNE unsigned char* bin_place_ecriture(size_t* place);
BDD_INTERNE void bin_avance_ecriture(size_t n);
// Reading: the bytes read ahead (null while bytes wait to be written, or no file is open);
// bin_complete_lecture moves them to the front of the buffer and reads until the buffer is full or
// the file ends, then gives them the same way; bin_avance_lecture consumes the first n of them.
BDD_INTERNE const unsigned char* bin_lu_avance(size_t* dispo);
BDD_INTERNE const unsigned char* bin_complete_lecture(size_t* dispo);
BDD_INTERNE void bin_avance_lecture(size_t n);
// The same as bin_complete_lecture into a buffer of at least `voulu` bytes, made larger for the
// rest of the reading if need be: fewer than `voulu` bytes given means the file ends there. Null,
// the bytes read ahead unchanged, when no such buffer can be had.
BDD_INTERNE const unsigned char* bin_lecture_large(size_t voulu, size_t* dispo);
// The bytes that follow the first `garde` bytes read ahead, read into a second buffer while
// those are still worked on: bin_suite_prepare puts the rest of the bytes read ahead at its start
// and tells what to read after them (-1 when the reading has no large buffer, or they fill it);
// bin_suite_lit reads it, on any thread, touching nothing else; bin_suite_installe then consumes
// the `garde` bytes and makes that buffer the one read ahead.
struct BIN_SUITE {
    int fd = -1;
    unsigned char* o = nullptr;
    size_t n = 0, deja = 0, lus = 0;
    int64_t position = 0;
    bool erreur = false;
};
BDD_INTERNE int bin_suite_prepare(size_t garde, size_t voulu, BIN_SUITE* s);
BDD_INTERNE void bin_suite_lit(BIN_SUITE* s);
BDD_INTERNE void bin_suite_installe(const BIN_SUITE* s);
// Moves to `offset` bytes from the start; 0 or -110.
int bin_posit_fic(int32_t offset);

// Typed arrays. Writers: `octets` receives the bytes written, tag included; the caller's values
// are never changed. Readers: the array is a new block of the declared count (null for 0) that
// the caller frees with freeC and count * size of one value (count * largeur for texts); on a
// failure no array is returned. 0 or a negative code.
int bin_ecri_int2(int32_t* octets, int32_t nb, const int16_t* valeurs);
int bin_ecri_int4(int32_t* octets, int32_t nb, const int32_t* valeurs);
int bin_ecri_ree4(int32_t* octets, int32_t nb, const float* valeurs);
int bin_ecri_ree8(int32_t* octets, int32_t nb, const double* valeurs);
int bin_ecri_char(int32_t* octets, int32_t nb, const char* valeurs);
// nb slots of `largeur` bytes, each a zero-terminated text (at most largeur - 1 characters).
int bin_ecri_str(int largeur, int32_t* octets, int32_t nb, const char* slots);
int bin_lire_int2(int32_t* octets, int32_t* nb, int16_t** valeurs);
int bin_lire_int4(int32_t* octets, int32_t* nb, int32_t** valeurs);
int bin_lire_ree4(int32_t* octets, int32_t* nb, float** valeurs);
int bin_lire_ree8(int32_t* octets, int32_t* nb, double** valeurs);
int bin_lire_char(int32_t* octets, int32_t* nb, char** valeurs);
int bin_lire_str(int largeur, int32_t* octets, int32_t* nb, char** slots);

// Array tags: 1 done, 0 when the file refused a byte or ended (or, reading, the counts are
// impossible: negative, or more written than declared).
int bin_ecri_reference(int genre, int32_t declare, int32_t ecrit, int32_t* octets);
int bin_lire_reference(int8_t* genre, int32_t* declare, int32_t* ecrit, int32_t* octets);

// Records: marker, header, then ni integers, nr doubles and ns zero-terminated texts.
// Writing: always the ".." form; `longueur` receives taille + 22.
int bin_ecrit_f80(int32_t* longueur, int32_t type, const int32_t* ent, int32_t ni,
                  const double* ree, int32_t nr, const char* str, int32_t ns);
// Reading either form into the caller's arrays (texts in slots of 80 or 256 bytes). `type`: in,
// 0 or more to require that type, -1 for any; out, the record's type. ni, nr and ns: in, the
// capacity of the caller's arrays (values, values, slots); out, the counts read. A record larger
// than the arrays, or a text longer than a slot, gives -118 with nothing written past them.
int bin_lire_f80(int32_t* longueur, int32_t* type, int32_t* ent, int32_t* ni,
                 double* ree, int32_t* nr, char* str, int32_t* ns);
int bin_lire_fic(int32_t* longueur, int32_t* type, int32_t* ent, int32_t* ni,
                 double* ree, int32_t* nr, char* str, int32_t* ns);
// Reading one record whose fifth header field counts raw bytes after the doubles, into arrays
// it allocates (null for a count of 0): the caller frees them with freeC and 4 * ni, 8 * nr, nb.
int bin_lire_chr(int32_t* longueur, int32_t* type, int32_t** ent, int32_t* ni,
                 double** ree, int32_t* nr, char** octets, int32_t* nb);
int bin_ecrit_tableaux_num(const int32_t* ent, int32_t ni, const double* ree, int32_t nr);
int bin_lire_tableaux_num(int32_t* ent, int32_t ni, double* ree, int32_t nr);

// Host order <-> file order of a record body; each 0.
int bin_uxpc_ent(const int32_t* source, int32_t* dest, int32_t n);
int bin_pcux_ent(const int32_t* source, int32_t* dest, int32_t n);
int bin_uxpc_dou(double* valeurs, int32_t n);
int bin_pcux_dou(double* valeurs, int32_t n);

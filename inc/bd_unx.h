// Host services of the element database: platform code, system memory, console, paths, file modes, byte order, text files.
#pragma once

#include <cstdint>
#include <cstdio>

// Names shared by the files of the library, not exported.
#ifndef BDD_INTERNE
#define BDD_INTERNE __attribute__((visibility("hidden")))
#endif

// Platform code returned by VERSION: selects the line terminator of ftext_ecr.
#define VERSION_PLATEFORME 3

// A joined path holds at most LONG_ADRESSE_FIC characters; a path buffer needs TAILLE_ADRESSE_FIC bytes.
#define LONG_ADRESSE_FIC 254
#define TAILLE_ADRESSE_FIC 256

// Text lines: ftext_lec, ftext_lec_len and text_lec store at most LONG_LIGNE_TEXTE characters
// (the caller's buffer holds TAILLE_LIGNE_TEXTE bytes); the rest of a longer line is dropped.
#define LONG_LIGNE_TEXTE 255
#define TAILLE_LIGNE_TEXTE 256

// Mode numbers of ftext_open / text_open (and of the binary file opener).
#define MODE_FIC_W 1
#define MODE_FIC_R 2
#define MODE_FIC_RP 3
#define MODE_FIC_AP 4
#define MODE_FIC_WP 5

int VERSION(void);

// The only calls of the system allocator in the library.
void* MALLOC(unsigned int taille);
void FREE(void* bloc);

// Writes "\n %s\n" to standard output.
void alerte_printf(const char* texte);

// Called first by the library's own threads: signals go to the program's threads.
BDD_INTERNE void bloque_signaux_fil(void);

// Joins directory and name with one "/" (the name alone for an empty directory) into `adresse`,
// which holds TAILLE_ADRESSE_FIC bytes. 0, or -1 when the join would exceed LONG_ADRESSE_FIC
// characters (a name alone: TAILLE_ADRESSE_FIC - 1): `adresse` is then empty, never a cut name.
int compose_adresse_fichier(const char* repertoire, const char* nom, char* adresse);

// Each copies its mode text into `mode` (at least 3 bytes); 0.
int FILEMODEW(char* mode);
int FILEMODEWP(char* mode);
int FILEMODER(char* mode);
int FILEMODERP(char* mode);
int FILEMODEAP(char* mode);

// Host order <-> little-endian file order; the identity on a little-endian host.
int16_t ux2pcint2(int16_t v);
int16_t pc2uxint2(int16_t v);
int32_t ux2pcint4(int32_t v);
int32_t pc2uxint4(int32_t v);
float ux2pcree4(float v);
float pc2uxree4(float v);
double ux2pcree8(double v);
double pc2uxree8(double v);

// Text files given by stream. ftext_open: 0 with *fic set, or -1 with *fic null. A file opened
// to be written ("w", "w+") is written beside its place (bin_ouvre_a_cote), unless its name is
// already one beside (a member of a set, an ASCII piece being written).
int ftext_open(FILE** fic, const char* repertoire, const char* nom, int mode);
// Flushes then closes; 0, or EOF when the flush failed (the stream is closed all the same). A
// file written beside takes its place only when every write, the sync and the close held; else
// the former file stays as it was.
int ftext_close(FILE* fic);
// Line + platform terminator (LF), one write of any length; 1 written, 0 not.
int ftext_ecr(FILE* fic, const char* ligne);
// Line + CR LF, one write; 1 written, 0 not.
int ftext_imp(FILE* fic, const char* ligne);
// Raw bytes; 1 written, 0 not or for a count of 0.
int ftext_plt(FILE* fic, const char* octets, int nb);
// One line into `ligne` (TAILLE_LIGNE_TEXTE bytes): tabs to stops of 8, CR or LF end it, an LF
// at the start is skipped, byte 26 ends the file. 1 when a line end was read, 0 at the end.
int ftext_lec_len(FILE* fic, char* ligne, int* longueur);
int ftext_lec(FILE* fic, char* ligne);
// The same for a caller's buffer of `taille` bytes (at least 1): at most taille - 1 characters.
BDD_INTERNE int ftext_lec_max(FILE* fic, char* ligne, int taille, int* longueur);

// The one shared current text file.
extern FILE* ff_text;
int text_open(const char* repertoire, const char* nom, int mode);
int text_close(void);
int text_ecr(const char* ligne);
int text_imp(const char* ligne);
int text_lec(char* ligne);

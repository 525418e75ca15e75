// Message files: numbered texts grouped by group number, a table of 20 shared handles, each with
// an index built at open, and the lookup of one text by group and number.
#pragma once

#include "ba_str.h"

#include <cstdint>
#include <cstdio>

#define NB_FICHIERS_MSG 20
// A line holds at most LONG_LIGNE_MSG bytes, its line end included; a text fits a buffer of
// TAILLE_TEXTE_MSG bytes.
#define LONG_LIGNE_MSG 254
#define TAILLE_TEXTE_MSG 256

// Codes of fmsg_open.
#define FMSG_OUVERTURE 1   // the file cannot be opened
#define FMSG_FORMAT 2      // a malformed line, numbers out of order, or no message line
#define FMSG_MEMOIRE 3     // out of memory
#define FMSG_LONGUEUR 4    // a line longer than LONG_LIGNE_MSG bytes
#define FMSG_PLEIN 10      // all handles in use
// Codes of fmsg_lec.
#define FMSG_HORS_GROUPE 1  // below the first or above the last number of the group
#define FMSG_ABSENT 2       // inside the group's range but absent
#define FMSG_LECTURE 3      // the line cannot be read from the file
#define FMSG_SANS_GROUPE 4  // no such group
#define FMSG_HANDLE 10      // handle outside 0 .. 19

// One message: its line starts at pos_fic and is longm bytes long with its line end; its text
// starts at byte deb of the line. msg holds the text when the file's texts are kept in memory.
typedef struct {
    uint16_t no_mess;
    uint16_t longm;
    uint16_t deb;
    int32_t pos_fic;
    tabchar msg;
} STRUCT_FILE;

// One group; its messages are in file order, which is ascending order of no_mess.
typedef struct {
    uint16_t version;
    uint16_t max_msg;
    STRUCT_FILE* table_msg;
    uint16_t msg_cour;
} STRUCT_VERSION;

// A handle: free when nom_fic is empty. fd is open only while texts stay in the file.
typedef struct {
    char adr[256];
    char nom_fic[81];
    uint16_t nb_ouv;
    FILE* fd;
    uint16_t flag_memo;
    uint16_t len_maxi;
    uint16_t nb_car_fin;
    STRUCT_VERSION* table_version;
    uint16_t max_version;
    int32_t pos_cour;
    int32_t pos_fin;
    uint16_t vers_cour;
    uint16_t ind_cour;
    uint16_t no_lig_err;
} STRUCT_MSG;

extern STRUCT_MSG table_fmsg[NB_FICHIERS_MSG];

int fmsg_init(void);
// 0 and *handle 0 .. 19; or a code with *handle -1, for FMSG_FORMAT and FMSG_LONGUEUR minus the
// line number at which the file was rejected. A name already open shares its handle.
int fmsg_open(const char* repertoire, const char* nom, int memoire, int* handle);
// 0 with the text (TAILLE_TEXTE_MSG bytes at most, NUL included) and its length; or a code with
// an empty text and length 0.
int fmsg_lec(int handle, int groupe, int numero, char* texte, int* longueur);
// 0 when the last open was closed and the index freed; 1 for a bad handle or opens remaining.
int fmsg_close(int handle);

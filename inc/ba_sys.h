// System commands (platform file operations, outside programs) and the directory tree that the
// file choosers and the catalogue commands walk.
#pragma once

#include <cstdint>

#include "ba_str.h"

// A node of the directory tree, from mallocC (freed by desaloue / desaloue_liste). Children keep
// the order of the listing: each new child goes after the last one.
typedef struct dir_list {
    tabchar directory;       // the entry's name
    uint32_t date;           // (year - 1900) * 10000 + month * 100 + day
    uint16_t heure;          // hour * 100 + minute
    uint32_t taille;         // bytes; 0 for the root
    struct dir_list* pere;   // none for the root
    struct dir_list* fils;   // first child
    struct dir_list* frere;  // next sibling
} dir_list;

// The base path of a tree holds at most this many characters.
#define DIR_LONG_BASE 256
// Buffers of the paths that the tree hands out; a path that does not fit is refused, not cut.
#define DIR_TAILLE_CHEMIN 1024
// Buffers of the names that the tree hands out.
#define DIR_TAILLE_NOM 256

// Outside programs. `arguments` ends with a null pointer; each one reaches the program unchanged.
// The status: 0 ran and succeeded, the program's exit status (128 + signal when killed), -1 when
// it could not be started.
int appel_system(const char* programme, const char* const* arguments);
// Codes: 1 long listing, paged; 2 copy; 3 make directory 1; 4 remove directory 1; 5 and 10 move;
// 6 listing on a DOS disc, paged; 7 DOS copy; 8 DOS make directory; 9 DOS remove directory;
// 11 remove path 1 ("*" as name 1: every entry of directory 1). Copy, move, remove and the
// directories are done in process (status 0, or 1 like the programs); any other code runs
// nothing and gives -1.
int fct_system(int code, const char* repertoire1, const char* nom1, const char* repertoire2,
               const char* nom2);
int cmd_system(const char* repertoire, const char* programme, const char* arguments);

// Directory trees: one at a time.
int creer_arbo_dir(const char* repertoire, int recursif);
int creer_liste_fic(const char* repertoire, const char* extension);
int creer_niveau_dir(const char* repertoire, dir_list* pere, int recursif);
int creer_1niv_fic(const char* repertoire, const char* extension, dir_list* pere);
int new_dir(const char* nom, uint32_t date, uint16_t heure, uint32_t taille, dir_list* pere,
            dir_list** noeud);
// `chemin` holds DIR_TAILLE_CHEMIN bytes.
int dir_comp(const dir_list* noeud, char* chemin);
int date_fichier(const char* chemin, uint32_t* date, uint16_t* heure);
int get_pere(void);
int get_1er_fils(void);
int get_1er_frere(void);
int get_frere(void);
// `nom` holds DIR_TAILLE_NOM bytes.
int get_nom_dir(char* nom);
int get_date_fic(uint32_t* date, uint16_t* heure);
int get_taille_fic(uint32_t* taille);
int get_dir_comp(char* chemin);
int recherche_dir(const char* chemin);
int cherch_dir(const char* chemin);
int desaloue(dir_list* noeud);
int desaloue_liste(void);
// The tree's root and current node (none when no tree exists).
dir_list* get_dir_origine(void);
dir_list* get_dir_courant(void);

int verifie_dir_non_vide(const char* repertoire, int* non_vide);
// `premier` holds DIR_TAILLE_NOM bytes.
int exist_fichier(const char* repertoire, int* nombre, char* premier);
int get_systaille_fic(const char* repertoire, const char* nom, double* taille);
int get_sysdate_fic(const char* repertoire, const char* nom, uint32_t* date, uint16_t* heure);
int detruit_repertoires(const char* repertoire);
int detruit_un_repertoire(const char* repertoire);
int detruit_tous_fichiers(const char* repertoire);

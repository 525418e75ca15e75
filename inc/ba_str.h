// Text helpers of the base library: trimming, searching, numbers in text, value lists, options,
// counted strings, wildcard patterns and lists of strings.
#pragma once

#include <cstdint>

// Work buffers of the trimming, tab and centring helpers hold 256 bytes: at most 255 characters
// come out of them (a longer text is cut there, never written past).
#define BA_STR_TAMPON 256

// Plain helpers return 1 done, 0 refused; the tabchar routines 0 done, 1 failure.
int str_ecrit(const char* texte);
int str_print(const char* texte);
int str_set(char* texte, int n);
int str_upr(char* texte);
int str_lwr(char* texte);
int str_blanc(char* texte, int n);
int str_rempl_blanc(char* texte, char c);
int str_sub(char* dst, const char* src, int debut, int n);
int str_aff(char* dst, const char* src);
int str_centre(char* texte, int largeur);
int str_tab(char* dst, const char* src);

// Each returns the length of its result.
int str_trim(char* dst, const char* src);
int str_trim_tab(char* dst, const char* src);
int trim_upc(char* texte);
int str_trim_r(char* texte, int len);

int str_pos(const char* motif, const char* texte, int debut);
int positn_l(const char* texte, char c);
int positn_r(const char* texte, char c);
int str_in(const char* mot, const char* texte);
int str_extrac(char* dst, const char* src, int a, int debut, int nb);

int str_ftoa(char* dst, double x, int largeur, int decimales);
int str_ftoa_trim(char* dst, double x, int largeur, int decimales);
int elimine_zero_fin(char* texte);
char* formataff(double x, char* dst);
int reel_to_entier(double x);

int isnum(char* texte);
int isint(const char* texte);
// str_atof cuts the trailing blanks of its text in place.
int str_atof(char* texte, double* valeur);
int int_in(int n, const char* liste);
int double_in(double x, const char* liste);
// `valeur` holds TAILLE_VALEUR_ARGV bytes: a longer option value is cut.
#define TAILLE_VALEUR_ARGV 80
int extract_argv(int argc, char** argv, const char* option, char* valeur);

// Counted string: len == -1 exactly when no block is held; otherwise str[len] == 0 and the
// block, from mallocC, has len + 1 bytes (the size handed back to freeC).
typedef struct {
    char* str;
    int16_t len;
} tabchar;

#define TABCHAR_MAX 32766

int string_init(tabchar* s);
int string_alloc(tabchar* s, const char* texte, int n);
int string_desalloc(tabchar* s);
int string_realloc(tabchar* s, const char* texte, int n);
int string_cat(tabchar* s, const char* texte, int n);
int string_set(tabchar* s, char c, int n);

// Compiled pattern: a list of tokens from mallocC; a closure token stands before the token it
// repeats. A set holds one bit per byte value (bit c for code c, 0 .. 255), so accented bytes
// never alias ASCII letters.
#define BA_STR_JEU 32
typedef struct token {
    char tok;             // 'L' '.' '^' '$' '[' '!' '*'
    char lchar;           // literal of an 'L' token
    unsigned char* bitmap;  // '[' and '!': BA_STR_JEU bytes from mallocC
    struct token* next;
} token;

token* makepat(const char* motif, char delim);
void unmakepat(token* liste);
char* matchs(char* ligne, token* liste, int fin);
char* amatch(char* position, token* liste, char* debut);
int omatch(char** curseur, token* t, char* debut);
char* match(const char* motif, char* ligne);
// motif receives at most 255 characters (a 256-byte buffer is enough): a wildcard whose pattern
// would be longer is cut at a whole character before the closing '$'.
int convert_pattern4grep(const char* joker, char* motif);
int select_file_jocker(char* nom, const char* motif);

// mot receives at most 255 characters of the word.
int mot_suivant(char* mot, char** curseur);

// Every string of a list is a block of `taille` bytes.
typedef struct {
    int taille;
    int nc;
    char** lc;
} LISTE_CHAINE;

int init_liste_chaine(int taille, LISTE_CHAINE* liste);
int alloue_liste_chaine(int taille, int nb, LISTE_CHAINE* liste);
int desalloue_liste_chaine(LISTE_CHAINE* liste);
int ajoute_liste_chaine(char* texte, LISTE_CHAINE* liste);

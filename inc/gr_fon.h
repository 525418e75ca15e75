// Stroke fonts and text: the font record, the font files and the chain of loaded fonts, the
// label settings, text drawing and measuring, and characters as line segments.
#pragma once

#include <cstdint>

// Signatures of the two code formats.
#define SIGNATURE_NEWFONT 2345
#define SIGNATURE_ANCIENNE 1234
// Ends a character in the new format.
#define FIN_CAR_FONT 0xFFFF
#define NB_CODES_FONT 51255
#define NB_CODES_DEFAUT 2001

// New format: character c starts at tab_car[pointeur_tab[c]] and ends at FIN_CAR_FONT; a code
// holds the pen in bits 15..12 (0 move, else draw), x in bits 11..6 and y in bits 5..0, font
// units from the bottom left of the cell, y up. Older format: byte codes, x in the low and y in
// the high 4 bits; character c (33..255) is strokes from i = pointeur_tab[c - 33]: a count n at
// tab_car[i - 1], a start point at tab_car[i], n points after it, the next count right after;
// a count of 200 ends it. A loaded record keeps every pointer inside the taille_adr_car codes
// it holds, and its cell h, l positive and e not negative.
typedef struct {
    int32_t signature;  // SIGNATURE_NEWFONT, SIGNATURE_ANCIENNE, 0 while loading
    int32_t h, l, e;    // cell height, width and spacing in font units
    int32_t pointeur_tab[255];
    uint16_t tab_car[NB_CODES_FONT];
    int32_t taille_adr_car;  // codes used in tab_car
} ENR_JEU;

// One loaded font of the chain; the node owns its table (both from grx_malloc).
typedef struct SFONT {
    char nom_font[80];
    ENR_JEU* eng_font;
    struct SFONT* suiv;
} SFONT;

extern ENR_JEU engmenu;   // always the built-in font
extern ENR_JEU* englabel;  // engmenu or a table of the chain
extern char fontlabel[80];
extern short typeflabel;   // 0 stroke font, 1 TrueType text of the window layer

int init_tab_font(void);
int desalloue_tab_font(void);
// Makes the named font current, reading its file once per name; a file that cannot be read
// registers the name with the menu font. 0.
int charge_font(const char* repertoire, const char* nom);
int lirefont_defaut(ENR_JEU* jeu);
// 0 when read, 1 when the file cannot be opened, is cut short or fails its checks.
int lirefont(const char* repertoire, const char* nom, ENR_JEU* jeu);

// Label settings, in pixels of the current window.
extern double hauteurlabel, largeurlabel, espacelabel;
extern double cosinuslabel, sinuslabel, slantlabel;
extern int mirorlabel, filllabel;  // mirror: 1 normal, -1 mirrored
extern double extentslabel[256];

void taillepix(int hauteur, int avance);
void tailletot(double hauteur, double avance);
void taillestr(double hauteur, double largeur);
void taillemax(int, double hauteur, double total, double a, double b, char* font, char* texte);
void inclinaison(double angle);
void inclinitalic(double angle);
void text_mirror(int m);
void text_fill(int f);

// Escapes: \s base line, \e raised, \i lowered, \\ one backslash; a backslash before any other
// character drops both.
void texte(double x, double y, const char* texte);
void texte_mire(double x, double y, const char* texte);
void texte_caractere_bouton(double x, double y, double l, double h, char c);
// Character c at the user origin as *n segments of six doubles (x1, y1, 0, x2, y2, 0), in user
// coordinates; the caller frees with freeC and *n * 48 bytes. Null for a space, a control
// character, 255, a character without strokes (*n 0) or a failed allocation.
double* get_car_tab(char c, int* n);
int longueurtexte(const char* texte, double a, double b, const char* repertoire, const char* font,
                  double* longueur);
int test_caracteres_speciaux(const char* texte, int* e, int* i);
// The visible characters into sortie (as long as texte); their number.
int supp_caracteres_speciaux(const char* texte, char* sortie);
int calc_larg_image(int* l);
int calc_lh_font(double* r);

// Stroke fonts: the built-in font, the two font-file formats and the chain of loaded fonts.
#include "gr_fon.h"
#include "gx_int.h"

#include "ba_str.h"
#include "bd_loc.h"
#include "zvx11.h"

#include <array>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

// Turns stroke fonts into ENR_JEU tables and keeps the loaded ones in a linked chain, one of which
// can be current. The built-in font is compiled from text at build time; a font file goes through
// lirefont, which picks a reader from the first line and then checks the table. charge_font looks
// a name up in the chain, reads the file on a miss, and publishes the result through englabel,
// fontlabel and typeflabel, which the text drawing reads. The nodes can outlive their allocator,
// so the chain's generation is checked before it is searched or freed.
FILE* fopen_zor(const char* repertoire, const char* nom, int mode);
int getline(char* ligne, int max, FILE* f);

ENR_JEU engmenu;
// Points at engmenu or at the table of a chain node, not at null; the drawing code dereferences it
// without a test.
ENR_JEU* englabel = &engmenu;
// Name of the current font, empty when none has been chosen; charge_font compares against it to
// skip the search.
char fontlabel[80];
// Set to 0 here for stroke fonts; with 1 the text functions take their TrueType path.
short typeflabel;

namespace {

// Head of the chain, in loading order: new nodes are appended at the end.
SFONT* tab_font_mem;
// The allocator generation the chain was taken under: a chain of an allocator since released
// or created anew is gone and is forgotten, never walked.
uint32_t generation_font;

// The built-in font, cell 36 x 20 with spacing 2, baseline y = 7, capitals and digits from 7 to
// 35, x height 25, descenders to 0. A glyph is strokes separated by "/", each stroke the points
// "x,y" it passes through: a move to the first, lines to the others.
constexpr std::string_view glyphes_defaut[94] = {
    "0,8 0,10 / 0,14 0,35",                                                        // !
    "2,35 2,27 / 8,35 8,27",                                                       // "
    "4,9 6,33 / 10,9 12,33 / 1,16 15,16 / 2,26 16,26",                             // #
    "16,29 12,32 4,32 0,29 0,25 4,22 12,20 16,17 16,12 12,9 4,9 0,12 / 8,35 8,7",  // $
    "0,7 16,35 / 2,35 0,33 2,31 4,33 2,35 / 14,11 12,9 14,7 16,9 14,11",          // %
    "16,7 2,27 2,31 5,35 9,35 11,31 11,28 0,17 0,11 4,7 9,7 16,15",               // &
    "4,35 4,28",                                                                   // '
    "9,36 5,32 3,26 3,14 5,8 9,4",                                                 // (
    "3,36 7,32 9,26 9,14 7,8 3,4",                                                 // )
    "8,31 8,15 / 2,28 14,18 / 2,18 14,28",                                         // *
    "8,11 8,27 / 0,19 16,19",                                                      // +
    "2,9 2,7 0,3",                                                                 // ,
    "2,19 14,19",                                                                  // -
    "1,7 1,9",                                                                     // .
    "0,7 16,35",                                                                   // /
    "5,35 11,35 15,31 16,26 16,16 15,11 11,7 5,7 1,11 0,16 0,26 1,31 5,35",        // 0
    "8,7 8,35 0,27",                                                               // 1
    "0,31 4,35 12,35 16,31 16,26 0,7 16,7",                                        // 2
    "0,31 4,35 12,35 16,31 16,26 12,22 6,22 / 12,22 16,18 16,11 12,7 4,7 0,11",    // 3
    "12,7 12,35 0,15 16,15",                                                       // 4
    "16,35 1,35 0,23 5,25 12,25 16,21 16,11 12,7 4,7 0,11",                        // 5
    "14,35 6,35 2,31 0,25 0,11 4,7 12,7 16,11 16,17 12,21 4,21 0,17",              // 6
    "0,35 16,35 5,7",                                                              // 7
    "4,22 1,25 1,31 4,35 12,35 15,31 15,25 12,22 4,22 0,18 0,11 4,7 12,7 16,11 16,18 12,22",  // 8
    "16,25 12,21 4,21 0,25 0,31 4,35 12,35 16,31 16,17 14,11 10,7 2,7",            // 9
    "1,7 1,9 / 1,20 1,22",                                                         // :
    "1,20 1,22 / 2,9 2,7 0,3",                                                     // ;
    "16,31 0,19 16,7",                                                             // <
    "0,15 16,15 / 0,23 16,23",                                                     // =
    "0,31 16,19 0,7",                                                              // >
    "0,31 4,35 12,35 16,31 16,26 8,20 8,15 / 8,7 8,9",                             // ?
    "12,15 12,25 8,27 5,24 5,18 8,15 12,15 16,18 16,29 12,33 4,33 0,29 0,13 4,9 14,9",  // @
    "0,7 8,35 16,7 / 3,17 13,17",                                                  // A
    "0,7 0,35 11,35 15,31 15,25 11,22 0,22 / 11,22 16,18 16,11 12,7 0,7",          // B
    "16,31 12,35 4,35 0,31 0,11 4,7 12,7 16,11",                                   // C
    "0,7 0,35 10,35 16,29 16,13 10,7 0,7",                                         // D
    "16,7 0,7 0,35 16,35 / 0,22 11,22",                                            // E
    "0,7 0,35 16,35 / 0,22 11,22",                                                 // F
    "16,31 12,35 4,35 0,31 0,11 4,7 12,7 16,11 16,19 9,19",                        // G
    "0,7 0,35 / 16,7 16,35 / 0,22 16,22",                                          // H
    "3,7 13,7 / 8,7 8,35 / 3,35 13,35",                                            // I
    "16,35 16,11 12,7 4,7 0,11 0,14",                                              // J
    "0,7 0,35 / 16,35 0,17 / 5,22 16,7",                                           // K
    "0,35 0,7 16,7",                                                               // L
    "0,7 0,35 8,19 16,35 16,7",                                                    // M
    "0,7 0,35 16,7 16,35",                                                         // N
    "4,35 12,35 16,31 16,11 12,7 4,7 0,11 0,31 4,35",                              // O
    "0,7 0,35 12,35 16,31 16,25 12,21 0,21",                                       // P
    "4,35 12,35 16,31 16,11 12,7 4,7 0,11 0,31 4,35 / 10,13 16,7",                 // Q
    "0,7 0,35 12,35 16,31 16,25 12,21 0,21 / 8,21 16,7",                           // R
    "16,31 12,35 4,35 0,31 0,26 4,22 12,20 16,16 16,11 12,7 4,7 0,11",             // S
    "0,35 16,35 / 8,35 8,7",                                                       // T
    "0,35 0,11 4,7 12,7 16,11 16,35",                                              // U
    "0,35 8,7 16,35",                                                              // V
    "0,35 4,7 8,23 12,7 16,35",                                                    // W
    "0,7 16,35 / 0,35 16,7",                                                       // X
    "0,35 8,21 16,35 / 8,21 8,7",                                                  // Y
    "0,35 16,35 0,7 16,7",                                                         // Z
    "9,36 3,36 3,4 9,4",                                                           // [
    "0,35 16,7",                                                                   // backslash
    "3,36 9,36 9,4 3,4",                                                           // ]
    "2,27 8,35 14,27",                                                             // ^
    "0,4 16,4",                                                                    // _
    "3,35 7,29",                                                                   // `
    "1,23 4,25 12,25 15,22 15,7 / 15,17 4,17 0,14 0,10 3,7 10,7 15,11",            // a
    "0,35 0,7 / 0,20 4,25 12,25 16,21 16,11 12,7 4,7 0,12",                        // b
    "16,22 13,25 4,25 0,21 0,11 4,7 13,7 16,10",                                   // c
    "16,35 16,7 / 16,20 12,25 4,25 0,21 0,11 4,7 12,7 16,12",                      // d
    "0,16 16,16 16,21 12,25 4,25 0,21 0,11 4,7 13,7 16,10",                        // e
    "14,35 10,35 7,32 7,7 / 2,25 13,25",                                           // f
    "16,25 16,4 12,0 4,0 1,3 / 16,20 12,25 4,25 0,21 0,12 4,8 12,8 16,13",         // g
    "0,35 0,7 / 0,20 4,25 12,25 16,21 16,7",                                       // h
    "8,7 8,25 / 8,30 8,32",                                                        // i
    "10,25 10,4 6,0 2,0 / 10,30 10,32",                                            // j
    "0,7 0,35 / 14,25 0,14 / 5,18 15,7",                                           // k
    "4,35 8,35 8,7 / 4,7 12,7",                                                    // l
    "0,7 0,25 / 0,21 3,25 6,25 8,22 8,7 / 8,22 10,25 13,25 16,22 16,7",            // m
    "0,7 0,25 / 0,20 4,25 12,25 16,21 16,7",                                       // n
    "4,25 12,25 16,21 16,11 12,7 4,7 0,11 0,21 4,25",                              // o
    "0,25 0,0 / 0,20 4,25 12,25 16,21 16,11 12,7 4,7 0,12",                        // p
    "16,25 16,0 / 16,20 12,25 4,25 0,21 0,11 4,7 12,7 16,12",                      // q
    "0,7 0,25 / 0,19 5,24 9,25 14,25",                                             // r
    "16,22 13,25 3,25 0,22 0,19 3,17 13,15 16,13 16,10 13,7 3,7 0,10",             // s
    "7,33 7,11 10,7 14,7 / 2,25 13,25",                                            // t
    "0,25 0,11 4,7 12,7 16,12 / 16,25 16,7",                                       // u
    "0,25 8,7 16,25",                                                              // v
    "0,25 4,7 8,19 12,7 16,25",                                                    // w
    "0,7 16,25 / 0,25 16,7",                                                       // x
    "0,25 8,7 / 16,25 6,2 3,0 1,0",                                                // y
    "0,25 16,25 0,7 16,7",                                                         // z
    "10,36 7,35 6,32 6,23 3,20 6,17 6,8 7,5 10,4",                                 // {
    "8,36 8,2",                                                                    // |
    "2,36 5,35 6,32 6,23 9,20 6,17 6,8 5,5 2,4",                                   // }
    "0,19 3,22 6,22 10,18 13,18 16,21",                                            // ~
};

// pointeurs is indexed by the character code itself and gives the index in codes of the glyph's
// first point. The zero initialisation matters: untouched entries lead to the end code at index 0.
struct PoliceDefaut {
    std::array<int32_t, 255> pointeurs{};
    std::array<uint16_t, NB_CODES_DEFAUT> codes{};
};

// Index 0 is the lone end code that every character without a glyph points at; the unused
// codes after the last glyph are end codes too.
constexpr PoliceDefaut compile_police(void)
{
    PoliceDefaut p;
    for (auto& c : p.codes)
        c = FIN_CAR_FONT;
    // Glyphs start at 1 so that index 0 keeps its end code.
    int k = 1;
    for (int g = 0; g < 94; g++) {
        // The strings run from '!' (33) to '~' (126), so string 0 belongs to character 33.
        p.pointeurs[size_t(33 + g)] = k;
        std::string_view s = glyphes_defaut[g];
        int pen = 0;
        size_t i = 0;
        while (i < s.size()) {
            char c = s[i];
            if (c == ' ') {
                i++;
            } else if (c == '/') {
                // Lifting the pen makes the next point a move, which starts a new stroke.
                pen = 0;
                i++;
            } else {
                int x = 0, y = 0;
                // No bound is tested here: a point without its comma runs off the literal, which
                // constant evaluation rejects.
                while (s[i] != ',')
                    x = 10 * x + (s[i++] - '0');
                i++;
                while (i < s.size() && s[i] >= '0' && s[i] <= '9')
                    y = 10 * y + (s[i++] - '0');
                // Evaluated for a constexpr variable, so a wrong point stops the build instead of
                // throwing at run time. The limits also keep both coordinates inside their six
                // bits.
                if (x > 20 || y > 36)
                    throw "glyph point outside the cell";
                // Bits 0 to 5 hold y, bits 6 to 11 hold x and bit 12 means pen down. For '-',
                // "2,19 14,19" gives 2 * 64 + 19 = 147 for the move and 4096 + 14 * 64 + 19 = 5011
                // for the line.
                p.codes[size_t(k++)] = uint16_t((pen ? 0x1000 : 0) | x << 6 | y);
                pen = 1;
            }
        }
        p.codes[size_t(k++)] = FIN_CAR_FONT;
        // k now counts the codes used, the one at index 0 included; a table filled exactly is
        // accepted.
        if (k > NB_CODES_DEFAUT)
            throw "the built-in font holds more codes than its table";
    }
    return p;
}

constexpr PoliceDefaut police_defaut = compile_police();
const std::array<int32_t, 255>& Pointeur_font = police_defaut.pointeurs;
const std::array<uint16_t, NB_CODES_DEFAUT>& Code_font = police_defaut.codes;

// Compared with the whole first line, so trailing characters on that line make the file count as
// the older format.
const char Signature[] = "NEWFONT";
// Lines of the font files; getline keeps at most 79 characters of a line.
constexpr int LONG_LIGNE_FONT = 80;

// A line of the file, also the last one when it has no line end.
bool lit_ligne(FILE* f, char* ligne)
{
    // An empty line with its line end still counts as a line. At the end of the file the test
    // relies on getline leaving ligne empty; text left over from the previous call would be taken
    // for another line.
    return getline(ligne, LONG_LIGNE_FONT, f) == 0 || ligne[0] != 0;
}

// Field of width `largeur` at `colonne`, empty when the line ends before it.
std::string_view champ(const char* ligne, int colonne, int largeur)
{
    std::string_view l(ligne);
    // The test comes before substr, which throws when the start lies beyond the end. A field cut
    // by the end of the line is returned with what is left of it.
    if ((int)l.size() <= colonne)
        return {};
    // The result is a view into ligne and must be used before the next line is read.
    return l.substr(size_t(colonne), size_t(largeur));
}

int32_t decimal(std::string_view s)
{
    // A view has no terminator, and strtol would read on into the next field. The copy takes at
    // most 15 characters and the zeroed buffer ends them.
    char tampon[16] = {};
    s.copy(tampon, std::min(s.size(), sizeof tampon - 1));
    // Leading blanks are skipped and reading stops at the first character that is not a digit, so
    // a blank field gives 0.
    return (int32_t)strtol(tampon, nullptr, 10);
}

// Returns -1 for anything but a hexadecimal digit, which code_hexa takes as the end of the number
// and lit_ancienne as a zero.
int valeur_hexa(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

// Hexadecimal after the leading '0' and space characters; an all-zero or blank field is 0.
uint16_t code_hexa(std::string_view s)
{
    size_t i = 0;
    while (i < s.size() && (s[i] == '0' || s[i] == ' '))
        i++;
    // "01393" loses its leading 0 and gives 0x1393 = 5011: pen down, x = 14, y = 19.
    unsigned v = 0;
    for (; i < s.size() && valeur_hexa(s[i]) >= 0; i++)
        v = v * 16 + unsigned(valeur_hexa(s[i]));
    // Keeps the low 16 bits, so five significant digits lose the first: "12345" gives 0x2345.
    return uint16_t(v);
}

// Reads one number per line, using the caller's buffer for the text. A missing line stops it, with
// the values before it already stored.
bool entete_nombres(FILE* f, char* ligne, int32_t* valeurs, int nb)
{
    for (int i = 0; i < nb; i++) {
        if (!lit_ligne(f, ligne))
            return false;
        valeurs[i] = decimal(ligne);
    }
    return true;
}

// "NEWFONT": h, l, e, one unused number, 255 pointers in fields of 6, then codes in fields of 5.
int lit_newfont(FILE* f, ENR_JEU* jeu)
{
    char ligne[LONG_LIGNE_FONT];
    int32_t t[4];
    // The signature line has already been consumed by lirefont, so the first number read here is
    // h.
    if (!entete_nombres(f, ligne, t, 4))
        return 1;
    jeu->h = t[0];
    jeu->l = t[1];
    jeu->e = t[2];
    // A pointer missing from the file repeats the last one read, or is 0 if there was none; a file
    // that ends early therefore does not fail here.
    int32_t dernier = 0;
    for (int p = 0; p < 255;) {
        // Ten pointers a line make 26 lines, the last with 5. Once lines run out the loop goes on
        // without text until the 255 entries are filled.
        bool lue = lit_ligne(f, ligne);
        for (int k = 0; k < 10 && p < 255; k++, p++) {
            std::string_view c = lue ? champ(ligne, 6 * k, 6) : std::string_view{};
            // Empty means the line ended before this column. A field made of blanks is not empty
            // and sets the pointer to 0.
            if (!c.empty())
                dernier = decimal(c);
            jeu->pointeur_tab[p] = dernier;
        }
    }
    int n = 0;
    // The count is tested first, so a full table does not consume another line.
    while (n < NB_CODES_FONT && lit_ligne(f, ligne)) {
        int k = 0;
        for (; k < 10 && n < NB_CODES_FONT; k++) {
            std::string_view c = champ(ligne, 5 * k, 5);
            if (c.empty())
                break;
            jeu->tab_car[n++] = code_hexa(c);
        }
        // A line with fewer than ten fields closes the table, even if more lines follow.
        if (k < 10)
            break;
    }
    // The number of codes really read; police_valide and the drawing loops use it as their upper
    // bound.
    jeu->taille_adr_car = n;
    // Set last: a reader that gives up earlier leaves the 0 stored by lirefont.
    jeu->signature = SIGNATURE_NEWFONT;
    return 0;
}

// Older format: h, l, e, 23 lines of pointers (fields of 5 from column 1, every 6), 50 lines of
// 30 byte codes in 60 hexadecimal digits.
int lit_ancienne(FILE* f, const char* premiere, ENR_JEU* jeu)
{
    char ligne[LONG_LIGNE_FONT];
    int32_t t[2];
    // The first line, read by lirefont to recognise the format, is already the height.
    jeu->h = decimal(premiere);
    if (!entete_nombres(f, ligne, t, 2))
        return 1;
    jeu->l = t[0];
    jeu->e = t[1];
    // 23 lines hold 230 fields but 223 are kept, three from the last line; they serve characters
    // 33 to 255.
    for (int p = 0; p < 230; p += 10) {
        // Unlike the NEWFONT reader, a missing line makes the whole read fail.
        if (!lit_ligne(f, ligne))
            return 1;
        for (int k = 0; k < 10 && p + k < 223; k++)
            jeu->pointeur_tab[p + k] = decimal(champ(ligne, 1 + 6 * k, 5));
    }
    for (int n = 0; n < 1500; n += 30) {
        if (!lit_ligne(f, ligne))
            return 1;
        // The length is taken so that digits beyond the end of a short line count as 0 instead of
        // being read from old buffer contents.
        size_t lg = strlen(ligne);
        for (int k = 0; k < 30; k++) {
            size_t c = size_t(2 * k);
            int fort = c < lg ? valeur_hexa(ligne[c]) : -1, faible = c + 1 < lg ? valeur_hexa(ligne[c + 1]) : -1;
            // Two digits make one code: "C8" gives 12 * 16 + 8 = 200, the count that ends a
            // character in this format.
            jeu->tab_car[n + k] = uint16_t((fort < 0 ? 0 : fort) * 16 + (faible < 0 ? 0 : faible));
        }
    }
    jeu->taille_adr_car = 1500;
    jeu->signature = SIGNATURE_ANCIENNE;
    return 0;
}

// A table is drawn only from inside its codes: every pointer must lie there (in the older
// format with room for the count before it) and the cell must have a size.
bool police_valide(const ENR_JEU* jeu)
{
    // h and l must be positive because the character scales divide by them; e may be 0, which the
    // size functions treat as a case of its own.
    if (jeu->h <= 0 || jeu->l <= 0 || jeu->e < 0 || jeu->taille_adr_car < 1 || jeu->taille_adr_car > NB_CODES_FONT)
        return false;
    bool ancienne = jeu->signature == SIGNATURE_ANCIENNE;
    // In the older format the count sits at the pointer minus one, so the lowest usable pointer is
    // 1.
    int nb = ancienne ? 223 : 255, bas = ancienne ? 1 : 0;
    for (int c = 0; c < nb; c++)
        if (jeu->pointeur_tab[c] < bas || jeu->pointeur_tab[c] >= jeu->taille_adr_car)
            return false;
    return true;
}

// dst must have room for 80 bytes. Longer names are cut to 79 characters and terminated.
void copie_nom(char* dst, const char* src)
{
    snprintf(dst, 80, "%s", src);
}

// A chain whose allocator was released or created anew since is gone: the current font goes
// back to the menu's and the chain starts empty.
void oublie_chaine_perimee()
{
    // generation_font means something only while the chain has a node, hence the test of the head
    // first.
    if (tab_font_mem && generation_font != generation_allocC())
        init_tab_font();
}

}  // namespace

// Drops the chain without freeing it, as suits nodes that are already gone. A live chain goes
// through desalloue_tab_font so that its memory is returned.
int init_tab_font(void)
{
    tab_font_mem = nullptr;
    fontlabel[0] = 0;
    typeflabel = 0;
    // Without this englabel would go on pointing into a table that no longer exists.
    englabel = &engmenu;
    return 0;
}

int desalloue_tab_font(void)
{
    // Has to come first: nodes of a released allocator must be neither read nor handed to
    // grx_free.
    oublie_chaine_perimee();
    for (SFONT* n = tab_font_mem; n;) {
        // The link is read before the node that holds it is freed.
        SFONT* suivant = n->suiv;
        grx_free(reinterpret_cast<char*>(n->eng_font), sizeof(ENR_JEU));
        grx_free(reinterpret_cast<char*>(n), sizeof(SFONT));
        n = suivant;
    }
    return init_tab_font();
}

// Fills the caller's table with the built-in font; neither the chain nor the current font changes.
int lirefont_defaut(ENR_JEU* jeu)
{
    // Clears the codes beyond the built-in ones along with the other fields.
    memset(jeu, 0, sizeof *jeu);
    jeu->signature = SIGNATURE_NEWFONT;
    jeu->h = 36;
    jeu->l = 20;
    jeu->e = 2;
    for (int c = 0; c < 255; c++)
        jeu->pointeur_tab[c] = Pointeur_font[size_t(c)];
    // Code_font is a reference, so sizeof gives the size of the whole array and not that of a
    // pointer.
    memcpy(jeu->tab_car, Code_font.data(), sizeof Code_font);
    jeu->taille_adr_car = NB_CODES_DEFAUT;
    return 0;
}

// Returns 0 for a table that was read and passed police_valide, otherwise 1. When the file does
// not open jeu is left untouched; after later failures its signature is 0 but other fields may be
// partly filled.
int lirefont(const char* repertoire, const char* nom, ENR_JEU* jeu)
{
    FILE* f = fopen_zor(repertoire, nom, 2);
    if (!f)
        return 1;
    jeu->signature = 0;
    char ligne[LONG_LIGNE_FONT];
    int r = 1;
    // A first line other than the signature is taken as the height of an older font and passed on,
    // since it cannot be read twice.
    if (lit_ligne(f, ligne))
        r = strcmp(ligne, Signature) == 0 ? lit_newfont(f, jeu) : lit_ancienne(f, ligne, jeu);
    fclose(f);
    // The readers store pointers as they find them; this check is what lets the drawing code index
    // the codes with them.
    if (r == 0 && !police_valide(jeu))
        r = 1;
    if (r != 0)
        jeu->signature = 0;
    return r;
}

// Returns 0 on every path, failures included: the outcome shows in englabel and fontlabel, which
// keep their values when memory runs out.
int charge_font(const char* repertoire, const char* nom)
{
    char nom_font[80];
    std::string nu(nom ? nom : "");
    str_trim(nu.data(), nu.c_str());
    // Copying stops at the first zero, so the string shortened in place needs no resize. Names are
    // cut before any comparison, so a long one matches its stored form.
    copie_nom(nom_font, nu.c_str());
    // This name is then searched and read like any other.
    if (!nom_font[0])
        copie_nom(nom_font, "POLICE PAR DEFAUT");
    // Before the comparison below: with a stale chain, fontlabel could still match while englabel
    // points into released memory.
    oublie_chaine_perimee();
    if (strcmp(nom_font, fontlabel) == 0)
        return 0;
    // fin follows the link to be filled, the head for an empty chain or the last suiv otherwise,
    // so one assignment appends in both cases.
    SFONT** fin = &tab_font_mem;
    SFONT* n = tab_font_mem;
    for (; n && strcmp(n->nom_font, nom_font) != 0; n = n->suiv)
        fin = &n->suiv;
    if (!n) {
        // The file is read into a scratch table; the node's own table is filled once both
        // allocations below have succeeded.
        ENR_JEU* lu = reinterpret_cast<ENR_JEU*>(grx_malloc(sizeof(ENR_JEU)));
        if (!lu)
            return 0;
        // An unreadable font is kept in the chain under its own name with the contents of engmenu,
        // so later requests find it there and do not try the file again.
        if (lirefont(repertoire, nom_font, lu) != 0)
            memcpy(lu, &engmenu, sizeof *lu);
        n = reinterpret_cast<SFONT*>(grx_malloc(sizeof(SFONT)));
        ENR_JEU* table = reinterpret_cast<ENR_JEU*>(grx_malloc(sizeof(ENR_JEU)));
        // The new node is not linked yet, so giving the blocks back leaves the chain and the
        // current font as they were.
        if (!n || !table) {
            grx_free(reinterpret_cast<char*>(table), sizeof(ENR_JEU));
            grx_free(reinterpret_cast<char*>(n), sizeof(SFONT));
            grx_free(reinterpret_cast<char*>(lu), sizeof(ENR_JEU));
            return 0;
        }
        memcpy(table, lu, sizeof *table);
        grx_free(reinterpret_cast<char*>(lu), sizeof(ENR_JEU));
        copie_nom(n->nom_font, nom_font);
        n->eng_font = table;
        n->suiv = nullptr;
        // Recorded with the first node; later ones share its generation because an outdated chain
        // was dropped on entry.
        if (!tab_font_mem)
            generation_font = generation_allocC();
        *fin = n;
    }
    // A copy of an unfilled engmenu has signature 0: it stays in the chain but does not become
    // current.
    int s = n->eng_font->signature;
    if (s == SIGNATURE_NEWFONT || s == SIGNATURE_ANCIENNE) {
        englabel = n->eng_font;
        copie_nom(fontlabel, nom_font);
        typeflabel = 0;
    }
    return 0;
}

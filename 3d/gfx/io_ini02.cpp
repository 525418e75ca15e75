// Palette file of the reserved and drawing colours, and colour ramps of the rendering range.
#include "io_ini.h"

#include "ba_sta.h"
#include "ba_str.h"
#include "bd_unx.h"
#include "zvx11.h"

#include <cstdlib>
#include <cstring>

namespace {

const char* const ENTETE = "#  Fichier de type palette      : Ne pas modifier cette Ligne ";
// Just this many characters of the header are compared on reading, up to the end of the word
// "palette"; the text after them may differ.
const int LONG_ENTETE = 26;

// The number after the first ":" of a count line; false without one.
bool compte(const char* ligne, int* n)
{
    // The first ":" counts, so "nombre de couleurs : 12" gives 12. Text after it that is no number
    // gives 0 through atoi and still counts as read.
    const char* p = strchr(ligne, ':');
    if (!p)
        return false;
    *n = atoi(p + 1);
    return true;
}

// "r g b;" with blanks around each field; false when a separator is missing.
bool couleur(const char* ligne, int* rgb)
{
    // For "255 000 128;" p stands on 255, b1 on the blank after it, q on 000 and b2 on the blank
    // before 128. atoi skips that blank and stops at the ";".
    const char* p = ligne;
    while (*p == ' ')
        p++;
    const char* b1 = strchr(p, ' ');
    if (!b1)
        return false;
    const char* q = b1;
    while (*q == ' ')
        q++;
    const char* b2 = strchr(q, ' ');
    if (!b2)
        return false;
    const char* fin = strchr(b2, ';');
    if (!fin)
        return false;
    // The three values are stored once all separators are found, so a refused line leaves the
    // caller's colour as it was.
    rgb[0] = atoi(p);
    rgb[1] = atoi(q);
    rgb[2] = atoi(b2);
    return true;
}

void met(int i, int r, int g, int b)
{
    int rgb[3] = {r, g, b};
    grx_modif_rgb(i, rgb);
}

// The index reads as bits: 4 for red, 2 for green, 1 for blue. Index 5 is therefore {255, 0, 255}
// and index 6 is {255, 255, 0}.
const int COULEURS[7][3] = {{0, 0, 0}, {0, 0, 255}, {0, 255, 0}, {0, 255, 255}, {255, 0, 0}, {255, 0, 255}, {255, 255, 0}};

}  // namespace

int alloue_palette(void)
{
    grx_determine_palette_trace();
    grx_determine_palette_icone();
    grx_determine_palette_reserve();
    return lit_palette();
}

// The result is 0 whether or not the file was written. After the first write that fails, the
// remaining lines are skipped, but the file is still closed.
int ecrit_palette_nom(const char* dir, const char* nom)
{
    if (text_open(dir, nom, MODE_FIC_W) != 0)
        return 0;
    char ligne[64];
    int R = grx_recup_max_couleur_reserve(), T = grx_recup_max_couleur_trace();
    bool ok = text_ecr(ENTETE) == 1;
    snprintf(ligne, sizeof ligne, "nombre de couleurs reserve : %d", R);
    ok = ok && text_ecr(ligne) == 1;
    snprintf(ligne, sizeof ligne, "nombre de couleurs : %d", T);
    ok = ok && text_ecr(ligne) == 1;
    // One index runs over both ranges: 0 to R - 1 for the reserved colours, then R to R + T - 1
    // for the drawing colours. lit_palette_nom relies on this order.
    for (int k = 0; ok && k < R + T; k++) {
        int rgb[3] = {0, 0, 0};
        grx_recup_rgb(k, rgb);
        snprintf(ligne, sizeof ligne, "%03d %03d %03d;", rgb[0], rgb[1], rgb[2]);
        ok = text_ecr(ligne) == 1;
    }
    text_close();
    return 0;
}

int ecrit_palette(void)
{
    return ecrit_palette_nom(sstate[1], "DEFAULT.COL");
}

// Returns 0 on every path. A file that is missing, has another header or has bad counts leaves all
// colours as they are.
int lit_palette_nom(const char* dir, const char* nom)
{
    if (text_open(dir, nom, MODE_FIC_R) != 0)
        return 0;
    char ligne[TAILLE_LIGNE_TEXTE], net[TAILLE_LIGNE_TEXTE];
    int R = 0, T = 0;
    bool ok = text_lec(ligne) == 1;
    if (ok) {
        // The cut comes before the trim so that both sides hold the same 26 characters at most;
        // the expected part neither begins nor ends with a blank.
        ligne[LONG_ENTETE] = 0;
        str_trim(net, ligne);
        char attendu[LONG_ENTETE + 1];
        snprintf(attendu, sizeof attendu, "%.*s", LONG_ENTETE, ENTETE);
        ok = strcmp(net, attendu) == 0;
    }
    ok = ok && text_lec(ligne) == 1 && compte(ligne, &R);
    ok = ok && text_lec(ligne) == 1 && compte(ligne, &T);
    // The counts come from the file and index the rgb array below, so they are bounded before any
    // use.
    if (!ok || R < 0 || T < 0 || R + T > MAX_COULEURS_PALETTE) {
        text_close();
        return 0;
    }
    // Colours after a malformed or missing line keep their present values.
    static int rgb[MAX_COULEURS_PALETTE * 3];
    for (int k = 0; k < R + T; k++)
        grx_recup_rgb(k, rgb + 3 * k);
    for (int k = 0; k < R + T; k++)
        if (text_lec(ligne) != 1 || !couleur(ligne, rgb + 3 * k))
            break;
    // The drawing colours follow the reserved ones in the array: with R = 16 they start at element
    // 48.
    grx_affecte_palette_reserve(rgb, R);
    grx_affecte_palette_trace(rgb + 3 * R, T);
    text_close();
    return 0;
}

int lit_palette(void)
{
    return lit_palette_nom(sstate[1], "DEFAULT.COL");
}

// Fills the rendering range with a ramp. Returns 0, or the size of the range when it is smaller
// than the number asked for, or -1 with nothing changed when fewer than 8 colours are left.
int init_palette_rendu(int genre1, int genre2, int nombre)
{
    int f = grx_premier_index_rendu(), l = grx_dernier_index_rendu(), resultat = 0;
    // With f = 100 and l = 200, nombre = 50 shortens the ramp to 100 .. 149 and gives 0, nombre =
    // 150 keeps the whole range and gives 100, and nombre = 0 means the whole range.
    if (nombre != 0 && f + nombre < l)
        l = f + nombre;
    else if (nombre != 0 && f + nombre > l)
        resultat = l - f;
    int n = l - f;
    if (n < 8)
        return -1;
    // m splits the ramp into halves of p and q colours; with n = 101 they are 50 and 51. The
    // minimum of 8 above keeps both divisors from being 0.
    int m = f + n / 2, p = m - f, q = l - m;
    if (genre1 == genre2) {
        for (int i = f; i < l; i++) {
            int v;
            switch (genre1) {
            // With n = 64 the last grey is 256 / 64 * 63 = 252; the value stays below 256 because
            // i stops before l.
            case 0: v = (int)(256.0 / n * (i - f)); met(i, v, v, v); break;
            case 7: v = (int)(175.0 / n * (i - f) + 75); met(i, v, v, v); break;
            case 8: v = (int)(256 - 256.0 / n * (i - f)); met(i, v, v, v); break;
            case 1: case 2: case 3: case 4: case 5: case 6: {
                // The first half raises the hue from 100 with the other components at 0; the
                // second keeps the hue at 255 and raises the others from 0 towards 156, so the
                // colour gets paler.
                int teinte = i < m ? (int)(156.0 / p * (i - f) + 100) : 255;
                int autre = i < m ? 0 : (int)(156.0 / q * (i - m));
                const int* c = COULEURS[genre1];
                met(i, c[0] ? teinte : autre, c[1] ? teinte : autre, c[2] ? teinte : autre);
                break;
            }
            default: return resultat;
            }
        }
        return resultat;
    }
    // Two different kinds give a straight blend. A kind outside 1 .. 6 is black as the start and
    // white as the end, so kinds 1 and 0 go from blue to white.
    int A[3], B[3];
    for (int k = 0; k < 3; k++) {
        A[k] = genre1 >= 1 && genre1 <= 6 ? COULEURS[genre1][k] : 0;
        B[k] = genre2 >= 1 && genre2 <= 6 ? COULEURS[genre2][k] : 255;
    }
    // The end colour is approached but not reached: from 0 to 255 with n = 64 the last value is
    // 251.
    for (int i = f; i < l; i++)
        met(i, (int)(A[0] + double(B[0] - A[0]) / n * (i - f)), (int)(A[1] + double(B[1] - A[1]) / n * (i - f)),
            (int)(A[2] + double(B[2] - A[2]) / n * (i - f)));
    return resultat;
}

int premier_indice_palette(void) { return grx_premier_index_rendu(); }
int dernier_indice_palette(void) { return grx_dernier_index_rendu(); }

// Accepts 0 up to the last rendering index inclusive, so colours below the rendering range pass
// too. Returns 1 and changes nothing for another index.
int put_RGB_palette(int indice, int* rgb)
{
    if (indice < 0 || indice > dernier_indice_palette())
        return 1;
    grx_modif_rgb(indice, rgb);
    return 0;
}

int get_RGB_palette(int indice, int* rgb)
{
    if (indice < 0 || indice > dernier_indice_palette())
        return 1;
    grx_recup_rgb(indice, rgb);
    return 0;
}

// Window-position file: which floating windows are open and where, written on request and read
// back at start-up.
#include "io_ini.h"
#include "gx_int.h"

#include "ba_str.h"
#include "bd_unx.h"
#include "gr_ent.h"
#include "io_fer.h"
#include "io_fmn_derou.h"
#include "io_pan.h"
#include "zvx11.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

constexpr const char* ENTETE[] = {"#", "# VERSION:4.0", "# REVISION:1", "#"};
constexpr const char* MOT_PANEL = "FEN_PANEL";
constexpr const char* MOT_DEROULANT = "FEN_DEROULANT";
constexpr const char* MOT_QUESTION = "FEN_QUESTION";

bool ecrit(FILE* f, const char* ligne) { return ftext_ecr(f, ligne) == 1; }

// Panel 3 at 10,20 with size 300 by 200 gives "|FEN_PANEL|3|0|10,20,300,200|". traite_config
// expects these separators in this order, so the two must change together.
bool ecrit_fenetre(FILE* f, const char* mot, int n, int drapeaux, int x, int y, int l, int h)
{
    char ligne[TAILLE_LIGNE_TEXTE];
    std::snprintf(ligne, sizeof ligne, "|%s|%d|%d|%d,%d,%d,%d|", mot, n, drapeaux, x, y, l, h);
    return ecrit(f, ligne);
}

// One table of {index, x, y, width, height} from its provider, written a line each; the table
// is given back whatever happened.
template <typename Ligne>
bool ecrit_table(int (*fournit)(int*, int**), Ligne ligne)
{
    int nombre = 0;
    int* table = nullptr;
    // The provider counts from nombre and grows table, so both start at zero. Its result, not
    // nombre, says how many entries to write.
    const int n = fournit(&nombre, &table);
    bool ok = true;
    for (int i = 0; i < n && ok; ++i)
        ok = ligne(table + 5 * i);
    // The size comes from nombre, not n: recup_positions_tailles_panels returns 0 when an
    // allocation fails but leaves the entries made so far in the table.
    if (table)
        grx_free(reinterpret_cast<char*>(table), unsigned(nombre) * 5 * sizeof(int));
    return ok;
}

// The text up to `fin` (or the end when fin is 0), trimmed; null when the separator is missing.
const char* champ(const char*& p, char fin, char* texte)
{
    // On success p moves past the separator, so successive calls walk along the line; on failure p
    // stays put. A field longer than the buffer is cut.
    const char* q = fin ? std::strchr(p, fin) : p + std::strlen(p);
    if (!q)
        return nullptr;
    char brut[TAILLE_LIGNE_TEXTE];
    const size_t n = std::min<size_t>(size_t(q - p), sizeof brut - 1);
    std::memcpy(brut, p, n);
    brut[n] = 0;
    str_trim(texte, brut);
    p = fin ? q + 1 : q;
    return texte;
}

// The whole field must be a number: "12a" and an empty field are refused. errno is cleared first
// because strtol sets it on overflow but does not reset it on success.
bool entier(const char* texte, int& v)
{
    char* fin = nullptr;
    errno = 0;
    const long l = std::strtol(texte, &fin, 10);
    if (fin == texte || *fin || errno || l < INT_MIN || l > INT_MAX)
        return false;
    v = int(l);
    return true;
}

} // namespace

int sauve_configuration(const char* repertoire, const char* nom)
{
    FILE* f = nullptr;
    if (ftext_open(&f, repertoire, nom, MODE_FIC_W) != 0 || !f)
        return 0;
    bool ok = true;
    for (const char* l : ENTETE)
        ok = ok && ecrit(f, l);
    ok = ok && ecrit_table(recup_positions_tailles_panels, [&](const int* e) {
        return ecrit_fenetre(f, MOT_PANEL, e[0], 0, e[1], e[2], e[3], e[4]);
    });
    ok = ok && ecrit_table(recup_positions_tailles_menu_derou, [&](const int* e) {
        // The fixed-menu bits are saved with the window because traite_config tests them when the
        // line is read back.
        return ecrit_fenetre(f, MOT_DEROULANT, e[0], grx_get_menu_fixe(), e[1], e[2], e[3], e[4]);
    });
    int x = 0, y = 0;
    recup_position_fenetre_question(&x, &y);
    // The size is written as zeros, since the reader restores just the position of this window.
    ok = ok && ecrit_fenetre(f, MOT_QUESTION, 0, 0, x, y, 0, 0);
    ok = ok && ecrit(f, "#") && ecrit(f, "#");
    // A file not written whole is reported as not written.
    return ftext_close(f) == 0 && ok ? 1 : 0;
}

int supprime_config(void)
{
    ferme_panels(0);
    depunaise_tout_deroulant(0);
    ferme_tout_deroulant(-1);
    return 0;
}

int traite_config(char* ligne)
{
    const int fixe = grx_get_menu_fixe();
    const char* p = ligne;
    if (!*p)
        return 0;
    // The leading bar is skipped without a test. "|FEN_PANEL|3|0|10,20,300,200|" then gives mot =
    // "FEN_PANEL" and v = {3, 0, 10, 20, 300, 200}.
    ++p;
    char mot[TAILLE_LIGNE_TEXTE], t[6][TAILLE_LIGNE_TEXTE];
    static const char separateurs[6] = {'|', '|', ',', ',', ',', '|'};
    int v[6];
    if (!champ(p, '|', mot))
        return 0;
    // A line that lacks a separator or holds no number where one belongs is left alone.
    for (int i = 0; i < 6; ++i)
        if (!champ(p, separateurs[i], t[i]) || !entier(t[i], v[i]))
            return 0;
    const int n = v[0], drapeaux = v[1], a = v[2], b = v[3], c = v[4], d = v[5];
    if (!std::strcmp(mot, MOT_PANEL)) {
        // The number comes from the file and indexes Tab_pan below, so a panel that is not in the
        // loaded table is ignored.
        if (n < 0 || n >= Nb_pan)
            return 0;
        affecte_position_taille_panel(n, a, b, c, d);
        Tab_pan[n].type = 1;
        affiche_panel_general_xy(0, n, a, b, c, d);
    } else if (!std::strcmp(mot, MOT_DEROULANT)) {
        if (n == DEROU_MENU || n == DEROU_OUTILS) {
            // Bit 1 stands for the menu and bit 2 for the tools. If the bit is set now, or was set
            // when the file was written, the line is ignored and the window stays as it is.
            const int bit = n == DEROU_MENU ? 1 : 2;
            if ((fixe & bit) || (drapeaux & bit))
                return 0;
            // The window is closed first so that ouvre_fenetre_derou can open it again at the
            // recorded place.
            n == DEROU_MENU ? ferme_derou_menu() : ferme_derou_outil();
        }
        ouvre_fenetre_derou(n, a, b, c, d);
    } else if (!std::strcmp(mot, MOT_QUESTION)) {
        affecte_position_fenetre_question(a, b);
    }
    return 0;
}

int traite_configuration(const char* repertoire, const char* nom)
{
    FILE* f = nullptr;
    if (ftext_open(&f, repertoire, nom, MODE_FIC_R) != 0 || !f)
        return 0;
    // The present windows are closed once the file is known to open, so a missing file leaves the
    // screen alone and a found one replaces the layout instead of adding to it.
    supprime_config();
    char ligne[TAILLE_LIGNE_TEXTE], net[TAILLE_LIGNE_TEXTE];
    for (int suite = 1; suite == 1;) {
        suite = ftext_lec(f, ligne);
        // A read that does not return 1 may still have put text in ligne. That last line is
        // handled, and the loop then ends on suite.
        if (suite != 1 && !ligne[0])
            break;
        str_trim(net, ligne);
        if (net[0] && net[0] != '#')
            traite_config(net);
    }
    ftext_close(f);
    // The result tells that the file was opened, not that its lines were accepted.
    return 1;
}

int change_configuration(const char* repertoire, const char* nom) { return traite_configuration(repertoire, nom); }

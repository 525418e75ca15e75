// The plotter catalogue: read from "DEFAULT.PLT" (or the installation's "INI_DEVI.DAT") into
// `traceur`, written back, the default plotter copied into the driver's `plot`, the plot panel's
// plotter and port choices; and the equivalence files of the screen-to-plotter table.
#include "ba_plt.h"


#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "ba_att.h"
#include "ba_mem.h"
#include "ba_sta.h"
#include "ba_svc.h"
#include "bd_bin.h"
#include "bd_loc.h"
#include "bd_unx.h"
#include "gr_plt.h"
#include "io_dev.h"
#include "io_fer.h"
#include "io_fic.h"
#include "io_pan.h"

// Keeps the list of plotters in the global `traceur` and moves it between a text file, memory and
// the driver's `plot`. LoadPlotterConfiguration fills it line by line through lit_catalogue and
// lit_ligne_traceur, and SavePlotterConfiguration writes the same keys back. LoadDefaultPlotter
// loads it, copies the chosen plotter into `plot` by value, then unloads it. The names in
// `nplotter` and the definitions in `plt` are parallel arrays sharing the count `nbplotter`, so
// both must grow and shrink together. The last functions read and write the screen-to-plotter
// table with the same line splitter and the same write-aside step.
LTRACEUR_CONFIG traceur = {};

namespace {

// The order must match chaine_commune: the index found here for a key selects the string that is
// filled or written.
const char* const CLES_COMMUNES[4] = {"XHP", "DHP", "XH2", "DH2"};
const char ENTETE_EQU[] = "#  Fichier de type equivalence : Ne pas modifier cette Ligne";

// Returns the address of the field, not the string, so that callers can free and replace it in
// place. The index must be 0 to 3.
char** chaine_commune(int i)
{
    char** t[4] = {&traceur.hpglXonXoffChn, &traceur.hpglDtrChn, &traceur.hpgl2XonXoffChn,
                   &traceur.hpgl2DtrChn};
    return t[i];
}

// A 256-character string from the tracked allocator holding `texte`; null when memory is short.
char* nouvelle_chaine(const char* texte)
{
    // The full TRC_LONG_CHAINE is allocated whatever the length of the text, because the matching
    // freeC calls pass that same constant as the size.
    char* c = static_cast<char*>(mallocC(TRC_LONG_CHAINE));
    if (c) snprintf(c, TRC_LONG_CHAINE, "%s", texte);
    return c;
}

// Takes the pointer by reference and nulls it, so a second call on the same field does nothing.
void libere_chaine(char*& c)
{
    if (c) freeC(c, TRC_LONG_CHAINE);
    c = nullptr;
}

// Typed front for agrandit_tableau: `n` is the count before growth. On failure the caller's
// pointer is left as it was, still holding `n` entries.
template <typename T>
bool ajoute_entree(T*& tableau, int n)
{
    void* t = tableau;
    if (!agrandit_tableau(&t, n, sizeof(T))) return false;
    tableau = static_cast<T*>(t);
    return true;
}

// Here `n` is the count before shrinking, so undoing a successful ajoute_entree(t, k) takes
// retire_entree(t, k + 1).
template <typename T>
void retire_entree(T*& tableau, int n)
{
    void* t = tableau;
    retrecit_tableau(&t, n, sizeof(T));
    tableau = static_cast<T*>(t);
}

}  // namespace

// Grows an array from `n` to `n + 1` entries and zeroes the new one. The caller updates its own
// count afterwards; until then the extra entry is invisible to loops over the array. False means
// that `*tableau` was not touched.
bool agrandit_tableau(void** tableau, int n, unsigned taille)
{
    // The old size is passed as well as the new one, so `n` has to be the exact number of entries
    // allocated. A first entry comes through here too, with a null pointer and an old size of 0.
    void* t = reallocC(*tableau, taille * unsigned(n), taille * unsigned(n + 1));
    if (!t) return false;
    *tableau = t;
    // With `n` = 3 and 40-byte entries, the 40 bytes from offset 120 are cleared. Callers count on
    // null pointers and zero counts in a fresh entry.
    memset(static_cast<char*>(t) + size_t(taille) * size_t(n), 0, taille);
    return true;
}

// Drops the last entry; `n` is the count before the call. Whatever the entry points to has to be
// released or copied out by the caller first.
void retrecit_tableau(void** tableau, int n, unsigned taille)
{
    // An empty array is left alone, since `n - 1` would turn into a huge unsigned size.
    if (n <= 0) return;
    *tableau = reallocC(*tableau, taille * unsigned(n), taille * unsigned(n - 1));
}

// Frees what one plotter owns, then resets the structure. `language` and `langrast` are not freed:
// they point into the shared tables chnLang and chnLangRast.
void libere_traceur(TRACEUR_CONFIG* p)
{
    // The sizes given to freeC come from `nbformat`, so the count must still be intact here; the
    // reset comes last.
    if (p->nformat) freeC(p->nformat, unsigned(sizeof *p->nformat * p->nbformat));
    if (p->dformat) freeC(p->dformat, unsigned(sizeof *p->dformat * p->nbformat));
    if (p->chndeb) freeC(p->chndeb, TRC_LONG_CHAINE);
    if (p->chnfin) freeC(p->chnfin, TRC_LONG_CHAINE);
    *p = TRACEUR_CONFIG{};
}

namespace {

// Empties the whole catalogue, including the four shared protocol strings. It does not look at
// `modified`: unsaved changes are the caller's concern.
void libere_catalogue()
{
    // Both arrays are sized from `nbplotter`, and the loop needs it as well, so the count goes to
    // zero after the frees.
    if (traceur.nplotter) freeC(traceur.nplotter, unsigned(sizeof *traceur.nplotter * traceur.nbplotter));
    for (int i = 0; i < traceur.nbplotter; ++i) libere_traceur(&traceur.plt[i]);
    if (traceur.plt) freeC(traceur.plt, unsigned(sizeof *traceur.plt * traceur.nbplotter));
    traceur.nplotter = nullptr;
    traceur.plt = nullptr;
    traceur.nbplotter = 0;
    for (int i = 0; i < 4; ++i) libere_chaine(*chaine_commune(i));
}

// Exact, case-sensitive search that skips null table entries; -1 when the name is absent.
int indice_de(const char* nom, const char* const* noms, int n)
{
    for (int i = 0; i < n; ++i)
        if (noms[i] && strcmp(nom, noms[i]) == 0) return i;
    return -1;
}

// A line without its comment; false when nothing is left.
bool sans_commentaire(char* ligne)
{
    // Cuts the line at the first '#', wherever it stands, so no field can contain that character.
    // "COU|8 # pens" becomes "COU|8 ".
    ligne[strcspn(ligne, "#")] = 0;
    for (const char* p = ligne; *p; ++p)
        if (*p != ' ' && *p != '\t') return true;
    return false;
}

// One plotter line: 0, -2 format error, -3 memory exhausted.
int lit_ligne_traceur(char (*f)[TRC_LONG_NOM], int n)
{
    // A NOM line opens a plotter, and the other known keys complete the last one opened, so order
    // in the file matters. Entries added before an error stay in `traceur`;
    // LoadPlotterConfiguration clears them.
    const char* cle = f[0];
    if (strcmp(cle, "NOM") == 0) {
        if (n != 4) return -2;
        // The language is checked before anything is allocated, so a refused line leaves the
        // arrays unchanged.
        int langue = indice_de(f[2], chnLang, 4);
        if (langue < 0) return -2;
        const int k = traceur.nbplotter;
        if (!ajoute_entree(traceur.nplotter, k)) return -3;
        if (!ajoute_entree(traceur.plt, k)) {
            // The name array holds k + 1 entries now: shrink it back so that the counts agree.
            retire_entree(traceur.nplotter, k + 1);
            return -3;
        }
        // The count moves once both arrays have their new entry, which keeps names and definitions
        // in step if memory runs out.
        traceur.nbplotter = k + 1;
        snprintf(traceur.nplotter[k], TRC_LONG_NOM, "%s", f[1]);
        TRACEUR_CONFIG& p = traceur.plt[k];
        p = TRACEUR_CONFIG{};
        // Stores the table's own pointer instead of the text from the line, whose buffer is gone
        // once the line is dealt with.
        p.language = chnLang[langue];
        p.pas = atoi(f[3]);
        return 0;
    }
    const bool connue = !strcmp(cle, "FOR") || !strcmp(cle, "COU") || !strcmp(cle, "TYP") ||
                        !strcmp(cle, "SCH") || !strcmp(cle, "ECH") || !strcmp(cle, "RAS");
    // A line with an unknown key is skipped without error, while a known key ahead of the first
    // NOM is a format error.
    if (!connue) return 0;
    if (traceur.nbplotter == 0) return -2;
    TRACEUR_CONFIG& p = traceur.plt[traceur.nbplotter - 1];
    if (strcmp(cle, "FOR") == 0) {
        if (n != 3) return -2;
        char zone[TRC_LONG_NOM];
        snprintf(zone, sizeof zone, "%s", f[2]);
        char v[TRC_MAX_CHAMPS][TRC_LONG_NOM];
        // The third field is split again on commas. "FOR|A4|0,0,297,210" gives the name "A4" and
        // the values 0, 0, 297 and 210; any other number of values is a format error.
        if (analyse_chn(zone, v, ",") != 4) return -2;
        if (!ajoute_entree(p.nformat, p.nbformat)) return -3;
        // Format names and areas are parallel arrays under `nbformat`. If the second cannot grow,
        // the first is cut back, so that the size later passed to freeC stays right.
        if (!ajoute_entree(p.dformat, p.nbformat)) {
            retire_entree(p.nformat, p.nbformat + 1);
            return -3;
        }
        snprintf(p.nformat[p.nbformat], TRC_LONG_NOM, "%s", f[1]);
        for (int i = 0; i < 4; ++i) p.dformat[p.nbformat][i] = atoi(v[i]);
        ++p.nbformat;
    } else if (strcmp(cle, "COU") == 0) {
        if (n != 2) return -2;
        p.nbpen = atoi(f[1]);
    } else if (strcmp(cle, "TYP") == 0) {
        if (n != 7) return -2;
        p.typ = 0;
        // Field i supplies bit i of the mask: "TYP|1|0|0|0|1|0" gives 1 + 16 = 17.
        for (int i = 0; i < 6; ++i) p.typ += atoi(f[1 + i]) << i;
    } else if (strcmp(cle, "SCH") == 0 || strcmp(cle, "ECH") == 0) {
        // analyse_chn drops empty fields, so "SCH|" arrives with n = 1 and is passed over instead
        // of failing the file.
        if (n != 2) return 0;
        char*& c = cle[0] == 'S' ? p.chndeb : p.chnfin;
        // A repeated key replaces the earlier string, which has to be freed first.
        libere_chaine(c);
        if (!(c = nouvelle_chaine(f[1]))) return -3;
    } else if (n == 3) {
        // What remains is RAS. A raster language missing from the table is ignored, and the
        // plotter keeps no raster setting from that line.
        int r = indice_de(f[1], chnLangRast, 2);
        if (r >= 0) {
            p.langrast = chnLangRast[r];
            p.rastres = atoi(f[2]);
        }
    }
    return 0;
}

// The lines of the catalogue after "SPLOTTER": 0 at "EPLOTTER", -2 or -3.
int lit_catalogue(FILE* f)
{
    // 0 before the shared block, 1 inside it, 2 after it. The block is recognised once; a second
    // "SCOMMUN" falls through as an unknown key.
    int etat_commun = 0;
    for (;;) {
        char ligne[TAILLE_LIGNE_TEXTE];
        int lg = 0;
        // A zero result with zero length is taken as the end of the file. Reaching it before
        // "EPLOTTER" means a truncated catalogue, hence the format error.
        if (ftext_lec_len(f, ligne, &lg) == 0 && lg == 0) return -2;
        if (strcmp(ligne, "EPLOTTER") == 0) return 0;
        if (etat_commun == 0 && strcmp(ligne, "SCOMMUN") == 0) {
            etat_commun = 1;
            continue;
        }
        if (etat_commun == 1 && strcmp(ligne, "ECOMMUN") == 0) {
            etat_commun = 2;
            continue;
        }
        // Comments are removed after the marker tests, so a marker line has to match exactly, with
        // nothing behind it.
        if (!sans_commentaire(ligne)) continue;
        char champs[TRC_MAX_CHAMPS][TRC_LONG_NOM];
        const int n = analyse_chn(ligne, champs, "|");
        if (n == 0) continue;
        if (etat_commun == 1) {
            int i = indice_de(champs[0], CLES_COMMUNES, 4);
            // Inside the shared block, a line with an unknown key or a wrong field count is
            // skipped, unlike the stricter plotter lines.
            if (n == 2 && i >= 0) {
                libere_chaine(*chaine_commune(i));
                *chaine_commune(i) = nouvelle_chaine(champs[1]);
            }
            continue;
        }
        int r = lit_ligne_traceur(champs, n);
        if (r != 0) return r;
    }
}

// Writes the lines beside the file, then puts them in its place: the former file stays whole
// until the new one is complete on disk. 0, or -1.
int ecrit_a_cote(const char* repertoire, const char* nom, const std::vector<std::string>& lignes)
{
    FILE* f = bin_ouvre_a_cote(repertoire, nom);
    if (!f) return -1;
    bool ok = true;
    // After the first failed write `ok` stays false and no further line is attempted;
    // bin_ferme_a_cote receives that outcome.
    for (const std::string& l : lignes) ok = ok && ftext_ecr(f, l.c_str()) == 1;
    return bin_ferme_a_cote(f, ok);
}

std::string format(const char* f, ...) __attribute__((format(printf, 1, 2)));
std::string format(const char* f, ...)
{
    // Text beyond 1023 characters is cut, which bounds the length of a line written through this
    // helper.
    char b[1024];
    va_list a;
    va_start(a, f);
    vsnprintf(b, sizeof b, f, a);
    va_end(a);
    return b;
}

}  // namespace

// Splits `ligne` in place, overwriting its separators, and copies the fields out. Adjacent
// separators count as one, so empty fields vanish: "a||b" gives 2.
int analyse_chn(char* ligne, char (*champs)[TRC_LONG_NOM], const char* separateurs)
{
    int n = 0;
    char* reste = nullptr;
    for (char* t = strtok_r(ligne, separateurs, &reste); t; t = strtok_r(nullptr, separateurs, &reste)) {
        // Fields past TRC_MAX_CHAMPS are counted but not stored. Callers compare the result with
        // the exact number they expect before using the fields.
        if (n < TRC_MAX_CHAMPS) snprintf(champs[n], TRC_LONG_NOM, "%s", t);
        ++n;
    }
    return n;
}

// Returns 0 when loaded, -1 when neither file opens, -2 on a format error and -3 when memory runs
// out. A catalogue already holding plotters is kept, edits included; call
// UnloadPlotterConfiguration first to read the file again.
int LoadPlotterConfiguration(void)
{
    if (traceur.nbplotter != 0) return 0;
    FILE* f = nullptr;
    if (ftext_open(&f, sstate[1], "DEFAULT.PLT", 2) != 0 && ftext_open(&f, sstate[35], "INI_DEVI.DAT", 2) != 0) {
        dispe(371, 0, 0);
        return -1;
    }
    bool ouvert = false;
    for (;;) {
        char ligne[TAILLE_LIGNE_TEXTE];
        int lg = 0;
        int r = ftext_lec_len(f, ligne, &lg);
        // Text ahead of "SPLOTTER" is skipped; reaching the end without it is a format error.
        if (r == 0 && lg == 0) break;
        if (strcmp(ligne, "SPLOTTER") == 0) {
            ouvert = true;
            break;
        }
    }
    if (!ouvert) {
        dispe(372, 0, 0);
        ftext_close(f);
        return -2;
    }
    // Shared strings can remain from an earlier file that had a shared block but no plotter, a
    // case where UnloadPlotterConfiguration returns early.
    for (int i = 0; i < 4; ++i) libere_chaine(*chaine_commune(i));
    int r = lit_catalogue(f);
    if (r != 0) {
        // A partly read catalogue is thrown away, and clearing `modified` marks that there is
        // nothing to write back.
        traceur.modified = 0;
        libere_catalogue();
        dispe(r == -2 ? 372 : 73, 0, 0);
    }
    ftext_close(f);
    return r;
}

// Returns 0 when written, 1 when there is no plotter to write and -1 on failure, so callers test
// for a negative value. `modified` is left to them.
int SavePlotterConfiguration(void)
{
    if (traceur.nbplotter <= 0) return 1;
    std::vector<std::string> l = {"SPLOTTER", "SCOMMUN"};
    for (int i = 0; i < 4; ++i)
        if (*chaine_commune(i)) l.push_back(format("%s|%s", CLES_COMMUNES[i], *chaine_commune(i)));
    l.push_back("ECOMMUN");
    for (int k = 0; k < traceur.nbplotter; ++k) {
        const TRACEUR_CONFIG& p = traceur.plt[k];
        l.push_back(format("%s|%s|%s|%d", "NOM", traceur.nplotter[k], p.language ? p.language : "", p.pas));
        for (int i = 0; i < p.nbformat; ++i)
            l.push_back(format("%s|%s|%d,%d,%d,%d", "FOR", p.nformat[i], p.dformat[i][0], p.dformat[i][1],
                               p.dformat[i][2], p.dformat[i][3]));
        l.push_back(format("%s|%d", "COU", p.nbpen));
        // Inverse of the reading loop: a mask of 17 is written as 1|0|0|0|1|0.
        l.push_back(format("%s|%d|%d|%d|%d|%d|%d", "TYP", p.typ & 1, (p.typ >> 1) & 1, (p.typ >> 2) & 1,
                           (p.typ >> 3) & 1, (p.typ >> 4) & 1, (p.typ >> 5) & 1));
        if (p.chndeb && p.chndeb[0]) l.push_back(format("%s|%s", "SCH", p.chndeb));
        if (p.chnfin && p.chnfin[0]) l.push_back(format("%s|%s", "ECH", p.chnfin));
        if (p.langrast) l.push_back(format("%s|%s|%d", "RAS", p.langrast, p.rastres));
    }
    l.push_back("EPLOTTER");
    if (ecrit_a_cote(sstate[1], "DEFAULT.PLT", l) != 0) {
        dispe(368, 0, 0);
        return -1;
    }
    return 0;
}

// Writes pending changes, then frees the catalogue; -1 means it is still in memory. Pointers into
// `traceur` are dead after a successful call.
int UnloadPlotterConfiguration(void)
{
    if (traceur.nbplotter <= 0) return 0;
    if (traceur.modified) {
        // A catalogue that could not be written is kept, changes and all.
        if (SavePlotterConfiguration() < 0) return -1;
        traceur.modified = 0;
    }
    libere_catalogue();
    return 0;
}

// Copies one plotter into the driver's `plot`. `format` is zero-based here, although the panel
// state counts from 1, and within this function it hides the helper of the same name.
int AffecteDefaultPlotter(TRACEUR_CONFIG* p, int format, int orientation, int port)
{
    const int k = istate[IS_TRACEUR_CHOISI];
    snprintf(plot.nplotter, sizeof plot.nplotter, "%s", k >= 0 && k < traceur.nbplotter ? traceur.nplotter[k] : "");
    snprintf(plot.nformat, sizeof plot.nformat, "%s", format >= 0 && format < p->nbformat ? p->nformat[format] : "");
    const int langue = p->language ? indice_de(p->language, chnLang, 4) : -1;
    plot.language = langue < 0 ? 0 : langue;
    const int raster = p->langrast ? indice_de(p->langrast, chnLangRast, 2) : -1;
    // Zero stands for no raster language, so table positions are shifted by one: the first entry
    // gives 1, the second 2.
    plot.langrast = raster < 0 ? 0 : raster + 1;
    if (format >= 0 && format < p->nbformat)
        for (int i = 0; i < 4; ++i) plot.dim[i] = p->dformat[format][i];
    plot.pas = p->pas;
    plot.rastres = p->rastres;
    plot.nbpen = p->nbpen;
    plot.typ = p->typ;
    plot.orient = orientation ? 1 : 0;
    if (p->chndeb) snprintf(plot.chndeb, sizeof plot.chndeb, "%s", p->chndeb);
    if (p->chnfin) snprintf(plot.chnfin, sizeof plot.chnfin, "%s", p->chnfin);
    // Flow control counts on a serial port alone; a setting of 3 is handled like 0, with no
    // protocol string.
    const int poignee = is_plt_on_serial_port(port) && istate[IS_CONTROLE_FLUX_TRACEUR] != 3 ? istate[IS_CONTROLE_FLUX_TRACEUR] : 0;
    plot.chnprot[0] = 0;
    const char* prot = nullptr;
    // The string depends on handshake and language together: handshake 2 with language 1 picks
    // hpgl2DtrChn. Languages above 1 get none.
    if (poignee == 1) prot = plot.language == 0 ? traceur.hpglXonXoffChn : plot.language == 1 ? traceur.hpgl2XonXoffChn : nullptr;
    if (poignee == 2) prot = plot.language == 0 ? traceur.hpglDtrChn : plot.language == 1 ? traceur.hpgl2DtrChn : nullptr;
    if (prot) snprintf(plot.chnprot, sizeof plot.chnprot, "%s", prot);
    return 0;
}

int LoadDefaultPlotter(void)
{
    int r = LoadPlotterConfiguration();
    if (r != 0) return r;
    // A saved choice may no longer fit the file just read, so plotter and format fall back to the
    // first. With 3 formats, a saved format 5 becomes 1.
    if (istate[IS_TRACEUR_CHOISI] >= traceur.nbplotter || istate[IS_TRACEUR_CHOISI] < 0) istate[IS_TRACEUR_CHOISI] = 0;
    TRACEUR_CONFIG* p = &traceur.plt[istate[IS_TRACEUR_CHOISI]];
    if (p->nbformat < istate[IS_FORMAT_TRACEUR] || istate[IS_FORMAT_TRACEUR] < 1) istate[IS_FORMAT_TRACEUR] = 1;
    AffecteDefaultPlotter(p, istate[IS_FORMAT_TRACEUR] - 1, bstate[BS_ORIENTATION_TRACEUR], istate[IS_PORT_TRACEUR]);
    // `plot` holds copies of the texts, so the catalogue can go; `p` must not be used after this.
    UnloadPlotterConfiguration();
    initialise_list_port();
    return 0;
}

// Rebuilds list 6 with one fixed-width row of LONG_SSTATE characters per plotter, then refreshes
// the formats. On success the list's state arrays keep the two buffers, so they are not freed
// here.
int plotter_maj_lst(void)
{
    const int liste = 6;
    vide_liste(liste);
    // Without plotters there is no row to select.
    if (traceur.nbplotter <= 0) return 0;
    char* lignes = static_cast<char*>(mallocC(unsigned(traceur.nbplotter) * LONG_SSTATE));
    int32_t* choix = static_cast<int32_t*>(mallocC(4u));
    if (!lignes || !choix) {
        if (lignes) freeC(lignes, unsigned(traceur.nbplotter) * LONG_SSTATE);
        if (choix) freeC(choix, 4u);
        return 0;
    }
    for (int k = 0; k < traceur.nbplotter; ++k) snprintf(lignes + k * LONG_SSTATE, LONG_SSTATE, "%s", traceur.nplotter[k]);
    choix[0] = istate[IS_TRACEUR_CHOISI] >= 0 && istate[IS_TRACEUR_CHOISI] < traceur.nbplotter ? istate[IS_TRACEUR_CHOISI] : 0;
    lsstate[liste] = lignes;
    lnstate[liste] = traceur.nbplotter;
    lcstate[liste] = choix;
    listate[liste] = 1;
    return plotter_maj_format();
}

int plotter_maj_format(void)
{
    const int liste = 6;
    if (listate[liste] < 1 || !lcstate[liste]) return 0;
    const int k = lcstate[liste][0];
    if (k < 0 || k >= traceur.nbplotter) return 0;
    // The format goes back to 1 when the plotter name really differs from the one shown, so
    // refreshing the same row keeps the user's format.
    if (strcmp(traceur.nplotter[k], sstate[34]) != 0) {
        istate[IS_TRACEUR_CHOISI] = k;
        snprintf(sstate[34], LONG_SSTATE, "%s", traceur.nplotter[k]);
        istate[IS_FORMAT_TRACEUR] = 1;
    }
    const TRACEUR_CONFIG& p = traceur.plt[k];
    std::vector<char*> noms;
    for (int i = 0; i < p.nbformat; ++i) noms.push_back(p.nformat[i]);
    change_choix_item(3, 205, p.nbformat, noms.empty() ? nullptr : noms.data());
    reaffiche_un_item_panels(1, 34);
    return 0;
}

int initialise_list_port(void)
{
    char textes[2][LONG_SSTATE];
    litmess(1149, 0, textes[0]);
    litmess(1154, 0, textes[1]);
    char courts[2][13];
    char* choix[2];
    for (int i = 0; i < 2; ++i) {
        // The combo shows 12 characters; the thirteenth byte is for the terminator.
        snprintf(courts[i], sizeof courts[i], "%.12s", textes[i]);
        choix[i] = courts[i];
    }
    change_combo(194, 207, 2, choix, nullptr, 12);
    if (istate[IS_PORT_TRACEUR] > 2) istate[IS_PORT_TRACEUR] = 2;
    return initialise_para_port(istate[IS_PORT_TRACEUR]);
}

int initialise_para_port(int port)
{
    // Any change of port puts the port number back to 1. Ports 1 and 2 also get an empty, inactive
    // number list.
    istate[IS_NUMERO_PORT_TRACEUR] = 1;
    if (port == 1 || port == 2) {
        change_combo(194, 208, 0, nullptr, nullptr, 12);
        change_choix_item(3, 208, 0, nullptr);
        change_activite_un_item_panels(3, 208, 0);
    }
    return 0;
}

int gen_nom_equivalence(const char* piece, char* resultat)
{
    std::string n = piece ? piece : "";
    if (n == "SAUV_TMP") {
        strcpy(resultat, "SEQU_TMP");
        return 0;
    }
    const size_t p = n.rfind('.');
    // Cuts at the last dot: "part.v2.dat" gives "part.v2.EQU", a name without a dot just gains the
    // suffix, and null gives ".EQU". `resultat` must have room for LONG_SSTATE characters.
    n = (p == std::string::npos ? n : n.substr(0, p)) + ".EQU";
    snprintf(resultat, LONG_SSTATE, "%s", n.c_str());
    return 0;
}

int ecrit_equivalences_plotter(const char* repertoire, const char* nom)
{
    // The header has to be the first line, because lit_equivalences_plotter turns away a file that
    // starts otherwise.
    std::vector<std::string> l = {ENTETE_EQU};
    for (int i = 0; i < nb_textures_traceur; ++i) {
        const TEXTURE_TRACEUR& t = tab_textures_traceur[i];
        l.push_back(format("%d|%d|%d|%d|%d", t.epaisseur, t.couleur, t.trait, t.plume, t.trait_traceur));
    }
    if (ecrit_a_cote(repertoire, nom, l) != 0) {
        dispe(369, 0, 0);
        return -1;
    }
    return 0;
}

// Returns 0 in every case. A missing file, a wrong header or a lack of memory leaves the current
// table in place.
int lit_equivalences_plotter(const char* repertoire, const char* nom)
{
    FILE* f = nullptr;
    if (ftext_open(&f, repertoire, nom, 2) != 0) return 0;
    char ligne[TAILLE_LIGNE_TEXTE];
    int lg = 0;
    // The header is compared on the raw line: it begins with '#', so sans_commentaire would wipe
    // it out.
    if ((ftext_lec_len(f, ligne, &lg) == 0 && lg == 0) || strcmp(ligne, ENTETE_EQU) != 0) {
        ftext_close(f);
        return 0;
    }
    // The records are read aside; the tables change only once the whole file is in.
    std::vector<TEXTURE_TRACEUR> lus;
    for (;;) {
        if (ftext_lec_len(f, ligne, &lg) == 0 && lg == 0) break;
        if (!sans_commentaire(ligne)) continue;
        char champs[TRC_MAX_CHAMPS][TRC_LONG_NOM];
        // The first line without exactly five fields ends the reading; the records before it are
        // kept.
        if (analyse_chn(ligne, champs, "|") != 5) break;
        lus.push_back({atoi(champs[0]), atoi(champs[1]), atoi(champs[2]), atoi(champs[3]), atoi(champs[4])});
    }
    ftext_close(f);
    TEXTURE_TRACEUR* t = nullptr;
    if (!lus.empty()) {
        // The new table is obtained before the old one is released. A file with no record gives a
        // null table and a count of 0.
        t = static_cast<TEXTURE_TRACEUR*>(mallocC(unsigned(sizeof(TEXTURE_TRACEUR) * lus.size())));
        if (!t) {
            dispe(73, 0, 0);
            return 0;
        }
        memcpy(t, lus.data(), sizeof(TEXTURE_TRACEUR) * lus.size());
    }
    desalloue_equivalences_plotter();
    // The size freed comes from the old count, so `nb_textures_traceur` changes after this call.
    if (tab_textures_traceur) freeC(tab_textures_traceur, unsigned(sizeof(TEXTURE_TRACEUR) * nb_textures_traceur));
    tab_textures_traceur = t;
    nb_textures_traceur = int(lus.size());
    return 0;
}

int alloue_equivalences(void)
{
    return lit_equivalences_plotter(sstate[1], "DEFAULT.EQU");
}

int ecrit_equivalences(void)
{
    return ecrit_equivalences_plotter(sstate[1], "DEFAULT.EQU");
}

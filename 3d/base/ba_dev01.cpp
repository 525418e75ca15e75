// The device description file "DEV.ZOR": eleven records (five printers, five plotters, one
// tablet) of a keyed initialisation file, rebuilt at start-up from the text configuration files.
#include "ba_dev.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "ba_str.h"
#include "bd_loc.h"
#include "bd_uti.h"
#include "io_fic.h"

namespace {

// The shape of one kind of device: its number of slots, the integers, reals and texts each record
// holds, and the file record of its first slot. Slot k of a kind is record premier - 1 + k.
struct Genre {
    int slots, ent, ree, txt, premier;
};

// Indexed by the device type; row 0 only fills the index no type uses. Printers take records 1 to
// 5, plotters 6 to 10 and the tablet 11, so a change of slots here must move every later `premier`
// and NB_ENREGISTREMENTS too.
const Genre GENRES[] = {{0, 0, 0, 0, 0}, {5, 2, 4, 1, 1}, {5, 9, 64, 15, 6}, {1, 10, 4, 1, 11}};
constexpr int NB_ENREGISTREMENTS = 11;
constexpr const char* NOM_DEVICE = "DEV.ZOR";

// Set by init_nom_fic_device and used by every open below, so the directory has to be given before
// the first access.
char repertoire[256] = "";
// Makes init_trait_fic_device run once; dev_demarrage_a_refaire lowers it again.
bool demarrage_fait = false;

// Null for an unknown type, which the public calls turn into 106 (recup_nbre_para also zeroes its
// counts).
const Genre* genre(int type)
{
    return type >= DEV_TYPE_IMP && type <= DEV_TYPE_TAB ? &GENRES[type] : nullptr;
}

// A text cut to 79 characters and padded with blanks to `largeur`.
void pose_texte(char* dest, const char* source, int largeur)
{
    // The precision cuts and the width pads: "A4" with a width of 10 becomes "A4" and eight
    // blanks, while a width of 0 adds no padding at all.
    snprintf(dest, DEV_LONG_TEXTE, "%-*.79s", largeur, source);
}

// An empty text counts as blank too. A blank name, text 0, is the mark of a free slot.
bool blanc(const char* texte)
{
    for (const char* p = texte; *p; ++p)
        if (*p != ' ') return false;
    return true;
}

// One slot as held in memory: the record's values.
struct Enregistrement {
    // Sized by the maxima so that one buffer serves each kind; values past the kind's own counts
    // stay zero.
    int32_t ent[DEV_MAX_ENT] = {};
    double ree[DEV_MAX_REE] = {};
    DEV_TEXTE txt[DEV_MAX_TXT] = {};
};

// Reads record `rec` of the open file; it must have the kind's counts. 0 or 102.
int lit_enr(int rec, const Genre& g, Enregistrement& e)
{
    // Reading goes into a local copy, so the caller's record is untouched when the result is 102.
    Enregistrement lu;
    // The counts go in as the room available and are compared afterwards as the counts found.
    int ni = DEV_MAX_ENT, nr = DEV_MAX_REE, ns = DEV_MAX_TXT;
    if (lecture_init(rec, lu.ent, &ni, lu.ree, &nr, &lu.txt[0][0], &ns) != 0) return 102;
    if (ni != g.ent || nr != g.ree || ns != g.txt) return 102;
    // The last byte is forced to zero so that string functions stop inside each text whatever the
    // file held.
    for (int i = 0; i < ns; ++i) lu.txt[i][DEV_LONG_TEXTE - 1] = 0;
    e = lu;
    return 0;
}

// Writes record `rec` of the open file from a copy (the writer pads the texts it is given).
int ecrit_enr(int rec, const Genre& g, const int32_t* ent, const double* ree, const DEV_TEXTE* txt, bool premier)
{
    Enregistrement c;
    // A null array stands for zeros or empty texts, which is how supp_device blanks a slot.
    for (int i = 0; i < g.ent; ++i) c.ent[i] = ent ? ent[i] : 0;
    for (int i = 0; i < g.ree; ++i) c.ree[i] = ree ? ree[i] : 0.0;
    for (int i = 0; i < g.txt; ++i) pose_texte(c.txt[i], txt ? txt[i] : "", 0);
    // `premier` is true while a newly created file is being filled, and false when a record of an
    // existing file is replaced.
    return premier ? premiers_init(rec, c.ent, g.ent, c.ree, g.ree, &c.txt[0][0], g.txt)
                   : ecriture_init(rec, c.ent, g.ent, c.ree, g.ree, &c.txt[0][0], g.txt);
}

// Every slot of a kind read from the open file; the number of used slots. 0 or 102.
int lit_slots(const Genre& g, Enregistrement* slots, int* utilises)
{
    *utilises = 0;
    // The caller's array needs room for all the slots of the kind, at most five.
    for (int k = 1; k <= g.slots; ++k) {
        if (lit_enr(g.premier - 1 + k, g, slots[k - 1]) != 0) return 102;
        // Only named slots are counted. The count also serves as the number of the last used slot,
        // which holds as long as used slots stay packed at the front.
        if (!blanc(slots[k - 1].txt[0])) ++*utilises;
    }
    return 0;
}

// ---- memo tables of the start-up step ----

struct Table {
    // The slots of one kind laid end to end: value i of slot k is at (k - 1) * count + i. A null g
    // means the table was not allocated.
    const Genre* g = nullptr;
    int32_t* ent = nullptr;
    double* ree = nullptr;
    DEV_TEXTE* txt = nullptr;
};

// The type must be a known one, since genre's result is used untested. On false the blocks already
// obtained stay in the table for libere_table to release.
bool alloue_table(Table& t, int type)
{
    t.g = genre(type);
    t.ent = static_cast<int32_t*>(mallocC(unsigned(sizeof(int32_t) * t.g->slots * t.g->ent)));
    t.ree = static_cast<double*>(mallocC(unsigned(sizeof(double) * t.g->slots * t.g->ree)));
    t.txt = static_cast<DEV_TEXTE*>(mallocC(unsigned(sizeof(DEV_TEXTE) * t.g->slots * t.g->txt)));
    if (!t.ent || !t.ree || !t.txt) return false;
    // Each slot is cleared so that those a rebuild leaves unfilled are written as zeros with a
    // blank name.
    for (int k = 1; k <= t.g->slots; ++k)
        init_tableau_memo(k, t.ent, t.g->ent, t.ree, t.g->ree, t.txt, t.g->txt);
    return true;
}

// Accepts a table that was never allocated or only in part. The sizes given to freeC repeat those
// of alloue_table, so the two must change together.
void libere_table(Table& t)
{
    if (!t.g) return;
    if (t.ent) freeC(t.ent, unsigned(sizeof(int32_t) * t.g->slots * t.g->ent));
    if (t.ree) freeC(t.ree, unsigned(sizeof(double) * t.g->slots * t.g->ree));
    if (t.txt) freeC(t.txt, unsigned(sizeof(DEV_TEXTE) * t.g->slots * t.g->txt));
    // With g null again, a second call does nothing.
    t = Table{};
}

// Copies one record into slot k, counted from 1, using the kind's counts as strides.
void pose_slot(Table& t, int k, const Enregistrement& e)
{
    const Genre& g = *t.g;
    for (int i = 0; i < g.ent; ++i) t.ent[(k - 1) * g.ent + i] = e.ent[i];
    for (int i = 0; i < g.ree; ++i) t.ree[(k - 1) * g.ree + i] = e.ree[i];
    for (int i = 0; i < g.txt; ++i) memcpy(t.txt[(k - 1) * g.txt + i], e.txt[i], DEV_LONG_TEXTE);
}

// ---- text configuration files ----

enum Lecture { VALEUR, FIN_SECTION, ECHEC };

// The next value of the section: a line without comment, outer blanks or quotes.
Lecture lit_valeur(char* v)
{
    if (lec_chaine(v) != 0) return ECHEC;
    // "$$$" closes a section. The callers keep this end apart from a failed read because the two
    // often lead to different results.
    return strcmp(v, "$$$") == 0 ? FIN_SECTION : VALEUR;
}

// Accepts a whole number followed by nothing but blanks or tabs: "12 " passes, "12.5" and "12x" do
// not. *x is written even on failure, so it counts only when the result is true.
bool entier(const char* v, long* x)
{
    char* fin = nullptr;
    // strtol sets errno on overflow but does not clear it, so an earlier error would otherwise
    // look like one here.
    errno = 0;
    *x = strtol(v, &fin, 10);
    while (fin && (*fin == ' ' || *fin == '\t')) ++fin;
    // fin == v means no digit was read. The bounds matter where long is wider than 32 bits, since
    // the values end up in int32_t fields.
    return fin != v && fin && *fin == 0 && errno == 0 && *x >= INT32_MIN && *x <= INT32_MAX;
}

// Follows the same rule for trailing text as entier, but takes fractions and exponents: "96" gives
// 96 and "1e2" gives 100.
bool reel(const char* v, double* x)
{
    char* fin = nullptr;
    *x = strtod(v, &fin);
    while (fin && (*fin == ' ' || *fin == '\t')) ++fin;
    return fin != v && fin && *fin == 0;
}

// FIN_SECTION passes through as it is, and a line that is not a number becomes ECHEC. *x is usable
// only with VALEUR.
Lecture lit_entier(long* x)
{
    char v[LONG_LIGNE_CONFIG];
    Lecture l = lit_valeur(v);
    if (l == VALEUR && !entier(v, x)) return ECHEC;
    return l;
}

Lecture lit_reel(double* x)
{
    char v[LONG_LIGNE_CONFIG];
    Lecture l = lit_valeur(v);
    if (l == VALEUR && !reel(v, x)) return ECHEC;
    return l;
}

// Fills slot 1 and no other; the caller has already cleared the rest.
void imprimante_standard(int32_t* ent, double* ree, DEV_TEXTE* txt)
{
    init_tableau_memo(1, ent, 2, ree, 4, txt, 1);
    pose_texte(txt[0], "STANDARD", 40);
    ree[0] = 640;
    ree[1] = 480;
    ree[2] = 1;
    ree[3] = 96;
}

// The standard plotter in slot 1 with the given language texts.
void traceur_standard(int32_t* ent, double* ree, DEV_TEXTE* txt, const char* langage, const char* raster)
{
    init_tableau_memo(1, ent, 9, ree, 64, txt, 15);
    pose_texte(txt[0], "STANDARD", 40);
    pose_texte(txt[1], langage, 20);
    pose_texte(txt[2], raster, 20);
    // The first format: its name is text 3 and its bounds are reals 0 to 3, the places
    // recup_param_format reads for f = 1.
    pose_texte(txt[3], "A4", 10);
    ree[0] = 0;
    ree[1] = 0;
    ree[2] = 11880;
    ree[3] = 8400;
    // The pen numbers, integers 1 to 8, stay zero here; init_trait_fic_device replaces them with 1
    // to 8 before writing.
    ent[0] = 1;
}

const int32_t TABLETTE_ENT[DEV_MAX_ENT] = {500, 400, 2000, 2000, 0, 0, 1000, 0, 2730, 2700};
const double TABLETTE_REE[4] = {0, 0, 100, 0};

void tablette_standard(int32_t* ent, double* ree, DEV_TEXTE* txt)
{
    init_tableau_memo(1, ent, 10, ree, 4, txt, 1);
    pose_texte(txt[0], "STANDARD", 40);
    // Copies whole tables, so ent must have DEV_MAX_ENT places and ree four.
    memcpy(ent, TABLETTE_ENT, sizeof TABLETTE_ENT);
    memcpy(ree, TABLETTE_REE, sizeof TABLETTE_REE);
}

// A format line "plotter ,format ,x1,y1,x2[,y2]": each name is the run up to its first blank or
// comma. False when a comma or a value is missing.
struct LigneFormat {
    // v holds x1, y1, x2, y2 in that order; y2 stays 0 when the line leaves it out.
    char traceur[DEV_LONG_TEXTE] = "";
    char format[DEV_LONG_TEXTE] = "";
    long v[4] = {0, 0, 0, 0};
};

// Takes one name and moves p past the comma after it, ready for the next field.
bool decoupe_nom(const char*& p, char* nom)
{
    while (*p == ' ' || *p == '\t') ++p;
    // What stands between the first blank and the comma is dropped: "AB 12 ,A4" gives the name
    // "AB".
    size_t n = strcspn(p, " \t,");
    if (n == 0) return false;
    snprintf(nom, DEV_LONG_TEXTE, "%.*s", int(n < 79 ? n : 79), p);
    const char* virgule = strchr(p, ',');
    if (!virgule) return false;
    p = virgule + 1;
    return true;
}

bool lit_ligne_format(const char* ligne, LigneFormat& f)
{
    const char* p = ligne;
    if (!decoupe_nom(p, f.traceur) || !decoupe_nom(p, f.format)) return false;
    // The values of "T,A4,0,0,100,200" become 0, 0, 100 and 200. An empty field fails in entier
    // and refuses the line.
    for (int i = 0; i < 4; ++i) {
        const char* virgule = strchr(p, ',');
        char v[LONG_LIGNE_CONFIG];
        size_t n = virgule ? size_t(virgule - p) : strlen(p);
        if (n >= sizeof v) return false;
        memcpy(v, p, n);
        v[n] = 0;
        if (!entier(v, &f.v[i])) return false;
        // No comma means this was the last value. It is enough from the third on: "0,0,100" passes
        // with y2 at 0, while "0,0" is refused.
        if (!virgule) return i >= 2;
        p = virgule + 1;
    }
    // Reached when a comma follows the fourth value; the text after it is ignored.
    return true;
}

}  // namespace

// Lets init_trait_fic_device do its work once more in the same process.
void dev_demarrage_a_refaire(void) { demarrage_fait = false; }

int init_nom_fic_device(char* dir)
{
    // Bounds the text to the size of repertoire before it is trimmed; a null dir gives an empty
    // directory.
    char t[sizeof repertoire];
    snprintf(t, sizeof t, "%s", dir ? dir : "");
    // Kept in its own case: on this file system a lower-cased directory names another one.
    str_trim(repertoire, t);
    return 0;
}

int get_type_dev_imp(void) { return DEV_TYPE_IMP; }
int get_type_dev_trac(void) { return DEV_TYPE_TRAC; }
int get_type_dev_tab(void) { return DEV_TYPE_TAB; }

// The four outputs are always set: an unknown type gives zeros along with 106.
int recup_nbre_para(int type, int* slots, int* nent, int* nree, int* ntxt)
{
    const Genre* g = genre(type);
    *slots = g ? g->slots : 0;
    *nent = g ? g->ent : 0;
    *nree = g ? g->ree : 0;
    *ntxt = g ? g->txt : 0;
    return g ? 0 : 106;
}

// The arrays must have the full DEV_MAX sizes, whatever kind of device they will serve.
int raz_tab_dev(int32_t* ent, double* ree, DEV_TEXTE* txt)
{
    return init_tableau_memo(1, ent, DEV_MAX_ENT, ree, DEV_MAX_REE, txt, DEV_MAX_TXT);
}

// Clears slot k, from 1, of arrays holding several slots. The counts are also the strides: k = 2
// with nent = 2 clears ent[2] and ent[3].
int init_tableau_memo(int k, int32_t* ent, int nent, double* ree, int nree, DEV_TEXTE* txt, int ntxt)
{
    if (k < 1) return 108;
    for (int i = 0; i < nent; ++i) ent[(k - 1) * nent + i] = 0;
    for (int i = 0; i < nree; ++i) ree[(k - 1) * nree + i] = 0.0;
    // Only the first character is cleared, which is enough to make the text empty.
    for (int i = 0; i < ntxt; ++i) txt[(k - 1) * ntxt + i][0] = 0;
    return 0;
}

// *premier comes back one below the first record (0 for printers, 5 for plotters, 10 for the
// tablet), so the caller adds a slot number from 1. The outputs are untouched on failure.
int lect_param_entete(int type, int* slots, int* utilises, int32_t* premier)
{
    const Genre* g = genre(type);
    if (!g) return 106;
    if (ouvre_init(repertoire, NOM_DEVICE) != 0) return 101;
    Enregistrement e[5];
    int n = 0;
    int r = lit_slots(*g, e, &n);
    // Closed before the result is tested, so a failed read does not leave the file open.
    ferme_init();
    if (r != 0) return r;
    *slots = g->slots;
    *utilises = n;
    *premier = g->premier - 1;
    return 0;
}

// Slot k of a kind, read whole: 0, or 101, 102, 106, 107 (blank), 108.
static int lit_device(int type, int k, Enregistrement& e)
{
    const Genre* g = genre(type);
    if (!g) return 106;
    // The slot is checked before the file is opened, because a number past the kind's range would
    // reach another kind's record.
    if (k < 1 || k > g->slots) return 108;
    if (ouvre_init(repertoire, NOM_DEVICE) != 0) return 101;
    int r = lit_enr(g->premier - 1 + k, *g, e);
    ferme_init();
    if (r != 0) return r;
    return blanc(e.txt[0]) ? 107 : 0;
}

// nom needs DEV_LONG_TEXTE characters and is left alone on any error.
int lect_nom_device(int type, int k, char* nom)
{
    Enregistrement e;
    int r = lit_device(type, k, e);
    if (r == 0) snprintf(nom, DEV_LONG_TEXTE, "%s", e.txt[0]);
    return r;
}

int lect_param_device(int type, int k, int32_t* ent, int* nent, double* ree, int* nree, DEV_TEXTE* txt,
                      int* ntxt)
{
    Enregistrement e;
    int r = lit_device(type, k, e);
    if (r != 0) return r;
    // Cannot be null here, as lit_device has already refused unknown types.
    const Genre& g = *genre(type);
    // Only the kind's own counts are copied, so the rest of the caller's arrays keeps its content.
    memcpy(ent, e.ent, sizeof(int32_t) * g.ent);
    memcpy(ree, e.ree, sizeof(double) * g.ree);
    memcpy(txt, e.txt, sizeof(DEV_TEXTE) * g.txt);
    *nent = g.ent;
    *nree = g.ree;
    *ntxt = g.txt;
    return 0;
}

int recup_param_imp(int k, char* nom, double* p1, double* p2, double* p3, double* p4, int* i0, int* i1)
{
    Enregistrement e;
    int r = lit_device(DEV_TYPE_IMP, k, e);
    if (r != 0) return r;
    snprintf(nom, DEV_LONG_TEXTE, "%s", e.txt[0]);
    *p1 = e.ree[0];
    *p2 = e.ree[1];
    *p3 = e.ree[2];
    *p4 = e.ree[3];
    *i0 = e.ent[0];
    *i1 = e.ent[1];
    return 0;
}

int recup_param_format(int k, int f, char* nom, char* format, char* langage, char* raster, double* xmin,
                       double* ymin, double* xmax, double* ymax, int* plumes, double* paires, int* i0)
{
    // A plotter has twelve formats: texts 3 to 14 and reals 0 to 47, four bounds each.
    if (f < 1 || f > 12) return 108;
    Enregistrement e;
    int r = lit_device(DEV_TYPE_TRAC, k, e);
    if (r != 0) return r;
    snprintf(nom, DEV_LONG_TEXTE, "%s", e.txt[0]);
    // Texts 0 to 2 are the name and the two language texts, so format 1 is text 3 and format 12 is
    // text 14.
    snprintf(format, DEV_LONG_TEXTE, "%s", e.txt[2 + f]);
    snprintf(langage, DEV_LONG_TEXTE, "%s", e.txt[1]);
    snprintf(raster, DEV_LONG_TEXTE, "%s", e.txt[2]);
    *xmin = e.ree[4 * (f - 1)];
    *ymin = e.ree[4 * (f - 1) + 1];
    *xmax = e.ree[4 * (f - 1) + 2];
    *ymax = e.ree[4 * (f - 1) + 3];
    // The file interleaves the pairs from real 48 on; they come out as all first members, then all
    // second ones. For p = 7, reals 62 and 63 go to paires[7] and paires[15]. paires therefore
    // needs 16 places and plumes 8.
    for (int p = 0; p < 8; ++p) {
        plumes[p] = e.ent[1 + p];
        paires[p] = e.ree[48 + 2 * p];
        paires[p + 8] = e.ree[49 + 2 * p];
    }
    *i0 = e.ent[0];
    return 0;
}

int recup_param_tab(int k, char* nom, int* ent, double* ree)
{
    Enregistrement e;
    int r = lit_device(DEV_TYPE_TAB, k, e);
    if (r != 0) return r;
    snprintf(nom, DEV_LONG_TEXTE, "%s", e.txt[0]);
    // The literal counts are those of the tablet kind in GENRES.
    memcpy(ent, e.ent, sizeof(int32_t) * 10);
    memcpy(ree, e.ree, sizeof(double) * 4);
    return 0;
}

// With `nouveau` set, k is ignored and the device goes into the first free slot; otherwise slot k
// is replaced. A file that cannot be opened gives 1 here, not 101 as in the read calls.
int create_maj_device(int nouveau, int k, int type, int32_t* ent, double* ree, DEV_TEXTE* txt)
{
    const Genre* g = genre(type);
    if (!g) return 106;
    if (ouvre_init(repertoire, NOM_DEVICE) != 0) return 1;
    Enregistrement e[5];
    int utilises = 0;
    int r = lit_slots(*g, e, &utilises);
    if (r == 0) {
        int slot = k;
        if (nouveau) {
            slot = utilises + 1;
            // All slots are taken: with five printers stored, a sixth gives 6 and nothing is
            // written.
            if (utilises >= g->slots) r = 6;
        } else if (k < 1 || k > utilises) {
            // An update may touch used slots only, so it cannot leave a gap before a named slot.
            r = 7;
        }
        if (r == 0 && ecrit_enr(g->premier - 1 + slot, *g, ent, ree, txt, false) != 0) r = 7;
    }
    ferme_init();
    return r;
}

int supp_device(int type, int k)
{
    const Genre* g = genre(type);
    if (!g) return 106;
    if (k < 1 || k > g->slots) return 108;
    if (ouvre_init(repertoire, NOM_DEVICE) != 0) return 1;
    Enregistrement e[5];
    int utilises = 0;
    int r = lit_slots(*g, e, &utilises);
    // Slots past the used ones are already blank, so there is nothing to delete.
    if (r == 0 && k > utilises) r = 107;
    // The later devices move down one slot to keep the used ones packed: deleting slot 2 of 4
    // writes 3 over 2 and 4 over 3. The data comes from the copies read beforehand.
    for (int j = k + 1; r == 0 && j <= utilises; ++j)
        if (ecrit_enr(g->premier - 1 + j - 1, *g, e[j - 1].ent, e[j - 1].ree, e[j - 1].txt, false) != 0) r = 7;
    // The last used slot has become a duplicate, or is the deleted one itself, and is blanked.
    if (r == 0 && ecrit_enr(g->premier - 1 + utilises, *g, nullptr, nullptr, nullptr, false) != 0) r = 7;
    ferme_init();
    return r;
}

// Each printer in the section is a name followed by two whole numbers and two reals, one value per
// line.
int maj_imp_a_partir_config_dat(int32_t* ent, double* ree, DEV_TEXTE* txt)
{
    for (int k = 1; k <= 5; ++k) init_tableau_memo(k, ent, 2, ree, 4, txt, 1);
    if (openconfig(repertoire, "CONFIG.DAT", "HARDCOPY") != 0) {
        imprimante_standard(ent, ree, txt);
        return 112;
    }
    int n = 0, r = 0;
    bool echec = false;
    for (;;) {
        char nom[LONG_LIGNE_CONFIG];
        Lecture l = lit_valeur(nom);
        // The end of the section is normal only where a name is expected; among the four values it
        // counts as a failure.
        if (l == FIN_SECTION) break;
        if (l == ECHEC) {
            echec = true;
            break;
        }
        // A sixth name stops the reading with 8, and the five printers already stored are kept.
        if (n == 5) {
            r = 8;
            break;
        }
        long a = 0, b = 0;
        double c = 0, d = 0;
        if (lit_entier(&a) != VALEUR || lit_entier(&b) != VALEUR || lit_reel(&c) != VALEUR ||
            lit_reel(&d) != VALEUR) {
            echec = true;
            break;
        }
        // Counted only once its four values are read, so a printer cut short is not stored.
        ++n;
        pose_texte(txt[n - 1], nom, 40);
        ree[4 * (n - 1)] = double(a);
        ree[4 * (n - 1) + 1] = double(b);
        ree[4 * (n - 1) + 2] = c;
        ree[4 * (n - 1) + 3] = d;
    }
    txt_close();
    // With no complete printer the standard one is used; 112 then tells a failed read from an
    // empty section, which gives 0.
    if (n == 0) {
        imprimante_standard(ent, ree, txt);
        return echec ? 112 : 0;
    }
    // A failure after at least one complete printer gives 1, which start-up does not accept as
    // success.
    return echec ? 1 : r;
}

int maj_trac_a_partir_config_dat(int32_t* ent, double* ree, DEV_TEXTE* txt)
{
    for (int k = 1; k <= 5; ++k) init_tableau_memo(k, ent, 9, ree, 64, txt, 15);
    if (openconfig(repertoire, "CONFIG.DAT", "PLOTTER") != 0) {
        traceur_standard(ent, ree, txt, "", "");
        return 112;
    }
    // The section opens with two numbers that must be present and valid but are not kept.
    double inutile = 0;
    char langage[LONG_LIGNE_CONFIG] = "", raster[LONG_LIGNE_CONFIG] = "";
    Lecture l = lit_reel(&inutile);
    if (l == VALEUR) l = lit_reel(&inutile);
    if (l == FIN_SECTION) l = ECHEC;
    if (l == VALEUR) l = lit_valeur(langage);
    if (l != VALEUR) {
        txt_close();
        traceur_standard(ent, ree, txt, "", "");
        return 112;
    }
    l = lit_valeur(raster);
    if (l != VALEUR) {
        txt_close();
        // When the section ends right after the language, that text is still used; after a failed
        // read it is not.
        traceur_standard(ent, ree, txt, l == FIN_SECTION ? langage : "", "");
        return 112;
    }
    // The plotter in hand, kept in a slot of its own until it is stored.
    Enregistrement main_courante;
    int formats = 0, ranges = 0, r = 0;
    bool en_main = false;
    // Copies the plotter in hand to the next free slot and marks the hand empty. `ranges` thus
    // counts the plotters stored.
    auto range = [&]() {
        int k = ++ranges;
        for (int i = 0; i < 9; ++i) ent[(k - 1) * 9 + i] = main_courante.ent[i];
        for (int i = 0; i < 64; ++i) ree[(k - 1) * 64 + i] = main_courante.ree[i];
        for (int i = 0; i < 15; ++i) memcpy(txt[(k - 1) * 15 + i], main_courante.txt[i], DEV_LONG_TEXTE);
        en_main = false;
    };
    for (;;) {
        char ligne[LONG_LIGNE_CONFIG];
        l = lit_valeur(ligne);
        if (l != VALEUR) {
            // The end of the section and a failed read both store the plotter in hand, which no
            // later line would do.
            if (en_main) range();
            else if (ranges == 0) traceur_standard(ent, ree, txt, langage, raster);
            r = l == ECHEC ? 112 : 0;
            break;
        }
        LigneFormat f;
        if (!lit_ligne_format(ligne, f)) {
            r = 112;
            break;
        }
        char nom[DEV_LONG_TEXTE];
        // Padded like the stored name, or the comparison below would not match.
        pose_texte(nom, f.traceur, 40);
        // Consecutive lines with the same name are formats of one plotter. A name that returns
        // after another starts a new plotter.
        if (!en_main || strcmp(nom, main_courante.txt[0]) != 0) {
            if (en_main) {
                range();
                // Five are stored and this line opens a sixth: the reading stops with 8.
                if (ranges == 5) {
                    r = 8;
                    break;
                }
            }
            main_courante = Enregistrement{};
            memcpy(main_courante.txt[0], nom, DEV_LONG_TEXTE);
            pose_texte(main_courante.txt[1], langage, 20);
            pose_texte(main_courante.txt[2], raster, 20);
            main_courante.ent[0] = 1;
            formats = 0;
            en_main = true;
        }
        // Formats past the twelfth are counted but dropped, as the thirteenth would fall on text
        // 15, outside the record.
        if (++formats <= 12) {
            pose_texte(main_courante.txt[2 + formats], f.format, 10);
            for (int i = 0; i < 4; ++i) main_courante.ree[4 * (formats - 1) + i] = double(f.v[i]);
        }
    }
    txt_close();
    return r;
}

int maj_tab_a_partir_vektab_dat(int32_t* ent, double* ree, DEV_TEXTE* txt)
{
    // The defaults go in first, so every return below leaves a complete record.
    tablette_standard(ent, ree, txt);
    if (openconfig(repertoire, "VEKTAB.DAT", "DIGIT") != 0) return 112;
    char t1[LONG_LIGNE_CONFIG], t2[LONG_LIGNE_CONFIG];
    // The first two lines of the section are read only to step over them.
    Lecture l = lit_valeur(t1);
    if (l == VALEUR) l = lit_valeur(t2);
    int r = 0;
    if (l == VALEUR) {
        // Where the six numbers go, in file order: the first two to integers 8 and 9, the other
        // four to 0 to 3.
        const int ordre[6] = {8, 9, 0, 1, 2, 3};
        int32_t lu[DEV_MAX_ENT];
        // The values gather in a copy that replaces the record only when all six were read, so a
        // short section leaves the defaults whole.
        memcpy(lu, ent, sizeof lu);
        lu[4] = 0;
        lu[5] = 0;
        lu[6] = 1000;
        lu[7] = 0;
        for (int i = 0; i < 6 && l == VALEUR; ++i) {
            long v = 0;
            l = lit_entier(&v);
            lu[ordre[i]] = int32_t(v);
        }
        if (l == VALEUR) memcpy(ent, lu, sizeof lu);
    }
    // A section that ends early is not a failure: the result is 0 with the defaults in place.
    if (l == ECHEC) r = 112;
    txt_close();
    return r;
}

// Loads the slots the file still gives, rebuilds the kinds it does not, then writes the whole file
// anew from memory. Results: 0, 1, 2, 111 or a rebuild's own error.
int init_trait_fic_device(void)
{
    if (demarrage_fait) return 0;
    // Raised before the work, so a run that fails is not repeated by the next call either.
    demarrage_fait = true;
    Table t[4];
    int r = 0;
    for (int type = DEV_TYPE_IMP; type <= DEV_TYPE_TAB && r == 0; ++type)
        if (!alloue_table(t[type], type)) r = 111;
    // Every kind is to be rebuilt unless the file opens and all its records of that kind can be
    // read.
    bool a_refaire[4] = {false, true, true, true};
    if (r == 0 && ouvre_init(repertoire, NOM_DEVICE) == 0) {
        for (int type = DEV_TYPE_IMP; type <= DEV_TYPE_TAB; ++type) {
            const Genre& g = *t[type].g;
            a_refaire[type] = false;
            for (int k = 1; k <= g.slots; ++k) {
                Enregistrement e;
                if (lit_enr(g.premier - 1 + k, g, e) != 0) {
                    // One unreadable record condemns the whole kind; the rebuild overwrites the
                    // slots already loaded.
                    a_refaire[type] = true;
                    break;
                }
                pose_slot(t[type], k, e);
            }
        }
        ferme_init();
    }
    // Every rebuild's result counts: 8 (devices beyond the slots) and 112 (defaults) are success.
    using Refait = int (*)(int32_t*, double*, DEV_TEXTE*);
    // Indexed by type like GENRES, hence the null first entry.
    const Refait refait[4] = {nullptr, maj_imp_a_partir_config_dat, maj_trac_a_partir_config_dat,
                              maj_tab_a_partir_vektab_dat};
    for (int type = DEV_TYPE_IMP; type <= DEV_TYPE_TAB && r == 0; ++type) {
        if (!a_refaire[type]) continue;
        int q = refait[type](t[type].ent, t[type].ree, t[type].txt);
        // Any other result stops here, before cree_init touches the file.
        if (q != 0 && q != 8 && q != 112) r = q;
    }
    // Done even when every record was read; by now the tables hold all that the file will contain.
    if (r == 0 && cree_init(repertoire, NOM_DEVICE, NB_ENREGISTREMENTS, 0, 0, 0) != 0) r = 1;
    if (r == 0) {
        for (int type = DEV_TYPE_IMP; type <= DEV_TYPE_TAB && r == 0; ++type) {
            const Genre& g = *t[type].g;
            for (int k = 1; k <= g.slots && r == 0; ++k) {
                int32_t* ent = t[type].ent + (k - 1) * g.ent;
                DEV_TEXTE* txt = t[type].txt + (k - 1) * g.txt;
                // A named plotter gets its missing pen numbers: a zero in integer 3 becomes 3, and
                // other values stay. Free slots keep their zeros.
                if (type == DEV_TYPE_TRAC && !blanc(txt[0]))
                    for (int p = 1; p <= 8; ++p)
                        if (ent[p] == 0) ent[p] = p;
                if (ecrit_enr(g.premier - 1 + k, g, ent, t[type].ree + (k - 1) * g.ree, txt, true) != 0) r = 2;
            }
        }
        ferme_init();
    }
    // Runs after failures as well; libere_table passes over the tables that were not allocated.
    for (int type = DEV_TYPE_TAB; type >= DEV_TYPE_IMP; --type) libere_table(t[type]);
    return r;
}

// The ASCII exchange file: buffered lines, header blocks, element headers, curve, patch and polyhedron records.
#include "bd_asc.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <type_traits>

#include "bd_bin.h"
#include "bd_loc.h"
#include "bd_max.h"
#include "bd_unx.h"
#include "bd_uti.h"

// Writes and reads a text exchange file line by line. Writers build a line and pass it to
// asc_ecrit_fic, which gathers lines in sasci until the buffer is full or a flush is asked for.
// Output goes to a temporary file, which fermeasci puts in place of the final one only if no write
// failed. Readers take lines from lireasci, check the keyword at the start, and pick values at
// fixed positions, so keywords and blanks must agree on both sides. ouvreasci comes before any of
// this and fermeasci after it.
FILE* fic_asc = nullptr;
// Size with which sasci was allocated; it is passed again when the buffer is freed.
int tasci = TASCI;
char* sasci = nullptr;
// Bytes waiting in sasci that have not yet gone to the file.
int comptasci = 0;

namespace {

// The file being written and the name it replaces once whole; empty while reading.
std::string asc_final;
// A non-empty name is what tells fermeasci that a write is under way.
std::string asc_temp;
bool asc_echec = false;          // a write failed since ouvreasci
long asc_panne = -1;             // test fault: bytes still accepted (-1: no fault)

// Longest line kept in memory while writing one (longer texts are cut).
constexpr int LONG_LIGNE = 255;

// The line end depends on the code returned by VERSION(); a code not listed adds nothing after the
// text.
const char* terminateur()
{
    switch (VERSION()) {
    case 1:
    case 2:
        return "\r\n";
    case 3:
    case 4:
        return "\n";
    case 5:
        return "\r";
    default:
        return "";
    }
}

bool ecrit_octets(const char* p, size_t n)
{
    // An empty buffer or an empty terminator counts as written, even with no file open.
    if (n == 0) return true;
    if (!fic_asc) return false;
    // With 100 bytes left, a write of 60 leaves 40; a following one of 50 writes nothing and sets
    // the count to 0, so later non-empty writes fail too.
    if (asc_panne >= 0) {
        if ((long)n > asc_panne) {
            asc_panne = 0;
            return false;
        }
        asc_panne -= (long)n;
    }
    return std::fwrite(p, 1, n, fic_asc) == n;
}

// A line under construction, cut at LONG_LIGNE characters.
struct Ligne {
    // t always ends with a zero at t[n], and n never passes LONG_LIGNE; the extra byte is for that
    // zero.
    char t[LONG_LIGNE + 1];
    int n = 0;
    Ligne() { t[0] = 0; }
    Ligne& operator<<(const char* s)
    {
        while (*s && n < LONG_LIGNE) t[n++] = *s++;
        t[n] = 0;
        return *this;
    }
    Ligne& entier(long long v)
    {
        // The longest value, the smallest long long, takes 20 characters with its sign, so the
        // zero added after it still fits.
        char b[24];
        auto r = std::to_chars(b, b + sizeof b, v);
        *r.ptr = 0;
        return *this << b;
    }
    // "%22.15e", whatever the locale.
    Ligne& reel(double v)
    {
        // 1.0 gives 1.000000000000000e+00, which is 21 characters, so one blank is put in front;
        // -1.0 fills the 22 exactly. A negative number with a three-digit exponent takes 23, so
        // columns may shift and readers must split on blanks.
        char b[40];
        auto r = std::to_chars(b, b + sizeof b, v, std::chars_format::scientific, 15);
        int lg = (int)(r.ptr - b);
        for (int i = lg; i < 22 && n < LONG_LIGNE; ++i) t[n++] = ' ';
        *r.ptr = 0;
        return *this << b;
    }
};

// Goes through the shared buffer; a non-zero vidage also empties it to the file.
bool ecrit(const Ligne& l, int vidage = 0)
{
    return asc_ecrit_fic(sasci, l.t, &comptasci, tasci, vidage) == 1;
}

bool ecrit(const char* s, int vidage = 0)
{
    return asc_ecrit_fic(sasci, s, &comptasci, tasci, vidage) == 1;
}

// ---- reading numbers, C locale ----

const char* saute_blancs(const char* p)
{
    while (*p == ' ') ++p;
    // Only the blank is skipped; a tab ends the search and becomes part of the next token.
    return p;
}

double lit_double(const char* p, const char* fin)
{
    // from_chars refuses a leading plus sign, so it is stepped over here.
    if (p < fin && *p == '+') ++p;
    double v = 0.0;
    auto r = std::from_chars(p, fin, v);
    // from_chars stores nothing for a number out of range; strtod gives infinity for 1e999 and a
    // value at or near zero for 1e-999.
    if (r.ec == std::errc::result_out_of_range) return std::strtod(std::string(p, fin).c_str(), nullptr);
    // Text after the number is ignored, so 12abc gives 12; text with no number gives 0.
    return r.ec == std::errc() ? v : 0.0;
}

int tronque(double v)
{
    // Only a NaN differs from itself; it becomes 0.
    if (!(v == v)) return 0;
    // The limits are applied first because converting a double outside the int range is undefined.
    // Inside it the fraction is dropped: -3.9 gives -3.
    if (v >= 2147483647.0) return 2147483647;
    if (v <= -2147483648.0) return -2147483647 - 1;
    return (int)v;
}

// The text from position `pos` (nothing when the line is shorter).
const char* depuis(const char* ligne, int pos)
{
    // A position past the end yields the closing zero, so callers can treat a short line as an
    // empty field without testing its length.
    size_t lg = std::strlen(ligne);
    return (size_t)pos <= lg ? ligne + pos : ligne + lg;
}

bool commence(const char* ligne, const char* mot)
{
    // Compares only the length of mot, so whatever follows the keyword is accepted.
    return std::strncmp(ligne, mot, std::strlen(mot)) == 0;
}

// The first blank-separated token from `pos`, converted as an integer.
int entier_jeton(const char* ligne, int pos)
{
    const char* p = saute_blancs(depuis(ligne, pos));
    const char* f = p;
    while (*f && *f != ' ') ++f;
    if (p < f && *p == '+') ++p;
    // Read as a long long so that 3000000000 can be brought down to 2147483647. A number too long
    // even for that is an error and gives 0, as does a token with no digits.
    long long v = 0;
    auto r = std::from_chars(p, f, v);
    if (r.ec != std::errc()) return 0;
    if (v > 2147483647LL) return 2147483647;
    if (v < -2147483648LL) return -2147483647 - 1;
    return (int)v;
}

// The rest of the line from `pos` as a double, truncated.
int entier_reel(const char* ligne, int pos) { return tronque(bdd_atof(depuis(ligne, pos))); }

// Reads n blank-separated doubles from `pos`; missing ones are 0.
void lit_reels(const char* ligne, int pos, double* v, int n)
{
    // With n at 3, the text "1.5  2" gives 1.5, 2 and 0: once p reaches the closing zero it stays
    // there and the remaining values find empty tokens.
    const char* p = depuis(ligne, pos);
    for (int i = 0; i < n; ++i) {
        p = saute_blancs(p);
        const char* f = p;
        while (*f && *f != ' ') ++f;
        v[i] = f > p ? lit_double(p, f) : 0.0;
        p = f;
    }
}

// Names are padded to six characters before the colon. The reader compares just those six, so the
// colon and the intensity text are free. The index in this table is the colour modulo 8.
const char* const mots_couleur[8] = {"BLACK :", "BLUE  :", "GREEN :", "CYAN  :",
                                     "RED   :", "PURPLE:", "BROWN :", "WHITE :"};

struct MOT_TYPE {
    int type;
    const char* mot;
};
// Used in both directions. The reader compares whole lines, so ARC is not taken for 3D ARC, nor
// BEZIER CURVE for its non rational form.
const MOT_TYPE mots_type[] = {
    {1, "POINT"},          {2, "SEGMENT"},
    {3, "ARC"},            {5, "LINE"},
    {6, "CIRCLE"},         {9, "RECTANGLE"},
    {19, "OBLONG"},        {20, "LINEAR DIM"},
    {21, "DIAMETER DIM"},  {22, "RADIUS DIM"},
    {23, "D.ANGLE DIM"},   {24, "I.ANGLE DIM"},
    {25, "TEXT DIM"},      {26, "TEXT"},
    {1021, "PT REF1"},     {1022, "PT REF2"},
    {63, "3D ARC"},        {66, "3D CIRCLE"},
    {80, "POLYEDRE"},      {100, "BEZIER CURVE"},
    {101, "NON RATIONAL BEZIER CURVE"},
    {102, "B-SPLINE CURVE"},
    {103, "NURBS CURVE"},  {110, "BEZIER PATCH"},
    {111, "NON RATIONAL BEZIER PATCH"},
    {112, "B-SPLINE PATCH"},
    {113, "NURBS PATCH"},  {120, "SPHERE"},
    {121, "CYLINDER"},     {122, "CONE"},
    {123, "TORUS"},
};

// A type outside the table gives null, which makes ecritascifca refuse the element before it
// writes a line.
const char* mot_du_type(int type)
{
    for (const MOT_TYPE& m : mots_type)
        if (m.type == type) return m.mot;
    return nullptr;
}

}  // namespace

// Packs month and year in one of two forms. July 1995, given as 1995 or 95, becomes 795; July 2024
// becomes 202407. With months up to 12 the short form stays at or below 1299 and the long one
// starts above 10000, which is how ecritascilogo tells them apart. A year outside 0..9999 gives 0.
int asc_date(int mois, int annee)
{
    if (annee < 0 || annee > 9999) return 0;
    if (annee >= 1900 && annee <= 1999) return mois * 100 + (annee - 1900);
    if (annee >= 0 && annee < 100) return mois * 100 + annee;
    return annee * 100 + mois;
}

// Test fault: writes of the ASCII file fail once `octets` more bytes were written (-1: never).
int asc_panne_ecriture(long octets)
{
    // ouvreasci does not reset this count, so a fault set before the opening also covers the
    // header lines.
    asc_panne = octets;
    return 0;
}

// ---- file ----

int asc_open_fic(const char* repertoire, const char* nom, int mode)
{
    return ftext_open(&fic_asc, repertoire, nom, mode) == 0 ? 0 : -1;
}

int asc_close_fic(void)
{
    int r = ftext_close(fic_asc);
    // ouvreasci, fermeasci and ecrit_octets take a non-null fic_asc for an open file, so it must
    // not outlive the close.
    fic_asc = nullptr;
    return r;
}

int asc_lire_fic(char*, char* ligne, int)
{
    int lg = 0;
    int r = ftext_lec_len(fic_asc, ligne, &lg);
    // Text that arrives with a result other than 1 still counts as a line; only an empty one then
    // means the end.
    return (r == 1 || lg > 0) ? 1 : 0;
}

// Appends a line and its terminator to the buffer, or writes them directly when there is no
// buffer. *compte is the fill level, kept by the caller between calls. Returns 1 on success, 0 on
// failure.
int asc_ecrit_fic(char* buffer, const char* ligne, int* compte, int capacite, int vidage)
{
    const char* term = terminateur();
    size_t lg = std::strlen(ligne), lt = std::strlen(term);
    size_t n = lg + lt;
    bool ok = true;
    if (!buffer || capacite <= 0) {
        ok = ecrit_octets(ligne, lg) && ecrit_octets(term, lt);
    } else if ((size_t)*compte + n < (size_t)capacite) {
        // With a capacity of 100 and 80 bytes waiting, 10 characters and a one-byte terminator
        // make 91 and are only copied. The next 11 would make 102, so the 91 go to the file first
        // and the new line starts the buffer again.
        std::memcpy(buffer + *compte, ligne, lg);
        std::memcpy(buffer + *compte + lg, term, lt);
        *compte += (int)n;
    } else {
        // Waiting bytes must leave before the new line to keep the order of lines in the file. The
        // count returns to 0 even if this write fails.
        ok = ecrit_octets(buffer, (size_t)*compte);
        *compte = 0;
        if (n < (size_t)capacite) {
            std::memcpy(buffer, ligne, lg);
            std::memcpy(buffer + lg, term, lt);
            *compte = (int)n;
        } else {
            // A line as long as the buffer goes out on its own.
            ok = ok && ecrit_octets(ligne, lg) && ecrit_octets(term, lt);
        }
    }
    if (ok && vidage && buffer && *compte > 0) {
        ok = ecrit_octets(buffer, (size_t)*compte);
        *compte = 0;
    }
    // The failure is remembered beyond this call, so fermeasci keeps the old file even when a
    // caller ignored the result.
    if (!ok) asc_echec = true;
    return ok ? 1 : 0;
}

// Mode 1 opens for writing under a temporary name and writes the header remarks; mode 2 opens for
// reading. Another mode only prepares the buffer and returns 0. The result is 0 or one of the
// ASC_ERR codes, after which no buffer is held.
int ouvreasci(const char* repertoire, const char* nom, int mode)
{
    // A file still open is given up: a file being written is not put in place.
    if (fic_asc) asc_close_fic();
    // The file was closed just above, since some platforms refuse to remove an open one.
    if (!asc_temp.empty()) std::remove(asc_temp.c_str());
    // Must precede the reset of tasci below, because the old buffer is freed with the size it was
    // allocated with.
    if (sasci) freeC(sasci, (unsigned)tasci);
    tasci = TASCI;
    sasci = (char*)mallocC((unsigned)tasci);
    comptasci = 0;
    asc_echec = false;
    asc_final.clear();
    asc_temp.clear();
    if (!sasci) return ASC_ERR_MEM;
    if (mode == 1) {
        char final_[TAILLE_ADRESSE_FIC], temp[TAILLE_ADRESSE_FIC];
        std::string nt = std::string(nom ? nom : "") + ASC_SUFFIXE_TEMP;
        // The opening is tried last, so a missing name or an address that cannot be composed
        // creates no file.
        if (!nom || !nom[0] || compose_adresse_fichier(repertoire, nom, final_) != 0 ||
            compose_adresse_fichier(repertoire, nt.c_str(), temp) != 0 ||
            asc_open_fic(repertoire, nt.c_str(), 1) != 0) {
            freeC(sasci, (unsigned)tasci);
            sasci = nullptr;
            return ASC_ERR_OUVERTURE;
        }
        // The names are kept only once the file is open; after a failed opening they stay empty
        // and fermeasci has nothing to replace or remove.
        asc_final = final_;
        asc_temp = temp;
        // These four lines all begin with REM, so lireasci passes over them when the file is read
        // back.
        Ligne l;
        l << "REM FILE Name : " << nom;
        ecritascirem("Prohibited access for unauthorised people");
        ecrit(l);
        ecritascirem("");
        ecritascirem("Top of File");
    } else if (mode == 2) {
        if (asc_open_fic(repertoire, nom, 2) != 0) {
            freeC(sasci, (unsigned)tasci);
            sasci = nullptr;
            return ASC_ERR_OUVERTURE;
        }
    }
    return 0;
}

int fermeasci(void)
{
    // Noted now because the names are cleared before the end. A file opened for reading skips the
    // last flush and the replacement.
    bool ecriture = !asc_temp.empty();
    bool ok = true;
    if (ecriture && sasci && comptasci > 0) {
        ok = ecrit_octets(sasci, (size_t)comptasci);
        comptasci = 0;
    }
    if (sasci) freeC(sasci, (unsigned)tasci);
    sasci = nullptr;
    comptasci = 0;
    // The close comes before the replacement: the C library may still hold bytes, and their
    // failure shows only here.
    if (fic_asc && asc_close_fic() != 0) ok = false;
    if (ecriture) {
        // The temporary file takes the final name only if the flush, the close and all earlier
        // writes succeeded; otherwise it is removed and a previous final file stays as it was.
        ok = ok && !asc_echec && bin_remplace_par(asc_temp.c_str(), asc_final.c_str()) == 0;
        if (!ok) std::remove(asc_temp.c_str());
    }
    asc_temp.clear();
    asc_final.clear();
    asc_echec = false;
    return ok ? 0 : ASC_ERR_FERMETURE;
}

// ---- writers ----

int ecritascirem(const char* texte)
{
    Ligne l;
    l << "REM " << (texte ? texte : "");
    return ecrit(l) ? 1 : 0;
}

// The flush sends this line and whatever was waiting to the file at once.
int ecritascibot(void) { return ecrit("REM Bottom of File", 1) ? 1 : 0; }

int ecritascilogo(int version, int date, const char* nom_logique)
{
    char edition[256] = "";
    indique_nom_version(edition);
    int mois, annee;
    // Undoes asc_date: 202407 gives month 7 and year 2024, 795 gives month 7 and year 1995.
    if (date >= 10000 || date < 0) {
        mois = date % 100;
        annee = date / 100;
    } else {
        mois = date / 100;
        annee = 1900 + date % 100;
    }
    Ligne l1, l2, l3, l4, l5;
    l1 << edition << " - exchange file of drawing elements.";
    // Version 12034 is split into 12 and 34, and lireascilogo joins them again as 12 * 1000 + 34.
    // The keywords with their # take 9 and 10 characters, the positions where the reader starts.
    l2 << "VERSION #";
    l2.entier(version / 1000);
    l3 << "REVISION #";
    l3.entier(version % 1000);
    // The two blanks after the month matter: the reader looks for the month at 6 and 7 and for the
    // year from 9. With month 7 the year starts at 9; with month 12 it starts at 10 after a blank
    // that is skipped.
    l4 << "DATE :";
    l4.entier(mois) << "  ";
    l4.entier(annee);
    l5 << "LOGICAL NAME :" << (nom_logique ? nom_logique : "");
    return (ecrit(l1) && ecrit(l2) && ecrit(l3) && ecrit(l4) && ecrit(l5)) ? 1 : 0;
}

int ecritasciscale(double xmin, double xmax, double ymin, double ymax, double tolerance, double unite,
                   double dimension)
{
    // Each label is six characters long, and lireasciscale reads from position 6 in this same
    // order.
    const char* mots[7] = {"XMIN :", "XMAX :", "YMIN :", "YMAX :", "TOLER:", "UNIT :", "DIM  :"};
    const double v[7] = {xmin, xmax, ymin, ymax, tolerance, unite, dimension};
    for (int i = 0; i < 7; ++i) {
        Ligne l;
        l << mots[i];
        l.reel(v[i]);
        if (!ecrit(l)) return 0;
    }
    return 1;
}

int ecritascifca(int type, int couleur, int couche, const double* fca, const char* texte)
{
    const char* mot = mot_du_type(type);
    // A negative colour is refused because its remainder by 8 could be a negative index.
    if (!mot || couleur < 0) return 0;
    if (!ecrit(mot)) return 0;
    Ligne c, k, s;
    // Only the colour modulo 8 is written, and the reader adds 8: colour 3 goes out as CYAN and
    // comes back as 11.
    c << mots_couleur[couleur % 8] << "low intensity";
    k << "LAYER #";
    k.entier(couche);
    if (!ecrit(c) || !ecrit(k)) return 0;
    // fca holds three points of three coordinates, point p starting at fca[3 * p]. Without an
    // array, zeros are written so that the element header keeps its shape.
    for (int p = 0; p < 3; ++p) {
        Ligne l;
        l << "PT #";
        l.entier(p + 1) << " ";
        for (int i = 0; i < 3; ++i) l.reel(fca ? fca[3 * p + i] : 0.0) << "  ";
        if (!ecrit(l)) return 0;
    }
    s << "STR:" << (texte ? texte : "");
    return ecrit(s) ? 1 : 0;
}

// ---- readers ----

int lireasci(char* ligne)
{
    // Returns the next line that is not a remark. The three letters are enough, so a line starting
    // with REMARK is passed over as well. At the end of the file the line is emptied and 0
    // returned.
    for (;;) {
        if (!asc_lire_fic(nullptr, ligne, TAILLE_LIGNE_TEXTE)) {
            ligne[0] = 0;
            return 0;
        }
        if (!commence(ligne, "REM")) return 1;
    }
}

double bdd_atof(const char* texte)
{
    const char* p = saute_blancs(texte);
    // Blanks at both ends are dropped; a blank text gives 0.
    const char* f = p + std::strlen(p);
    while (f > p && f[-1] == ' ') --f;
    return lit_double(p, f);
}

// Reads the five lines of ecritascilogo in order. Results from -8 to -10 mean that a line is
// missing, from -18 to -20 that its keyword is wrong. The outputs are filled as lines arrive, so
// after an error on the date *version is already set.
int lireascilogo(char*, int* version, int* date, char* nom_logique)
{
    char l[TAILLE_LIGNE_TEXTE];
    // Only its presence is checked; the text is dropped.
    if (!lireasci(l)) return -8;  // the edition line
    if (!lireasci(l)) return -8;
    if (!commence(l, "VERSION ")) return -18;
    int majeur = entier_reel(l, 9);
    if (!lireasci(l)) return -9;
    if (!commence(l, "REVISION ")) return -18;
    int revision = entier_reel(l, 10);
    *version = majeur * 1000 + revision;
    if (!lireasci(l)) return -10;
    if (!commence(l, "DATE ")) return -19;
    char m[3] = {0, 0, 0};
    // The month is cut out as at most two characters, because converting from position 6 onwards
    // would not bound it before the year.
    const char* pm = depuis(l, 6);
    m[0] = pm[0];
    if (m[0]) m[1] = pm[1];
    *date = asc_date(tronque(bdd_atof(m)), entier_reel(l, 9));
    if (!lireasci(l)) return -10;
    if (!commence(l, "LOGICAL NAME ")) return -20;
    if (nom_logique) std::strcpy(nom_logique, depuis(l, 14));
    return 0;
}

int lireasciscale(double* xmin, double* xmax, double* ymin, double* ymax, double* tolerance,
                  double* unite, double* dimension)
{
    const char* mots[7] = {"XMIN ", "XMAX ", "YMIN ", "YMAX ", "TOLER", "UNIT ", "DIM  "};
    double* v[7] = {xmin, xmax, ymin, ymax, tolerance, unite, dimension};
    char l[TAILLE_LIGNE_TEXTE];
    // The result names the line: for YMIN, the third, -3 means it is missing and -13 that its
    // keyword is wrong. Values read before the error stay stored.
    for (int k = 1; k <= 7; ++k) {
        if (!lireasci(l)) return -k;
        if (!commence(l, mots[k - 1])) return -(10 + k);
        *v[k - 1] = bdd_atof(depuis(l, 6));
    }
    return 0;
}

int lireascifca(int* type, int* couleur, int* couche, double* fca, char* texte)
{
    char l[TAILLE_LIGNE_TEXTE];
    *type = -1;
    // The end of the file before a type line is the normal end of the elements, hence a positive
    // 1; errors inside an element are negative.
    if (!lireasci(l)) return 1;
    for (const MOT_TYPE& m : mots_type)
        if (std::strcmp(l, m.mot) == 0) *type = m.type;
    if (*type < 0) return -21;
    if (!lireasci(l)) return -22;
    int c = -1;
    for (int i = 0; i < 8 && c < 0; ++i)
        if (std::strncmp(l, mots_couleur[i], 6) == 0) c = i;
    if (c < 0) return -23;
    *couleur = c + 8;
    if (!lireasci(l)) return -25;
    // This test must come before the one with a single blank, which would match such a line too.
    // The form with two blanks carries an extra PLANE line, checked and then dropped.
    if (commence(l, "LAYER  ")) {
        // The number stands after the two blanks, with or without a "#".
        const char* p = depuis(l, 7);
        *couche = tronque(bdd_atof(*p == '#' ? p + 1 : p));
        if (!lireasci(l)) return -25;
        if (!commence(l, "PLANE  ")) return -26;
    } else if (commence(l, "LAYER ")) {
        *couche = entier_reel(l, 7);
    } else {
        return -26;
    }
    // For the second point, -28 means that the line is missing and -31 that it does not start with
    // PT #2.
    for (int k = 1; k <= 3; ++k) {
        if (!lireasci(l)) return -(26 + k);
        char mot[6] = {'P', 'T', ' ', '#', (char)('0' + k), 0};
        if (!commence(l, mot)) return -(29 + k);
        // Six characters, as in "PT #2 ", stand before the coordinates; point 2 goes to fca[3] to
        // fca[5].
        lit_reels(l, 6, fca + 3 * (k - 1), 3);
    }
    if (!lireasci(l)) return -33;
    if (!commence(l, "STR")) return -34;
    std::strcpy(texte, depuis(l, 4));
    return 0;
}

// ---- curve, patch and polyhedron records ----

namespace {

// Writes n values, `par_ligne` to a line after `tag`.
template <typename T>
bool ecrit_valeurs(const char* tag, const T* v, int64_t n, int par_ligne)
{
    Ligne l;
    for (int64_t i = 0; i < n; ++i) {
        // The tag opens each group: 7 values at 3 to a line give lines of 3, 3 and 1. With n at 0
        // nothing is written, and a null v writes zeros.
        if (i % par_ligne == 0) l << tag;
        if constexpr (std::is_floating_point_v<T>)
            l.reel(v ? v[i] : 0.0) << "  ";
        else
            l.entier(v ? v[i] : 0) << "  ";
        if (i % par_ligne == par_ligne - 1 || i == n - 1) {
            if (!ecrit(l)) return false;
            // The line restarts empty, otherwise the next group would be added to the text just
            // written.
            l = Ligne();
        }
    }
    return true;
}

bool ecrit_compte(const char* mot, int64_t n)
{
    Ligne l;
    l << mot;
    l.entier(n);
    return ecrit(l);
}

// Largest count of values that a record may announce (the arrays are allocated from it).
constexpr int64_t ASC_MAX_VALEURS = 64 * 1024 * 1024;

// Arrays being read; released unless handed over.
struct TABLEAUX_SUR {
    double* pts = nullptr;
    unsigned tpts = 0;
    double* nou = nullptr;
    unsigned tnou = 0;
    double* nov = nullptr;
    unsigned tnov = 0;
    int32_t* nbp = nullptr;
    double** lim = nullptr;
    int nbcl = 0;
    // On an early return from lit_sur this frees what was read so far. The lists in lim go before
    // nbp, which holds their sizes: 16 bytes, two doubles, for each point.
    ~TABLEAUX_SUR()
    {
        for (int i = 0; lim && i < nbcl; ++i) freeC(lim[i], 16u * (unsigned)nbp[i]);
        freeC(lim, 8u * (unsigned)nbcl);
        freeC(nbp, 4u * (unsigned)nbcl);
        freeC(nov, tnov);
        freeC(nou, tnou);
        freeC(pts, tpts);
    }
};

bool alloue(bool garde, int64_t octets, void** p, unsigned* t)
{
    *p = nullptr;
    if (t) *t = 0;
    // When the record is only being skipped, or has no values, a null pointer with a true result
    // lets the same reading code go on. False means a real allocation failure.
    if (!garde || octets == 0) return true;
    *p = mallocC((unsigned)octets);
    if (t && *p) *t = (unsigned)octets;
    return *p != nullptr;
}

// Reads `n` values, `par_ligne` to a line tagged `tag`, into v (when not null).
int lit_lignes(const char* tag, double* v, int64_t n, int par_ligne, int vpp, int err_fin, int err_tag)
{
    // With par_ligne at 1, n counts points and each line gives vpp values; otherwise n counts
    // single values and vpp plays no part. The text starts after a five-character tag such as
    // "PO.# ". With v null, lines are still read and their tags checked.
    char l[TAILLE_LIGNE_TEXTE];
    double tmp[8];
    for (int64_t i = 0; i < n;) {
        if (!lireasci(l)) return err_fin;
        if (!commence(l, tag)) return err_tag;
        if (par_ligne == 1) {
            lit_reels(l, 5, tmp, vpp > 4 ? 4 : vpp);
            if (v)
                for (int k = 0; k < vpp; ++k) v[i * vpp + k] = tmp[k];
            ++i;
        } else {
            // The last line may be shorter: 7 values at 3 to a line are taken as 3, 3 and 1.
            int m = (int)((n - i) < par_ligne ? (n - i) : par_ligne);
            lit_reels(l, 5, tmp, m);
            if (v)
                for (int k = 0; k < m; ++k) v[i + k] = tmp[k];
            i += m;
        }
    }
    return 0;
}

// The grammar of a curve or patch record; stores into `car` only with `garde`.
int lit_sur(bool garde, int rationnel, CARREAU* car)
{
    char l[TAILLE_LIGNE_TEXTE];
    CARREAU c{};
    // Work is done on a copy, so *car is unchanged after an error. Fields the record does not
    // mention keep the caller's values; without a DEGREE line, the degree that decides below on a
    // nodal vector is therefore the caller's.
    if (garde) c = *car;
    TABLEAUX_SUR t;
    enum { COURBE_, CERCLE_, CARREAU_ } forme;
    if (!lireasci(l)) return -200;
    if (commence(l, "CURVE POIN")) {
        forme = COURBE_;
        c.nbpu = entier_jeton(l, 14);
    } else if (commence(l, "CIRCLE REF")) {
        forme = CERCLE_;
        // The line of a circle carries no count; its three reference points are implied. A circle
        // written from nbpu at 0 thus comes back with 3.
        c.nbpu = 3;
    } else if (commence(l, "PATCH POINTS U ")) {
        forme = CARREAU_;
        c.nbpu = entier_jeton(l, 16);
        if (!lireasci(l) || !commence(l, "PATCH POINTS V ")) return -202;
        c.nbpv = entier_jeton(l, 16);
        if (!lireasci(l) || !commence(l, "PATCH DRAW  U ")) return -203;
        c.nbu = entier_jeton(l, 15);
        if (!lireasci(l) || !commence(l, "PATCH DRAW  V ")) return -204;
        c.nbv = entier_jeton(l, 15);
    } else {
        return -201;
    }
    if (!lireasci(l)) return -205;
    // DEGREE lines are optional, since the writer omits them for degree 0. If there is none, l
    // already holds the REFERENCE POINTS line and must not be read past.
    if (forme == CARREAU_ && commence(l, "DEGREE U ")) {
        c.degu = entier_jeton(l, 10);
        if (!lireasci(l) || !commence(l, "DEGREE V ")) return -207;
        c.degv = entier_jeton(l, 10);
        if (!lireasci(l)) return -205;
    } else if (forme != CARREAU_ && commence(l, "DEGREE ")) {
        c.degu = entier_jeton(l, 8);
        if (!lireasci(l)) return -205;
    }
    if (c.degu < 0) return -205;
    if (c.degv < 0) return -207;
    if (!commence(l, "REFERENCE POINTS ")) return -206;
    int64_t np = entier_reel(l, 18);
    int64_t attendu = forme == CARREAU_ ? (int64_t)c.nbpu * c.nbpv : forme == COURBE_ ? c.nbpu : 3;
    // The announced count must agree with the shape: a patch of 4 by 5 needs 20. Signs are tested
    // separately because two negative counts have a positive product. The ceiling also keeps sizes
    // within 32 bits: 2^26 points of four doubles make 2^31 bytes.
    if (c.nbpu < 0 || c.nbpv < 0 || np != attendu || np > ASC_MAX_VALEURS) return -206;
    int vpp = rationnel ? 4 : 3;
    if (!alloue(garde, np * vpp * 8, (void**)&t.pts, &t.tpts)) return ASC_ERR_MEM;
    int r = lit_lignes("PO.#", t.pts, np, 1, vpp, -208, -209);
    if (r != 0) return r;
    // A nodal vector is present only with a non-zero degree, and degv decides whether it is
    // labelled U and followed by a V one.
    if (c.degu != 0) {
        if (!lireasci(l)) return -210;
        int err = c.degv != 0 ? -212 : -211;
        if (c.degv != 0) {
            if (!commence(l, "NODAL VECTOR U ")) return -212;
            c.nbnu = entier_jeton(l, 16);
        } else {
            if (!commence(l, "NODAL VECTOR ")) return -211;
            c.nbnu = entier_jeton(l, 14);
        }
        // At most points + degree + 1 values: 4 points of degree 3 allow up to 8. A smaller count
        // is accepted.
        if (c.nbnu < 0 || (int64_t)c.nbnu > (int64_t)c.nbpu + c.degu + 1) return err;
        if (!alloue(garde, (int64_t)c.nbnu * 8, (void**)&t.nou, &t.tnou)) return ASC_ERR_MEM;
        r = lit_lignes("VA.#", t.nou, c.nbnu, 3, 1, -213, -214);
        if (r != 0) return r;
        if (c.degv != 0) {
            if (!lireasci(l)) return -215;
            if (!commence(l, "NODAL VECTOR V ")) return -216;
            c.nbnv = entier_jeton(l, 16);
            if (c.nbnv < 0 || (int64_t)c.nbnv > (int64_t)c.nbpv + c.degv + 1) return -216;
            if (!alloue(garde, (int64_t)c.nbnv * 8, (void**)&t.nov, &t.tnov)) return ASC_ERR_MEM;
            r = lit_lignes("VA.#", t.nov, c.nbnv, 3, 1, -217, -218);
            if (r != 0) return r;
        }
    }
    // A patch always has this count, even when it is 0; curves and circles end before it.
    if (forme == CARREAU_) {
        if (!lireasci(l)) return -219;
        if (!commence(l, "LIMITATED CURVES ")) return -220;
        int nbcl = entier_reel(l, 18);
        if (nbcl < 0 || nbcl > ASC_MAX_VALEURS) return -220;
        if (garde && nbcl > 0) {
            t.nbp = (int32_t*)mallocC(4u * (unsigned)nbcl);
            t.lim = t.nbp ? (double**)mallocC(8u * (unsigned)nbcl) : nullptr;
            if (!t.lim) {
                // t.nbcl is still 0 here, so the array is freed with its true size now rather than
                // left to the destructor.
                freeC(t.nbp, 4u * (unsigned)nbcl);
                t.nbp = nullptr;
                return ASC_ERR_MEM;
            }
            // Entries are emptied before t.nbcl is set, so an error halfway through the curves
            // shows the destructor null lists of size 0 for those not reached.
            for (int i = 0; i < nbcl; ++i) {
                t.nbp[i] = 0;
                t.lim[i] = nullptr;
            }
            t.nbcl = nbcl;
        }
        c.nbcl = nbcl;
        for (int i = 0; i < nbcl; ++i) {
            if (!lireasci(l)) return -221;
            if (!commence(l, "UV POINTS ")) return -222;
            int n = entier_reel(l, 11);
            if (n < 0 || n > ASC_MAX_VALEURS) return -222;
            double* uv = nullptr;
            if (!alloue(garde, (int64_t)n * 16, (void**)&uv, nullptr)) return ASC_ERR_MEM;
            if (garde) {
                // Attached to t before its points are read, so a bad line releases it with the
                // rest.
                t.lim[i] = uv;
                t.nbp[i] = n;
            }
            // One UV point to a line, with two values each.
            r = lit_lignes("UV.#", uv, n, 1, 2, -223, -224);
            if (r != 0) return r;
        }
    }
    if (garde) {
        c.adrpts = t.pts;
        c.adrnou = t.nou;
        c.adrnov = t.nov;
        c.adrnbp = t.nbp;
        c.adrlim = t.lim;
        *car = c;
        // Handed over.
        t.pts = t.nou = t.nov = nullptr;
        // The pointers now belong to *car; left in t, they would be freed on return.
        t.nbp = nullptr;
        t.lim = nullptr;
        t.nbcl = 0;
    }
    return 0;
}

}  // namespace

// The counts choose the form: a non-zero nbpv makes a patch, otherwise a non-zero nbpu makes a
// curve, otherwise a circle with three points. The lines must follow the order in which lit_sur
// expects them. Returns 1, or 0 at the first line that fails.
int ecritascisur(CARREAU car)
{
    int64_t np;
    if (car.nbpv != 0) {
        np = (int64_t)car.nbpu * car.nbpv;
        if (!ecrit_compte("PATCH POINTS U #", car.nbpu) || !ecrit_compte("PATCH POINTS V #", car.nbpv) ||
            !ecrit_compte("PATCH DRAW  U #", car.nbu) || !ecrit_compte("PATCH DRAW  V #", car.nbv))
            return 0;
        // Both degrees are written even if V is 0, because the reader requires DEGREE V after
        // DEGREE U.
        if (car.degu != 0 && (!ecrit_compte("DEGREE U #", car.degu) || !ecrit_compte("DEGREE V #", car.degv)))
            return 0;
    } else if (car.nbpu != 0) {
        np = car.nbpu;
        if (!ecrit_compte("CURVE POINTS #", car.nbpu)) return 0;
        if (car.degu != 0 && !ecrit_compte("DEGREE #", car.degu)) return 0;
    } else {
        np = 3;
        if (!ecrit("CIRCLE REF:")) return 0;
    }
    if (!ecrit_compte("REFERENCE POINTS :", np)) return 0;
    // A rational shape has a fourth value for each point, so adrpts advances by 4 instead of 3.
    int vpp = car.rat ? 4 : 3;
    for (int64_t i = 0; i < np; ++i) {
        Ligne l;
        l << "PO.# ";
        for (int k = 0; k < vpp; ++k) l.reel(car.adrpts ? car.adrpts[i * vpp + k] : 0.0) << "  ";
        if (!ecrit(l)) return 0;
    }
    if (car.degu != 0) {
        if (!ecrit_compte(car.degv != 0 ? "NODAL VECTOR U #" : "NODAL VECTOR #", car.nbnu)) return 0;
        if (!ecrit_valeurs("VA.# ", car.adrnou, car.nbnu, 3)) return 0;
        if (car.degv != 0) {
            if (!ecrit_compte("NODAL VECTOR V #", car.nbnv)) return 0;
            if (!ecrit_valeurs("VA.# ", car.adrnov, car.nbnv, 3)) return 0;
        }
    }
    if (car.nbpv != 0) {
        // Written even with no curve, since the reader expects this line for each patch.
        if (!ecrit_compte("LIMITATED CURVES #", car.nbcl)) return 0;
        for (int i = 0; i < car.nbcl; ++i) {
            // Without the array of sizes, each curve is written as having no points.
            int n = car.adrnbp ? car.adrnbp[i] : 0;
            if (!ecrit_compte("UV POINTS #", n)) return 0;
            for (int j = 0; j < n; ++j) {
                Ligne l;
                l << "UV.# ";
                const double* uv = car.adrlim ? car.adrlim[i] : nullptr;
                l.reel(uv ? uv[2 * j] : 0.0) << "  ";
                l.reel(uv ? uv[2 * j + 1] : 0.0) << "  ";
                if (!ecrit(l)) return 0;
            }
        }
    }
    return 1;
}

// On success the caller owns the arrays now held in *car; on an error they have been released and
// *car is as before.
int lireascisur(int rationnel, CARREAU* car) { return lit_sur(true, rationnel, car); }

// Runs the same checks without storing anything. The non rational form also serves for rational
// records, as a fourth value on a point line is simply not read.
int sautascisur(void) { return lit_sur(false, 0, nullptr); }

int ecritascipol(int nbpts, int nbare, int nbfac, const double* pts, const int32_t* aretes,
                 const int32_t* faces)
{
    // Keywords are padded to eight characters, where lireascipol reads the counts. A line holds
    // one point, or six vertex numbers, which is three edges or two faces.
    if (!ecrit_compte("POINTS #", nbpts) || !ecrit_valeurs("PT.# ", pts, 3 * (int64_t)nbpts, 3)) return 0;
    if (!ecrit_compte("EDGES  #", nbare) || !ecrit_valeurs("ED.# ", aretes, 2 * (int64_t)nbare, 6)) return 0;
    if (!ecrit_compte("FACES  #", nbfac) || !ecrit_valeurs("FA.# ", faces, 3 * (int64_t)nbfac, 6)) return 0;
    return 1;
}

namespace {

// Reads n vertex numbers, six to a line, each below nbpts.
int lit_sommets(const char* tag, int32_t* v, int64_t n, int nbpts)
{
    char l[TAILLE_LIGNE_TEXTE];
    for (int64_t i = 0; i < n;) {
        // k is the rank of the first number on the line and goes into the result: on the second
        // line, where k is 6, -246 means a missing line and -236 a wrong tag or vertex.
        int k = (int)i;
        if (!lireasci(l)) return -240 - k;
        if (!commence(l, tag)) return -230 - k;
        int m = (int)((n - i) < 6 ? (n - i) : 6);
        double tmp[6];
        lit_reels(l, 5, tmp, m);
        for (int j = 0; j < m; ++j) {
            int s = tronque(tmp[j]);
            // Vertex numbers count from 0, so with 8 points 7 is the last one accepted; each
            // stored number can index the points.
            if (s < 0 || s >= nbpts) return -230 - k;
            v[i + j] = s;
        }
        i += m;
    }
    return 0;
}

}  // namespace

// Reads what ecritascipol writes. The outputs are emptied first and filled only after the whole
// record was accepted; the arrays then belong to the caller. A count of 0 gives a null array and
// is no error.
int lireascipol(int* nbpts, int* nbare, int* nbfac, double** pts, int32_t** aretes, int32_t** faces)
{
    char l[TAILLE_LIGNE_TEXTE];
    *pts = nullptr;
    *aretes = nullptr;
    *faces = nullptr;
    *nbpts = *nbare = *nbfac = 0;
    if (!lireasci(l)) return -250;
    if (!commence(l, "POINTS ")) return -251;
    int np = entier_reel(l, 8);
    if (np < 0 || np > ASC_MAX_VALEURS) return -251;
    // 24 bytes are the three doubles of a point.
    double* p = np ? (double*)mallocC(24u * (unsigned)np) : nullptr;
    if (np && !p) return ASC_ERR_MEM;
    int r = 0;
    for (int i = 0; i < np && r == 0; ++i) {
        if (!lireasci(l) || !commence(l, "PT.#"))
            r = -260 - i;
        else
            lit_reels(l, 5, p + 3 * i, 3);
    }
    // From here on errors are kept in r instead of returned, so that all paths reach the release
    // at the end. A non-zero r skips the remaining reads.
    int ne = 0, nf = 0;
    int32_t *a = nullptr, *f = nullptr;
    if (r == 0) {
        if (!lireasci(l)) r = -252;
        else if (!commence(l, "EDGES  ")) r = -253;
        else {
            ne = entier_reel(l, 8);
            if (ne < 0 || ne > ASC_MAX_VALEURS) r = -253;
        }
    }
    if (r == 0 && ne) {
        a = (int32_t*)mallocC(8u * (unsigned)ne);
        // np is passed as the limit for vertex numbers, so the points have to be read before edges
        // and faces.
        r = a ? lit_sommets("ED.#", a, 2 * (int64_t)ne, np) : ASC_ERR_MEM;
    }
    if (r == 0) {
        if (!lireasci(l)) r = -254;
        else if (!commence(l, "FACES  ")) r = -255;
        else {
            nf = entier_reel(l, 8);
            if (nf < 0 || nf > ASC_MAX_VALEURS) r = -255;
        }
    }
    if (r == 0 && nf) {
        f = (int32_t*)mallocC(12u * (unsigned)nf);
        r = f ? lit_sommets("FA.#", f, 3 * (int64_t)nf, np) : ASC_ERR_MEM;
    }
    if (r != 0) {
        // Sizes repeat those of the allocations: 12 bytes for a face, 8 for an edge, 24 for a
        // point.
        freeC(f, 12u * (unsigned)nf);
        freeC(a, 8u * (unsigned)ne);
        freeC(p, 24u * (unsigned)np);
        return r;
    }
    *nbpts = np;
    *nbare = ne;
    *nbfac = nf;
    *pts = p;
    *aretes = a;
    *faces = f;
    return 0;
}

// Tables of material families, materials and composites: the materials file, the order of the
// composites, the occupation by elements and the questions of the other libraries.
#include "ba_mat.h"
#include "ba_memi.h"

#include "ba_ini.h"
#include "ba_sta.h"
#include "ba_str.h"
#include "bd_geo.h"
#include "bd_loc.h"
#include "bd_unx.h"
#include "x11_lst.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

// tab_fameriau holds nbf_materiau families (at most nb_familles_materiau), tab_compsiau
// nbc_materiau composites; tab_matemem, when allocated, 255 x 32 characters.
int nb_familles_materiau = 255;
// Numbering depends on this capacity: family f owns the numbers f * 32 + 1 to f * 32 + 32. The 32
// is also written out in the lookups and in the reading, so changing this value alone would leave
// them out of step.
int nb_materiaux_famille = 32;
// Both counts also give the byte sizes handed to freeC, so they must match the length the tables
// were allocated with.
int nbf_materiau = 0;
int nbc_materiau = 0;
FAMILLE_MATERIAU* tab_fameriau = nullptr;
COMPOSI_MATERIAU* tab_compsiau = nullptr;
char* tab_matemem = nullptr;
// Index of the window whose flags the families currently carry in vis and rec; the panel code sets
// it when it reloads those flags.
int fenetre_materiau = 0;

namespace {

// Written as the first line of the file. Its start must stay equal to ENTETE_LU, or files written
// here would be refused on reading.
const char* const ENTETE = "#  Fichier de type materiau      : Ne pas modifier cette Ligne ";
const char* const ENTETE_LU = "#  Fichier de type materiau";
const char* const SEP = "   |  ";
// One character per possible material number: 255 * 32 = 8160, with number n kept at offset n - 1.
const unsigned TAILLE_MEMOIRE = 255u * 32u;

// Cuts the text to place - 1 characters and always terminates it, so place must be at least 1.
// With place 4, "Brique" becomes "Bri".
void copie_nom(char* dst, const char* src, size_t place)
{
    size_t n = 0;
    while (n + 1 < place && src[n]) {
        dst[n] = src[n];
        ++n;
    }
    dst[n] = 0;
}

// Fields of a record line, cut at '|' and trimmed.
std::vector<std::string> champs(const char* str)
{
    // The result holds at least one field, even for an empty line, because the text after the last
    // bar is pushed too. That is why the decoders may read c[0] without a test. "A | B |" gives
    // "A", "B" and an empty third field.
    std::vector<std::string> v;
    std::string cur;
    auto pousse = [&] {
        size_t a = cur.find_first_not_of(' '), b = cur.find_last_not_of(' ');
        v.push_back(a == std::string::npos ? std::string() : cur.substr(a, b - a + 1));
        cur.clear();
    };
    for (const char* p = str; *p; ++p) {
        if (*p == '|') pousse();
        else cur += *p;
    }
    pousse();
    return v;
}

int nb_barres(const char* str)
{
    int n = 0;
    for (const char* p = str; *p; ++p) n += *p == '|';
    return n;
}

// The text goes through a bounded local copy, since str_atof is given a plain character buffer.
// Infinities and NaN become 0, which lets the integer conversions that follow work on a finite
// value.
double nombre(const std::string& s)
{
    char t[TAILLE_LIGNE_TEXTE];
    copie_nom(t, s.c_str(), sizeof t);
    double v = 0.0;
    str_atof(t, &v);
    return std::isfinite(v) ? v : 0.0;
}

// Integer part, kept inside the int range.
long long entier(const std::string& s)
{
    const double v = nombre(s);
    // The limits are tested before the cast because converting a double outside the range of long
    // long is undefined. Inside it the fraction is dropped toward zero: 3.9 gives 3 and -3.9 gives
    // -3.
    if (v >= 9.0e18) return 9000000000000000000LL;
    if (v <= -9.0e18) return -9000000000000000000LL;
    return (long long)v;
}

// Narrows with saturation instead of wrapping: 3000000000 becomes 2147483647. The lower limit is
// -2147483647, so the result can be negated without overflow.
int borne(long long v) { return v > 2147483647LL ? 2147483647 : v < -2147483647LL ? -2147483647 : int(v); }

// Just the exact text "0" switches a flag off; an empty field or any other text reads as on.
char drapeau(const std::string& s) { return s == "0" ? '0' : '1'; }

std::string reel(double v)
{
    char t[BA_STR_TAMPON];
    str_ftoa(t, v, 6, 8);
    elimine_zero_fin(t);
    return t;
}

// The width is a minimum, so a longer number widens the column and loses no digit. With width 6,
// 42 is written after four blanks, which champs trims off again on reading.
std::string entier_cadre(int v, int largeur)
{
    char t[32];
    std::snprintf(t, sizeof t, "%*d", largeur, v);
    return t;
}

// freeC needs the allocated size, so nbm must still be the count the lists were made with.
// Composites are copied as plain structures that share these pointers; release the lists through
// one copy and drop the others.
void libere_membres(COMPOSI_MATERIAU& c)
{
    const unsigned n = unsigned(c.nbm > 0 ? c.nbm : 0);
    freeC(c.nma, n * NB_CAR_NOM_MATERIAU);
    freeC(c.ima, n * 4u);
    freeC(c.lma, n * 8u);
    freeC(c.cma, n * 4u);
    freeC(c.tma, n * 4u);
    c.nma = nullptr, c.ima = nullptr, c.lma = nullptr, c.cma = nullptr, c.tma = nullptr;
    c.nbm = 0;
}

// The five lists of n members, zeroed; false (and no list) when memory is short.
bool alloue_membres(COMPOSI_MATERIAU& c, int n)
{
    c.nbm = 0;
    // The old pointers are overwritten without being freed, so the composite passed in must own no
    // lists.
    c.nma = nullptr, c.ima = nullptr, c.lma = nullptr, c.cma = nullptr, c.tma = nullptr;
    if (n <= 0) return true;
    const unsigned u = unsigned(n);
    c.nma = static_cast<char(*)[NB_CAR_NOM_MATERIAU]>(mallocC(u * NB_CAR_NOM_MATERIAU));
    c.ima = static_cast<int32_t*>(mallocC(u * 4u));
    c.lma = static_cast<double*>(mallocC(u * 8u));
    c.cma = static_cast<int32_t*>(mallocC(u * 4u));
    c.tma = static_cast<int32_t*>(mallocC(u * 4u));
    // The count is set before the test because libere_membres works out the sizes to free from it
    // when one of the five allocations failed.
    c.nbm = n;
    if (!c.nma || !c.ima || !c.lma || !c.cma || !c.tma) {
        libere_membres(c);
        return false;
    }
    std::memset(c.nma, 0, u * NB_CAR_NOM_MATERIAU);
    std::memset(c.ima, 0, u * 4u);
    std::memset(c.lma, 0, u * 8u);
    std::memset(c.cma, 0, u * 4u);
    std::memset(c.tma, 0, u * 4u);
    return true;
}

// Composite j sorts after composite i (by name with the flag set, else by number).
bool apres(const COMPOSI_MATERIAU& j, const COMPOSI_MATERIAU& i, bool alpha)
{
    // Both comparisons are strict, so equal names or equal numbers do not count as after, and the
    // sorts leave such composites in their present order.
    return alpha ? compare_alpha(j.nom, i.nom) == 1 : i.index < j.index;
}

// Moves composite i into position j (< i), the ones between moving up.
void deplace(int i, int j)
{
    // The composite is saved first because the shift overwrites slot i. With i = 3 and j = 1,
    // slots 1 and 2 go to 2 and 3, then the saved one lands in 1. The ranges overlap, hence
    // memmove; the member lists follow through their pointers.
    COMPOSI_MATERIAU c = tab_compsiau[i];
    std::memmove(tab_compsiau + j + 1, tab_compsiau + j, size_t(i - j) * sizeof(COMPOSI_MATERIAU));
    tab_compsiau[j] = c;
}

// Without the state table the composites are ordered by number.
bool alpha_state() { return bstate && bstate[BS_TRI_ALPHA_MATERIAUX] != 0; }

// The pointer goes straight into the family's table and is valid until that table is reallocated
// or freed; null means that no material has this number.
CARACS_MATERIAU* materiau(int no_m)
{
    int f = 0, m = 0;
    return determine_double_indice_materiau(no_m, &f, &m) ? &tab_fameriau[f].tab[m] : nullptr;
}

// The pointer designates a slot, not a composite: after a sort, an addition or a deletion it may
// show another one, so look the number up again.
COMPOSI_MATERIAU* composite(int no_m)
{
    int c = 0;
    return determine_indice_composite(no_m, &c) ? &tab_compsiau[c] : nullptr;
}

// Factor from stored lengths to the lengths handed to callers, taken for the current piece at the
// time of the call.
double coef_unite() { return coef_bdd_uni_gen[indpiece_bdd]; }

// Reading: one family's material lines. The records kept are those numbered inside the
// family's range (f * 32 + 1 .. f * 32 + 32); a line that is no record is counted but kept as
// no material, since a fresh record carries no number of the family.
bool lit_materiaux(int f, int nbm, FAMILLE_MATERIAU* fam)
{
    std::vector<CARACS_MATERIAU> lus;
    char ligne[TAILLE_LIGNE_TEXTE];
    int compte = 0;
    // The count is tested before the read, so that the line after the last material stays in the
    // file for lit_familles.
    while (compte < nbm && text_lec(ligne)) {
        // Comment lines do not use up the announced count, unlike the malformed lines below.
        if (ligne[0] == '#') continue;
        ++compte;
        if (nb_barres(ligne) < 2) continue;
        CARACS_MATERIAU m;
        init_materiau(&m);
        decode_materiau(ligne, &m);
        // For f = 2 the numbers 65 to 96 pass. A record outside the range could not be found
        // again, since the lookup derives the family from the number.
        if (m.index < f * 32 + 1 || m.index > f * 32 + 32) continue;
        lus.push_back(m);
    }
    // Without a slot the lines have still been consumed, which leaves the reading placed on the
    // next family.
    if (!fam) return true;
    // The count announced by the file is replaced here. It stays 0 if the allocation fails and
    // otherwise becomes the number of records kept, the size that desalloue_materiau gives back.
    fam->nbm = 0;
    fam->tab = nullptr;
    if (lus.empty()) return true;
    fam->tab = static_cast<CARACS_MATERIAU*>(mallocC(unsigned(lus.size()) * sizeof(CARACS_MATERIAU)));
    if (!fam->tab) return false;
    std::memcpy(fam->tab, lus.data(), lus.size() * sizeof(CARACS_MATERIAU));
    fam->nbm = int(lus.size());
    return true;
}

// A family line whose count is outside 0..32 carries no count to trust: its slot stays fresh
// and the material lines after it (lines with "|" that are no family line) are passed over.
// Answers the line that ended the skip (empty at the end of the file).
std::string saute_materiaux()
{
    char ligne[TAILLE_LIGNE_TEXTE];
    while (text_lec(ligne)) {
        if (ligne[0] == '#') {
            if (std::strchr(ligne, '=')) return ligne;
            continue;
        }
        const int n = nb_barres(ligne);
        // Four bars mark the next family line. A returned line contains '=' or bars, so an empty
        // string can stand for the end of the file without confusion.
        if (n == 4) return ligne;
    }
    return std::string();
}

// How the family section ended: the file ran out, the composite count was reached, or reading
// stops because memory or the sort line is lacking. lit_fichier goes on to the composites in the
// second case only.
enum class Fin { Fichier, Composites, Arret };

// Family section (steps 5 of the reading); on Composites, *nbc and the sort flag are read.
Fin lit_familles(int* nbc)
{
    char tampon[TAILLE_LIGNE_TEXTE];
    std::string ligne;
    // Set when saute_materiaux has already read the next useful line: the loop must then handle
    // that line instead of reading another and losing it.
    bool en_attente = false;
    int i = 0;
    for (;;) {
        if (!en_attente) {
            if (!text_lec(tampon)) return Fin::Fichier;
            ligne = tampon;
        }
        en_attente = false;
        if (ligne[0] == '#') {
            int n = 0;
            if (std::strchr(ligne.c_str(), '=') && decode_nb_famille_materiaux_nb_composites_tri(ligne.c_str(), &n)) {
                char suite[TAILLE_LIGNE_TEXTE];
                // The writer puts no sort line when there are no composites. Reading such a file
                // therefore ends with Arret here, which loses nothing, and the sort flag keeps its
                // value.
                if (!text_lec(suite)) return Fin::Arret;
                int tri = 0;
                decode_nb_famille_materiaux_nb_composites_tri(suite, &tri);
                if (bstate) bstate[BS_TRI_ALPHA_MATERIAUX] = tri;
                *nbc = n;
                return Fin::Composites;
            }
            continue;
        }
        // Lines past the announced families are read into no slot.
        FAMILLE_MATERIAU* slot = i < nbf_materiau ? &tab_fameriau[i] : nullptr;
        if (nb_barres(ligne.c_str()) >= 4) {
            // The family starts from the default values because decode_fameriau leaves the fields
            // that the line lacks as they are.
            FAMILLE_MATERIAU f;
            init_fameriau(&f);
            decode_fameriau(ligne.c_str(), &f);
            if (f.nbm < 0 || f.nbm > nb_materiaux_famille) {
                ligne = saute_materiaux();
                if (ligne.empty()) return Fin::Fichier;
                en_attente = true;
            } else {
                // The copy must come before lit_materiaux, which then sets nbm and tab in the
                // slot; done afterwards it would wipe out the materials just read.
                if (slot) *slot = f;
                if (!lit_materiaux(i, f.nbm, slot)) return Fin::Arret;
            }
        }
        // A line with too few bars, or a family with a bad count, still uses up a rank. The
        // families after it keep their place, and with it the range their material numbers must
        // fall in.
        ++i;
    }
}

// Composite section: at most nbc composite lines; those whose number is below 20000 or whose
// member count is negative or above 8160 are dropped.
bool lit_composites(int nbc)
{
    std::vector<COMPOSI_MATERIAU> lus;
    char ligne[TAILLE_LIGNE_TEXTE];
    bool ok = true;
    for (int k = 0; k < nbc && text_lec(ligne); ++k) {
        const std::vector<std::string> c = champs(ligne);
        // Number and count are checked as long long, before decode_compsiau narrows them. A number
        // such as 3000000000 is dropped here, whereas after narrowing it would pass as 2147483647.
        const long long index = c.size() > 1 ? entier(c[1]) : 0, nbm = c.size() > 2 ? entier(c[2]) : 0;
        if (index < PREMIER_COMPOSITE || index > 2147483647LL || nbm < 0 || nbm > 255 * 32) continue;
        COMPOSI_MATERIAU cps;
        init_composite(&cps);
        decode_compsiau(ligne, &cps);
        // The vector takes a plain copy, so the member lists allocated by the decoding now belong
        // to the entry in lus, and later to the table.
        lus.push_back(cps);
    }
    if (!lus.empty()) {
        tab_compsiau = static_cast<COMPOSI_MATERIAU*>(mallocC(unsigned(lus.size()) * sizeof(COMPOSI_MATERIAU)));
        if (!tab_compsiau) {
            // The lists did not reach the table, so they must be freed here one composite at a
            // time.
            for (COMPOSI_MATERIAU& c : lus) libere_membres(c);
            return false;
        }
        std::memcpy(tab_compsiau, lus.data(), lus.size() * sizeof(COMPOSI_MATERIAU));
        nbc_materiau = int(lus.size());
    }
    // The file stores member names only; numbers, colours and widths are looked up in the
    // families, which must therefore be loaded already.
    for (int k = 0; k < nbc_materiau; ++k) raj_index_composite(&tab_compsiau[k]);
    return ok;
}

// Gives every window the same starting flags, those of the file. Families past LONG_MASQUE_STATE
// have no place in the window rows and are left out.
void copie_flags_fenetres()
{
    if (!qk || !fn) return;
    for (int w = 0; w < NB_FENETRES_STATE; ++w)
        for (int f = 0; f < nbf_materiau && f < LONG_MASQUE_STATE; ++f) {
            qk[w][f] = tab_fameriau[f].vis;
            fn[w][f] = tab_fameriau[f].rec;
        }
}

void lit_fichier()
{
    char ligne[TAILLE_LIGNE_TEXTE];
    if (!text_lec(ligne)) return;
    char debut[32];
    // The expected text has 27 characters and 28 are taken, the last being a blank that the trim
    // removes. A longer word, such as "materiaux", keeps its 28th character and is refused.
    std::snprintf(debut, sizeof debut, "%.28s", ligne);
    str_trim(debut, debut);
    if (std::strcmp(debut, ENTETE_LU) != 0) return;
    if (!text_lec(ligne)) return;
    int nbf = 0;
    if (!decode_nb_famille_materiaux_nb_composites_tri(ligne, &nbf)) return;
    // More than 255 families cannot be numbered: the first 255 are read.
    if (nbf < 0) nbf = 0;
    if (nbf > nb_familles_materiau) nbf = nb_familles_materiau;
    if (nbf > 0) {
        tab_fameriau = static_cast<FAMILLE_MATERIAU*>(mallocC(unsigned(nbf) * sizeof(FAMILLE_MATERIAU)));
        if (!tab_fameriau) return;
        // Every slot gets its defaults before the count is published, because the file may hold
        // fewer families than it announces.
        for (int f = 0; f < nbf; ++f) init_fameriau(&tab_fameriau[f]);
        nbf_materiau = nbf;
    }
    int nbc = 0;
    // Called even with no family, since it is also what reaches the composite count.
    if (lit_familles(&nbc) != Fin::Composites) return;
    if (nbc > 0) lit_composites(nbc);
}

}  // namespace

int init_materiau(CARACS_MATERIAU* mat)
{
    // Clearing the whole structure leaves texture and hachure as empty strings.
    std::memset(mat, 0, sizeof *mat);
    // Number 0 lies in no family's range, so callers must give the material a number before it can
    // be looked up.
    mat->index = 0;
    mat->aff = '1';
    mat->occ = '0';
    mat->couleur = 18;
    mat->trait = 0;
    copie_nom(mat->nom, "****", sizeof mat->nom);
    mat->hauteur = 2500.0;
    mat->longueur = 10000.0;
    mat->epaisseur = 200.0;
    mat->altmini = -999999999.0;
    mat->altmaxi = 999999999.0;
    return 0;
}

int init_fameriau(FAMILLE_MATERIAU* fam)
{
    std::memset(fam, 0, sizeof *fam);
    fam->aff = fam->vis = fam->rec = '1';
    fam->occ = '0';
    fam->nbm = 0;
    copie_nom(fam->nom, "****", sizeof fam->nom);
    // The pointer is dropped, not freed: call this on a slot that owns no material table.
    fam->tab = nullptr;
    return 0;
}

int init_composite(COMPOSI_MATERIAU* cps)
{
    // Clearing sets the member pointers to null and their count to 0, the state that
    // alloue_membres expects. The number set below is a starting value that callers replace.
    std::memset(cps, 0, sizeof *cps);
    cps->index = PREMIER_COMPOSITE;
    cps->occ = '0';
    copie_nom(cps->nom, "****", sizeof cps->nom);
    return 0;
}

int decode_nb_famille_materiaux_nb_composites_tri(const char* str, int* nbfc)
{
    *nbfc = 0;
    const char* e = std::strchr(str, '=');
    if (!e) return 0;
    std::string s(e + 1);
    const size_t a = s.find_first_not_of(' ');
    s = a == std::string::npos ? std::string() : s.substr(a);
    // Keeps the first word after the sign, so "# nbf =  12 x" is read as "12".
    s = s.substr(0, s.find(' '));
    // The small addition makes up for a decimal value falling just under a whole number: 2.99995
    // gives 3.00005, hence 3.
    const double v = nombre(s) + 0.0001;
    *nbfc = v >= 2147483647.0 ? 2147483647 : v <= -2147483647.0 ? -2147483647 : int(v);
    return 1;
}

// The count in the fifth field is stored as announced, without a check against the capacity; the
// caller must test it before using it as a table length.
int decode_fameriau(const char* str, FAMILLE_MATERIAU* fam)
{
    const std::vector<std::string> c = champs(str);
    copie_nom(fam->nom, c[0].c_str(), sizeof fam->nom);
    if (c.size() > 1) fam->aff = drapeau(c[1]);
    if (c.size() > 2) fam->vis = drapeau(c[2]);
    if (c.size() > 3) fam->rec = drapeau(c[3]);
    if (c.size() > 4) fam->nbm = borne(entier(c[4]));
    return 0;
}

// The field order must stay that of chaine_materiau. Fields absent from the line leave mat
// unchanged, so it has to be initialised beforehand.
int decode_materiau(const char* str, CARACS_MATERIAU* mat)
{
    const std::vector<std::string> c = champs(str);
    const size_t n = c.size();
    copie_nom(mat->nom, c[0].c_str(), sizeof mat->nom);
    if (n > 1) mat->aff = drapeau(c[1]);
    if (n > 2) {
        const int v = borne(entier(c[2]));
        // A zero or negative number is taken as 1, which the range test of lit_materiaux then
        // accepts in family 0 and refuses elsewhere.
        mat->index = v <= 0 ? 1 : v;
    }
    if (n > 3) copie_nom(mat->texture, c[3].c_str(), sizeof mat->texture);
    if (n > 4) mat->couleur = std::max(0, borne(entier(c[4])));
    if (n > 5) mat->trait = std::max(0, borne(entier(c[5])));
    if (n > 6) mat->epaisseur = nombre(c[6]);
    if (n > 7) mat->hauteur = nombre(c[7]);
    if (n > 8) mat->longueur = nombre(c[8]);
    if (n > 9) copie_nom(mat->hachure, c[9].c_str(), sizeof mat->hachure);
    if (n > 10) mat->altmini = nombre(c[10]);
    if (n > 11) mat->altmaxi = nombre(c[11]);
    return 0;
}

int decode_compsiau(const char* str, COMPOSI_MATERIAU* cps)
{
    const std::vector<std::string> c = champs(str);
    copie_nom(cps->nom, c[0].c_str(), sizeof cps->nom);
    if (c.size() > 1) cps->index = borne(entier(c[1]));
    const int n = c.size() > 2 ? borne(entier(c[2])) : 0;
    if (n <= 0) return 0;
    // On failure the composite keeps its name and number but has no members.
    if (!alloue_membres(*cps, n)) return 0;
    // The names start at field 3. From "Mur | 20000 | 2 | A | B |", k = 0 takes A and k = 1 takes
    // B, and the empty last field is ignored. If the line has fewer names than announced, the
    // remaining ones stay empty.
    for (int k = 0; k < n && size_t(k + 3) < c.size(); ++k)
        copie_nom(cps->nma[k], c[size_t(k) + 3].c_str(), NB_CAR_NOM_MATERIAU);
    return 0;
}

// str must be large enough for the whole line, since strcpy does not check; the same holds for the
// two functions below.
int chaine_fameriau(char* str, const FAMILLE_MATERIAU* fam)
{
    std::string s = std::string(fam->nom) + SEP + fam->aff + SEP + fam->vis + SEP + fam->rec + SEP + entier_cadre(fam->nbm, 6);
    std::strcpy(str, s.c_str());
    return 0;
}

int chaine_materiau(char* str, const CARACS_MATERIAU* m)
{
    std::string s = std::string(m->nom) + SEP + m->aff + SEP + entier_cadre(m->index, 6) + SEP + m->texture + SEP +
                    entier_cadre(m->couleur, 3) + SEP + entier_cadre(m->trait, 3) + SEP + reel(m->epaisseur) + SEP +
                    reel(m->hauteur) + SEP + reel(m->longueur) + SEP + m->hachure + SEP + reel(m->altmini) + SEP +
                    reel(m->altmaxi);
    std::strcpy(str, s.c_str());
    return 0;
}

int chaine_compsiau(char* str, const COMPOSI_MATERIAU* cps)
{
    std::string s = std::string(cps->nom) + SEP + entier_cadre(cps->index, 6) + SEP + entier_cadre(cps->nbm, 6) + SEP;
    // The line grows with the number of members, so the caller has to size its buffer from nbm.
    for (int k = 0; k < cps->nbm; ++k) s += std::string(cps->nma[k]) + SEP;
    std::strcpy(str, s.c_str());
    return 0;
}

int alloue_materiau(void) { return alloue_materiau_nom(sstate[1], "DEFAULT.MAT"); }

int ecrit_materiau(void) { return ecrit_materiau_nom(sstate[1], "DEFAULT.MAT"); }

// Answers 0 whether or not the file could be read; the counts and tables tell what was loaded.
int alloue_materiau_nom(const char* adr, const char* nom)
{
    // Tables still held would be lost: they are given back first.
    if (tab_fameriau || tab_compsiau || tab_matemem) desalloue_materiau();
    tab_matemem = static_cast<char*>(mallocC(TAILLE_MEMOIRE));
    if (!tab_matemem) return 0;
    // The character '0' is written, not a zero byte, because these cells are compared with the occ
    // flags of the materials.
    std::memset(tab_matemem, '0', TAILLE_MEMOIRE);
    nbf_materiau = nbc_materiau = 0;
    if (text_open(adr, nom, 2) != 0) return 0;
    lit_fichier();
    text_close();
    // Comes after the reading because it copies the flags of the loaded families.
    copie_flags_fenetres();
    return 0;
}

int ecrit_materiau_nom(const char* adr, const char* nom)
{
    if (text_open(adr, nom, 1) != 0) return 0;
    // Deleted families are hidden, not removed. Those after the last shown one are left out of the
    // file, but a hidden one in between must be written, or the families behind it would change
    // rank and their material numbers would no longer fit. With aff 1, 0, 1, 0, three are written.
    int dernier = -1;
    for (int f = 0; f < nbf_materiau; ++f)
        if (tab_fameriau[f].aff != '0') dernier = f;
    std::string ligne;
    char* t = nullptr;
    size_t place = 0;
    auto ecrit = [&](const std::string& s) { return text_ecr(s.c_str()) != 0; };
    // The buffer grows when needed and does not keep its content; each line is built and written
    // before the next request.
    auto tampon = [&](size_t n) {
        if (n > place) {
            delete[] t;
            t = new char[n];
            place = n;
        }
        return t;
    };
    // ok carries the first failure through the rest of the function, so nothing more is written
    // after a line that could not be.
    bool ok = ecrit(ENTETE) && ecrit("# nbf =  " + std::to_string(dernier + 1));
    for (int f = 0; ok && f <= dernier; ++f) {
        FAMILLE_MATERIAU& fam = tab_fameriau[f];
        int n = 0;
        for (int m = 0; m < fam.nbm; ++m)
            if (fam.tab[m].aff != '0') n = m + 1;
        const int nbm = fam.nbm;
        // The count is lowered just while the line is built, so the file announces the n materials
        // that follow. It must be restored, as lookups and freeing depend on the real one.
        fam.nbm = n;
        chaine_fameriau(tampon(BA_STR_TAMPON + 64), &fam);
        fam.nbm = nbm;
        ok = ecrit(t);
        for (int m = 0; ok && m < n; ++m) {
            chaine_materiau(tampon(BA_STR_TAMPON + 256), &fam.tab[m]);
            ok = ecrit(t);
        }
    }
    if (ok) ok = ecrit("# nbc =  " + std::to_string(nbc_materiau));
    // The sort line goes with the composites and must come directly after their count, where
    // lit_familles reads it.
    if (ok && nbc_materiau != 0) {
        ok = ecrit("# tri =  " + std::to_string(bstate ? bstate[BS_TRI_ALPHA_MATERIAUX] : 0));
        for (int c = 0; ok && c < nbc_materiau; ++c) {
            chaine_compsiau(tampon(64 + 48 * size_t(tab_compsiau[c].nbm + 2)), &tab_compsiau[c]);
            ok = ecrit(t);
        }
    }
    delete[] t;
    text_close();
    return 0;
}

int desalloue_materiau(void)
{
    // The lists inside the composites go before the table that points to them; the families below
    // follow the same order. Resetting counts and pointers lets a later load start from empty
    // tables.
    for (int c = 0; c < nbc_materiau; ++c) libere_membres(tab_compsiau[c]);
    freeC(tab_compsiau, unsigned(nbc_materiau) * sizeof(COMPOSI_MATERIAU));
    tab_compsiau = nullptr;
    nbc_materiau = 0;
    freeC(tab_matemem, TAILLE_MEMOIRE);
    tab_matemem = nullptr;
    for (int f = 0; f < nbf_materiau; ++f) {
        freeC(tab_fameriau[f].tab, unsigned(tab_fameriau[f].nbm) * sizeof(CARACS_MATERIAU));
        tab_fameriau[f].tab = nullptr;
    }
    freeC(tab_fameriau, unsigned(nbf_materiau) * sizeof(FAMILLE_MATERIAU));
    tab_fameriau = nullptr;
    nbf_materiau = 0;
    return 0;
}

int init_visrec_tousmateriaux(void)
{
    // The rows kept for each window are not changed, so the next reload of a window's flags
    // replaces these values.
    for (int f = 0; f < nbf_materiau; ++f) tab_fameriau[f].vis = tab_fameriau[f].rec = '1';
    return 0;
}

int determine_double_indice_materiau(int no_m, int* inf, int* inm)
{
    *inf = *inm = 0;
    if (no_m <= 0) return 0;
    // Number 70 gives (70 - 1) / 32 = 2, the family that owns 65 to 96. Its table is then
    // searched, since positions may have gaps or another order. On failure both indices are 0,
    // which is also a valid place, so test the result.
    const int f = (no_m - 1) / 32;
    if (f >= nbf_materiau) return 0;
    for (int m = 0; m < tab_fameriau[f].nbm; ++m)
        if (tab_fameriau[f].tab[m].index == no_m) {
            *inf = f, *inm = m;
            return 1;
        }
    return 0;
}

int determine_indice_composite(int no_m, int* inc)
{
    *inc = 0;
    if (no_m < PREMIER_COMPOSITE) return 0;
    // A linear search is needed because the table may be in name order.
    for (int c = 0; c < nbc_materiau; ++c)
        if (tab_compsiau[c].index == no_m) {
            *inc = c;
            return 1;
        }
    return 0;
}

int compare_alpha(const char* nom1, const char* nom2)
{
    const size_t l1 = std::strlen(nom1), l2 = std::strlen(nom2), l = std::min(l1, l2);
    for (size_t k = 0; k < l; ++k) {
        // Bytes are compared as signed values, so those from 128 up sort before plain letters on
        // every platform. If one name begins the other, the longer comes after: "Murs" against
        // "Mur" gives 1, and equal names give 0.
        const int8_t a = int8_t(nom1[k]), b = int8_t(nom2[k]);
        if (a != b) return b < a ? 1 : 0;
    }
    return l2 < l1 ? 1 : 0;
}

int tri_alpha_index_composite(void)
{
    const bool alpha = alpha_state();
    // Insertion sort: slots before i are in order, and composite i goes in front of the first that
    // sorts after it. Numbers 20002, 20000, 20001 become 20000, 20002, 20001, then 20000, 20001,
    // 20002.
    for (int i = 1; i < nbc_materiau; ++i)
        for (int j = 0; j < i; ++j)
            if (apres(tab_compsiau[j], tab_compsiau[i], alpha)) {
                deplace(i, j);
                break;
            }
    return 0;
}

int tri_dernier_elt_composite(void)
{
    const bool alpha = alpha_state();
    // A single insertion step, so all composites but the last must already be in the current
    // order. With an empty table i is -1 and nothing happens.
    const int i = nbc_materiau - 1;
    for (int j = 0; j < i; ++j)
        if (apres(tab_compsiau[j], tab_compsiau[i], alpha)) {
            deplace(i, j);
            break;
        }
    return 0;
}

int raj_index_composite(COMPOSI_MATERIAU* cps)
{
    cps->largeur = 0.0;
    for (int k = 0; k < cps->nbm; ++k) {
        cps->ima[k] = cps->cma[k] = cps->tma[k] = 0;
        cps->lma[k] = 0.0;
        bool trouve = false;
        for (int f = 0; f < nbf_materiau && !trouve; ++f)
            for (int m = 0; m < tab_fameriau[f].nbm && !trouve; ++m) {
                const CARACS_MATERIAU& mat = tab_fameriau[f].tab[m];
                // Members are matched by exact name and the first match in family order wins. A
                // name found nowhere keeps zeros and adds nothing to the width; members of 200 and
                // 50 give 250.
                if (std::strcmp(mat.nom, cps->nma[k]) != 0) continue;
                trouve = true;
                cps->ima[k] = mat.index;
                cps->cma[k] = mat.couleur;
                cps->tma[k] = mat.trait;
                cps->lma[k] = mat.epaisseur;
                cps->largeur += mat.epaisseur;
            }
    }
    return 0;
}

int init_occupation_materiaux(void)
{
    for (int f = 0; f < nbf_materiau; ++f) {
        tab_fameriau[f].occ = '0';
        for (int m = 0; m < tab_fameriau[f].nbm; ++m) tab_fameriau[f].tab[m].occ = '0';
    }
    for (int c = 0; c < nbc_materiau; ++c) tab_compsiau[c].occ = '0';
    return 1;
}

namespace {

void marque_materiau(int no_m)
{
    int f = 0, m = 0;
    if (!determine_double_indice_materiau(no_m, &f, &m)) return;
    tab_fameriau[f].tab[m].occ = '1';
    // The family is marked along with its material, so its own list line can show the use.
    tab_fameriau[f].occ = '1';
}

// The material of a shown element, or each one of its composite.
void marque_ngda(int no_m)
{
    if (no_m < PREMIER_COMPOSITE) {
        marque_materiau(no_m);
        return;
    }
    COMPOSI_MATERIAU* c = composite(no_m);
    if (!c) return;
    c->occ = '1';
    // Members whose name was not found have number 0, which marque_materiau ignores.
    for (int k = 0; k < c->nbm; ++k) marque_materiau(c->ima[k]);
}

}  // namespace

int determine_occupation_materiaux_unitaire(int pos)
{
    // The answer 0 tells that pos is no usable position. An element that is invalid or not shown
    // answers 1 without marking anything. Marks are only added here, so clear them before a full
    // pass.
    if (pos < 12 || fin_elt(pos)) return 0;
    if (!valid_elt(pos) || !l_exis(pos) || !l_visu(pos)) return 1;
    marque_ngda(l_ngda(pos));
    return 1;
}

namespace {

void occupation_complete()
{
    init_occupation_materiaux();
    // The common usage list saves a walk over the elements when there is one; otherwise each
    // element is visited up to the end.
    if (const USAGE_ELTS* u = usage_commune())
        for (int k = 0; k < u->nb_materiaux; ++k) marque_ngda(u->materiaux[k]);
    else
        for (int n = 12; !fin_elt(n); ++n) determine_occupation_materiaux_unitaire(n);
}

}  // namespace

int determine_occupation_materiaux(void)
{
    occupation_complete();
    if (!tab_matemem) return 1;
    for (int f = 0; f < nbf_materiau; ++f)
        for (int m = 0; m < tab_fameriau[f].nbm; ++m) {
            const int no = tab_fameriau[f].tab[m].index;
            // Records the state that traite_difference_occupation_materiaux will compare with;
            // number n goes to cell n - 1.
            if (no >= 1 && unsigned(no) <= TAILLE_MEMOIRE) tab_matemem[no - 1] = tab_fameriau[f].tab[m].occ;
        }
    return 1;
}

int traite_difference_occupation_materiaux(void)
{
    occupation_complete();
    if (!tab_matemem) return 1;
    bool change = false;
    for (int f = 0; f < nbf_materiau; ++f)
        for (int m = 0; m < tab_fameriau[f].nbm; ++m) {
            const CARACS_MATERIAU& mat = tab_fameriau[f].tab[m];
            if (mat.index < 1 || unsigned(mat.index) > TAILLE_MEMOIRE || tab_matemem[mat.index - 1] == mat.occ) continue;
            // The record is updated along with the comparison, so the same difference is not
            // reported by the next call.
            tab_matemem[mat.index - 1] = mat.occ;
            change = true;
        }
    // Without a difference the lists and the active name are not redrawn.
    if (!change) return 1;
    for (int liste : {3, 4, 22})
        if (grx_test_liste_ouverte(liste)) {
            maj_liste_state(liste);
            grx_modif_items_liste(liste);
        }
    maj_nom_materiau_actif(istate[IS_MATERIAU]);
    return 1;
}

int indique_couleur_materiau(int no_m, int* coul)
{
    const CARACS_MATERIAU* m = materiau(no_m);
    // On failure the output is left as it was, so callers must test the result; the same holds for
    // the other single-value questions below.
    if (!m) return 0;
    *coul = m->couleur;
    return 1;
}

int indique_trait_materiau(int no_m, int* trait)
{
    const CARACS_MATERIAU* m = materiau(no_m);
    if (!m) return 0;
    *trait = m->trait;
    return 1;
}

int indique_texture_materiau(int no_m, char* nom)
{
    const CARACS_MATERIAU* m = materiau(no_m);
    if (!m) return 0;
    // nom must have room for the full texture field, since the copy is not bounded.
    std::strcpy(nom, m->texture);
    return 1;
}

int indique_hachure_materiau(int no_m, char* nom)
{
    const CARACS_MATERIAU* m = materiau(no_m);
    if (!m) return 0;
    std::strcpy(nom, m->hachure);
    return 1;
}

int indique_nom_materiau(int no_m, char* nom)
{
    const CARACS_MATERIAU* m = materiau(no_m);
    if (!m) return 0;
    std::strcpy(nom, m->nom);
    return 1;
}

int indique_caracs_composite(int no_m, int* no_c, int* nbm, double* largeur)
{
    *no_c = *nbm = 0;
    *largeur = 0.0;
    int c = 0;
    if (!determine_indice_composite(no_m, &c)) return 0;
    *no_c = c;
    *nbm = tab_compsiau[c].nbm;
    *largeur = tab_compsiau[c].largeur * coef_unite();
    return 1;
}

int indique_caracs_composite_unitaire(int no_c, int ind, int* force, int* couleur, int* trait, double* largeur)
{
    *force = 0;
    *largeur = 0.0;
    // no_c is a position in the table, as given by indique_caracs_composite, not a composite
    // number. On failure couleur and trait are not written, while force and largeur are 0.
    if (no_c < 0 || no_c >= nbc_materiau || ind < 0 || ind >= tab_compsiau[no_c].nbm) return 0;
    const COMPOSI_MATERIAU& c = tab_compsiau[no_c];
    *force = c.ima[ind];
    *couleur = c.cma[ind];
    *trait = c.tma[ind];
    *largeur = c.lma[ind] * coef_unite();
    return 1;
}

// ind is taken as a material number.
int lit_altitude_materiau(double* min, double* max, int ind)
{
    *min = -999999999.9;
    *max = 999999999.9;
    // With an unknown number the wide limits set above remain; the limits of a known material are
    // given as stored, without the unit factor.
    const CARACS_MATERIAU* m = materiau(ind);
    if (!m) return 0;
    *min = m->altmini;
    *max = m->altmaxi;
    return 1;
}

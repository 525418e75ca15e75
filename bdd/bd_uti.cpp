// Version identity of the library, init files of numbered parameter records, and the string
// helpers they need.
#include "bd_uti.h"

#include <charconv>
#include <cstring>
#include <string>
#include <string_view>

#include "bd_bin.h"

const int32_t nov_bdd_produit = NOV_BDD_PRODUIT;
int32_t cas_bdd_produit = 0;
char nom_bdd_produit[256] = "";
char str_etat[TAILLE_ETAT] = {};
int32_t taille_init = 0;

namespace {

// Names carried by the release labels of releases 1 to 9.
const char* const NOMS_RELEASE[9] = {"ORIGINE", "AUBE", "AURORE", "MATIN", "MIDI",
                                     "ZENITH", "SOLSTICE", "CREPUSCULE", "HORIZONTAL"};

const char* nom_edition(int cas)
{
    switch (cas) {
    case 0: return "USAGE INTERNE";
    case 1: return "ZORVAN";
    case 2: return "MERIDOVALCE";
    default: return "";
    }
}

// On-file size of a record: marker and header (22 bytes), its numbers and its texts.
int64_t taille_enr(int ni, int nr, const char* textes, int ns)
{
    int64_t t = 22 + 4 * (int64_t)ni + 8 * (int64_t)nr;
    for (int i = 0; i < ns; ++i) t += (int64_t)strnlen(textes + (size_t)i * INIT_LONG_TEXTE, INIT_LONG_TEXTE) + 1;
    return t;
}

struct Entete {
    int32_t type = 0;  // the record count n
    int32_t ent[INIT_MAX_ENT] = {};
    int32_t ni = 0;
    int32_t longueur = 0;
};

int lit_entete(Entete* e)
{
    int code = bin_posit_fic(0);
    if (code) return code;
    e->type = -1;
    e->ni = INIT_MAX_ENT;
    int32_t nr = 0, ns = 0;
    return bin_lire_f80(&e->longueur, &e->type, e->ent, &e->ni, nullptr, &nr, nullptr, &ns);
}

int ecrit_entete(const Entete& e)
{
    int code = bin_posit_fic(0);
    if (code) return code;
    int32_t lg = 0;
    return bin_ecrit_f80(&lg, e.type, e.ent, e.ni, nullptr, 0, nullptr, 0);
}

// Offset of record k: the sizes of the records before it.
int64_t debut_enr(const Entete& e, int k)
{
    int64_t pos = 0;
    for (int i = 0; i < k && i < e.ni; ++i) pos += e.ent[i];
    return pos;
}

bool comptes_valides(int ni, int nr, int ns)
{
    return ni >= 0 && ni <= INIT_MAX_ENT && nr >= 0 && ns >= 0;
}

// The integers in a work array of 30, the rest 0; the texts blank-padded in place.
void prepare_enr(int32_t* travail, const int32_t* ent, int ni, char* textes, int ns)
{
    for (int i = 0; i < INIT_MAX_ENT; ++i) travail[i] = i < ni && ent ? ent[i] : 0;
    for (int i = 0; i < ns; ++i) uti_blanc(textes + (size_t)i * INIT_LONG_TEXTE, INIT_LONG_TEXTE - 1);
}

}  // namespace

// --- version identity ---

int lit_caracs_version(int mode_date, int* version, int* release, char* date)
{
    if (version) *version = NOV_BDD_PRODUIT;
    if (release) *release = REL_BDD_PRODUIT;
    if (date) std::strcpy(date, mode_date == 1 ? "04-02-97" : "02-04-97");
    return 0;
}

int initialise_version_nom(int cas, int* version, int* release, char* date, char* nom)
{
    cas_bdd_produit = cas;
    std::strcpy(nom_bdd_produit, nom_edition(cas));
    if (nom) std::strcpy(nom, nom_bdd_produit);
    return lit_caracs_version(1, version, release, date);
}

int indique_nom_version(char* nom)
{
    if (nom) std::strcpy(nom, nom_bdd_produit);
    return 0;
}

int convert_logo_version(int version, int, char* texte)
{
    char majeur[40], mineur[40];
    bdd_str_ftoa(majeur, (double)(version / 1000), 2, 0);
    bdd_str_ftoa(mineur, (double)(version % 1000), 1, 0);
    std::string s = std::string("Ver.") + majeur + "." + mineur + " ";
    std::strcpy(texte, s.c_str());
    return 0;
}

int chaine_logo_version(int, int, const char* date, char* texte)
{
    std::strcpy(texte, date ? date : "");
    return 0;
}

int chaine_logo_release(int, int release, char* texte)
{
    texte[0] = 0;
    if (release < 1 || release > 9) return 0;
    std::string_view nom = NOMS_RELEASE[release - 1];
    std::string s = "-   " + std::string(nom);
    if (nom.size() < 11) s.append(10 - nom.size(), ' ').append("-");
    std::strcpy(texte, s.c_str());
    return 0;
}

int ouvre_etat(const char* texte)
{
    if (texte) std::memcpy(str_etat, texte, TAILLE_ETAT);
    return 0;
}

int trie_etat(int i)
{
    return i >= 0 && i < TAILLE_ETAT && str_etat[i] != 0 ? 1 : 0;
}

// --- init files ---

int ouvre_init(const char* repertoire, const char* nom)
{
    return bin_open_fic(repertoire, nom, 3) == 0 ? 0 : -1;
}

int ferme_init(void)
{
    return bin_close_fic();
}

int cree_init(const char* repertoire, const char* nom, int n, int, int, int)
{
    if (n < 0 || n > INIT_MAX_REC) return 1;
    int code = bin_open_fic(repertoire, nom, 1);
    if (code) return code;
    ferme_init();
    if (ouvre_init(repertoire, nom)) return -1;
    Entete e;
    e.type = n;
    e.ni = n + 1;
    if ((code = ecrit_entete(e))) return code;
    e.ent[0] = (int32_t)taille_enr(e.ni, 0, nullptr, 0);
    taille_init = e.ent[0];
    return ecrit_entete(e);
}

int premiers_init(int k, const int32_t* ent, int ni, const double* ree, int nr, char* textes, int ns)
{
    if (k < 1) return 1;
    if (!comptes_valides(ni, nr, ns)) return ERR_INIT_CAPACITE;
    int32_t travail[INIT_MAX_ENT];
    prepare_enr(travail, ent, ni, textes, ns);
    int32_t lg = 0;
    int code = bin_ecrit_f80(&lg, k, travail, ni, ree, nr, textes, ns);
    if (code) return code;
    taille_init += lg;
    Entete e;
    if ((code = lit_entete(&e))) return code;
    if (e.type < k) return 1;
    if (k >= e.ni) return 1;
    e.ent[k] = lg;
    if ((code = ecrit_entete(e))) return code;
    return bin_posit_fic(taille_init);
}

int ecriture_init(int k, const int32_t* ent, int ni, const double* ree, int nr, char* textes, int ns)
{
    if (k < 1) return 1;
    if (!comptes_valides(ni, nr, ns)) return ERR_INIT_CAPACITE;
    Entete e;
    int code = lit_entete(&e);
    if (code) return code;
    if (e.type < k || k >= e.ni) return 1;
    int32_t travail[INIT_MAX_ENT];
    prepare_enr(travail, ent, ni, textes, ns);
    // A record of another size would overwrite the next one.
    if (e.ent[k] != 0 && taille_enr(ni, nr, textes, ns) != e.ent[k]) return ERR_INIT_CAPACITE;
    int64_t pos = debut_enr(e, k);
    if (pos > INT32_MAX) return BIN_ERR_POSITION;
    if ((code = bin_posit_fic((int32_t)pos))) return code;
    int32_t lg = 0;
    return bin_ecrit_f80(&lg, k, travail, ni, ree, nr, textes, ns);
}

int lecture_init(int k, int32_t* ent, int* ni, double* ree, int* nr, char* textes, int* ns)
{
    int place_ent = ni ? *ni : 0, place_ree = nr ? *nr : 0, place_str = ns ? *ns : 0;
    Entete e;
    int code = lit_entete(&e);
    if (code) return code;
    if (ni) *ni = e.ni;
    if (nr) *nr = 0;
    if (ns) *ns = 0;
    if (k < 0 || e.type < k || k >= e.ni) return 1;
    int64_t pos = debut_enr(e, k);
    if (pos > INT32_MAX) return BIN_ERR_POSITION;
    if ((code = bin_posit_fic((int32_t)pos))) return code;
    int32_t travail[INIT_MAX_ENT] = {};
    int32_t type = -1, lni = INIT_MAX_ENT, lnr = place_ree, lns = place_str, lg = 0;
    code = bin_lire_f80(&lg, &type, travail, &lni, place_ree > 0 ? ree : nullptr, &lnr,
                        place_str > 0 ? textes : nullptr, &lns);
    if (code) return code;
    if (lni > place_ent) return BIN_ERR_TEXTE;
    for (int i = 0; i < lni; ++i) ent[i] = travail[i];
    for (int i = 0; i < lns; ++i) {
        char* t = textes + (size_t)i * INIT_LONG_TEXTE;
        t[INIT_LONG_TEXTE - 1] = 0;
        uti_trim(t, t);
    }
    if (ni) *ni = lni;
    if (nr) *nr = lnr;
    if (ns) *ns = lns;
    return 0;
}

// --- string helpers ---

int uti_trim(char* dest, const char* source)
{
    std::string_view t = source;
    size_t d = t.find_first_not_of(' ');
    if (d == std::string_view::npos) {
        dest[0] = 0;
        return 1;
    }
    size_t f = t.find_last_not_of(' ');
    size_t lg = f - d + 1;
    std::memmove(dest, source + d, lg);
    dest[lg] = 0;
    return 1;
}

int uti_blanc(char* texte, int n)
{
    size_t lg = std::strlen(texte);
    if (n > 0 && lg < (size_t)n) {
        std::memset(texte + lg, ' ', (size_t)n - lg);
        texte[n] = 0;
    }
    return 1;
}

int bdd_str_blanc(char* texte, int n)
{
    return uti_blanc(texte, n);
}

int bdd_str_ftoa(char* dest, double valeur, int largeur, int decimales)
{
    if (largeur >= 35 || decimales >= 35 || largeur < 0 || decimales < 0) return 0;
    // Fixed-point in the C form whatever the locale.
    char chiffres[400];
    auto r = std::to_chars(chiffres, chiffres + sizeof chiffres, valeur, std::chars_format::fixed, decimales);
    size_t lg = r.ec == std::errc() ? (size_t)(r.ptr - chiffres) : 0;
    size_t blancs = lg < (size_t)largeur ? (size_t)largeur - lg : 0;
    std::memset(dest, ' ', blancs);
    std::memcpy(dest + blancs, chiffres, lg);
    dest[blancs + lg] = 0;
    return 1;
}

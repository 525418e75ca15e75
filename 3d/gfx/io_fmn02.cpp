// Function codes for the control loop: a button, a key, a typed "!" code or a command word of the
// macro file; the macro table, and the number of the running function.
#include "io_fmn.h"
#include "gx_int.h"
#include "gr_ent.h"
#include "io_tbl.h"
#include "io_pan.h"
#include "gr_fen_trav.h"
#include "ba_mem.h"
#include "ba_pce.h"
#include "ba_plt.h"
#include "agc.h"
#include "io_fmn_derou.h"
#include "io_uti.h"
#include "x11_edi.h"
#include "ba_dem.h"
#include "ba_tour.h"
#include "ba_vue.h"
#include "ba_trc.h"

#include "ba_sta.h"
#include "ba_str.h"
#include "bd_max.h"
#include "bd_unx.h"
#include "zvx11.h"

#include <climits>
#include <cmath>
#include <cstring>

namespace {

int nofo_courant = -9999;

// Macro i: its command word sfctdirect[i] (upper case, strlen + 1 bytes) and its codes
// nfctdirect[i] (entry 0 the count k, then k codes; k + 1 ints). All from grx_malloc.
int nbfctdirect = 0;
char** sfctdirect = nullptr;
int** nfctdirect = nullptr;

const int PAS_MACROS = 150;
const int CODE_MAXI = 32769;

// The table being read: its two arrays hold place_noms and place_codes entries, `nombre` of
// them used.
struct Lecture {
    char** noms = nullptr;
    int** codes = nullptr;
    int nombre = 0;
    int place_noms = 0, place_codes = 0;
};

void libere_entrees(char** noms, int** codes, int nombre)
{
    for (int i = nombre - 1; i >= 0; i--) {
        grx_free(reinterpret_cast<char*>(codes[i]), unsigned(codes[i][0] + 1) * sizeof(int));
        grx_free(noms[i], unsigned(strlen(noms[i]) + 1));
    }
}

void libere_lecture(Lecture& l, bool entrees)
{
    if (entrees)
        libere_entrees(l.noms, l.codes, l.nombre);
    grx_free(reinterpret_cast<char*>(l.noms), unsigned(l.place_noms) * sizeof(char*));
    grx_free(reinterpret_cast<char*>(l.codes), unsigned(l.place_codes) * sizeof(int*));
    l = Lecture{};
}

// Another PAS_MACROS entries in both arrays; false when memory ran out.
bool agrandit(Lecture& l)
{
    unsigned avant = unsigned(l.place_noms), apres = avant + PAS_MACROS;
    char* n = grx_realloc(reinterpret_cast<char*>(l.noms), avant * sizeof(char*), apres * sizeof(char*));
    if (!n)
        return false;
    l.noms = reinterpret_cast<char**>(n);
    l.place_noms = int(apres);
    char* c = grx_realloc(reinterpret_cast<char*>(l.codes), avant * sizeof(int*), apres * sizeof(int*));
    if (!c)
        return false;
    l.codes = reinterpret_cast<int**>(c);
    l.place_codes = int(apres);
    return true;
}

// One code piece: a value not above 0 or above CODE_MAXI, or no number, counts as 0.
int lit_code(const char* piece)
{
    char t[TAILLE_LIGNE_TEXTE];
    snprintf(t, sizeof t, "%s", piece);
    char net[TAILLE_LIGNE_TEXTE];
    str_trim(net, t);
    double v = 0;
    if (!str_atof(net, &v) || !(v > 0) || v > CODE_MAXI)
        return 0;
    return int(v);
}

// Decodes one trimmed line into the next entry; 1 when it holds a macro, 0 when it is skipped,
// -1 when memory ran out.
int decode_ligne(const char* ligne, Lecture& l)
{
    int n = int(strlen(ligne));
    if (ligne[0] == '#' || n < 5)
        return 0;
    int fin_mot = 0;
    while (ligne[fin_mot] && ligne[fin_mot] != ' ')
        fin_mot++;
    char mot[TAILLE_LIGNE_TEXTE];
    snprintf(mot, sizeof mot, "%.*s", fin_mot, ligne);
    trim_upc(mot);
    char reste[TAILLE_LIGNE_TEXTE];
    snprintf(reste, sizeof reste, "%s", ligne + fin_mot);
    if (char* diese = strchr(reste, '#'))
        *diese = 0;
    char texte_codes[TAILLE_LIGNE_TEXTE];
    str_trim(texte_codes, reste);
    // A word without any code names nothing to run.
    if (!texte_codes[0])
        return 0;
    int k = 1;
    for (const char* p = texte_codes; *p; p++)
        k += *p == '-';
    char* nom = grx_malloc(unsigned(strlen(mot) + 1));
    int* codes = reinterpret_cast<int*>(grx_malloc(unsigned(k + 1) * sizeof(int)));
    if (!nom || !codes) {
        grx_free(nom, unsigned(strlen(mot) + 1));
        grx_free(reinterpret_cast<char*>(codes), unsigned(k + 1) * sizeof(int));
        return -1;
    }
    strcpy(nom, mot);
    codes[0] = k;
    int i = 1;
    for (char* piece = texte_codes;; i++) {
        char* tiret = strchr(piece, '-');
        if (tiret)
            *tiret = 0;
        codes[i] = lit_code(piece);
        if (!tiret)
            break;
        piece = tiret + 1;
    }
    l.noms[l.nombre] = nom;
    l.codes[l.nombre] = codes;
    l.nombre++;
    return 1;
}

// The codes of macro i run in order; 99 is not run and stands as the result.
int execute_macro(int i)
{
    int resultat = 0;
    const int* codes = nfctdirect[i];
    for (int j = 1; j <= codes[0]; j++)
        resultat = codes[j] == 99 ? 99 : (sauvegarde(codes[j]), agu_exec_fonction(codes[j], 0));
    return resultat;
}

int traite_texte(char* texte)
{
    trim_upc(texte);
    if (texte[0] == '!') {
        texte[0] = ' ';
        str_trim(texte, texte);
        double v = 0;
        if (!str_atof(texte, &v) || !(std::fabs(v) < double(INT_MAX)))
            return 0;
        const int code = int(v);
        // The end of work is the control loop's, through its question; any other code counts
        // towards the automatic save as a picked one does, and runs at once.
        if (code == 99 || code == 0) return code;
        sauvegarde(code);
        return agu_exec_fonction(code, MAXELT_gen);
    }
    for (int i = 0; i < nbfctdirect; i++)
        if (strcmp(texte, sfctdirect[i]) == 0)
            return execute_macro(i);
    return 0;
}

int appel_menu_fonction(int nofo)
{
    allumefctm(nofo, istate[IS_COULEUR_FONCTION]);
    int resultat = 0;
    while (resultat == 0) {
        PARAM_MIRE mire;
        init_param_mire(&mire);
        int fenetre = 0;
        char texte[256] = "";
        affecte_affichage_fonction_active(0);
        int reponse = entreec(447, 0, &mire, &fenetre, texte);
        affecte_affichage_fonction_active(1);
        if (reponse == RETOUR)
            continue;
        resultat = reponse ? reponse : traite_texte(texte);
    }
    if (resultat == ANNULE)
        resultat = 0;
    allumefctm(nofo, COULEUR_ETEINT);
    return resultat;
}

}  // namespace

int appel_fonction(int nofo, int) { return appel_menu_fonction(nofo); }
int aller_menu(int nofo, int) { return appel_menu_fonction(nofo); }

int ouvre_macro(void)
{
    nbfctdirect = 0;
    sfctdirect = nullptr;
    nfctdirect = nullptr;
    FILE* f = nullptr;
    if (ftext_open(&f, sstate[6], "MSG_MACR.DAT", MODE_FIC_R) != 0 || !f) {
        grx_erreur(15);
        return 1;
    }
    Lecture l;
    bool ok = agrandit(l);
    char ligne[TAILLE_LIGNE_TEXTE];
    // A last line without its line end is a line too.
    for (int suite = 1; ok && suite == 1;) {
        suite = ftext_lec(f, ligne);
        if (suite != 1 && !ligne[0])
            break;
        char net[TAILLE_LIGNE_TEXTE];
        str_trim(net, ligne);
        if (l.nombre != 0 && l.nombre % PAS_MACROS == 0 && !agrandit(l))
            ok = false;
        else if (decode_ligne(net, l) < 0)
            ok = false;
    }
    ftext_close(f);
    if (ok && l.nombre > 0) {
        sfctdirect = reinterpret_cast<char**>(grx_malloc(unsigned(l.nombre) * sizeof(char*)));
        nfctdirect = reinterpret_cast<int**>(grx_malloc(unsigned(l.nombre) * sizeof(int*)));
        ok = sfctdirect && nfctdirect;
    }
    if (!ok) {
        // What was read is given back: the table stays empty.
        grx_free(reinterpret_cast<char*>(sfctdirect), unsigned(l.nombre) * sizeof(char*));
        grx_free(reinterpret_cast<char*>(nfctdirect), unsigned(l.nombre) * sizeof(int*));
        sfctdirect = nullptr;
        nfctdirect = nullptr;
        libere_lecture(l, true);
        return 0;
    }
    for (int i = 0; i < l.nombre; i++) {
        sfctdirect[i] = l.noms[i];
        nfctdirect[i] = l.codes[i];
    }
    nbfctdirect = l.nombre;
    libere_lecture(l, false);
    return 0;
}

int ferme_macro(void)
{
    if (nbfctdirect == 0)
        return 0;
    libere_entrees(sfctdirect, nfctdirect, nbfctdirect);
    grx_free(reinterpret_cast<char*>(sfctdirect), unsigned(nbfctdirect) * sizeof(char*));
    grx_free(reinterpret_cast<char*>(nfctdirect), unsigned(nbfctdirect) * sizeof(int*));
    // Forgotten, so that a second close frees nothing twice.
    nbfctdirect = 0;
    sfctdirect = nullptr;
    nfctdirect = nullptr;
    return 0;
}

int get_nofo_courant(void) { return nofo_courant; }

int set_nofo_courant(int nofo)
{
    nofo_courant = nofo;
    return 0;
}

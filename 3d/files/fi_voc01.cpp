// Catalogue vocabulary: type families, catalogue files, titles, disc-name prefixes and default
// icons; disc names; the lock file of a catalogue directory; the record register.
#include "fi_voc.h"

#include <fcntl.h>
#include <unistd.h>

#include <cctype>
#include <cmath>
#include <initializer_list>
#include <cstring>

#include "ba_fic.h"
#include "ba_asc.h"
#include "ba_plg.h"
#include "ba_sys.h"
#include "ba_str.h"
#include "bd_unx.h"
#include "fi_int.h"

namespace {

bool dans(int v, std::initializer_list<PLAGE> plages) { return dans_plages(plages, v); }

// Family of a specific type; `appart` adds 22 and 23 to family 40.
int famille(int t, bool appart)
{
    if (dans(t, {{44, 61}})) return 1;
    if (dans(t, {{3, 17}, {21, 21}, {31, 35}}) || (appart && dans(t, {{22, 23}}))) return 40;
    if (dans(t, {{103, 118}, {120, 126}})) return 140;
    if (dans(t, {{203, 208}, {210, 212}, {220, 221}})) return 300;
    if (dans(t, {{401, 410}})) return 400;
    if (dans(t, {{153, 157}, {503, 507}})) return 540;
    if (dans(t, {{2, 2}, {41, 42}, {101, 102}, {141, 141}, {201, 202}, {241, 241}, {301, 308},
                 {501, 502}}))
        return t;
    return 0;
}

const char* prefixe(int code)
{
    struct { int code; const char* prefixe; } table[] = {
        {1, "OU_"},   {2, "MT_"},   {40, "TE_"},  {41, "MC_"},  {42, "FI_"},  {101, "OU_"},
        {102, "MT_"}, {140, "TE_"}, {141, "MC_"}, {201, "OU_"}, {202, "MT_"}, {241, "MC_"},
        {300, "TE_"}, {301, "EL_"}, {302, "AS_"}, {303, "C3_"}, {304, "QK_"}, {305, "GD_"},
        {306, "DM_"}, {307, "DF_"}, {308, "IC_"}, {400, "FO_"}, {501, "OU_"}, {502, "MT_"},
        {540, "TE_"}, {541, "MC_"}, {142, "FI_"}, {242, "FI_"}, {542, "FI_"},
    };
    for (const auto& e : table)
        if (e.code == code)
            return e.prefixe;
    return "XX_";
}

int32_t registre_long[7];
double registre_double[1];
char registre_ch40[5][40];

bool chemin_verrou(char* chemin)
{
    return compose_adresse_fichier(adr_dir, "acces.tmp", chemin) == 0;
}

}  // namespace

int recup_type_comm(int type_spec) { return famille(type_spec, false); }

int appart_type_comm(int type_commun, int type_spec)
{
    int f = famille(type_spec, true);
    return f != 0 && f == type_commun ? 1 : 0;
}

int recup_nom_cat(int type_spec, char* nom_cat)
{
    const int t = type_spec;
    const char* nom = nullptr;
    if (dans(t, {{1, 17}, {21, 23}, {31, 35}, {40, 42}, {44, 61}, {101, 118}, {120, 126},
                 {140, 141}, {153, 157}, {201, 208}, {210, 212}, {220, 221}, {241, 241},
                 {300, 300}, {501, 507}, {540, 540}}))
        nom = "TECHNIC.CAT";
    else if (dans(t, {{301, 303}, {305, 307}}))
        nom = "ELEM.CAT";
    else if (t == 304)
        nom = "PROGQK.CAT";
    else if (t == 308)
        nom = "ICON.CAT";
    else if (dans(t, {{400, 410}}))
        nom = "FORME.CAT";
    strcpy(nom_cat, nom ? nom : "");
    return nom ? 0 : 1;
}

int recup_nom_prod(int type_spec, char* nom_prod)
{
    char cat[80];
    nom_prod[0] = '\0';
    if (recup_nom_cat(type_spec, cat) != 0)
        return 1;
    const char* suite = strcmp(cat, "TECHNIC.CAT") == 0  ? " : CATALOGUE TECHNIQUE"
                        : strcmp(cat, "PROGQK.CAT") == 0 ? " : CATALOGUE Q.K."
                        : strcmp(cat, "FORME.CAT") == 0  ? " : CATALOGUE FORME"
                                                         : " : CATALOGUE GEOMETRIE";
    snprintf(nom_prod, 80, "GRELIPON%s", suite);
    return 0;
}

int type_repertoire(int type_fic)
{
    const int t = type_fic;
    if (dans(t, {{1, 2}, {44, 61}, {101, 102}, {201, 202}})) return 9;
    if (dans(t, {{3, 21}, {40, 42}, {103, 125}, {140, 140}, {203, 300}})) return 3;
    switch (t) {
    case 301: return 1;
    case 302: return 6;
    case 303:
    case 304: return 22;
    case 305: return 7;
    case 306: return 20;
    case 307: return 24;
    case 308: return 11;
    default: return dans(t, {{400, 419}}) ? 2 : 0;
    }
}

int get_icone_defaut(int type_fic, char* nom_icone)
{
    struct { int famille; const char* icone; } table[] = {
        {1, "TOOL 1"},  {2, "MAT 1"},   {40, "TECH 1"}, {42, "FILT 1"}, {101, "TOOL 6"},
        {102, "MAT 6"}, {140, "TECH 6"}, {300, "TECH 2"}, {301, "DATA"}, {302, "ASCII"},
        {304, "CNC"},   {305, "FICHE"}, {306, "DEMO"},  {307, "SIMU"},
    };
    nom_icone[0] = '\0';
    const int f = recup_type_comm(type_fic);
    if (f == 400) {
        if (type_fic >= 401 && type_fic <= 406)
            snprintf(nom_icone, 40, "FORME %d", type_fic - 400);
        return 0;
    }
    for (const auto& e : table)
        if (e.famille == f && f != 0)
            strcpy(nom_icone, e.icone);
    return 0;
}

// `nom_disc` holds CAT_TAILLE_NOM_DISC bytes.
int format_new(char* nom_log, int indice, int itype, int flag_compress, char* nom_disc)
{
    int f = recup_type_comm(itype);
    char nom[5] = {};
    for (int i = 0; i < 4 && nom_log[i]; ++i) {
        const unsigned char c = nom_log[i];
        nom[i] = (isalpha(c) || isdigit(c)) && c < 128 ? c : '_';
    }
    char numero[16];
    snprintf(numero, sizeof numero, "%3d", indice);
    for (char* c = numero; *c; ++c)
        if (*c == ' ')
            *c = '0';
    char texte[48];
    snprintf(texte, sizeof texte, "%c%s%s.%s", flag_compress ? '@' : '!', prefixe(f ? f : itype),
             nom, numero);
    texte[CAT_TAILLE_NOM_DISC - 1] = '\0';
    strcpy(nom_disc, texte);
    return 0;
}

int strpos(char* s1, char* s2, int n)
{
    trim_upc(s1);
    trim_upc(s2);
    const int l = static_cast<int>(strlen(s1));
    if (n < 0 || n >= l)
        return -1;
    if (!s2[0])
        return n;
    const char* p = strstr(s1 + n, s2);
    return p ? static_cast<int>(p - s1) : -1;
}

int corrige_nocyc(int* nocyc)
{
    switch (*nocyc) {
    case 108: case 109: case 110: *nocyc = 105; break;
    case 204: case 205: case 208: *nocyc = 203; break;
    case 211: *nocyc = 210; break;
    default: break;
    }
    return 0;
}

// ---- Lock: "acces.tmp", made in one exclusive step.

int prend_acces_cat(void)
{
    char chemin[TAILLE_ADRESSE_FIC];
    if (test_dir_zor(adr_dir, 1) != 0 || !chemin_verrou(chemin))
        return 0;
    int fd = open(chemin, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0)
        return 0;
    close(fd);
    return 1;
}

int libere_acces_cat(void)
{
    char chemin[TAILLE_ADRESSE_FIC];
    if (test_dir_zor(adr_dir, 1) == 0 && chemin_verrou(chemin))
        unlink(chemin);
    return 0;
}

// ---- Register.

int raz_registre(void)
{
    memset(registre_long, 0, sizeof registre_long);
    registre_double[0] = 0;
    memset(registre_ch40, 0, sizeof registre_ch40);
    return 0;
}

int transfert_buf_registre(enr_dir* buf)
{
    memcpy(registre_long, buf->p_tab_long, sizeof registre_long);
    registre_double[0] = buf->p_tab_double[0];
    memcpy(registre_ch40, buf->p_tab_ch40, sizeof registre_ch40);
    for (auto& s : registre_ch40)
        s[39] = '\0';
    return 0;
}

int transfert_registre_buf(enr_dir* buf)
{
    memcpy(buf->p_tab_long, registre_long, sizeof registre_long);
    buf->p_tab_double[0] = registre_double[0];
    memcpy(buf->p_tab_ch40, registre_ch40, sizeof registre_ch40);
    return 0;
}

int put_registre_long(int no, int32_t valeur)
{
    if (no < 0 || no > 6)
        return 1;
    registre_long[no] = valeur;
    return 0;
}

int get_registre_long(int no, int32_t* valeur)
{
    if (no < 0 || no > 6)
        return 1;
    *valeur = registre_long[no];
    return 0;
}

int put_registre_double(int no, double valeur)
{
    if (no != 0)
        return 1;
    registre_double[0] = valeur;
    return 0;
}

// The field holds a byte count: the value is given truncated toward zero.
int get_registre_double(int no, double* valeur)
{
    if (no != 0)
        return 1;
    *valeur = std::trunc(registre_double[0]);
    return 0;
}

int put_registre_ch40(int no, const char* valeur)
{
    if (no < 0 || no > 4)
        return 1;
    const size_t n = strnlen(valeur, 39);
    memcpy(registre_ch40[no], valeur, n);
    registre_ch40[no][n] = '\0';
    return 0;
}

int get_registre_ch40(int no, char* valeur)
{
    if (no < 0 || no > 4)
        return 1;
    strcpy(valeur, registre_ch40[no]);
    return 0;
}

// ---- Listing of a directory.

int pr_init_liste_chaine(int taille, LISTE_CHAINE* liste) { return init_liste_chaine(taille, liste); }

int pr_ajoute_liste_chaine(char* texte, LISTE_CHAINE* liste)
{
    return ajoute_liste_chaine(texte, liste);
}

int fi_catalogue_fichier_general(char* rep, char* ext, LISTE_CHAINE* lfile)
{
    pr_init_liste_chaine(80, lfile);
    creer_liste_fic(rep, ext);
    for (int r = get_1er_fils(); r == 0; r = get_frere()) {
        char nom[TAILLE_NOM_FIC];
        get_nom_dir(nom);
        pr_ajoute_liste_chaine(nom, lfile);
    }
    desaloue_liste();
    return 0;
}

// The file chooser: its request (start list, filters, description) built for the modal file
// dialog of the window layer, and the extensions of file names.
#include "fi_sel.h"

#include "ba_fic.h"
#include "ba_maj_svc.h"
#include "ba_msg.h"
#include "ba_sta.h"
#include "bd_loc.h"
#include "fi_abs.h"
#include "gr_ent.h"
#include "io_dev.h"
#include "io_fic.h"
#include "io_pan.h"
#include "x11_fic.h"

#include <cctype>
#include <cstdio>
#include <cstring>

namespace {

// Grows an array of counted strings by one empty entry; false when it cannot grow.
bool agrandit(tabchar** tab, int n)
{
    unsigned ancienne = unsigned(n) * sizeof(tabchar), nouvelle = unsigned(n + 1) * sizeof(tabchar);
    void* p = *tab ? reallocC(*tab, ancienne, nouvelle) : mallocC(nouvelle);
    if (!p) return false;
    *tab = static_cast<tabchar*>(p);
    string_init(&(*tab)[n]);
    return true;
}

void libere(tabchar** tab, int n)
{
    if (!*tab) return;
    for (int i = 0; i < n; ++i) string_desalloc(&(*tab)[i]);
    freeC(*tab, unsigned(n) * sizeof(tabchar));
    *tab = nullptr;
}

// Messages (group 0) that label the filters of the known extensions.
const struct {
    const char* extension;
    int message;
} libelles_filtres[] = {
    {"ASC", 1102}, {"COL", 1103}, {"INI", 1104}, {"LAY", 1105}, {"MAT", 1106}, {"PCE", 1107}, {"TTU", 1108},
    {"DXF", 1109}, {"DAO", 1110}, {"NIV", 1111}, {"DSA", 1112}, {"SAT", 1113}, {"SYM", 1114}, {"HUI", 1115},
    {"BMP", 1116}, {"TGA", 1117}, {"EQU", 1118}, {"FIC", 1119}, {"APP", 1120}, {"TRA", 1121}, {"PAP", 1122},
    {"PRC", 1123}, {"PAS", 1124}, {"ASG", 1125}, {"TIF", 1126}, {"LWI", 1127}, {"DWG", 1128},
};

}  // namespace

int init_sfichier(STRUCT_FICHIER* liste)
{
    string_init(&liste->adrs);
    liste->fics = nullptr;
    liste->nb_fics = 0;
    return 0;
}

int desalloc_sfichier(STRUCT_FICHIER* liste)
{
    string_desalloc(&liste->adrs);
    libere(&liste->fics, liste->nb_fics);
    return init_sfichier(liste);
}

int ajout_sfichier(char* nom, STRUCT_FICHIER* liste)
{
    if (liste->nb_fics >= INT16_MAX || !agrandit(&liste->fics, liste->nb_fics)) return 1;
    tabchar* s = &liste->fics[liste->nb_fics++];
    return string_realloc(s, nom, -1);
}

int init_sfiltre(STRUCT_SFILTRE* filtres)
{
    filtres->filtres_msg = nullptr;
    filtres->filtres_ext = nullptr;
    filtres->nb_filtres = 0;
    return 0;
}

int desalloc_sfiltre(STRUCT_SFILTRE* filtres)
{
    libere(&filtres->filtres_msg, filtres->nb_filtres);
    libere(&filtres->filtres_ext, filtres->nb_filtres);
    return init_sfiltre(filtres);
}

// Both arrays grow first; when the second cannot, the first goes back to its size and the
// count stays as it was.
int ajout_sfiltre_simple(char* libelle, char* extension, STRUCT_SFILTRE* filtres)
{
    int n = filtres->nb_filtres;
    if (n >= INT16_MAX || !agrandit(&filtres->filtres_msg, n)) return 1;
    if (!agrandit(&filtres->filtres_ext, n)) {
        unsigned grande = unsigned(n + 1) * sizeof(tabchar);
        if (n == 0) {
            freeC(filtres->filtres_msg, grande);
            filtres->filtres_msg = nullptr;
        } else if (void* p = reallocC(filtres->filtres_msg, grande, unsigned(n) * sizeof(tabchar))) {
            filtres->filtres_msg = static_cast<tabchar*>(p);
        }
        return 1;
    }
    filtres->nb_filtres = int16_t(n + 1);
    int r = string_realloc(&filtres->filtres_msg[n], libelle, -1);
    if (r == 0) r = string_realloc(&filtres->filtres_ext[n], extension, -1);
    return r;
}

// The machining module's cycle types label their own extensions; then the messages of the known
// ones (compared exactly), else "(*.EXT)". An empty extension adds nothing.
int ajout_sfiltre(char* extension, STRUCT_SFILTRE* filtres)
{
    if (!extension || !extension[0]) return 0;
    char libelle[TAILLE_TEXTE_MSG] = "";
    if (pr_lit_nomtyp_outcyc(extension, libelle) != 0) {
        snprintf(libelle, sizeof libelle, "(*.%s)", extension);
        for (const auto& l : libelles_filtres)
            if (strcmp(l.extension, extension) == 0) litmess(l.message, 0, libelle);
    }
    return ajout_sfiltre_simple(libelle, extension, filtres);
}

int init_scatal(STRUCT_CATAL* cat)
{
    string_init(&cat->adr_icon);
    string_init(&cat->titre);
    string_init(&cat->msg);
    cat->flag_multi = 0;
    cat->flag_fic_present = 1;
    cat->type_operation = 0;
    return 0;
}

int desalloc_scatal(STRUCT_CATAL* cat)
{
    string_desalloc(&cat->adr_icon);
    string_desalloc(&cat->titre);
    string_desalloc(&cat->msg);
    return init_scatal(cat);
}

// Both helpers work in the callers' 80-character slots: a name that the new extension would make
// longer than 79 characters is left as it was rather than overrun its slot.
int verifie_extension(char* extension, char* nom)
{
    if (!extension || !extension[0]) return 0;
    char* point = strrchr(nom, '.');
    if (point) {
        char* ext = point + 1;
        size_t n = strlen(ext);
        bool egal = n == strlen(extension);
        for (size_t i = 0; egal && i < n; ++i) egal = toupper(static_cast<unsigned char>(ext[i])) == extension[i];
        if (egal) {
            for (size_t i = 0; i < n; ++i) ext[i] = char(toupper(static_cast<unsigned char>(ext[i])));
            return 0;
        }
    }
    if (strlen(nom) + 1 + strlen(extension) >= LONG_SSTATE) return 0;
    strcat(nom, ".");
    strcat(nom, extension);
    return 0;
}

int nouvelle_extension(char* extension, char* nom)
{
    char* point = strrchr(nom, '.');
    size_t base = point ? size_t(point - nom) : strlen(nom);
    bool ajoute = extension && extension[0];
    if (ajoute && base + 1 + strlen(extension) >= LONG_SSTATE) return 0;
    nom[base] = 0;
    if (ajoute) {
        strcat(nom, ".");
        strcat(nom, extension);
    }
    return 0;
}

int select_fichier_specif(STRUCT_CATAL scat, STRUCT_FICHIER sfic_def, STRUCT_SFILTRE sfiltre, STRUCT_FICHIER* sfic,
                          int* erreur)
{
    return select_fichier_x11(scat, sfic_def, sfiltre, sfic, erreur);
}

int select_multiple_fic(int mode, int plusieurs, char* rep_icones, STRUCT_FICHIER sfic_def, STRUCT_SFILTRE sfiltre,
                        STRUCT_FICHIER* sfic, int* erreur)
{
    STRUCT_CATAL cat;
    init_scatal(&cat);
    cat.flag_multi = int8_t(plusieurs);
    cat.type_operation = int16_t(mode);
    char titre[TAILLE_TEXTE_MSG], msg[TAILLE_TEXTE_MSG];
    litmess(mode == 1 ? 1100 : mode == 2 ? 1101 : 1099, 0, titre);
    litmess(1098, 0, msg);
    int r = 0;
    if (string_realloc(&cat.adr_icon, rep_icones ? rep_icones : "", -1) != 0 ||
        string_realloc(&cat.titre, titre, -1) != 0 || string_realloc(&cat.msg, msg, -1) != 0)
        *erreur = 1;
    else
        r = select_fichier_specif(cat, sfic_def, sfiltre, sfic, erreur);
    desalloc_scatal(&cat);
    return r;
}

// The callers' directory and name are 80-character slots: a chosen directory or name that does
// not fit is refused (nothing chosen), since a cut one would name another file.
int select_un_fic_general(int mode, int garde_mire, char* rep_icones, char* repertoire, char* extension, char* nom,
                          int* erreur)
{
    int r = 0;
    *erreur = 0;
    if (!garde_mire) annule_param_mire();
    if (panel_ouvert_ref(8)) return 0;
    STRUCT_FICHIER depart, choisi;
    STRUCT_SFILTRE filtres;
    init_sfichier(&depart);
    init_sfichier(&choisi);
    init_sfiltre(&filtres);
    *erreur = string_realloc(&depart.adrs, repertoire, -1);
    if (*erreur == 0 && !(mode == 0 && test_fic_zor(repertoire, nom, 2) != 0)) *erreur = ajout_sfichier(nom, &depart);
    if (*erreur == 0) *erreur = ajout_sfiltre(extension, &filtres);
    if (*erreur == 0) {
        r = select_multiple_fic(mode, 0, rep_icones, depart, filtres, &choisi, erreur);
        if (r == 1 && choisi.nb_fics >= 1) {
            const char* rep = choisi.adrs.str ? choisi.adrs.str : "";
            const char* fic = choisi.fics[0].str ? choisi.fics[0].str : "";
            if (strlen(rep) < LONG_SSTATE && strlen(fic) < LONG_SSTATE) {
                strcpy(repertoire, rep);
                strcpy(nom, fic);
            } else {
                r = 0;
            }
        } else if (r == 1) {
            nom[0] = 0;
        }
    }
    desalloc_sfichier(&depart);
    desalloc_sfichier(&choisi);
    desalloc_sfiltre(&filtres);
    return r;
}

int select_un_fic(int mode, char* rep_icones, char* repertoire, char* extension, char* nom, int* erreur)
{
    return select_un_fic_general(mode, 0, rep_icones, repertoire, extension, nom, erreur);
}

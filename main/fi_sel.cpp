// File lists, filter lists and descriptions of the file chooser; extensions of file names.
#include "fi_sel.h"

#include "ba_msg.h"
#include "bd_loc.h"
#include "io_fic.h"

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

// The extension is compared exactly; an unknown one is labelled "(*.EXT)". An empty extension
// adds nothing.
int ajout_sfiltre(char* extension, STRUCT_SFILTRE* filtres)
{
    if (!extension || !extension[0]) return 0;
    char libelle[TAILLE_TEXTE_MSG];
    snprintf(libelle, sizeof libelle, "(*.%s)", extension);
    for (const auto& l : libelles_filtres)
        if (strcmp(l.extension, extension) == 0) litmess(l.message, 0, libelle);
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
    strcat(nom, ".");
    strcat(nom, extension);
    return 0;
}

int nouvelle_extension(char* extension, char* nom)
{
    if (char* point = strrchr(nom, '.')) *point = 0;
    if (extension && extension[0]) {
        strcat(nom, ".");
        strcat(nom, extension);
    }
    return 0;
}

// The chooser itself is not there yet: no file is chosen, no error.
int select_un_fic(int, char*, char*, char*, char*, int* erreur)
{
    *erreur = 0;
    return 0;
}

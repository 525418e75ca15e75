// Interim catalogue panel and general file chooser as the panel state update calls them: a name
// is a catalogue entry when it is a line of list 7; no icon is shown and no file chosen; each
// notes its call in the start-up journal. Listed in doc/interim.md.
#include "ba_interim_etat.h"
#include <cstdio>
#include <cstring>

#include "ba_dem.h"
#include "ba_maj_svc.h"
#include "ba_sta.h"

int memo_select_fichier_catalog(void)
{
    journal_demarrage("memo_select_fichier_catalog");
    return 0;
}

int verifie_selection_catalog(char* nom)
{
    char t[128];
    snprintf(t, sizeof t, "verifie_selection_catalog %s", nom);
    journal_demarrage(t);
    for (int k = 0; k < lnstate[7]; ++k)
        if (strcmp(lsstate[7] + 80 * k, nom) == 0) return k;
    return -1;
}

int affiche_icone_catalog(int suivant, int inutile)
{
    char t[64];
    snprintf(t, sizeof t, "affiche_icone_catalog %d %d", suivant, inutile);
    journal_demarrage(t);
    return appel_interim_etat("affiche_icone_catalog", suivant, inutile, 0);
}

int select_un_fic_general(int mode, int garde_mire, char*, char*, char* extension, char*, int* erreur)
{
    char t[96];
    snprintf(t, sizeof t, "select_un_fic_general %d %d %s", mode, garde_mire, extension);
    journal_demarrage(t);
    *erreur = 0;
    return 0;
}

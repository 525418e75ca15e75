// Interim error window until the interaction layer gives it: the text goes to standard error.
#include <cstdio>

int disperr(const char* texte)
{
    fprintf(stderr, "%s", texte);
    fflush(stderr);
    return 0;
}

// Interim menu messages until the interaction layer opens its message files: no message is there.
int f_mess_menu_lire(int, int, char* texte, int* longueur)
{
    texte[0] = 0;
    *longueur = 0;
    return 1;
}

// Interim spreadsheet table until the interaction layer allocates it: ten empty spreadsheets.
#include "x11_svc.h"

namespace {
TBL_TABLEUR_AFF tableurs[10] = {};
}
int Itbl = 0;
TBL_TABLEUR_AFF* Taffiche = tableurs;

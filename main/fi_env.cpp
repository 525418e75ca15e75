// The environment of the program, the page message file, and the allocation blocks behind the
// block storage of the lists and polygons.
#include "fi_env.h"

#include "ba_msg.h"
#include "ba_sta.h"
#include "tk_typ.h"
#include "x11_sys.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

// Detects the system and terminal once, in determin_environ, and recup_env then hands the results
// to callers with the directory and language. It must run before recup_env, which otherwise
// reports the initial zeros. The page messages share one handle, so ouvre_message_gpage comes
// before any search.
int syst_zor = 0;
int flag_alpha_zor = 0;
int flag_in_zor = 0;

namespace {

bool environ_fait = false;
int handle_gpage = -1;
constexpr int LONG_ENV = 256;

// A value into a 256-byte output, or the default when it is missing or does not fit.
void copie_ou_defaut(char* sortie, const char* valeur, const char* defaut)
{
    // A text of 255 characters still fits with its final zero; one of 256 gives the default.
    snprintf(sortie, LONG_ENV, "%s", valeur && strlen(valeur) < size_t(LONG_ENV) ? valeur : defaut);
}

}  // namespace

int terminal_alpha_zor(const char* fichier, const char* term)
{
    FILE* f = fopen(fichier, "r");
    // Without the terminal file, only the type "300h" gives 0.
    if (!f) return strcmp(term, "300h") == 0 ? 0 : 1;
    char type[256], ligne[256] = "";
    while (fscanf(f, "%255s %255s", type, ligne) == 2)
        if (strcmp(type, term) == 0) break;
    fclose(f);
    return strcmp(ligne, "console") == 0 ? 0 : 1;
}

int determin_environ(void)
{
    if (environ_fait) return 0;
    environ_fait = true;
    syst_zor = osname() - 1;
    const char* term = getenv("TERM");
    if (!term) {
        flag_alpha_zor = 0;
        return 0;
    }
    // Reached only when osname() returned 0; on other systems the flag stays 0.
    if (syst_zor == -1) flag_alpha_zor = terminal_alpha_zor("/etc/ttytype", term);
    return 0;
}

int set_flag_in_zor(int valeur)
{
    flag_in_zor = valeur;
    return 0;
}

int recup_env(int* systeme, int* alpha, char* repertoire, char* langue, int* flag_in)
{
    *alpha = flag_alpha_zor ? 1 : 0;
    *systeme = syst_zor;
    if (flag_in_zor == 12345) {
        copie_ou_defaut(repertoire, getenv("ZORDIR"), "/vek/..");
    } else {
        char courant[4096];
        // A failed call passes null, which selects the default directory.
        copie_ou_defaut(repertoire, getcurrentdir(courant) == 0 ? courant : nullptr, "/vek/..");
    }
    // Works on the caller's copy, so the environment string itself is untouched.
    for (char* p = repertoire; *p; ++p)
        if (*p == '\\') *p = '/';
    copie_ou_defaut(langue, getenv("ZORLANG"), "Francais");
    *flag_in = flag_in_zor;
    return 0;
}

int ouvre_message_gpage(void) { return fmsg_open(sstate[6], "MSG_ENVI.DAT", 0, &handle_gpage); }

int find_msg_gpage(int numero, char* texte)
{
    int longueur = 0;
    return fmsg_lec(handle_gpage, 0, numero, texte, &longueur);
}

int ferme_message_gpage(void) { return fmsg_close(handle_gpage); }

int nb_unites_alloc(int n, int b)
{
    if (n == 0) return 0;
    int q = n / b;
    // Rounds up: 10 by 4 gives 2, then 2.5 > 2 makes it 3, while 8 by 4 stays 2.
    if ((double)n / (double)b > (double)q) q++;
    return q;
}

// Progress text of long commands in the message line, refreshed once every alarm period.
#include "gr_uti.h"

#include "gx_int.h"

#include "bd_cpy.h"
#include "io_fer.h"
#include "x11_evt.h"
#include "x11_sys.h"

#include <csignal>
#include <cstdio>

int Intervalle = 0;

namespace {

// Raised by the alarm handler, lowered by the poll that rewrites the text: the handler itself
// makes no call into the window layer's X connection.
volatile sig_atomic_t Alarme_due = 0;

void montre(const char* texte)
{
    change_message(texte);
    grx_flush_tous_evenements();
}

int arrondi(double v) { return static_cast<int>(v + 0.5); }

void affiche_progression(void)
{
    char t[300];
    switch (type_progression_bdd) {
    case 1:
    case 2: snprintf(t, sizeof t, "%d %%", arrondi(reel_progression_bdd * 100.0)); break;
    case 3: snprintf(t, sizeof t, "%d", arrondi(reel_progression_bdd)); break;
    case 4: snprintf(t, sizeof t, "%s", chaine_progression_bdd); break;
    default: return;
    }
    montre(t);
}

}  // namespace

int affiche_progression_type(int genre, int nombre, double valeur, const char* texte)
{
    char t[300];
    switch (genre) {
    case 1:
    case 2: snprintf(t, sizeof t, "%d %%", arrondi(valeur * 100.0)); break;
    case 3: snprintf(t, sizeof t, "%d", arrondi(valeur)); break;
    case 4: snprintf(t, sizeof t, "%s", texte ? texte : ""); break;
    case 5: snprintf(t, sizeof t, "%d %%", nombre * 100); break;
    case 6: snprintf(t, sizeof t, "%d", nombre); break;
    default: return 0;
    }
    montre(t);
    return 0;
}

void affiche_alarme(int)
{
    Alarme_due = 1;
    // signal and alarm only: both may be called from a handler.
    grx_demarre_alarme(Intervalle, affiche_alarme);
}

int demarre_alarme(int secondes)
{
    Intervalle = secondes;
    Alarme_due = 0;
    grx_demarre_alarme(Intervalle, affiche_alarme);
    return 0;
}

int arrete_alarme(void)
{
    grx_arrete_alarme();
    Alarme_due = 0;
    affiche_progression();
    type_progression_bdd = 0;
    return 0;
}

void rafraichit_progression(void)
{
    if (!Alarme_due)
        return;
    Alarme_due = 0;
    affiche_progression();
}

// Interim services of families of zvgfx that are not written yet, called by the start-up, the
// main window and the function-code source; each is listed in doc/interim.md.
#include "gx_interim_26b.h"
#include "gx_int.h"
#include "io_fer.h"
#include "io_fme.h"

#include "zvx11.h"

#include <cstring>

PARAM_MIRE mactuel;

void init_param_mire(PARAM_MIRE* mire) { memset(mire, 0, sizeof *mire); }

int affecte_affichage_fonction_active(int) { return 0; }

// A text request served from the band alone: Return or the entry field's validation gives the
// field's text and 0, Escape 17, a button with a function code that code; the band's own
// buttons act on the band.
int entreec(int message, int groupe, PARAM_MIRE* mire, int* fenetre, char* texte)
{
    dispm(message, groupe);
    if (mire)
        mactuel = *mire;
    texte[0] = 0;
    *fenetre = -1;
    init_saisie_fen_message();
    for (;;) {
        _GRX_EVENEMENT ev;
        if (!grx_digitaliseur(&ev, 1))
            continue;
        const GRX_DIGIT& d = ev.bouton_appui;
        bool touche = ev.type_evenement == GRX_EVT_TOUCHE;
        bool bouton = ev.type_evenement == GRX_EVT_APPUI || ev.type_evenement == GRX_EVT_FONCTION;
        if (touche && d.carac == 27) {
            *fenetre = 0;
            return 17;
        }
        if ((touche && d.carac == 13) || (ev.type_evenement == GRX_EVT_FONCTION && d.no_fo == -10)) {
            recup_saisie_fen_message(texte);
            ajoute_chaine_liste(texte);
            return 0;
        }
        if (!bouton || d.no_fo <= 0)
            continue;
        switch (d.no_fo) {
        case 56010: agrandit_fenetre_liste(); break;
        case 56011: reduit_fenetre_liste(); break;
        case 56012: change_etat_grille(); break;
        case 56017: change_etat_polaire(); break;
        default:
            *fenetre = get_nofen_zor(d.nofen);
            return d.no_fo;
        }
    }
}

int init_panels(void) { return 0; }
int fin_panels(void) { return 0; }
int change_activite_un_item_panels(int, int, int) { return 0; }
int reaffiche_un_item_panels(int, int) { return 0; }
int ouvre_fenetre_menu(void) { return 1; }
int ferme_fenetre_menu(void) { return 0; }
int recup_btitre(void) { return Btitre; }
int recup_bbord(void) { return Bbord; }

int alloue_bdd_tableur(void) { return 0; }
int desalloue_bdd_tableur(void) { return 0; }
int alloue_toutes_fenetre_debug(void) { return 0; }
int desalloue_toutes_fenetre_debug(void) { return 0; }
int ferme_fenetre_choix_couleurs(void) { return 0; }

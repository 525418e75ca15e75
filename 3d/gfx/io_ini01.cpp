// Graphics start-up in five recorded levels and the shutdown of the levels reached; the message
// files of the current language; the base windows and their rebuild for a new language.
#include "io_ini.h"
#include "gr_fen.h"
#include "gr_gfx.h"
#include "gx_int.h"
#include "ba_ini.h"
#include "gr_uti.h"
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
#include "ba_vue.h"
#include "ba_trc.h"
#include "io_dev.h"
#include "io_fic.h"
#include "io_fme.h"
#include "io_fmn.h"

#include "ba_clc.h"
#include "ba_msg.h"
#include "ba_sta.h"
#include "zvx11.h"

#include <cstdio>

// Highest level that the last start-up reached, from 0 to 5. It keeps that value after a shutdown;
// niveau_tenu is what fermeture_graphique tests.
int niveau_ouverture = 0;
int I_lang = 1;
int (*essai_echec_demarrage)(int etape) = nullptr;
void (*essai_liberation)(const char* nom) = nullptr;

namespace {

// Levels the graphics hold now: niveau_ouverture stays as the start-up left it for whoever
// reads it, while this one drops to 0 once they are released, so that a second shutdown
// releases nothing twice.
int niveau_tenu = 0;

// A non-zero answer from the hook makes the step count as failed, and the || in
// initialisation_graphique then skips the real call. Without a hook the answer is false and the
// real call decides.
bool echoue(int etape) { return essai_echec_demarrage && essai_echec_demarrage(etape) != 0; }

// The hook gets the name before the release runs, so it sees the order of the releases. The result
// of the release is dropped, so one that fails does not stop the rest of the shutdown.
void libere(const char* nom, int (*liberation)())
{
    if (essai_liberation)
        essai_liberation(nom);
    liberation();
}

// Adapter with the int (*)() signature that libere takes.
int grx_fin_menu_bar_int() { return grx_fin_menu_bar(); }

void atteint(int niveau)
{
    niveau_ouverture = niveau;
    niveau_tenu = niveau;
}

// The interaction objects: window order, calculator, working environment, picker, cursor and
// highlight colours, highlighting, panels, band, spreadsheet tables.
void initpentrees()
{
    initialise_ordfen();
    initcompilst();
    trace_environnement();
    init_param_mire(&mactuel);
    affecte_couleur_mires();
    affecte_couleur_mire2();
    affecte_couleur_neutre();
    affecte_couleur_contrastee();
    init_element_mire();
    init_panels();
    init_fenetre_liste();
    // A failure here is reported but does not stop the start-up: initpentrees returns nothing and
    // level 5 is recorded all the same.
    if (alloue_bdd_tableur() != 0)
        grx_erreur(18);
}

void closepentrees()
{
    libere("desalloue_bdd_tableur", desalloue_bdd_tableur);
    libere("grx_fin_editeur", grx_fin_editeur);
    libere("grx_fin_menu_bar", grx_fin_menu_bar_int);
}

// The six message files from a copy of the address, stopping at the first that fails.
int ouvre_six_fichiers()
{
    char adresse[LONG_SSTATE + 1];
    snprintf(adresse, sizeof adresse, "%s", sstate[6]);
    char texte[TAILLE_TEXTE_MSG];
    int (*const ouvertures[6])(const char*, char*) = {f_er_open,        f_me_open,        f_proc_open,
                                                      f_mess_menu_open, f_mess_pane_open, f_mess_fcan_open};
    // The files opened before the one that fails stay open here; ferme_fichiers_messages closes
    // all six without asking which were opened.
    for (auto ouvre : ouvertures)
        if (ouvre(adresse, texte) != 0)
            return 1;
    return 0;
}

}  // namespace

// Returns 1 when all levels are up and 0 at the first step that fails. Nothing is undone on
// failure: the level recorded so far tells fermeture_graphique what to release. If initperif
// fails, the level is 2, and the shutdown releases the buttons and then the windows.
int initialisation_graphique(void)
{
    niveau_ouverture = 0;
    niveau_tenu = 0;
    if (echoue(1) || grx_alloue_base_fenetres() != 0) {
        grx_erreur(12);
        return 0;
    }
    atteint(1);
    if (echoue(2) || grx_alloue_base_boutons() != 0) {
        grx_erreur(13);
        return 0;
    }
    atteint(2);
    if (echoue(3) || initperif(sstate[1]) != 0) {
        grx_erreur(3);
        return 0;
    }
    atteint(3);
    if (echoue(4) || opengfxkbd() != 0) {
        grx_erreur(16);
        return 0;
    }
    // Steps 4 and 5 share level 4. If step 5 fails, the level is still 3, and the level 3 branch
    // of the shutdown is the one that calls closegfxkbd, so the keyboard opened just before is
    // closed.
    if (echoue(5) || firstinitgrafix() != 0)
        return 0;
    atteint(4);
    init_grafix(PERIPH_ECRAN);
    initpentrees();
    atteint(5);
    InitDeviceOutput();
    if (config_calculatrice() != 0)
        grx_erreur(14);
    alloue_toutes_fenetre_debug();
    return 1;
}

// Releases in the reverse order of the start-up, because the later levels were built on the
// earlier ones. The debug windows and the device output, set up after level 5, go first and depend
// on no level.
int fermeture_graphique(void)
{
    libere("desalloue_toutes_fenetre_debug", desalloue_toutes_fenetre_debug);
    libere("ReleaseDeviceOutput", ReleaseDeviceOutput);
    if (niveau_tenu >= 5)
        closepentrees();
    if (niveau_tenu >= 4)
        libere("closedigit", closedigit);
    if (niveau_tenu >= 3)
        libere("closegfxkbd", closegfxkbd);
    if (niveau_tenu >= 2)
        libere("grx_desalloue_base_boutons", grx_desalloue_base_boutons);
    if (niveau_tenu >= 1)
        libere("grx_desalloue_base_fenetres", grx_desalloue_base_fenetres);
    niveau_tenu = 0;
    return 0;
}

int init_fichiers_messages(void)
{
    grx_decompose_adresse_fichier_message(sstate[6], &istate[IS_VERSION_AFFICHEE]);
    init_msg_std();
    return ouvre_fichiers_messages();
}

// Returns 1 when one of the six files did not open, else 0; the macro is opened in both cases, as
// ferme_fichiers_messages closes it in both.
int ouvre_fichiers_messages(void)
{
    grx_init_repertoire_icones(sstate[21]);
    int langue_adresse = 1;
    grx_decompose_adresse_fichier_message(sstate[6], &langue_adresse);
    grx_recup_repertoire_message(sstate[6], &istate[IS_VERSION_AFFICHEE]);
    // When the directory test gives -1, the displayed version falls back to 1, and I_lang below
    // records 1 rather than the version asked for.
    if (test_directorie(sstate[6]) == -1) {
        grx_decompose_adresse_fichier_message(sstate[6], &langue_adresse);
        istate[IS_VERSION_AFFICHEE] = 1;
    }
    // I_lang is the language of the files now open. A later change of istate[IS_VERSION_AFFICHEE]
    // makes the two differ, which is how reaffecte_attributs_messages sees that a rebuild is due.
    I_lang = istate[IS_VERSION_AFFICHEE];
    int resultat = 0;
    if (ouvre_six_fichiers() != 0) {
        grx_erreur(15);
        resultat = 1;
    }
    ouvre_macro();
    return resultat;
}

int ferme_fichiers_messages(void)
{
    ferme_macro();
    f_er_close();
    f_me_close();
    f_proc_close();
    f_mess_menu_close();
    f_mess_pane_close();
    f_mess_fcan_close();
    return 0;
}

// Returns 1 after a rebuild. reaffecte_attributs_graphiques then stops there, since the rebuild
// has already redrawn the windows.
int reaffecte_attributs_messages(void)
{
    if (istate[IS_VERSION_AFFICHEE] == I_lang)
        return 0;
    reinit_fenetres_de_base();
    return 1;
}

int ouvre_fenetres_de_base(void)
{
    ouvre_fenetre_message();
    return ouvre_fenetre_menu();
}

int ferme_fenetres_de_base(void)
{
    fin_panels();
    ferme_fenetre_menu();
    ferme_fenetre_message();
    ferme_fenetre_choix_couleurs();
    return 1;
}

// The panels, menus, list and menu bar are taken down before the message files close and built
// again once the files of the new language are open, because their labels come from those files.
// Reopening the files first would leave the old texts on screen.
int reinit_fenetres_de_base(void)
{
    fin_panels();
    close_menu_fenetres();
    ferme_fenetre_menu();
    ferme_fenetre_liste();
    grx_detruit_menu_bar();
    ferme_fichiers_messages();
    ouvre_fichiers_messages();
    grx_recree_menu_bar();
    ouvre_fenetre_liste();
    ouvre_fenetre_menu();
    init_menu_fenetres();
    init_panels();
    LoadDefaultPlotter();
    redessine_toutes_fenetres();
    // recup_chaine_copyright is given no size, so its text must fit in 256 bytes with the
    // terminator.
    char titre[256];
    recup_chaine_copyright(titre);
    grx_change_titre_fenetre(grx_recup_nofen_principale(), titre);
    return 1;
}

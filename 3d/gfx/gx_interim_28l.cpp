// Interim services of zvgfx reached by the start-up and the piece files until their families
// are written; listed in doc/interim.md.
#include "gx_int.h"

int initialise_ordfen(void)
{
    ordfen = ordfen_p + 7;
    return 0;
}

// Graphics start-up and base windows, message files, configuration file and the function-code
// source: until their families are written the graphics come up with nothing to show, and no
// function is ever chosen but the end of work.
#include "ba_interim.h"
#include "ba_svc.h"

int init_fichiers_messages(void) { return 0; }
int ouvre_fichiers_messages(void) { return 0; }
int ferme_fichiers_messages(void) { return 0; }
int initialisation_graphique(void) { return interim_echec("initialisation_graphique") ? 0 : 1; }
int fermeture_graphique(void) { return 0; }
int ouvre_fenetres_de_base(void) { return 0; }
int ferme_fenetres_de_base(void) { return 0; }
int effacefen3(void) { return 0; }
int change_configuration(const char*, const char*) { return 0; }
int appel_fonction(int, int) { return 99; }
int brkkbd(void) { return 0; }

// Reached by the dispatcher: not handled yet; each notes its call in the journal and gives 0.
#include "ap_svc.h"
#include "ba_interim.h"

int aller_menu(int, int) { return interim_commande("aller_menu"); }

// The function's text in the message line and the work-plane number: nothing shown yet.
int affiche_message_fonction_active(int) { return 0; }
int stop_affichage_noplan(void) { return 0; }

// Work area, window dependences, busy cursor, progress alarm, window titles and the yes/no
// question of the end of work, until their families are written.
#include "x11_ini.h"

int sysmire(int, int, int, int) { return 0; }
int demarre_alarme(int) { return 0; }
int arrete_alarme(void) { return 0; }
int affecte_nom_fenetre(int) { return 0; }
int affichenelt(int) { return 0; }
// Answers "No" (the third button): the work ends without saving.
int question_mess_str(char*, char*, char* reponse, int* choix)
{
    reponse[0] = 0;
    *choix = 3;
    return 0;
}

// The colour, line-type and width filter of the palettes, read from bits_filtre_couleur; the
// panels are not redisplayed until they exist.
int recup_couleur_visible(int i) { return i >= 0 && i < 256 && bits_filtre_couleur[i] == '1' ? 1 : 0; }
int recup_type_trait_visible(int i) { return recup_couleur_visible(150 + i); }
int recup_epaisseur_visible(int i) { return recup_couleur_visible(200 + i); }
int reaffiche_un_item_panels(int, int) { return 0; }

// Settings applied to the windows, panel closing and items, icon sizes and the altitude input:
// nothing changes on screen yet (the attributes report no change).
int valide_texte_altitude(int) { return 0; }
int reaffecte_attributs_messages(void) { return 0; }
int reaffecte_attributs_fenetre_liste(void) { return 0; }
int redefinition_fenetres_graphiques(int) { return 0; }
int retrace_fenetres_flottantes(void) { return 0; }
int supprime_panel_ref(int) { return 0; }
int reaffiche_panels_sauf_listes(void) { return 0; }
int reference_panel(int) { return 0; }
int calcule_taille_icone(int genre, int* largeur, int* hauteur)
{
    switch (genre) {
    case 1: case 3: *largeur = 24; *hauteur = 20; return 1;
    case 2: *largeur = *hauteur = 16; return 1;
    case 4: *largeur = *hauteur = 32; return 1;
    default: return 1;
    }
}
int change_activite_un_item_panels(int, int, int) { return 0; }

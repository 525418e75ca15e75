// Interim display switches of a window until the views and display options are written: no box
// is lit.
int in_visugel(int, int) { return 0; }
int in_visugei(int, int) { return 0; }
int in_visudim(int, int) { return 0; }
int in_visuclf(int, int) { return 0; }
int in_visuaxe(int, int) { return 0; }

// Interim zoom state until the views are written: no zoom memorised.
#include <cstring>

#include "ba_sta.h"

int initialise_zooms(void)
{
    if (memozr)
        memset(memozr, 0, sizeof(double) * NB_ZOOMS_STATE * NB_FENETRES_STATE);
    return 0;
}

// Materials, layers, device file, environment texts, view types and work planes: nothing is
// read; the openers succeed unless a test makes them fail.
#include "ba_interim.h"
#include "ba_svc.h"

int alloue_couches(void) { return 0; }
int desalloue_couches(void) { return 0; }
int initialise_device(char*) { return interim_echec("initialise_device"); }
int alloue_vekinit(char* texte1, char* texte2)
{
    texte1[0] = texte2[0] = 0;
    return interim_echec("alloue_vekinit");
}
int desalloue_vekinit(void) { return 0; }
int alloue_typevue(void) { return 0; }
int desalloue_typevue(void) { return 0; }
int cree_plan_fen(void) { return interim_echec("cree_plan_fen"); }

// Reached by the dispatcher: not handled yet; each notes its call in the journal and gives 0.
#include "ap_svc.h"
#include "ba_interim.h"

int in_couchefen(int, int) { return interim_commande("in_couchefen"); }
int in_projfen(int, int) { return interim_commande("in_projfen"); }
int in_couleur(int, int) { return interim_commande("in_couleur"); }
int in_choix_taille_lab(int, int) { return interim_commande("in_choix_taille_lab"); }
int in_acpolyedre(int, int) { return interim_commande("in_acpolyedre"); }
int in_grille(int, int) { return interim_commande("in_grille"); }
int in_choix_no_travail(int, int) { return interim_commande("in_choix_no_travail"); }
int in_choix_altitude(int, int) { return interim_commande("in_choix_altitude"); }
int in_acpointtrou(int, int) { return interim_commande("in_acpointtrou"); }
int in_acdroite(int, int) { return interim_commande("in_acdroite"); }
int in_accercle(int, int) { return interim_commande("in_accercle"); }
int in_accouleur(int, int) { return interim_commande("in_accouleur"); }
int in_accourbe(int, int) { return interim_commande("in_accourbe"); }
int in_accarreau(int, int) { return interim_commande("in_accarreau"); }
int in_actrait(int, int) { return interim_commande("in_actrait"); }
int in_acsurfacage(int, int) { return interim_commande("in_acsurfacage"); }
int in_aclmire(int, int) { return interim_commande("in_aclmire"); }
int in_acsuppro(int, int) { return interim_commande("in_acsuppro"); }
int in_acfiltre(int, int) { return interim_commande("in_acfiltre"); }
int in_acpolaire(int, int) { return interim_commande("in_acpolaire"); }
int in_acaltitude(int, int) { return interim_commande("in_acaltitude"); }
int in_achoraire(int, int) { return interim_commande("in_achoraire"); }
int in_acillimite(int, int) { return interim_commande("in_acillimite"); }
int in_acsuite(int, int) { return interim_commande("in_acsuite"); }
int in_acattache(int, int) { return interim_commande("in_acattache"); }
int in_acvisuext(int, int) { return interim_commande("in_acvisuext"); }
int in_acvisudep(int, int) { return interim_commande("in_acvisudep"); }
int in_multitechnos(int, int) { return interim_commande("in_multitechnos"); }
int in_acstoptrajet(int, int) { return interim_commande("in_acstoptrajet"); }
int in_acbeep(int, int) { return interim_commande("in_acbeep"); }
int in_acsimoutil(int, int) { return interim_commande("in_acsimoutil"); }
int in_aconoffoutil(int, int) { return interim_commande("in_aconoffoutil"); }
int in_acsuperposition(int, int) { return interim_commande("in_acsuperposition"); }
int in_aconoffpacman(int, int) { return interim_commande("in_aconoffpacman"); }
int in_acvisuanalyse(int, int) { return interim_commande("in_acvisuanalyse"); }
int in_acsetpolice1(int, int) { return interim_commande("in_acsetpolice1"); }
int in_acsetpolice2(int, int) { return interim_commande("in_acsetpolice2"); }
int in_acserieparallel(int, int) { return interim_commande("in_acserieparallel"); }
int in_acmodhis(int, int) { return interim_commande("in_acmodhis"); }
int in_accreegroupe(int, int) { return interim_commande("in_accreegroupe"); }
int in_acgeometrie(int, int) { return interim_commande("in_acgeometrie"); }
int in_acusibatch(int, int) { return interim_commande("in_acusibatch"); }
int in_acprofseul(int, int) { return interim_commande("in_acprofseul"); }
int in_acpriogamme(int, int) { return interim_commande("in_acpriogamme"); }
int in_acpiecetriedre(int, int) { return interim_commande("in_acpiecetriedre"); }
int in_accaracmanip(int, int) { return interim_commande("in_accaracmanip"); }
int in_acpoles(int, int) { return interim_commande("in_acpoles"); }
int in_acpossurf(int, int) { return interim_commande("in_acpossurf"); }
int in_actgtsurf(int, int) { return interim_commande("in_actgtsurf"); }
int in_acentitelibre(int, int) { return interim_commande("in_acentitelibre"); }
int in_choix_no_couche(int, int) { return interim_commande("in_choix_no_couche"); }
int in_choix_no_groupe(int, int) { return interim_commande("in_choix_no_groupe"); }
int in_acvolume(int, int) { return interim_commande("in_acvolume"); }
int in_acbloc(int, int) { return interim_commande("in_acbloc"); }
int in_choix_offset_obs_xy(int, int) { return interim_commande("in_choix_offset_obs_xy"); }
int in_choix_offset_obs_z(int, int) { return interim_commande("in_choix_offset_obs_z"); }
int in_status_simulation(int, int) { return interim_commande("in_status_simulation"); }
int in_affichage_outil(int, int) { return interim_commande("in_affichage_outil"); }
int in_visualt(int, int) { return interim_commande("in_visualt"); }

// Material and layer files, view types and window planes: nothing written or read; one view
// type, so the header carries no view record.
int lit_couches_nom(const char*, const char*) { return 0; }
int ecrit_couches_nom(const char*, const char*) { return 0; }
int nombre_typevue(void) { return 1; }
int ecrit_vue_globale(int, GLOBALE* g) { return alloue_stucture_globale(0, g); }
int lit_vue_globale(int, GLOBALE*) { return 1; }
int gere_plan_fen(int) { return 1; }

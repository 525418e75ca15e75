// Interim window and display commands of the base library until their families are written;
// listed in doc/interim.md.


// Reached by the dispatcher: not handled yet; each notes its call in the journal and gives 0.
#include "ap_svc.h"
#include "ba_interim.h"

int couchefen(int, int) { return interim_commande("couchefen"); }
int visugel(int, int) { return interim_commande("visugel"); }
int visugei(int, int) { return interim_commande("visugei"); }
int visudim(int, int) { return interim_commande("visudim"); }
int visuclf(int, int) { return interim_commande("visuclf"); }
int projfen(int, int) { return interim_commande("projfen"); }
int couleur(int, int) { return interim_commande("couleur"); }
int choix_taille_lab(int, int) { return interim_commande("choix_taille_lab"); }
int acpolyedre(int, int) { return interim_commande("acpolyedre"); }
int grille(int, int) { return interim_commande("grille"); }
int choix_plan(int, int) { return interim_commande("choix_plan"); }
int choix_couche(int, int) { return interim_commande("choix_couche"); }
int choix_no_travail(int, int) { return interim_commande("choix_no_travail"); }
int choix_altitude(int, int) { return interim_commande("choix_altitude"); }
int acpointtrou(int, int) { return interim_commande("acpointtrou"); }
int acdroite(int, int) { return interim_commande("acdroite"); }
int accercle(int, int) { return interim_commande("accercle"); }
int accouleur(int, int) { return interim_commande("accouleur"); }
int accourbe(int, int) { return interim_commande("accourbe"); }
int accarreau(int, int) { return interim_commande("accarreau"); }
int actrait(int, int) { return interim_commande("actrait"); }
int acsurfacage(int, int) { return interim_commande("acsurfacage"); }
int aclmire(int, int) { return interim_commande("aclmire"); }
int acsuppro(int, int) { return interim_commande("acsuppro"); }
int acfiltre(int, int) { return interim_commande("acfiltre"); }
int acpolaire(int, int) { return interim_commande("acpolaire"); }
int acaltitude(int, int) { return interim_commande("acaltitude"); }
int achoraire(int, int) { return interim_commande("achoraire"); }
int acillimite(int, int) { return interim_commande("acillimite"); }
int acsuite(int, int) { return interim_commande("acsuite"); }
int acattache(int, int) { return interim_commande("acattache"); }
int acvisuext(int, int) { return interim_commande("acvisuext"); }
int acvisudep(int, int) { return interim_commande("acvisudep"); }
int multitechnos(int, int) { return interim_commande("multitechnos"); }
int acstoptrajet(int, int) { return interim_commande("acstoptrajet"); }
int acbeep(int, int) { return interim_commande("acbeep"); }
int acsimoutil(int, int) { return interim_commande("acsimoutil"); }
int aconoffoutil(int, int) { return interim_commande("aconoffoutil"); }
int acsuperposition(int, int) { return interim_commande("acsuperposition"); }
int rotationxyz_piece(int, int) { return interim_commande("rotationxyz_piece"); }
int plein_ecran(int, int) { return interim_commande("plein_ecran"); }
int acsetpolice1(int, int) { return interim_commande("acsetpolice1"); }
int acsetpolice2(int, int) { return interim_commande("acsetpolice2"); }
int acserieparallel(int, int) { return interim_commande("acserieparallel"); }
int acmodhis(int, int) { return interim_commande("acmodhis"); }
int accreegroupe(int, int) { return interim_commande("accreegroupe"); }
int affiche_couches(int, int) { return interim_commande("affiche_couches"); }
int acgeometrie(int, int) { return interim_commande("acgeometrie"); }
int acusibatch(int, int) { return interim_commande("acusibatch"); }
int acprofseul(int, int) { return interim_commande("acprofseul"); }
int acpriogamme(int, int) { return interim_commande("acpriogamme"); }
int acpiecetriedre(int, int) { return interim_commande("acpiecetriedre"); }
int accaracmanip(int, int) { return interim_commande("accaracmanip"); }
int acpoles(int, int) { return interim_commande("acpoles"); }
int acpossurf(int, int) { return interim_commande("acpossurf"); }
int actgtsurf(int, int) { return interim_commande("actgtsurf"); }
int acentitelibre(int, int) { return interim_commande("acentitelibre"); }
int choix_no_couche(int, int) { return interim_commande("choix_no_couche"); }
int choix_no_groupe(int, int) { return interim_commande("choix_no_groupe"); }
int acvolume(int, int) { return interim_commande("acvolume"); }
int acbloc(int, int) { return interim_commande("acbloc"); }
int choix_no_force(int, int) { return interim_commande("choix_no_force"); }
int choix_vue(int, int) { return interim_commande("choix_vue"); }
int choix_offset_obs(int, int) { return interim_commande("choix_offset_obs"); }
int choix_couleur_trait(int, int) { return interim_commande("choix_couleur_trait"); }
int visualt(int, int) { return interim_commande("visualt"); }
int visuaxe(int, int) { return interim_commande("visuaxe"); }

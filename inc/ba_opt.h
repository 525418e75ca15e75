// Display and pick switches, option keys and the value and element choices: each option key is a
// pair of an initialiser (in_ and the command's name), which shows the key from the state, and the
// command, which changes the state. Both take (function code, window; 0 or less for a key of the
// main menus) and return the next function code (0 unless a choice was ended by another code).
#pragma once

// Per-window switches: gl, gi, di, cl, bc, bp, ax, and the altitude case ba with its question.
int couchefen(int code, int fen);
int visugel(int code, int fen);
int visugei(int code, int fen);
int visudim(int code, int fen);
int visuclf(int code, int fen);
int projfen(int code, int fen);
int visualt(int code, int fen);
int visuaxe(int code, int fen);
int in_couchefen(int code, int fen);
int in_visugel(int code, int fen);
int in_visugei(int code, int fen);
int in_visudim(int code, int fen);
int in_visuclf(int code, int fen);
int in_projfen(int code, int fen);
int in_visualt(int code, int fen);
int in_visuaxe(int code, int fen);

// Element families shown and picked, and the extremity display: set directly, every window
// redrawn when bstate[BS_REDESSIN_AUTO] is set.
int acpointtrou(int code, int fen);
int acdroite(int code, int fen);
int accercle(int code, int fen);
int accourbe(int code, int fen);
int accarreau(int code, int fen);
int acpolyedre(int code, int fen);
int acvolume(int code, int fen);
int acbloc(int code, int fen);
int acentitelibre(int code, int fen);
int actxt(int code, int fen);
int accot(int code, int fen);
int acvisuext(int code, int fen);
int in_acpointtrou(int code, int fen);
int in_acdroite(int code, int fen);
int in_accercle(int code, int fen);
int in_accourbe(int code, int fen);
int in_accarreau(int code, int fen);
int in_acpolyedre(int code, int fen);
int in_acvolume(int code, int fen);
int in_acbloc(int code, int fen);
int in_acentitelibre(int code, int fen);
int in_actxt(int code, int fen);
int in_accot(int code, int fen);
int in_acvisuext(int code, int fen);

// Options stored through the panel state handler; no window is redrawn.
int grille(int code, int fen);
int acsuperposition(int code, int fen);
int acsuppro(int code, int fen);
int aclmire(int code, int fen);
int acattache(int code, int fen);
int acstoptrajet(int code, int fen);
int acbeep(int code, int fen);
int acsimoutil(int code, int fen);
int aconoffoutil(int code, int fen);
int aconoffpacman(int code, int fen);
int acsuite(int code, int fen);
int acvisuanalyse(int code, int fen);
int acusibatch(int code, int fen);
int acprofseul(int code, int fen);
int acpriogamme(int code, int fen);
int acpoles(int code, int fen);
int acaltitude(int code, int fen);
int acpiecetriedre(int code, int fen);
int in_grille(int code, int fen);
int in_acsuperposition(int code, int fen);
int in_acsuppro(int code, int fen);
int in_aclmire(int code, int fen);
int in_acattache(int code, int fen);
int in_acstoptrajet(int code, int fen);
int in_acbeep(int code, int fen);
int in_acsimoutil(int code, int fen);
int in_aconoffoutil(int code, int fen);
int in_aconoffpacman(int code, int fen);
int in_acsuite(int code, int fen);
int in_acvisuanalyse(int code, int fen);
int in_acusibatch(int code, int fen);
int in_acprofseul(int code, int fen);
int in_acpriogamme(int code, int fen);
int in_acpoles(int code, int fen);
int in_acaltitude(int code, int fen);
int in_acpiecetriedre(int code, int fen);

// Switches whose key names their value, and the stepped choices.
int acpolaire(int code, int fen);
int achoraire(int code, int fen);
int acillimite(int code, int fen);
int acmodhis(int code, int fen);
int accreegroupe(int code, int fen);
int acserieparallel(int code, int fen);
int actrait(int code, int fen);
int accaracmanip(int code, int fen);
int acgeometrie(int code, int fen);
int in_acpolaire(int code, int fen);
int in_achoraire(int code, int fen);
int in_acillimite(int code, int fen);
int in_acmodhis(int code, int fen);
int in_accreegroupe(int code, int fen);
int in_acserieparallel(int code, int fen);
int in_status_simulation(int code, int fen);
int in_actrait(int code, int fen);
int in_accaracmanip(int code, int fen);
int in_acgeometrie(int code, int fen);
int in_affichage_outil(int code, int fen);

// Keys that do nothing.
int couleur(int code, int fen);
int in_couleur(int code, int fen);
int accouleur(int code, int fen);
int in_accouleur(int code, int fen);
int acfiltre(int code, int fen);
int in_acfiltre(int code, int fen);
int acsetpolice1(int code, int fen);
int in_acsetpolice1(int code, int fen);
int acsetpolice2(int code, int fen);
int in_acsetpolice2(int code, int fen);
int choix_vue(int code, int fen);

// Resets of the display and search state, the colour filter, and the swap of the current window
// between the work plane and a 3D view.
int filtre_couleur(int code, int fen);
int reinit_etats_complets(int code, int fen);
int annule_tous_visibles(int code, int fen);
int inverse_plan_fenetre(int code, int fen);
int annule_toute_recherche(int code, int fen);
int reinit_toute_recherche(int code, int fen);

// Value and element choices, each run inside the interruption guard of the window commands.
int choix_no_couche(int code, int fen);
int choix_no_force(int code, int fen);
int choix_couleur_trait(int code, int fen);
int choix_no_groupe(int code, int fen);
int choix_no_travail(int code, int fen);
int choix_couche(int code, int fen);
int choix_plan(int code, int fen);
// The window given the layer or plane (0: all windows) and the layer or plane given to it.
int choix_couche_general(int code, int fen, int* fenetre, int* couche);
int choix_plan_general(int code, int fen, int* fenetre, int* plan);
// Code 30030 sets the altitude of window fen, any other code the current altitude.
int choix_altitude(int code, int fen);
int choix_taille_lab(int code, int fen);
// Code 30021 the offset in Z, any other the offset in X and Y.
int choix_offset_obs(int code, int fen);
int origine_grille_reticulaire(int code, int fen);
int acvisudep(int code, int fen);
int acsurfacage(int code, int fen);
int multitechnos(int code, int fen);
int in_choix_no_travail(int code, int fen);
int in_choix_altitude(int code, int fen);
int in_choix_taille_lab(int code, int fen);
int in_choix_no_couche(int code, int fen);
int in_choix_no_groupe(int code, int fen);
int in_choix_offset_obs_xy(int code, int fen);
int in_choix_offset_obs_z(int code, int fen);
int in_acvisudep(int code, int fen);
int in_acsurfacage(int code, int fen);
int in_multitechnos(int code, int fen);

// Curve and surface options: stepped choices, the NURBS or B-spline switch, and numbers asked
// inside the interruption guard (they return the function code chosen while they waited).
int acdegrelissage(int code, int fen);
int acentreespline(int code, int fen);
int accoeffconicite(int code, int fen);
int acdecomposition(int code, int fen);
int acnurbsbspline(int code, int fen);
int actolercourbe(int code, int fen);
int actgteforcee(int code, int fen);
int acflechelissage(int code, int fen);
int acpossurf(int code, int fen);
int actgtsurf(int code, int fen);
int in_acdegrelissage(int code, int fen);
int in_acentreespline(int code, int fen);
int in_accoeffconicite(int code, int fen);
int in_acdecomposition(int code, int fen);
int in_acnurbsbspline(int code, int fen);
int in_actolercourbe(int code, int fen);
int in_actgteforcee(int code, int fen);
int in_acflechelissage(int code, int fen);
int in_acpossurf(int code, int fen);
int in_actgtsurf(int code, int fen);

// The interruption guard shared with the window and zoom commands: the guarded commands running
// one inside another (0 to 10) and the code of the innermost, 0 when none.
extern int nombinter;
extern int noetat_com;

// Services of the views, layers and materials that the resets and the plane swap call.
int cree_isometrique(void);
int cree_axonometrique(void);
int initialise_vue_fenetre(int fenetre, int plan);
int init_visrec_toutescouches(void);
int init_visrec_tousmateriaux(void);

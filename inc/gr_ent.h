// Input requests: the input engine, the point, value and text entry routines, questions,
// interruption filters and double clicks.
#pragma once

#include "ba_sta.h"
#include "x11_rec.h"

// Kinds of input a request accepts (ENTREE.demande).
#define DEM_POINT 1
#define DEM_VALEURS 2
#define DEM_TOUCHE 4
#define DEM_TEXTE 8
#define DEM_QUESTION 16
#define DEM_FONCTION 32
#define DEM_QUESTION_ICONE 64
#define DEM_TABLEUR 128

// What ended a request (ENTREE.retour).
#define RET_RIEN 0
#define RET_POINT 1
#define RET_VALEURS 2
#define RET_TEXTE 8
#define RET_REPONSE 16
#define RET_FONCTION 32
#define RET_TABLEUR 128

// Function codes the engine gives itself.
#define NOFO_ANNULE 17
#define NOFO_FENETRE_FERMEE 1
#define NOFO_SUPPRIME 201
#define NOFO_F8 30051
#define NOFO_F9 30604

// The dialogue codes every command tests: Return ends a step, Escape abandons the command.
inline constexpr int RETOUR = 35;
inline constexpr int ANNULE = NOFO_ANNULE;

#define NB_VAL_ENTREE 9
#define LONG_CHAINE_ENTREE 256

// One input request; the caller owns it. xut, yut are user coordinates of window nofen (after a
// key the key event's pixel position); xpel, ypel pixels counted from the bottom of the window.
struct ENTREE {
    int nofo_panel;
    int demande;
    int separateur;
    int retour;
    double xut, yut;
    int xpel, ypel;
    int bouton;
    int carac;
    char chaine[LONG_CHAINE_ENTREE];
    int no_reponse;
    double tval[NB_VAL_ENTREE];
    int nb_val;
    int no_fo;
    int nofen;
};

// Rubber-band picker parameters; the engine reads only t (0: no picker, the default cross).
struct PARAM_MIRE {
    int t;
    int fen;
    double e1[9], e2[9], e3[9];
    char* ptr;
    int curseur;
};

// Short form of the point pickers: t, fen, e1[0] and e1[1].
struct PARAM_MIRE_REDUIT {
    int t;
    int fen;
    double x, y;
};

// The current picker of the program.
extern PARAM_MIRE mactuel;

// ---- Engine.
void init_entree(ENTREE* e);
// 1 when the typed text satisfies the request, else 0.
int gere_saisie(ENTREE* e);
void init_param_mire(PARAM_MIRE* m);
void recup_param_mire(PARAM_MIRE* m);
void annule_param_mire(void);
void init_caracs_entree(void);
// x, y in pixels, in and out: a picker may snap them. Mode 1 at a new place, 0 toggled in place.
void fmire(double* x, double* y, int fenetre, int mode);
int mire_en_cours(void);
int autorise_affichage_noplan(void);
int stop_affichage_noplan(void);
int test_affichage_noplan(void);
int affecte_inter_clic(int code);
int recup_panel_validation(void);
int recup_fenetre_curseur(void);
int affecte_affichage_fonction_active(int valeur);
int affiche_message_fonction_active(int code);
int retrace_fenetres_flottantes(void);
// 1 when the closing satisfies the request.
int gere_destruction(_GRX_EVENEMENT ev, ENTREE* e);
void init_recall(void);
int recall_up(char* texte);
int recall_down(char* texte);
int entree_default(const char* texte);

// ---- Entry routines. Each returns the function code chosen while waiting (0 when the input
// was given, 17 for Escape) after the interruption filter, unless said otherwise.
int entreed(int message, int groupe, PARAM_MIRE* mire, int* fenetre, double* xu, double* yu);
int entid(int message, int groupe, PARAM_MIRE_REDUIT* mire, int* fenetre, double* xu, double* yu);
int enthd(int message, int groupe, PARAM_MIRE_REDUIT* mire, int* fenetre, double* xu, double* yu);
int entcd(int message, int groupe, PARAM_MIRE_REDUIT* mire, int* fenetre, double* xu, double* yu);
int entfend(int message, int groupe, PARAM_MIRE* mire, int* fenetre, double* xu, double* yu);
int entreedvn(int message, int groupe, PARAM_MIRE* mire, int* fenetre, double* xu, double* yu, double* valeur,
              int* nombre);
int entidvn(int message, int groupe, PARAM_MIRE_REDUIT* mire, int* fenetre, double* xu, double* yu,
            double* valeur, int* nombre);
// valeurs holds NB_VAL_ENTREE doubles.
int entreedvnm(int message, int groupe, PARAM_MIRE* mire, int* fenetre, double* xu, double* yu, double* valeurs,
               int* nombre);
int entreedvnmt(int message, int groupe, PARAM_MIRE* mire, int* fenetre, double* xu, double* yu,
                double* valeurs, int* nombre, int* a, int* b);
int entreevn(int message, int groupe, PARAM_MIRE* mire, int* fenetre, double* valeur);
int entivn(int message, int groupe, PARAM_MIRE_REDUIT* mire, int* fenetre, double* valeur);
// Text routines: the caller's buffer holds LONG_CHAINE_ENTREE characters.
int entreedc(int message, int groupe, PARAM_MIRE* mire, int* fenetre, double* xu, double* yu, char* texte,
             int* nombre);
int entidc(int message, int groupe, PARAM_MIRE_REDUIT* mire, int* fenetre, double* xu, double* yu, char* texte,
           int* nombre);
int entreec(int message, int groupe, PARAM_MIRE* mire, int* fenetre, char* texte);
int entic(int message, int groupe, PARAM_MIRE_REDUIT* mire, int* fenetre, char* texte);
int entrot(int message, int groupe, PARAM_MIRE* mire, int* fenetre, double* xu, double* yu, int* touche,
           double* inutile, int* panel);
// One request, no picker change, no filter: the window of the point, -1 after Return, 0 after Escape.
int ent3d(int message, int groupe, double* xu, double* yu);
int ent3dvn(int message, int groupe, double* xu, double* yu, double* valeur, int* nombre);
int ent3dc(int message, int groupe, double* xu, double* yu, char* texte, int* nombre);
int ent3c(int message, int groupe, char* texte);
int ent4c(const char* invite, char* texte);
int ent4vn(const char* invite, double* valeur);
// Waits until the file can be read: 0, or 17 when the user breaks the wait.
int entreefic(int message, int groupe, const char* repertoire, const char* nom);

// ---- Questions (answers: 1 the question itself or Return, 2 the first answer, ...).
int question(int message, int groupe, int* fenetre, int* reponse);
int question_mess(int message, int groupe, int* fenetre, int* reponse);
int question_panel(int code_panel, int message, int groupe, int* fenetre, int* reponse);
int question_mess_panel(int code_panel, int message, int groupe, int* fenetre, int* reponse);
// reponses starts with the separator, as "-Yes-No-Cancel"; neither text is written.
int question_mess_str(const char* texte, const char* reponses, int* fenetre, int* reponse);
int quesmire(int message, int groupe, PARAM_MIRE* mire, int* fenetre, double* xu, double* yu, int* reponse,
             int* drapeau);
int quesmire_mess(int message, int groupe, PARAM_MIRE* mire, int* fenetre, double* xu, double* yu,
                  int* reponse, int* drapeau);
int quest3(int message, int groupe, int* reponse);

// Interruption filters: the code unchanged, or what the function run at once gave back.
int interruption(int code, int fenetre);
int interrupcoul(int code, int fenetre);
int interrupfen(int code, int fenetre);

// Middle-button double clicks for the waiting command.
int attend_double_clic(void);
int annule_double_clic(void);
int test_double_clic(void);

// ---- Services of other families that the engine calls, declared here until their owners'
// headers exist.
// Main window, information band and recall list.
int ouvre_fenetre_message(void);
int ferme_fenetre_message(void);
int ouvre_fenetre_liste(void);
int ferme_fenetre_liste(void);
int affiche_fenetre_liste(void);
int test_fenetre_info(int nofen);
int agrandit_fenetre_liste(void);
int reduit_fenetre_liste(void);
int change_etat_polaire(void);
int change_etat_grille(void);
int envoi_evenement_saisie(void);
int recup_saisie_fen_message(char* texte);
int init_saisie_fen_message(void);
int force_texte_saisie(const char* texte);
int is_bouton_saisie(int nobou);
int ajoute_chaine_liste(const char* texte);
int recup_chaine_liste(int n, char* texte);
int recup_nombre_elements_liste(void);
// Panels.
int nofo_panel(int nofo);
int reference_panel(int indice);
int gere_action_panel(_GRX_EVENEMENT ev);
int inter_maj_state(void);
int affiche_panel_nofo(int nofo);
int supprime_panel_ref(int ref);
int cache_retrace_panels(int visible);
int ferme_panels(int mode);
int retrace_panels(void);
int test_fenetre_panel(int nofen);
int affiche_panel_question_nofo(int mode, int nofo);
int recup_panel_fcan(void);
// Menu windows and pull-downs.
int gere_action_menu(_GRX_EVENEMENT ev, ENTREE* e);
int retrace_tout_deroulant(void);
int cache_retrace_tout_deroulant(int visible);
int depunaise_tout_deroulant(int mode);
int test_fenetre_deroulant(int nofen);
int retrace_fenetre_outils(void);
// Spreadsheets.
int tbl_gere_actions_tableur(ENTREE* e, _GRX_EVENEMENT ev);
int tbl_cache_retrace_tout_tableurs(int visible);
int tbl_is_bouton_saisie_tableur(int nofen, int nobou);
int tbl_inter_tableur(void);
// Editor, debug, palettes, print abort, rotation, window notifications, highlighting.
int gere_action_editeur(_GRX_EVENEMENT ev);
int gere_actions_fenetre_debug(_GRX_EVENEMENT ev);
int gere_actions_palette_couleurs(_GRX_EVENEMENT ev);
int gere_actions_choix_couleurs(_GRX_EVENEMENT ev);
int gere_actions_fen_abandon_impression(_GRX_EVENEMENT ev);
// The rotation mode: 1 when it ends with a function chosen for the request, else 0.
int rotation_dynamique(_GRX_EVENEMENT ev, ENTREE* e);
int debut_rotation_manuelle(void);
int redefinition_fenetres_graphiques(int mode);
int fenetre_graphique_change_taille(int n);
int fenetre_graphique_est_deplacee(int n);
int fenetre_graphique_est_detruite(int n);
int fenetre_graphique_est_cachee(int n);
int fenetre_graphique_est_non_cachee(int n);
// Hooks of a states window, which this system does not have: each does nothing and gives 0.
int test_fenetre_etat(int fenetre);
int init_messages_etats(void);
int ferme_messages_etats(void);
int recup_bouton_etats(int, int*, int*);
int gere_action_etats(_GRX_EVENEMENT ev);
int test_bouton_gi(int nobou);
int get_mask_flying_enculator(void);
int flying_enculator(double* x, double* y, int fenetre, int mode);
int mire_longue(double* x, double* y, int fenetre);
int mire_outil(double* x, double* y, int fenetre);
int sauve_configuration(const char* repertoire, const char* nom);
// Interrupt keys and the picker coordinate display.
int brkkbd(void);
int affichage(int genre, int mode, double x, double y);
// Command calls: pickers and running a function at once.
int appel_mires(int mire, double* x, double* y, int fenetre);
int agu_exec_fonction(int code, int element);
// Element search, the scheduling window and the machining-path search.
int search_3d_c(int, double xu, double yu, int, int, int fenetre, int* a, int* element, int* b);
int gere_action_ordo(_GRX_EVENEMENT ev, ENTREE* e);
int seatra(int, int, double xu, double yu, int, int, int fenetre, int* i1, int* i2, int* i3, int* i4, int* i5,
           int* i6);
// Classification of function codes.
int fonc_etat_c(int code);
int fonc_coul_c(int code);
int fonc_etat_gdao_c(int code);
int fonc_fen_c(int code);
// Canonical-form panel display, refreshed when a question is shown in one of its panels.
int forme_canonique(void);

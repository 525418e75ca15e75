// Interim services that the input engine reaches before their families exist; each is listed in
// doc/interim.md and goes when its family arrives.
#include "gr_ent.h"
#include "gx_int.h"

#include "zvx11.h"

#include <cstdio>
#include <cstring>
#include <initializer_list>

// ---- Main window, information band and recall list: the main window over the application
// area with the band's entry field and the recall list; no other band field.
namespace {
int No_fen_mess = FEN_NON_OUVERTE;
int Bou_liste = -1;

int cree_dans_principale(int type, int no_fo, int x, int y, int largeur, int hauteur, int caracteres)
{
    GRX_BOUTON b;
    grx_init_bouton(&b);
    b.type = type;
    b.attrib = 0x11;
    b.x = x;
    b.y = y;
    b.largeur = largeur;
    b.hauteur = hauteur;
    b.tabi[0] = caracteres;
    b.no_fo = no_fo;
    b.fen_mere = get_nofen_systeme(No_fen_mess);
    return grx_cree_bouton(&b) == 0 ? b.nobou : -1;
}
}  // namespace

int ouvre_fenetre_message(void)
{
    int x = grx_get_pos_appli_x(), y = grx_get_pos_appli_y();
    No_fen_mess = open_fenetre_negative(x, x + grx_get_nbr_xpel_crt(), y, y + grx_get_nbr_ypel_crt(), 4, 0x2010, -1,
                                        -1, "", "", 3);
    if (No_fen_mess == FEN_NON_OUVERTE)
        return 0;
    int sys = get_nofen_systeme(No_fen_mess);
    grx_attend_creation_fenetre(sys);
    grx_affecte_nofen_principale(sys);
    if (bstate[380])
        ouvre_fenetre_liste();
    return 0;
}

int ferme_fenetre_message(void)
{
    if (No_fen_mess == FEN_NON_OUVERTE)
        return 0;
    ferme_fenetre_liste();
    close_fenetre(No_fen_mess);
    No_fen_mess = FEN_NON_OUVERTE;
    grx_affecte_nofen_principale(-1);
    return 0;
}

int ouvre_fenetre_liste(void)
{
    if (No_fen_mess == FEN_NON_OUVERTE || Zone_info.Bou_saisie.nobou >= 0)
        return 0;
    int cw = grx_recup_lar_carac_alpha(), ch = grx_recup_hau_carac_alpha();
    Zone_info.Bou_saisie.nobou = cree_dans_principale(32, -10, cw, 4, 30 * cw, ch + 8, 30);
    Bou_liste = cree_dans_principale(0x80, -1, 32 * cw, 4, 100, 100, 0);
    return 0;
}

int ferme_fenetre_liste(void)
{
    for (int* b : {&Zone_info.Bou_saisie.nobou, &Bou_liste})
        if (*b >= 0) {
            grx_detruit_bouton(*b);
            *b = -1;
        }
    return 0;
}

int affiche_fenetre_liste(void) { return ouvre_fenetre_liste(); }
int test_fenetre_info(int) { return 0; }
int agrandit_fenetre_liste(void) { return 0; }
int reduit_fenetre_liste(void) { return 0; }
int change_etat_polaire(void) { return 0; }
int change_etat_grille(void) { return 0; }

int envoi_evenement_saisie(void)
{
    if (Zone_info.Bou_saisie.nobou >= 0)
        grx_envoie_dernier_evenement_a_bouton(Zone_info.Bou_saisie.nobou);
    return 0;
}

int recup_saisie_fen_message(char* texte)
{
    texte[0] = 0;
    if (Zone_info.Bou_saisie.nobou >= 0)
        grx_recup_texte_bouton(Zone_info.Bou_saisie.nobou, texte, LONG_CHAINE_ENTREE);
    return 0;
}

int init_saisie_fen_message(void)
{
    if (Zone_info.Bou_saisie.nobou >= 0)
        grx_affecte_champ_texte(Zone_info.Bou_saisie.nobou, const_cast<char*>(""));
    return 0;
}

int force_texte_saisie(const char* texte)
{
    if (Zone_info.Bou_saisie.nobou < 0)
        return 0;
    char copie[LONG_CHAINE_ENTREE];
    snprintf(copie, sizeof copie, "%s", texte);
    grx_affecte_champ_texte(Zone_info.Bou_saisie.nobou, copie);
    grx_force_focus_sur_bouton(Zone_info.Bou_saisie.nobou);
    return 0;
}

// Only the entry field exists, so the six fields are never all there.
int is_bouton_saisie(int) { return 0; }

int ajoute_chaine_liste(const char* texte)
{
    if (Bou_liste < 0)
        return 0;
    char copie[LONG_CHAINE_ENTREE];
    snprintf(copie, sizeof copie, "%s", texte);
    grx_ajoute_element_dans_liste(Bou_liste, copie);
    return 0;
}

int recup_chaine_liste(int n, char* texte)
{
    texte[0] = 0;
    if (Bou_liste < 0)
        return 0;
    return grx_recup_element_dans_liste(Bou_liste, n, texte, LONG_CHAINE_ENTREE);
}

int recup_nombre_elements_liste(void)
{
    if (Bou_liste < 0)
        return 0;
    int n = grx_recup_nombre_elements_dans_list(Bou_liste);
    return n > 0 ? n : 0;
}

// ---- Panels: codes 50000 to 55999 are the panels' own; the activation of 51000 + i validates
// panel i of the table, and no other event changes anything.
int nofo_panel(int nofo) { return nofo >= 50000 && nofo < 56000 ? 1 : 0; }
int reference_panel(int indice) { return indice >= 0 && indice < Nb_pan ? Tab_pan[indice].reference : -1; }
int gere_action_panel(_GRX_EVENEMENT ev)
{
    int t = ev.type_evenement, i = ev.exec_fonction.no_fo - 51000;
    bool activation = t == GRX_EVT_FONCTION || t == GRX_EVT_TAB || t == GRX_EVT_BACKTAB;
    return activation && i >= 0 && i < Nb_pan ? 2 : 0;
}
int inter_maj_state(void) { return 0; }
int affiche_panel_nofo(int) { return 0; }
int supprime_panel_ref(int) { return 0; }
int cache_retrace_panels(int) { return 0; }
int ferme_panels(int) { return 0; }
int retrace_panels(void) { return 0; }
int test_fenetre_panel(int) { return 0; }
int affiche_panel_question_nofo(int, int) { return -1; }
int recup_panel_fcan(void) { return 0; }

// ---- Menu windows and pull-downs: none.
int gere_action_menu(_GRX_EVENEMENT, ENTREE*) { return 0; }
int retrace_tout_deroulant(void) { return 0; }
int cache_retrace_tout_deroulant(int) { return 0; }
int depunaise_tout_deroulant(int) { return 0; }
int test_fenetre_deroulant(int) { return 0; }
int retrace_fenetre_outils(void) { return 0; }

// ---- Spreadsheet windows: none.
int tbl_gere_actions_tableur(ENTREE*, _GRX_EVENEMENT) { return 0; }
int tbl_cache_retrace_tout_tableurs(int) { return 0; }
int tbl_is_bouton_saisie_tableur(int, int) { return 0; }
int tbl_inter_tableur(void) { return 0; }

// ---- Editor, debug windows, palettes, print abort, rotation, window notifications, cursor
// highlighting, window decorations and the window-position file: they take no event.
int gere_action_editeur(_GRX_EVENEMENT) { return 0; }
int gere_actions_fenetre_debug(_GRX_EVENEMENT) { return 0; }
int gere_actions_palette_couleurs(_GRX_EVENEMENT) { return 0; }
int gere_actions_choix_couleurs(_GRX_EVENEMENT) { return 0; }
int gere_actions_fen_abandon_impression(_GRX_EVENEMENT) { return 0; }
int rotation_dynamique(_GRX_EVENEMENT, ENTREE*) { return 0; }
int redefinition_fenetres_graphiques(int) { return 0; }
int fenetre_graphique_change_taille(int) { return 0; }
int fenetre_graphique_est_deplacee(int) { return 0; }
int fenetre_graphique_est_detruite(int) { return 0; }
int test_bouton_gi(int) { return 0; }
int get_mask_flying_enculator(void) { return -1; }
int flying_enculator(double*, double*, int, int) { return 0; }
int mire_longue(double*, double*, int) { return 0; }
int mire_outil(double*, double*, int) { return 0; }
int sauve_configuration(const char*, const char*) { return 0; }

// ---- Interrupt keys: a waiting key press gives its break code (Escape 1, Return 2, ...).
int brkkbd(void)
{
    _GRX_EVENEMENT ev;
    if (grx_cherche_evenement(3, &ev, 0) != 1 || ev.type_evenement != GRX_EVT_TOUCHE)
        return 0;
    static const struct {
        int carac, code;
    } table[] = {{27, 1},      {13, 2},      {' ', 3},     {'-', 4},     {'+', 5},     {6, 6},
                 {0xFF52, 7},  {0xFF54, 8},  {0xFF53, 9},  {0xFF51, 10}, {0xFF50, 11}, {0xFF57, 12},
                 {0xFF56, 13}, {0xFF55, 14}, {0xFFFF, 15}, {0xFF63, 16}, {'*', 17},    {'/', 18},
                 {8, 19},      {'.', '.'}};
    int c = ev.carac_appui.carac;
    if (c >= '0' && c <= '9')
        return c;
    if (c >= 0xFFBE && c <= 0xFFC5)
        return 61 + (c - 0xFFBE);
    for (const auto& t : table)
        if (t.carac == c)
            return t.code;
    return 0;
}

// Picker coordinates: not shown.
int affichage(int, int, double, double) { return 0; }

// ---- Command calls: no picker draws; a function run at once runs nothing and asks for the menu.
int appel_mires(int, double*, double*, int) { return 0; }
int agu_exec_fonction(int, int) { return 0; }

// ---- Element search: nothing is found.
int search_3d_c(int, double, double, int, int, int, int*, int*, int*) { return 0; }

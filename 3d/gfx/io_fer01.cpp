// Error window and the message line of the information band.
#include "io_fer.h"
#include "gx_int.h"

#include "ba_str.h"
#include "io_fic.h"
#include "io_fmn.h"
#include "zvx11.h"

#include <cstdio>
#include <cstring>

int no_fen_err = FEN_NON_OUVERTE;
char memo_mess[256];
char memo_fonction[256];
int gMsgFonctionSpecial = 0;

namespace {

const int TAILLE = 256;

// Title of the error window: an error of the user's, or a system error shown by its number.
const int TITRE_ERREUR = 1289, TITRE_ERREUR_SYSTEME = 1279;
int titre_erreur = TITRE_ERREUR;

// The window-layer number of a band field, or -1 when the band is not built.
int champ(const GRX_BOUTON& b) { return b.nobou; }

void __change_message_fonction(const char* texte)
{
    int n = champ(Zone_info.Bou_fonction);
    if (n < 0 || strcmp(texte, memo_fonction) == 0)
        return;
    char copie[TAILLE];
    snprintf(copie, sizeof copie, "%s", texte);
    grx_change_texte(n, copie);
    snprintf(memo_fonction, sizeof memo_fonction, "%s", copie);
}

void affecte_message_fonction(int code)
{
    char texte[TAILLE] = "";
    char label[TAILLE];
    if (recup_info_bouton_menu_derou(code, label) == 1)
        str_trim(texte, label);
    if (gMsgFonctionSpecial == 0)
        __change_message_fonction(texte);
}

}  // namespace

int ouvre_fenetre_erreur(const char* texte)
{
    // Trimmed in a copy: the caller's text stays as it was.
    char copie[TAILLE];
    snprintf(copie, sizeof copie, "%s", texte ? texte : "");
    int l = str_trim(copie, copie);
    int lar = (l + 1) * grx_recup_lar_carac_alpha() + 50;
    int hau = 3 * grx_recup_hau_carac_alpha();
    int x = grx_get_pos_appli_x() + (grx_get_nbr_xpel_crt() - lar) / 2;
    int y = grx_get_pos_appli_y() + (grx_get_nbr_ypel_crt() - hau) / 2;
    // A message file without the title of the user's errors gives them the system one.
    char titre[TAILLE] = "";
    litmess(titre_erreur, 0, titre);
    if (!titre[0] || titre[0] == ' ')
        litmess(TITRE_ERREUR_SYSTEME, 0, titre);
    no_fen_err = open_fenetre_negative(x, x + lar, y, y + hau, 5, 28, -1, 12, titre, copie, 4);
    // The window's record holds 79 characters of the text: the window shows it whole.
    if (no_fen_err != FEN_NON_OUVERTE)
        grx_change_message_fenetre(get_nofen_systeme(no_fen_err), copie);
    return no_fen_err;
}

int disperr(const char* texte)
{
    init_caracs_entree();
    if (ouvre_fenetre_erreur(texte) == FEN_NON_OUVERTE) {
        // No window to show it in: the text still reaches the user.
        fprintf(stderr, "%s\n", texte ? texte : "");
        return 1;
    }
    for (;;) {
        _GRX_EVENEMENT ev;
        grx_digitaliseur(&ev, 1);
        int t = ev.type_evenement;
        if (t == GRX_EVT_TOUCHE || t == GRX_EVT_APPUI || t == GRX_EVT_REPONSE)
            break;
    }
    close_fenetre(no_fen_err);
    no_fen_err = FEN_NON_OUVERTE;
    return 0;
}

int dispe(int numero, int groupe, int)
{
    char texte[TAILLE];
    int longueur = 0;
    int r = f_er_lire(groupe, numero, texte, &longueur);
    if (r != 0)
        return r;
    return disperr(texte);
}

int dispetc(int numero, int groupe, int, const char* suite)
{
    char texte[TAILLE];
    int longueur = 0;
    int r = f_er_lire(groupe, numero, texte, &longueur);
    if (r != 0)
        return r;
    char compose[TAILLE];
    snprintf(compose, sizeof compose, "%s%s", texte, suite ? suite : "");
    return disperr(compose);
}

int xerreur(int erreur)
{
    char texte[TAILLE], nombre[TAILLE], compose[TAILLE];
    litmess(1279, 0, texte);
    str_ftoa(nombre, static_cast<double>(erreur), 5, 0);
    snprintf(compose, sizeof compose, "%.200s : %.40s", texte, nombre);
    titre_erreur = TITRE_ERREUR_SYSTEME;
    const int r = disperr(compose);
    titre_erreur = TITRE_ERREUR;
    return r;
}

namespace {

// The message field's text, with the pending events dispatched at once or left queued.
void ecrit_message(const char* texte, bool vide)
{
    int n = champ(Zone_info.Bou_mess);
    if (n < 0 || strcmp(texte, memo_mess) == 0)
        return;
    char copie[TAILLE];
    snprintf(copie, sizeof copie, "%s", texte);
    grx_change_texte(n, copie);
    if (vide)
        grx_flush_tous_evenements();
    snprintf(memo_mess, sizeof memo_mess, "%s", copie);
}

}  // namespace

void change_message(const char* texte) { ecrit_message(texte, true); }

// The input engine's own note: the keys typed after it stay queued for the engine.
void note_message_saisie(int numero, const char* suite)
{
    char texte[TAILLE], compose[TAILLE];
    litmess(numero, 0, texte);
    str_trim(texte, texte);
    snprintf(compose, sizeof compose, "%s%s", texte, suite);
    ecrit_message(compose, false);
}

void dispmtc(int numero, int groupe, const char* suite)
{
    char texte[TAILLE], compose[TAILLE];
    litmess(numero, groupe, texte);
    snprintf(compose, sizeof compose, "%s%s", texte, suite ? suite : "");
    change_message(compose);
}

void dispm(int numero, int groupe)
{
    char texte[TAILLE];
    litmess(numero, groupe, texte);
    int l = str_trim(texte, texte);
    if (l < TAILLE - 1) {
        texte[l] = ' ';
        texte[l + 1] = 0;
    }
    change_message(texte);
    int code = get_nofo_courant();
    affecte_message_fenetre(code, texte);
    affecte_message_fonction(code);
}

void outmsg(int, int, const char* texte, int) { change_message(texte); }
void efface_anc_mess(void) { change_message(""); }

void change_message_fonction(const char* texte)
{
    gMsgFonctionSpecial = static_cast<int>(strlen(texte));
    __change_message_fonction(texte);
}

void change_message2(const char*) {}
int affecte_message_fenetre(int, const char*) { return 0; }

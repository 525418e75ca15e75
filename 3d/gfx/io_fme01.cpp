// Main window with its background picture, and the information band: its two rows of fields,
// their refresh from the state, the grid and polar switches, the band's heights.
#include "io_fme.h"
#include "gr_fen.h"
#include "gx_int.h"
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
#include "io_fer.h"
#include "io_fic.h"
#include "io_fmn.h"

#include "ba_clc.h"
#include "ba_msg.h"
#include "ba_sta.h"
#include "ba_str.h"
#include "bd_unx.h"
#include "bd_uti.h"
#include "zvx11.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <initializer_list>

// Number in the numbering of open_fenetre_negative; the grx_ functions need the one
// get_nofen_systeme gives for it.
int No_fen_mess = FEN_NON_OUVERTE;
int No_bou_logo = -1;

namespace {

// Characters of the message field: the longest message text and the blank that follows it.
constexpr int LARGEUR_MESSAGE = 80;

// Lets loops run over the separate members of the zone; i goes from 0 to 18. A button added to the
// zone must be added here too, and the bound of 19 raised in zone_absente and ferme_fenetre_liste,
// or it would never be marked absent or destroyed.
GRX_BOUTON* tous_boutons(GRX_ZONE_INFO& z, int i)
{
    GRX_BOUTON* b[19] = {&z.Bou_fleche_haut, &z.Bou_fonction, &z.Bou_mess,        &z.Bou_saisie,
                         &z.Bou_aff_x,       &z.Bou_aff_y,    &z.Bou_fleche_bas,  &z.Bou_plan,
                         &z.Bou_saisie_plan, &z.Bou_fen,      &z.Bou_saisie_fen,  &z.Bou_couche,
                         &z.Bou_saisie_couche, &z.Bou_alt,    &z.Bou_saisie_alt,  &z.Bou_force,
                         &z.Bou_saisie_force, &z.Bou_grille,  &z.Bou_polaire};
    return b[i];
}

// Every button absent, as before the band is built.
GRX_ZONE_INFO zone_absente()
{
    GRX_ZONE_INFO z;
    for (int i = 0; i < 19; i++) {
        GRX_BOUTON* b = tous_boutons(z, i);
        memset(b, 0, sizeof *b);
        // Zero would pass the nobou >= 0 tests as an existing button.
        b->nobou = -1;
    }
    return z;
}

}  // namespace

// Marked absent from the start, so functions that test nobou do nothing before the band is built.
GRX_ZONE_INFO Zone_info = zone_absente();

namespace {

GRX_FENETRE Fen_liste;
// Whether the band is wanted on screen. It can be 1 while no band window exists, so
// Fen_liste.nofen or a button number is also tested where the window itself matters.
char B_liste = 0;
// Band height as last reported by the grx_ calls that build, enlarge or reduce it; 0 after a
// height change made with the band hidden.
int Haut_fenetre_info = 0;
// The inner width the band's fields were laid out for.
int Largeur_bandeau = 0;
int Double_hauteur = 0;
// Bit 0 is the grid, bit 1 the reticular grid. The switch button steps through 0, 1 and 2; 3
// arises only when both flags are found set while the band is built.
int Etat_grille = 0;

// What the state fields show now; -1 and -0.01234 stand for nothing shown yet.
int memoistate159 = -1, memoistate35 = -1, memoistate67 = -1, memoistate74 = -1;
double memorstate2 = -0.01234;
char memobstate14 = 0;

const double ALTITUDE_NON_AFFICHEE = -0.01234;

// Trimmed message of group 0 of the panel message file, at most 79 characters.
void texte_panneau(int numero, char* texte)
{
    char brut[TAILLE_TEXTE_MSG] = "";
    int l = 0;
    f_mess_pane_lire(0, numero, brut, &l);
    char net[TAILLE_TEXTE_MSG];
    str_trim(net, brut);
    snprintf(texte, 80, "%.79s", net);
}

// States 2 and 3 share message 673.
int message_grille(int etat) { return etat == 0 ? 671 : etat == 1 ? 672 : 673; }
int message_polaire(int polaire) { return polaire ? 851 : 852; }

void texte_altitude(int marque, char* texte)
{
    char t[80];
    texte_panneau(670, t);
    if (marque)
        snprintf(texte, 80, "* %.76s", t);
    else
        snprintf(texte, 80, "%s", t);
}

// Absent buttons are passed over, so callers need not know whether the band is shown.
void change_texte_bouton(const GRX_BOUTON& b, const char* texte)
{
    if (b.nobou < 0)
        return;
    char copie[80];
    snprintf(copie, sizeof copie, "%s", texte);
    grx_change_texte(b.nobou, copie);
}

// Only fills in the description; the buttons are created together later by
// grx_cree_boutons_fenetre_info. The band window must already exist, since its number is copied
// here, and titles or tabi values are set after this call because it initialises the button first.
void decrit(GRX_BOUTON& b, int type, int attrib, int x, int y, int largeur, int hauteur, int no_fo)
{
    grx_init_bouton(&b);
    b.fen_mere = Fen_liste.nofen;
    b.type = type;
    b.attrib = attrib;
    b.x = x;
    b.y = y;
    b.largeur = largeur;
    b.hauteur = hauteur;
    b.no_fo = no_fo;
}

// The lower row: arrows, function and message fields, the entry field, the coordinates.
void rangee_message(int W, int cw, int ch)
{
    // The coordinates are shown with 8 characters: their fields hold 8 and the label's margins.
    // The message field holds a whole message (79 characters and the blank after it) as long as
    // the entry field keeps its 10 characters; it never gets less than 35.
    int wf = 21 * cw, wm = LARGEUR_MESSAGE * cw, wx = 9 * cw, wy = 9 * cw;
    // The 7 * cw are the two margins and the five gaps between fields. With cw 8 and ch 16 the
    // rest takes 1024, so a band of 1280 leaves 256, or 32 characters, for the entry field.
    int ws = W - ch - wf - wm - wx - wy - 7 * cw;
    if (ws < 10 * cw) {
        ws = 10 * cw;
        // Width is taken from the message first, then from the function field. With cw 8 and ch
        // 16, a band of 1100 gives the message 636 and the function its full 168; at 700 the
        // message stops at 280 and the function drops to 124.
        wm = std::max(W - ch - wf - ws - wx - wy - 7 * cw, 35 * cw);
        wf = W - ch - wm - ws - wx - wy - 7 * cw;
    }
    int y = ch + 4, x = cw;
    GRX_ZONE_INFO& z = Zone_info;
    decrit(z.Bou_fleche_haut, 8, 0x111, x, y, ch, ch, 56010);
    // Both arrows take the same rectangle, so x moves on only once for the two.
    decrit(z.Bou_fleche_bas, 8, 0x211, x, y, ch, ch, 56011);
    x += ch + cw;
    decrit(z.Bou_fonction, 16, 0x11, x, y, wf, ch, -1);
    x += wf + cw;
    decrit(z.Bou_mess, 16, 0x11, x, y, wm, ch, -1);
    x += wm + cw;
    decrit(z.Bou_saisie, 32, 0x11, x, y, ws, ch, -10);
    z.Bou_saisie.tabi[0] = cw > 0 ? ws / cw : 1;
    x += ws + cw;
    decrit(z.Bou_aff_x, 16, 0x11, x, y, wx, ch, -1);
    x += wx + cw;
    decrit(z.Bou_aff_y, 16, 0x11, x, y, wy, ch, -1);
}

// The upper row: label and field for window, plane, layer, force and altitude, then the grid
// and polar switches, the spare width shared out after the fields.
void rangee_etats(int W, int cw, int ch)
{
    int lab = 7 * cw, lab_alt = 10 * cw, champ = 5 * cw, champ_alt = 18 * cw, bascule = 2 * cw;
    // Captures by reference: the second call below sees the narrowed labels.
    auto reste = [&] { return W - (4 * lab + lab_alt + 4 * champ + champ_alt + 2 * bascule) - 7 * cw; };
    int spare = reste();
    // With cw 8 the row needs 696 pixels. A band of 1280 leaves 584, giving 116 after each field;
    // one of 600 narrows the labels, needs 512 and gives 17.
    if (spare < 0) {
        lab = lab_alt = 3 * cw;
        spare = reste();
    }
    int espace = spare / 5;
    GRX_ZONE_INFO& z = Zone_info;
    struct Paire {
        GRX_BOUTON* label;
        int code_label, message;
        GRX_BOUTON* champ;
        int code_champ;
    };
    // The order here is the order on screen. The altitude pair must stay last, as index 4 selects
    // its wider label and field and its title with the optional star.
    const Paire paires[5] = {
        {&z.Bou_fen, 30019, 668, &z.Bou_saisie_fen, 53159},
        {&z.Bou_plan, 38, 348, &z.Bou_saisie_plan, 53035},
        {&z.Bou_couche, 30013, 669, &z.Bou_saisie_couche, 53067},
        {&z.Bou_force, 30017, 41, &z.Bou_saisie_force, 53074},
        {&z.Bou_alt, 39, 670, &z.Bou_saisie_alt, 54002},
    };
    int x = cw, y = 2;
    for (int i = 0; i < 5; i++) {
        const Paire& p = paires[i];
        int wl = i == 4 ? lab_alt : lab, wc = i == 4 ? champ_alt : champ;
        decrit(*p.label, 1, 0x1011, x, y, wl, ch, p.code_label);
        if (i == 4)
            texte_altitude(bstate[BS_ALTITUDE], p.label->titre);
        else
            texte_panneau(p.message, p.label->titre);
        x += wl + cw;
        decrit(*p.champ, 32, 0x11, x, y, wc, ch, p.code_champ);
        p.champ->tabi[0] = ch > 0 ? wc / ch : 1;
        x += wc + espace;
    }
    // Rebuilt from the two flags, so the button's title agrees with the state each time the band
    // is made.
    Etat_grille = (bstate[BS_GRILLE] ? 1 : 0) + 2 * (bstate[BS_GRILLE_RETICULAIRE] ? 1 : 0);
    decrit(z.Bou_grille, 1, 0x1011, x, y, bascule, ch, 56012);
    texte_panneau(message_grille(Etat_grille), z.Bou_grille.titre);
    x += bascule;
    decrit(z.Bou_polaire, 1, 0x1011, x, y, bascule, ch, 56017);
    texte_panneau(message_polaire(bstate[BS_POLAIRE]), z.Bou_polaire.titre);
}

// The recall list: a small window of the main window holding a list.
GRX_FENETRE Fen_support_liste;
GRX_BOUTON Bou_liste;

// Needs the main window. If the support window fails, Bou_liste keeps the absent state set by
// init_fenetre_liste and the functions that use the list return 0.
void cree_liste(int ch)
{
    grx_init_fenetre(&Fen_support_liste);
    Fen_support_liste.fen_mere = get_nofen_systeme(No_fen_mess);
    Fen_support_liste.x = 200;
    Fen_support_liste.y = ch + 4;
    Fen_support_liste.droite = 100;
    Fen_support_liste.haut = 100;
    Fen_support_liste.type = 1;
    Fen_support_liste.attrib = 0;
    // Some failures may show only in the number, so a window is accepted only with a return of 0
    // and a positive nofen.
    if (grx_cree_fenetre(&Fen_support_liste) != 0 || Fen_support_liste.nofen <= 0) {
        Fen_support_liste.nofen = -1;
        return;
    }
    grx_init_bouton(&Bou_liste);
    Bou_liste.fen_mere = Fen_support_liste.nofen;
    Bou_liste.type = 0x80;
    Bou_liste.attrib = 0x11;
    Bou_liste.x = Bou_liste.y = 0;
    Bou_liste.largeur = Bou_liste.hauteur = 100;
    if (grx_cree_bouton(&Bou_liste) != 0)
        Bou_liste.nobou = -1;
}

// Border of a graphic window's frame for the decorations in force.
int bord_fenetre()
{
    int titre = recup_btitre(), bord = recup_bbord();
    if (titre && bord)
        return grx_get_tabord();
    if (titre)
        return grx_get_tabord_sans_resize();
    if (bord)
        return grx_get_tabord_sans_titre();
    return grx_get_tabord_sans_decor();
}

// Changes the height alone: the width is read first and handed back unchanged.
void retaille(int n, int hauteur)
{
    int sys = get_nofen_systeme(n), l = 0, h = 0;
    grx_recup_taille_fenetre(sys, &l, &h);
    (void)h;
    grx_change_taille_fenetre(sys, l, hauteur);
    if (grx_redess_necessaire()) {
        remet_a_jour_taille_fenetre(n);
        redess_fen_graph(n);
    }
}

// The graphic windows that reach under the band lose (enlarging) or get back (reducing) the
// height that the band takes or gives.
void suit_bandeau(bool agrandit, int h)
{
    int x0 = 0, y0 = 0;
    recup_position_fenetre_message(&x0, &y0);
    for (int k = 1; k <= istate[IS_NB_FENETRES] && k <= NB_FEN_UTIL; k++) {
        int w = ordfen[k];
        // Unused slots, windows whose flag is off and those that is_fenetre_gdao recognises keep
        // their size.
        if (w <= 0 || !get_fenflag(w) || is_fenetre_gdao(w))
            continue;
        int sys = get_nofen_systeme(w), x = 0, y = 0, l = 0, hw = 0;
        grx_recup_position_fenetre(sys, &x, &y);
        grx_recup_taille_fenetre(sys, &l, &hw);
        int bord = bord_fenetre();
        // h and Haut_fenetre_info are both the new height here. With y0 0, a band of 60, a border
        // of 5 and a window at 40 of height 500, the result is 500 - 20 - 5 = 475: the bottom edge
        // stays at 540 if the top moves to 65.
        if (agrandit && y < y0 + h)
            retaille(w, hw - ((y0 + Haut_fenetre_info) - y) - bord);
        else if (!agrandit && y <= grx_get_tabord() + y0 + h)
            retaille(w, hw + y - (bord + y0 + Haut_fenetre_info));
    }
}

void change_hauteur(bool agrandit)
{
    // suit_bandeau needs the larger of the two heights to find the windows concerned: read after
    // the call when enlarging, before it when reducing.
    int h = 0;
    if (B_liste) {
        if (agrandit) {
            grx_agrandit_fenetre_info(Fen_liste, Zone_info, &Haut_fenetre_info);
            h = Haut_fenetre_info;
        } else {
            h = Haut_fenetre_info;
            grx_reduit_fenetre_info(Fen_liste, Zone_info, &Haut_fenetre_info);
        }
    } else {
        Haut_fenetre_info = 0;
    }
    suit_bandeau(agrandit, h);
    bstate[BS_DOUBLE_HAUTEUR_MESSAGES] = agrandit ? 1 : 0;
    Double_hauteur = bstate[BS_DOUBLE_HAUTEUR_MESSAGES];
    reaffiche_un_item_panels(2, 379);
}

// Writes only when the value differs from the last one shown, so repeated refreshes leave the
// field alone. The memory is updated only when the field exists; -1, its starting value, counts as
// already shown.
void ecrit_entier(const GRX_BOUTON& b, int valeur, int* memo)
{
    if (b.nobou < 0 || valeur == *memo)
        return;
    char t[32], net[32];
    snprintf(t, sizeof t, "%5d", valeur);
    str_trim(net, t);
    grx_affecte_champ_texte(b.nobou, net);
    *memo = valeur;
}

}  // namespace

// texte must hold 256 characters. Of what lit_caracs_version returns only the date is used; the
// version numbers come from istate.
int recup_chaine_copyright(char* texte)
{
    char date[80] = "";
    int v = 0, r = 0;
    lit_caracs_version(istate[IS_FORMAT_DATE], &v, &r, date);
    snprintf(texte, 256, "%.79s  %1d . %1d    %.40s    %s", sstate[8], istate[IS_VERSION_MAJEURE], istate[IS_VERSION_MINEURE], date,
             "Copyright (c) the ZORVAN developers");
    return 0;
}

// Returns 1 if the window cannot be opened, 0 otherwise, even when the picture or the band is
// missing. The window must exist before both, as they are its children.
int ouvre_fenetre_message(void)
{
    grx_charge_icones();
    // The application area is replaced before its position and size are read for the window below,
    // and the search distance is rescaled to the new width.
    if (bstate[BS_MESSAGE_PLEIN_ECRAN]) {
        int x = 0, y = 0, l = 0, h = 0;
        grx_recup_taille_position_fenetre_message_plein_ecran(&x, &y, &l, &h);
        grx_set_pos_appli_x(x);
        grx_set_pos_appli_y(y);
        grx_put_nbr_xpel_crt(l);
        grx_put_nbr_ypel_crt(h);
        rap_search = l * rstate[RS_RAPPORT_RECHERCHE];
        for (int item = 234; item <= 237; item++)
            change_activite_un_item_panels(3, item, 0);
    }
    char titre[256];
    recup_chaine_copyright(titre);
    int x = grx_get_pos_appli_x(), y = grx_get_pos_appli_y();
    int l = grx_get_nbr_xpel_crt(), h = grx_get_nbr_ypel_crt();
    No_fen_mess = open_fenetre_negative(x, x + l, y, y + h, 4, 0x2010, -1, -1, titre, "", 3);
    if (No_fen_mess == FEN_NON_OUVERTE)
        return 1;
    int sys = get_nofen_systeme(No_fen_mess);
    // The logo and the band are created as children only after this wait.
    grx_attend_creation_fenetre(sys);
    grx_affecte_nofen_principale(sys);

    GRX_BOUTON logo;
    grx_init_bouton(&logo);
    logo.type = 16;
    logo.attrib = 0x111;
    logo.largeur = 600;
    logo.hauteur = 450;
    logo.x = (l - 600) / 2;
    logo.y = (h - 450) / 2;
    logo.fen_mere = sys;
    char rep[256] = "", adresse[512] = "";
    grx_recup_repertoire_icones(rep);
    // Modes 0 and 1 share one background picture; the other modes take the second.
    compose_adresse_fichier(rep, istate[IS_MODE_METIER] == 0 || istate[IS_MODE_METIER] == 1 ? "FONDM.BMP" : "FONDA.BMP", adresse);
    snprintf(logo.icone, sizeof logo.icone, "%.79s", adresse);
    No_bou_logo = grx_cree_bouton(&logo) == 0 ? logo.nobou : -1;

    B_liste = bstate[BS_FENETRE_LISTE_OUVERTE] ? 1 : 0;
    // Must come before ouvre_fenetre_liste, which enlarges the new band according to this value.
    affecte_double_hauteur(bstate[BS_DOUBLE_HAUTEUR_MESSAGES]);
    init_fenetre_liste();
    if (B_liste)
        ouvre_fenetre_liste();
    return 0;
}

int ferme_fenetre_message(void)
{
    // The band's buttons go first: none is left naming a widget of the destroyed window.
    char b_liste = B_liste;
    ferme_fenetre_liste();
    // ferme_fenetre_liste cleared the flag; putting it back keeps the record that the band was
    // shown, although its window is now gone.
    B_liste = b_liste;
    if (No_bou_logo >= 0)
        grx_detruit_bouton(No_bou_logo);
    No_bou_logo = -1;
    if (No_fen_mess != FEN_NON_OUVERTE)
        close_fenetre(No_fen_mess);
    No_fen_mess = FEN_NON_OUVERTE;
    grx_affecte_nofen_principale(-1);
    return 0;
}

// Gives -1 four times when there is no main window. The separate position and size functions below
// make no such test, so their callers must know that the window is open.
int recup_position_taille_fenetre_message(int* x, int* y, int* largeur, int* hauteur)
{
    if (No_fen_mess == FEN_NON_OUVERTE) {
        *x = *y = *largeur = *hauteur = -1;
        return 0;
    }
    recup_position_fenetre_message(x, y);
    recup_taille_fenetre_message(largeur, hauteur);
    return 0;
}

int recup_position_fenetre_message(int* x, int* y)
{
    grx_recup_position_fenetre(get_nofen_systeme(No_fen_mess), x, y);
    return 0;
}

int recup_taille_fenetre_message(int* largeur, int* hauteur)
{
    grx_recup_taille_fenetre(get_nofen_systeme(No_fen_mess), largeur, hauteur);
    return 0;
}

int deplace_fenetre_message(int x, int y)
{
    grx_deplace_fenetre(get_nofen_systeme(No_fen_mess), x, y);
    return 0;
}

int change_taille_fenetre_message(int largeur, int hauteur)
{
    grx_change_taille_fenetre(get_nofen_systeme(No_fen_mess), largeur, hauteur);
    return 0;
}

int affecte_position_taille_fenetre_message(int, int, int, int) { return 0; }

int test_fenetre_message(int sys)
{
    // The sys > 0 test keeps a missing window number from matching.
    return No_fen_mess != FEN_NON_OUVERTE && sys > 0 && sys == get_nofen_systeme(No_fen_mess) ? 1 : 0;
}

int effacefen3(void) { return 0; }

// Only resets the records to the absent state and destroys nothing: called on a live band it would
// lose the numbers needed to remove it. ferme_fenetre_liste therefore destroys first and calls
// this afterwards.
int init_fenetre_liste(void)
{
    grx_init_fenetre(&Fen_liste);
    Fen_liste.nofen = -1;
    Zone_info = zone_absente();
    grx_init_bouton(&Bou_liste);
    Bou_liste.nobou = -1;
    grx_init_fenetre(&Fen_support_liste);
    Fen_support_liste.nofen = -1;
    return 0;
}

// The result is 0 whether or not the band was made; Fen_liste.nofen tells. The band window comes
// first because its width decides the layout and its number goes into the button descriptions.
int ouvre_fenetre_liste(void)
{
    if (No_fen_mess == FEN_NON_OUVERTE)
        return 0;
    // The status font must be selected before the character sizes are read, since every width and
    // row is computed from them. Both ways out after this point select the dialogue font again.
    grx_selection_fonte_status();
    int cw = grx_recup_lar_carac_alpha(), ch = grx_recup_hau_carac_alpha();
    grx_init_fenetre(&Fen_liste);
    Fen_liste.fen_mere = get_nofen_systeme(No_fen_mess);
    Fen_liste.type = 1;
    Fen_liste.attrib = 0x4010;
    Fen_liste.attache = 13;
    if (grx_cree_fenetre_info(&Fen_liste) != 0 || Fen_liste.nofen <= 0) {
        init_fenetre_liste();
        grx_selection_fonte_dialogue();
        return 0;
    }
    int W = 0, h = 0;
    grx_recup_taille_fenetre_fille(Fen_liste.nofen, &W, &h);
    // Kept so that suit_largeur_fenetre_message can tell a change of width from other changes.
    Largeur_bandeau = W;
    rangee_message(W, cw, ch);
    cree_liste(ch);
    rangee_etats(W, cw, ch);
    grx_cree_boutons_fenetre_info(&Zone_info, &Haut_fenetre_info);
    if (!bstate[BS_AFFICHAGE_COORDONNEES])
        grx_affiche_cache_xy(0, Zone_info);
    // The new fields are empty, so the memories are reset to make the next maj_champs_bandeau fill
    // them. The polar memory takes the current state instead, because rangee_etats has already
    // titled that button.
    memoistate159 = memoistate35 = memoistate67 = memoistate74 = -1;
    memorstate2 = ALTITUDE_NON_AFFICHEE;
    memobstate14 = bstate[BS_POLAIRE] ? 1 : 0;
    memo_mess[0] = memo_fonction[0] = 0;
    // The enlargement works on buttons that exist, so it follows their creation.
    if (Double_hauteur)
        grx_agrandit_fenetre_info(Fen_liste, Zone_info, &Haut_fenetre_info);
    grx_selection_fonte_dialogue();
    B_liste = 1;
    return 0;
}

// The buttons go before the windows that hold them. The final reset marks everything absent, so a
// second call finds nothing to destroy.
int ferme_fenetre_liste(void)
{
    for (int i = 0; i < 19; i++) {
        GRX_BOUTON* b = tous_boutons(Zone_info, i);
        if (b->nobou >= 0)
            grx_detruit_bouton(b->nobou);
    }
    if (Fen_liste.nofen > 0)
        grx_detruit_fenetre_fille(Fen_liste.nofen);
    if (Bou_liste.nobou >= 0)
        grx_detruit_bouton(Bou_liste.nobou);
    if (Fen_support_liste.nofen > 0)
        grx_detruit_fenetre(Fen_support_liste.nofen);
    init_fenetre_liste();
    B_liste = 0;
    return 0;
}

// The flag is set even if no window could be made, for instance without a main window.
int affiche_fenetre_liste(void)
{
    if (!B_liste)
        ouvre_fenetre_liste();
    B_liste = 1;
    return 0;
}

int cache_fenetre_liste(void)
{
    if (B_liste)
        ferme_fenetre_liste();
    B_liste = 0;
    return 0;
}

int traite_fenetre_liste(void)
{
    if (B_liste)
        cache_fenetre_liste();
    else
        affiche_fenetre_liste();
    return 0;
}

// Rebuilds a shown band from scratch, which empties the prompt, the function and the entry field;
// suit_largeur_fenetre_message saves and restores them around this call.
int retrace_fenetre_liste(void)
{
    if (B_liste) {
        ferme_fenetre_liste();
        ouvre_fenetre_liste();
    }
    return 0;
}

// Returns 1 when the band was rebuilt, 0 when there was no band or its width had not changed.
int suit_largeur_fenetre_message(void)
{
    if (!B_liste || Fen_liste.nofen <= 0)
        return 0;
    int W = 0, h = 0;
    grx_recup_taille_fenetre_fille(Fen_liste.nofen, &W, &h);
    if (W == Largeur_bandeau)
        return 0;
    // The rebuilt band shows again the prompt, the function and the text being typed.
    char mess[256], fonction[256], saisie[256] = "";
    // Copies are needed because ouvre_fenetre_liste empties both memories, and the typed text
    // disappears with its button.
    snprintf(mess, sizeof mess, "%s", memo_mess);
    snprintf(fonction, sizeof fonction, "%s", memo_fonction);
    recup_saisie_fen_message(saisie);
    retrace_fenetre_liste();
    // The rebuild reset the memories, so this call writes the state fields again.
    maj_champs_bandeau();
    change_message(mess);
    if (Zone_info.Bou_fonction.nobou >= 0 && fonction[0]) {
        grx_change_texte(Zone_info.Bou_fonction.nobou, fonction);
        // The memory is restored with the text, so that it goes on matching what the field shows.
        snprintf(memo_fonction, sizeof memo_fonction, "%s", fonction);
    }
    if (Zone_info.Bou_saisie.nobou >= 0 && saisie[0])
        grx_affecte_champ_texte(Zone_info.Bou_saisie.nobou, saisie);
    return 1;
}

int fenetre_liste_ouverte(void) { return B_liste; }

// Brings the band in line with the bstate flags after they were changed directly, and returns 1 if
// anything differed. A band shown here first opens with the old height setting, which the second
// test then corrects.
int reaffecte_attributs_fenetre_liste(void)
{
    int change = 0;
    if (B_liste != (bstate[BS_FENETRE_LISTE_OUVERTE] ? 1 : 0)) {
        change = 1;
        if (bstate[BS_FENETRE_LISTE_OUVERTE])
            affiche_fenetre_liste();
        else
            cache_fenetre_liste();
    }
    if (Double_hauteur != (bstate[BS_DOUBLE_HAUTEUR_MESSAGES] ? 1 : 0)) {
        change = 1;
        Double_hauteur = bstate[BS_DOUBLE_HAUTEUR_MESSAGES] ? 1 : 0;
        // With the band hidden only the setting changes; ouvre_fenetre_liste applies it later.
        if (B_liste) {
            if (Double_hauteur)
                grx_agrandit_fenetre_info(Fen_liste, Zone_info, &Haut_fenetre_info);
            else
                grx_reduit_fenetre_info(Fen_liste, Zone_info, &Haut_fenetre_info);
        }
    }
    return change;
}

// All four values are 0 when no band is shown. The height is the one kept in Haut_fenetre_info;
// the height read from the window is dropped.
int recup_position_taille_fenetre_liste(int* x, int* y, int* largeur, int* hauteur)
{
    if (!B_liste || Fen_liste.nofen <= 0) {
        *x = *y = *largeur = *hauteur = 0;
        return 0;
    }
    int h = 0;
    grx_recup_position_fenetre_fille(Fen_liste.nofen, x, y);
    grx_recup_taille_fenetre_fille(Fen_liste.nofen, largeur, &h);
    *hauteur = Haut_fenetre_info;
    return 0;
}

int test_fenetre_info(int sys) { return B_liste && sys > 0 && sys == Fen_liste.nofen ? 1 : 0; }

// Records the setting without resizing; agrandit_fenetre_liste and reduit_fenetre_liste change the
// band and the windows below it.
int affecte_double_hauteur(int valeur)
{
    Double_hauteur = valeur ? 1 : 0;
    return 0;
}

int recup_double_hauteur(void) { return Double_hauteur; }

int agrandit_fenetre_liste(void)
{
    change_hauteur(true);
    return 0;
}

int reduit_fenetre_liste(void)
{
    change_hauteur(false);
    return 0;
}

// Meant for repeated calls: each field is rewritten only when its value has moved away from the
// last one shown. The grid button is not compared here; change_etat_grille retitles it.
int maj_champs_bandeau(void)
{
    GRX_ZONE_INFO& z = Zone_info;
    ecrit_entier(z.Bou_saisie_fen, istate[IS_FENETRE_ACTIVE], &memoistate159);
    ecrit_entier(z.Bou_saisie_plan, istate[IS_PLAN_ACTIF], &memoistate35);
    ecrit_entier(z.Bou_saisie_couche, istate[IS_COUCHE], &memoistate67);
    ecrit_entier(z.Bou_saisie_force, istate[IS_MATERIAU], &memoistate74);
    // Only the value is compared. After a change of units or decimals alone,
    // force_reaffiche_altitude is needed to have it written again.
    if (z.Bou_saisie_alt.nobou >= 0 && rstate[RS_ALTITUDE] != memorstate2) {
        char t[80] = "";
        clc_convert_to_string(rstate[RS_ALTITUDE], t, 1, istate[IS_UNITES_NOMBRES], 8, istate[IS_DECIMALES_NOMBRES]);
        grx_affecte_champ_texte(z.Bou_saisie_alt.nobou, t);
        memorstate2 = rstate[RS_ALTITUDE];
    }
    char polaire = bstate[BS_POLAIRE] ? 1 : 0;
    if (z.Bou_polaire.nobou >= 0 && polaire != memobstate14) {
        char t[80];
        texte_panneau(message_polaire(polaire), t);
        change_texte_bouton(z.Bou_polaire, t);
        memobstate14 = polaire;
    }
    return 0;
}

// Does nothing, not even to the flag, when the band has no polar button.
int change_etat_polaire(void)
{
    if (Zone_info.Bou_polaire.nobou < 0)
        return 0;
    bstate[BS_POLAIRE] = bstate[BS_POLAIRE] <= 0 ? 1 : 0;
    char t[80];
    texte_panneau(message_polaire(bstate[BS_POLAIRE]), t);
    change_texte_bouton(Zone_info.Bou_polaire, t);
    reaffiche_un_item_panels(2, 14);
    // Tells maj_champs_bandeau that the new title is already shown.
    memobstate14 = bstate[BS_POLAIRE] ? 1 : 0;
    return 0;
}

int change_etat_grille(void)
{
    if (Zone_info.Bou_grille.nobou < 0)
        return 0;
    // The cycle is no grid, grid, reticular grid, then none again. From state 3, both flags set,
    // the next one is 1, the plain grid.
    Etat_grille = (Etat_grille + 1) % 3;
    bstate[BS_GRILLE] = Etat_grille & 1 ? 1 : 0;
    bstate[BS_GRILLE_RETICULAIRE] = Etat_grille & 2 ? 1 : 0;
    char t[80];
    texte_panneau(message_grille(Etat_grille), t);
    change_texte_bouton(Zone_info.Bou_grille, t);
    reaffiche_un_item_panels(2, 1);
    reaffiche_un_item_panels(2, 19);
    return 0;
}

// Changes only the title, adding the star when marque is not 0; bstate[BS_ALTITUDE] is left as it
// is.
int valide_texte_altitude(int marque)
{
    char t[80];
    texte_altitude(marque, t);
    change_texte_bouton(Zone_info.Bou_alt, t);
    return 0;
}

// The reserved value differs from the usual altitudes, so the next maj_champs_bandeau writes the
// field even if the altitude has not changed.
int force_reaffiche_altitude(void)
{
    memorstate2 = ALTITUDE_NON_AFFICHEE;
    return 0;
}

int affiche_cache_xy(int montre)
{
    if (B_liste)
        grx_affiche_cache_xy(montre, Zone_info);
    return 0;
}

// Cuts the caller's own strings to the 8 characters the fields can show, so x and y must be
// writable. The third coordinate is ignored.
int change_affichage_xyz(char* x, char* y, char*)
{
    if (!bstate[BS_AFFICHAGE_COORDONNEES])
        return 0;
    if (strlen(x) > 8)
        x[8] = 0;
    if (strlen(y) > 8)
        y[8] = 0;
    if (Zone_info.Bou_aff_x.nobou >= 0)
        grx_change_texte(Zone_info.Bou_aff_x.nobou, x);
    if (Zone_info.Bou_aff_y.nobou >= 0)
        grx_change_texte(Zone_info.Bou_aff_y.nobou, y);
    return 0;
}

int allumefctm_liste(int nofo, int couleur)
{
    int mode = 0;
    // Both mode and couleur are passed by address, but only mode is used afterwards: nonzero
    // presses the matching label, 0 releases it.
    traite_couleur_allume(nofo, &mode, &couleur);
    GRX_ZONE_INFO& z = Zone_info;
    for (GRX_BOUTON* b : {&z.Bou_fen, &z.Bou_plan, &z.Bou_couche, &z.Bou_force, &z.Bou_alt}) {
        if (b->nobou < 0 || b->no_fo != nofo)
            continue;
        if (mode)
            grx_enfonce_bouton(b->nobou);
        else
            grx_relache_bouton_ras(b->nobou);
    }
    return 0;
}

// ---- The entry field and the recall list.

int ajoute_texte_saisie(const char* texte)
{
    if (Zone_info.Bou_saisie.nobou < 0)
        return 0;
    char t[256] = "";
    grx_recup_texte_bouton(Zone_info.Bou_saisie.nobou, t, sizeof t);
    char joint[512];
    snprintf(joint, sizeof joint, "%s%s", t, texte);
    // Limits the field to 255 characters: 200 already typed and 100 added keep the first 55 of the
    // new ones. For a shorter text this writes beyond its end but inside joint.
    joint[255] = 0;
    grx_affecte_champ_texte(Zone_info.Bou_saisie.nobou, joint);
    return 0;
}

int envoi_evenement_saisie(void)
{
    if (Zone_info.Bou_saisie.nobou >= 0)
        grx_envoie_dernier_evenement_a_bouton(Zone_info.Bou_saisie.nobou);
    return 0;
}

// texte must hold 256 characters; it comes back empty when there is no entry field.
int recup_saisie_fen_message(char* texte)
{
    texte[0] = 0;
    if (Zone_info.Bou_saisie.nobou >= 0)
        grx_recup_texte_bouton(Zone_info.Bou_saisie.nobou, texte, 256);
    return 0;
}

int init_saisie_fen_message(void)
{
    if (Zone_info.Bou_saisie.nobou >= 0)
        grx_affecte_champ_texte(Zone_info.Bou_saisie.nobou, const_cast<char*>(""));
    return 0;
}

// Replaces the typed text, where ajoute_texte_saisie adds to it, and also moves the keyboard focus
// to the field.
int force_texte_saisie(const char* texte)
{
    if (Zone_info.Bou_saisie.nobou < 0)
        return 0;
    char copie[256];
    snprintf(copie, sizeof copie, "%s", texte);
    grx_affecte_champ_texte(Zone_info.Bou_saisie.nobou, copie);
    grx_force_focus_sur_bouton(Zone_info.Bou_saisie.nobou);
    return 0;
}

// The focus is tied to the entry field only while the band, the main window and the field are all
// present.
int garde_clavier_saisie(int nofen)
{
    if (B_liste && No_fen_mess != FEN_NON_OUVERTE && Zone_info.Bou_saisie.nobou >= 0)
        grx_garde_clavier_sur_bouton(nofen, Zone_info.Bou_saisie.nobou);
    return 0;
}

int is_bouton_saisie(int nobou)
{
    GRX_ZONE_INFO& z = Zone_info;
    int champs[6] = {z.Bou_saisie.nobou,       z.Bou_saisie_fen.nobou,   z.Bou_saisie_plan.nobou,
                     z.Bou_saisie_couche.nobou, z.Bou_saisie_force.nobou, z.Bou_saisie_alt.nobou};
    // An absent field has the number -1, so without this test a call with nobou -1 would match it.
    // One missing field is enough to answer 0 for all.
    for (int n : champs)
        if (n < 0)
            return 0;
    for (int n : champs)
        if (n == nobou)
            return 1;
    return 0;
}

int ajoute_chaine_liste(const char* texte)
{
    if (Bou_liste.nobou < 0)
        return 0;
    char copie[256];
    snprintf(copie, sizeof copie, "%s", texte);
    grx_ajoute_element_dans_liste(Bou_liste.nobou, copie);
    return 0;
}

// texte must hold 256 characters and is not touched when there is no list.
int recup_chaine_liste(int n, char* texte)
{
    if (Bou_liste.nobou < 0)
        return 0;
    return grx_recup_element_dans_liste(Bou_liste.nobou, n, texte, 256);
}

int recup_nombre_elements_liste(void)
{
    if (Bou_liste.nobou < 0)
        return 0;
    int n = grx_recup_nombre_elements_dans_list(Bou_liste.nobou);
    // A negative count from the list is reported as an empty list.
    return n > 0 ? n : 0;
}

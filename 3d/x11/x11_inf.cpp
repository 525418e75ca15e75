// The information strip: its window, framed fields, separators and the one- and two-row forms.
#include "x11_xt.h"

#include <initializer_list>

namespace {

// Element 0 is the line under the single row and element 1 the line at the top of the two-row
// form. Creation, enlarging and reducing each leave one of them shown and the other hidden.
GRX_BOUTON Bou_sep[2];
// Numbers of the frames around the x and y fields, which grx_affiche_cache_xy needs so that a
// frame goes with its field. They stay -1 until grx_cree_boutons_fenetre_info has run.
int support_x = -1;
int support_y = -1;

int hauteur_caractere() { return grx_recup_hau_carac_alpha(); }

void separateur(GRX_BOUTON& s, int fen_mere, int y)
{
    grx_init_bouton(&s);
    s.fen_mere = fen_mere;
    s.x = 0;
    s.y = y;
    s.type = 768;
    s.attrib = 529;
    s.largeur = 4000;
    s.hauteur = 2;
    grx_cree_bouton(&s);
}

// A sunken frame where the field was described, the field moved inside it; the frame's number.
int champ_encadre(GRX_BOUTON* champ)
{
    GRX_BOUTON cadre;
    grx_init_bouton(&cadre);
    cadre.fen_mere = champ->fen_mere;
    cadre.x = champ->x;
    cadre.y = champ->y;
    cadre.largeur = champ->largeur;
    cadre.hauteur = champ->hauteur;
    cadre.type = 1;
    cadre.attrib = 17;
    cadre.titre[0] = 0;
    grx_cree_bouton(&cadre);
    grx_enfonce_bouton(cadre.nobou);
    // The caller's description is changed in place: a 100 by 20 field at (10, 5) becomes 96 by 16
    // at (12, 7), leaving a two-pixel rim of the frame visible.
    champ->x += 2;
    champ->y += 2;
    champ->largeur -= 4;
    champ->hauteur -= 4;
    grx_cree_bouton(champ);
    return cadre.nobou;
}

// The second row as an indexable list, so that creation, showing and hiding walk the same 13
// buttons; i must lie in 0 to 12.
GRX_BOUTON* seconde_ligne(GRX_ZONE_INFO* z, int i)
{
    GRX_BOUTON* b[13] = {&z->Bou_fleche_bas, &z->Bou_fen,    &z->Bou_saisie_fen,    &z->Bou_plan,
                         &z->Bou_saisie_plan, &z->Bou_couche, &z->Bou_saisie_couche, &z->Bou_force,
                         &z->Bou_saisie_force, &z->Bou_alt,   &z->Bou_saisie_alt,    &z->Bou_grille,
                         &z->Bou_polaire};
    return b[i];
}

void montre_seconde_ligne(GRX_ZONE_INFO* z, bool montre)
{
    for (int i = 0; i < 13; ++i) {
        if (montre) grx_affiche_bouton(seconde_ligne(z, i)->nobou);
        else grx_cache_bouton(seconde_ligne(z, i)->nobou);
    }
}

}  // namespace

int grx_cree_fenetre_info(GRX_FENETRE* fen_info)
{
    fen_info->haut = 2 * hauteur_caractere() + 6;
    return grx_cree_fenetre(fen_info);
}

// Creates both rows but leaves the second hidden, so the strip starts in its one-row form. With a
// character height of 20 the separator covers 22 and 23, and the height returned is 24.
void grx_cree_boutons_fenetre_info(GRX_ZONE_INFO* z, int* haut_fenetre)
{
    int h = hauteur_caractere();
    separateur(Bou_sep[0], z->Bou_fleche_haut.fen_mere, h + 2);
    grx_cree_bouton(&z->Bou_fleche_haut);
    champ_encadre(&z->Bou_fonction);
    champ_encadre(&z->Bou_mess);
    grx_cree_bouton(&z->Bou_saisie);
    support_x = champ_encadre(&z->Bou_aff_x);
    support_y = champ_encadre(&z->Bou_aff_y);
    separateur(Bou_sep[1], z->Bou_fleche_haut.fen_mere, 0);
    grx_cache_bouton(Bou_sep[1].nobou);
    for (int i = 0; i < 13; ++i) {
        grx_cree_bouton(seconde_ligne(z, i));
        grx_cache_bouton(seconde_ligne(z, i)->nobou);
    }
    *haut_fenetre = h + 4;
}

// The descriptions come by value, so z must already hold the button numbers filled in by the
// creation call.
void grx_agrandit_fenetre_info(GRX_FENETRE fen_liste, GRX_ZONE_INFO z, int* haut_fenetre)
{
    grx_cache_bouton(z.Bou_fleche_haut.nobou);
    montre_seconde_ligne(&z, true);
    grx_cache_bouton(Bou_sep[0].nobou);
    grx_affiche_bouton(Bou_sep[1].nobou);
    int l = 0, h = 0;
    grx_recup_taille_fenetre_fille(fen_liste.nofen, &l, &h);
    *haut_fenetre = h;
}

// Mirror of the enlarging call; the height returned is half that of the list window, against the
// full height there.
void grx_reduit_fenetre_info(GRX_FENETRE fen_liste, GRX_ZONE_INFO z, int* haut_fenetre)
{
    montre_seconde_ligne(&z, false);
    grx_affiche_bouton(z.Bou_fleche_haut.nobou);
    grx_cache_bouton(Bou_sep[1].nobou);
    grx_affiche_bouton(Bou_sep[0].nobou);
    int l = 0, h = 0;
    grx_recup_taille_fenetre_fille(fen_liste.nofen, &l, &h);
    *haut_fenetre = h / 2;
}

void grx_affiche_cache_xy(int cas, GRX_ZONE_INFO z)
{
    for (int n : {z.Bou_aff_x.nobou, z.Bou_aff_y.nobou, support_x, support_y}) {
        if (cas) grx_affiche_bouton(n);
        else grx_cache_bouton(n);
    }
}

// A 1280 by 1024 screen with a border of 5 and a title of 20 gives position (5, 5) and size 1270
// by 994.
void grx_recup_taille_position_fenetre_message_plein_ecran(int* x, int* y, int* lar, int* hau)
{
    int bord = grx_get_tabord();
    *x = bord;
    *y = bord;
    *lar = grx_recup_lar_ecran() - 2 * bord;
    *hau = grx_recup_hau_ecran() - 2 * bord - grx_get_tatitre();
}

// Turning, moving and zooming the view of a graphic window with the mouse while a request
// waits: left drag rotates, middle drag pans, right drag zooms; Return keeps the view, Escape
// goes back to the view from before.
#include "gr_ent.h"
#include "gx_int.h"

#include "ba_cal.h"
#include "ba_sta.h"
#include "ba_svc.h"
#include "gr_fen.h"
#include "gr_fen_trav.h"
#include "x11_evt.h"
#include "x11_fen.h"
#include "x11_ope.h"

#include <cmath>

namespace {

constexpr int PAS_DE_FENETRE = -100;
constexpr int CURSEUR_ROTATION = 4;
constexpr int VUE_SANS_ROTATION = 12, VUE_INVERSEE = 11;
constexpr int FENETRE_SPECIALE = 17;
constexpr int TOUCHE_RETOUR = 13, TOUCHE_ECHAP = 27;

int Debut_rotation = 0;
int Nofen = PAS_DE_FENETRE;

enum Resultat { GLISSE_FINI = 1, FIN = 2, ABANDON = 3, FERMEE = 4, FONCTION = 5 };
enum Genre { AUCUN = 0, ROTATION = 1, PANORAMIQUE = 2, ZOOM = 3 };

bool rotative(int n) { return n >= 1 && n != FENETRE_SPECIALE && tp[n] != VUE_SANS_ROTATION && bd[n] != 3; }

void traite_manip_manuelle(int genre, int fen, double x0, double y0, double x1, double y1, double hauteur,
                           double largeur, int redessin)
{
    const bool horizontal = std::fabs(y0 - y1) < std::fabs(x0 - x1);
    const double cx = (get_xut_min(fen) + get_xut_max(fen)) / 2;
    const double cy = (get_yut_min(fen) + get_yut_max(fen)) / 2;
    switch (genre) {
    case ROTATION: {
        double r[9];
        if (horizontal)
            mat_dir2(-(x1 - x0) / hauteur * M_PI, 0, 0, r);
        else
            mat_dir2(0, 0, (y1 - y0) / hauteur * M_PI, r);
        double m[9];
        for (int i = 0; i < 9; ++i)
            m[i] = ma[fen][i];
        // mat_pro(a, b, c) gives c = b a: m R for a horizontal drag, R m for a vertical one,
        // the other way round in an inverted view.
        const bool m_avant = horizontal != (tp[fen] == VUE_INVERSEE);
        m_avant ? mat_pro(r, m, ma[fen]) : mat_pro(m, r, ma[fen]);
        break;
    }
    case PANORAMIQUE: {
        const double xr = get_xut_max(fen) - get_xut_min(fen), yr = get_yut_max(fen) - get_yut_min(fen);
        stretching(fen, cx - (x1 - x0) * xr / largeur, cy - (y1 - y0) * yr / hauteur, 1.0);
        recentre_fenetrexyz_piece(fen);
        break;
    }
    case ZOOM: {
        const double d = horizontal ? x0 - x1 : y0 - y1;
        if (std::fabs(d) < tolmC)
            return;
        // The extent scaled by 1 - 0.05 sign(d): stretching divides it by its factor.
        stretching(fen, cx, cy, 1 / (1 - 0.05 * signe(d)));
        break;
    }
    default:
        return;
    }
    redessine_c(fen, redessin);
}

// One drag, or the event that ends the rotation mode.
int rotation_manuelle(_GRX_EVENEMENT* ev, int* fenetre, int* code)
{
    *fenetre = -1;
    *code = -1;
    const int curseur = grx_recup_curseur_graphique();
    change_curseur_graphique(CURSEUR_ROTATION);
    int genre = AUCUN, n = 0, largeur = 1, hauteur = 1;
    double px = 0, py = 0;
    // The display switch of the window is held down while the drag lasts; it is given back only
    // when this drag took it.
    bool pris = false;
    int32_t garde = 0;
    auto rend = [&] {
        if (pris)
            cl[n] = garde;
        pris = false;
    };
    int resultat = 0;
    while (!resultat) {
        grx_digitaliseur(ev, 1);
        const GRX_DIGIT& d = ev->bouton_appui;
        switch (ev->type_evenement) {
        case GRX_EVT_APPUI: {
            const int f = get_nofen_zor(d.nofen);
            if (!rotative(f)) {
                if (d.bouton == 1 && d.no_fo != -1) {
                    *code = d.no_fo;
                    *fenetre = f;
                    resultat = FONCTION;
                } else {
                    resultat = FIN;
                }
                break;
            }
            rend();
            n = f;
            garde = cl[n];
            cl[n] = 0;
            pris = true;
            if (!test_bouton_gi(d.nobou)) {
                genre = d.bouton >= 1 && d.bouton <= 3 ? d.bouton : AUCUN;
                grx_recup_taille_fenetre(d.nofen, &largeur, &hauteur);
                if (largeur < 1) largeur = 1;
                if (hauteur < 1) hauteur = 1;
                Nofen = n;
                px = d.x;
                py = d.y;
                if (Debut_rotation) {
                    init_fenetrexyz_piece();
                    Debut_rotation = 0;
                }
            }
            break;
        }
        case GRX_EVT_MOUVEMENT:
            if (genre != AUCUN && Nofen != PAS_DE_FENETRE && get_nofen_zor(d.nofen) == Nofen) {
                traite_manip_manuelle(genre, Nofen, px, py, d.x, d.y, hauteur, largeur, 2);
                px = d.x;
                py = d.y;
            }
            break;
        case GRX_EVT_RELACHE:
            rend();
            if (genre != AUCUN && Nofen != PAS_DE_FENETRE)
                traite_manip_manuelle(genre, Nofen, px, py, d.x, d.y, hauteur, largeur, 0);
            resultat = GLISSE_FINI;
            break;
        case GRX_EVT_TOUCHE:
            if (d.carac == TOUCHE_RETOUR) {
                rend();
                majvue_fenetrexyz_piece();
                resultat = FIN;
            } else if (d.carac == TOUCHE_ECHAP) {
                rend();
                retour_fenetrexyz_piece();
                resultat = ABANDON;
            } else {
                Nofen = PAS_DE_FENETRE;
            }
            break;
        case GRX_EVT_DESTRUCTION:
            *fenetre = Nofen;
            rend();
            resultat = FERMEE;
            break;
        }
    }
    change_curseur_graphique(curseur);
    return resultat;
}

}  // namespace

int debut_rotation_manuelle(void)
{
    Debut_rotation = 1;
    return 0;
}

int rotation_dynamique(_GRX_EVENEMENT ev, ENTREE* e)
{
    debut_rotation_manuelle();
    int fenetre = -1, code = -1, r;
    do
        r = rotation_manuelle(&ev, &fenetre, &code);
    while (r == GLISSE_FINI);
    switch (r) {
    case FERMEE:
        gere_destruction(ev, e);
        if (fenetre >= 1)
            maj_typevue(fenetre, ma[fenetre]);
        return 0;
    case FONCTION:
        e->nofen = fenetre;
        e->no_fo = code;
        return 1;
    }
    return 0;
}

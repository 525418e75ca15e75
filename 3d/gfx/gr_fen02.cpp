// Window selection, the cursor of the working windows, their start-up and refit, and the scroll
// bars kept in step with the view.
#include "gr_fen.h"

#include <algorithm>
#include <cmath>
#include "gr_gfx.h"
#include "gx_int.h"

#include "ba_cal.h"
#include "ba_sta.h"
#include "zvx11.h"

namespace {

const int NB_SCROLL = 17;

// Last slider positions, both counted from the start of the model range (the vertical one as
// maximum - value), and the user range each bar's whole slider range stands for.
struct Memoire {
    int x, y;
    double carac_x[2], carac_y[2];
};
Memoire Memo_scroll[NB_SCROLL];

// Where the window's centre lies in the range the bar stands for; false when the bar stays.
bool position(double W0, double W1, double B0, double B1, double* r, double* plage)
{
    const double tol = tolC;
    double c = (W0 + W1) / 2;
    if (W0 - B0 < tol && W1 - B1 > tol) {
        *r = 0.5;
        plage[0] = W0;
        plage[1] = W1;
    } else if (B0 - W0 < tol && B1 - W1 > tol) {
        *r = (c - B0) / (B1 - B0);
        plage[0] = B0;
        plage[1] = B1;
    } else if (W0 - B0 < tol) {
        *r = (c - W0) / (B1 - W0);
        plage[0] = W0;
        plage[1] = B1;
    } else if (W1 - B1 > tol) {
        *r = (c - B0) / (W1 - B0);
        plage[0] = B0;
        plage[1] = W1;
    } else {
        return false;
    }
    return true;
}

// Sets bar `barre` of window n; the position remembered for it.
int regle_barre(int sys, int barre, double W0, double W1, double B0, double B1, double* plage)
{
    int taille = 0, mini = 0, maxi = 0, valeur = 0;
    grx_recup_carac_scroll_fenetre(sys, barre, &taille, &mini, &maxi, &valeur);
    double r = 0;
    if (!position(W0, W1, B0, B1, &r, plage))
        return valeur;
    // An empty model gives no finite position: the bar stays within its range.
    if (!std::isfinite(r))
        r = 0;
    r = std::clamp(r, 0.0, 1.0);
    int p = (int)(r * (maxi - mini));
    // The toolkit takes no value past the maximum less the slider's size.
    const int v = std::clamp(barre ? maxi - p : p, mini, std::max(mini, maxi - taille));
    grx_affecte_carac_scroll_fenetre(sys, barre, taille, mini, maxi, v);
    return p;
}

}  // namespace

void select_fenetre(int n)
{
    select_fenetre_gfx(n);
}

int change_curseur_graphique(int forme)
{
    for (int k = istate[IS_NB_FENETRES]; k >= 1; k--)
        grx_change_curseur(forme, get_nofen_systeme(ordfen[k]));
    return 0;
}

int init_menu_fenetres(void)
{
    init_boutons_fenetres();
    int numeros[NB_FEN_UTIL] = {};
    cree_desfenetres_pleines(&istate[IS_NB_FENETRES], numeros);
    for (int i = 0; i < istate[IS_NB_FENETRES]; i++) {
        int w = numeros[i];
        ordfen[i + 1] = w;
        select_fenetre(w);
        setscale(memozr[w][0], memozr[w][6], memozr[w][12], memozr[w][18]);
        traite_scroll_fenetre(w);
    }
    return 0;
}

int close_menu_fenetres(void)
{
    for (int w = 1; w < NB_FEN_UTIL && get_fenflag(w) == 1; w++)
        close_fenetre_graphique(w);
    return 0;
}

void remet_a_jour_taille_fenetre(int n)
{
    int sys = get_nofen_systeme(n), w = 0, h = 0, sh = 0, sw = 0, g = 0;
    grx_recup_taille_fenetre(sys, &w, &h);
    if (grx_is_fenetre_avec_scroll(sys))
        grx_recup_taille_scrollbars_fenetre(sys, &sh, &sw);
    if (grx_is_fenetre_avec_bgi(sys))
        g = largeur_colonne_boites();
    put_xfen_g(n, g);
    put_yfen_b(n, sh);
    put_xfen_d(n, w - sw);
    put_yfen_h(n, h);
    grx_affecte_hauteur_fenetre(sys, h);
    grx_affecte_largeur_fenetre(sys, w);
    select_fenetre(n);
}

int redess_fen_graph(int n)
{
    if (int r = test_fenetre_speciale(n))
        return r;
    if (int r = is_fenetre_gdao(n))
        return r;
    select_fenetre(n);
    sysclearall();
    return redessine_c(n, 1);
}

int affichecommande(void) { return 0; }

int trace_environnement(void)
{
    for (auto& m : Memo_scroll)
        m.x = m.y = 0;
    return 0;
}

int traite_scroll_fenetre(int n)
{
    if (!test_presence_scroll() || n < 0 || n >= NB_SCROLL)
        return 0;
    double bx0 = 0, by0 = 0, bx1 = 0, by1 = 0;
    boite_englobante_extrema(n, &bx0, &by0, &bx1, &by1);
    int sys = get_nofen_systeme(n);
    Memoire& m = Memo_scroll[n];
    m.x = regle_barre(sys, 0, get_xut_min(n), get_xut_max(n), bx0, bx1, m.carac_x);
    m.y = regle_barre(sys, 1, get_yut_min(n), get_yut_max(n), by0, by1, m.carac_y);
    return 0;
}

int gere_actions_scroll_fenetres(_GRX_EVENEMENT ev)
{
    if (!test_presence_scroll() || ev.type_evenement != GRX_EVT_SCROLL)
        return 0;
    int n = get_nofen_zor(ev.exec_fonction.nofen);
    if (n < 1 || n >= NB_SCROLL)
        return 0;
    select_fenetre(n);
    int barre = evt_global.exec_fonction.nobou, v = ev.exec_fonction.valeur;
    int sys = get_nofen_systeme(n), taille = 0, mini = 0, maxi = 0, valeur = 0;
    grx_recup_carac_scroll_fenetre(sys, barre ? 1 : 0, &taille, &mini, &maxi, &valeur);
    if (maxi == mini)
        return 0;
    Memoire& m = Memo_scroll[n];
    double dx = 0, dy = 0;
    if (barre == 0) {
        dx = double(v - m.x) * (m.carac_x[1] - m.carac_x[0]) / (maxi - mini);
        m.x = v;
    } else {
        int vp = maxi - v;
        dy = double(vp - m.y) * (m.carac_y[1] - m.carac_y[0]) / (maxi - mini);
        m.y = vp;
    }
    setscale(get_xut_min(n) + dx, get_xut_max(n) + dx, get_yut_min(n) + dy, get_yut_max(n) + dy);
    redessine_c(n, 0);
    return 1;
}

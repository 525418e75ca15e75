// Highlighting of the element under the cursor while a command waits for a pick, the long
// cross-hair and the tool outline, and the snapping of picked points to the grids.
#include "bd_geo.h"
#include "gr_uti.h"
#include "gx_int.h"

#include "ba_cal.h"
#include "ba_trc.h"
#include "ge_int.h"
#include "ge_pts.h"
#include "ge_rch.h"
#include "ge_tra.h"
#include "ge_blo.h"
#include "ba_mon.h"
#include "zvsu.h"
#include "zvacis.h"
#include "ba_sta.h"
#include "ba_str.h"
#include "bdd.h"
#include "bd_pla.h"
#include "zvgfx.h"
#include "zvx11.h"

#include <cmath>
#include <cstdlib>

namespace {

// Highlighting state; MAXELT_gen of the current database stands for no element. Element numbers
// below 8 are never the start of a search.
int noforec_mire, typerec_mire, masqrec_mire, iextrec_mire, deburec_mire, deuxrec_mire;
int maskrec_mire[2] = {-1, -1};
int element_mire[2], elemold_mire[2], extreme_mire[2], modfrec_mire[2];
int curseur_mire, tracfac_mire, trace_mire;
double depart_mire;
// A search runs only when the cursor moved by less than this many pixels since the last motion.
const int dist_pix_fly = 2;
double xpel_fly, ypel_fly;

int aucun(void) { return MAXELT_gen; }

bool valide(int e) { return e >= 0 && e != MAXELT_gen && valid_elt(e); }

bool bloc(int t) { return t >= 200 && t <= 202; }
bool cercle(int t) { return t == 3 || t == 6; }
bool droite(int t) { return t == 2 || t == 5; }

// Kinds whose ends and middle a snap may take.
bool extremites_possibles(int t)
{
    return t == 1 || t == 2 || t == 3 || t == 63 || bloc(t) || type_solide(t) || type_courbe(t);
}

int determine_extremite_mire(int element, int modifier)
{
    int t = l_type(element), a, b, c;
    if (bloc(t)) {
        decode_modificateur_bloc(modifier, &a, &b, &c);
        return c >= 8 ? 0 : 1;
    }
    if (type_solide(t)) {
        a6_decode_modificateur(modifier, &a, &b);
        return b == 0 ? 0 : 1;
    }
    return modifier;
}

// Special snap points by the running function: the cursor for circles, for lines and blocks and
// for other kinds (0: the element is not usable for the function).
struct Speciale {
    int codes[14];
    int cercle, ligne, autre;
};
enum { CENTRE = -1, FACES = -2 };
const Speciale speciales[] = {
    {{203, 9060}, CENTRE, 0, 0},
    {{210}, 17, 19, 0},
    {{211, 716, 720, 729, 9064, 9080, 9092, 9094, 30512, 30514}, 17, 15, 0},
    {{213, 229, 239, 274, 701, 725, 726, 9065, 9073, 30502, 30505}, 17, 16, 0},
    {{214}, 19, 20, 0},
    {{230}, 21, 17, 0},
    {{231, 9068}, 12, 17, 0},
    {{232}, 21, 0, 0},
    {{233, 235, 236, 9069, 9070, 30503, 30504, 30506, 30507}, 17, 17, 17},
    {{234, 298, 9083}, 19, 19, 19},
    {{317, 703, 705, 706, 707, 709, 712, 715, 717, 718, 723, 724, 727, 733}, FACES, FACES, FACES},
};

int nofo_speciale_mire(int element, int* s, int* curseur, double* point)
{
    if (noforec_mire == 0)
        return 1;
    const Speciale* r = nullptr;
    for (const Speciale& sp : speciales)
        for (int c : sp.codes)
            if (c != 0 && c == noforec_mire)
                r = &sp;
    if (!r)
        return 1;
    int t = l_type(element);
    if (r->cercle == CENTRE) {
        double v[10];
        // The characteristic points: start, end, then the centre.
        if (!(cercle(t) || t == 63 || t == 66) || carac_1elt(0, istate[IS_PLAN_ACTIF], element, 0, v) < 3)
            return 0;
        point[0] = v[6];
        point[1] = v[7];
        point[2] = v[8];
        *s = 4;
        *curseur = 22;
        return 1;
    }
    int choix = cercle(t) ? r->cercle : droite(t) || bloc(t) ? r->ligne : r->autre;
    if (choix == 0)
        return 0;
    if (choix == FACES)
        tracfac_mire = 1;
    else
        *curseur = choix;
    return 1;
}

// Visits the elements after `depuis`, round the table back to the start of the search, until
// one is accepted (and is a point when points_seuls); gives up when the pointer moves away from
// (sx, sy). The element found, or no element.
int parcourt(int depuis, int masque, int window, int ends, double xu, double yu, double rayon, int* modif,
             bool points_seuls, int sx, int sy, bool* abandon)
{
    bool retour = false;
    for (int i = depuis + 1;; i++) {
        if (fin_elt(i)) {
            if (retour)
                return aucun();
            retour = true;
            i = 7;
        }
        if (i == deburec_mire)
            return aucun();
        int spare = 0, m = 0, t = l_type(i);
        if ((!points_seuls || t == 1) && elt_search(masque, window, 1, i, t, ends, xu, yu, rayon, &m, &spare)) {
            *modif = m;
            return i;
        }
        if (i % 20 == 0) {
            int px, py;
            grx_recup_position_absolue_souris(&px, &py);
            if (std::abs(px - sx) > 10 * dist_pix_fly || std::abs(py - sy) > 10 * dist_pix_fly) {
                *abandon = true;
                return aucun();
            }
        }
    }
}

void recherche(int window, int ends, double xu, double yu, double rayon, int sx, int sy)
{
    int n = maskrec_mire[0] != maskrec_mire[1] ? 2 : 1;
    bool abandon = false;
    for (int k = 0; k < n && !valide(element_mire[0]) && !abandon; k++) {
        int masque = maskrec_mire[k];
        int i = parcourt(deburec_mire, masque, window, ends, xu, yu, rayon, &modfrec_mire[0], false, sx, sy, &abandon);
        if (!valide(i))
            continue;
        element_mire[0] = i;
        extreme_mire[0] = ends == 0 ? 0 : l_type(i) == 1 ? 1 : determine_extremite_mire(i, modfrec_mire[0]);
        if (deuxrec_mire != 1 || l_type(i) == 1 || (extreme_mire[0] >= 1 && extreme_mire[0] <= 3))
            continue;
        int j = parcourt(i, masque, window, ends, xu, yu, rayon, &modfrec_mire[1], false, sx, sy, &abandon);
        if (!valide(j))
            continue;
        if (l_type(j) == 1) {
            element_mire[0] = j;
            modfrec_mire[0] = modfrec_mire[1];
            extreme_mire[0] = 1;
        } else if (!traite_masque_type(masque, 1)) {
            element_mire[1] = j;
            extreme_mire[1] = 0;
        } else {
            int m = 0;
            int p = parcourt(j, masque, window, ends, xu, yu, rayon, &m, true, sx, sy, &abandon);
            if (valide(p)) {
                element_mire[0] = p;
                modfrec_mire[0] = m;
                extreme_mire[0] = ends ? 1 : 0;
            } else {
                element_mire[1] = j;
                extreme_mire[1] = 0;
            }
        }
    }
}

// The snap point of the element found and its mark; the cursor it calls for in *curseur.
void point_accroche(int window, double xu, double yu, int* curseur)
{
    double P[3] = {xu, yu, rstate[RS_ALTITUDE]};
    int s = 0, e = element_mire[0], t = l_type(e);
    int r = typerec_mire == 1 ? teste_point_digit_milieu_centre(1, masqrec_mire, e, modfrec_mire[0], P) : 0;
    if (r == 1080 || r == 1040) {
        s = r == 1080 ? 3 : 4;
        *curseur = r == 1080 ? 14 : 22;
        element_mire[1] = aucun();
    } else if (extreme_mire[0] >= 1 && extreme_mire[0] <= 3 && extremites_possibles(t)) {
        if (extreme_mire[0] == 3) {
            if (milieu_1elt(0, istate[IS_PLAN_ACTIF], e, modfrec_mire[0], P)) {
                s = 3;
                *curseur = 14;
            }
        } else if (point_extrem1elt(0, istate[IS_PLAN_ACTIF], e, &modfrec_mire[0], P) == 0) {
            s = extreme_mire[0];
            *curseur = 13;
        }
    } else {
        if (valide(element_mire[1])) {
            if (point_inter2eltspoint(np[window], istate[IS_PLAN_ACTIF], e, &modfrec_mire[0], element_mire[1], &modfrec_mire[1],
                                      P) == 0) {
                s = 4;
                *curseur = 18;
            } else {
                element_mire[1] = aucun();
            }
        }
        if (s == 0 && nofo_speciale_mire(e, &s, curseur, P) == 0)
            element_mire[0] = aucun();
    }
    if (s == 0)
        return;
    sysattribut_tracer(2048, recup_couleur_mire(), 0, 0, 0);
    if (std::fabs(P[2] - rstate[RS_ALTITUDE]) > tolC) {
        char texte[64];
        str_ftoa(texte, P[2], 3, 6);
        elimine_zero_fin(texte);
        plchaine(window, istate[IS_PLAN_ACTIF], P, rstate[RS_HAUTEUR_ETIQUETTE], rstate[RS_HAUTEUR_ETIQUETTE] * rstate[RS_RAPPORT_ETIQUETTE], texte);
    } else {
        plinter_3d(s, 0, istate[IS_PLAN_ACTIF], P);
    }
    // The marks leave the window they were aimed at selected (0: the working area).
    select_fenetre(window);
}

void dessine_element(int window, int e, int modif, int f)
{
    int t = l_type(e);
    if (bloc(t)) {
        int a, b, c;
        decode_modificateur_bloc(modif, &a, &b, &c);
        traceface_bloc(window, tracfac_mire, f, e, a, b, c);
    } else if (type_carreau(t)) {
        pl4iso_carreau(window, e);
    } else {
        pleltgeo_c(window, e, 0, 1);
    }
}

// Mode 1 draws the element in its colour, then in the picker colour; mode 0 the other way round,
// which takes the exclusive-or drawing of mode 1 off again.
void surligne(int window, int e, int modif, int mode)
{
    int t = l_type(e), garde = istate[IS_MODE_TRACE];
    if (type_solide(t) || t == 41 || t == 50) {
        istate[IS_MODE_TRACE] = 0;
        double boite[6] = {0, 0, 0, 0, 0, 0};
        int32_t n = 2;
        l_tabfca(3, &n, boite, e);
        sysattribut_tracer(2048, recup_couleur_mire(), 0, 0, 0);
        plcadre_englobant(0, l_plan(e), boite);
    } else {
        int trait = l_trait(e), couleur = l_color(e), mire = recup_couleur_mire();
        istate[IS_MODE_TRACE] = 128;
        e_trait(0, e);
        int premiere = mode == 1 ? couleur : mire, seconde = mode == 1 ? mire : couleur;
        e_color(premiere, e);
        dessine_element(window, e, modif, premiere == mire);
        e_color(seconde, e);
        dessine_element(window, e, modif, seconde == mire);
        e_color(couleur, e);
        e_trait(trait, e);
    }
    istate[IS_MODE_TRACE] = garde;
}

}  // namespace

int init_mask_flying_enculator(int code, int kind, int mask, int ends, int start, int second)
{
    deuxrec_mire = 0;
    deburec_mire = start;
    noforec_mire = code;
    iextrec_mire = ends;
    typerec_mire = kind;
    masqrec_mire = maskrec_mire[0] = maskrec_mire[1] = mask;
    curseur_mire = grx_recup_curseur_graphique();
    if (mask < 0)
        return 0;
    if (deburec_mire < 8 || deburec_mire == aucun())
        deburec_mire = 7;
    if (second == 1)
        deuxrec_mire = 1;
    if (kind == 1)
        mask_point_digit(mask, &maskrec_mire[0], &maskrec_mire[1]);
    else if (kind == 2)
        mask_autre_digit(mask, &maskrec_mire[0], &maskrec_mire[1]);
    return 0;
}

int annule_mask_flying_enculator(void)
{
    maskrec_mire[0] = maskrec_mire[1] = -1;
    int c = grx_recup_curseur_graphique();
    if (c != curseur_mire) {
        curseur_mire = c;
        change_curseur_graphique(c);
    }
    return 0;
}

int get_mask_flying_enculator(void)
{
    return maskrec_mire[0];
}

int init_element_mire(void)
{
    for (int k = 0; k < 2; k++) {
        element_mire[k] = elemold_mire[k] = aucun();
        extreme_mire[k] = modfrec_mire[k] = 0;
        maskrec_mire[k] = -1;
    }
    masqrec_mire = -1;
    typerec_mire = deburec_mire = deuxrec_mire = noforec_mire = 0;
    curseur_mire = grx_recup_curseur_graphique();
    tracfac_mire = trace_mire = 0;
    depart_mire = 0.0;
    return 0;
}

int oublie_surlignage(void)
{
    elemold_mire[0] = elemold_mire[1] = aucun();
    trace_mire = 0;
    return 0;
}

int get_element0_mire(int* modifier)
{
    *modifier = modfrec_mire[0];
    return element_mire[0];
}

int flying_enculator(double* x, double* y, int window, int mode)
{
    // The per-window state has no slot for other numbers.
    if (window < 0 || window >= NB_FENETRES_STATE)
        return 0;
    int garde193 = bstate[BS_ROTATION_INSTANTANEE];
    bstate[BS_ROTATION_INSTANTANEE] = 1;
    int curseur = grx_recup_curseur_graphique();
    int ancienne = get_fenetre();
    select_fenetre_gfx(window);
    double xu, yu;
    systouser(*x, *y, &xu, &yu);
    double echelle = get_xutsys(window), rayon = echelle != 0 ? get_rap_search() / echelle : 0;
    if (mode == 1) {
        element_mire[0] = element_mire[1] = aucun();
        int ends = iextrec_mire >= 0 ? iextrec_mire : bstate[BS_ATTACHE];
        tracfac_mire = 0;
        int sx, sy;
        grx_recup_position_absolue_souris(&sx, &sy);
        if (std::fabs(*x - xpel_fly) < dist_pix_fly && std::fabs(*y - ypel_fly) < dist_pix_fly)
            recherche(window, ends, xu, yu, rayon, sx, sy);
        if (valide(element_mire[0])) {
            if (element_mire[0] != elemold_mire[0] || element_mire[1] != elemold_mire[1])
                chrono_top(&depart_mire);
            trace_mire = chrono_delai(depart_mire, 0.3) ? 1 : 0;
            elemold_mire[0] = element_mire[0];
            elemold_mire[1] = element_mire[1];
        }
        xpel_fly = *x;
        ypel_fly = *y;
    }
    if (valide(element_mire[0]) && trace_mire == 1)
        point_accroche(window, xu, yu, &curseur);
    if (curseur != curseur_mire) {
        change_curseur_graphique(curseur);
        curseur_mire = curseur;
    }
    for (int k = 0; k < (deuxrec_mire ? 2 : 1); k++)
        if (valide(element_mire[k]) && trace_mire == 1)
            surligne(window, element_mire[k], modfrec_mire[k], mode);
    select_fenetre_gfx(ancienne);
    bstate[BS_ROTATION_INSTANTANEE] = garde193;
    return 0;
}

namespace {

// The picker attributes, the window selected for drawing and the cursor point projected onto
// its working plane at the working altitude; false when it cannot be projected (the old window
// is selected again then).
bool debut_mire(double* x, double* y, int window, int* ancienne, double* P)
{
    sysattribut_tracer(2048, recup_couleur_mire(), 0, 0, 0);
    *ancienne = get_fenetre();
    select_fenetre_gfx(window);
    double xu, yu;
    systouser(*x, *y, &xu, &yu);
    double pt[3] = {xu, yu, rstate[RS_ALTITUDE]};
    if (!point_projete_fen_forcee(window, istate[IS_PLAN_ACTIF], pt, P)) {
        select_fenetre_gfx(*ancienne);
        return false;
    }
    return true;
}

}  // namespace

int mire_longue(double* x, double* y, int window)
{
    int ancienne;
    double P[3];
    if (window < 1 || !debut_mire(x, y, window, &ancienne, P))
        return 0;
    double a = bstate[BS_GRILLE_RETICULAIRE] && !bstate[BS_GRILLE] ? rstate[RS_ANGLE_GRILLE_RETICULAIRE] : 0.0;
    double d[2][2] = {{std::cos(a), std::sin(a)}, {-std::sin(a), std::cos(a)}};
    for (auto& u : d) {
        double ligne[6] = {P[0], P[1], P[2], P[0] + u[0], P[1] + u[1], P[2]};
        plelement(5, window, istate[IS_PLAN_ACTIF], ligne, nullptr);
    }
    select_fenetre_gfx(ancienne);
    return 1;
}

int mire_outil(double* x, double* y, int window)
{
    int ancienne;
    double P[3];
    if (window < 1 || !debut_mire(x, y, window, &ancienne, P))
        return 0;
    int plan = lire_pos_pla(istate[IS_PLAN_ACTIF]);
    bool vertical = plan > 0 && l_type(plan) == 14;
    double axe[3] = {0, vertical ? 1.0 : 0.0, vertical ? 0.0 : 1.0};
    us_trace_outil(P, axe, vertical ? 1 : 0, istate[IS_PLAN_ACTIF], window, 0, 0, 0, 0);
    select_fenetre_gfx(ancienne);
    return 1;
}

namespace {

// A grid step that can be divided by: zero, below the tolerance or not a number is refused,
// also before the tolerances are set.
bool pas_utilisable(double h)
{
    return std::fabs(h) > tolmC;
}

// Rounded to the nearest multiple of h, halves away from zero; computed in doubles, so a point
// far from the origin cannot overflow an int.
double arrondi_pas(double c, double h)
{
    double signe = c < tolmC ? -1.0 : 1.0;
    return std::trunc(c / h + 0.5 * signe) * h;
}

}  // namespace

void gril(int mode, double* x, double* y)
{
    if (!bstate[BS_GRILLE])
        return;
    double h1 = rstate[RS_PAS_GRILLE_1], h2 = mode >= 100 || mode == 12 ? rstate[RS_PAS_GRILLE_2] : rstate[RS_PAS_GRILLE_1];
    if (!pas_utilisable(h1) || !pas_utilisable(h2))
        return;
    bool decale = bstate[BS_DECALAGE_ORIGINE_GRILLE] != 0;
    if (decale) {
        *x -= rstate[RS_ORIGINE_GRILLE_X];
        *y -= rstate[RS_ORIGINE_GRILLE_Y];
    }
    if (mode < 100) {
        *x = arrondi_pas(*x, h1);
        *y = arrondi_pas(*y, h2);
    } else {
        double r = std::hypot(*x, *y);
        double t = r > tolC ? angle(*x, *y) * 180 / M_PI : 0.0;
        r = std::trunc(r / h1 + 0.5) * h1;
        t = std::trunc(t / h2 + 0.5) * h2 * M_PI / 180;
        *x = r * std::cos(t);
        *y = r * std::sin(t);
    }
    if (decale) {
        *x += rstate[RS_ORIGINE_GRILLE_X];
        *y += rstate[RS_ORIGINE_GRILLE_Y];
    }
}

int grille_angulaire_reticule(int window, int project, double* in, double* out)
{
    double s = rstate[RS_PAS_GRILLE_RETICULAIRE] * M_PI / 180, o = rstate[RS_ANGLE_GRILLE_RETICULAIRE];
    if (!pas_utilisable(s))
        return 0;
    double p[6];
    for (int i = 0; i < 6; i++)
        p[i] = in[i];
    int flag = 0;
    bool fenetre = window >= 0 && window < NB_FENETRES_STATE;
    if (project && fenetre && validite_projection_fen_forcee(ma[window], np[window], istate[IS_PLAN_ACTIF], &flag)) {
        invproj_3d(1, p);
        invproj_3d(1, p + 3);
    }
    for (int i = 0; i < 6; i++)
        out[i] = p[i];
    if (std::fabs(p[3] - p[0]) < tolC) {
        out[3] = p[0];
        return 1;
    }
    double a = angle(p[3] - p[0], p[4] - p[1]) - o;
    // floor, not truncation: a direction just below the grid origin snaps to its nearer step too.
    double k = std::floor(a / s);
    double snap = std::fabs(a - k * s) <= std::fabs((k + 1) * s - a) ? k * s : (k + 1) * s;
    snap += o;
    double r = std::hypot(p[3] - p[0], p[4] - p[1]);
    out[3] = p[0] + r * std::cos(snap);
    out[4] = p[1] + r * std::sin(snap);
    return 1;
}

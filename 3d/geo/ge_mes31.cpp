// Profile measurement: number of elements, length, shortest element, area, centre of gravity
// and arc radii of the picked profiles, shown in the measurement panel.
#include "ge_mes_pro.h"

#include "agc_bdd.h"
#include "agc_dia.h"
#include "agc_pro.h"
#include "ba_clc.h"
#include "ba_tam.h"
#include "ba_cal.h"
#include "ba_sta.h"
#include "ba_str.h"
#include "bd_gen.h"
#include "bd_geo.h"
#include "bd_max.h"
#include "bd_olt.h"
#include "bd_tam.h"
#include "ge_pro.h"
#include "ge_tra.h"
#include "gr_ent.h"
#include "io_fic.h"
#include "io_fmn.h"
#include "io_pan.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

// Lets the user pick profiles and fills the measurement panel for them one after another.
// mesure_lgt_surf_cg runs the pick and hands each profile to montre_profil, which walks the chain
// for the count and the radii, then asks for length, area and centre in turn. Area and centre both
// go through sur_profil_tam, which projects the profile into a temporary buffer table and releases
// it afterwards. The radii text travels through sstate[ITEM_RAYONS], which analyse_profil_cree
// writes and montre_profil redisplays.
constexpr int PANEL_MESURE = 13, PLEIN = 6, OUVERT = 92;
constexpr int ITEM_RAYONS = 59;
constexpr int MESS_PROFIL = 1458, MESS_OUVERT = 1460;

// The closed profile of itab projected into the buffer; calcule runs on its slots. The buffer
// table lives only for the call.
template <class F>
int sur_profil_tam(int itab, F calcule)
{
    if (itab < 0 || itab >= MAXELT_gen || !valid_elt(itab))
        return -9997;
    int err = allocation_tampon(nullptr);
    if (err != 0)
        return err;
    const int plan = l_plan(itab);
    const int debut = ajoute_tam();
    if (debut < 0 || debut >= MAXTAM) {
        err = PLEIN;
    } else {
        int suivant = debut, ouvert = 0;
        const int premier = std::abs(pre_pro(itab));
        err = projete_profil_ds_tam(0, 0, tolC, 0, 0, premier, MAXELT_gen, plan, plan, 0, 0, &ouvert,
                                    &suivant);
        if (err == 0 && ouvert)
            err = OUVERT;
        // suivant is the slot after the last one written, so the range handed on is inclusive:
        // debut 10 and suivant 14 give slots 10 to 13. A projection that adds no slot is answered
        // as an open profile.
        if (err == 0)
            err = suivant > debut ? calcule(debut, suivant - 1) : OUVERT;
    }
    // Reached on success and on failure alike once the table exists; an early return added above
    // would leave it allocated.
    desallocation_tampon(nullptr);
    return err;
}

// Calls f for each element of the chain of elt from its first, once each.
template <class F>
void pour_chaine(int elt, F f)
{
    const int premier = std::abs(pre_pro(elt));
    int e = premier;
    // The walk ends when the link leaves the element range, as at the end of an open chain, or
    // when it comes back to the first element. The count n bounds it if the links loop without
    // passing through the first element again.
    for (int n = 0; e >= 0 && e < MAXELT_gen && n < MAXELT_gen; n++) {
        f(e);
        e = l_prosu(e);
        if (e == premier)
            break;
    }
}

std::string texte_valeur(double v, int genre)
{
    char t[64] = "";
    clc_convert_to_string(v, t, genre, istate[IS_UNITES_NOMBRES], 8, istate[IS_DECIMALES_NOMBRES]);
    return t;
}

void label(int n, const std::string& t)
{
    char buf[80];
    std::snprintf(buf, sizeof buf, "%s", t.c_str());
    change_champ_un_item_label(n, buf);
}

std::string rayon_texte(double r)
{
    char t[64] = "";
    if (str_ftoa(t, r, 8, 4) != 0 && t[0] == '\0')
        return " ";
    return t[0] ? t : " ";
}

std::string message_net(int numero)
{
    char t[256] = "";
    litmess(numero, 0, t);
    ote_point(t);
    return t;
}

// Smallest and largest radius seen, with the element carrying each. The comparisons are strict, so
// among equal radii the first element met is kept: 5, 2, 2 leaves emin on the second arc.
struct Groupe {
    bool vu = false;
    double rmin = 0, rmax = 0;
    int emin = 0, emax = 0;
    void prend(double r, int e)
    {
        if (!vu || r < rmin)
            rmin = r, emin = e;
        if (!vu || r > rmax)
            rmax = r, emax = e;
        vu = true;
    }
};

void montre_profil(int elt, int fen, bool encore)
{
    if (bstate[BS_VISUANALYSE])
        agc_trace_analyse_profil(elt);
    else
        agt_trace_profil(elt);

    int nb = 0;
    pour_chaine(elt, [&](int) { nb++; });
    char t[32] = "";
    str_ftoa(t, nb, 5, 0);
    std::string n = t;
    n.erase(0, n.find_first_not_of(' '));
    n.erase(n.find_last_not_of(' ') + 1);
    label(1, n);
    // Preset before any calculation, so a step that fails below leaves 0.0 instead of the figures
    // of the previous profile.
    for (int k = 2; k <= 6; k++)
        label(k, "0.0");
    sstate[ITEM_RAYONS][0] = '\0';
    reaffiche_un_item_panels(1, ITEM_RAYONS);

    // analyse_profil_cree leaves these untouched when the chain has no arc, so MAXELT_gen, which
    // is no element number, marks that there is nothing to highlight.
    int i1 = MAXELT_gen, i2 = MAXELT_gen, couleur = 0;
    analyse_profil_cree(elt, &i1, &i2, &couleur);
    const bool marque = i1 != MAXELT_gen;
    auto trace_marques = [&](int mode) {
        istate[IS_MODE_TRACE] = mode;
        pleltgeo_c(fen, i1, 0, 0);
        if (i2 != i1)
            pleltgeo_c(fen, i2, 0, 0);
        istate[IS_MODE_TRACE] = 0;
    };
    if (marque)
        trace_marques(couleur);

    double lg = 0, court = 0, s = 0, xg = 0, yg = 0;
    int trouve = 0;
    if (calcul_long_profil(elt, l_type(elt), 1.0, &lg, &trouve, &court) == 0) {
        label(2, texte_valeur(std::fabs(lg), 1));
        label(3, texte_valeur(std::fabs(court), 1));
        const int surface = calcul_surf(elt, &s);
        // The centre is asked for only once the area has succeeded. An open profile gets its own
        // text; another error leaves the presets in place.
        if (surface == 0) {
            label(4, texte_valeur(std::fabs(s), 3));
            if (calcul_grav(elt, &xg, &yg) == 0) {
                label(5, texte_valeur(xg, 0));
                label(6, texte_valeur(yg, 0));
            }
        } else if (surface == OUVERT) {
            // An open chain has a length only: it says so where the area and the centre go.
            label(4, message_net(MESS_OUVERT));
            label(5, "-");
            label(6, "-");
        }
    }
    reaffiche_un_item_panels(1, ITEM_RAYONS);
    if (marque)
        trace_marques(0);
    if (encore) {
        char m[256] = "";
        agc_litmess(210, m);
        std::string a = m;
        a.erase(0, a.find_first_not_of(' '));
        a.erase(a.find_last_not_of(' ') + 1);
        agt_affiche(a.c_str());
    }
}

}  // namespace

int calcul_surf(int itab, double* surf)
{
    return sur_profil_tam(itab, [&](int a, int b) { return surface_tam(a, b, surf); });
}

int calcul_grav(int itab, double* xg, double* yg)
{
    return sur_profil_tam(itab, [&](int a, int b) { return gravite_2d_tam(a, b, xg, yg); });
}

// Turns every '.', '?' and '=' into a space, then trims both ends in place: "Rayon min. = "
// becomes "Rayon min". A line of blanks ends up empty.
int ote_point(char* ligne)
{
    for (char* c = ligne; *c; c++)
        if (*c == '.' || *c == '?' || *c == '=')
            *c = ' ';
    std::size_t n = std::strlen(ligne);
    while (n > 0 && ligne[n - 1] == ' ')
        ligne[--n] = '\0';
    std::size_t d = 0;
    while (ligne[d] == ' ')
        d++;
    std::memmove(ligne, ligne + d, n - d + 1);
    return 0;
}

int analyse_profil_cree(int itab, int* ind1, int* ind2, int* color)
{
    Groupe g[2];
    pour_chaine(itab, [&](int e) {
        if (!valid_elt(e) || l_type(e) != 3)
            return;
        int32_t nb = 0;
        double* f = nullptr;
        if (!l_adrfca(1, &nb, &f, e) || !f || nb < 9)
            return;
        const double r = std::hypot(f[0] - f[6], f[1] - f[7]);
        g[l_sarc(e) == l_sinv(e) ? 0 : 1].prend(r, e);
    });
    static const int messages[2][2] = {{824, 825}, {822, 823}};
    static const int couleurs[2] = {8, 12};
    // Group 1 is handled last, so when both groups hold arcs its elements, colour and text replace
    // those of group 0.
    for (int k = 0; k < 2; k++) {
        if (!g[k].vu)
            continue;
        *ind1 = g[k].emin;
        *ind2 = g[k].emax;
        *color = couleurs[k];
        const std::string t = message_net(messages[k][0]) + " :" + rayon_texte(g[k].rmin) + " -  " +
                              message_net(messages[k][1]) + " :" + rayon_texte(g[k].rmax);
        std::snprintf(sstate[ITEM_RAYONS], LONG_SSTATE, "%s", t.c_str());
    }
    return 0;
}

int mesure_lgt_surf_cg(int nofo, int)
{
    allumefctm(nofo, istate[IS_COULEUR_FONCTION]);
    AGC_SAISIE_PROFIL p;
    int rep = RETOUR;
    while (rep == RETOUR) {
        agc_init_cree_profil(&p);
        p.masq = 0;
        p.nomess = MESS_PROFIL;  // and the next number for its last element
        p.nover = 0;
        // Every answer other than 0 releases the pick at once, RETOUR included, before the next
        // round initialises p again. After a 0 the release waits until the profiles have been
        // shown, since lprof is still read.
        rep = agc_alloue_saisie_profil(&p);
        if (rep != 0)
            agc_desalloue_saisie_profil(&p);
    }
    if (rep != 0) {
        allumefctm(nofo, 15);
        return rep == ANNULE ? 0 : rep;
    }
    if (!panel_ouvert_ref(PANEL_MESURE))
        affiche_panel_ref(PANEL_MESURE);
    for (int i = 0; i < p.nbprof; i++)
        montre_profil(p.lprof[i].debut, p.fen, i + 1 < p.nbprof);
    agc_desalloue_saisie_profil(&p);
    allumefctm(nofo, 15);
    return nofo;
}

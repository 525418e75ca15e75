// Screen-to-plotter equivalences: the combinations of colour, line type and thickness found in
// the drawing, merged into the equivalence table; the plotter widths by thickness code; the
// equivalence dialogue's lists 5, 12 and 13, its sample and its state handler.
#include "ba_plt.h"
#include "ba_mon.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <initializer_list>
#include <vector>

#include "ba_att.h"
#include "ba_mat.h"
#include "ba_cou.h"
#include "agc_svc.h"
#include "fi_tab.h"
#include "ge_blo.h"
#include "zvlwk.h"
#include "zvgda.h"
#include "ba_mem.h"
#include "ba_sta.h"
#include "ba_svc.h"
#include "bd_geo.h"
#include "bd_grp.h"
#include "bd_his.h"
#include "bd_loc.h"
#include "bd_max.h"
#include "bd_obs.h"
#include "gr_gfx.h"
#include "gr_plt.h"
#include "io_dev.h"
#include "io_fic.h"
#include "io_pan.h"
#include "x11_des.h"
#include "x11_ini.h"

// Scans the drawing for the distinct combinations of colour, line type and thickness in use, and
// pairs each one with a plotter pen and line type. The scan fills a temporary screen table, which
// is merged into the plotter records so that earlier edits survive a new scan. Lists 12 and 13 are
// then derived from those records, so the records have to be built first. Edits arrive through the
// state handler, which stores the value in the state arrays before the records are changed. Widths
// are kept apart from the records, in one table indexed by thickness code, and go back to the
// state when everything is freed.
double* tab_equi_epais = nullptr;
// Refreshed by init_var_equi_peri from the current output type. Zero turns the width entry off,
// and any value below 1 makes the rows of list 5 show a width of 0.
int gWidthPeri = 0;
// Row r of list 12 stands for entry r of this array, so the array and the list have to be rebuilt
// together. The thickness array and list 13 follow the same rule.
int* tab_couleurs_ecran = nullptr;
int nb_couleurs_ecran = 0;
int* tab_epais_ecran = nullptr;
int nb_epais_ecran = 0;
// Scratch table that lives only for the length of a scan; the functions that start a scan free it
// once the records are built.
TEXTURE_ECRAN* tab_textures_ecran = nullptr;
int nb_textures_ecran = 0;

namespace {

// Item families as the panel functions expect them. The state handler's genre argument uses
// another numbering: integer item 213 is family 3 here but genre 2 there.
enum { R_TEXTE = 1, R_DRAPEAU = 2, R_ENTIER = 3, R_REEL = 4, R_FONCTION = 6, R_LISTE = 7 };
constexpr int LISTE_COMBINAISONS = 5, LISTE_COULEURS = 12, LISTE_EPAISSEURS = 13;
constexpr int PANEL_LISTE = 196, PANEL_UNE = 92;
// The real items that keep the widths of thickness codes 0 to 7.
constexpr int ITEMS_EPAIS[NB_EPAISSEURS_PLT] = {245, 246, 247, 248, 249, 257, 258, 259};

void actif(int famille, int item, bool oui) { change_activite_un_item_panels(famille, item, oui ? 1 : 0); }

// Blocks are freed with their size, so allocation and release of the records both go through this
// one formula.
unsigned taille_records(int n) { return unsigned(n) * unsigned(sizeof(TEXTURE_TRACEUR)); }

// The size to free comes from the record count, so the count may only be reset after the block is
// released.
void libere_records()
{
    if (tab_textures_traceur) freeC(tab_textures_traceur, taille_records(nb_textures_traceur));
    tab_textures_traceur = nullptr;
    nb_textures_traceur = 0;
}

// Takes references so that the caller's pointer and count are cleared together; n must still be
// the number of ints the block was allocated for.
void libere_entiers(int*& t, int& n)
{
    if (t) freeC(t, unsigned(n) * 4u);
    t = nullptr;
    n = 0;
}

// Overwrites the pointer without releasing an earlier block, so call it only when the table is
// null. On failure the pointer stays null, which the readers of the table test for.
bool cree_epais()
{
    tab_equi_epais = static_cast<double*>(mallocC(NB_EPAISSEURS_PLT * unsigned(sizeof(double))));
    if (!tab_equi_epais) return false;
    for (int k = 0; k < NB_EPAISSEURS_PLT; ++k) tab_equi_epais[k] = rstate[ITEMS_EPAIS[k]];
    return true;
}

void libere_epais()
{
    if (tab_equi_epais) freeC(tab_equi_epais, NB_EPAISSEURS_PLT * unsigned(sizeof(double)));
    tab_equi_epais = nullptr;
}

// The colour an element counts with, or 0 when it adds nothing.
int couleur_comptee(int type, int couleur)
{
    // Five element types take the contrasted colour when BS_COLILL is set. Otherwise the element's
    // own colour counts, or the current colour for everything when own colours are switched off.
    int c;
    if ((type == 5 || type == 6 || type == 9 || type == 19 || type == 66) && bstate[BS_COLILL])
        c = recup_couleur_contrastee();
    else
        c = bstate[BS_COULEURS_PROPRES] ? couleur : istate[IS_COULEUR];
    // Elements in the background or neutral colour are left out of the table, as are colours of
    // zero or less.
    if (c <= 0 || c == grx_recup_couleur_fond() || c == recup_couleur_neutre()) return 0;
    return c;
}

// 0, or 1 when memory ran out.
int ajoute_code(int* nb, int couleur, int trait)
{
    // The code packs two values: hundreds are the thickness, the rest the line type. With
    // BS_EPAISSEUR_STYLE set, 304 gives line type 4 and thickness 3; without it the thickness is
    // 0.
    if (couleur <= 0) return 0;
    return ajoute_nouvelle_equiv(nb, couleur, trait % 100, bstate[BS_EPAISSEUR_STYLE] ? trait / 100 : 0);
}

// Rows of list `liste`, one LONG_SSTATE text each, none selected; false when memory is short.
bool pose_lignes(int liste, char* lignes, int n)
{
    // The list keeps the pointer itself, so the caller must not free the rows and must have
    // emptied the list beforehand. Clearing both the selection array and its count keeps
    // selection() consistent.
    lsstate[liste] = lignes;
    lnstate[liste] = n;
    lcstate[liste] = nullptr;
    listate[liste] = 0;
    return true;
}

// One zeroed block in which row k starts at k * LONG_SSTATE. Null means either no rows or no
// memory, and callers then leave the list empty.
char* nouvelles_lignes(int n)
{
    if (n <= 0) return nullptr;
    char* l = static_cast<char*>(mallocC(unsigned(n) * LONG_SSTATE));
    if (l) memset(l, 0, unsigned(n) * LONG_SSTATE);
    return l;
}

// Has to hold before lcstate[liste] is indexed, since the selection array may be null.
bool selection(int liste) { return lcstate && listate && listate[liste] > 0 && lcstate[liste]; }

bool choisi(int liste, int ligne)
{
    if (!selection(liste)) return false;
    for (int k = 0; k < listate[liste]; ++k)
        if (lcstate[liste][k] == ligne) return true;
    return false;
}

// The last selected row of the list when it is below n, else -1.
int derniere_choisie(int liste, int n)
{
    // Takes the last entry of the selection array, which need not be the highest row. The bound
    // matters because the caller uses the result to index a table of n entries.
    if (!selection(liste)) return -1;
    const int r = lcstate[liste][listate[liste] - 1];
    return r >= 0 && r < n ? r : -1;
}

// Rewrites the rows of list 5 in place when they are the records' rows.
void reecrit_liste_combinaisons()
{
    // The equal counts guarantee that the existing buffer has room for every record. Writing in
    // place leaves the selection untouched, so an edit does not lose the chosen rows.
    if (lsstate[LISTE_COMBINAISONS] && lnstate[LISTE_COMBINAISONS] == nb_textures_traceur)
        l_str_textures(lsstate[LISTE_COMBINAISONS]);
}

void nom_trait(int trait, char* texte)
{
    // Line types 0 to 7 map to messages 1235 to 1242, so type 3 reads message 1238. Any other
    // value gives an empty text.
    texte[0] = 0;
    if (trait >= 0 && trait <= 7) litmess(1235 + trait, 0, texte);
}

}  // namespace

int init_var_equi_peri(void)
{
    // Without the state blocks there is nothing to take the widths from.
    if (!rstate || !istate) return 1;
    // Created on the first call only, so widths edited in the dialogue survive when the lists are
    // refreshed. The device width and pen count below are read again on each call, since the
    // output type may have changed.
    if (!tab_equi_epais && !cree_epais()) return 1;
    gWidthPeri = GetWidthPeriphe(GetCurrentOutputType());
    istate[IS_COULEURS_PERIPHERIQUE] = GetNbColorPeriphe(GetCurrentOutputType());
    return 0;
}

// Linear search over the first nb entries for an exact match of all three values. It gives the
// index, or -1 when the combination is new.
int trouv_textures_ecran(int nb, int couleur, int trait, int epaisseur)
{
    for (int k = 0; k < nb; ++k) {
        const TEXTURE_ECRAN& t = tab_textures_ecran[k];
        if (t.couleur == couleur && t.trait == trait && t.epaisseur == epaisseur) return k;
    }
    return -1;
}

// Grows the table by one entry. When the reallocation fails, the pointer and both counts stay as
// they were, so the table can still be freed with its right size.
int ajoute_texture_ecran(int* nb, int couleur, int trait, int epaisseur)
{
    void* t = reallocC(tab_textures_ecran, unsigned(*nb) * unsigned(sizeof(TEXTURE_ECRAN)),
                       unsigned(*nb + 1) * unsigned(sizeof(TEXTURE_ECRAN)));
    if (!t) return 1;
    tab_textures_ecran = static_cast<TEXTURE_ECRAN*>(t);
    tab_textures_ecran[*nb] = {epaisseur, couleur, trait};
    // The caller's count and the global one move together, because libere_textures_ecran computes
    // the block size from the global.
    nb_textures_ecran = ++*nb;
    return 0;
}

int ajoute_nouvelle_equiv(int* nb, int couleur, int trait, int epaisseur)
{
    // A negative code would index no width either.
    if (epaisseur > 7 || epaisseur < 0) return 0;
    // Done before the search so that all unknown line types share one entry. Colour 3 with type 12
    // and colour 3 with type 9, at equal thickness, both become colour 3 with type 0.
    if (trait < 1 || trait > 7) trait = 0;
    if (trouv_textures_ecran(*nb, couleur, trait, epaisseur) >= 0) return 0;
    return ajoute_texture_ecran(nb, couleur, trait, epaisseur);
}

int traite_equivalence_element(int* nb, int type, int couleur, int trait)
{
    return ajoute_code(nb, couleur_comptee(type, couleur), trait);
}

// Counts the colours stored inside a named obstacle. A name that cannot be read adds nothing and
// is not an error, so 1 still means only that memory ran out.
int traite_equivalence_obstacle(int* nb, const char* nom)
{
    OBSTACLE o;
    init_obstacle(&o);
    if (l_struct_nom_obs_env(&o, nom) < 0) {
        libere_obstacle(&o);
        return 0;
    }
    int r = 0;
    // Both loops test r, so the first failed allocation ends them and the obstacle is still
    // released below.
    for (int k = 0; k < NB_SLOTS_OBS && !r; ++k)
        for (int j = 0; j < o.nbc[k] && !r; ++j) {
            // Same choice and filter as couleur_comptee, but without the contrasted colour used
            // there for some element types.
            int c = bstate[BS_COULEURS_PROPRES] ? o.cou[k][j] : istate[IS_COULEUR];
            if (c <= 0 || c == grx_recup_couleur_fond() || c == recup_couleur_neutre()) continue;
            r = ajoute_code(nb, c, o.tra[k][j]);
        }
    libere_obstacle(&o);
    return r;
}

// Applies the element rules to each member. Members of type 201 or 202 are named obstacles, so
// their colours come from the obstacle and not from the member.
int traite_equivalence_groupe(int* nb, int g)
{
    const int membres = tes_grp(g);
    for (int i = 0; i < membres; ++i) {
        const int type = l_type_grp(i, g);
        int r;
        if (type == 201 || type == 202) {
            char nom[LONG_SSTATE * 4] = "";
            l_snom_grp(nom, i, g);
            r = traite_equivalence_obstacle(nb, nom);
        } else {
            r = traite_equivalence_element(nb, type, l_color_grp(i, g), l_trait_grp(i, g));
        }
        if (r) return r;
    }
    return 0;
}

int l_textures_ecran_bdd(int* nb)
{
    const int dernier = dernier_elt();
    // The last element number is included. Numbers that are invalid or no longer exist are passed
    // over, so gaps in the numbering do no harm.
    for (int n = 0; n <= dernier; ++n) {
        if (!valid_elt(n) || !l_exis(n)) continue;
        const int type = l_type(n);
        // Elements of types 10 to 14 add no combination. Type 50 below is a group and is opened
        // member by member.
        if (type >= 10 && type <= 14) continue;
        int r;
        if (type == 50) {
            r = traite_equivalence_groupe(nb, n);
        } else if (type == 201 || type == 202) {
            char nom[LONG_SSTATE * 4] = "";
            l_snom(nom, n);
            r = traite_equivalence_obstacle(nb, nom);
        } else {
            r = traite_equivalence_element(nb, type, l_color(n), l_trait(n));
        }
        if (r) return 1;
    }
    return 0;
}

// The default pen has the colour's own number when the device has that many, else 1. With 8 pens,
// colour 5 gets pen 5 and colour 12 gets pen 1.
int init_equi_coul(int couleur) { return couleur <= istate[IS_COULEURS_PERIPHERIQUE] ? couleur : 1; }

// Applied to pens chosen earlier, when the device may have had more of them: pen 10 is kept with
// 12 pens but becomes pen 1 with 8.
int maj_equi_coul(int plume) { return plume <= istate[IS_COULEURS_PERIPHERIQUE] ? plume : 1; }

int init_textures_traceur(int nb)
{
    // The new block is obtained before the old records are released, so a failure leaves the old
    // records in place.
    auto* t = static_cast<TEXTURE_TRACEUR*>(mallocC(taille_records(nb)));
    if (!t) return 1;
    for (int k = 0; k < nb; ++k) {
        const TEXTURE_ECRAN& e = tab_textures_ecran[k];
        // Default equivalence: the plotter draws with the screen's line type and the pen derived
        // from the colour.
        t[k] = {e.epaisseur, e.couleur, e.trait, init_equi_coul(e.couleur), e.trait};
    }
    libere_records();
    tab_textures_traceur = t;
    nb_textures_traceur = nb;
    return 0;
}

// Rebuilds the records from the scan while keeping earlier choices. If colour 5, type 2, thickness
// 0 had been given pen 3, it keeps pen 3; a combination seen for the first time gets the defaults,
// and one no longer in the drawing disappears.
int maj_textures_traceur(int nb)
{
    auto* t = static_cast<TEXTURE_TRACEUR*>(mallocC(taille_records(nb)));
    if (!t) return 1;
    for (int k = 0; k < nb; ++k) {
        const TEXTURE_ECRAN& e = tab_textures_ecran[k];
        t[k] = {e.epaisseur, e.couleur, e.trait, init_equi_coul(e.couleur), e.trait};
        for (int j = 0; j < nb_textures_traceur; ++j) {
            const TEXTURE_TRACEUR& a = tab_textures_traceur[j];
            if (a.epaisseur == e.epaisseur && a.couleur == e.couleur && a.trait == e.trait) {
                t[k].plume = maj_equi_coul(a.plume);
                t[k].trait_traceur = a.trait_traceur;
                break;
            }
        }
    }
    // Only now may the old records go, since the loop above reads the pens and line types from
    // them.
    libere_records();
    tab_textures_traceur = t;
    nb_textures_traceur = nb;
    return 0;
}

int l_equi_ecran_traceur(int nb)
{
    return nb_textures_traceur <= 0 || !tab_textures_traceur ? init_textures_traceur(nb) : maj_textures_traceur(nb);
}

void libere_textures_ecran(void)
{
    if (tab_textures_ecran) freeC(tab_textures_ecran, unsigned(nb_textures_ecran) * unsigned(sizeof(TEXTURE_ECRAN)));
    tab_textures_ecran = nullptr;
    nb_textures_ecran = 0;
}

// Returns 0 when the records are up to date, 1 when memory ran out and 2 when the drawing holds
// nothing to count. In the last case the existing records are left alone.
int l_textures_ecran(int* nb)
{
    *nb = 0;
    libere_textures_ecran();
    int r = 0;
    if (gd_is_fiche_remplie()) {
        // The scan switches databases, so the current one is remembered and restored after the
        // loop, even when a scan fails.
        const int courante = indice_passerelle_bdd();
        // One entry for each database the sheet lists, however many its file names.
        std::vector<int> bdds((size_t)std::max(gd_nb_liste_bdd(), 0));
        int n = 0;
        if (!bdds.empty()) gd_liste_bdds_utilisees(&n, bdds.data());
        // Capped to the vector's size so that the loop cannot read beyond it.
        n = std::min(n, (int)bdds.size());
        for (int k = 0; k < n && !r; ++k) {
            passerelle_bdd(bdds[k]);
            // Scans only when the switch took effect; otherwise the database still current would
            // be scanned in its place. All databases add to the same table, so a combination they
            // share appears once.
            if (indice_passerelle_bdd() == bdds[k]) r = l_textures_ecran_bdd(nb);
        }
        passerelle_bdd(courante);
    } else {
        r = l_textures_ecran_bdd(nb);
    }
    // Out of memory: the table keeps what it had.
    if (r) {
        libere_textures_ecran();
        *nb = 0;
        return 1;
    }
    if (*nb == 0) return 2;
    return l_equi_ecran_traceur(*nb);
}

// Brings the records up to date without touching the lists, and passes on the result codes of
// l_textures_ecran.
int prepa_apercu(void)
{
    int nb = 0;
    const int r = l_textures_ecran(&nb);
    libere_textures_ecran();
    return r;
}

// Writes one row per record; the caller supplies nb_textures_traceur * LONG_SSTATE bytes. The
// fixed widths and precisions in the format cut long texts, so the columns stay aligned.
int l_str_textures(char* lignes)
{
    char m1243[LONG_SSTATE], m1244[LONG_SSTATE], m1145[LONG_SSTATE];
    litmess(1243, 0, m1243);
    litmess(1244, 0, m1244);
    litmess(1145, 0, m1145);
    for (int k = 0; k < nb_textures_traceur; ++k) {
        const TEXTURE_TRACEUR& t = tab_textures_traceur[k];
        char epais[LONG_SSTATE * 2], coul[LONG_SSTATE * 2], largeur[32], plume[LONG_SSTATE * 2];
        char ecran[LONG_SSTATE], trace[LONG_SSTATE];
        // Thickness codes run from 0 but are shown from 1, so code 2 reads as 3.
        snprintf(epais, sizeof epais, "%s%1d", m1243, t.epaisseur + 1);
        snprintf(coul, sizeof coul, "%s%d", m1244, t.couleur);
        nom_trait(t.trait, ecran);
        if (gWidthPeri < 1 || !tab_equi_epais || t.epaisseur < 0 || t.epaisseur >= NB_EPAISSEURS_PLT)
            snprintf(largeur, sizeof largeur, " 0 ");
        else
            snprintf(largeur, sizeof largeur, "%.2lf", tab_equi_epais[t.epaisseur]);
        snprintf(plume, sizeof plume, "%s%d", m1145, t.plume);
        nom_trait(t.trait_traceur, trace);
        snprintf(lignes + k * LONG_SSTATE, LONG_SSTATE, "%-5.5s%-9.9s%-16.16s / %-3.3s%5.5s %-6.6s%-16.16s", epais,
                 coul, ecran, m1243, largeur, plume, trace);
    }
    return 0;
}

// The index returned is also the row in list 12, which is how an edit finds the records a selected
// row stands for.
int trouv_couleur_ecran(int couleur)
{
    for (int k = 0; k < nb_couleurs_ecran; ++k)
        if (tab_couleurs_ecran[k] == couleur) return k;
    return -1;
}

int trouv_epais_ecran(int epaisseur)
{
    for (int k = 0; k < nb_epais_ecran; ++k)
        if (tab_epais_ecran[k] == epaisseur) return k;
    return -1;
}

namespace {

// The distinct values of one field of the records, in record order; false when memory is short
// (the array is then empty).
bool valeurs_distinctes(int*& t, int& n, int TEXTURE_TRACEUR::*champ, int (*trouve)(int))
{
    libere_entiers(t, n);
    // No records is not an error: the array stays empty and the result is true.
    if (nb_textures_traceur <= 0) return true;
    int* v = static_cast<int*>(mallocC(unsigned(nb_textures_traceur) * 4u));
    if (!v) return false;
    // The array is sized for every record while it is filled, then kept at that size.
    t = v;
    for (int k = 0; k < nb_textures_traceur; ++k) {
        const int x = tab_textures_traceur[k].*champ;
        // The search function reads the global array and count that t and n refer to, so v has to
        // be installed in t before the loop and n has to grow with each value. Colours 3, 5, 3, 7
        // give 3, 5, 7 with n = 3.
        if (trouve(x) < 0) v[n++] = x;
    }
    // Shrunk to n entries because libere_entiers later frees the block with a size worked out from
    // n.
    void* r = reallocC(v, unsigned(nb_textures_traceur) * 4u, unsigned(n) * 4u);
    if (r || n == 0) t = static_cast<int*>(r);
    else {
        // Could not shrink: keep the full block under its real size.
        freeC(v, unsigned(nb_textures_traceur) * 4u);
        t = nullptr;
        n = 0;
        return false;
    }
    return true;
}

}  // namespace

int l_couleurs_ecran(void)
{
    return valeurs_distinctes(tab_couleurs_ecran, nb_couleurs_ecran, &TEXTURE_TRACEUR::couleur, trouv_couleur_ecran) ? 0 : 1;
}

int l_epais_ecran(void)
{
    return valeurs_distinctes(tab_epais_ecran, nb_epais_ecran, &TEXTURE_TRACEUR::epaisseur, trouv_epais_ecran) ? 0 : 1;
}

int l_str_couleurs(char* lignes)
{
    char m[LONG_SSTATE], t[LONG_SSTATE * 2];
    litmess(1140, 0, m);
    for (int k = 0; k < nb_couleurs_ecran; ++k) {
        snprintf(t, sizeof t, "%s%d", m, tab_couleurs_ecran[k]);
        snprintf(lignes + k * LONG_SSTATE, LONG_SSTATE, "%-9.9s", t);
    }
    return 0;
}

int l_str_epaisseur(char* lignes)
{
    char m[LONG_SSTATE], t[LONG_SSTATE * 2];
    litmess(1139, 0, m);
    for (int k = 0; k < nb_epais_ecran; ++k) {
        // Shown from 1, as in list 5, while the array keeps the code itself.
        snprintf(t, sizeof t, "%s%d", m, tab_epais_ecran[k] + 1);
        snprintf(lignes + k * LONG_SSTATE, LONG_SSTATE, "%-9.9s", t);
    }
    return 0;
}

// The full refresh: it scans the drawing and rebuilds the records before writing the rows. If the
// scan finds nothing or fails, the list stays empty and the result is still 0.
int equiplotter_maj_lst(void)
{
    vide_liste(LISTE_COMBINAISONS);
    if (init_var_equi_peri()) return 0;
    int nb = 0;
    if (l_textures_ecran(&nb) == 0 && nb_textures_traceur > 0) {
        char* lignes = nouvelles_lignes(nb_textures_traceur);
        if (lignes) {
            l_str_textures(lignes);
            pose_lignes(LISTE_COMBINAISONS, lignes, nb_textures_traceur);
        }
    }
    equiplotter_maj_lst_selection();
    libere_textures_ecran();
    return 0;
}

// Works from the records and does not scan the drawing, so the records must already be current;
// without any, the list is left empty.
int equicoul_maj_lst(void)
{
    vide_liste(LISTE_COULEURS);
    if (init_var_equi_peri() == 0 && l_couleurs_ecran() == 0 && nb_couleurs_ecran > 0) {
        char* lignes = nouvelles_lignes(nb_couleurs_ecran);
        if (lignes) {
            l_str_couleurs(lignes);
            pose_lignes(LISTE_COULEURS, lignes, nb_couleurs_ecran);
        }
    }
    return equicoul_maj_lst_selection();
}

int equiepais_maj_lst(void)
{
    vide_liste(LISTE_EPAISSEURS);
    if (init_var_equi_peri() == 0 && l_epais_ecran() == 0 && nb_epais_ecran > 0) {
        char* lignes = nouvelles_lignes(nb_epais_ecran);
        if (lignes) {
            l_str_epaisseur(lignes);
            pose_lignes(LISTE_EPAISSEURS, lignes, nb_epais_ecran);
        }
    }
    return equiepais_maj_lst_selection();
}

// Draws the sample in the first button of the graphic area. With montre at 0 the area is only
// cleared; liste is 0 for combinations, 1 for colours and anything else for thicknesses.
int retrace_equi_zone_graph(int montre, int liste)
{
    int nb = 0, boutons[5], largeurs[5], hauteurs[5];
    recupere_info_zone_graph(&nb, 10, 8, boutons, largeurs, hauteurs);
    // Without a button in the area there is nothing to draw on, so no image is allocated.
    if (nb <= 0) return 0;
    const int w = largeurs[0], h = hauteurs[0];
    select_bouton(boutons[0]);
    grx_alloue_image_bouton(boutons[0], 0);
    sysattribut_tracer(0, istate[IS_COULEUR], 0, 0, 0);
    sysclearall_bouton();
    if (montre) {
        int trait = 0, epais = 0;
        decode_trait(istate[IS_TRAIT], &trait, &epais);
        if (liste == 0) {
            const int r = derniere_choisie(LISTE_COMBINAISONS, nb_textures_traceur);
            if (r >= 0 && tab_textures_traceur) {
                const TEXTURE_TRACEUR& t = tab_textures_traceur[r];
                sysattribut_tracer(0, t.couleur, t.trait, t.epaisseur, 0);
                // Two lines are drawn, the screen look at three quarters of the height and the
                // plotter look at one quarter: at 60 and 20 for a height of 80.
                sysline_bouton(0, h * 3 / 4, w, h * 3 / 4);
                // When the output is the screen, pens are numbered after the reserved colours.
                // With a reserve maximum of 16 the shift is 15, so pen 1 is drawn in colour 16.
                const int decalage = type_periph == PERIPH_ECRAN ? grx_recup_max_couleur_reserve() - 1 : 0;
                // A device without widths gets thickness 0 in the sample, whatever the record
                // says.
                const int largeur = GetWidthPeriphe(GetCurrentOutputType()) == 0 ? 0 : t.epaisseur;
                sysattribut_tracer(0, t.plume + decalage, t.trait_traceur, largeur, 0);
                sysline_bouton(0, h / 4, w, h / 4);
            }
        } else if (liste == 1) {
            const int r = derniere_choisie(LISTE_COULEURS, nb_couleurs_ecran);
            if (r >= 0) {
                // Only the colour comes from the list; line type and thickness are the current
                // ones. The thickness sample below likewise takes the current colour and line
                // type.
                sysattribut_tracer(0, tab_couleurs_ecran[r], trait, epais, 0);
                sysline_bouton(0, h / 2, w, h / 2);
            }
        } else {
            const int r = derniere_choisie(LISTE_EPAISSEURS, nb_epais_ecran);
            if (r >= 0) {
                sysattribut_tracer(0, istate[IS_COULEUR], trait, tab_epais_ecran[r], 0);
                sysline_bouton(0, h / 2, w, h / 2);
            }
        }
    }
    grx_trace_image_bouton(1);
    grx_desalloue_image_bouton();
    return 0;
}

// Opens the edit panel in place of the list panel and loads its two fields from the selection: the
// record's values for one row, 0 for several, 1 for none.
int equiplotter_maj_selection(void)
{
    supprime_panel_ref(PANEL_LISTE);
    affiche_panel_ref(PANEL_UNE);
    const int n = selection(LISTE_COMBINAISONS) ? listate[LISTE_COMBINAISONS] : 0;
    bool plume_active = bstate[BS_PLUMES_TRACEUR] == 1;
    if (n == 1) {
        const int r = lcstate[LISTE_COMBINAISONS][0];
        if (r >= 0 && r < nb_textures_traceur && tab_textures_traceur) {
            // The item counts line types from 1 and the record from 0; applique_edit takes the 1
            // off again.
            istate[IS_TRAIT_TRACEUR] = tab_textures_traceur[r].trait_traceur + 1;
            istate[IS_PLUME_TRACEUR] = tab_textures_traceur[r].plume;
        }
    } else if (n > 1) {
        // Several rows may differ, so no value is shown. applique_edit ignores 0, so the records
        // keep their values until a real choice is made.
        istate[IS_TRAIT_TRACEUR] = istate[IS_PLUME_TRACEUR] = 0;
    } else {
        istate[IS_TRAIT_TRACEUR] = istate[IS_PLUME_TRACEUR] = 1;
        plume_active = false;
    }
    actif(R_ENTIER, 214, plume_active);
    actif(R_ENTIER, 213, bstate[BS_TRAITS_TRACEUR] == 1);
    reaffiche_un_item_panels(R_ENTIER, 213);
    reaffiche_un_item_panels(R_ENTIER, 214);
    return 0;
}

int equiplotter_maj_lst_selection(void)
{
    if (!selection(LISTE_COMBINAISONS) || !tab_textures_traceur) return 0;
    int valeur = 0;
    // A result of 1 goes straight to the edit panel; otherwise the edit button is enabled and the
    // sample redrawn.
    if (traitement_infos_clic(4, &valeur, 0) == 1) return equiplotter_maj_selection();
    actif(R_DRAPEAU, 451, true);
    retrace_equi_zone_graph(1, 0);
    if (lnstate[LISTE_COMBINAISONS] > 0) {
        actif(R_FONCTION, 50697, true);
        actif(R_FONCTION, 50698, true);
    }
    return 0;
}

int equicoul_maj_lst_selection(void)
{
    // Cleared on each change of selection, so a value entered for the previous colours is not
    // shown as if it belonged to the new ones.
    istate[IS_TRAIT_EQUI_COULEUR] = istate[IS_PLUME_EQUI_COULEUR] = 0;
    const bool choix = selection(LISTE_COULEURS);
    actif(R_ENTIER, 220, choix && bstate[BS_PLUMES_TRACEUR] == 1);
    actif(R_ENTIER, 219, choix && bstate[BS_TRAITS_TRACEUR] == 1);
    retrace_equi_zone_graph(choix ? 1 : 0, 1);
    reaffiche_un_item_panels(R_ENTIER, 219);
    reaffiche_un_item_panels(R_ENTIER, 220);
    return 0;
}

int equiepais_maj_lst_selection(void)
{
    istate[IS_TRAIT_EQUI_EPAISSEUR] = istate[IS_PLUME_EQUI_EPAISSEUR] = 0;
    rstate[RS_EPAISSEUR_EQUIVALENTE] = 0;
    const bool choix = selection(LISTE_EPAISSEURS);
    actif(R_DRAPEAU, 299, choix);
    // Without device widths the width mode cannot apply, so its flag is cleared before the fields
    // below are enabled from it.
    if (gWidthPeri == 0) bstate[BS_EPAISSEUR_PAR_LARGEUR] = 0;
    actif(R_DRAPEAU, 300, choix && gWidthPeri != 0);
    actif(R_ENTIER, 222, choix && bstate[BS_EPAISSEUR_PAR_TRAIT] && bstate[BS_PLUMES_TRACEUR] == 1);
    actif(R_ENTIER, 221, choix && bstate[BS_EPAISSEUR_PAR_TRAIT] && bstate[BS_TRAITS_TRACEUR] == 1);
    actif(R_REEL, 256, choix && bstate[BS_EPAISSEUR_PAR_LARGEUR] && gWidthPeri != 0);
    // The width is shown only for a single row; with several it stays at 0. The path goes from row
    // to code to width: a row holding code 4 shows tab_equi_epais[4].
    if (choix && listate[LISTE_EPAISSEURS] == 1 && tab_equi_epais) {
        const int r = lcstate[LISTE_EPAISSEURS][0];
        if (r >= 0 && r < nb_epais_ecran && tab_epais_ecran[r] >= 0 && tab_epais_ecran[r] < NB_EPAISSEURS_PLT)
            rstate[RS_EPAISSEUR_EQUIVALENTE] = tab_equi_epais[tab_epais_ecran[r]];
    }
    retrace_equi_zone_graph(choix ? 1 : 0, 2);
    for (int item : {221, 222}) reaffiche_un_item_panels(R_ENTIER, item);
    reaffiche_un_item_panels(R_DRAPEAU, 300);
    reaffiche_un_item_panels(R_REEL, 256);
    return 0;
}

namespace {

// Sets the plotter line type (line-type items) or the pen of every record the test accepts; true
// when one changed.
template <class Vise>
bool applique_edit(int item, Vise vise)
{
    if (!tab_textures_traceur) return false;
    const bool type = item == 213 || item == 219 || item == 221;
    // The item number is also the index of its value in istate, so the caller must store the new
    // value there before calling.
    const int valeur = istate[item];
    // Line types are counted from 1 and pens are 1 to the number of pens: 0 names neither.
    if (valeur < 1) return false;
    // Line types and pens can each be edited only while their own flag is set.
    if (type ? !bstate[BS_TRAITS_TRACEUR] : !bstate[BS_PLUMES_TRACEUR]) return false;
    bool change = false;
    for (int k = 0; k < nb_textures_traceur; ++k) {
        TEXTURE_TRACEUR& t = tab_textures_traceur[k];
        if (!vise(k, t)) continue;
        int& champ = type ? t.trait_traceur : t.plume;
        // An entry of 3 is stored as line type 2, but as pen 3.
        const int nouveau = type ? valeur - 1 : valeur;
        // Counts as a change only when the value differs, which spares the caller from rewriting
        // the list for nothing.
        if (champ != nouveau) {
            champ = nouveau;
            change = true;
        }
    }
    return change;
}

}  // namespace

// Rows of list 5 follow the records one for one, so the record's index is compared with the
// selected rows directly.
int maj_equi_select_ecran_traceur(int item)
{
    return applique_edit(item, [](int k, const TEXTURE_TRACEUR&) { return choisi(LISTE_COMBINAISONS, k); }) ? 1 : 0;
}

// Reaches every record of a selected colour, whatever its line type or thickness, by turning the
// colour into its row in list 12.
int maj_equi_couleurs_ecran_traceur(int item)
{
    return applique_edit(item, [](int, const TEXTURE_TRACEUR& t) {
               const int c = trouv_couleur_ecran(t.couleur);
               return c >= 0 && choisi(LISTE_COULEURS, c);
           }) ? 1 : 0;
}

int maj_equi_epaisseurs_ecran_traceur(int item)
{
    // Thickness rows edit pens and line types only in this mode; the width entry goes through
    // maj_equi_epais_ecran_periph.
    if (!bstate[BS_EPAISSEUR_PAR_TRAIT]) return 0;
    return applique_edit(item, [](int, const TEXTURE_TRACEUR& t) {
               const int e = trouv_epais_ecran(t.epaisseur);
               return e >= 0 && choisi(LISTE_EPAISSEURS, e);
           }) ? 1 : 0;
}

int maj_equi_ecran_traceur(int item)
{
    int change = 0;
    if (item == 213 || item == 214) change = maj_equi_select_ecran_traceur(item);
    else if (item == 219 || item == 220) change = maj_equi_couleurs_ecran_traceur(item);
    else if (item == 221 || item == 222) change = maj_equi_epaisseurs_ecran_traceur(item);
    if (change) {
        // The rows are rewritten for any change, but list 5 is redisplayed here only for the items
        // that edit its own selection.
        reecrit_liste_combinaisons();
        if (item == 213 || item == 214) reaffiche_un_item_panels(R_LISTE, LISTE_COMBINAISONS);
    }
    return change;
}

// Gives the entered width to each selected thickness code. The width belongs to the code, so all
// records with that code share it and the records themselves do not change.
int maj_equi_epais_ecran_periph(void)
{
    if (!tab_equi_epais || !selection(LISTE_EPAISSEURS)) return 0;
    for (int k = 0; k < listate[LISTE_EPAISSEURS]; ++k) {
        const int r = lcstate[LISTE_EPAISSEURS][k];
        if (r < 0 || r >= nb_epais_ecran) continue;
        const int code = tab_epais_ecran[r];
        if (code < 0 || code >= NB_EPAISSEURS_PLT) continue;
        // A code that no record uses keeps its width, even if its row is still selected.
        bool utilise = false;
        for (int j = 0; j < nb_textures_traceur && !utilise; ++j) utilise = tab_textures_traceur[j].epaisseur == code;
        if (utilise) tab_equi_epais[code] = rstate[RS_EPAISSEUR_EQUIVALENTE];
    }
    reecrit_liste_combinaisons();
    return 0;
}

// Drops all chosen pens and returns to the defaults derived from the colours and the device's pen
// count.
int init_plume_traceur(void)
{
    for (int k = 0; k < nb_textures_traceur; ++k) tab_textures_traceur[k].plume = init_equi_coul(tab_textures_traceur[k].couleur);
    reecrit_liste_combinaisons();
    retrace_equi_zone_graph(selection(LISTE_COMBINAISONS) ? 1 : 0, 0);
    return 0;
}

int init_trait_traceur(void)
{
    for (int k = 0; k < nb_textures_traceur; ++k) tab_textures_traceur[k].trait_traceur = tab_textures_traceur[k].trait;
    reecrit_liste_combinaisons();
    retrace_equi_zone_graph(selection(LISTE_COMBINAISONS) ? 1 : 0, 0);
    return 0;
}

int init_epais_traceur(void)
{
    // The old table must be released first because cree_epais replaces the pointer. Widths edited
    // since the last write to rstate are lost, which is what returns the table to its stored
    // values.
    libere_epais();
    cree_epais();
    reecrit_liste_combinaisons();
    retrace_equi_zone_graph(selection(LISTE_EPAISSEURS) ? 1 : 0, 2);
    return 0;
}

// Offers the pens as the texts 1 to n. A device without pens gets an empty choice.
int maj_nb_plumes(int item)
{
    const int n = GetNbColorPeriphe(GetCurrentOutputType());
    if (n <= 0) return change_choix_item(R_ENTIER, item, 0, nullptr);
    char(*textes)[4] = static_cast<char(*)[4]>(mallocC(unsigned(n) * 4u));
    char** choix = static_cast<char**>(mallocC(unsigned(n) * unsigned(sizeof(char*))));
    if (!textes || !choix) {
        // Either allocation may have failed alone, so each block is tested before it is freed.
        if (textes) freeC(textes, unsigned(n) * 4u);
        if (choix) freeC(choix, unsigned(n) * unsigned(sizeof(char*)));
        return 0;
    }
    for (int k = 0; k < n; ++k) {
        char t[16];
        snprintf(t, sizeof t, "%d", k + 1);
        // Each text has four bytes, three characters and the terminator, which is enough for
        // numbers up to 999.
        memcpy(textes[k], t, 3);
        textes[k][3] = 0;
        choix[k] = textes[k];
    }
    change_choix_item(R_ENTIER, item, n, choix);
    freeC(choix, unsigned(n) * unsigned(sizeof(char*)));
    freeC(textes, unsigned(n) * 4u);
    return 0;
}

int desalloue_equivalences_plotter(void)
{
    // Edited widths reach rstate only here, so this has to come before the table is freed. A table
    // that was never created leaves the state unchanged.
    if (tab_equi_epais && rstate)
        for (int k = 0; k < NB_EPAISSEURS_PLT; ++k) rstate[ITEMS_EPAIS[k]] = tab_equi_epais[k];
    libere_epais();
    libere_records();
    libere_entiers(tab_couleurs_ecran, nb_couleurs_ecran);
    libere_entiers(tab_epais_ecran, nb_epais_ecran);
    libere_textures_ecran();
    return 0;
}

// Returns 1 when the item belongs to this dialogue and 0 when it does not. Genre 1 is a flag, 2 an
// integer, 3 a real and 6 a panel to draw. A nonzero silencieux skips the redisplays requested
// directly here, not those made by the functions it calls.
int maj_state_equi_plot(int genre, int item, int valeur, double reel, char* texte, int silencieux, int* resultat)
{
    (void)texte;
    (void)resultat;
    const bool redisplay = silencieux == 0;
    if (genre == 1) {
        switch (item) {
        case 298:
            // The flag acts as a push button, so it is reset at once and can be pressed again.
            bstate[BS_BOUTON_INIT_EPAISSEURS_TRACEUR] = 0;
            init_epais_traceur();
            if (redisplay) reaffiche_un_item_panels(R_LISTE, LISTE_COMBINAISONS);
            return 1;
        case 299:
        case 300:
            bstate[item] = valeur;
            equiepais_maj_lst_selection();
            return 1;
        case 317:
            bstate[BS_BOUTON_INIT_PLUMES_TRACEUR] = 0;
            istate[IS_PLUME_TRACEUR] = istate[IS_PLUME_EQUI_COULEUR] = istate[IS_PLUME_EQUI_EPAISSEUR] = 1;
            init_plume_traceur();
            if (redisplay) reaffiche_un_item_panels(R_LISTE, LISTE_COMBINAISONS);
            return 1;
        case 318:
            bstate[BS_BOUTON_INIT_TRAITS_TRACEUR] = 0;
            istate[IS_TRAIT_TRACEUR] = istate[IS_TRAIT_EQUI_COULEUR] = istate[IS_TRAIT_EQUI_EPAISSEUR] = 1;
            init_trait_traceur();
            if (redisplay) reaffiche_un_item_panels(R_LISTE, LISTE_COMBINAISONS);
            return 1;
        case 319:
        case 351:
            bstate[item] = valeur;
            // The three selection functions decide from the flags which fields are active, so all
            // of them run again after a change.
            equiplotter_maj_lst_selection();
            equicoul_maj_lst_selection();
            equiepais_maj_lst_selection();
            return 1;
        case 361:
            actif(R_FONCTION, 50696, valeur != 0);
            bstate[BS_TEXTURES_TRACEUR] = valeur;
            if (redisplay) reaffiche_un_item_panels(R_DRAPEAU, 361);
            return 1;
        case 451:
            bstate[BS_BOUTON_EDITE_COMBINAISON] = 0;
            equiplotter_maj_selection();
            return 1;
        default: return 0;
        }
    }
    if (genre == 2) {
        switch (item) {
        case 213:
        case 219:
        case 221:
            // Stored first, because the update reads the new value from istate[item].
            istate[item] = valeur;
            maj_equi_ecran_traceur(item);
            return 1;
        case 214:
        case 220:
        case 222:
            // A pen number above the device's count is ignored and the old value stays, but the
            // item is still reported as handled.
            if (valeur <= istate[IS_COULEURS_PERIPHERIQUE]) {
                istate[item] = valeur;
                maj_equi_ecran_traceur(item);
            }
            return 1;
        case 260:
            if (redisplay) reaffiche_un_item_panels(R_ENTIER, 260);
            return 1;
        default: return 0;
        }
    }
    if (genre == 3 && item == 256) {
        // Both limits are excluded: 12.5 is accepted, 0 and 100 are not. After a refusal the
        // redisplay shows the stored width again.
        if (reel > 0 && reel < 100) {
            rstate[RS_EPAISSEUR_EQUIVALENTE] = reel;
            maj_equi_epais_ecran_periph();
        }
        if (redisplay) reaffiche_un_item_panels(R_REEL, 256);
        return 1;
    }
    if (genre == 6 && (item == PANEL_LISTE || item == PANEL_LISTE + 1 || item == PANEL_LISTE + 2)) {
        // Panels 196, 197 and 198 give 0, 1 and 2, the numbers the sample function expects. Panel
        // 197 therefore tests the selection of list 12 and draws the colour sample.
        const int liste = item - PANEL_LISTE;
        const int numero[3] = {LISTE_COMBINAISONS, LISTE_COULEURS, LISTE_EPAISSEURS};
        retrace_equi_zone_graph(selection(numero[liste]) ? 1 : 0, liste);
        return 1;
    }
    return 0;
}

// View types, the occupation of the work planes, the active plane and the two panel lists of
// planes and views (list 0: planes then view types; list 10: the listed planes with their marks).
#include "ba_vue.h"
#include "ba_memi.h"
#include "ba_mon.h"

#include <algorithm>
#include <cstdio>
#include <initializer_list>
#include <string>
#include <cstring>

#include "ba_mat.h"
#include "ba_cou.h"
#include "ba_plt.h"
#include "io_pan.h"
#include "agc_svc.h"
#include "fi_tab.h"
#include "ge_blo.h"
#include "zvlwk.h"
#include "zvgda.h"
#include "ba_mem.h"
#include "ba_sta.h"
#include "ba_str.h"
#include "ba_svc.h"
#include "ba_trc.h"
#include "bd_cyc.h"
#include "bd_geo.h"
#include "bd_glo.h"
#include "bd_loc.h"
#include "bd_pla.h"
#include "bd_pro.h"
#include "gr_fen.h"
#include "ge_pla.h"
#include "x11_lst.h"

// Keeps the table of view types, records which planes are in use, and fills and serves the two
// panel lists from these and the plane table. A window's nv links it to its view: a negative value
// is minus a plane number, zero or more an index in tab_typevue. One entry bearing the name
// nom_planvue is the working view, which maj_typevue overwrites and a rename turns into a lasting
// one. Occupation is computed into tab_planocc and compared with tab_planmem to decide on a
// refresh. The panel functions act on fenetre_planvue, which planvue_maj_lst sets from the active
// window, so a list must be filled before its clicks are handled.
TYPEVUE* tab_typevue = nullptr;
int nbt_typevue = 0;
// This text marks the working entry of the table; est_sans_nom recognises that entry by comparing
// names and by nothing else.
char nom_planvue[80] = "";
int fenetre_planvue = 0;
// One character per plane, '0' free or '1' occupied, with plane p at index p - 1. Both tables have
// nbt_planocc characters and no terminating zero.
char* tab_planocc = nullptr;
char* tab_planmem = nullptr;
int nbt_planocc = 0;

namespace {

const double IDENTITE[12] = {1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0};

// Plane numbers from 1 to this have visibility and pick flags in pv and fp.
constexpr int PLAN_MAX_DRAPEAUX = LONG_MASQUE_PLAN_STATE - 1;

// A plane number outside the flagged range reads as not set, so callers need not check it before
// asking.
bool drapeau_plan(const char (*drapeaux)[LONG_MASQUE_PLAN_STATE], int fen, int k)
{
    return k >= 1 && k <= PLAN_MAX_DRAPEAUX && drapeaux[fen][k] != '0';
}

// A view type's name keeps at most 39 characters.
void copie_nom(char* nom, const char* texte)
{
    const size_t n = strnlen(texte, sizeof(TYPEVUE::nom) - 1);
    memcpy(nom, texte, n);
    nom[n] = 0;
}

bool est_sans_nom(const TYPEVUE& t) { return strcmp(t.nom, nom_planvue) == 0; }

// Grows or shrinks the table to n entries; false (table kept) when memory is lacking.
bool redimensionne_typevue(int n)
{
    // The old size comes from nbt_typevue, which is not changed here: the caller updates it after
    // the call, and doing so earlier would give freeC or reallocC a wrong size.
    const unsigned ancienne = unsigned(nbt_typevue) * sizeof(TYPEVUE);
    const unsigned nouvelle = unsigned(n) * sizeof(TYPEVUE);
    if (n == 0) {
        if (nbt_typevue > 0)
            freeC(tab_typevue, ancienne);
        tab_typevue = nullptr;
        return true;
    }
    // An empty table holds no block, whatever the pointer says.
    void* t = nbt_typevue > 0 ? reallocC(tab_typevue, ancienne, nouvelle) : mallocC(nouvelle);
    if (!t)
        return false;
    tab_typevue = static_cast<TYPEVUE*>(t);
    return true;
}

// The order is xmin, xmax, ymin, ymax, the one in which setscale takes them back when the view is
// chosen.
void etendue_fenetre(int fen, double ech[4])
{
    ech[0] = get_xut_min(fen);
    ech[1] = get_xut_max(fen);
    ech[2] = get_yut_min(fen);
    ech[3] = get_yut_max(fen);
}

// Appends an entry under the working name. Window 0 means that no window is tied to it, as when
// the table is created or the previous working entry has just been named.
int add_typevue(int fen, const double m[12])
{
    if (redimensionne_typevue(nbt_typevue + 1)) {
        if (fen != 0) {
            fenetre_planvue = fen;
            // The count is not yet raised, so it is the index of the entry being added.
            nv[fen] = nbt_typevue;
            istate[IS_FENETRE_ACTIVE] = fen;
        }
        TYPEVUE& t = tab_typevue[nbt_typevue];
        memcpy(t.mat, m, sizeof t.mat);
        etendue_fenetre(fen, t.ech);
        copie_nom(t.nom, nom_planvue);
        ++nbt_typevue;
    }
    reaffiche_panels_complets();
    return 0;
}

// --- plane occupation ---

bool redimensionne_texte(char** t, int ancien, int nouveau)
{
    // Bytes gained by growing are not set here; init_occupation_plan fills them.
    if (nouveau == 0) {
        if (ancien > 0)
            freeC(*t, unsigned(ancien));
        *t = nullptr;
        return true;
    }
    void* n = ancien > 0 ? reallocC(*t, unsigned(ancien), unsigned(nouveau)) : mallocC(unsigned(nouveau));
    if (!n)
        return false;
    *t = static_cast<char*>(n);
    return true;
}

void libere_occupation()
{
    if (nbt_planocc > 0) {
        freeC(tab_planocc, unsigned(nbt_planocc));
        freeC(tab_planmem, unsigned(nbt_planocc));
    }
    tab_planocc = tab_planmem = nullptr;
    nbt_planocc = 0;
}

// Sizes both tables to the number of planes and clears tab_planocc, but keeps the remembered
// states in tab_planmem for the comparison. change tells that the number of planes moved.
bool init_occupation_plan(bool* change)
{
    *change = false;
    const int p = lit_max_pla();
    if (p == nbt_planocc) {
        if (p > 0)
            memset(tab_planocc, '0', size_t(p));
        return true;
    }
    // Neither table has changed size at this point, so the old count is right for freeing both.
    if (!redimensionne_texte(&tab_planocc, nbt_planocc, p)) {
        libere_occupation();
        return false;
    }
    if (!redimensionne_texte(&tab_planmem, nbt_planocc, p)) {
        // The first table has its new size already: each goes with the size it has.
        if (p > 0)
            freeC(tab_planocc, unsigned(p));
        if (nbt_planocc > 0)
            freeC(tab_planmem, unsigned(nbt_planocc));
        tab_planocc = tab_planmem = nullptr;
        nbt_planocc = 0;
        return false;
    }
    if (p > 0)
        memset(tab_planocc, '0', size_t(p));
    // Going from 5 planes to 8, indexes 5 to 7 start as free and the first five keep what was
    // remembered.
    if (p > nbt_planocc)
        memset(tab_planmem + nbt_planocc, '0', size_t(p - nbt_planocc));
    nbt_planocc = p;
    *change = true;
    return true;
}

// Numbers outside the table, such as 0 for an element on no plane, are ignored.
void marque_plan(int p)
{
    if (p >= 1 && p <= nbt_planocc)
        tab_planocc[p - 1] = '1';
}

// Numbers below 12 are passed over, as are elements that are invalid, not existing or not visible.
// One for which test_axe_plan answers 0 or more does not mark its plane either.
void determine_occupation_plan_unitaire(int e)
{
    if (e < 12 || fin_elt(e))
        return;
    if (!valid_elt(e) || !l_exis(e) || !l_visu(e))
        return;
    const int p = l_plan(e);
    if (test_axe_plan(e, p) >= 0)
        return;
    marque_plan(p);
}

// A plane can be used by a cycle's trajectory without carrying any visible element, so the
// programs are searched as well as the elements.
void determine_occupation_plan_usinage()
{
    for (int pr = 1; pr <= dernier_pro(); ++pr) {
        if (!valid_pro(pr))
            continue;
        const int cycles = tes_cyc_pro(pr);
        for (int i = 0; i < cycles; ++i)
            for (int j = 0, n = l_nbscy_pro(i, pr); j < n; ++j) {
                CYCTRAJET t;
                if (l_struct_cyc_tra_pro(&t, j, i, pr))
                    marque_plan(t.npla);
            }
    }
}

// Leaves a fresh tab_planocc and does not touch the states remembered for existing planes. On
// false the tables have been released and their count is 0.
bool calcule_occupation(bool* change)
{
    if (!init_occupation_plan(change))
        return false;
    // When a shared usage record is available its plane list replaces the scan of the elements;
    // the programs are searched in both cases.
    if (const USAGE_ELTS* u = usage_commune())
        for (int k = 0; k < u->nb_plans; ++k)
            marque_plan(u->plans[k]);
    else
        for (int e = 12; !fin_elt(e); ++e)
            determine_occupation_plan_unitaire(e);
    determine_occupation_plan_usinage();
    return true;
}

// --- list lines ---

// The texts one after the other in a list line or a state text, cut at 79 characters.
void joint_ligne(char* ligne, std::initializer_list<const char*> textes)
{
    std::string t;
    for (const char* x : textes)
        t += x;
    const size_t n = std::min(t.size(), size_t(LONG_SSTATE - 1));
    memcpy(ligne, t.data(), n);
    ligne[n] = 0;
}

// Plane 7 gives "<7> ". The buffer must have room for 40 characters.
void init_chaine_no_plan(char* texte, int k)
{
    char nombre[32], net[32];
    str_ftoa(nombre, k, 5, 0);
    str_trim(net, nombre);
    snprintf(texte, 40, "<%s> ", net);
}

// The name of plane k's element, cut to the 80 bytes of a list line or a state text.
void init_chaine_plan(char* nom, int k)
{
    char t[LONG_NOM_MAX + 1] = "";
    const int e = lire_pos_pla(k);
    if (e > 0)
        l_snom(t, e);
    joint_ligne(nom, {t});
}

// The ten mark characters, the plane's number and its name, cut to a list line.
void init_ligne_plan(char* ligne, int fen, int k)
{
    // The marks sit at fixed places: index 1 for visible, 4 for pickable, 7 for occupied. A
    // visible and occupied plane 7 has 'o' and '*' there, then "<7> " and its name.
    char marques[11] = "          ";
    if (drapeau_plan(pv, fen, k)) marques[1] = 'o';
    if (drapeau_plan(fp, fen, k)) marques[4] = '+';
    if (k <= nbt_planocc && tab_planocc[k - 1] != '0') marques[7] = '*';
    char numero[40], nom[LONG_SSTATE];
    init_chaine_no_plan(numero, k);
    init_chaine_plan(nom, k);
    joint_ligne(ligne, {marques, numero, nom});
}

// A plane for which reference_vue answers other than 0 gets no line in list 10. Filling the list
// and converting between lines and planes must share this test, or a click would reach the wrong
// plane.
bool plan_liste(int k)
{
    int q = 0;
    return reference_vue(bstate[BS_OUI_3D], k, &q) == 0;
}

// The plane listed at line `ligne` of list 10; 0 when none.
int plan_de_ligne(int ligne)
{
    for (int k = 1, n = 0; k <= lit_max_pla(); ++k)
        if (plan_liste(k) && n++ == ligne)
            return k;
    return 0;
}

// The line of list 10 that lists plane p; -1 when none.
int ligne_de_plan(int p)
{
    for (int k = 1, n = 0; k <= lit_max_pla(); ++k)
        if (plan_liste(k)) {
            if (k == p)
                return n;
            ++n;
        }
    return -1;
}

// The sizes freed are worked out from the two counts, so these must match the blocks until both
// are released.
void libere_liste(int l)
{
    freeC(lsstate[l], unsigned(lnstate[l]) * LONG_SSTATE);
    freeC(lcstate[l], unsigned(listate[l]) * sizeof(int32_t));
    lsstate[l] = nullptr;
    lcstate[l] = nullptr;
    lnstate[l] = listate[l] = 0;
}

// n lines and one selected line (none when choix is out of range); false, with the list left
// empty, when memory is lacking.
bool remplit_liste(int l, int n, int choix)
{
    // The list must have been emptied by libere_liste beforehand, since the pointers are
    // overwritten here. An empty list counts as success and holds no block.
    if (n <= 0)
        return true;
    lsstate[l] = static_cast<char*>(mallocC(unsigned(n) * LONG_SSTATE));
    if (!lsstate[l])
        return false;
    lnstate[l] = n;
    memset(lsstate[l], 0, size_t(n) * LONG_SSTATE);
    if (choix >= 0 && choix < n) {
        lcstate[l] = static_cast<int32_t*>(mallocC(sizeof(int32_t)));
        // A list is not kept with its lines but without the selection asked for: the lines are
        // released too.
        if (!lcstate[l]) {
            libere_liste(l);
            return false;
        }
        lcstate[l][0] = choix;
        listate[l] = 1;
    }
    return true;
}

char* ligne_liste(int l, int i) { return lsstate[l] + size_t(i) * LONG_SSTATE; }

// The answer is -1 when nothing is selected, which the callers turn into no action.
int ligne_choisie(int l) { return listate[l] > 0 && lcstate[l] ? lcstate[l][0] : -1; }
int no_vue_state() { return ligne_choisie(0); }
int no_plan_state() { return ligne_choisie(10); }

// The name of line i of list 0: a plane's element name or a view type's name.
void nom_ligne_liste0(char* nom, int i)
{
    const int p = lit_max_pla();
    nom[0] = 0;
    if (i >= 0 && i < p)
        init_chaine_plan(nom, i + 1);
    else if (i >= p && i - p < nbt_typevue)
        snprintf(nom, LONG_SSTATE, "%s", tab_typevue[i - p].nom);
}

// The contents are refilled before the display is told, because refilling frees the old lines.
void reconstruit_liste(int l)
{
    planvue_maj_lst(l);
    grx_modif_items_liste(l);
}

// Copies the plane's two flags into the panel state, then redraws the two items that show them.
void maj_drapeaux_plan(int fen, int p)
{
    bstate[BS_PLAN_VISIBLE_FENETRE] = drapeau_plan(pv, fen, p) ? 1 : 0;
    bstate[BS_PLAN_RECHERCHE_FENETRE] = drapeau_plan(fp, fen, p) ? 1 : 0;
    reaffiche_un_item_panels(2, 220);
    reaffiche_un_item_panels(2, 221);
}

// A plane without an element has type 0.
int type_plan(int p)
{
    const int e = lire_pos_pla(p);
    return e > 0 ? l_type(e) : 0;
}

}  // namespace

// --- table of view types ---

int alloue_typevue(void)
{
    // The count is zeroed and the working name set before add_typevue, which sizes its block from
    // the one and copies the other into the new entry.
    nbt_typevue = 0;
    snprintf(nom_planvue, sizeof nom_planvue, "%s", "**********");
    add_typevue(0, IDENTITE);
    return 0;
}

// The table is released while nbt_typevue still gives its size; only then is the count cleared.
int desalloue_typevue(void)
{
    redimensionne_typevue(0);
    nbt_typevue = 0;
    libere_occupation();
    return 0;
}

// Tells whether the window still shows exactly the view that nv names. Equality without tolerance
// is enough for a view set by copying its matrix; the slightest rotation makes it differ.
int vue_fenetre_intacte(int fen)
{
    const double* m = ma[fen];
    const int vue = nv[fen];
    // The working entry does not count as intact even when the matrices agree, because it holds a
    // free view and not a named one.
    if (vue >= 0)
        return vue < nbt_typevue && !est_sans_nom(tab_typevue[vue]) && std::equal(m, m + 12, tab_typevue[vue].mat);
    const int p = lire_pos_pla(-vue);
    double plan[12];
    // The count goes in as 12 and must come back as 12: a plane with a shorter matrix is not
    // compared.
    int32_t nombre = 12;
    return p > 0 && l_tabfca(1, &nombre, plan, p) == 1 && nombre == 12 && std::equal(m, m + 12, plan);
}

// Stores the window's current matrix and extent in the working entry and ties the window to it.
// With window 0 it stores nothing and merely tells whether such an entry exists.
int maj_typevue(int fen, double* m)
{
    int i = 0;
    while (i < nbt_typevue && !est_sans_nom(tab_typevue[i]))
        ++i;
    if (i == nbt_typevue)
        return 0;
    if (fen == 0)
        return 1;
    memcpy(tab_typevue[i].mat, m, sizeof tab_typevue[i].mat);
    etendue_fenetre(fen, tab_typevue[i].ech);
    fenetre_planvue = fen;
    nv[fen] = i;
    istate[IS_FENETRE_ACTIVE] = fen;
    affecte_nom_fenetre(0);
    return 1;
}

// The working entry is refused, since maj_typevue and lit_vue_globale rely on it being there.
int sup_typevue(int i)
{
    if (i < 0 || i >= nbt_typevue || est_sans_nom(tab_typevue[i]))
        return 0;
    // Later entries move down by one, so removing entry 1 of 4 turns entries 2 and 3 into 1 and 2.
    memmove(tab_typevue + i, tab_typevue + i + 1, size_t(nbt_typevue - i - 1) * sizeof(TYPEVUE));
    // A shrink keeps the block when no smaller one is found.
    redimensionne_typevue(nbt_typevue - 1);
    --nbt_typevue;
    // This puts the window back on its plane and makes nv negative, so it no longer refers to an
    // index of the shortened table.
    maj_matrice_fen(fenetre_planvue);
    if (grx_test_liste_ouverte(0))
        reconstruit_liste(0);
    return 1;
}

// The caller's buffer must hold a full entry name, 39 characters and the final zero; an index out
// of range gives an empty name and 0.
int nom_typevue(int i, char* nom)
{
    if (i < 0 || i >= nbt_typevue) {
        nom[0] = 0;
        return 0;
    }
    strcpy(nom, tab_typevue[i].nom);
    return 1;
}

int nombre_typevue(void) { return nbt_typevue; }

int ecrit_vue_globale(int i, GLOBALE* g)
{
    if (i < 0 || i >= nbt_typevue || !alloue_stucture_globale(2, g))
        return 0;
    // The first field holds 16 reals, the 12 of the matrix and then the 4 of the extent; the
    // second holds the name. lit_vue_globale reads the same layout back.
    g->nbe[0] = 16;
    g->typ[0] = GLO_REEL8;
    g->nbe[1] = 1;
    g->typ[1] = GLO_TXT40;
    if (alloue_champs_globale(16, GLO_REEL8, &g->chp[0]) != 1 ||
        alloue_champs_globale(1, GLO_TXT40, &g->chp[1]) != 1)
        return 0;
    const TYPEVUE& t = tab_typevue[i];
    memcpy(g->chp[0], t.mat, sizeof t.mat);
    memcpy(g->chp[0] + sizeof t.mat, t.ech, sizeof t.ech);
    memcpy(g->chp[1], t.nom, sizeof t.nom);
    return 1;
}

// The answer 0 means that there is no record or no table to add to. A record that is malformed or
// finds no memory still gives 1, so 1 does not prove that a view was added.
int lit_vue_globale(GLOBALE* g)
{
    if (!g || g->nbt <= 0 || nbt_typevue == 0)
        return 0;
    // A record whose fields are not those written is skipped, as one that cannot be kept.
    if (g->nbt < 2 || g->typ[0] != GLO_REEL8 || g->nbe[0] < 16 || !g->chp[0] ||
        g->typ[1] != GLO_TXT40 || g->nbe[1] < 1 || !g->chp[1])
        return 1;
    if (!redimensionne_typevue(nbt_typevue + 1))
        return 1;
    // The new view goes in just before the last entry: reading C into A, B, working gives A, B, C,
    // working. The reference is taken after the resize because the block may have moved.
    TYPEVUE& lu = tab_typevue[nbt_typevue - 1];
    tab_typevue[nbt_typevue] = lu;
    memcpy(lu.mat, g->chp[0], sizeof lu.mat);
    memcpy(lu.ech, g->chp[0] + sizeof lu.mat, sizeof lu.ech);
    memcpy(lu.nom, g->chp[1], sizeof lu.nom);
    // The name comes from a record, so its end is imposed here and not assumed.
    lu.nom[sizeof lu.nom - 1] = 0;
    ++nbt_typevue;
    return 1;
}

// --- plane occupation ---

int determine_occupation_plan(void)
{
    // Sets the reference state: what is computed now is remembered, and
    // traite_difference_occupation_plan will report changes against it.
    bool change = false;
    if (!calcule_occupation(&change))
        return 0;
    if (nbt_planocc > 0)
        memcpy(tab_planmem, tab_planocc, size_t(nbt_planocc));
    return 1;
}

// Remembers the new occupation while comparing it, so one change triggers one refresh. A changed
// number of planes asks for a refresh even when the marks agree.
int traite_difference_occupation_plan(void)
{
    bool change = false;
    if (!calcule_occupation(&change))
        return 0;
    bool difference = false;
    for (int k = 0; k < nbt_planocc; ++k)
        if (tab_planmem[k] != tab_planocc[k]) {
            tab_planmem[k] = tab_planocc[k];
            difference = true;
        }
    if (change || difference)
        maj_tab_pla();
    return 1;
}

// --- active plane and lists ---

int maj_nom_plan_actif(int p)
{
    int q = 0;
    // The plane made active is the one reference_vue gives back in q, which may differ from p; 0
    // is replaced by plane 1.
    reference_vue(bstate[BS_OUI_3D], p, &q);
    if (q == 0)
        q = 1;
    // The open windows, back-most first; ordfen has positions 1 to 17 only.
    if (q != istate[IS_PLAN_ACTIF])
        for (int f = std::min(istate[IS_NB_FENETRES], NB_FENETRES_STATE - 1); f >= 1; --f)
            if (ordfen[f] >= 1 && ordfen[f] < NB_FENETRES_STATE && get_fenflag(ordfen[f]))
                raj_tracer_axe(ordfen[f], istate[IS_PLAN_ACTIF], q);
    // Changed after the axes are redrawn, because raj_tracer_axe is given both the former plane
    // and the new one.
    istate[IS_PLAN_ACTIF] = q;
    reaffiche_un_item_panels(3, 35);
    char numero[40], nom[LONG_SSTATE];
    init_chaine_no_plan(numero, q);
    init_chaine_plan(nom, q);
    joint_ligne(sstate[28], {numero, nom});
    reaffiche_un_item_panels(1, 28);
    return 0;
}

int maj_tab_pla(void)
{
    // A table built since the last change of the elements is what a rebuild would give.
    if (!tab_pla_a_jour())
        maj_pla();
    // After a deletion the active number can exceed the last plane. It falls back to the
    // revolution view when the work type is 1 and that view exists, otherwise to plane 1.
    if (istate[IS_PLAN_ACTIF] > lit_max_pla()) {
        const int revolution = istate[IS_GENRE_TRAVAIL] == 1 ? test_revolution() : 0;
        maj_nom_plan_actif(revolution != 0 ? revolution : 1);
    }
    for (int l : {0, 10})
        if (grx_test_liste_ouverte(l))
            reconstruit_liste(l);
    return 1;
}

// Rebuilds the contents of a list for the active window without telling the list display, which
// reconstruit_liste does afterwards. The answer is 0 whether or not memory was found.
int planvue_maj_lst(int l)
{
    libere_liste(l);
    const int fen = fenetre_planvue = istate[IS_FENETRE_ACTIVE];
    const int p = lit_max_pla();
    if (l == 0) {
        istate[IS_VUE_CHOISIE] = nv[fen] < 0 ? -1 - nv[fen] : p + nv[fen];
        if (!remplit_liste(0, p + nbt_typevue, istate[IS_VUE_CHOISIE]))
            return 0;
        for (int i = 0; i < p + nbt_typevue; ++i)
            nom_ligne_liste0(ligne_liste(0, i), i);
        // A selection is recorded only when its line is in range, so the line can be read without
        // another check.
        if (listate[0] > 0) {
            snprintf(sstate[29], LONG_SSTATE, "%s", ligne_liste(0, istate[IS_VUE_CHOISIE]));
            reaffiche_un_item_panels(1, 29);
        }
    } else if (l == 10) {
        // Both flags start at 1 and are lowered only if the active plane is listed and its own
        // flag is off.
        bstate[BS_PLAN_VISIBLE_FENETRE] = bstate[BS_PLAN_RECHERCHE_FENETRE] = 1;
        int n = 0;
        for (int k = 1; k <= p; ++k)
            n += plan_liste(k);
        if (!remplit_liste(10, n, ligne_de_plan(istate[IS_PLAN_ACTIF])))
            return 0;
        for (int k = 1, i = 0; k <= p; ++k)
            if (plan_liste(k))
                init_ligne_plan(ligne_liste(10, i++), fen, k);
        if (listate[10] > 0) {
            if (!drapeau_plan(pv, fen, istate[IS_PLAN_ACTIF])) bstate[BS_PLAN_VISIBLE_FENETRE] = 0;
            if (!drapeau_plan(fp, fen, istate[IS_PLAN_ACTIF])) bstate[BS_PLAN_RECHERCHE_FENETRE] = 0;
            maj_nom_plan_actif(istate[IS_PLAN_ACTIF]);
        }
        reaffiche_un_item_panels(2, 220);
        reaffiche_un_item_panels(2, 221);
    }
    return 0;
}

// Ties the window to plane p and takes its matrix. The scale changes only when automatic reframing
// is on, and the default zone serves when no frame can be computed.
int initialise_vue_fenetre(int fen, int p)
{
    np[fen] = p;
    maj_matrice_fen(fen);
    nv[fen] = -p;
    if (bstate[BS_RECADRE_FENETRES]) {
        select_fenetre(fen);
        double xmin, ymin, xmax, ymax;
        if (cadrage_automatique(&xmin, &ymin, &xmax, &ymax, fen, 0))
            setscale(xmin, xmax, ymin, ymax);
        else
            setscale(rstate[RS_ZONE_XMIN], rstate[RS_ZONE_XMAX], rstate[RS_ZONE_YMIN], rstate[RS_ZONE_YMAX]);
        memozoom(fen);
    }
    init_chaine_plan(sstate[29], p);
    reaffiche_un_item_panels(1, 29);
    return 0;
}

// Applies the line just selected. In list 0 it changes the view of the window; in list 10 it
// concerns the active plane and its flags.
int planvue_fct_maj_liste_state(int l)
{
    const int fen = fenetre_planvue;
    if (l == 0) {
        const int ligne = no_vue_state();
        const int p = lit_max_pla();
        if (ligne < 0 || ligne >= p + nbt_typevue)
            return 0;
        istate[IS_VUE_CHOISIE] = ligne;
        nom_ligne_liste0(sstate[29], ligne);
        if (ligne < p) {
            const int plan = ligne + 1;
            // Choosing a view normally leaves the active plane alone. It follows the view only
            // when the plane chosen or the one being left is a developed one.
            if (type_plan(plan) == PLA_TYPE_DEVELOPPE || type_plan(istate[IS_PLAN_ACTIF]) == PLA_TYPE_DEVELOPPE)
                maj_nom_plan_actif(plan);
            initialise_vue_fenetre(fen, plan);
        } else {
            // A view type brings back its own extent and matrix; np is not touched, so the window
            // keeps its plane number.
            const TYPEVUE& v = tab_typevue[ligne - p];
            reaffiche_un_item_panels(1, 29);
            select_fenetre(fen);
            setscale(v.ech[0], v.ech[1], v.ech[2], v.ech[3]);
            memcpy(ma[fen], v.mat, sizeof v.mat);
            nv[fen] = ligne - p;
        }
        redessine_c(fen, 1);
    } else if (l == 10) {
        const int plan = plan_de_ligne(no_plan_state());
        if (plan == 0)
            return 0;
        int valeur = 0;
        if (traitement_infos_clic(4, &valeur, 0)) {
            // The former plane is kept before maj_nom_plan_actif replaces it, as both types decide
            // whether the window must change view.
            const int ancien = istate[IS_PLAN_ACTIF];
            maj_nom_plan_actif(plan);
            if (istate[IS_PLAN_ACTIF] != ancien &&
                (type_plan(plan) == PLA_TYPE_DEVELOPPE || type_plan(ancien) == PLA_TYPE_DEVELOPPE)) {
                initialise_vue_fenetre(fen, plan);
                redessine_c(fen, 1);
            }
        }
        // The flags shown are those of the line clicked, even when the click did not make its
        // plane active.
        maj_drapeaux_plan(fen, plan);
    }
    return 0;
}

// Cases 0 and 1 invert one flag of the selected plane, 2 gives the two panel values to the flagged
// planes, and 3 inverts the visibility of each. Even 2 and 3 need a selected line, or nothing is
// done.
int inverse_vis_rec_planvue(int cas)
{
    const int ligne = no_plan_state();
    const int plan = plan_de_ligne(ligne);
    if (plan == 0)
        return 0;
    const int fen = fenetre_planvue;
    // The loops stop at the last plane or the last flag, whichever comes first, so they do not run
    // past the flag row.
    const int dernier = std::min(lit_max_pla(), PLAN_MAX_DRAPEAUX);
    auto inverse = [](char& c) { c = c == '0' ? '1' : '0'; };
    switch (cas) {
    case 0:
    case 1:
        // A plane above the flagged ones has no flag to invert.
        if (plan <= PLAN_MAX_DRAPEAUX)
            inverse(cas == 0 ? pv[fen][plan] : fp[fen][plan]);
        if (ligne < lnstate[10])
            init_ligne_plan(ligne_liste(10, ligne), fen, plan);
        grx_modif_un_item_liste(10, ligne);
        // Indexing with cas relies on the pick state directly following the visibility state, as
        // panel item 221 follows 220.
        bstate[BS_PLAN_VISIBLE_FENETRE + cas] = !bstate[BS_PLAN_VISIBLE_FENETRE + cas];
        reaffiche_un_item_panels(2, 220 + cas);
        break;
    case 2:
        for (int k = 1; k <= dernier; ++k) {
            pv[fen][k] = bstate[BS_PLAN_VISIBLE_FENETRE] ? '1' : '0';
            fp[fen][k] = bstate[BS_PLAN_RECHERCHE_FENETRE] ? '1' : '0';
        }
        reaffiche_un_item_panels(2, 222);
        reconstruit_liste(10);
        break;
    case 3:
        for (int k = 1; k <= dernier; ++k)
            inverse(pv[fen][k]);
        bstate[BS_PLAN_VISIBLE_FENETRE] = !bstate[BS_PLAN_VISIBLE_FENETRE];
        reaffiche_un_item_panels(2, 220);
        reaffiche_un_item_panels(2, 223);
        reconstruit_liste(10);
        break;
    default:
        break;
    }
    return 1;
}

// List 0 removes the chosen plane or view type, any other list the active plane. The answer is 1
// even when nothing was removed.
int suppression_planvue(int l)
{
    if (l == 0) {
        const int ligne = istate[IS_VUE_CHOISIE];
        const int p = lit_max_pla();
        if (ligne >= 0 && ligne < p) {
            // Both lists are rebuilt since removing a plane concerns the two; a view type appears
            // in list 0 alone.
            if (supprime_physiquement_plan(ligne + 1)) {
                reconstruit_liste(0);
                reconstruit_liste(10);
            }
        } else if (sup_typevue(ligne - p)) {
            istate[IS_VUE_CHOISIE] = 0;
            reconstruit_liste(0);
        }
        return 1;
    }
    const int actif = istate[IS_PLAN_ACTIF];
    // The active plane is removed only if the last computed occupation shows it free; a number
    // outside that table is refused.
    if (actif >= 1 && actif <= nbt_planocc && tab_planocc[actif - 1] == '0' &&
        supprime_physiquement_plan(actif))
        reconstruit_liste(l);
    return 1;
}

// A name that is empty once trimmed gives 0 and changes nothing. For a list other than 0 a usable
// name gives 1, but nothing is renamed.
int change_nom_planvue(int l, char* texte)
{
    char nom[LONG_SSTATE];
    char tampon[LONG_SSTATE];
    snprintf(tampon, sizeof tampon, "%s", texte);
    if (str_trim(nom, tampon) == 0 || nom[0] == 0)
        return 0;
    if (l != 0)
        return 1;
    snprintf(sstate[29], LONG_SSTATE, "%s", nom);
    reaffiche_un_item_panels(1, 29);
    const int ligne = istate[IS_VUE_CHOISIE];
    const int p = lit_max_pla();
    if (ligne >= 0 && ligne < p) {
        const int plan = ligne + 1;
        const int e = lire_pos_pla(plan);
        if (e > 0)
            e_snom(nom, e);
        // The renamed plane may also have a line in list 10, and the active plane's name is shown
        // in a state text: both are refreshed here.
        const int l10 = ligne_de_plan(plan);
        if (l10 >= 0) {
            if (plan == istate[IS_PLAN_ACTIF])
                maj_nom_plan_actif(plan);
            // List 10 may not have been filled yet, so the line is rewritten only if it exists.
            if (l10 < lnstate[10]) {
                init_ligne_plan(ligne_liste(10, l10), fenetre_planvue, plan);
                grx_modif_un_item_liste(10, l10);
            }
        }
        if (ligne < lnstate[0]) {
            nom_ligne_liste0(ligne_liste(0, ligne), ligne);
            grx_modif_un_item_liste(0, ligne);
        }
        affecte_nom_fenetre(0);
    } else if (ligne >= p && ligne - p < nbt_typevue) {
        TYPEVUE& v = tab_typevue[ligne - p];
        // This must be known before the copy, since the old name is what identifies the working
        // entry.
        const bool sans_nom = est_sans_nom(v);
        copie_nom(v.nom, nom);
        affecte_nom_fenetre(0);
        // Naming the working entry makes it a lasting view, so a new one is appended and the list,
        // now a line longer, is rebuilt. Renaming any other view rewrites just its line.
        if (sans_nom) {
            add_typevue(0, IDENTITE);
            reconstruit_liste(0);
        } else if (ligne < lnstate[0]) {
            nom_ligne_liste0(ligne_liste(0, ligne), ligne);
            grx_modif_un_item_liste(0, ligne);
        }
    }
    return 1;
}

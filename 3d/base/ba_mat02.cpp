// Materials panel: the lists of families, materials, composites and members, the chosen lines,
// the family switches, adding, deleting and renaming, and the panel values of a material.
#include "ba_mat.h"
#include "ba_mon.h"

#include "ba_ini.h"
#include "ba_cou.h"
#include "ba_plt.h"
#include "agc_svc.h"
#include "fi_tab.h"
#include "ge_blo.h"
#include "zvlwk.h"
#include "zvgda.h"
#include "ba_sta.h"
#include "ba_str.h"
#include "bd_loc.h"
#include "io_pan.h"
#include "x11_lst.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

// Kinds of panel item, passed with the item number when redrawing. For TEXTE and DRAPEAU, the code
// here uses that number as index in sstate and bstate too.
enum { TEXTE = 1, DRAPEAU = 2, ENTIER = 3, REEL = 4 };

// Every character other than '0' counts as set, including a zero byte.
bool est_mis(char c) { return c != '0'; }

double coef_unite() { return coef_bdd_uni_gen[indpiece_bdd]; }

// Inverse of the multiplication by coef_unite done for display. With a factor of 0.1, a panel
// value of 20 is stored as 200; a zero factor leaves the value as it is rather than dividing by
// it.
double vers_base(double v)
{
    const double c = coef_unite();
    return c != 0.0 ? v / c : v;
}

// Bounded copy: at most place - 1 characters and the terminator.
void copie(char* dst, const char* src, size_t place)
{
    size_t n = 0;
    while (n + 1 < place && src[n]) {
        dst[n] = src[n];
        ++n;
    }
    dst[n] = 0;
}

// The sizes freed come from the counts, so lines and selection must be released before these are
// reset. This has to run before remplit_liste, which overwrites both pointers without freeing
// them.
void vide_liste(int l)
{
    if (!lsstate) return;
    freeC(lsstate[l], unsigned(lnstate[l]) * LONG_SSTATE);
    freeC(lcstate[l], unsigned(listate[l]) * 4u);
    lsstate[l] = nullptr;
    lcstate[l] = nullptr;
    lnstate[l] = listate[l] = 0;
}

// Fills list l with its lines and selects line `choisie` (none when negative).
void remplit_liste(int l, const std::vector<std::string>& lignes, int choisie)
{
    if (!lsstate) return;
    if (!lignes.empty()) {
        // All lines lie in one block, each taking LONG_SSTATE characters, so line k starts at k *
        // LONG_SSTATE. Longer texts are cut.
        lsstate[l] = static_cast<char*>(mallocC(unsigned(lignes.size()) * LONG_SSTATE));
        if (!lsstate[l]) return;
        for (size_t k = 0; k < lignes.size(); ++k) copie(lsstate[l] + k * LONG_SSTATE, lignes[k].c_str(), LONG_SSTATE);
        // The count is published after the allocation, so a list that got no memory stays empty.
        lnstate[l] = int(lignes.size());
    }
    if (choisie >= 0) {
        lcstate[l] = static_cast<int32_t*>(mallocC(4u));
        if (!lcstate[l]) return;
        lcstate[l][0] = choisie;
        listate[l] = 1;
    }
}

void rafraichit_liste(int l)
{
    // The list's state is brought up to date even when it is closed; only the display depends on
    // the window being open.
    maj_liste_state(l);
    if (grx_test_liste_ouverte(l)) grx_modif_items_liste(l);
}

void reecrit_ligne(int l, int pos, const char* texte)
{
    // pos counts displayed lines, not table entries. Rewriting one line in place leaves the
    // selection of the list as it is.
    if (!lsstate || pos < 0 || pos >= lnstate[l]) return;
    copie(lsstate[l] + pos * LONG_SSTATE, texte, LONG_SSTATE);
    if (grx_test_liste_ouverte(l)) grx_modif_items_liste(l);
}

// The chosen line of list l, or -1.
int ligne_choisie(int l)
{
    if (!lcstate || listate[l] <= 0 || !lcstate[l]) return -1;
    return lcstate[l][0];
}

// The selected family: (istate[IS_MATERIAU_CHOISI] - 1) / 32 when that family exists, else -1.
int famille_choisie()
{
    // This test cannot be left to the division: (0 - 1) / 32 is 0 in C++, which would designate
    // the first family when nothing is chosen.
    if (istate[IS_MATERIAU_CHOISI] <= 0) return -1;
    const int f = (istate[IS_MATERIAU_CHOISI] - 1) / 32;
    return f < nbf_materiau ? f : -1;
}

// Number of the first material of family f; f * 32 + 1 when the family holds none.
int premier_materiau(int f) { return tab_fameriau[f].nbm > 0 ? tab_fameriau[f].tab[0].index : f * 32 + 1; }

int position_famille(int f)
{
    int p = 0;
    for (int k = 0; k < f; ++k) p += est_mis(tab_fameriau[k].aff);
    return p;
}

int position_materiau(int f, int m)
{
    int p = 0;
    for (int k = 0; k < m; ++k) p += est_mis(tab_fameriau[f].tab[k].aff);
    return p;
}

// Family of line p of list 3, material of line p of list 4 (position in the family), or -1.
int famille_de_ligne(int p)
{
    for (int f = 0; f < nbf_materiau; ++f)
        if (est_mis(tab_fameriau[f].aff) && p-- == 0) return f;
    return -1;
}

int materiau_de_ligne(int f, int p)
{
    for (int m = 0; m < tab_fameriau[f].nbm; ++m)
        if (est_mis(tab_fameriau[f].tab[m].aff) && p-- == 0) return m;
    return -1;
}

// The pointer is valid until the family's table is reallocated, which adding a material can do.
CARACS_MATERIAU* materiau(int no_m)
{
    int f = 0, m = 0;
    return determine_double_indice_materiau(no_m, &f, &m) ? &tab_fameriau[f].tab[m] : nullptr;
}

// Takes a composite number, not a position. Sorting, adding or deleting can put another composite
// behind the pointer.
COMPOSI_MATERIAU* composite(int no_c)
{
    int c = 0;
    return determine_indice_composite(no_c, &c) ? &tab_compsiau[c] : nullptr;
}

std::string ligne_famille(const FAMILLE_MATERIAU& f)
{
    char t[LONG_SSTATE];
    init_chaine_vis_rec_famille_materiau(&f, t);
    return t;
}

std::string ligne_materiau(const CARACS_MATERIAU& m)
{
    char t[LONG_SSTATE];
    init_chaine_vis_rec_materiau(&m, t);
    return t;
}

void fixe_texte(int item, const char* texte)
{
    // The text is stored before the redraw, so the item shows the new value.
    copie(sstate[item], texte, LONG_SSTATE);
    reaffiche_un_item_panels(TEXTE, item);
}

void prend_drapeaux_fenetre()
{
    // The window is remembered even when its index is out of range, because
    // inverse_vis_rec_materiau writes its changes back to the same window and makes its own range
    // check.
    fenetre_materiau = istate[IS_FENETRE_ACTIVE];
    const int w = fenetre_materiau;
    if (!qk || !fn || w < 0 || w >= NB_FENETRES_STATE) return;
    for (int f = 0; f < nbf_materiau && f < LONG_MASQUE_STATE; ++f) {
        tab_fameriau[f].vis = qk[w][f];
        tab_fameriau[f].rec = fn[w][f];
    }
}

void liste_familles(int s)
{
    // Both switches start as on and are cleared from the selected family alone, so with no
    // selection they remain on.
    bstate[BS_MATERIAUX_FAMILLE_VISIBLES] = bstate[BS_MATERIAUX_FAMILLE_RECHERCHE] = 1;
    std::vector<std::string> lignes;
    int choisie = -1;
    for (int f = 0; f < nbf_materiau; ++f) {
        const FAMILLE_MATERIAU& fam = tab_fameriau[f];
        if (!est_mis(fam.aff)) continue;
        if (f == s) {
            // Taken before the line is added, so the size equals the line this family will have
            // among the shown ones.
            choisie = int(lignes.size());
            if (fam.vis == '0') bstate[BS_MATERIAUX_FAMILLE_VISIBLES] = 0;
            if (fam.rec == '0') bstate[BS_MATERIAUX_FAMILLE_RECHERCHE] = 0;
            fixe_texte(56, fam.nom);
        }
        lignes.push_back(ligne_famille(fam));
    }
    remplit_liste(3, lignes, choisie);
    reaffiche_un_item_panels(DRAPEAU, 243);
    reaffiche_un_item_panels(DRAPEAU, 244);
}

void liste_materiaux(int s)
{
    if (s >= 0) {
        std::vector<std::string> lignes;
        int choisie = -1;
        const FAMILLE_MATERIAU& fam = tab_fameriau[s];
        for (int m = 0; m < fam.nbm; ++m) {
            if (!est_mis(fam.tab[m].aff)) continue;
            // The choice is kept as a material number; its line is worked out afresh because
            // hidden materials shift the lines.
            if (fam.tab[m].index == istate[IS_MATERIAU_CHOISI]) {
                choisie = int(lignes.size());
                fixe_texte(57, fam.tab[m].nom);
            }
            lignes.push_back(ligne_materiau(fam.tab[m]));
        }
        remplit_liste(4, lignes, choisie);
    }
    // Done even without a selected family; an unknown number changes nothing in the panel values.
    affiche_caracs_base_materiau(istate[IS_MATERIAU_CHOISI]);
    if (istate[IS_MATERIAU] == istate[IS_MATERIAU_CHOISI]) maj_nom_materiau_actif(istate[IS_MATERIAU]);
}

void liste_composites()
{
    std::vector<std::string> lignes;
    int choisie = -1;
    for (int c = 0; c < nbc_materiau; ++c) {
        char t[LONG_SSTATE];
        init_chaine_vis_rec_composite(&tab_compsiau[c], t);
        if (tab_compsiau[c].index == istate[IS_MATERIAU_PANEL]) {
            // Composites have no hidden state, so line and table position are the same;
            // no_composite_state relies on it.
            choisie = c;
            fixe_texte(107, tab_compsiau[c].nom);
        }
        lignes.push_back(t);
    }
    remplit_liste(22, lignes, choisie);
    if (istate[IS_MATERIAU] == istate[IS_MATERIAU_PANEL]) maj_nom_materiau_actif(istate[IS_MATERIAU]);
}

void liste_membres()
{
    const COMPOSI_MATERIAU* c = composite(istate[IS_MATERIAU_PANEL]);
    if (!c) return;
    std::vector<std::string> lignes;
    for (int k = 0; k < c->nbm; ++k) {
        char t[LONG_SSTATE];
        init_chaine_vis_rec_composite_unitaire(c, k, t);
        lignes.push_back(t);
    }
    // Rebuilding leaves no member selected, so membres then works as if the first line had been
    // chosen.
    remplit_liste(23, lignes, -1);
}

// The material chosen in list 4 within the selected family, without asking for the click.
CARACS_MATERIAU* materiau_choisi()
{
    const int s = famille_choisie(), p = ligne_choisie(4);
    if (s < 0 || p < 0) return nullptr;
    const int m = materiau_de_ligne(s, p);
    return m < 0 ? nullptr : &tab_fameriau[s].tab[m];
}

int active_clic()
{
    int valeur = 0;
    return traitement_infos_clic(4, &valeur, 0) ? 1 : 0;
}

// Gives the panel button to redraw for a list and an action, where cas 0 adds and 1 removes. List
// 23 has a third button for cas 2.
int bouton_de(int ind, int cas)
{
    switch (ind) {
    case 3: return cas ? 250 : 249;
    case 4: return cas ? 252 : 251;
    case 22: return cas ? 531 : 530;
    default: return cas == 2 ? 532 : cas ? 534 : 533;
    }
}

int ajoute_famille()
{
    // A hidden family is shown again before any new one is created, and it comes back with its
    // former name and materials.
    int f = -1;
    for (int k = 0; k < nbf_materiau && f < 0; ++k)
        if (tab_fameriau[k].aff == '0') f = k;
    if (f >= 0) {
        tab_fameriau[f].aff = '1';
    } else {
        if (nbf_materiau >= nb_familles_materiau) return 0;
        f = nbf_materiau;
        // The material is allocated before the family table grows, so when either allocation fails
        // the table and the count are unchanged.
        auto* m = static_cast<CARACS_MATERIAU*>(mallocC(sizeof(CARACS_MATERIAU)));
        if (!m) return 0;
        auto* t = static_cast<FAMILLE_MATERIAU*>(reallocC(tab_fameriau, unsigned(f) * sizeof(FAMILLE_MATERIAU),
                                                          unsigned(f + 1) * sizeof(FAMILLE_MATERIAU)));
        if (!t) {
            freeC(m, sizeof(CARACS_MATERIAU));
            return 0;
        }
        tab_fameriau = t;
        // Must come before tab and nbm are set, since it clears both.
        init_fameriau(&t[f]);
        init_materiau(m);
        // A new family starts with one material carrying the first number of its range: for f = 3
        // that is 97.
        m->index = f * 32 + 1;
        t[f].tab = m;
        t[f].nbm = 1;
        nbf_materiau = f + 1;
    }
    istate[IS_MATERIAU_CHOISI] = premier_materiau(f);
    rafraichit_liste(3);
    rafraichit_liste(4);
    return 1;
}

int supprime_famille()
{
    if (nbf_materiau == 0) return 0;
    int f = -1;
    // The last shown family is the one hidden, whatever the selection. The loop stops at 1, so the
    // first family always remains.
    for (int k = nbf_materiau - 1; k >= 1 && f < 0; --k)
        if (tab_fameriau[k].aff == '1') f = k;
    if (f < 0) return 0;
    // The family keeps its slot and materials. Removing the slot would change the rank of later
    // families, and ranks decide the material numbers.
    tab_fameriau[f].aff = '0';
    if (istate[IS_MATERIAU_CHOISI] == premier_materiau(f)) istate[IS_MATERIAU_CHOISI] = premier_materiau(f - 1);
    rafraichit_liste(3);
    rafraichit_liste(4);
    return 1;
}

// A number of family f that no material holds: one more than the last, else the first free.
int numero_libre(const FAMILLE_MATERIAU& fam, int f)
{
    auto pris = [&](int n) {
        for (int k = 0; k < fam.nbm; ++k)
            if (fam.tab[k].index == n) return true;
        return false;
    };
    // For f = 1 the range is 33 to 64. After a last number of 40 the answer is 41; after 64, 65 is
    // out of range and the search starts again at 33. When all 32 are taken the answer is 0.
    const int n = fam.nbm > 0 ? fam.tab[fam.nbm - 1].index + 1 : f * 32 + 1;
    if (n >= f * 32 + 1 && n <= f * 32 + 32 && !pris(n)) return n;
    for (int k = f * 32 + 1; k <= f * 32 + 32; ++k)
        if (!pris(k)) return k;
    return 0;
}

int ajoute_un_materiau()
{
    const int s = famille_choisie();
    if (istate[IS_MATERIAU_CHOISI] == 0 || s < 0) return 0;
    FAMILLE_MATERIAU& fam = tab_fameriau[s];
    int m = -1;
    // A hidden material is reused first, with its old number and values, as for the families.
    for (int k = 0; k < fam.nbm && m < 0; ++k)
        if (fam.tab[k].aff == '0') m = k;
    if (m >= 0) {
        fam.tab[m].aff = '1';
    } else {
        if (fam.nbm >= nb_materiaux_famille) return 0;
        const int n = numero_libre(fam, s);
        if (n == 0) return 0;
        // fam stays valid because only its material table moves, but pointers obtained earlier
        // from materiau may not.
        auto* t = static_cast<CARACS_MATERIAU*>(reallocC(fam.tab, unsigned(fam.nbm) * sizeof(CARACS_MATERIAU),
                                                         unsigned(fam.nbm + 1) * sizeof(CARACS_MATERIAU)));
        if (!t) return 0;
        fam.tab = t;
        // Position and count change after the growth has succeeded; the new record lies past the
        // old ones and must be initialised before it gets its number.
        m = fam.nbm++;
        init_materiau(&t[m]);
        t[m].index = n;
    }
    istate[IS_MATERIAU_CHOISI] = fam.tab[m].index;
    rafraichit_liste(4);
    return 1;
}

int supprime_un_materiau()
{
    const int s = famille_choisie();
    if (istate[IS_MATERIAU_CHOISI] == 0 || s < 0) return 0;
    FAMILLE_MATERIAU& fam = tab_fameriau[s];
    int m = -1;
    // Hides the last shown material, not the chosen one; the first in the table is not considered,
    // so the family keeps it.
    for (int k = fam.nbm - 1; k >= 1 && m < 0; --k)
        if (fam.tab[k].aff == '1') m = k;
    if (m < 0) return 0;
    fam.tab[m].aff = '0';
    // The choice moves to the preceding entry only if it was on the material just hidden.
    if (istate[IS_MATERIAU_CHOISI] == fam.tab[m].index) istate[IS_MATERIAU_CHOISI] = fam.tab[m - 1].index;
    rafraichit_liste(4);
    return 1;
}

void trie_par_numero()
{
    const int tri = bstate[BS_TRI_ALPHA_MATERIAUX];
    // The sort reads its order from this flag, so it is switched to number order for one call and
    // then restored to the user's choice.
    bstate[BS_TRI_ALPHA_MATERIAUX] = 0;
    tri_alpha_index_composite();
    bstate[BS_TRI_ALPHA_MATERIAUX] = tri;
}

int ajoute_composite()
{
    // Growing comes first, so a lack of memory leaves the composites and their order untouched.
    auto* t = static_cast<COMPOSI_MATERIAU*>(reallocC(tab_compsiau, unsigned(nbc_materiau) * sizeof(COMPOSI_MATERIAU),
                                                      unsigned(nbc_materiau + 1) * sizeof(COMPOSI_MATERIAU)));
    if (!t) return 0;
    tab_compsiau = t;
    // The search for a free number below needs the composites in number order. The sort works in
    // place, so t still points to the table.
    trie_par_numero();
    int n = PREMIER_COMPOSITE + nbc_materiau;
    for (int p = 0; p < nbc_materiau; ++p)
        if (t[p].index > PREMIER_COMPOSITE + p) {
            n = PREMIER_COMPOSITE + p;
            break;
        }
    init_composite(&t[nbc_materiau]);
    t[nbc_materiau].index = n;
    ++nbc_materiau;
    // Puts the table back in the order the user chose; the count was raised just before so that
    // the new composite is sorted too.
    tri_alpha_index_composite();
    istate[IS_MATERIAU_PANEL] = n;
    return 1;
}

int supprime_composite()
{
    int c = 0;
    if (!determine_indice_composite(istate[IS_MATERIAU_PANEL], &c)) return 0;
    const int n = nbc_materiau - 1;
    COMPOSI_MATERIAU* t = nullptr;
    // The smaller table is ready before anything is freed, so a failed allocation leaves the
    // composites intact. Deleting the last one leaves a null table.
    if (n > 0) {
        t = static_cast<COMPOSI_MATERIAU*>(mallocC(unsigned(n) * sizeof(COMPOSI_MATERIAU)));
        if (!t) return 0;
        std::memcpy(t, tab_compsiau, size_t(c) * sizeof(COMPOSI_MATERIAU));
        // The plain copies carry the member pointers of the composites that remain, so only the
        // lists of the deleted one are freed below.
        std::memcpy(t + c, tab_compsiau + c + 1, size_t(n - c) * sizeof(COMPOSI_MATERIAU));
    }
    COMPOSI_MATERIAU& cps = tab_compsiau[c];
    const unsigned m = unsigned(cps.nbm);
    // cps lies inside the old table, so its lists have to be freed before that table is.
    freeC(cps.nma, m * NB_CAR_NOM_MATERIAU);
    freeC(cps.ima, m * 4u);
    freeC(cps.lma, m * 8u);
    freeC(cps.cma, m * 4u);
    freeC(cps.tma, m * 4u);
    freeC(tab_compsiau, unsigned(nbc_materiau) * sizeof(COMPOSI_MATERIAU));
    tab_compsiau = t;
    nbc_materiau = n;
    return 1;
}

// Member lists of c with one more (at p, from material m) or one less (p) entry; false and c
// unchanged when memory is short.
bool change_membres(COMPOSI_MATERIAU& c, int p, const CARACS_MATERIAU* m)
{
    // m decides the operation: a material is inserted at p, null removes entry p. p must be within
    // 0 to n for an insertion and within 0 to n - 1 for a removal.
    const int n = c.nbm, nn = m ? n + 1 : n - 1;
    const unsigned u = unsigned(std::max(nn, 0));
    auto* nma = static_cast<char(*)[NB_CAR_NOM_MATERIAU]>(mallocC(u * NB_CAR_NOM_MATERIAU));
    auto* ima = static_cast<int32_t*>(mallocC(u * 4u));
    auto* lma = static_cast<double*>(mallocC(u * 8u));
    auto* cma = static_cast<int32_t*>(mallocC(u * 4u));
    auto* tma = static_cast<int32_t*>(mallocC(u * 4u));
    // Null pointers are a failure only if members are expected; after removing the sole member the
    // lists have size 0.
    if (nn > 0 && (!nma || !ima || !lma || !cma || !tma)) {
        freeC(nma, u * NB_CAR_NOM_MATERIAU), freeC(ima, u * 4u), freeC(lma, u * 8u), freeC(cma, u * 4u), freeC(tma, u * 4u);
        return false;
    }
    for (int k = 0, j = 0; k < n; ++k) {
        // k runs through the old entries and j through the new ones. Inserting at 1 among three
        // sends 0, 1, 2 to 0, 2, 3 and leaves slot 1 free. An insertion at the end needs no skip,
        // as the free slot is then the last.
        if (m && k == p) ++j;
        if (!m && k == p) continue;
        std::memcpy(nma[j], c.nma[k], NB_CAR_NOM_MATERIAU);
        ima[j] = c.ima[k], lma[j] = c.lma[k], cma[j] = c.cma[k], tma[j] = c.tma[k];
        ++j;
    }
    if (m) {
        copie(nma[p], m->nom, NB_CAR_NOM_MATERIAU);
        ima[p] = m->index, lma[p] = m->epaisseur, cma[p] = m->couleur, tma[p] = m->trait;
    }
    // The old lists are freed with the old count, since nbm changes afterwards.
    const unsigned v = unsigned(n);
    freeC(c.nma, v * NB_CAR_NOM_MATERIAU), freeC(c.ima, v * 4u), freeC(c.lma, v * 8u), freeC(c.cma, v * 4u), freeC(c.tma, v * 4u);
    c.nma = nma, c.ima = ima, c.lma = lma, c.cma = cma, c.tma = tma;
    c.nbm = nn;
    return true;
}

int membres(int cas)
{
    COMPOSI_MATERIAU* c = composite(istate[IS_MATERIAU_PANEL]);
    if (!c) return 0;
    const int choisi = ligne_choisie(23);
    if (cas == 1) {
        // The line is checked against the composite because the list on screen may not match its
        // present members.
        if (choisi < 0 || choisi >= c->nbm || !change_membres(*c, choisi, nullptr)) return 0;
    } else {
        const CARACS_MATERIAU* m = materiau_choisi();
        if (!m) return 0;
        int p = std::max(choisi, 0) + (cas == 0 ? 1 : 0);
        p = std::min(p, c->nbm);
        if (!change_membres(*c, p, m)) return 0;
    }
    // The total is taken afresh from the stored widths of the members; the conversion to the
    // panel's unit happens when it is displayed.
    c->largeur = 0.0;
    for (int k = 0; k < c->nbm; ++k) c->largeur += c->lma[k];
    affiche_caracs_base_composite(c->index);
    rafraichit_liste(23);
    return 1;
}

}  // namespace

int init_chaine_vis_rec_famille_materiau(const FAMILLE_MATERIAU* fam, char* str)
{
    // Ten blanks form the columns: 'o' at 1 for visible, '+' at 4 for the search flag, '*' at 7
    // for in use. The name starts at 10, so names line up whatever flags are set.
    char prefixe[11] = "          ";
    if (est_mis(fam->vis)) prefixe[1] = 'o';
    if (est_mis(fam->rec)) prefixe[4] = '+';
    if (est_mis(fam->occ)) prefixe[7] = '*';
    copie(str, (std::string(prefixe) + fam->nom).c_str(), LONG_SSTATE);
    return 0;
}

int init_chaine_no_materiau(const CARACS_MATERIAU* mat, char* str)
{
    // str must hold LONG_SSTATE characters, here and in the other line builders. Number 70 gives
    // "<70> ".
    std::snprintf(str, LONG_SSTATE, "<%d> ", mat->index);
    return 0;
}

int init_chaine_vis_rec_materiau(const CARACS_MATERIAU* mat, char* str)
{
    char no[LONG_SSTATE];
    init_chaine_no_materiau(mat, no);
    // Both prefixes are four characters long, so the numbers stay aligned whether or not the
    // material is in use.
    const std::string s = std::string(est_mis(mat->occ) ? " *  " : "    ") + no + mat->nom;
    copie(str, s.c_str(), LONG_SSTATE);
    return 0;
}

int init_chaine_no_composite(const COMPOSI_MATERIAU* cps, char* str)
{
    std::snprintf(str, LONG_SSTATE, "<%d> ", cps->index);
    return 0;
}

int init_chaine_vis_rec_composite(const COMPOSI_MATERIAU* cps, char* str)
{
    char no[LONG_SSTATE];
    init_chaine_no_composite(cps, no);
    const std::string s = std::string(est_mis(cps->occ) ? " *  " : "    ") + no + cps->nom;
    copie(str, s.c_str(), LONG_SSTATE);
    return 0;
}

int init_chaine_no_composite_unitaire(const COMPOSI_MATERIAU* cps, int ind, char* str)
{
    // ind must be a valid member. One whose name matched no material is shown with number 0.
    std::snprintf(str, LONG_SSTATE, "<%d> ", cps->ima[ind]);
    return 0;
}

int init_chaine_vis_rec_composite_unitaire(const COMPOSI_MATERIAU* cps, int ind, char* str)
{
    char no[LONG_SSTATE];
    init_chaine_no_composite_unitaire(cps, ind, no);
    copie(str, (std::string(no) + cps->nma[ind]).c_str(), LONG_SSTATE);
    return 0;
}

int materiau_maj_lst(int ind)
{
    if (ind != 3 && ind != 4 && ind != 22 && ind != 23) return 0;
    // The order matters: the old list is freed, then the flags of the active window are loaded
    // into the families, then the lines are built from these flags.
    vide_liste(ind);
    prend_drapeaux_fenetre();
    const int s = famille_choisie();
    switch (ind) {
    case 3: liste_familles(s); break;
    case 4: liste_materiaux(s); break;
    case 22: liste_composites(); break;
    default: liste_membres(); break;
    }
    return 0;
}

int no_famille_materiau_state(int* no_f)
{
    *no_f = -1;
    // Gives the rank in the table for the chosen line, hidden families included in the count;
    // *no_f is -1 when there is none.
    const int p = ligne_choisie(3);
    if (p < 0) return 0;
    *no_f = famille_de_ligne(p);
    return *no_f >= 0 ? 1 : 0;
}

int no_materiau_state(int* no_f, int* no_m, int* actif)
{
    *no_f = famille_choisie();
    *no_m = 0;
    *actif = 0;
    const int p = ligne_choisie(4);
    if (*no_f < 0 || p < 0) return 0;
    // *no_m is a position inside the family, not a material number, and the click is asked about
    // only once a material has been found.
    const int m = materiau_de_ligne(*no_f, p);
    if (m < 0) return 0;
    *no_m = m;
    *actif = active_clic();
    return 1;
}

int no_composite_state(int* no_c, int* actif)
{
    *no_c = 0;
    *actif = 0;
    const int p = ligne_choisie(22);
    // The line serves directly as table position, after a check that the table still reaches that
    // far.
    if (p < 0 || p >= nbc_materiau) return 0;
    *no_c = p;
    *actif = active_clic();
    return 1;
}

int no_composite_unitaire_state(int* no_u, int* actif)
{
    *no_u = 0;
    *actif = 0;
    // The member is looked up in the composite shown in the panel, which has to exist for the line
    // to mean anything.
    const COMPOSI_MATERIAU* c = composite(istate[IS_MATERIAU_PANEL]);
    const int p = ligne_choisie(23);
    if (!c || p < 0 || p >= c->nbm) return 0;
    *no_u = p;
    *actif = active_clic();
    return 1;
}

int materiau_fct_maj_liste_state(int ind)
{
    int f = 0, m = 0, actif = 0;
    switch (ind) {
    case 3:
        if (!no_famille_materiau_state(&f)) return 0;
        // Choosing a family chooses its first material. This must be set before list 4 is rebuilt,
        // since that list takes both family and selected line from it.
        istate[IS_MATERIAU_CHOISI] = premier_materiau(f);
        rafraichit_liste(4);
        bstate[BS_MATERIAUX_FAMILLE_VISIBLES] = tab_fameriau[f].vis != '0';
        bstate[BS_MATERIAUX_FAMILLE_RECHERCHE] = tab_fameriau[f].rec != '0';
        copie(sstate[56], tab_fameriau[f].nom, LONG_SSTATE);
        reaffiche_un_item_panels(TEXTE, 56);
        reaffiche_un_item_panels(DRAPEAU, 243);
        reaffiche_un_item_panels(DRAPEAU, 244);
        return 0;
    case 4: {
        if (!no_materiau_state(&f, &m, &actif)) return 0;
        const CARACS_MATERIAU& mat = tab_fameriau[f].tab[m];
        istate[IS_MATERIAU_CHOISI] = mat.index;
        // An active click makes this the current material and loads the values for new blocks;
        // otherwise only the panel values of the material are shown.
        if (actif) affiche_caracs_materiau(mat.index);
        else affiche_caracs_base_materiau(mat.index);
        fixe_texte(57, mat.nom);
        return 0;
    }
    case 22: {
        if (!no_composite_state(&f, &actif)) return 0;
        const int no = tab_compsiau[f].index;
        // Set before list 23 is refreshed below, because the members listed are those of this
        // composite.
        istate[IS_MATERIAU_PANEL] = no;
        if (actif) affiche_caracs_composite(no);
        else affiche_caracs_base_composite(no);
        const COMPOSI_MATERIAU* c = composite(no);
        if (c) fixe_texte(107, c->nom);
        rafraichit_liste(23);
        return 0;
    }
    default: return 0;
    }
}

int inverse_vis_rec_materiau(int cas)
{
    const int s = famille_choisie();
    if (nbf_materiau == 0 || istate[IS_MATERIAU_CHOISI] == 0 || s < 0) return 0;
    const int w = fenetre_materiau;
    // Tells whether the window has rows of its own to keep in step with the families.
    const bool rangs = qk && fn && w >= 0 && w < NB_FENETRES_STATE;
    FAMILLE_MATERIAU& fam = tab_fameriau[s];
    switch (cas) {
    case 0:
    case 1: {
        char& drap = cas == 0 ? fam.vis : fam.rec;
        const char v = drap == '0' ? '1' : '0';
        drap = v;
        // The window's copy must change too, or the next list rebuild would reload the old flag
        // over this one.
        if (rangs) (cas == 0 ? qk : fn)[w][s] = v;
        if (est_mis(fam.aff)) reecrit_ligne(3, position_famille(s), ligne_famille(fam).c_str());
        const int item = cas == 0 ? 243 : 244;
        // The item number is also the index of the switch in bstate, and the switch is inverted
        // separately from the family's flag.
        bstate[item] = bstate[item] ? 0 : 1;
        reaffiche_un_item_panels(DRAPEAU, item);
        break;
    }
    case 2:
        // Applies the two panel switches to all families alike, hidden ones included.
        for (int f = 0; f < nbf_materiau; ++f) {
            tab_fameriau[f].vis = bstate[BS_MATERIAUX_FAMILLE_VISIBLES] ? '1' : '0';
            tab_fameriau[f].rec = bstate[BS_MATERIAUX_FAMILLE_RECHERCHE] ? '1' : '0';
            if (rangs) qk[w][f] = tab_fameriau[f].vis, fn[w][f] = tab_fameriau[f].rec;
        }
        rafraichit_liste(3);
        break;
    case 3:
        for (int f = 0; f < nbf_materiau; ++f) {
            // Each family is inverted on its own, so a mixed state stays mixed: 1, 0, 1 becomes 0,
            // 1, 0.
            tab_fameriau[f].vis = tab_fameriau[f].vis == '0' ? '1' : '0';
            if (rangs) qk[w][f] = tab_fameriau[f].vis;
        }
        bstate[BS_MATERIAUX_FAMILLE_VISIBLES] = bstate[BS_MATERIAUX_FAMILLE_VISIBLES] ? 0 : 1;
        reaffiche_un_item_panels(DRAPEAU, 243);
        reaffiche_un_item_panels(DRAPEAU, 248);
        rafraichit_liste(3);
        break;
    default: return 0;
    }
    return 1;
}

int ajoute_supprime_materiau(int ind, int cas)
{
    reaffiche_un_item_panels(DRAPEAU, bouton_de(ind, cas));
    int r = 0;
    // List and action make a single key: list 22 with cas 1 gives 221. The family, material and
    // member functions refresh their own lists, while the composite ones leave that to the end of
    // this function.
    switch (ind * 10 + cas) {
    case 30: return ajoute_famille();
    case 31: return supprime_famille();
    case 40: return ajoute_un_materiau();
    case 41: return supprime_un_materiau();
    case 220: r = ajoute_composite(); break;
    case 221: r = supprime_composite(); break;
    case 230: case 231: case 232: return membres(cas);
    default: return 0;
    }
    if (r) {
        rafraichit_liste(22);
        rafraichit_liste(23);
    }
    return r;
}

int change_nom_materiau(int ind, char* nom)
{
    const int s = famille_choisie();
    // These conditions hold for every list, so a composite too can be renamed only while a family
    // is selected.
    if (nbf_materiau == 0 || istate[IS_MATERIAU_CHOISI] == 0 || s < 0 || !nom) return 0;
    char texte[LONG_SSTATE];
    copie(texte, nom, sizeof texte);
    // The name is trimmed in a local copy, leaving the caller's text alone; one that is blank is
    // refused.
    if (str_trim(texte, texte) == 0) return 0;
    texte[NB_CAR_NOM_MATERIAU - 1] = 0;
    switch (ind) {
    case 3: {
        FAMILLE_MATERIAU& fam = tab_fameriau[s];
        copie(sstate[56], texte, LONG_SSTATE);
        // While a family and its first material both still have the default name, the material
        // takes the new name as well. The test needs the old family name, so it comes before the
        // copy into fam.nom.
        if (!std::strcmp(fam.nom, "****") && fam.nbm > 0 && !std::strcmp(fam.tab[0].nom, "****")) {
            CARACS_MATERIAU& m = fam.tab[0];
            copie(m.nom, texte, sizeof m.nom);
            if (est_mis(m.aff)) reecrit_ligne(4, 0, ligne_materiau(m).c_str());
            if (m.index == istate[IS_MATERIAU_CHOISI]) fixe_texte(57, texte);
        }
        copie(fam.nom, texte, sizeof fam.nom);
        reaffiche_un_item_panels(TEXTE, 56);
        if (est_mis(fam.aff)) reecrit_ligne(3, position_famille(s), ligne_famille(fam).c_str());
        return 1;
    }
    case 4: {
        int f = 0, m = 0;
        if (!determine_double_indice_materiau(istate[IS_MATERIAU_CHOISI], &f, &m)) return 0;
        CARACS_MATERIAU& mat = tab_fameriau[f].tab[m];
        copie(mat.nom, texte, sizeof mat.nom);
        if (est_mis(mat.aff)) reecrit_ligne(4, position_materiau(f, m), ligne_materiau(mat).c_str());
        fixe_texte(57, mat.nom);
        // Renaming also stores the current panel values in the material.
        valide_materiau();
        if (istate[IS_MATERIAU] == mat.index) maj_nom_materiau_actif(istate[IS_MATERIAU]);
        return 1;
    }
    case 22: {
        int c = 0;
        if (!determine_indice_composite(istate[IS_MATERIAU_PANEL], &c)) return 0;
        COMPOSI_MATERIAU cps = tab_compsiau[c];
        copie(cps.nom, texte, sizeof cps.nom);
        // The composite is taken out and put at the end, which leaves the others in order as
        // tri_dernier_elt_composite requires. With c = 1 of 4, slots 2 and 3 move to 1 and 2 and
        // the renamed one goes to 3. Its member lists follow through the copied pointers.
        std::memmove(tab_compsiau + c, tab_compsiau + c + 1, size_t(nbc_materiau - c - 1) * sizeof(COMPOSI_MATERIAU));
        tab_compsiau[nbc_materiau - 1] = cps;
        tri_dernier_elt_composite();
        rafraichit_liste(22);
        if (istate[IS_MATERIAU] == cps.index) maj_nom_materiau_actif(istate[IS_MATERIAU]);
        return 1;
    }
    default: return 0;
    }
}

int valide_materiau(void)
{
    CARACS_MATERIAU* m = materiau(istate[IS_MATERIAU_CHOISI]);
    if (!m) return 0;
    m->couleur = istate[IS_COULEUR];
    m->trait = istate[IS_TRAIT];
    // Panel lengths are in the current unit, so they are converted back before being stored.
    m->longueur = vers_base(rstate[RS_LONGUEUR_MATERIAU]);
    m->hauteur = vers_base(rstate[RS_HAUTEUR_MATERIAU]);
    m->epaisseur = vers_base(rstate[RS_EPAISSEUR_MATERIAU]);
    copie(m->texture, sstate[39], sizeof m->texture);
    copie(m->hachure, sstate[58], sizeof m->hachure);
    return 0;
}

int affecte_caracs_base_materiau(int no_m)
{
    // Nothing in the state changes when the number is unknown. Composite numbers also end here, as
    // they belong to no family.
    const CARACS_MATERIAU* m = materiau(no_m);
    if (!m) return 0;
    const double c = coef_unite();
    istate[IS_COULEUR_MATERIAU] = m->couleur;
    istate[IS_TRAIT_MATERIAU] = m->trait;
    // The material loaded becomes the chosen one, so valide_materiau will write the panel values
    // back to the same material.
    istate[IS_MATERIAU_CHOISI] = no_m;
    rstate[RS_LONGUEUR_MATERIAU] = m->longueur * c;
    rstate[RS_HAUTEUR_MATERIAU] = m->hauteur * c;
    rstate[RS_EPAISSEUR_MATERIAU] = m->epaisseur * c;
    copie(sstate[39], m->texture, LONG_SSTATE);
    char vide[1] = "";
    maj_state(5, 9, 0, 0, 0.0, vide);
    copie(sstate[58], m->hachure, LONG_SSTATE);
    copie(sstate[57], m->nom, LONG_SSTATE);
    return 1;
}

namespace {

// Only redraws; the values must already be in the state tables.
void reaffiche_base_materiau()
{
    for (int i : {112, 145, 111}) reaffiche_un_item_panels(ENTIER, i);
    for (int i : {112, 111, 110}) reaffiche_un_item_panels(REEL, i);
    for (int i : {39, 58, 57}) reaffiche_un_item_panels(TEXTE, i);
}

}  // namespace

int affiche_caracs_base_materiau(int no_m)
{
    if (!affecte_caracs_base_materiau(no_m)) return 0;
    reaffiche_base_materiau();
    return 1;
}

int affecte_caracs_materiau(int no_m)
{
    // The current number is set even if no such material exists; the answer 0 then means that the
    // base and block values were not loaded.
    istate[IS_MATERIAU] = no_m;
    affecte_caracs_esc_materiaux(no_m);
    if (!affecte_caracs_base_materiau(no_m)) return 0;
    // No null test is needed, since affecte_caracs_base_materiau has just found the same number.
    const CARACS_MATERIAU* m = materiau(no_m);
    const double c = coef_unite();
    rstate[RS_LONGUEUR_BLOC] = m->longueur * c;
    // Start and arrival get the same height, and below the same width, so the block begins
    // uniform.
    rstate[RS_HAUTEUR_BLOC_ARRIVEE] = rstate[RS_HAUTEUR_BLOC_DEPART] = m->hauteur * c;
    rstate[RS_LARGEUR_BLOC_ARRIVEE] = rstate[RS_LARGEUR_BLOC_DEPART] = m->epaisseur * c;
    init_nom_materiau_actif(no_m);
    istate[IS_COULEUR] = m->couleur;
    istate[IS_TRAIT] = m->trait;
    return 1;
}

int affiche_caracs_materiau(int no_m)
{
    istate[IS_MATERIAU] = no_m;
    // Redrawn before the lookup, so the panel shows the requested number even when the material is
    // unknown.
    reaffiche_un_item_panels(ENTIER, 74);
    if (!affecte_caracs_materiau(no_m)) return 0;
    reaffiche_base_materiau();
    for (int i : {53, 48, 139, 47, 60}) reaffiche_un_item_panels(REEL, i);
    reaffiche_un_item_panels(TEXTE, 31);
    reaffiche_un_item_panels(ENTIER, 2);
    reaffiche_un_item_panels(ENTIER, 0);
    reaffiche_couleur_trait();
    return 1;
}

int affecte_caracs_base_composite(int no_c)
{
    const COMPOSI_MATERIAU* c = composite(no_c);
    if (!c) return 0;
    rstate[RS_LARGEUR_COMPOSITE] = c->largeur * coef_unite();
    copie(sstate[107], c->nom, LONG_SSTATE);
    return 1;
}

int affiche_caracs_base_composite(int no_c)
{
    if (!affecte_caracs_base_composite(no_c)) return 0;
    reaffiche_un_item_panels(REEL, 318);
    reaffiche_un_item_panels(TEXTE, 107);
    return 1;
}

int affecte_caracs_composite(int no_c)
{
    istate[IS_MATERIAU] = no_c;
    if (!affecte_caracs_base_composite(no_c)) return 0;
    // The width was converted for display by the call above, so it must not be multiplied again
    // and must be read after that call.
    rstate[RS_LARGEUR_BLOC_ARRIVEE] = rstate[RS_LARGEUR_BLOC_DEPART] = rstate[RS_LARGEUR_COMPOSITE];
    init_nom_materiau_actif(no_c);
    return 1;
}

int affiche_caracs_composite(int no_c)
{
    istate[IS_MATERIAU] = no_c;
    reaffiche_un_item_panels(ENTIER, 74);
    if (!affecte_caracs_composite(no_c)) return 0;
    // The block widths are redrawn along with the composite's own width because
    // affecte_caracs_composite has just changed them.
    for (int i : {318, 47, 60}) reaffiche_un_item_panels(REEL, i);
    reaffiche_un_item_panels(TEXTE, 107);
    reaffiche_un_item_panels(TEXTE, 31);
    reaffiche_couleur_trait();
    return 1;
}

int init_nom_materiau_actif(int no_m)
{
    istate[IS_MATERIAU] = no_m;
    // The number alone decides which table is searched: below PREMIER_COMPOSITE the materials,
    // from there on the composites.
    const CARACS_MATERIAU* m = no_m < PREMIER_COMPOSITE ? materiau(no_m) : nullptr;
    const COMPOSI_MATERIAU* c = no_m >= PREMIER_COMPOSITE ? composite(no_m) : nullptr;
    const char* nom = m ? m->nom : c ? c->nom : nullptr;
    // A known number gives a text such as "<70> Brique"; an unknown one empties the item so that
    // no earlier name remains.
    if (nom) copie(sstate[31], ("<" + std::to_string(no_m) + "> " + nom).c_str(), LONG_SSTATE);
    else sstate[31][0] = 0;
    return 0;
}

int maj_nom_materiau_actif(int no_m)
{
    init_nom_materiau_actif(no_m);
    reaffiche_un_item_panels(TEXTE, 31);
    return 0;
}

int affiche_texture_materiau(char* nom)
{
    // Changes the panel text only; the chosen material receives it when valide_materiau runs.
    fixe_texte(39, nom);
    return 1;
}

int affiche_hachure_materiau(char* nom)
{
    fixe_texte(58, nom);
    return 1;
}

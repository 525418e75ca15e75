// Layers and layer families: the table, the layers file, the occupation of layers and the
// layers panel.
#include "ba_cou.h"
#include "ba_memi.h"
#include "ba_mon.h"

#include "ba_mat.h"
#include "ba_plt.h"
#include "io_pan.h"
#include "agc_svc.h"
#include "fi_tab.h"
#include "ge_blo.h"
#include "zvlwk.h"
#include "zvgda.h"
#include "ba_maj_svc.h"
#include "ba_sta.h"
#include "ba_str.h"
#include "ba_svc.h"
#include "bd_cyc.h"
#include "bd_geo.h"
#include "bd_loc.h"
#include "bd_pro.h"
#include "bd_tra.h"
#include "bd_unx.h"
#include "x11_lst.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <initializer_list>

// Keeps one table of layers and families and ties it to a text file, to the per-window flags cv
// and fc, and to two panel lists. alloue_couches must come first: it creates the table and reads
// the default file, and most other methods do nothing without a live table. Records 0 to F - 1 are
// the families, the F x L layers follow. When a list is rebuilt, couche_maj_lst copies the active
// window's flags into the layers, so a change of a flag has to be written to both places. The
// selection lives in istate as a layer number, from which the family is computed.
int nb_couches_maximum = 256;
// 10 x 25 gives 250 layers and 260 records, within the 512 allocated. lit_couches_nom replaces
// both counts together.
int nb_familles_couche = 10;
int nb_couches_famille = 25;
CARACS_COUCHE* tab_couches = nullptr;
// The occupation last seen, one character for each layer, layer n at n - 1;
// traite_difference_occupation_couches compares against it.
char* tab_coucmem = nullptr;
// The window whose flags the panel shows and changes; couche_maj_lst sets it from istate.
int fenetre_couche = 0;
char Visi = 1;

namespace {

const char* const FICHIER_DEFAUT = "DEFAULT.LAY";
// decode_couche splits at '|' and trims each field, so the blanks serve the reader of the file
// alone.
const char* const SEPARATEUR = "   |  ";
// List lines: a 10-character mark prefix, then the text.
constexpr int LONG_LIGNE_LISTE = LONG_SSTATE;

// The table lives in the tracked allocator: one made under another generation of it no
// longer exists (the allocator was created again meanwhile).
uint32_t generation_table = 0;
// Pointers of an older generation are dropped without freeC, as their memory went with the former
// allocator. Call this before touching the table.
bool table_vivante()
{
    if (tab_couches && generation_table != generation_allocC()) {
        tab_couches = nullptr;
        tab_coucmem = nullptr;
    }
    return tab_couches != nullptr;
}

int nb_couches() { return nb_familles_couche * nb_couches_famille; }
int nb_records() { return nb_familles_couche + nb_couches(); }
// Anything but '0' counts as set, and inverse follows the same rule: any other character turns
// into '0'.
bool est_pose(char c) { return c != '0'; }
char inverse(char c) { return c == '0' ? '1' : '0'; }

// Layer n (1 .. F x L) and family f (0 .. F-1).
CARACS_COUCHE& couche(int n) { return tab_couches[nb_familles_couche + n - 1]; }
// No range check here nor in couche: the caller guarantees f from 0 to F - 1 and n from 1 to F x
// L.
CARACS_COUCHE& famille(int f) { return tab_couches[f]; }
// Layers count from 1, hence the - 1: with 25 per family, layer 25 is in family 0 and layer 26 in
// family 1.
int famille_de(int n) { return (n - 1) / nb_couches_famille; }

// To be tested before any use of cv[w] or fc[w]: the arrays may be missing and the window number
// out of range.
bool fenetre_valide(int w) { return cv && fc && w >= 0 && w < NB_FENETRES_STATE; }

// The selected layer (istate item 90), 0 when none or past the table.
int couche_choisie()
{
    const int n = istate[IS_COUCHE_CHOISIE];
    return n >= 1 && n <= nb_couches() ? n : 0;
}
int famille_choisie()
{
    // -1 means no selection; callers test it before using it as an index.
    const int n = couche_choisie();
    return n ? famille_de(n) : -1;
}

void copie_nom(char* dst, const char* src)
{
    // 39 characters at most, plus the terminating zero.
    snprintf(dst, sizeof(CARACS_COUCHE::nom), "%.39s", src);
}

void ecrit_sstate(int item, const char* texte) { snprintf(sstate[item], LONG_SSTATE, "%.79s", texte); }

// ---- File.

// Counts of a header line: 10 and 25 unless the line ends in "F:L:" with both above 0. The
// counts are doubles so that a huge one is seen as such.
void lit_comptes(char* ligne, double* f, double* l)
{
    *f = 10;
    *l = 25;
    size_t n = strlen(ligne);
    // The line is taken apart from its end and is modified: "...:4:30:" loses its last ':', then
    // gives 30, then 4. With a ':' missing or a count that truncates to 0, such as 0.5, both
    // defaults stay.
    if (!n || ligne[n - 1] != ':') return;
    ligne[n - 1] = 0;
    char* deux = strrchr(ligne, ':');
    if (!deux) return;
    const double vl = std::trunc(strtod(deux + 1, nullptr));
    *deux = 0;
    char* un = strrchr(ligne, ':');
    if (!un) return;
    const double vf = std::trunc(strtod(un + 1, nullptr));
    if (vf > 0 && vl > 0) {
        *f = vf;
        *l = vl;
    }
}

// Reads the header; false when there is none. *f and *l the counts it gives.
bool lit_entete(double* f, double* l)
{
    char ligne[TAILLE_LIGNE_TEXTE] = "";
    const int lu = text_lec(ligne);
    // A last line without an end may come with lu at 0, so the header is missing only if the text
    // is empty as well.
    if (!lu && !ligne[0]) return false;
    char net[TAILLE_LIGNE_TEXTE];
    str_trim(net, ligne);
    if (str_pos("#  Fichier de type couche", net, 0) < 0) return false;
    lit_comptes(net, f, l);
    return true;
}

void remet_table()
{
    // All 2 x nb_couches_maximum records are reset, not just those in use, so a later change of
    // the counts meets no old values.
    for (int i = 0; i < 2 * nb_couches_maximum; ++i) init_couche(&tab_couches[i]);
}

// The record lines after the header, as many as the table takes.
void lit_records()
{
    const int total = nb_records();
    int k = 0;
    char ligne[TAILLE_LIGNE_TEXTE];
    while (k < total) {
        ligne[0] = 0;
        const int lu = text_lec(ligne);
        // Empty lines and lines starting with '#' use up no record. The test on lu comes after the
        // decoding so that text read together with the end of the file still counts. Records
        // without a line keep their defaults.
        if (ligne[0] && ligne[0] != '#') decode_couche(ligne, &tab_couches[k++]);
        if (!lu) break;
    }
}

void copie_flags_fenetres()
{
    if (!cv || !fc) return;
    for (int w = 0; w < NB_FENETRES_STATE; ++w)
        for (int n = 1; n <= nb_couches(); ++n) {
            // Each window starts with the flags of the file. Column 0, for elements without a
            // layer, is left alone.
            cv[w][n] = couche(n).vis;
            fc[w][n] = couche(n).rec;
        }
}

// ---- Occupation.

void marque_occupee(int n)
{
    // Drops layer 0 and numbers past the table, which have no record.
    if (n < 1 || n > nb_couches()) return;
    couche(n).occ = '1';
    // One used layer is enough to mark its whole family as used.
    famille(famille_de(n)).occ = '1';
}

bool element_montre(int pos) { return valid_elt(pos) && l_exis(pos) && l_visu(pos); }

// The layer of the start of every machining trajectory: fonction(layer).
template <class F>
void parcourt_trajectoires(F fonction)
{
    const int dernier = dernier_pro();
    for (int p = 1; p <= dernier; ++p) {
        if (!valid_pro(p)) continue;
        const int nb = tes_cyc_pro(p);
        for (int j = 0; j < nb; ++j) {
            // A cycle without content is passed over before its structure is asked for.
            if (l_nbscy_pro(j, p) == 0) continue;
            CYCTRAJET t{};
            if (l_struct_cyc_tra_pro(&t, 0, j, p)) fonction(l_couchetra(t.dtra));
        }
    }
}

void calcule_occupation()
{
    // Marks are only ever added below, so the old ones have to be cleared first.
    init_occupation_couches();
    // A ready list of used layers spares the walk over the elements; without it each element from
    // 12 on is examined. Machining layers are added in both cases.
    if (const USAGE_ELTS* u = usage_commune()) {
        if (table_vivante())
            for (int k = 0; k < u->nb_couches; ++k) marque_occupee(u->couches[k]);
    } else {
        for (int pos = 12; !fin_elt(pos); ++pos) determine_occupation_couches_unitaire(pos);
    }
    determine_occupation_couches_usinage();
}

// ---- Lists.

// The mark prefix of a list line: 'o' visible, '+' searchable, '*' used.
void init_chaine_vis_rec_couche(char* ligne, const CARACS_COUCHE& c)
{
    // ligne needs 11 bytes: ten for the prefix, with marks at 1, 4 and 7, and one for the zero.
    memset(ligne, ' ', 10);
    if (est_pose(c.vis)) ligne[1] = 'o';
    if (est_pose(c.rec)) ligne[4] = '+';
    if (est_pose(c.occ)) ligne[7] = '*';
    ligne[10] = 0;
}

// "<n> " and the name: a layer line after its prefix, and the active layer's text.
void init_chaine_no_couche(char* texte, size_t taille, int n, const char* nom)
{
    snprintf(texte, taille, "<%d> %s", n, nom);
}

void init_chaine_vis_rec_famille_couche(char* ligne, int f)
{
    char p[11];
    init_chaine_vis_rec_couche(p, famille(f));
    snprintf(ligne, LONG_LIGNE_LISTE, "%s%s", p, famille(f).nom);
}

void ligne_couche(char* ligne, int n)
{
    init_chaine_vis_rec_couche(ligne, couche(n));
    // The text starts at 10, over the zero that ended the prefix, which joins both into one
    // string.
    init_chaine_no_couche(ligne + 10, LONG_LIGNE_LISTE - 10, n, couche(n).nom);
}

void vide_liste(int liste)
{
    // The sizes given to freeC come from the counts, so the counts are set to 0 last.
    freeC(lsstate[liste], unsigned(lnstate[liste]) * LONG_SSTATE);
    freeC(lcstate[liste], unsigned(listate[liste]) * unsigned(sizeof(int32_t)));
    lsstate[liste] = nullptr;
    lcstate[liste] = nullptr;
    lnstate[liste] = listate[liste] = 0;
}

// n lines, and a selection of one when choisie >= 0; false when memory is short (the list then
// stays empty).
bool alloue_liste(int liste, int n, int choisie)
{
    if (n <= 0) return true;
    char* lignes = static_cast<char*>(mallocC(unsigned(n) * LONG_SSTATE));
    int32_t* choix = choisie >= 0 ? static_cast<int32_t*>(mallocC(sizeof(int32_t))) : nullptr;
    // Both blocks must be there before the list's state is touched; otherwise whichever was
    // obtained is given back and the list stays empty. The former blocks must have gone through
    // vide_liste, as the pointers are overwritten.
    if (!lignes || (choisie >= 0 && !choix)) {
        freeC(lignes, unsigned(n) * LONG_SSTATE);
        freeC(choix, sizeof(int32_t));
        return false;
    }
    memset(lignes, 0, size_t(n) * LONG_SSTATE);
    lsstate[liste] = lignes;
    lnstate[liste] = n;
    if (choix) {
        choix[0] = choisie;
        lcstate[liste] = choix;
        listate[liste] = 1;
    }
    return true;
}

char* ligne_liste(int liste, int k) { return lsstate[liste] + size_t(k) * LONG_SSTATE; }

// Position of family f in list 1, of layer n in list 2; -1 when not listed.
int position_famille(int f)
{
    if (famille(f).aff == '0') return -1;
    // Hidden families take no line: with families 0, 1 and 3 shown, family 3 is at position 2.
    int k = 0;
    for (int i = 0; i < f; ++i)
        if (est_pose(famille(i).aff)) ++k;
    return k;
}
int position_couche(int n)
{
    if (!est_pose(couche(n).aff)) return -1;
    // List 2 holds a single family, so the count starts at that family's first layer.
    const int debut = famille_de(n) * nb_couches_famille + 1;
    int k = 0;
    for (int i = debut; i < n; ++i)
        if (est_pose(couche(i).aff)) ++k;
    return k;
}

void liste_familles()
{
    // The switches default to on and are turned off further down only if the selected family is
    // listed and has the flag at '0'.
    bstate[BS_COUCHES_FAMILLE_VISIBLES] = bstate[BS_COUCHES_FAMILLE_RECHERCHE] = 1;
    const int s = famille_choisie();
    int n = 0;
    for (int f = 0; f < nb_familles_couche; ++f)
        if (est_pose(famille(f).aff)) ++n;
    // A selected family that is hidden gives -1, and the list is then built without a selection.
    const int choisie = s >= 0 ? position_famille(s) : -1;
    if (alloue_liste(1, n, choisie)) {
        for (int f = 0, k = 0; f < nb_familles_couche; ++f)
            if (est_pose(famille(f).aff)) init_chaine_vis_rec_famille_couche(ligne_liste(1, k++), f);
    }
    if (choisie >= 0) {
        if (famille(s).vis == '0') bstate[BS_COUCHES_FAMILLE_VISIBLES] = 0;
        if (famille(s).rec == '0') bstate[BS_COUCHES_FAMILLE_RECHERCHE] = 0;
        ecrit_sstate(54, famille(s).nom);
        reaffiche_un_item_panels(1, 54);
    }
    reaffiche_un_item_panels(2, 209);
    reaffiche_un_item_panels(2, 210);
}

void liste_couches()
{
    bstate[BS_COUCHE_VISIBLE_FENETRE] = bstate[BS_COUCHE_RECHERCHE_FENETRE] = 1;
    const int s = famille_choisie();
    // Without a selected family list 2 stays empty, but the switches and the active layer's text
    // are still shown again.
    if (s >= 0) {
        const int c = couche_choisie();
        const int debut = s * nb_couches_famille + 1, fin = debut + nb_couches_famille;
        int n = 0;
        for (int i = debut; i < fin; ++i)
            if (est_pose(couche(i).aff)) ++n;
        const int choisie = position_couche(c);
        if (alloue_liste(2, n, choisie)) {
            for (int i = debut, k = 0; i < fin; ++i)
                if (est_pose(couche(i).aff)) ligne_couche(ligne_liste(2, k++), i);
        }
        if (choisie >= 0) {
            // The switch follows the window's own flag rather than the table.
            if (fenetre_valide(fenetre_couche) && cv[fenetre_couche][c] == '0') bstate[BS_COUCHE_VISIBLE_FENETRE] = 0;
            if (fenetre_valide(fenetre_couche) && fc[fenetre_couche][c] == '0') bstate[BS_COUCHE_RECHERCHE_FENETRE] = 0;
            ecrit_sstate(55, couche(c).nom);
            reaffiche_un_item_panels(1, 55);
        }
    }
    reaffiche_un_item_panels(2, 212);
    reaffiche_un_item_panels(2, 213);
    maj_nom_couche_active(istate[IS_COUCHE]);
}

// Rebuilds list `liste` and shows it again when it is open.
void reconstruit(int liste)
{
    couche_maj_lst(liste);
    // A closed list is prepared all the same; only the display is skipped.
    if (grx_test_liste_ouverte(liste)) grx_modif_items_liste(liste);
}

// Rewrites the line of family f or layer n in its list when it is listed.
void recrit_famille(int f)
{
    const int k = position_famille(f);
    // The list may be empty or shorter than the table suggests, for instance after a failed
    // allocation, so the position is checked against the lines really there.
    if (k < 0 || k >= lnstate[1] || !lsstate[1]) return;
    init_chaine_vis_rec_famille_couche(ligne_liste(1, k), f);
    if (grx_test_liste_ouverte(1)) grx_modif_un_item_liste(1, k);
}
void recrit_couche(int n)
{
    // Layers of other families have no line in list 2.
    if (famille_de(n) != famille_choisie()) return;
    const int k = position_couche(n);
    if (k < 0 || k >= lnstate[2] || !lsstate[2]) return;
    ligne_couche(ligne_liste(2, k), n);
    if (grx_test_liste_ouverte(2)) grx_modif_un_item_liste(2, k);
}

void bascule_item(int item)
{
    bstate[item] = bstate[item] ? 0 : 1;
    reaffiche_un_item_panels(2, item);
}

// Family switch of visibility (vis) or search of the selected family.
void bascule_famille(bool vis)
{
    const int s = famille_choisie();
    const int w = fenetre_couche;
    CARACS_COUCHE& fam = famille(s);
    // One new value is drawn from the family's flag and given to all its layers; they are not
    // inverted one by one. A family at '1' with mixed layers ends with every layer at '0'. The
    // caller makes sure that a family is selected.
    const char v = (vis ? fam.vis : fam.rec) == '0' ? '1' : '0';
    (vis ? fam.vis : fam.rec) = v;
    recrit_famille(s);
    for (int n = s * nb_couches_famille + 1; n <= (s + 1) * nb_couches_famille; ++n) {
        (vis ? couche(n).vis : couche(n).rec) = v;
        // The window's copy must change too, or the next couche_maj_lst would bring the old value
        // back.
        if (fenetre_valide(w)) (vis ? cv : fc)[w][n] = v;
        recrit_couche(n);
    }
    const int item = vis ? 209 : 210, item_couche = vis ? 212 : 213;
    bascule_item(item);
    // The layer switch copies the family switch because the selected layer has just taken the
    // family's value.
    bstate[item_couche] = bstate[item];
    reaffiche_un_item_panels(2, item_couche);
}

void applique_partout()
{
    const int w = fenetre_couche;
    // The two family switches give the values, for families and layers alike, in the table and in
    // the current window.
    const char v = bstate[BS_COUCHES_FAMILLE_VISIBLES] ? '1' : '0', r = bstate[BS_COUCHES_FAMILLE_RECHERCHE] ? '1' : '0';
    for (int i = 0; i < nb_records(); ++i) tab_couches[i].vis = v;
    for (int i = 0; i < nb_records(); ++i) tab_couches[i].rec = r;
    if (fenetre_valide(w))
        for (int n = 1; n <= nb_couches(); ++n) {
            cv[w][n] = v;
            fc[w][n] = r;
        }
    bstate[BS_COUCHE_VISIBLE_FENETRE] = bstate[BS_COUCHES_FAMILLE_VISIBLES];
    bstate[BS_COUCHE_RECHERCHE_FENETRE] = bstate[BS_COUCHES_FAMILLE_RECHERCHE];
    for (int item : {212, 213, 211}) reaffiche_un_item_panels(2, item);
}

void inverse_tout()
{
    const int w = fenetre_couche;
    // Each record is inverted on its own, so differences between layers are kept. Search flags do
    // not change.
    for (int i = 0; i < nb_records(); ++i) tab_couches[i].vis = inverse(tab_couches[i].vis);
    if (fenetre_valide(w))
        for (int n = 1; n <= nb_couches(); ++n) cv[w][n] = inverse(cv[w][n]);
    bstate[BS_COUCHES_FAMILLE_VISIBLES] = bstate[BS_COUCHES_FAMILLE_VISIBLES] ? 0 : 1;
    bstate[BS_COUCHE_VISIBLE_FENETRE] = bstate[BS_COUCHE_VISIBLE_FENETRE] ? 0 : 1;
    for (int item : {209, 212, 214}) reaffiche_un_item_panels(2, item);
}

// Both lists after a family operation; list 2 alone after a layer operation.
void reconstruit_listes()
{
    reconstruit(1);
    reconstruit(2);
}

int ajoute_famille()
{
    reaffiche_un_item_panels(2, 215);
    int f = 0;
    while (f < nb_familles_couche && famille(f).aff != '0') ++f;
    // When every family is shown there is nothing to add, and the result is 0.
    if (f == nb_familles_couche) return 0;
    famille(f).aff = '1';
    // The first layer of the family becomes the selection: f = 3 with 25 layers gives 76.
    istate[IS_COUCHE_CHOISIE] = f * nb_couches_famille + 1;
    reconstruit_listes();
    return 1;
}

int supprime_famille()
{
    reaffiche_un_item_panels(2, 216);
    int f = nb_familles_couche - 1;
    while (f >= 1 && famille(f).aff != '1') --f;
    // Family 0 cannot be hidden. Hiding changes aff alone, so names and flags are there again when
    // the family comes back.
    if (f < 1) return 0;
    famille(f).aff = '0';
    // A selection in family f or later moves to the first layer of the family before: with f = 3
    // and 25 layers, 80 is above 75 and becomes 51.
    if (f * nb_couches_famille < istate[IS_COUCHE_CHOISIE]) istate[IS_COUCHE_CHOISIE] = (f - 1) * nb_couches_famille + 1;
    reconstruit_listes();
    return 1;
}

int ajoute_couche()
{
    const int s = famille_choisie();
    if (s < 0) return 0;
    reaffiche_un_item_panels(2, 217);
    const int debut = s * nb_couches_famille + 1;
    int n = debut;
    while (n < debut + nb_couches_famille && couche(n).aff != '0') ++n;
    // All the family's places are shown already; n stands one past its last layer and must not be
    // used.
    if (n == debut + nb_couches_famille) return 0;
    couche(n).aff = '1';
    istate[IS_COUCHE_CHOISIE] = n;
    reconstruit(2);
    return 1;
}

int supprime_couche()
{
    const int s = famille_choisie();
    if (s < 0) return 0;
    reaffiche_un_item_panels(2, 218);
    const int debut = s * nb_couches_famille + 1;
    int n = debut + nb_couches_famille - 1;
    while (n > debut && couche(n).aff != '1') --n;
    // The first layer of a family cannot be hidden, so n - 1 below still lies in the same family.
    if (n <= debut) return 0;
    couche(n).aff = '0';
    if (istate[IS_COUCHE_CHOISIE] == n) istate[IS_COUCHE_CHOISIE] = n - 1;
    reconstruit(2);
    return 1;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Lifetime and files.

int alloue_couches(void)
{
    // Gives back a live table first, so calling again leaks nothing.
    desalloue_couches();
    const unsigned taille = unsigned(2 * nb_couches_maximum) * unsigned(sizeof(CARACS_COUCHE));
    auto* table = static_cast<CARACS_COUCHE*>(mallocC(taille));
    auto* memoire = static_cast<char*>(mallocC(unsigned(nb_couches_maximum)));
    // If either block is missing, the one obtained is returned and the globals stay null.
    if (!table || !memoire) {
        freeC(table, taille);
        freeC(memoire, unsigned(nb_couches_maximum));
        return ERR_ALLOUE_COUCHES;
    }
    tab_couches = table;
    tab_coucmem = memoire;
    // Must be stored before lit_couches_nom, whose table_vivante call would otherwise take the new
    // table for an old one and drop it.
    generation_table = generation_allocC();
    for (int i = 0; i < 2 * nb_couches_maximum; ++i) init_couche(&tab_couches[i]);
    memset(tab_coucmem, '0', size_t(nb_couches_maximum));
    lit_couches_nom(sstate ? sstate[1] : "", FICHIER_DEFAUT);
    return 0;
}

int ecrit_couches(void) { return ecrit_couches_nom(sstate ? sstate[1] : "", FICHIER_DEFAUT); }

int desalloue_couches(void)
{
    if (!table_vivante()) return 0;
    // The sizes repeat those of alloue_couches, so nb_couches_maximum may not change while a table
    // lives.
    freeC(tab_couches, unsigned(2 * nb_couches_maximum) * unsigned(sizeof(CARACS_COUCHE)));
    freeC(tab_coucmem, unsigned(nb_couches_maximum));
    tab_couches = nullptr;
    tab_coucmem = nullptr;
    return 0;
}

int init_couche(CARACS_COUCHE* cou)
{
    // The default record is shown, visible and searchable, with no use and no name.
    cou->aff = cou->vis = cou->rec = '1';
    cou->occ = '0';
    memset(cou->nom, 0, sizeof cou->nom);
    return 0;
}

int decode_couche(const char* str, CARACS_COUCHE* cou)
{
    init_couche(cou);
    // Fields come as name, aff, vis, rec: "Cadre   |  1   |  0   |  1" gives Cadre with vis '0'
    // and the others '1'. A short line leaves the remaining flags at '1', and any field other than
    // exactly "0" reads as '1'.
    char* const flags[3] = {&cou->aff, &cou->vis, &cou->rec};
    const char* debut = str;
    for (int champ = 0; champ < 4; ++champ) {
        // The fourth field runs to the end of the line, whatever it contains.
        const char* bout = champ < 3 ? strchr(debut, '|') : nullptr;
        const size_t n = bout ? size_t(bout - debut) : strlen(debut);
        char brut[TAILLE_LIGNE_TEXTE], net[TAILLE_LIGNE_TEXTE];
        snprintf(brut, sizeof brut, "%.*s", int(n < sizeof brut ? n : sizeof brut - 1), debut);
        str_trim(net, brut);
        if (champ == 0)
            copie_nom(cou->nom, net);
        else
            *flags[champ - 1] = strcmp(net, "0") ? '1' : '0';
        if (!bout) break;
        debut = bout + 1;
    }
    return 0;
}

// Returns 0 in every case. A file that cannot be opened or has no valid header resets the records
// but keeps the counts; one with too many layers changes nothing.
int lit_couches_nom(const char* repertoire, const char* nom)
{
    if (!table_vivante()) return 0;
    if (text_open(repertoire, nom, MODE_FIC_R) != 0) {
        remet_table();
        return 0;
    }
    double f = 0, l = 0;
    if (!lit_entete(&f, &l)) {
        text_close();
        remet_table();
        return 0;
    }
    // Every layer number must have its entry in a row of 256: a file of more layers is refused
    // before anything is changed.
    if (f * l > nb_couches_maximum - 1) {
        text_close();
        return 0;
    }
    remet_table();
    // The counts must be in place before lit_records, which takes from them the number of lines to
    // read.
    nb_familles_couche = int(f);
    nb_couches_famille = int(l);
    lit_records();
    text_close();
    copie_flags_fenetres();
    return 0;
}

int ecrit_couches_nom(const char* repertoire, const char* nom)
{
    if (!table_vivante() || text_open(repertoire, nom, MODE_FIC_W) != 0) return 0;
    char ligne[TAILLE_LIGNE_TEXTE];
    // The line ends in "F:L:", the form lit_comptes looks for; it also wants a ':' before F, which
    // the prefix has to supply.
    snprintf(ligne, sizeof ligne, "%s%d:%d:", ENTETE_FICHIER_COUCHE, nb_familles_couche, nb_couches_famille);
    bool ok = text_ecr(ligne) != 0;
    // Families first, then layers, the order in which lit_records fills the table. The first
    // failed line stops the loop, and the file is closed either way. Occupation is not saved.
    for (int i = 0; ok && i < nb_records(); ++i) {
        const CARACS_COUCHE& c = tab_couches[i];
        snprintf(ligne, sizeof ligne, "%s%s%c%s%c%s%c", c.nom, SEPARATEUR, c.aff, SEPARATEUR, c.vis, SEPARATEUR, c.rec);
        ok = text_ecr(ligne) != 0;
    }
    text_close();
    return 0;
}

int init_visrec_toutescouches(void)
{
    if (!table_vivante()) return 0;
    // The windows' arrays cv and fc are not touched here.
    for (int i = 0; i < nb_records(); ++i) tab_couches[i].vis = tab_couches[i].rec = '1';
    return 0;
}

// ---------------------------------------------------------------------------------------------
// Occupation.

int init_occupation_couches(void)
{
    if (!table_vivante()) return 1;
    for (int i = 0; i < nb_records(); ++i) tab_couches[i].occ = '0';
    return 1;
}

int determine_occupation_couches_unitaire(int pos)
{
    // 0 tells that pos is not to be examined; 1 comes back even if the element is hidden and marks
    // nothing.
    if (pos < 12 || fin_elt(pos)) return 0;
    if (table_vivante() && element_montre(pos)) marque_occupee(l_couche(pos));
    return 1;
}

int determine_occupation_couches_usinage(void)
{
    if (table_vivante()) parcourt_trajectoires(marque_occupee);
    return 0;
}

int determine_occupation_couches(void)
{
    if (!table_vivante() || !tab_coucmem) return 1;
    calcule_occupation();
    // Takes the present state as the reference for the next comparison, without any display.
    for (int n = 1; n <= nb_couches(); ++n) tab_coucmem[n - 1] = couche(n).occ;
    return 1;
}

int traite_difference_occupation_couches(void)
{
    if (!table_vivante() || !tab_coucmem) return 1;
    calcule_occupation();
    bool change = false;
    for (int n = 1; n <= nb_couches(); ++n)
        if (tab_coucmem[n - 1] != couche(n).occ) {
            // The memory is updated along with the comparison, so the same change is reported
            // once.
            tab_coucmem[n - 1] = couche(n).occ;
            change = true;
        }
    // With no difference the lists, the text and the mosaic are left as they are.
    if (!change) return 1;
    for (int liste : {1, 2})
        if (grx_test_liste_ouverte(liste)) {
            couche_maj_lst(liste);
            grx_modif_items_liste(liste);
        }
    maj_nom_couche_active(istate[IS_COUCHE]);
    raj_mosaique_couches();
    return 1;
}

int trouve_couche_geom(char* tc)
{
    for (int pos = 12; !fin_elt(pos); ++pos) {
        if (!element_montre(pos)) continue;
        const int n = l_couche(pos);
        // tc is indexed by the layer number itself, so layer 0 has a place, unlike in tab_coucmem.
        // Entries are only set, so the caller prepares tc with LONG_MASQUE_STATE characters.
        if (n >= 0 && n < LONG_MASQUE_STATE) tc[n] = '1';
    }
    return 0;
}

int trouve_couche_usi(char* tc)
{
    parcourt_trajectoires([tc](int n) {
        if (n >= 0 && n < LONG_MASQUE_STATE) tc[n] = '1';
    });
    return 0;
}

// ---------------------------------------------------------------------------------------------
// Layers panel.

int couche_maj_lst(int liste)
{
    if ((liste != 1 && liste != 2) || !lsstate || !table_vivante()) return 0;
    // The order matters: the old list is freed, then the window's flags go into the table, and
    // only then are the lines built from the table.
    vide_liste(liste);
    fenetre_couche = istate[IS_FENETRE_ACTIVE];
    if (fenetre_valide(fenetre_couche))
        for (int n = 1; n <= nb_couches(); ++n) {
            couche(n).vis = cv[fenetre_couche][n];
            couche(n).rec = fc[fenetre_couche][n];
        }
    if (liste == 1)
        liste_familles();
    else
        liste_couches();
    return 0;
}

int no_famille_couche_state(int* no_f)
{
    *no_f = -1;
    if (!table_vivante() || listate[1] <= 0 || !lcstate[1]) return 0;
    const int k = lcstate[1][0];
    for (int f = 0, i = 0; f < nb_familles_couche; ++f)
        if (est_pose(famille(f).aff) && i++ == k) {
            *no_f = f;
            return 1;
        }
    return 0;
}

int no_couche_state(int* no_c, int* actif)
{
    *no_c = 0;
    *actif = 0;
    const int s = famille_choisie();
    // The line number has a meaning only within the selected family, so without one there is no
    // answer.
    if (!table_vivante() || s < 0 || listate[2] <= 0 || !lcstate[2]) return 0;
    const int k = lcstate[2][0];
    const int debut = s * nb_couches_famille + 1;
    for (int n = debut, i = 0; n < debut + nb_couches_famille; ++n)
        if (est_pose(couche(n).aff) && i++ == k) {
            *no_c = n;
            int valeur = 0;
            *actif = traitement_infos_clic(4, &valeur, 0) == 1 ? 1 : 0;
            return 1;
        }
    return 0;
}

int couche_fct_maj_liste_state(int liste)
{
    if (!table_vivante()) return 0;
    if (liste == 1) {
        int f = -1;
        if (!no_famille_couche_state(&f)) return 0;
        istate[IS_COUCHE_CHOISIE] = f * nb_couches_famille + 1;
        // Another family means other layers, so list 2 is rebuilt at once, with the family's first
        // layer selected.
        reconstruit(2);
        bstate[BS_COUCHES_FAMILLE_VISIBLES] = famille(f).vis == '0' ? 0 : 1;
        bstate[BS_COUCHES_FAMILLE_RECHERCHE] = famille(f).rec == '0' ? 0 : 1;
        ecrit_sstate(54, famille(f).nom);
        reaffiche_un_item_panels(1, 54);
        reaffiche_un_item_panels(2, 209);
        reaffiche_un_item_panels(2, 210);
    } else if (liste == 2) {
        int n = 0, actif = 0;
        if (!no_couche_state(&n, &actif)) return 0;
        istate[IS_COUCHE_CHOISIE] = n;
        if (actif) maj_nom_couche_active(n);
        const int w = fenetre_couche;
        // Without a valid window the switch shows on.
        bstate[BS_COUCHE_VISIBLE_FENETRE] = fenetre_valide(w) && cv[w][n] == '0' ? 0 : 1;
        bstate[BS_COUCHE_RECHERCHE_FENETRE] = fenetre_valide(w) && fc[w][n] == '0' ? 0 : 1;
        ecrit_sstate(55, couche(n).nom);
        reaffiche_un_item_panels(1, 55);
        reaffiche_un_item_panels(2, 212);
        reaffiche_un_item_panels(2, 213);
    }
    return 0;
}

int affecte_vis_rec_couche(int n, char c, int vis)
{
    // Returns 1 for a refused number as well, so the result does not tell whether a flag changed.
    if (!table_vivante() || n < 1 || n > nb_couches()) return 1;
    (vis ? couche(n).vis : couche(n).rec) = c;
    // Table and window are written together to stay in step.
    if (fenetre_valide(fenetre_couche)) (vis ? cv : fc)[fenetre_couche][n] = c;
    recrit_couche(n);
    return 1;
}

int inverse_vis_rec_couche(int ind, int cas)
{
    if (!table_vivante() || !couche_choisie()) return 0;
    if (ind == 1 && (cas == 0 || cas == 1)) {
        // The family and layer switches rewrite single lines, while the two operations on the
        // whole table rebuild both lists. The rebuilding also sets the switches again from the
        // selected family and layer.
        bascule_famille(cas == 0);
    } else if (ind == 1 && cas == 2) {
        applique_partout();
        reconstruit_listes();
    } else if (ind == 1 && cas == 3) {
        inverse_tout();
        reconstruit_listes();
    } else if (ind == 2 && (cas == 0 || cas == 1)) {
        const int n = couche_choisie();
        affecte_vis_rec_couche(n, inverse(cas == 0 ? couche(n).vis : couche(n).rec), cas == 0);
        bascule_item(cas == 0 ? 212 : 213);
    }
    return 1;
}

int ajoute_supprime_couche(int ind, int cas)
{
    if (!table_vivante()) return 0;
    // ind 1 acts on families and 2 on layers; cas 0 adds and any other value removes.
    if (ind == 1) return cas == 0 ? ajoute_famille() : supprime_famille();
    if (ind == 2) return cas == 0 ? ajoute_couche() : supprime_couche();
    return 0;
}

int change_nom_couche(int ind, char* nom)
{
    if (!table_vivante() || !couche_choisie() || !nom) return 0;
    char net[TAILLE_LIGNE_TEXTE];
    snprintf(net, sizeof net, "%s", nom);
    str_trim(net, net);
    // A name of blanks alone is refused and the old one stays.
    if (!net[0]) return 0;
    // The name keeps its first 39 characters.
    net[sizeof(CARACS_COUCHE::nom) - 1] = 0;
    if (ind == 1) {
        const int s = famille_choisie();
        ecrit_sstate(54, net);
        copie_nom(famille(s).nom, net);
        reaffiche_un_item_panels(1, 54);
        recrit_famille(s);
    } else if (ind == 2) {
        const int n = couche_choisie();
        copie_nom(couche(n).nom, net);
        recrit_couche(n);
        ecrit_sstate(55, couche(n).nom);
        reaffiche_un_item_panels(1, 55);
        // The active layer's name also stands in its own text, which has to follow the change.
        if (n == istate[IS_COUCHE]) maj_nom_couche_active(n);
    } else {
        return 0;
    }
    return 1;
}

int maj_nom_couche_active(int no_c)
{
    // The number is stored even without a table; the text then shows it with an empty name.
    istate[IS_COUCHE] = no_c;
    // Layer 0 (elements without a layer) has no name.
    const char* nom = "";
    if (table_vivante() && no_c >= 1 && no_c <= nb_couches()) nom = couche(no_c).nom;
    init_chaine_no_couche(sstate[30], LONG_SSTATE, no_c, nom);
    reaffiche_un_item_panels(1, 30);
    return 0;
}

// State display buffer: rows of items bound to state slots, shown as an item window.
#include "ba_aff.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "ba_sta.h"
#include "ba_str.h"
#include "bd_loc.h"
#include "io_fer.h"
#include "io_fic.h"
#include "io_pan.h"
#include "x11_evt.h"
#include "x11_ope.h"
#include "x11_rec.h"
#include "x11_fen.h"

namespace {

// Every row array and item array comes from mallocC, exactly nl or na entries long.
PROC_AFFICMOD tampon{0, 0, 0, 0, 0, nullptr};
char titre[80] = "";
// -1 stands until a window has been run to a normal end. pinit_tampon_aff leaves these alone, so
// the next window opens where the last one was.
int pos_x = -1, pos_y = -1;  // kept for the life of the process

// Types 1 to 4 are bound to a slot in bstate, istate, rstate and sstate in that order. Other
// types, such as the label 5 and the separator 7, have no slot.
bool etat(int type) { return type >= 1 && type <= 4; }

// A new array one entry longer, the old entries copied; the old array is freed. False (and
// nothing changed) when memory runs out.
template <typename T>
bool agrandit(T*& tableau, int n)
{
    // n is the current count. The added entry is left unset and the count is not touched, so the
    // caller must fill the entry and then raise the count.
    auto* nouveau = static_cast<T*>(mallocC(static_cast<unsigned>(sizeof(T) * static_cast<size_t>(n + 1))));
    if (!nouveau)
        return false;
    if (n > 0) {
        std::memcpy(nouveau, tableau, sizeof(T) * static_cast<size_t>(n));
        // freeC is given the size of the old block, which is why the arrays must stay exactly as
        // long as their counts say. With n at 0 there is no old block to free.
        freeC(tableau, static_cast<unsigned>(sizeof(T) * static_cast<size_t>(n)));
    }
    tableau = nouveau;
    return true;
}

// The dialog's own texts are panel messages.
void texte_message(int numero, char* texte, size_t taille)
{
    // A message that cannot be read gives an empty text, and a long one is cut to taille.
    int longueur = 0;
    char t[256] = "";
    if (f_mess_pane_lire(0, numero, t, &longueur) != 0)
        t[0] = 0;
    std::snprintf(texte, taille, "%s", t);
}

// The comparison stops at the size of the label field, so longer keys that agree over that length
// count as the same.
bool meme_cle(const char* a, const char* b) { return std::strncmp(a, b, sizeof(PROC_AFFICHE::label)) == 0; }

}  // namespace

// The address of the buffer is fixed, but the arrays inside it are replaced at each append, so
// pointers to rows or items must not be kept across one.
const PROC_AFFICMOD* ptampon_aff(void) { return &tampon; }
const char* ptitre_tampon_aff(void) { return titre; }

// The arrays are dropped without being freed. A filled buffer goes through pdesalloc_tampon_aff,
// which frees them and then calls this.
int pinit_tampon_aff(void)
{
    titre[0] = 0;
    tampon = PROC_AFFICMOD{0, 0, 0, 0, 0, nullptr};
    return 0;
}

int pdesalloc_tampon_aff(void)
{
    // Item arrays go before the row array, because the pointers to them are stored in the rows.
    for (int i = 0; i < tampon.nl; ++i)
        if (tampon.ll[i].na > 0)
            freeC(tampon.ll[i].la, static_cast<unsigned>(sizeof(PROC_AFFICHE) * static_cast<size_t>(tampon.ll[i].na)));
    if (tampon.nl > 0)
        freeC(tampon.ll, static_cast<unsigned>(sizeof(PROC_LAFFICHE) * static_cast<size_t>(tampon.nl)));
    return pinit_tampon_aff();
}

int pajout_liste_tampon_aff(void)
{
    if (!agrandit(tampon.ll, tampon.nl))
        return 1;
    // A row starts with count 0 and a null array, the state agrandit expects for a first item.
    tampon.ll[tampon.nl] = PROC_LAFFICHE{0, nullptr};
    ++tampon.nl;
    return 0;
}

int pajout_titre_tampon_aff(const char* texte)
{
    char t[sizeof titre];
    std::snprintf(t, sizeof t, "%s", texte ? texte : "");
    str_trim(titre, t);
    return 0;
}

int pinit_mod_aff(PROC_AFFICHE* item)
{
    std::memset(item, 0, sizeof *item);
    return 0;
}

// Gives the position in the row, or -1, and on a match copies only the slot number into the item.
// Labels and separators are never found, so pajout_tampon_aff adds them again even when the text
// repeats.
int pcherche_tampon_aff(int ligne, PROC_AFFICHE* item)
{
    if (!etat(item->type) || tampon.nl == 0 || ligne < 0 || ligne >= tampon.nl)
        return -1;
    const PROC_LAFFICHE& l = tampon.ll[ligne];
    for (int i = 0; i < l.na; ++i)
        if (meme_cle(l.la[i].label, item->label)) {
            item->indice = l.la[i].indice;
            return i;
        }
    return -1;
}

// Takes the next slot of the block without testing its end, so bloc_plein must have been asked
// first.
int paffecte_variable_modifieur(PROC_AFFICHE* item)
{
    switch (item->type) {
    case 1:
        // The first boolean gets slot AFF_PREMIER_BOOL, since the counter starts at 0 and is
        // raised here.
        tampon.nbbool = std::max(tampon.nbbool, AFF_PREMIER_BOOL);
        item->indice = tampon.nbbool++;
        break;
    case 2:
        item->indice = tampon.nbint++;
        break;
    case 3:
        item->indice = tampon.nbreel++;
        break;
    case 4:
        // Slots 1 and 13 of sstate are never given.
        if (tampon.nbstr == 1 || tampon.nbstr == 13)
            ++tampon.nbstr;
        // Starting from 0, strings get slots 0, 2, 3 and so on to 12, then 14.
        item->indice = tampon.nbstr++;
        break;
    default:
        item->indice = 0;
    }
    return 0;
}

namespace {

// A state item whose block has no slot left is refused: its slot would lie past the block.
bool bloc_plein(int type)
{
    // These tests repeat the slot choice of paffecte_variable_modifieur, including the skipped
    // ones, and the two must change together. With nbstr at 13, it is slot 14 that has to fit.
    switch (type) {
    case 1: return std::max(tampon.nbbool, AFF_PREMIER_BOOL) >= nbt_bstate;
    case 2: return tampon.nbint >= nbt_istate;
    case 3: return tampon.nbreel >= nbt_rstate;
    case 4: return tampon.nbstr + (tampon.nbstr == 1 || tampon.nbstr == 13 ? 1 : 0) >= nbt_sstate;
    default: return false;
    }
}

}  // namespace

// Target 1 is row 0; any other target is the last row, which must not be row 0. A state item
// already in that row is not added again: the call succeeds and the item receives the existing
// slot. The same label in another row gets a slot of its own.
int pajout_tampon_aff(int cible, PROC_AFFICHE* item)
{
    if (tampon.nl == 0 || (cible != 1 && tampon.nl < 2))
        return 1;
    const int ligne = cible == 1 ? 0 : tampon.nl - 1;
    if (pcherche_tampon_aff(ligne, item) >= 0)
        return 0;
    if (bloc_plein(item->type))
        return 1;
    PROC_LAFFICHE& l = tampon.ll[ligne];
    if (!agrandit(l.la, l.na))
        return 1;
    // The slot is taken only after the array has grown, so running out of memory uses up no slot,
    // and before the copy, so the stored item carries it.
    paffecte_variable_modifieur(item);
    l.la[l.na++] = *item;
    return 0;
}

int plit_tampon_aff(int ligne, int selecteur, const char* cle, PROC_AFFICHE* item)
{
    pinit_mod_aff(item);
    // Outside selector 1, rows are counted after row 0: ligne 0 reads row 1.
    const int l = selecteur == 1 ? 0 : ligne + 1;
    if (l < 0 || l >= tampon.nl)
        return 1;
    for (int i = 0; i < tampon.ll[l].na; ++i)
        if (meme_cle(tampon.ll[l].la[i].label, cle)) {
            *item = tampon.ll[l].la[i];
            return 0;
        }
    return 1;
}

// Slot numbers repeat from one block to another, so the type must match as well. Genre 0 means
// strings, which items hold as type 4.
int ptest_indice_tampon_aff(int genre, int indice, PROC_AFFICHE* item)
{
    // Boolean slots 1 and 2 are the window's own two buttons. They are in no row, so the item is
    // left as the caller set it.
    if (genre == 1 && (indice == 1 || indice == 2))
        return 1;
    const int type = genre == 0 ? 4 : genre;
    if (type < 1 || type > 4)
        return 0;
    for (int r = 0; r < tampon.nl; ++r)
        for (int i = 0; i < tampon.ll[r].na; ++i) {
            const PROC_AFFICHE& a = tampon.ll[r].la[i];
            if (a.indice == indice && a.type == type) {
                *item = a;
                return 1;
            }
        }
    return 0;
}

int pmod_aff_erreur_domaine(const char* domaine)
{
    char m[256];
    texte_message(1316, m, sizeof m);
    const std::string t = std::string(m) + " " + (domaine ? domaine : "");
    disperr(t.c_str());
    return 0;
}

// A slot that no item of the buffer uses is ignored. A value outside the item's domain is
// reported, the slot keeps its old value and the item is displayed again.
int pmaj_mod_aff(int genre, int indice, int ival, double dval, const char* texte)
{
    PROC_AFFICHE it;
    pinit_mod_aff(&it);
    if (!ptest_indice_tampon_aff(genre, indice, &it))
        return 0;
    switch (genre) {
    case 0:
        std::snprintf(sstate[indice], LONG_SSTATE, "%s", texte ? texte : "");
        break;
    case 1:
        if (indice == 1 || indice == 2) {
            force_fin_fenetres_items();
            // Button 1 leaves 1 and button 2 leaves 0, which paffiche_tampon_aff reads once the
            // window has ended.
            bstate[BS_VALIDATION_FENETRE_ITEM] = indice == 1 ? 1 : 0;
        } else {
            bstate[indice] = ival;
        }
        break;
    case 2:
        // An empty domain accepts any value, and an integer item with mod 1 skips the test; reals
        // have no such exception.
        if (!it.domaine[0] || it.mod == 1 || int_in(ival, it.domaine)) {
            istate[indice] = ival;
        } else {
            pmod_aff_erreur_domaine(it.domaine);
            reaffiche_un_item_panels(genre, indice);
        }
        break;
    case 3:
        if (!it.domaine[0] || double_in(dval, it.domaine)) {
            rstate[indice] = dval;
        } else {
            pmod_aff_erreur_domaine(it.domaine);
            reaffiche_un_item_panels(genre, indice);
        }
        break;
    default:
        break;
    }
    return 0;
}

// A row holding only labels or separators counts as empty, and pcree_item_tampon_aff leaves it
// out.
int ptest_tampon_aff(int ligne)
{
    if (ligne < 0 || ligne >= tampon.nl)
        return 0;
    for (int i = 0; i < tampon.ll[ligne].na; ++i)
        if (etat(tampon.ll[ligne].la[i].type))
            return 1;
    return 0;
}

int pcree_item_tampon_aff(int* largeur, int* hauteur)
{
    static const char* const blocs[] = {"", "BSTATE", "ISTATE", "RSTATE", "SSTATE"};
    int w = 300, h = 0, pos0 = 20, suivante = 30;
    char ligne[320];
    for (int r = 0; r < tampon.nl; ++r) {
        if (!ptest_tampon_aff(r))
            continue;
        for (int k = 0; k < tampon.ll[r].na; ++k) {
            const PROC_AFFICHE& a = tampon.ll[r].la[k];
            // Row 0 is stacked by position, 11 units apart: 20, 31, 42. Later rows start at
            // suivante and use the item's own line offset.
            const int y = r == 0 ? pos0 + 11 * k : suivante + a.ligne;
            bool cree = true;
            if (etat(a.type))
                std::snprintf(ligne, sizeof ligne, "|%s|%d|%d|1||%s|%d,%d,%d,%d|", blocs[a.type], a.indice, a.mod,
                              a.chaine, y, a.col, a.larg, a.haut);
            else if (a.type == 5)
                std::snprintf(ligne, sizeof ligne, "|LABEL||%d|1||%s|%d,%d|", a.mod, a.chaine, y, a.col);
            else if (a.type == 7)
                std::snprintf(ligne, sizeof ligne, "|SEPARATEUR||%d|1||%s|%d,%d,%d,%d|", a.mod, a.chaine,
                              r == 0 ? pos0 : y, a.col, a.larg, a.haut);
            else
                cree = false;
            if (cree)
                cree_item(3, ligne);
            const int lc = static_cast<int>(strnlen(a.chaine, sizeof a.chaine));
            int x = a.col + 10 * a.larg, bas = y + 10 * a.haut;
            if (a.type == 1 && a.mod == 1) {
                // The text of such a boolean is counted beside it: column 50, width 1 and six
                // characters reach 50 + 10 + 60 + 20 = 140.
                x += 10 * lc + 20;
            } else if (a.type == 1 && a.mod == 3) {
                bas += 10;
                pos0 += 10;
            }
            if (a.type != 7) {
                w = std::max(w, x);
                h = std::max(h, bas);
            }
        }
        // The next row starts 25 below the lowest point reached so far.
        suivante = h + 25;
    }
    // The validation flag is cleared before the window opens, so only button 1 can make the result
    // 1.
    bstate[BS_VALIDATION_FENETRE_ITEM] = bstate[BS_GRILLE] = bstate[BS_HORAIRE] = 0;
    w = std::min(w + 80, AFF_LARGEUR_MAX);
    h = suivante;
    char oui[128], non[128];
    texte_message(64, oui, sizeof oui);
    texte_message(63, non, sizeof non);
    // At width 380 a quarter is 95, so a three-letter text starts at 95 - 30 = 65 and the other
    // button at 285 - 30 = 255.
    const int col_oui = w / 4 - 10 * static_cast<int>(std::strlen(oui));
    const int col_non = std::max(3 * (w / 4) - 10 * static_cast<int>(std::strlen(non)), 10);
    std::snprintf(ligne, sizeof ligne, "|BSTATE|1|2|1||%s|5,%d,10|", oui, col_oui);
    cree_item(3, ligne);
    std::snprintf(ligne, sizeof ligne, "|BSTATE|2|2|1||%s|5,%d,10|", non, col_non);
    cree_item(3, ligne);
    *largeur = w;
    *hauteur = h;
    return 0;
}

int paffiche_tampon_aff(int* resultat)
{
    *resultat = 0;
    int w = 0, h = 0;
    pcree_item_tampon_aff(&w, &h);
    GRX_FENETRE f;
    grx_init_fenetre(&f);
    std::snprintf(f.titre, sizeof f.titre, "%s", titre);
    f.x = pos_x;
    f.y = pos_y;
    f.droite = w;
    f.haut = std::min(h, AFF_HAUTEUR_MAX);
    if (cree_fenetre_items(3, &f) >= 0) {
        grx_affecte_fenetre_a_digitaliser(f.nofen);
        if (gere_action_fenetres_items() == 0) {
            // The position is kept only when the window's loop ends normally.
            grx_recup_position_fenetre(f.nofen, &pos_x, &pos_y);
            *resultat = bstate[BS_VALIDATION_FENETRE_ITEM] ? 1 : 0;
        }
    }
    // Pointing is released on every path, even when the window could not be created.
    grx_affecte_fenetre_a_digitaliser(-1);
    return 0;
}

// Display and pick switches: the option keys of the windows and of the main menus, lit from the
// state by their initialisers and switched by their commands, and the resets of the display and
// search state.
#include "ba_opt.h"
#include "ba_opti.h"

#include "ba_eta.h"
#include "ba_mat.h"
#include "ba_cou.h"
#include "ba_plt.h"
#include "agc_svc.h"
#include "fi_tab.h"
#include "ge_blo.h"
#include "zvlwk.h"
#include "zvgda.h"
#include "ba_mem.h"
#include "ba_msg.h"
#include "ba_sta.h"
#include "ba_str.h"
#include "ba_svc.h"
#include "ba_vue.h"
#include "bd_geo.h"
#include "bd_pla.h"
#include "gr_ent.h"
#include "gr_fen.h"
#include "gr_fen_trav.h"
#include "io_fic.h"
#include "io_fmn.h"
#include "io_pan.h"
#include "x11_ini.h"
#include "x11_pal.h"

namespace {

using baopt::ETEINT;
using baopt::montre_texte;

// Reads the lit colour from the state at each call, so a change of that setting shows the next
// time a key is drawn. ETEINT is the fixed colour 15 of a key at rest.
int allume_si(int valeur) { return valeur ? istate[IS_COULEUR_OPTION_ALLUMEE] : ETEINT; }

// Entry of a per-window array: the window's own for a window's box, entry 0 for a main key.
int entree(int fen) { return fen > 0 ? fen : 0; }
// Tests the upper bound only: zero and negative numbers pass because entree maps them to entry 0,
// the one of the main menus.
bool fenetre_valide(int fen) { return fen < NB_FENETRES_STATE; }

// Every open window redrawn, the front-most last.
void redessine_ouvertes(void)
{
    // Positions in ordfen start at 1, so the count of open windows is also the last position, and
    // a count of 0 draws nothing.
    for (int p = istate[IS_NB_FENETRES]; p >= 1; p--)
        redessine_c(ordfen[p], 1);
}

// Window fen moved to position 1 of the order; a window that is not open stays where it is.
void au_premier_plan(int fen)
{
    int p = 1;
    // The bound is tested before ordfen is read, and p ends one past the count when the window is
    // not found.
    while (p <= istate[IS_NB_FENETRES] && ordfen[p] != fen)
        p++;
    if (p > istate[IS_NB_FENETRES])
        return;
    // Copies from the high end down so that no entry is overwritten before it has moved. With the
    // order 4, 7, 2 and fen 2, p is 3: 7 goes to position 3, 4 to position 2, then 2 to position
    // 1, which gives 2, 4, 7.
    for (int k = p - 1; k >= 1; k--)
        ordfen[k + 1] = ordfen[k];
    ordfen[1] = fen;
}

// ---- Per-window switches.

struct Interrupteur {
    // Holds the address of the global pointer, not its value, so the constants below can be built
    // before the arrays exist. The pointer is followed at each use.
    int32_t* const* tableau;  // the per-window array (its pointer is set at start-up)
    // This key replaces the code argument when montre_fenetre is called for the main menus, so the
    // caller's code counts only for a window's box.
    int generale;             // key lit for the main menus
    int32_t* const* texte;    // array shown on the key, or null
    int largeur;              // width of that text
};

// The lit state comes from bc while the text comes from nc, read at the same entry. PROJFEN pairs
// bp and np in the same way.
const Interrupteur COUCHEFEN{&bc, 25252, &nc, 3};
const Interrupteur VISUGEL{&gl, 25254, nullptr, 0};
const Interrupteur VISUGEI{&gi, 25255, nullptr, 0};
const Interrupteur VISUDIM{&di, 25256, nullptr, 0};
const Interrupteur VISUCLF{&cl, 25257, nullptr, 0};
const Interrupteur PROJFEN{&bp, 25258, &np, 2};
const Interrupteur VISUALT{&ba, 25260, nullptr, 0};
const Interrupteur VISUAXE{&ax, 30091, nullptr, 0};

// Shows a switch without changing it. The in_ functions call it directly, and bascule_fenetre
// reaches it through the initialiser it is given, once the new value is stored.
int montre_fenetre(const Interrupteur& s, int code, int fen)
{
    if (!fenetre_valide(fen))
        return 0;
    const int e = entree(fen);
    const int32_t v = (*s.tableau)[e];
    // The altitude filter is on for its cases 1 to 3 only.
    const bool allume = s.tableau == &ba ? v >= 1 && v <= 3 : v != 0;
    const int couleur = allume ? istate[IS_COULEUR_OPTION_ALLUMEE] : ETEINT;
    char texte[BA_STR_TAMPON] = "";
    if (s.texte)
        str_ftoa(texte, (*s.texte)[e], s.largeur, 0);
    // A window's box is drawn in that window, so the window is selected first. A main key goes
    // through affichefctm when it carries a text and through allumefctm when only its colour
    // changes.
    if (fen > 0) {
        select_fenetre(fen);
        affcasegfx(code, couleur, texte);
    } else if (s.texte) {
        affichefctm(s.generale, couleur, texte);
    } else {
        allumefctm(s.generale, couleur);
    }
    return 0;
}

// Flips one entry and lets the initialiser of the same switch redraw the key. The value must
// change before that call, since the initialiser reads the array; any nonzero value becomes 0.
int bascule_fenetre(const Interrupteur& s, int (*initialiseur)(int, int), int code, int fen)
{
    if (!fenetre_valide(fen))
        return 0;
    int32_t& v = (*s.tableau)[entree(fen)];
    v = v ? 0 : 1;
    initialiseur(code, fen);
    // Entry 0 belongs to no window, so a main key changes its entry and its look without a redraw.
    // For a window, the order changes before the drawing.
    if (bstate[BS_REDESSIN_AUTO] && fen > 0) {
        au_premier_plan(fen);
        redessine_c(fen, 1);
    }
    return 0;
}

// ---- Global switches.

int montre_globale(int code, int k)
{
    allumefctm(code, allume_si(bstate[k]));
    return 0;
}

// The key shows the value about to be taken.
int bascule_directe(int code, int k)
{
    // The key is drawn before the item flips, so the test is inverted: an item at 0 lights the key
    // and then becomes 1.
    allumefctm(code, bstate[k] ? ETEINT : istate[IS_COULEUR_OPTION_ALLUMEE]);
    bstate[k] = bstate[k] ? 0 : 1;
    // With automatic redraw off, the new value waits in bstate and the open windows keep their
    // present picture.
    if (bstate[BS_REDESSIN_AUTO])
        redessine_ouvertes();
    return 0;
}

// Unlike bascule_directe, this neither writes bstate nor redraws: it passes the wanted value, 0 or
// 1, to maj_state.
int bascule_par_etat(int code, int k)
{
    // The colour is worked out from the old value, before maj_state is called, so it stands for
    // the value being requested.
    allumefctm(code, bstate[k] ? ETEINT : istate[IS_COULEUR_OPTION_ALLUMEE]);
    char vide[1] = "";
    maj_state(1, k, 0, bstate[k] ? 0 : 1, 0.0, vide);
    return 0;
}

// ---- Keys that name their value.

struct Nomme {
    // item is an index in bstate; the two others are message numbers of group 0, for a nonzero
    // item and for a zero one.
    int item, quand_mis, quand_clair;
};

// With bstate[14] at 0 the key shows message 267; with any other value it shows message 62.
const Nomme POLAIRE{14, 62, 267};
const Nomme HORAIRE{2, 121, 122};
const Nomme ILLIMITE{3, 123, 124};
const Nomme MODHIS{69, 1017, 1018};
const Nomme CREEGROUPE{70, 1019, 1020};
const Nomme SERIEPARALLEL{55, 918, 917};
// Used for display only, by in_status_simulation; no command here switches item 66 through this
// entry.
const Nomme SIMULATION{66, 970, 971};

// The key stays lit in both states, because the text alone tells them apart.
int montre_nomme(const Nomme& n, int code)
{
    montre_texte(code, istate[IS_COULEUR_OPTION_ALLUMEE], bstate[n.item] ? n.quand_mis : n.quand_clair);
    return 0;
}

int bascule_nomme(const Nomme& n, int code)
{
    const int k = n.item;
    // The messages are swapped compared with montre_nomme, since the item still holds its old
    // value here. For POLAIRE at 0, message 62 is shown and then 1 is requested.
    montre_texte(code, istate[IS_COULEUR_OPTION_ALLUMEE], bstate[k] ? n.quand_clair : n.quand_mis);
    char vide[1] = "";
    maj_state(1, k, 0, bstate[k] ? 0 : 1, 0.0, vide);
    return 0;
}

// ---- Elements made visible again, from element 12 on.

void tout_visible(void)
{
    for (int n = 12; !fin_elt(n); n++)
        if (!l_visu(n))
            e_visu(n);
}

// Common path of the two search resets, which differ by the number of inversions after the reset
// and by the window filter they leave.
int reinit_recherche(int inversions, int filtre)
{
    reinit_tout_etat();
    for (int i = 0; i < inversions; i++)
        inverse_affiche_etat_a_t();
    // Stored after the reset and the inversions, so the filter ends with the caller's value
    // whatever those calls do to it, and before the panel item is shown again.
    bstate[BS_FILTRE_FENETRES] = filtre;
    reaffiche_un_item_panels(2, 308);
    return 0;
}

}  // namespace

int in_couchefen(int code, int fen) { return montre_fenetre(COUCHEFEN, code, fen); }
int in_visugel(int code, int fen) { return montre_fenetre(VISUGEL, code, fen); }
int in_visugei(int code, int fen) { return montre_fenetre(VISUGEI, code, fen); }
int in_visudim(int code, int fen) { return montre_fenetre(VISUDIM, code, fen); }
int in_visuclf(int code, int fen) { return montre_fenetre(VISUCLF, code, fen); }
int in_projfen(int code, int fen) { return montre_fenetre(PROJFEN, code, fen); }
int in_visualt(int code, int fen) { return montre_fenetre(VISUALT, code, fen); }
int in_visuaxe(int code, int fen) { return montre_fenetre(VISUAXE, code, fen); }

// Each command passes the initialiser of its own switch; a mismatched pair would flip one array
// and show another. visualt stands apart because its window case has more than two values.
int couchefen(int code, int fen) { return bascule_fenetre(COUCHEFEN, in_couchefen, code, fen); }
int visugel(int code, int fen) { return bascule_fenetre(VISUGEL, in_visugel, code, fen); }
int visugei(int code, int fen) { return bascule_fenetre(VISUGEI, in_visugei, code, fen); }
int visudim(int code, int fen) { return bascule_fenetre(VISUDIM, in_visudim, code, fen); }
int visuclf(int code, int fen) { return bascule_fenetre(VISUCLF, in_visuclf, code, fen); }
int projfen(int code, int fen) { return bascule_fenetre(PROJFEN, in_projfen, code, fen); }
int visuaxe(int code, int fen) { return bascule_fenetre(VISUAXE, in_visuaxe, code, fen); }

// The altitude display: a window's case steps 1, 2, 3, 0; from 0 the altitude is asked first,
// inside the guard's counters only (no depth limit, no key, bstate[BS_CACHE_AFFICHAGE] left alone).
int visualt(int code, int fen)
{
    if (!fenetre_valide(fen))
        return 0;
    // The main key only flips entry 0 between 0 and 1 and asks for no altitude.
    if (fen <= 0) {
        ba[0] = ba[0] ? 0 : 1;
        in_visualt(code, fen);
        return 0;
    }
    if (ba[fen] != 0) {
        // A window at 1 goes to 2, at 2 to 3, and at 3 to 0, which turns the filter off. The
        // altitude in al is not changed by these steps.
        if (ba[fen] >= 1 && ba[fen] <= 3)
            ba[fen] = ba[fen] == 3 ? 0 : ba[fen] + 1;
        in_visualt(code, fen);
        au_premier_plan(fen);
        redessine_c(fen, 1);
        return 0;
    }
    // The same command is already waiting for its altitude, so a second call returns without
    // asking again.
    if (noetat_com == code)
        return 0;
    // The interrupted command is kept here so that it can be put back once the question ends by an
    // answer or by a cancel.
    const int ancien = noetat_com;
    noetat_com = code;
    nombinter++;
    PARAM_MIRE_REDUIT mire{0, 0, 0.0, 0.0};
    for (;;) {
        int fenetre = 0;
        double valeur = 0.0;
        const int r = entivn(110, 0, &mire, &fenetre, &valeur);
        // RETOUR puts the same question again, with the window and the value reset to 0.
        if (r == RETOUR)
            continue;
        if (r == 0) {
            // The case and the altitude are both stored before the key and the window are drawn.
            // This redraw does not depend on bstate[BS_REDESSIN_AUTO], unlike the one of
            // bascule_fenetre.
            ba[fen] = 1;
            al[fen] = valeur;
            in_visualt(code, fen);
            au_premier_plan(fen);
            redessine_c(fen, 1);
        }
        // An answer and a cancel both undo the two changes made before the loop and report 0; a
        // cancel leaves ba and al as they were.
        if (r == 0 || r == ANNULE) {
            nombinter--;
            noetat_com = ancien;
            return 0;
        }
        // Another code is a function chosen during the question. It goes back to the caller, and
        // the counter and noetat_com are not put back here, as in garde.
        init_zoom();
        return r;
    }
}

// The item number must be the same as in the command of the same name below: in_acpointtrou reads
// item 8 and acpointtrou flips item 8.
int in_acpointtrou(int code, int) { return montre_globale(code, 8); }
int in_acdroite(int code, int) { return montre_globale(code, 9); }
int in_accercle(int code, int) { return montre_globale(code, 10); }
int in_accourbe(int code, int) { return montre_globale(code, 34); }
int in_accarreau(int code, int) { return montre_globale(code, 38); }
int in_acpolyedre(int code, int) { return montre_globale(code, 41); }
int in_acvolume(int code, int) { return montre_globale(code, 59); }
int in_acbloc(int code, int) { return montre_globale(code, 65); }
int in_acentitelibre(int code, int) { return montre_globale(code, 57); }
int in_actxt(int code, int) { return montre_globale(code, 191); }
int in_accot(int code, int) { return montre_globale(code, 192); }
int in_acvisuext(int code, int) { return montre_globale(code, 5); }

// These commands write bstate themselves and, with automatic redraw on, draw every open window
// again.
int acpointtrou(int code, int) { return bascule_directe(code, 8); }
int acdroite(int code, int) { return bascule_directe(code, 9); }
int accercle(int code, int) { return bascule_directe(code, 10); }
int accourbe(int code, int) { return bascule_directe(code, 34); }
int accarreau(int code, int) { return bascule_directe(code, 38); }
int acpolyedre(int code, int) { return bascule_directe(code, 41); }
int acvolume(int code, int) { return bascule_directe(code, 59); }
int acbloc(int code, int) { return bascule_directe(code, 65); }
int acentitelibre(int code, int) { return bascule_directe(code, 57); }
int actxt(int code, int) { return bascule_directe(code, 191); }
int accot(int code, int) { return bascule_directe(code, 192); }
int acvisuext(int code, int) { return bascule_directe(code, 5); }

int in_grille(int code, int) { return montre_globale(code, 1); }
int in_acsuperposition(int code, int) { return montre_globale(code, 30); }
int in_acsuppro(int code, int) { return montre_globale(code, 32); }
int in_aclmire(int code, int) { return montre_globale(code, 37); }
int in_acattache(int code, int) { return montre_globale(code, 15); }
int in_acstoptrajet(int code, int) { return montre_globale(code, 23); }
int in_acbeep(int code, int) { return montre_globale(code, 28); }
int in_acsimoutil(int code, int) { return montre_globale(code, 26); }
int in_aconoffoutil(int code, int) { return montre_globale(code, 29); }
int in_aconoffpacman(int code, int) { return montre_globale(code, 7); }
int in_acsuite(int code, int) { return montre_globale(code, 11); }
int in_acvisuanalyse(int code, int) { return montre_globale(code, 45); }
int in_acusibatch(int code, int) { return montre_globale(code, 48); }
int in_acprofseul(int code, int) { return montre_globale(code, 49); }
int in_acpriogamme(int code, int) { return montre_globale(code, 50); }
int in_acpoles(int code, int) { return montre_globale(code, 54); }
int in_acaltitude(int code, int) { return montre_globale(code, 40); }
int in_acpiecetriedre(int code, int) { return montre_globale(code, 42); }

// The state handler keeps the grid pair (items 1 and 19) for the grid cycle: code 28 changes only
// its key's look.
int grille(int code, int) { return bascule_par_etat(code, 1); }
// These commands go through maj_state, so whatever the state handler attaches to an item is
// applied; writing bstate directly would bypass it.
int acsuperposition(int code, int) { return bascule_par_etat(code, 30); }
int acsuppro(int code, int) { return bascule_par_etat(code, 32); }
int aclmire(int code, int) { return bascule_par_etat(code, 37); }
int acattache(int code, int) { return bascule_par_etat(code, 15); }
int acstoptrajet(int code, int) { return bascule_par_etat(code, 23); }
int acbeep(int code, int) { return bascule_par_etat(code, 28); }
int acsimoutil(int code, int) { return bascule_par_etat(code, 26); }
int aconoffoutil(int code, int) { return bascule_par_etat(code, 29); }
int aconoffpacman(int code, int) { return bascule_par_etat(code, 7); }
int acsuite(int code, int) { return bascule_par_etat(code, 11); }
int acvisuanalyse(int code, int) { return bascule_par_etat(code, 45); }
int acusibatch(int code, int) { return bascule_par_etat(code, 48); }
int acprofseul(int code, int) { return bascule_par_etat(code, 49); }
int acpriogamme(int code, int) { return bascule_par_etat(code, 50); }
int acpoles(int code, int) { return bascule_par_etat(code, 54); }
int acaltitude(int code, int) { return bascule_par_etat(code, 40); }
int acpiecetriedre(int code, int) { return bascule_par_etat(code, 42); }

int in_acpolaire(int code, int) { return montre_nomme(POLAIRE, code); }
int in_achoraire(int code, int) { return montre_nomme(HORAIRE, code); }
int in_acillimite(int code, int) { return montre_nomme(ILLIMITE, code); }
int in_acmodhis(int code, int) { return montre_nomme(MODHIS, code); }
int in_accreegroupe(int code, int) { return montre_nomme(CREEGROUPE, code); }
int in_acserieparallel(int code, int) { return montre_nomme(SERIEPARALLEL, code); }
int in_status_simulation(int code, int) { return montre_nomme(SIMULATION, code); }

int acpolaire(int code, int) { return bascule_nomme(POLAIRE, code); }
int achoraire(int code, int) { return bascule_nomme(HORAIRE, code); }
int acillimite(int code, int) { return bascule_nomme(ILLIMITE, code); }
int acmodhis(int code, int) { return bascule_nomme(MODHIS, code); }
int accreegroupe(int code, int) { return bascule_nomme(CREEGROUPE, code); }

// Set directly, without the state handler.
int acserieparallel(int code, int fen)
{
    // Only 1 counts as set in this step: any other value becomes 1.
    bstate[BS_SERIEPARALLEL] = bstate[BS_SERIEPARALLEL] == 1 ? 0 : 1;
    return in_acserieparallel(code, fen);
}

// ---- Stepped choices: the key names the current step.

int in_actrait(int code, int)
{
    const int v = istate[IS_TRAIT];
    // Steps 0 to 3 give messages 662 to 665. Another value gives message 0, which montre_texte
    // turns into an empty text. Step 0 leaves the key at rest.
    montre_texte(code, v == 0 ? ETEINT : istate[IS_COULEUR_OPTION_ALLUMEE], v >= 0 && v <= 3 ? 662 + v : 0);
    return 0;
}

int in_accaracmanip(int code, int)
{
    const int v = istate[IS_CARAC_MANIP];
    // Steps 0 to 3 give messages 880 to 883, and the key is lit even at step 0.
    montre_texte(code, istate[IS_COULEUR_OPTION_ALLUMEE], v >= 0 && v <= 3 ? 880 + v : 0);
    return 0;
}

int in_acgeometrie(int code, int)
{
    const int v = istate[IS_OPTION_LECTURE_GEOMETRIE];
    // Steps 0 to 2 give messages 809 to 811, with the key at rest at step 0.
    montre_texte(code, v == 0 ? ETEINT : istate[IS_COULEUR_OPTION_ALLUMEE], v >= 0 && v <= 2 ? 809 + v : 0);
    return 0;
}

int in_affichage_outil(int code, int)
{
    const int v = istate[IS_AFFICHAGE_OUTIL];
    // The messages do not follow the order of the values, so they are chosen one by one: 0 gives
    // 980, 2 gives 981 and 3 gives 979. Value 1 leaves the key without text.
    montre_texte(code, istate[IS_COULEUR_OPTION_ALLUMEE], v == 0 ? 980 : v == 2 ? 981 : v == 3 ? 979 : 0);
    return 0;
}

int actrait(int code, int fen)
{
    // The step is stored first, because in_actrait reads it back to choose the text: 2 becomes 3,
    // and 3 returns to 0.
    istate[IS_TRAIT] = istate[IS_TRAIT] == 3 ? 0 : istate[IS_TRAIT] + 1;
    return in_actrait(code, fen);
}

int accaracmanip(int code, int fen)
{
    istate[IS_CARAC_MANIP] = istate[IS_CARAC_MANIP] + 1 >= 4 ? 0 : istate[IS_CARAC_MANIP] + 1;
    return in_accaracmanip(code, fen);
}

int acgeometrie(int code, int fen)
{
    // The cycle is 0, 1, 2, 0, and a value outside it also returns to 0.
    istate[IS_OPTION_LECTURE_GEOMETRIE] = istate[IS_OPTION_LECTURE_GEOMETRIE] == 0 ? 1 : istate[IS_OPTION_LECTURE_GEOMETRIE] == 1 ? 2 : 0;
    return in_acgeometrie(code, fen);
}

// ---- The colour functions.

// Codes 11 to 16 make current the drawing colour of the palette nearest to the one their key
// shows: black, blue, green, red, yellow, white; new elements take it.
int couleur(int code, int)
{
    static const int rvb[6][3] = {{0, 0, 0}, {0, 0, 255}, {0, 255, 0}, {255, 0, 0}, {255, 255, 0}, {255, 255, 255}};
    // Must come before the table is indexed by code - 11: code 13 reads row 2, green, while code
    // 17 would read past the six rows.
    if (code < 11 || code > 16) return 0;
    const int* voulu = rvb[code - 11];
    // The drawing colours are the nb palette entries that start at index reserve; the entries
    // below it are never candidates.
    const int reserve = grx_recup_max_couleur_reserve(), nb = grx_recup_max_couleur_trace();
    int meilleure = -1;
    long ecart_min = 0;
    for (int c = reserve; c < reserve + nb; c++) {
        int v[3] = {0, 0, 0};
        grx_recup_rgb(c, v);
        long ecart = 0;
        // Adds the squared differences of the three components. For red, an entry of 200, 30, 0
        // scores 55 x 55 + 30 x 30 = 3925. No square root is needed, as only the order of the
        // distances matters.
        for (int k = 0; k < 3; k++) ecart += long(v[k] - voulu[k]) * (v[k] - voulu[k]);
        // The first entry is taken whatever its distance, and the strict comparison then keeps the
        // lowest index when two entries are equally near.
        if (meilleure < 0 || ecart < ecart_min) meilleure = c, ecart_min = ecart;
    }
    // With no drawing colour in the palette, the current colour stays as it was.
    if (meilleure < 0) return 0;
    istate[IS_COULEUR] = meilleure;
    reaffiche_couleur_trait();
    return 0;
}

// ---- Keys that do nothing.

int in_couleur(int, int) { return 0; }
int accouleur(int, int) { return 0; }
int in_accouleur(int, int) { return 0; }
int acfiltre(int, int) { return 0; }
int in_acfiltre(int, int) { return 0; }
int acsetpolice1(int, int) { return 0; }
int in_acsetpolice1(int, int) { return 0; }
int acsetpolice2(int, int) { return 0; }
int in_acsetpolice2(int, int) { return 0; }
int choix_vue(int, int) { return 0; }

// ---- State commands.

int filtre_couleur(int, int)
{
    choix_couleur(1, bits_filtre_couleur);
    return 0;
}

// Changes the visibility of elements but leaves the display state alone, unlike
// reinit_etats_complets. The redraw comes last so that it shows the result of both earlier steps.
int annule_tous_visibles(int, int)
{
    tout_visible();
    maj_occupations_listes(2);
    redessine_ouvertes();
    return 0;
}

// Elements, general state, materials and layers are all reset before the panels and windows are
// shown again, so that neither displays a half-reset state.
int reinit_etats_complets(int, int)
{
    tout_visible();
    reinit_tout_etat();
    init_visrec_tousmateriaux();
    init_visrec_toutescouches();
    reaffiche_panels_complets();
    redessine_ouvertes();
    return 0;
}

// One inversion follows the reset here and the window filter ends at 0; the function below makes
// two inversions and leaves the filter at 1.
int annule_toute_recherche(int, int) { return reinit_recherche(1, 0); }
int reinit_toute_recherche(int, int) { return reinit_recherche(2, 1); }

// The current window goes back to the work plane, or from it to the 3D view of the version
// (isometric for version type 1, axonometric otherwise), made when the piece has none.
int inverse_plan_fenetre(int, int)
{
    // w indexes np below, so an active window outside 1 to NB_FENETRES_STATE - 1 ends the command
    // before anything changes.
    const int w = istate[IS_FENETRE_ACTIVE];
    if (w < 1 || w >= NB_FENETRES_STATE)
        return 0;
    const int p0 = istate[IS_PLAN_ACTIF];
    // The active plane is settled before the comparison with the window: work kind 1 takes it from
    // test_revolution, and otherwise a plane of type 12 gives way to plane 1.
    if (istate[IS_GENRE_TRAVAIL] == 1)
        istate[IS_PLAN_ACTIF] = test_revolution();
    else if (l_type(lire_pos_pla(istate[IS_PLAN_ACTIF])) == 12)
        istate[IS_PLAN_ACTIF] = 1;
    int cible = istate[IS_PLAN_ACTIF];
    // If the active plane is 3, a window showing plane 7 goes to plane 3, and a window already
    // showing 3 goes to the 3D view.
    if (np[w] == istate[IS_PLAN_ACTIF]) {
        const bool iso = istate[IS_GENRE_TRAVAIL] == 1;
        cible = iso ? test_isometrique() : test_axonometrique();
        // A result of 0 means that the piece has no such view: one is created, and the plane table
        // is then brought up to date before the new view is used.
        if (cible == 0) {
            cible = iso ? cree_isometrique() : cree_axonometrique();
            maj_tab_pla();
        }
    }
    // The displayed name is refreshed only when the step above really changed the active plane.
    if (istate[IS_PLAN_ACTIF] != p0)
        maj_nom_plan_actif(istate[IS_PLAN_ACTIF]);
    // The window's plane number is stored before its view is set up and drawn, and it is also the
    // number that in_projfen shows on its key.
    np[w] = cible;
    initialise_vue_fenetre(w, cible);
    redessine_c(w, 1);
    return 0;
}

// The display and pick switches on the shared X server: three tiled windows with their toggle
// boxes, one row of the table per option key (its look from the state, the command's effect on
// the state, per window and for all windows, redraws only when automatic redraw is on), the
// stepped and named keys, the resets and the plane swap of the current window.
#include "ba_dra_test.h"
#include "ba_opt.h"
#include "ba_opt_note.h"

#include "ba_mat.h"
#include "ba_cou.h"
#include "ba_plt.h"
#include "io_pan.h"
#include "agc_svc.h"
#include "fi_tab.h"
#include "ge_blo.h"
#include "zvlwk.h"
#include "zvgda.h"
#include "ba_voisins.h"
#include "ba_msg.h"
#include "ba_vue.h"
#include "bd_his.h"
#include "bd_pla.h"
#include "gr_fen_trav.h"
#include "io_fic.h"
#include "zvx11.h"

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace {

using batest::Appel;
using batest::notes;

// The whole state the switches may touch: the regular blocks, the per-window switches and the
// window order.
struct Etat {
    // Copies of bstate and istate, not references, so a snapshot stays as it was while a command
    // runs and can then be edited into the expected result.
    std::vector<int32_t> b, i;
    std::vector<double> r;
    // One row per per-window array, each with NB_FENETRES_STATE entries. The row index is the GL
    // to BA number used in the key table.
    std::vector<std::vector<int32_t>> fen;
    std::vector<double> al_;
    // Copy of the 25 order entries. ordfen runs from -7 to 17, so ordfen[k] is found at ordre[7 +
    // k]: the front window, ordfen[1], is ordre[8].
    std::vector<int> ordre;
    bool operator==(const Etat&) const = default;
};

// Takes a snapshot by value. The tests take one before a command, change in it only the entries
// the command should touch, and compare it with a second one, so an unexpected side effect on any
// covered block fails the comparison.
Etat etat()
{
    Etat e;
    e.b.assign(bstate, bstate + nbt_bstate);
    e.i.assign(istate, istate + nbt_istate);
    e.r.assign(rstate, rstate + nbt_rstate);
    // The order here fixes the row numbers: it must match the GL to BA enum and tableau(). tp and
    // nv come last and have no number there; they are only compared as part of the whole.
    for (int32_t* t : {gl, gi, di, cl, ax, bc, nc, bp, np, ba, tp, nv})
        e.fen.emplace_back(t, t + NB_FENETRES_STATE);
    e.al_.assign(al, al + NB_FENETRES_STATE);
    e.ordre.assign(ordfen_p, ordfen_p + 25);
    return e;
}

// Text of message n, used to build the expected key labels from the message file instead of
// repeating them here. It needs the message file opened in SetUp.
std::string message(int n)
{
    char t[TAILLE_TEXTE_MSG] = "";
    litmess(n, 0, t);
    return t;
}

// Common ground of the tests below: it opens the messages, the main window and three tiled
// windows, sets known colours and switches, then starts noting calls. A test acts, reads the noted
// calls with pris() and compares the state with etat().
class Switches : public gxtest::Graphics, protected batest::Base {
protected:
    bool window_manager() const override { return true; }
    void SetUp() override
    {
        Graphics::SetUp();
        // A failed ASSERT only leaves the function it stands in, so the failure of the base SetUp
        // has to be tested here before going on without a display.
        if (HasFatalFailure())
            return;
        ASSERT_TRUE(ouvre_messages((zvtest::source_dir() / "data" / "msg").string()));
        istate[IS_LARGEUR_ICONE] = 28;
        istate[IS_HAUTEUR_ICONE] = 24;
        istate[IS_NB_FENETRES] = 0;
        for (int i : {371, 372, 374, 375, 22})
            bstate[i] = 1;
        // Identity order over the whole range of ordfen, negative places included, so that the 25
        // entries copied by etat() start from known values.
        for (int k = -7; k <= 17; k++)
            ordfen[k] = k;
        fmsg_init();
        char t[256];
        ASSERT_EQ(f_mess_menu_open((zvtest::source_dir() / "data" / "msg").c_str(), t), 0);
        ASSERT_NE(open_main_window(), FEN_NON_OUVERTE);
        init_boutons_fenetres();
        ouvre(400);
        // Same reason as above: a fatal failure inside ouvre() does not by itself stop this
        // function.
        if (HasFatalFailure())
            return;
        ASSERT_EQ(ouvre_bdd_dra(), 0);
        int n = 3, numeros[NB_FEN_UTIL] = {};
        // n is passed by address, as both the number of windows wanted and the number obtained;
        // the assertion that follows checks that all three were made before numeros is read.
        cree_desfenetres_pleines(&n, numeros);
        ASSERT_EQ(n, 3);
        istate[IS_NB_FENETRES] = 3;
        for (int k = 1; k <= 3; k++) {
            const int w = numeros[k - 1];
            batest::fenetre_ouverte(w);
            pixel_units(w);
        }
        istate[IS_NB_FENETRES] = 3;
        // Window 1 in front, then 2, then 3. The redraw orders expected by the tests, such as 3,
        // 2, 1 for all windows, follow from this.
        for (int k = 1; k <= 3; k++)
            ordfen[k] = k;
        // Colour of a lit key. Several tables below write it as a plain 13, so changing it here
        // means changing them too; an unlit key is expected in 15.
        istate[IS_COULEUR_OPTION_ALLUMEE] = 13;
        istate[IS_COULEUR_FONCTION] = 2;
        bstate[BS_REDESSIN_AUTO] = 1;
        bstate[BS_FILTRE_FENETRES] = 1;
        bstate[BS_TRACE_CONTENU] = 1;
        // The records are emptied and noting is switched on only after the windows exist and the
        // display has settled, so that the redraws of the set-up are not counted as effects of a
        // key.
        voisins_appels.clear();
        voisins_notes = true;
        settle();
        notes().vide();
        // Has to come after vide(), which also switches noting off.
        notes().actif = true;
    }
    void TearDown() override
    {
        // Noting stops before the windows are closed. The Notes object is a single static one that
        // outlives the test, so it is left empty for the next.
        notes().vide();
        voisins_notes = false;
        ferme();
        close_toutes_fen_graph();
        f_mess_menu_close();
        grx_affecte_nofen_principale(-1);
        f_me_close();
        f_er_close();
        Graphics::TearDown();
    }
    // Hands over the noted calls and empties the list, so each check sees only what happened since
    // the previous pris(). Called with its result unused, it throws away the calls made while
    // preparing a case.
    std::vector<Appel> pris()
    {
        std::vector<Appel> v = notes().appels;
        notes().appels.clear();
        return v;
    }
};

// The windows redrawn, in order.
std::vector<int> redessinees(const std::vector<Appel>& v)
{
    // For a "redessine" note the field a is the window number; the mode in b is not looked at.
    std::vector<int> w;
    for (const Appel& a : v)
        if (a.quoi == "redessine")
            w.push_back(a.a);
    return w;
}

// ---- One row per option key.

enum Genre { FENETRE, DIRECT, ETAT, NOMME };

// One option key: its command, the initialiser that only shows its state, and what the common test
// should expect of them. genre selects the branch of the test, and with it which of the later
// fields are used.
struct Cle {
    int code;
    int (*commande)(int, int);
    int (*initialiseur)(int, int);
    Genre genre;
    // For a FENETRE row this is a number such as GL, for the others a direct index into bstate.
    // The two must not be mixed: GL is 0 and would also be a valid bstate index.
    int item;                // bstate item, or the per-window array's index in etat().fen
    // The code noted when the command runs with window 0, which can differ from the code passed:
    // visugel is called with 4 and lights 25254.
    int generale;            // key lit from the main menus (per-window rows)
    // Message numbers shown when the flag is 1 and when it is 0. For key 51, bstate[14] at 1 shows
    // message 62 and at 0 message 267.
    int texte_mis, texte_clair;  // named keys
};

// Per-window arrays, by their place in etat().fen.
enum { GL, GI, DI, CL, AX, BC, NC, BP, NP, BA };
// Gives the live array for a GL to BA number. The list must keep the order of etat(); otherwise
// the test would set one array and expect the change in another.
int32_t* tableau(int k)
{
    int32_t* t[] = {gl, gi, di, cl, ax, bc, nc, bp, np, ba};
    return t[k];
}

// Adding a key is adding a row. DIRECT keys redraw all open windows, ETAT keys only change their
// light, and NOMME keys stay lit and change their text. A code of 0 is replaced by 999 in the
// test.
const Cle cles[] = {
    {2, couchefen, in_couchefen, FENETRE, BC, 25252, 0, 0},
    {4, visugel, in_visugel, FENETRE, GL, 25254, 0, 0},
    {5, visugei, in_visugei, FENETRE, GI, 25255, 0, 0},
    {6, visudim, in_visudim, FENETRE, DI, 25256, 0, 0},
    {7, visuclf, in_visuclf, FENETRE, CL, 25257, 0, 0},
    {8, projfen, in_projfen, FENETRE, BP, 25258, 0, 0},
    {30091, visuaxe, in_visuaxe, FENETRE, AX, 30091, 0, 0},
    {40, acpointtrou, in_acpointtrou, DIRECT, 8, 0, 0, 0},
    {41, acdroite, in_acdroite, DIRECT, 9, 0, 0, 0},
    {42, accercle, in_accercle, DIRECT, 10, 0, 0, 0},
    {44, accourbe, in_accourbe, DIRECT, 34, 0, 0, 0},
    {45, accarreau, in_accarreau, DIRECT, 38, 0, 0, 0},
    {27, acpolyedre, in_acpolyedre, DIRECT, 41, 0, 0, 0},
    {30015, acvolume, in_acvolume, DIRECT, 59, 0, 0, 0},
    {30016, acbloc, in_acbloc, DIRECT, 65, 0, 0, 0},
    {30012, acentitelibre, in_acentitelibre, DIRECT, 57, 0, 0, 0},
    {0, actxt, in_actxt, DIRECT, 191, 0, 0, 0},
    {0, accot, in_accot, DIRECT, 192, 0, 0, 0},
    {58, acvisuext, in_acvisuext, DIRECT, 5, 0, 0, 0},
    {69, acsuperposition, in_acsuperposition, ETAT, 30, 0, 0, 0},
    {49, acsuppro, in_acsuppro, ETAT, 32, 0, 0, 0},
    {48, aclmire, in_aclmire, ETAT, 37, 0, 0, 0},
    {57, acattache, in_acattache, ETAT, 15, 0, 0, 0},
    {63, acstoptrajet, in_acstoptrajet, ETAT, 23, 0, 0, 0},
    {65, acbeep, in_acbeep, ETAT, 28, 0, 0, 0},
    {66, acsimoutil, in_acsimoutil, ETAT, 26, 0, 0, 0},
    {68, aconoffoutil, in_aconoffoutil, ETAT, 29, 0, 0, 0},
    {80, aconoffpacman, in_aconoffpacman, ETAT, 7, 0, 0, 0},
    {56, acsuite, in_acsuite, ETAT, 11, 0, 0, 0},
    {104, acvisuanalyse, in_acvisuanalyse, ETAT, 45, 0, 0, 0},
    {30003, acusibatch, in_acusibatch, ETAT, 48, 0, 0, 0},
    {30004, acprofseul, in_acprofseul, ETAT, 49, 0, 0, 0},
    {30005, acpriogamme, in_acpriogamme, ETAT, 50, 0, 0, 0},
    {30008, acpoles, in_acpoles, ETAT, 54, 0, 0, 0},
    {52, acaltitude, in_acaltitude, ETAT, 40, 0, 0, 0},
    {30006, acpiecetriedre, in_acpiecetriedre, ETAT, 42, 0, 0, 0},
    {51, acpolaire, in_acpolaire, NOMME, 14, 0, 62, 267},
    {53, achoraire, in_achoraire, NOMME, 2, 0, 121, 122},
    {54, acillimite, in_acillimite, NOMME, 3, 0, 123, 124},
    {109, acmodhis, in_acmodhis, NOMME, 69, 0, 1017, 1018},
    {110, accreegroupe, in_accreegroupe, NOMME, 70, 0, 1019, 1020},
};

// Runs every row from both starting values, with automatic redraw on and off, which makes four
// passes per key. The order of the windows is reset at each pass because a redraw may have moved
// one to the front.
TEST_F(Switches, EachOptionKeyShowsAndSwitchesItsState)
{
    for (const Cle& c : cles) {
        // 999 stands in for rows without a code: the functions are expected to pass on whatever
        // code they receive, so the noted key must carry the same number.
        const int code = c.code ? c.code : 999;
        SCOPED_TRACE(code);
        for (int depart : {0, 1}) {
            for (int redessin : {1, 0}) {
                SCOPED_TRACE("start " + std::to_string(depart) + " redraw " + std::to_string(redessin));
                bstate[BS_REDESSIN_AUTO] = redessin;
                for (int k = 1; k <= 3; k++)
                    ordfen[k] = k;
                if (c.genre == FENETRE) {
                    // Window 3's own box, then a key of the main menus (entry 0).
                    int32_t* t = tableau(c.item);
                    // All entries get the same start value, so inverting the wrong window shows up
                    // as a difference in the snapshot.
                    for (int w = 0; w < NB_FENETRES_STATE; w++)
                        t[w] = depart;
                    // Different numbers for window 3 and for entry 0. Keys 2 and 8 called from the
                    // menus must show entry 0, as "  5" and " 6"; a 17 or a 4 would mean the wrong
                    // entry was read.
                    nc[3] = 17;
                    np[3] = 4;
                    nc[0] = 5;
                    np[0] = 6;
                    pris();
                    // Taken after all the preparation, so that only the calls under test can make
                    // a difference.
                    Etat avant = etat();
                    EXPECT_EQ(c.initialiseur(code, 3), 0);
                    EXPECT_EQ(etat(), avant) << "an initialiser changes nothing";
                    EXPECT_TRUE(pris().empty()) << "a window's box is not a menu key";
                    // Only codes 4 to 7 have a toggle box checked here, at places 0 to 3: code 6
                    // is Bou_gi[3][2]. The initialiser must have put the box in line with the
                    // stored state.
                    if (code >= 4 && code <= 7) {
                        EXPECT_EQ(grx_bouton_est_il_enfonce(Bou_gi[3][code - 4]), depart == 1);
                    }
                    EXPECT_EQ(c.commande(code, 3), 0);
                    Etat apres = etat();
                    // The earlier snapshot becomes the expected state: one entry inverted,
                    // everything else as before.
                    avant.fen[c.item][3] = 1 - depart;
                    // The window comes to the front only as part of its redraw; with automatic
                    // redraw off the order has to stay 1, 2, 3.
                    if (redessin) {
                        // Window 3 to the front: 3, 1, 2.
                        avant.ordre[7 + 1] = 3;
                        avant.ordre[7 + 2] = 1;
                        avant.ordre[7 + 3] = 2;
                    }
                    EXPECT_EQ(apres, avant);
                    const std::vector<int> trois{3}, aucune;
                    EXPECT_EQ(redessinees(pris()), redessin ? trois : aucune);
                    if (code >= 4 && code <= 7) {
                        EXPECT_EQ(grx_bouton_est_il_enfonce(Bou_gi[3][code - 4]), depart == 0);
                    }
                    // From the menus: entry 0, the general key, never a redraw.
                    avant = etat();
                    EXPECT_EQ(c.commande(code, 0), 0);
                    avant.fen[c.item][0] = 1 - depart;
                    EXPECT_EQ(etat(), avant);
                    // The key shows the new value: starting from 0 the entry is now 1, so the lit
                    // colour is expected, and starting from 1 it is 15.
                    const int lit = depart == 0 ? istate[IS_COULEUR_OPTION_ALLUMEE] : 15;
                    std::vector<Appel> v = pris();
                    // Exactly one noted call, which also proves that no window was redrawn.
                    ASSERT_EQ(v.size(), 1u);
                    if (code == 2 || code == 8)
                        EXPECT_EQ(v[0], (Appel{"affiche", c.generale, lit, code == 2 ? "  5" : " 6"}));
                    else
                        EXPECT_EQ(v[0], (Appel{"allume", c.generale, lit, ""}));
                    // The rest of the body treats c.item as a bstate index, which it is not for a
                    // per-window row.
                    continue;
                }
                bstate[c.item] = depart;
                pris();
                Etat avant = etat();
                EXPECT_EQ(c.initialiseur(code, 2), 0);
                EXPECT_EQ(etat(), avant);
                std::vector<Appel> v = pris();
                // The initialiser makes one call, the one that shows the key, and so redraws
                // nothing.
                ASSERT_EQ(v.size(), 1u);
                if (c.genre == NOMME)
                    EXPECT_EQ(v[0], (Appel{"affiche", code, istate[IS_COULEUR_OPTION_ALLUMEE], message(depart ? c.texte_mis : c.texte_clair)}));
                else
                    EXPECT_EQ(v[0], (Appel{"allume", code, depart ? istate[IS_COULEUR_OPTION_ALLUMEE] : 15, ""}));
                EXPECT_EQ(c.commande(code, 2), 0);
                Etat apres = etat();
                avant.b[c.item] = 1 - depart;
                EXPECT_EQ(apres, avant);
                v = pris();
                // Not limited to one call as above, because a DIRECT key adds its redraws. The key
                // itself must still come first, at v[0].
                ASSERT_FALSE(v.empty());
                if (c.genre == NOMME)
                    EXPECT_EQ(v[0], (Appel{"affiche", code, istate[IS_COULEUR_OPTION_ALLUMEE], message(depart ? c.texte_clair : c.texte_mis)}));
                else
                    EXPECT_EQ(v[0], (Appel{"allume", code, depart ? 15 : istate[IS_COULEUR_OPTION_ALLUMEE], ""}));
                // Only the element families redraw, every open window, the front-most last.
                const std::vector<int> toutes{3, 2, 1}, aucune;
                EXPECT_EQ(redessinees(v), c.genre == DIRECT && redessin ? toutes : aucune);
            }
        }
    }
}

// The grid pair belongs to the grid cycle: code 28 lights its key for the inverted value and
// stores nothing.
TEST_F(Switches, GridKeyChangesOnlyItsLook)
{
    // Starting from 1, grille() notes colour 15 as if the grid were off while bstate keeps its 1;
    // in_grille() then shows the real value again, in the lit colour.
    for (int depart : {0, 1}) {
        bstate[BS_GRILLE] = depart;
        Etat avant = etat();
        pris();
        EXPECT_EQ(grille(28, 0), 0);
        EXPECT_EQ(etat(), avant);
        EXPECT_EQ(pris(), (std::vector<Appel>{{"allume", 28, depart ? 15 : istate[IS_COULEUR_OPTION_ALLUMEE], ""}}));
        in_grille(28, 0);
        EXPECT_EQ(pris(), (std::vector<Appel>{{"allume", 28, depart ? istate[IS_COULEUR_OPTION_ALLUMEE] : 15, ""}}));
    }
}

// The altitude case of a window steps 1, 2, 3, 0 and redraws the window whatever bstate[BS_REDESSIN_AUTO];
// from the menus it only inverts entry 0.
TEST_F(Switches, AltitudeCasesStepAndRedrawTheWindow)
{
    // Automatic redraw is off on purpose: the redraws found below can then only come from the
    // command itself.
    bstate[BS_REDESSIN_AUTO] = 0;
    struct Cas {
        int depart, apres, couleur;
    } cas[] = {{1, 2, 13}, {2, 3, 13}, {3, 0, 15}, {7, 7, 15}};
    // The last case, 7, is outside the cycle: the value is left alone, yet the window is still
    // redrawn and brought to the front.
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.depart);
        for (int k = 1; k <= 3; k++)
            ordfen[k] = k;
        ba[2] = c.depart;
        Etat avant = etat();
        pris();
        EXPECT_EQ(visualt(30090, 2), 0);
        avant.fen[BA][2] = c.apres;
        // Window 2 moves to the front of 1, 2, 3, giving 2, 1, 3; the third place does not change
        // and needs no edit.
        avant.ordre[7 + 1] = 2;
        avant.ordre[7 + 2] = 1;
        EXPECT_EQ(etat(), avant);
        EXPECT_EQ(redessinees(pris()), std::vector<int>{2});
    }
    ba[0] = 0;
    EXPECT_EQ(visualt(30090, 0), 0);
    EXPECT_EQ(ba[0], 1);
    EXPECT_EQ(pris(), (std::vector<Appel>{{"allume", 25260, 13, ""}}));
    EXPECT_EQ(nombinter, 0);
    EXPECT_EQ(noetat_com, 0);
}

// Stepped choices and the series key: the cycle and the text of the new value.
TEST_F(Switches, SteppedChoicesCycleAndNameTheirValue)
{
    // One step of a choice: start value, value after the command, message shown and colour. A
    // message of 0 means an empty text, as for actrait going from 9 to 10, where no name is
    // expected.
    struct Cas {
        int code;
        int (*commande)(int, int);
        int32_t* item;
        int depart, apres, message, couleur;
    } cas[] = {
        {46, actrait, &istate[IS_TRAIT], 0, 1, 663, 13},        {46, actrait, &istate[IS_TRAIT], 2, 3, 665, 13},
        {46, actrait, &istate[IS_TRAIT], 3, 0, 662, 15},        {46, actrait, &istate[IS_TRAIT], 9, 10, 0, 13},
        {30007, accaracmanip, &istate[IS_CARAC_MANIP], 0, 1, 881, 13}, {30007, accaracmanip, &istate[IS_CARAC_MANIP], 3, 0, 880, 13},
        {30007, accaracmanip, &istate[IS_CARAC_MANIP], 7, 0, 880, 13}, {30000, acgeometrie, &istate[IS_OPTION_LECTURE_GEOMETRIE], 0, 1, 810, 13},
        {30000, acgeometrie, &istate[IS_OPTION_LECTURE_GEOMETRIE], 1, 2, 811, 13},  {30000, acgeometrie, &istate[IS_OPTION_LECTURE_GEOMETRIE], 5, 0, 809, 15},
        {108, acserieparallel, &bstate[BS_SERIEPARALLEL], 1, 0, 917, 13}, {108, acserieparallel, &bstate[BS_SERIEPARALLEL], 2, 1, 918, 13},
    };
    // The cycles treat values past their end differently: actrait goes from 9 on to 10, while
    // accaracmanip goes from 7 back to 0. For acserieparallel, 2 becomes 1 rather than 0.
    for (const Cas& c : cas) {
        SCOPED_TRACE(std::to_string(c.code) + " from " + std::to_string(c.depart));
        *c.item = c.depart;
        Etat avant = etat();
        pris();
        EXPECT_EQ(c.commande(c.code, 0), 0);
        // The result is kept aside and the start value put back, so the whole state can be
        // compared with the snapshot without an exception for this item.
        const int32_t obtenu = *c.item;
        EXPECT_EQ(obtenu, c.apres);
        *c.item = c.depart;
        EXPECT_EQ(etat(), avant) << "nothing else changes";
        *c.item = obtenu;
        EXPECT_EQ(pris(), (std::vector<Appel>{{"affiche", c.code, c.couleur, c.message ? message(c.message) : ""}}));
    }
    // Initialisers only: a value, and the message that must name it. Value 1 of IS_AFFICHAGE_OUTIL
    // has no message, so its key is expected with an empty text.
    struct Vu {
        int (*initialiseur)(int, int);
        int32_t* item;
        int valeur, message;
    } vus[] = {{in_affichage_outil, &istate[IS_AFFICHAGE_OUTIL], 0, 980}, {in_affichage_outil, &istate[IS_AFFICHAGE_OUTIL], 2, 981},
               {in_affichage_outil, &istate[IS_AFFICHAGE_OUTIL], 3, 979}, {in_affichage_outil, &istate[IS_AFFICHAGE_OUTIL], 1, 0},
               {in_status_simulation, &bstate[BS_STATUT_SIMULATION], 1, 970}, {in_status_simulation, &bstate[BS_STATUT_SIMULATION], 0, 971}};
    for (const Vu& v : vus) {
        *v.item = v.valeur;
        pris();
        v.initialiseur(30023, 0);
        EXPECT_EQ(pris(), (std::vector<Appel>{{"affiche", 30023, 13, v.message ? message(v.message) : ""}}));
    }
}

// The keys of the choices name their value: message, separator and number.
TEST_F(Switches, ChoiceKeysNameTheirValue)
{
    // Whole numbers are padded on the left to three places: 7 gives "=  7", 12 gives "= 12" and
    // 255 just fills the field.
    istate[IS_PLAN_ACTIF] = 7;
    rstate[RS_ALTITUDE] = -3.456;
    // 2.25 is exact in binary, so one decimal is a true tie and rounds to the even digit: "=2.2",
    // not 2.3.
    rstate[RS_HAUTEUR_ETIQUETTE] = 2.25;
    istate[IS_COUCHE] = 255;
    istate[IS_GROUPE] = 12;
    rstate[RS_DECALAGE_OBSTACLE_XY] = 0.5;
    rstate[RS_DECALAGE_OBSTACLE_Z] = 10;
    rstate[RS_VISUDEP] = 1;
    // Another exact tie: -0.125 with two decimals gives -0.12. Like IS_VISUDEP's value 1.00, it is
    // padded to six places after the equals sign.
    rstate[RS_SURFACAGE] = -0.125;
    istate[IS_MULTITECHNOS] = 3;
    struct Cas {
        int (*initialiseur)(int, int);
        int code, message;
        const char* suite;
    } cas[] = {
        {in_choix_no_travail, 38, 661, "=  7"},   {in_choix_altitude, 39, 933, "=-3.46"},
        {in_choix_taille_lab, 26, 682, "=2.2"},   {in_choix_no_couche, 30013, 939, "=255"},
        {in_choix_no_groupe, 30014, 940, "= 12"}, {in_choix_offset_obs_xy, 30020, 999, "=0.50"},
        {in_choix_offset_obs_z, 30021, 1000, "=10.00"}, {in_acvisudep, 59, 580, " =  1.00"},
        {in_acsurfacage, 47, 529, " = -0.12"},    {in_multitechnos, 60, 623, " 3"},
    };
    // Taken once the values are set and compared after the whole loop: none of the initialisers
    // may alter the value it shows.
    Etat avant = etat();
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.code);
        pris();
        EXPECT_EQ(c.initialiseur(c.code, 0), 0);
        EXPECT_EQ(pris(), (std::vector<Appel>{{"affiche", c.code, 13, message(c.message) + c.suite}}));
    }
    EXPECT_EQ(etat(), avant);
}

// What the keys that do nothing leave: the whole state and no key.
TEST_F(Switches, EmptyKeysDoNothing)
{
    Etat avant = etat();
    pris();
    // The list mixes commands and initialisers, which share one signature. Each must return 0, and
    // the empty list of notes shows that none lit a key or redrew a window.
    for (auto f : {in_couleur, accouleur, in_accouleur, acfiltre, in_acfiltre, acsetpolice1, in_acsetpolice1,
                   acsetpolice2, in_acsetpolice2, choix_vue})
        EXPECT_EQ(f(11, 1), 0);
    EXPECT_EQ(etat(), avant);
    EXPECT_TRUE(pris().empty());
}

// A window number past the table is refused: nothing changes.
TEST_F(Switches, AWindowPastTheTableIsRefused)
{
    Etat avant = etat();
    // The entries go from 0 to NB_FENETRES_STATE - 1, so this is the first number outside. Both
    // commands and initialisers must test it before they index; the refusal is silent, with 0
    // returned and no key shown.
    for (auto f : {couchefen, visugel, visuaxe, visualt, in_visugel, in_projfen})
        EXPECT_EQ(f(4, NB_FENETRES_STATE), 0);
    EXPECT_EQ(etat(), avant);
    EXPECT_TRUE(pris().empty());
}

// The visibility pass leaves elements 1 to 11 alone; every window is redrawn back to front.
TEST_F(Switches, EveryElementVisibleAgainFromTwelve)
{
    // Sixteen elements, addressed below as 4 to 19, so that they lie on both sides of the limit at
    // 12.
    for (int n = 4; n < 20; n++)
        element(2, {0, 0, 0, 10, 10, 0});
    // Makes them all invisible first; element 11 must then still be invisible after the command,
    // and element 12 visible.
    for (int n = 4; n < 20; n++)
        a_visu(n);
    // Redraw is off, yet the windows are expected to be redrawn: these two commands do not depend
    // on the switch.
    bstate[BS_REDESSIN_AUTO] = 0;
    EXPECT_EQ(annule_tous_visibles(30033, 0), 0);
    for (int n = 4; n < 20; n++)
        EXPECT_EQ(l_visu(n) != 0, n >= 12) << n;
    EXPECT_EQ(redessinees(pris()), (std::vector<int>{3, 2, 1}));
    // Hidden again, otherwise the second command would pass on what the first one left.
    for (int n = 4; n < 20; n++)
        a_visu(n);
    EXPECT_EQ(reinit_etats_complets(30032, 0), 0);
    for (int n = 4; n < 20; n++)
        EXPECT_EQ(l_visu(n) != 0, n >= 12) << n;
    EXPECT_EQ(redessinees(pris()), (std::vector<int>{3, 2, 1}));
    // The count runs from SetUp over both commands, so a size of 1 means that only one of the two
    // calls reached this function.
    EXPECT_EQ(voisins_appels["init_visrec_toutescouches"].size(), 1u);
    EXPECT_EQ(voisins_appels["init_visrec_tousmateriaux"].size(), 1u);
}

// The search resets: the stored sets reset, then the element-family flags inverted once (and
// bstate[BS_FILTRE_FENETRES] cleared) or twice (and set).
TEST_F(Switches, SearchResetsInvertTheFamilyFlags)
{
    // The bstate items of the DIRECT rows, except 57 and 5, which this test leaves unchecked.
    const int familles[] = {8, 9, 10, 34, 38, 41, 59, 65, 191, 192};
    for (int k : familles)
        bstate[k] = 1;
    // One flag starts off. Simply inverting the present flags would switch it on, so finding 0
    // everywhere shows that the reset really comes first.
    bstate[BS_DROITE] = 0;
    // The stored filter sets are reset first: every family on, then inverted.
    EXPECT_EQ(annule_toute_recherche(30036, 0), 0);
    for (int k : familles)
        EXPECT_EQ(bstate[k], 0) << k;
    EXPECT_EQ(bstate[BS_FILTRE_FENETRES], 0);
    bstate[BS_DROITE] = 0;
    EXPECT_EQ(reinit_toute_recherche(30037, 0), 0);
    // The first command left these flags at 0. After the reset they are on, and two inversions
    // bring them back to 1.
    for (int k : familles)
        EXPECT_EQ(bstate[k], 1) << k;
    EXPECT_EQ(bstate[BS_FILTRE_FENETRES], 1);
}

// A view plane of the piece: its plane element (type 13, history code) and four elements.
int plan_vue(int code)
{
    // The views are looked for from element 12 on.
    int e = aj_bdd_elt();
    // Adds elements until the number reaches 12. The test on e > 0 ends the loop if no element
    // could be added.
    while (e > 0 && e < 12)
        e = aj_bdd_elt();
    // One past the highest plane number, so that a plane already in the piece is not reused.
    const int num = lit_max_pla() + 1;
    e_type(13, e);
    e_plan(num, e);
    // The 14 values of the plane element. The fifth, 0.7, is the one the swap test looks for in
    // ma[2][4].
    std::vector<double> v = {1, 0, 0, 0, 0.7, 0.7, 0, -0.7, 0.7, 0, 0, 0, 1, 1};
    e_tabfca(1, 14, v.data(), e);
    // One element of type 1 and three of type 5, all put on the new plane.
    for (int k = 0; k < 4; k++) {
        const int a = aj_bdd_elt();
        e_type(k == 0 ? 1 : 5, a);
        e_plan(num, a);
    }
    // The history has to exist before the code can be written into its entry 0; that code is what
    // marks the plane as a given view.
    EXPECT_TRUE(cre_his(e));
    EXPECT_TRUE(all_ent_his(1, e));
    e_ent_his(0, code, e);
    EXPECT_TRUE(tes_his(e)) << "before the plane table";
    maj_pla();
    int premier = 0;
    // Reads the code back after maj_pla(), so that a history lost on the way is reported here
    // rather than as a view not found later on.
    EXPECT_TRUE(valid_elt(e) && tes_his(e) && l_ent_his(0, &premier, e) && premier == code)
        << valid_elt(e) << tes_his(e) << premier;
    return num;
}

// Checks two working modes: with type 6 the swap goes to an existing view and back without
// touching the work plane; with type 1 it has to create the view and also changes the work plane.
TEST_F(Switches, PlaneSwapGoesToTheThreeDViewAndBack)
{
    istate[IS_GENRE_TRAVAIL] = 6;
    const int axo = plan_vue(12913);
    // Confirms that the new plane is recognised as the axonometric view; the rest of the test
    // depends on it.
    ASSERT_EQ(test_axonometrique(), axo);
    istate[IS_PLAN_ACTIF] = 0;
    istate[IS_FENETRE_ACTIVE] = 2;
    np[2] = 0;
    EXPECT_EQ(inverse_plan_fenetre(30034, 0), 0);
    EXPECT_EQ(np[2], axo);
    // The view is also recorded in nv, as the negative of its plane number.
    EXPECT_EQ(nv[2], -axo);
    EXPECT_EQ(ma[2][4], 0.7);
    EXPECT_EQ(redessinees(pris()), std::vector<int>{2});
    EXPECT_EQ(inverse_plan_fenetre(30034, 0), 0);
    EXPECT_EQ(np[2], 0);
    // Back on plane 0 the same matrix entry is 1.0, so the view matrix follows the plane and not
    // just its number.
    EXPECT_EQ(ma[2][4], 1.0);
    EXPECT_TRUE(voisins_appels["maj_nom_plan_actif"].empty()) << "the work plane stays";
    // Version type 1: the isometric view, made when the piece has none; the work plane becomes
    // the revolution view's (none: 0), which names the first plane active.
    istate[IS_GENRE_TRAVAIL] = 1;
    // 5 is neither the 0 passed to maj_nom_plan_actif nor the 1 expected afterwards, so the change
    // cannot go unnoticed.
    istate[IS_PLAN_ACTIF] = 5;
    np[2] = 0;
    // Precondition of this part: there is no isometric view yet, so the command has to make one.
    ASSERT_EQ(test_isometrique(), 0);
    EXPECT_EQ(inverse_plan_fenetre(30034, 0), 0);
    EXPECT_EQ(voisins_appels["maj_nom_plan_actif"], std::vector<int>{0});
    EXPECT_EQ(istate[IS_PLAN_ACTIF], 1);
    EXPECT_EQ(voisins_appels["cree_isometrique"].size(), 1u);
    EXPECT_GT(test_isometrique(), 0) << "the view was made";
    EXPECT_EQ(np[2], test_isometrique());
    // No current window: nothing.
    istate[IS_FENETRE_ACTIVE] = 0;
    // Taken after the active window is set to 0, so the comparison covers only the command.
    Etat avant = etat();
    EXPECT_EQ(inverse_plan_fenetre(30034, 0), 0);
    EXPECT_EQ(etat(), avant);
}

}  // namespace

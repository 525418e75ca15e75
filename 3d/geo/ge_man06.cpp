// The manipulation command (copies, in place, moved copies, copies with their own history), its
// panel state hook, the edit hooks of manipulation elements and the removal of their links.
#include "ge_man.h"

#include <cstdlib>
#include <cstring>
#include <vector>

#include "ap_cmd.h"
#include "ba_boi.h"
#include "ba_cal.h"
#include "ba_dmo.h"
#include "ba_maj_svc.h"
#include "ba_mem.h"
#include "ba_mon.h"
#include "ba_ord.h"
#include "ba_sta.h"
#include "ba_trc.h"
#include "bd_cpy.h"
#include "bd_geo.h"
#include "bd_his.h"
#include "bd_loc.h"
#include "bd_max.h"
#include "bd_pla.h"
#include "bdd.h"
#include "gr_ent.h"
#include "gr_uti.h"
#include "io_fer.h"
#include "io_fic.h"
#include "io_fmn.h"
#include "io_pan.h"

namespace {

// Each panel number is also the item number of that panel's button in FAM_VALIDE, so
// validation_panel can compare the button pressed directly with these two values.
constexpr int PANEL_COPIES = 191, PANEL_SUR_PLACE = 192;
constexpr int NOFO_COPIES = 512, NOFO_SUR_PLACE = 513, NOFO_DEPLACE = 523, NOFO_HISTO = 533;
// Steps 1 to 6 of the dialogue carry the number of the manipulation kind that starts there; 10
// lies outside that range, so the second point of a translation cannot be mistaken for a starting
// step.
constexpr int ETAPE_SECOND_POINT = 10;

// Message 0, or a message that cannot be read, gives a blank title. The text is reset after a
// failed read because the read may already have touched the buffer.
void titre_item(int famille, int item, int message)
{
    char texte[256] = "   ";
    int l = 0;
    if (message > 0 && f_mess_pane_lire(0, message, texte, &l) != 0)
        snprintf(texte, sizeof texte, "   ");
    change_titre_un_item_panels(famille, item, texte);
}

// A value item of the panel: shown with the title of message `titre`, or disabled and blank.
void item_valeur(int item, int titre)
{
    change_activite_un_item_panels(FAM_RSTATE, item, titre > 0 ? 1 : 0);
    titre_item(FAM_RSTATE, item, titre);
}

// Both panels are set together, so callers need not know which of the two is open.
void boutons_validation(int actif)
{
    change_activite_un_item_panels(FAM_VALIDE, PANEL_COPIES, actif);
    change_activite_un_item_panels(FAM_VALIDE, PANEL_SUR_PLACE, actif);
}

// Copies the parameters of the chosen kind into the shared slots RS_VECTEUR_REPETITION_X to Z and
// titles items 198 to 200 to match. reel_manipulation does the reverse and writes an entered value
// back to both places, so the two must agree on which item stands for which parameter in each
// kind.
void montre_genre(int genre)
{
    // Everything is switched on first because the previous kind may have disabled some items; each
    // case below then only has to switch off what it does not use.
    for (int i = 198; i <= 200; ++i)
        change_activite_un_item_panels(FAM_RSTATE, i, 1);
    change_activite_un_item_panels(FAM_ISTATE, 95, 1);
    // The buttons stay active for kind 1 alone: a translation can be run from the three panel
    // values, while the other kinds still need a point, an element or a plane from the dialogue.
    boutons_validation(1);
    switch (genre) {
    case 1:
        for (int k = 0; k < 3; ++k) {
            rstate[RS_VECTEUR_REPETITION_X + k] = rstate[RS_TRANSLATION_MANIP_X + k];
            item_valeur(198 + k, 834 + k);
            change_attribut_un_item_panels(FAM_RSTATE, 198 + k, 1);
        }
        break;
    case 3:
        rstate[RS_VECTEUR_REPETITION_X] = rstate[RS_ANGLE_ROTATION_MANIP];
        rstate[RS_VECTEUR_REPETITION_Y] = rstate[RS_PAS_HAUTEUR_ROTATION];
        rstate[RS_VECTEUR_REPETITION_Z] = 0;
        item_valeur(198, 837);
        item_valeur(199, 836);
        item_valeur(200, 0);
        change_attribut_un_item_panels(FAM_RSTATE, 198, 2);
        boutons_validation(0);
        break;
    case 4:
        for (int k = 0; k < 3; ++k) {
            rstate[RS_VECTEUR_REPETITION_X + k] = rstate[RS_FACTEUR_ECHELLE_X + k];
            item_valeur(198 + k, 838 + k);
            change_attribut_un_item_panels(FAM_RSTATE, 198 + k, 0);
        }
        boutons_validation(0);
        break;
    case 6:
        rstate[RS_VECTEUR_REPETITION_X] = rstate[RS_ANGLE_ROTATION_MANIP];
        rstate[RS_VECTEUR_REPETITION_Y] = rstate[RS_VECTEUR_REPETITION_Z] = 0;
        item_valeur(198, 837);
        item_valeur(199, 0);
        item_valeur(200, 0);
        change_attribut_un_item_panels(FAM_RSTATE, 198, 2);
        boutons_validation(0);
        break;
    default:  // the two symmetries
        for (int i = 198; i <= 200; ++i) {
            rstate[i] = 0;
            item_valeur(i, 0);
        }
        change_activite_un_item_panels(FAM_ISTATE, 95, 0);
        boutons_validation(0);
        break;
    }
    for (int i = 198; i <= 200; ++i)
        reaffiche_un_item_panels(FAM_RSTATE, i);
}

// The group array items: mode 1 fills the frame (no values), 2 counts, 3 steps.
void montre_mode_groupe(int mode)
{
    // The three values restart from zero at each change of mode, so a number entered under one
    // mode is not reread under the other. Titles are consecutive messages: mode 3 with k = 1 gives
    // item 205 the message 845.
    for (int k = 0; k < 3; ++k) {
        rstate[RS_RESEAU_X + k] = 0;
        if (mode == 2 || mode == 3) {
            change_activite_un_item_panels(FAM_RSTATE, 204 + k, 1);
            titre_item(FAM_RSTATE, 204 + k, (mode == 2 ? 841 : 844) + k);
        } else {
            change_activite_un_item_panels(FAM_RSTATE, 204 + k, 0);
            titre_item(FAM_RSTATE, 204 + k, 0);
        }
        reaffiche_un_item_panels(FAM_RSTATE, 204 + k);
    }
}

// The result tells whether the item belongs to this function, not whether the value was accepted:
// a scale factor below tolmC is ignored, the old one stays, and the answer is still true.
bool reel_manipulation(int item, double v)
{
    const int genre = istate[IS_GENRE_MANIPULATION];
    if (item == 198) {
        if (genre == 1)
            rstate[RS_VECTEUR_REPETITION_X] = rstate[RS_TRANSLATION_MANIP_X] = v;
        else if (genre == 3 || genre == 6)
            rstate[RS_VECTEUR_REPETITION_X] = rstate[RS_ANGLE_ROTATION_MANIP] = v;
        else if (genre == 4 && v >= tolmC) {
            // A scale factor spreads to the axes after it: item 198 sets all three, item 199 sets
            // Y and Z, item 200 sets Z alone. Entering 2, 3, 4 from top to bottom therefore gives
            // 2, 3, 4, whereas entering 198 last would overwrite the other two.
            rstate[RS_VECTEUR_REPETITION_X] = rstate[RS_VECTEUR_REPETITION_Y] = rstate[RS_VECTEUR_REPETITION_Z] = v;
            rstate[RS_FACTEUR_ECHELLE_X] = rstate[RS_FACTEUR_ECHELLE_Y] = rstate[RS_FACTEUR_ECHELLE_Z] = v;
            reaffiche_un_item_panels(FAM_RSTATE, 199);
            reaffiche_un_item_panels(FAM_RSTATE, 200);
        }
        return true;
    }
    if (item == 199) {
        if (genre == 1)
            rstate[RS_VECTEUR_REPETITION_Y] = rstate[RS_TRANSLATION_MANIP_Y] = v;
        else if (genre == 3)
            rstate[RS_VECTEUR_REPETITION_Y] = rstate[RS_PAS_HAUTEUR_ROTATION] = v;
        else if (genre == 4 && v >= tolmC) {
            rstate[RS_VECTEUR_REPETITION_Y] = rstate[RS_VECTEUR_REPETITION_Z] = v;
            rstate[RS_FACTEUR_ECHELLE_Y] = rstate[RS_FACTEUR_ECHELLE_Z] = v;
            reaffiche_un_item_panels(FAM_RSTATE, 200);
        }
        return true;
    }
    if (item == 200) {
        if (genre == 1)
            rstate[RS_VECTEUR_REPETITION_Z] = rstate[RS_TRANSLATION_MANIP_Z] = v;
        else if (genre == 4 && v >= tolmC)
            rstate[RS_VECTEUR_REPETITION_Z] = rstate[RS_FACTEUR_ECHELLE_Z] = v;
        return true;
    }
    return false;
}

// ---- The dialogue of the command.

struct Saisie {
    // What the steps of one run share. The record belongs to manipulation, which outlives the
    // dialogue; fen keeps the window of the last input from step to step, and the steps use a
    // click only when it is above 0.
    int nofo;
    MANIPULATION* man;
    int fen = 0;
};

// The sign of the code picks the channel: positive goes to dispe, negative to xerreur, and 0 shows
// nothing.
void affiche_erreur(int err)
{
    if (err > 0)
        dispe(err, 0, 0);
    else if (err < 0)
        xerreur(err);
}

// The range test comes first so that an index outside 0 to MAXELT_gen - 1 never reaches the
// element table.
bool selectionne(int e) { return e >= 0 && e < MAXELT_gen && valid_elt(e) && l_manip(e); }

// Codes how the first point is attached, in tens: 50 when two elements were found, 20 for one of
// type 1, 60 for one of another type, 0 for a free point. The units are left for the second point
// of a translation, which adds 5, 2 or 6.
int creat_premier(int nb, int type)
{
    if (nb == 2)
        return 50;
    if (nb == 1)
        return type == 1 ? 20 : 60;
    return 0;
}

// After an input: a click asking for the selection, or the selection asked for, hands over to it.
int vers_selection(Saisie& s, int r)
{
    // Only an input that ended normally is tested for a selection click. On 500 the command leaves
    // its number in nofo_select, as manipulation does when it finds no valid selection.
    int modf = 0;
    if (r == 0 && traitement_infos_clic(5, &modf, s.fen) != 0)
        r = 500;
    if (r == 500)
        nofo_select = s.nofo;
    return r;
}

bool validation_panel()
{
    const int p = recup_panel_validation();
    return p == PANEL_COPIES || p == PANEL_SUR_PLACE;
}

// The type and the number found are cleared first, because some callers read them without testing
// the answer. The reference plane goes straight into the record even when t is a scratch copy.
int pique(Saisie& s, int iext, int mode, double x, double y, TRIPLET& t, int* type, int* nb)
{
    *type = 0;
    *nb = 0;
    return point_digit(iext, mode, s.fen, MAXELT_gen, x, y, t.pt, &s.man->nplan_ref, &t.p0, &t.m0, &t.p1, &t.m1,
                       type, nb);
}

void complete(MANIPULATION& m, int typdef, int creat, int nb_fois)
{
    m.typdef = typdef;
    m.creat = creat;
    m.nb_fois = nb_fois;
}

// One step; *fini when the record is complete. The input's answer.
int etape_manip(Saisie& s, int etape, int* suite, bool* fini)
{
    MANIPULATION& m = *s.man;
    PARAM_MIRE mire;
    init_param_mire(&mire);
    double x = 0, y = 0, val[NB_VAL_ENTREE] = {};
    int nb = 0, r = 0, type = 0, trouves = 0;
    const int mode = etape == 5 ? 4 : etape == 6 ? 1 : 0;
    const int couleur = etape == 5 || etape == 6 ? 0 : -1;
    // Only this step has an earlier point to show, so it alone passes the first point and its
    // plane along with the input.
    if (etape == ETAPE_SECOND_POINT) {
        mire.t = 101;
        mire.fen = m.nplan_ref;
        memcpy(mire.e1, m.tri[0].pt, sizeof m.tri[0].pt);
    }
    init_mask_flying_enculator(s.nofo, 1, mode, couleur, 0, 1);
    switch (etape) {
    case 1:
    case 5:
        r = entreedvn(etape == 1 ? 320 : 1177, 0, &mire, &s.fen, &x, &y, val, &nb);
        break;
    case ETAPE_SECOND_POINT:
        r = entreed(13, 0, &mire, &s.fen, &x, &y);
        break;
    case 2:
        r = entreed(1005, 0, &mire, &s.fen, &x, &y);
        break;
    default:
        r = entreedvnm(etape == 3 ? 1004 : etape == 4 ? 108 : 1178, 0, &mire, &s.fen, &x, &y, val, &nb);
        break;
    }
    // Undone right after the input and before any return below, so that no answer leaves the mask
    // of this step in place.
    annule_mask_flying_enculator();
    // In step 2 a click designates the element of the symmetry, so it is not offered to the
    // selection; only an explicit 500 hands over there.
    if (etape != 2 && !(etape == ETAPE_SECOND_POINT && r == RETOUR))
        r = vers_selection(s, r);
    else if (r == 500)
        nofo_select = s.nofo;
    if (r != 0)
        return r;
    const bool valide = validation_panel();
    // Outside step 1 a panel validation completes nothing: returning 0 with *fini still false
    // makes dialogue_manip ask for the same step again.
    if (etape != 1 && valide)
        return 0;
    switch (etape) {
    case 1:
        if (valide) {
            // The copy takes three doubles in a row, so it relies on the X, Y and Z slots being
            // adjacent in rstate. With creat at 0, tri[0] holds the vector itself and not a point.
            memcpy(m.tri[0].pt, &rstate[RS_VECTEUR_REPETITION_X], 3 * sizeof(double));
            complete(m, 4001, 0, istate[IS_NB_REPETITIONS]);
            *fini = true;
        } else if (nb == 0 && s.fen > 0 && pique(s, bstate[BS_ATTACHE], 0, x, y, m.tri[0], &type, &trouves)) {
            // Provisional: this only records how the first point is attached, and the second point
            // decides whether the link is kept.
            m.creat = creat_premier(trouves, type);
            *suite = ETAPE_SECOND_POINT;
        }
        break;
    case ETAPE_SECOND_POINT:
        if (s.fen > 0 && pique(s, bstate[BS_ATTACHE], 0, x, y, m.tri[1], &type, &trouves)) {
            // A translation is linked at both ends or not at all: a free first point makes the
            // second one free too.
            if (m.creat == 0)
                trouves = 0;
            // When the second point rests on a single element, the link is also given up if an
            // element under either point is itself in the selection.
            if (trouves == 1 && (selectionne(m.tri[0].p0) || selectionne(m.tri[0].p1) ||
                                 selectionne(m.tri[1].p0) || selectionne(m.tri[1].p1)))
                trouves = 0;
            if (trouves == 0) {
                // For a free translation tri[0] is turned from a point into the vector: from (10,
                // 5, 0) to (30, 5, 0) it becomes (20, 0, 0). affecte_state_manip counts on this,
                // reading tri[0] as the vector when creat is 0 and subtracting the two points
                // otherwise.
                for (int k = 0; k < 3; ++k) {
                    m.tri[0].pt[k] = m.tri[1].pt[k] - m.tri[0].pt[k];
                    m.tri[1].pt[k] = 0;
                }
                m.creat = 0;
            } else {
                // Joins the two codes: a first point on one element of type 1 (20) and a second on
                // two elements (+5) give 25.
                m.creat += trouves == 2 ? 5 : type == 1 ? 2 : 6;
            }
            complete(m, 4001, m.creat, istate[IS_NB_REPETITIONS]);
            *fini = true;
        }
        break;
    case 2:
        if (s.fen > 0) {
            // The answer is ignored on purpose of the test below, which needs fewer than two
            // elements found and type 2 or 5. Any other pick leaves the step unfinished, and it is
            // asked again.
            pique(s, bstate[BS_ATTACHE], 0, x, y, m.tri[0], &type, &trouves);
            if (trouves < 2 && (type == 2 || type == 5)) {
                complete(m, 4002, 30, 1);
                *fini = true;
            }
        }
        break;
    case 3:
    case 4: {
        const int typdef = etape == 3 ? 4003 : 4014;
        // In these kinds tri[1] is not a point but the parameters: angle and height step for 4003,
        // the three factors for 4014. reinjecte_state_manip writes an edited element back into the
        // same slots.
        auto valeurs = [&] {
            if (etape == 3) {
                m.tri[1].pt[0] = rstate[RS_ANGLE_ROTATION_MANIP];
                m.tri[1].pt[1] = rstate[RS_PAS_HAUTEUR_ROTATION];
                m.tri[1].pt[2] = 0;
            } else {
                memcpy(m.tri[1].pt, &rstate[RS_FACTEUR_ECHELLE_X], 3 * sizeof(double));
            }
        };
        if (nb == 2 || nb == 3) {
            // A typed point is free, hence creat 0. With two numbers the height comes from
            // RS_ALTITUDE, where step 6 uses 0.
            m.tri[0].pt[0] = val[0];
            m.tri[0].pt[1] = val[1];
            m.tri[0].pt[2] = nb == 3 ? val[2] : rstate[RS_ALTITUDE];
            valeurs();
            m.nplan_ref = istate[IS_PLAN_ACTIF];
            complete(m, typdef, 0, istate[IS_NB_REPETITIONS]);
            *fini = true;
        } else if (nb == 0 && s.fen > 0) {
            // The pick works on a copy, so a refused click leaves the record as it was. Unlike a
            // translation, these kinds need at least one element under the point.
            TRIPLET t = m.tri[0];
            pique(s, etape == 3 ? 1 : bstate[BS_ATTACHE], 0, x, y, t, &type, &trouves);
            if (trouves == 1 || trouves == 2) {
                m.tri[0] = t;
                valeurs();
                complete(m, typdef, creat_premier(trouves, type), istate[IS_NB_REPETITIONS]);
                *fini = true;
            }
        }
        break;
    }
    case 5: {
        int plan = -1;
        if (nb > 0) {
            // The number is checked against 1 to MAXPLA_gen before the lookup, and the element
            // found must be of type 10 to 14. Otherwise message 102 is shown and the step is asked
            // again.
            plan = (int)val[0];
            const int e = plan >= 1 && plan <= MAXPLA_gen ? lire_pos_pla(plan) : 0;
            if (e <= 0 || l_type(e) < 10 || l_type(e) > 14) {
                dispe(102, 0, 1);
                break;
            }
        } else if (s.fen > 0) {
            // A click stands for the plane of its window only when it hits nothing. If an element
            // is found, plan stays at -1 and the step is repeated.
            TRIPLET t;
            init_triplet(&t);
            pique(s, 0, 4, x, y, t, &type, &trouves);
            if (trouves == 0)
                plan = np[s.fen];
        }
        if (plan >= 0) {
            // This plane is the operand of the symmetry, which is why applique does not replace it
            // with the active plane for type 4012.
            reference_vue(bstate[BS_OUI_3D], plan, &m.nplan_ref);
            complete(m, 4012, 0, 1);
            *fini = true;
        }
        break;
    }
    case 6:
        if (nb == 2 || nb == 3) {
            m.tri[0].pt[0] = val[0];
            m.tri[0].pt[1] = val[1];
            m.tri[0].pt[2] = nb == 3 ? val[2] : 0;
            m.tri[1].pt[0] = rstate[RS_ANGLE_ROTATION_MANIP];
            m.nplan_ref = istate[IS_PLAN_ACTIF];
            complete(m, 4013, 0, istate[IS_NB_REPETITIONS]);
            *fini = true;
        } else if (nb == 0 && s.fen > 0) {
            TRIPLET t = m.tri[0];
            pique(s, 0, 1, x, y, t, &type, &trouves);
            if (trouves == 1 && (type == 2 || type == 5)) {
                m.tri[0] = t;
                m.tri[1].pt[0] = rstate[RS_ANGLE_ROTATION_MANIP];
                complete(m, 4013, 30, istate[IS_NB_REPETITIONS]);
                *fini = true;
            }
        }
        break;
    }
    return 0;
}

int dialogue_manip(Saisie& s)
{
    // A stored kind outside 1 to 6 falls back to translation, as the kind is used directly as the
    // first step number.
    int genre = istate[IS_GENRE_MANIPULATION];
    if (genre < 1 || genre > 6)
        genre = 1;
    int etape = genre;
    // Steps already passed, to come back to. RETOUR on the second point pops step 1, so the first
    // point can be entered again; on any other step RETOUR ends the dialogue like every nonzero
    // answer.
    std::vector<int> pile;
    for (;;) {
        int suite = etape;
        bool fini = false;
        const int r = etape_manip(s, etape, &suite, &fini);
        if (r == RETOUR && etape == ETAPE_SECOND_POINT) {
            etape = pile.empty() ? 1 : pile.back();
            if (!pile.empty())
                pile.pop_back();
            continue;
        }
        if (r != 0)
            return r;
        if (fini)
            return 0;
        if (suite != etape)
            pile.push_back(etape);
        etape = suite;
    }
}

// ---- Applying the record.

struct Application {
    std::vector<int> listes;   // the elements handed to the engine
    // Set when an element of type 201 is among those handled; applique then rebuilds the list of
    // openings once, after success.
    bool ouvertures = false;
};

// Runs chronology, treatment and release in that order and stops at the first nonzero code. The
// record only borrows the list's storage, so the pointer is cleared before returning and cannot
// outlive the vector.
int moteur(MANIPULATION& m, std::vector<int>& liste)
{
    m.tab_mar = liste.empty() ? nullptr : liste.data();
    m.nb_mar = (int)liste.size();
    int r = trouve_chronologie_manipulation(&m);
    if (r == 0)
        r = traite_manipulation(&m);
    if (r == 0)
        r = libere_manipulation(&m);
    m.tab_mar = nullptr;
    m.nb_mar = 0;
    return r;
}

// Selection alone is not enough: the element must be valid and of a type that can be manipulated.
bool candidat(int e) { return l_manip(e) && valid_elt(e) && type_manip(l_type(e)); }

// Gives each copy a manipulation record of its own instead of handing one list to the engine. The
// bound was fixed before any copy was added, so the loop does not go on to copy its own results.
int copies_historiques(MANIPULATION& m, int dernier, Application& a)
{
    for (int e = 12; e <= dernier; ++e) {
        if (!candidat(e))
            continue;
        if (l_type(e) == 201)
            a.ouvertures = true;
        // The rank restarts at 1 for each original, and m.ind names the original and not the
        // previous copy. With nb_fois at 3, the copies of one element carry ranks 1, 2 and 3.
        m.imanip = 1;
        for (int k = 0; k < m.nb_fois; ++k) {
            m.ind = e;
            const int n = aj_cpy_bdd_elt(1, e);
            // No room for the copy: stop with code 6. The copies already made are removed by
            // applique.
            if (n < 1) {
                m.noelt = MAXELT_gen;
                return 6;
            }
            m.noelt = n;
            int r = ecrit_manipulation(&m);
            if (r == 0)
                r = exec_manipulation(552, n);
            if (r != 0)
                return r;
            m.imanip++;
        }
    }
    return 0;
}

// Types 200 to 202 go to the engine in a second pass, after all the others. An empty pass is
// skipped, and a failure in the first prevents the second.
int symetries(MANIPULATION& m, int dernier, Application& a)
{
    for (int passe = 0; passe < 2; ++passe) {
        std::vector<int> liste;
        for (int e = 4; e <= dernier; ++e) {
            if (!candidat(e))
                continue;
            const int t = l_type(e);
            // Both sides are truth values: for type 201 the left side is true, so the element is
            // left out of pass 0 and taken in pass 1.
            if ((t >= 200 && t <= 202) == (passe == 1))
                liste.push_back(e);
            if (t == 201)
                a.ouvertures = true;
        }
        if (liste.empty())
            continue;
        a.listes.insert(a.listes.end(), liste.begin(), liste.end());
        const int r = moteur(m, liste);
        if (r != 0)
            return r;
    }
    return 0;
}

int autres(MANIPULATION& m, int dernier, Application& a)
{
    std::vector<int> liste;
    for (int e = 12; e <= dernier; ++e)
        if (candidat(e)) {
            liste.push_back(e);
            if (l_type(e) == 201)
                a.ouvertures = true;
        }
    // Kept for applique, which deletes these originals when the command is a move.
    a.listes = liste;
    return moteur(m, liste);
}

// Undoes a failed run by deleting every valid element from the given position to the end of the
// table.
void supprime_depuis(int premier)
{
    for (int e = premier; !fin_elt(e); ++e)
        if (valid_elt(e))
            sup_bdd_elt(e);
}

int applique(int nofo, MANIPULATION& m, int dernier)
{
    // Taken before anything changes: in-place work alters the originals, and this saved piece is
    // what a failure restores.
    const bool sauve = sauv_bdd_dmoins(0, 0) == 1;
    istate[IS_ELEMENT_SUITE] = dernier_elt() + 1;
    if (recup_fenetre_ref() < 1)
        affecte_fenetre_ref(1);
    // First position the run can fill, noted before the engine adds anything; the cleanup after a
    // failure starts here.
    const int premier = dernier_elt() + 1;
    m.blien = bstate[BS_MODHIS];
    if (m.typdef != 4012)
        m.nplan_ref = istate[IS_PLAN_ACTIF];
    if (nofo == NOFO_SUR_PLACE) {
        m.nb_fois = 1;
        // In-place types are the copy types plus 500, so 4002 becomes 4502. The dispatch below
        // tests the remainder by 500 for that reason: 4002 and 4502 both give 2, 4012 and 4512
        // both give 12.
        m.typdef += 500;
    } else if (nofo == NOFO_DEPLACE) {
        // A move is a single copy whose originals are deleted afterwards.
        m.nb_fois = 1;
    }
    Application a;
    int r = 0;
    if (nofo == NOFO_HISTO)
        r = copies_historiques(m, dernier, a);
    else if (m.typdef % 500 == 2 || m.typdef % 500 == 12)
        r = symetries(m, dernier, a);
    else
        r = autres(m, dernier, a);
    if (r == 0) {
        // Reached on success only. The originals of a move are deleted after this point and not
        // earlier, so a failed move still has them and loses only its copies.
        prep_dmoins(nofo, 198, 0, 0);
        if (nofo == NOFO_DEPLACE)
            for (int e : a.listes)
                if (valid_elt(e))
                    sup_bdd_elt(e);
        if (a.ouvertures)
            creation_liste_ouvertures();
        for (int k = istate[IS_NB_FENETRES]; k >= 1; --k)
            redessine_c(ordfen[k], 1);
    } else if (nofo == NOFO_SUR_PLACE && sauve) {
        // Elements already transformed in place come back with the saved piece.
        relit_bdd_dmoins(0, 0);
        for (int k = istate[IS_NB_FENETRES]; k >= 1; --k)
            redessine_c(ordfen[k], 1);
    } else {
        supprime_depuis(premier);
    }
    affiche_erreur(r);
    return r;
}

}  // namespace

// Checks the selection, opens the panel, lets dialogue_manip fill the record, then has applique
// carry it out. The value returned is the next command to run, 0 meaning none; 500 asks for a
// selection first.
int manipulation(int nofo, int)
{
    CREATION_BOITE boite;
    init_moni_manip(&boite);
    MANIPULATION man;
    init_structure_manip(&man);
    man.nplan_ref = -1;
    int fen = 0, dernier = 0, plan = 0;
    if (test_manip_valid(&fen, &dernier, &plan) != 0) {
        nofo_select = nofo;
        return 500;
    }
    allumefctm(nofo, istate[IS_COULEUR_FONCTION]);
    if (recup_fenetre_ref() == 0)
        affecte_fenetre_ref(fen);
    const bool panel_192 = nofo == NOFO_SUR_PLACE || nofo == NOFO_DEPLACE;
    if (panel_192) {
        if (!panel_ouvert_ref(PANEL_SUR_PLACE))
            affiche_panel_ref(PANEL_SUR_PLACE);
    } else {
        if (!panel_ouvert_ref(PANEL_COPIES))
            affiche_panel_ref(PANEL_COPIES);
        change_activite_un_item_panels(FAM_ISTATE, 202, 1);
        change_activite_un_item_panels(FAM_BSTATE, 69, 1);
        change_activite_un_item_panels(FAM_ISTATE, 95, 1);
        for (int i = 198; i <= 200; ++i)
            change_activite_un_item_panels(FAM_RSTATE, i, 1);
        change_activite_un_item_panels(FAM_VALIDE, PANEL_COPIES, 1);
    }
    int suite = 0;
    // Brings titles, values and buttons in line with the stored kind before the first input. It
    // must follow the activations above, since it disables what the kind does not use.
    maj_state_manipulation(2, 202, istate[IS_GENRE_MANIPULATION], 0, nullptr, 0, &suite);
    Saisie s{nofo, &man};
    int r = dialogue_manip(s);
    if (r == 0) {
        applique(nofo, man, dernier);
        // In-place work names itself as the next command, which also keeps the selection for
        // another pass. The other commands end here and their selection is released below. An
        // error has already been shown by applique, so its code is not needed.
        if (nofo == NOFO_SUR_PLACE) {
            r = NOFO_SUR_PLACE;
        } else {
            nofo_select = 0;
            r = 0;
        }
    }
    // A cancel counts as a normal end, so the panel is closed and the selection released.
    if (r == ANNULE)
        r = 0;
    if (panel_192)
        supprime_panel_ref(PANEL_SUR_PLACE);
    else if (r != NOFO_COPIES)
        supprime_panel_ref(PANEL_COPIES);
    // The command itself again (its kind changed in the panel) runs on the same selection.
    if (r != 500 && r != 512 && r != 513 && r != 516 && r != nofo)
        sup_elts_manipes(recup_fenetre_ref(), 1);
    allumefctm(nofo, 15);
    return r;
}

// Here genre is the family of the value: 1 for bstate, 2 for istate, 3 for rstate. The answer is 1
// when the item is known, even if its value was refused and the old one kept, and 0 when it is not
// handled here.
int maj_state_manipulation(int genre, int item, int valeur, double reel, char*, int, int* resultat)
{
    if (genre == 1 && item == 359) {
        bstate[BS_RESEAU_GARDE_ORIENTATION] = valeur;
        return 1;
    }
    if (genre == 2) {
        if (item == 95) {
            // A count below 1 is refused, so the earlier number of repetitions stays.
            if (valeur >= 1)
                istate[IS_NB_REPETITIONS] = valeur;
            return 1;
        }
        if (item == 229 || item == 230) {
            if (valeur >= 0)
                istate[item] = valeur;
            return 1;
        }
        if (item == 202) {
            istate[IS_GENRE_MANIPULATION] = valeur;
            montre_genre(valeur);
            *resultat = get_nofo_courant();
            return 1;
        }
        if (item == 216) {
            istate[IS_MODE_RESEAU] = valeur;
            montre_mode_groupe(valeur);
            return 1;
        }
        return 0;
    }
    if (genre == 3) {
        if (item >= 204 && item <= 206) {
            // Mode 2 keeps any positive real. Otherwise the value is cut to a whole number that
            // must be at least 1: 3.7 is stored as 3, and 0.9 becomes 0 and is refused.
            if (istate[IS_MODE_RESEAU] == 2 ? reel > 0 : (double)(int)reel >= 1)
                rstate[item] = istate[IS_MODE_RESEAU] == 2 ? reel : (double)(int)reel;
            return 1;
        }
        if (item == 217 || item == 218) {
            rstate[item] = reel;
            return 1;
        }
        return reel_manipulation(item, reel) ? 1 : 0;
    }
    return 0;
}

// Loads the parameters of an existing manipulation element into the panel state for editing;
// reinjecte_state_manip is its counterpart and writes them back.
int affecte_state_manip(int e)
{
    const int typdef = affecte_state_generales(e);
    bstate[BS_MODHIS] = 1;
    istate[IS_NB_REPETITIONS] = 1;
    // Brings the type back to a panel kind: 4003 gives 3, and 4014, being more than 10 above 4000,
    // gives 4.
    istate[IS_GENRE_MANIPULATION] = typdef - 4000 > 10 ? typdef - 4010 : typdef - 4000;
    int creat = 0;
    l_ent_his(3, &creat, e);
    TRIPLET t0, t1;
    l_tri_his(0, &t0, e);
    l_tri_his(1, &t1, e);
    switch (typdef) {
    case 4001:
        // A free translation stores its vector in tri[0]; a linked one stores two points, so the
        // vector shown is their difference.
        for (int k = 0; k < 3; ++k)
            rstate[RS_TRANSLATION_MANIP_X + k] = creat == 0 ? t0.pt[k] : t1.pt[k] - t0.pt[k];
        break;
    case 4003:
        rstate[RS_ANGLE_ROTATION_MANIP] = t1.pt[0];
        rstate[RS_PAS_HAUTEUR_ROTATION] = t1.pt[1];
        break;
    case 4013:
        rstate[RS_ANGLE_ROTATION_MANIP] = t1.pt[0];
        break;
    case 4004:
    case 4014:
        memcpy(&rstate[RS_FACTEUR_ECHELLE_X], t1.pt, sizeof t1.pt);
        break;
    default:
        break;
    }
    int suite = 0;
    maj_state_manipulation(2, 202, istate[IS_GENRE_MANIPULATION], 0, nullptr, 0, &suite);
    reaffiche_un_item_panels(FAM_ISTATE, 202);
    reaffiche_un_item_panels(FAM_BSTATE, 69);
    reaffiche_un_item_panels(FAM_ISTATE, 95);
    // The kind, the history flag and the count cannot be changed on an existing element. These
    // calls must come after maj_state_manipulation, which switches the count and, for a
    // translation, the validation button back on.
    change_activite_un_item_panels(FAM_ISTATE, 202, 0);
    change_activite_un_item_panels(FAM_BSTATE, 69, 0);
    change_activite_un_item_panels(FAM_ISTATE, 95, 0);
    change_activite_un_item_panels(FAM_VALIDE, PANEL_COPIES, 0);
    if (istate[IS_GENRE_MANIPULATION] == 1 && creat != 0)
        for (int i = 198; i <= 200; ++i)
            change_activite_un_item_panels(FAM_RSTATE, i, 1);
    return typdef;
}

// Writes the edited values into the element's history and reactivates the items that
// affecte_state_manip had locked.
int reinjecte_state_manip(int e)
{
    const int typdef = reinjecte_state_generales_elt(e);
    change_activite_un_item_panels(FAM_ISTATE, 202, 1);
    change_activite_un_item_panels(FAM_BSTATE, 69, 1);
    change_activite_un_item_panels(FAM_ISTATE, 95, 1);
    for (int i = 198; i <= 200; ++i)
        change_activite_un_item_panels(FAM_RSTATE, i, 1);
    change_activite_un_item_panels(FAM_VALIDE, PANEL_COPIES, 1);
    int creat = 0;
    l_ent_his(3, &creat, e);
    if (typdef == 4001 && creat == 0) {
        TRIPLET t;
        // The stored triplet is read before it is written so that only its three coordinates
        // change and its other fields survive.
        l_tri_his(0, &t, e);
        memcpy(t.pt, &rstate[RS_TRANSLATION_MANIP_X], sizeof t.pt);
        e_tri_his(0, t, e);
        return typdef;
    }
    TRIPLET t;
    l_tri_his(1, &t, e);
    if (typdef == 4003) {
        t.pt[0] = rstate[RS_ANGLE_ROTATION_MANIP];
        t.pt[1] = rstate[RS_PAS_HAUTEUR_ROTATION];
    } else if (typdef == 4013) {
        t.pt[0] = rstate[RS_ANGLE_ROTATION_MANIP];
    } else if (typdef == 4004 || typdef == 4014) {
        memcpy(t.pt, &rstate[RS_FACTEUR_ECHELLE_X], sizeof t.pt);
    } else {
        // Nothing to write for the remaining types. A translation linked to points also ends here,
        // as its vector follows from those points and not from the panel.
        return typdef;
    }
    e_tri_his(1, t, e);
    return typdef;
}

// Needs a valid selection, like manipulation, and returns 500 without one. Links are removed from
// every valid selected element whatever its type, and the selection is then released.
int sup_liens_manip(int nofo, int)
{
    int fen = 0, dernier = 0, plan = 0;
    if (test_manip_valid(&fen, &dernier, &plan) != 0) {
        nofo_select = nofo;
        return 500;
    }
    for (int e = 12; e <= dernier; ++e)
        if (l_manip(e) && valid_elt(e))
            sup_liens_manip_elt(e);
    sup_elts_manipes(fen, 1);
    nofo_select = 0;
    return 0;
}

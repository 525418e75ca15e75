// Staircase command and dialog: the monitor of function codes 751 and 753 and of the
// modification 9091, the items of the staircase panels (93 composite, 94 helical, 95 materials)
// and list 11, and the outline and height input routines.
#include "ge_esc.h"

#include "agc_dia.h"
#include "ba_cal.h"
#include "ba_mem.h"
#include "ba_mon.h"
#include "ba_sta.h"
#include "bd_geo.h"
#include "bd_cpy.h"
#include "bd_loc.h"
#include "bdd.h"
#include "ba_dmo.h"
#include "ge_blo.h"
#include "ge_tra.h"
#include "gr_ent.h"
#include "io_fer.h"
#include "io_pan.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

namespace {

constexpr int REPRISE = 581;
constexpr int PANEL_COMPO = 93, PANEL_HELIC = 94, PANEL_MATERIAUX = 95;
// 1148 of group 0 is another command's question: the outline prompt is the staircase group's.
constexpr int GROUPE_ESC = 7, QUESTION_CONTOUR = 1148;

// A coefficient of zero or less counts as 1, so longueur can divide by the result.
double unite() { return rstate[RS_COEF_UNITE] > 0 ? rstate[RS_COEF_UNITE] : 1.0; }

// The three montre_ helpers redisplay an item from its state, but only when lect is 0. The
// handlers below pass their own lect through, so a call with lect set changes state without these
// redisplays.
void montre_r(int item, int lect)
{
    if (!lect) reaffiche_un_item_panels(FAM_RSTATE, item);
}
void montre_i(int item, int lect)
{
    if (!lect) reaffiche_un_item_panels(FAM_ISTATE, item);
}
void montre_b(int item, int lect)
{
    if (!lect) reaffiche_un_item_panels(FAM_BSTATE, item);
}
void active(int famille, int item, int oui) { change_activite_un_item_panels(famille, item, oui ? 1 : 0); }

// Returned by reference to the flag of the current panel; a panel other than 93 falls to the
// helical one. nb_marches makes the same choice for the count.
int& drapeau_marches() { return esc_panel_courant() == PANEL_COMPO ? bstate[BS_ESC_NBM_COMPO] : bstate[BS_ESC_NBM_SPIRHELIC]; }
int nb_marches() { return esc_panel_courant() == PANEL_COMPO ? istate[IS_ESC_NBMARCHES_COMPO] : istate[IS_ESC_NBMARCHES_SPIRHELIC]; }
bool helical() { return esc_panel_courant() == PANEL_HELIC; }

// The going on the walking circle of radius 500 mm + diametreint / 2 for the helical steps.
double giron_helical()
{
    // One step's share of the walking circle. With a unit of 1, 1 turn, 16 steps and an inner
    // diameter of 400, the radius is 700 and the going 2 * pi * 700 / 16, about 274.9. Without a
    // positive step count the present going is returned, which avoids a division by zero.
    return istate[IS_ESC_NBMARCHES_SPIRHELIC] > 0 ? 2 * M_PI * rstate[RS_ESC_NBTOURS] * (500 * unite() + rstate[RS_ESC_DIAMETREINT] / 2) / istate[IS_ESC_NBMARCHES_SPIRHELIC] : rstate[RS_ESC_LARGM];
}

// The stride is two risers plus one going, so this must run after a change of either. A riser of
// 170 and a going of 275 give 615.
void pas_foulee(int lect)
{
    rstate[RS_ESC_FOULEE] = 2 * rstate[RS_ESC_HAUTM] + rstate[RS_ESC_LARGM];
    montre_r(216, lect);
}

// Applies a change of an on/off item. Answers 0 when the item isn't one of these; otherwise 1,
// including when the change is refused, because the redisplay at the end then puts the kept state
// back on the panel.
int booleen(int ind, int v, int lect)
{
    v = v ? 1 : 0;
    switch (ind) {
    case 274: case 275: case 276: case 277: case 278: {
        // Indexed by ind - 274, so item 276 gives code 5. These items act as push buttons: their
        // state drops back to 0 at once.
        static const int code[] = {1, 2, 5, 6, 0};
        bstate[ind] = 0;
        esc_remplit_tab_elem(code[ind - 274], 0);
        break;
    }
    case 279:
        // While a stair is being edited this item can't be switched off; leaving the switch here
        // only redisplays it. Item 294 has the same rule.
        if (escalier_edition && !v) break;
        bstate[BS_ESC_DIAMETRES_LIES] = v;
        // Both codes lead to the same three questions in choisit_questions, but only 31 also asks
        // for the outline.
        esc_remplit_tab_elem(v ? 15 : 31, 0);
        if (v) {
            // The linked diameters keep outer = inner + 2 * width: an inner diameter of 400 and a
            // width of 1000 give 2400. Items 176, 177 and 178 in reel maintain the same relation.
            rstate[RS_ESC_DIAMETREEXT] = rstate[RS_ESC_DIAMETREINT] + 2 * rstate[RS_ESC_LONGM];
            montre_r(177, lect);
        }
        active(FAM_BSTATE, 286, v), active(FAM_RSTATE, 177, v), active(FAM_BSTATE, 281, v);
        active(FAM_RSTATE, 176, v);
        // The outer diameter is typed only when it is imposed.
        active(FAM_RSTATE, 177, v && bstate[BS_ESC_DIAMEXT]);
        break;
    case 280:
        bstate[BS_BOUTON_VIDE_ELEMENTS_ESCALIER] = 0;
        esc_detruit_tab_elem();
        break;
    // These two can't be switched off from the panel: whatever the value received, they go back to
    // 1.
    case 281: case 297: bstate[ind] = 1; break;
    case 286:
        bstate[BS_ESC_DIAMEXT] = v;
        active(FAM_RSTATE, 177, v);
        break;
    case 287:
        bstate[BS_ESC_NBTOUR] = v;
        active(FAM_RSTATE, 188, v), active(FAM_BSTATE, 303, !v), active(FAM_ISTATE, 240, bstate[BS_ESC_NBM_SPIRHELIC]);
        break;
    case 289:
        bstate[BS_ESC_CONTREMARCHE] = v;
        active(FAM_RSTATE, 181, v);
        break;
    case 290: case 291:
        bstate[ind] = v;
        active(FAM_RSTATE, 182, bstate[BS_ESC_LIMON_BIT1] || bstate[BS_ESC_LIMON_BIT0]), active(FAM_RSTATE, 183, bstate[BS_ESC_LIMON_BIT1] || bstate[BS_ESC_LIMON_BIT0]);
        break;
    case 292: case 293:
        bstate[ind] = v;
        active(FAM_RSTATE, 184, bstate[BS_ESC_MAINC_BIT1] || bstate[BS_ESC_MAINC_BIT0]);
        break;
    case 294:
        if (escalier_edition && !v) break;
        // With neither the step count nor the riser imposed, the floor height has to be, so a
        // request to free it is overridden.
        if (!drapeau_marches() && !bstate[BS_ESC_HAUTEURM]) {
            bstate[BS_ESC_HAUTEURSOL] = 1;
        } else {
            bstate[BS_ESC_HAUTEURSOL] = v;
            // The flag is set before the call and withdrawn when calcul_composants answers 0 for
            // the present count, riser and floor height.
            if (!calcul_composants(nb_marches(), rstate[RS_ESC_HAUTM], rstate[RS_ESC_HAUTSOLSOL])) bstate[BS_ESC_HAUTEURSOL] = 0;
        }
        active(FAM_RSTATE, 185, bstate[BS_ESC_HAUTEURSOL]);
        break;
    case 295:
        // The step count can be freed only while the riser is imposed; otherwise the flag is
        // forced to 1. Case 296 is the mirror rule, so these two cases can't leave both free.
        bstate[BS_ESC_NBM_COMPO] = bstate[BS_ESC_HAUTEURM] ? v : 1;
        active(FAM_ISTATE, 194, bstate[BS_ESC_NBM_COMPO]);
        calcul_composants(nb_marches(), rstate[RS_ESC_HAUTM], rstate[RS_ESC_HAUTSOLSOL]);
        break;
    case 296:
        bstate[BS_ESC_HAUTEURM] = drapeau_marches() ? v : 1;
        calcul_composants(nb_marches(), rstate[RS_ESC_HAUTM], rstate[RS_ESC_HAUTSOLSOL]);
        active(FAM_RSTATE, 186, bstate[BS_ESC_HAUTEURM]);
        break;
    case 303:
        bstate[BS_ESC_NBM_SPIRHELIC] = bstate[BS_ESC_HAUTEURM] ? v : 1;
        active(FAM_ISTATE, 240, bstate[BS_ESC_NBM_SPIRHELIC]);
        calcul_composants(nb_marches(), rstate[RS_ESC_HAUTM], rstate[RS_ESC_HAUTSOLSOL]);
        // The flag is read again after calcul_composants. Item 287, the number of turns, is open
        // to input only while the step count is not imposed.
        active(FAM_ISTATE, 240, bstate[BS_ESC_NBM_SPIRHELIC]), active(FAM_BSTATE, 287, !bstate[BS_ESC_NBM_SPIRHELIC]);
        active(FAM_RSTATE, 188, bstate[BS_ESC_NBTOUR]);
        break;
    case 490:
        bstate[BS_BOUTON_FERME_MATERIAUX_ESCALIER] = 0;
        supprime_panel_ref(PANEL_MATERIAUX);
        // Leaving the materials panel brings back the stair panel it belongs to, unless that one
        // is still open.
        if (!panel_ouvert_ref(esc_panel_courant())) affiche_panel_ref(esc_panel_courant());
        break;
    default: return 0;
    }
    montre_b(ind, lect);
    return 1;
}

// Applies a change of an integer item; 0 when the item isn't handled here. A step count is stored
// only if calcul_composants accepts it, and it goes to both the composite and helical counts so
// that the two panels agree.
int entier(int ind, int v, int lect)
{
    switch (ind) {
    case 194:
        if (calcul_composants(v, rstate[RS_ESC_HAUTM], rstate[RS_ESC_HAUTSOLSOL])) istate[IS_ESC_NBMARCHES_COMPO] = istate[IS_ESC_NBMARCHES_SPIRHELIC] = v;
        montre_i(194, lect), montre_i(240, lect);
        return 1;
    case 240:
        if (calcul_composants(v, rstate[RS_ESC_HAUTM], rstate[RS_ESC_HAUTSOLSOL])) {
            istate[IS_ESC_NBMARCHES_SPIRHELIC] = istate[IS_ESC_NBMARCHES_COMPO] = v;
            // The turns are kept and the going follows the new count, so this must come after the
            // count is stored: giron_helical reads it. At 1 turn and radius 700, going from 16 to
            // 20 steps takes the going from about 274.9 to 219.9.
            rstate[RS_ESC_LARGM] = giron_helical();
        }
        montre_i(240, lect), montre_i(194, lect), montre_r(187, lect);
        pas_foulee(lect);
        return 1;
    case 228:
        istate[IS_COMPOSANT_ESCALIER] = v;
        maj_mat_esc(v);
        montre_i(228, lect);
        return 1;
    default: return 0;
    }
}

// Lengths tested in millimetres: value > 0 and value / u at least mini.
bool longueur(double v, double mini) { return v > 0 && v / unite() >= mini; }

// Applies a typed real value, in drawing units, with limits tested in millimetres through
// longueur. A value that fails its test changes nothing, and the redisplay at the end restores the
// old one.
int reel(int ind, double v, int lect)
{
    const double u = unite();
    switch (ind) {
    case 176:
        if (longueur(v, 500)) {
            rstate[RS_ESC_LONGM] = v;
            if (bstate[BS_ESC_DIAMETRES_LIES]) rstate[RS_ESC_DIAMETREEXT] = rstate[RS_ESC_DIAMETREINT] + 2 * v, montre_r(177, lect);
        }
        break;
    case 177: {
        const double d = v - 2 * rstate[RS_ESC_LONGM];
        // A typed outer diameter moves the inner one, the width staying fixed: with a width of
        // 1000, 2400 gives 400, while 1900 would give -100 and is refused. The test d < v also
        // refuses a width that isn't positive.
        if (bstate[BS_ESC_DIAMETRES_LIES] && v > 0 && d > 0 && d < v) rstate[RS_ESC_DIAMETREEXT] = v, rstate[RS_ESC_DIAMETREINT] = d, montre_r(178, lect);
        break;
    }
    case 178:
        if (longueur(v, 200)) {
            rstate[RS_ESC_DIAMETREINT] = v;
            if (bstate[BS_ESC_DIAMETRES_LIES]) rstate[RS_ESC_DIAMETREEXT] = v + 2 * rstate[RS_ESC_LONGM], montre_r(177, lect);
        }
        break;
    case 179: if (longueur(v, 10)) rstate[RS_ESC_EPAISSEURM] = v; break;
    // No nosing is a nosing of 0.
    case 180: if (v == 0 || longueur(v, 5)) rstate[RS_ESC_NEZM] = v; break;
    case 181: case 182: if (longueur(v, 5)) rstate[ind] = v; break;
    case 183: case 184: if (longueur(v, 100)) rstate[ind] = v; break;
    case 185:
        if (longueur(v, 100) && calcul_composants(nb_marches(), rstate[RS_ESC_HAUTM], v)) rstate[RS_ESC_HAUTSOLSOL] = v;
        break;
    case 186:
        // The riser must be greater than the tread thickness; equality is accepted only while
        // BS_ESC_CONTREMARCHE is off. The value is handed to calcul_composants and not stored by
        // this case.
        if (v > 0 && (v > rstate[RS_ESC_EPAISSEURM] || (v == rstate[RS_ESC_EPAISSEURM] && !bstate[BS_ESC_CONTREMARCHE])))
            calcul_composants(nb_marches(), v, rstate[RS_ESC_HAUTSOLSOL]);
        break;
    case 187:
        if (helical()) {
            if (longueur(v, 50)) {
                rstate[RS_ESC_LARGM] = v;
                // The inverse of giron_helical: here the count is fixed and the turns follow the
                // going. With a unit of 1, an inner diameter of 400 and 16 steps, a going of 275
                // gives 4400 / (1400 * pi), about 1.0004 turns.
                rstate[RS_ESC_NBTOURS] = v * istate[IS_ESC_NBMARCHES_SPIRHELIC] / (1000 * M_PI * u + M_PI * rstate[RS_ESC_DIAMETREINT]);
                montre_r(188, lect);
            }
        } else if (longueur(v, 50) && v <= M_PI * 500 * u / 4) {
            // Outside the helical panel the going is bounded above by an eighth of a circle of
            // radius 500 mm, about 392.7 mm, and the turns are left alone.
            rstate[RS_ESC_LARGM] = v;
        }
        pas_foulee(lect);
        break;
    case 188:
        if (v > 0) {
            rstate[RS_ESC_NBTOURS] = v;
            // The turns are stored first because giron_helical reads them; the stride is then
            // recomputed from the new going.
            rstate[RS_ESC_LARGM] = giron_helical();
            montre_r(187, lect);
            pas_foulee(lect);
        }
        break;
    case 216:
        // A typed stride keeps the riser and moves the going: 630 with a riser of 170 gives 290. A
        // stride of 340 or less would leave no going and is refused.
        if (v - 2 * rstate[RS_ESC_HAUTM] > 0) {
            rstate[RS_ESC_LARGM] = v - 2 * rstate[RS_ESC_HAUTM];
            rstate[RS_ESC_FOULEE] = v;
            montre_r(187, lect);
        }
        break;
    default: return 0;
    }
    // A refused value is shown back as it stays.
    montre_r(ind, lect);
    return 1;
}

// Brings the items of a stair panel in line with the state when it opens; 0 for a panel other than
// 93 and 94. The current panel is changed first, since drapeau_marches, nb_marches and helical all
// depend on it.
int panel_ouvre(int ipan, int lect)
{
    const int ref = reference_panel(ipan);
    if (ref == PANEL_COMPO) {
        esc_change_panel(PANEL_COMPO);
        active(FAM_RSTATE, 185, bstate[BS_ESC_HAUTEURSOL]), active(FAM_ISTATE, 194, bstate[BS_ESC_NBM_COMPO]);
        active(FAM_RSTATE, 186, bstate[BS_ESC_HAUTEURM]), active(FAM_BSTATE, 281, 1), active(FAM_RSTATE, 176, 1);
        rstate[RS_ESC_LARGM] = 26.0;
    } else if (ref == PANEL_HELIC) {
        esc_change_panel(PANEL_HELIC);
        active(FAM_BSTATE, 286, bstate[BS_ESC_DIAMETRES_LIES]), active(FAM_RSTATE, 177, bstate[BS_ESC_DIAMETRES_LIES]);
        active(FAM_RSTATE, 177, bstate[BS_ESC_DIAMEXT]), active(FAM_BSTATE, 281, bstate[BS_ESC_DIAMETRES_LIES]);
        active(FAM_RSTATE, 176, bstate[BS_ESC_DIAMETRES_LIES]), active(FAM_RSTATE, 188, bstate[BS_ESC_NBTOUR]);
        active(FAM_ISTATE, 240, bstate[BS_ESC_NBM_SPIRHELIC]);
        rstate[RS_ESC_LARGM] = giron_helical();
    } else {
        return 0;
    }
    montre_r(187, lect);
    pas_foulee(lect);
    return 1;
}

// ---- Monitor.

struct MONI_ESC {
    // indelt is the edited stair, or MAXELT_gen for a new one. famille selects the parameter
    // checks, the dialog and which step-count flag is read.
    int nofo = 0, indelt = 0, famille = 751;
    PARAM_MIRE mire{};
    // The lengths of the two point tables are not held here but in the globals nbctg and nbctd,
    // which must stay exact because the tables are resized and freed by byte size.
    TRIPLET* ctg = nullptr;
    TRIPLET* ctd = nullptr;
    std::vector<int> questions;
    int contour = 0;  // 1: the outline is asked after the questions
};

// MAXELT_gen itself fails this test, which is why it serves throughout as the mark for no element.
bool valide(int e) { return e >= 0 && e < MAXELT_gen; }

void vide_triplet(TRIPLET* t)
{
    init_triplet(t);
    t->p0 = t->p1 = MAXELT_gen;
}

// The questions of the first list code: the third, the height, only when the floor height is
// free and exactly one of the steps and the riser is imposed.
void choisit_questions(MONI_ESC& m)
{
    // An empty element list counts as code 0 and takes the ordinary questions. The order matters:
    // the answers go into tri0, tri1 and tri2 in turn, and the height question is last so that it
    // can be dropped.
    const int code = nbelem > 0 ? elem[0] : 0;
    const int pas = m.famille == 753 ? bstate[BS_ESC_NBM_SPIRHELIC] : bstate[BS_ESC_NBM_COMPO];
    const bool hauteur = !bstate[BS_ESC_HAUTEURSOL] && ((pas != 0) + (bstate[BS_ESC_HAUTEURM] != 0)) == 1;
    if (code == 31 || code == 15) m.questions = {1092, 1080, 1081};
    else if (bstate[BS_ESC_TYPE_CREATION]) m.questions = {1081, 1082, 1080};
    else m.questions = {1080, 1082, 1081};
    if (!hauteur) m.questions.pop_back();
    m.contour = code == 31;
}

// One point answer into t: a pick or typed values; 0 when no point came of it.
bool lit_point(MONI_ESC& m, int fen, double x, double y, int n, double* val, TRIPLET* t)
{
    double pt[3] = {x, y, rstate[RS_ALTITUDE]};
    int plan = -1, p0 = MAXELT_gen, m0 = 0, p1 = MAXELT_gen, m1 = 0, type = 0, nb = 0;
    if (!commun_point(bstate[BS_ATTACHE], fen, valide(m.indelt) ? m.indelt : MAXELT_gen, x, y, n, val, pt, &plan, &p0,
                      &m0, &p1, &m1, &type, &nb))
        return false;
    vide_triplet(t);
    // A reference outside the element range is replaced by MAXELT_gen, so that later code meets a
    // single mark for no element.
    t->p0 = p0 >= 0 && p0 < MAXELT_gen ? p0 : MAXELT_gen, t->m0 = m0;
    t->p1 = p1 >= 0 && p1 < MAXELT_gen ? p1 : MAXELT_gen, t->m1 = m1;
    std::memcpy(t->pt, pt, sizeof pt);
    return true;
}

// Grows the table by one record. On an allocation failure it answers false with the table and
// count untouched, so the caller can still free what it has.
bool ajoute_point(TRIPLET** tab, int* nb, const TRIPLET& t)
{
    const unsigned a = unsigned(*nb) * sizeof(TRIPLET), n = a + sizeof(TRIPLET);
    void* p = *tab ? reallocC(*tab, a, n) : mallocC(n);
    if (!p) return false;
    *tab = static_cast<TRIPLET*>(p);
    (*tab)[(*nb)++] = t;
    return true;
}

void libere_contour(TRIPLET** tab, int* nb)
{
    if (*tab) freeC(*tab, unsigned(*nb) * sizeof(TRIPLET));
    *tab = nullptr;
    *nb = 0;
}

// The fixed questions and the outline; 0 when everything was given, else the answer that ended
// the input.
int questions(MONI_ESC& m)
{
    // One slot per question, at most three. These are globals that outlive the call, so
    // escalier_moni clears them before each input.
    TRIPLET* t[3] = {&tri0, &tri1, &tri2};
    size_t q = 0;
    while (q < m.questions.size()) {
        int fen = 0, n = 0;
        double x = 0, y = 0, val[NB_VAL_ENTREE] = {0};
        const int r = entreedvnm(m.questions[q], 0, &m.mire, &fen, &x, &y, val, &n);
        if (r == RETOUR) {
            // Going back one question lets the new answer overwrite the earlier one; at the first
            // question it is simply asked again.
            if (q > 0) q--;
            continue;
        }
        if (r == REPRISE) {
            // The dialog changed: the questions are chosen again, the current one kept.
            choisit_questions(m);
            // If the height question was being asked and the new choice drops it, q is 2 for a
            // list of 2 and the loop ends; otherwise the same position is asked again.
            q = std::min(q, m.questions.size());
            continue;
        }
        if (r) return r;
        TRIPLET lu;
        if (!lit_point(m, fen, x, y, n, val, &lu)) continue;
        // Only the immediately preceding point is compared; a coincident one is refused with
        // message 49 and the question is repeated.
        if (q > 0 && test_pts_confondu(lu.pt, t[q - 1]->pt)) {
            dispe(49, 0, 0);
            continue;
        }
        *t[q++] = lu;
    }
    while (m.contour) {
        int fen = 0, n = 0;
        double x = 0, y = 0, val[NB_VAL_ENTREE] = {0};
        const int r = entreedvnm(QUESTION_CONTOUR, GROUPE_ESC, &m.mire, &fen, &x, &y, val, &n);
        if (r == RETOUR) {
            // Here going back removes the last outline point. The last remaining one is freed
            // instead of resized to zero, and if the resize fails both the pointer and the count
            // stay as they were. With no point left the outline is asked again, not the fixed
            // questions.
            if (nbctg > 0) {
                TRIPLET* p = m.ctg;
                const int k = nbctg - 1;
                if (k == 0) libere_contour(&m.ctg, &nbctg);
                else if (void* s = reallocC(p, unsigned(nbctg) * sizeof(TRIPLET), unsigned(k) * sizeof(TRIPLET)))
                    m.ctg = static_cast<TRIPLET*>(s), nbctg = k;
            }
            continue;
        }
        if (r) return r;
        if (n > 0) {
            const int mini = rstate[RS_ESC_NBTOURS] >= 1 ? 5 : 4;
            // The outline is ended by typing a single 0 once it has enough points: 4, or 5 from
            // one full turn. Other typed values get message 148, so outline points come from picks
            // only.
            if (n == 1 && std::fabs(val[0]) < tolmC && nbctg >= mini) break;
            dispe(148, 0, 0);
            continue;
        }
        TRIPLET lu;
        if (!lit_point(m, fen, x, y, n, val, &lu)) continue;
        if (nbctg > 0 && test_pts_confondu(lu.pt, m.ctg[nbctg - 1].pt)) {
            dispe(49, 0, 0);
            continue;
        }
        // The points gathered so far stay in m.ctg; fin_moni releases them.
        if (!ajoute_point(&m.ctg, &nbctg, lu)) return 8;
    }
    return 0;
}

int ecrit_et_rejoue(MONI_ESC& m, bool nouveau, int* elt)
{
    // Two bits say which tables hold points: 2 for ctg, 1 for ctd. An outline in ctg alone gives
    // 2.
    const int ctt = 2 * (nbctg > 0) + (nbctd > 0);
    int r = ecrit_escalier_depuis_state(nouveau, m.ctg, m.ctd, ctt, elt);
    if (!r) r = exec_escalier_geom_new(m.nofo, *elt);
    return r;
}

// Writes and replays the staircase: a new element, or the edited one in place once a trial on a
// new element has succeeded, so that a refused change leaves the stair as it was. 0 or the
// message number, shown.
int ecrit(MONI_ESC& m)
{
    const bool modif = valide(m.indelt) && !fin_elt(m.indelt);
    if (modif) {
        // The writing compacts the table: the edited stair is found again by its record.
        const GLOBALE* g = glo_elt(m.indelt);
        compact_elt();
        for (int e = 0; !fin_elt(e); e++)
            if (glo_elt(e) == g) m.indelt = e;
    }
    int essai = MAXELT_gen;
    int r = ecrit_et_rejoue(m, true, &essai);
    if (r) {
        // essai remains MAXELT_gen when no element was made, so there may be nothing to remove; a
        // partly built one must not stay in the piece.
        if (valide(essai) && !fin_elt(essai)) sup_bdd_elt(essai);
        affiche_esc_err(r);
        return r;
    }
    if (!modif) {
        // For a new stair the trial is itself the result and only needs to be drawn.
        prep_dmoins(m.nofo, 150, 0, essai);
        pleltgeo_c(0, essai, 0, 0);
        return 0;
    }
    sup_bdd_elt(essai);
    const int trace = istate[IS_MODE_TRACE];
    // This drawing has to come before the rewrite, while the element still holds its old geometry.
    // The trace mode is put back before the new geometry is drawn.
    istate[IS_MODE_TRACE] = -4;
    pleltgeo_c(0, m.indelt, 0, 0);
    istate[IS_MODE_TRACE] = trace;
    int elt = m.indelt;
    r = ecrit_et_rejoue(m, false, &elt);
    if (r) {
        affiche_esc_err(r);
        return r;
    }
    pleltgeo_c(0, elt, 0, 0);
    return 0;
}

// Common exit once the questions have begun: releases the input, restores the material and passes
// reponse through. Clearing nofo_preced keeps the next start from being taken for a repeat, which
// would close the dialog.
int fin_moni(MONI_ESC& m, int materiau, int reponse)
{
    desalloc_var_esc(m.ctg, m.ctd);
    m.ctg = m.ctd = nullptr;
    istate[IS_MATERIAU] = materiau;
    supprime_panel_nofo(m.famille);
    nofo_preced = 0;
    agt_allumefctm(m.nofo, 15);
    return reponse;
}

// The monitor; *ecrit set when the stair was written.
int escalier_moni(int nofo, int indelt, bool* fait)
{
    *fait = false;
    MONI_ESC m;
    m.nofo = nofo, m.indelt = indelt;
    // A modification runs the checks of the family its list carries.
    m.famille = nofo == 751 || nofo == 753 ? nofo : nbelem > 0 && elem[0] > 14 ? 753 : 751;
    init_param_mire(&m.mire);
    // Kept so that fin_moni can put it back.
    const int materiau = istate[IS_MATERIAU];
    agt_allumefctm(nofo, 2);
    // The counts must be 0 here because m.ctg and m.ctd start null; ajoute_point computes its
    // sizes from the count.
    nbctg = nbctd = 0;
    for (TRIPLET* t : {&tri0, &tri1, &tri2}) vide_triplet(t);
    affecte_ind_mat();
    // The dialog of the family comes with the command, unless this is the same command again.
    const bool ouvert = panel_ouvert_ref(PANEL_COMPO) || panel_ouvert_ref(PANEL_HELIC);
    if (ouvert && nofo_preced == nofo) supprime_panel_nofo(m.famille);
    else if (!panel_ouvert(indice_panel(m.famille))) affiche_panel_nofo(m.famille);
    const int err = control_params(m.famille);
    if (err) {
        affiche_esc_err(err);
        if (!(panel_ouvert_ref(PANEL_COMPO) && panel_ouvert_ref(PANEL_HELIC))) affiche_panel_nofo(m.famille);
    }
    calcul_composants(istate[IS_ESC_NBMARCHES_COMPO], rstate[RS_ESC_HAUTM], rstate[RS_ESC_HAUTSOLSOL]);
    nofo_preced = nofo;
    // Nothing has been asked or allocated yet. nofo_preced already holds this command, so running
    // it again with its panel open closes that panel.
    if (err) {
        agt_allumefctm(nofo, 15);
        return 0;
    }
    choisit_questions(m);
    if (const int r = questions(m)) return fin_moni(m, materiau, r);
    // Nothing is written before the last answer; the parameters are checked once more.
    if (const int e = control_params(m.famille)) {
        // This exit doesn't go through fin_moni: the dialog stays open and nofo is returned while
        // *fait stays false.
        affiche_esc_err(e);
        desalloc_var_esc(m.ctg, m.ctd);
        istate[IS_MATERIAU] = materiau;
        agt_allumefctm(nofo, 15);
        return nofo;
    }
    const int r = ecrit(m);
    *fait = r == 0;
    return fin_moni(m, materiau, r);
}

}  // namespace

// Entry point for panel changes, dispatched on the kind of item: 1 on/off, 2 integer, 3 real, 6 a
// panel opening, where ind is the panel's index. 0 means the item isn't a staircase one.
int maj_state_escalier(int type, int ind, int ival, double rval, char*, int lect, int*)
{
    switch (type) {
    case 1: return booleen(ind, ival, lect);
    case 2: return entier(ind, ival, lect);
    case 3: return reel(ind, rval, lect);
    case 6: return panel_ouvre(ind, lect);
    default: return 0;
    }
}

// Frees list 11 and both point tables by the sizes in their counters, which are reset only
// afterwards. The table pointers come by value, so a caller that goes on using its own must null
// them, as fin_moni does.
int desalloc_var_esc(TRIPLET* tabctg, TRIPLET* tabctd)
{
    if (lsstate[11]) freeC(lsstate[11], unsigned(lnstate[11]) * LONG_SSTATE);
    lsstate[11] = nullptr;
    lnstate[11] = 0;
    if (lcstate[11]) freeC(lcstate[11], unsigned(listate[11]) * unsigned(sizeof(int)));
    lcstate[11] = nullptr;
    listate[11] = 0;
    if (tabctg) freeC(tabctg, unsigned(nbctg) * sizeof(TRIPLET));
    if (tabctd) freeC(tabctd, unsigned(nbctd) * sizeof(TRIPLET));
    nbctg = nbctd = 0;
    return 0;
}

int escalier_geom_new(int nofo, int)
{
    bool fait = false;
    return escalier_moni(nofo, MAXELT_gen, &fait);
}

int escalier_modif(int nofo, int ind)
{
    // Only an existing element of type 50 can be modified; anything else answers 0 with the state
    // untouched.
    if (!valide(ind) || fin_elt(ind) || l_type(ind) != 50) return 0;
    if (affecte_state_escalier(ind) == 119) return 0;
    reaffiche_panels_complets();
    bool fait = false;
    const int r = escalier_moni(nofo, ind, &fait);
    // Cleared on success and failure alike; left set, it would go on blocking the switching off of
    // items 279 and 294.
    escalier_edition = 0;
    // The modification answers its own code when done, for its caller to record the undo step.
    return fait ? nofo : r;
}

// Replaces the outline in *tabct with newly input points. Unlike in questions, RETOUR ends the
// input here and counts as success; another non-zero answer ends it too and is returned.
int esc_contours_acquisition(TRIPLET** tabct, int* nbct)
{
    libere_contour(tabct, nbct);
    PARAM_MIRE mire;
    init_param_mire(&mire);
    int r = 0;
    for (;;) {
        int fen = 0, n = 0;
        double x = 0, y = 0, val[NB_VAL_ENTREE] = {0};
        const int garde = bstate[BS_LMIRE];
        // Forced on for this question only, then restored before the answer is examined, so that
        // no exit from the loop leaves it changed.
        bstate[BS_LMIRE] = 1;
        r = entreedvnm(229, 0, &mire, &fen, &x, &y, val, &n);
        bstate[BS_LMIRE] = garde;
        if (r == RETOUR) {
            r = 0;
            break;
        }
        if (r) break;
        MONI_ESC m;
        // The monitor is needed only because lit_point reads indelt. Its default of 0 is a valid
        // element number, so it must be set to MAXELT_gen.
        m.indelt = MAXELT_gen;
        TRIPLET t;
        if (!lit_point(m, fen, x, y, n, val, &t)) continue;
        if (*nbct > 0 && test_pts_confondu(t.pt, (*tabct)[*nbct - 1].pt)) {
            dispe(49, 0, 0);
            continue;
        }
        if (!ajoute_point(tabct, nbct, t)) {
            r = 8;
            break;
        }
    }
    // An input that ended on an error or another command drops a lone point; two or more are kept.
    if (r && *nbct == 1) libere_contour(tabct, nbct);
    return r;
}

// Waits for a command: RETOUR, 0, 120 and 121 keep it waiting, and other answers are returned.
// Before 751 or 753 is handed back, the floor height, step count and riser are made to agree.
int ger_entreed_esc(int* inter, int nofo)
{
    PARAM_MIRE mire;
    init_param_mire(&mire);
    for (;;) {
        int fen = 0;
        double x = 0, y = 0;
        *inter = entreed(132, 0, &mire, &fen, &x, &y);
        if (*inter == RETOUR) *inter = 0;
        if (*inter == 751 || *inter == 753) {
            // Counts how many of the three are imposed. With two, the third is derived; with all
            // three, the floor height gives way to count * riser, so 16 steps of 170 make 2720.
            const int n = bstate[BS_ESC_HAUTEURSOL] + bstate[BS_ESC_NBM_COMPO] + bstate[BS_ESC_HAUTEURM];
            if (n == 3 || (n == 2 && !bstate[BS_ESC_HAUTEURSOL])) {
                rstate[RS_ESC_HAUTSOLSOL] = istate[IS_ESC_NBMARCHES_COMPO] * rstate[RS_ESC_HAUTM];
            } else if (n == 2 && !bstate[BS_ESC_NBM_COMPO] && rstate[RS_ESC_HAUTM] > 0) {
                // The count is truncated and the floor height then reduced to match: 2800 over a
                // riser of 170 gives 16 steps, and the height becomes 2720.
                istate[IS_ESC_NBMARCHES_COMPO] = int(rstate[RS_ESC_HAUTSOLSOL] / rstate[RS_ESC_HAUTM]);
                rstate[RS_ESC_HAUTSOLSOL] = istate[IS_ESC_NBMARCHES_COMPO] * rstate[RS_ESC_HAUTM];
                reaffiche_un_item_panels(FAM_ISTATE, 194);
            } else if (n == 2 && !bstate[BS_ESC_HAUTEURM] && istate[IS_ESC_NBMARCHES_COMPO] > 0) {
                // Here the division is exact and the floor height is kept: 2800 over 16 steps
                // gives a riser of 175.
                rstate[RS_ESC_HAUTM] = rstate[RS_ESC_HAUTSOLSOL] / istate[IS_ESC_NBMARCHES_COMPO];
                reaffiche_un_item_panels(FAM_RSTATE, 186);
            }
            reaffiche_un_item_panels(FAM_RSTATE, 185);
            supprime_panel_nofo(nofo);
            return *inter;
        }
        if (*inter != 0 && *inter != 120 && *inter != 121) return *inter;
    }
}

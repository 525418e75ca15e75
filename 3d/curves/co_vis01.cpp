// Two small curve commands: the cutting display, which draws how a picked curve is cut into a
// polyline within a tolerance or into a chain of tangent arcs and reports the count and the
// largest deviation, and the drawing precision applied to the selected curves and surfaces.
#include "zvco.h"

#include <cstdio>
#include <cstring>
#include <vector>

#include "ba_att.h"
#include "ba_boi.h"
#include "ba_cal.h"
#include "ba_dra.h"
#include "ba_ord.h"
#include "ba_sta.h"
#include "ba_str.h"
#include "ba_trc.h"
#include "bd_cou.h"
#include "bd_geo.h"
#include "bd_loc.h"
#include "bd_pla.h"
#include "co_int.h"
#include "ge_man.h"
#include "ge_tra.h"
#include "gr_ent.h"
#include "gr_uti.h"
#include "io_fer.h"
#include "io_fic.h"
#include "io_fmn.h"

namespace {

// Returned by the precision command when there is no valid selection, with nofo_select holding
// that command's own code.
constexpr int SELECTION = 500;
constexpr int CODE_DECOUPE = 20032, CODE_REPRISE = 20033, CODE_PRECISION = 20030;
constexpr int MASQUE = 64;
constexpr int COULEUR_POINTS = 7;
constexpr int LARGEUR_LIGNE = 40;

// The tolerance of the last cutting display whose dialogue completed.
double tolerance_gardee = 0;

// Remembers the last colour set, so the drawing attributes are reset only when the colour changes.
// The starting -1 makes the first real colour count as a change.
struct Trace {
    int couleur = -1;
    int plan = 0;
    void couleur_de(int c)
    {
        if (c == couleur) return;
        couleur = c;
        istate[IS_ATTR_COULEUR] = c;
        init_attribut_tracer();
    }
    void element(int genre, int c, const double* data, int n)
    {
        couleur_de(c);
        // The buffer takes at most nine reals, the size of an arc: two ends and a centre. A point
        // has three and a segment six.
        double v[9];
        std::memcpy(v, data, size_t(n) * sizeof(double));
        char texte[2] = "";
        plelement(genre, 0, plan, v, texte);
    }
    void point(const double* p) { element(1, COULEUR_POINTS, p, 3); }
};

// Draws the cutting of element elt in mode 1 (polyline) or 2 (arcs) in colour couleur; 0, 231
// for an element that is not a curve, else the cutting's code.
int trace_courbe_points(int mode, int, int, int couleur, int elt, double tol, double* maxdev, int* count)
{
    // A zero or negative tolerance is raised to tolC before the cutting sees it.
    if (tol < tolC) tol = tolC;
    *maxdev = 0;
    *count = 0;
    int type = l_type(elt);
    // These two types are let through the curve test under the code of another curve type; the
    // record is still read from the element itself.
    if (type == 63 || type == 66) type = 103;
    if (!type_courbe(type)) return 231;
    COURBE c;
    init_courbe(&c);
    if (!l_struct_courbe(&c, elt)) return 231;
    double* data = nullptr;
    int* dirs = nullptr;
    const int r = decoupe_courbe(mode, c.nbp, c.deg, c.nbn, c.adrpts, c.adrnod, c.cas, tol, count, &data, &dirs, maxdev);
    if (r != 0) return r;
    Trace t;
    t.plan = l_plan(elt);
    const int n = *count;
    if (mode != 2) {
        // Chord i joins points i - 1 and i, so n points give n - 1 chords. The loop marks only the
        // start of each chord, and the last point is marked after it.
        for (int i = 1; i < n; i++) {
            t.element(2, couleur, data + 3 * (i - 1), 6);
            t.point(data + 3 * (i - 1));
        }
        if (n > 0) {
            t.point(data);
            t.point(data + 3 * (n - 1));
        }
        if (data) libere_reels_co(data, size_t(n) * 3);
        return 0;
    }
    for (int i = 0; i < n; i++) {
        const double* a = data + 9 * i;
        double v[9];
        // Each arc holds start, end and centre. Direction 1 runs counterclockwise from start to
        // end; for -1 the ends are exchanged, so the arc is handed over counterclockwise in both
        // cases.
        std::memcpy(v, dirs[i] == 1 ? a : a + 3, 3 * sizeof(double));
        std::memcpy(v + 3, dirs[i] == 1 ? a + 3 : a, 3 * sizeof(double));
        std::memcpy(v + 6, a + 6, 3 * sizeof(double));
        t.element(3, couleur, v, 9);
        t.point(a);
        t.point(a + 3);
    }
    // The sizes given back must match those allocated: nine reals and one direction per arc,
    // against three reals per point in the polyline branch.
    if (data) libere_reels_co(data, size_t(n) * 9);
    if (dirs) freeC(dirs, unsigned(n * sizeof(int)));
    return 0;
}

void efface_ligne()
{
    // One more than the width, for the terminating zero.
    char blancs[LARGEUR_LIGNE + 1] = "";
    str_blanc(blancs, LARGEUR_LIGNE);
    outmsg(0, 0, blancs, 0);
}

// The count (and in polyline mode the largest deviation) on the message line until a key or a
// button; a polyline of one chord has no measured span: its deviation shows as 0.
void rapporte(int mode, int count, double maxdev)
{
    dispm(210, 0);
    efface_ligne();
    char ligne[1024] = "", nombre[256];
    litmess(501, 0, ligne);
    if (!str_ftoa(nombre, count, 4, 0)) std::snprintf(nombre, sizeof nombre, " ");
    // The bound is the room left in the line less one, since strncat adds its own terminator.
    std::strncat(ligne, nombre, sizeof ligne - std::strlen(ligne) - 1);
    if (mode != 2) {
        char texte[512] = "";
        litmess(502, 0, texte);
        std::strncat(ligne, "  ", sizeof ligne - std::strlen(ligne) - 1);
        std::strncat(ligne, texte, sizeof ligne - std::strlen(ligne) - 1);
        if (!str_ftoa(nombre, maxdev < 0 ? 0 : maxdev, 8, 4)) std::snprintf(nombre, sizeof nombre, " ");
        std::strncat(ligne, nombre, sizeof ligne - std::strlen(ligne) - 1);
    }
    outmsg(0, 0, ligne, 0);
    xwait();
    efface_ligne();
}

// State of the dialogue: step 1 asks the tolerance, 2 picks the curve, 3 asks the kind of cutting
// and 0 ends it. The stack holds the steps to go back to.
struct Decoupe {
    int etape = 1;
    std::vector<int> pile;
    double tol = 0;
    int mode = 1;
    int fen = 0, elt = -1, plan_fen = 0, plan_elt = 0;
    void empile(int e) { pile.push_back(e); }
    void depile()
    {
        // With an empty stack the step stays as it is, and the same question is asked again.
        if (!pile.empty()) etape = pile.back(), pile.pop_back();
    }
};

int etape_tolerance(Decoupe& d)
{
    double v = d.tol;
    const int r = entre_valeur_co(12, 4, &v);
    // There is no earlier step, so going back leaves step 1 current and the value is asked again.
    if (r == RETOUR) return 0;
    if (r != 0) return r;
    // An entry below tolC selects the general curve tolerance instead of being used as typed.
    d.tol = v < tolC ? rstate[RS_TOLERANCE_COURBE] : v;
    d.empile(1);
    d.etape = 2;
    return 0;
}

int etape_courbe(Decoupe& d)
{
    int fen = 0, type = 0, elt = -1, position = 0;
    const int r = pique_element_co(496, 0, MASQUE, 0, &fen, &type, &elt, &position);
    if (r == RETOUR) {
        d.depile();
        return 0;
    }
    if (r != 0) return r;
    // Nothing was picked: the step is unchanged, so the loop asks for a curve again.
    if (elt < 0) return 0;
    // The planes of the window and of the element are kept for the projection check made once the
    // dialogue ends.
    d.fen = fen, d.elt = elt, d.plan_fen = np[fen], d.plan_elt = l_plan(elt);
    d.empile(2);
    d.etape = 3;
    return 0;
}

int etape_genre(Decoupe& d)
{
    int fen = 0, reponse = 0;
    const int r = question_mess(121, 4, &fen, &reponse);
    if (r == RETOUR) {
        d.depile();
        return 0;
    }
    if (r != 0) return r;
    // Answer 2 gives mode 1, the polyline, and answer 3 gives mode 2, the arcs. Other answers
    // leave the step at 3 and repeat the question.
    if (int_in(reponse, "2,3")) {
        d.mode = reponse - 1;
        d.etape = 0;
    }
    return 0;
}

}  // namespace

int visu_decoupe_courbe(int code, int)
{
    Decoupe d;
    // On resumption the kept tolerance is used and the pick comes first. Step 1 is stacked so that
    // going back from the pick still reaches the tolerance.
    if (code == CODE_REPRISE) {
        d.tol = tolerance_gardee;
        d.empile(1);
        d.etape = 2;
    }
    allumefctm(CODE_DECOUPE, istate[IS_COULEUR_FONCTION]);
    int r = 0;
    // Each step returns 0 to go on, having set the next step itself; a nonzero result leaves the
    // loop and becomes the command's result.
    while (d.etape != 0 && r == 0) {
        switch (d.etape) {
        case 1: r = etape_tolerance(d); break;
        case 2: r = etape_courbe(d); break;
        default: r = etape_genre(d); break;
        }
    }
    if (r == 0) {
        // Kept before the projection check, so the tolerance survives even when nothing can be
        // drawn. A cancelled dialogue does not get here and leaves the former value.
        tolerance_gardee = d.tol;
        int err = 0;
        const int proj = validite_projection(d.plan_fen, d.plan_elt, &err);
        if (err) {
            dispe(err, 0, 0);
        } else {
            double maxdev = 0;
            int count = 0;
            if (trace_courbe_points(d.mode, proj, d.fen, istate[IS_COULEUR], d.elt, d.tol, &maxdev, &count) != 0)
                dispe(11, 4, 0);
            else
                rapporte(d.mode, count, maxdev);
        }
        // Returned after a failed drawing as well as a good one; entered with this code, the
        // command goes straight to the next pick.
        r = CODE_REPRISE;
    }
    allumefctm(CODE_DECOUPE, 15);
    return r == ANNULE ? 0 : r;
}

int modif_prec_tracer_bezier(int, int)
{
    CREATION_BOITE box;
    init_moni_manip(&box);
    allumefctm(CODE_PRECISION, istate[IS_COULEUR_FONCTION]);
    int fen = 0, dernier = 0, plan = 0;
    int r = 0;
    if (test_manip_valid(&fen, &dernier, &plan) != 0) {
        // The command's code is stored before leaving for the selection, and the element loop is
        // skipped.
        nofo_select = CODE_PRECISION;
        r = SELECTION;
    } else {
        if (recup_fenetre_ref() == 0) affecte_fenetre_ref(fen);
        int fq = 0, reponse = 0;
        r = question_panel(50096, 1093, 0, &fq, &reponse);
        // Answer 2 is turned into a cancellation, which the last line returns as 0.
        if (r == 0 && reponse == 2) r = ANNULE;
    }
    if (r == 0) {
        for (int e = 4; !fin_elt(e); e++) {
            if (!l_manip(e) || !valid_elt(e)) continue;
            const int type = l_type(e);
            const bool surface = type_carreau(type);
            if (!surface && !type_courbe(type) && type != 63 && type != 66) continue;
            // The element is drawn in mode -4 while its record still holds the old counts. Doing
            // this after the update would use the new counts for both drawings. The mode goes back
            // to 0 at once for what follows.
            istate[IS_MODE_TRACE] = -4;
            pleltgeo_c(0, e, 0, 1);
            istate[IS_MODE_TRACE] = 0;
            if (surface) {
                SURF s;
                init_surface(&s);
                if (l_struct_surface(&s, e)) {
                    // A setting of 0 means no change: with 0 for nb and 20 for nbu, the surface
                    // keeps its nb and takes 20 for nbu. The record is written back only if it
                    // could be read.
                    if (istate[IS_NB_COURBES]) s.nb = istate[IS_NB_COURBES];
                    if (istate[IS_NBU_SURFACES]) s.nbu = istate[IS_NBU_SURFACES];
                    if (istate[IS_NBV_SURFACES]) s.nbv = istate[IS_NBV_SURFACES];
                    e_struct_surface(&s, e);
                }
            } else {
                COURBE c;
                init_courbe(&c);
                if (l_struct_courbe(&c, e)) {
                    if (istate[IS_NB_COURBES]) c.nb = istate[IS_NB_COURBES];
                    e_struct_courbe(&c, e);
                }
            }
            // Runs after the record is written and before the redraw, so both work from the new
            // counts.
            traitebdddra(e);
            pleltgeo_c(0, e, 0, 1);
        }
        // Done once the loop is over, because the loop finds its elements by their selected state.
        sup_elts_manipes(fen, 1);
        nofo_select = 0;
        r = CODE_PRECISION;
    }
    allumefctm(CODE_PRECISION, 15);
    return r == ANNULE ? 0 : r;
}

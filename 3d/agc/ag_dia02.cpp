// Programming interface: window queries and drawing, one element, a request by kind, a profile,
// and the redraw of windows.
#include "ag_dia.h"

#include "agc_bdd.h"
#include "ba_cal.h"
#include "ba_trc.h"
#include "gr_ent.h"
#include "zvco.h"
#include "zvsu.h"
#include "ge_int.h"
#include "ge_pts.h"
#include "ge_rch.h"
#include "ge_blo.h"
#include "ba_mon.h"
#include "zvacis.h"
#include "ba_sta.h"
#include "bd_geo.h"
#include "bd_max.h"
#include "bd_pla.h"
#include "fi_abs.h"
#include "ge_tra.h"
#include "zvgfx.h"

#include <cmath>
#include <cstring>

// ---- Window queries: the graphics kernel's answers unchanged.

int agt_get_fenetre(void) { return get_fenetre(); }
int agt_get_xfen_g(int fen) { return get_xfen_g(fen); }
int agt_get_xfen_d(int fen) { return get_xfen_d(fen); }
int agt_get_yfen_b(int fen) { return get_yfen_b(fen); }
int agt_get_yfen_h(int fen) { return get_yfen_h(fen); }
double agt_get_xut_min(int fen) { return get_xut_min(fen); }
double agt_get_yut_min(int fen) { return get_yut_min(fen); }
double agt_get_xut_max(int fen) { return get_xut_max(fen); }
double agt_get_yut_max(int fen) { return get_yut_max(fen); }

int agt_recup_position_fenetre_pix(int fen, int* gauche, int* droite, int* bas, int* haut)
{
    *gauche = get_xfen_g(fen);
    *droite = get_xfen_d(fen);
    *bas = get_yfen_b(fen);
    *haut = get_yfen_h(fen);
    return 0;
}

int agt_recup_position_fenetre_uti(int fen, double* xmin, double* xmax, double* ymin, double* ymax)
{
    *xmin = get_xut_min(fen);
    *xmax = get_xut_max(fen);
    *ymin = get_yut_min(fen);
    *ymax = get_yut_max(fen);
    return 0;
}

int agt_position_fenetre_travail(int* a, int* b, int* c, int* d) { return position_fenetre_travail(a, b, c, d); }

int agt_sauve_image(int fen) { return sauve_box_sous_fen(fen); }
int agt_restore_image(int fen) { return restore_box_sous_fen(fen); }
int agt_libere_image(void) { return libere_box_sous_fen(); }

// ---- Drawing. Slot 1 of istate holds the drawing mode only while a drawing runs.

namespace {

// The colour goes into istate before init_attribut_tracer, which takes no argument and so has to
// find it there. It stays set after the drawing.
void couleur_trace(int couleur)
{
    istate[IS_ATTR_COULEUR] = couleur;
    init_attribut_tracer();
}

// The arc record: start, end and centre (or the three points), in the frame of the current window.
int trace_arc(int (*routine)(int, double*, int, double*), int mode, const double* p1, const double* p2,
              const double* p3, int couleur)
{
    // The points are packed one after another into nine doubles, p1 at 0 to 2, p2 at 3 to 5 and p3
    // at 6 to 8, so the caller's arrays are only read.
    couleur_trace(couleur);
    double arc[9];
    memcpy(arc, p1, 3 * sizeof(double));
    memcpy(arc + 3, p2, 3 * sizeof(double));
    memcpy(arc + 6, p3, 3 * sizeof(double));
    double cadre[4];
    cadre_exact_fenetre(get_fenetre(), cadre);
    routine(mode, cadre, 0, arc);
    return 0;
}

}  // namespace

// With mode3d 0 the points are taken as plane coordinates and only x and y are read, so two
// doubles per point are enough. Otherwise each point needs three.
int agt_trace_segment(int mode3d, double* p1, double* p2, int couleur)
{
    couleur_trace(couleur);
    if (mode3d == 0) {
        xline(p1[0], p1[1], p2[0], p2[1]);
        return 0;
    }
    // proj_3d writes its result over the point it is given; the copies keep the caller's points
    // unchanged.
    double a[3], b[3];
    memcpy(a, p1, sizeof a);
    memcpy(b, p2, sizeof b);
    proj_3d(1, a);
    proj_3d(1, b);
    xline(a[0], a[1], b[0], b[1]);
    return 0;
}

int agt_trace_arc(int mode, double* p1, double* p2, double* p3, int couleur)
{
    return trace_arc(plarc, mode, p1, p2, p3, couleur);
}

int agt_trace_arc3pts(int mode, double* p1, double* p2, double* p3, int couleur)
{
    return trace_arc(plarc3pts, mode, p1, p2, p3, couleur);
}

// The request comes from bufi: 0 is passed on as the window, 1 is the drawing mode, 4 the kind and
// 6 an extra argument for kinds 2 and 3. An unknown kind draws nothing but still answers 1.
int agt_trace_elt(int elt)
{
    const int genre = bufi[4];
    // Only kind 0 tests elt against the end of the elements. This return leaves bufi as the caller
    // set it.
    if (genre == 0 && fin_elt(elt))
        return 0;
    istate[IS_MODE_TRACE] = bufi[1];
    switch (genre) {
    case 0:
        pleltgeo_c(bufi[0], elt, 0, 0);
        break;
    case 1:
        pleltclf_c(bufi[0], elt, 0, 0);
        break;
    case 2:
        plot_label_3d(bufi[0], bufi[6], elt);
        break;
    case 3:
        pleltcyc(bufi[0], bufi[6], elt, 1);
        break;
    }
    istate[IS_MODE_TRACE] = 0;
    ag_raz_buffers();
    return 1;
}

namespace {

// Kind -12: the segment from pt to ps as an element of kind 2, and an arrow at pt pointing away
// from ps when the two points differ.
void trace_segment_fleche(int fen, int plan, const AGT_TRACER& t)
{
    // Nine values are laid out like an element's data: pt, then ps, then zeros.
    double enr[9] = {t.pt[0], t.pt[1], t.pt[2], t.ps[0], t.ps[1], t.ps[2], 0, 0, 0};
    char vide[1] = "";
    plelement(2, fen, plan, enr, t.elt ? t.elt->nom : vide);
    double v[3] = {t.pt[0] - t.ps[0], t.pt[1] - t.ps[1], t.pt[2] - t.ps[2]};
    double l = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
    // Guards the division when the points coincide. With pt (3,4,0) and ps (0,0,0), l is 5 and the
    // arrow direction is (0.6,0.8,0).
    if (l > tolmC) {
        for (double& c : v)
            c /= l;
        plfl_3d(fen, plan, t.pt, v, 1);
    }
}

bool entre(int g, int a, int b) { return g >= a && g <= b; }

// A request that lacks the points or the element its kind reads draws nothing.
void trace_genre(int genre, int fen, int plan, int plan2, const AGT_TRACER& t)
{
    // Shared by the negative kinds that need both points; kinds -6 to -1 need pt alone and test it
    // themselves.
    const bool points = t.pt && t.ps;
    AGC_ELT* e = t.elt;
    if (genre == -14 || genre == -11) {
        if (points)
            plfl_3d(fen, plan, t.pt, t.ps, genre == -14 ? 1 : 2);
    } else if (genre == -13) {
        if (points)
            plcoincidence_3d(fen, plan, plan2, t.pt, t.ps);
    } else if (genre == -12) {
        if (points)
            trace_segment_fleche(fen, plan, t);
    } else if (genre == -10) {
        if (points)
            plvecteur_3d(fen, plan, t.pt, t.ps);
    } else if (entre(genre, -6, -1)) {
        // The sign is dropped for the routine: kind -3 calls plinter_3d with 3.
        if (t.pt)
            plinter_3d(-genre, fen, plan, t.pt);
    } else if (genre == 4) {
        if (e)
            plpolygone(e->nbextrems, fen, plan, e->adrext);
    } else if (genre == 40) {
        if (e)
            plhachure(e->nbhachures, fen, plan, e->adrhac);
    } else if (genre == 80) {
        if (e)
            plpolyedre(fen, plan, e->adrare, e->adrsom, e->nbaretes);
    } else if (type_courbe(genre)) {
        // Kinds 4, 40 and 80 are tested before the type families, so they go to their own routines
        // whatever type_courbe or type_carreau would answer.
        if (t.cou)
            plcourbe(fen, plan, t.cou);
    } else if (type_carreau(genre)) {
        if (t.car)
            plcarreau(fen, t.car, 0);
    } else if (e) {
        // Any number not caught above ends here and is drawn from the element's fca, provided an
        // element was given.
        plelement(genre, fen, plan, e->fca, e->nom);
    }
}

}  // namespace

int agt_trace(int genre, int couleur, AGT_TRACER t)
{
    // The request must be copied out before ag_raz_buffers clears it. The drawing then runs with
    // empty buffers, unlike agt_trace_elt, which clears them afterwards.
    const int fen = bufi[0], plan = bufi[2], plan2 = bufi[3];
    istate[IS_MODE_TRACE] = bufi[1];
    ag_raz_buffers();
    couleur_trace(couleur);
    trace_genre(genre, fen, plan, plan2, t);
    istate[IS_MODE_TRACE] = 0;
    return 0;
}

// The chain runs from the first element along the next links to the element limit; a closed
// chain (pre_pro gives the first negated) goes round once.
int agt_trace_profil(int profil)
{
    // Both early returns answer 0 with nothing drawn and bufi left as it was; 1 means the chain
    // was walked.
    if (fin_elt(profil))
        return 0;
    int premier = pre_pro(profil);
    if (premier == MAXELT_gen)
        return 0;
    const bool ferme = premier < 0;
    // For example, -12 from pre_pro means a closed chain that starts at element 12.
    if (ferme)
        premier = -premier;
    istate[IS_MODE_TRACE] = bufi[1];
    const int fen = bufi[0];
    int e = premier;
    // The step count bounds the walk to dernier_elt() + 1 elements, so links that loop without
    // passing through the first element still end.
    for (int pas = 0; pas <= dernier_elt() && e != MAXELT_gen && !fin_elt(e); pas++) {
        pleltgeo_c(fen, e, 0, 0);
        e = l_prosu(e);
        // Ends a closed chain after one turn: with 12, 15, 18 and back to 12, three elements are
        // drawn and the second visit to 12 is not.
        if (e == premier)
            break;
    }
    istate[IS_MODE_TRACE] = 0;
    ag_raz_buffers();
    return 1;
}

namespace {

void redessine_geometrie(int fen)
{
    // A nonzero bufi[6] asks for a new scale before the redraw: the automatic framing if it
    // succeeds, else the zone kept in rstate. cadrage_automatique gives both minimums first, while
    // setscale takes the x pair and then the y pair.
    if (bufi[6]) {
        select_fenetre(fen);
        double xmin, ymin, xmax, ymax;
        if (cadrage_automatique(&xmin, &ymin, &xmax, &ymax, fen, 0))
            setscale(xmin, xmax, ymin, ymax);
        else
            setscale(rstate[RS_ZONE_XMIN], rstate[RS_ZONE_XMAX], rstate[RS_ZONE_YMIN], rstate[RS_ZONE_YMAX]);
        memozoom(fen);
        // After rescaling, the redraw below is called with 0 instead of the caller's value. The
        // change is made in bufi itself, so it lasts for the windows that follow.
        bufi[5] = 0;
    }
    redessine_c(fen, bufi[5]);
}

void redessine_une(int fen)
{
    // bufi[4] at 0 redraws geometry; otherwise bufi[1] decides, with -4 erasing cycles and
    // anything else going to plclf_c.
    if (bufi[4] == 0)
        redessine_geometrie(fen);
    else if (bufi[1] == -4)
        efface_cycles(fen, bufi[5]);
    else
        plclf_c(fen, bufi[5]);
}

}  // namespace

// Window 25: every window, from the last in the window order to the first.
int agt_redessine(int fen)
{
    if (fen == 25) {
        // ordfen is read from index 1. The same request in bufi serves each window, which is why
        // it is cleared only after the loop.
        for (int k = istate[IS_NB_FENETRES]; k >= 1; k--)
            redessine_une(ordfen[k]);
    } else {
        redessine_une(fen);
    }
    ag_raz_buffers();
    return 0;
}

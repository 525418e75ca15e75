// Hatching element: header and history writers, contour building from outlines, storing and
// rebuilding the contour from its history, the state transfer and the interactive command.
#include "ge_hac.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "agc_pro.h"
#include "ba_cal.h"
#include "ba_dmo.h"
#include "ba_dra.h"
#include "ba_etf.h"
#include "ba_mem.h"
#include "ba_sta.h"
#include "ba_trc.h"
#include "bd_elr.h"
#include "bd_geo.h"
#include "bd_his.h"
#include "bd_loc.h"
#include "bd_eta.h"
#include "bdd.h"
#include "ge_cmd.h"
#include "ge_pol.h"
#include "ge_pro.h"
#include "ge_tra.h"
#include "gr_ent.h"
#include "io_fmn.h"

namespace {

// Writes a hatching's pattern and history into the database, then rebuilds its contour from that
// history as one array of points. The two steps are separate: an ecrit_ function fills the
// element, and an exec_ function reads the history back, joins the outlines through
// creation_contour_hachure and hands the array to the element through terminaison_hachure. A
// further group of functions copies the pattern between the global state arrays and an element.
// The interactive command ties these together: it takes a profile, writes, rebuilds and draws, and
// on failure deletes the new element or puts the modified one back.
constexpr int KIND_PROFIL = 288, KIND_POLYGONES = 30515, KIND_2ELTS = 30519;

// Box of the contour, then the result stored; the error code.
int termine(int ier, int nb, double* pt, int pos)
{
    // The box stays unfilled when an error is already known; that is harmless because
    // terminaison_hachure does not read it on its error path.
    double cadre[6];
    if (!ier && (!pt || calcul_rectangle_englobant_hachure(pt, nb, cadre)))
        ier = 356;
    terminaison_hachure(ier, nb, pt, cadre, pos);
    return ier;
}

}  // namespace

// The noelt argument works both ways. With ajoutbdd set it receives a new element number;
// otherwise it must name an existing hatching, whose old history is dropped before the new one is
// created. Error 6 covers each failed creation. Once a number has been obtained it stays in *noelt
// even on error, so that the caller can delete the half-written element.
int ecrit_entete_hachure_geom(int ajoutbdd, int couleur, int trait, int type, double* pt_off,
                              double pas, double angle, double taille, const char* nom_fonte,
                              char no_char, int numplan, int nocouche, int* noelt)
{
    if (ajoutbdd) {
        const int n = aj_bdd_elt();
        // No number was obtained: the "no element" value tells the caller that there is nothing to
        // delete.
        if (n <= 0) {
            *noelt = MAXELT_gen;
            return 6;
        }
        *noelt = n;
    } else {
        // The old history goes first, since cre_his below starts a new one for the same number.
        sup_his(*noelt);
    }
    const int n = *noelt;
    if (!cre_hac(n))
        return 6;
    // Type 41 is the value by which hachure_modif and the picking commands recognise a hatching.
    e_type(41, n);
    e_color(couleur, n);
    e_trait(trait, n);
    e_hac_type(type, n);
    e_hac_point(pt_off, n);
    e_hac_pas(pas, n);
    e_hac_angle(angle, n);
    e_hac_taille(taille, n);
    e_hac_char(no_char, n);
    e_font(nom_fonte ? nom_fonte : "", n);
    e_plan(numplan, n);
    e_couche(nocouche, n);
    // The history is created empty here; each calling writer then allocates the integers, triplets
    // or references that its kind of hatching needs.
    if (!cre_his(n))
        return 6;
    return 0;
}

// Stores references to polygon elements, not their points: exec_hachure_polygone fetches the
// points at each rebuild. A count of zero is accepted here and skips the reference table, but the
// rebuild then finds no outline and returns 356.
int ecrit_hachure_geom_new_polygones(int ajoutbdd, int couleur, int trait, int type, double* pt_off,
                                     double pas, double angle, double taille, const char* nom_fonte,
                                     char no_char, int nbplg, const int* tabplg, int numplan,
                                     int nocouche, int* noelt)
{
    if (int r = ecrit_entete_hachure_geom(ajoutbdd, couleur, trait, type, pt_off, pas, angle, taille,
                                          nom_fonte, no_char, numplan, nocouche, noelt))
        return r;
    const int n = *noelt;
    if (nbplg < 0 || !all_ent_his(3, n) || (nbplg > 0 && !all_pnt_his(nbplg, n)))
        return 6;
    // The kind in slot 0 decides which branch exec_hachure_polygone takes.
    e_ent_his(0, KIND_POLYGONES, n);
    e_ent_his(1, KIND_POLYGONES, n);
    e_ent_his(2, 0, n);
    for (int i = 0; i < nbplg; i++)
        e_pnt_his(i, tabplg[i], n);
    return 0;
}

// Describes the contour by a run of consecutive elements, ptdeb to ptfin inclusive, without any
// profile. Slot 2, the profile count, is 0 and slot 3 holds the point count, which sends
// exec_hachure_geom_new down its point branch.
int ecrit_hachure_geom_new_sans_profil(int ajoutbdd, int couleur, int trait, int type,
                                       double* pt_off, double pas, double angle, double taille,
                                       const char* nom_fonte, char no_char, int ptdeb, int ptfin,
                                       int numplan, int nocouche, int* noelt)
{
    if (int r = ecrit_entete_hachure_geom(ajoutbdd, couleur, trait, type, pt_off, pas, angle, taille,
                                          nom_fonte, no_char, numplan, nocouche, noelt))
        return r;
    const int n = *noelt;
    // One start point per element plus the final end point: elements 10 to 12 give 12 - 10 + 2 = 4
    // triplets. A run with ptfin below ptdeb gives less than 2 and is refused.
    const int m = ptfin - ptdeb + 2;
    if (m < 2 || !all_ent_his(4, n) || !all_tri_his(m, n))
        return 6;
    e_ent_his(0, KIND_PROFIL, n);
    e_ent_his(1, KIND_PROFIL, n);
    e_ent_his(2, 0, n);
    e_ent_his(3, m, n);
    // Declared outside the loop because the last triplet needs the end point read for the element
    // before it.
    double ext[6] = {0};
    for (int i = 0; i < m; i++) {
        TRIPLET t;
        init_triplet(&t);
        t.m0 = t.m1 = -1;
        t.p1 = MAXELT_gen;
        if (i < m - 1) {
            // The start point of each element; the last triplet holds the end of the last one.
            t.p0 = ptdeb + i;
            // Two points are asked for, six doubles in all: the start in ext[0..2] and the end in
            // ext[3..5].
            int32_t deux = 2;
            l_tabfca(3, &deux, ext, t.p0);
            std::memcpy(t.pt, ext, 24);
        } else {
            // The closing triplet refers to no element; the rebuild recognises it by its position,
            // not by this value.
            t.p0 = MAXELT_gen;
            std::memcpy(t.pt, ext + 3, 24);
        }
        e_tri_his(i, t, n);
    }
    return 0;
}

// Adds one outline to the contour in *t_pt. While *premier is set the outline becomes the contour
// itself and clears the flag; later ones are spliced in. With sup set, pts is handed over and gets
// freed or adopted here, on failure too. The exception is an outline refused for having under
// three points: nothing changes, 0 is returned and pts still belongs to the caller.
int creation_contour_hachure(int sup, int* premier, int nbp, double* pts, int* nb, double** t_pt)
{
    if (nbp < 3 || !pts)
        return 0;
    // Every point takes the altitude of the first outline's first point.
    const double altitude = *premier ? pts[2] : (*t_pt)[2];
    // Closure is judged in plan, ignoring altitude. An open outline gets its first point repeated
    // at the end, so an open triangle of 3 points becomes 4.
    const bool ouvert = dist_2pts_2d(pts, pts + 3 * (nbp - 1)) > tolC;
    const int n = ouvert ? nbp + 1 : nbp;
    // The outline as an array of its own: the caller's when handed over and already closed.
    double* tab = (sup && !ouvert) ? pts : static_cast<double*>(mallocC((unsigned)(24 * n)));
    // A handed-over array is freed on this path as well, since the caller no longer owns it.
    if (!tab) {
        if (sup)
            freeC(pts, (unsigned)(24 * nbp));
        return 356;
    }
    if (tab != pts) {
        std::memcpy(tab, pts, 24 * (size_t)nbp);
        if (ouvert)
            std::memcpy(tab + 3 * nbp, pts, 24);
        if (sup)
            freeC(pts, (unsigned)(24 * nbp));
    }
    // Flattening changes the array in place, which is why points that still belong to a polygon
    // element are copied first.
    for (int i = 0; i < n; i++)
        tab[3 * i + 2] = altitude;
    if (*premier) {
        *t_pt = tab;
        *nb = n;
        *premier = 0;
        return 0;
    }
    // Inserting costs n points plus one repeated point. With a closed square of 5 points and a
    // closed triangle of 4, the result has 10: the square's points 2 to 4 move to 7 to 9, the
    // triangle fills 2 to 5, and point 1 is repeated at 6. The line from point 1 to the triangle
    // is thus run out and back, keeping a single continuous path.
    const int ancien = *nb;
    double* c = static_cast<double*>(
        reallocC(*t_pt, (unsigned)(24 * ancien), (unsigned)(24 * (ancien + n + 1))));
    if (c) {
        // The outline goes in after the second point, followed by the second point again.
        std::memmove(c + 3 * (2 + n + 1), c + 3 * 2, 24 * (size_t)(ancien - 2));
        std::memcpy(c + 3 * 2, tab, 24 * (size_t)n);
        std::memcpy(c + 3 * (2 + n), c + 3, 24);
        *t_pt = c;
        *nb = ancien + n + 1;
    }
    // The outline has been copied into the contour, so its own array goes, even when it was the
    // caller's. If the enlargement failed, *t_pt and *nb keep their former values and the caller
    // can still free the contour with the right size.
    freeC(tab, (unsigned)(24 * n));
    return c ? 0 : 356;
}

// Settles who owns pt: the element on success, nobody on error, where it is freed. The element's
// former contour is left in place on error, which lets a failed modification be undone. The return
// value is 0 in both cases; the error code itself comes back through termine.
int terminaison_hachure(int ier, int nb, double* pt, double* cadre, int pos)
{
    if (ier) {
        a_exis(pos);
        if (pt && nb > 0)
            freeC(pt, (unsigned)(24 * nb));
        return 0;
    }
    int32_t m = 0;
    double* ancien = nullptr;
    // The former array is detached before it is freed, so the element does not point at released
    // memory between the two calls.
    if (l_adrelt(3, &m, &ancien, pos) && ancien && m > 0) {
        e_adrelt(3, 0, nullptr, pos);
        freeC(ancien, (unsigned)(24 * m));
    }
    // The element takes the array itself, without a copy; its size must be nb points of 24 bytes,
    // because the next rebuild frees it with that size.
    e_adrelt(3, nb, pt, pos);
    e_tabfca(3, 2, cadre, pos);
    e_exis(pos);
    traitebdddra(pos);
    return 0;
}

// Rebuilds from the history slots: slot 3 above zero means a list of points, otherwise slot 2
// gives the number of profiles to decompose. Returns 119 without a history and 356 when no usable
// contour comes out.
int exec_hachure_geom_new(int, int pos)
{
    if (!tes_his(pos))
        return 119;
    int nbpro = 0, nbpts = 0;
    double prec = 0;
    l_ent_his(2, &nbpro, pos);
    l_ent_his(3, &nbpts, pos);
    l_dou_his(0, &prec, pos);
    // A missing or too small precision is replaced: a stored 0 becomes 100 * tolC.
    if (prec < tolC)
        prec = 100 * tolC;
    int ier = 0, nb = 0;
    double* contour = nullptr;
    if (nbpts > 0) {
        if (!(contour = static_cast<double*>(mallocC((unsigned)(24 * nbpts)))))
            return termine(356, 0, nullptr, pos);
        TRIPLET t;
        l_tri_his(0, &t, pos);
        int genre = 0;
        const int premier = std::abs(t.p0);
        // The first referenced element decides for the whole list. If its own history kind lies
        // between 1000 and 1099, as tested by genre / 100 == 10, the points stored in the triplets
        // are used; otherwise they are read afresh from the elements, so the contour follows their
        // changes.
        const bool stockes = tes_his(premier) && l_ent_his(0, &genre, premier) && genre / 100 == 10;
        double ext[6] = {0};
        for (int i = 0; i < nbpts && !ier; i++) {
            l_tri_his(i, &t, pos);
            if (stockes) {
                std::memcpy(contour + 3 * i, t.pt, 24);
                continue;
            }
            // The last triplet has no element; its point is the end of the previous one, still
            // held in ext.
            if (i == nbpts - 1) {
                std::memcpy(contour + 3 * i, ext + 3, 24);
                continue;
            }
            int32_t deux = 2;
            if (!l_tabfca(3, &deux, ext, std::abs(t.p0)))
                ier = 356;
            std::memcpy(contour + 3 * i, ext, 24);
        }
        nb = nbpts;
        // Clearing contour and nb here keeps the common error exit below from freeing the array a
        // second time.
        if (ier) {
            freeC(contour, (unsigned)(24 * nbpts));
            contour = nullptr;
            nb = 0;
        }
    } else {
        const int plan = l_plan(pos);
        int premier = 1;
        // The profiles are taken from the last to the first. The last usable one is the base
        // outline and gives the altitude; each following one is inserted after point 1, ahead of
        // those already there, so the others end up in their stored order. With profiles 0, 1 and
        // 2, the path runs: start of 2, then 0, then 1, then the rest of 2.
        for (int i = nbpro - 1; i >= 0 && !ier; i--) {
            TRIPLET t;
            l_tri_his(i, &t, pos);
            int n = 0;
            double* pts = nullptr;
            // A profile that cannot be decomposed is passed over; the rebuild fails only if none
            // is left or memory runs out.
            if (decompositionprofil(1, std::abs(t.p0), plan, prec, &n, &pts) && pts) {
                // Freed here because creation_contour_hachure would leave so short an outline with
                // its caller.
                if (n < 3) {
                    freeC(pts, (unsigned)(24 * n));
                    continue;
                }
                ier = creation_contour_hachure(1, &premier, n, pts, &nb, &contour);
            }
        }
        if (!ier && premier)
            ier = 356;
    }
    if (ier && contour) {
        freeC(contour, (unsigned)(24 * nb));
        contour = nullptr;
        nb = 0;
    }
    return termine(ier, nb, contour, pos);
}

// Rebuilds the two kinds of history that do not go through profiles: the polygon between two
// elements, and a list of polygon elements. Another kind leaves premier set and ends as error 356.
int exec_hachure_polygone(int, int ind)
{
    if (!tes_his(ind))
        return 119;
    int genre = 0;
    l_ent_his(0, &genre, ind);
    int ier = 0, nb = 0, premier = 1;
    double* contour = nullptr;
    if (genre == KIND_2ELTS) {
        TRIPLET t;
        double prec = 0;
        l_tri_his(0, &t, ind);
        l_dou_his(0, &prec, ind);
        if (prec < tolC)
            prec = 100 * tolC;
        int n = 0;
        double* pts = nullptr;
        ier = calcule_polygone_2elements(1, l_plan(ind), std::abs(t.p0), t.m0, std::abs(t.p1), t.m1,
                                         prec, &n, &pts);
        if (!ier) {
            // The computed points become the contour directly, with no splicing. Under three
            // points, premier stays set, which turns into 356 and frees them below.
            contour = pts;
            nb = n;
            premier = n < 3;
        }
    } else if (genre == KIND_POLYGONES) {
        int elt = MAXELT_gen;
        // The list is read in stored order, so the first usable polygon is the base outline and
        // fixes the altitude for the others.
        for (int i = 0; !ier && i < tes_pnt_his(ind) && l_pnt_his(i, &elt, ind); i++) {
            elt = std::abs(elt);
            // References that are empty or no longer lead to a polygon are skipped, so the
            // hatching survives the loss of some of its polygons.
            if (elt == MAXELT_gen || l_type(elt) != 4)
                continue;
            int32_t m = 0;
            double* v = nullptr;
            // The array belongs to the polygon element, hence sup at 0: it is copied and left
            // intact.
            if (l_adrelt(3, &m, &v, elt) && v)
                ier = creation_contour_hachure(0, &premier, m, v, &nb, &contour);
        }
    }
    if (!ier && premier)
        ier = 356;
    if (ier && contour) {
        freeC(contour, (unsigned)(24 * nb));
        contour = nullptr;
        nb = 0;
    }
    return termine(ier, nb, contour, ind);
}

// Writes a hatching defined by profiles, one triplet each, for exec_hachure_geom_new to decompose.
// A null or empty profile is written with a count of 0, which the rebuild then refuses with 356.
int ecrit_hachure_geom_new(int ajoutbdd, int couleur, int trait, int type, double* pt_off, double pas,
                           double angle, double taille, const char* nom_fonte, char no_char,
                           double prec_hac_arc, AGC_SAISIE_PROFIL* profil, int numplan, int nocouche,
                           int* noelt)
{
    if (int r = ecrit_entete_hachure_geom(ajoutbdd, couleur, trait, type, pt_off, pas, angle, taille,
                                          nom_fonte, no_char, numplan, nocouche, noelt))
        return r;
    const int n = *noelt;
    const int nbpro = profil && profil->lprof ? profil->nbprof : 0;
    if (!cre_eta_elt(n))
        return 6;
    if (profil)
        e_struct_eta_elt(&profil->eta, n);
    if (!all_ent_his(4, n) || !all_dou_his(1, n) || (nbpro > 0 && !all_tri_his(nbpro, n)))
        return 6;
    e_ent_his(0, KIND_PROFIL, n);
    e_ent_his(1, KIND_PROFIL, n);
    e_ent_his(2, nbpro, n);
    // Zero points in slot 3 selects the profile branch of the rebuild.
    e_ent_his(3, 0, n);
    e_dou_his(0, prec_hac_arc, n);
    for (int i = 0; i < nbpro; i++) {
        const AGC_REF_PROFIL& r = profil->lprof[i];
        TRIPLET t;
        init_triplet(&t);
        t.p0 = r.debut;
        t.m0 = r.invdeb;
        t.p1 = r.fin;
        t.m1 = r.invfin;
        // The first coordinate carries the profile's alta value, not a position.
        t.pt[0] = profil->alta;
        t.pt[1] = t.pt[2] = 0;
        e_tri_his(i, t, n);
    }
    return 0;
}

// Reads the state into the caller's variables. The state counts hatching types from 1 and the
// element from 0, so a state value of 3 comes out as 2. The font buffer must hold LONG_SSTATE
// bytes.
int affecte_variables_hachure(int* hac_type, double* ptoff, double* pas_hachure,
                              double* inclinaison_hachure, double* taille_char, char* nochar,
                              char* nomfonte)
{
    *hac_type = istate[IS_TYPE_HACHURE] - 1;
    for (int c = 0; c < 3; c++)
        ptoff[c] = rstate[RS_ORIGINE_HACHURE_X + c];
    *pas_hachure = rstate[RS_PAS_HACHURE];
    *inclinaison_hachure = rstate[RS_ANGLE_HACHURE];
    *taille_char = rstate[RS_TAILLE_HACHURE];
    *nochar = static_cast<char>(istate[IS_CARACTERE_HACHURE] & 0xff);
    std::snprintf(nomfonte, LONG_SSTATE, "%s", sstate[40]);
    return 0;
}

// The counterpart for an element: same outputs, with the type already counted from 0. The origin
// is zeroed first so that it has a defined value if the read gives none.
int lecture_variables_hachure_elt(int* hac_type, double* ptoff, double* pas_hachure,
                                  double* inclinaison_hachure, double* taille_char, char* nochar,
                                  char* nomfonte, int ind)
{
    *hac_type = l_hac_type(ind);
    ptoff[0] = ptoff[1] = ptoff[2] = 0;
    l_hac_point(ptoff, ind);
    *pas_hachure = l_hac_pas(ind);
    *inclinaison_hachure = l_hac_angle(ind);
    *taille_char = l_hac_taille(ind);
    *nochar = static_cast<char>(l_hac_char(ind));
    char f[LONG_NOM_MAX + 1] = {0};
    l_font(f, ind);
    // The state keeps LONG_SSTATE bytes of it.
    std::snprintf(nomfonte, LONG_SSTATE, "%.*s", LONG_SSTATE - 1, f);
    return 0;
}

// Loads an element's pattern into the state, where the panels and the next hatching written will
// find it. The type goes back to counting from 1.
int affecte_state_hachure(int ind)
{
    const int r = affecte_state_generales(ind);
    int type = 0;
    double pt[3], pas, angle, taille;
    char car = 0, f[LONG_SSTATE];
    lecture_variables_hachure_elt(&type, pt, &pas, &angle, &taille, &car, f, ind);
    istate[IS_TYPE_HACHURE] = type + 1;
    for (int c = 0; c < 3; c++)
        rstate[RS_ORIGINE_HACHURE_X + c] = pt[c];
    rstate[RS_PAS_HACHURE] = pas;
    rstate[RS_ANGLE_HACHURE] = angle;
    rstate[RS_TAILLE_HACHURE] = taille;
    // The cast keeps codes above 127 positive: 200 held in a signed char is -56 and would
    // otherwise enter the state as such.
    istate[IS_CARACTERE_HACHURE] = static_cast<unsigned char>(car);
    std::snprintf(sstate[40], LONG_SSTATE, "%s", f);
    return r;
}

// The opposite direction: the state's pattern is written onto the element. History and contour are
// not touched, so no rebuild takes place here.
int reinjecte_state_hachure(int ind)
{
    const int r = reinjecte_state_generales_elt(ind);
    int type = 0;
    double pt[3], pas, angle, taille;
    char car = 0, f[LONG_SSTATE];
    affecte_variables_hachure(&type, pt, &pas, &angle, &taille, &car, f);
    e_hac_type(type, ind);
    e_hac_point(pt, ind);
    e_hac_pas(pas, ind);
    e_hac_angle(angle, ind);
    e_hac_taille(taille, ind);
    e_hac_char(car, ind);
    e_font(f, ind);
    return r;
}

namespace {

constexpr int SANS_PROFIL = 120, UNDO_CREE = 150, UNDO_REECRIT = 198;

// What a modification rewrites of a hatching, so that a failed one puts it all back: the element
// with its history, the hatching record, the font and the display state. The contour array is
// kept by the rebuilding itself when it fails.
struct SauveHachure {
    GE_SAUVE_ELT elt;
    int type = 0;
    double pt[3] = {0, 0, 0}, pas = 0, angle = 0, taille = 0;
    char car = 0;
    // Longer than the state's font field, so that a long name is restored uncut.
    char font[LONG_NOM_MAX + 1] = {0};
    bool a_etat = false;
    ETAT etat{};

    // Must run before restaure, which takes the element number from the saved copy. The display
    // state is noted only if the element had one.
    void sauve(int n)
    {
        sauve_elt_geo(n, &elt);
        type = l_hac_type(n);
        l_hac_point(pt, n);
        pas = l_hac_pas(n);
        angle = l_hac_angle(n);
        taille = l_hac_taille(n);
        car = static_cast<char>(l_hac_char(n));
        l_font(font, n);
        init_trietat(&etat);
        a_etat = l_struct_eta_elt(&etat, n) == 1;
    }
    void restaure() const
    {
        const int n = elt.elt;
        // A failed type write is taken as a missing hatching record: it is created again, then the
        // type is written once more.
        if (!e_hac_type(type, n) && cre_hac(n))
            e_hac_type(type, n);
        double p[3] = {pt[0], pt[1], pt[2]};
        e_hac_point(p, n);
        e_hac_pas(pas, n);
        e_hac_angle(angle, n);
        e_hac_taille(taille, n);
        e_hac_char(car, n);
        e_font(font, n);
        if (a_etat) {
            ETAT e = etat;
            e_struct_eta_elt(&e, n);
        }
        restaure_elt_geo(&elt);
    }
};

}  // namespace

// Runs the profile entry shared by the profile-based commands and returns its answer, 0 meaning a
// profile was taken. The caller must release profil in either case.
int saisie_profil_hachure(AGC_SAISIE_PROFIL* profil)
{
    const int garde112 = bstate[BS_ALTA_ALTITUDE_COURANTE];
    agc_init_cree_profil(profil);
    profil->masq = 2;
    profil->altitude = 1;
    profil->profon = 0;
    profil->lasso = 1;
    profil->ouvert = 1;
    char vide[1] = "";
    // State 112 is forced to 1 for the length of the entry, then put back from garde112 whatever
    // the answer.
    maj_state_general(1, 112, 0, 1, 0.0, vide, 0);
    const int rep = agc_alloue_saisie_profil(profil);
    maj_state_general(1, 112, 0, garde112, 0.0, vide, 0);
    return rep;
}

namespace {

// The dialogue of codes 287 and 9081; indelt is the hatching modified, or "no element" for a
// creation.
int hachure_moni(int nofo, int indelt)
{
    const bool creation = indelt == MAXELT_gen;
    const double prec_hac_arc = rstate[RS_CACHE_AFFICHAGE_REGLAGE];
    allumefctm(nofo, istate[IS_COULEUR_FONCTION]);
    AGC_SAISIE_PROFIL profil{};
    const int rep = saisie_profil_hachure(&profil);
    if (rep != 0) {
        agc_desalloue_saisie_profil(&profil);
        redessine_toutes_fenetres();
        allumefctm(nofo, 15);
        return rep == ANNULE ? 0 : rep;
    }
    int ier = 0;
    if (profil.nbprof <= 0 || !profil.lprof) {
        ier = SANS_PROFIL;
    } else {
        int noelt = indelt;
        SauveHachure avant;
        bool undo = false;
        if (!creation) {
            // The copy, the undo record and the removal from the screen come before the writer,
            // which drops the old history.
            avant.sauve(indelt);
            undo = sauv_bdd_dmoins(nofo, indelt) == 1;
            istate[IS_MODE_TRACE] = -4;
            pleltgeo_c(0, indelt, 0, 0);
            istate[IS_MODE_TRACE] = 0;
        }
        int type = 0;
        // The pattern is read after the entry, so changes made to the state in the meantime are
        // taken into account.
        double pt[3], pas, angle, taille;
        char car = 0, f[LONG_SSTATE];
        affecte_variables_hachure(&type, pt, &pas, &angle, &taille, &car, f);
        ier = ecrit_hachure_geom_new(creation ? 1 : 0, istate[IS_COULEUR], istate[IS_TRAIT], type, pt, pas, angle, taille, f,
                                     car, prec_hac_arc, &profil, istate[IS_PLAN_ACTIF], istate[IS_COUCHE], &noelt);
        if (ier == 0)
            ier = exec_hachure_geom_new(nofo, noelt);
        if (ier == 0) {
            if (creation)
                prep_dmoins(nofo, UNDO_CREE, 0, noelt);
            else if (undo)
                prep_dmoins(nofo, UNDO_REECRIT, 0, indelt);
            pleltgeo_c(0, noelt, 0, 0);
        } else if (creation) {
            // The writer may have failed before getting a number; otherwise the half-written
            // element is deleted.
            if (noelt != MAXELT_gen)
                sup_bdd_elt(noelt);
        } else {
            // The hatching is put back as it was and shown again.
            avant.restaure();
            // The undo record prepared for this modification is dropped, since nothing has changed
            // after all.
            if (undo)
                annule_dmoins();
            pleltgeo_c(0, indelt, 0, 0);
        }
    }
    if (ier != 0)
        affiche_erreur_geo(ier);
    if (bstate[BS_SUPPRO])
        a_profil();
    agc_desalloue_saisie_profil(&profil);
    // The profile's highlight, its marks and what they covered give way to the drawing itself.
    redessine_toutes_fenetres();
    allumefctm(nofo, 15);
    return nofo;
}

}  // namespace

int hachure_geom_new(int nofo, int)
{
    return hachure_moni(nofo, MAXELT_gen);
}

// The element's pattern is loaded into the state before the panels are redrawn, so that they show
// its values and the rewriting starts from them.
int hachure_modif(int nofo, int ind)
{
    // Only a hatching takes this dialogue: another element would lose its own history.
    if (l_type(ind) != 41)
        return 0;
    affecte_state_hachure(ind);
    reaffiche_panels_complets();
    return hachure_moni(nofo, ind);
}

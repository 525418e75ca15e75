// Intersection and blend of two surfaces: the dialogues, the elements and history records the
// commands write, the limited copies of the supports, the chain of result elements, and the
// executors that march the two supports and fit one curve per chained trace.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "agc_bdd.h"
#include "agc_dia.h"
#include "ba_boi.h"
#include "ba_cal.h"
#include "ba_dmo.h"
#include "ba_eta.h"
#include "ba_mon.h"
#include "ba_sta.h"
#include "ba_dra.h"
#include "bd_cou.h"
#include "bd_geo.h"
#include "bd_glo.h"
#include "bd_his.h"
#include "bd_loc.h"
#include "ge_tra.h"
#include "gr_ent.h"
#include "gr_uti.h"
#include "io_fer.h"
#include "io_fmn.h"
#include "su_cmd_int.h"
#include "su_mtl_f.h"
#include "su_rac_f.h"
#include "zvco.h"
#include "zvsu.h"

namespace {

// Codes that tell the limited variants from the plain ones; the plain intersection, 20256, is
// tested as a literal in cree_surf_intersection. The writers store the code in entity slot 0 of
// the record, and the executors read it back from there to decide whether the supports must be
// limited.
constexpr int INTERSECTION_LIMITEE = 20257;
constexpr int RACCORD = 20258, RACCORD_LIMITE = 20259, RACCORD_COURBE = 20262;
// History kinds, written in entity slot 1 of the first element of a result.
constexpr int HISTOIRE_INTERSECTION = 20213, HISTOIRE_RACCORD = 20214, HISTOIRE_RACCORD_COURBE = 20219;
// SUITE fills entity slots 0 and 1 of each chain element that alloue_tableaux_elts adds; a limited
// copy has COPIE in slot 0 and SUITE in slot 1.
constexpr int SUITE = 30001, COPIE = 30000;

}  // namespace

// The next result element after e in its chain, or -1 at its end.
int su_suivant_resultat(int e)
{
    // The sign of the stored number is dropped. A link counts only when it leads to a higher
    // element number, so a walk along the chain cannot loop; MAXELT_gen, the value written for "no
    // next", fails the last test and gives -1.
    int n = MAXELT_gen;
    if (!tes_his(e) || !tes_pnt_his(e) || !l_pnt_his(0, &n, e)) return -1;
    n = std::abs(n);
    return n > e && n < MAXELT_gen ? n : -1;
}

// Also used for limited surface copies, which pass the type of their support. The integers are
// easy to swap: trait comes before couche and niveau here, in another order than the calls below.
void su_attributs_courbe(int e, int type, int trait, int couche, int niveau, int couleur, int plan)
{
    e_type(type, e);
    e_ngda(niveau, e);
    e_couche(couche, e);
    e_color(couleur, e);
    e_trait(trait, e);
    e_plan(plan, e);
}

// The empty curve is a placeholder that carries nb from the writer to the executor:
// su_debut_courbes reads it back from this structure before the fitted curve replaces it.
void su_courbe_vide(int e, int nb)
{
    COURBE k;
    init_courbe(&k);
    k.nb = nb;
    cre_cou(e);
    e_struct_courbe(&k, e);
}

int su_stocke_courbe(int n, const double* pts, const double* debut, const double* fin, int nb, int e)
{
    // The box starts inverted so that the first point sets all six bounds. It encloses the points
    // given to the fit, not the fitted curve itself.
    double boite[6] = {infiniC, infiniC, infiniC, -infiniC, -infiniC, -infiniC};
    for (int i = 0; i < n; i++)
        for (int k = 0; k < 3; k++) {
            const double x = pts[3 * i + k];
            boite[k] = std::min(boite[k], x), boite[3 + k] = std::max(boite[3 + k], x);
        }
    // The points and end tangents are copied because the parameters are const while interpol_spl
    // is handed writable arrays.
    std::vector<double> p(pts, pts + 3 * n);
    double d[3] = {debut[0], debut[1], debut[2]}, f[3] = {fin[0], fin[1], fin[2]};
    COURBE k;
    init_courbe(&k);
    const int r = interpol_spl(n, p.data(), d, 0, f, 0, &k, 1.0);
    // The element may already hold a curve, such as the placeholder left by the writer, so that
    // one is removed before a new one is created.
    sup_cou(e);
    cre_cou(e);
    // A failed fit still leaves a well-formed element: an empty curve with its nb, marked by
    // a_exis, and the fit's status goes back to the caller.
    if (r != 0) {
        libere_courbe(k);
        su_courbe_vide(e, nb);
        a_exis(e);
        return r;
    }
    k.nb = nb;
    e_struct_courbe(&k, e);
    e_tabfca(3, 2, boite, e);
    e_exis(e);
    traitebdddra(e);
    return 0;
}

int su_stocke_trace(const t_intersur* t, double tol, int nb, int e)
{
    // Thins the trace to the points that trie_liste_pts_fleche flags within tol, then fits them
    // with the end tangents of the trace.
    std::vector<int> garde(t->nbp, 0);
    int n = 0;
    trie_liste_pts_fleche(t->pt, t->nbp, tol, garde.data(), &n);
    std::vector<double> p;
    for (int i = 0; i < t->nbp; i++) {
        // The first and last points are kept whatever their flag, since tgd and tgf belong to
        // them. With five points and flags 0 0 1 0 0, points 0, 2 and 4 remain: nine numbers, so n
        // is 3.
        if (!garde[i] && i != 0 && i != t->nbp - 1) continue;
        p.insert(p.end(), t->pt + 3 * i, t->pt + 3 * i + 3);
    }
    return su_stocke_courbe((int)p.size() / 3, p.data(), t->tgd, t->tgf, nb, e);
}

namespace {

// INTERSECTION and RACCORD_COURBES produce curves and share execute_courbes; RACCORD_SURFACE
// produces surfaces through exec_surf_raccord.
enum Genre { INTERSECTION, RACCORD_SURFACE, RACCORD_COURBES };

// State of one command, filled by the dialogue and then read by execute. Steps 1 and 2 pick the
// surfaces, 3 and 4 ask the radii, 10 and 11 the sides; 99 ends the questions and 0 stops the
// loop.
struct Dialogue {
    int code = 0;
    Genre genre = INTERSECTION;
    int etape = 1;
    // Steps already answered, latest on top. Going back pops this stack instead of subtracting
    // one, because the step numbers jump: 2 may lead to 3, 10 or 99.
    std::vector<int> pile;
    int fen = 0, plan = -1;
    int surf[2] = {-1, -1}, cote[2] = {0, 0};
    double x = 0;
    double rayon[2] = {0, 0};
    int loi = 0;
    void suivante(int e) { pile.push_back(etape), etape = e; }
    void recule()
    {
        // With nothing on the stack the step is unchanged, so going back from the first question
        // asks it again.
        if (!pile.empty()) etape = pile.back(), pile.pop_back();
    }
};

}  // namespace

int trace_direction_limitation(int trace, int surf, int couleur)
{
    CARREAU c;
    init_carreau(&c);
    // Only the patch at index 0, 0 is sampled, on a 4 by 4 grid with parameters 0, 1/3, 2/3 and 1.
    // If it cannot be loaded, nothing is drawn.
    if (l_carreau_surface(&c, 0, 0, surf) != 1) return 0;
    for (int i = 0; i < 4; i++)
        for (int j = 0; j < 4; j++) {
            double p[3], n[3];
            if (point_normale_carreau(c, i / 3.0, j / 3.0, p, n) != 0) continue;
            const double l = std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
            // A normal no longer than tolmC gives no usable direction and would make the division
            // below blow up.
            if (l <= tolmC) continue;
            double bout[3];
            // The segment is 20 units long whatever the length of the normal, and runs against it:
            // a normal of (0, 0, 2) has l = 2 and ends at p - (0, 0, 20).
            for (int k = 0; k < 3; k++) bout[k] = p[k] - 20 * n[k] / l;
            AGT_TRACER t{};
            t.pt = bout;
            t.ps = p;
            // The bufi entries are set again before each agt_trace call. With trace at 0 the same
            // segments are recomputed and sent with -4 in bufi[1], so nothing has to be remembered
            // between the two calls of etape_cote.
            bufi[2] = c.nplan;
            if (!trace) bufi[1] = -4;
            agt_trace(-12, couleur, t);
        }
    return 0;
}

namespace {

// One surface picked; refused silently when it is not a surface or is the other one.
int etape_surface(Dialogue& d, int s)
{
    CREATION_BOITE box;
    init_moni_manip(&box);
    box.nomes1 = 721, box.mask = 3, box.flag_box = 3;
    const int r = moni_manip(&box);
    // Going back from the second surface drops the selection made so far and returns to the first.
    // On the first surface there is nothing to undo, and status 0 makes the loop ask again.
    if (r == RETOUR) {
        if (s == 1) {
            sup_elts_manipes(d.fen, 0);
            d.recule();
        }
        return 0;
    }
    if (r != 0) return r;
    const int e = box.icas;
    // Leaving with 0 and the step unchanged repeats the same question.
    if (e <= 0 || e >= MAXELT_gen || !valid_elt(e) || !type_carreau(l_type(e))) return 0;
    if (s == 1 && e == d.surf[0]) return 0;
    d.surf[s] = e;
    if (box.f1 > 0) d.fen = box.f1;
    // BS_CARREAU is put back right after memorise_annule_etat_a_t, so that ecr_eff_bit_mani runs
    // with the value in force before the call; recupere_etat_a_t then closes the bracket.
    const int garde = bstate[BS_CARREAU];
    memorise_annule_etat_a_t();
    bstate[BS_CARREAU] = garde;
    ecr_eff_bit_mani(1, &box);
    recupere_etat_a_t();
    if (s == 0) {
        d.suivante(2);
    } else if (d.genre != INTERSECTION) {
        d.suivante(3);
    } else {
        // An intersection has no radii, so x takes the curve tolerance and the radius steps are
        // skipped. 20256 goes straight to 99 with both sides left at 0; 20257 asks the sides
        // first.
        d.x = rstate[RS_TOLERANCE_COURBE];
        d.suivante(d.code == INTERSECTION_LIMITEE ? 10 : 99);
    }
    return 0;
}

// A radius of the blend, asked again while it is below tolC or not a number; the second one
// decides the law.
int etape_rayon(Dialogue& d, int k)
{
    PARAM_MIRE m;
    init_param_mire(&m);
    m.t = 0;
    int f = 0;
    double r = 0;
    const int statut = entreevn(327, 0, &m, &f, &r);
    if (statut == RETOUR) {
        // The step before the first radius is the pick of the second surface, so that surface must
        // be deselected before it can be picked again. Going back from the second radius touches
        // no selection.
        if (k == 0) sup_1elt_manipes(d.surf[1], d.fen, 0);
        d.recule();
        return 0;
    }
    if (statut != 0) return statut;
    if (!(std::isfinite(r) && r >= tolC)) {
        dispe(43, 0, 1);
        return 0;
    }
    d.rayon[k] = r;
    // Radii equal within tolmC force law 0: 5 and 5 give 0, while 5 and 8 take the law from
    // IS_LOI_RACCORD_SURFACE.
    if (k == 1) d.loi = std::fabs(d.rayon[0] - d.rayon[1]) < tolmC ? 0 : istate[IS_LOI_RACCORD_SURFACE];
    d.suivante(k == 0 ? 4 : 10);
    return 0;
}

// The part of surface s to keep (answers 2, 3, 4 give sides 0, 1, 2), or the side of the blend
// (answers 2, 3); 1 asks again.
int etape_cote(Dialogue& d, int s)
{
    int fq = 0, reponse = 0;
    trace_direction_limitation(1, d.surf[s], l_color(d.surf[1 - s]));
    const int r = question_mess(d.genre == INTERSECTION ? 64 : 52, 4, &fq, &reponse);
    // This call comes before the status is tested, so that going back, cancelling and answering
    // all pass through it.
    trace_direction_limitation(0, d.surf[s], l_color(d.surf[1 - s]));
    if (r == RETOUR) {
        // For an intersection the step before side 0 was the pick of the second surface; for a
        // blend it was the second radius, which leaves the selection alone.
        if (s == 0 && d.genre == INTERSECTION) sup_1elt_manipes(d.surf[1], d.fen, 0);
        d.recule();
        return 0;
    }
    if (r != 0) return r;
    if (reponse < 2 || reponse > (d.genre == INTERSECTION ? 4 : 3)) return 0;
    // Answer 4, possible for an intersection only, gives side 2, for which ecrit_surf_intersection
    // makes two copies of the support.
    d.cote[s] = reponse - 2;
    d.suivante(s == 0 ? 11 : 99);
    return 0;
}

// The elements the command added, from the first copy to the end of the result chain.
std::vector<int> ajoutes(int e, const int* copies)
{
    std::vector<int> r;
    for (int i = 0; i < 4; i++)
        if (copies[i] > 0 && copies[i] < MAXELT_gen) r.push_back(copies[i]);
    // The size test is a second bound on the walk, besides the rising numbers that
    // su_suivant_resultat demands.
    for (int k = e; k >= 0 && (int)r.size() < MAXELT_gen; k = su_suivant_resultat(k)) r.push_back(k);
    return r;
}

}  // namespace

namespace {

// The dialogue of the three commands; its status (0 when it ended on step 99).
int dialogue(Dialogue& d)
{
    int statut = 0;
    // A step returns 0 to go on, whether or not it advanced; any other status ends the dialogue at
    // once and reaches commande.
    while (statut == 0 && d.etape != 0) {
        switch (d.etape) {
        case 1: statut = etape_surface(d, 0); break;
        case 2: statut = etape_surface(d, 1); break;
        case 3: statut = etape_rayon(d, 0); break;
        case 4: statut = etape_rayon(d, 1); break;
        case 10: statut = etape_cote(d, 0); break;
        case 11: statut = etape_cote(d, 1); break;
        default:
            caracteristiques_plan_fenetre(&d.fen, &d.plan);
            d.etape = 0;
            break;
        }
    }
    return statut;
}

// Writing and execution once the dialogue is done; on success the supports of a limited variant
// are deleted, the undo recorded and the new elements drawn, on failure every element added is
// deleted again and the error shown.
void execute(Dialogue& d)
{
    dispm(134, 0);
    brkkbd();
    const int code = d.code;
    const bool limitee = code == INTERSECTION_LIMITEE || code == RACCORD_LIMITE;
    if (limitee)
        for (int s : d.surf) {
            // The mode holds for this one drawing and is reset at once, so that later drawings are
            // not affected. If the command fails, the supports are drawn again below in mode 0.
            istate[IS_MODE_TRACE] = -4;
            pleltgeo_c(d.fen, s, 0, 0);
            istate[IS_MODE_TRACE] = 0;
        }
    // The writers also set this value first and replace it only on success, so the range tests on
    // e below tell whether a record exists.
    int e = MAXELT_gen;
    int r = 0;
    // The order matters: the blend writers put these in double slots 6 to 10, where
    // exec_surf_raccord reads them as coefficient, section kind, section tolerance, section mode
    // and chord tolerance. IS_TANGENTE_FORCEE is lowered by one, so that 1 to 3 become modes 0 to
    // 2.
    const double valeurs[5] = {rstate[RS_COEFF_CONICITE], (double)bstate[BS_NURBSBSPLINE], rstate[RS_TOLERANCE_COURBE], (double)(istate[IS_TANGENTE_FORCEE] - 1), rstate[RS_FLECHE_LISSAGE]};
    switch (d.genre) {
    case INTERSECTION:
        r = ecrit_surf_intersection(code, istate[IS_TRAIT], istate[IS_COUCHE], istate[IS_MATERIAU], istate[IS_COULEUR], istate[IS_NB_COURBES], d.plan, d.x,
                                    d.surf[0], d.cote[0], d.surf[1], d.cote[1], istate[IS_DEGRE_LISSAGE], rstate[RS_FLECHE_LISSAGE], &e);
        if (r == 0) r = exec_surf_intersection(code, e);
        break;
    case RACCORD_SURFACE:
        r = ecrit_surf_raccord(code, istate[IS_TRAIT], istate[IS_COUCHE], istate[IS_MATERIAU], istate[IS_COULEUR], istate[IS_NB_COURBES], istate[IS_NBU_SURFACES], istate[IS_NBV_SURFACES],
                               d.plan, d.surf[0], d.cote[0], d.surf[1], d.cote[1], d.rayon[0], d.rayon[1], d.loi,
                               valeurs, &e);
        if (r == 0) r = exec_surf_raccord(code, e);
        break;
    case RACCORD_COURBES:
        r = ecrit_surf_raccord_courbe(HISTOIRE_RACCORD_COURBE, istate[IS_TRAIT], istate[IS_COUCHE], istate[IS_MATERIAU], istate[IS_COULEUR], istate[IS_NB_COURBES],
                                      d.plan, istate[IS_DEGRE_LISSAGE], d.surf[0], d.cote[0], d.surf[1], d.cote[1], d.rayon[0],
                                      d.rayon[1], d.loi, valeurs, &e);
        if (r == 0) r = exec_surf_raccord_courbe(code, e);
        break;
    }
    int copies[4] = {MAXELT_gen, MAXELT_gen, MAXELT_gen, MAXELT_gen};
    if (e > 0 && e < MAXELT_gen && limitee) {
        TRIPLET t[2];
        init_triplet(&t[0]), init_triplet(&t[1]);
        // The copies are known only to the record, which holds them in triplets 1 and 2, one
        // triplet per support.
        l_tri_his(1, &t[0], e);
        l_tri_his(2, &t[1], e);
        copies[0] = t[0].p0, copies[1] = t[0].p1, copies[2] = t[1].p0, copies[3] = t[1].p1;
        if (d.genre != INTERSECTION) copies[1] = copies[3] = MAXELT_gen;
    }
    // The list is built before any deletion, because following the chain needs the history of
    // elements that are about to go. It stays empty when the writer failed.
    const std::vector<int> nouveaux = e > 0 && e < MAXELT_gen ? ajoutes(e, copies) : std::vector<int>{};
    if (r == 0) {
        if (limitee)
            for (int s : d.surf) sup_bdd_elt(s);
        // The undo and the drawing take the elements actually added.
        const int premier = *std::min_element(nouveaux.begin(), nouveaux.end());
        prep_dmoins(code, 150, d.fen, premier);
        for (int n : nouveaux) pleltgeo_c(d.fen, n, 0, 0);
    } else {
        for (int n : nouveaux) sup_bdd_elt(n);
        if (limitee)
            for (int s : d.surf) pleltgeo_c(d.fen, s, 0, 0);
        su_montre_erreur(r);
    }
}

int commande(int code, Genre genre)
{
    allumefctm(code, istate[IS_COULEUR_FONCTION]);
    Dialogue d;
    d.code = code;
    d.genre = genre;
    int statut = dialogue(d);
    if (statut == 0) {
        // Errors of the execution are shown inside execute, so the command returns its own code
        // even when the computation failed. Only a dialogue that stopped early gives another
        // status, with ANNULE turned into 0.
        execute(d);
        statut = code;
    }
    sup_elts_manipes(d.fen, 0);
    allumefctm(code, 15);
    return statut == ANNULE ? 0 : statut;
}

}  // namespace

int cree_surf_intersection(int code, int)
{
    if (code != 20256 && code != INTERSECTION_LIMITEE) return 0;
    return commande(code, INTERSECTION);
}

int cree_surf_raccord(int code, int)
{
    if (code != RACCORD && code != RACCORD_LIMITE) return 0;
    return commande(code, RACCORD_SURFACE);
}

int cree_surf_raccord_courbe(int code, int)
{
    if (code != RACCORD_COURBE) return 0;
    return commande(code, RACCORD_COURBES);
}

int ajoute_surface_limitee(int surf, int* copie)
{
    *copie = MAXELT_gen;
    SURF s;
    init_surface(&s);
    if (!valid_elt(surf) || l_struct_surface(&s, surf) != 1) return 158;
    // A support of two or more patches gets no copy: the status is 0 but *copie stays MAXELT_gen,
    // so callers must test the number as well. A 1 by 1 surface is copied, a 2 by 1 one is not.
    if (s.nbcu * s.nbcv >= 2) return 0;
    const int n = aj_bdd_elt();
    if (n <= 0 || n >= MAXELT_gen) return 6;
    if (!cre_his(n) || !all_ent_his(3, n) || !all_tri_his(1, n)) {
        sup_bdd_elt(n);
        return 6;
    }
    e_ent_his(0, COPIE, n);
    e_ent_his(1, SUITE, n);
    e_ent_his(2, 1, n);
    TRIPLET t;
    init_triplet(&t);
    t.p0 = surf;
    e_tri_his(0, t, n);
    su_attributs_courbe(n, l_type(surf), l_trait(surf), l_couche(surf), l_ngda(surf), l_color(surf), l_plan(surf));
    cre_sur(n);
    // Only the structure read from the support is written here; the copy's number later goes to
    // limite_surface through the record.
    e_struct_surface(&s, n);
    *copie = n;
    return 0;
}

int alloue_tableaux_elts(int surfaces, int plan, int premier, int** elements, int n)
{
    *elements = nullptr;
    // The existing chain is reused: with three elements and n = 5 two are added, with n = 1 the
    // last two are deleted. The new ones take the attributes of premier.
    if (!valid_elt(premier)) return -9995;
    const int type = l_type(premier), couche = l_couche(premier), couleur = l_color(premier);
    const int trait = l_trait(premier), niveau = l_ngda(premier);
    std::vector<int> chaine;
    for (int e = premier; e >= 0 && (int)chaine.size() < MAXELT_gen; e = su_suivant_resultat(e)) chaine.push_back(e);
    // Surplus elements go from the tail, and max(n, 1) protects premier, which carries the history
    // record.
    while ((int)chaine.size() > std::max(n, 1)) {
        sup_bdd_elt(chaine.back());
        chaine.pop_back();
    }
    int err = 0;
    while ((int)chaine.size() < n && !err) {
        const int e = aj_bdd_elt();
        if (e <= 0 || e >= MAXELT_gen) {
            err = 6;
            break;
        }
        if (!cre_his(e) || !all_ent_his(3, e) || !all_pnt_his(1, e)) {
            sup_bdd_elt(e);
            err = 6;
            break;
        }
        e_ent_his(0, SUITE, e);
        e_ent_his(1, SUITE, e);
        e_ent_his(2, 1, e);
        su_attributs_courbe(e, type, trait, couche, niveau, couleur, plan);
        if (surfaces) {
            SURF s;
            init_surface(&s);
            cre_sur(e);
            e_struct_surface(&s, e);
        } else {
            su_courbe_vide(e, 0);
        }
        chaine.push_back(e);
    }
    // Every element names the next; the last names none.
    for (size_t i = 0; i < chaine.size(); i++) {
        // The links are written even after a failed allocation, so that execute can still reach
        // the elements already added and delete them.
        const int e = chaine[i];
        if (!tes_pnt_his(e)) all_pnt_his(1, e);
        e_pnt_his(0, i + 1 < chaine.size() ? chaine[i + 1] : MAXELT_gen, e);
    }
    if (err) return err;
    *elements = static_cast<int*>(mallocC((unsigned)(std::max(n, 1) * sizeof(int))));
    if (!*elements) return 6;
    for (int i = 0; i < n; i++) (*elements)[i] = chaine[i];
    return 0;
}

int desalloue_tableaux_elts(int* elements, int n)
{
    // The size must match the one allocated, so n has to be the same in both calls. A null array
    // is accepted, as after an allocation that failed or never ran.
    if (elements) freeC(elements, (unsigned)(std::max(n, 1) * sizeof(int)));
    return 0;
}

int ecrit_surf_intersection(int code, int trait, int couche, int niveau, int couleur, int nb, int plan, double x,
                            int surf1, int cote1, int surf2, int cote2, int etat29, double tol, int* elt)
{
    *elt = MAXELT_gen;
    TRIPLET refs[3];
    for (TRIPLET& t : refs) init_triplet(&t);
    // Triplet 0 holds the supports, their sides and x; triplets 1 and 2 hold the copies of the
    // first and second support.
    refs[0].p0 = surf1, refs[0].m0 = cote1, refs[0].p1 = surf2, refs[0].m1 = cote2, refs[0].pt[0] = x;
    const bool limitee = code == INTERSECTION_LIMITEE;
    // A failed writing leaves no copy behind.
    std::vector<int> faites;
    // The list is captured by reference, so a failure at any later point also deletes the copies
    // made after this line.
    auto echec = [&](int r) {
        for (int c : faites) sup_bdd_elt(c);
        return r;
    };
    if (limitee) {
        const int surf[2] = {surf1, surf2}, cote[2] = {cote1, cote2};
        for (int s = 0; s < 2; s++) {
            // Side 2 needs two copies, p0 and p1; another side needs one and leaves p1 at
            // MAXELT_gen. Sides 2 and 0 thus ask for three copies in all.
            for (int k = 0; k < (cote[s] == 2 ? 2 : 1); k++) {
                int c = MAXELT_gen;
                if (int r = ajoute_surface_limitee(surf[s], &c)) return echec(r);
                if (c != MAXELT_gen) faites.push_back(c);
                (k == 0 ? refs[1 + s].p0 : refs[1 + s].p1) = c;
            }
            if (cote[s] != 2) refs[1 + s].p1 = MAXELT_gen;
        }
    }
    const int n = aj_bdd_elt();
    // Zero or a number past the limit is reported as 6, while a negative number is itself returned
    // as the error.
    if (n == 0 || n >= MAXELT_gen) return echec(6);
    if (n < 0) return echec(n);
    const int nt = limitee ? 3 : 1;
    if (!cre_his(n) || !all_ent_his(4, n) || !all_tri_his(nt, n) || !all_pnt_his(1, n) || !all_dou_his(11, n)) {
        sup_bdd_elt(n);
        return echec(6);
    }
    e_ent_his(0, code, n);
    e_ent_his(1, HISTOIRE_INTERSECTION, n);
    e_ent_his(2, nt, n);
    e_ent_his(3, etat29, n);
    for (int i = 0; i < nt; i++) e_tri_his(i, refs[i], n);
    e_pnt_his(0, MAXELT_gen, n);
    // su_debut_courbes reads the tolerance back from slot 10.
    e_dou_his(10, tol, n);
    su_attributs_courbe(n, 102, trait, couche, niveau, couleur, plan);
    su_courbe_vide(n, nb);
    *elt = n;
    return 0;
}

namespace {

// The history record's supports and sides (point reference 0); -1641 for a number at or above
// the element limit.
int supports_du_record(int elt, TRIPLET* t, int* surf1, int* surf2, int* cotes)
{
    init_triplet(t);
    l_tri_his(0, t, elt);
    *surf1 = std::abs(t->p0), *surf2 = std::abs(t->p1);
    // The sides stored as 0, 1 and 2 become -1, 0 and 1 for the engine.
    cotes[0] = t->m0 - 1, cotes[1] = t->m1 - 1;
    return *surf1 >= MAXELT_gen || *surf2 >= MAXELT_gen ? -1641 : 0;
}

// The curve executors: the intersection, or the traces of the fillet of the two radii (the
// curve variant of the blend); one fitted curve per chained trace, then for 20257 the supports
// limited in their copies.
int execute_courbes(int elt, bool raccord)
{
    if (int r = su_sans_historique(elt)) return r;
    int plan = 0, code = 0, nb = 0;
    double tol = 0;
    // Plan, code, nb and tolerance are read first, because elt is also the first result element
    // and its curve is replaced further down.
    su_debut_courbes(elt, &plan, &code, &nb, &tol);
    TRIPLET t0;
    int surf1 = 0, surf2 = 0, cotes[2];
    const int hors = supports_du_record(elt, &t0, &surf1, &surf2, cotes);
    int loi = 0;
    if (raccord) l_mod_his(0, &loi, elt);
    const bool limitee = !raccord && code == INTERSECTION_LIMITEE;
    int copies[4] = {MAXELT_gen, MAXELT_gen, MAXELT_gen, MAXELT_gen};
    if (limitee) {
        TRIPLET t[2];
        init_triplet(&t[0]), init_triplet(&t[1]);
        l_tri_his(1, &t[0], elt);
        l_tri_his(2, &t[1], elt);
        copies[0] = t[0].p0, copies[1] = t[0].p1, copies[2] = t[1].p0, copies[3] = t[1].p1;
    }
    if (hors) {
        a_exis(elt);
        return hors;
    }
    SU_SUPPORTS s;
    int r = su_charge_supports(plan, surf1, surf2, s);
    if (r != 0) {
        a_exis(elt);
        return r;
    }
    int total = 0;
    double toler[4] = {epsuv, epsuv, epsuv, epsuv};
    if (raccord)
        r = calcul_raccord_surface_courbe(t0.pt[0], t0.pt[1], loi, s.l1, cotes[0], s.l2, cotes[1], s.nu1, s.nv1, s.nu2,
                                          s.nv2, s.nbc, s.nbp, s.pts, s.tgt, s.uv1, s.uv2, &total, toler);
    else
        r = calcul_intersection_surface(s.l1, 0, s.l2, 0, s.nu1, s.nv1, s.nu2, s.nv2, s.nbc, s.nbp, s.pts, s.tgt, s.uv1,
                                        s.uv2, &total, toler);
    // A march that succeeds without finding a point is an error, 100, as is a chaining that yields
    // no chain.
    if (r == 0 && total <= 0) r = 100;
    if (r == 0) {
        t_intersur** traces = nullptr;
        t_intersur** chaines = nullptr;
        int nt = 0, nc = 0;
        r = affecte_structure(plan, 0, 0, total, &nt, 0, s.c, s.nv1, s.nu1, s.nv2, s.nu2, s.nbc, s.nbp, s.pts, s.tgt,
                              s.uv1, s.uv2, &traces);
        // Chaining works at half the tolerance; su_stocke_trace then thins each chain at the full
        // one.
        if (r == 0) r = reajuste_resultat(0, 0, tol / 2, nt, traces, &nc, &chaines);
        if (r == 0 && nc == 0) r = 100;
        int* elts = nullptr;
        if (r == 0) r = alloue_tableaux_elts(0, plan, elt, &elts, nc);
        for (int i = 0; i < nc && r == 0; i++) r = su_stocke_trace(chaines[i], tol, nb, elts[i]);
        desalloue_tableaux_elts(elts, nc);
        if (chaines) desalloue_structure_complete(chaines, nt, 0);
        if (traces) desalloue_structure_complete(traces, nt, 0);
    }
    // The supports are limited once the curves are stored, and before su_libere_supports, because
    // the points, parameters and patches in s are still needed.
    if (r == 0 && limitee)
        r = limite_surface(plan, 0, total, toler, s.c, s.nv1, s.nu1, s.nv2, s.nu2, s.nbc, s.nbp, s.pts, s.tgt, s.uv1,
                           s.uv2, s.flags, cotes, copies);
    su_libere_supports(0, s);
    if (r != 0) a_exis(elt);
    return r;
}

}  // namespace

int su_charge_supports(int plan, int surf1, int surf2, SU_SUPPORTS& s)
{
    int r = affecte_surface_reference(plan, surf1, &s.nu1, &s.nv1, &s.c[0], &s.flags[0], &s.l1);
    if (r == 0) r = affecte_surface_reference(plan, surf2, &s.nu2, &s.nv2, &s.c[1], &s.flags[1], &s.l2);
    // The working arrays are sized by the patch counts of both surfaces, so they come after both
    // loads. On failure the patch lists loaded so far are freed and nulled here, and callers
    // return without calling su_libere_supports.
    if (r == 0 && alloue_surface_reference(&s.nbc, &s.nbp, &s.pts, &s.tgt, &s.uv1, &s.uv2, s.nu1, s.nv1, s.nu2, s.nv2))
        r = 6;
    if (r != 0) {
        if (s.l1) desalloue_structure_lisscar(s.l1, s.nu1, s.nv1);
        if (s.l2) desalloue_structure_lisscar(s.l2, s.nu2, s.nv2);
        s.l1 = s.l2 = nullptr;
    }
    return r;
}

void su_libere_supports(int cas, SU_SUPPORTS& s)
{
    desalloue_surface_reference(cas, s.nbc, s.nbp, s.pts, s.tgt, s.uv1, s.uv2, s.nu1, s.nv1, s.nu2, s.nv2, s.l1, s.l2);
}

// The code argument is ignored: execute_courbes takes the code from the record.
int exec_surf_intersection(int, int elt) { return execute_courbes(elt, false); }

int exec_surf_raccord_courbe(int, int elt) { return execute_courbes(elt, true); }

int ecrit_surf_raccord(int code, int trait, int couche, int niveau, int couleur, int nb, int nbu, int nbv, int plan,
                       int surf1, int cote1, int surf2, int cote2, double r1, double r2, int loi,
                       const double* valeurs, int* elt)
{
    *elt = MAXELT_gen;
    const bool limitee = code == RACCORD_LIMITE;
    TRIPLET refs[3];
    for (TRIPLET& t : refs) init_triplet(&t);
    refs[0].p0 = surf1, refs[0].m0 = cote1, refs[0].p1 = surf2, refs[0].m1 = cote2;
    refs[0].pt[0] = r1, refs[0].pt[1] = r2;
    std::vector<int> faites;
    auto echec = [&](int r) {
        for (int c : faites) sup_bdd_elt(c);
        return r;
    };
    if (limitee) {
        const int surf[2] = {surf1, surf2};
        for (int s = 0; s < 2; s++) {
            int c = MAXELT_gen;
            if (int r = ajoute_surface_limitee(surf[s], &c)) return echec(r);
            if (c != MAXELT_gen) faites.push_back(c);
            // A blend keeps one side of each support, so one copy is enough and p1 stays empty.
            refs[1 + s].p0 = c;
            refs[1 + s].p1 = MAXELT_gen;
        }
    }
    const int n = aj_bdd_elt();
    if (n == 0 || n >= MAXELT_gen) return echec(6);
    if (n < 0) return echec(n);
    const int nt = limitee ? 3 : 1;
    if (!cre_his(n) || !all_ent_his(4, n) || !all_tri_his(nt, n) || !all_pnt_his(1, n) || !all_mod_his(1, n) ||
        !all_dou_his(11, n)) {
        sup_bdd_elt(n);
        return echec(6);
    }
    e_ent_his(0, code, n);
    e_ent_his(1, HISTOIRE_RACCORD, n);
    e_ent_his(2, nt, n);
    for (int i = 0; i < nt; i++) e_tri_his(i, refs[i], n);
    e_mod_his(0, loi, n);
    e_pnt_his(0, MAXELT_gen, n);
    // valeurs[0] to valeurs[4] land in slots 6 to 10; exec_surf_raccord relies on this order.
    for (int i = 0; i < 5; i++) e_dou_his(6 + i, valeurs[i], n);
    su_attributs(n, 103, trait, couche, niveau, couleur, nb, nbu, nbv, plan);
    *elt = n;
    return 0;
}

int ecrit_surf_raccord_courbe(int code, int trait, int couche, int niveau, int couleur, int nb, int plan, int etat29,
                              int surf1, int cote1, int surf2, int cote2, double r1, double r2, int loi,
                              const double* valeurs, int* elt)
{
    *elt = MAXELT_gen;
    TRIPLET ref;
    init_triplet(&ref);
    ref.p0 = surf1, ref.m0 = cote1, ref.p1 = surf2, ref.m1 = cote2, ref.pt[0] = r1, ref.pt[1] = r2;
    int n = MAXELT_gen;
    // The allocation cleans up after itself and no copy exists yet, so a failure can be returned
    // directly.
    if (int r = su_element_courbe(code, HISTOIRE_RACCORD_COURBE, etat29, ref, 1, &n)) return r;
    e_mod_his(0, loi, n);
    for (int i = 0; i < 5; i++) e_dou_his(6 + i, valeurs[i], n);
    su_attributs_courbe(n, 102, trait, couche, niveau, couleur, plan);
    su_courbe_vide(n, nb);
    *elt = n;
    return 0;
}

void su_debut_courbes(int elt, int* plan, int* code, int* nb, double* tol)
{
    *plan = l_plan(elt);
    rc_plan_cre = *plan;
    l_ent_his(0, code, elt);
    COURBE k;
    init_courbe(&k);
    l_struct_courbe(&k, elt);
    *nb = k.nb;
    l_dou_his(10, tol, elt);
    // A tolerance that is not finite or not positive falls back to tolC, so the chaining and
    // thinning get a positive value.
    if (!std::isfinite(*tol) || *tol <= 0) *tol = tolC;
}

int su_element_courbe(int code, int histoire, int etat29, const TRIPLET& t, int nmod, int* elt)
{
    const int n = aj_bdd_elt();
    if (n == 0 || n >= MAXELT_gen) return 6;
    if (n < 0) return n;
    // Everything is allocated before anything is written, so a failure has only the element to
    // delete. With nmod at 0 the integer block that holds the blend law is skipped.
    if (!cre_his(n) || !all_ent_his(4, n) || !all_tri_his(1, n) || !all_pnt_his(1, n) ||
        (nmod > 0 && !all_mod_his(nmod, n)) || !all_dou_his(11, n)) {
        sup_bdd_elt(n);
        return 6;
    }
    e_ent_his(0, code, n);
    e_ent_his(1, histoire, n);
    e_ent_his(2, 1, n);
    e_ent_his(3, etat29, n);
    e_tri_his(0, t, n);
    e_pnt_his(0, MAXELT_gen, n);
    *elt = n;
    return 0;
}

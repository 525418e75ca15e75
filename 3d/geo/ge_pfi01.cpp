// Point files read into the temporary store and ordered into a short path; altitude points
// computed from a slope, a height or a ratio along a direction.
#include "ge_pfi.h"

#include "ba_cal.h"
#include "ba_dra.h"
#include "ba_mem.h"
#include "ba_ord.h"
#include "ba_sta.h"
#include "ba_str.h"
#include "ba_att.h"
#include "ba_dmo.h"
#include "ba_mon.h"
#include "ge_blo.h"
#include "ba_trc.h"
#include "bd_pla.h"
#include "bd_unx.h"
#include "bdd.h"
#include "ge_cmd.h"
#include "ge_int.h"
#include "ge_rbc.h"
#include "ge_pts.h"
#include "ge_rch.h"
#include "ge_tra.h"
#include "gr_ent.h"
#include "gr_uti.h"
#include "io_fmn.h"
#include "io_fer.h"

#include <charconv>
#include <cmath>
#include <cstring>
#include <vector>

namespace {

constexpr int NB_VAL = 4;  // x, y, z, depth

// "%lf%lf%lf%lf" in the C locale: up to four numbers separated by blanks; how many were read.
int lit_nombres(const char* s, double* v)
{
    // from_chars reads the same in any locale but accepts neither leading blanks nor a plus sign,
    // so both are skipped by hand. Reading stops at the first thing that is not a number: "10 20
    // +5 abc" gives 3, and the fourth value keeps what the caller put there.
    int n = 0;
    const char* fin = s + strlen(s);
    while (n < NB_VAL) {
        while (s < fin && (*s == ' ' || *s == '\t'))
            s++;
        if (s < fin && *s == '+')
            s++;
        const auto r = std::from_chars(s, fin, v[n]);
        if (r.ec != std::errc())
            break;
        s = r.ptr;
        n++;
    }
    return n;
}

// One line of the file: the comment cut, blanks and tabs trimmed; appended when it holds two
// numbers at least.
void traite_ligne(char* ligne)
{
    // The cut is made in the caller's buffer. "12 7 # note" becomes 12, 7, 0, 0, since v starts at
    // zero, while "12 # note" holds a single number and adds nothing.
    if (char* d = strchr(ligne, '#'))
        *d = 0;
    char propre[TAILLE_LIGNE_TEXTE];
    str_trim_tab(propre, ligne);
    double v[NB_VAL] = {0, 0, 0, 0};
    if (lit_nombres(propre, v) >= 2)
        ba_ajout_tampon_bdd(NB_VAL, v);
}

// Function code that recomputes an altitude point; base of its kinds.
constexpr int NOFO_EXEC_ALTITUDE = 30500;
// A definition type is this base plus the kind, so kinds 0 to 8 are stored as 1100 to 1108.
constexpr int BASE_ALTITUDE = 1100;

// MAXELT_gen, the value used for no element, fails this test. References may be stored negative,
// so callers take the absolute value first.
bool est_elt(int e) { return e >= 0 && e < MAXELT_gen; }

// The point of a reference: the crossing of its two elements, a point of its one element, or
// its own point. 0 or the error of the point service.
int point_reference(int plan, const TRIPLET& t, double* p)
{
    const int p0 = std::abs(t.p0), p1 = std::abs(t.p1);
    // The services receive the modifiers by address, so they get copies and the constant reference
    // stays as it was.
    int m0 = t.m0, m1 = t.m1;
    if (est_elt(p0) && est_elt(p1))
        return point_inter2elts(1, plan, p0, &m0, p1, &m1, p);
    if (est_elt(p0))
        return point_extrem1elt(1, plan, p0, &m0, p);
    memcpy(p, t.pt, 3 * sizeof(double));
    return 0;
}

// Unit plane direction of the direction element, from its first to its second point; 0 when it
// has none.
bool direction_element(int plan, const TRIPLET& t, double* u)
{
    double car[10] = {0};
    // A count below 2 means there is no second point to aim at. The two points lie at car[0] and
    // car[3].
    if (carac_1elt(1, plan, std::abs(t.p0), t.m0, car) < 2)
        return false;
    return vect_norme_2d(car, car + 3, u) != 0;
}

// The checks of the given values; the angle comes back in radians. 0, 104, 359 or 363.
int verifie_valeurs(int genre, double* v)
{
    // Must run once per set of values: the conversion is made in place, so a second call would
    // convert radians again. Angles within tolC of 90 degrees are refused because their tangent
    // has no usable value.
    if (genre == 0 || genre == 4 || genre == 6) {
        if (std::fabs(v[0]) > 90 - tolC)
            return 104;
        // The length of kind 4 divides by the slope: a flat one gives no point.
        if (genre == 4 && std::fabs(v[0]) < tolC)
            return 104;
        v[0] *= piC / 180;
    }
    if ((genre == 3 || genre == 8) && v[3] < -tolC)
        return 359;
    // Kind 3 divides by its length.
    if (genre == 3 && std::fabs(v[3]) <= tolC)
        return 359;
    // Kind 5 divides the height by the percentage, so zero and negative percentages stop here.
    if (genre == 5 && v[1] < tolC)
        return 363;
    return 0;
}

// Height difference of kinds 0 and 6: tan(angle) times the length, 0 for a flat slope.
double pente(double a, double l) { return std::fabs(a) < tolC ? 0 : std::tan(a) * l; }

// Plane direction from a to b, 0 when both differences are within tolmC.
double direction(const double* a, const double* b)
{
    // The fallback of 0 is the same value tri_points starts from as its previous direction.
    const double dx = b[0] - a[0], dy = b[1] - a[1];
    if (std::fabs(dx) <= tolmC && std::fabs(dy) <= tolmC)
        return 0;
    return angle(dx, dy);
}

}  // namespace

int traite_fic_points(const char* nom_fic, int typelec, int* compt)
{
    char nom[TAILLE_ADRESSE_FIC];
    char brut[TAILLE_ADRESSE_FIC];
    // strncpy leaves no terminator when the name fills the buffer, hence the explicit zero after
    // it. A null name is treated as an empty one.
    strncpy(brut, nom_fic ? nom_fic : "", sizeof brut - 1);
    brut[sizeof brut - 1] = 0;
    str_trim(nom, brut);
    *compt = 0;
    if (text_open("", nom, MODE_FIC_RP) != 0)
        return 13;
    // The reader stores at most LONG_LIGNE_TEXTE characters of a line and drops the rest.
    char ligne[TAILLE_LIGNE_TEXTE];
    for (;;) {
        // A zero return ends the loop, but the buffer may still hold a last line with no line end;
        // it is processed before leaving.
        const int fin_ligne = text_lec(ligne);
        if (fin_ligne || ligne[0])
            traite_ligne(ligne);
        if (!fin_ligne)
            break;
    }
    text_close();
    // The count comes from the store and not from the lines read, so comments and lines with too
    // few numbers are not in it.
    ba_lit_nb_tampon_bdd(compt);
    if (*compt <= 0)
        return 148;
    // Type 1 keeps the order of the file; the others get the short path, which starts at the first
    // point read.
    if (typelec != 1)
        tri_points(0, *compt);
    return 0;
}

// Nearest neighbour ordering: the point at debut stays first, then the closest point not yet taken
// follows each time. nbtotal is the end index, not a length, and points before debut are neither
// read nor moved. Each step scans all the points, so the time grows with the square of their
// number.
int tri_points(int debut, int nbtotal)
{
    if (debut < 0 || nbtotal - debut < 2)
        return 0;
    const size_t n = size_t(nbtotal);
    std::vector<double> p(n * NB_VAL), sortie(n * NB_VAL);
    std::vector<bool> pris(n, false);
    for (size_t j = size_t(debut); j < n; j++)
        ba_lit_tampon_bdd(int(j), NB_VAL, &p[NB_VAL * j]);
    auto pt = [&](size_t j) { return &p[NB_VAL * j]; };
    size_t cour = size_t(debut);
    pris[cour] = true;
    double dir_prec = 0;
    for (size_t i = size_t(debut) + 1; i < n; i++) {
        size_t meilleur = n;
        double dmin = infiniC;
        for (size_t j = size_t(debut) + 1; j < n; j++) {
            if (pris[j])
                continue;
            const double* c = pt(cour);
            const double* q = pt(j);
            // Height difference plus plane distance. From (0,0,0), the point (1,0,3) is at 4 and
            // (3,0,0) at 3, so the second is taken first even though it is farther in plane.
            const double d = std::fabs(q[2] - c[2]) + std::hypot(q[0] - c[0], q[1] - c[1]);
            if (d >= dmin + tolC)
                continue;
            // Within tolC of the best: the direction nearer the previous step's wins.
            if (d > dmin - tolC && meilleur < n &&
                !(std::fabs(dir_prec - direction(c, q)) < std::fabs(dir_prec - direction(c, pt(meilleur)))))
                continue;
            meilleur = j;
            dmin = d;
        }
        // Must be computed before cour moves on: it is the direction of the step just made, which
        // settles ties in the next one. At the first step it is 0, so ties lean towards +X.
        dir_prec = direction(pt(cour), pt(meilleur));
        cour = meilleur;
        pris[cour] = true;
        memcpy(&sortie[NB_VAL * i], pt(cour), NB_VAL * sizeof(double));
    }
    // The slot of debut was never filled in sortie, so writing back starts one after it.
    for (size_t i = size_t(debut) + 1; i < n; i++)
        ba_ecrit_tampon_bdd(int(i), NB_VAL, &sortie[NB_VAL * i]);
    return 0;
}

int ecrit_point_altitudegeom(int ajoutbdd, int typdef, int trait, int couche, int niveau, int groupe,
                             int couleur, int nplan, int balt, TRIPLET tri0, TRIPLET tri1, TRIPLET tri2,
                             double ang_pente, double pourcent, double hauteur, double longueur, int* noelt)
{
    // noelt works both ways: on a modification it brings the element to rewrite, on a creation it
    // returns the new one.
    if (!element_a_ecrire_geo(ajoutbdd, noelt))
        return 6;
    const int n = *noelt;
    if (!cre_his(n))
        return 6;
    // Each all_ call sizes its part of the history before the e_ calls fill it. No coordinates are
    // written here; exec_point_altitudegeom computes them from this record.
    all_ent_his(3, n);
    e_ent_his(0, typdef, n);
    e_ent_his(1, NOFO_EXEC_ALTITUDE, n);
    e_ent_his(2, 3, n);
    all_tri_his(3, n);
    e_tri_his(0, tri0, n);
    e_tri_his(1, tri1, n);
    e_tri_his(2, tri2, n);
    all_mod_his(2, n);
    e_mod_his(1, balt, n);
    all_dou_his(4, n);
    // This order is a contract: calcule_altitude reads the four back as v[0] to v[3], and the
    // state functions map them onto four consecutive rstate slots.
    const double v[4] = {ang_pente, pourcent, hauteur, longueur};
    for (int i = 0; i < 4; i++)
        e_dou_his(i, v[i], n);
    e_plan(nplan, n);
    e_ngda(niveau, n);
    e_type(1, n);
    e_trait(trait, n);
    e_couche(couche, n);
    e_groupe(groupe, n);
    e_color(couleur, n);
    return 0;
}

namespace {

int calcule_altitude(int ind, double* res)
{
    const int plan = l_plan(ind);
    int typdef = 0, balt = 0;
    l_ent_his(0, &typdef, ind);
    l_mod_his(1, &balt, ind);
    const int genre = typdef - BASE_ALTITUDE;
    if (genre < 0 || genre > 8)
        return -30003;
    double v[4] = {0, 0, 0, 0};
    for (int i = 0; i < 4; i++)
        l_dou_his(i, &v[i], ind);
    TRIPLET t[3];
    for (int i = 0; i < 3; i++)
        if (!l_tri_his(i, &t[i], ind))
            init_triplet(&t[i]);
    // Taken from the stored reference itself: fin_altitude puts the typed altitude there, and
    // point_reference may give p1 another height when the reference names elements.
    const double z1 = t[0].pt[2];
    if (const int r = verifie_valeurs(genre, v))
        return r;
    double p1[3] = {0, 0, 0}, p2[3] = {0, 0, 0};
    if (int r = point_reference(plan, t[0], p1))
        return r;
    if (int r = point_reference(plan, t[1], p2))
        return r;
    const bool avec_elt = est_elt(std::abs(t[2].p0));
    // The third reference uses its second modifier as a sign: etape_direction sets it to -1 when
    // the pick lies against the element's own direction.
    const double sens = t[2].m1 < 0 ? -1 : 1;
    double u[2] = {0, 0}, f = 1;
    // Kinds 4 to 8 start at p1 and move along a direction, taken from the element or from p1
    // towards the picked point. Kinds 0 to 3 end at p2 and need p1 and p2 apart in plane.
    if (genre >= 4) {
        if (avec_elt ? !direction_element(plan, t[2], u) : !vect_norme_2d(p1, t[2].pt, u))
            return 100;
        u[0] *= sens, u[1] *= sens;
    } else {
        double u12[2];
        if (!vect_norme_2d(p1, p2, u12))
            return 100;
        if (avec_elt) {
            if (!direction_element(plan, t[2], u))
                return 100;
            u[0] *= sens, u[1] *= sens;
            // The length is projected on the direction element: if p1-p2 measures 10 and makes 60
            // degrees with it, f is 0.5 and the slope is applied over 5. Without an element f
            // stays 1.
            f = std::fabs(scal_2d(u, u12));
        }
    }
    double L = v[3], dz = 0;
    if (genre <= 3)
        L = f * dist_2pts_2d(p1, p2);
    // Kinds 4 and 5 derive the length from the height: a height of 3 at 20 percent gives 3 / 0.2 =
    // 15. Kind 3 is a ratio: a height of 2 for a length of 4 over 10 gives 5. The divisors were
    // checked by verifie_valeurs.
    switch (genre) {
    case 0: dz = pente(v[0], L); break;
    case 1: dz = v[1] / 100 * L; break;
    case 2: dz = v[2]; break;
    case 3: dz = v[2] / v[3] * L; break;
    case 4: L = v[2] / std::fabs(std::tan(v[0])), dz = v[2]; break;
    case 5: L = v[2] / (v[1] / 100), dz = v[2]; break;
    case 6: dz = pente(v[0], v[3]); break;
    case 7: dz = v[1] / 100 * v[3]; break;
    default: dz = v[2]; break;
    }
    if (genre <= 3) {
        res[0] = p2[0];
        res[1] = p2[1];
    } else {
        res[0] = p1[0] + L * u[0];
        res[1] = p1[1] + L * u[1];
    }
    // The bit in balt decides what the height difference is added to: the typed altitude or the
    // height of the first point.
    res[2] = dz + (decode_modalt(0, balt) ? z1 : p1[2]);
    return 0;
}

}  // namespace

int exec_point_altitudegeom(int, int ind)
{
    if (!tes_his(ind))
        return 119;
    double res[3] = {0, 0, 0};
    const int r = calcule_altitude(ind, res);
    // An error leaves the coordinate table unwritten. On success the table is written before
    // traitebdddra runs on the element.
    if (r) {
        a_exis(ind);
        return r;
    }
    e_tabfca(3, 1, res, ind);
    e_exis(ind);
    traitebdddra(ind);
    return 0;
}

int affecte_state_point_altitude(int ind)
{
    const int typdef = affecte_state_generales(ind);
    if (!typdef)
        return 0;
    // The state numbers kinds from 1, hence 1099 and not 1100: type 1103 becomes 4, and
    // reinjecte_state_point_altitude turns 4 back into 1103.
    istate[IS_GENRE_POINTS_FICHIER] = typdef - 1099;
    for (int i = 0; i < 4; i++)
        l_dou_his(i, &rstate[RS_PENTE_POINT_ALTITUDE + i], ind);
    TRIPLET t;
    if (l_tri_his(0, &t, ind))
        rstate[RS_ALTITUDE] = t.pt[2];
    return typdef;
}

int reinjecte_state_point_altitude(int ind)
{
    if (!reinjecte_state_generales_elt(ind))
        return 0;
    const int typdef = istate[IS_GENRE_POINTS_FICHIER] + 1099;
    e_ent_his(0, typdef, ind);
    for (int i = 0; i < 4; i++)
        e_dou_his(i, rstate[RS_PENTE_POINT_ALTITUDE + i], ind);
    return typdef;
}

namespace {

// One run of the altitude point dialogue.
struct SAISIE_ALT {
    // numques is the step to ask next. The dialogue runs until typdef or inter leaves zero: typdef
    // when the last step succeeded, inter when an answer interrupted it.
    int nofo = 0, indelt = 0, fen = 0, numques = 1, genre = 0, typdef = 0, balt = 0, inter = 0;
    int pile[4] = {0}, i = 0;
    double x = 0, y = 0, p1[3] = {0, 0, 0};
    TRIPLET t[3];
    PARAM_MIRE mire;
};

// Remembers the current step so that RETOUR can come back to it. A full stack drops the memory of
// the step but still moves on.
void empile(SAISIE_ALT& s, int suivante)
{
    if (s.i < 4)
        s.pile[s.i++] = s.numques;
    s.numques = suivante;
}

void depile(SAISIE_ALT& s)
{
    if (s.i > 0)
        s.numques = s.pile[--s.i];
}

// A pick of step 1 or 2: 0 when the step is done, 1 to ask again, the answer's code otherwise.
int lit_pick(SAISIE_ALT& s, int message)
{
    // The window is cleared first so that a stale one cannot pass for a pick. Callers must test
    // RETOUR before the other codes, since it is returned as it came.
    s.fen = 0;
    const int r = entreed(message, 0, &s.mire, &s.fen, &s.x, &s.y);
    annule_mask_flying_enculator();
    if (r == RETOUR || r)
        return r;
    return s.fen > 0 ? 0 : 1;
}

// Resolves reference k from the pick; its point into pt. False when no point came of it.
bool point_pick(SAISIE_ALT& s, int k, double* pt)
{
    int plan = -1, p0 = -1, m0 = 0, p1 = -1, m1 = 0, cas = 0, genre = 0;
    point_digit(bstate[BS_ATTACHE], 0, s.fen, MAXELT_gen, s.x, s.y, pt, &plan, &p0, &m0, &p1, &m1, &cas, &genre);
    if (p0 < 0)
        p0 = -1;
    if (p1 < 0)
        p1 = -1;
    if (genre == 1 && p0 >= 0)
        recode_modif_bloc_point_dessus_si_confondus(s.fen, plan, p0, &m0, pt);
    reference_geo(&s.t[k], p0, m0, p1, m1, pt);
    istate[IS_ATTR_COULEUR] = 7;
    init_attribut_tracer();
    plinter_3d(3, s.fen, plan, pt);
    return true;
}

void etape_premier(SAISIE_ALT& s)
{
    s.mire.t = 0;
    init_mask_flying_enculator(s.nofo, 1, 0, -1, 0, 1);
    const int r = lit_pick(s, 12);
    // There is no earlier step to return to, so RETOUR simply asks for the first point again.
    if (r == RETOUR || r == 1)
        return;
    if (r) {
        s.inter = r;
        return;
    }
    // Picking the first point again starts over: references left by a previous pass are dropped.
    for (TRIPLET& t : s.t)
        init_triplet(&t);
    point_pick(s, 0, s.p1);
    s.balt = 0;
    encode_modalt(0, bstate[BS_OPTION_POINT_FICHIER] != 0, &s.balt);
    s.genre = istate[IS_GENRE_POINTS_FICHIER] - 1;
    // Kinds 0 to 3 measure between two points and ask for the second; the others go straight to
    // the direction.
    empile(s, s.genre < 4 ? 2 : 3);
}

void etape_second(SAISIE_ALT& s)
{
    s.mire.t = 101;
    s.mire.fen = istate[IS_PLAN_ACTIF];
    memcpy(s.mire.e1, s.p1, sizeof s.p1);
    init_mask_flying_enculator(s.nofo, 1, 0, -1, 0, 1);
    const int r = lit_pick(s, 13);
    if (r == RETOUR) {
        depile(s);
        return;
    }
    if (r == 1)
        return;
    if (r) {
        s.inter = r;
        return;
    }
    init_triplet(&s.t[1]);
    init_triplet(&s.t[2]);
    double p[3];
    point_pick(s, 1, p);
    empile(s, 3);
}

void etape_direction(SAISIE_ALT& s)
{
    s.mire.t = 0;
    init_mask_flying_enculator(s.nofo, 0, 153, 0, 0, 0);
    const int r = lit_pick(s, 1045);
    if (r == RETOUR) {
        depile(s);
        return;
    }
    if (r == 1)
        return;
    if (r) {
        s.inter = r;
        return;
    }
    init_triplet(&s.t[2]);
    const int plan = istate[IS_PLAN_ACTIF];
    double p[3] = {s.x, s.y, rstate[RS_ALTITUDE]};
    // The window's frame has to be set for the active plane before invproj_3d turns the screen
    // position in p into a position in that plane.
    calcule_repere_fen_forcee_3d(ma[s.fen], np[s.fen], plan);
    invproj_3d(1, p);
    int type = 0, elt = -1, modif = 0;
    search_3d_c(1, s.x, s.y, 153, 0, s.fen, &type, &elt, &modif);
    if (elt < 0 || elt >= MAXELT_gen)
        elt = -1;
    reference_geo(&s.t[2], elt, modif, -1, 0, p);
    // No second element is stored in this reference, so its modifier is free to carry the sense.
    s.t[2].m1 = 1;
    if (elt >= 0) {
        double car[10] = {0}, u[2] = {0, 0};
        if (carac_1elt(0, plan, elt, modif, car) < 2 || !vect_norme_2d(car, car + 3, u)) {
            dispe(364, 0, 0);
            return;
        }
        double q1[3] = {0, 0, 0};
        point_reference(plan, s.t[0], q1);
        const double v[2] = {p[0] - q1[0], p[1] - q1[1]};
        // With a direction (1,0), a first point at (10,0) and a pick at (4,2), v is (-6,2) and the
        // product -6, so the sense becomes -1 and the point will go to the side that was picked.
        if (scal_2d(u, v) < 0)
            s.t[2].m1 = -1;
    }
    // Reached only with a usable direction; the return above leaves typdef at 0, so the same step
    // is asked again.
    s.typdef = s.genre + BASE_ALTITUDE;
}

// Writes and recomputes the point; the error, or 0.
int fin_altitude(SAISIE_ALT& s)
{
    // The old state is saved before anything is rewritten, so a failed modification can be put
    // back. A failed creation instead deletes whatever was numbered from premier on.
    const bool creation = !est_elt(s.indelt);
    GE_SAUVE_ELT ancien;
    int elt = s.indelt;
    if (!creation) {
        sauve_elt_geo(s.indelt, &ancien);
        istate[IS_MODE_TRACE] = -4;
        pleltgeo_c(s.fen, s.indelt, 0, 0);
        istate[IS_MODE_TRACE] = 0;
    }
    // The typed altitude replaces the picked one in the stored reference, which is where
    // calcule_altitude looks for it.
    s.t[0].pt[2] = rstate[RS_ALTITUDE];
    const int premier = dernier_elt() + 1;
    int r = ecrit_point_altitudegeom(creation, s.typdef, istate[IS_TRAIT], istate[IS_COUCHE], istate[IS_MATERIAU], istate[IS_GROUPE], istate[IS_COULEUR],
                                     istate[IS_PLAN_ACTIF], s.balt, s.t[0], s.t[1], s.t[2], rstate[RS_PENTE_POINT_ALTITUDE], rstate[RS_POURCENT_POINT_ALTITUDE],
                                     rstate[RS_HAUTEUR_POINT_ALTITUDE], rstate[RS_LONGUEUR_POINT_ALTITUDE], &elt);
    if (!r)
        r = exec_point_altitudegeom(s.nofo, elt);
    if (!r) {
        if (creation)
            prep_dmoins(s.nofo, 150, s.fen, elt);
        pleltgeo_c(s.fen, elt, 0, 0);
        return 0;
    }
    if (creation) {
        supprime_crees_geo(premier);
    } else {
        restaure_elt_geo(&ancien);
        pleltgeo_c(s.fen, s.indelt, 0, 0);
    }
    affiche_erreur_geo(r);
    return r;
}

int point_altitudemoni(int nofo, int indelt)
{
    SAISIE_ALT s;
    s.nofo = nofo;
    s.indelt = indelt;
    for (TRIPLET& t : s.t)
        init_triplet(&t);
    init_param_mire(&s.mire);
    allumefctm(nofo, istate[IS_COULEUR_FONCTION]);
    while (!s.inter && !s.typdef) {
        if (s.numques == 1)
            etape_premier(s);
        else if (s.numques == 2)
            etape_second(s);
        else
            etape_direction(s);
    }
    allumefctm(nofo, 15);
    if (s.inter)
        return s.inter == ANNULE ? 0 : s.inter;
    // The error was already shown by fin_altitude, so it is not returned; the function number
    // comes back in both cases.
    fin_altitude(s);
    return nofo;
}

}  // namespace

int point_altitudegeom(int nofo, int) { return point_altitudemoni(nofo, MAXELT_gen); }

int point_altitudemodif(int nofo, int ind)
{
    // The element's values go into the state first, so the panels redrawn next show them and the
    // dialogue starts from them.
    affecte_state_point_altitude(ind);
    reaffiche_panels_complets();
    return point_altitudemoni(nofo, ind);
}

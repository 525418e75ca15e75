// Profile chaining: the walk from end point to end point, the choice at a junction, the frame of
// a profile's plane, the building, stepping and re-creation of profiles.
#include "bd_geo.h"
#include "ge_pro.h"

#include "ba_cal.h"
#include "ba_eta.h"
#include "ba_fil.h"
#include "ba_par.h"
#include "ba_sta.h"
#include "ba_str.h"
#include "bdd.h"
#include "ge_rch.h"
#include "ge_tgt.h"
#include "ge_vec.h"

#include <cmath>
#include <cstdlib>
#include <vector>

namespace {

// Chains elements into profiles by walking from the free end of one element to another that
// touches it, until the goal point is reached. traite_profil1 checks and orients the first
// element, boucle_profil1 walks and writes the links, and choix_elt_suivant decides at a junction.
// suivant_precedent uses the same walk for one step without linking, and recree_profil1 rebuilds a
// stored profile from its two end elements. The walk depends on shared state: the window's
// selection settings, replaced while it runs, and the current frame pair, which calcule_repere_3d
// must set before proj_3d is called.
constexpr int PREMIER_VISITE = 12;

int type_profil(int t)
{
    if (t == 1011 || t == 1012)
        return 2;
    return t == 1013 ? 3 : t;
}

bool type_chainable(int t)
{
    // Types 1011 to 1013 are judged as their plain equivalents, so 1012 passes as type 2.
    t = type_profil(t);
    return t == 2 || t == 3 || t == 4 || t == 63 || type_courbe(t);
}

bool confondus(const double* a, const double* b, int oui_3d)
{
    // Without oui_3d the heights are left out of the comparison, so ends lying one above the other
    // count as touching. The tests against the goal point use confondus3d instead.
    return (oui_3d ? dist_2pts_3d(a, b) : dist_2pts_2d(a, b)) < tolC;
}

bool confondus3d(const double* a, const double* b) { return dist_2pts_3d(a, b) < tolC; }

void copie3(double* d, const double* s)
{
    d[0] = s[0];
    d[1] = s[1];
    d[2] = s[2];
}

// Start (0..2) and end (3..5) of element i brought into plan; false when its frame cannot be set.
bool extremites(int i, int plan, double* se)
{
    double p[9] = {};
    lit_extrema_eltgeo(p, i);
    for (int k = 0; k < 6; k++)
        se[k] = p[k];
    const int source = l_plan(i);
    if (source == plan)
        return true;
    // A non-zero result means that the frame pair could not be set. On success proj_3d works with
    // this pair, so no other frame call may come between the two.
    if (calcule_repere_3d(plan, source) != 0)
        return false;
    proj_3d(2, se);
    return true;
}

// An element the walk or the replacement search may take through window fen.
bool selectionnable(int fen, int i)
{
    if (!elt_filtre(fen, i, 1))
        return false;
    const int t = type_profil(l_type(i));
    // The state filter receives the mapped type, not the stored one, and is skipped altogether
    // when BS_FILTRE_FENETRES is set.
    if (!bstate[BS_FILTRE_FENETRES] && !traite_etat_a_t(t, l_color(i), l_trait(i)))
        return false;
    if (!couchesearch_valid(fen, l_couche(i)) || !niveausearch_valid(fen, l_ngda(i)) ||
        !projecsearch_valid(fen, l_plan(i)))
        return false;
    return type_chainable(t);
}

// The selection settings of window fen replaced by eta for the time of a walk.
class Reglages {
public:
    Reglages(int fen, ETAT* eta) : fen_(fen)
    {
        // The current state must be saved before eta is injected, or the destructor would put eta
        // back instead of the window's own settings.
        initialise_etats_a_t(fen, 0, &sauve_);
        bd_ = bd[fen], bc_ = bc[fen], bn_ = bn[fen], bp_ = bp[fen], np_ = np[fen];
        reinjecte_etats_a_t(fen, 0, eta);
        bd[fen] = indice_passerelle_bdd();
    }
    ~Reglages()
    {
        // Running in the destructor, the restoration covers each return of the walk. The five
        // saved array values are written last, so they prevail over what the injection sets.
        reinjecte_etats_a_t(fen_, 0, &sauve_);
        bd[fen_] = bd_, bc[fen_] = bc_, bn[fen_] = bn_, bp[fen_] = bp_, np[fen_] = np_;
    }
    // A copy would restore the same window twice, the second time possibly over newer settings.
    Reglages(const Reglages&) = delete;
    Reglages& operator=(const Reglages&) = delete;

private:
    int fen_;
    ETAT sauve_{};
    int32_t bd_, bc_, bn_, bp_, np_;
};

// The visiting order around cur: cur + 1, cur - 1, then upwards from cur + 2 round to cur,
// numbers from 12 to the last element.
std::vector<int> ordre_visite(int cur)
{
    std::vector<int> ordre;
    const int der = dernier_elt();
    if (der < PREMIER_VISITE)
        return ordre;
    auto haut = [der](int i) { return i + 1 > der || i + 1 < PREMIER_VISITE ? PREMIER_VISITE : i + 1; };
    auto bas = [der](int i) { return i - 1 < PREMIER_VISITE || i - 1 > der ? der : i - 1; };
    // With cur = 15 and 18 as last element, the order is 16, 14, 17, 18, 12, 13. cur itself is
    // left out, and the neighbours come first, ahead of the full round.
    const int total = der - PREMIER_VISITE + 1;
    const int h = haut(cur), b = bas(cur);
    if (h != cur)
        ordre.push_back(h);
    if (b != cur && b != h)
        ordre.push_back(b);
    // The count n ends the round when cur lies outside the visited range and j can therefore not
    // meet it.
    for (int j = haut(h), n = 0; j != cur && n < total; j = haut(j), n++)
        if (j != h && j != b)
            ordre.push_back(j);
    return ordre;
}

double normalise(double a)
{
    // One turn at most is added or removed, which suffices for the difference of two angles within
    // one turn: -pi/2 becomes 3pi/2. Values within tolC of 0 or 2pi stay put, so rounding does not
    // turn a zero angle into a full turn.
    if (a < -tolC)
        a += 2 * piC;
    else if (a > 2 * piC + tolC)
        a -= 2 * piC;
    return a;
}

// The direction of elt with modifier vmod in plan, in the profile frame when it is set.
void direction(int elt, int vmod, int plan, const double* frame, double* v)
{
    double pt[3] = {0, 0, 0};
    v[0] = v[1] = v[2] = 0;
    // A failed calculation gives the zero vector, not a partly written one.
    if (calcul_vecteur(elt, vmod, plan, v, pt) != 0)
        v[0] = v[1] = v[2] = 0;
    if (frame)
        mat_coo(frame, v, v);
}

bool libre_pour_marche(int i, int start, int plan, int oui_3d)
{
    // Elements already in a profile are refused, which also keeps the walk from taking one of its
    // own linked elements twice. The start is tested by number because it has no link until the
    // first step is made.
    if (i == start || l_prof(i))
        return false;
    const int source = l_plan(i);
    if (source == plan)
        return true;
    return oui_3d && calcule_repere_3d(plan, source) == 0;
}

}  // namespace

int calcul_matrice_profil_coplanaire(int oui_3d, int plan, int e1, int e2, double frame[9])
{
    if (!oui_3d && (l_plan(e1) != plan || l_plan(e2) != plan))
        return 0;
    double a[6], b[6];
    if (!extremites(e1, plan, a) || !extremites(e2, plan, b))
        return 0;
    double m[9];
    // When the start of e2 is the point it shares with e1, the three points define no plane, and
    // the end of e2 is tried instead. Elements in one straight line fail both times and give 0.
    if (!matrice_plan_3pts_3d(a, a + 3, b, m) && !matrice_plan_3pts_3d(a, a + 3, b + 3, m))
        return 0;
    int err = 0;
    double mi[9];
    mat_moins1(m, mi, &err);
    if (err != 0)
        return 0;
    const double z[3] = {0, 0, 1};
    double r[3];
    mat_coo(mi, z, r);
    // The frame's third axis is turned to the positive z side of the plane. Six of the nine
    // entries change sign, which reverses two axes together and so keeps the frame's handedness.
    if (r[2] < 0)
        for (int k = 3; k < 9; k++)
            mi[k] = -mi[k];
    // The caller's frame is written only on success, so an earlier frame survives a failed
    // attempt.
    for (int k = 0; k < 9; k++)
        frame[k] = mi[k];
    return 1;
}

int choix_elt_suivant(int* mode, int* pending, double* pref, int oui_3d, int plan, double* frame, int cur,
                      int cur_inv, int* cands, int ncands, double* P, int* out_inv)
{
    if (ncands <= 0)
        return MAXELT_gen;
    // The junction is copied because P is overwritten at the end with the far end of the chosen
    // element. In mode, 1 and 3 measure angles negated, 2 and 4 as they are; 3 and 4 work in the
    // profile's frame.
    const double J[3] = {P[0], P[1], P[2]};
    const bool repere = *mode == 3 || *mode == 4;
    std::vector<int> ik(size_t(ncands), 0), niveau(size_t(ncands), 0);
    std::vector<double> se(size_t(ncands) * 6, 0.0);
    int nb_niveau = 0;
    for (int k = 0; k < ncands; k++) {
        double* s = &se[size_t(k) * 6];
        extremites(cands[k], plan, s);
        // 0 means the candidate touches the junction with its start, 1 with its end; the value
        // becomes the reversal flag of the chosen element.
        ik[k] = confondus(s, J, oui_3d) ? 0 : 1;
        if (repere) {
            double a[3], b[3];
            mat_coo(frame, s, a);
            mat_coo(frame, s + 3, b);
            // In the profile's frame a candidate is level when its two ends have the same height;
            // without a frame both must lie at the junction's height.
            niveau[k] = std::fabs(a[2] - b[2]) < tolC;
        } else {
            niveau[k] = std::fabs(s[2] - J[2]) < tolC && std::fabs(s[5] - J[2]) < tolC;
        }
        nb_niveau += niveau[k];
    }
    int choisi = -1;
    if (ncands == 1 || nb_niveau == 1) {
        // A sole level candidate wins over any number of others. If a single candidate is not
        // level, the threshold drops to 0 and it is taken all the same.
        const int seuil = nb_niveau == 1 ? 1 : 0;
        for (int k = 0; k < ncands && choisi < 0; k++)
            if (niveau[k] >= seuil)
                choisi = k;
    } else {
        const double* fr = repere ? frame : nullptr;
        const bool neg = *mode == 1 || *mode == 3;
        double b[3], bm[3];
        // The modifiers follow the end that lies at the junction: 1 and 3 for an element's start,
        // 12 and 13 for its end. A reversed current element leaves by its start, hence the first
        // pair.
        direction(cur, cur_inv ? 1 : 12, plan, fr, b);
        direction(cur, cur_inv ? 3 : 13, plan, fr, bm);
        const double ab = angle(b[0], b[1]), abm = angle(bm[0], bm[1]);
        double tref = 0;
        if (*pending && pref) {
            double r[3] = {pref[0] - J[0], pref[1] - J[1], pref[2] - J[2]};
            if (fr)
                mat_coo(fr, r, r);
            // With a preferred point, candidates are ranked by how close their angle is to the
            // direction of that point, no longer by the smallest angle.
            tref = normalise(angle(r[0], r[1]) - ab);
        }
        auto relatif = [&](double a) {
            double t = a - ab;
            return normalise(neg ? -t : t);
        };
        int leader = -1, second = 0;
        double lt = 4 * piC, lh = 2.0;
        for (int k = 0; k < ncands; k++) {
            if (nb_niveau >= 2 && !niveau[k])
                continue;
            double o[3];
            direction(cands[k], ik[k] == 0 ? 1 : 12, plan, fr, o);
            const double h = std::fabs(o[2]);
            double t = relatif(angle(o[0], o[1]));
            // The candidate has the same direction as the current element at the junction, so the
            // first vectors cannot rank it. The second vectors decide: it goes to the front with 0
            // or to the back with a full turn.
            if (t < tolC) {
                double om[3];
                direction(cands[k], ik[k] == 0 ? 3 : 13, plan, fr, om);
                double tm = angle(om[0], om[1]) - abm;
                tm = normalise(neg ? -tm : tm);
                t = tm > piC ? 2 * piC : 0.0;
            }
            if (*pending)
                t = std::fabs(t - tref);
            auto phi = [&](int j) {
                double f[3];
                direction(cands[j], ik[j] == 0 ? 2 : 11, plan, fr, f);
                double a = relatif(angle(f[0], f[1]));
                return *pending ? std::fabs(a - tref) : a;
            };
            bool mene = false;
            // The ranking goes by smallest out-of-plane component, then by smallest angle t, and
            // when both agree within tolC by the direction from modifiers 2 and 11.
            if (h < lh - tolC) {
                mene = true;
                lh = h;
            } else if (h < lh + tolC) {
                if (t + tolC < lt)
                    mene = true;
                else if (t - tolC < lt && leader >= 0 && phi(k) < phi(leader))
                    mene = true;
            }
            if (mene) {
                if (leader >= 0)
                    second = leader;
                leader = k;
                lt = t;
            } else {
                second = k;
            }
        }
        choisi = leader >= 0 ? leader : 0;
        if (*pending) {
            auto alpha = [&](int j) {
                double o[3];
                direction(cands[j], ik[j] == 0 ? 1 : 12, plan, fr, o);
                return normalise(angle(o[0], o[1]) - ab);
            };
            const double al = alpha(choisi), ar = alpha(second);
            // The first real choice fixes the turning sense for the rest of the walk, so that the
            // chosen element would rank first again. With al = 1 and ar = 4 the mode is 2; with al
            // = 4 and ar = 1 it is 1, where the negated angles become about 2.28 and 5.28.
            if (*mode == 0)
                *mode = al < ar ? 2 : 1;
            else if (*mode == 4)
                *mode = ar < al ? 3 : 4;
            *pending = 0;
        }
    }
    if (choisi < 0)
        choisi = 0;
    const int e = cands[choisi];
    bool repere_pose = *mode >= 3;
    // As soon as two successive elements define a plane, the mode rises by 2 and the frame is used
    // from then on. If they do not, the mode stays and the next step tries again.
    if ((*pending && *mode == 0) || *mode == 1 || *mode == 2) {
        if (calcul_matrice_profil_coplanaire(oui_3d, plan, cur, e, frame)) {
            *mode += 2;
            repere_pose = true;
        }
    }
    // pending is still set here when the choice was forced, so the sense is not yet known. Mode 4
    // with pending records that the frame exists; the next real junction then settles on 3 or 4.
    if (*pending && *mode != 0 && repere_pose)
        *mode = 4;
    *out_inv = ik[choisi];
    copie3(P, &se[size_t(choisi) * 6 + (ik[choisi] == 0 ? 3 : 0)]);
    return e;
}

int boucle_profil1(int fen, int plan, int start, int* last, int start_inv, int* out_inv, double* P, double ex,
                   double ey, double ez, int autom, double* pref, int single, ETAT* eta)
{
    Reglages reglages(fen, eta);
    const int oui_3d = eta->oui_3d;
    const double E[3] = {ex, ey, ez};
    int mode = eta->profil - 1;
    int pending = autom ? 1 : 0;
    double frame[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    // The known end element may already give the profile's plane, in which case the walk starts
    // with a frame, for example in mode 3 instead of 1.
    if (mode != 0 && !single && *last != start && calcul_matrice_profil_coplanaire(oui_3d, plan, start, *last, frame))
        mode += 2;
    int cur = start, prec = 0, cur_inv = start_inv;

    // Takes element i (reversed or not): 1 when the walk ends here (single step), -1 on a
    // refused link, else 0.
    auto prend = [&](int i, int inv, const double* far) -> int {
        // A single step reports the element and its far end but writes no link or flag, so the
        // database stays as it was.
        if (single) {
            *last = i;
            *out_inv = inv;
            copie3(P, far);
            return 1;
        }
        // Links are written one step late: cur can be stored only when its follower i is known.
        // The last element gets its link in termine, and 0 marks a missing neighbour at either
        // end.
        if (!e_prof(cur, prec, i))
            return -1;
        if (inv)
            e_sinv(i);
        else
            a_sinv(i);
        prec = cur;
        cur = i;
        cur_inv = inv;
        *out_inv = inv;
        copie3(P, far);
        return 0;
    };
    auto termine = [&]() -> int {
        if (!e_prof(cur, prec, 0))
            return -9100;
        *last = cur;
        *out_inv = cur_inv;
        return 0;
    };
    *out_inv = start_inv;
    for (;;) {
        std::vector<int> cands;
        bool pris = false;
        for (int i : ordre_visite(cur)) {
            if (!valid_elt(i) || !libre_pour_marche(i, start, plan, oui_3d) || !selectionnable(fen, i))
                continue;
            double se[6];
            if (extremites(i, plan, se)) {
                int bout = -1;
                if (confondus(se, P, oui_3d))
                    bout = 0;
                else if (confondus(se + 3, P, oui_3d))
                    bout = 1;
                if (bout >= 0) {
                    // In mode 0 with no pending choice, the first touching element in visiting
                    // order is taken at once and the scan restarts around it. Otherwise the
                    // candidates are collected and compared after the scan.
                    if (mode == 0 && !pending) {
                        const int r = prend(i, bout, bout == 0 ? se + 3 : se);
                        if (r == 1)
                            return 0;
                        if (r < 0)
                            return -9100;
                        pris = true;
                    } else {
                        bool deja = false;
                        for (int c : cands)
                            deja = deja || c == i;
                        if (!deja)
                            cands.push_back(i);
                    }
                }
            }
            if (confondus3d(P, E))
                return termine();
            if (pris)
                break;
        }
        if (pris)
            continue;
        // A dead end still closes the chain built so far, so code 120 leaves a linked, open
        // profile behind. For a single step it simply means that there is no neighbour, code 223.
        if (cands.empty()) {
            if (single)
                return 223;
            const int r = termine();
            return r == 0 ? 120 : r;
        }
        int inv = 0;
        double far[3] = {P[0], P[1], P[2]};
        const int e = choix_elt_suivant(&mode, &pending, pref, oui_3d, plan, frame, cur, cur_inv, cands.data(),
                                        int(cands.size()), far, &inv);
        const int r = prend(e, inv, far);
        if (r == 1)
            return 0;
        if (r < 0)
            return -9100;
        if (confondus3d(P, E))
            return termine();
    }
}

int traite_profil1(int fen, int plan, int* deb, int* invdeb, int* fin, int* invfin, double sx, double sy,
                   double sz, double ex, double ey, double ez, int autom, double* pref, ETAT eta)
{
    const int d = *deb;
    if (!valid_elt(d) || !type_chainable(l_type(d)) || l_prof(d))
        return 121;
    // If no frame can be set for the given plane's usual reference, plane 0, the walk is done in
    // the element's own plane.
    if (calcule_repere_3d(0, l_plan(d)) != 0)
        plan = l_plan(d);
    double p[9] = {};
    lit_extrema_eltgeo(p, d);
    if (l_plan(d) != plan && calcule_repere_3d(plan, l_plan(d)) == 0)
        proj_3d(2, p);
    const double S[3] = {sx, sy, sz}, E[3] = {ex, ey, ez};
    double far[3];
    int inv;
    // The start is tested first, so a closed element, whose two ends coincide, is taken
    // unreversed.
    if (confondus3d(p, S))
        inv = 0, copie3(far, p + 3);
    else if (confondus3d(p + 3, S))
        inv = 1, copie3(far, p);
    else
        return 121;
    if (inv)
        e_sinv(d);
    else
        a_sinv(d);
    *invdeb = inv;
    // The first element alone reaches the goal: it becomes a profile of one, with 0 as both
    // neighbours, and no walk is made.
    if (confondus3d(far, E)) {
        *fin = d;
        *invfin = inv;
        return e_prof(d, 0, 0) ? 0 : -9100;
    }
    // The caller's end element goes in with last, where the walk can use it to find the plane. It
    // comes back as the element actually reached, even when the result is an error such as 120.
    int last = *fin, out_inv = inv;
    const int r = boucle_profil1(fen, plan, d, &last, inv, &out_inv, far, ex, ey, ez, autom, pref, 0, &eta);
    *fin = last;
    *invfin = out_inv;
    return r;
}

int suivant_precedent(int forward, int fen, int* elt, double* pt, double* pt2, int* side, ETAT eta)
{
    const int e = *elt;
    if (!valid_elt(e))
        return 223;
    const int plan = l_plan(e);
    double p[9] = {};
    lit_extrema_eltgeo(p, e);
    double P[3];
    int inv;
    // Forwards, the step crosses the element from pt and searches at its other end; backwards, it
    // searches at pt itself. inv tells whether the element is left by its start.
    if (forward) {
        if (confondus3d(p, pt))
            copie3(P, p + 3), inv = 0;
        else
            copie3(P, p), inv = 1;
    } else {
        copie3(P, pt);
        inv = confondus3d(p, pt) ? 1 : 0;
    }
    int last = e, out_inv = 0;
    // The infinite goal point cannot be reached, so the walk ends by its single step or with an
    // error. On failure elt, pt, pt2 and side keep their values.
    const int r = boucle_profil1(fen, plan, e, &last, inv, &out_inv, P, infiniC, infiniC, infiniC, 0, nullptr, 1,
                                 &eta);
    if (r != 0)
        return r;
    double q[9] = {};
    lit_extrema_eltgeo(q, last);
    if (l_plan(last) != plan && calcule_repere_3d(plan, l_plan(last)) == 0)
        proj_3d(2, q);
    // P now holds the far end of the found element. Forwards, pt becomes the junction and pt2 the
    // far end; backwards it is the reverse. Either way pt is what the next call in the same
    // direction needs.
    const bool debut_loin = confondus3d(q, P);
    if (forward) {
        copie3(pt, debut_loin ? q + 3 : q);
        copie3(pt2, debut_loin ? q : q + 3);
        *side = debut_loin ? 2 : 1;
    } else {
        copie3(pt, debut_loin ? q : q + 3);
        copie3(pt2, debut_loin ? q + 3 : q);
        *side = debut_loin ? 1 : 2;
    }
    *elt = last;
    return 0;
}

int annulation_profil(int elt)
{
    int cour = elt;
    for (int pas = 0; pas <= pos_fin_elt_gen + 1 && cour >= 0 && cour < MAXELT_gen && l_prof(cour); ++pas) {
        // The follower is read before a_prof clears the link. The release runs forwards only, so a
        // whole profile is undone by passing its first element; the step count bounds the loop.
        const int suiv = l_prosu(cour);
        a_prof(cour);
        cour = suiv;
    }
    return 0;
}

int cherche_nouvelle_ref_profil(int at_end, int plan, double x, double y, double z, int* elt, int* inv, ETAT* eta)
{
    // A replacement must share the root ancestor of the lost element; lying at the right point is
    // not enough.
    const int racine = trouve_trisaieul_elt_profil(std::abs(*elt));
    const double pt[3] = {x, y, z};
    Reglages reglages(0, eta);
    for (int i = PREMIER_VISITE; !fin_elt(i); i++) {
        if (!valid_elt(i) || !selectionnable(0, i) || trouve_trisaieul_elt_profil(i) != racine)
            continue;
        int err = 0;
        const int k = validite_projection(plan, l_plan(i), &err);
        if (err != 0)
            continue;
        double p[9] = {};
        lit_extrema_eltgeo(p, i);
        if (k != 0) {
            validite_projection(plan, l_plan(i), &err);
            proj_3d(2, p);
        }
        if (test_pts_confondu(p, pt)) {
            *elt = i;
            *inv = at_end;
            return 1;
        }
        if (test_pts_confondu(p + 3, pt)) {
            *elt = i;
            *inv = 1 - at_end;
            return 1;
        }
    }
    return 0;
}

int recree_profil1(int elt, int code, int slot, int* last_deb, int* last_fin, char* name, REFPROFIL* ref,
                   int* rebuilt)
{
    int deb = std::abs(ref->deb), fin = std::abs(ref->fin);
    int invdeb = ref->invdeb, invfin = ref->invfin;
    if (code >= 0)
        trouve_tableau_references(name, code, slot, &deb, &invdeb, &fin, &invfin);
    // The same pair as in the previous call has already been handled, so nothing is rebuilt and
    // rebuilt keeps its value.
    if (deb == *last_deb && fin == *last_fin)
        return 0;
    const int plan = ref->eta.plan >= 0 ? ref->eta.plan : l_plan(deb);
    const int tdeb = l_type(deb);
    if (int_in(tdeb, "1,6,9,19") || type_carreau(tdeb) || (tdeb >= 200 && tdeb <= 202)) {
        if (!valid_elt(deb))
            return 203;
        // These types form a profile by themselves: MAXELT_gen stands for both neighbours, and the
        // end reference is made equal to the start.
        e_prof(deb, MAXELT_gen, MAXELT_gen);
        ref->deb = deb, ref->fin = deb, ref->invdeb = invdeb, ref->invfin = invdeb;
        *last_deb = *last_fin = deb;
        return 0;
    }
    // The points as stored, brought into the working plane.
    auto point = [&](int e, int bout, double* p) {
        double q[9] = {};
        lit_extrema_eltgeo(q, e);
        copie3(p, q + 3 * bout);
        if (l_plan(e) != plan && calcule_repere_3d(plan, l_plan(e)) == 0)
            proj_3d(1, p);
    };
    double S[3], E[3];
    // The two points are read before the validity tests, because a replacement for a lost element
    // is searched for by position.
    point(deb, invdeb == 1 ? 1 : 0, S);
    point(fin, invfin == 1 ? 0 : 1, E);
    if (!valid_elt(deb) && !cherche_nouvelle_ref_profil(0, plan, S[0], S[1], S[2], &deb, &invdeb, &ref->eta))
        return 203;
    if (!valid_elt(fin) && !cherche_nouvelle_ref_profil(1, plan, E[0], E[1], E[2], &fin, &invfin, &ref->eta))
        return 203;
    *rebuilt = 1;
    int res = 0;
    // The chain is kept when it still runs from deb to fin with the same reversal flags. Otherwise
    // the old chains are released first, since traite_profil1 refuses a start that is already
    // linked.
    const bool intact = l_prof(deb) && l_prof(fin) && pre_pro(deb) == deb && der_pro(deb) == fin &&
                        l_sinv(deb) == (invdeb != 0) && l_sinv(fin) == (invfin != 0);
    if (intact) {
        *rebuilt = 0;
    } else {
        if (l_prof(deb))
            annulation_profil(std::abs(pre_pro(deb)));
        if (l_prof(fin))
            annulation_profil(std::abs(pre_pro(fin)));
        for (int essai = 0; essai < 2; essai++) {
            // Each attempt works on copies, so a failed walk does not spoil the references for the
            // second one. a_profil is called after a failure, before the walk is tried again.
            int d = deb, idn = invdeb, f = fin, ifn = invfin;
            res = traite_profil1(0, plan, &d, &idn, &f, &ifn, S[0], S[1], S[2], E[0], E[1], E[2], 0, nullptr,
                                 ref->eta);
            if (res == 0) {
                deb = d, invdeb = idn, fin = f, invfin = ifn;
                break;
            }
            a_profil();
        }
    }
    ref->deb = deb, ref->invdeb = invdeb, ref->fin = fin, ref->invfin = invfin;
    // The references are written to the element's history only after success and for a negative
    // code; index 0 of the slot holds the start and 1 the end, each with its reversal flag.
    if (res == 0 && code < 0) {
        int err = 0;
        litact_elt(elt, &err);
        if (err != 0)
            res = err;
        else {
            a_poihys(slot, 0);
            e_poihys(slot, 0, deb);
            e_modhys(slot, 0, invdeb);
            a_poihys(slot, 1);
            e_poihys(slot, 1, fin);
            e_modhys(slot, 1, invfin);
        }
    }
    *last_deb = deb;
    *last_fin = fin;
    return res;
}

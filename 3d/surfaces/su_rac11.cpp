// Multi-surface commands: groups of surfaces picked and intersected, blended or given their
// joint-plane curves, through the programming interface; the limited variants replace each
// picked surface by its limited copies once the result is made.
#include <algorithm>
#include <cmath>
#include <vector>

#include "agc_bdd.h"
#include "agc_dia.h"
#include "agc_his.h"
#include "agc_pro.h"
#include "ba_boi.h"
#include "ba_cal.h"
#include "ba_mon.h"
#include "ba_sta.h"
#include "bd_cou.h"
#include "bd_geo.h"
#include "bd_glo.h"
#include "bd_loc.h"
#include "gr_ent.h"
#include "su_cal_f.h"
#include "su_cmd_int.h"
#include "su_multi_int.h"
#include "su_rac_f.h"
#include "zvsu.h"

namespace {

constexpr int FILTRE_SURFACES = 61;
// The limited codes repeat those the executors compare with h.typdef. They have to stay equal,
// because the layout written by remplit depends on them.
constexpr int INTERSECTION = 20266, INTERSECTION_LIMITEE = 20267, RACCORD = 20268, RACCORD_LIMITE = 20269;
constexpr int PLANJOINT = 20270, PLANJOINT_LIMITE = 20271;

enum Genre { INTER, RACC, JOINT };

// One group in pick order: its surfaces, the colour each had, its side codes.
struct Groupe {
    // surf and couleur grow and shrink together, so one index describes one surface. cote is sized
    // later, by the side step or by applique_reponses.
    std::vector<int> surf, couleur, cote;
    // Slots 2 * i and 2 * i + 1 belong to surf[i]; MAXELT_gen marks an empty one.
    std::vector<int> copie;  // two slots a surface, filled after the dialogue
};

// State of one command. pas.etape drives it: 1 and 2 pick the groups (2 asks for the direction in
// a joint plane), 3 and 4 the radii, 5 the law, 10 and 11 the sides, 99 the result plane, and 0
// ends. A blend with radii 5 and 8 goes through 1, 2, 3, 4, 5, 10, 11, 99, a plain intersection
// through 1, 2, 99.
struct Multi {
    int code = 0;
    Genre genre = INTER;
    SU_PAS pas;
    Groupe g[2];
    // plan_ref stays at -1 until the first pick gives the plane in which the picks are read.
    int plan_ref = -1, couche = 0, fen = 0, plan = 0;
    int reponse[2] = {0, 0};
    double r1 = 0, r2 = 0;
    int loi = 0;
    double d[3] = {0, 0, 0};
    int ref = MAXELT_gen, modif = 0;
    bool limitee() const { return code == INTERSECTION_LIMITEE || code == RACCORD_LIMITE || code == PLANJOINT_LIMITE; }
    int couleur(int s) const { return s == 1 ? 7 : 4; }
};

// The current attributes are read first, so those other than trait and couleur are written back
// unchanged.
void attributs(int e, int trait, int couleur)
{
    AGC_ELT a;
    agc_init_elt(&a);
    agc_lit_attributs_elt(e, &a);
    a.trait = trait, a.couleur = couleur;
    agc_ecrit_attributs_elt(e, a);
}

void dessine(int fen, int e)
{
    bufi[0] = fen;
    agt_trace_elt(e);
}

// The last surface of group s leaves it: its style and colour back, drawn again.
void deselectionne(Multi& m, int s)
{
    Groupe& g = m.g[s];
    if (g.surf.empty()) return;
    attributs(g.surf.back(), 0, g.couleur.back());
    dessine(m.fen, g.surf.back());
    g.surf.pop_back(), g.couleur.pop_back();
}

// Back from the empty second group to the first, whose last surface leaves it.
void retour_premier(Multi& m)
{
    // Step 1 has nothing before it, so the stack of steps is emptied. The second group is already
    // empty here and needs no restoring.
    deselectionne(m, 0);
    m.pas.pile.clear();
    m.pas.etape = 1;
}

// An intersection needs sides only to trim its copies, so the plain one goes straight to the
// plane. A blend goes on to its radii in both variants and asks for the sides after them.
int suivant_groupe(const Multi& m, int s)
{
    if (m.genre == JOINT) return 2;
    if (s == 0) return 2;
    if (m.genre == RACC) return 3;
    return m.code == INTERSECTION_LIMITEE ? 10 : 99;
}

int etape_groupe(Multi& m, int s)
{
    AGT_ENTREE e{};
    AGT_RECHERCHE q{};
    init_recherche(&q);
    bufi[0] = m.genre == JOINT ? 129 : s == 0 ? 123 : 124, bufi[1] = 4, bufi[2] = FILTRE_SURFACES;
    const int r = agt_ref_volee_ret(&e, &q);
    if (e.fen > 0) m.fen = e.fen;
    Groupe& g = m.g[s];
    // Going back takes one surface off at a time. In an empty second group it reopens the first;
    // in an empty first group it does nothing.
    if (r == RETOUR) {
        if (!g.surf.empty())
            deselectionne(m, s);
        else if (s == 1)
            retour_premier(m);
        return 0;
    }
    if (r != 0) return r;
    // Nothing was picked: with e.iclav set, a group holding at least one surface is closed;
    // otherwise the same step is asked again.
    if (q.pos1 <= 0 || q.pos1 >= MAXELT_gen) {
        if (e.iclav && !g.surf.empty()) m.pas.suit(suivant_groupe(m, s));
        return 0;
    }
    if (m.plan_ref < 0) m.plan_ref = q.npl1;
    AGC_ELT a;
    agc_init_elt(&a);
    if (int k = agc_lit_elt_repere(m.plan_ref, q.pos1, &a)) {
        agt_warning(k);
        return 0;
    }
    // Groups 0 to s are searched, so a surface cannot enter twice or in both groups. Picking the
    // last one of the current group again removes it; picking one of the first group while the
    // second is empty reopens the first; any other repeat gets error 27.
    for (int t = 0; t <= s; t++) {
        const std::vector<int>& l = m.g[t].surf;
        const auto it = std::find(l.begin(), l.end(), q.pos1);
        if (it == l.end()) continue;
        if (t == s && it + 1 == l.end())
            deselectionne(m, s);
        else if (t == 0 && s == 1 && m.g[1].surf.empty())
            retour_premier(m);
        else
            bufi[1] = 4, agt_erreur(27);
        return 0;
    }
    // The same bound as in su_lit_groupes, so a record made here is not refused for its size when
    // read back.
    if ((int)g.surf.size() >= SU_MAX_GROUPE) {
        agt_erreur(SU_ERR_GROUPE);
        return 0;
    }
    // The colour must be saved before attributs replaces it with that of the group; deselection
    // and the end of the command put it back.
    agc_lit_attributs_elt(q.pos1, &a);
    g.couleur.push_back(a.couleur);
    g.surf.push_back(q.pos1);
    attributs(q.pos1, 1, m.couleur(s));
    dessine(m.fen, q.pos1);
    // Set by the first surface of the first group, and set again if that group is emptied and
    // restarted.
    if (s == 0 && g.surf.size() == 1) m.couche = q.cact;
    return 0;
}

}  // namespace

namespace {

// The corners of the first patch of surface e: four points and normals.
bool coins(int e, double p[4][3], double n[4][3])
{
    CARREAU c;
    init_carreau(&c);
    if (l_carreau_surface(&c, 0, 0, e) != 1) return false;
    const double uv[4][2] = {{0, 0}, {0, 1}, {1, 0}, {1, 1}};
    // One corner without a normal makes the whole answer false, and the caller then leaves the
    // side at 0.
    for (int k = 0; k < 4; k++)
        if (point_normale_carreau(c, uv[k][0], uv[k][1], p[k], n[k]) != 0) return false;
    return true;
}

}  // namespace

// Orients the side codes of a group from its first surface and shows (draw 1) or erases its arrows.
static int trace_direction_limitation_multi(int draw, int n, int* surfaces, int* cotes, int couleur)
{
    // With a colour given, the sides are computed afresh, so the erasing call finds the same ones
    // and retraces the same arrows.
    for (int i = 0; i < n; i++) {
        if (couleur != 0) {
            cotes[i] = 0;
            double pa[4][3], na[4][3], pb[4][3], nb[4][3];
            if (i > 0 && coins(surfaces[i - 1], pa, na) && coins(surfaces[i], pb, nb)) {
                // The 16 pairs of corners are compared to find where the two surfaces come
                // closest, and the normals are compared there. At equal distances the first pair
                // found is kept.
                double best = infiniC;
                int ka = 0, kb = 0;
                for (int a = 0; a < 4; a++)
                    for (int b = 0; b < 4; b++) {
                        const double dd = dist_2pts_3d(pa[a], pb[b]);
                        if (dd < best) best = dd, ka = a, kb = b;
                    }
                double u[3], v[3];
                for (int k = 0; k < 3; k++) u[k] = na[ka][k], v[k] = nb[kb][k];
                const double lu = norme_3d(u), lv = norme_3d(v);
                for (int k = 0; k < 3; k++) {
                    // A null normal is not divided; its scalar product is then 0, and the side of
                    // the previous surface is taken over.
                    if (lu > tolmC) u[k] /= lu;
                    if (lv > tolmC) v[k] /= lv;
                }
                // Opposed normals need opposite codes for the arrows to point the same way: after
                // a surface of code 0, a product of -0.9 gives 1 and a product of 0.9 gives 0.
                cotes[i] = scal_3d(u, v) < 0 ? (cotes[i - 1] != 0 ? 0 : 1) : cotes[i - 1];
            }
        }
        CARREAU c;
        init_carreau(&c);
        if (l_carreau_surface(&c, 0, 0, surfaces[i]) != 1) continue;
        // Four values, 0, 1/3, 2/3 and 1, in each direction give up to 16 arrows. The bound of 1.1
        // lets the fourth in whatever its rounding, and std::min brings it back to 1 at most.
        for (double u = 0; u < 1.1; u += 0.3333333333333333)
            for (double v = 0; v < 1.1; v += 0.3333333333333333) {
                double p[3], nn[3];
                if (point_normale_carreau(c, std::min(u, 1.0), std::min(v, 1.0), p, nn) != 0) continue;
                // Code 0 is the side against the normal, hence the reversed arrow.
                if (cotes[i] == 0)
                    for (double& x : nn) x = -x;
                const double l = norme_3d(nn);
                if (l <= tolmC) continue;
                double bout[3];
                // The arrow is 20 long whatever the length of the normal; dividing by l is
                // possible because null normals have just been skipped.
                for (int k = 0; k < 3; k++) bout[k] = p[k] + 20 * nn[k] / l;
                AGT_TRACER t{};
                t.pt = bout;
                t.ps = p;
                if (!draw) bufi[1] = -4;
                bufi[2] = c.nplan;
                agt_trace(-12, couleur, t);
            }
    }
    return 0;
}

namespace {

int etape_cote(Multi& m, int s)
{
    Groupe& g = m.g[s];
    // The sides start again from 0 at each visit, as the group may have changed since the last
    // one.
    g.cote.assign(g.surf.size(), 0);
    const int n = (int)g.surf.size();
    trace_direction_limitation_multi(1, n, g.surf.data(), g.cote.data(), m.couleur(s));
    int fq = 0, choix = 0;
    const int r = question_mess(64, 4, &fq, &choix);
    trace_direction_limitation_multi(0, n, g.surf.data(), g.cote.data(), m.couleur(s));
    if (r == RETOUR) {
        // In an intersection this question directly follows the second group, so going back also
        // takes off its last surface. In a blend it follows the radii or the law, and the groups
        // stay whole.
        if (s == 0 && m.genre == INTER) deselectionne(m, 1);
        m.pas.recule();
        return 0;
    }
    if (r != 0) return r;
    // Answers 2, 3 and 4 are stored as 0, 1 and 2: sides kept, inverted, or both. Any other answer
    // leaves the step unchanged, and the question returns.
    if (choix <= 1 || choix > 4) return 0;
    m.reponse[s] = choix - 2;
    if (s == 0)
        m.pas.etape = 11;
    else
        m.pas.suit(99);
    return 0;
}

// A radius, refused while not a finite value of at least tolC.
int etape_rayon(Multi& m, int k)
{
    AGT_ENTREE e{};
    bufi[0] = 327, bufi[1] = 0;
    const int r = agt_entree(7, &e);
    if (r == RETOUR) {
        if (k == 0) {
            deselectionne(m, 1);
        }
        m.pas.recule();
        return 0;
    }
    if (r != 0) return r;
    const double v = e.tabvn[0];
    // The same bound as in the executor, which would end with 43; here the radius is asked for
    // again.
    if (!std::isfinite(v) || v < tolC) {
        agt_warning(43);
        return 0;
    }
    if (k == 0) {
        m.r1 = v;
        m.pas.suit(4);
    } else {
        m.r2 = v;
        // Cleared because a law chosen before going back would otherwise survive. Radii 5 and 5
        // then lead straight to the sides, 5 and 8 to the law.
        m.loi = 0;
        m.pas.suit(std::fabs(m.r1 - m.r2) < tolmC ? 10 : 5);
    }
    return 0;
}

int etape_loi(Multi& m)
{
    int ligne = 0, fen = 0;
    const int r = su_demande(94, 4, &ligne, &fen);
    if (r == RETOUR) {
        m.pas.recule();
        return 0;
    }
    if (r != 0) return r;
    if (ligne <= 1) return 0;
    m.loi = ligne - 1;
    m.pas.suit(10);
    return 0;
}

// The direction typed or taken from an element; a null, infinite or undefined one is refused.
int etape_direction(Multi& m)
{
    int genre = 0, ref = -1, modif = 0;
    double v[3] = {0, 0, 0};
    const int r = moniteur_vecteur(69, 4, 66, 2, MAXELT_gen, 0, &genre, &ref, &modif, v);
    if (r == RETOUR) {
        sup_elts_manipes(m.fen, 0);
        deselectionne(m, 0);
        m.pas.recule();
        return 0;
    }
    if (r != 0) return r;
    if (!std::isfinite(v[0]) || !std::isfinite(v[1]) || !std::isfinite(v[2]) || norme_3d(v) < tolC) {
        agt_erreur(317);
        return 0;
    }
    std::copy(v, v + 3, m.d);
    // MAXELT_gen stands for a direction without an element, and the executor then uses d as stored
    // instead of computing it again.
    m.ref = ref >= 0 && ref < MAXELT_gen ? ref : MAXELT_gen;
    m.modif = modif;
    m.pas.suit(99);
    return 0;
}

int etape_plan(Multi& m)
{
    // A local copy is handed over, so plan_ref, in which the picks were read, is unchanged after a
    // step back.
    int plan = m.plan_ref;
    const int r = agc_caracteristiques_plan(&plan);
    if (r == RETOUR) {
        m.pas.recule();
        return 0;
    }
    if (r != 0) return r;
    m.plan = plan;
    m.pas.etape = 0;
    return 0;
}

int dialogue(Multi& m)
{
    int statut = 0;
    // A step that returns 0 without moving etape runs again, which is how refused input gets asked
    // for once more. A non-zero status leaves at once.
    while (statut == 0 && m.pas.etape != 0) {
        switch (m.pas.etape) {
        case 1: statut = etape_groupe(m, 0); break;
        case 2: statut = m.genre == JOINT ? etape_direction(m) : etape_groupe(m, 1); break;
        case 3: statut = etape_rayon(m, 0); break;
        case 4: statut = etape_rayon(m, 1); break;
        case 5: statut = etape_loi(m); break;
        case 10: statut = etape_cote(m, 0); break;
        case 11: statut = etape_cote(m, 1); break;
        default: statut = etape_plan(m); break;
        }
    }
    return statut;
}

// The side answers applied: 1 inverts every side of the group, 2 makes them both sides.
void applique_reponses(Multi& m)
{
    for (int s = 0; s < 2; s++) {
        Groupe& g = m.g[s];
        // Commands that skip the side steps arrive with an empty cote, which is filled with zeros
        // here.
        g.cote.resize(g.surf.size(), 0);
        // Inverting turns 0, 1, 0 into 1, 0, 1, so neighbours keep their relative orientation;
        // answer 2 overwrites them all with 2.
        for (int& c : g.cote)
            if (m.reponse[s] == 1)
                c = c == 0 ? 1 : 0;
            else if (m.reponse[s] == 2)
                c = 2;
    }
}

// The limited copies in pick order while none fails; 0 or the failure.
int copies(Multi& m)
{
    int r = 0;
    for (Groupe& g : m.g) {
        // Slots are emptied before the loop, so those not reached after a failure hold MAXELT_gen,
        // in the second group too.
        g.copie.assign(2 * g.surf.size(), MAXELT_gen);
        for (size_t i = 0; i < g.surf.size() && r == 0; i++) {
            r = ajoute_surface_limitee(g.surf[i], &g.copie[2 * i]);
            // A side code of 2 needs a copy for each side. The joint plane also takes two, but
            // asks for the second only when the first was obtained, since r can be 0 without a
            // copy.
            const bool deux = m.genre == JOINT ? g.copie[2 * i] < MAXELT_gen : g.cote[i] == 2;
            if (r == 0 && deux) r = ajoute_surface_limitee(g.surf[i], &g.copie[2 * i + 1]);
        }
    }
    return r;
}

// The record of the dialogue, filled slot by slot.
void remplit(const Multi& m, AGC_HISTOGEO& h)
{
    const bool lim = m.limitee();
    const int pas = lim ? 2 : 1;
    // Writes the layout su_lit_groupes reads: with one surface in each group of a limited command,
    // the surfaces go to 0 and 2 and their copies to 1 and 3.
    int k = 0;
    for (int s = 0; s < 2; s++)
        for (size_t i = 0; i < m.g[s].surf.size(); i++, k += pas) {
            init_triplet(&h.tri[k]);
            h.tri[k].p0 = m.g[s].surf[i];
            h.tri[k].p1 = MAXELT_gen;
            h.tri[k].m0 = m.genre == JOINT ? 0 : m.g[s].cote[i];
            if (lim) {
                init_triplet(&h.tri[k + 1]);
                h.tri[k + 1].p0 = m.g[s].copie[2 * i], h.tri[k + 1].p1 = m.g[s].copie[2 * i + 1];
                h.tri[k + 1].m0 = h.tri[k].m0;
            }
        }
    h.poi0 = MAXELT_gen, h.mod0 = (int)m.g[0].surf.size();
    h.poi1 = MAXELT_gen, h.mod1 = (int)m.g[1].surf.size();
    // Read back as g.tol, the tolerance that thins the traces.
    h.vec[10] = rstate[RS_FLECHE_LISSAGE];
    switch (m.genre) {
    case INTER: h.vec[0] = rstate[RS_TOLERANCE_COURBE]; break;
    case RACC:
        // The executor takes slot 9 as the section mode, 0 to 2, so the setting is lowered by 1
        // here.
        h.vec[6] = rstate[RS_COEFF_CONICITE], h.vec[7] = bstate[BS_NURBSBSPLINE], h.vec[8] = rstate[RS_TOLERANCE_COURBE], h.vec[9] = istate[IS_TANGENTE_FORCEE] - 1;
        // Placed after the loop above, which initialises this same triplet.
        h.tri[0].pt[0] = m.r1, h.tri[0].pt[1] = m.r2;
        break;
    case JOINT:
        for (int c = 0; c < 3; c++) h.vec[c] = m.d[c];
        // The chaining tolerance at creation, which re-execution keeps.
        h.vec[3] = rstate[RS_TOLERANCE_COURBE];
        // Replaces the poi1 and mod1 written above, so it must stay after them. The second group
        // is empty in a joint plane, and its count is not needed.
        h.poi1 = m.ref, h.mod1 = m.modif;
        break;
    }
}

int commande(int code, Genre genre)
{
    agt_allumefctm(code, 2);
    Multi m;
    m.code = code, m.genre = genre;
    int statut = dialogue(m);
    // Style and colour are put back before the status is looked at, so a cancelled command
    // restores them too.
    for (Groupe& g : m.g)
        for (size_t i = 0; i < g.surf.size(); i++) {
            attributs(g.surf[i], 0, g.couleur[i]);
            dessine(m.fen, g.surf[i]);
        }
    auto redessine = [&] {
        for (Groupe& g : m.g)
            for (int e : g.surf) dessine(m.fen, e);
    };
    if (statut != 0) {
        redessine();
        agt_allumefctm(code, 15);
        return statut == ANNULE ? 0 : statut;
    }
    applique_reponses(m);
    // The end of the table is noted before the copies are made, so that echec_creation can remove
    // them along with an unfinished result.
    const int fin = fin_table();
    int r = m.limitee() ? copies(m) : 0;
    int e = MAXELT_gen;
    if (r == 0) {
        // Three surfaces need 3 triplets, or 6 with their copies.
        const int n = (int)(m.g[0].surf.size() + m.g[1].surf.size()) * (m.limitee() ? 2 : 1);
        AGC_HISTOGEO h;
        agc_alloue_init_histo_geo(n, &h);
        remplit(m, h);
        const int histoire = genre == INTER ? 20500 : genre == RACC ? 20501 : 20502;
        // For a blend this is the value the executor reads as its law, 0 when the radii are equal;
        // the curve commands carry the smoothing degree instead.
        const int libre = genre == RACC ? (std::fabs(m.r1 - m.r2) < tolmC ? 0 : m.loi) : istate[IS_DEGRE_LISSAGE];
        r = cree_par_interface(h, code, histoire, genre == RACC ? 112 : 102, m.couche, m.plan, &e, libre);
    }
    if (r != 0) {
        // Everything the command added goes, the copies with it.
        echec_creation(e, fin, r);
        redessine();
        // The error code has gone to echec_creation, and the command itself ends with 0.
        statut = 0;
    } else {
        agc_prep_dmoins(code, 162, m.fen, e);
        // A surface that got no copy is kept: it is not lost.
        if (m.limitee())
            for (Groupe& g : m.g)
                for (size_t i = 0; i < g.surf.size(); i++) {
                    if (g.copie[2 * i] >= MAXELT_gen) continue;
                    // The picked surface is erased from the window before it is deleted, as
                    // drawing it needs the element to exist.
                    bufi[1] = -4, bufi[0] = m.fen;
                    agt_trace_elt(g.surf[i]);
                    agc_supprime_elt(g.surf[i]);
                    // The second slot can be empty when the first is not, hence a test for each.
                    for (int c : {g.copie[2 * i], g.copie[2 * i + 1]})
                        if (c < MAXELT_gen) dessine(m.fen, c);
                }
        bufi[0] = m.fen;
        // A creation can give several elements, one per chain, so the drawing runs from e to the
        // end of the table.
        for (int k = e; k > 0 && !fin_elt(k); k++)
            if (valid_elt(k)) agt_trace_elt(k);
        statut = code;
    }
    agt_allumefctm(code, 15);
    return statut;
}

}  // namespace

int cree_surf_intersection_multi(int code, int)
{
    // The code of another command returns 0 before anything is asked.
    if (code != INTERSECTION && code != INTERSECTION_LIMITEE) return 0;
    return commande(code, INTER);
}

int cree_surf_raccord_multi(int code, int)
{
    if (code != RACCORD && code != RACCORD_LIMITE) return 0;
    return commande(code, RACC);
}

int cree_surf_planjoint_multi(int code, int)
{
    if (code != PLANJOINT && code != PLANJOINT_LIMITE) return 0;
    // With JOINT, step 2 asks for a direction, so the second group stays empty throughout.
    return commande(code, JOINT);
}

int cree_surf_raccord_courbe_multi(int, int) { return 0; }

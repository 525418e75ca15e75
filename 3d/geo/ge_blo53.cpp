// Openings in numbers: an opening repeated along the base edge of its face and in rows above or
// below it, and openings of the dialog's size distributed evenly over a side face of a block.
// Every opening made is an ordinary one placed by percentage on its axis.
#include "ge_blo.h"
#include "ge_blo_mat.h"
#include "ge_cmd.h"

#include "agc_dia.h"
#include "ba_cal.h"
#include "ba_dmo.h"
#include "ba_mon.h"
#include "ba_sta.h"
#include "ba_svc.h"
#include "ba_trc.h"
#include "bd_cpy.h"
#include "bd_geo.h"
#include "bd_glo.h"
#include "bd_his.h"
#include "ge_err.h"
#include "gr_ent.h"
#include "gr_uti.h"
#include "io_fer.h"
#include "zvob.h"

#include <cmath>
#include <cstring>
#include <vector>

namespace {

// The range test must come first, as fin_elt is asked about e as an element number.
bool valide(int e) { return e >= 0 && e < MAXELT_gen && !fin_elt(e); }

double dou(int i, int n)
{
    // Starts at 0 so that a value the history does not fill reads as zero.
    double v = 0;
    l_dou_his(i, &v, n);
    return v;
}

void redessine_tout()
{
    // ordfen is counted from 1, hence the bounds.
    for (int k = istate[IS_NB_FENETRES]; k >= 1; k--) redessine_c(ordfen[k], 1);
}

// Justification of the openings made here: placement by percentage, on the axis.
int justification(int cote) { return 2 * 100 + cote * 10 + 2; }

// What the repetition needs of its source opening.
struct SOURCE {
    // cote is the tens digit of the justification and starts at 1; are and fac are the base edge
    // and work face decoded from it.
    int elt = -1, bloc = -1, modf = 0, cote = 1, are = 0, fac = 0;
    // A and B are the ends of the base edge, C the middle of the sill.
    double A[3] = {0, 0, 0}, B[3] = {0, 0, 0}, C[3] = {0, 0, 0};
    bool miroir = false;
};

// The block, base edge and sill middle of opening e; false when they cannot be read.
bool lit_source(int e, SOURCE* s)
{
    int just = 0;
    l_mod_his(0, &just, e);
    TRIPLET t;
    l_tri_his(0, &t, e);
    s->elt = e;
    // The block number may be stored negative, so its absolute value is used.
    s->bloc = std::abs(t.p0), s->modf = t.m0;
    // Inverse of justification(): 212 gives 12 / 10 = 1.
    s->cote = (just % 100) / 10;
    int arp = 0;
    // decode_modf_ouverture counts the side from 0, the history from 1.
    if (!valide(s->bloc) || !decode_modf_ouverture(s->cote - 1, s->bloc, s->modf, &s->are, &arp, &s->fac))
        return false;
    if (!lit_points_arete(s->bloc, s->are, s->A, s->B)) return false;
    s->miroir = inverse_distance_fct_face(s->fac, s->are) != 0;
    int nb = 0;
    double* p = nullptr;
    // The first two points of the opening are averaged below, so fewer than two cannot serve.
    if (!lit_adr_liste_points_matiere_bloc(&nb, &p, e) || !p || nb < 2) return false;
    for (int c = 0; c < 3; c++) s->C[c] = (p[c] + p[3 + c]) / 2;
    return true;
}

// The step of the direction question: +1 or -1, 0 to ask again, or the answer that ends.
int demande_direction(int nofo, const SOURCE& s, int* sens, int* inter)
{
    // The arrow shown with the question follows the base edge from A to B, so +1 means towards B;
    // a zero-length edge falls back to the X axis.
    double u[3];
    if (!vect_norme_3d(s.A, s.B, u)) u[0] = 1, u[1] = u[2] = 0;
    double c[3] = {s.C[0], s.C[1], s.C[2]};
    const int plan = l_plan(s.bloc);
    int fen = ordfen[1];
    istate[IS_ATTR_COULEUR] = 7;
    plvecteur_3d(fen, plan, c, u);
    istate[IS_ATTR_COULEUR] = 0;
    int rep = 1;
    const int r = question_mess(584, 0, &fen, &rep);
    istate[IS_ATTR_COULEUR] = 7;
    plvecteur_3d(fen, plan, c, u);
    istate[IS_ATTR_COULEUR] = 0;
    (void)nofo;
    // inter is left alone here, so the caller's loop puts the question again instead of ending.
    if (r == RETOUR) return 0;
    if (r) {
        *inter = r;
        return 0;
    }
    if (rep == 1) return 0;
    *sens = rep == 3 ? -1 : 1;
    return 1;
}

}  // namespace

// Copies of the source along the base edge, then rows; the created elements go to crees. 0 or
// the error.
int repete_ouverture_geo(int source, int sens, std::vector<int>& crees)
{
    // Works on a source that is an opening standing in a readable block. Copies made before an
    // error stay in crees, and the caller still has to show them.
    SOURCE s;
    if (!valide(source) || l_type(source) != 201 || !lit_source(source, &s)) return ERR_PLACE;
    const double W = dou(6, s.elt), linteau = dou(0, s.elt);
    double AB[3] = {s.B[0] - s.A[0], s.B[1] - s.A[1], s.B[2] - s.A[2]};
    const double L = std::sqrt(AB[0] * AB[0] + AB[1] * AB[1] + AB[2] * AB[2]);
    if (L < tolC) return ERR_PLACE;
    double p = 100 * calcule_pourcentage_3d(s.A, s.B, s.C);
    // Step from axis to axis as a percentage of the base edge: width 1, gap 1.5 and length 10 give
    // 25.
    double q = 100 * (std::fabs(rstate[RS_ECART_REPETITION_BLOC]) + W) * sens / L;
    // On a mirrored face the percentage counts from the other end, so position and step both turn
    // round: 20 with step 25 becomes 80 with step -25.
    if (s.miroir) p = 100 - p, q = -q;
    // The source heads the list so that the rows repeat it along with its copies.
    std::vector<int> faits = {s.elt};
    int r = 0;
    for (int i = 1; i <= istate[IS_NB_REPETITIONS_BLOC] && !r; i++) {
        const double pos = p + i * q;
        // Half a step must remain beyond the axis, that is half the opening plus half the gap.
        // From 20 by 25, copies stand at 45 and 70; 95 + 12.5 passes 100 and stops the run. The
        // second test does the same for a negative step.
        if (pos + q / 2 > 100 || pos + q / 2 < 0) break;
        const int copie = aj_cpy_bdd_elt(1, s.elt);
        if (copie <= 0) return ERR_PLEIN;
        crees.push_back(copie);
        // The copy carries the source's whole history; justification, position and command code
        // are rewritten so that it replays as placed by percentage, however the source was placed.
        e_mod_his(0, justification(s.cote), copie);
        e_dou_his(2, pos, copie);
        e_ent_his(0, 706, copie);
        if ((r = exec_blocgeom(706, copie))) {
            // A copy that cannot stand in its block goes again; its error ends the command.
            sup_bdd_elt(copie);
            crees.pop_back();
        } else {
            faits.push_back(copie);
        }
    }
    // Rows are made for sides 1 and 2 alone, and not at all after a failed copy along the edge.
    if (r || istate[IS_NB_RANGS_REPETITION] <= 0 || (s.cote != 1 && s.cote != 2)) return r;
    const double pas = rstate[RS_PAS_RANGS_REPETITION];
    // A step of no height would stack the rows in place.
    if (std::fabs(pas) < tolC) return ERR_PLACE;
    const double hauteur = dou(4, s.bloc);
    // Room for the rows: from the head to the top of the block going up, from the sill down to the
    // base going down.
    const double place = pas > 0 ? hauteur - linteau : dou(1, s.elt);
    // Block height 10, head at 3 and step 3 leave 7, hence 2 rows whatever larger number was
    // asked. Negative room gives a negative count and the loop below does not run.
    const int rangs = std::min(istate[IS_NB_RANGS_REPETITION], int(std::floor(place / std::fabs(pas))));
    for (int k = 1; k <= rangs; k++) {
        for (int e : faits) {
            if (!valide(e)) continue;
            const int copie = aj_cpy_bdd_elt(1, e);
            if (copie <= 0) return ERR_PLEIN;
            // Head and sill move by the same k * pas, so the opening keeps its height; counting
            // from the original row avoids adding up rounding.
            e_dou_his(0, linteau + k * pas, copie);
            e_dou_his(1, dou(1, e) + k * pas, copie);
            // A row copy that does not fit goes again; the rows go on and the first error stays.
            if (const int rr = exec_blocgeom(706, copie)) {
                sup_bdd_elt(copie);
                if (!r) r = rr;
            } else {
                crees.push_back(copie);
            }
        }
    }
    return r;
}

// Asks for the source opening, then for the direction, and hands both to repete_ouverture_geo.
// numques is the current question, and 3 means that all answers are in.
int ouverturemanip(int nofo, int)
{
    agt_allumefctm(nofo, 2);
    PARAM_MIRE mire;
    init_param_mire(&mire);
    int inter = 0, source = -1, numques = 1, sens = 1;
    SOURCE s;
    while (!inter && numques < 3) {
        if (numques == 1) {
            init_mask_flying_enculator(nofo, 1, 10, -1, 0, 0);
            int fen = 0;
            double x = 0, y = 0;
            const int r = entreed(2, 0, &mire, &fen, &x, &y);
            annule_mask_flying_enculator();
            if (r == RETOUR) continue;
            if (r) {
                inter = r;
                break;
            }
            double pt[3] = {x, y, rstate[RS_ALTITUDE]};
            int plan = -1, p0 = -1, m0 = 0, p1 = -1, m1 = 0, type = 0, nb = 0;
            point_digit(10, 0, fen, MAXELT_gen, x, y, pt, &plan, &p0, &m0, &p1, &m1, &type, &nb);
            if (!valide(p0) || l_type(p0) != 201 || !lit_source(p0, &s)) continue;
            source = p0;
            sens = 1;
            // Without copies along the edge the direction has no use, so the command goes straight
            // to the rows.
            numques = istate[IS_NB_REPETITIONS_BLOC] == 0 ? 3 : 2;
        } else if (demande_direction(nofo, s, &sens, &inter)) {
            numques = 3;
        }
    }
    int reponse = inter;
    if (!inter && source >= 0) {
        std::vector<int> crees;
        const int r = repete_ouverture_geo(source, sens, crees);
        // Done even when an error came back, because the copies that succeeded remain in the
        // drawing.
        if (!crees.empty()) {
            creation_liste_ouvertures();
            redessine_tout();
            prep_dmoins(nofo, 150, 0, crees.front());
        }
        if (r > 0) dispe(r, 0, 0);
        else if (r < 0) xerreur(r);
        // Returning nofo starts the command again for another opening; a negative error ends it,
        // while a positive one is shown and lets it go on.
        reponse = r < 0 ? 0 : nofo;
    }
    agt_allumefctm(nofo, 15);
    return reponse == ANNULE ? 0 : reponse;
}

// Loops until a side face of a block is picked, then fills it in one go. Unlike the repetition, it
// is all or nothing: an error removes every opening already made.
int repartition_ouvertures(int nofo, int)
{
    agt_allumefctm(nofo, 2);
    PARAM_MIRE mire;
    init_param_mire(&mire);
    int reponse = 0;
    for (;;) {
        int fen = 0, iclav = 0, pos1 = MAXELT_gen, pos2 = 0, pro = 0, cyc = 0, typ1 = 0, typ2 = 0, ext1 = 0,
            ext2 = 0, sup = 0, clic = 0;
        double ptu[3] = {0, 0, 0};
        init_mask_flying_enculator(nofo, 0, 152, -1, 0, 0);
        const int r = moni_elt_refnew_general(0, 1031, 0, 152, &mire, &fen, ptu, &iclav, &pos1, &pos2, &pro, &cyc,
                                              &typ1, &typ2, &ext1, &ext2, &sup, &clic);
        annule_mask_flying_enculator();
        if (r == RETOUR) continue;
        if (r) {
            reponse = r;
            break;
        }
        int face = 0, arete = 0, coin = 0;
        if (!valide(pos1) || l_type(pos1) != 200) continue;
        decode_modificateur_bloc(ext1, &face, &arete, &coin);
        // Faces 4 and 5 are not side faces and are refused by asking again.
        if (face == 4 || face == 5) continue;
        double pt[9] = {ptu[0], ptu[1], ptu[2], 0, 0, 0, 0, 0, 0};
        const int f = recup_fenetre_curseur();
        // The result is not needed: if no edge is decoded, pt keeps the picked point.
        determine_pt_sur_arete(f > 0 ? f : fen, pos1, ext1, 0, pt);
        // Number the first new element will get; it marks where the removal starts on failure.
        const int premier = dernier_elt() + 1;
        // Faces 0 and 1 go with side 1, faces 2 and 3 with side 2.
        const int err = cree_repartitions_ouvertures(pos1, ext1, face, face <= 1 ? 1 : 2, pt);
        if (err) {
            supprime_crees_geo(premier);
            if (err > 0) agt_erreur(err);
            else agt_error(err);
            reponse = 0;
        } else {
            creation_liste_ouvertures();
            redessine_tout();
            prep_dmoins(nofo, 150, 0, premier);
            reponse = nofo;
        }
        break;
    }
    agt_allumefctm(nofo, 15);
    return reponse == ANNULE ? 0 : reponse;
}

// Computes how many openings fit the face, centres the series and writes each one by its
// percentage. On an error it returns with the earlier openings still there; the caller removes
// them.
int cree_repartitions_ouvertures(int iblo, int iext, int nface, int cote, double* pt)
{
    double q[12];
    if (!lit_points_face(iblo, nface, q)) return ERR_PLACE;
    // Length in plan between the last two corners of the face.
    const double L = std::hypot(q[9] - q[6], q[10] - q[7]);
    const double W = rstate[RS_BLOC_CADRE_LONGUEUR], g = rstate[RS_ECART_BLOCS_FACE];
    // The second test keeps the division below away from zero, as a negative gap can cancel the
    // width.
    if (L < W || W + g < tolC) return ERR_PLACE;
    int n = int(std::floor(L / (W + g)));
    if (n < 2) return ERR_PLACE;
    // The last opening needs no gap after it, so one more may fit. With L = 11.2, W = 1 and g =
    // 1.5 the division gives 4, which leaves 2.7 > 2.5, hence 5.
    if (L - (n * W + (n - 1) * g) > W + g) n++;
    const double marge = (L - (n * W + (n - 1) * g)) / 2;
    // Axis of the first opening. L = 10, W = 1, g = 1.5: n = 4, the margin is 0.75, and the axes
    // fall at 12.5, 37.5, 62.5 and 87.5.
    double pour = (marge + W / 2) / L * 100;
    const double pas = (g + W) / L * 100;
    TRIPLET t0, t1;
    init_triplet(&t0);
    init_triplet(&t1);
    // Every opening shares this block, modifier and point; the percentage alone sets them apart.
    t0.p0 = iblo, t0.m0 = iext;
    std::memcpy(t0.pt, pt, 3 * sizeof(double));
    t1.p0 = t1.p1 = MAXELT_gen;
    char nom[LONG_NOM_MAX + 1] = "";
    if (nom_indice_valide(sstate[63])) encode_indice_huisserie_symbole(sstate[63], 0, nom);
    double zeros[9] = {0, 0, 0, 0, 0, 0, 0, 0, 0};
    int r = 0;
    for (int i = 0; i < n && !r; i++, pour += pas) {
        // Reset on each turn so that a new element is written rather than the previous one again.
        int elt = MAXELT_gen;
        r = ecrit_blocgeom(1, 706, 201, istate[IS_TRAIT], istate[IS_COUCHE], 0, istate[IS_GROUPE], istate[IS_COULEUR], istate[IS_PLAN_ACTIF], 0,
                           istate[IS_CADRE_OUVERTURE] - 1, t0, t1, zeros, zeros, 0, rstate[RS_HAUTEUR_DESSUS_OUVERTURE], rstate[RS_HAUTEUR_SOUS_OUVERTURE], justification(cote),
                           pour, rstate[RS_DISTANCE_OUVERTURE], rstate[RS_BLOC_CADRE_HAUTEUR], rstate[RS_BLOC_CADRE_HAUTEUR], W, zeros, &elt);
        if (!r) {
            // The name goes in before the replay, as in the single opening command.
            e_snom(nom, elt);
            r = exec_blocgeom(706, elt);
        }
    }
    return r;
}

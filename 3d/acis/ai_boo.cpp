// The Boolean between solids, patches and blocks: its monitor, writer and re-execution, the
// side choice of patches and section bodies, and the sides of sheet faces; the limitation of a
// solid into one element per lump, made on a Boolean element.
#include "agc_bdd.h"
#include "agc_dia.h"
#include "ai_att.h"
#include "ai_cmd.h"
#include "ai_dra.h"
#include "ai_err.h"
#include "ai_mon.h"
#include "ai_sel.h"
#include "ba_eta.h"
#include "ba_mem.h"
#include "ba_mon.h"
#include "ba_sta.h"
#include "bd_cou.h"
#include "bd_elr.h"
#include "bd_eta.h"
#include "bd_gen.h"
#include "bd_geo.h"
#include "bd_his.h"
#include "bd_pla.h"
#include "bd_cpy.h"
#include "ge_blo_mat.h"
#include "gr_ent.h"
#include "su_cal_f.h"
#include "zvacis.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace {

// SEPARATION, not the command number, is what the limitation writes into the history of its
// intermediate element. The re-execution can decode it, while COUPE itself would fall outside the
// three operations it accepts.
constexpr int REEXEC = 30210, REEXEC_LIMITATION = 30218, SEPARATION = 30115, COUPE = 30118;
constexpr int OUI = 2;  // the first answer of a question; 1 is a click in a window
constexpr int TYPE_BLOC = 200;

// Set by the subtraction command for its own run: a tool that misses the body is refused.
bool refuse_outil_a_cote = false;

// The body's volume, or a negative value when it cannot be measured.
double volume_de(BODY* b)
{
    // The absolute value drops the sign of the measure, so a negative return can only mean a null
    // body or a failed measurement. Callers test for that before comparing volumes.
    double v = 0, moments[3], precision = 0;
    position g;
    tensor inertie;
    vector axes[3];
    if (!b || !api_body_mass_pr(b, position(0, 0, 0), unit_vector(0, 0, 1), 0, 0.01, v, g, inertie, moments, axes,
                                precision)
                   .ok())
        return -1;
    return std::fabs(v);
}

// The body an operand gives the operation, the caller's; *corps null when a block has no corners.
// premier: the first operand (its error numbers); deux_carreaux: both operands are patches.
int corps_operande(int elt, int sens, bool premier, bool deux_carreaux, BODY** corps)
{
    *corps = nullptr;
    const int type = l_type(elt);
    if (type_solide(type)) {
        ACISBODY a;
        init_acisbody(&a);
        if (!tes_aci_elt(elt) || !l_struct_aci_elt(&a, elt) || !a.pnt)
            return premier ? ERR_SANS_CORPS : ERR_SECOND_SANS_CORPS;
        // The operation takes the body the element held, and the element is given the copy in its
        // place. The Boolean can then consume its operand while the element still owns a whole
        // body. If the copy fails, the element has not been touched yet.
        BODY* ancien = static_cast<BODY*>(a.pnt);
        BODY* copie = nullptr;
        if (!api_copy_body(ancien, copie).ok() || !copie) return premier ? ERR_MODELEUR : ERR_BOOLEEN;
        a.pnt = copie;
        e_struct_aci_elt(&a, elt);
        // Reversed after the copy was stored, so the element keeps its original orientation and a
        // later re-execution starts from the same state.
        if (sens) api_reverse_body(ancien);
        *corps = ancien;
        return 0;
    }
    if (type_carreau(type)) {
        BODY* b = nullptr;
        // The conversion can return an error and still hand back the patches joined before it,
        // hence the delete on the error path. It can also return before writing its result, so b
        // must start null.
        if (transforme_surface_body_acis(elt, &b) != 0) {
            if (b) api_delent(b);
            return ERR_CARREAU;
        }
        if (!b) return ERR_CARREAU;
        // With two patches the side is ignored: both become double-sided sheets, which have no
        // material side to reverse.
        if (deux_carreaux)
            api_body_to_2d(b);
        else if (sens)
            api_reverse_body(b);
        *corps = b;
        return 0;
    }
    if (type != TYPE_BLOC) return premier ? ERR_MODELEUR : ERR_BOOLEEN;
    const int racine = std::abs(trouve_trisaieul_bloc(elt));
    int nb = 0;
    double* coins = nullptr;
    // No error is raised here. The caller sees success with a null body and turns that into
    // ERR_BOOLEEN.
    if (racine >= MAXELT_gen || !lit_adr_liste_points_matiere_bloc(&nb, &coins, racine) || !coins || nb < 8)
        return 0;
    BODY* bloc = nullptr;
    if (const int err = cree_bloc_acis(coins, &bloc)) return err;
    // The block is built solid, then each opening descending from the same root is cut out of it.
    // An opening without its eight corners is skipped, and the block keeps its material there.
    for (int i = 0; i < nbt_ouvertures && tab_ouvertures; ++i) {
        const CARACS_OUVERTURES& o = tab_ouvertures[i];
        if (std::abs(o.aieul) != racine) continue;
        double* c = nullptr;
        if (!lit_adr_liste_points_matiere_bloc(&nb, &c, std::abs(o.ind)) || !c || nb < 8) continue;
        BODY* ouverture = nullptr;
        const int err = cree_bloc_acis(c, &ouverture);
        if (err) {
            api_delent(bloc);
            return err;
        }
        // The first argument is the tool, the second the blank: on success the opening's body is
        // used up and bloc carries the result. On failure both are still held here and both are
        // freed.
        if (!api_subtract(ouverture, bloc).ok()) {
            api_delent(ouverture);
            api_delent(bloc);
            return premier ? ERR_BOOLEEN : ERR_MODELEUR;
        }
    }
    *corps = bloc;
    return 0;
}

int moniteur(int nofo);
int moniteur_limitation(int nofo);

}  // namespace

// Faces of a body, each inside one frame.
int test_face_2d(BODY* corps)
{
    cadre_api cadre;
    ENTITY_LIST faces;
    api_get_faces(corps, faces);
    // The first face decides for the whole body. If it is not double-sided nothing changes and 0
    // is returned. Otherwise every face becomes single-sided, and the 1 tells the caller that
    // remet_face_2d has something to undo.
    if (faces.count() == 0 || static_cast<FACE*>(faces[0])->sides() != 1) return 0;
    for (int i = 0; i < faces.count(); ++i) static_cast<FACE*>(faces[i])->set_sides(0);
    // The changes count only if the frame closes without error; otherwise the caller is told that
    // nothing was changed.
    return cadre.fin() == 0 ? 1 : 0;
}

// The reverse of test_face_2d, again judged on the first face: a body whose first face is already
// double-sided is left alone.
void remet_face_2d(BODY* corps)
{
    cadre_api cadre;
    ENTITY_LIST faces;
    api_get_faces(corps, faces);
    if (faces.count() == 0 || static_cast<FACE*>(faces[0])->sides() != 0) return;
    for (int i = 0; i < faces.count(); ++i) static_cast<FACE*>(faces[i])->set_sides(1);
}

// Used when both operands are patches. Every face is made double-sided with its containment flag
// off, whatever it was before, so unlike test_face_2d there is no state to restore.
void change_orientation(BODY* corps)
{
    cadre_api cadre;
    ENTITY_LIST faces;
    api_get_faces(corps, faces);
    for (int i = 0; i < faces.count(); ++i) {
        FACE* f = static_cast<FACE*>(faces[i]);
        f->set_sides(1);
        f->set_cont(0);
    }
}

// Records the request without computing any geometry. exec_acis_objet_boolean reads the operands,
// sides and command back from the same slots, so a change of slot must be made in both functions.
int ecrit_acis_objet_boolean(int nouveau, int commande, int premier, int second, int sens1, int sens2, int trait,
                             int couche, int couleur, int plan, int type, int niveau, int groupe, int* elt)
{
    if (const int err = ai_debut_ecriture(nouveau, elt)) return err;
    const int e = *elt;
    all_ent_his(3, e);
    e_ent_his(0, commande, e);
    e_ent_his(1, REEXEC, e);
    e_ent_his(2, 0, e);
    all_pnt_his(2, e);
    e_pnt_his(0, premier, e);
    // The limitation passes MAXELT_gen here when it has no tool. The re-execution then finds no
    // second operand and skips the Boolean.
    e_pnt_his(1, second, e);
    all_mod_his(2, e);
    e_mod_his(0, sens1, e);
    e_mod_his(1, sens2, e);
    ETAT etat;
    initialise_etats_a_t(1, 0, &etat);
    ai_attributs_ecriture(e, trait, couche, couleur, plan, etat, type, niveau, groupe);
    return 0;
}

int exec_acis_objet_boolean(int, int elt)
{
    if (!tes_his(elt)) return ERR_PAS_HISTOIRE;
    int commande = 0, premier = MAXELT_gen, second = MAXELT_gen, sens1 = 0, sens2 = 0;
    l_ent_his(0, &commande, elt);
    l_pnt_his(0, &premier, elt);
    l_pnt_his(1, &second, elt);
    l_mod_his(0, &sens1, elt);
    l_mod_his(1, &sens2, elt);
    // The sign of a stored number is dropped before the range tests against MAXELT_gen, which a
    // negative number would pass.
    premier = std::abs(premier), second = std::abs(second);
    // The command number encodes the operation: 30112 gives 2, a subtraction. 30115 gives 5, which
    // is above 2, so the result is also unstitched and the operation becomes 5 - 3 = 2, again a
    // subtraction. Whatever still lies outside 0 to 2 is refused below, before any body is taken.
    int operation = commande - 30110;
    const bool separe = operation > 2;
    if (separe) operation -= 3;
    // A deleted operand is still an element: the Boolean consumed it.
    const bool avec_second = second < MAXELT_gen && !fin_elt(second);
    const int type1 = premier < MAXELT_gen ? l_type(premier) : -1;
    const int type2 = avec_second ? l_type(second) : -1;
    const bool deux_carreaux = type_carreau(type1) && type_carreau(type2);
    BODY* corps1 = nullptr;
    BODY* corps2 = nullptr;
    int err = operation < 0 || operation > 2 || premier >= MAXELT_gen
                  ? ERR_MODELEUR
                  : corps_operande(premier, sens1, true, deux_carreaux, &corps1);
    if (err == 0 && avec_second) {
        err = corps_operande(second, sens2, false, deux_carreaux, &corps2);
        int e = 0;
        // Only the second body is ever projected; the first stays where it is. An error number in
        // e takes precedence and stops the run before the Boolean.
        if (err == 0 && corps2 && validite_projection(l_plan(premier), l_plan(second), &e)) {
            if (e)
                err = e;
            else
                a6_proj_3d(corps2);
        }
    }
    // Catches an operand that gave no error and no body either, such as a block without corners.
    if (err == 0 && (!corps1 || (avec_second && !corps2))) err = ERR_BOOLEEN;
    // Without a second operand the first body is itself the result, and a separation can still be
    // applied to it.
    BODY* resultat = corps1;
    if (err == 0 && avec_second) {
        bool change1 = false, change2 = false;
        if (deux_carreaux) {
            change_orientation(corps1);
            change_orientation(corps2);
        } else {
            change1 = test_face_2d(corps1) != 0;
            change2 = test_face_2d(corps2) != 0;
        }
        // A section body given as first operand becomes the tool and the second operand the blank,
        // so the roles are the reverse of the picking order.
        const bool coupe = ai_est_une_coupe(corps1) != 0;
        BODY* outil = coupe ? corps1 : corps2;
        BODY* ebauche = coupe ? corps2 : corps1;
        const bool soustraction = refuse_outil_a_cote && operation == 2 && !coupe && !deux_carreaux &&
                                  type_solide(type1) && type_solide(type2);
        // The blank has to be measured before the Boolean, which modifies it in place. The value
        // -1 switches off the comparison made afterwards.
        const double avant = soustraction ? volume_de(ebauche) : -1;
        const outcome o = api_boolean(outil, ebauche, BOOL_TYPE(operation));
        if (o.ok()) {
            // The tool is used up; the blank, now the result, is held until it is stored.
            resultat = corps1 = ebauche;
            // Cleared because the Boolean consumed the tool; the clean-up below would otherwise
            // delete it a second time. Moving corps1 onto the blank does the same for a tool that
            // was the first operand.
            corps2 = nullptr;
            // A result of the blank's own volume: the tool took nothing away.
            const double apres = avant > 0 ? volume_de(ebauche) : -1;
            // The tolerance is relative: for a blank of volume 1000, a change of up to 0.001
            // counts as no cut. The result is then discarded by the common error path.
            if (apres >= 0 && std::fabs(apres - avant) <= 1e-6 * avant) err = ERR_OUTIL_A_COTE;
        } else {
            if (change1) remet_face_2d(corps1);
            if (change2) remet_face_2d(corps2);
            err = ERR_BOOLEEN;
            print_warnerr_mess("api_boolean()", o.error_number(), stdout);
        }
    }
    if (err == 0 && separe) {
        BODY *b1 = nullptr, *b2 = nullptr, *b3 = nullptr, *b4 = nullptr;
        const outcome o = api_unstitch_nonmani(resultat, b1, b2, b3, b4);
        if (!o.ok()) {
            err = ERR_MODELEUR;
            print_warnerr_mess("api_unstitch_nonmani()", o.error_number(), stderr);
        } else {
            // The first body is kept and the other three are deleted. The comparison protects
            // resultat in case the kit returns it among them. When b1 is null the result stays as
            // it was.
            for (BODY* b : {b2, b3, b4})
                if (b && b != resultat) api_delent(b);
            // corps1 follows the result, so that the clean-up below always frees the body
            // currently held.
            if (b1) resultat = corps1 = b1;
        }
    }
    if (err != 0) {
        // The bodies taken for the operation go; each operand keeps its own.
        if (corps1) api_delent(corps1);
        if (corps2) api_delent(corps2);
        return ai_fin_reexecution(elt, err, nullptr);
    }
    cree_attrib_body(resultat);
    return ai_fin_reexecution(elt, 0, resultat);
}

int acis_objet_boolean(int nofo, int) { return moniteur(nofo); }

// The patch normals reversed, drawn at 16 points (u, v in 0, 1/3, 2/3, 1).
int trace_normale_carreau(int elt, int sens, int couleur)
{
    CARREAU c;
    // The patch at (0, 0) stands for the whole surface. When it cannot be read, the function
    // returns before touching bufi.
    if (!l_carreau_surface(&c, 0, 0, elt)) return 0;
    // bufi is shared with the drawing code: slot 2 holds the element's plane during the traces and
    // gets its former value back at the end.
    const int plan = bufi[2];
    bufi[2] = l_plan(elt);
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) {
            double p[3], n[3];
            if (point_normale_carreau(c, i / 3.0, j / 3.0, p, n) != 0) continue;
            const double l = std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
            double q[3];
            // The normal is brought to a length of 20. With normal (0, 0, 2) and sens 1, the line
            // runs from p to p - (0, 0, 20); with sens -1 it points the other way. A zero normal
            // is not divided and gives a line of no length.
            for (int k = 0; k < 3; ++k) q[k] = p[k] - 20.0 * sens * (l > 0 ? n[k] / l : n[k]);
            AGT_TRACER t{};
            t.pt = p, t.ps = q;
            agt_trace(-12, couleur, t);
        }
    bufi[2] = plan;
    return 0;
}

// The reversed normal of the first face at (0, 0), drawn at every vertex of the section body.
int trace_normale_coupe(int elt, int sens, int couleur)
{
    BODY* b = corps_elt(elt);
    if (!b) return 0;
    ENTITY_LIST faces, sommets;
    api_get_faces(b, faces);
    api_get_vertices(b, sommets);
    if (faces.count() == 0) return 0;
    // One normal serves all vertices, which is exact for a plane, where it does not depend on the
    // parameters.
    const surface& s = static_cast<FACE*>(faces[0])->geometry()->equation();
    const unit_vector n = s.eval_normal(par_pos(0, 0));
    const int plan = bufi[2];
    bufi[2] = l_plan(elt);
    for (int i = 0; i < sommets.count(); ++i) {
        const position v = static_cast<VERTEX*>(sommets[i])->geometry()->coords();
        double p[3] = {v.x(), v.y(), v.z()};
        double q[3] = {v.x() - 20.0 * sens * n.x(), v.y() - 20.0 * sens * n.y(), v.z() - 20.0 * sens * n.z()};
        AGT_TRACER t{};
        t.pt = p, t.ps = q;
        agt_trace(-12, couleur, t);
    }
    bufi[2] = plan;
    return 0;
}

// An element that is neither a patch nor a section body has no side to choose: no question is
// asked, and the result is 0 with *sens at 0.
int choix_sens(int elt, int* sens)
{
    *sens = 0;
    const int type = l_type(elt);
    const bool carreau = type_carreau(type);
    if (!carreau && !(type_solide(type) && corps_elt(elt) && ai_est_une_coupe(corps_elt(elt)))) return 0;
    const int couleur = l_color(elt) + 8;
    // The two directions are proposed in turn, 1, -1, 1 and so on, until one is accepted or the
    // question is left. Direction 1 shows the reversed normal; once accepted it is stored as 1,
    // and corps_operande then reverses the body. Accepting -1 is stored as 0 and leaves the body
    // as it is.
    for (int direction = 1;; direction = -direction) {
        if (carreau)
            trace_normale_carreau(elt, direction, couleur);
        else
            trace_normale_coupe(elt, direction, couleur);
        int fen = 0, reponse = 0;
        const int r = question(10, 8, &fen, &reponse);
        // The same lines are drawn again in colour 0 before the answer is examined, so they are
        // removed on every way out, including a cancelled question.
        if (carreau)
            trace_normale_carreau(elt, direction, 0);
        else
            trace_normale_coupe(elt, direction, 0);
        if (r != 0) return r;
        if (reponse == OUI) {
            *sens = direction;
            return 0;
        }
    }
}

namespace {

// A step number that no case handles, so the switch reaches its default branch, which sets the
// command.
constexpr int FIN = 99;

// A solid element picked, its number in *elt; the answer of the pick.
int choisit_element(int* elt)
{
    // The pick mask of solids, patches and blocks.
    bufi[2] = 97;
    AGT_RECHERCHE q;
    const int r = agt_elt_reference(&q);
    *elt = MAXELT_gen;
    // A pick can succeed without giving a valid element. MAXELT_gen then stays in *elt, so callers
    // test both the return value and the number.
    if (r == 0 && q.pos1 >= 0 && q.pos1 < MAXELT_gen && valid_elt(q.pos1)) *elt = q.pos1;
    return r;
}

// Erased from the windows and marked deleted.
void retire_operande(int elt)
{
    // The limitation and the Boolean mark a missing operand with MAXELT_gen; there is nothing to
    // erase or delete then.
    if (elt >= MAXELT_gen) return;
    bufi[1] = -4;
    agt_trace_elt(elt);
    bufi[1] = 0;
    // Deleted after the erasing trace, while the element could still be drawn. Its number stays in
    // the history of the result, and the re-execution still reads it.
    sup_bdd_elt(elt);
}

// The side steps of the Boolean and the limitation: side 1 of elt stays 1, anything else 0.
void etape_sens(EtapesSolide& m, int elt, int* sens, int suivante)
{
    int s = 0;
    // Going back returns to the previous step without writing *sens. Any other non-zero answer is
    // stored and ends the dialogue.
    const int r = choix_sens(elt, &s);
    if (r == RETOUR) return m.recule();
    if (r) {
        m.reponse = r;
        return;
    }
    *sens = s == 1 ? 1 : 0;
    m.avance(suivante);
}

// The first element: true when one was picked; 35 asks again, another answer ends.
bool etape_premier(EtapesSolide& m, int* premier)
{
    // A local number receives the pick, so *premier keeps its value until a valid element is
    // chosen.
    int e = MAXELT_gen;
    const int r = choisit_element(&e);
    if (r && r != RETOUR) m.reponse = r;
    if (r || e >= MAXELT_gen) return false;
    *premier = e;
    return true;
}

// The second element, other than the first: 35 goes back; two patches need no side, the
// others go on to the sides (step 3).
void etape_second(EtapesSolide& m, int premier, int* second)
{
    int e = MAXELT_gen;
    const int r = choisit_element(&e);
    if (r == RETOUR) return m.recule();
    if (r) {
        m.reponse = r;
        return;
    }
    // An empty pick or the first element picked again leaves the step unchanged, and the monitor's
    // loop asks once more.
    if (e >= MAXELT_gen || e == premier) return;
    *second = e;
    m.avance(type_carreau(l_type(premier)) && type_carreau(l_type(e)) ? FIN : 3);
}

int moniteur(int nofo)
{
    agt_allumefctm(nofo, 2);
    EtapesSolide m;
    int premier = MAXELT_gen, second = MAXELT_gen, sens1 = 0, sens2 = 0;
    while (m.en_cours()) {
        switch (m.etape) {
        case 1:
            if (etape_premier(m, &premier)) m.avance(2);
            break;
        case 2:
            // Cleared on each pass through this step, so sides answered before going back do not
            // survive. Two patches skip the side steps and rely on these zeros.
            sens1 = sens2 = 0;
            etape_second(m, premier, &second);
            break;
        case 3: etape_sens(m, premier, &sens1, 4); break;
        case 4: etape_sens(m, second, &sens2, FIN); break;
        default: m.commande = nofo; break;
        }
    }
    if (m.reponse == 0) {
        int e = MAXELT_gen;
        // The new element takes its line style, layer, colour, plane and level from the first
        // operand.
        int err = ecrit_acis_objet_boolean(1, nofo, premier, second, sens1, sens2, l_trait(premier),
                                           l_couche(premier), l_color(premier), l_plan(premier), 150,
                                           l_ngda(premier), istate[IS_GROUPE], &e);
        // A tool that misses the body would be used up for nothing: it stays, and the user is told.
        refuse_outil_a_cote = true;
        if (err == 0) err = exec_acis_objet_boolean(nofo, e);
        // Reset straight after the run, whatever its result: the flag is shared by the whole file,
        // and later re-executions must not inherit the refusal.
        refuse_outil_a_cote = false;
        if (err == 0) {
            agc_prep_dmoins(nofo, 150, 0, e);
            // The operands are removed only once the result exists. After an error they remain in
            // place.
            retire_operande(premier);
            retire_operande(second);
            agt_trace_elt(e);
            a_profil();
            m.reponse = nofo;
        } else {
            m.reponse = ai_fin_tour(nofo, err, err != 6, e);
            m.reponse = 0;
        }
    }
    agt_allumefctm(nofo, 15);
    return m.reponse == ANNULE ? 0 : m.reponse;
}

int moniteur_limitation(int nofo)
{
    agt_allumefctm(nofo, 2);
    EtapesSolide m;
    const bool coupe = nofo == COUPE;
    int solide = MAXELT_gen, outil = MAXELT_gen, sens1 = 0, sens2 = 0;
    while (m.en_cours()) {
        switch (m.etape) {
        case 1:
            if (!etape_premier(m, &solide)) break;
            // Reset at each first pick, so that a tool or sides chosen before going back are not
            // carried over to another solid.
            outil = MAXELT_gen;
            sens1 = sens2 = 0;
            if (coupe)
                m.avance(2);
            else if (tes_aci_elt(solide))
                m.avance(FIN);
            break;
        case 2: etape_second(m, solide, &outil); break;
        case 3: etape_sens(m, solide, &sens1, 4); break;
        case 4: etape_sens(m, outil, &sens2, FIN); break;
        default: m.commande = nofo; break;
        }
    }
    if (m.reponse != 0) {
        agt_allumefctm(nofo, 15);
        return m.reponse == ANNULE ? 0 : m.reponse;
    }
    int b = MAXELT_gen;
    // An intermediate element b receives the whole result. With a tool the run is a subtraction
    // followed by unstitching; without one, unstitching alone. The lumps are then taken from b.
    int err = ecrit_acis_objet_boolean(1, SEPARATION, solide, outil, sens1, sens2, l_trait(solide), l_couche(solide),
                                       l_color(solide), l_plan(solide), 150, l_ngda(solide), istate[IS_GROUPE], &b);
    if (err == 0) err = exec_acis_objet_boolean(nofo, b);
    int n = 0;
    BODY** morceaux = nullptr;
    if (err == 0) {
        BODY* corps = corps_elt(b);
        BODY* copie = nullptr;
        // The separation works on a copy because b must keep its whole body: each limitation
        // element finds its own lump by separating that body again.
        if (!corps || !api_copy_body(corps, copie).ok() || !copie) {
            err = 3;
        } else {
            const outcome o = api_separate_body(copie, n, morceaux);
            if (!o.ok()) {
                api_delent(copie);
                err = 3;
                print_warnerr_mess("api_seperate_body()", o.error_number(), stderr);
            }
        }
    }
    if (err == 0) {
        bufi[1] = -4;
        agt_trace_elt(solide);
        bufi[1] = 0;
    }
    // With a single piece, b itself is the result and no further element is made. With n = 3,
    // three elements are written with k = 0, 1 and 2.
    if (err == 0 && n >= 2) {
        for (int k = 0; k < n && err == 0; ++k) {
            // The pieces made here serve only to count the lumps, as each element rebuilds its
            // own. The null keeps the final clean-up from deleting this one twice.
            const outcome o = api_delent(morceaux[k]);
            morceaux[k] = nullptr;
            if (!o.ok()) print_warnerr_mess("api_delent()", o.error_number(), stderr);
            int e = MAXELT_gen;
            err = ecrit_acis_objet_limitation(1, nofo, b, k, &e);
            if (err == 0) err = exec_acis_objet_limitation(nofo, e);
            if (err == 0) agt_trace_elt(e);
        }
        // Marked deleted only after every piece has been built from it. The pieces go on naming b
        // as their source.
        if (err == 0) sup_bdd_elt(b);
    }
    if (morceaux) {
        // Frees what an interrupted loop left behind: with four pieces and an error at k = 1,
        // pieces 2 and 3 are still held. The array itself is the caller's to release as well.
        for (int k = 0; k < n; ++k)
            if (morceaux[k]) api_delent(morceaux[k]);
        delete[] morceaux;
    }
    if (err == 0) {
        agc_prep_dmoins(nofo, 150, 0, b);
        if (n == 1) agt_trace_elt(b);
        // Only the solid is consumed; the tool element, if there was one, is left in place.
        sup_bdd_elt(solide);
        a_profil();
        m.reponse = nofo;
    } else {
        if (b < MAXELT_gen) {
            bufi[1] = -4;
            // The pieces are added after b, so running from b to the end of the database erases
            // everything this run may have drawn. The original solid is drawn again below.
            for (int e = b; !agc_fin_bdd_elt(e); ++e) agt_trace_elt(e);
            bufi[1] = 0;
        }
        m.reponse = ai_fin_tour(nofo, err, err != 6, b);
        agt_trace_elt(solide);
        m.reponse = 0;
    }
    agt_allumefctm(nofo, 15);
    return m.reponse;
}

}  // namespace

int acis_objet_limitation(int nofo, int) { return moniteur_limitation(nofo); }

int ecrit_acis_objet_limitation(int nouveau, int commande, int source, int k, int* elt)
{
    if (nouveau) {
        // Copying the source gives the new element its attributes. The body and history that came
        // with the copy are dropped below and replaced by its own.
        const int e = aj_cpy_bdd_elt(1, source);
        if (e <= 0 || e >= MAXELT_gen) {
            *elt = MAXELT_gen;
            return 6;
        }
        *elt = e;
    }
    const int e = *elt;
    if (tes_aci_elt(e)) sup_aci_elt(e);
    if (tes_his(e)) sup_his(e);
    cre_his(e);
    all_ent_his(4, e);
    e_ent_his(0, commande, e);
    e_ent_his(1, REEXEC_LIMITATION, e);
    e_ent_his(2, 0, e);
    // The rank of the lump is the one datum this history has beyond the Boolean's; the
    // re-execution uses it to choose its piece.
    e_ent_his(3, k, e);
    all_pnt_his(1, e);
    e_pnt_his(0, source, e);
    return 0;
}

int exec_acis_objet_limitation(int, int elt)
{
    if (!tes_his(elt)) return ERR_PAS_HISTOIRE;
    int k = 0, source = MAXELT_gen;
    l_ent_his(3, &k, elt);
    l_pnt_his(0, &source, elt);
    source = std::abs(source);
    // The source may already be marked deleted, as b is after the command; its body is still read.
    BODY* corps = source < MAXELT_gen && type_solide(l_type(source)) ? corps_elt(source) : nullptr;
    if (!corps) return ai_fin_reexecution(elt, ERR_SECOND_SANS_CORPS, nullptr);
    BODY* copie = nullptr;
    if (!api_copy_body(corps, copie).ok() || !copie) return ai_fin_reexecution(elt, ERR_MODELEUR, nullptr);
    int n = 0;
    BODY** morceaux = nullptr;
    const outcome o = api_separate_body(copie, n, morceaux);
    if (!o.ok()) {
        // The copy is freed here only on failure. After a success, the pieces are what has to be
        // freed.
        api_delent(copie);
        print_warnerr_mess("api_separate_body()", o.error_number(), stdout);
        return ai_fin_reexecution(elt, ERR_MODELEUR, nullptr);
    }
    BODY* resultat = nullptr;
    for (int i = 0; i < n; ++i) {
        // With n = 3 and k = 1, pieces 0 and 2 are deleted and piece 1 is kept. If the source now
        // has fewer lumps than k needs, or k is negative, every piece goes and the missing result
        // is reported as an error. The choice relies on the order in which the kit returns the
        // pieces.
        if (i == k && k >= 0)
            resultat = morceaux[i];
        else
            api_delent(morceaux[i]);
    }
    // This releases only the array of pointers; the chosen body lives on in resultat.
    delete[] morceaux;
    if (!resultat) return ai_fin_reexecution(elt, ERR_MODELEUR, nullptr);
    cree_attrib_body(resultat);
    return ai_fin_reexecution(elt, 0, resultat);
}

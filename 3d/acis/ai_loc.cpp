// The local face operations: faces turned about an edge, faces or the whole body offset, faces
// tapered, the body hollowed; their monitor, writer, re-execution on the picked solid's body,
// dialog state and preview.
#include "agc_bdd.h"
#include "agc_dia.h"
#include "ai_att.h"
#include "ai_bln.h"
#include "ai_cmd.h"
#include "ai_err.h"
#include "ai_mon.h"
#include "ai_sel.h"
#include "ba_cal.h"
#include "ba_eta.h"
#include "ba_mem.h"
#include "ba_mon.h"
#include "ba_sta.h"
#include "bd_elr.h"
#include "bd_eta.h"
#include "bd_gen.h"
#include "bd_geo.h"
#include "bd_his.h"
#include "ge_int.h"
#include "ge_pts.h"
#include "gr_ent.h"
#include "zvacis.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

// Turns, offsets, tapers or hollows a solid in two stages: the monitor gathers the picks into a
// Saisie and writes them as a history record, then exec_acis_operation_locale reads that record
// back and runs the kit on the solid's body. Faces and edges are recorded by reference number, not
// by pointer, and a6_carac_face_edge finds them again on the body, for the execution as for the
// preview. The writer and Operation::lit therefore share one slot layout and must change together.
// The value travels through rstate between the dialog and the record.
constexpr int TOURNE = 30127, DECALE = 30128, DEPOUILLE = 30129, EVIDE = 30134, REEXEC = 30227;
constexpr int TYPE_RESULTAT = 150;
constexpr int FIN = 99;

// The dialog item of the operation's value.
int item_valeur(int commande) { return commande == DECALE || commande == EVIDE ? 312 : 311; }

// A point of the taper from its elements, or typed.
struct RefPoint {
    // MAXELT_gen in e1 or e2 means that no element is there; pt counts when both are absent.
    int e1 = MAXELT_gen, m1 = 0, e2 = MAXELT_gen, m2 = 0;
    double pt[3] = {0, 0, 0};
};

// Two elements give their intersection, the first one alone its extremity, none the stored
// coordinates. The elements are looked up at each call, so a point tied to them follows their
// present geometry. r is a copy: changes made to m1 or m2 do not reach the record.
int point_refait(int plan, RefPoint r, double* pt)
{
    if (std::abs(r.e2) < MAXELT_gen && std::abs(r.e1) < MAXELT_gen)
        return point_inter2elts(1, plan, std::abs(r.e1), &r.m1, std::abs(r.e2), &r.m2, pt);
    if (std::abs(r.e1) < MAXELT_gen) return point_extrem1elt(1, plan, std::abs(r.e1), &r.m1, pt);
    for (int i = 0; i < 3; ++i) pt[i] = r.pt[i];
    return 0;
}

// The record as the re-execution and the preview read it.
struct Operation {
    int commande = 0, n = 0, mode = 0, solide = MAXELT_gen, arete = 0;
    std::vector<int> faces;
    double valeur = 0;
    RefPoint p1, p2;
    bool lit(int elt)
    {
        if (!tes_his(elt)) return false;
        l_ent_his(0, &commande, elt);
        l_ent_his(3, &n, elt);
        l_ent_his(4, &mode, elt);
        l_pnt_his(0, &solide, elt);
        solide = std::abs(solide);
        // The count is brought into 0 .. MAX_FACES_OPERATION before it sizes the vector and places
        // the slots read after the faces.
        n = std::max(0, std::min(n, MAX_FACES_OPERATION));
        faces.assign(size_t(n), 0);
        for (int i = 0; i < n; ++i) l_mod_his(i, &faces[size_t(i)], elt);
        // The edge sits just after the faces. With 3 faces they fill slots 0 to 2, the edge slot
        // 3, and the modes of the taper points slots 4 to 7.
        l_mod_his(n, &arete, elt);
        l_dou_his(0, &valeur, elt);
        if (commande == DEPOUILLE) {
            l_pnt_his(1, &p1.e1, elt), l_pnt_his(2, &p1.e2, elt);
            l_pnt_his(3, &p2.e1, elt), l_pnt_his(4, &p2.e2, elt);
            l_mod_his(n + 1, &p1.m1, elt), l_mod_his(n + 2, &p1.m2, elt);
            l_mod_his(n + 3, &p2.m1, elt), l_mod_his(n + 4, &p2.m2, elt);
            for (int i = 0; i < 3; ++i) {
                l_dou_his(1 + i, &p1.pt[i], elt);
                l_dou_his(4 + i, &p2.pt[i], elt);
            }
        }
        return true;
    }
    // The mode holds two decimal digits: tens for the picked faces taken without their smooth
    // neighbours, units for an offset of faces instead of the body. Mode 10 on an offset thus
    // means the whole body.
    bool exactes() const { return (mode / 10) % 10 != 0; }
    bool faces_decalees() const { return mode % 10 != 0; }
    bool corps_entier() const { return commande == DECALE && !faces_decalees(); }
};

// The face drawn in the open windows; none open, nothing to draw.
void montre_face(ENTITY* f, int plan, int solide, int epaisseur)
{
    if (istate[IS_NB_FENETRES] >= 1) trace_face_acis(f, plan, -1, solide, 5, 0, epaisseur);
}

// The faces across the edges of the listed faces whose convexity is smooth (3, 4, 5), and so on
// from them, appended and drawn.
void propage(std::vector<FACE*>& faces, int plan, int solide)
{
    // Holds the faces already in the list, so that one reached across several edges is added once
    // and the walk ends on a closed ring of smooth faces.
    ENTITY_LIST vues;
    for (FACE* f : faces) vues.add(f);
    // The vector grows during the loop: the size is read again at each turn and faces are reached
    // by index, since push_back may move the storage.
    for (std::size_t i = 0; i < faces.size(); ++i) {
        ENTITY_LIST aretes;
        api_get_edges(faces[i], aretes);
        for (int k = 0; k < aretes.count(); ++k) {
            EDGE* e = static_cast<EDGE*>(aretes[k]);
            if (!e->has_curve()) continue;
            double t0 = e->start_param(), t1 = e->end_param();
            // A reversed edge runs against its curve, so its range is negated and swapped to get
            // curve parameters: 2 .. 5 becomes -5 .. -2, with the middle at -3.5.
            if (e->sense() == REVERSED) {
                const double s = t0;
                t0 = -t1, t1 = -s;
            }
            bl_ed_convexity c = BL_CONVEXITY_UNSET;
            const outcome o = api_edge_convexity_param(e, (t0 + t1) / 2, c);
            // Convexity is judged at the middle of the edge alone. An edge where the kit cannot
            // tell is reported and not crossed.
            if (!o.ok()) {
                print_warnerr_mess("api_edge_convextiy()", o.error_number(), stdout);
                continue;
            }
            if (c != BL_SMOOTH_CONVEX && c != BL_SMOOTH_CONCAVE && c != BL_SMOOTH) continue;
            ENTITY_LIST voisines;
            api_get_faces(e, voisines);
            for (int j = 0; j < voisines.count(); ++j)
                if (vues.lookup(voisines[j]) < 0) {
                    vues.add(voisines[j]);
                    faces.push_back(static_cast<FACE*>(voisines[j]));
                    montre_face(voisines[j], plan, solide, 0);
                }
        }
    }
}

// The operation on the body, inside the caller's frame: 0 or 444.
int opere(const Operation& op, BODY* corps, std::vector<FACE*>& faces, EDGE* arete, const double* a,
          const double* b)
{
    outcome o;
    const int n = int(faces.size());
    switch (op.commande) {
    case TOURNE: {
        // The edge must not be null here; the caller checks it for this command.
        const position p = arete->start_pos();
        const vector d = arete->end_pos() - p;
        // The axis is brought to the origin, the turn made, and the axis put back. For an upright
        // edge at x = 1 directed along +z, 90 degrees take the point (3, 0, 0) to (2, 0, 0), then
        // (0, 2, 0), then (1, 2, 0).
        const vector axe = normalise(d);
        const transf t = translate_transf(-(p - position(0, 0, 0))) * rotate_transf(op.valeur * piC / 180.0, axe) *
                         translate_transf(p - position(0, 0, 0));
        o = api_move_faces(n, faces.data(), t, position(), position());
        if (!o.ok()) print_warnerr_mess("api_move_faces()", o.error_number(), stdout);
        break;
    }
    case DECALE:
        o = op.corps_entier() ? api_offset_body(corps, op.valeur, position(), position())
                              : api_offset_faces(n, faces.data(), op.valeur, position(), position());
        break;
    case DEPOUILLE: {
        // The taper direction runs from the first point to the second, so swapping the two points
        // reverses it.
        const vector d(b[0] - a[0], b[1] - a[1], b[2] - a[2]);
        o = api_taper_faces(n, faces.data(), position(a[0], a[1], a[2]), normalise(d), op.valeur * piC / 180.0,
                            position(), position());
        if (!o.ok()) print_warnerr_mess("api_taper_faces()", o.error_number(), stdout);
        break;
    }
    case EVIDE:
        o = api_hollow_body(corps, n, faces.data(), op.valeur, position(), position());
        if (!o.ok()) print_warnerr_mess("api_hollow_body()", o.error_number(), stdout);
        break;
    default: return ERR_BLEND;
    }
    return o.ok() ? 0 : ERR_BLEND;
}

}  // namespace

// Finds the recorded faces, and on request the edge, by their reference numbers. The array must
// hold n pointers; the first *trouves of them are filled, in the body's order and not that of
// refs, and the rest stay null. With refs {7, 3} and a body listing face 3 first, faces[0] is face
// 3.
void a6_carac_face_edge(BODY* corps, const int* refs, int arete_ref, int n, int veut_arete, FACE** faces,
                        int* trouves, EDGE** arete)
{
    for (int i = 0; i < n; ++i) faces[i] = nullptr;
    *trouves = 0;
    if (arete) *arete = nullptr;
    if (!corps) return;
    ENTITY_LIST liste;
    api_get_faces(corps, liste);
    // Stopping at n keeps the writes inside the array even if more faces of the body carry a
    // listed number.
    for (int i = 0; i < liste.count() && *trouves < n; ++i) {
        const int r = a6_numero_ref(liste[i]);
        if (r == 0) continue;
        for (int k = 0; k < n; ++k)
            if (refs[k] == r) {
                faces[(*trouves)++] = static_cast<FACE*>(liste[i]);
                // One match is enough: a number listed twice still yields its face once.
                break;
            }
    }
    if (!veut_arete || !arete) return;
    ENTITY_LIST aretes;
    api_get_edges(corps, aretes);
    for (int i = 0; i < aretes.count(); ++i)
        if (a6_numero_ref(aretes[i]) == arete_ref) {
            *arete = static_cast<EDGE*>(aretes[i]);
            return;
        }
}

int ecrit_acis_operation_locale(int nouveau, int commande, int solide, int n, const int* faces, int arete, int mode,
                                double valeur, int elt1, int mod1, int elt2, int mod2, const double* point1, int elt3,
                                int mod3, int elt4, int mod4, const double* point2, int trait, int couche,
                                int couleur, int plan, int type, int niveau, int groupe, int* elt)
{
    // Refused before anything is opened, so a bad count leaves no element behind.
    if (n < 0 || n > MAX_FACES_OPERATION) return ERR_BLEND;
    if (const int err = ai_debut_ecriture(nouveau, elt)) return err;
    const int e = *elt;
    const bool depouille = commande == DEPOUILLE;
    all_ent_his(5, e);
    e_ent_his(0, commande, e);
    e_ent_his(1, REEXEC, e);
    e_ent_his(2, 0, e);
    e_ent_his(3, n, e);
    e_ent_his(4, mode, e);
    // A taper needs five references, the solid and two elements for each of its points; the other
    // operations need the solid alone.
    all_pnt_his(depouille ? 5 : 1, e);
    e_pnt_his(0, solide, e);
    // The faces, the edge, then four modes for a taper: 3 faces take 8 slots there and 4
    // otherwise. The edge slot exists even for operations that use no edge.
    all_mod_his(n + (depouille ? 5 : 1), e);
    for (int i = 0; i < n; ++i) e_mod_his(i, faces[i], e);
    e_mod_his(n, arete, e);
    all_dou_his(depouille ? 7 : 1, e);
    e_dou_his(0, valeur, e);
    if (depouille) {
        const int elts[4] = {elt1, elt2, elt3, elt4}, mods[4] = {mod1, mod2, mod3, mod4};
        for (int i = 0; i < 4; ++i) {
            e_pnt_his(1 + i, elts[i], e);
            e_mod_his(n + 1 + i, mods[i], e);
        }
        for (int i = 0; i < 3; ++i) {
            // Slots 1 to 3 hold the first point and 4 to 6 the second, zeros standing in for a
            // null pointer.
            e_dou_his(1 + i, point1 ? point1[i] : 0.0, e);
            e_dou_his(4 + i, point2 ? point2[i] : 0.0, e);
        }
    }
    e_trait(trait, e);
    e_couche(couche, e);
    e_color(couleur, e);
    e_plan(plan, e);
    e_type(type, e);
    e_ngda(niveau, e);
    e_groupe(groupe, e);
    return 0;
}

int exec_acis_operation_locale(int, int elt)
{
    Operation op;
    if (!op.lit(elt)) return ERR_PAS_HISTOIRE;
    // A value of practically zero would change nothing and is refused for all four operations,
    // before the body is taken.
    if (std::fabs(op.valeur) < tolC) return ai_fin_reexecution(elt, ERR_BLEND, nullptr);
    double a[3] = {0, 0, 0}, b[3] = {0, 0, 0};
    if (op.commande == DEPOUILLE) {
        const int plan = l_plan(elt);
        // The points are worked out before the body is taken, so a failure here ends the
        // re-execution with no body to hand over.
        if (const int err = point_refait(plan, op.p1, a)) return ai_fin_reexecution(elt, err, nullptr);
        if (const int err = point_refait(plan, op.p2, b)) return ai_fin_reexecution(elt, err, nullptr);
    }
    BODY* corps = nullptr;
    int err = op.solide < MAXELT_gen && type_solide(l_type(op.solide))
                  ? a6_prend_corps(op.solide, &corps)
                  : ERR_SECOND_SANS_CORPS;
    if (err != 0) return ai_fin_reexecution(elt, err, nullptr);
    {
        cadre_api cadre;
        std::vector<FACE*> faces(size_t(op.n), nullptr);
        int trouves = 0;
        EDGE* arete = nullptr;
        a6_carac_face_edge(corps, op.faces.data(), op.arete, op.n, op.commande == TOURNE, faces.data(), &trouves,
                           &arete);
        // Cuts off the null tail left by numbers that were not found, so that neither the
        // propagation nor the kit meets a null face.
        faces.resize(size_t(trouves));
        if (op.commande == TOURNE && !arete) err = ERR_BLEND;
        const int plan = l_plan(op.solide);
        // Smooth neighbours join a turn, a taper or an offset of faces unless the mode asks for
        // the exact picks. A hollowing keeps the picked faces as they are, and an offset of the
        // whole body does not use the list.
        if (err == 0 && !op.exactes() && op.commande != EVIDE && !op.corps_entier()) {
            for (FACE* f : faces) montre_face(f, plan, op.solide, 0);
            propage(faces, plan, op.solide);
        }
        if (err == 0) err = opere(op, corps, faces, arete, a, b);
        // An error seen when the frame closes counts as a failure even if the operation itself
        // reported success.
        if (cadre.fin() != 0 && err == 0) err = ERR_BLEND;
    }
    if (err == 0) cree_attrib_body(corps);
    return ai_fin_reexecution(elt, err, corps);
}

void a6_trace_operation_locale(int elt)
{
    Operation op;
    // lit comes before the test of the solid because it fills op.solide; until then that field
    // says no element.
    if (istate[IS_NB_FENETRES] < 1 || !op.lit(elt) || op.solide >= MAXELT_gen) return;
    BODY* corps = corps_elt(op.solide);
    if (!corps) return;
    std::vector<FACE*> faces(size_t(op.n), nullptr);
    int trouves = 0;
    EDGE* arete = nullptr;
    a6_carac_face_edge(corps, op.faces.data(), op.arete, op.n, op.commande == TOURNE, faces.data(), &trouves, &arete);
    const int plan = l_plan(op.solide);
    // Shows the recorded picks alone, without the smooth neighbours that the execution may add.
    for (int i = 0; i < trouves; ++i) trace_face_acis(faces[size_t(i)], plan, -1, op.solide, 5, 0, 1);
    if (arete) {
        ENTITY_LIST seule;
        seule.add(arete);
        a6_trace_sequence_edge(seule, plan, 5, 0, 1);
    }
}

int affecte_state_acis_operation_locale(int elt)
{
    int commande = 0;
    l_ent_his(0, &commande, elt);
    // The item depends on the command: 312 for an offset or a hollowing, 311 for a turn or a
    // taper. reinjecte_state_acis_operation_locale reads the same item back into the record.
    l_dou_his(0, &rstate[item_valeur(commande)], elt);
    a6_trace_operation_locale(elt);
    return commande;
}

int reinjecte_state_acis_operation_locale(int elt)
{
    int commande = 0;
    l_ent_his(0, &commande, elt);
    e_dou_his(0, rstate[item_valeur(commande)], elt);
    return commande;
}

namespace {

// What the steps collect before anything is written; going back a step leaves the earlier picks in
// it.
struct Saisie {
    int solide = MAXELT_gen, arete = 0;
    std::vector<int> faces;
    RefPoint p1, p2;
};

// Step 1: a solid with a body.
void etape_solide(EtapesSolide& m, int nofo, Saisie& s)
{
    bufi[0] = 103, bufi[1] = 8, bufi[2] = 97;
    AGT_RECHERCHE q;
    const int r = agt_elt_reference(&q);
    if (r == RETOUR) return;
    if (r) {
        m.reponse = r;
        return;
    }
    // An unsuitable pick leaves the step unchanged, so the same question is put again.
    if (q.pos1 < 0 || q.pos1 >= MAXELT_gen || !valid_elt(q.pos1) || !tes_aci_elt(q.pos1)) return;
    s.solide = q.pos1;
    // Face numbers belong to one solid, so a new choice of solid drops those already picked.
    s.faces.clear();
    // An offset of the whole body needs no face and goes straight to the end.
    m.avance(nofo == DECALE && !bstate[BS_DECALAGE_FACES] ? FIN : 2);
}

// Step 2: faces clicked one by one, until typed values or a click that ends the selection.
void etape_faces(EtapesSolide& m, int nofo, Saisie& s)
{
    PARAM_MIRE mire;
    init_param_mire(&mire);
    mire.t = 0;
    int fen = 0, nombre = 0;
    double x = 0, y = 0, valeurs[NB_VAL_ENTREE] = {};
    const int r = entreedvn(nofo == EVIDE ? 108 : 107, 8, &mire, &fen, &x, &y, valeurs, &nombre);
    if (r == RETOUR) return m.recule();
    if (r) {
        m.reponse = r;
        return;
    }
    int modf = 0;
    if (nombre > 0 || traitement_infos_clic(5, &modf, fen)) {
        m.avance(nofo == TOURNE ? 3 : nofo == DEPOUILLE ? 4 : FIN);
        return;
    }
    int genre = -1, numero = -1;
    const int q = a6_select_face(s.solide, fen, x, y, &genre, &numero);
    if (q == RETOUR) return m.recule();
    if (numero == -1) return;
    if (int(s.faces.size()) >= MAX_FACES_OPERATION) {
        agt_erreur(ERR_BLEND);
        return;
    }
    // Stores the reference number that a6_carac_face_edge looks for later. A face picked twice is
    // stored twice, yet found once.
    s.faces.push_back(numero);
}

// Step 3 (turn): an edge of the same solid.
void etape_arete(EtapesSolide& m, Saisie& s)
{
    bufi[0] = 105, bufi[1] = 8, bufi[2] = 98;
    AGT_RECHERCHE q;
    const int r = agt_elt_reference(&q);
    if (r == RETOUR) return m.recule();
    if (r) {
        m.reponse = r;
        return;
    }
    // The edge has to lie on the solid whose faces were picked; a pick elsewhere is ignored.
    if (q.pos1 != s.solide) return;
    // Drops the last decimal digit and counts from 1: ext1 = 42 gives edge 5, and ext1 = 0 gives
    // edge 1.
    s.arete = q.ext1 / 10 + 1;
    m.avance(FIN);
}

// Steps 4 and 5 (taper): two points, the second with a rubber band from the first.
void etape_point(EtapesSolide& m, Saisie& s)
{
    const bool premier = m.etape == 4;
    PARAM_MIRE mire;
    init_param_mire(&mire);
    mire.t = 0;
    if (!premier) {
        mire.t = 192;
        mire.fen = istate[IS_PLAN_ACTIF];
        for (int i = 0; i < 3; ++i) mire.e1[i] = s.p1.pt[i];
    }
    int fen = 0, nombre = 0;
    double x = 0, y = 0, valeurs[NB_VAL_ENTREE] = {};
    const int r = entreedvnm(106, 8, &mire, &fen, &x, &y, valeurs, &nombre);
    // Going back from the second point returns to the first; at the first point it stays on the
    // same step.
    if (r == RETOUR) return premier ? void() : m.recule();
    if (r) {
        m.reponse = r;
        return;
    }
    RefPoint p;
    int plan = 0, genre = 0, nbelt = 0;
    int e1 = -1, m1 = 0, e2 = -1, m2 = 0;
    if (!commun_point(bstate[BS_ATTACHE], fen, MAXELT_gen, x, y, nombre, valeurs, p.pt, &plan, &e1, &m1, &e2, &m2, &genre,
                      &nbelt))
        return;
    if (genre == 3 || genre == 4) return;
    // Three typed values, or a point that hangs on no element, make a point known by its
    // coordinates.
    const bool tape = nombre == 3 || e1 == -1;
    // The -1 of an absent element becomes MAXELT_gen, the value point_refait tests for. A point on
    // element 57 alone gives e1 = 57 and e2 = MAXELT_gen, and is later rebuilt as an extremity of
    // 57.
    p.e1 = tape || e1 < 0 ? MAXELT_gen : e1, p.m1 = m1;
    p.e2 = tape || e2 < 0 ? MAXELT_gen : e2, p.m2 = m2;
    (premier ? s.p1 : s.p2) = p;
    // The window of the first point becomes the active plane, which step 5 uses for its rubber
    // band.
    if (premier) istate[IS_PLAN_ACTIF] = fen;
    m.avance(premier ? 5 : FIN);
}

int moniteur(int nofo)
{
    agt_allumefctm(nofo, 2);
    EtapesSolide m;
    Saisie s;
    while (m.en_cours()) {
        switch (m.etape) {
        case 1: etape_solide(m, nofo, s); break;
        case 2: etape_faces(m, nofo, s); break;
        case 3: etape_arete(m, s); break;
        case 4:
        case 5: etape_point(m, s); break;
        // FIN has no case of its own and lands here: setting the command marks the input as
        // complete.
        default: m.commande = nofo; break;
        }
    }
    if (m.reponse == 0) {
        const int solide = s.solide;
        // Packs the flags as Operation reads them: an offset of faces with exact picks gives 11.
        // The units digit stays 0 for the other commands, whatever the offset flag says.
        const int mode = (nofo == DECALE && bstate[BS_DECALAGE_FACES] ? 1 : 0) + 10 * (bstate[BS_RACCORD_ARETE_SEULE] ? 1 : 0);
        // Keeps MAXELT_gen if the writer fails before giving a number, which tells the closing
        // call below that there is no element to deal with.
        int e = MAXELT_gen;
        int err = ecrit_acis_operation_locale(1, nofo, solide, int(s.faces.size()), s.faces.data(), s.arete, mode,
                                              rstate[item_valeur(nofo)], s.p1.e1, s.p1.m1, s.p1.e2, s.p1.m2, s.p1.pt,
                                              s.p2.e1, s.p2.m1, s.p2.e2, s.p2.m2, s.p2.pt, istate[IS_TRAIT], istate[IS_COUCHE],
                                              l_color(solide), l_plan(solide), TYPE_RESULTAT, l_ngda(solide),
                                              istate[IS_GROUPE], &e);
        if (err == 0) err = exec_acis_operation_locale(nofo, e);
        m.reponse = ai_fin_tour_remplace(nofo, err, err != ERR_PLEIN && e < MAXELT_gen, solide, e);
    }
    agt_allumefctm(nofo, 15);
    // A cancelled command counts as a normal end for the caller.
    return m.reponse == ANNULE ? 0 : m.reponse;
}

}  // namespace

// The value and the flags come from the command's panel, shown first.
int acis_operation_locale(int nofo, int)
{
    affiche_panel_nofo(nofo);
    return moniteur(nofo);
}

// Loads the element's value into the dialog state before the panels are redrawn, so that they show
// it, then runs the full series of picks again.
int acis_operation_locale_modif(int nofo, int elt)
{
    affecte_state_acis_operation_locale(elt);
    reaffiche_panels_complets();
    // The modification commands are numbered 50 above the creation ones: 30177 becomes 30127, the
    // turn.
    return moniteur(nofo - 50);
}

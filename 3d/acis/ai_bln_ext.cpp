// The vertex blend: the corner display of the piece's solids while the command runs, the two
// edges of a corner picked, its writer and its re-execution on the taken-over body.
#include "agc_bdd.h"
#include "agc_dia.h"
#include "ai_att.h"
#include "ai_bln.h"
#include "ai_cmd.h"
#include "ai_err.h"
#include "ai_mon.h"
#include "ba_dra.h"
#include "ba_sta.h"
#include "ba_svc.h"
#include "bd_elr.h"
#include "bd_geo.h"
#include "bd_his.h"
#include "gr_ent.h"
#include "zvacis.h"

#include <cstdlib>
#include <map>

namespace {

constexpr int CREATION = 30124, SUITE = 30126, REEXEC = 30221, TYPE_RESULTAT = 150, TYPE_COINS = 152;
// Panel item kind of a real value.
constexpr int ITEM_REEL = 4;

// Each solid's own type while the piece is in its corner display: element -> type. Empty when
// no solid is shown so.
std::map<int, int>& types_propres()
{
    static std::map<int, int> t;
    return t;
}

bool solide(int n)
{
    const int t = l_type(n);
    return type_solide(t);
}

void change_type(int n, int type)
{
    const bool existe = valid_elt(n) && l_exis(n);
    if (existe) {
        bufi[1] = -4;
        agt_trace_elt(n);
        bufi[1] = 0;
    }
    e_type(type, n);
    traitebdddra(n);
    if (existe) agt_trace_elt(n);
}

// Every solid from element 4 on into the corner display, its own type remembered.
void montre_coins()
{
    std::map<int, int>& t = types_propres();
    const int dernier = dernier_elt();
    for (int n = 4; n <= dernier; ++n) {
        if (!solide(n)) continue;
        // A solid already in the corner display and not remembered gets the solids' type back.
        if (!t.count(n)) t[n] = l_type(n) == TYPE_COINS ? TYPE_RESULTAT : l_type(n);
        change_type(n, TYPE_COINS);
    }
}

// Every solid shown normally again, with the type it had (150 for one that came in the corner
// display and was never seen otherwise).
void montre_normal()
{
    std::map<int, int>& t = types_propres();
    const int dernier = dernier_elt();
    for (int n = 4; n <= dernier; ++n) {
        if (!solide(n)) continue;
        const auto i = t.find(n);
        change_type(n, i != t.end() ? i->second : TYPE_RESULTAT);
    }
    t.clear();
}

// The two faces of the picked edge, numbered: false (error 3) when the pick is no such edge.
bool faces_arete(EDGE* arete, int* f1, int* f2)
{
    ENTITY_LIST faces;
    if (!arete || !api_get_faces(arete, faces).ok() || faces.count() != 2) return false;
    *f1 = a6_numero_ref(faces[0]);
    *f2 = a6_numero_ref(faces[1]);
    return *f1 != 0 && *f2 != 0;
}

struct Coin {
    int solide = MAXELT_gen, index = 0;
    int face1 = 0, face2 = 0, face3 = 0;
};

// One edge pick: 0 with its solid, index and faces; -1 to ask again without a message; 3; or
// the input's answer (35 and others) as a positive code above 3.
int pique_arete(int* solide_e, int* index, int* f1, int* f2, int* reponse)
{
    bufi[2] = 98;
    AGT_RECHERCHE q;
    *reponse = agt_elt_reference(&q);
    if (*reponse) return -1;
    if (q.pos1 < 0 || q.pos1 >= MAXELT_gen || !valid_elt(q.pos1)) return -1;
    int i = q.ext1 / 10, mode_face = 0;
    EDGE* arete = nullptr;
    FACE* face = nullptr;
    if (!lecture_objet_acis(0, q.pos1, &i, &mode_face, &arete, &face)) return -1;
    if (mode_face == 1 || !faces_arete(arete, f1, f2)) return ERR_PICK;
    *solide_e = q.pos1;
    *index = i;
    return 0;
}

int moniteur(int nofo)
{
    EtapesSolide m;
    Coin c;
    while (m.en_cours()) {
        if (m.etape == 3) {
            m.commande = nofo;
            break;
        }
        int s = MAXELT_gen, index = 0, a = 0, b = 0, r = 0;
        const int lu = pique_arete(&s, &index, &a, &b, &r);
        if (r == RETOUR) {
            if (m.etape == 2) m.recule();
            continue;
        }
        if (r) {
            m.reponse = r;
            break;
        }
        if (lu < 0) continue;
        if (lu == 0 && m.etape == 1) {
            c = Coin{};
            c.face1 = a, c.face2 = b;
            m.avance(2);
            continue;
        }
        if (lu == 0) {
            const bool c_commun = a == c.face1 || a == c.face2, d_commun = b == c.face1 || b == c.face2;
            if ((a == c.face1 && b == c.face2) || (!c_commun && !d_commun)) {
                agt_erreur(ERR_PICK);
                continue;
            }
            c.face3 = d_commun ? a : b;
            c.solide = s, c.index = index;
            m.avance(3);
            continue;
        }
        agt_erreur(ERR_PICK);
    }
    if (m.reponse != 0) return m.reponse;
    const int s = c.solide;
    int e = MAXELT_gen;
    int err = ecrit_acis_objet_blend_ext(1, CREATION + (bstate[BS_CHANFREIN_SOLIDE] ? 1 : 0), s, c.index, rstate[RS_RAYON_CONGE_SOLIDE], rstate[RS_RAYON_CONGE_SOLIDE_2],
                                         rstate[RS_RAYON_CONGE_SOLIDE_3], 0, c.face1, c.face2, c.face3, 0, bstate[BS_RACCORD_ARETE_SEULE] ? 1 : 0,
                                         istate[IS_TRAIT], istate[IS_COUCHE], istate[IS_COULEUR], l_plan(s), TYPE_RESULTAT, l_ngda(s),
                                         istate[IS_GROUPE], &e);
    if (err == 0) err = exec_acis_objet_blend_ext(nofo, e);
    if (err == 0) {
        agc_prep_dmoins(nofo, TYPE_RESULTAT, 0, e);
        bufi[1] = -4;
        agt_trace_elt(s);
        bufi[1] = 0;
        sup_bdd_elt(s);
        types_propres()[e] = TYPE_RESULTAT;
        e_type(TYPE_COINS, e);
        traitebdddra(e);
        agt_trace_elt(e);
        return nofo + 2;
    }
    for (int n = e; n < MAXELT_gen && !agc_fin_bdd_elt(n); ++n) agc_supprime_elt(n);
    bufi[1] = 8;
    if (err > 0)
        agt_erreur(err);
    else
        agt_error(err);
    return 0;
}

}  // namespace

int acis_objet_blend_ext(int nofo, int)
{
    const int code = CREATION;
    agt_allumefctm(code, 2);
    // The three values and the two flags come from the command's panel.
    if (nofo != SUITE) {
        affiche_panel_nofo(code);
        // Another blend's panel may have left one of the three values disabled.
        for (int item : {144, 145, 146}) change_activite_un_item_panels(ITEM_REEL, item, 1);
        montre_coins();
    }
    int reponse = moniteur(code);
    if (reponse != SUITE) montre_normal();
    agt_allumefctm(code, 15);
    return reponse == ANNULE ? 0 : reponse;
}

int a6_types_coins(int montre)
{
    const std::map<int, int>& t = types_propres();
    int n = 0;
    for (const auto& [elt, type] : t) {
        if (fin_elt(elt) || !solide(elt)) continue;
        e_type(montre ? TYPE_COINS : type, elt);
        ++n;
    }
    return n;
}

int ecrit_acis_objet_blend_ext(int nouveau, int commande, int solide_e, int index, double rayon_a, double rayon_b,
                               double rayon_c, double quatrieme, int face1, int face2, int face3, int zero,
                               int feuilles, int trait, int couche, int couleur, int plan, int type, int niveau,
                               int groupe, int* elt)
{
    if (const int err = ai_debut_ecriture(nouveau, elt)) return err;
    const int e = *elt;
    all_ent_his(3, e);
    e_ent_his(0, commande, e);
    e_ent_his(1, REEXEC, e);
    e_ent_his(2, 0, e);
    all_pnt_his(1, e);
    e_pnt_his(0, solide_e, e);
    all_mod_his(6, e);
    const int modes[6] = {index, face1, face2, face3, zero, feuilles};
    for (int i = 0; i < 6; ++i) e_mod_his(i, modes[i], e);
    // The third value typed goes on the corner's first edge.
    all_dou_his(4, e);
    e_dou_his(0, rayon_c, e);
    e_dou_his(1, rayon_b, e);
    e_dou_his(2, rayon_a, e);
    e_dou_his(3, quatrieme, e);
    e_trait(trait, e);
    e_couche(couche, e);
    e_color(couleur, e);
    e_plan(plan, e);
    e_type(type, e);
    e_ngda(niveau, e);
    e_groupe(groupe, e);
    return 0;
}

namespace {

// The vertices of the first face of the body numbered ref (ref 0: none asked, empty).
void sommets_face(const ENTITY_LIST& faces, int ref, ENTITY_LIST& sommets)
{
    if (ref == 0) return;
    for (int i = 0; i < faces.count(); ++i)
        if (a6_numero_ref(faces[i]) == ref) {
            api_get_vertices(faces[i], sommets);
            return;
        }
}

// The corner's three edges blended, the vertex closed, the sheets made and completed on B.
int coin(BODY* corps, VERTEX* v, EDGE* e[3], const double valeurs[3], bool chanfrein, bool feuilles)
{
    for (int k = 0; k < 3; ++k) {
        ENTITY_LIST une;
        une.add(e[k]);
        const outcome o = chanfrein ? api_set_const_chamfers(une, valeurs[k], valeurs[k], 0, 0, 0, 0, 0, 0)
                                    : api_set_const_rounds(une, valeurs[k], 0, 0, 0, 0, 0, 0, 0);
        if (!o.ok()) {
            print_warnerr_mess(chanfrein ? "api_set_const_chamfers()" : "api_set_const_rounds()", o.error_number(),
                               stdout);
            return ERR_BLEND;
        }
    }
    if (!feuilles) {
        const outcome o = api_set_vblend_auto(v, 1.0, 2, 0);
        if (!o.ok()) {
            print_warnerr_mess("api_set_vblend_auto()", o.error_number(), stdout);
            return ERR_BLEND;
        }
    }
    ENTITY_LIST l1, l2;
    l1.add(e[0]);
    ENTITY_LIST& reste = feuilles ? l2 : l1;
    reste.add(e[1]);
    reste.add(e[2]);
    if (!feuilles) l1.add(v);
    ENTITY *f1 = nullptr, *f2 = nullptr, *w1 = nullptr, *w2 = nullptr;
    outcome o = api_make_blend_sheet(l1, f1);
    const char* appel = "api_make_blend_sheet()";
    if (o.ok() && feuilles) o = api_make_blend_sheet(l2, f2);
    if (o.ok()) o = api_make_blend_wire(f1, corps, w1), appel = "api_make_blend_wire()";
    if (o.ok()) o = api_complete_blends(w1, f1, corps), appel = "api_complete_blends()";
    if (o.ok() && feuilles) o = api_make_blend_wire(f2, corps, w2), appel = "api_make_blend_wire()";
    if (o.ok() && feuilles) o = api_complete_blends(w2, f2, corps), appel = "api_complete_blends()";
    if (o.ok()) return 0;
    print_warnerr_mess(appel, o.error_number(), stdout);
    return ERR_BLEND;
}

}  // namespace

int exec_acis_objet_blend_ext(int, int elt)
{
    if (!tes_his(elt)) return ERR_PAS_HISTOIRE;
    int commande = 0, solide_e = MAXELT_gen;
    int modes[6] = {0, 0, 0, 0, 0, 0};
    double valeurs[4] = {0, 0, 0, 0};
    l_ent_his(0, &commande, elt);
    l_pnt_his(0, &solide_e, elt);
    for (int i = 0; i < 6; ++i) l_mod_his(i, &modes[i], elt);
    for (int i = 0; i < 4; ++i) l_dou_his(i, &valeurs[i], elt);
    const bool chanfrein = commande - CREATION != 0;
    solide_e = std::abs(solide_e);
    int index = modes[0], mode_face = 0;
    EDGE* lue = nullptr;
    FACE* face = nullptr;
    if (solide_e >= MAXELT_gen || !lecture_objet_acis(1, solide_e, &index, &mode_face, &lue, &face))
        return ai_fin_reexecution(elt, ERR_SECOND_SANS_CORPS, nullptr);
    BODY* corps = nullptr;
    int err = a6_prend_corps(solide_e, &corps);
    VERTEX* v = nullptr;
    EDGE* e[3] = {nullptr, nullptr, nullptr};
    if (err == 0) {
        ENTITY_LIST faces, s1, s2, s3;
        api_get_faces(corps, faces);
        sommets_face(faces, modes[1], s1);
        sommets_face(faces, modes[2], s2);
        sommets_face(faces, modes[3], s3);
        ENTITY_LIST communs;
        for (int i = 0; i < s1.count(); ++i)
            if (s2.lookup(s1[i]) >= 0 && s3.lookup(s1[i]) >= 0) communs.add(s1[i]);
        if (communs.count() != 1) err = ERR_CONGE_PLACE;
        if (err == 0) {
            v = static_cast<VERTEX*>(communs[0]);
            ENTITY_LIST aretes;
            api_get_edges(v, aretes);
            if (aretes.count() != 3) err = ERR_CONGE_PLACE;
            for (int k = 0; err == 0 && k < 3; ++k) e[k] = static_cast<EDGE*>(aretes[k]);
        }
    }
    if (err == 0) err = coin(corps, v, e, valeurs, chanfrein, modes[5] != 0);
    if (err == 0) cree_attrib_body(corps);
    return ai_fin_reexecution(elt, err, corps);
}

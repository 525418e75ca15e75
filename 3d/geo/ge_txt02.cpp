// Texts changed after their creation: copy and move, the parameters of one text copied onto the
// selected texts, and the split of a block text into simple texts.
#include "ge_txt.h"

#include <cstring>
#include <string>
#include <vector>

#include "ap_cmd.h"
#include "ba_boi.h"
#include "ba_dmo.h"
#include "ba_maj_svc.h"
#include "ba_mem.h"
#include "ba_mon.h"
#include "ba_ord.h"
#include "ba_par.h"
#include "ba_sta.h"
#include "bd_cpy.h"
#include "bd_geo.h"
#include "bd_his.h"
#include "bd_loc.h"
#include "bd_max.h"
#include "bd_olg.h"
#include "ge_cmd.h"
#include "ge_man.h"
#include "ge_rch.h"
#include "ge_tra.h"
#include "gr_ent.h"
#include "gr_uti.h"
#include "io_fmn.h"
#include "io_pan.h"

// Changes texts that already exist, through four commands that pick a text with choisit_texte.
// Copy and move share one step machine, which takes its position with the two functions declared
// here and then writes through ecrit_copie_deplace; the parameter command loads the picked text
// into the global state and rewrites the selected texts from it; the split replaces a block by one
// simple text per line. Because they use the global state as a carrier, it is saved with
// memorise_state and put back with restaure_state, and the writing must come between the two.
GE_INTERNE int lit_position_texte(TEXTE* txt);
GE_INTERNE void demande_position_texte(TEXTE* txt);

namespace {

enum { MASQUE_TEXTE = 35, MIRE_TEXTE = 144 };

bool est_texte(int type) { return type == TXT_SIMPLE || type == TXT_VOCAB || type == TXT_BLOC; }

void libere_texte(TXT* t)
{
    if (t->len_texte > 0 && t->texte) freeC(t->texte, static_cast<unsigned int>(t->len_texte));
    t->texte = nullptr;
    t->len_texte = 0;
}

// Has to be called while the element still holds the drawn geometry, that is before it is
// rewritten or deleted. The trace mode is put back to 0 for later drawing.
void efface_dessin(int fen, int n)
{
    istate[IS_MODE_TRACE] = -4;
    pleltgeo_c(fen, n, 0, 0);
    istate[IS_MODE_TRACE] = 0;
}

void restaure_state()
{
    reinjecte_state();
    reaffiche_couleur_trait();
    reaffiche_panels_complets();
}

// One pick of a text of the accepted kinds with prompt 204: 1 with the element and its kind;
// 0 to ask again; the answer that ends the dialogue in *inter (35 included).
int choisit_texte(int nofo, AGT_ENTREE* entree, bool blocs_seuls, int* elt, int* type, int* inter)
{
    entree->mire.t = 0;
    entree->mire.fen = -1;
    init_mask_flying_enculator(nofo, 0, MASQUE_TEXTE, 0, 0, 0);
    bufi[0] = TXT_MSG_CHOIX;
    bufi[9] = nofo;
    *inter = agt_entree(2, entree);
    annule_mask_flying_enculator();
    if (*inter != 0 || entree->fen <= 0) return 0;
    int t = 0, e = -1, ext = 0;
    if (!search_3d_c(0, entree->xut, entree->yut, MASQUE_TEXTE, 4, entree->fen, &t, &e, &ext)) return 0;
    // The element and its kind are handed back only for an accepted pick, so the callers' values
    // survive a miss.
    if (blocs_seuls ? t != TXT_BLOC : !est_texte(t)) return 0;
    *elt = e;
    *type = t;
    return 1;
}

// A later text placed relative to text n.
bool texte_reference(int n)
{
    for (int i = n + 1; !fin_elt(i); i++) {
        if (!valid_elt(i) || !est_texte(l_type(i)) || !tes_his(i)) continue;
        int typdef = 0;
        TRIPLET t;
        l_ent_his(0, &typdef, i);
        l_tri_his(0, &t, i);
        // Kind 7 is the relative position that decompose_bloc_en_texte_simple gives to each line
        // after the first, with p0 naming the text it hangs from.
        if (typdef % 10 == 7 && t.p0 == n) return true;
    }
    return false;
}

// The written text after an accepted position of a copy or a move; the next function code.
int ecrit_copie_deplace(int nofo, TEXTE* txt, int source)
{
    const bool deplace = nofo == TXT_NOFO_DEPLACE;
    // MAXELT_gen with ajout 1 asks for a new element. A move rewrites the source in place, and a
    // TXT_VOCAB copy duplicates the source first and then rewrites the duplicate.
    int n = MAXELT_gen, ajout = 1;
    if (deplace) {
        efface_dessin(txt->f1, source);
        n = source, ajout = 0;
    } else if (txt->stxt.type_texte == TXT_VOCAB) {
        n = aj_cpy_bdd_elt(0, source);
        if (n <= 0) {
            affiche_erreur_geo(6);
            return nofo;
        }
        ajout = 0;
    }
    sauv_bdd_dmoins(0, 0);
    istate[IS_ELEMENT_SUITE] = MAXELT_gen;
    int ier = ecrit_texte(ajout, &txt->stxt, &n);
    if (ier == 0) ier = exec_texte(nofo, n);
    if (ier != 0 && !deplace && n > 0 && n < MAXELT_gen && valid_elt(n)) {
        supprime_elt(n);
    } else {
        pleltgeo_c(txt->f1, n, 0, 0);
    }
    affiche_erreur_geo(ier);
    if (ier == 0) {
        // Texts placed relative to the moved one must be worked out again, so the elements from n
        // to the last are executed once more.
        if (deplace && texte_reference(n)) reexec_elt_elt_exec(n, dernier_elt(), TXT_SIMPLE, -1, -1);
        // Last, because a successful split deletes n.
        if (txt->stxt.type_texte == TXT_BLOC && bstate[BS_DECOMPOSE_BLOC_TEXTE]) decompose_bloc_en_texte_simple(n);
    }
    prep_dmoins(nofo, 198, 0, 0);
    return nofo;
}

// Goes back to the step on top of tq. After a pick, tq holds 1, so an unreadable text returns to
// the pick; an empty stack restarts at 101.
void recule(TEXTE* t)
{
    t->inter = 0;
    if (t->iq > 0) {
        t->numques = t->tq[--t->iq];
    } else {
        t->numques = 101;
    }
}

}  // namespace

int copie_text_com(int nofo, int)
{
    allumefctm(nofo, istate[IS_COULEUR_FONCTION]);
    TEXTE txt;
    std::memset(&txt, 0, sizeof txt);
    initialise_texte_simple(nofo, MAXELT_gen, &txt);
    txt.numques = 101;
    const int r = copie_deplace_text_com_moni(nofo, &txt);
    libere_texte(&txt.stxt);
    allumefctm(nofo, 15);
    return r == ANNULE ? 0 : r;
}

// Copy and move run the same code; nofo equal to TXT_NOFO_DEPLACE tells ecrit_copie_deplace to
// rewrite the source.
int deplace_text_com(int nofo, int fen) { return copie_text_com(nofo, fen); }

// Steps run 101 to reset, 1 to pick, 102 to load the text picked, 2 to place it. A refused
// position stays in step 2, and the write happens only when the loop ends with inter at 0.
int copie_deplace_text_com_moni(int nofo, TEXTE* txt)
{
    memorise_state();
    int source = -1, type = 0;
    while (txt->inter == 0 && txt->sortie == 0) {
        switch (txt->numques) {
        case 101:
            txt->entree.mire.t = 0;
            txt->entree.mire.fen = -1;
            txt->iq = 0;
            txt->numques = 1;
            break;
        case 1:
            if (choisit_texte(nofo, &txt->entree, false, &source, &type, &txt->inter)) {
                if (txt->iq < 10) txt->tq[txt->iq++] = 1;
                txt->numques = 102;
            } else if (txt->inter == RETOUR) {
                txt->inter = 0;
                txt->numques = 101;
            }
            break;
        case 102:
            txt->nplan_e = l_plan(source);
            affecte_state_texte(source);
            if (recup_param_texte(source, &txt->stxt) != 0) {
                recule(txt);
                break;
            }
            txt->entree.mire.t = MIRE_TEXTE;
            txt->entree.mire.fen = -1;
            txt->entree.mire.e2[0] = 0;
            txt->entree.mire.ptr = reinterpret_cast<char*>(txt);
            txt->numques = 2;
            break;
        case 2: {
            const int panel = type == TXT_BLOC ? TXT_NOFO_BLOC : TXT_NOFO_SIMPLE;
            // The flag is forced for a TXT_VOCAB text during the request only, then gets back its
            // earlier value.
            const int b542 = bstate[BS_TEXTE_VOCAB];
            affiche_panel_nofo(panel);
            if (type == TXT_VOCAB) bstate[BS_TEXTE_VOCAB] = 1;
            demande_position_texte(txt);
            bstate[BS_TEXTE_VOCAB] = b542;
            supprime_panel_nofo(panel);
            if (txt->inter == RETOUR) {
                txt->inter = 0;
                txt->iq = 0;
                txt->numques = 1;
                break;
            }
            if (txt->inter != 0) break;
            maj_state_texte(txt);
            // Set again at each attempt, because lit_position_texte passes nplan_e by address to
            // filtre_plan and a refused answer may have altered it.
            txt->nplan_e = l_plan(source);
            txt->nplan_f = -1;
            int fen = txt->entree.fen;
            trouve_plan_fenetre(&fen, &txt->nplan_f);
            if (lit_position_texte(txt)) txt->sortie = 1;
            break;
        }
        default:
            txt->numques = 101;
            break;
        }
    }
    int r = txt->inter;
    if (r == 0) r = ecrit_copie_deplace(nofo, txt, source);
    restaure_state();
    return r;
}

int donne_param_text(int nofo, int)
{
    CREATION_BOITE box;
    init_moni_manip(&box);
    int fen = 0, dernier = 0, plan = 0;
    if (test_manip_valid(&fen, &dernier, &plan) == 118) {
        nofo_select = nofo;
        return 500;
    }
    allumefctm(nofo, istate[IS_COULEUR_FONCTION]);
    AGT_ENTREE entree{};
    std::memset(&entree, 0, sizeof entree);
    init_entrees(&entree);
    int source = -1, type = 0, inter = 0, r = 0;
    while (!choisit_texte(nofo, &entree, false, &source, &type, &inter))
        if (inter != 0) break;
    if (inter == RETOUR) {
        r = nofo;
    } else if (inter != 0) {
        r = inter;
    } else {
        memorise_state();
        TXT s{};
        if (recup_param_texte(source, &s) == 0) transfert_state_texte(&s);
        const bool source_bloc = s.type_texte == TXT_BLOC;
        libere_texte(&s);
        sauv_bdd_dmoins(0, 0);
        istate[IS_ELEMENT_SUITE] = MAXELT_gen;
        // Each target keeps its own text.
        bstate[BS_TEXTE_23_CHANGE] = 0;
        for (int i = 12; i <= dernier && !fin_elt(i); i++) {
            if (!l_manip(i) || !valid_elt(i) || !est_texte(l_type(i))) continue;
            TXT c{};
            ELT_TEXTE e;
            const int lu = lit_histo_texte(i, &c, &e);
            if (lu == 6 || lu == 119) {
                libere_texte(&c);
                continue;
            }
            const int cible = c.type_texte;
            // Blocks and lines do not share every parameter. When the kinds differ, the target's
            // own values are put into the state first, so that init_state_texte gives them back
            // unchanged.
            if (!source_bloc && cible == TXT_BLOC)
                transfert_state_texte_bloc(&c);
            else if (source_bloc && cible == TXT_SIMPLE)
                transfert_state_texte_simple(&c);
            else if (source_bloc && cible == TXT_VOCAB)
                transfert_state_texte_vocab(&c);
            const int b542 = bstate[BS_TEXTE_VOCAB];
            // Raised only around init_state_texte, so that a TXT_VOCAB target keeps its kind
            // whatever the panel says.
            if (cible == TXT_VOCAB) bstate[BS_TEXTE_VOCAB] = 1;
            init_state_texte(&c);
            bstate[BS_TEXTE_VOCAB] = b542;
            efface_dessin(0, i);
            int n = i;
            int ier = ecrit_texte(0, &c, &n);
            if (ier == 0) ier = exec_texte(nofo, i);
            affiche_erreur_geo(ier);
            pleltgeo_c(0, i, 0, 0);
            libere_texte(&c);
        }
        prep_dmoins(nofo, 198, 0, 0);
        restaure_state();
        r = nofo;
    }
    sup_elts_manipes(0, 0);
    allumefctm(nofo, 15);
    return r == ANNULE ? 0 : r;
}

int decompose_bloc_texte(int nofo, int)
{
    allumefctm(nofo, istate[IS_COULEUR_FONCTION]);
    AGT_ENTREE entree{};
    std::memset(&entree, 0, sizeof entree);
    init_entrees(&entree);
    int bloc = -1, type = 0, inter = 0;
    for (;;) {
        if (choisit_texte(nofo, &entree, true, &bloc, &type, &inter)) break;
        // RETOUR has no earlier step to go to, so the pick is asked for again.
        if (inter == RETOUR) inter = 0;
        if (inter != 0) break;
    }
    int r = inter;
    if (r == 0) {
        decompose_bloc_en_texte_simple(bloc);
        r = nofo;
    }
    allumefctm(nofo, 15);
    return r == ANNULE ? 0 : r;
}

namespace {

// The z of text n: that of its display points.
double hauteur_texte(int n)
{
    double fca[9];
    int nb = 0, nr = 0, np = 0;
    unsigned char* bits = nullptr;
    double *reels = nullptr, *pnt = nullptr;
    lit_fca_texte(n, fca, &nb, &bits, &nr, &reels, &np, &pnt);
    return pnt && np > 0 ? pnt[2] : 0;
}

// The first line's position and anchor from the exact frame corners P0 (lower left), P1 (upper
// right), P2 (lower right) of the block.
int premiere_ligne(const TXT& b, const double* P, double* pt)
{
    const double* P0 = P;
    const double *P1 = P + 3, *P2 = P + 6;
    // Q is the upper left corner: with P0 (0,0), P1 (100,40) and P2 (100,0) it is (0,40).
    const double Q[2] = {P0[0] + P1[0] - P2[0], P0[1] + P1[1] - P2[1]};
    auto milieu = [&](const double* a, const double* c) {
        pt[0] = (a[0] + c[0]) / 2;
        pt[1] = (a[1] + c[1]) / 2;
    };
    // A positive interligne runs the lines downwards, so the first one is at the top and takes
    // anchor 7, 8 or 9. Here justif 1 means left, 3 right, and other values the centre.
    if (b.interligne > 0) {
        if (b.justif == 1) return pt[0] = Q[0], pt[1] = Q[1], 7;
        if (b.justif == 3) return pt[0] = P1[0], pt[1] = P1[1], 9;
        milieu(P1, Q);
        return 8;
    }
    if (b.justif == 1) return pt[0] = P0[0], pt[1] = P0[1], 1;
    if (b.justif == 3) return pt[0] = P2[0], pt[1] = P2[1], 3;
    milieu(P0, P2);
    return 2;
}

}  // namespace

// Returns 0 or the error that stopped the split. The block is deleted only when every line exists;
// otherwise the lines already written are removed and the block is drawn again.
int decompose_bloc_en_texte_simple(int indelt)
{
    TXT b{};
    if (recup_param_texte(indelt, &b) != 0) return 6;
    memorise_state();
    affecte_state_texte(indelt);
    TEXTE t;
    std::memset(&t, 0, sizeof t);
    initialise_texte(TXT_NOFO_BLOC, MAXELT_gen, &t);
    ELT_TEXTE eb;
    initialise_elt_texte(&eb);
    std::memcpy(eb.ptproj, b.t0.pt, 3 * sizeof(double));
    eb.ptproj[2] = hauteur_texte(indelt);
    int ier = alloc_fca_texte(&b) != 0 ? 6 : construit_texte(&b, eb);
    if (ier == 0) {
        double P[9];
        calcul_cadre_exact(b.fca, b.hautc, P);
        double pt[3] = {0, 0, eb.ptproj[2]};
        const int ancre = premiere_ligne(b, P, pt);
        // construit_texte puts the start of the second line in the fourth point, so the difference
        // from the first is the step per line, with the angle already allowed for.
        const double dx = b.tab_pnt[9] - b.tab_pnt[0], dy = b.tab_pnt[10] - b.tab_pnt[1];
        efface_dessin(0, indelt);
        std::vector<int> ecrits;
        const std::string tout(b.len_texte > 0 && b.texte ? b.texte : "");
        size_t debut = 0;
        for (int k = 0; ier == 0; k++) {
            const size_t fin = tout.find(static_cast<char>(TXT_SEPARATEUR), debut);
            std::string ligne = tout.substr(debut, fin == std::string::npos ? std::string::npos : fin - debut);
            // An empty line still gets an element: AB, two separators and C give the texts AB, a
            // space and C.
            if (ligne.empty()) ligne.push_back(' ');
            snprintf(sstate[23], LONG_SSTATE, "%s", ligne.c_str());
            // Each line reaches the record through the state string, so the flag is raised and
            // maj_state_texte called every time round.
            bstate[BS_TEXTE_23_CHANGE] = 1;
            maj_state_texte(&t);
            // Set after the refresh, which would put the panel's anchor back.
            t.stxt.mod_attache = ancre;
            initialise_elt_texte(&t.elt);
            t.elt.nplan = t.nplan_e;
            if (k == 0) {
                t.elt.typdef = 0;
                std::memcpy(t.elt.trip.pt, pt, sizeof pt);
            } else {
                // Later lines are offsets from the first. With dy -15, the line for k 2 is stored
                // at -30, and moving the first line carries it along.
                t.elt.typdef = 7;
                t.elt.trip.p0 = ecrits[0];
                t.elt.trip.pt[0] = k * dx;
                t.elt.trip.pt[1] = k * dy;
            }
            ier = cree_historique_texte(&t, t.nplan_e);
            if (ier == 0) {
                creation_texte(&t);
                // creation_texte returns a function code, so the error is read from t.ier.
                ier = t.ier;
                if (ier == 0) ecrits.push_back(t.noelt);
            }
            if (fin == std::string::npos) break;
            debut = fin + 1;
        }
        if (ier == 0) {
            supprime_elt(indelt);
        } else {
            // A line that could not be written: the block stays as it was.
            for (auto it = ecrits.rbegin(); it != ecrits.rend(); ++it) {
                // Removed from last to first, so that the first line goes only after those that
                // refer to it.
                efface_dessin(0, *it);
                supprime_elt(*it);
            }
            pleltgeo_c(0, indelt, 0, 0);
        }
    }
    libere_texte(&t.stxt);
    libere_texte(&b);
    desalloc_fca_texte(&b);
    restaure_state();
    return ier;
}

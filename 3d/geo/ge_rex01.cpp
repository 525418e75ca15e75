// Re-execution of elements: the walk over a range of elements, the rules of the profile
// commands, and the commands that re-execute a range, a type, a layer or a colour.
#include "ge_rex.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <iterator>
#include <vector>

#include "agc.h"
#include "ap_cmd.h"
#include "ba_cal.h"
#include "ba_cnv.h"
#include "ba_dmo.h"
#include "ba_dra.h"
#include "ba_eta.h"
#include "ba_par.h"
#include "ba_sta.h"
#include "ba_str.h"
#include "bd_eta.h"
#include "bd_geo.h"
#include "bd_glo.h"
#include "bd_his.h"
#include "bd_olg.h"
#include "bd_pla.h"
#include "bd_ref.h"
#include "ge_pro.h"
#include "ge_rch.h"
#include "gr_ent.h"
#include "gr_uti.h"
#include "io_fer.h"
#include "io_fmn.h"

namespace {

constexpr int NOFO_FATAL = 9035;      // caller for which a message stops the walk too
constexpr int ARRET_UTILISATEUR = 9999;
constexpr int UNDO_BASE_SAUVEE = 198;  // undo that restores the database saved before the run
constexpr int MASQUE_ELT = 69, MASQUE_COUCHE = 36;

// The stop key is asked of the server after the first and the last element, and in between at
// most once per interval (read on the coarse clock, a few milliseconds fine): a key pressed
// meanwhile waits in the queue for the next question.
constexpr int64_t INTERVALLE_ARRET_NS = 10'000'000;

int64_t maintenant_ns()
{
    timespec t;
    clock_gettime(CLOCK_MONOTONIC_COARSE, &t);
    return int64_t(t.tv_sec) * 1'000'000'000 + t.tv_nsec;
}

struct Arret {
    // The clock itself is read at every few elements only: an element takes well under the interval.
    static constexpr int PAS_HORLOGE = 8;
    bool premier = true;
    int64_t dernier = 0;
    int compte = 0;
    // force: the last element, after which a key pressed since the last question still stops.
    bool demande(bool force)
    {
        if (!premier && !force && ++compte < PAS_HORLOGE) return false;
        compte = 0;
        const int64_t t = maintenant_ns();
        if (!premier && !force && t - dernier < INTERVALLE_ARRET_NS) return false;
        premier = false;
        dernier = t;
        return stop_reexec() != 0;
    }
};

// In increasing order.
const int codes_profil[] = {259,   278,   288,   431,   1141,  1225,  2099,  20200, 20210,
                            20302, 30200, 30201, 30202, 30203, 30206, 30208, 30209, 30530};

bool passe_filtre(int e, const int cri[3])
{
    return (cri[0] == -1 || cri[0] == l_type(e)) && (cri[1] == -1 || cri[1] == l_couche(e)) &&
           (cri[2] == -1 || cri[2] == l_color(e));
}

bool element_plan(int type) { return type >= 10 && type <= 14; }

// The element's display state, or the default one, with any plane.
ETAT etat_reexec(int e)
{
    ETAT eta;
    std::memset(&eta, 0, sizeof eta);
    if (tes_eta_elt(e))
        l_struct_eta_elt(&eta, e);
    else
        initialise_etats_a_t(0, 0, &eta);
    eta.plan = -1;
    return eta;
}

// The point and segment commands' own executors read their element's records, never the
// element buffer; any other executor, or one put in their place, gets the element loaded.
bool sans_buffer(int code) { return (code == 202 || code == 212) && !agu_exec_essai; }

// Loads e into the element buffer when its executor reads it, and runs its function code; the
// command's result.
int execute_elt(int code, int e)
{
    int r = 0;
    if (!sans_buffer(code)) litact_elt(e, &r);  // its report is the error word
    return r ? r : agu_exec_fonction(code, e);
}

// Rebuilds the profiles that e references, runs its command and dissolves the profiles built.
int reexecute_profil(int code, int e, int nofo)
{
    const ETAT eta = etat_reexec(e);
    const int n = nb_profil_elt(e);
    char nom[256] = {0};
    l_snom(nom, e);
    int der_deb = 0, der_fin = 0, construit = 0, r = 0;
    for (int i = 0; i < n && r == 0; i++) {
        TRIPLET t;
        init_triplet(&t);
        l_tri_his(i, &t, e);
        REFPROFIL ref;
        init_refprofil(&ref);
        ref.deb = std::abs(t.p0);
        ref.invdeb = t.m0;
        ref.fin = std::abs(t.p1);
        ref.invfin = t.m1;
        ref.eta = eta;
        ref.palt = 0;
        ref.iextra = 0;
        ref.alt = 0.0;
        int fait = 0;
        r = recree_profil1(e, -1, i, &der_deb, &der_fin, nom, &ref, &fait);
        if (fait) construit = 1;
        if (r == 0) {
            t.p0 = ref.deb;
            t.m0 = ref.invdeb;
            t.p1 = ref.fin;
            t.m1 = ref.invfin;
            e_tri_his(i, t, e);
        }
    }
    if (r == 0) r = execute_elt(code, e);
    if (r == 0 && construit)
        for (int i = 0; i < n; i++) {
            TRIPLET t;
            if (l_tri_his(i, &t, e)) annulation_profil(std::abs(t.p0));
        }
    if (r == 0) trace_tout_elt_reexec(nofo, e, 0);
    return r;
}

// Whether a command code rebuilds profiles, the last answer kept for the elements of one walk,
// which mostly alternate a few codes.
struct CodesProfil {
    int code[2] = {0, 0};
    bool oui[2] = {false, false}, connu[2] = {false, false};
    bool profil(int c)
    {
        for (int k = 0; k < 2; k++)
            if (connu[k] && code[k] == c) return oui[k];
        const int k = connu[0] ? 1 : 0;
        if (k == 1) code[0] = code[1], oui[0] = oui[1];
        code[k] = c, oui[k] = profil_elt(c) != 0, connu[k] = true;
        return oui[k];
    }
};

// An element's coordinates and existence as the walk found it, put back when its command
// cannot rebuild it, so that nothing the user drew disappears. One buffer serves the walk.
struct Avant {
    std::vector<double> fca;
    bool exis = false;
    void note(int e)
    {
        exis = l_exis(e) != 0;
        double* f = nullptr;
        int32_t nb = 0;
        fca.clear();
        if (l_adrfca(1, &nb, &f, e) && f && nb > 0) fca.assign(f, f + nb);
    }
    // Whether there was something to keep.
    bool remet(int e) const
    {
        if (!exis || fca.empty()) return false;
        e_tabfca(1, int32_t(fca.size()), fca.data(), e);
        e_exis(e);
        return true;
    }
};

// Recomputes element e, which has a history record and passes the filter; an element its
// command cannot rebuild keeps what it was, and is named and marked.
int reexecute_elt(int e, int elts_stan, int* bcar, int beff, int nofo, CodesProfil& profils, Avant& avant)
{
    if (beff && valid_elt(e)) efface_elt_reexec(e);
    avant.note(e);
    e_exis(e);
    int code = 0;
    l_ent_his(1, &code, e);
    const bool plan = element_plan(l_type(e));
    double anciens[12] = {0};
    if (plan) {
        int32_t nb = 4;
        l_tabfca(3, &nb, anciens, e);
    }
    int r = 0;
    if (profils.profil(code)) {
        *bcar = 1;
        r = reexecute_profil(code, e, nofo);
    } else if (elts_stan && code > 0) {
        r = execute_elt(code, e);
        if (r == 0) trace_tout_elt_reexec(nofo, e, 0);
    }
    if (r != 0) {
        const bool garde = avant.remet(e);
        if (garde) trace_tout_elt_reexec(nofo, e, 0);
        const int montre = test_affichage_erreur_reexec(code) ? r : 0;
        if (garde)
            garde_elt_reexec(montre, 0, e);
        else if (montre)
            print_erreur_reexec(montre, 0);
        traitebdddra(e);
    }
    if (plan) maj_fenetre_reexec(anciens, e);
    return r;
}

// The element a typed bound names: empty gives vide, a number that element, otherwise the
// element of that name; -1 when nothing answers. *rendu is set when a deleted element named by
// its number must be brought back for the run.
int borne_tapee(const char* texte, int vide, bool* rendu)
{
    char t[LONG_CHAINE_ENTREE + 1] = {0};
    str_trim(t, texte);
    if (!t[0]) return vide;
    double v = 0;
    char copie[LONG_CHAINE_ENTREE + 1];
    std::strcpy(copie, t);
    if (str_atof(copie, &v)) {
        const int e = (int)std::fabs(std::trunc(v));
        if (fin_elt(e)) return -1;
        *rendu = !valid_elt(e) && l_type(e) != 0;
        return e;
    }
    int type = 0, n = -1, slot = 0;
    return nomentite_(t, &type, &n, &slot) ? n : -1;
}

// The element nearest to the pick, or -1.
int elt_pique(int fen, double x, double y, int masque)
{
    int type = 0, e = -1, ext = 0;
    return search_3d_c(0, x, y, masque, 0, fen, &type, &e, &ext) ? e : -1;
}

// The run common to the four commands, once the database is saved for the undo: the walk over
// the range with the filter, the elements brought back for it deleted again (rendus, -1 for
// none), the error, the profiles cleared and the undo of the saved database.
void lance(int first, int last, int type, int layer, int colour, const int rendus[2])
{
    dispm(463, 0);
    const int r = reexec_elt_elt_exec(first, last, type, layer, colour);
    for (int k = 0; k < 2; k++)
        if (rendus[k] >= 0) supprime_elt(rendus[k]);
    if (r < 0)
        xerreur(r);
    else if (r > 0)
        dispe(r, 0, 0);
    if (bstate[BS_SUPPRO]) a_profil();
    prep_dmoins(0, UNDO_BASE_SAUVEE, 0, 0);
}

const int aucun_rendu[2] = {-1, -1};

}  // namespace

int profil_elt(int no_fo)
{
    if (std::binary_search(std::begin(codes_profil), std::end(codes_profil), no_fo)) return 1;
    return agu_test_reexec_profil(no_fo) ? 1 : 0;
}

int nb_profil_elt(int ind)
{
    int typdef = 0, n = 0;
    l_ent_his(0, &typdef, ind);
    if (typdef == 20220 || typdef == 20221 || (typdef >= 9000 && typdef <= 9009)) return 1;
    l_ent_his(2, &n, ind);
    return n;
}

int test_affichage_erreur_reexec(int no_fo) { return no_fo == 30530 || no_fo == 30531 ? 0 : 1; }

int reexecution_elts(int ideb, int ifin, int elts_stan, int, int* bcar, int beff, int nofo,
                     int tab_cri[3], int* ierreur, int* elt_err)
{
    init_erreur_reexec();
    int r = 0;
    bool arret = false;
    Arret clavier;
    CodesProfil profils;
    Avant avant;
    for (int e = ideb; e <= ifin && (r == 0 || (r > 0 && nofo != NOFO_FATAL)) && !arret; e++) {
        if (r != 0) {
            *ierreur = r;
            r = 0;
        }
        if (!tes_his(e))
            traitebdddra(e);
        else if (!passe_filtre(e, tab_cri) || !l_visu(e))
            trace_tout_elt_reexec(nofo, e, 1);
        else
            r = reexecute_elt(e, elts_stan, bcar, beff, nofo, profils, avant);
        arret = clavier.demande(e == ifin);
        *elt_err = e;
    }
    return arret ? ARRET_UTILISATEUR : r;
}

int reexec_elt_elt(int nofo, int)
{
    allumefctm(nofo, istate[IS_COULEUR_FONCTION]);
    int bornes[2] = {0, 0};
    bool rendus[2] = {false, false};
    int etape = 1, r = 0;
    while (etape <= 2) {
        PARAM_MIRE mire = mire_commande();
        init_mask_flying_enculator(nofo, 0, MASQUE_ELT, 0, 0, 0);
        int fen = 0, nb = 0;
        double x = 0, y = 0;
        char texte[LONG_CHAINE_ENTREE + 1] = {0};
        r = entreedc(etape == 1 ? 719 : 720, 0, &mire, &fen, &x, &y, texte, &nb);
        annule_mask_flying_enculator();
        if (r == RETOUR) {
            etape = 1;
            r = 0;
            continue;
        }
        if (r) return fin_commande(nofo, r);
        bool rendu = false;
        int e;
        if (fen > 0) {
            e = elt_pique(fen, x, y, MASQUE_ELT);
            if (e < 0) e = lire_pos_pla(np[fen]);
        } else {
            e = borne_tapee(texte, etape == 1 ? 4 : dernier_elt(), &rendu);
        }
        if (e < 0) continue;  // no defined bound: the step is asked again
        bornes[etape - 1] = e;
        rendus[etape - 1] = rendu;
        etape++;
    }
    sauv_bdd_dmoins(0, 0);
    int rendus_elts[2] = {-1, -1};
    for (int k = 0; k < 2; k++)
        if (rendus[k] && (k == 0 || bornes[1] != bornes[0]) && recup_elt(bornes[k])) rendus_elts[k] = bornes[k];
    lance(bornes[0], bornes[1], -1, -1, -1, rendus_elts);
    return fin_commande(nofo, nofo);
}

int reexec_elt_type(int nofo, int)
{
    allumefctm(nofo, istate[IS_COULEUR_FONCTION]);
    for (;;) {
        PARAM_MIRE mire = mire_commande();
        init_mask_flying_enculator(nofo, 0, MASQUE_ELT, 0, 0, 0);
        int fen = 0, nb = 0;
        double x = 0, y = 0, v = 0;
        const int r = entreedvn(2, 0, &mire, &fen, &x, &y, &v, &nb);
        annule_mask_flying_enculator();
        if (r == RETOUR) continue;
        if (r) return fin_commande(nofo, r);
        if (fen <= 0) continue;  // typed values are ignored
        sauv_bdd_dmoins(0, 0);
        const int e = elt_pique(fen, x, y, MASQUE_ELT);
        if (e < 0) continue;
        lance(4, dernier_elt(), l_type(e), -1, -1, aucun_rendu);
        return fin_commande(nofo, nofo);
    }
}

int reexec_elt_couc(int nofo, int)
{
    allumefctm(nofo, istate[IS_COULEUR_FONCTION]);
    for (;;) {
        PARAM_MIRE mire = mire_commande();
        init_mask_flying_enculator(nofo, 0, MASQUE_COUCHE, 0, 0, 0);
        int fen = 0, nb = 0;
        double x = 0, y = 0, v = 0;
        const int r = entreedvn(130, 0, &mire, &fen, &x, &y, &v, &nb);
        annule_mask_flying_enculator();
        if (r == RETOUR) continue;
        if (r) return fin_commande(nofo, r);
        int couche = -1;
        if (nb > 0) {
            if (!(v + tolmC > 0 && v - tolmC < 255)) {
                dispe(97, 0, 0);
                continue;
            }
            couche = (int)(v + 0.1);
        } else if (fen > 0) {
            const int e = elt_pique(fen, x, y, MASQUE_COUCHE);
            if (e < 0) continue;
            couche = l_couche(e);
        } else {
            continue;
        }
        sauv_bdd_dmoins(0, 0);
        lance(4, dernier_elt(), -1, couche, -1, aucun_rendu);
        return fin_commande(nofo, nofo);
    }
}

int reexec_elt_coul(int nofo, int)
{
    allumefctm(nofo, istate[IS_COULEUR_FONCTION]);
    for (;;) {
        PARAM_MIRE_REDUIT mire = {100, istate[IS_PLAN_ACTIF], 0, 0};
        int fen = 0;
        double x = 0, y = 0;
        const int r = entcd(104, 0, &mire, &fen, &x, &y);
        if (r == RETOUR || r == 0) continue;
        if (r < 11 || r > 16) return fin_commande(nofo, r);
        sauv_bdd_dmoins(0, 0);
        lance(4, dernier_elt(), -1, -1, r - 10, aucun_rendu);
        return fin_commande(nofo, nofo);
    }
}

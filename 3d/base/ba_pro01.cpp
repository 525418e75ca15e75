// Profile commands of the menu: creating profiles through the profile input, cancelling,
// linking two open profiles end to start, reversing a profile; and the old-style profile monitor.
#include "ba_pro.h"
#include "ba_proi.h"

#include <cmath>
#include <cstring>

#include "agc_bdd.h"
#include "agc_dia.h"
#include "agc_pro.h"
#include "ba_cal.h"
#include "ba_dmo.h"
#include "ba_sta.h"
#include "bd_geo.h"
#include "bd_max.h"
#include "bd_pla.h"
#include "gr_ent.h"
#include "io_fer.h"
#include "io_fmn.h"

namespace {

// The end point of an element: its start (bout 0) or its end (bout 1), 0 when unreadable.
bool extremite(int elt, int bout, double* p)
{
    double e[6];
    int32_t nb = 2;
    if (!l_tabfca(3, &nb, e, elt) || nb < 2) return false;
    std::memcpy(p, e + 3 * bout, 3 * sizeof(double));
    return true;
}

// The element under a pick of the link and reverse commands, or -1.
int element_pique(int fen, double x, double y)
{
    int type = 0, elt = -1, ext = 0;
    if (!search_3d_c(0, x, y, 100, 4, fen, &type, &elt, &ext)) return -1;
    return elt;
}

// The last element of an open profile through elt, or -1 when elt is in none or it is closed.
int dernier_ouvert(int elt)
{
    if (elt < 0 || !l_prof(elt)) return -1;
    const int d = der_pro(elt);
    return d > 0 ? d : -1;
}

struct Lien {
    int fen = 0;
    int dernier = -1;  // last element of the first profile
    int plan = 0;
    double bout[3] = {};

    // Question 1: 0 when a first profile was chosen, else the code that ends the dialogue.
    int premier()
    {
        for (;;) {
            PARAM_MIRE mire;
            init_param_mire(&mire);
            double x = 0, y = 0;
            const int r = entreed(329, 0, &mire, &fen, &x, &y);
            if (r == RETOUR) continue;
            if (r) return r;
            if (fen <= 0) continue;
            const int d = dernier_ouvert(element_pique(fen, x, y));
            if (d < 0 || !extremite(d, l_sinv(d) ? 0 : 1, bout)) {
                dispe(120, 0, 0);
                continue;
            }
            dernier = d;
            plan = l_plan(d);
            return 0;
        }
    }

    // Question 2: 0 when linked, 35 back to question 1, else the code that ends the dialogue.
    int second()
    {
        for (;;) {
            PARAM_MIRE mire;
            init_param_mire(&mire);
            double x = 0, y = 0;
            int f = fen;
            const int r = entreed(330, 0, &mire, &f, &x, &y);
            if (r) return r;
            if (f <= 0) continue;
            const int e = element_pique(f, x, y);
            const int d = dernier_ouvert(e);
            if (d < 0 || d == dernier) {
                dispe(120, 0, 0);
                continue;
            }
            const int premier = pre_pro(e);
            if (premier <= 0) {
                dispe(120, 0, 0);
                continue;
            }
            int err = 0;
            const int proj = validite_projection(plan, l_plan(premier), &err);
            if (err) {
                dispe(err, 0, 0);
                continue;
            }
            double debut[3];
            if (!extremite(premier, l_sinv(premier) ? 1 : 0, debut)) {
                dispe(120, 0, 0);
                continue;
            }
            if (proj == 1) proj_3d(1, debut);
            const double dx = debut[0] - bout[0], dy = debut[1] - bout[1], dz = debut[2] - bout[2];
            if (dx * dx + dy * dy + dz * dz > tolC * tolC) {
                dispe(251, 0, 0);
                continue;
            }
            if (lie(premier)) return 0;
            dispe(120, 0, 0);
            return RETOUR;
        }
    }

    // Links the first profile's last element to `premier`. A link that would close a cycle is
    // undone whole: both elements keep the links they had. Whether it was kept.
    bool lie(int premier)
    {
        efface_elt_profil(premier, fen);
        efface_elt_profil(dernier, fen);
        const int pr = l_propr(dernier), su = l_prosu(premier);
        const int sd = l_sinv(dernier), sp = l_sinv(premier);
        e_prof(dernier, pr, premier);
        e_prof(premier, dernier, su);
        const bool cycle = der_pro(dernier) < 0 || pre_pro(premier) < 0;
        if (cycle) {
            e_prof(dernier, pr, 0);
            e_prof(premier, 0, su);
            // Rewriting the links keeps the reversed flags; they are set again to be sure.
            sd ? e_sinv(dernier) : a_sinv(dernier);
            sp ? e_sinv(premier) : a_sinv(premier);
        }
        trace_elt_profil(premier, fen);
        trace_elt_profil(dernier, fen);
        return !cycle;
    }
};

// Reverses the profile through elt: links swapped and reversed flags flipped on every element;
// a closed profile is walked once from elt.
void retourne(int elt, int fen)
{
    const int p = pre_pro(elt), d = der_pro(elt);
    const bool ferme = p < 0 || d < 0;
    const int premier = ferme ? elt : p, dernier = ferme ? elt : d;
    efface_elt_profil(premier, fen);
    if (dernier != premier) efface_elt_profil(dernier, fen);
    const std::vector<int> chaine = parcours_profil(premier, 1);
    const size_t n = chaine.size();
    for (size_t i = 0; i < n; ++i) {
        const int e = chaine[i];
        const int ancien_suivant = i + 1 < n ? chaine[i + 1] : (ferme ? chaine[0] : 0);
        const int ancien_precedent = i > 0 ? chaine[i - 1] : (ferme ? chaine[n - 1] : 0);
        const bool inv = l_sinv(e);
        e_prof(e, ancien_suivant, ancien_precedent);
        inv ? a_sinv(e) : e_sinv(e);
    }
    trace_elt_profil(premier, fen);
    if (dernier != premier) trace_elt_profil(dernier, fen);
}

}  // namespace

int profil1(int nofo, int)
{
    allumefctm(nofo, 2);
    AGC_SAISIE_PROFIL s;
    agc_init_cree_profil(&s);
    s.masq = 2;
    s.nomess = 322;
    int r = agc_alloue_saisie_profil(&s);
    if (r == 0) {
        if (s.nbprof == 0)
            agt_erreur(120);
        else
            r = nofo;
    }
    agc_desalloue_saisie_profil(&s);
    return fin_commande(nofo, r);
}

int moniteur_profil1_c(int nofo, int mask, int no_quest, int no_ver, int altitude, int profon,
                       int points, int choix, int plan, int, int tyref, int* ierr, int* typdef,
                       int* nplanusi, int* debut, int* invdeb, int* fin, int* invfin, int* itaba,
                       int* iextra, int* itabp, int* iextrp, int* itabpa, int* itabpr, int* f1,
                       double* alta, double* altp)
{
    // Nothing chosen until the input gives a profile.
    *ierr = 120;
    AGC_SAISIE_PROFIL s;
    agc_init_cree_profil(&s);
    switch (mask) {
    case 1: s.masq = 1; break;
    case 5: s.masq = 2; break;
    case 6: s.masq = 3; break;
    case 9: s.masq = 4; break;
    case 19: s.masq = 5; break;
    case 20: s.masq = 6; break;
    default: s.masq = 0; break;
    }
    s.nomess = no_quest;
    s.nover = no_ver;
    s.altitude = altitude;
    s.profon = profon;
    s.points = points;
    s.choix = choix;
    s.plan = plan;
    s.tyref = tyref;
    int r = agc_alloue_saisie_profil(&s);
    if (r == 0) {
        if (s.nbprof > 0) {
            *ierr = 0;
            const AGC_REF_PROFIL& p = s.lprof[0];
            *debut = p.debut, *invdeb = p.invdeb, *fin = p.fin, *invfin = p.invfin;
            *typdef = s.typdef, *nplanusi = s.nplanusi;
            *itabpa = s.itabpa, *itabpr = s.itabpr, *itaba = s.itaba, *iextra = s.iextra;
            *itabp = s.itabp, *iextrp = s.iextrp, *f1 = s.fen, *alta = s.alta, *altp = s.altp;
            bufi[0] = s.fen;
            if (bstate[BS_VISUANALYSE])
                agc_trace_analyse_profil(p.debut);
            else
                agt_trace_profil(p.debut);
            r = nofo;
        }
    } else if (r == ANNULE || r == nofo) {
        r = 0;
    }
    agc_desalloue_saisie_profil(&s);
    return r;
}

int moni_annule_profil(int nofo, int)
{
    allumefctm(nofo, 2);
    int r = 0;
    for (;;) {
        AGT_ENTREE e{};
        init_entrees(&e);
        bufi[0] = 328;
        bufi[1] = 0;
        r = agt_entree(3, &e);
        if (r == RETOUR) continue;
        if (r) break;
        if (e.iclav) {
            agc_annule_profil(MAXELT_gen);
            agt_redessine(25);
            break;
        }
        if (e.fen <= 0) continue;
        AGT_RECHERCHE t;
        init_recherche(&t);
        bufi[2] = 67;
        agt_recherche(e.fen, e.xut, e.yut, &t);
        if (t.pos1 >= 0 && t.pos1 < MAXELT_gen && l_prof(t.pos1)) {
            annule_efface_profil(1, 0, t.pos1);
            break;
        }
        agt_warning(120);
    }
    annule_dmoins();
    return fin_commande(nofo, r);
}

int lie_profil(int nofo, int)
{
    const int mode = istate[IS_MODE_TRACE];
    allumefctm(nofo, istate[IS_COULEUR_FONCTION]);
    Lien l;
    int r = 0;
    for (int question = 1; question;) {
        if (question == 1) {
            r = l.premier();
            question = r ? 0 : 2;
        } else {
            r = l.second();
            question = r == RETOUR ? 1 : 0;
        }
    }
    istate[IS_MODE_TRACE] = mode;
    if (r == 0) {
        annule_dmoins();
        r = nofo;
    }
    return fin_commande(nofo, r);
}

int inverse_profil(int nofo, int)
{
    const int mode = istate[IS_MODE_TRACE];
    allumefctm(nofo, istate[IS_COULEUR_FONCTION]);
    int r = 0;
    for (;;) {
        PARAM_MIRE mire;
        init_param_mire(&mire);
        int fen = 0;
        double x = 0, y = 0;
        r = entreed(525, 0, &mire, &fen, &x, &y);
        if (r == RETOUR) continue;
        if (r) break;
        if (fen <= 0) continue;
        const int e = element_pique(fen, x, y);
        if (e < 0 || !l_prof(e)) {
            dispe(120, 0, 0);
            continue;
        }
        retourne(e, fen);
        annule_dmoins();
        r = nofo;
        break;
    }
    istate[IS_MODE_TRACE] = mode;
    return fin_commande(nofo, r);
}

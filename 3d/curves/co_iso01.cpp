// The isoparametric curve command: the part of a picked curve between one of its ends and a
// parameter moved with a live preview, written as a new curve element whose history refers to
// the picked curve, and its re-execution.
#include "co_err.h"
#include "zvco.h"

#include <cmath>

#include "ba_att.h"
#include "ba_dmo.h"
#include "ba_sta.h"
#include "bd_cou.h"
#include "bd_geo.h"
#include "bd_his.h"
#include "bd_max.h"
#include "bd_olg.h"
#include "bd_olm.h"
#include "ba_cnv.h"
#include "co_int.h"
#include "ge_tra.h"
#include "gr_ent.h"
#include "gr_uti.h"
#include "io_fer.h"
#include "io_fmn.h"

namespace {

constexpr int REEXECUTION = 20300;
constexpr int MASQUE_COURBES = 60;

// The kept interval: [0, t] for a pick at the end (position code 2), else [t, 1].
void intervalle(int position, double t, double* u0, double* u1)
{
    *u0 = position == 2 ? 0 : t;
    *u1 = position == 2 ? t : 1;
}

// The part of src for t as a new record (kind and rational flag of src, its display segments);
// false when the restriction fails.
bool calcule_morceau(const COURBE& src, int position, double t, COURBE* morceau)
{
    COURBE c;
    init_courbe(&c);
    c.rat = src.rat;
    c.cas = src.cas;
    c.nb = src.nb;
    double u0, u1;
    intervalle(position, t, &u0, &u1);
    if (!src.adrpts ||
        repar_cb(src.adrpts, src.nbp, src.deg, src.adrnod, src.nbn, u0, u1, src.cas, &c.adrpts, &c.nbp, &c.deg,
                 &c.adrnod, &c.nbn) != 0)
        return false;
    *morceau = c;
    return true;
}

struct Dialogue {
    int code;
    int etape = 1;
    int fen = 0, type = 0, courbe = -1, position = 0, plan = 0;
    COURBE source{};
    COURBE morceau{};
    bool a_morceau = false;
    double t = 0.5, pas = 0.1;

    // The preview in colour 7, or wiped in colour 0.
    void trace(const COURBE& c, bool apercu)
    {
        istate[IS_ATTR_COULEUR] = apercu ? 7 : 0;
        init_attribut_tracer();
        COURBE copie = c;
        plcourbe(fen, plan, &copie);
    }
    void libere()
    {
        if (a_morceau) libere_courbe(morceau);
        a_morceau = false;
    }
    // Wipes the preview, redraws the picked curve and frees the piece.
    void efface()
    {
        if (!a_morceau) return;
        trace(morceau, false);
        pleltgeo_c(fen, courbe, 0, 0);
        libere();
    }
};

int etape_courbe(Dialogue& d)
{
    int fen = 0, type = 0, elt = -1, position = 0;
    const int r = pique_element_co(17, 4, MASQUE_COURBES, 1, &fen, &type, &elt, &position);
    if (r == RETOUR) return 0;
    if (r != 0) return r;
    if (elt < 0) return 0;
    COURBE src;
    init_courbe(&src);
    l_struct_courbe(&src, elt);
    COURBE morceau;
    if (!calcule_morceau(src, position, 0.5, &morceau)) {
        dispe(ERR_RESTRICTION, 0, 0);
        return 0;
    }
    d.fen = fen, d.type = type, d.courbe = elt, d.position = position, d.plan = l_plan(elt);
    d.source = src, d.morceau = morceau, d.a_morceau = true;
    d.t = 0.5;
    d.etape = 10;
    return 0;
}

// Step 10: the preview and what to do with t; done sets etape to 0.
int etape_parametre(Dialogue& d)
{
    d.trace(d.morceau, true);
    int fen = 0, reponse = 0;
    const int r = question(41, 4, &fen, &reponse);
    if (r == RETOUR) {
        d.efface();
        d.etape = 1;
        return 0;
    }
    if (r != 0) return r;
    if (reponse == 1) {
        d.etape = 0;
    } else if (reponse == 2 || reponse == 3) {
        const double t = d.t + (reponse == 2 ? d.pas : -d.pas);
        COURBE nouveau;
        if (!calcule_morceau(d.source, d.position, t, &nouveau)) {
            dispe(ERR_RESTRICTION, 0, 0);
            return 0;
        }
        // The wipe takes the picked curve's pixels with it: it is drawn again under the new
        // preview.
        d.trace(d.morceau, false);
        pleltgeo_c(d.fen, d.courbe, 0, 0);
        d.libere();
        d.morceau = nouveau, d.a_morceau = true;
        d.t = t;
    } else if (reponse == 4) {
        d.etape = 11;
    } else if (reponse == 5) {
        d.pas /= 2;
    } else {
        d.pas *= 2;
    }
    return 0;
}

// Step 11: a typed t ends the dialogue at once.
int etape_valeur(Dialogue& d)
{
    double v = d.t;
    const int r = entre_valeur_co(43, 4, &v);
    if (r == RETOUR) {
        d.etape = 10;
        return 0;
    }
    if (r != 0) return r;
    COURBE nouveau;
    if (!calcule_morceau(d.source, d.position, v, &nouveau)) {
        dispe(ERR_RESTRICTION, 0, 0);
        return 0;
    }
    // The preview shown is wiped before its piece goes, so that none stays on the screen.
    d.trace(d.morceau, false);
    d.libere();
    d.morceau = nouveau, d.a_morceau = true;
    d.t = v;
    d.etape = 0;
    return 0;
}

}  // namespace

int ecrit_courbe_isoparam(int code, int type, int trait, int couche, int couleur, int segments, int plan, int courbe,
                          double t, int position, int* element)
{
    raz_elt();
    cree_hys();
    raz_hys();
    e_poihys(0, 0, courbe);
    const double p[3] = {t, position + 0.1, 0};
    if (!e_pointhys(0, p)) return -1640;
    const int32_t ent[3] = {code, REEXECUTION, 1};
    for (int i = 0; i < 3; i++) {
        int err = 0;
        e_lhys(i, ent[i], &err);
        if (err) return -1610;
    }
    const int e = ajoute_elt();
    if (e == 0) return 6;
    if (e < 0) return e;
    *element = e;
    cre_cou(e);
    COURBE c;
    init_courbe(&c);
    c.nb = segments;
    e_struct_courbe(&c, e);
    e_type(type, e);
    e_couche(couche, e);
    e_color(couleur, e);
    e_trait(trait, e);
    e_plan(plan, e);
    return 0;
}

int exec_courbe_isoparam(int, int element)
{
    if (!test_hys()) return 119;
    int erreur = 0, err = 0;
    const int courbe = std::abs(l_poihys(0, 0));
    if (courbe <= 0 || courbe >= MAXELT_gen) erreur = -1641;
    double t = 0, c1 = 0;
    l_rhys(0, 0, &t, &err);
    l_rhys(0, 1, &c1, &err);
    const int position = int(std::lround(c1));
    double reels[9] = {};
    COURBE src;
    init_courbe(&src);
    if (!erreur) {
        if (litout_elt(courbe) != 1) {
            erreur = 158;
        } else {
            l_fca(reels);
            l_struct_courbe(&src, courbe);
        }
    }
    err = 0;
    const int supprime = litact_elt(element, &err) == 1;
    if (erreur) return erreur;
    if (err) return err;
    const int nb = vide_courbe_co(element);
    cre_cou(element);
    COURBE c;
    if (!calcule_morceau(src, position, t, &c)) erreur = ERR_RESTRICTION;
    if (erreur) {
        a_bite();
    } else {
        c.nb = nb;
        if (!e_struct_courbe(&c, element)) erreur = 324;
        e_fca(reels);
        e_bite();
    }
    if (ecrit_elt(element) != 1 && !erreur) erreur = -9997;
    if (supprime) supprime_elt(element);
    return erreur;
}

int cree_courbe_isoparam(int code, int)
{
    allumefctm(code, istate[IS_COULEUR_FONCTION]);
    Dialogue d{code};
    int reponse = 0;
    while (d.etape != 0 && reponse == 0) {
        switch (d.etape) {
        case 1: reponse = etape_courbe(d); break;
        case 10: reponse = etape_parametre(d); break;
        default: reponse = etape_valeur(d); break;
        }
    }
    d.efface();
    int r = reponse;
    if (reponse == 0) {
        const int couche = d.fen > 0 ? nc[d.fen] : 0;
        // Only the element written here goes if its computation fails.
        int e = MAXELT_gen;
        r = ecrit_courbe_isoparam(code, d.type, istate[IS_TRAIT], couche, istate[IS_COULEUR], istate[IS_NB_COURBES], d.plan, d.courbe, d.t,
                                  d.position, &e);
        if (r == 0) r = exec_courbe_isoparam(code, e);
        if (r == 0) {
            prep_dmoins(code, 150, d.fen, e);
            pleltgeo_c(d.fen, e, 0, 0);
        } else {
            if (e != MAXELT_gen) supprime_elt(e);
            if (r < 0)
                xerreur(r);
            else
                dispe(r, 0, 0);
        }
        r = code;
    }
    allumefctm(code, 15);
    return r == ANNULE ? 0 : r;
}

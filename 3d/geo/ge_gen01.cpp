// The generic geometry writer, and the insertion of a piece file positioned on a plane that the
// user digitises.
#include "ge_gen.h"

#include <cstring>

#include "agc_dia.h"
#include "ap_svc.h"
#include "ba_dmo.h"
#include "ba_par.h"
#include "ba_mem.h"
#include "ba_pce.h"
#include "ba_sta.h"
#include "gr_ent.h"
#include "ba_trc.h"
#include "ba_vue.h"
#include "bd_loc.h"
#include "bd_geo.h"
#include "bdd.h"
#include "fi_pce.h"
#include "fi_sel.h"
#include "ge_ecr.h"
#include "ge_arc31.h"
#include "ge_ecr_arc.h"
#include "ba_cot.h"
#include "ge_cot11.h"
#include "ba_txt.h"
#include "bd_glo.h"
#include "ge_pts.h"
#include "ge_man.h"
#include "ge_blo.h"
#include "zvacis.h"
#include "ge_pla.h"
#include "ge_poi.h"

namespace {

// Bounded copy of a string into a buffer of n bytes.
void copie(char* dst, const char* src, size_t n)
{
    size_t l = 0;
    while (l + 1 < n && src[l]) l++;
    memcpy(dst, src, l);
    dst[l] = '\0';
}

int ecrit_texte_general(int* ent, double* dou, char str[][256], TRIPLET* tri, int* elt)
{
    TXT t{};
    t.type_texte = 26;
    t.typdef = ent[1];
    t.nofo_exec = ent[2];
    t.trait = ent[3];
    t.couleur = ent[7];
    t.groupe = ent[6];
    t.couche = ent[4];
    t.niveau = ent[5];
    t.nplan = ent[8];
    copie(t.nom_font, str[1], sizeof t.nom_font);
    t.nb_triplet = 1;
    t.t0 = tri[0];
    t.hautc = dou[0];
    t.ratiot = dou[1];
    t.anglet = dou[2];
    t.inclint = dou[3];
    t.balt = ent[10];
    t.mod_attache = ent[9];
    // The writer copies the text into the element; the block stays ours.
    const size_t n = strnlen(str[0], 255);
    t.len_texte = int(n + 1);
    t.texte = static_cast<char*>(mallocC(unsigned(t.len_texte)));
    if (!t.texte)
        return 6;
    memcpy(t.texte, str[0], n);
    t.texte[n] = '\0';
    const int r = ecrit_texte(1, &t, elt);
    freeC(t.texte, unsigned(t.len_texte));
    return r;
}

}  // namespace

int ecrit_geom_general(int code, int* ent, int* mod, double* dou, char str[][256], TRIPLET* tri)
{
    // A rewrite names no element here: the writers then find none to rewrite.
    int elt = MAXELT_gen;
    int r = 0;
    switch (code) {
    case 202:
        r = ecrit_pointgeom(ent[0], ent[1], ent[3], ent[4], ent[6], ent[7], ent[5], ent[8], ent[10], tri[0].p0,
                            tri[0].p1, tri[0].m0, tri[0].m1, tri[0].pt, tri[0].pt, &elt);
        break;
    case 212:
        r = ecrit_segmentgeom(ent[0], ent[1], ent[2], ent[3], ent[4], ent[6], ent[7], ent[5], ent[8], ent[10], 0.0,
                              0.0, 0.0, 0, 0, tri[0].p0, tri[0].p1, tri[1].p0, tri[1].p1, tri[0].m0, tri[0].m1,
                              tri[1].m0, tri[1].m1, tri[0].pt, tri[1].pt, tri[0].pt, tri[1].pt, dou[0], dou[1], &elt);
        break;
    case 230:
        r = ecrit_cerclegeom(ent[0], ent[1], ent[3], ent[4], ent[6], ent[7], ent[5], ent[8], ent[10], tri[0].p0,
                             tri[0].p1, tri[1].p0, tri[1].p1, tri[0].m0, tri[0].m1, tri[1].m0, tri[1].m1, tri[0].pt,
                             tri[1].pt, dou[0], &elt);
        break;
    case 232:
        r = ecrit_arcgeom(ent[0], ent[1], ent[2], ent[3], ent[4], ent[6], ent[7], ent[5], ent[8], ent[10], ent[9],
                          tri[0].p0, tri[0].p1, tri[1].p0, tri[1].p1, mod[0], tri[0].m0, tri[0].m1, tri[1].m0,
                          tri[1].m1, mod[1], mod[2], mod[3], tri[0].pt, tri[1].pt, dou[0], &elt);
        break;
    case 234:
        r = ecrit_arc3geom(ent[0], ent[2], ent[1], ent[3], ent[4], ent[6], ent[7], ent[5], ent[8], ent[9], tri[0].p0,
                           tri[0].p1, tri[1].p0, tri[1].p1, tri[2].p0, tri[2].p1, tri[0].m0, tri[0].m1, tri[1].m0,
                           tri[1].m1, tri[2].m0, tri[2].m1, mod[0], mod[1], mod[2], mod[3], 0.0, 0.0, 0.0, 0, 0,
                           tri[0].pt, tri[1].pt, tri[2].pt, ent[10], &elt);
        break;
    case 492:
        r = ecrit_texte_general(ent, dou, str, tri, &elt);
        break;
    default:
        return 0;
    }
    if (r == 0) return elt;
    return r < 0 ? r : 0;
}

int reaffecte_point(int elt, int plan, int p0, int m0, int p1, int m1, double pt[3])
{
    if (l_type(elt) != 1) return 231;
    const auto aucun = [](int p) { return p < 0 || p >= MAXELT_gen; };
    const int kind = aucun(p0) ? 1000 : aucun(p1) ? 1090 : 1070;
    double polaire[3] = {0, 0, 0};
    int n = elt;
    ecrit_pointgeom(0, kind, l_trait(elt), l_couche(elt), l_ngda(elt), l_groupe(elt), l_color(elt), plan, 0, p0, p1,
                    m0, m1, pt, polaire, &n);
    return 0;
}

namespace {

// The three digitised points of the positioning plane: references, modes and coordinates.
struct POINTS_PLAN {
    int nplan = 0, f1 = 0, p[8] = {}, m[8] = {}, pplan = 0, modf = 0, sortie = 0;
    double pt[4][3] = {};
};

int digitalise(POINTS_PLAN& d)
{
    return moniteur_base_plan3points(0, 1, &d.nplan, &d.f1, 12, 13, 571, &d.p[0], &d.p[1], &d.p[2], &d.p[3],
                                     &d.p[4], &d.p[5], &d.p[6], &d.p[7], &d.m[0], &d.m[1], &d.m[2], &d.m[3],
                                     &d.m[4], &d.m[5], &d.m[6], &d.m[7], &d.pplan, &d.modf, d.pt[0], d.pt[1],
                                     d.pt[2], d.pt[3], &d.sortie);
}

// Steps 7: the three points on the digitised ones (point references 1 to 3), the plane named, the points and the plane
// runs re-executed, every window redrawn. 0, or 17 at the first failure.
int positionne(int premier, const POINTS_PLAN& d, const char* nom)
{
    for (int k = 0; k < 3; k++)
        if (reaffecte_point(premier + k, d.nplan, d.p[2 * k + 2], d.m[2 * k + 2], d.p[2 * k + 3], d.m[2 * k + 3],
                            const_cast<double*>(d.pt[k + 1])))
            return ANNULE;
    e_snom(nom, premier + 3);
    reaffiche_panels_complets();
    int r = reexec_elt_elt_exec(premier, premier + 2, -1, -1, -1);
    for (int n = premier + 3; !r && n <= dernier_elt();) {
        const int t = l_type(n);
        if (t >= 10 && t <= 14) {
            r = reexec_elt_elt_exec(n, n + 4, -1, -1, -1);
            n += 5;
        } else {
            n++;
        }
    }
    for (int k = istate[IS_NB_FENETRES]; k >= 1; k--) redessine_c(ordfen[k], 1);
    return r ? 17 : 0;
}

}  // namespace

int lecture_plan_positionnement(int code, int)
{
    agt_allumefctm(code, 2);
    bool sauve = false;
    int r = monit_fin_fichier_en_cours();
    char nom[80] = "";
    POINTS_PLAN d;
    if (!r) {
        int err = 0;
        if (select_un_fic(0, sstate[21], sstate[2], const_cast<char*>("PCE"), nom, &err) == 1) {
            r = digitalise(d);
            if (!r) {
                char nom_plan[80] = "";
                moni_nom_plan(7, nom_plan);
                sauve = sauv_bdd_dmoins(0, 0) == 1;
                const int premier = dernier_elt() + 1;
                r = 17;
                char solides[256] = "", lu[256] = "";
                gen_nom_acis(nom, solides);
                // A file that cannot be read is named by the reader, in its one box; the piece
                // is as it was, so no undo is recorded for it and the picks' marks are drawn over.
                if (lire_bdd_elt_general(5, sstate[2], nom, solides, lu) == 1) {
                    r = 0;
                } else {
                    sauve = false;
                    redessine_toutes_fenetres();
                }
                if (!r && dernier_elt() > premier) r = positionne(premier, d, nom_plan);
            }
        }
    }
    agt_allumefctm(code, 15);
    // The undo restores the save: without one there is nothing to restore.
    if (sauve) prep_dmoins(code, 198, 0, 0);
    return r;
}

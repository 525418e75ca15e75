// Interface trajectories: initial values, reading, rewriting and creating a tool trajectory.
#include <cstring>

#include "agc_his.h"
#include "ba_cnv.h"
#include "ba_str.h"
#include "bd_max.h"
#include "bd_olt.h"
#include "bd_tra.h"

namespace {

const int TYPE_EXTREMITES = 4;
const int TYPE_PERCAGE = 1;
const int TYPP_PERCAGE = 5008;
const int TYPP_REEL3 = 4041;
const int TYPE_PROVISOIRE = 255;
const int TYPE_REMPLACANT = 30;

// The comment as a text of at most 79 characters, never read past the record's 80 bytes.
void commentaire_borne(const AGC_TRA& t, char* texte)
{
    size_t l = strnlen(t.commentaire, sizeof t.commentaire - 1);
    std::memcpy(texte, t.commentaire, l);
    texte[l] = '\0';
}

void ecrit_sens(const AGC_TRA& t)
{
    if (t.sens != 0)
        e_sensttra();
    else
        e_senshtra();
}

// Type, layer and colour of trajectory n; the database's writers answer 1 when done.
int ecrit_attributs_tra(const AGC_TRA& t, int n)
{
    if (e_typetra(t.type, n) < 1) return AGC_ERR_TYPE_TRA;
    if (e_couchetra(t.couche, n) < 1) return AGC_ERR_COUCHE_TRA;
    if (e_colortra(t.couleur, n) < 1) return AGC_ERR_COULEUR_TRA;
    return 0;
}

// Drilling keeps its reals one by one: entry, bottom and clearance points, then three values.
void ecrit_percage(AGC_TRA* t, int* err)
{
    const double* e = t->elt;
    const double x = e[0], y = e[1], z = e[2], d = e[3], p = e[4], c = e[7];
    const double r[9] = {x + d / 2.0, y, z - p, x, y, z + c, x, y, z};
    for (int i = 0; i < 9; i++) e_rtra(i, r[i], err);
    e_rtra(12, e[5], err);
    e_rtra(13, e[6], err);
    e_rtra(14, e[8], err);
    t->type = int_in(static_cast<int>(e[8]), "81,83,87") == 1 ? 8 : 18;
    e_typtrareel(t->typp);
}

// ajoute_tra answers 0 both for a failure and for the first trajectory: success is the last
// number moving on by one to the number answered.
int ajoute_tra_controle()
{
    int avant = dernier_tra();
    int n = ajoute_tra();
    if (n < 0 || n >= MAXTRA_gen || n != avant + 1 || dernier_tra() != n) return -1;
    return n;
}

}  // namespace

int agc_init_tra(AGC_TRA* t)
{
    t->pos_bdd = MAXTRA_gen;
    t->type = 0;
    t->couche = 0;
    t->couleur = 1;
    t->typp = 0;
    t->plan = 0;
    t->sens = 1;
    for (double& v : t->elt) v = 0.0;
    t->tempo = t->pene1 = t->pene2 = 0.0;
    std::memset(t->commentaire, 0, sizeof t->commentaire);
    t->tdep = t->type_pre = t->type_sui = 0;
    t->elt_dep = t->elt_dep_pre = t->elt_dep_sui = nullptr;
    t->tpog = 0;
    t->nbextrems = 0;
    t->adrext = nullptr;
    return 0;
}

int agc_lit_tra(int n, AGC_TRA* t)
{
    agc_init_tra(t);
    if (lit_tra(n) != 1) return AGC_ERR_TRA;
    int err = 0;
    t->pos_bdd = n;
    t->type = l_typetra(n);
    t->couche = l_couchetra(n);
    t->couleur = l_colortra(n);
    t->typp = l_typtrareel();
    int32_t plan = 0;
    l_ltra(1, &plan, &err);
    t->plan = plan;
    l_12tra(t->elt);
    t->sens = l_senstra();
    // The stored text may hold 255 characters: the record keeps the first 79.
    char texte[256] = {0};
    l_stra(0, texte, &err);
    texte[sizeof t->commentaire - 1] = '\0';
    std::strcpy(t->commentaire, texte);
    if (t->type == TYPE_EXTREMITES) {
        t->tpog = 1;
        int32_t nb = 0;
        l_adrtra_pol(3, &nb, &t->adrext, n);
        t->nbextrems = nb;
    }
    return 0;
}

// What the record does not carry (reals beyond the twelfth, draft orders) is stored from the
// trajectory buffer as it stands: the caller loads it with agc_lit_tra first.
int agc_ecrit_tra(int n, AGC_TRA t)
{
    int res = ecrit_attributs_tra(t, n);
    if (res != 0) return res;
    int err = 0;
    char texte[AGC_TEXTE_COURT];
    commentaire_borne(t, texte);
    e_typtrareel(t.typp);
    e_ltra(1, t.plan, &err);
    e_12tra(t.elt);
    e_stra(0, texte, &err);
    if (t.typp == TYPP_REEL3) {
        double r3 = t.elt[3] == 0.0 ? 1.0 : (t.elt[3] == 4.0 ? 3.0 : 2.0);
        e_rtra(3, r3, &err);
    }
    if (t.type == TYPE_EXTREMITES) e_adrtra_pol(3, t.nbextrems, t.adrext, n);
    ecrit_sens(t);
    if (err != 0) return err;
    return ecrit_tra(n) == 1 ? 0 : AGC_ERR_TRA;
}

int agc_cree_tra(AGC_TRA* t)
{
    int err = 0;
    char texte[AGC_TEXTE_COURT];
    commentaire_borne(*t, texte);
    raz_tra();
    e_ltra(1, t->plan, &err);
    e_stra(0, texte, &err);
    if (t->type == TYPE_PERCAGE && t->typp == TYPP_PERCAGE) {
        ecrit_percage(t, &err);
    } else {
        if (t->type == TYPE_PROVISOIRE) t->type = TYPE_REMPLACANT;
        e_12tra(t->elt);
        e_typtrareel(t->typp);
    }
    ecrit_sens(*t);
    int n = ajoute_tra_controle();
    if (n < 0) return AGC_ERR_TRA;
    t->pos_bdd = n;
    if (t->type == TYPE_EXTREMITES) {
        t->tpog = 1;
        e_adrtra_pol(3, t->nbextrems, t->adrext, n);
    }
    return ecrit_attributs_tra(*t, n);
}

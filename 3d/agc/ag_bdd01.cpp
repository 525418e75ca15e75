// The interface's database handle: exchange buffers, piece file, window records, piece queries
// and undo.
#include <cmath>
#include <cstdio>
#include <cstring>

#include "ag_bdd.h"
#include "agc.h"
#include "ba_cal.h"
#include "ba_dmo.h"
#include "ba_ini.h"
#include "bd_glo.h"
#include "bd_cyc.h"
#include "bd_fic.h"
#include "bd_gen.h"
#include "bd_geo.h"
#include "bd_loc.h"
#include "bd_pro.h"
#include "bd_tra.h"
#include "bd_uti.h"
#include "fi_abs.h"

int bufi[10];
double bufr[10];
char bufs[AGC_TAILLE_BUFS];

AG_INTERNE int (*agc_classe_cycle[4])(int nofo) = {fonc_tou_c, fonc_edm_c, fonc_fra_c, fonc_u3d_c};

int agc_raz_buf(void)
{
    for (int& b : bufi)
        b = 0;
    for (double& b : bufr)
        b = 0.0;
    std::memset(bufs, 0, sizeof bufs);
    return 0;
}

// ---------------------------------------------------------------------------------------------
// Parameter tables. Invariant: a table is held exactly while its count is above 0, and its
// block has count * its element size bytes.

namespace {

constexpr unsigned TAILLE_L = sizeof(int32_t);
constexpr unsigned TAILLE_R = sizeof(double);
constexpr unsigned TAILLE_S = AGC_TEXTE_COURT;

void libere_tables(AGC_BDD* bdd)
{
    if (bdd->nbs > 0)
        freeC(bdd->tabs, (unsigned)bdd->nbs * TAILLE_S);
    bdd->nbs = 0;
    bdd->tabs = nullptr;
    if (bdd->nbr > 0)
        freeC(bdd->tabr, (unsigned)bdd->nbr * TAILLE_R);
    bdd->nbr = 0;
    bdd->tabr = nullptr;
    if (bdd->nbl > 0)
        freeC(bdd->tabl, (unsigned)bdd->nbl * TAILLE_L);
    bdd->nbl = 0;
    bdd->tabl = nullptr;
}

void copie_texte(char* dst, const char* src, size_t taille)
{
    std::snprintf(dst, taille, "%s", src);
}

// Tolerances of the interface: distance, small value, pi, infinity.
void fixe_tolerances(double distance)
{
    affecte_tolc(distance, 1e-08, 4 * std::atan(1.0), 999999999.9);
}

constexpr double TOL_DISTANCE = 0.0001;

// The version numbers of the piece format (edition kind 2). Asking them names the edition: the
// program's own edition is put back.
void versions_piece(int* version, int* release, char* date)
{
    const int32_t edition = cas_bdd_produit;
    char nom_edition[sizeof nom_bdd_produit];
    std::memcpy(nom_edition, nom_bdd_produit, sizeof nom_edition);
    char produit[sizeof nom_bdd_produit] = "";
    initialise_version_nom(2, version, release, date, produit);
    cas_bdd_produit = edition;
    std::memcpy(nom_bdd_produit, nom_edition, sizeof nom_edition);
}

}  // namespace

int agc_init_bdd(AGC_BDD* bdd)
{
    bdd->adr[0] = 0;
    bdd->nom[0] = 0;
    bdd->adrsyst[0] = 0;
    copie_texte(bdd->adrptp, "ptp/", sizeof bdd->adrptp);
    copie_texte(bdd->nomptp, "PTP", sizeof bdd->nomptp);
    bdd->nbptp = 0;
    bdd->nbl = bdd->nbr = bdd->nbs = 0;
    bdd->tabl = nullptr;
    bdd->tabr = nullptr;
    bdd->tabs = nullptr;
    int version = 0, release = 0;
    char date[16] = "";
    versions_piece(&version, &release, date);
    char texte[256] = "";
    chaine_logo_version(version, release, date, texte);
    copie_texte(bdd->version_gc, texte, sizeof bdd->version_gc);
    return 0;
}

int agc_allocation_bdd(const char*, AGC_BDD* bdd)
{
    agc_init_bdd(bdd);
    if (ouvre_alloue_bdd("") != 0)
        return AGC_ERR_OUVERTURE;
    fixe_tolerances(TOL_DISTANCE);
    return 0;
}

int agc_desallocation_bdd(const char*, AGC_BDD* bdd)
{
    libere_tables(bdd);
    agc_sup_ptp(bdd);
    ferme_desalloue_bdd();
    return 0;
}

int agc_sup_ptp(AGC_BDD*) { return 0; }

int agc_lit_bdd(AGC_BDD* bdd)
{
    // The tables are emptied and not filled again: nothing below reads them.
    libere_tables(bdd);
    if (bdd->nom[0] == 0)
        copie_texte(bdd->nom, "SAUV_BDD", sizeof bdd->nom);
    int version = 0, release = 0;
    char date[16] = "";
    versions_piece(&version, &release, date);
    GLOBALE entete{};
    int r = lire_bdd_bin(0, bdd->adr, bdd->nom, 0, &version, &entete);
    if (r >= 0)
        desalloue_stucture_globale(&entete);
    // The file layer answers 0 for a piece read; 1 is taken as a success too.
    if (r != 0 && r != 1)
        return r;
    // The distance tolerance stays the piece's current one.
    fixe_tolerances(tolC > 0 ? tolC : TOL_DISTANCE);
    return 0;
}

namespace {

// One field of a block: count, type and zeroed values.
bool champ(GLOBALE* g, int k, int type, int32_t nb)
{
    char* v = nullptr;
    if (!alloue_champs_globale(nb, type, &v) || !v)
        return false;
    g->typ[k] = (int16_t)type;
    g->nbe[k] = nb;
    g->chp[k] = v;
    std::memset(g->chp[k], 0, (size_t)nb * determine_taille_globale(type));
    return true;
}

// The smallest header the file layer reads back: the general block alone, with the version,
// the counts, the product name and date, and the piece's tolerance and coefficients.
bool entete_minimale(GLOBALE* e)
{
    if (!alloue_stucture_globale(1, e) || !champ(e, 0, GLO_GLOBALE, 1))
        return false;
    GLOBALE* g = reinterpret_cast<GLOBALE*>(e->chp[0]);
    if (!alloue_stucture_globale(3, g) || !champ(g, 0, GLO_INT2, 6) || !champ(g, 1, GLO_TXT80, 13) ||
        !champ(g, 2, GLO_REEL8, 3))
        return false;
    int version = 0, release = 0;
    char date[16] = "";
    lit_caracs_version(1, &version, &release, date);
    auto* s = reinterpret_cast<int16_t*>(g->chp[0]);
    s[0] = (int16_t)version;
    s[1] = (int16_t)release;
    s[2] = (int16_t)nb_entites_fichier_geo();
    s[3] = (int16_t)nb_entites_fichier_pro();
    s[4] = (int16_t)nb_entites_fichier_tra();
    s[5] = (int16_t)nb_entites_fichier_eta();
    indique_nom_version(g->chp[1]);
    std::snprintf(g->chp[1] + AGC_TEXTE_COURT, AGC_TEXTE_COURT, "%s", date);
    auto* d = reinterpret_cast<double*>(g->chp[2]);
    d[0] = tolc_bdd_uni_gen[indpiece_bdd];
    d[1] = coef_bdd_uni_gen[indpiece_bdd];
    d[2] = coef_bdd_dim_gen[indpiece_bdd];
    return true;
}

}  // namespace

int agc_ecrit_bdd(AGC_BDD* bdd)
{
    // A file with an empty header could never be read back: it carries the general block.
    GLOBALE entete{};
    int r = entete_minimale(&entete) ? ecrit_bdd_bin(bdd->adr, bdd->nom, &entete) : AGC_ERR_ALLOCATION;
    desalloue_stucture_globale(&entete);
    // The file layer answers 0 for a piece written; 1 is taken as a success too.
    return r == 1 ? 0 : r;
}

int agc_ouvre_bdd(const char*) { return ouvre_bdd(); }

int agc_ferme_bdd(const char*)
{
    ferme_bdd();
    return 0;
}

int agc_sup_bdd(const char*)
{
    ferme_bdd();
    return ouvre_bdd();
}

// ---------------------------------------------------------------------------------------------
// Window records.

int agc_init_fen(AGC_FEN* fen)
{
    fen->gl = fen->gi = fen->di = fen->cl = 1;
    fen->bc = fen->pr = 0;
    fen->bf = 1;
    fen->nc = fen->np = 0;
    fen->tp = 10;
    fen->xbg = 0.0;
    fen->ybg = 0.00996;
    fen->lar = fen->hau = 1.0;
    fen->xmi = -129.833937;
    fen->ymi = -80.0;
    fen->xma = 129.833937;
    fen->yma = 80.0;
    fen->coe = 1.0;
    return 0;
}

namespace {

constexpr int NB_ENTIERS_FEN = 10;
constexpr int NB_REELS_FEN = 9;
constexpr int LONG_TEXTE_FEN = 64;
// A table of more entries than this could not be sized in the allocator's unsigned bytes.
constexpr int64_t NB_MAX_TABLE = 0x7FFFFFFF / AGC_TEXTE_COURT;

bool compte_valide(int64_t ancien, int64_t ajout, int64_t minimum)
{
    return ajout >= minimum && ancien >= 0 && ancien + ajout <= NB_MAX_TABLE;
}

}  // namespace

int agc_cree_1fen(AGC_BDD* bdd, AGC_FEN fen)
{
    // The per-window counts come from the header of the integer table: without a whole header,
    // or with counts too small for a window record, nothing is appended.
    if (!bdd->tabl || bdd->nbl <= AGC_PTP_NBS_FEN)
        return AGC_ERR_ALLOCATION;
    const int32_t nl = bdd->tabl[AGC_PTP_NBL_FEN];
    const int32_t nr = bdd->tabl[AGC_PTP_NBR_FEN];
    const int32_t ns = bdd->tabl[AGC_PTP_NBS_FEN];
    if (!compte_valide(bdd->nbl, nl, NB_ENTIERS_FEN) || !compte_valide(bdd->nbr, nr, NB_REELS_FEN) ||
        !compte_valide(bdd->nbs, ns, 0) || (bdd->nbr > 0 && !bdd->tabr) || (bdd->nbs > 0 && !bdd->tabs))
        return AGC_ERR_ALLOCATION;
    const int32_t nbl = bdd->nbl + nl, nbr = bdd->nbr + nr, nbs = bdd->nbs + ns;
    auto* tabl = static_cast<int32_t*>(mallocC((unsigned)nbl * TAILLE_L));
    auto* tabr = static_cast<double*>(mallocC((unsigned)nbr * TAILLE_R));
    char(*tabs)[AGC_TEXTE_COURT] = nullptr;
    if (nbs > 0)
        tabs = static_cast<char(*)[AGC_TEXTE_COURT]>(mallocC((unsigned)nbs * TAILLE_S));
    if (!tabl || !tabr || (nbs > 0 && !tabs)) {
        freeC(tabl, (unsigned)nbl * TAILLE_L);
        freeC(tabr, (unsigned)nbr * TAILLE_R);
        if (nbs > 0)
            freeC(tabs, (unsigned)nbs * TAILLE_S);
        return AGC_ERR_ALLOCATION;
    }
    std::memcpy(tabl, bdd->tabl, (size_t)bdd->nbl * TAILLE_L);
    if (bdd->nbr > 0)
        std::memcpy(tabr, bdd->tabr, (size_t)bdd->nbr * TAILLE_R);
    if (bdd->nbs > 0)
        std::memcpy(tabs, bdd->tabs, (size_t)bdd->nbs * TAILLE_S);
    std::memset(tabl + bdd->nbl, 0, (size_t)nl * TAILLE_L);
    std::memset(tabr + bdd->nbr, 0, (size_t)nr * TAILLE_R);
    const int32_t entiers[NB_ENTIERS_FEN] = {fen.gl, fen.gi, fen.di, fen.cl, fen.bc,
                                             fen.pr, fen.bf, fen.nc, fen.np, fen.tp};
    const double reels[NB_REELS_FEN] = {fen.xbg, fen.ybg, fen.lar, fen.hau, fen.xmi,
                                        fen.ymi, fen.xma, fen.yma, fen.coe};
    std::memcpy(tabl + bdd->nbl, entiers, sizeof entiers);
    std::memcpy(tabr + bdd->nbr, reels, sizeof reels);
    for (int32_t i = bdd->nbs; i < nbs; i++) {
        std::memset(tabs[i], 0, TAILLE_S);
        std::memset(tabs[i], '1', LONG_TEXTE_FEN);
    }
    libere_tables(bdd);
    tabl[AGC_PTP_NB_FEN] += 1;
    bdd->tabl = tabl;
    bdd->tabr = tabr;
    bdd->tabs = tabs;
    bdd->nbl = nbl;
    bdd->nbr = nbr;
    bdd->nbs = nbs;
    return 0;
}

// ---------------------------------------------------------------------------------------------
// Piece queries and undo.

int agc_dernier_elt(void) { return dernier_elt(); }
int agc_dernier_cyc(void) { return dernier_pro(); }
int agc_dernier_tra(void) { return dernier_tra(); }

int agc_type_usinages(void)
{
    // Values of the kinds: turning, EDM, milling; 3D machining counts as milling.
    int vu[3] = {0, 0, 0};
    const int valeur[3] = {1, 2, 4};
    for (int p = suivant_pro(0), prec = 0; p < MAXPRO_gen && p > prec; prec = p, p = suivant_pro(p)) {
        if (!valid_pro(p))
            continue;
        const int nb = tes_cyc_pro(p);
        for (int i = 0; i < nb; i++) {
            const int nofo = l_tycyc_pro(i, p);
            if (!vu[0] && agc_classe_cycle[0](nofo))
                vu[0] = 1;
            else if (!vu[1] && agc_classe_cycle[1](nofo))
                vu[1] = 1;
            else if (!vu[2] && agc_classe_cycle[2](nofo))
                vu[2] = 1;
            else if (!vu[2] && agc_classe_cycle[3](nofo))
                vu[2] = 1;
        }
    }
    return vu[0] * valeur[0] + vu[1] * valeur[1] + vu[2] * valeur[2];
}

int agc_prep_dmoins(int nofo, int nofo_annule, int argument, int elt)
{
    if (nofo == 0 || nofo_annule == 0)
        return annule_dmoins();
    return prep_dmoins(nofo, nofo_annule, argument, elt);
}

int agc_annule_dmoins(void) { return annule_dmoins(); }

// Interim bodies of services whose owners are not written yet, each listed in doc/interim.md
// with its owner; each goes when its owner arrives.
#include "ap_svc.h"
#include "ba_interim.h"
#include "ba_dem.h"
#include "ba_maj_svc.h"
#include "ba_mat.h"
#include "ba_cou.h"
#include "ba_plt.h"
#include "io_pan.h"
#include "agc_svc.h"
#include "fi_tab.h"
#include "ge_blo.h"
#include "zvlwk.h"
#include "zvgda.h"
#include "ba_std.h"
#include "zvob.h"
#include "ba_cal.h"
#include "bd_geo.h"
#include "bd_loc.h"
#include "bd_max.h"
#include "bd_pla.h"
#include "ba_sta.h"
#include "ba_mem.h"
#include "ge_man.h"
#include "ge_blo_mat.h"

#include <cstdio>
#include <string>
#include <cstring>

// Interim obstacle commands until the obstacle library is written; listed in doc/interim.md.
// Reached by the dispatcher: not handled yet; each notes its call in the journal and gives 0.

int initialisation_obstacle(int, int) { return interim_commande("initialisation_obstacle"); }
int maj_fichiers_obstacle(int, int) { return interim_commande("maj_fichiers_obstacle"); }

// Interim switch to another database window: notes its call in the start-up journal. Listed in
// doc/interim.md.
int traite_fenetre_bdd_quelconque(int bdd)
{
    char t[48];
    snprintf(t, sizeof t, "traite_fenetre_bdd_quelconque %d", bdd);
    journal_demarrage(t);
    return 0;
}

// Interim switch of every window to database n without redrawing; listed in doc/interim.md.
int traite_fenetre_bdd_quelconque_ssredess(int n)
{
    if (n != 0) {
        passerelle_bdd(n);
        if (indice_passerelle_bdd() != n) return 0;
    } else {
        passerelle_bdd(0);
    }
    istate[128] = n + 1;
    if (istate[35] > lit_max_pla()) istate[35] = 1;
    for (int w = 1; w < NB_FENETRES_STATE; w++) {
        bd[w] = n;
        ax[w] = n == 1 ? 0 : 1;
    }
    reaffiche_panels();
    return 1;
}

// Interim symbol and door-frame services of the architecture library that the standard
// data-file commands call; listed in doc/interim.md. Each notes its call in the start-up journal
// and answers the test's script, else its default: nothing written (1), loaded (0), nothing found (1);
// a loader fails with 1 when ZV_ECHEC names it.
namespace {

int note(const char* nom, const char* repertoire, const char* fichier, int defaut)
{
    char ligne[400];
    if (repertoire)
        std::snprintf(ligne, sizeof ligne, "%s %s %s", nom, repertoire, fichier);
    else
        std::snprintf(ligne, sizeof ligne, "%s", nom);
    journal_demarrage(ligne);
    if (interim_echec(nom))
        return 1;
    return appel_interim_etat(nom, 0, 0, defaut);
}

}  // namespace

int ecriture_obstacle_huisserie_symbole_nom_affecte(const char* repertoire, const char* nom)
{
    return note("ecriture_obstacle_huisserie_symbole_nom_affecte", repertoire, nom, 1);
}

int lecture_obstacle_symbole_nom_affecte(const char* repertoire, const char* nom)
{
    return note("lecture_obstacle_symbole_nom_affecte", repertoire, nom, 0);
}

int lecture_obstacle_huisserie_nom_affecte(const char* repertoire, const char* nom)
{
    return note("lecture_obstacle_huisserie_nom_affecte", repertoire, nom, 0);
}

int test_existence_obstacle_huisserie_symbole_nom_affecte(const char* repertoire, const char* nom)
{
    return note("test_existence_obstacle_huisserie_symbole_nom_affecte", repertoire, nom, 1);
}

int traitement_params_lecture_huisserie_symbole(void)
{
    return note("traitement_params_lecture_huisserie_symbole", nullptr, nullptr, 0);
}

// The sizes of the symbol last loaded: those a test puts in caracs_symbole_courant.
int decodage_caracs_symbole_bloc(double* a, double* b, double* c)
{
    *a = caracs_symbole_courant[0];
    *b = caracs_symbole_courant[1];
    *c = caracs_symbole_courant[2];
    return note("decodage_caracs_symbole_bloc", nullptr, nullptr, 0);
}

int decodage_caracs_huisserie_ouverture(double* a, double* b, double* c)
{
    *a = *b = *c = 0;
    return note("decodage_caracs_huisserie_ouverture", nullptr, nullptr, 0);
}

int retour_fenetre_bddbase(void) { return note("retour_fenetre_bddbase", nullptr, nullptr, 0); }

// Interim symbol and frame loading of the imports; listed in doc/interim.md.
double caracs_symbole_courant[3] = {1.0, 1.0, 1.0};

// The record name "name|index|" (sortie holds LONG_NOM_MAX + 1 bytes); 1.
int encode_indice_huisserie_symbole(char* nom, int indice, char* sortie)
{
    snprintf(sortie, LONG_NOM_MAX + 1, "%s|%d|", nom ? nom : "", indice);
    return 1;
}

// "name|number|": the name (the text before the first bar, the whole text without one) and the
// number rounded; 1, or 0 with index 0 without the second bar.
int decode_indice_huisserie_symbole(const char* texte, int* indice, char* nom)
{
    *indice = 0;
    const char* b1 = std::strchr(texte, '|');
    const size_t n = b1 ? size_t(b1 - texte) : std::strlen(texte);
    std::memcpy(nom, texte, n);
    nom[n] = 0;
    const char* b2 = b1 ? std::strchr(b1 + 1, '|') : nullptr;
    if (!b2)
        return 0;
    *indice = int(std::strtod(std::string(b1 + 1, b2).c_str(), nullptr) + 0.5);
    return 1;
}

// Interim drawers of door and window frames and of symbols: nothing is drawn.
int trace_huisserie(int, int, int, int, int) { return 0; }

// Interim obstacle drawing (listed in doc/interim.md): the placed obstacle draws nothing yet.
int trace_obstacle(int, int, OBSTACLE, MTXCONV) { return 0; }
int trace_symbole(int, int, int, int, int) { return 0; }

// No frame or symbol shape: the opening or symbol keeps its plain box.
int calcul_huisserie_symbole_ouverture(int, int, int) { return 0; }

// Interim outline of a set of elements: the rectangle of their enclosing box, no facets.
namespace {

bool dans_ensemble(int cas, int e)
{
    if (!valid_elt(e))
        return false;
    if (cas == 0 || cas == 2)
        return l_visu(e) != 0;
    if (cas > 0)
        return l_manip(e) != 0;
    return l_couche(e) == -cas;
}

template <typename T> void libere(T*& p, int n)
{
    if (p && n > 0)
        freeC(p, (unsigned)(n * sizeof(T)));
}

}  // namespace

int calcul_obstacle(int cas, int, int cobs, double, OBSTACLE* obs)
{
    if (!obs || cobs < 0 || cobs >= NB_SLOTS_OBS)
        return 0;
    if (cas == 0 || cas == 3)
        init_obstacle(obs);
    double b[6] = {infiniC, infiniC, infiniC, -infiniC, -infiniC, -infiniC};
    for (int e = 4; !fin_elt(e); ++e)
        if (dans_ensemble(cas, e))
            calcul_boite_elt(e, b);
    if (cas == 0 || cas == 3)
        memcpy(obs->fca, b, sizeof b);
    obs->nbc[cobs] = 0;
    obs->cou[cobs] = nullptr;
    obs->tra[cobs] = obs->lay[cobs] = obs->frc[cobs] = nullptr;
    obs->nbp[cobs] = nullptr;
    obs->pts[cobs] = nullptr;
    if (b[0] > b[3])
        return 0;
    auto* cou = (int32_t*)mallocC(sizeof(int32_t));
    auto* tra = (int16_t*)mallocC(sizeof(int16_t));
    auto* lay = (int16_t*)mallocC(sizeof(int16_t));
    auto* frc = (int16_t*)mallocC(sizeof(int16_t));
    auto* nbp = (int32_t*)mallocC(sizeof(int32_t));
    auto* pts = (double*)mallocC(15 * sizeof(double));
    if (!cou || !tra || !lay || !frc || !nbp || !pts) {
        libere(cou, 1), libere(tra, 1), libere(lay, 1), libere(frc, 1), libere(nbp, 1), libere(pts, 15);
        return 0;
    }
    *cou = 1, *tra = 0, *lay = 0, *frc = 0, *nbp = 5;
    const double c[5][2] = {{b[0], b[1]}, {b[3], b[1]}, {b[3], b[4]}, {b[0], b[4]}, {b[0], b[1]}};
    for (int k = 0; k < 5; ++k) {
        pts[3 * k] = c[k][0];
        pts[3 * k + 1] = c[k][1];
        pts[3 * k + 2] = b[2];
    }
    obs->nbc[cobs] = 1;
    obs->cou[cobs] = cou;
    obs->tra[cobs] = tra;
    obs->lay[cobs] = lay;
    obs->frc[cobs] = frc;
    obs->nbp[cobs] = nbp;
    obs->pts[cobs] = pts;
    return 0;
}

int desalloue_obstacle(OBSTACLE* obs)
{
    if (!obs)
        return 0;
    for (int k = 0; k < 4; ++k) {
        const int n = obs->nbc[k];
        int points = 0;
        for (int i = 0; obs->nbp[k] && i < n; ++i)
            points += obs->nbp[k][i];
        libere(obs->pts[k], 3 * points);
        libere(obs->cou[k], n);
        libere(obs->tra[k], n);
        libere(obs->lay[k], n);
        libere(obs->frc[k], n);
        libere(obs->nbp[k], n);
    }
    int sommets = 0, normales = 0;
    for (int i = 0; i < obs->nbg; ++i) {
        sommets += obs->npg ? obs->npg[i] : 0;
        normales += obs->npn ? obs->npn[i] : 0;
    }
    libere(obs->pol, 3 * sommets);
    libere(obs->nor, 3 * normales);
    libere(obs->fce, obs->nbg);
    libere(obs->npg, obs->nbg);
    libere(obs->npn, obs->nbg);
    return 0;
}

// Interim placement of an obstacle on a frame or symbol element until the obstacles are written;
// listed in doc/interim.md. The obstacle's own frame is put at the element's first material
// point, axes unchanged, scaled by echelle; variant 0. 1 when the element has no material point
// (the placement is then the identity at the origin), else 0.
int affecte_mtx_obstacle(int, double echelle, OBSTACLE*, MTXCONV* mtx, int* cobs, int, int nch, int ind)
{
    std::memset(mtx, 0, sizeof *mtx);
    for (int k = 0; k < 3; ++k)
        mtx->mat[4 * k] = echelle;
    if (cobs)
        *cobs = 0;
    int nb = 0;
    double* pts = nullptr;
    int lu = nch < 0 ? lit_adr_liste_points_matiere_bloc(&nb, &pts, ind)
                     : lit_adr_liste_points_matiere_bloc_grp(&nb, &pts, nch, ind);
    if (!lu || !pts || nb < 1)
        return 1;
    std::memcpy(mtx->ori.pt, pts, sizeof mtx->ori.pt);
    return 0;
}

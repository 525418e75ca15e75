// Window snapshots (ETAT): taken from the state blocks and the window's attributes, put back
// with or without the current layer, material, colour and profile; the element filter test.
#include "ba_eta.h"

#include <cstdlib>
#include <cstring>

#include "ba_sta.h"
#include "ba_svc.h"

namespace {

// The element-kind flags of bstate, in the order the inversion walks them.
const int drapeaux_genres[17] = {8, 9, 306, 10, 549, 307, 34, 38, 41, 59, 65, 122, 144, 191, 192, 332, 333};

// The snapshot memorise_annule_etat_a_t keeps for recupere_etat_a_t.
ETAT garde;

// An inclusive range of kinds and the index in bstate of the flag that shows them.
struct Regle {
    int premier, dernier, drapeau;
};
// Several ranges may share a flag, and a kind in no range, such as 9, is never hidden by this
// table. Flag 57 is not in drapeaux_genres, so inverting or clearing the flags leaves kinds 600 to
// 999 alone.
const Regle regles[] = {
    {1, 1, 8},       {203, 207, 8},   {2, 2, 9},       {4, 4, 549},     {5, 5, 306},
    {40, 41, 122},   {3, 3, 10},      {63, 63, 10},    {6, 6, 307},     {66, 66, 307},
    {100, 103, 34},  {110, 125, 38},  {150, 169, 59},  {200, 200, 65},  {201, 201, 144},
    {210, 210, 144}, {202, 202, 333}, {80, 80, 41},    {26, 28, 191},   {20, 25, 192},
    {600, 999, 57},
};

}  // namespace

int initialise_etats_a_t(int w, int, ETAT* e)
{
    init_trietat(e);
    // The sign carries the filter's state and the size the current value: layer 5 is kept as 5
    // with the filter on and as -5 with it off. The plane is different: its number is lost when
    // its filter is off.
    e->couche = bc[w] ? istate[IS_COUCHE] : -istate[IS_COUCHE];
    e->plan = bp[w] ? np[w] : -1;
    e->niveau = bn[w] ? istate[IS_MATERIAU] : -istate[IS_MATERIAU];
    e->couleur = istate[IS_COULEUR];
    e->profil = istate[IS_PROFIL];
    e->oui_3d = bstate[BS_OUI_3D];
    int* tri[] = {&e->tripts, &e->triseg, &e->tridro, &e->triarc, &e->tricer, &e->triplg,
                  &e->trihac, &e->tribez, &e->trisur, &e->tripol, &e->trivol, &e->triblo,
                  &e->triouv, &e->tritxt, &e->tricot, &e->trihui, &e->trisym};
    // Paired by position with tri, and the same pairs stand in reinjecte_etats_a_t_gen. A change
    // in one list must be made in the other, or flags come back under another kind.
    const int source[] = {8, 9, 306, 10, 307, 549, 122, 34, 38, 41, 59, 65, 144, 191, 192, 332, 333};
    for (int k = 0; k < 17; ++k)
        *tri[k] = bstate[source[k]];
    e->trigil = gi[w];
    e->trigli = gl[w];
    e->tritex = di[w];
    e->tricyc = cl[w];
    e->trialt = ba[w];
    e->colill = bstate[BS_COLILL];
    e->alt = al[w];
    memcpy(e->cv, cv[w], sizeof e->cv);
    memcpy(e->qk, qk[w], sizeof e->qk);
    memcpy(e->pv, pv[w], sizeof e->pv);
    memcpy(e->fc, fc[w], sizeof e->fc);
    memcpy(e->fn, fn[w], sizeof e->fn);
    memcpy(e->fp, fp[w], sizeof e->fp);
    memcpy(e->cl, bits_filtre_couleur, sizeof e->cl);
    return 0;
}

int reinjecte_etats_a_t_gen(int activation, int w, int, ETAT* e)
{
    if (e->plan >= 0) {
        bp[w] = 1;
        np[w] = e->plan;
    } else {
        // np is left as it is, since the snapshot has no plane number to give back.
        bp[w] = 0;
    }
    bc[w] = e->couche < 1 ? 0 : 1;
    bn[w] = e->niveau < 1 ? 0 : 1;
    // Without activation the current layer, material, colour and profile stay. The kind flags and
    // the colour filter further down are written in both cases, and they are shared by all
    // windows.
    if (activation) {
        istate[IS_COULEUR] = e->couleur;
        istate[IS_COUCHE] = std::abs(e->couche);
        istate[IS_MATERIAU] = std::abs(e->niveau);
        bstate[BS_OUI_3D] = e->oui_3d;
        istate[IS_PROFIL] = e->profil;
        bstate[BS_COLILL] = e->colill;
    }
    const int* tri[] = {&e->tripts, &e->triseg, &e->tridro, &e->triarc, &e->tricer, &e->triplg,
                        &e->trihac, &e->tribez, &e->trisur, &e->tripol, &e->trivol, &e->triblo,
                        &e->triouv, &e->tritxt, &e->tricot, &e->trihui, &e->trisym};
    const int cible[] = {8, 9, 306, 10, 307, 549, 122, 34, 38, 41, 59, 65, 144, 191, 192, 332, 333};
    for (int k = 0; k < 17; ++k)
        bstate[cible[k]] = *tri[k];
    gi[w] = e->trigil;
    gl[w] = e->trigli;
    di[w] = e->tritex;
    cl[w] = e->tricyc;
    ba[w] = e->trialt;
    al[w] = e->alt;
    memcpy(cv[w], e->cv, sizeof e->cv);
    memcpy(pv[w], e->pv, sizeof e->pv);
    memcpy(qk[w], e->qk, sizeof e->qk);
    memcpy(fc[w], e->fc, sizeof e->fc);
    memcpy(fp[w], e->fp, sizeof e->fp);
    memcpy(fn[w], e->fn, sizeof e->fn);
    memcpy(bits_filtre_couleur, e->cl, sizeof e->cl);
    return 0;
}

int reinjecte_etats_a_t(int w, int inutile, ETAT* e) { return reinjecte_etats_a_t_gen(1, w, inutile, e); }

int reinjecte_etats_ss_activation(int w, ETAT* e) { return reinjecte_etats_a_t_gen(0, w, 0, e); }

int traite_etat_a_t(int genre, int couleur, int trait)
{
    for (const Regle& r : regles)
        if (genre >= r.premier && genre <= r.dernier && !bstate[r.drapeau])
            return 0;
    // With BS_COLILL set these kinds skip the colour test but still have to pass those on line
    // type and thickness.
    const bool sans_couleur = bstate[BS_COLILL] && (genre == 5 || genre == 6 || genre == 9 || genre == 19 || genre == 66);
    if (!sans_couleur && !recup_couleur_visible(couleur))
        return 0;
    // trait packs two values: 305 is type 5 with thickness 3.
    return recup_type_trait_visible(trait % 100) && recup_epaisseur_visible(trait / 100) ? 1 : 0;
}

int inverse_affiche_etat_a_t(void)
{
    for (int d : drapeaux_genres) {
        bstate[d] = !bstate[d];
        reaffiche_un_item_panels(2, d);
    }
    return 0;
}

int memorise_annule_etat_a_t(void)
{
    // There is a single snapshot, so a second call before recupere_etat_a_t would replace the
    // saved flags with the zeros set below.
    initialise_etats_a_t(0, 0, &garde);
    for (int d : drapeaux_genres)
        bstate[d] = 0;
    return 0;
}

// Restores with activation, so a layer, material, colour or profile chosen since the snapshot is
// replaced too.
int recupere_etat_a_t(void) { return reinjecte_etats_a_t(0, 0, &garde); }

int reinit_tout_etat(void)
{
    ETAT e;
    init_trietat(&e);
    // Each window gets the same default state; without activation the current layer, material,
    // colour and profile are kept.
    for (int w = 0; w < NB_FENETRES_STATE; ++w)
        reinjecte_etats_a_t_gen(0, w, 0, &e);
    return 0;
}

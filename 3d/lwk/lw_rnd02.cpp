// The batch of facades and sections: its table of entries with the display state each was added
// under, the entries added and removed from the dialog, its binary file, and the run that renders
// every entry into a piece file.
#include "lw_cmd.h"
#include "lw_drv.h"
#include "lw_rnd.h"
#include "lw_tab.h"
#include "zvlwk.h"

#include "agc_bdd.h"
#include "agc_dia.h"
#include "ba_dem.h"
#include "ba_eta.h"
#include "ba_ini.h"
#include "ba_mem.h"
#include "ba_pce.h"
#include "ba_sta.h"
#include "ba_str.h"
#include "bd_eta.h"
#include "bd_fic.h"
#include "bd_glo.h"
#include "bd_loc.h"
#include "bd_pla.h"
#include "fi_pce.h"
#include "gr_fen.h"
#include "gr_fen_trav.h"
#include "io_fer.h"
#include "io_pan.h"
#include "x11_des.h"
#include "x11_lst.h"
#include "x11_sys.h"

#include <cstring>

// Three fields of nb_batch values each, always: the kinds, the parameter blocks and the display
// states, entry i at index i of every field.
GLOBALE glo = {0, nullptr, nullptr, nullptr};
int16_t nb_batch = 0;
int typ_batch = 0;

namespace {

constexpr int CHAMP_GENRES = 0, CHAMP_PARAMETRES = 1, CHAMP_ETATS = 2;
constexpr int LISTE_BATCH = 14;
constexpr int LONG_NOM_BATCH = 40;
// Parameter blocks: a facade's 3 fields, a section's 4, with their value counts.
constexpr int16_t TYPES_FACADE[3] = {GLO_TXT40, GLO_INT4, GLO_REEL8};
constexpr int32_t COMPTES_FACADE[3] = {1, 2, 3};
constexpr int16_t TYPES_COUPE[4] = {GLO_TXT40, GLO_OCTET, GLO_INT4, GLO_REEL8};
constexpr int32_t COMPTES_COUPE[4] = {1, 4, 2, 36};

GLOBALE* parametres(int i) { return reinterpret_cast<GLOBALE*>(glo.chp[CHAMP_PARAMETRES]) + i; }
GLOBALE* etats(int i) { return reinterpret_cast<GLOBALE*>(glo.chp[CHAMP_ETATS]) + i; }
int8_t genre(int i) { return int8_t(glo.chp[CHAMP_GENRES][i]); }
const char* nom_entree(int i) { return parametres(i)->chp[0]; }

// The three empty fields of an emptied table; false when memory runs out.
bool cree_champs_vides(GLOBALE* g)
{
    if (!alloue_stucture_globale(3, g))
        return false;
    const int16_t types[3] = {GLO_OCTET, GLO_GLOBALE, GLO_GLOBALE};
    for (int c = 0; c < 3; c++) {
        g->typ[c] = types[c];
        g->nbe[c] = 0;
        g->chp[c] = nullptr;
    }
    return true;
}

void reconstruit_liste(void)
{
    maj_liste_state(LISTE_BATCH);
    grx_modif_items_liste(LISTE_BATCH);
}

void montre_nombre(void)
{
    if (istate)
        istate[IS_NB_LOTS_RENDU] = nb_batch;
}

// A parameter block of n fields of the given types and counts, zeroed; false (nothing left)
// when memory runs out.
bool cree_parametres(GLOBALE* p, int n, const int16_t* types, const int32_t* comptes)
{
    *p = GLOBALE{0, nullptr, nullptr, nullptr};
    if (!alloue_stucture_globale(n, p))
        return false;
    for (int c = 0; c < n; c++) {
        p->typ[c] = types[c];
        p->nbe[c] = 0;
        p->chp[c] = nullptr;
    }
    for (int c = 0; c < n; c++) {
        if (!alloue_champs_globale(comptes[c], types[c], &p->chp[c])) {
            desalloue_stucture_globale(p);
            return false;
        }
        p->nbe[c] = comptes[c];
        std::memset(p->chp[c], 0, size_t(comptes[c]) * size_t(taille_globale(types[c])));
    }
    return true;
}

// The name as an entry stores it: trimmed, at most 39 characters.
void nom_stocke(const char* source, char* nom)
{
    char t[LONG_SSTATE] = {};
    str_trim(t, source);
    std::memset(nom, 0, LONG_NOM_BATCH);
    std::memcpy(nom, t, strnlen(t, LONG_NOM_BATCH - 1));
}

bool nom_pris(const char* nom)
{
    for (int i = 0; i < nb_batch; i++)
        if (!std::strncmp(nom_entree(i), nom, LONG_NOM_BATCH))
            return true;
    return false;
}

// The section of window w as the batch keeps it: the user extent, the camera, the depths and
// the plane, the window's frame.
void parametres_coupe(int w, double* d)
{
    d[0] = get_xut_min(w), d[1] = get_xut_max(w), d[2] = get_yut_min(w), d[3] = get_yut_max(w);
    double oeil[3], cible[3], up[3], fov = 0, dist = 0;
    lwk_cree_camera_fen(w, 1, 250000.0, 0.0, oeil, cible, up, &fov, &dist);
    passerelle_bdd(0);
    d[4] = fov, d[5] = dist;
    d[6] = rstate[RS_COUPE_ALTITUDE], d[7] = rstate[RS_COUPE_LOIN], d[8] = rstate[RS_COUPE_PRES];
    double origine[3] = {0, 0, rstate[RS_COUPE_ALTITUDE]}, normale[3] = {0, 0, 1};
    int err = 0;
    if (validite_projection_fen_forcee(ma[w], np[w], 1, &err)) {
        invrotproj_3d(1, normale);
        invproj_3d(1, origine);
    }
    for (int k = 0; k < 3; k++) {
        d[9 + k] = oeil[k], d[12 + k] = cible[k], d[15 + k] = up[k];
        d[18 + k] = origine[k], d[21 + k] = normale[k];
    }
    std::memcpy(d + 24, ma[w], 12 * sizeof(double));
}

// The new entry's blocks are made before the table grows, and the table grows field by field
// back to its former size when memory runs out: a failed addition leaves it as it was.
bool ajoute_entree(int8_t g, GLOBALE* par, GLOBALE* eta)
{
    const int32_t n = nb_batch;
    int c = 0;
    for (; c < 3; c++)
        if (!realloue_champs_globale(n, n + 1, glo.typ[c], &glo.chp[c]))
            break;
    if (c < 3) {
        for (int k = c - 1; k >= 0; k--)
            realloue_champs_globale(n + 1, n, glo.typ[k], &glo.chp[k]);
        return false;
    }
    glo.chp[CHAMP_GENRES][n] = char(g);
    *parametres(n) = *par;
    *etats(n) = *eta;
    for (int k = 0; k < 3; k++)
        glo.nbe[k] = n + 1;
    return true;
}

// A block read from a file as the table expects it: the three fields of one count, the kinds
// 0 or 1, each parameter block laid out by its kind and each display state whole.
bool forme_parametres(const GLOBALE& p, int n, const int16_t* types, const int32_t* comptes)
{
    if (p.nbt != n)
        return false;
    for (int c = 0; c < n; c++)
        if (p.typ[c] != types[c] || p.nbe[c] != comptes[c] || !p.chp[c])
            return false;
    return true;
}

bool forme_table(const GLOBALE& g)
{
    if (g.nbt != 3 || g.typ[0] != GLO_OCTET || g.typ[1] != GLO_GLOBALE || g.typ[2] != GLO_GLOBALE)
        return false;
    const int32_t n = g.nbe[0];
    if (n < 0 || n > INT16_MAX || g.nbe[1] != n || g.nbe[2] != n)
        return false;
    if (n > 0 && (!g.chp[0] || !g.chp[1] || !g.chp[2]))
        return false;
    for (int32_t i = 0; i < n; i++) {
        const int8_t k = int8_t(g.chp[0][i]);
        const GLOBALE& p = reinterpret_cast<const GLOBALE*>(g.chp[1])[i];
        if (k == 0 ? !forme_parametres(p, 3, TYPES_FACADE, COMPTES_FACADE)
                   : k == 1 ? !forme_parametres(p, 4, TYPES_COUPE, COMPTES_COUPE) : true)
            return false;
        GLOBALE& e = reinterpret_cast<GLOBALE*>(g.chp[2])[i];
        ETAT etat;
        if (!l_tout_eta(&e, &etat))
            return false;
    }
    return true;
}

void montre_erreur(int numero)
{
    bufi[1] = 8;
    agt_erreur(numero);
}

void rend_facade(int i)
{
    const GLOBALE* p = parametres(i);
    const double* v = reinterpret_cast<const double*>(p->chp[2]);
    const int32_t* taille = reinterpret_cast<const int32_t*>(p->chp[1]);
    rstate[RS_FACADE_X] = v[0], rstate[RS_FACADE_Y] = v[1], rstate[RS_FACADE_Z] = v[2];
    bstate[BS_COUPE_VERS_DESSIN] = 1;
    passerelle_bdd(0);
    dispm(134, 0);
    if (fenetre_speciale_existe()) {
        detruit_primitives_lwk();
        close_fenetre_speciale();
    }
    grx_sync_server();
    istate[IS_LARGEUR_IMAGE] = taille[0], istate[IS_HAUTEUR_IMAGE] = taille[1];
}

// What a section run changes of window w, given back once the entry is done.
struct VueFenetre {
    int type_coupe, np;
    double ma[12];
    double ut[4];
};

VueFenetre garde_vue(int w)
{
    VueFenetre v{istate[IS_GENRE_COUPE], np[w], {}, {get_xut_min(w), get_xut_max(w), get_yut_min(w), get_yut_max(w)}};
    std::memcpy(v.ma, ma[w], sizeof v.ma);
    return v;
}

void rend_vue(int w, const VueFenetre& v)
{
    put_xut_min(w, v.ut[0]), put_xut_max(w, v.ut[1]), put_yut_min(w, v.ut[2]), put_yut_max(w, v.ut[3]);
    istate[IS_GENRE_COUPE] = v.type_coupe;
    np[w] = v.np;
    std::memcpy(ma[w], v.ma, sizeof v.ma);
}

void rouvre_annexe(void)
{
    ferme_multi_bdd_annexe(2);
    ouvre_multi_bdd_annexe(2);
    coef_bdd_uni_gen[2] = coef_bdd_uni_gen[0];
}

// The section of entry i into the rendering window, which the caller has opened.
void calcule_coupe(int i, int w)
{
    const GLOBALE* p = parametres(i);
    const unsigned char* o = reinterpret_cast<const unsigned char*>(p->chp[1]);
    const int32_t* taille = reinterpret_cast<const int32_t*>(p->chp[2]);
    const double* d = reinterpret_cast<const double*>(p->chp[3]);
    np[w] = 1;
    std::memcpy(ma[w], d + 24, 12 * sizeof(double));
    rstate[RS_COUPE_ALTITUDE] = d[6], rstate[RS_COUPE_LOIN] = d[7], rstate[RS_COUPE_PRES] = d[8];
    bstate[BS_COUPE_DEUX_PASSES] = o[1], bstate[BS_COUPE_EPAISSEUR] = o[2], bstate[BS_COUPE_COPIE_PLAN] = o[3];
    bstate[BS_COUPE_VERS_DESSIN] = 1;
    istate[IS_GENRE_COUPE] = o[0] ? 2 : 1;
    put_xut_min(w, d[0]), put_xut_max(w, d[1]), put_yut_min(w, d[2]), put_yut_max(w, d[3]);
    select_fenetre(fen_visu);
    setscale(d[0], d[1], d[2], d[3]);
    lwk_set_control_values(0, fen_visu);
    lwk_set_control_values(4, 1);
    rouvre_annexe();
    passerelle_bdd(0);
    grx_alloue_image(fen_visu);
    double oeil[3] = {d[9], d[10], d[11]}, cible[3] = {d[12], d[13], d[14]}, up[3] = {d[15], d[16], d[17]};
    double origine[3] = {d[18], d[19], d[20]}, normale[3] = {d[21], d[22], d[23]};
    lwk_rendu_coupe(w, taille[0], taille[1], d[1], d[3], d[0], d[2], oeil, cible, up, d[4], d[5], origine, normale);
    grx_trace_image(1);
    grx_desalloue_image();
    passerelle_bdd(2);
}

// Recording off and the window's display state back: how every run ends.
void fin_calcul(ETAT* initial)
{
    bstate[BS_COUPE_VERS_DESSIN] = 0;
    reinjecte_etats_a_t(istate[IS_FENETRE_ACTIVE], 0, initial);
}

}  // namespace

int lwk_batch(int nofo, int)
{
    typ_batch = nofo;
    if (!panel_ouvert_ref(109))
        affiche_panel_ref(109);
    return 0;
}

int libere_tableau_batch(void)
{
    nb_batch = 0;
    desalloue_stucture_globale(&glo);
    glo = GLOBALE{0, nullptr, nullptr, nullptr};
    return 0;
}

int lwk_init_batch(void)
{
    libere_tableau_batch();
    cree_champs_vides(&glo);
    montre_nombre();
    reconstruit_liste();
    return 0;
}

int lwk_aj_batch(void)
{
    char nom[LONG_NOM_BATCH];
    nom_stocke(sstate[65], nom);
    if (!nom[0] || nom_pris(nom)) {
        montre_erreur(17);
        return 0;
    }
    if (typ_batch != 30323)
        return 0;
    if (glo.nbt != 3 && !cree_champs_vides(&glo))
        return 0;
    const int w = istate[IS_FENETRE_ACTIVE];
    ETAT etat;
    initialise_etats_a_t(w, 0, &etat);
    GLOBALE par{0, nullptr, nullptr, nullptr}, eta{0, nullptr, nullptr, nullptr};
    if (!e_tout_eta(&eta, &etat))
        return 0;
    const bool facade = bstate[BS_FACADE_COUPE] != 0;
    if (facade ? !cree_parametres(&par, 3, TYPES_FACADE, COMPTES_FACADE)
               : !cree_parametres(&par, 4, TYPES_COUPE, COMPTES_COUPE)) {
        desalloue_stucture_globale(&eta);
        return 0;
    }
    std::memcpy(par.chp[0], nom, LONG_NOM_BATCH);
    if (facade) {
        const int32_t taille[2] = {500, 500};
        const double v[3] = {rstate[RS_FACADE_X], rstate[RS_FACADE_Y], rstate[RS_FACADE_Z]};
        std::memcpy(par.chp[1], taille, sizeof taille);
        std::memcpy(par.chp[2], v, sizeof v);
    } else {
        const unsigned char o[4] = {bstate[BS_GENRE_COUPE_2] != 0, bstate[BS_COUPE_DEUX_PASSES] != 0, bstate[BS_COUPE_EPAISSEUR] != 0, bstate[BS_COUPE_COPIE_PLAN] != 0};
        int32_t taille[2];
        taille[0] = get_xfen_d(w) - get_xfen_g(w) + 1;
        taille[1] = get_yfen_h(w) - get_yfen_b(w) + 1;
        double d[36];
        parametres_coupe(w, d);
        std::memcpy(par.chp[1], o, sizeof o);
        std::memcpy(par.chp[2], taille, sizeof taille);
        std::memcpy(par.chp[3], d, sizeof d);
    }
    if (!ajoute_entree(facade ? 0 : 1, &par, &eta)) {
        desalloue_stucture_globale(&par);
        desalloue_stucture_globale(&eta);
        return 0;
    }
    nb_batch++;
    montre_nombre();
    reconstruit_liste();
    return 0;
}

int lwk_supp_batch(void)
{
    if (!listate || !lcstate || listate[LISTE_BATCH] == 0 || !lcstate[LISTE_BATCH])
        return 0;
    const int i = lcstate[LISTE_BATCH][0];
    if (i < 0 || i >= nb_batch)
        return 0;
    if (nb_batch == 1)
        return lwk_init_batch();
    const int n = nb_batch;
    // The blocks move down by one; the last slot's blocks then belong to entry n - 2 and only
    // the slot itself goes.
    desalloue_stucture_globale(parametres(i));
    desalloue_stucture_globale(etats(i));
    std::memmove(glo.chp[CHAMP_GENRES] + i, glo.chp[CHAMP_GENRES] + i + 1, size_t(n - 1 - i));
    std::memmove(parametres(i), parametres(i + 1), size_t(n - 1 - i) * sizeof(GLOBALE));
    std::memmove(etats(i), etats(i + 1), size_t(n - 1 - i) * sizeof(GLOBALE));
    *parametres(n - 1) = GLOBALE{0, nullptr, nullptr, nullptr};
    *etats(n - 1) = GLOBALE{0, nullptr, nullptr, nullptr};
    for (int c = 0; c < 3; c++) {
        realloue_champs_globale(n, n - 1, glo.typ[c], &glo.chp[c]);
        glo.nbe[c] = n - 1;
    }
    nb_batch = int16_t(n - 1);
    montre_nombre();
    reconstruit_liste();
    return 0;
}

int lwk_calcul_batch(void)
{
    char repertoire[LONG_SSTATE];
    std::memcpy(repertoire, sstate[110], LONG_SSTATE);
    repertoire[LONG_SSTATE - 1] = 0;
    if (glo.nbt == 3 && nb_batch != glo.nbe[CHAMP_GENRES])
        nb_batch = int16_t(glo.nbe[CHAMP_GENRES]);
    const int w0 = istate[IS_FENETRE_ACTIVE];
    ETAT initial;
    initialise_etats_a_t(w0, 0, &initial);
    for (int i = 0; i < nb_batch; i++) {
        ETAT etat;
        l_tout_eta(etats(i), &etat);
        reinjecte_etats_a_t(istate[IS_FENETRE_ACTIVE], 0, &etat);
        const int w = istate[IS_FENETRE_ACTIVE];
        const bool facade = genre(i) == 0;
        VueFenetre vue{};
        if (facade) {
            rend_facade(i);
        } else {
            vue = garde_vue(w);
            if (fenetre_speciale_existe()) {
                detruit_primitives_lwk();
                close_fenetre_speciale();
            }
            grx_sync_server();
            const int32_t* taille = reinterpret_cast<const int32_t*>(parametres(i)->chp[2]);
            istate[IS_LARGEUR_IMAGE] = taille[0], istate[IS_HAUTEUR_IMAGE] = taille[1];
        }
        if (lwk_ouvre_fenetre_rendu(facade ? 20 : 19, 1) != 0) {
            fin_calcul(&initial);
            return 1;
        }
        memo_visu();
        if (facade) {
            rouvre_annexe();
            const double* v = reinterpret_cast<const double*>(parametres(i)->chp[2]);
            double vecteur[3] = {v[0], v[1], v[2]};
            lwk_rendu_facade(vecteur, 500, 500);
        } else {
            calcule_coupe(i, w);
        }
        // The result is the annex database 2, whichever database the rendering left current;
        // once it is closed the piece is current again.
        // The piece writer fails on a solids file without a name: the drawing's (empty) list of
        // solids goes beside it under the piece's name, as for every piece.
        passerelle_bdd(2);
        char nom[LONG_NOM_BATCH], solides[256] = {};
        std::memcpy(nom, nom_entree(i), LONG_NOM_BATCH);
        gen_nom_acis(nom, solides);
        if (ecrit_bdd_elt_general(2, repertoire, nom, solides, nom) == 0)
            montre_erreur(108);
        ferme_multi_bdd_annexe(2);
        passerelle_bdd(0);
        if (!facade)
            rend_vue(w, vue);
    }
    fin_calcul(&initial);
    return 0;
}

void lwk_bat_maj_lst(void)
{
    if (!lsstate || !lnstate || glo.nbt != 3)
        return;
    for (int i = 0; i < nb_batch; i++) {
        const unsigned avant = unsigned(lnstate[LISTE_BATCH]) * LONG_SSTATE;
        char* l = static_cast<char*>(lsstate[LISTE_BATCH] ? reallocC(lsstate[LISTE_BATCH], avant, avant + LONG_SSTATE)
                                                         : mallocC(LONG_SSTATE));
        if (!l)
            return;
        lsstate[LISTE_BATCH] = l;
        std::memset(l + avant, 0, LONG_SSTATE);
        std::memcpy(l + avant, nom_entree(i), LONG_NOM_BATCH - 1);
        lnstate[LISTE_BATCH]++;
    }
}

void lwk_bat_maj_sst(int ind)
{
    if (ind < 0 || ind >= nb_batch)
        return;
    std::memset(sstate[65], 0, LONG_SSTATE);
    std::memcpy(sstate[65], nom_entree(ind), LONG_NOM_BATCH - 1);
}

int lwk_ecrit_fichier_batch(const char* repertoire, const char* nom)
{
    int r = bin_open_fic(repertoire, nom, 1);
    if (r != 0)
        return r;
    int32_t octets = 0;
    r = bin_ecrit_structure_globale(&glo, &octets);
    const int f = bin_close_fic();
    return r != 0 ? r : f;
}

int lwk_traite_glo(void)
{
    nb_batch = glo.nbt == 3 ? int16_t(glo.nbe[CHAMP_GENRES]) : 0;
    if (glo.nbt != 3 || glo.nbe[CHAMP_PARAMETRES] != glo.nbe[CHAMP_GENRES] ||
        glo.nbe[CHAMP_ETATS] != glo.nbe[CHAMP_PARAMETRES]) {
        libere_tableau_batch();
        cree_champs_vides(&glo);
        return 1;
    }
    return 0;
}

// The file is read into a block of its own and replaces the table only when it has the table's
// whole form: a file that cannot be opened or read, or is cut short or inconsistent, leaves the
// table as it was.
int lwk_lit_fichier_batch(const char* repertoire, const char* nom)
{
    int r = bin_open_fic(repertoire, nom, 3);
    if (r != 0)
        return r;
    GLOBALE lu{0, nullptr, nullptr, nullptr};
    int32_t octets = 0;
    r = bin_lire_structure_globale(&lu, &octets);
    const int f = bin_close_fic();
    if (r == 0 && f != 0)
        r = f;
    if (r == 0 && !forme_table(lu))
        r = FIC_ERR_FORME;
    if (r != 0) {
        desalloue_stucture_globale(&lu);
        return r;
    }
    libere_tableau_batch();
    glo = lu;
    lwk_traite_glo();
    montre_nombre();
    return 0;
}

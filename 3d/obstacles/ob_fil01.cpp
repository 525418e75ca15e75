// Frame and symbol files in the obstacle database (annex database 1): reading, writing and
// testing them, their reference block and its dimensions, and the fitting of a file to the
// opening or symbol blocks that name it.
#include "ob_err.h"
#include "zvob.h"
#include "ob_fil.h"

#include "ba_cal.h"
#include "ba_dem.h"
#include "ba_fic.h"
#include "ba_ini.h"
#include "ba_mem.h"
#include "ba_par.h"
#include "ba_pce.h"
#include "ba_sta.h"
#include "ba_str.h"
#include "ba_vue.h"
#include "bd_geo.h"
#include "bd_loc.h"
#include "bd_max.h"
#include "bd_pla.h"
#include "fi_ent.h"
#include "fi_pce.h"
#include "ge_blo.h"
#include "ge_blo_mat.h"
#include "x11_ini.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <sys/stat.h>

namespace {

// All four index sstate: 61 and 62 are the directories where symbol and frame files are looked up,
// 63 and 64 receive the name of the last file read.
constexpr int REP_SYMBOLES = 61, REP_HUISSERIES = 62;
constexpr int NOM_HUISSERIE = 63, NOM_SYMBOLE = 64;
constexpr int OBSTACLES = 1;

// Makes annex database 1 current; false when it is not open.
bool vers_obstacles()
{
    // The switch is confirmed by reading the current index back. On success the caller is left in
    // database 1, so it must have kept its own index beforehand to return to it.
    passerelle_bdd(OBSTACLES);
    return indice_passerelle_bdd() == OBSTACLES;
}

// Only a regular file counts: a directory of that name, or a null or empty name, gives false.
bool fichier_existe(const char* adr, const char* nom)
{
    if (!nom || !nom[0])
        return false;
    char chemin[TAILLE_NOM_FIC];
    compose_nom("", adr ? adr : "", nom, chemin);
    struct stat s;
    return stat(chemin, &s) == 0 && S_ISREG(s.st_mode);
}

// Piece units per file unit.
double coef_obstacles()
{
    // With 1 for the piece and 1000 for the annex the factor is 0.001, so a file length of 900
    // becomes 0.9 in the piece. Going from piece to file divides by it. A zero unit for the annex
    // gives 1 instead of a division by zero.
    return coef_bdd_uni_gen[OBSTACLES] != 0 ? coef_bdd_uni_gen[0] / coef_bdd_uni_gen[OBSTACLES] : 1.0;
}

// Closes annex database 1 and opens it empty, current.
bool rouvre_obstacles()
{
    if (test_passerelle_bdd(OBSTACLES))
        ferme_multi_bdd_annexe(OBSTACLES);
    return ouvre_multi_bdd_annexe(OBSTACLES) != 0 && vers_obstacles();
}

// On success database 1 stays open and current with the file in it, and the caller switches back.
// On failure it is closed, the former database is made current again and ERR_LECTURE is returned.
// The name in sstate is emptied first, so a failed read never leaves the previous file's name
// there.
int lecture_obstacle(int etat, const char* adr, const char* nom)
{
    const int ancien = indice_passerelle_bdd();
    sstate[etat][0] = 0;
    if (rouvre_obstacles()) {
        char zor[TAILLE_NOM_FIC], acis[TAILLE_NOM_FIC], lu[TAILLE_NOM_FIC] = "";
        std::snprintf(zor, sizeof zor, "%s", nom ? nom : "");
        gen_nom_acis(zor, acis);
        if (lire_bdd_elt_general(3, adr, nom, acis, lu) == 1) {
            std::snprintf(sstate[etat], LONG_SSTATE, "%s", nom);
            return 0;
        }
    }
    if (test_passerelle_bdd(OBSTACLES))
        ferme_multi_bdd_annexe(OBSTACLES);
    passerelle_bdd(ancien);
    return ERR_LECTURE;
}

// Length, width and height of block ind as its kind measures them; false without its corners.
bool dimensions_bloc(int type, int ind, double* d)
{
    int nb = 0;
    double* p = nullptr;
    if (!lit_adr_liste_points_matiere_bloc(&nb, &p, ind) || !p || nb < 8)
        return false;
    // The edges stand in the order length, width, height, the same as the dimensions decoded from
    // a file, so both arrays can be compared and divided index by index.
    static const int aretes_ouverture[3] = {4, 5, 9}, aretes_symbole[3] = {0, 8, 3};
    const int* aretes = type == 201 ? aretes_ouverture : aretes_symbole;
    for (int k = 0; k < 3; k++) {
        int a = 0, b = 0;
        lit_caracs_arete(aretes[k], &a, &b);
        d[k] = dist_2pts_3d(p + 3 * a, p + 3 * b);
    }
    return true;
}

bool egales(const double* a, const double* b)
{
    for (int k = 0; k < 3; k++)
        if (std::fabs(a[k] - b[k]) > tolC)
            return false;
    return true;
}

// The ninth point of block ind takes the scales; a mirrored block keeps its mirror (the sign
// of its former ninth point). false when the list cannot grow.
bool ecrit_echelles(int ind, const double* echelles)
{
    int nb = 0;
    double* p = nullptr;
    if (!lit_adr_liste_points_matiere_bloc(&nb, &p, ind) || !p || nb < 8)
        return false;
    // Nine points of three coordinates: the eight corners are copied unchanged and the ninth point
    // is replaced, or added when the list had only eight.
    auto* neuf = static_cast<double*>(mallocC(27 * sizeof(double)));
    if (!neuf)
        return false;
    std::memcpy(neuf, p, 24 * sizeof(double));
    // With a former ninth point (1, -1, 1) and scales (2, 2, 1), the new one is (2, -2, 1). Scales
    // therefore come in positive, and the mirror is never passed by the caller.
    for (int k = 0; k < 3; k++)
        neuf[24 + k] = nb > 8 && p[24 + k] < 0 ? -echelles[k] : echelles[k];
    // The new list now belongs to the block and is not freed here. The old one is freed only after
    // the replacement, with the size given by its own point count.
    remplace_caracs_points_matiere_bloc(9, neuf, ind);
    freeC(p, unsigned(nb) * 3u * unsigned(sizeof(double)));
    return true;
}

// Rewrites the reference block of the current database at the dimensions and replays the
// file's history over it; the block writer's error.
int reajuste_fichier(int ref, const double* d)
{
    int noelt = ref;
    // The replay runs from element 12 to the last, and only once the block has been rewritten;
    // after an error the history is left alone.
    const int r = elts_de_base_obstacle(ref, d[0], d[1], d[2], &noelt);
    if (r == 0)
        reexec_elt_elt_exec(12, dernier_elt(), -1, -1, -1);
    return r;
}

int bloc_boite_obstacle(int ind, int npl, int p0, double logu, double larg, double haut, int* noelt)
{
    TRIPLET t0, t1;
    init_triplet(&t0);
    init_triplet(&t1);
    t0.p0 = t1.p0 = p0;
    t0.m0 = t1.m0 = 1;
    double z[3] = {0, 0, 0}, ang[4] = {0, 0, 0, 0};
    // MAXELT_gen as the index asks for a new block; another value rewrites that element. The
    // number finally used comes back through noelt.
    const int nouveau = ind == MAXELT_gen ? 1 : 0;
    *noelt = ind;
    int r = ecrit_blocgeom(nouveau, 1220, 200, 0, 0, 0, 0, recup_couleur_neutre(), npl, 0, 1, t0, t1, z, z, 0, 0, 0,
                           101, larg, larg, haut, haut, logu, ang, noelt);
    // The block is executed whatever the writer returned, but the writer's error takes precedence
    // over that of the execution.
    const int e = exec_blocgeom(1220, *noelt);
    if (r == 0)
        r = e;
    return r;
}

}  // namespace

// The search runs in the current database, so callers make the obstacle database current first.
// Elements without a readable name are passed over.
int bloc_reference_obstacle(void)
{
    char nom[LONG_NOM_MAX + 1];
    for (int n = 12; !fin_elt(n); n++)
        if (l_snom(nom, n) && str_pos(PREFIXE_REFERENCE_OBSTACLE, nom, 0) >= 0)
            return n;
    return -1;
}

// Gives 0 when the file could be loaded and 10 otherwise. The test really loads the file: what
// database 1 held is lost, and it stays open afterwards although the former database is current
// again. calcul_huisserie_symbole_ouverture relies on this to read the reference block without a
// second load.
int test_existence_obstacle_huisserie_symbole_nom_affecte(const char* adr, const char* nom)
{
    const int ancien = indice_passerelle_bdd();
    int r = 10;
    if (rouvre_obstacles()) {
        char lu[TAILLE_NOM_FIC] = "";
        if (lire_bdd_elt_general(6, adr, nom, "", lu) == 1)
            r = 0;
    }
    passerelle_bdd(ancien);
    return r;
}

int lecture_obstacle_huisserie_nom_affecte(const char* adr, const char* nom)
{
    return lecture_obstacle(NOM_HUISSERIE, adr, nom);
}

int lecture_obstacle_symbole_nom_affecte(const char* adr, const char* nom)
{
    return lecture_obstacle(NOM_SYMBOLE, adr, nom);
}

int ecriture_obstacle_huisserie_symbole_nom_affecte(const char* adr, const char* nom)
{
    const int ancien = indice_passerelle_bdd();
    if (!vers_obstacles()) {
        passerelle_bdd(ancien);
        return 0;
    }
    char zor[TAILLE_NOM_FIC], acis[TAILLE_NOM_FIC], rep[TAILLE_NOM_FIC];
    std::snprintf(zor, sizeof zor, "%s", nom ? nom : "");
    std::snprintf(rep, sizeof rep, "%s", adr ? adr : "");
    gen_nom_acis(zor, acis);
    int r = 0;
    // The image is stored only once the file itself is written, and its outcome reaches the caller
    // through r.
    if (ecrit_bdd_elt_general(2, adr, nom, acis, "") != 1)
        r = ERR_ECRITURE;
    else
        stocke_image_fichier(0, rep, zor, &r);
    passerelle_bdd(ancien);
    return r;
}

// nom and iob are decoded from the block's name before the file is looked for, so they are filled
// even when the answer is 0.
int test_existence_huisserie_symbole(int ind, const char* adr, char* nom, int* iob)
{
    char bloc[LONG_NOM_MAX + 1];
    l_snom(bloc, ind);
    decode_indice_huisserie_symbole(bloc, iob, nom);
    return fichier_existe(adr, nom) ? 1 : 0;
}

int test_existence_huisserie(int ind, char* nom, int* iob)
{
    return test_existence_huisserie_symbole(ind, sstate[REP_HUISSERIES], nom, iob);
}

int test_existence_symbole(int ind, char* nom, int* iob)
{
    return test_existence_huisserie_symbole(ind, sstate[REP_SYMBOLES], nom, iob);
}

// The outputs start from the reference values in rstate, so they are set even when the annex is
// closed or has no reference block. The dimensions come from the name of that block, not from its
// geometry, and are in file units.
int decodage_params_huisserie_symbole(double* logu, double* larg, double* haut)
{
    *logu = rstate[RS_OBSTACLE_REF_X], *larg = rstate[RS_OBSTACLE_REF_Y], *haut = rstate[RS_OBSTACLE_REF_Z];
    const int ancien = indice_passerelle_bdd();
    int r = 0;
    if (vers_obstacles()) {
        const int ref = bloc_reference_obstacle();
        char nom[LONG_NOM_MAX + 1], prefixe[LONG_NOM_MAX + 1];
        if (ref >= 0 && l_snom(nom, ref))
            r = decode_long_larg_haut_huisserie_symbole(nom, prefixe, logu, larg, haut);
    }
    passerelle_bdd(ancien);
    return r;
}

int decodage_caracs_huisserie_ouverture(double* logu, double* larg, double* haut)
{
    if (!decodage_params_huisserie_symbole(logu, larg, haut))
        return 0;
    const double c = coef_obstacles();
    *logu *= c, *larg *= c, *haut *= c;
    rstate[RS_BLOC_CADRE_LONGUEUR] = *logu;
    rstate[RS_BLOC_CADRE_HAUTEUR] = *haut;
    rstate[RS_HAUTEUR_SOUS_OUVERTURE] = rstate[RS_HAUTEUR_DESSUS_OUVERTURE] - rstate[RS_BLOC_CADRE_HAUTEUR];
    // With the top at 2.15 and a frame of 2.04, 0.11 remains below. With the top at 2.00 and a
    // frame of 2.15 the remainder is negative: the frame then starts at 0 and the top is raised to
    // 2.15.
    if (rstate[RS_HAUTEUR_SOUS_OUVERTURE] < tolC) {
        rstate[RS_HAUTEUR_SOUS_OUVERTURE] = 0;
        rstate[RS_HAUTEUR_DESSUS_OUVERTURE] = rstate[RS_BLOC_CADRE_HAUTEUR];
    }
    return 1;
}

int decodage_caracs_symbole_bloc(double* logu, double* larg, double* haut)
{
    if (!decodage_params_huisserie_symbole(logu, larg, haut))
        return 0;
    const double c = coef_obstacles();
    *logu *= c, *larg *= c, *haut *= c;
    // Stored after the conversion, because these settings are in piece units, unlike the decoded
    // values.
    rstate[RS_BLOC_LONGUEUR] = *logu, rstate[RS_BLOC_LARGEUR] = *larg, rstate[RS_BLOC_HAUTEUR] = *haut;
    return 1;
}

int elts_de_base_obstacle(int ind, double logu, double larg, double haut, int* noelt)
{
    const bool nouveau = ind == MAXELT_gen;
    // The plane has to exist before the block, which is placed in plane 1 from a position read
    // there.
    if (nouveau)
        cree_plan_fen();
    const int r = bloc_boite_obstacle(ind, 1, lire_pos_pla(1) + 1, logu, larg, haut, noelt);
    if (nouveau && r == 0) {
        i_compt(*noelt);
        istate[IS_COUCHE] = 1;
    }
    return r;
}

// cas says how the file fits the block: 1 takes it as drawn, 0 rebuilds it at the block's
// dimensions, 2 does the same but keeps the file's width, 3 keeps its shape and stretches it by
// scales. A block without corners, a missing file or one without a reference block gives 0 and
// leaves the block untouched; other failures give an error code.
int calcul_huisserie_symbole_ouverture(int type, int cas, int ind)
{
    const int ancien = indice_passerelle_bdd();
    double d[3], d0[3] = {0, 0, 0};
    // Measured before any switch of database, since ind is an element of the piece.
    if (!dimensions_bloc(type, ind, d))
        return 0;
    const double c = coef_obstacles();
    const char* rep = sstate[type == 201 ? REP_HUISSERIES : REP_SYMBOLES];
    char ancien_nom[LONG_NOM_MAX + 1], fichier[LONG_NOM_MAX + 1];
    int iob = 0;
    l_snom(ancien_nom, ind);
    decode_indice_huisserie_symbole(ancien_nom, &iob, fichier);
    OBSTACLE rec;
    init_obstacle(&rec);
    std::snprintf(rec.nom, sizeof rec.nom, "%.79s", fichier);
    // The number of records before any addition: an index below N is an existing record to share,
    // one at N or above is new and still has to be computed.
    const int N = tes_obs_env();
    // The requested case is kept because cas can become 1 further down. Testing cas there instead
    // would skip the record lookup and leave idx at N with no record behind it.
    const int mode = cas;
    int idx = N;
    if (mode == 1 && (idx = maj_obstacle_env_minimum(&rec)) < 0)
        return ERR_MEMOIRE;
    bool lues = false;
    // The record just added for a file that gives none is taken out again.
    auto sans_fichier = [&] {
        if (mode == 1 && idx >= N)
            a_struct_obs_env(idx);
        passerelle_bdd(ancien);
        return 0;
    };
    if (idx >= N) {
        // The test leaves the file in the obstacle database.
        if (!fichier_existe(rep, fichier) || test_existence_obstacle_huisserie_symbole_nom_affecte(rep, fichier) != 0)
            return sans_fichier();
        if (!vers_obstacles() || bloc_reference_obstacle() < 0)
            return sans_fichier();
        lues = decodage_params_huisserie_symbole(d0, d0 + 1, d0 + 2) != 0;
        // From here on d is in file units, like d0, in both branches.
        for (double& v : d)
            v /= c;
        passerelle_bdd(ancien);
        if (cas == 0 || cas == 2) {
            if (cas == 2)
                d[1] = d0[1];
            // When the block already has the file's dimensions, the file serves as it stands and
            // needs no record of its own size.
            if (egales(d, d0)) {
                cas = 1;
            } else {
                // typ 1 marks a record computed at its own dimensions;
                // majtoutes_huisserie_symbole_ouverture reads them back from fca to refit the
                // file.
                rec.typ = 1;
                std::memcpy(rec.fca + 6, d, sizeof d);
            }
        }
        if (mode != 1 && (idx = maj_obstacle_env_minimum(&rec)) < 0)
            return ERR_MEMOIRE;
    } else {
        for (double& v : d)
            v /= c;
    }
    char nom_rec[LONG_NOM_MAX + 1];
    encode_indice_huisserie_symbole(fichier, idx, nom_rec);
    // The block's name is its link to the record, through the index encoded in it. It is written
    // with the piece current, as ind belongs there.
    e_snom(nom_rec, ind);
    int r = 0;
    if (idx >= N) {
        // A file that cannot be read again leaves the piece as it was.
        auto abandon = [&](int erreur) {
            // The piece must be current again before the block gets its former name back.
            passerelle_bdd(ancien);
            a_struct_obs_env(idx);
            e_snom(ancien_nom, ind);
            return erreur;
        };
        // This read starts from an empty database and leaves it current, which the refit and the
        // computation below both need.
        const int lu = type == 201 ? lecture_obstacle_huisserie_nom_affecte(rep, fichier)
                                   : lecture_obstacle_symbole_nom_affecte(rep, fichier);
        if (lu != 0)
            return abandon(lu);
        if ((cas == 0 || cas == 2) && (r = reajuste_fichier(bloc_reference_obstacle(), d)) != 0)
            return abandon(r);
        OBSTACLE o;
        calcul_huisserie_symbole(nom_rec, rstate[RS_CACHE_AFFICHAGE_REGLAGE], c, &o);
        if (cas == 0 || cas == 2) {
            // o is filled afresh by the computation, so the dimensions set in rec have to be put
            // in again before it is stored.
            o.typ = 1;
            std::memcpy(o.fca + 6, d, sizeof d);
        }
        passerelle_bdd(ancien);
        if (!e_struct_obs_env(&o, idx))
            r = ERR_MEMOIRE;
        desalloue_obstacle(&o);
    }
    if (r != 0)
        return r;
    double echelles[3] = {1, 1, 1};
    if (cas == 3) {
        // An existing record: the reference dimensions come from its file all the same.
        if (!lues && fichier_existe(rep, fichier)) {
            const int lu = type == 201 ? lecture_obstacle_huisserie_nom_affecte(rep, fichier)
                                       : lecture_obstacle_symbole_nom_affecte(rep, fichier);
            if (lu == 0)
                decodage_params_huisserie_symbole(d0, d0 + 1, d0 + 2);
            passerelle_bdd(ancien);
        }
        // Both sides are in file units, so the ratio has none: a block of 1200 over a reference of
        // 900 gives 1.333. A reference dimension no greater than tolC keeps the scale at 1 and
        // avoids a division by zero.
        for (int k = 0; k < 3; k++)
            if (d0[k] > tolC)
                echelles[k] *= d[k] / d0[k];
    }
    passerelle_bdd(ancien);
    // The scales go into the piece's block, hence the return to its database just before. Outside
    // case 3 they are 1, because the shape already has its size.
    return ecrit_echelles(ind, echelles) ? 0 : ERR_MEMOIRE;
}

// Recomputes each record from its file. A name found in both directories is read as a frame, since
// that one is tried first. A record whose file is missing or unreadable keeps its present shape,
// while a failure to store ends the loop with ERR_MEMOIRE.
int majtoutes_huisserie_symbole_ouverture(void)
{
    const int ancien = indice_passerelle_bdd();
    const double c = coef_obstacles();
    int r = 0;
    for (int i = 0; i < tes_obs_env() && r == 0; i++) {
        OBSTACLE lu;
        if (!l_struct_obs_env(&lu, i))
            continue;
        const int32_t typ = lu.typ;
        double d[3];
        std::memcpy(d, lu.fca + 6, sizeof d);
        char nom[sizeof lu.nom + 1], fichier[LONG_NOM_MAX + 1];
        std::snprintf(nom, sizeof nom, "%s", lu.nom);
        int iob = 0;
        decode_indice_huisserie_symbole(nom, &iob, fichier);
        int charge = -1;
        if (fichier_existe(sstate[REP_HUISSERIES], fichier))
            charge = lecture_obstacle_huisserie_nom_affecte(sstate[REP_HUISSERIES], fichier);
        else if (fichier_existe(sstate[REP_SYMBOLES], fichier))
            charge = lecture_obstacle_symbole_nom_affecte(sstate[REP_SYMBOLES], fichier);
        if (charge != 0 || !vers_obstacles()) {
            passerelle_bdd(ancien);
            continue;
        }
        // The stored dimensions are already in file units, so they go to the refit without
        // conversion.
        if (typ == 1) {
            const int ref = bloc_reference_obstacle();
            if (ref >= 0)
                reajuste_fichier(ref, d);
        }
        OBSTACLE o;
        calcul_huisserie_symbole(nom, rstate[RS_CACHE_AFFICHAGE_REGLAGE], c, &o);
        if (typ == 1) {
            o.typ = 1;
            std::memcpy(o.fca + 6, d, sizeof d);
        }
        passerelle_bdd(ancien);
        // The record goes back under the same index, because the names of the blocks using it
        // carry that number.
        if (!e_struct_obs_env(&o, i))
            r = ERR_MEMOIRE;
        desalloue_obstacle(&o);
    }
    passerelle_bdd(ancien);
    return r;
}

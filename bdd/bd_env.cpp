// The environment of a database: its records by kind, its label point, and the merge of an
// environment read from a piece file into the current one.
#include <cstring>

#include "bd_eta.h"
#include "bd_geo.h"
#include "bd_loc.h"

GLOBALE sta_glo_env_gen[NB_BDD];

// The records of a kind live in field `genre` of the environment: an array of nbe[genre] blocks
// of exactly that many GLOBALE, so that the array is always freed by its count.

static GLOBALE* env_courant(void)
{
    return &sta_glo_env_gen[indpiece_bdd];
}

static int genre_valide(const GLOBALE* env, int genre)
{
    return env && genre >= ENV_MATIERE && genre <= ENV_OBSTACLE && env->nbt > genre &&
           env->typ[genre] == GLO_GLOBALE;
}

// The label point of the environment, or null.
static TRIPLET* label_env(const GLOBALE* env)
{
    if (!env || env->nbt <= ENV_LABEL || env->typ[ENV_LABEL] != GLO_TRIPLET || env->nbe[ENV_LABEL] < 1)
        return nullptr;
    return (TRIPLET*)env->chp[ENV_LABEL];
}

int init_bdd_env(GLOBALE* env)
{
    TRIPLET* label = label_env(env);
    if (!label)
        return 0;
    // The stored form of init_triplet: no element references, modes 0, point at the origin.
    for (int32_t k = 0; k < env->nbe[ENV_LABEL]; k++) {
        label[k].p0 = -1;
        label[k].m0 = 0;
        label[k].p1 = -1;
        label[k].m1 = 0;
        label[k].pt[0] = label[k].pt[1] = label[k].pt[2] = 0.0;
    }
    return 0;
}

int alloue_glo_env(void)
{
    GLOBALE* env = env_courant();
    if (env->nbt)
        desalloue_stucture_globale(env);
    if (!alloue_stucture_globale(NB_CHAMPS_ENV, env))
        return 0;
    for (int genre = ENV_MATIERE; genre <= ENV_OBSTACLE; genre++)
        env->typ[genre] = GLO_GLOBALE;
    env->typ[ENV_LABEL] = GLO_TRIPLET;
    env->nbe[ENV_LABEL] = 1;
    if (!alloue_champs_globale(1, GLO_TRIPLET, &env->chp[ENV_LABEL])) {
        env->nbe[ENV_LABEL] = 0;
        desalloue_stucture_globale(env);
        return 0;
    }
    init_bdd_env(env);
    return 1;
}

int desalloue_glo_env(void)
{
    GLOBALE* env = env_courant();
    if (env->nbt)
        desalloue_stucture_globale(env);
    *env = GLOBALE{0, nullptr, nullptr, nullptr};
    return 0;
}

int tes_glo_env(int genre)
{
    GLOBALE* env = env_courant();
    return genre_valide(env, genre) ? env->nbe[genre] : 0;
}

int cre_glo_env(int genre, int nb, GLOBALE** premier)
{
    GLOBALE* env = env_courant();
    if (!genre_valide(env, genre) || nb < 0)
        return 0;
    if (!realloue_champs_globale(env->nbe[genre], nb, GLO_GLOBALE, &env->chp[genre]))
        return 0;
    env->nbe[genre] = nb;
    if (nb == 0)
        env->chp[genre] = nullptr;
    if (premier)
        *premier = (GLOBALE*)env->chp[genre];
    return 1;
}

int sup_glo_env(int genre)
{
    GLOBALE* env = env_courant();
    if (!genre_valide(env, genre))
        return 0;
    desalloue_champs_globale(env->nbe[genre], GLO_GLOBALE, env->chp[genre]);
    env->nbe[genre] = 0;
    env->chp[genre] = nullptr;
    return 1;
}

int ann_glo_env(int genre, int num)
{
    GLOBALE* env = env_courant();
    if (!genre_valide(env, genre) || num < 0 || num >= env->nbe[genre])
        return 0;
    int32_t nb = env->nbe[genre];
    if (nb == 1)
        return sup_glo_env(genre);
    // The shorter array is obtained first, so that a shortage leaves the records as they were.
    GLOBALE* anc = (GLOBALE*)env->chp[genre];
    GLOBALE* nouv = (GLOBALE*)mallocC((unsigned int)(nb - 1) * sizeof(GLOBALE));
    if (!nouv)
        return 0;
    desalloue_stucture_globale(&anc[num]);
    memcpy(nouv, anc, (size_t)num * sizeof(GLOBALE));
    memcpy(nouv + num, anc + num + 1, (size_t)(nb - 1 - num) * sizeof(GLOBALE));
    freeC(anc, (unsigned int)nb * sizeof(GLOBALE));
    env->chp[genre] = (char*)nouv;
    env->nbe[genre] = nb - 1;
    return 1;
}

int lit_old_env(GLOBALE* env, int genre, GLOBALE** glo, int num)
{
    if (!genre_valide(env, genre) || num < 0 || num >= env->nbe[genre])
        return 0;
    *glo = (GLOBALE*)env->chp[genre] + num;
    return 1;
}

int lit_glo_env(int genre, GLOBALE** glo, int num)
{
    return lit_old_env(env_courant(), genre, glo, num);
}

// The label point keeps its references as element slots, counted as every TRIPLET field is.
int e_tri_label_env(TRIPLET* t)
{
    TRIPLET* label = label_env(env_courant());
    if (!label || !t)
        return 0;
    if (label->p0 >= 0)
        d_compt_enr(label->p0);
    if (label->p1 >= 0)
        d_compt_enr(label->p1);
    *label = *t;
    label->p0 = num_vers_enr_elt(t->p0);
    label->p1 = num_vers_enr_elt(t->p1);
    if (label->p0 >= 0)
        i_compt_enr(label->p0);
    if (label->p1 >= 0)
        i_compt_enr(label->p1);
    return 1;
}

int l_tri_label_env(TRIPLET* t)
{
    TRIPLET* label = label_env(env_courant());
    if (!label || !t)
        return 0;
    *t = *label;
    t->p0 = enr_vers_num_elt(label->p0);
    t->p1 = enr_vers_num_elt(label->p1);
    return 1;
}

static void maj_materiaux(GLOBALE* env)
{
    GLOBALE* glo;
    for (int k = 0; lit_old_env(env, ENV_MATIERE, &glo, k); k++) {
        MATIERE m;
        if (l_struct_mat(glo, &m))
            maj_matiere_env(&m);
    }
}

static void maj_machines(GLOBALE* env)
{
    GLOBALE* glo;
    for (int k = 0; lit_old_env(env, ENV_MACHINE, &glo, k); k++) {
        MACHINE m;
        // A copy: the machine record of the current environment takes its arrays over.
        if (l_struct_mac_enr(glo, &m))
            maj_machine_env(&m);
    }
}

static void maj_outils(GLOBALE* env)
{
    GLOBALE* glo;
    for (int k = 0; lit_old_env(env, ENV_OUTIL, &glo, k); k++) {
        OUTIL o;
        if (l_struct_out(glo, &o))
            maj_outil_env(&o);
    }
}

static int maj_obstacles(GLOBALE* env)
{
    GLOBALE* glo;
    for (int k = 0; lit_old_env(env, ENV_OBSTACLE, &glo, k); k++) {
        OBSTACLE o;
        if (!l_struct_obs(glo, &o))
            continue;
        unsigned int taille = o.nbt > 0 ? (unsigned int)o.nbt * sizeof(MTXCONV) : 0;
        MTXCONV* mtx = nullptr;
        if (taille) {
            mtx = (MTXCONV*)mallocC(taille);
            if (!mtx)
                return 0;
        }
        for (int32_t p = 0; p < o.nbt; p++) {
            init_mtxconv(&mtx[p]);
            l_struct_obs_mtx(glo, &mtx[p], p);
        }
        o.mtx = mtx;
        maj_obstacle_env(&o);
        freeC(mtx, taille);
    }
    return 1;
}

int maj_environnement(GLOBALE* env)
{
    maj_materiaux(env);
    maj_machines(env);
    maj_outils(env);
    return maj_obstacles(env);
}

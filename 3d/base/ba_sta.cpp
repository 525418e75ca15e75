// State blocks: allocation, release, extension offsets and the copy of a window's attributes.
#include "ba_sta.h"

#include <cstring>
#include <initializer_list>

#include "bd_loc.h"

// Allocates the shared state arrays together, carves the per-window arrays out of a few larger
// blocks, and gives everything back. The BLOCS table drives both directions: alloue_init walks it
// forwards, rend_blocs backwards, and both take their sizes from it. The counts below cover the
// regular parts only. A non-null bstate is the sign that the state exists. alloue_init has to
// succeed before the arrays are used, and desalloue_init frees the text and integer lists before
// the blocks that hold their addresses.
const int nbt_bstate = 569;
const int nbt_istate = 353;
const int nbt_rstate = 339;
const int nbt_zstate = 24;
const int nbt_sstate = 116;
const int nbt_cstate = 10;
const int nbt_lstate = 24;
const int nbt_filtres = 13;

int32_t* bstate = nullptr;
int32_t* istate = nullptr;
double* rstate = nullptr;
double* zstate = nullptr;
char (*sstate)[LONG_SSTATE] = nullptr;
char (*cstate)[LONG_SSTATE] = nullptr;
char** lsstate = nullptr;
int32_t* lnstate = nullptr;
int32_t** lcstate = nullptr;
int32_t* listate = nullptr;
CARACS_ENTREE caracs_entree = {-1, 0, 0, {-1, -1, -1, -1}};
int32_t* memo_bstate = nullptr;
int32_t* memo_istate = nullptr;
double* memo_rstate = nullptr;
char (*memo_sstate)[LONG_SSTATE] = nullptr;
// None of these owns memory: each points to its own run of NB_FENETRES_STATE entries inside one
// shared block, set by decoupe_blocs_fenetres and indexed by window number.
int32_t *gl, *gi, *di, *cl, *ax, *bc, *nc, *bn, *nn, *bp, *np, *bt, *nt, *ba, *bf, *bd, *tp, *nv;
double *al, *ec, *cf0, *cf1;
double (*ma)[12] = nullptr;
char (*cv)[LONG_MASQUE_STATE] = nullptr;
char (*fc)[LONG_MASQUE_STATE] = nullptr;
char (*qk)[LONG_MASQUE_STATE] = nullptr;
char (*fn)[LONG_MASQUE_STATE] = nullptr;
char (*tv)[LONG_MASQUE_STATE] = nullptr;
char (*ft)[LONG_MASQUE_STATE] = nullptr;
char (*pv)[LONG_MASQUE_PLAN_STATE] = nullptr;
char (*fp)[LONG_MASQUE_PLAN_STATE] = nullptr;
char bits_filtre_couleur[LONG_MASQUE_STATE];
int ordfen_p[25];
// Shifted by 7 into 25 entries, so valid indexes run from -7 to 17.
int* ordfen = ordfen_p + 7;
int indfen[NB_FENETRES_STATE];
int32_t (*memozi)[2] = nullptr;
double (*memozr)[NB_ZOOMS_STATE] = nullptr;

namespace {

// Extension blocks behind the regular parts: first index, then size, of blocks 1 to 3.
const int EXT_SSTATE[3][2] = {{116, 7}, {123, 17}, {140, 17}};
// The blocks follow each other without gaps: 353 + 41 = 394, 394 + 16 = 410, and 410 + 16 = 426,
// which is NB_ISTATE. A size changed here moves the later offsets and the total.
const int EXT_ISTATE[3][2] = {{353, 41}, {394, 16}, {410, 16}};
const int EXT_RSTATE[3][2] = {{339, 41}, {380, 21}, {401, 21}};
const int NB_ISTATE = 353 + 73;
const int NB_RSTATE = 339 + 83;
const int NB_SSTATE = 116 + 41;
const int NF = NB_FENETRES_STATE;
const int NB_ENTIERS_FEN = 18;
const int NB_REELS_FEN = 4;

// The per-window blocks, carved into the named arrays.
int32_t* bloc_entiers_fen = nullptr;
double* bloc_reels_fen = nullptr;
double* bloc_matrices_fen = nullptr;
char* bloc_masques_plan = nullptr;
char* bloc_masques = nullptr;

// One allocation of alloue_init: where its address goes and its size. Blocks are given back
// in the reverse of this order.
struct Bloc {
    void** adresse;
    unsigned taille;
};

template <typename T>
void** place(T*& p) { return reinterpret_cast<void**>(&p); }

// The table stores the address of each pointer variable, so clearing through it resets the global
// itself. The memo_ blocks have room for the regular parts only: memo_istate holds 353 integers
// while istate holds 426.
const Bloc BLOCS[] = {
    {place(bstate), 569 * sizeof(int32_t)},
    {place(istate), NB_ISTATE * sizeof(int32_t)},
    {place(rstate), NB_RSTATE * sizeof(double)},
    {place(zstate), 24 * sizeof(double)},
    {place(sstate), NB_SSTATE * LONG_SSTATE},
    {place(cstate), 10 * LONG_SSTATE},
    {place(lsstate), 24 * sizeof(char*)},
    {place(lnstate), 24 * sizeof(int32_t)},
    {place(lcstate), 24 * sizeof(int32_t*)},
    {place(listate), 24 * sizeof(int32_t)},
    {place(memozi), NF * 2 * sizeof(int32_t)},
    {place(memozr), NF * NB_ZOOMS_STATE * sizeof(double)},
    {place(bloc_entiers_fen), NF * NB_ENTIERS_FEN * sizeof(int32_t)},
    {place(bloc_reels_fen), NF * NB_REELS_FEN * sizeof(double)},
    {place(bloc_matrices_fen), NF * 12 * sizeof(double)},
    {place(bloc_masques_plan), NF * LONG_MASQUE_PLAN_STATE * 2},
    {place(bloc_masques), NF * LONG_MASQUE_STATE * 6},
    {place(memo_bstate), 569 * sizeof(int32_t)},
    {place(memo_istate), 353 * sizeof(int32_t)},
    {place(memo_rstate), 339 * sizeof(double)},
    {place(memo_sstate), 116 * LONG_SSTATE},
};
const int NB_BLOCS = sizeof BLOCS / sizeof BLOCS[0];
// Allocator generation the blocks were taken under.
uint32_t generation_blocs = 0;

void decoupe_blocs_fenetres()
{
    int32_t** entiers[NB_ENTIERS_FEN] = {&gl, &gi, &di, &cl, &ax, &bc, &nc, &bn, &nn,
                                         &bp, &np, &bt, &nt, &ba, &bf, &bd, &tp, &nv};
    for (int i = 0; i < NB_ENTIERS_FEN; ++i) *entiers[i] = bloc_entiers_fen + i * NF;
    double** reels[NB_REELS_FEN] = {&cf0, &cf1, &al, &ec};
    for (int i = 0; i < NB_REELS_FEN; ++i) *reels[i] = bloc_reels_fen + i * NF;
    ma = reinterpret_cast<double(*)[12]>(bloc_matrices_fen);
    pv = reinterpret_cast<char(*)[LONG_MASQUE_PLAN_STATE]>(bloc_masques_plan);
    // pv and fp share one block and the six arrays from cv to ft another, which is why their sizes
    // carry the factors 2 and 6.
    fp = pv + NF;
    cv = reinterpret_cast<char(*)[LONG_MASQUE_STATE]>(bloc_masques);
    qk = cv + NF;
    fc = qk + NF;
    fn = fc + NF;
    tv = fn + NF;
    ft = tv + NF;
}

// The named arrays point inside the blocks, so they are cleared with them; copietatfen relies on a
// null gl to refuse work without a state.
void oublie_blocs_fenetres()
{
    gl = gi = di = cl = ax = bc = nc = bn = nn = bp = np = bt = nt = ba = bf = bd = tp = nv = nullptr;
    cf0 = cf1 = al = ec = nullptr;
    ma = nullptr;
    pv = fp = nullptr;
    cv = qk = fc = fn = tv = ft = nullptr;
}

// Gives back blocks nb-1 down to 0.
void rend_blocs(int nb)
{
    for (int i = nb - 1; i >= 0; --i) {
        freeC(*BLOCS[i].adresse, BLOCS[i].taille);
        *BLOCS[i].adresse = nullptr;
    }
    oublie_blocs_fenetres();
}

}  // namespace

int alloue_init(char*)
{
    if (bstate)
        desalloue_init();
    generation_blocs = generation_allocC();
    for (int i = 0; i < NB_BLOCS; ++i) {
        void* p = mallocC(BLOCS[i].taille);
        if (!p) {
            // If block 3 fails, blocks 2, 1 and 0 go back and bstate is null again, so a later
            // call starts afresh.
            rend_blocs(i);
            return ERR_ALLOUE_STATE;
        }
        memset(p, 0, BLOCS[i].taille);
        *BLOCS[i].adresse = p;
    }
    decoupe_blocs_fenetres();
    // Elements keep their histories unless the user switches the parametric mode off.
    bstate[BS_MODE_PARAMETRIQUE] = 1;
    return 0;
}

int desalloue_init(void)
{
    if (!bstate)
        return 0;
    if (generation_blocs != generation_allocC()) {
        // The allocator was made again since: the blocks and their lists went with the old one.
        for (int i = 0; i < NB_BLOCS; ++i) *BLOCS[i].adresse = nullptr;
        oublie_blocs_fenetres();
        return 0;
    }
    // The counts give the size of each freed list, so lnstate and listate must match what was
    // allocated.
    for (int i = nbt_lstate - 1; i >= 0; --i) {
        freeC(lsstate[i], static_cast<unsigned>(lnstate[i]) * LONG_SSTATE);
        freeC(lcstate[i], static_cast<unsigned>(listate[i]) * sizeof(int32_t));
        lsstate[i] = nullptr;
        lcstate[i] = nullptr;
        lnstate[i] = listate[i] = 0;
    }
    rend_blocs(NB_BLOCS);
    return 0;
}

// Gives the first index of an extension block: bloc 2 of genre 3 gives 394. No extension starts at
// 0, so 0 means an unknown bloc or genre.
int offset_state(int bloc, int genre)
{
    if (bloc < 1 || bloc > 3)
        return 0;
    switch (genre) {
    case 1: return EXT_SSTATE[bloc - 1][0];
    case 3: return EXT_ISTATE[bloc - 1][0];
    case 4: return EXT_RSTATE[bloc - 1][0];
    default: return 0;
    }
}

// Makes window c take the attributes of window s, except nv, which c keeps. The result is 1 even
// when the indexes are refused and nothing is copied.
int copietatfen(int s, int c)
{
    if (!gl || s < 0 || s >= NF || c < 0 || c >= NF)
        return 1;
    for (int32_t* t : {gl, gi, di, cl, ax, bc, bn, bt, bp, ba, nc, nn, np, nt, tp, bf, bd})
        t[c] = t[s];
    for (double* t : {al, ec, cf0, cf1})
        t[c] = t[s];
    memcpy(ma[c], ma[s], sizeof ma[c]);
    for (auto m : {cv, fc, qk, fn, tv, ft})
        memcpy(m[c], m[s], LONG_MASQUE_STATE);
    memcpy(pv[c], pv[s], LONG_MASQUE_PLAN_STATE);
    memcpy(fp[c], fp[s], LONG_MASQUE_PLAN_STATE);
    return 1;
}

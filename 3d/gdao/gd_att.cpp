// The zone attribute record: defaults, bit sets of the visibility strings, small updates, and the
// copy into a graphic window's state and back.
#include "gd_listes.h"
#include "gd_structure.h"

#include "ba_cal.h"
#include "ba_sta.h"
#include "ba_vue.h"
#include "ba_zom.h"
#include "bd_pla.h"
#include "gr_fen.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <initializer_list>

namespace {

// Moves a zone's attributes between a packed record and the arrays indexed by window number.
// gd_init_att_fen gives the defaults, the small update functions change a few fields,
// gd_att_fgx_copie_fen pushes a record into window w and gd_fen_copie_att_fgx reads it back. In
// the record a set is an array of 32-bit words with bit i in word i / 32 at position i % 32; in
// the window it is a string whose character i is '0' or '1'. gd_long_chaine clears the bits it
// reads, so code that must keep a set unpacks a copy.
void plein(uint32_t* v, int nb_bits)
{
    for (int i = 0; i < GD_NB_MOTS; i++)
        v[i] = 0;
    for (int i = 0; i < nb_bits; i++)
        v[i / 32] |= 1u << (i % 32);
}

void imprime_ensemble(const char* titre, const char* nom, const uint32_t* v, int max)
{
    printf("%s", titre);
    for (int i = 0; i < GD_NB_MOTS; i++)
        printf("%s[%d]=%u", nom, i, v[i]);
    // gd_long_chaine empties the words it is given, so the print works on a copy and the record
    // keeps its bits.
    uint32_t copie[GD_NB_MOTS];
    memcpy(copie, v, sizeof copie);
    char ch[256];
    gd_long_chaine(max, copie, ch);
    // Rows of 80 characters: 256 bits give three full rows and one of 16. The precision in the
    // format is required because ch has no terminating zero.
    for (int d = 0; d < max; d += 80) {
        const int n = max - d < 80 ? max - d : 80;
        printf("%.*s\n", n, ch + d);
    }
}

// Unpacks a copy of the set into the window's string.
void deplie(int max, const uint32_t* v, char* ch)
{
    uint32_t copie[GD_NB_MOTS];
    memcpy(copie, v, sizeof copie);
    gd_long_chaine(max, copie, ch);
}

}  // namespace

// Clears the whole record first, so each field not set below starts at 0. The extents stay 0 too,
// which sends gd_att_fgx_copie_fen to its maj_matrice_fen branch.
int gd_init_att_fen(GD_ATT_FEN_GDAO* a)
{
    memset(a, 0, sizeof *a);
    a->gl = 1;
    a->di = 1;
    a->bf = 1;
    a->nc = 255;
    a->np = 1;
    a->tp = 10;
    a->ec = 1.0;
    // Ones at 0, 4 and 8 make the first nine values an identity matrix; the rest stay 0.
    a->ma[0] = a->ma[4] = a->ma[8] = 1.0;
    a->cf0 = a->cf1 = 1.0;
    for (uint32_t* v : {a->cv, a->fc, a->cn, a->fn, a->tv, a->ft})
        plein(v, GD_LONG_BITS);
    // The two plane sets have their own length, GD_LONG_BITS_PLAN, here and in both window copies.
    plein(a->pv, GD_LONG_BITS_PLAN);
    plein(a->fp, GD_LONG_BITS_PLAN);
    return 0;
}

// Only the character '1' sets a bit; anything else counts as 0. Exactly max characters are read
// with no look at a terminator, so ch must hold that many. A '1' at index 40 sets bit 8 of val[1].
int gd_chaine_long(int max, const char* ch, uint32_t* val)
{
    for (int i = 0; i < GD_NB_MOTS; i++)
        val[i] = 0;
    // Keeps i / 32 inside the GD_NB_MOTS words of val.
    if (max > 32 * GD_NB_MOTS)
        max = 32 * GD_NB_MOTS;
    for (int i = 0; i < max; i++)
        if (ch[i] == '1')
            val[i / 32] |= 1u << (i % 32);
    return 0;
}

// Inverse of gd_chaine_long, but it consumes its input: each bit read is cleared in val, and bits
// from max upward are left. No terminating zero is written, so ch needs only max characters and
// the caller must not treat it as a C string.
int gd_long_chaine(int max, uint32_t* val, char* ch)
{
    if (max > 32 * GD_NB_MOTS)
        max = 32 * GD_NB_MOTS;
    for (int i = 0; i < max; i++) {
        const uint32_t bit = 1u << (i % 32);
        ch[i] = val[i / 32] & bit ? '1' : '0';
        val[i / 32] &= ~bit;
    }
    return 0;
}

int gd_print_att_fen(GD_ATT_FEN_GDAO* a)
{
    printf("GD_ATT_FEN_GDAO ------------------------\n");
    printf("gl=%d\ngi=%d\ndi=%d\ncl=%d\nax=%d\nbc=%d\nbn=%d\nbp=%d\nba=%d\n", a->gl, a->gi, a->di, a->cl, a->ax,
           a->bc, a->bn, a->bp, a->ba);
    printf("bf=%d\nnc=%d\nnn=%d\nnp=%d\ntp=%d\n", a->bf, a->nc, a->nn, a->np, a->tp);
    printf("al=%lf\nec=%lf\n", a->al, a->ec);
    printf("matrice associee a la fenetre\n");
    for (int l = 0; l < 3; l++) {
        for (int c = 0; c < 4; c++)
            printf("ma[%d]=%lf ", 4 * l + c, a->ma[4 * l + c]);
        printf("\n");
    }
    printf("cf0=%lf\ncf1=%lf\n", a->cf0, a->cf1);
    imprime_ensemble("couches\n", "cv", a->cv, 256);
    imprime_ensemble("recherche / couches=\n", "fc", a->fc, 256);
    imprime_ensemble("niveaux\n", "cn", a->cn, 256);
    imprime_ensemble("recherche / niveaux\n", "fn", a->fn, 256);
    imprime_ensemble("plans\n", "pv", a->pv, 128);
    imprime_ensemble("recherche / plan\n", "fp", a->fp, 128);
    imprime_ensemble("trajets\n", "tv", a->tv, 256);
    imprime_ensemble("recherche / trajet\n", "ft", a->ft, 256);
    printf("xmin=%lf\nxmax=%lf\nymin=%lf\nymax=%lf\nechelle=%lf\nima_cadre=%d\n", a->xmin, a->xmax, a->ymin, a->ymax,
           a->echelle, a->ima_cadre);
    return 0;
}

// A path has a bit only below 255: any other number is refused and the record kept.
int gd_maj_trajet_att_fen(GD_ATT_FEN_GDAO* a, int niveau)
{
    if (niveau < 0 || niveau >= GD_LONG_BITS)
        return -1;
    // The set is reduced to the one path: for niveau 40 all words become 0, then tv[1] gets bit 8.
    // The plain assignment below relies on this clearing.
    for (int i = 0; i < GD_NB_MOTS; i++)
        a->tv[i] = 0;
    a->tv[niveau / 32] = 1u << (niveau % 32);
    a->nt = niveau;
    a->bt = 0;
    return 0;
}

int gd_maj_ima_att_fen(GD_ATT_FEN_GDAO* a, int ima_cadre)
{
    a->ima_cadre = static_cast<uint8_t>(ima_cadre);
    return 0;
}

// Stores the plane values only; the matrix ma is not recomputed here.
int gd_maj_plan_att_fen(GD_ATT_FEN_GDAO* a, int no_plan, int typ_plan, double coef0_plan, double coef1_plan)
{
    a->np = no_plan;
    a->tp = typ_plan;
    a->cf0 = coef0_plan;
    a->cf1 = coef1_plan;
    return 0;
}

// Resets the three flags before looking at the type, so nothing remains from an earlier type. Type
// 3 ends with gl 0 and cl 1, type 7 with gl 1 and cl 1, type 10 with gl 1, cl 0 and ima_cadre 1.
int gd_affecte_att_fct_fen(int type_fen, GD_ATT_FEN_GDAO* a)
{
    a->gl = 1;
    a->cl = 0;
    a->ima_cadre = 0;
    if (type_fen == 3) {
        a->gl = 0;
        a->cl = 1;
    } else if (type_fen == 7 || type_fen == 8) {
        a->cl = 1;
    } else if (type_fen == 10 || type_fen == 13) {
        a->ima_cadre = 1;
    }
    // A window that shows the piece's geometry shows every kind of it, circles included.
    a->gi = a->gl;
    return 0;
}

// Keeps only the type and the two coefficients given by caracs_plan_ref; rank, axes and origin are
// dropped. The return is 0 whatever that call reports.
int gd_param_plan_gdao(int np_fen, int* t_plan, double* cf0_plan, double* cf1_plan)
{
    int rang = 0;
    double axes[9], ori[3];
    caracs_plan_ref(-1, np_fen, &rang, t_plan, axes, ori, cf0_plan, cf1_plan);
    return 0;
}

// The record is left unchanged, since the sets go through deplie. Neither ima_cadre nor echelle is
// passed to the window.
int gd_att_fgx_copie_fen(int w, GD_ATT_FEN_GDAO* a)
{
    gl[w] = a->gl, gi[w] = a->gi, di[w] = a->di, cl[w] = a->cl, ax[w] = a->ax;
    bc[w] = a->bc, bn[w] = a->bn, bp[w] = a->bp, ba[w] = a->ba, bf[w] = a->bf, bt[w] = a->bt;
    nc[w] = a->nc, nn[w] = a->nn, np[w] = a->np, tp[w] = a->tp, nt[w] = a->nt;
    al[w] = a->al, ec[w] = a->ec;
    memcpy(ma[w], a->ma, sizeof a->ma);
    cf0[w] = a->cf0, cf1[w] = a->cf1;
    deplie(GD_LONG_BITS, a->cv, cv[w]);
    deplie(GD_LONG_BITS, a->fc, fc[w]);
    // The record's cn pairs with the window's qk; the read back uses the same pairing, so change
    // both together.
    deplie(GD_LONG_BITS, a->cn, qk[w]);
    deplie(GD_LONG_BITS, a->fn, fn[w]);
    deplie(GD_LONG_BITS_PLAN, a->pv, pv[w]);
    deplie(GD_LONG_BITS_PLAN, a->fp, fp[w]);
    deplie(GD_LONG_BITS, a->tv, tv[w]);
    deplie(GD_LONG_BITS, a->ft, ft[w]);
    put_xut_min(w, a->xmin);
    put_yut_min(w, a->ymin);
    put_xut_max(w, a->xmax);
    put_yut_max(w, a->ymax);
    // The extents are applied only when all four are further from zero than tolC; otherwise the
    // window just gets its matrix updated.
    if (std::fabs(a->xmin) > tolC && std::fabs(a->xmax) > tolC && std::fabs(a->ymin) > tolC &&
        std::fabs(a->ymax) > tolC) {
        // setscale takes no window number, so w has to be selected before it. The window selected
        // earlier is not put back.
        select_fenetre(w);
        setscale(a->xmin, a->xmax, a->ymin, a->ymax);
        memozoom(w);
    } else {
        maj_matrice_fen(w);
    }
    return 0;
}

// Overwrites the fields the window holds and leaves ima_cadre as the caller had it.
int gd_fen_copie_att_fgx(int w, GD_ATT_FEN_GDAO* a)
{
    a->gl = static_cast<uint8_t>(gl[w]), a->gi = static_cast<uint8_t>(gi[w]), a->di = static_cast<uint8_t>(di[w]);
    a->cl = static_cast<uint8_t>(cl[w]), a->ax = static_cast<uint8_t>(ax[w]), a->bc = static_cast<uint8_t>(bc[w]);
    a->bn = static_cast<uint8_t>(bn[w]), a->bp = static_cast<uint8_t>(bp[w]), a->ba = static_cast<uint8_t>(ba[w]);
    a->bf = static_cast<uint8_t>(bf[w]), a->bt = static_cast<uint8_t>(bt[w]);
    a->nc = nc[w], a->nn = nn[w], a->np = np[w], a->tp = tp[w], a->nt = nt[w];
    a->al = al[w], a->ec = ec[w];
    memcpy(a->ma, ma[w], sizeof a->ma);
    a->cf0 = cf0[w], a->cf1 = cf1[w];
    gd_chaine_long(GD_LONG_BITS, cv[w], a->cv);
    gd_chaine_long(GD_LONG_BITS, fc[w], a->fc);
    gd_chaine_long(GD_LONG_BITS, qk[w], a->cn);
    gd_chaine_long(GD_LONG_BITS, fn[w], a->fn);
    gd_chaine_long(GD_LONG_BITS_PLAN, pv[w], a->pv);
    gd_chaine_long(GD_LONG_BITS_PLAN, fp[w], a->fp);
    gd_chaine_long(GD_LONG_BITS, tv[w], a->tv);
    gd_chaine_long(GD_LONG_BITS, ft[w], a->ft);
    a->xmin = get_xut_min(w);
    a->ymin = get_yut_min(w);
    a->xmax = get_xut_max(w);
    a->ymax = get_yut_max(w);
    // The scale is derived from the extents just read, so this must follow them.
    minmax2echelle(w, a->xmin, a->xmax, a->ymin, a->ymax, &a->echelle);
    return 0;
}

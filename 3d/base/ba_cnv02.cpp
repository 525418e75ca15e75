// Conversion passes of older pieces: the old geometry records of version 2 become history
// records, and the histories of versions 3 and 4.1 are brought to the current form.
#include <cmath>
#include <cstdio>
#include <cstring>
#include <initializer_list>
#include <utility>

#include "agc_svc.h"
#include "ba_asc.h"
#include "ba_cal.h"
#include "ba_cnv.h"
#include "ba_cot.h"
#include "ba_svc.h"
#include "bd_geo.h"
#include "bd_his.h"
#include "bd_olg.h"
#include "bd_olm.h"
#include "bd_pla.h"
#include "fi_abs.h"
#include "ge_int.h"
#include "io_fer.h"
#include "zvacis.h"

namespace {

// The two reals of the last kind 20000 converted, read by kind 25700; kept for the process.
double reels_20000[2] = {0, 0};
// The element being converted, for the kinds that read its own data.
int elt_cnv = -1;

// `rang` is a power of ten, not a position: for 2144, rank 10 gives 4 and rank 100 gives 1.
int chiffre(int n, int rang) { return (n / rang) % 10; }
bool entre(int n, int a, int b) { return n >= a && n <= b; }
bool parmi(int n, std::initializer_list<int> l)
{
    for (int v : l)
        if (v == n)
            return true;
    return false;
}

// 5, 1005, and 100 to 444 or 1100 to 1444 whose three last digits are each 0 to 4.
bool genre_points(int t)
{
    if (t == 5 || t == 1005)
        return true;
    if (!entre(t, 100, 444) && !entre(t, 1100, 1444))
        return false;
    // The thousand is dropped so that 244 and 1244 are judged alike. The range test above is not
    // enough: 250 passes it and is refused here for its 5.
    const int r = t % 1000;
    return chiffre(r, 100) <= 4 && chiffre(r, 10) <= 4 && chiffre(r, 1) <= 4;
}

// Tens from 0 to `dizaines`, units from 0 to `unites`, above `base`.
bool grille(int t, int base, int dizaines, int unites)
{
    const int k = t - base;
    // The sign test has to stay: for a kind 5 below the base, k is -5, whose tens are 0 and units
    // -5, and both would pass the upper limits. With limits 7 and 6 above 2100, 2176 is accepted
    // and 2177 refused.
    return k >= 0 && k < 100 && k / 10 <= dizaines && k % 10 <= unites;
}

// The grid ends at 2176, so it does not overlap the kinds from 2180 that genre_2180 takes.
bool genre_2100(int t) { return grille(t, 2100, 7, 6) && t != 2133; }
bool genre_2180(int t)
{
    // A base stands for four consecutive kinds, so 2180 covers 2180 to 2183 and 2184 is refused.
    for (int b : {2180, 2190, 2200, 2210, 3180, 3190, 3200, 3210})
        if (entre(t, b, b + 3))
            return true;
    return false;
}
bool genre_3000(int t)
{
    if (!grille(t, 3000, 6, 6))
        return false;
    const int k = t - 3000;
    // Tens digit 3 has its own list of units; in the other rows units digit 1 is the one left out.
    // So 3031 is accepted and 3021 refused.
    if (k / 10 == 3)
        return parmi(k % 10, {0, 1, 2, 5, 6});
    return k % 10 != 1;
}
bool genre_6abc(int t)
{
    if (!entre(t, 6000, 6999))
        return false;
    const int a = chiffre(t, 100), b = chiffre(t, 10), c = chiffre(t, 1);
    // 6186 passes, with 1, 8 and 6; 6176 fails because a tens digit of 7 is excluded.
    return entre(a, 1, 8) && (entre(b, 1, 6) || b == 8) && c <= 6;
}
// The three digits above `base` must each be 2, 4 or 6: with base 23000, 23246 passes and 23240
// fails on its 0.
bool genre_abc_246(int t, int base)
{
    const int k = t - base;
    if (k < 0 || k > 999)
        return false;
    for (int d : {chiffre(k, 100), chiffre(k, 10), chiffre(k, 1)})
        if (!parmi(d, {2, 4, 6}))
            return false;
    return true;
}
bool genre_plan(int t)
{
    return parmi(t, {11012, 11014, 11110, 11113, 11210, 11213, 11310, 11313, 11410, 11413, 12011, 12012,
                     12014, 12110, 12113, 12210, 12213, 12310, 12313, 12410, 12413, 12513, 12613, 12713,
                     12813, 12913, 13010, 13013, 13110, 13210, 13510, 13610, 13710, 14010, 14110, 14210,
                     14510, 14610, 14710});
}

// The writes of one record: the last failure's code is kept; the writing goes on after it.
struct Ecriture {
    // Stays 0 while the checked writes succeed, and is what traite_historiquev2_v3 returns to its
    // caller.
    int code = 0;
    bool paires_v2 = false;  // kinds 20, 21, 50, 51: every TRIPLET failure is -10010
    bool arcs = false;       // kinds 6abc: T2 fails with -10012

    // Maps a triplet index to its failure code. The order of the tests matters: `paires_v2`
    // overrides the index, and `arcs` changes the code of T2 alone.
    int erreur_tri(int i) const
    {
        if (paires_v2 || i == 0)
            return -10010;
        if (i == 1)
            return -10012;
        if (i == 2)
            return arcs ? -10012 : -10014;
        return -10016;
    }
    // Writes a whole triplet: its point, two references and the mode of each. Unlike `ref`, it
    // hands a negative reference on to e_touthys instead of skipping it.
    void tri(int i, double x, double y, double z, int p0, int p1, int m0, int m1)
    {
        const double pt[3] = {x, y, z};
        if (!e_touthys(i, pt, p0, p1, m0, m1))
            code = erreur_tri(i);
    }
    void ref(int i, int k, int p)
    {
        // A negative reference means there is nothing to write, so it is skipped without counting
        // as a failure.
        if (p >= 0 && !e_poihys(i, k, p))
            code = erreur_tri(i);
    }
    void mode(int i, int k, int m)
    {
        if (!e_modhys(i, k, m))
            code = erreur_tri(i);
    }
    void coord(int i, int j, double v)
    {
        int e = 0;
        e_rhys(i, j, v, &e);
        if (e)
            code = erreur_tri(i);
    }
    void elt(int k, int p)
    {
        // The same rule as for `ref`: -1 leaves the slot alone and is no error.
        if (p >= 0 && !e_phys(k, p))
            code = -10019;
    }
    void dmode(int k, int m)
    {
        if (!e_mhys(k, m))
            code = -10011;
    }
    void ent(int i, int v)
    {
        // The call needs an error variable, but its value stays local: `code` reflects triplet,
        // element and mode writes, not integers, reals or text.
        int e = 0;
        e_lhys(i, v, &e);
    }
    void vec(int i, double v)
    {
        int e = 0;
        e_vhys(i, v, &e);
    }
    void str(const char* s)
    {
        int e = 0;
        e_shys(0, s, &e);
    }
    void tete(int genre, int nofo, int compte)
    {
        // Entries 0 and 1 are the ones historiquev3_v4 reads back as kind and nofo, so their
        // places must not change.
        ent(0, genre);
        ent(1, nofo);
        ent(2, compte);
    }
};

// 5 and 1005 count as 0; a kind above 999 loses its thousand.
int sans_mille(int t) { return t == 5 || t == 1005 ? 0 : t > 999 ? t - 1000 : t; }

void genre_points_0_511(Ecriture& w, int typdef, int nofo, const int* P, const int* M, const double* R)
{
    const int t = sans_mille(typdef);
    int n = 0;
    // Counts the leading digits from 1 to 4 and stops at the first other digit. Kind 1230 becomes
    // 230 and gives n = 2; 203 gives n = 1, since the 0 ends the count before the 3.
    for (int rang : {100, 10, 1}) {
        if (!entre(chiffre(t, rang), 1, 4))
            break;
        ++n;
    }
    // For kind 1230 this writes kind 4230 with a count of 8; kinds 5 and 1005 give 4000 with a
    // count of 4.
    w.tete(t + 4000, nofo, 4 + 2 * n);
    w.elt(0, P[0]);
    // Digit i owns two references from P[1] on, two modes and three reals, and writes to triplets
    // 2i and 2i+1. With n at most 3 the highest entries read are P[6], M[8] and R[8], within the
    // nine available.
    for (int i = 0; i < n; ++i) {
        if (P[2 * i + 1] >= 0) {
            w.ref(2 * i, 0, P[2 * i + 1]);
            w.mode(2 * i, 0, M[2 * i]);
        }
        if (P[2 * i + 2] >= 0) {
            // The value 50 puts the second reference beside the first, in slot 1 of the same
            // triplet and with the same mode. Otherwise it goes to the next triplet with a mode of
            // its own.
            if (M[6 + i] == 50) {
                w.ref(2 * i, 1, P[2 * i + 2]);
                w.mode(2 * i, 1, M[2 * i]);
            } else {
                w.ref(2 * i + 1, 0, P[2 * i + 2]);
                w.mode(2 * i + 1, 0, M[2 * i + 1]);
            }
        }
        // The first two reals are x and y of triplet 2i; the third goes alone into the first
        // coordinate of triplet 2i+1.
        w.coord(2 * i, 0, R[3 * i]);
        w.coord(2 * i, 1, R[3 * i + 1]);
        w.coord(2 * i, 2, 0);
        w.coord(2 * i + 1, 0, R[3 * i + 2]);
        // The value that chose the layout above is stored as real i, so the choice can still be
        // read from the new record.
        w.vec(i, M[6 + i]);
    }
}

// Kinds 6abc: three points of the element's arc or circle.
void genre_arc(Ecriture& w, int nofo, const int* P, const int* M)
{
    // The points come from the geometry in the buffer, not from the old record's reals, so the
    // converted element must be the one loaded.
    double f[9] = {0};
    l_fca(f);
    double t0[3] = {f[0], f[1], f[2]}, t1[3] = {0, 0, 0}, t2[3] = {f[3], f[4], f[5]};
    if (l_type(elt_cnv) == 3) {
        cerc_milieu(f, t1, 1);
        t1[2] = f[8];
    } else {
        double c[9];
        // For types other than 3 two calls are chained on a copy: the first gives T1, which then
        // replaces the copy's first point, and the second gives T2 from there. `f` stays as read
        // for the heights taken from it.
        std::memcpy(c, f, sizeof c);
        cerc_milieu(c, t1, 0);
        t1[2] = f[8];
        c[0] = t1[0], c[1] = t1[1];
        cerc_milieu(c, t2, 1);
        t2[2] = f[5];
    }
    // The digits of the old kind are not kept: 6111 and 6886 both become kind 2000.
    w.tete(2000, nofo, 3);
    w.tri(0, t0[0], t0[1], t0[2], P[0], P[1], M[0], M[0]);
    w.tri(1, t1[0], t1[1], t1[2], P[2], P[3], M[1], M[1]);
    w.tri(2, t2[0], t2[1], t2[2], P[4], P[5], M[2], M[2]);
    for (int i = 0; i < 4; ++i)
        w.vec(i, 0);
    w.dmode(1, 7);
    e_senst();
}

void genre_plan_travail(Ecriture& w, int typdef, int nofo, const int* P, const int* M, const double* R)
{
    // The last two digits choose the layout of the record, while the range of the kind decides
    // where its point comes from.
    const int fin = typdef % 100;
    const bool au_dela = typdef > 13000;
    const bool sans_p6 = P[6] == -1 || !valid_elt(P[6]);
    // Beyond 13000, a kind whose P[6] is absent or deleted moves down by a hundred: 13210 is then
    // written as 13110.
    const int genre = au_dela && sans_p6 ? typdef - 100 : typdef;
    // Four triplets are announced in the one case that also writes T1 to T3 further down; the two
    // conditions must stay the same.
    w.tete(genre, nofo, fin == 10 && au_dela ? 4 : 1);
    w.elt(0, P[0]);
    double pt[3] = {0, 0, 0};
    int ref0 = -1, mode0 = 0;
    if (fin == 10 || fin == 13 || fin == 14) {
        for (int i = 0; i < 3; ++i) {
            // The same three reals fill two triples, entries 0 to 2 and 3 to 5.
            w.vec(i, R[i]);
            w.vec(3 + i, R[i]);
        }
        // From 12001 to 13999 the point is held as coordinates in R[3] to R[5]; outside that range
        // it is given by reference P[1]. So 12110 uses the reals, and 11110 and 14110 the
        // reference.
        if (entre(typdef, 12001, 13999))
            pt[0] = R[3], pt[1] = R[4], pt[2] = R[5];
        else
            ref0 = P[1];
    }
    if (fin == 10 && au_dela) {
        w.tri(1, 0, 0, 0, P[2], P[3], M[1], 0);
        w.tri(2, 0, 0, 0, P[4], P[5], M[2], 0);
        w.tri(3, 0, 0, 0, P[6], P[7], M[3], 0);
        w.dmode(0, M[4]);
    }
    if (fin == 12) {
        // 11012 gives its point by reference and mode, 12012 by a single real placed in y.
        if (typdef < 12001)
            ref0 = P[1], mode0 = M[0];
        else
            pt[1] = R[0];
    }
    // T0 is written after the branches above because they settle its point, its reference and its
    // mode.
    w.tri(0, pt[0], pt[1], pt[2], ref0, -1, mode0, 0);
    // Multiplied by the identity: the coordinates are written back as they are.
    if (fin == 11 || fin == 12) {
        double f[9];
        l_fca(f);
        e_fca(f);
    }
}

// Three families end on the same kinds: 20122, 20222 and 20322 all become 7922. `d0`, which is 0,
// 3 or 4, is then what tells them apart. T2 receives a reference but no mode.
void trois_refs(Ecriture& w, int genre, int nofo, const int* P, const int* M, const double* R, int d0)
{
    w.tete(genre, nofo, 3);
    for (int i = 0; i < 3; ++i)
        w.ref(i, 0, P[i]);
    w.mode(0, 0, M[0]);
    w.mode(1, 0, M[1]);
    w.dmode(0, d0);
    for (int i = 0; i < 4; ++i)
        w.vec(i, R[i]);
}

// 23224 and 24224 both become 8224; the caller adds 100 to `d1` for the 23000 family, which keeps
// the two distinguishable.
void genre_23_24(Ecriture& w, int genre, int nofo, const int* P, const int* M, const double* R, int d1)
{
    w.tete(genre, nofo, 3);
    for (int i = 0; i < 3; ++i) {
        w.ref(i, 0, P[i]);
        w.mode(i, 0, M[i]);
        w.vec(i, R[i]);
    }
    w.dmode(0, M[3]);
    w.dmode(1, d1);
}

// Serves two grids with different offsets: 3144 becomes 1844 and 3644 becomes 1944. T2 has one
// reference but both of its modes are written.
void genre_3100(Ecriture& w, int genre, int nofo, const int* P, const int* M, const double* R)
{
    w.tete(genre, nofo, 3);
    w.vec(0, R[6]);
    w.tri(0, R[0], R[1], R[2], P[0], P[1], M[0], M[0]);
    w.tri(1, R[3], R[4], R[5], P[2], P[3], M[1], M[1]);
    w.ref(2, 0, P[4]);
    w.mode(2, 0, M[2]);
    w.mode(2, 1, M[3]);
    w.dmode(0, M[4]);
    w.dmode(1, 3);
}

// The element a reference as read names: a deleted element reads as its negated number.
int num_ref(int p) { return p < -1 && p != -MAXELT_gen ? -p : p; }

// Loads an element for the intersection of kind 502; a deleted one is restored and noted.
bool charge_membre(int e, double* f, int* type, bool* restaure)
{
    *restaure = false;
    // The sign test comes first so that -1, meaning no reference, is not looked up. The load must
    // succeed before l_fca, which reads the buffer.
    if (e < 0 || litout_elt(e) == 0)
        return false;
    l_fca(f);
    *type = l_type(e);
    if (!valid_elt(e)) {
        // Whoever calls must delete the element again when `restaure` comes back true;
        // reprise_inter does so before it returns.
        recup_bdd_elt(e);
        *restaure = true;
    }
    return true;
}

// Kind 502: the two modes of T0 from the crossing of P0's and P1's elements nearest the point of
// P0's element chosen by `choix`; with an arc as P1 the record becomes kind 500 on the converted
// element's free end. The buffer is the converted element's again on return, its history record
// created and cleared, also when a load fails (6: the old record is then kept).
int reprise_inter(int elt, int* P, int choix, double* R, int* genre, int* m0, int* m1)
{
    double f_elt[9] = {0};
    // The converted element's geometry is saved first, because loading the two members replaces
    // the buffer.
    l_fca(f_elt);
    double f0[9] = {0}, f1[9] = {0};
    int t0 = 0, t1 = 0;
    bool sup0 = false, sup1 = false;
    // A deleted element read as -12 is looked up as 12, while -1 stays -1 and makes the load fail.
    const int e0 = num_ref(P[0]), e1 = num_ref(P[1]);
    bool ok = charge_membre(e0, f0, &t0, &sup0);
    int32_t plan = 0;
    if (ok) {
        int err = 0;
        // Read between the two loads, while the buffer still belongs to the first member: this one
        // plane is used for both elements below.
        l_long(1, &plan, &err);
        ok = charge_membre(e1, f1, &t1, &sup1);
    }
    if (ok) {
        double i1[3] = {0, 0, 0}, i2[3] = {0, 0, 0};
        int nb = 0;
        intersec(t0, t1, f0, f1, i1, i2, &nb);
        if (nb > 0) {
            // Offsets into the nine reals of the first member: 1 selects the point at 3, 2 the
            // point at 6, and another value the point at 0.
            const int c = choix == 1 ? 3 : choix == 2 ? 6 : 0;
            const double* q = f0 + c;
            const double* pt = i1;
            // The second crossing wins if it exists and is strictly nearer in x and y; at equal
            // distance the first is kept.
            if (nb > 1 && std::hypot(i2[0] - q[0], i2[1] - q[1]) < std::hypot(i1[0] - q[0], i1[1] - q[1]))
                pt = i2;
            // Position comes from the crossing, but height from the chosen point of the first
            // member.
            double p[3] = {pt[0], pt[1], q[2]};
            // Works on copies, so that the modes received stay as they were when the call does not
            // return 0.
            int a = *m0, b = *m1;
            if (point_inter2eltspoint(plan, plan, e0, &a, e1, &b, p) == 0)
                *m0 = a, *m1 = b;
        }
        if (t1 == 3) {
            P[1] = -1;
            // If the converted element starts where the first member starts, within tolC, its free
            // end is its second point, at 3; otherwise it is its first point.
            const bool debut = std::hypot(f_elt[0] - f0[0], f_elt[1] - f0[1]) <= tolC &&
                               std::fabs(f_elt[2] - f0[2]) <= tolC;
            const double* s = debut ? f_elt + 3 : f_elt;
            R[0] = s[0], R[1] = s[1], R[2] = s[2];
            *genre = 500;
        }
    }
    // Deletes again what charge_membre restored. This is outside the `ok` tests because the first
    // member may have been restored before the second failed to load.
    if (sup0)
        sup_bdd_elt(e0);
    if (sup1)
        sup_bdd_elt(e1);
    // The reload must precede the creation of the history: the record made by the caller was in a
    // buffer that the member loads have since replaced.
    litsup_elt(elt);
    cree_hys();
    raz_hys();
    // The nonzero value makes traite_historiquev2_v3 return at once with `reecrit` at 0.
    return ok ? 0 : 6;
}

}  // namespace

int lit_historique_v2(int* typdef, int* nofo, int* entier, int* refs, int* modes, double* reels, char* texte)
{
    int err = 0;
    int32_t v[3] = {0, 0, 0};
    for (int i = 0; i < 3; ++i)
        l_lgeo(i, &v[i], &err);
    *typdef = v[0], *nofo = v[1], *entier = v[2];
    for (int i = 0; i < 9; ++i) {
        // MAXELT_gen stands for no reference in the old record and becomes -1, the value the
        // conversion tests for.
        const int p = l_poi(i);
        refs[i] = p == MAXELT_gen ? -1 : p;
        modes[i] = l_mod(i);
        l_rgeo(i, &reels[i], &err);
    }
    // Emptied beforehand, so the caller has a terminated string even if l_sgeo writes nothing.
    texte[0] = 0;
    l_sgeo(0, texte, &err);
    return err;
}

// Picks a branch by kind, sometimes with nofo, and fills the history record that the caller has
// created and cleared. `reecrit` goes back to 0 for an unknown kind or a failed kind 502. A failed
// write returns its code but leaves `reecrit` at 1, so the element is still rewritten. Some tests
// overlap, so the order of the branches counts.
int traite_historiquev2_v3(int elt, int* reecrit, int typdef, int nofo, int, const int* refs, const int* modes,
                           const double* reels, const char* texte)
{
    elt_cnv = elt;
    *reecrit = 1;
    // Local copies, because several branches move references, modes or reals before writing them.
    int P[9], M[9];
    double R[9];
    std::memcpy(P, refs, sizeof P);
    std::memcpy(M, modes, sizeof M);
    std::memcpy(R, reels, sizeof R);
    // For these nofo values the kind is ignored: nofo and the first reference are what is kept.
    if (parmi(nofo, {1113, 1140, 1210, 1220, 1221}))
        typdef = 0;
    Ecriture w;
    const int t = typdef;
    if (t == 0) {
        w.ent(1, nofo);
        w.elt(0, P[0]);
    } else if (parmi(t, {20, 21, 50, 51})) {
        w.paires_v2 = true;
        // 20 and 21 become 3325, 50 and 51 become 3355, except that 51 becomes 3352 when P[3]
        // names an element of type 1.
        int genre = t <= 21 ? 3325 : 3355;
        if (t == 51 && P[3] >= 0 && l_type(P[3]) == 1)
            genre = 3352;
        w.tete(genre, nofo, 3);
        w.dmode(1, 3);
        w.ref(0, 0, P[0]);
        w.tri(1, R[0], R[1], R[2], P[1], P[2], M[0], M[0]);
        w.tri(2, R[3], R[4], R[5], P[3], P[4], M[1], M[1]);
    } else if (entre(t, 60, 69)) {
        // 60 becomes 3270 and 69 becomes 3279.
        w.tete(t + 3210, nofo, 1);
        w.ref(0, 0, P[0]);
    } else if (genre_points(t)) {
        if (nofo == 0 || nofo == 511) {
            genre_points_0_511(w, t, nofo, P, M, R);
        } else if (nofo == 507) {
            int err = 0;
            int32_t plan = 0;
            l_long(1, &plan, &err);
            // The second reference is not taken from the old record: it is looked up from the
            // element's plane number.
            P[1] = lire_pos_pla(plan);
            w.tete(4000 + (t > 100 ? 1 : 0), nofo, 1);
            w.elt(0, P[0]);
            w.elt(1, P[1]);
            w.tri(0, R[0], R[1], R[2], P[0], -1, 0, 0);
        } else if (nofo == 518) {
            // Here 5 and 1005 give 4005, not the 4000 that sans_mille would lead to; 1234 gives
            // 4234.
            w.tete(t == 5 || t == 1005 ? 4005 : (t > 999 ? t - 1000 : t) + 4000, nofo, 4);
            w.elt(0, P[0]);
            for (int i = 0; i < 3; ++i)
                w.tri(i, R[3 * i], R[3 * i + 1], R[3 * i + 2], -1, -1, 0, 0);
        }
    } else if (entre(t, 500, 502) && nofo == 256) {
        // Both modes start from M[1]; for kind 502 reprise_inter may replace them, and may also
        // turn the kind into 500.
        int genre = t, m0 = M[1], m1 = M[1];
        if (t == 502) {
            const int k = reprise_inter(elt, P, M[1], R, &genre, &m0, &m1);
            if (k != 0) {
                *reecrit = 0;
                return k;
            }
            // The history names deleted elements by their own numbers, as it can hold them.
            P[0] = num_ref(P[0]);
            P[1] = num_ref(P[1]);
        }
        // 500, 501 and 502 become 3380, 3381 and 3382. A 502 turned into 500 by an arc is
        // therefore written as 3380.
        w.tete(genre + 2880, nofo, 1);
        w.tri(0, R[0], R[1], R[2], P[0], P[1], m0, m1);
        w.dmode(0, M[0]);
    } else if (t == 2210 && nofo == 244) {
        // This case must stay ahead of genre_2180, which accepts 2210 too and would write another
        // kind.
        w.tete(3390, nofo, 1);
        w.tri(0, 0, 0, 0, P[0], P[1], M[0], M[0]);
        w.dmode(0, M[0]);
    } else if (t == 500 && nofo == 225) {
        w.tete(3360, nofo, 2);
        w.tri(0, 0, 0, 0, P[0], -1, 0, 0);
        w.tri(1, 0, 0, 0, P[1], -1, 0, 0);
    } else if (parmi(t, {1000, 1010, 1020, 1021, 1040, 1050, 1051, 1060, 1061, 1070, 1080, 1090})) {
        w.tete(t, nofo, 1);
        w.tri(0, R[0], R[1], R[2], P[0], P[1], M[0], M[1]);
        w.dmode(1, 1);
    } else if (parmi(t, {2000, 2003, 2010, 2013, 2020, 2023, 2030, 2032, 2034, 2035, 2036, 2040, 2043, 2050, 2053,
                         2060, 2063, 2083, 2084, 2090})) {
        // 2000 becomes 1200 and 2090 becomes 1290.
        w.tete(t - 800, nofo, 2);
        w.dmode(1, 3);
        w.vec(0, R[0]);
        if (t == 2030)
            M[0] = M[1];
        if (t == 2090)
            P[1] = P[2], P[2] = -1;
        // Both triplets get the same point and mode, and differ by their references.
        w.tri(0, R[1], R[2], R[3], P[0], P[1], M[0], M[0]);
        w.tri(1, R[1], R[2], R[3], P[2], P[3], M[0], M[0]);
    } else if (genre_2100(t)) {
        w.tete(t - 700, nofo, 2);
        if (nofo == 229)
            w.vec(0, R[8]);
        w.dmode(1, 3);
        if (t == 2144) {
            // M[2] has to be copied to M[0] before M[3] overwrites it.
            M[0] = M[2];
            M[2] = M[3];
        } else if (chiffre(t, 10) == 4) {
            M[0] = M[2];
        }
        // Comes after the tens-digit case because it overwrites M[2]: for 2146, M[0] first takes
        // the old M[2], then M[2] takes M[1].
        if (t % 10 == 6)
            M[2] = M[1];
        double f[9] = {0};
        // The old record supplies x and y of the two points; their heights come from the element
        // in the buffer.
        l_fca(f);
        w.tri(0, R[0], R[1], f[2], P[0], P[1], M[0], M[1]);
        w.tri(1, R[3], R[4], f[5], P[2], P[3], M[2], M[3]);
    } else if (genre_2180(t)) {
        // 2180 becomes 1480, while 3180 becomes 3080.
        w.tete(t <= 3000 ? t - 700 : t - 100, nofo, 1);
        w.tri(0, 0, 0, 0, P[0], P[1], M[0], M[0]);
        if (P[2] != -1)
            w.elt(0, P[2]);
        w.vec(0, R[0]);
        w.vec(1, R[1]);
        for (int i = 0; i < 4; ++i)
            w.vec(2 + i, M[1 + i]);
    } else if (genre_3000(t)) {
        w.tete(t - 1400, nofo, 2);
        // Units digit 6 exchanges the second mode of T0 with the first of T1.
        if (t % 10 == 6)
            std::swap(M[1], M[2]);
        if (t == 3044)
            M[2] = M[0];
        w.tri(0, R[1], R[2], R[3], P[0], P[1], M[0], M[1]);
        w.tri(1, R[1], R[2], R[3], P[2], P[3], M[2], M[3]);
        w.vec(0, R[0]);
        w.dmode(1, 3);
    } else if (grille(t, 3100, 7, 6)) {
        genre_3100(w, t - 1300, nofo, P, M, R);
    } else if (grille(t, 3600, 7, 6)) {
        genre_3100(w, t - 1700, nofo, P, M, R);
    } else if (entre(t, 3280, 3283) || entre(t, 3380, 3383)) {
        // 3280 becomes 3080 and 3380 becomes 3090.
        w.tete(t <= 3300 ? t - 200 : t - 290, nofo, 1);
        w.tri(0, 0, 0, 0, P[0], P[1], M[0], M[0]);
        w.vec(0, R[0]);
        for (int i = 0; i < 4; ++i)
            w.vec(1 + i, M[1 + i]);
    } else if (genre_6abc(t)) {
        w.arcs = true;
        genre_arc(w, nofo, P, M);
    } else if (parmi(t, {9000, 9001, 9002, 9005, 9006, 9010, 9011, 9012, 9015, 9016, 9020, 9021, 9022, 9025,
                         9026, 9050, 9051, 9052, 9055, 9056, 9060, 9061, 9062, 9065, 9066})) {
        w.tete(t - 5800, nofo, 2);
        w.tri(0, R[0], R[1], R[2], P[0], P[1], M[0], M[0]);
        // T1 has its own x and y but shares the height R[2] with T0.
        w.tri(1, R[3], R[4], R[2], P[2], P[3], M[1], M[1]);
        w.vec(0, R[5]);
        w.elt(0, P[4]);
    } else if (genre_plan(t)) {
        genre_plan_travail(w, t, nofo, P, M, R);
    } else if (t == 20000) {
        w.tete(8803, nofo, 1);
        w.ref(0, 0, P[0]);
        // Kept for a later element of kind 25700, which has no reals of its own used here.
        // Elements must therefore be converted in ascending order.
        reels_20000[0] = R[0];
        reels_20000[1] = R[1];
    } else if (parmi(t, {20122, 20124, 20126, 20142, 20144, 20146, 20162, 20164, 20166})) {
        trois_refs(w, t - 12200, nofo, P, M, R, 0);
    } else if (parmi(t, {20222, 20224, 20226, 20242, 20244, 20246, 20262, 20264, 20266})) {
        trois_refs(w, t - 12300, nofo, P, M, R, 3);
    } else if (parmi(t, {20322, 20324, 20326, 20342, 20344, 20346, 20362, 20364, 20366})) {
        trois_refs(w, t - 12400, nofo, P, M, R, 4);
    } else if (t == 20500) {
        w.tete(8805, nofo, 1);
        w.ref(0, 0, P[0]);
    } else if (t == 21100 || t == 21200) {
        w.tete(t == 21100 ? 7910 : 7920, nofo, 1);
        w.ref(0, 0, P[0]);
        for (int i = 0; i < 3; ++i)
            w.vec(i, R[i]);
    } else if (t == 23000 || genre_abc_246(t, 23000)) {
        genre_23_24(w, t == 23000 ? 8033 : t - 15000, nofo, P, M, R, M[4] + 100);
    } else if (t == 24000 || genre_abc_246(t, 24000)) {
        genre_23_24(w, t == 24000 ? 8033 : t - 16000, nofo, P, M, R, M[4]);
    } else if (t == 25000) {
        w.tete(8800, nofo, 1);
        w.dmode(0, M[0]);
        // Packs three modes as decimal digits: 1, 2 and 3 give 321.
        w.dmode(1, M[2] + 10 * M[3] + 100 * M[4]);
        for (int i = 0; i < 5; ++i)
            w.vec(i, R[i]);
        w.str(texte);
    } else if (entre(t, 25001, 25013)) {
        // 25001 becomes 8806 and 25013 becomes 8818.
        w.tete(t - 16195, nofo, 1);
        w.ref(0, 0, P[0]);
        w.vec(0, R[0]);
        w.str(texte);
    } else if (t == 25600) {
        w.tete(8801, nofo, 1);
        w.ref(0, 0, P[0]);
        w.vec(0, R[0]);
        w.vec(1, R[1]);
    } else if (t == 25700) {
        w.tete(8802, nofo, 1);
        w.ref(0, 0, P[0]);
        // Takes the reals of the latest kind 20000 met, or zeros if none has been converted in
        // this process.
        w.vec(0, reels_20000[0]);
        w.vec(1, reels_20000[1]);
    } else if (parmi(t, {26000, 26201, 26206, 26210})) {
        const int genre = t == 26000 ? 8000 : t == 26201 ? 8002 : t == 26206 ? 8004 : 8007;
        w.tete(genre, nofo, 1);
        w.ref(0, 0, P[0]);
        w.coord(0, 0, R[0]);
        w.coord(0, 1, R[1]);
        w.coord(0, 2, 0);
        for (int i = 0; i < 3; ++i)
            w.vec(i, R[2 + i]);
        w.dmode(0, M[0]);
        w.str(texte);
    } else if (entre(t, 26001, 26006)) {
        // 26001 becomes 8011 and 26006 becomes 8016.
        w.tete(t - 17990, nofo, 1);
        w.ref(0, 0, P[0]);
        w.vec(0, R[0]);
        w.vec(1, R[1]);
        w.str(texte);
    } else if (t == 26100) {
        w.tete(8010, nofo, 1);
        w.ref(0, 0, P[0]);
        w.ref(0, 1, P[1]);
    } else {
        *reecrit = 0;
    }
    return w.code;
}

int historiquev2_v3(void)
{
    dispm(653, 0);
    int reecrit = 0;
    for (int n = 0; !fin_elt(n); ++n) {
        const int lu = litsup_elt(n);
        // An unreadable element ends the whole pass with 6, whereas a negative result is reported
        // and that element skipped.
        if (lu == 0)
            return 6;
        if (lu < 0) {
            xerreur(lu);
            continue;
        }
        bool trait_droite = false;
        if (cree_geo()) {
            int err = 0;
            int32_t plan = 0;
            l_long(1, &plan, &err);
            // The first four elements, 0 to 3, are not put through the axis test.
            if (n > 3 && test_axe_plan(n, plan) < 0) {
                cree_historique_fictif(n);
                reecrit = 1;
            } else if (l_type(n) == 5) {
                trait_droite = true;
                e_trait(3, n);
                reecrit = 1;
            }
        } else if (!test_hys()) {
            int typdef = 0, nofo = 0, entier = 0, P[9], M[9];
            double R[9];
            char S[BUF_GEO_LONG_STR + 1] = "";
            int r = lit_historique_v2(&typdef, &nofo, &entier, P, M, R, S);
            if (r == 0) {
                if (!cree_hys()) {
                    // Takes the place of the read's result, so a record that could not be created
                    // is reported below like a failed write.
                    r = -9900;
                } else {
                    raz_hys();
                    r = traite_historiquev2_v3(n, &reecrit, typdef, nofo, entier, P, M, R, S);
                }
            }
            // The sign selects the channel: negative codes go to xerreur, positive ones such as
            // the 6 of kind 502 to dispe.
            if (r < 0)
                xerreur(r);
            else if (r > 0)
                dispe(r, 0, 0);
        }
        if (reecrit) {
            // The nine old references are cleared and the old record dropped before the write, so
            // the element is stored with its history alone.
            for (int i = 0; i < 9; ++i)
                a_poi(i);
            kill_geo();
            ecrit_elt(n);
            // The write puts the buffer's header back: the line style again.
            if (trait_droite)
                e_trait(3, n);
        }
        const int type = l_type(n);
        // An element of type 23 or 24 is kept if a type 25 follows it. The end test comes first so
        // that no type is read past the last element.
        if ((type == 23 || type == 24) && (fin_elt(n + 1) || l_type(n + 1) != 25))
            supprime_elt(n);
        else if (type == 25 && l_color(n) == 7 && n > 0)
            e_color(l_color(n - 1), n);
        // With the loop's own increment this moves on by five, so the four elements after one of
        // types 10 to 14 are not visited.
        if (entre(type, 10, 14))
            n += 4;
    }
    historique_sou_v2_v3();
    return 0;
}

int historiquev3_v3(int version)
{
    historique_sou_v3_v3(version);
    return 0;
}

int historiquev3_v4(void)
{
    // The result is not used here; the same call after the loops gives the number shown to the
    // user.
    bilan_cotes_v34(1);
    for (int n = 0; !fin_elt(n); ++n) {
        if (!litsup_elt(n))
            continue;
        // A first full pass reloads and rewrites the elements, and ends before the second starts
        // changing histories and deleting elements.
        a_profil();
        ecritelt(n);
    }
    for (int n = 0; !fin_elt(n); ++n) {
        const int type = l_type(n);
        if (!tes_his(n)) {
            // A type 25 without a history is deleted together with the element before it; other
            // types without one are left as they are.
            if (type == 25) {
                supprime_elt(n);
                if (n > 0)
                    supprime_elt(n - 1);
            }
            continue;
        }
        int genre = 0, nofo = 0;
        l_ent_his(0, &genre, n);
        l_ent_his(1, &nofo, n);
        // For these nofo values the history is dropped and the element kept, except type 25, which
        // goes together with its predecessor.
        if (parmi(nofo, {511, 518, 1113, 1140, 1210, 1220, 1221, 1224})) {
            if (type == 25) {
                supprime_elt(n);
                if (n > 0)
                    supprime_elt(n - 1);
            } else {
                sup_his(n);
            }
            continue;
        }
        // These are the kinds that 2100 to 2176 became in the version 2 pass. The tens digit
        // concerns T0 and the units digit T1.
        if (entre(genre, 1400, 1476)) {
            const int k = genre - 1400;
            for (int t : {0, 1}) {
                const int d = t == 0 ? k / 10 % 10 : k % 10;
                // Digits 0 and 1 keep their coordinates. For 1440, T0 loses its x and y because of
                // the 4, and T1 is untouched.
                if (d == 0 || d == 1)
                    continue;
                TRIPLET tr;
                l_tri_his(t, &tr, n);
                // The height pt[2] is kept, as are the triplet's references, since the triplet is
                // read, changed and written back whole.
                tr.pt[0] = tr.pt[1] = 0;
                e_tri_his(t, tr, n);
            }
        }
        if (type == 25 && valid_elt(n))
            traite_cote_v34(n);
    }
    // The dimensions that could not be converted are gone: the user is told how many.
    if (const int perdues = bilan_cotes_v34(1)) {
        char texte[120];
        snprintf(texte, sizeof texte, "%d dimension(s) of version 3.4 could not be converted and were deleted",
                 perdues);
        disperr(texte);
    }
    us_historique_v3_v4();
    return 0;
}

int historiquev41_v42(void)
{
    for (int n = 0; !fin_elt(n); ++n) {
        const int type = l_type(n);
        // Texts are converted if the element is not deleted; solids are converted without that
        // test.
        if ((type == 26 || type == 28) && valid_elt(n))
            traite_texte_v41_v42(n, type);
        else if (type_solide(type))
            a6_histo_v41_v42(n);
    }
    return 0;
}

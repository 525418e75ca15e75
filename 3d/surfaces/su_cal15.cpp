// Surface fitting: the section and guide curves read into entries, and the sections of a
// direction made compatible (cumulated lengths, common break points, common pole counts).
#include "su_cal_f.h"
#include "su_cal_int.h"

#include "ba_cal.h"
#include "bd_elr.h"
#include "bd_geo.h"
#include "bd_loc.h"
#include "bd_max.h"
#include "zvco.h"
#include "zvsu.h"

#include <cmath>
#include <cstring>
#include <vector>

namespace {

// The smallest length fraction and the tolerance of equal break points.
const double epspour = 0.0001;

// The arrays of one curve of a direction, as references into the entry arrays.
struct Courbe {
    // The members are references, so a Courbe passed by value still writes into the caller's
    // arrays. Entry e holds nbc[e] pieces of nbp[e] poles in ent[e], with their lengths in lon[e].
    int& nbe;
    int*& nbc;
    int*& nbp;
    double***& ent;
    double**& lon;
};

Courbe courbe(int d, int c, int** nbe, int*** nbc, int*** nbp, double***** ent, double**** lon)
{
    return {nbe[d][c], nbc[d][c], nbp[d][c], ent[d][c], lon[d][c]};
}

// Room for n entries of a curve, zeroed; false (nothing kept) without memory.
bool alloue_entrees(Courbe k, int n)
{
    k.nbe = n;
    k.nbc = static_cast<int*>(su_zero(n * sizeof(int)));
    k.nbp = static_cast<int*>(su_zero(n * sizeof(int)));
    k.ent = static_cast<double***>(su_zero(n * sizeof(double**)));
    k.lon = static_cast<double**>(su_zero(n * sizeof(double*)));
    if (n > 0 && (!k.nbc || !k.nbp || !k.ent || !k.lon)) {
        su_libere_entrees(0, n, k.nbc, k.nbp, k.ent, k.lon);
        k.nbe = 0;
        return false;
    }
    return true;
}

// The chain of elements from `premier`.
std::vector<int> chaine(int premier)
{
    std::vector<int> v;
    // An index outside 0 .. MAXELT_gen - 1 ends the chain, so a start out of range gives an empty
    // list. The size test stops a chain that loops back on itself, after MAXELT_gen + 1 elements.
    for (int n = premier; n >= 0 && n < MAXELT_gen && (int)v.size() <= MAXELT_gen; n = l_prosu(n))
        v.push_back(n);
    return v;
}

// Entries a .. b - 1 of one piece each: lengths into running fractions of their total.
int cumule_longueur_courbes(double** lon, int a, int b, double* lng)
{
    // *lng must hold the sum of the lengths on entry; a total below tolC is refused, since the
    // lengths are divided by it. On success it is reset to 0 so that the next stretch of the curve
    // can sum afresh.
    if (*lng < tolC)
        return SU_FIT_LONGUEUR;
    // An entry too short to stand apart from its neighbour's break point is lengthened, and the
    // total with it. With a total of 10, a length of 0.0005 is a fraction of 0.00005, so it
    // becomes 0.0025 and the total 10.002.
    for (int e = a; e < b; e++)
        if (lon[e][0] / *lng < epspour) {
            const double plus = 2 * epspour * *lng;
            lon[e][0] += plus;
            *lng += plus;
        }
    double s = 0;
    for (int e = a; e < b; e++) {
        s += lon[e][0];
        lon[e][0] = s / *lng;
    }
    // Lengths 2, 3, 5 give 0.2, 0.5, 1.0. The last is written as exactly 1 so that rounding cannot
    // give the curves different ends in the merge walk.
    if (b > a)
        lon[b - 1][0] = 1.0;
    *lng = 0;
    return 0;
}

// Files the n pieces of one element as entries from *nbrf: one entry holding them all (modes
// 0, 20, 21) or one entry a piece. The pieces pass to the entries, also on failure.
int decoupe_longueur_courbes(int cas, int rat, int n, int np, double** pieces, double* lng_p, int* nbrf,
                             double* lng, Courbe k)
{
    const size_t w = (size_t)rat + 3;
    // Frees from piece `de` on, since the pieces before it already belong to entries, plus the
    // table and the lengths.
    auto libere = [&](int de) {
        for (int p = de; p < n; p++)
            su_libere(pieces[p], (size_t)np * w);
        freeC(pieces, (unsigned)(n * sizeof(double*)));
        su_libere(lng_p, (size_t)n);
    };
    if (cas == 0 || cas == 20 || cas == 21) {
        if (*nbrf >= k.nbe) {
            libere(0);
            return SU_FIT_ELEMENT;
        }
        // The lengths become running sums that carry on from one element of the curve to the next,
        // because the caller keeps *lng between calls: pieces of 2 and 3, then an element of 4,
        // give 2, 5 and 9.
        if (cas != 0)
            for (int p = 0; p < n; p++) {
                *lng += lng_p[p];
                lng_p[p] = *lng;
            }
        k.ent[*nbrf] = pieces, k.lon[*nbrf] = lng_p, k.nbc[*nbrf] = n, k.nbp[*nbrf] = np;
        ++*nbrf;
        return 0;
    }
    for (int p = 0; p < n; p++) {
        const int e = *nbrf;
        const double l = lng_p[p] < epspour ? 2 * epspour : lng_p[p];
        if (e >= k.nbe || !su_entree_simple(k.nbc, k.nbp, k.ent, k.lon, e, pieces[p], np, l)) {
            libere(p);
            return e < k.nbe ? SU_FIT_MEMOIRE : SU_FIT_ELEMENT;
        }
        *lng += l;
        ++*nbrf;
    }
    freeC(pieces, (unsigned)(n * sizeof(double*)));
    su_libere(lng_p, (size_t)n);
    return 0;
}

// The one-piece entries of border tiso of surface element ind (0: v = 0, 1: u = 0, 2: v = 1,
// 3: u = 1), cumulated.
int det_isopara_carreau(int tiso, int rat, int bitsub, Courbe k, int ind)
{
    SURF s;
    init_surface(&s);
    if (l_struct_surface(&s, ind) != 1 || s.nbcu < 1 || s.nbcv < 1)
        return SU_FIT_INVALIDE;
    // Borders 0 and 2 run along u and cross the nbcu columns of one row; borders 1 and 3 run along
    // v and cross the nbcv rows of one column. With nbcu = 4 and nbcv = 2, border 3 takes patches
    // (0, 3) and (1, 3) at parameter 1.
    const bool en_u = tiso == 0 || tiso == 2;
    const int nb = en_u ? s.nbcu : s.nbcv;
    const double t = tiso < 2 ? 0.0 : 1.0;
    const size_t w = (size_t)rat + 3;
    std::vector<double*> pieces;
    std::vector<int> nbp;
    int code = 0;
    for (int q = 0; q < nb && !code; q++) {
        const int ligne = en_u ? (tiso == 0 ? 0 : s.nbcv - 1) : q;
        const int colonne = en_u ? q : (tiso == 1 ? 0 : s.nbcu - 1);
        CARREAU c;
        init_carreau(&c);
        if (l_carreau_surface(&c, ligne, colonne, ind) != 1) {
            code = SU_FIT_CARREAU;
            break;
        }
        double *poles = nullptr, *noeuds = nullptr;
        int np = 0, deg = 0, nn = 0, kind = 0;
        if (isoparam(c, en_u ? 0 : 1, t, 0.0, 1.0, tolC, &poles, &np, &deg, &noeuds, &nn, &kind) != 0 || !poles) {
            code = SU_FIT_ISO;
            break;
        }
        double** tab = nullptr;
        int n = 0, nbps = 0;
        const bool ok = (rat || (kind != 2 && kind != 4)) &&
                        decomp_courbe(poles, np, deg, noeuds, nn, kind, rat, bitsub, &tab, &n, &nbps) == 1;
        // The border curve is freed before the result of the cut is tested, so both outcomes
        // release it. Its pole width depends on its own kind, not on rat.
        su_libere(poles, (size_t)np * su_largeur(kind));
        su_libere(noeuds, (size_t)nn);
        if (!ok) {
            code = SU_FIT_ISO;
            break;
        }
        for (int p = 0; p < n; p++)
            pieces.push_back(tab[p]), nbp.push_back(nbps);
        // Just the table is freed; the pole arrays stay in `pieces`.
        freeC(tab, (unsigned)(n * sizeof(double*)));
    }
    const int n = (int)pieces.size();
    size_t pris = 0;
    if (!code && !alloue_entrees(k, n))
        code = SU_FIT_MEMOIRE;
    double lng = 0;
    for (int e = 0; e < n && !code; e++) {
        double l = 0;
        calcul_longueur_courbe(pieces[e], nbp[e], 0, nullptr, 0, rat + 1, 0, 1.0, &l);
        if (l < epspour)
            l = 2 * epspour;
        if (!su_entree_simple(k.nbc, k.nbp, k.ent, k.lon, e, pieces[e], nbp[e], l)) {
            code = SU_FIT_MEMOIRE;
            break;
        }
        // pris counts the pieces that entries own; the loop below frees the others, which is all
        // of them after an error in the patch loop.
        pris = e + 1;
        lng += l;
    }
    for (size_t e = pris; e < pieces.size(); e++)
        su_libere(pieces[e], (size_t)nbp[e] * w);
    if (code)
        return code;
    return cumule_longueur_courbes(k.lon, 0, n, &lng);
}

bool surface_valide(int ind) { return valid_elt(ind) && type_carreau(l_type(ind)); }

// The direction's curves made compatible: common break points, one-piece entries of equal pole
// counts at each index, continuous weights.
int decompose_courbes(int rat, int cas, int* cpt, int** nbe, int*** nbc, int*** nbp, double***** ent,
                      double**** lon)
{
    const size_t w = (size_t)rat + 3;
    for (int d = 0; d < 2; d++) {
        const int nc = cpt[d];
        if (nc <= 0 || !nbe[d])
            return 0;
        // alloue_entrees_isopara passes 10 to have direction 0 alone treated, leaving the guides
        // in direction 1 as they are.
        if (d == 1 && cas == 10)
            return 0;
        // Merge walk: the steps of the common break points.
        auto marche = [&](auto&& pas) {
            // cur[c] is the entry curve c has reached. A step takes the smallest pending break
            // point, and curves within epspour of it advance together: breaks 0.5, 1 against 0.3,
            // 1 give the steps 0.3, 0.5 and 1. Only the first length of an entry is read, so each
            // entry must hold one piece.
            std::vector<int> cur(nc, 0);
            int total = 0;
            for (;;) {
                bool reste = false;
                for (int c = 0; c < nc; c++)
                    reste = reste || cur[c] < nbe[d][c];
                if (!reste)
                    break;
                double m = infiniC;
                std::vector<char> marque(nc, 0);
                for (int c = 0; c < nc; c++) {
                    if (cur[c] >= nbe[d][c])
                        continue;
                    const double b = lon[d][c][cur[c]][0];
                    if (b < m - epspour) {
                        // A clearly smaller break point cancels the marks of the curves before,
                        // which belonged to the larger one.
                        std::fill(marque.begin(), marque.begin() + c, 0);
                        m = b;
                        marque[c] = 1;
                    } else if (b < m + epspour)
                        marque[c] = 1;
                }
                // The callback runs before the cursors move, so it sees the entry that covers the
                // interval ending at m.
                pas(total, cur, m);
                for (int c = 0; c < nc; c++)
                    if (marque[c])
                        cur[c]++;
                total++;
            }
            return total;
        };
        const int total = marche([](int, const std::vector<int>&, double) {});
        struct Nouveau {
            std::vector<int> nbp, src;
            std::vector<double> val;
            std::vector<double*> poles;
        };
        std::vector<Nouveau> nv(nc);
        for (auto& n : nv) {
            n.nbp.resize(total), n.src.resize(total), n.val.resize(total);
            n.poles.assign(total, nullptr);
        }
        marche([&](int k, const std::vector<int>& cur, double m) {
            for (int c = 0; c < nc; c++) {
                // A curve whose entries are used up keeps lending its last one, so it still has a
                // slot at each step.
                const int e = cur[c] < nbe[d][c] ? cur[c] : nbe[d][c] - 1;
                nv[c].src[k] = e;
                nv[c].nbp[k] = nbp[d][c][e];
                nv[c].val[k] = m;
            }
        });
        int code = 0;
        // Cutting: each slot the part of its source entry between its break points.
        for (int c = 0; c < nc && !code; c++) {
            Nouveau& n = nv[c];
            // A copy is needed because n.val is overwritten below with parameters local to the
            // source entry, while the cut still needs the common break points.
            const std::vector<double> m = n.val;
            double a = 0, prec = 0;
            for (int k = 0; k < total && !code; k++) {
                const bool debut = k == 0 || n.src[k] != n.src[k - 1];
                if (debut) {
                    a = k == 0 ? 0.0 : m[k - 1];
                    prec = 0;
                }
                int fin = k;
                while (fin + 1 < total && n.src[fin + 1] == n.src[k])
                    fin++;
                const double b = m[fin];
                // Where the slot ends inside its source entry, which spans a to b. An entry from 0
                // to 0.5 shared by the breaks 0.3 and 0.5 is cut at 0.6: the first slot takes 0 to
                // 0.6, the second 0.6 to 1. An entry of no width gives 1.
                const double v = b - a > 0 ? (m[k] - a) / (b - a) : 1.0;
                const double t1 = k == fin ? 1.0 : v;
                int np = 0;
                if (reparam_courbe(ent[d][c][n.src[k]][0], n.nbp[k], prec, t1, rat + 1, &n.poles[k], &np) != 0 ||
                    !n.poles[k])
                    code = SU_FIT_MEMOIRE;
                // This local end parameter, not the fraction along the whole curve, becomes the
                // length of the new entry.
                n.val[k] = t1;
                prec = t1;
            }
        }
        // Degree raising to the largest pole count at each slot.
        for (int k = 0; k < total && !code; k++) {
            // With counts of 4, 2 and 3 at a slot, the last two curves are raised to 4, so the
            // curves can be matched pole by pole.
            int mx = 0;
            for (int c = 0; c < nc; c++)
                mx = nv[c].nbp[k] > mx ? nv[c].nbp[k] : mx;
            for (int c = 0; c < nc && !code; c++) {
                Nouveau& n = nv[c];
                if (n.nbp[k] >= mx)
                    continue;
                double* r = nullptr;
                insere_poles_bezier(rat, n.poles[k], &r, n.nbp[k], mx);
                if (!r) {
                    code = SU_FIT_MEMOIRE;
                    break;
                }
                // The old array is released with its old count, so nbp must change after this.
                su_libere(n.poles[k], (size_t)n.nbp[k] * w);
                n.poles[k] = r;
                n.nbp[k] = mx;
            }
        }
        // Weight continuity from slot to slot.
        if (rat && !code)
            for (auto& n : nv)
                for (int k = 1; k < total; k++) {
                    double* p = n.poles[k];
                    const double w0 = p[3];
                    const double wp = n.poles[k - 1][(size_t)(n.nbp[k - 1] - 1) * 4 + 3];
                    // Scaling all four coordinates by one factor leaves the curve in place. A slot
                    // starting at weight 2 after one ending at 1 is halved throughout. Slots go in
                    // ascending order, so each is matched to a neighbour already scaled; a slot
                    // whose first weight vanishes is left alone.
                    if (std::fabs(w0) > tolmC)
                        for (int i = 0; i < n.nbp[k] * 4; i++)
                            p[i] *= wp / w0;
                }
        // The new entries take the old ones' place; on failure the old ones stay.
        std::vector<Courbe> k;
        std::vector<int> nbe2(nc, 0);
        std::vector<int*> nbc2(nc), nbp2(nc);
        std::vector<double***> ent2(nc);
        std::vector<double**> lon2(nc);
        for (int c = 0; c < nc && !code; c++) {
            Courbe q{nbe2[c], nbc2[c], nbp2[c], ent2[c], lon2[c]};
            if (!alloue_entrees(q, total)) {
                code = SU_FIT_MEMOIRE;
                break;
            }
            for (int s = 0; s < total && !code; s++) {
                if (!su_entree_simple(q.nbc, q.nbp, q.ent, q.lon, s, nv[c].poles[s], nv[c].nbp[s], nv[c].val[s])) {
                    code = SU_FIT_MEMOIRE;
                    break;
                }
                // The entry owns the poles now; null keeps the cleanup below from freeing them
                // too.
                nv[c].poles[s] = nullptr;
            }
        }
        for (int c = 0; c < nc; c++) {
            for (int s = 0; s < total; s++)
                su_libere(nv[c].poles[s], (size_t)nv[c].nbp[s] * w);
            if (code)
                su_libere_entrees(rat, nbe2[c], nbc2[c], nbp2[c], ent2[c], lon2[c]);
        }
        // The swap below happens only when all curves of the direction have their new entries. If
        // direction 1 fails, direction 0 has already been replaced.
        if (code)
            return code;
        for (int c = 0; c < nc; c++) {
            su_libere_entrees(rat, nbe[d][c], nbc[d][c], nbp[d][c], ent[d][c], lon[d][c]);
            nbe[d][c] = total, nbc[d][c] = nbc2[c], nbp[d][c] = nbp2[c], ent[d][c] = ent2[c], lon[d][c] = lon2[c];
        }
    }
    return 0;
}

// The per-curve arrays of direction d, zeroed.
bool alloue_courbes(int d, int n, int** nbe, int*** nbc, int*** nbp, double***** ent, double**** lon)
{
    nbe[d] = static_cast<int*>(su_zero(n * sizeof(int)));
    nbc[d] = static_cast<int**>(su_zero(n * sizeof(int*)));
    nbp[d] = static_cast<int**>(su_zero(n * sizeof(int*)));
    ent[d] = static_cast<double****>(su_zero(n * sizeof(double***)));
    lon[d] = static_cast<double***>(su_zero(n * sizeof(double**)));
    if (nbe[d] && nbc[d] && nbp[d] && ent[d] && lon[d])
        return true;
    int zero[2] = {0, 0};
    zero[d] = n;
    desalloue_entrees_surface(0, zero, nullptr, nbe, nbc, nbp, ent, lon);
    return false;
}

}  // namespace

// Each chain of elements takes the same path: it is listed, its entries are counted and allocated,
// its elements are cut into pieces and filed, and the lengths become fractions where cas asks for
// it. Entries filed before an error stay in the output arrays.
int alloue_entrees_surface(int rat, int cas, int unisec, int bitsub, int bspline, double tolcourbe, int possrf,
                           int tgtsrf, int* cpt, int** deb, int tiso1, int tiso2, long npsur, double** tab_mat,
                           double** tab_tgt, int, int** nbe_ent, int*** nbc_ent, int*** nbp_ent, double***** tab_ent,
                           double**** tab_lon)
{
    for (int d = 0; d < 2; d++) {
        if (cpt[d] <= 0)
            continue;
        if (!alloue_courbes(d, cpt[d], nbe_ent, nbc_ent, nbp_ent, tab_ent, tab_lon))
            return SU_FIT_MEMOIRE;
        // With cas 8 the first curve of direction 0 is the border of a surface element, with cas 9
        // the last one too. The loop over chains skips them, and det_isopara_carreau fills them.
        const bool bord = d == 0 && (cas == 8 || cas == 9);
        int c0 = bord ? 1 : 0;
        const int c1 = d == 0 && cas == 9 ? cpt[0] - 1 : cpt[d];
        if (bord) {
            if (!surface_valide(deb[0][0]))
                return SU_FIT_INVALIDE;
            const int r = det_isopara_carreau(tiso1, rat, bitsub,
                                              courbe(0, 0, nbe_ent, nbc_ent, nbp_ent, tab_ent, tab_lon), deb[0][0]);
            if (r)
                return r;
        }
        double lon = 0;
        int nbri = 0, nbrip = 0;
        for (int c = c0; c < c1; c++) {
            Courbe k = courbe(d, c, nbe_ent, nbc_ent, nbp_ent, tab_ent, tab_lon);
            const std::vector<int> elts = chaine(deb[d][c]);
            double lng = 0;
            // Markers: the elements that end a marker segment.
            std::vector<int> posmar;
            // An element ends a segment when its first marker is non-zero; the last element closes
            // the final segment with or without one.
            if (cas == 1 && d == 0) {
                for (size_t i = 0; i + 1 < elts.size(); i++) {
                    int m1 = 0, m2 = 0;
                    l_marqueurs_edm_elt(&m1, &m2, elts[i]);
                    if (m1)
                        posmar.push_back(elts[i]);
                }
                posmar.push_back(elts.empty() ? -1 : elts.back());
            }
            std::vector<double> loncol;
            // The lengths of curve c - 1 of direction 1 are gathered for the placement along the
            // guide. nbrip and nbri count the pieces before and after adding them: following
            // curves of 2 and 3 pieces, the third curve gets nbrip = 2 and nbri = 5.
            if (cas >= 2 && cas <= 4 && c > 0 && nbe_ent[1]) {
                const int g = c - 1;
                for (int e = 0; e < nbe_ent[1][g]; e++)
                    for (int p = 0; p < nbc_ent[1][g][e]; p++)
                        loncol.push_back(tab_lon[1][g][e][p]);
                nbrip = nbri;
                nbri += (int)loncol.size();
            }
            int n = 0;
            // In these modes an element fills one entry with all its pieces; otherwise each piece
            // has its own, so the pieces must be counted in advance.
            if (cas == 0 || cas == 20 || cas == 21)
                n = (int)elts.size();
            else
                for (int e : elts)
                    n += nombre_courbes_unitaires(e, bitsub, bspline, tolcourbe);
            if (!alloue_entrees(k, n))
                return SU_FIT_MEMOIRE;
            int nbrf = 0, nbema = 0, nbma = 0;
            for (size_t i = 0; i < elts.size(); i++) {
                const int e = elts[i];
                if (!valid_elt(e))
                    return SU_FIT_INVALIDE;
                int nc = 0, np = 0;
                double** pieces = nullptr;
                double* lp = nullptr;
                int r = det_poles_courbes(rat, cas, unisec, bitsub, bspline, tolcourbe, possrf, tgtsrf, e, l_sinv(e),
                                          (int)npsur, tab_mat, tab_tgt, i == 0, nbri, nbrip,
                                          loncol.empty() ? nullptr : loncol.data(), lon, &nc, &np, &pieces, &lp);
                if (r)
                    return r;
                r = decoupe_longueur_courbes(cas, rat, nc, np, pieces, lp, &nbrf, &lng, k);
                if (r)
                    return r;
                if (cas == 1 && d == 0 && nbma < (int)posmar.size() && e == posmar[nbma]) {
                    // Each marker segment is brought to 0 .. 1 by itself, then moved to its share
                    // of the curve. In the second of two segments, fractions 0.4 and 1 become 0.7
                    // and 1. Markers of the same rank thus fall at the same fraction on sections
                    // with equal numbers of segments.
                    r = cumule_longueur_courbes(k.lon, nbema, nbrf, &lng);
                    if (r)
                        return r;
                    for (int q = nbema; q < nbrf; q++)
                        k.lon[q][0] = (k.lon[q][0] + nbma) / (double)posmar.size();
                    nbema = nbrf;
                    nbma++;
                }
            }
            if (nbrf != k.nbe)
                return SU_FIT_ELEMENT;
            // The whole curve is cumulated at once here; cas 1 has done so segment by segment in
            // direction 0.
            if (cas >= 2 && cas <= 9) {
                const int r = cumule_longueur_courbes(k.lon, 0, nbrf, &lng);
                if (r)
                    return r;
            }
            if (!loncol.empty())
                lon = loncol.back();
        }
        if (d == 0 && cas == 9) {
            const int last = cpt[0] - 1;
            if (!surface_valide(deb[0][last]))
                return SU_FIT_INVALIDE;
            const int r = det_isopara_carreau(
                tiso2, rat, bitsub, courbe(0, last, nbe_ent, nbc_ent, nbp_ent, tab_ent, tab_lon), deb[0][last]);
            if (r)
                return r;
        }
    }
    // Entries of these modes may hold several pieces, which the merge walk does not handle, so
    // they keep their own break points.
    if (cas == 0 || cas == 20 || cas == 21)
        return 0;
    return decompose_courbes(rat, cas, cpt, nbe_ent, nbc_ent, nbp_ent, tab_ent, tab_lon);
}

int alloue_entrees_isopara(int rat, int cas, int* cpt, int** deb, int npsur, double** tab_mat, int nbiso,
                           int** nbe_ent, int*** nbc_ent, int*** nbp_ent, double***** tab_ent, double**** tab_lon)
{
    // In this call deb[0] carries patch pointers instead of element numbers. cpt[0] holds a patch
    // count on entry and must be read before it is replaced by the number of isoparametric
    // sections.
    CARREAU** liscar = reinterpret_cast<CARREAU**>(deb[0]);
    const int nb_cu = cpt[0], nb_cv = cpt[1];
    cpt[0] = nbiso;
    if (!alloue_courbes(0, nbiso, nbe_ent, nbc_ent, nbp_ent, tab_ent, tab_lon))
        return SU_FIT_MEMOIRE;
    // The guide pieces in order, with their running lengths and the guide they belong to.
    struct Piece {
        int guide;
        double lon;
    };
    std::vector<Piece> g;
    std::vector<double> fin_guide;
    // The guide curves of direction 1, one a row of the first fit.
    for (int c = 0; c < nb_cv; c++) {
        for (int e = 0; e < nbe_ent[1][c]; e++)
            for (int p = 0; p < nbc_ent[1][c][e]; p++)
                g.push_back({c, tab_lon[1][c][e][p]});
        fin_guide.push_back(g.empty() ? 0.0 : g.back().lon);
    }
    // One section is needed at the start and one for the end of each guide piece: guides of 3 and
    // 2 pieces need nbiso = 6.
    if ((int)g.size() + 1 != nbiso)
        return SU_FIT_ELEMENT;
    for (int k = 0; k < nbiso; k++) {
        // Section k goes with piece k - 1; section 0 has no piece before it and shares piece 0
        // with section 1.
        const int cur = k == 0 ? 0 : k - 1;
        const int guide = g[cur].guide;
        const double avant = guide > 0 ? fin_guide[guide - 1] : 0.0;
        const double loncol = g[cur].lon - avant, lontot = fin_guide[guide] - avant;
        Courbe q = courbe(0, k, nbe_ent, nbc_ent, nbp_ent, tab_ent, tab_lon);
        if (!alloue_entrees(q, nb_cu))
            return SU_FIT_MEMOIRE;
        int r = det_poles_isopara(rat, liscar, npsur, nb_cu, nb_cv, guide, k, tab_mat, loncol, lontot, q.nbc, q.nbp,
                                  q.ent, q.lon);
        if (r)
            return r;
        double lng = 0;
        for (int e = 0; e < nb_cu; e++)
            lng += q.lon[e][0];
        r = cumule_longueur_courbes(q.lon, 0, nb_cu, &lng);
        if (r)
            return r;
    }
    // Sections are handled in runs that belong to one guide, neighbouring runs sharing their
    // boundary section. With guides of 3 and 2 pieces the runs are 0 to 3 and 3 to 5. The test for
    // the last section comes first because g has just nbiso - 1 elements.
    int debut = 0;
    for (int k = 1; k < nbiso; k++)
        if (k == nbiso - 1 || g[k].guide != g[k - 1].guide) {
            det_projec_isopara(rat, 0, npsur, nb_cu, debut, k, tab_mat, nbp_ent[0], tab_ent[0]);
            debut = k;
        }
    det_projec_isopara(rat, 1, npsur, nb_cu, nbiso - 1, nbiso - 1, tab_mat, nbp_ent[0], tab_ent[0]);
    if (cas == 0)
        return 0;
    return decompose_courbes(rat, 10, cpt, nbe_ent, nbc_ent, nbp_ent, tab_ent, tab_lon);
}

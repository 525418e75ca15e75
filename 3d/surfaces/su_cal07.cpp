// Patch lists: Bezier decomposition of spline patches and recomposition of Bezier grids into one
// spline patch.
#include "su_cal_f.h"
#include "su_cal_int.h"

#include "ba_cal.h"
#include "bd_loc.h"
#include "zvco.h"
#include "zvsu.h"

#include <cmath>
#include <cstring>
#include <vector>

// Makes nv rows of nu patches, read as liste[v][u]. Returns 1 on success and 0 on failure, the
// reverse of most functions here, and writes *liste only on success. The patches are not
// initialised: the caller must fill each one.
int alloue_liste_carreau_surface(int nu, int nv, CARREAU*** liste)
{
    auto** l = static_cast<CARREAU**>(mallocC((unsigned)(nv * sizeof(CARREAU*))));
    if (!l)
        return 0;
    for (int j = 0; j < nv; j++) {
        l[j] = static_cast<CARREAU*>(mallocC((unsigned)(nu * sizeof(CARREAU))));
        if (!l[j]) {
            // Only the rows already made are given back, so a failure leaves nothing allocated.
            for (int k = 0; k < j; k++)
                freeC(l[k], (unsigned)(nu * sizeof(CARREAU)));
            freeC(l, (unsigned)(nv * sizeof(CARREAU*)));
            return 0;
        }
    }
    *liste = l;
    return 1;
}

// Frees the rows and the list but not the arrays the patches point to. nu and nv must be those of
// the allocation, as the sizes are computed from them.
int desalloue_liste_carreau_surface(int nu, int nv, CARREAU** liste)
{
    if (!liste)
        return 0;
    for (int j = 0; j < nv; j++)
        freeC(liste[j], (unsigned)(nu * sizeof(CARREAU)));
    freeC(liste, (unsigned)(nv * sizeof(CARREAU*)));
    return 0;
}

// Frees the patches with their contents, then the list. Returns 1 when it did so, 0 for a null
// list or a zero count, in which case nothing is freed.
int libere_liste_carreau(CARREAU** liste, int nu, int nv)
{
    if (nu * nv == 0 || !liste)
        return 0;
    for (int j = 0; j < nv; j++)
        for (int i = 0; i < nu; i++)
            libere_carreau(liste[j][i]);
    desalloue_liste_carreau_surface(nu, nv, liste);
    return 1;
}

// Gives a patch copied by assignment its own knots and border arrays, so that it no longer shares
// them with its source. The former arrays are not freed, and the poles in adrpts stay shared.
int reaffecte_caracs_carreau(CARREAU* c)
{
    if (c->nbnu != 0)
        c->adrnou = su_copie(c->adrnou, (size_t)c->nbnu);
    if (c->nbnv != 0)
        c->adrnov = su_copie(c->adrnov, (size_t)c->nbnv);
    if (c->nbcl != 0 && c->adrnbp && c->adrlim) {
        auto* nbp = static_cast<int32_t*>(mallocC((unsigned)(c->nbcl * sizeof(int32_t))));
        auto** lim = static_cast<double**>(mallocC((unsigned)(c->nbcl * sizeof(double*))));
        if (nbp && lim) {
            std::memcpy(nbp, c->adrnbp, c->nbcl * sizeof(int32_t));
            // Border i holds nbp[i] points of two doubles, so 5 points need a copy of 10.
            for (int i = 0; i < c->nbcl; i++)
                lim[i] = su_copie(c->adrlim[i], (size_t)2 * nbp[i]);
        }
        c->adrnbp = nbp;
        c->adrlim = lim;
    }
    return 0;
}

namespace {

// Counts the knot spans that are not empty; repeated knots add nothing. The vector 0, 0, 0, 0.5,
// 1, 1, 1 gives 2.
int travees(const double* k, int nbn)
{
    int n = 0;
    for (int i = 1; i < nbn; i++)
        if (std::fabs(k[i - 1] - k[i]) > tolmC)
            n++;
    return n;
}

// The Bezier pieces of one curve, freed with the holder.
struct MORCEAUX {
    // p holds nb arrays of nbp poles, each w doubles wide. The destructor computes sizes from
    // these fields, so w must be set before the decomposition fills p. Holders must not be copied,
    // as both would free the same pieces; the vectors below are sized once for that reason.
    double** p = nullptr;
    int nb = 0, nbp = 0, w = 3;
    ~MORCEAUX()
    {
        if (!p)
            return;
        for (int i = 0; i < nb; i++)
            su_libere(p[i], (size_t)nbp * w);
        freeC(p, (unsigned)(nb * sizeof(double*)));
    }
};

}  // namespace

// Cuts a net into Bezier nets, read as (*nets)[v][u], all with the same *np_u by *np_v poles. The
// caller owns the nets and both levels of pointers. Splines are split along v first, then along u.
// Returns 0 on success.
int decomp_surf_poles(double* poles, int nbpu, int nbpv, int degu, int degv, double* ku, double* kv, int nbnu,
                      int nbnv, int kind, double**** nets, int* nu, int* nv, int* np_u, int* np_v)
{
    const int w = su_largeur(kind), rat = w - 3;
    // A Bezier net is already a single piece, so the result is a 1 x 1 grid holding a copy.
    if (kind == 1 || kind == 2) {
        auto*** l = static_cast<double***>(mallocC(sizeof(double**)));
        if (!l)
            return 1;
        l[0] = static_cast<double**>(mallocC(sizeof(double*)));
        l[0][0] = su_copie(poles, (size_t)nbpu * nbpv * w);
        *nets = l;
        *nu = *nv = 1;
        *np_u = nbpu;
        *np_v = nbpv;
        return 0;
    }
    if (kind != 3 && kind != 4)
        return 1;
    const int su = travees(ku, nbnu), sv = travees(kv, nbnv);
    std::vector<MORCEAUX> cols(nbpu);
    // One scratch curve serves both stages, hence the larger of the two pole counts.
    SU_BLOC c((size_t)(nbpu > nbpv ? nbpu : nbpv) * w);
    // Each column of the net is split along v; cols[i].p[s] then holds the poles of column i on v
    // segment s.
    for (int i = 0; i < nbpu; i++) {
        for (int j = 0; j < nbpv; j++)
            std::memcpy(c.p + (size_t)j * w, poles + ((size_t)j * nbpu + i) * w, w * sizeof(double));
        cols[i].w = w;
        // decomp_courbe reports success with 1. The piece count must also agree with the spans
        // counted above, because the later loops index the pieces by span.
        if (decomp_courbe(c.p, nbpv, degv, kv, nbnv, kind, rat, 0, &cols[i].p, &cols[i].nb, &cols[i].nbp) != 1 ||
            cols[i].nb != sv)
            return 1;
    }
    const int npv = cols[0].nbp;
    // rows[s * npv + r]: the u pieces of pole row r of v segment s.
    std::vector<MORCEAUX> rows((size_t)sv * npv);
    // Within a v segment, row r takes one pole from each column piece. These nbpu poles form a
    // spline in u, which is split in its turn.
    for (int s = 0; s < sv; s++)
        for (int r = 0; r < npv; r++) {
            for (int i = 0; i < nbpu; i++)
                std::memcpy(c.p + (size_t)i * w, cols[i].p[s] + (size_t)r * w, w * sizeof(double));
            MORCEAUX& m = rows[(size_t)s * npv + r];
            m.w = w;
            if (decomp_courbe(c.p, nbpu, degu, ku, nbnu, kind, rat, 0, &m.p, &m.nb, &m.nbp) != 1 || m.nb != su)
                return 1;
        }
    const int npu = rows[0].nbp;
    auto*** l = static_cast<double***>(mallocC((unsigned)(sv * sizeof(double**))));
    if (!l)
        return 1;
    for (int s = 0; s < sv; s++) {
        l[s] = static_cast<double**>(mallocC((unsigned)(su * sizeof(double*))));
        for (int t = 0; t < su; t++) {
            SU_BLOC net((size_t)npu * npv * w);
            // The pieces are stacked row by row, giving a net where u again runs fastest.
            for (int r = 0; r < npv; r++)
                std::memcpy(net.p + (size_t)r * npu * w, rows[(size_t)s * npv + r].p[t], (size_t)npu * w * sizeof(double));
            l[s][t] = net.cede();
        }
    }
    // Each net gets its own scale here, so weights on a common border may differ between
    // neighbours; recomp_surf_poles brings them back into step.
    if (kind == 4)
        optimise_nurbs(l, su, sv, npu, npv);
    *nets = l;
    *nu = su;
    *nv = sv;
    *np_u = npu;
    *np_v = npv;
    return 0;
}

// Turns a patch into a list of patches with their own poles: one Bezier patch per knot span for
// pole nets, a single copy for the other kinds. The list and its contents pass to the caller.
int decompose_surface(CARREAU c, CARREAU*** liste, int* nu, int* nv)
{
    if (c.cas >= 1 && c.cas <= 4) {
        double*** nets = nullptr;
        int su = 0, sv = 0, npu = 0, npv = 0;
        const int r = decomp_surf_poles(c.adrpts, c.nbpu, c.nbpv, c.degu, c.degv, c.adrnou, c.adrnov, c.nbnu, c.nbnv,
                                        c.cas, &nets, &su, &sv, &npu, &npv);
        if (r != 0)
            return r;
        CARREAU** l = nullptr;
        if (!alloue_liste_carreau_surface(su, sv, &l))
            return 1;
        for (int j = 0; j < sv; j++) {
            for (int i = 0; i < su; i++) {
                CARREAU& d = l[j][i];
                init_carreau(&d);
                d.nplan = c.nplan;
                d.nb = c.nb;
                d.nbu = c.nbu;
                d.nbv = c.nbv;
                d.rat = c.rat;
                // The pieces are Bezier even when the source is a spline: rat 0 gives kind 1, rat
                // 1 gives kind 2.
                d.cas = c.rat + 1;
                d.nbpu = npu;
                d.nbpv = npv;
                // The net is handed over, not copied, so only the pointer arrays are freed below.
                d.adrpts = nets[j][i];
            }
            freeC(nets[j], (unsigned)(su * sizeof(double*)));
        }
        freeC(nets, (unsigned)(sv * sizeof(double**)));
        *liste = l;
        *nu = su;
        *nv = sv;
        return 0;
    }
    CARREAU** l = nullptr;
    if (!alloue_liste_carreau_surface(1, 1, &l))
        return 1;
    size_t nbp = (size_t)c.nbpu * c.nbpv, nbn = (size_t)c.nbnu;
    // Kind 5 stores four pole sets and four knot sets end to end, so the lengths to copy are sums
    // over the four.
    if (c.cas == 5) {
        nbp = nbn = 0;
        for (int k = 0; k < 4; k++) {
            nbp += (size_t)c.nbpi[k];
            nbn += (size_t)c.nbni[k];
        }
    }
    // The assignment shares every pointer; only the poles and the u knots are then replaced by
    // copies.
    CARREAU d = c;
    d.adrpts = su_copie(c.adrpts, nbp * (3 + c.rat));
    d.adrnou = su_copie(c.adrnou, nbn);
    l[0][0] = d;
    *liste = l;
    *nu = *nv = 1;
    return 0;
}

namespace {

// A raised net in homogeneous form (weight 1 for a polynomial patch).
void homogene(const double* src, int n, int w, double* dst)
{
    // A polynomial pole (2, 3, 4) becomes (2, 3, 4, 1); a rational one is copied with its weight.
    for (int i = 0; i < n; i++) {
        std::memcpy(dst + (size_t)i * 4, src + (size_t)i * w, 3 * sizeof(double));
        dst[(size_t)i * 4 + 3] = w == 4 ? src[(size_t)i * w + 3] : 1.0;
    }
}

// Scaling the weight along with the coordinates leaves the surface of a homogeneous net unchanged.
void echelle(double* net, size_t n, double s)
{
    for (size_t k = 0; k < n; k++)
        net[k] *= s;
}

}  // namespace

// The result is rational when any patch is, and each rational net is first scaled so that its
// border weights are those of the neighbours already placed (left, then below): nets normalised
// one by one, as a NURBS decomposition leaves them, join back into the same surface.
int recomp_surf_poles(int, int nu, int nv, CARREAU** liste, int rat, double** poles, int* nbpu, int* nbpv,
                      int* degu, int* degv, double** ku, double** kv, int* nbnu, int* nbnv, int* largeur)
{
    // The first pass collects the patches row by row, refuses with -1 any that is not Bezier, and
    // finds the largest pole counts, to which all the nets are then raised. The entries of p share
    // their poles with the list.
    std::vector<CARREAU> p((size_t)nu * nv);
    int Nu = 0, Nv = 0;
    for (int j = 0; j < nv; j++)
        for (int i = 0; i < nu; i++) {
            const CARREAU& c = liste[j][i];
            if (c.cas != 1 && c.cas != 2)
                return -1;
            p[(size_t)j * nu + i] = c;
            if (c.cas == 2)
                rat = 1;
            Nu = c.nbpu > Nu ? c.nbpu : Nu;
            Nv = c.nbpv > Nv ? c.nbpv : Nv;
        }
    const size_t npn = (size_t)Nu * Nv;
    std::vector<SU_BLOC> h;
    h.reserve(p.size());
    // Polynomial and rational nets alike are brought to Nu x Nv poles and four coordinates, so the
    // joining code handles one form only.
    for (const CARREAU& c : p) {
        double* r = nullptr;
        augmente_degre_carreau_poles(c.cas - 1, c.adrpts, c.nbpu, c.nbpv, Nu, Nv, &r);
        if (!r)
            return 1;
        h.emplace_back(npn * 4);
        // Kind 1 gives a width of 3 and kind 2 a width of 4.
        homogene(r, (int)npn, c.cas + 2, h.back().p);
        su_libere(r, npn * (c.cas + 2));
    }
    if (rat)
        for (int j = 0; j < nv; j++)
            for (int i = 0; i < nu; i++) {
                // The first net sets the scale for all the others. The row by row order matters:
                // the left or lower neighbour must already have its final scale when it is read.
                if (i == 0 && j == 0)
                    continue;
                double* net = h[(size_t)j * nu + i].p;
                // Corner shared with the left net (its last column) or the lower net (its last row).
                const double voisin = i > 0 ? h[(size_t)j * nu + i - 1].p[(size_t)(Nu - 1) * 4 + 3]
                                            : h[(size_t)(j - 1) * nu].p[(size_t)(Nv - 1) * Nu * 4 + 3];
                // net[3] is the weight of this net's first pole, which lies on the corner shared
                // with the neighbour. If the neighbour has 3 there and this net 1.5, the whole net
                // is doubled. Nearly zero weights leave it as it is.
                const double propre = net[3];
                if (std::fabs(propre) > tolmC && std::fabs(voisin) > tolmC)
                    echelle(net, npn * 4, voisin / propre);
            }
    const int w = 3 + rat;
    // Neighbouring nets share their border poles, which count once: two nets of 4 poles give 7.
    // The knots then number 4 * 3 - 2 + 1 = 11, which is 7 poles plus degree 3 plus 1.
    const int nbu = nu * (Nu - 1) + 1, nbv = nv * (Nv - 1) + 1;
    SU_BLOC res((size_t)nbu * nbv * w), KU((size_t)Nu * (nu + 1) - nu + 1), KV((size_t)Nv * (nv + 1) - nv + 1);
    if (!res.p || !KU.p || !KV.p)
        return 1;
    // Knots are evenly spaced on [0, 1], whatever the spans of an earlier spline were. For N = 4
    // and n = 2 they are four 0, three 0.5 and four 1; the N - 1 repeats inside let the pieces
    // meet there as separate Bezier arcs.
    auto noeuds = [](SU_BLOC& k, int N, int n) {
        size_t a = 0;
        for (int i = 0; i < N; i++)
            k[a++] = 0.0;
        for (int b = 1; b < n; b++)
            for (int i = 0; i < N - 1; i++)
                k[a++] = (double)b / n;
        for (int i = 0; i < N; i++)
            k[a++] = 1.0;
    };
    noeuds(KU, Nu, nu);
    noeuds(KV, Nv, nv);
    for (int J = 0; J < nbv; J++) {
        // Finds the net and the row inside it for result row J. A shared row is read from the
        // earlier net: with Nv = 4, J = 3 is row 3 of net 0 and J = 4 is row 1 of net 1.
        const int jv = J == 0 ? 0 : (J - 1) / (Nv - 1), rj = J == 0 ? 0 : (J - 1) % (Nv - 1) + 1;
        for (int I = 0; I < nbu; I++) {
            const int iu = I == 0 ? 0 : (I - 1) / (Nu - 1), ri = I == 0 ? 0 : (I - 1) % (Nu - 1) + 1;
            const double* q = h[(size_t)jv * nu + iu].p + ((size_t)rj * Nu + ri) * 4;
            // When w is 3 the weight is left behind; every net is then polynomial and the weight
            // is 1.
            std::memcpy(res.p + ((size_t)J * nbu + I) * w, q, w * sizeof(double));
        }
    }
    *poles = res.cede();
    *nbpu = nbu;
    *nbpv = nbv;
    *degu = Nu - 1;
    *degv = Nv - 1;
    *nbnu = (int)KU.n;
    *nbnv = (int)KV.n;
    *ku = KU.cede();
    *kv = KV.cede();
    *largeur = w;
    return 0;
}

// A refused list leaves the output empty.
int recompose_surface(CARREAU** liste, int nu, int nv, CARREAU* out)
{
    // Initialised before the tests, so that a refusal leaves a defined patch. Kinds 3 and 4 pass
    // the test below but are refused by recomp_surf_poles.
    init_carreau(out);
    if (!liste || nu < 1 || nv < 1 || liste[0][0].cas < 1 || liste[0][0].cas > 4)
        return -1;
    // The general fields and the starting rat come from the first patch.
    const CARREAU& p = liste[0][0];
    out->nplan = p.nplan;
    out->nb = p.nb;
    out->nbu = p.nbu;
    out->nbv = p.nbv;
    int w = 0;
    const int r = recomp_surf_poles(0, nu, nv, liste, p.rat, &out->adrpts, &out->nbpu, &out->nbpv, &out->degu,
                                    &out->degv, &out->adrnou, &out->adrnov, &out->nbnu, &out->nbnv, &w);
    if (r != 0)
        return r;
    // The width doubles as the kind: 3 is a polynomial spline and 4 a rational one, so rat is w -
    // 3.
    out->cas = w;
    out->rat = w - 3;
    min_max_liste_pts(w, out->nbpu * out->nbpv, out->adrpts, out->mincar, out->maxcar);
    return 0;
}

// The fitting run in the order of the surface commands, for the tests and benchmarks.
#include "su_fit.h"

#include "ba_cal.h"
#include "bd_loc.h"

namespace sufit {

namespace {

// Cross poles, one array an iso line.
struct Travers {
    std::vector<double*> t;
    size_t n = 0;
    // Every slot is set to null before the first allocation, so a failure half way leaves a list
    // the destructor can still walk. The size grows with the spans between sections: compt = 3
    // gives 2 * 16 = 32 doubles an array.
    bool alloue(int total, int compt)
    {
        n = (size_t)(compt - 1) * 16;
        t.assign(total, nullptr);
        for (auto& p : t)
            if (!(p = static_cast<double*>(mallocC((unsigned)(n * sizeof(double))))))
                return false;
        return true;
    }
    // Relies on n being unchanged since alloue, because freeC is handed the byte size as well as
    // the pointer.
    ~Travers()
    {
        for (double* p : t)
            if (p)
                freeC(p, (unsigned)(n * sizeof(double)));
    }
};

template <class T>
T* zeros(size_t n)
{
    return static_cast<T*>(mallocC_vierge((unsigned)(n * sizeof(T))));
}

}  // namespace

// Returns 0 or the first non-zero code met; each stage runs only if the previous one succeeded.
// The patches end up in r, whose destructor frees them.
int ajuste(Entrees& e, int tmode, double coef, int fusion, Resultat& r, double** tab_tgt, int* bit_tgt)
{
    const int compt = e.cpt[0];
    // One more line than the entries of the first section, so 3 entries give 4 lines and, below,
    // nbeu = 3. Only section 0 is consulted for this count.
    const int total = e.nbe[0][0] + 1;
    Travers tp;
    if (!tp.alloue(total, compt))
        return SU_FIT_MEMOIRE;
    int code = calcule_tangentes_carreau(e.rat, tmode, coef, compt, total, tab_tgt, bit_tgt, e.nbe, e.nbc, e.nbp,
                                         e.ent, &r.degre, tp.t.data());
    if (code)
        return code;
    const int nbeu = total - 1, nbev = compt - 1;
    int *nbcu = nullptr, *nbcv = nullptr, *nbpu = nullptr, *nbpv = nullptr;
    code = alloue_travail_surface(e.rat, nbeu, nbev, &nbcu, &nbcv, &nbpu, &nbpv);
    if (code)
        return code;
    for (int i = 0; i < nbeu; i++)
        nbcu[i] = 1, nbpu[i] = e.nbp[0][0][i];
    // r.degre was filled by calcule_tangentes_carreau, so this loop cannot move above that call.
    for (int j = 0; j < nbev; j++)
        nbcv[j] = 1, nbpv[j] = r.degre;
    double***** sor = zeros<double****>(nbeu);
    double***** mn = zeros<double****>(nbeu);
    double***** mx = zeros<double****>(nbeu);
    // Sets the code instead of returning, so that the release at the end still runs.
    if (!sor || !mn || !mx)
        code = SU_FIT_MEMOIRE;
    if (!code)
        code = interpolation_courbes(e.rat, coef, nbeu, nbev, nbcu, nbcv, nbpu, nbpv, sor, mn, mx, e.ent, tp.t.data());
    if (!code)
        code = ecrit_poles_carreaux(0, fusion, e.rat, nbeu, nbev, nbcu, nbcv, nbpu, nbpv, sor, mn, mx, &r.nb_u,
                                    &r.nb_v, &r.lis, r.minsur, r.maxsur, &r.type);
    desalloue_travail_surface(e.rat, nbeu, nbev, nbcu, nbcv, nbpu, nbpv, sor, mn, mx);
    return code;
}

int multi_sections(int rat, const std::vector<int>& sections, Resultat& r, int tmode, double coef, int fusion,
                   int cas)
{
    Entrees e;
    e.rat = rat;
    int code = e.cree_adresses();
    if (code)
        return code;
    // The copy lives in e because e.deb points into it until the destructor of e has released the
    // entries.
    e.deb0 = sections;
    e.cpt[0] = (int)sections.size();
    e.deb[0] = e.deb0.data();
    code = alloue_entrees_surface(rat, cas, 0, 0, 0, 0.01, 0, 0, e.cpt, e.deb, 0, 2, 0, nullptr, nullptr, 0, e.nbe,
                                  e.nbc, e.nbp, e.ent, e.lon);
    if (code)
        return code;
    return ajuste(e, tmode, coef, fusion, r);
}

// Fits twice: first the sections stacked straight up, then the isos of that surface carried along
// the guides with their frames.
int tuyau(int rat, const std::vector<int>& guides, const std::vector<int>& sections, int cas, int tmode, Resultat& r,
          int possurf, int tgtsurf, int tgtefor)
{
    Entrees e;
    e.rat = rat;
    int code = e.cree_adresses();
    if (code)
        return code;
    e.deb1 = guides;
    e.deb0 = sections;
    e.deb[0] = e.deb0.data();
    e.deb[1] = e.deb1.data();
    // Guides, then their frames.
    e.cpt[1] = (int)guides.size();
    // A section count of 0 limits this read to the guides; e.cpt[0] is still 0 too, so an early
    // return releases guides alone.
    int seuls[2] = {0, e.cpt[1]};
    code = alloue_entrees_surface(rat, 20, 0, 0, 0, 0.01, possurf, tgtsurf, seuls, e.deb, 0, 0, 0, nullptr, nullptr, 0,
                                  e.nbe, e.nbc, e.nbp, e.ent, e.lon);
    if (code)
        return code;
    double **mat = nullptr, **tgt = nullptr;
    int* bit = nullptr;
    int nbiso = 0;
    // Holds references because the pointers are still null here and are filled by the next call.
    // Declared after e, it is destroyed first.
    struct Cadres {
        double**& m;
        double**& t;
        int*& b;
        int& n;
        ~Cadres() { desalloue_matrices_frenet(m, t, b, n); }
    } cadres{mat, tgt, bit, nbiso};
    code = alloue_matrices_frenet(rat, 20, 0, tgtefor, &mat, &tgt, &bit, &nbiso, e.cpt, e.nbe, e.nbc, e.nbp, e.ent,
                                  e.lon);
    if (code)
        return code;
    // Sections, raised along z by the running guide length, fitted straight up.
    e.cpt[0] = (int)sections.size();
    int sec[2] = {e.cpt[0], 0};
    code = alloue_entrees_surface(rat, cas, 0, 0, 0, 0.01, possurf, tgtsurf, sec, e.deb, 0, 0, 0, mat, tgt, nbiso,
                                  e.nbe, e.nbc, e.nbp, e.ent, e.lon);
    if (code)
        return code;
    const int w = rat + 3;
    // Section 0 keeps its height; section i is raised by the length reached at the end of guide i
    // - 1, so there must be at least one guide fewer than sections.
    for (int i = 1; i < e.cpt[0]; i++) {
        const int g = i - 1;
        const int le = e.nbe[1][g] - 1;
        const double h = 100 * e.lon[1][g][le][e.nbc[1][g][le] - 1];
        for (int k = 0; k < e.nbe[0][i]; k++)
            for (int p = 0; p < e.nbc[0][i][k]; p++)
                for (int q = 0; q < e.nbp[0][i][k]; q++) {
                    double* x = e.ent[0][i][k][p] + (size_t)q * w;
                    // With four coordinates z is stored multiplied by the weight, so the shift is
                    // too: h = 50 and weight 0.5 add 25, which raises the real point by 50.
                    x[2] += h * (w == 4 ? x[3] : 1.0);
                }
    }
    Resultat premier;
    code = ajuste(e, 1, 0.9, 0, premier);
    if (code)
        return code;
    // sec has a guide count of 0, so only the section entries go and direction 0 can be filled
    // again from the isos.
    desalloue_entrees_surface(rat, sec, e.deb, e.nbe, e.nbc, e.nbp, e.ent, e.lon);
    // The isos of the first fit, carried along the guides, fitted again.
    int cpt_iso[2] = {premier.nb_u, premier.nb_v};
    // The patch list travels through the int* slot, hence the cast; premier must outlive the call.
    int* deb_iso[2] = {reinterpret_cast<int*>(premier.lis), nullptr};
    code = alloue_entrees_isopara(rat, 10, cpt_iso, deb_iso, 0, mat, nbiso, e.nbe, e.nbc, e.nbp, e.ent, e.lon);
    // Set before the code is tested, so the destructor of e works with the iso count even after a
    // failure.
    e.cpt[0] = cpt_iso[0];
    if (code)
        return code;
    return ajuste(e, tmode, 0.9, 1, r, tgt, bit);
}

void point(const Resultat& r, int i, int j, double u, double v, double* p)
{
    // The list is indexed by v first, then u. A failed ASSERT leaves only this function; the
    // calling test carries on.
    ASSERT_EQ(point_carreau(r.lis[j][i], u, v, p), 1);
}

}  // namespace sufit

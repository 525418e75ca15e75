// 100,000 elements created through the interface's element record against the database's own
// element buffer and ajoute_elt, on a fresh database each run; both read back and checked.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

#include "agc.h"
#include "bd_gen.h"
#include "bd_geo.h"
#include "bd_his.h"
#include "bd_olg.h"
#include "zvtest.h"

namespace {

// One figure sizes the creation loop, the MAXELT limit, the check and the item count, so they stay
// in step when it changes.
constexpr int NB_ELEMENTS = 100000;

// The same element either way: type, colour, layer, plane, name, twelve reals.
struct Modele {
    // The cycles have different lengths: types run 2, 3, 4, colours 1 to 200, layers 0 to 249.
    // Element 250 has type 3, colour 51 and layer 0.
    int type(int i) const { return 2 + i % 3; }
    int couleur(int i) const { return 1 + i % 200; }
    int couche(int i) const { return i % 250; }
    void nom(int i, char* t) const { std::snprintf(t, 32, "E%d", i); }
    void reels(int i, double* v) const
    {
        // Steps of a quarter are exact in binary at this size, so the check can compare bytes:
        // element 7 holds 7.0, 7.25, 7.5 and so on.
        for (int k = 0; k < AGC_NB_FCA; k++)
            v[k] = i + 0.25 * k;
    }
};

// A database of room for the elements, opened from its own limits file.
struct Base {
    zvtest::TempDir dir;
    bool ouverte = false;
    Base()
    {
        // The 100 places above the elements created leave room for those the database already
        // holds when it opens.
        dir.write("INI_MBDD.MAX", "MAXLOC 8000000\nMAXBOC 200\nMAXELT " + std::to_string(NB_ELEMENTS + 100) + "\n");
        ouverte = ouvre_alloue_bdd(dir.path().c_str()) == 0;
    }
    // The destructor body runs before the members are destroyed, so the database closes while its
    // directory still exists.
    ~Base() { ferme_desalloue_bdd(); }
};

void par_interface(const Modele& m, int i)
{
    AGC_ELT e;
    agc_init_elt(&e);
    e.type = m.type(i);
    e.couleur = m.couleur(i);
    e.couche = m.couche(i);
    m.nom(i, e.nom);
    m.reels(i, e.fca);
    // The element must exist first: its number goes into the record, which says where the
    // attributes are written.
    const int n = aj_bdd_elt();
    e.pos_bdd = n;
    agc_ecrit_elt(n, e);
}

void par_tampon(const Modele& m, int i)
{
    raz_elt();
    double v[AGC_NB_FCA];
    m.reels(i, v);
    e_12(v);
    int err = 0;
    e_long(1, 0, &err);
    char t[32];
    m.nom(i, t);
    e_str(0, t, &err);
    e_str(1, "", &err);
    e_senst();
    e_bite();
    // The buffer must be full by now. Type, colour and layer come afterwards because their writers
    // need the number answered here.
    const int n = ajoute_elt();
    e_type(m.type(i), n);
    e_color(m.couleur(i), n);
    e_couche(m.couche(i), n);
}

// Every element created reads back with its fields.
bool verifie(const Modele& m, int premier)
{
    // Checking the last number first shows that the elements are numbered without a gap from
    // premier.
    if (dernier_elt() != premier + NB_ELEMENTS - 1)
        return false;
    for (int i = 0; i < NB_ELEMENTS; i++) {
        const int n = premier + i;
        char t[LONG_NOM_MAX + 1], attendu[32];
        l_snom(t, n);
        m.nom(i, attendu);
        int32_t k = 0;
        double* v = nullptr;
        double r[AGC_NB_FCA];
        m.reels(i, r);
        if (l_type(n) != m.type(i) || l_color(n) != m.couleur(i) || l_couche(n) != m.couche(i) ||
            std::strcmp(t, attendu) != 0 || !l_exis(n) || !l_adrfca(1, &k, &v, n) || k < AGC_NB_FCA ||
            std::memcmp(v, r, sizeof r) != 0)
            return false;
    }
    return true;
}

template <void (*Cree)(const Modele&, int)>
void BM_Creation(benchmark::State& state)
{
    const Modele m;
    for (auto _ : state) {
        // Opening, checking and closing the database stay outside the measured time; only the
        // creation loop is timed.
        state.PauseTiming();
        bool bon = false;
        {
            Base b;
            if (!b.ouverte) {
                state.SkipWithError("database not opened");
                break;
            }
            // A database just opened already holds elements, so the first number is read and not
            // assumed.
            const int premier = dernier_elt() + 1;
            state.ResumeTiming();
            for (int i = 0; i < NB_ELEMENTS; i++)
                Cree(m, i);
            state.PauseTiming();
            bon = verifie(m, premier);
        }
        // The inner block has ended, so the database is closed before the clock starts again or
        // the loop is left.
        if (!bon) {
            state.SkipWithError("elements read back wrong");
            break;
        }
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * NB_ELEMENTS);
}

BENCHMARK_TEMPLATE(BM_Creation, par_interface)->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(BM_Creation, par_tampon)->Unit(benchmark::kMillisecond);

}  // namespace

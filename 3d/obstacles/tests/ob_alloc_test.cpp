// The obstacle pictures when the library's own allocations fail one after the other: what was
// gathered is kept whole, and releasing it gives the allocator back exactly its former state.
#include "ob_test.h"

#include "ge_alloc_echec.h"
#include "zvob.h"

#include <algorithm>
#include <atomic>
#include <vector>

namespace {

// The n-th mallocC or reallocC from now fails; 0 for none.
std::atomic<int> echec{0};
std::atomic<int> appels{0};

bool echoue()
{
    appels++;
    return echec > 0 && --echec == 0;
}

}  // namespace

extern "C" void* __real__Z7mallocCj(unsigned int);
extern "C" void* __wrap__Z7mallocCj(unsigned int taille)
{
    return echoue() ? nullptr : __real__Z7mallocCj(taille);
}
extern "C" void* __real__Z8reallocCPvjj(void*, unsigned int, unsigned int);
extern "C" void* __wrap__Z8reallocCPvjj(void* bloc, unsigned int ancienne, unsigned int nouvelle)
{
    // A block that shrinks never fails.
    if (nouvelle > ancienne && echoue())
        return nullptr;
    return __real__Z8reallocCPvjj(bloc, ancienne, nouvelle);
}

using namespace obtest;

// Segments, a circle and blocks in slot 2 (no faces): each allocation in turn fails.
TEST_F(ObBase, FailedAllocationsKeepAWholePicture)
{
    segment({0, 0, 0}, {10, 0, 0}, 0);
    element(3, {5, 0, 0, 5, 0, 0, 0, 0, 0}, 0);
    bloc({0, 0, 0}, {1, 2, 3}, 0);
    segment({0, 0, 0}, {0, 10, 0}, 0);
    bloc({5, 5, 5}, {6, 7, 8}, 0);
    OBSTACLE o;
    init_obstacle(&o);
    appels = 0;
    calcul_obstacle(2, 0, 2, 1, &o);
    const int total = appels;
    const int complet = o.nbc[2];
    ASSERT_EQ(complet, 5);
    int n = 0;
    for (int i = 0; i < complet; i++)
        n += o.nbp[2][i];
    const std::vector<double> tout(o.pts[2], o.pts[2] + 3 * n);
    const std::vector<int32_t> comptes(o.nbp[2], o.nbp[2] + complet);
    desalloue_obstacle(&o);
    ASSERT_GT(total, 5);
    for (int k = 1; k <= total; k++) {
        SCOPED_TRACE(k);
        const getest::EtatAlloc avant = getest::etat_alloc();
        init_obstacle(&o);
        echec = k;
        EXPECT_EQ(calcul_obstacle(2, 0, 2, 1, &o), 0);
        echec = 0;
        EXPECT_LT(o.nbc[2], complet);
        // The polylines kept are polylines of the whole picture, in its order, each with its
        // points (a circle whose sampling found no memory is left out).
        size_t j = 0, debut = 0, lu = 0;
        for (int i = 0; i < o.nbc[2]; i++) {
            const std::vector<double> q(o.pts[2] + 3 * lu, o.pts[2] + 3 * (lu + size_t(o.nbp[2][i])));
            lu += size_t(o.nbp[2][i]);
            bool trouve = false;
            for (; j < comptes.size() && !trouve; debut += size_t(comptes[j]), j++)
                trouve = comptes[j] == o.nbp[2][i] &&
                         std::equal(q.begin(), q.end(), tout.begin() + long(3 * debut));
            EXPECT_TRUE(trouve) << "polyline " << i;
        }
        desalloue_obstacle(&o);
        EXPECT_TRUE(getest::etat_alloc() == avant) << "allocator state after the release";
    }
}

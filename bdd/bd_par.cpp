// Walks of a large table cut in shares: how many shares.
#include "bd_par.h"

#include <algorithm>

namespace {

int fils_max = (int)std::clamp(std::thread::hardware_concurrency(), 1u, 8u);
int32_t par_fil = 16384;

}  // namespace

int nb_parts_bdd(int64_t n)
{
    if (n < 2 * (int64_t)par_fil) return 1;
    return (int)std::min<int64_t>(fils_max, n / par_fil);
}

void regle_parts_bdd(int* fils, int32_t* par)
{
    const int f = fils_max;
    const int32_t p = par_fil;
    fils_max = std::max(1, *fils);
    par_fil = std::max<int32_t>(1, *par);
    *fils = f;
    *par = p;
}

// Scratch blocks and binomial coefficients shared by the curve families.
#include "co_int.h"

#include <cstring>

#include "bd_loc.h"

double* alloue_reels_co(size_t n)
{
    if (n == 0 || n > 0x1fffffffu / sizeof(double))
        return nullptr;
    return static_cast<double*>(mallocC((unsigned)(n * sizeof(double))));
}

void libere_reels_co(double* p, size_t n)
{
    if (p && n > 0)
        freeC(p, (unsigned)(n * sizeof(double)));
}

double* copie_reels_co(const double* p, size_t n)
{
    double* q = alloue_reels_co(n);
    if (q)
        std::memcpy(q, p, n * sizeof(double));
    return q;
}

// Built as a product of ratios, so no factorial overflows whatever n is.
double binome_co(int n, int k)
{
    if (k < 0 || k > n)
        return 0.0;
    if (k > n - k)
        k = n - k;
    double c = 1.0;
    for (int i = 1; i <= k; i++)
        c = c * (n - k + i) / i;
    return c;
}

// Growable tables of fixed-size items on the tracked allocator, which is told every size.
#include "bd_loc.h"
#include "dw_ouv.h"

#include <cstdint>

namespace {

// Grows an owned table by `plus` items from siz; 1, -1 (fixed or no larger) or -2 (no memory,
// the table as it was).
int agrandit(TabDyn* td, int64_t plus)
{
    // A table with red 0 lives in memory of fixed size and a negative siz describes nothing that
    // can be resized, so both are refused before the allocator is asked.
    if (td->red == 0 || td->siz < 0)
        return -1;
    // Worked out in 64 bits so that a sum past 32 bits is seen, not wrapped. With siz 400, tid 40
    // and plus 5 the new size is 600 and maxe becomes 15.
    const int64_t nouvelle = int64_t(td->siz) + plus * td->tid;
    if (nouvelle <= td->siz || nouvelle > INT32_MAX)
        return -1;
    void* m = td->mem ? reallocC(td->mem, unsigned(td->siz), unsigned(nouvelle)) : mallocC(unsigned(nouvelle));
    if (!m)
        return -2;
    td->maxe = int32_t(nouvelle / td->tid);
    td->siz = int32_t(nouvelle);
    td->mem = m;
    return 1;
}

}  // namespace

TabDyn* init_tab_dyn(void)
{
    auto* td = static_cast<TabDyn*>(mallocC(sizeof(TabDyn)));
    if (td)
        *td = TabDyn{0, 0, 0, 0, 0, 0, 0, -1, 0, nullptr};
    return td;
}

int alloc_tab_dyn(TabDyn* td, void* mem, int siz, int id, int tid, int ual, int red)
{
    // A table given no memory is growable whatever red says.
    red = (!mem || red != 0) ? 1 : 0;
    if (!td || tid < 1 || ual < 0 || (red && ual == 0))
        return -2;
    td->id = id;
    td->tid = tid;
    td->ual = ual;
    td->red = red;
    td->nbok = td->nbth = td->maxe = td->siz = 0;
    td->mem = nullptr;
    if (mem) {
        if (siz < 1)
            return -2;
        if (red)
            td->siz = siz;
        // A block too small for one item is not taken as the table; when growable it is resized
        // below to ual items.
        if (siz >= tid) {
            td->maxe = siz / tid;
            td->mem = mem;
        }
    }
    if (!td->mem) {
        const int64_t n = int64_t(ual) * tid;
        void* m = nullptr;
        if (n > 0 && n <= INT32_MAX) {
            if (!mem)
                m = mallocC(unsigned(n));
            else if (red)
                m = reallocC(mem, unsigned(siz), unsigned(n));
        }
        if (m) {
            td->maxe = ual;
            td->siz = int32_t(n);
            td->mem = m;
        }
    }
    td->err = td->mem ? 0 : -1;
    return td->err;
}

int realloue_tab_dyn(TabDyn* td)
{
    if (!td)
        return -2;
    if (td->nbok != td->maxe)
        return td->maxe < td->nbok ? -2 : 0;
    return agrandit(td, td->ual);
}

int reserve_tab_dyn(TabDyn* td, int count)
{
    if (!td || count < 0)
        return -2;
    if (td->maxe < td->nbok)
        return -2;
    // The test is strict, so a slot stays free after count more items: nbok 8, count 2, maxe 10
    // still grows, by count.
    if (int64_t(td->nbok) + count < td->maxe)
        return 0;
    return agrandit(td, count);
}

int tab_dyn_invalide(const TabDyn* td)
{
    if (!td)
        return -2;
    return td->mem ? 0 : -1;
}

int libere_tab_dyn(TabDyn* td)
{
    if (!td)
        return 0;
    int r = 0;
    // A siz of 0 marks the caller's fixed block, which is left alone and reported as -2.
    if (td->mem && td->siz > 0)
        freeC(td->mem, unsigned(td->siz));
    else if (td->mem)
        r = -2;
    freeC(td, sizeof(TabDyn));
    return r;
}

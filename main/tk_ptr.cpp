// Lists of pointers, contours, B-spline patches and database patches, in blocks of 50.
#include <cstring>

#include "tk_blk.h"
#include "tk_lis.h"
#include "tk_pg3.h"
#include "tk_ptr.h"

// Builds, copies, extends and releases four kinds of counted array, sharing templates for the
// array itself. Pointer and contour lists are copied shallowly, so both copies name the same
// objects, while the two patch lists also duplicate the numeric data behind each record. Appending
// a patch therefore copies its data first and gives that copy back if the list cannot grow.
// Release goes from the records' own data to the array, because releasing the array also resets
// the list.
LIST_PTR LIST_PTR0 = {0, nullptr};
LCONT LCONT0 = {0, nullptr};
LBS3 BS3lbs0 = {0, nullptr};
LCAR CARlca0 = {0, nullptr};

using namespace tk;

namespace {

template <class L>
int alloue(int n, L* l)
{
    // Only the count is written for 0 and l->l keeps its former value, so BS3lbsduplic and
    // CARlcaduplic reset the destination before coming here.
    if (n == 0) {
        l->n = 0;
        return 0;
    }
    l->l = alloue_blocs<std::remove_pointer_t<decltype(l->l)>>(n);
    if (!l->l) return TK_MEMOIRE;
    l->n = n;
    return 0;
}

template <class L>
int libere_tableau(L* l)
{
    // The count goes with the pointer, so n must still match the array; whatever the records own
    // must already be released.
    rend_blocs(l->l, l->n);
    *l = L{0, nullptr};
    return 0;
}

template <class L>
int duplique(L src, L* dst)
{
    int r = alloue(src.n, dst);
    if (!r) copie(dst->l, src.l, src.n);
    return r;
}

// Copy of n doubles into a fresh exact block; null for 0.
bool copie_doubles(const double* src, long n, double** dst)
{
    *dst = nullptr;
    if (n <= 0 || !src) return true;
    *dst = alloue_exact<double>((int)n);
    if (!*dst) return false;
    copie(*dst, src, (int)n);
    return true;
}

long nb_noeuds_u(const CARREAU& c)
{
    long n = c.nbnu;
    // Case 5 stores four more counts in the same array: nbnu 8 with nbni 2, 2, 3 and 3 gives 18
    // doubles.
    if (c.cas == 5) n += c.nbni[0] + c.nbni[1] + c.nbni[2] + c.nbni[3];
    return n;
}

}  // namespace

// LIST_PTR

int LPTRfree(LIST_PTR* l) { return l->n == 0 ? 0 : libere_tableau(l); }
int LPTRalloc(int n, LIST_PTR* l) { return alloue(n, l); }
int LPTRduplic(LIST_PTR src, LIST_PTR* dst) { return duplique(src, dst); }
int LPTRappend(char* p, LIST_PTR* l) { return ajoute_bloc(l->n, l->l, p); }
int LPTRinsert(int i, char* p, LIST_PTR* l) { return insere_plat(i, l->n, l->l, p); }
int LPTRextract(int i, LIST_PTR* l)
{
    if (l) retire(i, l->n, l->l);
    return 0;
}

// LCONT

int LCONTfree(LCONT* l)
{
    if (l->n == 0) return 0;
    for (int i = 0; i < l->n; i++) {
        Contour* c = l->l[i];
        if (!c) continue;
        Tlifree(&c->reg);
        freeC(c, sizeof(Contour));
    }
    return libere_tableau(l);
}

int LCONTalloc(int n, LCONT* l) { return alloue(n, l); }
// The new list holds the same Contour pointers, and LCONTfree releases the contours themselves, so
// only one of the two lists may go through it.
int LCONTduplic(LCONT src, LCONT* dst) { return duplique(src, dst); }
int LCONTappend(Contour* c, LCONT* l) { return ajoute_bloc(l->n, l->l, c); }
int LCONTinsert(int i, Contour* c, LCONT* l) { return insere_plat(i, l->n, l->l, c); }
int LCONTextract(int i, LCONT* l)
{
    if (l) retire(i, l->n, l->l);
    return 0;
}

// LBS3

int BS3lbsfree(LBS3* l)
{
    if (!l || l->n == 0) return 0;
    for (int i = 0; i < l->n; i++) PG3pgfreeC(&l->l[i].pts);
    return libere_tableau(l);
}

int BS3lbsalloc(int n, LBS3* l) { return alloue(n, l); }

int BS3lbsduplic(LBS3 src, LBS3* dst)
{
    *dst = BS3lbs0;
    int r = duplique(src, dst);
    if (r) return r;
    // The records were copied with the source's poles in them. All are emptied before the first
    // copy that can fail, because BS3lbsfree walks the whole list, including records not reached
    // yet.
    for (int i = 0; i < src.n; i++) dst->l[i].pts = PG3pg0;
    for (int i = 0; i < src.n; i++) {
        r = PG3pgduplicC(src.l[i].pts, &dst->l[i].pts);
        if (r) {
            // No record may keep the source's poles: the destination goes back to empty.
            BS3lbsfree(dst);
            *dst = BS3lbs0;
            return r;
        }
    }
    return 0;
}

int BS3lbsappend(BS3 b, LBS3* l)
{
    BS3 c{b.nbpu, b.nbpv, PG3pg0};
    int r = PG3pgduplicC(b.pts, &c.pts);
    if (r) return r;
    r = ajoute_bloc(l->n, l->l, c);
    if (r) PG3pgfreeC(&c.pts);
    return r;
}

// LCAR

int CARcaduplic(CARREAU src, CARREAU* dst)
{
    CARREAU c = src;
    // A pole takes rat + 3 doubles: 4 by 4 poles need 48 with rat 0 and 64 with rat 1.
    long npts = (src.nbpu != 0 && src.nbpv != 0) ? (long)(src.rat + 3) * src.nbpu * src.nbpv : 0;
    bool ok = copie_doubles(src.adrpts, npts, &c.adrpts);
    ok = ok && copie_doubles(src.adrnou, nb_noeuds_u(src), &c.adrnou);
    ok = ok && copie_doubles(src.adrnov, src.nbnv, &c.adrnov);
    if (!ok) {
        // A pointer still equal to the source's was never replaced and must not be freed; adrnov
        // is copied last, so its failure leaves nothing of its own to release.
        if (c.adrpts && c.adrpts != src.adrpts) freeC(c.adrpts, (unsigned)(npts * sizeof(double)));
        if (c.adrnou && c.adrnou != src.adrnou) freeC(c.adrnou, (unsigned)(nb_noeuds_u(src) * sizeof(double)));
        return TK_MEMOIRE;
    }
    // The limiting-curve arrays are never released through a patch list: they stay shared.
    *dst = c;
    return 0;
}

int CARlcafree(LCAR* l)
{
    if (!l || l->n == 0) return 0;
    for (int i = 0; i < l->n; i++) libere_carreau(l->l[i]);
    return libere_tableau(l);
}

int CARlcaalloc(int n, LCAR* l) { return alloue(n, l); }

int CARlcaduplic(LCAR src, LCAR* dst)
{
    *dst = CARlca0;
    int r = alloue(src.n, dst);
    if (r) return r;
    for (int i = 0; i < src.n; i++) {
        r = CARcaduplic(src.l[i], &dst->l[i]);
        if (r) {
            // Only the patches copied so far are released, then the array.
            for (int k = 0; k < i; k++) libere_carreau(dst->l[k]);
            libere_tableau(dst);
            return r;
        }
    }
    return 0;
}

int CARlcaappend(CARREAU c, LCAR* l)
{
    CARREAU w;
    int r = CARcaduplic(c, &w);
    if (r) return r;
    r = ajoute_bloc(l->n, l->l, w);
    if (r) libere_carreau(w);
    return r;
}

// Typed lists: LI, LD, LLI, LLD, LLLI, their empty values, the switch INITLISTE and comparators.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <type_traits>

#include "tk_blk.h"
#include "tk_nid.h"
#include "tk_lis.h"

// Implements growable lists of ints and doubles, and lists of such lists, as thin typed entries
// over shared templates. Two storage schemes run side by side: blocks, and exact areas for the
// names ending in C. The size handed back on release is recomputed from the member count, so a
// list must be grown and freed under one scheme. Nested lists copy their members deeply through a
// table of functions, and share the global INITLISTE, which decides whether a plain allocation
// sets its members to empty.
LI Tli0 = {0, nullptr};
LD Tld0 = {0, nullptr};
LLI Tlli0 = {0, nullptr};
LLD Tlld0 = {0, nullptr};
LLLI Tllli0 = {0, nullptr};
int INITLISTE = 1;

namespace {

using namespace tk;

// Flat lists (members hold no storage).

template <class L>
int plat_free(L* li)
{
    if (li->n != 0) {
        rend_blocs(li->l, li->n);
        li->n = 0;
        li->l = nullptr;
    }
    return 0;
}

template <class L>
int plat_freeC(L* li)
{
    if (li->n != 0) {
        rend_exact(li->l, li->n);
        li->n = 0;
        li->l = nullptr;
    }
    return 0;
}

template <class L, bool EXACT>
int plat_alloc(int n, L* li)
{
    using M = std::remove_pointer_t<decltype(li->l)>;
    // With n at 0 the pointer is left as it was. That holds together because the list steps take a
    // count of 0 to mean that l points to nothing usable, and neither read nor free it.
    if (n == 0) {
        li->n = 0;
        return 0;
    }
    li->l = EXACT ? alloue_exact<M>(n) : alloue_blocs<M>(n);
    if (!li->l) return TK_MEMOIRE;
    li->n = n;
    return 0;
}

template <class L, bool EXACT>
int plat_duplic(L src, L* dst)
{
    // Any area dst already holds is not released here, so dst must come in empty or its storage is
    // lost.
    int r = plat_alloc<L, EXACT>(src.n, dst);
    if (r) return r;
    copie(dst->l, src.l, src.n);
    return 0;
}

template <class L>
int plat_unique(L* li, double tol, bool exacte)
{
    if (!li || li->n < 2) return 0;
    // Going backwards, a removal shifts only members already compared. {1,1,2,2,2} becomes {1,2};
    // equal members that are not neighbours both stay, so full removal needs a sorted list. With a
    // tolerance the left neighbour is the reference: 0, 0.6, 1.2 under tolerance 1 shrinks to 0
    // alone.
    for (int i = li->n - 1; i >= 1; i--) {
        bool egal = exacte ? li->l[i] == li->l[i - 1] : std::fabs((double)li->l[i] - (double)li->l[i - 1]) < tol;
        if (egal) retire(i, li->n, li->l);
    }
    return 0;
}

// Exchange sort, all passes run: equal members keep their order. A stable sort gives the same
// order when every member compares; only a list holding a NaN takes the passes themselves.
template <class L>
int plat_sort(L* li)
{
    if (!li) return 0;
    int n = li->n;
    // x != x holds only for a NaN, which would break the ordering std::stable_sort requires. Lists
    // of ints always take this branch.
    if (std::none_of(li->l, li->l + n, [](auto x) { return x != x; })) {
        std::stable_sort(li->l, li->l + n);
        return 0;
    }
    // A NaN compares false both ways and is never exchanged, so it acts as a wall: {3, NaN, 1}
    // comes out unchanged.
    for (int p = 0; p < n; p++)
        for (int j = 1; j < n - p; j++)
            if (li->l[j] < li->l[j - 1]) {
                auto t = li->l[j];
                li->l[j] = li->l[j - 1];
                li->l[j - 1] = t;
            }
    return 0;
}

// The nested steps call duplicates with both arguments as pointers, whereas the flat duplicates
// take their source by value; these four adapt one form to the other.
int dupLI(LI* s, LI* d) { return Tliduplic(*s, d); }
int dupLIC(LI* s, LI* d) { return TliduplicC(*s, d); }
int dupLD(LD* s, LD* d) { return Tldduplic(*s, d); }
int dupLDC(LD* s, LD* d) { return TldduplicC(*s, d); }

// Block and exact functions must sit in their own slots, since each free computes its size from
// its own scheme. The final true makes copies through these tables leave INITLISTE at 1, whatever
// it was before.
const Ops<LI> opsLI = {dupLI, dupLIC, Tlifree, TlifreeC, {0, nullptr}, true};
const Ops<LD> opsLD = {dupLD, dupLDC, Tldfree, TldfreeC, {0, nullptr}, true};
const Ops<LLI> opsLLI = {Tlliduplic, TlliduplicC, Tllifree, TllifreeC, {0, nullptr}, true};

}  // namespace

// LI

int Tliinit(LI* li) { *li = Tli0; return 0; }
int Tlifree(LI* li) { return plat_free(li); }
int TlifreeC(LI* li) { return plat_freeC(li); }
int Tlialloc(int n, LI* li) { return plat_alloc<LI, false>(n, li); }
int TliallocC(int n, LI* li) { return plat_alloc<LI, true>(n, li); }
int Tliduplic(LI src, LI* dst) { return plat_duplic<LI, false>(src, dst); }
int TliduplicC(LI src, LI* dst) { return plat_duplic<LI, true>(src, dst); }
int Tliconcat(LI src, LI* dst) { return concat_bloc(src.l, src.n, dst->n, dst->l); }
int Tliinsert(int i, int v, LI* li) { return insere_plat(i, li->n, li->l, v); }
int Tliappend(int v, LI* li) { return ajoute_bloc(li->n, li->l, v); }
int TliappendC(int v, LI* li) { return ajoute_exact(li->n, li->l, v); }
// The caller guarantees 0 <= i < n.
int Tlichange(int i, int v, LI* li) { li->l[i] = v; return 0; }
int Tliextract(int i, LI* li)
{
    // An index out of range changes nothing. Going from 51 members to 50 gives back the second
    // block alone; removing the last member gives back the first block too and leaves l set, with
    // n at 0 marking it as unusable.
    if (li) retire(i, li->n, li->l);
    return 0;
}
int Tliinvert(LI* li) { inverse(li->n, li->l); return 0; }
int Tliunique(LI* li) { return plat_unique(li, 0.0, true); }
int Tlisort(LI* li) { return plat_sort(li); }

int Tlifind(int v, LI* li)
{
    for (int i = 0; i < li->n; i++)
        if (li->l[i] == v) return i;
    return -1;
}

// Returns 0 both when v was already there and when it was added; each call scans the list from the
// start.
int Tliaddunique(int v, LI* li) { return Tlifind(v, li) >= 0 ? 0 : Tliappend(v, li); }
int Tlifindn(int, LI*) { return 0; }
int Tlisfind(int, LI*) { return 0; }
int Tlisunique(LI*) { return 0; }

// LD

int Tldpginit(LD* ld) { *ld = Tld0; return 0; }
int Tldfree(LD* ld) { return plat_free(ld); }
int TldfreeC(LD* ld) { return plat_freeC(ld); }
int Tldalloc(int n, LD* ld) { return plat_alloc<LD, false>(n, ld); }
int TldallocC(int n, LD* ld) { return plat_alloc<LD, true>(n, ld); }
int Tldduplic(LD src, LD* dst) { return plat_duplic<LD, false>(src, dst); }
int TldduplicC(LD src, LD* dst) { return plat_duplic<LD, true>(src, dst); }
int Tldconcat(LD src, LD* dst) { return concat_bloc(src.l, src.n, dst->n, dst->l); }
int Tldinsert(int i, double v, LD* ld) { return insere_plat(i, ld->n, ld->l, v); }
int Tldappend(double v, LD* ld) { return ajoute_bloc(ld->n, ld->l, v); }
int TldappendC(double v, LD* ld) { return ajoute_exact(ld->n, ld->l, v); }
int Tldchange(int i, double v, LD* ld) { ld->l[i] = v; return 0; }
int Tldextract(int i, LD* ld)
{
    if (ld) retire(i, ld->n, ld->l);
    return 0;
}
int Tldinvert(LD* ld) { inverse(ld->n, ld->l); return 0; }
int Tldunique(LD* ld, double tol) { return tol > 0 ? plat_unique(ld, tol, false) : 0; }
int Tldsort(LD* ld) { return plat_sort(ld); }
int Tldfind(double, LD*) { return 0; }
int Tldfindn(double, LD*) { return 0; }
int Tldsfind(double, LD*) { return 0; }

namespace {
// v must stay the first field: cmp_elt_do_int reads a double from the start of each record.
struct DoInt {
    double v;
    int i;
};
}  // namespace

// Gives the indices that sort the values: {3, 1, 2} yields {1, 2, 0}. ordre->l must already have
// room for valeurs.n ints, and ordre->n is not touched. qsort is not stable, so equal values may
// come out in either index order.
int Tldorder(LD valeurs, LI* ordre)
{
    int c = valeurs.n;
    if (c <= 0) return 0;
    DoInt* w = alloue_exact<DoInt>(c);
    if (!w) return TK_MEMOIRE;
    for (int k = 0; k < c; k++) w[k] = {valeurs.l[k], k};
    qsort(w, (size_t)c, sizeof(DoInt), cmp_elt_do_int);
    for (int k = 0; k < c; k++) ordre->l[k] = w[k].i;
    freeC(w, octets_exacts<DoInt>(c));
    return 0;
}

int cmp_elt_do_int(const void* a, const void* b)
{
    double x, y;
    memcpy(&x, a, sizeof x);
    memcpy(&y, b, sizeof y);
    return x > y ? 1 : (x < y ? -1 : 0);
}

int cmp_elt_p3_int(const void* a, const void* b)
{
    P3 p, q;
    memcpy(&p, a, sizeof p);
    memcpy(&q, b, sizeof q);
    // Lexicographic by x, then y, then z, with exact comparison: points that differ by rounding
    // alone count as different.
    if (p.x != q.x) return p.x > q.x ? 1 : -1;
    if (p.y != q.y) return p.y > q.y ? 1 : -1;
    if (p.z != q.z) return p.z > q.z ? 1 : -1;
    return 0;
}

// LLI

int Tlliinit(LLI* l) { *l = Tlli0; return 0; }
int Tllifree(LLI* l) { return nid_free(l, Tlifree, false); }
int TllifreeC(LLI* l) { return nid_free(l, TlifreeC, true); }
// When INITLISTE is not 1 the n records are left uninitialised, and the caller must fill them all
// before anything frees or copies the list.
int Tllialloc(int n, LLI* l) { return nid_alloc(n, l, Tli0, false, INITLISTE == 1); }
int TlliallocC(int n, LLI* l) { return nid_alloc(n, l, Tli0, true, INITLISTE == 1); }
int Tlliduplic(LLI* s, LLI* d) { return nid_duplic(s, d, opsLI, false); }
int TlliduplicC(LLI* s, LLI* d) { return nid_duplic(s, d, opsLI, true); }
// s keeps its own storage, because a deep copy is what joins d; if memory runs out, d is
// unchanged.
int Tlliconcat(LLI* s, LLI* d) { return nid_concat(s, d, opsLI); }
int Tlliinsert(int i, LI* v, LLI* l) { return nid_insert(i, v, l, opsLI); }
int Tlliappend(LI* v, LLI* l) { return nid_append(v, l, opsLI); }
int TlliappendC(LI* v, LLI* l) { return nid_appendC(v, l, opsLI); }
int Tllichange(int, LI*, LLI*) { return 0; }
int Tlliextract(int i, LLI* l) { return nid_extract(i, l, Tlifree); }
// Only the records swap places, so the members' own storage stays where it is.
int Tlliinvert(LLI* l) { inverse(l->n, l->l); return 0; }

// LLD

int Tlldinit(LLD* l) { *l = Tlld0; return 0; }
int Tlldfree(LLD* l) { return nid_free(l, Tldfree, false); }
int TlldfreeC(LLD* l) { return nid_free(l, TldfreeC, true); }
int Tlldalloc(int n, LLD* l) { return nid_alloc(n, l, Tld0, false, INITLISTE == 1); }
int TlldallocC(int n, LLD* l) { return nid_alloc(n, l, Tld0, true, INITLISTE == 1); }
int Tlldduplic(LLD* s, LLD* d) { return nid_duplic(s, d, opsLD, false); }
int TlldduplicC(LLD* s, LLD* d) { return nid_duplic(s, d, opsLD, true); }
int Tlldconcat(LLD* s, LLD* d) { return nid_concat(s, d, opsLD); }
int Tlldinsert(int i, LD* v, LLD* l) { return nid_insert(i, v, l, opsLD); }
int Tlldappend(LD* v, LLD* l) { return nid_append(v, l, opsLD); }
int TlldappendC(LD* v, LLD* l) { return nid_appendC(v, l, opsLD); }
int Tlldchange(int, LD*, LLD*) { return 0; }
int Tlldextract(int i, LLD* l) { return nid_extract(i, l, Tldfree); }
int Tlldinvert(LLD* l) { inverse(l->n, l->l); return 0; }

// LLLI

int Tllliinit(LLLI* l) { *l = Tllli0; return 0; }
int Tlllifree(LLLI* l) { return nid_free(l, Tllifree, false); }
int TlllifreeC(LLLI* l) { return nid_free(l, TllifreeC, true); }
int Tlllialloc(int n, LLLI* l) { return nid_alloc(n, l, Tlli0, false, INITLISTE == 1); }
int TllliallocC(int n, LLLI* l) { return nid_alloc(n, l, Tlli0, true, INITLISTE == 1); }
// The copy goes down level by level: each member passes through Tlliduplic, which in turn copies
// its int lists through Tliduplic.
int Tllliduplic(LLLI* s, LLLI* d) { return nid_duplic(s, d, opsLLI, false); }
int TllliduplicC(LLLI* s, LLLI* d) { return nid_duplic(s, d, opsLLI, true); }
int Tllliconcat(LLLI* s, LLLI* d) { return nid_concat(s, d, opsLLI); }
int Tllliinsert(int i, LLI* v, LLLI* l) { return nid_insert(i, v, l, opsLLI); }
int Tllliappend(LLI* v, LLLI* l) { return nid_append(v, l, opsLLI); }
int TllliappendC(LLI* v, LLLI* l) { return nid_appendC(v, l, opsLLI); }
int Tlllichange(int, LLI*, LLLI*) { return 0; }
int Tllliextract(int, LLLI*) { return 0; }
int Tllliinvert(LLLI* l) { inverse(l->n, l->l); return 0; }

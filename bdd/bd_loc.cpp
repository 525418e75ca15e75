// Tracked memory allocator: first fit over address-ordered holes of large increments, no block headers.
#include "bd_loc.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <sys/mman.h>
#include <unistd.h>

#include "bd_unx.h"

#if defined(ZV_SANITIZE) || defined(__SANITIZE_ADDRESS__)
#define BD_LOC_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define BD_LOC_ASAN 1
#endif
#endif

#ifdef BD_LOC_ASAN
#include <sanitizer/asan_interface.h>
#define EMPOISONNE(a, n) ASAN_POISON_MEMORY_REGION((a), (n))
#define DEPOISONNE(a, n) ASAN_UNPOISON_MEMORY_REGION((a), (n))
#else
#define EMPOISONNE(a, n) ((void)(a), (void)(n))
#define DEPOISONNE(a, n) ((void)(a), (void)(n))
#endif

#if defined(BD_LOC_ASAN) || defined(ZV_SANITIZE) || !defined(NDEBUG)
static const int VERIF_DEFAUT = 1;
#else
static const int VERIF_DEFAUT = 0;
#endif

namespace {

const int DESC_PAR_BLOC = 2000;
const int32_t PAS_PILE = 8000;
const int PAS_TABLE_BLOCS = 16;

// The region list holds the holes only, in address order; the frontier is kept apart, so that an
// increment the system returns below the earlier ones needs no special case. Every hole is a
// multiple of 8 bytes; two holes never touch, and no hole touches the tail of the frontier.
// The same holes form a treap on their addresses (racine), each node knowing the largest hole of
// its subtree, so that the first fit and the hole below an address take logarithmic time; the
// list and the tree always hold the same holes. The cursor is a hint for the search from a hole.
// Memory inside the increments is handed out, a hole, or the never-carved tail; under
// AddressSanitizer only handed-out bytes are addressable.
struct Allocateur {
    int cree = 0;
    uint32_t maxloc = 0;
    int maxboc = 0;
    char** incr = nullptr;
    int nb_incr = 0;
    uint32_t reste = 0;
    llalloc* frontiere = nullptr;
    llalloc* premier = nullptr;
    llalloc* curseur = nullptr;
    llalloc* racine = nullptr;
    uint32_t alea = 2463534242u;  // xorshift state of the tree priorities

    // Descriptor pool. A released descriptor on the stack points at itself (s) and keeps its
    // place on the stack (t), so that a retreat of the bump position takes it off in one step.
    llalloc** blocs = nullptr;
    int nb_blocs = 0;
    int cap_blocs = 0;
    int64_t bump = -1;  // global index of the last descriptor handed out by bumping
    llalloc** pile = nullptr;
    int32_t nb_pile = 0;
    int32_t cap_pile = 0;
};

Allocateur A;
// Counts creations and releases: blocks taken under another count are gone.
uint32_t generation = 0;
int verif_plages = VERIF_DEFAUT;
// Blocks go to the C library instead (the baseline of the benchmarks).
int par_systeme = 0;

// Increments of a few megabytes are whole mappings of their own that ask for huge pages, so that
// first touching one costs a few faults instead of one per page; smaller ones come from MALLOC.
const size_t GRANDE_PAGE = size_t(2) << 20;

bool en_mapping(uint32_t taille) { return taille >= GRANDE_PAGE; }

// Whole huge pages, and always more than the increment: the bytes of two increments never touch,
// so no hole can ever span two of them.
size_t taille_mapping(uint32_t taille) { return ((size_t)taille + GRANDE_PAGE) & ~(GRANDE_PAGE - 1); }

char* obtient_increment(uint32_t taille)
{
    if (!en_mapping(taille)) return static_cast<char*>(MALLOC(taille));
    // Aligned on a huge page: a larger mapping is trimmed at both ends.
    const size_t n = taille_mapping(taille);
    void* p = ::mmap(nullptr, n + GRANDE_PAGE, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (p == MAP_FAILED) return nullptr;
    uintptr_t debut = reinterpret_cast<uintptr_t>(p);
    uintptr_t aligne = (debut + GRANDE_PAGE - 1) & ~(uintptr_t)(GRANDE_PAGE - 1);
    if (aligne > debut) ::munmap(p, aligne - debut);
    if (aligne + n < debut + n + GRANDE_PAGE) ::munmap(reinterpret_cast<void*>(aligne + n), debut + GRANDE_PAGE - aligne);
#ifdef MADV_HUGEPAGE
    ::madvise(reinterpret_cast<void*>(aligne), n, MADV_HUGEPAGE);
#endif
    return reinterpret_cast<char*>(aligne);
}

// Whether a page of [a, z), whole pages of an increment, is resident.
bool deja_touchee(uintptr_t a, uintptr_t z)
{
    const uintptr_t page = uintptr_t(::sysconf(_SC_PAGESIZE));
    unsigned char v[4096];
    for (uintptr_t p = a; p < z;) {
        const uintptr_t n = std::min<uintptr_t>((z - p) / page, sizeof v);
        if (::mincore(reinterpret_cast<void*>(p), n * page, v) != 0) return true;
        for (uintptr_t i = 0; i < n; ++i)
            if (v[i] & 1) return true;
        p += n * page;
    }
    return false;
}

void rend_increment(char* inc, uint32_t taille)
{
    if (!en_mapping(taille)) FREE(inc);
    else ::munmap(inc, taille_mapping(taille));
}

inline uintptr_t ad(const void* p) { return reinterpret_cast<uintptr_t>(p); }

inline uint64_t arrondi8(uint64_t n) { return (n + 7) & ~uint64_t(7); }

llalloc* desc_indice(int64_t k)
{
    return &A.blocs[k / DESC_PAR_BLOC][k % DESC_PAR_BLOC];
}

bool est_libere(const llalloc* d) { return d->s == d; }

// Grows a table of pointers obtained from MALLOC; the old one goes back to the system.
template <typename T>
bool agrandit_table(T**& table, int64_t nb, int64_t nouvelle_cap)
{
    T** t = static_cast<T**>(MALLOC((unsigned int)(nouvelle_cap * (int64_t)sizeof(T*))));
    if (!t) return false;
    if (nb > 0) std::memcpy(t, table, (size_t)nb * sizeof(T*));
    FREE(table);
    table = t;
    return true;
}

llalloc* prend_desc()
{
    llalloc* d;
    if (A.nb_pile > 0) {
        d = A.pile[--A.nb_pile];
    } else {
        int64_t k = A.bump + 1;
        int b = (int)(k / DESC_PAR_BLOC);
        if (b >= A.nb_blocs) {
            if (A.nb_blocs == A.cap_blocs) {
                if (!agrandit_table(A.blocs, A.nb_blocs, A.cap_blocs + PAS_TABLE_BLOCS)) return nullptr;
                A.cap_blocs += PAS_TABLE_BLOCS;
            }
            llalloc* bloc = static_cast<llalloc*>(MALLOC(DESC_PAR_BLOC * sizeof(llalloc)));
            if (!bloc) return nullptr;
            A.blocs[A.nb_blocs++] = bloc;
        }
        A.bump = k;
        d = desc_indice(k);
    }
    d->t = 0;
    d->a = nullptr;
    d->s = d->p = nullptr;
    d->g = d->d = d->h = nullptr;
    d->m = 0;
    return d;
}

void retire_de_pile(llalloc* d)
{
    int32_t i = (int32_t)d->t;
    llalloc* haut = A.pile[--A.nb_pile];
    if (haut != d) {
        A.pile[i] = haut;
        haut->t = (uint32_t)i;
    }
    d->s = nullptr;
}

// Steps the bump position back by one, giving back a block that becomes empty.
void recule_bump()
{
    int64_t k = A.bump;
    A.bump = k - 1;
    if (k % DESC_PAR_BLOC == 0 && k / DESC_PAR_BLOC >= 1) {
        FREE(A.blocs[--A.nb_blocs]);
    }
}

bool rend_desc(llalloc* d)
{
    if (A.bump > 0 && d == desc_indice(A.bump)) {
        recule_bump();
        while (A.bump > 0 && est_libere(desc_indice(A.bump))) {
            retire_de_pile(desc_indice(A.bump));
            recule_bump();
        }
        return true;
    }
    if (A.nb_pile == A.cap_pile) {
        if (!agrandit_table(A.pile, A.nb_pile, (int64_t)A.cap_pile + PAS_PILE)) return false;
        A.cap_pile += PAS_PILE;
    }
    d->s = d;
    d->p = nullptr;
    d->t = (uint32_t)A.nb_pile;
    A.pile[A.nb_pile++] = d;
    return true;
}

void libere_pool()
{
    for (int b = 0; b < A.nb_blocs; ++b) FREE(A.blocs[b]);
    FREE(A.blocs);
    FREE(A.pile);
    A.blocs = nullptr;
    A.pile = nullptr;
    A.nb_blocs = A.cap_blocs = 0;
    A.nb_pile = A.cap_pile = 0;
    A.bump = -1;
}

// ---- the tree of holes ----

uint32_t tirage()
{
    uint32_t x = A.alea;
    x ^= x << 13;
    x ^= x >> 17;
    x ^= x << 5;
    return A.alea = x;
}

inline uint32_t max_de(const llalloc* x) { return x ? x->m : 0; }

void recalcule(llalloc* x) { x->m = std::max(x->t, std::max(max_de(x->g), max_de(x->d))); }

// After a change of x's size, or of the subtree below x; above a node whose largest hole is
// unchanged nothing changes.
void remonte(llalloc* x)
{
    for (; x; x = x->h) {
        uint32_t avant = x->m;
        recalcule(x);
        if (x->m == avant) break;
    }
}

void remplace_fils(llalloc* parent, llalloc* ancien, llalloc* nouveau)
{
    if (!parent) A.racine = nouveau;
    else if (parent->g == ancien) parent->g = nouveau;
    else parent->d = nouveau;
    if (nouveau) nouveau->h = parent;
}

// Lifts x above its parent, keeping the address order.
void tourne(llalloc* x)
{
    llalloc* p = x->h;
    remplace_fils(p->h, p, x);
    if (p->g == x) {
        p->g = x->d;
        if (x->d) x->d->h = p;
        x->d = p;
    } else {
        p->d = x->g;
        if (x->g) x->g->h = p;
        x->g = p;
    }
    p->h = x;
    recalcule(p);
    recalcule(x);
}

// Inserts x, already linked in the list: as a leaf between its list neighbours (the right child
// of the previous hole, or else the left child of the next one, which then has none).
void insere_arbre(llalloc* x)
{
    x->g = x->d = nullptr;
    x->m = x->t;
    x->pr = tirage();
    llalloc* p = x->p;
    if (p && !p->d) {
        p->d = x;
    } else if (x->s) {
        p = x->s;
        p->g = x;
    } else {
        p = nullptr;
        A.racine = x;
    }
    x->h = p;
    remonte(p);
    while (x->h && x->h->pr < x->pr) tourne(x);
}

// Removes x, which leaves with size 0: every largest-hole value above it is made right first, so
// that the rotations and the splice change none of them.
void retire_arbre(llalloc* x)
{
    x->t = 0;
    remonte(x);
    while (x->g && x->d) tourne(x->g->pr > x->d->pr ? x->g : x->d);
    llalloc* f = x->g ? x->g : x->d;
    llalloc* p = x->h;
    remplace_fils(p, x, f);
    remonte(p);
    x->g = x->d = x->h = nullptr;
}

// The lowest hole of at least n bytes, or null.
llalloc* premier_ajuste(uint32_t n)
{
    // The lowest hole, when it fits, is the answer without a descent.
    if (A.premier && A.premier->t >= n) return A.premier;
    llalloc* x = A.racine;
    if (!x || x->m < n) return nullptr;
    for (;;) {
        if (x->g && x->g->m >= n) x = x->g;
        else if (x->t >= n) return x;
        else x = x->d;
    }
}

// The hole with the highest address at or below x, or null.
llalloc* trou_sous(uintptr_t x)
{
    llalloc* trouve = nullptr;
    for (llalloc* n = A.racine; n;) {
        if (ad(n->a) <= x) {
            trouve = n;
            n = n->d;
        } else {
            n = n->g;
        }
    }
    return trouve;
}

// The hole with the highest address at or below x, or the first hole when x lies before all of
// them, or null when there is none; the cursor is tried first and left on the result.
llalloc* cherche_trou(const char* x)
{
    llalloc* c = A.curseur;
    llalloc* d;
    auto entoure = [x](const llalloc* h) { return ad(h->a) <= ad(x) && (!h->s || ad(x) < ad(h->s->a)); };
    if (c && entoure(c)) {
        d = c;
    } else if (c && c->p && entoure(c->p)) {
        d = c->p;
    } else if (c && c->s && entoure(c->s)) {
        d = c->s;
    } else {
        d = trou_sous(ad(x));
        if (!d) d = A.premier;
    }
    A.curseur = d;
    return d;
}

void delie(llalloc* d)
{
    retire_arbre(d);
    if (d->p) d->p->s = d->s; else A.premier = d->s;
    if (d->s) d->s->p = d->p;
    if (A.curseur == d) A.curseur = d->s ? d->s : d->p;
}

// Links h after p (before the first hole when p is null); h's address and size are set.
void lie_apres(llalloc* p, llalloc* h)
{
    h->p = p;
    h->s = p ? p->s : A.premier;
    if (h->s) h->s->p = h;
    if (p) p->s = h; else A.premier = h;
    insere_arbre(h);
}

// The neighbours of address x among the holes.
void voisins(const char* x, llalloc*& prec, llalloc*& suiv)
{
    llalloc* d = cherche_trou(x);
    if (!d) {
        prec = suiv = nullptr;
    } else if (ad(d->a) > ad(x)) {
        prec = nullptr;
        suiv = d;
    } else {
        prec = d;
        suiv = d->s;
    }
}

[[noreturn]] void plage_invalide(const char* qui, const void* x, uint64_t n, const char* raison)
{
    std::fprintf(stderr, "%s: the range %p of %llu bytes is not memory handed out by the tracked allocator (%s)\n",
                 qui, x, (unsigned long long)n, raison);
    std::fflush(stderr);
    std::abort();
}

// Aborts unless [x, x + n) lies wholly in handed-out memory of one increment.
void verifie_plage(const char* qui, const char* x, uint64_t n)
{
    if (!A.cree) plage_invalide(qui, x, n, "the allocator does not exist");
    uintptr_t deb = ad(x), fin = deb + n;
    bool dedans = false;
    for (int i = 0; i < A.nb_incr && !dedans; ++i) {
        uintptr_t b = ad(A.incr[i]);
        dedans = deb >= b && fin <= b + A.maxloc && fin >= deb;
    }
    if (!dedans) plage_invalide(qui, x, n, "outside the increments");
    uintptr_t fa = ad(A.frontiere->a);
    if (A.reste > 0 && deb < fa + A.reste && fin > fa) plage_invalide(qui, x, n, "never handed out");
    llalloc* d = trou_sous(deb);
    if (d && ad(d->a) + d->t > deb) plage_invalide(qui, x, n, "already free");
    llalloc* suiv = d ? d->s : A.premier;
    if (suiv && ad(suiv->a) < fin) plage_invalide(qui, x, n, "already free");
}

int libere_region(char* x, uint32_t n)
{
    llalloc *prec, *suiv;
    voisins(x, prec, suiv);
    bool joint_prec = prec && ad(prec->a) + prec->t == ad(x);
    bool joint_suiv = suiv && ad(x) + n == ad(suiv->a);
    if (ad(x) + n == ad(A.frontiere->a)) {
        // Back into the never-carved tail, with the hole below it when they touch.
        if (joint_prec) {
            A.frontiere->a = prec->a;
            A.reste += prec->t + n;
            delie(prec);
            if (!rend_desc(prec)) return ERR_LOC_FUSION;
        } else {
            A.frontiere->a = x;
            A.reste += n;
        }
        return 0;
    }
    if (joint_prec) {
        prec->t += n;
        remonte(prec);
        A.curseur = prec;
        if (joint_suiv) {
            uint32_t t = suiv->t;
            delie(suiv);
            prec->t += t;
            remonte(prec);
            if (!rend_desc(suiv)) return ERR_LOC_FUSION;
        }
        return 0;
    }
    if (joint_suiv) {
        suiv->a = x;
        suiv->t += n;
        remonte(suiv);
        A.curseur = suiv;
        return 0;
    }
    llalloc* h = prend_desc();
    if (!h) return prec ? ERR_LOC_TROU_APRES : ERR_LOC_TROU_AVANT;
    h->a = x;
    h->t = n;
    lie_apres(prec, h);
    A.curseur = h;
    return 0;
}

// The whole huge pages that the block [x, x + n), just freed, leaves wholly free go back to the
// system: a piece emptied leaves no resident memory behind, and what is carved there again reads
// as zero, as never-touched memory does. The huge page at each end of a free span that blocks
// are carved from or freed onto (both ends of a hole, the frontier of the tail) stays, so that
// a block taken and given back there again and again never makes the system zero a page each
// time. The pages of the span away from the block were given back when they became free, or
// when they stopped being an end.
void rend_pages_libres(char* x, uint64_t n)
{
    if (!en_mapping(A.maxloc) || n == 0) return;
    const uintptr_t G = GRANDE_PAGE;
    uintptr_t lo, hi;
    if (ad(A.frontiere->a) <= ad(x) && ad(x) < ad(A.frontiere->a) + A.reste) {
        lo = ad(A.frontiere->a);
        hi = (lo + A.reste) & ~(G - 1);
    } else {
        llalloc* h = cherche_trou(x);
        if (!h || ad(h->a) > ad(x) || ad(h->a) + h->t < ad(x) + n) return;
        lo = ad(h->a);
        hi = ((lo + h->t) & ~(G - 1)) - G;
    }
    // Beside the block, the pages that were ends of the spans it joins.
    const uintptr_t a = std::max(((lo + G - 1) & ~(G - 1)) + G, (ad(x) & ~(G - 1)) - G);
    const uintptr_t z = std::min(hi, ((ad(x) + n + G - 1) & ~(G - 1)) + G);
    if (z > a) ::madvise(reinterpret_cast<void*>(a), z - a, MADV_DONTNEED);
}

// First fit: the lowest hole of at least n bytes gives its low end.
char* place_vide(uint32_t n)
{
    llalloc* h = premier_ajuste(n);
    if (!h) return nullptr;
    char* b = h->a;
    h->a += n;
    h->t -= n;
    A.curseur = h;
    if (h->t == 0) {
        delie(h);
        rend_desc(h);
    } else {
        remonte(h);
    }
    return b;
}

char* nouvel_increment(uint32_t n)
{
    if (A.nb_incr + 1 >= A.maxboc) {
        alerte_printf("malloc:Depassement du nombre d increments");
        return nullptr;
    }
    // The old tail becomes a hole and is never carved by the tail rule again.
    llalloc* h = nullptr;
    if (A.reste > 0) {
        h = prend_desc();
        if (!h) {
            alerte_printf("malloc:Premiere reallocation impossible   ");
            return nullptr;
        }
    }
    char* inc = obtient_increment(A.maxloc);
    if (!inc) {
        if (h) rend_desc(h);
        alerte_printf("malloc:Depassement du nombre d increments");
        return nullptr;
    }
    EMPOISONNE(inc, A.maxloc);
    A.incr[A.nb_incr++] = inc;
    if (h) {
        h->a = A.frontiere->a;
        h->t = A.reste;
        llalloc *prec, *suiv;
        voisins(h->a, prec, suiv);
        lie_apres(prec, h);
    }
    A.frontiere->a = inc + n;
    A.reste = A.maxloc - n;
    return inc;
}

// The descriptors of the region list go with their blocks.
void libere_tout()
{
    for (int i = 0; i < A.nb_incr; ++i) {
        DEPOISONNE(A.incr[i], A.maxloc);
        rend_increment(A.incr[i], A.maxloc);
    }
    FREE(A.incr);
    libere_pool();
    A = Allocateur{};
}

}  // namespace

int alloue_allocC(int maxloc, int maxboc)
{
    if (A.cree || A.blocs) libere_tout();
    A.cap_blocs = PAS_TABLE_BLOCS;
    A.blocs = static_cast<llalloc**>(MALLOC(PAS_TABLE_BLOCS * sizeof(llalloc*)));
    llalloc* bloc = static_cast<llalloc*>(MALLOC(DESC_PAR_BLOC * sizeof(llalloc)));
    if (!A.blocs || !bloc) {
        FREE(bloc);
        libere_tout();
        return ERR_LOC_SYS_DESC;
    }
    A.blocs[A.nb_blocs++] = bloc;
    A.pile = static_cast<llalloc**>(MALLOC(PAS_PILE * sizeof(llalloc*)));
    if (!A.pile) {
        libere_tout();
        return ERR_LOC_SYS_PILE;
    }
    A.cap_pile = PAS_PILE;

    if (maxloc < MAXLOC_MIN || maxloc > MAXLOC_MAX) maxloc = MAXLOC_DEFAUT;
    if (maxboc < MAXBOC_MIN || maxboc > MAXBOC_MAX) maxboc = MAXBOC_DEFAUT;
    // Increments hold whole blocks of 8 bytes.
    A.maxloc = (uint32_t)maxloc & ~7u;
    A.maxboc = maxboc;

    A.incr = static_cast<char**>(MALLOC((unsigned int)maxboc * sizeof(char*)));
    if (!A.incr) {
        libere_tout();
        return ERR_LOC_SYS_INCR;
    }
    if (A.nb_incr + 1 >= A.maxboc) {
        libere_tout();
        return ERR_LOC_NB_INCR;
    }
    char* inc = obtient_increment(A.maxloc);
    if (!inc) {
        libere_tout();
        return ERR_LOC_SYS_INCR;
    }
    EMPOISONNE(inc, A.maxloc);
    A.incr[A.nb_incr++] = inc;
    A.reste = A.maxloc;

    A.frontiere = prend_desc();
    if (!A.frontiere) {
        libere_tout();
        return ERR_LOC_FRONTIERE;
    }
    A.frontiere->a = inc;
    A.cree = 1;
    ++generation;
    return 0;
}

int desalloue_allocC(void)
{
    if (A.cree || A.blocs) libere_tout();
    ++generation;
    return 0;
}

uint32_t generation_allocC(void) { return generation; }

void* mallocC(unsigned int taille)
{
    if (par_systeme) return taille ? std::malloc(taille) : nullptr;
    if (taille == 0 || !A.cree) return nullptr;
    uint64_t n8 = arrondi8(taille);
    if (n8 > A.maxloc) {
        alerte_printf("malloc:Depassement de Taille possible a allouer");
        return nullptr;
    }
    uint32_t n = (uint32_t)n8;
    char* b = place_vide(n);
    if (!b && A.reste >= n) {
        b = A.frontiere->a;
        A.frontiere->a += n;
        A.reste -= n;
    }
    if (!b) b = nouvel_increment(n);
    if (b) DEPOISONNE(b, taille);
    return b;
}

void* mallocC_vierge(unsigned int taille)
{
    char* b = static_cast<char*>(mallocC(taille));
    if (!b) return nullptr;
    // Only inside the allocator's own mappings, where a page handed back reads as zero.
    const uintptr_t page = uintptr_t(::sysconf(_SC_PAGESIZE));
    const uintptr_t debut = reinterpret_cast<uintptr_t>(b), fin = debut + taille;
    const uintptr_t a = (debut + page - 1) & ~(page - 1), z = fin & ~(page - 1);
    if (par_systeme || !en_mapping(A.maxloc) || z <= a || z - a < GRANDE_PAGE) {
        std::memset(b, 0, taille);
        return b;
    }
#ifdef MADV_NOHUGEPAGE
    // Such a table is touched only where it is used. Over memory never touched, as the tables
    // made at start are, it asks for no huge pages: they would make whole 2 MB resident around
    // each entry touched. Made again over memory in use before, as when a piece is opened into
    // it, it keeps them: it is then filled from its start.
    // Huge pages at its ends may hold the neighbours' bytes: only those inside tell.
    const uintptr_t ga = (a + GRANDE_PAGE - 1) & ~(GRANDE_PAGE - 1), gz = z & ~(GRANDE_PAGE - 1);
    const bool neuve = gz <= ga || !deja_touchee(ga, gz);
#endif
    if (::madvise(reinterpret_cast<void*>(a), z - a, MADV_DONTNEED) != 0) {
        std::memset(b, 0, taille);
        return b;
    }
#ifdef MADV_NOHUGEPAGE
    if (neuve) ::madvise(reinterpret_cast<void*>(a), z - a, MADV_NOHUGEPAGE);
#endif
    std::memset(b, 0, a - debut);
    std::memset(reinterpret_cast<void*>(z), 0, fin - z);
    return b;
}

int freeC(void* bloc, unsigned int taille)
{
    if (!bloc || taille == 0) return 0;
    if (par_systeme) {
        std::free(bloc);
        return 0;
    }
    uint64_t n = arrondi8(taille);
    char* x = static_cast<char*>(bloc);
    if (verif_plages) verifie_plage("freeC", x, n);
    if (!A.cree || n > A.maxloc) return 0;  // no block is larger than an increment
    EMPOISONNE(x, n);
#ifdef MADV_HUGEPAGE
    // The whole huge pages of a large block ask for huge pages again, as the rest of the
    // increment does: a zeroed table may have asked for none.
    const uintptr_t a = (ad(x) + GRANDE_PAGE - 1) & ~(GRANDE_PAGE - 1), z = (ad(x) + n) & ~(GRANDE_PAGE - 1);
    if (z > a && en_mapping(A.maxloc)) ::madvise(reinterpret_cast<void*>(a), z - a, MADV_HUGEPAGE);
#endif
    const int r = libere_region(x, (uint32_t)n);
    if (r == 0) rend_pages_libres(x, n);
    return r;
}

void rend_groupe_allocC(RENDU_GROUPE* g, void* bloc, unsigned int taille)
{
    if (!bloc || taille == 0) return;
    // Blocks of the C library are given back one by one.
    if (par_systeme || !A.cree) {
        freeC(bloc, taille);
        return;
    }
    const uint64_t n = arrondi8(taille);
    char* x = static_cast<char*>(bloc);
    // A run never grows past an increment, which no block is larger than.
    if (joint_groupe_allocC(g, x, n))
        return;
    fin_groupe_allocC(g);
    g->a = x;
    g->n = n;
    g->plafond = A.maxloc;
}

void fin_groupe_allocC(RENDU_GROUPE* g)
{
    if (g->n > 0) freeC(g->a, (unsigned int)g->n);
    g->a = nullptr;
    g->n = 0;
}

void* reallocC(void* bloc, unsigned int ancienne, unsigned int nouvelle)
{
    if (par_systeme) {
        if (nouvelle == 0) {
            std::free(bloc);
            return nullptr;
        }
        return std::realloc(ancienne ? bloc : nullptr, nouvelle);
    }
    uint64_t o = arrondi8(ancienne), m = arrondi8(nouvelle);
    if (m == 0) {
        freeC(bloc, ancienne);
        return nullptr;
    }
    if (!A.cree) {
        if (verif_plages && bloc && o) verifie_plage("reallocC", static_cast<char*>(bloc), o);
        return nullptr;
    }
    if (m > A.maxloc) {
        alerte_printf("realloc:Depassement de Taille possible a allouer");
        return nullptr;
    }
    if (!bloc || o == 0) return mallocC(nouvelle);
    char* p = static_cast<char*>(bloc);
    if (verif_plages) verifie_plage("reallocC", p, o);
    if (o == m) {
        EMPOISONNE(p, m);
        DEPOISONNE(p, nouvelle);
        return p;
    }
    // In place: only a growth can take bytes from the tail or from a hole right after the block.
    uint32_t d = (uint32_t)m - (uint32_t)o;
    char* fin = p + o;
    if (A.frontiere->a == fin && A.reste >= d) {
        A.frontiere->a += d;
        A.reste -= d;
        DEPOISONNE(p, nouvelle);
        return p;
    }
    llalloc* h = cherche_trou(fin);
    if (h && h->a == fin && h->t >= d) {
        h->a += d;
        h->t -= d;
        if (h->t == 0) {
            delie(h);
            rend_desc(h);
        } else {
            remonte(h);
        }
        DEPOISONNE(p, nouvelle);
        return p;
    }
    void* q = mallocC(nouvelle);
    if (!q) return nullptr;
    memcpyC(q, p, (int)std::min(ancienne, nouvelle));
    freeC(p, ancienne);
    return q;
}

int memcpyC(void* dest, const void* source, int nb)
{
    if (nb < 1) return 0;
    if (!dest || !source) {
        alerte_printf("memcpy:Une ou 2 adresses nulles");
        return 0;
    }
    std::memcpy(dest, source, (size_t)nb);
    return 0;
}

int systeme_allocC(int actif)
{
    int avant = par_systeme;
    par_systeme = actif ? 1 : 0;
    return avant;
}

uint32_t decoupable_allocC(void)
{
    return par_systeme || !A.cree ? 0 : (uint32_t)A.maxloc;
}

int sans_increment_allocC(uint32_t n)
{
    if (par_systeme || !A.cree) return 0;
    uint64_t n8 = arrondi8(n);
    return A.reste >= n8 || (A.racine && A.racine->m >= n8);
}

int rend_increments_allocC(int nb)
{
    if (par_systeme || !A.cree || nb < 1) return 0;
    while (A.nb_incr > nb) {
        char* dernier = A.incr[A.nb_incr - 1];
        if (A.frontiere->a != dernier || A.reste != A.maxloc) break;
        // The hole that ends the increment before was its tail when the last one was taken.
        uintptr_t fin = ad(A.incr[A.nb_incr - 2]) + A.maxloc;
        llalloc* h = trou_sous(fin - 1);
        if (h && ad(h->a) + h->t != fin) h = nullptr;
        DEPOISONNE(dernier, A.maxloc);
        rend_increment(dernier, A.maxloc);
        --A.nb_incr;
        if (h) {
            A.frontiere->a = h->a;
            A.reste = h->t;
            delie(h);
            rend_desc(h);
        } else {
            A.frontiere->a = reinterpret_cast<char*>(fin);
            A.reste = 0;
        }
    }
    return A.nb_incr;
}

int verif_plages_allocC(int actif)
{
    int avant = verif_plages;
    verif_plages = actif ? 1 : 0;
    return avant;
}

int lit_etat_allocC(ETAT_ALLOC* e)
{
    if (!e) return 0;
    *e = ETAT_ALLOC{};
    e->cree = A.cree;
    e->maxloc = (int32_t)A.maxloc;
    e->maxboc = A.maxboc;
    e->nb_incr = A.nb_incr;
    e->reste = A.reste;
    e->frontiere = A.frontiere ? A.frontiere->a : nullptr;
    for (llalloc* h = A.premier; h; h = h->s) {
        ++e->nb_trous;
        e->plus_grand_trou = std::max(e->plus_grand_trou, h->t);
        if (h->s && ad(h->a) + h->t >= ad(h->s->a)) ++e->nb_trous_joints;
        if (A.frontiere && ad(h->a) + h->t == ad(A.frontiere->a)) ++e->nb_trous_joints;
    }
    e->nb_blocs_desc = A.nb_blocs;
    e->nb_desc_libres = A.nb_pile;
    return 1;
}

int lit_trou_allocC(int i, char** adresse, uint32_t* taille)
{
    llalloc* h = A.premier;
    for (int k = 0; h && k < i; ++k) h = h->s;
    if (!h || i < 0) return 0;
    if (adresse) *adresse = h->a;
    if (taille) *taille = h->t;
    return 1;
}

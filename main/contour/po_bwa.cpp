// The work area of the Boolean operations on contours: its records and free list, the writer
// of the two operands, and the operations on its contours (reversal, orientation, positions).
#include "po_in.h"

#include "bd_loc.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

// The records, linked by index. In a contour, lien is the next element, and the last one holds
// minus the first; in a header it is the last element, or a group's first contour. Headers are
// chained by suite, while in an element suite is its group.
ELT_BOOL* mem_bool = nullptr;
// Head of the free list, linked through lien; -1 when it is empty.
int p_libre = -1;
// The three write positions of ecriture_bool_elt; -1 means that nothing is open at that level.
int groupe_cour_b = -1;
int contour_cour_b = -1;
int elt_cour_b = -1;
// First element of the chain being built; ajout_elt_b sets it.
int debut_chaine_b = -1;

namespace {

// Records of the area: walks over it are bounded by their number.
int nb_mem_b = 0;

constexpr double pi = 3.141592653589793;

// Room for the pieces and headers added during the operation: 100 records asked for give 250. The
// fraction is dropped, so 3 give 7.
int taille_b(int n) { return int(2.5 * n); }

// The next free record, taken off the list; -1 when none is left.
int prend_b()
{
    // The record is not cleared, so what it held before stays until the caller writes it.
    const int n = p_libre;
    if (n < 0)
        return -1;
    p_libre = mem_bool[n].lien;
    return n;
}

elt_trav en_trav_b(const ELT_BOOL& e)
{
    elt_trav t{};
    t.type = e.type;
    std::memcpy(t.g, e.g, sizeof e.g);
    return t;
}

// A header written at the next free record: its geometry zeroed, nothing linked yet.
int entete_ecrite_b(const ELT_BOOL& e)
{
    const int n = prend_b();
    if (n < 0)
        return -1;
    mem_bool[n] = e;
    std::memset(mem_bool[n].g, 0, sizeof e.g);
    mem_bool[n].lien = mem_bool[n].suite = -1;
    return n;
}

}  // namespace

int p_max_b() { return nb_mem_b; }

// Allocates the area, links all its records into the free list and sets the global tolerance.
// Returns 1 if n is below 1 or memory is short.
int alloc_mem_int(int n, double tolerance)
{
    const int m = taille_b(n);
    if (n < 1 || m < 1)
        return 1;
    ELT_BOOL* a = static_cast<ELT_BOOL*>(mallocC(unsigned(m) * unsigned(sizeof(ELT_BOOL))));
    if (a == nullptr)
        return 1;
    mem_bool = a;
    for (int i = 0; i < m; i++) {
        std::memset(&mem_bool[i], 0, sizeof(ELT_BOOL));
        mem_bool[i].lien = i + 1 < m ? i + 1 : -1;
    }
    // Record 0 is handed out first, and the writer accepts only a group header first. This keeps 0
    // away from elements, whose index must be able to carry a minus sign.
    p_libre = 0;
    nb_mem_b = m;
    groupe_cour_b = contour_cour_b = elt_cour_b = -1;
    toler_po = tolerance;
    return 0;
}

// n must be the value given to alloc_mem_int, because the size passed to freeC is computed from it
// again.
int desalloc_mem_int(int n)
{
    if (mem_bool != nullptr)
        freeC(mem_bool, unsigned(taille_b(n)) * unsigned(sizeof(ELT_BOOL)));
    mem_bool = nullptr;
    p_libre = -1;
    nb_mem_b = 0;
    return 0;
}

// Writes one record at the current position. A group, type 13, must come before its contours, 11
// or 12, and a contour before its elements, 2 or 3; otherwise it returns 1, as it does when the
// area is full. Other types are ignored with 0.
int ecriture_bool_elt(ELT_BOOL e)
{
    if (e.type == 2 || e.type == 3) {
        if (contour_cour_b < 0)
            return 1;
        // The angle is worked out again from the two end points, so the value passed in g[2] does
        // not matter.
        if (e.type == 2)
            e.g[2] = angle_p(e.g[3] - e.g[0], e.g[4] - e.g[1]);
        const int n = prend_b();
        if (n < 0)
            return 1;
        mem_bool[n] = e;
        mem_bool[n].suite = groupe_cour_b;
        // The first element closes on itself. Each later one takes over the closing link: 4 holds
        // -4, then adding 5 gives 4 to 5 and 5 to -4.
        if (elt_cour_b == -1) {
            mem_bool[n].lien = -n;
        } else {
            mem_bool[n].lien = mem_bool[elt_cour_b].lien;
            mem_bool[elt_cour_b].lien = n;
        }
        mem_bool[contour_cour_b].lien = n;
        elt_cour_b = n;
        return 0;
    }
    if (e.type == 11 || e.type == 12) {
        if (groupe_cour_b < 0)
            return 1;
        const int n = entete_ecrite_b(e);
        if (n < 0)
            return 1;
        if (contour_cour_b == -1)
            mem_bool[groupe_cour_b].lien = n;
        else
            mem_bool[contour_cour_b].suite = n;
        // The next element must start a new ring instead of extending the previous contour.
        elt_cour_b = -1;
        contour_cour_b = n;
        return 0;
    }
    if (e.type == 13) {
        const int n = entete_ecrite_b(e);
        if (n < 0)
            return 1;
        if (groupe_cour_b != -1)
            mem_bool[groupe_cour_b].suite = n;
        contour_cour_b = -1;
        groupe_cour_b = n;
    }
    return 0;
}

// Unlinks header h and frees it; its elements are left alone. The caller must have read the
// header's lien before, as it now links the free list. Returns 1 if h is not in the list.
int sup_entete_b(int* list, int h)
{
    int prec = -1;
    for (int x = *list, pas = 0; x >= 0 && pas <= p_max_b(); pas++) {
        if (x == h) {
            if (prec < 0)
                *list = mem_bool[h].suite;
            else
                mem_bool[prec].suite = mem_bool[h].suite;
            mem_bool[h].lien = p_libre;
            p_libre = h;
            return 0;
        }
        prec = x;
        x = mem_bool[x].suite;
    }
    return 1;
}

// Puts a new header in front of the list, type 11 for sense 1 and otherwise 12. The element last
// must already hold the negative closing link.
int cree_entete_b(int sense, int* list, int last)
{
    const int n = prend_b();
    if (n < 0)
        return 1;
    std::memset(mem_bool[n].g, 0, sizeof mem_bool[n].g);
    mem_bool[n].type = sense == 1 ? 11 : 12;
    mem_bool[n].lien = last;
    mem_bool[n].suite = *list;
    *list = n;
    return 0;
}

// Elements and free records are both linked through lien, so one link returns a whole chain: with
// 5, 6, 7 and free head 20, 7 links to 20 and the head becomes 5.
void libere_chaine_b(int first, int last)
{
    mem_bool[last].lien = p_libre;
    p_libre = first;
}

void sup_co(int* list, int h)
{
    // Read before sup_entete_b overwrites it; without it the elements could no longer be found.
    const int last = mem_bool[h].lien;
    sup_entete_b(list, h);
    if (last >= 0) {
        const int first = std::abs(mem_bool[last].lien);
        libere_chaine_b(first, last);
    }
}

// Appends a copy of e behind last and moves last onto it. A last below 1 starts a new chain, whose
// first element goes to debut_chaine_b. The -1 link marks an open end until the caller sets
// another.
void ajout_elt_b(int* last, ELT_BOOL e, int* full)
{
    *full = 0;
    e.lien = -1;
    const int n = prend_b();
    if (n < 0) {
        *full = 1;
        return;
    }
    if (*last < 1)
        debut_chaine_b = n;
    else
        mem_bool[*last].lien = n;
    mem_bool[n] = e;
    *last = n;
}

// Exchanges what follows a and b. Applied at a crossing it makes two paths trade their tails,
// which splits one ring into two or joins two into one.
void inverse_liens_b(int a, int b)
{
    const int l = mem_bool[a].lien;
    mem_bool[a].lien = mem_bool[b].lien;
    mem_bool[b].lien = l;
}

// Reverses the contour in place and swaps contour and hole. With 5, 6, 7 and header lien 7, the
// links become 6 to 5, 5 to 7 and 7 to -6: the old last element stays last, so the header's lien
// remains right.
void inverse_cont_b(int h)
{
    mem_bool[h].type = mem_bool[h].type == 11 ? 12 : 11;
    int b = mem_bool[h].lien;
    if (b < 0)
        return;
    int f = std::abs(mem_bool[b].lien);
    int dernier = b;
    for (int pas = 0; f > 0 && pas <= p_max_b(); pas++) {
        const int nxt = mem_bool[f].lien;
        mem_bool[f].lien = b;
        reorg_p(mem_bool[f].type, mem_bool[f].g);
        b = f;
        dernier = f;
        f = nxt;
    }
    // The old last element, reached last, now closes the ring.
    mem_bool[dernier].lien = -mem_bool[dernier].lien;
}

// Forgets the crossings noted on elements from one to the other, which are leaving the chain for a
// loop. A header still naming one of them would later be joined to the wrong path.
void maj_int_so(int list, int from, int to)
{
    for (int x = from, pas = 0; x >= 0 && pas <= p_max_b(); pas++) {
        for (int h = list, k = 0; h >= 0 && k <= p_max_b(); k++) {
            if (int(mem_bool[h].g[0]) == x)
                mem_bool[h].g[0] = 0;
            h = mem_bool[h].suite;
        }
        if (x == to)
            break;
        x = mem_bool[x].lien;
    }
}

double aire_elt_b(int kind, const double* g, double* length)
{
    ELT_BOOL e{};
    e.type = kind;
    std::memcpy(e.g, g, sizeof e.g);
    return surf_elt_p(en_trav_b(e), length);
}

// Orientation of a loop: 1 for a contour, -1 for a hole, 0 when it is too thin to count. Dividing
// by the length turns the area into a width that can be compared with the tolerance.
int sens_boucle_b(int first)
{
    double A = 0, L = 0;
    for (int e = first, pas = 0; e >= 0 && pas <= p_max_b(); pas++) {
        if (mem_bool[e].type > 1)
            A += aire_elt_b(mem_bool[e].type, mem_bool[e].g, &L);
        if (mem_bool[e].lien < 0)
            break;
        e = mem_bool[e].lien;
    }
    A = L < toler_po ? 0 : A / L;
    if (std::fabs(A) < toler_po)
        return 0;
    return A > 0 ? -1 : 1;
}

// Adds up the angles under which p sees each element: a full turn in either direction inside,
// nothing outside. Half a turn separates the two despite rounding. Returns 1 inside, -1 outside, 0
// on the contour; an empty contour gives -1.
int position_point_b(int first, double* p)
{
    double T = 0;
    for (int e = first, pas = 0; e >= 1 && pas <= p_max_b(); pas++) {
        const ELT_BOOL& x = mem_bool[e];
        if (x.type == 2 || x.type == 3) {
            bool sur = false;
            T += angle_vu_p(en_trav_b(x), p, &sur);
            if (sur)
                return 0;
        }
        e = x.lien;
    }
    return std::fabs(T) >= pi ? 1 : -1;
}

// Places contour a against contour b, given by first elements, from the first element midpoint
// that is not on b. One is enough when the two do not cross. If all midpoints lie on b, the
// contours coincide and the result is 0. The sign of a is dropped, since callers may pass a
// closing link.
int position_contour_b(int a, int b)
{
    for (int x = std::abs(a), pas = 0; x >= 0 && pas <= p_max_b(); pas++) {
        double m[2] = {0, 0};
        if (mem_bool[x].type == 2 || mem_bool[x].type == 3) {
            milieu_elt99(mem_bool[x].type, mem_bool[x].g, m);
            const int r = position_point_b(b, m);
            if (r != 0)
                return r;
        }
        if (mem_bool[x].lien < 0)
            break;
        x = mem_bool[x].lien;
    }
    return 0;
}

// Returns 1 if the points differ by more than twice the tolerance. The global toler_po is doubled
// only for the call and must be restored before returning.
int diff_point_b(double* p, double* q)
{
    const double t = toler_po;
    toler_po = 2 * t;
    const int r = egalite_p(p, q);
    toler_po = t;
    return r ? 0 : 1;
}

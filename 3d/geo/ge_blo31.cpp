// Join faces: a face of a block moved onto new points, the flush edges of a slave hidden, and the
// edges of a master split around the slave's face into visible remainders that keep their identity.
#include "ge_blo_mat.h"

#include "ba_cal.h"
#include "bd_geo.h"
#include "bd_glo.h"
#include "bd_pla.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

namespace {

// Corners of the four edges of each pair, even face first, in the new points' order.
constexpr int VECTEURS[3][4][2] = {{{0, 3}, {1, 2}, {5, 6}, {4, 7}},
                                   {{2, 3}, {1, 0}, {5, 4}, {6, 7}},
                                   {{6, 2}, {5, 1}, {4, 0}, {7, 3}}};
// The row is the face, the column the new point and the value the corner it replaces: new point 2
// of face 0 goes to corner 6. Column k of a pair's two faces holds the ends of edge k in VECTEURS,
// so both tables must keep the same order.
constexpr int REMPLACES[6][4] = {{3, 2, 6, 7}, {0, 1, 5, 4}, {3, 0, 4, 7}, {2, 1, 5, 6}, {2, 1, 0, 3}, {6, 5, 4, 7}};
// Bottom and top edge of side and end faces, and their identities.
constexpr int BAS_HAUT[4][2] = {{0, 2}, {4, 6}, {9, 10}, {8, 11}};
// Only the twelve base edges have their corners here; the record's own list starts at edge 12,
// hence the q - 12 in coupe_aretes.
constexpr int ARETES[12][2] = {{3, 2}, {2, 6}, {7, 6}, {3, 7}, {0, 1}, {0, 4},
                               {4, 5}, {1, 5}, {2, 1}, {3, 0}, {7, 4}, {6, 5}};

double scal(const double* a, const double* b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }

// Each vector runs from the even face's corner to the odd face's, so it reverses when one face is
// pushed through the other.
void vecteurs(int paire, const double* c, double v[4][3])
{
    for (int k = 0; k < 4; k++)
        for (int i = 0; i < 3; i++)
            v[k][i] = c[3 * VECTEURS[paire][k][0] + i] - c[3 * VECTEURS[paire][k][1] + i];
}

// The copy of a record field grown to nb values; null when memory runs out.
template <typename T>
T* agrandi(const T* ancien, int nb_ancien, int nb, int type)
{
    char* c = nullptr;
    if (!alloue_champs_globale(nb, type, &c))
        return nullptr;
    if (ancien && nb_ancien > 0)
        memcpy(c, ancien, size_t(nb_ancien) * sizeof(T));
    return reinterpret_cast<T*>(c);
}

// A growing array of at most `capacite` values, on the stack while it is small.
template <typename T, size_t N>
class Tampon {
public:
    // The capacity is a hard limit: assign and push_back write without checking it, so the caller
    // must count in advance all it will add. p_ points into this object's own storage, which a
    // plain copy would not follow.
    explicit Tampon(size_t capacite)
    {
        if (capacite > N)
            tas_.resize(capacite);
        p_ = capacite > N ? tas_.data() : pile_;
    }
    void assign(const T* a, const T* b)
    {
        n_ = size_t(b - a);
        std::copy(a, b, p_);
    }
    void push_back(T v) { p_[n_++] = v; }
    T& operator[](size_t i) { return p_[i]; }
    const T* data() const { return p_; }
    size_t size() const { return n_; }

private:
    T pile_[N];
    std::vector<T> tas_;
    T* p_ = nullptr;
    size_t n_ = 0;
};

// One pass over the master's edges with identity `ident` against slave edge s (two points).
void coupe_aretes(int n, int ident, const double* s)
{
    int np = 0, na = 0, nf = 0;
    double* pts = nullptr;
    int16_t* liste = nullptr;
    unsigned char* bits = nullptr;
    unsigned char* faces = nullptr;
    if (!lit_adr_liste_points_matiere_bloc(&np, &pts, n) || np < 8 ||
        !lit_adrs_aretes_bits_matiere_bloc(&na, &liste, &bits, n) || !lit_adr_bits_faces_matiere_bloc(&nf, &faces, n))
        return;
    // Room for the two pieces that each edge may give.
    Tampon<double, 256> P(size_t(3 * np + 6 * na));
    // The na old bits plus two per edge: 14 edges need room for 42.
    Tampon<unsigned char, 64> B(size_t(3 * na));
    Tampon<int16_t, 128> L(size_t(2 * std::max(0, na - 12) + 4 * na));
    P.assign(pts, pts + 3 * np);
    B.assign(bits, bits + na);
    if (na > 12)
        L.assign(liste, liste + 2 * (na - 12));
    // na stays the old count, so pieces appended during the pass are not cut again by the same
    // slave edge.
    for (int q = 0; q < na; q++) {
        if (B[size_t(q)] != ident)
            continue;
        const int a = q < 12 ? ARETES[q][0] : L[size_t(2 * (q - 12))];
        const int b = q < 12 ? ARETES[q][1] : L[size_t(2 * (q - 12) + 1)];
        if (a < 0 || b < 0 || a >= int(P.size() / 3) || b >= int(P.size() / 3))
            continue;
        double m[6], esc[6], morceaux[12];
        memcpy(m, &P[size_t(3 * a)], 3 * sizeof(double));
        memcpy(m + 3, &P[size_t(3 * b)], 3 * sizeof(double));
        // remplace_segment may swap the slave's ends in place, so each edge gets a fresh copy.
        memcpy(esc, s, sizeof esc);
        int genre = 0, nb = 0;
        // No overlap along this edge: it stays visible and whole.
        if (!remplace_segment(esc, m, &genre, &nb, morceaux))
            continue;
        for (int k = 0; k < nb; k++) {
            // The after-piece starts at the slave's end, the before-piece ends at its start.
            const bool apres = genre == 1 || (genre == 3 && k == 0);
            const double* bout = apres ? morceaux + 6 * k : morceaux + 6 * k + 3;
            const int nouveau = int(P.size() / 3);
            for (int c = 0; c < 3; c++)
                P.push_back(bout[c]);
            // Only the cut end is a new point; the other end reuses corner a or b, and the piece
            // keeps the edge's direction.
            L.push_back(int16_t(apres ? nouveau : a));
            L.push_back(int16_t(apres ? b : nouveau));
            B.push_back((unsigned char)ident);
        }
        // The cut edge is hidden, not removed, because edges are found by position. With no pieces
        // (nb = 0) the slave covers it entirely and nothing replaces it.
        B[size_t(q)] = 0;
    }
    // Nothing was appended, so at most some bits went to 0 and the record's field can be updated
    // in place.
    if (int(B.size()) == na && P.size() == size_t(3 * np)) {
        memcpy(bits, B.data(), B.size());
        return;
    }
    auto* p2 = agrandi(P.data(), int(P.size()), int(P.size()), GLO_REEL8);
    auto* b2 = agrandi(B.data(), int(B.size()), int(B.size()), GLO_OCTET);
    auto* l2 = agrandi(L.data(), int(L.size()), int(L.size()), GLO_INT2);
    // All three copies or none: after a failed allocation the record keeps its old fields and its
    // edges uncut.
    if (!p2 || !b2 || !l2) {
        desalloue_champs_globale(int(P.size()), GLO_REEL8, reinterpret_cast<char*>(p2));
        desalloue_champs_globale(int(B.size()), GLO_OCTET, reinterpret_cast<char*>(b2));
        desalloue_champs_globale(int(L.size()), GLO_INT2, reinterpret_cast<char*>(l2));
        return;
    }
    // The face bits stay as they are.
    const int nl_ancien = na > 12 && liste ? 2 * (na - 12) : 0;
    // The old fields are freed only after the record has received the new ones. Pieces add one bit
    // and one index pair each, so the counts stay in step.
    remplace_caracs_matiere_bloc(int(P.size() / 3), p2, int(B.size()), b2, int(L.size() / 2), l2, nf, faces, n);
    desalloue_champs_globale(3 * np, GLO_REEL8, reinterpret_cast<char*>(pts));
    desalloue_champs_globale(na, GLO_OCTET, reinterpret_cast<char*>(bits));
    if (nl_ancien)
        desalloue_champs_globale(nl_ancien, GLO_INT2, reinterpret_cast<char*>(liste));
}

}  // namespace

// Returns 1 when an edge between the two faces has collapsed or reversed: a length of 10 becoming
// -2 gives -20, below tolC. The corners are already overwritten by then, so a caller that refuses
// the result needs its own copy.
int remplacement_pts_aretes_face(int face, double* coins, const double* nouveaux, const unsigned char* marques)
{
    if (face < 0 || face > 5)
        return 0;
    double avant[4][3], apres[4][3];
    vecteurs(face / 2, coins, avant);
    for (int k = 0; k < 4; k++)
        if (marques[k])
            memcpy(coins + 3 * REMPLACES[face][k], nouveaux + 3 * k, 3 * sizeof(double));
    vecteurs(face / 2, coins, apres);
    for (int k = 0; k < 4; k++)
        if (scal(avant[k], apres[k]) < tolC)
            return 1;
    return 0;
}

// An edge is hidden only if both its ends are level with the faces picked by choix; points 0 and 1
// bound the bottom edge, 2 and 3 the top.
int test_visibilite_aretes_esclave(int face, const double* nouveaux, const double* faces, const int* choix, int n)
{
    if (face < 0 || face > 3)
        return 0;
    bool differe[4];
    for (int j = 0; j < 4; j++) {
        const double* f = faces + 12 * (choix[j] ? 1 : 0);
        differe[j] = std::fabs(nouveaux[3 * j + 2] - f[3 * j + 2]) > tolC;
    }
    int na = 0, nf = 0;
    int16_t* liste = nullptr;
    unsigned char* bits = nullptr;
    unsigned char* fbits = nullptr;
    if (!lit_adrs_aretes_bits_matiere_bloc(&na, &liste, &bits, n) || na < 12)
        return 0;
    const int b = BAS_HAUT[face][0], t = BAS_HAUT[face][1];
    if (!differe[0] && !differe[1])
        bits[b] = 0;
    if (!differe[2] && !differe[3])
        bits[t] = 0;
    // An edge hidden by an earlier call counts too, so the face may disappear after two separate
    // joins.
    if (!bits[b] && !bits[t] && lit_adr_bits_faces_matiere_bloc(&nf, &fbits, n) && face < nf)
        fbits[face] = 0;
    return 0;
}

int test_visibilite_aretes_maitre(int npl, int face, const double* nouveaux, const double* faces, int n)
{
    if (face < 0 || face > 3)
        return 0;
    int ident[2] = {BAS_HAUT[face][0] + 1, BAS_HAUT[face][1] + 1};
    const double* f = faces + 12 * (face % 2);
    // Both slave points must be level with both master corners, otherwise identity 0 cancels that
    // edge's cut.
    for (int passe = 0; passe < 2; passe++)
        for (int j = 2 * passe; j < 2 * passe + 2; j++)
            for (int c = 2 * passe; c < 2 * passe + 2; c++)
                if (std::fabs(nouveaux[3 * j + 2] - f[3 * c + 2]) > tolC)
                    ident[passe] = 0;
    double p[12];
    memcpy(p, nouveaux, sizeof p);
    const int plan = l_plan(n);
    // Heights were compared in plane npl, but coupe_aretes works on the record's points, so the
    // slave's points are first brought into the block's plane.
    if (plan != npl) {
        calcule_repere_3d(npl, plan);
        proj_3d(4, p);
    }
    // coupe_aretes rereads the record each time, since the first cut may have replaced its fields.
    for (int passe = 0; passe < 2; passe++)
        if (ident[passe])
            coupe_aretes(n, ident[passe], p + 6 * passe);
    return 0;
}

// Subtracts the slave from the master, comparing positions along the master only. Master 0 to 10
// with slave 7 to 3: the slave is turned to 3 to 7, leaving 7 to 10, then 0 to 3, with genre 3 and
// nb 2.
int remplace_segment(double* esclave, const double* maitre, int* genre, int* nb, double* morceaux)
{
    *genre = *nb = 0;
    double* S0 = esclave;
    double* S1 = esclave + 3;
    const double* M0 = maitre;
    const double* M1 = maitre + 3;
    const double v[3] = {M1[0] - M0[0], M1[1] - M0[1], M1[2] - M0[2]};
    const double s[3] = {S1[0] - S0[0], S1[1] - S0[1], S1[2] - S0[2]};
    if (scal(v, s) < -tolC)
        for (int i = 0; i < 3; i++)
            std::swap(S0[i], S1[i]);
    const double a[3] = {M0[0] - S1[0], M0[1] - S1[1], M0[2] - S1[2]};
    const double b[3] = {M1[0] - S0[0], M1[1] - S0[1], M1[2] - S0[2]};
    // Segments that merely touch end to end count as separate. The products include the master's
    // length, so tolC does not bound the bare distance.
    if (scal(v, a) > -tolC || scal(v, b) < tolC)
        return 0;
    const double fin[3] = {M1[0] - S1[0], M1[1] - S1[1], M1[2] - S1[2]};
    const double debut[3] = {S0[0] - M0[0], S0[1] - M0[1], S0[2] - M0[2]};
    // The after-piece must come first: coupe_aretes relies on that order when genre is 3.
    if (scal(v, fin) > tolC) {
        memcpy(morceaux + 6 * *nb, S1, 3 * sizeof(double));
        memcpy(morceaux + 6 * *nb + 3, M1, 3 * sizeof(double));
        ++*nb;
        *genre += 1;
    }
    if (scal(v, debut) > tolC) {
        memcpy(morceaux + 6 * *nb, M0, 3 * sizeof(double));
        memcpy(morceaux + 6 * *nb + 3, S0, 3 * sizeof(double));
        ++*nb;
        *genre += 2;
    }
    return 1;
}

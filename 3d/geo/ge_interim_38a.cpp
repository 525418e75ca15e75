// Interim readers of the block material record and the block edge and face tables.
#include "ge_interim_38a.h"

#include "bd_glo.h"
#include "bd_grp.h"
#include "bd_his.h"
#include "bdd.h"

#include <cstring>

namespace {

// Edges 0 to 11 by their corners, and their two faces.
constexpr int ARETES[12][2] = {{3, 2}, {2, 6}, {7, 6}, {3, 7}, {0, 1}, {0, 4},
                               {4, 5}, {1, 5}, {2, 1}, {3, 0}, {7, 4}, {6, 5}};
constexpr int FACES[6][4] = {{3, 2, 6, 7}, {1, 0, 4, 5}, {0, 3, 7, 4}, {2, 1, 5, 6}, {2, 3, 0, 1}, {7, 6, 5, 4}};

// The nested material block of element n (member i of group g when i >= 0), or null.
GLOBALE* matiere(int i, int n)
{
    int type = 0;
    int32_t nb = 0;
    void* v = nullptr;
    const int ok = i < 0 ? (tes_spe(n) && l_tout_adrspe(1, 0, &type, &nb, &v, n))
                         : (tes_spe_grp(i, n) && l_tout_adrspe_grp(1, 0, &type, &nb, &v, i, n));
    if (!ok || type != GLO_GLOBALE || nb < 1 || !v)
        return nullptr;
    return static_cast<GLOBALE*>(v);
}

// Field k of the material block when it holds values of that type.
void* champ(GLOBALE* b, int k, int type, int* nb)
{
    *nb = 0;
    if (!b || b->nbt <= k || b->typ[k] != type || !b->chp[k])
        return nullptr;
    *nb = b->nbe[k];
    return b->chp[k];
}

int points(int i, int n, int* nb, double** pts)
{
    *nb = 0;
    *pts = nullptr;
    int k = 0;
    void* v = champ(matiere(i, n), 0, GLO_REEL8, &k);
    if (!v)
        return 0;
    *nb = k / 3;
    *pts = static_cast<double*>(v);
    return 1;
}

int faces(int i, int n, int* nb, unsigned char** bits)
{
    *bits = static_cast<unsigned char*>(champ(matiere(i, n), 2, GLO_OCTET, nb));
    return *bits ? 1 : 0;
}

}  // namespace

int lit_adr_liste_points_matiere_bloc_grp(int* nb, double** pts, int i, int g) { return points(i, g, nb, pts); }
int lit_adr_bits_faces_matiere_bloc(int* nb, unsigned char** bits, int n) { return faces(-1, n, nb, bits); }
int lit_adr_bits_faces_matiere_bloc_grp(int* nb, unsigned char** bits, int i, int g)
{
    return faces(i, g, nb, bits);
}

int lit_point_modif(int n, int modif, double* pt)
{
    pt[0] = pt[1] = pt[2] = 0;
    int nb = 0;
    double* p = nullptr;
    if (!points(-1, n, &nb, &p) || nb < 8)
        return 0;
    // face x 100 + kind x 15 + edge; kinds 0 to 3 name a corner of the face, others the edge.
    const int face = modif / 100, kind = (modif % 100) / 15, arete = (modif % 100) % 15;
    if (kind >= 0 && kind <= 3 && face >= 0 && face <= 5) {
        memcpy(pt, p + 3 * FACES[face][kind], 3 * sizeof(double));
        return 1;
    }
    int a = 0, b = 0;
    lit_caracs_arete(arete, &a, &b);
    for (int k = 0; k < 3; k++)
        pt[k] = (p[3 * a + k] + p[3 * b + k]) / 2;
    return 1;
}

int lit_caracs_arete(int edge, int* a, int* b)
{
    const int e = edge >= 0 && edge <= 10 ? edge : 11;
    *a = ARETES[e][0];
    *b = ARETES[e][1];
    return 1;
}

int lit_caracs_face(int face, int* c0, int* c1, int* c2, int* c3)
{
    if (face < 0 || face > 5)
        return 1;
    *c0 = FACES[face][0];
    *c1 = FACES[face][1];
    *c2 = FACES[face][2];
    *c3 = FACES[face][3];
    return 1;
}

int faces_contenant_arete(int modif, int* f1, int* f2)
{
    const int e = modif < 15 ? modif : (modif % 100) % 15;
    int a = 0, b = 0;
    lit_caracs_arete(e, &a, &b);
    int trouve = 0;
    for (int f = 0; f < 6 && trouve < 2; f++) {
        bool ca = false, cb = false;
        for (int c : FACES[f]) {
            ca |= c == a;
            cb |= c == b;
        }
        if (ca && cb)
            *(trouve++ == 0 ? f1 : f2) = f;
    }
    return 1;
}

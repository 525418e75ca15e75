// Block material record: corner, edge and face numbering, readers and writers of the record (plain
// elements and group members), block modifiers, the box of a block and its reference segments.
#include "ge_blo_mat.h"

#include "ba_cal.h"
#include "bd_geo.h"
#include "bd_glo.h"
#include "bd_grp.h"
#include "bd_his.h"
#include "bd_loc.h"

#include <cmath>
#include <cstring>

namespace {

// Corner pair of each edge. The order within a pair matters: UTILES_ARETES, PERPENDICULAIRES and
// the reference segments rely on which end comes first.
constexpr int ARETES[12][2] = {{3, 2}, {2, 6}, {7, 6}, {3, 7}, {0, 1}, {0, 4},
                               {4, 5}, {1, 5}, {2, 1}, {3, 0}, {7, 4}, {6, 5}};
// The two faces that share each edge; edge 1, from corner 2 to 6, lies on faces 0 and 3.
constexpr int ARETES_FACES[12][2] = {{0, 4}, {0, 3}, {0, 5}, {0, 2}, {1, 4}, {1, 2},
                                     {1, 5}, {1, 3}, {3, 4}, {2, 4}, {2, 5}, {3, 5}};
// Corners of each face in order round its outline. Faces 2d and 2d + 1 are opposite, 4 is the base
// and 5 the top. A modifier stores a position in these rows, so reordering one changes the meaning
// of existing modifiers.
constexpr int FACES[6][4] = {{3, 2, 6, 7}, {1, 0, 4, 5}, {0, 3, 7, 4}, {2, 1, 5, 6}, {2, 3, 0, 1}, {7, 6, 5, 4}};
// Edges of each face, in the order of its outline.
constexpr int FACES_ARETES[6][4] = {{0, 1, 2, 3}, {4, 5, 6, 7}, {9, 5, 10, 3}, {1, 8, 7, 11}, {0, 8, 4, 9}, {2, 11, 6, 10}};
// Entry k is the edge that leaves the face at its corner k. Face 0 has corner 3 first, and edge 9
// runs from there to corner 0.
constexpr int PERPENDICULAIRES[6][4] = {{9, 8, 11, 10}, {8, 9, 10, 11}, {4, 0, 2, 6}, {0, 4, 6, 2}, {1, 3, 5, 7}, {3, 1, 7, 5}};
// Edges along direction d as corner pairs, and the two faces across it as corners.
constexpr int UTILES_ARETES[3][8] = {{3, 0, 2, 1, 6, 5, 7, 4}, {3, 2, 0, 1, 4, 5, 7, 6}, {2, 6, 1, 5, 0, 4, 3, 7}};
constexpr int UTILES_FACES[3][8] = {{3, 2, 6, 7, 1, 0, 4, 5}, {0, 3, 7, 4, 2, 1, 5, 6}, {2, 3, 0, 1, 7, 6, 5, 4}};

// A number outside 0 to 10, negative ones included, becomes 11, so the edge tables are never read
// out of bounds.
int arete_std(int e) { return e >= 0 && e <= 10 ? e : 11; }

// The record's field block of element n, or of member i of group n when i >= 0.
GLOBALE* matiere(int i, int n)
{
    int type = 0;
    int32_t nb = 0;
    void* v = nullptr;
    const int ok = i < 0 ? (tes_spe(n) && l_tout_adrspe(1, 0, &type, &nb, &v, n))
                         : (tes_spe_grp(i, n) && l_tout_adrspe_grp(1, 0, &type, &nb, &v, i, n));
    // A missing record, another type or an empty one gives null, which champ accepts, so callers
    // can chain the two.
    return ok && type == GLO_GLOBALE && nb >= 1 && v ? static_cast<GLOBALE*>(v) : nullptr;
}

// Field k of the record, or null with a zero count when it is absent, empty or of another type.
// The pointer leads into the record, so writing through it changes the element.
void* champ(const GLOBALE* b, int k, int type, int* nb)
{
    *nb = 0;
    if (!b || b->nbt <= k || b->typ[k] != type || !b->chp[k] || b->nbe[k] <= 0)
        return nullptr;
    *nb = b->nbe[k];
    return b->chp[k];
}

// The field counts values, not points: 24 values give 8 points and an incomplete last point is
// dropped. On failure nb and pts are left untouched.
int points_glb(int i, int n, int* nb, double** pts)
{
    int k = 0;
    void* v = champ(matiere(i, n), 0, GLO_REEL8, &k);
    if (!v || k < 3)
        return 0;
    *nb = k / 3;
    *pts = static_cast<double*>(v);
    return 1;
}

// Flags come from field 1 and the corner pairs of extra edges from field 3. extra may be null on
// success, when there are no such pairs.
int aretes_glb(int i, int n, int* nb, int16_t** extra, unsigned char** bits)
{
    const GLOBALE* b = matiere(i, n);
    int k = 0;
    auto* f = static_cast<unsigned char*>(champ(b, 1, GLO_OCTET, &k));
    if (!f)
        return 0;
    // With 14 flags and 2 values in field 3, one extra edge is complete and the count becomes 13.
    int nx = 0;
    auto* x = static_cast<int16_t*>(champ(b, 3, GLO_INT2, &nx));
    // Flags beyond the twelve edges need their pair of points; missing pairs are not edges.
    if (k > 12 && nx < 2 * (k - 12))
        k = 12 + nx / 2;
    *nb = k;
    *extra = x;
    *bits = f;
    return 1;
}

// The count is the record's own, so a caller must compare a face number with it before using the
// flags.
int faces_glb(int i, int n, int* nb, unsigned char** bits)
{
    int k = 0;
    auto* f = static_cast<unsigned char*>(champ(matiere(i, n), 2, GLO_OCTET, &k));
    if (!f)
        return 0;
    *nb = k;
    *bits = f;
    return 1;
}

// The eight corners of element n (member i), or null.
const double* coins_glb(int i, int n)
{
    int nb = 0;
    double* p = nullptr;
    return points_glb(i, n, &nb, &p) && nb >= 8 ? p : nullptr;
}

// Face, edge and point code of a modifier; false for a face outside 0 to 5.
bool decode(int m, int* face, int* arete, int* code)
{
    *face = m / 100;
    // The last two digits hold kind * 15 + edge. For 238 the face is 2, the remainder 38 gives
    // kind 2 and edge 8, and the code is corner 7, third in row 2. Kinds from 4 up give codes from
    // 8 up, which are not corners.
    const int kind = (m % 100) / 15;
    *arete = (m % 100) % 15;
    // Must come before the table is read, as the face is its index.
    if (m < 0 || *face > 5)
        return false;
    *code = kind <= 3 ? FACES[*face][kind] : kind + 4;
    return true;
}

// Inverse of the code computed by decode: the kind to store so that the same point is found on
// another face. A corner the face doesn't have gives 4, which decodes to code 8 and so to the
// middle of the edge.
int position(int code, int face)
{
    if (code >= 8)
        return code - 4;
    for (int k = 0; k < 4; k++)
        if (FACES[face][k] == code)
            return k;
    return 4;
}

int points_arete_glb(int i, int n, int arete, double* debut, double* fin)
{
    const double* p = coins_glb(i, n);
    // The outputs are zeroed on failure. caracteristiques_bloc_reference counts on it: it ignores
    // the result and refuses the zero length.
    if (!p) {
        for (int k = 0; k < 3; k++)
            debut[k] = fin[k] = 0;
        return 0;
    }
    const int e = arete_std(arete);
    memcpy(debut, p + 3 * ARETES[e][0], 3 * sizeof(double));
    memcpy(fin, p + 3 * ARETES[e][1], 3 * sizeof(double));
    return 1;
}

int points_face_glb(int i, int n, int face, double* q)
{
    const double* p = coins_glb(i, n);
    if (!p || face < 0 || face > 5) {
        memset(q, 0, 12 * sizeof(double));
        return 0;
    }
    for (int k = 0; k < 4; k++)
        memcpy(q + 3 * k, p + 3 * FACES[face][k], 3 * sizeof(double));
    return 1;
}

// Codes 0 to 7 give a corner, higher ones the middle of the modifier's edge. pt is zero when the
// block or the modifier can't be read.
int point_modif_glb(int i, int n, int modif, double* pt)
{
    pt[0] = pt[1] = pt[2] = 0;
    const double* p = coins_glb(i, n);
    int face = 0, arete = 0, code = 0;
    if (!p || !decode(modif, &face, &arete, &code))
        return 0;
    if (code < 8) {
        memcpy(pt, p + 3 * code, 3 * sizeof(double));
        return 1;
    }
    const int e = arete_std(arete);
    for (int k = 0; k < 3; k++)
        pt[k] = (p[3 * ARETES[e][0] + k] + p[3 * ARETES[e][1] + k]) / 2;
    return 1;
}

// Both ends of the modifier's edge, as six values; the face part plays no role.
int arete_modif_glb(int i, int n, int modif, double* pts)
{
    return points_arete_glb(i, n, (modif % 100) % 15, pts, pts + 3);
}

int matrice_face_glb(int i, int n, int face, double* mat)
{
    double q[12];
    if (!points_face_glb(i, n, face, q))
        return 0;
    // Three corners are enough for the plane, but they may be aligned or merged. If corners 0 and
    // 1 of the face coincide, the first two choices fail and 1, 3, 2 can still succeed.
    const int essais[3][3] = {{0, 2, 1}, {0, 3, 1}, {1, 3, 2}};
    for (const auto& e : essais)
        if (matrice_plan_3pts_3d(q + 3 * e[0], q + 3 * e[1], q + 3 * e[2], mat))
            return 1;
    return 0;
}

// A new byte field of nb values 1 to nb.
bool octets_numerotes(GLOBALE* b, int k, int nb)
{
    b->typ[k] = GLO_OCTET;
    b->nbe[k] = nb;
    if (!alloue_champs_globale(nb, GLO_OCTET, &b->chp[k]))
        return false;
    // Non-zero marks a visible edge or face; rend_face_invisible writes 0.
    for (int j = 0; j < nb; j++)
        b->chp[k][j] = char(j + 1);
    return true;
}

}  // namespace

// ---- Tables.

int lit_caracs_arete(int edge, int* a, int* b)
{
    *a = ARETES[arete_std(edge)][0];
    *b = ARETES[arete_std(edge)][1];
    return 1;
}

// Both faces come from the table, so no record is read and the answer holds for blocks of the
// standard numbering.
int lit_caracs_arete_face(int edge, int* f1, int* f2)
{
    *f1 = ARETES_FACES[arete_std(edge)][0];
    *f2 = ARETES_FACES[arete_std(edge)][1];
    return 1;
}

int lit_caracs_face(int face, int* c0, int* c1, int* c2, int* c3)
{
    // The result is 1 here too and the outputs keep their values, so a caller unsure of its face
    // must set them first.
    if (face < 0 || face > 5)
        return 1;
    *c0 = FACES[face][0], *c1 = FACES[face][1], *c2 = FACES[face][2], *c3 = FACES[face][3];
    return 1;
}

int lit_caracs_face_aretes(int face, int* a0, int* a1, int* a2, int* a3)
{
    if (face < 0 || face > 5)
        return 1;
    *a0 = FACES_ARETES[face][0], *a1 = FACES_ARETES[face][1], *a2 = FACES_ARETES[face][2],
    *a3 = FACES_ARETES[face][3];
    return 1;
}

// Lists the face's corners from the given edge on, in the face's own direction round its outline.
// c stays untouched if the edge isn't on the face.
int lit_caracs_face_orientee_arete(int face, int edge, int* c)
{
    if (face < 0 || face > 5)
        return 1;
    const int e = arete_std(edge);
    int i = -1, j = -1;
    for (int k = 0; k < 4; k++) {
        i = FACES[face][k] == ARETES[e][0] ? k : i;
        j = FACES[face][k] == ARETES[e][1] ? k : j;
    }
    if (i < 0 || j < 0)
        return 1;
    // Neighbours start at the lower position; positions 0 and 3 meet across the end of the row, so
    // the start is 3. On face 0, edge 3 has positions 0 and 3 and gives corners 7, 3, 2, 6.
    const int debut = std::abs(i - j) < 2 ? std::min(i, j) : 3;
    for (int k = 0; k < 4; k++)
        c[k] = FACES[face][(debut + k) % 4];
    return 1;
}

// cote tells which end of the edge touches the face: 0 for its start, 1 for its end. Edge 9 starts
// on face 0 and ends on face 1. A face outside 0 to 4 counts as 5, and a k outside 0 to 2 as 3.
int arete_perpendiculaire_face(int face, int k, int* cote)
{
    const int f = face >= 0 && face <= 4 ? face : 5;
    *cote = f == 0 || f == 2 || f == 4 ? 0 : 1;
    return PERPENDICULAIRES[f][k >= 0 && k <= 2 ? k : 3];
}

// Face at the start of the edge for k = 0 and at its end for k = 1. Edge 0 runs from corner 3 to
// 2, hence from face 2 to face 3. k is not checked.
int face_perpendiculaire_arete(int edge, int k)
{
    if (edge == 0 || edge == 2 || edge == 4 || edge == 6)
        return k + 2;
    if (edge == 1 || edge == 3 || edge == 5 || edge == 7)
        return k + 4;
    return k;
}

// Gives the four parallel edges of direction d as eight points, so pts needs 24 values. A d other
// than 0 or 1 counts as 2.
int affectation_aretes_utiles(int d, const double* coins, double* pts)
{
    const int* t = UTILES_ARETES[d == 0 || d == 1 ? d : 2];
    for (int k = 0; k < 8; k++)
        memcpy(pts + 3 * k, coins + 3 * t[k], 3 * sizeof(double));
    return 1;
}

// Same layout of 24 values, with face 2d in the first four points and face 2d + 1 in the last
// four.
int affectation_faces_utiles(int d, const double* coins, double* pts)
{
    const int* t = UTILES_FACES[d == 0 || d == 1 ? d : 2];
    for (int k = 0; k < 8; k++)
        memcpy(pts + 3 * k, coins + 3 * t[k], 3 * sizeof(double));
    return 1;
}

// ---- Modifiers.

int encode_modificateur_bloc(int face, int edge, int kind) { return face * 100 + kind * 15 + edge; }

int decode_modificateur_bloc(int modifier, int* a, int* b, int* c)
{
    *a = modifier / 100;
    *b = (modifier % 100) % 15;
    // Unlike decode, nothing is refused: with a face outside 0 to 5 the kind plus 4 is returned,
    // which keeps the table from being read out of bounds.
    const int kind = (modifier % 100) / 15;
    *c = kind > 3 || *a < 0 || *a > 5 ? kind + 4 : FACES[*a][kind];
    return 1;
}

// Moves the modifier to one of the two faces across direction d and resets its kind to 0. An
// unreadable modifier comes back unchanged.
int recode_modificateur_bloc_suivant_cas(int d, int m)
{
    int face = 0, arete = 0, code = 0;
    if (!decode(m, &face, &arete, &code))
        return m;
    // Row d holds the corners of face 2d + 1; any other corner belongs to face 2d. Modifier 238
    // stands for corner 7, so d = 2 gives face 5 and 508, while d = 0 gives face 0 and 8.
    static constexpr int SECONDES[3][4] = {{0, 1, 4, 5}, {1, 2, 5, 6}, {4, 5, 6, 7}};
    int f = 2 * d;
    if (code >= 8)
        f = 2 * d + code - 8;
    else if (d >= 0 && d <= 2)
        for (int c : SECONDES[d])
            f = c == code ? 2 * d + 1 : f;
    return encode_modificateur_bloc(f, arete, 0);
}

// Next face, with 5 followed by 0, keeping the edge and, where the new face has it, the corner.
// 123 is corner 0 on face 1 and becomes 208, the same corner on face 2.
int recode_modificateur_increment_face(int m)
{
    int face = 0, arete = 0, code = 0;
    if (!decode(m, &face, &arete, &code))
        return m;
    const int f = (face + 1) % 6;
    return encode_modificateur_bloc(f, arete, position(code, f));
}

// Same step, but it passes over the base and the top. Without force, a modifier already on a side
// face is kept.
int recode_modificateur_increment_face_ss_haut(int force, int m)
{
    if (m < 0 || m / 100 > 5)
        return m;
    if (!force && m / 100 <= 3)
        return m;
    // At least one step is made, so force leaves the current face. From face 3 it goes through 4
    // and 5 to 0; the range test above ensures that each step advances.
    do
        m = recode_modificateur_increment_face(m);
    while (m / 100 > 3);
    return m;
}

// Passes from faces 0 and 1 to faces 2 and 3 or back, staying on the same corner. Here an
// unreadable modifier, or one on the base or top, gives 0 and not m.
int recode_modificateur_inverse_larg_long(int m)
{
    int face = 0, arete = 0, code = 0;
    if (!decode(m, &face, &arete, &code) || face >= 4)
        return 0;
    int f = face <= 1 ? 2 : 0;
    // The first face of the other pair is the default, and the lists name the corners held by the
    // second. 23 is corner 2 on face 0 and becomes 308, the same corner on face 3.
    if (code < 8) {
        if (f == 0 && (code == 0 || code == 1 || code == 4 || code == 5))
            f = 1;
        else if (f == 2 && (code == 1 || code == 2 || code == 5 || code == 6))
            f = 3;
    }
    return encode_modificateur_bloc(f, arete, position(code, f));
}

// Turns round the edge to the other face that shares it. 16 is corner 2 on face 0 with edge 1, and
// becomes 301 on face 3. If the edge isn't on the face, the first face of its pair is taken.
int recode_modificateur_face_meme_arete(int m)
{
    int face = 0, arete = 0, code = 0;
    if (!decode(m, &face, &arete, &code))
        return m;
    const int* fs = ARETES_FACES[arete_std(arete)];
    const int f = fs[0] == face ? fs[1] : fs[0];
    return encode_modificateur_bloc(f, arete, position(code, f));
}

int faces_contenant_arete(int modif, int* f1, int* f2)
{
    return lit_caracs_arete_face((modif % 100) % 15, f1, f2);
}

// ---- Readers.

int lit_adr_liste_points_matiere_bloc_glb(int i, int* nb, double** pts, int n) { return points_glb(i, n, nb, pts); }
// Member -1 sends matiere to the plain element. The addresses returned here lead into the record
// and are not to be freed by the caller.
int lit_adr_liste_points_matiere_bloc(int* nb, double** pts, int n) { return points_glb(-1, n, nb, pts); }
int lit_adr_liste_points_matiere_bloc_grp(int* nb, double** pts, int i, int g) { return points_glb(i, g, nb, pts); }
int lit_points_matiere_bloc_membre(int* nb, double** pts, int i, int n) { return points_glb(i, n, nb, pts); }

// Copies the points instead of lending them. place is the room in pts, counted in points: a longer
// list is cut and a negative place copies none.
int lit_tab_liste_points_matiere_bloc(int place, int* nb, double* pts, int n)
{
    int k = 0;
    double* p = nullptr;
    if (!points_glb(-1, n, &k, &p))
        return 0;
    *nb = std::max(0, std::min(place, k));
    memcpy(pts, p, size_t(*nb) * 3 * sizeof(double));
    return 1;
}

int lit_adrs_aretes_bits_matiere_bloc(int* nb, int16_t** extra, unsigned char** bits, int n)
{
    return aretes_glb(-1, n, nb, extra, bits);
}

int lit_adrs_aretes_bits_matiere_bloc_grp(int* nb, int16_t** extra, unsigned char** bits, int i, int g)
{
    return aretes_glb(i, g, nb, extra, bits);
}

int lit_adr_bits_faces_matiere_bloc(int* nb, unsigned char** bits, int n) { return faces_glb(-1, n, nb, bits); }
int lit_adr_bits_faces_matiere_bloc_grp(int* nb, unsigned char** bits, int i, int g)
{
    return faces_glb(i, g, nb, bits);
}

int lit_points_arete(int n, int edge, double* debut, double* fin) { return points_arete_glb(-1, n, edge, debut, fin); }
int lit_points_arete_grp(int i, int g, int edge, double* debut, double* fin)
{
    return points_arete_glb(i, g, edge, debut, fin);
}
int lit_points_face(int n, int face, double* q) { return points_face_glb(-1, n, face, q); }
int lit_points_face_grp(int i, int g, int face, double* q) { return points_face_glb(i, g, face, q); }
int lit_point_modif(int n, int modif, double* pt) { return point_modif_glb(-1, n, modif, pt); }
int lit_point_modif_grp(int i, int g, int modif, double* pt) { return point_modif_glb(i, g, modif, pt); }
int lit_arete_modif(int n, int modif, double* pts) { return arete_modif_glb(-1, n, modif, pts); }
int lit_arete_modif_grp(int i, int g, int modif, double* pts) { return arete_modif_glb(i, g, modif, pts); }
int calcul_matrice_face_bloc(int n, int face, double* mat) { return matrice_face_glb(-1, n, face, mat); }
int calcul_matrice_face_bloc_grp(int i, int g, int face, double* mat) { return matrice_face_glb(i, g, face, mat); }

// ---- Writers.

int ecrit_specifiques_minima_maxima_aretes(double* coins, int n)
{
    // determine_extrema_boite8points, written out: every block rewrite passes here.
    double boite[6];
    // Starting from opposite infinities lets the first corner set both bounds. The minima take
    // places 0 to 2 and the maxima 3 to 5.
    for (int c = 0; c < 3; c++)
        boite[c] = infiniC, boite[c + 3] = -infiniC;
    for (int k = 0; k < 8; k++)
        for (int c = 0; c < 3; c++) {
            const double v = coins[3 * k + c];
            boite[c] = v < boite[c] ? v : boite[c];
            boite[c + 3] = boite[c + 3] > v ? boite[c + 3] : v;
        }
    e_tabfca(3, 2, boite, n);
    return 0;
}

// The corners are copied, so the caller keeps its array. On false the record hasn't been touched.
bool reecrit_coins_bloc(const double* coins, int n)
{
    // Only a plain record of 8 corners, 12 edges and 6 faces, with no extra edge, is rewritten:
    // any other shape is made again.
    const GLOBALE* b = matiere(-1, n);
    int np = 0, na = 0, nf = 0, nx = 0;
    auto* p = static_cast<double*>(champ(b, 0, GLO_REEL8, &np));
    auto* a = static_cast<unsigned char*>(champ(b, 1, GLO_OCTET, &na));
    auto* f = static_cast<unsigned char*>(champ(b, 2, GLO_OCTET, &nf));
    // The address is of no use here; nx stays zero when there is no extra edge.
    champ(b, 3, GLO_INT2, &nx);
    if (!p || !a || !f || np != 24 || na != 12 || nf != 6 || nx != 0)
        return false;
    std::memcpy(p, coins, 24 * sizeof(double));
    // All flags become non-zero, so edges and faces hidden earlier are visible again after a
    // rewrite.
    for (int j = 0; j < 12; j++)
        a[j] = static_cast<unsigned char>(j + 1);
    for (int j = 0; j < 6; j++)
        f[j] = static_cast<unsigned char>(j + 1);
    ecrit_specifiques_minima_maxima_aretes(p, n);
    return true;
}

// Takes ownership of coins, which must come from mallocC: the record holds them on success and
// they are freed on failure. They must not lie in the element's current record, since sup_spe
// removes it before they are stored.
int ecrit_specifiques_aretes_faces(double* coins, int n)
{
    ecrit_specifiques_minima_maxima_aretes(coins, n);
    sup_spe(n);
    char* chp = nullptr;
    auto* b = reinterpret_cast<GLOBALE*>(chp);
    // The order matters: b can be set only once chp has been allocated, and each later step needs
    // the one before. A failure stops the chain and goes to the release below.
    const bool ok = cre_spe(1, n) && alloue_champs_globale(1, GLO_GLOBALE, &chp) &&
                    alloue_stucture_globale(4, b = reinterpret_cast<GLOBALE*>(chp)) && octets_numerotes(b, 1, 12) &&
                    octets_numerotes(b, 2, 6);
    // The corners join the record after all other allocations have succeeded, so an earlier
    // failure leaves them out of it.
    if (ok) {
        b->typ[0] = GLO_REEL8;
        b->nbe[0] = 24;
        b->chp[0] = reinterpret_cast<char*>(coins);
        b->typ[3] = GLO_INT2;
        if (e_tout_adrspe(1, 0, GLO_GLOBALE, 1, chp, n))
            return 0;
        // Detached before the record is released, because coins is freed separately below and
        // would otherwise be freed twice.
        b->chp[0] = nullptr;
        b->nbe[0] = 0;
    }
    // The corners were handed over: they go with the unfinished record.
    if (chp)
        desalloue_champs_globale(1, GLO_GLOBALE, chp);
    freeC(coins, 24 * sizeof(double));
    return 8;
}

// Puts the given arrays in the record without copying them, so they must outlive the call. The
// former arrays are not released here and the box is not recomputed.
int remplace_caracs_matiere_bloc(int nbp, double* pts, int nba, unsigned char* bits, int nbx, int16_t* extra,
                                 int nbf, unsigned char* faces, int n)
{
    GLOBALE* b = matiere(-1, n);
    if (!b || b->nbt < 4)
        return 0;
    const struct {
        int type;
        int32_t nb;
        void* v;
    } champs[4] = {{GLO_REEL8, 3 * nbp, pts}, {GLO_OCTET, nba, bits}, {GLO_OCTET, nbf, faces}, {GLO_INT2, 2 * nbx, extra}};
    for (int k = 0; k < 4; k++) {
        b->typ[k] = int16_t(champs[k].type);
        b->nbe[k] = champs[k].nb;
        b->chp[k] = static_cast<char*>(champs[k].v);
    }
    return 0;
}

// Same handover for the points alone. nbp counts points, so 8 of them are stored as 24 values.
int remplace_caracs_points_matiere_bloc(int nbp, double* pts, int n)
{
    GLOBALE* b = matiere(-1, n);
    if (!b || b->nbt < 1)
        return 0;
    b->typ[0] = GLO_REEL8;
    b->nbe[0] = 3 * nbp;
    b->chp[0] = reinterpret_cast<char*>(pts);
    return 0;
}

int copie_caracs_matiere_bloc(int de, int vers)
{
    const GLOBALE* s = matiere(-1, de);
    GLOBALE* d = matiere(-1, vers);
    if (!s || !d)
        return 0;
    // The destination's fields go before the copy, so the two elements must differ.
    desalloue_stucture_globale(d);
    return copie_stucture_globale(s, d) ? 1 : 0;
}

// Hides the face and its four edges, even though each edge also borders a neighbouring face. For
// the base these are edges 0, 8, 4 and 9. Flags the record doesn't have are skipped.
int rend_face_invisible(int face, int n)
{
    if (face < 0 || face > 5)
        return 0;
    int nb = 0;
    int16_t* x = nullptr;
    unsigned char* bits = nullptr;
    if (faces_glb(-1, n, &nb, &bits) && face < nb)
        bits[face] = 0;
    if (aretes_glb(-1, n, &nb, &x, &bits))
        for (int a : FACES_ARETES[face])
            if (a < nb)
                bits[a] = 0;
    return 0;
}

// ---- Box and reference segments.

int calcule_bloc(double* elt, double* fca, int just, double hauteur1, double hauteur2, double largeur1,
                 double largeur2, double* ang)
{
    // The width at the end must be real, while the one at the start may be zero, which gives a
    // block pointed in plan.
    if (largeur1 < -tolC || largeur2 < tolC)
        return 100;
    // Unit normal on the left of the axis in plan: an axis from (0,0) to (5,0) gives (0,1).
    double n[3] = {-(fca[4] - fca[1]), fca[3] - fca[0], 0};
    const double l = std::hypot(n[0], n[1]);
    if (l > tolC)
        n[0] /= l, n[1] /= l;
    // Offsets along n of corners 0 (start, left), 1 (end, left), 2 (end, right), 3 (start, right).
    double fa = 0, fb = 0, fc = 0, fd = 0;
    // Justification 1 puts the block on the left of the axis, 2 centres it and 3 puts it on the
    // right. On that axis, with 2 and both widths at 0.2, corners 0 to 3 are (0,0.1), (5,0.1),
    // (5,-0.1), (0,-0.1).
    if (just == 1)
        fd = largeur1, fc = largeur2;
    else if (just == 2)
        fd = largeur1 / 2, fc = largeur2 / 2, fb = -largeur1 / 2, fa = -largeur2 / 2;
    else if (just == 3)
        fb = -largeur1, fa = -largeur2;
    const double f[4] = {fd, fc, fa, fb};
    const double* base[4] = {fca, fca + 3, fca + 3, fca};
    for (int c = 0; c < 4; c++) {
        for (int i = 0; i < 3; i++)
            elt[3 * c + i] = base[c][i] + f[c] * n[i];
        // The top starts plumb above the base, with hauteur1 at the start of the axis and hauteur2
        // at its end.
        elt[3 * (c + 4)] = elt[3 * c];
        elt[3 * (c + 4) + 1] = elt[3 * c + 1];
        elt[3 * (c + 4) + 2] = elt[3 * c + 2] + (c == 0 || c == 3 ? hauteur1 : hauteur2);
    }
    const double u[2] = {n[1], -n[0]};
    // Face k leans by moving two top corners along its inward direction.
    const int coins[4][2] = {{7, 6}, {4, 5}, {7, 4}, {5, 6}};
    const double dirs[4][2] = {{n[0], n[1]}, {-n[0], -n[1]}, {u[0], u[1]}, {-u[0], -u[1]}};
    for (int k = 0; k < 4; k++) {
        if (std::fabs(ang[k]) <= tolC)
            continue;
        const double a = ang[k] * piC / 180;
        // Shift is the tangent of the angle times the mean height: 45 degrees with heights 2 and 3
        // moves both corners by 2.5. A negative angle leans outwards. Each top corner lies on two
        // sides, so their shifts add up.
        const double d = std::sin(a) * (hauteur1 + hauteur2) / 2 / std::cos(a);
        for (int c : coins[k]) {
            elt[3 * c] += d * dirs[k][0];
            elt[3 * c + 1] += d * dirs[k][1];
        }
    }
    auto dot = [elt](int a, int b, int c, int d) {
        return (elt[3 * b] - elt[3 * a]) * (elt[3 * d] - elt[3 * c]) +
               (elt[3 * b + 1] - elt[3 * a + 1]) * (elt[3 * d + 1] - elt[3 * c + 1]);
    };
    // A top edge pointing against its base edge means that opposite sides have crossed, and the
    // block is refused. A base 0.2 wide with both sides moved in by 0.15 would have a top width of
    // -0.1.
    return dot(0, 3, 4, 7) < -tolC || dot(2, 3, 6, 7) < -tolC ? 100 : 0;
}

int calcul_segment(double* pt, int cas, double largeur, double hauteur, double longueur, double ang, double* fca)
{
    // U runs along the segment and V to its left, with ang in radians.
    const double U[3] = {longueur * std::cos(ang), longueur * std::sin(ang), 0};
    const double V[3] = {-largeur * std::sin(ang), largeur * std::cos(ang), 0};
    // Multiples of U and V for the two points, and the drop in z in heights.
    double a1 = 0, b1 = 0, a2 = 0, b2 = 0, dz = 0;
    // cas says where pt stands on the block. Cases 4 to 7 repeat 0 to 3 with a drop of a full
    // height. For case 11, pt (10,0,3), length 4, width 1, height 2 and angle 0, the segment goes
    // from (6,0.5,2) to (10,0.5,2). An unknown case gives pt twice.
    switch (cas) {
    case 0: case 4: a2 = 1; dz = cas == 4; break;
    case 1: case 5: a1 = -1; dz = cas == 5; break;
    case 2: case 6: a1 = -1, b1 = 1, b2 = 1; dz = cas == 6; break;
    case 3: case 7: b1 = 1, a2 = 1, b2 = 1; dz = cas == 7; break;
    case 8: a1 = -0.5, b1 = 1, a2 = 0.5, b2 = 1; break;
    case 9: a1 = -0.5, a2 = 0.5; break;
    case 10: b1 = 0.5, a2 = 1, b2 = 0.5; dz = 0.5; break;
    case 11: a1 = -1, b1 = 0.5, b2 = 0.5; dz = 0.5; break;
    case 12: case 13: a1 = -0.5, b1 = 0.5, a2 = 0.5, b2 = 0.5; dz = cas == 13; break;
    case 14: a1 = -0.5, b1 = 0.5, a2 = 0.5, b2 = 0.5; dz = 0.5; break;
    default: break;
    }
    for (int i = 0; i < 3; i++) {
        fca[i] = pt[i] + a1 * U[i] + b1 * V[i];
        fca[3 + i] = pt[i] + a2 * U[i] + b2 * V[i];
    }
    fca[2] -= dz * hauteur;
    fca[5] -= dz * hauteur;
    return 1;
}

// Chooses a segment on block p0 for the next block to lean on, and the point at fraction pour
// along it. justo selects the edge r that carries the segment, the edge k compared with it, and
// the justification returned.
int caracteristiques_bloc_reference(int p0, int justo, double pour, double* pt, double* seg, int* justb)
{
    int r = 2, k = 0;
    *justb = 1;
    switch (justo) {
    case 8: r = 0, k = 4, *justb = 3; break;
    case 9: r = 4, k = 0, *justb = 1; break;
    case 10: r = 9, k = 8, *justb = 1; break;
    case 11: r = 8, k = 9, *justb = 3; break;
    case 12: r = 0, k = 2, *justb = 3; break;
    default: break;
    }
    double R[6], K[6];
    lit_points_arete(p0, r, R, R + 3);
    lit_points_arete(p0, k, K, K + 3);
    double d[3] = {R[3] - R[0], R[4] - R[1], R[5] - R[2]};
    const double lr = std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
    // Also reached when the block has no corners, since both edges then read as zero. justb is
    // already set, but pt and seg are not.
    if (lr < tolC)
        return 0;
    const double lk = std::sqrt((K[3] - K[0]) * (K[3] - K[0]) + (K[4] - K[1]) * (K[4] - K[1]) +
                                (K[5] - K[2]) * (K[5] - K[2]));
    // When the other edge is longer, the segment is stretched to its length about its own middle.
    // From 0 to 4 against a length of 6, the middle is 2 and the half 3, so it runs from -1 to 5.
    if (lk > lr + tolC)
        for (int i = 0; i < 3; i++) {
            const double m = (R[i] + R[3 + i]) / 2, h = d[i] / lr * lk / 2;
            R[i] = m - h;
            R[3 + i] = m + h;
        }
    memcpy(seg, R, sizeof R);
    // pour = 0 gives the start and 1 the end, measured on the stretched segment: 0.25 from -1 to 5
    // gives 0.5.
    for (int i = 0; i < 3; i++)
        pt[i] = R[i] + pour * (R[3 + i] - R[i]);
    return 1;
}

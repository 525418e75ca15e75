// QUINTARLOV 5.8 import: the run over the recogniser and record readers, and the record writers
// that turn each record into elements with their ordinary history.
#include "fi_qnt.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "ba_cal.h"
#include "ba_fic.h"
#include "ba_trc.h"
#include "ge_int.h"
#include "ge_pts.h"
#include "ge_rch.h"
#include "ge_tra.h"
#include "ge_blo.h"
#include "ba_mon.h"
#include "zvsu.h"
#include "zvacis.h"
#include "ba_sta.h"
#include "ba_str.h"
#include "ba_svc.h"
#include "bd_geo.h"
#include "bd_his.h"
#include "bd_loc.h"
#include "bd_olg.h"
#include "ba_dra.h"
#include "bd_max.h"
#include "bd_unx.h"
#include "ap_cmd.h"
#include "ge_arc31.h"
#include "ge_hac.h"
#include "ge_cotang.h"
#include "ge_cotdia.h"
#include "ge_ecr.h"
#include "ba_cot.h"
#include "ge_cot11.h"
#include "ba_txt.h"
#include "bd_glo.h"
#include "ge_poi.h"
#include "ge_man.h"
#include "zvob.h"
#include "x11_sys.h"

// Turns the records of an older drawing file into elements of the current database. Opening a file
// keeps its stream, type and version in file-level state, the run passes them to the reader for
// that type, and closing clears the stream and type, so opening comes before the run. The writers
// take record units, bring lengths to model units through the factor set here, write an element
// and then execute or finish it, and remove it when that step fails. They return 0 on success, or
// when there is nothing worth drawing. Compound writers build temporary elements and delete them
// before returning, and most geometry also widens the caller's drawing box.
double gCoeffV58toV60 = 0.01;

// The position in the inner list is the file type reported by the recogniser: type 0 runs
// ReadOldNivQuintarlov and type 5 runs ReadOldB3DQuintarlov. The order has to stay in step with
// the recogniser's numbering, and the upper bound tested in trait_quintarlov with the length of
// the list.
LECTEUR_QUINTARLOV fi_lecteur_quintarlov = {
    reconnait_fichier_quintarlov,
    {ReadOldNivQuintarlov, ReadOldDaoQuintarlov, ReadOldHuiQuintarlov, ReadOldAccQuintarlov,
     ReadOldFtvQuintarlov, ReadOldB3DQuintarlov}};

namespace {

constexpr double PI = 3.14159265358979323846;
constexpr double DEUX_PI = 2.0 * PI;

// State of the one file being imported. With no file open the stream is null and the type is -1;
// the version keeps its last value after a close and has meaning only while a stream is open.
FILE* fic_quintarlov = nullptr;
int type_quintarlov = -1;
int version_quintarlov = 0;

// Factor from record lengths to model lengths, read from the global at each call so that a change
// of it applies to the next length: 250 in a record gives 2.5 with 0.01. Angles and ratios are not
// multiplied by it.
double f()
{
    return gCoeffV58toV60;
}

// First number past the valid element numbers. A plain segment also passes it in its four
// reference slots, so it must stay a value that elt_valide refuses.
int limite()
{
    return MAXELT_gen;
}

// Checks the range and nothing else: a number that passes may belong to an element already
// deleted.
bool elt_valide(int n)
{
    return n >= 0 && n < limite();
}

// Deletes every element from first to the last one of the database.
void supprime_depuis(int premier)
{
    // A negative start means that no element was created; without this return the loop would run
    // down through the whole database. Callers take dernier_elt() + 1 before creating anything, so
    // with 120 as that number and 123 as the last one, 123, 122, 121 and 120 go, the newest first.
    if (premier < 0)
        return;
    for (int n = dernier_elt(); n >= premier; --n)
        supprime_elt(n);
}

// Model layer and work plane of a QUINTARLOV layer.
void couche_plan(int couche, int* zc, int* zp)
{
    // Layers -1, -2 and -3 become model layers 3, 2 and 4 on planes 3, 1 and 4; other layers keep
    // their number on plane 1. donne_modific_point picks its dimensions from the layer returned
    // here, so the two must change together.
    switch (couche) {
    case -1: *zc = 3, *zp = 3; break;
    case -2: *zc = 2, *zp = 1; break;
    case -3: *zc = 4, *zp = 4; break;
    default: *zc = couche, *zp = 1; break;
    }
}

// Puts a flat record point into space, with the offset on the axis that the view does not show.
// For x = 5, y = 7 and an offset of 2, layer -1 gives (5, 2, 7), layer -2 gives (5, 7, 2) and
// layer -3 gives (2, 5, 7). Other layers ignore the offset and lie at z = 0.
void ancrage(int couche, double x, double y, double decal, double* p)
{
    switch (couche) {
    case -1: p[0] = x, p[1] = decal, p[2] = y; break;
    case -2: p[0] = x, p[1] = y, p[2] = decal; break;
    case -3: p[0] = decal, p[1] = x, p[2] = y; break;
    default: p[0] = x, p[1] = y, p[2] = 0.0; break;
    }
}

// A box that widens nothing until it is merged.
struct BOITE {
    double v[4] = {1e300, -1e300, 1e300, -1e300};
    void verse(double* xdim) const
    {
        // The bounds start inverted, so a minimum above the maximum means that no point was
        // merged. Passing such a box on would stretch the caller's box to 1e300 in both
        // directions.
        if (v[0] > v[1])
            return;
        double a[3] = {v[0], v[2], 0}, b[3] = {v[1], v[3], 0};
        MiseJourEncombrement(xdim, a);
        MiseJourEncombrement(xdim, b);
    }
};

// An angle brought into [0, 2π] without looping over a huge or non-finite value.
double reduit(double a)
{
    if (!std::isfinite(a))
        return 0.0;
    // Folding happens only beyond a million radians, and fmod keeps the sign; a smaller value such
    // as 7.0 comes back unchanged. The caller's loops do the rest, and this limit is what bounds
    // their number of turns.
    if (std::fabs(a) > 1e6)
        a = std::fmod(a, DEUX_PI);
    return a;
}

}  // namespace

// ---- the run ----

int ouvre_fic_quintarlov(char* adr, char* nom_fic)
{
    // The previous file is closed before the new one is examined, so a file that is not recognised
    // leaves no file open rather than the old one. The result is 0 when open, the recogniser's own
    // code when it refuses, and 1 when the file cannot be opened.
    ferme_fic_quintarlov();
    int type = -1, vers = 0;
    if (const int r = fi_lecteur_quintarlov.reconnait(adr, nom_fic, &type, &vers))
        return r;
    // Only read: the file is opened read-only.
    fic_quintarlov = fopen_zor(adr, nom_fic, 2);
    if (!fic_quintarlov)
        return 1;
    // Type and version are stored once the stream exists; after a failed open the type is still -1
    // and trait_quintarlov refuses to run.
    type_quintarlov = type;
    version_quintarlov = vers;
    return 0;
}

int trait_quintarlov(double* tab_r, char* fic)
{
    // The type indexes the reader table, so it is checked against the table's ends as well as the
    // stream being there. The file stays open after the run, whatever the reader returns, until
    // ferme_fic_quintarlov or the next open.
    if (!fic_quintarlov || type_quintarlov < 0 || type_quintarlov > 5)
        return 1;
    return fi_lecteur_quintarlov.lecteurs[type_quintarlov](fic_quintarlov, tab_r,
                                                           version_quintarlov, fic);
}

// May be called with no file open, as ouvre_fic_quintarlov does at its start; a second call finds
// a null stream and closes nothing.
int ferme_fic_quintarlov(void)
{
    if (fic_quintarlov)
        fclose(fic_quintarlov);
    fic_quintarlov = nullptr;
    type_quintarlov = -1;
    return 0;
}

// ---- helpers ----

int MiseJourEncombrement(double* xdim, double* pt)
{
    // The box is ordered xmin, xmax, ymin, ymax, and z is ignored. It only grows, so the caller
    // has to initialise it: {0, 10, 0, 5} with the point (12, -1) becomes {0, 12, -1, 5}.
    xdim[0] = std::min(xdim[0], pt[0]);
    xdim[1] = std::max(xdim[1], pt[0]);
    xdim[2] = std::min(xdim[2], pt[1]);
    xdim[3] = std::max(xdim[3], pt[1]);
    return 0;
}

double dist_pt_droite(double x0, double y0, double x1, double y1, double x, double y)
{
    // Distance to the infinite line, from the cross product divided by the length. For the line
    // (0,0)-(4,0) and the point (9,3) it gives 12 / 4 = 3, although the point lies past the end.
    // Two equal ends define no line, so the distance to that point is returned instead of dividing
    // by zero.
    const double dx = x1 - x0, dy = y1 - y0;
    const double l = std::hypot(dx, dy);
    if (l == 0.0)
        return std::hypot(x - x0, y - y0);
    return std::fabs(dx * (y - y0) - dy * (x - x0)) / l;
}

// Finds the quarter of the view's rectangle that holds the point, rewrites the point in place from
// that corner and returns the corner's code. The rectangle is larg by haut on layer 3, epai by
// haut on layer 4 and larg by epai elsewhere. On layer 3 with larg 4 and haut 10, the point (3, 8)
// is in region 1 + 2 = 3, becomes (1, -2) and gives code 517. A point exactly on a middle line
// counts as the far half.
int donne_modific_point(int zor_couche, double* pt, double larg, double epai, double haut)
{
    static const int codes[3][4] = {{415, 400, 502, 517}, {424, 439, 510, 555}, {0, 15, 119, 104}};
    const int k = zor_couche == 3 ? 0 : zor_couche == 4 ? 1 : 2;
    const double a = k == 1 ? epai : larg;
    const double b = k == 2 ? epai : haut;
    const int region = (pt[0] >= a / 2 ? 1 : 0) + (pt[1] >= b / 2 ? 2 : 0);
    if (region & 1)
        pt[0] = a - pt[0];
    if (region & 2)
        pt[1] = pt[1] - b;
    return codes[k][region];
}

// Turns element *noelt about (xMilieu, yMilieu) in plane plan_ref. The first triplet carries the
// element and the centre, the second the angle, converted from radians to degrees: -PI / 2 is
// passed as -90. *noelt is read and may be rewritten, so chained rotations must go on with the
// number it holds afterwards.
int Manipulation(double xMilieu, double yMilieu, double, int plan_ref, double angle, int* noelt)
{
    MANIPULATION m;
    init_structure_manip(&m);
    init_triplet(&m.tri[0]);
    init_triplet(&m.tri[1]);
    m.tri[0].p0 = *noelt;
    m.tri[0].m0 = 182;
    m.tri[0].p1 = -1;
    m.tri[0].m1 = 0;
    m.tri[0].pt[0] = xMilieu;
    m.tri[0].pt[1] = yMilieu;
    m.tri[1].pt[0] = angle * 180.0 / PI;
    m.creat = 0;
    m.histo = 0;
    m.nplan_ref = plan_ref;
    m.nb_fois = 1;
    m.typdef = 4503;
    // A plain rotation: the element turns in place, without links to keep.
    m.blien = 0;
    // The marked list is this single local variable, so the structure must not be used once the
    // function has returned.
    int marque = *noelt;
    m.tab_mar = &marque;
    m.nb_mar = 1;
    istate[IS_ELEMENT_SUITE] = limite();
    // Taken before the run so that elements it adds can be told from the older ones: on success
    // *noelt moves to the first of them if there are some, and on failure they are deleted and
    // *noelt keeps its number.
    const int suivant = dernier_elt() + 1;
    int r = traite_manipulation_unitaire(&m);
    if (r == 0)
        r = libere_manipulation(&m);
    // The rotation in place creates nothing: the element keeps its number.
    if (r == 0 && dernier_elt() >= suivant)
        *noelt = suivant;
    else if (r != 0)
        supprime_depuis(suivant);
    return r;
}

// ---- blocks and openings ----

int ecrit_bloc_quintarlov_58(double* xdim, int couche, int couleur, int compos, double* ptblo,
                             int* noelt)
{
    // The caller's eight corners are scaled in place. ecrit_ouv_quintarlov_58 relies on this and
    // reads the same array as model units, so the block has to be written before its opening, and
    // writing twice from one array would scale it twice.
    for (int i = 0; i < 24; ++i)
        ptblo[i] *= f();
    const int n = aj_bdd_elt();
    *noelt = n;
    if (n <= 0)
        return 6;
    e_type(200, n);
    e_plan(1, n);
    e_ngda(compos != 0 ? compos : istate[IS_MATERIAU], n);
    e_trait(0, n);
    e_couche(couche, n);
    e_groupe(0, n);
    e_color(couleur, n);
    // The record takes its own copy of the corners.
    auto* coins = static_cast<double*>(mallocC(24 * sizeof(double)));
    if (!coins) {
        sup_bdd_elt(n);
        return 8;
    }
    memcpy(coins, ptblo, 24 * sizeof(double));
    if (const int r = ecrit_specifiques_aretes_faces(coins, n)) {
        sup_bdd_elt(n);
        return r;
    }
    // The first four corners are enough for a flat box. It is widened after the block's corners
    // have been accepted, so a refused block leaves the drawing's extent alone.
    for (int k : {3, 2, 1, 0})
        MiseJourEncombrement(xdim, &ptblo[3 * k]);
    traitebdddra(n);
    return 0;
}

// Cuts an opening into block noblo. ptblo must already be in model units, as the block writer
// leaves it, while ptouv comes in record units and is scaled here in place. A block number out of
// range leaves both triplets as initialised.
int ecrit_ouv_quintarlov_58(double* xdim, int couche, int couleur, double* ptblo, double* ptouv,
                            int noblo, char* nomhui, int* noelt)
{
    for (int i = 0; i < 24; ++i)
        ptouv[i] *= f();
    const double* b = ptblo;
    const double* o = ptouv;
    // Middle of the opening's corners 4 and 5, which stands for the opening when the nearest side
    // of the block is sought.
    const double R[2] = {(o[12] + o[15]) / 2, (o[13] + o[16]) / 2};
    const double d0 = dist_pt_droite(b[0], b[1], b[3], b[4], R[0], R[1]);
    const double d1 = dist_pt_droite(b[3], b[4], b[6], b[7], R[0], R[1]);
    const double d2 = dist_pt_droite(b[6], b[7], b[9], b[10], R[0], R[1]);
    const double d3 = dist_pt_droite(b[9], b[10], b[0], b[1], R[0], R[1]);
    // The code tells which base side is nearest and, of the two sides next to it, which is nearer.
    // Sides 0, 1, 2 and 3 give the 100s, 300s, below 100 and 200s. With distances 0.1, 3, 0.5 and
    // 1, d0 beats d2, d3 beats d1 and d0 beats d3, so the code is 164. The comparisons are strict,
    // so a tie goes to the later branch.
    int m = 0;
    if (d0 < d2)
        m = d1 < d3 ? (d0 < d1 ? 179 : 383) : (d0 < d3 ? 164 : 284);
    else
        m = d1 < d3 ? (d2 < d1 ? 75 : 368) : (d2 < d3 ? 60 : 269);
    int nfa = 0, nar = 0, npt = 0;
    decode_modificateur_bloc(m, &nfa, &nar, &npt);
    // Hundreds 0 and 1 are sides 2 and 0, parallel to the first base edge; 2 and 3 are the other
    // pair. s is 1 when the opening sits on the longer pair and 2 on the shorter. For a block 4 by
    // 0.2 and code 164, q is 1 and s is 1, which gives 512 in the call below. With equal lengths
    // the first pair gets 2.
    const int q = m / 100;
    const double d03 = std::hypot(b[9] - b[0], b[10] - b[1]);
    const double d01 = std::hypot(b[3] - b[0], b[4] - b[1]);
    const int s = d03 < d01 ? (q < 2 ? 1 : 2) : (q < 2 ? 2 : 1);
    double P[3] = {R[0], R[1], 0.0};
    // Called before the triplets are filled, so they copy P as this call leaves it.
    determine_pt_sur_arete(1, noblo, m, s - 1, P);
    TRIPLET t0, t1;
    init_triplet(&t0);
    init_triplet(&t1);
    if (elt_valide(noblo)) {
        t0.p0 = noblo;
        t0.m0 = m;
        memcpy(t0.pt, P, sizeof P);
        if (npt < 8) {
            t1.p0 = noblo;
            t1.m0 = m;
            memcpy(t1.pt, P, sizeof P);
        }
    }
    // Averages of the two upright edges, which absorb a slightly skewed opening. With bottoms at
    // 0.9 and tops at 2.1 the height is 1.2, the sill 0.9 and the lintel 2.1. The corners must
    // therefore run bottom, bottom, top, top on the first face.
    const double hauteur = ((o[11] - o[2]) + (o[8] - o[5])) / 2;
    const double allege = (o[2] + o[5]) / 2;
    const double linteau = hauteur + allege;
    const double largeur = std::hypot(o[3] - o[0], o[4] - o[1]);
    double w0[9] = {}, w1[9] = {}, ang[4] = {0, 0, 0, 0};
    *noelt = -1;
    int r = ecrit_blocgeom(1, 701, 201, 0, couche, 1, 0, couleur, 1, 0, 0, t0, t1, w0, w1, 0.0,
                           linteau, allege, 500 + 10 * s + 2, 33.0, 0.0, hauteur, hauteur, largeur,
                           ang, noelt);
    if (r == 0) {
        // The name goes on before the element is executed, so the execution finds it there.
        if (nomhui && nomhui[0]) {
            char nom[LONG_NOM_MAX + 1];
            encode_indice_huisserie_symbole(nomhui, 0, nom);
            e_snom(nom, *noelt);
        }
        r = exec_blocgeom(0, *noelt);
    }
    if (r == 0) {
        creation_liste_ouvertures();
        for (int k : {3, 2, 1, 0})
            MiseJourEncombrement(xdim, &ptouv[3 * k]);
    } else if (elt_valide(*noelt)) {
        // Deletes from the opening to the end of the database, which also takes away what its
        // execution may have added after it.
        supprime_depuis(*noelt);
    }
    return r;
}

// ---- segments and arcs ----

int ecrit_seg_quintarlov_58(double* xdim, int couche, int trait, int coul, double x1, double y1,
                            double x2, double y2, double decal, double larg, double epai,
                            double haut, int* noelt)
{
    int zc = 0, zp = 1;
    couche_plan(couche, &zc, &zp);
    double p1[3] = {x1 * f(), y1 * f(), decal * f()};
    double p2[3] = {x2 * f(), y2 * f(), decal * f()};
    int typdef = 1400, r0 = limite(), r1 = limite(), r2 = limite(), r3 = limite();
    int m0 = 0, m2 = 0;
    // Only layers below zero use larg, epai and haut, so they are scaled here and not before. Both
    // ends are rewritten from the nearest corner of the view's rectangle, and m0 and m2 carry the
    // codes of those corners.
    if (couche < 0) {
        typdef = 1466;
        larg *= f();
        epai *= f();
        haut *= f();
        r0 = r2 = 27;
        r1 = r3 = -1;
        m0 = donne_modific_point(zc, p1, larg, epai, haut);
        m2 = donne_modific_point(zc, p2, larg, epai, haut);
    }
    *noelt = -1;
    int r = ecrit_segmentgeom(1, typdef, 2, trait, zc, 1, 0, coul, zp, 0, 0.0, 0.0, 0.0, 0, 0, r0,
                              r1, r2, r3, m0, 0, m2, 0, p1, p2, p1, p2, 0.0, 0.0, noelt);
    if (r != 0)
        return r;
    // Writing stores the segment and this call executes it. A segment that fails is removed at
    // once, so a caller that gets an error has no element of this call to delete.
    r = exec_fonction(212, *noelt);
    if (r != 0) {
        supprime_elt(*noelt);
        return r;
    }
    MiseJourEncombrement(xdim, p1);
    MiseJourEncombrement(xdim, p2);
    return 0;
}

// Writes one arc or circle element on layers from zero up, and a chain of segments on the view
// layers below zero. Angles are in radians and the sweep runs from ad up to af. A radius under the
// tolerance draws nothing and returns 0; the negated test makes a NaN radius take the same way
// out.
int ecrit_arc_quintarlov_58(double* xdim, int couche, int trait, int coul, double xc, double yc,
                            double r, double ad, double af, double decal, double larg,
                            double epai, double haut)
{
    if (!(r * f() >= tolC))
        return 0;
    int zc = 0, zp = 1;
    couche_plan(couche, &zc, &zp);
    ad = reduit(ad);
    af = reduit(af);
    while (ad > DEUX_PI)
        ad -= DEUX_PI;
    while (af > DEUX_PI)
        af -= DEUX_PI;
    while (ad < 0)
        ad += DEUX_PI;
    // Makes the end follow the start, so an arc through angle zero keeps its sweep: from 3π/2 to
    // π/2 the end becomes 5π/2 and the sweep π. Equal angles stay equal and are taken below as a
    // circle.
    while (af < ad)
        af += DEUX_PI;
    double balayage = af - ad;
    // A tenth of a degree. A sweep that close to nothing or to a full turn is drawn as a whole
    // circle, so an arc of 0.05 degree also becomes one.
    const double minimum = PI / 1800;
    const bool cercle = balayage <= minimum || balayage >= DEUX_PI - minimum;
    if (couche >= 0) {
        const double cx = xc * f(), cy = yc * f(), rr = r * f(), z = decal * f();
        double pts[9];
        // A circle is given by its lowest, rightmost and highest points, an arc by its start,
        // middle and end.
        if (cercle) {
            const double p[9] = {cx, cy - rr, z, cx + rr, cy, z, cx, cy + rr, z};
            memcpy(pts, p, sizeof p);
        } else {
            const double a[3] = {ad, (ad + af) / 2, af};
            for (int k = 0; k < 3; ++k) {
                pts[3 * k] = cx + rr * std::cos(a[k]);
                pts[3 * k + 1] = cy + rr * std::sin(a[k]);
                pts[3 * k + 2] = z;
            }
        }
        int n = -1;
        int res = ecrit_arc3geom(1, cercle ? 6 : 3, 2000, trait, zc, 1, 0, coul, zp, 1, -1, -1, -1,
                                 -1, -1, -1, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, rr, 0.0, 0.0, 0, 0, pts,
                                 pts + 3, pts + 6, 0, &n);
        if (res != 0)
            return res;
        res = exec_fonction(234, n);
        if (res != 0) {
            supprime_elt(n);
            return res;
        }
        for (int k = 0; k < 3; ++k)
            MiseJourEncombrement(xdim, &pts[3 * k]);
        return 0;
    }
    if (cercle)
        balayage = DEUX_PI;
    // Ten degrees a segment; the count is not lost to the rounding of a whole sweep.
    const int nb = std::max(3, static_cast<int>(balayage * 36 / DEUX_PI + 1e-9));
    const double pas = balayage / nb;
    // These points stay in record units because the segment writer scales them itself; scaling
    // here as well would apply the factor twice.
    double px = xc + r * std::cos(ad), py = yc + r * std::sin(ad);
    const double ex = xc + r * std::cos(af), ey = yc + r * std::sin(af);
    // Start of the chain, kept for undoing it: if one segment fails, those already written go too.
    // The chain has its own box, merged at the end, so a failed chain does not widen the drawing.
    const int premier = dernier_elt() + 1;
    BOITE chaine;
    for (int k = 0; k < nb; ++k) {
        // The last segment ends on the point computed from af rather than on the rotated one, so
        // rounding gathered along the chain does not move its end.
        double nx = ex, ny = ey;
        if (k < nb - 1) {
            const double dx = px - xc, dy = py - yc;
            nx = xc + dx * std::cos(pas) - dy * std::sin(pas);
            ny = yc + dx * std::sin(pas) + dy * std::cos(pas);
        }
        int n = -1;
        if (const int res = ecrit_seg_quintarlov_58(chaine.v, couche, trait, coul, px, py, nx, ny,
                                                    decal, larg, epai, haut, &n)) {
            supprime_depuis(premier);
            return res;
        }
        px = nx;
        py = ny;
    }
    chaine.verse(xdim);
    return 0;
}

// ---- texts ----

int ecrit_txt_quintarlov_58(double*, int couche, int trait, int coul, double x, double y,
                            double angle, double haut, double interligne, double ratio,
                            int attache, int justif, char* texte, double decal, int typdef,
                            int* ref_prem_txt)
{
    // An empty text creates nothing and counts as success. The drawing box is not widened by
    // texts, since their size is not worked out here.
    if (!texte || !texte[0])
        return 0;
    x *= f();
    y *= f();
    haut *= f();
    int zc = 0, zp = 1;
    couche_plan(couche, &zc, &zp);
    TXT t{};
    t.type_texte = typdef == 8030 ? 28 : 26;
    t.typdef = typdef;
    t.nofo_exec = 492;
    t.trait = trait;
    t.couleur = coul;
    t.groupe = 0;
    t.couche = zc;
    t.niveau = 0;
    t.nplan = zp;
    snprintf(t.nom_font, sizeof t.nom_font, "%s", sstate[86]);
    t.nb_triplet = 1;
    init_triplet(&t.t0);
    // Types 8000 and 8030 stand alone; another type refers to the text in *ref_prem_txt. That
    // number is set after a type 8000 text succeeds, so the first text has to be written before
    // those that follow it.
    t.t0.p0 = typdef == 8000 || typdef == 8030 ? -1 : *ref_prem_txt;
    t.t0.p1 = -1;
    t.t0.m0 = 0;
    t.t0.m1 = 0;
    ancrage(couche, x, y, decal, t.t0.pt);
    t.altitude = 0;
    t.alt_forcee = 0;
    encode_modalt(0, 1, &t.balt);
    t.hautc = haut;
    t.ratiot = ratio;
    t.anglet = angle;
    t.mod_attache = attache;
    t.inclint = 0;
    t.typ_cadre = 0;
    t.text_rempli = 0;
    t.interligne = interligne;
    t.justif = justif;
    t.long_cadre = 0;
    // The writer copies the text into the element; the block stays ours.
    t.len_texte = static_cast<int>(strlen(texte)) + 1;
    t.texte = static_cast<char*>(mallocC(static_cast<unsigned int>(t.len_texte)));
    if (!t.texte)
        return 6;
    memcpy(t.texte, texte, static_cast<size_t>(t.len_texte));
    int n = -1;
    const int e = ecrit_texte(1, &t, &n);
    // Freed before the result is looked at, so success and failure both release it, with the size
    // it was allocated with.
    freeC(t.texte, static_cast<unsigned int>(t.len_texte));
    if (e)
        return e;
    if (const int r = exec_fonction(492, n)) {
        supprime_elt(n);
        return r;
    }
    if (typdef == 8000)
        *ref_prem_txt = n;
    return 0;
}

// ---- dimensions ----

namespace {

// What sets one kind of dimension apart from another. code_etat goes to the initialiser and
// code_exec to the execution; general is 20 for linear, 21 for diameter or radius and 22 for
// angular, and also decides how references_cote fills the history.
struct GENRE_COTE {
    int code_etat, code_exec, general, specif, format, justif, flag_texte;
};

void cote_commune(COTATION& c, int couche, int coul, double haut)
{
    c.couche = couche;
    c.couleur = coul;
    c.nplan = 1;
    c.flag_trait = 7;
    c.tailfleche = haut;
    c.typfleche1 = c.typfleche2 = 50;
    c.dx = 0;
    c.dy = haut;
    c.cotnom[0] = 0;
    c.sufx[0] = 0;
    c.tl1 = c.tl2 = 0;
    c.hautc = haut;
    c.ratiot = 1.0;
    c.inclint = 0;
    c.couleurt = coul;
    c.typcadre = 0;
}

// The references given so far; the linear record has no count, the writer gives its four.
template <class R>
int nb_references(const R& e)
{
    if constexpr (requires { e.nb_elt; })
        return e.nb_elt;
    else
        return 4;
}

// Fills reference slot i. The first point goes into both the coordinates and the triplet, the
// others into the coordinates alone, and a negative elt leaves the triplet without an element.
// Where the record has a count it becomes the highest slot plus one: filling 0, 2 and 3 gives 4,
// with slot 1 left as prepared.
template <class R>
void reference(R& e, int i, int genre, int elt, const double* a, const double* b, const double* c)
{
    ELT_COTATION& r = e.elt[i];
    r.typdef = genre;
    r.nplan = 1;
    init_triplet(&r.trip);
    if (elt >= 0)
        r.trip.p0 = elt;
    memset(r.fca, 0, sizeof r.fca);
    if (a)
        memcpy(r.fca, a, 3 * sizeof(double)), memcpy(r.trip.pt, a, 3 * sizeof(double));
    if (b)
        memcpy(r.fca + 3, b, 3 * sizeof(double));
    if (c)
        memcpy(r.fca + 6, c, 3 * sizeof(double));
    if constexpr (requires { e.nb_elt; })
        e.nb_elt = std::max(e.nb_elt, i + 1);
}

// The history part of the record from the prepared references: linear 7900 + 10 a + b over the
// two points and the direction; diameter and angular dimensions keep the codes of their history.
template <class R>
void references_cote(R& e, const GENRE_COTE& g)
{
    COTATION& c = e.scot;
    c.nofo_exec = g.code_exec;
    TRIPLET* t[3] = {&c.t0, &c.t1, &c.t2};
    // Diameter and angular dimensions leave with the triplets and type that their history function
    // set, which is why this must run after it. For a linear one, two point references of kind 2
    // give 7900 + 20 + 2 = 7922.
    if (g.general == 21 || g.general == 22)
        return;
    const int nb = g.general == 20 ? 3 : 1;
    for (int i = 0; i < nb && i < nb_references(e); i++)
        *t[i] = e.elt[i].trip;
    c.nb_triplets = std::min(nb, nb_references(e));
    if (g.general == 20)
        c.typdef = 7900 + 10 * e.elt[0].typdef + e.elt[1].typdef;
    else
        c.typdef = e.elt[0].typdef;
}

// History, writing and execution of a prepared dimension; the dimension is deleted when its
// writing or execution fails.
template <class R>
int termine_cote(R& e, const GENRE_COTE& g, int (*historique)(R*, int, int))
{
    // A failing history returns before anything is written, so there is nothing to delete. Later
    // failures may or may not have given n a number, hence the range check before deletion.
    if (const int r = historique(&e, 1, 1))
        return r;
    references_cote(e, g);
    int n = -1;
    int r = ecrit_cote(1, &e.scot, &n);
    if (r == 0)
        r = exec_cote(g.code_exec, n);
    if (r != 0 && elt_valide(n))
        supprime_elt(n);
    return r;
}

// Builds a dimension in layers, each overwriting the one before: zeroed record, general defaults,
// defaults of the kind, current state, then the values of the import. The prefix is cleared last,
// so a caller that wants one sets it after this call.
template <class R>
void prepare(R& e, const GENRE_COTE& g, int (*init)(int, int, R*), int (*maj)(R*), int couche, int coul,
             double haut)
{
    e = R{};
    initialise_cotation(&e.scot);
    init(g.code_etat, limite(), &e);
    maj(&e);
    cote_commune(e.scot, couche, coul, haut);
    e.scot.type_cote_general = g.general;
    e.scot.type_cote_specif = g.specif;
    e.scot.type_cote_format = g.format;
    e.scot.justif = g.justif;
    e.scot.flag_texte = g.flag_texte;
    e.scot.prfx[0] = 0;
}

// On success the point belongs to the caller, who deletes it once the dimension is made; on a
// failed execution it is already deleted and *n is back to -1.
int point_construction(double* p, int couche, int* n)
{
    *n = -1;
    if (const int r = ecrit_pointgeom(1, 1000, 0, couche, 1, 0, 0, 1, 0, -1, -1, -1, -1, p, p, n))
        return r;
    if (const int r = exec_pointgeom(202, *n)) {
        supprime_elt(*n);
        *n = -1;
        return r;
    }
    return 0;
}

}  // namespace

// Builds two points and a segment as supports, hangs the dimension on them and then deletes them,
// whether or not the dimension succeeded. The box takes the measured points, and only on success.
int ecrit_cote_lin_quintarlov_58(double* xdim, int couche, int trait, int coul, int pcot1_hauteur,
                                 int pcot0_attache, double pcot0_x, double pcot0_y,
                                 double pcot0_x1, double pcot0_y1, int pcot1_attache,
                                 double pcot1_x, double pcot1_y, double pcot1_x1,
                                 double pcot1_y1)
{
    static const GENRE_COTE g = {420, 490, 20, 3, 0, 4, 4};
    // The ends are put left to right, or bottom to top when x is equal. The offset computed
    // further down then falls above the line, or to the left of a vertical one.
    if (pcot1_x < pcot0_x || (pcot1_x == pcot0_x && pcot0_y > pcot1_y)) {
        std::swap(pcot0_x, pcot1_x);
        std::swap(pcot0_y, pcot1_y);
        std::swap(pcot0_x1, pcot1_x1);
        std::swap(pcot0_y1, pcot1_y1);
    }
    const double haut = pcot1_hauteur * f();
    double A[3] = {(pcot0_attache ? pcot0_x1 : pcot0_x) * f(),
                   (pcot0_attache ? pcot0_y1 : pcot0_y) * f(), 0};
    double B[3] = {(pcot1_attache ? pcot1_x1 : pcot1_x) * f(),
                   (pcot1_attache ? pcot1_y1 : pcot1_y) * f(), 0};
    int na = -1, nb = -1, ns = -1;
    if (const int r = point_construction(A, couche, &na))
        return r;
    if (const int r = point_construction(B, couche, &nb)) {
        supprime_elt(na);
        return r;
    }
    double s0[3] = {pcot0_x * f(), pcot0_y * f(), 0}, s1[3] = {pcot1_x * f(), pcot1_y * f(), 0};
    const int L = limite();
    int r = ecrit_segmentgeom(1, 1400, 2, trait, couche, 1, 0, coul, 1, 0, 0.0, 0.0, 0.0, 0, 0, L,
                              L, L, L, 0, 0, 0, 0, s0, s1, s0, s1, 0.0, 0.0, &ns);
    if (r == 0)
        r = exec_segmentgeom(212, ns);
    if (r == 0) {
        // Moves the first end by the text height at right angles to the line: from (0,0) to (4,0)
        // with a height of 0.25, k is 0.0625 and the position is (0, 0.25). For a line without
        // length, k = 1 avoids the division and the position stays on the end.
        const double dx = s1[0] - s0[0], dy = s1[1] - s0[1], l = std::hypot(dx, dy);
        const double k = l != 0.0 ? haut / l : 1.0;
        double pos[3] = {s0[0] - dy * k, s0[1] + dx * k, 0};
        COTATION_LIN e;
        prepare(e, g, initialise_cote_lin, maj_state_cote_lin, couche, coul, haut);
        reference(e, 0, 2, na, A, nullptr, nullptr);
        reference(e, 1, 2, nb, B, nullptr, nullptr);
        reference(e, 2, 3, ns, s0, s1, nullptr);
        reference(e, 3, 0, -1, pos, nullptr, nullptr);
        r = termine_cote(e, g, cree_historique_cote_lin);
    }
    if (elt_valide(ns))
        supprime_elt(ns);
    supprime_elt(nb);
    supprime_elt(na);
    if (r == 0) {
        MiseJourEncombrement(xdim, A);
        MiseJourEncombrement(xdim, B);
    }
    return r;
}

// Measures the angle alfa, in radians, at the first point. The second side is the first one turned
// by alfa; both are drawn as temporary segments and deleted after the dimension is made.
int ecrit_cote_ang_quintarlov_58(double* xdim, int couche, int trait, int coul, int pcot1_hauteur,
                                 int, double pcot0_x, double pcot0_y, double, double, int,
                                 double pcot1_x, double pcot1_y, double, double, double alfa)
{
    static const GENRE_COTE g = {427, 499, 22, 1, 0, 4, 6};
    const double haut = pcot1_hauteur * f();
    const double dx = pcot1_x - pcot0_x, dy = pcot1_y - pcot0_y;
    const double tx = pcot0_x + dx * std::cos(alfa) - dy * std::sin(alfa);
    const double ty = pcot0_y + dx * std::sin(alfa) + dy * std::cos(alfa);
    // Receives the extent of the temporary segments and is then dropped, so a failed dimension
    // does not widen the drawing.
    BOITE construction;
    int s1 = -1, s2 = -1;
    if (const int r = ecrit_seg_quintarlov_58(construction.v, couche, trait, 6, pcot0_x, pcot0_y,
                                              pcot1_x, pcot1_y, 0, 0, 0, 0, &s1))
        return r;
    if (const int r = ecrit_seg_quintarlov_58(construction.v, couche, trait, 6, pcot0_x, pcot0_y,
                                              tx, ty, 0, 0, 0, 0, &s2)) {
        supprime_elt(s1);
        return r;
    }
    // The dimension is placed on the bisector, as far from the vertex as the second point. With
    // the vertex at (0,0), that point at (100,0) and a right angle, the second side ends at
    // (0,100) and Q is about (0.707, 0.707) in model units.
    const double h = alfa / 2;
    double Q[3] = {(pcot0_x + dx * std::cos(h) - dy * std::sin(h)) * f(),
                   (pcot0_y + dx * std::sin(h) + dy * std::cos(h)) * f(), 0};
    double P0[3] = {pcot0_x * f(), pcot0_y * f(), 0}, P1[3] = {pcot1_x * f(), pcot1_y * f(), 0};
    double T[3] = {tx * f(), ty * f(), 0};
    COTATION_ANGLE e;
    prepare(e, g, initialise_cote_angle, maj_state_cote_angle, couche, coul, haut);
    reference(e, 0, 3, s1, P0, P1, nullptr);
    reference(e, 2, 3, s2, P0, T, nullptr);
    reference(e, 3, 0, -1, Q, nullptr, nullptr);
    const int r = termine_cote(e, g, cree_historique_cote_angle);
    supprime_elt(s2);
    supprime_elt(s1);
    if (r == 0) {
        MiseJourEncombrement(xdim, P0);
        MiseJourEncombrement(xdim, P1);
        MiseJourEncombrement(xdim, T);
    }
    return r;
}

int ecrit_cote_dia_quintarlov_58(double* xdim, int couche, int, int coul, int pcot1_hauteur,
                                 double pcot0_x, double pcot0_y, double pcot1_x, double pcot1_y,
                                 int cote_rayon, double pcot1_valeur, double pcot1_depart)
{
    const GENRE_COTE g = {426, 491, 21, cote_rayon ? 1 : 0, 1, 0, 6};
    const double haut = pcot1_hauteur * f();
    double P0[3] = {pcot0_x * f(), pcot0_y * f(), 0}, P1[3] = {pcot1_x * f(), pcot1_y * f(), 0};
    // The record gives no centre, so it is found from a point on the circle, P0, by going one
    // radius away from P1. With P0 at (1,0), P1 at (3,0) and a radius of 0.5, the centre is (0.5,
    // 0). If the two coincide, the x axis serves as direction so that l is not zero.
    double ux = P0[0] - P1[0], uy = P0[1] - P1[1];
    double l = std::hypot(ux, uy);
    if (l == 0.0)
        ux = 1.0, uy = 0.0, l = 1.0;
    const double r = cote_rayon ? pcot1_valeur * f() : pcot1_valeur * f() / 2;
    double C[3] = {P0[0] + ux * r / l, P0[1] + uy * r / l, 0};
    double pts[9] = {C[0], C[1] - r, 0, C[0] + r, C[1], 0, C[0], C[1] + r, 0};
    int nc = -1;
    int res = ecrit_arc3geom(1, 6, 2000, 0, couche, 1, 0, 6, 1, 1, -1, -1, -1, -1, -1, -1, 0, 0, 0,
                             0, 0, 0, 1, 1, 1, 1, r, 0.0, 0.0, 0, 0, pts, pts + 3,
                             pts + 6, 0, &nc);
    if (res != 0)
        return res;
    res = exec_fonction(234, nc);
    if (res != 0) {
        supprime_elt(nc);
        return res;
    }
    double pos[3] = {pcot1_x * f() + pcot1_depart * f(), pcot1_y * f(), 0};
    COTATION_DIAM_CONGE e;
    prepare(e, g, initialise_cote_diam_conge, maj_state_cote_diam_conge, couche, coul, haut);
    // Set after prepare, which clears the prefix.
    snprintf(e.scot.prfx, sizeof e.scot.prfx, "%s", cote_rayon ? "R=" : "D=");
    reference(e, 0, 6, nc, P0, P0, C);
    reference(e, 1, 0, -1, P1, nullptr, nullptr);
    reference(e, 2, 0, -1, pos, nullptr, nullptr);
    res = termine_cote(e, g, cree_historique_cote_diam_conge);
    supprime_elt(nc);
    if (res == 0) {
        MiseJourEncombrement(xdim, C);
        MiseJourEncombrement(xdim, P0);
    }
    return res;
}

// ---- hatchings ----

int ecrit_hac_quintarlov_58(double* xdim, int couche, int trait, int coul, int type, double x1,
                            double y1, double* pt, int nbPt, double pas, double angle,
                            double taille, char* fonte, char nochar, double decal, double larg,
                            double epai, double haut, int* noelt)
{
    *noelt = -1;
    // Draws the outline as segments, hatches it and keeps or deletes the outline according to
    // type. A last point exactly equal to the first is dropped, because the loop closes the
    // outline itself.
    if (nbPt <= 0 || !pt)
        return 0;
    if (nbPt > 1 && pt[2 * (nbPt - 1)] == pt[0] && pt[2 * (nbPt - 1) + 1] == pt[1])
        --nbPt;
    auto differe = [&](int a, int b) {
        return std::fabs((pt[2 * a] - pt[2 * b]) * f()) >= tolC ||
               std::fabs((pt[2 * a + 1] - pt[2 * b + 1]) * f()) >= tolC;
    };
    // Counts points that differ from the one before them by at least the tolerance on one axis, in
    // model units. Fewer than three enclose no surface, so nothing is drawn and the result is 0.
    int distincts = 1;
    for (int j = 1; j < nbPt; ++j)
        if (differe(j, j - 1))
            ++distincts;
    if (distincts < 3)
        return 0;
    int zc = 0, zp = 1;
    couche_plan(couche, &zc, &zp);
    // Bits 1, 2 and 4 choose the hatching, the lowest one set winning; bit 16 keeps the outline.
    // Type 18 gives hatching of kind 1 with its outline, and type 16 the outline alone.
    int genre = 0;
    if (type & 1)
        genre = 0;
    else if (type & 2)
        genre = 1;
    else if (type & 4)
        genre = 2;
    else if (!(type & 16))
        return 0;
    double off[3] = {x1 * f(), y1 * f(), 0};
    BOITE contour;
    int premier = -1, dernier = -1, r = 0;
    // The last turn joins the final point back to point 0. Sides shorter than the tolerance are
    // skipped.
    for (int j = 1; j <= nbPt && r == 0; ++j) {
        const int courant = j == nbPt ? 0 : j;
        if (!differe(courant, j - 1))
            continue;
        int n = -1;
        r = ecrit_seg_quintarlov_58(contour.v, couche, trait, coul, pt[2 * (j - 1)],
                                    pt[2 * (j - 1) + 1], pt[2 * courant], pt[2 * courant + 1],
                                    decal, larg, epai, haut, &n);
        if (r == 0) {
            if (premier < 0)
                premier = n;
            dernier = n;
        }
    }
    bool hachure = false;
    if (r == 0 && (type & 15)) {
        r = ecrit_hachure_geom_new_sans_profil(1, coul, trait, genre, off, pas * f(),
                                               angle * 180.0 / PI, taille * f(), fonte, nochar,
                                               premier, dernier, zp, zc, noelt);
        if (r == 0) {
            r = exec_hachure_geom_new(288, *noelt);
            if (r != 0)
                supprime_elt(*noelt);
            else
                hachure = true;
        }
    }
    // The outline stays only if asked for and if everything succeeded. Otherwise its segments,
    // numbered from premier to dernier, are deleted backwards. The box takes the outline's extent
    // when the outline or the hatching remains.
    const bool garde = r == 0 && (type & 16);
    if (!garde && premier >= 0)
        for (int n = dernier; n >= premier; --n)
            supprime_elt(n);
    if (r == 0 && (garde || hachure))
        contour.verse(xdim);
    return r;
}

// ---- accessories and frames ----

namespace {

// Sizes of the current symbol scaled by the record's factors, as the view lays them.
struct TAILLES {
    double L = 0, W = 0, H = 0;
};

// Makes defX and defY plain multipliers, in the caller's own variables. A zero becomes 1. In mode
// 1 they are divided by the symbol's length and width: a defX of 2 for a length of 0.8 becomes
// 2.5. A zero size is not divided by.
void facteurs(TAILLES& t, int mode, double& defX, double& defY)
{
    if (defX == 0)
        defX = 1;
    if (defY == 0)
        defY = 1;
    if (mode == 1) {
        if (t.L != 0)
            defX /= t.L;
        if (t.W != 0)
            defY /= t.W;
    }
}

// Larger of the two sizes that the view shows. The extent is a square about the centre, so the
// symbol's rotation is not worked out.
double cote_carre(const TAILLES& t, int vue)
{
    return vue == 0 ? std::max(t.L, t.H) : vue == 1 ? std::max(t.L, t.W) : std::max(t.W, t.H);
}

void carre(double* xdim, double x, double y, double demi)
{
    double a[3] = {x - demi, y - demi, 0}, b[3] = {x + demi, y + demi, 0};
    MiseJourEncombrement(xdim, a);
    MiseJourEncombrement(xdim, b);
}

}  // namespace

int ecrit_acc_quintarlov_58(double* xdim, int couche, int, int, double xMilieu, double yMilieu,
                            int vue, double angle, int mode, double defX, double defY,
                            char* nomAcc)
{
    xMilieu *= f();
    yMilieu *= f();
    TRIPLET t0, t1;
    init_triplet(&t0);
    init_triplet(&t1);
    t0.p0 = 8;
    t1.p0 = 8;
    t0.pt[0] = xMilieu;
    t0.pt[1] = yMilieu;
    t0.pt[2] = 0;
    // Loads the named symbol as the current one; the sizes decoded next are those of that symbol,
    // so this order must hold.
    if (const int r = lecture_obstacle_symbole_nom_affecte(sstate[61], nomAcc))
        return r;
    TAILLES t;
    decodage_caracs_symbole_bloc(&t.L, &t.W, &t.H);
    facteurs(t, mode, defX, defY);
    const int icps = mode == 1 ? 2 : 0;
    double angd = 0;
    if (vue == 0) {
        t0.pt[2] += (t.W - t.H) / 2;
        t.L *= defX;
        t.H *= defY;
    } else if (vue == 1) {
        angd = angle * 180.0 / PI;
        t.L *= defX;
        t.W *= defY;
    } else {
        t0.pt[2] += (t.L - t.H) / 2;
        t.W *= defX;
        t.H *= defY;
    }
    passerelle_bdd(0);
    double w[9] = {}, ang[4] = {0, 0, 0, 0};
    int n = -1;
    int r = ecrit_blocgeom(1, 1200, 202, 0, couche, 1, 0, 4, 1, 1, icps, t0, t1, w, w, angd, 0.0,
                           0.0, 2, t.W, t.W, t.H, t.H, t.L, ang, &n);
    if (r == 0) {
        char nom[LONG_NOM_MAX + 1];
        encode_indice_huisserie_symbole(nomAcc, 0, nom);
        e_snom(nom, n);
        if (elt_valide(n))
            r = exec_blocgeom(729, n);
    }
    if (r == 0) {
        // View 1 has already received its angle when the block was written. The others are first
        // tipped a quarter turn in plane 4 or 3, then turned in plane 1; rotations in different
        // planes do not commute, so the order matters. n is passed on because a rotation may
        // change it.
        if (vue == 0) {
            r = Manipulation(yMilieu, t.W / 2, 0, 4, -PI / 2, &n);
            if (r == 0)
                r = Manipulation(xMilieu, yMilieu, 0, 1, angle, &n);
        } else if (vue != 1) {
            r = Manipulation(xMilieu, t.L / 2, 0, 3, PI / 2, &n);
            if (r == 0)
                r = Manipulation(xMilieu, yMilieu, 0, 1, angle - PI / 2, &n);
        }
    }
    if (r != 0) {
        if (elt_valide(n))
            supprime_elt(n);
        return r;
    }
    carre(xdim, xMilieu, yMilieu, cote_carre(t, vue) / 2);
    return 0;
}

// An opening needs a block to sit in, so a temporary one is written around the frame, the opening
// is cut into it and turned to the view, and the block is deleted at the end on success and
// failure alike.
int ecrit_hui_quintarlov_58(double* xdim, int couche, int, int, double xMilieu, double yMilieu,
                            int vue, double angle, int mode, double defX, double defY,
                            char* nomHui)
{
    if (const int r = lecture_obstacle_huisserie_nom_affecte(sstate[62], nomHui))
        return r;
    TAILLES t;
    decodage_caracs_symbole_bloc(&t.L, &t.W, &t.H);
    facteurs(t, mode, defX, defY);
    xMilieu *= f();
    yMilieu *= f();
    double zm = 0;
    if (vue == 0) {
        zm = t.W / 2;
        t.L *= defX;
        t.H *= defY;
    } else if (vue == 1) {
        zm = t.H / 2;
        t.L *= defX;
        t.W *= defY;
    } else {
        zm = t.L / 2;
        t.W *= defX;
        t.H *= defY;
    }
    passerelle_bdd(0);
    const unsigned int taille = 24 * sizeof(double);
    double* blk = static_cast<double*>(mallocC(taille));
    double* ouv = static_cast<double*>(mallocC(taille));
    if (!blk || !ouv) {
        freeC(blk, taille);
        freeC(ouv, taille);
        return 2;
    }
    // The block reaches a full length on either side of the centre, twice the length of the
    // opening, and has the same depth. Its height is centred on zm, the level about which the
    // views other than 1 are tipped.
    const double x = xMilieu, y = yMilieu, z0 = zm - t.H / 2, z1 = z0 + t.H;
    const double bas[4][2] = {{x - t.L, y + t.W / 2}, {x + t.L, y + t.W / 2},
                              {x + t.L, y - t.W / 2}, {x - t.L, y - t.W / 2}};
    for (int k = 0; k < 4; ++k) {
        blk[3 * k] = bas[k][0], blk[3 * k + 1] = bas[k][1], blk[3 * k + 2] = z0;
        blk[12 + 3 * k] = bas[k][0], blk[12 + 3 * k + 1] = bas[k][1], blk[12 + 3 * k + 2] = z1;
    }
    const double l = t.L / 2, w = t.W / 2, h = t.H;
    // The corner order is what the opening writer reads: 0 to 3 run bottom, bottom, top, top on
    // one face, and 4 and 5 are the bottom of the other.
    const double o[8][3] = {{x + l, y + w, 0}, {x - l, y + w, 0}, {x - l, y + w, h},
                            {x + l, y + w, h}, {x + l, y - w, 0}, {x - l, y - w, 0},
                            {x - l, y - w, h}, {x + l, y - w, h}};
    for (int k = 0; k < 8; ++k)
        for (int c = 0; c < 3; ++c)
            ouv[3 * k + c] = o[k][c];
    // The sizes are in model units, but both writers multiply by the factor, so it is divided out
    // first. After the block is written blk is back in model units, as the opening writer expects.
    for (int i = 0; i < 24; ++i) {
        blk[i] /= f();
        ouv[i] /= f();
    }
    BOITE temporaire;
    int noblo = -1, n = -1;
    int r = ecrit_bloc_quintarlov_58(temporaire.v, couche, 2, 1, blk, &noblo);
    if (r == 0)
        r = ecrit_ouv_quintarlov_58(temporaire.v, couche, 2, blk, ouv, noblo, nomHui, &n);
    if (r == 0) {
        if (vue == 0) {
            r = Manipulation(yMilieu, zm, 0, 4, -PI / 2, &n);
            if (r == 0)
                r = Manipulation(xMilieu, yMilieu, 0, 1, angle, &n);
        } else if (vue == 1) {
            r = Manipulation(xMilieu, yMilieu, 0, 1, angle, &n);
        } else {
            r = Manipulation(xMilieu, zm, 0, 3, PI / 2, &n);
            if (r == 0)
                r = Manipulation(xMilieu, yMilieu, 0, 1, angle - PI / 2, &n);
        }
        if (r != 0 && elt_valide(n))
            supprime_elt(n);
    }
    if (r == 0)
        carre(xdim, xMilieu, yMilieu, cote_carre(t, vue));
    if (noblo > 0)
        supprime_elt(noblo);
    freeC(blk, taille);
    freeC(ouv, taille);
    return r;
}

// ---- layer names ----

int ecrit_couches_nom_quintarlov_58(char* adr, char* nom, char* noms_couches, int nb_noms)
{
    // Writes the layer-name table from names stored one after another, each ended by a zero. When
    // the file cannot be opened, or a line fails, the table is still read back and the panels
    // refreshed, and the result is 0.
    FILE* fic = nullptr;
    if (ftext_open(&fic, adr, nom, 1) == 0 && fic) {
        char dix[16], vingt_cinq[16];
        str_ftoa_trim(dix, 10, 3, 0);
        str_ftoa_trim(vingt_cinq, 25, 3, 0);
        char ligne[400];
        snprintf(ligne, sizeof ligne,
                 "#  Fichier de type couche      : Ne pas modifier cette Ligne :%s:%s:", dix,
                 vingt_cinq);
        bool ok = ftext_ecr(fic, ligne) == 1;
        const char* p = noms_couches;
        // Ten families and ten times 25 layers make 260 lines, matching the 10 and 25 of the
        // heading. Lines beyond the given names are written with an empty name, and names beyond
        // 260 are left out.
        for (int i = 0; ok && i < 10 + 10 * 25; ++i) {
            const char* n = "";
            if (i < nb_noms && p) {
                n = p;
                p += strlen(p) + 1;
            }
            snprintf(ligne, sizeof ligne, "%s   |  1   |  1   |  1", n);
            ok = ftext_ecr(fic, ligne) == 1;
        }
        ftext_close(fic);
    }
    lit_couches_nom(adr, nom);
    reaffiche_panels_complets_occupations();
    return 0;
}

// Gathers family and layer names into one block for the writer above. The ten families take the
// first ten places even when fewer exist, so the layers start at the eleventh name.
void sauver_calques_noms(int nb_familles, int nb_calques, int (*num2nomcalque)(int, char*),
                         char* layfilename)
{
    if (nb_calques < 0)
        nb_calques = 0;
    nb_familles = std::clamp(nb_familles, 0, 10);
    const unsigned int taille = static_cast<unsigned int>(nb_calques) * 40 + 400;
    char* noms = static_cast<char*>(mallocC(taille));
    if (!noms)
        return;
    // The zero fill makes an unused place an empty name, both for missing families and for the
    // layers when no naming function is given.
    memset(noms, 0, taille);
    char* p = noms;
    for (int i = 1; i <= 10; ++i) {
        if (i <= nb_familles)
            p += snprintf(p, 40, "f%d", i);
        // Steps over the terminator, or over one zero byte for a missing family: with two families
        // the block begins with f1, f2 and eight empty names, 14 bytes in all.
        ++p;
    }
    // The function writes straight into the block and must return the length without the
    // terminator, since the next name starts one byte after it. The block counts 40 bytes a name,
    // terminator included.
    for (int j = 0; j < nb_calques && num2nomcalque; ++j)
        p += num2nomcalque(j, p) + 1;
    ecrit_couches_nom_quintarlov_58(sstate[51], layfilename, noms, nb_calques + 10);
    freeC(noms, taille);
}

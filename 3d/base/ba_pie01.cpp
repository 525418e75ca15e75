// Window 17 of the piece: its preparation from a working window, the wire view and the shaded
// view (triangles of the polyhedra sorted into depth bands and painted into a pixel matrix), its
// axes, its release, the new plane of a window, and the full-screen command.
#include "ba_pie.h"

#include "ba_cal.h"
#include "ba_sta.h"
#include "ba_svc.h"
#include "ba_trc.h"
#include "ba_zom.h"
#include "bd_elr.h"
#include "bd_geo.h"
#include "bd_loc.h"
#include "bd_pla.h"
#include "fi_abs.h"
#include "ge_tra.h"
#include "gr_ent.h"
#include "gr_fen.h"
#include "gr_fen_trav.h"
#include "gr_gfx.h"
#include "gr_uti.h"
#include "io_fmn.h"
#include "x11_des.h"
#include "x11_img.h"
#include "x11_pal.h"
#include "x11_sys.h"

#include <algorithm>
#include <cstring>
#include <vector>

// Number of depth bands wanted. cree_matrice_faces clamps it to 1..NBCOUL_FAC_MAX and records the
// count really built in nb_bandes, so a change here acts only at the next build of the face
// matrix.
int NBCOUL_FAC = 43;

namespace {

constexpr int FEN_PIECE = 17;
constexpr int TYPE_POLYEDRE = 80;
constexpr int PREMIER_ELT_PIECE = 4;
// Band b is painted with colour number 16 + b, so 43 bands use colours 16 to 58.
constexpr int COULEUR_BANDE0 = 16;

// Face matrix: nbp_fac points and the face count tab_nbffac[nbt_fac - 1]; every table holds
// exactly what its count says (3 doubles a point or a face, 3 ints a face). The band arrays exist
// only while nbt_fac > 0, nb_bandes of them, each with room for every face.
int nbt_fac = 0;
int nbp_fac = 0;
// The "ori" tables hold piece coordinates and stay fixed once loaded; the "fac" tables are working
// copies projected again for each new view.
double* tab_ptsori = nullptr;
double* tab_ptsfac = nullptr;
GRX_POINT_POLY* tab_polfac = nullptr;
// Point numbers count over the whole matrix, not within one polyhedron.
int32_t* tab_pntfac = nullptr;
double* tab_cenori = nullptr;
double* tab_cenfac = nullptr;
// Running totals of faces: polyhedra of 12, 6 and 8 faces give 12, 18, 26. The last entry is
// therefore the total.
int32_t* tab_nbffac = nullptr;
// Number of entries in use in each band; classe_faces resets and refills it.
int32_t tab_indcol[NBCOUL_FAC_MAX];
int32_t* tab_indfac[NBCOUL_FAC_MAX];
int nb_bandes = 0;

// Size of tab_pixfac. It must change together with the pointer, because kill_matrice_pixel
// computes the freed size from it.
int xmax_fac = 0, ymax_fac = 0;
unsigned char* tab_pixfac = nullptr;

int nb_faces() { return nbt_fac > 0 ? tab_nbffac[nbt_fac - 1] : 0; }

// A zero or negative count gives 0 bytes, which retaille takes as "no table".
unsigned octets(int n, unsigned taille) { return n > 0 ? unsigned(n) * taille : 0u; }

// Gives table t the size nouveau (bytes) from ancien; false, the table unchanged, when memory is short.
bool retaille(void** t, unsigned ancien, unsigned nouveau)
{
    if (nouveau == ancien)
        return true;
    // An empty table is a null pointer, so a later growth from 0 goes through mallocC.
    if (nouveau == 0) {
        freeC(*t, ancien);
        *t = nullptr;
        return true;
    }
    void* n = ancien == 0 ? mallocC(nouveau) : reallocC(*t, ancien, nouveau);
    if (!n)
        return false;
    *t = n;
    return true;
}

// One table to grow. Growth and its undoing in charge_polyedre read the same list, so both work
// out the same sizes.
struct Table {
    void** t;
    unsigned taille;  // bytes an entry
    bool par_point;   // sized by points, else by faces (tab_nbffac: by polyhedra)
};

// The three point numbers of a face, from its first two edges; false when the face names an edge
// or a point that the polyhedron does not have.
bool sommets_face(const int32_t* face, const int32_t* aretes, int nba, int nbs, int32_t p[3])
{
    // Two edges are enough to know a triangle, so the third entry of the face is not read.
    const int32_t e0 = face[0], e1 = face[1];
    if (e0 < 0 || e0 >= nba || e1 < 0 || e1 >= nba)
        return false;
    // Edge ends are offsets into the vertex array, 3 doubles a vertex.
    const int32_t a = aretes[2 * e0], b = aretes[2 * e0 + 1], c = aretes[2 * e1], d = aretes[2 * e1 + 1];
    // The third vertex is the end of the second edge that is not on the first. Edges (0,3) and
    // (3,6): c = 3 equals b, so r = d = 6, and the points are 0, 1 and 2.
    const int32_t r = (c != a && c != b) ? c : d;
    for (int32_t o : {a, b, r})
        if (o < 0 || o % 3 != 0 || o / 3 >= nbs)
            return false;
    p[0] = a / 3, p[1] = b / 3, p[2] = r / 3;
    // Refuses faces without three distinct points. Naming the same edge twice gives r equal to a
    // or b, which is caught here.
    return p[0] != p[1] && p[2] != p[0] && p[2] != p[1];
}

// Appends polyhedron n to the face matrix; false, nothing added, when memory is short.
bool charge_polyedre(int n)
{
    int nbs = 0, nba = 0, nbf = 0;
    void *s = nullptr, *a = nullptr, *f = nullptr;
    // A polyhedron without usable tables adds nothing, yet counts as success: false is kept for
    // lack of memory.
    if (!l_adrpol(0, &nbs, &s, n) || !l_adrpol(1, &nba, &a, n) || !l_adrpol(2, &nbf, &f, n) || !s || !a || !f ||
        nbs <= 0 || nbf <= 0)
        return true;
    const auto* sommets = static_cast<const double*>(s);
    const auto* aretes = static_cast<const int32_t*>(a);
    const auto* faces = static_cast<const int32_t*>(f);
    // Faces are checked before any table grows, so the final count is known and refused faces
    // leave no holes.
    std::vector<int32_t> pnt;
    for (int k = 0; k < nbf; ++k) {
        int32_t p[3];
        if (sommets_face(faces + 3 * k, aretes, nba, nbs, p))
            pnt.insert(pnt.end(), p, p + 3);
    }
    const int nf = int(pnt.size() / 3);
    if (nf == 0)
        return true;
    const int f0 = nb_faces();
    const Table tables[] = {{(void**)&tab_ptsori, 3 * sizeof(double), true},
                            {(void**)&tab_ptsfac, 3 * sizeof(double), true},
                            {(void**)&tab_polfac, sizeof(GRX_POINT_POLY), true},
                            {(void**)&tab_pntfac, 3 * sizeof(int32_t), false},
                            {(void**)&tab_cenori, 3 * sizeof(double), false},
                            {(void**)&tab_cenfac, 3 * sizeof(double), false}};
    // How many tables have already grown, which is what a failure has to shrink back.
    size_t grandies = 0;
    bool ok = true;
    for (const Table& t : tables) {
        // With 8 points loaded and 8 more coming, a table of 3 doubles a point goes from 192 to
        // 384 bytes.
        const int avant = t.par_point ? nbp_fac : f0, apres = t.par_point ? nbp_fac + nbs : f0 + nf;
        if (!retaille(t.t, octets(avant, t.taille), octets(apres, t.taille))) {
            ok = false;
            break;
        }
        ++grandies;
    }
    // Grown last and outside the list: if this one fails it is unchanged, and only the six others
    // need undoing.
    if (ok && !retaille((void**)&tab_nbffac, octets(nbt_fac, 4), octets(nbt_fac + 1, 4)))
        ok = false;
    // nbp_fac and nbt_fac have not moved yet, so the same expressions give back the old sizes,
    // with the arguments swapped.
    if (!ok) {
        for (size_t i = 0; i < grandies; ++i) {
            const Table& t = tables[i];
            const int avant = t.par_point ? nbp_fac : f0, apres = t.par_point ? nbp_fac + nbs : f0 + nf;
            retaille(t.t, octets(apres, t.taille), octets(avant, t.taille));
        }
        return false;
    }
    tab_nbffac[nbt_fac] = f0 + nf;
    // Must come before the proj_3d calls below: it sets the frame of the plane of element n, from
    // which they bring points to piece coordinates.
    calcule_repere_3d(0, l_plan(n));
    double* ori = tab_ptsori + 3 * nbp_fac;
    // proj_3d works in place, hence on a copy; the vertices of the polyhedron itself are left
    // alone.
    memcpy(ori, sommets, octets(nbs, 3 * sizeof(double)));
    proj_3d(nbs, ori);
    for (int k = 0; k < nf; ++k) {
        int32_t* p = tab_pntfac + 3 * (f0 + k);
        // From numbers within the polyhedron to numbers in the matrix: with 8 points already
        // loaded, local point 2 becomes 10.
        for (int i = 0; i < 3; ++i)
            p[i] = nbp_fac + pnt[size_t(3 * k + i)];
        double* c = tab_cenori + 3 * (f0 + k);
        // The centre is taken from the untouched local vertices and then projected once; the
        // points in ori are already projected and would be transformed twice.
        affecte_centre_triangle_3d(sommets + 3 * pnt[size_t(3 * k)], sommets + 3 * pnt[size_t(3 * k + 1)],
                                   sommets + 3 * pnt[size_t(3 * k + 2)], c);
        proj_3d(1, c);
    }
    // The counts move only when every table is filled, since nb_faces and the freed sizes depend
    // on them.
    nbp_fac += nbs;
    ++nbt_fac;
    return true;
}

// Base frame as the source of the projections of the face matrix: its points are in piece
// coordinates already.
void source_piece(void)
{
    static const double I[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    static const double O[3] = {0, 0, 0};
    affecte_repere_elt_3d(I, O);
}

// The pixel matrix in the window as colours: the matrix holds colour numbers.
void montre_matrice(int window)
{
    const unsigned n = unsigned(xmax_fac) * unsigned(ymax_fac);
    std::vector<unsigned char> bvr(size_t(n) * 3);
    // The palette is read once for all 256 numbers, so any byte of the matrix is a valid index.
    int rgb[256][3];
    for (int i = 0; i < 256; ++i)
        grx_recup_rgb(i, rgb[i]);
    for (unsigned i = 0; i < n; ++i) {
        const int* c = rgb[tab_pixfac[i]];
        // Three bytes a pixel, with the components in the reverse of the order grx_recup_rgb gives
        // them.
        bvr[3 * i] = uint8_t(c[2]), bvr[3 * i + 1] = uint8_t(c[1]), bvr[3 * i + 2] = uint8_t(c[0]);
    }
    const int sys = get_nofen_systeme(window);
    grx_alloue_image_reel(1, sys);
    grx_trace_image_reel_xy(1, sys, bvr.data(), tab_pixfac, xmax_fac, ymax_fac, 0, 0);
    grx_desalloue_image_reel(1, sys);
}

// What the preparation of window 17 changes, so that a failure puts it back.
struct Memoire17 {
    int32_t gl, gi, di, cl, bc, nc, bp, np, tp, bf, bd;
    double cf0, cf1;
    char cv[LONG_MASQUE_STATE], fc[LONG_MASQUE_STATE], qk[LONG_MASQUE_STATE], fn[LONG_MASQUE_STATE];
    char pv[LONG_MASQUE_PLAN_STATE], fp[LONG_MASQUE_PLAN_STATE];
    // Window selected at the time of saving; rend_17 selects it again.
    int fenetre;
    // Extent, scales and pixel bounds, which opening and closing the window also set.
    double xut0, xut1, yut0, yut1, xsys, ysys;
    int xg, xd, yb, yh;
};

Memoire17 garde_17(void)
{
    const int w = FEN_PIECE;
    // Values follow the declaration order of Memoire17, so a field added there must be added here
    // at the same place. The ten closing zeros are the six extents and scales and the four pixel
    // bounds, filled below.
    Memoire17 m{gl[w], gi[w], di[w], cl[w], bc[w], nc[w], bp[w], np[w], tp[w], bf[w], bd[w], cf0[w], cf1[w],
                {}, {}, {}, {}, {}, {}, get_fenetre(), 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    memcpy(m.cv, cv[w], LONG_MASQUE_STATE);
    memcpy(m.fc, fc[w], LONG_MASQUE_STATE);
    memcpy(m.qk, qk[w], LONG_MASQUE_STATE);
    memcpy(m.fn, fn[w], LONG_MASQUE_STATE);
    memcpy(m.pv, pv[w], LONG_MASQUE_PLAN_STATE);
    memcpy(m.fp, fp[w], LONG_MASQUE_PLAN_STATE);
    m.xut0 = get_xut_min(w), m.xut1 = get_xut_max(w), m.yut0 = get_yut_min(w), m.yut1 = get_yut_max(w);
    m.xsys = get_xutsys(w), m.ysys = get_yutsys(w);
    m.xg = get_xfen_g(w), m.xd = get_xfen_d(w), m.yb = get_yfen_b(w), m.yh = get_yfen_h(w);
    return m;
}

void rend_17(const Memoire17& m)
{
    const int w = FEN_PIECE;
    gl[w] = m.gl, gi[w] = m.gi, di[w] = m.di, cl[w] = m.cl, bc[w] = m.bc, nc[w] = m.nc, bp[w] = m.bp;
    np[w] = m.np, tp[w] = m.tp, bf[w] = m.bf, bd[w] = m.bd, cf0[w] = m.cf0, cf1[w] = m.cf1;
    memcpy(cv[w], m.cv, LONG_MASQUE_STATE);
    memcpy(fc[w], m.fc, LONG_MASQUE_STATE);
    memcpy(qk[w], m.qk, LONG_MASQUE_STATE);
    memcpy(fn[w], m.fn, LONG_MASQUE_STATE);
    memcpy(pv[w], m.pv, LONG_MASQUE_PLAN_STATE);
    memcpy(fp[w], m.fp, LONG_MASQUE_PLAN_STATE);
    put_xut_min(w, m.xut0), put_xut_max(w, m.xut1), put_yut_min(w, m.yut0), put_yut_max(w, m.yut1);
    put_xutsys(w, m.xsys), put_yutsys(w, m.ysys);
    put_xfen_g(w, m.xg), put_xfen_d(w, m.xd), put_yfen_b(w, m.yb), put_yfen_h(w, m.yh);
    // Selection comes last, once window 17 has its former values back.
    select_fenetre(m.fenetre);
}

// The filters of window w into window 17, whole.
void copie_filtres(int w)
{
    const int d = FEN_PIECE;
    memcpy(cv[d], cv[w], LONG_MASQUE_STATE);
    memcpy(fc[d], fc[w], LONG_MASQUE_STATE);
    memcpy(qk[d], qk[w], LONG_MASQUE_STATE);
    memcpy(fn[d], fn[w], LONG_MASQUE_STATE);
    memcpy(pv[d], pv[w], LONG_MASQUE_PLAN_STATE);
    memcpy(fp[d], fp[w], LONG_MASQUE_PLAN_STATE);
}

void copie_affichage(int w)
{
    const int d = FEN_PIECE;
    gl[d] = gl[w], gi[d] = gi[w], di[d] = di[w], cl[d] = cl[w], bc[d] = bc[w], nc[d] = nc[w], bp[d] = bp[w];
}

// Windows 1 to 16 are accepted. Window 17 is refused because it is the target of the copies.
bool fenetre_valide(int w) { return w >= 1 && w < FEN_PIECE; }

// Both preparations; specific: opened over the window, extent shifted, display switches kept.
int prepare_17(bool specifique, int shaded, int window, int* memo1, int* memo2, int* memo3, int* memo4,
               double matrix[12], double origin[3], const double shift[2])
{
    if (!fenetre_valide(window))
        return 0;
    // Taken before fenetretravail, which changes the extent and bounds of window 17.
    const Memoire17 avant = garde_17();
    const int ordre17 = ordfen[FEN_PIECE];
    const double x0 = get_xut_min(window), x1 = get_xut_max(window), y0 = get_yut_min(window),
                 y1 = get_yut_max(window);
    *memo1 = istate[IS_MODE_XYZ];
    *memo2 = bstate[BS_STOPTRAJET], *memo3 = bstate[BS_REDESSIN_AUTO], *memo4 = bstate[BS_AFFICHAGE_COORDONNEES];
    // Common way back for both failures. It reads the memos just written, so a return of 0 leaves
    // the caller no state to restore.
    auto rend_etats = [&] {
        istate[IS_MODE_XYZ] = *memo1;
        bstate[BS_STOPTRAJET] = *memo2, bstate[BS_REDESSIN_AUTO] = *memo3, bstate[BS_AFFICHAGE_COORDONNEES] = *memo4;
        ordfen[FEN_PIECE] = ordre17;
        rend_17(avant);
    };
    istate[IS_MODE_XYZ] = 3;
    bstate[BS_STOPTRAJET] = bstate[BS_REDESSIN_AUTO] = bstate[BS_AFFICHAGE_COORDONNEES] = 0;
    // The opening code is 0, or the window number plus 100 when opened over a window; kill_xyz and
    // kill_xyz_specif close with the same codes.
    if (fenetretravail(specifique ? window + 100 : 0) != 0) {
        rend_etats();
        return 0;
    }
    // cree_matrice_pixel takes its size from the selected window, so window 17 has to be selected
    // first.
    select_fenetre(FEN_PIECE);
    grx_alloue_image(0);
    // The pixel matrix first: when it cannot be had, the tables and the extent of window 17 are
    // still those of before.
    if (shaded && !cree_matrice_pixel(FEN_PIECE)) {
        // The image and the window go before the states, because closing the window also sets the
        // extent that rend_etats puts back.
        grx_desalloue_image();
        kill_fenetretravail(-1);
        rend_etats();
        return 0;
    }
    // shift is read only in the specific case; cree_xyz passes a null pointer. An extent 0..100
    // shifted by 10 becomes 10..110, the same width.
    const double dx = specifique ? shift[0] : 0, dy = specifique ? shift[1] : 0;
    setscale(x0 + dx, x1 + dx, y0 + dy, y1 + dy);
    if (!specifique)
        copie_affichage(window);
    // The window 17 copy shows the piece of the window it copies.
    bd[FEN_PIECE] = bd[window];
    bf[FEN_PIECE] = bf[window];
    copie_filtres(window);
    // These four get fixed values instead of those of the copied window, unlike in plein_ecran.
    np[FEN_PIECE] = -1;
    tp[FEN_PIECE] = 10;
    cf0[FEN_PIECE] = cf1[FEN_PIECE] = 1.0;
    // Without any face the preparation still succeeds: existe_rendu then gives 0 and the shaded
    // drawing is skipped.
    if (shaded)
        cree_matrice_faces();
    // First drawing in mode 0, which projects and sorts the faces; a later call in mode 2 relies
    // on that work.
    if (specifique)
        plxyz_specif(shaded, 0, matrix, origin);
    else
        plxyz(shaded, 0, matrix);
    return 1;
}

// Undoes a successful prepare_17. The memos must be the ones it filled, and shaded and mode must
// match the opening.
int libere_17(int shaded, int mode, int* memo1, int* memo2, int* memo3, int* memo4)
{
    if (shaded) {
        kill_matrice_faces();
        kill_matrice_pixel();
    }
    grx_desalloue_image();
    istate[IS_MODE_XYZ] = *memo1;
    bstate[BS_STOPTRAJET] = *memo2, bstate[BS_REDESSIN_AUTO] = *memo3, bstate[BS_AFFICHAGE_COORDONNEES] = *memo4;
    kill_fenetretravail(mode);
    return 0;
}

int dessine_17(int shaded, int mode, double matrix[12], const double origin[3])
{
    select_fenetre(FEN_PIECE);
    double inv[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    int err = 0;
    // The window frame is the inverse of the view matrix. It has to be set before anything is
    // drawn, since the projections of the shaded view use it too.
    mat_moins1(matrix, inv, &err);
    affecte_repere_fen_3d(inv, origin);
    if (shaded) {
        if (existe_rendu())
            trace_direct_polygone(matrix, mode, FEN_PIECE);
        return 0;
    }
    double cadre[4];
    cadre_exact_fenetre(FEN_PIECE, cadre);
    plgeo_matcalculee_c(0, FEN_PIECE, 1, 1, cadre, -1);
    if (cl[FEN_PIECE])
        plclf_matcalculee_c(FEN_PIECE, 1, 1, cadre, -1);
    // The shaded branch does not come here: trace_direct_polygone draws the axes and shows the
    // image itself.
    trace_axexyz(matrix);
    grx_trace_image(0);
    return 0;
}

}  // namespace

// The size comes from the selected window, not from the argument. Returns 0 when that window has
// no area or memory is short, leaving no matrix.
int cree_matrice_pixel(int)
{
    kill_matrice_pixel();
    const int n = get_fenetre();
    // Both bounds are inside the window: 0 to 799 makes 800 columns.
    const int l = get_xfen_d(n) - get_xfen_g(n) + 1, h = get_yfen_h(n) - get_yfen_b(n) + 1;
    if (l <= 0 || h <= 0)
        return 0;
    auto* p = static_cast<unsigned char*>(mallocC(unsigned(l) * unsigned(h)));
    if (!p)
        return 0;
    memset(p, 0, size_t(l) * size_t(h));
    tab_pixfac = p;
    xmax_fac = l, ymax_fac = h;
    return 1;
}

int kill_matrice_pixel(void)
{
    if (tab_pixfac)
        freeC(tab_pixfac, unsigned(xmax_fac) * unsigned(ymax_fac));
    tab_pixfac = nullptr;
    xmax_fac = ymax_fac = 0;
    return 0;
}

// Number of polyhedra loaded, used as a yes or no by dessine_17.
int existe_rendu(void) { return nbt_fac; }

int cree_matrice_faces(void)
{
    kill_matrice_faces();
    // Only polyhedra for which tes_pol succeeds are loaded. One that does not fit in memory is
    // left out and the scan goes on.
    for (int n = PREMIER_ELT_PIECE; !fin_elt(n); ++n)
        if (valid_elt(n) && l_type(n) == TYPE_POLYEDRE && tes_pol(n))
            charge_polyedre(n);
    if (nbt_fac == 0)
        return 0;
    const int nb = std::clamp(NBCOUL_FAC, 1, NBCOUL_FAC_MAX);
    for (int b = 0; b < nb; ++b) {
        // All faces may fall in one band, so each band has room for all of them: 1000 faces in 43
        // bands take 172000 bytes.
        tab_indfac[b] = static_cast<int32_t*>(mallocC(octets(nb_faces(), 4)));
        if (!tab_indfac[b]) {
            // Only bands 0 to b - 1 were obtained, and kill_matrice_faces frees nb_bandes of them.
            nb_bandes = b;
            kill_matrice_faces();
            return 0;
        }
        tab_indcol[b] = 0;
    }
    nb_bandes = nb;
    return 1;
}

int kill_matrice_faces(void)
{
    // Read first: the total lives in tab_nbffac, which is freed below, and the size of each face
    // table depends on it.
    const int nf = nb_faces();
    for (int b = 0; b < nb_bandes; ++b) {
        freeC(tab_indfac[b], octets(nf, 4));
        tab_indfac[b] = nullptr;
        tab_indcol[b] = 0;
    }
    nb_bandes = 0;
    freeC(tab_ptsori, octets(nbp_fac, 3 * sizeof(double)));
    freeC(tab_ptsfac, octets(nbp_fac, 3 * sizeof(double)));
    freeC(tab_polfac, octets(nbp_fac, sizeof(GRX_POINT_POLY)));
    freeC(tab_pntfac, octets(nf, 3 * sizeof(int32_t)));
    freeC(tab_cenori, octets(nf, 3 * sizeof(double)));
    freeC(tab_cenfac, octets(nf, 3 * sizeof(double)));
    freeC(tab_nbffac, octets(nbt_fac, 4));
    tab_ptsori = tab_ptsfac = tab_cenori = tab_cenfac = nullptr;
    tab_polfac = nullptr;
    tab_pntfac = tab_nbffac = nullptr;
    nbt_fac = nbp_fac = 0;
    return 0;
}

// Sorts the faces into bands of equal depth by the z of their projected centres. Band 0 has the
// smallest z and trace_direct_polygone paints bands in ascending order, so the largest z is
// painted last.
int classe_faces(void)
{
    const int nf = nb_faces(), n = nb_bandes;
    for (int b = 0; b < n; ++b)
        tab_indcol[b] = 0;
    if (nf == 0 || n == 0)
        return 0;
    double zmin = tab_cenfac[2], zmax = tab_cenfac[2];
    for (int k = 1; k < nf; ++k) {
        zmin = std::min(zmin, tab_cenfac[3 * k + 2]);
        zmax = std::max(zmax, tab_cenfac[3 * k + 2]);
    }
    // tolC keeps the step above zero when all centres share one z; they then all go to band 0.
    const double pas = (zmax - zmin) / n + tolC;
    for (int k = 0; k < nf; ++k) {
        const double z = tab_cenfac[3 * k + 2];
        int j = 0;
        // With z from 0 to 43 and 43 bands the step is just over 1, so z = 10.5 stops at j = 10.
        // The bound n - 1 keeps zmax in the last band whatever the rounding.
        while (j < n - 1 && !(z < zmin + (j + 1) * pas))
            ++j;
        // Within a band, faces stay in the order of their numbers, not of their depth.
        tab_indfac[j][tab_indcol[j]++] = k;
    }
    return 0;
}

// Mode 2 keeps the projected points and the bands of the previous call and recomputes only the
// screen points, so a call in another mode must have come first.
int charge_direct_polygone(int mode)
{
    if (nbt_fac == 0)
        return 1;
    if (mode != 2) {
        // Each view starts again from piece coordinates, because proj_3d overwrites its input and
        // views would otherwise pile up.
        memcpy(tab_ptsfac, tab_ptsori, octets(nbp_fac, 3 * sizeof(double)));
        memcpy(tab_cenfac, tab_cenori, octets(nb_faces(), 3 * sizeof(double)));
        // Loading left the frame of the last polyhedron as the source; it must be replaced before
        // projecting.
        source_piece();
        proj_3d(nbp_fac, tab_ptsfac);
        proj_3d(nb_faces(), tab_cenfac);
        // Needs the projected centres, so it follows both projections.
        classe_faces();
    }
    xpolyline_calcul(tab_ptsfac, tab_polfac, nbp_fac);
    return 1;
}

int trace_direct_polygone(double matrix[12], int mode, int window)
{
    select_fenetre(window);
    charge_direct_polygone(mode);
    if (tab_pixfac) {
        for (int b = 0; b < nb_bandes; ++b) {
            // The modulo keeps the number within a byte: band 250 would get colour 10.
            const auto couleur = static_cast<unsigned char>((b + COULEUR_BANDE0) % 256);
            for (int i = 0; i < tab_indcol[b]; ++i) {
                const int32_t* p = tab_pntfac + 3 * tab_indfac[b][i];
                remplit_tableau_triangles_reel(tab_pixfac, tab_polfac[p[0]], tab_polfac[p[1]], tab_polfac[p[2]],
                                               couleur, ymax_fac, xmax_fac);
            }
        }
        // Shown before the axes are drawn, so that the axes lie over the shaded faces.
        montre_matrice(window);
    }
    trace_axexyz(matrix);
    // The axes went to the off-screen image, which holds the painted matrix too.
    grx_trace_image(0);
    grx_flush_server();
    // Emptied for the next drawing, which would otherwise keep the faces of this view; the matrix
    // itself stays allocated.
    if (tab_pixfac)
        memset(tab_pixfac, 0, size_t(xmax_fac) * size_t(ymax_fac));
    return 0;
}

int trace_axexyz(double matrix[12])
{
    const int w = FEN_PIECE;
    const double x0 = get_xut_min(w), x1 = get_xut_max(w), y0 = get_yut_min(w), y1 = get_yut_max(w);
    // Corner at 80% of the width and 10% of the height: an extent 0..100 by 0..50 puts it at (80,
    // 5).
    const double o[3] = {0.2 * x0 + 0.8 * x1, 0.9 * y0 + 0.1 * y1, 0};
    // Size unit, one fiftieth of the height. The floor keeps the longest axis, 5 * s, at tolC or
    // more in a very small extent.
    const double s = std::max((y1 - y0) / 50, tolC / 5);
    double inv[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    int err = 0;
    mat_moins1(matrix, inv, &err);
    // Lengths in the ratio 3:2:1, so that the axes can be told apart; for a height of 50 they are
    // 5, 3.33 and 1.67. The inverse matrix then turns them as the view is turned.
    double v[3][3] = {{5 * s, 0, 0}, {0, 10 * s / 3, 0}, {0, 0, 5 * s / 3}};
    for (auto& a : v)
        mat_coo(inv, a, a);
    for (int k = 0; k < 3; ++k) {
        double seg[6] = {o[0], o[1], o[2], o[0] + v[k][0], o[1] + v[k][1], o[2] + v[k][2]};
        trace_axe_uni_c(w, 11 + k, seg, s);
    }
    // The nine other edges of the box spanned by the three axes.
    auto coin = [&](int m, double* p) {
        for (int i = 0; i < 3; ++i)
            p[i] = o[i] + ((m & 1) ? v[0][i] : 0) + ((m & 2) ? v[1][i] : 0) + ((m & 4) ? v[2][i] : 0);
    };
    // Each edge joins corner m to the same corner less one bit, which gives 12. The three with m
    // == bit start from the origin and are the axes already drawn, leaving 9.
    for (int m = 1; m < 8; ++m)
        for (int bit = 1; bit < 8; bit <<= 1) {
            if (!(m & bit) || m == bit)
                continue;
            double tr[9] = {0};
            coin(m - bit, tr);
            coin(m, tr + 3);
            trace_elt(tr, nullptr, 2, 7, w, 0, nullptr, 0, 0);
        }
    return 0;
}

int cree_xyz(int shaded, int window, int* memo1, int* memo2, int* memo3, int* memo4, double matrix[12])
{
    double o[3] = {0, 0, 0};
    return prepare_17(false, shaded, window, memo1, memo2, memo3, memo4, matrix, o, nullptr);
}

int cree_xyz_specif(int shaded, int window, int* memo1, int* memo2, int* memo3, int* memo4, double matrix[12],
                    double origin[3], double shift[2])
{
    return prepare_17(true, shaded, window, memo1, memo2, memo3, memo4, matrix, origin, shift);
}

int plxyz(int shaded, int mode, double matrix[12])
{
    const double o[3] = {0, 0, 0};
    return dessine_17(shaded, mode, matrix, o);
}

int plxyz_specif(int shaded, int mode, double matrix[12], double origin[3])
{
    return dessine_17(shaded, mode, matrix, origin);
}

int kill_xyz(int shaded, int* memo1, int* memo2, int* memo3, int* memo4)
{
    return libere_17(shaded, 0, memo1, memo2, memo3, memo4);
}

// window must be the one given to cree_xyz_specif, as the closing code is made from it.
int kill_xyz_specif(int shaded, int window, int* memo1, int* memo2, int* memo3, int* memo4)
{
    return libere_17(shaded, window + 100, memo1, memo2, memo3, memo4);
}

// Gives the window its new plane and the extent of window 17, moves it to the head of the order
// and redraws it. Returns 0 in every case, including a refused window number.
int trace_plan_specif(int window, int plane, int plane_kind, double coefficient1, double coefficient2)
{
    if (!fenetre_valide(window))
        return 0;
    np[window] = plane;
    tp[window] = plane_kind;
    cf0[window] = coefficient1;
    cf1[window] = coefficient2;
    int k = 1;
    while (k <= istate[IS_NB_FENETRES] && ordfen[k] != window)
        ++k;
    // The windows ahead of it move down one place: order 3, 1, 2 with window 2 becomes 2, 3, 1. A
    // window not in the list leaves the order as it is.
    if (k <= istate[IS_NB_FENETRES]) {
        for (; k > 1; --k)
            ordfen[k] = ordfen[k - 1];
        ordfen[1] = window;
    }
    // Window 17 must still hold the extent of the view when this is called, since it is read from
    // there.
    const double x0 = get_xut_min(FEN_PIECE), x1 = get_xut_max(FEN_PIECE), y0 = get_yut_min(FEN_PIECE),
                 y1 = get_yut_max(FEN_PIECE);
    select_fenetre(window);
    setscale(x0, x1, y0, y1);
    memozoom(window);
    redessine_c(window, 0);
    return 0;
}

int plein_ecran(int code, int)
{
    allumefctm(code, istate[IS_COULEUR_FONCTION]);
    PARAM_MIRE mire{};
    int fen = 0, r = 0;
    double x = 0, y = 0;
    // RETOUR only asks again; the loop ends on a chosen window or on another code.
    do
        r = entreed(223, 0, &mire, &fen, &x, &y);
    while (r == RETOUR);
    if (r == 0 && fenetre_valide(fen)) {
        const int m23 = bstate[BS_STOPTRAJET], m13 = bstate[BS_AFFICHAGE_COORDONNEES];
        bstate[BS_STOPTRAJET] = bstate[BS_AFFICHAGE_COORDONNEES] = 0;
        if (fenetretravail(0) == 0) {
            const int d = FEN_PIECE;
            const double x0 = get_xut_min(fen), x1 = get_xut_max(fen), y0 = get_yut_min(fen),
                         y1 = get_yut_max(fen);
            select_fenetre(d);
            setscale(x0, x1, y0, y1);
            copie_affichage(fen);
            // Here the plane values are copied too, so the full screen shows the same view as the
            // chosen window.
            np[d] = np[fen], tp[d] = tp[fen], cf0[d] = cf0[fen], cf1[d] = cf1[fen];
            bd[d] = bd[fen], bf[d] = bf[fen];
            memcpy(ma[d], ma[fen], sizeof ma[d]);
            copie_filtres(fen);
            plall_c(d, 1);
            grx_flush_server();
            xwait();
            // Put back before closing, so that kill_fenetretravail runs with the user's setting;
            // BS_STOPTRAJET stays off until the window is closed.
            bstate[BS_AFFICHAGE_COORDONNEES] = m13;
            kill_fenetretravail(0);
        }
        // Needed as well when the window could not be opened, as the block above is then skipped.
        bstate[BS_AFFICHAGE_COORDONNEES] = m13;
        bstate[BS_STOPTRAJET] = m23;
    }
    allumefctm(code, 15);
    // A cancelled choice is reported as 0, like a normal end; other codes go back to the caller.
    return r == ANNULE ? 0 : r;
}

// Export tables made on first use (layers, line types, coordinate systems, shape files,
// obstacle blocks), their listings in the info file, and the world-to-object maths.
#include "dw_aca.h"
#include "dw_inp.h"
#include "dw_out.h"

#include "ba_cal.h"
#include "bd_loc.h"
#include "bd_pla.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <strings.h>

// Every table holds one entry per program value, in the order of creation; entries are never
// removed during an export. The counts of layers, UCS, shape files and blocks are the import's
// (dw_inp.h): an import and an export never run together, and each empties its tables.
OUT_LAYER* outlayer = nullptr;
OUT_LTYPE* outltype = nullptr;
int numltypes = 0;
OUT_UCS* outucs = nullptr;
OUT_SHAPEFILE* outshapefile = nullptr;
OUT_BLKHEADER* outblkheader = nullptr;
// Holds the matrix of the last MakeWcsToEcsMat call and starts as the identity. The point and
// angle conversions below read it, so it must be set for the current extrusion before they run.
double wcstoecsmat[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};

namespace {

// Grows table t of n entries by one; false (the table unchanged) when memory runs out.
template <class T>
bool agrandit(T*& t, int n)
{
    // The result goes to p first, so a failed call leaves t pointing at the old entries. The count
    // n is a copy: the caller raises its own count once the new entry is in use.
    void* p = reallocC(t, unsigned(n * sizeof(T)), unsigned((n + 1) * sizeof(T)));
    if (!p)
        return false;
    t = static_cast<T*>(p);
    // Grown memory has no defined content, so the new entry is cleared before anyone fills it.
    std::memset(&t[n], 0, sizeof(T));
    return true;
}

// Pointer and count are reset together: the next lookup then finds an empty table and starts a new
// one, and a second call does nothing.
template <class T>
void libere(T*& t, int& n)
{
    if (t)
        reallocC(t, unsigned(n * sizeof(T)), 0);
    t = nullptr;
    n = 0;
}

// Cuts src to n - 1 characters and always ends it with a null. The "%s" keeps a percent sign
// inside a name from being read as a format.
void copie_nom(char* dst, size_t n, const char* src) { snprintf(dst, n, "%s", src); }

// Indexed by layer number minus 256: layer 256 gives Simple_View_3D, 260 gives Complete_View_3D
// and 264 gives Rendering_View_3D. The order is therefore fixed.
const char* const noms_vues[] = {"Simple_View_3D",         "Simple_View_2D_Above",  "Simple_View_2D_Front",
                                 "Simple_View_2D_Side",    "Complete_View_3D",      "Complete_View_2D_Above",
                                 "Complete_View_2D_Front", "Complete_View_2D_Side", "Rendering_View_3D"};

// A positive segment is a dash, a negative one a gap and 0.0 a dot. Only the first nb segments
// count, and longueur must equal the sum of their absolute values: for CENTER 1.25 + 0.25 + 0.25 +
// 0.25 = 2.0.
struct TypeTrait {
    const char* nom;
    const char* texte;
    int nb;
    double longueur;
    double segments[6];
};

// Program line type n is row n - 1, so 1 is CENTER and 7 is PHANTOM. Type 0 has no row, because
// LtypeZorToAcad answers it with the drawing's first line type. A new row also needs the range
// test there widened.
const TypeTrait types_trait[7] = {
    {"CENTER", "____ _ ____ _ ____ _ ____ _ ____ _ ____ _ ____ ", 4, 2.0, {1.25, -0.25, 0.25, -0.25}},
    {"DASHED", "__ __ __ __ __ __ __ __ __ __ __ __ __ __ __ __", 2, 0.75, {0.5, -0.25}},
    {"DOT", ". . . . . . . . . . . . . . . . . . . . . . . .", 2, 0.25, {0.0, -0.25}},
    {"HIDDEN", "__ __ __ __ __ __ __ __ __ __ __ __ __ __ __ __", 2, 0.375, {0.25, -0.125}},
    {"DASHDOT", "__ . __ . __ . __ . __ . __ . __ . __ . __ . __", 4, 1.0, {0.5, -0.25, 0.0, -0.25}},
    {"DIVIDE", "____ . . ____ . . ____ . . ____ . . ____ . . __", 6, 1.25, {0.5, -0.25, 0.0, -0.25, 0.0, -0.25}},
    {"PHANTOM", "______  __  __  ______  __  __  ______  __  __ ", 6, 2.5,
     {1.25, -0.25, 0.25, -0.25, 0.25, -0.25}},
};

struct Police {
    const char* zor;
    const char* acad;
};

// Font names are matched exactly, case included. A font missing from this list gets no shape file
// entry.
const Police polices[] = {
    {"COMPLEX.ASC", "COMPLEX"}, {"GOTHIC.ASC", "GOTHICE"},   {"GREC.ASC", "GREEKC"},     {"ISO.ASC", "ISOCP"},
    {"ITALIC.ASC", "ITALIC"},   {"ROMAN.ASC", "ROMANC"},     {"ROMAND.ASC", "ROMAND"},   {"ROMANS.ASC", "ROMANS"},
    {"ROMANT.ASC", "ROMANT"},   {"SCRIPTC.ASC", "SCRIPTC"},  {"SCRIPTS.ASC", "SCRIPTS"}, {"SIMPLEX.ASC", "SIMPLEX"},
};

// Needs ltype from 1 to 7, since it indexes types_trait unchecked, and writes into the shared
// record adtb. Every segment is reset first, so those beyond the pattern's own count keep no shape
// data from an earlier use.
void FillLtypeStructure(int ltype)
{
    adltpstru& l = adtb->ltype;
    l.flag = 64;
    for (adltpsegstru& s : l.segdata) {
        s.complexshapecode = 0;
        s.scale = 1.0;
        s.rotang = 0;
        s.xoffset = s.yoffset = 0;
        std::memset(s.shapeentryobjhandle, 0, sizeof s.shapeentryobjhandle);
        s.shapeflag = 0;
        s.stroffset = 0;
    }
    const TypeTrait& t = types_trait[ltype - 1];
    copie_nom(l.name, sizeof l.name, t.nom);
    copie_nom(l.text, sizeof l.text, t.texte);
    l.numlinetypesegs = int16_t(t.nb);
    l.patternlength = t.longueur;
    for (int i = 0; i < t.nb; i++)
        l.segdata[i].val = t.segments[i];
}

void FillShptbStructure(const char* nom)
{
    adshptbstru& s = adtb->shape;
    s.flag = 64;
    s.lastshapeheight = 2.5;
    copie_nom(s.name, sizeof s.name, nom);
    copie_nom(s.file, sizeof s.file, nom);
}

// The block name of an obstacle: its first 32 characters, "." and "|" made "_"; when an earlier
// obstacle took that name, a counter replaces its end so that no two blocks share a name.
bool nom_bloc_pris(const char* nom)
{
    // The comparison ignores case, while obstacles themselves are told apart by case. "Desk" and
    // "DESK" are thus two obstacles whose block names clash, and the second one takes a counter.
    for (int i = 0; i < numblockheaders; i++)
        if (strcasecmp(outblkheader[i].nameacad, nom) == 0)
            return true;
    return false;
}

// Builds the name afresh from the obstacle at each try, so counters do not pile up: "A.B" gives
// "A_B", then "A_B1", then "A_B2", never "A_B12" on the second retry.
void nom_bloc(const char* obstacle, int essai, char nom[AD_NAME])
{
    copie_nom(nom, AD_NAME, obstacle);
    for (char* c = nom; *c; c++)
        if (*c == '.' || *c == '|')
            *c = '_';
    if (essai == 0)
        return;
    char compte[16];
    const int k = snprintf(compte, sizeof compte, "%d", essai);
    const size_t l = strlen(nom);
    // The counter is appended when it fits, otherwise it overwrites the last k characters. With a
    // full name and counter 12, writing starts two characters before the end. The copy of k + 1
    // bytes brings the closing null along.
    const size_t debut = l + size_t(k) > AD_NAME - 1 ? AD_NAME - 1 - size_t(k) : l;
    std::memcpy(nom + debut, compte, size_t(k) + 1);
}

double produit(const double* a, const double* b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }

// A null vector is left as it is, which avoids a division by zero.
void norme(double* v)
{
    const double l = std::sqrt(produit(v, v));
    if (l > 0)
        for (int i = 0; i < 3; i++)
            v[i] /= l;
}

}  // namespace

// Returns the handle of the layer's table entry, creating layer and entry at the first request. If
// the table can't grow, handle is left as the caller passed it. Creation overwrites adtb, so a
// caller must not keep unfinished data there.
void LayerZorToAcad(int layer, AD_OBJHANDLE handle)
{
    for (int i = 0; i < numlayers; i++)
        if (outlayer[i].layerzor == layer) {
            std::memcpy(handle, outlayer[i].layerobjhandleacad, sizeof(AD_OBJHANDLE));
            return;
        }
    if (!agrandit(outlayer, numlayers))
        return;
    adSetDefaultLayer(adtb);
    // Layers above the views are named by their number too: one kit default name for all of
    // them would be refused after the first.
    if (layer >= 256 && layer <= 264)
        copie_nom(adtb->lay.name, sizeof adtb->lay.name, noms_vues[layer - 256]);
    else
        snprintf(adtb->lay.name, sizeof adtb->lay.name, "%d", layer);
    // This is the handle LtypeZorToAcad gives for line type 0, so new layers start with that line
    // type.
    std::memcpy(adtb->lay.linetypeobjhandle, firstltypeobjhandle, sizeof(AD_OBJHANDLE));
    adGenerateObjhandle(dwghandle, adtb->lay.objhandle);
    // A name the drawing holds already (its own layer "0") is that layer.
    if (!adAddLayer(dwghandle, adtb) && aderror == AD_ERR_DUPLICATE) {
        // The scan reads into its own record, because adtb still holds the name being compared and
        // receives the handle that is found.
        AD_TB lu;
        adStartLayerGet(dwghandle);
        while (adGetLayer(dwghandle, &lu))
            if (strcasecmp(lu.lay.name, adtb->lay.name) == 0 && !lu.lay.purgedflag)
                std::memcpy(adtb->lay.objhandle, lu.lay.objhandle, sizeof(AD_OBJHANDLE));
    }
    OUT_LAYER& e = outlayer[numlayers++];
    e.layerzor = layer;
    // Copied after the duplicate case is settled, so the table keeps the handle of the layer
    // really in the drawing, and later lookups need no scan.
    std::memcpy(e.layerobjhandleacad, adtb->lay.objhandle, sizeof(AD_OBJHANDLE));
    copie_nom(e.nameacad, sizeof e.nameacad, adtb->lay.name);
    std::memcpy(handle, e.layerobjhandleacad, sizeof(AD_OBJHANDLE));
}

// Same find-or-create scheme as for layers, except that type 0 is answered directly and never
// enters the table.
void LtypeZorToAcad(int ltype, AD_OBJHANDLE handle)
{
    if (ltype == 0) {
        std::memcpy(handle, firstltypeobjhandle, sizeof(AD_OBJHANDLE));
        return;
    }
    for (int i = 0; i < numltypes; i++)
        if (outltype[i].ltypezor == ltype) {
            std::memcpy(handle, outltype[i].ltypeobjhandleacad, sizeof(AD_OBJHANDLE));
            return;
        }
    // The range is tested before the table grows, so a number outside 1 to 7 adds no entry and
    // leaves handle unchanged.
    if (ltype < 1 || ltype > 7 || !agrandit(outltype, numltypes))
        return;
    adSetDefaultLinetype(adtb);
    FillLtypeStructure(ltype);
    adGenerateObjhandle(dwghandle, adtb->ltype.objhandle);
    adAddLinetype(dwghandle, adtb);
    OUT_LTYPE& e = outltype[numltypes++];
    e.ltypezor = ltype;
    std::memcpy(e.ltypeobjhandleacad, adtb->ltype.objhandle, sizeof(AD_OBJHANDLE));
    copie_nom(e.nameacad, sizeof e.nameacad, adtb->ltype.name);
    std::memcpy(handle, e.ltypeobjhandleacad, sizeof(AD_OBJHANDLE));
}

// Shifts 9..255 down to 1..247: 9 gives 1 and 255 gives 247. Values outside that range, such as 8
// or 256, give 0.
short ColorZorToAcad(int color) { return color >= 9 && color <= 255 ? short(color - 8) : 0; }

// The plan number serves only as key and name. The axes come from proj_3d and rotproj_3d, which
// aren't given the plan, so its projection must be the current one at the first request. Later
// requests return the stored extrusion.
void PlanZorToAcad(int plan, double* extrusion)
{
    for (int i = 0; i < numucs; i++)
        if (outucs[i].planzor == plan) {
            std::memcpy(extrusion, outucs[i].extrusionacad, 3 * sizeof(double));
            return;
        }
    if (!agrandit(outucs, numucs))
        return;
    std::memset(adtb, 0, sizeof *adtb);
    aducsstru& u = adtb->ucs;
    u.purgedflag = 0;
    u.xrefindex = -1;
    u.flag = 0;
    snprintf(u.name, sizeof u.name, "%d", plan);
    u.org[0] = u.org[1] = u.org[2] = 0;
    // The origin is a point and goes through proj_3d, whereas the axes are directions and go
    // through rotproj_3d.
    proj_3d(1, u.org);
    u.xdir[0] = 1, u.xdir[1] = 0, u.xdir[2] = 0;
    rotproj_3d(1, u.xdir);
    u.ydir[0] = 0, u.ydir[1] = 1, u.ydir[2] = 0;
    rotproj_3d(1, u.ydir);
    adGenerateObjhandle(dwghandle, u.objhandle);
    u.xdblob = nullptr;
    adAddUcs(dwghandle, adtb);
    OUT_UCS& e = outucs[numucs++];
    e.planzor = plan;
    // The plane's own Z axis, turned like the X and Y axes above, is its normal and so the
    // extrusion of what is drawn in it.
    e.extrusionacad[0] = 0, e.extrusionacad[1] = 0, e.extrusionacad[2] = 1;
    rotproj_3d(1, e.extrusionacad);
    snprintf(e.nameacad, sizeof e.nameacad, "%d", plan);
    std::memcpy(extrusion, e.extrusionacad, 3 * sizeof(double));
}

void FontZorToAcad(const char* font, AD_OBJHANDLE handle)
{
    for (int i = 0; i < numshapefiles; i++)
        if (strcmp(outshapefile[i].fontzor, font) == 0) {
            std::memcpy(handle, outshapefile[i].shapefileobjhandleacad, sizeof(AD_OBJHANDLE));
            return;
        }
    const char* acad = nullptr;
    for (const Police& p : polices)
        if (strcmp(p.zor, font) == 0)
            acad = p.acad;
    // An unknown font stops here before the table grows, leaving handle as it came.
    if (!acad || !agrandit(outshapefile, numshapefiles))
        return;
    adSetDefaultShapefile(adtb);
    FillShptbStructure(acad);
    adGenerateObjhandle(dwghandle, adtb->shape.objhandle);
    adAddShapefile(dwghandle, adtb);
    OUT_SHAPEFILE& e = outshapefile[numshapefiles++];
    copie_nom(e.fontzor, sizeof e.fontzor, font);
    std::memcpy(e.shapefileobjhandleacad, adtb->shape.objhandle, sizeof(AD_OBJHANDLE));
    copie_nom(e.nameacad, sizeof e.nameacad, acad);
    std::memcpy(handle, e.shapefileobjhandleacad, sizeof(AD_OBJHANDLE));
}

// Finds or creates the block of an obstacle. The name must be free both in this table and in the
// drawing, so the first loop skips names the table holds and the second lets the kit decide.
void ObstacleZorToAcad(const char* obstacle, AD_OBJHANDLE handle)
{
    for (int i = 0; i < numblockheaders; i++)
        if (strcmp(outblkheader[i].obszor, obstacle) == 0) {
            std::memcpy(handle, outblkheader[i].blockheaderobjhandleacad, sizeof(AD_OBJHANDLE));
            return;
        }
    if (!agrandit(outblkheader, numblockheaders))
        return;
    char nom[AD_NAME];
    int essai = 0;
    for (nom_bloc(obstacle, essai, nom); nom_bloc_pris(nom); nom_bloc(obstacle, ++essai, nom)) {
    }
    // A name the drawing holds already (a block of its own) is refused by the kit: next counter.
    for (;; nom_bloc(obstacle, ++essai, nom)) {
        // The record is rebuilt with a new handle at each try, as the name has changed.
        std::memset(adtb, 0, sizeof *adtb);
        adblkhstru& b = adtb->blkh;
        b.flag = 64;
        copie_nom(b.name, sizeof b.name, nom);
        b.purgedflag = 0;
        b.xrefindex = -1;
        adGenerateObjhandle(dwghandle, b.objhandle);
        b.xrefblkisoverlaid = 0;
        b.xdblob = nullptr;
        b.entitylist = nullptr;
        b.ad3vectorize = 0;
        // Only a duplicate name leads to another try. Success, a different error or counter 9999
        // ends the loop.
        if (adAddBlockheader(dwghandle, adtb) || aderror != AD_ERR_DUPLICATE || essai >= 9999)
            break;
    }
    OUT_BLKHEADER& e = outblkheader[numblockheaders++];
    copie_nom(e.obszor, sizeof e.obszor, obstacle);
    std::memcpy(e.blockheaderobjhandleacad, adtb->blkh.objhandle, sizeof(AD_OBJHANDLE));
    copie_nom(e.nameacad, sizeof e.nameacad, adtb->blkh.name);
    std::memcpy(handle, e.blockheaderobjhandleacad, sizeof(AD_OBJHANDLE));
    // Comes last, when the entry is counted and handle is set: a lookup of this obstacle during
    // the filling would find this block instead of creating another.
    FillBlockEntitylist(obstacle, e.blockheaderobjhandleacad);
}

// Lists the entries in order of creation, so it must run before FreeLayerZorToAcad, after which
// only the heading would appear. A 20-character field and two spaces line the values up with the
// heading's second column.
void PrintLayerZorToAcad(void)
{
    InfoFilePrintf("\n");
    InfoFilePrintf("Layer In              Layer Out\n");
    InfoFilePrintf("--------              ---------\n");
    for (int i = 0; i < numlayers; i++)
        InfoFilePrintf("%-20d  %s\n", outlayer[i].layerzor, outlayer[i].nameacad);
}

void PrintLtypeZorToAcad(void)
{
    InfoFilePrintf("\n");
    InfoFilePrintf("Linetype In           Linetype Out\n");
    InfoFilePrintf("-----------           ------------\n");
    // Written by hand, since type 0 has no table entry.
    InfoFilePrintf("%-20d  %s\n", 0, "CONTINUOUS");
    for (int i = 0; i < numltypes; i++)
        InfoFilePrintf("%-20d  %s\n", outltype[i].ltypezor, outltype[i].nameacad);
}

void PrintPlanZorToAcad(void)
{
    InfoFilePrintf("\n");
    InfoFilePrintf("Ucs In                Ucs Out\n");
    InfoFilePrintf("------                -------\n");
    // A UCS is named by its plan number, so both columns show the same number.
    for (int i = 0; i < numucs; i++)
        InfoFilePrintf("%-20d  %s\n", outucs[i].planzor, outucs[i].nameacad);
}

void PrintFontZorToAcad(void)
{
    InfoFilePrintf("\n");
    InfoFilePrintf("Shapefile In          Shapefile Out\n");
    InfoFilePrintf("------------          -------------\n");
    for (int i = 0; i < numshapefiles; i++)
        InfoFilePrintf("%-20s  %s\n", outshapefile[i].fontzor, outshapefile[i].nameacad);
}

void PrintObstacleZorToAcad(void)
{
    InfoFilePrintf("\n");
    InfoFilePrintf("Block In              Block Out\n");
    InfoFilePrintf("--------              ---------\n");
    for (int i = 0; i < numblockheaders; i++)
        InfoFilePrintf("%-20s  %s\n", outblkheader[i].obszor, outblkheader[i].nameacad);
}

// Freeing also forgets which values were already exported: a request made afterwards would create
// its table entry again. The listings must therefore come first.
void FreeLayerZorToAcad(void) { libere(outlayer, numlayers); }
void FreeLtypeZorToAcad(void) { libere(outltype, numltypes); }
void FreePlanZorToAcad(void) { libere(outucs, numucs); }
void FreeFontZorToAcad(void) { libere(outshapefile, numshapefiles); }
void FreeObstacleZorToAcad(void) { libere(outblkheader, numblockheaders); }

// Builds the object axes from the normal by the arbitrary axis rule of the DXF format. The
// extrusion must have length 1, as it is stored without being normalised. For (0, 0, 1), Ax is (1,
// 0, 0) and Ay is (0, 1, 0), the identity; for (1, 0, 0), Ax is (0, 1, 0) and Ay is (0, 0, 1).
void MakeWcsToEcsMat(const double* extrusion)
{
    const double seuil = 1.0 / 64.0;
    double w[3] = {0, 0, 1};
    // World Z is the helper axis unless the normal is nearly parallel to it, where their cross
    // product would almost vanish; world Y then replaces it. An x of 0.01 with y 0 selects Y,
    // while 0.02 keeps Z, the limit being 0.015625. Readers of the drawing apply the same limit,
    // so it can't be changed freely.
    if (std::fabs(extrusion[0]) < seuil && std::fabs(extrusion[1]) < seuil)
        w[0] = 0, w[1] = 1, w[2] = 0;
    double ax[3], ay[3];
    vect_3d(w, extrusion, ax);
    norme(ax);
    vect_3d(extrusion, ax, ay);
    norme(ay);
    // Columns Ax, Ay, N: mat_coo of a world point gives (Ax . v, Ay . v, N . v).
    for (int i = 0; i < 3; i++) {
        wcstoecsmat[3 * i] = ax[i];
        wcstoecsmat[3 * i + 1] = ay[i];
        wcstoecsmat[3 * i + 2] = extrusion[i];
    }
}

// Converts n points of three coordinates in place, first from the working plane to world, then to
// object coordinates. When proj is zero the points are taken as world points already.
void PointFromZorToWcsToEcs(int n, double* pts)
{
    if (proj)
        proj_3d(n, pts);
    for (int i = 0; i < n; i++)
        mat_coo(wcstoecsmat, pts + 3 * i, pts + 3 * i);
}

namespace {

// Measures the direction from o to x after conversion and adds a. Both points are overwritten when
// ecs is true. Subtracting o removes any displacement, leaving only the rotation.
double angle_de(double* o, double* x, double a, bool ecs)
{
    if (ecs) {
        PointFromZorToWcsToEcs(1, o);
        PointFromZorToWcsToEcs(1, x);
    }
    double r = angle(x[0] - o[0], x[1] - o[1]) + a;
    // A negative sum gains one turn: direction 0 with a = -pi/2 gives 3pi/2. Values within tolmC
    // below zero stay, so rounding doesn't turn 0 into a full turn. Sums above a full turn aren't
    // reduced.
    if (r < -tolmC)
        r += 2 * piC;
    return r;
}

}  // namespace

double AngleFromZorToWcsToEcs(double a)
{
    double o[3] = {0, 0, 0}, x[3] = {1, 0, 0};
    return angle_de(o, x, a, true);
}

// The matrix is applied first, then the plane and object conversions inside angle_de; the order
// matters because mat works in the plane's coordinates.
double AngleFromMatToZorToWcsToEcs(const double* mat, double a)
{
    const double zero[3] = {0, 0, 0}, un[3] = {1, 0, 0};
    double o[3], x[3];
    mat_coo(mat, zero, o);
    mat_coo(mat, un, x);
    return angle_de(o, x, a, true);
}

// Stops after the matrix: passing false skips the plane and the object axes, so wcstoecsmat has no
// influence here.
double AngleFromMatToWcs(const double* mat, double a)
{
    const double zero[3] = {0, 0, 0}, un[3] = {1, 0, 0};
    double o[3], x[3];
    mat_coo(mat, zero, o);
    mat_coo(mat, un, x);
    return angle_de(o, x, a, false);
}

// Import tables: line types, layers, coordinate systems, text styles and block headers of a
// drawing, by kit handle, with what each becomes in the modeller; the colour mapping; the
// coordinate changes; the header, segment and arc steps that every converted entity shares.
#include "dw_inp.h"
#include "dw_aca.h"

#include "ba_cal.h"
#include "ba_sta.h"
#include "bd_cou.h"
#include "bd_geo.h"
#include "bd_his.h"
#include "bd_loc.h"
#include "bd_pla.h"
#include "ge_pla.h"
#include "zvco.h"

#include <cmath>
#include <cstring>

// Turns the symbol tables of a drawing into modeller numbers and then builds lines and arcs from
// its entities. The Fill functions store one row each with its handle and its modeller equivalent,
// and the Find functions search those rows by handle, or by normal for planes. Line types must be
// filled before layers, because a layer resolves its line type as it is stored. A stack of nested
// inserts holds the transforms and the by block attributes. For an entity, the attributes are
// resolved first, which also sets the shared proj flag, then its points go through the ECS matrix
// if needed, the inserts from the innermost out, and the projection.
int numlinetypes = 0, numlayers = 0, numucs = 0, numshapefiles = 0, numblockheaders = 0;
DW_LTYPE* dwltype = nullptr;
DW_LAYER* dwlayer = nullptr;
DW_UCS* dwucs = nullptr;
DW_SHPFILE* dwshpfile = nullptr;
DW_BLKHEADER* dwblkheader = nullptr;

namespace {

// The previous pointer is overwritten, not freed, so a table in use must go through libere_table
// first. An empty table (number 0 or less) counts as success; 0 is returned only when memory runs
// out. In both cases num stays 0, so the searches find nothing and the Fill functions refuse every
// index.
template <class T>
int alloue_table(int number, int& num, T*& rows)
{
    num = 0;
    rows = nullptr;
    if (number <= 0)
        return 1;
    rows = static_cast<T*>(mallocC(static_cast<unsigned>(number) * sizeof(T)));
    if (!rows)
        return 0;
    std::memset(static_cast<void*>(rows), 0, static_cast<size_t>(number) * sizeof(T));
    num = number;
    return 1;
}

// freeC is given the size as well as the pointer, so num must match what was allocated. FindUcsZor
// keeps to this by raising numucs together with the block. Calling it twice does no harm, since
// the pointer is null after the first call.
template <class T>
void libere_table(int& num, T*& rows)
{
    if (rows)
        freeC(rows, static_cast<unsigned>(num) * sizeof(T));
    rows = nullptr;
    num = 0;
}

// Linear search on the raw bytes of the handle. The first row wins if a handle occurs twice, and
// -1 means not found, which each caller turns into its own default.
template <class T>
int cherche(const T* rows, int num, const AD_OBJHANDLE handle)
{
    for (int i = 0; i < num; i++)
        if (std::memcmp(rows[i].objhandle, handle, sizeof(AD_OBJHANDLE)) == 0)
            return i;
    return -1;
}

// The array is taken by reference so that N is its real size. A longer name is cut to N - 1
// characters and the result is always terminated. nom itself must not be null.
template <size_t N>
void copie_nom(char (&champ)[N], const char* nom)
{
    const size_t n = strnlen(nom, N - 1);
    std::memcpy(champ, nom, n);
    champ[n] = 0;
}

// Exact, case-sensitive match on French and English names, the 2 and X2 variants giving the same
// type as the plain name: HIDDEN2 gives 4, hidden2 gives 0. An unknown name becomes continuous.
// The by block and by layer names give markers, not line types, which attributs_entete resolves
// later.
int trait_du_nom(const char* nom)
{
    static const struct {
        const char* noms[6];
        int ltype;
    } regles[] = {
        {{"CONTINUOUS"}, 0},
        {{"BYBLOCK"}, DW_LTYPE_BYBLOCK},
        {{"BYLAYER"}, DW_LTYPE_BYLAYER},
        {{"BORDURE", "BORDER", "BORDURE2", "BORDER2", "BORDUREX2", "BORDERX2"}, 5},
        {{"AXES", "CENTER", "AXES2", "CENTER2", "AXESX2", "CENTERX2"}, 1},
        {{"TIRETPT", "DASHDOT", "TIRETPT2", "DASHDOT2", "TIRETPTX2", "DASHDOTX2"}, 5},
        {{"DISCONTINU", "DASHED", "DISCONTINU2", "DASHED2", "DISCONTINUX2", "DASHEDX2"}, 2},
        {{"DIVISE", "DIVIDE", "DIVISE2", "DIVIDE2", "DIVISEX2", "DIVIDEX2"}, 6},
        {{"POINTILLE", "DOT", "POINTILLE2", "DOT2", "POINTILLEX2", "DOTX2"}, 3},
        {{"CACHE", "HIDDEN", "CACHE2", "HIDDEN2", "CACHEX2", "HIDDENX2"}, 4},
        {{"FANTOME", "PHANTOM", "FANTOME2", "PHANTOM2", "FANTOMEX2", "PHANTOMX2"}, 7},
    };
    // Rows with fewer than six names have null pointers in the remaining slots, hence the test on
    // n before strcmp.
    for (const auto& r : regles)
        for (const char* n : r.noms)
            if (n && std::strcmp(n, nom) == 0)
                return r.ltype;
    return 0;
}

// The first rule whose letter starts the name and whose piece occurs anywhere in it wins, so the
// longer pieces must stay ahead of the shorter ones they contain. ROMANS reaches ROMANS.ASC only
// because it is tested before ROMAN; ROMANX falls through to ROMAN.ASC. A name such as MYROMAN
// fails on its first letter and gets ISO.ASC.
const char* police_du_style(const char* nom)
{
    static const struct {
        char lettre;
        const char* morceau;
        const char* police;
    } regles[] = {
        {'C', "COMPLEX", "COMPLEX.ASC"},
        {'G', "GOTHIC", "GOTHIC.ASC"}, {'G', "GREEK", "GREC.ASC"},
        {'I', "ISO", "ISO.ASC"}, {'I', "ITALIC", "ITALIC.ASC"},
        {'R', "ROMANC", "ROMAN.ASC"}, {'R', "ROMAND", "ROMAND.ASC"}, {'R', "ROMANS", "ROMANS.ASC"},
        {'R', "ROMANT", "ROMANT.ASC"}, {'R', "ROMAN", "ROMAN.ASC"},
        {'S', "SCRIPTC", "SCRIPTC.ASC"}, {'S', "SCRIPTS", "SCRIPTS.ASC"},
        {'S', "SCRIPT", "SCRIPTS.ASC"}, {'S', "SIMPLEX", "SIMPLEX.ASC"},
    };
    for (const auto& r : regles)
        if (nom[0] == r.lettre && std::strstr(nom, r.morceau))
            return r.police;
    return "ISO.ASC";
}

// A work plane through org, org + xdir, org + ydir into row.noplanzor; the plane count stays
// there when the plane cannot be made.
void cree_plan_ucs(DW_UCS& row)
{
    double elt[9];
    for (int k = 0; k < 3; k++) {
        elt[k] = row.org[k];
        elt[3 + k] = row.org[k] + row.xdir[k];
        elt[6 + k] = row.org[k] + row.ydir[k];
    }
    row.noplanzor = lit_max_pla();
    int plan = row.noplanzor;
    if (cree_plan3points_manuel(elt, &plan) == 0)
        row.noplanzor = plan;
}

// A null vector is left as it is rather than divided by zero.
void unitaire(double* v)
{
    const double n = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
    if (n > 0)
        for (int k = 0; k < 3; k++)
            v[k] /= n;
}

}  // namespace

int AllocLinetypeTable(int number) { return alloue_table(number, numlinetypes, dwltype); }
int AllocLayerTable(int number) { return alloue_table(number, numlayers, dwlayer); }
int AllocUcsTable(int number) { return alloue_table(number, numucs, dwucs); }
int AllocShapefileTable(int number) { return alloue_table(number, numshapefiles, dwshpfile); }
int AllocBlkheaderTable(int number) { return alloue_table(number, numblockheaders, dwblkheader); }
void FreeLinetypeTable(void) { libere_table(numlinetypes, dwltype); }
void FreeLayerTable(void) { libere_table(numlayers, dwlayer); }
void FreeUcsTable(void) { libere_table(numucs, dwucs); }
void FreeShapefileTable(void) { libere_table(numshapefiles, dwshpfile); }
void FreeBlkheaderTable(void) { libere_table(numblockheaders, dwblkheader); }

// The values 1 to 255 land in 8 to 254: 1 gives 9, 247 gives 8 and 255 gives 16, so 248 to 255
// share the numbers of 1 to 8. No real colour can come out as 0 or -1, which pass through
// unchanged as the by layer and by block markers. Any other value takes the default.
int FindColorZor(short color)
{
    if (color >= 1 && color <= 255)
        return color % 247 + 8;
    if (color == 0 || color == -1)
        return color;
    return DW_COULEUR_DEFAUT;
}

void FillLinetypeEntry(int i, const adltpstru* rec)
{
    if (i < 0 || i >= numlinetypes || !rec)
        return;
    DW_LTYPE& row = dwltype[i];
    copie_nom(row.name, rec->name);
    std::memcpy(row.objhandle, rec->objhandle, sizeof(AD_OBJHANDLE));
    // The type is found from the stored name, so a name cut by copie_nom is matched in its cut
    // form.
    row.ltypezor = trait_du_nom(row.name);
}

int FindLinetypeZor(const AD_OBJHANDLE handle)
{
    const int i = cherche(dwltype, numlinetypes, handle);
    return i < 0 ? 0 : dwltype[i].ltypezor;
}

void FillLayerEntry(int i, const adlaystru* rec)
{
    if (i < 0 || i >= numlayers || !rec)
        return;
    DW_LAYER& row = dwlayer[i];
    row.color = rec->color;
    copie_nom(row.name, rec->name);
    std::memcpy(row.linetypeobjhandle, rec->linetypeobjhandle, sizeof(AD_OBJHANDLE));
    std::memcpy(row.objhandle, rec->objhandle, sizeof(AD_OBJHANDLE));
    row.colorzor = FindColorZor(row.color);
    // This reads dwltype, so the line type table must already be filled; otherwise the handle is
    // not found and the layer becomes continuous.
    row.ltypezor = FindLinetypeZor(row.linetypeobjhandle);
    // A layer is never by layer or by block: such a line type is continuous, so that no element
    // keeps the marker as its line type.
    if (row.ltypezor == DW_LTYPE_BYLAYER || row.ltypezor == DW_LTYPE_BYBLOCK)
        row.ltypezor = 0;
    InfoFilePrintf("Layer In : %-32s  Layer Out : %d\n", row.name, i);
}

// The layer number is the row index modulo 255, so it stays within 0 to 254: row 256 shares number
// 1 with row 1. An unknown handle gets the number after the last row, for example 10 when there
// are 10 layers, apart from the known layers as long as there are fewer than 255.
int FindLayerZor(const AD_OBJHANDLE handle)
{
    const int i = cherche(dwlayer, numlayers, handle);
    return (i < 0 ? numlayers : i) % 255;
}

int FindLayerColorZor(const AD_OBJHANDLE handle)
{
    const int i = cherche(dwlayer, numlayers, handle);
    return i < 0 ? DW_COULEUR_DEFAUT : dwlayer[i].colorzor;
}

int FindLayerLinetypeZor(const AD_OBJHANDLE handle)
{
    const int i = cherche(dwlayer, numlayers, handle);
    return i < 0 ? 0 : dwlayer[i].ltypezor;
}

void FillUcsEntry(int i, const aducsstru* rec)
{
    if (i < 0 || i >= numucs || !rec)
        return;
    DW_UCS& row = dwucs[i];
    copie_nom(row.name, rec->name);
    std::memcpy(row.org, rec->org, sizeof row.org);
    std::memcpy(row.xdir, rec->xdir, sizeof row.xdir);
    std::memcpy(row.ydir, rec->ydir, sizeof row.ydir);
    // The normal is the cross product of the two axes and is not normalised. FindUcsZor compares
    // it component by component, so a row can match a unit normal only if its axes give a unit
    // product.
    vect_3d(row.xdir, row.ydir, row.zdir);
    cree_plan_ucs(row);
}

// Gives the plane number for a normal, adding a row and a plane when none matches. Only the normal
// is compared, not the origin, so the first coordinate system with that direction is shared. The
// new row has no name or handle, and its origin is the world origin. n should be a unit vector, as
// plan_entete supplies.
int FindUcsZor(const double* n)
{
    for (int i = 0; i < numucs; i++)
        if (std::fabs(dwucs[i].zdir[0] - n[0]) <= tolmC && std::fabs(dwucs[i].zdir[1] - n[1]) <= tolmC &&
            std::fabs(dwucs[i].zdir[2] - n[2]) <= tolmC)
            return dwucs[i].noplanzor;
    auto* rows = static_cast<DW_UCS*>(reallocC(dwucs, static_cast<unsigned>(numucs) * sizeof(DW_UCS),
                                               static_cast<unsigned>(numucs + 1) * sizeof(DW_UCS)));
    // The old table is still in place when it cannot grow; the caller gets plane 1, the one
    // plan_entete also uses for an unchanged Z normal.
    if (!rows)
        return 1;
    dwucs = rows;
    DW_UCS& row = dwucs[numucs++];
    std::memset(&row, 0, sizeof row);
    // The same axis rule as in MakeEcsMat: cross Y with the normal when it is close to Z,
    // otherwise cross Z with it. The two must stay alike so that a plane made here has the axes of
    // the ECS. For n = (1, 0, 0), w is Z, xdir is (0, 1, 0) and ydir is (0, 0, 1).
    const double w[3] = {0, std::fabs(n[0]) < 1.0 / 64 && std::fabs(n[1]) < 1.0 / 64 ? 1.0 : 0.0,
                         std::fabs(n[0]) < 1.0 / 64 && std::fabs(n[1]) < 1.0 / 64 ? 0.0 : 1.0};
    vect_3d(w, n, row.xdir);
    unitaire(row.xdir);
    vect_3d(n, row.xdir, row.ydir);
    unitaire(row.ydir);
    std::memcpy(row.zdir, n, sizeof row.zdir);
    cree_plan_ucs(row);
    return row.noplanzor;
}

void FillShapefileEntry(int i, const adshptbstru* rec)
{
    if (i < 0 || i >= numshapefiles || !rec)
        return;
    DW_SHPFILE& row = dwshpfile[i];
    copie_nom(row.name, rec->name);
    std::memcpy(row.objhandle, rec->objhandle, sizeof(AD_OBJHANDLE));
    copie_nom(row.fontzor, police_du_style(row.name));
}

// font must have room for a whole fontzor with its terminator, since the copy is not bounded. An
// unknown style gets the same font as an unrecognised name.
void FindShapefileZor(const AD_OBJHANDLE handle, char* font)
{
    const int i = cherche(dwshpfile, numshapefiles, handle);
    std::strcpy(font, i < 0 ? "ISO.ASC" : dwshpfile[i].fontzor);
}

void FillBlkheaderEntry(int i, const adblkhstru* rec)
{
    if (i < 0 || i >= numblockheaders || !rec)
        return;
    DW_BLKHEADER& row = dwblkheader[i];
    copie_nom(row.name, rec->name);
    std::memcpy(row.objhandle, rec->objhandle, sizeof(AD_OBJHANDLE));
    row.entitylist = rec->entitylist;
}

// Returns null for an unknown block, so the caller must test before walking the list.
AD_VMADDR FindBlkheaderZor(const AD_OBJHANDLE handle)
{
    const int i = cherche(dwblkheader, numblockheaders, handle);
    return i < 0 ? nullptr : dwblkheader[i].entitylist;
}

// The ECS matrix and the insert stack.

double ecsmat[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
// The inserts being expanded, outermost at index 0 and innermost last. With no inserts the point
// transforms leave points unchanged.
int numinserts = 0;
DW_INSERT* dwinsert = nullptr;

// Fills the shared ecsmat, whose rows are the X axis, the Y axis and the normal of the entity in
// world coordinates. It must be called for each entity that has an ECS before TransfoPointFromEcs,
// since the matrix of the previous entity stays in place until then.
void MakeEcsMat(const double* extrusion)
{
    double n[3] = {extrusion[0], extrusion[1], extrusion[2]};
    // Written as a negated comparison so that a NaN length also falls back to the Z axis, as a
    // null extrusion does.
    if (!(std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]) > tolmC)) {
        n[0] = n[1] = 0;
        n[2] = 1;
    }
    // Below 1/64 on both X and Y the normal is too near Z for a cross product with Z to be stable,
    // so Y is used instead. For (0, 0, 1) this gives the world X and Y axes, hence the identity.
    const bool pres = std::fabs(n[0]) < 1.0 / 64 && std::fabs(n[1]) < 1.0 / 64;
    const double w[3] = {0, pres ? 1.0 : 0.0, pres ? 0.0 : 1.0};
    vect_3d(w, n, ecsmat);
    unitaire(ecsmat);
    vect_3d(n, ecsmat, ecsmat + 3);
    unitaire(ecsmat + 3);
    std::memcpy(ecsmat + 6, n, sizeof n);
}

void TransfoPointFromEcs(int count, double* points)
{
    for (int i = 0; i < count; i++)
        mat_coo(ecsmat, points + 3 * i, points + 3 * i);
}

double TransfoAngleFromEcs(int projection, double a)
{
    double p[6] = {0, 0, 0, 1, 0, 0};
    TransfoPointFromEcs(2, p);
    if (projection)
        proj_3d(2, p);
    double r = a - angle(p[3] - p[0], p[1] - p[4]);
    if (r < -tolmC)
        r += 8 * std::atan(1.0);
    return r;
}

// Pushes one insert. It must be called before anything else is read from list, because the current
// position is kept as the place to resume from. If memory runs out it returns 0 and the stack is
// unchanged.
int AppendInsertTable(AD_VMADDR list, const AD_ENT_HDR* hd, const AD_ENT* en)
{
    auto* rows = static_cast<DW_INSERT*>(reallocC(dwinsert, unsigned(numinserts) * sizeof(DW_INSERT),
                                                  unsigned(numinserts + 1) * sizeof(DW_INSERT)));
    if (!rows)
        return 0;
    dwinsert = rows;
    DW_INSERT& row = dwinsert[numinserts++];
    std::memset(&row, 0, sizeof row);
    row.entlist = list;
    row.position = adTellEntityGet(list);
    std::memcpy(row.enthandle, hd->enthandle, sizeof(AD_OBJHANDLE));
    const adeninsert& in = en->insert;
    const double c = std::cos(in.rotang), s = std::sin(in.rotang);
    // Each row is the image of one block axis, scaled and then turned about Z. With rotang at 90
    // degrees and xscale 2, the first row is (0, 2, 0).
    const double m[9] = {c * in.xscale, s * in.xscale, 0, -s * in.yscale, c * in.yscale, 0, 0, 0, in.zscale};
    std::memcpy(row.mat, m, sizeof m);
    std::memcpy(row.trans, in.pt0, sizeof row.trans);
    // -1 when exactly one of the X and Y scales is negative, which mirrors the block in its plane;
    // two negative scales amount to a half turn and keep the sense.
    row.sens = (in.xscale < 0 ? -1 : 1) * (in.yscale < 0 ? -1 : 1);
    // The by block and by layer markers are kept as they are; they are resolved only when an
    // entity asks for them.
    row.colorzor = FindColorZor(hd->entcolor);
    row.ltypezor = FindLinetypeZor(hd->entltypeobjhandle);
    return 1;
}

// Completes the row on top of the stack, so it must follow the AppendInsertTable of the same
// insert. Until then the base is zero.
void AddInsertBase(const double* base)
{
    if (numinserts > 0)
        std::memcpy(dwinsert[numinserts - 1].base, base, sizeof dwinsert[0].base);
}

// Pops the innermost insert, hands back the list that contained it and puts that list at its
// resume position. Returns 0 when the stack is empty, leaving *list untouched, which lets a caller
// end its walk there.
int DeleteInsertTable(AD_VMADDR* list)
{
    if (numinserts <= 0)
        return 0;
    const DW_INSERT& row = dwinsert[numinserts - 1];
    *list = row.entlist;
    // Back to just after the INSERT by the position kept when it was read: the walk of the outer
    // list stays linear, whatever the handles.
    adSeekEntityGet(row.entlist, row.position);
    auto* rows = static_cast<DW_INSERT*>(reallocC(dwinsert, unsigned(numinserts) * sizeof(DW_INSERT),
                                                  unsigned(numinserts - 1) * sizeof(DW_INSERT)));
    // Shrinking to zero bytes may give a null pointer, so null is a failure only when rows should
    // remain.
    if (!rows && numinserts > 1)
        return 0;
    dwinsert = rows;
    numinserts--;
    return 1;
}

// Goes outwards from the innermost insert until one has a colour other than by block: with 12
// outside and -1 inside, the result is 12. The result may still be 0, by layer, which is why
// attributs_entete tests for by layer afterwards.
int FindInsertColorZor(void)
{
    for (int i = numinserts - 1; i >= 0; i--)
        if (dwinsert[i].colorzor != -1)
            return dwinsert[i].colorzor;
    return DW_COULEUR_DEFAUT;
}

int FindInsertLinetypeZor(void)
{
    for (int i = numinserts - 1; i >= 0; i--)
        if (dwinsert[i].ltypezor != DW_LTYPE_BYBLOCK)
            return dwinsert[i].ltypezor;
    return 0;
}

// Innermost insert first, because the result of each one is expressed in the block that contains
// it. With base (1, 0, 0), scale 2 and insertion point (10, 0, 0), the point (3, 0, 0) becomes (2,
// 0, 0), then (4, 0, 0), then (14, 0, 0).
void TransfoPointFromInsert(int count, double* points)
{
    for (int i = numinserts - 1; i >= 0; i--) {
        const DW_INSERT& row = dwinsert[i];
        for (int k = 0; k < count; k++) {
            double* p = points + 3 * k;
            const double v[3] = {p[0] - row.base[0], p[1] - row.base[1], p[2] - row.base[2]};
            mat_coo(row.mat, v, p);
            for (int j = 0; j < 3; j++)
                p[j] += row.trans[j];
        }
    }
}

// Transforms the origin and the tip and takes the difference, so that base points and translations
// cancel out. The result is a unit vector, whatever the scales.
void TransfoVectFromInsert(double* direction)
{
    double p[6] = {0, 0, 0, direction[0], direction[1], direction[2]};
    TransfoPointFromInsert(2, p);
    vect_norme_3d(p, p + 3, direction);
}

// The length is measured along the block's X axis, so with unequal scales only that direction
// counts: 5 under scales 2 and 3 gives 10.
double TransfoDoubleFromInsert(double length)
{
    double p[6] = {0, 0, 0, length, 0, 0};
    TransfoPointFromInsert(2, p);
    const double d[3] = {p[3] - p[0], p[4] - p[1], p[5] - p[2]};
    return std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
}

double TransfoAngleFromInsert(double a)
{
    double p[6] = {0, 0, 0, std::cos(a), std::sin(a), 0};
    TransfoPointFromInsert(2, p);
    double r = angle(p[3] - p[0], p[4] - p[1]);
    // Adds a full turn to a negative angle; a value within tolmC below zero is taken as rounding
    // and left alone.
    if (r < -tolmC)
        r += 8 * std::atan(1.0);
    return r;
}

// The product over all levels: two nested mirrors cancel out, and an empty stack gives 1.
int TransfoSensArcFromInsert(void)
{
    int s = 1;
    for (int i = 0; i < numinserts; i++)
        s *= dwinsert[i].sens;
    return s;
}

// The steps every converted entity shares: its header, segments, arcs and the curves of arcs
// that an insert made elliptic.

int proj = 0;

namespace {

double norme(const double* v) { return std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]); }

double scalaire(const double* a, const double* b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }

}  // namespace

// m holds the images of the unit X and Y axes in its first two rows and the centre in its last;
// the third row is not read. ratio shrinks the Y axis, and inserts must be false when m already
// includes them. The caller sets the element attributes beforehand. Returns 0 when the element
// exists, 1 when no curve could be computed and 6 when the element could not be created.
int cree_courbe_elliptique(const double* m, double ratio, double s, double e, bool inserts, int* posbdd)
{
    // The unit arc first: the poles of a conic stay its poles under an affine map.
    const double arc[9] = {std::cos(s), std::sin(s), 0, std::cos(e), std::sin(e), 0, 0, 0, 0};
    double* poles = nullptr;
    double* noeuds = nullptr;
    int np = 0, deg = 0, nn = 0, type = 0;
    if (cercle2nurbs(const_cast<double*>(arc), &poles, &np, &deg, &noeuds, &nn, &type) != 0 || np <= 0)
        return 1;
    for (int i = 0; i < np; i++) {
        double* q = poles + 4 * i;
        // Poles are stored multiplied by their weight, so they are divided by it before the map
        // and multiplied again after. With ratio 0.5, a pole at (1, 1) goes to the centre plus the
        // X row plus half the Y row. The weight itself does not change.
        const double w = q[3];
        const double x = q[0] / w, y = ratio * q[1] / w;
        double p[3];
        for (int k = 0; k < 3; k++)
            p[k] = m[9 + k] + x * m[k] + y * m[3 + k];
        if (inserts)
            TransfoPointFromInsert(1, p);
        if (proj)
            proj_3d(1, p);
        for (int k = 0; k < 3; k++)
            q[k] = p[k] * w;
    }
    COURBE cou;
    init_courbe(&cou);
    cou.nb = istate[IS_NB_COURBES];
    cou.rat = 1;
    cou.cas = type - 99;
    cou.nbp = np;
    cou.deg = deg;
    cou.nbn = nn;
    cou.adrpts = poles;
    cou.adrnod = noeuds;
    double boite[6];
    cal_max_min_liste_points(np, poles, 1, boite);
    SetEntZorType(type);
    SetEntZorNbpt(2);
    SetEntZorFca(2, boite);
    if (CreateEntZor(posbdd) != 0) {
        // Until the curve is attached to the element, the pole and knot arrays still belong to
        // this function and must be released here.
        libere_courbe(cou);
        return 6;
    }
    if (cre_cou(*posbdd) != 1 || e_struct_courbe(&cou, *posbdd) != 1)
        libere_courbe(cou);
    return 0;
}

// An arc of centre c, radius r, from angle s to angle e counter-clockwise about the normal of
// its frame: the ECS when ecs (ecsmat set), else the world. n is the normal of the element's
// plane in the world, against which the sense is kept. Made through the builder with its
// current attributes: an arc (type 3), a circle when cercle (type 6), or, when the inserts made
// it elliptic, a curve. 0, 6 no element, 1 degenerate (nothing made).
int cree_arc_importe(const double* c, double r, double s, double e, bool ecs, bool cercle, const double* n,
                     int* posbdd)
{
    if (!(r > tolmC))
        return 1;
    // The centre and the ends of the X and Y radii go through the transforms together; their
    // differences then show what became of the circle.
    double p[9] = {c[0], c[1], c[2], c[0] + r, c[1], c[2], c[0], c[1] + r, c[2]};
    if (ecs)
        TransfoPointFromEcs(3, p);
    TransfoPointFromInsert(3, p);
    double m[12];
    for (int k = 0; k < 3; k++) {
        m[k] = p[3 + k] - p[k];
        m[3 + k] = p[6 + k] - p[k];
        m[6 + k] = 0;
        m[9 + k] = p[k];
    }
    const double rx = norme(m), ry = norme(m + 3);
    // The radii must stay equal and perpendicular for the result to be circular. Radius 5 under
    // scales 2 and 1 gives 10 and 5, so a curve is made. Equal scales with any rotation stay on
    // the arc path.
    if (std::fabs(rx - ry) >= tolC || std::fabs(scalaire(m, m + 3)) >= tolC * rx) {
        // The rows of m already hold the inserts.
        return cree_courbe_elliptique(m, 1.0, s, cercle ? s + 8 * std::atan(1.0) : e, false, posbdd);
    }
    double arc[9];
    for (int k = 0; k < 3; k++) {
        arc[k] = m[9 + k] + std::cos(s) * m[k] + std::sin(s) * m[3 + k];
        arc[3 + k] = m[9 + k] + std::cos(e) * m[k] + std::sin(e) * m[3 + k];
        arc[6 + k] = m[9 + k];
    }
    double x[3];
    vect_3d(m, m + 3, x);
    // A mirrored frame turns the other way about n, so start and end are exchanged to keep the arc
    // counter-clockwise. An xscale of -1 alone makes the cross product point down against an n of
    // (0, 0, 1), and the ends are swapped.
    if (scalaire(x, n) < 0)
        for (int k = 0; k < 3; k++)
            std::swap(arc[k], arc[3 + k]);
    if (proj)
        proj_3d(3, arc);
    // Both ends of a circle are the same point, at centre plus radius along X: centre (2, 3) with
    // radius 4 gives (6, 3) twice. The radius is measured after the projection, from the arc
    // points actually stored.
    if (cercle) {
        const double rr = dist_2pts_3d(arc, arc + 6);
        const double f[9] = {arc[6] + rr, arc[7], arc[8], arc[6] + rr, arc[7], arc[8], arc[6], arc[7], arc[8]};
        std::memcpy(arc, f, sizeof f);
    }
    SetEntZorType(cercle ? 6 : 3);
    SetEntZorNbpt(3);
    SetEntZorFca(3, arc);
    return CreateEntZor(posbdd) != 0 ? 6 : 0;
}

namespace {

bool extrusion_z(const double* v, double tol)
{
    return std::fabs(v[0]) <= tol && std::fabs(v[1]) <= tol && std::fabs(v[2] - 1) <= tol;
}

// The plane of an entity header as InputEntHdr gives it, with the world normal of that plane.
int plan_entete(const AD_ENT_HDR* hd, double* n)
{
    double v[3] = {hd->extrusion[0], hd->extrusion[1], hd->extrusion[2]};
    // The normal is carried through the inserts before the test, so a block inserted with a
    // negative Z scale gets a plane of its own even if the entity's own extrusion is plain Z.
    TransfoVectFromInsert(v);
    int plan = 1;
    n[0] = n[1] = 0, n[2] = 1;
    if ((hd->entflags & 2) || !extrusion_z(v, tolC)) {
        plan = FindUcsZor(v);
        std::memcpy(n, v, sizeof v);
    }
    return plan;
}

}  // namespace

namespace {

struct ATTRIBUTS {
    int ltype, color, layer, plan;
};

// The attributes of an entity header, by block and by layer resolved in that order; sets proj.
ATTRIBUTS attributs_entete(const AD_ENT_HDR* hd, double* n)
{
    ATTRIBUTS a;
    a.ltype = FindLinetypeZor(hd->entltypeobjhandle);
    a.color = FindColorZor(hd->entcolor);
    a.layer = FindLayerZor(hd->entlayerobjhandle);
    // The order matters: the insert may itself answer by layer, which the next test then resolves
    // with the layer of the entity. Colours follow the same two steps below.
    if (a.ltype == DW_LTYPE_BYBLOCK)
        a.ltype = FindInsertLinetypeZor();
    if (a.ltype == DW_LTYPE_BYLAYER)
        a.ltype = FindLayerLinetypeZor(hd->entlayerobjhandle);
    if (a.color == -1)
        a.color = FindInsertColorZor();
    if (a.color == 0)
        a.color = FindLayerColorZor(hd->entlayerobjhandle);
    a.plan = plan_entete(hd, n);
    int code = 0;
    // proj is read by every later geometry step, so this function must run before the points of
    // the entity are converted.
    proj = validite_projection(a.plan, 1, &code);
    return a;
}

}  // namespace

// Call it once the element exists and before its geometry is written, with the insert stack as it
// was when the entity was read, since attributes and plane both depend on it.
void InputEntHdr(const AD_ENT_HDR* hd, int elt)
{
    double n[3];
    const ATTRIBUTS a = attributs_entete(hd, n);
    e_trait(a.ltype, elt);
    e_color(a.color, elt);
    e_couche(a.layer, elt);
    e_plan(a.plan, elt);
}

int InputLine(AD_ENT_HDR* hd, AD_ENT* en)
{
    // The element is created before its attributes are known, since the e_ setters need its
    // number; InputArc works the other way round, through the builder.
    const int elt = aj_bdd_elt();
    if (elt <= 0)
        return 1;
    InputEntHdr(hd, elt);
    // LINE points are world points: no ECS.
    double p[6];
    std::memcpy(p, en->line.pt0, sizeof en->line.pt0);
    std::memcpy(p + 3, en->line.pt1, sizeof en->line.pt1);
    TransfoPointFromInsert(2, p);
    if (proj)
        proj_3d(2, p);
    e_type(2, elt);
    e_tabfca(3, 2, p, elt);
    return 0;
}

int InputArc(AD_ENT_HDR* hd, AD_ENT* en)
{
    double n[3];
    const ATTRIBUTS a = attributs_entete(hd, n);
    // The builder is reset before the attributes are set, because cree_arc_importe adds only the
    // type and points to what it already holds.
    InitEntZor();
    SetEntZorColor(a.color);
    SetEntZorLtype(a.ltype);
    SetEntZorLayer(a.layer);
    SetEntZorPlan(a.plan);
    const bool ecs = hd->entflags & 2;
    if (ecs)
        MakeEcsMat(hd->extrusion);
    int pos = 0;
    const int r = cree_arc_importe(en->arc.pt0, en->arc.radius, en->arc.stang, en->arc.endang, ecs, false, n, &pos);
    // Only a failure to create the element is reported. A degenerate arc, with a radius of at most
    // tolmC, makes nothing and still returns 0.
    return r == 6 ? 1 : 0;
}

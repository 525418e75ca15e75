// Import tables: line types, layers, coordinate systems, text styles and block headers of a
// drawing, by kit handle, with what each becomes in the modeller; the colour mapping.
#include "dw_inp.h"
#include "dw_aca.h"

#include "ba_cal.h"
#include "bd_loc.h"
#include "bd_pla.h"
#include "ge_pla.h"

#include <cmath>
#include <cstring>

int numlinetypes = 0, numlayers = 0, numucs = 0, numshapefiles = 0, numblockheaders = 0;
DW_LTYPE* dwltype = nullptr;
DW_LAYER* dwlayer = nullptr;
DW_UCS* dwucs = nullptr;
DW_SHPFILE* dwshpfile = nullptr;
DW_BLKHEADER* dwblkheader = nullptr;

namespace {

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

template <class T>
void libere_table(int& num, T*& rows)
{
    if (rows)
        freeC(rows, static_cast<unsigned>(num) * sizeof(T));
    rows = nullptr;
    num = 0;
}

template <class T>
int cherche(const T* rows, int num, const AD_OBJHANDLE handle)
{
    for (int i = 0; i < num; i++)
        if (std::memcmp(rows[i].objhandle, handle, sizeof(AD_OBJHANDLE)) == 0)
            return i;
    return -1;
}

template <size_t N>
void copie_nom(char (&champ)[N], const char* nom)
{
    const size_t n = strnlen(nom, N - 1);
    std::memcpy(champ, nom, n);
    champ[n] = 0;
}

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
    for (const auto& r : regles)
        for (const char* n : r.noms)
            if (n && std::strcmp(n, nom) == 0)
                return r.ltype;
    return 0;
}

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
    row.ltypezor = FindLinetypeZor(row.linetypeobjhandle);
    InfoFilePrintf("Layer In : %-32s  Layer Out : %d\n", row.name, i);
}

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
    vect_3d(row.xdir, row.ydir, row.zdir);
    cree_plan_ucs(row);
}

int FindUcsZor(const double* n)
{
    for (int i = 0; i < numucs; i++)
        if (std::fabs(dwucs[i].zdir[0] - n[0]) <= tolmC && std::fabs(dwucs[i].zdir[1] - n[1]) <= tolmC &&
            std::fabs(dwucs[i].zdir[2] - n[2]) <= tolmC)
            return dwucs[i].noplanzor;
    auto* rows = static_cast<DW_UCS*>(reallocC(dwucs, static_cast<unsigned>(numucs) * sizeof(DW_UCS),
                                               static_cast<unsigned>(numucs + 1) * sizeof(DW_UCS)));
    if (!rows)
        return 1;
    dwucs = rows;
    DW_UCS& row = dwucs[numucs++];
    std::memset(&row, 0, sizeof row);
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

AD_VMADDR FindBlkheaderZor(const AD_OBJHANDLE handle)
{
    const int i = cherche(dwblkheader, numblockheaders, handle);
    return i < 0 ? nullptr : dwblkheader[i].entitylist;
}

// The ECS matrix and the insert stack.

double ecsmat[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
int numinserts = 0;
DW_INSERT* dwinsert = nullptr;

void MakeEcsMat(const double* extrusion)
{
    double n[3] = {extrusion[0], extrusion[1], extrusion[2]};
    if (!(std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]) > tolmC)) {
        n[0] = n[1] = 0;
        n[2] = 1;
    }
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
    std::memcpy(row.enthandle, hd->enthandle, sizeof(AD_OBJHANDLE));
    const adeninsert& in = en->insert;
    const double c = std::cos(in.rotang), s = std::sin(in.rotang);
    const double m[9] = {c * in.xscale, s * in.xscale, 0, -s * in.yscale, c * in.yscale, 0, 0, 0, in.zscale};
    std::memcpy(row.mat, m, sizeof m);
    std::memcpy(row.trans, in.pt0, sizeof row.trans);
    row.sens = (in.xscale < 0 ? -1 : 1) * (in.yscale < 0 ? -1 : 1);
    row.colorzor = FindColorZor(hd->entcolor);
    row.ltypezor = FindLinetypeZor(hd->entltypeobjhandle);
    return 1;
}

void AddInsertBase(const double* base)
{
    if (numinserts > 0)
        std::memcpy(dwinsert[numinserts - 1].base, base, sizeof dwinsert[0].base);
}

int DeleteInsertTable(AD_VMADDR* list)
{
    if (numinserts <= 0)
        return 0;
    const DW_INSERT& row = dwinsert[numinserts - 1];
    *list = row.entlist;
    adStartEntityGet(row.entlist);
    AD_ENT_HDR hd;
    AD_ENT en;
    while (adGetEntity(row.entlist, &hd, &en) == 1)
        if (std::memcmp(hd.enthandle, row.enthandle, sizeof(AD_OBJHANDLE)) == 0)
            break;
    auto* rows = static_cast<DW_INSERT*>(reallocC(dwinsert, unsigned(numinserts) * sizeof(DW_INSERT),
                                                  unsigned(numinserts - 1) * sizeof(DW_INSERT)));
    if (!rows && numinserts > 1)
        return 0;
    dwinsert = rows;
    numinserts--;
    return 1;
}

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

void TransfoVectFromInsert(double* direction)
{
    double p[6] = {0, 0, 0, direction[0], direction[1], direction[2]};
    TransfoPointFromInsert(2, p);
    vect_norme_3d(p, p + 3, direction);
}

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
    if (r < -tolmC)
        r += 8 * std::atan(1.0);
    return r;
}

int TransfoSensArcFromInsert(void)
{
    int s = 1;
    for (int i = 0; i < numinserts; i++)
        s *= dwinsert[i].sens;
    return s;
}

// The import's reading loop: the tables the conversion needs, the entities of paper space and
// of model space with the blocks they insert, the tables and objects that are only listed, and
// the conversion of each entity by its type.
#include "dw_inp.h"
#include "dw_aca.h"

#include "ba_cal.h"
#include "ba_sta.h"
#include "ba_svc.h"
#include "bd_cou.h"
#include "bd_geo.h"
#include "bd_loc.h"
#include "bd_pla.h"
#include "io_fer.h"

#include <cmath>
#include <cstdio>
#include <cstring>

AD_VMADDR entlist = nullptr;
int brkkbd_count = -1;
int brkkbd_test = 100;
char prog_msg[80] = "";

namespace {

bool extrusion_defaut(const double* e) { return e[0] == 0 && e[1] == 0 && e[2] == 1; }

void unitaire(double* v)
{
    const double n = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
    if (n > 0)
        for (int k = 0; k < 3; k++)
            v[k] /= n;
}

// What every converted entity takes from its header: attributes in the builder, proj set for
// its plane, and the world normal of that plane.
struct ENTETE {
    bool ecs;      // the entity's own points are in its ECS
    double n[3];   // normal of the element's plane in the world
};

ENTETE attributs(const AD_ENT_HDR* hd)
{
    ENTETE t;
    t.ecs = !extrusion_defaut(hd->extrusion);
    int color = FindColorZor(hd->entcolor);
    int ltype = FindLinetypeZor(hd->entltypeobjhandle);
    const int layer = FindLayerZor(hd->entlayerobjhandle);
    if (color == -1)
        color = FindInsertColorZor();
    if (color == 0)
        color = FindLayerColorZor(hd->entlayerobjhandle);
    if (ltype == DW_LTYPE_BYBLOCK)
        ltype = FindInsertLinetypeZor();
    if (ltype == DW_LTYPE_BYLAYER)
        ltype = FindLayerLinetypeZor(hd->entlayerobjhandle);
    // The plane of the element: the extrusion as the open references turn it. Angles are not
    // taken through a plane of their own: they go as points (texte, cree_arc_importe).
    int code = 0;
    int plan = 1;
    t.n[0] = t.n[1] = 0, t.n[2] = 1;
    if (t.ecs) {
        double v[3] = {hd->extrusion[0], hd->extrusion[1], hd->extrusion[2]};
        TransfoVectFromInsert(v);
        plan = FindUcsZor(v);
        std::memcpy(t.n, v, sizeof v);
    }
    proj = validite_projection(plan, 1, &code);
    InitEntZor();
    SetEntZorColor(color);
    SetEntZorLtype(ltype);
    SetEntZorLayer(layer);
    SetEntZorPlan(plan);
    return t;
}

// Through the open references, then into the element's plane.
void place(int n, double* fca)
{
    TransfoPointFromInsert(n, fca);
    if (proj)
        proj_3d(n, fca);
}

int fait(int type, int n, const double* fca)
{
    SetEntZorType(type);
    SetEntZorNbpt(n);
    SetEntZorFca(n, fca);
    int pos = 0;
    return CreateEntZor(&pos) != 0 ? 6 : 0;
}

int texte(const ENTETE& t, AD_ENT* en)
{
    adtdatastru td = en->text.tdata;
    double p[3] = {en->text.pt0[0], en->text.pt0[1], en->text.pt0[2]};
    if (td.justification != 0 || td.vertalignment != 0)
        p[0] = td.secondtextloc[0], p[1] = td.secondtextloc[1];
    // The direction goes as a second point: its angle in the element's plane is the rotation,
    // whatever the ECS, the references and the plane do to it.
    double d[3] = {p[0] + std::cos(td.rotang), p[1] + std::sin(td.rotang), p[2]};
    if (t.ecs) {
        TransfoPointFromEcs(1, p);
        TransfoPointFromEcs(1, d);
    }
    TransfoPointFromInsert(1, p);
    TransfoPointFromInsert(1, d);
    td.height = TransfoDoubleFromInsert(td.height);
    if (proj) {
        proj_3d(1, p);
        proj_3d(1, d);
    }
    const double rotang = angle(d[0] - p[0], d[1] - p[1]);
    char font[40];
    FindShapefileZor(td.shapefileobjhandle, font);
    SetEntZorType(26);
    SetEntZorNbpt(1);
    SetEntZorFca(1, p);
    SetEntZorStr(en->text.textstr);
    SetEntZorFont(font);
    int pos = 0;
    if (CreateEntZor(&pos) != 0)
        return 6;
    UpdateText(pos, rotang, &td);
    return 0;
}

int ellipse(const AD_ENT_HDR* hd, const AD_ENT* en)
{
    const adenellipse& e = en->ellipse;
    double n[3] = {hd->extrusion[0], hd->extrusion[1], hd->extrusion[2]};
    if (extrusion_defaut(n) || !(std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]) > tolmC))
        n[0] = n[1] = 0, n[2] = 1;
    unitaire(n);
    const double a = std::sqrt(e.pt1[0] * e.pt1[0] + e.pt1[1] * e.pt1[1] + e.pt1[2] * e.pt1[2]);
    // A degenerate ellipse makes nothing.
    if (!(a > tolmC) || !(e.minortomajor > tolmC))
        return 0;
    double m[12];
    std::memcpy(m, e.pt1, 3 * sizeof(double));
    vect_3d(n, e.pt1, m + 3);
    for (int k = 0; k < 3; k++) {
        m[3 + k] *= e.minortomajor;
        m[6 + k] = 0;
        m[9 + k] = e.pt0[k];
    }
    int pos = 0;
    return cree_courbe_elliptique(m, 1.0, e.startparam, e.endparam, true, &pos) == 6 ? 6 : 0;
}

int face3d(const AD_ENT* en)
{
    const adenface& f = en->face3d;
    if ((f.flag & 15) == 15)
        return 0;
    // The corners go through the open references like every other entity of a block.
    double c[12];
    std::memcpy(c, f.pt0, 3 * sizeof(double));
    std::memcpy(c + 3, f.pt1, 3 * sizeof(double));
    std::memcpy(c + 6, f.pt3, 3 * sizeof(double));
    std::memcpy(c + 9, f.pt2, 3 * sizeof(double));
    place(4, c);
    CARREAU car;
    init_carreau(&car);
    car.nplan = 1;
    car.nb = istate[33];
    car.nbu = car.nbv = 1;
    car.cas = 1;
    car.nbpu = car.nbpv = 2;
    for (int k = 0; k < 3; k++) {
        car.mincar[k] = infiniC;
        car.maxcar[k] = -infiniC;
        for (int i = 0; i < 4; i++) {
            car.mincar[k] = minimum(car.mincar[k], c[3 * i + k]);
            car.maxcar[k] = maximum(car.maxcar[k], c[3 * i + k]);
        }
    }
    auto* poles = static_cast<double*>(mallocC(12 * sizeof(double)));
    if (!poles)
        return 0;
    std::memcpy(poles, c, 12 * sizeof(double));
    car.adrpts = poles;
    double boite[6];
    std::memcpy(boite, car.mincar, sizeof car.mincar);
    std::memcpy(boite + 3, car.maxcar, sizeof car.maxcar);
    SetEntZorType(110);
    SetEntZorNbpt(2);
    SetEntZorFca(2, boite);
    int pos = 0;
    if (CreateEntZor(&pos) != 0) {
        freeC(poles, 12 * sizeof(double));
        return 6;
    }
    cre_sur(pos);
    SURF sur;
    init_surface(&sur);
    sur.nbcu = sur.nbcv = 1;
    sur.cas = 1;
    sur.nb = istate[33];
    sur.nbu = sur.nbv = 1;
    e_struct_surface(&sur, pos);
    if (e_carreau_surface(&car, 0, 0, pos) != 1)
        freeC(poles, 12 * sizeof(double));
    return 0;
}

// True when the block's list is already being read by an open reference: a block that inserts
// itself would never end.
bool deja_ouvert(AD_VMADDR bloc)
{
    for (int i = 1; i < numinserts; i++)
        if (dwinsert[i].entlist == bloc)
            return true;
    return false;
}

int reference(AD_ENT_HDR* hd, AD_ENT* en)
{
    if (!AppendInsertTable(entlist, hd, en))
        return 6;
    entlist = FindBlkheaderZor(en->insert.blockheaderobjhandle);
    if (entlist && deja_ouvert(entlist))
        entlist = nullptr;
    int r = 0;
    if (entlist) {
        adStartEntityGet(entlist);
        AD_ENT_HDR bhd;
        AD_ENT ben;
        while (adGetEntity(entlist, &bhd, &ben) == 1) {
            const int q = PrintEntity(&bhd, &ben);
            if (q == 2 || q == 6) {
                r = q;
                break;
            }
            if (bhd.enttype == AD_ENT_ENDBLK)
                break;
        }
    }
    if (!DeleteInsertTable(&entlist))
        return 6;
    return r;
}

int attribut(AD_ENT_HDR* hd, AD_ENT* en)
{
    AD_ENT t;
    std::memset(&t, 0, sizeof t);
    std::memcpy(t.text.pt0, en->attrib.pt0, sizeof t.text.pt0);
    t.text.tdata = en->attrib.tdata;
    std::snprintf(t.text.textstr, sizeof t.text.textstr, "%s", en->attrib.attval);
    hd->enttype = AD_ENT_TEXT;
    return PrintEntity(hd, &t);
}

// An interruption asked at every brkkbd_test entities, the first one included.
bool interrompu()
{
    brkkbd_count++;
    if (brkkbd_count % brkkbd_test != 0)
        return false;
    if (brkkbd() == 1)
        return true;
    std::snprintf(prog_msg, sizeof prog_msg, "%d entites", brkkbd_count);
    change_message(prog_msg);
    return false;
}

}  // namespace

int PrintEntity(AD_ENT_HDR* hd, AD_ENT* en)
{
    if (interrompu())
        return 2;
    const int type = hd->enttype;
    if (type == AD_ENT_VIEWPORT)
        return 1;
    if (type == AD_ENT_VERTEX)
        return InputVertex(hd, en) ? 6 : 0;
    if (type == AD_ENT_SEQEND)
        return InputSeqend(hd, en) ? 6 : 0;
    const ENTETE t = attributs(hd);
    if (t.ecs)
        MakeEcsMat(hd->extrusion);
    const double pi2 = 8 * std::atan(1.0);
    double fca[12];
    int pos = 0;
    switch (type) {
    case AD_ENT_LINE:
        std::memcpy(fca, en->line.pt0, 3 * sizeof(double));
        std::memcpy(fca + 3, en->line.pt1, 3 * sizeof(double));
        place(2, fca);
        return fait(2, 2, fca);
    case AD_ENT_POINT:
        std::memcpy(fca, en->point.pt0, 3 * sizeof(double));
        place(1, fca);
        return fait(1, 1, fca);
    case AD_ENT_CIRCLE:
        return cree_arc_importe(en->circle.pt0, en->circle.radius, 0, pi2, t.ecs, true, t.n, &pos) == 6 ? 6 : 0;
    case AD_ENT_ARC:
        return cree_arc_importe(en->arc.pt0, en->arc.radius, en->arc.stang, en->arc.endang, t.ecs, false, t.n, &pos) == 6
                   ? 6
                   : 0;
    case AD_ENT_ELLIPSE:
        return ellipse(hd, en);
    case AD_ENT_TEXT:
        return texte(t, en);
    case AD_ENT_TRACE:
    case AD_ENT_SOLID:
        std::memcpy(fca, en->solid.pt0, 3 * sizeof(double));
        std::memcpy(fca + 3, en->solid.pt1, 3 * sizeof(double));
        std::memcpy(fca + 6, en->solid.pt3, 3 * sizeof(double));
        std::memcpy(fca + 9, en->solid.pt2, 3 * sizeof(double));
        if (t.ecs)
            TransfoPointFromEcs(4, fca);
        place(4, fca);
        return Create4Segments(fca) != 0 ? 6 : 0;
    case AD_ENT_BLOCK:
        AddInsertBase(en->block.base);
        return 0;
    case AD_ENT_INSERT:
        return reference(hd, en);
    case AD_ENT_ATTRIB:
        return attribut(hd, en);
    case AD_ENT_POLYLINE:
        return InputPolyline(hd, en) ? 6 : 0;
    case AD_ENT_FACE3D:
        return face3d(en);
    case AD_ENT_XLINE:
        std::memcpy(fca, en->xline.pt0, 3 * sizeof(double));
        for (int k = 0; k < 3; k++)
            fca[3 + k] = en->xline.pt0[k] + en->xline.unitvec[k];
        place(2, fca);
        return fait(5, 2, fca);
    default:
        return 0;
    }
}

namespace {

void libere_tables()
{
    FreeLinetypeTable();
    FreeLayerTable();
    FreeUcsTable();
    FreeShapefileTable();
    FreeBlkheaderTable();
}

// One of the five tables the conversion needs: 0, or 6 when its import table cannot be made.
template <class Start, class Num, class Get, class Alloc, class Fill>
int lit_table(const char* titre, Start start, Num num, Get get, Alloc alloc, Fill fill)
{
    LogFilePrintf("%s", titre);
    start(dwghandle);
    if (!alloc(int(num(dwghandle))))
        return 6;
    for (int i = 0; i < num(dwghandle); i++) {
        LogFilePrintf("INDEX: %d\n", i);
        if (!get(dwghandle, adtb))
            break;
        if (adtb->any.purgedflag == 0)
            fill(i);
    }
    return 0;
}

template <class Start, class Num, class Get>
void liste_table(const char* titre, Start start, Num num, Get get)
{
    LogFilePrintf("%s", titre);
    start(dwghandle);
    for (int i = 0; i < num(dwghandle); i++)
        if (!get(dwghandle, adtb))
            break;
}

int lit_tables()
{
    if (lit_table("\nLINETYPES:\n", adStartLinetypeGet, adNumLinetypes, adGetLinetype, AllocLinetypeTable,
                  [](int i) { FillLinetypeEntry(i, &adtb->ltype); }))
        return 6;
    if (lit_table("\nLAYERS:\n", adStartLayerGet, adNumLayers, adGetLayer, AllocLayerTable,
                  [](int i) { FillLayerEntry(i, &adtb->lay); }))
        return 6;
    if (lit_table("\nUCS:\n", adStartUcsGet, adNumUcss, adGetUcs, AllocUcsTable,
                  [](int i) { FillUcsEntry(i, &adtb->ucs); }))
        return 6;
    if (lit_table("\nSHAPEFILES:\n", adStartShapefileGet, adNumShapefiles, adGetShapefile, AllocShapefileTable,
                  [](int i) { FillShapefileEntry(i, &adtb->shape); }))
        return 6;
    if (lit_table("\nBLOCKS:\n", adStartBlockheaderGet, adNumBlockheaders, adGetBlockheader, AllocBlkheaderTable,
                  [](int i) { FillBlkheaderEntry(i, &adtb->blkh); }))
        return 6;
    return 0;
}

// The entities of one list: 0 at its end, else the code that stopped the import.
int lit_entites(const AD_OBJHANDLE bloc)
{
    entlist = adEntityList(dwghandle, bloc);
    adStartEntityGet(entlist);
    AD_ENT_HDR hd;
    AD_ENT en;
    while (adGetEntity(entlist, &hd, &en) == 1) {
        const int r = PrintEntity(&hd, &en);
        if (r == 2 || r == 6)
            return r;
    }
    return 0;
}

void liste_objets()
{
    LogFilePrintf("\nOBJECTS:\n");
    adStartObjectGet(dwghandle);
    char nom[AD_NAME];
    AD_OBJHANDLE h;
    for (int type; (type = adNextObjectType(dwghandle)) != 0;) {
        int lu = 0;
        if (type == AD_OBJ_DICTIONARY)
            lu = adGetDictionaryObject(dwghandle, nom, h);
        else if (type == AD_OBJ_MLINESTYLE)
            lu = adGetMlstyle(dwghandle, nom, h);
        else if (type == AD_OBJ_GROUP)
            lu = adGetGroup(dwghandle, nom, h);
        else
            lu = adGetZombieObject(dwghandle, nom, h);
        if (!lu)
            break;
    }
}

}  // namespace

int ProcessInput(void)
{
    brkkbd_count = -1;
    if (lit_tables() != 0) {
        libere_tables();
        return 6;
    }
    LogFilePrintf("\nENTITIES:\n");
    int r = lit_entites(adct[dwghandle].pspaceblkobjhandle);
    if (r == 0)
        r = lit_entites(adct[dwghandle].mspaceblkobjhandle);
    FreeInputPolyline();
    entlist = nullptr;
    if (r != 0) {
        libere_tables();
        return r;
    }
    liste_table("\nDIMSTYLES:\n", adStartDimstyleGet, adNumDimstyles, adGetDimstyle);
    liste_table("\nVPORTS:\n", adStartVportGet, adNumVports, adGetVport);
    liste_table("\nVIEWS:\n", adStartViewGet, adNumViews, adGetView);
    liste_table("\nREGAPPS:\n", adStartRegappGet, adNumRegapps, adGetRegapp);
    liste_objets();
    libere_tables();
    return 0;
}

// Import of the DWG/DXF exchange: the reading loop and the import tables, which map a drawing's
// line types, layers, coordinate systems, text styles and block headers to the modeller's.
#pragma once

#include "dw_kit.h"

#include <string>
#include <vector>

#define DW_INTERNE __attribute__((visibility("hidden")))

// Reads the transfer's drawing into the piece: 0 done, 2 interrupted, 6 failure.
int ProcessInput(void);

// True when one of n values is past the database's bound; the entity being read is named as
// left out.
DW_INTERNE bool hors(int n, const double* v);

// Why the running import stopped or its drawing was refused; empty while nothing stopped it.
DW_INTERNE extern std::string cause_arret;

// Program line types: 0 continuous ... 7 phantom, and the two markers.
enum { DW_LTYPE_BYBLOCK = 32766, DW_LTYPE_BYLAYER = 32767 };
// Program colour of an unknown or out-of-range colour.
enum { DW_COULEUR_DEFAUT = 18 };

struct DW_LTYPE {
    char name[33];
    AD_OBJHANDLE objhandle;
    int ltypezor;
};

struct DW_LAYER {
    short color;
    char name[33];
    AD_OBJHANDLE linetypeobjhandle;
    AD_OBJHANDLE objhandle;
    int colorzor;
    int ltypezor;
};

struct DW_UCS {
    char name[32];
    double org[3], xdir[3], ydir[3], zdir[3];
    int noplanzor;
};

struct DW_SHPFILE {
    char name[33];
    AD_OBJHANDLE objhandle;
    char fontzor[40];
};

struct DW_BLKHEADER {
    char name[33];
    AD_OBJHANDLE objhandle;
    AD_VMADDR entitylist;
};

// The tables of one import: a row count and rows from mallocC, filled by index in the drawing's
// table order (a purged entry leaves its row zeroed). The first row with a handle wins.
DW_INTERNE extern int numlinetypes, numlayers, numucs, numshapefiles, numblockheaders;
DW_INTERNE extern DW_LTYPE* dwltype;
DW_INTERNE extern DW_LAYER* dwlayer;
DW_INTERNE extern DW_UCS* dwucs;
DW_INTERNE extern DW_SHPFILE* dwshpfile;
DW_INTERNE extern DW_BLKHEADER* dwblkheader;

// Allocation: 1 when the rows exist or number is 0, else 0. Free gives the rows back.
int AllocLinetypeTable(int number);
int AllocLayerTable(int number);
int AllocUcsTable(int number);
int AllocShapefileTable(int number);
int AllocBlkheaderTable(int number);
void FreeLinetypeTable(void);
void FreeLayerTable(void);
void FreeUcsTable(void);
void FreeShapefileTable(void);
void FreeBlkheaderTable(void);

// Fill row i from the kit's record. Line types go before layers (a layer looks its line type
// up); each layer writes its "info.imp" line; each UCS makes a work plane.
void FillLinetypeEntry(int i, const adltpstru* rec);
void FillLayerEntry(int i, const adlaystru* rec);
void FillUcsEntry(int i, const aducsstru* rec);
void FillShapefileEntry(int i, const adshptbstru* rec);
void FillBlkheaderEntry(int i, const adblkhstru* rec);

// AutoCAD colour to program colour: 1..255 to (c mod 247) + 8; 0 and -1 kept; else 18.
int FindColorZor(short color);
int FindLinetypeZor(const AD_OBJHANDLE handle);         // ltypezor, or 0
int FindLayerZor(const AD_OBJHANDLE handle);            // row index (numlayers if none) mod 255
int FindLayerColorZor(const AD_OBJHANDLE handle);       // colorzor, or 18
int FindLayerLinetypeZor(const AD_OBJHANDLE handle);    // ltypezor, or 0
// The work plane whose normal is extrusion (within tolmC), made by the arbitrary-axis rule when
// none has it; plane 1 when the table cannot grow.
int FindUcsZor(const double* extrusion);
void FindShapefileZor(const AD_OBJHANDLE handle, char* font);  // fontzor or "ISO.ASC"; 40 bytes
AD_VMADDR FindBlkheaderZor(const AD_OBJHANDLE handle);  // entitylist, or null

// Coordinate changes of the import: the entity coordinate system (ECS) of planar entities and
// the stack of block inserts, innermost last.
struct DW_INSERT {
    AD_VMADDR entlist;     // the list being read when the INSERT was met
    AD_OBJHANDLE enthandle;  // the INSERT's handle
    long position;         // the reader's position in entlist just after the INSERT
    double mat[9];         // images of the block's X, Y and Z unit axes
    double trans[3];       // insertion point
    double base[3];        // base point of the block
    int sens;              // -1 when the insert mirrors
    int colorzor;          // program colour of the INSERT (0 by layer, -1 by block)
    int ltypezor;          // program line type of the INSERT
};

DW_INTERNE extern double ecsmat[9];
DW_INTERNE extern int numinserts;
DW_INTERNE extern DW_INSERT* dwinsert;

// The ECS of an extrusion by the arbitrary-axis rule; a null extrusion is taken as (0, 0, 1).
void MakeEcsMat(const double* extrusion);
void TransfoPointFromEcs(int count, double* points);
// An angle from the ECS X axis to one in the world (flag 0) or in the element plane (flag 1).
double TransfoAngleFromEcs(int projection, double angle);

// Pushes a row for the INSERT being read from list: 1, or 0 (stack unchanged) without memory.
int AppendInsertTable(AD_VMADDR list, const AD_ENT_HDR* hd, const AD_ENT* en);
void AddInsertBase(const double* base);
// Pops the innermost row after setting the reader of its list just past the INSERT; *list is
// that list. 1, or 0 when the row could not be removed.
int DeleteInsertTable(AD_VMADDR* list);
int FindInsertColorZor(void);     // 18 when no insert gives a colour
int FindInsertLinetypeZor(void);  // 0 when no insert gives a line type
void TransfoPointFromInsert(int count, double* points);
void TransfoVectFromInsert(double* direction);
double TransfoDoubleFromInsert(double length);
double TransfoAngleFromInsert(double angle);  // in [0, 2 pi)
int TransfoSensArcFromInsert(void);

// The reading loop. PrintEntity handles one entity of the list being read: 0 done (also when
// nothing was made), 1 skipped, 2 interrupted by the user, 6 failure.
int PrintEntity(AD_ENT_HDR* hd, AD_ENT* en);
// The entities of kinds the import makes nothing of and keeps no record of (those the kit keeps
// whole): one line per kind with its count and class, and the count of them all.
long EntitiesLeftOut(std::vector<std::string>* lines);
DW_INTERNE extern AD_VMADDR entlist;   // the list being read
DW_INTERNE extern int brkkbd_count;    // entities handled since the import began, from -1
DW_INTERNE extern int brkkbd_test;     // 100: entities between two break tests
DW_INTERNE extern char prog_msg[80];

// The element builder: one record, reset by InitEntZor, filled by its setters and written as a
// new element by CreateEntZor, which leaves it as it was.
struct DW_ENTZOR {
    int color, ltype, layer, plan, type, nbpt;
    double fca[9];
    char str[256];
    char font[40];
};
DW_INTERNE extern DW_ENTZOR dwentzor;

void InitEntZor(void);
void SetEntZorColor(int color);
void SetEntZorLtype(int ltype);
void SetEntZorLayer(int layer);
void SetEntZorPlan(int plan);
void SetEntZorType(int type);
void SetEntZorNbpt(int nbpt);
void SetEntZorFca(int nbpt, const double* pts);  // at most 3 points
void SetEntZorStr(const char* text);             // control codes translated, 255 characters
void SetEntZorFont(const char* font);            // 39 characters
int CreateEntZor(int* posbdd);                   // 0, or 6 when no element is free
// Finishes the text element made by the builder from the rotation and the kit's text data.
void UpdateText(int posbdd, double rotang, const adtdatastru* tdata);
// Segments p0-p1, p1-p2, p2-p3, p3-p0 of 12 doubles: 0, or 6 at the first failure.
int Create4Segments(const double* pts);

// Direct writers and the polyline machinery. proj is set while the element's points must be
// put into the frame of its work plane; polyseq is 1 between a POLYLINE and its SEQEND.
DW_INTERNE extern int proj;
DW_INTERNE extern int polyseq;
void InputEntHdr(const AD_ENT_HDR* hd, int elt);
int InputLine(AD_ENT_HDR* hd, AD_ENT* en);    // 0, or 1 when no element is free
int InputArc(AD_ENT_HDR* hd, AD_ENT* en);     // 0, or 1
int InputPolyline(AD_ENT_HDR* hd, AD_ENT* en);  // 0
int InputVertex(AD_ENT_HDR* hd, AD_ENT* en);    // 0, or 1 when the vertex is lost
int InputSeqend(AD_ENT_HDR* hd, AD_ENT* en);    // 0, or 1 when the polyline makes nothing
// The arc from p0 to p1 of that bulge as start, end, centre (counter-clockwise): 0, or 1.
int VertexToArc(double bulge, const double* p0, const double* p1, double* arc);

// The polyline being collected: vertices, edges as offsets into pts (in doubles), triangles as
// offsets into are (in ints), and the indices in pts of the vertices that start arcs.
struct INP_PLINE {
    AD_ENT_HDR adenhd;
    AD_ENT aden;
    double bulge;
    int nbp, nbp_;
    double* pts;
    int nba, nba_;
    int32_t* are;
    int nbf, nbf_;
    int32_t* fac;
    int nbb, nbb_;
    int32_t* bul;
};
DW_INTERNE extern INP_PLINE inppline;
// Frees what a polyline left collected (an import that stopped before its SEQEND).
void FreeInputPolyline(void);

// An elliptic arc of the plane z = 0 (centre at the origin, radius 1 on X and ratio on Y, from
// angle s to angle e counter-clockwise), mapped by m (X, Y, Z images and the origin's image, 3
// doubles each), then through the insert stack when inserts and, when proj, into the element's
// plane, made as a curve element by the builder: 0, 6 no element, 1 degenerate (nothing made).
DW_INTERNE int cree_courbe_elliptique(const double* m, double ratio, double s, double e, bool inserts,
                                      int* posbdd);
// An arc (or, with cercle, a circle) of centre c and radius r from angle s to angle e
// counter-clockwise, in the ECS when ecs (ecsmat set) else in the world, through the inserts
// into the element's plane; kept counter-clockwise about n, the plane's normal in the world.
// An arc that the inserts made elliptic becomes a curve. 0, 6 no element, 1 degenerate.
DW_INTERNE int cree_arc_importe(const double* c, double r, double s, double e, bool ecs, bool cercle,
                                const double* n, int* posbdd);

// Export of the DWG/DXF exchange: the loop over the piece, the entity writers and the drawing
// tables they create on first use.
#pragma once

#include "dw_kit.h"

#define DW_SORTIE __attribute__((visibility("hidden")))

// Writes the piece into the transfer's drawing: 0 written, 1 a writer failed, 2 interrupted.
int ProcessOutput(void);
// The writer of that element type for element posbdd (nch -1) or member nch of group posbdd:
// its result (0 done, 1 failed), 0 for a type without writer.
int ProcessEntity(int posbdd, int nch, int type);
// The header of the entity whose enttype is set: layer, line type, colour and, off plane 1, the
// plane's extrusion with flag 2; sets proj and leaves the element's plane the current projection.
void OutputEntHdr(int posbdd, int nch);

// The header and data of the entity being written, and the list of the hatch block being filled
// (the target of dwgline). One set for the whole export: the export is never re-entered.
extern AD_ENT_HDR adenhd;
extern AD_ENT aden;
extern AD_VMADDR blockentlist;

// The writers: 0 done, 1 failed. Each fails when the kit refuses any entity it adds.
int OutputPoint(int posbdd, int nch);
int OutputSegment(int posbdd, int nch);
int OutputArc(int posbdd, int nch);
int OutputPolygone(int posbdd, int nch);
int OutputDroite(int posbdd, int nch);
int OutputCercle(int posbdd, int nch);
int OutputRectangleOblong(int posbdd, int nch);
int OutputTexte(int posbdd, int nch);
int OutputHachurages(int posbdd, int nch);
int OutputManipulation(int posbdd, int nch);
int OutputArc3d(int posbdd, int nch);
int OutputCercle3d(int posbdd, int nch);
int OutputPolyedre(int posbdd, int nch);
int OutputCourbe(int posbdd, int nch);
int OutputCarreau(int posbdd, int nch);
int OutputVolume(int posbdd, int nch);
int OutputBloc(int posbdd, int nch);
int OutputOuvertureSymbole(int posbdd, int nch);
// n points in world coordinates as a 3D polyline.
int Output3dPolyline(int posbdd, int nch, int n, const double* pts);
// A polyface mesh of world points, edges as point offsets (in doubles) and triangles as edge
// offsets (in ints); a mesh of more than 32767 points is written as several, each with the
// points its faces use.
int OutputPolyfaceMesh(int posbdd, int nch, int nbp, const double* pts, int nba, const int32_t* are, int nbf,
                       const int32_t* fac);
// The entities of the obstacle's block, whose header has that handle.
void FillBlockEntitylist(const char* obstacle, const AD_OBJHANDLE handle);
// The extended data of the block (its points, then those of its openings in the openings
// table's order) into a new blob of adenhd; one group of that element type into a blob.
void OutputXdblobBloc(int posbdd, int nch);
void OutputXdblobBlocOuverture(AD_VMADDR ctl, int type, int n, const double* pts);
// The face's 4 corners from corner j on, one collapsed corner moved to the middle of its
// neighbours.
void CopyFace(int j, const double* face, double* out);
// The edge from corner 0 to corner 1 of face (turned by CopyFace) of the block's face starting
// at point i of the n points: -1 when it is shorter than tolC or lies along an edge of another
// face in its plane, else 1.
int IsEdgeVisible(int i, const double* face, int n, const double* pts);
// The INSERT's scales, frame (rows X, Y, Z) and point of an opening (type 201) or symbol; a
// frame whose points coincide or line up is the identity.
void ObstacleParams(int posbdd, int nch, int type, double* scales, double* mat, double* pt);

// Adds the current entity (adenhd, aden) to list: 1 when the kit refused it, else 0. The
// failures since the last start of a writer are remembered for it.
DW_SORTIE int AjouteEntite(AD_VMADDR list);
DW_SORTIE extern int echec_entite;

// Export tables: program values to drawing table entries, made on first use.
struct OUT_LAYER {
    int layerzor;
    AD_OBJHANDLE layerobjhandleacad;
    char nameacad[33];
};
struct OUT_LTYPE {
    int ltypezor;
    AD_OBJHANDLE ltypeobjhandleacad;
    char nameacad[33];
};
struct OUT_UCS {
    int planzor;
    double extrusionacad[3];
    char nameacad[32];
};
struct OUT_SHAPEFILE {
    char fontzor[256];
    AD_OBJHANDLE shapefileobjhandleacad;
    char nameacad[33];
};
struct OUT_BLKHEADER {
    char obszor[256];
    AD_OBJHANDLE blockheaderobjhandleacad;
    char nameacad[33];
};

// Each table grows by one entry per creation (reallocC); all start empty. numlayers, numucs,
// numshapefiles and numblockheaders count them, shared with the import (dw_inp.h).
extern OUT_LAYER* outlayer;
extern OUT_LTYPE* outltype;
extern int numltypes;
extern OUT_UCS* outucs;
extern OUT_SHAPEFILE* outshapefile;
extern OUT_BLKHEADER* outblkheader;
extern double wcstoecsmat[9];

// The handle (or extrusion) of the entry of that value, made on first use; the argument is left
// as it was for a value without entry or when the table cannot grow.
void LayerZorToAcad(int layer, AD_OBJHANDLE handle);
void LtypeZorToAcad(int ltype, AD_OBJHANDLE handle);
short ColorZorToAcad(int color);
// The current projection must be the plane's (right after OutputEntHdr).
void PlanZorToAcad(int plan, double* extrusion);
void FontZorToAcad(const char* font, AD_OBJHANDLE handle);
void ObstacleZorToAcad(const char* obstacle, AD_OBJHANDLE handle);
void PrintLayerZorToAcad(void);
void PrintLtypeZorToAcad(void);
void PrintPlanZorToAcad(void);
void PrintFontZorToAcad(void);
void PrintObstacleZorToAcad(void);
void FreeLayerZorToAcad(void);
void FreeLtypeZorToAcad(void);
void FreePlanZorToAcad(void);
void FreeFontZorToAcad(void);
void FreeObstacleZorToAcad(void);

// World to object coordinates of an extrusion (the arbitrary axis rule); points of the
// element's plane carried through the world into them; angles likewise (radians, not folded
// below 2 pi).
void MakeWcsToEcsMat(const double* extrusion);
void PointFromZorToWcsToEcs(int n, double* pts);
double AngleFromZorToWcsToEcs(double a);
double AngleFromMatToZorToWcsToEcs(const double* mat, double a);
double AngleFromMatToWcs(const double* mat, double a);

// Import of the DWG/DXF exchange: the reading loop and the import tables, which map a drawing's
// line types, layers, coordinate systems, text styles and block headers to the modeller's.
#pragma once

#include "dw_kit.h"

#define DW_INTERNE __attribute__((visibility("hidden")))

// Reads the transfer's drawing into the piece: 0 done, 2 interrupted, 6 failure.
int ProcessInput(void);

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

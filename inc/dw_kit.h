// The drawing kit: drawings in memory by handle, their tables, blocks, entities and extended
// data, read from and written to DXF files.
#pragma once

#include <cstdint>

typedef int16_t AD_DB_HANDLE;      // drawing handle, 0 when none
typedef unsigned char AD_OBJHANDLE[8];  // object handle, most significant byte first
typedef void* AD_VMADDR;           // kit address of an entity list or a blob, 0 when none

enum {
    AD_NAME = 33,   // table names, block names, tags: 32 characters and the terminator
    AD_TEXT = 256,      // attribute values, extended-data strings
    AD_TEXTSTR = 1024,  // the text of a TEXT or MTEXT
    AD_PATH = 256,  // file names kept in records
};

// Kit error codes (aderror); adErrorStr gives their texts.
enum {
    AD_OK = 0,
    AD_ERR_NOT_STARTED = 1,  // the kit is not started
    AD_ERR_OPEN = 2,         // the file cannot be opened or created
    AD_ERR_READ = 3,         // the file is not a drawing the reader understands
    AD_ERR_MEMORY = 4,
    AD_ERR_FILETYPE = 5,     // the kind of the file could not be determined
    AD_ERR_HANDLE = 6,       // no drawing has this handle
    AD_ERR_DUPLICATE = 7,    // a table entry of that name or handle exists
    AD_ERR_WRITE = 8,        // the file could not be written
    AD_ERR_VERSION = 9,      // a file type or release that cannot be saved
    AD_ERR_INJECTED = 10,    // a failure asked for by the test switch
    AD_ERR_ARGUMENT = 11,    // a bad argument (unknown list, name too long for a path)
    AD_ERR_RELEASE = 12,     // a DWG file of another release than 13; the text names it
};

// Entity codes (enttype).
enum {
    AD_ENT_LINE = 1, AD_ENT_POINT = 2, AD_ENT_CIRCLE = 3, AD_ENT_SHAPE = 4, AD_ENT_ELLIPSE = 5,
    AD_ENT_SPLINE = 6, AD_ENT_TEXT = 7, AD_ENT_ARC = 8, AD_ENT_TRACE = 9, AD_ENT_REGION = 10,
    AD_ENT_SOLID = 11, AD_ENT_BLOCK = 12, AD_ENT_ENDBLK = 13, AD_ENT_INSERT = 14,
    AD_ENT_ATTDEF = 15, AD_ENT_ATTRIB = 16, AD_ENT_SEQEND = 17, AD_ENT_POLYLINE = 19,
    AD_ENT_VERTEX = 20, AD_ENT_LINE3D = 21, AD_ENT_FACE3D = 22, AD_ENT_DIMENSION = 23,
    AD_ENT_VIEWPORT = 24, AD_ENT_SOLID3D = 25, AD_ENT_RAY = 26, AD_ENT_XLINE = 27,
    AD_ENT_MTEXT = 28, AD_ENT_LEADER = 29, AD_ENT_TOLERANCE = 30, AD_ENT_MLINE = 31,
    AD_ENT_BODY = 35, AD_ENT_ZOMBIE = 499,  // any other kind, kept whole
};

// Object kinds (adNextObjectType).
enum { AD_OBJ_DICTIONARY = 32, AD_OBJ_MLINESTYLE = 33, AD_OBJ_GROUP = 36, AD_OBJ_ZOMBIE = 499 };

// Save file types and releases.
enum { AD_DWG = 0, AD_DXF = 1 };
enum { AD_ACAD12 = 4, AD_ACAD13 = 5 };

// Entity colours as reported: 0 by layer, -1 by block, 1 to 255 the colour.
enum { AD_COLOR_BYLAYER = 0, AD_COLOR_BYBLOCK = -1 };

struct adhdstru {
    char acadver[8];       // "AC1009" ... of the file read, "" for a new drawing
    double insbase[3];
    double extmin[3], extmax[3];
    double limmin[2], limmax[2];
    double ltscale, textsize;
    int16_t measurement;   // 0 imperial, 1 metric
    AD_OBJHANDLE handseed;  // the next handle to give out
    char dwgcodepage[16];
};

// Control record of a drawing.
struct adctstru {
    AD_OBJHANDLE mspaceblkobjhandle, pspaceblkobjhandle;
    int16_t inuse;
};

// Fields every table entry starts with.
#define AD_TB_COMMON                                                                              \
    char purgedflag;         /* 1 when the entry was deleted */                                 \
    AD_OBJHANDLE objhandle;                                                                       \
    AD_VMADDR xdblob;        /* extended data, 0 when none */                                   \
    int16_t xrefindex;       /* -1 */                                                           \
    int16_t flag;            /* the entry's flag word (group 70) */                             \
    char name[AD_NAME]

struct adltpsegstru {
    double val;  // dash length: positive drawn, negative gap, 0 a dot
    int16_t complexshapecode;
    AD_OBJHANDLE shapeentryobjhandle;
    int16_t shapeflag;
    double xoffset, yoffset, rotang, scale;
    int16_t stroffset;
};

struct adltpstru {
    AD_TB_COMMON;
    char text[48];
    char alignment;  // 'A'
    int16_t numlinetypesegs;  // 0 to 15
    double patternlength;
    adltpsegstru segdata[15];
};

struct adlaystru {
    AD_TB_COMMON;
    int16_t color;  // negative when the layer is off
    AD_OBJHANDLE linetypeobjhandle;
};

struct adshptbstru {
    AD_TB_COMMON;
    double height, width, oblique, lastshapeheight;
    int16_t generation;
    char file[AD_NAME * 2], bigfontname[AD_NAME * 2];
};

struct aducsstru {
    AD_TB_COMMON;
    double org[3], xdir[3], ydir[3];
};

struct adblkhstru {
    AD_TB_COMMON;
    double base[3];
    AD_VMADDR entitylist;  // BLOCK first, ENDBLK last; 0 on a header not yet added
    char xrefblkisoverlaid;
    char ad3vectorize;
    char xrefpath[AD_PATH];
};

struct adappstru {
    AD_TB_COMMON;
};

struct addimstru {
    AD_TB_COMMON;
};

struct advportstru {
    AD_TB_COMMON;
    double center[2], height, aspect;
};

struct adviewstru {
    AD_TB_COMMON;
    double center[2], height, width;
};

// One table entry of any table.
union adtbunion {
    struct { AD_TB_COMMON; } any;
    adltpstru ltype;
    adlaystru lay;
    adshptbstru shape;
    aducsstru ucs;
    adblkhstru blkh;
    adappstru app;
    addimstru dimsty;
    advportstru vport;
    adviewstru view;
};

struct adenhdstru {
    uint16_t enttype;
    AD_OBJHANDLE enthandle;
    AD_OBJHANDLE entlayerobjhandle, entltypeobjhandle;
    int16_t entcolor;
    double extrusion[3];
    double entthickness;
    double entltscale;
    unsigned char entflags;  // 2: the extrusion is meaningful
    char paperspace;
    char invisible;
    AD_VMADDR xdblob;
};

struct adtdatastru {
    double height, widthfactor, oblique, rotang;
    int16_t generationflag;  // 2 backwards, 4 upside down
    int16_t justification;   // 0 left ... (group 72)
    int16_t vertalignment;   // group 73 (74 of an attribute)
    double secondtextloc[2];  // the alignment point, at the insertion point's height
    AD_OBJHANDLE shapefileobjhandle;
};

struct adenline { double pt0[3], pt1[3]; };
struct adenpoint { double pt0[3]; double xaxisang; };
struct adencircle { double pt0[3]; double radius; };
struct adenarc { double pt0[3]; double radius, stang, endang; };
struct adentext { double pt0[3]; adtdatastru tdata; char textstr[AD_TEXTSTR]; };
struct adenface { double pt0[3], pt1[3], pt2[3], pt3[3]; int16_t flag; };  // SOLID, TRACE, 3DFACE
struct adenellipse { double pt0[3], pt1[3]; double minortomajor, startparam, endparam; };
struct adenxline { double pt0[3], unitvec[3]; };  // point and unit direction (RAY too)
struct adenblock { double base[3]; char name2[AD_NAME]; int16_t flag; };
struct adeninsert {
    double pt0[3];
    AD_OBJHANDLE blockheaderobjhandle;
    double xscale, yscale, zscale, rotang;
    int16_t numcols, numrows;
    double coldist, rowdist;
    char attribsfollow;
};
struct adenattrib {
    double pt0[3];
    adtdatastru tdata;
    char attval[AD_TEXT];
    char tag[AD_NAME];
    int16_t attflag, fieldlen;
    char prompt[AD_TEXT];  // an ATTDEF's (group 3)
};
struct adenpolyline {
    int16_t polyflag;  // 1 closed, 8 3D, 16 mesh, 64 polyface
    double startwidth, endwidth;
    int16_t meshm, meshn, meshmdensity, meshndensity, curvetype;
    double z1;  // elevation of a 2D polyline (group 30)
};
struct adenvertex {
    double pt0[3];
    double startwidth, endwidth, bulge, tangentdir;
    int16_t vertexflag;  // 128 polyface: 64 a point, else a face record
    int16_t polyfacevertcount;
    int16_t polyfacevert[4];
};
struct adenmtext {
    double pt0[3], xdir[3];
    double boxht, boxwid;
    int16_t attachpt;
    int16_t drawingdir;  // 1 left to right, 3 top to bottom, 5 by style (group 72)
    AD_OBJHANDLE styleobjhandle;
    char textstr[AD_TEXTSTR];
    // A text longer than one record: its pieces, read with adReadMtextBlock; 0 when none.
    AD_VMADDR ldblob;
};
// Any other kind: its DXF name; its groups are kept by the kit and written back unchanged.
// An OLE frame too (oleframeflag 1 OLEFRAME, 2 OLE2FRAME, else 0): the size of its own data,
// and in ldblob the object ids it refers to.
struct adenzombie {
    char dxfname[AD_NAME];
    int16_t oleframeflag;
    int32_t entdatabits;  // its data, the common entity part left out
    int32_t numobjids;
    int32_t databytes;    // an OLE frame's data
    AD_VMADDR ldblob;
};
// REGION, SOLID3D, BODY (kept whole in DXF): the modeller's format version and in ldblob the
// lines of the ACIS text, decoded.
struct adenacis {
    char dxfname[AD_NAME];
    int16_t version;
    AD_VMADDR ldblob;
};
// SPLINE (kept whole as a zombie in DXF): its numbers, and in ldblob its knots, control points
// (each followed by its weight when rational, flag 4) and fit points, read in that order.
struct adenspline {
    char dxfname[AD_NAME];
    int16_t degree, flag, numknots, numctlpts, numfitpts;
    double knottol, ctltol, fittol;
    double sttan[3], endtan[3];
    AD_VMADDR ldblob;
};
// LEADER (kept whole as a zombie in DXF): its numbers, and in ldblob its points.
struct adenleader {
    char dxfname[AD_NAME];
    AD_OBJHANDLE dimstyleobjhandle;
    int16_t arrowheadon, pathtype, annottype, hooklineonxdir, numpoints, byblockcolor;
    double boxht, boxwd;
    double xdir[3];
    AD_VMADDR ldblob;
};
// SHAPE (kept whole in DXF): insertion point, size, number (its DXF name when that is a number,
// else 0 with the name kept), rotation, and the shape file it comes from.
struct adenshape {
    char dxfname[AD_NAME];
    double pt0[3];
    double scale, rotang, widthfactor, oblique;
    int16_t shapeno;
    char shapename[AD_NAME];
    AD_OBJHANDLE shapefileobjhandle;
};
// TOLERANCE (kept whole in DXF): point, direction, text and dimension style.
struct adentolerance {
    char dxfname[AD_NAME];
    double pt0[3], xdir[3];
    AD_OBJHANDLE dimstyleobjhandle;
    char textstr[AD_TEXTSTR];
};
// MLINE (kept whole in DXF): its style, numbers and base point, and in ldblob per vertex its
// vertex, direction and miter direction, each followed per line of the style by its segment
// parameters and its area-fill parameters, each run after its count.
struct adenmline {
    char dxfname[AD_NAME];
    AD_OBJHANDLE mlstyleobjhandle;
    double scale;
    int16_t justification;  // 0 top, 1 zero, 2 bottom
    int16_t openclosed;     // group 71: 1 has vertices, 2 closed, 4 and 8 no start and end caps
    int16_t numverts, linesinstyle;
    double base[3];
    AD_VMADDR ldblob;
};
// DIMENSION (kept whole as a zombie in DXF): its block, points and numbers. The kind is
// dimflag & 7: 0 rotated, 1 aligned, 2 angular by two lines, 3 diameter, 4 radius, 5 angular
// by three points, 6 ordinate. Points as DXF groups 10 to 16; angles in radians.
struct adendimension {
    char dxfname[AD_NAME];
    AD_OBJHANDLE blockheaderobjhandle;  // the block of its picture (group 2)
    AD_OBJHANDLE dimstyleobjhandle;
    double defpt[3];        // 10
    double textmidpt[3];    // 11
    double dimcloneinspt[3];  // 12
    int16_t dimflag;        // 70
    char dimtext[AD_TEXT];  // 1
    double defpt2[3], defpt3[3], defpt4[3], defpt5[3];  // 13, 14, 15, 16
    double leaderlen;       // 40
    double dimrotang;       // 50
    double horizdir;        // 51
    double extlinerotang;   // 52
    double textrotang;      // 53
};

union adenunion {
    adenline line;
    adenpoint point;
    adencircle circle;
    adenarc arc;
    adentext text;
    adenface trace, solid, face3d;
    adenellipse ellipse;
    adenxline xline, ray;
    adenblock block;
    adeninsert insert;
    adenattrib attrib, attdef;
    adenpolyline polyline;
    adenvertex vertex;
    adenmtext mtext;
    adenzombie zombie;
    adenspline spline;
    adenleader leader;
    adenshape shape;
    adentolerance tolerance;
    adenmline mline;
    adendimension dimension;
    adenacis region, solid3d, body;
};

// One extended-data item: group code and value. Group 1001 carries the application's handle.
struct adxdstru {
    int16_t xddxfnumber;
    int16_t xdbindatalength;
    union {
        char xdstring[AD_TEXT];
        AD_OBJHANDLE xdhandle;
        double xdreal;
        double xdpoint[3];
        int16_t xdint;
        int32_t xdlong;
        unsigned char xdbindata[127];
    } xddata;
};

typedef adenpolyline adpolylinestru;
typedef adenhdstru AD_ENT_HDR;
typedef adenunion AD_ENT;
typedef adtbunion AD_TB;
typedef adxdstru AD_XD;

// Records the program hands to the kit; it allocates them (sizeof each record).
extern adhdstru* adhd;
extern adtbunion* adtb;
extern adxdstru* adxd;
// Control records, one per drawing handle (index = handle), given by adInitAd2.
extern adctstru* adct;
extern int aderror;
// The save's progress, 0 to 100, when set.
extern void (*ad_Saveometer)(int percent);

// Start and stop. adInitAd2 gives 1 when started (the values are kept as passed) and sets *ct
// to the control records; adCloseAd2 closes every drawing still open.
int adInitAd2(int maxdwgs, int a, int b, int c, int d, adctstru** ct);
void adCloseAd2(void);
void adSetupDwgRead(void);
void adSetupDxfRead(void);
const char* adErrorStr(int code);

// Drawings. Load and new give the drawing's handle, 0 on failure (aderror says why); the save
// writes beside the file and renames it over, 1 when saved.
AD_DB_HANDLE adLoadFile(const char* path, int loadmode);
AD_DB_HANDLE adNewFile(void);
// Why the last load refused its file, in words; "" when it loaded or the file is no drawing at
// all. What a load left out of a cut or damaged drawing: note i of n, null past the last.
const char* adLoadRefusal(void);
const char* adLoadNote(AD_DB_HANDLE h, int i);
// The C++ class name the drawing's classes give a DXF name of entity, "" when none does.
const char* adClassName(AD_DB_HANDLE h, const char* dxfname);
int adSaveFile(AD_DB_HANDLE h, const char* path, int filetype, int version, int a, int b, int c,
               int d);
int adCloseFile(AD_DB_HANDLE h);  // 1 when closed
int adReadHeaderBlock(AD_DB_HANDLE h, adhdstru* hd);
int adWriteHeaderBlock(AD_DB_HANDLE h, const adhdstru* hd);
// A new handle above every handle of the drawing.
int adGenerateObjhandle(AD_DB_HANDLE h, AD_OBJHANDLE out);

// Tables: start rewinds the table's reader, num counts its entries (purged ones included), get
// reads the next entry (1, or 0 after the last), add enters the record as given (1, or 0 for a
// taken name or handle), set-default fills the record with a new entry's values.
#define AD_TABLE_CALLS(T)                                                                         \
    void adStart##T##Get(AD_DB_HANDLE h);                                                         \
    long adNum##T##s(AD_DB_HANDLE h);                                                             \
    int adGet##T(AD_DB_HANDLE h, adtbunion* tb);                                                  \
    int adAdd##T(AD_DB_HANDLE h, adtbunion* tb);                                                  \
    void adSetDefault##T(adtbunion* tb);
AD_TABLE_CALLS(Linetype)
AD_TABLE_CALLS(Layer)
AD_TABLE_CALLS(Shapefile)
AD_TABLE_CALLS(Ucs)
AD_TABLE_CALLS(Blockheader)
AD_TABLE_CALLS(Regapp)
AD_TABLE_CALLS(Dimstyle)
AD_TABLE_CALLS(Vport)
AD_TABLE_CALLS(View)
#undef AD_TABLE_CALLS
// The block header of that handle into tb: 1, or 0 when none has it.
int adSeekBlockheader(AD_DB_HANDLE h, const AD_OBJHANDLE handle, adtbunion* tb);

// Entities. adEntityList gives the list of the block with that header handle (model or paper
// space, or a block), 0 when none. adGetEntity gives 1 while an entity was read, 0 at the end.
AD_VMADDR adEntityList(AD_DB_HANDLE h, const AD_OBJHANDLE blkhandle);
void adStartEntityGet(AD_VMADDR list);
// The reader's position in a list (entities read since its start) and the return to one.
long adTellEntityGet(AD_VMADDR list);
void adSeekEntityGet(AD_VMADDR list, long position);
int adGetEntity(AD_VMADDR list, adenhdstru* hd, adenunion* en);
void adSetEntityDefaults(AD_DB_HANDLE h, adenhdstru* hd, adenunion* en);
// Appends a copy of the entity; takes over its extended-data blob. Non-zero when added.
int adAddEntityToList(AD_DB_HANDLE h, AD_VMADDR list, adenhdstru* hd, adenunion* en);

// Extended data. A blob is read item by item (1 while an item was read) or written item by item.
AD_VMADDR adCreateBlob(void);
AD_VMADDR adStartBlobRead(AD_VMADDR blob);
int adReadExtendeddata(AD_VMADDR ctl, adxdstru* xd);
// The variable-length data of a SPLINE, in its order: 1, or 0 when the next item is of another kind.
int adReadSplineKnot(AD_VMADDR ctl, double* knot);
int adReadSplineCtlpt(AD_VMADDR ctl, double* pt);
int adReadSplineWeight(AD_VMADDR ctl, double* weight);
int adReadSplineFitpt(AD_VMADDR ctl, double* pt);
// The next point of a LEADER: 1, or 0 after its last.
int adReadLeaderPoint(AD_VMADDR ctl, double* pt);
// The next piece of an MTEXT's text (ldblob of its record), in file order: 1, or 0 after its last.
int adReadMtextBlock(AD_VMADDR ctl, char str[AD_TEXT]);
// The variable-length data of an MLINE, in its order: 1, or 0 when the next item is of another kind.
int adReadMlineVertpts(AD_VMADDR ctl, double* vertex, double* direction, double* miter);
int adReadNumMlineSegparms(AD_VMADDR ctl, int16_t* n);
int adReadMlineSegparm(AD_VMADDR ctl, double* parm);
int adReadNumMlineAreafillparms(AD_VMADDR ctl, int16_t* n);
int adReadMlineAreafillparm(AD_VMADDR ctl, double* parm);
// The next line of a multiline style (segblob of its record): offset, colour, line type.
int adReadMlstyleSeginfo(AD_VMADDR ctl, double* offset, int16_t* color, AD_OBJHANDLE ltype);
void adEndBlobRead(AD_VMADDR ctl);
AD_VMADDR adStartBlobWrite(AD_VMADDR blob);
int adWriteExtendeddata(AD_VMADDR ctl, const adxdstru* xd);
void adEndBlobWrite(AD_VMADDR ctl);

// Objects: the kind of the next object (0 after the last); each reader takes the next object,
// whatever its kind, giving its DXF name and handle (1, or 0 after the last).
void adStartObjectGet(AD_DB_HANDLE h);
int adNextObjectType(AD_DB_HANDLE h);
// A multiline style: its name, flags, fill colour, cap angles, and in segblob its lines.
struct admlstylestru {
    char name[AD_NAME];
    int16_t flags, fillcolor;
    double startang, endang;
    int16_t linesinstyle;
    AD_VMADDR segblob;
};
int adGetMlstyle(AD_DB_HANDLE h, char name[AD_NAME], AD_OBJHANDLE handle, admlstylestru* ml = nullptr);

// Dictionaries, groups and the objects the kit keeps whole: their records when one is given,
// whose blobs are read with the readers below (each 1, or 0 after the last item).
struct addictstru {
    AD_OBJHANDLE objhandle;
    int32_t numitems;     // names and the handles they stand for, in itemblob
    AD_VMADDR itemblob;
    int32_t numreactors;  // in reactorblob
    AD_VMADDR reactorblob;
};
struct adgroupstru {
    AD_OBJHANDLE objhandle;
    char description[AD_TEXT];
    int16_t unnamed, selectable;
    int32_t numentries;  // entity handles, in entryblob
    AD_VMADDR entryblob;
};
struct adzombieobjstru {
    AD_OBJHANDLE objhandle;
    char dxfname[AD_NAME];
    int16_t classid;      // 500 and up the class of the CLASSES section; else the format's type
    int32_t numreactors;  // in reactorblob
    AD_VMADDR reactorblob;
    int32_t databits;     // its own data, reactors and object ids left out
    int32_t numobjids;    // in objidblob
    AD_VMADDR objidblob;
};
int adGetDictionaryObject(AD_DB_HANDLE h, char name[AD_NAME], AD_OBJHANDLE handle, addictstru* dict = nullptr);
int adGetGroup(AD_DB_HANDLE h, char name[AD_NAME], AD_OBJHANDLE handle, adgroupstru* group = nullptr);
int adGetZombieObject(AD_DB_HANDLE h, char name[AD_NAME], AD_OBJHANDLE handle, adzombieobjstru* zombie = nullptr);
int adReadDictionaryItem(AD_VMADDR ctl, char name[AD_TEXT], AD_OBJHANDLE handle);
int adReadDictionaryReactor(AD_VMADDR ctl, AD_OBJHANDLE handle);
int adReadGroupEntryHandle(AD_VMADDR ctl, AD_OBJHANDLE handle);
int adReadZombieObjectReactor(AD_VMADDR ctl, AD_OBJHANDLE handle);  // reactors and object ids
int adReadZombieEntityObjid(AD_VMADDR ctl, AD_OBJHANDLE handle);
// The next line of the ACIS text of a REGION, SOLID3D or BODY, cut to fit.
int adReadAcisString(AD_VMADDR ctl, char str[AD_TEXTSTR]);

// Test switch: the kit call named by DWGKIT_FAIL in the environment fails (aderror 10).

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

#include <algorithm>
#include <charconv>
#include <map>
#include <cmath>
#include <cstdio>
#include <cstring>

// The list being read, shared by every level of the reading. reference() points it at a block's
// list and DeleteInsertTable puts the outer one back, so the loops that pass it to adGetEntity go
// on where they were.
AD_VMADDR entlist = nullptr;
// Starts at -1 so that the first entity makes it 0, a multiple of brkkbd_test, and is therefore
// asked about too.
int brkkbd_count = -1;
int brkkbd_test = 100;
// Why the import stopped, in words: set by an interruption or by blocks nested too deep, cleared
// by the entry points before a run and read back through cause_arret_dwg.
std::string cause_arret;
char prog_msg[80] = "";

namespace {

// The entities kept whole by the kit, by DXF name, met by the running import.
std::map<std::string, long> laisses;
// The entities left out for a value past the database's bound, named; and their count.
std::vector<std::string> hors_borne;
// Counts every such entity, while hors_borne stops at 20 names; EntitiesLeftOut gives the
// difference as a number.
long nb_hors_borne = 0;
// Borrowed from the caller of PrintEntity, which sets it anew for each entity; it is good only
// while that header lives.
const AD_ENT_HDR* courant = nullptr;  // the entity being made

const char* nom_entite(int type);

}  // namespace

// True, and the entity named as left out, when a value is past the bound.
bool hors(int n, const double* v)
{
    // Written as "not within the bound" so that a NaN, for which every comparison is false, is
    // refused like an infinity. The first bad value returns, so an entity with several of them is
    // counted once per call.
    for (int i = 0; i < n; i++)
        if (!(std::fabs(v[i]) <= VALEUR_MAX)) {
            nb_hors_borne++;
            if (hors_borne.size() < 20 && courant) {
                char h[20] = "0";
                int k = 0;
                // Skips the leading zero bytes; if all eight are zero, h keeps its "0". The first
                // byte written has no padding and the next ones have two digits: 01 2F gives
                // "12F".
                while (k < 8 && courant->enthandle[k] == 0)
                    k++;
                for (int m = 0; k < 8; k++)
                    m += std::snprintf(h + m, sizeof h - size_t(m), m ? "%.2X" : "%X", unsigned(courant->enthandle[k]));
                const char* nom = nom_entite(courant->enttype);
                std::string kind = nom ? nom : "entity";
                while (!kind.empty() && kind.back() == '\n')
                    kind.pop_back();
                hors_borne.push_back(kind + " " + h + " left out: a value past 1e9");
            }
            return true;
        }
    return false;
}

namespace {

// An exact comparison: any other direction, (0, 0, -1) included, is treated as an ECS and sends
// the entity's points through its matrix.
bool extrusion_defaut(const double* e) { return e[0] == 0 && e[1] == 0 && e[2] == 1; }

void unitaire(double* v)
{
    // A null vector is left as it is, so there is no division by zero.
    const double n = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
    if (n > 0)
        for (int k = 0; k < 3; k++)
            v[k] /= n;
}

// The listing's forms: handles by their significant bytes, angles in degrees by the listing's
// own value of pi, points as three group lines.
// The listing's text as it is, in one write.
void ecrit_log(const std::string& s)
{
    // Text goes out by length and not as a format, so a percent sign in a drawing's string stays a
    // plain character. With no log open, nothing happens.
    if (logfile)
        std::fwrite(s.data(), 1, s.size(), logfile);
}

// A handle as "%X" of its first byte that is not zero and "%.2X" of the next ones write it, and
// a line end; "0" for a null handle.
void ajoute_handle(std::string& s, const AD_OBJHANDLE h)
{
    static const char hex[] = "0123456789ABCDEF";
    int k = 0;
    while (k < 8 && h[k] == 0)
        k++;
    if (k == 8) {
        s += "0\n";
        return;
    }
    // The high digit of the first significant byte is dropped when it is zero: 0A gives "A", while
    // 1A gives "1A". Every later byte keeps both digits, or the value would change.
    if (h[k] >= 16)
        s += hex[h[k] >> 4];
    s += hex[h[k] & 15];
    for (k++; k < 8; k++) {
        s += hex[h[k] >> 4];
        s += hex[h[k] & 15];
    }
    s += '\n';
}

void liste_handle(const AD_OBJHANDLE h)
{
    std::string s;
    ajoute_handle(s, h);
    ecrit_log(s);
}

// A label, an integer as "%d" writes it, and a line end.
void ajoute_entier(std::string& s, const char* nom, int v)
{
    // An int needs 11 characters at most, sign included, so the conversion cannot run out of room.
    char b[16];
    s += nom;
    s.append(b, std::to_chars(b, b + sizeof b, v).ptr);
    s += '\n';
}

// A value as "%lf" writes it, and a line end: the listing of a large drawing is mostly numbers.
void ajoute_reel(std::string& s, double v)
{
    // The largest double has 309 digits before the point; with the sign, the point and six
    // decimals that makes 317 characters, so 400 hold any finite value.
    char b[400];
    const auto r = std::to_chars(b, b + sizeof b, v, std::chars_format::fixed, 6);
    s.append(b, r.ptr);
    s += '\n';
}

// A line of a name and a value, as "%s%lf\n" writes them.
void liste_reel(const char* nom, double v)
{
    std::string s = nom;
    ajoute_reel(s, v);
    ecrit_log(s);
}

// An angle of the drawing as the listing gives it, in degrees.
double degres(double a) { return a * 180 / 3.1415926535898; }

void liste_angle(double a) { liste_reel("", degres(a)); }

// The three lines of a point, in one write.
void ajoute_point(std::string& s, int code, const double* p)
{
    for (int k = 0; k < 3; k++) {
        char b[16];
        s += "   ";
        s.append(b, std::to_chars(b, b + sizeof b, code + 10 * k).ptr);
        s += ": ";
        ajoute_reel(s, p[k]);
    }
}

void liste_point(int code, const double* p)
{
    std::string s;
    ajoute_point(s, code, p);
    ecrit_log(s);
}

void liste_tdata(const adtdatastru& t)
{
    // The two angles are turned to degrees and the other values stay in the drawing's units. The
    // text is built whole and written once.
    std::string s = "   tdata->height: ";
    ajoute_reel(s, t.height);
    s += "   tdata->rotang: ";
    ajoute_reel(s, degres(t.rotang));
    s += "   tdata->widthfactor: ";
    ajoute_reel(s, t.widthfactor);
    s += "   tdata->oblique: ";
    ajoute_reel(s, degres(t.oblique));
    ajoute_entier(s, "   tdata->generationflag: ", t.generationflag);
    ajoute_entier(s, "   tdata->justification: ", t.justification);
    ajoute_entier(s, "   tdata->vertalignment: ", t.vertalignment);
    s += "   tdata->secondtextloc[0]: ";
    ajoute_reel(s, t.secondtextloc[0]);
    s += "   tdata->secondtextloc[1]: ";
    ajoute_reel(s, t.secondtextloc[1]);
    s += "   tdata->shapefileobjhandle: ";
    ajoute_handle(s, t.shapefileobjhandle);
    ecrit_log(s);
}

// The points handed to the element builder.
void liste_fca()
{
    LogFilePrintf("Fca Zorvan.C:\n");
    // Reads the shared builder, so it shows what the last construction left there: three points at
    // most, and none when nbpt is 0.
    for (int i = 0; i < std::min(dwentzor.nbpt, 3); i++)
        liste_point(10 + i, dwentzor.fca + 3 * i);
}

void liste_fca(int n, const double* p)
{
    for (int i = 0; i < n; i++)
        liste_point(10 + i, p + 3 * i);
}

// Block X: the extended data item by item.
void liste_xd(AD_VMADDR blob)
{
    // Most callers pass the blob straight from a record, and a record without extended data has
    // none.
    if (!blob)
        return;
    // Each blob opened by adStartBlobRead is closed by adEndBlobRead at the end of its block, even
    // when its reading stops early.
    AD_VMADDR ctl = adStartBlobRead(blob);
    adxdstru x;
    while (adReadExtendeddata(ctl, &x)) {
        const int g = x.xddxfnumber;
        switch (g) {
        case 1000: LogFilePrintf("1000\n%s\n", x.xddata.xdstring); break;
        // These three groups carry a handle in the kit's record, not a text, and are listed as
        // such.
        case 1001:
        case 1003:
        case 1005:
            LogFilePrintf("%d\n", g);
            liste_handle(x.xddata.xdhandle);
            break;
        case 1002: LogFilePrintf("1002\n%c\n", x.xddata.xdstring[0]); break;
        case 1004:
            LogFilePrintf("1004\n");
            // Bounded by the length the item declares and by the size of the buffer, so an
            // overlong count in a drawing does not read past the record.
            for (int k = 0; k < x.xdbindatalength && k < int(sizeof x.xddata.xdbindata); k++)
                LogFilePrintf("%.02X", unsigned(x.xddata.xdbindata[k]));
            LogFilePrintf("\n");
            break;
        case 1010:
            LogFilePrintf("1010\n%lf\n1020\n%lf\n1030\n%lf\n", x.xddata.xdpoint[0], x.xddata.xdpoint[1],
                          x.xddata.xdpoint[2]);
            break;
        // Listed as points, so the y and z lines take the codes plus 10 and 20: 1011, 1021, 1031.
        case 1011:
        case 1012:
        case 1013: liste_point(g, x.xddata.xdpoint); break;
        case 1040:
        case 1041:
        case 1042: LogFilePrintf("%d\n%lf\n", g, x.xddata.xdreal); break;
        case 1070: LogFilePrintf("1070\n%d\n", x.xddata.xdint); break;
        case 1071: LogFilePrintf("1071\n%ld\n", long(x.xddata.xdlong)); break;
        default: break;
        }
    }
    adEndBlobRead(ctl);
}

// After an entity that was not skipped: its extended data, then its variable-length data.
void liste_donnees(const AD_ENT_HDR* hd, const AD_ENT* en)
{
    // Reached only for entities whose PrintEntity gave 0. The kinds that make no element, such as
    // a spline or a leader, still have their long data listed here.
    liste_xd(hd->xdblob);
    // A text short enough to sit in the record has no blob; otherwise the pieces are read one by
    // one from ldblob.
    if (hd->enttype == AD_ENT_MTEXT && !en->mtext.ldblob)
        LogFilePrintf("mtext str %s\n", en->mtext.textstr);
    if (hd->enttype == AD_ENT_MTEXT && en->mtext.ldblob) {
        AD_VMADDR ctl = adStartBlobRead(en->mtext.ldblob);
        char piece[AD_TEXT];
        while (adReadMtextBlock(ctl, piece))
            LogFilePrintf("next string is %s\n", piece);
        adEndBlobRead(ctl);
    }
    if (hd->enttype == AD_ENT_LEADER && en->leader.ldblob) {
        AD_VMADDR ctl = adStartBlobRead(en->leader.ldblob);
        double p[3] = {0, 0, 0};
        // Both the declared count and the reader's answer end the loop, so a blob that is shorter
        // than its count stops the listing without repeating the last point. The other loops of
        // this method follow the same rule.
        for (int i = 0; i < en->leader.numpoints && adReadLeaderPoint(ctl, p); i++)
            LogFilePrintf("point %d: %lf,%lf,%lf\n", i + 1, p[0], p[1], p[2]);
        adEndBlobRead(ctl);
    }
    if (hd->enttype == AD_ENT_MLINE && en->mline.ldblob) {
        const adenmline& ml = en->mline;
        AD_VMADDR ctl = adStartBlobRead(ml.ldblob);
        double v[3], d[3], m[3], x = 0;
        // The blob is read strictly in sequence: for each vertex three triples, then for each line
        // of the style a count with its segment parameters and a count with its fill parameters.
        // Leaving out a read, even of values nobody needs, would shift all that follow.
        for (int i = 0; i < ml.numverts && adReadMlineVertpts(ctl, v, d, m); i++) {
            LogFilePrintf("vertpoints are:\n");
            for (const double* p : {v, d, m})
                LogFilePrintf("%lf, %lf, %lf\n", p[0], p[1], p[2]);
            for (int l = 0; l < ml.linesinstyle; l++) {
                int16_t n = 0;
                if (adReadNumMlineSegparms(ctl, &n))
                    for (int k = 0; k < n && adReadMlineSegparm(ctl, &x); k++)
                        LogFilePrintf("segparm: %lf\n", x);
                // Back to zero, so that a failed read of the second count does not reuse the
                // first.
                n = 0;
                if (adReadNumMlineAreafillparms(ctl, &n))
                    for (int k = 0; k < n && adReadMlineAreafillparm(ctl, &x); k++)
                        LogFilePrintf("areafillparm: %lf\n", x);
            }
        }
        adEndBlobRead(ctl);
    }
    // The three kinds are read through the same member of the union, region, whose blob holds the
    // solid as lines of text.
    if ((hd->enttype == AD_ENT_REGION || hd->enttype == AD_ENT_SOLID3D || hd->enttype == AD_ENT_BODY) &&
        en->region.ldblob) {
        AD_VMADDR ctl = adStartBlobRead(en->region.ldblob);
        char ligne[AD_TEXTSTR];
        while (adReadAcisString(ctl, ligne))
            LogFilePrintf("%s\n", ligne);
        adEndBlobRead(ctl);
    }
    if (hd->enttype == AD_ENT_SPLINE && en->spline.ldblob) {
        const adenspline& s = en->spline;
        AD_VMADDR ctl = adStartBlobRead(s.ldblob);
        LogFilePrintf("spline ent\n");
        LogFilePrintf("there are %d knots, %d control points, %d fit points\n", s.numknots, s.numctlpts, s.numfitpts);
        double v = 0, p[3] = {0, 0, 0};
        for (int i = 0; i < s.numknots && adReadSplineKnot(ctl, &v); i++)
            LogFilePrintf("knot %d: %lf\n", i + 1, v);
        // Bit 4 of the flag marks a rational spline, whose weight follows each control point. It
        // has to be read between two points to keep the sequence: knots, control points, fit
        // points.
        for (int i = 0; i < s.numctlpts && adReadSplineCtlpt(ctl, p); i++) {
            LogFilePrintf("control point %d: %lf,%lf,%lf\n", i + 1, p[0], p[1], p[2]);
            if ((s.flag & 4) && adReadSplineWeight(ctl, &v))
                LogFilePrintf("weight %lf\n", v);
        }
        for (int i = 0; i < s.numfitpts && adReadSplineFitpt(ctl, p); i++)
            LogFilePrintf("fit point %d: %lf,%lf,%lf\n", i + 1, p[0], p[1], p[2]);
        adEndBlobRead(ctl);
    }
}

// Gives null for a kind that has no name here, such as a viewport or a kind kept whole by the kit;
// callers test for it.
const char* nom_entite(int type)
{
    switch (type) {
    case AD_ENT_LINE: return "LINE";
    case AD_ENT_POINT: return "POINT";
    case AD_ENT_CIRCLE: return "CIRCLE";
    case AD_ENT_SHAPE: return "SHAPE";
    case AD_ENT_ELLIPSE: return "ELLIPSE";
    case AD_ENT_SPLINE: return "SPLINE";
    case AD_ENT_TEXT: return "TEXT";
    case AD_ENT_ARC: return "ARC";
    case AD_ENT_TRACE: return "TRACE";
    case AD_ENT_REGION: return "REGION";
    case AD_ENT_SOLID: return "SOLID";
    case AD_ENT_BLOCK: return "BLOCK";
    case AD_ENT_ENDBLK: return "ENDBLK";
    case AD_ENT_INSERT: return "INSERT";
    case AD_ENT_ATTDEF: return "ATTDEF";
    case AD_ENT_ATTRIB: return "ATTRIB";
    case AD_ENT_SEQEND: return "SEQEND";
    case AD_ENT_POLYLINE: return "POLYLINE";
    case AD_ENT_VERTEX: return "VERTEX";
    case AD_ENT_LINE3D: return "3DLINE";
    case AD_ENT_FACE3D: return "3DFACE";
    case AD_ENT_DIMENSION: return "DIMENSION";
    case AD_ENT_SOLID3D: return "SOLID3D";
    case AD_ENT_RAY: return "RAY";
    case AD_ENT_XLINE: return "XLINE";
    case AD_ENT_MTEXT: return "MTEXT";
    case AD_ENT_LEADER: return "LEADER";
    case AD_ENT_TOLERANCE: return "TOLERANCE";
    case AD_ENT_MLINE: return "MLINE";
    case AD_ENT_BODY: return "BODY";
    default: return nullptr;
    }
}

// What every converted entity takes from its header: attributes in the builder, proj set for
// its plane, and the world normal of that plane.
struct ENTETE {
    bool ecs;      // the entity's own points are in its ECS
    double n[3];   // normal of the element's plane in the world
};

// Fills the shared builder and proj, so it must run before place(), fait() or any other
// construction of the same entity. The values found are logged at each step, before and after they
// are resolved.
ENTETE attributs(const AD_ENT_HDR* hd)
{
    ENTETE t;
    t.ecs = !extrusion_defaut(hd->extrusion);
    int color = FindColorZor(hd->entcolor);
    int ltype = FindLinetypeZor(hd->entltypeobjhandle);
    const int layer = FindLayerZor(hd->entlayerobjhandle);
    // The header's lines, in one write.
    std::string s = "Entity handle: ";
    ajoute_handle(s, hd->enthandle);
    ajoute_entier(s, "Entity's color: ", hd->entcolor);
    ajoute_entier(s, "   No color Zorvan.C: ", color);
    s += "Entity's linetype handle: ";
    ajoute_handle(s, hd->entltypeobjhandle);
    ajoute_entier(s, "   No linetype Zorvan.C: ", ltype);
    s += "Entity's layer handle: ";
    ajoute_handle(s, hd->entlayerobjhandle);
    ajoute_entier(s, "   No couche Zorvan.C: ", layer);
    // The block is asked before the layer because its answer may itself be 0, which then falls
    // through to the layer. A colour of -1 inside a reference whose own colour is 0, on a layer of
    // colour 3, ends as 3. The linetype goes the same way below.
    if (color == -1) {
        color = FindInsertColorZor();
        ajoute_entier(s, "   No block color Zorvan.C: ", color);
    }
    if (color == 0) {
        color = FindLayerColorZor(hd->entlayerobjhandle);
        ajoute_entier(s, "   No layer color Zorvan.C: ", color);
    }
    if (ltype == DW_LTYPE_BYBLOCK) {
        ltype = FindInsertLinetypeZor();
        ajoute_entier(s, "   No block linetype Zorvan.C: ", ltype);
    }
    if (ltype == DW_LTYPE_BYLAYER) {
        ltype = FindLayerLinetypeZor(hd->entlayerobjhandle);
        ajoute_entier(s, "   No layer linetype Zorvan.C: ", ltype);
    }
    ecrit_log(s);
    // The plane of the element: the extrusion as the open references turn it. Angles are not
    // taken through a plane of their own: they go as points (texte, cree_arc_importe).
    int code = 0;
    int plan = 1;
    t.n[0] = t.n[1] = 0, t.n[2] = 1;
    // The plane is looked up for the extrusion after the open references have turned it, and that
    // turned vector is kept in t.n. A default extrusion keeps plane 1 and the normal (0, 0, 1).
    if (t.ecs) {
        const double* e = hd->extrusion;
        LogFilePrintf("Entity's extrusion:\n   210: %lf\n   220: %lf\n   230: %lf\n", e[0], e[1], e[2]);
        LogFilePrintf("   No plan Zorvan.C: %d\n", FindUcsZor(e));
        double v[3] = {e[0], e[1], e[2]};
        TransfoVectFromInsert(v);
        plan = FindUcsZor(v);
        std::memcpy(t.n, v, sizeof v);
        LogFilePrintf("Entity's extrusion:\n   210: %lf\n   220: %lf\n   230: %lf\n", e[0], e[1], e[2]);
        LogFilePrintf("   No plan Zorvan.C: %d\n", plan);
    }
    // Replaced for every entity; when null, place() and texte() leave the points in world
    // coordinates.
    proj = validite_projection(plan, 1, &code);
    // The builder is started afresh before its attributes are set. Type, points and count are
    // added later by the method that makes the element.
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
    // The order matters: the references work on world coordinates, so they come before the
    // projection into the element's plane.
    TransfoPointFromInsert(n, fca);
    if (proj)
        proj_3d(n, fca);
}

int fait(int type, int n, const double* fca)
{
    // The last step for elements made of plain points. Turns a failed creation into 6, the code
    // that stops the reading loops.
    SetEntZorType(type);
    SetEntZorNbpt(n);
    SetEntZorFca(n, fca);
    int pos = 0;
    return CreateEntZor(&pos) != 0 ? 6 : 0;
}

int texte(const ENTETE& t, AD_ENT* en)
{
    // A copy, since the height is scaled below and the entity itself must stay as read.
    adtdatastru td = en->text.tdata;
    LogFilePrintf("Text.pt0:\n");
    liste_point(10, en->text.pt0);
    LogFilePrintf("Text.tdata:\n");
    liste_tdata(td);
    LogFilePrintf("Text.textstr: %s\n", en->text.textstr);
    double p[3] = {en->text.pt0[0], en->text.pt0[1], en->text.pt0[2]};
    // A justified text is anchored at its second point; just x and y are replaced, and z stays
    // that of pt0.
    if (td.justification != 0 || td.vertalignment != 0)
        p[0] = td.secondtextloc[0], p[1] = td.secondtextloc[1];
    // The direction goes as a second point: its angle in the element's plane is the rotation,
    // whatever the ECS, the references and the plane do to it.
    double d[3] = {p[0] + std::cos(td.rotang), p[1] + std::sin(td.rotang), p[2]};
    // p and d go through exactly the same steps, ECS, references and plane, or their difference
    // would no longer be the direction of the text.
    if (t.ecs) {
        TransfoPointFromEcs(1, p);
        TransfoPointFromEcs(1, d);
        LogFilePrintf("Fca in WCS:\n");
        liste_point(10, p);
    }
    TransfoPointFromInsert(1, p);
    TransfoPointFromInsert(1, d);
    td.height = TransfoDoubleFromInsert(td.height);
    if (proj) {
        proj_3d(1, p);
        proj_3d(1, d);
    }
    // Tested after the references, whose scale can push a modest value past the bound. Giving 0
    // leaves the text out and lets the import go on.
    if (hors(3, p) || hors(1, &td.height))
        return 0;
    // For a text at angle 0 in a reference turned by a quarter, p may become (5, 5) and d (5, 6):
    // the difference (0, 1) gives a quarter turn.
    const double rotang = angle(d[0] - p[0], d[1] - p[1]);
    char font[40];
    FindShapefileZor(td.shapefileobjhandle, font);
    LogFilePrintf("Fca Zorvan.C:\n");
    liste_point(10, p);
    LogFilePrintf("Rotang Zorvan.C: ");
    liste_angle(rotang);
    LogFilePrintf("Font Zorvan.C: %s\n", font);
    SetEntZorType(26);
    SetEntZorNbpt(1);
    SetEntZorFca(1, p);
    SetEntZorStr(en->text.textstr);
    SetEntZorFont(font);
    int pos = 0;
    if (CreateEntZor(&pos) != 0)
        return 6;
    // Needs the position that CreateEntZor gave, so the rotation and the text data can only follow
    // the creation.
    UpdateText(pos, rotang, &td);
    return 0;
}

int ellipse(const AD_ENT_HDR* hd, const AD_ENT* en)
{
    const adenellipse& e = en->ellipse;
    if (hors(3, e.pt0) || hors(3, e.pt1))
        return 0;
    double n[3] = {hd->extrusion[0], hd->extrusion[1], hd->extrusion[2]};
    // A null or NaN normal falls back to z as well: the test is written so that a NaN fails it.
    if (extrusion_defaut(n) || !(std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]) > tolmC))
        n[0] = n[1] = 0, n[2] = 1;
    unitaire(n);
    // pt1 is the major axis as a vector from the centre, so its length is the half axis.
    const double a = std::sqrt(e.pt1[0] * e.pt1[0] + e.pt1[1] * e.pt1[1] + e.pt1[2] * e.pt1[2]);
    // A degenerate ellipse makes nothing.
    if (!(a > tolmC) || !(e.minortomajor > tolmC))
        return 0;
    // Four rows of three: the major axis, the minor axis, a null row and the centre. The second
    // row is built from the unit normal and the major axis, then scaled by the ratio: a half axis
    // of 10 with a ratio of 0.5 gives a row of length 5.
    double m[12];
    std::memcpy(m, e.pt1, 3 * sizeof(double));
    vect_3d(n, e.pt1, m + 3);
    for (int k = 0; k < 3; k++) {
        m[3 + k] *= e.minortomajor;
        m[6 + k] = 0;
        m[9 + k] = e.pt0[k];
    }
    int pos = 0;
    // Only 6 counts as a failure that stops the import; any other result goes on.
    return cree_courbe_elliptique(m, 1.0, e.startparam, e.endparam, true, &pos) == 6 ? 6 : 0;
}

int face3d(const AD_ENT* en)
{
    const adenface& f = en->face3d;
    // The four low bits hide one edge each; a face with all of its edges hidden makes nothing.
    if ((f.flag & 15) == 15)
        return 0;
    // The corners go through the open references like every other entity of a block.
    double c[12];
    // The last two corners are swapped to form a 2 by 2 grid of poles, row by row, and not a walk
    // round the edge: (0,0), (1,0), (1,1), (0,1) becomes (0,0), (1,0), (0,1), (1,1). In the
    // drawing's order the patch would cross itself.
    std::memcpy(c, f.pt0, 3 * sizeof(double));
    std::memcpy(c + 3, f.pt1, 3 * sizeof(double));
    std::memcpy(c + 6, f.pt3, 3 * sizeof(double));
    std::memcpy(c + 9, f.pt2, 3 * sizeof(double));
    place(4, c);
    if (hors(12, c))
        return 0;
    CARREAU car;
    init_carreau(&car);
    car.nplan = 1;
    car.nb = istate[IS_NB_COURBES];
    car.nbu = car.nbv = 1;
    car.cas = 1;
    car.nbpu = car.nbpv = 2;
    // The box starts inside out, from plus to minus infinity, so the first corner sets both ends.
    for (int k = 0; k < 3; k++) {
        car.mincar[k] = infiniC;
        car.maxcar[k] = -infiniC;
        for (int i = 0; i < 4; i++) {
            car.mincar[k] = minimum(car.mincar[k], c[3 * i + k]);
            car.maxcar[k] = maximum(car.maxcar[k], c[3 * i + k]);
        }
    }
    // This buffer goes to the surface when e_carreau_surface gives 1. On every other way out after
    // this point it is freed here, with the same size as it was allocated.
    auto* poles = static_cast<double*>(mallocC(12 * sizeof(double)));
    if (!poles)
        return 0;
    std::memcpy(poles, c, 12 * sizeof(double));
    car.adrpts = poles;
    // The element's two points are the corners of its box; the shape itself is in the surface
    // attached to it below.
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
    // The element must exist first, as the surface and its single patch are stored under its
    // position. The patch, at indices 0 and 0, carries the poles.
    cre_sur(pos);
    SURF sur;
    init_surface(&sur);
    sur.nbcu = sur.nbcv = 1;
    sur.cas = 1;
    sur.nb = istate[IS_NB_COURBES];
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
    // Compares with the lists of the open references, from entry 1 on. reference() asks after it
    // has added its own entry, so a block inserting itself directly is found as well as one
    // reached through others.
    for (int i = 1; i < numinserts; i++)
        if (dwinsert[i].entlist == bloc)
            return true;
    return false;
}

// References open one inside the other at most this deep: each level holds a reading frame, and
// a file nesting its blocks deeper would exhaust the stack.
constexpr int PROFONDEUR_BLOCS_MAX = 1000;

int reference(AD_ENT_HDR* hd, AD_ENT* en)
{
    // Tested before anything is added to the table of references, so there is nothing to undo on
    // this way out.
    if (numinserts > PROFONDEUR_BLOCS_MAX) {
        char texte[128];
        std::snprintf(texte, sizeof texte, "Blocks nested deeper than %d levels: import stopped", PROFONDEUR_BLOCS_MAX);
        InfoFilePrintf("%s\n", texte);
        cause_arret = texte;
        return DW_FICHIER;
    }
    const adeninsert& in = en->insert;
    LogFilePrintf("Insert.attribsfollow: %d\n", in.attribsfollow);
    LogFilePrintf("Insert.pt0:\n");
    liste_point(10, in.pt0);
    LogFilePrintf("Insert.xscale: %lf\nInsert.yscale: %lf\nInsert.zscale: %lf\n", in.xscale, in.yscale, in.zscale);
    LogFilePrintf("Insert.rotang: ");
    liste_angle(in.rotang);
    LogFilePrintf("Insert.coldist: %lf\nInsert.rowdist: %lf\n", in.coldist, in.rowdist);
    LogFilePrintf("Insert.numcols: %d\nInsert.numrows: %d\n", in.numcols, in.numrows);
    LogFilePrintf("Insert.blockheaderobjhandle: ");
    liste_handle(in.blockheaderobjhandle);
    // Opens the reference with the list it was met in. From here on the points, vectors and
    // lengths of the entities read pass through it as well, until DeleteInsertTable.
    if (!AppendInsertTable(entlist, hd, en))
        return 6;
    entlist = FindBlkheaderZor(en->insert.blockheaderobjhandle);
    // A block already open is read as empty: the reference is still closed below, and the rest of
    // the drawing goes on.
    if (entlist && deja_ouvert(entlist))
        entlist = nullptr;
    int r = 0;
    if (entlist) {
        adStartEntityGet(entlist);
        AD_ENT_HDR bhd;
        AD_ENT ben;
        while (adGetEntity(entlist, &bhd, &ben) == 1) {
            // Recursive: an insert met here comes back into reference() and changes entlist, which
            // is restored before the next adGetEntity of this loop. The header and entity are
            // local, so each level keeps its own.
            const int q = PrintEntity(&bhd, &ben);
            if (q == 2 || q == 6) {
                r = q;
                break;
            }
            if (q == 0)
                liste_donnees(&bhd, &ben);
            // The end mark closes the block even if the list would give more.
            if (bhd.enttype == AD_ENT_ENDBLK)
                break;
        }
    }
    // Run on every way out once the reference is open, a stop included: it closes the reference
    // and gives the caller its list back.
    if (!DeleteInsertTable(&entlist))
        return 6;
    return r;
}

int attribut(AD_ENT_HDR* hd, AD_ENT* en)
{
    const adenattrib& a = en->attrib;
    LogFilePrintf(" 10\n%lf\n 20\n%lf\n 40\n%lf\n", a.pt0[0], a.pt0[1], a.tdata.height);
    LogFilePrintf("  1\n%s\n  2\n%s\n 70\n%d\n", a.attval, a.tag, a.attflag);
    liste_tdata(a.tdata);
    // The attribute's value is converted as a text of its own: same header with the type changed,
    // same position and text data. The union is cleared first so no field is left undefined, and a
    // value longer than textstr is cut.
    AD_ENT t;
    std::memset(&t, 0, sizeof t);
    std::memcpy(t.text.pt0, en->attrib.pt0, sizeof t.text.pt0);
    t.text.tdata = en->attrib.tdata;
    std::snprintf(t.text.textstr, sizeof t.text.textstr, "%s", en->attrib.attval);
    AD_ENT_HDR th = *hd;
    th.enttype = AD_ENT_TEXT;
    // Goes through the whole of PrintEntity again, so an attribute advances the interruption count
    // twice and its attributes are set anew in the builder.
    return PrintEntity(&th, &t);
}

// An interruption asked at every brkkbd_test entities, the first one included.
bool interrompu()
{
    // Counts entities inside blocks too. With brkkbd_test at 100, the keyboard is asked and the
    // message renewed at counts 0, 100, 200 and so on.
    brkkbd_count++;
    if (brkkbd_count % brkkbd_test != 0)
        return false;
    if (brkkbd() == 1) {
        cause_arret = "Import interrupted by the user";
        return true;
    }
    std::snprintf(prog_msg, sizeof prog_msg, "%d entites", brkkbd_count);
    change_message(prog_msg);
    return false;
}

}  // namespace

int PrintEntity(AD_ENT_HDR* hd, AD_ENT* en)
{
    // The codes given back: 0 when the entity is dealt with, even if it made nothing, 1 when it is
    // skipped and its data not listed, 2 when the user stops, 6 when a construction fails. The
    // reading loops stop on 2 and 6.
    if (interrompu())
        return 2;
    const int type = hd->enttype;
    // Set before any bound is tested, so that hors() names the right entity.
    courant = hd;
    if (type == AD_ENT_VIEWPORT)
        return 1;
    if (const char* nom = nom_entite(type))
        ecrit_log(std::string(nom) + '\n');
    // Vertices and the end of a sequence belong to a polyline already begun. They leave before
    // attributs(), which would restart the builder and replace proj.
    if (type == AD_ENT_VERTEX)
        return InputVertex(hd, en) ? 6 : 0;
    if (type == AD_ENT_SEQEND)
        return InputSeqend(hd, en) ? 6 : 0;
    // Sets the builder and proj for all the cases below; the ECS matrix must then be ready before
    // any TransfoPointFromEcs of this entity.
    const ENTETE t = attributs(hd);
    if (t.ecs)
        MakeEcsMat(hd->extrusion);
    const double pi2 = 8 * std::atan(1.0);
    double fca[12];
    int pos = 0;
    int r = 0;
    switch (type) {
    case AD_ENT_LINE: {
        std::string s = "Line.pt0:\n";
        ajoute_point(s, 10, en->line.pt0);
        s += "Line.pt1:\n";
        ajoute_point(s, 11, en->line.pt1);
        // The ends of a line are world points whatever its extrusion, so they skip the ECS; the
        // extrusion still chooses the plane.
        std::memcpy(fca, en->line.pt0, 3 * sizeof(double));
        std::memcpy(fca + 3, en->line.pt1, 3 * sizeof(double));
        place(2, fca);
        s += "Fca Zorvan.C:\n";
        ajoute_point(s, 10, fca);
        ajoute_point(s, 11, fca + 3);
        ecrit_log(s);
        return hors(6, fca) ? 0 : fait(2, 2, fca);
    }
    case AD_ENT_POINT:
        LogFilePrintf("Point.pt0:\n");
        liste_point(10, en->point.pt0);
        LogFilePrintf("Point.ucsxangle: ");
        liste_angle(en->point.xaxisang);
        std::memcpy(fca, en->point.pt0, 3 * sizeof(double));
        place(1, fca);
        LogFilePrintf("Fca Zorvan.C:\n");
        liste_fca(1, fca);
        return hors(3, fca) ? 0 : fait(1, 1, fca);
    case AD_ENT_CIRCLE:
    case AD_ENT_ARC: {
        const bool cercle = type == AD_ENT_CIRCLE;
        const double* c = cercle ? en->circle.pt0 : en->arc.pt0;
        const double rayon = cercle ? en->circle.radius : en->arc.radius;
        std::string s = cercle ? "Circle.pt0:\n" : "Arc.pt0:\n";
        ajoute_point(s, 10, c);
        s += cercle ? "Circle.radius: " : "Arc.radius: ";
        ajoute_reel(s, rayon);
        if (!cercle) {
            s += "Arc.stang: ";
            ajoute_reel(s, degres(en->arc.stang));
            s += "Arc.endang: ";
            ajoute_reel(s, degres(en->arc.endang));
        }
        ecrit_log(s);
        // This first point serves the listing alone; the construction is given the centre as read.
        if (t.ecs) {
            double w[3] = {c[0], c[1], c[2]};
            TransfoPointFromEcs(1, w);
            LogFilePrintf("Fca in WCS:\n");
            liste_point(10, w);
        }
        // The centre and radius as the references give them.
        double w[4] = {c[0], c[1], c[2], TransfoDoubleFromInsert(rayon)};
        if (t.ecs)
            TransfoPointFromEcs(1, w);
        TransfoPointFromInsert(1, w);
        if (hors(3, c) || hors(1, &rayon) || hors(4, w))
            return 0;
        // With the count at 0, liste_fca() below lists no leftover point if the construction sets
        // none.
        SetEntZorNbpt(0);
        // The centre, radius and angles go in untransformed, with t.ecs and the normal. A circle
        // is given as the full turn from 0 to 2 pi.
        r = cree_arc_importe(c, rayon, cercle ? 0 : en->arc.stang, cercle ? pi2 : en->arc.endang, t.ecs, cercle, t.n,
                             &pos) == 6
                ? 6
                : 0;
        liste_fca();
        if (!cercle) {
            LogFilePrintf("Stang Zorvan.C: ");
            liste_angle(en->arc.stang);
            LogFilePrintf("Endang Zorvan.C: ");
            liste_angle(en->arc.endang);
        }
        return r;
    }
    case AD_ENT_ELLIPSE:
        liste_point(10, en->ellipse.pt0);
        liste_point(11, en->ellipse.pt1);
        LogFilePrintf(" 40\n%lf\n 41\n%lf\n 42\n%lf\n", en->ellipse.minortomajor, en->ellipse.startparam,
                      en->ellipse.endparam);
        return ellipse(hd, en);
    case AD_ENT_TEXT:
        return texte(t, en);
    case AD_ENT_TRACE:
    // Both kinds are read through the solid member of the union.
    case AD_ENT_SOLID: {
        const char* n = type == AD_ENT_TRACE ? "Trace" : "Solid";
        const adenface& f = en->solid;
        const double* c[4] = {f.pt0, f.pt1, f.pt2, f.pt3};
        for (int i = 0; i < 4; i++) {
            LogFilePrintf("%s.pt%d:\n", n, i);
            liste_point(10, c[i]);
        }
        // The drawing gives these corners in zigzag; taking pt3 before pt2 makes a walk round the
        // edge for the four segments: (0,0), (1,0), (0,1), (1,1) becomes (0,0), (1,0), (1,1),
        // (0,1).
        std::memcpy(fca, f.pt0, 3 * sizeof(double));
        std::memcpy(fca + 3, f.pt1, 3 * sizeof(double));
        std::memcpy(fca + 6, f.pt3, 3 * sizeof(double));
        std::memcpy(fca + 9, f.pt2, 3 * sizeof(double));
        if (t.ecs) {
            TransfoPointFromEcs(4, fca);
            LogFilePrintf("Fca in WCS:\n");
            liste_fca(4, fca);
        }
        place(4, fca);
        LogFilePrintf("Fca Zorvan.C:\n");
        liste_fca(4, fca);
        if (hors(12, fca))
            return 0;
        return Create4Segments(fca) != 0 ? 6 : 0;
    }
    case AD_ENT_BLOCK:
        LogFilePrintf("Block.base:\n");
        liste_point(10, en->block.base);
        LogFilePrintf("Block.name2: %s\n", en->block.name2);
        LogFilePrintf("Block.xrefpath: %s\n", "");
        // A block's own base point goes to the reference that is reading it, so it must come
        // before the block's other entities are placed.
        AddInsertBase(en->block.base);
        return 0;
    case AD_ENT_INSERT:
        return reference(hd, en);
    // Listed, with no element made; the texts come from the attributes of the inserts.
    case AD_ENT_ATTDEF: {
        const adenattrib& a = en->attdef;
        LogFilePrintf(" 10\n%lf\n 20\n%lf\n 40\n%lf\n", a.pt0[0], a.pt0[1], a.tdata.height);
        LogFilePrintf("  1\n%s\n  3\n%s\n  2\n%s\n 70\n%d\n", a.attval, a.prompt, a.tag, a.attflag);
        liste_tdata(a.tdata);
        return 0;
    }
    case AD_ENT_ATTRIB:
        return attribut(hd, en);
    case AD_ENT_POLYLINE:
        return InputPolyline(hd, en) ? 6 : 0;
    case AD_ENT_FACE3D: {
        const adenface& f = en->face3d;
        const double* c[4] = {f.pt0, f.pt1, f.pt2, f.pt3};
        for (int i = 0; i < 4; i++) {
            LogFilePrintf("Face3d.pt%d:\n", i);
            liste_point(10 + i, c[i]);
        }
        return face3d(en);
    }
    case AD_ENT_RAY:
        liste_point(10, en->ray.pt0);
        liste_point(11, en->ray.unitvec);
        return 0;
    case AD_ENT_XLINE:
        liste_point(10, en->xline.pt0);
        liste_point(11, en->xline.unitvec);
        // An endless line is handed over as two points, its origin and the origin plus its
        // direction, so that the references and the plane turn it like any pair of points.
        std::memcpy(fca, en->xline.pt0, 3 * sizeof(double));
        for (int k = 0; k < 3; k++)
            fca[3 + k] = en->xline.pt0[k] + en->xline.unitvec[k];
        place(2, fca);
        LogFilePrintf("Fca Zorvan.C:\n");
        liste_fca(2, fca);
        return hors(6, fca) ? 0 : fait(5, 2, fca);
    case AD_ENT_MTEXT: {
        const adenmtext& m = en->mtext;
        LogFilePrintf("  1\n%s\n  7 (handle)\n", m.textstr);
        liste_handle(m.styleobjhandle);
        liste_point(10, m.pt0);
        liste_point(11, m.xdir);
        LogFilePrintf(" 40\n%lf\n 41\n%lf\n 71\n%d\n 72\n%d\n", m.boxht, m.boxwid, m.attachpt, m.drawingdir);
        return 0;
    }
    case AD_ENT_SPLINE: {
        // Listed without an element; its knots and points follow from liste_donnees(), as the 0
        // given back allows.
        const adenspline& sp = en->spline;
        LogFilePrintf(" 71\n%d\n 70\n%d\n 72\n%d\n 73\n%d\n 74\n%d\n", sp.degree, sp.flag, sp.numknots, sp.numctlpts,
                      sp.numfitpts);
        LogFilePrintf(" 42\n%lf\n 43\n%lf\n 44\n%lf\n", sp.knottol, sp.ctltol, sp.fittol);
        liste_point(12, sp.sttan);
        liste_point(13, sp.endtan);
        return 0;
    }
    case AD_ENT_LEADER: {
        const adenleader& ld = en->leader;
        LogFilePrintf("  3 (handle)\n");
        liste_handle(ld.dimstyleobjhandle);
        LogFilePrintf(" 71\n%d\n 72\n%d\n 73\n%d\n 74\n%d\n 76\n%d\n 77\n%d\n", ld.arrowheadon, ld.pathtype, ld.annottype,
                      ld.hooklineonxdir, ld.numpoints, ld.byblockcolor);
        LogFilePrintf(" 40\n%lf\n 41\n%lf\n", ld.boxht, ld.boxwd);
        liste_point(211, ld.xdir);
        return 0;
    }
    case AD_ENT_SHAPE: {
        const adenshape& sh = en->shape;
        LogFilePrintf(" 10\n%lf\n 20\n%lf\n 40\n%lf\n  2\n%d\n 50\n", sh.pt0[0], sh.pt0[1], sh.scale, sh.shapeno);
        liste_angle(sh.rotang);
        return 0;
    }
    case AD_ENT_TOLERANCE: {
        const adentolerance& tl = en->tolerance;
        liste_point(10, tl.pt0);
        liste_point(11, tl.xdir);
        LogFilePrintf("  1\n%s\n  3\n", tl.textstr);
        liste_handle(tl.dimstyleobjhandle);
        return 0;
    }
    case AD_ENT_MLINE: {
        const adenmline& ml = en->mline;
        LogFilePrintf(" 2 (handle)\n");
        liste_handle(ml.mlstyleobjhandle);
        LogFilePrintf(" 40\n%lf\n 70\n%d\n 71\n%d\n 72\n%d\n 73\n%d\n", ml.scale, ml.justification, ml.openclosed,
                      ml.numverts, ml.linesinstyle);
        liste_point(10, ml.base);
        return 0;
    }
    case AD_ENT_DIMENSION: {
        const adendimension& dm = en->dimension;
        // The low three bits are the kind, the higher ones are separate flags: 34 is 32 + 2, so
        // kind 2. That kind falls in all three ranges below and lists points 13 to 16.
        const int kind = dm.dimflag & 7;
        LogFilePrintf("  2\n");
        liste_handle(dm.blockheaderobjhandle);
        LogFilePrintf(" 10\n%lf\n 20\n%lf\n", dm.defpt[0], dm.defpt[1]);
        LogFilePrintf(" 11\n%lf\n 21\n%lf\n", dm.textmidpt[0], dm.textmidpt[1]);
        LogFilePrintf(" 12\n%lf\n 22\n%lf\n", dm.dimcloneinspt[0], dm.dimcloneinspt[1]);
        LogFilePrintf(" 70\n%d\n  1\n%s\n", dm.dimflag, dm.dimtext);
        if (kind <= 2) {
            LogFilePrintf(" 13\n%lf\n 23\n%lf\n", dm.defpt2[0], dm.defpt2[1]);
            LogFilePrintf(" 14\n%lf\n 24\n%lf\n", dm.defpt3[0], dm.defpt3[1]);
        }
        if (kind >= 2 && kind <= 4)
            LogFilePrintf(" 15\n%lf\n 25\n%lf\n", dm.defpt4[0], dm.defpt4[1]);
        if (kind == 2)
            LogFilePrintf(" 16\n%lf\n 26\n%lf\n", dm.defpt5[0], dm.defpt5[1]);
        LogFilePrintf(" 40\n%lf\n 50\n", dm.leaderlen);
        liste_angle(dm.dimrotang);
        return 0;
    }
    case AD_ENT_ZOMBIE: {
        const adenzombie& z = en->zombie;
        // Counted by its DXF name before anything can return, so OLE frames are included. An
        // entity without a name goes under "?". EntitiesLeftOut turns these counts into lines.
        laisses[z.dxfname[0] ? z.dxfname : "?"]++;
        if (z.oleframeflag == 1 || z.oleframeflag == 2) {
            LogFilePrintf(z.oleframeflag == 1 ? "OLEFRAME entity:\n" : "OLE2FRAME entity:\n");
            LogFilePrintf("databytes: %ld\n", long(z.databytes));
            return 0;
        }
        LogFilePrintf("ZOMBIE entity:\n");
        LogFilePrintf("entdatabits: %ld\n", long(z.entdatabits));
        LogFilePrintf("objids: %ld\n", long(z.numobjids));
        AD_VMADDR ctl = adStartBlobRead(z.ldblob);
        AD_OBJHANDLE id;
        for (long i = 0; i < z.numobjids && adReadZombieEntityObjid(ctl, id); i++) {
            LogFilePrintf("obj ID handle: ");
            liste_handle(id);
        }
        adEndBlobRead(ctl);
        return 0;
    }
    default:
        return 0;
    }
}

namespace {

void libere_tables()
{
    // Called on every way out of ProcessInput, also when lit_tables() fails half way; each of
    // these must therefore accept a table that was not yet made.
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
    // The import table is made for the full count, purged entries included, as the index i given
    // to fill counts those too.
    if (!alloc(int(num(dwghandle))))
        return 6;
    for (int i = 0; i < num(dwghandle); i++) {
        LogFilePrintf("INDEX: %d\n", i);
        if (!get(dwghandle, adtb))
            break;
        // A purged entry is passed over but keeps its index, so the entries that are filled stay
        // at their places in the drawing's table.
        if (adtb->any.purgedflag == 0) {
            fill(i);
            liste_xd(adtb->any.xdblob);
        }
    }
    return 0;
}

template <class Start, class Num, class Get>
void liste_table(const char* titre, Start start, Num num, Get get)
{
    LogFilePrintf("%s", titre);
    start(dwghandle);
    for (int i = 0; i < num(dwghandle); i++) {
        if (!get(dwghandle, adtb))
            break;
        if (adtb->any.purgedflag != 0)
            continue;
        LogFilePrintf("  %s\n", adtb->any.name);
        // The titles begin with a line end, so the letter is at index 1. Of the titles passed here
        // only REGAPPS starts with R; a new one with that letter would get its handles listed too.
        if (titre[1] == 'R') {
            LogFilePrintf("App handle: ");
            liste_handle(adtb->any.objhandle);
        }
        liste_xd(adtb->any.xdblob);
    }
}

int lit_tables()
{
    // All five tables are read before any entity, because attributs(), texte() and reference()
    // look up handles in them. Each function below works on adtb, the one record that the next
    // read overwrites, so what must last is copied out by its Fill call.
    if (lit_table("\nLINETYPES:\n", adStartLinetypeGet, adNumLinetypes, adGetLinetype, AllocLinetypeTable,
                  [](int i) {
                      FillLinetypeEntry(i, &adtb->ltype);
                      LogFilePrintf("Linetype's name: %s\n", adtb->ltype.name);
                      LogFilePrintf("Linetype's text: %s\n", adtb->ltype.text);
                      LogFilePrintf("Linetype handle: ");
                      liste_handle(adtb->ltype.objhandle);
                  }))
        return 6;
    if (lit_table("\nLAYERS:\n", adStartLayerGet, adNumLayers, adGetLayer, AllocLayerTable,
                  [](int i) {
                      FillLayerEntry(i, &adtb->lay);
                      LogFilePrintf("Layer's color: %d\n", adtb->lay.color);
                      LogFilePrintf("Layer's name: %s\n", adtb->lay.name);
                      LogFilePrintf("Layer's linetype handle: ");
                      liste_handle(adtb->lay.linetypeobjhandle);
                      LogFilePrintf("Layer handle: ");
                      liste_handle(adtb->lay.objhandle);
                  }))
        return 6;
    if (lit_table("\nUCS:\n", adStartUcsGet, adNumUcss, adGetUcs, AllocUcsTable,
                  [](int i) {
                      FillUcsEntry(i, &adtb->ucs);
                      const aducsstru& u = adtb->ucs;
                      LogFilePrintf("UCS's name: %s\n", u.name);
                      LogFilePrintf("UCS's origin:\n");
                      liste_point(10, u.org);
                      LogFilePrintf("UCS's X direction:\n   210: %lf\n   220: %lf\n   230: %lf\n", u.xdir[0], u.xdir[1],
                                    u.xdir[2]);
                      LogFilePrintf("UCS's Y direction:\n   210: %lf\n   220: %lf\n   230: %lf\n", u.ydir[0], u.ydir[1],
                                    u.ydir[2]);
                  }))
        return 6;
    if (lit_table("\nSHAPEFILES:\n", adStartShapefileGet, adNumShapefiles, adGetShapefile, AllocShapefileTable,
                  [](int i) {
                      FillShapefileEntry(i, &adtb->shape);
                      const adshptbstru& f = adtb->shape;
                      LogFilePrintf("Shapefile's bigfontname: %s\n", f.bigfontname);
                      LogFilePrintf("Shapefile's name: %s\n", f.name);
                      LogFilePrintf("Shapefile's file: %s\n", f.file);
                      LogFilePrintf("Shapefile's angle: ");
                      liste_angle(f.oblique);
                      LogFilePrintf("Shapefile's height: %lf\n", f.height);
                      LogFilePrintf("Shapefile's width: %lf\n", f.width);
                      LogFilePrintf("Shapefile handle: ");
                      liste_handle(f.objhandle);
                  }))
        return 6;
    if (lit_table("\nBLOCKS:\n", adStartBlockheaderGet, adNumBlockheaders, adGetBlockheader, AllocBlkheaderTable,
                  [](int i) {
                      FillBlkheaderEntry(i, &adtb->blkh);
                      LogFilePrintf("Blockheader's name: %s\n", adtb->blkh.name);
                      LogFilePrintf("Blockheader handle: ");
                      liste_handle(adtb->blkh.objhandle);
                  }))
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
    // entlist is read afresh at each turn: an insert changes it during PrintEntity and restores it
    // before coming back.
    while (adGetEntity(entlist, &hd, &en) == 1) {
        const int r = PrintEntity(&hd, &en);
        if (r == 2 || r == 6)
            return r;
        // A skipped entity, code 1, has neither its extended data nor its long data listed.
        if (r == 0)
            liste_donnees(&hd, &en);
    }
    return 0;
}

// A multiline style: its lines are read, not listed.
int lit_mlstyle(char* nom, AD_OBJHANDLE h)
{
    // Cleared first. The 0 given back when the style cannot be read ends the listing of objects.
    admlstylestru ml{};
    if (!adGetMlstyle(dwghandle, nom, h, &ml))
        return 0;
    AD_VMADDR ctl = adStartBlobRead(ml.segblob);
    double decalage = 0;
    int16_t couleur = 0;
    AD_OBJHANDLE type;
    for (int i = 0; i < ml.linesinstyle && adReadMlstyleSeginfo(ctl, &decalage, &couleur, type); i++) {
    }
    adEndBlobRead(ctl);
    return 1;
}

// The handles of a blob, each after its label, as the reader gives them.
template <class Read>
void liste_handles(AD_VMADDR blob, long n, const char* label, Read lire)
{
    // The reader is a parameter because each kind of blob has its own; the loop ends at the count
    // or at the first failed read.
    AD_VMADDR ctl = adStartBlobRead(blob);
    AD_OBJHANDLE h;
    for (long i = 0; i < n && lire(ctl, h); i++) {
        LogFilePrintf("%s", label);
        liste_handle(h);
    }
    adEndBlobRead(ctl);
}

void liste_objets()
{
    LogFilePrintf("\nOBJECTS:\n");
    adStartObjectGet(dwghandle);
    char nom[AD_NAME];
    AD_OBJHANDLE h;
    // Each type announced has to be read by its own call, and type 0 ends the list. A read that
    // fails leaves the loop: it shortens the listing and does not fail the import.
    for (int type; (type = adNextObjectType(dwghandle)) != 0;) {
        if (type == AD_OBJ_DICTIONARY) {
            addictstru d;
            if (!adGetDictionaryObject(dwghandle, nom, h, &d))
                break;
            LogFilePrintf("DICTIONARY OBJECT\n");
            LogFilePrintf("contains %d items\n", int(d.numitems));
            AD_VMADDR ctl = adStartBlobRead(d.itemblob);
            char item[AD_TEXT];
            AD_OBJHANDLE ih;
            for (int i = 0; i < d.numitems && adReadDictionaryItem(ctl, item, ih); i++)
                LogFilePrintf("item: %s\n", item);
            adEndBlobRead(ctl);
            LogFilePrintf("contains %d reactors\n", int(d.numreactors));
            liste_handles(d.reactorblob, d.numreactors, "reactor handle: ", adReadDictionaryReactor);
        } else if (type == AD_OBJ_MLINESTYLE) {
            if (!lit_mlstyle(nom, h))
                break;
            LogFilePrintf("MLSTYLE OBJECT\n");
        } else if (type == AD_OBJ_GROUP) {
            adgroupstru g;
            if (!adGetGroup(dwghandle, nom, h, &g))
                break;
            LogFilePrintf("GROUP OBJECT\n");
            liste_handles(g.entryblob, g.numentries, "group entry handle: ", adReadGroupEntryHandle);
        } else {
            // Any type that is not one of the three above is read in this general form, with its
            // class number and the handles it refers to.
            adzombieobjstru z;
            if (!adGetZombieObject(dwghandle, nom, h, &z))
                break;
            LogFilePrintf("ZOMBIE OBJECT\n");
            LogFilePrintf("Application object class id: %d\n", int(z.classid));
            liste_handles(z.reactorblob, z.numreactors, "reactor handle: ", adReadZombieObjectReactor);
            LogFilePrintf("zombie obj data bits: %ld\n", long(z.databits));
            liste_handles(z.objidblob, z.numobjids, "obj ID handle: ", adReadZombieObjectReactor);
        }
    }
}

}  // namespace

long EntitiesLeftOut(std::vector<std::string>* lines)
{
    // With a null lines, only the total is worked out.
    long n = nb_hors_borne;
    if (lines) {
        lines->insert(lines->end(), hors_borne.begin(), hors_borne.end());
        // With 23 entities past the bound, 20 are named and this line says "and 3 more".
        if (nb_hors_borne > long(hors_borne.size()))
            lines->push_back("and " + std::to_string(nb_hors_borne - long(hors_borne.size())) +
                             " more left out for a value past 1e9");
    }
    // In order of name, as the map keeps them. The drawing must still be open, since the class
    // name is asked from dwghandle.
    for (const auto& [kind, count] : laisses) {
        n += count;
        if (!lines)
            continue;
        const char* cls = adClassName(dwghandle, kind.c_str());
        lines->push_back(std::to_string(count) + " " + kind + (count == 1 ? " entity" : " entities") +
                         (*cls ? std::string(" (class ") + cls + ")" : std::string()) +
                         " left out: the import makes nothing of its kind");
    }
    return n;
}

int ProcessInput(void)
{
    // The counts of the last import stay readable after it ends, for EntitiesLeftOut, and are
    // cleared only when the next one begins.
    laisses.clear();
    hors_borne.clear();
    nb_hors_borne = 0;
    brkkbd_count = -1;
    if (lit_tables() != 0) {
        libere_tables();
        return 6;
    }
    LogFilePrintf("\nENTITIES:\n");
    // Paper space first; model space is read only if nothing stopped the first list.
    int r = lit_entites(adct[dwghandle].pspaceblkobjhandle);
    if (r == 0)
        r = lit_entites(adct[dwghandle].mspaceblkobjhandle);
    // Done on a stop as well, when a polyline may have been left without its end.
    FreeInputPolyline();
    entlist = nullptr;
    if (r != 0) {
        libere_tables();
        return r;
    }
    // From here on nothing is converted: these tables and the objects only go to the log, and an
    // import that was stopped does not reach them.
    liste_table("\nDIMSTYLES:\n", adStartDimstyleGet, adNumDimstyles, adGetDimstyle);
    liste_table("\nVPORTS:\n", adStartVportGet, adNumVports, adGetVport);
    liste_table("\nVIEWS:\n", adStartViewGet, adNumViews, adGetView);
    liste_table("\nREGAPPS:\n", adStartRegappGet, adNumRegapps, adGetRegapp);
    liste_objets();
    libere_tables();
    return 0;
}

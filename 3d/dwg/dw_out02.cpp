// Entity writers of the export: plane elements, texts, hatchings and groups as anonymous blocks,
// and the elements in space (arcs, circles, curves, polyhedra, patches, solids).
#include "zvdwg.h"
#include "dw_aca.h"
#include "dw_inp.h"
#include "dw_out.h"
#include "dw_ouv.h"

#include "ba_cal.h"
#include "ba_mat.h"
#include "ba_mem.h"
#include "ba_sta.h"
#include "ba_str.h"
#include "ba_txt.h"
#include "bd_cou.h"
#include "bd_cpy.h"
#include "bd_elr.h"
#include "bd_geo.h"
#include "bd_grp.h"
#include "bd_his.h"
#include "bd_obs.h"
#include "bd_loc.h"
#include "bd_pla.h"
#include "fa_pol.h"
#include "ge_blo_mat.h"
#include "ge_hac.h"
#include "zvacis.h"
#include "zvco.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace {

// The first three canonical points of the element (zeros past its count).
void lit_fca(int posbdd, int nch, double p[9])
{
    int32_t n = 0;
    double* f = nullptr;
    if (nch == -1)
        l_adrfca(3, &n, &f, posbdd);
    else
        l_adrfca_grp(3, &n, &f, nch, posbdd);
    std::memset(p, 0, 9 * sizeof(double));
    if (f && n > 0)
        std::memcpy(p, f, size_t(std::min(n, int32_t(3))) * 3 * sizeof(double));
}

void vers_monde(int n, double* p)
{
    if (proj)
        proj_3d(n, p);
}

void vers_objet(int n, double* p)
{
    if (proj) {
        MakeWcsToEcsMat(adenhd.extrusion);
        PointFromZorToWcsToEcs(n, p);
    }
}

void copie3(double* d, const double* s) { std::memcpy(d, s, 3 * sizeof(double)); }

// The header of entity code on the element, flag 2 cleared when sans_extrusion.
void entete(int code, int posbdd, int nch, bool sans_extrusion = false)
{
    adenhd.enttype = uint16_t(code);
    OutputEntHdr(posbdd, nch);
    if (sans_extrusion)
        adenhd.entflags &= uint8_t(~2u);
}

// A member that the text, hatch and solid services must read by an element number: a copy of
// it as an element of its own, deleted again at the end of the scope. The element itself when
// it is no member.
class Lecture {
public:
    Lecture(int posbdd, int nch) : elt_(posbdd)
    {
        if (nch != -1)
            elt_ = copie_ = aj_cpy_grp_elt(nch, posbdd);
    }
    ~Lecture()
    {
        // The copy goes whole; marked deleted when something was added after it.
        if (copie_ > 0 && !retire_cpy_elt(copie_))
            sup_bdd_elt(copie_);
    }
    Lecture(const Lecture&) = delete;
    Lecture& operator=(const Lecture&) = delete;
    int element() const { return elt_; }

private:
    int elt_ = 0;
    int copie_ = 0;
};

// A new anonymous block header of that kind ("*X", "*U"): the kit numbers its name. Its handle
// and name, and blockentlist its entity list; false when the kit refused it.
bool bloc_anonyme(const char* sorte, AD_OBJHANDLE handle, char nom[AD_NAME], AD_VMADDR* liste)
{
    std::memset(adtb, 0, sizeof *adtb);
    adblkhstru& b = adtb->blkh;
    b.flag = 65;
    snprintf(b.name, sizeof b.name, "%s", sorte);
    b.purgedflag = 0;
    b.xrefindex = -1;
    adGenerateObjhandle(dwghandle, b.objhandle);
    b.xrefblkisoverlaid = 0;
    b.xdblob = nullptr;
    b.entitylist = nullptr;
    b.ad3vectorize = 0;
    if (!adAddBlockheader(dwghandle, adtb))
        return false;
    std::memcpy(handle, b.objhandle, sizeof(AD_OBJHANDLE));
    if (!adSeekBlockheader(dwghandle, handle, adtb))
        return false;
    snprintf(nom, AD_NAME, "%s", adtb->blkh.name);
    *liste = adtb->blkh.entitylist;
    return *liste != nullptr;
}

int limite_bloc(int code, const char* nom, AD_VMADDR liste)
{
    adenhd.enttype = uint16_t(code);
    adSetEntityDefaults(dwghandle, &adenhd, &aden);
    adGenerateObjhandle(dwghandle, adenhd.enthandle);
    if (code == AD_ENT_BLOCK)
        snprintf(aden.block.name2, sizeof aden.block.name2, "%s", nom);
    return AjouteEntite(liste);
}

// The INSERT of the block at the plane's origin, turned like its X axis; at the world's origin
// for a block whose entities are in the world already (au_monde).
int insertion(int posbdd, int nch, const AD_OBJHANDLE bloc, bool au_monde = false)
{
    entete(AD_ENT_INSERT, posbdd, nch);
    double p[3] = {0, 0, 0};
    double a = 0;
    if (au_monde) {
        adenhd.extrusion[0] = adenhd.extrusion[1] = 0;
        adenhd.extrusion[2] = 1;
        adenhd.entflags &= uint8_t(~2u);
    } else if (proj) {
        vers_objet(1, p);
        a = AngleFromZorToWcsToEcs(0);
    }
    copie3(aden.insert.pt0, p);
    aden.insert.rotang = a;
    aden.insert.numrows = 1;
    aden.insert.numcols = 1;
    std::memcpy(aden.insert.blockheaderobjhandle, bloc, sizeof(AD_OBJHANDLE));
    return AjouteEntite(outputentlist);
}

void ecrit_xd(AD_VMADDR ctl, int code)
{
    adxd->xddxfnumber = int16_t(code);
    adWriteExtendeddata(ctl, adxd);
    std::memset(adxd, 0, sizeof *adxd);
}

void xd_texte(AD_VMADDR ctl, int code, const char* s)
{
    std::memset(adxd, 0, sizeof *adxd);
    snprintf(adxd->xddata.xdstring, sizeof adxd->xddata.xdstring, "%s", s);
    ecrit_xd(ctl, code);
}

// The point numbers (from 0) of triangle f in the order it goes round: the point its first two
// edges share is the second. Edges are stored either way round, so taking the first edge as it
// is stored would turn some triangles over. Two first edges that share nothing give the first
// edge's points and the second edge's point that the first lacks.
std::array<int, 3> sommets_face(const int32_t* are, const int32_t* fac, int f)
{
    const int e0 = fac[3 * f], e1 = fac[3 * f + 1];
    const int a0 = are[e0], a1 = are[e0 + 1], b0 = are[e1], b1 = are[e1 + 1];
    if (a1 == b0 || a1 == b1)
        return {a0 / 3, a1 / 3, (b0 == a1 ? b1 : b0) / 3};
    if (a0 == b0 || a0 == b1)
        return {a1 / 3, a0 / 3, (b0 == a0 ? b1 : b0) / 3};
    return {a0 / 3, a1 / 3, b0 / 3};
}

// One polyface mesh: the points listed (indices into pts), faces numbered in that list from 1.
int maillage(int posbdd, int nch, const double* pts, const std::vector<int>& points,
             const std::vector<std::array<int, 3>>& faces)
{
    int r = 0;
    entete(AD_ENT_POLYLINE, posbdd, nch, true);
    aden.polyline.meshm = int16_t(points.size());
    aden.polyline.meshn = int16_t(faces.size());
    aden.polyline.polyflag = 64;
    r |= AjouteEntite(outputentlist);
    entete(AD_ENT_VERTEX, posbdd, nch, true);
    aden.vertex.vertexflag = 192;
    for (int i : points) {
        adGenerateObjhandle(dwghandle, adenhd.enthandle);
        copie3(aden.vertex.pt0, pts + 3 * size_t(i));
        r |= AjouteEntite(outputentlist);
    }
    entete(AD_ENT_VERTEX, posbdd, nch, true);
    aden.vertex.vertexflag = 128;
    aden.vertex.polyfacevertcount = 3;
    for (const auto& f : faces) {
        adGenerateObjhandle(dwghandle, adenhd.enthandle);
        for (int k = 0; k < 3; k++)
            aden.vertex.polyfacevert[k] = int16_t(f[size_t(k)]);
        r |= AjouteEntite(outputentlist);
    }
    entete(AD_ENT_SEQEND, posbdd, nch);
    r |= AjouteEntite(outputentlist);
    return r;
}

// Vertex numbers of a polyface mesh are 16-bit: no mesh holds more points or faces.
constexpr int max_maillage = 32767;

// A 3D polyline through the three points of a degenerate arc or circle (plane coordinates).
int polyligne_3pts(int posbdd, int nch, const double* a, const double* b, const double* c)
{
    entete(AD_ENT_POLYLINE, posbdd, nch);
    double p[9];
    copie3(p, a);
    copie3(p + 3, b);
    copie3(p + 6, c);
    vers_monde(3, p);
    return Output3dPolyline(posbdd, nch, 3, p);
}

bool egal_z(const double* n) { return n[0] == 0 && n[1] == 0 && n[2] == 1; }

// The ARC or CIRCLE in space of three points S, E, M in the element's plane, in this order on
// the curve: S, M, E; the frame from S towards M and E, its Z the curve's normal. Points that
// coincide or are aligned give no frame: a 3D polyline through them.
int cercle_espace(int posbdd, int nch, bool arc, const double* pts)
{
    const double* s = pts;
    const double* e = pts + 3;
    const double* m = pts + 6;
    double m3[9], m3i[9];
    int ierr = 0;
    if (!matrice_plan_3pts_3d(s, e, m, m3) || mat_moins1(m3, m3i, &ierr) != 1 || ierr != 0)
        return polyligne_3pts(posbdd, nch, s, m, e);
    double fs[3], fe[3], fm[3], c[9] = {};
    mat_coo(m3i, s, fs);
    mat_coo(m3i, e, fe);
    mat_coo(m3i, m, fm);
    if (cerc_3pts(fs, fm, fe, c) != 0)
        return polyligne_3pts(posbdd, nch, s, m, e);
    double centre_f[3] = {c[6], c[7], fm[2]};
    double centre[3];
    mat_coo(m3, centre_f, centre);
    const double z[3] = {0, 0, 1};
    double n[3];
    mat_coo(m3, z, n);
    if (proj)
        rotproj_3d(1, n);
    // Off plane 1 the entity takes the circle's own normal, never the plane's.
    const bool propre = proj || !egal_z(n);
    if (propre) {
        copie3(adenhd.extrusion, n);
        adenhd.entflags |= 2;
    }
    const double rayon = dist_2pts_2d(fs, centre_f);
    double a0 = angle(fs[0] - centre_f[0], fs[1] - centre_f[1]);
    double a1 = angle(fe[0] - centre_f[0], fe[1] - centre_f[1]);
    if (propre) {
        MakeWcsToEcsMat(adenhd.extrusion);
        PointFromZorToWcsToEcs(1, centre);
        a0 = AngleFromMatToZorToWcsToEcs(m3, a0);
        a1 = AngleFromMatToZorToWcsToEcs(m3, a1);
    } else {
        a0 = AngleFromMatToWcs(m3, a0);
        a1 = AngleFromMatToWcs(m3, a1);
    }
    if (arc) {
        copie3(aden.arc.pt0, centre);
        aden.arc.radius = rayon;
        aden.arc.stang = a0;
        aden.arc.endang = a1;
    } else {
        copie3(aden.circle.pt0, centre);
        aden.circle.radius = rayon;
    }
    return AjouteEntite(outputentlist);
}

}  // namespace

int OutputPoint(int posbdd, int nch)
{
    entete(AD_ENT_POINT, posbdd, nch);
    double p[9];
    lit_fca(posbdd, nch, p);
    vers_monde(1, p);
    copie3(aden.point.pt0, p);
    return AjouteEntite(outputentlist);
}

int OutputSegment(int posbdd, int nch)
{
    entete(AD_ENT_LINE, posbdd, nch);
    double p[9];
    lit_fca(posbdd, nch, p);
    vers_monde(2, p);
    copie3(aden.line.pt0, p);
    copie3(aden.line.pt1, p + 3);
    return AjouteEntite(outputentlist);
}

int OutputArc(int posbdd, int nch)
{
    entete(AD_ENT_ARC, posbdd, nch);
    double p[9];
    lit_fca(posbdd, nch, p);
    double* centre = p + 6;
    const double rayon = dist_2pts_2d(p, centre);
    double a0 = angle(p[0] - centre[0], p[1] - centre[1]);
    double a1 = angle(p[3] - centre[0], p[4] - centre[1]);
    if (proj) {
        vers_objet(1, centre);
        a0 = AngleFromZorToWcsToEcs(a0);
        a1 = AngleFromZorToWcsToEcs(a1);
    }
    copie3(aden.arc.pt0, centre);
    aden.arc.radius = rayon;
    aden.arc.stang = a0;
    aden.arc.endang = a1;
    return AjouteEntite(outputentlist);
}

int OutputCercle(int posbdd, int nch)
{
    entete(AD_ENT_CIRCLE, posbdd, nch);
    double p[9];
    lit_fca(posbdd, nch, p);
    double* centre = p + 6;
    const double rayon = dist_2pts_2d(p, centre);
    vers_objet(1, centre);
    copie3(aden.circle.pt0, centre);
    aden.circle.radius = rayon;
    return AjouteEntite(outputentlist);
}

int OutputDroite(int posbdd, int nch)
{
    entete(AD_ENT_XLINE, posbdd, nch);
    double p[9];
    lit_fca(posbdd, nch, p);
    vers_monde(2, p);
    copie3(aden.xline.pt0, p);
    vect_norme_3d(p, p + 3, aden.xline.unitvec);
    return AjouteEntite(outputentlist);
}

int Output3dPolyline(int posbdd, int nch, int n, const double* pts)
{
    int r = 0;
    entete(AD_ENT_POLYLINE, posbdd, nch, true);
    aden.polyline.polyflag = 8;
    r |= AjouteEntite(outputentlist);
    entete(AD_ENT_VERTEX, posbdd, nch, true);
    aden.vertex.vertexflag = 32;
    for (int i = 0; i < n; i++) {
        adGenerateObjhandle(dwghandle, adenhd.enthandle);
        copie3(aden.vertex.pt0, pts + 3 * size_t(i));
        r |= AjouteEntite(outputentlist);
    }
    entete(AD_ENT_SEQEND, posbdd, nch);
    r |= AjouteEntite(outputentlist);
    return r;
}

int OutputPolygone(int posbdd, int nch)
{
    entete(AD_ENT_POLYLINE, posbdd, nch);
    int32_t n = 0;
    double* v = nullptr;
    if (nch == -1)
        l_adrelt(3, &n, &v, posbdd);
    else
        l_adrelt_grp(3, &n, &v, nch, posbdd);
    if (!v)
        n = 0;
    if (!proj)
        return Output3dPolyline(posbdd, nch, n, v);
    const unsigned taille = unsigned(n) * 3 * sizeof(double);
    double* copie = n > 0 ? static_cast<double*>(mallocC(taille)) : nullptr;
    if (n > 0 && !copie)
        return 1;
    if (n > 0)
        std::memcpy(copie, v, taille);
    proj_3d(n, copie);
    const int r = Output3dPolyline(posbdd, nch, n, copie);
    if (copie)
        freeC(copie, taille);
    return r;
}

int OutputRectangleOblong(int posbdd, int nch)
{
    int r = 0;
    entete(AD_ENT_POLYLINE, posbdd, nch);
    const int type = nch == -1 ? l_type(posbdd) : l_type_grp(nch, posbdd);
    double p[9], c[12];
    lit_fca(posbdd, nch, p);
    copie3(c, p);
    copie3(c + 3, p + 6);
    copie3(c + 6, p + 3);
    c[9] = c[0] - c[3] + c[6];
    c[10] = c[1] - c[4] + c[7];
    c[11] = c[2];
    vers_objet(4, c);
    adenhd.xdblob = adCreateBlob();
    AD_VMADDR ctl = adStartBlobWrite(adenhd.xdblob);
    std::memset(adxd, 0, sizeof *adxd);
    std::memcpy(adxd->xddata.xdhandle, regappobjhandle, sizeof(AD_OBJHANDLE));
    adxd->xdbindatalength = 0;
    ecrit_xd(ctl, 1001);
    xd_texte(ctl, 1000, type == 19 ? "OBLONG" : "RECTANGLE");
    xd_texte(ctl, 1002, "{");
    adxd->xddata.xdlong = type;
    ecrit_xd(ctl, 1071);
    for (int i = 0; i < 4; i++) {
        copie3(adxd->xddata.xdpoint, c + 3 * i);
        ecrit_xd(ctl, 1010);
    }
    xd_texte(ctl, 1002, "}");
    adEndBlobWrite(ctl);
    aden.polyline.z1 = c[2];
    aden.polyline.polyflag = 129;
    r |= AjouteEntite(outputentlist);
    entete(AD_ENT_VERTEX, posbdd, nch, true);
    for (int i = 0; i < 4; i++) {
        adGenerateObjhandle(dwghandle, adenhd.enthandle);
        copie3(aden.vertex.pt0, c + 3 * i);
        if (type == 19)
            aden.vertex.bulge = i % 2;
        r |= AjouteEntite(outputentlist);
    }
    entete(AD_ENT_SEQEND, posbdd, nch);
    r |= AjouteEntite(outputentlist);
    return r;
}

int OutputTexte(int posbdd, int nch)
{
    entete(AD_ENT_TEXT, posbdd, nch);
    const Lecture lu(posbdd, nch);
    TXT t{};
    double bx = 0, by = 0;
    if (lu.element() <= 0)
        return 1;
    if (recup_param_texte(lu.element(), &t) != 0)
        return 0;  // no text record: nothing to write
    recup_position_texte(lu.element(), &bx, &by);
    t.nom_font[sizeof t.nom_font - 1] = 0;
    str_upr(t.nom_font);
    double q[6] = {bx, by, t.altitude, t.t0.pt[0], t.t0.pt[1], t.altitude};
    const int m = t.mod_attache;
    const int16_t horizontal = m % 3 == 1 ? 0 : m % 3 == 2 ? 1 : 2;
    const int16_t vertical = m >= 1 && m <= 3 ? 1 : m >= 4 && m <= 6 ? 2 : 3;
    std::string texte;
    if (t.texte) {
        texte.assign(t.texte, strnlen(t.texte, t.len_texte > 0 ? size_t(t.len_texte) : 0));
        freeC(t.texte, unsigned(t.len_texte));
    }
    // The text service gives at most LONG_NOM_MAX characters; the element's own string whole.
    if (const GLOBALE* g = glo_elt(lu.element()); l_longsnom_glb(g) - 1 > int(texte.size())) {
        const char* v = g->chp[ELT_NOM];
        texte.assign(v, strnlen(v, size_t(g->nbe[ELT_NOM])));
    }
    double a = t.anglet;
    if (proj) {
        vers_objet(2, q);
        a = AngleFromZorToWcsToEcs(a);
    }
    copie3(aden.text.pt0, q);
    adtdatastru& d = aden.text.tdata;
    d.height = t.hautc;
    d.rotang = a;
    d.widthfactor = t.ratiot / 0.8;
    d.oblique = t.inclint;
    d.generationflag = 0;
    d.justification = horizontal;
    d.vertalignment = vertical;
    d.secondtextloc[0] = q[3];
    d.secondtextloc[1] = q[4];
    FontZorToAcad(t.nom_font, d.shapefileobjhandle);
    // Releases 12 and 13 hold 255 characters in a string: a longer text goes on in further
    // TEXTs at the same place, so that nothing of it is lost.
    const size_t morceau = 255;
    int r = 0;
    size_t debut = 0;
    do {
        if (debut > 0)
            adGenerateObjhandle(dwghandle, adenhd.enthandle);
        const std::string_view m = std::string_view(texte).substr(debut, morceau);
        std::memcpy(aden.text.textstr, m.data(), m.size());
        aden.text.textstr[m.size()] = 0;
        r |= AjouteEntite(outputentlist);
        debut += morceau;
    } while (debut < texte.size());
    return r;
}

int OutputHachurages(int posbdd, int nch)
{
    AD_OBJHANDLE bloc;
    char nom[AD_NAME];
    if (!bloc_anonyme("*X", bloc, nom, &blockentlist)) {
        blockentlist = nullptr;
        return 1;
    }
    int r = limite_bloc(AD_ENT_BLOCK, nom, blockentlist);
    entete(AD_ENT_LINE, posbdd, nch);
    AD_OBJHANDLE couche;
    std::memcpy(couche, adenhd.entlayerobjhandle, sizeof couche);
    adSetEntityDefaults(dwghandle, &adenhd, &aden);
    std::memcpy(adenhd.entlayerobjhandle, couche, sizeof couche);
    std::memcpy(adenhd.entltypeobjhandle, byblockltypeobjhandle, sizeof(AD_OBJHANDLE));
    adenhd.entcolor = AD_COLOR_BYBLOCK;
    {
        const Lecture lu(posbdd, nch);
        echec_entite = 0;
        if (lu.element() > 0)
            dessin_hachure(-2, lu.element());
        r |= echec_entite;
    }
    r |= limite_bloc(AD_ENT_ENDBLK, nom, blockentlist);
    blockentlist = nullptr;
    r |= insertion(posbdd, nch, bloc);
    return r;
}

void dwgline(double* p1, double* p2)
{
    if (!blockentlist)
        return;
    adGenerateObjhandle(dwghandle, adenhd.enthandle);
    copie3(aden.line.pt0, p1);
    copie3(aden.line.pt1, p2);
    AjouteEntite(blockentlist);
}

void dwgfillpolygone(double*, int) {}

int OutputManipulation(int posbdd, int nch)
{
    // A member that is a group would restart this very group: members are read from posbdd.
    if (nch != -1)
        return 0;
    AD_OBJHANDLE bloc;
    char nom[AD_NAME];
    AD_VMADDR liste = nullptr;
    if (!bloc_anonyme("*U", bloc, nom, &liste))
        return 1;
    const AD_VMADDR modele = outputentlist;
    outputentlist = liste;
    int r = limite_bloc(AD_ENT_BLOCK, nom, liste);
    for (int i = 0; i < tes_grp(posbdd); i++) {
        const int type = l_type_grp(i, posbdd);
        if (type != 50)
            ProcessEntity(posbdd, i, type);
    }
    r |= limite_bloc(AD_ENT_ENDBLK, nom, liste);
    outputentlist = modele;
    // The members carry their own planes: the group's plane must not move them again.
    r |= insertion(posbdd, nch, bloc, true);
    return r;
}

int OutputArc3d(int posbdd, int nch)
{
    entete(AD_ENT_ARC, posbdd, nch);
    double p[9] = {};
    if (nch == -1)
        lit_extrema_courbe(p, posbdd);
    else
        lit_extrema_courbe_grp(p, nch, posbdd);
    return cercle_espace(posbdd, nch, true, p);
}

int OutputCercle3d(int posbdd, int nch)
{
    entete(AD_ENT_CIRCLE, posbdd, nch);
    double p[9] = {};
    if (nch == -1)
        lit_extrema_courbe(p, posbdd);
    else
        lit_extrema_courbe_grp(p, nch, posbdd);
    // first, second, third as S, M, E: the frame from the first towards the second and the
    // third, so that a circle turning counter-clockwise seen from above has the normal up.
    double q[9];
    copie3(q, p);
    copie3(q + 3, p + 6);
    copie3(q + 6, p + 3);
    return cercle_espace(posbdd, nch, false, q);
}

int OutputPolyfaceMesh(int posbdd, int nch, int nbp, const double* pts, int, const int32_t* are, int nbf,
                       const int32_t* fac)
{
    if (nbp <= max_maillage && nbf <= max_maillage) {
        std::vector<int> points(size_t(std::max(nbp, 0)));
        for (int i = 0; i < nbp; i++)
            points[size_t(i)] = i;
        std::vector<std::array<int, 3>> faces;
        faces.reserve(size_t(std::max(nbf, 0)));
        for (int f = 0; f < nbf; f++) {
            auto s = sommets_face(are, fac, f);
            faces.push_back({s[0] + 1, s[1] + 1, s[2] + 1});
        }
        return maillage(posbdd, nch, pts, points, faces);
    }
    // Several meshes, each of the points its faces use, in the order of the faces.
    int r = 0;
    std::vector<int> points;
    std::vector<std::array<int, 3>> faces;
    std::unordered_map<int, int> numero;
    for (int f = 0; f < nbf; f++) {
        const auto s = sommets_face(are, fac, f);
        int nouveaux = 0;
        for (int k = 0; k < 3; k++)
            nouveaux += numero.count(s[size_t(k)]) ? 0 : 1;
        if (int(points.size()) + nouveaux > max_maillage || int(faces.size()) >= max_maillage) {
            r |= maillage(posbdd, nch, pts, points, faces);
            points.clear();
            faces.clear();
            numero.clear();
        }
        std::array<int, 3> t;
        for (int k = 0; k < 3; k++) {
            auto [it, neuf] = numero.emplace(s[size_t(k)], int(points.size()) + 1);
            if (neuf)
                points.push_back(s[size_t(k)]);
            t[size_t(k)] = it->second;
        }
        faces.push_back(t);
    }
    if (!faces.empty())
        r |= maillage(posbdd, nch, pts, points, faces);
    return r;
}

int OutputPolyedre(int posbdd, int nch)
{
    entete(AD_ENT_POLYLINE, posbdd, nch);
    int nbp = 0, nba = 0, nbf = 0;
    void *p = nullptr, *a = nullptr, *f = nullptr;
    if (nch == -1) {
        l_adrpol(0, &nbp, &p, posbdd);
        l_adrpol(1, &nba, &a, posbdd);
        l_adrpol(2, &nbf, &f, posbdd);
    } else {
        l_adrpol_grp(0, &nbp, &p, nch, posbdd);
        l_adrpol_grp(1, &nba, &a, nch, posbdd);
        l_adrpol_grp(2, &nbf, &f, nch, posbdd);
    }
    if (!p)
        nbp = 0;
    if (!a || !f)
        nbf = 0;
    const double* pts = static_cast<double*>(p);
    const auto* are = static_cast<int32_t*>(a);
    const auto* fac = static_cast<int32_t*>(f);
    if (!proj)
        return OutputPolyfaceMesh(posbdd, nch, nbp, pts, nba, are, nbf, fac);
    const unsigned taille = unsigned(nbp) * 3 * sizeof(double);
    double* copie = nbp > 0 ? static_cast<double*>(mallocC(taille)) : nullptr;
    if (nbp > 0 && !copie)
        return 1;
    if (nbp > 0)
        std::memcpy(copie, pts, taille);
    proj_3d(nbp, copie);
    const int r = OutputPolyfaceMesh(posbdd, nch, nbp, copie, nba, are, nbf, fac);
    if (copie)
        freeC(copie, taille);
    return r;
}

int OutputCourbe(int posbdd, int nch)
{
    entete(AD_ENT_POLYLINE, posbdd, nch);
    COURBE c;
    init_courbe(&c);
    if ((nch == -1 ? l_struct_courbe(&c, posbdd) : l_struct_courbe_grp(&c, nch, posbdd)) != 1)
        return 1;
    int n = 0;
    double* pts = nullptr;
    if (segmente_courbe(1, c, 0, rstate[RS_CACHE_AFFICHAGE_REGLAGE], &n, &pts) != 0)
        return 1;
    vers_monde(n, pts);
    const int r = Output3dPolyline(posbdd, nch, n, pts);
    if (pts)
        freeC(pts, unsigned(n) * 3 * sizeof(double));
    return r;
}

int OutputCarreau(int posbdd, int nch)
{
    const int plan = nch == -1 ? l_plan(posbdd) : l_plan_grp(nch, posbdd);
    SURF s;
    init_surface(&s);
    if ((nch == -1 ? l_struct_surface(&s, posbdd) : l_struct_surface_grp(&s, nch, posbdd)) != 1)
        return 0;
    int r = 0;
    for (int v = 0; v < s.nbcv; v++)
        for (int u = 0; u < s.nbcu; u++) {
            CARREAU c;
            init_carreau(&c);
            if (nch == -1)
                l_carreau_surface(&c, v, u, posbdd);
            else
                l_carreau_surface_grp(&c, v, u, nch, posbdd);
            int nbp = 0, nba = 0, nbf = 0;
            double* pts = nullptr;
            int *are = nullptr, *fac = nullptr;
            if (polyedrisation_limitee_geo(c, rstate[RS_CACHE_AFFICHAGE_REGLAGE], 1, plan, &nbp, &pts, &nba, &are, &nbf, &fac) != 0) {
                libere_polyedrisation(nbp, pts, nba, are, nbf, fac);
                return 1;
            }
            r |= OutputPolyfaceMesh(posbdd, nch, nbp, pts, nba, are, nbf, fac);
            libere_polyedrisation(nbp, pts, nba, are, nbf, fac);
        }
    return r;
}

int OutputVolume(int posbdd, int nch)
{
    const Lecture lu(posbdd, nch);
    int nbp = 0, nba = 0, nbf = 0;
    double* pts = nullptr;
    int *are = nullptr, *fac = nullptr;
    if (lu.element() <= 0 ||
        polyedrisation_objet_acis(lu.element(), rstate[RS_CACHE_AFFICHAGE_REGLAGE], 1, &nbp, &pts, &nba, &are, &nbf, &fac) != 0) {
        libere_polyedrisation(nbp, pts, nba, are, nbf, fac);
        return 1;
    }
    const int r = OutputPolyfaceMesh(posbdd, nch, nbp, pts, nba, are, nbf, fac);
    libere_polyedrisation(nbp, pts, nba, are, nbf, fac);
    return r;
}

// Architectural blocks as polyface meshes of their faces, openings and symbols as INSERTs of
// their obstacle's block.

namespace {

// The point list of a block, opening or symbol element: 0 points when it has none.
int points_archi(int posbdd, int nch, double** p)
{
    int n = 0;
    *p = nullptr;
    const int ok = nch == -1 ? lit_adr_liste_points_matiere_bloc(&n, p, posbdd)
                             : lit_adr_liste_points_matiere_bloc_grp(&n, p, nch, posbdd);
    if (!ok || !*p)
        return 0;
    return n;
}

// The mesh of the block's faces j0 .. j1 - 1 (4 points each, from point 4 j0 on), numbered in
// that mesh; the visibility of the edges tested against every face of the block.
int maillage_bloc(int posbdd, int nch, int n, const double* pts, int j0, int j1, bool premier)
{
    int r = 0;
    entete(AD_ENT_POLYLINE, posbdd, nch, true);
    if (premier)
        OutputXdblobBloc(posbdd, nch);
    aden.polyline.meshm = int16_t(4 * (j1 - j0));
    aden.polyline.meshn = int16_t(j1 - j0);
    aden.polyline.polyflag = 64;
    r |= AjouteEntite(outputentlist);
    entete(AD_ENT_VERTEX, posbdd, nch, true);
    aden.vertex.vertexflag = 192;
    for (int i = 4 * j0; i < 4 * j1; i++) {
        adGenerateObjhandle(dwghandle, adenhd.enthandle);
        copie3(aden.vertex.pt0, pts + 3 * size_t(i));
        r |= AjouteEntite(outputentlist);
    }
    entete(AD_ENT_VERTEX, posbdd, nch, true);
    aden.vertex.vertexflag = 128;
    aden.vertex.polyfacevertcount = 4;
    for (int f = j0; f < j1; f++) {
        const int i = 4 * f;
        adGenerateObjhandle(dwghandle, adenhd.enthandle);
        for (int j = 0; j < 4; j++) {
            int v = i - 4 * j0 + j + 1;
            if (n >= 25) {
                double face[12];
                CopyFace(j, pts + 3 * size_t(i), face);
                v *= IsEdgeVisible(i, face, n, pts);
            }
            aden.vertex.polyfacevert[j] = int16_t(v);
        }
        r |= AjouteEntite(outputentlist);
    }
    entete(AD_ENT_SEQEND, posbdd, nch);
    r |= AjouteEntite(outputentlist);
    return r;
}

// Faces of a block mesh: 16-bit vertex numbers, 4 points a face.
constexpr int max_faces_bloc = max_maillage / 4;

bool sur_segment(const double* q0, const double* q1, const double* a)
{
    double t[9];
    copie3(t, q0);
    copie3(t + 3, q1);
    copie3(t + 6, a);
    return test_colinearite_3d(t, tolC) != 0;
}

// A B and Q0 Q1 apart on axis k: both ends at or beyond one end of Q0 Q1, one strictly.
bool separes(double a, double b, double q0, double q1)
{
    const double lo = minimum(q0, q1), hi = maximum(q0, q1);
    return (a <= lo && b <= lo && (a < lo || b < lo)) || (a >= hi && b >= hi && (a > hi || b > hi));
}

}  // namespace

void CopyFace(int j, const double* face, double* out)
{
    for (int k = 0; k < 4; k++)
        copie3(out + 3 * k, face + 3 * ((j + k) % 4));
    auto milieu = [out](int c, int a, int b) {
        for (int k = 0; k < 3; k++)
            out[3 * c + k] = (out[3 * a + k] + out[3 * b + k]) / 2;
    };
    if (dist_2pts_3d(out + 3, out + 6) < tolC)
        milieu(2, 1, 3);
    else if (dist_2pts_3d(out, out + 9) < tolC)
        milieu(3, 0, 2);
    else if (dist_2pts_3d(out + 6, out + 9) < tolC)
        milieu(2, 1, 3);
}

int IsEdgeVisible(int i, const double* face, int n, const double* pts)
{
    const double* a = face;
    const double* b = face + 3;
    if (dist_2pts_3d(a, b) < tolC)
        return -1;
    for (int d = 0; d + 4 <= n; d += 4) {
        if (d == i)
            continue;
        const double* o = pts + 3 * size_t(d);
        // A face whose box lies strictly beside the edge's on an axis has every edge apart
        // from it (its repaired corners stay inside that box).
        bool loin = false;
        for (int k = 0; k < 3 && !loin; k++) {
            const double lo = minimum(minimum(o[k], o[3 + k]), minimum(o[6 + k], o[9 + k]));
            const double hi = maximum(maximum(o[k], o[3 + k]), maximum(o[6 + k], o[9 + k]));
            loin = (a[k] < lo && b[k] < lo) || (a[k] > hi && b[k] > hi);
        }
        if (loin)
            continue;
        if (!test_coplanearite_8_points(face, face + 3, face + 6, face + 9, o, o + 3, o + 6, o + 9))
            continue;
        for (int j = 0; j < 4; j++) {
            double q[12];
            CopyFace(j, o, q);
            if (dist_2pts_3d(q, q + 3) < tolC)
                continue;
            if (!sur_segment(q, q + 3, a) || !sur_segment(q, q + 3, b))
                continue;
            bool apart = false;
            for (int k = 0; k < 3 && !apart; k++)
                apart = separes(a[k], b[k], q[k], q[3 + k]);
            if (!apart)
                return -1;
        }
    }
    return 1;
}

void OutputXdblobBlocOuverture(AD_VMADDR ctl, int type, int n, const double* pts)
{
    xd_texte(ctl, 1000, type == 200 ? "BLOC" : "OUVERTURE");
    xd_texte(ctl, 1002, "{");
    adxd->xddata.xdlong = type;
    ecrit_xd(ctl, 1071);
    adxd->xddata.xdlong = n;
    ecrit_xd(ctl, 1071);
    for (int k = 0; k < n; k++) {
        copie3(adxd->xddata.xdpoint, pts + 3 * size_t(k));
        ecrit_xd(ctl, 1010);
    }
    xd_texte(ctl, 1002, "}");
}

void OutputXdblobBloc(int posbdd, int nch)
{
    adenhd.xdblob = adCreateBlob();
    AD_VMADDR ctl = adStartBlobWrite(adenhd.xdblob);
    std::memset(adxd, 0, sizeof *adxd);
    std::memcpy(adxd->xddata.xdhandle, regappobjhandle, sizeof(AD_OBJHANDLE));
    ecrit_xd(ctl, 1001);
    double* p = nullptr;
    int n = points_archi(posbdd, nch, &p);
    OutputXdblobBlocOuverture(ctl, nch == -1 ? l_type(posbdd) : l_type_grp(nch, posbdd), n, p);
    // A member block's openings are members of its group, numbered by their element number.
    for (int k = 0; k < nbt_ouvertures; k++) {
        if (tab_ouvertures[k].bloc != posbdd)
            continue;
        const int e = tab_ouvertures[k].ind;
        n = points_archi(nch == -1 ? e : posbdd, nch == -1 ? -1 : e, &p);
        if (n == 0)
            continue;
        OutputXdblobBlocOuverture(ctl, nch == -1 ? l_type(e) : l_type_grp(e, posbdd), n, p);
    }
    adEndBlobWrite(ctl);
}

int OutputBloc(int posbdd, int nch)
{
    entete(AD_ENT_POLYLINE, posbdd, nch, true);
    int n = 0;
    double* pts = nullptr;
    if (it_decompose_bloc_ouvertures(posbdd, nch, &n, &pts) != 0)
        return 1;
    const int nbf = n / 4;
    // Vertex numbers are 16-bit: a larger block is written as several meshes, the extended
    // data on the first.
    int r = 0;
    int j0 = 0;
    do {
        r |= maillage_bloc(posbdd, nch, n, pts, j0, std::min(nbf, j0 + max_faces_bloc), j0 == 0);
        j0 += max_faces_bloc;
    } while (j0 < nbf);
    if (pts)
        freeC(pts, unsigned(n) * 3 * sizeof(double));
    return r;
}

void ObstacleParams(int posbdd, int nch, int type, double* scales, double* mat, double* pt)
{
    double* src = nullptr;
    const int n = points_archi(posbdd, nch, &src);
    double p[9][3] = {};
    for (int k = 0; k < std::min(n, 9); k++)
        copie3(p[k], src + 3 * k);
    if (n >= 9)
        copie3(scales, p[8]);
    else
        scales[0] = scales[1] = scales[2] = 1;
    int ok = 0;
    if (type == 201) {
        ok = n >= 5 && matrice_plan_3pts_3d(p[0], p[4], p[1], mat);
        copie3(pt, scales[2] < tolmC ? p[3] : p[0]);
    } else {
        ok = n >= 4 && matrice_plan_3pts_3d(p[3], p[0], p[2], mat);
        copie3(pt, scales[1] < tolmC ? p[0] : p[3]);
    }
    // Frame points that coincide or line up give no frame: unrotated at the point.
    if (!ok) {
        static const double id[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
        std::memcpy(mat, id, sizeof id);
    }
}

int OutputOuvertureSymbole(int posbdd, int nch)
{
    entete(AD_ENT_INSERT, posbdd, nch);
    const int type = nch == -1 ? l_type(posbdd) : l_type_grp(nch, posbdd);
    char nom[LONG_NOM_MAX + 1] = "";
    if (nch == -1)
        l_snom(nom, posbdd);
    else
        l_snom_grp(nom, nch, posbdd);
    if (nom[0] == 0)
        return 0;
    double s[3], m[9], p[3];
    ObstacleParams(posbdd, nch, type, s, m, p);
    const double z[3] = {0, 0, 1};
    double nz[3];
    mat_coo(m, z, nz);
    if (proj)
        rotproj_3d(1, nz);
    if (!egal_z(nz)) {
        copie3(adenhd.extrusion, nz);
        adenhd.entflags |= 2;
    }
    double rot = 0;
    if (proj || (adenhd.entflags & 2)) {
        MakeWcsToEcsMat(adenhd.extrusion);
        PointFromZorToWcsToEcs(1, p);
        rot = AngleFromMatToZorToWcsToEcs(m, 0);
    } else {
        rot = AngleFromMatToWcs(m, 0);
    }
    copie3(aden.insert.pt0, p);
    aden.insert.xscale = s[0];
    aden.insert.yscale = s[1];
    aden.insert.zscale = s[2];
    aden.insert.rotang = rot;
    aden.insert.numrows = 1;
    aden.insert.numcols = 1;
    ObstacleZorToAcad(nom, aden.insert.blockheaderobjhandle);
    return AjouteEntite(outputentlist);
}

namespace {

// The obstacle block's entities: their own header and record, the INSERT being composed in
// adenhd and aden survives them.
struct EntiteBloc {
    AD_ENT_HDR hd;
    AD_ENT en;
    AD_VMADDR liste;
    AD_OBJHANDLE couche, trait;
    short couleur = 0;
    void prepare(int code)
    {
        hd.enttype = uint16_t(code);
        adSetEntityDefaults(dwghandle, &hd, &en);
        std::memcpy(hd.entlayerobjhandle, couche, sizeof couche);
        std::memcpy(hd.entltypeobjhandle, trait, sizeof trait);
        hd.entcolor = couleur;
    }
    void ajoute()
    {
        adGenerateObjhandle(dwghandle, hd.enthandle);
        adAddEntityToList(dwghandle, liste, &hd, &en);
    }
    void attributs(int layer, int ltype, int color)
    {
        LayerZorToAcad(layer, couche);
        LtypeZorToAcad(ltype % 100, trait);
        couleur = ColorZorToAcad(color);
    }
};

}  // namespace

void FillBlockEntitylist(const char* obstacle, const AD_OBJHANDLE handle)
{
    AD_TB tb;
    if (!adSeekBlockheader(dwghandle, handle, &tb))
        return;
    EntiteBloc e;
    e.liste = tb.blkh.entitylist;
    // BLOCK and ENDBLK take the drawing's defaults.
    e.hd.enttype = AD_ENT_BLOCK;
    adSetEntityDefaults(dwghandle, &e.hd, &e.en);
    std::memcpy(e.couche, e.hd.entlayerobjhandle, sizeof e.couche);
    std::memcpy(e.trait, e.hd.entltypeobjhandle, sizeof e.trait);
    e.couleur = e.hd.entcolor;
    AD_OBJHANDLE couche0, trait0;
    std::memcpy(couche0, e.couche, sizeof couche0);
    std::memcpy(trait0, e.trait, sizeof trait0);
    const short couleur0 = e.couleur;
    e.prepare(AD_ENT_BLOCK);
    snprintf(e.en.block.name2, sizeof e.en.block.name2, "%s", tb.blkh.name);
    e.ajoute();
    OBSTACLE o;
    init_obstacle(&o);
    if (l_struct_nom_obs_env(&o, obstacle) >= 0) {
        for (int v = 0; v < NB_SLOTS_OBS; v++) {
            int decalage = 0;
            // A view without its arrays has no outline to write.
            const int nbc = o.nbp[v] && o.pts[v] && o.cou[v] && o.tra[v] ? o.nbc[v] : 0;
            for (int k = 0; k < nbc; k++) {
                const int nbp = o.nbp[v][k];
                e.attributs(256 + v, o.tra[v][k], o.cou[v][k]);
                e.prepare(AD_ENT_POLYLINE);
                e.en.polyline.polyflag = 8;
                e.ajoute();
                e.prepare(AD_ENT_VERTEX);
                e.en.vertex.vertexflag = 32;
                for (int i = 0; i < nbp; i++) {
                    copie3(e.en.vertex.pt0, o.pts[v] + 3 * size_t(decalage + i));
                    e.ajoute();
                }
                e.prepare(AD_ENT_SEQEND);
                e.ajoute();
                decalage += nbp;
            }
        }
        int decalage = 0;
        const int nbg = o.npg && o.pol && o.fce ? o.nbg : 0;
        for (int f = 0; f < nbg; f++) {
            const int m = o.npg[f];
            int trait = 0, couleur = 0;
            indique_trait_materiau(o.fce[f], &trait);
            indique_couleur_materiau(o.fce[f], &couleur);
            e.attributs(264, trait, couleur);
            const double* p = o.pol + 3 * size_t(decalage);
            decalage += m;
            // A face of fewer than three points has no triangle.
            if (m < 3)
                continue;
            e.prepare(AD_ENT_POLYLINE);
            e.en.polyline.meshm = int16_t(m);
            e.en.polyline.meshn = int16_t(m - 2);
            e.en.polyline.polyflag = 64;
            e.ajoute();
            e.prepare(AD_ENT_VERTEX);
            e.en.vertex.vertexflag = 192;
            for (int i = 0; i < m; i++) {
                copie3(e.en.vertex.pt0, p + 3 * i);
                e.ajoute();
            }
            // A fan from the first point: only the polygon's own edges visible.
            e.prepare(AD_ENT_VERTEX);
            e.en.vertex.vertexflag = 128;
            e.en.vertex.polyfacevertcount = 3;
            for (int i = 1; i <= m - 2; i++) {
                e.en.vertex.polyfacevert[0] = int16_t(i == 1 ? 1 : -1);
                e.en.vertex.polyfacevert[1] = int16_t(i + 1);
                e.en.vertex.polyfacevert[2] = int16_t(i + 2 == m ? i + 2 : -(i + 2));
                e.ajoute();
            }
            e.prepare(AD_ENT_SEQEND);
            e.ajoute();
        }
    }
    std::memcpy(e.couche, couche0, sizeof couche0);
    std::memcpy(e.trait, trait0, sizeof trait0);
    e.couleur = couleur0;
    e.prepare(AD_ENT_ENDBLK);
    e.ajoute();
}

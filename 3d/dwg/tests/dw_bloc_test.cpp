// Architectural blocks, openings and symbols exported: a turned wall with a door and a window,
// and a symbol, written as DXF and DWG, read back by ezdxf and by the kit's DWG reader (one closed polyface
// mesh of the wall's area, the edges between coplanar faces hidden against an independent
// test, its extended data, the INSERTs at their points, the obstacles' blocks once each, their
// outlines and fans by layer); face rotation and edge visibility; placements by scales and
// degenerate frames; a block of more than 32767 points split into meshes.
#include "dw_test.h"

#include "dw_aca.h"
#include "dw_inp.h"
#include "dw_out.h"
#include "zvdwg.h"

#include "ba_mem.h"
#include "ba_pce.h"
#include "bd_elr.h"
#include "bd_geo.h"
#include "bd_glo.h"
#include "bd_his.h"
#include "bd_obs.h"
#include "dw_ouv.h"
#include "ge_blo_mat.h"
#include "gr_fon.h"
#include "kit_frame.h"
#include "zvacis.h"

#include <algorithm>
#include <array>
#include <map>
#include <set>
#include <sstream>
#include <vector>

namespace {

namespace fs = std::filesystem;
using V = std::array<double, 3>;

// The decomposition answers these points instead when set (it_decompose_bloc_ouvertures
// wrapped).
std::vector<double>* faces_scriptees = nullptr;

}  // namespace

extern "C" int __real__Z28it_decompose_bloc_ouverturesiiPiPPd(int, int, int*, double**);
// The linker's wrap option sends calls of the decomposition here and leaves the true one under the
// __real_ name. The mangled name encodes the parameter types, so a change of signature needs both
// names changed.
extern "C" int __wrap__Z28it_decompose_bloc_ouverturesiiPiPPd(int ind, int grp, int* nb, double** pts)
{
    if (!faces_scriptees)
        return __real__Z28it_decompose_bloc_ouverturesiiPiPPd(ind, grp, nb, pts);
    // The buffer comes from mallocC because the caller frees the result with freeC, as the last
    // test does. The count handed back is in points of three doubles: 98400 numbers give 32800
    // points.
    const size_t taille = faces_scriptees->size() * sizeof(double);
    *pts = static_cast<double*>(mallocC(unsigned(taille)));
    std::memcpy(*pts, faces_scriptees->data(), taille);
    *nb = int(faces_scriptees->size() / 3);
    return 0;
}

namespace {

V sub(const V& a, const V& b) { return {a[0] - b[0], a[1] - b[1], a[2] - b[2]}; }
V cross(const V& a, const V& b) { return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]}; }
double dot(const V& a, const V& b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }
double len(const V& a) { return std::sqrt(dot(a, a)); }

// The status is what pclose gives, so 0 means that the command ended normally with code 0, and -1
// also covers a pipe that could not be opened. The text read is returned even when the command
// failed.
std::string execute(const std::string& commande, int* statut)
{
    FILE* p = popen(commande.c_str(), "r");
    std::string s;
    char b[4096];
    size_t n;
    while (p && (n = fread(b, 1, sizeof b, p)) > 0)
        s.append(b, n);
    *statut = p ? pclose(p) : -1;
    return s;
}

// One mesh or other entity as dw_bloc.py prints it.
struct Entite {
    std::string ligne;  // its first line
    std::vector<V> pts;
    // Point numbers count from 1 in the order of pts. A negative number marks the edge that starts
    // at that corner as hidden.
    std::vector<std::vector<int>> faces;
    // One text for each item, its group code then its value, such as 1071 200.
    std::vector<std::string> xd;
};
// Model space ("MODEL") and each block by name.
using Lecture = std::map<std::string, std::vector<Entite>>;

// A MODEL or BLOCK line opens a section, PT, FACE and XD lines belong to the entity before them,
// and a line starting with another word begins a new entity. The printer must therefore write an
// entity's own line before its points, faces or data.
Lecture analyse(const std::string& s)
{
    Lecture r;
    std::vector<Entite>* sec = nullptr;
    std::istringstream in(s);
    for (std::string l; std::getline(in, l);) {
        std::istringstream w(l);
        std::string mot;
        w >> mot;
        if (mot == "MODEL" || mot == "BLOCK") {
            std::string nom = "MODEL";
            if (mot == "BLOCK")
                w >> nom;
            // The pointer stays good while further sections are added, since a std::map does not
            // move its elements.
            sec = &r[nom];
        } else if (!sec) {
            // Lines before the first section are passed over. The scripts' error output is joined
            // to their normal output, so a warning printed first does not upset the reading.
            continue;
        } else if (mot == "PT") {
            V p;
            w >> p[0] >> p[1] >> p[2];
            sec->back().pts.push_back(p);
        } else if (mot == "FACE") {
            std::vector<int> f;
            for (int i; w >> i;)
                f.push_back(i);
            sec->back().faces.push_back(f);
        } else if (mot == "XD") {
            sec->back().xd.push_back(l.substr(3));
        } else {
            sec->push_back(Entite{l, {}, {}, {}});
        }
    }
    return r;
}

// Twelve significant digits. Values next to zero are written as plain 0, which also turns a
// negative zero into 0 rather than -0.
std::string num(double x)
{
    char b[40];
    snprintf(b, sizeof b, "%.12g", std::fabs(x) < 1e-300 ? 0.0 : x);
    return b;
}
std::string pts(const double* p, int n = 3)
{
    std::string s;
    for (int k = 0; k < n; k++)
        s += (k ? " " : "") + num(p[k]);
    return s;
}

// The same lines from the kit's reading of a drawing (the DWG reader for a DWG).
std::string par_le_kit(const fs::path& f)
{
    EXPECT_EQ(adInitAd2(4, 4096, 4096, 1024, 4096, &adct), 1);
    adSetupDwgRead();
    adSetupDxfRead();
    const AD_DB_HANDLE h = adLoadFile(f.c_str(), 1);
    EXPECT_NE(h, 0);
    std::map<std::string, std::string> couches;
    adtbunion tb;
    // Handles are eight raw bytes that may include zeros, so the length is given explicitly; a
    // string built up to the first zero could make two different handles equal.
    auto cle = [](const AD_OBJHANDLE o) { return std::string(reinterpret_cast<const char*>(o), 8); };
    adStartLayerGet(h);
    while (adGetLayer(h, &tb))
        couches[cle(tb.lay.objhandle)] = tb.lay.name;
    std::ostringstream out;
    // Prints one entity list. A mesh comes as a polyline header, its vertices and an end mark,
    // while its line must begin with the counts of points and faces, so all of it is gathered
    // first and written at the end mark.
    auto liste = [&](AD_VMADDR l) {
        AD_ENT_HDR hd;
        AD_ENT en;
        adStartEntityGet(l);
        std::vector<std::string> pt, fa;
        std::string tete;
        std::vector<std::string> xd;
        bool maillage = false;
        int lus = 0;
        while (adGetEntity(l, &hd, &en)) {
            const std::string couche = couches[cle(hd.entlayerobjhandle)];
            if (hd.enttype == AD_ENT_POLYLINE) {
                // Bit 64 of a polyline's flags marks a polyface mesh. Another polyline is printed
                // as a PLINE line with its layer and number of vertices.
                maillage = en.polyline.polyflag & 64;
                tete = couche;
                xd.clear();
                pt.clear();
                fa.clear();
                lus = 0;
                if (hd.xdblob) {
                    AD_VMADDR c = adStartBlobRead(hd.xdblob);
                    adxdstru x;
                    while (adReadExtendeddata(c, &x)) {
                        const int g = x.xddxfnumber;
                        // Code 1001 carries the application's name, not data, so it is left out of
                        // the lines compared.
                        if (g == 1001)
                            continue;
                        std::string v = g == 1071 ? std::to_string(x.xddata.xdlong)
                                        : g == 1010 ? pts(x.xddata.xdpoint)
                                                    : std::string(x.xddata.xdstring);
                        xd.push_back(std::to_string(g) + " " + v);
                    }
                    adEndBlobRead(c);
                }
            } else if (hd.enttype == AD_ENT_VERTEX) {
                lus++;
                // In a polyface mesh, bit 64 marks a vertex that is a point in space. A record
                // without it is a face, which lists point numbers instead.
                if (en.vertex.vertexflag & 64)
                    pt.push_back("PT " + pts(en.vertex.pt0));
                else {
                    std::string s = "FACE";
                    // An unused corner is stored as 0 and left out, so a triangle prints three
                    // numbers. The signs are kept because they tell which edges are hidden.
                    for (int k = 0; k < 4; k++)
                        if (en.vertex.polyfacevert[k] != 0)
                            s += " " + std::to_string(en.vertex.polyfacevert[k]);
                    fa.push_back(s);
                }
            } else if (hd.enttype == AD_ENT_SEQEND) {
                if (maillage) {
                    out << "MESH " << tete << " " << pt.size() << " " << fa.size() << "\n";
                    for (const auto& s : pt)
                        out << s << "\n";
                    for (const auto& s : fa)
                        out << s << "\n";
                    for (const auto& s : xd)
                        out << "XD " << s << "\n";
                } else {
                    out << "PLINE " << tete << " " << lus << "\n";
                }
            } else if (hd.enttype == AD_ENT_INSERT) {
                adtbunion b;
                adSeekBlockheader(h, en.insert.blockheaderobjhandle, &b);
                const double s[4] = {en.insert.xscale, en.insert.yscale, en.insert.zscale,
                                     en.insert.rotang * 180 / M_PI};
                // After the name come ten numbers that the tests use by position: the point at 0
                // to 2, the scales at 3 to 5, the angle in degrees at 6 and the extrusion axis at
                // 7 to 9.
                out << "INSERT " << b.blkh.name << " " << pts(en.insert.pt0) << " " << pts(s, 4) << " "
                    << pts(hd.extrusion) << "\n";
            } else if (hd.enttype != AD_ENT_BLOCK && hd.enttype != AD_ENT_ENDBLK) {
                out << "OTHER " << hd.enttype << "\n";
            }
        }
    };
    out << "MODEL\n";
    liste(adEntityList(h, adct[h].mspaceblkobjhandle));
    // The blocks that model space inserts, collected in a pass of their own. Other block
    // definitions in the drawing are not printed, so each section after the first is one that an
    // INSERT refers to.
    std::set<std::string> inseres;
    {
        AD_VMADDR l = adEntityList(h, adct[h].mspaceblkobjhandle);
        adStartEntityGet(l);
        AD_ENT_HDR hd;
        AD_ENT en;
        while (adGetEntity(l, &hd, &en))
            if (hd.enttype == AD_ENT_INSERT)
                inseres.insert(cle(en.insert.blockheaderobjhandle));
    }
    adStartBlockheaderGet(h);
    while (adGetBlockheader(h, &tb)) {
        if (!inseres.count(cle(tb.blkh.objhandle)))
            continue;
        out << "BLOCK " << tb.blkh.name << "\n";
        liste(tb.blkh.entitylist);
    }
    adCloseFile(h);
    adCloseAd2();
    return out.str();
}

// The error output is joined to the text so that a script that fails shows its reason in the
// test's message.
std::string ezdxf(const fs::path& f)
{
    int st = -1;
    const std::string s =
        execute("/usr/bin/python3 " + std::string(DW_SCRIPTS) + "/dw_bloc.py " + f.string() + " 2>&1", &st);
    EXPECT_EQ(st, 0) << s;
    return s;
}

// Two readings agree: the same lines, numbers within 1e-9 of the drawing's size.
std::string compare(const Lecture& a, const Lecture& b)
{
    // Collects one line for each difference found, so an empty result means that the two readings
    // agree and a failure shows all that was collected.
    std::ostringstream d;
    auto mots = [](const std::string& s) {
        std::vector<std::string> r;
        std::istringstream w(s);
        for (std::string m; w >> m;)
            r.push_back(m);
        return r;
    };
    // Words that are numbers on both sides are compared by value, so 1 and 1.0 agree. Other words,
    // such as layer and block names, must be identical.
    auto egal = [&](const std::string& x, const std::string& y) {
        const auto u = mots(x), v = mots(y);
        if (u.size() != v.size())
            return false;
        for (size_t k = 0; k < u.size(); k++) {
            char* e1 = nullptr;
            char* e2 = nullptr;
            const double p = strtod(u[k].c_str(), &e1), q = strtod(v[k].c_str(), &e2);
            // Both conversions must have reached the end of their word. A word such as 3DFACE, of
            // which only the 3 converts, is compared as text.
            if (*e1 == 0 && *e2 == 0 && !u[k].empty()) {
                // The limit is an absolute 1e-6, whatever the size of the numbers: 1000 and
                // 1000.0000005 agree, 1000 and 1000.00001 do not.
                if (std::fabs(p - q) > 1e-6)
                    return false;
            } else if (u[k] != v[k]) {
                return false;
            }
        }
        return true;
    };
    // The loop goes through the sections of the first reading only. This count reveals a section
    // that only the second one has.
    if (a.size() != b.size())
        d << "sections " << a.size() << " " << b.size() << "\n";
    for (const auto& [nom, ea] : a) {
        const auto it = b.find(nom);
        if (it == b.end()) {
            d << "no " << nom << "\n";
            continue;
        }
        const auto& eb = it->second;
        if (ea.size() != eb.size()) {
            d << nom << ": " << ea.size() << " " << eb.size() << " entities\n";
            // With different counts the entities no longer pair up by position, so this section is
            // left after the one message.
            continue;
        }
        for (size_t k = 0; k < ea.size(); k++) {
            if (!egal(ea[k].ligne, eb[k].ligne))
                d << nom << " " << k << ": " << ea[k].ligne << " | " << eb[k].ligne << "\n";
            if (ea[k].pts.size() != eb[k].pts.size() || ea[k].faces != eb[k].faces || ea[k].xd.size() != eb[k].xd.size())
                d << nom << " " << k << ": points, faces or extended data differ\n";
            for (size_t i = 0; i < std::min(ea[k].pts.size(), eb[k].pts.size()); i++)
                if (len(sub(ea[k].pts[i], eb[k].pts[i])) > 1e-6)
                    d << nom << " " << k << ": point " << i << "\n";
            for (size_t i = 0; i < std::min(ea[k].xd.size(), eb[k].xd.size()); i++)
                if (!egal(ea[k].xd[i], eb[k].xd[i]))
                    d << nom << " " << k << ": " << ea[k].xd[i] << " | " << eb[k].xd[i] << "\n";
        }
    }
    return d.str();
}

// The faces of a mesh as polygons of points.
std::vector<std::vector<V>> polygones(const Entite& m)
{
    std::vector<std::vector<V>> r;
    for (const auto& f : m.faces) {
        std::vector<V> q;
        // The sign tells only whether an edge is visible, so it is dropped before the number is
        // used as an index.
        for (int i : f)
            q.push_back(m.pts[size_t(std::abs(i) - 1)]);
        r.push_back(q);
    }
    return r;
}

// Half the length of the summed cross products of neighbouring corners, right for a flat polygon
// anywhere in space. The unit square from the origin gives 0 + 1 + 1 + 0 = 2 along z, so an area
// of 1.
double aire(const std::vector<V>& q)
{
    V s{0, 0, 0};
    for (size_t k = 0; k < q.size(); k++) {
        const V c = cross(q[k], q[(k + 1) % q.size()]);
        for (int j = 0; j < 3; j++)
            s[size_t(j)] += c[size_t(j)];
    }
    return len(s) / 2;
}

// The same sum as in aire(), brought to length 1. Its direction follows the order of the corners,
// and a face without area has no normal, so callers must pass faces with a real surface.
V normale(const std::vector<V>& q)
{
    V s{0, 0, 0};
    for (size_t k = 0; k < q.size(); k++) {
        const V c = cross(q[k], q[(k + 1) % q.size()]);
        for (int j = 0; j < 3; j++)
            s[size_t(j)] += c[size_t(j)];
    }
    const double l = len(s);
    return {s[0] / l, s[1] / l, s[2] / l};
}

// Every edge, cut at the corners lying on it, used once each way: the number that are not.
int aretes_orphelines(const std::vector<std::vector<V>>& faces, double tol)
{
    std::vector<V> pts;
    // Gives one number to all points within the tolerance of the first one met. Meshes here repeat
    // the corners for each face, so faces can only be matched along their edges after this
    // merging.
    auto numero = [&](const V& p) {
        for (size_t k = 0; k < pts.size(); k++)
            if (len(sub(pts[k], p)) < tol)
                return int(k);
        pts.push_back(p);
        return int(pts.size() - 1);
    };
    std::vector<std::vector<int>> fs;
    for (const auto& q : faces) {
        std::vector<int> c;
        for (const V& p : q)
            c.push_back(numero(p));
        fs.push_back(c);
    }
    std::map<std::pair<int, int>, int> n;
    for (const auto& c : fs)
        for (size_t k = 0; k < c.size(); k++) {
            const int a = c[k], b = c[(k + 1) % c.size()];
            // Two corners with the same number form an edge without length, which has no direction
            // and would make the division by l2 below meaningless.
            if (a == b)
                continue;
            const V d = sub(pts[size_t(b)], pts[size_t(a)]);
            const double l2 = dot(d, d);
            // The edge with its cutting corners, each at its fraction of the length. An edge of
            // length 10 with another face's corner at 4 is counted as 0 to 4 and 4 to 10, and so
            // matches two shorter edges of its neighbours.
            std::vector<std::pair<double, int>> sur{{0.0, a}, {1.0, b}};
            for (size_t m = 0; m < pts.size(); m++) {
                const double u = dot(sub(pts[m], pts[size_t(a)]), d) / l2;
                if (u > 1e-9 && u < 1 - 1e-9 && len(cross(sub(pts[m], pts[size_t(a)]), d)) / std::sqrt(l2) < tol)
                    sur.emplace_back(u, int(m));
            }
            std::sort(sur.begin(), sur.end());
            for (size_t m = 0; m + 1 < sur.size(); m++)
                n[{sur[m].second, sur[m + 1].second}]++;
        }
    int orphelines = 0;
    // Pieces are counted with their direction. On a closed surface whose faces all turn the same
    // way, a piece from 3 to 7 occurs once and the piece from 7 to 3 once; a hole, a doubled face
    // or a reversed face breaks this.
    for (const auto& [e, k] : n) {
        const auto r = n.find({e.second, e.first});
        if (k != 1 || r == n.end() || r->second != 1)
            orphelines++;
    }
    return orphelines;
}

// Independently: edge k of face f lies along an edge of another face of its plane over a
// length, or is shorter than tol.
bool cachee(const std::vector<std::vector<V>>& faces, size_t f, size_t k, double tol)
{
    const auto& q = faces[f];
    const V a = q[k], b = q[(k + 1) % q.size()];
    const V d = sub(b, a);
    const double l = len(d);
    if (l < tol)
        return true;
    const V u = {d[0] / l, d[1] / l, d[2] / l};
    const V n = normale(q);
    for (size_t g = 0; g < faces.size(); g++) {
        if (g == f)
            continue;
        const auto& r = faces[g];
        const V m = normale(r);
        // The cross product is near zero for parallel normals whichever way they point, so faces
        // turned opposite ways in one plane count as coplanar. The second test drops parallel
        // planes that lie apart.
        if (len(cross(n, m)) > 1e-9 || std::fabs(dot(sub(r[0], a), n)) > tol)
            continue;
        for (size_t j = 0; j < r.size(); j++) {
            const V c = r[j], e = r[(j + 1) % r.size()];
            // Both ends of the other edge must lie on this edge's line. An edge that only crosses
            // it or starts from it is not a neighbour along it.
            if (len(cross(sub(c, a), u)) > tol || len(cross(sub(e, a), u)) > tol || len(sub(e, c)) < tol)
                continue;
            // The ends of the other edge measured along this one, from 0 to l. With l = 1 and ends
            // at 0.2 and 0.7 the common part is 0.5, so the edge is hidden; edges that touch at
            // one end share 0 and stay visible.
            const double t0 = dot(sub(c, a), u), t1 = dot(sub(e, a), u);
            if (std::min(l, std::max(t0, t1)) - std::max(0.0, std::min(t0, t1)) > tol)
                return true;
        }
    }
    return false;
}

// An obstacle of the environment: view 0 two outlines (5 and 2 points), view 3 one of 3; one
// face of 5 points.
void obstacle(const char* nom, int decalage)
{
    // The obstacle's structure points at these arrays, so they are static and outlive the call.
    // Each call fills the point arrays again with its own offset.
    static int32_t cou[2] = {3, 5}, nbp0[2] = {5, 2}, nbp3[1] = {3}, cou3[1] = {6};
    static int16_t tra[2] = {101, 2}, tra3[1] = {0}, zero[2] = {0, 0};
    static double p0[21], p3[9], pol[15];
    static int32_t npg[1] = {5}, npn[1] = {0};
    static int16_t fce[1] = {0};
    // Seven points in 21 numbers: the five of the first outline, then the two of the second, which
    // starts at number 15. The offset makes the points of one obstacle differ from those of
    // another.
    for (int i = 0; i < 21; i++)
        p0[i] = decalage + i;
    for (int i = 0; i < 9; i++)
        p3[i] = decalage - i;
    const double f[15] = {0, 0, 0, 100, 0, 0, 120, 50, 0, 50, 90, 0, -20, 40, 0};
    std::memcpy(pol, f, sizeof f);
    OBSTACLE o;
    init_obstacle(&o);
    snprintf(o.nom, sizeof o.nom, "%s", nom);
    o.typ = 1;
    o.nbc[0] = 2, o.cou[0] = cou, o.tra[0] = tra, o.lay[0] = zero, o.frc[0] = zero, o.nbp[0] = nbp0, o.pts[0] = p0;
    o.nbc[3] = 1, o.cou[3] = cou3, o.tra[3] = tra3, o.lay[3] = zero, o.frc[3] = zero, o.nbp[3] = nbp3, o.pts[3] = p3;
    o.nbg = 1, o.fce = fce, o.npg = npg, o.npn = npn, o.pol = pol;
    // An assertion in a helper leaves only the helper. A test goes on after a failure here, and
    // its later checks may fail as a consequence.
    ASSERT_GE(maj_obstacle_env(&o), 0);
}

class Blocs : public dwtest::Piece {
protected:
    void SetUp() override
    {
        Piece::SetUp();
        kit_test_fail_call("", 0);
        ASSERT_EQ(ouvre_acis(), 0);
        // The last element's number is brought to at least 11 before a test adds its own elements.
        // The test that reopens the piece has to repeat this.
        while (dernier_elt() < 11)
            ASSERT_GE(aj_bdd_elt(), 0);
    }
    void TearDown() override
    {
        // One test points this at a vector of its own. If an assertion ends that test early, the
        // pointer would outlive the vector, so it is cleared here for the tests that follow.
        faces_scriptees = nullptr;
        desalloue_ouvertures();
        EXPECT_EQ(numblockheaders, 0);
        Piece::TearDown();
    }
    static int element(int type, const std::array<V, 8>& c, const char* nom = "")
    {
        const int n = aj_bdd_elt();
        e_type(type, n);
        e_exis(n);
        e_visu(n);
        e_plan(1, n);
        e_couche(1, n);
        // Eight corners of three numbers, from the program's allocator. The list is handed to the
        // element and not freed here; echelles() later frees an element's list with exactly this
        // size.
        auto* p = static_cast<double*>(mallocC(24 * sizeof(double)));
        for (int k = 0; k < 8; k++)
            std::copy(c[size_t(k)].begin(), c[size_t(k)].end(), p + 3 * k);
        EXPECT_EQ(ecrit_specifiques_aretes_faces(p, n), 0);
        // An element with an empty name keeps none, which is how a test makes an opening that cuts
        // the wall without having an obstacle.
        if (*nom)
            e_snom(nom, n);
        return n;
    }
    // The point list made 9 points long, P8 the scales.
    static void echelles(int n, const V& s)
    {
        int type = 0;
        int32_t nb = 0;
        void* v = nullptr;
        ASSERT_TRUE(l_tout_adrspe(1, 0, &type, &nb, &v, n));
        auto* b = static_cast<GLOBALE*>(v);
        auto* p = static_cast<double*>(mallocC(27 * sizeof(double)));
        // The old list is copied before it is freed, and it is freed with its size of 24 numbers.
        // The element must still have its first list, so this may be called once for an element.
        std::memcpy(p, b->chp[0], 24 * sizeof(double));
        std::copy(s.begin(), s.end(), p + 24);
        freeC(b->chp[0], 24 * sizeof(double));
        b->chp[0] = reinterpret_cast<char*>(p);
        // The count is in numbers, not points: nine points of three.
        b->nbe[0] = 27;
    }
    // A wall along angle a from o: length L, thickness t, height h; corners 0 to 3 at the
    // bottom (3 and 2 on the front), k + 4 above k.
    struct Mur {
        double L, t, h, a;
        V o;
        // From the wall's own axes, x along it, y through its thickness and z up, to the drawing:
        // turned by the angle in radians, then moved to o. With a quarter turn and o at zero, x =
        // 20 gives the point (0, 20, 0).
        V monde(double x, double y, double z) const
        {
            return {o[0] + std::cos(a) * x - std::sin(a) * y, o[1] + std::sin(a) * x + std::cos(a) * y, o[2] + z};
        }
        std::array<V, 8> coins() const
        {
            return {monde(0, t, 0), monde(L, t, 0), monde(L, 0, 0), monde(0, 0, 0),
                    monde(0, t, h), monde(L, t, h), monde(L, 0, h), monde(0, 0, h)};
        }
        // An opening from x0 to x1, z0 to z1: corners 0 to 3 on the front, 4 to 7 behind.
        std::array<V, 8> trou(double x0, double x1, double z0, double z1) const
        {
            return {monde(x0, 0, z0), monde(x1, 0, z0), monde(x1, 0, z1), monde(x0, 0, z1),
                    monde(x0, t, z0), monde(x1, t, z0), monde(x1, t, z1), monde(x0, t, z1)};
        }
    };
    // The block and its openings (name, x0, x1, z0, z1), the openings' table rebuilt.
    struct Trou {
        const char* nom;
        double x0, x1, z0, z1;
    };
    static int mur(const Mur& m, const std::vector<Trou>& trous, std::vector<int>* o = nullptr)
    {
        const int n = element(200, m.coins());
        for (const Trou& h : trous) {
            const int e = element(201, m.trou(h.x0, h.x1, h.z0, h.z1), h.nom);
            // The history must exist with its triplets before one can be written to it. The
            // triplet's first number is the wall's element, and that is what ties the opening to
            // its wall.
            EXPECT_TRUE(cre_his(e) && all_tri_his(1, e));
            TRIPLET tr;
            init_triplet(&tr);
            tr.p0 = n;
            e_tri_his(0, tr, e);
            if (o)
                o->push_back(e);
        }
        // Done even without openings, so that the table describes this wall and not one made
        // earlier in the same test.
        creation_liste_ouvertures();
        return n;
    }
    int exporte(const std::string& nom, bool dwg)
    {
        const std::string p = (dir_ / nom).string();
        const int r = dwg ? cree_fic_dwg(p.c_str(), 13) : cree_fic_dxf(p.c_str(), 13);
        if (r != 0)
            return 100 + r;
        // The DXF calls serve for both formats here, since the kind of file was settled by the
        // call that created it. The result 100 and above again means that the creation failed.
        const int s = sauve_bdd_en_dxf();
        ferme_fic_dxf();
        return s;
    }
    // Reads a file of the folder into a new piece; premier is its first element.
    int importe(const char* nom, int& premier)
    {
        desalloue_tab_font();
        piece_neuve();
        // Taken after the new piece is made and before anything is read, so the elements from this
        // number to the last one are those the import added.
        premier = dernier_elt() + 1;
        char adr[256], n[64];
        snprintf(adr, sizeof adr, "%s", dir_.c_str());
        snprintf(n, sizeof n, "%s", nom);
        const int r = ouvre_fic_dwg(adr, n);
        if (r != 0)
            return 100 + r;
        double x[4];
        const int t = trait_dwg(x);
        // The file is closed before the result is returned, so a failed import does not leave it
        // open for the next one.
        ferme_fic_dwg();
        return t;
    }
};

const std::array<const char*, 9> couches_vues = {"Simple_View_3D", "Simple_View_2D_Above", "Simple_View_2D_Front",
                                                 "Simple_View_2D_Side", "", "", "", "", ""};

TEST_F(Blocs, AWallWithADoorAWindowAndASymbolReadBackAsOneClosedMeshAndThreeInserts)
{
    obstacle("PORTE|0|", 0);
    obstacle("FEN|0|", 1000);
    const Mur m{4000, 200, 2500, 30 * M_PI / 180, {100, 50, 0}};
    std::vector<int> ouv;
    const std::vector<Trou> trous = {{"PORTE|0|", 500, 1400, 0, 2100}, {"FEN|0|", 2200, 3400, 900, 2000}};
    const int b = mur(m, trous, &ouv);
    // A symbol beside it: corners 0 to 3 clockwise from (x0, y0) seen from above, its frame
    // from corner 3 along +y.
    obstacle("SYM|0|", 2000);
    const double x0 = -1000, y0 = -1000, x1 = -500, y1 = -600;
    element(202, {V{x0, y0, 0}, V{x0, y1, 0}, V{x1, y1, 0}, V{x1, y0, 0}, V{x0, y0, 10}, V{x0, y1, 10}, V{x1, y1, 10},
                  V{x1, y0, 10}},
            "SYM|0|");
    ASSERT_EQ(exporte("MUR.DXF", false), 0);
    ASSERT_EQ(exporte("MUR.DWG", true), 0);
    const Lecture lu = analyse(ezdxf(dir_ / "MUR.DXF"));
    // The DWG the kit wrote, read by its DWG reader, holds the same as ezdxf reads in the DXF.
    EXPECT_EQ(compare(lu, analyse(par_le_kit(dir_ / "MUR.DWG"))), "");
    // Three readings have to agree: the DXF by ezdxf, and the DWG and the DXF by the kit. A
    // difference in only one of these two checks points to the format concerned.
    EXPECT_EQ(compare(lu, analyse(par_le_kit(dir_ / "MUR.DXF"))), "");
    ASSERT_EQ(lu.count("MODEL"), 1u);
    const auto& model = lu.at("MODEL");
    // The wall's mesh, then the door, the window and the symbol as INSERTs. The checks below rely
    // on this order.
    ASSERT_EQ(model.size(), 4u);
    const Entite& mesh = model[0];
    ASSERT_EQ(mesh.ligne.rfind("MESH ", 0), 0u) << mesh.ligne;
    const auto f = polygones(mesh);
    // Each face brings its own four points, so the mesh shares none between faces and the closed
    // surface has to be checked by position.
    EXPECT_EQ(mesh.pts.size(), 4 * f.size());
    EXPECT_EQ(aretes_orphelines(f, 1e-6), 0);
    double s = 0;
    for (const auto& q : f)
        s += aire(q);
    // The openings take 1,890,000 + 1,320,000 = 3,210,000 from each side of the wall.
    const double vide = 900 * 2100 + 1200 * 1100;
    // Both sides give 13,580,000, the outer rim 2,600,000 and the reveals 1,760,000, in all
    // 17,940,000. The door counts only its two jambs, since its lintel of 900 makes up for the 900
    // it removes from the bottom of the wall.
    const double aire_mur = 2 * (m.L * m.h - vide) + m.t * (2 * m.L + 2 * m.h) + m.t * (2 * 2100 + 2 * 1200 + 2 * 1100);
    EXPECT_NEAR(s, aire_mur, 1e-9 * aire_mur);
    // Hidden exactly where an independent test finds a coplanar neighbour along the edge.
    int cachees = 0;
    for (size_t i = 0; i < f.size(); i++)
        for (size_t k = 0; k < 4; k++) {
            const bool c = mesh.faces[i][k] < 0;
            cachees += c;
            EXPECT_EQ(c, cachee(f, i, k, 1e-4)) << "face " << i << " edge " << k;
        }
    // The comparison above would also hold if both sides found nothing hidden. This makes sure
    // that the cut wall does have hidden edges.
    EXPECT_GT(cachees, 0);
    // The extended data: the block's group, then its openings' in the table's order.
    std::vector<std::string> xd;
    // Builds the lines of one group: its word, an opening brace, the element's type, the number of
    // points, the points and a closing brace. An assertion that fails inside leaves only the
    // lambda.
    auto groupe = [&](const char* mot, int e, int type) {
        int n = 0;
        double* p = nullptr;
        ASSERT_TRUE(lit_adr_liste_points_matiere_bloc(&n, &p, e));
        xd.push_back(std::string("1000 ") + mot);
        xd.push_back("1002 {");
        xd.push_back("1071 " + std::to_string(type));
        xd.push_back("1071 " + std::to_string(n));
        for (int k = 0; k < n; k++)
            xd.push_back("1010 " + pts(p + 3 * k));
        xd.push_back("1002 }");
    };
    groupe("BLOC", b, 200);
    ASSERT_EQ(nbt_ouvertures, 2);
    for (int k = 0; k < nbt_ouvertures; k++)
        groupe("OUVERTURE", tab_ouvertures[k].ind, 201);
    EXPECT_EQ(mesh.xd.size(), xd.size());
    for (size_t k = 0; k < std::min(xd.size(), mesh.xd.size()); k++) {
        const std::string& a = xd[k];
        const std::string& l = mesh.xd[k];
        // Points are compared by distance because their digits may be written differently by the
        // two sides; the other lines must match as text.
        if (a.rfind("1010", 0) == 0) {
            V p, q;
            std::istringstream(a.substr(5)) >> p[0] >> p[1] >> p[2];
            std::istringstream(l.substr(5)) >> q[0] >> q[1] >> q[2];
            EXPECT_LT(len(sub(p, q)), 1e-9) << k;
        } else {
            EXPECT_EQ(a, l) << k;
        }
    }
    // The symbol at its corner 3, turned a quarter.
    {
        std::istringstream w(model[3].ligne);
        std::string mot, nom;
        double v[10];
        w >> mot >> nom;
        for (double& x : v)
            w >> x;
        EXPECT_EQ(mot, "INSERT");
        // Corner 3 was given as (x1, y0, 0), so the insertion point is -500, -1000, 0.
        EXPECT_LT(len(sub({v[0], v[1], v[2]}, {x1, y0, 0})), 1e-6);
        EXPECT_NEAR(v[6], 90, 1e-9);
        EXPECT_EQ(lu.count(nom), 1u);
    }
    // The independent DWG reader finds the three INSERTs at the same points and angles, and
    // their blocks (its conversion leaves polyface meshes out).
    {
        int st = -1;
        const std::string j =
            execute("node " + std::string(DW_ORACLES) + "/dwg-read.mjs " + (dir_ / "MUR.DWG").string() + " 2>&1", &st);
        ASSERT_EQ(st, 0) << j;
        EXPECT_NE(j.find("\"INSERT\":3"), std::string::npos) << j;
        for (size_t k = 1; k < 4; k++) {
            std::istringstream w(model[k].ligne);
            std::string mot, nom;
            double v[7];
            w >> mot >> nom;
            for (double& x : v)
                w >> x;
            EXPECT_NE(j.find("\"" + nom + "\""), std::string::npos) << nom << " " << j;
            const size_t at = j.find(" : " + nom + " ");
            ASSERT_NE(at, std::string::npos) << j;
            // Skips the three characters before the name, the name itself and the space after it,
            // which leaves the reading at the first number.
            std::istringstream r(j.substr(at + 4 + nom.size()));
            double u[7];
            for (double& x : u)
                r >> x;
            // The seven numbers are the point, the scales and the angle. The extrusion axis is not
            // compared with this reader.
            for (int c = 0; c < 7; c++)
                EXPECT_NEAR(u[c], v[c], 1e-6) << nom << " " << c;
        }
    }
    // The openings at their P0, turned like the wall, scales 1.
    for (size_t k = 0; k < 2; k++) {
        std::istringstream w(model[1 + k].ligne);
        std::string mot, nom;
        double v[10];
        w >> mot >> nom;
        for (double& x : v)
            w >> x;
        ASSERT_EQ(mot, "INSERT");
        // The first corner of the opening, at its lower start on the front of the wall. For the
        // door this is 500 along the wall turned by 30 degrees.
        const V p0 = m.trou(trous[k].x0, trous[k].x1, trous[k].z0, trous[k].z1)[0];
        EXPECT_LT(len(sub({v[0], v[1], v[2]}, p0)), 1e-6);
        for (int j = 3; j < 6; j++)
            EXPECT_EQ(v[j], 1);
        EXPECT_NEAR(v[6], 30, 1e-9);
        EXPECT_NEAR(v[9], 1, 1e-12);
        // Its block: BLOCK, the outlines by view, the face as a fan of three.
        ASSERT_EQ(lu.count(nom), 1u) << nom;
        const auto& bl = lu.at(nom);
        ASSERT_EQ(bl.size(), 4u);
        EXPECT_EQ(bl[0].ligne, "PLINE Simple_View_3D 5");
        EXPECT_EQ(bl[1].ligne, "PLINE Simple_View_3D 2");
        EXPECT_EQ(bl[2].ligne, "PLINE Simple_View_2D_Side 3");
        EXPECT_EQ(bl[3].ligne, "MESH Rendering_View_3D 5 3");
        // A face of five corners becomes three triangles from corner 1. The negative numbers hide
        // the diagonals 1-3 and 1-4 on both sides, so only the five edges of the outline are
        // drawn.
        EXPECT_EQ(bl[3].faces, (std::vector<std::vector<int>>{{1, 2, -3}, {-1, 3, -4}, {-1, 4, 5}}));
    }
}

// A small wall with a door and a window and a symbol beside it, within the program's first
// window, saved as the program's recovery files: into the directory ZV_BLOC_PIECE names, to be
// exported and imported in the program, else into the test's own.
TEST_F(Blocs, APieceForTheProgram)
{
    const char* dit = std::getenv("ZV_BLOC_PIECE");
    char la[512];
    snprintf(la, sizeof la, "%s", dit ? dit : dir_.c_str());
    obstacle("PORTE|0|", 0);
    obstacle("FEN|0|", 100);
    obstacle("SYM|0|", -100);
    const Mur m{200, 20, 120, 0, {-100, 20, 0}};
    std::vector<int> ouv;
    e_color(3, mur(m, {{"PORTE|0|", 20, 60, 0, 100}, {"FEN|0|", 100, 170, 40, 90}}, &ouv));
    for (int e : ouv)
        e_color(5, e);
    const int s = element(202, {V{-150, -100, 0}, V{-150, -40, 0}, V{-90, -40, 0}, V{-90, -100, 0}, V{-150, -100, 10},
                  V{-150, -40, 10}, V{-90, -40, 10}, V{-90, -100, 10}},
            "SYM|0|");
    e_color(6, s);
    const int fenetres = istate[IS_NB_FENETRES];
    // The window count is 0 only while the piece is written, then put back. The old value has to
    // be read before this line.
    istate[IS_NB_FENETRES] = 0;
    ASSERT_EQ(ecrit_bdd_elt(la, "SAUV_BDD", "SAUV_ACI", ""), 1);
    istate[IS_NB_FENETRES] = fenetres;
    EXPECT_GT(fs::file_size(fs::path(la) / "SAUV_BDD"), 0u);
}

// A wall with a door and a window exported and imported again: every element of the new piece
// has a line type of the program, never the by-layer or by-block marker that the display's
// filter of line types would hide (a layer of the DWG file is never by layer).
TEST_F(Blocs, AnExportedWallImportsWithLineTypesOfTheProgram)
{
    obstacle("PORTE|0|", 0);
    obstacle("FEN|0|", 100);
    const Mur m{200, 20, 120, 0, {-100, 20, 0}};
    mur(m, {{"PORTE|0|", 20, 60, 0, 100}, {"FEN|0|", 100, 170, 40, 90}});
    // Both files are written before the first import, because importe() replaces the piece and the
    // wall would no longer be there for a second export.
    ASSERT_EQ(exporte("W.DWG", true), 0);
    ASSERT_EQ(exporte("W.DXF", false), 0);
    for (const char* nom : {"W.DWG", "W.DXF"}) {
        SCOPED_TRACE(nom);
        int premier = 0;
        ASSERT_EQ(importe(nom, premier), 0);
        int polyedres = 0;
        for (int e = premier; e <= dernier_elt(); e++) {
            // Numbers between the first and the last element can belong to no element or to one
            // that does not exist any more, so both are passed over.
            if (!valid_elt(e) || !l_exis(e))
                continue;
            polyedres += l_type(e) == 80;
            EXPECT_GE(l_trait(e), 0) << e << " type " << l_type(e);
            EXPECT_LE(l_trait(e), 7) << e << " type " << l_type(e);
        }
        // Without an imported wall mesh the loop could pass having checked little or nothing, so
        // at least one element of type 80 is required.
        EXPECT_GE(polyedres, 1);
    }
    // The layers of the DWG file are continuous, as those of the DXF file.
    ASSERT_EQ(adInitAd2(16, 4096, 4096, 1024, 4096, &adct), 1);
    adSetupDwgRead();
    const AD_DB_HANDLE h = adLoadFile((dir_ / "W.DWG").c_str(), 1);
    ASSERT_NE(h, 0);
    AD_OBJHANDLE continu{};
    adtbunion t{};
    adStartLinetypeGet(h);
    for (long i = 0; i < adNumLinetypes(h); i++) {
        adGetLinetype(h, &t);
        // The handle of this line type is kept, because a layer refers to its line type by handle
        // and not by name.
        if (strcmp(t.ltype.name, "CONTINUOUS") == 0)
            memcpy(continu, t.ltype.objhandle, sizeof continu);
    }
    adStartLayerGet(h);
    for (long i = 0; i < adNumLayers(h); i++) {
        adGetLayer(h, &t);
        EXPECT_EQ(memcmp(t.lay.linetypeobjhandle, continu, sizeof continu), 0) << t.lay.name;
    }
    adCloseFile(h);
    adCloseAd2();
}

TEST_F(Blocs, ABlockAloneIsSixFacesAllVisible)
{
    const Mur m{1000, 100, 300, 0, {0, 0, 0}};
    mur(m, {});
    ASSERT_EQ(exporte("B.DXF", false), 0);
    const Lecture lu = analyse(ezdxf(dir_ / "B.DXF"));
    const auto& model = lu.at("MODEL");
    ASSERT_EQ(model.size(), 1u);
    // Layer 1, and six faces with four points each, hence 24 points.
    EXPECT_EQ(model[0].ligne, "MESH 1 24 6");
    for (const auto& f : model[0].faces)
        for (int i : f)
            EXPECT_GT(i, 0);
    EXPECT_EQ(aretes_orphelines(polygones(model[0]), 1e-6), 0);
}

TEST_F(Blocs, TwoOpeningsOfOneFrameShareOneBlockListedOnce)
{
    obstacle("FEN|0|", 0);
    const Mur m{5000, 200, 2500, 0, {0, 0, 0}};
    // The first two openings differ in width, 900 and 1200, but name the same obstacle, so the
    // block must not depend on an opening's size.
    mur(m, {{"FEN|0|", 500, 1400, 900, 2000}, {"FEN|0|", 2200, 3400, 900, 2000}, {"", 4000, 4500, 900, 2000}});
    ASSERT_EQ(exporte("F.DXF", false), 0);
    const Lecture lu = analyse(ezdxf(dir_ / "F.DXF"));
    const auto& model = lu.at("MODEL");
    // The nameless opening cuts the wall but writes no INSERT.
    ASSERT_EQ(model.size(), 3u);
    EXPECT_EQ(model[1].ligne.substr(0, 7), "INSERT ");
    std::string n1 = model[1].ligne.substr(7), n2 = model[2].ligne.substr(7);
    // The block's name ends at the first space of the line. Only the names are compared, since the
    // points of the two INSERTs differ.
    EXPECT_EQ(n1.substr(0, n1.find(' ')), n2.substr(0, n2.find(' ')));
    // Each group has five lines of its own and eight points, 13 in all. There are four groups, the
    // wall and three openings, so 52 lines: the nameless opening has its group although it has no
    // INSERT.
    EXPECT_EQ(model[0].xd.size(), size_t(5 + 8) * 4) << ::testing::PrintToString(model[0].xd);
    const std::string info = dwtest::lit(dir_ / "info.exp");
    size_t n = 0;
    for (size_t p = info.find("FEN|0|"); p != std::string::npos; p = info.find("FEN|0|", p + 1))
        n++;
    EXPECT_EQ(n, 1u) << info;
}

TEST_F(Blocs, CopyFaceTurnsAndRepairsOneCollapsedCorner)
{
    const double q[12] = {0, 0, 0, 1, 0, 0, 1, 1, 0, 0, 1, 0};
    for (int j = 0; j < 4; j++) {
        double r[12];
        CopyFace(j, q, r);
        for (int k = 0; k < 4; k++)
            for (int c = 0; c < 3; c++)
                EXPECT_EQ(r[3 * k + c], q[3 * ((j + k) % 4) + c]) << j;
    }
    // Two corners that coincide are separated by moving one of them to the middle of an adjoining
    // diagonal. In the first case 1 and 2 are both (2, 0, 0) and 3 is (0, 2, 0), so 2 becomes (1,
    // 1, 0).
    struct Cas {
        const char* nom;
        double in[12];
        double out[12];
    } cas[] = {
        {"1 = 2: 2 to the middle of 1 and 3", {0, 0, 0, 2, 0, 0, 2, 0, 0, 0, 2, 0}, {0, 0, 0, 2, 0, 0, 1, 1, 0, 0, 2, 0}},
        {"0 = 3: 3 to the middle of 0 and 2", {0, 0, 0, 2, 0, 0, 2, 2, 0, 0, 0, 0}, {0, 0, 0, 2, 0, 0, 2, 2, 0, 1, 1, 0}},
        {"2 = 3: 2 to the middle of 1 and 3", {0, 0, 0, 2, 0, 0, 0, 2, 0, 0, 2, 0}, {0, 0, 0, 2, 0, 0, 1, 1, 0, 0, 2, 0}},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        double r[12];
        CopyFace(0, c.in, r);
        for (int k = 0; k < 12; k++)
            EXPECT_EQ(r[k], c.out[k]) << k;
    }
}

TEST_F(Blocs, EdgeVisibilityAgainstCoplanarNeighbours)
{
    // Face 0 the square (0,0)-(1,1) at z 0; face 1 a neighbour by the case.
    struct Cas {
        const char* nom;
        double voisin[12];
        int attendu;  // of face 0's edge from (1,0) to (1,1)
    } cas[] = {
        {"same edge in the plane", {1, 0, 0, 2, 0, 0, 2, 1, 0, 1, 1, 0}, -1},
        {"longer edge along it", {1, -1, 0, 2, -1, 0, 2, 3, 0, 1, 3, 0}, -1},
        {"shorter edge inside it", {1, 0.2, 0, 2, 0.2, 0, 2, 0.7, 0, 1, 0.7, 0}, -1},
        {"touching at one end only", {1, 1, 0, 2, 1, 0, 2, 2, 0, 1, 2, 0}, 1},
        {"same edge, not coplanar", {1, 0, 0, 1, 0, 1, 1, 1, 1, 1, 1, 0}, 1},
        {"parallel, apart", {1.5, 0, 0, 2, 0, 0, 2, 1, 0, 1.5, 1, 0}, 1},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        double p[24] = {0, 0, 0, 1, 0, 0, 1, 1, 0, 0, 1, 0};
        std::memcpy(p + 12, c.voisin, sizeof c.voisin);
        double r[12];
        // Turned by one corner, so that the edge from (1, 0) to (1, 1) becomes the first of the
        // copy, which is the one IsEdgeVisible answers for.
        CopyFace(1, p, r);
        EXPECT_EQ(IsEdgeVisible(0, r, 8, p), c.attendu);
    }
    // An edge shorter than tolC is hidden, alone.
    double p[12] = {0, 0, 0, tolC / 2, 0, 0, 1, 1, 0, 0, 1, 0};
    double r[12];
    CopyFace(0, p, r);
    // The four points passed are this face alone, so no neighbour can be the reason for the -1;
    // the length of the edge is.
    EXPECT_EQ(IsEdgeVisible(0, r, 4, p), -1);
}

TEST_F(Blocs, PlacementsByScalesAndDegenerateFrames)
{
    struct Cas {
        const char* nom;
        int type;
        std::array<V, 8> c;
        bool neuf;
        V s;
        int point;       // P index expected
        double rot;      // of the X axis, degrees
    };
    const std::array<V, 8> boite = {V{0, 0, 0}, V{0, 10, 0}, V{20, 10, 0}, V{20, 0, 0},
                                    V{0, 0, 5}, V{0, 10, 5}, V{20, 10, 5}, V{20, 0, 5}};
    // Neither the coincident nor the collinear points span a plane, so no frame can be built from
    // them. The element is then expected unrotated, with its insertion point still taken from the
    // usual corner.
    std::array<V, 8> confondus;
    confondus.fill(V{7, 8, 9});
    std::array<V, 8> alignes;
    for (int k = 0; k < 8; k++)
        alignes[size_t(k)] = {double(k), 0, 0};
    // An opening across a wall along +y: X along +y, Y along -x.
    const std::array<V, 8> ouv = Mur{100, 10, 50, M_PI / 2, {0, 0, 0}}.trou(0, 20, 0, 5);
    const Cas cas[] = {
        {"opening, 8 points: P0, scales 1", 201, ouv, false, {1, 1, 1}, 0, 90},
        {"opening, third scale 0: P3", 201, ouv, true, {2, 3, 0}, 3, 90},
        {"opening, third scale 2: P0", 201, ouv, true, {1, 1, 2}, 0, 90},
        {"symbol, 8 points: P3", 202, boite, false, {1, 1, 1}, 3, 90},
        {"symbol, second scale 0: P0", 202, boite, true, {1, 0, 1}, 0, 90},
        {"opening, coincident points: unrotated", 201, confondus, false, {1, 1, 1}, 0, 0},
        {"opening, collinear points: unrotated", 201, alignes, false, {1, 1, 1}, 0, 0},
        {"symbol, coincident points: unrotated", 202, confondus, false, {1, 1, 1}, 3, 0},
        {"symbol, collinear points: unrotated", 202, alignes, false, {1, 1, 1}, 3, 0},
    };
    obstacle("O|0|", 0);
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        const int e = element(c.type, c.c, "O|0|");
        if (c.neuf)
            echelles(e, c.s);
        double s[3], mat[9], p[3];
        // The placement is checked here at its source, and below once more in the exported file,
        // so a failure shows whether the calculation or the writing is concerned.
        ObstacleParams(e, -1, c.type, s, mat, p);
        for (int k = 0; k < 3; k++) {
            EXPECT_EQ(s[k], c.s[size_t(k)]);
            EXPECT_EQ(p[k], c.c[size_t(c.point)][size_t(k)]);
        }
        ASSERT_EQ(exporte("P.DXF", false), 0);
        const auto model = analyse(ezdxf(dir_ / "P.DXF")).at("MODEL");
        ASSERT_EQ(model.size(), 1u);
        std::istringstream w(model[0].ligne);
        std::string mot, nom;
        double v[10];
        w >> mot >> nom;
        for (double& x : v)
            w >> x;
        ASSERT_EQ(mot, "INSERT");
        for (int k = 0; k < 3; k++) {
            EXPECT_NEAR(v[k], c.c[size_t(c.point)][size_t(k)], 1e-9);
            // The scales are compared exactly. A scale of 0 must reach the file as 0, although it
            // also decides which corner is used.
            EXPECT_EQ(v[3 + k], c.s[size_t(k)]);
        }
        EXPECT_NEAR(v[6], c.rot, 1e-9);
        for (int j = 7; j < 10; j++)
            EXPECT_NEAR(v[j], j == 9 ? 1 : 0, 1e-12);
        // Removes the element, so that the next case again finds exactly one INSERT in model
        // space.
        sup_bdd_elt(e);
    }
}

TEST_F(Blocs, ABlockOfMoreThan32767PointsIsSplitIntoMeshes)
{
    // The piece reopened with room for the block's 32800 points in one allocation.
    {
        // Written before the piece is opened again, so that the larger allocation limit is there
        // when the opening reads it. The old piece is closed first, and what SetUp() prepared is
        // then done anew.
        std::ofstream(dir_ / "INI_MBDD.MAX") << "MAXLOC 8000000\n";
        desalloue_init();
        ferme_desalloue_bdd();
        ASSERT_EQ(ouvre_alloue_bdd(dir_.c_str()), 0);
        zvtest::oublie_tables_allocateur();
        ASSERT_EQ(alloue_init(nullptr), 0);
        testing::internal::CaptureStdout();
        int genre = 0;
        initialise_etats(&genre, dir_.c_str());
        testing::internal::GetCapturedStdout();
        strcpy(sstate[1], dir_.c_str());
        affecte_tolc(0.0001, 1e-8, 4 * atan(1.0), 999999999.9);
        ASSERT_EQ(ouvre_acis(), 0);
        while (dernier_elt() < 11)
            ASSERT_GE(aj_bdd_elt(), 0);
    }
    // 8200 unit squares apart on a grid: 32800 points.
    std::vector<double> q;
    for (int i = 0; i < 8200; i++) {
        // Squares of side 1 at a pitch of 3, a hundred in a row, leave gaps of 2. No two share an
        // edge, so every edge must come out visible.
        const double x = 3 * (i % 100), y = 3 * (i / 100);
        for (const auto& c : {V{x, y, 0}, V{x + 1, y, 0}, V{x + 1, y + 1, 0}, V{x, y + 1, 0}})
            q.insert(q.end(), c.begin(), c.end());
    }
    // From here to the reset below, the decomposition returns these squares. The wall made next
    // only gives the export an element to work on; its own faces are not used.
    faces_scriptees = &q;
    const Mur m{1000, 100, 300, 0, {0, 0, 0}};
    mur(m, {});
    ASSERT_EQ(exporte("G.DXF", false), 0);
    faces_scriptees = nullptr;
    const auto model = analyse(ezdxf(dir_ / "G.DXF")).at("MODEL");
    ASSERT_EQ(model.size(), 2u);
    // Point numbers in a mesh go up to 32767 and a square is not divided, so the first mesh takes
    // 8191 squares with 32764 points; one more would need 32768. The other 9 squares, 36 points,
    // make the second mesh.
    EXPECT_EQ(model[0].ligne, "MESH 1 32764 8191");
    EXPECT_EQ(model[1].ligne, "MESH 1 36 9");
    EXPECT_FALSE(model[0].xd.empty());
    // The extended data describes the whole block, so it is written once, on the first mesh.
    EXPECT_TRUE(model[1].xd.empty());
    // The counter runs on from the first mesh into the second, so the loop shows that no square is
    // lost, repeated or put out of order at the split.
    size_t k = 0;
    for (const Entite& e : model)
        for (const auto& f : e.faces) {
            ASSERT_EQ(f.size(), 4u);
            for (int j = 0; j < 4; j++, k++) {
                ASSERT_GT(f[size_t(j)], 0);
                const V& p = e.pts[size_t(f[size_t(j)] - 1)];
                for (int c = 0; c < 3; c++)
                    ASSERT_EQ(p[size_t(c)], q[3 * k + size_t(c)]);
            }
        }
    EXPECT_EQ(k, q.size() / 3);
}

}  // namespace

// A wall turned by 30 degrees with a door and a window, and a symbol turned a quarter, exported
// and imported again: the wall comes back as its mesh, and each opening and symbol as its
// obstacle's outlines and faces, point by point, carried by the element's own frame to its
// insertion point.
TEST_F(Blocs, AnImportedWallHasItsOpeningsAndSymbolAtTheirPlaces)
{
    obstacle("PORTE|0|", 0);
    obstacle("FEN|0|", 100);
    obstacle("SYM|0|", -100);
    const Mur m{400, 20, 250, 30 * M_PI / 180, {100, 50, 0}};
    const std::vector<Trou> trous = {{"PORTE|0|", 50, 140, 0, 210}, {"FEN|0|", 220, 340, 90, 200}};
    const int b = mur(m, trous);
    const double x0 = -100, y0 = -100, x1 = -50, y1 = -60;
    element(202, {V{x0, y0, 0}, V{x0, y1, 0}, V{x1, y1, 0}, V{x1, y0, 0}, V{x0, y0, 10}, V{x0, y1, 10}, V{x1, y1, 10},
                  V{x1, y0, 10}},
            "SYM|0|");
    // The wall's faces as exported.
    std::vector<V> faces;
    {
        // Taken before the exports and imports, while the wall is still in the piece. The
        // decomposition allocates the list, and the caller frees it with its full size in bytes.
        int n = 0;
        double* p = nullptr;
        ASSERT_EQ(it_decompose_bloc_ouvertures(b, -1, &n, &p), 0);
        for (int k = 0; k < n; k++)
            faces.push_back({p[3 * k], p[3 * k + 1], p[3 * k + 2]});
        freeC(p, size_t(n) * 3 * sizeof(double));
    }
    // Each obstacle's outlines by view, then its faces, through the frame (X, Y, Z) at o.
    std::vector<std::vector<V>> attendu;
    // Adds an obstacle's lists to the expected ones, in the order the import must give them. A
    // point (x, y, z) of the obstacle goes to o + x X + y Y + z Z, where Z follows from the other
    // two axes.
    auto place = [&](const char* nom, const V& o, const V& X, const V& Y) {
        const V Z = cross(X, Y);
        OBSTACLE ob;
        init_obstacle(&ob);
        ASSERT_GE(l_struct_nom_obs_env(&ob, nom), 0);
        auto liste = [&](const double* q, int nb) {
            std::vector<V> l;
            for (int i = 0; i < nb; i++, q += 3)
                l.push_back({o[0] + q[0] * X[0] + q[1] * Y[0] + q[2] * Z[0], o[1] + q[0] * X[1] + q[1] * Y[1] + q[2] * Z[1],
                             o[2] + q[0] * X[2] + q[1] * Y[2] + q[2] * Z[2]});
            attendu.push_back(l);
        };
        for (int v = 0; v < NB_SLOTS_OBS; v++)
            for (int k = 0, d = 0; k < ob.nbc[v]; d += ob.nbp[v][k], k++)
                liste(ob.pts[v] + 3 * d, ob.nbp[v][k]);
        for (int f = 0, d = 0; f < ob.nbg; d += ob.npg[f], f++)
            liste(ob.pol + 3 * d, ob.npg[f]);
    };
    const V ax{std::cos(m.a), std::sin(m.a), 0}, ay{-std::sin(m.a), std::cos(m.a), 0};
    for (const Trou& h : trous)
        place(h.nom, m.trou(h.x0, h.x1, h.z0, h.z1)[0], ax, ay);
    // The symbol starts from its corner 3 with its X axis along +y, which is the quarter turn, and
    // its Y axis along -x.
    place("SYM|0|", {x1, y0, 0}, {0, 1, 0}, {-1, 0, 0});
    ASSERT_EQ(exporte("W.DWG", true), 0);
    ASSERT_EQ(exporte("W.DXF", false), 0);
    for (const char* nom : {"W.DWG", "W.DXF"}) {
        SCOPED_TRACE(nom);
        int premier = 0;
        ASSERT_EQ(importe(nom, premier), 0);
        std::vector<std::vector<V>> lu;
        for (int e = premier; e <= dernier_elt(); e++) {
            if (!valid_elt(e) || !l_exis(e))
                continue;
            int32_t nb = 0;
            double* c = nullptr;
            // An outline comes back as type 4 and keeps its points in the element's list; meshes
            // come back as type 80 and are read through another call, whose count has its own
            // integer type.
            if (l_type(e) == 4) {
                l_adrelt(3, &nb, &c, e);
            } else {
                ASSERT_EQ(l_type(e), 80) << e;
                void* v = nullptr;
                int np = 0;
                l_adrpol(0, &np, &v, e);
                nb = np;
                c = static_cast<double*>(v);
            }
            std::vector<V> l;
            for (int i = 0; i < nb; i++)
                l.push_back({c[3 * i], c[3 * i + 1], c[3 * i + 2]});
            lu.push_back(l);
        }
        // The wall's mesh and, for each of the three obstacles, three outlines and one face: 13
        // elements. The comparison goes by position, so it needs this exact number.
        ASSERT_EQ(lu.size(), 1 + attendu.size());
        // The mesh holds the wall's face corners as exported.
        ASSERT_EQ(lu[0].size(), faces.size());
        for (size_t i = 0; i < faces.size(); i++)
            EXPECT_LT(len(sub(lu[0][i], faces[i])), 1e-6) << i;
        for (size_t k = 0; k < attendu.size(); k++) {
            // The length is checked before the points, so that the loop below does not read beyond
            // the end of a shorter list.
            ASSERT_EQ(lu[k + 1].size(), attendu[k].size()) << k;
            for (size_t i = 0; i < attendu[k].size(); i++)
                EXPECT_LT(len(sub(lu[k + 1][i], attendu[k][i])), 1e-6) << k << " " << i;
        }
    }
}

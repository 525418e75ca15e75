// The kit's DXF writer: a drawing built through the kit's calls as the export builds one, saved
// as release 12 and 13, read back by ezdxf (with its audit), by dxflib and by our reader; table
// rules; failed saves; the dwgkit tool.
#include "dk_dump.h"
#include "dk_oracles.h"
#include "dk_store.h"
#include "dw_kit.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <algorithm>
#include <array>
#include <set>
#include <sstream>

namespace {

namespace fs = std::filesystem;

// Reads the bytes as they stand, with no newline translation, so that two saves can be compared
// byte for byte. A file that can't be opened gives an empty string and no error of its own.
std::string read(const fs::path& p)
{
    std::ifstream f(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(f), {});
}

// Bare file names of one directory, not of those below it. A set makes two listings comparable
// whatever order the file system gives them in.
std::set<std::string> listing(const fs::path& d)
{
    std::set<std::string> s;
    for (const auto& e : fs::directory_iterator(d))
        s.insert(e.path().filename().string());
    return s;
}

// Each test gets its own directory, a fresh start of the kit and an empty drawing. The handles
// below are members because build() fills them for its own later steps and for tests that refer to
// the layer again.
class KitWrite : public testing::Test {
protected:
    fs::path dir_;
    AD_DB_HANDLE h_ = 0;
    // The entity list of model space. It belongs to the drawing in h_, so it is of no use once
    // that drawing is closed.
    AD_VMADDR model_ = nullptr;
    // Zero until build() runs. Records refer to one another by these 8-byte handles and not by
    // name.
    AD_OBJHANDLE bylayer_{}, byblock_{}, zizoro_{}, layer3_{}, dashed_{}, block_{};

    void SetUp() override
    {
        // A switch inherited from the shell would make the saves of every test fail.
        unsetenv("DWGKIT_FAIL");
        // mkdtemp writes the name it picks over the X's, so this has to be a writable array and
        // not a pointer to a literal.
        char t[] = "/tmp/dkwriteXXXXXX";
        ASSERT_NE(mkdtemp(t), nullptr);
        dir_ = t;
        // Two drawings: the one built and the one read back.
        adctstru* ct = nullptr;
        ASSERT_EQ(adInitAd2(2, 4096, 4096, 1024, 4096, &ct), 1);
        h_ = adNewFile();
        ASSERT_NE(h_, 0);
        model_ = adEntityList(h_, adct[h_].mspaceblkobjhandle);
        ASSERT_NE(model_, nullptr);
    }
    void TearDown() override
    {
        // Closing the kit also closes its drawings, so a test may leave h_ open.
        adCloseAd2();
        unsetenv("DWGKIT_FAIL");
        fs::remove_all(dir_);
    }

    // Makes hd and en ready for one entity: type, defaults, then a fresh handle. The type goes in
    // first because hd is all that tells adSetEntityDefaults which kind of entity en is to be.
    // Callers change what they need afterwards, since another call resets both.
    void entity(int type, adenhdstru& hd, adenunion& en)
    {
        hd.enttype = uint16_t(type);
        adSetEntityDefaults(h_, &hd, &en);
        adGenerateObjhandle(h_, hd.enthandle);
    }
    // The assertion leaves only this helper when it fails: the test is marked as failed, but
    // build() goes on with the next entity.
    void add(AD_VMADDR list, adenhdstru& hd, adenunion& en) { ASSERT_NE(adAddEntityToList(h_, list, &hd, &en), 0); }

    // The tables and entities an export makes: line types, a layer, a UCS, a text style, the
    // application, an anonymous block and its reference, every entity kind it writes.
    void build()
    {
        // One union serves every table record in turn, so a handle needed later has to be copied
        // out before the next record overwrites it.
        adtbunion tb;
        // A new drawing already holds BYLAYER and BYBLOCK, in this order; the name checks below
        // make sure that the handles kept are the right ones.
        adStartLinetypeGet(h_);
        ASSERT_EQ(adGetLinetype(h_, &tb), 1);
        memcpy(bylayer_, tb.ltype.objhandle, 8);
        EXPECT_STREQ(tb.ltype.name, "BYLAYER");
        ASSERT_EQ(adGetLinetype(h_, &tb), 1);
        memcpy(byblock_, tb.ltype.objhandle, 8);
        EXPECT_STREQ(tb.ltype.name, "BYBLOCK");
        adSetDefaultRegapp(&tb);
        strcpy(tb.app.name, "ZIZORO");
        adGenerateObjhandle(h_, tb.app.objhandle);
        ASSERT_EQ(adAddRegapp(h_, &tb), 1);
        // The extended data of the line further down names its application by this handle, so the
        // application has to be registered before it.
        memcpy(zizoro_, tb.app.objhandle, 8);

        adSetDefaultLinetype(&tb);
        strcpy(tb.ltype.name, "DASHED");
        strcpy(tb.ltype.text, "__ __ __");
        // A dash of 5 and a gap of 2.5: a negative length is a gap. The pattern length is the sum
        // without signs, 5 + 2.5 = 7.5.
        tb.ltype.numlinetypesegs = 2;
        tb.ltype.patternlength = 7.5;
        tb.ltype.segdata[0].val = 5;
        tb.ltype.segdata[1].val = -2.5;
        adGenerateObjhandle(h_, tb.ltype.objhandle);
        ASSERT_EQ(adAddLinetype(h_, &tb), 1);
        memcpy(dashed_, tb.ltype.objhandle, 8);

        adSetDefaultLayer(&tb);
        strcpy(tb.lay.name, "3");
        tb.lay.color = 5;
        // The layer points at its line type by handle, which is why DASHED is added first.
        memcpy(tb.lay.linetypeobjhandle, dashed_, 8);
        adGenerateObjhandle(h_, tb.lay.objhandle);
        ASSERT_EQ(adAddLayer(h_, &tb), 1);
        memcpy(layer3_, tb.lay.objhandle, 8);

        adSetDefaultUcs(&tb);
        strcpy(tb.ucs.name, "2");
        // Axes turned a quarter about z: x points along world y and y along world -x, which leaves
        // z at (0, 0, 1).
        const double org[3] = {1, 2, 3}, x[3] = {0, 1, 0}, y[3] = {-1, 0, 0};
        memcpy(tb.ucs.org, org, sizeof org);
        memcpy(tb.ucs.xdir, x, sizeof x);
        memcpy(tb.ucs.ydir, y, sizeof y);
        adGenerateObjhandle(h_, tb.ucs.objhandle);
        ASSERT_EQ(adAddUcs(h_, &tb), 1);

        adSetDefaultShapefile(&tb);
        tb.shape.flag = 64;
        tb.shape.lastshapeheight = 2.5;
        strcpy(tb.shape.name, "ROMANS");
        strcpy(tb.shape.file, "ROMANS");
        adGenerateObjhandle(h_, tb.shape.objhandle);
        ASSERT_EQ(adAddShapefile(h_, &tb), 1);

        // The anonymous block of a hatching: *X numbered by the kit, BLOCK first, ENDBLK last.
        memset(&tb, 0, sizeof tb);
        tb.blkh.flag = 65;
        strcpy(tb.blkh.name, "*X");
        tb.blkh.xrefindex = -1;
        adGenerateObjhandle(h_, tb.blkh.objhandle);
        ASSERT_EQ(adAddBlockheader(h_, &tb), 1);
        memcpy(block_, tb.blkh.objhandle, 8);
        // The stored record is looked up because it has the entity list to fill. The bare *X has
        // become *X1 in it, the first number given out in this drawing.
        ASSERT_EQ(adSeekBlockheader(h_, block_, &tb), 1);
        EXPECT_STREQ(tb.blkh.name, "*X1");
        AD_VMADDR blk = tb.blkh.entitylist;
        ASSERT_NE(blk, nullptr);
        adenhdstru hd;
        adenunion en;
        entity(AD_ENT_BLOCK, hd, en);
        strcpy(en.block.name2, "*X");
        add(blk, hd, en);
        // Strokes at x = 0, 1 and 2 that end at y = 10. With line type and colour by block they
        // take both from the INSERT that places them.
        for (int i = 0; i < 3; i++) {
            entity(AD_ENT_LINE, hd, en);
            memcpy(hd.entltypeobjhandle, byblock_, 8);
            hd.entcolor = AD_COLOR_BYBLOCK;
            en.line.pt0[0] = i, en.line.pt1[0] = i, en.line.pt1[1] = 10;
            add(blk, hd, en);
        }
        entity(AD_ENT_ENDBLK, hd, en);
        add(blk, hd, en);

        entity(AD_ENT_INSERT, hd, en);
        // The reference is by handle, so the block has to be in the drawing by now.
        memcpy(en.insert.blockheaderobjhandle, block_, 8);
        en.insert.pt0[0] = 10;
        en.insert.xscale = en.insert.yscale = 2;
        en.insert.rotang = 0.5;
        add(model_, hd, en);

        // A line with extended data, as a rectangle gets it.
        entity(AD_ENT_LINE, hd, en);
        memcpy(hd.entlayerobjhandle, layer3_, 8);
        // Numbers that are hard to write as text: a third has no finite decimal form, zero has a
        // sign, and the others run from 1e-300 to 2.5e17. A writer with a fixed number of decimals
        // would lose some of them.
        const double a[3] = {0.1, 1.0 / 3, -0.0}, b[3] = {1e-300, 123456789.123456789, 2.5e17};
        memcpy(en.line.pt0, a, sizeof a);
        memcpy(en.line.pt1, b, sizeof b);
        // The blob is created, opened for writing, filled and closed before the entity is added
        // with it. Items come back in the order they are written.
        hd.xdblob = adCreateBlob();
        AD_VMADDR w = adStartBlobWrite(hd.xdblob);
        adxdstru x1;
        // Clears the record and sets its group code; the caller then fills the member that fits
        // the code and writes it. Without the clearing, the bytes of the item before would stay in
        // the union.
        auto item = [&](int code) {
            memset(&x1, 0, sizeof x1);
            x1.xddxfnumber = int16_t(code);
        };
        // Code 1001 has to come first, as it names the application that owns the items after it.
        item(1001), memcpy(x1.xddata.xdhandle, zizoro_, 8), adWriteExtendeddata(w, &x1);
        // A percent sign has to come through as plain text; a writer that used the string as a
        // format would garble it. The TEXT entity below has one too.
        item(1000), strcpy(x1.xddata.xdstring, "50% off"), adWriteExtendeddata(w, &x1);
        item(1002), strcpy(x1.xddata.xdstring, "{"), adWriteExtendeddata(w, &x1);
        item(1070), x1.xddata.xdint = -7, adWriteExtendeddata(w, &x1);
        // 70000 is over 32767, the most a 16-bit value holds, so it needs code 1071 and the long
        // member where -7 fits code 1070.
        item(1071), x1.xddata.xdlong = 70000, adWriteExtendeddata(w, &x1);
        item(1040), x1.xddata.xdreal = 0.1, adWriteExtendeddata(w, &x1);
        item(1010), x1.xddata.xdpoint[0] = 1, x1.xddata.xdpoint[1] = 2, x1.xddata.xdpoint[2] = 3,
            adWriteExtendeddata(w, &x1);
        item(1005), memcpy(x1.xddata.xdhandle, block_, 8), adWriteExtendeddata(w, &x1);
        item(1002), strcpy(x1.xddata.xdstring, "}"), adWriteExtendeddata(w, &x1);
        adEndBlobWrite(w);
        add(model_, hd, en);

        entity(AD_ENT_POINT, hd, en);
        en.point.pt0[0] = -4, en.point.pt0[1] = 4.25;
        add(model_, hd, en);
        entity(AD_ENT_CIRCLE, hd, en);
        // With the extrusion along -z the circle's own x axis is world -x. The centre stays in the
        // circle's own system, so the tests that read it back expect 3 and not -3.
        hd.extrusion[2] = -1, hd.entflags = 2;
        en.circle.pt0[0] = 3, en.circle.radius = 1.5;
        add(model_, hd, en);
        entity(AD_ENT_ARC, hd, en);
        hd.entcolor = 3;
        // Angles are in radians here and in degrees in DXF: 0.25 is written as about 14.324 and
        // 3.5 as about 200.535, the values the dxflib test looks for.
        en.arc.radius = 2, en.arc.stang = 0.25, en.arc.endang = 3.5;
        add(model_, hd, en);
        entity(AD_ENT_TEXT, hd, en);
        memcpy(hd.entlayerobjhandle, layer3_, 8);
        hd.entcolor = AD_COLOR_BYBLOCK;
        strcpy(en.text.textstr, "100% sure");
        en.text.tdata.height = 3.5;
        en.text.tdata.rotang = 1.0;
        en.text.pt0[0] = 7;
        add(model_, hd, en);
        entity(AD_ENT_XLINE, hd, en);
        en.xline.pt0[0] = 1, en.xline.pt0[1] = 1;
        // A vector of length 1, as 0.36 + 0.64 = 1. Added to the point (1, 1) it gives (1.6, 1.8),
        // the second end of the LINE that as_release_12() expects.
        en.xline.unitvec[0] = 0.6, en.xline.unitvec[1] = 0.8;
        add(model_, hd, en);

        // A polyface of one quadrilateral: four point vertices and one face record.
        entity(AD_ENT_POLYLINE, hd, en);
        en.polyline.polyflag = 64;
        // Four vertices and one face. The vertices and the closing SEQEND have to follow the
        // POLYLINE at once in the list, since only their place ties them to it.
        en.polyline.meshm = 4, en.polyline.meshn = 1;
        add(model_, hd, en);
        const double q[4][3] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 1}, {0, 1, 1}};
        for (auto& p : q) {
            entity(AD_ENT_VERTEX, hd, en);
            memcpy(en.vertex.pt0, p, sizeof p);
            en.vertex.vertexflag = 192;
            add(model_, hd, en);
        }
        entity(AD_ENT_VERTEX, hd, en);
        en.vertex.vertexflag = 128;
        en.vertex.polyfacevertcount = 4;
        // Vertices are counted from 1 in the order they were added. A negative number hides the
        // edge that starts there, here the one from vertex 4 back to vertex 1.
        const int16_t idx[4] = {1, 2, 3, -4};
        memcpy(en.vertex.polyfacevert, idx, sizeof idx);
        add(model_, hd, en);
        entity(AD_ENT_SEQEND, hd, en);
        add(model_, hd, en);
        // A closed 2D polyline with a bulge.
        entity(AD_ENT_POLYLINE, hd, en);
        en.polyline.polyflag = 1;
        add(model_, hd, en);
        // Vertices (0, 0), (1, 1) and (2, 4). A bulge is the tangent of a quarter of the arc's
        // angle and bends the segment after its vertex: 0.5 gives an arc of about 106 degrees from
        // the second vertex to the third.
        for (int i = 0; i < 3; i++) {
            entity(AD_ENT_VERTEX, hd, en);
            en.vertex.pt0[0] = i, en.vertex.pt0[1] = i * i;
            en.vertex.bulge = i == 1 ? 0.5 : 0;
            add(model_, hd, en);
        }
        entity(AD_ENT_SEQEND, hd, en);
        add(model_, hd, en);
    }

    // Runs the ezdxf script on a file and splits its output: the audit's count goes to audit, the
    // dump's lines are returned. File headings and indented lines, the audit's details, are
    // dropped from the dump but still show in the failure message, which prints the whole output.
    std::vector<std::string> check(const fs::path& p, int* audit)
    {
        int st = -1;
        const std::string out = dktest::run(dktest::oracle() + " check " + p.string() + " 2>&1", &st);
        EXPECT_EQ(st, 0) << out;
        std::vector<std::string> lines = dktest::split_lines(out);
        *audit = -1;
        std::vector<std::string> dump;
        for (size_t i = 0; i < lines.size(); i++) {
            if (lines[i].compare(0, 6, "AUDIT ") == 0)
                *audit = std::stoi(lines[i].substr(6));
            else if (lines[i].compare(0, 5, "FILE ") != 0 && lines[i].compare(0, 2, "  ") != 0)
                dump.push_back(lines[i]);
        }
        EXPECT_EQ(*audit, 0) << out;
        return dump;
    }

    // Loads a saved file with the kit's own reader and dumps it. A file that doesn't load gives an
    // empty dump, so the caller's comparisons fail instead of running on a null handle.
    std::vector<std::string> reread(const fs::path& p)
    {
        const AD_DB_HANDLE r = adLoadFile(p.c_str(), 1);
        EXPECT_NE(r, 0) << aderror;
        if (!r)
            return {};
        std::vector<std::string> d = dktest::dump(r);
        // The kit was started for two drawings and h_ is one of them, so the load for the next
        // release would be refused if this one stayed open.
        adCloseFile(r);
        return d;
    }
};

// What the file must hold for release 12: the XLINE as a LINE through its two points.
std::vector<std::string> as_release_12(std::vector<std::string> lines)
{
    for (std::string& l : lines)
        if (l.compare(0, 6, "XLINE ") == 0) {
            // Keeps what stands between the kind and the " : ", and changes only the kind and the
            // points: substr(5) cuts off "XLINE" and leaves the space after it.
            const std::string h = l.substr(0, l.find(" : "));
            l = "LINE" + h.substr(5) + " : 1 1 0 1.6 1.8 0";
        }
    return lines;
}

TEST_F(KitWrite, BothReleasesReadBackInEzdxfWithACleanAudit)
{
    build();
    // Taken once, before the saves: both releases are measured against the drawing in memory.
    const std::vector<std::string> ours = dktest::dump(h_);
    for (int release : {AD_ACAD12, AD_ACAD13}) {
        const fs::path p = dir_ / (release == AD_ACAD12 ? "r12.dxf" : "r13.dxf");
        ASSERT_EQ(adSaveFile(h_, p.c_str(), AD_DXF, release, 0, 6, 1, 1), 1) << aderror;
        // AC1009 marks release 12 and AC1012 release 13. As the file is read without translation,
        // this also requires bare \n line ends.
        EXPECT_NE(read(p).find(release == AD_ACAD12 ? "$ACADVER\n1\nAC1009\n" : "$ACADVER\n1\nAC1012\n"),
                  std::string::npos);
        int audit = -1;
        const dktest::Parts theirs = dktest::parts(check(p, &audit));
        const std::vector<std::string> expected = release == AD_ACAD12 ? as_release_12(ours) : ours;
        const dktest::Parts mine = dktest::parts(expected);
        // Tables are checked one way only, ours within theirs, so records that ezdxf has besides
        // ours do no harm. BYLAYER and BYBLOCK may be absent from its reading of release 12. Model
        // and paper space have to match line for line.
        for (const std::string& t : mine.tables) {
            const bool r12_only = release == AD_ACAD12 && (t == "LTYPE BYLAYER 0" || t == "LTYPE BYBLOCK 0");
            EXPECT_TRUE(r12_only || theirs.tables.count(t)) << release << ": " << t;
        }
        for (const auto& [name, lines] : mine.blocks) {
            ASSERT_TRUE(theirs.blocks.count(name)) << name;
            EXPECT_EQ(theirs.blocks.at(name), lines) << name;
        }
        EXPECT_EQ(theirs.model, mine.model) << release;
        EXPECT_EQ(theirs.paper, mine.paper) << release;
        // Our reader gives the same drawing back: entities, handles, extended data, points.
        const dktest::Parts back = dktest::parts(reread(p));
        EXPECT_EQ(back.model, mine.model) << release;
        EXPECT_EQ(back.blocks, mine.blocks) << release;
        for (const std::string& t : mine.tables)
            EXPECT_TRUE(back.tables.count(t)) << t;
    }
}

// Release 12 has no XLINE or RAY: each becomes a LINE across the drawing's extents (a RAY from
// its point on), the extents grown to hold the point; in the DXF as ezdxf reads it and in the
// DWG as our reader reads it. The ends lie on the extents' border, computed here by hand.
TEST_F(KitWrite, AnXlineOfRelease12SpansTheExtents)
{
    // The header is read, changed and written back whole, so its other values stay as they were.
    adhdstru hd0;
    ASSERT_EQ(adReadHeaderBlock(h_, &hd0), 1);
    hd0.extmin[0] = hd0.extmin[1] = -10;
    hd0.extmax[0] = hd0.extmax[1] = 10;
    hd0.extmin[2] = hd0.extmax[2] = 0;
    ASSERT_EQ(adWriteHeaderBlock(h_, &hd0), 1);
    adenhdstru hd;
    adenunion en;
    // First case: going forward, y reaches 10 after (10 - 1) / 0.8 = 11.25, where x = 1 + 0.6 *
    // 11.25 = 7.75; going back, y reaches -10 after 13.75, where x = -7.25. The growth to x = 20
    // for the fourth case must not last, or the ray after it would end at 20 and not at 11.
    const struct {
        int type;
        double p[2], u[2];
        const char* line;  // the LINE's ends as the dumps give them
    } cases[] = {
        {AD_ENT_XLINE, {1, 1}, {0.6, 0.8}, "-7.25 -10 0 7.75 10 0"},
        {AD_ENT_RAY, {1, 1}, {0.6, 0.8}, "1 1 0 7.75 10 0"},
        {AD_ENT_XLINE, {0, 1}, {1, 0}, "-10 1 0 10 1 0"},
        {AD_ENT_XLINE, {20, 0}, {-1, 0}, "20 0 0 -10 0 0"},     // the point beyond the extents
        {AD_ENT_RAY, {10, 10}, {1, 0}, "10 10 0 11 10 0"},      // at the corner, going out: one unit
        {AD_ENT_RAY, {-10, -10}, {1, 1}, "-10 -10 0 10 10 0"},  // from the corner across
    };
    for (const auto& c : cases) {
        entity(c.type, hd, en);
        // The RAY cases are filled through the xline member as well.
        en.xline.pt0[0] = c.p[0], en.xline.pt0[1] = c.p[1];
        en.xline.unitvec[0] = c.u[0], en.xline.unitvec[1] = c.u[1];
        add(model_, hd, en);
    }
    const fs::path dxf = dir_ / "xline12.dxf", dwg = dir_ / "xline12.dwg";
    ASSERT_EQ(adSaveFile(h_, dxf.c_str(), AD_DXF, AD_ACAD12, 0, 6, 1, 1), 1);
    ASSERT_EQ(adSaveFile(h_, dwg.c_str(), AD_DWG, AD_ACAD12, 0, 6, 1, 1), 1);
    int st = -1;
    const std::string check = dktest::run(dktest::oracle() + " check " + dxf.string() + " 2>&1", &st);
    ASSERT_EQ(st, 0) << check;
    std::vector<std::string> theirs;
    for (const std::string& l : dktest::split_lines(check))
        if (l.compare(0, 5, "LINE ") == 0)
            theirs.push_back(l.substr(l.find(" : ") + 3));
    std::vector<std::string> ours;
    const AD_DB_HANDLE r = adLoadFile(dwg.c_str(), 1);
    ASSERT_NE(r, 0);
    for (const std::string& l : dktest::parts(dktest::dump(r)).model)
        if (l.compare(0, 5, "LINE ") == 0)
            ours.push_back(l.substr(l.find(" : ") + 3));
    adCloseFile(r);
    // The counts are asserted before the loop, which indexes all three by the same number and
    // relies on the lines coming back in the order they were added.
    ASSERT_EQ(theirs.size(), std::size(cases)) << check;
    ASSERT_EQ(ours.size(), std::size(cases));
    for (size_t i = 0; i < std::size(cases); i++) {
        EXPECT_EQ(theirs[i], cases[i].line) << i;
        EXPECT_EQ(ours[i], cases[i].line) << i;
    }
}

// Compares the numbers themselves and not their text in a dump, so a last digit lost in writing or
// reading shows up.
TEST_F(KitWrite, DoublesReadBackExactly)
{
    build();
    const fs::path p = dir_ / "exact.dxf";
    ASSERT_EQ(adSaveFile(h_, p.c_str(), AD_DXF, AD_ACAD13, 0, 6, 1, 1), 1);
    const AD_DB_HANDLE r = adLoadFile(p.c_str(), 1);
    ASSERT_NE(r, 0);
    AD_VMADDR a = model_, b = adEntityList(r, adct[r].mspaceblkobjhandle);
    adenhdstru ha, hb;
    adenunion ea, eb;
    // Both lists are walked in step, so each has to keep its own place while the other is read.
    adStartEntityGet(a);
    adStartEntityGet(b);
    int lines = 0;
    while (adGetEntity(a, &ha, &ea)) {
        ASSERT_EQ(adGetEntity(b, &hb, &eb), 1);
        ASSERT_EQ(ha.enttype, hb.enttype);
        EXPECT_EQ(memcmp(ha.enthandle, hb.enthandle, 8), 0);
        if (ha.enttype == AD_ENT_LINE) {
            lines++;
            for (int k = 0; k < 3; k++) {
                // Plain equality with no tolerance. It takes 0 and -0.0 for equal, so the sign of
                // a zero is not told apart here.
                EXPECT_EQ(ea.line.pt0[k], eb.line.pt0[k]);
                EXPECT_EQ(ea.line.pt1[k], eb.line.pt1[k]);
            }
        }
    }
    // Shows that the comparison above did run. The three lines of the block are in a list of their
    // own, and release 13 keeps the XLINE as it is.
    EXPECT_EQ(lines, 1);
    adCloseFile(r);
}

TEST_F(KitWrite, DxflibReadsTheSameLayersAndPoints)
{
    build();
    for (int release : {AD_ACAD12, AD_ACAD13}) {
        const fs::path p = dir_ / "lib.dxf";
        ASSERT_EQ(adSaveFile(h_, p.c_str(), AD_DXF, release, 0, 6, 1, 1), 1);
        int st = -1;
        const std::vector<std::string> out = dktest::split_lines(dktest::run(std::string(DXFLIB_READER) + " " + p.string(), &st));
        ASSERT_EQ(st, 0);
        // Only the presence of a line is checked, so order and repeats don't matter and dxflib may
        // report more than is wanted.
        std::set<std::string> got(out.begin(), out.end());
        // Numbers come with 12 significant digits. Seven vertices are the four points of the
        // polyface and the three of the closed polyline. Release 12 counts a second LINE because
        // the XLINE has become one.
        const std::vector<std::string> want = {
            "LAYER 0", "LAYER 3",
            "LINE 3 0.1 0.333333333333 0 1e-300 123456789.123 2.5e+17",
            "POINT 0 -4 4.25 0", "CIRCLE 0 3 0 0 1.5", "ARC 0 0 0 0 2 14.3239448783 200.535228296",
            "TEXT 3 7 0 0 3.5", "INSERT 0 *X1 10 0 0 2 2",
            "COUNT POLYLINE 2", "COUNT VERTEX 7",  // dxflib passes the face record over
            "COUNT CIRCLE 1", "COUNT ARC 1", "COUNT TEXT 1",
            "COUNT INSERT 1", "COUNT POINT 1",
            release == AD_ACAD12 ? "COUNT LINE 2" : "COUNT LINE 1",
        };
        std::string all;
        for (const std::string& l : out)
            all += l + "\n";
        for (const std::string& w : want)
            EXPECT_TRUE(got.count(w)) << release << ": " << w << "\n" << all;
    }
}

// LibreCAD's DXF library under node: the same layers, counts and points (its model space).
TEST_F(KitWrite, LibreCadsLibraryReadsTheSameLayersCountsAndPoints)
{
    const fs::path oracles = dktest::oracles_dir(DK_ORACLES);
    DK_NEEDS_ORACLE(dktest::librecad_installed(oracles), "LibreCAD's library (npm ci in " << oracles << ")");
    build();
    struct Line {
        std::string kind, layer;
        std::vector<double> v;
    };
    for (int release : {AD_ACAD12, AD_ACAD13}) {
        const fs::path p = dir_ / "rw.dxf";
        ASSERT_EQ(adSaveFile(h_, p.c_str(), AD_DXF, release, 0, 6, 1, 1), 1);
        int st = -1;
        // The script runs from its own directory, where its library is installed. The path of the
        // drawing is absolute, so changing directory doesn't affect it.
        const std::string out = dktest::run("cd " + oracles.string() + " && node dxfrw-read.mjs " + p.string(), &st);
        ASSERT_EQ(st, 0) << out;
        std::set<std::string> layers, counts;
        std::vector<Line> got;
        for (const std::string& l : dktest::split_lines(out)) {
            std::istringstream in(l);
            Line x;
            in >> x.kind;
            if (x.kind == "LAYER") {
                layers.insert(l.substr(6));
            } else if (x.kind == "COUNT") {
                counts.insert(l);
            } else if (x.kind == "LINE" || x.kind == "POINT" || x.kind == "CIRCLE") {
                in >> x.layer;
                // Takes numbers up to the end of the line, however many the kind has; the
                // comparison below checks how many there were.
                for (double d; in >> d;)
                    x.v.push_back(d);
                got.push_back(x);
            }
        }
        EXPECT_EQ(layers, (std::set<std::string>{"0", "3"})) << release;
        const std::vector<Line> want = {
            {"LINE", "3", {0.1, 1.0 / 3, 0, 1e-300, 123456789.123456789, 2.5e17}},
            {"POINT", "0", {-4, 4.25, 0}},
            {"CIRCLE", "0", {3, 0, 0, 1.5}},
        };
        std::vector<Line> w = want;
        if (release == AD_ACAD12)
            w.push_back({"LINE", "0", {1, 1, 0, 1.6, 1.8, 0}});
        // With equal counts and each wanted entity found, an extra one can't go unseen. The search
        // leaves the order free.
        ASSERT_EQ(got.size(), w.size()) << out;
        for (size_t i = 0; i < w.size(); i++) {
            auto it = std::find_if(got.begin(), got.end(), [&](const Line& g) {
                // The sizes are compared before the loop, which indexes both vectors by k.
                if (g.kind != w[i].kind || g.layer != w[i].layer || g.v.size() != w[i].v.size())
                    return false;
                for (size_t k = 0; k < g.v.size(); k++)
                    if (std::fabs(g.v[k] - w[i].v[k]) > 1e-11 * std::max(1.0, std::fabs(w[i].v[k])))
                        return false;
                return true;
            });
            EXPECT_NE(it, got.end()) << release << ": " << w[i].kind << " " << i << "\n" << out;
        }
        for (const char* c : {"COUNT ARC 1", "COUNT CIRCLE 1", "COUNT INSERT 1", "COUNT POINT 1", "COUNT TEXT 1"})
            EXPECT_TRUE(counts.count(c)) << release << ": " << c << "\n" << out;
        EXPECT_TRUE(counts.count(release == AD_ACAD12 ? "COUNT LINE 2" : "COUNT LINE 1")) << out;
    }
}

TEST_F(KitWrite, TakenNamesAndHandlesAreRefusedAndLeaveTheDrawingAsItWas)
{
    build();
    const std::vector<std::string> before = dktest::dump(h_);
    adtbunion tb;
    adSetDefaultLayer(&tb);
    strcpy(tb.lay.name, "0");  // taken, whatever its case
    EXPECT_EQ(adAddLayer(h_, &tb), 0);
    EXPECT_EQ(aderror, AD_ERR_DUPLICATE);
    adSetDefaultLinetype(&tb);
    // Differs from DASHED only in case, and is refused as the same name.
    strcpy(tb.ltype.name, "dashed");
    EXPECT_EQ(adAddLinetype(h_, &tb), 0);
    adSetDefaultLayer(&tb);
    strcpy(tb.lay.name, "NEW");
    memcpy(tb.lay.objhandle, layer3_, 8);  // a handle given out already
    EXPECT_EQ(adAddLayer(h_, &tb), 0);
    adenhdstru hd;
    adenunion en;
    entity(AD_ENT_POINT, hd, en);
    // Replaces the fresh handle with the layer's. Tables and entities share one set of handles, so
    // an entity can't take a layer's either.
    memcpy(hd.enthandle, layer3_, 8);
    EXPECT_EQ(adAddEntityToList(h_, model_, &hd, &en), 0);
    // An address that is no entity list of the drawing has to be refused, not followed.
    int not_a_list = 0;
    entity(AD_ENT_POINT, hd, en);
    EXPECT_EQ(adAddEntityToList(h_, &not_a_list, &hd, &en), 0);
    EXPECT_EQ(dktest::dump(h_), before);
    // A second anonymous block of another kind takes the next number.
    memset(&tb, 0, sizeof tb);
    strcpy(tb.blkh.name, "*U");
    ASSERT_EQ(adAddBlockheader(h_, &tb), 1);
    // The number goes on from *X1, as the kinds share one count. The name given is written back
    // into the caller's record, so no lookup is needed to learn it.
    EXPECT_STREQ(tb.blkh.name, "*U2");
}

TEST_F(KitWrite, AFailedSaveLeavesThePreviousFileAndNothingElse)
{
    build();
    const fs::path p = dir_ / "out.dxf";
    ASSERT_EQ(adSaveFile(h_, p.c_str(), AD_DXF, AD_ACAD13, 0, 6, 1, 1), 1);
    const std::string good = read(p);
    // Taken after the good save, so that a temporary file left behind by a failed one shows up as
    // an extra name.
    const std::set<std::string> files = listing(dir_);
    adenhdstru hd;
    adenunion en;
    // The drawing now differs from the file on disk. Without this point a save that wrongly went
    // through would write the same content, and the comparison of bytes might not notice.
    entity(AD_ENT_POINT, hd, en);
    add(model_, hd, en);
    // Failures at different stages: while writing, by the general switch, and for a release number
    // that neither format accepts. Each has its own error code, and with a null switch the failure
    // comes from the arguments alone.
    const struct {
        const char* fail;  // the test switch
        int type, release;
        int error;
    } cases[] = {
        {"adSaveFile.write", AD_DXF, AD_ACAD13, AD_ERR_WRITE},
        {"adSaveFile", AD_DXF, AD_ACAD12, AD_ERR_INJECTED},
        {"adSaveFile.write", AD_DWG, AD_ACAD13, AD_ERR_WRITE},
        {nullptr, AD_DWG, 7, AD_ERR_VERSION},
        {nullptr, AD_DXF, 7, AD_ERR_VERSION},
    };
    for (const auto& c : cases) {
        if (c.fail)
            setenv("DWGKIT_FAIL", c.fail, 1);
        EXPECT_EQ(adSaveFile(h_, p.c_str(), c.type, c.release, 0, 6, 1, 1), 0) << c.fail;
        EXPECT_EQ(aderror, c.error) << c.fail;
        // Cleared in each round, or the cases without a switch would fail for the wrong reason.
        unsetenv("DWGKIT_FAIL");
        EXPECT_EQ(read(p), good) << c.fail;
        EXPECT_EQ(listing(dir_), files) << c.fail;
    }
    EXPECT_EQ(adSaveFile(h_, (dir_ / "no" / "such.dxf").c_str(), AD_DXF, AD_ACAD13, 0, 6, 1, 1), 0);
    EXPECT_EQ(aderror, AD_ERR_OPEN);
    // Linux file systems commonly allow 255 bytes for a name, so 300 can't be created.
    EXPECT_EQ(adSaveFile(h_, (dir_ / std::string(300, 'n')).c_str(), AD_DXF, AD_ACAD13, 0, 6, 1, 1), 0);
    EXPECT_EQ(listing(dir_), files);
}

TEST_F(KitWrite, ASecondStartKeepsTheDrawingsAndAStopClosesThem)
{
    // Succeeds but changes nothing: the limit of 1 asked for here is not taken up, as the second
    // drawing below can still be made and only the third is refused.
    EXPECT_EQ(adInitAd2(1, 4096, 4096, 1024, 4096, nullptr), 1);
    adhdstru hd;
    EXPECT_EQ(adReadHeaderBlock(h_, &hd), 1);
    // Two drawings at a time were asked for by the first start.
    EXPECT_NE(adNewFile(), 0);
    EXPECT_EQ(adNewFile(), 0);
    adCloseAd2();
    // The old handle is refused with an error of its own once the kit is stopped.
    EXPECT_EQ(adReadHeaderBlock(h_, &hd), 0);
    EXPECT_EQ(aderror, AD_ERR_NOT_STARTED);
    ASSERT_EQ(adInitAd2(1, 4096, 4096, 1024, 4096, nullptr), 1);
    h_ = adNewFile();
    EXPECT_NE(h_, 0);
}

// The start's values, the read set-ups, the load mode and the save options are kept as passed.
TEST_F(KitWrite, StartValuesAndOptionsAreKeptAsPassed)
{
    using Start = std::array<int, 5>;
    // Copies the values at each call, so every check sees the settings as they are at that moment.
    auto start = [] { return std::to_array(dk::settings().start); };
    EXPECT_EQ(start(), (Start{2, 4096, 4096, 1024, 4096}));
    EXPECT_FALSE(dk::settings().dwgread);
    EXPECT_FALSE(dk::settings().dxfread);
    // A second start while started changes nothing, its values included.
    EXPECT_EQ(adInitAd2(5, 1, 2, 3, 4, nullptr), 1);
    EXPECT_EQ(start(), (Start{2, 4096, 4096, 1024, 4096}));
    // The last set has a negative, a zero and a large value: they are stored as passed, with no
    // clamping.
    const Start starts[] = {{16, 4096, 4096, 1024, 4096}, {1, 4096, 4096, 1024, 4096}, {3, -7, 0, 65536, 1}};
    for (const Start& s : starts) {
        // Only a stop lets the next start take effect; it also closes h_, which is why a new
        // drawing is made further down.
        adCloseAd2();
        ASSERT_EQ(adInitAd2(s[0], s[1], s[2], s[3], s[4], nullptr), 1);
        EXPECT_EQ(start(), s);
        // Each start clears the read set-ups made under the one before.
        EXPECT_FALSE(dk::settings().dwgread || dk::settings().dxfread);
        adSetupDwgRead();
        EXPECT_TRUE(dk::settings().dwgread);
        EXPECT_FALSE(dk::settings().dxfread);
        adSetupDxfRead();
        EXPECT_TRUE(dk::settings().dxfread);
    }
    // A refused start keeps the values of the last one that took effect.
    adCloseAd2();
    // A start for no drawings at all is refused, and the settings still show {3, -7, 0, 65536, 1}.
    EXPECT_EQ(adInitAd2(0, 9, 9, 9, 9, nullptr), 0);
    EXPECT_EQ(start(), starts[2]);
    ASSERT_EQ(adInitAd2(2, 4096, 4096, 1024, 4096, nullptr), 1);
    h_ = adNewFile();
    ASSERT_NE(h_, 0);
    EXPECT_EQ(dk::drawing_of(h_)->loadmode, 0);
    const fs::path p = dir_ / "opt.dxf";
    const struct {
        int opts[4];
    } saves[] = {{{0, 6, 1, 1}}, {{1, 0, 0, 0}}, {{-1, 32767, 2, 9}}};
    for (const auto& c : saves) {
        ASSERT_EQ(adSaveFile(h_, p.c_str(), AD_DXF, AD_ACAD13, c.opts[0], c.opts[1], c.opts[2], c.opts[3]), 1);
        // The options are kept with the drawing, and each save replaces those of the one before,
        // odd values included.
        EXPECT_EQ(std::to_array(dk::drawing_of(h_)->saveoptions), std::to_array(c.opts));
    }
    for (int mode : {1, 0, 3}) {
        const AD_DB_HANDLE r = adLoadFile(p.c_str(), mode);
        ASSERT_NE(r, 0);
        EXPECT_EQ(dk::drawing_of(r)->loadmode, mode);
        // Closed in every round to free the one place left beside h_.
        EXPECT_EQ(adCloseFile(r), 1);
    }
    // A handle that belongs to no drawing gives null, so callers can test for it.
    EXPECT_EQ(dk::drawing_of(99), nullptr);
}

class Dwgkit : public dktest::FixtureSuite<Dwgkit> {
public:
    static constexpr const char* kPrefix = "dwgkit";

protected:
    // Runs the program and gives back only its exit status; what it prints is thrown away. The
    // tests that look at the output call dktest::run themselves.
    static int tool(const std::string& args)
    {
        int st = -1;
        dktest::run(std::string(DWGKIT) + " " + args + " 2>/dev/null", &st);
        return st;
    }
};


TEST_F(Dwgkit, CopySucceedsOnlyWhenLoadAndSaveDo)
{
    const std::string in = (dir_ / "r2018.dxf").string();
    // Status 0 is a copy made, 1 a file that couldn't be loaded, 2 a command that isn't
    // understood, such as an unknown format or missing arguments.
    const struct {
        std::string args;
        int status;
        const char* out;
    } cases[] = {
        {"copy " + in + " " + (dir_ / "c12.dxf").string() + " dxf12", 0, "c12.dxf"},
        {"copy " + in + " " + (dir_ / "c13.dxf").string() + " dxf13", 0, "c13.dxf"},
        {"copy " + in + " " + (dir_ / "c.dwg").string() + " dwg13", 0, "c.dwg"},
        {"copy " + in + " " + (dir_ / "c.x").string() + " dxf14", 2, nullptr},
        {"copy " + (dir_ / "none.dxf").string() + " " + (dir_ / "c.y").string() + " dxf12", 1, nullptr},
        {"copy " + in, 2, nullptr},
    };
    for (const auto& c : cases)
        EXPECT_EQ(tool(c.args), c.status) << c.args;
    EXPECT_TRUE(fs::exists(dir_ / "c.dwg"));
    // An unknown format has to be refused before any output is created.
    EXPECT_FALSE(fs::exists(dir_ / "c.x"));
    int st = -1;
    const std::string out = dktest::run(dktest::oracle() + " check " + (dir_ / "c12.dxf").string() + " " +
                                            (dir_ / "c13.dxf").string() + " 2>&1", &st);
    EXPECT_EQ(st, 0) << out;
    // Guards against a run that ends well but reads next to nothing.
    EXPECT_EQ(std::count(out.begin(), out.end(), '\n') > 10, true);
    size_t audits = 0;
    for (const std::string& l : dktest::split_lines(out))
        if (l.compare(0, 6, "AUDIT ") == 0) {
            EXPECT_EQ(l, "AUDIT 0") << out;
            audits++;
        }
    // One for each of the two files, so a file the script passed over would be noticed.
    EXPECT_EQ(audits, 2u);
}

// A copy into release 12 says what the release could not hold; release 13 holds it all.
TEST_F(Dwgkit, ACopyNotesWhatTheReleaseCannotHold)
{
    const std::string in = (dir_ / "r2018.dxf").string();
    int st = -1;
    // Both output streams are caught, so the notes are found whichever one they go to, and the
    // empty string expected for release 13 means that nothing was printed at all.
    const std::string twelve =
        dktest::run(std::string(DWGKIT) + " copy " + in + " " + (dir_ / "n12.dxf").string() + " dxf12 2>&1", &st);
    EXPECT_EQ(st, 0);
    for (const char* n : {"no XLINE or RAY: each became a LINE", "no ELLIPSE: left out", "no MTEXT: left out"})
        EXPECT_NE(twelve.find(n), std::string::npos) << n << "\n" << twelve;
    const std::string thirteen =
        dktest::run(std::string(DWGKIT) + " copy " + in + " " + (dir_ / "n13.dxf").string() + " dxf13 2>&1", &st);
    EXPECT_EQ(st, 0);
    EXPECT_EQ(thirteen, "");
}

TEST_F(Dwgkit, ListCountsModelSpaceKinds)
{
    int st = -1;
    // Error output is left out here, as the text is compared whole.
    const std::string out = dktest::run(std::string(DWGKIT) + " list " + (dir_ / "r2018.dxf").string(), &st);
    ASSERT_EQ(st, 0);
    // The counts of the oracle's reading of the same file, light polylines as POLYLINE.
    std::map<std::string, int> want;
    bool model = false;
    // The dump lies beside the drawing. Its tables and blocks come outside the MODEL section and
    // are passed over, so only model space is counted.
    for (const std::string& l : dktest::split_lines(read(dir_ / "r2018.dxf.dump"))) {
        if (l == "MODEL" || l == "PAPER") {
            model = l == "MODEL";
            continue;
        }
        if (model)
            want[l.substr(0, l.find(' '))]++;
    }
    // The map gives the kinds in alphabetical order, so the tool has to list them sorted, one to a
    // line with its count.
    std::string expected;
    for (auto& [k, n] : want)
        expected += k + " " + std::to_string(n) + "\n";
    EXPECT_EQ(out, expected);
}

}  // namespace

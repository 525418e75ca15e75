// The solid text file: round trips against the kernel, lists, foreign and hostile files.
#include "kit_file_cases.h"

#include <BRepAdaptor_Curve.hxx>
#include <BRepAdaptor_Surface.hxx>
#include <BRepCheck_Analyzer.hxx>
#include <BRepLProp_SLProps.hxx>
#include <BRepBuilderAPI_Transform.hxx>
#include <BRepTools.hxx>
#include <Geom2d_Line.hxx>
#include <Geom_Plane.hxx>
#include <TopTools_IndexedMapOfShape.hxx>
#include <TopoDS.hxx>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <sstream>

namespace {

// Adds nothing to the Kit fixture; the separate name gives these tests a suite of their own with
// the same set-up.
class KitFile : public Kit {};

// The files of the fuzzer's corpus, kept with the tests.
inline std::vector<std::string> corpus_files() {
    std::vector<std::filesystem::path> paths;
    for (const auto& e : std::filesystem::directory_iterator(KIT_CORPUS_DIR)) paths.push_back(e.path());
    // A directory is walked in no set order. Sorting fixes the number of each file, and
    // TheFuzzCorpusReadsWithoutHarm derives its random seeds from that number, so a failure can be
    // repeated.
    std::sort(paths.begin(), paths.end());
    std::vector<std::string> out;
    for (const auto& p : paths) {
        // Opened in binary so that the bytes reach the reader unchanged, line ends included.
        std::ifstream in(p, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        out.push_back(s.str());
    }
    return out;
}


// Every face and edge of the body in walk order, sampled: points, normals and tangents.
std::vector<double> samples(BODY* body) {
    // The numbers go into one flat list with no labels, so two lists can be compared only when
    // both bodies are walked in the same order. That makes the comparison a check of the order of
    // faces and edges as well.
    std::vector<double> out;
    Gathered g = gather(body);
    for (int i = 0; i < g.faces.count(); ++i) {
        TopoDS_Face f = TopoDS::Face(kit::shape_of(g.faces[i]));
        BRepAdaptor_Surface s(f);
        double u0, u1, v0, v1;
        // The bounds are those of the face, not of its surface, since a plane or a cylinder runs
        // on without end. A sample may still fall in a hole of the face; that does no harm,
        // because the surface is evaluated there and not the trimming.
        BRepTools::UVBounds(f, u0, u1, v0, v1);
        for (double a : {0.13, 0.5, 0.87})
            for (double b : {0.21, 0.66}) {
                // With u from 0 to 10 and v from 0 to 4, the samples lie at u 1.3, 5 and 8.7 and
                // at v 0.84 and 2.64: six points a face, placed unevenly so that a flipped
                // parameter direction shows.
                double u = u0 + a * (u1 - u0), v = v0 + b * (v1 - v0);
                BRepLProp_SLProps p(s, u, v, 1, 1e-9);
                gp_Pnt q = p.Value();
                out.insert(out.end(), {u, v, q.X(), q.Y(), q.Z()});
                // At a singular point, such as a cone's tip, there may be no normal and the three
                // numbers are left out. If the normal is defined for one body and not for the
                // other, the lists differ in length and expect_close reports that first.
                if (p.IsNormalDefined()) out.insert(out.end(), {p.Normal().X(), p.Normal().Y(), p.Normal().Z()});
            }
    }
    for (int i = 0; i < g.edges.count(); ++i) {
        auto* e = static_cast<EDGE*>(g.edges[i]);
        TopoDS_Edge edge = TopoDS::Edge(kit::shape_of(e));
        // A degenerated edge, as at the pole of a sphere, is a single point in space with no curve
        // of its own to sample.
        if (BRep_Tool::Degenerated(edge)) continue;
        BRepAdaptor_Curve c(edge);
        for (double a : {0.0, 0.3, 1.0}) {
            // The parameter is recorded beside the point, so a curve that passes through the same
            // points with another parametrisation counts as changed. The factors 0 and 1 take in
            // both ends of the edge.
            double t = c.FirstParameter() + a * (c.LastParameter() - c.FirstParameter());
            gp_Pnt q = c.Value(t);
            out.insert(out.end(), {t, q.X(), q.Y(), q.Z()});
        }
    }
    return out;
}

// The lengths are compared first because the loop indexes both lists by the length of the first.
// An ASSERT here leaves this helper and not the test that called it, so the caller carries on with
// its other checks.
void expect_close(const std::vector<double>& a, const std::vector<double>& b, double tol, const char* what) {
    ASSERT_EQ(a.size(), b.size()) << what;
    // The tolerance is absolute near zero and relative for large values: with tol 1e-12, a value
    // of 0 may be off by 1e-12 and a value of 99 by 1e-10.
    for (std::size_t i = 0; i < a.size(); ++i)
        ASSERT_NEAR(a[i], b[i], tol * (1 + std::fabs(a[i]))) << what << " at " << i;
}

struct Counts {
    int solids, shells, faces, wires, edges, vertices;
    bool operator==(const Counts&) const = default;
};
Counts counts_of(const TopoDS_Shape& s) {
    return {map_count(s, TopAbs_SOLID), map_count(s, TopAbs_SHELL), map_count(s, TopAbs_FACE),
            map_count(s, TopAbs_WIRE),  map_count(s, TopAbs_EDGE),  map_count(s, TopAbs_VERTEX)};
}

bool same_trsf(const gp_Trsf& a, const gp_Trsf& b) {
    // Rows run from 1 to 3 and columns from 1 to 4, the fourth being the translation. The
    // comparison is exact, with no tolerance, so the text must carry every double without loss.
    // Scale and form are compared too, as gp_Trsf stores them beside the matrix.
    for (int r = 1; r <= 3; ++r)
        for (int c = 1; c <= 4; ++c)
            if (a.Value(r, c) != b.Value(r, c)) return false;
    return a.ScaleFactor() == b.ScaleFactor() && a.Form() == b.Form();
}

TEST_F(KitFile, EveryBodyOfTheTableComesBackAsItWas) {
    for (const FileCase& k : file_cases()) {
        SCOPED_TRACE(k.name);
        BODY* body = k.make();

        ASSERT_NE(body, nullptr);
        outcome saved;
        // The outcome is asked for separately because the text alone doesn't tell why a save
        // failed; the message then goes into the test's report.
        std::string text = save_text({body}, &saved);
        ASSERT_TRUE(saved.ok()) << find_err_mess(saved.error_number());
        ENTITY_LIST back;
        outcome o = restore_text(text, back);
        ASSERT_TRUE(o.ok()) << find_err_mess(o.error_number());
        ASSERT_EQ(back.count(), 1);
        BODY* copy = static_cast<BODY*>(back[0]);
        // Written again, the text is the same to the byte.
        EXPECT_EQ(save_text({copy}), text);
        // The comparisons only read: the sharing check after each query would cost minutes.
        kit_test_check_sharing(0);
        const TopoDS_Shape& a = kit::shape_of(body);
        const TopoDS_Shape& b = kit::shape_of(copy);
        EXPECT_TRUE(counts_of(a) == counts_of(b));
        // The copy must agree with the original on validity, whichever way that falls. The next
        // check adds that a case marked valid must also give a valid copy, while one not marked
        // valid may give either.
        EXPECT_EQ(BRepCheck_Analyzer(a).IsValid(), BRepCheck_Analyzer(b).IsValid());
        EXPECT_TRUE(BRepCheck_Analyzer(b).IsValid() || !k.valid);
        EXPECT_EQ(fingerprint(body), fingerprint(copy));
        expect_close(samples(body), samples(copy), 1e-12, "samples");
        double va = volume_of(body), vb = volume_of(copy);
        // The tolerance is relative but doesn't fall below 1e-12: a volume of 5000 may differ by
        // 5e-9, a volume of 0.001 by 1e-12. The absolute value keeps the tolerance positive if the
        // volume comes out negative.
        EXPECT_NEAR(va, vb, 1e-12 * std::max(1.0, std::fabs(va)));
        double aa = area_of(body), ab = area_of(copy);
        EXPECT_NEAR(aa, ab, 1e-12 * std::max(1.0, aa));
        EXPECT_TRUE(same_trsf(kit::data(body).pending, kit::data(copy).pending));
        EXPECT_EQ(kit::data(body).two_d, kit::data(copy).two_d);
        // Turned on again before the bodies are deleted. No ASSERT of this test stands between the
        // two calls, and those in expect_close leave that helper alone, so a mismatch can't leave
        // the check switched off for later tests.
        kit_test_check_sharing(1);
        api_delent(copy);
        api_delent(body);
    }
}

TEST_F(KitFile, ListsComeBackInTheirOrder) {
    std::vector<BODY*> bodies;
    for (const Primitive& p : primitives()) bodies.push_back(kit::make_registered_body(p.make()));
    std::string text = save_text(bodies);
    ENTITY_LIST back;
    ASSERT_TRUE(restore_text(text, back).ok());
    ASSERT_EQ(back.count(), int(bodies.size()));
    for (std::size_t i = 0; i < bodies.size(); ++i) {
        // The volume tells which primitive stands at this place in the list, so a body that came
        // back at another's place shows up as a wrong volume. The tolerance is one millionth of
        // the expected volume.
        EXPECT_NEAR(volume_of(static_cast<BODY*>(back[int(i)])), primitives()[i].volume, 1e-6 * primitives()[i].volume);
        api_delent(back[int(i)]);
        api_delent(bodies[i]);
    }
    // An empty list: "body" in the header's second line, and nothing read back.
    std::string empty = save_text({});
    // The whole text is fixed here: the name with its version, then the count. The sum lines
    // belong to bodies, so a file with no body has none.
    EXPECT_EQ(empty, "zvkit-solid 1\n0 body\n");
    ENTITY_LIST none;
    EXPECT_TRUE(restore_text(empty, none).ok());
    EXPECT_EQ(none.count(), 0);
}

TEST_F(KitFile, BodyLiesInTheFirstBytesOfEveryFile) {
    for (const FileCase& k : file_cases()) {
        BODY* body = k.make();
        std::string text = save_text({body});
        // The word must lie wholly within the first 255 bytes. With one body the first line takes
        // 14 bytes with its newline and the second is "1 body", so the word starts at byte 16. A
        // text shorter than 255 bytes is searched whole.
        EXPECT_NE(text.substr(0, 255).find("body"), std::string::npos) << k.name;
        api_delent(body);
    }
}

TEST_F(KitFile, FaceSidesAndFlagsComeBack) {
    BODY* body = kit::make_registered_body(BRepPrimAPI_MakeBox(3, 4, 5).Shape());
    api_body_to_2d(body);
    Gathered g = gather(body);
    // Two different flags go on two different faces, and the face between them is left alone. The
    // checks below then show that each flag returns to its own face and doesn't spread to a
    // neighbour.
    static_cast<FACE*>(g.faces[2])->set_sides(1);
    static_cast<FACE*>(g.faces[4])->set_cont(1);
    ENTITY_LIST back;
    ASSERT_TRUE(restore_text(save_text({body}), back).ok());
    BODY* copy = static_cast<BODY*>(back[0]);
    EXPECT_EQ(fingerprint(body), fingerprint(copy));
    EXPECT_TRUE(copy->is_2d());
    Gathered h = gather(copy);
    EXPECT_EQ(static_cast<FACE*>(h.faces[2])->sides(), 1);
    EXPECT_EQ(static_cast<FACE*>(h.faces[4])->cont(), 1);
    EXPECT_EQ(static_cast<FACE*>(h.faces[3])->sides(), 0);
    api_delent(copy);
    api_delent(body);
}

TEST_F(KitFile, WrongCallsAndForeignFilesAreRefused) {
    ENTITY_LIST list;
    FILE* f = std::tmpfile();
    // The list is still empty and the stream is good, so the refusal can come from nothing but the
    // second argument, which is 1 in the other calls here.
    EXPECT_EQ(api_save_entity_list(f, 0, list).error_number(), KIT_BAD_ARGUMENT);
    EXPECT_EQ(api_restore_entity_list(nullptr, 1, list).error_number(), KIT_BAD_ARGUMENT);
    std::fclose(f);
    // The first line decides which error is due. Text that doesn't begin with the kit's own name
    // is foreign. Once the name is there, another version, a missing count, a missing last
    // newline, a count with no body behind it or a sum that belongs to no body makes it a bad
    // file.
    struct Foreign {
        const char* text;
        int error;
    } table[] = {
        {"", KIT_FOREIGN_FILE},
        {"hello body\n", KIT_FOREIGN_FILE},
        {"DBRep_DrawableShape\n\nCASCADE Topology V1\n", KIT_FOREIGN_FILE},
        {"zvkit-solid 2\n0 body\n", KIT_BAD_FILE},
        {"zvkit-solid 1\n0 body", KIT_BAD_FILE},
        {"zvkit-solid 1\n", KIT_BAD_FILE},
        {"zvkit-solid 1\n1 body\n", KIT_BAD_FILE},
        {"zvkit-solid 1\n0 body\nsum 0000000000000000\n", KIT_BAD_FILE},
    };
    for (const Foreign& t : table) {
        ENTITY_LIST back;
        kit_counts before = kit_live_counts();
        EXPECT_EQ(restore_text(t.text, back).error_number(), t.error) << t.text;
        EXPECT_EQ(back.count(), 0);
        // A refusal must give back whatever the reader had made before it gave up, so the live
        // counts have to equal those taken just before the call.
        EXPECT_TRUE(kit_live_counts() == before);
    }
    // rfind with position 0 can match only at the very start, which makes it a test for a prefix.
    // The message has to begin with these words, and what follows them is left open. The same
    // idiom picks out "sum " and "point " lines further down.
    EXPECT_EQ(std::string(find_err_mess(KIT_FOREIGN_FILE)).rfind("not a solid file of this modeller", 0), 0u);
}

TEST_F(KitFile, NaNAndInfinityAreNotSaved) {
    TopoDS_Vertex v;
    BRep_Builder b;
    // The vertex is put together with BRep_Builder, which stores the point as given and doesn't
    // look at its coordinates. The value that isn't a number therefore reaches the save inside a
    // registered body.
    b.MakeVertex(v, gp_Pnt(std::nan(""), 0, 0), 1e-7);
    TopoDS_Compound c;
    b.MakeCompound(c);
    b.Add(c, v);
    BODY* body = kit::make_registered_body(c);
    ENTITY_LIST list;
    list.add(body);
    char* buf = nullptr;
    std::size_t size = 0;
    FILE* f = open_memstream(&buf, &size);
    EXPECT_EQ(api_save_entity_list(f, 1, list).error_number(), KIT_BAD_VALUE);
    // The buffer and size of open_memstream are up to date only after a flush or a close, so the
    // size is read after this line. The buffer belongs to the caller and is released with free.
    std::fclose(f);
    EXPECT_EQ(size, 0u);  // nothing written
    std::free(buf);
    api_delent(body);
    // Read side: "nan" and "inf" in place of a coordinate.
    BODY* box = kit::make_registered_body(BRepPrimAPI_MakeBox(1, 1, 1).Shape());
    std::string text = save_text({box});
    api_delent(box);
    // The 7 is the length of the newline, the word and its space, so at stands on the x coordinate
    // of the first point record. The loop replaces the text from there to the next space: "point 1
    // 0 0" becomes "point nan 0 0".
    std::size_t at = text.find("\npoint ") + 7;
    // The last of these is a well-formed number, but it lies beyond the largest double, about
    // 1.8e308, so it has to be refused like a written infinity.
    for (const char* bad : {"nan", "inf", "-inf", "1e999"}) {
        std::string t = text.substr(0, at) + bad + text.substr(text.find(' ', at));
        ENTITY_LIST back;
        EXPECT_EQ(restore_text(t, back).error_number(), KIT_BAD_FILE) << bad;
    }
}

// A restore of damaged text: an error with everything back, or a sound body.
void expect_sound_or_refused(const std::string& text, const char* what) {
    // Counted before the restore and compared after the bodies are deleted, so both ways out are
    // held to the same rule. The checks are EXPECTs, which lets a caller finish its loop;
    // mutations looks for a failure itself after every round.
    kit_counts before = kit_live_counts();
    ENTITY_LIST back;
    outcome o = restore_text(text, back);
    if (o.ok()) {
        for (int i = 0; i < back.count(); ++i) {
            EXPECT_TRUE(BRepCheck_Analyzer(kit::shape_of(back[i])).IsValid()) << what;
            api_delent(back[i]);
        }
    } else {
        EXPECT_EQ(back.count(), 0) << what;
    }
    EXPECT_TRUE(kit_live_counts() == before) << what;
}

std::string small_file() {
    // A cylinder has flat and curved faces and a seam, yet gives a short file. That matters
    // because the tests below restore it once for every byte, line or field. The body is deleted
    // before the text is returned, so it doesn't enter the live counts the callers take.
    BODY* body = kit::make_registered_body(BRepPrimAPI_MakeCylinder(2, 3).Shape());
    std::string text = save_text({body});
    api_delent(body);
    return text;
}

TEST_F(KitFile, AFileCutAtEveryByteIsRefused) {
    std::string text = small_file();
    // The cut runs from nothing at all up to a file that lacks just its last byte, the final
    // newline. Even that one must be refused, so a complete file is known by its end as well as by
    // its records.
    for (std::size_t n = 0; n < text.size(); ++n) {
        ENTITY_LIST back;
        kit_counts before = kit_live_counts();
        outcome o = restore_text(text.substr(0, n), back);
        ASSERT_FALSE(o.ok()) << n;
        ASSERT_EQ(back.count(), 0);
        ASSERT_TRUE(kit_live_counts() == before);
    }
}

std::vector<std::string> lines_of(const std::string& text) {
    std::vector<std::string> out;
    // Expects text that ends with a newline, as a saved file does, since the walk steps past each
    // newline it finds. "a\nb\n" gives "a" and "b" without their newlines; join puts them back, so
    // join(lines_of(t)) is t again to the byte.
    std::size_t at = 0;
    while (at < text.size()) {
        std::size_t end = text.find('\n', at);
        out.push_back(text.substr(at, end - at));
        at = end + 1;
    }
    return out;
}

std::string join(const std::vector<std::string>& lines) {
    std::string out;
    for (const std::string& l : lines) out += l + '\n';
    return out;
}

TEST_F(KitFile, EveryLineDroppedInTurnIsRefused) {
    std::vector<std::string> lines = lines_of(small_file());
    // Starts at 0, so the header and the count line are dropped in their turn as well as the
    // records and the sum.
    for (std::size_t i = 0; i < lines.size(); ++i) {
        std::vector<std::string> cut = lines;
        cut.erase(cut.begin() + long(i));
        ENTITY_LIST back;
        kit_counts before = kit_live_counts();
        EXPECT_FALSE(restore_text(join(cut), back).ok()) << "line " << i << ": " << lines[i];
        EXPECT_TRUE(kit_live_counts() == before);
    }
}

// Each field of each record in turn replaced by hostile numbers and words.
// Read body by body: a line of one body dropped, or the file cut inside it, costs that body
// (and, cut, those after it); the others come back as they were saved, to the byte, each with
// its place in the file. A foreign file is refused whole, and nothing is left behind.
TEST_F(KitFile, ADamagedBodyCostsOnlyItself) {
    std::vector<BODY*> bodies;
    for (const Primitive& p : primitives()) bodies.push_back(kit::make_registered_body(p.make()));
    const int n = int(bodies.size());
    // Three bodies at least, so that the damage below falls on a first body, a last one and one
    // with neighbours on both sides.
    ASSERT_GE(n, 3);
    // Each body saved by itself is the reference for what a reader must give back, whichever other
    // bodies in the common file are damaged.
    std::vector<std::string> alone;
    for (BODY* b : bodies) alone.push_back(save_text({b}));
    const std::vector<std::string> lines = lines_of(save_text(bodies));
    // The line of each body's sum.
    std::vector<std::size_t> sums;
    for (std::size_t i = 0; i < lines.size(); ++i)
        if (lines[i].rfind("sum ", 0) == 0) sums.push_back(i);
    ASSERT_EQ(int(sums.size()), n);
    // The stream reads straight from the text's memory, so the text has to live until the stream
    // is closed. The const_cast is needed by fmemopen's signature; the mode "r" writes nothing.
    auto read = [&](const std::string& text, ENTITY_LIST& list, std::vector<int>& places, int& lost) {
        FILE* f = fmemopen(const_cast<char*>(text.data()), text.size(), "r");
        outcome o = kit_restore_bodies(f, list, places, lost);
        std::fclose(f);
        return o;
    };
    for (int k = 0; k < n; ++k)
        for (int cut : {0, 1}) {
            SCOPED_TRACE(std::to_string(k) + (cut ? " cut" : " dropped"));
            const std::size_t from = k == 0 ? 2 : sums[k - 1] + 1;
            std::vector<std::string> damaged = lines;
            std::string text;
            if (cut) {
                // Keeps everything up to the second line of body k, then takes off the last four
                // characters, its newline among them. The file so ends inside a line of that body,
                // and the bodies after it are gone too.
                damaged.resize(from + 2);
                text = join(damaged);
                text.resize(text.size() - 4);
            } else {
                // Drops the second line of body k and leaves its sum in place. The reader can find
                // that sum, give up the one body and go on with the next.
                damaged.erase(damaged.begin() + long(from + 1));
                text = join(damaged);
            }
            kit_counts before = kit_live_counts();
            ENTITY_LIST list;
            std::vector<int> places;
            // Starts at -1, which is not a number of lost bodies, so the check below fails if the
            // call doesn't set it.
            int lost = -1;
            // Damage to a body is no error of this call: it succeeds and reports the loss through
            // places and lost.
            ASSERT_TRUE(read(text, list, places, lost).ok());
            std::vector<int> expected;
            // With five bodies and k = 1, the dropped line leaves places 0, 2, 3 and 4 and one
            // body lost. The cut leaves place 0 alone and four lost, since the bodies beyond the
            // cut count as lost too.
            for (int i = 0; i < n; ++i)
                if (i < k || (!cut && i > k)) expected.push_back(i);
            EXPECT_EQ(places, expected);
            EXPECT_EQ(lost, n - int(expected.size()));
            ASSERT_EQ(list.count(), int(places.size()));
            for (int i = 0; i < list.count(); ++i) {
                // Place i of the list is not place i of the file once a body is missing, so the
                // reference is looked up through places.
                EXPECT_EQ(save_text({static_cast<BODY*>(list[i])}), alone[places[i]]) << places[i];
                api_delent(list[i]);
            }
            EXPECT_TRUE(kit_live_counts() == before);
        }
    // Whole: every body, nothing lost; foreign: refused, nothing made.
    ENTITY_LIST list;
    std::vector<int> places;
    int lost = -1;
    ASSERT_TRUE(read(join(lines), list, places, lost).ok());
    EXPECT_EQ(lost, 0);
    ASSERT_EQ(list.count(), n);
    for (int i = 0; i < n; ++i) {
        EXPECT_EQ(places[i], i);
        EXPECT_EQ(save_text({static_cast<BODY*>(list[i])}), alone[i]);
        api_delent(list[i]);
    }
    ENTITY_LIST none;
    // Puts another first line on the same records; the 1 skips the newline of the old header. The
    // bodies behind it are whole, so the refusal rests on the header alone.
    std::string foreign = "solid 1\n" + join(lines).substr(lines[0].size() + 1);
    EXPECT_FALSE(read(foreign, none, places, lost).ok());
    EXPECT_EQ(none.count(), 0);
    for (BODY* b : bodies) api_delent(b);
}

// The count line under the header ("N body") is checked against the bodies found: a count of
// the bodies read passes; a count too small or too large, or a line that is no count, reports
// the file damaged, each body found still given back in its place.
TEST_F(KitFile, TheCountOfBodiesIsCheckedAgainstTheBodiesFound) {
    std::vector<BODY*> bodies;
    for (const Primitive& p : primitives()) bodies.push_back(kit::make_registered_body(p.make()));
    const int n = int(bodies.size());
    ASSERT_GE(n, 3);
    std::vector<std::string> lines = lines_of(save_text(bodies));
    ASSERT_EQ(lines[1], std::to_string(n) + " body");
    // ligne takes the place of the count line, and perdus is the value expected in lost.
    const struct {
        std::string ligne;
        int perdus;
    } cases[] = {
        {std::to_string(n) + " body", 0},     {std::to_string(n) + " bodx", 1}, {"0 body", 1},
        {std::to_string(n - 1) + " body", 1}, {std::to_string(n + 6) + " body", 6},
        {"body", 1},                          {"x body", 1},                    {std::to_string(n) + " body ", 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.ligne);
        std::vector<std::string> l = lines;
        l[1] = c.ligne;
        const std::string text = join(l);
        FILE* f = fmemopen(const_cast<char*>(text.data()), text.size(), "r");
        ENTITY_LIST list;
        std::vector<int> places;
        int lost = -1;
        ASSERT_TRUE(kit_restore_bodies(f, list, places, lost).ok());
        std::fclose(f);
        // A count that is too high reports the difference: with five bodies found, "11 body" gives
        // 6. A count that is too low, or a line that can't be read as a count, gives 1, since no
        // body is known to be missing but the file is damaged. A space after the word is enough to
        // spoil the line.
        EXPECT_EQ(lost, c.perdus);
        ASSERT_EQ(list.count(), n);
        for (int i = 0; i < n; ++i) {
            EXPECT_EQ(places[i], i);
            api_delent(list[i]);
        }
    }
    for (BODY* b : bodies) api_delent(b);
}

TEST_F(KitFile, NumbersReplacedGiveAnErrorOrASoundBody) {
    std::vector<std::string> lines = lines_of(small_file());
    const char* hostile[] = {"1e308", "-1", "-1e308", "x", "99999999999", "0", "2", "1.5"};
    // Starts at 1 to keep the header, without which each text would be turned away as foreign or
    // of another version before its records were looked at.
    for (std::size_t i = 1; i < lines.size(); ++i) {
        std::vector<std::string_view> fields;
        std::size_t at = 0;
        const std::string& l = lines[i];
        // Splits the line at its spaces; the last field has no space after it and is added below.
        // The views point into lines, which stays unchanged here, as the damage goes into a copy.
        for (std::size_t sp; (sp = l.find(' ', at)) != std::string::npos; at = sp + 1) fields.push_back(std::string_view(l).substr(at, sp - at));
        fields.push_back(std::string_view(l).substr(at));
        // Field 0 is kept so that a record stays of its kind and the damage falls on its values.
        // For "point 2 0 3" with f = 2 and "x", the line becomes "point 2 x 3".
        for (std::size_t f = 1; f < fields.size(); ++f)
            for (const char* h : hostile) {
                std::string changed;
                for (std::size_t k = 0; k < fields.size(); ++k) {
                    if (k) changed += ' ';
                    changed += k == f ? std::string_view(h) : fields[k];
                }
                std::vector<std::string> copy = lines;
                copy[i] = changed;
                expect_sound_or_refused(join(copy), changed.c_str());
            }
    }
}

// Rewrites the sums of a changed file so that they match its records.
std::string with_sums(const std::string& text) {
    std::vector<std::string> lines = lines_of(text);
    // The sum has to be built exactly as the writer builds it, with the same start value, byte
    // order and steps, or the tests that rely on it would stop at a wrong sum.
    // SumsAreThoseOfTheRecords checks that.
    std::uint64_t h = 0xcbf29ce484222325ull;
    for (std::size_t i = 2; i < lines.size(); ++i) {
        if (lines[i].rfind("sum ", 0) == 0) {
            // Sixteen digits and the closing zero. The width pads short values, so 0x1f is written
            // as fourteen zeros and "1f", and the line has the same length whatever the sum.
            char hex[17];
            std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(h));
            lines[i] = std::string("sum ") + hex;
            // Each body's sum stands for that body alone, so the state goes back to the start
            // value. This is what lets one damaged body leave the sums of the others good.
            h = 0xcbf29ce484222325ull;
            continue;
        }
        // The newline is part of what is summed. The bytes are taken as unsigned: a signed one
        // above 127 would be extended with ones and change the upper bits of h. The product wraps
        // modulo 2 to the 64th, as unsigned arithmetic does.
        for (unsigned char c : lines[i] + '\n') {
            h ^= c;
            h *= 0x100000001b3ull;
        }
    }
    return join(lines);
}

TEST_F(KitFile, SumsAreThoseOfTheRecords) {
    std::string text = small_file();
    // The other tests use with_sums to get past the sum and reach the check they are meant for.
    // That holds only while it reproduces the sum of an untouched file to the digit.
    EXPECT_EQ(with_sums(text), text);
}

TEST_F(KitFile, BadReferencesAreRefused) {
    std::vector<std::string> lines = lines_of(small_file());
    // The coedge records refer to edges: point them forward, out of range, at a point.
    std::size_t coedge = 0, point = 0;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (!coedge && lines[i].rfind("coedge ", 0) == 0) coedge = i;
        if (!point && lines[i].rfind("point ", 0) == 0) point = i;
    }
    ASSERT_TRUE(coedge && point);
    int own = int(coedge - 2), at_point = int(point - 2);
    // In order: the record itself, the one after it, a number far past the end, a negative one,
    // and a record that exists but is a point where an edge is wanted.
    for (int target : {own, own + 1, 100000, -2, at_point}) {
        std::vector<std::string> copy = lines;
        copy[coedge] = "coedge " + std::to_string(target) + " 0";
        // Each text is tried with its old sum and with a matching one. With the second the sum no
        // longer gives the damage away, so the check of the references has to refuse it.
        for (const std::string& text : {join(copy), with_sums(join(copy))}) {
            ENTITY_LIST back;
            kit_counts before = kit_live_counts();
            EXPECT_EQ(restore_text(text, back).error_number(), KIT_BAD_FILE) << target;
            EXPECT_TRUE(kit_live_counts() == before);
        }
    }
}

TEST_F(KitFile, AVertexMovedOffItsEdgeIsRefused) {
    BODY* body = kit::make_registered_body(BRepPrimAPI_MakeBox(10, 10, 10).Shape());
    std::string text = save_text({body});
    api_delent(body);
    std::vector<std::string> lines = lines_of(text);
    std::string first_point;
    for (std::string& l : lines)
        if (l.rfind("point ", 0) == 0) {
            first_point = l;
            // The box's edges run along coordinates 0 and 10, so this point is about 0.71 from the
            // nearest of them, far more than a vertex tolerance of 1e-7 can cover.
            l = "point 0.5 0.5 0.5";
            break;
        }
    for (const std::string& t : {join(lines), with_sums(join(lines))}) {
        ENTITY_LIST back;
        kit_counts before = kit_live_counts();
        outcome o = restore_text(t, back);
        EXPECT_EQ(o.error_number(), KIT_BAD_FILE);
        // The message has to name the vertex for both texts, the one with the old sum too, so a
        // sum that doesn't match must not hide the more telling reason.
        EXPECT_NE(std::strstr(find_err_mess(o.error_number()), "off its edge"), nullptr) << find_err_mess(o.error_number());
        EXPECT_TRUE(kit_live_counts() == before);
    }
    // Moved within its tolerance, with its sum rewritten, the box is taken.
    std::vector<std::string> near = lines_of(text);
    for (std::string& l : near)
        if (l == first_point) {
            double x, y, z;
            ASSERT_EQ(std::sscanf(l.c_str(), "point %lf %lf %lf", &x, &y, &z), 3);
            char moved[128];
            // A step of 1e-8 stays within the usual vertex tolerance of 1e-7. Seventeen digits
            // carry a double through text without loss; with fewer the step could be rounded away,
            // and the ASSERT_NE that follows makes sure the line did change.
            std::snprintf(moved, sizeof moved, "point %.17g %.17g %.17g", x + 1e-8, y, z);
            ASSERT_NE(l, moved);
            l = moved;
            break;
        }
    ENTITY_LIST back;
    ASSERT_TRUE(restore_text(with_sums(join(near)), back).ok());
    api_delent(back[0]);
}

// Seeded damage to files of solids, sheets, wires and attributes, bounded in count and time.
void mutations(const std::string& text, unsigned seed, int rounds) {
    // One generator runs through all rounds, so a round depends on those before it. To repeat a
    // failure, start from the reported seed and run up to the reported round; the damaged text is
    // printed as well.
    std::mt19937 random(seed);
    auto start = std::chrono::steady_clock::now();
    for (int round = 0; round < rounds; ++round) {
        // The limit holds for one call, not for the whole test. On a slow build fewer rounds are
        // run, and running out of time is not a failure.
        if (std::chrono::steady_clock::now() - start > std::chrono::seconds(20)) break;
        std::string t = mutate(text, random);
        expect_sound_or_refused(t, "mutation");
        // Stops at the first failure, so the report shows the one text that caused it. HasFailure
        // covers the whole test, so a failure from before this call stops it after its first round
        // too.
        if (::testing::Test::HasFailure()) {
            ADD_FAILURE() << "seed " << seed << " round " << round << ":\n" << t;
            return;
        }
    }
}

TEST_F(KitFile, SeededMutationsGiveAnErrorOrASoundBody) {
    mutations(small_file(), 20261229, 3000);
    for (const FileCase& k : file_cases()) {
        // The case named "plate" gets no mutations here; its round trip is still checked with the
        // rest of the table.
        if (std::string(k.name) == "plate") continue;
        BODY* body = k.make();
        std::string text = save_text({body});
        api_delent(body);
        mutations(text, 7, 300);
    }
}

TEST_F(KitFile, InjectedFaultsLeaveNothingBehind) {
    BODY* body = kit::make_registered_body(BRepPrimAPI_MakeBox(1, 2, 3).Shape());
    std::string text = save_text({body});
    // One fault at the call itself, one while the bodies are built and one at the commit. Whatever
    // had been made by then must be gone again, and the caller's list must stay empty.
    for (const char* point : {"api_restore_entity_list", "api_restore_entity_list.build", "api_restore_entity_list.commit"}) {
        kit_test_fail_call(point, 1);
        ENTITY_LIST back;
        kit_counts before = kit_live_counts();
        EXPECT_EQ(restore_text(text, back).error_number(), KIT_INJECTED_FAULT) << point;
        EXPECT_EQ(back.count(), 0);
        EXPECT_TRUE(kit_live_counts() == before);
    }
    kit_test_fail_call("api_save_entity_list.write", 1);
    ENTITY_LIST list;
    list.add(body);
    char* buf = nullptr;
    std::size_t size = 0;
    FILE* f = open_memstream(&buf, &size);
    EXPECT_EQ(api_save_entity_list(f, 1, list).error_number(), KIT_INJECTED_FAULT);
    std::fclose(f);
    // The fault strikes at the write, yet the stream has received nothing, so a save that fails
    // there doesn't leave half a file.
    EXPECT_EQ(size, 0u);
    std::free(buf);
    kit_test_fail_at(0);
    api_delent(body);
}

// The fuzzing corpus: each file read as the fuzzer reads it, under the sanitizers in their tree.
TEST_F(KitFile, TheFuzzCorpusReadsWithoutHarm) {
    int files = 0;
    for (const std::string& text : corpus_files()) {
        ++files;
        EXPECT_TRUE(fuzz_one(text));
        for (int k = 0; k < 20; ++k) {
            // The count goes up before it is used, so the first file takes seeds 100 to 119 and
            // the third 300 to 319. With k below 20 no two files share a seed, and a failing case
            // can be rebuilt from its file and k.
            std::mt19937 random(unsigned(files * 100 + k));
            EXPECT_TRUE(fuzz_one(mutate(text, random)));
        }
    }
    // Without this an empty corpus directory would pass, as the loop would check nothing.
    EXPECT_GE(files, 3);
}

// Attribute classes of the file's tests: a tag with no data and, below it, a number with a
// real and a text, saved and restored through the kit's calls.
int FILE_TAG_TYPE = -1, FILE_NUMBER_TYPE = -1;
// Heads of the lists of classes registered below each of the two. They start as constants, so they
// are in place before the restore_def objects further down are constructed.
restore_def* FILE_TAG_subclasses = nullptr;
restore_def* FILE_NUMBER_subclasses = nullptr;

// The class's depth is 2, one below ATTRIB, and the number appears in identity and in save_common,
// which must agree. The protected destructor rules out objects on the stack and a plain delete
// from outside.
class FILE_TAG : public ATTRIB {
  public:
    explicit FILE_TAG(ENTITY* owner = nullptr) : ATTRIB(owner) {}
    const char* type_name() const override { return "FileTag"; }
    int identity(int level) const override {
        // Level 0 means the object's own class and a positive level the class at that depth. A
        // negative level counts upward: -1 becomes ATTRIB::identity(0). A level deeper than this
        // class gives -1. The base is called by its qualified name, as a virtual call would come
        // straight back here.
        if (level == 0 || level == 2) return FILE_TAG_TYPE;
        if (level < 0) return ATTRIB::identity(level + 1);
        return level > 2 ? -1 : ATTRIB::identity(level);
    }
    void save(ENTITY_LIST& list) const override {
        save_begin();
        save_common(list);
        save_end(list);
    }
    void save_common(ENTITY_LIST& list) const {
        // The name and depth are written before the base is called, so the names stand in the file
        // from the most derived class upward.
        write_id_level("FileTag", 2);
        ATTRIB::save_common(list);
    }
    void restore_common() { ATTRIB::restore_common(); }

  protected:
    ~FILE_TAG() override { check_destroy(); }
};

class FILE_NUMBER : public FILE_TAG {
  public:
    FILE_NUMBER(ENTITY* owner, int number, double real, std::string text)
        : FILE_TAG(owner), number(number), real(real), text(std::move(text)) {}
    const char* type_name() const override { return "FileNumber"; }
    int identity(int level) const override {
        if (level == 0 || level == 3) return FILE_NUMBER_TYPE;
        if (level < 0) return FILE_TAG::identity(level + 1);
        return level > 3 ? -1 : FILE_TAG::identity(level);
    }
    void save(ENTITY_LIST& list) const override {
        // The same three lines as in FILE_TAG, but they can't be inherited: save_common is not
        // virtual, so FILE_TAG::save would write the tag's part and lose the three values.
        save_begin();
        save_common(list);
        save_end(list);
    }
    void save_common(ENTITY_LIST& list) const {
        // This name is the key in the file and must equal the one given to number_def; type_name
        // returns a different string. The space is written as %20, which puts a name with a space
        // through the round trip.
        write_id_level("File number", 3);
        FILE_TAG::save_common(list);
        // The values follow the base's part, so in the file all the names come first and then the
        // data, base before derived.
        write_int(number);
        write_real(real);
        write_string(text.c_str());
    }
    void restore_common() {
        // Reads in the order save_common writes: the base's part, then int, real and text. A
        // change of order or type in one must be made in the other, or the values no longer fit
        // their class. The names are not read here.
        FILE_TAG::restore_common();
        number = read_int();
        real = read_real();
        text = read_string();
    }
    int number;
    double real;
    std::string text;

  protected:
    ~FILE_NUMBER() override { check_destroy(); }
};

ATTRIB* restore_tag() {
    // Made with no owner and filled from the file. The function gives the new object to its
    // caller, which has to attach it to its owner.
    auto* a = new FILE_TAG();
    a->restore_common();
    return a;
}
ATTRIB* restore_number() {
    // The values given here are placeholders, which restore_common overwrites.
    auto* a = new FILE_NUMBER(nullptr, 0, 0, "");
    a->restore_common();
    return a;
}
// Links the name in the file to the function that makes the object, and passes the address of the
// type number, which starts at -1. Objects in one source file are constructed in the order they
// are written, so the tag is registered before the class below it.
restore_def tag_def(ATTRIB_subclasses, "FileTag", &FILE_TAG_TYPE, restore_tag, FILE_TAG_subclasses);
restore_def number_def(FILE_TAG_subclasses, "File number", &FILE_NUMBER_TYPE, restore_number, FILE_NUMBER_subclasses);

// Every attribute of the body by owner in walk order: "<owner kind> <index> <class> <values>".
std::vector<std::string> marks(BODY* body) {
    std::vector<std::string> out;
    auto add = [&](ENTITY* owner, int index) {
        // Follows the owner's chain as it stands, so the order of several attributes on one owner
        // is part of what is compared.
        for (ATTRIB* a = find_attrib(owner); a; a = find_next_attrib(a)) {
            std::string line = std::string(owner->type_name()) + " " + std::to_string(index) + " " + a->type_name();
            // A number adds its values, as in "-7 2.500000 [body]"; a tag has none. The brackets
            // make spaces at the ends of a text visible.
            if (auto* n = dynamic_cast<FILE_NUMBER*>(a))
                line += " " + std::to_string(n->number) + " " + std::to_string(n->real) + " [" + n->text + "]";
            out.push_back(line);
        }
    };
    add(body, 0);
    Gathered g = gather(body);
    int i = 0;
    for (LUMP* l = body->lump(); l; l = l->next()) {
        // Lumps and shells share one running index, while the lists below number their members
        // from 0 each.
        add(l, i++);
        for (SHELL* s = l->shell(); s; s = s->next()) add(s, i++);
    }
    for (ENTITY_LIST* list : {&g.faces, &g.loops, &g.coedges, &g.edges, &g.vertices})
        for (int k = 0; k < list->count(); ++k) add((*list)[k], k);
    // The points are not among the gathered lists, so they are reached through their vertices and
    // numbered with them.
    for (int k = 0; k < g.vertices.count(); ++k) add(static_cast<VERTEX*>(g.vertices[k])->geometry(), k);
    return out;
}

BODY* marked_box() {
    BODY* body = kit::make_registered_body(BRepPrimAPI_MakeBox(2, 3, 4).Shape());
    Gathered g = gather(body);
    // The constructor hands the attribute to its owner, so nothing here keeps the pointer. The
    // text on edge 3 holds spaces, a percent sign and a newline, which would break a line of
    // fields parted by spaces unless they are encoded. Most multiples of 0.1 have no exact binary
    // form and so test the digits written.
    for (int i = 0; i < g.edges.count(); ++i) new FILE_NUMBER(g.edges[i], i + 1, 0.1 * i, i == 3 ? "a text with spaces %\n" : "");
    for (int i = 0; i < g.faces.count(); ++i) {
        new FILE_TAG(g.faces[i]);
        new FILE_NUMBER(g.faces[i], 100 + i, -1e300, "face");
    }
    new FILE_NUMBER(body, -7, 2.5, "body");
    new FILE_TAG(body->lump());
    new FILE_TAG(body->lump()->shell());
    new FILE_NUMBER(g.loops[1], 41, 0, "loop");
    new FILE_NUMBER(g.coedges[5], 55, 0, "coedge");
    new FILE_NUMBER(g.vertices[2], 22, 0, "vertex");
    new FILE_NUMBER(static_cast<VERTEX*>(g.vertices[3])->geometry(), 33, 0, "point");
    return body;
}

TEST_F(KitFile, AttributesComeBackThroughTheirClassesInTheirOrder) {
    long attribs = kit_live_attribs();
    BODY* body = marked_box();
    std::string text = save_text({body});
    EXPECT_NE(text.find("attrib"), std::string::npos);
    ENTITY_LIST back;
    ASSERT_TRUE(restore_text(text, back).ok());
    BODY* copy = static_cast<BODY*>(back[0]);
    std::vector<std::string> before = marks(body), after = marks(copy);
    // One number on each of the 12 edges, a tag and a number on each of the 6 faces, and seven
    // single ones: body, lump, shell, loop, coedge, vertex and point.
    EXPECT_EQ(before.size(), 12u + 12u + 7u);
    EXPECT_EQ(after, before);
    EXPECT_EQ(save_text({copy}), text);
    // Each restored through its own class: the chain's types at each level.
    Gathered g = gather(copy);
    ATTRIB* n = find_attrib(g.edges[0], FILE_TAG_TYPE, FILE_NUMBER_TYPE);
    ASSERT_NE(n, nullptr);
    // Level 2 is passed from FILE_NUMBER to FILE_TAG, which answers with its own type. Level 1
    // goes on to ATTRIB. Level 4 is deeper than the class's 3 and gives -1.
    EXPECT_EQ(n->identity(2), FILE_TAG_TYPE);
    EXPECT_EQ(n->identity(1), ATTRIB_TYPE);
    EXPECT_EQ(n->identity(4), -1);
    api_delent(copy);
    api_delent(body);
    EXPECT_EQ(kit_live_attribs(), attribs);
    // Damaged, the file gives an error or sound bodies, and the attributes come back.
    mutations(text, 11, 1000);
    // Attributes have a live count of their own, checked once more after the damaged files: those
    // made before a refusal must be gone as well.
    EXPECT_EQ(kit_live_attribs(), attribs);
}

TEST_F(KitFile, AnUnknownChainSurvivesUnchanged) {
    long attribs = kit_live_attribs();
    BODY* body = marked_box();
    std::string text = save_text({body});
    api_delent(body);
    // A class of a later version, below one this program knows, and one it does not know at all.
    auto replace_all = [](std::string t, const std::string& from, const std::string& to) {
        // Moves on past the text just put in, so a replacement that contains the searched text is
        // not replaced again.
        for (std::size_t at = 0; (at = t.find(from, at)) != std::string::npos; at += to.size()) t.replace(at, from.size(), to);
        return t;
    };
    // The number in front of the chain is how many classes it names, so it goes up from 2 to 3
    // when the new class is added at depth 4.
    std::string later = replace_all(text, " 2 File%20number 3 FileTag 2", " 3 Later 4 File%20number 3 FileTag 2");
    // A tag's chain names one class and has no values, hence the 1 in front and the 0 at the end.
    // The new name holds an encoded newline, which must come out encoded again when the file is
    // saved.
    later = replace_all(later, " 1 FileTag 2 0", " 1 Other%0A 2 0");
    ASSERT_NE(later, text);
    // The changed lines no longer match the old sum. Without this the file would be refused for
    // its sum and the unknown classes would not be reached.
    later = with_sums(later);
    ENTITY_LIST back;
    ASSERT_TRUE(restore_text(later, back).ok());
    BODY* copy = static_cast<BODY*>(back[0]);
    EXPECT_EQ(save_text({copy}), later);
    // Kept opaque: no class of this program finds it, and a split copies it.
    Gathered g = gather(copy);
    // The chain still names FileTag further up, but an attribute kept as it was read is not taken
    // for that class, so the search by type finds nothing.
    EXPECT_EQ(find_attrib(g.edges[0], FILE_TAG_TYPE), nullptr);
    ATTRIB* kept = find_attrib(g.edges[0]);
    ASSERT_NE(kept, nullptr);
    EXPECT_STREQ(kept->type_name(), "Later");
    kept->split_owner(g.edges[1]);
    int on_second = 0;
    for (ATTRIB* a = find_attrib(g.edges[1]); a; a = find_next_attrib(a)) on_second += std::strcmp(a->type_name(), "Later") == 0;
    // marked_box put one number on every edge, and each was renamed above. Edge 1 has its own and
    // now the copy from edge 0, which makes two.
    EXPECT_EQ(on_second, 2);
    api_delent(copy);
    EXPECT_EQ(kit_live_attribs(), attribs);
}

TEST_F(KitFile, AttributeValuesThatDoNotFitTheirClassAreRefused) {
    long attribs = kit_live_attribs();
    BODY* body = marked_box();
    std::string text = save_text({body});
    api_delent(body);
    // A record gives the number of its values and then each as a letter and a value: i for an int,
    // r for a real, s for a text. The rows break the letter, the number of values, the range of an
    // int (99999999999 needs more than 32 bits), a letter that isn't known, and a percent sign
    // followed by one digit instead of two.
    struct Case {
        const char* from;
        const char* to;
    } table[] = {
        {" 3 i 1 r ", " 3 r 1 r "},        // a real where the class reads an int
        {" 3 i 1 r 0 s %\n", " 2 i 1 r 0\n"},          // a value short
        {" 3 i 1 r 0 s %\n", " 4 i 1 r 0 s % i 9\n"},  // a value too many
        {" i 1 ", " i 99999999999 "},
        {" i 1 ", " x 1 "},
        {" s %\n", " s %4\n"},
    };
    for (const Case& c : table) {
        // The first match is changed and no other, so one bad attribute is enough to refuse the
        // whole body. The ASSERT below keeps a row from passing unnoticed if the format changes
        // and its text is no longer found.
        std::size_t at = text.find(c.from);
        ASSERT_NE(at, std::string::npos) << c.from;
        std::string bad = text;
        bad.replace(at, std::strlen(c.from), c.to);
        for (const std::string& t : {bad, with_sums(bad)}) {
            ENTITY_LIST back;
            kit_counts before = kit_live_counts();
            EXPECT_EQ(restore_text(t, back).error_number(), KIT_BAD_FILE) << c.to;
            EXPECT_TRUE(kit_live_counts() == before);
            EXPECT_EQ(kit_live_attribs(), attribs);
        }
    }
}

namespace touching {

double precise_volume(const TopoDS_Shape& s) {
    GProp_GProps p;
    // Integrates to a relative error of 1e-10, finer than the 1e-9 the comparison allows. The
    // absolute value drops the sign that the orientation of the shape can give.
    BRepGProp::VolumeProperties(s, p, 1e-10);
    return std::fabs(p.Mass());
}

// The vertices that belong to two lumps or more.
int shared_vertices(const TopoDS_Shape& s) {
    // Counts for each vertex the solids it occurs in. The key is the underlying TShape, so two
    // uses of one vertex with different orientations are the same. The map inside the loop takes a
    // vertex once per solid, however many edges meet there.
    std::map<const void*, int> in;
    for (TopExp_Explorer l(s, TopAbs_SOLID); l.More(); l.Next()) {
        TopTools_IndexedMapOfShape m;
        TopExp::MapShapes(l.Current(), TopAbs_VERTEX, m);
        for (int i = 1; i <= m.Extent(); ++i) ++in[m(i).TShape().get()];
    }
    int n = 0;
    for (const auto& [v, k] : in) n += k > 1;
    return n;
}

int lumps_of(BODY* b) {
    int n = 0;
    for (LUMP* l = b->lump(); l; l = l->next()) ++n;
    return n;
}

// A unit cube turned so that its corner at the origin points down, its diagonal upright.
TopoDS_Shape corner_down() {
    gp_Trsf turn;
    const gp_Vec diagonal(1, 1, 1);
    // The axis is the cross product of the diagonal with the vertical, (1, -1, 0), and the angle
    // between them is acos(1/√3), about 54.7 degrees. The far corner lands at (0, 0, √3), and the
    // corner at the origin stays put as the lowest point.
    turn.SetRotation(gp_Ax1(gp::Origin(), gp_Dir(diagonal.Crossed(gp_Vec(0, 0, 1)))), std::acos(1 / std::sqrt(3.0)));
    return BRepBuilderAPI_Transform(BRepPrimAPI_MakeBox(1, 1, 1).Shape(), turn, true).Shape();
}

}  // namespace touching

// Unions of solids that touch, at a point, along a line or over part of a face, beside unions
// of one lump and of lumps apart: each result is saved, read back and found as it was, its
// lumps, faces, edges and vertices (those two lumps share shared again), volume and validity.
TEST_F(KitFile, UnionsOfTouchingSolidsComeBackWhole) {
    using namespace touching;
    struct Case {
        const char* name;
        std::function<TopoDS_Shape()> blank, tool;
        int lumps;
        bool touching;  // the lumps share a vertex
    };
    // A 6 by 6 by 2 box from here has its top at z = 0 with the origin in the middle, which is
    // where the cube's corner and the cone's tip come down.
    const gp_Pnt low(-3, -3, -2);
    // The sizes make the contact exact. The ball's centre is at z = 7 with radius 2 over a top at
    // z = 5; the two balls' centres are 5 apart, the sum of radii 3 and 2; the cylinder's axis at
    // z = 6 with radius 1 touches along x from 1 to 9. Contact over an area joins the solids into
    // one lump, contact at a point or a line leaves two.
    const std::vector<Case> cases = {
        {"a ball on a box face at a point", [] { return BRepPrimAPI_MakeBox(10, 10, 5).Shape(); },
         [] { return BRepPrimAPI_MakeSphere(gp_Pnt(5, 5, 7), 2).Shape(); }, 2, true},
        {"two balls at a point", [] { return BRepPrimAPI_MakeSphere(3).Shape(); },
         [] { return BRepPrimAPI_MakeSphere(gp_Pnt(3, 4, 0), 2).Shape(); }, 2, true},
        {"a cylinder on a box face along a line", [] { return BRepPrimAPI_MakeBox(10, 10, 5).Shape(); },
         [] { return BRepPrimAPI_MakeCylinder(gp_Ax2(gp_Pnt(1, 5, 6), gp::DX()), 1, 8).Shape(); }, 2, true},
        {"a box on part of a box face", [] { return BRepPrimAPI_MakeBox(10, 10, 5).Shape(); },
         [] { return BRepPrimAPI_MakeBox(gp_Pnt(2, 2, 5), 3, 4, 3).Shape(); }, 1, false},
        {"a corner on a face", [=] { return BRepPrimAPI_MakeBox(low, 6, 6, 2).Shape(); }, corner_down, 2, true},
        {"a cone's tip on a face", [=] { return BRepPrimAPI_MakeBox(low, 6, 6, 2).Shape(); },
         [] { return BRepPrimAPI_MakeCone(gp_Ax2(gp_Pnt(0, 0, 2), -gp::DZ()), 1, 0, 2).Shape(); }, 2, true},
        {"two boxes that overlap", [] { return BRepPrimAPI_MakeBox(10, 10, 5).Shape(); },
         [] { return BRepPrimAPI_MakeBox(gp_Pnt(5, 5, 2), 10, 10, 5).Shape(); }, 1, false},
        {"a ball through a box", [] { return BRepPrimAPI_MakeBox(10, 10, 5).Shape(); },
         [] { return BRepPrimAPI_MakeSphere(gp_Pnt(5, 5, 5), 3).Shape(); }, 1, false},
        {"two boxes apart", [] { return BRepPrimAPI_MakeBox(10, 10, 5).Shape(); },
         [] { return BRepPrimAPI_MakeBox(gp_Pnt(20, 0, 0), 2, 2, 2).Shape(); }, 2, false},
    };
    // Applied to both solids, so they still touch, but at coordinates that are no longer round
    // numbers. The contact then holds only to within rounding.
    const transf motion = rotate_transf(0.9, vector(0.3, -0.5, 0.8)) * translate_transf(vector(17, -31, 8));
    for (const Case& c : cases)
        for (bool moved : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (moved ? ", moved" : ""));
            BODY* blank = kit::make_registered_body(c.blank());
            BODY* tool = kit::make_registered_body(c.tool());
            if (moved) {
                ASSERT_TRUE(done(api_apply_transf(blank, motion)));
                ASSERT_TRUE(done(api_apply_transf(tool, motion)));
            }
            // The result is read from blank. The tool is given up to the operation and not used or
            // deleted afterwards.
            ASSERT_TRUE(done(api_boolean(tool, blank, UNION)));
            const TopoDS_Shape& a = kit::shape_of(blank);
            EXPECT_EQ(lumps_of(blank), c.lumps);
            // What counts is whether the lumps share a vertex at all; the exact number is compared
            // between the body and its copy further down.
            EXPECT_EQ(shared_vertices(a) > 0, c.touching);
            ASSERT_TRUE(BRepCheck_Analyzer(a).IsValid());
            outcome saved;
            const std::string text = save_text({blank}, &saved);
            ASSERT_TRUE(done(saved));
            ENTITY_LIST back;
            ASSERT_TRUE(done(restore_text(text, back)));
            ASSERT_EQ(back.count(), 1);
            BODY* copy = static_cast<BODY*>(back[0]);
            const TopoDS_Shape& b = kit::shape_of(copy);
            EXPECT_EQ(lumps_of(copy), lumps_of(blank));
            EXPECT_TRUE(counts_of(a) == counts_of(b));
            // The contact must come back as one vertex shared by both lumps. Two vertices at the
            // same place would look alike but give a lower number here.
            EXPECT_EQ(shared_vertices(b), shared_vertices(a));
            EXPECT_TRUE(BRepCheck_Analyzer(b).IsValid());
            const double va = precise_volume(a), vb = precise_volume(b);
            EXPECT_NEAR(vb, va, 1e-9 * va);
            EXPECT_EQ(fingerprint(copy), fingerprint(blank));
            EXPECT_EQ(save_text({copy}), text);
            api_delent(copy);
            api_delent(blank);
        }
}

// A body whose file would not read back is refused before a byte is written, and the body is
// left as it was; the same body made sound beside it saves and reads back. Lone vertices and
// edges inside or outside a face or a solid are sound; the forward or reversed way they are not.
TEST_F(KitFile, ABodyThatWouldNotReadBackIsNotSaved) {
    Handle(Geom_Surface) plane = new Geom_Plane(gp::XOY());
    auto on_plane = [&](bool with_curve) {
        // An edge built from a line in the plane's parameters has no curve in space until
        // BuildCurve3d makes one, so the flag gives the same edge in both states.
        TopoDS_Edge e = BRepBuilderAPI_MakeEdge(new Geom2d_Line(gp_Pnt2d(0, 0), gp_Dir2d(1, 1)), plane, 0, 3).Edge();
        if (with_curve) BRepLib::BuildCurve3d(e);
        return TopoDS_Shape(e);
    };
    // A face of a box holding a lone vertex of its own, the way given.
    auto with_vertex = [](TopAbs_Orientation o) {
        TopoDS_Shape box = BRepPrimAPI_MakeBox(10, 10, 5).Shape();
        TopExp_Explorer x(box, TopAbs_FACE);
        // The face shares its underlying data with the box, so what is added to f below appears in
        // the box that is returned.
        TopoDS_Face f = TopoDS::Face(x.Current());
        BRepAdaptor_Surface s(f);
        const gp_Pnt mid = s.Value(0.5 * (s.FirstUParameter() + s.LastUParameter()),
                                   0.5 * (s.FirstVParameter() + s.LastVParameter()));
        BRep_Builder b;
        TopoDS_Vertex v;
        b.MakeVertex(v, mid, 1e-7);
        // A shape that already belongs to a parent is no longer free, and BRep_Builder refuses to
        // add to it with an exception. The flag has to be set before the Add.
        f.Free(Standard_True);
        b.Add(f, v.Oriented(o));
        return box;
    };
    // A box's solid holding a lone vertex or edge of its own, the way given.
    auto in_solid = [](bool edge, TopAbs_Orientation o) {
        TopoDS_Shape box = BRepPrimAPI_MakeBox(10, 10, 5).Shape();
        TopExp_Explorer x(box, TopAbs_SOLID);
        TopoDS_Shape solid = x.Current();
        BRep_Builder b;
        TopoDS_Vertex v;
        // This point, and the edge from (2, 2, 2) to (8, 8, 3), lie well inside the 10 by 10 by 5
        // box, away from its faces. Whether the body can be saved thus depends on the orientation
        // alone.
        b.MakeVertex(v, gp_Pnt(5, 5, 2), 1e-7);
        solid.Free(Standard_True);
        if (edge) b.Add(solid, BRepBuilderAPI_MakeEdge(gp_Pnt(2, 2, 2), gp_Pnt(8, 8, 3)).Edge().Oriented(o));
        else b.Add(solid, v.Oriented(o));
        return box;
    };
    struct Case {
        const char* name;
        std::function<TopoDS_Shape()> make;
        bool saved;
    };
    const std::vector<Case> cases = {
        {"a lone vertex inside a solid", [&] { return in_solid(false, TopAbs_INTERNAL); }, true},
        {"a lone edge inside a solid", [&] { return in_solid(true, TopAbs_INTERNAL); }, true},
        {"a lone edge in a solid the reversed way", [&] { return in_solid(true, TopAbs_REVERSED); }, false},
        {"an edge with its curve on a plane only", [&] { return on_plane(false); }, false},
        {"the edge with its curve in space too", [&] { return on_plane(true); }, true},
        {"a lone vertex in a face the forward way", [&] { return with_vertex(TopAbs_FORWARD); }, false},
        {"a lone vertex inside a face", [&] { return with_vertex(TopAbs_INTERNAL); }, true},
        {"a lone vertex outside a face", [&] { return with_vertex(TopAbs_EXTERNAL); }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BODY* body = kit::make_registered_body(c.make());
        const std::vector<double> print = fingerprint(body);
        // A copy of the handle, which shares the shape's data. IsEqual below therefore asks for
        // the very same shape in the body, not one that looks alike, and the fingerprint covers
        // changes made inside it.
        const TopoDS_Shape shape = kit::shape_of(body);
        const kit_counts before = kit_live_counts();
        outcome o;
        const std::string text = save_text({body}, &o);
        EXPECT_TRUE(kit_live_counts() == before);
        EXPECT_EQ(fingerprint(body), print);
        EXPECT_TRUE(kit::shape_of(body).IsEqual(shape));
        if (!c.saved) {
            EXPECT_EQ(o.error_number(), KIT_UNREADABLE_BODY);
            EXPECT_NE(std::string(find_err_mess(o.error_number())).find("api_save_entity_list: "), std::string::npos)
                << find_err_mess(o.error_number());
            // Nothing reached the stream.
            char* buf = nullptr;
            std::size_t size = 0;
            FILE* f = open_memstream(&buf, &size);
            ENTITY_LIST list;
            list.add(body);
            // Saved a second time into a stream of its own, because a size of 0 has to be read
            // from the stream itself. The refusal must be the same as the first time.
            EXPECT_EQ(api_save_entity_list(f, 1, list).error_number(), KIT_UNREADABLE_BODY);
            std::fclose(f);
            EXPECT_EQ(size, 0u);
            std::free(buf);
        } else {
            ASSERT_TRUE(done(o));
            ENTITY_LIST back;
            ASSERT_TRUE(done(restore_text(text, back)));
            ASSERT_EQ(back.count(), 1);
            // Compared with the shape held from before the save, so lone vertices and edges must
            // be among what comes back.
            EXPECT_TRUE(counts_of(kit::shape_of(back[0])) == counts_of(shape));
            EXPECT_EQ(save_text({static_cast<BODY*>(back[0])}), text);
            api_delent(back[0]);
        }
        api_delent(body);
    }
}

}  // namespace


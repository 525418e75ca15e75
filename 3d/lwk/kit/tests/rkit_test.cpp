// The rendering kit alone: its life, handles that are refused once their object is gone, drivers,
// properties with their callbacks, reference chains, transforms against an independent rotation,
// the store of shaders and materials, the failure switch and the call journal, and the packed
// vectors of the primitives against std::vector.
#include <gtest/gtest.h>

#include "rkit.h"
#include "internal/rkit_state.h"

#include <array>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <vector>

namespace {

// Each test of this fixture runs on a kit started for it alone and stopped after it, so counts of
// live objects begin anew and no handle passes from one test to the next.
class Kit : public ::testing::Test {
protected:
    // The fatal assertion makes gtest skip the test's body when the start fails, while TearDown
    // still runs.
    void SetUp() override { ASSERT_EQ(LiInitialise(), LI_STATUS_OK); }
    void TearDown() override
    {
        LiTerminate();
        // A failure armed but not yet spent, or a journal left on, would otherwise carry over into
        // the next test.
        rkit_fail_call(nullptr);
        rkit_journal(0);
    }
    // The count of live objects for each kind, as an array so that two snapshots compare in one
    // check. Kinds are numbered from 1, so entry 0 stays 0.
    static std::array<int32_t, LI_KIND_COUNT> live()
    {
        std::array<int32_t, LI_KIND_COUNT> n{};
        for (int k = 1; k < LI_KIND_COUNT; k++)
            n[size_t(k)] = rkit_live(k);
        return n;
    }
    // A triangle with the given first x.
    static LiPrimitive triangle(double x = 0)
    {
        // The points lie on this function's stack and are gone when it returns, so a test that
        // reads vertices back later also shows that the kit copied them. With x = 5 they are
        // (5,0,0), (6,0,0) and (5,1,0).
        const double p[9] = {x, 0, 0, x + 1, 0, 0, x, 1, 0};
        const int32_t token = LI_TOKEN_POSITION;
        _data r{};
        r.type = LI_DATA_TRIPLES;
        r.value.p = const_cast<double*>(p);
        return LiPrimitiveCreatePolygon(3, 1, &token, &r);
    }
};

// No fixture here: the kit must be stopped when this runs, so every other test has to end with it
// stopped. A call that gives a handle answers 0 and leaves its reason in rkit_last_status, while a
// call that gives a status returns the reason itself.
TEST(KitLife, CallsBeforeTheStartAreRefused)
{
    EXPECT_EQ(LiSystemStart(), LI_STATUS_NOT_STARTED);
    EXPECT_EQ(LiViewCreate(), 0u);
    EXPECT_EQ(rkit_last_status(), LI_STATUS_NOT_STARTED);
    EXPECT_EQ(LiDriverFindFromName("lidrvtga"), 0u);
    EXPECT_EQ(LiShaderCreate(LI_SHADER_COLOUR, "plain"), 0u);
}

TEST(KitLife, StartStopAndStartAgainFreeEverything)
{
    // The second round shows that a stop leaves nothing behind that would spoil a new start: the
    // driver count must be 5 again, not 10.
    for (int round = 0; round < 2; round++) {
        ASSERT_EQ(LiInitialise(), LI_STATUS_OK);
        ASSERT_EQ(LiSystemStart(), LI_STATUS_OK);
        EXPECT_EQ(rkit_live(LI_KIND_DRIVER), 5);
        for (const char* name : {"lidrvtga", "lidrvtif", "lidrvlwi", "lidrvps", "lidrvbmp"})
            EXPECT_NE(LiDriverFindFromName(name), 0u) << name;
        EXPECT_EQ(LiDriverFindFromName("lidrvjpg"), 0u);
        EXPECT_EQ(rkit_last_status(), LI_STATUS_NOT_FOUND);
        const LiView v = LiViewCreate();
        EXPECT_EQ(LiViewSet(v), LI_STATUS_OK);
        const LiProperty p = LiPrimitiveDeclareProperty("prop", 2, 2);
        EXPECT_NE(p, 0u);
        const LiShader s = LiShaderCreate(LI_SHADER_LIGHT, "distant");
        const LiMaterial m = LiMaterialCreate();
        EXPECT_EQ(LiMaterialSetShader(m, s), LI_STATUS_OK);
        const LiTransform t = LiTransformCreate();
        LiReference list = 0;
        // Ten lines share one transform, and each goes into the same list. Append takes 0 for a
        // list not yet begun and returns the handle to go on with.
        for (int i = 0; i < 10; i++) {
            const double q[6] = {double(i), 0, 0, double(i), 1, 0};
            const int32_t token = LI_TOKEN_POSITION;
            _data r{};
            r.type = LI_DATA_TRIPLES;
            r.value.p = const_cast<double*>(q);
            const LiPrimitive prim = LiPrimitiveCreatePolyLine(2, 1, &token, &r);
            LiPrimitiveSetTransform(prim, t);
            list = LiPrimitiveReferenceAppend(list, LiPrimitiveReferenceCreate(prim));
        }
        // The light shader now sits in a material and in a list as well, so the stop has to free
        // an object that is named from two places.
        const LiShader lights[1] = {s};
        EXPECT_NE(LiShaderListCreate(1, lights), 0u);
        EXPECT_EQ(LiPrimitiveListSet(list), LI_STATUS_OK);
        // Nothing is destroyed by hand first: the view and the scene are still the current ones,
        // and the stop alone must bring every count to 0.
        EXPECT_EQ(LiTerminate(), LI_STATUS_OK);
        for (int k = 1; k < LI_KIND_COUNT; k++)
            EXPECT_EQ(rkit_live(k), 0) << k;
        // What was handed out before the stop is refused after it.
        ASSERT_EQ(LiInitialise(), LI_STATUS_OK);
        // A restarted kit may fill the same places again, so a handle of the earlier run must not
        // match whatever is there now.
        EXPECT_EQ(LiViewSet(v), LI_STATUS_BAD_HANDLE);
        EXPECT_EQ(LiPrimitiveReferenceDestroy(list, 1), LI_STATUS_BAD_HANDLE);
        // This call returns a handle and not a status, so its refusal shows as 0.
        EXPECT_EQ(LiMaterialGetShader(m, LI_SHADER_LIGHT), 0u);
        LiTerminate();
    }
}

// Handles are tried in three states: of the wrong kind, of an object already destroyed, and never
// handed out at all. Each must give a refusal and leave the other objects as they were.
TEST_F(Kit, AGoneOrForeignHandleIsRefusedNeverFollowed)
{
    const LiPrimitive prim = triangle();
    const LiView view = LiViewCreate();
    const LiShader shader = LiShaderCreate(LI_SHADER_COLOUR, "plain");
    const LiMaterial material = LiMaterialCreate();
    const LiTransform transform = LiTransformCreate();
    const LiProperty property = LiPrimitiveDeclareProperty("p", 1, 2);
    const LiReference reference = LiPrimitiveReferenceCreate(prim);
    // Each call given a handle of another kind.
    const double o[3] = {0, 0, 0}, z[3] = {0, 0, 1};
    // An empty record is enough here. On a live shader LiShaderSetArg answers a bad argument for
    // one, so the bad handle expected below also shows that the handle is checked before the
    // record.
    _data d{};
    EXPECT_EQ(LiViewSet(prim), LI_STATUS_BAD_HANDLE);
    EXPECT_EQ(LiDriverSet(view), LI_STATUS_BAD_HANDLE);
    EXPECT_EQ(LiPrimitiveSetMaterial(prim, shader), LI_STATUS_BAD_HANDLE);
    EXPECT_EQ(LiPrimitiveSetTransform(prim, material), LI_STATUS_BAD_HANDLE);
    EXPECT_EQ(LiPrimitiveSetTextureSpace(prim, material), LI_STATUS_BAD_HANDLE);
    EXPECT_EQ(LiTransformRotateAxis(view, o, z, 1), LI_STATUS_BAD_HANDLE);
    EXPECT_EQ(LiShaderSetArg(material, "a", &d), LI_STATUS_BAD_HANDLE);
    EXPECT_EQ(LiPrimitiveGetProperty(reference, property, &d), LI_STATUS_BAD_HANDLE);
    EXPECT_EQ(LiPrimitiveReferenceDestroy(prim, 1), LI_STATUS_BAD_HANDLE);
    EXPECT_EQ(LiMaterialSetShader(material, transform), LI_STATUS_BAD_HANDLE);
    // Taken while the first primitive and the view still live. Later one primitive goes and one
    // comes, so that count ends equal, while the view is not replaced and its count ends one
    // lower.
    const auto before = live();
    // Gone: destroyed once, refused after, also when a new object takes the same slot.
    EXPECT_EQ(LiPrimitiveDestroy(prim), LI_STATUS_OK);
    EXPECT_EQ(LiPrimitiveDestroy(prim), LI_STATUS_BAD_HANDLE);
    // Made straight after the destroy, when the freed slot is there to be taken. The new handle
    // must still differ from the old one, or the old one would quietly reach the new triangle.
    const LiPrimitive again = triangle(5);
    EXPECT_NE(again, prim);
    EXPECT_EQ(LiPrimitiveSetSidedness(prim, 1), LI_STATUS_BAD_HANDLE);
    EXPECT_EQ(LiPrimitiveSetSidedness(again, 1), LI_STATUS_OK);
    EXPECT_EQ(LiViewDestroy(view), LI_STATUS_OK);
    EXPECT_EQ(LiViewSet(view), LI_STATUS_BAD_HANDLE);
    EXPECT_EQ(LiShaderDestroy(shader), LI_STATUS_OK);
    EXPECT_EQ(LiShaderGetArg(shader, "a", &d), LI_STATUS_BAD_HANDLE);
    EXPECT_EQ(LiTransformDestroy(transform), LI_STATUS_OK);
    EXPECT_EQ(LiTransformDestroy(transform), LI_STATUS_BAD_HANDLE);
    EXPECT_EQ(LiMaterialDestroy(material), LI_STATUS_OK);
    // The copy of a destroyed material is refused with 0, as the call returns a handle.
    EXPECT_EQ(LiMaterialCopy(material), 0u);
    // The reference outlived its primitive: it is still there, its primitive refused.
    EXPECT_EQ(LiPrimitiveSetSidedness(LiPrimitiveReferenceGetPrimitive(reference), 1), LI_STATUS_BAD_HANDLE);
    // Zero is what failed calls return, so passing one on unchecked has to be refused too. The
    // handle with all bits set tries the other end of the range.
    EXPECT_EQ(LiPrimitiveDestroy(0), LI_STATUS_BAD_HANDLE);
    EXPECT_EQ(LiPrimitiveDestroy(~0ull), LI_STATUS_BAD_HANDLE);
    auto after = live();
    EXPECT_EQ(after[LI_KIND_PRIMITIVE], before[LI_KIND_PRIMITIVE]);
    EXPECT_EQ(after[LI_KIND_VIEW], before[LI_KIND_VIEW] - 1);
}

// Calls per function number, used as the index: 1 to 15 are asked, and entry 0 is there to show
// that 0 is not.
int32_t entry_functions[16];

// A driver's entry answers one question per call by filling the record. The strings are literals,
// so the pointers stay valid after the return, and a question it has no answer for gets the type
// LI_DATA_NONE.
int sample_entry(int32_t function, _data* data)
{
    entry_functions[function]++;
    switch (function) {
    case 3: data->type = LI_DATA_INT, data->value.i = 8; break;
    case 6: data->type = LI_DATA_STRING, data->value.s = "sample"; break;
    case 11: data->type = LI_DATA_STRING, data->value.s = "A sample driver"; break;
    case 15: data->type = LI_DATA_INT2, data->value.i = 260995; break;
    default: data->type = LI_DATA_NONE;
    }
    return 0;
}

// Answers nothing, not even function 6, whose answer is the name a driver is found by.
// LiDriverCreate must refuse such an entry.
int nameless_entry(int32_t, _data* data)
{
    data->type = LI_DATA_NONE;
    return 0;
}

TEST_F(Kit, ADriverKeepsTheAnswersOfItsEntry)
{
    // The counters are global, so they are cleared here for the counts of exactly one to hold when
    // the tests are repeated in one process.
    std::memset(entry_functions, 0, sizeof entry_functions);
    const LiDriver d = LiDriverCreate(sample_entry);
    ASSERT_NE(d, 0u);
    // Creating the driver asks each of the 15 questions exactly once. The checks stand before any
    // other use of the driver, so the calls counted are those of the creation.
    for (int f = 1; f <= 15; f++)
        EXPECT_EQ(entry_functions[f], 1) << f;
    EXPECT_EQ(entry_functions[0], 0);
    _data a{};
    ASSERT_EQ(rkit_driver_answer(d, 6, &a), LI_STATUS_OK);
    EXPECT_STREQ(a.value.s, "sample");
    ASSERT_EQ(rkit_driver_answer(d, 3, &a), LI_STATUS_OK);
    EXPECT_EQ(a.type, LI_DATA_INT);
    EXPECT_EQ(a.value.i, 8);
    ASSERT_EQ(rkit_driver_answer(d, 15, &a), LI_STATUS_OK);
    EXPECT_EQ(a.value.i, 260995);
    EXPECT_EQ(LiDriverFindFromName("sample"), d);
    EXPECT_EQ(LiDriverSet(d), LI_STATUS_OK);
    EXPECT_EQ(rkit_current_driver(), d);
    EXPECT_EQ(LiDriverEnable(d), LI_STATUS_OK);
    EXPECT_EQ(LiDriverReset(d), LI_STATUS_OK);
    // Counted after the good driver, so that the two refused creations can be seen to leave no
    // half-made driver behind.
    const int32_t drivers = rkit_live(LI_KIND_DRIVER);
    EXPECT_EQ(LiDriverCreate(nameless_entry), 0u);
    EXPECT_EQ(LiDriverCreate(nullptr), 0u);
    EXPECT_EQ(rkit_live(LI_KIND_DRIVER), drivers);
}

// Callbacks of a two-word property, counting their calls.
LiProperty words2;
int creations, copies, defaults;
const uint32_t default_words[2] = {7, 9};

// Runs while a primitive is being created, so the new handle must already be good for a set. The
// words are local, which works because the set copies them before it returns.
int on_create(LiPrimitive p)
{
    creations++;
    const uint32_t w[2] = {1, 2};
    _data d{};
    d.type = LI_DATA_RECORD;
    d.value.p = const_cast<uint32_t*>(w);
    return LiPrimitiveSetProperty(p, words2, &d);
}

// The words are taken out of the source's record before the destination is written, so the set
// reads from memory of this function and not from the kit's. The type is passed on as the get
// answered it, which must therefore be one that the set accepts.
int on_copy(LiPrimitive source, LiPrimitive destination)
{
    copies++;
    _data d{};
    LiPrimitiveGetProperty(source, words2, &d);
    uint32_t w[2];
    std::memcpy(w, d.value.p, sizeof w);
    d.value.p = w;
    return LiPrimitiveSetProperty(destination, words2, &d);
}

// Answers for a primitive that has no value of its own. It hands out a pointer, not a copy, so the
// words must outlive the call; those of default_words do, being global.
int on_default(LiPrimitive, _data* d)
{
    defaults++;
    d->type = LI_DATA_INT2;
    d->value.p = const_cast<uint32_t*>(default_words);
    return 0;
}

// Reads exactly two words, so the property must have been declared with at least that size. A
// failed get or a null pointer gives an empty vector, which makes the comparison fail instead of
// the read.
std::vector<uint32_t> read_words(LiPrimitive p, LiProperty property)
{
    _data d{};
    if (LiPrimitiveGetProperty(p, property, &d) != LI_STATUS_OK || !d.value.p)
        return {};
    const uint32_t* w = static_cast<const uint32_t*>(d.value.p);
    return {w[0], w[1]};
}

TEST_F(Kit, PropertiesAreCopiedOnSetAndThroughTheirCallbacks)
{
    creations = copies = defaults = 0;
    words2 = LiPrimitiveDeclareProperty("two words", 2, 2);
    // Declaring the same name with the same sizes again gives the same handle, while an empty name
    // or a size of 0 gives none.
    EXPECT_EQ(LiPrimitiveDeclareProperty("two words", 2, 2), words2);
    EXPECT_EQ(LiPrimitiveDeclareProperty("", 2, 2), 0u);
    EXPECT_EQ(LiPrimitiveDeclareProperty("none", 0, 2), 0u);
    const LiPrimitive before = triangle();
    // No callback yet, no value: nothing to give.
    _data d{};
    EXPECT_EQ(LiPrimitiveGetProperty(before, words2, &d), LI_STATUS_NOT_FOUND);
    // The slots used below are 1 for copy, 2 for create and 4 for default. 3 is refused although
    // it is the sum of two of them, so a call sets one callback at a time.
    for (int bad : {0, 3, 5, -1})
        EXPECT_EQ(LiPropertySetCallBack(words2, bad, reinterpret_cast<LiFunction>(on_create)),
                  LI_STATUS_BAD_ARGUMENT);
    // The three callbacks have different signatures and are cast to one type, so the slot number
    // alone tells the kit how to call each. A function put in the wrong slot would be called with
    // the wrong arguments.
    ASSERT_EQ(LiPropertySetCallBack(words2, 2, reinterpret_cast<LiFunction>(on_create)), LI_STATUS_OK);
    ASSERT_EQ(LiPropertySetCallBack(words2, 1, reinterpret_cast<LiFunction>(on_copy)), LI_STATUS_OK);
    ASSERT_EQ(LiPropertySetCallBack(words2, 4, reinterpret_cast<LiFunction>(on_default)), LI_STATUS_OK);
    // A primitive made before the callbacks has no value: the default answers.
    EXPECT_EQ(read_words(before, words2), (std::vector<uint32_t>{7, 9}));
    // The get that failed before the callbacks were set did not count, so this read is the first.
    EXPECT_EQ(defaults, 1);
    const LiPrimitive p = triangle();
    // Still one: registering the callback did not run it for the triangle that already existed.
    EXPECT_EQ(creations, 1);
    EXPECT_EQ(read_words(p, words2), (std::vector<uint32_t>{1, 2}));
    // The kit keeps its own copy of what it was given.
    uint32_t mine[2] = {30, 40};
    d.type = LI_DATA_RECORD;
    d.value.p = mine;
    ASSERT_EQ(LiPrimitiveSetProperty(p, words2, &d), LI_STATUS_OK);
    // Changed after the set. Had the kit kept the pointer, the next read would give 99 and 40.
    mine[0] = 99;
    EXPECT_EQ(read_words(p, words2), (std::vector<uint32_t>{30, 40}));
    // The pointer is still good and only the type is wrong. The values read from the copy further
    // down show that the refused set changed nothing.
    d.type = LI_DATA_INT;
    EXPECT_EQ(LiPrimitiveSetProperty(p, words2, &d), LI_STATUS_BAD_ARGUMENT);
    // A copy has a record of its own.
    const LiPrimitive q = LiPrimitiveCopy(p);
    ASSERT_NE(q, 0u);
    EXPECT_EQ(copies, 1);
    // Copying runs the copy callback in place of the create callback, so the copy does not start
    // from the words 1 and 2.
    EXPECT_EQ(creations, 1);
    EXPECT_EQ(read_words(q, words2), (std::vector<uint32_t>{30, 40}));
    uint32_t other[2] = {5, 6};
    d.type = LI_DATA_RECORD;
    d.value.p = other;
    LiPrimitiveSetProperty(q, words2, &d);
    EXPECT_EQ(read_words(p, words2), (std::vector<uint32_t>{30, 40}));
    EXPECT_EQ(read_words(q, words2), (std::vector<uint32_t>{5, 6}));
    double v[9];
    EXPECT_EQ(rkit_primitive_vertices(q, v, 3), 3);
    // Entry 3 is the x of the second point, which is 1 for a triangle begun at x = 0.
    EXPECT_EQ(v[3], 1.0);
    // A second property without callbacks is copied word for word and kept apart.
    const LiProperty one = LiPrimitiveDeclareProperty("one word", 1, 2);
    uint32_t w1 = 77;
    // The type is still LI_DATA_RECORD from the set on q. Only the pointer changes, to a single
    // word, to match the declared size of 1.
    d.value.p = &w1;
    LiPrimitiveSetProperty(p, one, &d);
    const LiPrimitive r = LiPrimitiveCopy(p);
    ASSERT_EQ(LiPrimitiveGetProperty(r, one, &d), LI_STATUS_OK);
    EXPECT_EQ(*static_cast<uint32_t*>(d.value.p), 77u);
    EXPECT_EQ(read_words(r, words2), (std::vector<uint32_t>{30, 40}));
}

// Random operations on a packed (or sparse) vector P and on a std::vector give the same values
// after each, across the move from the record's own room (N values; none) to a block and back
// by copies and moves. Values below range (a range of 3 makes a triangle's list often the
// shared triple 0 1 2).
template <class T, uint32_t N, class P = rkit::Packed<T, N>> void packed_follows_vector(uint32_t seed, uint32_t range = 1000)
{
    std::mt19937 rng(seed);
    P p;
    std::vector<T> v;
    auto value = [&] { return T(rng() % range); };
    for (int step = 0; step < 4000; step++) {
        // Eleven cases: 0 and 1 both append a single value and 10 falls to the default, which
        // clears. Appending thus comes up twice as often as any other operation.
        const uint32_t op = rng() % 11;
        // Gives 0 to 3N + 2, so lengths fall below, at and above the record's own room. With N = 9
        // that is 0 to 29.
        const size_t m = rng() % (3 * N + 3);
        // Starting over past 64 values brings the vector back into its own room often. The check
        // comes before the operation, so one insert may still pass the limit.
        if (v.size() > 64)
            p.clear(), v.clear();
        switch (op) {
        case 0:
        case 1: {
            const T x = value();
            p.push_back(x), v.push_back(x);
            break;
        }
        case 2: {
            std::vector<T> more(m);
            for (T& x : more)
                x = value();
            p.insert(p.end(), more.begin(), more.end()), v.insert(v.end(), more.begin(), more.end());
            break;
        }
        case 3: {
            // From its own values, a part of them.
            const size_t from = v.empty() ? 0 : rng() % v.size();
            p.assign(p.data() + from, p.data() + p.size()), v.assign(v.begin() + long(from), v.end());
            break;
        }
        case 4: {
            const T x = value();
            p.assign(m, x), v.assign(m, x);
            break;
        }
        case 5:
            // Growing must fill the new places with zeros, as std::vector does, also where an
            // earlier and longer content had left values.
            p.resize(m), v.resize(m);
            break;
        case 6:
            // Done to the packed vector alone: room may change, the values may not.
            p.reserve(m + v.size());
            break;
        case 7: {
            // Copy construction, then move assignment onto an object that still holds its old
            // values, which must be released or replaced.
            P copy(p);
            p = std::move(copy);
            break;
        }
        case 8: {
            P moved(std::move(p));
            // std::vector's move constructor leaves its source empty and the packed one must do so
            // too. The source is then assigned to, so it has to stay usable after the move.
            ASSERT_TRUE(p.empty());
            p = moved;
            break;
        }
        case 9:
            p = std::vector<T>(v);
            break;
        default:
            p.clear(), v.clear();
        }
        // The size is compared first, so a wrong length is reported as such. A failed assertion
        // leaves only this function, and the caller goes on with its next call.
        ASSERT_EQ(p.size(), v.size()) << "step " << step << " op " << op;
        ASSERT_EQ(std::vector<T>(p), v) << "step " << step << " op " << op;
    }
}

TEST(KitPacked, FollowsAVectorOnRandomOperations)
{
    // The seeds are fixed, so a failure comes back with the same step and operation on the next
    // run.
    for (uint32_t seed = 1; seed <= 5; seed++) {
        packed_follows_vector<double, 9>(seed);
        packed_follows_vector<uint32_t, 3>(seed);
        packed_follows_vector<uint32_t, 2>(seed);
        packed_follows_vector<uint64_t, 1>(seed);
        // The sparse form has no room of its own, so here the number serves only to bound the
        // random lengths.
        packed_follows_vector<double, 1, rkit::Sparse<double>>(seed);
        packed_follows_vector<uint32_t, 2, rkit::Sparse<uint32_t>>(seed);
        packed_follows_vector<uint64_t, 1, rkit::Sparse<uint64_t>>(seed);
        // With a range of 3 each value is 0, 1 or 2, so three appended to an empty list make 0 1 2
        // once in 27 times. With the default range of 1000 this hardly ever happens.
        packed_follows_vector<uint32_t, 1, rkit::Triangles>(seed, 3);
        packed_follows_vector<uint32_t, 1, rkit::Triangles>(seed);
    }
}

// A triangle's list that names the shared triple is changed through a copy of it: the triple
// and every other list naming it stay 0 1 2.
TEST(KitPacked, TheSharedTripleStaysWhenAListChanges)
{
    // The lists reach 0 1 2 by different ways: a value by value, b by copy, c by assignment, d by
    // one insert and e by assignment at the end.
    rkit::Triangles a;
    for (uint32_t c : {0u, 1u, 2u})
        a.push_back(c);
    rkit::Triangles b = a, c;
    c = std::vector<uint32_t>{0, 1, 2};
    // A write through the index has to give b a list of its own first, or the 7 would show in the
    // others that name the same triple.
    b[1] = 7;
    a.push_back(3);
    c.clear();
    rkit::Triangles d;
    const uint32_t triple[3] = {0, 1, 2};
    // Made after b, a and c were changed, so that damage done to the shared triple by any of them
    // could show here.
    d.insert(d.end(), triple, triple + 3);
    EXPECT_EQ(std::vector<uint32_t>(a), (std::vector<uint32_t>{0, 1, 2, 3}));
    EXPECT_EQ(std::vector<uint32_t>(b), (std::vector<uint32_t>{0, 7, 2}));
    EXPECT_TRUE(c.empty());
    EXPECT_EQ(std::vector<uint32_t>(d), (std::vector<uint32_t>{0, 1, 2}));
    // Shortening is a change as well. The list e, made after it, must still read all three values.
    d.resize(2);
    EXPECT_EQ(std::vector<uint32_t>(d), (std::vector<uint32_t>{0, 1}));
    rkit::Triangles e;
    e = std::vector<uint32_t>{0, 1, 2};
    EXPECT_EQ(std::vector<uint32_t>(e), (std::vector<uint32_t>{0, 1, 2}));
}

// A material's shaders, set in random class orders, copied and moved, against a table of them.
TEST(KitPacked, AMaterialHoldsItsShadersByClass)
{
    std::mt19937 rng(11);
    for (int round = 0; round < 200; round++) {
        rkit::Material m;
        // What each class should hold, with 0 for a class never set.
        LiShader want[8] = {};
        // Twelve sets over eight classes must hit some class again, so replacing a shader is tried
        // in every round and not just adding one.
        for (int step = 0; step < 12; step++) {
            const int32_t c = int32_t(rng() % 8);
            // Adding 1 keeps the value off 0, which means no shader and could not be told from a
            // class left unset.
            const LiShader s = LiShader(rng() % 100000 + 1);
            m.set_shader(c, s);
            want[c] = s;
            // The steps take turns: copy construction with move assignment, then copy assignment
            // with move construction, then none, so that sets also follow one another directly.
            if (step % 3 == 0) {
                rkit::Material copy(m);
                m = std::move(copy);
            } else if (step % 3 == 1) {
                rkit::Material other;
                other = m;
                rkit::Material moved(std::move(other));
                m = moved;
            }
            // All eight classes are checked after each step, so a set that displaces a neighbour's
            // shader is found at once.
            for (int32_t k = 0; k < 8; k++)
                ASSERT_EQ(m.shader(k), want[k]) << "round " << round << " step " << step;
        }
    }
}

TEST_F(Kit, PrimitivesRefuseWhatTheyCannotHold)
{
    const double p[9] = {0, 0, 0, 1, 0, 0, 0, 1, 0};
    _data r{};
    r.type = LI_DATA_TRIPLES;
    r.value.p = const_cast<double*>(p);
    const int32_t position = LI_TOKEN_POSITION, normal = LI_TOKEN_NORMAL, other = 1026;
    // The same pointer as the good record, so that nothing but the type is wrong.
    _data wrong = r;
    wrong.type = LI_DATA_INT;
    // Each case is wrong in one way: two points only, no tokens, a token not taken, a normal
    // without a position, a position record of the wrong type, and no token array. The valid call
    // after the loop shows that the rest of the arguments are good.
    const struct {
        int32_t count, tokens;
        const int32_t* token;
        const _data* record;
    } cases[] = {{2, 1, &position, &r}, {3, 0, &position, &r}, {3, 1, &other, &r},
                 {3, 1, &normal, &r},   {3, 1, &position, &wrong}, {3, 1, nullptr, &r}};
    const auto before = live();
    for (const auto& c : cases)
        EXPECT_EQ(LiPrimitiveCreatePolygon(c.count, c.tokens, c.token, c.record), 0u);
    EXPECT_EQ(live(), before);
    // The status is that of the latest failure, so this speaks for the last case, the null token
    // array.
    EXPECT_EQ(rkit_last_status(), LI_STATUS_BAD_ARGUMENT);
    const LiPrimitive prim = LiPrimitiveCreatePolygon(3, 1, &position, &r);
    EXPECT_EQ(LiPrimitiveSetSidedness(prim, 3), LI_STATUS_BAD_ARGUMENT);
    const LiShader colour = LiShaderCreate(LI_SHADER_COLOUR, "plain");
    // The colour shader is alive, so its handle is good and its class is what is wrong. A handle
    // of another kind would give a bad handle instead.
    EXPECT_EQ(LiPrimitiveSetTextureSpace(prim, colour), LI_STATUS_BAD_ARGUMENT);
}

// The chain is a ring with no null end, so the walk takes the first reference before testing and
// stops on coming back to it. The limit of 1000 ends the walk if a broken chain never returns to
// its start.
std::vector<LiPrimitive> walk(LiReference list)
{
    std::vector<LiPrimitive> out;
    LiReference r = list;
    do {
        out.push_back(LiPrimitiveReferenceGetPrimitive(r));
        r = LiPrimitiveReferenceGetNext(r);
    } while (r != list && out.size() < 1000);
    return out;
}

TEST_F(Kit, ReferenceChainsAreCircularInTheOrderAppended)
{
    std::vector<LiPrimitive> prims;
    LiReference list = 0;
    for (int i = 0; i < 6; i++) {
        prims.push_back(triangle(i));
        list = LiPrimitiveReferenceAppend(list, LiPrimitiveReferenceCreate(prims.back()));
    }
    // The walk from the returned handle begins with the first primitive appended, so that handle
    // names the first reference of the ring and stays the same as more are added.
    EXPECT_EQ(walk(list), prims);
    // A chain appended to a chain; then the list given to itself is refused and unchanged.
    LiReference second = 0;
    std::vector<LiPrimitive> more;
    for (int i = 0; i < 3; i++) {
        more.push_back(triangle(10 + i));
        second = LiPrimitiveReferenceAppend(second, LiPrimitiveReferenceCreate(more.back()));
    }
    const LiReference last_of_second = second;
    EXPECT_EQ(LiPrimitiveReferenceAppend(list, second), list);
    std::vector<LiPrimitive> all = prims;
    all.insert(all.end(), more.begin(), more.end());
    EXPECT_EQ(walk(list), all);
    // After the join both handles name references inside one ring. Linking that ring to itself
    // would cut it apart, so both directions must be refused and the order kept.
    EXPECT_EQ(LiPrimitiveReferenceAppend(list, last_of_second), 0u);
    EXPECT_EQ(LiPrimitiveReferenceAppend(second, list), 0u);
    EXPECT_EQ(walk(list), all);
    // Destroyed with its primitives, or leaving them.
    EXPECT_EQ(LiPrimitiveListSet(list), LI_STATUS_OK);
    EXPECT_EQ(rkit_scene(), list);
    const int32_t primitives = rkit_live(LI_KIND_PRIMITIVE);
    EXPECT_EQ(LiPrimitiveReferenceDestroy(list, 0), LI_STATUS_OK);
    EXPECT_EQ(rkit_live(LI_KIND_REFERENCE), 0);
    EXPECT_EQ(rkit_live(LI_KIND_PRIMITIVE), primitives);
    // The list was the current scene. Destroying it has to clear the scene too, or the kit would
    // go on holding the handle of a gone list.
    EXPECT_EQ(rkit_scene(), 0u);
    // The primitives survived the destroy with flag 0, so one call can put the same nine into a
    // new ring in the same order. Flag 1 then takes them along.
    const LiReference again = LiPrimitiveListCreate(int32_t(all.size()), all.data());
    EXPECT_EQ(walk(again), all);
    EXPECT_EQ(LiPrimitiveReferenceDestroy(again, 1), LI_STATUS_OK);
    EXPECT_EQ(rkit_live(LI_KIND_PRIMITIVE), 0);
    EXPECT_EQ(rkit_live(LI_KIND_REFERENCE), 0);
    // A list of a gone primitive makes nothing.
    const auto before = live();
    // The handles are all dead now, and the counts must show that no references made on the way
    // were left behind. An empty list is refused as well.
    EXPECT_EQ(LiPrimitiveListCreate(int32_t(all.size()), all.data()), 0u);
    EXPECT_EQ(LiPrimitiveListCreate(0, all.data()), 0u);
    EXPECT_EQ(live(), before);
}

// p turned by a degrees about the unit axis k through c (Rodrigues).
std::array<double, 3> rodrigues(const double* p, const double* c, const double* axis, double a)
{
    // The axis may have any length except 0, which would divide by zero here. The random axes
    // below are not normalised.
    const double n = std::sqrt(axis[0] * axis[0] + axis[1] * axis[1] + axis[2] * axis[2]);
    const double k[3] = {axis[0] / n, axis[1] / n, axis[2] / n};
    const double v[3] = {p[0] - c[0], p[1] - c[1], p[2] - c[2]};
    const double t = a * M_PI / 180, cs = std::cos(t), sn = std::sin(t);
    const double kv = k[0] * v[0] + k[1] * v[1] + k[2] * v[2];
    // The cross product of the axis and the arm, which gives a right-handed turn. For p = (1,0,0),
    // the centre at the origin, the z axis and 90 degrees, it is (0,1,0) and kv is 0, so the
    // result is (0,1,0) up to rounding.
    const double kx[3] = {k[1] * v[2] - k[2] * v[1], k[2] * v[0] - k[0] * v[2], k[0] * v[1] - k[1] * v[0]};
    std::array<double, 3> r;
    for (int i = 0; i < 3; i++)
        r[size_t(i)] = c[i] + v[i] * cs + kx[i] * sn + k[i] * kv * (1 - cs);
    return r;
}

// Takes the matrix row by row, for column vectors, with the shift in entries 3, 7 and 11. The
// fourth row is not read, so the matrix must be affine.
std::array<double, 3> apply(const double* m, const double* p)
{
    std::array<double, 3> r;
    for (int i = 0; i < 3; i++)
        r[size_t(i)] = m[4 * i] * p[0] + m[4 * i + 1] * p[1] + m[4 * i + 2] * p[2] + m[4 * i + 3];
    return r;
}

TEST_F(Kit, RotationsAboutAnAxisAgreeWithRodriguesOnRandomCases)
{
    std::mt19937 g(17);
    std::uniform_real_distribution<double> u(-10, 10), angle(-360, 360);
    const LiPrimitive prim = triangle();
    for (int c = 0; c < 200; c++) {
        // Values in braces are evaluated from left to right, so the fixed seed gives the same
        // cases with the same compiler and library on each run.
        const double centre[3] = {u(g), u(g), u(g)}, axis[3] = {u(g), u(g), u(g)};
        const double a = angle(g), b = angle(g);
        const LiTransform t = LiTransformCreate();
        ASSERT_EQ(LiTransformRotateAxis(t, centre, axis, a), LI_STATUS_OK);
        // A second turn about another axis composes after the first.
        const double centre2[3] = {u(g), u(g), u(g)}, axis2[3] = {u(g), u(g), u(g)};
        ASSERT_EQ(LiTransformRotateAxis(t, centre2, axis2, b), LI_STATUS_OK);
        ASSERT_EQ(LiPrimitiveSetTransform(prim, t), LI_STATUS_OK);
        double m[16];
        ASSERT_EQ(rkit_primitive_transform(prim, m), LI_STATUS_OK);
        const double p[3] = {u(g), u(g), u(g)};
        // The expected point takes the two turns in the order the calls were made. Turns about
        // different axes do not commute in general, so a product taken the other way round would
        // show.
        const auto first = rodrigues(p, centre, axis, a);
        const auto expected = rodrigues(first.data(), centre2, axis2, b);
        const auto got = apply(m, p);
        // The two ways round differently, so they are compared within a tolerance and not bit for
        // bit.
        for (int i = 0; i < 3; i++)
            EXPECT_NEAR(got[size_t(i)], expected[size_t(i)], 1e-9) << c;
        LiTransformDestroy(t);
    }
    // The primitive keeps its copy of the matrix after the transform goes.
    double m[16];
    EXPECT_EQ(rkit_primitive_transform(prim, m), LI_STATUS_OK);
    const LiTransform t = LiTransformCreate();
    const double o[3] = {0, 0, 0}, zero[3] = {0, 0, 0}, z[3] = {0, 0, 1};
    // An axis of length 0 has no direction and an angle that is not a number has no turn, so both
    // must be refused before they can spoil the matrix.
    EXPECT_EQ(LiTransformRotateAxis(t, o, zero, 30), LI_STATUS_BAD_ARGUMENT);
    EXPECT_EQ(LiTransformRotateAxis(t, o, z, NAN), LI_STATUS_BAD_ARGUMENT);
    EXPECT_EQ(LiPrimitiveSetTransform(prim, 0), LI_STATUS_OK);
    double identity[16];
    rkit_primitive_transform(prim, identity);
    // Setting the transform to 0 takes it away, which reads back as the identity: entries 0, 5, 10
    // and 15 are the diagonal of a 4 by 4 matrix.
    for (int i = 0; i < 16; i++)
        EXPECT_EQ(identity[i], i % 5 == 0 ? 1.0 : 0.0);
}

// A copy and its primitive each keep their own transform whatever the other is given later;
// many primitives made one after another keep their points, each its own, however far the
// store grows, and each destroyed one's handle is refused.
TEST_F(Kit, CopiesKeepTheirTransformsAndPrimitivesTheirPoints)
{
    // The centre is off the origin, so both matrices hold a shift as well as a turn and differ in
    // more than one part.
    const double o[3] = {1, 2, 3}, z[3] = {0, 0, 1}, x[3] = {1, 0, 0};
    const LiTransform a = LiTransformCreate(), b = LiTransformCreate();
    ASSERT_EQ(LiTransformRotateAxis(a, o, z, 30), LI_STATUS_OK);
    ASSERT_EQ(LiTransformRotateAxis(b, o, x, 70), LI_STATUS_OK);
    const LiPrimitive p = triangle();
    ASSERT_EQ(LiPrimitiveSetTransform(p, a), LI_STATUS_OK);
    double ma[16], mb[16], got[16];
    ASSERT_EQ(rkit_primitive_transform(p, ma), LI_STATUS_OK);
    const LiPrimitive q = LiPrimitiveCopy(p);
    ASSERT_NE(q, 0u);
    ASSERT_EQ(rkit_primitive_transform(q, got), LI_STATUS_OK);
    // Compared byte for byte: a copy hands the matrix on and does not compute it again.
    EXPECT_EQ(std::memcmp(got, ma, sizeof ma), 0);
    ASSERT_EQ(LiPrimitiveSetTransform(q, b), LI_STATUS_OK);
    ASSERT_EQ(rkit_primitive_transform(q, mb), LI_STATUS_OK);
    EXPECT_NE(std::memcmp(mb, ma, sizeof ma), 0);
    // Giving the copy a new transform must leave the primitive's own matrix alone, and clearing
    // the primitive's below must leave the copy's alone. Either would fail if one wrote into a
    // matrix the two share.
    ASSERT_EQ(rkit_primitive_transform(p, got), LI_STATUS_OK);
    EXPECT_EQ(std::memcmp(got, ma, sizeof ma), 0);
    ASSERT_EQ(LiPrimitiveSetTransform(p, 0), LI_STATUS_OK);
    ASSERT_EQ(rkit_primitive_transform(q, got), LI_STATUS_OK);
    EXPECT_EQ(std::memcmp(got, mb, sizeof mb), 0);
    // A copy's matrix outlives the primitive it was copied from, and copies of copies.
    const LiPrimitive r = LiPrimitiveCopy(q), s = LiPrimitiveCopy(q);
    ASSERT_EQ(LiPrimitiveDestroy(q), LI_STATUS_OK);
    ASSERT_EQ(LiPrimitiveDestroy(s), LI_STATUS_OK);
    ASSERT_EQ(rkit_primitive_transform(r, got), LI_STATUS_OK);
    EXPECT_EQ(std::memcmp(got, mb, sizeof mb), 0);
    LiTransformDestroy(a);
    LiTransformDestroy(b);

    constexpr int n = 20000;
    std::vector<LiPrimitive> made(n);
    const int32_t token = LI_TOKEN_POSITION;
    for (int i = 0; i < n; i++) {
        // For i = 7 the points are (7,0,0), (8,0,0) and (7,1,0), so each primitive can be told
        // from the others when read back.
        const double v[9] = {double(i), 0, 0, double(i) + 1, 0, 0, double(i), 1, 0};
        _data d{};
        d.type = LI_DATA_TRIPLES;
        d.value.p = const_cast<double*>(v);
        made[size_t(i)] = LiPrimitiveCreatePolygon(3, 1, &token, &d);
        ASSERT_NE(made[size_t(i)], 0u);
        // Every third one goes as soon as it is made, so later ones are created while freed places
        // are waiting and the store grows and reuses in turn. Its dead handle stays in the list
        // for the check below.
        if (i % 3 == 0) {
            ASSERT_EQ(LiPrimitiveDestroy(made[size_t(i)]), LI_STATUS_OK);
        }
    }
    for (int i = 0; i < n; i++) {
        double v[9] = {};
        if (i % 3 == 0) {
            // The vertex count is -1 for a refused handle, which cannot be confused with a count
            // of points.
            EXPECT_EQ(rkit_primitive_vertices(made[size_t(i)], v, 3), -1) << i;
            continue;
        }
        ASSERT_EQ(rkit_primitive_vertices(made[size_t(i)], v, 3), 3) << i;
        // Entries 0, 3 and 7 are the x of the first point, the x of the second and the y of the
        // third. The first two depend on i, so points taken from another primitive would show.
        EXPECT_EQ(v[0], double(i));
        EXPECT_EQ(v[3], double(i) + 1);
        EXPECT_EQ(v[7], 1.0);
    }
}

TEST_F(Kit, ShadersKeepTheirArgumentsAndMaterialsTheirShaders)
{
    // These two names are unknown until their lws functions are called, whereas "plain" can be
    // created without such a step.
    EXPECT_EQ(LiShaderCreate(LI_SHADER_DISPLACEMENT, "modez"), 0u);
    EXPECT_EQ(rkit_last_status(), LI_STATUS_NOT_FOUND);
    EXPECT_EQ(LiShaderCreate(LI_SHADER_TEXTURE_SPACE, "auto axis xy"), 0u);
    EXPECT_EQ(lws_modez_displacement(), LI_STATUS_OK);
    EXPECT_EQ(lws_auto_axis_xy_texture_space(), LI_STATUS_OK);
    EXPECT_NE(LiShaderCreate(LI_SHADER_DISPLACEMENT, "modez"), 0u);
    EXPECT_NE(LiShaderCreate(LI_SHADER_TEXTURE_SPACE, "auto axis xy"), 0u);
    // A name belongs to its class: modez was made known as a displacement and is not found as a
    // colour.
    EXPECT_EQ(LiShaderCreate(LI_SHADER_COLOUR, "modez"), 0u);
    EXPECT_EQ(LiShaderCreate(0x50009, "plain"), 0u);
    EXPECT_EQ(LiShaderCreate(LI_SHADER_COLOUR, ""), 0u);

    const LiShader s = LiShaderCreate(LI_SHADER_COLOUR, "plain");
    _data colour{};
    colour.type = LI_DATA_COLOUR;
    colour.value.v[0] = 0.7, colour.value.v[1] = 0.6, colour.value.v[2] = 0.5;
    EXPECT_EQ(LiShaderSetArg(s, "background colour", &colour), LI_STATUS_OK);
    std::string path = "/tmp/some/image.tif";
    _data text{};
    text.type = LI_DATA_STRING;
    text.value.s = path.c_str();
    EXPECT_EQ(LiShaderSetArg(s, "file name", &text), LI_STATUS_OK);
    // The new text has the same length, so it overwrites the characters where they are. Had the
    // shader kept the pointer, the name would now read as a row of x.
    path.assign(path.size(), 'x');
    _data got{};
    ASSERT_EQ(LiShaderGetArg(s, "file name", &got), LI_STATUS_OK);
    EXPECT_STREQ(got.value.s, "/tmp/some/image.tif");
    ASSERT_EQ(LiShaderGetArg(s, "background colour", &got), LI_STATUS_OK);
    EXPECT_EQ(got.type, LI_DATA_COLOUR);
    EXPECT_EQ(got.value.v[2], 0.5);
    EXPECT_EQ(LiShaderGetArg(s, "scale", &got), LI_STATUS_NOT_FOUND);
    _data none{};
    // An argument needs a value: the empty record is refused, and "scale" stays unset on this
    // shader.
    EXPECT_EQ(LiShaderSetArg(s, "scale", &none), LI_STATUS_BAD_ARGUMENT);

    // A copy is a shader of its own.
    const LiShader c = LiShaderCopy(s);
    _data scale{};
    scale.type = LI_DATA_DOUBLE;
    scale.value.d = 100;
    // Set on the copy only, so that the original still not finding it shows that the two do not
    // share their arguments.
    LiShaderSetArg(c, "scale", &scale);
    EXPECT_EQ(LiShaderGetArg(s, "scale", &got), LI_STATUS_NOT_FOUND);
    ASSERT_EQ(LiShaderGetArg(c, "file name", &got), LI_STATUS_OK);
    EXPECT_STREQ(got.value.s, "/tmp/some/image.tif");
    int32_t cls = 0;
    const char* name = nullptr;
    ASSERT_EQ(LiShaderEnquire(c, &cls, &name), LI_STATUS_OK);
    EXPECT_EQ(cls, LI_SHADER_COLOUR);
    EXPECT_STREQ(name, "plain");

    // Materials hold one shader per class and share them with their copies.
    const LiMaterial m = LiMaterialCreate();
    const LiShader r = LiShaderCreate(LI_SHADER_REFLECTANCE, "matte");
    EXPECT_EQ(LiMaterialSetShader(m, s), LI_STATUS_OK);
    EXPECT_EQ(LiMaterialSetShader(m, r), LI_STATUS_OK);
    // The shaders s and c are both of the colour class, so c takes the place of s, while the
    // reflectance shader set between them stays.
    EXPECT_EQ(LiMaterialSetShader(m, c), LI_STATUS_OK);
    EXPECT_EQ(LiMaterialGetShader(m, LI_SHADER_COLOUR), c);
    EXPECT_EQ(LiMaterialGetShader(m, LI_SHADER_TRANSPARENCY), 0u);
    const LiMaterial mc = LiMaterialCopy(m);
    EXPECT_EQ(LiMaterialGetShader(mc, LI_SHADER_REFLECTANCE), r);
    EXPECT_EQ(LiMaterialDestroy(m), LI_STATUS_OK);
    // Not found, and not a bad handle: the shader r is still alive after the material that held it
    // was destroyed.
    EXPECT_EQ(LiShaderGetArg(r, "x", &got), LI_STATUS_NOT_FOUND);
    EXPECT_EQ(LiShaderDestroy(r), LI_STATUS_OK);
    // The copied material still named r. A getter must answer 0 for a shader that has gone and not
    // hand out its dead handle.
    EXPECT_EQ(LiMaterialGetShader(mc, LI_SHADER_REFLECTANCE), 0u);

    // A light list is destroyed with its shaders, or without them.
    const LiShader l[2] = {LiShaderCreate(LI_SHADER_LIGHT, "ambient"), LiShaderCreate(LI_SHADER_LIGHT, "distant")};
    const int32_t shaders = rkit_live(LI_KIND_SHADER);
    // Two lists over the same two shaders: the first goes without them, so the second can still
    // take them along when it goes.
    const LiShaderList a = LiShaderListCreate(2, l), b = LiShaderListCreate(2, l);
    EXPECT_EQ(LiShaderReferenceDestroy(a, 0), LI_STATUS_OK);
    EXPECT_EQ(rkit_live(LI_KIND_SHADER), shaders);
    EXPECT_EQ(LiShaderReferenceDestroy(b, 1), LI_STATUS_OK);
    EXPECT_EQ(rkit_live(LI_KIND_SHADER), shaders - 2);
    EXPECT_EQ(rkit_live(LI_KIND_SHADER_LIST), 0);
    // Both shaders went with the second list, so a new list of them must be refused.
    EXPECT_EQ(LiShaderListCreate(2, l), 0u);
}

// An armed name fails one call and is spent. The failing call must change nothing, and the same
// call made again must succeed without any clearing.
TEST_F(Kit, TheFailureSwitchFailsTheNamedCallOnce)
{
    const auto before = live();
    rkit_fail_call("LiViewCreate");
    EXPECT_EQ(LiViewCreate(), 0u);
    EXPECT_EQ(rkit_last_status(), LI_STATUS_NO_MEMORY);
    EXPECT_EQ(live(), before);
    EXPECT_NE(LiViewCreate(), 0u);
    rkit_fail_call("LiControlSet");
    _data d{};
    d.type = LI_DATA_FLAG;
    d.value.i = 1;
    EXPECT_EQ(LiControlSet(0x1A0011, &d), LI_STATUS_NO_MEMORY);
    // The failed set must not have stored its value, so the control is still unknown until the
    // second set.
    EXPECT_EQ(rkit_control(0x1A0011, &d), LI_STATUS_NOT_FOUND);
    EXPECT_EQ(LiControlSet(0x1A0011, &d), LI_STATUS_OK);
    // A fresh record, so that the type and value checked come from the kit and not from what d was
    // given.
    _data back{};
    ASSERT_EQ(rkit_control(0x1A0011, &back), LI_STATUS_OK);
    EXPECT_EQ(back.type, LI_DATA_FLAG);
    EXPECT_EQ(back.value.i, 1);
}

TEST(KitLife, TheEnvironmentNamesACallToFail)
{
    setenv("ZV_RKIT_ECHEC", "LiSystemStart", 1);
    ASSERT_EQ(LiInitialise(), LI_STATUS_OK);
    // Removed before LiSystemStart, which fails all the same: the variable is read during
    // LiInitialise and the name is kept from there.
    unsetenv("ZV_RKIT_ECHEC");
    EXPECT_EQ(LiSystemStart(), LI_STATUS_NO_MEMORY);
    EXPECT_EQ(LiSystemStart(), LI_STATUS_OK);
    LiTerminate();
    setenv("ZV_RKIT_ECHEC", "LiInitialise", 1);
    // The start itself can be named too, so the variable has to be read before the start can
    // succeed.
    EXPECT_EQ(LiInitialise(), LI_STATUS_NO_MEMORY);
    unsetenv("ZV_RKIT_ECHEC");
    EXPECT_EQ(rkit_live(LI_KIND_DRIVER), 0);
    // This test has no fixture to tidy up after it, so it clears the switch itself.
    rkit_fail_call(nullptr);
}

TEST_F(Kit, TheJournalKeepsEveryCallInOrder)
{
    // Turned on after SetUp has started the kit, so the journal begins with the first call of this
    // test.
    rkit_journal(1);
    const LiView v = LiViewCreate();
    LiViewSet(v);
    LiViewDestroy(v);
    const LiPrimitive p = triangle();
    // The list call also makes a reference for the primitive, yet the journal expects one entry
    // for it: work done inside a call adds no entries of its own.
    LiPrimitiveListCreate(1, &p);
    std::vector<std::string> calls;
    for (int32_t i = 0; i < rkit_journal_size(); i++)
        calls.push_back(rkit_journal_at(i));
    EXPECT_EQ(calls, (std::vector<std::string>{"LiViewCreate", "LiViewSet", "LiViewDestroy",
                                               "LiPrimitiveCreatePolygon", "LiPrimitiveListCreate"}));
    // An index past the end gives null, so a reader must stay below rkit_journal_size before
    // making a string of the answer.
    EXPECT_EQ(rkit_journal_at(99), nullptr);
}

} // namespace

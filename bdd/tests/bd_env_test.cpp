// Environment records (materials, machines, tools, obstacles) and the raw-stock stack, on a real
// database opened in a temporary directory.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "bd_test.h"
#include "bdd.h"
#include "zvtest.h"

namespace {

using namespace bdtest;

// Copies the values into memory from mallocC, so that a library record can take the array over and
// release it, and bytes_in_use() counts it.
template <class T>
T* tracked(std::initializer_list<T> v)
{
    T* p = (T*)mallocC((unsigned int)(v.size() * sizeof(T)));
    std::copy(v.begin(), v.end(), p);
    return p;
}

// Numbers follow the index: ent runs from 10 to 20 and ree from `first` to first + 20. Two
// materials with different `first` values therefore differ in all their reals as well as in their
// name.
MATIERE material(const char* name, double first)
{
    MATIERE m;
    init_matiere(&m);
    std::strcpy(m.str[0], name);
    std::strcpy(m.str[3], "grade");
    for (int k = 0; k < 11; k++)
        m.ent[k] = 10 + k;
    for (int k = 0; k < 21; k++)
        m.ree[k] = first + k;
    return m;
}

// The name sits in str[0], which the search by name looks at. Texts 0 and 16 are filled so that
// comparisons reach the far end of the list.
OUTIL tool(const char* name, double diameter)
{
    OUTIL o;
    init_outil(&o);
    o.typout = 3;
    std::strcpy(o.str[0], name);
    std::strcpy(o.str[16], "holder");
    for (int k = 0; k < 16; k++)
        o.ent[k] = k;
    o.ree[0] = diameter;
    o.ree[20] = 0.5;
    return o;
}

// A machine whose arrays come from the tracked allocator; nested blocks of 2 fields.
MACHINE machine(const char* name, double speed, int nested)
{
    MACHINE m;
    init_machine(&m);
    // Each count belongs to one array: nbe to ent, nbr to ree, nbs to str and nbg to glo. The
    // arrays are later freed by these counts, so count and array must change together.
    m.nbe = 3;
    m.nbr = 2;
    m.nbs = 2;
    m.nbg = nested;
    m.ent = tracked<int32_t>({1, 2, 3});
    m.ree = tracked<double>({speed, 0.25});
    m.str = (CH80*)mallocC(2 * sizeof(CH80));
    std::memset(m.str, 0, 2 * sizeof(CH80));
    std::strcpy(m.str[0], name);
    std::strcpy(m.str[1], "controller");
    m.glo = nullptr;
    if (nested) {
        alloue_champs_globale(nested, GLO_GLOBALE, (char**)&m.glo);
        for (int g = 0; g < nested; g++) {
            // Each nested block holds two integers and one real. The first integer is 7 + g, so
            // the blocks differ from each other in value but not in layout.
            GLOBALE* b = &m.glo[g];
            alloue_stucture_globale(2, b);
            b->typ[0] = GLO_INT4;
            b->nbe[0] = 2;
            alloue_champs_globale(2, GLO_INT4, &b->chp[0]);
            int32_t v[2] = {7 + g, 8};
            // The field pointers are plain char pointers, so the values are copied in bytewise.
            std::memcpy(b->chp[0], v, sizeof v);
            b->typ[1] = GLO_REEL8;
            b->nbe[1] = 1;
            alloue_champs_globale(1, GLO_REEL8, &b->chp[1]);
            double d = 1.5;
            std::memcpy(b->chp[1], &d, sizeof d);
        }
    }
    return m;
}

// Releases the arrays of a machine the caller owns.
void free_machine(MACHINE& m)
{
    // Each array is freed with the count and type it was allocated with. Not for a machine that
    // maj_machine_env has accepted or failed on: its arrays are then no longer the caller's.
    desalloue_champs_globale(m.nbe, GLO_INT4, (char*)m.ent);
    desalloue_champs_globale(m.nbr, GLO_REEL8, (char*)m.ree);
    desalloue_champs_globale(m.nbs, GLO_TXT80, (char*)m.str);
    desalloue_champs_globale(m.nbg, GLO_GLOBALE, (char*)m.glo);
    init_machine(&m);
}

// An obstacle whose arrays live in vectors: two contours in slot 1, one in slot 5, two faces.
struct ObstacleData {
    // The sizes have to agree. Slot 1 has contours of 2 and 3 points, so 5 points or 15 reals in
    // pts1; slot 5 has one of 2 points, so 6 reals. Colours, trajectories, layers and frc have one
    // entry per contour.
    std::vector<int32_t> nbp1{2, 3}, cou1{4, 5}, nbp5{2}, cou5{9};
    std::vector<int16_t> tra1{1, 2}, lay1{3, 4}, frc1{0, 1}, tra5{1}, lay5{2}, frc5{3};
    std::vector<double> pts1, pts5;
    std::vector<int16_t> fce{6, 7};
    // Per face: 3 + 4 = 7 vertices give 21 reals in pol, and 1 + 1 = 2 normals give 6 reals in
    // nor. The reader refuses records whose sums do not match.
    std::vector<int32_t> npg{3, 4}, npn{1, 1};
    std::vector<double> pol, nor{0, 0, 1, 0, 0, -1};
    std::vector<MTXCONV> mtx;
    OBSTACLE o{};

    explicit ObstacleData(const char* name, int typ = 2)
    {
        for (int k = 0; k < 15; k++)
            pts1.push_back(0.5 * k);
        for (int k = 0; k < 6; k++)
            pts5.push_back(-1.0 * k);
        for (int k = 0; k < 21; k++)
            pol.push_back(0.1 * k);
        // Has to come before point(), which sets slots 1 and 5 alone and leaves the other six as
        // the initialisation made them.
        init_obstacle(&o);
        std::strcpy(o.nom, name);
        o.typ = typ;
        for (int k = 0; k < 9; k++)
            o.fca[k] = 1.0 + k;
        // Called after the vectors are filled, because push_back can move their storage and leave
        // earlier pointers invalid.
        point();
    }
    // Re-points the record at the vectors (after a test changed one of them).
    void point()
    {
        // The contour, face and placement counts come from the vector sizes, so a test that
        // lengthens nbp5 must lengthen its companion vectors too before calling point().
        o.nbc[1] = (int32_t)nbp1.size();
        o.nbp[1] = nbp1.data();
        o.cou[1] = cou1.data();
        o.tra[1] = tra1.data();
        o.lay[1] = lay1.data();
        o.frc[1] = frc1.data();
        o.pts[1] = pts1.data();
        o.nbc[5] = (int32_t)nbp5.size();
        o.nbp[5] = nbp5.data();
        o.cou[5] = cou5.data();
        o.tra[5] = tra5.data();
        o.lay[5] = lay5.data();
        o.frc[5] = frc5.data();
        o.pts[5] = pts5.data();
        o.nbg = (int32_t)fce.size();
        o.fce = fce.data();
        o.npg = npg.data();
        o.npn = npn.data();
        o.pol = pol.data();
        o.nor = nor.data();
        o.nbt = (int32_t)mtx.size();
        // An obstacle without placements gets a null pointer along with its count of 0.
        o.mtx = mtx.empty() ? nullptr : mtx.data();
    }
    // x goes into the origin's first coordinate and lets tests recognise a placement. By default
    // p0 is MAXELT_gen, meaning no element; any other number makes the stored placement count as a
    // reference to that element.
    void add_placement(double x, int p0 = MAXELT_gen)
    {
        MTXCONV m;
        init_mtxconv(&m);
        m.ori.pt[0] = x;
        m.ori.p0 = p0;
        mtx.push_back(m);
        point();
    }
};

class EnvTest : public CheckedDb {
protected:
    void SetUp() override { open("MAXLOC 4000000\nMAXBOC 100\nMAXELT 2000\nMAXTRA 50\nMAXTAM 50\n"); }

    // Calls attempt(budget) for growing budgets until it reports success; the number of failures.
    template <class F>
    static int failures_until_success(F attempt)
    {
        // An attempt that returns false is repeated with a larger budget, so it must leave the
        // database as it found it. 40000 is passed on as the limit of the search.
        return bdtest::failures_until_success(attempt, 40000);
    }
};

// Few increments, so that the allocator can run dry.
class EnvShort : public EnvTest {
protected:
    void SetUp() override { open("MAXELT 100\nMAXBOC 4\nMAXTAM 3\nMAXTRA 3\n"); }
};

// ---------------------------------------------------------------------------------------------
// Materials, tools, machines

TEST_F(EnvTest, MaterialIsCreatedByItsFirstUpdateAndReplacedByTheNext)
{
    MATIERE a = material("STEEL", 1.0), b = material("BRASS", 2.0), r;
    // The plain write needs an existing record and is refused here; maj_matiere_env creates one.
    EXPECT_EQ(e_struct_mat_env(&a), 0);
    EXPECT_EQ(l_struct_mat_env(&r), 0);
    ASSERT_EQ(maj_matiere_env(&a), 1);
    EXPECT_EQ(tes_mat_env(), 1);
    ASSERT_EQ(l_struct_mat_env(&r), 1);
    EXPECT_EQ(comp_matiere(&r, &a), 1);
    ASSERT_EQ(maj_matiere_env(&b), 1);
    // There is a single material: the second update replaces STEEL and does not add a record.
    EXPECT_EQ(tes_mat_env(), 1);
    ASSERT_EQ(l_struct_mat_env(&r), 1);
    EXPECT_EQ(comp_matiere(&r, &b), 1);

    EXPECT_EQ(l_struct_nom_mat_env(&r, "BRASS"), 0);
    // A search returns the index found or -1. After a miss the output is reset, as the comparison
    // with a freshly initialised material shows, so r does not keep BRASS.
    EXPECT_EQ(l_struct_nom_mat_env(&r, "STEEL"), -1);
    MATIERE empty;
    init_matiere(&empty);
    EXPECT_EQ(comp_matiere(&r, &empty), 1);

    // The stored layout: 4 fields, field 0 without values.
    GLOBALE* g = nullptr;
    ASSERT_EQ(lit_glo_env(ENV_MATIERE, &g, 0), 1);
    ASSERT_EQ(g->nbt, 4);
    EXPECT_EQ(g->typ[0], GLO_INT2);
    EXPECT_EQ(g->nbe[0], 0);
    EXPECT_EQ(g->nbe[1], 11);
    EXPECT_EQ(g->nbe[2], 21);
    EXPECT_EQ(g->typ[3], GLO_TXT80);
    EXPECT_EQ(g->nbe[3], 4);

    // The same call that was refused at the start works now, since the record exists.
    ASSERT_EQ(e_struct_mat_env(&a), 1);
    ASSERT_EQ(l_struct_mat_env(&r), 1);
    EXPECT_EQ(comp_matiere(&r, &a), 1);
    ASSERT_EQ(sup_mat_env(), 1);
    EXPECT_EQ(tes_mat_env(), 0);
    // A created record is an empty block: it counts as present, yet reading it fails until it has
    // been written.
    ASSERT_EQ(cre_mat_env(), 1);
    EXPECT_EQ(l_struct_mat_env(&r), 0);  // an empty record
}

TEST_F(EnvTest, MaterialAndToolComparisons)
{
    // One table serves both record types. An `equal` of -1 marks a case that exists for tools
    // alone: the material comparison is skipped and the tools are expected to differ.
    struct Case {
        const char* what;
        std::function<void(MATIERE&)> mat;
        std::function<void(OUTIL&)> out;
        int equal;
    };
    const std::vector<Case> cases = {
        {"identical", [](MATIERE&) {}, [](OUTIL&) {}, 1},
        {"real within 1e-7", [](MATIERE& m) { m.ree[5] += 1e-8; }, [](OUTIL& o) { o.ree[5] += 1e-8; }, 1},
        {"real off by 1e-6", [](MATIERE& m) { m.ree[20] += 1e-6; }, [](OUTIL& o) { o.ree[20] += 1e-6; }, 0},
        {"int", [](MATIERE& m) { m.ent[10]++; }, [](OUTIL& o) { o.ent[15]++; }, 0},
        {"name", [](MATIERE& m) { m.str[0][0] = 'X'; }, [](OUTIL& o) { o.str[0][0] = 'X'; }, 0},
        {"last text", [](MATIERE& m) { std::strcpy(m.str[3], "other"); },
         [](OUTIL& o) { std::strcpy(o.str[16], "other"); }, 0},
        {"text after its end", [](MATIERE& m) { m.str[1][50] = 'Z'; }, [](OUTIL& o) { o.str[1][50] = 'Z'; }, 1},
        {"tool type", [](MATIERE&) {}, [](OUTIL& o) { o.typout = 4; }, -1},
    };
    for (const Case& c : cases) {
        MATIERE a = material("M", 1.0), b = a;
        c.mat(b);
        // c.mat is applied even for the tool-only case, where it does nothing.
        if (c.equal >= 0) {
            EXPECT_EQ(comp_matiere(&a, &b), c.equal) << c.what;
        }
        OUTIL t = tool("T", 6.0), u = t;
        c.out(u);
        EXPECT_EQ(comp_outil(&t, &u), c.equal < 0 ? 0 : c.equal) << c.what;
    }
}

TEST_F(EnvTest, ToolsMergeOncePerDistinctTool)
{
    OUTIL a = tool("DRILL", 6.0), b = tool("MILL", 10.0), c = tool("TAP", 8.0);
    EXPECT_EQ(maj_outil_env(&a), 0);
    EXPECT_EQ(maj_outil_env(&b), 1);
    EXPECT_EQ(maj_outil_env(&c), 2);
    // A diameter off by 1e-8 lies within the comparison tolerance, so the merge returns the index
    // of MILL and adds nothing. Off by 1e-6 it is another tool and becomes record 3.
    OUTIL near = b;
    near.ree[0] += 1e-8;
    EXPECT_EQ(maj_outil_env(&near), 1);
    EXPECT_EQ(tes_out_env(), 3);
    OUTIL off = b;
    off.ree[0] += 1e-6;
    EXPECT_EQ(maj_outil_env(&off), 3);
    EXPECT_EQ(tes_out_env(), 4);

    OUTIL r;
    EXPECT_EQ(l_struct_nom_out_env(&r, "MILL"), 1);
    EXPECT_EQ(comp_outil(&r, &b), 1);
    EXPECT_EQ(l_struct_nom_out_env(&r, "REAMER"), -1);
    // After the failed search r must equal an initialised tool and not the MILL found before.
    OUTIL empty;
    init_outil(&empty);
    EXPECT_EQ(comp_outil(&r, &empty), 1);

    // With four tools the indices run from 0 to 3; writing, reading and removing at 4 are refused
    // and do not extend the list.
    EXPECT_EQ(e_struct_out_env(&a, 4), 0);
    EXPECT_EQ(l_struct_out_env(&r, 4), 0);
    EXPECT_EQ(l_struct_out_env(&r, -1), 0);
    EXPECT_EQ(a_struct_out_env(4), 0);
    ASSERT_EQ(a_struct_out_env(3), 1);
    // Removal closes the gap: once 3 and then 0 are gone, MILL moves from 1 to 0 and TAP from 2 to
    // 1.
    ASSERT_EQ(a_struct_out_env(0), 1);
    EXPECT_EQ(tes_out_env(), 2);
    ASSERT_EQ(l_struct_out_env(&r, 0), 1);
    EXPECT_EQ(comp_outil(&r, &b), 1);
    ASSERT_EQ(l_struct_out_env(&r, 1), 1);
    EXPECT_EQ(comp_outil(&r, &c), 1);

    // The type keeps its low 16 bits, read back sign-extended.
    OUTIL wide = tool("WIDE", 1.0);
    // The low 16 bits of 0x18000 are 0x8000, which as a signed value is -32768.
    wide.typout = 0x18000;
    ASSERT_EQ(e_struct_out_env(&wide, 1), 1);
    ASSERT_EQ(l_struct_out_env(&r, 1), 1);
    EXPECT_EQ(r.typout, -32768);

    ASSERT_EQ(cre_out_env(5), 1);
    EXPECT_EQ(tes_out_env(), 5);
    EXPECT_EQ(l_struct_out_env(&r, 4), 0);  // added records are empty
    ASSERT_EQ(sup_out_env(), 1);
    EXPECT_EQ(tes_out_env(), 0);
    EXPECT_EQ(a_struct_out_env(0), 0);
}

TEST_F(EnvTest, MachineRecordOwnsItsArraysAndCopiesAreTheCallers)
{
    int64_t before = bytes_in_use();
    MACHINE m = machine("LATHE", 3000.0, 2), r;
    // A refused plain write leaves the arrays with the caller, so the same machine can be passed
    // to the update below. That update succeeds and takes them over, so m must not be freed
    // afterwards.
    EXPECT_EQ(e_struct_mac_env(&m), 0);  // no record yet
    int32_t* ent = m.ent;
    ASSERT_EQ(maj_machine_env(&m), 1);
    EXPECT_EQ(tes_mac_env(), 1);

    // The shared reader hands out the stored arrays themselves.
    ASSERT_EQ(l_struct_mac_env(&r), 1);
    EXPECT_EQ(r.ent, ent);
    EXPECT_EQ(r.nbg, 2);
    EXPECT_EQ(l_struct_nom_mac_env(&r, "LATHE"), 0);
    EXPECT_EQ(r.ent, ent);
    // "controller" is the machine's second text; the search looks at the first, so it finds
    // nothing and clears r.
    EXPECT_EQ(l_struct_nom_mac_env(&r, "controller"), -1);
    EXPECT_EQ(r.ent, nullptr);

    // The copying reader gives arrays of its own, equal, that outlive the record.
    GLOBALE* g = nullptr;
    ASSERT_EQ(lit_glo_env(ENV_MACHINE, &g, 0), 1);
    MACHINE copy;
    // Unlike l_struct_mac_env, this reader allocates new arrays, nested blocks included. The
    // caller owns them and must release them.
    ASSERT_EQ(l_struct_mac_enr(g, &copy), 1);
    EXPECT_NE(copy.ent, ent);
    EXPECT_NE(copy.glo, r.glo);
    ASSERT_EQ(l_struct_mac_env(&r), 1);
    EXPECT_EQ(comp_machine(&copy, &r), 1);
    MACHINE other = machine("MILL", 1000.0, 0);
    // Replacing the machine releases the LATHE arrays, so the pointers r held are stale until it
    // is read again.
    ASSERT_EQ(maj_machine_env(&other), 1);
    ASSERT_EQ(l_struct_mac_env(&r), 1);
    EXPECT_STREQ(r.str[0], "MILL");
    ASSERT_EQ(sup_mac_env(), 1);
    // The stored machine has been replaced and then deleted; the copy must still hold the LATHE
    // values.
    EXPECT_EQ(copy.ent[2], 3);
    EXPECT_STREQ(copy.str[0], "LATHE");
    EXPECT_EQ(copy.glo[1].nbe[0], 2);
    free_machine(copy);
    // Equality here means that both machines handed over and the copy have been given back, nested
    // blocks included.
    EXPECT_EQ(bytes_in_use(), before);

    EXPECT_EQ(l_struct_mac_env(&r), 0);
    GLOBALE empty{};
    EXPECT_EQ(l_struct_mac_enr(&empty, &copy), 0);
    // A failed copy leaves a cleared record, not the addresses just freed.
    EXPECT_EQ(copy.ent, nullptr);
}

TEST_F(EnvTest, MachineComparisonLooksAtTheLayoutOfNestedBlocks)
{
    MACHINE a = machine("M", 1.0, 2), b = machine("M", 1.0, 2);
    EXPECT_EQ(comp_machine(&a, &b), 1);
    // Changes a value deep inside a nested block. Type codes and counts of the nested fields are
    // compared, their contents are not.
    double d = 99.0;  // values of nested blocks are not compared
    std::memcpy(b.glo[1].chp[1], &d, sizeof d);
    EXPECT_EQ(comp_machine(&a, &b), 1);
    b.glo[1].typ[1] = GLO_INT4;  // the type code of the second field
    EXPECT_EQ(comp_machine(&a, &b), 0);
    // Type code, value count and text count are put back after each check. Besides isolating the
    // next check, this matters for free_machine, which releases the arrays by those figures.
    b.glo[1].typ[1] = GLO_REEL8;
    b.glo[0].nbe[0] = 1;  // a value count
    EXPECT_EQ(comp_machine(&a, &b), 0);
    b.glo[0].nbe[0] = 2;
    b.ree[0] += 1e-8;
    EXPECT_EQ(comp_machine(&a, &b), 1);
    b.ree[0] += 1e-6;
    EXPECT_EQ(comp_machine(&a, &b), 0);
    b.ree[0] = a.ree[0];
    // Only the count changes, not the array: a machine with fewer texts differs even if the texts
    // both have are the same.
    b.nbs = 1;
    EXPECT_EQ(comp_machine(&a, &b), 0);
    b.nbs = 2;
    std::strcpy(b.str[1], "other");
    EXPECT_EQ(comp_machine(&a, &b), 0);
    free_machine(a);
    free_machine(b);
}

// A block of 5 fields like an environment read from a piece file, with its records by kind.
class OutsideEnv {
public:
    OutsideEnv()
    {
        // The first four fields are typed as lists of nested blocks, so releasing env also
        // releases the records below them.
        alloue_stucture_globale(NB_CHAMPS_ENV, &env);
        for (int k = 0; k < 4; k++)
            env.typ[k] = GLO_GLOBALE;
    }
    ~OutsideEnv() { desalloue_stucture_globale(&env); }
    GLOBALE* records(int kind, int nb)
    {
        // To be called once per kind: a second call would overwrite the pointer to the first list.
        // The blocks returned are empty and are filled with the e_struct functions.
        env.nbe[kind] = nb;
        alloue_champs_globale(nb, GLO_GLOBALE, &env.chp[kind]);
        return (GLOBALE*)env.chp[kind];
    }
    GLOBALE env{};
};

TEST_F(EnvTest, EnvironmentsMergeRecordByRecord)
{
    // The element that the placements refer to. Its reference count is followed through the whole
    // test to show who holds a placement at each point.
    int e = element();
    int64_t before = bytes_in_use();
    {
        // The current environment.
        MATIERE mat = material("STEEL", 1.0);
        ASSERT_EQ(maj_matiere_env(&mat), 1);
        MACHINE mac = machine("LATHE", 3000.0, 1);
        ASSERT_EQ(maj_machine_env(&mac), 1);
        OUTIL drill = tool("DRILL", 6.0);
        ASSERT_EQ(maj_outil_env(&drill), 0);
        ObstacleData door("DOOR");
        door.add_placement(1.0, e);
        ASSERT_EQ(maj_obstacle_env(&door.o), 0);
        EXPECT_EQ(l_compt(e), 1);

        // An environment to merge: another material and machine, the same drill and a new tool,
        // the same door with two placements and a new window.
        OutsideEnv out;
        MATIERE brass = material("BRASS", 5.0);
        ASSERT_EQ(e_struct_mat(&out.records(ENV_MATIERE, 1)[0], &brass), 1);
        MACHINE mill = machine("MILL", 1200.0, 2);
        // The outside record takes over mill's arrays, so there is no free_machine for it; the
        // destructor of `out` releases them.
        ASSERT_EQ(e_struct_mac(&out.records(ENV_MACHINE, 1)[0], &mill), 1);
        GLOBALE* tools = out.records(ENV_OUTIL, 2);
        OUTIL tap = tool("TAP", 8.0);
        ASSERT_EQ(e_struct_out(&tools[0], &drill), 1);
        ASSERT_EQ(e_struct_out(&tools[1], &tap), 1);
        GLOBALE* obs = out.records(ENV_OBSTACLE, 2);
        ObstacleData door2("DOOR"), window("WINDOW", 5);
        door2.add_placement(2.0, e);
        door2.add_placement(3.0);
        window.add_placement(4.0, e);
        ASSERT_EQ(e_struct_obs(&obs[0], &door2.o), 1);
        ASSERT_EQ(e_struct_obs(&obs[1], &window.o), 1);
        // One reference from the current DOOR, one from the outside DOOR and one from WINDOW. The
        // outside DOOR's second placement names no element.
        EXPECT_EQ(l_compt(e), 3);

        EXPECT_EQ(maj_environnement(&out.env), 1);

        MATIERE rm;
        ASSERT_EQ(l_struct_mat_env(&rm), 1);
        EXPECT_EQ(comp_matiere(&rm, &brass), 1);
        EXPECT_EQ(tes_mat_env(), 1);
        MACHINE rc;
        ASSERT_EQ(l_struct_mac_env(&rc), 1);
        EXPECT_STREQ(rc.str[0], "MILL");
        EXPECT_NE(rc.ent, mill.ent);  // a copy: the outside record keeps its own
        EXPECT_EQ(comp_machine(&rc, &mill), 1);
        EXPECT_EQ(tes_mac_env(), 1);
        EXPECT_EQ(tes_out_env(), 2);
        OUTIL rt;
        EXPECT_EQ(l_struct_nom_out_env(&rt, "TAP"), 1);
        ASSERT_EQ(tes_obs_env(), 2);
        OBSTACLE ro;
        ASSERT_EQ(l_struct_obs_env(&ro, 0), 1);
        // DOOR is recognised as equal although its placements differ: the two outside placements
        // go behind the existing one, giving x values 1, 2, 3 in that order.
        EXPECT_EQ(ro.nbt, 3);
        MTXCONV p;
        double xs[3];
        for (int k = 0; k < 3; k++) {
            ASSERT_EQ(l_struct_obs_mtx_env(&p, k, 0), 1);
            xs[k] = p.ori.pt[0];
        }
        EXPECT_EQ(xs[0], 1.0);
        EXPECT_EQ(xs[1], 2.0);
        EXPECT_EQ(xs[2], 3.0);
        ASSERT_EQ(l_struct_obs_env(&ro, 1), 1);
        EXPECT_STREQ(ro.nom, "WINDOW");
        EXPECT_EQ(ro.nbt, 1);
        // The merge copies the placements and leaves the outside ones in place: 3 before, plus one
        // for DOOR and one for WINDOW.
        EXPECT_EQ(l_compt(e), 5);

        // Merging the same environment again adds no tool and no obstacle; the placements of
        // equal obstacles are appended again.
        EXPECT_EQ(maj_environnement(&out.env), 1);
        EXPECT_EQ(tes_out_env(), 2);
        EXPECT_EQ(tes_obs_env(), 2);
        ASSERT_EQ(l_struct_obs_env(&ro, 0), 1);
        // DOOR goes from 3 to 5 placements. WINDOW, now known, receives its placement again as
        // well, so the element gains two more references.
        EXPECT_EQ(ro.nbt, 5);
        EXPECT_EQ(l_compt(e), 7);
    }
    // What the outside environment held went with it; the records take the rest.
    EXPECT_EQ(l_compt(e), 5);
    EXPECT_EQ(sup_mat_env(), 1);
    EXPECT_EQ(sup_mac_env(), 1);
    EXPECT_EQ(sup_out_env(), 1);
    EXPECT_EQ(sup_obs_env(), 1);
    EXPECT_EQ(l_compt(e), 0);
    EXPECT_EQ(bytes_in_use(), before);
}

// ---------------------------------------------------------------------------------------------
// Failed merges return failure

TEST_F(EnvShort, ToolMergeThatCannotStoreFailsAndChangesNothing)
{
    OUTIL a = tool("DRILL", 6.0), b = tool("MILL", 10.0);
    ASSERT_EQ(maj_outil_env(&a), 0);
    // The budget is raised until the merge succeeds, so the merge is cut short at different points
    // of its work. Each failure must return -1 and leave tool count and memory as they were.
    int failures = failures_until_success([&](unsigned budget) {
        int64_t before = bytes_in_use();
        int r;
        {
            // The shortage lasts for the merge alone; the checks that follow run with memory
            // available again.
            Exhaust e(budget);
            r = maj_outil_env(&b);
        }
        if (r >= 0) {
            EXPECT_EQ(r, 1);
            return true;
        }
        EXPECT_EQ(r, -1);
        EXPECT_EQ(tes_out_env(), 1);
        EXPECT_EQ(bytes_in_use(), before) << budget;
        return false;
    });
    // Guards against an empty test: at least one budget must have been too small.
    EXPECT_GT(failures, 0);
    EXPECT_EQ(tes_out_env(), 2);
    // An equal tool needs no memory and is found whatever the shortage.
    Exhaust e(0);
    EXPECT_EQ(maj_outil_env(&a), 0);
}

TEST_F(EnvShort, ObstacleMergesThatCannotStoreFailAndChangeNothing)
{
    ObstacleData door("DOOR"), window("WINDOW");
    door.add_placement(1.0);
    ASSERT_EQ(maj_obstacle_env(&door.o), 0);
    int failures = failures_until_success([&](unsigned budget) {
        int64_t before = bytes_in_use();
        int r;
        {
            Exhaust e(budget);
            r = maj_obstacle_env(&window.o);
        }
        if (r >= 0) {
            EXPECT_EQ(r, 1);
            return true;
        }
        EXPECT_EQ(r, -1);
        EXPECT_EQ(tes_obs_env(), 1);
        EXPECT_EQ(bytes_in_use(), before) << budget;
        return false;
    });
    EXPECT_GT(failures, 0);

    // Appending placements to an equal record.
    ObstacleData again("DOOR");
    // Forty placements make the list of the stored DOOR grow well beyond its single entry, so the
    // append cannot do without memory.
    for (int k = 0; k < 40; k++)
        again.add_placement(10.0 + k);
    failures = failures_until_success([&](unsigned budget) {
        int r;
        {
            Exhaust e(budget);
            r = maj_obstacle_env(&again.o);
        }
        OBSTACLE ro;
        EXPECT_EQ(l_struct_obs_env(&ro, 0), 1);
        if (r >= 0) {
            EXPECT_EQ(r, 0);
            // 1 + 40 placements, all or nothing: after a failure the record must still have
            // exactly 1 and not a part of the new ones.
            EXPECT_EQ(ro.nbt, 41);
            return true;
        }
        EXPECT_EQ(r, -1);
        EXPECT_EQ(ro.nbt, 1);
        return false;
    });
    EXPECT_GT(failures, 0);
    EXPECT_EQ(tes_obs_env(), 2);
}

TEST_F(EnvShort, MachineUpdateThatFailsKeepsTheFormerMachineAndReleasesTheArrays)
{
    MACHINE a = machine("LATHE", 1.0, 1);
    ASSERT_EQ(maj_machine_env(&a), 1);
    int failures = failures_until_success([&](unsigned budget) {
        int64_t before = bytes_in_use();
        // A new machine is built for each attempt, because the update takes the arrays even when
        // it fails. As `before` was read earlier, equal byte counts after a failure prove that
        // they were released.
        MACHINE b = machine("MILL", 2.0, 1);
        int r;
        {
            Exhaust e(budget);
            r = maj_machine_env(&b);
        }
        MACHINE rc;
        EXPECT_EQ(l_struct_mac_env(&rc), 1);
        if (r)
            return true;
        EXPECT_STREQ(rc.str[0], "LATHE");
        EXPECT_EQ(bytes_in_use(), before) << budget;  // the arrays handed over are released
        return false;
    });
    EXPECT_GT(failures, 0);
}

// ---------------------------------------------------------------------------------------------
// Obstacles

TEST_F(EnvTest, ObstacleIsStoredAndReadBackWithoutItsPlacements)
{
    ObstacleData d("DOOR|LEFT");
    d.add_placement(1.0);
    d.add_placement(2.0);
    EXPECT_EQ(e_struct_obs_env(&d.o, 0), 0);  // no record yet
    ASSERT_EQ(cre_obs_env(1), 1);
    ASSERT_EQ(e_struct_obs_env(&d.o, 0), 1);
    OBSTACLE r;
    // Reading gives the number of placements in nbt but a null mtx; they are fetched one at a time
    // with l_struct_obs_mtx_env.
    ASSERT_EQ(l_struct_obs_env(&r, 0), 1);
    EXPECT_EQ(comp_obstacle(COMP_OBS_COMPLET, &r, &d.o), 1);
    EXPECT_STREQ(r.nom, "DOOR|LEFT");
    EXPECT_EQ(r.typ, 2);
    EXPECT_EQ(r.nbc[1], 2);
    EXPECT_EQ(r.nbc[0], 0);
    EXPECT_EQ(r.nbp[0], nullptr);
    // The last of the 15 reals of slot 1: 0.5 * 14.
    EXPECT_EQ(r.pts[1][14], 7.0);
    EXPECT_EQ(r.nbg, 2);
    EXPECT_EQ(r.nor[5], -1.0);
    EXPECT_EQ(r.nbt, 2);
    EXPECT_EQ(r.mtx, nullptr);
    MTXCONV m;
    ASSERT_EQ(l_struct_obs_mtx_env(&m, 1, 0), 1);
    EXPECT_EQ(m.ori.pt[0], 2.0);
    EXPECT_EQ(l_struct_obs_mtx_env(&m, 2, 0), 0);

    // The stored layout.
    GLOBALE* g = nullptr;
    ASSERT_EQ(lit_glo_env(ENV_OBSTACLE, &g, 0), 1);
    ASSERT_EQ(g->nbt, 10);
    const int types[10] = {GLO_INT2, GLO_TXT80, GLO_REEL8, GLO_GLOBALE, GLO_MTXCONV,
                           GLO_INT4, GLO_REEL8, GLO_INT4, GLO_REEL8, GLO_INT2};
    // The counts follow from ObstacleData: 9 reals of fca, 8 contour slots, 2 placements, 21
    // vertex reals and 6 normal reals.
    const int32_t counts[10] = {2, 1, 9, 8, 2, 2, 21, 2, 6, 2};
    for (int f = 0; f < 10; f++) {
        EXPECT_EQ(g->typ[f], types[f]) << f;
        EXPECT_EQ(g->nbe[f], counts[f]) << f;
    }
    // Slot 1 is a block of its own with six fields; its 15 coordinates are the 2 + 3 points of its
    // contours.
    GLOBALE* slot = (GLOBALE*)g->chp[3] + 1;
    ASSERT_EQ(slot->nbt, 6);
    EXPECT_EQ(slot->typ[2], GLO_COUL);
    EXPECT_EQ(slot->nbe[1], 15);

    // A record read can be written back into its own block.
    r.mtx = d.mtx.data();
    std::strcpy(r.nom, "DOOR|RIGHT");
    ASSERT_EQ(e_struct_obs_env(&r, 0), 1);
    ASSERT_EQ(l_struct_obs_env(&r, 0), 1);
    EXPECT_STREQ(r.nom, "DOOR|RIGHT");
    EXPECT_EQ(comp_obstacle(COMP_OBS_SSNOM, &r, &d.o), 1);

    ASSERT_EQ(e_nom_struct_obs_env(0, "FRAME"), 1);
    ASSERT_EQ(l_struct_obs_env(&r, 0), 1);
    EXPECT_STREQ(r.nom, "FRAME");
    EXPECT_EQ(e_nom_struct_obs_env(1, "FRAME"), 0);
    std::string longname(120, 'N');
    ASSERT_EQ(e_nom_struct_obs_env(0, longname.c_str()), 1);
    ASSERT_EQ(l_struct_obs_env(&r, 0), 1);
    // The name field keeps 79 characters and the terminator.
    EXPECT_EQ(std::strlen(r.nom), 79u);

    GLOBALE empty{};
    EXPECT_EQ(l_struct_obs(&empty, &r), 0);
}

TEST_F(EnvTest, ObstacleComparisonByMode)
{
    struct Case {
        const char* what;
        std::function<void(ObstacleData&)> change;
        int mode0, mode1, mode2;
    };
    // Mode 0 ignores the name, mode 1 compares all of it, and mode 2 compares it up to '|'. Mode 2
    // also skips contours, faces and fca 2, but still looks at typ and fca 7. Placements matter in
    // none of the modes. An fca entry may differ by 5e-8 but not by 2e-7, a point by 0.00005 but
    // not by 0.0002.
    const std::vector<Case> cases = {
        {"identical", [](ObstacleData&) {}, 1, 1, 1},
        {"name", [](ObstacleData& d) { std::strcpy(d.o.nom, "OTHER|A"); }, 1, 0, 0},
        {"text after '|'", [](ObstacleData& d) { std::strcpy(d.o.nom, "DOOR|B"); }, 1, 0, 1},
        {"no '|'", [](ObstacleData& d) { std::strcpy(d.o.nom, "DOOR"); }, 1, 0, 1},
        {"placements", [](ObstacleData& d) { d.add_placement(5.0); }, 1, 1, 1},
        {"typ", [](ObstacleData& d) { d.o.typ = 3; }, 0, 0, 0},
        {"fca 7 by 2e-7", [](ObstacleData& d) { d.o.fca[7] += 2e-7; }, 0, 0, 0},
        {"fca 7 by 5e-8", [](ObstacleData& d) { d.o.fca[7] += 5e-8; }, 1, 1, 1},
        {"fca 2 by 2e-7", [](ObstacleData& d) { d.o.fca[2] += 2e-7; }, 0, 0, 1},
        {"point by 0.00005", [](ObstacleData& d) { d.pts1[4] += 0.00005; }, 1, 1, 1},
        {"point by 0.0002", [](ObstacleData& d) { d.pts5[5] += 0.0002; }, 0, 0, 1},
        {"contour count", [](ObstacleData& d) { d.nbp5.push_back(0); d.cou5.push_back(0);
                                                 d.tra5.push_back(0); d.lay5.push_back(0);
                                                 d.frc5.push_back(0); d.point(); }, 0, 0, 1},
        {"layer", [](ObstacleData& d) { d.lay1[1] = 9; }, 0, 0, 1},
        {"face value", [](ObstacleData& d) { d.fce[0] = 0; }, 0, 0, 1},
        {"vertex by 0.0002", [](ObstacleData& d) { d.pol[20] += 0.0002; }, 0, 0, 1},
        {"normal", [](ObstacleData& d) { d.nor[0] = 1.0; }, 0, 0, 1},
    };
    for (const Case& c : cases) {
        // Both obstacles are rebuilt for each case, so a change does not carry over to the next.
        ObstacleData a("DOOR|A"), b("DOOR|A");
        c.change(b);
        EXPECT_EQ(comp_obstacle(0, &a.o, &b.o), c.mode0) << c.what;
        EXPECT_EQ(comp_obstacle(1, &a.o, &b.o), c.mode1) << c.what;
        EXPECT_EQ(comp_obstacle(2, &a.o, &b.o), c.mode2) << c.what;
    }
}

TEST_F(EnvTest, PlacementsCountTheirElementReferences)
{
    while (dernier_elt() < 12)
        element();
    // The first element after number 12. Element 12 is then deleted, so it can only be named as
    // -12, while `kept` stays valid.
    int kept = element();
    ASSERT_EQ(sup_bdd_elt(12), 1);
    ObstacleData d("DOOR");
    d.add_placement(1.0, -12);
    d.add_placement(2.0, MAXELT_gen);
    // Placement 1 refers to `kept` through its second element member alone, so both p0 and p1 have
    // to be counted.
    d.mtx[1].ori.p1 = kept;
    d.point();
    ASSERT_EQ(maj_obstacle_env(&d.o), 0);
    EXPECT_EQ(l_compt(kept), 1);

    MTXCONV m;
    ASSERT_EQ(l_struct_obs_mtx_env(&m, 0, 0), 1);
    EXPECT_EQ(m.ori.p0, -12);
    EXPECT_EQ(m.ori.p1, MAXELT_gen);
    GLOBALE* g = nullptr;
    ASSERT_EQ(lit_glo_env(ENV_OBSTACLE, &g, 0), 1);
    MTXCONV* stored = (MTXCONV*)g->chp[OBS_MTX];
    // Stored placements hold the element's slot and -1 for none; numbers and MAXELT_gen exist only
    // on the caller's side. The deleted element keeps its slot.
    EXPECT_EQ(stored[0].ori.p0, num_vers_enr_elt(12));
    EXPECT_EQ(stored[1].ori.p0, -1);
    ASSERT_EQ(l_struct_obs_mtx_env(&m, 1, 0), 1);
    EXPECT_EQ(m.ori.p0, MAXELT_gen);
    EXPECT_EQ(m.ori.p1, kept);

    // Overwriting, growing past the end and removing move the counts.
    MTXCONV p;
    init_mtxconv(&p);
    p.ori.p0 = kept;
    p.ori.p1 = kept;
    // The old placement gives up one reference and the new one takes two, so the count goes from 1
    // to 2.
    ASSERT_EQ(e_struct_obs_mtx_env(&p, 1, 0), 1);
    EXPECT_EQ(l_compt(kept), 2);
    // Writing at 4 in a list of 2 makes it 5 long and fills 2 and 3 with placements that name no
    // element. The new one adds two references, giving 4.
    ASSERT_EQ(e_struct_obs_mtx_env(&p, 4, 0), 1);
    EXPECT_EQ(l_compt(kept), 4);
    OBSTACLE r;
    ASSERT_EQ(l_struct_obs_env(&r, 0), 1);
    EXPECT_EQ(r.nbt, 5);
    ASSERT_EQ(l_struct_obs_mtx_env(&m, 3, 0), 1);  // a gap placement: no element, identity
    EXPECT_EQ(m.ori.p0, MAXELT_gen);
    EXPECT_EQ(m.mat[4], 1.0);
    // Removing placement 1 returns its two references and moves the later ones down: what was
    // written at 4 is now at 3.
    ASSERT_EQ(a_struct_obs_mtx_env(1, 0), 1);
    EXPECT_EQ(l_compt(kept), 2);
    ASSERT_EQ(l_struct_obs_mtx_env(&m, 0, 0), 1);
    EXPECT_EQ(m.ori.p0, -12);
    ASSERT_EQ(l_struct_obs_mtx_env(&m, 3, 0), 1);
    EXPECT_EQ(m.ori.p1, kept);
    // Four placements are left, so 4 is past the end; the calls after it try negative indices and
    // an obstacle that does not exist.
    EXPECT_EQ(a_struct_obs_mtx_env(4, 0), 0);
    EXPECT_EQ(a_struct_obs_mtx_env(-1, 0), 0);
    EXPECT_EQ(e_struct_obs_mtx_env(&p, -1, 0), 0);
    EXPECT_EQ(a_struct_obs_mtx_env(0, 1), 0);

    // Rewriting and removing the record release its placements.
    d.mtx.clear();
    d.point();
    // Rewriting without placements releases the stored ones, leaving no reference to the element.
    ASSERT_EQ(e_struct_obs_env(&d.o, 0), 1);
    EXPECT_EQ(l_compt(kept), 0);
    d.add_placement(1.0, kept);
    ASSERT_EQ(e_struct_obs_env(&d.o, 0), 1);
    EXPECT_EQ(l_compt(kept), 1);
    ASSERT_EQ(a_struct_obs_env(0), 1);
    EXPECT_EQ(l_compt(kept), 0);
    EXPECT_EQ(a_struct_obs_env(0), 0);
    // Removing the last obstacle leaves nothing for sup_obs_env to release, and it reports that
    // with 0.
    EXPECT_EQ(sup_obs_env(), 0);
}

TEST_F(EnvTest, MergesFindEqualObstaclesOrAddNewOnes)
{
    // The records point into their own vectors, so an ObstacleData must not be copied. Holding
    // them by pointer lets the outer vector grow without touching them.
    std::vector<std::unique_ptr<ObstacleData>> all;
    for (int k = 0; k < 5; k++) {
        // The type k is what separates the five when names are ignored, since their geometry is
        // the same.
        all.push_back(std::make_unique<ObstacleData>(("OBS" + std::to_string(k) + "|V1").c_str(), k));
        ASSERT_EQ(maj_obstacle_env(&all.back()->o), k);
    }
    for (int p = 0; p < 4; p++) {
        MTXCONV m;
        init_mtxconv(&m);
        m.ori.pt[0] = p;
        // Writing at the index just past the end appends, so obstacle 2 gets four placements.
        ASSERT_EQ(e_struct_obs_mtx_env(&m, p, 2), 1) << p;
    }
    ObstacleData equal2("OBS2|V1", 2);
    for (int p = 0; p < 3; p++)
        equal2.add_placement(100.0 + p);
    EXPECT_EQ(maj_obstacle_env(&equal2.o), 2);
    OBSTACLE r;
    ASSERT_EQ(l_struct_obs_env(&r, 2), 1);
    // 4 + 3 = 7; the new ones follow the old, so the last, at index 6, is the one with x = 102.
    EXPECT_EQ(r.nbt, 7);
    MTXCONV m;
    ASSERT_EQ(l_struct_obs_mtx_env(&m, 6, 2), 1);
    EXPECT_EQ(m.ori.pt[0], 102.0);
    EXPECT_EQ(tes_obs_env(), 5);

    ObstacleData fresh("NEW", 9);
    EXPECT_EQ(maj_obstacle_env(&fresh.o), 5);
    EXPECT_EQ(tes_obs_env(), 6);

    // Without the name, and by name prefix only.
    ObstacleData renamed("OTHER", 3);
    EXPECT_EQ(maj_obstacle_env_ssnom(&renamed.o), 3);
    ObstacleData version("OBS4|V2", 4);
    // A moved point and another suffix make this differ from OBS4|V1 for the full merge, which
    // adds it as 6. The minimum merge compares the part before '|' and so stops at 4.
    version.pts1[0] = 50.0;
    version.point();
    EXPECT_EQ(maj_obstacle_env(&version.o), 6);
    EXPECT_EQ(maj_obstacle_env_minimum(&version.o), 4);
    EXPECT_EQ(tes_obs_env(), 7);

    // Search by name: the lower of two equal names.
    ASSERT_EQ(e_nom_struct_obs_env(5, "OBS1|V1"), 1);
    EXPECT_EQ(l_struct_nom_obs_env(&r, "OBS1|V1"), 1);
    EXPECT_EQ(r.typ, 1);
    // The search wants the whole name, so the part before '|' alone finds nothing and r is reset.
    EXPECT_EQ(l_struct_nom_obs_env(&r, "OBS1"), -1);
    EXPECT_EQ(r.nbg, 0);
    ASSERT_EQ(a_struct_obs_env(1), 1);
    // With record 1 gone, the renamed record has moved from 5 to 4.
    EXPECT_EQ(l_struct_nom_obs_env(&r, "OBS1|V1"), 4);

    ASSERT_EQ(cre_obs_env(2), 1);
    EXPECT_EQ(tes_obs_env(), 2);
    ASSERT_EQ(sup_obs_env(), 1);
    EXPECT_EQ(tes_obs_env(), 0);
}

TEST_F(EnvTest, ObstacleCopiesAreDeepAndReleasedWhole)
{
    int64_t before = bytes_in_use();
    ObstacleData d("DOOR");
    d.add_placement(1.0);
    OBSTACLE c;
    ASSERT_EQ(copie_obstacle(&c, &d.o), 1);
    EXPECT_EQ(comp_obstacle(COMP_OBS_COMPLET, &c, &d.o), 1);
    EXPECT_NE(c.pts[1], d.o.pts[1]);
    EXPECT_NE(c.nor, d.o.nor);
    // Placements are left out of the copy, count included, so copying takes no references on
    // elements.
    EXPECT_EQ(c.nbt, 0);
    EXPECT_EQ(c.mtx, nullptr);
    // A change in the source must not show in the copy, which has arrays of its own.
    d.pts1[0] = 42.0;
    EXPECT_EQ(c.pts[1][0], 0.0);
    libere_obstacle(&c);
    EXPECT_EQ(bytes_in_use(), before);
}

TEST_F(EnvShort, ObstacleCopyThatRunsShortReleasesWhatItMade)
{
    ObstacleData d("DOOR");
    int failures = failures_until_success([&](unsigned budget) {
        int64_t before = bytes_in_use();
        OBSTACLE c;
        int r;
        {
            Exhaust e(budget);
            r = copie_obstacle(&c, &d.o);
        }
        if (r == 1) {
            libere_obstacle(&c);
            return true;
        }
        EXPECT_EQ(r, ERR_OBS_MEMOIRE);
        // A failed copy has already released what it allocated and cleared its pointers, so the
        // caller has nothing to free.
        EXPECT_EQ(c.pts[1], nullptr);
        EXPECT_EQ(bytes_in_use(), before) << budget;
        return false;
    });
    EXPECT_GT(failures, 3);
}

TEST_F(EnvTest, DamagedObstacleRecordsAreNotRead)
{
    ObstacleData d("DOOR");
    ASSERT_EQ(maj_obstacle_env(&d.o), 0);
    GLOBALE* g = nullptr;
    ASSERT_EQ(lit_glo_env(ENV_OBSTACLE, &g, 0), 1);
    OBSTACLE r;
    // The counts point into the record's own arrays, which stay put when the list of records moves.
    struct Case {
        // Points at a stored count, so that the loop can lower it by one inside the record and put
        // it back afterwards.
        const char* what;
        int32_t* count;
    };
    GLOBALE* slot = (GLOBALE*)g->chp[OBS_SLOTS] + 1;
    // For the points, 15 becomes 14 while the contours still call for 5 points of 3 reals. The
    // other cases break the match in the same way for layers, vertices and face values.
    const std::vector<Case> cases = {
        {"points of a slot", &slot->nbe[OBS_SLOT_PTS]},
        {"layers of a slot", &slot->nbe[OBS_SLOT_LAY]},
        {"vertices", &g->nbe[OBS_POL]},
        {"face values", &g->nbe[OBS_FCE]},
    };
    for (const Case& c : cases) {
        int32_t kept = *c.count;
        *c.count = kept - 1;  // fewer values than the counts call for
        EXPECT_EQ(l_struct_obs_env(&r, 0), 0) << c.what;
        EXPECT_EQ(maj_obstacle_env_ssnom(&d.o), 1) << c.what;  // not equal to a record it cannot read
        // Takes out the duplicate just added, so the next case again starts with the damaged
        // record as the only one.
        ASSERT_EQ(a_struct_obs_env(1), 1);
        *c.count = kept;
        EXPECT_EQ(l_struct_obs_env(&r, 0), 1) << c.what;
    }
}

// ---------------------------------------------------------------------------------------------
// Raw stock

class EnvStock : public EnvTest {
protected:
    // A raw-stock element.
    int stock()
    {
        int n = element();
        // EXPECT and not ASSERT, because a function that returns a value cannot contain a fatal
        // assertion.
        EXPECT_EQ(e_type(TYPE_BRUT, n), 1);
        return n;
    }
    // A contour of k segments from tracked arrays, with `first` as its first real.
    struct Contour {
        // Each segment has one 4-byte type and nine reals, or 72 bytes. A contour of 3 segments
        // takes 12 and 216 bytes.
        int k;
        int32_t* types;
        double* forms;
    };
    static Contour contour(int k, double first)
    {
        Contour c{k, (int32_t*)mallocC((unsigned)(4 * k)), (double*)mallocC((unsigned)(72 * k))};
        for (int e = 0; e < k; e++)
            c.types[e] = e % 2 ? -2 : 3;
        // Consecutive values starting at `first`: with 2 segments from 1.0, the last real,
        // forms[17], is 18.0.
        for (int v = 0; v < 9 * k; v++)
            c.forms[v] = first + v;
        return c;
    }
    // For contours the stock has refused. Once accepted, the arrays belong to the element and must
    // not be released here. The sizes must repeat those of the allocation.
    static void release(Contour& c)
    {
        freeC(c.types, (unsigned)(4 * c.k));
        freeC(c.forms, (unsigned)(72 * c.k));
    }
    const double points[6] = {0, 0, 0, 100, 50, 0};
};

TEST_F(EnvStock, OriginAloneIsTheLastEntryAndIsNeverRemoved)
{
    int n = stock();
    Contour c0 = contour(2, 1.0);
    // The origin has to be written before anything can be pushed. The refusal leaves the arrays
    // with the caller, who passes them on below.
    EXPECT_EQ(ajoute_brut_2d(c0.k, c0.types, c0.forms, n), 0);  // no origin yet
    EXPECT_EQ(ind_dernier_brut_2d(n), -1);
    ASSERT_EQ(ecrit_brut_origine_2d(c0.k, c0.types, c0.forms, points, n), 1);
    EXPECT_EQ(ind_dernier_brut_2d(n), 0);
    int k = 0;
    int32_t* t = nullptr;
    double* f = nullptr;
    ASSERT_EQ(lit_dernier_brut_2d(&k, &t, &f, n), 1);
    EXPECT_EQ(k, 2);
    // The stock keeps the arrays it was given and the readers return those same addresses. With
    // one entry, the last and the origin are the same.
    EXPECT_EQ(t, c0.types);
    EXPECT_EQ(f, c0.forms);
    int k0 = 0;
    int32_t* t0 = nullptr;
    double* f0 = nullptr;
    ASSERT_EQ(lit_brut_origine_2d(&k0, &t0, &f0, n), 1);
    EXPECT_EQ(t0, t);
    EXPECT_EQ(f0[17], 18.0);
    // Goes in as the number of points coords can hold and comes out as the number read.
    int32_t nbpt = 2;  // capacity in points
    double coords[6] = {};
    ASSERT_EQ(l_tabfca(3, &nbpt, coords, n), 1);
    EXPECT_EQ(nbpt, 2);
    EXPECT_EQ(coords[4], 50.0);

    Contour c1 = contour(3, 10.0);
    // While the origin is the only entry, the calls that work on the top of the stack or from a
    // given index refuse to touch it. Naming index 0 in remplace_brut_2d is the way to change it.
    EXPECT_EQ(sup_dernier_brut_2d(n), 0);
    EXPECT_EQ(remplace_dernier_brut_2d(c1.k, c1.types, c1.forms, n), 0);
    EXPECT_EQ(sup_brut_apartir_2d(0, n), 0);
    ASSERT_EQ(remplace_brut_2d(c1.k, c1.types, c1.forms, 0, n), 1);  // the origin itself
    ASSERT_EQ(lit_brut_origine_2d(&k0, &t0, &f0, n), 1);
    EXPECT_EQ(k0, 3);
    EXPECT_EQ(t0, c1.types);
    // Handing back the arrays read keeps them.
    t0[0] = 2;
    ASSERT_EQ(remplace_brut_2d(k0, t0, f0, 0, n), 1);
    ASSERT_EQ(lit_brut_origine_2d(&k0, &t0, &f0, n), 1);
    EXPECT_EQ(t0[0], 2);
    EXPECT_EQ(remplace_brut_2d(c1.k, c1.types, c1.forms, 1, n), 0);
    EXPECT_EQ(lit_tout_brut_2d(&k0, &t0, &f0, 1, n), 0);
    // A read past the top fails and clears the pointer, so the former address is not left in t0.
    EXPECT_EQ(t0, nullptr);
}

TEST_F(EnvStock, StackGrowsAndShrinksFromItsTop)
{
    int n = stock();
    Contour c = contour(1, 0.0);
    ASSERT_EQ(ecrit_brut_origine_2d(c.k, c.types, c.forms, points, n), 1);
    for (int e = 1; e <= 3; e++) {
        // Entry e has e + 1 segments and reals starting at 100 * e, so entry 2 is recognised by 3
        // segments and 200.0.
        Contour s = contour(e + 1, 100.0 * e);
        ASSERT_EQ(ajoute_brut_2d(s.k, s.types, s.forms, n), 1) << e;
    }
    EXPECT_EQ(ind_dernier_brut_2d(n), 3);
    int k;
    int32_t* t;
    double* f;
    ASSERT_EQ(lit_tout_brut_2d(&k, &t, &f, 2, n), 1);
    EXPECT_EQ(k, 3);
    EXPECT_EQ(f[0], 200.0);
    EXPECT_EQ(t[1], -2);
    Contour last = contour(2, 7.0);
    // Replaces entry 3, the top; the number of entries does not change.
    ASSERT_EQ(remplace_dernier_brut_2d(last.k, last.types, last.forms, n), 1);
    ASSERT_EQ(lit_dernier_brut_2d(&k, &t, &f, n), 1);
    EXPECT_EQ(f[0], 7.0);
    ASSERT_EQ(sup_dernier_brut_2d(n), 1);
    EXPECT_EQ(ind_dernier_brut_2d(n), 2);
    // After the pop the top is 2, so starting at 3 is refused. Starting at 1 removes 1 and 2 and
    // leaves the origin.
    EXPECT_EQ(sup_brut_apartir_2d(3, n), 0);
    ASSERT_EQ(sup_brut_apartir_2d(1, n), 1);
    EXPECT_EQ(ind_dernier_brut_2d(n), 0);
    ASSERT_EQ(lit_brut_origine_2d(&k, &t, &f, n), 1);
    EXPECT_EQ(t, c.types);

    // The generic forms: all entries, the 3D list and other kinds.
    EXPECT_EQ(ind_tout_brut(BRUT_3D, n), -1);
    // One contour is enough for all the refused calls, since none of them takes it. It is then
    // released by hand.
    Contour s = contour(1, 0.0);
    EXPECT_EQ(ajoute_tout_brut(s.k, s.types, s.forms, BRUT_3D, n), 0);
    EXPECT_EQ(ajoute_tout_brut(s.k, s.types, s.forms, 2, n), 0);
    EXPECT_EQ(remplace_tout_brut(s.k, s.types, s.forms, BRUT_3D, 0, n), 0);
    EXPECT_EQ(sup_tout_brut(BRUT_3D, 0, n), 0);
    release(s);
    // In contrast to sup_brut_apartir_2d, the generic form accepts index 0 and removes the origin
    // too, after which the list is empty.
    ASSERT_EQ(sup_tout_brut(BRUT_2D, 0, n), 1);
    EXPECT_EQ(ind_tout_brut(BRUT_2D, n), -1);
    EXPECT_EQ(sup_tout_brut(BRUT_2D, 0, n), 0);

    // A new origin replaces the whole stock; releasing the element's sub-record frees it all.
    Contour o = contour(2, 0.0);
    ASSERT_EQ(ecrit_brut_origine_2d(o.k, o.types, o.forms, points, n), 1);
    Contour o2 = contour(4, 0.0);
    ASSERT_EQ(ecrit_brut_origine_2d(o2.k, o2.types, o2.forms, points, n), 1);
    ASSERT_EQ(lit_brut_origine_2d(&k, &t, &f, n), 1);
    EXPECT_EQ(k, 4);
    ASSERT_EQ(sup_spe(n), 1);
    EXPECT_EQ(ind_dernier_brut_2d(n), -1);
    ASSERT_EQ(sup_bdd_elt(n), 1);
}

TEST_F(EnvStock, OnlyRawStockElementsHoldAStock)
{
    int other = element();
    ASSERT_EQ(e_type(2, other), 1);
    // Offered to several elements in turn and refused by each, so it is still the test's own at
    // the end and is released there.
    Contour c = contour(1, 0.0);
    EXPECT_EQ(ecrit_brut_origine_2d(c.k, c.types, c.forms, points, other), 0);
    EXPECT_EQ(ajoute_brut_2d(c.k, c.types, c.forms, other), 0);
    EXPECT_EQ(ind_dernier_brut_2d(other), -1);
    int k;
    int32_t* t;
    double* f;
    EXPECT_EQ(lit_dernier_brut_2d(&k, &t, &f, other), 0);
    EXPECT_EQ(sup_dernier_brut_2d(other), 0);
    EXPECT_EQ(ind_dernier_brut_2d(MAXELT_gen), -1);
    EXPECT_EQ(ecrit_brut_origine_2d(c.k, c.types, c.forms, points, dernier_elt() + 1), 0);
    // A stock element without its stock.
    int bare = stock();
    EXPECT_EQ(ind_tout_brut(BRUT_2D, bare), -1);
    EXPECT_EQ(lit_brut_origine_2d(&k, &t, &f, bare), 0);
    release(c);

    // Reports the number of a raw-stock element, whether or not it holds a stock, and MAXELT_gen
    // if there is none. Deleted elements and those numbered below 12 are passed over.
    EXPECT_EQ(test_existence_brut(), bare);
    ASSERT_EQ(sup_bdd_elt(bare), 1);
    EXPECT_EQ(test_existence_brut(), MAXELT_gen);
    ASSERT_EQ(e_type(TYPE_BRUT, 5), 1);  // below 12: not a raw-stock element of the piece
    EXPECT_EQ(test_existence_brut(), MAXELT_gen);
    int later = stock();
    EXPECT_EQ(test_existence_brut(), later);
}

TEST_F(EnvStock, ReleasedWithItsSubRecordAndTheCallerKeepsWhatWasRefused)
{
    int n = stock();
    // The points are stored before the baseline is taken, so the memory they use does not disturb
    // the comparison at the end.
    ASSERT_EQ(e_tabfca(3, 2, points, n), 1);
    int64_t bare = bytes_in_use();
    Contour c = contour(3, 1.0);
    ASSERT_EQ(ecrit_brut_origine_2d(c.k, c.types, c.forms, points, n), 1);
    for (int e = 0; e < 3; e++) {
        Contour s = contour(2, 0.0);
        ASSERT_EQ(ajoute_brut_2d(s.k, s.types, s.forms, n), 1);
    }
    Contour refused = contour(2, 0.0);
    // A negative count, missing types and missing reals are refused, and the arrays stay with the
    // caller, as the release below requires.
    EXPECT_EQ(ajoute_brut_2d(-1, refused.types, refused.forms, n), 0);
    EXPECT_EQ(ajoute_brut_2d(2, nullptr, refused.forms, n), 0);
    EXPECT_EQ(remplace_brut_2d(2, refused.types, nullptr, 1, n), 0);
    release(refused);
    ASSERT_EQ(sup_dernier_brut_2d(n), 1);
    // Releases the origin and the two entries still on the stack, along with the arrays they took
    // over.
    ASSERT_EQ(sup_spe(n), 1);
    EXPECT_EQ(bytes_in_use(), bare);
}

TEST_F(EnvShort, StockPushThatRunsShortLeavesTheStackAndTheArrays)
{
    int n = aj_bdd_elt();
    ASSERT_EQ(e_type(TYPE_BRUT, n), 1);
    // 4 and 72 bytes are the arrays of a single segment; the origin takes them over.
    int32_t* t0 = (int32_t*)mallocC(4);
    double* f0 = (double*)mallocC(72);
    t0[0] = 2;
    double pts[6] = {};
    ASSERT_EQ(ecrit_brut_origine_2d(1, t0, f0, pts, n), 1);
    int failures = failures_until_success([&](unsigned budget) {
        int32_t* t = (int32_t*)mallocC(4 * 2);
        double* f = (double*)mallocC(72 * 2);
        // Taken after both arrays were allocated: a refused push must leave them allocated and the
        // caller's, unlike a failed machine update, which releases what it was given.
        int64_t before = bytes_in_use();
        int r;
        {
            Exhaust e(budget);
            r = ajoute_brut_2d(2, t, f, n);
        }
        if (r)
            return true;
        EXPECT_EQ(ind_dernier_brut_2d(n), 0);
        EXPECT_EQ(bytes_in_use(), before) << budget;
        freeC(t, 8);  // refused: still the caller's
        freeC(f, 144);
        return false;
    });
    EXPECT_GT(failures, 0);
    // The one successful push left its entry at index 1, and the refused attempts before it added
    // none.
    EXPECT_EQ(ind_dernier_brut_2d(n), 1);
}

}  // namespace

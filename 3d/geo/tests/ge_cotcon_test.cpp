// The shared dimension construction fixture, and the working tables of the constructions: records
// appended up to their room, tables whose memory is missing.
#include "ge_cotcon.h"

#include "../ge_cotcon.h"
#include "ge_pts.h"
#include "gr_fon.h"

#include <cstdio>

namespace getest {

// A failed read returns with only r set and every list empty. Otherwise the arrays are copied out,
// so a drawing kept by sans_memoire can still be compared after later rebuilds.
DessinCote lit_dessin_cote(int n)
{
    DessinCote d;
    double fca[6];
    unsigned char* ent = nullptr;
    int ns = 0, na = 0, np = 0;
    double *seg = nullptr, *arc = nullptr, *pnt = nullptr, *reel = nullptr;
    CH80* c80 = nullptr;
    CH20* c20 = nullptr;
    d.r = lit_fca_cote(n, fca, &ent, &ns, &seg, &na, &arc, &np, &pnt, &reel, &c80, &c20);
    if (d.r)
        return d;
    d.fca.assign(fca, fca + 6);
    d.bits.assign(ent, ent + 7);
    // A null array leaves its list empty. A segment takes 4 values, an arc 6 and a point 2, so 3
    // segments give the 12 values the tests expect.
    if (seg)
        d.seg.assign(seg, seg + 4 * ns);
    if (arc)
        d.arc.assign(arc, arc + 6 * na);
    if (pnt)
        d.pnt.assign(pnt, pnt + 2 * np);
    d.reel.assign(reel, reel + 3);
    d.texte = c80[0];
    return d;
}

std::string histoire(int n)
{
    std::string s;
    char t[128];
    int v = 0;
    for (int i = 0; l_ent_his(i, &v, n); i++)
        snprintf(t, sizeof t, "e%d ", v), s += t;
    double d = 0;
    // Seventeen significant digits identify a double exactly, so even a change in the last bit
    // shows up in the comparison.
    for (int i = 0; l_dou_his(i, &d, n); i++)
        snprintf(t, sizeof t, "d%.17g ", d), s += t;
    unsigned char b = 0;
    for (int i = 0; l_bit_his(i, &b, n); i++)
        snprintf(t, sizeof t, "b%d ", b), s += t;
    TRIPLET tr;
    for (int i = 0; i < tes_tri_his(n); i++) {
        l_tri_his(i, &tr, n);
        snprintf(t, sizeof t, "t%d,%d,%d,%d ", tr.p0, tr.m0, tr.p1, tr.m1), s += t;
    }
    // Existence is part of the text, so sans_memoire must mark the element as existing again
    // before it compares histories.
    snprintf(t, sizeof t, "type %d plan %d exis %d", l_type(n), l_plan(n), l_exis(n));
    return s + t;
}

std::vector<unsigned long> etat_allocateur()
{
    ETAT_ALLOC e{};
    lit_etat_allocC(&e);
    std::vector<unsigned long> v = {e.reste, (unsigned long)e.nb_trous, (unsigned long)e.nb_incr};
    char* a;
    uint32_t t;
    // Each hole adds its address and size, so two states are equal only if the holes match one by
    // one, not just in total.
    for (int i = 0; lit_trou_allocC(i, &a, &t); ++i)
        v.push_back((unsigned long)a), v.push_back(t);
    return v;
}

void Cotes::SetUp()
{
    Base::SetUp();
    // Fonts measured under an allocator that is gone are forgotten.
    init_tab_font();
    // A countdown left armed would make an allocation of the next test fail.
    echec_malloc = 0;
    // With both coefficients at 1 the texts show plain model lengths; they are set before each
    // test because a test may change them.
    rstate[RS_COEF_UNITE] = rstate[RS_COEF_DIMENSION] = 1;
    rstate[RS_DECALAGE_TEXTE_COTE] = 0;
}

void Cotes::TearDown()
{
    echec_malloc = 0;
    Base::TearDown();
}

int Cotes::point(double x, double y)
{
    const int n = element(1, {x, y, 0});
    e_exis(n);
    return n;
}

int Cotes::segment(double x1, double y1, double x2, double y2, int type)
{
    const int n = element(type, {x1, y1, 0, x2, y2, 0});
    e_exis(n);
    return n;
}

// Angles are in radians. The nine values are start, end and centre: arc(0, 0, 10, 0, M_PI / 2)
// stores (10, 0), (0, 10) and (0, 0).
int Cotes::arc(double cx, double cy, double r, double a0, double a1)
{
    const int n = element(3, {cx + r * std::cos(a0), cy + r * std::sin(a0), 0, cx + r * std::cos(a1),
                              cy + r * std::sin(a1), 0, cx, cy, 0});
    e_exis(n);
    return n;
}

int Cotes::cercle(double cx, double cy, double r)
{
    // Start and end coincide at angle 0: cercle(10, 20, 5) stores (15, 20) twice, then the centre.
    const int n = element(6, {cx + r, cy, 0, cx + r, cy, 0, cx, cy, 0});
    e_exis(n);
    return n;
}

TRIPLET Cotes::ref(int p0, int m0)
{
    TRIPLET t;
    init_triplet(&t);
    t.p0 = p0;
    t.m0 = m0;
    return t;
}

COTATION Cotes::record(int kind)
{
    COTATION c;
    initialise_cotation(&c);
    c.type_cote_general = kind;
    c.type_cote_specif = 0;
    c.type_cote_format = 0;
    c.nplan = 0;
    c.hautc = 2;
    c.ratiot = 1;
    c.anglet = c.inclint = 0;
    c.nb_car_ap = 0;
    c.norme = 0;
    c.flag_texte = 0;
    c.justif = 0;
    c.typcadre = 0;
    c.typfleche1 = c.typfleche2 = 2;
    c.tailfleche = 3;
    c.altitude = 0;
    // Bit 8 stays off here; the axial tests add it to get the gap between the point and its
    // extension line.
    c.flag_trait = 1 | 2 | 4;
    c.offset_attache = c.offset_ligne_cote = c.offset_retrait = 0;
    c.tl1 = c.tl2 = 0;
    c.prfx[0] = c.cotnom[0] = c.sufx[0] = 0;
    snprintf(c.nom_font, sizeof c.nom_font, "%s", "ISO.ASC");
    c.dx = c.dy = 0;
    c.nb_modif = 0;
    return c;
}

// Element n must already be built, since its present drawing is the reference, and nb must not
// exceed the allocations the executor makes.
void Cotes::sans_memoire(int code, int n, int nb)
{
    const DessinCote avant = lit_dessin_cote(n);
    const std::string h = histoire(n);
    for (int k = 1; k <= nb; k++) {
        // Existence is set first, so that finding it cleared below proves this failing call did
        // it.
        e_exis(n);
        const auto blocs = etat_allocateur();
        echec_malloc = k;
        testing::internal::CaptureStdout();
        EXPECT_EQ(exec_cote(code, n), 6) << k;
        testing::internal::GetCapturedStdout();
        // The countdown reaches 0 only if the k-th allocation was really attempted.
        EXPECT_EQ(echec_malloc.load(), 0) << k;
        EXPECT_EQ(l_exis(n), 0) << k;
        EXPECT_EQ(lit_dessin_cote(n), avant) << k;
        e_exis(n);
        EXPECT_EQ(histoire(n), h) << k;
        EXPECT_EQ(etat_allocateur(), blocs) << k;
    }
    EXPECT_EQ(exec_cote(code, n), 0);
    EXPECT_EQ(lit_dessin_cote(n), avant);
}

// A caller passing r gets the executor's code to check itself; without r, anything but 0 fails the
// test. The element number is returned either way.
int Cotes::stocke(COTATION& c, int code, int* r)
{
    int n = 0;
    EXPECT_EQ(ecrit_cote(1, &c, &n), 0);
    const int e = exec_cote(code, n);
    if (r)
        *r = e;
    else
        EXPECT_EQ(e, 0);
    return n;
}

}  // namespace getest

namespace {

class TablesCote : public getest::Cotes {};

TEST_F(TablesCote, RecordsUpToTheRoomAndNoTableWithoutMemory)
{
    const auto avant = getest::etat_allocateur();
    {
        GE_TABLE_COTE t(2);
        ASSERT_NE(t.t, nullptr);
        const double a[4] = {1, 2, 3, 4};
        EXPECT_TRUE(t.ajoute(a, 4));
        EXPECT_TRUE(t.ajoute(a, 2));
        // The room is 2, so the third record is refused and the count stays at 2.
        EXPECT_FALSE(t.ajoute(a, 4));
        EXPECT_EQ(t.n, 2);
        EXPECT_EQ(t.t[1][1], 2);
        // The second record gave only 2 values; the rest of its row reads 0.
        EXPECT_EQ(t.t[1][2], 0);
    }
    getest::echec_malloc = 1;
    testing::internal::CaptureStdout();
    {
        GE_TABLE_COTE t(10);
        EXPECT_EQ(t.t, nullptr);
        EXPECT_EQ(t.place, 0);
        const double a[4] = {};
        EXPECT_FALSE(t.ajoute(a, 4));
    }
    testing::internal::GetCapturedStdout();
    // Both tables went out of scope before this point, so the allocator must be back to its first
    // state.
    EXPECT_EQ(getest::etat_allocateur(), avant);
}

}  // namespace

// The interface's database side on an element database opened in process: elements written
// through the interface and read back field by field with the database's own accessors, the
// read modes, searches, piece files written and read back, window records, machining kinds,
// undo, and reads in a frame against an independent computation.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "../../../bdd/tests/bd_test.h"
#include "ag_bdd.h"
#include "agc.h"
#include "ba_cal.h"
#include "ba_dmo.h"
#include "ba_sta.h"
#include "bd_cou.h"
#include "bd_cyc.h"
#include "bd_elr.h"
#include "bd_geo.h"
#include "bd_his.h"
#include "bd_loc.h"
#include "bd_pla.h"
#include "bd_pro.h"
#include "bd_tra.h"
#include "bd_uti.h"
#include "zvtest.h"

namespace {

namespace fs = std::filesystem;

// Everything the database holds of one element, read with its own accessors.
struct Stored {
    // The function stored fills these members by position: their order must follow its list of
    // accessors, since two integers exchanged would still compile.
    int type, trait, manip, couche, couleur, groupe, niveau, plan, sarc, exis, valid;
    std::string nom, font;
    std::vector<double> fca;
    bool operator==(const Stored&) const = default;
};

Stored stored(int n)
{
    Stored s{l_type(n), l_trait(n), l_manip(n), l_couche(n), l_color(n), l_groupe(n), l_ngda(n),
             l_plan(n), l_sarc(n), l_exis(n), valid_elt(n), "", "", {}};
    // One buffer serves the name, then the font: each text is copied into the result before the
    // next read overwrites it.
    char t[LONG_NOM_MAX + 1];
    l_snom(t, n);
    s.nom = t;
    l_font(t, n);
    s.font = t;
    int32_t k = 0;
    double* v = nullptr;
    // An element without reals leaves the vector empty. The interface's own read would show twelve
    // zeros instead, so both views are needed.
    if (l_adrfca(1, &k, &v, n) && v)
        s.fca.assign(v, v + k);
    return s;
}

// The whole element table.
std::vector<Stored> table()
{
    // No element is skipped, whatever its state, so position n of the vector is element n and two
    // tables compare number by number.
    std::vector<Stored> t;
    for (int n = 0; !fin_elt(n); n++)
        t.push_back(stored(n));
    return t;
}

// The interface opens its database from the current directory, where the limits file is.
class Interface : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The current directory belongs to the whole process: it is saved here and put back by
        // TearDown, before dir_ is destroyed.
        ancien_ = fs::current_path();
        dir_.write("INI_MBDD.MAX", "MAXLOC 1000000\nMAXBOC 20\nMAXELT 400\nMAXPRO 20\nMAXTRA 40\n");
        fs::current_path(dir_.path());
        // A fatal failure here skips the test's body, but TearDown still runs.
        ASSERT_EQ(agc_allocation_bdd("piece", &bdd_), 0);
    }
    void TearDown() override
    {
        agc_desallocation_bdd("piece", &bdd_);
        fs::current_path(ancien_);
    }
    // A new element carrying a record's fields.
    int nouveau(AGC_ELT e)
    {
        // The record is a copy, so giving it the new number leaves the caller's record alone. The
        // checks are not fatal ones because those cannot be used in a function that returns a
        // value.
        const int n = aj_bdd_elt();
        EXPECT_GT(n, 0);
        e.pos_bdd = n;
        EXPECT_EQ(agc_ecrit_elt(n, e), 0);
        return n;
    }
    static AGC_ELT record(int type, const char* nom)
    {
        AGC_ELT e;
        // Initialising first gives each field the test does not set a known value.
        agc_init_elt(&e);
        e.type = type;
        std::snprintf(e.nom, sizeof e.nom, "%s", nom);
        return e;
    }
    zvtest::TempDir dir_;
    fs::path ancien_;
    AGC_BDD bdd_;
};

TEST_F(Interface, ExchangeBuffersAreClearedTogether)
{
    // No slot starts at zero, not even the first (1 and 1.0), so a slot left uncleared would be
    // seen.
    for (int i = 0; i < 10; i++) {
        bufi[i] = i + 1;
        bufr[i] = 0.5 * i + 1;
    }
    std::snprintf(bufs, sizeof bufs, "texte");
    EXPECT_EQ(agc_raz_buf(), 0);
    for (int i = 0; i < 10; i++) {
        EXPECT_EQ(bufi[i], 0);
        EXPECT_EQ(bufr[i], 0.0);
    }
    EXPECT_EQ(bufs[0], 0);
}

TEST_F(Interface, AllocationInitialisesTheHandleAndTheTolerances)
{
    EXPECT_STREQ(bdd_.adr, "");
    EXPECT_STREQ(bdd_.nom, "");
    EXPECT_STREQ(bdd_.adrsyst, "");
    EXPECT_STREQ(bdd_.adrptp, "ptp/");
    EXPECT_STREQ(bdd_.nomptp, "PTP");
    EXPECT_EQ(bdd_.nbptp, 0);
    EXPECT_EQ(bdd_.nbl + bdd_.nbr + bdd_.nbs, 0);
    EXPECT_EQ(bdd_.tabl, nullptr);
    EXPECT_EQ(bdd_.tabr, nullptr);
    EXPECT_EQ(bdd_.tabs, nullptr);
    // The version text is the one the file layer gives for its version numbers.
    int v = 0, r = 0;
    // The expected text is built from the numbers in force instead of being written here, so a new
    // version does not break the test.
    char date[16], texte[80];
    lit_caracs_version(1, &v, &r, date);
    chaine_logo_version(v, r, date, texte);
    EXPECT_STREQ(bdd_.version_gc, texte);
    EXPECT_DOUBLE_EQ(tolC, 0.0001);
    EXPECT_DOUBLE_EQ(tolmC, 1e-08);
    EXPECT_DOUBLE_EQ(piC, 4 * std::atan(1.0));
    EXPECT_DOUBLE_EQ(infiniC, 999999999.9);
    EXPECT_TRUE(test_bdd_ouverte[0]);
}

// Asking the version numbers names an edition: the program's own edition is kept.
TEST_F(Interface, InitialisingAHandleKeepsTheProgramsEdition)
{
    int v = 0, r = 0;
    char date[16], nom[256];
    initialise_version_nom(1, &v, &r, date, nom);
    // The name is copied because nom_bdd_produit is global: compared with itself after the call,
    // it would prove nothing.
    const std::string avant = nom_bdd_produit;
    AGC_BDD b;
    agc_init_bdd(&b);
    EXPECT_EQ(cas_bdd_produit, 1);
    EXPECT_EQ(avant, nom_bdd_produit);
}

// ---------------------------------------------------------------------------------------------
// Elements written and read back.

struct CasElement {
    // A null nom or font stands for a text of 255 characters, which the test builds itself.
    const char* quoi;
    int type, trait, manip, couche, couleur, groupe, niveau, plan, sens, valide;
    const char* nom;
    const char* font;
};

// The cases take the fields to zero, to large values such as layer 250 and colour 255, and below
// zero, to show that values pass through without being clamped.
const CasElement cas_elements[] = {
    {"straight line", 2, 1, 0, 3, 7, 0, 0, 0, 1, 1, "LIGNE", ""},
    {"circle with every attribute", 3, 4, 1, 250, 255, 12, 9, 0, 0, 1, "CERCLE A", "STANDARD"},
    {"point not existing", 1, 0, 0, 0, 1, 0, 0, 0, 1, 0, "", ""},
    {"negative attributes", 5, -2, 0, -1, 2, -7, -3, 0, 1, 1, "N", "F"},
    {"name of 255 characters", 2, 1, 0, 1, 1, 0, 0, 0, 1, 1, nullptr, nullptr},
};

TEST_F(Interface, ElementsWrittenThroughTheInterfaceReadBackFieldByField)
{
    const std::string long_nom(255, 'Z'), long_font(255, 'f');
    for (const CasElement& c : cas_elements) {
        SCOPED_TRACE(c.quoi);
        AGC_ELT e = record(c.type, c.nom ? c.nom : long_nom.c_str());
        e.trait = c.trait;
        e.manip = c.manip;
        e.couche = c.couche;
        e.couleur = c.couleur;
        e.groupe = c.groupe;
        e.niveau = c.niveau;
        e.plan = c.plan;
        e.sens = c.sens;
        e.valide = c.valide;
        std::snprintf(e.font, sizeof e.font, "%s", c.font ? c.font : long_font.c_str());
        // Each slot gets its own value, shifted by the type: type 2 gives -2, -0.5, 1 and so on.
        // These are exact in binary, which lets the byte comparison below hold.
        for (int i = 0; i < AGC_NB_FCA; i++)
            e.fca[i] = 1.5 * i - c.type;
        const int n = nouveau(e);

        const Stored s = stored(n);
        EXPECT_EQ(s.type, c.type);
        EXPECT_EQ(s.trait, c.trait);
        EXPECT_EQ(s.manip, c.manip);
        EXPECT_EQ(s.couche, c.couche);
        EXPECT_EQ(s.couleur, c.couleur);
        EXPECT_EQ(s.groupe, c.groupe);
        EXPECT_EQ(s.niveau, c.niveau);
        EXPECT_EQ(s.plan, c.plan);
        // Two fields change name between the sides: the record's sens is the database's sarc, and
        // its valide is exis.
        EXPECT_EQ(s.sarc, c.sens);
        EXPECT_EQ(s.exis, c.valide);
        EXPECT_EQ(s.nom, e.nom);
        EXPECT_EQ(s.font, e.font);
        EXPECT_EQ(s.fca, std::vector<double>(e.fca, e.fca + AGC_NB_FCA));

        // And the interface reads the same fields back; mode 1 reads an element not existing.
        AGC_ELT l;
        ASSERT_EQ(agc_lit_tout_elt(n, &l), 0);
        EXPECT_EQ(l.pos_bdd, n);
        EXPECT_EQ(l.type, c.type);
        EXPECT_EQ(l.trait, c.trait);
        EXPECT_EQ(l.manip, c.manip);
        EXPECT_EQ(l.couche, c.couche);
        EXPECT_EQ(l.couleur, c.couleur);
        EXPECT_EQ(l.groupe, c.groupe);
        EXPECT_EQ(l.niveau, c.niveau);
        EXPECT_EQ(l.plan, c.plan);
        // Read without a frame, an element is given in its own plane, so plrep repeats plan.
        EXPECT_EQ(l.plrep, c.plan);
        EXPECT_EQ(l.sens, c.sens);
        EXPECT_EQ(l.valide, c.valide);
        EXPECT_EQ(l.compt, l_compt(n));
        EXPECT_EQ(l.noenr, noenr_elt(n));
        EXPECT_STREQ(l.nom, e.nom);
        EXPECT_STREQ(l.font, e.font);
        EXPECT_EQ(std::memcmp(l.fca, e.fca, sizeof e.fca), 0);
        EXPECT_EQ(l.prof, 0);
        // Outside a profile, both neighbours answer MAXELT_gen. Zero could not mark their absence,
        // being itself an element number.
        EXPECT_EQ(l.prec, MAXELT_gen);
        EXPECT_EQ(l.suiv, MAXELT_gen);
        EXPECT_EQ(l.thac + l.tpol + l.tpog + l.tcou + l.tsur, 0);
        EXPECT_EQ(l.histo, nullptr);
        AGC_ELT m;
        // The plain read refuses the one case whose valide is 0, which the full read above
        // accepted.
        EXPECT_EQ(agc_lit_elt(n, &m), c.valide ? 0 : AGC_ERR_ELEMENT);
    }
}

TEST_F(Interface, AnyNumberOfConstructionRealsReadsAsTwelve)
{
    // The counts sit on both sides of twelve, the size of the record's table, with none and far
    // more as the extremes.
    for (int k : {0, 1, 5, 11, 12, 13, 40}) {
        SCOPED_TRACE(k);
        const int n = aj_bdd_elt();
        e_type(2, n);
        std::vector<double> v(k);
        for (int i = 0; i < k; i++)
            v[i] = 3.25 * (i + 1);
        // With no reals nothing is stored at all, so that case reads an element that never had a
        // table.
        if (k) {
            ASSERT_EQ(e_tabfca(1, k, v.data(), n), 1);
        }
        AGC_ELT e;
        ASSERT_EQ(agc_lit_elt(n, &e), 0);
        for (int i = 0; i < AGC_NB_FCA; i++)
            EXPECT_EQ(e.fca[i], i < k ? v[i] : 0.0) << i;
        // Written back, twelve are stored over the first ones; any further ones stay.
        for (double& x : e.fca)
            x = -x - 1;
        ASSERT_EQ(agc_ecrit_elt(n, e), 0);
        // With k = 5 the element grows to twelve stored reals; with k = 40 it keeps forty, twelve
        // new ones followed by the 28 old ones.
        std::vector<double> attendu(e.fca, e.fca + AGC_NB_FCA);
        for (int i = AGC_NB_FCA; i < k; i++)
            attendu.push_back(v[i]);
        EXPECT_EQ(stored(n).fca, attendu);
    }
}

TEST_F(Interface, ReadModesOfDeletedMissingAndNegativeElements)
{
    const int n = nouveau(record(2, "SUPPRIME"));
    // These two calls come before the deletion. The second element below goes without them and
    // reads back with reference 0 instead of 1.
    e_stock(n);
    i_compt(n);
    // A deletion answers 1 when done, whereas the reads and writes of this interface answer 0.
    ASSERT_EQ(agc_supprime_elt(n), 1);
    AGC_ELT e;
    // A full read of a deleted element that still exists gives it, marked.
    ASSERT_EQ(agc_lit_tout_elt(n, &e), 0);
    EXPECT_EQ(e.supprime, 1);
    EXPECT_EQ(e.reference, 1);
    EXPECT_STREQ(e.nom, "SUPPRIME");
    // A plain read refuses it, leaving the record initialised with the attributes read.
    AGC_ELT attendu;
    // The expected record is built from the two steps a refused read gets through: initialisation,
    // then the attributes.
    agc_init_elt(&attendu);
    agc_lit_attributs_elt(n, &attendu);
    // Filling the record with a pattern first shows that the refused read really initialises it
    // and does not rely on what the caller left.
    std::memset(&e, 0x5A, sizeof e);
    EXPECT_EQ(agc_lit_elt(n, &e), AGC_ERR_ELEMENT);
    EXPECT_EQ(e.type, 2);
    EXPECT_EQ(e.pos_bdd, n);
    EXPECT_STREQ(e.nom, attendu.nom);
    EXPECT_STREQ(e.font, attendu.font);
    EXPECT_EQ(std::memcmp(e.fca, attendu.fca, sizeof e.fca), 0);
    EXPECT_EQ(e.valide, 1);
    // The mark is set by a full read only: here it keeps its initial 0 although the element is
    // deleted.
    EXPECT_EQ(e.supprime, 0);
    // Not counted: the deleted element is still read in full mode, without reference.
    const int m = nouveau(record(2, "NONCOMPTE"));
    agc_supprime_elt(m);
    ASSERT_EQ(agc_lit_tout_elt(m, &e), 0);
    EXPECT_EQ(e.reference, 0);
    EXPECT_EQ(e.supprime, 1);
    // Past the last element and below 0 nothing is read in either mode.
    for (int k : {dernier_elt() + 1, MAXELT_gen, -1, -400}) {
        SCOPED_TRACE(k);
        EXPECT_EQ(agc_lit_elt(k, &e), AGC_ERR_ELEMENT);
        EXPECT_EQ(agc_lit_tout_elt(k, &e), AGC_ERR_ELEMENT);
        EXPECT_EQ(agc_fin_bdd_elt(k), 1);
    }
    // A deleted element is still inside the table: the end test looks at the number, not at the
    // deletion.
    EXPECT_EQ(agc_fin_bdd_elt(n), 0);
}

TEST_F(Interface, LoadingReadsElementZeroWithoutAttributesOrTest)
{
    AGC_ELT e;
    ASSERT_EQ(agc_charge_elt(&e), 0);
    EXPECT_EQ(e.pos_bdd, 0);
    // Type 0, colour 1 and count 0 are the record's starting values: this read takes no attributes
    // from the element.
    EXPECT_EQ(e.type, 0);
    EXPECT_EQ(e.couleur, 1);
    EXPECT_EQ(e.compt, 0);
    const Stored s = stored(0);
    for (int i = 0; i < AGC_NB_FCA; i++)
        EXPECT_EQ(e.fca[i], i < (int)s.fca.size() ? s.fca[i] : 0.0);
    EXPECT_EQ(e.plan, s.plan);
    EXPECT_EQ(e.valide, s.exis);
}

TEST_F(Interface, AttributesGoToTheRecordsElement)
{
    const int a = nouveau(record(2, "SEPT"));
    const int b = nouveau(record(2, "NEUF"));
    const Stored avant = stored(a);
    AGC_ELT e = record(3, "");
    e.couleur = 5;
    e.couche = 17;
    e.pos_bdd = b;
    // The argument names a but the record carries b, and the record wins. A caller that changes
    // only the argument writes to the wrong element.
    EXPECT_EQ(agc_ecrit_attributs_elt(a, e), 0);
    EXPECT_EQ(stored(a), avant);
    EXPECT_EQ(l_type(b), 3);
    EXPECT_EQ(l_color(b), 5);
    EXPECT_EQ(l_couche(b), 17);
    // The record's name is empty, yet the old one stays: this call stores attributes and leaves
    // the texts alone.
    EXPECT_STREQ(stored(b).nom.c_str(), "NEUF");
}

// The accessors refuse an element without a record by answering 0: that is a refusal too, and
// then nothing else is stored.
TEST_F(Interface, RefusedAttributesStoreNothing)
{
    nouveau(record(2, "UN"));
    const std::vector<Stored> avant = table();
    AGC_ELT e = record(3, "REFUSE");
    // The manipulation flag is written only when set, so both values are tried to cover the
    // refusal with and without that extra write.
    for (int manip : {0, 1}) {
        e.manip = manip;
        e.pos_bdd = dernier_elt() + 5;
        EXPECT_EQ(agc_ecrit_attributs_elt(0, e), AGC_ERR_TRAIT);
        // Element 4 can be written, but the refusal on the record's own number comes first and
        // keeps the name and reals from reaching it.
        EXPECT_EQ(agc_ecrit_elt(4, e), AGC_ERR_TRAIT);
        EXPECT_EQ(table(), avant);
    }
    // An element number past the last one: the attributes reach the record's element, nothing else.
    e.manip = 0;
    e.pos_bdd = 4;
    const Stored quatre = stored(4);
    // The attributes go first, to the record's element 4, and succeed; the argument is refused
    // only afterwards. The failure therefore leaves a part written: type 3 is in place, with the
    // old name and reals.
    EXPECT_EQ(agc_ecrit_elt(dernier_elt() + 1, e), AGC_ERR_ELEMENT);
    Stored s = stored(4);
    EXPECT_EQ(s.type, 3);
    EXPECT_EQ(s.nom, quatre.nom);
    EXPECT_EQ(s.fca, quatre.fca);
}

TEST_F(Interface, ManipulationFlagIsOnlySet)
{
    const int n = nouveau(record(2, "M"));
    AGC_ELT e;
    ASSERT_EQ(agc_lit_elt(n, &e), 0);
    e.manip = 1;
    // Setting the flag is a one-way step through this interface: writing a record with manip 0
    // does not clear it.
    ASSERT_EQ(agc_ecrit_elt(n, e), 0);
    EXPECT_EQ(l_manip(n), 1);
    // Set again (the accessor changes nothing), then a record without it leaves it set.
    ASSERT_EQ(agc_ecrit_elt(n, e), 0);
    e.manip = 0;
    ASSERT_EQ(agc_ecrit_elt(n, e), 0);
    EXPECT_EQ(l_manip(n), 1);
}

TEST_F(Interface, ProfileLinksAreRead)
{
    const int a = nouveau(record(2, "A")), b = nouveau(record(2, "B")), c = nouveau(record(2, "C"));
    // The arguments are the element, the one before it and the one after it, and they come back as
    // prec and suiv.
    ASSERT_EQ(e_prof(b, a, c), 1);
    e_sinv(b);
    AGC_ELT e;
    ASSERT_EQ(agc_lit_elt(b, &e), 0);
    EXPECT_NE(e.prof, 0);
    EXPECT_EQ(e.prec, a);
    EXPECT_EQ(e.suiv, c);
    EXPECT_EQ(e.sinv, 1);
}

// ---------------------------------------------------------------------------------------------
// Element data: hatching lines, polyhedra, extremities, curves and surfaces.

template <typename T>
T* bloc(const std::vector<T>& v)
{
    // The block comes from the program's own allocator because the tests hand it over through a
    // record and never free it themselves.
    T* p = static_cast<T*>(mallocC((unsigned)(v.size() * sizeof(T))));
    std::memcpy(p, v.data(), v.size() * sizeof(T));
    return p;
}

TEST_F(Interface, ElementDataIsWrittenReadAndWrittenBackUnchanged)
{
    // Two lines of two points each, three coordinates a point, make the twelve reals.
    const std::vector<double> lignes = {0, 0, 0, 1, 1, 0, 0, 1, 0, 1, 2, 0};
    const std::vector<double> sommets = {0, 0, 0, 1, 0, 0, 0, 1, 0};
    // The edges are pairs of vertex numbers counted from 0: three edges closing a triangle take
    // six integers.
    const std::vector<int32_t> aretes = {0, 1, 1, 2, 2, 0}, faces = {1, 2, 3};
    const std::vector<double> extremites = {1, 2, 3, 4, 5, 6};
    const std::vector<double> poles = {0, 0, 0, 1, 2, 0, 3, 2, 1, 4, 0, 1};
    // Four poles of degree 3 need 4 + 3 + 1 = 8 knots, the count given in the curve's structure
    // below.
    const std::vector<double> noeuds = {0, 0, 0, 0, 1, 1, 1, 1};

    const int h = aj_bdd_elt();
    // The hatching part is created before its record is written; the other kinds below have no
    // such step.
    ASSERT_EQ(cre_hac(h), 1);
    AGC_ELT e = record(40, "HACHURE");
    e.pos_bdd = h;
    e.thac = 1;
    e.nbhachures = 2;
    e.adrhac = bloc(lignes);
    ASSERT_EQ(agc_ecrit_elt(h, e), 0);

    const int p = aj_bdd_elt();
    e = record(80, "POLYEDRE");
    e.pos_bdd = p;
    // The flag announces the kind of data, and the counts and addresses that follow describe it;
    // both are needed for the write.
    e.tpol = 1;
    e.nbsommets = 3;
    e.nbaretes = 3;
    e.nbfaces = 1;
    e.adrsom = bloc(sommets);
    e.adrare = bloc(aretes);
    e.adrfac = bloc(faces);
    ASSERT_EQ(agc_ecrit_elt(p, e), 0);

    const int x = aj_bdd_elt();
    e = record(4, "EXTREMITES");
    e.pos_bdd = x;
    e.tpog = 1;
    e.nbextrems = 2;
    e.adrext = bloc(extremites);
    ASSERT_EQ(agc_ecrit_elt(x, e), 0);

    const int c = aj_bdd_elt();
    e = record(100, "COURBE");
    e.pos_bdd = c;
    e.tcou = 1;
    e.cou = {20, 0, 3, 4, 3, 8, bloc(poles), bloc(noeuds)};
    ASSERT_EQ(agc_ecrit_elt(c, e), 0);

    const int s = aj_bdd_elt();
    e = record(110, "SURFACE");
    e.pos_bdd = s;
    e.tsur = 1;
    e.sur = {2, 1, 0, 1, 10, 4, 4};
    // The surface goes in first, with its two patches along u and one along v, so that each patch
    // written next has a place to go.
    ASSERT_EQ(agc_ecrit_elt(s, e), 0);
    for (int j = 0; j < 2; j++) {
        CARREAU k;
        init_carreau(&k);
        k.cas = 1;
        k.nbpu = k.nbpv = 2;
        // Four points make twelve reals. The last one is j, so the two patches differ and an
        // exchange would show when they are read back.
        k.adrpts = bloc(std::vector<double>{0, 0, 0, 1, 0, 0, 0, 1, 0, 1, 1, double(j)});
        // The patch calls answer something other than 0 when done, the reverse of the element
        // calls. The index j runs along u, where there are two patches.
        ASSERT_NE(agc_ecrit_carreau(&k, 0, j, s), 0);
    }

    // What the database holds, read with its own accessors.
    int nb = 0;
    double* v = nullptr;
    ASSERT_EQ(l_adrhac(&nb, &v, h), 1);
    ASSERT_EQ(nb, 2);
    EXPECT_EQ(std::vector<double>(v, v + 12), lignes);
    void* t = nullptr;
    // The first argument chooses the part: 0 for the vertices, 1 for the edges, 2 for the faces.
    // The count is in items, so three vertices mean nine reals and three edges six integers.
    ASSERT_EQ(l_adrpol(0, &nb, &t, p), 1);
    EXPECT_EQ(std::vector<double>((double*)t, (double*)t + 9), sommets);
    ASSERT_EQ(l_adrpol(1, &nb, &t, p), 1);
    EXPECT_EQ(std::vector<int32_t>((int32_t*)t, (int32_t*)t + 6), aretes);
    ASSERT_EQ(l_adrpol(2, &nb, &t, p), 1);
    EXPECT_EQ(std::vector<int32_t>((int32_t*)t, (int32_t*)t + 3), faces);
    int32_t nx = 0;
    ASSERT_EQ(l_adrelt(3, &nx, &v, x), 1);
    // Here too the count is in points: two extremities stand for six reals.
    EXPECT_EQ(nx, 2);
    EXPECT_EQ(std::vector<double>(v, v + 6), extremites);
    COURBE lue;
    ASSERT_EQ(l_struct_courbe(&lue, c), 1);
    EXPECT_EQ(lue.nbp, 4);
    EXPECT_EQ(lue.deg, 3);
    EXPECT_EQ(std::vector<double>(lue.adrpts, lue.adrpts + 12), poles);
    EXPECT_EQ(std::vector<double>(lue.adrnod, lue.adrnod + 8), noeuds);
    SURF sl;
    ASSERT_EQ(l_struct_surface(&sl, s), 1);
    EXPECT_EQ(sl.nbcu, 2);

    // Read through the interface, then written back unchanged: every part stays whole and no
    // block is taken or given back.
    struct Attendu {
        // The element's number, then the data flags expected: each element carries one kind, and
        // the other four flags must stay 0.
        int n, thac, tpol, tpog, tcou, tsur;
    };
    for (const Attendu& a : {Attendu{h, 1, 0, 0, 0, 0}, Attendu{p, 0, 1, 0, 0, 0}, Attendu{x, 0, 0, 1, 0, 0},
                             Attendu{c, 0, 0, 0, 1, 0}, Attendu{s, 0, 0, 0, 0, 1}}) {
        SCOPED_TRACE(a.n);
        AGC_ELT l;
        ASSERT_EQ(agc_lit_elt(a.n, &l), 0);
        EXPECT_EQ(l.thac, a.thac);
        EXPECT_EQ(l.tpol, a.tpol);
        EXPECT_EQ(l.tpog, a.tpog);
        EXPECT_EQ(l.tcou, a.tcou);
        EXPECT_EQ(l.tsur, a.tsur);
        // Memory is measured between the read and the write. A write that duplicated the element's
        // blocks, or released them, would change the total.
        const int64_t octets = bdtest::bytes_in_use();
        // The colour is changed so that the check after the write proves something was stored, not
        // merely that nothing was harmed.
        l.couleur = 9;
        ASSERT_EQ(agc_ecrit_elt(a.n, l), 0);
        EXPECT_EQ(bdtest::bytes_in_use(), octets);
        EXPECT_EQ(l_color(a.n), 9);
    }
    AGC_ELT l;
    agc_lit_elt(h, &l);
    EXPECT_EQ(l.nbhachures, 2);
    EXPECT_EQ(std::vector<double>(l.adrhac, l.adrhac + 12), lignes);
    agc_lit_elt(p, &l);
    EXPECT_EQ(l.nbsommets, 3);
    EXPECT_EQ(l.nbaretes, 3);
    EXPECT_EQ(l.nbfaces, 1);
    EXPECT_EQ(std::vector<double>(l.adrsom, l.adrsom + 9), sommets);
    EXPECT_EQ(std::vector<int32_t>(l.adrfac, l.adrfac + 3), faces);
    agc_lit_elt(x, &l);
    EXPECT_EQ(std::vector<double>(l.adrext, l.adrext + 6), extremites);
    agc_lit_elt(c, &l);
    EXPECT_EQ(l.cou.nb, 20);
    EXPECT_EQ(l.cou.cas, 3);
    EXPECT_EQ(std::vector<double>(l.cou.adrpts, l.cou.adrpts + 12), poles);
    EXPECT_EQ(std::vector<double>(l.cou.adrnod, l.cou.adrnod + 8), noeuds);
    agc_lit_elt(s, &l);
    EXPECT_EQ(l.sur.nbcu, 2);
    EXPECT_EQ(l.sur.nbcv, 1);
    for (int j = 0; j < 2; j++) {
        CARREAU k;
        ASSERT_NE(agc_lit_carreau(&k, 0, j, s), 0);
        ASSERT_EQ(k.nbpu, 2);
        // The twelfth real is the patch's own number, so this shows that each patch came back from
        // its own place.
        EXPECT_EQ(k.adrpts[11], double(j));
    }
}

// ---------------------------------------------------------------------------------------------
// Searches.

TEST_F(Interface, SearchByNameAndByWord)
{
    e_snom("ABC", 2);  // a fixed element: never a candidate
    // The order of creation matters: XABCD is first, so the word search stops on it, while the
    // search by name must pass over it to reach ABC.
    const int x = nouveau(record(2, "XABCD"));
    const int a = nouveau(record(2, "ABC"));
    const int d = nouveau(record(2, "ABCD"));
    const int supprime = nouveau(record(2, "BCX"));
    agc_supprime_elt(supprime);
    AGC_ELT e;
    // The search trims the text and puts it in capitals in place, so it needs a writable array; a
    // string literal would not do.
    char texte[32] = "  abc   ";
    ASSERT_EQ(agc_lit_elt_nom(texte, &e), 0);
    EXPECT_EQ(e.pos_bdd, a);
    EXPECT_STREQ(texte, "ABC");
    char mot[16] = " bc";
    ASSERT_EQ(agc_lit_elt_mot(mot, &e), 0);
    EXPECT_EQ(e.pos_bdd, x);
    EXPECT_STREQ(mot, "BC");
    char d_mot[16] = "bcd";
    // BCD is found in both XABCD and ABCD: the lower number is the one given.
    ASSERT_EQ(agc_lit_elt_mot(d_mot, &e), 0);
    EXPECT_EQ(e.pos_bdd, x);
    char exact[16] = "abcd";
    ASSERT_EQ(agc_lit_elt_nom(exact, &e), 0);
    EXPECT_EQ(e.pos_bdd, d);
    // Deleted elements are not read. Nothing matches: the record holds the last element tried,
    // here the deleted one, with its attributes only.
    char absent[16] = "bcx";
    // On failure the record is not left as it was: a caller must test the answer before using any
    // of its fields.
    EXPECT_EQ(agc_lit_elt_nom(absent, &e), AGC_ERR_ELEMENT);
    EXPECT_EQ(e.pos_bdd, supprime);
    EXPECT_EQ(e.type, 2);
    EXPECT_STREQ(e.nom, "");
}

TEST_F(Interface, NoSearchBelowFiveElements)
{
    nouveau(record(2, "ABC"));
    // The limit is lowered for the one call and restored before the checks, so that TearDown
    // closes the database with its true value.
    const int32_t limite = MAXELT_gen;
    MAXELT_gen = 4;
    AGC_ELT e;
    char texte[8] = "abc";
    const int r = agc_lit_elt_nom(texte, &e);
    MAXELT_gen = limite;
    EXPECT_EQ(r, AGC_ERR_ELEMENT);
    // The text is normalised even when no search takes place.
    EXPECT_STREQ(texte, "ABC");
}

// ---------------------------------------------------------------------------------------------
// Piece files.

TEST_F(Interface, PieceWrittenThenReadBack)
{
    AGC_ELT e = record(2, "PIECE");
    e.fca[3] = 10.0;
    e.couleur = 4;
    nouveau(e);
    nouveau(record(3, "DEUX"));
    const std::vector<Stored> avant = table();
    // The handle keeps the place and the file name apart: adr is the directory, nom the name
    // within it.
    std::snprintf(bdd_.adr, sizeof bdd_.adr, "%s", dir_.path().c_str());
    std::snprintf(bdd_.nom, sizeof bdd_.nom, "PIECE.BIN");
    ASSERT_EQ(agc_ecrit_bdd(&bdd_), 0);
    ASSERT_TRUE(fs::exists(dir_.file("PIECE.BIN")));
    ASSERT_EQ(agc_sup_bdd("piece"), 0);
    // The table must differ once emptied; otherwise the equality after the read could hold without
    // the file being read at all.
    EXPECT_NE(table(), avant);
    // The values are moved away from those set at allocation. The read keeps 0.5 for tolC, while
    // tolmC ends at its allocation value again.
    affecte_tolc(0.5, 1e-3, 3, 10);
    ASSERT_EQ(agc_lit_bdd(&bdd_), 0);
    EXPECT_EQ(table(), avant);
    EXPECT_DOUBLE_EQ(tolC, 0.5);
    EXPECT_DOUBLE_EQ(tolmC, 1e-08);
    EXPECT_DOUBLE_EQ(infiniC, 999999999.9);
}

TEST_F(Interface, AnEmptyNameReadsTheAutomaticSave)
{
    nouveau(record(5, "SAUVE"));
    const std::vector<Stored> avant = table();
    std::snprintf(bdd_.adr, sizeof bdd_.adr, "%s", dir_.path().c_str());
    // The piece is stored under the name that the empty one stands for, so the read below has a
    // file to find.
    std::snprintf(bdd_.nom, sizeof bdd_.nom, "SAUV_BDD");
    ASSERT_EQ(agc_ecrit_bdd(&bdd_), 0);
    agc_sup_bdd("");
    bdd_.nom[0] = 0;
    ASSERT_EQ(agc_lit_bdd(&bdd_), 0);
    // The read also writes the name it used into the handle, so a later write with this handle
    // goes to that file.
    EXPECT_STREQ(bdd_.nom, "SAUV_BDD");
    EXPECT_EQ(table(), avant);
}

TEST_F(Interface, FailedReadsAndWritesChangeNothing)
{
    nouveau(record(2, "RESTE"));
    const std::vector<Stored> avant = table();
    // The state is taken once, before any failure: a read that kept a block would be caught in its
    // own case.
    const ETAT_ALLOC alloc = bdtest::allocator_state();
    struct Cas {
        const char* quoi;
        std::string contenu;  // empty: no file
    };
    // The truncated content is given with its length, 4, because a string built from the text
    // alone would stop at the first zero byte and hold one.
    for (const Cas& c : {Cas{"missing file", ""}, Cas{"not a piece", "ceci n'est pas une piece\n"},
                         Cas{"truncated piece", std::string("\x01\x00\x00\x00", 4)}}) {
        SCOPED_TRACE(c.quoi);
        std::snprintf(bdd_.adr, sizeof bdd_.adr, "%s", dir_.path().c_str());
        std::snprintf(bdd_.nom, sizeof bdd_.nom, "MAUVAIS");
        // Each case starts without the file, so one with empty content really meets a missing
        // file.
        fs::remove(dir_.file("MAUVAIS"));
        if (!c.contenu.empty())
            dir_.write("MAUVAIS", c.contenu);
        EXPECT_LT(agc_lit_bdd(&bdd_), 0);
        EXPECT_EQ(table(), avant);
        bdtest::expect_allocator_back_to(alloc);
    }
    // The directory itself does not exist: the write must fail and must not create it.
    std::snprintf(bdd_.adr, sizeof bdd_.adr, "%s", dir_.file("absent").c_str());
    std::snprintf(bdd_.nom, sizeof bdd_.nom, "X");
    EXPECT_LT(agc_ecrit_bdd(&bdd_), 0);
    EXPECT_FALSE(fs::exists(dir_.file("absent")));
    EXPECT_EQ(table(), avant);
}

// ---------------------------------------------------------------------------------------------
// Window records.

// A handle whose integer table has a header giving the per-window counts.
void entete(AGC_BDD* b, int32_t nl, int32_t nr, int32_t ns, int nbl = 14)
{
    b->nbl = nbl;
    b->tabl = static_cast<int32_t*>(mallocC(4u * (unsigned)nbl));
    // Each slot gets a value that tells its position, 103 in slot 3 for instance, so that one
    // moved or overwritten is noticed.
    for (int i = 0; i < nbl; i++)
        b->tabl[i] = 100 + i;
    // Slot 10 counts the windows; slots 11 to 13 give the integers, reals and texts of one window.
    // A header of 13 integers has no slot 13, hence the test before filling them.
    b->tabl[10] = 0;
    if (nbl > 13) {
        b->tabl[11] = nl;
        b->tabl[12] = nr;
        b->tabl[13] = ns;
    }
}

TEST_F(Interface, WindowRecordsAreAppended)
{
    AGC_FEN f;
    agc_init_fen(&f);
    // Four flags that each start at 1 are checked through their sum.
    EXPECT_EQ(f.gl + f.gi + f.di + f.cl, 4);
    EXPECT_EQ(f.bc + f.pr + f.nc + f.np, 0);
    EXPECT_EQ(f.bf, 1);
    EXPECT_EQ(f.tp, 10);
    EXPECT_EQ(f.ybg, 0.00996);
    EXPECT_EQ(f.xmi, -129.833937);
    EXPECT_EQ(f.yma, 80.0);
    EXPECT_EQ(f.coe, 1.0);

    entete(&bdd_, 10, 9, 2);
    f.tp = 77;
    f.coe = 2.5;
    ASSERT_EQ(agc_cree_1fen(&bdd_, f), 0);
    // The 14 integers of the header and 10 for the window make 24. The real and text tables have
    // no header, so they hold 9 and 2.
    ASSERT_EQ(bdd_.nbl, 24);
    ASSERT_EQ(bdd_.nbr, 9);
    ASSERT_EQ(bdd_.nbs, 2);
    EXPECT_EQ(bdd_.tabl[10], 1);
    EXPECT_EQ(bdd_.tabl[3], 103);
    // The window's integers follow the header directly, ending with tp, the 77 set above.
    const int32_t entiers[10] = {1, 1, 1, 1, 0, 0, 1, 0, 0, 77};
    EXPECT_EQ(std::memcmp(bdd_.tabl + 14, entiers, sizeof entiers), 0);
    // The values must match bit for bit: the record's doubles are copied into the table as they
    // are, with coe last.
    const double reels[9] = {0.0, 0.00996, 1, 1, -129.833937, -80, 129.833937, 80, 2.5};
    EXPECT_EQ(std::memcmp(bdd_.tabr, reels, sizeof reels), 0);
    for (int i = 0; i < 2; i++)
        EXPECT_EQ(std::string(bdd_.tabs[i]), std::string(64, '1'));

    // A second window keeps the first one's values.
    f.tp = 5;
    ASSERT_EQ(agc_cree_1fen(&bdd_, f), 0);
    EXPECT_EQ(bdd_.nbl, 34);
    EXPECT_EQ(bdd_.nbr, 18);
    EXPECT_EQ(bdd_.nbs, 4);
    EXPECT_EQ(bdd_.tabl[10], 2);
    // The first window fills slots 14 to 23 and the second 24 to 33, so tp, the tenth integer, is
    // at 23 and 33.
    EXPECT_EQ(bdd_.tabl[14 + 9], 77);
    EXPECT_EQ(bdd_.tabl[24 + 9], 5);
    EXPECT_EQ(bdd_.tabr[8], 2.5);
    EXPECT_EQ(std::string(bdd_.tabs[3]), std::string(64, '1'));

    // Read, the tables are emptied and given back.
    const int64_t octets = bdtest::bytes_in_use();
    std::snprintf(bdd_.adr, sizeof bdd_.adr, "%s", dir_.path().c_str());
    std::snprintf(bdd_.nom, sizeof bdd_.nom, "VIDE");
    ASSERT_EQ(agc_ecrit_bdd(&bdd_), 0);
    // The measure is taken after the write, with the tables still held, so the next difference
    // shows what the read gives back.
    const int64_t fichier = bdtest::bytes_in_use();
    ASSERT_EQ(agc_lit_bdd(&bdd_), 0);
    EXPECT_EQ(bdd_.nbl + bdd_.nbr + bdd_.nbs, 0);
    EXPECT_EQ(bdd_.tabl, nullptr);
    EXPECT_EQ(bdd_.tabr, nullptr);
    EXPECT_EQ(bdd_.tabs, nullptr);
    // 34 integers, 18 reals and 4 texts of 80 bytes make 136 + 144 + 320 = 600 bytes. The piece
    // read is the one just written, so the database itself takes no more or less than before.
    EXPECT_EQ(fichier - bdtest::bytes_in_use(), 34 * 4 + 18 * 8 + 4 * 80);
    (void)octets;
    // An emptied handle has no header: no window can be appended, and nothing is read freed.
    AGC_BDD copie = bdd_;
    // With no integer table there is no window count or size to read, so the call must refuse
    // before touching tabl.
    EXPECT_EQ(agc_cree_1fen(&bdd_, f), AGC_ERR_ALLOCATION);
    EXPECT_EQ(std::memcmp(&copie, &bdd_, sizeof copie), 0);
}

TEST_F(Interface, WindowRecordsRefusedLeaveTheHandleUnchanged)
{
    struct Cas {
        const char* quoi;
        int32_t nl, nr, ns;
        int nbl;
    };
    // Each case departs from the valid header (10, 9, 2 in 14 integers) by a single value, so the
    // refusal can be put down to it. The last asks for 2147483632 integers a window.
    const Cas cas[] = {
        {"header too short", 10, 9, 2, 13},
        {"too few integers for a window", 9, 9, 2, 14},
        {"too few reals for a window", 10, 8, 2, 14},
        {"negative text count", 10, 9, -1, 14},
        {"counts past any table", 0x7FFFFFF0, 9, 2, 14},
    };
    AGC_FEN f;
    agc_init_fen(&f);
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.quoi);
        AGC_BDD b;
        agc_init_bdd(&b);
        entete(&b, c.nl, c.nr, c.ns, c.nbl);
        // The copy holds the addresses and counts but not the contents, which is why the integers
        // are copied separately.
        const AGC_BDD avant = b;
        const std::vector<int32_t> valeurs(b.tabl, b.tabl + b.nbl);
        const int64_t octets = bdtest::bytes_in_use();
        EXPECT_EQ(agc_cree_1fen(&b, f), AGC_ERR_ALLOCATION);
        EXPECT_EQ(std::memcmp(&avant, &b, sizeof b), 0);
        EXPECT_EQ(std::vector<int32_t>(b.tabl, b.tabl + b.nbl), valeurs);
        EXPECT_EQ(bdtest::bytes_in_use(), octets);
        // Closing the case's own handle closes the database too, so it is opened again through
        // bdd_ for the next case and for TearDown.
        agc_desallocation_bdd("", &b);
        ASSERT_EQ(agc_allocation_bdd("", &bdd_), 0);
    }
}

TEST_F(Interface, WindowRecordWithoutMemoryLeavesTheHandleUnchanged)
{
    entete(&bdd_, 10, 9, 2);
    AGC_FEN f;
    agc_init_fen(&f);
    // One window is added with memory available, so the failures that follow have filled tables to
    // preserve.
    ASSERT_EQ(agc_cree_1fen(&bdd_, f), 0);
    int refus = bdtest::failures_until_success(
        [&](unsigned budget) {
            const AGC_BDD avant = bdd_;
            const std::vector<int32_t> l(bdd_.tabl, bdd_.tabl + bdd_.nbl);
            int r;
            {
                // The shortage lasts for this block only, so the checks run with the allocator
                // back to normal.
                bdtest::Exhaust e(budget);
                r = agc_cree_1fen(&bdd_, f);
            }
            // True ends the series of attempts. The budget at which the second window fits is thus
            // the last one tried.
            if (r == 0)
                return true;
            EXPECT_EQ(r, AGC_ERR_ALLOCATION);
            EXPECT_EQ(std::memcmp(&avant, &bdd_, sizeof avant), 0);
            EXPECT_EQ(std::vector<int32_t>(bdd_.tabl, bdd_.tabl + bdd_.nbl), l);
            return false;
        },
        4096);
    // Without at least one refusal the checks in the loop would never have run.
    EXPECT_GT(refus, 0);
    // Two windows, the first and the one finally added: the refused attempts did not raise the
    // count.
    EXPECT_EQ(bdd_.tabl[10], 2);
}

// ---------------------------------------------------------------------------------------------
// Piece queries.

// Classifiers of the test: turning 100-199, EDM 200-299, milling 300-399, 3D machining 400-499.
int tournage(int c) { return c / 100 == 1; }
// The integer division gives the hundreds: 299 / 100 is 2 and 300 / 100 is 3.
int electro(int c) { return c / 100 == 2; }
int fraisage(int c) { return c / 100 == 3; }
int usinage_3d(int c) { return c / 100 == 4; }

TEST_F(Interface, MachiningKindsOfThePiece)
{
    int (*origine[4])(int);
    // The classifiers are a global table of four functions in a fixed order: turning, EDM,
    // milling, 3D machining. It is saved whole so it can be put back after the cases.
    std::memcpy(origine, agc_classe_cycle, sizeof origine);
    int (*essai[4])(int) = {tournage, electro, fraisage, usinage_3d};
    std::memcpy(agc_classe_cycle, essai, sizeof essai);
    struct Cas {
        const char* quoi;
        std::vector<std::vector<int>> profils;  // cycle codes per profile; a negative first deletes it
        // The answer is a sum of bits: 1 for turning, 2 for EDM, 4 for milling or 3D machining.
        // Codes 101 and 401 give 1 + 4 = 5; codes 301 and 401 share a bit and give 4.
        int attendu;
    };
    const Cas cas[] = {
        {"no profile", {}, 0},
        {"turning and 3D machining", {{101}, {401}}, 5},
        {"EDM only", {{201, 202}}, 2},
        {"3D machining alone counts as milling", {{450}}, 4},
        {"milling and 3D machining", {{301, 401}}, 4},
        {"every kind", {{101, 201}, {301}}, 7},
        {"deleted profile", {{-1, 101}, {201}}, 2},
        {"unknown codes", {{5, 999}}, 0},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.quoi);
        // Emptying the piece lets each case number its profiles afresh, which the check on the
        // last number relies on.
        ASSERT_EQ(agc_sup_bdd(""), 0);
        int prec = 0;
        for (const auto& codes : c.profils) {
            const int p = aj_bdd_pro();
            ASSERT_GT(p, 0);
            // Profiles are chained from profile 0, as the commands chain them.
            e_lien_pro(p, prec, MAXPRO_gen);
            // The previous profile is linked again with its own predecessor kept and p as its
            // follower. For profile 3 after 2 this is (2, 1, 3); profile 0 has no predecessor, so
            // MAXPRO_gen is given.
            e_lien_pro(prec, prec ? precedent_pro(prec) : MAXPRO_gen, p);
            prec = p;
            // A leading negative is a mark and not a cycle: {-1, 101} creates one cycle, 101,
            // stored at index 0.
            const bool supprime = !codes.empty() && codes[0] < 0;
            const int premier = supprime ? 1 : 0;
            ASSERT_EQ(cre_cyc_pro((int)codes.size() - premier, p), 1);
            for (size_t i = premier; i < codes.size(); i++) {
                CYCLE y;
                init_cycle(&y);
                y.tycyc = codes[i];
                ASSERT_EQ(e_struct_cyc_pro(&y, (int)i - premier, p), 1);
            }
            // The deletion waits until the cycles are stored, so the profile really holds a
            // turning cycle that the query must leave out.
            if (supprime)
                sup_bdd_pro(p);
        }
        EXPECT_EQ(agc_type_usinages(), c.attendu);
        // A deleted profile still counts here: its number stays taken, and the last number equals
        // the profiles created.
        EXPECT_EQ(agc_dernier_cyc(), (int)c.profils.size());
    }
    // The original classifiers must return before the last check and before other tests use the
    // table.
    std::memcpy(agc_classe_cycle, origine, sizeof origine);
    // The machining modules are absent from this system: no kind.
    EXPECT_EQ(agc_type_usinages(), 0);
}

TEST_F(Interface, LastElementProfileAndTrajectory)
{
    const int n = nouveau(record(2, "DERNIER"));
    EXPECT_EQ(agc_dernier_elt(), n);
    EXPECT_EQ(agc_dernier_elt(), dernier_elt());
    EXPECT_EQ(agc_dernier_cyc(), dernier_pro());
    EXPECT_EQ(agc_dernier_tra(), dernier_tra());
    const int p = aj_bdd_pro();
    EXPECT_EQ(agc_dernier_cyc(), p);
}

// ---------------------------------------------------------------------------------------------
// Undo.

TEST_F(Interface, UndoIsPreparedOrCancelled)
{
    // The undo reads the state blocks; they come from the allocator and go before it.
    const bool etats = !bstate;
    if (etats) {
        ASSERT_EQ(alloue_init(nullptr), 0);
    }
    // Clearing the four globals first ensures that the values checked come from the call.
    nofo_dapp = nofo_dmoins = f_dmoins = noel_dmoins = 0;
    ASSERT_EQ(agc_prep_dmoins(1201, 36, 3, 40), 0);
    EXPECT_EQ(nofo_dapp, 1201);
    EXPECT_EQ(nofo_dmoins, 36);
    EXPECT_EQ(f_dmoins, 3);
    EXPECT_EQ(noel_dmoins, 40);
    // A zero code cancels the pending undo: the deleted elements go, nothing is prepared.
    const int a = nouveau(record(2, "GARDE"));
    const int b = nouveau(record(2, "PERDU"));
    agc_supprime_elt(a);
    ASSERT_EQ(dernier_elt(), b);
    // Either code being zero is enough to cancel, so each is tried with the other one set.
    for (auto codes : {std::pair{0, 36}, std::pair{1300, 0}}) {
        EXPECT_EQ(agc_prep_dmoins(codes.first, codes.second, 9, 41), 0);
        EXPECT_EQ(nofo_dapp, 0);
        EXPECT_EQ(nofo_dmoins, 0);
        EXPECT_EQ(f_dmoins, 0);
        // An undo is prepared again at the end of each pass, so that the second pass has one to
        // cancel.
        ASSERT_EQ(agc_prep_dmoins(1201, 36, 3, 40), 0);
    }
    // The first cancellation removes the deleted element and the second finds none left, so the
    // last number falls by one and not by two.
    EXPECT_EQ(dernier_elt(), b - 1);
    AGC_ELT e;
    ASSERT_EQ(agc_lit_elt(dernier_elt(), &e), 0);
    // Removing an element renumbers those after it: PERDU was b and is now b - 1. A number kept
    // across a cancellation may therefore name another element.
    EXPECT_STREQ(e.nom, "PERDU");
    nouveau(record(2, "ENCORE"));
    agc_supprime_elt(dernier_elt());
    // The direct cancellation clears deleted elements in the same way as a zero code.
    EXPECT_EQ(agc_annule_dmoins(), 0);
    EXPECT_EQ(dernier_elt(), b - 1);
    if (etats)
        desalloue_init();
}

// ---------------------------------------------------------------------------------------------
// Reading in a frame.

TEST_F(Interface, FrameReadOfRandomSegmentsAndCurves)
{
    // The seed is fixed, so a failure comes back with the same numbers.
    std::mt19937 rng(29);
    std::uniform_real_distribution<double> u(-50, 50);
    for (int k = 0; k < 40; k++) {
        SCOPED_TRACE(k);
        double a[3], b[3];
        for (int i = 0; i < 3; i++) {
            a[i] = u(rng);
            b[i] = u(rng);
        }
        AGC_ELT e = record(2, "SEGMENT");
        std::memcpy(e.fca, a, sizeof a);
        std::memcpy(e.fca + 3, b, sizeof b);
        const int n = nouveau(e);
        AGC_ELT l;
        ASSERT_EQ(agc_lit_elt_repere(0, n, &l), 0);
        // The segment lies in plane 0 and is read in frame 0, so no change of frame is reported.
        EXPECT_EQ(l.plrep, 0);
        EXPECT_EQ(l.chgrep, 0);
        const double d = std::sqrt((b[0] - a[0]) * (b[0] - a[0]) + (b[1] - a[1]) * (b[1] - a[1]) +
                                   (b[2] - a[2]) * (b[2] - a[2]));
        for (int i = 0; i < 3; i++) {
            // The box gives its lowest corner in the first three values and its highest in the
            // last three, whichever end of the segment comes first.
            EXPECT_DOUBLE_EQ(l.boi[i], std::min(a[i], b[i]));
            EXPECT_DOUBLE_EQ(l.boi[3 + i], std::max(a[i], b[i]));
            // Each tangent has length 1, and a straight line has the same one at both ends: the
            // vector from a to b divided by its length.
            EXPECT_NEAR(l.tgt[i], (b[i] - a[i]) / d, 1e-12);
            EXPECT_NEAR(l.tgt[3 + i], (b[i] - a[i]) / d, 1e-12);
            EXPECT_NEAR(l.mil[i], (a[i] + b[i]) / 2, 1e-12);
        }
        // A negative frame gives the element's own plane.
        ASSERT_EQ(agc_lit_tout_elt_repere(-1, n, &l), 0);
        EXPECT_EQ(l.plrep, l.plan);

        // A curve: tangents from its first and last control points.
        std::vector<double> p(12);
        for (double& x : p)
            x = u(rng);
        AGC_ELT c = record(100, "COURBE");
        c.tcou = 1;
        // Four poles of degree 3 with no knots: the count is 0 and the address null.
        c.cou = {10, 0, 1, 4, 3, 0, bloc(p), nullptr};
        const int m = nouveau(c);
        ASSERT_EQ(agc_lit_elt_repere(0, m, &l), 0);
        const double d0 = std::hypot(p[3] - p[0], p[4] - p[1], p[5] - p[2]);
        // The end tangent runs from the third pole to the fourth, in the direction of travel, and
        // does not point back into the curve.
        const double d1 = std::hypot(p[9] - p[6], p[10] - p[7], p[11] - p[8]);
        for (int i = 0; i < 3; i++) {
            EXPECT_NEAR(l.tgt[i], (p[3 + i] - p[i]) / d0, 1e-12);
            EXPECT_NEAR(l.tgt[3 + i], (p[9 + i] - p[6 + i]) / d1, 1e-12);
        }
    }
}

TEST_F(Interface, FrameReadOfAMissingElementFails)
{
    AGC_ELT l;
    EXPECT_EQ(agc_lit_elt_repere(0, dernier_elt() + 1, &l), AGC_ERR_ELEMENT);
    // Even on failure the frame asked for is set in the record.
    EXPECT_EQ(l.plrep, 0);
    // A point has no tangent: they stay at 1/sqrt(3).
    AGC_ELT p = record(1, "POINT");
    p.fca[0] = 2;
    const int n = nouveau(p);
    ASSERT_EQ(agc_lit_elt_repere(0, n, &l), 0);
    for (double t : l.tgt)
        EXPECT_DOUBLE_EQ(t, 1 / std::sqrt(3.0));
    // The box of a point has no extent: both corners carry its x of 2.
    EXPECT_EQ(l.boi[0], 2.0);
    EXPECT_EQ(l.boi[3], 2.0);
}

}  // namespace

namespace {

// A database that cannot be opened: the handle is initialised all the same, the tolerances are
// left as they were.
TEST(InterfaceOuverture, AFailedOpeningGivesItsCode)
{
    zvtest::TempDir dir;
    // MAXLOC is 64 here, against 1000000 in the other tests: too little for the database to open.
    dir.write("INI_MBDD.MAX", "MAXLOC 64\nMAXBOC 1\nMAXELT 400\n");
    const fs::path ancien = fs::current_path();
    fs::current_path(dir.path());
    // The tolerance is set to 0.25, which allocation would replace by 0.0001, so finding it
    // unchanged shows that this step was not reached.
    affecte_tolc(0.25, 1e-3, 3, 10);
    AGC_BDD b;
    // The pattern leaves no pointer null by chance: a null tabl afterwards was written by the
    // initialisation.
    std::memset(&b, 0x33, sizeof b);
    // Standard output is captured so that messages from the failed opening stay out of the test's
    // own report.
    testing::internal::CaptureStdout();
    const int r = agc_allocation_bdd("piece", &b);
    testing::internal::GetCapturedStdout();
    fs::current_path(ancien);
    EXPECT_EQ(r, AGC_ERR_OUVERTURE);
    EXPECT_EQ(tolC, 0.25);
    EXPECT_EQ(b.tabl, nullptr);
    EXPECT_STREQ(b.nomptp, "PTP");
    ferme_desalloue_bdd();
}

}  // namespace

namespace {

// A work plane of the given number whose axes (rows of mat) and origin are given in the base,
// entered as the plane commands enter it: the plane element and its four axis elements.
void plan(int num, const double mat[9], const double ori[3])
{
    const int e = aj_bdd_elt();
    e_type(10, e);
    e_snom("INCLINE", e);
    e_plan(num, e);
    // The plane's reals are nine for the axes, three for the origin and two more set to 1,
    // fourteen in all.
    std::vector<double> v(mat, mat + 9);
    v.insert(v.end(), ori, ori + 3);
    v.push_back(1.0);
    v.push_back(1.0);
    e_tabfca(1, (int32_t)v.size(), v.data(), e);
    // The first of the four is a point, type 1, and the other three are of type 5; all carry the
    // plane's number.
    for (int k = 0; k < 4; k++) {
        const int a = aj_bdd_elt();
        e_type(k == 0 ? 1 : 5, a);
        e_plan(num, a);
    }
    // The planes are updated last, once the five elements that make up this one are in the
    // database.
    maj_pla();
}

// Tangents are directions: read in another frame they are turned with it, never moved by its
// origin.
TEST_F(Interface, TangentsReadInAnotherFrameTurnWithIt)
{
    std::mt19937 rng(7);
    std::uniform_real_distribution<double> u(-1, 1);
    double m[9];
    // Random rows are made perpendicular one after the other, each losing its part along the
    // earlier ones, then brought to length 1. If 0.1 or less of a row remains, the division would
    // magnify rounding errors, so the whole draw starts again.
    for (;;) {
        for (double& x : m)
            x = u(rng);
        bool ok = true;
        for (int i = 0; i < 3 && ok; i++) {
            double* a = m + 3 * i;
            for (int k = 0; k < i; k++) {
                const double* b = m + 3 * k;
                const double d = a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
                for (int j = 0; j < 3; j++)
                    a[j] -= d * b[j];
            }
            const double l = std::sqrt(a[0] * a[0] + a[1] * a[1] + a[2] * a[2]);
            ok = l > 0.1;
            for (int j = 0; j < 3; j++)
                a[j] /= l;
        }
        if (ok)
            break;
    }
    // The origin is far larger than the segments, whose coordinates stay within 40: added to a
    // tangent by mistake, it could not go unnoticed.
    const double ori[3] = {300, -250, 120};
    plan(2, m, ori);
    for (int k = 0; k < 10; k++) {
        SCOPED_TRACE(k);
        AGC_ELT e = record(2, "INCLINE");
        // The coordinates given below are read as being in plane 2, the one just created, not in
        // the base.
        e.plan = 2;
        for (int i = 0; i < 6; i++)
            e.fca[i] = 40 * u(rng);
        const int n = nouveau(e);
        AGC_ELT l;
        ASSERT_EQ(agc_lit_elt_repere(0, n, &l), 0);
        EXPECT_EQ(l.plrep, 0);
        EXPECT_NE(l.chgrep, 0);
        double d[3] = {e.fca[3] - e.fca[0], e.fca[4] - e.fca[1], e.fca[5] - e.fca[2]};
        const double len = std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
        for (int j = 0; j < 3; j++) {
            // The direction in the base is the sum of the axes weighted by the local components.
            // For d = (1, 0, 0) this gives the first row of m.
            const double base = (d[0] * m[j] + d[1] * m[3 + j] + d[2] * m[6 + j]) / len;
            EXPECT_NEAR(l.tgt[j], base, 1e-9);
            EXPECT_NEAR(l.tgt[3 + j], base, 1e-9);
        }
        // In its own plane nothing changes.
        ASSERT_EQ(agc_lit_elt_repere(2, n, &l), 0);
        EXPECT_EQ(l.chgrep, 0);
        for (int j = 0; j < 3; j++)
            EXPECT_NEAR(l.tgt[j], d[j] / len, 1e-9);
    }
}

}  // namespace

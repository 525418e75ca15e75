// Plot files: the HP-GL/2 and HP-GL set-up byte for byte, the quarter turn, suppressed commands,
// pens, line types and widths, arcs as chords, safe creation, failed writes, and plots rendered
// by hp2xx with the lines where they belong.
#include "gx_test.h"

#include "zvx11.h"

#include <cmath>
#include <csignal>
#include <fstream>
#include <random>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using gxtest::Graphics;
const std::string ESC = "\x1b";

GRX_ATTRIBUTS_TRACER trait(int couleur, int type = 0, int epaisseur = 0)
{
    GRX_ATTRIBUTS_TRACER a{};
    a.coul_trace = couleur;
    a.type_trait = type;
    a.epaisseur = epaisseur;
    return a;
}

// A segment or a rectangle record: both have the same corners and attributes.
template <class R>
R coins(int x1, int y1, int x2, int y2, GRX_ATTRIBUTS_TRACER a)
{
    R r{};
    r.x1 = x1;
    r.y1 = y1;
    r.x2 = x2;
    r.y2 = y2;
    r.attrib = a;
    return r;
}
GRX_SEGMENT segment(int x1, int y1, int x2, int y2, GRX_ATTRIBUTS_TRACER a)
{
    return coins<GRX_SEGMENT>(x1, y1, x2, y2, a);
}
GRX_RECTANGLE rectangle(int x1, int y1, int x2, int y2, GRX_ATTRIBUTS_TRACER a)
{
    return coins<GRX_RECTANGLE>(x1, y1, x2, y2, a);
}

GRX_ARC arc(int xc, int yc, int r, int a1, int a2, GRX_ATTRIBUTS_TRACER a)
{
    GRX_ARC c{};
    c.x = xc - r;
    c.y = yc - r;
    c.lar = c.hau = unsigned(2 * r);
    c.angle_dep = a1;
    c.angle_arr = a2;
    c.attrib = a;
    return c;
}

class Plot : public Graphics {
protected:
    void SetUp() override
    {
        Graphics::SetUp();
        if (HasFatalFailure())
            return;
        configure(LANG_HPGL2, 0, 10000, 7000, PLT_PALETTE | PLT_EPAISSEUR);
        put_rap_dist_larg(1.0);
        // The plotter widths of thickness codes 0 to 7, as the equivalences hand them to a plot.
        tab_equi_epais = largeurs_;
    }
    void TearDown() override
    {
        tab_equi_epais = nullptr;
        plot = PLOTTER{};
        Graphics::TearDown();
    }
    static void configure(int langage, int orient, int dx, int dy, int typ, int pas = 25, int stylos = 4)
    {
        plot = PLOTTER{};
        plot.language = langage;
        plot.orient = orient;
        plot.dim[2] = dx;
        plot.dim[3] = dy;
        plot.typ = typ;
        plot.pas = pas;
        plot.nbpen = stylos;
    }
    // Opens a plot, runs the drawing, closes it and gives back the file's bytes.
    template <class F>
    std::string plot_de(F dessin, int motif = 16)
    {
        EXPECT_EQ(plt_open(dir_.path().c_str(), "plot.plt", motif), 0);
        dessin();
        plt_close();
        return zvtest::read_file(dir_.file("plot.plt"));
    }
    zvtest::TempDir dir_;
    double largeurs_[NB_EPAISSEURS_PLT] = {0.13, 0.18, 0.25, 0.35, 0.5, 0.7, 1.0, 1.4};
};

TEST_F(Plot, SetUpAndEndByteForByte)
{
    struct Cas {
        int langage;
        std::string attendu;
    } cas[] = {
        {LANG_HPGL2, ESC + ".(" + ESC + "%-1BBPIN;" + "PROT;" +
                         "PS10000,7000IP0,0,10000,7000SC0,10000,0,7000WU0NP4CR0,255,0,255,0,255" + "DEB;" +
                         "FTUL1,15,35,15,35UL2,50,50UL3,75,25UL4,75,10,5,10UL5,65,10,15,10"
                         "UL6,40,10,15,10,15,10UL7,60,10,5,10,5,10" +
                         "PU0,0" + "FIN;" + "PUSP0PG;" + ESC + ".)"},
        {LANG_HPGL, ESC + ".(IN;" + "PROT;" + "IP0,0,10000,7000;SC0,10000,0,7000;WU0;NP4;CR0,255,0,255,0,255;" +
                        "DEB;" + "FT;" + "PU0,0;" + "FIN;" + "SP;PG;" + ESC + ".)"},
        {LANG_DMPL, "PROT;IP0,0,10000,7000;SC0,10000,0,7000;WU0;NP4;CR0,255,0,255,0,255;DEB;FT;PU0,0;FIN;"},
    };
    for (const Cas& c : cas) {
        configure(c.langage, 0, 10000, 7000, PLT_PALETTE | PLT_EPAISSEUR);
        strcpy(plot.chnprot, "PROT;");
        strcpy(plot.chndeb, "DEB;");
        strcpy(plot.chnfin, "FIN;");
        EXPECT_EQ(plot_de([] {}), c.attendu) << c.langage;
        EXPECT_EQ(is_plt_ok(), 1);
    }
    // A raster plotter starts with the raster set-up.
    configure(LANG_HPGL2, 0, 10000, 7000, PLT_RASTER);
    std::string r = plot_de([] {});
    EXPECT_EQ(r.rfind(ESC + ".(" + ESC + "%0A" + ESC + "E" + ESC + "%0BBP5,1;IN;TR0;RO" + "PS10000,7000", 0), 0u) << r;
}

TEST_F(Plot, QuarterTurnForAPortraitSheet)
{
    configure(LANG_HPGL2, 1, 10000, 7000, 0);
    std::string p = plot_de([] { plt_trace_segment(segment(0, 0, 100, 0, trait(1))); });
    EXPECT_EQ(plt_rotation, 1);
    EXPECT_EQ(plt_maxX, 7000);
    EXPECT_EQ(plt_maxY, 10000);
    EXPECT_NE(p.find("LTSP1PU10000,7000PD10000,6900"), std::string::npos) << p;
    int x1, y1, x2, y2;
    EXPECT_EQ(getplotdim(&x1, &y1, &x2, &y2), 1);
    EXPECT_EQ(std::vector<int>({x1, y1, x2, y2}), std::vector<int>({0, 0, 7000, 10000}));
    // Not turned: y counted from the top of the drawing frame.
    configure(LANG_HPGL2, 0, 10000, 7000, 0);
    p = plot_de([] { plt_trace_segment(segment(0, 0, 100, 0, trait(1))); });
    EXPECT_EQ(plt_rotation, 0);
    EXPECT_NE(p.find("LTSP1PU0,7000PD100,7000"), std::string::npos) << p;
}

TEST_F(Plot, RedundantCommandsAreNotWritten)
{
    std::string p = plot_de([] {
        plt_trace_segment(segment(10, 20, 30, 40, trait(2, 3, 1)));
        plt_draw(30, 6960);  // the position just sent
        plt_trace_segment(segment(30, 40, 50, 60, trait(2, 3, 1)));
        plt_trace_segment(segment(70, 80, 90, 100, trait(3, 3, 1)));
        plt_trace_segment(segment(0, 0, 5, 5, trait(2, 3, 1)));
    });
    int rgb2[3], rgb3[3];
    grx_recup_rgb(2, rgb2);
    grx_recup_rgb(3, rgb3);
    char pc2[64], pc3[64];
    snprintf(pc2, sizeof pc2, "PC2,%d,%d,%d", rgb2[0], rgb2[1], rgb2[2]);
    snprintf(pc3, sizeof pc3, "PC3,%d,%d,%d", rgb3[0], rgb3[1], rgb3[2]);
    std::string corps = std::string("LT1,16,1") + pc2 + "SP2PW0.18PU10,6980PD30,6960PA50,6940" + pc3 +
                        "SP3PU70,6920PD90,6900" + "SP2PU0,7000PD5,6995";
    EXPECT_NE(p.find(corps), std::string::npos) << p;
}

TEST_F(Plot, PensLineTypesAndWidths)
{
    // Pens: below 1 nothing, above the pen count the last pen; no colour capability, no "PC".
    configure(LANG_HPGL2, 0, 10000, 7000, PLT_EPAISSEUR);
    std::string p = plot_de([] {
        plt_trace_segment(segment(0, 0, 1, 1, trait(0)));
        plt_trace_segment(segment(2, 2, 3, 3, trait(9)));
        plt_trace_segment(segment(4, 4, 5, 5, trait(1, 0, 99)));
    });
    EXPECT_NE(p.find("PU0,7000SP7PWLT0,1LTPD1,6999"), std::string::npos) << p;
    EXPECT_NE(p.find("SP4PW0.13PU2,6998"), std::string::npos) << p;
    EXPECT_EQ(p.find("PC"), std::string::npos);
    EXPECT_NE(p.find("PD3,6997SP1PU4,6996PD5,6995"), std::string::npos) << "no width beyond the table: " << p;

    // Line types in both languages; HP-GL gives the pattern as a share of the diagonal: 2.5 here.
    struct Cas {
        int trait;
        const char* hpgl2;
        const char* hpgl;
    } cas[] = {
        {1, "LT5,20,1", "LT5,2.500;"}, {2, "LT2,20,1", "LT2,2.500;"}, {3, "LT1,20,1", "LT2,0.625;"},
        {4, "LT3,20,1", "LT3,2.500;"}, {5, "LT4,20,1", "LT4,2.500;"}, {6, "LT7,20,1", "LT6,2.500;"},
        {7, "LT6,20,1", "LT6,2.500;"}, {9, "LTSP1", "LT;SP1;"},
    };
    for (const Cas& c : cas) {
        for (int langage : {LANG_HPGL2, LANG_HPGL}) {
            configure(langage, 0, 16000, 12000, 0, 40);
            std::string q = plot_de([&] { plt_trace_segment(segment(0, 0, 10, 10, trait(1, c.trait))); }, 20);
            const char* attendu = langage == LANG_HPGL2 ? c.hpgl2 : c.hpgl;
            EXPECT_NE(q.find(attendu), std::string::npos) << c.trait << " " << langage << " " << q;
        }
    }
    // Widths only in HP-GL/2 with the capability.
    configure(LANG_HPGL, 0, 10000, 7000, PLT_EPAISSEUR);
    p = plot_de([] { plt_trace_segment(segment(0, 0, 1, 1, trait(1, 0, 3))); });
    EXPECT_EQ(p.find("PW"), std::string::npos) << p;
}

TEST_F(Plot, ArcsBecomeChordsOrADot)
{
    put_rap_dist_larg(2.0);
    // Radius 2, at the tolerance: a dot at the record's corner.
    std::string p = plot_de([] { plt_trace_arc(arc(100, 100, 2, 0, 360, trait(1))); });
    EXPECT_NE(p.find("SP1PW0.13PU98,6902PD99,6901PU0,0"), std::string::npos) << p;

    // Larger circles: every vertex on the circle, the first and last at angle 0, each chord
    // within the tolerance of the arc (the last chord spans up to two steps).
    std::mt19937 rng(7);
    for (int k = 0; k < 20; k++) {
        int r = 3 + int(rng() % 3000), xc = 3500 + int(rng() % 2000), yc = 3500;
        std::string q = plot_de([&] { plt_trace_arc(arc(xc, yc, r, 0, 360, trait(1))); });
        std::vector<std::pair<int, int>> v;
        for (size_t i = 0; (i = q.find('P', i)) != std::string::npos; i++) {
            int x, y;
            if (strchr("UDA", q[i + 1]) && sscanf(q.c_str() + i + 2, "%d,%d", &x, &y) == 2)
                v.push_back({x, 7000 - y});
        }
        v.pop_back();  // the move home of plt_close
        ASSERT_GE(v.size(), 3u) << r;
        EXPECT_EQ(v.front(), v.back());
        EXPECT_EQ(v.front(), std::make_pair(xc + r, yc));
        // The sagitta of a chord of one step is a quarter of the tolerance; the last chord
        // spans up to about 2.4 steps.
        for (size_t i = 0; i < v.size(); i++) {
            EXPECT_NEAR(std::hypot(v[i].first - xc, v[i].second - yc), r, 1.5) << r;
            if (i > 0) {
                double mx = (v[i].first + v[i - 1].first) / 2.0, my = (v[i].second + v[i - 1].second) / 2.0;
                EXPECT_GE(std::hypot(mx - xc, my - yc), r - (2 * 2.0 + 2)) << r << " " << i;
            }
        }
    }
}

TEST_F(Plot, FilledPolygonAndRectangleOutline)
{
    GRX_POINT_POLY tri[3] = {{0, 0}, {100, 0}, {0, 100}};
    std::string p = plot_de([&] {
        GRX_POLY q{};
        q.points = tri;
        q.npoints = 3;
        q.attrib = trait(1);
        plt_remplit_polygone(q);
        plt_remplit_rectangle(rectangle(10, 20, 30, 40, trait(1)));
    });
    EXPECT_NE(p.find("SP1PW0.13PU0,7000PM0PA100,7000PA0,6900PM2FPPU10,6980PD30,6980PA30,6960PA10,6960PA10,6980"),
              std::string::npos)
        << p;
}

TEST_F(Plot, ZeroStepOrAreaIsRefused)
{
    struct Cas {
        int pas, dx, dy;
    } cas[] = {{0, 10000, 7000}, {-5, 10000, 7000}, {25, 0, 0}};
    for (const Cas& c : cas) {
        configure(LANG_HPGL2, 0, c.dx, c.dy, 0, c.pas);
        EXPECT_EQ(plt_open(dir_.path().c_str(), "zero.plt", 16), -1);
        EXPECT_FALSE(std::filesystem::exists(dir_.file("zero.plt")));
        if (c.pas <= 0) {
            EXPECT_EQ(getplotstep(), 0.0);
            EXPECT_EQ(is_plt_ok(), 0);
        }
    }
    // The device layer then keeps the screen, and the area in millimetres is not asked.
    configure(LANG_HPGL2, 0, 10000, 7000, 0, 0);
    init_grafix(PERIPH_ECRAN);
    init_grafix(PERIPH_TRACEUR);
    EXPECT_EQ(type_periph, PERIPH_ECRAN);
    double a = 1, b = 2, c = 3, d = 4;
    EXPECT_EQ(GetDimensionPeriphe(PERIPH_TRACEUR, &a, &b, &c, &d), 1);
    EXPECT_EQ(a + b + c + d, 10);
    // With a step, 40 units per millimetre.
    configure(LANG_HPGL2, 0, 10000, 7000, 0, 25);
    EXPECT_EQ(getplotstep(), 40.0);
    EXPECT_EQ(GetDimensionPeriphe(PERIPH_TRACEUR, &a, &b, &c, &d), 0);
    EXPECT_EQ(c, 250.0);
    EXPECT_EQ(d, 175.0);
}

TEST_F(Plot, FilesAreCreatedPrivateAndNeverThroughALink)
{
    // Whatever the process mask, no plot is writable by others.
    mode_t ancien = umask(0);
    EXPECT_EQ(plt_open(dir_.path().c_str(), "a.plt", 16), 0);
    plt_close();
    umask(ancien);
    struct stat st;
    ASSERT_EQ(stat(dir_.file("a.plt").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0644u);

    // An existing plot of that name is replaced.
    dir_.write("b.plt", std::string(100000, 'x'));
    EXPECT_EQ(plt_open(dir_.path().c_str(), "b.plt", 16), 0);
    plt_close();
    EXPECT_EQ(zvtest::read_file(dir_.file("b.plt")), zvtest::read_file(dir_.file("a.plt")));

    // A link planted under the name: refused, its target untouched and the link left.
    auto cible = dir_.write("cible", "keep me");
    ASSERT_EQ(symlink(cible.c_str(), dir_.file("lien.plt").c_str()), 0);
    EXPECT_EQ(plt_open(dir_.path().c_str(), "lien.plt", 16), -1);
    EXPECT_EQ(zvtest::read_file(cible), "keep me");
    EXPECT_TRUE(std::filesystem::is_symlink(dir_.file("lien.plt")));
    // A missing directory.
    EXPECT_EQ(plt_open((dir_.path() / "absent").c_str(), "c.plt", 16), -1);
    // Nothing is written outside a session.
    plt_trace_segment(segment(0, 0, 10, 10, trait(1)));
    EXPECT_EQ(is_plt_ok(), 1);
}

TEST_F(Plot, AFailedWriteTruncatesThePlotThere)
{
    auto dessin = [] {
        for (int i = 0; i < 2000; i++)
            plt_trace_segment(segment(i, 0, i, 500 + i % 7, trait(1 + i % 3)));
    };
    std::string entier = plot_de(dessin);
    ASSERT_GT(entier.size(), 20000u);

    // The file may not grow beyond 9000 bytes: writes fail from there on.
    struct rlimit avant;
    getrlimit(RLIMIT_FSIZE, &avant);
    auto signal_avant = signal(SIGXFSZ, SIG_IGN);
    struct rlimit petit = avant;
    petit.rlim_cur = 9000;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &petit), 0);
    int ouvert = plt_open(dir_.path().c_str(), "court.plt", 16);
    dessin();
    int pendant = is_plt_ok();
    plt_close();
    setrlimit(RLIMIT_FSIZE, &avant);
    signal(SIGXFSZ, signal_avant);

    EXPECT_EQ(ouvert, 0);
    EXPECT_EQ(pendant, 0);
    EXPECT_EQ(is_plt_ok(), 0);
    std::string court = zvtest::read_file(dir_.file("court.plt"));
    EXPECT_LE(court.size(), 9000u);
    EXPECT_GT(court.size(), 0u);
    EXPECT_EQ(entier.compare(0, court.size(), court), 0) << "the truncated plot is a prefix of the whole one";
    // The next plot starts afresh.
    EXPECT_EQ(plot_de(dessin), entier);
    EXPECT_EQ(is_plt_ok(), 1);
}

// hp2xx renders the plot as a bitmap of 10 plotter units a pixel; every drawn pixel must lie on
// one of the lines drawn and every line must be there.
struct Trait {
    double x1, y1, x2, y2;  // sheet units, y up
};

// The plot as hp2xx draws it in PNG, read back through ImageMagick as PPM: ink is anything not
// white.
std::vector<std::vector<bool>> rendu(const std::filesystem::path& hpgl, const std::filesystem::path& png)
{
    auto r = zvtest::run_program({"hp2xx", "-q", "-m", "png", "-f", png.string(), "-x", "0", "-X", "10000", "-y", "0",
                                  "-Y", "7000", "-w", "254", "-h", "177.8", "-d", "100", hpgl.string()});
    EXPECT_EQ(r.status, 0) << r.err;
    auto ppm = png;
    ppm.replace_extension(".ppm");
    r = zvtest::run_program({"convert", png.string(), "-depth", "8", "ppm:" + ppm.string()});
    EXPECT_EQ(r.status, 0) << r.err;
    std::ifstream f(ppm, std::ios::binary);
    std::string magique;
    int w = 0, h = 0, max = 0;
    f >> magique >> w >> h >> max;
    f.get();
    EXPECT_EQ(magique, "P6");
    std::vector<std::vector<bool>> img(static_cast<size_t>(h), std::vector<bool>(static_cast<size_t>(w)));
    std::vector<unsigned char> ligne(static_cast<size_t>(3 * w));
    for (int y = 0; y < h && f.read(reinterpret_cast<char*>(ligne.data()), 3 * w); y++)
        for (int x = 0; x < w; x++) {
            const unsigned char* c = &ligne[size_t(3 * x)];
            img[size_t(y)][size_t(x)] = c[0] != 255 || c[1] != 255 || c[2] != 255;
        }
    return img;
}

double distance(double px, double py, const Trait& t)
{
    double dx = t.x2 - t.x1, dy = t.y2 - t.y1, l2 = dx * dx + dy * dy;
    double u = l2 > 0 ? std::clamp(((px - t.x1) * dx + (py - t.y1) * dy) / l2, 0.0, 1.0) : 0;
    return std::hypot(px - t.x1 - u * dx, py - t.y1 - u * dy);
}

void verifie_rendu(const std::vector<std::vector<bool>>& img, const std::vector<Trait>& traits)
{
    ASSERT_GT(img.size(), 600u);
    auto colonne = [](double x) { return x / 10; };
    auto rangee = [&](double y) { return (7000 - y) / 10; };
    int allumes = 0;
    for (size_t r = 0; r < img.size(); r++)
        for (size_t c = 0; c < img[r].size(); c++) {
            if (!img[r][c])
                continue;
            allumes++;
            double best = 1e9;
            for (const Trait& t : traits)
                best = std::min(best, distance(double(c), double(r),
                                               {colonne(t.x1), rangee(t.y1), colonne(t.x2), rangee(t.y2)}));
            EXPECT_LE(best, 3.0) << "stray pixel at column " << c << " row " << r;
        }
    EXPECT_GT(allumes, 0);
    for (const Trait& t : traits)
        for (int k = 0; k <= 20; k++) {
            double x = colonne(t.x1 + (t.x2 - t.x1) * k / 20), y = rangee(t.y1 + (t.y2 - t.y1) * k / 20);
            bool vu = false;
            for (int dy = -2; dy <= 2 && !vu; dy++)
                for (int dx = -2; dx <= 2 && !vu; dx++) {
                    long r = std::lround(y) + dy, c = std::lround(x) + dx;
                    vu = r >= 0 && c >= 0 && size_t(r) < img.size() && size_t(c) < img[0].size() &&
                         img[size_t(r)][size_t(c)];
                }
            EXPECT_TRUE(vu) << "line (" << t.x1 << "," << t.y1 << ")-(" << t.x2 << "," << t.y2 << ") missing at " << k;
        }
}

// Strips the escape sequences that only the HP-GL/2 form carries: ESC then up to its final
// letter (ESC ".(" and ESC ".)" end in a parenthesis).
std::string sans_echappements(const std::string& s)
{
    std::string out;
    for (size_t i = 0; i < s.size(); i++) {
        if (s[i] != '\x1b') {
            out += s[i];
            continue;
        }
        size_t j = i + 1;
        if (j < s.size() && s[j] == '.') {
            i = j + 1;
            continue;
        }
        while (j < s.size() && !isupper((unsigned char)s[j]))
            j++;
        i = j;
    }
    return out;
}

TEST_F(Plot, Hp2xxShowsTheLinesWhereTheyBelong)
{
    // In the window layer's frame (y down from the top of the 7000-unit frame).
    std::vector<GRX_SEGMENT> segs = {segment(1000, 1000, 9000, 1000, trait(1)), segment(5000, 500, 5000, 6500, trait(2)),
                                     segment(1500, 6000, 8500, 2000, trait(3, 0, 2))};
    GRX_RECTANGLE rect = rectangle(2000, 3000, 3500, 5500, trait(1));
    std::vector<Trait> attendus;
    for (const auto& s : segs)
        attendus.push_back({double(s.x1), 7000.0 - s.y1, double(s.x2), 7000.0 - s.y2});
    for (auto [a, b, c, d] : {std::array<int, 4>{2000, 3000, 3500, 3000}, {3500, 3000, 3500, 5500},
                               {3500, 5500, 2000, 5500}, {2000, 5500, 2000, 3000}})
        attendus.push_back({double(a), 7000.0 - b, double(c), 7000.0 - d});
    // A circle of radius 1000 about (7000, 5000) as its chords.
    put_rap_dist_larg(2.0);
    for (int k = 0; k < 72; k++) {
        double a1 = k * M_PI / 36, a2 = (k + 1) * M_PI / 36;
        attendus.push_back({7000 + 1000 * std::cos(a1), 2000 + 1000 * std::sin(a1), 7000 + 1000 * std::cos(a2),
                            2000 + 1000 * std::sin(a2)});
    }
    for (int langage : {LANG_HPGL, LANG_HPGL2}) {
        configure(langage, 0, 10000, 7000, PLT_PALETTE | PLT_EPAISSEUR);
        std::string p = plot_de([&] {
            for (const auto& s : segs)
                plt_trace_segment(s);
            plt_trace_rectangle(rect);
            plt_trace_arc(arc(7000, 5000, 1000, 0, 360, trait(2)));
        });
        auto hpgl = dir_.write("rendu.hpgl", langage == LANG_HPGL2 ? sans_echappements(p) : p);
        auto img = rendu(hpgl, dir_.file(langage == LANG_HPGL2 ? "hpgl2.png" : "hpgl.png"));
        SCOPED_TRACE(langage == LANG_HPGL2 ? "HP-GL/2" : "HP-GL");
        verifie_rendu(img, attendus);
        if (const char* garde = getenv("ZV_KEEP_PLOTS"))
            for (const char* nom : {"rendu.hpgl", "hpgl.png", "hpgl2.png"})
                if (std::filesystem::exists(dir_.file(nom)))
                    std::filesystem::copy_file(dir_.file(nom), std::filesystem::path(garde) / nom,
                                               std::filesystem::copy_options::overwrite_existing);
    }
}

// A portrait drawing on a landscape sheet: the frame 7000 wide and 10000 high, turned a quarter
// turn clockwise, so that its left edge runs along the sheet's top.
TEST_F(Plot, TurnedDrawingOnHp2xx)
{
    configure(LANG_HPGL2, 1, 10000, 7000, 0);
    // Window-layer frame of the drawing: x to the right up to 7000, y down to 10000.
    std::vector<GRX_SEGMENT> segs = {segment(500, 1000, 6500, 1000, trait(1)), segment(1000, 500, 1000, 9500, trait(1)),
                                     segment(2000, 8000, 6000, 3000, trait(1))};
    std::string p = plot_de([&] {
        for (const auto& s : segs)
            plt_trace_segment(s);
    });
    std::vector<Trait> attendus;
    for (const auto& s : segs)  // (x, y down) -> sheet (10000 - y, 7000 - x), y up
        attendus.push_back({10000.0 - s.y1, 7000.0 - s.x1, 10000.0 - s.y2, 7000.0 - s.x2});
    verifie_rendu(rendu(dir_.write("tourne.hpgl", sans_echappements(p)), dir_.file("tourne.png")), attendus);
}

// The whole road of a plot: a window's user extent laid on the sheet, lines and stroke text drawn
// with the ordinary drawing functions while the plotter is the device.
TEST_F(Plot, DrawingFunctionsPlotWhereTheWindowShowsThem)
{
    int n = open_fenetre(100, 500, 100, 380);
    ASSERT_GT(n, 0);
    select_fenetre_gfx(n);
    setscale(0, 100, 0, 70);
    int xg, yb, xd, yh;
    double x1, x2, y1, y2;
    sauve_param_nof(&xg, &yb, &xd, &yh, &x1, &x2, &y1, &y2);
    configure(LANG_HPGL, 0, 10000, 7000, 0);
    ASSERT_EQ(plt_open(dir_.path().c_str(), "route.plt", 16), 0);
    init_grafix(PERIPH_TRACEUR);
    ASSERT_EQ(type_periph, PERIPH_TRACEUR);
    echelle_periphe(1, n, 0, 0, 0, 0);
    sysattribut_tracer(0, 1, 0, 0, 0);
    std::vector<Trait> attendus;
    auto sur_feuille = [](double xu, double yu) {
        double x, y;
        usertosys(xu, yu, &x, &y);
        return std::make_pair(x, y);
    };
    auto ligne = [&](double a, double b, double c, double d) {
        xline(a, b, c, d);
        auto [p, q] = sur_feuille(a, b);
        auto [r, t] = sur_feuille(c, d);
        attendus.push_back({p, q, r, t});
    };
    ligne(10, 10, 90, 10);
    ligne(50, 5, 50, 65);
    ligne(5, 60, 95, 30);
    // "ZV" 10 units high with an advance of 8, from the decoded strokes of the built-in font.
    tailletot(10, 8);
    inclinaison(0);
    slantlabel = 0;
    mirorlabel = 1;
    texte(10, 40, "ZV");
    auto [ox, oy] = sur_feuille(10, 40);
    ox = std::trunc(ox);
    oy = std::trunc(oy);
    double sx = largeurlabel / 22, sy = hauteurlabel / 36;
    for (int k = 0; k < 2; k++) {
        unsigned c = "ZV"[k];
        std::pair<double, double> prec{};
        for (int i = engmenu.pointeur_tab[c]; engmenu.tab_car[i] != 0xFFFF; i++) {
            unsigned v = engmenu.tab_car[i];
            std::pair<double, double> p{ox + espacelabel * k + (v >> 6 & 63) * sx, oy + (v & 63) * sy};
            if (v >> 12)
                attendus.push_back({prec.first, prec.second, p.first, p.second});
            prec = p;
        }
    }
    init_grafix(PERIPH_ECRAN);
    plt_close();
    restitue_param_nof(xg, yb, xd, yh, x1, x2, y1, y2);
    EXPECT_EQ(get_xfen_d(n), xd);
    EXPECT_EQ(is_plt_ok(), 1);
    auto hpgl = dir_.file("route.plt");
    verifie_rendu(rendu(hpgl, dir_.file("route.png")), attendus);
    if (const char* garde = getenv("ZV_KEEP_PLOTS"))
        std::filesystem::copy_file(dir_.file("route.png"), std::filesystem::path(garde) / "route.png",
                                   std::filesystem::copy_options::overwrite_existing);
}

}  // namespace

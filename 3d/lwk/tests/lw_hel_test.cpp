// The heliodon's arithmetic as case tables, and the sun of the dialog against a solar position
// written out here (the same model: declination asin(0.4 sin(2 pi (n - 80) / 365)), hour angle
// in whole degrees of 4 minutes) on random dates, places and times.
#include "lw_ecran.h"

#include "lw_hel.h"

#include "ba_cal.h"
#include "ba_sta.h"
#include "io_pan.h"
#include "x11_xt.h"

#include <cmath>
#include <tuple>
#include <cstring>
#include <random>
#include <string>
#include <vector>

namespace {

// Used only for the expected values written out below; the code under test works with piC, which
// is set separately. Multiplying by deg turns degrees into radians and dividing turns them back.
const double pi = std::acos(-1.0), deg = pi / 180;

// The dialog's heliodon items, kept and put back around each test.
class Heliodon : public lwtest::DisplayDriver {
protected:
    void SetUp() override
    {
        DisplayDriver::SetUp();
        if (HasFatalFailure())
            return;
        // These globals must be set before the place() at the end, which already runs the heliodon
        // computation.
        piC = 4 * std::atan(1.0);
        tolmC = 1e-8;
        // Texts 42 to 44 go to rows 0 to 2. The whole buffer is copied, so the bytes after the
        // terminator come back too.
        for (int i : {42, 43, 44})
            std::memcpy(s_[i - 42], sstate[i], LONG_SSTATE);
        // TearDown reads r_ back by position, so its list of indices must keep this same order.
        for (int i : {90, 91, 92, 93, 94, 95})
            r_.push_back(rstate[i]);
        i_ = {istate[IS_HEURES_AJOUTEES], istate[IS_HELIO_JOUR], istate[IS_HELIO_MOIS]};
        helio_ = helio;
        // Each test starts from a known sky: 21 March, noon, latitude and longitude 0, no hour
        // added.
        place(21, 3, 0, 0, 0, "12:00", 1);
    }
    void TearDown() override
    {
        for (int i : {42, 43, 44})
            std::memcpy(sstate[i], s_[i - 42], LONG_SSTATE);
        int k = 0;
        for (int i : {90, 91, 92, 93, 94, 95})
            rstate[i] = r_[size_t(k++)];
        istate[IS_HEURES_AJOUTEES] = i_[0], istate[IS_HELIO_JOUR] = i_[1], istate[IS_HELIO_MOIS] = i_[2];
        helio = helio_;
        DisplayDriver::TearDown();
    }
    // The dialog at a date and place, its local time (reference time recomputed).
    static void place(int jour, int mois, double lon, double lat, double lon_ref, const char* local, int ajout)
    {
        // Returns void because ASSERT_EQ needs it. A failure there leaves only this helper, and
        // the calling test goes on.
        istate[IS_HELIO_JOUR] = jour, istate[IS_HELIO_MOIS] = mois;
        rstate[RS_HELIO_LONGITUDE] = lon, rstate[RS_HELIO_LATITUDE] = lat, rstate[RS_HELIO_LONGITUDE_REF] = lon_ref, rstate[RS_ROTATION_HELIO] = 0;
        // The added hours are coded one up: 1 adds nothing, 2 adds one hour and 3 adds two, as the
        // random test below works them out.
        istate[IS_HEURES_AJOUTEES] = ajout;
        // Text 42 is the input here. Code 5 makes the command derive the other two times from it,
        // 43 with the added hours and 44 at the reference longitude.
        std::snprintf(sstate[42], LONG_SSTATE, "%s", local);
        ASSERT_EQ(lwk_heliodon(5), 0);
    }
    char s_[3][LONG_SSTATE];
    std::vector<double> r_;
    std::vector<int> i_;
    prmhelio helio_{};
};

TEST(HeliodonTimes, TextsAreEncodedAndDecoded)
{
    // Minutes since midnight: 545 is 9 * 60 + 5. The hour is padded with a space and the minutes
    // with a zero, so the text has five characters, and decoding must give the same number back.
    const struct {
        int minutes;
        const char* text;
    } encoded[] = {{545, " 9:05"}, {600, "10:00"}, {0, " 0:00"}, {1439, "23:59"}, {610, "10:10"}, {61, " 1:01"}};
    for (const auto& c : encoded) {
        char t[LONG_SSTATE];
        lwk_encode_heure(t, c.minutes);
        EXPECT_STREQ(t, c.text) << c.minutes;
        EXPECT_EQ(lwk_decode_heure(t), c.minutes) << c.text;
    }
    // Reading is looser than writing: padding is optional and a lone "7" means 7 hours, 420
    // minutes. "24:60" still passes as 24 * 60 + 60 = 1500, while hour 25, minute 61 and a
    // negative hour give -1.
    const struct {
        const char* text;
        int minutes;
    } decoded[] = {{"9:5", 545},   {"09:05", 545}, {" 9:05", 545}, {"25:00", -1}, {"10:61", -1},
                   {"7", 420},     {"24:60", 1500}, {"  12  ", 720}, {"-1:00", -1}, {"0:00", 0}};
    for (const auto& c : decoded)
        EXPECT_EQ(lwk_decode_heure(c.text), c.minutes) << c.text;
}

TEST(HeliodonTimes, HourAngleAndClockTimes)
{
    // One degree per 4 minutes from noon, cut towards zero: 722 is 2 minutes past and gives 0, 724
    // gives 1, and 1439 gives 719 / 4 = 179. The longitude does not shift the angle in these
    // cases.
    const struct {
        double longi;
        short heure;
        double angle;
    } angles[] = {{10, 720, 0}, {10, 722, 0}, {10, 724, 1}, {10, 716, -1}, {10, 1080, 90}, {10, 360, -90},
                  {-35, 719, 0}, {-35, 900, 45}, {120, 1439, 179}};
    for (const auto& c : angles)
        EXPECT_DOUBLE_EQ(posabs(c.longi, c.heure), c.angle) << c.longi << " " << c.heure;
    // Near the fold the angle may come out 360 degrees off: the same direction.
    const double a = posabs(170, 0);
    // Two turns are added first because fmod keeps the sign of its operand: -180 becomes 540 and
    // 180 becomes 900, and both reduce to 180.
    EXPECT_DOUBLE_EQ(std::fmod(a + 720, 360), 180);
    // The time moves 4 minutes per degree from l1 to l2 and wraps at midnight: 720 from 10 to 0 is
    // 720 - 40 = 680, and 10 from 0 to -5 is -10, which becomes 1430.
    const struct {
        short h;
        double l1, l2;
        short want;
    } clocks[] = {{720, 10, 0, 680}, {720, 0, 10, 760}, {10, 0, -5, 1430}, {1430, 0, 5, 10}, {0, 0, 0, 0}};
    for (const auto& c : clocks)
        EXPECT_EQ(eurlocal(c.h, c.l1, c.l2), c.want) << c.h << " " << c.l1 << " " << c.l2;
    // The inverse: 20 minutes ahead of the reference is 5 degrees further east, so 10 becomes 15.
    EXPECT_DOUBLE_EQ(longitem(700, 720, 10), 15);
    // 175 + 360 folds back to 175.
    EXPECT_DOUBLE_EQ(longitem(0, 1440, 175), 175);
    // Exactly half a turn west stays -180 and is not folded to 180.
    EXPECT_DOUBLE_EQ(longitem(720, 0, 0), -180);
}

TEST(HeliodonDays, DayOfTheYearBothWays)
{
    // With depasser 0 a day or month out of range is clamped: 40 February becomes the 28th, day 31
    // + 28 = 59. With 1 it runs over: 40 February is 12 March, day 71, month 14 is February, and
    // 40 December is day 374 - 365 = 9 of January.
    const struct {
        short jour, mois;
        unsigned char depasser;
        short n, jour_apres, mois_apres;
    } days[] = {{1, 1, 0, 1, 1, 1},       {31, 12, 0, 365, 31, 12}, {0, 0, 0, 1, 1, 1},     {40, 2, 0, 59, 28, 2},
                {40, 2, 1, 71, 12, 3},    {21, 3, 0, 80, 21, 3},    {5, 14, 1, 36, 5, 2},   {5, 14, 0, 339, 5, 12},
                {40, 12, 1, 9, 9, 1},     {-3, 7, 0, 182, 1, 7}};
    for (const auto& c : days) {
        // Copies, because jourdelane writes the corrected date back through its pointers.
        short j = c.jour, m = c.mois;
        EXPECT_EQ(jourdelane(&j, &m, c.depasser), c.n) << c.jour << "/" << c.mois;
        EXPECT_EQ(j, c.jour_apres) << c.jour << "/" << c.mois;
        EXPECT_EQ(m, c.mois_apres) << c.jour << "/" << c.mois;
    }
    // The result tells whether the number was in range: -1 below 1 and 1 above 365, with the date
    // held at the first or last day. February has 28 days, so day 60 is 1 March.
    const struct {
        short nb, r, jour, mois;
    } dates[] = {{1, 0, 1, 1}, {60, 0, 1, 3}, {365, 0, 31, 12}, {0, -1, 1, 1}, {-8, -1, 1, 1}, {400, 1, 31, 12}, {80, 0, 21, 3}};
    for (const auto& c : dates) {
        short j = 0, m = 0;
        EXPECT_EQ(datedelane(c.nb, &j, &m), c.r) << c.nb;
        EXPECT_EQ(j, c.jour) << c.nb;
        EXPECT_EQ(m, c.mois) << c.nb;
    }
    // Every day of the year comes back from its number.
    for (short n = 1; n <= 365; n++) {
        short j = 0, m = 0;
        datedelane(n, &j, &m);
        EXPECT_EQ(jourdelane(&j, &m, 0), n);
    }
}

TEST(HeliodonDays, DeclinationIsZeroOnTheTwentyFirstOfMarchAndStaysWithinItsRange)
{
    // This test has no fixture to set piC for it.
    piC = 4 * std::atan(1.0);
    // Starts at 1 so that the 0 checked below proves the output was written.
    double d = 1;
    EXPECT_EQ(rad_decline(80, 80, &d), 0);
    EXPECT_EQ(d, 0);
    // Each bound starts beyond the far end of the range, about 0.41 radians either way, so the
    // first day replaces both.
    double lo = 1, hi = -1;
    for (short n = 1; n <= 365; n++) {
        const double x = rad_decline(n, 80, nullptr);
        lo = std::min(lo, x), hi = std::max(hi, x);
    }
    EXPECT_LE(hi, std::asin(0.4));
    EXPECT_GE(lo, -std::asin(0.4));
    // The extremes fall between two whole days, a quarter of a year after day 80 and three
    // quarters after, so the nearest day comes close to the limit without quite reaching it.
    EXPECT_NEAR(hi, std::asin(0.4), 1e-3);
    EXPECT_NEAR(lo, -std::asin(0.4), 1e-3);
    EXPECT_NEAR(std::asin(0.4) / deg, 23.58, 0.01);
}

// Azimuth quadrants and the zenith through the dialog.
TEST_F(Heliodon, AzimuthQuadrantsAndTheZenith)
{
    // Azimuths run counter-clockwise from east: 0 east, 90 north, 180 west, 270 south. On this
    // date the declination is 0, so the noon height is 90 less the latitude's size, and at the
    // equator 15:00 is 180 / 4 = 45 degrees past noon. At the zenith no direction is defined; 90
    // is the value the dialog gives.
    const struct {
        const char* name;
        double lat;
        const char* local;
        double hauteur, azimut;
    } cases[] = {
        {"zenith at the equator", 0, "12:00", 90, 90},
        {"afternoon at the equator: west", 0, "15:00", 45, 180},
        {"morning at the equator: east", 0, "9:00", 45, 0},
        {"noon north of the equator: south", 45, "12:00", 45, 270},
        {"noon south of the equator: north", -45, "12:00", 45, 90},
    };
    for (const auto& c : cases) {
        place(21, 3, 0, c.lat, 0, c.local, 1);
        EXPECT_NEAR(rstate[RS_HELIO_HAUTEUR], c.hauteur, 1e-9) << c.name;
        EXPECT_NEAR(rstate[RS_HELIO_AZIMUT], c.azimut, 1e-9) << c.name;
        EXPECT_NEAR(helio.hauteur, c.hauteur, 1e-9) << c.name;
    }
    // Quadrants off the axes: south-west in the afternoon, south-east in the morning in the north.
    place(21, 3, 0, 45, 0, "14:00", 1);
    EXPECT_GT(rstate[RS_HELIO_AZIMUT], 180);
    EXPECT_LT(rstate[RS_HELIO_AZIMUT], 270);
    place(21, 3, 0, 45, 0, "10:00", 1);
    EXPECT_GT(rstate[RS_HELIO_AZIMUT], 270);
    EXPECT_LT(rstate[RS_HELIO_AZIMUT], 360);
    // South of the equator the sun passes through the north, so a morning azimuth lies between
    // east and north.
    place(21, 3, 0, -45, 0, "10:00", 1);
    EXPECT_GT(rstate[RS_HELIO_AZIMUT], 0);
    EXPECT_LT(rstate[RS_HELIO_AZIMUT], 90);
}

TEST_F(Heliodon, SunriseAtSixAndSunsetAtEighteenAtTheEquator)
{
    for (int mois = 1; mois <= 12; mois++) {
        // Days 2 to 24 exist in every month. On the equator the half day is six hours whatever the
        // declination, so the date must not matter.
        place(mois * 2, mois, 0, 0, 0, "12:00", 1);
        // Filled with 9, which no check expects, so an output left unwritten shows up. The date
        // and latitude come from the state that place() has just set.
        short hl = 9, ml = 9, hc = 9, mc = 9;
        EXPECT_EQ(hlevcou(&hl, &ml, &hc, &mc), 0);
        EXPECT_EQ(hl, 6) << mois;
        EXPECT_EQ(ml, 0) << mois;
        EXPECT_EQ(hc, 18) << mois;
        EXPECT_EQ(mc, 0) << mois;
    }
    // Where the sun does not cross the horizon, the sunrise hour carries a code: -1 when it stays
    // up all day, -2 when it stays down.
    const struct {
        short jour, mois;
        double lat;
        short hl;
    } polar[] = {{21, 6, 80, -1}, {21, 12, 80, -2}, {21, 6, -80, -2}};
    for (const auto& c : polar) {
        place(c.jour, c.mois, 0, c.lat, 0, "12:00", 1);
        short hl = 9, ml = 9, hc = 9, mc = 9;
        hlevcou(&hl, &ml, &hc, &mc);
        EXPECT_EQ(hl, c.hl) << c.lat << " " << c.mois;
        EXPECT_EQ(ml, 0);
        EXPECT_EQ(hc, 0);
    }
    // A summer day in the north is longer than twelve hours, and symmetric about noon.
    place(21, 6, 0, 48, 0, "12:00", 1);
    short hl, ml, hc, mc;
    hlevcou(&hl, &ml, &hc, &mc);
    EXPECT_LT(hl * 60 + ml, 360);
    // Sunrise and sunset lie equally far from noon, so their minutes add up to 2 * 720.
    EXPECT_EQ(hl * 60 + ml + hc * 60 + mc, 1440);
}

// The three clock times follow each other; a time text that is no time leaves the time as it
// was; the solar time text alone changes nothing until a time or a longitude changes.
TEST_F(Heliodon, ClockTimesStayConsistent)
{
    // Ten degrees east of the reference is 40 minutes, so 12:00 here is 11:20 there, 680 minutes;
    // the added hour gives 13:00.
    place(21, 3, 10, 45, 0, "12:00", 2);
    EXPECT_STREQ(sstate[44], "11:20");
    EXPECT_STREQ(sstate[43], "13:00");
    EXPECT_EQ(helio.eurref, 680);
    std::snprintf(sstate[44], LONG_SSTATE, "8:00");
    // Code 6 starts from the reference text: 8:00 + 40 minutes is 8:40 here, 9:40 with the added
    // hour.
    lwk_heliodon(6);
    EXPECT_STREQ(sstate[42], " 8:40");
    EXPECT_STREQ(sstate[43], " 9:40");
    rstate[RS_HELIO_LONGITUDE_REF] = -15;
    // Code 3 keeps the local time and moves the reference: 25 degrees now separate the two, 100
    // minutes, and 8:40 less 1:40 is 7:00.
    lwk_heliodon(3);
    EXPECT_STREQ(sstate[44], " 7:00");
    rstate[RS_HELIO_LONGITUDE] = 0;
    // Code 2 keeps the reference time and moves the local one: 15 degrees are 60 minutes, so 7:00
    // gives 8:00.
    lwk_heliodon(2);
    EXPECT_STREQ(sstate[42], " 8:00");
    const prmhelio avant = helio;
    double sol[3];
    recup_pos_soleil(sol);
    std::snprintf(sstate[42], LONG_SSTATE, "25:00");
    lwk_heliodon(0);
    EXPECT_EQ(helio.eurloc, avant.eurloc);
    // The valid local text goes back first, so the solar text is the only thing that differs from
    // the state recorded in sol.
    std::snprintf(sstate[42], LONG_SSTATE, " 8:00");
    std::snprintf(sstate[43], LONG_SSTATE, " 3:00");
    lwk_heliodon(0);
    double apres[3];
    recup_pos_soleil(apres);
    for (int k = 0; k < 3; k++)
        EXPECT_EQ(apres[k], sol[k]);
    EXPECT_STREQ(sstate[43], " 3:00");
    // Recomputing from the local time overwrites the typed 3:00 with 8:00 plus the added hour.
    lwk_heliodon(5);
    EXPECT_STREQ(sstate[43], " 9:00");
}

// The sun against the written-out position on random dates, places and times, with the north
// angle turning the direction the lights receive.
TEST_F(Heliodon, RandomDatesAndPlacesFollowTheSolarPosition)
{
    std::mt19937 g(118);
    // Days stop at 28 so that every month accepts them, and latitudes stop short of the poles.
    std::uniform_int_distribution<int> jour(1, 28), mois(1, 12), minute(0, 1439), ajout(1, 3);
    std::uniform_real_distribution<double> lon(-179, 179), lat(-89, 89), nord(-360, 360);
    const int longueurs[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    int vus = 0;
    for (int i = 0; i < 300; i++) {
        const int j = jour(g), m = mois(g), t = minute(g), a = ajout(g);
        // The same whole longitude serves as place and reference, so no longitude shift enters the
        // times.
        const double lo = std::round(lon(g)), la = lat(g), n = nord(g);
        char texte[LONG_SSTATE];
        lwk_encode_heure(texte, t);
        place(j, m, lo, la, lo, texte, a);
        // Set after place(), which resets the rotation to 0; the command then has to run again to
        // take it in.
        rstate[RS_ROTATION_HELIO] = n;
        lwk_heliodon(0);
        int jour_an = j;
        for (int k = 0; k < m - 1; k++)
            jour_an += longueurs[k];
        const double dec = std::asin(0.4 * std::sin(2 * pi * (jour_an - 80) / 365.0));
        // The added hours may pass midnight: 23:30 with two hours is 1530 % 1440 = 90.
        const int solaire = (t + (a == 1 ? 0 : a == 2 ? 1 : 2) * 60) % 1440;
        // The integer division is intended, since the model counts whole degrees: 10:01 is -119
        // minutes and gives -29, not -29.75.
        const double H = double((solaire - 720) / 4) * deg, phi = la * deg;
        const double sinh = std::sin(phi) * std::sin(dec) + std::cos(phi) * std::cos(dec) * std::cos(H);
        const double h = std::asin(sinh);
        EXPECT_NEAR(rstate[RS_HELIO_HAUTEUR], h / deg, 1e-6) << i;
        // Azimuth from north, clockwise, then counter-clockwise from east.
        const double sa = -std::cos(dec) * std::sin(H), ca = std::sin(dec) * std::cos(phi) - std::cos(dec) * std::cos(H) * std::sin(phi);
        // Close to the zenith or nadir both components vanish and the azimuth means nothing, so
        // such draws are skipped.
        if (std::hypot(sa, ca) > 1e-6) {
            const double A = std::atan2(sa, ca) / deg;
            const double az = std::fmod(90 - A + 720, 360);
            double d = std::fabs(rstate[RS_HELIO_AZIMUT] - az);
            // Takes the shorter way round, so 359.9999999 and 0 count as neighbours.
            d = std::min(d, 360 - d);
            EXPECT_LT(d, 1e-6) << i << " " << rstate[RS_HELIO_AZIMUT] << " " << az;
            vus++;
        }
        double sol[3];
        recup_pos_soleil(sol);
        const double east = std::cos(h) * std::cos(rstate[RS_HELIO_AZIMUT] * deg), north = std::cos(h) * std::sin(rstate[RS_HELIO_AZIMUT] * deg);
        // The lights' direction turns by the opposite of the north angle, while the dialog's
        // azimuth stays unturned. The height is unaffected, hence the plain sinh below.
        const double b = -n * deg;
        EXPECT_NEAR(sol[0], std::cos(b) * east - std::sin(b) * north, 1e-9);
        EXPECT_NEAR(sol[1], std::cos(b) * north + std::sin(b) * east, 1e-9);
        EXPECT_NEAR(sol[2], sinh, 1e-9);
    }
    // Guards against a loop that skips its azimuth checks: at most 9 of the 300 draws may be left
    // out.
    EXPECT_GT(vus, 290);
}

// The heliodon command shows its panel and renders the sun display into its zone: with the
// sun up the ground is white at the top and black at the bottom, with the sun down the other
// way round; the gnomon's shadow darkens the plate.
TEST_F(Heliodon, TheCommandShowsTheSunOnItsSampleScene)
{
    // The data directory has to be known before the panels are loaded from it.
    std::snprintf(sstate[15], LONG_SSTATE, "%s", (zvtest::source_dir() / "data").c_str());
    ASSERT_TRUE(montre_panels(0));
    istate[IS_INTENSITE_SOLEIL] = 70, istate[IS_RESOLUTION_OMBRE] = 100, istate[IS_QUALITE_OMBRE] = 0, rstate[RS_DOUCEUR_OMBRE] = 0;
    place(21, 6, 0, 45, 0, "10:00", 1);
    ASSERT_EQ(lwk_heliodon_init(30313, 0), 0);
    ASSERT_TRUE(panel_ouvert_ref(107));
    // Returns the zone's width, height and pixels row by row, pixel (x, y) at y * width + x.
    // Without a zone the sizes are 0, and without an image the pixels stay empty; the assertions
    // on w and on the pixel count catch these.
    auto zone = [&] {
        settle();
        int nb = 0, b[5], w[5], h[5];
        recupere_info_zone_graph(&nb, 10, 2, b, w, h);
        std::vector<unsigned long> p;
        if (nb <= 0)
            return std::make_tuple(0, 0, p);
        const Window x = XtWindow(grx_recup_objet_bout(b[0]));
        XWindowAttributes a;
        XGetWindowAttributes(peer_, x, &a);
        XImage* im = XGetImage(peer_, x, 0, 0, unsigned(a.width), unsigned(a.height), AllPlanes, ZPixmap);
        for (int y = 0; im && y < a.height; y++)
            for (int i = 0; i < a.width; i++)
                p.push_back(XGetPixel(im, i, y) & 0xFFFFFF);
        if (im)
            XDestroyImage(im);
        return std::make_tuple(int(a.width), int(a.height), p);
    };
    // A grey level within 6 of g in every channel.
    auto gris = [](unsigned long v, int g) {
        for (int c = 0; c < 3; c++)
            if (std::abs(int((v >> (8 * c)) & 0xFF) - g) > 6)
                return false;
        return true;
    };
    auto [w, h, jour] = zone();
    ASSERT_GT(w, 20);
    ASSERT_EQ(jour.size(), size_t(w) * size_t(h));
    EXPECT_TRUE(gris(jour[1], 255)) << "a white sky at the top";
    // Second pixel of the last row but one.
    EXPECT_TRUE(gris(jour[size_t(h - 2) * size_t(w) + 1], 0)) << "black at the bottom";
    int sombres = 0;
    // Only the middle half of each direction is counted, away from the black and white ends
    // checked above. A pixel is dark when its low byte is under 160.
    for (int y = h / 4; y < 3 * h / 4; y++)
        for (int x = w / 4; x < 3 * w / 4; x++) {
            const unsigned long v = jour[size_t(y) * size_t(w) + size_t(x)];
            sombres += (v & 0xFF) < 0xA0;
        }
    EXPECT_GT(sombres, 20) << "the gnomon and its shadow";
    // At midnight in June at latitude 45 the sun is about 21 degrees below the horizon. place()
    // alone has to refresh the picture; the panel is not opened again.
    place(21, 6, 0, 45, 0, "0:00", 1);
    auto [w2, h2, nuit] = zone();
    ASSERT_EQ(nuit.size(), jour.size());
    EXPECT_TRUE(gris(nuit[1], 0)) << "the sun below the horizon: black at the top";
    EXPECT_TRUE(gris(nuit[size_t(h2 - 2) * size_t(w2) + 1], 255));
    decharge_panels();
}

} // namespace

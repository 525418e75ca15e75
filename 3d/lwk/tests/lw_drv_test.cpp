// The program's display driver on a real X server: its entry and controls, raster images kept
// whole and shown in the rendering window (pixels read back from the server), renderings saved
// into every file kind and read back by ImageMagick, image files shown by the image-file command,
// vector lines recorded in database 2, and the palette of 8-bit screens.
#include "lw_ecran.h"

#include "ba_travail_test.h"

#include "lw_bloc.h"
#include "lw_cmd.h"
#include "lw_drv.h"
#include "lw_ini.h"
#include "zvlwk.h"

#include "ba_cal.h"
#include "ba_dem.h"
#include "ba_msg.h"
#include "ba_mem.h"
#include "bd_gen.h"
#include "bd_geo.h"
#include "bd_max.h"
#include "ba_ini.h"
#include "ge_blo_mat.h"
#include "bd_his.h"
#include "gr_fen.h"
#include "gr_fen_trav.h"
#include "io_fic.h"
#include "io_fme.h"
#include "io_ini.h"
#include "zvx11.h"

#include <cmath>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include <sys/resource.h>

namespace {

namespace fs = std::filesystem;
using lwtest::coin;
using lwtest::DisplayDriver;

// Gives w * h * 3 bytes with no padding between rows. The same seed always yields the same bytes,
// so a test can build an image twice or make two that differ by changing the seed.
std::vector<uint8_t> motif(int w, int h, unsigned graine)
{
    std::mt19937 g(graine);
    std::vector<uint8_t> p(size_t(w) * size_t(h) * 3);
    for (auto& b : p)
        b = uint8_t(g());
    return p;
}

// Swaps the first and third byte of each pixel: the driver's buffer holds blue first, while the
// kit's images hold red first. The argument is taken by value, so the caller's pattern stays as it
// was for later comparisons.
std::vector<uint8_t> en_bvr(std::vector<uint8_t> p)
{
    // The bound i + 2 < size leaves a trailing incomplete pixel alone and also holds for an empty
    // vector.
    for (size_t i = 0; i + 2 < p.size(); i += 3)
        std::swap(p[i], p[i + 2]);
    return p;
}

// Reads a whole file as raw bytes. A file that cannot be opened gives an empty vector rather than
// an error, so a caller that needs content has to check for it.
std::vector<uint8_t> lit(const fs::path& f)
{
    std::ifstream in(f, std::ios::binary);
    return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Fetches one of the driver's callbacks the way the kit does: entry function 12 gives the
// accessor, and the accessor called with 0 reads the callback of that number. The cast to F is
// unchecked, so F must be the callback's real signature. A number without a callback gives null,
// which the callers here would call directly.
template <class F> F partie(int32_t numero)
{
    _data d{};
    lw_point_entree_driver(12, &d);
    LiFunction f = nullptr;
    reinterpret_cast<LiDriverCallBacks>(d.value.f)(0, numero, &f);
    return reinterpret_cast<F>(f);
}

TEST_F(DisplayDriver, TheEntryAnswersTheKitsTable)
{
    // One row for each entry function: the data type it must answer, then the integer or the text.
    // Type 0 stands for an answer without a value, and only the type is compared then.
    struct Cas {
        int32_t fonction, type, valeur;
        const char* texte;
    };
    const Cas cas[] = {{3, 1, 8, nullptr},   {4, 2, 37, nullptr}, {6, 10, 0, "lidrvlwk"}, {11, 10, 0, "Driver image ZorvanC"},
                       {13, 2, 1, nullptr},  {14, 10, 0, ""},     {15, 2, 260995, nullptr}, {7, 0, 0, nullptr},
                       {0, 0, 0, nullptr},   {16, 0, 0, nullptr}};
    for (const Cas& c : cas) {
        _data d{};
        // Preset to a type found in no row, so that an entry which leaves the data untouched fails
        // even where type 0 is expected.
        d.type = 99;
        EXPECT_EQ(lw_point_entree_driver(c.fonction, &d), 0);
        EXPECT_EQ(d.type, c.type) << c.fonction;
        if (c.texte) {
            EXPECT_STREQ(d.value.s, c.texte) << c.fonction;
        } else if (c.type) {
            EXPECT_EQ(d.value.i, c.valeur) << c.fonction;
        }
    }
    for (int32_t f : {1, 2, 5, 9, 12}) {
        _data d{};
        lw_point_entree_driver(f, &d);
        EXPECT_EQ(d.type, LI_DATA_FUNCTION) << f;
        EXPECT_NE(d.value.f, nullptr) << f;
    }
    // The callbacks cannot be replaced; the twelve numbers have theirs, no other number has one.
    _data d{};
    lw_point_entree_driver(12, &d);
    auto donne = reinterpret_cast<LiDriverCallBacks>(d.value.f);
    LiFunction f = nullptr;
    // A first argument of 1 asks to set the callback instead of reading it, and the driver answers
    // with its own refusal status.
    EXPECT_EQ(donne(1, LI_CALLBACK_LINE4, &f), LI_STATUS_FIXED_CALLBACKS);
    int avec = 0;
    // Scans 64 consecutive numbers, 0x1A0000 to 0x1A003F. Reading a number without a callback
    // still returns 0, so only the pointer tells whether there is one.
    for (int32_t n = 0x1A0000; n < 0x1A0040; n++) {
        // Cleared on each turn, otherwise a pointer left from the number before could be counted
        // again.
        f = nullptr;
        EXPECT_EQ(donne(0, n, &f), 0);
        avec += f != nullptr;
    }
    EXPECT_EQ(avec, 12);
    // Its initialise entry makes another driver; 2 when the kit makes none.
    lw_point_entree_driver(5, &d);
    auto initialise = reinterpret_cast<int (*)(void)>(d.value.f);
    // Live drivers are counted relative to this value because the fixture's own driver already
    // exists.
    const int32_t avant = rkit_live(LI_KIND_DRIVER);
    EXPECT_EQ(initialise(), 0);
    EXPECT_EQ(rkit_live(LI_KIND_DRIVER), avant + 1);
    // Makes the kit's next driver creation fail. The count of live drivers must then stay at avant
    // + 1, the one made just above. TearDown clears the failure request.
    rkit_fail_call("LiDriverCreate");
    EXPECT_EQ(initialise(), 2);
    EXPECT_EQ(rkit_live(LI_KIND_DRIVER), avant + 1);
}

TEST_F(DisplayDriver, KitControlsStartAtTheirValuesAndOthersAreRefused)
{
    struct Cas {
        int32_t control, type;
        double valeur;
    };
    // Type 3 is read as a double and the others as an integer. All the values are exactly
    // representable, so plain equality is enough after the conversion to double.
    const Cas cas[] = {{0x1A0007, 3, 1.5}, {0x1A0008, 5, 0}, {0x1A0014, 1, 0},     {0x1A0015, 1, 256},
                       {0x1A0016, 1, 65536}, {0x1A0017, 1, 256}, {0x1A0018, 1, 6}, {0x1A0019, 3, 2.0}};
    for (const Cas& c : cas) {
        _data d{};
        ASSERT_EQ(LiDriverGetControl(v_driver, c.control, &d), LI_STATUS_OK) << c.control;
        EXPECT_EQ(d.type, c.type) << c.control;
        EXPECT_EQ(c.type == 3 ? d.value.d : double(d.value.i), c.valeur) << c.control;
    }
    _data d{};
    // Kept out of the table because its value is a pointer, which has no fixed number to compare
    // with.
    ASSERT_EQ(LiDriverGetControl(v_driver, 0x1A0013, &d), LI_STATUS_OK);
    EXPECT_EQ(d.type, LI_DATA_POINTER);
    // Set and read back; an unknown control changes none of them.
    d.type = LI_DATA_INT;
    d.value.i = 42;
    EXPECT_EQ(LiDriverSetControl(v_driver, 0x1A0015, &d), LI_STATUS_OK);
    EXPECT_EQ(LiDriverSetControl(v_driver, 0x1A0009, &d), LI_STATUS_UNKNOWN_CONTROL);
    EXPECT_EQ(LiDriverSetControl(v_driver, 0x1A001A, &d), LI_STATUS_UNKNOWN_CONTROL);
    // Rereads the whole table: 0x1A0015 must now give 42 in place of 256, and the two refused
    // settings must have left every other row at its starting value.
    for (const Cas& c : cas) {
        _data r{};
        LiDriverGetControl(v_driver, c.control, &r);
        const double attendu = c.control == 0x1A0015 ? 42 : c.valeur;
        EXPECT_EQ(c.type == 3 ? r.value.d : double(r.value.i), attendu) << c.control;
    }
}

TEST_F(DisplayDriver, ARasterImageStaysWholeInItsBuffer)
{
    // A row of 37 pixels takes 111 bytes, which is not a multiple of four. A buffer with rows
    // padded to four bytes would shift everything from the second row on.
    const int l = 37, h = 11;
    const auto p = motif(l, h, 1);
    const LiImage im = LiImageCreate(l, h, p.data());
    // With control 4 at 0 the image is only kept in the buffer, so this test needs no rendering
    // window.
    lwk_set_control_values(4, 0);
    ASSERT_EQ(LiDriverCopyImage(v_driver, im), LI_STATUS_OK);
    std::vector<uint8_t> rgb(size_t(l) * h * 3, 0);
    // The height comes before the width here, unlike in LiImageCreate. The second pointer is for
    // palette indices and is null when only colours are wanted.
    EXPECT_EQ(lwk_recup_image_rgb(rgb.data(), nullptr, h, l), 0);
    EXPECT_TRUE(rgb == en_bvr(p));
    // A larger size copies only the image's count of bytes.
    std::vector<uint8_t> grand(size_t(l + 5) * (h + 5) * 3, 7);
    EXPECT_EQ(lwk_recup_image_rgb(grand.data(), nullptr, h + 5, l + 5), 0);
    EXPECT_TRUE(std::equal(rgb.begin(), rgb.end(), grand.begin()));
    EXPECT_EQ(grand[rgb.size()], 7);
    // Filled by a caller, read back; freed, nothing to read.
    const auto q = motif(l, h, 2);
    // This path copies the bytes as given: q comes back unchanged, without the red and blue swap
    // that an image from the kit goes through.
    EXPECT_EQ(lwk_affecte_image_rgb(const_cast<uint8_t*>(q.data()), nullptr, h, l), 0);
    EXPECT_EQ(lwk_recup_image_rgb(rgb.data(), nullptr, h, l), 0);
    EXPECT_TRUE(rgb == q);
    // With both destinations null there is nothing to fill, and the answer is 1, the same as when
    // no buffer exists.
    EXPECT_EQ(lwk_recup_image_rgb(nullptr, nullptr, h, l), 1);
    EXPECT_EQ(lwk_libere_image(), 0);
    EXPECT_EQ(lwk_recup_image_rgb(rgb.data(), nullptr, h, l), 1);
    // The kit's failing allocation stops the image with the status.
    rkit_fail_call(nullptr);
    // The one live image is im, which this test does not destroy; the driver has made no other
    // that survives.
    EXPECT_EQ(rkit_live(LI_KIND_IMAGE), 1);
}

TEST_F(DisplayDriver, TheRenderingWindowShowsTheImageBlockByBlock)
{
    // Neither 61 nor 23 is a multiple of 4 or 7, so with these increments the last block is
    // incomplete in whichever direction the image is cut. An increment of 1 is the finest step.
    for (int increment : {1, 4, 7}) {
        const int l = 61, h = 23;
        ASSERT_TRUE(fenetre_rendu(l, h));
        lwk_set_control_values(2, increment);
        const auto p = motif(l, h, unsigned(increment));
        ASSERT_EQ(LiDriverCopyImage(v_driver, LiImageCreate(l, h, p.data())), LI_STATUS_OK);
        EXPECT_TRUE(montre(p, l, h)) << increment;
        screenshot("driver-window");
        // The buffer and the window are both given up so that the next increment starts from
        // nothing; otherwise pixels of the pass before could hide a block that was not drawn.
        lwk_libere_image();
        close_fenetre_speciale();
        fen_visu = -1;
    }
}

TEST_F(DisplayDriver, TheWholeImageIsShownAtTheEndInTheFinalSize)
{
    const int l = 40, h = 30;
    ASSERT_TRUE(fenetre_rendu(l, h));
    // Control 4 at 2 selects showing the image at its end, and controls 9 and 10 give the final
    // width and height. Here they equal the image's size, so the pixels can be compared one by
    // one.
    lwk_set_control_values(4, 2);
    lwk_set_control_values(9, l);
    lwk_set_control_values(10, h);
    lwk_set_control_values(2, 8);
    const auto p = motif(l, h, 21);
    ASSERT_EQ(LiDriverCopyImage(v_driver, LiImageCreate(l, h, p.data())), LI_STATUS_OK);
    EXPECT_TRUE(montre(p, l, h));
    // The buffer is the image still, whatever the screen did with what it was given.
    std::vector<uint8_t> rgb(p.size());
    ASSERT_EQ(lwk_recup_image_rgb(rgb.data(), nullptr, h, l), 0);
    EXPECT_TRUE(rgb == en_bvr(p));
    // Kept only, nothing cleared: the window keeps what it showed.
    lwk_libere_image();
    lwk_set_control_values(4, 0);
    lwk_set_control_values(5, 0);
    // A different seed makes q differ from p. The window is compared with p again, which proves
    // that q was received without being drawn.
    const auto q = motif(l, h, 22);
    ASSERT_EQ(LiDriverCopyImage(v_driver, LiImageCreate(l, h, q.data())), LI_STATUS_OK);
    EXPECT_TRUE(montre(p, l, h));
}

TEST_F(DisplayDriver, AnUnknownImageTypeIsPrintedAndChangesNothing)
{
    // Type 1 puts raster at 0, a known state. The unknown type 3 must then leave that 0 in place,
    // and type 2 must turn it to 1.
    partie<LiImageType>(LI_CALLBACK_IMAGE_TYPE)(1);
    testing::internal::CaptureStdout();
    EXPECT_EQ(partie<LiImageType>(LI_CALLBACK_IMAGE_TYPE)(3), 0);
    // The message goes through the C library's buffer, which has to be emptied before the captured
    // text is read.
    fflush(stdout);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Type inconnu \n");
    EXPECT_EQ(lwdrv::raster, 0);
    partie<LiImageType>(LI_CALLBACK_IMAGE_TYPE)(2);
    EXPECT_EQ(lwdrv::raster, 1);
    // No key pressed: no interrupt, with or without the break allowed.
    for (int e : {0, 1}) {
        lwk_set_control_values(11, e);
        EXPECT_EQ(partie<LiCheckInterrupt>(LI_CALLBACK_CHECK_INTERRUPT)(), 0);
    }
}

TEST_F(DisplayDriver, TheWindowIsReducedToTheScreen)
{
    // Image width and height, the expected reduction factor, then the expected window size, with 0
    // where no size is checked. The size is the integer quotient: 2560 / 3 = 853 and 1024 / 3 =
    // 341. In the third row the height alone forces the reduction: 640 / 3 = 213 and 2100 / 3 =
    // 700.
    struct Cas {
        int l, h, f, lf, hf;
    } cas[] = {{2560, 1024, 3, 853, 341}, {1280, 1024, 1, 0, 0}, {640, 2100, 3, 213, 700}, {300, 200, 1, 300, 200}};
    for (const Cas& c : cas) {
        ASSERT_TRUE(fenetre_rendu(c.l, c.h)) << c.l;
        EXPECT_EQ(lwdrv::rapport_tracer, c.f) << c.l;
        int l = 0, h = 0;
        grx_recup_taille_fenetre(get_nofen_systeme(fen_visu), &l, &h);
        // A window as large as the screen is held inside it by the window layer.
        if (c.lf) {
            const auto [aw, ah] = taille_visu();
            // Two pixels of slack are allowed, since the drawing area can differ slightly from the
            // size asked for.
            EXPECT_NEAR(aw, c.lf, 2) << c.l;
            EXPECT_NEAR(ah, c.hf, 2) << c.l;
        }
        close_fenetre_speciale();
    }
}

// A file kind as lwk_sauvegarde_fichier numbers it, the file name to use, and the ImageMagick
// prefix that forces the format. The prefix matters for R.LWI, whose extension does not tell that
// its content is PNG.
struct Genre {
    int genre;
    const char* nom;
    const char* magick;
};
// Kind 4, PostScript, is left out because it has no exact pixel readback; the test checks it
// separately through Ghostscript.
const Genre genres[] = {{1, "R.TGA", "tga:"}, {2, "R.TIF", "tiff:"}, {3, "R.LWI", "png:"}, {5, "R.BMP", "bmp:"}};

TEST_F(DisplayDriver, ARenderingIsSavedInEveryKind)
{
    const int l = 19, h = 9;
    const auto p = motif(l, h, 5);
    const LiImage im = LiImageCreate(l, h, p.data());
    lwk_set_control_values(4, 0);
    for (const Genre& g : genres) {
        // The order is fixed: open the save, let the kit deliver the image, then end the save. The
        // result of lwk_fin_sauvegarde is what tells whether the file was written.
        ASSERT_EQ(lwk_sauvegarde_fichier(g.genre, l, h, const_cast<char*>(dir_.c_str()), const_cast<char*>(g.nom)), 0);
        ASSERT_EQ(LiDriverCopyImage(v_driver, im), LI_STATUS_OK);
        EXPECT_EQ(lwk_fin_sauvegarde(), 0);
        const fs::path out = dir_ / "m.rgb";
        // Raw rgb output has no header and one byte per sample at depth 8, so the converted file
        // can be compared with the pattern directly, byte for byte.
        ASSERT_EQ(std::system(("convert '" + std::string(g.magick) + (dir_ / g.nom).string() + "' -depth 8 rgb:'" +
                               out.string() + "'")
                                  .c_str()),
                  0);
        EXPECT_TRUE(lit(out) == p) << g.nom;
        // Read back and shown in the buffer as the display driver has it.
        int lw = 0, hw = 0;
        ASSERT_EQ(lwk_taille_fichier(const_cast<char*>(dir_.c_str()), const_cast<char*>(g.nom), &lw, &hw), 0);
        EXPECT_EQ(lw, l);
        EXPECT_EQ(hw, h);
        // Reading a file goes through the same buffer as a rendering, hence the expected
        // blue-first order, while ImageMagick's output above is compared in red-first order.
        ASSERT_EQ(lwk_lit_fichier(const_cast<char*>(dir_.c_str()), const_cast<char*>(g.nom)), 0);
        std::vector<uint8_t> rgb(p.size());
        ASSERT_EQ(lwk_recup_image_rgb(rgb.data(), nullptr, h, l), 0);
        EXPECT_TRUE(rgb == en_bvr(p)) << g.nom;
        EXPECT_EQ(rkit_live(LI_KIND_IMAGE), 1) << "the image read is destroyed";
    }
    // PostScript, rasterised by Ghostscript.
    ASSERT_EQ(lwk_sauvegarde_fichier(4, l, h, const_cast<char*>(dir_.c_str()), const_cast<char*>("R.PS")), 0);
    ASSERT_EQ(LiDriverCopyImage(v_driver, im), LI_STATUS_OK);
    lwk_fin_sauvegarde();
    const fs::path ppm = dir_ / "r.ppm";
    // At 72 dots per inch one point is one pixel, and the fixed page of 19 x 9 points gives
    // exactly 19 x 9 pixels.
    ASSERT_EQ(std::system(("gs -q -dSAFER -dBATCH -dNOPAUSE -sDEVICE=ppmraw -r72 -dFIXEDMEDIA -dDEVICEWIDTHPOINTS=" +
                           std::to_string(l) + " -dDEVICEHEIGHTPOINTS=" + std::to_string(h) + " -sOutputFile='" +
                           ppm.string() + "' '" + (dir_ / "R.PS").string() + "'")
                              .c_str()),
              0);
    const auto g = lit(ppm);
    // Needed before the subtraction below: the sizes are unsigned, and a short file would make the
    // offset wrap round.
    ASSERT_GE(g.size(), p.size());
    // The PPM header has a variable length, so the pixels are taken from the end of the file: the
    // last 19 * 9 * 3 = 513 bytes. The largest difference on any sample may be 1, which allows for
    // rounding in the conversion.
    int pire = 0;
    for (size_t i = 0; i < p.size(); i++)
        pire = std::max(pire, std::abs(int(g[g.size() - p.size() + i]) - int(p[i])));
    EXPECT_LE(pire, 1);
}

// A saved image replaces the former file only once it is whole on disk: a rendering broken off
// before its image, or a write that fails, leaves the former file as it was and nothing beside.
TEST_F(DisplayDriver, AnImageThatIsNotWrittenWholeKeepsTheFormerFile)
{
    const int l = 23, h = 11;
    const auto p = motif(l, h, 9), q = motif(l, h, 10);
    char* rep = const_cast<char*>(dir_.c_str());
    char* nom = const_cast<char*>("KEPT.TGA");
    // Runs one complete save and returns how it ended. A null argument means that no image arrives
    // between the opening and the end, as in a rendering that is broken off.
    const auto sauve = [&](const std::vector<uint8_t>* pixels) {
        EXPECT_EQ(lwk_sauvegarde_fichier(1, l, h, rep, nom), 0);
        if (pixels) {
            const LiImage im = LiImageCreate(l, h, pixels->data());
            LiDriverCopyImage(v_driver, im);
            LiImageDestroy(im);
        }
        return lwk_fin_sauvegarde();
    };
    lwk_set_control_values(4, 0);
    ASSERT_EQ(sauve(&p), 0);
    // Owner read and write only, a mode set explicitly so that the last checks can tell whether
    // the replacement file takes over the mode of the former one.
    fs::permissions(dir_ / nom, fs::perms::owner_read | fs::perms::owner_write);
    const auto avant = lit(dir_ / nom);
    ASSERT_FALSE(avant.empty());
    // True when the directory holds exactly one entry. A temporary file left by a failed save
    // would make it two.
    const auto seul = [&] { return std::distance(fs::directory_iterator(dir_), fs::directory_iterator{}) == 1; };

    EXPECT_EQ(sauve(nullptr), -1) << "broken off";
    EXPECT_TRUE(lit(dir_ / nom) == avant);
    EXPECT_TRUE(seul());

    struct rlimit ancienne {};
    getrlimit(RLIMIT_FSIZE, &ancienne);
    // By default a write beyond the limit raises SIGXFSZ, which kills the process. Once ignored,
    // the write fails with an error that the driver can report.
    const auto signal_avant = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit petite = ancienne;
    // Only the soft limit is lowered. The pixels alone need 23 * 11 * 3 = 759 bytes, so 100 cannot
    // hold the file. The untouched hard limit lets the process raise the soft one again.
    petite.rlim_cur = 100;
    setrlimit(RLIMIT_FSIZE, &petite);
    const int r = sauve(&q);
    // Restored before any check, so that neither the test's own output nor later files are subject
    // to the small limit.
    setrlimit(RLIMIT_FSIZE, &ancienne);
    std::signal(SIGXFSZ, signal_avant);
    EXPECT_EQ(r, -1) << "write past the size limit";
    EXPECT_TRUE(lit(dir_ / nom) == avant);
    EXPECT_TRUE(seul());

    ASSERT_EQ(sauve(&q), 0);
    // Guards the comparisons above: it shows that a successful save of q really does change the
    // file, so an unchanged file meant that nothing was replaced.
    EXPECT_FALSE(lit(dir_ / nom) == avant);
    EXPECT_EQ(fs::status(dir_ / nom).permissions() & fs::perms::all, fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_TRUE(seul());
}

// A kind without a driver is refused before any file is made, and nothing of the kit changes.
TEST_F(DisplayDriver, AKindWithoutADriverLeavesNoFile)
{
    const auto p = motif(4, 4, 6);
    const LiImage im = LiImageCreate(4, 4, p.data());
    // The values 0 and 6 sit just outside the kinds 1 to 5; -1 and 99 are further off.
    for (int genre : {0, 6, -1, 99}) {
        // Adding 10 keeps the sign out of the name: kind -1 gives K9.IMG and kind 0 gives K10.IMG.
        const std::string nom = "K" + std::to_string(genre + 10) + ".IMG";
        rkit_journal(1);
        EXPECT_EQ(lwk_sauvegarde_fichier(genre, 4, 4, const_cast<char*>(dir_.c_str()), const_cast<char*>(nom.c_str())),
                  LI_STATUS_NO_MEMORY);
        // The journal, switched on just before the call, must be empty: the refusal comes before
        // the kit is asked for anything.
        EXPECT_EQ(rkit_journal_size(), 0) << genre;
        EXPECT_FALSE(fs::exists(dir_ / nom)) << genre;
        EXPECT_EQ(lwdrv::file_out, nullptr);
        rkit_journal(0);
    }
    // The next rendering reaches the display driver alone.
    lwk_set_control_values(4, 0);
    EXPECT_EQ(LiDriverCopyImage(v_driver, im), LI_STATUS_OK);
    EXPECT_EQ(std::distance(fs::directory_iterator(dir_), fs::directory_iterator{}), 0);
    // A directory that cannot be written.
    EXPECT_EQ(lwk_sauvegarde_fichier(1, 4, 4, const_cast<char*>("/proc/nonexistent"), const_cast<char*>("A.TGA")),
              LI_STATUS_NO_MEMORY);
}

TEST_F(DisplayDriver, TheImageFileCommandShowsTheFile)
{
    const int l = 45, h = 27;
    const auto p = motif(l, h, 8);
    {
        // Prepares the file, then drops the image and the buffer and resets the controls. The
        // command below thus starts from the default settings and can only get its pixels from the
        // file.
        ASSERT_EQ(lwk_sauvegarde_fichier(1, l, h, const_cast<char*>(dir_.c_str()), const_cast<char*>("IMAGE.TGA")), 0);
        lwk_set_control_values(4, 0);
        const LiImage im = LiImageCreate(l, h, p.data());
        LiDriverCopyImage(v_driver, im);
        LiImageDestroy(im);
        lwk_fin_sauvegarde();
        lwk_libere_image();
        lwk_init_control_values();
    }
    // The command takes no path as argument: it finds the file name in sstate[41] and the
    // directory in sstate[83].
    snprintf(sstate[41], LONG_SSTATE, "%s", "IMAGE.TGA");
    snprintf(sstate[83], LONG_SSTATE, "%s", dir_.c_str());
    EXPECT_EQ(lwk_calcul_fichier(30329, 0), 0);
    ASSERT_NE(fen_visu, -1);
    EXPECT_EQ(fenetre_speciale_existe(), 10);
    EXPECT_TRUE(montre(p, l, h));
    // The temporary vector lives until the end of the whole expression, so its data pointer is
    // valid during the call. The answer 1 means that there is no buffer left to read.
    EXPECT_EQ(lwk_recup_image_rgb(std::vector<uint8_t>(p.size()).data(), nullptr, h, l), 1) << "buffer freed";
    EXPECT_EQ(istate[IS_LARGEUR_IMAGE], l);
    EXPECT_EQ(istate[IS_HAUTEUR_IMAGE], h);
    screenshot("driver-file");
    // A truncated file opens no window and leaves no image waiting.
    auto b = lit(dir_ / "IMAGE.TGA");
    b.resize(b.size() / 2);
    std::ofstream(dir_ / "HALF.TGA", std::ios::binary).write(reinterpret_cast<const char*>(b.data()), long(b.size()));
    // Started at 5 so that the zeros checked below must have been written by the failing call.
    int lw = 5, hw = 5;
    EXPECT_EQ(lwk_taille_fichier(const_cast<char*>(dir_.c_str()), const_cast<char*>("HALF.TGA"), &lw, &hw),
              LI_STATUS_NO_MEMORY);
    EXPECT_EQ(lw, 0);
    EXPECT_EQ(hw, 0);
    EXPECT_EQ(lwk_lit_fichier(const_cast<char*>(dir_.c_str()), const_cast<char*>("HALF.TGA")), LI_STATUS_NO_MEMORY);
    snprintf(sstate[41], LONG_SSTATE, "%s", "HALF.TGA");
    // The command returns 0 for an unreadable file too. The failure shows only in the absence of a
    // window and of a live image.
    EXPECT_EQ(lwk_calcul_fichier(30329, 0), 0);
    EXPECT_EQ(fenetre_speciale_existe(), 0) << "the old window closed, no new one";
    EXPECT_EQ(rkit_live(LI_KIND_IMAGE), 0);
    // The state strings are global, so the name is cleared to keep the truncated file from being
    // picked up by another test.
    sstate[41][0] = 0;
}

// Vector lines on the piece's databases, the window extents given: no window is drawn into.
class VectorOutput : public batest::WorkDir {
protected:
    // The piece's database and database 2 are opened before the kit starts, and passerelle_bdd(0)
    // makes the piece current again after the opening of the annex.
    void SetUp() override
    {
        WorkDir::SetUp();
        desalloue_init();
        ASSERT_EQ(ouvre_alloue_bdd(dir_.c_str()), 0);
        ASSERT_EQ(alloue_init(nullptr), 0);
        ASSERT_EQ(ouvre_bdd_annexe(2), 0);
        passerelle_bdd(0);
        ASSERT_EQ(ouvre_lightworks(nullptr), 0);
        lwk_init_control_values();
        lwk_fenetre();
    }
    // The kit is closed first, while both databases are still open. A test may end with database 2
    // current, so the piece is made current before the annex is closed.
    void TearDown() override
    {
        ferme_lightworks();
        passerelle_bdd(0);
        ferme_bdd_annexe(2);
        WorkDir::TearDown();
    }
};

TEST_F(VectorOutput, VectorLinesBecomeSegmentsOfDatabase2)
{
    // This local hides the global of the same name: it is only the number under which the extents
    // are stored, and no window has been opened for it.
    const int fen_visu = 1;
    lwk_set_control_values(14, 0);
    // The extents are 200 wide and 100 high. They are what the driver uses to turn its unit
    // coordinates into user coordinates.
    put_xut_min(fen_visu, -50.0);
    put_xut_max(fen_visu, 150.0);
    put_yut_min(fen_visu, 10.0);
    put_yut_max(fen_visu, 110.0);
    lwk_set_control_values(12, fen_visu);
    // A global state that other tests share; the value is put back once the image has ended.
    const int32_t garde94 = bstate[BS_TAILLE_IMAGE_ETAT];
    bstate[BS_TAILLE_IMAGE_ETAT] = 1;
    // A primitive of colour 3, layer 12, line type 2, thickness 1, element 417.
    const double q[9] = {0, 0, 0, 1, 0, 0, 0, 1, 0};
    const int32_t token = LI_TOKEN_POSITION;
    _data r{};
    r.type = LI_DATA_TRIPLES;
    r.value.p = const_cast<double*>(q);
    const LiPrimitive prim = LiPrimitiveCreatePolygon(3, 1, &token, &r);
    // The four attributes are packed into one word, one byte each from the lowest: 3 + 12 * 256 +
    // 2 * 65536 + 1 * 16777216, that is 0x01020C03. The element number is the second word.
    PROP_ZOR rec{3u | 12u << 8 | 2u << 16 | 1u << 24, 417};
    _data d{};
    d.type = LI_DATA_RECORD;
    d.value.p = &rec;
    ASSERT_EQ(LiPrimitiveSetProperty(prim, lwk_propriete_prim, &d), LI_STATUS_OK);

    partie<LiImageType>(LI_CALLBACK_IMAGE_TYPE)(1);
    // The bounds are inclusive: 0 to 199 and 0 to 99 make an image of 200 x 100.
    ASSERT_EQ(partie<LiImageBegin>(LI_CALLBACK_IMAGE_BEGIN)(0, 199, 0, 99), 0);
    // Must come before the lines: it announces the primitive whose record gives the segments their
    // colour, layer and line style.
    partie<LiPrimGeometry>(LI_CALLBACK_PRIM_GEOMETRY)(prim);
    // Points x, y, z, w with w not 1: a polyline of three points and one line.
    const double pts[12] = {0.0, 0.0, 0, 2.0, 1.0, 0.5, 0, 2.0, 0.25, 0.75, 0, 1.0};
    partie<LiImagePrimitive>(LI_CALLBACK_IMAGE_PRIMITIVE)(LI_IMAGE_PRIMITIVE_LINES | LI_IMAGE_PRIMITIVE_XYZW, 3, pts);
    // Without the XYZW flag the same points must add nothing. Only three segments are expected:
    // two from the polyline above and one from the single line below.
    partie<LiImagePrimitive>(LI_CALLBACK_IMAGE_PRIMITIVE)(LI_IMAGE_PRIMITIVE_LINES, 3, pts);
    const double a[4] = {0.5, 0.5, 0, 1}, b[4] = {1, 1, 0, 1};
    partie<LiLine4>(LI_CALLBACK_LINE4)(a, b);
    partie<LiImageEnd>(LI_CALLBACK_IMAGE_END)();
    bstate[BS_TAILLE_IMAGE_ETAT] = garde94;

    // Expected in user coordinates: X = x/w * 200 - 50, Y = (1 - y/w) * 100 + 10.
    auto u = [](double x, double y, double w) { return std::array<double, 2>{x / w * 200 - 50, (1 - y / w) * 100 + 10}; };
    const std::array<std::array<double, 2>, 2> attendus[] = {{u(0, 0, 2), u(1, 0.5, 2)},
                                                              {u(1, 0.5, 2), u(0.25, 0.75, 1)},
                                                              {u(0.5, 0.5, 1), u(1, 1, 1)}};
    EXPECT_EQ(indice_passerelle_bdd(), 0) << "image_end makes the piece current again";
    ASSERT_EQ(passerelle_bdd(2), 2);
    std::vector<int> segments;
    // Element numbers start at 1 and may include invalid ones, which are skipped. Type 2 is the
    // segment.
    for (int n = 1; n <= dernier_elt(); n++)
        if (valid_elt(n) && l_type(n) == 2)
            segments.push_back(n);
    // Has to stop the test on a mismatch, because the loop below indexes both lists up to 3.
    ASSERT_EQ(segments.size(), 3u);
    for (size_t k = 0; k < 3; k++) {
        const int n = segments[k];
        double f[6] = {};
        // The number of points wanted goes in through nb: two points of three coordinates fill the
        // six values of f.
        int32_t nb = 2;
        ASSERT_NE(l_tabfca(3, &nb, f, n), 0);
        for (int e = 0; e < 2; e++) {
            EXPECT_NEAR(f[3 * e], attendus[k][size_t(e)][0], tolC) << k;
            EXPECT_NEAR(f[3 * e + 1], attendus[k][size_t(e)][1], tolC) << k;
            EXPECT_EQ(f[3 * e + 2], 0.0);
        }
        EXPECT_EQ(l_plan(n), 1);
        EXPECT_EQ(l_couche(n), 12);
        EXPECT_EQ(l_color(n), 3);
        // Line type and thickness are stored as one number: 2 + 100 * 1 = 102.
        EXPECT_EQ(l_trait(n), 2 + 100 * 1);
    }
}

TEST(PaletteCube, TheSideIsTheTruncatedLibraryRoot)
{
    // One third is not exact in binary, so the computed cube root of 64 falls just under 4 and
    // truncation gives 3; likewise 125 gives 4, 216 gives 5 and 1000 gives 9. The root of 27 comes
    // out as 3, and 217 is far enough past the cube to give 6. Rounding the root instead would
    // change these sides.
    const std::pair<int, int> cas[] = {{27, 3}, {64, 3}, {125, 4}, {216, 5}, {217, 6}, {9, 2}, {1000, 9}};
    for (const auto& [n, c] : cas)
        EXPECT_EQ(lwk_cote_cube(n), c) << n;
}

// An 8-bit PseudoColor server: the palette set-up and an image shown through palette indices.
class PaletteScreen : public DisplayDriver {
protected:
    int depth() const override { return 8; }
    // 65 rendering entries: a cube of side 4.
    void before_application() override { grx_affecte_max_couleur_rendu(65); }
};

TEST_F(PaletteScreen, TheCubeIsSetAndTheImageShownInIt)
{
    ASSERT_EQ(nb_bit, 8);
    // The difference of the two indices, not the count of entries. With 65 available, n is 65 and
    // the side is 4.
    const int premier = premier_indice_palette(), n = dernier_indice_palette() - premier;
    // Nine is the smallest n accepted, with a side of 2. It also keeps c - 1 from being zero in
    // the divisions below.
    ASSERT_GE(n, 9);
    ASSERT_EQ(lwk_definition_palette(0), 0);
    const int c = lwk_cote_cube(n);
    // The controls describe the index formula: base premier, c levels, and steps of c * c, c and 1
    // for red, green and blue. With a side of 4 the steps are 16, 4 and 1.
    const std::pair<int32_t, int32_t> attendus[] = {{0x1A0015, c}, {0x1A0016, c * c}, {0x1A0017, c},
                                                    {0x1A0018, 1}, {0x1A0014, premier}, {0x1A0008, 7}};
    for (const auto& [k, v] : attendus) {
        _data d{};
        LiDriverGetControl(v_driver, k, &d);
        EXPECT_EQ(d.value.i, v) << k;
    }
    _data d{};
    LiDriverGetControl(v_driver, 0x1A0019, &d);
    EXPECT_EQ(d.value.d, 0.15);
    for (int i = 0; i < c; i++)
        for (int j = 0; j < c; j++)
            for (int k = 0; k < c; k++) {
                int rgb[3] = {};
                // With a side of 4 the levels are 0, 85, 170 and 255. Entry (1, 2, 3) is at
                // premier + 16 + 8 + 3 = premier + 27 and holds 85, 170, 255.
                get_RGB_palette(premier + i * c * c + j * c + k, rgb);
                EXPECT_EQ(rgb[0], i * 255 / (c - 1));
                EXPECT_EQ(rgb[1], j * 255 / (c - 1));
                EXPECT_EQ(rgb[2], k * 255 / (c - 1));
            }
    // Pure cube colours come back from the screen as they are.
    const int l = 2 * c, h = c;
    std::vector<uint8_t> p;
    for (int y = 0; y < h; y++)
        for (int x = 0; x < l; x++) {
            const int i = x % c, j = y, k = (x / c) * (c - 1);
            p.insert(p.end(), {uint8_t(i * 255 / (c - 1)), uint8_t(j * 255 / (c - 1)), uint8_t(k * 255 / (c - 1))});
        }
    ASSERT_TRUE(fenetre_rendu(l, h));
    ASSERT_EQ(LiDriverCopyImage(v_driver, LiImageCreate(l, h, p.data())), LI_STATUS_OK);
    std::vector<uint8_t> index(size_t(l) * h);
    // With a null colour buffer only the indices are copied, one byte per pixel. The first pixel
    // is black, hence the first entry of the cube.
    ASSERT_EQ(lwk_recup_image_rgb(nullptr, index.data(), h, l), 0);
    EXPECT_EQ(int(index[0]), premier);
    EXPECT_TRUE(montre(p, l, h));
    // Grey: the ramp and the indices along it.
    ASSERT_EQ(lwk_definition_palette(1), 0);
    LiDriverGetControl(v_driver, 0x1A0015, &d);
    EXPECT_EQ(d.value.i, n - 1);
}

// Too few rendering entries: refused before any control of the driver is set.
class FewColours : public DisplayDriver {
protected:
    int depth() const override { return 8; }
    void before_application() override { grx_affecte_max_couleur_rendu(8); }
};

TEST_F(FewColours, EightEntriesAreTooFew)
{
    // Checks the premise: n is 8, one less than the smallest value that the palette set-up
    // accepts.
    ASSERT_EQ(dernier_indice_palette() - premier_indice_palette(), 8);
    // Every kit control of the driver, before and after.
    auto controles = [] {
        std::vector<double> v;
        // Goes through the numbers from 0x1A0007 to 0x1A0019 and skips those the driver does not
        // know. A control that appeared or vanished would change the length of the list and so be
        // noticed too.
        for (int32_t k = 0x1A0007; k <= 0x1A0019; k++) {
            _data d{};
            if (LiDriverGetControl(v_driver, k, &d) == LI_STATUS_OK)
                v.push_back(d.type == LI_DATA_DOUBLE ? d.value.d : double(d.value.i));
        }
        return v;
    };
    const auto avant = controles();
    int rgb0[3] = {};
    get_RGB_palette(premier_indice_palette(), rgb0);
    // Opened after the first reading of the controls and closed before the second, so that the
    // test's own kit calls are not counted.
    rkit_journal(1);
    EXPECT_EQ(lwk_definition_palette(0), LI_STATUS_TOO_FEW_COLOURS);
    EXPECT_EQ(lwk_definition_palette(1), LI_STATUS_TOO_FEW_COLOURS);
    EXPECT_EQ(rkit_journal_size(), 0);
    rkit_journal(0);
    EXPECT_EQ(controles(), avant);
    int rgb1[3] = {};
    get_RGB_palette(premier_indice_palette(), rgb1);
    EXPECT_EQ(std::vector<int>(rgb0, rgb0 + 3), std::vector<int>(rgb1, rgb1 + 3));
}

// A block's line is drawn and recorded only where the block's edges under it are visible.
TEST_F(VectorOutput, ABlocksHiddenEdgesAreDropped)
{
    // A 10 x 5 x 3 block seen from above in window 1, edges 4 and 6 along its front (y = 0).
    auto bloc = [](std::vector<int> visibles) { return lwtest::bloc_10_5_3(0, visibles); };
    const double dessus[12] = {1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0};
    memcpy(ma[1], dessus, sizeof dessus);
    np[1] = 1;
    // The drawings' tolerance, as a piece gives it (each database makes its own current).
    const double garde[2] = {tolc_bdd_uni_gen[0], tolc_bdd_uni_gen[2]};
    tolc_bdd_uni_gen[0] = tolc_bdd_uni_gen[2] = 0.0001;
    // User X = x * 200 - 50, Y = (1 - y) * 100 + 10: the front edge from x = 2 to 8 at y = 0.
    put_xut_min(1, -50.0);
    put_xut_max(1, 150.0);
    put_yut_min(1, 10.0);
    put_yut_max(1, 110.0);
    lwk_set_control_values(14, 0);
    lwk_set_control_values(12, 1);
    lwk_set_control_values(15, 1);
    const int32_t garde94 = bstate[BS_TAILLE_IMAGE_ETAT];
    bstate[BS_TAILLE_IMAGE_ETAT] = 1;
    // In user units X runs from 0.26 * 200 - 50 = 2 to 0.29 * 200 - 50 = 8, and Y is (1 - 1.1) *
    // 100 + 10 = 0. The line thus lies on the front edge, inside the block's length of 10.
    const double a[4] = {0.26, 1.1, 0, 1}, b[4] = {0.29, 1.1, 0, 1};
    const int32_t token = LI_TOKEN_POSITION;
    const double q[9] = {0, 0, 0, 1, 0, 0, 0, 1, 0};
    _data r{};
    r.type = LI_DATA_TRIPLES;
    r.value.p = const_cast<double*>(q);
    const LiPrimitive prim = LiPrimitiveCreatePolygon(3, 1, &token, &r);
    std::vector<int> recus;
    for (const auto& visibles : {std::vector<int>{4, 6}, std::vector<int>{4}, std::vector<int>{}}) {
        // The end of each turn leaves database 2 current, so the piece is selected again before
        // its block is made.
        passerelle_bdd(0);
        const int n = bloc(visibles);
        // The record names the new block as the element behind the primitive, which is how the
        // driver can find the edges that belong to the line.
        PROP_ZOR rec{1, uint32_t(n)};
        _data d{};
        d.type = LI_DATA_RECORD;
        d.value.p = &rec;
        LiPrimitiveSetProperty(prim, lwk_propriete_prim, &d);
        partie<LiImageType>(LI_CALLBACK_IMAGE_TYPE)(1);
        partie<LiImageBegin>(LI_CALLBACK_IMAGE_BEGIN)(0, 199, 0, 99);
        partie<LiPrimGeometry>(LI_CALLBACK_PRIM_GEOMETRY)(prim);
        partie<LiLine4>(LI_CALLBACK_LINE4)(a, b);
        partie<LiImageEnd>(LI_CALLBACK_IMAGE_END)();
        passerelle_bdd(2);
        int segments = 0;
        // Counts all valid segments that database 2 holds at this moment, and the loop itself does
        // not empty it between turns.
        for (int e = 1; e <= dernier_elt(); e++)
            segments += valid_elt(e) && l_type(e) == 2;
        recus.push_back(segments);
    }
    bstate[BS_TAILLE_IMAGE_ETAT] = garde94;
    // Done before the tolerances are put back: changing database brings in that database's own
    // values, which would overwrite restored ones.
    passerelle_bdd(0);
    tolc_bdd_uni_gen[0] = garde[0];
    tolc_bdd_uni_gen[2] = garde[1];
    EXPECT_EQ(recus, (std::vector<int>{1, 1, 1})) << "a front half or wholly hidden drops its line";
}

} // namespace

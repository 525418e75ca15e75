// Bitmap files: headers byte by byte, round trips, ImageMagick's reading of our files, the reader
// refusing malformed files without touching its outputs, icons installed on buttons and labels.
#include "x11_test.h"

#include <cstdint>
#include <fstream>
#include <iterator>
#include <random>

namespace {

using x11test::Layer;

// Checks the 1, 4 and 8-bit bitmap writers and the reader against expected bytes, against each
// other and against ImageMagick, then follows file pixels onto buttons and labels. Whole files are
// loaded by octets and stored by ecrit, so a test can damage a good file byte by byte. lit calls
// the reader with marked outputs; after a success, prend must be called once to copy the pixels
// and free them. Icons adds a window and compares pixmaps read back from the server with palette
// colours.
std::vector<uint8_t> octets(const std::string& chemin)
{
    std::ifstream f(chemin, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(f), {});
}
// Replaces any earlier file of that name, so a shorter version leaves no old tail. The stream
// closes on return, before the reader opens the file.
void ecrit(const std::string& chemin, const std::vector<uint8_t>& v)
{
    std::ofstream f(chemin, std::ios::binary);
    f.write(reinterpret_cast<const char*>(v.data()), std::streamsize(v.size()));
}
// Assembles the value byte by byte, so the result does not depend on the host's order: 76 00 00 00
// in hexadecimal is 118. Widening before the shift keeps a top byte above 127 out of the sign bit.
// Bytes o to o + 3 must exist.
uint32_t u32(const std::vector<uint8_t>& b, size_t o)
{
    return uint32_t(b[o]) | uint32_t(b[o + 1]) << 8 | uint32_t(b[o + 2]) << 16 | uint32_t(b[o + 3]) << 24;
}
uint16_t u16(const std::vector<uint8_t>& b, size_t o) { return uint16_t(b[o] | b[o + 1] << 8); }
// Lowest byte first, the inverse of u32: 65537 is stored as 1, 0, 1, 0.
void pose32(std::vector<uint8_t>& b, size_t o, uint32_t v)
{
    for (int k = 0; k < 4; ++k) b[o + size_t(k)] = uint8_t(v >> (8 * k));
}

// Returns what the command prints, or an empty string if it cannot be started. The exit status is
// dropped, so callers judge by the text and add 2>&1 to see error messages in it.
std::string commande(const std::string& c)
{
    std::string r;
    FILE* p = popen(c.c_str(), "r");
    if (!p) return r;
    char buf[256];
    while (fgets(buf, sizeof buf, p)) r += buf;
    pclose(p);
    return r;
}

// The starting values are marks that a reading would not produce by chance, so an output the
// reader left alone can be recognised. The address 1 is for comparison and must not be followed.
struct Lu {
    int r = -7;
    unsigned char* pix = reinterpret_cast<unsigned char*>(0x1);
    unsigned l = 77, h = 77, taille = 77;
    int nb = 77;
};
Lu lit(const std::string& rep, const std::string& nom)
{
    Lu u;
    u.r = lit_fichier_bitmap(const_cast<char*>(rep.c_str()), const_cast<char*>(nom.c_str()), &u.pix, &u.l, &u.h,
                             &u.taille, &u.nb);
    return u;
}
// Valid only after a reading with r == 0; otherwise pix is still the mark. The size given to
// grx_free is the one the reader returned, and u.pix must not be used afterwards.
std::vector<uint8_t> prend(Lu& u)
{
    std::vector<uint8_t> v(u.pix, u.pix + u.taille);
    grx_free(reinterpret_cast<char*>(u.pix), u.taille);
    return v;
}

// Indices from 0 to maxi - 1; the same graine gives the same image again. A maxi of 256 covers
// every byte value.
std::vector<uint8_t> aleatoire(int l, int h, int maxi, unsigned graine)
{
    std::mt19937 g(graine);
    std::vector<uint8_t> v(size_t(l * h));
    for (auto& c : v) c = uint8_t(g() % unsigned(maxi));
    return v;
}

// The three writers take non-const char pointers, hence the casts; each wrapper returns the
// writer's code, 0 for success.
class Bitmaps : public Layer {
protected:
    std::string rep() const { return dir_.path().string(); }
    std::string chemin(const std::string& nom) const { return (dir_.path() / nom).string(); }
    int ecrit4(const std::string& nom, std::vector<uint8_t>& img, int l, int h)
    {
        return ecrit_fichier_bitmap(const_cast<char*>(rep().c_str()), const_cast<char*>(nom.c_str()), img.data(), l, h);
    }
    int ecrit8(const std::string& nom, std::vector<uint8_t>& img, int l, int h)
    {
        return ecrit_fichier_bitmap_256(const_cast<char*>(rep().c_str()), const_cast<char*>(nom.c_str()), img.data(), l,
                                        h);
    }
    int ecrit1(const std::string& nom, std::vector<uint8_t>& img, int l, int h)
    {
        return ecrit_fichier_bitmap_mono(const_cast<char*>(rep().c_str()), const_cast<char*>(nom.c_str()), img.data(),
                                         l, h);
    }
};

TEST_F(Bitmaps, HeadersAreWrittenFieldByFieldLittleEndian)
{
    struct Cas { int bits, l, h; uint32_t off, taille, utilisees, importantes; };
    // Offsets are 14 + 40 bytes of headers plus 4 per palette entry: 54 + 64 = 118, 54 + 1024 =
    // 1078, 54 + 8 = 62. Rows are padded to 4 bytes: 10 pixels at 4 bits take 5 bytes, stored as
    // 8, and three rows make 24. Five pixels at 8 bits and 40 at 1 bit also take 8 bytes a row.
    const Cas cas[] = {{4, 10, 3, 118, 24, 16, 0}, {8, 5, 2, 1078, 16, 256, 256}, {1, 40, 2, 62, 16, 0, 0}};
    for (const Cas& c : cas) {
        // Indices stay below 16 so that one image range suits the 4-bit writer as well.
        auto img = aleatoire(c.l, c.h, 16, 3);
        std::string nom = "H" + std::to_string(c.bits) + ".BMP";
        int r = c.bits == 4 ? ecrit4(nom, img, c.l, c.h) : c.bits == 8 ? ecrit8(nom, img, c.l, c.h) : ecrit1(nom, img, c.l, c.h);
        ASSERT_EQ(r, 0) << c.bits;
        auto b = octets(chemin(nom));
        ASSERT_EQ(b.size(), c.off + c.taille) << c.bits;
        EXPECT_EQ(b[0], 'B');
        EXPECT_EQ(b[1], 'M');
        EXPECT_EQ(u32(b, 2), c.off + c.taille);
        EXPECT_EQ(u32(b, 6), 0u);
        EXPECT_EQ(u32(b, 10), c.off);
        // The info header starts at byte 14 with its own size, followed by width, height, planes,
        // bits per pixel and compression.
        EXPECT_EQ(u32(b, 14), 40u);
        EXPECT_EQ(u32(b, 18), uint32_t(c.l));
        EXPECT_EQ(u32(b, 22), uint32_t(c.h));
        EXPECT_EQ(u16(b, 26), 1);
        EXPECT_EQ(u16(b, 28), c.bits);
        EXPECT_EQ(u32(b, 30), 0u);
        EXPECT_EQ(u32(b, 34), c.taille);
        EXPECT_EQ(u32(b, 38), 0u);
        EXPECT_EQ(u32(b, 42), 0u);
        EXPECT_EQ(u32(b, 46), c.utilisees);
        EXPECT_EQ(u32(b, 50), c.importantes);
    }
}

TEST_F(Bitmaps, FourBitFilesMapColoursAndPadWithZeroNibbles)
{
    // Row r of the image is file row h-1-r; modeller colour 1 (blue) is file colour 4.
    std::vector<uint8_t> img(30, 0);
    img[0] = 1;       // top row, first pixel
    img[29] = 15;     // bottom row, last pixel
    img[10 + 3] = 12; // middle row
    ASSERT_EQ(ecrit4("P.BMP", img, 10, 3), 0);
    auto b = octets(chemin("P.BMP"));
    // Pixels start here. Rows take 8 bytes, so pixel x of file row r is in byte d + 8 * r + x / 2,
    // with even x in the high nibble.
    const size_t d = 118;
    // Palette: file colour 1 is dark red (0, 0, 191), colour 12 blue (255, 0, 0).
    EXPECT_EQ(b[54 + 4 * 1 + 2], 191);
    EXPECT_EQ(b[54 + 4 * 12 + 0], 255);
    EXPECT_EQ(b[d + 2 * 8], 0x40);          // top row is the last file row
    EXPECT_EQ(b[d + 4], 0x0F);              // bottom row pixel 9: low nibble of byte 4
    EXPECT_EQ(b[d + 8 + 1], 0x09);          // middle row pixel 3: low nibble of byte 1, 12 -> 9
    // Ten pixels fill bytes 0 to 4 of a row; bytes 5 to 7 are padding and must be zero.
    for (int r = 0; r < 3; ++r)
        for (int k = 5; k < 8; ++k) EXPECT_EQ(b[d + size_t(r * 8 + k)], 0) << r << " " << k;
}

TEST_F(Bitmaps, EightBitPaletteHoldsTheTraceColours)
{
    int rgb[3] = {255, 128, 0};
    grx_modif_rgb(9, rgb);
    int lu[3];
    // The file is compared with the colour read back, as the layer may not keep 128 exactly; only
    // the extremes 255 and 0 are checked by value.
    grx_recup_rgb(9, lu);
    std::vector<uint8_t> img = {9, 9, 9, 9, 9, 0, 1, 2, 3, 4};
    ASSERT_EQ(ecrit8("T.BMP", img, 5, 2), 0);
    auto b = octets(chemin("T.BMP"));
    ASSERT_EQ(b.size(), 1094u);
    // Entry 9 begins at 54 + 4 * 9 and holds blue, green, red and a zero byte, the reverse of the
    // order in lu.
    EXPECT_EQ(b[54 + 36 + 0], lu[2]);
    EXPECT_EQ(b[54 + 36 + 1], lu[1]);
    EXPECT_EQ(b[54 + 36 + 2], lu[0]);
    EXPECT_EQ(b[54 + 36 + 3], 0);
    EXPECT_EQ(lu[0], 255);
    EXPECT_EQ(lu[2], 0);
    // Palette entries beyond the trace colours must be written as zeros, not left with chance
    // contents.
    for (int i = grx_recup_max_couleur_trace(); i < 256; ++i) EXPECT_EQ(u32(b, 54 + size_t(4 * i)), 0u) << i;
    // Bottom row first, rows of 8 bytes with zero pads.
    const std::vector<uint8_t> attendu = {0, 1, 2, 3, 4, 0, 0, 0, 9, 9, 9, 9, 9, 0, 0, 0};
    EXPECT_EQ(std::vector<uint8_t>(b.begin() + 1078, b.end()), attendu);
}

TEST_F(Bitmaps, MonoBitsAreWhiteForBlackIndices)
{
    // Index 3 stands for any colour that is not black; 0, 16 and 32 are the ones expected to set a
    // bit.
    std::vector<uint8_t> img(80, 3);
    img[0] = 0;
    img[1] = 16;
    img[39] = 32;
    img[40] = 0;  // bottom row
    ASSERT_EQ(ecrit1("M.BMP", img, 40, 2), 0);
    auto b = octets(chemin("M.BMP"));
    ASSERT_EQ(b.size(), 62u + 16u);
    EXPECT_EQ(u32(b, 54), 0u);
    EXPECT_EQ(u32(b, 58), 0x00FFFFFFu);
    // The bottom row comes first: pixel 40 is the top bit of its first byte, 0x80. In the top row
    // pixels 0 and 1 give 0xC0, and pixel 39 is the last bit of the fifth byte, 0x01. Three pad
    // bytes end each row.
    const std::vector<uint8_t> attendu = {0x80, 0, 0, 0, 0, 0, 0, 0, 0xC0, 0, 0, 0, 0x01, 0, 0, 0};
    EXPECT_EQ(std::vector<uint8_t>(b.begin() + 62, b.end()), attendu);
}

TEST_F(Bitmaps, RoundTripsGiveTheSameIndexImage)
{
    // The widths fall on both sides of the padding limits. At 4 bits, 7 and 8 pixels both take 4
    // bytes, while 9 take 5 and are padded to 8; odd widths also leave half a byte over.
    for (int l : {1, 2, 3, 7, 8, 9, 31, 33}) {
        for (int h : {1, 4}) {
            auto a = aleatoire(l, h, 16, unsigned(l * 100 + h));
            ASSERT_EQ(ecrit4("R4.BMP", a, l, h), 0);
            Lu u = lit(rep(), "R4.BMP");
            ASSERT_EQ(u.r, 0);
            EXPECT_EQ(u.l, unsigned(l));
            EXPECT_EQ(u.h, unsigned(h));
            EXPECT_EQ(u.nb, 16);
            EXPECT_EQ(prend(u), a) << "4-bit " << l << "x" << h;
            auto c = aleatoire(l, h, 256, unsigned(l * 7 + h));
            ASSERT_EQ(ecrit8("R8.BMP", c, l, h), 0);
            Lu v = lit(rep(), "R8.BMP");
            ASSERT_EQ(v.r, 0);
            // The reader reports the palette size of the file's depth, even where the image uses
            // fewer colours.
            EXPECT_EQ(v.nb, 256);
            EXPECT_EQ(prend(v), c) << "8-bit " << l << "x" << h;
        }
    }
}

TEST_F(Bitmaps, ImageMagickReadsOurFiles)
{
    auto a = aleatoire(13, 5, 16, 1);
    ASSERT_EQ(ecrit4("I4.BMP", a, 13, 5), 0);
    ASSERT_EQ(ecrit8("I8.BMP", a, 13, 5), 0);
    ASSERT_EQ(ecrit1("I1.BMP", a, 13, 5), 0);
    for (const char* nom : {"I4.BMP", "I8.BMP", "I1.BMP"}) {
        // The doubled backslash leaves \n for identify to interpret, so the output ends in one
        // line break.
        std::string r = commande("identify -format '%m %w %h\\n' '" + chemin(nom) + "' 2>&1");
        EXPECT_EQ(r, "BMP3 13 5\n") << nom;  // the 40-byte info header
    }
    // The colours ImageMagick sees are those of the palette: top-left pixel of the 4-bit file.
    a[0] = 12;  // bright red in the base colours
    ASSERT_EQ(ecrit4("C4.BMP", a, 13, 5), 0);
    // The bracketed geometry makes convert load just the top-left pixel, and txt: prints its
    // colour as text.
    std::string px = commande("convert '" + chemin("C4.BMP") + "[1x1+0+0]' -depth 8 txt:- 2>&1");
    EXPECT_NE(px.find("#FF0000"), std::string::npos) << px;
    // The reader reads what ImageMagick wrote at 8 bits with a palette.
    std::string cmd = "convert -size 6x3 xc:black -fill white -draw 'point 2,1' -type Palette -colors 2 BMP3:'" +
                      chemin("IM.BMP") + "' 2>&1";
    commande(cmd);
    auto b = octets(chemin("IM.BMP"));
    // Checked only if ImageMagick chose 8 bits, the depth this part is about. The size test comes
    // first because u16 reads bytes 28 and 29.
    if (b.size() > 30 && u16(b, 28) == 8) {
        Lu u = lit(rep(), "IM.BMP");
        ASSERT_EQ(u.r, 0);
        auto v = prend(u);
        EXPECT_EQ(u.l, 6u);
        // Which index is white is ImageMagick's choice, so the test asks only that the drawn point
        // at (2, 1) differs from the corner.
        EXPECT_NE(v[1 * 6 + 2], v[0]);
    }
}

TEST_F(Bitmaps, MalformedFilesAreRefusedLeavingTheOutputs)
{
    auto a = aleatoire(9, 4, 256, 5);
    ASSERT_EQ(ecrit8("BASE.BMP", a, 9, 4), 0);
    const auto base = octets(chemin("BASE.BMP"));
    struct Cas { const char* quoi; std::function<void(std::vector<uint8_t>&)> change; };
    // Each case changes one property of a good file: byte 10 holds the data offset, 18 the width,
    // 22 the height, 28 the depth and 30 the compression. 0x80000000 is the lowest 32-bit integer,
    // whose negation does not fit. 65536 * 65537 is 2^32 + 65536, which 32 bits would cut to a
    // harmless looking 65536.
    const Cas cas[] = {
        {"24 bits", [](auto& b) { b[28] = 24; }},
        {"1 bit", [](auto& b) { b[28] = 1; }},
        {"compressed", [](auto& b) { b[30] = 1; }},
        {"zero width", [](auto& b) { pose32(b, 18, 0); }},
        {"zero height", [](auto& b) { pose32(b, 22, 0); }},
        {"negative width", [](auto& b) { pose32(b, 18, uint32_t(-9)); }},
        {"huge width", [](auto& b) { pose32(b, 18, 0x7fffffffu); }},
        {"huge top-down height", [](auto& b) { pose32(b, 22, 0x80000000u); }},
        {"product overflows", [](auto& b) { pose32(b, 18, 65536); pose32(b, 22, 65537); }},
        {"data offset past the end", [](auto& b) { pose32(b, 10, uint32_t(b.size())); }},
        {"data offset inside the headers", [](auto& b) { pose32(b, 10, 20); }},
        {"short file", [](auto& b) { b.pop_back(); }},
        {"headers cut", [](auto& b) { b.resize(40); }},
        {"empty", [](auto& b) { b.clear(); }},
    };
    for (const Cas& c : cas) {
        auto b = base;
        c.change(b);
        ecrit(chemin("BAD.BMP"), b);
        Lu u = lit(rep(), "BAD.BMP");
        EXPECT_EQ(u.r, 1) << c.quoi;
        // A fresh Lu supplies the marks that a refused reading must have left in place.
        Lu vierge;
        EXPECT_EQ(u.pix, vierge.pix) << c.quoi;
        EXPECT_EQ(u.l, vierge.l) << c.quoi;
        EXPECT_EQ(u.taille, vierge.taille) << c.quoi;
        EXPECT_EQ(u.nb, vierge.nb) << c.quoi;
        // Frees the pixels if a file was accepted against expectation, so that the remaining cases
        // go on without a leak.
        if (u.r == 0) prend(u);
    }
    EXPECT_EQ(lit(rep(), "ABSENT.BMP").r, 1);
    // Accepted: a wrong signature, and rows from the top under a negative height.
    auto b = base;
    b[0] = 'X';
    ecrit(chemin("SIG.BMP"), b);
    Lu s = lit(rep(), "SIG.BMP");
    ASSERT_EQ(s.r, 0);
    EXPECT_EQ(prend(s), a);
    b = base;
    // Only the sign of the height changes, not the pixel data. The rows, stored from the bottom
    // up, are now taken as top first, so row r of the result is row 3 - r of a.
    pose32(b, 22, uint32_t(-4));
    ecrit(chemin("TOP.BMP"), b);
    Lu t = lit(rep(), "TOP.BMP");
    ASSERT_EQ(t.r, 0);
    EXPECT_EQ(t.h, 4u);
    auto v = prend(t);
    for (int r = 0; r < 4; ++r)
        EXPECT_EQ(std::vector<uint8_t>(v.begin() + r * 9, v.begin() + r * 9 + 9),
                  std::vector<uint8_t>(a.begin() + (3 - r) * 9, a.begin() + (3 - r) * 9 + 9));
}

// Makes no claim about which damaged files are accepted, only that an accepted one has a size
// matching its dimensions. The fixed seed repeats the same damage in every run.
TEST_F(Bitmaps, ReaderSurvivesRandomDamage)
{
    auto a = aleatoire(11, 7, 16, 9);
    ASSERT_EQ(ecrit4("F4.BMP", a, 11, 7), 0);
    ASSERT_EQ(ecrit8("F8.BMP", a, 11, 7), 0);
    std::mt19937 g(42);
    int lus = 0;
    for (const char* nom : {"F4.BMP", "F8.BMP"}) {
        const auto base = octets(chemin(nom));
        for (int i = 0; i < 1500; ++i) {
            // Starts from the good file each time, so damage does not add up from one round to the
            // next.
            auto b = base;
            int n = 1 + int(g() % 6);
            for (int k = 0; k < n; ++k) {
                // Bytes 0 to 53 are the headers, so 54 to 63 touch the first palette entries.
                size_t o = g() % 64;  // the headers and the start of the palette
                b[o] = uint8_t(g());
            }
            // About one file in four is also cut, to any length from nothing to one byte short.
            if (g() % 4 == 0) b.resize(g() % b.size());
            ecrit(chemin("Z.BMP"), b);
            Lu u = lit(rep(), "Z.BMP");
            if (u.r == 0) {
                ASSERT_EQ(u.taille, u.l * u.h);
                ++lus;
                prend(u);
            }
        }
    }
    // If every file were refused, the size check above would have tested nothing.
    EXPECT_GT(lus, 0);
}

TEST_F(Bitmaps, IconTableFindsByNameAndRemembersTheLast)
{
    init_tab_icon();
    for (int i = 0; i < 3; ++i) {
        SICON s{};
        snprintf(s.nom_icon, sizeof s.nom_icon, "ICON%d", i);
        s.lar = i + 1;
        s.hau = 2;
        s.taille_buffer = uint32_t(s.lar * s.hau);
        s.tab_pix = reinterpret_cast<unsigned char*>(grx_malloc(s.taille_buffer));
        memset(s.tab_pix, i, s.taille_buffer);
        // A false link: append_icon has to replace it, as the null suiv of the last entry shows
        // below.
        s.suiv = reinterpret_cast<SICON*>(0x10);
        ASSERT_EQ(append_icon(s), 0);
    }
    SICON* e = nullptr;
    ASSERT_EQ(cherche_icon(const_cast<char*>("ICON2"), &e), 1);
    EXPECT_EQ(e->lar, 3);
    EXPECT_EQ(e->suiv, nullptr);
    EXPECT_EQ(e->tab_pix[0], 2);
    // The second search answers from the copy of the last entry found.
    ASSERT_EQ(cherche_icon(const_cast<char*>("ICON2"), &e), 1);
    EXPECT_EQ(e, &icon_courante);
    // Names are matched with their case, so icon1 does not find ICON1.
    EXPECT_EQ(cherche_icon(const_cast<char*>("icon1"), &e), 0);
    ASSERT_EQ(cherche_icon(const_cast<char*>("ICON0"), &e), 1);
    // The first icon appended is the head of the list, and this search answers from the list
    // itself, not from the remembered copy.
    EXPECT_EQ(e, tab_icon_mem);
    EXPECT_EQ(desalloue_tab_icon(), 0);
    EXPECT_EQ(tab_icon_mem, nullptr);
    // ICON0 was the last icon found, so this also shows that the remembered copy is forgotten
    // along with the list.
    EXPECT_EQ(cherche_icon(const_cast<char*>("ICON0"), &e), 0);
}

class Icons : public Bitmaps {
protected:
    void SetUp() override
    {
        Bitmaps::SetUp();
        // A fatal failure in the base SetUp returns only from that function; without this test a
        // window would be requested from a layer that did not start.
        if (HasFatalFailure()) return;
        f_ = window(1, 0x10, 100, 300, 300, 200);
    }
    // Creates a push button at (10, 10) whose icon is the given path. A failure is noted with
    // EXPECT because ASSERT cannot be used in a function that returns a value.
    int bouton(const std::string& icone)
    {
        GRX_BOUTON b;
        grx_init_bouton(&b);
        b.type = 1;
        b.fen_mere = f_;
        b.x = 10;
        b.y = 10;
        snprintf(b.titre, sizeof b.titre, "b");
        snprintf(b.icone, sizeof b.icone, "%s", icone.c_str());
        EXPECT_EQ(grx_cree_bouton(&b), 0);
        return b.nobou;
    }
    // Pixels of a pixmap, as the screen's values.
    std::vector<unsigned long> pixels(Pixmap p, int l, int h)
    {
        // Requests that draw into the pixmap must be finished before it is read. The result runs
        // row by row from the top, like the index images, so both can be compared by position.
        XSync(x11_disp, False);
        XImage* im = XGetImage(x11_disp, p, 0, 0, unsigned(l), unsigned(h), AllPlanes, ZPixmap);
        std::vector<unsigned long> v;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < l; ++x) v.push_back(XGetPixel(im, x, y));
        XDestroyImage(im);
        return v;
    }
    int f_ = 0;
};

TEST_F(Icons, ButtonShowsTheFileInIconColours)
{
    std::vector<uint8_t> img(8 * 6);
    // Indices 0 to 15 repeat, so pixel 8 has colour 8 and pixel 9 colour 9; the background test
    // below relies on that.
    for (size_t i = 0; i < img.size(); ++i) img[i] = uint8_t(i % 16);
    ASSERT_EQ(ecrit4("B.BMP", img, 8, 6), 0);
    int n = bouton(chemin("B.BMP"));
    STRUCTURE_BOUTON* s = nullptr;
    grx_recup_structure_bouton(n, &s);
    ASSERT_NE(s->image, 0u);
    XImage* im = grx_recup_image_bouton(n);
    ASSERT_NE(im, nullptr);
    // The image keeps its dimensions but holds no pixels; those are in the server's pixmap.
    EXPECT_EQ(im->data, nullptr);
    EXPECT_EQ(im->width, 8);
    auto v = pixels(s->image, 8, 6);
    for (size_t i = 0; i < img.size(); ++i)
        EXPECT_EQ(v[i], static_cast<unsigned long>(grx_recup_couleur_icone(img[i]))) << i;
    Pixmap p = 0;
    // The widget must show the very pixmap that the button's record holds.
    XtVaGetValues(grx_recup_objet_bout(n), XmNlabelPixmap, &p, nullptr);
    EXPECT_EQ(p, s->image);
    // Background colour 8 replaced by another colour for one installation.
    grx_change_couleur_fond_icone_bouton(n, const_cast<char*>(chemin("B.BMP").c_str()), 12);
    auto w = pixels(s->image, 8, 6);
    // Pixel 8 had the background index and turns into 12, while its neighbour with index 9 stays
    // as it was.
    EXPECT_EQ(w[8], static_cast<unsigned long>(grx_recup_couleur_icone(12)));
    EXPECT_EQ(w[9], v[9]);
    grx_desinstalle_bitmap(n);
    // Uninstalling clears the record's pixmap and the image together.
    EXPECT_EQ(s->image, 0u);
    EXPECT_EQ(grx_recup_image_bouton(n), nullptr);
}

TEST_F(Icons, EightBitFilesUseTheTracePaletteAndMissingFilesInstallNothing)
{
    std::vector<uint8_t> img = {9, 10, 11, 12, 13, 14};
    ASSERT_EQ(ecrit8("E.BMP", img, 3, 2), 0);
    int n = bouton(chemin("E.BMP"));
    STRUCTURE_BOUTON* s = nullptr;
    grx_recup_structure_bouton(n, &s);
    ASSERT_NE(s->image, 0u);
    auto v = pixels(s->image, 3, 2);
    // These colours come from grx_recup_couleur, where the 4-bit test used
    // grx_recup_couleur_icone.
    for (size_t i = 0; i < img.size(); ++i) EXPECT_EQ(v[i], static_cast<unsigned long>(grx_recup_couleur(img[i])));
    // A missing icon file does not make the creation fail: the button exists without a pixmap.
    int m = bouton(chemin("ABSENT.BMP"));
    grx_recup_structure_bouton(m, &s);
    EXPECT_EQ(s->image, 0u);
    EXPECT_EQ(grx_recup_image_bouton(m), nullptr);
    // An arbitrary value, so that the reset to XmUNSPECIFIED_PIXMAP is visible.
    Mypixmap = 5;
    EXPECT_EQ(grx_installe_bitmap(const_cast<char*>(chemin("ABSENT.BMP").c_str()), -1), 0);
    EXPECT_EQ(Mypixmap, static_cast<unsigned long>(XmUNSPECIFIED_PIXMAP));
    // A label of the 8-bit file gets a pixmap of the trace colours.
    ASSERT_EQ(grx_installe_bitmap(const_cast<char*>(chemin("E.BMP").c_str()), -1), 1);
    ASSERT_NE(Mypixmap, static_cast<unsigned long>(XmUNSPECIFIED_PIXMAP));
    EXPECT_EQ(pixels(Mypixmap, 3, 2), v);
    // This pixmap belongs to no button, so the test frees it.
    XFreePixmap(x11_disp, Mypixmap);
}

}  // namespace

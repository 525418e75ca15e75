// The shipped pictures are drawn here: the one-bit bitmaps of data/bitmaps (cursors, application
// icon, warning sign) and the catalogue icons of data/icons/S, M and L. The tests check that the
// files are the drawings, and that other readers (ImageMagick, our BMP reader) read them so.
// ZV_ECRIT_ICONES=1 writes the files instead.
#include "x11_test.h"

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

namespace fs = std::filesystem;
using x11test::Layer;

// Only the presence of the variable counts, so an empty value or 0 also turns writing on. The
// tests then go on to read back and check what they have just written.
bool ecrire() { return getenv("ZV_ECRIT_ICONES") != nullptr; }

std::string identifie(const std::string& format, const fs::path& f)
{
    // Callers compare the output as a whole string, for example "32 32" for a width and height
    // pattern.
    return zvtest::run_program({"identify", "-format", format, f.string()}).out;
}

// The file's pixels as ImageMagick decodes them, one byte per channel.
std::string pixels(const fs::path& f, const std::string& canaux)
{
    // The channel word is ImageMagick's name for a raw format, and "-" sends it to standard
    // output. The result has no header: width times height bytes for gray, three times as many for
    // rgb.
    return zvtest::run_program({"convert", f.string(), "-depth", "8", canaux + ":-"}).out;
}

// ---- One-bit drawings.

struct Trait {
    int lar, hau;
    // Row after row from the top, true where ink is. Pixel (x, y) is at y * lar + x.
    std::vector<bool> pix;
    Trait(int l, int h) : lar(l), hau(h), pix(size_t(l * h), false) {}
    void pose(int x, int y)
    {
        // Points outside the picture are dropped, so a shape may run over an edge without writing
        // into a neighbouring row.
        if (x >= 0 && x < lar && y >= 0 && y < hau) pix[size_t(y * lar + x)] = true;
    }
    // There is no range check here. The caller must keep x and y inside, as xbm does by testing
    // the column first.
    bool at(int x, int y) const { return pix[size_t(y * lar + x)]; }
    void ligne(int x0, int y0, int x1, int y1)
    {
        // One step per pixel of the longer axis leaves no gap, and both ends are drawn. The
        // division truncates towards zero: from (10,22) to (30,12) n is 20, and step 3 gives x 13
        // and y 22 - 30/20 = 21. When both ends coincide n is 0, and the tests on n avoid dividing
        // by it.
        int n = std::max(std::abs(x1 - x0), std::abs(y1 - y0));
        for (int i = 0; i <= n; ++i) pose(x0 + (n ? (x1 - x0) * i / n : 0), y0 + (n ? (y1 - y0) * i / n : 0));
    }
    void cercle(int cx, int cy, int r)
    {
        // 120 points, about 0.052 r apart. That stays below one pixel up to a radius of 19, and
        // the largest radius drawn here is 9; a much larger circle would need a finer step.
        for (int a = 0; a < 360; a += 3)
            pose(cx + int(std::lround(r * std::cos(a * M_PI / 180))), cy + int(std::lround(r * std::sin(a * M_PI / 180))));
    }
    void carre(int cx, int cy, int d)
    {
        // d is half the side, so the outline is 2d + 1 pixels wide: centre 32 with d 30 covers 2
        // to 62.
        ligne(cx - d, cy - d, cx + d, cy - d);
        ligne(cx - d, cy + d, cx + d, cy + d);
        ligne(cx - d, cy - d, cx - d, cy + d);
        ligne(cx + d, cy - d, cx + d, cy + d);
    }
    // XBM: rows of bytes, least significant bit first, lines padded to 8 bits.
    std::string xbm(const std::string& nom) const
    {
        std::ostringstream o;
        o << "#define " << nom << "_width " << lar << "\n#define " << nom << "_height " << hau << "\n";
        o << "static unsigned char " << nom << "_bits[] = {";
        // n counts the bytes of the whole picture and serves only to place the separators. The row
        // length is rounded up, so a width of 15 takes two bytes.
        int n = 0, par_ligne = (lar + 7) / 8;
        for (int y = 0; y < hau; ++y)
            for (int b = 0; b < par_ligne; ++b) {
                int v = 0;
                // The column test leaves the padding bits at zero and keeps at() from reading into
                // the next row. In the 15-pixel cross, row 7 has columns 1 to 13 set, which gives
                // 0xfe and then 0x3f.
                for (int k = 0; k < 8; ++k)
                    if (b * 8 + k < lar && at(b * 8 + k, y)) v |= 1 << k;
                char h[16];
                snprintf(h, sizeof h, "0x%02x", v & 0xff);
                // Twelve bytes to a text line: the first byte follows a bare line break, bytes 12,
                // 24 and so on a comma and a line break, the others a comma and a space. The test
                // compares the files byte for byte, so this layout is part of the result.
                o << (n % 12 ? ", " : (n ? ",\n   " : "\n   ")) << h;
                ++n;
            }
        o << "};\n";
        return o.str();
    }
};

// Snap cursor k (12..22): the crosshair on the hot spot, the mode's symbol in the lower right.
Trait curseur_accrochage(int k)
{
    // The arms cross at (15,15) and reach 8 pixels each way. Every symbol has to stay within 16 to
    // 30 in both directions, which ShippedBitmaps checks. A k outside 12 to 22 gives the crosshair
    // alone.
    Trait b(32, 32);
    b.ligne(7, 15, 23, 15);
    b.ligne(15, 7, 15, 23);
    switch (k) {
    case 12: b.cercle(23, 23, 6); b.pose(23, 23); break;
    case 13: b.ligne(17, 30, 28, 19); b.carre(28, 19, 2); break;
    case 14: b.ligne(17, 30, 29, 18); b.carre(23, 24, 2); break;
    case 15: b.ligne(16, 27, 26, 17); b.ligne(20, 30, 30, 20); break;
    case 16: b.ligne(17, 29, 29, 29); b.ligne(23, 18, 23, 29); break;
    // The circle's top is at row 20, so the line on row 19 just touches it.
    case 17: b.cercle(23, 25, 5); b.ligne(16, 19, 30, 19); break;
    case 18: b.ligne(17, 17, 29, 29); b.ligne(17, 29, 29, 17); b.carre(23, 23, 2); break;
    // Three nested circles make one thick ring.
    case 19: b.cercle(23, 23, 6); b.cercle(23, 23, 5); b.cercle(23, 23, 4); break;
    case 20: b.ligne(17, 29, 29, 29); b.ligne(17, 29, 28, 18); break;
    case 21: b.cercle(23, 23, 6); break;
    case 22: b.cercle(23, 23, 6); b.ligne(20, 23, 26, 23); b.ligne(23, 20, 23, 26);
             // The second pair of lines, one pixel up and one to the left, makes the plus sign two
             // pixels thick.
             b.ligne(20, 22, 26, 22); b.ligne(22, 20, 22, 26); break;
    }
    return b;
}

// Entry i belongs to cursor 12 + i, so the order must follow the cases of the switch: cursor 19
// takes entry 7, "interdit". The names also become file names and the prefixes of the C
// identifiers inside the files.
const char* const noms_accrochage[] = {"concentr", "extrem", "milieu", "paral",  "perp",  "tangent",
                                       "intersection", "interdit", "angle", "cercle", "centre"};

Trait croix()
{
    // An odd side gives a true centre pixel, (7,7), with a margin of one pixel around the arms.
    Trait b(15, 15);
    b.ligne(1, 7, 13, 7);
    b.ligne(7, 1, 7, 13);
    return b;
}

// The application: a frame, a part outline with a drilled hole and a tool path across it.
Trait icone_appli()
{
    Trait b(64, 64);
    b.carre(32, 32, 30);
    b.ligne(10, 50, 10, 22);
    b.ligne(10, 22, 30, 12);
    b.ligne(30, 12, 54, 12);
    b.ligne(54, 12, 54, 50);
    b.ligne(54, 50, 10, 50);
    b.cercle(36, 31, 9);
    b.cercle(36, 31, 3);
    // Thirteen separate points, x from 6 to 54, on a row between the part's lower edge at 50 and
    // the frame at 62.
    for (int x = 6; x < 58; x += 4) b.pose(x, 56);
    return b;
}

// A warning sign: a thick triangle with an exclamation mark.
Trait avertissement()
{
    Trait b(32, 32);
    // The second pass draws the same triangle one pixel further in, which doubles the thickness
    // without growing the outer size.
    for (int e = 0; e < 2; ++e) {
        b.ligne(15, 2 + e, 2 + e, 29 - e);
        b.ligne(16, 2 + e, 29 - e, 29 - e);
        b.ligne(2 + e, 29 - e, 29 - e, 29 - e);
    }
    // The mark takes columns 15 and 16, the two middle ones of an even width. Rows 22 and 23 stay
    // empty to part the bar from the dot.
    for (int y = 10; y <= 21; ++y) b.ligne(15, y, 16, y);
    for (int y = 24; y <= 26; ++y) b.ligne(15, y, 16, y);
    return b;
}

std::vector<std::pair<std::string, Trait>> bitmaps()
{
    std::vector<std::pair<std::string, Trait>> v;
    v.emplace_back("curseur_croix", croix());
    for (int k = 12; k <= 22; ++k) v.emplace_back(noms_accrochage[k - 12], curseur_accrochage(k));
    v.emplace_back("icone_appli", icone_appli());
    v.emplace_back("warning_image", avertissement());
    return v;
}

TEST(ShippedBitmaps, AreTheDrawingsAndReadAsSuch)
{
    fs::path rep = zvtest::source_dir() / "data" / "bitmaps";
    if (ecrire()) fs::create_directories(rep);
    for (auto& [nom, b] : bitmaps()) {
        fs::path f = rep / (nom + ".xbm");
        // The temporary stream is closed at the end of this statement, so the read on the next
        // line finds the complete file.
        if (ecrire()) std::ofstream(f) << b.xbm(nom);
        EXPECT_EQ(zvtest::read_file(f), b.xbm(nom)) << f;
        // Another reader sees the same size and the same set pixels.
        EXPECT_EQ(identifie("%w %h", f), std::to_string(b.lar) + " " + std::to_string(b.hau)) << nom;
        std::string gris = pixels(f, "gray");
        // A fatal check, because the loop below uses the index of one array in the other.
        ASSERT_EQ(gris.size(), b.pix.size()) << nom;
        int differents = 0;
        // XBM bits set are the foreground, black.
        for (size_t i = 0; i < gris.size(); ++i) differents += (gris[i] == 0) != b.pix[i];
        EXPECT_EQ(differents, 0) << nom;
    }
    // The snap cursors share the crosshair and keep their symbol in the lower right quarter.
    for (int k = 12; k <= 22; ++k) {
        Trait b = curseur_accrochage(k);
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 32; ++x) {
                // The symbol box starts at 16 and the crosshair lies on row or column 15, so the
                // two share no pixel. A missing crosshair pixel can't be hidden by a symbol.
                bool croix_ = (y == 15 && x >= 7 && x <= 23) || (x == 15 && y >= 7 && y <= 23);
                bool symbole = x >= 16 && x <= 30 && y >= 16 && y <= 30;
                if (b.at(x, y)) {
                    EXPECT_TRUE(croix_ || symbole) << k << " " << x << "," << y;
                }
                if (croix_) {
                    EXPECT_TRUE(b.at(x, y)) << k;
                }
            }
    }
}

// ---- Catalogue icons: 16-colour pictures of the default icons of the catalogue types.

// Modeller base colours: blue bit 0, green bit 1, red bit 2, bright bit 3; 8 shows as background.
enum { NOIR = 0, BLEU = 1, VERT = 2, CYAN = 3, ROUGE = 4, BRUN = 6, GRIS_CLAIR = 7, FOND = 8,
       BLEU_VIF = 9, ROUGE_VIF = 12, JAUNE = 14, BLANC = 15 };

// A square picture with one byte per pixel holding a colour number, top row first. It starts
// filled with FOND, so what is not painted shows as background.
struct Image16 {
    int n;
    std::vector<unsigned char> pix;
    explicit Image16(int taille) : n(taille), pix(size_t(taille * taille), FOND) {}
    // Coordinates in hundredths of the side.
    int c(double u) const { return int(std::lround(u * (n - 1) / 100.0)); }
    void pose(int x, int y, int v)
    {
        if (x >= 0 && x < n && y >= 0 && y < n) pix[size_t(y * n + x)] = static_cast<unsigned char>(v);
    }
    void rect(double x0, double y0, double x1, double y1, int v)
    {
        // Both ends are included, so rectangles that share a coordinate overlap by one pixel row
        // or column and the later one wins.
        for (int y = c(y0); y <= c(y1); ++y)
            for (int x = c(x0); x <= c(x1); ++x) pose(x, y, v);
    }
    void ligne(double x0, double y0, double x1, double y1, int v, int epais = 1)
    {
        int ax = c(x0), ay = c(y0), bx = c(x1), by = c(y1);
        // At least 1, since two ends may round to the same pixel and k is the divisor below.
        int k = std::max({std::abs(bx - ax), std::abs(by - ay), 1});
        // The extra thickness goes to the right only: a steep line gets wider, while a horizontal
        // one just ends epais - 1 pixels later.
        for (int i = 0; i <= k; ++i)
            for (int e = 0; e < epais; ++e)
                pose(ax + (bx - ax) * i / k + e, ay + (by - ay) * i / k, v);
    }
    void disque(double cx, double cy, double r, int v)
    {
        // The centre is rounded to a pixel but the radius stays fractional. A radius of 10 at side
        // 30 is 2.9 pixels: an offset of (2,2) is inside, 8 against 8.41, and (3,0) is outside.
        double R = r * (n - 1) / 100.0;
        int X = c(cx), Y = c(cy);
        for (int y = 0; y < n; ++y)
            for (int x = 0; x < n; ++x)
                if ((x - X) * (x - X) + (y - Y) * (y - Y) <= R * R) pose(x, y, v);
    }
    void cadre(int v)
    {
        for (int i = 0; i < n; ++i) {
            pose(i, 0, v);
            pose(i, n - 1, v);
            pose(0, i, v);
            pose(n - 1, i, v);
        }
    }
};

// Later shapes cover earlier ones, so the order of the calls in each branch matters. A name that
// no branch knows gets the frame and nothing else.
void dessine(Image16& im, const std::string& nom)
{
    im.cadre(GRIS_CLAIR);
    // The stroke grows with the size: 1 pixel at side 30, 2 at 48, 3 at 80.
    int epais = std::max(1, im.n / 24);
    // rfind with position 0 tests whether the name starts with the word, so the numbered variants
    // share one drawing and differ by a small disc.
    if (nom.rfind("TOOL", 0) == 0) {
        im.rect(40, 8, 60, 45, GRIS_CLAIR);  // shank
        for (int i = 0; i < 5; ++i) im.ligne(40, 45 + 9 * i, 60, 50 + 9 * i, NOIR, epais);  // flutes
        im.ligne(40, 45, 50, 92, GRIS_CLAIR, epais);
        im.ligne(60, 45, 50, 92, GRIS_CLAIR, epais);
        if (nom == "TOOL 6") im.disque(80, 20, 10, ROUGE_VIF);
    } else if (nom.rfind("MAT", 0) == 0) {
        im.rect(15, 40, 70, 85, BRUN);
        im.rect(30, 20, 85, 40, JAUNE);
        im.rect(70, 40, 85, 70, ROUGE);
        if (nom == "MAT 6") im.disque(22, 22, 10, ROUGE_VIF);
    } else if (nom.rfind("TECH", 0) == 0) {
        im.disque(50, 50, 32, BLEU);
        // The hole is painted in the background colour after the disc. The eight teeth, centred 34
        // from the middle with radius 8, reach inwards to 26 and so stay clear of it.
        im.disque(50, 50, 14, FOND);
        for (int i = 0; i < 8; ++i) {
            double a = i * M_PI / 4;
            im.disque(50 + 34 * std::cos(a), 50 + 34 * std::sin(a), 8, BLEU);
        }
        if (nom == "TECH 2") im.disque(50, 50, 6, JAUNE);
        if (nom == "TECH 6") im.disque(50, 50, 6, ROUGE_VIF);
    } else if (nom == "FILT 1") {
        im.ligne(10, 15, 90, 15, CYAN, epais);
        im.ligne(10, 15, 45, 55, CYAN, epais);
        im.ligne(90, 15, 55, 55, CYAN, epais);
        im.rect(45, 55, 55, 88, CYAN);
    } else if (nom == "DATA") {
        for (int i = 0; i <= 4; ++i) {
            im.ligne(15, 15 + 17.5 * i, 85, 15 + 17.5 * i, VERT, epais);
            im.ligne(15 + 17.5 * i, 15, 15 + 17.5 * i, 85, VERT, epais);
        }
    } else if (nom == "ASCII") {
        im.rect(15, 8, 85, 92, BLANC);
        for (int i = 0; i < 6; ++i) im.ligne(22, 18 + 12 * i, i % 2 ? 62 : 78, 18 + 12 * i, NOIR, epais);
    } else if (nom == "CNC") {
        im.rect(10, 75, 90, 90, BRUN);
        double x = 12;
        // Each tooth is 19 wide with its peak halfway, so the four run without a break from 12 to
        // 88.
        for (int i = 0; i < 4; ++i, x += 19) {
            im.ligne(x, 70, x + 9.5, 20, ROUGE_VIF, epais);
            im.ligne(x + 9.5, 20, x + 19, 70, ROUGE_VIF, epais);
        }
    } else if (nom == "FICHE") {
        im.rect(12, 10, 88, 90, BLANC);
        im.rect(12, 75, 88, 90, GRIS_CLAIR);
        im.ligne(20, 60, 50, 25, BLEU_VIF, epais);
        im.ligne(50, 25, 80, 60, BLEU_VIF, epais);
    } else if (nom == "DEMO") {
        // A triangle pointing right, built from rows: the length is 0 at y 15 and 85 and 59.5 at y
        // 50. A step of one hundredth is at most 0.79 pixel at side 80, so no row is skipped.
        for (int y = 15; y <= 85; ++y) im.ligne(25, y, 25 + (35 - std::abs(y - 50)) * 1.7, y, VERT);
    } else if (nom == "SIMU") {
        im.disque(50, 50, 35, BLEU_VIF);
        im.disque(50, 50, 27, FOND);
        im.ligne(50, 50, 78, 28, ROUGE_VIF, epais);
        im.disque(50, 50, 6, NOIR);
    } else if (nom.rfind("FORME", 0) == 0) {
        // The last character is the shape number, which holds for one-digit numbers only.
        int f = nom.back() - '0';
        switch (f) {
        case 1: im.rect(15, 25, 85, 75, BLEU_VIF); break;
        case 2: im.disque(50, 50, 36, BLEU_VIF); break;
        case 3:
            for (int y = 15; y <= 85; ++y) im.ligne(50 - (y - 15) / 2.0, y, 50 + (y - 15) / 2.0, y, BLEU_VIF);
            break;
        case 4: im.rect(15, 15, 40, 85, BLEU_VIF); im.rect(15, 60, 85, 85, BLEU_VIF); break;
        case 5: im.rect(15, 15, 85, 40, BLEU_VIF); im.rect(38, 15, 62, 85, BLEU_VIF); break;
        default: im.rect(15, 15, 85, 85, BLEU_VIF); im.rect(35, 35, 65, 65, FOND); break;
        }
    }
}

// These are the file names too, space included, once ".BMP" is added.
const char* const icones_catalogue[] = {"TOOL 1", "MAT 1", "TECH 1", "FILT 1", "TOOL 6", "MAT 6", "TECH 6",
                                        "TECH 2", "DATA", "ASCII", "CNC", "FICHE", "DEMO", "SIMU",
                                        "FORME 1", "FORME 2", "FORME 3", "FORME 4", "FORME 5", "FORME 6"};

// Icon formats 2, 3, 4 pick the folders S, M, L of the icon directory.
struct Format { int format; const char* dossier; int taille; };
const Format formats[] = {{2, "S", 30}, {3, "M", 48}, {4, "L", 80}};

class CatalogueIcons : public Layer {};

TEST_F(CatalogueIcons, EachFolderHoldsEveryDefaultIconAtItsSize)
{
    fs::path racine = zvtest::source_dir() / "data" / "icons";
    char ancien[256];
    snprintf(ancien, sizeof ancien, "%s", racine.c_str());
    grx_init_repertoire_icones(ancien);
    for (const Format& f : formats) {
        // The format must be set before the directory is asked for, because the answer is the root
        // followed by the folder of the current format.
        grx_affecte_format_icone(f.format);
        char rep[256];
        grx_recup_repertoire_icones(rep);
        EXPECT_EQ(fs::path(rep), racine / f.dossier);
        if (ecrire()) fs::create_directories(rep);
        for (const char* nom : icones_catalogue) {
            Image16 im(f.taille);
            dessine(im, nom);
            std::string fichier = std::string(nom) + ".BMP";
            if (ecrire()) {
                ASSERT_EQ(ecrit_fichier_bitmap(rep, const_cast<char*>(fichier.c_str()), im.pix.data(), f.taille,
                                               f.taille), 0);
            }
            unsigned char* pix = nullptr;
            unsigned l = 0, h = 0, taille = 0;
            int nb = 0;
            // The reader hands over a buffer with its size in bytes. It is given back through
            // grx_free with that same size once the comparison is done.
            ASSERT_EQ(lit_fichier_bitmap(rep, const_cast<char*>(fichier.c_str()), &pix, &l, &h, &taille, &nb), 0)
                << rep << "/" << fichier;
            EXPECT_EQ(l, unsigned(f.taille));
            EXPECT_EQ(h, unsigned(f.taille));
            EXPECT_EQ(nb, 16);
            EXPECT_EQ(std::vector<unsigned char>(pix, pix + taille), im.pix) << fichier << " is not the drawing";
            grx_free(reinterpret_cast<char*>(pix), taille);
            fs::path chemin = fs::path(rep) / fichier;
            EXPECT_EQ(identifie("%m %w %h", chemin), "BMP3 " + std::to_string(f.taille) + " " + std::to_string(f.taille));
            // ImageMagick's colours are the sixteen of the file's order, the modeller's with bits 0
            // and 2 swapped.
            static const int rvb[16][3] = {{0, 0, 0},     {191, 0, 0},     {0, 191, 0},   {191, 191, 0},
                                           {0, 0, 191},   {191, 0, 191},   {0, 191, 191}, {192, 192, 192},
                                           {128, 128, 128}, {255, 0, 0},   {0, 255, 0},   {255, 255, 0},
                                           {0, 0, 255},   {255, 0, 255},   {0, 255, 255}, {255, 255, 255}};
            std::string octets = pixels(chemin, "rgb");
            ASSERT_EQ(octets.size(), 3 * im.pix.size()) << fichier;
            int differents = 0;
            for (size_t i = 0; i < im.pix.size(); ++i) {
                // Mask 0xA keeps bits 1 and 3, and the two shifts exchange bits 0 and 2.
                // ROUGE_VIF, 12, becomes 8 + 1 = 9, the entry {255, 0, 0}.
                int v = im.pix[i], b = (v & 0xA) | ((v & 1) << 2) | ((v >> 2) & 1);
                // Without the cast, a channel of 255 would compare as -1 where char is signed. The
                // count is of channels, not pixels.
                for (int k = 0; k < 3; ++k) differents += static_cast<unsigned char>(octets[3 * i + size_t(k)]) != rvb[b][k];
            }
            EXPECT_EQ(differents, 0) << fichier;
        }
    }
    // The format outlasts the loop, so it is put to 0 rather than left on the last folder.
    grx_affecte_format_icone(0);
}

}  // namespace

// Bitmap files: 4- and 8-bit files read into index images, 1-, 4- and 8-bit files written from
// them; bitmaps installed as button and label pixmaps; the memory table of decoded icons.
#include "x11_xt.h"

#include "bd_loc.h"
#include "bd_unx.h"

#include <cstdint>
#include <cstring>

// Pixmap made by the last grx_installe_bitmap with a negative button number. A call that cannot
// read its file resets it, even one made for a button.
unsigned long Mypixmap = XmUNSPECIFIED_PIXMAP;
// Head of the linked list of icons, kept in order of insertion. The list owns its nodes and their
// pixel buffers.
SICON* tab_icon_mem = nullptr;
// Copy of the last icon found in the list. It shares the tab_pix pointer of its node, so it is
// usable only as long as the list. An empty name means that nothing is held.
SICON icon_courante{};

namespace {

// One slot per button number, null when empty. The images kept here have had their pixels
// detached: only the XImage structure, with its sizes, remains.
XImage** Tab_image = nullptr;
int nb_tab_image = 0;

// The sixteen standard colours in file order: blue, green, red, 0.
const uint8_t palette_win[16][4] = {
    {0, 0, 0, 0},       {0, 0, 191, 0},     {0, 191, 0, 0},     {0, 191, 191, 0},
    {191, 0, 0, 0},     {191, 0, 191, 0},   {191, 191, 0, 0},   {192, 192, 192, 0},
    {128, 128, 128, 0}, {0, 0, 255, 0},     {0, 255, 0, 0},     {0, 255, 255, 0},
    {255, 0, 0, 0},     {255, 0, 255, 0},   {255, 255, 0, 0},   {255, 255, 255, 0}};
// File colour <-> base colour: bits 0 and 2 swapped, its own inverse.
const uint8_t tab_win[16] = {0, 4, 2, 6, 1, 5, 3, 7, 8, 12, 10, 14, 9, 13, 11, 15};
// Entry 0 is black and entry 1 white, so a set bit in a 1-bit file is a white pixel.
const uint8_t palette_win_mono[2][4] = {{0, 0, 0, 0}, {255, 255, 255, 0}};

const int TAILLE_ENTETE_FICHIER = 14;
const int TAILLE_ENTETE_INFO = 40;
// Largest side and pixel count a file may announce.
const int64_t COTE_MAX = 32768;
// 2^28 pixels at four bytes each make 2^30 bytes, so the buffer sizes computed from accepted
// dimensions fit in an unsigned and the pixel offsets in an int.
const int64_t PIXELS_MAX = int64_t(1) << 28;

// Shared by the reader and the writers, and overwritten by each of them. It describes the last
// file handled, even one whose headers were refused.
XTBITMAPINFO entete;

uint16_t lit16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }
uint32_t lit32(const uint8_t* p)
{
    // Each byte is widened before the shift: as an int, a top byte of 128 or more shifted by 24
    // would run into the sign bit.
    return uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24);
}
// Low byte first whatever the machine: 0x4D42 gives the bytes 0x42 0x4D, the "BM" at the start of
// a bitmap file.
void ecrit16(uint8_t* p, uint16_t v) { p[0] = uint8_t(v); p[1] = uint8_t(v >> 8); }
void ecrit32(uint8_t* p, uint32_t v)
{
    for (int k = 0; k < 4; ++k) p[k] = uint8_t(v >> (8 * k));
}

// The two headers, packed field by field, little-endian.
bool ecrit_entetes(FILE* f, const XTBITMAPINFO& e)
{
    // 54 bytes in all. Going through a byte buffer keeps the padding that the compiler may put
    // into the structures out of the file.
    uint8_t b[TAILLE_ENTETE_FICHIER + TAILLE_ENTETE_INFO];
    const XTBITMAPFILEHEADER& h = e.fichier;
    const XTBITMAPINFOHEADER& i = e.info;
    ecrit16(b + 0, h.bftype);
    ecrit32(b + 2, h.bfsize);
    ecrit16(b + 6, h.bfreserved1);
    ecrit16(b + 8, h.bfreserved2);
    ecrit32(b + 10, h.bfoffbits);
    ecrit32(b + 14, i.bisize);
    ecrit32(b + 18, uint32_t(i.biwidth));
    ecrit32(b + 22, uint32_t(i.biheight));
    ecrit16(b + 26, i.biplanes);
    ecrit16(b + 28, i.bibitcount);
    ecrit32(b + 30, i.bicompression);
    ecrit32(b + 34, i.bisizeimage);
    ecrit32(b + 38, uint32_t(i.bixpelspermeter));
    ecrit32(b + 42, uint32_t(i.biypelspermeter));
    ecrit32(b + 46, i.biclrused);
    ecrit32(b + 50, i.biclrimportant);
    return fwrite(b, 1, sizeof b, f) == sizeof b;
}

// Mirror of ecrit_entetes, with the same offsets; `b` must hold 54 bytes. Nothing is checked here:
// lit_fichier_bitmap decides whether the values are acceptable.
void decode_entetes(const uint8_t* b, XTBITMAPINFO& e)
{
    XTBITMAPFILEHEADER& h = e.fichier;
    XTBITMAPINFOHEADER& i = e.info;
    h.bftype = lit16(b + 0);
    h.bfsize = lit32(b + 2);
    h.bfreserved1 = lit16(b + 6);
    h.bfreserved2 = lit16(b + 8);
    h.bfoffbits = lit32(b + 10);
    i.bisize = lit32(b + 14);
    i.biwidth = int32_t(lit32(b + 18));
    // The height is signed: a negative one means that the rows are stored from the top down.
    i.biheight = int32_t(lit32(b + 22));
    i.biplanes = lit16(b + 26);
    i.bibitcount = lit16(b + 28);
    i.bicompression = lit32(b + 30);
    i.bisizeimage = lit32(b + 34);
    i.bixpelspermeter = int32_t(lit32(b + 38));
    i.biypelspermeter = int32_t(lit32(b + 42));
    i.biclrused = lit32(b + 46);
    i.biclrimportant = lit32(b + 50);
}

void prepare_entetes(int largeur, int hauteur, int bits, uint32_t offset, uint32_t taille, uint32_t utilisees,
                     uint32_t importantes)
{
    // Starts from zeros, so nothing of the last file handled stays in the fields that are not set
    // below, such as the compression.
    entete = XTBITMAPINFO{};
    entete.fichier.bftype = 0x4D42;
    entete.fichier.bfsize = offset + taille;
    entete.fichier.bfoffbits = offset;
    entete.info.bisize = TAILLE_ENTETE_INFO;
    entete.info.biwidth = largeur;
    entete.info.biheight = hauteur;
    entete.info.biplanes = 1;
    entete.info.bibitcount = uint16_t(bits);
    entete.info.bisizeimage = taille;
    entete.info.biclrused = utilisees;
    entete.info.biclrimportant = importantes;
}

bool dimensions_valides(int largeur, int hauteur)
{
    // The sides must stay below 32768 and the area may reach 2^28. 32767 x 8192 = 268427264
    // passes, 32767 x 8193 = 268460031 does not.
    return largeur > 0 && hauteur > 0 && largeur < COTE_MAX && hauteur < COTE_MAX &&
           int64_t(largeur) * hauteur <= PIXELS_MAX;
}

FILE* ouvre(char* repertoire, char* nom, int mode)
{
    FILE* f = nullptr;
    // A null directory or name is passed on as an empty string. Any failure to open gives null.
    if (ftext_open(&f, repertoire ? repertoire : "", nom ? nom : "", mode) != 0) return nullptr;
    return f;
}

// Writes the headers, the palette and the pixel rows; the file is closed either way.
int termine_ecriture(FILE* f, const uint8_t* palette, size_t taille_palette, const uint8_t* pixels, size_t taille)
{
    // Uses the headers last set by prepare_entetes, whose offset must equal 54 plus
    // `taille_palette`. The first short write skips the rest.
    bool ok = ecrit_entetes(f, entete) && fwrite(palette, 1, taille_palette, f) == taille_palette &&
              fwrite(pixels, 1, taille, f) == taille;
    // The close comes first in the test so that it happens even after a failed write. A failing
    // close also makes the result 1. The pixel buffer stays the caller's.
    return (ftext_close(f) == 0 && ok) ? 0 : 1;
}

// Composes a deep-screen pixel in the image's own byte order.
void pose_pixel32(XImage* im, int x, int y, int* rvb)
{
    // dec_red, dec_green and dec_blue are bit shifts. With 16, 8 and 0, the colour (1, 2, 3) gives
    // 0x010203, stored as 03 02 01 00 in a least-significant-first image and as 00 01 02 03
    // otherwise.
    unsigned long v = (static_cast<unsigned long>(rvb[0]) << dec_red) |
                      (static_cast<unsigned long>(rvb[1]) << dec_green) |
                      (static_cast<unsigned long>(rvb[2]) << dec_blue);
    uint8_t* p = reinterpret_cast<uint8_t*>(im->data) + y * im->bytes_per_line + 4 * x;
    for (int k = 0; k < 4; ++k) p[im->byte_order == MSBFirst ? 3 - k : k] = uint8_t(v >> (8 * k));
}

}  // namespace

// An X image of the screen over the index image: converted in place at depth 8, over a new
// 32-bit buffer at depth 24 (which the caller frees with the image's data pointer).
XImage* image_de_bitmap(unsigned char* tab_pix, int largeur, int hauteur, int nb_couleurs)
{
    int profondeur = grx_recup_profondeur_ecran();
    if (profondeur == 8) {
        // The indices in `tab_pix` are overwritten with screen values, and the image points to
        // that same buffer. The caller must detach it before freeing either one.
        if (nb_couleurs == 16) grx_icone_zor_to_system(largeur, hauteur, tab_pix);
        else grx_image_zor_to_system(largeur, hauteur, tab_pix);
        return XCreateImage(x11_disp, x11_vis, 8, ZPixmap, 0, reinterpret_cast<char*>(tab_pix), unsigned(largeur),
                            unsigned(hauteur), 8, largeur);
    }
    // Depths other than 8 and 24 give no image, so callers must accept null.
    if (profondeur != 24) return nullptr;
    unsigned taille = unsigned(largeur) * 4u * unsigned(hauteur);
    char* buf = grx_malloc(taille);
    if (!buf) return nullptr;
    XImage* im = XCreateImage(x11_disp, x11_vis, 24, ZPixmap, 0, buf, unsigned(largeur), unsigned(hauteur), 32,
                              4 * largeur);
    if (!im) {
        // The buffer is still ours when XCreateImage fails.
        grx_free(buf, taille);
        return nullptr;
    }
    int rvb[3];
    for (int y = 0; y < hauteur; ++y)
        for (int x = 0; x < largeur; ++x) {
            int i = tab_pix[y * largeur + x];
            // Sixteen-colour files index the icon palette, the others the drawing palette.
            if (nb_couleurs == 16) grx_recup_rgb_icone(i, rvb);
            else grx_recup_rgb(i, rvb);
            pose_pixel32(im, x, y, rvb);
        }
    return im;
}

void libere_donnees_image(XImage* im, int largeur, int hauteur)
{
    // The buffer goes back with the size it was allocated with, so the dimensions must be those
    // given to image_de_bitmap. At depth 8 the data is the caller's index buffer and is only
    // detached.
    if (grx_recup_profondeur_ecran() == 24 && im->data)
        grx_free(im->data, unsigned(largeur) * 4u * unsigned(hauteur));
    // XDestroyImage also frees the data it finds, with the C library's free. Null keeps it away
    // from memory that came from grx_malloc or is already released.
    im->data = nullptr;
}

namespace {

Drawable fenetre_de(Widget w)
{
    // A pixmap needs a drawable only to know its screen, so the root window serves when the widget
    // is missing or not yet realized.
    if (w && XtWindow(w)) return XtWindow(w);
    return RootWindow(x11_disp, DefaultScreen(x11_disp));
}

}  // namespace

int pixel_size_image(int largeur, int hauteur) { return largeur * hauteur; }

// Reads a 4- or 8-bit uncompressed file. The sizes and the pixel area are checked against the
// file before anything is allocated; rows of a negative height run from the top.
int lit_fichier_bitmap(char* repertoire, char* nom, unsigned char** tab_pix, unsigned* largeur, unsigned* hauteur,
                       unsigned* taille, int* nb_couleurs)
{
    FILE* f = ouvre(repertoire, nom, MODE_FIC_R);
    if (!f) return 1;
    uint8_t b[TAILLE_ENTETE_FICHIER + TAILLE_ENTETE_INFO];
    if (fread(b, 1, sizeof b, f) != sizeof b) {
        ftext_close(f);
        return 1;
    }
    decode_entetes(b, entete);
    const XTBITMAPINFOHEADER& i = entete.info;
    int bits = i.bibitcount;
    int64_t l = i.biwidth, h = i.biheight;
    bool descendant = h < 0;
    // The negation is done in 64 bits, where even the smallest 32-bit height has a positive
    // counterpart.
    if (descendant) h = -h;
    // Rows are padded to a multiple of four bytes. Nine pixels take 8 bytes at 4 bits (5 rounded
    // up), and five pixels take 8 bytes at 8 bits.
    int64_t ligne = bits == 4 ? ((l + 7) / 8) * 4 : ((l + 3) / 4) * 4;
    // Stays -1 if the end cannot be reached, and ftell gives -1 on failure too. Either way the
    // file is refused below.
    long fin = -1;
    if (fseek(f, 0, SEEK_END) == 0) fin = ftell(f);
    // An offset below 54 would place pixels inside the headers. The last test requires all the
    // padded rows to be present, so a small file announcing a huge image is refused before any
    // allocation.
    bool valide = (bits == 4 || bits == 8) && i.bicompression == 0 && l > 0 && h > 0 && l < COTE_MAX &&
                  h < COTE_MAX && l * h <= PIXELS_MAX && entete.fichier.bfoffbits >= sizeof b && fin >= 0 &&
                  int64_t(entete.fichier.bfoffbits) + ligne * h <= int64_t(fin);
    // The seek is needed in any case, as measuring the size left the position at the end. It also
    // skips the file's palette, which is not read: the pixels stay plain indices.
    if (!valide || fseek(f, long(entete.fichier.bfoffbits), SEEK_SET) != 0) {
        ftext_close(f);
        return 1;
    }
    unsigned taille_fic = unsigned(ligne * h);
    unsigned taille_img = unsigned(l * h);
    auto* fic = reinterpret_cast<uint8_t*>(grx_malloc(taille_fic));
    auto* img = reinterpret_cast<uint8_t*>(grx_malloc(taille_img));
    // Covers a failed allocation of either buffer as well as a short read. The output arguments
    // are set only on success.
    if (!fic || !img || fread(fic, 1, taille_fic, f) != taille_fic) {
        if (fic) grx_free(reinterpret_cast<char*>(fic), taille_fic);
        if (img) grx_free(reinterpret_cast<char*>(img), taille_img);
        ftext_close(f);
        return 1;
    }
    for (int64_t r = 0; r < h; ++r) {
        const uint8_t* src = fic + r * ligne;
        // Files normally hold the bottom row first: with three rows, row 0 of the file becomes row
        // 2 of the image. Copying `l` pixels, not `ligne` bytes, leaves out the padding.
        uint8_t* dst = img + (descendant ? r : h - 1 - r) * l;
        if (bits == 8) {
            memcpy(dst, src, size_t(l));
        } else {
            for (int64_t x = 0; x < l; ++x) {
                uint8_t o = src[x / 2];
                // The left pixel is in the high half of the byte. The byte 0x41 gives the base
                // colours 1 then 4, as tab_win swaps the two.
                dst[x] = tab_win[(x % 2) ? (o & 15) : (o >> 4)];
            }
        }
    }
    grx_free(reinterpret_cast<char*>(fic), taille_fic);
    ftext_close(f);
    *tab_pix = img;
    *largeur = unsigned(l);
    *hauteur = unsigned(h);
    *taille = taille_img;
    *nb_couleurs = bits == 4 ? 16 : 256;
    return 0;
}

// Writes a 4-bit file. Only the low four bits of each index are kept. The result is 0 on success
// and 1 on failure, as for the two writers below.
int ecrit_fichier_bitmap(char* repertoire, char* nom, unsigned char* tab_pix, int largeur, int hauteur)
{
    if (!tab_pix || !dimensions_valides(largeur, hauteur)) return 1;
    FILE* f = ouvre(repertoire, nom, MODE_FIC_W);
    if (!f) return 1;
    // Rounding the width up to eight pixels gives rows of whole four-byte groups: a width of 5
    // gets 3 padding pixels and a row of 4 bytes.
    int pad = largeur % 8 ? 8 - largeur % 8 : 0;
    unsigned ligne = unsigned(largeur + pad) / 2;
    unsigned taille = ligne * unsigned(hauteur);
    // 118 = 54 bytes of headers + 16 palette entries of 4 bytes.
    prepare_entetes(largeur, hauteur, 4, 118, taille, 16, 0);
    auto* buf = reinterpret_cast<uint8_t*>(grx_malloc(taille));
    if (!buf) {
        ftext_close(f);
        return 1;
    }
    for (int r = 0; r < hauteur; ++r) {
        const unsigned char* src = tab_pix + r * largeur;
        uint8_t* dst = buf + unsigned(hauteur - 1 - r) * ligne;
        // The padded width is even, so each step fills one whole byte. Pixels beyond the real
        // width are written as 0.
        for (int x = 0; x < largeur + pad; x += 2) {
            int a = x < largeur ? src[x] & 15 : 0;
            int b = x + 1 < largeur ? src[x + 1] & 15 : 0;
            dst[x / 2] = uint8_t(tab_win[a] * 16 + tab_win[b]);
        }
    }
    int r = termine_ecriture(f, &palette_win[0][0], sizeof palette_win, buf, taille);
    grx_free(reinterpret_cast<char*>(buf), taille);
    return r;
}

int ecrit_fichier_bitmap_256(char* repertoire, char* nom, unsigned char* tab_pix, int largeur, int hauteur)
{
    if (!tab_pix || !dimensions_valides(largeur, hauteur)) return 1;
    FILE* f = ouvre(repertoire, nom, MODE_FIC_W);
    if (!f) return 1;
    int pad = largeur % 4 ? 4 - largeur % 4 : 0;
    unsigned ligne = unsigned(largeur + pad);
    unsigned taille = ligne * unsigned(hauteur);
    // 1078 = 54 bytes of headers + 256 palette entries of 4 bytes.
    prepare_entetes(largeur, hauteur, 8, 1078, taille, 256, 256);
    uint8_t palette[256][4] = {};
    int n = grx_recup_max_couleur_trace();
    // The palette array has 256 entries, so a larger drawing palette is cut there. With a smaller
    // one, the remaining entries stay black.
    if (n > 256) n = 256;
    for (int i = 0; i < n; ++i) {
        int rvb[3];
        grx_recup_rgb(i, rvb);
        // rvb is red, green, blue, while the file wants blue, green, red and a zero byte.
        palette[i][0] = uint8_t(rvb[2]);
        palette[i][1] = uint8_t(rvb[1]);
        palette[i][2] = uint8_t(rvb[0]);
    }
    auto* buf = reinterpret_cast<uint8_t*>(grx_malloc(taille));
    if (!buf) {
        ftext_close(f);
        return 1;
    }
    // The copy below fills only `largeur` bytes of each row; this gives the padding bytes a
    // defined value.
    memset(buf, 0, taille);
    for (int r = 0; r < hauteur; ++r) memcpy(buf + unsigned(hauteur - 1 - r) * ligne, tab_pix + r * largeur, size_t(largeur));
    int r = termine_ecriture(f, &palette[0][0], sizeof palette, buf, taille);
    grx_free(reinterpret_cast<char*>(buf), taille);
    return r;
}

int ecrit_fichier_bitmap_mono(char* repertoire, char* nom, unsigned char* tab_pix, int largeur, int hauteur)
{
    if (!tab_pix || !dimensions_valides(largeur, hauteur)) return 1;
    FILE* f = ouvre(repertoire, nom, MODE_FIC_W);
    if (!f) return 1;
    // One bit per pixel, in rows of whole 32-bit groups: 33 pixels take 8 bytes.
    unsigned ligne = unsigned((largeur + 31) / 32) * 4;
    unsigned taille = ligne * unsigned(hauteur);
    // 62 = 54 bytes of headers + 2 palette entries of 4 bytes.
    prepare_entetes(largeur, hauteur, 1, 62, taille, 0, 0);
    auto* buf = static_cast<uint8_t*>(mallocC(taille));
    if (!buf) {
        ftext_close(f);
        return 1;
    }
    memset(buf, 0, taille);
    for (int r = 0; r < hauteur; ++r) {
        uint8_t* dst = buf + unsigned(hauteur - 1 - r) * ligne;
        // Colour 0 sets its bit and comes out white, every other colour black. The leftmost pixel
        // is the highest bit: pixel 10 is 0x20 of byte 1. The buffer must start at zero, as bits
        // are only ever set.
        for (int x = 0; x < largeur; ++x)
            if ((tab_pix[r * largeur + x] & 15) == 0) dst[x / 8] |= uint8_t(0x80 >> (x % 8));
    }
    int r = termine_ecriture(f, &palette_win_mono[0][0], sizeof palette_win_mono, buf, taille);
    // This buffer comes from mallocC, not grx_malloc, so it goes back through freeC.
    freeC(buf, taille);
    return r;
}

// ---- Button and label pixmaps.
int grx_alloue_tab_image_boutons(int nb)
{
    // 13 stands for both an unusable count and a failed allocation. The count is recorded only
    // after success, so the bounds tests elsewhere match the real table.
    if (nb <= 0) return 13;
    unsigned taille = unsigned(nb) * unsigned(sizeof(XImage*));
    Tab_image = reinterpret_cast<XImage**>(grx_malloc(taille));
    if (!Tab_image) return 13;
    for (int i = 0; i < nb; ++i) Tab_image[i] = nullptr;
    nb_tab_image = nb;
    return 0;
}

void grx_desalloue_tab_image_boutons()
{
    if (!Tab_image) return;
    for (int i = 0; i < nb_tab_image; ++i)
        if (Tab_image[i]) {
            // The pixels were released at installation, so XDestroyImage must find no data to
            // free.
            Tab_image[i]->data = nullptr;
            XDestroyImage(Tab_image[i]);
        }
    // The size is recomputed from nb_tab_image, so the count may be reset only after this call.
    grx_free(reinterpret_cast<char*>(Tab_image), unsigned(nb_tab_image) * unsigned(sizeof(XImage*)));
    Tab_image = nullptr;
    nb_tab_image = 0;
}

XImage* grx_recup_image_bouton(int nobou)
{
    return (Tab_image && nobou >= 0 && nobou < nb_tab_image) ? Tab_image[nobou] : nullptr;
}

// A number of 0 or more installs the file as that button's image, a negative one as Mypixmap. The
// result is 0 when no file could be read or the display or graphics context is missing, and 1
// otherwise. 1 does not promise a pixmap: a negative number yields one only at depth 24.
int grx_installe_bitmap(char* icone, int nobou)
{
    bool bouton = nobou >= 0 && Tab_image && nobou < nb_tab_image;
    unsigned char* pix = nullptr;
    unsigned l = 0, h = 0, taille = 0;
    int nb_couleurs = 0;
    if (!icone || !icone[0] || lit_fichier_bitmap(const_cast<char*>(""), icone, &pix, &l, &h, &taille, &nb_couleurs)) {
        Mypixmap = XmUNSPECIFIED_PIXMAP;
        if (bouton) Tab_image[nobou] = nullptr;
        return 0;
    }
    int largeur = int(l), hauteur = int(h);
    if (!x11_disp || !g_c) {
        grx_free(reinterpret_cast<char*>(pix), taille);
        return 0;
    }
    int profondeur = grx_recup_profondeur_ecran();
    if (nobou >= 0) {
        STRUCTURE_BOUTON* s = nullptr;
        grx_recup_structure_bouton(nobou, &s);
        Widget w = grx_recup_objet_bout(nobou);
        if (s) s->image = 0;
        // Without a button structure or a slot in the table there is nowhere to keep the result,
        // so no image is built.
        XImage* im = (s && bouton) ? image_de_bitmap(pix, largeur, hauteur, nb_couleurs) : nullptr;
        if (im) {
            if (Tab_image[nobou]) {
                Tab_image[nobou]->data = nullptr;
                XDestroyImage(Tab_image[nobou]);
            }
            Tab_image[nobou] = im;
            Pixmap p = XCreatePixmap(x11_disp, fenetre_de(w), l, h, unsigned(DefaultDepth(x11_disp, DefaultScreen(x11_disp))));
            s->image = p;
            // With another function the pixels would be combined with the undefined contents of
            // the new pixmap instead of replacing them.
            XSetFunction(x11_disp, g_c, GXcopy);
            XPutImage(x11_disp, p, g_c, im, 0, 0, 0, 0, l, h);
            grx_reinit_gc();
            // XPutImage has already copied the pixels into the request, so they can go. The XImage
            // itself stays in the table, without data.
            libere_donnees_image(im, largeur, hauteur);
        }
    } else if (profondeur == 24) {
        XImage* im = image_de_bitmap(pix, largeur, hauteur, nb_couleurs);
        if (im) {
            Pixmap p = XCreatePixmap(x11_disp, fenetre_de(grx_recup_objet_fen(grx_recup_nofen_principale())), l, h, 24);
            Mypixmap = p;
            XSetFunction(x11_disp, g_c, GXcopy);
            XPutImage(x11_disp, p, g_c, im, 0, 0, 0, 0, l, h);
            grx_reinit_gc();
            libere_donnees_image(im, largeur, hauteur);
            // Unlike a button's image, this one is kept nowhere, so its structure is destroyed as
            // soon as the pixmap is filled.
            XDestroyImage(im);
        }
    }
    // At depth 8 the image pointed to this buffer, but libere_donnees_image has detached it, so it
    // is freed exactly once.
    grx_free(reinterpret_cast<char*>(pix), taille);
    return 1;
}

void grx_desinstalle_bitmap(int nobou)
{
    // The button's widget must still exist: once it is gone, this call does nothing. Uninstall
    // before destroying the button.
    if (nobou < 0 || !grx_recup_objet_bout(nobou)) return;
    STRUCTURE_BOUTON* s = nullptr;
    grx_recup_structure_bouton(nobou, &s);
    // 0 and XmUNSPECIFIED_PIXMAP both mean that no pixmap is held, and neither may reach
    // XFreePixmap. Resetting the field to 0 makes a second call harmless.
    if (!s || s->image == 0 || s->image == XmUNSPECIFIED_PIXMAP) return;
    XFreePixmap(x11_disp, s->image);
    s->image = 0;
    if (XImage* im = grx_recup_image_bouton(nobou)) {
        im->data = nullptr;
        XDestroyImage(im);
        Tab_image[nobou] = nullptr;
    }
}

// ---- Icon table.
int init_tab_icon()
{
    tab_icon_mem = nullptr;
    // Clearing the name also disables the copy of the last icon. Otherwise a search could return
    // it after its pixels were freed.
    icon_courante.nom_icon[0] = 0;
    return 0;
}

// Adds a copy at the end of the list, which from then on owns tab_pix and frees it with
// taille_buffer bytes. On the result 1 nothing was added and the pixels remain the caller's.
int append_icon(SICON icon)
{
    auto* e = reinterpret_cast<SICON*>(grx_malloc(sizeof(SICON)));
    if (!e) return 1;
    *e = icon;
    // The copied structure may carry a link from elsewhere; the last node must end the list.
    e->suiv = nullptr;
    if (!tab_icon_mem) {
        tab_icon_mem = e;
        return 0;
    }
    SICON* p = tab_icon_mem;
    while (p->suiv) p = p->suiv;
    p->suiv = e;
    return 0;
}

int cherche_icon(char* nom, SICON** out)
{
    // The last icon found is tried first, which saves the walk when the same name is asked for
    // again.
    if (icon_courante.nom_icon[0] && strcmp(nom, icon_courante.nom_icon) == 0) {
        *out = &icon_courante;
        return 1;
    }
    // With duplicate names, the icon added first wins.
    for (SICON* p = tab_icon_mem; p; p = p->suiv)
        if (strcmp(p->nom_icon, nom) == 0) {
            *out = p;
            // Overwrites the copy, so a pointer that an earlier search gave to icon_courante now
            // shows this icon. Callers should not keep it across searches. The result is 1 when
            // found, and on 0 `out` is left untouched.
            icon_courante = *p;
            return 1;
        }
    return 0;
}

int desalloue_tab_icon()
{
    SICON* p = tab_icon_mem;
    while (p) {
        // The link is read before the node that holds it is freed.
        SICON* suiv = p->suiv;
        if (p->tab_pix) grx_free(reinterpret_cast<char*>(p->tab_pix), p->taille_buffer);
        grx_free(reinterpret_cast<char*>(p), sizeof(SICON));
        p = suiv;
    }
    return init_tab_icon();
}

// The display driver's callbacks: raster images kept whole and shown block by block, vector lines
// drawn and written as segments of database 2, the attributes of the primitive sending them; and
// the whole-image buffers other families read and fill.
#include "lw_drv.h"
#include "lw_ini.h"
#include "lw_rnd.h"
#include "zvlwk.h"

#include "ba_att.h"
#include "ba_dra.h"
#include "ba_mem.h"
#include "ba_sta.h"
#include "bd_geo.h"
#include "bd_his.h"
#include "bd_loc.h"
#include "gr_fen.h"
#include "gr_gfx.h"
#include "gr_uti.h"
#include "x11_des.h"
#include "x11_img.h"
#include "x11_sys.h"

#include <cmath>
#include <cstring>

namespace lwdrv {

// Turns what the kit sends into pixels on the screen or segments in the database. In raster mode
// image_begin allocates a whole image and a block, the scan callbacks fill the image line by line,
// and fin_ligne shows a block each time increment lines have come. In line mode image_primitive
// feeds line4, which draws and may write a segment with the attributes prim_geometry left in the
// shared variables. image_type has to choose the mode before image_begin. The whole image outlives
// image_end, so that lwk_recup_image_rgb can read it until it is freed or another image begins.
int raster = 1, lar_image = 0, hau_image = 0, numl = 0, ind = 0;
unsigned char *tab_pix_24 = nullptr, *tab_pix_8 = nullptr, *t24 = nullptr, *t8 = nullptr;
unsigned char CoulC = 1, LayerC = 1, TypeC = 0, EpaisC = 0;
int IndCourant = 0;
double chrono_debut = 0, chrono_fin = 0;

} // namespace lwdrv

using namespace lwdrv;

namespace {

// Sizes in bytes of the buffers as they were allocated, and whether they hold palette indices
// (the screen's depth when the image began).
unsigned taille_image = 0, taille_bloc = 0;
bool image_8 = false;

// Returned by reference so that image_begin can store its allocation through it. The choice
// follows image_8, which must be set before the first use.
unsigned char*& image_entiere() { return image_8 ? tab_pix_8 : tab_pix_24; }
unsigned char*& bloc() { return image_8 ? t8 : t24; }
int octets() { return image_8 ? 1 : 3; }

void libere(unsigned char*& p, unsigned& taille)
{
    // freeC needs the size given at allocation, so pointer and size travel together and are
    // cleared together; a null pointer is skipped.
    if (p)
        freeC(p, taille);
    p = nullptr;
    taille = 0;
}

void libere_tout()
{
    // libere zeroes the size it receives, so each call gets its own copy; otherwise the second
    // buffer of a pair would be freed with size 0.
    unsigned t = taille_image;
    libere(tab_pix_24, t);
    t = taille_image;
    libere(tab_pix_8, t);
    taille_image = 0;
    t = taille_bloc;
    libere(t24, t);
    t = taille_bloc;
    libere(t8, t);
    taille_bloc = 0;
}

// Rows [premiere, premiere + n) of the whole image into the block buffer.
void copie_bloc(int premiere, int n)
{
    // For a 24-bit image 100 pixels wide a row takes 300 bytes, so rows 16 to 23 are 2400 bytes
    // starting at byte 4800.
    const size_t ligne = size_t(lar_image) * size_t(octets());
    memcpy(bloc(), image_entiere() + size_t(premiere) * ligne, size_t(n) * ligne);
}

// The block buffer shown: mode 1 a system window, 0 a panel-zone window.
void montre(int mode, int numero, int l, int h, int x, int y, int dl, int dh)
{
    sysimage(mode, numero, image_8 ? nullptr : t24, image_8 ? t8 : nullptr, l, h, x, y, dl, dh);
}

// Step 3 of a scan line: a full block is shown where it belongs.
void bloc_complet(int y, bool rgb)
{
    // numl is still the index of the line just stored, as fin_ligne raises it afterwards. With
    // increment 16 and numl 31 the block starts at row 16.
    copie_bloc(numl - increment + 1, increment);
    if (affiche_flg != 1)
        return;
    if (nb_bout == -1) {
        montre(1, get_nofen_systeme(fen_affichage), lar_image, increment, decalx,
               (y + decaly - increment + 1) / rapport_tracer, lar_image / rapport_tracer, increment);
        return;
    }
    for (int i = 0; i < nb_bout; i++) {
        // The block is filled again for the second window, because showing it may have changed its
        // pixels on an 8-bit screen.
        if (i > 0)
            copie_bloc(numl - increment + 1, increment);
        montre(0, bout[i], lar_image, increment, decalx, rgb ? y + decaly - increment + 1 : y - increment + 1,
               lar_image, increment);
    }
}

LiStatus fin_ligne(int y, bool rgb)
{
    // ind counts the lines waiting in the block and numl those of the whole image. With increment
    // 4, the fourth line brings ind to 4, the block is shown and ind starts again at 0.
    if (++ind == increment) {
        bloc_complet(y, rgb);
        ind = 0;
    }
    numl++;
    return 0;
}

// Lines beyond the declared height or without their buffers (RGB lines 24-bit ones, index lines
// 8-bit ones) are refused.
bool ligne_possible(bool rgb)
{
    // The flags must differ: an RGB line needs image_8 false, an index line needs it true. The row
    // written is numl, not the y received, so numl is what has to be kept within the height.
    return rgb != image_8 && image_entiere() && bloc() && numl >= 0 && numl < hau_image;
}

LiStatus display_begin(LiDriver driver)
{
    if (ecran_8bits())
        return LiDriverInitialiseImageUtils(bstate[BS_PALETTE_GRIS] ? 4 : 3, driver);
    return 0;
}

LiStatus display_end(LiDriver driver) { return LiDriverTerminateImageUtils(driver); }

LiStatus image_type(int32_t type)
{
    // An unknown type leaves the mode as it was and still returns 0.
    if (type == 1)
        raster = 0;
    else if (type == 2)
        raster = 1;
    else
        printf("Type inconnu \n");
    return 0;
}

// Every window that receives the raster output, by mode.
template <class F> void chaque_sortie(F f)
{
    // Mode 1 goes with a system window number and mode 0 with a button's window, the pairs that
    // montre passes to sysimage.
    if (nb_bout == -1)
        f(1, get_nofen_systeme(fen_affichage));
    else
        for (int i = 0; i < nb_bout; i++)
            f(0, bout[i]);
}

LiStatus image_begin(int32_t xmin, int32_t xmax, int32_t ymin, int32_t ymax)
{
    // Both bounds are included: 0 to 639 gives a width of 640.
    lar_image = xmax - xmin + 1;
    hau_image = ymax - ymin + 1;
    LiDriverSetImageSize(lar_image, hau_image);
    if (efface && nb_bout == -1)
        sysclear(xmin, hau_image - ymax - 1, xmin + lar_image - 1, ymax);
    // A whole image nobody freed goes now rather than being lost.
    libere_tout();
    LiStatus r = 0;
    if (raster) {
        // Tested before the conversion to unsigned, where a negative size would become huge; an
        // increment of 0 would give a block that never fills. The buffers are already null here,
        // so scan lines that follow are refused.
        if (lar_image < 1 || hau_image < 1 || increment < 1)
            return LI_STATUS_NO_MEMORY;
        // Set before octets(), image_entiere() and bloc(), which all choose by it. A 640 x 480
        // image in 24 bits takes 921600 bytes, and its block with increment 16 takes 30720.
        image_8 = ecran_8bits();
        const unsigned o = unsigned(octets());
        taille_image = unsigned(lar_image) * unsigned(hau_image) * o;
        taille_bloc = unsigned(lar_image) * unsigned(increment) * o;
        image_entiere() = static_cast<unsigned char*>(mallocC(taille_image));
        bloc() = static_cast<unsigned char*>(mallocC(taille_bloc));
        if (!image_entiere() || !bloc()) {
            // One of the two allocations may have succeeded, so both are released.
            libere_tout();
            r = LI_STATUS_NO_MEMORY;
        } else {
            chaque_sortie([](int mode, int n) { grx_alloue_image_reel(mode, n); });
        }
    } else {
        // Starts the one-second count that LiImageLine uses to refresh the screen.
        chrono_top(&chrono_debut);
        if (bcking)
            grx_alloue_image(fen_affichage);
    }
    ind = 0;
    numl = 0;
    return r;
}

LiStatus scan_rgb_nat8(int32_t y, const uint8_t* pixels)
{
    if (!ligne_possible(true))
        return LI_STATUS_NO_MEMORY;
    unsigned char* d = image_entiere() + size_t(numl) * size_t(lar_image) * 3;
    for (int i = 0; i < lar_image; i++, d += 3, pixels += 3) {
        // The three bytes are stored in reverse order: 10, 20, 30 becomes 30, 20, 10. The exchange
        // functions copy the buffer as it stands, so their callers see this order too.
        d[0] = pixels[2];
        d[1] = pixels[1];
        d[2] = pixels[0];
    }
    return fin_ligne(y, true);
}

LiStatus scan_index(int32_t y, const int32_t* indices)
{
    if (!ligne_possible(false))
        return LI_STATUS_NO_MEMORY;
    unsigned char* d = image_entiere() + size_t(numl) * size_t(lar_image);
    // Only the low byte is kept: index 300 is stored as 44.
    for (int i = 0; i < lar_image; i++)
        d[i] = static_cast<unsigned char>(indices[i] & 0xFF);
    return fin_ligne(y, false);
}

LiStatus image_end(void)
{
    if (!raster) {
        // Brings up the lines drawn since the last timed refresh, before the backing image is
        // released. The release depends on bcking, like the allocation in image_begin.
        grx_trace_image(1);
        if (bcking)
            grx_desalloue_image();
        passerelle_bdd(0);
        return 0;
    }
    // After a refused or failed image_begin there is nothing to show and nothing to release.
    if (!image_entiere() || !bloc())
        return 0;
    // The last block may be short: 100 lines with increment 16 leave ind at 4, rows 96 to 99. numl
    // has already passed the last line, so the start is numl - ind with no 1 to add.
    if (ind > 0 && affiche_flg == 1 && nb_bout == -1) {
        copie_bloc(numl - ind, ind);
        montre(1, get_nofen_systeme(fen_affichage), lar_image, ind, decalx, decaly + hau_image - ind, lar_image, ind);
    }
    if (affiche_flg == 2) {
        // Shown through a copy: an 8-bit screen turns the pixels it is given into its own.
        const unsigned t = taille_image;
        auto* copie = static_cast<unsigned char*>(mallocC(t));
        // Without memory for the copy the image is not shown, but the block and the window images
        // are still released below.
        if (copie) {
            chaque_sortie([&](int mode, int n) {
                memcpy(copie, image_entiere(), t);
                sysimage(mode, n, image_8 ? nullptr : copie, image_8 ? copie : nullptr, lar_image,
                         hau_image, decalx, decaly, lar_image_finale, hau_image_finale);
            });
            freeC(copie, t);
        }
    }
    unsigned tb = taille_bloc;
    libere(bloc(), tb);
    taille_bloc = 0;
    chaque_sortie([](int mode, int n) { grx_desalloue_image_reel(mode, n); });
    return 0;
}

LiStatus clear(void)
{
    sysclearall();
    return 0;
}

// escape is tested first, so the keyboard is not polled when code 11 has turned interruption off.
LiStatus check_interrupt(void) { return escape && brkkbd() == 1 ? LI_STATUS_INTERRUPTED : 0; }

// The driver's own line: the backing image is brought to the screen once a second; y flipped
// into the window's upward pixels.
void LiImageLine(int x1, int y1, int x2, int y2)
{
    chrono_top(&chrono_fin);
    if (chrono_fin - chrono_debut > 1) {
        grx_trace_image(1);
        chrono_debut = chrono_fin;
    }
    // The coordinates arrive already divided by rapport_tracer, so the height is divided too. With
    // hau_image 400 and a ratio of 2, h is 200 and y 0 becomes 199.
    const int h = hau_image / rapport_tracer;
    sysline(x1, h - y1 - 1, x2, h - y2 - 1);
}

bool sortie_base()
{
    // Lines go to the database in two cases: a cut begun by code 1, or the image-size state as
    // long as code 13 has not set wire.
    return (bstate[BS_COUPE_VERS_DESSIN] && coupe) || (bstate[BS_TAILLE_IMAGE_ETAT] && !wire);
}

LiStatus line4(const double p1[4], const double p2[4])
{
    const bool base = sortie_base();
    double seg[6] = {};
    if (base) {
        // Points are homogeneous, hence the division by the fourth value. y is turned over: 0.25
        // with hau_ut 40 and yu_mn 0 gives 30. seg[2] and seg[5] keep the zero of the
        // initialisation.
        seg[0] = p1[0] / p1[3] * lar_ut + xu_mn;
        seg[1] = (1 - p1[1] / p1[3]) * hau_ut + yu_mn;
        seg[3] = p2[0] / p2[3] * lar_ut + xu_mn;
        seg[4] = (1 - p2[1] / p2[3]) * hau_ut + yu_mn;
        if (nettoyage) {
            passerelle_bdd(0);
            // Only elements of type 200 are tested. The return comes before the drawing, so a
            // segment that fails the test reaches neither the screen nor the database.
            if (l_type(IndCourant) == 200 && lwk_test_segment_visible(fen_reference, IndCourant, seg) == 0)
                return 0;
        }
    }
    // The factor is the width less 1, so that 1.0 falls on the last pixel: for 640 pixels, 1.0
    // gives 639 and 0.5 gives 319 after truncation. The window offset is added afterwards.
    const int x1 = int(std::trunc(p1[0] / p1[3] * (lar_image - 1))) + xf_g;
    const int y1 = int(std::trunc(p1[1] / p1[3] * (hau_image - 1))) - yf_b;
    const int x2 = int(std::trunc(p2[0] / p2[3] * (lar_image - 1))) + xf_g;
    const int y2 = int(std::trunc(p2[1] / p2[3] * (hau_image - 1))) - yf_b;
    // With colour 0 the drawing attributes set earlier stay in force.
    if (CoulC != 0) {
        istate[IS_ATTR_COULEUR] = CoulC;
        istate[IS_ATTR_TYPE_TRAIT] = trait == 2 ? 2 : TypeC;
        istate[IS_ATTR_EPAISSEUR] = EpaisC;
        init_attribut_tracer();
    }
    LiImageLine(x1 / rapport_tracer, y1 / rapport_tracer, x2 / rapport_tracer, y2 / rapport_tracer);
    // The line is already on the screen at this point; a refused switch or a failed element
    // creation only leaves it out of the database, and the status stays 0.
    if (base && passerelle_bdd(2) == 2) {
        const int n = aj_bdd_elt();
        if (n > 0) {
            e_tabfca(3, 2, seg, n);
            e_plan(1, n);
            e_type(2, n);
            e_couche(LayerC, n);
            e_color(CoulC, n);
            // Type and thickness share one number: type 3 with thickness 2 gives 203. When trait
            // is 2 the value is 2 alone, without thickness.
            e_trait(trait == 2 ? 2 : TypeC + 100 * EpaisC, n);
            traitebdddra(n);
        }
    }
    return 0;
}

LiStatus image_primitive(int32_t flags, int32_t count, const double* points)
{
    // The points form a polyline of four doubles each, so count points give count - 1 lines and a
    // count of 0 or 1 gives none.
    if ((flags & LI_IMAGE_PRIMITIVE_LINES) && (flags & LI_IMAGE_PRIMITIVE_XYZW) && points)
        for (int32_t i = 1; i < count; i++)
            line4(points + 4 * (i - 1), points + 4 * i);
    return 0;
}

LiStatus prim_geometry(LiPrimitive prim)
{
    _data d{};
    // A primitive without the property leaves the attributes of the one before in place.
    if (LiPrimitiveGetProperty(prim, lwk_propriete_prim, &d) != LI_STATUS_OK || !d.value.p)
        return 0;
    const auto* p = static_cast<const PROP_ZOR*>(d.value.p);
    // One byte for each attribute, from the top: 0x02010507 gives EpaisC 2, TypeC 1, LayerC 5 and
    // CoulC 7.
    EpaisC = static_cast<unsigned char>(p->attributs >> 24);
    TypeC = static_cast<unsigned char>(p->attributs >> 16);
    LayerC = static_cast<unsigned char>(p->attributs >> 8);
    CoulC = static_cast<unsigned char>(p->attributs);
    IndCourant = int(p->element);
    return 0;
}

template <class F> LiFunction en_fonction(F f) { return reinterpret_cast<LiFunction>(f); }

} // namespace

LiFunction lw_dd_call_back(int32_t callback)
{
    switch (callback) {
    case 0x1A0001: return en_fonction(display_begin);
    case 0x1A0002: return en_fonction(display_end);
    case 0x1A0003: return en_fonction(image_begin);
    case 0x1A0004: return en_fonction(image_end);
    case 0x1A0007: return en_fonction(clear);
    case 0x1A000E: return en_fonction(scan_index);
    case 0x1A000F: return en_fonction(scan_rgb_nat8);
    case 0x1A001A: return en_fonction(check_interrupt);
    case 0x1A001E: return en_fonction(line4);
    case 0x1A0020: return en_fonction(image_type);
    case 0x1A0022: return en_fonction(image_primitive);
    case 0x1A002F: return en_fonction(prim_geometry);
    default: return nullptr;
    }
}

int lwk_libere_image(void)
{
    if (raster)
        libere_tout();
    return 0;
}

namespace {

// Copies between the caller's arrays and the whole-image buffers that exist, height x width
// limited to the image's; entree: into the buffers.
void echange_image(bool entree, unsigned char* rgb, unsigned char* index, int hauteur, int largeur)
{
    hauteur = std::min(hauteur, hau_image);
    largeur = std::min(largeur, lar_image);
    // Stops before the conversion to size_t, where a negative size would become huge. It also
    // covers the time before the first image, when lar_image and hau_image are 0.
    if (hauteur <= 0 || largeur <= 0)
        return;
    const size_t n = size_t(hauteur) * size_t(largeur);
    if (index && tab_pix_8)
        entree ? memcpy(tab_pix_8, index, n) : memcpy(index, tab_pix_8, n);
    if (rgb && tab_pix_24)
        entree ? memcpy(tab_pix_24, rgb, n * 3) : memcpy(rgb, tab_pix_24, n * 3);
}

} // namespace

int lwk_affecte_image_rgb(unsigned char* rgb, unsigned char* index, int hauteur, int largeur)
{
    echange_image(true, rgb, index, hauteur, largeur);
    return 0;
}

int lwk_recup_image_rgb(unsigned char* rgb, unsigned char* index, int hauteur, int largeur)
{
    // 1 tells the caller that nothing was read, either because no image is held or because no
    // array was given to receive it.
    if ((!tab_pix_8 && !tab_pix_24) || (!rgb && !index))
        return 1;
    echange_image(false, rgb, index, hauteur, largeur);
    return 0;
}

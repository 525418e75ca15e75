// Colour palettes of the window layer and their place in the X colormap; line thicknesses.
#include "x11_xt.h"

#include <algorithm>
#include <iterator>

namespace {

// Builds palettes from these base weights, turns them into X pixels and converts images between
// colour indices and pixels. Slots are laid out as icon, reserved, trace, then rendering colours.
// Initialising the colormap fills system_pix from the palettes and derives trace_pix from it;
// grx_init_palette_icone must come afterwards, since it copies system_pix. With 8 planes a pixel
// names a writable colormap cell, while otherwise it holds the packed colour itself, so later
// colour changes take two different paths.
const int degrade[16][3] = {
    {0, 0, 0}, {0, 0, 2}, {0, 2, 0}, {0, 2, 2}, {2, 0, 0}, {2, 0, 2}, {2, 2, 0}, {2, 2, 2},
    {1, 1, 1}, {0, 0, 4}, {0, 4, 0}, {0, 4, 4}, {4, 0, 0}, {4, 0, 4}, {4, 4, 0}, {4, 4, 4}};

int palette_icone[256][3];
// Has room for eight colours, so the reserved maximum, used as the limit for copies and loops,
// must not exceed 8.
int palette_reserve[8][3] = {{134, 123, 66}, {0, 0, 0},   {0, 0, 0},       {228, 225, 159},
                             {119, 49, 49},  {255, 255, 255}, {255, 255, 0}, {128, 128, 128}};
int palette_trace[256][3];

// Slot s holds pixel system_pix[s]; trace_pix is indexed by colour index; pal_pix by pixel (8 planes).
int system_pix[256];
int trace_pix[256];
int icone_pix[256];
// Reverse of system_pix for 8 planes, giving the slot of a pixel. It holds -1 where the layer owns
// no cell.
int pal_pix[256];
// The rendering range includes the first index and excludes the last; equal values mean that there
// are no rendering colours.
int premier_index_rendu = 0;
int dernier_index_rendu = 0;
int memo_couleur_8 = 0;

const int Nb_epaisseur = 8;
// In X a line width of 0 asks for the server's fast thin line, so the first thickness is not an
// invisible one.
const int Tab_epaisseur[Nb_epaisseur] = {0, 2, 3, 4, 5, 6, 7, 8};

int plafonne(int c) { return std::min(c, 255); }

// 8-bit components and the 16-bit ones of X: c * 257 puts c in both bytes, so a server that keeps
// only the high byte of each component still gives c back.
unsigned short composante_x(int c) { return static_cast<unsigned short>(std::clamp(c, 0, 255) * 257); }
int composante_8(unsigned short c) { return c / 257; }

// Packs without masking, so each component must lie in 0 to 255 or it would spill into its
// neighbour.
int pixel_rvb(const int* rvb)
{
    return (rvb[0] << dec_red) + (rvb[1] << dec_green) + (rvb[2] << dec_blue);
}

void copie_palette(int (*dst)[3], const int* src, int nb, int maxi)
{
    // The limit protects the destination table; a zero or negative count copies nothing.
    nb = std::min(nb, maxi);
    for (int k = 0; k < nb; ++k)
        for (int c = 0; c < 3; ++c)
            dst[k][c] = plafonne(src[3 * k + c]);
}

// Colour of a slot from its range: icon, reserved, trace, or black for rendering.
void couleur_slot(int slot, int I, int R, int P, int* rvb)
{
    const int* src = nullptr;
    if (slot < I) src = palette_icone[slot];
    else if (slot < I + R) src = palette_reserve[slot - I];
    else if (slot < P) src = palette_trace[slot - I - R];
    // Rendering slots find no source palette and start black.
    for (int c = 0; c < 3; ++c) rvb[c] = src ? src[c] : 0;
}

// Reserved and trace colours drop the icon offset, while rendering colours keep their slot number.
// With 16 icon, 8 reserved and 128 trace colours, index 0 reads slot 16, index 8 is the first
// trace colour in slot 24, and rendering starts at 152 on both sides. Indices 136 to 151 stay 0.
void remplit_trace_pix(int I, int R, int T)
{
    std::fill(std::begin(trace_pix), std::end(trace_pix), 0);
    for (int k = 0; k < R + T; ++k) trace_pix[k] = system_pix[I + k];
    for (int i = premier_index_rendu; i < dernier_index_rendu; ++i) trace_pix[i] = system_pix[i];
}

bool huit_plans() { return grx_recup_profondeur_ecran() == 8; }

}  // namespace

void grx_determine_palette_trace()
{
    for (int t = 0; t < 256; ++t) {
        int b = t % 16, s = t / 16;
        // The low four bits pick a hue and the high four a shade. Even shades run from factor 64
        // down to 36 and odd ones from 32 down to 4, so the factor stays positive. A weight of 2
        // gives 128 at shade 0 and 64 at shade 1; a weight of 4 gives 256, clipped to 255.
        int f = (s % 2 == 0) ? 64 - 4 * (s / 2) : 32 - 4 * (s / 2);
        for (int c = 0; c < 3; ++c) palette_trace[t][c] = plafonne(degrade[b][c] * f);
    }
}

void grx_determine_palette_icone()
{
    // Uses the factor of shade 0, so these sixteen match the first sixteen trace colours as
    // computed by grx_determine_palette_trace.
    for (int i = 0; i < 16; ++i)
        for (int c = 0; c < 3; ++c) palette_icone[i][c] = plafonne(degrade[i][c] * 64);
}

void grx_determine_palette_reserve() {}

void grx_affecte_palette_reserve(int* palette, int nb_coul)
{
    copie_palette(palette_reserve, palette, nb_coul, grx_recup_max_couleur_reserve());
}

void grx_affecte_palette_trace(int* palette, int nb_coul)
{
    copie_palette(palette_trace, palette, nb_coul, std::min(grx_recup_max_couleur_trace(), 256));
}

void grx_maj_palette_reserve()
{
    for (int k = 0; k < grx_recup_max_couleur_reserve(); ++k) {
        int rvb[3] = {plafonne(palette_reserve[k][0]), plafonne(palette_reserve[k][1]),
                      plafonne(palette_reserve[k][2])};
        grx_modif_rgb(k, rvb);
    }
}

void grx_maj_palette_trace()
{
    int R = grx_recup_max_couleur_reserve();
    for (int k = 0; k < grx_recup_max_couleur_trace(); ++k) {
        int rvb[3] = {plafonne(palette_trace[k][0]), plafonne(palette_trace[k][1]),
                      plafonne(palette_trace[k][2])};
        // Trace colours follow the reserved ones in trace_pix, hence the offset.
        grx_modif_rgb(R + k, rvb);
    }
}

int grx_modif_rgb(int indice, int* rgb)
{
    if (indice < 0 || indice > 255)
        return 0;
    // With 8 planes the cell is recoloured in place: the tables stay valid and pixels already
    // drawn change at once.
    if (huit_plans()) {
        XColor c;
        c.pixel = static_cast<unsigned long>(trace_pix[indice]);
        c.red = composante_x(rgb[0]);
        c.green = composante_x(rgb[1]);
        c.blue = composante_x(rgb[2]);
        c.flags = DoRed | DoGreen | DoBlue;
        XStoreColor(x11_disp, x11_cmap, &c);
        return 0;
    }
    int I = grx_recup_max_couleur_icone(), R = grx_recup_max_couleur_reserve();
    int pixel = pixel_rvb(rgb);
    // Here the pixel value itself changes, so the tables are rewritten and what is already drawn
    // keeps its old colour until redrawn.
    trace_pix[indice] = pixel;
    // Keeps system_pix in step under the same layout as remplit_trace_pix: shifted by the icon
    // count for reserved and trace colours, unshifted for rendering ones.
    if (indice < R + grx_recup_max_couleur_trace()) system_pix[I + indice] = pixel;
    else if (indice >= premier_index_rendu) system_pix[indice] = pixel;
    return 0;
}

namespace {

void rvb_de_pixel(int pixel, int* rgb)
{
    if (!huit_plans()) {
        rgb[0] = (pixel >> dec_red) & 255;
        rgb[1] = (pixel >> dec_green) & 255;
        rgb[2] = (pixel >> dec_blue) & 255;
        return;
    }
    XColor c;
    c.pixel = static_cast<unsigned long>(pixel);
    // The cell's colour is known to the server, so each call with 8 planes costs a round trip.
    XQueryColor(x11_disp, x11_cmap, &c);
    rgb[0] = composante_8(c.red);
    rgb[1] = composante_8(c.green);
    rgb[2] = composante_8(c.blue);
}

}  // namespace

// An index out of range wraps to its low eight bits here, whereas grx_recup_couleur answers 0 for
// it.
void grx_recup_rgb(int indice, int* rgb) { rvb_de_pixel(trace_pix[indice & 255], rgb); }
void grx_recup_rgb_icone(int indice, int* rgb) { rvb_de_pixel(icone_pix[indice & 255], rgb); }
int grx_recup_couleur(int couleur) { return (couleur >= 0 && couleur < 256) ? trace_pix[couleur] : 0; }
int grx_recup_couleur_icone(int couleur) { return (couleur >= 0 && couleur < 256) ? icone_pix[couleur] : 0; }
// Negative values use the first entry and large ones wrap around: 9 gives entry 1, which is a
// width of 2.
int grx_recup_epaisseur(int epaisseur) { return Tab_epaisseur[(epaisseur < 0 ? 0 : epaisseur) % Nb_epaisseur]; }
int grx_premier_index_rendu() { return premier_index_rendu; }
int grx_dernier_index_rendu() { return dernier_index_rendu; }

int grx_init_colormap_8_plans()
{
    int ecran = DefaultScreen(x11_disp);
    x11_cmap = DefaultColormap(x11_disp, ecran);
    XInstallColormap(x11_disp, x11_cmap);
    std::fill(std::begin(pal_pix), std::end(pal_pix), -1);
    std::fill(std::begin(system_pix), std::end(system_pix), -1);
    int I = grx_recup_max_couleur_icone(), R = grx_recup_max_couleur_reserve();
    int T = grx_recup_max_couleur_trace(), N = grx_recup_max_couleur_rendu();
    premier_index_rendu = I + R + T;
    dernier_index_rendu = premier_index_rendu + N;
    XColor couleurs[256];
    // Asks for 255 cells at most, even if the four maxima add up to more.
    int total = std::min(I + R + T + N, 255);
    int slot = 0;
    for (; slot < total; ++slot) {
        unsigned long pixel = 0;
        // Cells are requested one at a time, so a failure shows exactly how many were obtained.
        // They are private and writable, which the later XStoreColor calls need.
        if (XAllocColorCells(x11_disp, x11_cmap, True, nullptr, 0, &pixel, 1))  {
            int rvb[3];
            couleur_slot(slot, I, R, premier_index_rendu, rvb);
            couleurs[slot].pixel = pixel;
            couleurs[slot].red = composante_x(rvb[0]);
            couleurs[slot].green = composante_x(rvb[1]);
            couleurs[slot].blue = composante_x(rvb[2]);
            couleurs[slot].flags = DoRed | DoGreen | DoBlue;
            system_pix[slot] = static_cast<int>(pixel);
            pal_pix[pixel & 255] = slot;
            continue;
        }
        // The slots before the failing one are all the layer has.
        if (slot < I + R) {
            grx_erreur(5);
            // Icon and reserved colours are indispensable, so failing among them is an error and
            // leaves the rendering range empty.
            premier_index_rendu = dernier_index_rendu = slot;
            break;
        }
        if (slot < premier_index_rendu) {
            int n = slot - I - R;
            // Fewer than eight trace colours is also an error. Otherwise the trace maximum shrinks
            // to what was obtained: with 16 icon and 8 reserved colours, a failure at slot 100
            // leaves 76 and no rendering colours.
            if (n < 8) {
                grx_erreur(5);
                premier_index_rendu = dernier_index_rendu = slot;
                break;
            }
            grx_affiche_chaine(const_cast<char*>("couleurs trace Maxi :"));
            grx_affiche_entier(n);
            grx_affiche_chaine(const_cast<char*>("\n"));
            grx_affecte_max_couleur_trace(n);
            premier_index_rendu = dernier_index_rendu = slot;
        } else {
            // All trace colours are in place here, so only the rendering range is shortened.
            int n = slot - premier_index_rendu;
            grx_affiche_chaine(const_cast<char*>("couleurs rendu Maxi :"));
            grx_affiche_entier(n);
            grx_affiche_chaine(const_cast<char*>("\n"));
            grx_affecte_max_couleur_rendu(n);
            dernier_index_rendu = slot;
        }
        break;
    }
    if (dernier_index_rendu > 0)
        XStoreColors(x11_disp, x11_cmap, couleurs, dernier_index_rendu);
    // The trace maximum is read again because the loop may have lowered it; T still holds the
    // earlier value.
    remplit_trace_pix(I, R, grx_recup_max_couleur_trace());
    return 0;
}

int grx_init_colormap_24_plans()
{
    int ecran = DefaultScreen(x11_disp);
    // No cells are allocated, since pixels are computed from the component shifts. Windows using
    // these pixels need this colormap and the same visual.
    x11_cmap = XCreateColormap(x11_disp, RootWindow(x11_disp, ecran), x11_vis, AllocNone);
    XInstallColormap(x11_disp, x11_cmap);
    int I = grx_recup_max_couleur_icone(), R = grx_recup_max_couleur_reserve();
    int T = grx_recup_max_couleur_trace(), N = grx_recup_max_couleur_rendu();
    premier_index_rendu = I + R + T;
    // Limited to the table size. Rendering slots stay 0 until grx_modif_rgb gives them a colour.
    dernier_index_rendu = std::min(premier_index_rendu + N, 256);
    std::fill(std::begin(system_pix), std::end(system_pix), 0);
    for (int slot = 0; slot < std::min(premier_index_rendu, 256); ++slot) {
        int rvb[3];
        couleur_slot(slot, I, R, premier_index_rendu, rvb);
        system_pix[slot] = pixel_rvb(rvb);
    }
    remplit_trace_pix(I, R, T);
    return 0;
}

void grx_init_palette_icone(int couleur_8)
{
    int I = grx_recup_max_couleur_icone();
    for (int i = 0; i < 255; ++i) icone_pix[i] = i < I ? system_pix[i] : -1;
    // Icon colour 8 takes the caller's pixel instead of the palette's, in both tables so that they
    // agree.
    icone_pix[8] = couleur_8;
    system_pix[8] = couleur_8;
}

void grx_change_couleur_8_icone(int couleur)
{
    // Only one value is remembered, so a change must be restored before the next one; a second
    // change would save the replaced colour as the original.
    memo_couleur_8 = icone_pix[8];
    icone_pix[8] = icone_pix[couleur & 255];
}

void grx_restore_couleur_8_icone() { icone_pix[8] = memo_couleur_8; }

void grx_icone_zor_to_system(int largeur, int hauteur, unsigned char* tab_pix)
{
    // The cast comes before the product so that the count is computed as a long. The conversion
    // works in place on one byte per pixel.
    for (long i = 0; i < static_cast<long>(largeur) * hauteur; ++i)
        tab_pix[i] = static_cast<unsigned char>(icone_pix[tab_pix[i]]);
}

void grx_image_zor_to_system(int largeur, int hauteur, unsigned char* tab_pix)
{
    for (long i = 0; i < static_cast<long>(largeur) * hauteur; ++i)
        tab_pix[i] = static_cast<unsigned char>(trace_pix[tab_pix[i]]);
}

// Icon slots start at 0, so the slot found is already the icon index.
void grx_icone_system_to_zor(int largeur, int hauteur, unsigned char* tab_pix)
{
    for (long i = 0; i < static_cast<long>(largeur) * hauteur; ++i)
        tab_pix[i] = static_cast<unsigned char>(pal_pix[tab_pix[i]]);
}

void grx_image_system_to_zor(int largeur, int hauteur, unsigned char* tab_pix)
{
    int I = grx_recup_max_couleur_icone();
    for (long i = 0; i < static_cast<long>(largeur) * hauteur; ++i)
        tab_pix[i] = static_cast<unsigned char>(pal_pix[tab_pix[i]] - I);
}

// Looks for an exact pixel match among the reserved and trace colours only, and the lowest index
// wins for duplicates. Failure also sets the index to 0, so the return value is what tells it from
// a match at 0.
int grx_recup_index_image(int* rvb, int* index)
{
    int pixel = pixel_rvb(rvb);
    int n = grx_recup_max_couleur_reserve() + grx_recup_max_couleur_trace();
    for (int k = 0; k < n && k < 256; ++k)
        if (trace_pix[k] == pixel) {
            *index = k;
            return 1;
        }
    *index = 0;
    return 0;
}

// Textures of materials: images read through the renderer's image driver, resized to powers of
// two, uploaded by display lists, applied with object-linear texture coordinates.
#include "ogl_textures.h"

#include "ba_cal.h"
#include "ba_sta.h"
#include "bd_loc.h"
#include "gr_fen.h"
#include "ogl_fen.h"
#include "ogl_materiel.h"
#include "ogl_tk.h"
#include "zvlwk.h"

#include <GL/glu.h>

#include <cmath>
#include <utility>

namespace {

// One material's texture; dl <= 0 marks a free entry.
struct SETOFTEXTURES {
    GLint dl;
    int force;
    double scale;  // percent
    int scx, scy;  // model units along s and t before the scale
    int angle;     // degrees
};

// nb_text_ogl entries in use, appended in the order materials are added; room for max_text_ogl.
SETOFTEXTURES* tab_textures_ogl = nullptr;
int nb_text_ogl = 0, max_text_ogl = 0;

const SETOFTEXTURES* cherche(int force)
{
    for (int i = 0; i < nb_text_ogl; i++)
        if (tab_textures_ogl[i].dl > 0 && tab_textures_ogl[i].force == force)
            return &tab_textures_ogl[i];
    return nullptr;
}

// The image of the file, three bytes a pixel in the driver's order (blue, green, red); the caller
// frees it with w * h * 3. -2 an unreadable or empty file, -1 memory.
int lit_texture_bitmap(char* rep, char* nom, unsigned char** pixels, int* w, int* h)
{
    *pixels = nullptr;
    *w = *h = 0;
    if (lwk_taille_fichier(rep, nom, w, h) != 0 || *w <= 0 || *h <= 0)
        return -2;
    const int8_t profondeur = nb_bit;
    nb_bit = 24;
    select_fenetre(istate[IS_FENETRE_TEXTURES]);
    lwk_definition_palette(0);
    lwk_fenetre();
    lwk_set_control_values(0, istate[IS_FENETRE_TEXTURES]);
    for (int c : {5, 6, 7, 4})
        lwk_set_control_values(c, 0);
    lwk_set_control_values(9, *w);
    lwk_set_control_values(10, *h);
    lwk_lit_fichier(rep, nom);
    const unsigned taille = static_cast<unsigned>(*w) * static_cast<unsigned>(*h) * 3;
    *pixels = static_cast<unsigned char*>(mallocC(taille));
    if (*pixels)
        lwk_recup_image_rgb(*pixels, nullptr, *h, *w);
    lwk_libere_image();
    nb_bit = profondeur;
    return *pixels ? 0 : -1;
}

void en_rvb(unsigned char* p, size_t nb_pixels)
{
    for (size_t i = 0; i < nb_pixels; i++)
        std::swap(p[3 * i], p[3 * i + 2]);
}

// The smallest power of two at least d, at most 2^13.
int puissance_deux(int d)
{
    int n = 1;
    for (int k = 0; k < 13 && n < d; k++)
        n *= 2;
    return n;
}

// The image of the file uploaded as the current 2D texture by list l; 0, or the reading's error.
int charge_texture_ds_dl(char* rep, char* nom, GLuint l)
{
    unsigned char* p = nullptr;
    int w = 0, h = 0;
    if (int r = lit_texture_bitmap(rep, nom, &p, &w, &h))
        return r;
    const int w2 = puissance_deux(w), h2 = puissance_deux(h);
    const bool redimensionne = w2 != w || h2 != h;
    if (redimensionne) {
        const unsigned taille = static_cast<unsigned>(w2) * static_cast<unsigned>(h2) * 3;
        auto* q = static_cast<unsigned char*>(mallocC(taille));
        if (!q) {
            freeC(p, static_cast<unsigned>(w) * static_cast<unsigned>(h) * 3);
            return -1;
        }
        en_rvb(p, static_cast<size_t>(w) * h);
        gluScaleImage(GL_RGB, w, h, GL_UNSIGNED_BYTE, p, w2, h2, GL_UNSIGNED_BYTE, q);
        ogl_erreur("GL_TEX01: gluScaleImage");
        freeC(p, static_cast<unsigned>(w) * static_cast<unsigned>(h) * 3);
        p = q;
        w = w2;
        h = h2;
    }
    glNewList(l, GL_COMPILE);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    if (!redimensionne)
        en_rvb(p, static_cast<size_t>(w) * h);
    glTexImage2D(GL_TEXTURE_2D, 0, 3, w, h, 0, GL_RGB, GL_UNSIGNED_BYTE, p);
    ogl_erreur("GL_TEX01: glTexImage2D");
    glEndList();
    freeC(p, static_cast<unsigned>(w) * static_cast<unsigned>(h) * 3);
    return 0;
}

}  // namespace

int ogl_ajoute_bdd_texture(int force)
{
    if (nb_text_ogl >= max_text_ogl) {
        auto* t = static_cast<SETOFTEXTURES*>(reallocC(tab_textures_ogl,
                                                       static_cast<unsigned>(max_text_ogl * sizeof(SETOFTEXTURES)),
                                                       static_cast<unsigned>((max_text_ogl + 10) * sizeof(SETOFTEXTURES))));
        if (!t) {
            // The table cannot grow: it is given up whole, its lists and block included.
            ogl_detruit_textures();
            return -1;
        }
        tab_textures_ogl = t;
        for (int i = max_text_ogl; i < max_text_ogl + 10; i++)
            tab_textures_ogl[i] = SETOFTEXTURES{-1, 0, 0, 0, 0, 0};
        max_text_ogl += 10;
    }
    char rep[256] = "", nom[81] = "";
    double scale = 0;
    int scx = 0, scy = 0, angle = 0;
    if (lwk_recup_mapping(force, rep, nom, &scale, &scx, &scy, &angle) != 0)
        return -2;
    const GLuint l = glGenLists(1);
    if (l == 0)
        return -2;
    if (charge_texture_ds_dl(rep, nom, l) != 0) {
        glDeleteLists(l, 1);
        return -2;
    }
    tab_textures_ogl[nb_text_ogl++] = SETOFTEXTURES{static_cast<GLint>(l), force, scale, scx, scy, angle};
    return static_cast<int>(l);
}

int ogl_cherche_bdd_texture(int force)
{
    const SETOFTEXTURES* e = cherche(force);
    return e ? e->dl : -1;
}

int ogl_cherche_map_texture(int force, double* scale, int* scx, int* scy, int* angle)
{
    const SETOFTEXTURES* e = cherche(force);
    if (!e)
        return -1;
    *scale = e->scale;
    *scx = e->scx;
    *scy = e->scy;
    *angle = e->angle;
    return e->dl;
}

int ogl_detruit_textures(void)
{
    for (int i = 0; i < nb_text_ogl; i++)
        if (tab_textures_ogl[i].dl > 0)
            glDeleteLists(static_cast<GLuint>(tab_textures_ogl[i].dl), 1);
    if (tab_textures_ogl)
        freeC(tab_textures_ogl, static_cast<unsigned>(max_text_ogl * sizeof(SETOFTEXTURES)));
    tab_textures_ogl = nullptr;
    nb_text_ogl = max_text_ogl = 0;
    return 0;
}

int ogl_affecte_texture(int force, int couleur, int old_dl_text)
{
    const int dl = ogl_cherche_bdd_texture(force);
    if (dl <= 0)
        ogl_affecte_materiel(couleur);
    else if (dl != old_dl_text)
        X86_glCallList(static_cast<GLuint>(dl));
    return dl;
}

int ogl_affecte_uv_mapping(int force, GLfloat s1, GLfloat s2, GLfloat s3, GLfloat t1, GLfloat t2, GLfloat t3)
{
    double scale = 0;
    int scx = 0, scy = 0, angle = 0;
    if (ogl_cherche_map_texture(force, &scale, &scx, &scy, &angle) <= 0)
        return -1;
    // A zero extent would give planes of infinite coefficients: no mapping, the colour is drawn.
    const double ls = scx * scale / 100, lt = scy * scale / 100;
    if (std::fabs(ls) < tolmC || std::fabs(lt) < tolmC)
        return -1;
    glMatrixMode(GL_TEXTURE);
    glLoadIdentity();
    if (std::abs(angle) > tolmC)
        glRotated(angle, 0, 0, 1);
    glMatrixMode(GL_MODELVIEW);
    const GLfloat ps[4] = {static_cast<GLfloat>(s1 / ls), static_cast<GLfloat>(s2 / ls), static_cast<GLfloat>(s3 / ls), 0};
    const GLfloat pt[4] = {static_cast<GLfloat>(t1 / lt), static_cast<GLfloat>(t2 / lt), static_cast<GLfloat>(t3 / lt), 0};
    glTexGenfv(GL_S, GL_OBJECT_PLANE, ps);
    glTexGenfv(GL_T, GL_OBJECT_PLANE, pt);
    return 0;
}

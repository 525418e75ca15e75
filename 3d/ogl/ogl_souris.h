// The mouse in the OpenGL window, for the view states of rendering and of the turning
// simulation: button 1 turns the view, button 2 zooms, clips or translates as the panel says;
// walking (or through the camera), both move the eye instead.
#pragma once

#include "ba_cal.h"
#include "ba_sta.h"
#include "ogl_aux.h"
#include "ogl_tk.h"

#include <cmath>

// Inside the library only.
#pragma GCC visibility push(hidden)

inline void ogl_souris(GLint& x, GLint& y)
{
    int a = 0, b = 0;
    auxGetMouseLoc(TK_FEN_OGL, &a, &b);
    x = a;
    y = b;
}

template <class Etat>
void ogl_appui_gauche(Etat& e)
{
    ogl_souris(e.xd_move, e.yd_move);
    e.etat_move = 1;
}

template <class Etat>
void ogl_relache_droit(Etat& e)
{
    e.etat_scale = e.etat_clip = 0;
    if constexpr (requires { e.etat_trans; }) e.etat_trans = 0;
}

// Button 2 starts a zoom (walking, always), a clip (panel item 290 at 2) or, where the state has
// one, a translation (3).
template <class Etat>
void ogl_appui_droit(Etat& e)
{
    ogl_relache_droit(e);
    const int mode = bstate[BS_VUE_MARCHE] == 1 ? 1 : istate[IS_MODE_SOURIS_OGL];
    GLint x, y;
    ogl_souris(x, y);
    if (mode == 1) {
        e.rxd_scale = x, e.ryd_scale = y, e.etat_scale = 1;
    } else if (mode == 2) {
        e.ryd_clip = y, e.etat_clip = 1;
    } else if (mode == 3) {
        if constexpr (requires { e.etat_trans; }) e.rxd_trans = x, e.ryd_trans = y, e.etat_trans = 1;
    }
}

// The walking direction panned about z, or tilted about up x direction when the drag is mostly
// vertical; a whole window's drag is a whole turn.
template <class Etat>
void ogl_tourne_direction(Etat& e, double dx, double dy)
{
    if (std::fabs(dy) < std::fabs(dx)) {
        const double a = dx / e.lar * 2 * piC, x = e.directx, y = e.directy;
        e.directx = static_cast<GLfloat>(std::cos(a) * x - std::sin(a) * y);
        e.directy = static_cast<GLfloat>(std::sin(a) * x + std::cos(a) * y);
        return;
    }
    const double a = -(dy / e.hau) * 2 * piC;
    const double up[3] = {e.upx, e.upy, e.upz}, dir[3] = {e.directx, e.directy, e.directz};
    double axe[3];
    vect_3d(up, dir, axe);
    const double dro[6] = {0, 0, 0, axe[0], axe[1], axe[2]};
    double p[3] = {dir[0], dir[1], dir[2]};
    int err = 0;
    if (rotat3d(dro, a, 1, p, &err) == 1 && err == 0) {
        e.directx = static_cast<GLfloat>(p[0]);
        e.directy = static_cast<GLfloat>(p[1]);
        e.directz = static_cast<GLfloat>(p[2]);
    }
}

template <class Etat>
void ogl_deplace_oeil(Etat& e, double k, const double d[3])
{
    e.eyex += static_cast<GLfloat>(k * d[0]);
    e.eyey += static_cast<GLfloat>(k * d[1]);
    e.eyez += static_cast<GLfloat>(k * d[2]);
}

// One idle pass: the drags since the last one applied to the state. reforme when the projection
// must be made again, redessine when the view must be drawn.
template <class Etat>
void ogl_suit_souris(Etat& e, bool marche, bool& reforme, bool& redessine)
{
    GLint x, y;
    ogl_souris(x, y);
    reforme = redessine = false;
    const double r = e.sphere_espace[3];
    if (e.etat_move) {
        if constexpr (requires { e.xf_move; }) e.xf_move = x, e.yf_move = y;
        const double dx = e.xd_move - x, dy = e.yd_move - y;
        e.xd_move = x, e.yd_move = y;
        if (!marche) {
            if (std::fabs(dy) < std::fabs(dx))
                e.angleZ += static_cast<GLfloat>(-(dx / e.lar) * (360.0 / e.scale));
            else
                e.angleP += static_cast<GLfloat>(-(dy / e.hau) * (360.0 / e.scale));
            redessine = true;
        } else if (!e.etat_scale) {
            ogl_tourne_direction(e, dx, dy);
            reforme = redessine = true;
        } else {
            redessine = true;
        }
    }
    if (e.etat_scale) {
        if constexpr (requires { e.rxf_scale; }) e.rxf_scale = x, e.ryf_scale = y;
        const double dx = e.rxd_scale - x, dy = e.ryd_scale - y;
        e.rxd_scale = x, e.ryd_scale = y;
        if (!marche) {
            e.scale -= static_cast<GLfloat>(dy / e.hau * e.scale);
            if (e.scale < 0.1f)
                e.scale = 0.1f;
        } else if (std::fabs(dy) >= std::fabs(dx)) {
            const double dir[3] = {e.directx, e.directy, e.directz}, z[3] = {0, 0, 1};
            ogl_deplace_oeil(e, dy / e.hau * r * 4, e.etat_move ? dir : z);
        } else {
            const double up[3] = {e.upx, e.upy, e.upz}, dir[3] = {e.directx, e.directy, e.directz};
            double c[3];
            vect_3d(up, dir, c);
            ogl_deplace_oeil(e, dx / e.lar * r * 2, c);
        }
        reforme = redessine = true;
    }
    if (e.etat_clip) {
        if constexpr (requires { e.ryf_clip; }) e.ryf_clip = y;
        const double dy = e.ryd_clip - y;
        e.ryd_clip = y;
        e.clip -= dy / e.hau * r;
        redessine = true;
    }
}

#pragma GCC visibility pop

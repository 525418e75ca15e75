// Views: the one view the renderer looks through, its pinhole, resolution and clipping.
#include "internal/rkit_state.h"

#include <cmath>

using rkit::state;
using rkit::status;

namespace {

// A null pointer counts as not finite, so the caller's check covers missing vectors as well.
bool finite3(const double* v) { return v && std::isfinite(v[0]) && std::isfinite(v[1]) && std::isfinite(v[2]); }

// The view a call names: 0 the current one.
rkit::View* view_of(LiView view) { return state().views.find(view ? view : state().current_view); }

} // namespace

// The new view does not become the current one; that takes LiViewSet.
LiView LiViewCreate(void)
{
    if (!rkit::ready("LiViewCreate"))
        return 0;
    return state().views.add(rkit::View{});
}

LiStatus LiViewSet(LiView view)
{
    if (!rkit::ready("LiViewSet"))
        return state().last;
    if (!state().views.find(view))
        return status(LI_STATUS_BAD_HANDLE);
    state().current_view = view;
    return LI_STATUS_OK;
}

LiStatus LiViewDestroy(LiView view)
{
    if (!rkit::ready("LiViewDestroy"))
        return state().last;
    if (!state().views.remove(view))
        return status(LI_STATUS_BAD_HANDLE);
    // Clears the current view along with its handle, so that a call naming view 0 does not look up
    // a destroyed one.
    if (state().current_view == view)
        state().current_view = 0;
    return LI_STATUS_OK;
}

LiView rkit_current_view(void) { return state().current_view; }

LiStatus LiViewSetPinhole(LiView view, const double eye[3], const double target[3], const double up[3],
                          int32_t kind, double extent)
{
    if (!rkit::ready("LiViewSetPinhole"))
        return state().last;
    rkit::View* v = view_of(view);
    if (!v)
        return status(LI_STATUS_BAD_HANDLE);
    // Everything is checked before the first field is written, so a refused call leaves the view
    // as it was.
    if (!finite3(eye) || !finite3(target) || !finite3(up) || !std::isfinite(extent))
        return status(LI_STATUS_BAD_ARGUMENT);
    const double d[3] = {target[0] - eye[0], target[1] - eye[1], target[2] - eye[2]};
    const double c[3] = {d[1] * up[2] - d[2] * up[1], d[2] * up[0] - d[0] * up[2], d[0] * up[1] - d[1] * up[0]};
    const double ld = std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
    const double lu = std::sqrt(up[0] * up[0] + up[1] * up[1] + up[2] * up[2]);
    const double lc = std::sqrt(c[0] * c[0] + c[1] * c[1] + c[2] * c[2]);
    // lc / (ld * lu) is the sine of the angle between the viewing direction and up. This refuses
    // an eye on its target, a zero up, and an up along the view, which would leave the picture's
    // roll undefined.
    if (!(ld > 0) || !(lu > 0) || !(lc > 1e-12 * ld * lu))
        return status(LI_STATUS_BAD_ARGUMENT);
    // For a perspective view extent has to stay below 180; for a parallel one any positive value
    // will do.
    if ((kind != LI_VIEW_PARALLEL && kind != LI_VIEW_PERSPECTIVE) || !(extent > 0) ||
        (kind == LI_VIEW_PERSPECTIVE && !(extent < 180)))
        return status(LI_STATUS_BAD_ARGUMENT);
    for (int i = 0; i < 3; i++)
        v->eye[i] = eye[i], v->target[i] = target[i], v->up[i] = up[i];
    v->kind = kind;
    v->extent = extent;
    return LI_STATUS_OK;
}

LiStatus LiViewGetPinhole(LiView view, double eye[3], double target[3], double up[3], int32_t* kind, double* extent)
{
    if (!rkit::ready("LiViewGetPinhole"))
        return state().last;
    const rkit::View* v = view_of(view);
    if (!v)
        return status(LI_STATUS_BAD_HANDLE);
    // A null pointer skips that output, so a caller can ask for part of the pinhole.
    for (int i = 0; i < 3; i++) {
        if (eye)
            eye[i] = v->eye[i];
        if (target)
            target[i] = v->target[i];
        if (up)
            up[i] = v->up[i];
    }
    if (kind)
        *kind = v->kind;
    if (extent)
        *extent = v->extent;
    return LI_STATUS_OK;
}

LiStatus LiViewSetResolution(LiView view, int32_t width, int32_t height, double aspect)
{
    if (!rkit::ready("LiViewSetResolution"))
        return state().last;
    rkit::View* v = view_of(view);
    if (!v)
        return status(LI_STATUS_BAD_HANDLE);
    // At most 2^28 pixels, so that an image's bytes fit any size_t product.
    if (width < 1 || height < 1 || int64_t(width) * height > (int64_t(1) << 28) || !(aspect > 0) ||
        !std::isfinite(aspect))
        return status(LI_STATUS_BAD_ARGUMENT);
    v->width = width;
    v->height = height;
    v->aspect = aspect;
    return LI_STATUS_OK;
}

namespace {

// Depths of the box's corners along the viewing direction; false with no box.
bool box_depths(const rkit::View& v, double* nearest, double* farthest)
{
    double lo[3], hi[3];
    if (!rkit::scene_box(lo, hi))
        return false;
    double d[3] = {v.target[0] - v.eye[0], v.target[1] - v.eye[1], v.target[2] - v.eye[2]};
    // LiViewSetPinhole refuses an eye on its target, which keeps l above 0 for the views it has
    // set.
    const double l = std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
    for (double& c : d)
        c /= l;
    *nearest = INFINITY, *farthest = -INFINITY;
    for (int k = 0; k < 8; k++) {
        // The bits of k choose the corner: k = 5 takes the high x, the low y and the high z.
        const double p[3] = {k & 1 ? hi[0] : lo[0], k & 2 ? hi[1] : lo[1], k & 4 ? hi[2] : lo[2]};
        const double z = (p[0] - v.eye[0]) * d[0] + (p[1] - v.eye[1]) * d[1] + (p[2] - v.eye[2]) * d[2];
        *nearest = std::min(*nearest, z);
        *farthest = std::max(*farthest, z);
    }
    return true;
}

} // namespace

namespace rkit {

// The automatic clipping of a view from the scene's box.
void auto_clip(View& v)
{
    double n, f;
    // With no box, or with the whole box at or behind the eye, there is nothing to fit and fixed
    // depths are used.
    if (!box_depths(v, &n, &f) || !(f > 0)) {
        v.near_depth = 1, v.far_depth = 1000;
        return;
    }
    // A margin keeps the box's own faces inside.
    const double margin = 1e-6 * std::max(1.0, std::fabs(f)) + 1e-3 * (f - n);
    f += margin;
    n -= margin;
    // A perspective near depth has to be above 0, also when the eye is inside the box and n is
    // negative. Holding it at f / 10000 limits the ratio of far to near to 10000; a parallel view
    // may start at 0.
    const double least = v.kind == LI_VIEW_PERSPECTIVE ? f / 10000 : 0;
    v.near_depth = std::max(n, least);
    v.far_depth = f;
}

} // namespace rkit

LiStatus LiViewAutoClipping(LiView view)
{
    if (!rkit::ready("LiViewAutoClipping"))
        return state().last;
    rkit::View* v = view_of(view);
    if (!v)
        return status(LI_STATUS_BAD_HANDLE);
    // The depths are worked out at once from the scene as it is now, and the flag records that
    // they are automatic until LiViewSetClipping clears it.
    v->auto_clipping = true;
    rkit::auto_clip(*v);
    return LI_STATUS_OK;
}

LiStatus LiViewGetClipping(LiView view, double* near_depth, double* far_depth)
{
    if (!rkit::ready("LiViewGetClipping"))
        return state().last;
    const rkit::View* v = view_of(view);
    if (!v)
        return status(LI_STATUS_BAD_HANDLE);
    if (near_depth)
        *near_depth = v->near_depth;
    if (far_depth)
        *far_depth = v->far_depth;
    return LI_STATUS_OK;
}

LiStatus LiViewSetClipping(LiView view, double near_depth, double far_depth)
{
    if (!rkit::ready("LiViewSetClipping"))
        return state().last;
    rkit::View* v = view_of(view);
    if (!v)
        return status(LI_STATUS_BAD_HANDLE);
    // Near 0 is accepted for a parallel view but not for a perspective one. The kind is the one
    // the view has at this call, so the pinhole should be set first.
    if (!std::isfinite(near_depth) || !std::isfinite(far_depth) || near_depth < 0 || !(far_depth > near_depth) ||
        (v->kind == LI_VIEW_PERSPECTIVE && !(near_depth > 0)))
        return status(LI_STATUS_BAD_ARGUMENT);
    v->auto_clipping = false;
    v->near_depth = near_depth;
    v->far_depth = far_depth;
    return LI_STATUS_OK;
}

// Owned copies of spline surfaces, and periodic directions opened.
#include "internal/kit_occt.h"
#include "internal/kit_spline.h"

// Duplicates a spline surface into a definition the caller owns, and turns periodic directions of
// an owned surface into open ones in place.
bs3_surface bs3_surface_copy(bs3_surface s) {
    return kit::guarded_value<bs3_surface>("bs3_surface_copy", nullptr, [&]() -> bs3_surface {
        if (!s) return kit::fail(KIT_BAD_ARGUMENT, "bs3_surface_copy", "no surface"), nullptr;
        Handle(Geom_BSplineSurface) g = Handle(Geom_BSplineSurface)::DownCast(s->surface->Copy());
        if (g.IsNull()) return kit::fail(KIT_KERNEL_FAILURE, "bs3_surface_copy", "copy"), nullptr;
        auto* d = new bs3_surf_def{g, false};
        kit::count_surfaces(1);
        return d;
    });
}

void bs3_surface_open(bs3_surface s) {
    kit::guarded("bs3_surface_open", [&]() -> outcome {
        if (!s) return kit::fail(KIT_BAD_ARGUMENT, "bs3_surface_open", "no surface");
        // A lent definition shares its geometry with the face, so opening it here would change the
        // face as well; a copy has lent false and passes.
        if (s->lent) return kit::fail(KIT_BAD_ARGUMENT, "bs3_surface_open", "a face's own surface");
        if (s->surface->IsUPeriodic()) s->surface->SetUNotPeriodic();
        if (s->surface->IsVPeriodic()) s->surface->SetVNotPeriodic();
        return outcome(0);
    });
}

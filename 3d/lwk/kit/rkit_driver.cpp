// Drivers, which receive what the kit renders, and the view the kit renders through.
#include "internal/rkit_state.h"

using rkit::state;
using rkit::status;

LiDriver LiDriverCreate(LiDriverEntry entry)
{
    if (!rkit::ready("LiDriverCreate"))
        return 0;
    if (!entry) {
        status(LI_STATUS_BAD_ARGUMENT);
        return 0;
    }
    rkit::Driver d;
    for (int32_t f = 1; f <= 15; f++) {
        _data answer{};
        entry(f, &answer);
        d.answers[f].set(answer);
    }
    const _data name = d.answers[6].get(), description = d.answers[11].get();
    if (name.type != LI_DATA_STRING || !*name.value.s) {
        status(LI_STATUS_BAD_ARGUMENT);
        return 0;
    }
    d.name = name.value.s;
    if (description.type == LI_DATA_STRING)
        d.description = description.value.s;
    return state().drivers.add(std::move(d));
}

LiStatus LiDriverSet(LiDriver driver)
{
    if (!rkit::ready("LiDriverSet"))
        return state().last;
    if (!state().drivers.find(driver))
        return status(LI_STATUS_BAD_HANDLE);
    state().current_driver = driver;
    return LI_STATUS_OK;
}

LiStatus LiDriverEnable(LiDriver driver)
{
    if (!rkit::ready("LiDriverEnable"))
        return state().last;
    rkit::Driver* d = state().drivers.find(driver);
    if (!d)
        return status(LI_STATUS_BAD_HANDLE);
    d->enabled = true;
    return LI_STATUS_OK;
}

LiStatus LiDriverReset(LiDriver driver)
{
    if (!rkit::ready("LiDriverReset"))
        return state().last;
    rkit::Driver* d = state().drivers.find(driver);
    if (!d)
        return status(LI_STATUS_BAD_HANDLE);
    d->enabled = false;
    return LI_STATUS_OK;
}

LiDriver LiDriverFindFromName(const char* name)
{
    if (!rkit::ready("LiDriverFindFromName"))
        return 0;
    rkit::State& k = state();
    if (name)
        for (LiHandle h : k.drivers.handles())
            if (k.drivers.find(h)->name == name)
                return h;
    status(LI_STATUS_NOT_FOUND);
    return 0;
}

LiStatus rkit_driver_answer(LiDriver driver, int32_t function, _data* value)
{
    rkit::Driver* d = state().drivers.find(driver);
    if (!d)
        return LI_STATUS_BAD_HANDLE;
    if (function < 1 || function > 15 || !value)
        return LI_STATUS_BAD_ARGUMENT;
    *value = d->answers[function].get();
    return LI_STATUS_OK;
}

LiDriver rkit_current_driver(void)
{
    return state().drivers.find(state().current_driver) ? state().current_driver : 0;
}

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
    if (state().current_view == view)
        state().current_view = 0;
    return LI_STATUS_OK;
}

LiView rkit_current_view(void) { return state().current_view; }

// The kit's life: start and stop, controls and callbacks, the status of the last call, the
// failure switch and the call journal.
#include "internal/rkit_state.h"
#include "internal/rkit_texture.h"

#include <cstdlib>
#include <cstring>
#include <deque>
#include <string_view>
#include <unordered_map>

namespace rkit {

namespace {

// The names' texts, each once; a deque keeps every text where it is as it grows.
struct Names {
    std::deque<std::string> texts{std::string()};
    std::unordered_map<std::string_view, uint32_t> ids{{texts.front(), 0}};
};

Names& names()
{
    static Names n;
    return n;
}

} // namespace

uint32_t Name::intern(const char* text)
{
    Names& n = names();
    const std::string_view t = text ? text : "";
    if (const auto i = n.ids.find(t); i != n.ids.end())
        return i->second;
    n.texts.emplace_back(t);
    const uint32_t id = uint32_t(n.texts.size() - 1);
    n.ids.emplace(n.texts.back(), id);
    return id;
}

const std::string& Name::text_of(uint32_t id) { return names().texts[id]; }

State& state()
{
    static State s;
    return s;
}

LiStatus status(LiStatus s)
{
    state().last = s;
    return s;
}

bool enter(const char* name)
{
    State& k = state();
    if (k.journal)
        k.calls.push_back(name);
    if (!k.failing.empty() && k.failing == name) {
        k.failing.clear();
        status(LI_STATUS_NO_MEMORY);
        return false;
    }
    status(LI_STATUS_OK);
    return true;
}

bool ready(const char* name)
{
    if (!enter(name))
        return false;
    if (!state().initialised) {
        status(LI_STATUS_NOT_STARTED);
        return false;
    }
    return true;
}

void free_everything()
{
    State& k = state();
    k.images.clear();
    forget_images();
    k.face_loops.clear();
    k.face_edges.clear();
    k.surface_classes.clear();
    k.shader_lists.clear();
    k.materials.clear();
    k.shaders.clear();
    k.transforms.clear();
    k.references.clear();
    k.primitives.clear();
    k.properties.clear();
    k.views.clear();
    k.drivers.clear();
    k.controls.clear();
    k.chain_size.clear();
    k.free_chains.clear();
    k.callbacks.clear();
    k.current_driver = k.current_view = k.scene = 0;
    k.image_width = k.image_height = 0;
    k.modez = k.auto_axis_xy = false;
    k.background = k.foreground = 0;
    k.epoch++;
    k.shading++;
    k.assignment++;
}

} // namespace rkit

using rkit::state;
using rkit::status;

namespace {

const char* const file_drivers[][2] = {{"lidrvtga", "TGA image file"},
                                       {"lidrvtif", "TIFF image file"},
                                       {"lidrvlwi", "LWI image file"},
                                       {"lidrvps", "PostScript file"},
                                       {"lidrvbmp", "BMP image file"}};

} // namespace

LiStatus LiInitialise(void)
{
    rkit::State& k = state();
    if (const char* name = std::getenv("ZV_RKIT_ECHEC"); name && *name && k.failing.empty())
        k.failing = name;
    if (!rkit::enter("LiInitialise"))
        return k.last;
    if (k.initialised)
        return LI_STATUS_OK;
    for (const auto& f : file_drivers) {
        rkit::Driver d;
        d.name = f[0];
        d.description = f[1];
        d.file_driver = true;
        k.drivers.add(std::move(d));
    }
    k.initialised = true;
    return LI_STATUS_OK;
}

LiStatus LiSystemStart(void)
{
    if (!rkit::ready("LiSystemStart"))
        return state().last;
    state().started = true;
    rkit::scene_start();
    return LI_STATUS_OK;
}

LiStatus LiTerminate(void)
{
    if (!rkit::enter("LiTerminate"))
        return state().last;
    rkit::scene_stop();
    rkit::free_everything();
    state().initialised = state().started = false;
    return LI_STATUS_OK;
}

LiStatus LiControlSet(int32_t control, const _data* value)
{
    if (!rkit::ready("LiControlSet"))
        return state().last;
    if (!value)
        return status(LI_STATUS_BAD_ARGUMENT);
    state().controls[control].set(*value);
    return LI_STATUS_OK;
}

LiStatus LiCallBackSet(int32_t number, LiFunction callback)
{
    if (!rkit::ready("LiCallBackSet"))
        return state().last;
    state().callbacks[number] = callback;
    return LI_STATUS_OK;
}

LiStatus rkit_last_status(void) { return state().last; }

int32_t rkit_live(int32_t kind)
{
    rkit::State& k = state();
    switch (kind) {
    case LI_KIND_DRIVER: return k.drivers.count;
    case LI_KIND_VIEW: return k.views.count;
    case LI_KIND_PROPERTY: return k.properties.count;
    case LI_KIND_PRIMITIVE: return k.primitives.count;
    case LI_KIND_REFERENCE: return k.references.count;
    case LI_KIND_TRANSFORM: return k.transforms.count;
    case LI_KIND_SHADER: return k.shaders.count;
    case LI_KIND_MATERIAL: return k.materials.count;
    case LI_KIND_SHADER_LIST: return k.shader_lists.count;
    case LI_KIND_IMAGE: return k.images.count;
    case LI_KIND_SURFACE_CLASS: return k.surface_classes.count;
    case LI_KIND_FACE_EDGE: return k.face_edges.count;
    case LI_KIND_FACE_LOOP: return k.face_loops.count;
    default: return -1;
    }
}

LiStatus rkit_control(int32_t control, _data* value)
{
    const auto& controls = state().controls;
    const auto c = controls.find(control);
    if (c == controls.end() || !value)
        return LI_STATUS_NOT_FOUND;
    *value = c->second.get();
    return LI_STATUS_OK;
}

void rkit_fail_call(const char* name) { state().failing = name ? name : ""; }

void rkit_journal(int32_t on)
{
    state().journal = on != 0;
    state().calls.clear();
}

int32_t rkit_journal_size(void) { return int32_t(state().calls.size()); }

const char* rkit_journal_at(int32_t index)
{
    const auto& calls = state().calls;
    return index >= 0 && size_t(index) < calls.size() ? calls[size_t(index)] : nullptr;
}

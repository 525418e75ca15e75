// The store of shaders, shader lists and materials, with shader arguments by name. What a
// shader does to an image comes with the renderer; here it is kept, copied and enquired.
#include "internal/rkit_state.h"

#include <cstring>

using rkit::state;
using rkit::status;

namespace {

bool known_class(int32_t c) { return c >= LI_SHADER_COLOUR && c <= LI_SHADER_LIGHT; }

// Names that exist only once the kit has registered them.
bool registered(int32_t c, const std::string& name)
{
    if (name == "modez")
        return c == LI_SHADER_DISPLACEMENT && state().modez;
    if (name == "auto axis xy")
        return c == LI_SHADER_TEXTURE_SPACE && state().auto_axis_xy;
    return true;
}

} // namespace

LiStatus lws_modez_displacement(void)
{
    if (!rkit::ready("lws_modez_displacement"))
        return state().last;
    state().modez = true;
    return LI_STATUS_OK;
}

LiStatus lws_auto_axis_xy_texture_space(void)
{
    if (!rkit::ready("lws_auto_axis_xy_texture_space"))
        return state().last;
    state().auto_axis_xy = true;
    return LI_STATUS_OK;
}

LiShader LiShaderCreate(int32_t shader_class, const char* name)
{
    if (!rkit::ready("LiShaderCreate"))
        return 0;
    if (!known_class(shader_class) || !name || !*name) {
        status(LI_STATUS_BAD_ARGUMENT);
        return 0;
    }
    if (!registered(shader_class, name)) {
        status(LI_STATUS_NOT_FOUND);
        return 0;
    }
    rkit::Shader s;
    s.shader_class = shader_class;
    s.name = name;
    return state().shaders.add(std::move(s));
}

LiShader LiShaderCopy(LiShader shader)
{
    if (!rkit::ready("LiShaderCopy"))
        return 0;
    const rkit::Shader* s = state().shaders.find(shader);
    if (!s) {
        status(LI_STATUS_BAD_HANDLE);
        return 0;
    }
    rkit::Shader copy = *s;
    return state().shaders.add(std::move(copy));
}

LiStatus LiShaderDestroy(LiShader shader)
{
    if (!rkit::ready("LiShaderDestroy"))
        return state().last;
    return state().shaders.remove(shader) ? LI_STATUS_OK : status(LI_STATUS_BAD_HANDLE);
}

LiStatus LiShaderSetArg(LiShader shader, const char* argument, const _data* value)
{
    if (!rkit::ready("LiShaderSetArg"))
        return state().last;
    rkit::Shader* s = state().shaders.find(shader);
    if (!s)
        return status(LI_STATUS_BAD_HANDLE);
    if (!argument || !*argument || !value || value->type == LI_DATA_NONE ||
        (value->type == LI_DATA_STRING && !value->value.s))
        return status(LI_STATUS_BAD_ARGUMENT);
    for (rkit::Argument& a : s->arguments)
        if (a.name == argument) {
            a.value.set(*value);
            return LI_STATUS_OK;
        }
    rkit::Argument a;
    a.name = argument;
    a.value.set(*value);
    s->arguments.push_back(std::move(a));
    return LI_STATUS_OK;
}

LiStatus LiShaderGetArg(LiShader shader, const char* argument, _data* value)
{
    if (!rkit::ready("LiShaderGetArg"))
        return state().last;
    const rkit::Shader* s = state().shaders.find(shader);
    if (!s)
        return status(LI_STATUS_BAD_HANDLE);
    if (!argument || !value)
        return status(LI_STATUS_BAD_ARGUMENT);
    for (const rkit::Argument& a : s->arguments)
        if (a.name == argument) {
            *value = a.value.get();
            return LI_STATUS_OK;
        }
    return status(LI_STATUS_NOT_FOUND);
}

LiStatus LiShaderEnquire(LiShader shader, int32_t* shader_class, const char** name)
{
    if (!rkit::ready("LiShaderEnquire"))
        return state().last;
    const rkit::Shader* s = state().shaders.find(shader);
    if (!s)
        return status(LI_STATUS_BAD_HANDLE);
    if (shader_class)
        *shader_class = s->shader_class;
    if (name)
        *name = s->name.c_str();
    return LI_STATUS_OK;
}

LiShaderList LiShaderListCreate(int32_t count, const LiShader* shaders)
{
    if (!rkit::ready("LiShaderListCreate"))
        return 0;
    if (count < 0 || (count > 0 && !shaders)) {
        status(LI_STATUS_BAD_ARGUMENT);
        return 0;
    }
    rkit::ShaderList l;
    for (int32_t i = 0; i < count; i++) {
        if (!state().shaders.find(shaders[i])) {
            status(LI_STATUS_BAD_HANDLE);
            return 0;
        }
        l.shaders.push_back(shaders[i]);
    }
    return state().shader_lists.add(std::move(l));
}

LiStatus LiShaderReferenceDestroy(LiShaderList list, int32_t shaders)
{
    if (!rkit::ready("LiShaderReferenceDestroy"))
        return state().last;
    rkit::ShaderList* l = state().shader_lists.find(list);
    if (!l)
        return status(LI_STATUS_BAD_HANDLE);
    if (shaders == 1)
        for (LiShader s : l->shaders)
            state().shaders.remove(s);
    state().shader_lists.remove(list);
    return LI_STATUS_OK;
}

LiMaterial LiMaterialCreate(void)
{
    if (!rkit::ready("LiMaterialCreate"))
        return 0;
    return state().materials.add(rkit::Material{});
}

LiMaterial LiMaterialCopy(LiMaterial material)
{
    if (!rkit::ready("LiMaterialCopy"))
        return 0;
    const rkit::Material* m = state().materials.find(material);
    if (!m) {
        status(LI_STATUS_BAD_HANDLE);
        return 0;
    }
    rkit::Material copy = *m;
    return state().materials.add(std::move(copy));
}

LiStatus LiMaterialDestroy(LiMaterial material)
{
    if (!rkit::ready("LiMaterialDestroy"))
        return state().last;
    return state().materials.remove(material) ? LI_STATUS_OK : status(LI_STATUS_BAD_HANDLE);
}

LiStatus LiMaterialSetShader(LiMaterial material, LiShader shader)
{
    if (!rkit::ready("LiMaterialSetShader"))
        return state().last;
    rkit::Material* m = state().materials.find(material);
    const rkit::Shader* s = state().shaders.find(shader);
    if (!m || !s)
        return status(LI_STATUS_BAD_HANDLE);
    m->shaders[s->shader_class - LI_SHADER_COLOUR] = shader;
    return LI_STATUS_OK;
}

LiShader LiMaterialGetShader(LiMaterial material, int32_t shader_class)
{
    if (!rkit::ready("LiMaterialGetShader"))
        return 0;
    const rkit::Material* m = state().materials.find(material);
    if (!m) {
        status(LI_STATUS_BAD_HANDLE);
        return 0;
    }
    if (!known_class(shader_class)) {
        status(LI_STATUS_BAD_ARGUMENT);
        return 0;
    }
    // A shader destroyed since it was set is no longer the material's.
    const LiShader s = m->shaders[shader_class - LI_SHADER_COLOUR];
    return state().shaders.find(s) ? s : 0;
}

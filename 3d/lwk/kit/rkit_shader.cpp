// The store of shaders, shader lists and materials, with shader arguments by name. The colour,
// reflectance and transparency classes have a vocabulary: named shaders with typed arguments
// and their defaults; the renderer reads them through a material's look.
#include "internal/rkit_light.h"
#include "internal/rkit_look.h"

#include <algorithm>
#include <cstring>
#include <vector>

using rkit::state;
using rkit::status;

namespace {

// The classes run without a gap from colour to light, so a class that passes here can be turned
// into a material slot by subtracting LI_SHADER_COLOUR, as the material functions do.
bool known_class(int32_t c) { return c >= LI_SHADER_COLOUR && c <= LI_SHADER_LIGHT; }

// One declared argument with its default. A double uses v[0], a colour uses v[0] to v[2], and a
// string ignores v and starts out empty.
struct ArgDef {
    const char* name;
    int32_t type; // LI_DATA_DOUBLE, LI_DATA_COLOUR or LI_DATA_STRING (empty)
    double v[3];
};
// One named shader of one class. A shader with no arguments, such as "constant", still needs its
// entry, or LiShaderCreate would refuse the name.
struct ShaderDef {
    int32_t shader_class;
    const char* name;
    std::vector<ArgDef> args;
};

// Built on the first call and kept until the program ends, so pointers to its entries and names
// stay valid. The order of the entries is the index that the rkit_vocabulary functions take, so an
// entry put in the middle shifts the indices after it.
const std::vector<ShaderDef>& vocabulary()
{
    static const std::vector<ShaderDef> v = {
        {LI_SHADER_COLOUR, "plain", {{"colour", LI_DATA_COLOUR, {1, 1, 1}}}},
        {LI_SHADER_REFLECTANCE, "constant", {}},
        {LI_SHADER_REFLECTANCE, "matte",
         {{"ambient factor", LI_DATA_DOUBLE, {0}}, {"diffuse factor", LI_DATA_DOUBLE, {1}}}},
        {LI_SHADER_REFLECTANCE, "plastic",
         {{"ambient factor", LI_DATA_DOUBLE, {0}},
          {"diffuse factor", LI_DATA_DOUBLE, {0.7}},
          {"specular factor", LI_DATA_DOUBLE, {0.3}},
          {"specular exponent", LI_DATA_DOUBLE, {20}},
          {"specular colour", LI_DATA_COLOUR, {1, 1, 1}}}},
        {LI_SHADER_REFLECTANCE, "metal",
         {{"ambient factor", LI_DATA_DOUBLE, {0}},
          {"diffuse factor", LI_DATA_DOUBLE, {0.1}},
          {"specular factor", LI_DATA_DOUBLE, {0.9}},
          {"specular exponent", LI_DATA_DOUBLE, {40}}}},
        {LI_SHADER_REFLECTANCE, "mirror",
         {{"ambient factor", LI_DATA_DOUBLE, {0}},
          {"diffuse factor", LI_DATA_DOUBLE, {0}},
          {"reflection factor", LI_DATA_DOUBLE, {1}}}},
        {LI_SHADER_TRANSPARENCY, "none", {}},
        {LI_SHADER_TRANSPARENCY, "plain",
         {{"transmission factor", LI_DATA_DOUBLE, {0.5}}, {"refraction index", LI_DATA_DOUBLE, {1}}}},
        // The colour patterns (rkit_texture.cpp).
        {LI_SHADER_COLOUR, "wrapped image", {{"file name", LI_DATA_STRING, {0}}}},
        {LI_SHADER_COLOUR, "wrapped checker",
         {{"size", LI_DATA_DOUBLE, {1}},
          {"colour", LI_DATA_COLOUR, {1, 1, 1}},
          {"alternate colour", LI_DATA_COLOUR, {0, 0, 0}}}},
        {LI_SHADER_COLOUR, "wrapped grid",
         {{"scale", LI_DATA_DOUBLE, {1}},
          {"line width", LI_DATA_DOUBLE, {0.1}},
          {"colour", LI_DATA_COLOUR, {0, 0, 0}},
          {"background colour", LI_DATA_COLOUR, {1, 1, 1}}}},
        {LI_SHADER_COLOUR, "simple wood",
         {{"scale", LI_DATA_DOUBLE, {1}},
          {"light colour", LI_DATA_COLOUR, {0.85, 0.62, 0.36}},
          {"dark colour", LI_DATA_COLOUR, {0.48, 0.28, 0.12}}}},
        {LI_SHADER_COLOUR, "noise marble",
         {{"scale", LI_DATA_DOUBLE, {1}},
          {"turbulence", LI_DATA_DOUBLE, {1}},
          {"colour", LI_DATA_COLOUR, {0.92, 0.91, 0.88}},
          {"vein colour", LI_DATA_COLOUR, {0.32, 0.3, 0.36}}}},
        {LI_SHADER_DISPLACEMENT, "modez", {{"amplitude", LI_DATA_DOUBLE, {0.3}}, {"scale", LI_DATA_DOUBLE, {1}}}},
    };
    return v;
}

// For these classes a name must stand in the vocabulary. The other classes have no table, so their
// names are judged by registered() and, for lights, by rkit::light_defaults.
bool has_vocabulary(int32_t c)
{
    return c == LI_SHADER_COLOUR || c == LI_SHADER_REFLECTANCE || c == LI_SHADER_TRANSPARENCY ||
           c == LI_SHADER_DISPLACEMENT;
}

// The class is part of the key because a name may recur: "plain" is both a colour and a
// transparency shader, with different arguments.
const ShaderDef* definition(int32_t c, const std::string& name)
{
    for (const ShaderDef& d : vocabulary())
        if (d.shader_class == c && name == d.name)
            return &d;
    return nullptr;
}

// Null means that nothing is declared under this name, either because the shader has no vocabulary
// entry or because the entry lacks the argument. LiShaderSetArg then accepts a value of any type
// but none.
const ArgDef* argument_def(const rkit::Shader& s, const char* argument)
{
    if (const ShaderDef* d = definition(s.shader_class, s.name))
        for (const ArgDef& a : d->args)
            if (!std::strcmp(a.name, argument))
                return &a;
    return nullptr;
}

// A value as the declared argument takes it: a double also from an integer; false when the
// type does not fit.
bool fit(const ArgDef& a, const _data& in, _data& out)
{
    // Out is filled even when the answer is false, so callers must test the result before using
    // it.
    out = in;
    // An integer 2 given for "diffuse factor" is stored as the double 2.0. Without this step
    // number() would pass over it, since it reads doubles only.
    if (a.type == LI_DATA_DOUBLE && in.type == LI_DATA_INT) {
        out.type = LI_DATA_DOUBLE;
        out.value.d = in.value.i;
        return true;
    }
    return in.type == a.type;
}

// The fallback serves both a missing argument and one of another type. The second can happen with
// undeclared names, whose values are stored without conversion.
double number(const rkit::Shader& s, const char* name, double fallback)
{
    for (const rkit::Argument& a : s.arguments)
        if (a.name == name && a.value.data.type == LI_DATA_DOUBLE)
            return a.value.data.value.d;
    return fallback;
}

// When no colour argument has this name, c is left as it was, so the caller's default stands.
void colour(const rkit::Shader& s, const char* name, double* c)
{
    for (const rkit::Argument& a : s.arguments)
        if (a.name == name && a.value.data.type == LI_DATA_COLOUR)
            for (int i = 0; i < 3; i++)
                c[i] = a.value.data.value.v[i];
}

// Names that exist only once the kit has registered them.
bool registered(int32_t c, const std::string& name)
{
    // The name is tied to its class as well as to the registration: "modez" under any class but
    // displacement is refused even after it has been registered.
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
    // Until this flag is set, LiShaderCreate answers LI_STATUS_NOT_FOUND for "modez", although the
    // vocabulary lists it. Calling again changes nothing.
    state().modez = true;
    return LI_STATUS_OK;
}

LiStatus lws_auto_axis_xy_texture_space(void)
{
    if (!rkit::ready("lws_auto_axis_xy_texture_space"))
        return state().last;
    // Texture space has no vocabulary, so this flag is what opens the name "auto axis xy" to
    // LiShaderCreate.
    state().auto_axis_xy = true;
    return LI_STATUS_OK;
}

// Returns 0 on failure, with the reason given to status(). A new shader belongs to no material
// yet, so the shading counter is not raised here.
LiShader LiShaderCreate(int32_t shader_class, const char* name)
{
    if (!rkit::ready("LiShaderCreate"))
        return 0;
    if (!known_class(shader_class) || !name || !*name) {
        status(LI_STATUS_BAD_ARGUMENT);
        return 0;
    }
    // A null d has two meanings, a class without a vocabulary or an unknown name, which is why the
    // next test asks for the class again.
    const ShaderDef* d = has_vocabulary(shader_class) ? definition(shader_class, name) : nullptr;
    if (!registered(shader_class, name) || (has_vocabulary(shader_class) && !d)) {
        status(LI_STATUS_NOT_FOUND);
        return 0;
    }
    rkit::Shader s;
    s.shader_class = shader_class;
    s.name = name;
    // Class and name must be filled in before this call, because the shader is all that
    // light_defaults is given to decide whether the light exists.
    if (shader_class == LI_SHADER_LIGHT && !rkit::light_defaults(s)) {
        status(LI_STATUS_NOT_FOUND);
        return 0;
    }
    // The defaults are copied into the shader itself, so LiShaderGetArg finds them before anything
    // is set. A new "plastic" starts with five arguments, among them "diffuse factor" 0.7 and
    // "specular colour" 1, 1, 1.
    if (d)
        for (const ArgDef& a : d->args) {
            rkit::Argument g;
            g.name = a.name;
            g.value.data.type = a.type;
            if (a.type == LI_DATA_DOUBLE)
                g.value.data.value.d = a.v[0];
            else if (a.type == LI_DATA_STRING)
                g.value.set(_data{LI_DATA_STRING, {.s = ""}});
            else
                for (int i = 0; i < 3; i++)
                    g.value.data.value.v[i] = a.v[i];
            s.arguments.push_back(std::move(g));
        }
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
    // The copy is made before the store is touched, so add() takes over a local value and the
    // original keeps its contents.
    rkit::Shader copy = *s;
    return state().shaders.add(std::move(copy));
}

LiStatus LiShaderDestroy(LiShader shader)
{
    if (!rkit::ready("LiShaderDestroy"))
        return state().last;
    // The counter marks a change in shading. It goes up before the handle is looked up, so a bad
    // handle raises it too.
    state().shading++;
    return state().shaders.remove(shader) ? LI_STATUS_OK : status(LI_STATUS_BAD_HANDLE);
}

LiStatus LiShaderSetArg(LiShader shader, const char* argument, const _data* value)
{
    if (!rkit::ready("LiShaderSetArg"))
        return state().last;
    rkit::Shader* s = state().shaders.find(shader);
    if (!s)
        return status(LI_STATUS_BAD_HANDLE);
    // These checks come before the type check because they hold for undeclared names as well,
    // where no declaration would catch an empty value or a null string.
    if (!argument || !*argument || !value || value->type == LI_DATA_NONE ||
        (value->type == LI_DATA_STRING && !value->value.s))
        return status(LI_STATUS_BAD_ARGUMENT);
    // A declared argument takes only its type; other names are kept as given.
    _data v = *value;
    // On success v holds the converted value, and that is what gets stored, not the caller's
    // original. A string offered for "colour" is refused here and the shader keeps its old value.
    if (const ArgDef* d = argument_def(*s, argument); d && !fit(*d, *value, v))
        return status(LI_STATUS_BAD_ARGUMENT);
    // Raised only once the value is accepted, so a refused call does not count as a change.
    state().shading++;
    // An existing argument is overwritten in place, which keeps each name single in the list. The
    // readers depend on this: number() takes the first match, while colour() would end with the
    // last.
    for (rkit::Argument& a : s->arguments)
        if (a.name == argument) {
            a.value.set(v);
            return LI_STATUS_OK;
        }
    rkit::Argument a;
    a.name = argument;
    a.value.set(v);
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
    // Defaults copied in at creation are found here like values set later. An undeclared argument
    // is found only after it has been set.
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
    // The text belongs to the shader, so a caller that needs it after the shader is destroyed must
    // copy it. Either output may be null.
    if (name)
        *name = s->name.c_str();
    return LI_STATUS_OK;
}

// A count of 0 makes an empty list, and then shaders may be null. The list holds handles, not
// copies, and keeps duplicates and order as given.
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
        // The list is still local at this point, so one bad handle ends the call without leaving a
        // partial list in the store.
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
    // With 1 the listed shaders go as well as the list; with any other value they live on. Results
    // of remove() are ignored, so a shader listed twice or already destroyed does not stop the
    // rest.
    if (shaders == 1)
        for (LiShader s : l->shaders)
            state().shaders.remove(s);
    state().shader_lists.remove(list);
    return LI_STATUS_OK;
}

// Returns the full length even when less fits: three shaders with room for 2 write two handles and
// return 3. A null array just asks for the length. An unknown list gives -1, which sets it apart
// from an empty one.
int32_t rkit_shader_list(LiShaderList list, LiShader* shaders, int32_t room)
{
    const rkit::ShaderList* l = state().shader_lists.find(list);
    if (!l)
        return -1;
    const int32_t n = int32_t(l->shaders.size());
    for (int32_t i = 0; shaders && i < std::min(n, room); i++)
        shaders[i] = l->shaders[size_t(i)];
    return n;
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
    // A material refers to its shaders by handle, so the copy shares them: a later LiShaderSetArg
    // on such a shader shows in both materials.
    rkit::Material copy = *m;
    return state().materials.add(std::move(copy));
}

LiStatus LiMaterialDestroy(LiMaterial material)
{
    if (!rkit::ready("LiMaterialDestroy"))
        return state().last;
    state().shading++;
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
    // The shader's own class chooses the slot, colour being slot 0, so the caller cannot put a
    // shader in the wrong place. The class was checked when the shader was created, which keeps
    // the slot in range.
    m->set_shader(s->shader_class - LI_SHADER_COLOUR, shader);
    state().shading++;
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
    // This must come before the subtraction below, or an unknown class would become a slot outside
    // the range.
    if (!known_class(shader_class)) {
        status(LI_STATUS_BAD_ARGUMENT);
        return 0;
    }
    // A shader destroyed since it was set is no longer the material's.
    const LiShader s = m->shader(shader_class - LI_SHADER_COLOUR);
    return state().shaders.find(s) ? s : 0;
}

namespace rkit {

// Gathers a material's shaders into the plain values used for shading. An unknown material, or a
// slot whose shader is missing, raises no error and leaves the defaults of Look in place.
Look look_of(LiMaterial material)
{
    Look k;
    const Material* m = state().materials.find(material);
    if (!m)
        return k;
    auto shader = [&](int32_t c) { return state().shaders.find(m->shader(c - LI_SHADER_COLOUR)); };
    if (const Shader* s = shader(LI_SHADER_COLOUR))
        colour(*s, "colour", k.colour);
    if (const Shader* s = shader(LI_SHADER_REFLECTANCE)) {
        // These names must match the reflectance entries of the vocabulary. One added there but
        // not here would leave k.reflect at its default.
        const std::pair<const char*, Reflect> models[] = {{"constant", REFLECT_CONSTANT},
                                                          {"matte", REFLECT_MATTE},
                                                          {"plastic", REFLECT_PLASTIC},
                                                          {"metal", REFLECT_METAL},
                                                          {"mirror", REFLECT_MIRROR}};
        for (const auto& [name, r] : models)
            if (s->name == name)
                k.reflect = r;
        // The fallbacks matter where a shader does not declare the argument: "constant" gets 0, 1,
        // 0 and 1 from these four lines, while an untouched "plastic" gets its own 0, 0.7, 0.3 and
        // 20.
        k.ambient = number(*s, "ambient factor", 0);
        k.diffuse = number(*s, "diffuse factor", 1);
        k.specular = number(*s, "specular factor", 0);
        k.exponent = number(*s, "specular exponent", 1);
        // Any shader can be given a "reflection factor", since undeclared names are stored, but it
        // counts only for "mirror".
        k.reflection = k.reflect == REFLECT_MIRROR ? number(*s, "reflection factor", 0) : 0;
        colour(*s, "specular colour", k.specular_colour);
    }
    if (const Shader* s = shader(LI_SHADER_TRANSPARENCY); s && s->name == "plain") {
        // A factor of 1.5 becomes 1 and -0.2 becomes 0. LiShaderSetArg checks types but not
        // ranges, so the limit is applied here.
        k.transmission = std::clamp(number(*s, "transmission factor", 0), 0.0, 1.0);
        // An index of 0 or less bends nothing.
        k.index = number(*s, "refraction index", 1);
        if (k.index <= 0)
            k.index = 1;
    }
    return k;
}

} // namespace rkit

LiStatus rkit_shade(LiMaterial material, int32_t code, int64_t count, const double* normals, const double* views,
                    const double* lights, double* rgb)
{
    if (!rkit::ready("rkit_shade"))
        return state().last;
    // The arrays may be null only when count is 0, which succeeds and writes nothing.
    if (count < 0 || (count > 0 && (!normals || !views || !lights || !rgb)))
        return status(LI_STATUS_BAD_ARGUMENT);
    // The look is resolved once for the whole batch, as it is the same for each point. A material
    // that is not found is shaded with the default look.
    const rkit::Look k = rkit::look_of(material);
    // The arrays are packed in threes: point 2 reads elements 6 to 8 of normals, views and lights
    // and writes the same elements of rgb. Each must hold 3 * count doubles.
    for (int64_t i = 0; i < count; i++)
        rkit::reflectance(k, code, normals + 3 * i, views + 3 * i, lights + 3 * i, rgb + 3 * i);
    return LI_STATUS_OK;
}

int32_t rkit_vocabulary_size(void) { return int32_t(vocabulary().size()); }

// Indices run from 0 to rkit_vocabulary_size() - 1. This needs no ready check, because the table
// does not depend on the kit's state, and it lists "modez" whether registered or not.
LiStatus rkit_vocabulary_at(int32_t index, int32_t* shader_class, const char** name, int32_t* arguments)
{
    if (index < 0 || size_t(index) >= vocabulary().size())
        return LI_STATUS_NOT_FOUND;
    const ShaderDef& d = vocabulary()[size_t(index)];
    if (shader_class)
        *shader_class = d.shader_class;
    if (name)
        *name = d.name;
    if (arguments)
        *arguments = int32_t(d.args.size());
    return LI_STATUS_OK;
}

// Arguments are numbered from 0 in the order declared, up to the count that rkit_vocabulary_at
// gives. For a shader without arguments even 0 is LI_STATUS_NOT_FOUND.
LiStatus rkit_vocabulary_argument(int32_t index, int32_t argument, const char** name, int32_t* type)
{
    if (index < 0 || size_t(index) >= vocabulary().size())
        return LI_STATUS_NOT_FOUND;
    const ShaderDef& d = vocabulary()[size_t(index)];
    if (argument < 0 || size_t(argument) >= d.args.size())
        return LI_STATUS_NOT_FOUND;
    if (name)
        *name = d.args[size_t(argument)].name;
    if (type)
        *type = d.args[size_t(argument)].type;
    return LI_STATUS_OK;
}

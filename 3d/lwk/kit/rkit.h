// The rendering kit's calls, as the modeller makes them: the kit's start and stop, its controls
// and callbacks, drivers, views, primitive properties, reference chains and lists, transforms,
// and the store of shaders and materials. C linkage and plain records only.
//
// Every object of the kit is reached through a handle. A handle names its kind and the life of
// the object it was given for: a handle of a destroyed object, or of another kind than the call
// wants, is refused with LI_STATUS_BAD_HANDLE and never followed. Handle 0 is no object; where a
// call takes a view, 0 is the current view.
#pragma once

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

// Status of a kit call: 0 done.
typedef int32_t LiStatus;
enum {
    LI_STATUS_OK = 0,
    LI_STATUS_TOO_FEW_COLOURS = 11,        // fewer than 9 rendering palette entries
    LI_STATUS_UNKNOWN_CONTROL = 18,        // a control the driver does not have
    LI_STATUS_INTERRUPTED = 64,            // the rendering was broken off
    LI_STATUS_NOT_STARTED = 0x20000001,    // the kit is not initialised (or not started)
    LI_STATUS_BAD_HANDLE = 0x20000002,     // destroyed, unknown or of another kind
    LI_STATUS_BAD_ARGUMENT = 0x20000003,   // a value the call cannot take
    LI_STATUS_NOT_FOUND = 0x20000004,      // no such name, argument or value
    LI_STATUS_NO_MEMORY = 0x20000006,      // no memory, or a file not readable or writable
    LI_STATUS_FIXED_CALLBACKS = 0x20000012 // the driver's callbacks cannot be replaced
};

// Type codes of a kit data value.
enum {
    LI_DATA_NONE = 0,
    LI_DATA_INT = 1,
    LI_DATA_INT2 = 2,
    LI_DATA_DOUBLE = 3,
    LI_DATA_CONVERSION = 5,
    LI_DATA_BOOLEAN = 6,
    LI_DATA_COLOUR = 7,   // three doubles, 0 to 1
    LI_DATA_VECTOR = 8,   // three doubles
    LI_DATA_POINT = 9,    // three doubles
    LI_DATA_STRING = 10,
    LI_DATA_POINTER = 11, // a FILE or the colour map
    LI_DATA_RECORD = 13,  // a property record
    LI_DATA_TRIPLES = 14, // an array of double triples
    LI_DATA_FUNCTION = 22,
    LI_DATA_FLAG = 39
};

typedef void (*LiFunction)(void);

// A kit data value: its type code, then the value the code says.
typedef struct _data {
    int32_t type;
    union {
        int32_t i;
        double d;
        double v[3];
        void* p;
        const char* s;
        LiFunction f;
    } value;
} _data;

typedef uint64_t LiHandle;
typedef LiHandle LiDriver;
typedef LiHandle LiView;
typedef LiHandle LiProperty;
typedef LiHandle LiPrimitive;
typedef LiHandle LiReference; // one reference, or the chain it heads
typedef LiHandle LiTransform;
typedef LiHandle LiShader;
typedef LiHandle LiMaterial;
typedef LiHandle LiShaderList;

// Kinds of handle, for the live counts.
enum {
    LI_KIND_DRIVER = 1,
    LI_KIND_VIEW,
    LI_KIND_PROPERTY,
    LI_KIND_PRIMITIVE,
    LI_KIND_REFERENCE,
    LI_KIND_TRANSFORM,
    LI_KIND_SHADER,
    LI_KIND_MATERIAL,
    LI_KIND_SHADER_LIST,
    LI_KIND_COUNT
};

// Shader classes.
enum {
    LI_SHADER_COLOUR = 0x50001,
    LI_SHADER_REFLECTANCE = 0x50002,
    LI_SHADER_TRANSPARENCY = 0x50003,
    LI_SHADER_DISPLACEMENT = 0x50004,
    LI_SHADER_TEXTURE_SPACE = 0x50005,
    LI_SHADER_FOREGROUND = 0x50006,
    LI_SHADER_BACKGROUND = 0x50007,
    LI_SHADER_LIGHT = 0x50008
};

// Property callbacks by number: 1 copy, 2 create, 4 default.
typedef int (*LiPropertyCopy)(LiPrimitive source, LiPrimitive destination);
typedef int (*LiPropertyCreate)(LiPrimitive primitive);
typedef int (*LiPropertyDefault)(LiPrimitive primitive, _data* value);

// A driver's entry: fills value with its answer to function number function; 0.
typedef int (*LiDriverEntry)(int32_t function, _data* value);

// Vertex data tokens of polygons and polylines.
enum { LI_TOKEN_POSITION = 1025, LI_TOKEN_NORMAL = 1030 };

// The kit's life. LiInitialise gives a fresh kit (the five file drivers known by name);
// LiSystemStart makes it ready to render; LiTerminate frees everything the kit holds.
LiStatus LiInitialise(void);
LiStatus LiSystemStart(void);
LiStatus LiTerminate(void);
LiStatus LiControlSet(int32_t control, const _data* value);
LiStatus LiCallBackSet(int32_t number, LiFunction callback);

// Drivers. LiDriverCreate asks the entry for functions 1 to 15 and keeps the answers; a driver
// without a name (function 6) is refused. The file drivers are "lidrvtga", "lidrvtif",
// "lidrvlwi", "lidrvps" and "lidrvbmp".
LiDriver LiDriverCreate(LiDriverEntry entry);
LiStatus LiDriverSet(LiDriver driver);
LiStatus LiDriverEnable(LiDriver driver);
LiStatus LiDriverReset(LiDriver driver);
LiDriver LiDriverFindFromName(const char* name);

// The one view the renderer looks through.
LiView LiViewCreate(void);
LiStatus LiViewSet(LiView view);
LiStatus LiViewDestroy(LiView view);

// Properties of primitives: a record of `words` 32-bit words per primitive. The value given to
// LiPrimitiveSetProperty (type LI_DATA_RECORD) is copied; LiPrimitiveGetProperty gives a record
// of the primitive's own, valid until the primitive changes or goes, or the default callback's
// answer for a primitive that has none.
LiProperty LiPrimitiveDeclareProperty(const char* name, int32_t words, int32_t mode);
LiStatus LiPropertySetCallBack(LiProperty property, int32_t number, LiFunction callback);
LiStatus LiPrimitiveSetProperty(LiPrimitive primitive, LiProperty property, const _data* value);
LiStatus LiPrimitiveGetProperty(LiPrimitive primitive, LiProperty property, _data* value);

// Primitives: a polygon or a polyline of count vertices, given as data tokens (1025 positions,
// 1030 normals) with their records of type 14; the kit copies them. A new primitive goes through
// the create callback of every property; a copy through the copy callbacks.
LiPrimitive LiPrimitiveCreatePolygon(int32_t count, int32_t tokens, const int32_t* token,
                                     const _data* records);
LiPrimitive LiPrimitiveCreatePolyLine(int32_t count, int32_t tokens, const int32_t* token,
                                      const _data* records);
LiPrimitive LiPrimitiveCopy(LiPrimitive primitive);
LiStatus LiPrimitiveDestroy(LiPrimitive primitive);
LiStatus LiPrimitiveSetSidedness(LiPrimitive primitive, int32_t sides);
LiStatus LiPrimitiveSetTransform(LiPrimitive primitive, LiTransform transform);
LiStatus LiPrimitiveSetMaterial(LiPrimitive primitive, LiMaterial material);
LiStatus LiPrimitiveSetTextureSpace(LiPrimitive primitive, LiShader space);

// Reference chains are circular. LiPrimitiveReferenceAppend puts the reference's chain at the
// end of the list's and gives the list (the reference when the list is 0).
// LiPrimitiveReferenceDestroy frees the whole chain, and its primitives when primitives is 1.
// LiPrimitiveListCreate makes one chain of count primitives; LiPrimitiveListSet makes a chain
// the scene (0: none).
LiReference LiPrimitiveReferenceCreate(LiPrimitive primitive);
LiReference LiPrimitiveReferenceAppend(LiReference list, LiReference reference);
LiStatus LiPrimitiveReferenceDestroy(LiReference list, int32_t primitives);
LiPrimitive LiPrimitiveReferenceGetPrimitive(LiReference reference);
LiReference LiPrimitiveReferenceGetNext(LiReference reference);
LiReference LiPrimitiveListCreate(int32_t count, const LiPrimitive* primitives);
LiStatus LiPrimitiveListSet(LiReference list);

// Transforms: a 4 x 4 matrix acting on column points, starting as the identity.
// LiTransformRotateAxis turns it further by degrees about the axis through point.
LiTransform LiTransformCreate(void);
LiStatus LiTransformRotateAxis(LiTransform transform, const double point[3], const double axis[3],
                               double degrees);
LiStatus LiTransformDestroy(LiTransform transform);

// Shaders and materials. A shader has a class and a name, and arguments by name (strings are
// copied). "modez" (displacement) and "auto axis xy" (texture space) exist once registered.
// A material holds at most one shader of each class; LiMaterialCopy shares the shaders of its
// source, LiMaterialDestroy leaves its shaders alone. LiShaderReferenceDestroy frees a shader
// list, and its shaders when shaders is 1.
LiStatus lws_modez_displacement(void);
LiStatus lws_auto_axis_xy_texture_space(void);
LiShader LiShaderCreate(int32_t shader_class, const char* name);
LiShader LiShaderCopy(LiShader shader);
LiStatus LiShaderDestroy(LiShader shader);
LiStatus LiShaderSetArg(LiShader shader, const char* argument, const _data* value);
LiStatus LiShaderGetArg(LiShader shader, const char* argument, _data* value);
LiStatus LiShaderEnquire(LiShader shader, int32_t* shader_class, const char** name);
LiShaderList LiShaderListCreate(int32_t count, const LiShader* shaders);
LiStatus LiShaderReferenceDestroy(LiShaderList list, int32_t shaders);
LiMaterial LiMaterialCreate(void);
LiMaterial LiMaterialCopy(LiMaterial material);
LiStatus LiMaterialDestroy(LiMaterial material);
LiStatus LiMaterialSetShader(LiMaterial material, LiShader shader);
LiShader LiMaterialGetShader(LiMaterial material, int32_t shader_class);

// What the kit holds, for tests: the status of the last call (calls that give a handle give 0 on
// failure), live objects of a kind, the scene chain, the current driver and view, a control's
// value, a primitive's vertices, transform and material.
LiStatus rkit_last_status(void);
int32_t rkit_live(int32_t kind);
LiReference rkit_scene(void);
LiDriver rkit_current_driver(void);
LiView rkit_current_view(void);
LiStatus rkit_control(int32_t control, _data* value);
LiStatus rkit_driver_answer(LiDriver driver, int32_t function, _data* value);
int32_t rkit_primitive_vertices(LiPrimitive primitive, double* positions, int32_t room);
LiStatus rkit_primitive_transform(LiPrimitive primitive, double matrix[16]);
LiMaterial rkit_primitive_material(LiPrimitive primitive);

// The failure switch: the next call of the kit named name fails (with LI_STATUS_NO_MEMORY, or
// 0 for a call that gives a handle); null clears it. ZV_RKIT_ECHEC in the environment names a
// call the same way when the kit is initialised.
void rkit_fail_call(const char* name);
// The call journal: while on, the name of every kit call is kept in order.
void rkit_journal(int32_t on);
int32_t rkit_journal_size(void);
const char* rkit_journal_at(int32_t index);

#ifdef __cplusplus
}
#endif

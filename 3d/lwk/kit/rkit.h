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
typedef LiHandle LiImage;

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
    LI_KIND_IMAGE,
    LI_KIND_SURFACE_CLASS,
    LI_KIND_FACE_EDGE,
    LI_KIND_FACE_LOOP,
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

// The driver protocol. A driver made by LiDriverCreate gives the kit its parts through its entry:
// function 1 its control setter, 2 its control getter (both LiDriverControl), 12 its callback
// giver (LiDriverCallBacks), which the kit asks once per callback number below. Every image the
// kit sends runs, on the command thread:
//   display_begin(driver), image_type(1 vector or 2 raster), image_begin(xmin, xmax, ymin, ymax),
//   then for a raster image one scan line per row, check_interrupt() before each,
//   or for a vector image prim_geometry(primitive) before the lines of each primitive, then
//   line4 or image_primitive,
//   image_end(), display_end(driver).
// Raster rows: y = ymin is the top row of the image and rows come top first, in order; a row
// holds xmax - xmin + 1 pixels, left first. scan_rgb_nat8 gives 3 bytes a pixel, red, green,
// blue; scan_index one palette index a pixel, sent instead when the driver's display_begin set
// the image utilities up. Vector points are x, y, z, w in the normalised image space: x / w
// from 0 (left) to 1 (right), y / w from 0 (top) to 1 (bottom).
// A callback that returns LI_STATUS_INTERRUPTED (check_interrupt) or another non-zero status
// ends the image: image_end and display_end still run.
enum {
    LI_CALLBACK_DISPLAY_BEGIN = 0x1A0001,
    LI_CALLBACK_DISPLAY_END = 0x1A0002,
    LI_CALLBACK_IMAGE_BEGIN = 0x1A0003,
    LI_CALLBACK_IMAGE_END = 0x1A0004,
    LI_CALLBACK_CLEAR = 0x1A0007,
    LI_CALLBACK_SCAN_INDEX = 0x1A000E,
    LI_CALLBACK_SCAN_RGB = 0x1A000F,
    LI_CALLBACK_CHECK_INTERRUPT = 0x1A001A,
    LI_CALLBACK_LINE4 = 0x1A001E,
    LI_CALLBACK_IMAGE_TYPE = 0x1A0020,
    LI_CALLBACK_IMAGE_PRIMITIVE = 0x1A0022,
    LI_CALLBACK_PRIM_GEOMETRY = 0x1A002F
};
enum { LI_IMAGE_VECTOR = 1, LI_IMAGE_RASTER = 2 };
// Flags of image_primitive: a polyline whose points have four coordinates.
enum { LI_IMAGE_PRIMITIVE_LINES = 0x400, LI_IMAGE_PRIMITIVE_XYZW = 4 };
typedef LiStatus (*LiDisplayBegin)(LiDriver driver);
typedef LiStatus (*LiDisplayEnd)(LiDriver driver);
typedef LiStatus (*LiImageType)(int32_t type);
typedef LiStatus (*LiImageBegin)(int32_t xmin, int32_t xmax, int32_t ymin, int32_t ymax);
typedef LiStatus (*LiImageEnd)(void);
typedef LiStatus (*LiClear)(void);
typedef LiStatus (*LiScanRgb)(int32_t y, const uint8_t* pixels);
typedef LiStatus (*LiScanIndex)(int32_t y, const int32_t* indices);
typedef LiStatus (*LiCheckInterrupt)(void);
typedef LiStatus (*LiLine4)(const double p1[4], const double p2[4]);
typedef LiStatus (*LiImagePrimitive)(int32_t flags, int32_t count, const double* points);
typedef LiStatus (*LiPrimGeometry)(LiPrimitive primitive);
typedef LiStatus (*LiDriverControl)(int32_t control, _data* value);
// set 0: writes the callback of that number (null: none) into out.
typedef LiStatus (*LiDriverCallBacks)(int32_t set, int32_t callback, LiFunction* out);

// Controls of a driver. The palette controls are asked by the image utilities; the file drivers
// take the size to render at and the open FILE they write (the caller closes it).
enum {
    LI_CONTROL_GAMMA = 0x1A0007,
    LI_CONTROL_CONVERSION = 0x1A0008,
    LI_CONTROL_WIDTH = 0x1A0009,
    LI_CONTROL_HEIGHT = 0x1A000A,
    LI_CONTROL_FILE = 0x1A000D,
    LI_CONTROL_COLOURMAP = 0x1A0013,
    LI_CONTROL_BASE = 0x1A0014,
    LI_CONTROL_SIZE = 0x1A0015,
    LI_CONTROL_R_MULT = 0x1A0016,
    LI_CONTROL_G_MULT = 0x1A0017,
    LI_CONTROL_B_MULT = 0x1A0018,
    LI_CONTROL_DITHER = 0x1A0019
};

// A driver's control: a program driver answers through its entry (18 for a control it does not
// have); a file driver keeps width, height and file.
LiStatus LiDriverSetControl(LiDriver driver, int32_t control, const _data* value);
LiStatus LiDriverGetControl(LiDriver driver, int32_t control, _data* value);
// The size of the image in progress, told by a driver at image_begin; both at least 1.
LiStatus LiDriverSetImageSize(int32_t width, int32_t height);
// Sends the image through the driver's callbacks as a raster image. When the driver is the
// current one, every file driver enabled since the last LiDriverSet receives the image too: the
// file gets the image as sent, whatever its width and height controls say. The first non-zero
// status of a callback or a file write.
LiStatus LiDriverCopyImage(LiDriver driver, LiImage image);
// The image utilities of a driver, set up from its controls: mode 3 a colour cube, index = base
// + r x r_mult + g x g_mult + b x b_mult, each channel quantised to size levels with an ordered
// dither of dither amplitude (in levels); mode 4 grey, index = base + grey x b_mult over size
// levels. While they are set, the kit sends the driver palette indices (scan_index).
LiStatus LiDriverInitialiseImageUtils(int32_t mode, LiDriver driver);
LiStatus LiDriverTerminateImageUtils(LiDriver driver);
// The palette index of an RGB colour at pixel (x, y) by the driver's utilities.
LiStatus rkit_palette_index(LiDriver driver, int32_t x, int32_t y, const uint8_t rgb[3], int32_t* index);

// Images: width x height pixels of 3 bytes (red, green, blue), rows top first.
// LiImageRead reads TGA (uncompressed or run-length, 24 or 32 bits), BMP (24 or 32 bits, or 8
// with a colour table), TIFF, PNG, LWI and JPEG files, told apart by their content; a file that
// cannot be read, is truncated or of another kind gives 0 (LI_STATUS_NO_MEMORY).
// An LWI file is a PNG of 8-bit RGB whose text chunk "LWI" holds the version, "1".
LiImage LiImageCreate(int32_t width, int32_t height, const uint8_t* rgb);
LiImage LiImageRead(const char* file);
LiStatus LiImageDestroy(LiImage image);
LiStatus LiImageEnquire(LiImage image, int32_t* width, int32_t* height);
// Copies at most room bytes of the pixels.
LiStatus LiImageGetPixels(LiImage image, uint8_t* rgb, int64_t room);

// The one view the renderer looks through. A view looks from eye towards target, up giving the
// image's vertical. Kind 1 is a parallel view whose extent is the width in scene units that the
// image's smaller side spans; kind 2 a perspective whose extent is the angle in degrees that the
// image's smaller side spans. Clipping distances are depths along the viewing direction from the
// eye. A new view: eye (0, 0, 1), target the origin, up (0, 1, 0), parallel of width 2, 640 x 480
// pixels, automatic clipping.
enum { LI_VIEW_PARALLEL = 1, LI_VIEW_PERSPECTIVE = 2 };
LiView LiViewCreate(void);
LiStatus LiViewSet(LiView view);
LiStatus LiViewDestroy(LiView view);
// View 0 is the current view. Eye and target must differ, up must not lie along their line, a
// width must be above 0 and an angle between 0 and 180 degrees, exclusive.
LiStatus LiViewSetPinhole(LiView view, const double eye[3], const double target[3], const double up[3],
                          int32_t kind, double extent);
LiStatus LiViewGetPinhole(LiView view, double eye[3], double target[3], double up[3], int32_t* kind,
                          double* extent);
// Pixels of the image and the width of a pixel over its height.
LiStatus LiViewSetResolution(LiView view, int32_t width, int32_t height, double aspect);
// Near and far from the box of the current scene list, kept so until LiViewSetClipping: the
// nearest and farthest depths of the box, the near one never behind the eye (a perspective's
// at least far / 10000). With no scene, 1 and 1000.
LiStatus LiViewAutoClipping(LiView view);
LiStatus LiViewGetClipping(LiView view, double* near_depth, double* far_depth);
// 0 <= near < far; a perspective's near above 0.
LiStatus LiViewSetClipping(LiView view, double near_depth, double far_depth);

// Grounds: the background shader (class 0x50007) and the foreground shader (class 0x50006), as
// the paragraph on grounds above says. 0: none, black behind the scene. The shaders are read
// when the image is made.
LiStatus LiBackgroundSet(LiShader shader);
LiStatus LiForegroundSet(LiShader shader);

// Textures. From LI_EXECUTE_TEXTURES on (also in the shadow and traced codes) a primitive's
// colour shader may be a pattern, its displacement shader may bend its normals, and its
// texture space (LiPrimitiveSetTextureSpace; "auto axis" when none) gives each point of it two
// texture coordinates s, t. Points and normals are taken in the primitive's own frame, before
// its transform, so that a texture follows its primitive. Texture spaces (class 0x50005):
//   "auto axis": the two coordinates of the axes other than the one the face's normal is
//   nearest: (x, y) for a face facing z, (y, z) facing x, (x, z) facing y;
//   "auto axis xy": the same turned by "angle" (radians) and divided by "scale s" and "scale t":
//   s = (x' cos a + y' sin a) / scale s, t = (-x' sin a + y' cos a) / scale t;
//   "spherical": about "centre" (a point, the origin), its pole along "axis direction" (z when
//   zero), longitude phi (0 to 2 pi) counted about the pole from the direction of "origin" (a
//   point; +x when it lies on the axis), latitude theta (-pi / 2 to pi / 2) from the equator, rho
//   the distance to the centre: s = longitude scale x rho x phi, t = latitude scale x rho x theta;
//   "cylindrical": about the axis through "origin" (a point) along "axis direction" (z when
//   zero), phi counted from +x (+y when x lies along the axis), r the distance to the axis, h the
//   signed distance along it: s = scale around axis x r x phi, t = scale along axis x h.
// Colour patterns (class 0x50001), each replacing the colour of "plain":
//   "wrapped image": "file name" (a string): the image over s, t in [0, 1), repeated; t grows
//   upwards, so that t = 1 is the image's top row; sampled bilinearly between pixel centres.
//   The file is read once by LiImageRead until the kit ends; an unreadable one leaves white;
//   "wrapped checker": "size" (1), "colour" (white), "alternate colour" (black): colour where
//   floor(s / size) + floor(t / size) is even, alternate colour where it is odd;
//   "wrapped grid": "scale" (1), "line width" (0.1, a share of a cell), "colour" (black, the
//   lines), "background colour" (white): lines where s / scale or t / scale lies within half a
//   line width of a whole number;
//   "simple wood": "scale" (1, ring spacing), "light colour", "dark colour": rings about the z
//   axis of the point, their radius bent by noise;
//   "noise marble": "scale" (1), "turbulence" (1), "colour", "vein colour": veins across x,
//   bent by turbulent noise of the point.
// Displacement (class 0x50004, once registered) "modez": "amplitude" (0.3) and "scale" (1): the
// normal is bent along the gradient of a noise height of the point / scale; the surface does not
// move, so that outlines stay where they are.

// Grounds. Backgrounds (class 0x50007): "plain" ("colour"); "graduated" ("top colour" on the
// top row, "bottom colour" on the bottom one, linear between); "clouds" ("detail", the octaves
// of noise, 4; "scale" 1; "sky colour", "cloud colour"); "image" ("file name", stretched over
// the whole image, read once as the colour patterns' images). Foregrounds (class 0x50006),
// applied to what a primary ray sees: "none"; "fog" ("distance" d, "fog colour" F, white): a hit
// at depth z (along the viewing direction from the eye) keeps the share k = exp(-z / d) of its
// colour c and takes F for the rest, c' = k c + (1 - k) F; the background is not fogged; d <= 0
// leaves no fog; "depth cue" ("near", "far", "background colour" B): f = (z - near) / (far -
// near) held to [0, 1], c' = (1 - f) c + f B; "snow" ("density" 0.02, "colour" white): a pixel
// whose hash of x, y falls below the density shows the snow colour, background included.

// Execution codes of LiExecute.
enum {
    LI_EXECUTE_UNLIT = 0xA0001,          // the colour of what is hit, unlit
    LI_EXECUTE_FLAT = 0xC0001,           // lit, one normal a triangle
    LI_EXECUTE_SMOOTH = 0xC0002,         // lit, the vertices' normals interpolated
    LI_EXECUTE_HIGHLIGHT = 0xC0003,      // smooth with a highlight
    LI_EXECUTE_TEXTURES = 0x200001,      // adds textures
    LI_EXECUTE_SHADOWS = 0x200002,       // textures and shadows
    LI_EXECUTE_TRACED = 0x70001,         // shadows, traced reflection and refraction, to a depth of 4
    LI_EXECUTE_SUPERSAMPLED = 0x70002,   // traced, 2 x 2 jittered samples a pixel: one in each
                                         // quarter, drawn from the pixel's seed
    LI_EXECUTE_HIDDEN_LINES = 0x190001   // visible lines as vectors
};
// Kit control: the threads that cast the rays, 0 (the start value) all cores. The one ray device
// of a start is made with the value set before LiSystemStart.
enum { LI_CONTROL_THREADS = 0x190020 };

// Renders the current scene list through the current view into the current driver, which must
// be a program driver; every file driver enabled since the last LiDriverSet receives the image
// too once it is whole. Rows are cast by the threads of LI_CONTROL_THREADS and go through the
// driver top first, in order, on the calling thread, check_interrupt before each: the status
// it gives (LI_STATUS_INTERRUPTED for the break key) ends the image. The scene's triangles
// are built once and kept while the list and its primitives are unchanged. With no light list,
// one light at the eye (see the lights below). A primitive looks as its material's shaders say (see the shaders below),
// white without. A one-sided primitive (sidedness 1) is not seen from behind.
// The hidden-line code sends the visible lines as a vector image. The lines: the outlines of
// polygons, the edges of mesh triangles used once or by more than two triangles, the edges
// where two mesh triangles meet at more than 30 degrees or where a front-facing triangle meets
// a back-facing one (vertices at one place count as one, in every primitive), and polyline
// segments. Each is clipped to the image and to near and far, sampled a pixel apart with a ray
// towards the eye (every triangle hides, whatever its sidedness), and split where visibility
// changes, the change found by bisection to a tenth of a pixel. Per primitive in list order:
// check_interrupt, prim_geometry, then line4 for each visible piece, its ends x / w, y / w in
// the normalised image, z the depth, w 1.
LiStatus LiExecute(int32_t code);

// Properties of primitives: a record of `words` 32-bit words per primitive. The value given to
// LiPrimitiveSetProperty (type LI_DATA_RECORD) is copied; LiPrimitiveGetProperty gives a record
// of the primitive's own, valid until the primitive changes or goes, or the default callback's
// answer for a primitive that has none.
LiProperty LiPrimitiveDeclareProperty(const char* name, int32_t words, int32_t mode);
LiStatus LiPropertySetCallBack(LiProperty property, int32_t number, LiFunction callback);
LiStatus LiPrimitiveSetProperty(LiPrimitive primitive, LiProperty property, const _data* value);
LiStatus LiPrimitiveGetProperty(LiPrimitive primitive, LiProperty property, _data* value);
// The contents of a primitive: the properties it says it carries, in the order they were added
// (a property once). LiPrimitiveGetContents gives the handle of a primitive's contents, valid as
// long as the primitive; LiContentsUnion adds count properties to them. A copy of a primitive
// carries the same contents.
typedef LiHandle LiContents;
LiContents LiPrimitiveGetContents(LiPrimitive primitive);
LiStatus LiContentsUnion(LiContents contents, int32_t count, const LiProperty* properties);
// The properties of a primitive's contents, for tests: their count, at most room written.
int32_t rkit_primitive_contents(LiPrimitive primitive, LiProperty* properties, int32_t room);

// Primitives: a polygon or a polyline of count vertices, given as data tokens (1025 positions,
// 1030 normals) with their records of type 14; the kit copies them. A new primitive goes through
// the create callback of every property; a copy through the copy callbacks. Polygons and the
// faces of meshes are cut into triangles in their own plane (their vertices in order round the
// normal by the right-hand rule face the front); the texture coordinates of a vertex are its
// coordinates in that plane.
LiPrimitive LiPrimitiveCreatePolygon(int32_t count, int32_t tokens, const int32_t* token,
                                     const _data* records);
// A mesh of faces polygons: face f has loops[f] loops (loops null: one each), the first its
// outline and the others its holes; loop k has counts[k] vertices, listed by their index in the
// data arrays, loop after loop, in indices. The data arrays hold one triple per vertex up to the
// largest index.
LiPrimitive LiPrimitiveCreateMesh(int32_t faces, const uint32_t* loops, const uint32_t* counts,
                                  const uint32_t* indices, int32_t tokens, const int32_t* token,
                                  const _data* records);
LiPrimitive LiPrimitiveCreatePolyLine(int32_t count, int32_t tokens, const int32_t* token,
                                      const _data* records);
// Exact surfaces. Each is held as its equation and rendered through a tessellation within a
// chordal tolerance of the scene's size (rkit_tessellation_tolerance), with exact normals and
// the (u, v) of each vertex (also its texture coordinates); the normal (the u tangent crossed
// with the v tangent) faces the front. Quadrics face out of their axis; each one's u is the
// share of its sweep from the start meridian, 0 to 1, turning about the axis by the right-hand
// rule; a whole quadric sweeps 360 degrees from a meridian square to its axis. Its v: the
// latitude in degrees (sphere, -90 at the south pole), the share of the way from base to top
// (cylinder, cone), of the way from the rim to the centre (disk), the tube angle in degrees from the outer equator
// turning towards the axis direction (torus, 0 to 360 when whole).
// The cylinder and the cone are open (their ends are disks of their own).
LiPrimitive LiPrimitiveCreateSphere(const double centre[3], double radius);
LiPrimitive LiPrimitiveCreateCylinder(const double base[3], const double top[3], double radius);
// A cone (or a cut cone) from base to top with those radii, one of them above 0.
LiPrimitive LiPrimitiveCreateCone(const double base[3], const double top[3], double base_radius, double top_radius);
// A torus about centre and axis (a tube radius at or above the major one crosses the axis).
LiPrimitive LiPrimitiveCreateTorus(const double centre[3], const double axis[3], double minor_radius,
                                   double major_radius);
// A disk about centre, facing normal.
LiPrimitive LiPrimitiveCreateDisk(const double centre[3], const double normal[3], double radius);
// Sections of quadrics: reference, a point off the axis, gives the start meridian; sweep in
// degrees, 0 to 360 (a sweep of more than 360 is refused). The sphere's section also takes its axis and the
// heights along it, from the centre, between which it lies (held to the radius); the torus's
// its tube angles, in degrees, first to last (at most 360 apart).
LiStatus LiPrimitiveSectionSphere(LiPrimitive sphere, const double axis[3], double low, double high,
                                  const double reference[3], double sweep);
LiStatus LiPrimitiveSectionCylinder(LiPrimitive cylinder, const double reference[3], double sweep);
LiStatus LiPrimitiveSectionCone(LiPrimitive cone, const double reference[3], double sweep);
LiStatus LiPrimitiveSectionTorus(LiPrimitive torus, const double reference[3], double sweep, double tube_first,
                                 double tube_last);
// A B-spline patch: u_count poles of order u_order along u with u_count + u_order knots (never
// decreasing), its parameters from u_low to u_high mapped linearly onto the knots' domain; the
// same along v. Poles v major (u fastest): four doubles each (x w, y w, z w, w, w above 0) when
// rational, three otherwise. Orders 2 to 32.
LiPrimitive LiPrimitiveCreateBSplinePatch(int32_t rational, int32_t u_count, int32_t u_order, const double* u_knots,
                                          double u_low, double u_high, int32_t v_count, int32_t v_order,
                                          const double* v_knots, double v_low, double v_high, const double* poles);
// The parameter bounds of a surface: LiPrimitiveGetProperty of this number gives a pointer
// (type 11) to four doubles, the u range then the v range, valid while the primitive is
// unchanged.
enum { LI_PROPERTY_BOUNDS = 280 };
// Trimming of a surface by loops of its (u, v): count loops, loop k of counts[k] points (at
// least 3), the pairs of all loops one after another. A point of the surface is kept when it
// lies inside an odd number of loops; the test runs at each hit of a ray, on the (u, v) of the
// hit, never by cutting the tessellation. New loops replace the old ones; 0 loops end the
// trimming. The hidden-line code draws the loops as the surface's outline.
LiStatus LiPrimitiveLinearTrimming(LiPrimitive surface, int32_t count, const int32_t* counts, const double* points);
// Functional surfaces: surfaces the kit evaluates through the callbacks of their class, given
// by number with LiSurfaceClassSetCallBack. The data of a surface primitive is handed to each
// callback first:
//   0 destroy (when the last primitive holding the data goes), 1 point (uv in, point out),
//   2 normal (uv in, normal out: the u tangent crossed with the v one, any length), 3 derivs1
//   (uv in, point, u tangent, v tangent out), 4 bound (the u range then the v range out into
//   the first array), 5 prop, 6 copy (gives the data the primitive keeps), 7 debug.
// A surface needs its point and bound callbacks; its normal comes from derivs1 when set, else
// from normal, else from differences of points. Such a surface is tessellated over its bound
// within the tolerance of B-spline patches, with exact normals and the (u, v) of each vertex.
// Curves of its parameters (a surface-curve class): 0 destroy, 1 point (t in, uv out),
// 2 deriv (t in, uv and duv out), 4 debug. A face edge is a curve of that class over [t0, t1];
// the loops of face edges of a surface trim it as LiPrimitiveLinearTrimming does, each loop
// being its edges' points in turn, every edge cut into 64 even steps of t.
typedef LiHandle LiSurfaceClass;
typedef LiHandle LiSurfaceCurveClass;
typedef LiHandle LiFaceEdge;
typedef LiHandle LiFaceLoop;
enum {
    LI_SURFACE_DESTROY = 0,
    LI_SURFACE_POINT = 1,
    LI_SURFACE_NORMAL = 2,
    LI_SURFACE_DERIVS1 = 3,
    LI_SURFACE_BOUND = 4,
    LI_SURFACE_PROP = 5,
    LI_SURFACE_COPY = 6,
    LI_SURFACE_DEBUG = 7
};
enum { LI_CURVE_DESTROY = 0, LI_CURVE_POINT = 1, LI_CURVE_DERIV = 2, LI_CURVE_DEBUG = 4 };
typedef int (*LiSurfaceDestroy)(void* data);
typedef int (*LiSurfacePoint)(void* data, double* uv, double* point);
typedef int (*LiSurfaceNormal)(void* data, double* uv, double* normal);
typedef int (*LiSurfaceDerivs1)(void* data, double* uv, double* point, double* du, double* dv);
typedef int (*LiSurfaceBound)(void* data, double* range, double* other);
typedef int (*LiSurfaceProp)(void* data, double* values, unsigned int count, _data* value);
typedef void* (*LiSurfaceCopy)(void* data);
typedef int (*LiSurfaceDebug)(void* data);
typedef int (*LiCurveDestroy)(void* data);
typedef int (*LiCurvePoint)(void* data, double t, double* uv);
typedef int (*LiCurveDeriv)(void* data, double t, double* uv, double* duv);
typedef int (*LiCurveDebug)(void* data);
LiSurfaceClass LiSurfaceClassCreate(const char* name);
LiStatus LiSurfaceClassSetCallBack(LiSurfaceClass surface_class, int32_t number, LiFunction callback);
LiSurfaceCurveClass LiSurfaceCurveClassCreate(const char* name);
LiStatus LiSurfaceCurveClassSetCallBack(LiSurfaceCurveClass curve_class, int32_t number, LiFunction callback);
// A surface primitive of the class on data (copied by the copy callback when set). 0 when the
// class lacks its point or bound callback, or its bound is empty.
LiPrimitive LiPrimitiveCreateSurface(LiSurfaceClass surface_class, void* data);
LiFaceEdge LiFaceEdgeCreate(LiSurfaceCurveClass curve_class, void* data, double t0, double t1);
// A new, empty loop of the surface's trimming; edges added to it trim the surface.
LiFaceLoop LiPrimitiveAddFaceLoop(LiPrimitive surface);
LiStatus LiFaceLoopAddFaceEdge(LiFaceLoop loop, LiFaceEdge edge);

// The tolerance of a surface's tessellation as held, and the one the current list asks of
// B-spline patches (a fifth of it of quadrics).
double rkit_primitive_tolerance(LiPrimitive primitive);
double rkit_tessellation_tolerance(void);
// Tessellates a surface again within tolerance (scene units), for tests and the benchmark.
LiStatus rkit_tessellate(LiPrimitive primitive, double tolerance);
// The point and unit normal of a surface at (u, v); whether (u, v) is kept by its trimming.
LiStatus rkit_surface_point(LiPrimitive primitive, double u, double v, double point[3], double normal[3]);
int32_t rkit_surface_keeps(LiPrimitive primitive, double u, double v);
// A primitive's texture coordinates (for a surface its (u, v)), two a vertex; at most room
// vertices written.
int32_t rkit_primitive_uv(LiPrimitive primitive, double* uv, int32_t room);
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
// copied). The colour, reflectance and transparency classes know their shaders by name, each
// created with its arguments at their defaults; a declared argument takes only its type (a
// real also from an integer), other names are kept as given:
//   colour "plain": "colour" (white);
//   reflectance "constant" (the colour, unlit); "matte": "ambient factor" 0, "diffuse factor" 1
//   (Lambert); "plastic": "ambient factor" 0, "diffuse factor" 0.7, "specular factor" 0.3,
//   "specular exponent" 20, "specular colour" white (Blinn-Phong); "metal": "ambient factor" 0,
//   "diffuse factor" 0.1, "specular factor" 0.9, "specular exponent" 40 (highlight in the
//   colour); "mirror": "ambient factor" 0, "diffuse factor" 0, "reflection factor" 1 (what the
//   reflected ray sees in the traced codes, the background otherwise);
//   transparency "none"; "plain": "transmission factor" 0.5, the share of what lies behind,
//   "refraction index" 1: in the traced codes a ray through the surface bends by Snell's law,
//   from index 1 into the index when it meets the surface from the front, back to 1 when it
//   meets it from behind (closed surfaces face out), and is reflected past the critical angle;
//   below the traced codes, and at index 1, it goes straight on.
// Lit codes (0xC0001 to 0xC0003 and above) light a hit with one white light of intensity 1 at
// the eye: colour x (ambient + diffuse x max(0, n.l)) + specular x tint x max(0, n.h)^exponent.
// Without a reflectance shader a hit takes colour x max(0, n.l), and 0.3 max(0, n.h)^40 more
// in the highlighting codes. "modez" (displacement) and "auto axis xy" (texture space) exist once registered.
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

// Lights (class 0x50008), each with "intensity" (1) and "colour" (white): "ambient" gives every
// hit its colour x ambient x intensity x colour (the ambient factor of its reflectance shader, 1
// without one); "eye" lights from the eye as the kit's own light does; "distant" lights from
// the direction "location" - "to" ((0, 0, 1) and the origin); "point" shines from "location"
// (the origin) every way; "spot" shines from "location" ((0, 0, 1)) towards "to" (the origin).
// A point or spot light reaching a hit at distance d is scaled by its "fall off" (a conversion
// value, 0): 0 none, 1 linear 1 / d, 2 inverse square 1 / d^2. A spot's light at angle a from
// its axis is cos(a)^b (b its "beam distribution", 2) within its "cone angle" c (degrees from
// the axis to the cone's edge, 30), falls linearly from there to 0 over its "cone delta angle"
// e (degrees, 5): cos(a)^b x (c + e - a) / e, and is 0 beyond c + e.
// Every light but "ambient" and "eye" has "shadows" (false), "shadow resolution" (0, kept),
// "shadow quality" (1) and "shadow softness" (0). LiLightListSet makes a list of lights the
// scene's (0: the kit's one eye light). A light whose "shadows" is true and which has a shadow
// casts occlusion rays from a hit in the shadow and traced codes, from the hit moved off the
// surface by rkit_shadow_offset, up to the light (to infinity for a distant one); every
// triangle casts a shadow, whatever its sidedness. With a softness s of 0 or a quality q of 1
// that is one ray towards the light (a hard shadow); else q rays (at most 256) aimed over the
// disc of radius s about the light, square to the direction to it (a distant light's at unit
// distance along its direction), sample k at radius s x sqrt((k + u) / q) and angle 2 pi w,
// u and w drawn from a seed of the pixel and the light, so that an image repeats; the light
// is scaled by the share of rays that pass. Lights seen from behind a surface do not light it.
LiStatus LiLightListSet(LiShaderList list);
LiStatus LiLightCreateShadow(LiShader light);
LiStatus LiLightDestroyShadow(LiShader light);
// The shaders of a shader list in order, for tests: their count (-1 for no list), at most room
// written.
int32_t rkit_shader_list(LiShaderList list, LiShader* shaders, int32_t room);
// The current light list and whether a light has a shadow, for tests.
LiShaderList rkit_light_list(void);
int32_t rkit_light_has_shadow(LiShader light);
// Rays the last LiExecute cast: primary, passing one-sided faces, reflected, refracted and
// shadow rays.
int64_t rkit_rays_cast(void);
// The ray recording: while on, every ray LiExecute casts is kept (switching clears it). The
// recorded rays: eight floats each (origin, direction, tnear, tfar as cast), whether each is an
// occlusion ray (1) or an intersection (0), and whether it was occluded or hit; their count, at
// most room written.
void rkit_record_rays(int32_t on);
int64_t rkit_recorded_rays(float* rays, uint8_t* kinds, uint8_t* hits, int64_t room);
// How far a shadow ray starts off the surface for the current scene list.
double rkit_shadow_offset(void);
// The shadow flags of count hits (points and the geometric normals on the lit side, triples)
// under a distant light of that direction, as LiExecute casts them, on the kit's threads.
LiStatus rkit_shadow_rays(const double direction[3], int64_t count, const double* points, const double* normals,
                          uint8_t* shadowed);

// What the kit holds, for tests: the status of the last call (calls that give a handle give 0 on
// failure), live objects of a kind, the scene chain, the current driver and view, a control's
// value, a primitive's vertices, transform and material.
LiStatus rkit_last_status(void);
int32_t rkit_live(int32_t kind);
LiReference rkit_scene(void);
LiDriver rkit_current_driver(void);
LiView rkit_current_view(void);
LiStatus rkit_control(int32_t control, _data* value);
void rkit_image_size(int32_t* width, int32_t* height);
LiStatus rkit_driver_answer(LiDriver driver, int32_t function, _data* value);
int32_t rkit_primitive_vertices(LiPrimitive primitive, double* positions, int32_t room);
// A primitive's vertex normals as given (0 when it has none), at most room written.
int32_t rkit_primitive_normals(LiPrimitive primitive, double* normals, int32_t room);
// A primitive's sidedness: 1 seen from the front only, 2 from both sides.
int32_t rkit_primitive_sidedness(LiPrimitive primitive);
LiStatus rkit_primitive_transform(LiPrimitive primitive, double matrix[16]);
LiMaterial rkit_primitive_material(LiPrimitive primitive);
// A primitive's texture space (0 for none).
LiShader rkit_primitive_space(LiPrimitive primitive);
// A primitive's triangles as vertex index triples (its count), and its texture coordinates.
int32_t rkit_primitive_triangles(LiPrimitive primitive, uint32_t* triples, int32_t room);
// Builds the ray scene of the current list unless it is kept; the triangles it holds.
LiStatus rkit_build_scene(int64_t* triangles);
// Times the scene was built since the start.
int64_t rkit_scene_builds(void);
// The candidate lines of the hidden-line code for the current list and view, before any
// visibility: six doubles each (two ends in the scene); their count, at most room written.
int64_t rkit_line_candidates(double* segments, int64_t room);

// Shades count recorded hits (normal, direction to the viewer and to the light, unit triples)
// with the material's shaders, their arguments taken once, as LiExecute does with code.
LiStatus rkit_shade(LiMaterial material, int32_t code, int64_t count, const double* normals, const double* views,
                    const double* lights, double* rgb);
// The vocabulary of the colour, reflectance, transparency and displacement classes: its shaders by index,
// their arguments by index (LI_STATUS_NOT_FOUND past the end).
int32_t rkit_vocabulary_size(void);
LiStatus rkit_vocabulary_at(int32_t index, int32_t* shader_class, const char** name, int32_t* arguments);
LiStatus rkit_vocabulary_argument(int32_t index, int32_t argument, const char** name, int32_t* type);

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

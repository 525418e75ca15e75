// The kit's inside, shared by its sources: the handle tables and the one state of the kit.
#pragma once

#include "rkit.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <new>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

namespace rkit __attribute__((visibility("hidden"))) {

// A table of the objects of one kind. A handle holds the kind, the slot's generation and the
// slot's index + 1; removing an object moves its slot's generation on, so that every handle
// given for it is refused afterwards, also once the slot serves another object.
// The objects of a table in blocks of fixed size: an object stays where it is while the table
// grows, and growing never holds two copies of the table.
template <class T> class Blocks {
public:
    static constexpr size_t per_block = std::max<size_t>(1, 65536 / sizeof(T));
    size_t size() const { return count; }
    T& operator[](size_t i) { return blocks[i / per_block][i % per_block]; }
    const T& operator[](size_t i) const { return blocks[i / per_block][i % per_block]; }
    void push_back(T&& item)
    {
        if (count == blocks.size() * per_block)
            blocks.push_back(std::make_unique<T[]>(per_block));
        (*this)[count++] = std::move(item);
    }

private:
    std::vector<std::unique_ptr<T[]>> blocks;
    size_t count = 0;
};

template <class T> struct Table {
    explicit Table(int32_t k) : kind(k) {}
    int32_t kind;
    Blocks<T> items;
    // By slot; in blocks as the objects are, so that growing copies nothing.
    Blocks<uint32_t> generation;
    Blocks<uint8_t> live;
    std::vector<uint32_t> free_slots;
    int32_t count = 0;

    LiHandle add(T&& item)
    {
        uint32_t i;
        if (!free_slots.empty()) {
            i = free_slots.back();
            free_slots.pop_back();
            items[i] = std::move(item);
        } else {
            i = uint32_t(items.size());
            items.push_back(std::move(item));
            generation.push_back(1);
            live.push_back(0);
        }
        live[i] = 1;
        count++;
        return handle(i);
    }
    LiHandle handle(uint32_t i) const
    {
        return (uint64_t(uint32_t(kind)) << 56) | (uint64_t(generation[i] & 0xFFFFFFu) << 32) | (i + 1);
    }
    // The slot of a live object of this kind, or -1.
    int64_t slot(LiHandle h) const
    {
        if (int32_t(h >> 56) != kind)
            return -1;
        const uint32_t i = uint32_t(h & 0xFFFFFFFFu) - 1;
        if (i >= items.size() || !live[i] || (generation[i] & 0xFFFFFFu) != ((h >> 32) & 0xFFFFFFu))
            return -1;
        return i;
    }
    T* find(LiHandle h)
    {
        const int64_t i = slot(h);
        return i < 0 ? nullptr : &items[size_t(i)];
    }
    bool remove(LiHandle h)
    {
        const int64_t i = slot(h);
        if (i < 0)
            return false;
        items[size_t(i)] = T{};
        live[size_t(i)] = 0;
        generation[size_t(i)]++;
        free_slots.push_back(uint32_t(i));
        count--;
        return true;
    }
    void clear()
    {
        for (size_t i = 0; i < items.size(); i++)
            if (live[i])
                remove(handle(uint32_t(i)));
    }
    // Calls f(handle, object) for every live object, in slot order.
    template <class F> void each(F f)
    {
        for (size_t i = 0; i < items.size(); i++)
            if (live[i])
                f(handle(uint32_t(i)), items[i]);
    }
    // Handles of every live object, in slot order.
    std::vector<LiHandle> handles() const
    {
        std::vector<LiHandle> h;
        for (size_t i = 0; i < items.size(); i++)
            if (live[i])
                h.push_back(handle(uint32_t(i)));
        return h;
    }
};

// A data value with the text it may point at kept alongside, in a block of its own: most values
// have none.
struct Value {
    _data data{};
    Value() = default;
    Value(Value&&) noexcept = default;
    Value& operator=(Value&&) noexcept = default;
    Value(const Value& o) : data(o.data), held(o.held ? std::make_unique<std::string>(*o.held) : nullptr) {}
    Value& operator=(const Value& o)
    {
        if (this != &o)
            *this = Value(o);
        return *this;
    }
    void set(const _data& d)
    {
        data = d;
        held.reset();
        if (d.type == LI_DATA_STRING) {
            held = std::make_unique<std::string>(d.value.s ? d.value.s : "");
            data.value.s = nullptr;
        }
    }
    _data get() const
    {
        _data d = data;
        if (d.type == LI_DATA_STRING)
            d.value.s = text().c_str();
        return d;
    }
    const std::string& text() const
    {
        static const std::string none;
        return held ? *held : none;
    }

private:
    std::unique_ptr<std::string> held;
};

// A name kept once for the whole kit (its text stays while the program runs): the records of
// many shaders and their arguments pay 4 bytes for theirs. The empty name is the default.
class Name {
public:
    Name() = default;
    Name(const char* text) : id(intern(text)) {}
    Name(const std::string& text) : id(intern(text.c_str())) {}
    const std::string& str() const { return text_of(id); }
    const char* c_str() const { return str().c_str(); }
    bool empty() const { return id == 0; }
    operator const std::string&() const { return str(); }
    bool operator==(const Name& o) const { return id == o.id; }
    bool operator==(const char* text) const { return str() == text; }
    bool operator==(const std::string& text) const { return str() == text; }

private:
    static uint32_t intern(const char* text);
    static const std::string& text_of(uint32_t id);
    uint32_t id = 0;
};

// The palette set-up of a driver's image utilities (mode 0: none).
struct ImageUtils {
    int32_t mode = 0, base = 0, size = 0, r_mult = 0, g_mult = 0, b_mult = 0;
    double dither = 0;
};

struct Driver {
    std::string name, description;
    Value answers[16];
    bool file_driver = false;
    bool enabled = false;
    // A program driver's parts, asked of its entry when it was made.
    LiDriverControl control_set = nullptr, control_get = nullptr;
    std::map<int32_t, LiFunction> callbacks;
    // A file driver's width, height and FILE.
    std::map<int32_t, Value> controls;
    ImageUtils utils;
};

// Pixels of 3 bytes, red, green, blue, rows top first.
struct Image {
    int32_t width = 0, height = 0;
    std::vector<uint8_t> rgb;
};

struct View {
    double eye[3] = {0, 0, 1}, target[3] = {0, 0, 0}, up[3] = {0, 1, 0};
    int32_t kind = LI_VIEW_PARALLEL;
    double extent = 2;
    int32_t width = 640, height = 480;
    double aspect = 1;
    bool auto_clipping = true;
    double near_depth = 1, far_depth = 1000;
};

struct Property {
    std::string name;
    int32_t words = 0, mode = 0;
    LiFunction callbacks[5] = {};
};

// The exact surface a primitive stands for (kind 0: none); its triangles are a tessellation of
// it, remade when the scene's tolerance moves. Every quadric's u is the share of its sweep from
// the start meridian (0 to 1), turning about the axis by the right-hand rule; its v is the
// latitude in degrees (sphere), the share of the height from the base (cylinder, cone; for a disk
// of the way from its rim in), the tube angle in degrees from the outer equator towards the axis (torus).
// A B-spline patch's parameters run over its ranges, mapped linearly onto its knots.
enum { SURFACE_NONE = 0, SURFACE_SPHERE, SURFACE_CYLINDER, SURFACE_CONE, SURFACE_TORUS, SURFACE_DISK,
       SURFACE_BSPLINE, SURFACE_FUNCTION };
// The callbacks of a functional surface's class as its primitive was made, and the data they
// take: the class's destroy callback runs when the last primitive holding it goes.
struct Function {
    void* data = nullptr;
    LiFunction callbacks[8] = {};
    Function() = default;
    Function(const Function&) = delete;
    Function& operator=(const Function&) = delete;
    ~Function();
};
struct Surface {
    int32_t kind = SURFACE_NONE;
    double origin[3] = {}, axis[3] = {0, 0, 1}, start[3] = {1, 0, 0}; // unit; start square to axis
    double a = 0, b = 0, height = 0; // radius (or base radius, or tube radius); top or major radius
    double sweep = 360;               // degrees
    double vlo = 0, vhi = 1;          // the v range
    int32_t rational = 0, nu = 0, ou = 0, nv = 0, ov = 0;
    std::vector<double> ku, kv, poles; // poles homogeneous (x w, y w, z w, w), u fastest
    double range[4] = {0, 1, 0, 1};    // u range, v range of a patch
    std::vector<std::vector<double>> loops; // trimming loops, (u, v) pairs
    double tolerance = 0;                   // of the tessellation held
    uint32_t grid_u = 0, grid_v = 0;        // its grid of vertices, u fastest
    double bounds[4] = {0, 1, 0, 1};        // as property 280 gives them
    std::shared_ptr<const Function> function;  // of a functional surface
    std::vector<std::vector<LiHandle>> face_loops; // its face edges, loop by loop
};

// A class of functional surfaces or of their curves: its callbacks by number.
struct SurfaceClass {
    std::string name;
    bool curves = false;
    LiFunction callbacks[8] = {};
};
// A curve of a functional surface's parameters: its class's callbacks as it was made, its data
// and the range of its parameter.
struct FaceEdge {
    LiFunction callbacks[8] = {};
    void* data = nullptr;
    double t0 = 0, t1 = 1;
};
// A loop of face edges: the primitive and which of its loops.
struct FaceLoop {
    LiPrimitive primitive = 0;
    size_t index = 0;
};

// A part of a record that most records lack, held apart: they pay one pointer for it. Read
// through -> (a default part when none is held); edit() makes it on the first change.
template <class T> class Apart {
public:
    Apart() = default;
    Apart(Apart&&) = default;
    Apart& operator=(Apart&&) = default;
    Apart(const Apart& o) : part(o.part ? std::make_unique<T>(*o.part) : nullptr) {}
    Apart& operator=(const Apart& o)
    {
        part = o.part ? std::make_unique<T>(*o.part) : nullptr;
        return *this;
    }
    Apart& operator=(T&& s)
    {
        part = std::make_unique<T>(std::move(s));
        return *this;
    }
    const T* operator->() const { return part ? part.get() : &none(); }
    const T& operator*() const { return *operator->(); }
    bool held() const { return part != nullptr; }
    T& edit()
    {
        if (!part)
            part = std::make_unique<T>();
        return *part;
    }

private:
    static const T& none()
    {
        static const T s;
        return s;
    }
    std::unique_ptr<T> part;
};

// A primitive's exact surface: plain polygons and meshes, most of a scene, have none.
using SurfaceSlot = Apart<Surface>;

// A vector of plain values that holds up to N of them in itself and more in one block of its
// own: a primitive of a few points needs no block, and the record of one stays small.
template <class T, uint32_t N> class Packed {
    static_assert(std::is_trivially_copyable_v<T>);

public:
    Packed() : heap(nullptr) {}
    Packed(const Packed& o) : Packed() { assign(o.begin(), o.end()); }
    Packed(Packed&& o) noexcept : Packed() { take(o); }
    Packed(const std::vector<T>& v) : Packed() { assign(v.data(), v.data() + v.size()); }
    ~Packed() { release(); }
    Packed& operator=(const Packed& o)
    {
        if (this != &o)
            assign(o.begin(), o.end());
        return *this;
    }
    Packed& operator=(Packed&& o) noexcept
    {
        if (this != &o) {
            release();
            take(o);
        }
        return *this;
    }
    Packed& operator=(const std::vector<T>& v)
    {
        assign(v.data(), v.data() + v.size());
        return *this;
    }
    operator std::vector<T>() const { return std::vector<T>(begin(), end()); }

    size_t size() const { return n; }
    bool empty() const { return n == 0; }
    T* data() { return cap == N ? local : heap; }
    const T* data() const { return cap == N ? local : heap; }
    T* begin() { return data(); }
    T* end() { return data() + n; }
    const T* begin() const { return data(); }
    const T* end() const { return data() + n; }
    T& operator[](size_t i) { return data()[i]; }
    const T& operator[](size_t i) const { return data()[i]; }

    void clear() { n = 0; }
    void reserve(size_t m)
    {
        if (m > cap)
            grow(m);
    }
    void resize(size_t m)
    {
        reserve(m);
        std::fill(data() + std::min<size_t>(n, m), data() + m, T{});
        n = uint32_t(m);
    }
    void assign(size_t m, const T& value)
    {
        n = 0;
        resize(m);
        std::fill(begin(), end(), value);
    }
    // The values from first to last, which may lie in this vector.
    void assign(const T* first, const T* last)
    {
        const size_t m = size_t(last - first);
        if (m > cap) {
            T* b = allocate(m);
            if (m)
                std::memcpy(b, first, m * sizeof(T));
            release();
            heap = b, cap = uint32_t(m);
        } else if (m) {
            std::memmove(data(), first, m * sizeof(T));
        }
        n = uint32_t(m);
    }
    void push_back(const T& value)
    {
        const T v = value;
        if (n == cap)
            grow(2 * size_t(cap));
        data()[n++] = v;
    }
    // Appends first to last; at is end().
    template <class It> void insert(T*, It first, It last)
    {
        const size_t m = size_t(std::distance(first, last));
        if (n + m > cap)
            grow(std::max(n + m, 2 * size_t(cap)));
        std::copy(first, last, data() + n);
        n += uint32_t(m);
    }

private:
    static T* allocate(size_t m)
    {
        if (m > UINT32_MAX)
            throw std::bad_alloc();
        T* b = static_cast<T*>(std::malloc(m * sizeof(T)));
        if (!b)
            throw std::bad_alloc();
        return b;
    }
    void grow(size_t m)
    {
        T* b = allocate(m);
        if (n)
            std::memcpy(b, data(), size_t(n) * sizeof(T));
        const uint32_t kept = n;
        release();
        heap = b, cap = uint32_t(m), n = kept;
    }
    void release()
    {
        if (cap != N)
            std::free(heap);
        heap = nullptr, cap = N, n = 0;
    }
    void take(Packed& o)
    {
        if (o.cap == N)
            std::memcpy(local, o.local, size_t(o.n) * sizeof(T));
        else
            heap = o.heap;
        n = o.n, cap = o.cap;
        o.heap = nullptr, o.cap = N, o.n = 0;
    }
    union {
        T* heap;
        T local[N];
    };
    uint32_t n = 0, cap = N;
};

// A vector of plain values kept as one pointer, null while it is empty: for what a primitive
// rarely has (normals, texture coordinates, properties, contents), so that one without them
// pays a word for each. The pointer may also name a constant block that no vector owns (its
// capacity 0): the first change copies it.
template <class T> class Sparse {
    static_assert(std::is_trivially_copyable_v<T> && alignof(T) <= alignof(uint64_t));

public:
    Sparse() = default;
    Sparse(const Sparse& o) { copy(o); }
    Sparse(Sparse&& o) noexcept : block(o.block) { o.block = nullptr; }
    Sparse(const std::vector<T>& v) { assign(v.data(), v.data() + v.size()); }
    ~Sparse() { release(); }
    Sparse& operator=(const Sparse& o)
    {
        if (this != &o)
            copy(o);
        return *this;
    }
    Sparse& operator=(Sparse&& o) noexcept
    {
        if (this != &o) {
            release();
            block = o.block, o.block = nullptr;
        }
        return *this;
    }
    Sparse& operator=(const std::vector<T>& v)
    {
        assign(v.data(), v.data() + v.size());
        return *this;
    }
    operator std::vector<T>() const { return std::vector<T>(begin(), end()); }

    size_t size() const { return block ? block->n : 0; }
    bool empty() const { return size() == 0; }
    T* data()
    {
        own();
        return block ? values(block) : nullptr;
    }
    const T* data() const { return block ? values(block) : nullptr; }
    T* begin() { return data(); }
    T* end() { return data() + size(); }
    const T* begin() const { return data(); }
    const T* end() const { return data() + size(); }
    T& operator[](size_t i) { return data()[i]; }
    const T& operator[](size_t i) const { return data()[i]; }

    void clear()
    {
        if (shared())
            block = nullptr;
        else if (block)
            block->n = 0;
    }
    void reserve(size_t m)
    {
        if (m > capacity())
            grow(m);
    }
    void resize(size_t m)
    {
        if (m == 0)
            return clear();
        reserve(m);
        std::fill(data() + std::min(size(), m), data() + m, T{});
        block->n = uint32_t(m);
    }
    void assign(size_t m, const T& value)
    {
        clear();
        resize(m);
        std::fill(begin(), end(), value);
    }
    // The values from first to last, which may lie in this vector.
    void assign(const T* first, const T* last)
    {
        const size_t m = size_t(last - first);
        if (m == 0)
            return clear();
        if (m > capacity()) {
            Header* b = allocate(m);
            std::memcpy(values(b), first, m * sizeof(T));
            release();
            block = b;
        } else {
            std::memmove(values(block), first, m * sizeof(T));
        }
        block->n = uint32_t(m);
    }
    void push_back(const T& value)
    {
        const T v = value;
        if (size() >= capacity())
            grow(std::max<size_t>(4, 2 * size()));
        values(block)[block->n++] = v;
    }
    // Appends first to last; at is end().
    template <class It> void insert(T*, It first, It last)
    {
        const size_t m = size_t(std::distance(first, last));
        if (m == 0)
            return;
        if (size() + m > capacity())
            grow(std::max(size() + m, 2 * size()));
        std::copy(first, last, values(block) + block->n);
        block->n += uint32_t(m);
    }

protected:
    struct Header {
        uint32_t n, cap;
    };
    // Names the constant block b (capacity 0, its values after it) instead of this vector's.
    void share(const Header* b)
    {
        release();
        block = const_cast<Header*>(b);
    }
    bool shared() const { return block && block->cap == 0; }

private:
    static T* values(Header* b) { return reinterpret_cast<T*>(b + 1); }
    static const T* values(const Header* b) { return reinterpret_cast<const T*>(b + 1); }
    size_t capacity() const { return block ? block->cap : 0; }
    static Header* allocate(size_t m)
    {
        if (m > UINT32_MAX)
            throw std::bad_alloc();
        auto* b = static_cast<Header*>(std::malloc(sizeof(Header) + m * sizeof(T)));
        if (!b)
            throw std::bad_alloc();
        b->n = 0, b->cap = uint32_t(m);
        return b;
    }
    void copy(const Sparse& o)
    {
        if (o.shared())
            share(o.block);
        else
            assign(o.begin(), o.end());
    }
    // Room for m values, keeping the first m (a constant block may hold more than its room).
    void grow(size_t m)
    {
        Header* b = allocate(m);
        if (block) {
            b->n = uint32_t(std::min<size_t>(block->n, m));
            if (b->n)
                std::memcpy(values(b), values(block), size_t(b->n) * sizeof(T));
        }
        release();
        block = b;
    }
    // A constant block becomes this vector's own before a change through a pointer.
    void own()
    {
        if (shared())
            grow(block->n);
    }
    void release()
    {
        if (block && block->cap)
            std::free(block);
        block = nullptr;
    }
    Header* block = nullptr;
};

// A primitive's triangles as index triples: a polygon of three points, the most common face of
// a scene, names the one constant triple 0 1 2 and pays a word for its list.
class Triangles : public Sparse<uint32_t> {
public:
    Triangles() = default;
    Triangles(const Triangles&) = default;
    Triangles(Triangles&&) noexcept = default;
    Triangles& operator=(const Triangles&) = default;
    Triangles& operator=(Triangles&&) noexcept = default;
    Triangles& operator=(const std::vector<uint32_t>& v)
    {
        Sparse::operator=(v);
        settle();
        return *this;
    }
    void push_back(uint32_t t)
    {
        Sparse::push_back(t);
        settle();
    }
    template <class It> void insert(uint32_t* at, It first, It last)
    {
        Sparse::insert(at, first, last);
        settle();
    }

private:
    struct Single {
        Header header;
        uint32_t corners[3];
    };
    static const Single single;
    void settle()
    {
        const uint32_t* t = std::as_const(*this).data();
        if (size() == 3 && !shared() && t[0] == 0 && t[1] == 1 && t[2] == 2)
            share(&single.header);
    }
};
inline const Triangles::Single Triangles::single{{3, 0}, {0, 1, 2}};

// A transform's matrix held apart, one pointer in its primitive and shared by the primitive's
// copies: most primitives have none.
class Placement {
public:
    Placement() = default;
    Placement(const Placement& o) : block(o.block)
    {
        if (block)
            block->refs.fetch_add(1, std::memory_order_relaxed);
    }
    Placement(Placement&& o) noexcept : block(o.block) { o.block = nullptr; }
    ~Placement() { reset(); }
    Placement& operator=(Placement o) noexcept
    {
        std::swap(block, o.block);
        return *this;
    }
    void set(const double m[16])
    {
        auto* b = new Block;
        std::memcpy(b->m, m, sizeof b->m);
        reset();
        block = b;
    }
    void reset()
    {
        if (block && block->refs.fetch_sub(1, std::memory_order_acq_rel) == 1)
            delete block;
        block = nullptr;
    }
    const double* data() const { return block->m; }

private:
    struct Block {
        double m[16];
        std::atomic<uint32_t> refs{1};
    };
    Block* block = nullptr;
};

// Property values of a primitive: for each property set, its slot, then its words.
// A polygon or mesh holds its triangles as index triples into positions (and normals, when
// given), and two texture coordinates per vertex.
// What few primitives have: vertex normals and texture coordinates, property values, a
// transform, a texture space, contents and an exact surface, in one block.
struct Rare {
    Sparse<double> normals, uv;
    Sparse<uint32_t> properties;
    Placement placement;
    LiShader space = 0;
    Sparse<LiProperty> contents;
    SurfaceSlot surface;
};

struct Primitive {
    int32_t type = 0; // 1 polygon, 2 polyline, 3 mesh
    int8_t sides = 2; // 1 or 2; kept beside type, as the record is one of every face of a scene
    bool transformed = false;
    Packed<double, 9> positions; // a triangle's in the record
    Triangles triangles;
    LiMaterial material = 0;
    Apart<Rare> rare;
    const double* matrix() const { return rare->placement.data(); }
};

struct Reference {
    LiPrimitive primitive = 0;
    LiReference next = 0, previous = 0;
    uint64_t chain = 0; // every reference of one chain has the same
};

struct Transform {
    double m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
};

struct Argument {
    Name name; // never empty
    Value value;
};

// A shader's arguments in the order they were set: the first in the record itself (most shaders
// have one), the others in a block of their own.
class Arguments {
public:
    Arguments() = default;
    Arguments(Arguments&&) noexcept = default;
    Arguments& operator=(Arguments&&) noexcept = default;
    Arguments(const Arguments& o)
        : first(o.first), rest(o.rest ? std::make_unique<std::vector<Argument>>(*o.rest) : nullptr)
    {
    }
    Arguments& operator=(const Arguments& o)
    {
        if (this != &o)
            *this = Arguments(o);
        return *this;
    }
    size_t size() const { return first.name.empty() ? 0 : 1 + (rest ? rest->size() : 0); }
    void push_back(Argument&& a)
    {
        if (first.name.empty())
            first = std::move(a);
        else {
            if (!rest)
                rest = std::make_unique<std::vector<Argument>>();
            rest->push_back(std::move(a));
        }
    }
    template <class A, class Of> struct Iterator {
        Of* of;
        size_t i;
        A& operator*() const { return i == 0 ? of->first : (*of->rest)[i - 1]; }
        A* operator->() const { return &**this; }
        Iterator& operator++()
        {
            ++i;
            return *this;
        }
        bool operator==(const Iterator& o) const { return i == o.i; }
    };
    Iterator<Argument, Arguments> begin() { return {this, 0}; }
    Iterator<Argument, Arguments> end() { return {this, size()}; }
    Iterator<const Argument, const Arguments> begin() const { return {this, 0}; }
    Iterator<const Argument, const Arguments> end() const { return {this, size()}; }

private:
    Argument first;
    std::unique_ptr<std::vector<Argument>> rest;
};

struct Shader {
    int32_t shader_class = 0;
    Name name;
    Arguments arguments;
};

// A material's shaders, one of a class at most: the classes held in a mask, their shaders in
// class order; a material of one shader keeps it in its record (word), one of more a block
// of them (word its address).
struct Material {
    Material() = default;
    Material(const Material& o) : classes(o.classes), word(o.word)
    {
        if (o.count() > 1) {
            LiShader* b = allocate(o.count());
            std::copy(o.block(), o.block() + o.count(), b);
            word = uint64_t(reinterpret_cast<uintptr_t>(b));
        }
    }
    Material(Material&& o) noexcept : classes(o.classes), word(o.word) { o.classes = 0, o.word = 0; }
    Material& operator=(Material o) noexcept
    {
        std::swap(classes, o.classes);
        std::swap(word, o.word);
        return *this;
    }
    ~Material()
    {
        if (count() > 1)
            std::free(block());
    }
    // The shader of class index c (class - LI_SHADER_COLOUR, 0 to 7), 0 for none.
    LiShader shader(int32_t c) const { return classes >> c & 1 ? held()[before(c)] : 0; }
    void set_shader(int32_t c, LiShader s)
    {
        const size_t at = before(c), n = count();
        if (classes >> c & 1) {
            (n > 1 ? block() : &word)[at] = s;
            return;
        }
        if (n == 0)
            word = s;
        else {
            LiShader* b = allocate(n + 1);
            const LiShader* old = held();
            std::copy(old, old + at, b);
            b[at] = s;
            std::copy(old + at, old + n, b + at + 1);
            if (n > 1)
                std::free(block());
            word = uint64_t(reinterpret_cast<uintptr_t>(b));
        }
        classes = uint8_t(classes | 1u << c);
    }

private:
    static LiShader* allocate(size_t n)
    {
        auto* b = static_cast<LiShader*>(std::malloc(n * sizeof(LiShader)));
        if (!b)
            throw std::bad_alloc();
        return b;
    }
    size_t count() const { return size_t(__builtin_popcount(classes)); }
    LiShader* block() const { return reinterpret_cast<LiShader*>(uintptr_t(word)); }
    const LiShader* held() const { return count() > 1 ? block() : &word; }
    size_t before(int32_t c) const { return size_t(__builtin_popcount(classes & ((1u << c) - 1))); }
    uint8_t classes = 0;
    LiShader word = 0;
};

struct ShaderList {
    std::vector<LiShader> shaders;
};

struct State {
    bool initialised = false, started = false;
    LiStatus last = LI_STATUS_OK;
    Table<Driver> drivers{LI_KIND_DRIVER};
    Table<View> views{LI_KIND_VIEW};
    Table<Property> properties{LI_KIND_PROPERTY};
    Table<Primitive> primitives{LI_KIND_PRIMITIVE};
    Table<Reference> references{LI_KIND_REFERENCE};
    Table<Transform> transforms{LI_KIND_TRANSFORM};
    Table<Shader> shaders{LI_KIND_SHADER};
    Table<Material> materials{LI_KIND_MATERIAL};
    Table<ShaderList> shader_lists{LI_KIND_SHADER_LIST};
    Table<Image> images{LI_KIND_IMAGE};
    Table<SurfaceClass> surface_classes{LI_KIND_SURFACE_CLASS};
    Table<FaceEdge> face_edges{LI_KIND_FACE_EDGE};
    Table<FaceLoop> face_loops{LI_KIND_FACE_LOOP};
    int32_t image_width = 0, image_height = 0;
    std::map<int32_t, Value> controls;
    std::map<int32_t, LiFunction> callbacks;
    LiDriver current_driver = 0;
    LiView current_view = 0;
    LiReference scene = 0;
    // Moves on with every change of a chain, of the scene list or of a primitive's shape; the
    // ray scene is kept while it stays.
    uint64_t epoch = 1;
    // Moves on with every change of a shader or a material (shading) and of a primitive's
    // material or texture space (assignment): the ray scene's looks and textures are kept while
    // both stay.
    uint64_t shading = 1, assignment = 1;
    // The epoch and scene list whose surfaces were last brought to their tolerance.
    uint64_t refined_epoch = 0;
    LiReference refined_scene = 0;
    LiShader background = 0, foreground = 0;
    // Sizes of the chains by label; labels of chains gone are given again.
    std::vector<int64_t> chain_size;
    std::vector<uint64_t> free_chains;
    uint64_t new_chain()
    {
        if (!free_chains.empty()) {
            const uint64_t c = free_chains.back();
            free_chains.pop_back();
            chain_size[c] = 1;
            return c;
        }
        chain_size.push_back(1);
        return chain_size.size() - 1;
    }
    void drop_chain(uint64_t c)
    {
        chain_size[c] = 0;
        free_chains.push_back(c);
    }
    bool modez = false, auto_axis_xy = false;
    std::string failing;
    bool journal = false;
    std::vector<const char*> calls;
};

State& state();

// Entry of every kit call: notes it in the journal; false when the call must fail (the
// failure switch names it), the status then set. Ready also wants an initialised kit.
bool enter(const char* name);
bool ready(const char* name);
// Stores a new primitive and runs the create callback of every property; status OK.
LiPrimitive add_primitive(Primitive&& p);
// Sets the last status and gives it.
LiStatus status(LiStatus s);
// Frees every object the kit holds.
void free_everything();

// The ray device and scene: made at the start, freed at the stop.
void scene_start();
void scene_stop();
// The box of the current scene list's vertices: false when it has none.
bool scene_box(double lo[3], double hi[3]);
// A view's automatic near and far from that box.
void auto_clip(View& v);
// The ray scene of the current list (an RTCScene), built unless it is kept.
LiStatus ray_scene(void** scene);
// The threads that cast rays.
int32_t threads();
// p moved by the 4 x 4 matrix m (rows first).
void transform_point(const double* m, const double* p, double* out);

// The camera of a view: eye, unit forward, right and up; image scale in scene units a pixel (a
// perspective's at unit depth).
struct Camera {
    double eye[3], f[3], r[3], u[3];
    bool parallel;
    double scale, aspect, near_depth, far_depth;
    int32_t width, height;
};
Camera camera_of(const View& v);

// One visible line of a vector image: the primitive it belongs to, its ends x, y, z, w.
struct VectorLine {
    LiPrimitive primitive;
    double a[4], b[4];
};
// The visible lines of the current list through the camera, sent as a vector image.
LiStatus hidden_lines(LiDriver h, const Driver& d, const Camera& c);
// The lines found and kept visible, without a driver: for tests and the benchmark.
LiStatus visible_lines(const Camera& c, std::vector<VectorLine>& out);

// A triangulation of a polygon with holes in its plane: loops of points (x, y, z triples), the
// first the outline. Gives index triples into the loops' points taken in order, and two
// coordinates in the plane for each point. False for a polygon with no area.
bool triangulate(const std::vector<std::vector<const double*>>& loops, std::vector<uint32_t>& triangles,
                 std::vector<double>& plane);

// The (u, v) of every vertex of a primitive: a polygon's are its points' coordinates in its
// plane, as triangulate gives them, made when asked (zeros for a polygon with no area); other
// primitives keep theirs. Points into the primitive or into scratch.
const double* uv_of(const Primitive& p, std::vector<double>& scratch);

// The image through one program driver, row y given by row(y) (null: the row could not be
// made, the image ends with LI_STATUS_NO_MEMORY). The first failing status ends it;
// image_end and display_end always run.
LiStatus send_rows(LiDriver h, const Driver& d, int32_t width, int32_t height,
                   const std::function<const uint8_t*(int32_t)>& row);
// A vector image through one program driver: prim_geometry before the lines of each primitive,
// then their line4.
LiStatus send_vector(LiDriver h, const Driver& d, int32_t width, int32_t height, const std::vector<VectorLine>& lines);
// The open files of the file drivers enabled since the last LiDriverSet, by driver name.
std::vector<std::pair<std::string, FILE*>> enabled_files();

// The file drivers' writers: the whole image into the open file in the kind of the driver
// named; LI_STATUS_NO_MEMORY when a write fails, LI_STATUS_NOT_FOUND for another name.
LiStatus write_image_file(const std::string& driver, FILE* file, const Image& image);
// The palette index of one pixel by a driver's utilities.
int32_t palette_index(const ImageUtils& u, int32_t x, int32_t y, const uint8_t* rgb);

} // namespace rkit

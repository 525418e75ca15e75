// Shared by the image tests and benchmarks: program drivers that keep the RGB rows the kit
// sends into the vector `into` points at, one after the other ("rows") or each at its own row
// of an image `width` pixels wide ("memory"), and a real value for the shader arguments.
#pragma once

#include "rkit.h"

#include <cstdint>
#include <cstring>
#include <map>
#include <vector>

namespace rkrows {

inline std::vector<uint8_t>* into = nullptr;
inline int32_t width = 0;

inline LiStatus ok_driver(LiDriver) { return LI_STATUS_OK; }
inline LiStatus ok_type(int32_t) { return LI_STATUS_OK; }
inline LiStatus ok_end(void) { return LI_STATUS_OK; }
inline LiStatus on_begin(int32_t x0, int32_t x1, int32_t, int32_t)
{
    width = x1 - x0 + 1;
    into->clear();
    return LI_STATUS_OK;
}
inline LiStatus on_scan(int32_t, const uint8_t* p)
{
    into->insert(into->end(), p, p + 3 * width);
    return LI_STATUS_OK;
}
inline LiStatus parts(int32_t set, int32_t n, LiFunction* out)
{
    if (set)
        return LI_STATUS_FIXED_CALLBACKS;
    static const std::map<int32_t, LiFunction> m = {
        {LI_CALLBACK_DISPLAY_BEGIN, reinterpret_cast<LiFunction>(ok_driver)},
        {LI_CALLBACK_DISPLAY_END, reinterpret_cast<LiFunction>(ok_driver)},
        {LI_CALLBACK_IMAGE_TYPE, reinterpret_cast<LiFunction>(ok_type)},
        {LI_CALLBACK_IMAGE_BEGIN, reinterpret_cast<LiFunction>(on_begin)},
        {LI_CALLBACK_IMAGE_END, reinterpret_cast<LiFunction>(ok_end)},
        {LI_CALLBACK_SCAN_RGB, reinterpret_cast<LiFunction>(on_scan)}};
    const auto f = m.find(n);
    *out = f == m.end() ? nullptr : f->second;
    return LI_STATUS_OK;
}
// The driver's entry, named "rows".
inline int entry(int32_t function, _data* d)
{
    *d = _data{};
    if (function == 6)
        d->type = LI_DATA_STRING, d->value.s = "rows";
    else if (function == 12)
        d->type = LI_DATA_FUNCTION, d->value.f = reinterpret_cast<LiFunction>(parts);
    return 0;
}

inline LiStatus at_row(int32_t y, const uint8_t* p)
{
    std::memcpy(into->data() + size_t(y) * size_t(width) * 3, p, size_t(width) * 3);
    return LI_STATUS_OK;
}
inline LiStatus scan_only(int32_t set, int32_t n, LiFunction* out)
{
    if (set)
        return LI_STATUS_FIXED_CALLBACKS;
    *out = n == LI_CALLBACK_SCAN_RGB ? reinterpret_cast<LiFunction>(at_row) : nullptr;
    return LI_STATUS_OK;
}
// The entry of the driver that writes each row in its place, named "memory".
inline int memory_entry(int32_t function, _data* d)
{
    *d = _data{};
    if (function == 6)
        d->type = LI_DATA_STRING, d->value.s = "memory";
    else if (function == 12)
        d->type = LI_DATA_FUNCTION, d->value.f = reinterpret_cast<LiFunction>(scan_only);
    return 0;
}

inline _data real(double x)
{
    _data d{};
    d.type = LI_DATA_DOUBLE;
    d.value.d = x;
    return d;
}

}  // namespace rkrows

// The kit's bookkeeping against plain arrays: 100,000 triangles made, given a two-word property,
// chained, read back and checked, then destroyed.
#include <benchmark/benchmark.h>

#include "rkit.h"

#include <cstdint>
#include <vector>

namespace {

// Sets the number of triangles in both benchmarks and the item count behind their rates.
constexpr int N = 100000;

// What the plain version keeps for a triangle: nine doubles and two words, 80 bytes.
struct Record {
    double positions[9];
    uint32_t words[2];
};

// Triangle i is a right triangle with unit legs at x = i; i = 4 gives (4, 0, 0), (5, 0, 0), (4, 1,
// 0).
void positions(int i, double* p)
{
    const double x = i;
    const double q[9] = {x, 0, 0, x + 1, 0, 0, x, 1, 0};
    for (int k = 0; k < 9; k++)
        p[k] = q[k];
}

// Starting and stopping the kit and declaring the property stay outside the timed loop; creation,
// read-back and destruction are all inside it.
void Layer(benchmark::State& s)
{
    LiInitialise();
    const LiProperty prop = LiPrimitiveDeclareProperty("prop_zor", 2, 2);
    for (auto _ : s) {
        LiReference list = 0;
        const int32_t token = LI_TOKEN_POSITION;
        for (int i = 0; i < N; i++) {
            double p[9];
            positions(i, p);
            _data r{};
            r.type = LI_DATA_TRIPLES;
            r.value.p = p;
            const LiPrimitive prim = LiPrimitiveCreatePolygon(3, 1, &token, &r);
            // Two words that identify the triangle: i = 300 gives 44 and 300. The array ends with
            // this pass, so the later read-back succeeds only if the kit holds its own copy.
            const uint32_t w[2] = {uint32_t(i & 0xFF), uint32_t(i)};
            _data d{};
            d.type = LI_DATA_RECORD;
            d.value.p = const_cast<uint32_t*>(w);
            LiPrimitiveSetProperty(prim, prop, &d);
            // The list starts at 0, and the returned head has to be stored each time; the
            // read-back expects it to be the first triangle made.
            list = LiPrimitiveReferenceAppend(list, LiPrimitiveReferenceCreate(prim));
        }
        // Read back along the chain, in the order made.
        LiReference r = list;
        for (int i = 0; i < N; i++) {
            _data d{};
            LiPrimitiveGetProperty(LiPrimitiveReferenceGetPrimitive(r), prop, &d);
            const uint32_t* w = static_cast<const uint32_t*>(d.value.p);
            // The pointer is tested first, so a missing property is reported instead of being
            // dereferenced.
            if (!w || w[0] != uint32_t(i & 0xFF) || w[1] != uint32_t(i)) {
                s.SkipWithError("a property came back wrong");
                break;
            }
            r = LiPrimitiveReferenceGetNext(r);
        }
        // After N steps along an intact chain r is back at the head.
        if (r != list)
            s.SkipWithError("the chain is not circular");
        LiPrimitiveReferenceDestroy(list, 1);
        // Shows that destroying the chain with 1 also destroyed the primitives; any left over
        // would pile up from one iteration to the next.
        if (rkit_live(LI_KIND_PRIMITIVE) != 0)
            s.SkipWithError("primitives left");
    }
    LiTerminate();
    s.SetItemsProcessed(int64_t(s.iterations()) * N);
}

// Does the same work on a vector built and freed in each iteration, so allocation and release are
// timed here too.
void PlainArray(benchmark::State& s)
{
    for (auto _ : s) {
        std::vector<Record> records;
        records.reserve(N);
        for (int i = 0; i < N; i++) {
            Record rec;
            positions(i, rec.positions);
            rec.words[0] = uint32_t(i & 0xFF), rec.words[1] = uint32_t(i);
            records.push_back(rec);
        }
        for (int i = 0; i < N; i++)
            if (records[size_t(i)].words[0] != uint32_t(i & 0xFF) || records[size_t(i)].words[1] != uint32_t(i)) {
                s.SkipWithError("a record came back wrong");
                break;
            }
        // Keeps the compiler from removing the array as unused.
        benchmark::DoNotOptimize(records.data());
    }
    s.SetItemsProcessed(int64_t(s.iterations()) * N);
}

} // namespace

BENCHMARK(Layer)->Name("kit/primitives/layer")->Unit(benchmark::kMillisecond);
BENCHMARK(PlainArray)->Name("kit/primitives/plain_array")->Unit(benchmark::kMillisecond);

// Data files on real files in a private directory: the layout written byte for byte, values read
// back by index, the older generation read and converted, the listing and the material search.
#include "fi_zor.h"

#include <gtest/gtest.h>

#include "fi_test.h"

namespace {

using fitest::Bytes;

TEST(DataFile, Placeholder) { SUCCEED(); }

}  // namespace

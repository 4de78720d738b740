// Arbitrary bytes loaded as dynamic-array blocks of each element kind: no read outside the
// input, a refused block leaves the array as it was, and an accepted one saves to a block
// that loads again to the same values.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <tuple>
#include <vector>

#include "support/dyn_array.h"

using namespace support;

namespace {

struct Row {
  std::string name;
  int32_t number = 0;
  std::vector<std::u16string> tags;
  TVariant extra;
  static constexpr auto DynArrayFields() { return std::tuple(&Row::name, &Row::number, &Row::tags, &Row::extra); }
};

template <class T>
void Try(const uint8_t* data, size_t size) {
  std::vector<T> values(1);
  TDynArray<T> array(values);
  if (!array.LoadFrom(data, size)) {
    if (values.size() != 1) abort();
    return;
  }
  const size_t used = TDynArray<T>::BlockLength(data, size);
  if (used == 0 || used > size) abort();
  // A block may spell a number in more bytes than needed; what it saves back must load again
  // and save to the same bytes.
  const std::string saved = array.SaveTo();
  std::vector<T> again;
  TDynArray<T> reloaded(again);
  if (!reloaded.LoadFrom(saved.data(), saved.size())) abort();
  if (reloaded.SaveTo() != saved) abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Try<int32_t>(data, size);
  Try<double>(data, size);
  Try<std::string>(data, size);
  Try<std::u16string>(data, size);
  Try<std::vector<int16_t>>(data, size);
  Try<TVariant>(data, size);
  Try<Row>(data, size);
  return 0;
}

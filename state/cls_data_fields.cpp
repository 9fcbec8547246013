#include "state/cls_data_fields.h"

#include <utility>

namespace cls_data_fields {
namespace {

// A copy of every field made during dynamic initialization. ClsData is
// constant-initialized, before any code runs, so the copy holds the class
// defaults: no initializer of the program writes to ClsData.
const auto kClassDefaults =
    std::apply([](const auto&... f) { return std::make_tuple(*f.field...); }, kFields);

}  // namespace

void ResetToClassDefaults() {
  [&]<std::size_t... K>(std::index_sequence<K...>) {
    ((*std::get<K>(kFields).field = std::get<K>(kClassDefaults)), ...);
  }
  (std::make_index_sequence<std::tuple_size_v<decltype(kFields)>>());
}

}  // namespace cls_data_fields

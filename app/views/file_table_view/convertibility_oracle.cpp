#include "app/views/file_table_view/convertibility_oracle.h"

namespace brivane {
namespace {

ConvertibilityOracle* current_oracle = nullptr;

}  // namespace

ConvertibilityOracle* ConvertibilityOracle::installed() {
  return current_oracle;
}

void ConvertibilityOracle::install(ConvertibilityOracle* oracle) {
  current_oracle = oracle;
}

}  // namespace brivane

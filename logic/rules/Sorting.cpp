#include "logic/rules/Sorting.h"

#include <utility>

namespace xq::druvan {

namespace {

void swapBytes(unsigned char* a, unsigned char* b, int32_t size) {
  if (a == b) return;
  for (int32_t k = 0; k < size; ++k) std::swap(a[k], b[k]);
}

}  // namespace

// Quicksort with the range's first element as pivot: greater elements are swapped to
// the shrinking end of the range, the pivot then goes just before the scan's stop,
// the front part recurses and the loop continues on the back part.
void sortByComparator(void* base, int32_t elementSize, SortComparator comparator, int32_t lo, int32_t hi,
                      void* context) {
  if (base == nullptr || elementSize <= 0 || comparator == nullptr) return;
  auto* bytes = static_cast<unsigned char*>(base);
  while (lo + elementSize < hi) {
    int32_t i = lo + elementSize;
    int32_t end = hi;
    while (i < end) {
      if (comparator(bytes + i, bytes + lo, context) > 0) {
        end -= elementSize;
        swapBytes(bytes + i, bytes + end, elementSize);
      } else {
        i += elementSize;
      }
    }
    swapBytes(bytes + lo, bytes + i - elementSize, elementSize);
    sortByComparator(base, elementSize, comparator, lo, i - elementSize, context);
    lo = end;
  }
}

}  // namespace xq::druvan

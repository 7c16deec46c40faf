#pragma once
// The program's own generic quicksort. The order it leaves among equal elements is
// part of the ranking's and the plan searches' results, so it must not change.

#include <cstdint>

namespace xq::druvan {

// Called as (element, pivot, context).
using SortComparator = int32_t (*)(const void* element, const void* pivot, void* context);

// Sorts the elements between byte offsets lo (inclusive) and hi (exclusive) of base.
void sortByComparator(void* base, int32_t elementSize, SortComparator comparator, int32_t lo, int32_t hi,
                      void* context);

}  // namespace xq::druvan

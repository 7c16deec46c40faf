#pragma once

#include <cstdint>
#include <cstdlib>
#include <type_traits>
#include <utility>

namespace xq::druvan {

// A working array of plain records that grows by realloc: {count, data}. It
// owns its data; the elements are never constructed or destroyed, only
// zero-initialised when they are added, so T must be a plain record.
template <typename T>
struct GrowArray {
  static_assert(std::is_trivially_copyable<T>::value, "GrowArray holds plain records");

  std::int32_t count = 0;
  T* data = nullptr;

  GrowArray() = default;
  GrowArray(const GrowArray&) = delete;
  GrowArray& operator=(const GrowArray&) = delete;
  GrowArray(GrowArray&& other) noexcept
      : count(std::exchange(other.count, 0)), data(std::exchange(other.data, nullptr)) {}
  GrowArray& operator=(GrowArray&& other) noexcept {
    if (this != &other) {
      std::free(data);
      count = std::exchange(other.count, 0);
      data = std::exchange(other.data, nullptr);
    }
    return *this;
  }
  ~GrowArray() { std::free(data); }

  T& operator[](std::int32_t i) { return data[i]; }
  const T& operator[](std::int32_t i) const { return data[i]; }
  T* begin() { return data; }
  T* end() { return data + count; }
  const T* begin() const { return data; }
  const T* end() const { return data + count; }
};

// Grows the array by n elements (n may be negative to shrink it) and returns
// the first new one, zero-initialised. Shrinking to no elements frees the data
// and returns null; so does shrinking by any amount. When the memory cannot be
// had the array is left as it was and null is returned.
template <typename T>
T* growArray(GrowArray<T>& array, std::int32_t n) {
  const std::int32_t oldCount = array.count;
  const std::int32_t newCount = oldCount + n;
  if (newCount <= 0) {
    std::free(array.data);
    array.data = nullptr;
    array.count = 0;
    return nullptr;
  }
  void* grown = std::realloc(static_cast<void*>(array.data), static_cast<std::size_t>(newCount) * sizeof(T));
  if (grown == nullptr) return nullptr;
  array.data = static_cast<T*>(grown);
  array.count = newCount;
  if (n <= 0) return nullptr;
  for (std::int32_t i = oldCount; i < newCount; ++i) array.data[i] = T{};
  return array.data + oldCount;
}

}  // namespace xq::druvan

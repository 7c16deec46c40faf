#pragma once
// Finds an element's class from its type id.

#include <cstdint>

#include "presentation/board/BasePaintPiece.h"

// The element as its class when it has the type id, else null.
template <class T>
T* elementAs(BasePaintPiece* element, int32_t type) {
  return element != nullptr && element->type == type ? dynamic_cast<T*>(element) : nullptr;
}

template <class T>
const T* elementAs(const BasePaintPiece* element, int32_t type) {
  return element != nullptr && element->type == type ? dynamic_cast<const T*>(element) : nullptr;
}

#pragma once

#include "audio/except.h"

namespace vox::util {

// Owning pointer to an implementation object; reaching through a null one throws.
template <class T>
class safe_ptr {
 public:
  class exceptNull : public except::critical {
   public:
    exceptNull() : except::critical("safe_ptr == NULL") {}
  };

  safe_ptr() = default;
  explicit safe_ptr(T* pointer) : m_pointer(pointer) {}
  safe_ptr(const safe_ptr&) = delete;
  safe_ptr& operator=(const safe_ptr&) = delete;

  // The owned object's destructor may report a failure (a pool's leak check).
  ~safe_ptr() noexcept(false) { reset(nullptr); }

  T* operator->() const {
    if (m_pointer == nullptr) throw exceptNull();
    return m_pointer;
  }

  T* get() const noexcept { return m_pointer; }

  // Deletes the owned object and takes the new one.
  void reset(T* pointer) {
    T* doomed = m_pointer;
    m_pointer = pointer;
    delete doomed;
  }

 private:
  T* m_pointer = nullptr;
};

}  // namespace vox::util

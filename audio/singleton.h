#pragma once

#include "audio/except.h"

namespace vox::util {

// Holder of one process-wide object of class T, made by create and reached by instance.
template <class T>
class singleton {
 public:
  class exceptInvalid : public except::critical {
   public:
    exceptInvalid() : except::critical("singleton instance invalid") {}
  };

  class exceptValid : public except::critical {
   public:
    exceptValid() : except::critical("singleton instance already created") {}
  };

  // The instance; throws exceptInvalid while there is none.
  static T& instance() {
    if (m_instance == nullptr) throw exceptInvalid();
    return *m_instance;
  }

  // Makes the instance; throws exceptValid, replacing nothing, when one exists.
  static void create() {
    if (m_instance != nullptr) throw exceptValid();
    m_instance = new T;
  }

  static bool exists() noexcept { return m_instance != nullptr; }

  // Deletes the instance if there is one. The pointer is cleared first, so it is
  // null afterwards even when the destructor throws.
  static void destroy() {
    T* doomed = m_instance;
    m_instance = nullptr;
    delete doomed;
  }

 private:
  static inline T* m_instance = nullptr;
};

}  // namespace vox::util

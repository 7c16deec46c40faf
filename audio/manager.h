#pragma once

#include <cstddef>
#include <exception>
#include <list>
#include <string>

namespace vox::util {

// Base of a manager M of reference-counted objects of class T. There is at most
// one M at a time (m_instance); its objects live while a handle holds them.
// T's first field is the signed count `m_references`, 0 when made.
// Misuse is reported by throwing a std::string.
template <class M, class T>
class manager {
 public:
  // A handle to a managed object; counts as one holder of it.
  class reference {
   public:
    reference() = default;

    reference(const reference& other) : m_managed(other.m_managed) {
      if (m_managed != nullptr) ++m_managed->m_references;
    }

    // Lets go of the held object and takes the other's.
    reference& operator=(const reference& other) {
      if (manager::m_instance == nullptr) throw std::string("manager: m_instance\t== NULL");
      // Take the other object first, so that assigning a handle to itself
      // cannot destroy the object it is about to hold.
      T* taken = other.m_managed;
      if (taken != nullptr) ++taken->m_references;
      manager::m_instance->release(*this);
      m_managed = taken;
      return *this;
    }

    // A handle that outlives its manager is dropped without a word: a destructor
    // may run while an exception is in flight.
    ~reference() { reset(); }

    // Hands the handle back to the manager; throws when no manager exists.
    void release() {
      if (manager::m_instance == nullptr) throw std::string("manager: m_instance\t== NULL");
      manager::m_instance->release(*this);
    }

    // Like release, but never throws: without a manager the handle is simply emptied.
    void reset() noexcept {
      if (m_managed != nullptr && manager::m_instance != nullptr) manager::m_instance->release(*this);
      m_managed = nullptr;
    }

    T* operator->() const {
      if (m_managed == nullptr) throw std::string("manager::reference: m_managed\t== NULL");
      return m_managed;
    }

    T& operator*() const { return *operator->(); }

    bool empty() const noexcept { return m_managed == nullptr; }
    T* get() const noexcept { return m_managed; }

   private:
    friend class manager;

    explicit reference(T* object) : m_managed(object) { ++m_managed->m_references; }

    T* m_managed = nullptr;
  };

  manager(const manager&) = delete;
  manager& operator=(const manager&) = delete;

  // Destroys every listed object, whatever its count, and then reports the ones
  // that were still held. The report is held back while another exception is in
  // flight, and m_instance is cleared in every case so that no handle reaches a
  // destroyed manager.
  virtual ~manager() noexcept(false) {
    std::size_t leaked = 0;
    while (!m_objects.empty()) {
      T* object = m_objects.front();
      m_objects.pop_front();
      if (object->m_references != 0) ++leaked;
      delete object;
    }
    m_instance = nullptr;
    if (leaked != 0 && std::uncaught_exceptions() == 0) throw std::string("manager:\tleaked objects");
  }

  // Drops the handle's hold; the object is destroyed when its last holder lets go.
  // The handle is empty afterwards.
  virtual void release(reference& handle) {
    T* object = handle.m_managed;
    handle.m_managed = nullptr;
    if (object == nullptr) return;
    if (--object->m_references == 0) {
      m_objects.remove(object);
      delete object;
    }
  }

  // How many objects may exist at once; 0 means unlimited.
  virtual unsigned capacity() const { return 0; }

  // A handle to a new object, or an empty handle when the capacity is reached.
  reference create() {
    const unsigned limit = capacity();
    if (limit != 0 && m_objects.size() >= limit) return reference();
    return createunchecked();
  }

  // The one manager of this class, or null.
  static M* current() noexcept { return static_cast<M*>(m_instance); }

  // The one manager of this class; throws when there is none.
  static M& pool() {
    if (m_instance == nullptr) throw std::string("manager: m_instance\t== NULL");
    return *current();
  }

  // The managed objects in creation order.
  const std::list<T*>& objects() const noexcept { return m_objects; }

 protected:
  manager() {
    if (m_instance != nullptr) throw std::string("manager:\tm_instance != NULL");
    m_instance = this;
  }

  // A new object appended to the list, regardless of the capacity.
  reference createunchecked() {
    T* object = new T;
    m_objects.push_back(object);
    return reference(object);
  }

  // A further handle to a listed object.
  reference handleto(T* object) { return reference(object); }

  std::list<T*> m_objects;

 private:
  static inline manager* m_instance = nullptr;
};

}  // namespace vox::util

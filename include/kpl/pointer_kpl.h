#pragma once
// A holder that shares one object between several copies. All copies point at
// the same cell (the object's address) and the same count. A holder made by
// create() owns its object and destroys it with the last copy; one made by
// reset() only refers to an object that lives elsewhere.
//
// The count is a plain integer: a holder and all its copies stay on one thread.

#include <cstdint>

#include "kpl/assert_kpl.h"
#include "kpl/types_kpl.h"

namespace kpl {

template <class T>
class Pointer {
 public:
  Pointer() = default;

  Pointer(const Pointer& other) : m_cell(other.m_cell), m_count(other.m_count), m_owner(other.m_owner) {
    if (m_count != c_null) ++*m_count;
  }

  // The source arrives as a copy, so assigning a holder to itself never lets
  // the count touch zero on the way.
  Pointer& operator=(Pointer other) {
    release();
    m_cell = other.m_cell;
    m_count = other.m_count;
    m_owner = other.m_owner;
    if (m_count != c_null) ++*m_count;
    return *this;
  }

  ~Pointer() { release(); }

  // Refers to an object owned elsewhere; null leaves the holder empty.
  void reset(T* object) {
    release();
    if (object == c_null) return;
    m_cell = new T*(object);
    m_count = new std::int32_t(1);
  }

  // Makes a new default-constructed object that the holder owns.
  void create() {
    reset(new T());
    m_owner = true;
  }

// GCC 12 follows paths on which two holders of one count both reach zero,
// which the count rules out, and calls the second decrement a use after free.
#if defined(__GNUC__) && !defined(__clang__) && __GNUC__ >= 12
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wuse-after-free"
#endif
  // Drops this holder's share; the last share frees the cell and the count,
  // and destroys the object when the holder owns it.
  void release() {
    // The holder is empty before the object's destructor runs, so that
    // destructor never meets a half-released holder.
    T** cell = m_cell;
    std::int32_t* count = m_count;
    const bool owner = m_owner;
    m_cell = c_null;
    m_count = c_null;
    m_owner = false;
    if (count == c_null || --*count > 0) return;
    if (owner && *cell != c_null) delete *cell;
    delete count;
    delete cell;
  }
#if defined(__GNUC__) && !defined(__clang__) && __GNUC__ >= 12
#pragma GCC diagnostic pop
#endif

  T* pointer() const { return m_cell != c_null ? *m_cell : c_null; }

  // True when the object dies with the last copy of this holder.
  bool isOwner() const { return m_owner; }

  // The number of holders sharing the object; 0 for an empty holder.
  std::int32_t useCount() const { return m_count != c_null ? *m_count : 0; }

  T* operator->() const { return checked(); }
  T& operator*() const { return *checked(); }

 private:
  // Reaching through an empty holder is a programming error: report it, then
  // unwind to the operation that started the work.
  T* checked() const {
    if (!KPL_ASSERT(pointer() != c_null)) throw -1;
    return pointer();
  }

  T** m_cell = c_null;
  std::int32_t* m_count = c_null;
  bool m_owner = false;
};

}  // namespace kpl

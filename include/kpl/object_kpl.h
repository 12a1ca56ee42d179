#pragma once
// The root of the library's class tree: any derived object can be destroyed
// through a base pointer.

namespace kpl {

class Object {
 public:
  Object() = default;
  Object(const Object&) = default;
  Object& operator=(const Object&) = default;
  virtual ~Object();
};

}  // namespace kpl

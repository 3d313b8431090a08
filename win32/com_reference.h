#pragma once

#include <unknwn.h>

namespace kobrana::win32 {

/// Holds one reference of a COM object and gives it back when it goes, so that every object a
/// dialog made is released before the command that showed it returns.
template <typename Interface>
class ComReference {
  public:
    ComReference() = default;
    ComReference(const ComReference&) = delete;
    ComReference& operator=(const ComReference&) = delete;
    ~ComReference() {
        if (object_ != nullptr) object_->Release();
    }
    Interface* operator->() const { return object_; }
    Interface* get() const { return object_; }
    Interface** out() { return &object_; }
    explicit operator bool() const { return object_ != nullptr; }

  private:
    Interface* object_ = nullptr;
};

}  // namespace kobrana::win32

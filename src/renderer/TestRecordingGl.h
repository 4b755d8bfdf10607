#pragma once

// A Gl that records the calls made on it instead of drawing. Integer and
// float arguments are kept as numbers; names it hands out (from glGen* and
// glCreate*) count up from 1 and are recorded too, as are the names handed
// to glDelete*. Every status query answers success.

#include <cstddef>
#include <cstdint>
#include <ostream>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/gpu/Gl.h"

namespace nimbrel::renderer::testing {

struct GlCall {
  std::string name;
  std::vector<double> numbers;

  friend bool operator==(const GlCall&, const GlCall&) = default;
  friend void PrintTo(const GlCall& call, std::ostream* out) {
    *out << call.name << "(";
    for (std::size_t i = 0; i < call.numbers.size(); ++i) *out << (i == 0 ? "" : ", ") << call.numbers[i];
    *out << ")";
  }
};

class RecordingGl final : public platform::gpu::Gl {
 private:
  template <class Result>
  auto record(const char* name) {
    return [this, name](auto... arguments) -> Result {
      GlCall& call = calls.emplace_back(GlCall{name, {}});
      (take(call, arguments), ...);
      if constexpr (std::is_pointer_v<Result>) {
        // A fence.
        call.numbers.push_back(next_name_);
        return reinterpret_cast<Result>(std::uintptr_t{next_name_++});
      } else if constexpr (!std::is_void_v<Result>) {
        const std::string_view method = name;
        if (method == "getError" || method == "getGraphicsResetStatus") return GL_NO_ERROR;
        if (method == "checkFramebufferStatus") return GL_FRAMEBUFFER_COMPLETE;
        if (method == "clientWaitSync") return GL_ALREADY_SIGNALED;
        call.numbers.push_back(next_name_);
        return next_name_++;
      }
    };
  }

  template <class T>
  void take(GlCall& call, T argument) {
    if constexpr (std::is_arithmetic_v<T>) {
      call.numbers.push_back(static_cast<double>(argument));
    } else if constexpr (std::is_same_v<T, GLuint*>) {
      *argument = next_name_++;
      call.numbers.push_back(*argument);
    } else if constexpr (std::is_same_v<T, const GLuint*>) {
      call.numbers.push_back(*argument);
    } else if constexpr (std::is_same_v<T, GLint*>) {
      *argument = GL_TRUE;
    }
    // Other pointers are data the recorder neither reads nor writes.
  }

 public:
#define NIMBREL_GL_RECORD(result, method, function, parameters, arguments) \
  result method parameters noexcept override { return record<result>(#method) arguments; }
  NIMBREL_GL_CALLS(NIMBREL_GL_RECORD)
#undef NIMBREL_GL_RECORD

  std::vector<GlCall> calls;

  // The calls named `name`.
  std::vector<GlCall> callsNamed(const std::string& name) const {
    std::vector<GlCall> found;
    for (const GlCall& call : calls) {
      if (call.name == name) found.push_back(call);
    }
    return found;
  }

 private:
  GLuint next_name_ = 1;
};

}  // namespace nimbrel::renderer::testing

/*
 * Implements Gl by passing each call in NIMBREL_GL_CALLS straight to its GL function, through one
 * stateless object that systemGl() shares.
 */
#define GL_GLEXT_PROTOTYPES
#include "platform/gpu/Gl.h"

namespace nimbrel::platform::gpu {
namespace {

class SystemGl final : public Gl {
 public:
#define NIMBREL_GL_FORWARD(result, method, function, parameters, arguments) \
  result method parameters noexcept override { return function arguments; }
  NIMBREL_GL_CALLS(NIMBREL_GL_FORWARD)
#undef NIMBREL_GL_FORWARD
};

}  // namespace

Gl& systemGl() noexcept {
  static SystemGl gl;
  return gl;
}

}  // namespace nimbrel::platform::gpu

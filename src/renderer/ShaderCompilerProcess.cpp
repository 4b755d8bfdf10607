#include "renderer/ShaderCompilerProcess.h"

#include <glslang/Include/glslang_c_interface.h>

namespace nimbrel::renderer {

// Never finalised: the tables live as long as the process, and each compile
// holds its own reference besides.
Result<void> initShaderCompilerProcess() noexcept {
  if (glslang_initialize_process() == 0) return fail(Error::GlslangInitFailed);
  return {};
}

}  // namespace nimbrel::renderer

#pragma once

// The shader compiler's process-wide tables, set up once at start-up so that
// no renderer thread pays for them on its first custom shader.

#include "base/Error.h"

namespace nimbrel::renderer {

// GlslangInitFailed when the compiler refuses.
[[nodiscard]] Result<void> initShaderCompilerProcess() noexcept;

}  // namespace nimbrel::renderer

/*
 * Writes a diagnostic as one line by visiting its location and then adding key and message. The
 * first failed write ends it, so the output may already hold part of the line.
 */
#include "config/Diagnostic.h"

namespace nimbrel::config {

namespace {

struct LocationWriter {
  input::Writer& out;

  Result<void> operator()(Diagnostic::None) const { return {}; }
  Result<void> operator()(Diagnostic::Cli cli) const {
    TRY(out.write("cli:"));
    TRY(input::writeDecimal(out, cli.index));
    return out.write(":");
  }
  Result<void> operator()(const Diagnostic::File& file) const {
    TRY(out.write(file.path));
    TRY(out.write(":"));
    TRY(input::writeDecimal(out, file.line));
    return out.write(":");
  }
};

}  // namespace

Result<void> Diagnostic::format(input::Writer& out) const noexcept {
  TRY(std::visit(LocationWriter{out}, location));
  // With neither key nor location no separator is written, and the line is the bare message.
  if (!key.empty()) {
    TRY(out.write(key));
    TRY(out.write(": "));
  } else if (!std::holds_alternative<None>(location)) {
    TRY(out.write(" "));
  }
  return out.write(message);
}

}  // namespace nimbrel::config

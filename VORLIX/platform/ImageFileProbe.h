#pragma once

// Whether an image can be decoded from a file, in any of the desktop's
// usual formats. The interface installs its decoder while it lives; with
// none installed no file is an image. install and installed on the main
// thread; canDecode on any.

#include <string>

namespace vorlix {

class ImageFileProbe {
 public:
  virtual ~ImageFileProbe() = default;

  // Reads the file; slow, so never on the main thread.
  virtual bool canDecode(const std::string& path) const = 0;

  static void install(ImageFileProbe* probe);
  static ImageFileProbe* installed();
};

}  // namespace vorlix

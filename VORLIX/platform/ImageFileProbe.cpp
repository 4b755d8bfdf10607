/*
 * Holds the one installed probe as a plain pointer, null while there is none.
 */
#include "platform/ImageFileProbe.h"

namespace vorlix {
namespace {

ImageFileProbe* installed_image_file_probe = nullptr;

}  // namespace

void ImageFileProbe::install(ImageFileProbe* probe) { installed_image_file_probe = probe; }

ImageFileProbe* ImageFileProbe::installed() { return installed_image_file_probe; }

}  // namespace vorlix

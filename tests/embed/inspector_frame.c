/* An application drawing a surface's inspector with OpenGL, written in C
   against the header and linked to libnimbrel.so: it makes an OpenGL 3.3
   core context on Mesa's surfaceless EGL platform and a framebuffer of its
   own, opens a headless surface's inspector, sets its backend up, draws one
   frame and checks that the inspector drew over the cleared framebuffer.
   The frame is saved as a PNG file. Usage: inspector_frame PNG-FILE. Exit
   status 0 when every check holds, each failed check printed; 77 when no
   EGL device can be opened here. */

#define GL_GLEXT_PROTOTYPES

#include <nimbrel/nimbrel.h>

#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <GL/glcorearb.h>
#include <spng.h>

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "TestProgram.h"

enum { width = 640, height = 480, no_device = 77 };
/* What the framebuffer holds before the inspector draws. */
static const unsigned char background[4] = {0x10, 0x80, 0x30, 0xff};

static bool onAction(nimbrel_app_t app, nimbrel_target_s target, nimbrel_action_s action) {
  (void)app, (void)target, (void)action;
  return true;
}

/* The current context on Mesa's surfaceless display, or false. */
static bool makeContext(EGLDisplay* display, EGLContext* context) {
  *display = eglGetPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, NULL);
  if (*display == EGL_NO_DISPLAY || !eglInitialize(*display, NULL, NULL)) return false;
  if (!eglBindAPI(EGL_OPENGL_API)) return false;
  static const EGLint attributes[] = {EGL_CONTEXT_MAJOR_VERSION, 3, EGL_CONTEXT_MINOR_VERSION, 3,
                                      EGL_CONTEXT_OPENGL_PROFILE_MASK, EGL_CONTEXT_OPENGL_CORE_PROFILE_BIT, EGL_NONE};
  *context = eglCreateContext(*display, EGL_NO_CONFIG_KHR, EGL_NO_CONTEXT, attributes);
  return *context != EGL_NO_CONTEXT && eglMakeCurrent(*display, EGL_NO_SURFACE, EGL_NO_SURFACE, *context);
}

/* `rgba` bottom row first, as OpenGL reads it back. */
static bool writePng(const char* path, const unsigned char* rgba) {
  FILE* file = fopen(path, "wb");
  if (file == NULL) return false;
  unsigned char* top_first = malloc((size_t)width * height * 4);
  int status = top_first == NULL ? SPNG_EMEM : 0;
  for (int y = 0; status == 0 && y < height; ++y) {
    memcpy(top_first + (size_t)y * width * 4, rgba + (size_t)(height - 1 - y) * width * 4, (size_t)width * 4);
  }
  spng_ctx* png = spng_ctx_new(SPNG_CTX_ENCODER);
  struct spng_ihdr header = {.width = width, .height = height, .bit_depth = 8,
                             .color_type = SPNG_COLOR_TYPE_TRUECOLOR_ALPHA};
  if (status == 0) status = spng_set_png_file(png, file);
  if (status == 0) status = spng_set_ihdr(png, &header);
  if (status == 0) {
    status = spng_encode_image(png, top_first, (size_t)width * height * 4, SPNG_FMT_PNG, SPNG_ENCODE_FINALIZE);
  }
  spng_ctx_free(png);
  free(top_first);
  return fclose(file) == 0 && status == 0;
}

int main(int argc, char** argv) {
  if (argc != 2) {
    fprintf(stderr, "usage: inspector_frame PNG-FILE\n");
    return 2;
  }
  EGLDisplay display;
  EGLContext context;
  if (!makeContext(&display, &context)) {
    fprintf(stderr, "no EGL device on the surfaceless platform\n");
    return no_device;
  }
  GLuint texture, framebuffer;
  glGenTextures(1, &texture);
  glBindTexture(GL_TEXTURE_2D, texture);
  glTexStorage2D(GL_TEXTURE_2D, 1, GL_RGBA8, width, height);
  glGenFramebuffers(1, &framebuffer);
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture, 0);
  CHECK(glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE);
  glViewport(0, 0, width, height);
  glClearColor(background[0] / 255.0f, background[1] / 255.0f, background[2] / 255.0f, 1);
  glClear(GL_COLOR_BUFFER_BIT);

  CHECK(nimbrel_init((uintptr_t)argc, argv) == 0);
  nimbrel_config_t config = nimbrel_config_new();
  nimbrel_config_finalize(config);
  const nimbrel_runtime_config_s runtime = {
      .wakeup_cb = onWakeup,
      .action_cb = onAction,
      .read_clipboard_cb = onReadClipboard,
      .confirm_read_clipboard_cb = onConfirmReadClipboard,
      .write_clipboard_cb = onWriteClipboard,
      .close_surface_cb = onCloseSurface,
  };
  nimbrel_app_t app = nimbrel_app_new(&runtime, config);
  nimbrel_config_free(config);
  CHECK(app != NULL);
  if (app == NULL) return 1;
  nimbrel_surface_config_s options = nimbrel_surface_config_new();
  options.platform_tag = NIMBREL_PLATFORM_HEADLESS;
  options.command = "direct:/bin/cat";
  nimbrel_surface_t surface = nimbrel_surface_new(app, &options);
  CHECK(surface != NULL);
  if (surface == NULL) return 1;

  nimbrel_inspector_t inspector = nimbrel_surface_inspector(surface);
  CHECK(inspector != NULL);
  if (inspector != NULL) {
    nimbrel_inspector_set_content_scale(inspector, 1, 1);
    nimbrel_inspector_set_size(inspector, width, height);
    CHECK(nimbrel_inspector_opengl_init(inspector));
    nimbrel_inspector_opengl_render(inspector);
    CHECK(glGetError() == GL_NO_ERROR);

    static unsigned char rgba[width * height * 4];
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    CHECK(writePng(argv[1], rgba));
    size_t drawn = 0;
    for (size_t at = 0; at < sizeof rgba; at += 4) drawn += memcmp(rgba + at, background, 4) != 0;
    CHECK(drawn > 1000);
    /* With the context still current: the backend's objects go with it. */
    nimbrel_inspector_free(surface);
  }
  nimbrel_surface_free(surface);
  nimbrel_app_free(app);

  glDeleteFramebuffers(1, &framebuffer);
  glDeleteTextures(1, &texture);
  eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
  eglDestroyContext(display, context);
  eglTerminate(display);
  return failures == 0 ? 0 : 1;
}

#pragma once

// The OpenGL entry points the renderer uses, behind one interface so that a
// test can record the calls instead of making them. Every method is the GL
// function of the same name, with its parameters, called on the thread whose
// context is current; systemGl() makes the real calls.

#include <GL/glcorearb.h>

namespace nimbrel::platform::gpu {

// X(result, method, GL function, parameters, arguments)
#define NIMBREL_GL_CALLS(X)                                                                         \
  X(void, genTextures, glGenTextures, (GLsizei n, GLuint* names), (n, names))                      \
  X(void, deleteTextures, glDeleteTextures, (GLsizei n, const GLuint* names), (n, names))          \
  X(void, bindTexture, glBindTexture, (GLenum target, GLuint texture), (target, texture))          \
  X(void, texStorage2D, glTexStorage2D,                                                             \
    (GLenum target, GLsizei levels, GLenum internal_format, GLsizei width, GLsizei height),         \
    (target, levels, internal_format, width, height))                                               \
  X(void, texSubImage2D, glTexSubImage2D,                                                           \
    (GLenum target, GLint level, GLint x, GLint y, GLsizei width, GLsizei height, GLenum format,   \
     GLenum type, const void* pixels),                                                              \
    (target, level, x, y, width, height, format, type, pixels))                                     \
  X(void, pixelStorei, glPixelStorei, (GLenum name, GLint value), (name, value))                   \
  X(void, activeTexture, glActiveTexture, (GLenum unit), (unit))                                    \
  X(void, genSamplers, glGenSamplers, (GLsizei n, GLuint* names), (n, names))                      \
  X(void, deleteSamplers, glDeleteSamplers, (GLsizei n, const GLuint* names), (n, names))          \
  X(void, samplerParameteri, glSamplerParameteri, (GLuint sampler, GLenum name, GLint value),      \
    (sampler, name, value))                                                                         \
  X(void, bindSampler, glBindSampler, (GLuint unit, GLuint sampler), (unit, sampler))              \
  X(void, genFramebuffers, glGenFramebuffers, (GLsizei n, GLuint* names), (n, names))              \
  X(void, deleteFramebuffers, glDeleteFramebuffers, (GLsizei n, const GLuint* names), (n, names))  \
  X(void, bindFramebuffer, glBindFramebuffer, (GLenum target, GLuint framebuffer),                  \
    (target, framebuffer))                                                                          \
  X(void, framebufferTexture2D, glFramebufferTexture2D,                                             \
    (GLenum target, GLenum attachment, GLenum texture_target, GLuint texture, GLint level),         \
    (target, attachment, texture_target, texture, level))                                           \
  X(GLenum, checkFramebufferStatus, glCheckFramebufferStatus, (GLenum target), (target))           \
  X(void, readPixels, glReadPixels,                                                                 \
    (GLint x, GLint y, GLsizei width, GLsizei height, GLenum format, GLenum type, void* pixels),   \
    (x, y, width, height, format, type, pixels))                                                    \
  X(void, viewport, glViewport, (GLint x, GLint y, GLsizei width, GLsizei height),                 \
    (x, y, width, height))                                                                          \
  X(void, clearColor, glClearColor, (GLfloat r, GLfloat g, GLfloat b, GLfloat a), (r, g, b, a))    \
  X(void, clear, glClear, (GLbitfield mask), (mask))                                                \
  X(void, enable, glEnable, (GLenum capability), (capability))                                      \
  X(void, disable, glDisable, (GLenum capability), (capability))                                    \
  X(void, genBuffers, glGenBuffers, (GLsizei n, GLuint* names), (n, names))                        \
  X(void, deleteBuffers, glDeleteBuffers, (GLsizei n, const GLuint* names), (n, names))            \
  X(void, bindBuffer, glBindBuffer, (GLenum target, GLuint buffer), (target, buffer))              \
  X(void, bufferData, glBufferData, (GLenum target, GLsizeiptr size, const void* data, GLenum usage), \
    (target, size, data, usage))                                                                    \
  X(void, bufferSubData, glBufferSubData,                                                           \
    (GLenum target, GLintptr offset, GLsizeiptr size, const void* data), (target, offset, size, data)) \
  X(void, bindBufferBase, glBindBufferBase, (GLenum target, GLuint index, GLuint buffer),           \
    (target, index, buffer))                                                                        \
  X(GLuint, createShader, glCreateShader, (GLenum stage), (stage))                                  \
  X(void, deleteShader, glDeleteShader, (GLuint shader), (shader))                                  \
  X(void, shaderSource, glShaderSource,                                                             \
    (GLuint shader, GLsizei count, const GLchar* const* texts, const GLint* lengths),               \
    (shader, count, texts, lengths))                                                                \
  X(void, compileShader, glCompileShader, (GLuint shader), (shader))                                \
  X(void, getShaderiv, glGetShaderiv, (GLuint shader, GLenum name, GLint* value), (shader, name, value)) \
  X(void, getShaderInfoLog, glGetShaderInfoLog,                                                     \
    (GLuint shader, GLsizei capacity, GLsizei* length, GLchar* text), (shader, capacity, length, text)) \
  X(GLuint, createProgram, glCreateProgram, (), ())                                                 \
  X(void, deleteProgram, glDeleteProgram, (GLuint program), (program))                              \
  X(void, attachShader, glAttachShader, (GLuint program, GLuint shader), (program, shader))        \
  X(void, linkProgram, glLinkProgram, (GLuint program), (program))                                  \
  X(void, getProgramiv, glGetProgramiv, (GLuint program, GLenum name, GLint* value),               \
    (program, name, value))                                                                         \
  X(void, getProgramInfoLog, glGetProgramInfoLog,                                                   \
    (GLuint program, GLsizei capacity, GLsizei* length, GLchar* text), (program, capacity, length, text)) \
  X(void, useProgram, glUseProgram, (GLuint program), (program))                                    \
  X(void, genVertexArrays, glGenVertexArrays, (GLsizei n, GLuint* names), (n, names))              \
  X(void, deleteVertexArrays, glDeleteVertexArrays, (GLsizei n, const GLuint* names), (n, names))  \
  X(void, bindVertexArray, glBindVertexArray, (GLuint array), (array))                              \
  X(void, enableVertexAttribArray, glEnableVertexAttribArray, (GLuint location), (location))       \
  X(void, vertexAttribFormat, glVertexAttribFormat,                                                 \
    (GLuint location, GLint size, GLenum type, GLboolean normalized, GLuint offset),               \
    (location, size, type, normalized, offset))                                                     \
  X(void, vertexAttribIFormat, glVertexAttribIFormat,                                               \
    (GLuint location, GLint size, GLenum type, GLuint offset), (location, size, type, offset))     \
  X(void, vertexAttribBinding, glVertexAttribBinding, (GLuint location, GLuint binding),           \
    (location, binding))                                                                            \
  X(void, vertexBindingDivisor, glVertexBindingDivisor, (GLuint binding, GLuint divisor),          \
    (binding, divisor))                                                                             \
  X(void, bindVertexBuffer, glBindVertexBuffer,                                                     \
    (GLuint binding, GLuint buffer, GLintptr offset, GLsizei stride), (binding, buffer, offset, stride)) \
  X(void, blendEquation, glBlendEquation, (GLenum mode), (mode))                                    \
  X(void, blendFuncSeparate, glBlendFuncSeparate,                                                   \
    (GLenum source_rgb, GLenum destination_rgb, GLenum source_alpha, GLenum destination_alpha),    \
    (source_rgb, destination_rgb, source_alpha, destination_alpha))                                 \
  X(void, drawArraysInstanced, glDrawArraysInstanced,                                               \
    (GLenum mode, GLint first, GLsizei count, GLsizei instances), (mode, first, count, instances)) \
  X(GLenum, getError, glGetError, (), ())                                                           \
  X(void, getIntegerv, glGetIntegerv, (GLenum name, GLint* value), (name, value))                  \
  X(void, flush, glFlush, (), ())                                                                   \
  X(GLsync, fenceSync, glFenceSync, (GLenum condition, GLbitfield flags), (condition, flags))       \
  X(GLenum, clientWaitSync, glClientWaitSync, (GLsync sync, GLbitfield flags, GLuint64 timeout),   \
    (sync, flags, timeout))                                                                         \
  X(void, deleteSync, glDeleteSync, (GLsync sync), (sync))                                          \
  X(void, waitSync, glWaitSync, (GLsync sync, GLbitfield flags, GLuint64 timeout), (sync, flags, timeout)) \
  X(GLenum, getGraphicsResetStatus, glGetGraphicsResetStatus, (), ())

// Holds no state: object names, bindings and errors live in the GL context, so two references to
// the real implementation act on the same bindings when used on one thread. The methods report no
// failure of their own. A caller learns of one through getError, through checkFramebufferStatus,
// or through getShaderiv and getProgramiv with their info logs. Names from the gen and create
// calls are plain integers that nothing here releases, so each needs its matching delete call
// while a context that owns or shares the object is current.
class Gl {
 public:
// Builds one declaration from a row. The parameter list keeps its own parentheses, so the
// preprocessor takes it as a single argument despite its commas, and it can be pasted straight
// after the method name. For example, the checkFramebufferStatus row becomes "virtual GLenum
// checkFramebufferStatus(GLenum target) noexcept = 0;". As the declaration is noexcept, each
// override must be noexcept too, and an exception leaving one, say from a recorder that runs out
// of memory, ends the process.
#define NIMBREL_GL_DECLARE(result, method, function, parameters, arguments) \
  virtual result method parameters noexcept = 0;
  // A new GL call needs only a new row in the table, and the method appears here. Since it is pure
  // virtual, a class that writes its overrides by hand stays abstract until it adds the method,
  // while one that expands the table gains it by itself. In a row, the arguments must repeat the
  // parameter names in the same order: swapping two of the same type, such as width and height in
  // the viewport row, would still compile in a forwarding expansion and pass the wrong values. The
  // helper macro is undefined right afterwards, so that its name does not reach including files.
  NIMBREL_GL_CALLS(NIMBREL_GL_DECLARE)
#undef NIMBREL_GL_DECLARE

 protected:
  // Not virtual: nothing deletes a Gl through this interface.
  ~Gl() = default;
};

// The real entry points, for whichever context is current on the calling thread.
Gl& systemGl() noexcept;

}  // namespace nimbrel::platform::gpu

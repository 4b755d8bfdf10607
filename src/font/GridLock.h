#pragma once

// The shared grid's reader-writer lock. Rasterising a glyph holds it for
// writing while the renderer threads of other surfaces keep reading; a lock
// that lets new readers in ahead of a waiting writer (glibc's default, and
// so std::shared_mutex's) could keep that writer out for as long as frames
// keep coming. This one makes new readers wait behind a waiting writer.
//
// The price: a thread must never take it for reading twice, since its
// second read then waits behind a writer that waits for its first.
//
// It has the member names std::shared_lock and std::unique_lock expect.

#include <pthread.h>

namespace nimbrel::font {

class GridLock {
 public:
  GridLock() noexcept {
    pthread_rwlockattr_t attributes;
    pthread_rwlockattr_init(&attributes);
    pthread_rwlockattr_setkind_np(&attributes, PTHREAD_RWLOCK_PREFER_WRITER_NONRECURSIVE_NP);
    pthread_rwlock_init(&lock_, &attributes);
    pthread_rwlockattr_destroy(&attributes);
  }
  GridLock(const GridLock&) = delete;
  GridLock& operator=(const GridLock&) = delete;
  ~GridLock() { pthread_rwlock_destroy(&lock_); }

  void lock() noexcept { pthread_rwlock_wrlock(&lock_); }
  bool try_lock() noexcept { return pthread_rwlock_trywrlock(&lock_) == 0; }
  void unlock() noexcept { pthread_rwlock_unlock(&lock_); }
  void lock_shared() noexcept { pthread_rwlock_rdlock(&lock_); }
  bool try_lock_shared() noexcept { return pthread_rwlock_tryrdlock(&lock_) == 0; }
  void unlock_shared() noexcept { pthread_rwlock_unlock(&lock_); }

 private:
  pthread_rwlock_t lock_;
};

}  // namespace nimbrel::font

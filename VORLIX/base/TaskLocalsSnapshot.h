#pragma once

// The task-locals bound where it is taken, carried to work on another
// thread, so that a producer started by a task sees that task's bindings.
//
//   const TaskLocalsSnapshot locals = TaskLocalsSnapshot::current();
//   std::thread([locals] { locals.run([] { useSink(noticeSink.get()); }); });

#include <memory>
#include <utility>

#include "base/Task.h"

namespace vorlix {

class TaskLocalsSnapshot {
 public:
  static TaskLocalsSnapshot current() {
    TaskLocalsSnapshot snapshot;
    if (detail::current_frame != nullptr) snapshot.locals_ = detail::current_frame->locals;
    return snapshot;
  }

  // Runs `fn` on this thread with the snapshot's bindings visible.
  template <class Fn>
  decltype(auto) run(Fn&& fn) const {
    detail::TaskFrame frame;
    frame.locals = locals_;
    struct Restore {
      detail::TaskFrame* outer;
      ~Restore() { detail::current_frame = outer; }
    } const restore{detail::current_frame};
    detail::current_frame = &frame;
    return std::forward<Fn>(fn)();
  }

 private:
  std::shared_ptr<const detail::LocalBinding> locals_;
};

}  // namespace vorlix

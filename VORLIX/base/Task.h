#pragma once

// Coroutines of the main thread. A Task is lazy and move-only: it runs when
// awaited by another task, which it then resumes with its result (or its
// exception), or when spawned into a context. An awaited task runs in its
// parent's context and sees its parent's task-locals.
//
//   Task<int> lineCount(std::string path) {
//     const auto read = [path] { return readFile(path); };
//     const std::string text = co_await awaitBlocking(Qos::utility, read);
//     co_return countLines(text);
//   }
//   TaskHandle<int> handle = spawn(lineCount("notes.txt"), TaskContext(queue));
//
// Every task resumes on the main thread: through its context's main queue
// after a suspension, or directly from the task it awaited.
//
// g++ 12 destroys twice a temporary made by braces (an aggregate, designated
// initialisers, a lambda with captures that need destroying) inside a co_await
// expression. Make such values in a statement of their own and pass them by
// name; the types here that callers fill in are not aggregates for that
// reason.

#include <chrono>
#include <coroutine>
#include <exception>
#include <memory>
#include <optional>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

#include "base/MainThread.h"
#include "base/TaskContext.h"

namespace vorlix {

template <class T = void>
class Task;

namespace detail {

// One binding of a task-local, in front of those it shadows.
struct LocalBinding {
  const void* key;
  std::shared_ptr<const void> value;
  std::shared_ptr<const LocalBinding> next;
};

// What every task's coroutine frame holds besides its result.
struct TaskFrame {
  std::shared_ptr<ContextState> context;
  std::shared_ptr<const LocalBinding> locals;
  // Bound by withValue before the task started, innermost first.
  std::vector<std::pair<const void*, std::shared_ptr<const void>>> own_bindings;
  std::coroutine_handle<> continuation;
};

// The frame whose code runs on this thread, for the task-locals and the
// current context; set by every resumption of a task.
inline thread_local TaskFrame* current_frame = nullptr;

// Resumes a task from outside any task (a queue callback), keeping the
// current frame of the code around it.
inline void resumeTask(std::coroutine_handle<> handle) {
  TaskFrame* const outer = current_frame;
  handle.resume();
  current_frame = outer;
}

// Only tasks await the awaitables of this file.
template <class Promise>
TaskFrame& frameOf(std::coroutine_handle<Promise> handle) {
  static_assert(std::is_base_of_v<TaskFrame, Promise>, "awaited outside a Task");
  return handle.promise();
}

// The part of every awaiter here that makes the awaiting task the current
// frame again when it resumes.
class FrameKeeper {
 protected:
  template <class Promise>
  TaskFrame& suspending(std::coroutine_handle<Promise> handle) {
    frame_ = &frameOf(handle);
    return *frame_;
  }
  void resuming() const {
    if (frame_ != nullptr) current_frame = frame_;
  }

 private:
  TaskFrame* frame_ = nullptr;
};

struct StartAwaiter {
  TaskFrame* frame;

  bool await_ready() noexcept { return false; }
  void await_suspend(std::coroutine_handle<>) noexcept {}
  void await_resume() noexcept { current_frame = frame; }
};

// A task's result: nothing yet, its value, or its exception.
template <class T>
struct TaskResult {
  std::variant<std::monostate, T, std::exception_ptr> result;

  template <class U>
  void return_value(U&& value) {
    result.template emplace<1>(std::forward<U>(value));
  }
  void unhandled_exception() { result.template emplace<2>(std::current_exception()); }
  T take() {
    if (result.index() == 2) std::rethrow_exception(std::get<2>(result));
    return std::move(std::get<1>(result));
  }
};

template <>
struct TaskResult<void> {
  std::exception_ptr error;

  void return_void() {}
  void unhandled_exception() { error = std::current_exception(); }
  void take() {
    if (error) std::rethrow_exception(error);
  }
};

template <class T>
struct TaskPromise final : TaskFrame, TaskResult<T> {
  Task<T> get_return_object() { return Task<T>(std::coroutine_handle<TaskPromise>::from_promise(*this)); }
  StartAwaiter initial_suspend() noexcept { return {this}; }

  struct FinalAwaiter {
    bool await_ready() noexcept { return false; }
    std::coroutine_handle<> await_suspend(std::coroutine_handle<TaskPromise> handle) noexcept {
      const std::coroutine_handle<> continuation = handle.promise().continuation;
      return continuation ? continuation : std::noop_coroutine();
    }
    void await_resume() noexcept {}
  };
  FinalAwaiter final_suspend() noexcept { return {}; }
};

}  // namespace detail

template <class T>
class [[nodiscard]] Task {
 public:
  using promise_type = detail::TaskPromise<T>;

  Task(Task&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
  Task& operator=(Task&& other) noexcept {
    if (this != &other) {
      if (handle_) handle_.destroy();
      handle_ = std::exchange(other.handle_, {});
    }
    return *this;
  }
  Task(const Task&) = delete;
  Task& operator=(const Task&) = delete;
  ~Task() {
    if (handle_) handle_.destroy();
  }

  // Runs the task in the awaiting task's context, with its task-locals.
  class Awaiter : detail::FrameKeeper {
   public:
    explicit Awaiter(std::coroutine_handle<promise_type> task) : child(task) {}

    bool await_ready() noexcept { return false; }
    template <class Promise>
    std::coroutine_handle<> await_suspend(std::coroutine_handle<Promise> parent) noexcept {
      const detail::TaskFrame& frame = suspending(parent);
      promise_type& promise = child.promise();
      promise.context = frame.context;
      promise.locals = frame.locals;
      // The outermost binding first, so that the innermost shadows it.
      for (auto binding = promise.own_bindings.rbegin(); binding != promise.own_bindings.rend(); ++binding) {
        promise.locals = std::make_shared<const detail::LocalBinding>(
            detail::LocalBinding{binding->first, std::move(binding->second), std::move(promise.locals)});
      }
      promise.own_bindings.clear();
      promise.continuation = parent;
      return child;
    }
    T await_resume() {
      resuming();
      return child.promise().take();
    }

   private:
    std::coroutine_handle<promise_type> child;
  };

  Awaiter operator co_await() && noexcept { return Awaiter(handle_); }

 private:
  friend promise_type;
  template <class>
  friend class TaskLocal;

  explicit Task(std::coroutine_handle<promise_type> handle) : handle_(handle) {}

  std::coroutine_handle<promise_type> handle_;
};

// A value that a task and the tasks it awaits see, bound for the length of
// one task by `withValue`; other tasks, and code outside tasks, see the
// default. Keys are the TaskLocal objects, which outlive the tasks using them.
template <class T>
class TaskLocal {
 public:
  explicit TaskLocal(T default_value = T{}) : default_(std::move(default_value)) {}
  TaskLocal(const TaskLocal&) = delete;
  TaskLocal& operator=(const TaskLocal&) = delete;

  T get() const {
    if (detail::current_frame == nullptr) return default_;
    for (const detail::LocalBinding* binding = detail::current_frame->locals.get(); binding != nullptr;
         binding = binding->next.get()) {
      if (binding->key == this) return *static_cast<const T*>(binding->value.get());
    }
    return default_;
  }

  // `task`, with the value bound for it and the tasks it awaits.
  template <class R>
  Task<R> withValue(T value, Task<R> task) const {
    task.handle_.promise().own_bindings.emplace_back(this, std::make_shared<const T>(std::move(value)));
    return task;
  }

 private:
  T default_;
};

namespace detail {

template <class T>
struct HandleState {
  explicit HandleState(TaskContext task_context) : context(std::move(task_context)) {}

  void finish() {
    done = true;
    for (const auto& [waiter, queue] : waiters) queue->post([waiter] { resumeTask(waiter); });
    waiters.clear();
  }

  TaskContext context;
  bool done = false;
  TaskResult<T> result;
  std::vector<std::pair<std::coroutine_handle<>, MainQueue*>> waiters;
};

// The coroutine that runs a spawned task to its end and frees itself.
struct Root {
  struct promise_type final : TaskFrame {
    Root get_return_object() { return Root{std::coroutine_handle<promise_type>::from_promise(*this)}; }
    StartAwaiter initial_suspend() noexcept { return {this}; }
    std::suspend_never final_suspend() noexcept { return {}; }
    void return_void() {}
    // The root's body catches everything.
    void unhandled_exception() { std::terminate(); }
  };

  std::coroutine_handle<promise_type> handle;
};

template <class T>
Root runRoot(Task<T> task, std::shared_ptr<HandleState<T>> state) {
  try {
    if constexpr (std::is_void_v<T>) {
      co_await std::move(task);
    } else {
      state->result.return_value(co_await std::move(task));
    }
  } catch (...) {
    state->result.unhandled_exception();
  }
  state->finish();
}

// Owns a spawned root until its first turn: a queue that goes without running
// it frees it.
struct RootStart {
  std::coroutine_handle<> handle;

  ~RootStart() {
    if (handle) handle.destroy();
  }
  void run() { resumeTask(std::exchange(handle, {})); }
};

}  // namespace detail

// A spawned task, which runs on whether or not its handle lives.
template <class T>
class TaskHandle {
 public:
  explicit TaskHandle(std::shared_ptr<detail::HandleState<T>> state) : state_(std::move(state)) {}

  void cancel() const { state_->context.cancel(); }
  bool isDone() const { return state_->done; }
  const TaskContext& context() const { return state_->context; }

  // The result of a finished task, taken once; rethrows the task's exception.
  T result() { return state_->result.take(); }

  // Resumes the awaiting task on its own queue once the task is done.
  class Awaiter : detail::FrameKeeper {
   public:
    explicit Awaiter(TaskHandle& handle) : handle_(handle) {}

    bool await_ready() noexcept { return handle_.isDone(); }
    template <class Promise>
    void await_suspend(std::coroutine_handle<Promise> waiter) {
      handle_.state_->waiters.emplace_back(waiter, &suspending(waiter).context->queue);
    }
    T await_resume() {
      resuming();
      return handle_.result();
    }

   private:
    TaskHandle& handle_;
  };

  Awaiter operator co_await() noexcept { return Awaiter(*this); }

 private:
  std::shared_ptr<detail::HandleState<T>> state_;
};

// Starts `task` on the next turn of the context's main queue.
template <class T>
[[nodiscard]] TaskHandle<T> spawn(Task<T> task, TaskContext context = TaskContext()) {
  assertMainThread("spawn");
  auto state = std::make_shared<detail::HandleState<T>>(context);
  const detail::Root root = detail::runRoot<T>(std::move(task), state);
  root.handle.promise().context = context.state();
  auto start = std::make_shared<detail::RootStart>(root.handle);
  context.queue().post([start] { start->run(); });
  return TaskHandle<T>(std::move(state));
}

// The awaiter of onMain.
class MainTurn : detail::FrameKeeper {
 public:
  bool await_ready() noexcept { return false; }
  template <class Promise>
  void await_suspend(std::coroutine_handle<Promise> handle) {
    suspending(handle).context->queue.post([handle] { detail::resumeTask(handle); });
  }
  void await_resume() noexcept { resuming(); }
};

// Resumes the task on the next turn of its main queue.
inline MainTurn onMain() { return MainTurn(); }

// The awaiter of sleepFor.
class Sleep : detail::FrameKeeper {
 public:
  explicit Sleep(std::chrono::nanoseconds duration) : duration_(duration) {}

  bool await_ready() noexcept { return false; }
  template <class Promise>
  void await_suspend(std::coroutine_handle<Promise> handle) {
    suspend(suspending(handle), handle);
  }
  bool await_resume() noexcept {
    resuming();
    return slept_;
  }

 private:
  void suspend(detail::TaskFrame& frame, std::coroutine_handle<> handle);

  std::chrono::nanoseconds duration_;
  bool slept_ = false;
  TimerId timer_;
  CancelRegistration cancellation_;
};

// Resumes the task after `duration` with true, or with false as soon as its
// context is cancelled (on the next turn when it is cancelled already).
inline Sleep sleepFor(std::chrono::nanoseconds duration) { return Sleep(duration); }

}  // namespace vorlix

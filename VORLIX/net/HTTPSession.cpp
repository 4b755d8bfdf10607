/*
 * Sends HTTP requests through libcurl on a network thread and gives the caller the response head
 * and a body stream. send() prepares a Transfer, queues its start and blocks on a promise; run()
 * on the network thread drives libcurl, whose callbacks collect the header fields, answer the
 * promise and write body chunks. Cancels, drops and resumes come back as queued tasks that name a
 * transfer by id. The mutex guards the queue, the flags and the id counter, while the transfer map
 * is used by the network thread without a lock.
 */
#include "net/HTTPSession.h"

#include <curl/curl.h>

#include <algorithm>
#include <cstdint>
#include <cmath>
#include <deque>
#include <functional>
#include <future>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <unordered_map>

#include "net/CurlFailure.h"

namespace vorlix {
namespace detail {

using Head = std::expected<HTTPReply, StreamFailure>;

// One request on the network thread. Its fields are touched only there,
// apart from the promise, which the sender waits on.
struct Transfer {
  // Not copyable, because configure gives libcurl the object's own address and that of its error
  // buffer.
  Transfer() = default;
  Transfer(const Transfer&) = delete;
  Transfer& operator=(const Transfer&) = delete;
  // The easy handle goes first, as it still refers to the header list. Freeing a null list does
  // nothing.
  ~Transfer() {
    if (easy) curl_easy_cleanup(easy);
    curl_slist_free_all(headers);
  }

  // Handlers name a transfer by id: an address may be reused.
  std::uint64_t id = 0;
  CURL* easy = nullptr;
  curl_slist* headers = nullptr;
  std::string url;
  // libcurl does not copy the data given as CURLOPT_POSTFIELDS, so the bytes must live as long as
  // the handle.
  std::string body;
  HTTPResponse response;
  bool head_delivered = false;
  // The consumer's buffer is full: the next write pauses the transfer.
  bool pause_next = false;
  // Takes exactly one answer; a second set_value would throw. head_delivered tells whether
  // deliverHead has given it.
  std::promise<Head> head;
  // Held here until deliverHead moves it to the caller.
  std::optional<ByteStream> stream;
  std::optional<ByteStreamWriter> writer;
  // Reaches the body after the stream itself has gone to the caller; cancel() uses it.
  std::function<void()> cancel_stream;
  char error[CURL_ERROR_SIZE] = {};
};

namespace {

std::string_view fieldTrimmed(std::string_view text) {
  const auto first = text.find_first_not_of(" \t\r\n");
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
}

// Reached from the blank line that ends the header, from the first body bytes, or from a
// successful end, whichever comes first. Callers check head_delivered before the call.
void deliverHead(Transfer& transfer) {
  long status = 0;
  curl_easy_getinfo(transfer.easy, CURLINFO_RESPONSE_CODE, &status);
  transfer.response.status = static_cast<int>(status);
  transfer.response.isHTTP = status != 0;
  transfer.head_delivered = true;
  transfer.head.set_value(HTTPReply{std::move(transfer.response), std::move(*transfer.stream)});
  transfer.stream.reset();
}

// Called once for each header line, with data that is not null-terminated. It returns the full
// size in each case, since a smaller number would make libcurl abort the transfer.
size_t onHeader(char* data, size_t size, size_t count, void* user) {
  auto& transfer = *static_cast<Transfer*>(user);
  const size_t total = size * count;
  // Trailers after the body are not part of the head the caller has.
  if (transfer.head_delivered) return total;
  const std::string_view line = fieldTrimmed(std::string_view(data, total));
  if (line.starts_with("HTTP/")) {
    // A new status line: an interim response's fields are not the final ones.
    transfer.response.headers = {};
  } else if (line.empty()) {
    long status = 0;
    curl_easy_getinfo(transfer.easy, CURLINFO_RESPONSE_CODE, &status);
    // A blank line after a 1xx status ends just an interim response. With "100 Continue" followed
    // by "200 OK", the head is delivered at the second blank line.
    if (status >= 200) deliverHead(transfer);
  } else if (const auto colon = line.find(':'); colon != std::string_view::npos) {
    transfer.response.headers.add(std::string(fieldTrimmed(line.substr(0, colon))),
                                  std::string(fieldTrimmed(line.substr(colon + 1))));
  }
  return total;
}

size_t onWrite(char* data, size_t size, size_t count, void* user) {
  auto& transfer = *static_cast<Transfer*>(user);
  const size_t total = size * count;
  // Returning less than given ends the transfer.
  if (transfer.writer->isCancelled()) return 0;
  if (transfer.pause_next) return CURL_WRITEFUNC_PAUSE;
  if (!transfer.head_delivered) deliverHead(transfer);
  // append has taken these bytes even when it gives true, so the pause has to wait for the next
  // call. That call takes nothing, and libcurl offers the same bytes again after the resume. A
  // resume that comes before it clears the flag, and no pause happens.
  transfer.pause_next = transfer.writer->append(std::string_view(data, total));
  return total;
}

bool hasField(const HttpHeaderFields& headers, std::string_view name) { return headers.value(name).has_value(); }

// Runs on the sender's thread before the transfer is queued, so nothing else uses the handle yet.
void configure(Transfer& transfer, const HTTPRequest& request, const HTTPSessionConfiguration& configuration) {
  CURL* easy = transfer.easy;
  transfer.url = request.url;
  transfer.body = request.body;
  curl_easy_setopt(easy, CURLOPT_URL, transfer.url.c_str());
  // Keeps libcurl from using signals for its timeouts, which does not suit a process with several
  // threads.
  curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
  // A redirect would carry the request's key to another host.
  curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 0L);
  curl_easy_setopt(easy, CURLOPT_PRIVATE, &transfer);
  curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, transfer.error);
  curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, onHeader);
  curl_easy_setopt(easy, CURLOPT_HEADERDATA, &transfer);
  curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, onWrite);
  curl_easy_setopt(easy, CURLOPT_WRITEDATA, &transfer);

  // The request's timeout bounds every silence, connection set-up included;
  // the session's resource timeout the whole transfer.
  const double silence = request.timeout.value_or(configuration.requestTimeout);
  // Silence after the connection is measured as less than 1 byte per second over a span of whole
  // seconds. A timeout of 1.5 gives 1500 ms to connect and 2 seconds of low speed; the minimum of
  // 1 matters because 0 would switch the check off.
  curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(silence * 1000));
  curl_easy_setopt(easy, CURLOPT_LOW_SPEED_LIMIT, 1L);
  curl_easy_setopt(easy, CURLOPT_LOW_SPEED_TIME, std::max(1L, static_cast<long>(std::ceil(silence))));
  curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, static_cast<long>(configuration.resourceTimeout * 1000));

  // A body set on a GET or HEAD request is not sent.
  const bool sendsBody = request.method != "GET" && request.method != "HEAD";
  if (request.method == "GET") {
    curl_easy_setopt(easy, CURLOPT_HTTPGET, 1L);
  } else if (request.method == "HEAD") {
    curl_easy_setopt(easy, CURLOPT_NOBODY, 1L);
  } else {
    // POSTFIELDS makes the request a POST; for another method such as PUT this replaces just the
    // verb.
    if (request.method != "POST") curl_easy_setopt(easy, CURLOPT_CUSTOMREQUEST, request.method.c_str());
    // The explicit size lets the body contain zero bytes, where libcurl would otherwise stop at
    // the first one.
    curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(transfer.body.size()));
    curl_easy_setopt(easy, CURLOPT_POSTFIELDS, transfer.body.data());
  }
  for (const auto& field : request.headers.fields()) {
    // "Name;" is how libcurl sends a field with an empty value.
    const std::string line = field.value.empty() ? field.name + ";" : field.name + ": " + field.value;
    transfer.headers = curl_slist_append(transfer.headers, line.c_str());
  }
  // Without this libcurl labels every body as a form.
  if (sendsBody && !hasField(request.headers, "Content-Type")) {
    // A name with a colon and no value makes libcurl leave the header out.
    transfer.headers = curl_slist_append(transfer.headers, "Content-Type:");
  }
  curl_easy_setopt(easy, CURLOPT_HTTPHEADER, transfer.headers);
}

// Must run while the easy handle is alive, as both the system error and the error buffer belong to
// this transfer.
TransportError failureOf(const Transfer& transfer, CURLcode code) {
  long os_errno = 0;
  curl_easy_getinfo(transfer.easy, CURLINFO_OS_ERRNO, &os_errno);
  return TransportError{transportErrorCode(code, os_errno), curlFailureText(code, transfer.error)};
}

}  // namespace

// The state shared by a session and its network thread. Other threads go through post(), the mutex
// and the multi handle's wake-up; the methods from start() to remove() run as tasks or from run(),
// and so need no lock for the transfer map.
struct HTTPSessionCore {
  HTTPSessionCore() : multi(curl_multi_init()) {}
  HTTPSessionCore(const HTTPSessionCore&) = delete;
  HTTPSessionCore& operator=(const HTTPSessionCore&) = delete;
  ~HTTPSessionCore() { curl_multi_cleanup(multi); }

  void post(std::function<void()> task) {
    {
      const std::lock_guard lock(mutex);
      tasks.push_back(std::move(task));
    }
    // Ends a poll in progress, or makes the next one return at once, so a task posted just before
    // the poll is not left waiting.
    curl_multi_wakeup(multi);
  }

  void run() {
    for (;;) {
      // The queue is swapped out so that tasks run without the lock; a task may itself lead to
      // post(), which takes it.
      std::deque<std::function<void()>> due;
      bool stop = false;
      {
        const std::lock_guard lock(mutex);
        due.swap(tasks);
        stop = stopping;
      }
      for (auto& task : due) task();
      // Checked after the tasks, so that a start queued before the stop still answers its sender,
      // and cancelAll then ends whatever was started.
      if (stop) {
        cancelAll();
        return;
      }
      int running = 0;
      curl_multi_perform(multi, &running);
      int left = 0;
      while (CURLMsg* message = curl_multi_info_read(multi, &left)) {
        // The handle and result are passed by value because complete() removes the handle, after
        // which the message is no longer valid.
        if (message->msg == CURLMSG_DONE) complete(message->easy_handle, message->data.result);
      }
      // Sleeps until a socket is ready, a wake-up comes, or 1000 ms pass.
      curl_multi_poll(multi, nullptr, 0, 1000, nullptr);
    }
  }

  void start(const std::shared_ptr<Transfer>& transfer) {
    bool refused = false;
    {
      const std::lock_guard lock(mutex);
      // Checked again here: the session may have been invalidated after send() looked, and the
      // cancelAll task may already have run before this one.
      refused = invalidated;
    }
    if (refused) {
      transfer->head.set_value(std::unexpected(StreamCanceled{}));
      return;
    }
    transfers.emplace(transfer->id, transfer);
    curl_multi_add_handle(multi, transfer->easy);
  }

  // Before the head, a failure answers the waiting send(); after it, the failure goes to the
  // reader through the writer. The removal comes last, since it may destroy the transfer.
  void complete(CURL* easy, CURLcode code) {
    Transfer* raw = nullptr;
    curl_easy_getinfo(easy, CURLINFO_PRIVATE, &raw);
    if (!transfers.contains(raw->id)) return;
    Transfer& transfer = *raw;
    if (code == CURLE_OK) {
      if (!transfer.head_delivered) deliverHead(transfer);
      transfer.writer->finish();
    } else if (!transfer.head_delivered) {
      transfer.head.set_value(std::unexpected(failureOf(transfer, code)));
    } else {
      transfer.writer->fail(failureOf(transfer, code));
    }
    remove(transfer.id);
  }

  // The consumer dropped or cancelled the body.
  void drop(std::uint64_t id) {
    // The id may be gone already: cancel() itself sets off the stream's cancel handler, which
    // posts a drop for a transfer that is then removed.
    if (transfers.contains(id)) remove(id);
  }

  void resume(std::uint64_t id) {
    const auto found = transfers.find(id);
    if (found == transfers.end()) return;
    // Cleared first, because curl_easy_pause may call onWrite with the held data before it
    // returns.
    found->second->pause_next = false;
    curl_easy_pause(found->second->easy, CURLPAUSE_CONT);
  }

  void cancelAll() {
    // A copy, since cancel() erases from the map during the loop.
    const auto running = transfers;
    for (const auto& [id, transfer] : running) cancel(id);
  }

  // Ends the transfer with a cancellation for whoever waits on it.
  void cancel(std::uint64_t id) {
    const auto found = transfers.find(id);
    if (found == transfers.end()) return;
    const std::shared_ptr<Transfer> transfer = found->second;
    if (!transfer->head_delivered) {
      transfer->head.set_value(std::unexpected(StreamCanceled{}));
    } else {
      transfer->cancel_stream();
    }
    remove(id);
  }

  // The id must be in the map; callers check this. The handle leaves the multi handle before the
  // erase, which may clean it up.
  void remove(std::uint64_t id) {
    const auto found = transfers.find(id);
    curl_multi_remove_handle(multi, found->second->easy);
    transfers.erase(found);
  }

  CURLM* const multi;
  // Guards tasks, invalidated, stopping and last_id.
  std::mutex mutex;
  std::deque<std::function<void()>> tasks;
  bool invalidated = false;
  bool stopping = false;
  std::uint64_t last_id = 0;
  std::thread thread;
  // The network thread's alone.
  std::unordered_map<std::uint64_t, std::shared_ptr<Transfer>> transfers;
};

}  // namespace detail

using detail::HTTPSessionCore;
using detail::Transfer;

namespace {

void initialiseCurlOnce() {
  static std::once_flag once;
  // curl_global_init must come before other libcurl use, and the flag makes it run once however
  // many sessions are made.
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

}  // namespace

HTTPSession::HTTPSession(HTTPSessionConfiguration configuration)
    : configuration_(configuration), core_(std::make_shared<HTTPSessionCore>()) {
  // Started when the core is complete. The raw pointer holds because the destructor joins the
  // thread before it lets go of the core.
  core_->thread = std::thread([core = core_.get()] { core->run(); });
}

std::shared_ptr<HTTPSession> HTTPSession::make(HTTPSessionConfiguration configuration) {
  initialiseCurlOnce();
  return std::shared_ptr<HTTPSession>(new HTTPSession(configuration));
}

std::shared_ptr<HTTPSession> HTTPSession::shared() {
  static const std::shared_ptr<HTTPSession> session = make({});
  return session;
}

HTTPSession::~HTTPSession() {
  // Invalidation comes before stopping, so a start still in the queue is refused and its sender
  // gets the cancellation.
  invalidateAndCancel();
  {
    const std::lock_guard lock(core_->mutex);
    core_->stopping = true;
  }
  curl_multi_wakeup(core_->multi);
  core_->thread.join();
}

std::expected<HTTPReply, StreamFailure> HTTPSession::send(const HTTPRequest& request, std::size_t bound,
                                                          const CancelSignal* cancel) {
  if (cancel != nullptr && cancel->isCancelled()) return std::unexpected(StreamCanceled{});
  auto transfer = std::make_shared<Transfer>();
  {
    const std::lock_guard lock(core_->mutex);
    if (core_->invalidated) return std::unexpected(StreamCanceled{});
    transfer->id = ++core_->last_id;
  }
  transfer->easy = curl_easy_init();
  detail::configure(*transfer, request, configuration_);
  auto [stream, writer] = ByteStream::make(bound);
  // Taken before the stream is moved into the transfer and from there to the caller.
  transfer->cancel_stream = stream.canceller();
  transfer->stream.emplace(std::move(stream));
  transfer->writer.emplace(writer);

  // Handlers run on the consumer's thread and hand their work to the network
  // thread; neither keeps the session or the transfer alive.
  const std::weak_ptr<HTTPSessionCore> weak_core = core_;
  const std::uint64_t id = transfer->id;
  writer.setCancelHandler([weak_core, id] {
    if (const auto core = weak_core.lock()) core->post([core = core.get(), id] { core->drop(id); });
  });
  writer.setResumeHandler([weak_core, id] {
    if (const auto core = weak_core.lock()) core->post([core = core.get(), id] { core->resume(id); });
  });

  std::future<detail::Head> head = transfer->head.get_future();
  // The tasks hold the core as a raw pointer because the core owns their queue; a shared one would
  // keep it alive through itself.
  core_->post([core = core_.get(), transfer] { core->start(transfer); });
  // After the start, which the network thread takes first.
  if (cancel != nullptr) {
    // If the signal was raised meanwhile, the handler runs right here and the cancel is queued
    // behind the start. It stays registered after the transfer ends, when the id finds nothing.
    cancel->onCancel([weak_core, id] {
      if (const auto core = weak_core.lock()) core->post([core = core.get(), id] { core->cancel(id); });
    });
  }
  // Answered by deliverHead, a refused start, a failure in complete(), or cancel().
  return head.get();
}

void HTTPSession::invalidateAndCancel() {
  {
    // The flag is set before the task is posted, so a start that runs after cancelAll is refused.
    const std::lock_guard lock(core_->mutex);
    core_->invalidated = true;
  }
  core_->post([core = core_.get()] { core->cancelAll(); });
}

}  // namespace vorlix

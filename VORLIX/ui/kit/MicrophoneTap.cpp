/*
 * Captures sound from the default audio input and hands it to a callback in buffers of a fixed
 * number of frames. startMicrophoneTap starts a thread, makes the source and its sink there and
 * waits until the source has started or failed. The source writes pieces of any length into the
 * sink, which gathers them and calls the handler once per full buffer. The tap owns the engine
 * holding all this, so destroying the tap ends the capture and then the thread.
 */
#include "ui/kit/MicrophoneTap.h"

#include <vector>

#include <QtCore/QIODevice>
#include <QtCore/QThread>
#include <QtMultimedia/QAudioSource>
#include <QtMultimedia/QMediaDevices>

namespace vorlix::ui {

namespace {

// An empty text means no error, and startMicrophoneTap takes it as success.
std::string audioErrorText(QAudio::Error error) {
  switch (error) {
    case QAudio::NoError: break;
    case QAudio::OpenError: return "The audio input could not be opened";
    case QAudio::IOError: return "The audio input could not be read";
    case QAudio::UnderrunError: return "The audio input ran dry";
    case QAudio::FatalError: return "The audio input failed";
  }
  return {};
}

// What the audio source writes, cut into buffers of whole frames.
class TapSink final : public QIODevice {
 public:
  TapSink(std::size_t bufferBytes, int bytesPerFrame, int sampleRate, MicrophoneTap::Handler handler)
      : buffer_bytes_(bufferBytes), bytes_per_frame_(bytesPerFrame), sample_rate_(sampleRate),
        handler_(std::move(handler)) {
    // The source pushes its data into the device, which has to be open for writing by then.
    open(QIODevice::WriteOnly);
  }

 protected:
  qint64 readData(char*, qint64) override { return -1; }

  // With buffers of 4096 bytes, writes of 3000 and 3000 hand over one buffer and keep 1904 bytes
  // for the next write.
  qint64 writeData(const char* data, qint64 length) override {
    const auto* const bytes = reinterpret_cast<const std::byte*>(data);
    pending_.insert(pending_.end(), bytes, bytes + length);
    std::size_t taken = 0;
    while (pending_.size() - taken >= buffer_bytes_) {
      // The time of the buffer's first frame, counted in frames and not read from a clock. At
      // 48000 Hz a second buffer of 1024 frames starts at 21333 microseconds. Working from the
      // total keeps rounding errors from adding up.
      const auto time = std::chrono::microseconds(frames_handed_ * 1'000'000 / sample_rate_);
      // The span points into pending_ and holds only during the call, since the bytes are erased
      // below; a handler that needs them longer has to copy them.
      handler_(std::span(pending_).subspan(taken, buffer_bytes_), time);
      frames_handed_ += static_cast<long long>(buffer_bytes_) / bytes_per_frame_;
      taken += buffer_bytes_;
    }
    pending_.erase(pending_.begin(), pending_.begin() + static_cast<std::ptrdiff_t>(taken));
    return length;
  }

 private:
  std::size_t buffer_bytes_;
  int bytes_per_frame_;
  int sample_rate_;
  MicrophoneTap::Handler handler_;
  std::vector<std::byte> pending_;
  long long frames_handed_ = 0;
};

}  // namespace

// The source and its sink live on the audio thread, made and ended there.
struct MicrophoneTap::Engine {
  QThread thread;
  QObject* context = nullptr;  // of the audio thread
  QAudioSource* source = nullptr;
  QIODevice* sink = nullptr;
  int sample_rate = 0;

  // Must not run on the audio thread: a blocking call queued to one's own thread never returns.
  ~Engine() {
    if (context != nullptr) {
      QMetaObject::invokeMethod(context, [this] {
        // Stopped and deleted before the sink, which it writes to.
        if (source != nullptr) source->stop();
        delete source;
        delete sink;
        delete context;
      }, Qt::BlockingQueuedConnection);
    }
    // The objects are gone by now, so the event loop can end. The wait is needed because a QThread
    // must not be destroyed while it runs.
    thread.quit();
    thread.wait();
  }
};

MicrophoneTap::MicrophoneTap(std::unique_ptr<Engine> engine) : engine_(std::move(engine)) {}
MicrophoneTap::MicrophoneTap(MicrophoneTap&&) noexcept = default;
MicrophoneTap& MicrophoneTap::operator=(MicrophoneTap&&) noexcept = default;
// Defaulted here, where Engine is a complete type, as deleting it through the pointer requires.
MicrophoneTap::~MicrophoneTap() = default;

// Needs a tap that still has its engine, so not one that has been moved from.
int MicrophoneTap::sampleRate() const { return engine_->sample_rate; }

std::expected<MicrophoneTap, std::string> startMicrophoneTap(std::size_t bufferFrames, MicrophoneTap::Handler handler) {
  const QAudioDevice device = QMediaDevices::defaultAudioInput();
  if (device.isNull()) return std::unexpected("No audio input device");
  const QAudioFormat format = device.preferredFormat();
  if (!format.isValid()) return std::unexpected("The audio input has no format");

  auto engine = std::make_unique<MicrophoneTap::Engine>();
  engine->thread.setObjectName(QStringLiteral("audio"));
  engine->thread.start();
  engine->context = new QObject;
  // An object can be moved only from the thread it belongs to, so this is done here, before
  // anything is queued to it.
  engine->context->moveToThread(&engine->thread);
  std::string error;
  MicrophoneTap::Engine* const running = engine.get();
  // The blocking call keeps the captured locals alive while the lambda runs and has error filled
  // in when it returns.
  QMetaObject::invokeMethod(running->context, [&] {
    running->source = new QAudioSource(device, format);
    running->sink = new TapSink(bufferFrames * static_cast<std::size_t>(format.bytesPerFrame()),
                                format.bytesPerFrame(), format.sampleRate(), std::move(handler));
    running->source->start(running->sink);
    error = audioErrorText(running->source->error());
  }, Qt::BlockingQueuedConnection);
  // Leaving here destroys the engine, whose destructor removes the source and sink and ends the
  // thread.
  if (!error.empty()) return std::unexpected(error);
  engine->sample_rate = format.sampleRate();
  return MicrophoneTap(std::move(engine));
}

}  // namespace vorlix::ui

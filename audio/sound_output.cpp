#include "audio/sound_output.h"

#include "audio/device_format_conversion.h"
#include "audio/playback_device.h"
#include "audio/wave_recording.h"

#include <SDL_thread.h>
#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

namespace hayakuchi {

namespace {

using Clock = std::chrono::steady_clock;

// The first piece is small so that it is queued at once; the rest follows in larger pieces, kept
// about a second ahead of the device: enough to ride out a busy machine, while a long recording
// (or a tiny file that claims an absurdly low rate) never sits in memory converted whole.
constexpr double first_piece_seconds = 0.05;
constexpr double later_piece_seconds = 0.5;
constexpr double queued_ahead_seconds = 1.0;

// How often a running device is looked at, and how soon a lost one is opened again while no
// request comes: the delay doubles after each failure, so that a machine without sound is not
// probed all the time.
constexpr auto health_check = std::chrono::milliseconds(500);
constexpr std::chrono::milliseconds first_retry(500);
constexpr std::chrono::milliseconds longest_retry(16000);

} // namespace

// Everything SDL is done on one background thread: opening the device takes well over a second
// on some sound servers, and decoding a long recording must not hold up the window.
struct SoundOutput::Impl {
    std::mutex mutex;
    std::condition_variable wake;
    bool stopping = false;
    std::optional<std::string> request;
    std::thread worker;

    Impl()
        : worker([this] {
              run();
              // SDL frees its per-thread state (the error text) by itself only on its own threads.
              SDL_TLSCleanup();
          }) {}

    ~Impl() {
        {
            std::lock_guard lock(mutex);
            stopping = true;
        }
        wake.notify_one();
        worker.join();
    }

    void post(std::string path) {
        {
            std::lock_guard lock(mutex);
            request = std::move(path);
        }
        wake.notify_one();
    }

    // True when a newer request (or the end) came while waiting.
    bool wait_for_request(std::chrono::duration<double> timeout) {
        std::unique_lock lock(mutex);
        return wake.wait_for(lock, timeout, [this] { return stopping || request; });
    }

    void run() {
        std::optional<PlaybackDevice> device;
        auto retry_delay = first_retry;
        auto next_attempt = Clock::now();
        for (;;) {
            const bool running = device && device->running();
            std::optional<std::string> path;
            {
                std::unique_lock lock(mutex);
                wake.wait_until(lock, running ? Clock::now() + health_check : next_attempt,
                                [this] { return stopping || request; });
                if (stopping) {
                    return;
                }
                path.swap(request);
            }
            if (!device || !device->running()) {
                // A request tries at once; otherwise wait out the growing delay.
                if (!path && Clock::now() < next_attempt) {
                    continue;
                }
                device.reset();
                device.emplace();
                retry_delay =
                    device->running() ? first_retry : std::min(2 * retry_delay, longest_retry);
                next_attempt = Clock::now() + retry_delay;
            }
            if (path && device->running()) {
                play(*device, *path);
            }
        }
    }

    void play(PlaybackDevice& device, const std::string& path) {
        device.clear();
        // A newer request gives up a load still under way (a file of gigabytes takes seconds).
        const auto newer_request = [this] { return wait_for_request(std::chrono::seconds(0)); };
        const auto recording = WaveRecording::load(path, newer_request);
        if (!recording || newer_request()) {
            return;
        }
        DeviceFormatConversion conversion(*recording, device.format());
        for (auto piece = conversion.next(first_piece_seconds); !piece.empty();
             piece = conversion.next(later_piece_seconds)) {
            device.queue(piece);
            for (double ahead = device.queued_seconds(); ahead > queued_ahead_seconds;
                 ahead = device.queued_seconds()) {
                if (!device.running() || wait_for_request(std::chrono::duration<double>(
                                             ahead - queued_ahead_seconds / 2))) {
                    return;
                }
            }
            if (wait_for_request(std::chrono::seconds(0))) {
                return;
            }
        }
    }
};

SoundOutput::SoundOutput() : impl_(std::make_unique<Impl>()) {}

SoundOutput::~SoundOutput() = default;

void SoundOutput::play(std::string_view path) {
    impl_->post(std::string(path));
}

} // namespace hayakuchi

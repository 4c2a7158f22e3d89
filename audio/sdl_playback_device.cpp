#include "audio/sdl_playback_device.h"

#include "audio/audio_driver_order.h"

#include <SDL.h>
#include <SDL_hints.h>
#include <alsa/error.h>
#include <chrono>
#include <string>
#include <string_view>
#include <vector>

namespace hayakuchi {

namespace {

// A request is heard after one to two device buffers, and the sound server underruns when the
// device thread is late by more than one: about 10 ms is heard within 20 ms, while 5 ms buffers
// gave a dropout every few seconds on a busy two-core machine.
Uint16 deviceBufferFrames(int rate) {
    Uint16 frames = 64;
    while (frames < rate / 100 && frames < 8192) {
        frames *= 2;
    }
    return frames;
}

// ALSA, SDL's fallback when no sound server answers, prints its failures on the console; without a
// device the program is to run silently.
void quietAlsa(const char*, int, const char*, int, const char*, ...) {}

// SDL's own order with PipeWire before ALSA (audio/audio_driver_order.h). Set as a hint, so that
// a user's SDL_AUDIODRIVER still decides.
void preferDrivers() {
    std::vector<std::string_view> builtIn;
    for (int i = 0; i < SDL_GetNumAudioDrivers(); ++i) {
        builtIn.emplace_back(SDL_GetAudioDriver(i));
    }
    SDL_SetHint(SDL_HINT_AUDIODRIVER, preferredAudioDrivers(builtIn).c_str());
}

// A server whose stream has not been pulled for this long is gone: a running one pulls every
// few milliseconds, and a stall of a second would itself be a long dropout.
constexpr auto PullsStopped = std::chrono::seconds(1);
// While idle, at least this much silence stays queued: more than lasts between two looks.
constexpr double IdleSilenceSeconds = 1.0;

SDL_AudioSpec wantedFormat() {
    SDL_AudioSpec wanted{};
    // The sound server's own rate and channel count spare it a conversion of its own.
    SDL_AudioSpec server{};
    if (SDL_GetDefaultAudioInfo(nullptr, &server, 0) == 0 && server.freq > 0 &&
        server.channels > 0) {
        wanted.freq = server.freq;
        wanted.channels = server.channels;
    } else {
        wanted.freq = 44100;
        wanted.channels = 2;
    }
    wanted.format = AUDIO_F32SYS;
    wanted.samples = deviceBufferFrames(wanted.freq);
    return wanted;
}

// SDL's audio subsystem with the default output device open and running.
class SdlPlaybackDevice final : public PlaybackDevice {
public:
    SdlPlaybackDevice();
    ~SdlPlaybackDevice() override;
    SdlPlaybackDevice(const SdlPlaybackDevice&) = delete;
    SdlPlaybackDevice& operator=(const SdlPlaybackDevice&) = delete;

    bool running() override;
    void keepPulling() override;
    std::uint64_t pulledBytes() const override;
    const SDL_AudioSpec& format() const override { return format_; }
    void clear() override;
    void queue(std::span<const std::uint8_t> samples) override;
    double queuedSeconds() const override;

private:
    using Clock = std::chrono::steady_clock;

    // Starts watching for pulls afresh: from now on something is queued.
    void watchFromNow();

    bool subsystem_ = false;
    SDL_AudioDeviceID device_ = 0;
    SDL_AudioSpec format_{};
    std::uint64_t queuedBytes_ = 0;
    std::uint64_t droppedBytes_ = 0;
    // SDL's PipeWire driver does not tell when the server goes away (SDL 2.26): its stream is
    // then just no longer pulled. With that driver, something is always queued (silence while
    // idle), and a queue that has not moved for a while means the server is gone.
    bool watchPulls_ = false;
    std::vector<std::uint8_t> silence_;
    std::uint64_t lastPulled_ = 0;
    Clock::time_point stillSince_;
};

} // namespace

SdlPlaybackDevice::SdlPlaybackDevice() {
    // The window owns Ctrl+C and SIGTERM, not SDL; the sound server names us in its mixer.
    SDL_SetHintWithPriority(SDL_HINT_NO_SIGNAL_HANDLERS, "1", SDL_HINT_OVERRIDE);
    SDL_SetHint(SDL_HINT_AUDIO_DEVICE_APP_NAME, "Hayakuchi");
    SDL_SetHint(SDL_HINT_AUDIO_DEVICE_STREAM_NAME, "Recording");
    snd_lib_error_set_handler(quietAlsa);
    preferDrivers();
    subsystem_ = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
    if (!subsystem_) {
        return;
    }
    const SDL_AudioSpec wanted = wantedFormat();
    device_ = SDL_OpenAudioDevice(nullptr, 0, &wanted, &format_,
                                  SDL_AUDIO_ALLOW_FREQUENCY_CHANGE | SDL_AUDIO_ALLOW_FORMAT_CHANGE |
                                      SDL_AUDIO_ALLOW_CHANNELS_CHANGE);
    if (device_ != 0) {
        SDL_PauseAudioDevice(device_, 0);
        watchPulls_ = std::string_view(SDL_GetCurrentAudioDriver()) == "pipewire";
        if (watchPulls_) {
            const auto frameBytes = format_.channels * SDL_AUDIO_BITSIZE(format_.format) / 8;
            silence_.assign(static_cast<std::size_t>(frameBytes * format_.freq / 4),
                            format_.silence);
            keepPulling();
        }
    }
}

SdlPlaybackDevice::~SdlPlaybackDevice() {
    if (device_ != 0) {
        SDL_CloseAudioDevice(device_);
    }
    if (subsystem_) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
}

bool SdlPlaybackDevice::running() {
    if (device_ == 0 || SDL_GetAudioDeviceStatus(device_) != SDL_AUDIO_PLAYING) {
        return false;
    }
    if (!watchPulls_) {
        return true;
    }
    // An empty queue says nothing: there is nothing to pull.
    if (pulledBytes() != lastPulled_ || SDL_GetQueuedAudioSize(device_) == 0) {
        watchFromNow();
        return true;
    }
    return Clock::now() - stillSince_ < PullsStopped;
}

void SdlPlaybackDevice::keepPulling() {
    // Silence, as SDL plays when nothing is queued; a request drops it first.
    while (watchPulls_ && !silence_.empty() && queuedSeconds() < IdleSilenceSeconds) {
        queue(silence_);
    }
}

std::uint64_t SdlPlaybackDevice::pulledBytes() const {
    return device_ == 0 ? 0 : queuedBytes_ - droppedBytes_ - SDL_GetQueuedAudioSize(device_);
}

void SdlPlaybackDevice::watchFromNow() {
    lastPulled_ = pulledBytes();
    stillSince_ = Clock::now();
}

void SdlPlaybackDevice::clear() {
    if (device_ != 0) {
        // What the device takes meanwhile is counted as dropped rather than pulled: the count
        // stays exact from here on.
        droppedBytes_ += SDL_GetQueuedAudioSize(device_);
        SDL_ClearQueuedAudio(device_);
    }
}

void SdlPlaybackDevice::queue(std::span<const std::uint8_t> samples) {
    if (device_ == 0 || samples.empty()) {
        return;
    }
    // Nothing could be pulled while the queue was empty.
    const bool wasEmpty = SDL_GetQueuedAudioSize(device_) == 0;
    if (SDL_QueueAudio(device_, samples.data(), static_cast<Uint32>(samples.size())) == 0) {
        queuedBytes_ += samples.size();
        if (wasEmpty) {
            watchFromNow();
        }
    }
}

double SdlPlaybackDevice::queuedSeconds() const {
    return device_ == 0 ? 0 : playingSeconds(SDL_GetQueuedAudioSize(device_), format_);
}

std::unique_ptr<PlaybackDevice> openSdlPlaybackDevice() {
    return std::make_unique<SdlPlaybackDevice>();
}

} // namespace hayakuchi

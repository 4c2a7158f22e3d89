#include "audio/playback_device.h"

#include <SDL.h>
#include <SDL_hints.h>
#include <alsa/error.h>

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

} // namespace

PlaybackDevice::PlaybackDevice() {
    // The window owns Ctrl+C and SIGTERM, not SDL; the sound server names us in its mixer.
    SDL_SetHintWithPriority(SDL_HINT_NO_SIGNAL_HANDLERS, "1", SDL_HINT_OVERRIDE);
    SDL_SetHint(SDL_HINT_AUDIO_DEVICE_APP_NAME, "Hayakuchi");
    SDL_SetHint(SDL_HINT_AUDIO_DEVICE_STREAM_NAME, "Recording");
    snd_lib_error_set_handler(quietAlsa);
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
    }
}

PlaybackDevice::~PlaybackDevice() {
    if (device_ != 0) {
        SDL_CloseAudioDevice(device_);
    }
    if (subsystem_) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
}

bool PlaybackDevice::running() const {
    return device_ != 0 && SDL_GetAudioDeviceStatus(device_) == SDL_AUDIO_PLAYING;
}

void PlaybackDevice::clear() {
    if (device_ != 0) {
        SDL_ClearQueuedAudio(device_);
    }
}

void PlaybackDevice::queue(std::span<const std::uint8_t> samples) {
    if (device_ != 0 && !samples.empty()) {
        SDL_QueueAudio(device_, samples.data(), static_cast<Uint32>(samples.size()));
    }
}

double PlaybackDevice::queuedSeconds() const {
    const auto frameBytes = format_.channels * SDL_AUDIO_BITSIZE(format_.format) / 8;
    if (device_ == 0 || frameBytes == 0 || format_.freq <= 0) {
        return 0;
    }
    return static_cast<double>(SDL_GetQueuedAudioSize(device_)) / frameBytes / format_.freq;
}

} // namespace hayakuchi

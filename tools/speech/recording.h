#pragma once

#include <cstdint>
#include <filesystem>
#include <stdexcept>
#include <stop_token>
#include <string>
#include <string_view>
#include <vector>

namespace hayakuchi {

// A recording as 16-bit PCM: what the drill's sound files hold.
struct Recording {
    int sampleRate = 0;
    int channels = 0;
    std::vector<std::int16_t> samples; // interleaved, channels per frame

    std::size_t frameCount() const { return channels > 0 ? samples.size() / channels : 0; }
    double seconds() const {
        return sampleRate > 0 ? static_cast<double>(frameCount()) / sampleRate : 0.0;
    }
};

// A recording that sox could not read; the text is sox's own reason.
class UnreadableRecording : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Decodes any file sox reads (WAV in every encoding, FLAC, Ogg Vorbis, MP3) to 16-bit PCM at
// its own sample rate and channels, in one sox run. Throws UnreadableRecording; sox is killed
// and WorkStopped raised when `stop` is asked for.
Recording decodeRecording(const std::filesystem::path& file, std::stop_token stop = {});

// Reads a RIFF WAVE stream of 16-bit PCM as sox writes it to a pipe: the data chunk runs to the
// end of the stream, whatever length its header gives. Throws UnreadableRecording.
Recording recordingFromWave(std::string_view bytes);

// A canonical 16-bit PCM wave file holding the recording.
std::string waveFileBytes(const Recording& recording);

// Writes waveFileBytes to a file; throws std::runtime_error when it cannot.
void writeWaveFile(const std::filesystem::path& file, const Recording& recording);

} // namespace hayakuchi

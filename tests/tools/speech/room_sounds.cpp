/*
 * Makes test recordings by running espeak-ng and sox as child processes, then pads, mixes and
 * scales their 16-bit samples itself. Both programs run through waveFromProgram, which turns a
 * failed exit into an exception. mixedIn and withPeak first measure a level, turn its distance
 * from the wanted level into a factor, and clip each scaled sample. Recordings passed in stay
 * unchanged, since the results are built in copies.
 */
#include "tests/tools/speech/room_sounds.h"

#include "tools/plumbing/child_process.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace hayakuchi::testsupport {
namespace {

constexpr int SampleRate = 22050;

Recording waveFromProgram(const std::vector<std::string>& argv) {
    // Messages on the error output must not end up among the wave bytes, so they are kept apart
    // and go into the exception.
    const ProgramResult result = runProgram(argv, ErrorOutput::Apart);
    if (result.exitStatus != 0)
        throw std::runtime_error(argv[0] + " failed: " + result.errors);
    return recordingFromWave(result.output);
}

std::int16_t clipped(double value) {
    // Rounding comes first, then the limits, as a value beyond 16 bits would not survive the cast:
    // 40000.2 becomes 40000, then 32767.
    return static_cast<std::int16_t>(std::clamp(std::lround(value), -32768L, 32767L));
}

double gainTo(double fromDbfs, double toDbfs) {
    // An amplitude ratio, hence the 20: from -20 to -40 dBFS the factor is 0.1.
    return std::pow(10.0, (toDbfs - fromDbfs) / 20);
}

} // namespace

double rmsDbfs(const Recording& recording) {
    double sum = 0;
    for (std::int16_t sample : recording.samples)
        sum += static_cast<double>(sample) * sample;
    // The mean square is a power, hence 10 and the squared full scale: samples all at 16384 give
    // 0.25, about -6 dBFS.
    return 10 *
           std::log10(sum / static_cast<double>(recording.samples.size()) / (32768.0 * 32768.0));
}

double peakDbfs(const Recording& recording) {
    // An int, because the magnitude of -32768 does not fit in 16 bits.
    int peak = 0;
    for (std::int16_t sample : recording.samples)
        peak = std::max(peak, std::abs(static_cast<int>(sample)));
    return 20 * std::log10(peak / 32768.0);
}

Recording spokenSentence(const std::string& kana, int wordsPerMinute, double padSeconds) {
    const Recording spoken = waveFromProgram(
        {"espeak-ng", "-v", "ja", "-s", std::to_string(wordsPerMinute), "--stdout", "--", kana});
    if (spoken.sampleRate != SampleRate || spoken.channels != 1)
        throw std::runtime_error("espeak-ng no longer speaks mono at 22050 Hz");
    Recording padded{SampleRate, 1, {}};
    const auto pad = static_cast<std::size_t>(padSeconds * SampleRate);
    padded.samples.assign(pad, 0);
    padded.samples.insert(padded.samples.end(), spoken.samples.begin(), spoken.samples.end());
    padded.samples.insert(padded.samples.end(), pad, 0);
    return padded;
}

Recording soxSound(double seconds, const std::vector<std::string>& arguments) {
    std::vector<std::string> argv = {
        "sox", "-R",  "-n", "-r",    std::to_string(SampleRate), "-c", "1", "-b", "16",
        "-t",  "wav", "-",  "synth", std::to_string(seconds)};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    return waveFromProgram(argv);
}

Recording mixedIn(const Recording& into, const Recording& sound, double dbfs, Level level,
                  std::ptrdiff_t at) {
    const double gain = gainTo(level == Level::Rms ? rmsDbfs(sound) : peakDbfs(sound), dbfs);
    Recording mixed = into;
    for (std::size_t k = 0; k < sound.samples.size(); ++k) {
        // Signed, so that a sound may start before the recording: with `at` -2, its third sample
        // lands on frame 0.
        const std::ptrdiff_t to = at + static_cast<std::ptrdiff_t>(k);
        if (to >= 0 && to < static_cast<std::ptrdiff_t>(mixed.samples.size()))
            mixed.samples[to] = clipped(mixed.samples[to] + gain * sound.samples[k]);
    }
    return mixed;
}

Recording withPeak(const Recording& recording, double dbfs) {
    const double gain = gainTo(peakDbfs(recording), dbfs);
    Recording scaled = recording;
    for (std::int16_t& sample : scaled.samples)
        sample = clipped(gain * sample);
    return scaled;
}

} // namespace hayakuchi::testsupport

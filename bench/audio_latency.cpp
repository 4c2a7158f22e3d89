// Sound output figures: request → first audible sample at the sound server for the 1st and the
// 10th request, at full speed and slowed as the practice keys ask, against a device opened at the
// request on an idle server; the caller's cost of play(); and the decode of a 10 s 44.1 kHz stereo
// recording into the device format, against reading its bytes.
//
// Plays to a null sink of its own on the running PulseAudio server (scripts/lib/services.sh
// hk_start_pulse), or on a private server it starts when none answers.

#include "audio/device_format_conversion.h"
#include "audio/sound_output.h"
#include "audio/wave_recording.h"
#include "tests/audio/monitor_capture.h"
#include "tests/audio/sound_server.h"
#include "tests/audio/tone_files.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <thread>
#include <vector>

namespace {

using namespace hayakuchi;
using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;
using testsupport::MonitorCapture;

double ms(Clock::duration d) {
    return std::chrono::duration<double, std::milli>(d).count();
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values.empty() ? NAN : values[values.size() / 2];
}

// When a request was heard, in ms after it was made: `atServer` estimates when the null sink
// played its first sample, `reachedParec` is when that sample arrived here (an upper bound).
struct Latency {
    double atServer = NAN;
    double reachedParec = NAN;
};

template <typename Request> Latency latency(MonitorCapture& capture, Request&& request) {
    const auto from = capture.sampleCount();
    const auto asked = Clock::now();
    request();
    const auto heard = capture.waitEnded(from, 200ms, 5s);
    if (!heard) {
        return {};
    }
    const auto first = from + heard->begin;
    return {ms(capture.timeOf(first) - asked), ms(capture.arrivalOf(first) - asked)};
}

struct RequestFigures {
    std::vector<Latency> latencies;
    std::vector<double> playCallUs;
};

// Ten requests to one SoundOutput at `speed`, the first `settle` after its creation, as the
// window makes its first request some time after start-up.
RequestFigures keptRunning(MonitorCapture& capture, const std::string& tone, Clock::duration settle,
                           double speed = 1.0) {
    RequestFigures figures;
    SoundOutput output;
    std::this_thread::sleep_for(settle);
    for (int i = 0; i < 10; ++i) {
        figures.latencies.push_back(latency(capture, [&] {
            const auto start = Clock::now();
            output.play(tone, speed);
            figures.playCallUs.push_back(ms(Clock::now() - start) * 1000);
        }));
        std::this_thread::sleep_for(std::chrono::milliseconds(150 + 40 * (i % 4)));
    }
    return figures;
}

// The baseline: the device opened at the request, on a sound server that was idle before, as
// it is for a program that opens its device only when it first plays.
Latency openedAtRequestOnIdleServer(const std::string& tone) {
    testsupport::PrivateSink idle("idle");
    MonitorCapture capture(idle.name());
    std::optional<SoundOutput> output;
    return latency(capture, [&] {
        output.emplace();
        output->play(tone);
    });
}

// How long destroying a SoundOutput takes (the end of the program), `after` its creation and
// 0.5 s into a long recording.
double destructionMs(const std::string& recording, Clock::duration after) {
    std::optional<SoundOutput> output;
    output.emplace();
    std::this_thread::sleep_for(after);
    output->play(recording);
    std::this_thread::sleep_for(500ms);
    const auto start = Clock::now();
    output.reset();
    return ms(Clock::now() - start);
}

// The same 0.5 s after creation on a sink that was idle, so that the server has not yet pulled
// the fresh device: SDL waits for that pull when it closes the device.
double destructionOnIdleSinkMs(const std::string& recording) {
    testsupport::PrivateSink idle("teardown");
    return destructionMs(recording, 0s);
}

struct DecodeFigures {
    double loadMs;       // SDL's WAVE loader
    double firstPieceMs; // load and the first piece converted: what delays the first sample
    double wholeMs;      // load and everything converted
    double readMs;       // baseline: the file's bytes read into memory
};

DecodeFigures decode(const std::string& path) {
    SDL_AudioSpec device{};
    device.freq = 44100;
    device.channels = 2;
    device.format = AUDIO_F32SYS;
    std::vector<double> load, first, whole, read;
    for (int run = 0; run < 15; ++run) {
        const auto start = Clock::now();
        std::vector<char> bytes(std::filesystem::file_size(path));
        std::ifstream(path, std::ios::binary).read(bytes.data(), std::ssize(bytes));
        read.push_back(ms(Clock::now() - start));

        const auto begin = Clock::now();
        const auto recording = WaveRecording::load(path);
        load.push_back(ms(Clock::now() - begin));
        if (!recording) {
            return {NAN, NAN, NAN, NAN};
        }
        DeviceFormatConversion conversion(*recording, device);
        std::size_t converted = conversion.next(0.05).size();
        first.push_back(ms(Clock::now() - begin));
        for (auto piece = conversion.next(0.5); !piece.empty(); piece = conversion.next(0.5)) {
            converted += piece.size();
        }
        whole.push_back(ms(Clock::now() - begin));
        if (converted == 0 || bytes.empty()) {
            return {NAN, NAN, NAN, NAN};
        }
    }
    return {median(load), median(first), median(whole), median(read)};
}

} // namespace

int main() {
    testsupport::ScratchFolder files;
    std::optional<testsupport::PrivateSoundServer> ownServer;
    if (!testsupport::soundServerAnswers()) {
        ownServer.emplace(files.path());
        if (!ownServer->start()) {
            std::fprintf(stderr, "no sound server answers and pulseaudio did not start\n");
            return 1;
        }
        std::printf("sound server: a private PulseAudio started for this run\n");
    } else {
        std::printf("sound server: the running one\n");
    }
    testsupport::PrivateSink sink;
    if (sink.name().empty()) {
        std::fprintf(stderr, "the sound server refused a null sink\n");
        return 1;
    }
    MonitorCapture capture(sink.name());
    if (!capture.waitLive(5s)) {
        std::fprintf(stderr, "parec delivers nothing from %s\n", sink.name().c_str());
        return 1;
    }
    const auto tone = testsupport::makeTone(files, "tone.wav", {440, 0.15, 44100, 1, {}});
    const auto longRecording =
        testsupport::makeTone(files, "ten-seconds.wav", {440, 10.0, 44100, 2, {"-b", "16"}});
    const auto adpcmRecording = testsupport::makeTone(files, "ten-seconds-adpcm.wav",
                                                      {440, 10.0, 22050, 1, {"-e", "ima-adpcm"}});
    if (tone.empty() || longRecording.empty() || adpcmRecording.empty()) {
        std::fprintf(stderr, "sox could not make the recordings\n");
        return 1;
    }

    const auto settle = 3s;
    const auto kept = keptRunning(capture, tone, settle);
    const auto first = kept.latencies.front();
    const auto tenth = kept.latencies.back();
    std::vector<double> all;
    for (const auto& l : kept.latencies) {
        all.push_back(l.reachedParec);
    }
    const auto base = openedAtRequestOnIdleServer(tone);
    std::optional<Latency> runningServer;
    {
        // The same, but on the sink that has been running all along.
        std::optional<SoundOutput> output;
        runningServer = latency(capture, [&] {
            output.emplace();
            output->play(tone);
        });
    }

    std::printf("\nrequest -> first audible sample at the null sink (ms; at the server: estimated "
                "from the monitor's timing; reached parec: upper bound)\n");
    std::printf("  device kept running, first request %.0f s after creation\n",
                std::chrono::duration<double>(settle).count());
    std::printf("    1st request   at the server %6.1f   reached parec %6.1f   (%.4fx baseline)\n",
                first.atServer, first.reachedParec, first.reachedParec / base.reachedParec);
    std::printf("    10th request  at the server %6.1f   reached parec %6.1f   (%.4fx baseline)\n",
                tenth.atServer, tenth.reachedParec, tenth.reachedParec / base.reachedParec);
    std::printf("    all ten reached parec: median %.1f, max %.1f\n", median(all),
                *std::max_element(all.begin(), all.end()));
    // The practice keys' slower plays, stretched as they stream, beside the normal ones.
    for (const double speed : {0.75, 0.6}) {
        const auto slowed = keptRunning(capture, tone, settle, speed);
        std::vector<double> reached;
        for (const auto& l : slowed.latencies) {
            reached.push_back(l.reachedParec);
        }
        std::printf("    slowed to %.2fx: 1st at the server %6.1f, 10th at the server %6.1f   "
                    "reached parec %6.1f   (%.4fx the normal 10th); all ten reached parec: "
                    "median %.1f, max %.1f\n",
                    speed, slowed.latencies.front().atServer, slowed.latencies.back().atServer,
                    slowed.latencies.back().reachedParec,
                    slowed.latencies.back().reachedParec / tenth.reachedParec, median(reached),
                    *std::max_element(reached.begin(), reached.end()));
    }
    std::printf("  baseline, device opened at the request on an idle sound server: reached parec "
                "%.1f\n",
                base.reachedParec);
    std::printf("  (device opened at the request while the sink was already running: reached parec "
                "%.1f)\n",
                runningServer->reachedParec);
    std::printf("  play() on the caller's thread: median %.1f us, max %.1f us\n",
                median(kept.playCallUs),
                *std::max_element(kept.playCallUs.begin(), kept.playCallUs.end()));
    std::printf(
        "  SoundOutput destroyed while a recording plays: %.1f ms; 0.5 s after its creation "
        "on an idle sink: %.1f ms\n",
        destructionMs(longRecording, 3s), destructionOnIdleSinkMs(longRecording));

    std::printf("\ndecode of 10 s into 44.1 kHz float stereo (median of 15 runs, done on the sound "
                "thread)\n");
    const struct {
        const char* what;
        std::string path;
    } recordings[] = {
        {"44.1 kHz 16-bit stereo", longRecording},
        {"22.05 kHz IMA ADPCM mono (decoded and resampled)", adpcmRecording},
    };
    for (const auto& r : recordings) {
        const auto d = decode(r.path);
        std::printf("  %s\n", r.what);
        std::printf("    WAVE loader       %6.2f ms\n", d.loadMs);
        std::printf("    first piece ready %6.2f ms  (delays the first sample)\n", d.firstPieceMs);
        std::printf("    all converted     %6.2f ms  (%.1fx reading the file's bytes, %.2f ms)\n",
                    d.wholeMs, d.wholeMs / d.readMs, d.readMs);
    }
    return 0;
}

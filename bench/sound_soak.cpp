// bench_sound_soak [--seconds N] [--pipewire-rate HZ]
// Dropouts on a busy machine: under each sound server arrangement and way to it (as
// bench_audio_latency compares them), a tone of N seconds (default 30) is played through the sound
// output while two processes keep both cores busy, and recorded from the sink. Prints, for each,
// how long was heard against how long was played, the dropouts (quiet runs longer than 2 ms inside
// the tone) and the longest of them. Exits 1 when the way the drill plays now (the server's own
// stream) had a dropout. Each server runs at its own default rate, as on a desktop: PulseAudio at
// 44.1 kHz, PipeWire at 48 kHz unless --pipewire-rate names another.
//
// Starts its own servers (tests/audio/sound_server.h); PulseAudio, PipeWire, WirePlumber and
// pipewire-pulse must be installed (scripts/lib/deps.sh).

#include "audio/sound_output.h"
#include "bench/playback_ways.h"
#include "tests/audio/monitor_capture.h"
#include "tests/audio/sound_server.h"
#include "tests/audio/tone_analysis.h"
#include "tests/audio/tone_files.h"
#include "tests/support/child_process.h"
#include "tests/support/scratch_folder.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace {

using namespace hayakuchi;
using namespace std::chrono_literals;
using testsupport::MonitorCapture;

struct SoakFigures {
    double heardSeconds = 0;
    int dropouts = 0;
    double longestDropoutMs = 0;
    bool measured = false;
};

SoakFigures soak(const bench::PlaybackColumn& column, const testsupport::ScratchFolder& files,
                 const std::string& tone, double seconds, int pipeWireRate) {
    setenv("HAYAKUCHI_TEST_SERVER", testsupport::nameOf(column.kind), 1);
    const auto folder =
        files.path() / (std::string(testsupport::nameOf(column.kind)) + "-" + column.way->folder);
    std::filesystem::create_directories(folder);
    const int rate = bench::rateUnder(column.kind, pipeWireRate);
    testsupport::PrivateSoundServer server(folder, column.kind, rate);
    if (!server.start()) {
        std::fprintf(stderr, "%s did not start (logs in %s)\n", testsupport::nameOf(column.kind),
                     folder.c_str());
        return {};
    }
    testsupport::PrivateSink sink;
    MonitorCapture capture(sink.name(), rate);
    if (sink.name().empty() || !capture.waitLive(5s)) {
        std::fprintf(stderr, "%s: nothing recorded from a sink of its own\n",
                     testsupport::nameOf(column.kind));
        return {};
    }
    SoundOutput output(column.way->open);
    std::this_thread::sleep_for(2s);
    // Two processes that never rest, one for each core of the machine the project is built on.
    std::vector<std::unique_ptr<testsupport::ChildProcess>> busy;
    for (int i = 0; i < 2; ++i) {
        busy.push_back(std::make_unique<testsupport::ChildProcess>(
            std::vector<std::string>{"sh", "-c", "while :; do :; done"}, false));
    }
    const auto from = capture.sampleCount();
    output.play(tone);
    const auto heard = capture.waitEnded(from, 500ms,
                                         std::chrono::duration_cast<std::chrono::milliseconds>(
                                             std::chrono::duration<double>(seconds * 2 + 10)));
    busy.clear();
    if (!heard) {
        return {};
    }
    const auto recorded = capture.samples();
    const auto sound = std::span(recorded).subspan(from + heard->begin, heard->length());
    SoakFigures figures;
    figures.measured = true;
    figures.heardSeconds = testsupport::audibleSeconds(sound, rate);
    // Quiet runs longer than 2 ms split the tone: each split is a dropout.
    const auto stretches = testsupport::audibleStretches(sound, rate / 500);
    for (std::size_t i = 1; i < stretches.size(); ++i) {
        ++figures.dropouts;
        figures.longestDropoutMs = std::max(
            figures.longestDropoutMs,
            1000.0 * static_cast<double>(stretches[i].begin - stretches[i - 1].end) / rate);
    }
    return figures;
}

} // namespace

int main(int argc, char** argv) {
    double seconds = 30;
    std::optional<int> pipeWireRate = testsupport::PipeWireDefaultRate;
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument = argv[i];
        if (argument == "--seconds" && i + 1 < argc) {
            seconds = std::atof(argv[++i]);
        } else if (argument == "--pipewire-rate" && i + 1 < argc) {
            pipeWireRate = bench::pipeWireRateFrom(argv[++i]);
        } else {
            std::fprintf(stderr, "usage: bench_sound_soak [--seconds N] [--pipewire-rate HZ]\n");
            return 2;
        }
    }
    if (seconds <= 0) {
        std::fprintf(stderr, "bench_sound_soak: --seconds wants a positive number\n");
        return 2;
    }
    if (!pipeWireRate) {
        std::fprintf(stderr, "bench_sound_soak: --pipewire-rate wants a rate in Hz\n");
        return 2;
    }
    testsupport::ScratchFolder files;
    const auto tone = testsupport::makeTone(files, "tone.wav", {440, seconds, 44100, 1, {}});
    if (tone.empty()) {
        std::fprintf(stderr, "sox could not make the recording\n");
        return 1;
    }
    std::vector<SoakFigures> figures;
    for (const auto& column : bench::PlaybackColumns) {
        std::fprintf(stderr, "playing %.0f s under %s through %s beside two busy processes...\n",
                     seconds, testsupport::nameOf(column.kind), column.way->name);
        figures.push_back(soak(column, files, tone, seconds, *pipeWireRate));
    }

    std::printf("\na %.0f s tone played beside two busy processes, recorded at the sink\n",
                seconds);
    std::printf("  %-28s", "");
    for (const auto& column : bench::PlaybackColumns) {
        std::printf(" %15s", column.heading);
    }
    std::printf("\n");
    const auto row = [&](const char* what, auto value) {
        std::printf("  %-28s", what);
        for (const auto& f : figures) {
            std::printf(" %15s", f.measured ? value(f).c_str() : "not measured");
        }
        std::printf("\n");
    };
    const auto fixed = [](double v) {
        char text[32];
        std::snprintf(text, sizeof text, "%.2f", v);
        return std::string(text);
    };
    row("heard, s", [&](const SoakFigures& f) { return fixed(f.heardSeconds); });
    row("dropouts (quiet > 2 ms)", [](const SoakFigures& f) { return std::to_string(f.dropouts); });
    row("longest dropout, ms", [&](const SoakFigures& f) { return fixed(f.longestDropoutMs); });

    // The drill's own way under each arrangement: the server's own stream.
    bool goalMet = true;
    for (std::size_t i = 0; i < figures.size(); ++i) {
        const bool drillsWay = bench::PlaybackColumns[i].way == &bench::ThroughOwnStream;
        if (drillsWay && (!figures[i].measured || figures[i].dropouts > 0)) {
            goalMet = false;
        }
    }
    return goalMet ? 0 : 1;
}

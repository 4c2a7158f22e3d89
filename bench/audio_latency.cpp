// bench_audio_latency [--pipewire-rate HZ]
// Sound output figures under each sound server arrangement side by side (PulseAudio; PipeWire
// with its PulseAudio service; PipeWire alone), through SDL (the way the drill played before it
// had the servers' own streams) and through the server's own stream (the way it plays now):
// which way played, the rate and quantum the server ran at, request → first audible
// sample at the sound server for the 1st and the 10th request, at full speed and slowed as the
// practice keys ask, against a device opened at the request on an idle sink, and how long letting
// go of the output takes. Then the caller's cost of
// play(), and the decode of a 10 s 44.1 kHz stereo recording into the device format, against
// reading its bytes.
//
// Each server runs at its own default rate, as on a desktop: PulseAudio at 44.1 kHz, PipeWire at
// 48 kHz unless --pipewire-rate names another (44100: the rate the tests run it at).
// Each arrangement is a private server this benchmark starts (tests/audio/sound_server.h), so
// PulseAudio, PipeWire, WirePlumber and pipewire-pulse must be installed (scripts/lib/deps.sh).

#include "audio/device_format_conversion.h"
#include "audio/sound_output.h"
#include "audio/wave_recording.h"
#include "bench/playback_ways.h"
#include "tests/audio/monitor_capture.h"
#include "tests/audio/sound_server.h"
#include "tests/audio/tone_files.h"
#include "tests/support/child_process.h"

#include <SDL.h>
#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <string_view>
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
// played its first sample, `reachedRecorder` is when that sample arrived here (an upper bound).
// The estimate takes each piece the recorder gets to have just been played; a sink that renders
// ahead of the clock (PulseAudio's null sink does, by up to its latency) hands pieces over
// early, and the estimate falls below what was heard, even below zero. Read the upper bound there.
// A sound heard shorter than it plays lost a cycle or more on its way, in the server's graph
// (pw-profiler shows its cycles late then) or in the recorder, and its first sample was heard
// that much later: `cutShort` tells such a figure apart.
struct Latency {
    double atServer = NAN;
    double reachedRecorder = NAN;
    bool cutShort = false;
};

// The tone every request plays, and how long a sound may be heard shorter than it plays without
// counting as cut: less than a cycle.
constexpr double ToneSeconds = 0.15;
constexpr double LengthTolerance = 0.002;

template <typename Request>
Latency latency(MonitorCapture& capture, double playedSeconds, Request&& request) {
    const auto from = capture.sampleCount();
    const auto asked = Clock::now();
    request();
    const auto heard = capture.waitEnded(from, 200ms, 5s);
    if (!heard) {
        return {};
    }
    const auto first = from + heard->begin;
    const double heardSeconds = static_cast<double>(heard->length()) / capture.rate();
    return {ms(capture.timeOf(first) - asked), ms(capture.arrivalOf(first) - asked),
            heardSeconds < playedSeconds - LengthTolerance};
}

// The baseline: the device opened at the request, on a sound server that was idle before, as
// it is for a program that opens its device only when it first plays.
Latency openedAtRequestOnIdleServer(const std::string& tone, SoundOutput::DeviceOpener open,
                                    int rate) {
    testsupport::PrivateSink idle("idle");
    MonitorCapture capture(idle.name(), rate);
    std::optional<SoundOutput> output;
    return latency(capture, ToneSeconds, [&] {
        output.emplace(open);
        output->play(tone);
    });
}

// How long destroying a SoundOutput takes (the end of the program), `after` its creation and
// 0.5 s into a long recording.
double destructionMs(const std::string& recording, Clock::duration after,
                     SoundOutput::DeviceOpener open) {
    std::optional<SoundOutput> output;
    output.emplace(open);
    std::this_thread::sleep_for(after);
    output->play(recording);
    std::this_thread::sleep_for(500ms);
    const auto start = Clock::now();
    output.reset();
    return ms(Clock::now() - start);
}

// The same 0.5 s after creation on a sink that was idle, so that the server has not yet pulled
// the fresh device: SDL waits for that pull when it closes the device.
double destructionOnIdleSinkMs(const std::string& recording, SoundOutput::DeviceOpener open) {
    testsupport::PrivateSink idle("teardown");
    return destructionMs(recording, 0s, open);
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

// Ten requests to one SoundOutput, the first 3 s after its creation, as the window makes its first
// request some time after start-up.
struct RequestFigures {
    Latency first;
    Latency tenth;
    std::vector<double> allAtServer;
    std::vector<double> allReached;
    std::vector<double> playCallUs;
    std::string driver;      // the SDL driver that played them, or PipeWire's own stream
    std::size_t quantum = 0; // frames per cycle of PipeWire's graph while they played
    int cutShort = 0;        // requests heard shorter than they play
};

// The quantum PipeWire's graph runs at while it lives, read from pw-profiler's log of the graph's
// cycles (its fourth column: the length of a cycle's quantum in microseconds).
class QuantumWatch {
public:
    explicit QuantumWatch(const std::filesystem::path& log)
        : log_(log),
          // It leaves its plotting scripts in the folder it runs in: the log's, not ours.
          profiler_({"sh", "-c", "cd \"$1\" && exec pw-profiler -o \"$2\"", "sh",
                     log.parent_path().string(), log.filename().string()},
                    false, "/dev/null") {}

    // Ends the watch; the quantum the most cycles ran at, in frames at `rate`, or 0.
    std::size_t framesAt(int rate) {
        profiler_.signal(SIGINT);
        profiler_.waitFor(5000ms);
        std::ifstream file(log_);
        std::map<long, int> counts;
        for (std::string line; std::getline(file, line);) {
            std::istringstream fields(line);
            long ignored = 0;
            long quantumUs = 0;
            if (fields >> ignored >> ignored >> ignored >> quantumUs && quantumUs > 0) {
                ++counts[quantumUs];
            }
        }
        const auto usual = std::max_element(counts.begin(), counts.end(),
                                            [](auto& a, auto& b) { return a.second < b.second; });
        return usual == counts.end()
                   ? 0
                   : static_cast<std::size_t>(std::lround(usual->first * rate / 1e6));
    }

private:
    std::filesystem::path log_;
    testsupport::ChildProcess profiler_;
};

RequestFigures keptRunning(MonitorCapture& capture, const std::string& tone, double speed,
                           const bench::PlaybackWay& way, const std::filesystem::path& folder) {
    RequestFigures figures;
    SoundOutput output(way.open);
    std::this_thread::sleep_for(3s);
    std::optional<QuantumWatch> quantum;
    if (testsupport::testSoundServer() != testsupport::SoundServerKind::PulseAudio) {
        quantum.emplace(folder / "profiler.log");
    }
    for (int i = 0; i < 10; ++i) {
        const auto heard = latency(capture, ToneSeconds / speed, [&] {
            const auto start = Clock::now();
            output.play(tone, speed);
            figures.playCallUs.push_back(ms(Clock::now() - start) * 1000);
        });
        figures.allAtServer.push_back(heard.atServer);
        figures.allReached.push_back(heard.reachedRecorder);
        figures.cutShort += heard.cutShort ? 1 : 0;
        (i == 0 ? figures.first : figures.tenth) = heard;
        // The wait ends on a piece from the recorder, which comes in step with the server's
        // cycles. Each press then falls 0.6 ms later in the cycle than the one before, so the ten
        // spread over a whole cycle (5.3 to 5.8 ms under PipeWire) as a learner's presses do,
        // instead of landing where this rhythm happens to put them.
        std::this_thread::sleep_for(
            std::chrono::microseconds(150'000 + 40'000 * (i % 4) + 600 * i));
    }
    // Asked while the output still holds its device: SDL names none once it is let go.
    const char* driver = SDL_GetCurrentAudioDriver();
    figures.driver = driver                             ? driver
                     : SDL_WasInit(SDL_INIT_AUDIO) != 0 ? "none"
                     : testsupport::testSoundServer() == testsupport::SoundServerKind::PulseAudio
                         ? "pulse stream"
                         : "pipewire stream";
    figures.quantum = quantum ? quantum->framesAt(capture.rate()) : 0;
    return figures;
}

// One arrangement's figures.
struct ServerFigures {
    RequestFigures normal;
    RequestFigures slowed75;
    RequestFigures slowed60;
    Latency baseline;
    int rate = 0; // the server's, in Hz
    double destroyedWhilePlayingMs = NAN;
    double destroyedOnIdleSinkMs = NAN;
};

std::optional<ServerFigures> underServer(testsupport::SoundServerKind kind,
                                         const bench::PlaybackWay& way,
                                         const testsupport::ScratchFolder& files,
                                         const std::string& tone, const std::string& longRecording,
                                         int pipeWireRate) {
    // The helpers record and make sinks the way this server wants.
    setenv("HAYAKUCHI_TEST_SERVER", testsupport::nameOf(kind), 1);
    const auto folder = files.path() / (std::string(testsupport::nameOf(kind)) + "-" + way.folder);
    std::filesystem::create_directories(folder);
    const int rate = bench::rateUnder(kind, pipeWireRate);
    testsupport::PrivateSoundServer server(folder, kind, rate);
    if (!server.start()) {
        std::fprintf(stderr, "%s did not start (logs in %s)\n", testsupport::nameOf(kind),
                     folder.c_str());
        return std::nullopt;
    }
    testsupport::PrivateSink sink;
    MonitorCapture capture(sink.name(), rate);
    if (sink.name().empty() || !capture.waitLive(5s)) {
        std::fprintf(stderr, "%s: nothing recorded from a sink of its own\n",
                     testsupport::nameOf(kind));
        return std::nullopt;
    }
    ServerFigures figures;
    figures.rate = rate;
    figures.normal = keptRunning(capture, tone, 1.0, way, folder);
    // The practice keys' slower plays, stretched as they stream.
    figures.slowed75 = keptRunning(capture, tone, 0.75, way, folder);
    figures.slowed60 = keptRunning(capture, tone, 0.6, way, folder);
    figures.baseline = openedAtRequestOnIdleServer(tone, way.open, rate);
    figures.destroyedWhilePlayingMs = destructionMs(longRecording, 3s, way.open);
    figures.destroyedOnIdleSinkMs = destructionOnIdleSinkMs(longRecording, way.open);
    return figures;
}

} // namespace

int main(int argc, char** argv) {
    std::optional<int> pipeWireRate = testsupport::PipeWireDefaultRate;
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument = argv[i];
        if (argument == "--pipewire-rate" && i + 1 < argc) {
            pipeWireRate = bench::pipeWireRateFrom(argv[++i]);
        } else {
            std::fprintf(stderr, "usage: bench_audio_latency [--pipewire-rate HZ]\n");
            return 2;
        }
    }
    if (!pipeWireRate) {
        std::fprintf(stderr, "bench_audio_latency: --pipewire-rate wants a rate in Hz\n");
        return 2;
    }
    testsupport::ScratchFolder files;
    const auto tone = testsupport::makeTone(files, "tone.wav", {440, ToneSeconds, 44100, 1, {}});
    const auto longRecording =
        testsupport::makeTone(files, "ten-seconds.wav", {440, 10.0, 44100, 2, {"-b", "16"}});
    const auto adpcmRecording = testsupport::makeTone(files, "ten-seconds-adpcm.wav",
                                                      {440, 10.0, 22050, 1, {"-e", "ima-adpcm"}});
    if (tone.empty() || longRecording.empty() || adpcmRecording.empty()) {
        std::fprintf(stderr, "sox could not make the recordings\n");
        return 1;
    }

    using testsupport::SoundServerKind;
    const auto& columns = bench::PlaybackColumns;
    std::vector<ServerFigures> figures;
    for (const auto& column : columns) {
        std::fprintf(stderr, "measuring under %s through %s...\n", testsupport::nameOf(column.kind),
                     column.way->name);
        auto measured =
            underServer(column.kind, *column.way, files, tone, longRecording, *pipeWireRate);
        if (!measured) {
            return 1;
        }
        figures.push_back(std::move(*measured));
    }

    const auto row = [&](const char* what, auto value) {
        std::printf("  %-44s", what);
        for (const auto& f : figures) {
            std::printf(" %15s", value(f).c_str());
        }
        std::printf("\n");
    };
    const auto fixed = [](double v) {
        char text[32];
        std::snprintf(text, sizeof text, "%.1f", v);
        return std::string(text);
    };
    std::printf("\nrequest -> first audible sample at a null sink, ms (at the server: estimated "
                "from the\nrecorder's timing; reached the recorder: an upper bound); the device "
                "kept running,\nfirst request 3 s after the output was made\n");
    std::printf("  %-44s", "");
    for (const auto& column : columns) {
        std::printf(" %15s", column.heading);
    }
    std::printf("\n");
    row("way that played", [](const ServerFigures& f) { return f.normal.driver; });
    row("server's rate, Hz", [](const ServerFigures& f) { return std::to_string(f.rate); });
    row("graph's quantum, frames at that rate", [](const ServerFigures& f) {
        return f.normal.quantum == 0 ? std::string("-") : std::to_string(f.normal.quantum);
    });
    row("1st request at the server",
        [&](const ServerFigures& f) { return fixed(f.normal.first.atServer); });
    row("1st request reached the recorder",
        [&](const ServerFigures& f) { return fixed(f.normal.first.reachedRecorder); });
    row("10th request at the server",
        [&](const ServerFigures& f) { return fixed(f.normal.tenth.atServer); });
    row("10th request reached the recorder",
        [&](const ServerFigures& f) { return fixed(f.normal.tenth.reachedRecorder); });
    row("all ten at the server: median",
        [&](const ServerFigures& f) { return fixed(median(f.normal.allAtServer)); });
    row("all ten at the server: max", [&](const ServerFigures& f) {
        return fixed(*std::max_element(f.normal.allAtServer.begin(), f.normal.allAtServer.end()));
    });
    row("all ten reached the recorder: median",
        [&](const ServerFigures& f) { return fixed(median(f.normal.allReached)); });
    row("all ten reached the recorder: max", [&](const ServerFigures& f) {
        return fixed(*std::max_element(f.normal.allReached.begin(), f.normal.allReached.end()));
    });
    const struct {
        const char* name;
        RequestFigures ServerFigures::*figures;
    } slowedPlays[] = {{"slowed to 0.75x", &ServerFigures::slowed75},
                       {"slowed to 0.6x", &ServerFigures::slowed60}};
    for (const auto& slowed : slowedPlays) {
        const auto of = [&slowed](const ServerFigures& f) -> const RequestFigures& {
            return f.*slowed.figures;
        };
        row((std::string(slowed.name) + ": 1st at the server").c_str(),
            [&](const ServerFigures& f) { return fixed(of(f).first.atServer); });
        row((std::string(slowed.name) + ": 10th at the server").c_str(),
            [&](const ServerFigures& f) { return fixed(of(f).tenth.atServer); });
        row((std::string(slowed.name) + ": all ten, median / max").c_str(),
            [&](const ServerFigures& f) {
                const auto& all = of(f).allAtServer;
                return fixed(median(all)) + " / " +
                       fixed(*std::max_element(all.begin(), all.end()));
            });
        row((std::string(slowed.name) + ": reached recorder, 1st/10th").c_str(),
            [&](const ServerFigures& f) {
                return fixed(of(f).first.reachedRecorder) + " / " +
                       fixed(of(f).tenth.reachedRecorder);
            });
    }
    row("requests heard cut short, of all thirty", [](const ServerFigures& f) {
        return std::to_string(f.normal.cutShort + f.slowed75.cutShort + f.slowed60.cutShort);
    });
    row("baseline: opened at the request, idle sink",
        [&](const ServerFigures& f) { return fixed(f.baseline.atServer); });
    row("play() on the caller's thread, median us",
        [&](const ServerFigures& f) { return fixed(median(f.normal.playCallUs)); });
    row("output let go while a recording plays, ms",
        [&](const ServerFigures& f) { return fixed(f.destroyedWhilePlayingMs); });
    row("let go 0.5 s after creation, idle sink, ms",
        [&](const ServerFigures& f) { return fixed(f.destroyedOnIdleSinkMs); });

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

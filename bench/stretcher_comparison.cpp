// Time-stretchers compared on the demo's speech at the two practice speeds: how near the length
// comes to 1/speed, whether the voice keeps its pitch, the log-spectral distance to the original
// (LSD: the spectrum of each 46 ms of the slowed speech against the original's at the same
// point of the text; smeared consonants and phasey vowels raise it), the onsets heard against
// the original's (1.00: as many; a repeated consonant adds one, a smeared one loses it), how
// much input goes in before the first sample comes out, and the processing time per second of
// speech.
//
// Usage: bench_stretcher_comparison DEMO_FOLDER [ITEMS [WAV_FOLDER]]
// With WAV_FOLDER, the slowed items are written there to be listened to.

#include "audio/wave_recording.h"
#include "core/material_layout.h"

#include <SoundTouch.h>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <complex>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <rubberband/RubberBandStretcher.h>
#include <sonic.h>
#include <string>
#include <vector>

namespace {

using namespace hayakuchi;
using Samples = std::vector<float>;
using Clock = std::chrono::steady_clock;

// One stretcher in streaming use: put a block in, take what is ready, flush at the end.
class Stretcher {
public:
    // stretch() owns its stretcher through a unique_ptr to this base, so the destructor must be
    // virtual for the library's stream to be released.
    virtual ~Stretcher() = default;
    virtual void put(const float* samples, int count) = 0;
    // Writes at most `most` samples and returns how many. Callers read until the result is 0, so
    // an implementation may return 0 only when nothing is ready, not when it has merely thrown
    // something away.
    virtual int take(float* samples, int most) = 0;
    // Comes once, after the last put(). What the stretcher still held back is then fetched with
    // take() as before.
    virtual void finish() = 0;
};

class SonicStretcher : public Stretcher {
public:
    // Speed is passed as it is: below 1 the speech gets longer. The stream is created for one
    // channel, so sample counts and frame counts are the same throughout.
    SonicStretcher(int rate, double speed, bool quality) : stream_(sonicCreateStream(rate, 1)) {
        sonicSetSpeed(stream_, static_cast<float>(speed));
        sonicSetQuality(stream_, quality ? 1 : 0);
    }
    // The stream is a plain C handle with this object as its one owner, which is why the object is
    // handed around by unique_ptr and not copied.
    ~SonicStretcher() override { sonicDestroyStream(stream_); }
    void put(const float* samples, int count) override {
        sonicWriteFloatToStream(stream_, const_cast<float*>(samples), count);
    }
    int take(float* samples, int most) override {
        return sonicReadFloatFromStream(stream_, samples, most);
    }
    void finish() override { sonicFlushStream(stream_); }

private:
    sonicStream stream_;
};

// With the sequence, seek window and overlap its authors suggest for speech.
class SoundTouchStretcher : public Stretcher {
public:
    SoundTouchStretcher(int rate, double speed) {
        touch_.setSampleRate(static_cast<unsigned>(rate));
        touch_.setChannels(1);
        // Tempo changes the length and leaves the pitch alone; SoundTouch's rate setting would
        // change both together.
        touch_.setTempo(speed);
        touch_.setSetting(SETTING_SEQUENCE_MS, 40);
        touch_.setSetting(SETTING_SEEKWINDOW_MS, 15);
        touch_.setSetting(SETTING_OVERLAP_MS, 8);
    }
    void put(const float* samples, int count) override {
        touch_.putSamples(samples, static_cast<unsigned>(count));
    }
    int take(float* samples, int most) override {
        return static_cast<int>(touch_.receiveSamples(samples, static_cast<unsigned>(most)));
    }
    void finish() override { touch_.flush(); }

private:
    soundtouch::SoundTouch touch_;
};

// Real-time mode, as a streaming player would use it; the start delay it reports is dropped.
class RubberBandStretcher : public Stretcher {
public:
    // Rubber Band takes the ratio of output length to input length, so the speed is inverted: 0.75
    // becomes 1.333. The other two libraries take the speed itself.
    RubberBandStretcher(int rate, double speed, bool finer)
        : band_(static_cast<size_t>(rate), 1,
                RubberBand::RubberBandStretcher::OptionProcessRealTime |
                    (finer ? RubberBand::RubberBandStretcher::OptionEngineFiner
                           : RubberBand::RubberBandStretcher::OptionEngineFaster),
                1.0 / speed) {
        // The silence goes in ahead of the speech so that the first real samples are not processed
        // with half-filled windows. This happens in the constructor, inside the time stretch()
        // measures.
        Samples pad(band_.getPreferredStartPad(), 0.0f);
        const float* channels[] = {pad.data()};
        if (!pad.empty())
            band_.process(channels, pad.size(), false);
        // Samples still to be thrown away from the front of the output. take() counts this down to
        // 0, after which the output passes through unchanged.
        toDrop_ = static_cast<int>(band_.getStartDelay());
    }
    void put(const float* samples, int count) override {
        const float* channels[] = {samples};
        band_.process(channels, static_cast<size_t>(count), false);
    }
    int take(float* samples, int most) override {
        // Loops because a read may consist wholly of start delay, and returning 0 for it would
        // tell the caller that nothing is ready. With 1000 to drop and 600 ready, the first round
        // drops 600 and goes on; if 600 more are ready, the second drops 400, moves the other 200
        // to the front and returns 200.
        for (;;) {
            // available() gives -1 once the final block is processed and all output has been read;
            // the inner max turns that into an ordinary 0.
            const int ready = std::min(most, std::max(0, static_cast<int>(band_.available())));
            if (ready == 0)
                return 0;
            float* channels[] = {samples};
            const int got = static_cast<int>(band_.retrieve(channels, static_cast<size_t>(ready)));
            const int dropped = std::min(got, toDrop_);
            toDrop_ -= dropped;
            if (got > dropped) {
                // Source and destination lie in the same buffer and can overlap, so memcpy would
                // not do.
                std::memmove(samples, samples + dropped, sizeof(float) * (got - dropped));
                return got - dropped;
            }
        }
    }
    void finish() override {
        // The last call carries only the final flag. No samples are read with a count of 0, but
        // the channel still gets a valid address.
        const float* channels[] = {nullptr};
        float silence = 0;
        channels[0] = &silence;
        band_.process(channels, 0, true);
    }

private:
    RubberBand::RubberBandStretcher band_;
    int toDrop_ = 0;
};

// A factory and not a finished stretcher, so that each item at each speed starts with fresh state
// and nothing held over from the item before.
struct Candidate {
    const char* name;
    std::function<std::unique_ptr<Stretcher>(int rate, double speed)> make;
};

struct Stretched {
    Samples samples;
    double firstOutputAfterMs = NAN; // input that went in before the first sample came out
    double processingMs = 0;
};

// Feeds the input block by block and empties the stretcher after each block, so the first output
// and the processing time are those of streaming use and not of one large call.
Stretched stretch(const Candidate& candidate, const Samples& input, int rate, double speed) {
    Stretched result;
    // Started before the stretcher is made: setting it up, any start padding and copying out the
    // result all count as processing time.
    const auto start = Clock::now();
    auto stretcher = candidate.make(rate, speed);
    const int block = rate / 100; // 10 ms, as a player feeds it
    std::vector<float> out(static_cast<std::size_t>(rate));
    // Reads up to a second at a time until take() returns 0, so no ready output is left when the
    // next block goes in.
    const auto drain = [&] {
        for (int got = stretcher->take(out.data(), rate); got > 0;
             got = stretcher->take(out.data(), rate))
            result.samples.insert(result.samples.end(), out.begin(), out.begin() + got);
    };
    for (std::size_t at = 0; at < input.size(); at += static_cast<std::size_t>(block)) {
        const int count = static_cast<int>(std::min<std::size_t>(block, input.size() - at));
        stretcher->put(input.data() + at, count);
        drain();
        // Set once, to the end of the block that brought the first output. At 22050 Hz a block is
        // 220 samples, so output after the third block gives 660 samples or 29.9 ms. It stays NAN
        // when output comes only after finish(), and median() leaves such an item out.
        if (std::isnan(result.firstOutputAfterMs) && !result.samples.empty())
            result.firstOutputAfterMs = 1000.0 * static_cast<double>(at + count) / rate;
    }
    // Without the flush and the second drain the tail still inside the stretcher would be missing,
    // and the length would come out too short.
    stretcher->finish();
    drain();
    result.processingMs = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    return result;
}

// The pitch of the voiced 40 ms frames by normalised autocorrelation, 70 to 400 Hz; their median.
double medianPitch(const Samples& samples, int rate) {
    // At 22050 Hz a frame is 882 samples and the lags run from 55 to 315.
    const int frame = rate / 25;
    const int shortest = rate / 400;
    const int longest = rate / 70;
    std::vector<double> pitches;
    // Frames overlap by half. The longest lag is part of the bound because the inner loop reads up
    // to x[frame - 1 + longest].
    for (std::size_t at = 0; at + frame + longest < samples.size(); at += frame / 2) {
        const float* x = samples.data() + at;
        double energy = 0;
        for (int i = 0; i < frame; ++i)
            energy += x[i] * x[i];
        // A mean square below 1e-4, an RMS of 0.01 of full scale, is taken as silence and has no
        // pitch to measure.
        if (energy / frame < 1e-4)
            continue;
        double best = 0;
        int bestLag = 0;
        for (int lag = shortest; lag <= longest; ++lag) {
            double dot = 0, shifted = 0;
            for (int i = 0; i < frame; ++i) {
                dot += x[i] * x[i + lag];
                shifted += x[i + lag] * x[i + lag];
            }
            // Dividing by both energies keeps r independent of loudness, so a voice that swells or
            // fades within the frame is judged like a steady one. The small constant avoids a
            // division by zero.
            const double r = dot / std::sqrt(energy * shifted + 1e-12);
            // A periodic sound also matches at twice its period. The strict comparison keeps the
            // shorter of two equal peaks, and so the higher pitch.
            if (r > best) {
                best = r;
                bestLag = lag;
            }
        }
        // Weaker matches are taken as unvoiced. A frame that passes has a lag above 0; a lag of
        // 110 at 22050 Hz gives 200.5 Hz.
        if (best > 0.7)
            pitches.push_back(static_cast<double>(rate) / bestLag);
    }
    if (pitches.empty())
        return NAN;
    // The middle element is enough, so no full sort is made. With an even count this is the upper
    // of the two middle values.
    std::nth_element(pitches.begin(), pitches.begin() + pitches.size() / 2, pitches.end());
    return pitches[pitches.size() / 2];
}

// Radix-2 transform in place, without scaling. The length must be a power of two, since both the
// reordering and the passes below halve or double it.
void fft(std::vector<std::complex<double>>& a) {
    const std::size_t n = a.size();
    // Puts the elements in bit-reversed order; j is i with its bits mirrored, counted up from the
    // top bit. For n = 8, i = 1 goes with j = 4 and i = 3 with j = 6. Swapping only when i < j
    // keeps a pair from being swapped back when i reaches its partner.
    for (std::size_t i = 1, j = 0; i < n; ++i) {
        std::size_t bit = n >> 1;
        for (; j & bit; bit >>= 1)
            j ^= bit;
        j ^= bit;
        if (i < j)
            std::swap(a[i], a[j]);
    }
    // Each pass joins neighbouring transforms of len / 2 into one of len, ten passes for 1024
    // samples. wk is the twiddle factor, turned by w at each step.
    for (std::size_t len = 2; len <= n; len <<= 1) {
        const auto w = std::polar(1.0, -2 * M_PI / static_cast<double>(len));
        for (std::size_t i = 0; i < n; i += len) {
            std::complex<double> wk = 1;
            for (std::size_t k = 0; k < len / 2; ++k, wk *= w) {
                const auto u = a[i + k], v = a[i + k + len / 2] * wk;
                a[i + k] = u + v;
                a[i + k + len / 2] = u - v;
            }
        }
    }
}

// Must stay a power of two for fft(). The steps of a quarter frame used below follow from it.
constexpr int FrameLength = 1024; // 46 ms at 22.05 kHz

// The power spectrum in dB of the Hann-windowed frame starting at `at`, up to 8 kHz.
std::vector<double> spectrum(const Samples& samples, std::size_t at, int rate) {
    std::vector<std::complex<double>> a(FrameLength);
    for (int i = 0; i < FrameLength; ++i) {
        const double hann = 0.5 - 0.5 * std::cos(2 * M_PI * i / FrameLength);
        // Beyond the end of the samples the frame is filled with zeros.
        a[static_cast<std::size_t>(i)] = at + i < samples.size() ? samples[at + i] * hann : 0.0;
    }
    fft(a);
    // At 22050 Hz this is 371 bins. At 16 kHz or less the half spectrum of 512 is the limit.
    const int bins = std::min(FrameLength / 2, 8000 * FrameLength / rate);
    std::vector<double> db(static_cast<std::size_t>(bins));
    // Bin 0, the constant part of the signal, is left at 0 dB, and callers start at 1 as well. The
    // 1e-10 keeps log10 from zero and sets a floor of -100 dB.
    for (int k = 1; k < bins; ++k)
        db[static_cast<std::size_t>(k)] =
            10 * std::log10(std::norm(a[static_cast<std::size_t>(k)]) + 1e-10);
    return db;
}

// The mean log-spectral distance in dB between the slowed speech and the original at the same
// point of the text (original time = slowed time × speed, the slowed one shifted by `lag`
// samples), over frames where the original is not silence.
double logSpectralDistanceAt(const Samples& original, const Samples& slowed, double speed, int rate,
                             long lag) {
    double sum = 0;
    int frames = 0;
    for (std::size_t at = 0; at + FrameLength < slowed.size(); at += FrameLength / 4) {
        const long shifted = static_cast<long>(at) - lag;
        if (shifted < 0)
            continue;
        // At speed 0.75 and lag 110, the slowed frame at 2560 is compared with the original from
        // 1837.
        const auto from = static_cast<std::size_t>(static_cast<double>(shifted) * speed);
        // The position in the original only grows with `at`, so no later frame would fit either.
        if (from + FrameLength > original.size())
            break;
        double energy = 0;
        for (int i = 0; i < FrameLength; ++i)
            energy += original[from + i] * original[from + i];
        // Only the original decides what is silence. Where the original speaks and the slowed
        // speech has a gap, the frame still counts, with a large distance.
        if (energy / FrameLength < 1e-4)
            continue;
        const auto a = spectrum(original, from, rate);
        const auto b = spectrum(slowed, at, rate);
        double squares = 0;
        for (std::size_t k = 1; k < a.size(); ++k) {
            // Bins far below the frame's loudest say nothing that can be heard.
            const double d = std::max(a[k], -60.0) - std::max(b[k], -60.0);
            squares += d * d;
        }
        // Within a frame the difference is the root mean square over the bins, bin 0 left out,
        // hence size - 1. The frames are then averaged with equal weight.
        sum += std::sqrt(squares / static_cast<double>(a.size() - 1));
        ++frames;
    }
    return frames ? sum / frames : NAN;
}

// The same at the lag, within ±60 ms, that suits the stretcher best: a stretcher that delays
// everything by a few milliseconds is not to be counted worse for it.
double logSpectralDistance(const Samples& original, const Samples& slowed, double speed, int rate) {
    // A lag without a single usable frame gives NAN, which std::min passes over in this argument
    // order. If that holds for every lag, the result stays INFINITY.
    double best = INFINITY;
    // Steps of 5 ms: at 22050 Hz from -1323 to 1317 samples in steps of 110, 25 lags in all. Each
    // one runs the whole comparison again, which makes this the slow part of the measurement.
    for (long lag = -rate * 60 / 1000; lag <= rate * 60 / 1000; lag += rate / 200)
        best = std::min(best, logSpectralDistanceAt(original, slowed, speed, rate, lag));
    return best;
}

// Onsets (a consonant's burst, a vowel's start): peaks of the spectral flux, the rise of the
// log spectrum from one 11.6 ms step to the next, above the median by a fixed margin. A
// stretcher that repeats a piece of a consonant adds onsets; one that smears them loses some.
int onsets(const Samples& samples, int rate) {
    const std::size_t hop = FrameLength / 4;
    std::vector<double> flux;
    std::vector<double> previous;
    for (std::size_t at = 0; at + FrameLength < samples.size(); at += hop) {
        auto now = spectrum(samples, at, rate);
        double rise = 0;
        // The first frame has nothing before it and gets a rise of 0. Only increases are added, so
        // a sound dying away does not count. The floor of -60 dB keeps changes in near silence
        // out.
        for (std::size_t k = 1; k < now.size() && !previous.empty(); ++k)
            rise += std::max(0.0, std::max(now[k], -60.0) - std::max(previous[k], -60.0));
        // Divided by the number of bins, the flux is a mean rise in dB per bin, the unit of the
        // margin below.
        flux.push_back(rise / static_cast<double>(now.size()));
        previous = std::move(now);
    }
    if (flux.size() < 3)
        return 0;
    // A copy, because nth_element reorders its range and the peak search needs the flux in order
    // of time.
    auto sorted = flux;
    std::nth_element(sorted.begin(), sorted.begin() + sorted.size() / 2, sorted.end());
    // The median is the recording's own, so the original and the slowed speech are each judged
    // against their usual rate of change.
    const double threshold = sorted[sorted.size() / 2] + 6.0;
    int count = 0;
    // >= on the left and > on the right count a flat peak once, at its last step: in 2, 9, 9, 3
    // with a threshold of 8 only the second 9 counts. The first and last steps lack a neighbour
    // and are left out.
    for (std::size_t i = 1; i + 1 < flux.size(); ++i)
        count += flux[i] > threshold && flux[i] >= flux[i - 1] && flux[i] > flux[i + 1] ? 1 : 0;
    return count;
}

// Writes 16-bit mono PCM. The numbers go out as they lie in memory, so the host must be
// little-endian, as the format is.
void writeWave(const std::filesystem::path& path, const Samples& samples, int rate) {
    std::vector<std::int16_t> pcm(samples.size());
    std::transform(samples.begin(), samples.end(), pcm.begin(), [](float s) {
        // Stretched speech can overshoot full scale. Without the clamp such a sample would not fit
        // 16 bits and would be heard as a click.
        return static_cast<std::int16_t>(std::lround(std::clamp(s, -1.0f, 1.0f) * 32767));
    });
    const auto bytes = static_cast<std::uint32_t>(pcm.size() * 2);
    const auto u32 = [](std::ofstream& out, std::uint32_t v) {
        out.write(reinterpret_cast<char*>(&v), 4);
    };
    const auto u16 = [](std::ofstream& out, std::uint16_t v) {
        out.write(reinterpret_cast<char*>(&v), 2);
    };
    // Written under another name and renamed at the end, so a run that is interrupted leaves no
    // partial file under the final name. The inner block closes the stream, and so flushes it,
    // before the rename.
    const auto partial = path.string() + ".part";
    {
        std::ofstream out(partial, std::ios::binary);
        out.write("RIFF", 4);
        // The size counts what follows this field: the 44-byte header less its first 8 bytes, plus
        // the data. One second at 22050 Hz has 44100 bytes of data and gives 44136.
        u32(out, 36 + bytes);
        out.write("WAVEfmt ", 8);
        u32(out, 16);
        u16(out, 1);
        u16(out, 1);
        u32(out, static_cast<std::uint32_t>(rate));
        u32(out, static_cast<std::uint32_t>(rate) * 2);
        u16(out, 2);
        u16(out, 16);
        out.write("data", 4);
        u32(out, bytes);
        out.write(reinterpret_cast<const char*>(pcm.data()), bytes);
    }
    std::filesystem::rename(partial, path);
}

// The vectors get one entry per item, for medians and worst cases. The onsets are summed over all
// items instead, as a single item has too few for a steady ratio.
struct Figures {
    std::vector<double> lengthError, pitchChange, lsd, firstOutput, processing;
    int onsetsBefore = 0, onsetsAfter = 0;
};

// Takes a copy, since it removes and reorders. NAN marks an item without a measurement and has to
// go first: it has no place in an ordering, and nth_element needs one.
double median(std::vector<double> values) {
    values.erase(
        std::remove_if(values.begin(), values.end(), [](double v) { return std::isnan(v); }),
        values.end());
    if (values.empty())
        return NAN;
    std::nth_element(values.begin(), values.begin() + values.size() / 2, values.end());
    return values[values.size() / 2];
}

// The largest deviation in either direction, without its sign. A NAN never replaces `most`,
// because comparisons with it are false.
double worst(const std::vector<double>& values) {
    double most = 0;
    for (double v : values)
        most = std::max(most, std::abs(v));
    return most;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 2 || std::string(argv[1]) == "--help") {
        std::printf("usage: %s DEMO_FOLDER [ITEMS [WAV_FOLDER]]\n", argv[0]);
        return argc < 2 ? 2 : 0;
    }
    const std::filesystem::path demo = argv[1];
    // Text that is not a number gives 0 items, and the run then ends with the message about
    // missing recordings.
    const int items = argc > 2 ? std::atoi(argv[2]) : 20;
    const std::filesystem::path wavFolder = argc > 3 ? argv[3] : "";

    const Candidate candidates[] = {
        {"Sonic",
         [](int rate, double speed) {
             return std::make_unique<SonicStretcher>(rate, speed, false);
         }},
        {"Sonic, quality 1",
         [](int rate, double speed) {
             return std::make_unique<SonicStretcher>(rate, speed, true);
         }},
        {"SoundTouch (speech settings)",
         [](int rate, double speed) { return std::make_unique<SoundTouchStretcher>(rate, speed); }},
        {"Rubber Band R2 (faster)",
         [](int rate, double speed) {
             return std::make_unique<RubberBandStretcher>(rate, speed, false);
         }},
        {"Rubber Band R3 (finer)",
         [](int rate, double speed) {
             return std::make_unique<RubberBandStretcher>(rate, speed, true);
         }},
    };
    const double speeds[] = {0.75, 0.6};

    std::vector<std::pair<Samples, int>> speech;
    for (int item = 1; item <= items; ++item) {
        char stem[16];
        std::snprintf(stem, sizeof stem, "%04d", item);
        // Items are numbered from 0001. One that does not load or is not 16-bit mono is skipped,
        // so fewer than `items` may be compared.
        const auto recording = WaveRecording::load((demo / recordingPath(stem)).string());
        if (!recording || recording->format().format != AUDIO_S16SYS ||
            recording->format().channels != 1)
            continue;
        const auto bytes = recording->samples();
        Samples samples(bytes.size() / 2);
        for (std::size_t i = 0; i < samples.size(); ++i) {
            std::int16_t s;
            // Copied byte by byte into an int16_t, because the byte buffer need not be aligned for
            // one. Dividing by 32768 gives values from -1 up to just below 1.
            std::memcpy(&s, bytes.data() + 2 * i, 2);
            samples[i] = static_cast<float>(s) / 32768.0f;
        }
        speech.emplace_back(std::move(samples), recording->format().freq);
    }
    if (speech.empty()) {
        std::fprintf(stderr, "no 16-bit mono recordings in %s\n", demo.c_str());
        return 1;
    }
    double seconds = 0;
    for (const auto& [samples, rate] : speech)
        seconds += static_cast<double>(samples.size()) / rate;
    std::printf("%zu demo items, %.1f s of speech\n", speech.size(), seconds);

    for (const double speed : speeds) {
        std::printf("\nat %.2fx (medians over the items; worst in brackets)\n", speed);
        std::printf("  %-30s %14s %14s %9s %8s %12s %12s\n", "stretcher", "length error",
                    "pitch change", "LSD dB", "onsets", "first out", "ms per s");
        for (const auto& candidate : candidates) {
            Figures f;
            int index = 0;
            for (const auto& [samples, rate] : speech) {
                const auto slowed = stretch(candidate, samples, rate, speed);
                // 22050 samples at 0.75 should become 29400; 29694 would be an error of +1%.
                const double wanted = static_cast<double>(samples.size()) / speed;
                f.lengthError.push_back(100 *
                                        (static_cast<double>(slowed.samples.size()) / wanted - 1));
                // NAN when either version has no voiced frame, and then left out of both the
                // median and the worst case.
                f.pitchChange.push_back(
                    100 * (medianPitch(slowed.samples, rate) / medianPitch(samples, rate) - 1));
                f.lsd.push_back(logSpectralDistance(samples, slowed.samples, speed, rate));
                f.onsetsBefore += onsets(samples, rate);
                f.onsetsAfter += onsets(slowed.samples, rate);
                f.firstOutput.push_back(slowed.firstOutputAfterMs);
                // Per second of the original speech, not of the longer result, so the figures at
                // the two speeds relate to the same material.
                f.processing.push_back(slowed.processingMs /
                                       (static_cast<double>(samples.size()) / rate));
                // Only the first three loaded items are written. The number in the name counts
                // loaded items and differs from the demo's own number once one has been skipped.
                if (!wavFolder.empty() && index < 3) {
                    std::filesystem::create_directories(wavFolder);
                    char name[160];
                    std::snprintf(name, sizeof name, "t%04d-%.2f-%s.wav", index + 1, speed,
                                  candidate.name);
                    std::string file = name;
                    // Keeps the names easy to use in a shell: "Sonic, quality 1" gives
                    // t0001-0.75-Sonic__quality_1.wav.
                    std::replace_if(
                        file.begin(), file.end(),
                        [](char c) { return c == ' ' || c == ',' || c == '(' || c == ')'; }, '_');
                    writeWave(wavFolder / file, slowed.samples, rate);
                }
                ++index;
            }
            // The onset figure is a ratio of the two sums; the max avoids a division by zero when
            // the originals had none.
            std::printf("  %-30s %6.2f%% (%4.1f) %6.2f%% (%4.1f) %9.2f %8.2f %9.1f ms %9.2f\n",
                        candidate.name, median(f.lengthError), worst(f.lengthError),
                        median(f.pitchChange), worst(f.pitchChange), median(f.lsd),
                        static_cast<double>(f.onsetsAfter) / std::max(f.onsetsBefore, 1),
                        median(f.firstOutput), median(f.processing));
        }
    }
    return 0;
}

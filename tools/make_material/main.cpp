// hayakuchi-make-material: a teacher's sheet of recordings and what they say becomes material
// the drill reads: rates measured, levels set, sound files numbered, the item-list file written.

#include "core/item_table.h"
#include "core/material_layout.h"
#include "core/version.h"
#include "tools/make_material/material_maker.h"
#include "tools/make_material/material_report.h"

#include <charconv>
#include <csignal>
#include <cstdio>
#include <exception>
#include <iostream>
#include <optional>
#include <pthread.h>
#include <string_view>
#include <thread>
#include <unistd.h>

namespace {

constexpr int ExitMade = 0;
constexpr int ExitProblems = 1;
constexpr int ExitUsage = 2;
constexpr int ExitStopped = 130;

std::string usage() {
    using hayakuchi::ItemListFileName, hayakuchi::SoundFolderName;
    return R"(Usage: hayakuchi-make-material [--force] [--decimal-separator C] SHEET FOLDER

Makes drill material in FOLDER from SHEET, a spreadsheet saved as CSV or as Unicode
text (UTF-8, UTF-16 with a byte-order mark, or code page 932; commas or tabs between
the cells) whose first line names its columns:
  recording    the recording's file, relative to the sheet's folder (WAV, FLAC,
               Ogg Vorbis, MP3: anything sox reads)            required
  answer       the number spoken, in digits                     required
  text         what is said, in ordinary Japanese               required unless reading
  reading      the same in kana, when the text's reading is wrong
  description  shown in the drill's table
  level        1-5, instead of the level from the speech rate
One row per item, at most 400. Each recording's speech rate is its morae divided by its
length with the silence at both ends trimmed. FOLDER gets )" +
           std::string(ItemListFileName) + " and\n" + std::string(SoundFolderName) +
           R"(/t0001.wav, t0002.wav, ... in the sheet's order, and is checked as
hayakuchi-check would. With any problem nothing is written.

Options:
  --force                  replace FOLDER if it exists, once the new material is complete
  --decimal-separator C    write the rates with C (default "."), as the learners' locale
                           reads them, e.g. "," for German or French
  --jobs N                 decode N recordings at once (default 2)
  -h, --help               print this help
  --version                print the version

Exit status: 0 made, 1 problems (nothing written), 2 wrong command line,
130 stopped (nothing written).
)";
}

int usageError(const std::string& message) {
    std::cerr << "hayakuchi-make-material: " << message
              << "\nTry \"hayakuchi-make-material --help\".\n";
    return ExitUsage;
}

// A separator the rate can be written and read back with: one ASCII character that is not a
// digit, sign, exponent letter, blank or double quote.
bool isUsableSeparator(std::string_view text) {
    if (text.size() != 1)
        return false;
    const char c = text[0];
    return c > ' ' && c < 0x7F && !(c >= '0' && c <= '9') && c != '+' && c != '-' && c != 'e' &&
           c != 'E' && c != '"';
}

// Ctrl-C, a closed terminal or a kill ask the run to stop; it then removes what it began.
// The signals are taken on a thread of their own, so they interrupt nothing half-done.
void stopOnSignals(std::stop_source stop) {
    sigset_t signals;
    sigemptyset(&signals);
    for (int signal : {SIGINT, SIGTERM, SIGHUP})
        sigaddset(&signals, signal);
    pthread_sigmask(SIG_BLOCK, &signals, nullptr);
    std::thread([signals, stop]() mutable {
        int received = 0;
        if (sigwait(&signals, &received) == 0)
            stop.request_stop();
    }).detach();
}

} // namespace

int main(int argc, char** argv) {
    hayakuchi::MaterialRequest request;
    std::optional<std::string> sheet, folder;
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument = argv[i];
        if (argument == "--help" || argument == "-h") {
            std::cout << usage();
            return ExitMade;
        }
        if (argument == "--version") {
            std::cout << "hayakuchi-make-material " << hayakuchi::ProgramVersion << "\n";
            return ExitMade;
        }
        if (argument == "--force") {
            request.force = true;
        } else if (argument == "--decimal-separator" ||
                   argument.starts_with("--decimal-separator=")) {
            std::string_view value;
            if (argument.size() > std::string_view("--decimal-separator").size())
                value = argument.substr(std::string_view("--decimal-separator=").size());
            else if (i + 1 < argc)
                value = argv[++i];
            else
                return usageError("--decimal-separator needs a character");
            if (!isUsableSeparator(value))
                return usageError("the decimal separator must be one ASCII character other than "
                                  "a digit, a sign, e, a blank or a double quote, not \"" +
                                  std::string(value) + "\"");
            request.decimalSeparator = value[0];
        } else if (argument == "--jobs") {
            int jobs = 0;
            const std::string_view value = i + 1 < argc ? argv[++i] : "";
            const auto [end, error] =
                std::from_chars(value.data(), value.data() + value.size(), jobs);
            if (error != std::errc() || end != value.data() + value.size() || jobs < 1 || jobs > 64)
                return usageError("--jobs takes a number from 1 to 64");
            request.jobs = jobs;
        } else if (argument.size() > 1 && argument.starts_with("-")) {
            return usageError("unknown option \"" + std::string(argument) + "\"");
        } else if (!sheet) {
            sheet = argument;
        } else if (!folder) {
            folder = argument;
        } else {
            return usageError("unexpected argument \"" + std::string(argument) + "\"");
        }
    }
    if (!sheet || !folder)
        return usageError(sheet ? "no FOLDER given" : "no SHEET and FOLDER given");
    if (sheet->empty() || folder->empty())
        return usageError("an empty name was given");
    request.sheet = *sheet;
    request.folder = *folder;

    std::stop_source stop;
    stopOnSignals(stop);
    request.stop = stop.get_token();

    const bool onTerminal = ::isatty(STDOUT_FILENO);
    bool progressShown = false;
    const auto endProgress = [&] {
        if (onTerminal && progressShown)
            std::cout << "\n";
        progressShown = false;
    };
    try {
        const hayakuchi::MaterialOutcome outcome =
            hayakuchi::makeMaterial(request, [&](int done, int total) {
                if (onTerminal)
                    std::cout << "\ritem " << done << "/" << total << std::flush;
                else if (done % 25 == 0 || done == total)
                    std::cout << "item " << done << "/" << total << std::endl;
                progressShown = true;
            });
        endProgress();
        const std::string sheetName = request.sheet.filename().string();
        for (const hayakuchi::SheetProblem& problem : outcome.problems)
            std::cerr << hayakuchi::problemLine(sheetName, problem) << "\n";
        if (!outcome.problems.empty()) {
            std::cerr << outcome.problems.size()
                      << (outcome.problems.size() == 1 ? " problem" : " problems") << " in "
                      << request.sheet.string() << " (" << outcome.sheetReadAs
                      << "); nothing was written.\n";
            return ExitProblems;
        }
        for (const std::string& line : hayakuchi::itemTableLines(outcome.items))
            std::cout << line << "\n";
        std::cout << "\n";
        for (const std::string& line : hayakuchi::levelSpreadLines(outcome.items))
            std::cout << line << "\n";
        std::cout << "\n";
        std::cout << "Read " << outcome.items.size()
                  << (outcome.items.size() == 1 ? " row" : " rows") << " of "
                  << request.sheet.string() << " (" << outcome.sheetReadAs << ").\n";
        for (const std::string& line : outcome.checkLines)
            std::cout << line << "\n";
        std::cout << outcome.checkSummary << "\n";
        if (!outcome.made) {
            std::cerr << "hayakuchi-make-material: the check found problems; nothing was "
                         "written.\n";
            return ExitProblems;
        }
        std::cout << "Made " << outcome.items.size()
                  << (outcome.items.size() == 1 ? " item" : " items") << " in "
                  << request.folder.string() << "\n";
        if (static_cast<int>(outcome.items.size()) < hayakuchi::ItemCount)
            std::cout << "The drill plays positions 1-" << outcome.items.size()
                      << "; after the last it shows an error until the slider is moved back.\n";
        return ExitMade;
    } catch (const hayakuchi::MaterialCancelled& stopped) {
        endProgress();
        std::cerr << "hayakuchi-make-material: " << stopped.what() << "\n";
        return ExitStopped;
    } catch (const std::exception& failure) {
        endProgress();
        std::cerr << "hayakuchi-make-material: " << failure.what() << "\n";
        return ExitProblems;
    }
}

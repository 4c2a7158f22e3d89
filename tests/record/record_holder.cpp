// record_holder hold RECORD_FILE
//   Opens the learner's record as a drill does and holds it, printing "held", until it is
//   stopped: the other drill of the tests.
// record_holder burst RECORD_FILE PAUSE_MS RUN
//   Opens the record as the drill does (its own thread writing), prints "opened", then hands it
//   events without end, PAUSE_MS apart, each "checked" with the typed text "N" and the time
//   RUN << 32 + N after printing "handed N": a drill killed in the middle of its writes.
#include "record/learner_record.h"

#include <QCoreApplication>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <thread>
#include <unistd.h>

using namespace hayakuchi;

namespace {

int hold(const char* file) {
    try {
        RecordFile record(file);
        std::printf("held\n");
        std::fflush(stdout);
        for (;;)
            ::pause();
    } catch (const RecordError& error) {
        std::fprintf(stderr, "record_holder: %s\n", error.what());
        return 1;
    }
    return 0;
}

int burst(const char* file, int pauseMs, long run) {
    QObject context;
    bool opened = false;
    bool troubled = false;
    LearnerRecord record(file, std::filesystem::current_path(), context,
                         [&troubled](RecordCause, const std::string& detail) {
                             std::fprintf(stderr, "record_holder: %s\n", detail.c_str());
                             troubled = true;
                         });
    record.open([&opened](const LearnerRecord::Opened&) { opened = true; });
    while (!opened && !troubled)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    if (troubled)
        return 1;
    std::printf("opened\n");
    std::fflush(stdout);
    RecordedEvent event;
    event.item = {1, "0001", "286", 3, "bus"};
    event.kind = EventKind::Checked;
    event.firstCheck = true;
    for (long n = 1;; ++n) {
        event.typed = std::to_string(n);
        event.atMs = (static_cast<std::int64_t>(run) << 32) + n;
        std::printf("handed %ld\n", n);
        std::fflush(stdout);
        record.append(event);
        std::this_thread::sleep_for(std::chrono::milliseconds(pauseMs));
    }
}

} // namespace

int main(int argc, char* argv[]) {
    QCoreApplication application(argc, argv);
    if (argc == 3 && std::strcmp(argv[1], "hold") == 0)
        return hold(argv[2]);
    if (argc == 5 && std::strcmp(argv[1], "burst") == 0)
        return burst(argv[2], std::atoi(argv[3]), std::atol(argv[4]));
    std::fprintf(stderr,
                 "usage: record_holder hold RECORD_FILE | burst RECORD_FILE PAUSE_MS RUN\n");
    return 2;
}

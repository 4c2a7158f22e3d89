// The record when another drill holds it, and when the drill is killed in the middle of its
// writes. A second program (record_holder) is the other drill.
#include "record/record_database.h"
#include "record/record_file.h"
#include "record/record_folder.h"
#include "tests/support/child_process.h"
#include "tests/support/scratch_folder.h"

#include <QSqlQuery>
#include <csignal>
#include <gtest/gtest.h>
#include <map>
#include <poll.h>
#include <random>
#include <unistd.h>

namespace hayakuchi {
namespace {

using testsupport::ChildProcess;
using testsupport::ScratchFolder;

// Reads the helper's output line by line, waiting up to 10 s for each.
class Lines {
public:
    explicit Lines(int fd) : fd_(fd) {}
    std::optional<std::string> next() {
        for (;;) {
            if (const auto end = buffer_.find('\n'); end != std::string::npos) {
                std::string line = buffer_.substr(0, end);
                buffer_.erase(0, end + 1);
                return line;
            }
            pollfd readable{fd_, POLLIN, 0};
            if (::poll(&readable, 1, 10'000) <= 0)
                return std::nullopt;
            char chunk[4096];
            const ssize_t got = ::read(fd_, chunk, sizeof chunk);
            if (got <= 0)
                return std::nullopt;
            buffer_.append(chunk, static_cast<std::size_t>(got));
        }
    }

private:
    int fd_;
    std::string buffer_;
};

TEST(RecordFaults, ASecondDrillKeepsNoRecordWhileTheFirstHoldsIt) {
    ScratchFolder folder;
    const RecordFolder place(folder.path());
    RecordFile(place.file()).append({"/m", "aa"}, {});
    EXPECT_FALSE(place.heldElsewhere());
    {
        ChildProcess first({HAYAKUCHI_RECORD_HOLDER, "hold", place.file().string()}, true);
        Lines lines(first.stdoutFd());
        ASSERT_EQ(lines.next(), "held");
        try {
            RecordFile second(place.file());
            ADD_FAILURE() << "a second drill opened the record";
        } catch (const RecordError& error) {
            EXPECT_EQ(error.cause(), RecordCause::OtherDrill) << error.what();
        }
        EXPECT_TRUE(place.heldElsewhere());
        first.stop();
    }
    EXPECT_FALSE(place.heldElsewhere());
    RecordFile again(place.file());
    EXPECT_EQ(again.gradedAnswers({"/m", "aa"}).size(), 0u);
}

// The events of a burst found in the record: their numbers, in the order written.
std::vector<long> eventsIn(const std::filesystem::path& file, long run) {
    RecordDatabase database(file);
    EXPECT_EQ(database.exec(QStringLiteral("PRAGMA integrity_check")).toString(), "ok");
    QSqlQuery rows = database.prepare(
        QStringLiteral("SELECT typed FROM event WHERE at >= ? AND at < ? ORDER BY id"));
    rows.addBindValue(qint64{run} << 32);
    rows.addBindValue((qint64{run} + 1) << 32);
    database.run(rows);
    std::vector<long> numbers;
    while (rows.next())
        numbers.push_back(rows.value(0).toLongLong());
    return numbers;
}

// What the killed drill had told of its burst before it died.
struct BurstTold {
    long handed = 0;    // the last event handed to the record
    long committed = 0; // the last event the record's own count showed written

    // Takes one line of its output; a line out of turn is the test's failure.
    void take(const std::string& line) {
        if (line.starts_with("handed ")) {
            ASSERT_EQ(std::stol(line.substr(7)), handed + 1) << line;
            ++handed;
        } else {
            ASSERT_TRUE(line.starts_with("committed ")) << line;
            ASSERT_EQ(std::stol(line.substr(10)), committed + 1) << line;
            ASSERT_LT(committed, handed) << line;
            ++committed;
        }
    }
};

void printRuns(const char* what, const std::map<long, int>& runs) {
    std::printf("%s:", what);
    for (const auto& [events, count] : runs)
        std::printf(" %ld in %d runs;", events, count);
    std::printf("\n");
}

TEST(RecordFaults, KilledInTheMiddleOfABurstOfWritesTheRecordOpensWhole) {
    ScratchFolder folder;
    const auto file = folder.path() / "record.sqlite";
    std::mt19937 random(24);
    std::uniform_int_distribution<long> handedBeforeKill(1, 12);
    constexpr int runs = 100;
    std::map<long, int> runsWrittenUntold; // events written but not yet told → runs
    std::map<long, int> runsLosing;        // events handed over but not in the record → runs
    for (int run = 0; run < runs; ++run) {
        SCOPED_TRACE("run " + std::to_string(run));
        BurstTold told;
        {
            // Events 20 ms apart, five times closer than a quick learner's presses; each run's
            // events carry its number in their time (run << 32 + n).
            ChildProcess drill(
                {HAYAKUCHI_RECORD_HOLDER, "burst", file.string(), "20", std::to_string(run)}, true);
            Lines lines(drill.stdoutFd());
            ASSERT_EQ(lines.next(), "opened");
            // Killed once event k is handed over and the one before it written, so that the
            // kill meets k on its way into the file however far behind a busy machine puts the
            // record's thread.
            const long k = handedBeforeKill(random);
            while (told.handed < k || told.committed < k - 1) {
                const auto line = lines.next();
                ASSERT_TRUE(line) << "the drill went quiet after event " << told.handed;
                ASSERT_NO_FATAL_FAILURE(told.take(*line));
            }
            drill.signal(SIGKILL);
            ASSERT_TRUE(drill.waitFor(std::chrono::seconds(10)));
            // What it printed before the kill reached it counts too.
            while (const auto line = lines.next())
                ASSERT_NO_FATAL_FAILURE(told.take(*line));
        }
        // The file opens, is whole, and holds every event the record showed written, and of
        // those handed over after them only the first few, in order, none twice.
        const std::vector<long> found = eventsIn(file, run);
        const long kept = static_cast<long>(found.size());
        ASSERT_GE(kept, told.committed);
        ASSERT_LE(kept, told.handed);
        for (std::size_t i = 0; i < found.size(); ++i)
            ASSERT_EQ(found[i], static_cast<long>(i) + 1);
        ++runsWrittenUntold[kept - told.committed];
        ++runsLosing[told.handed - kept];
    }
    std::printf("%d runs killed\n", runs);
    printRuns("events in the record beyond those the drill had seen written", runsWrittenUntold);
    printRuns("events handed over but not in the record", runsLosing);
    // The record a drill opens afterwards is the same file, all runs in it.
    RecordFile record(file);
}

} // namespace
} // namespace hayakuchi

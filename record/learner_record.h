#pragma once

#include "record/record_file.h"

#include <QObject>
#include <condition_variable>
#include <deque>
#include <filesystem>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

namespace hayakuchi {

// The learner's record as the window uses it. A thread of its own owns the file, so that no
// write waits on the window's thread for the disk: every call returns at once, the work is done
// in the order asked, and answers come back on the thread of `context` (the window's), unless
// `context` is gone by then. Once the record cannot be used (another drill holds it, it cannot be
// written) the trouble is reported, the file is let go, and later events are dropped.
class LearnerRecord {
public:
    struct Opened {
        std::vector<GradedAnswer> history; // the material's graded answers, oldest first
        std::optional<SetAsideRecord> setAside;
    };
    using Trouble = std::function<void(RecordCause cause, const std::string& detail)>;

    // The material is the item-list file in `materialFolder`, named by its folder and the
    // SHA-256 of its bytes, read when the record opens.
    LearnerRecord(std::filesystem::path file, std::filesystem::path materialFolder,
                  QObject& context, Trouble trouble);
    // Writes every event handed over, then closes the file.
    ~LearnerRecord();
    LearnerRecord(const LearnerRecord&) = delete;
    LearnerRecord& operator=(const LearnerRecord&) = delete;

    // Opens the record, making it when missing; `opened` is not called when it fails.
    void open(std::function<void(Opened)> opened);
    void append(RecordedEvent event);
    // What 成績 shows; nothing when the record is not open.
    void progress(int today, std::function<void(std::optional<ProgressFigures>)> done);
    // Writes the whole record as CSV (UTF-8 with a byte-order mark) to a temporary name beside
    // `to` and moves it there when complete. `done` gets the rows written, or why it failed.
    void exportCsv(std::filesystem::path to,
                   std::function<void(long rows, std::optional<std::string> failure)> done);

private:
    void post(std::function<void()> work);
    template <typename Answer> void answer(Answer&& answer);
    void fail(const RecordError& error);
    void run(std::stop_token stop);

    std::filesystem::path file_;
    std::filesystem::path materialFolder_;
    QObject* context_;
    Trouble trouble_;

    // The worker's own.
    std::optional<RecordFile> record_;
    MaterialKey material_;

    std::mutex mutex_;
    std::condition_variable_any wake_;
    std::deque<std::function<void()>> work_;
    std::jthread worker_; // last: started once everything above is made
};

} // namespace hayakuchi

/*
 * Runs all work on the learner's record file on one worker thread. The public calls wrap their
 * work in a function and post it to a queue guarded by mutex_; run takes the functions out in
 * order, and answer queues each result to the context's thread. record_ and material_ are touched
 * only by the worker, so they need no lock. open has to come before the other calls, which find no
 * record until it has succeeded.
 */
#include "record/learner_record.h"

#include <QSaveFile>

namespace hayakuchi {

LearnerRecord::LearnerRecord(std::filesystem::path file, std::filesystem::path materialFolder,
                             QObject& context, Trouble trouble)
    : file_(std::move(file)), materialFolder_(std::move(materialFolder)), context_(&context),
      trouble_(std::move(trouble)),
      worker_([this](std::stop_token stop) { run(std::move(stop)); }) {}

// The join comes while the queue, the mutex and the record still exist, because the worker uses
// them until it ends. It can block while the remaining work is written.
LearnerRecord::~LearnerRecord() {
    worker_.request_stop();
    wake_.notify_all();
    worker_.join();
}

void LearnerRecord::run(std::stop_token stop) {
    for (;;) {
        std::function<void()> next;
        {
            std::unique_lock lock(mutex_);
            // Asked to stop, it still does what was handed over before.
            wake_.wait(lock, stop, [this] { return !work_.empty(); });
            // The wait returns with an empty queue only after a stop request. With three events
            // waiting at that time, three more rounds run before the loop ends.
            if (work_.empty())
                break;
            next = std::move(work_.front());
            work_.pop_front();
        }
        // Runs without the lock, so that post does not wait for the disk.
        next();
    }
    // The connection is closed on the thread that opened it.
    record_.reset();
}

void LearnerRecord::post(std::function<void()> work) {
    {
        const std::lock_guard lock(mutex_);
        work_.push_back(std::move(work));
    }
    wake_.notify_one();
}

template <typename Answer> void LearnerRecord::answer(Answer&& answer) {
    QMetaObject::invokeMethod(context_, std::forward<Answer>(answer), Qt::QueuedConnection);
}

// Runs on the worker. The callback and the message are copied into the answer, which therefore
// does not need this object when it is delivered.
void LearnerRecord::fail(const RecordError& error) {
    record_.reset();
    answer([trouble = trouble_, cause = error.cause(), detail = std::string(error.what())] {
        trouble(cause, detail);
    });
}

void LearnerRecord::open(std::function<void(Opened)> opened) {
    post([this, opened = std::move(opened)] {
        try {
            // Set before the record opens, as the later calls all pass this key on.
            material_ = materialKeyOf(materialFolder_);
            auto [record, setAside] = openRecordSettingAsideDamage(file_);
            record_.emplace(std::move(record));
            Opened result{record_->gradedAnswers(material_), std::move(setAside)};
            answer([opened, result = std::move(result)] { opened(result); });
        } catch (const RecordError& error) {
            fail(error);
        }
    });
}

void LearnerRecord::append(RecordedEvent event) {
    post([this, event = std::move(event)] {
        if (!record_)
            return;
        try {
            record_->append(material_, event);
        } catch (const RecordError& error) {
            fail(error);
        }
    });
}

void LearnerRecord::progress(int today, std::function<void(std::optional<ProgressFigures>)> done) {
    post([this, today, done = std::move(done)] {
        std::optional<ProgressFigures> figures;
        if (record_) {
            try {
                figures = record_->progress(material_, today);
            } catch (const RecordError& error) {
                // The trouble is queued before the answer below, so the context hears of it first
                // and then gets empty figures.
                fail(error);
            }
        }
        answer([done, figures = std::move(figures)] { done(figures); });
    });
}

void LearnerRecord::exportCsv(std::filesystem::path to,
                              std::function<void(long rows, std::optional<std::string>)> done) {
    post([this, to = std::move(to), done = std::move(done)] {
        long rows = 0;
        std::optional<std::string> failure;
        // QSaveFile writes to a temporary file, and `to` is replaced only by a successful commit;
        // a failed export leaves an earlier file as it was.
        QSaveFile out(QString::fromStdString(to.string()));
        if (!record_) {
            failure = "記録が開いていません";
        } else if (!out.open(QIODevice::WriteOnly)) {
            failure = out.errorString().toStdString();
        } else {
            try {
                // The byte-order mark tells spreadsheets that the file is UTF-8.
                out.write("\xEF\xBB\xBF");
                rows = record_->writeCsv(out);
                if (!out.commit())
                    failure = out.errorString().toStdString();
            } catch (const RecordError& error) {
                out.cancelWriting();
                failure = error.what();
            }
        }
        // After a failed commit rows still holds the count, so only an empty failure means
        // success.
        answer([done, rows, failure] { done(rows, failure); });
    });
}

} // namespace hayakuchi

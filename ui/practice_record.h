#pragma once

#include "core/drill_steps.h"
#include "core/review_grade.h"
#include "core/review_queue.h"
#include "record/learner_record.h"
#include "record/record_folder.h"
#include "ui/progress_view.h"

#include <QAction>
#include <QObject>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace hayakuchi {

class TForm1;

// The learner's record beside the drill, in the menu 練習: 記録を残す (off by default; kept in
// the data folder, never anywhere else), 記録を消す…, 復習 (the items due for review, with
// 書き取り) and 成績… (the window of progress). The window tells it what the learner does
// through the calls below and asks it which item 次を再生 plays. With the record off it writes
// nothing and changes nothing the drill shows.
class PracticeRecord final : public QObject {
    Q_OBJECT

public:
    // The boxes it shows; tests put stand-ins in their place.
    struct Dialogs {
        std::function<void(const QString& text)> tell;
        std::function<bool(const QString& text)> confirm;
        // Where to export the CSV; empty for none.
        std::function<QString(const QString& suggested)> exportTo;
    };

    // Adds its items to `form`'s menu 練習. The record the learner keeps is opened once the
    // window has first been shown.
    explicit PracticeRecord(TForm1& form);
    ~PracticeRecord() override;

    // What the window tells it. A new item was played, with 書き取り on or off.
    void itemPlayed(const PlayedItem& item, bool dictation);
    // The item last played was heard again at this speed (1 for もう一度).
    void heardAgain(double speed);
    void revealed();
    void checked(std::string_view typed, bool right, bool firstCheck);

    // The position 次を再生 is to play instead of the track bar's: the next item due while 復習
    // is on, the track bar's place from before the review once none is due, or an item chosen
    // in 成績.
    std::optional<int> positionToPlay();
    // The score line's parts with 復習's count in front while it is on.
    std::vector<std::string> withReviewPart(std::vector<std::string> scoreParts) const;

    QAction& keepAction() { return *keep_; }
    QAction& eraseAction() { return *erase_; }
    QAction& reviewAction() { return *review_; }
    QAction& progressAction() { return *progress_; }
    // The window of 成績; null until it is first opened.
    QWidget* progressWindow() const { return progressViewWindow(); }
    // Where 成績's window is loaded from (tests name the module in their build folder).
    void setProgressModule(std::filesystem::path module) { progressModule_ = std::move(module); }
    const RecordFolder& folder() const { return folder_; }
    // Whether a record is open now, its history read.
    bool isOpen() const { return queue_.has_value(); }
    void setDialogs(Dialogs dialogs) { dialogs_ = std::move(dialogs); }

signals:
    // The record was opened and its history read.
    void opened();
    // The record could not be used (or was set aside), as the learner was told.
    void troubled(RecordCause cause);
    // 成績 shows the record's figures.
    void progressShown();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void keepToggled(bool on);
    void eraseChosen();
    void reviewToggled(bool on);
    void progressChosen();
    void exportChosen();
    void playChosen(int position);

    void openRecord();
    void closeRecord();
    void historyRead(const LearnerRecord::Opened& opened);
    void trouble(RecordCause cause, const std::string& detail);
    void tellOnce(RecordProblem problem, const QString& text);
    void setKeepChecked(bool on);
    // Shows the record's figures in 成績's window, when it is open.
    void refreshProgress();
    // Asks the record for 成績's figures, shown when they come; false without an open record.
    bool readFigures();
    void showWithoutFigures();
    void start();

    void append(RecordedEvent event);
    void graded(Grade grade);
    bool reviewing() const;

    TForm1& form_;
    RecordFolder folder_;
    Dialogs dialogs_;
    QAction* keep_;
    QAction* erase_;
    QAction* review_;
    QAction* progress_;

    std::unique_ptr<LearnerRecord> record_;
    std::optional<ReviewQueue> queue_;        // once the history is read
    std::vector<GradedAnswer> answeredEarly_; // graded before the history came
    std::set<RecordProblem> told_;
    bool keepingTold_ = false;

    AttemptGrading grading_;
    std::optional<RecordedItem> current_; // the item last played
    int generation_ = 0;                  // which record answers belong to
    bool unusable_ = false;               // the record could not be used in this run

    // 復習: where the track bar stood before review moved it, and whether the last item was one
    // review chose.
    int orderedPosition_ = 1;
    bool lastWasReview_ = false;
    std::optional<int> chosen_; // chosen in 成績

    QWidget* progressViewWindow() const;

    std::filesystem::path progressModule_;
    std::unique_ptr<ProgressView> progressView_;
};

} // namespace hayakuchi

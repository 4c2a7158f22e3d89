#include "ui/sentence_display.h"

#include "core/material_layout.h"
#include "ui/utf8_qstring.h"

#include <variant>

namespace hayakuchi {
namespace {

// Why the transcript cannot be shown, as the item's tooltip says it.
QString unavailableText(const TranscriptUnavailable& unavailable) {
    const QString file = fromUtf8(transcriptPath());
    switch (unavailable.trouble) {
    case TranscriptUnavailable::Trouble::Missing:
        return QStringLiteral("この教材には文の一覧 %1 がありません").arg(file);
    case TranscriptUnavailable::Trouble::Unreadable:
        return QStringLiteral("文の一覧 %1 を読めません（%2）")
            .arg(file, fromUtf8(unavailable.reason));
    case TranscriptUnavailable::Trouble::Damaged:
        break;
    }
    const TranscriptProblem& problem = unavailable.problem;
    const QString where =
        problem.line > 0 ? QStringLiteral("%1行目、%2文字目").arg(problem.line).arg(problem.column)
                         : fromUtf8(problem.reason);
    return QStringLiteral("文の一覧 %1 に誤りがあります（%2）。hayakuchi-check で確かめてください")
        .arg(file, where);
}

// Shown after the answer when the transcript has no line for the item.
constexpr std::string_view NoSentenceText = "（この項目の文はありません）";

} // namespace

SentenceDisplay::SentenceDisplay(QMainWindow& window, QAction& action)
    : window_(window), action_(action) {}

SentenceDisplay::~SentenceDisplay() = default;

bool SentenceDisplay::readTranscript() {
    auto loaded = loadTranscript();
    if (auto* unavailable = std::get_if<TranscriptUnavailable>(&loaded)) {
        transcript_.reset();
        action_.setEnabled(false);
        action_.setToolTip(unavailableText(*unavailable));
        return false;
    }
    transcript_.emplace(std::move(std::get<Transcript>(loaded)));
    action_.setEnabled(true);
    action_.setToolTip({});
    return true;
}

void SentenceDisplay::lookAtTranscript() {
    if (!action_.isChecked())
        readTranscript();
}

void SentenceDisplay::switched() {
    const bool on = action_.isChecked();
    if (on == (panel_ != nullptr))
        return;
    if (!on) {
        panel_.reset();
        return;
    }
    if (!transcript_ && !readTranscript()) {
        action_.setChecked(false); // comes back here, off, with nothing to take away
        return;
    }
    panel_ = std::make_unique<SentencePanel>(window_);
    showSentence();
}

void SentenceDisplay::itemPlayed(std::string stem) {
    playedStem_ = std::move(stem);
    answerShown_ = false;
    showSentence();
}

void SentenceDisplay::answerShown() {
    answerShown_ = playedStem_.has_value();
    showSentence();
}

void SentenceDisplay::makeRoom() {
    if (panel_)
        panel_->makeRoom();
}

RubyLine* SentenceDisplay::sentenceLine() const {
    return panel_ ? &panel_->sentenceLine() : nullptr;
}

void SentenceDisplay::showSentence() {
    if (!panel_)
        return;
    if (!answerShown_ || !transcript_) {
        panel_->sentenceLine().showSentence({});
        return;
    }
    if (const std::vector<RubyRun>* runs = transcript_->find(*playedStem_))
        panel_->sentenceLine().showSentence(*runs);
    else
        panel_->sentenceLine().showSentence(
            std::vector<RubyRun>{{std::string(NoSentenceText), {}}});
}

} // namespace hayakuchi

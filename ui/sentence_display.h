#pragma once

#include "core/transcript.h"
#include "ui/sentence_panel.h"

#include <QAction>
#include <QMainWindow>
#include <memory>
#include <optional>
#include <string>

namespace hayakuchi {

// 練習 → 文を表示: once the answer is shown, the sentence of the item last played, with its
// readings over the kanji, on a line under the answer; before it, nothing of it, as it would
// give the number away. Off, the window is the drill's own.
//
// The sentences come from the material folder's transcript (transcriptPath), read when the menu
// opens while the item is off; where it is missing or cannot be used, the item is greyed, its
// tooltip saying why.
class SentenceDisplay {
public:
    SentenceDisplay(QMainWindow& window, QAction& action);
    ~SentenceDisplay();
    SentenceDisplay(const SentenceDisplay&) = delete;
    SentenceDisplay& operator=(const SentenceDisplay&) = delete;

    // Before the menu shows: reads the transcript again, unless the item is on.
    void lookAtTranscript();
    // The item was switched on or off.
    void switched();
    // An item was played (its stem in UTF-8): its sentence waits for the answer.
    void itemPlayed(std::string stem);
    void answerShown();
    // Moves the controls added below the answer line since the line was made.
    void makeRoom();

    // The line; null while the item is off.
    RubyLine* sentenceLine() const;

private:
    bool readTranscript();
    void showSentence();

    QMainWindow& window_;
    QAction& action_;
    std::optional<Transcript> transcript_;
    std::optional<std::string> playedStem_;
    bool answerShown_ = false;
    std::unique_ptr<SentencePanel> panel_;
};

} // namespace hayakuchi

/*
 * Plays one position of the item table through the drill without a window and records what would
 * be shown. checkPosition decodes the row, then drives playNext and, if that did not throw,
 * seeAnswer over one DrillState and one CheckView, copying the view's lines into a PositionCheck.
 * The order of the copies matters, since the stars and the rate appear in the same level line.
 */
#include "tools/check/position_check.h"

#include "core/cp932.h"
#include "core/drill_error.h"
#include "core/drill_steps.h"
#include "core/error_box_text.h"

#include <system_error>

namespace hayakuchi {
namespace {

// Stands in for the window: keeps the last text of each display line, reads the path box back
// as written and remembers the sound request.
class CheckView final : public DrillView {
public:
    explicit CheckView(int position) : position_(position) {}

    void setAnswerLine(std::string_view text) override { answerLine = text; }
    void setLevelLine(std::string_view text) override { levelLine = text; }
    void setPathBox(std::string_view text) override { pathBox_ = text; }
    std::string pathBox() const override { return pathBox_; }
    int position() const override { return position_; }
    void setPosition(int position) override { position_ = position; }
    void playItem(const PlayedItem& item) override { playedPath = item.path; }

    std::optional<std::string> answerLine;
    std::optional<std::string> levelLine;
    std::optional<std::string> playedPath;

private:
    std::string pathBox_;
    int position_;
};

bool isRegularFile(const std::filesystem::path& path) {
    // The error_code overload turns a failed lookup into false, where the other overload could
    // throw out of checkPosition.
    std::error_code error;
    return std::filesystem::is_regular_file(path, error);
}

} // namespace

PositionCheck checkPosition(const ItemTable& table, int position,
                            const std::filesystem::path& folder, char decimalSeparator) {
    PositionCheck check;
    check.position = position;
    // Positions count from 1 and table rows from 0, so position 1 reads row 0.
    for (int column = 0; column < ColumnCount; ++column)
        check.cells[column] = decodeCp932(table.cell(column, position - 1));

    DrillState state;
    CheckView view(position);
    bool played = false;
    try {
        playNext(table, state, view, decimalSeparator);
        played = true;
    } catch (const DrillError& failure) {
        check.error = errorBoxText(failure.what());
    }
    // A failed rate still leaves the stars shown and the sound playing.
    check.levelLine = view.levelLine;
    if (view.playedPath) {
        check.soundPath = view.playedPath;
        check.soundFound = isRegularFile(folder / *view.playedPath);
    }
    // The stars had to be copied out before this step, because the rate takes their place in the
    // view's level line. After a failed play, answerLine and rateLine stay empty.
    if (played) {
        seeAnswer(state, view, decimalSeparator);
        check.answerLine = view.answerLine;
        check.rateLine = view.levelLine;
    }
    return check;
}

} // namespace hayakuchi

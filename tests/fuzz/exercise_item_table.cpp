/*
 * Runs one input through the item table and the drill steps without a window or sound. The content
 * is first read whole and in chunks, and the two tables are compared. The whole table then serves
 * the drill, with one state and one view kept across the positions, so each step starts from what
 * the earlier ones left.
 */
#include "tests/fuzz/exercise_item_table.h"

#include "core/drill_error.h"
#include "core/drill_steps.h"
#include "core/error_box_text.h"

#include <algorithm>
#include <string>

namespace hayakuchi {
namespace {

// Stands in for the window: keeps the path and position that the drill steps read back, and plays
// nothing.
class QuietView : public DrillView {
public:
    void setAnswerLine(std::string_view text) override { texts_ += text.size(); }
    void setLevelLine(std::string_view text) override { texts_ += text.size(); }
    void setPathBox(std::string_view text) override { path_ = text; }
    std::string pathBox() const override { return path_; }
    int position() const override { return position_; }
    void setPosition(int position) override { position_ = std::clamp(position, 1, ItemCount); }
    void playItem(const PlayedItem&) override {}
    void moveTo(int position) { position_ = position; }

private:
    std::string path_;
    int position_ = 1;
    std::size_t texts_ = 0;
};

} // namespace

void exerciseItemTable(std::span<const std::uint8_t> data) {
    // This byte stays part of the content too, so the separator and the first cell change
    // together.
    const char separator = data.empty() ? '.' : static_cast<char>(data[0]);
    const std::string_view content(reinterpret_cast<const char*>(data.data()), data.size());
    const ItemTable whole = ItemTable::fromContent(content);

    // Feeding in small chunks must give the same table as the whole content.
    ItemListReader reader;
    for (std::size_t pos = 0; pos < content.size() && reader.wantsMore(); pos += 3)
        reader.feed(content.substr(pos, 3));
    const ItemTable chunked = reader.finish();
    // Must come before the cell comparison, which walks both tables by the row count of the whole
    // one.
    if (chunked.lineCount() != whole.lineCount())
        __builtin_trap();
    for (int row = 0; row < whole.lineCount(); ++row)
        for (int column = 0; column < ColumnCount; ++column)
            if (chunked.cell(column, row) != whole.cell(column, row))
                __builtin_trap();

    DrillState state;
    QuietView view;
    // Rows past the file's last line are all alike, so one of them and the wrap at the end
    // stand for the rest.
    const int lastDistinct = std::min(whole.lineCount() + 1, ItemCount);
    for (int position = 1; position <= ItemCount; ++position) {
        if (position > lastDistinct && position < ItemCount)
            continue;
        view.moveTo(position);
        try {
            playNext(whole, state, view, separator);
        } catch (const DrillError& e) {
            (void)errorBoxText(e.what());
        }
        // Runs after a failed play as well, so the answer step also meets the state a failure
        // leaves.
        seeAnswer(state, view, separator);
    }
}

} // namespace hayakuchi

#include "core/drill_steps.h"

#include "core/conversions.h"
#include "core/cp932.h"
#include "core/material_layout.h"

namespace hayakuchi {

std::string DifficultyStars(int level) {
    const int stars = level >= 2 && level <= 5 ? level : 1;
    std::string text;
    for (int i = 0; i < stars; ++i)
        text += "★";
    return text;
}

std::string soundPath(std::string_view stem) {
    return recordingPath(decodeCp932(stem));
}

void playNext(const ItemTable& table, DrillState& state, DrillView& view, char decimalSeparator) {
    const int position = view.position();
    const int row = position - 1;
    const int level = convertInteger(table.cell(ItemCell::Level, row));
    view.setAnswerLine(MaskedAnswerLine);
    view.setLevelLine(DifficultyStars(level));
    view.setPathBox(soundPath(table.cell(ItemCell::Stem, row)));
    // The form's path box is what is played, so its text is read back, not the path just made.
    view.playSound(view.pathBox());
    state.HeldAnswer = table.cell(ItemCell::Answer, row);
    state.HeldRate = storeDouble(convertFloat(table.cell(ItemCell::Rate, row), decimalSeparator));
    view.setPosition(position < ItemCount ? position + 1 : 1);
}

void seeAnswer(const DrillState& state, DrillView& view, char decimalSeparator) {
    view.setAnswerLine("番号は" + decodeCp932(state.HeldAnswer) + "です");
    view.setLevelLine("話速：約" + formatWhole(state.HeldRate, decimalSeparator) + "モーラ／秒");
}

} // namespace hayakuchi

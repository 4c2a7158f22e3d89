#pragma once

#include "record/progress_figures.h"

#include <functional>

class QString;
class QWidget;

namespace hayakuchi {

// What the window of 成績 hands back to the drill.
struct ProgressHooks {
    // An item of the list of items missed most was double-clicked (or Enter pressed on it).
    std::function<void(int position)> itemChosen;
    // CSVに書き出す… was pressed.
    std::function<void()> exportChosen;
};

// The window of 成績 as the drill reaches it: made in the progress module, which brings Qt
// Charts with it only when 成績 is first opened (linked into the program, Charts and the OpenGL
// libraries it needs would cost the start some 4 to 6 ms of processor time).
class ProgressView {
public:
    virtual ~ProgressView() = default;
    // The top-level window, a child of the window given to the module.
    virtual QWidget& window() = 0;
    // While the record is read.
    virtual void showReading() = 0;
    // No figures: the message says why and what to do.
    virtual void showMessage(const QString& message) = 0;
    virtual void showFigures(const ProgressFigures& figures) = 0;
};

} // namespace hayakuchi

// The module's one entry point: a new window of 成績 owned by the caller.
extern "C" hayakuchi::ProgressView*
hayakuchi_progress_view_create(QWidget* parent, const hayakuchi::ProgressHooks* hooks);

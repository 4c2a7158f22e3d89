#pragma once

#include "core/drill_steps.h"
#include "ui/item_table_model.h"
// The generated form class, not a forward declaration: the window is the form's class, whose
// controls the form tests and the soak benchmark drive and read by their names.
#include "ui_Unit1.h" // generated from Unit1.ui

#include <QMainWindow>
#include <functional>
#include <string_view>

namespace hayakuchi {

// What the window hands on to the program around it.
struct FormServices {
    // Sound output: starts playing the recording at a path relative to the current directory.
    std::function<void(std::string_view path)> playSound;
    // The locale's decimal separator, read at each drill step.
    std::function<char()> decimalSeparator;
    // The application's failure report; the message is UTF-8.
    std::function<void(std::string_view message)> reportFailure;
};

// The drill's one window. Its controls come from the form (Unit1.ui); the handlers only run the
// drill steps against the window's controls.
class TForm1 : public QMainWindow, public Ui::TForm1, private DrillView {
    Q_OBJECT

public:
    // Builds the window from its form and runs FormCreate, whose failure is reported before the
    // window is first shown.
    explicit TForm1(FormServices services, QWidget* parent = nullptr);

    void FormCreate();
    void Button1Click();
    void Button2Click();
    void hideshow1Click();

private:
    // Qt lets no exception through its event loop: every handler is entered through here, and a
    // failure goes to the application's report, after which the window goes on.
    void run(void (TForm1::*handler)());

    void setAnswerLine(std::string_view text) override;
    void setLevelLine(std::string_view text) override;
    void setPathBox(std::string_view text) override;
    std::string pathBox() const override;
    int position() const override;
    void setPosition(int position) override;
    void playSound(std::string_view path) override;

    FormServices services_;
    ItemTableModel items_;
    DrillState state_;
};

} // namespace hayakuchi

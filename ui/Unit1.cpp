#include "ui/Unit1.h"

#include "ui/form_fonts.h"
#include "ui/utf8_qstring.h"

namespace hayakuchi {

TForm1::TForm1(FormServices services, QWidget* parent)
    : QMainWindow(parent), services_(std::move(services)) {
    substituteFormFonts();
    setupUi(this);
    applyFormFontPixelSizes(*this);
    // The form's stored size is the client area under the menu bar.
    resize(width(), height() + MainMenu1->sizeHint().height());
    Label1->fitToText();
    Label2->fitToText();
    StringGrid1->setModel(&items_);

    connect(Button1, &QPushButton::clicked, this, [this] { run(&TForm1::Button1Click); });
    connect(Button2, &QPushButton::clicked, this, [this] { run(&TForm1::Button2Click); });
    connect(hideshow1, &QAction::triggered, this, [this] { run(&TForm1::hideshow1Click); });
    run(&TForm1::FormCreate);
}

void TForm1::FormCreate() {
    items_.setTable(ItemTable::loadFromCurrentDirectory());
    TrackBar1->setValue(1);
    Label2->showText({});
}

void TForm1::Button1Click() {
    playNext(items_.table(), state_, *this, services_.decimalSeparator());
}

void TForm1::Button2Click() {
    seeAnswer(state_, *this, services_.decimalSeparator());
}

void TForm1::hideshow1Click() {
    // The grid's own flag decides for both, so the two always switch together.
    const bool visible = StringGrid1->isHidden();
    // Hiding the control that has the focus leaves the focus with the window itself, so the next
    // Tab starts again at Button1.
    const QWidget* focused = focusWidget();
    if (!visible && focused && (StringGrid1->isAncestorOf(focused) || Edit1->isAncestorOf(focused)))
        setFocus(Qt::OtherFocusReason);
    StringGrid1->setVisible(visible);
    Edit1->setVisible(visible);
}

void TForm1::run(void (TForm1::*handler)()) {
    try {
        (this->*handler)();
    } catch (const std::exception& failure) {
        services_.reportFailure(failure.what());
    }
}

void TForm1::setAnswerLine(std::string_view text) {
    Label1->showText(fromUtf8(text));
}

void TForm1::setLevelLine(std::string_view text) {
    Label2->showText(fromUtf8(text));
}

void TForm1::setPathBox(std::string_view text) {
    Edit1->setText(fromUtf8(text));
}

std::string TForm1::pathBox() const {
    return Edit1->text().toStdString();
}

int TForm1::position() const {
    return TrackBar1->value();
}

void TForm1::setPosition(int position) {
    TrackBar1->setValue(position);
}

void TForm1::playSound(std::string_view path) {
    services_.playSound(path);
}

} // namespace hayakuchi

#pragma once

#include <QLabel>

namespace hayakuchi {

// A one-line label that shows its text exactly as given (no rich text, no "&" mnemonic) and
// sizes itself to that text in its font, keeping its left and top edges; an empty text is
// measured as one blank.
//
// A label not yet shown measures itself only once it is: right after its window shows, before
// the window is first painted. Measuring loads its font, which would otherwise hold up the
// window's first appearance (about 4 ms of a 45 ms start) for a paint that comes later anyway.
class SelfSizingLabel : public QLabel {
    Q_OBJECT

public:
    explicit SelfSizingLabel(QWidget* parent = nullptr);

    // Sets the text and fits the label to it.
    void showText(const QString& text);

    // Fits the label to its current text; the form's stored size is only a starting value.
    void fitToText();

protected:
    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    bool fitWhenShown_ = false;
};

} // namespace hayakuchi

#include "ui/form_setup.h"

#include "ui/form_fonts.h"

#include <QMainWindow>

namespace hayakuchi {

void setUpForm(Ui::TForm1& form, QMainWindow& window) {
    substituteFormFonts();
    form.setupUi(&window);
    applyFormFontPixelSizes(window);
    // The form's stored size is the client area under the menu bar.
    window.resize(window.width(), window.height() + form.MainMenu1->sizeHint().height());
    form.Label1->fitToText();
    form.Label2->fitToText();
}

} // namespace hayakuchi

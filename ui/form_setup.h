#pragma once

// The generated form class: the window's controls by their names.
#include "ui_Unit1.h" // generated from Unit1.ui

class QMainWindow;

namespace hayakuchi {

// Builds the drill's window as its form (Unit1.ui) describes it: the controls at their places,
// in their fonts at their pixel sizes, the window as tall as the form's client area plus the menu
// bar, and the answer and level lines fitted to their texts. The drill's window and the floor
// its start-up is measured against (bench/floor_window.cpp) are both built by this alone, so
// that the two show the same window.
void setUpForm(Ui::TForm1& form, QMainWindow& window);

} // namespace hayakuchi

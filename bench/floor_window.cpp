// The floor for the drill's start-up figures: the least a Qt widgets program does to show the
// drill's window. The window is built from the drill's own form by the drill's own setUpForm
// (menus, two buttons, two labels fitted to their texts, slider, table, path box, in the same
// fonts), with a 400 × 6 table made up rather than read, and shown at once; and, as the drill
// does, it loads the sound module (SDL) and opens the sound device once the window is on its way.
// No item-list file, no learner's record, no handlers. Built with the same flags as the drill.
#include "audio/loaded_sound_output.h"
#include "ui/form_setup.h"

#include <QAbstractTableModel>
#include <QApplication>
#include <QMainWindow>
#include <QTimer>
#include <optional>

namespace {

// 400 rows of six short cells, made up rather than read.
class FloorTable final : public QAbstractTableModel {
public:
    using QAbstractTableModel::QAbstractTableModel;
    int rowCount(const QModelIndex& parent = {}) const override {
        return parent.isValid() ? 0 : 400;
    }
    int columnCount(const QModelIndex& parent = {}) const override {
        return parent.isValid() ? 0 : 6;
    }
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override {
        if (role != Qt::DisplayRole || !index.isValid()) {
            return {};
        }
        return index.column() == 0 ? QStringLiteral("%1").arg(index.row() + 1, 4, 10, QChar(u'0'))
                                   : QString::number(index.row() % 7 + index.column());
    }
};

} // namespace

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    QMainWindow window;
    Ui::TForm1 form;
    hayakuchi::setUpForm(form, window);
    FloorTable items;
    form.StringGrid1->setModel(&items);
    // The drill clears the level line before it first shows.
    form.Label2->showText({});

    window.show();
    std::optional<hayakuchi::LoadedSoundOutput> sound;
    QTimer::singleShot(0, &window, [&sound] { sound.emplace(); });
    return application.exec();
}

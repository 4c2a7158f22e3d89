// The floor for the drill's start-up figures: the least a Qt widgets program does to show the
// drill's window. The same controls at the same places (menus, two buttons, two labels, slider, a
// 400 × 6 table, path box), in the same fonts, shown at once; reads no file; and, as the drill
// does, loads the sound module (SDL) and opens the sound device once the window is on its way.
// Built with the same flags as the drill.
#include "audio/loaded_sound_output.h"
#include "ui/form_fonts.h"

#include <QAbstractTableModel>
#include <QApplication>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenuBar>
#include <QPushButton>
#include <QSlider>
#include <QTableView>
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
    hayakuchi::substituteFormFonts();
    using hayakuchi::formFont;
    const QString gothic = hayakuchi::formGothicFamily();

    QMainWindow window;
    window.setWindowTitle(QStringLiteral("早口音声体験"));
    window.setFont(formFont(QStringLiteral("Tahoma"), 11, false));
    // Parent-owned, as the drill's form widgets are.
    auto* central = new QWidget(&window);
    window.setCentralWidget(central);
    QMenu* setup = window.menuBar()->addMenu(QStringLiteral("setup"));
    setup->addAction(QStringLiteral("hide/show"));
    QMenu* practice = window.menuBar()->addMenu(QStringLiteral("練習"));
    practice->addAction(QStringLiteral("もう一度"), QKeySequence(Qt::Key_R));
    practice->addAction(QStringLiteral("ゆっくり"), QKeySequence(Qt::Key_S));
    practice->addAction(QStringLiteral("もっとゆっくり"), QKeySequence(Qt::SHIFT | Qt::Key_S));
    practice->addSeparator();
    practice->addAction(QStringLiteral("書き取り"))->setCheckable(true);

    auto* play = new QPushButton(QStringLiteral("次を再生"), central);
    play->setGeometry(24, 15, 260, 74);
    play->setFont(formFont(gothic, 24, true));
    play->setAutoDefault(true);
    auto* reveal = new QPushButton(QStringLiteral("答えを見る"), central);
    reveal->setGeometry(296, 15, 260, 74);
    reveal->setFont(formFont(gothic, 24, true));
    reveal->setAutoDefault(true);
    auto* answer = new QLabel(QStringLiteral("番号はxxxxです"), central);
    answer->setGeometry(32, 110, 205, 27);
    answer->setFont(formFont(gothic, 27, true));
    // The drill clears the level line before it first shows.
    auto* level = new QLabel(central);
    level->setGeometry(280, 112, 265, 24);
    level->setFont(formFont(gothic, 24, false));
    auto* position = new QSlider(Qt::Horizontal, central);
    position->setGeometry(24, 157, 521, 45);
    position->setRange(1, 400);
    position->setPageStep(2);
    position->setTickPosition(QSlider::TicksBelow);
    position->setTickInterval(399);
    FloorTable items;
    auto* grid = new QTableView(central);
    grid->setGeometry(32, 208, 345, 137);
    grid->setModel(&items);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->setTabKeyNavigation(false);
    grid->setTextElideMode(Qt::ElideNone);
    grid->setWordWrap(false);
    grid->horizontalHeader()->hide();
    grid->verticalHeader()->hide();
    grid->horizontalHeader()->setDefaultSectionSize(32);
    grid->verticalHeader()->setDefaultSectionSize(24);
    auto* path = new QLineEdit(QStringLiteral("Edit1"), central);
    path->setGeometry(392, 208, 153, 21);

    window.resize(579, 376 + window.menuBar()->sizeHint().height());
    window.show();
    std::optional<hayakuchi::LoadedSoundOutput> sound;
    QTimer::singleShot(0, &window, [&sound] { sound.emplace(); });
    return application.exec();
}

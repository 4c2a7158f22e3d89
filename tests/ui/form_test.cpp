/*
 * Drives the TForm1 window with clicks, keys and direct widget calls, and checks the text,
 * geometry and focus that result. Each test first makes a MaterialFolder, because the form reads
 * the item list from the current directory while it is constructed, then a FakeProgram, then the
 * form. Play requests and failure messages go through the form's callbacks into the fake's
 * vectors, where the tests read them. The order of these locals matters: they are destroyed in
 * reverse, so the form goes before the fake its callbacks point into.
 */
#include "tests/ui/material_folder.h"
#include "ui/Unit1.h"
#include "ui/utf8_qstring.h"

#include <QApplication>
#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetrics>
#include <QHeaderView>
#include <QPainter>
#include <QScrollBar>
#include <QTest>
#include <cstdio>
#include <limits>
#include <optional>

using namespace hayakuchi;
using hayakuchi::testsupport::MaterialFolder;

namespace {

// Stands in for sound output and the application around the window.
struct FakeProgram {
    // Paths in the order of the play calls; the speed passed with each is dropped.
    std::vector<std::string> played;
    std::vector<std::string> failures;
    // Read anew at each call, so a test can change it after the form has been built.
    char separator = '.';

    // The callbacks capture this, so the FakeProgram must stay at its address for as long as the
    // form may call them. Paths and messages arrive as views and are copied into strings, since a
    // view need not outlast the call.
    FormServices services() {
        return {[this](std::string_view path, double) { played.emplace_back(path); },
                [this] { return separator; },
                [this](std::string_view message) { failures.emplace_back(message); }};
    }
};

// Items numbered from 1: id, stem, description, answer, level 3, rate 7.5.
std::vector<std::string> numberedItems(int count) {
    // The answer is 1000 plus the number, so a label tells which item it came from: item 57 is
    // "57,0057,説明,1057,3,7.5". The stem is padded to four digits because it becomes part of the
    // recording's path.
    std::vector<std::string> lines;
    for (int i = 1; i <= count; ++i) {
        char line[64];
        std::snprintf(line, sizeof line, "%d,%04d,説明,%d,3,7.5", i, i, 1000 + i);
        lines.emplace_back(line);
    }
    return lines;
}

QString text(std::string_view utf8) {
    return fromUtf8(utf8);
}

// Sends a key the way the keyboard does: to the window, which hands it to its focus widget.
void press(TForm1& form, Qt::Key key) {
    // windowHandle() is null until the form has a native window, so the form must have been shown,
    // and be active, before a key is sent.
    QTest::keyClick(form.windowHandle(), key);
}

// Null when no widget of the application has the focus.
QWidget* focused() {
    return QApplication::focusWidget();
}

// The size a widget has when it is first painted.
class FirstPaintSize : public QObject {
public:
    // Must be installed before the window is shown, or the first paint can go by unseen.
    explicit FirstPaintSize(QWidget& widget) { widget.installEventFilter(this); }
    std::optional<QSize> size;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        // Later paints are ignored once a size is stored, so a label that is resized after its
        // first paint still fails the comparison.
        if (event->type() == QEvent::Paint && !size)
            size = static_cast<QWidget*>(watched)->size();
        // False lets the event go on to the widget, which then paints as usual.
        return false;
    }
};

// For tests that use the keyboard: being exposed is not enough, as an inactive window has no focus
// widget to take the keys.
void showActive(TForm1& form) {
    form.show();
    QVERIFY(QTest::qWaitForWindowActive(&form));
}

} // namespace

// Qt Test runs the private slots as separate tests; a slot whose name ends in _data only supplies
// the rows for the slot it is named after.
class FormTest : public QObject {
    Q_OBJECT

private slots:
    void startsAsTheFormDescribes();
    void labelsAreFittedBeforeTheyAreFirstPainted();
    void gridShowsTheItemTableReadOnly();
    void playNextAndSeeAnswerUpdateTheWindow();
    void playNextStartsWhereTheTrackBarWasMoved();
    void labelsShowAnAmpersandAsStored();
    void missingItemListFileIsReportedAndTheWindowStillOpens();
    void failingStepIsReportedAndTheWindowGoesOn();
    void hideShowTwiceRestoresGridAndPathBox();
    void focusStartsOnButton1AndTabFollowsTheOrder();
    void enterAndSpacePressOnlyAFocusedButton();
    void arrowKeysOnAButtonMoveTheFocus();
    void hidingTheFocusedControlLeavesTheFocusWithTheWindow();
    void trackBarKeys_data();
    void trackBarKeys();
};

void FormTest::startsAsTheFormDescribes() {
    MaterialFolder folder(numberedItems(3));
    FakeProgram program;
    TForm1 form(program.services());
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));

    QCOMPARE(form.windowTitle(), QStringLiteral("早口音声体験"));
    QVERIFY(!form.windowIcon().isNull());
    QCOMPARE(form.centralWidget()->size(), QSize(579, 376));

    // The labels are left out of this table because their sizes follow from font and text; only
    // their positions are fixed.
    const std::pair<QWidget*, QRect> places[] = {
        {form.Button1, {24, 15, 260, 74}},    {form.Button2, {296, 15, 260, 74}},
        {form.TrackBar1, {24, 157, 521, 45}}, {form.StringGrid1, {32, 208, 345, 137}},
        {form.Edit1, {392, 208, 153, 21}},
    };
    for (const auto& [control, place] : places)
        QCOMPARE(control->geometry(), place);
    QCOMPARE(form.Label1->pos(), QPoint(32, 110));
    QCOMPARE(form.Label2->pos(), QPoint(280, 112));

    QCOMPARE(form.Button1->text(), QStringLiteral("次を再生"));
    QCOMPARE(form.Button2->text(), QStringLiteral("答えを見る"));
    QCOMPARE(form.Label1->text(), QStringLiteral("番号はxxxxです"));
    QCOMPARE(form.Label2->text(), QString()); // cleared by FormCreate
    QCOMPARE(form.Edit1->text(), QStringLiteral("Edit1"));
    // A QLineEdit stops at 32767 characters by default, so the form has to raise the limit itself.
    QCOMPARE(form.Edit1->maxLength(), std::numeric_limits<int>::max());
    QCOMPARE(form.TrackBar1->value(), 1);
    QCOMPARE(form.TrackBar1->minimum(), 1);
    QCOMPARE(form.TrackBar1->maximum(), 400);
    QCOMPARE(form.TrackBar1->pageStep(), 2);
    // Counting from the minimum, the ticks fall on 1 and 1 + 399 = 400.
    QCOMPARE(form.TrackBar1->tickInterval(), 399); // ticks at both ends only
    QVERIFY(form.TrackBar1->hasTracking());
    QCOMPARE(form.setup1->title(), QStringLiteral("setup"));
    QCOMPARE(form.hideshow1->text(), QStringLiteral("hide/show"));

    // The Japanese fonts resolve to a Japanese face, not to one that borrows the kana, at the
    // stored pixel heights.
    const std::tuple<QWidget*, int, bool> fonts[] = {
        {form.Button1, 24, true},
        {form.Button2, 24, true},
        {form.Label1, 27, true},
        {form.Label2, 24, false},
    };
    for (const auto& [control, pixels, bold] : fonts) {
        // QFontInfo describes the font that was actually matched, whereas QFont only repeats what
        // was requested, so a substituted face or size shows up here.
        const QFontInfo info(control->font());
        QCOMPARE(info.pixelSize(), pixels);
        QCOMPARE(info.bold(), bold);
        QVERIFY2(QFontDatabase::writingSystems(info.family()).contains(QFontDatabase::Japanese),
                 qPrintable(info.family()));
    }
    // An empty level line is measured as one blank.
    QCOMPARE(form.Label2->size(), QSize(QFontMetrics(form.Label2->font()).horizontalAdvance(' '),
                                        QFontMetrics(form.Label2->font()).height()));
    QVERIFY(program.failures.empty());
}

// They measure themselves only once the window shows, so that loading their fonts does not hold
// up its first appearance; but the first paint already shows them at their measured sizes.
void FormTest::labelsAreFittedBeforeTheyAreFirstPainted() {
    MaterialFolder folder(numberedItems(3));
    FakeProgram program;
    TForm1 form(program.services());
    FirstPaintSize answer(*form.Label1);
    FirstPaintSize level(*form.Label2);
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    // The paint events may be delivered after the window counts as exposed, so the sizes are
    // waited for.
    QTRY_VERIFY(answer.size && level.size);
    const QFontMetrics answerMetrics(form.Label1->font());
    const QFontMetrics levelMetrics(form.Label2->font());
    QCOMPARE(*answer.size,
             QSize(answerMetrics.horizontalAdvance(form.Label1->text()), answerMetrics.height()));
    QCOMPARE(*level.size, QSize(levelMetrics.horizontalAdvance(' '), levelMetrics.height()));
}

void FormTest::gridShowsTheItemTableReadOnly() {
    // A full row, a blank line and a short quoted row. The blank line keeps its place, so the
    // third line lands in row 2, where its quotes are gone and "a b" is left.
    MaterialFolder folder({"1,0456,説明,1234,3,7.5", "", "\"a b\",x"});
    FakeProgram program;
    TForm1 form(program.services());
    // The window is never shown here: the table is already filled when the constructor returns.
    const QAbstractItemModel& model = *form.StringGrid1->model();

    QCOMPARE(model.columnCount(), 6);
    // The row count does not depend on the file: three lines still give 400 rows, as many as the
    // track bar has positions.
    QCOMPARE(model.rowCount(), 400);
    QCOMPARE(model.index(0, 2).data().toString(), QStringLiteral("説明"));
    QCOMPARE(model.index(2, 0).data().toString(), QStringLiteral("a b"));
    QCOMPARE(model.index(1, 0).data().toString(), QString());
    QCOMPARE(model.index(399, 5).data().toString(), QString());
    QVERIFY(!(model.flags(model.index(0, 0)) & Qt::ItemIsEditable));

    const ItemGrid& grid = *form.StringGrid1;
    QVERIFY(grid.horizontalHeader()->isHidden());
    QVERIFY(grid.verticalHeader()->isHidden());
    QCOMPARE(grid.columnWidth(5), 32);
    QCOMPARE(grid.rowHeight(399), 24);
    QVERIFY(grid.showGrid());
    QCOMPARE(grid.editTriggers(), QAbstractItemView::NoEditTriggers);
    QCOMPARE(grid.selectionMode(), QAbstractItemView::ContiguousSelection);
    // With tab navigation on, Tab would step from cell to cell and not leave the grid for the next
    // control.
    QVERIFY(!grid.tabKeyNavigation());
    // Without tracking, the grid scrolls when the thumb is released, not while it is dragged.
    QVERIFY(!grid.verticalScrollBar()->hasTracking());
    QVERIFY(!grid.horizontalScrollBar()->hasTracking());
}

void FormTest::playNextAndSeeAnswerUpdateTheWindow() {
    // The second rate is quoted so that its comma does not split the field, and it is a number
    // only when the separator is a comma.
    MaterialFolder folder({"1,0456,説明,1234,3,7.5", "2,0457,説明,88,5,\"9,5\""});
    FakeProgram program;
    TForm1 form(program.services());
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));

    // One press plays the item at the track bar's position, 1, hides its answer, shows level 3 as
    // three stars and moves the bar to 2.
    QTest::mouseClick(form.Button1, Qt::LeftButton);
    QCOMPARE(form.Label1->text(), QStringLiteral("番号はxxxxです"));
    QCOMPARE(form.Label2->text(), QStringLiteral("★★★"));
    QCOMPARE(form.Edit1->text(), QStringLiteral("kopa0605/t0456.wav"));
    QCOMPARE(form.TrackBar1->value(), 2);
    QCOMPARE(program.played, std::vector<std::string>{"kopa0605/t0456.wav"});
    // The level line grew to its new text, its left and top edges kept.
    const QFontMetrics metrics(form.Label2->font());
    QCOMPARE(form.Label2->geometry(),
             QRect(280, 112, metrics.horizontalAdvance("★★★"), metrics.height()));

    QTest::mouseClick(form.Button2, Qt::LeftButton);
    QCOMPARE(form.Label1->text(), QStringLiteral("番号は1234です"));
    QCOMPARE(form.Label2->text(), QStringLiteral("話速：約8モーラ／秒"));
    // The revealed answer changes the text, so the label must have measured itself again.
    QCOMPARE(form.Label1->width(),
             QFontMetrics(form.Label1->font()).horizontalAdvance(form.Label1->text()));

    // The steps read the separator the program gives at the time of the press.
    program.separator = ',';
    // With the comma, "9,5" reads as 9.5 and is shown as 10; with the full stop still in force
    // this step would report a failure.
    QTest::mouseClick(form.Button1, Qt::LeftButton);
    QTest::mouseClick(form.Button2, Qt::LeftButton);
    QCOMPARE(form.Label2->text(), QStringLiteral("話速：約10モーラ／秒"));
    QVERIFY(program.failures.empty());
}

void FormTest::playNextStartsWhereTheTrackBarWasMoved() {
    MaterialFolder folder(numberedItems(400));
    FakeProgram program;
    TForm1 form(program.services());

    // The position is the item's number: 57 plays stem 0057, and the bar then moves to 58.
    form.TrackBar1->setValue(57);
    QTest::mouseClick(form.Button1, Qt::LeftButton);
    QCOMPARE(program.played.back(), "kopa0605/t0057.wav");
    QCOMPARE(form.TrackBar1->value(), 58);

    // At the last position the item is still played, then the bar wraps to 1.
    form.TrackBar1->setValue(400);
    QTest::mouseClick(form.Button1, Qt::LeftButton);
    QCOMPARE(program.played.back(), "kopa0605/t0400.wav");
    QCOMPARE(form.TrackBar1->value(), 1);
}

void FormTest::labelsShowAnAmpersandAsStored() {
    // Covers a single ampersand, a doubled one and a tag, which a QLabel could otherwise take for
    // a shortcut mark or for rich text.
    MaterialFolder folder({"1,0001,d,A&B<b>C</b>&&,3,7.5"});
    FakeProgram program;
    TForm1 form(program.services());
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    QTest::mouseClick(form.Button1, Qt::LeftButton);
    QTest::mouseClick(form.Button2, Qt::LeftButton);

    SelfSizingLabel& label = *form.Label1;
    const QString expected = QStringLiteral("番号はA&B<b>C</b>&&です");
    QCOMPARE(label.text(), expected);
    QCOMPARE(label.textFormat(), Qt::PlainText);

    // What the label draws is the text itself: no character hidden or underlined, no markup.
    QImage shown(label.size(), QImage::Format_ARGB32);
    label.render(&shown);
    QImage plain(label.size(), QImage::Format_ARGB32);
    // render() also paints the label's background, so the reference image starts from the same
    // colour.
    plain.fill(label.palette().color(label.backgroundRole()));
    {
        // The inner scope ends the painter before the image is compared.
        QPainter painter(&plain);
        painter.setFont(label.font());
        painter.setPen(label.palette().color(label.foregroundRole()));
        painter.drawText(label.contentsRect(), Qt::AlignLeft | Qt::AlignVCenter, expected);
    }
    // The images are compared pixel by pixel, so font, pen, rectangle and alignment above must
    // match the label's own drawing exactly.
    QCOMPARE(shown, plain);
}

void FormTest::missingItemListFileIsReportedAndTheWindowStillOpens() {
    // Given no lines, the folder holds no item-list file.
    MaterialFolder folder;
    FakeProgram program;
    TForm1 form(program.services());

    // The failure is reported during construction, before the window is shown, and does not escape
    // as an exception.
    QCOMPARE(program.failures.size(), 1u);
    const QString message = text(program.failures.front());
    QVERIFY2(message.startsWith(QStringLiteral("ファイル ")), qPrintable(message));
    QVERIFY2(message.contains(QStringLiteral("kopa0605t_src.txt は開けません。 ")),
             qPrintable(message));
    QVERIFY(message.endsWith(' '));
    // The rest of FormCreate did not run.
    QCOMPARE(form.Label2->text(), QStringLiteral("Label2"));
    // The bar keeps its starting position and the grid stays blank.
    QCOMPARE(form.TrackBar1->value(), 1);
    QCOMPARE(form.StringGrid1->model()->index(0, 0).data().toString(), QString());

    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    // Pressing play next on the empty table fails on the empty level cell.
    QTest::mouseClick(form.Button1, Qt::LeftButton);
    // The quotes enclose the cell's text, here nothing. back() is needed because the start-up
    // failure is still first in the list.
    QCOMPARE(program.failures.back(), "'' は整数ではありません");
}

void FormTest::failingStepIsReportedAndTheWindowGoesOn() {
    // The first item has a bad level, the second a good level but a bad rate, and the third is
    // sound; each stops a press at a different point.
    MaterialFolder folder({"1,0001,d,11,abc,7.5", "2,0002,d,22,4,bad", "3,0003,d,33,2,2.5"});
    FakeProgram program;
    TForm1 form(program.services());
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));

    QTest::mouseClick(form.Button1, Qt::LeftButton);
    // The level is read before anything else takes effect: no stars, no sound, and the bar stays
    // where it was.
    QCOMPARE(program.failures, std::vector<std::string>{"'abc' は整数ではありません"});
    QCOMPARE(form.Label2->text(), QString());
    QCOMPARE(form.TrackBar1->value(), 1);
    QVERIFY(program.played.empty());

    form.TrackBar1->setValue(2);
    QTest::mouseClick(form.Button1, Qt::LeftButton);
    QCOMPARE(program.failures.back(), "'bad' は浮動小数点数ではありません");
    // By the time the bad rate is reported, the four stars are shown and the sound has been
    // requested; only the bar's move to 3 is missing.
    QCOMPARE(form.Label2->text(), QStringLiteral("★★★★"));
    QCOMPARE(program.played, std::vector<std::string>{"kopa0605/t0002.wav"});
    QCOMPARE(form.TrackBar1->value(), 2);

    form.TrackBar1->setValue(3);
    QTest::mouseClick(form.Button1, Qt::LeftButton);
    QTest::mouseClick(form.Button2, Qt::LeftButton);
    QCOMPARE(form.Label1->text(), QStringLiteral("番号は33です"));
    // 2.5 shows as 3, so halves round up. Rounding to the even neighbour would give 2, a
    // difference that 7.5 and 9.5 cannot reveal, as they become 8 and 10 either way.
    QCOMPARE(form.Label2->text(), QStringLiteral("話速：約3モーラ／秒"));
    QCOMPARE(program.failures.size(), 2u);
}

void FormTest::hideShowTwiceRestoresGridAndPathBox() {
    MaterialFolder folder(numberedItems(1));
    FakeProgram program;
    TForm1 form(program.services());
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));

    form.hideshow1->trigger();
    // isHidden() tests the control's own state, so it does not depend on whether the window is
    // visible.
    QVERIFY(form.StringGrid1->isHidden());
    QVERIFY(form.Edit1->isHidden());
    QVERIFY(form.Button1->isVisible());
    QVERIFY(form.TrackBar1->isVisible());
    form.hideshow1->trigger();
    QVERIFY(form.StringGrid1->isVisible());
    QVERIFY(form.Edit1->isVisible());
    QCOMPARE(form.StringGrid1->geometry(), QRect(32, 208, 345, 137));
    QCOMPARE(form.Edit1->geometry(), QRect(392, 208, 153, 21));
}

void FormTest::focusStartsOnButton1AndTabFollowsTheOrder() {
    MaterialFolder folder(numberedItems(1));
    FakeProgram program;
    TForm1 form(program.services());
    showActive(form);

    QCOMPARE(focused(), form.Button1);
    // The expected order is not the visual one: Button2 comes last although it stands beside
    // Button1, and the last Tab wraps round.
    for (QWidget* next : std::initializer_list<QWidget*>{form.StringGrid1, form.TrackBar1,
                                                         form.Edit1, form.Button2, form.Button1}) {
        press(form, Qt::Key_Tab);
        QCOMPARE(focused(), next);
    }

    // Hidden controls are skipped.
    form.hideshow1->trigger();
    for (QWidget* next :
         std::initializer_list<QWidget*>{form.TrackBar1, form.Button2, form.Button1}) {
        press(form, Qt::Key_Tab);
        QCOMPARE(focused(), next);
    }
    // The grid has to be visible again before its scroll bar is clicked.
    form.hideshow1->trigger();

    // Using the grid's scroll bar gives the grid the focus.
    QTest::mouseClick(form.StringGrid1->verticalScrollBar(), Qt::LeftButton);
    QCOMPARE(focused(), form.StringGrid1);
}

void FormTest::enterAndSpacePressOnlyAFocusedButton() {
    MaterialFolder folder(numberedItems(10));
    FakeProgram program;
    TForm1 form(program.services());
    showActive(form);

    // Right after start, Button1 has the focus.
    for (Qt::Key key : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Space})
        press(form, key);
    // Three keys make three presses, so items 1 to 3 are played and the bar ends on 4.
    QCOMPARE(program.played, (std::vector<std::string>{"kopa0605/t0001.wav", "kopa0605/t0002.wav",
                                                       "kopa0605/t0003.wav"}));
    QCOMPARE(form.TrackBar1->value(), 4);

    // No default button: Enter on the other controls presses nothing.
    for (QWidget* control :
         std::initializer_list<QWidget*>{form.StringGrid1, form.TrackBar1, form.Edit1}) {
        control->setFocus();
        press(form, Qt::Key_Return);
        press(form, Qt::Key_Enter);
    }
    QCOMPARE(program.played.size(), 3u);
    // The answer is still masked, so Enter did not reach Button2 either.
    QCOMPARE(form.Label1->text(), QStringLiteral("番号はxxxxです"));

    form.Button2->setFocus();
    press(form, Qt::Key_Return);
    // The answer belongs to the item last played, 3, giving 1000 + 3, and not to the bar's
    // position, 4.
    QCOMPARE(form.Label1->text(), QStringLiteral("番号は1003です"));
}

void FormTest::arrowKeysOnAButtonMoveTheFocus() {
    MaterialFolder folder(numberedItems(1));
    FakeProgram program;
    TForm1 form(program.services());
    showActive(form);

    // Right and Down go forward in the tab order, Left and Up go back, and both wrap: Left on
    // Button1 reaches Button2.
    const std::tuple<QWidget*, Qt::Key, QWidget*> moves[] = {
        {form.Button1, Qt::Key_Right, form.StringGrid1},
        {form.Button1, Qt::Key_Down, form.StringGrid1},
        {form.Button1, Qt::Key_Left, form.Button2},
        {form.Button1, Qt::Key_Up, form.Button2},
        {form.Button2, Qt::Key_Right, form.Button1},
        {form.Button2, Qt::Key_Up, form.Edit1},
    };
    for (const auto& [from, key, to] : moves) {
        // Set again for each row, since the previous key moved the focus away.
        from->setFocus();
        press(form, key);
        QCOMPARE(focused(), to);
    }
    QVERIFY(program.played.empty());
}

void FormTest::hidingTheFocusedControlLeavesTheFocusWithTheWindow() {
    MaterialFolder folder(numberedItems(1));
    FakeProgram program;
    TForm1 form(program.services());
    showActive(form);

    for (QWidget* control : std::initializer_list<QWidget*>{form.StringGrid1, form.Edit1}) {
        control->setFocus();
        form.hideshow1->trigger();
        // Qt by default passes the focus of a hidden widget on to the next one in the tab order,
        // which would be inside the central widget. isAncestorOf() is false for null, so having no
        // focus widget at all also passes.
        QVERIFY(!form.centralWidget()->isAncestorOf(focused()));
        press(form, Qt::Key_Tab);
        QCOMPARE(focused(), form.Button1);
        // Shows the controls again, so that the next one in the loop can take the focus.
        form.hideshow1->trigger();
    }
}

void FormTest::trackBarKeys_data() {
    // Keys are stored as int and cast back to Qt::Key in trackBarKeys().
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("to");
    QTest::newRow("right") << 10 << int(Qt::Key_Right) << 11;
    QTest::newRow("left") << 10 << int(Qt::Key_Left) << 9;
    // The bar stops at its minimum and does not wrap, unlike the step after item 400 is played.
    QTest::newRow("left at the start") << 1 << int(Qt::Key_Left) << 1;
    // Page Up raises the value by the page step of 2, from 10 to 12, and Page Down lowers it by
    // the same amount.
    QTest::newRow("page up") << 10 << int(Qt::Key_PageUp) << 12;
    QTest::newRow("page down") << 10 << int(Qt::Key_PageDown) << 8;
    QTest::newRow("home") << 10 << int(Qt::Key_Home) << 1;
    // The end is 400 even though the test's list has a single item: the range is fixed.
    QTest::newRow("end") << 10 << int(Qt::Key_End) << 400;
}

void FormTest::trackBarKeys() {
    QFETCH(int, from);
    QFETCH(int, key);
    QFETCH(int, to);
    MaterialFolder folder(numberedItems(1));
    FakeProgram program;
    TForm1 form(program.services());
    showActive(form);

    form.TrackBar1->setValue(from);
    form.TrackBar1->setFocus();
    press(form, static_cast<Qt::Key>(key));
    QCOMPARE(form.TrackBar1->value(), to);
}

// Creates the application object before the tests make any widget. The .moc include after it is
// needed because the Q_OBJECT class is defined in a .cpp file.
QTEST_MAIN(FormTest)
#include "form_test.moc"

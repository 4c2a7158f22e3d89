// bench_progress_open MATERIAL_FOLDER [OPENS]
// Times 成績 on the learner's record kept in $XDG_DATA_HOME/hayakuchi: the drill's window is
// started in MATERIAL_FOLDER and its record opened, then 成績… is chosen OPENS times (default 7),
// the window closed in between. Each time: milliseconds from the choice to the record's figures
// given to the window, and to its first paint with them. The first open also loads the progress
// module (Qt Charts) and builds the window. Needs an X server (bench/startup.sh runs it under
// Xvfb).
#include "ui/Unit1.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

using namespace hayakuchi;

namespace {

// Runs the event loop until `done` or 30 s have passed.
template <typename Done> bool runUntil(Done done) {
    QElapsedTimer timer;
    timer.start();
    while (!done() && timer.elapsed() < 30'000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    return done();
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}

} // namespace

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    if (argc < 2 || !QDir::setCurrent(QString::fromLocal8Bit(argv[1]))) {
        std::fprintf(stderr, "usage: bench_progress_open MATERIAL_FOLDER [OPENS]\n");
        return 2;
    }
    const int opens = argc > 2 ? std::atoi(argv[2]) : 7;
    TForm1 form({[](std::string_view, double) {}, [] { return '.'; },
                 [](std::string_view message) {
                     std::fprintf(stderr, "bench_progress_open: %.*s\n",
                                  static_cast<int>(message.size()), message.data());
                 }});
    PracticeRecord& record = form.practiceRecord();
    record.setProgressModule(HAYAKUCHI_PROGRESS_MODULE);
    form.show();
    QElapsedTimer clock;
    clock.start();
    if (!runUntil([&record] { return record.isOpen(); })) {
        std::fprintf(stderr, "bench_progress_open: no record opened in $XDG_DATA_HOME\n");
        return 1;
    }
    const double openedMs = static_cast<double>(clock.nsecsElapsed()) / 1e6;

    bool shown = false;
    QObject::connect(&record, &PracticeRecord::progressShown, [&shown] { shown = true; });
    std::vector<double> toFigures;
    std::vector<double> toPaint;
    for (int open = 0; open < opens; ++open) {
        shown = false;
        clock.restart();
        record.progressAction().trigger();
        if (!runUntil([&shown] { return shown; })) {
            std::fprintf(stderr, "bench_progress_open: 成績 showed no figures in 30 s\n");
            return 1;
        }
        toFigures.push_back(static_cast<double>(clock.nsecsElapsed()) / 1e6);
        QWidget* window = record.progressWindow();
        window->repaint();
        toPaint.push_back(static_cast<double>(clock.nsecsElapsed()) / 1e6);
        window->close();
        QCoreApplication::processEvents();
    }
    std::printf("record opened (its history read) %.1f ms after the window was shown\n", openedMs);
    std::printf(
        "成績, first open (module loaded, window built): figures %.1f ms, painted %.1f ms\n",
        toFigures.front(), toPaint.front());
    toFigures.erase(toFigures.begin());
    toPaint.erase(toPaint.begin());
    std::printf("成績, opened again (median of %zu): figures %.1f ms, painted %.1f ms\n",
                toPaint.size(), median(toFigures), median(toPaint));
    return 0;
}

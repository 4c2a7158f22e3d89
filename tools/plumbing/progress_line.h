#pragma once

#include <ostream>

namespace hayakuchi {

// How far a maker has got, as "item 12/400" on standard output: on a terminal one line written
// over as the items finish, elsewhere (a log, a pipe) a line every 25 items and at the end.
class ProgressLine {
public:
    explicit ProgressLine(std::ostream& out);

    // Called after each item, with how many are done of how many.
    void show(int done, int total);

    // Ends the line on a terminal, so that what follows starts on a line of its own.
    void end();

private:
    std::ostream& out_;
    bool onTerminal_;
    bool shown_ = false;
};

} // namespace hayakuchi

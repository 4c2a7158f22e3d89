#include "core/review_grade.h"

namespace hayakuchi {

void AttemptGrading::played(bool dictation) {
    open_ = dictation;
    heardAgain_ = false;
}

void AttemptGrading::heardAgain() {
    heardAgain_ = true;
}

std::optional<Grade> AttemptGrading::revealed() {
    return decide(Grade::Again);
}

std::optional<Grade> AttemptGrading::checked(bool right) {
    if (!right)
        return decide(Grade::Again);
    return decide(heardAgain_ ? Grade::Hard : Grade::Good);
}

std::optional<Grade> AttemptGrading::decide(Grade grade) {
    if (!open_)
        return std::nullopt;
    open_ = false;
    return grade;
}

} // namespace hayakuchi

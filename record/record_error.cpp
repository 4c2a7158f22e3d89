#include "record/record_error.h"

namespace hayakuchi {

RecordProblem problemOf(RecordCause cause) {
    switch (cause) {
    case RecordCause::OtherDrill:
        return RecordProblem::InUse;
    case RecordCause::NotARecord:
    case RecordCause::Malformed:
    case RecordCause::Newer:
        return RecordProblem::SetAside;
    case RecordCause::ReadOnly:
    case RecordCause::Full:
    case RecordCause::Failed:
        break;
    }
    return RecordProblem::CannotWrite;
}

} // namespace hayakuchi

#pragma once

#include "core/item_table.h"
#include "record/record_file.h"

namespace hayakuchi::testsupport {

// Practice as a learner might have done it, made up for screenshots and benchmarks: on most of
// the `days` days up to `today`, items of the material played with 書き取り, heard again now and
// then, checked (right more often as the days go on, less often at the higher levels), retried
// or revealed, and graded as the drill grades them; about `events` events in all, written to the
// record one transaction each, as the drill writes them.
void writeGeneratedPractice(RecordFile& record, const MaterialKey& material, const ItemTable& items,
                            int today, int days, long events, unsigned seed = 1);

} // namespace hayakuchi::testsupport

#pragma once
// The server's billiards messages as entries of the game record: racks,
// strikes, verdicts, placements, passes, rebuilt tables and scores. Other
// messages leave the record as it is.

#include <cstdint>
#include <span>
#include <vector>

struct TablePerson;

namespace billiards {

class CGameRecorder;

void FeedRecorder(CGameRecorder& recorder, const std::vector<const TablePerson*>& persons,
                  uint16_t type, std::span<const uint8_t> body);

} // namespace billiards

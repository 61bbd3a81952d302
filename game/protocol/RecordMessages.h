#pragma once
// The messages that a game record keeps, and back: a shooter's report, a
// verdict and the scores of a game's end. The server and the program's recorder take them
// from the messages sent; the review hands the same messages to the table
// again.

#include "game/gamerecord/GameRecord.h"
#include "game/protocol/BilliardsMessages.h"

namespace billiards::recordmsg {

gamerecord::Verdict VerdictOf(const protocol::CCrash_End_InStart_Server& m);
gamerecord::Verdict VerdictOf(const protocol::CCrash_End_InPlay_Server& m);
protocol::CCrash_End_InStart_Server BreakVerdictMessage(const gamerecord::Verdict& v);
protocol::CCrash_End_InPlay_Server VerdictMessage(const gamerecord::Verdict& v);

// What the shooter's desk reported, as the record keeps it.
gamerecord::Report ReportOf(const protocol::CCrash_End_InStart& m);
gamerecord::Report ReportOf(const protocol::CCrash_End_InPlay& m);

gamerecord::Scores ScoresOf(const protocol::CScore_List_Server& m);
protocol::CScore_List_Server ScoreListMessage(const gamerecord::Scores& s);

} // namespace billiards::recordmsg

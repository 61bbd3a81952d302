#include "billiards/table/CGameRecorder.h"

#include "billiards/recordstore/RecordStore.h"
#include "game/protocol/TableCodes.h"
#include "lobby/TablePerson.h"
#include "platform/text/GbkBytes.h"

#include <QDateTime>
#include <QDir>
#include <QtDebug>
#include <algorithm>

namespace billiards {

namespace gr = gamerecord;
using protocol::kNoSeatWire;

CGameRecorder::CGameRecorder(QString folder, uint32_t tableId, int16_t ownSeat)
    : m_sFolder(std::move(folder)) {
    m_record.tableId = tableId;
    m_record.ownSeat = ownSeat;
    m_record.recorder = "program";
}

void CGameRecorder::AddPersons(const std::vector<const TablePerson*>& persons) {
    for (const TablePerson* p : persons) {
        if (!p)
            continue;
        auto& known = m_record.persons;
        const bool listed = std::any_of(known.begin(), known.end(),
                                        [p](const gr::Person& q) { return q.id == p->id; });
        if (!listed && known.size() < gr::kMaxPersons)
            known.push_back({p->id, p->seatno, p->status,
                             std::string(platform::gbk::fieldText(p->username)),
                             std::string(platform::gbk::fieldText(p->nickname))});
    }
}

void CGameRecorder::BeginRecord() {
    m_record.persons.clear();
    m_record.hands.clear();
    m_sFile.clear();
    m_bHandOpen = false;
    m_bGameOver = false;
    m_bPruned = false;
}

gr::Hand* CGameRecorder::OpenHand() {
    return m_bHandOpen && !m_record.hands.empty() ? &m_record.hands.back() : nullptr;
}

void CGameRecorder::Rack(const std::vector<const TablePerson*>& persons, uint16_t breaker,
                         const desk::SphereRecords& rack) {
    if (!Enabled())
        return;
    // Each game is a file of its own: after the scores the next rack begins
    // a new record, so a long evening at one table neither holds all its
    // games in memory nor rewrites them all at every shot. A record that
    // is full (a game re-racked without end) goes on in a new file too.
    if (m_bGameOver || m_record.hands.size() >= gr::kMaxHands)
        BeginRecord();
    if (m_sFile.isEmpty()) {
        m_record.startedUnixMs = QDateTime::currentMSecsSinceEpoch();
        if (!QDir().mkpath(m_sFolder))
            qWarning("records: cannot make %s", qUtf8Printable(m_sFolder));
        m_sFile = records::NewRecordPath(m_sFolder, m_record.startedUnixMs, m_record.tableId);
    }
    AddPersons(persons);
    gr::Hand hand;
    hand.breaker = breaker;
    hand.rack = rack;
    m_record.hands.push_back(std::move(hand));
    m_bHandOpen = true;
    m_pending.reset();
    m_nSolids = m_nStripes = kNoSeatWire;
    m_handStart = std::chrono::steady_clock::now();
    Save(gr::Flush::ToDisk);
}

void CGameRecorder::Add(gr::Event event) {
    gr::Hand* hand = OpenHand();
    if (hand && hand->events.size() < gr::kMaxEventsPerHand)
        hand->events.push_back(std::move(event));
}

void CGameRecorder::Strike(int16_t shooter, bool isBreak, const gr::Strike& strike,
                           int16_t beginStatus) {
    if (!OpenHand())
        return;
    gr::Shot shot;
    shot.shooter = shooter;
    shot.isBreak = isBreak;
    shot.strike = strike;
    shot.beginStatus = beginStatus;
    m_pending = shot;
}

void CGameRecorder::Report(const gr::Report& report) {
    if (m_pending)
        m_pending->report = report;
}

void CGameRecorder::Verdict(const gr::Verdict& verdict) {
    if (!OpenHand())
        return;
    // A verdict without the strike before it (the program came back in the
    // middle of the shot) is kept as the table it leaves.
    if (!m_pending) {
        Add(gr::Rebuild{verdict.balls, verdict.nextSeat});
        Save(gr::Flush::ToSystem);
        return;
    }
    gr::Shot shot = std::move(*m_pending);
    m_pending.reset();
    shot.verdict = verdict;
    if (verdict.solidsSeat != kNoSeatWire || verdict.stripesSeat != kNoSeatWire) {
        m_nSolids = verdict.solidsSeat;
        m_nStripes = verdict.stripesSeat;
    }
    shot.verdict.solidsSeat = m_nSolids;
    shot.verdict.stripesSeat = m_nStripes;
    shot.msFromHandStart = uint32_t(std::chrono::duration_cast<std::chrono::milliseconds>(
                                        std::chrono::steady_clock::now() - m_handStart)
                                        .count());
    Add(std::move(shot));
    Save(gr::Flush::ToSystem);
}

void CGameRecorder::Placement(const gr::Placement& placement) {
    Add(placement);
}

void CGameRecorder::TimeOut(const gr::TimeOut& timeOut) {
    m_pending.reset();
    Add(timeOut);
    Save(gr::Flush::ToSystem);
}

void CGameRecorder::Rebuild(const std::vector<const TablePerson*>& persons,
                            const gr::Rebuild& rebuild, uint16_t solidsSeat, uint16_t stripesSeat) {
    if (!Enabled())
        return;
    m_pending.reset();
    // Brought back in the middle of a game: the rebuilt table starts the
    // hand this record knows.
    if (!OpenHand()) {
        Rack(persons, rebuild.nextSeat, rebuild.balls);
        return;
    }
    if ((solidsSeat != kNoSeatWire || stripesSeat != kNoSeatWire) &&
        (solidsSeat != m_nSolids || stripesSeat != m_nStripes)) {
        // Groups decided in play reach the desks by the table rebuilt right
        // after the deciding shot: that shot's verdict names them, as the
        // server's own record has it.
        if (gr::Hand* hand = OpenHand(); hand && !hand->events.empty())
            if (auto* shot = std::get_if<gr::Shot>(&hand->events.back())) {
                shot->verdict.solidsSeat = solidsSeat;
                shot->verdict.stripesSeat = stripesSeat;
            }
        m_nSolids = solidsSeat;
        m_nStripes = stripesSeat;
    }
    Add(rebuild);
    Save(gr::Flush::ToSystem);
}

void CGameRecorder::Scores(const gr::Scores& scores) {
    gr::Hand* hand = OpenHand();
    if (!hand)
        return;
    hand->winner = int16_t(scores.winner);
    hand->endReason = "scores";
    hand->scores = scores;
    m_bHandOpen = false;
    m_bGameOver = true;
    m_pending.reset();
    Save(gr::Flush::ToDisk);
}

void CGameRecorder::Save(gr::Flush flush) {
    if (!Enabled() || m_sFile.isEmpty())
        return;
    std::string error;
    if (!gr::WriteFile(std::filesystem::path(QFile::encodeName(m_sFile).toStdString()), m_record,
                       &error, flush)) {
        if (!m_bWriteFailed)
            qWarning("records: cannot write %s: %s", qUtf8Printable(m_sFile), error.c_str());
        m_bWriteFailed = true;
        return;
    }
    if (m_bWriteFailed)
        qInfo("records: %s written again", qUtf8Printable(m_sFile));
    m_bWriteFailed = false;
    // Only a new file adds to the folder: older ones go once it is there,
    // not at every shot.
    if (!m_bPruned) {
        records::KeepNewest(m_sFolder, records::kKeptRecords, m_sFile);
        m_bPruned = true;
    }
}

} // namespace billiards

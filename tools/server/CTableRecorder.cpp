/*
 * Writes the game records of one table, one file per game. StartHand opens a new file when a game
 * has ended or the hand limit is reached, then adds the people present and a new hand. Add stamps
 * shots with their time into the hand and appends events. EndHand stores the winner, reason and
 * scores. Every change rewrites the whole file through Save. Without a folder, StartHand returns
 * early, so Add and EndHand find no open hand.
 */
#include "tools/server/CTableRecorder.h"

#include "platform/text/Gbk.h"
#include "tools/server/CTableRoster.h"
#include "tools/server/ServerLog.h"

#include <QDateTime>
#include <algorithm>
#include <limits>

namespace server {

namespace {

gamerecord::Person PersonOf(const TablePerson& p) {
    // Names are read from the person's GBK text fields and stored as std::string.
    return {p.id, p.seatno, p.status, std::string(platform::gbk::fieldText(p.username)),
            std::string(platform::gbk::fieldText(p.nickname))};
}

} // namespace

CTableRecorder::CTableRecorder(const QString& folder, uint16_t desk)
    : m_folder(folder.toStdString()), m_nDesk(desk) {}

bool CTableRecorder::HandOpen() const {
    return m_record && m_bHandOpen;
}

// table<desk>-<UTC start>-<n>.bgrec: sorted by desk and time; n keeps two
// records of one desk started within a second apart.
void CTableRecorder::NewFile() {
    const QDateTime now = QDateTime::currentDateTimeUtc();
    const std::string stem = QStringLiteral("table%1-%2-")
                                 .arg(m_nDesk)
                                 .arg(now.toString(QStringLiteral("yyyyMMdd-hhmmss")))
                                 .toStdString();
    // Takes the first free number: if -1 exists, the record becomes -2. An error while checking
    // counts as no file and ends the search.
    for (int n = 1;; ++n) {
        m_file = m_folder / (stem + std::to_string(n) + ".bgrec");
        std::error_code ec;
        if (!std::filesystem::exists(m_file, ec))
            break;
    }
    // The new record replaces the old one in memory and starts with no hands.
    m_record.emplace();
    m_record->tableId = m_nDesk;
    m_record->startedUnixMs = now.toMSecsSinceEpoch();
    m_record->recorder = "server";
}

void CTableRecorder::AddPersons(const CTableRoster& roster) {
    const auto add = [this](const TablePerson& p) {
        auto& persons = m_record->persons;
        // A person already listed by id is not added again, and the list stops growing at
        // kMaxPersons. Seated players are added before watchers.
        const bool known = std::any_of(persons.begin(), persons.end(),
                                       [&p](const gamerecord::Person& q) { return q.id == p.id; });
        if (!known && persons.size() < gamerecord::kMaxPersons)
            persons.push_back(PersonOf(p));
    };
    for (int seat = 0; seat < 2; ++seat)
        if (roster.Occupied(seat))
            add(roster.Person(seat));
    for (const CTableRoster::Watcher& w : roster.Watchers())
        add(w.person);
}

void CTableRecorder::StartHand(const CTableRoster& roster, int breaker,
                               const desk::SphereRecords& rack) {
    if (!Enabled())
        return;
    // One file per game: a game ends with a hand that has a winner, while a
    // re-rack after the black on the break starts a hand of the same game.
    const bool gameEnded =
        m_record && !m_bHandOpen && !m_record->hands.empty() && m_record->hands.back().winner >= 0;
    // The hand limit also starts a new file, even in the middle of a game.
    if (!m_record || gameEnded || m_record->hands.size() >= gamerecord::kMaxHands)
        NewFile();
    AddPersons(roster);
    gamerecord::Hand hand;
    hand.breaker = static_cast<uint16_t>(breaker);
    hand.rack = rack;
    m_record->hands.push_back(std::move(hand));
    m_bHandOpen = true;
    m_handStart = std::chrono::steady_clock::now();
    Save(gamerecord::Flush::ToDisk);
}

void CTableRecorder::Add(gamerecord::Event event) {
    if (!HandOpen())
        return;
    std::vector<gamerecord::Event>& events = m_record->hands.back().events;
    // Once the event limit is reached, further events of the hand are dropped without a log line.
    if (events.size() >= gamerecord::kMaxEventsPerHand)
        return;
    if (auto* shot = std::get_if<gamerecord::Shot>(&event)) {
        const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(
            std::chrono::steady_clock::now() - m_handStart);
        // The time since the hand started is clamped to the uint32 range.
        shot->msFromHandStart = static_cast<uint32_t>(
            std::clamp<int64_t>(ms.count(), 0, std::numeric_limits<uint32_t>::max()));
    }
    events.push_back(std::move(event));
    // Events reach the system only, while a hand's start and end are flushed to disk.
    Save(gamerecord::Flush::ToSystem);
}

void CTableRecorder::EndHand(int winner, const QString& why,
                             const std::optional<gamerecord::Scores>& scores) {
    if (!HandOpen())
        return;
    gamerecord::Hand& hand = m_record->hands.back();
    hand.winner = static_cast<int16_t>(winner);
    hand.endReason = platform::gbk::fromUnicodeStd(why);
    hand.scores = scores;
    m_bHandOpen = false;
    Save(gamerecord::Flush::ToDisk);
}

void CTableRecorder::Save(gamerecord::Flush flush) {
    std::string error;
    // A success clears the flag, so the next failure is logged again.
    if (gamerecord::WriteFile(m_file, *m_record, &error, flush)) {
        m_bWriteFailed = false;
        return;
    }
    if (!m_bWriteFailed)
        LogLine(QStringLiteral("desk %1: record not written: ").arg(m_nDesk) +
                QString::fromStdString(error));
    m_bWriteFailed = true;
}

} // namespace server

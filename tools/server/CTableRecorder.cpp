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
    return {p.id, p.seatno, p.status, std::string(platform::gbk::fieldText(p.username)),
            std::string(platform::gbk::fieldText(p.nickname))};
}

} // namespace

CTableRecorder::CTableRecorder(const QString& folder, uint16_t desk)
    : m_folder(folder.toStdString()), m_nDesk(desk) {}

bool CTableRecorder::handOpen() const {
    return m_record && m_bHandOpen;
}

// table<desk>-<UTC start>-<n>.bgrec: sorted by desk and time; n keeps two
// records of one desk started within a second apart.
void CTableRecorder::newFile() {
    const QDateTime now = QDateTime::currentDateTimeUtc();
    const std::string stem = QStringLiteral("table%1-%2-")
                                 .arg(m_nDesk)
                                 .arg(now.toString(QStringLiteral("yyyyMMdd-hhmmss")))
                                 .toStdString();
    for (int n = 1;; ++n) {
        m_file = m_folder / (stem + std::to_string(n) + ".bgrec");
        std::error_code ec;
        if (!std::filesystem::exists(m_file, ec))
            break;
    }
    m_record.emplace();
    m_record->tableId = m_nDesk;
    m_record->startedUnixMs = now.toMSecsSinceEpoch();
    m_record->recorder = "server";
}

void CTableRecorder::addPersons(const CTableRoster& roster) {
    const auto add = [this](const TablePerson& p) {
        auto& persons = m_record->persons;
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
    if (!m_record || m_record->hands.size() >= gamerecord::kMaxHands)
        newFile();
    addPersons(roster);
    gamerecord::Hand hand;
    hand.breaker = static_cast<uint16_t>(breaker);
    hand.rack = rack;
    m_record->hands.push_back(std::move(hand));
    m_bHandOpen = true;
    m_handStart = std::chrono::steady_clock::now();
    save();
}

void CTableRecorder::Add(gamerecord::Event event) {
    if (!handOpen())
        return;
    std::vector<gamerecord::Event>& events = m_record->hands.back().events;
    if (events.size() >= gamerecord::kMaxEventsPerHand)
        return;
    if (auto* shot = std::get_if<gamerecord::Shot>(&event)) {
        const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(
            std::chrono::steady_clock::now() - m_handStart);
        shot->msFromHandStart = static_cast<uint32_t>(
            std::clamp<int64_t>(ms.count(), 0, std::numeric_limits<uint32_t>::max()));
    }
    events.push_back(std::move(event));
    save();
}

void CTableRecorder::EndHand(int winner, const QString& why,
                             const std::optional<gamerecord::Scores>& scores) {
    if (!handOpen())
        return;
    gamerecord::Hand& hand = m_record->hands.back();
    hand.winner = static_cast<int16_t>(winner);
    hand.endReason = platform::gbk::fromUnicodeStd(why);
    hand.scores = scores;
    m_bHandOpen = false;
    save();
}

void CTableRecorder::save() {
    std::string error;
    if (gamerecord::WriteFile(m_file, *m_record, &error)) {
        m_bWriteFailed = false;
        return;
    }
    if (!m_bWriteFailed)
        LogLine(QStringLiteral("desk %1: record not written: ").arg(m_nDesk) +
                QString::fromStdString(error));
    m_bWriteFailed = true;
}

} // namespace server

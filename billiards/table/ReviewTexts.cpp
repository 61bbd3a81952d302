#include "billiards/table/ReviewTexts.h"

#include "game/protocol/TableCodes.h"
#include "billiards/table/TableTexts.h"
#include "desk/model/Balls.h"
#include "platform/text/Gbk.h"

#include <QFile>
#include <variant>

namespace billiards::review {

namespace {

// A longer path is cut at its start.
constexpr qsizetype kShownPathChars = 120;

std::string text(const char* utf8) {
    return platform::gbk::fromUtf8(utf8);
}

// The balls the shot pocketed by the numbers on them.
std::string pocketed(const desk::SphereRecords& balls) {
    std::string list;
    for (std::size_t i = 0; i < balls.size(); ++i) {
        if (balls[i].m_nStatus != desk::kPocketedThisShot)
            continue;
        if (!list.empty())
            list += ',';
        const int number = desk::ballNumber(int(i));
        list += number == 0 ? text("白") : std::to_string(number);
    }
    return list;
}

std::string shotRow(const gamerecord::GameRecord& record, int number,
                    const gamerecord::Shot& shot) {
    std::string row = std::to_string(number) + "  " + PlayerName(record, shot.shooter) + "  ";
    row += shot.verdict.foul != 0 ? text("犯规") : text("合法");
    const std::string balls = pocketed(shot.verdict.balls);
    if (!balls.empty())
        row += "  " + text("进") + " " + balls;
    if (shot.isBreak)
        row += "  " + text("(开球)");
    return row;
}

} // namespace

std::string PlayerName(const gamerecord::GameRecord& record, int seat) {
    for (const gamerecord::Person& p : record.persons)
        if (p.seat == seat && p.status != protocol::PersonState::Watcher && !p.nickName.empty())
            return p.nickName.substr(0, gamerecord::kMaxTextBytes);
    return texts::Fill(text("座位 %d"), {std::to_string(seat + 1)});
}

std::string HandTitle(std::size_t hand) {
    return texts::Fill(text("第 %d 局"), {std::to_string(hand + 1)});
}

std::vector<std::string> StepRows(const gamerecord::GameRecord& record, std::size_t hand) {
    std::vector<std::string> rows;
    if (hand >= record.hands.size())
        return rows;
    int shots = 0;
    for (const gamerecord::Event& event : record.hands[hand].events) {
        rows.push_back(std::visit(
            [&](const auto& e) -> std::string {
                using E = std::decay_t<decltype(e)>;
                if constexpr (std::is_same_v<E, gamerecord::Shot>)
                    return shotRow(record, ++shots, e);
                else if constexpr (std::is_same_v<E, gamerecord::Placement>)
                    return "   " + PlayerName(record, e.seat) + "  " + text("摆放白球");
                else if constexpr (std::is_same_v<E, gamerecord::TimeOut>)
                    return "   " + PlayerName(record, e.seat) + "  " + text("超时");
                else
                    return "   " + text("重新摆台");
            },
            event));
    }
    return rows;
}

std::string CannotOpen(const std::string& file, const std::string& reason) {
    // The path is the file system's bytes, a name anybody may have chosen:
    // shown as plain characters, its end (the file's own name) kept when it
    // is long.
    QString name = QFile::decodeName(QByteArray::fromStdString(file));
    for (QChar& c : name)
        if (!c.isPrint())
            c = u'?';
    if (name.size() > kShownPathChars)
        name = QStringLiteral("…") + name.right(kShownPathChars - 1);
    // The reader names the path itself; once is enough.
    std::string said = reason;
    for (std::size_t at = file.empty() ? std::string::npos : said.find(file);
         at != std::string::npos; at = said.find(file, at + 2))
        said.replace(at, file.size(), "it");
    // The reason comes from the reader of an untrusted file: ASCII only,
    // and short, whatever it says.
    std::string plain;
    for (char c : said.substr(0, 200))
        plain += (c >= 0x20 && c < 0x7F) ? c : '?';
    return text("无法打开录像: ") + platform::gbk::fromUnicodeStd(name) + " (" + plain + ")";
}

} // namespace billiards::review

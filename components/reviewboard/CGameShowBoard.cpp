/*
 * Keeps numbered rows, each a run of texts followed by a run of playing cards, and draws them top
 * to bottom on a cream face inside a green frame. The Add, Set and Delete calls edit the rows in
 * m_rows. A row is created on first use through RowAt, up to kMaxRows rows, and each call
 * schedules a repaint. paintEvent and RowAtY walk the rows in the same order with the same height
 * and gap, so a left click maps back to the row drawn under it and is reported through rowClicked.
 */
#include "components/reviewboard/CGameShowBoard.h"

#include "components/ComponentLook.h"

#include "platform/text/Gbk.h"

#include <QMouseEvent>
#include <QPainter>
#include <algorithm>

namespace components::reviewboard {

namespace {

const QColor kFrameColour = colourOf(kFrameGreen);

// Texts are drawn on a single line, so the field's line breaks become spaces.
QString textOf(std::string_view gbk) {
    QString text = platform::gbk::toUnicode(platform::gbk::fieldText(gbk.data(), gbk.size()));
    text.replace(QLatin1Char('\n'), QLatin1Char(' '));
    text.replace(QLatin1Char('\r'), QLatin1Char(' '));
    return text;
}

} // namespace

CGameShowBoard::CGameShowBoard(QWidget* parent)
    : QWidget(parent), m_nBack(kColumnCream), m_nText(rgb(40, 30, 10)) {
    setObjectName(QString::fromLatin1(kGameShowBoardWindowName));
}

// Cards 0–51 run in four suits of thirteen. For example, card 27 has suit 27/13 = 2 (♣) and rank
// 27%13 = 1 ("2"), giving ♣2. 52 and 53 have names of their own, and anything else shows a
// question mark.
QString CGameShowBoard::CardText(int16_t card) {
    static const QString suits[4] = {QStringLiteral("♠"), QStringLiteral("♥"), QStringLiteral("♣"),
                                     QStringLiteral("♦")};
    static const char* ranks[13] = {"A", "2", "3",  "4", "5", "6", "7",
                                    "8", "9", "10", "J", "Q", "K"};
    if (card >= 0 && card < 52)
        return suits[card / 13] + QLatin1String(ranks[card % 13]);
    if (card == 52)
        return QStringLiteral("小王");
    if (card == 53)
        return QStringLiteral("大王");
    return QStringLiteral("?");
}

// Returns null only when the row is new and kMaxRows rows already exist; every caller then drops
// its change.
CGameShowBoard::Row* CGameShowBoard::RowAt(int32_t row) {
    if (auto it = m_rows.find(row); it != m_rows.end())
        return &it->second;
    if (m_rows.size() >= std::size_t(kMaxRows))
        return nullptr;
    return &m_rows[row];
}

void CGameShowBoard::Redraw() {
    update();
}

void CGameShowBoard::AddString(int32_t row, std::string_view text) {
    Row* r = RowAt(row);
    if (!r || r->strings.size() >= std::size_t(kMaxStringsPerRow))
        return;
    // Appends after the highest item number, not at the count: after SetString put item 5, the
    // next AddString goes to 6.
    const int32_t item = r->strings.empty() ? 0 : r->strings.rbegin()->first + 1;
    r->strings[item] = textOf(text);
    update();
}

void CGameShowBoard::AddOneRow(int32_t row) {
    RowAt(row);
    update();
}

void CGameShowBoard::SetColor(uint32_t colour) {
    m_nBack = colour & 0xFFFFFFu;
    update();
}

void CGameShowBoard::SetString(int32_t row, int32_t item, std::string_view text) {
    Row* r = RowAt(row);
    // A full row may still replace an item it has, but it gains no new one.
    if (!r || (r->strings.size() >= std::size_t(kMaxStringsPerRow) && !r->strings.count(item)))
        return;
    r->strings[item] = textOf(text);
    update();
}

void CGameShowBoard::DeleteAllCards() {
    for (auto& [id, row] : m_rows)
        row.cards.clear();
    update();
}

void CGameShowBoard::SetRowHeight(int32_t pixels) {
    m_nRowHeight = std::clamp(int(pixels), 12, 96);
    update();
}

// The second argument is unused. Cards past kMaxCardsPerRow are dropped, keeping those that came
// first.
void CGameShowBoard::AddCardsToOneRow(int32_t row, int32_t, std::span<const int16_t> cards) {
    Row* r = RowAt(row);
    if (!r)
        return;
    for (int16_t card : cards)
        if (r->cards.size() < std::size_t(kMaxCardsPerRow))
            r->cards.push_back(card);
    update();
}

// Cards go from `row` and texts from `textRow`, which may be different rows. A missing row is
// neither created nor touched.
void CGameShowBoard::DeleteAllCardsFromRow(int32_t row, int32_t textRow) {
    if (auto it = m_rows.find(row); it != m_rows.end())
        it->second.cards.clear();
    if (auto it = m_rows.find(textRow); it != m_rows.end())
        it->second.strings.clear();
    update();
}

// Every copy of each listed card is removed from every row.
void CGameShowBoard::DeleteCards(std::span<const int16_t> cards) {
    for (auto& [id, row] : m_rows)
        std::erase_if(row.cards, [&](int16_t c) {
            return std::find(cards.begin(), cards.end(), c) != cards.end();
        });
    update();
}

void CGameShowBoard::SetTextColor(uint32_t colour) {
    m_nText = colour & 0xFFFFFFu;
    update();
}

QString CGameShowBoard::RowText(int32_t row) const {
    const auto it = m_rows.find(row);
    if (it == m_rows.end())
        return {};
    QStringList parts;
    for (const auto& [item, text] : it->second.strings)
        parts << text;
    for (int16_t card : it->second.cards)
        parts << CardText(card);
    return parts.join(QLatin1Char(' '));
}

// Mirrors paintEvent's layout. With top T, height h and gap g, the second row covers T+h+g up to
// T+2h+g. A y in a gap or below the last row hits no row.
std::optional<int32_t> CGameShowBoard::RowAtY(int y) const {
    int top = kFirstRowTop;
    for (const auto& [id, row] : m_rows) {
        if (y >= top && y < top + m_nRowHeight)
            return id;
        top += m_nRowHeight + kRowGap;
    }
    return std::nullopt;
}

void CGameShowBoard::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton)
        return;
    if (const auto row = RowAtY(int(event->position().y())))
        emit rowClicked(int(*row));
}

void CGameShowBoard::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), colourOf(m_nBack));
    painter.setPen(kFrameColour);
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
    int y = kFirstRowTop;
    const int cardWidth = 26;
    for (const auto& [id, row] : m_rows) {
        if (y > height())
            break;
        int x = 8;
        painter.setPen(colourOf(m_nText));
        for (const auto& [item, text] : row.strings) {
            const QRect box(x, y, width() - x - 6, m_nRowHeight);
            // drawText with plain flags: the text is never markup.
            painter.drawText(box, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, text);
            // The next text or the first card starts 10 pixels past this text's measured width.
            x += painter.fontMetrics().horizontalAdvance(text) + 10;
        }
        for (int16_t card : row.cards) {
            const QRect face(x, y + 1, cardWidth, m_nRowHeight - 2);
            painter.setPen(kFrameColour);
            painter.setBrush(Qt::white);
            painter.drawRoundedRect(face, 3, 3);
            // Hearts (13–25), diamonds (39–51) and card 53 are drawn red.
            const bool red = (card >= 13 && card < 26) || (card >= 39 && card < 52) || card == 53;
            painter.setPen(red ? QColor(180, 20, 20) : QColor(20, 20, 20));
            painter.drawText(face, Qt::AlignCenter | Qt::TextSingleLine, CardText(card));
            x += cardWidth + 2;
        }
        y += m_nRowHeight + kRowGap;
    }
}

} // namespace components::reviewboard

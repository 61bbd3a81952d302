#pragma once
// The review board as its host sees it: the show board of a reviewed hand,
// the one header the program includes. It offers the show-board operations
// that draw rows of cards and strings; the positions of those operations
// in the show-board interface are the named constants in `showboard_pos`.
//
// Rows and items are numbers the caller chooses; a row is drawn once it has
// a string or a card. The board never trusts a count or a text it is handed:
// cards are taken up to the size of the span, texts up to their first zero.

#include <QObject>
#include <QUuid>
#include <QtPlugin>
#include <cstdint>
#include <span>
#include <string_view>

namespace components::reviewboard {

// {D58DC3A5-4C7A-435A-8725-792B5BF1F7F6}
inline constexpr QUuid kGameShowBoardClassId{0xD58DC3A5, 0x4C7A, 0x435A, 0x87, 0x25, 0x79,
                                             0x2B,       0x5B,   0xF1,   0xF7, 0xF6};
inline constexpr const char* kGameShowBoardProgId = "ShowBoard.GameShowBoard.1";
inline constexpr const char* kGameShowBoardVersionIndependentProgId = "ShowBoard.GameShowBoard";
inline constexpr const char* kGameShowBoardWindowName = "ShowBoard.GameShowBoard";
inline constexpr int kGameShowBoardChildId = 0x8012;
// {13CF65D7-5620-4B7D-82DB-2243EA6207F4}
inline constexpr QUuid kShowBoardTypeLibId{0x13CF65D7, 0x5620, 0x4B7D, 0x82, 0xDB, 0x22,
                                           0x43,       0xEA,   0x62,   0x07, 0xF4};
inline constexpr int kShowBoardTypeLibMajor = 1;
inline constexpr int kShowBoardTypeLibMinor = 0;

// The item of row 0 that holds the hand's title.
inline constexpr int kTitleItem = 139;
// The board's signal when a row is clicked: rowClicked(int row), with the
// row's number as the caller chose it. Hosts that list something to pick
// from connect to it by this signature.
inline constexpr const char* kRowClickedSignal = "2rowClicked(int)";

namespace showboard_pos {
inline constexpr int Redraw = 13;
inline constexpr int AddString = 15;
inline constexpr int AddOneRow = 18;
inline constexpr int SetColor = 21;
inline constexpr int SetString = 23;
inline constexpr int DeleteAllCards = 25;
inline constexpr int SetRowHeight = 27;
inline constexpr int AddCardsToOneRow = 31;
inline constexpr int DeleteAllCardsFromRow = 32;
inline constexpr int DeleteCards = 34;
inline constexpr int SetTextColor = 37;
} // namespace showboard_pos

class IGameShowBoard {
public:
    virtual ~IGameShowBoard() = default;
    virtual void Redraw() = 0;
    // Appends a string (GBK) to a row.
    virtual void AddString(int32_t row, std::string_view text) = 0;
    virtual void AddOneRow(int32_t row) = 0;
    // The board's background (0x00BBGGRR).
    virtual void SetColor(uint32_t colour) = 0;
    // The string of one item of a row, replacing the one there.
    virtual void SetString(int32_t row, int32_t item, std::string_view text) = 0;
    virtual void DeleteAllCards() = 0;
    virtual void SetRowHeight(int32_t pixels) = 0;
    // Cards are numbers 0 – 53 (suit × 13 + rank, then the two jokers);
    // others are drawn as a blank card.
    virtual void AddCardsToOneRow(int32_t row, int32_t textRow, std::span<const int16_t> cards) = 0;
    // Removes a row's cards and clears the strings of its text row.
    virtual void DeleteAllCardsFromRow(int32_t row, int32_t textRow) = 0;
    // Removes these cards wherever they lie.
    virtual void DeleteCards(std::span<const int16_t> cards) = 0;
    virtual void SetTextColor(uint32_t colour) = 0;

    // What a row shows, for the host and tests: its strings, then its cards.
    virtual QString RowText(int32_t row) const = 0;
};

} // namespace components::reviewboard

#define SHOWBOARD_IID "org.vorlan.ShowBoard.IShowBoard/1.0"
Q_DECLARE_INTERFACE(components::reviewboard::IGameShowBoard, SHOWBOARD_IID)

namespace components::reviewboard {

inline IGameShowBoard* showBoardOf(QObject* control) {
    return control ? qobject_cast<IGameShowBoard*>(control) : nullptr;
}

} // namespace components::reviewboard

#pragma once
// The avatar board as its host sees it: the one header the program includes.
//
// The program creates the control by class id through the component registry
// (platform/components) and talks to it through IBoard:
//
//   platform::CComponentRegistry registry;
//   auto created = registry.createControl(board::kBoardClassId, tableWindow);
//   board::IBoard* avatars = board::boardOf(created.control); // null if no board
//   avatars->SetImagePath(programDir);
//   avatars->SetAvactItem(loc, &person, &item);
//
// IShowBoard is the interface every show board of a table offers; this board
// accepts all of it but only the colours, the picture and Redraw do
// anything. Everything runs on the host's UI thread.

#include "board/control/AvactItem.h"
#include "board/control/ButtonCorner.h" // where the host may put a button over the board

#include <QObject>
#include <QPixmap>
#include <QUuid>
#include <QtPlugin>
#include <cstdint>
#include <span>

namespace board {

// Identity of the control and of its type library.
// {7AACDD3B-5F79-4E21-8E9C-17ECD7337132}
inline constexpr QUuid kBoardClassId{0x7AACDD3B, 0x5F79, 0x4E21, 0x8E, 0x9C, 0x17,
                                     0xEC,       0xD7,   0x33,   0x71, 0x32};
inline constexpr const char* kBoardProgId = "Mivora.Board.1";
inline constexpr const char* kBoardVersionIndependentProgId = "Mivora.Board";
inline constexpr const char* kBoardWindowName = "Mivora.Board";
inline constexpr const char* kBoardDisplayName = "Board Class";
// {56B2C6FF-236D-40B7-94A6-85384F3FE93B}
inline constexpr QUuid kBoardTypeLibId{0x56B2C6FF, 0x236D, 0x40B7, 0x94, 0xA6, 0x85,
                                       0x38,       0x4F,   0x3F,   0xE9, 0x3B};
inline constexpr const char* kBoardTypeLibName = "MIVORALib";
inline constexpr int kBoardTypeLibMajor = 1;
inline constexpr int kBoardTypeLibMinor = 0;

// Dispatch ids of IBoard's own methods and of the one event.
namespace BoardDispid {
inline constexpr int SetImagePath = 0x33;
inline constexpr int SetAvactItem = 0x34;
} // namespace BoardDispid
namespace BoardEventDispid {
inline constexpr int OnRClick = 1; // declared, never fired
} // namespace BoardEventDispid

// The seat of an avatar: the own seat and the other one.
inline constexpr int kLocOwn = 0;
inline constexpr int kLocOther = 1;
inline constexpr int kLocCount = 2;

// The person record the board reads its names from, at every paint: a
// 32-bit id followed by the user name and the nickname, GBK, 34 bytes each.
inline constexpr int kPersonUserNameOffset = 4;
inline constexpr int kPersonNicknameOffset = 38;
inline constexpr int kPersonNameField = 34;

// The show-board interface, its 36 operations in order. Every one returns
// true (success); arguments this board does not use are accepted as given.
// Texts are GBK, zero-terminated.
class IShowBoard {
public:
    virtual ~IShowBoard() = default;
    virtual bool PutBackColor(uint32_t color) = 0;
    virtual bool GetBackColor(uint32_t* color) = 0;
    virtual bool PutForeColor(uint32_t color) = 0;
    virtual bool GetForeColor(uint32_t* color) = 0;
    virtual bool PutrefPicture(const QPixmap* picture) = 0;
    virtual bool PutPicture(const QPixmap& picture) = 0;
    virtual bool GetPicture(QPixmap* picture) = 0;
    virtual bool Redraw() = 0;
    virtual bool Setup() = 0;
    virtual bool AddString(int32_t row, int32_t item, const char* text) = 0;
    virtual bool AddOneIcon(int32_t row, int32_t item, int32_t icon) = 0;
    virtual bool AddPoke(int32_t row, int32_t card) = 0;
    virtual bool AddOneRow(int32_t row, int32_t height) = 0;
    virtual bool AddCards(int32_t row, std::span<const int32_t> cards) = 0;
    virtual bool SetColor(int32_t row, uint32_t color) = 0;
    virtual bool InitScrollBar(int32_t minimum, int32_t maximum) = 0;
    virtual bool SetString(int32_t row, int32_t item, const char* text) = 0;
    virtual bool SetIcon(int32_t row, int32_t item, int32_t icon) = 0;
    virtual bool DeleteAllCards() = 0;
    virtual bool SetCardBitmap(int32_t bitmap) = 0;
    virtual bool SetRowHeight(int32_t row, int32_t height) = 0;
    virtual bool SetTimerStyle(int32_t style) = 0;
    virtual bool SetTimerOut(int32_t ms) = 0;
    virtual bool SetAlign(int32_t row, int32_t align) = 0;
    virtual bool AddCardsToOneRow(int32_t row, int32_t item, std::span<const int32_t> cards) = 0;
    virtual bool DeleteAllCardsFromRow(int32_t row, int32_t item) = 0;
    virtual bool SetTrump(int32_t card) = 0;
    virtual bool DeleteCards(int32_t row, std::span<const int32_t> cards) = 0;
    virtual bool SetFocus(int32_t row) = 0;
    virtual bool SetBkBitmap(int32_t bitmap) = 0;
    virtual bool SetTextColor(uint32_t color) = 0;
    virtual bool SetSmallCardBitmap(int32_t bitmap) = 0;
    virtual bool AddSmallPoke(int32_t row, int32_t card) = 0;
    virtual bool AddPokeWithTop(int32_t row, int32_t card, int32_t top) = 0;
    virtual bool AddStringWithTop(int32_t row, int32_t item, const char* text, int32_t top) = 0;
    virtual bool FocusMe() = 0;
};

// The avatar board's own operations.
class IBoard : public IShowBoard {
public:
    // The program's folder: the background is "<path>/image/avatar.png",
    // loaded the first time only.
    virtual bool SetImagePath(const char* path) = 0;
    // Shows the avatar of `item` at `loc` (0 or 1) and the names of `person`
    // (see kPerson*). Neither record is copied: both must stay valid while
    // the board may paint. An avatar once shown at a loc stays; a later item
    // there only changes the person.
    virtual bool SetAvactItem(int16_t loc, const void* person, const CAvact_Adv_Item* item) = 0;
};

} // namespace board

#define MIVORA_IBOARD_IID "org.vorlan.Mivora.IBoard/1.0"
Q_DECLARE_INTERFACE(board::IBoard, MIVORA_IBOARD_IID)

namespace board {

// The IBoard of a control the registry made; null for anything else.
inline IBoard* boardOf(QObject* control) {
    return control ? qobject_cast<IBoard*>(control) : nullptr;
}

} // namespace board

#pragma once
// The person-list control as its host sees it: the one header the program
// includes. The host creates it by class id through the component registry,
// configures it, hands it the table's person records (copied: the control
// keeps its own) and hears what the player picks through the sinks advised.
// Methods are listed by their position in the control's interface (the
// named constants in `kvlist_pos`), events by their dispatch id.
//
// Texts are GBK. The control never trusts a field of a record: a text is
// read up to its first zero or the end of its field, and numbers out of
// range pick nothing (a head picture number outside the list shows the
// first head icon).

#include "lobby/TablePerson.h"

#include <QObject>
#include <QUuid>
#include <QtPlugin>
#include <cstdint>
#include <optional>
#include <vector>

class QImage;
class QWidget;

namespace components::personlist {

// {B58FDAA2-8E8B-49F0-8577-98CA71C19131}
inline constexpr QUuid kKvPersonListClassId{0xB58FDAA2, 0x8E8B, 0x49F0, 0x85, 0x77, 0x98,
                                            0xCA,       0x71,   0xC1,   0x91, 0x31};
inline constexpr const char* kKvPersonListProgId = "CPersonList.KvPersonList.1";
inline constexpr const char* kKvPersonListVersionIndependentProgId = "CPersonList.KvPersonList";
inline constexpr const char* kKvPersonListWindowName = "CPersonList.KvPersonList";
inline constexpr int kKvPersonListChildId = 0x8009;
// The interface asked for: {BEB825A0-34E9-49B3-B005-FE92BA7E61B7}
inline constexpr QUuid kKvPersonListInterfaceId{0xBEB825A0, 0x34E9, 0x49B3, 0xB0, 0x05, 0xFE,
                                                0x92,       0xBA,   0x7E,   0x61, 0xB7};
// {C8105D7B-CF23-41B5-B7CA-BDFA0BF7554E}
inline constexpr QUuid kKvPersonListTypeLibId{0xC8105D7B, 0xCF23, 0x41B5, 0xB7, 0xCA, 0xBD,
                                              0xFA,       0x0B,   0xF7,   0x55, 0x4E};
inline constexpr int kKvPersonListTypeLibMajor = 1;
inline constexpr int kKvPersonListTypeLibMinor = 0;

namespace kvlist_pos {
inline constexpr int SetImageLists = 7;
inline constexpr int AddPerson = 8;
inline constexpr int SetFaceColour = 9;
inline constexpr int SetRowColour = 10;
inline constexpr int SetTextColour = 11;
inline constexpr int SetSelectedBackColour = 12;
inline constexpr int SetSelectedTextColour = 13;
inline constexpr int SetMarkColour = 14;
inline constexpr int SetHeaderTextColour = 15;
inline constexpr int Refresh = 16;
inline constexpr int SetSortColumn = 17;
inline constexpr int AddMenuCommand = 18;
inline constexpr int SetMe = 21;
inline constexpr int SetResourceLibrary = 22;
inline constexpr int SetRowHeight = 23;
inline constexpr int AddColumn = 24;
inline constexpr int ClearColumns = 25;
inline constexpr int Clear = 26;
inline constexpr int SetHeaderBitmap = 28;
inline constexpr int SetReview = 29;
inline constexpr int SetFillMode = 30;
} // namespace kvlist_pos

namespace kvlist_event {
inline constexpr int Menu = 1;        // right button on a person
inline constexpr int Click = 2;       // left button on a person
inline constexpr int Current = 3;     // the keyboard moved to a person
inline constexpr int DoubleClick = 4; // a person double-clicked
} // namespace kvlist_event

// A column: its title (GBK) and which of the person's values it shows
// (0 user name, 1 nickname, 2 sex, 3 member, 4 game score, 5 wins,
// 6 losses, 7 draws; another index leaves the column empty).
struct ColumnItem {
    char text[32] = {};
    int32_t index = 0;
};

// A command offered in the list's own menu.
struct MenuCommand {
    QWidget* owner = nullptr;
    int32_t id = 0;
    int32_t flag = 1;
    int32_t value = 0;
};

class _IKvPersonListEvents {
public:
    virtual ~_IKvPersonListEvents() = default;
    // `person` is the control's copy, valid during the call.
    virtual void PersonEvent(int dispId, const TablePerson& person) = 0;
};

class IKvPersonList {
public:
    virtual ~IKvPersonList() = default;
    // 7: head icons (indexed by head picture number) and status icons
    // (status k shows icon k − 1).
    virtual void SetImageLists(const std::vector<QImage>& heads,
                               const std::vector<QImage>& statuses) = 0;
    // 8: adds a copy of the record, or replaces the one with its id.
    virtual void AddPerson(const TablePerson& person) = 0;
    // Colours are Windows colour values (0x00BBGGRR).
    virtual void SetFaceColour(uint32_t colour) = 0;             // 9
    virtual void SetRowColour(uint32_t colour) = 0;              // 10
    virtual void SetTextColour(uint32_t colour) = 0;             // 11
    virtual void SetSelectedBackColour(uint32_t colour) = 0;     // 12
    virtual void SetSelectedTextColour(uint32_t colour) = 0;     // 13
    virtual void SetMarkColour(uint32_t colour) = 0;             // 14
    virtual void SetHeaderTextColour(uint32_t colour) = 0;       // 15
    virtual void Refresh() = 0;                                  // 16
    virtual void SetSortColumn(int32_t column) = 0;              // 17, −1 unsorted
    virtual void AddMenuCommand(const MenuCommand& command) = 0; // 18
    virtual void SetMe(const TablePerson& person) = 0;           // 21
    // 22: the library the control's own pictures come from (a resource
    // pack's path; empty keeps its defaults).
    virtual void SetResourceLibrary(const QString& library, int32_t flags) = 0;
    virtual void SetRowHeight(int32_t pixels) = 0;            // 23
    virtual void AddColumn(const ColumnItem& column) = 0;     // 24
    virtual void ClearColumns() = 0;                          // 25
    virtual void Clear() = 0;                                 // 26: every person
    virtual void SetHeaderBitmap(const QImage* bitmap) = 0;   // 28, null for none
    virtual void SetReview(int32_t review, int32_t seat) = 0; // 29
    virtual void SetFillMode(int32_t mode) = 0;               // 30

    // What the list holds, for the host and tests.
    virtual int RowCount() const = 0;
    // The texts of a row as shown (in the order shown), tab-separated.
    virtual QString RowText(int row) const = 0;
    virtual int MenuCommandCount() const = 0;

    virtual void Advise(_IKvPersonListEvents* sink) = 0;
    virtual void Unadvise(_IKvPersonListEvents* sink) = 0;
};

} // namespace components::personlist

#define KVLIST_IID "org.vorlan.CPersonList.IKvPersonList/{BEB825A0-34E9-49B3-B005-FE92BA7E61B7}"
Q_DECLARE_INTERFACE(components::personlist::IKvPersonList, KVLIST_IID)

namespace components::personlist {

inline IKvPersonList* personListOf(QObject* control) {
    return control ? qobject_cast<IKvPersonList*>(control) : nullptr;
}

} // namespace components::personlist

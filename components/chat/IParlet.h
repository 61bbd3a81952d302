#pragma once
// The chat control as its host sees it: the one header the program includes.
//
// The host creates the control by class id through the component registry
// and talks to it through IParlet; the control reports what the player does
// to the sinks advised with Advise. Methods are listed by their position in
// the control's interface (the named constants in `parlet_pos`), events by
// their dispatch id (`parlet_event`).
//
// Texts go in and out as GBK bytes. The control never trusts a length it is
// handed: a fixed field is read up to its first zero or its end, whichever
// comes first, and a text is read up to its first zero byte. Everything it
// shows is plain text; only http and https links are ever clickable.

#include "lobby/ChatTextFormat.h"

#include <QObject>
#include <QUuid>
#include <QtPlugin>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class QImage;

namespace components::chat {

// {F0C79968-FBDF-4FDF-A878-CDCCF0E71ADC}
inline constexpr QUuid kParletClassId{0xF0C79968, 0xFBDF, 0x4FDF, 0xA8, 0x78, 0xCD,
                                      0xCC,       0xF0,   0xE7,   0x1A, 0xDC};
inline constexpr const char* kParletProgId = "Parlo.Parlet.1";
inline constexpr const char* kParletVersionIndependentProgId = "Parlo.Parlet";
inline constexpr const char* kParletWindowName = "Parlo.Parlet";
inline constexpr int kParletChildId = 0x8010;
// The interface asked for: {D43B0655-64BC-4D4E-8E61-A2BC3B52F4A5}
inline constexpr QUuid kParletInterfaceId{0xD43B0655, 0x64BC, 0x4D4E, 0x8E, 0x61, 0xA2,
                                          0xBC,       0x3B,   0x52,   0xF4, 0xA5};
// {F8D73AE3-2F54-4FA4-B81D-75CE595B3234}
inline constexpr QUuid kParloTypeLibId{0xF8D73AE3, 0x2F54, 0x4FA4, 0xB8, 0x1D, 0x75,
                                       0xCE,       0x59,   0x5B,   0x32, 0x34};
inline constexpr int kParloTypeLibMajor = 1;
inline constexpr int kParloTypeLibMinor = 0;

// Positions of the operations (0 – 6 are the reference-counting and dispatch
// methods every control has).
namespace parlet_pos {
inline constexpr int SetTextBackColour = 7;
inline constexpr int SetInputBackColour = 9;
inline constexpr int AddLine = 11;
inline constexpr int SetSystemColour = 13;
inline constexpr int SetNoticeColour = 14;
inline constexpr int SetLinkColour = 15;
inline constexpr int SetNameColour = 16;
inline constexpr int SetColour = 17;
inline constexpr int AddAdvLine = 19;
inline constexpr int SetTextFont = 20;
inline constexpr int SetInputFont = 21;
inline constexpr int TakeName = 22;
inline constexpr int ClearLines = 27;
inline constexpr int SetBackBrush = 29;
inline constexpr int ScrollToEnd = 30;
inline constexpr int SetFrameBrush = 33;
inline constexpr int SetButtonBrush = 35;
inline constexpr int ShowNotice = 39;
} // namespace parlet_pos

// Dispatch ids of the events.
namespace parlet_event {
inline constexpr int SendLine = 1;
inline constexpr int Focus = 2;
inline constexpr int Blur = 3;
inline constexpr int Phrase = 4;
inline constexpr int Save = 5;
inline constexpr int TableValue = 7;
} // namespace parlet_event

// A notice: a line whose characters [spanStart, spanEnd) (counted in
// characters, not bytes) name an action, shown highlighted with the
// action's preview picture. A span of −1 or 0, 0 highlights nothing.
#pragma pack(push, 1)
struct NoticeRecord {
    int32_t kind = 0;
    int32_t reserved = 0;
    char text[512] = {}; // GBK, at most 510 characters, the rest zero
    int16_t spanStart = -1;
    int16_t spanEnd = -1;
};
#pragma pack(pop)
PACKED_RECORD_SIZE(NoticeRecord, 524);

// A font face (GBK) and a point size.
struct ChatFont {
    std::string_view face; // GBK
    int size = 9;
};

class _IParletEvents {
public:
    virtual ~_IParletEvents() = default;
    // 1: the player sends a line (GBK) with the format of the input line.
    virtual void SendLine(const CHAT_TEXT_FORMAT& format, int32_t value, std::string_view text) {
        (void)format, (void)value, (void)text;
    }
    virtual void Focus() {} // 2
    virtual void Blur() {}  // 3
    // 4: the player picks the quick phrase named `key` (GBK).
    virtual void Phrase(const CHAT_TEXT_FORMAT& format, int32_t value, std::string_view key) {
        (void)format, (void)value, (void)key;
    }
    virtual void Save() {}                                              // 5
    virtual void TableValue(int32_t a, int32_t b) { (void)a, (void)b; } // 7
};

class IParlet {
public:
    virtual ~IParlet() = default;

    // Colours are Windows colour values (0x00BBGGRR); nullopt keeps the
    // default.
    virtual void SetTextBackColour(std::optional<uint32_t> colour) = 0;  // 7
    virtual void SetInputBackColour(std::optional<uint32_t> colour) = 0; // 9
    // 11: one line in the colour, face, size and styles of `format`.
    virtual void AddLine(const CHAT_TEXT_FORMAT& format, int32_t value, std::string_view text) = 0;
    virtual void SetSystemColour(std::optional<uint32_t> colour) = 0; // 13
    virtual void SetNoticeColour(std::optional<uint32_t> colour) = 0; // 14
    virtual void SetLinkColour(std::optional<uint32_t> colour) = 0;   // 15
    virtual void SetNameColour(std::optional<uint32_t> colour) = 0;   // 16
    // 17: the colour of the control's face (the column around the lines).
    virtual void SetColour(uint32_t colour) = 0;
    // 19: an advertising line; `link` is shown after it and is clickable
    // only when it is an http or https address.
    virtual void AddAdvLine(const CHAT_TEXT_FORMAT& format, std::optional<std::string_view> link,
                            std::string_view text) = 0;
    virtual void SetTextFont(std::optional<ChatFont> font) = 0;  // 20
    virtual void SetInputFont(std::optional<ChatFont> font) = 0; // 21
    // 22: puts a person's name in front of the input line.
    virtual void TakeName(std::string_view nickname) = 0;
    virtual void ClearLines() = 0;                          // 27
    virtual void SetBackBrush(const QImage* pattern) = 0;   // 29, null keeps
    virtual void ScrollToEnd() = 0;                         // 30
    virtual void SetFrameBrush(const QImage* pattern) = 0;  // 33, null keeps
    virtual void SetButtonBrush(const QImage* pattern) = 0; // 35, null keeps
    // 39: a notice; `preview` (may be null) is the action's picture.
    virtual void ShowNotice(const NoticeRecord* notice, const QImage* preview) = 0;

    // The quick phrases offered for picking: their keys (GBK).
    virtual void SetPhraseKeys(const std::vector<std::string>& keys) = 0;
    // Every line shown, as plain text, one per line (for the host's log).
    virtual QString PlainText() const = 0;

    virtual void Advise(_IParletEvents* sink) = 0;
    virtual void Unadvise(_IParletEvents* sink) = 0;
};

} // namespace components::chat

#define PARLO_IPARLET_IID "org.vorlan.Parlo.IParlet/{D43B0655-64BC-4D4E-8E61-A2BC3B52F4A5}"
Q_DECLARE_INTERFACE(components::chat::IParlet, PARLO_IPARLET_IID)

namespace components::chat {

// The IParlet of a control made by the registry; null for any other widget.
inline IParlet* parletOf(QObject* control) {
    return control ? qobject_cast<IParlet*>(control) : nullptr;
}

} // namespace components::chat

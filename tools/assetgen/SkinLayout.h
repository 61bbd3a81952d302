#pragma once
// The numbers of the table window's skin as the resource pack hands them
// out (string n of billiardres01.rcc), chosen so that the window lays out
// soundly on an 800 × 600 and on a 1024 × 768 screen.
//
// What the window does with them, W × H the client size, RW the right
// column's width (180 at 800, 220 at 1024), HH the header height (the height
// of IDB_BORDER41):
//   table area  T = (kTableLeft, kTableTop, W + kTableLeft − RW, H − kBottomMargin)
//   panels      from kColumnTop + kAdvGap + kAdvHeight down, sharing
//               A = H − kPanelSlack − kCaptionHeight − kAdvHeight − kAdvGap − kBottomMargin
//   the chat    its panel's height counted from below its header, so it
//               ends at T.bottom exactly when
//               kPanelSlack = kColumnTop − kCaptionHeight + HH
//   play table  T inset by kPlayLeft, kPlayTop, kPlayRight, kPlayBottom;
//               the desk (800 × 600 from 1024 up, else 624 × 468) is
//               centred in it: at 1024 the table area is 1024 − 220 = 804
//               wide, so the side insets together may take 4 pixels. At 800
//               the area is 620 wide, narrower than 624 whatever the skin
//               says: the window has to keep the desk whole itself.
//   hot spots   exit (T.right − 74, T.top + kHotSpotTop, 24 × 24), settings
//               60 to the left of it, their texts in 30-pixel boxes to their
//               right: they sit in the band above the play table
//               (kHotSpotTop + 24 ≤ kPlayTop), where the desk never covers
//               them, and right of the window's own caption.
//   caption     kCaptionHeight high; the table area and the right column
//               start below it; its buttons (22 pixels high) start at
//               kCaptionButtonTop inside it.
// skin_packs_test reads the pack back and checks these rules.

namespace assetgen::skin {

// Windows colour values (0x00BBGGRR), as the window takes them.
constexpr int rgb(int r, int g, int b) {
    return r | (g << 8) | (b << 16);
}

inline constexpr int kHeaderHeight = 22; // the height of IDB_BORDER41

inline constexpr int kFrameFill = rgb(28, 46, 38);        // 101: inside the window and table frames
inline constexpr int kColumnFill = rgb(243, 240, 228);    // 102: inside the right column; the chat
inline constexpr int kListColour = rgb(248, 246, 238);    // 103: the person list after a reload
inline constexpr int kChatColour = kColumnFill;           // 106: the chat at table start
inline constexpr int kCaptionText = rgb(255, 226, 150);   // 137
inline constexpr int kCaptionButtonBar = rgb(22, 58, 44); // 141
inline constexpr int kDialogBack = rgb(255, 255, 255);    // 142
inline constexpr int kDialogText = rgb(40, 30, 10);       // 143: the consent texts
inline constexpr int kDialogFrame = rgb(130, 191, 252);   // 144
inline constexpr int kCheckBack = rgb(246, 238, 214);     // 145: the sound check box
inline constexpr int kCheckText = rgb(60, 40, 10);        // 146
inline constexpr int kGrip = rgb(214, 178, 92);           // 153: the grip of the header strips

inline constexpr int kPlayLeft = 2;         // 107
inline constexpr int kPlayTop = 32;         // 108
inline constexpr int kPlayRight = 2;        // 125
inline constexpr int kPlayBottom = 2;       // 126
inline constexpr int kTableTop = 30;        // 110
inline constexpr int kColumnTop = 30;       // 112
inline constexpr int kCaptionHeight = 30;   // 113
inline constexpr int kTableLeft = 4;        // 114
inline constexpr int kBottomMargin = 4;     // 115
inline constexpr int kRightMargin = 4;      // 116
inline constexpr int kColumnInsetLeft = 6;  // 118, also the vertical splitter's width
inline constexpr int kAdvGap = 6;           // 119
inline constexpr int kColumnInsetRight = 6; // 120
inline constexpr int kPanelSlack = kColumnTop - kCaptionHeight + kHeaderHeight; // 121
inline constexpr int kAdvHeight = 90;         // 124 (80 on screens 600 high)
inline constexpr int kCaptionMode = 0;        // 127: left, tiled middle, right piece
inline constexpr int kCaptionButtonTop = 4;   // 128
inline constexpr int kCaptionCentred = 1;     // 130
inline constexpr int kCaptionTextTop = 0;     // 131
inline constexpr int kCaptionTextLeft = 40;   // 132
inline constexpr int kCaptionTextBottom = 30; // 133
inline constexpr int kCaptionTextRight = 400; // 134
inline constexpr int kDrawHotSpotTexts = 1;   // 138
inline constexpr int kHotSpotTop = 4;         // 140
inline constexpr int kSetupBarTop = 0;        // 148
// 147: the image folder, from the program's folder (bin/ in a build tree).
inline constexpr const char* kImageFolder = "../res/skin";

static_assert(kPanelSlack == kColumnTop - kCaptionHeight + kHeaderHeight);
static_assert(kHotSpotTop >= 0 && kHotSpotTop + 24 <= kPlayTop);
static_assert(kPlayLeft + kPlayRight <= 1024 - 220 - 800);
static_assert(kTableTop >= kCaptionHeight && kColumnTop >= kCaptionHeight);
static_assert(kCaptionButtonTop + 22 <= kCaptionHeight);

// The picture library's person list: string 1300 counts the status icons
// named by strings 1301 on, which must stop short of string 1311, the head
// icon prefix.
inline constexpr int kStatusIcons = 10;
static_assert(1300 + kStatusIcons < 1311);
inline constexpr const char* kHeadPrefix = "head";
inline constexpr int kHeadIcons = 30;       // room/heada.rcc: IDI_0 on
inline constexpr int kSecondHeadIcons = 12; // room/headb.rcc: numbered on from heada's

} // namespace assetgen::skin

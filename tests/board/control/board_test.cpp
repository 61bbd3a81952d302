// The avatar board as the program gets it from the Mivora library, and what
// it shows: the avatars of the two seats, the names once the own seat has an
// avatar, and the part of a picture an avatar shows.
#include "board/control/CAvactBoard.h"
#include "board/control/CBoard.h"
#include "board/control/IBoard.h"
#include "platform/access/AccessibleCells.h"
#include "platform/animation/CAnimationImage.h"
#include "platform/components/CComponentRegistry.h"
#include "platform/text/Gbk.h"
#include "tests/support/board/AvatarItems.h"
#include "tools/assetgen/GifWriter.h"

#include <QAccessible>
#include <QFontMetrics>
#include <QPainter>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace board {
namespace {

using testing::person;
using testing::Person;
using testing::pictureItem;

// Whether any pixel of `area` is (nearly) white: the names are drawn white
// over a black panel.
bool hasWhite(const QImage& image, QRect area) {
    area &= image.rect();
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (qGray(image.pixel(x, y)) > 200)
                return true;
    return false;
}

QImage paint(CBoard& board) {
    QImage image(board.size(), QImage::Format_RGB32);
    image.fill(Qt::black);
    QPainter painter(&image);
    board.Painter().Paint(painter, board.size());
    return image;
}

TEST(MivoraPlugin, RegisteredByClassIdWithItsTypeLibrary) {
    platform::CComponentRegistry registry(QStringList{QStringLiteral(MIVORA_PLUGIN_DIR)});
    const platform::ComponentInfo* info = registry.FindClass(kBoardClassId);
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->classId, QUuid::fromString(u"{7AACDD3B-5F79-4E21-8E9C-17ECD7337132}"));
    EXPECT_EQ(info->progId, QLatin1String("Mivora.Board.1"));
    EXPECT_EQ(info->versionIndependentProgId, QLatin1String("Mivora.Board"));
    EXPECT_EQ(info->displayName, QLatin1String("Board Class"));
    EXPECT_EQ(info->typeLibName, QLatin1String("MIVORALib"));
    EXPECT_EQ(
        registry.CheckTypeLib(QUuid::fromString(u"{56B2C6FF-236D-40B7-94A6-85384F3FE93B}"), 1, 0),
        platform::ComponentError::None);
    EXPECT_EQ(registry.CheckTypeLib(kBoardTypeLibId, 1, 1), platform::ComponentError::WrongVersion);

    QWidget host;
    const auto created = registry.CreateControl(kBoardClassId, &host);
    ASSERT_TRUE(created);
    EXPECT_EQ(created.control->parentWidget(), &host);
    EXPECT_EQ(created.control->objectName(), QLatin1String("Mivora.Board"));
    EXPECT_NE(boardOf(created.control), nullptr);
    EXPECT_EQ(boardOf(&host), nullptr);
}

TEST(Board, AcceptsEveryShowBoardOperation) {
    CBoard board(nullptr, 1024);
    IShowBoard& s = board;
    const int32_t cards[] = {1, 2};
    uint32_t colour = 7;
    QPixmap stored;
    QPixmap picture(4, 4);
    picture.fill(Qt::red);
    const bool results[] = {s.PutBackColor(0x123456),
                            s.GetBackColor(&colour),
                            s.PutForeColor(0x654321),
                            s.GetForeColor(&colour),
                            s.PutrefPicture(&picture),
                            s.PutPicture(picture),
                            s.GetPicture(&stored),
                            s.Redraw(),
                            s.Setup(),
                            s.AddString(0, 139, "x"),
                            s.AddOneIcon(0, 1, 2),
                            s.AddPoke(0, 3),
                            s.AddOneRow(0, 20),
                            s.AddCards(0, cards),
                            s.SetColor(0, 0xFF),
                            s.InitScrollBar(0, 10),
                            s.SetString(0, 139, "y"),
                            s.SetIcon(0, 1, 2),
                            s.DeleteAllCards(),
                            s.SetCardBitmap(1),
                            s.SetRowHeight(0, 20),
                            s.SetTimerStyle(1),
                            s.SetTimerOut(1000),
                            s.SetAlign(0, 1),
                            s.AddCardsToOneRow(150, 300, cards),
                            s.DeleteAllCardsFromRow(150, 300),
                            s.SetTrump(5),
                            s.DeleteCards(0, cards),
                            s.SetFocus(0),
                            s.SetBkBitmap(0),
                            s.SetTextColor(0xFFFFFF),
                            s.SetSmallCardBitmap(0),
                            s.AddSmallPoke(0, 1),
                            s.AddPokeWithTop(0, 1, 1),
                            s.AddStringWithTop(0, 1, "z", 1),
                            s.FocusMe()};
    EXPECT_EQ(std::size(results), 36u);
    for (bool r : results)
        EXPECT_TRUE(r);
    // Colours are taken and ignored; the picture set by value is kept.
    EXPECT_EQ(colour, 0u);
    EXPECT_EQ(stored.toImage(), picture.toImage());
}

class BoardSeats : public ::testing::Test {
protected:
    void SetUp() override {
        board.resize(210, 210);
        board.show();
    }
    CBoard board{nullptr, 1280};
    Person me = person(1, "me", "Me");
    Person rival = person(2, "rival", "Rival");
    Person next = person(3, "next", "Next");
    CAvact_Adv_Item mine = pictureItem(1, QStringLiteral("/none/a.gif"));
    CAvact_Adv_Item theirs = pictureItem(2, QStringLiteral("/none/b.gif"));
    CAvact_Adv_Item other = pictureItem(3, QStringLiteral("/none/c.gif"));
};

TEST_F(BoardSeats, NamesAndPlacesOnlyOnceTheOwnSeatHasAnAvatar) {
    const BoardLayout layout = boardLayout(true, board.size());
    board.SetAvactItem(kLocOther, &rival, &theirs);
    CAvactBoard* rivalWindow = board.Painter().AvatarWindow(kLocOther);
    ASSERT_NE(rivalWindow, nullptr);
    QImage image = paint(board);
    EXPECT_FALSE(hasWhite(image, board.rect()));
    EXPECT_NE(rivalWindow->geometry(), layout.avatar[kLocOther]);

    board.SetAvactItem(kLocOwn, &me, &mine);
    image = paint(board);
    EXPECT_TRUE(hasWhite(image, layout.text[kLocOther]));
    EXPECT_TRUE(hasWhite(image, layout.text[kLocOwn]));
    EXPECT_EQ(rivalWindow->geometry(), layout.avatar[kLocOther]);
    EXPECT_EQ(board.Painter().AvatarWindow(kLocOwn)->geometry(), layout.avatar[kLocOwn]);
}

// A screen reader finds the two seats as the board's children, named by
// their persons' nicknames once the board shows names, and placed where the
// names are drawn.
TEST_F(BoardSeats, TheSeatsAreNamedForAScreenReader) {
    platform::access::enableAccessibleCells();
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(&board);
    ASSERT_NE(face, nullptr);
    ASSERT_EQ(face->childCount(), kLocCount);
    const auto name = [&](int loc) { return face->child(loc)->text(QAccessible::Name); };
    EXPECT_EQ(name(kLocOwn), QString::fromUtf8("空座位"));
    board.SetAvactItem(kLocOther, &rival, &theirs);
    EXPECT_EQ(name(kLocOther), QString::fromUtf8("空座位")); // no names drawn yet
    board.SetAvactItem(kLocOwn, &me, &mine);
    EXPECT_EQ(name(kLocOwn), QStringLiteral("Me"));
    EXPECT_EQ(name(kLocOther), QStringLiteral("Rival"));
    EXPECT_EQ(face->child(kLocOther)->text(QAccessible::Description),
              QString::fromUtf8("用户名:rival"));
    EXPECT_EQ(face->child(kLocOwn)->role(), QAccessible::StaticText);
    const BoardLayout layout = boardLayout(true, board.size());
    EXPECT_EQ(face->child(kLocOwn)->rect(), QRect(board.mapToGlobal(layout.text[kLocOwn].topLeft()),
                                                  layout.text[kLocOwn].size()));
    // A later person at a seat renames it.
    board.SetAvactItem(kLocOther, &next, &other);
    EXPECT_EQ(name(kLocOther), QStringLiteral("Next"));
}

TEST_F(BoardSeats, LongNamesStayInTheirBoxesOnASmallBoard) {
    // The panel the board gets on an 800 × 600 screen.
    CBoard small{nullptr, 800};
    small.resize(152, 188);
    // The record's names are GBK.
    const std::string meNick = platform::gbk::fromUtf8("一个非常非常长的昵称");
    const std::string rivalNick = platform::gbk::fromUtf8("另一个非常长的昵称呀");
    Person longMe = person(1, "a_very_long_user_name_1234567890", meNick.c_str());
    Person longRival = person(2, "another_long_user_name_0987654", rivalNick.c_str());
    small.SetAvactItem(kLocOwn, &longMe, &mine);
    small.SetAvactItem(kLocOther, &longRival, &theirs);
    const QImage image = paint(small);
    const BoardLayout layout = boardLayout(false, small.size());
    EXPECT_TRUE(hasWhite(image, layout.text[kLocOwn]));
    EXPECT_TRUE(hasWhite(image, layout.text[kLocOther]));
    // Nothing white outside the two boxes: not under the avatars, not in
    // the button's corner, not below the board.
    QImage outside = image;
    QPainter blank(&outside);
    for (const QRect& box : layout.text)
        blank.fillRect(box, Qt::black);
    blank.end();
    EXPECT_FALSE(hasWhite(outside, outside.rect()));
    // The names cut short are there in full on the pointer.
    EXPECT_EQ(
        small.Painter().NamesAt(layout.text[kLocOther].center(), small.size()),
        QString::fromUtf8("用户名:another_long_user_name_0987654\n昵称:另一个非常长的昵称呀"));
    EXPECT_TRUE(small.Painter().NamesAt(QPoint(1, 187), small.size()).isEmpty());
    // The layout's line height holds a line of the names' face.
    EXPECT_LE(QFontMetrics(avatarFont()).height(), kNameLineHeight);
}

TEST_F(BoardSeats, ASecondItemKeepsTheFirstAvatarButTakesThePerson) {
    board.SetAvactItem(kLocOther, &rival, &theirs);
    CAvactBoard* first = board.Painter().AvatarWindow(kLocOther);
    board.SetAvactItem(kLocOther, &next, &other);
    EXPECT_EQ(board.Painter().AvatarWindow(kLocOther), first);
    EXPECT_EQ(first->Item(), &theirs);
    EXPECT_EQ(board.Painter().Person(kLocOther), &next);

    // An advertisement item without a number, and a loc that is no seat,
    // make no window.
    CAvact_Adv_Item advert;
    board.SetAvactItem(kLocOwn, &me, &advert);
    EXPECT_EQ(board.Painter().AvatarWindow(kLocOwn), nullptr);
    EXPECT_EQ(board.Painter().Person(kLocOwn), &me);
    board.SetAvactItem(2, &me, &mine);
    EXPECT_EQ(board.Painter().AvatarWindow(2), nullptr);
    // Window ids go up by ten.
    board.SetAvactItem(kLocOwn, &me, &mine);
    EXPECT_EQ(board.Painter().AvatarWindow(kLocOwn)->Id(), first->Id() + CAvactBoard::kIdStep);
}

TEST(AvatarWindow, CoreRectangleShowsPartOneToOneElseTheWholePictureScaled) {
    // Left half red, right half blue; a green block at (100, 10).
    QTemporaryDir dir;
    QImage art(200, 320, QImage::Format_ARGB32);
    art.fill(qRgb(255, 0, 0));
    QPainter(&art).fillRect(100, 0, 100, 320, qRgb(0, 0, 255));
    QPainter(&art).fillRect(100, 10, 5, 5, qRgb(0, 255, 0));
    const QString path = dir.filePath(QStringLiteral("art.png"));
    ASSERT_TRUE(art.save(path));

    struct Case {
        int left, top, right, bottom;
        QPoint probe;
        QRgb colour;
    };
    const Case cases[] = {
        {0, 0, 0, 0, {10, 80}, qRgb(255, 0, 0)},      // scaled: left half red
        {0, 0, 0, 0, {80, 80}, qRgb(0, 0, 255)},      // scaled: right half blue
        {100, 10, 190, 170, {2, 2}, qRgb(0, 255, 0)}, // 1:1 from (100, 10)
        {100, 10, 190, 170, {20, 20}, qRgb(0, 0, 255)},
        {100, 10, 100, 170, {10, 80}, qRgb(255, 0, 0)}, // empty width: scaled
    };
    for (const Case& c : cases) {
        CAvact_Adv_Item item = pictureItem(5, path);
        item.m_nCoreLeft = c.left;
        item.m_nCoreTop = c.top;
        item.m_nCoreRight = c.right;
        item.m_nCoreBottom = c.bottom;
        CAvactBoard window(&item, nullptr);
        window.resize(kAvatarWidth, kAvatarHeight);
        window.show();
        QImage image(window.size(), QImage::Format_RGB32);
        image.fill(Qt::black);
        QPainter painter(&image);
        window.DrawAvatar(painter);
        painter.end();
        EXPECT_EQ(image.pixel(c.probe), c.colour) << c.left << " " << c.probe.x();
    }
}

// A frame of the avatar's size in one colour.
QImage avatarFilled(QRgb colour) {
    QImage image(kAvatarWidth, kAvatarHeight, QImage::Format_ARGB32);
    image.fill(colour);
    return image;
}

TEST(AvatarWindow, AnimatedPictureStepsOnTimer230) {
    QTemporaryDir dir;
    const QImage red = avatarFilled(qRgb(255, 0, 0)), blue = avatarFilled(qRgb(0, 0, 255));
    const QString path = dir.filePath(QStringLiteral("walk.gif"));
    ASSERT_TRUE(assetgen::writeGif(path, {{red, 5}, {blue, 10}}));
    platform::CManualTimerDriver clock;
    CAvact_Adv_Item item = pictureItem(5, path);
    CAvactBoard window(&item, nullptr);
    window.resize(kAvatarWidth, kAvatarHeight);
    window.show();
    EXPECT_EQ(window.Picture(), nullptr);
    QImage image(window.size(), QImage::Format_RGB32);
    QPainter painter(&image);
    window.DrawAvatar(painter); // the first paint loads the picture
    ASSERT_NE(window.Picture(), nullptr);
    EXPECT_EQ(window.Picture()->ActiveFrame(), 0);
    clock.Advance(50);
    EXPECT_EQ(window.Picture()->ActiveFrame(), 1);
    clock.Advance(100);
    EXPECT_EQ(window.Picture()->ActiveFrame(), 0);

    // The table rewrites the item in place when the player's chosen picture
    // replaces the default: the next paint loads and shows it.
    const QString chosen = dir.filePath(QStringLiteral("chosen.png"));
    ASSERT_TRUE(avatarFilled(qRgb(0, 255, 0)).save(chosen));
    item = pictureItem(5, chosen);
    QImage shown(window.size(), QImage::Format_RGB32);
    QPainter again(&shown);
    window.DrawAvatar(again);
    again.end();
    EXPECT_EQ(window.Picture()->FrameCount(), 1);
    EXPECT_EQ(shown.pixel(45, 80), qRgb(0, 255, 0));
}

// The board's own paint loads both seats' pictures with all their frames,
// and each avatar then steps on its own timer.
TEST(Board, PaintAnimatesBothSeatsAvatars) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("walk.gif"));
    ASSERT_TRUE(testing::writeWalkingAvatar(path));
    platform::CManualTimerDriver clock;
    CBoard board(nullptr, 1280);
    board.resize(210, 210);
    board.show();
    Person me = person(1, "me", "Me"), rival = person(2, "rival", "Rival");
    CAvact_Adv_Item mine = pictureItem(1, path), theirs = pictureItem(2, path);
    board.SetAvactItem(kLocOwn, &me, &mine);
    board.SetAvactItem(kLocOther, &rival, &theirs);
    (void)board.grab();
    for (int loc : {kLocOwn, kLocOther}) {
        const platform::CAnimationImage* picture = board.Painter().AvatarWindow(loc)->Picture();
        ASSERT_NE(picture, nullptr) << loc;
        EXPECT_EQ(picture->FrameCount(), 6) << loc;
        EXPECT_EQ(picture->ActiveFrame(), 0) << loc;
    }
    clock.Advance(150);
    for (int loc : {kLocOwn, kLocOther})
        EXPECT_EQ(board.Painter().AvatarWindow(loc)->Picture()->ActiveFrame(), 1) << loc;
}

} // namespace
} // namespace board

// The table window as a player sees it, with the generated skin and the
// desk plugin, on a 1280 × 1024 and an 800 × 600 screen: where the real
// widgets land, what the window's picture shows at a few telling pixels,
// the caption buttons, the hot spots, the header toggles and splitters, and
// the advertisement that comes once, five seconds after the table starts.

#include "billiards/app/CMainFrame.h"
#include "billiards/app/CPlaytableApp.h"
#include "billiards/app/CStartGame.h"
#include "billiards/table/CGameManager.h"
#include "billiards/tablewnd/CAdvertStrip.h"
#include "billiards/tablewnd/CCaptionButtons.h"
#include "billiards/tablewnd/CChatPanel.h"
#include "billiards/tablewnd/CDeskHost.h"
#include "billiards/tablewnd/CHandTableShowBoardImp.h"
#include "billiards/tablewnd/CPersonListView.h"
#include "billiards/tablewnd/CSplitterBar.h"
#include "billiards/tablewnd/CTableWindow.h"
#include "platform/timers/CWindowTimers.h"
#include "tests/billiards/tablewnd/CCloseCounter.h"
#include "tests/billiards/tablewnd/QuietApp.h"

#include <QApplication>
#include <QMouseEvent>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace billiards::tablewnd {
namespace {

using testing::CSilentPlayer;

struct ScreenCase {
    const char* name;
    int width, height;
    QSize desk;
    bool personList; // shown from the start
    int advert;      // the advertising strip's height
};

// The window inside its frame, built the way the program builds it.
class WindowView : public ::testing::TestWithParam<ScreenCase> {
protected:
    void SetUp() override {
        if (qEnvironmentVariableIsEmpty("DISPLAY"))
            GTEST_SKIP() << "the desk needs a display (the tests run under Xvfb)";
        qputenv("XDG_CONFIG_HOME", config.path().toLocal8Bit());
        const ScreenCase& screen = GetParam();
        CPlaytableApp::Environment env;
        env.programDirectory = QStringLiteral(BILLIARDS_RESOURCE_DIR "/../bin");
        env.screenWidth = [w = screen.width] { return w; };
        env.screenHeight = [h = screen.height] { return h; };
        env.soundPlayer = std::make_unique<CSilentPlayer>();
        app = std::make_unique<CPlaytableApp>(std::move(env));
        // The hall names a game file in the resource folder: the packs are there.
        app->Settings().m_sDllFileName = BILLIARDS_RESOURCE_DIR "/game.so";
        app->Settings().m_bReviewMode = 1; // no connection: the table stays on its own
        app->Settings().m_nSeatNum = 2;
        app->Settings().m_sGameAdvUrl = "http://adv.example/table";
        app->Settings().m_nGameType = 3;
        app->Settings().m_nSubType = 2;
        app->Settings().m_nRoomId = 7;
        startGame = std::make_unique<CStartGame>(*app);
        app->InitTable(startGame.get());
        ASSERT_TRUE(app->m_ResourcePack.IsLoaded());
        frame = std::make_unique<CMainFrame>(app->Settings());
        window = new CTableWindow(*app, frame.get(), {QStringLiteral(BEXLO_PLUGIN_DIR)});
        frame->setCentralWidget(window);
        frame->setGeometry(0, 0, screen.width, screen.height);
        frame->showMaximized();
        frame->resize(screen.width, screen.height);
        ASSERT_TRUE(window->Start());
        Settle();
    }
    void TearDown() override {
        frame.reset();
        startGame.reset();
        app.reset();
    }

    static void Settle() {
        for (int i = 0; i < 5; ++i)
            QApplication::processEvents();
    }
    // A pointer event on the table window's own surface.
    void Send(QEvent::Type type, QPoint at, Qt::MouseButtons buttons) {
        const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
        QMouseEvent event(type, at, window->mapToGlobal(at), button, buttons, Qt::NoModifier);
        QApplication::sendEvent(window, &event);
    }
    void Click(QPoint at) {
        Send(QEvent::MouseMove, at, Qt::NoButton);
        Send(QEvent::MouseButtonPress, at, Qt::LeftButton);
        Send(QEvent::MouseButtonRelease, at, Qt::NoButton);
        Settle();
    }
    QRect PlaceOf(const QWidget* w) const {
        return QRect(w->mapTo(window, QPoint(0, 0)), w->size());
    }

    QTemporaryDir config;
    platform::CManualTimerDriver clock;
    std::unique_ptr<CPlaytableApp> app;
    std::unique_ptr<CStartGame> startGame;
    std::unique_ptr<CMainFrame> frame;
    CTableWindow* window = nullptr; // the frame's
};

TEST_P(WindowView, PartsLandInTheirRegionsAndTheDeskStaysWhole) {
    const ScreenCase& screen = GetParam();
    ASSERT_EQ(window->size(), QSize(screen.width, screen.height));
    const CTableLayout& r = window->Regions();

    // The desk whole and centred in the play table's area.
    const QWidget* desk = window->Parts().DeskHost().DeskWidget();
    ASSERT_NE(desk, nullptr);
    EXPECT_EQ(PlaceOf(&window->Parts().DeskHost()), r.m_play);
    const QRect deskPlace = PlaceOf(desk);
    EXPECT_EQ(deskPlace.size(), screen.desk);
    EXPECT_TRUE(r.m_play.contains(deskPlace)) << deskPlace.x() << "," << deskPlace.y();
    EXPECT_LE(std::abs(deskPlace.center().x() - r.m_play.center().x()), 1);
    EXPECT_LE(std::abs(deskPlace.center().y() - r.m_play.center().y()), 1);

    // The column's parts below their headers, inside the window.
    const QRect client = window->rect();
    EXPECT_EQ(PlaceOf(&window->Parts().Chat()), r.m_components[kChat]);
    EXPECT_TRUE(client.contains(PlaceOf(&window->Parts().Chat())));
    EXPECT_EQ(window->Parts().Persons().isVisible(), screen.personList);
    if (screen.personList) {
        EXPECT_EQ(PlaceOf(&window->Parts().Persons()), r.m_components[kPersonList]);
        EXPECT_EQ(window->Parts().Persons().y(), r.m_headers[kPersonList].bottom() + 1);
    }
    EXPECT_EQ(PlaceOf(&window->Parts().Advert()), r.m_advert);
    EXPECT_EQ(r.m_advert.height(), screen.advert);
    EXPECT_GE(r.m_panels[kShowBoard].left(), r.m_play.right());

    // The caption buttons at the caption's right, the hot spots clear of
    // the play table and of the caption buttons.
    const QRect buttons = PlaceOf(&window->Parts().CaptionButtons());
    EXPECT_EQ(buttons, QRect(screen.width - 8 - 78, 4, 78, 22));
    for (const QRect& spot : {r.m_settingsClick, r.m_exitClick}) {
        EXPECT_TRUE(r.m_table.contains(spot));
        EXPECT_FALSE(spot.intersects(r.m_play));
    }
}

TEST_P(WindowView, ThePictureShowsFramesCaptionAndHeaders) {
    const CTableSkin& skin = window->Skin();
    const CTableLayout& r = window->Regions();
    const QImage shot = window->grab().toImage();
    ASSERT_EQ(shot.size(), window->size());
    const auto at = [&shot](QPoint p) { return shot.pixelColor(p).rgb(); };

    // The table frame's fill shows between the hot spots and the play table.
    EXPECT_EQ(at(QPoint(r.m_table.left() + 40, r.m_play.top() - 2)),
              windowsColour(skin.m_nFrameFill).rgb());
    // The caption text is drawn in its colour (smoothed at the edges) in
    // the middle of the caption.
    const QColor textColour = windowsColour(skin.m_nCaptionTextColour);
    const auto near = [&textColour](QRgb c) {
        return std::abs(qRed(c) - textColour.red()) < 24 &&
               std::abs(qGreen(c) - textColour.green()) < 24 &&
               std::abs(qBlue(c) - textColour.blue()) < 24;
    };
    const QRect text(window->width() / 2 - 20, 0, 40, skin.m_nCaptionHeight);
    int captionText = 0;
    for (int y = text.top(); y <= text.bottom(); ++y)
        for (int x = text.left(); x <= text.right(); ++x)
            captionText += near(at(QPoint(x, y))) ? 1 : 0;
    EXPECT_GT(captionText, 20);
    // Every panel header shows its grip.
    for (const QRect& strip : r.m_headers)
        EXPECT_EQ(at(gripRect(strip).topLeft()), windowsColour(skin.m_nGripColour).rgb());
    // The close button's red cell, left of the window's right edge.
    const QRect buttons = window->Parts().CaptionButtons().geometry();
    const QRgb close = at(QPoint(buttons.right() - 13, buttons.top() + 4));
    EXPECT_GT(qRed(close), 150);
    EXPECT_LT(qGreen(close), 120);
    // The window frame reaches the bottom-left corner.
    EXPECT_NE(at(QPoint(1, window->height() - 2)), at(r.m_play.center()));
    if (const QString dir = qEnvironmentVariable("TABLE_SHOTS"); !dir.isEmpty())
        shot.save(dir + QStringLiteral("/window-%1.png").arg(QLatin1String(GetParam().name)));
}

TEST_P(WindowView, HeaderClicksFoldAndUnfoldThePanels) {
    const CTableLayout before = window->Regions();
    const QPoint boardHeader = before.m_headers[kShowBoard].center();
    Click(boardHeader);
    EXPECT_FALSE(window->Panels().m_visible[kShowBoard]);
    const CTableLayout& r = window->Regions();
    EXPECT_EQ(r.m_panels[kShowBoard].height(), window->Skin().HeaderHeight());
    // The height freed goes to the next showing panel; the chat never runs
    // off the window.
    const std::size_t taker = GetParam().personList ? kPersonList : kChat;
    EXPECT_EQ(r.m_panels[taker].height(), before.m_panels[taker].height() +
                                              before.m_panels[kShowBoard].height() -
                                              window->Skin().HeaderHeight());
    EXPECT_LE(PlaceOf(&window->Parts().Chat()).bottom(), window->height() - 1);
    Click(boardHeader);
    EXPECT_TRUE(window->Panels().m_visible[kShowBoard]);
    EXPECT_EQ(window->Regions().m_panels, before.m_panels);

    // The person list's header, just under the splitter zone's top.
    Click(before.m_headers[kPersonList].center());
    EXPECT_NE(window->Panels().m_visible[kPersonList], GetParam().personList);
    EXPECT_EQ(window->Parts().Persons().isVisible(), window->Panels().m_visible[kPersonList]);
}

// Folded by a header click or a splitter, a panel's part is hidden, not
// left showing zero or a few pixels; unfolded, it comes back.
TEST_P(WindowView, AFoldedPanelHidesItsPart) {
    auto* review = dynamic_cast<CHandTableShowBoardImp*>(window->Parts().Manager()->ShowBoard());
    ASSERT_NE(review, nullptr);
    const QWidget* board = review->Control();
    ASSERT_NE(board, nullptr);
    ASSERT_TRUE(board->isVisible());
    const CTableLayout before = window->Regions();
    Click(before.m_headers[kShowBoard].center());
    ASSERT_FALSE(window->Panels().m_visible[kShowBoard]);
    EXPECT_FALSE(board->isVisible());
    Click(before.m_headers[kShowBoard].center());
    EXPECT_TRUE(board->isVisible());
    EXPECT_EQ(PlaceOf(board), window->Regions().m_components[kShowBoard]);

    // Splitter one dragged up until the show board is under 41 pixels high.
    const auto drag = [this](QPoint from, QPoint to) {
        Send(QEvent::MouseMove, from, Qt::NoButton);
        Send(QEvent::MouseButtonPress, from, Qt::LeftButton);
        Send(QEvent::MouseMove, to, Qt::LeftButton);
        Send(QEvent::MouseButtonRelease, to, Qt::NoButton);
        Settle();
    };
    const QRect listHeader = before.m_headers[kPersonList];
    const int boardTop = before.m_panels[kShowBoard].top();
    drag(listHeader.center(), QPoint(listHeader.center().x(), boardTop + 30));
    ASSERT_EQ(window->Regions().m_panels[kShowBoard].height(), 30);
    EXPECT_FALSE(window->Panels().m_visible[kShowBoard]);
    EXPECT_FALSE(board->isVisible());

    // Then down until the person list is under its 41 pixels, and up again.
    const auto splitterOne = [this] { return window->Regions().m_headers[kPersonList].center(); };
    const int listBottom = window->Regions().m_panels[kPersonList].bottom() + 1;
    drag(splitterOne(), QPoint(splitterOne().x(), listBottom - 30));
    EXPECT_FALSE(window->Panels().m_visible[kPersonList]);
    EXPECT_FALSE(window->Parts().Persons().isVisible());
    EXPECT_TRUE(window->Panels().m_visible[kShowBoard]);
    EXPECT_TRUE(board->isVisible());
    drag(splitterOne(), QPoint(splitterOne().x(), boardTop + 210));
    EXPECT_TRUE(window->Panels().m_visible[kPersonList]);
    EXPECT_TRUE(window->Parts().Persons().isVisible());
    EXPECT_EQ(PlaceOf(&window->Parts().Persons()), window->Regions().m_components[kPersonList]);
    EXPECT_TRUE(board->isVisible());
}

TEST_P(WindowView, ACaptionDragMovesTheRestoredFrameByWhatThePointerMoved) {
    frame->showNormal();
    Settle();
    ASSERT_FALSE(frame->isMaximized());
    const QPoint start = frame->pos();
    const QPoint press(400, 15); // on the caption, left of its buttons
    const QPoint pressGlobal = window->mapToGlobal(press);
    const auto at = [&](QEvent::Type type, QPoint moved, Qt::MouseButtons buttons) {
        // The window moves with the frame: its own coordinates of the
        // pointer change, the screen's are what the pointer did.
        const QPoint global = pressGlobal + moved;
        QMouseEvent event(type, window->mapFromGlobal(global), global,
                          type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, buttons,
                          Qt::NoModifier);
        QApplication::sendEvent(window, &event);
    };
    at(QEvent::MouseButtonPress, {}, Qt::LeftButton);
    at(QEvent::MouseMove, {20, 10}, Qt::LeftButton);
    at(QEvent::MouseMove, {50, 30}, Qt::LeftButton);
    EXPECT_EQ(frame->pos(), start + QPoint(50, 30));
    at(QEvent::MouseMove, {0, 0}, Qt::LeftButton);
    EXPECT_EQ(frame->pos(), start);
    at(QEvent::MouseButtonRelease, {0, 0}, Qt::NoButton);
    at(QEvent::MouseMove, {70, 70}, Qt::NoButton); // released: the frame stays
    EXPECT_EQ(frame->pos(), start);
}

TEST_P(WindowView, TheFramesTitleIsTheCaption) {
    EXPECT_EQ(frame->windowTitle(), CTableWindow::CaptionText());
    EXPECT_EQ(frame->windowTitle(), QString::fromUtf8("台球"));
}

TEST_P(WindowView, DraggingASplitterShowsTheBarAndKeepsTheBackground) {
    const CTableLayout before = window->Regions();
    const QPoint start = before.m_headers[kChat].center();
    Send(QEvent::MouseMove, start, Qt::NoButton);
    EXPECT_EQ(window->cursor().shape(), Qt::SizeVerCursor);
    Send(QEvent::MouseButtonPress, start, Qt::LeftButton);
    const int layouts = window->Layouts();
    const QPoint to = start + QPoint(0, 40);
    Send(QEvent::MouseMove, to, Qt::LeftButton);
    ASSERT_TRUE(window->Mouse().Dragging());
    EXPECT_TRUE(window->Parts().SplitterBar().isVisible());
    EXPECT_EQ(window->Parts().SplitterBar().Place().top(), to.y());
    EXPECT_EQ(window->Parts().SplitterBar().height(), 6);
    EXPECT_EQ(window->Layouts(), layouts); // not laid out and painted again while dragging
    Send(QEvent::MouseButtonRelease, to, Qt::NoButton);
    Settle();
    EXPECT_FALSE(window->Parts().SplitterBar().isVisible());
    EXPECT_EQ(window->Regions().m_panels[kChat].top(), to.y());
    EXPECT_EQ(PlaceOf(&window->Parts().Chat()).top(), to.y() + window->Skin().HeaderHeight());

    // A relayout at the same height keeps the dragged splitter; another
    // height sizes the panels afresh.
    frame->resize(frame->width() + 20, frame->height());
    Settle();
    EXPECT_EQ(window->Regions().m_panels[kChat].top(), to.y());
    frame->resize(frame->width(), frame->height() + 20);
    Settle();
    const CTableLayout& after = window->Regions();
    EXPECT_EQ(after.m_panels[kShowBoard].height(), 210);
    if (GetParam().personList) {
        EXPECT_EQ(after.m_panels[kPersonList].height(), after.m_nAvailable * 3 / 12);
    }
}

TEST_P(WindowView, TheColumnSplitterKeeps230PixelsWhereTheDeskLeavesRoom) {
    const CTableLayout before = window->Regions();
    const QRect strip = before.m_columnSplitter;
    const QPoint start(strip.center().x(), strip.top() + 300);
    Send(QEvent::MouseMove, start, Qt::NoButton);
    EXPECT_EQ(window->cursor().shape(), Qt::SizeHorCursor);
    Send(QEvent::MouseButtonPress, start, Qt::LeftButton);
    Send(QEvent::MouseMove, QPoint(window->width() - 10, start.y()), Qt::LeftButton);
    Send(QEvent::MouseButtonRelease, QPoint(window->width() - 10, start.y()), Qt::NoButton);
    Settle();
    if (GetParam().width >= 1280) {
        EXPECT_EQ(window->ColumnWidth(), kMinColumnWidth);
    } else { // no place keeps both the 800 or 624 pixels of the desk and 230
             // pixels of column: the column stays
        EXPECT_EQ(window->ColumnWidth(), rightColumnWidth(GetParam().width));
    }
    EXPECT_EQ(PlaceOf(window->Parts().DeskHost().DeskWidget()).size(), GetParam().desk);
}

TEST_P(WindowView, CaptionButtonsMinimiseMaximiseAndRestore) {
    CCaptionButtons& buttons = window->Parts().CaptionButtons();
    const int cell = buttons.width() / CCaptionButtons::kButtons;
    const auto press = [&](int button) {
        const QPoint at(button * cell + cell / 2, buttons.height() / 2);
        QMouseEvent down(QEvent::MouseButtonPress, at, buttons.mapToGlobal(at), Qt::LeftButton,
                         Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&buttons, &down);
        QMouseEvent up(QEvent::MouseButtonRelease, at, buttons.mapToGlobal(at), Qt::LeftButton,
                       Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(&buttons, &up);
        Settle();
    };
    // The frame has no system caption or frame and never gets smaller than
    // the smallest screen the table is laid out for, nor than what shows
    // its desk whole beside the right column.
    EXPECT_TRUE(frame->windowFlags().testFlag(Qt::FramelessWindowHint));
    const QSize least = minimumClientSize(window->Skin(), GetParam().desk);
    EXPECT_EQ(frame->minimumSize(), QSize(800, 600).expandedTo(least));
    EXPECT_EQ(window->minimumSize(), least);
    ASSERT_TRUE(frame->isMaximized());
    press(1); // restore: back at (10, 10) with its size
    EXPECT_FALSE(frame->isMaximized());
    EXPECT_EQ(frame->pos(), CMainFrame::kRestoredAt);
    press(1);
    EXPECT_TRUE(frame->isMaximized());
    press(0);
    EXPECT_TRUE(frame->isMinimized());
    frame->showMaximized();
    Settle();
    press(2); // close: through the exit decision, which lets a review go
    EXPECT_FALSE(frame->isVisible());
}

TEST_P(WindowView, TheExitHotSpotRunsTheExitDecision) {
    const testing::CCloseCounter closes(*frame);
    // The text right of the spot is part of it.
    const QRect exit = window->Regions().m_exitClick;
    Click(QPoint(exit.right() - 2, exit.center().y()));
    Settle();
    EXPECT_EQ(closes.Count(), 1);
    EXPECT_FALSE(frame->isVisible());
}

TEST_P(WindowView, MessagesReloadTheSkinAndExit) {
    const CTableLayout before = window->Regions();
    EXPECT_FALSE(window->HandleMessage(0x400));
    EXPECT_TRUE(window->HandleMessage(CTableWindow::kMsgReloadSkin));
    Settle();
    EXPECT_TRUE(app->m_ResourcePack.IsLoaded());
    EXPECT_EQ(window->Regions().m_panels, before.m_panels);
    EXPECT_FALSE(window->Skin().m_header[0].isNull());
    EXPECT_TRUE(window->HandleMessage(CTableWindow::kMsgExit));
    Settle();
    EXPECT_FALSE(frame->isVisible());
}

TEST_P(WindowView, TheAdvertisementComesOnceFiveSecondsAfterTheStart) {
    CAdvertStrip& advert = window->Parts().Advert();
    clock.Advance(CHallCalls::kAdvertDelayMs - 1);
    EXPECT_EQ(advert.Navigations(), 0);
    clock.Advance(1);
    EXPECT_EQ(advert.Navigations(), 1);
    EXPECT_EQ(advert.Page(),
              QUrl(QStringLiteral("http://adv.example/table?type=3&subtype=2&roomid=7")));
    clock.Advance(60000);
    EXPECT_EQ(advert.Navigations(), 1);
}

INSTANTIATE_TEST_SUITE_P(Screens, WindowView,
                         ::testing::Values(ScreenCase{"Large", 1280, 1024, {800, 600}, true, 90},
                                           ScreenCase{"Medium", 1024, 768, {800, 600}, true, 90},
                                           ScreenCase{"Small", 800, 600, {624, 468}, false, 80}),
                         [](const auto& p) { return std::string(p.param.name); });

TEST(WebPages, OnlyWebAddressesGoToTheBrowser) {
    const std::pair<const char*, bool> cases[] = {
        {"http://shop.example/x", true},
        {"HTTPS://shop.example", true},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"http://", false},
        {"", false},
        {"/usr/bin/xterm", false},
        {"ftp://shop.example", false},
    };
    for (const auto& [text, web] : cases)
        EXPECT_EQ(isWebPage(QUrl(QString::fromLatin1(text))), web) << text;
}

} // namespace
} // namespace billiards::tablewnd

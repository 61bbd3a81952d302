// The table's screen as the table logic reaches it: the connecting dialog,
// the exit-request answer, the kept end box, system boxes through the
// message-box hook, and chat lines and persons as plain text.

#include "billiards/avatar/MagicNotice.h"
#include "billiards/tablewnd/CChatAnnouncer.h"
#include "billiards/tablewnd/CChatPanel.h"
#include "billiards/tablewnd/CNoticeBox.h"
#include "billiards/tablewnd/CPersonListView.h"
#include "billiards/tablewnd/CTableUi.h"
#include "billiards/tablewnd/CTimedDialog.h"
#include "components/chat/CParlet.h"
#include "components/personlist/CKvPersonList.h"
#include "platform/msgbox/MessageBox.h"
#include "platform/text/Gbk.h"
#include "platform/timers/CWindowTimers.h"

#include <QCoreApplication>
#include <QFile>
#include <QImage>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextDocument>
#include <QWidget>
#include <cstring>
#include <gtest/gtest.h>

namespace billiards::tablewnd {
namespace {

// CTableUi takes GBK bytes, while the expectations use QString::fromUtf8 of the same literal, so
// each check also proves the GBK text is decoded back.
std::string gbk(const char* utf8) {
    return platform::gbk::fromUtf8(utf8);
}

// A person list showing nickname, user name and game score.
QWidget* personList() {
    // Columns are added in the order 1, 0, 4, which the row text shows as nickname, user name and
    // score separated by tabs.
    auto* list = new components::personlist::CKvPersonList;
    for (int index : {1, 0, 4}) {
        components::personlist::ColumnItem column;
        column.index = index;
        list->AddColumn(column);
    }
    return list;
}

// The static_cast relies on Control() being the CParlet handed to the panel's constructor.
const QTextDocument& lines(const CChatPanel& chat) {
    return *static_cast<components::chat::CParlet*>(chat.Control())->View()->document();
}

// strncpy copies at most size-1 bytes, so a long name is cut and the last byte keeps the
// default-constructed value. The nickname is converted to GBK; the user name is copied as is.
TablePerson person(uint32_t id, const char* nick, const char* user, int16_t seat, int16_t status) {
    TablePerson p;
    p.id = id;
    std::strncpy(p.nickname, gbk(nick).c_str(), sizeof(p.nickname) - 1);
    std::strncpy(p.username, user, sizeof(p.username) - 1);
    p.seatno = seat;
    p.status = status;
    return p;
}

// Members are built in declaration order, so the window, chat and person list exist before ui
// receives pointers to them.
struct TableUiTest : ::testing::Test {
    platform::CManualTimerDriver clock;
    QWidget window;
    CChatPanel chat{&window, new components::chat::CParlet};
    CPersonListView persons{&window, personList()};
    int closes = 0;
    std::vector<std::string> sounds;
    CTableUi ui{CTableUi::Parts{&window, &chat, &persons, [this] { ++closes; },
                                [this](const std::string& n) { sounds.push_back(n); }}};
};

TEST_F(TableUiTest, TheConnectingDialogClosesItselfOrWhenTheServerAdmits) {
    ui.OpenConnectingDialog(gbk("连接服务器，请稍候.."), 90000);
    ASSERT_NE(ui.ConnectingDialog(), nullptr);
    EXPECT_EQ(ui.ConnectingDialog()->Text(), QString::fromUtf8("连接服务器，请稍候.."));
    // The connecting dialog offers no agree button.
    EXPECT_FALSE(ui.ConnectingDialog()->AgreeButton()->isVisibleTo(ui.ConnectingDialog()));
    // Advancing the manual clock by the full 90000 ms limit closes the dialog by itself.
    clock.Advance(90000);
    EXPECT_EQ(ui.ConnectingDialog(), nullptr);

    ui.OpenConnectingDialog(gbk("连接服务器，请稍候.."), 90000);
    ui.OpenConnectingDialog(gbk("again"), 90000); // replaces, one at a time
    ui.CloseConnectingDialog();
    EXPECT_EQ(ui.ConnectingDialog(), nullptr);
    ui.CloseConnectingDialog(); // none open: nothing happens
    // No timer is left running by the replaced dialog or the closed one.
    EXPECT_EQ(clock.ActiveCount(), 0);
}

TEST_F(TableUiTest, AnExitRequestIsAnsweredOnceAndSilenceIsARefusal) {
    struct Case {
        const char* name;
        std::function<void()> act;
        std::vector<bool> expected;
    };
    std::vector<bool> answers;
    // Uses kExitAnswerLimitMs, while the time-out case advances 4000 ms, which must reach that
    // limit.
    const auto open = [&] {
        ui.OpenExitAnswerDialog(gbk("小李(lee)要退出,你同意吗?"), CTableUi::kExitAnswerLimitMs,
                                [&](bool agreed) { answers.push_back(agreed); });
    };
    const Case cases[] = {
        {"agree", [&] { ui.ExitAnswerDialog()->AgreeButton()->click(); }, {true}},
        {"disagree", [&] { ui.ExitAnswerDialog()->RefuseButton()->click(); }, {false}},
        {"time out", [&] { clock.Advance(4000); }, {false}},
        {"closed by the table", [&] { ui.CloseExitAnswerDialog(); }, {}},
        {"replaced by a new one", [&] { open(); }, {}},
    };
    // Each case starts from no dialog and no recorded answers, then opens a fresh question.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ui.CloseExitAnswerDialog();
        answers.clear();
        open();
        c.act();
        EXPECT_EQ(answers, c.expected);
        // The second advance catches a late answer. In the replaced case, the replacement's own
        // time-out gives exactly one false, and the first dialog must add nothing.
        clock.Advance(4000); // a replaced dialog never answers late
        if (std::string(c.name) == "replaced by a new one")
            EXPECT_EQ(answers, std::vector<bool>{false});
        else
            EXPECT_EQ(answers, c.expected);
    }
}

// The windows that show without taking the keyboard are read out as they
// come, through the chat's announcer.
TEST_F(TableUiTest, DialogsThatDoNotTakeTheKeyboardAreAnnounced) {
    const struct {
        const char* name;
        std::function<void()> open;
        const char* said;
    } cases[] = {
        {"exit question",
         [&] { ui.OpenExitAnswerDialog(gbk("小李(lee)要退出,你同意吗?"), 4000, {}); },
         "小李(lee)要退出,你同意吗?"},
        {"timed notice", [&] { ui.ShowTimedDialog(gbk("<i>对方</i>离开"), 3000); },
         "<i>对方</i>离开"},
        {"end of game", [&] { ui.ShowEndMessage(gbk("游戏结束")); }, "游戏结束"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The announcer keeps the decoded text with its markup as literal characters, as in
        // "<i>对方</i>离开".
        c.open();
        EXPECT_EQ(chat.Announcer().LastLine(), QString::fromUtf8(c.said));
    }
    // Closes the still-open question so that no dialog or timer outlives the test.
    ui.CloseExitAnswerDialog();
}

// A second end message reuses the same box and replaces its text. Only the OK click runs the close
// callback, and only once.
TEST_F(TableUiTest, GameEndingTextsShareOneKeptBoxWhoseOkClosesTheTable) {
    ui.ShowEndMessage(gbk("由于网络故障,游戏结束"));
    CNoticeBox* box = ui.NoticeBox();
    ASSERT_NE(box, nullptr);
    ui.ShowEndMessage(gbk("不能连接服务器，游戏结束"));
    EXPECT_EQ(ui.NoticeBox(), box);
    EXPECT_EQ(box->Text(), QString::fromUtf8("不能连接服务器，游戏结束"));
    EXPECT_EQ(closes, 0);
    box->OkButton()->click();
    EXPECT_EQ(closes, 1);
}

TEST_F(TableUiTest, SystemBoxesGoThroughTheMessageBoxBlock) {
    // The hook records each box instead of showing it, including its text and parent.
    platform::CScopedMessageBoxHook hook;
    ui.ShowModalMessage(gbk("组件版本不符,请重新下载游戏"));
    ASSERT_EQ(hook.Count(), 1u);
    EXPECT_EQ(hook.Last().text, QString::fromUtf8("组件版本不符,请重新下载游戏"));
    EXPECT_EQ(hook.Last().parent, &window);
}

TEST_F(TableUiTest, TimedNoticesCloseThemselves) {
    ui.ShowTimedDialog(gbk("请你打完这一局再退吧！"), 4000);
    // A timed notice runs two timers, and both stop when its 4000 ms run out.
    EXPECT_EQ(clock.ActiveCount(), 2); // the limit and the second count
    clock.Advance(4000);
    EXPECT_EQ(clock.ActiveCount(), 0);
}

TEST_F(TableUiTest, LinesAndNamesFromOthersStayPlainText) {
    // Markup stays literal text. A newline inside a notice becomes a space, so
    // "&lt;notice&gt;\nsecond" shows as "&lt;notice&gt; second", and lines are joined with "\n".
    ui.AddSystemLine(gbk("<a href='x'>小李</a>(lee)进入牌桌"));
    ui.AddNotice(gbk("&lt;notice&gt;\nsecond"));
    EXPECT_EQ(chat.Lines(),
              QString::fromUtf8("<a href='x'>小李</a>(lee)进入牌桌\n&lt;notice&gt; second"));

    const TablePerson lee = person(11, "<b>小李</b>", "lee", 0, 4);
    const TablePerson wang = person(12, "小王", "wang", 1, 5);
    ui.AddPerson(lee);
    ui.AddPerson(wang);
    ASSERT_EQ(persons.RowCount(), 2);
    EXPECT_EQ(persons.RowText(0), QString::fromUtf8("<b>小李</b>\tlee\t0"));
    // Removal goes by id, leaving the other person's row as the only row.
    ui.RemovePerson(11);
    ASSERT_EQ(persons.RowCount(), 1);
    EXPECT_EQ(persons.RowText(0), QString::fromUtf8("小王\twang\t0"));
}

TEST_F(TableUiTest, AMagicNoticeReachesTheChatWithItsSpanAndPicture) {
    QTemporaryDir dir;
    avatar::CActionItem rose;
    rose.m_sPreviewPath = dir.filePath(QStringLiteral("rose.png")).toStdString();
    QImage picture(40, 40, QImage::Format_RGB32);
    picture.fill(Qt::red);
    ASSERT_TRUE(picture.save(QString::fromStdString(rose.m_sPreviewPath)));
    avatar::CNoticeRecord notice;
    platform::gbk::copyToField(notice.m_szText,
                               gbk("小李(lee) 给 大家发送了一个魔法动作 (玫瑰) ！"));
    // The span counts decoded characters: positions 21 to 27 cover " (玫瑰) ", six characters with a
    // space at each end. A GBK byte count would land elsewhere.
    notice.m_nSpanStart = 21; // characters, not bytes
    notice.m_nSpanEnd = 27;
    notice.m_pItem = &rose;

    struct Shown {
        QStringList marked; // the bold fragments
        int pictures = 0;
    };
    // For one chat line, collects the bold fragments' texts and counts the image fragments whose
    // resource resolves in the document.
    const auto shown = [&](const QTextBlock& block) {
        Shown s;
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextCharFormat f = it.fragment().charFormat();
            if (f.isImageFormat())
                s.pictures +=
                    !lines(chat)
                         .resource(QTextDocument::ImageResource, QUrl(f.toImageFormat().name()))
                         .isNull();
            else if (f.fontWeight() == QFont::Bold)
                s.marked << it.fragment().text();
        }
        return s;
    };
    ui.AddMagicNotice(notice);
    // The picture now points at a file that does not exist, yet the notice still adds its line
    // with the same bold span.
    rose.m_sPreviewPath = dir.filePath(QStringLiteral("missing.png")).toStdString();
    ui.AddMagicNotice(notice); // no picture, the line all the same
    // Without an item, the following plain notice is added as a plain line.
    notice.m_pItem = nullptr;
    ui.AddNotice(gbk("plain"));

    QTextBlock block = lines(chat).firstBlock();
    const Shown first = shown(block);
    EXPECT_EQ(first.marked, QStringList{QString::fromUtf8(" (玫瑰) ")});
    EXPECT_EQ(first.pictures, 1);
    const Shown second = shown(block = block.next());
    EXPECT_EQ(second.marked, first.marked);
    EXPECT_EQ(second.pictures, 0);
    const Shown third = shown(block.next());
    EXPECT_TRUE(third.marked.isEmpty());
    EXPECT_EQ(third.pictures, 0);
}

TEST_F(TableUiTest, ThePersonListShowsTheRecordsAsTheyAreNow) {
    TablePerson lee = person(11, "小李", "lee", 0, 4);
    ui.AddPerson(lee);
    lee.gamescore = 120;
    // Changing the record alone does not alter the row. Only after RefreshPersons does the row
    // show the new score 120.
    EXPECT_FALSE(persons.RowText(0).contains(QStringLiteral("120")));
    ui.RefreshPersons();
    EXPECT_TRUE(persons.RowText(0).contains(QStringLiteral("120")));
    // The same person again replaces the line rather than adding one.
    ui.AddPerson(lee);
    EXPECT_EQ(persons.RowCount(), 1);
}

// Lines and persons for a missing chat or person list go nowhere, while the
// parts that are there still hear the table: its sounds and its closing.
TEST(TableUiWithoutParts, MissingChatAndPersonListDropOnlyWhatTheyWouldShow) {
    // The first pass leaves every part unset. The second gives a window and both callbacks, but
    // still no chat or person list.
    for (const bool withHost : {false, true}) {
        SCOPED_TRACE(withHost ? "window and callbacks" : "no parts at all");
        QWidget window;
        int closes = 0;
        std::vector<std::string> sounds;
        CTableUi::Parts parts;
        if (withHost)
            parts = CTableUi::Parts{&window, nullptr, nullptr, [&] { ++closes; },
                                    [&](const std::string& n) { sounds.push_back(n); }};
        CTableUi ui{parts};
        ui.AddSystemLine("x");
        ui.AddNotice("x");
        ui.AddPerson(person(7, "小王", "wang", 0, 0));
        ui.RemovePerson(7);
        ui.RefreshPersons();
        ui.PlayNamedSound("IDW_ONLINE");
        ui.Repaint();
        ui.CloseTable();
        // Nothing was created as a child of the window: no dialog and no row widgets.
        EXPECT_TRUE(window.findChildren<QWidget*>().isEmpty());
        EXPECT_EQ(ui.ConnectingDialog(), nullptr);
        EXPECT_EQ(ui.NoticeBox(), nullptr);
        EXPECT_EQ(sounds,
                  withHost ? std::vector<std::string>{"IDW_ONLINE"} : std::vector<std::string>{});
        EXPECT_EQ(closes, withHost ? 1 : 0);
    }
}

TEST(ChatPanelTest, ALineTakesTheColourOfItsFormat) {
    CChatPanel chat{nullptr, new components::chat::CParlet};
    CHAT_TEXT_FORMAT format = defaultChatTextFormat();
    // The colour is read as 0x00BBGGRR, so 0x0000FF puts 0xFF in the red byte and should show as
    // QColor(255, 0, 0).
    format.m_nColor = 0x0000FF; // red, as 0x00BBGGRR
    chat.AddLine(format, "hello", std::string("http://example.invalid"));
    // The line and its link are joined by two spaces.
    EXPECT_EQ(chat.Lines(), QStringLiteral("hello  http://example.invalid"));
    const QTextCharFormat shown = lines(chat).begin().begin().fragment().charFormat();
    EXPECT_EQ(shown.foreground().color(), QColor(255, 0, 0));
}

TEST(ChatPanelTest, KeepsALimitedNumberOfLines) {
    CChatPanel chat{nullptr, new components::chat::CParlet};
    // Adds kMaxLines + 20 lines. The oldest twenty are dropped, so the last line kept is number
    // most + 19.
    const int most = components::chat::CParlet::kMaxLines;
    for (int i = 0; i < most + 20; ++i)
        chat.AddSystemLine(std::to_string(i));
    EXPECT_EQ(lines(chat).blockCount(), most);
    EXPECT_TRUE(chat.Lines().endsWith(QString::number(most + 19)));
}

TEST(ChatPanelTest, APaletteSetByTheWindowColoursTheControlsFaces) {
    CChatPanel chat{nullptr, new components::chat::CParlet};
    CPersonListView persons{nullptr, personList()};
    for (QWidget* host : {static_cast<QWidget*>(&chat), static_cast<QWidget*>(&persons)}) {
        host->resize(200, 150);
        QPalette palette = host->palette();
        palette.setColor(QPalette::Base, QColor(10, 120, 200));
        host->setPalette(palette);
        // Renders the host. Pixel (1,1) inside the frame takes the Base colour that was set, while
        // pixel (0,0) keeps the frame's fixed colour.
        const QImage shot = host->grab().toImage();
        EXPECT_EQ(shot.pixelColor(1, 1), QColor(10, 120, 200)) << host->objectName().toStdString();
        EXPECT_EQ(shot.pixelColor(0, 0), QColor(28, 46, 38)); // the frame stays
    }
}

TEST(ChatPanelTest, SavingCopiesTheLogWithLongLinesCut) {
    CChatPanel chat{nullptr, new components::chat::CParlet};
    chat.AddSystemLine(gbk("第一行"));
    // A 700-character line is written cut to kMaxLogLine characters.
    chat.AddLine(defaultChatTextFormat(), std::string(700, 'x'), std::string("http://a.invalid"));
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("saved.txt"));
    ASSERT_TRUE(chat.SaveLogTo(path));
    QFile saved(path);
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    const QStringList lines = QString::fromUtf8(saved.readAll()).split(QLatin1Char('\n'));
    // The file ends with a newline, so splitting two lines gives three parts, the last one empty.
    ASSERT_EQ(lines.size(), 3); // two lines and the end
    EXPECT_EQ(lines[0], QString::fromUtf8("第一行"));
    EXPECT_EQ(lines[1], QString(CChatPanel::kMaxLogLine, QLatin1Char('x')));
    // A path inside folders that do not exist cannot be written, and saving returns false.
    EXPECT_FALSE(chat.SaveLogTo(dir.filePath(QStringLiteral("no/such/folder/x.txt"))));
}

} // namespace
} // namespace billiards::tablewnd

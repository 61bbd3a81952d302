// The chat control: found by class id through its plugin; lines, links and
// notices shown as plain text whatever they hold; the player's line and
// picked phrase reported to the sinks.
#include "components/chat/CParlet.h"
#include "platform/components/CComponentRegistry.h"
#include "platform/text/Gbk.h"

#include <QComboBox>
#include <QLineEdit>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextDocument>
#include <gtest/gtest.h>

namespace components::chat {
namespace {

// Turns a UTF-8 literal into GBK bytes, the encoding the chat control takes in and hands to its
// sinks, so the expected values here compare byte for byte with what it records.
std::string gbk(const char* utf8) {
    return platform::gbk::fromUtf8(utf8);
}

// A sink that keeps, in call order, the text of each SendLine and the key of each Phrase call,
// ignoring the format and the number passed with them.
struct Recorder : _IParletEvents {
    std::vector<std::string> lines, phrases;
    void SendLine(const CHAT_TEXT_FORMAT&, int32_t, std::string_view text) override {
        lines.emplace_back(text);
    }
    void Phrase(const CHAT_TEXT_FORMAT&, int32_t, std::string_view key) override {
        phrases.emplace_back(key);
    }
};

TEST(ParletPlugin, TheRegistryFindsTheControlByItsClassId) {
    // The registry is built from the plugin directory alone. The control it creates under the
    // parent must be one that parletOf can find.
    platform::CComponentRegistry registry({QStringLiteral(PARLO_PLUGIN_DIR)});
    const platform::ComponentInfo* info = registry.FindClass(kParletClassId);
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->windowName, QString::fromLatin1(kParletWindowName));
    EXPECT_TRUE(registry.IsTypeLibRegistered(kParloTypeLibId, kParloTypeLibMajor, 0));
    QWidget parent;
    const auto created = registry.CreateControl(kParletClassId, &parent);
    ASSERT_TRUE(created);
    EXPECT_NE(parletOf(created.control), nullptr);
}

TEST(Parlet, OthersTextsStayPlainAndOnlyWebLinksAreLinks) {
    CParlet chat;
    CHAT_TEXT_FORMAT f = billiards::defaultChatTextFormat();
    // Markup in a line stays literal text, and a newline inside it shows as a space. An advert
    // line reads as its text, two spaces, then its link.
    chat.AddLine(f, 0, gbk("<img src=x>小李\n伪造的一行"));
    chat.AddAdvLine(f, std::string_view("javascript:alert(1)"), "ad1");
    chat.AddAdvLine(f, std::string_view("https://example.invalid/a"), "ad2");
    EXPECT_EQ(chat.PlainText(),
              QString::fromUtf8("<img src=x>小李 伪造的一行\nad1  javascript:alert(1)\n"
                                "ad2  https://example.invalid/a"));
    const QTextDocument& doc = *chat.View()->document();
    // Walks the fragments of one block and returns the href of the last anchor in it, or an empty
    // string when the block has none.
    auto anchorOf = [&](int block) {
        QString href;
        for (auto it = doc.findBlockByNumber(block).begin(); !it.atEnd(); ++it)
            if (it.fragment().charFormat().isAnchor())
                href = it.fragment().charFormat().anchorHref();
        return href;
    };
    // Block 1 is the javascript advert, which gets no anchor. Block 2 is the https one, which
    // does.
    EXPECT_EQ(anchorOf(1), QString());
    EXPECT_EQ(anchorOf(2), QStringLiteral("https://example.invalid/a"));

    struct Case {
        const char* link;
        bool safe;
    } cases[] = {{"http://a.invalid", true},
                 {"HTTPS://a.invalid/x", true},
                 {"file:///etc/passwd", false},
                 {"ftp://a.invalid", false},
                 {"http://", false},
                 {"javascript:x", false}};
    for (const Case& c : cases)
        EXPECT_EQ(CParlet::IsSafeLink(QString::fromLatin1(c.link)), c.safe) << c.link;
}

TEST(Parlet, FieldsWithoutTerminatorsAndSpansOutOfRangeAreBounded) {
    CParlet chat;
    CHAT_TEXT_FORMAT f{};
    // Neither field has a terminating zero, so each is read only to its size: 20 'A's for the face
    // and 512 'n's for the notice. A size of 30000 comes out at 36 points or less.
    std::memset(f.m_sFontFace, 'A', sizeof f.m_sFontFace); // no zero
    f.m_nFontSize = 30000;
    chat.AddLine(f, 0, "x");
    NoticeRecord notice;
    std::memset(notice.text, 'n', sizeof notice.text); // no zero either
    notice.spanStart = 500;
    notice.spanEnd = 32000;
    chat.ShowNotice(&notice, nullptr);
    // A null notice adds no line, so exactly two lines remain: "x" and the notice.
    chat.ShowNotice(nullptr, nullptr);
    const QStringList lines = chat.PlainText().split(QLatin1Char('\n'));
    ASSERT_EQ(lines.size(), 2);
    EXPECT_EQ(lines[1], QString(512, QLatin1Char('n')));
    const QTextCharFormat shown =
        chat.View()->document()->firstBlock().begin().fragment().charFormat();
    EXPECT_EQ(shown.fontFamilies().toStringList().value(0), QString(20, QLatin1Char('A')));
    EXPECT_LE(shown.fontPointSize(), 36);
}

TEST(Parlet, ANoticeHighlightsItsActionName) {
    CParlet chat;
    NoticeRecord notice;
    platform::gbk::copyToField(notice.text, gbk("小李对小王使用了鲜花"));
    // The span counts characters of the decoded text. "小李对小王使用了" is 8 characters, so 8 to 10 picks
    // "鲜花", which is drawn bold after the unstyled lead-in.
    notice.spanStart = 8;
    notice.spanEnd = 10;
    QImage preview(40, 40, QImage::Format_RGB32);
    preview.fill(Qt::red);
    chat.ShowNotice(&notice, &preview);
    QStringList fragments;
    bool boldAction = false;
    for (auto it = chat.View()->document()->firstBlock().begin(); !it.atEnd(); ++it) {
        fragments << it.fragment().text();
        if (it.fragment().text() == QString::fromUtf8("鲜花"))
            boldAction = it.fragment().charFormat().fontWeight() == QFont::Bold;
    }
    EXPECT_EQ(fragments.value(0), QString::fromUtf8("小李对小王使用了"));
    EXPECT_TRUE(boldAction);
    EXPECT_TRUE(chat.PlainText().contains(QChar::ObjectReplacementCharacter)); // the picture
}

TEST(Parlet, TheInputLineAndThePhrasesReportToTheSinks) {
    CParlet chat;
    Recorder sink;
    chat.Advise(&sink);
    // The second Advise of the same sink adds nothing; otherwise "你好" would be recorded twice.
    chat.Advise(&sink); // once only
    chat.Input()->setText(QString::fromUtf8("你好"));
    emit chat.Input()->returnPressed();
    chat.Input()->setText(QStringLiteral("   "));
    // A line of spaces alone is not sent, and the input is left empty after a send.
    emit chat.Input()->returnPressed(); // nothing to send
    EXPECT_EQ(sink.lines, std::vector<std::string>{gbk("你好")});
    EXPECT_TRUE(chat.Input()->text().trimmed().isEmpty());

    chat.SetPhraseKeys({gbk("问候"), "bye"});
    ASSERT_EQ(chat.Phrases()->count(), 3); // the title first
    // Entry 0 is the title, so the keys shift by one and entry 2 is "bye".
    emit chat.Phrases()->activated(2);
    emit chat.Phrases()->activated(0); // the title is no phrase
    EXPECT_EQ(sink.phrases, std::vector<std::string>{"bye"});

    chat.Input()->clear();
    chat.TakeName(gbk("小王"));
    // TakeName writes the name followed by a full-width colon into the input.
    EXPECT_EQ(chat.Input()->text(), QString::fromUtf8("小王："));
    chat.Unadvise(&sink);
    chat.Input()->setText(QStringLiteral("x"));
    emit chat.Input()->returnPressed();
    // After Unadvise the sink gets nothing, so the count stays at one.
    EXPECT_EQ(sink.lines.size(), 1u);
}

} // namespace
} // namespace components::chat

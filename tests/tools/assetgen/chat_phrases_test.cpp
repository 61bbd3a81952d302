// The chat's quick phrases as the build wrote them: a phrase file the chat
// reads, with keys to pick and lines to send.
#include "components/chat/CPhraseTable.h"
#include "platform/text/Gbk.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

namespace {

TEST(ChatPhrases, TheBuildWritesAPhraseFileTheChatReads) {
    const QString path = QDir(QStringLiteral(BILLIARDS_RESOURCE_DIR))
                             .filePath(QLatin1String(components::chat::kPhraseFileName));
    components::chat::CPhraseTable table;
    ASSERT_TRUE(table.Load(QFile::encodeName(path).toStdString()));
    ASSERT_GE(table.m_Phrases.size(), 3u);
    for (const auto& phrase : table.m_Phrases) {
        EXPECT_FALSE(phrase.key.empty());
        EXPECT_FALSE(phrase.text.empty());
        EXPECT_LE(phrase.text.size(), 399u); // one chat line
        EXPECT_FALSE(platform::gbk::toUnicode(phrase.text).contains(QChar::ReplacementCharacter));
    }
    EXPECT_NE(table.Find(platform::gbk::fromUtf8("问候")), nullptr);
}

} // namespace

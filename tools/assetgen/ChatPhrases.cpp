/*
 * Builds the chat's quick-phrase table from six fixed triples of key, title and sent line,
 * converts each UTF-8 literal to GBK, and saves the table under the resource directory.
 */
#include "tools/assetgen/ChatPhrases.h"

#include "components/chat/CPhraseTable.h"
#include "platform/text/Gbk.h"

#include <QDir>
#include <QFile>

namespace assetgen {

QString generateChatPhrases(const QString& resourceDir) {
    // Key (what the picker lists), title, and the line that is sent.
    static const char* const phrases[][3] = {
        {"问候", "打招呼", "你好，很高兴和你打球！"},
        {"好球", "夸奖", "好球！漂亮！"},
        {"快点", "催促", "快点吧，等得花儿都谢了。"},
        {"再来", "邀请", "再来一局怎么样？"},
        {"谢谢", "感谢", "谢谢，承让了！"},
        {"再见", "道别", "我要走了，下次再玩，再见！"},
    };
    components::chat::CPhraseTable table;
    for (const auto& p : phrases)
        table.m_Phrases.push_back({platform::gbk::fromUtf8(p[0]), platform::gbk::fromUtf8(p[1]),
                                   platform::gbk::fromUtf8(p[2])});
    // The path is encoded with the platform's file-name encoding before Save takes it as a
    // std::string. A failed save returns an empty QString.
    const QString path =
        QDir(resourceDir).filePath(QLatin1String(components::chat::kPhraseFileName));
    if (!table.Save(QFile::encodeName(path).toStdString()))
        return {};
    return path;
}

} // namespace assetgen

// assetgen <resource directory> [<pack directory> [<hall directory>]]: draws
// every picture and synthesises every sound the desk loads, so that a build
// tree holds a complete resource directory; with a pack directory, also the
// sources of the table window's resource packs (rcc packs them), the skin's
// images and the chat's quick phrases; with a hall directory, the hall's
// avatars and magic actions.
// Deterministic: the same build writes the same files.

#include "tools/assetgen/AssetGenerator.h"
#include "tools/assetgen/ChatPhrases.h"
#include "tools/assetgen/HallContent.h"
#include "tools/assetgen/SkinPacks.h"

#include <QGuiApplication>
#include <cstdio>

int main(int argc, char** argv) {
    // Drawing text needs a GUI application, never a display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    if (argc < 2 || argc > 4) {
        std::fprintf(stderr, "usage: assetgen <resource directory> [<pack directory> "
                             "[<hall directory>]]\n");
        return 2;
    }
    const QString resources = QString::fromLocal8Bit(argv[1]);
    QString error;
    QStringList files = assetgen::generateResources(resources, &error);
    if (error.isEmpty() && argc >= 3)
        files += assetgen::generateSkinPacks(QString::fromLocal8Bit(argv[2]), resources, &error);
    if (error.isEmpty()) {
        const QString phrases = assetgen::generateChatPhrases(resources);
        if (phrases.isEmpty())
            error = resources; // the phrase file in it
        else
            files << phrases;
    }
    if (error.isEmpty() && argc == 4)
        files += assetgen::generateHallContent(QString::fromLocal8Bit(argv[3]), resources, &error);
    if (!error.isEmpty()) {
        std::fprintf(stderr, "assetgen: cannot write %s\n", qPrintable(error));
        return 1;
    }
    std::printf("assetgen: %d files in %s\n", int(files.size()), argv[1]);
    return 0;
}
